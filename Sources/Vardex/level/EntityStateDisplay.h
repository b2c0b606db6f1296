#pragma once
// A debugging aid for level designers: hands its "Target" to the heads-up display every 0.1 second, which
// prints that entity's stack of states.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// Entity state display states, in table order.
// clang-format off
#define CEntityStateDisplay_STATES(PROCEDURE, WAIT)       \
  PROCEDURE(WRITTEN, 1, -1, Main)                         \
  WAIT(WRITTEN, 0x00e90000, Main_01)                      \
  WAIT(GOTO, 0x00e90001, Main_02, StateMain_03)           \
  WAIT(WRITTEN, 0x00e90002, Main_03)
// clang-format on

class VARDEX_API CEntityStateDisplay : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_STACK = 0xE901,
    TEXTURE_STACK = 0xE902,
  };

  CTString m_strName;
  CEntityPointer m_penTarget;

  CEntityStateDisplay();
  // The display stops printing when the display goes.
  ~CEntityStateDisplay() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  CEntity *GetTarget() const override;
  void OnEnd() override;

  VX_STATE_MEMBERS(CEntityStateDisplay_STATES);
};
VX_DECLARE_CLASS_RECORD(CEntityStateDisplay);
