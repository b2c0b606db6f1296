#pragma once
// A level object that counts down triggers, normally the deaths of a group of enemies whose death targets
// name it, and shows its count through the level's music holder; the last counter to start is the one shown.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTString.h>

class CMusicHolder;

// Enemy counter states, in table order.
// clang-format off
#define CEnemyCounter_STATES(PROCEDURE, WAIT)    \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(TIMER, 0x01530000, Main_01, StateMain_02) \
  WAIT(WRITTEN, 0x01530001, Main_02)             \
  WAIT(WRITTEN, 0x01530002, Main_03)             \
  WAIT(RETURN, 0x01530003, Main_04, EVoid)
// clang-format on

class VARDEX_API CEnemyCounter : public CRationalEntity {
public:
  enum Component : ULONG {
    SOUND_TICK = 0x15300,
    MODEL_MARKER = 0x15301,
    TEXTURE_MARKER = 0x15302,
  };

  CEntityPointer m_penMainMusicHolder;
  CTString m_strName;
  INDEX m_iCountFrom{};
  // -1 until the counter starts.
  INDEX m_iCount{};

  CEnemyCounter();
  ~CEnemyCounter() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;

  // The level's music holder, looked up once; none when the level has none.
  CMusicHolder *GetMusicHolder();
  void StartCounting();
  void CountOne();
  void StopCounting();

  VX_STATE_MEMBERS(CEnemyCounter_STATES);
};
VX_DECLARE_CLASS_RECORD(CEnemyCounter);
