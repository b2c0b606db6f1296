#pragma once
// Copies its target, a template placed out of sight, to its own placement and orientation each time it is
// triggered, optionally with a teleport flash and killing what stands in the way. Players and the entities a
// world holds once are not copied.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// Copier states, in table order.
// clang-format off
#define CCopier_STATES(PROCEDURE, WAIT)                       \
  PROCEDURE(WRITTEN, 1, -1, Main)                             \
  WAIT(WRITTEN, 0x00e10000, Main_01)                          \
  WAIT(WRITTEN, 0x00e10001, Main_02)                          \
  WAIT(TIMER, 0x00e10002, Main_03, StateMain_04)              \
  WAIT(GOTO, 0x00e10003, Main_04, StateMain_05)               \
  WAIT(GOTO, 0x00e10004, Main_05, StateMain_01, EBegin)
// clang-format on

class VARDEX_API CCopier : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_COPIER = 0xE101,
    TEXTURE_COPIER = 0xE102,
    CLASS_BASIC_EFFECT = 0xE103,
  };

  CTString m_strName;
  mutable CTString m_strDescription;
  CEntityPointer m_penTarget;
  BOOL m_bSpawnEffect{};
  BOOL m_bTelefrag{};

  CCopier();
  ~CCopier() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;

  // One copy of the target at the copier; none for a target destroyed or refused.
  void CopyTarget();

  VX_STATE_MEMBERS(CCopier_STATES);
};
VX_DECLARE_CLASS_RECORD(CCopier);
