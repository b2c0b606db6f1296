#pragma once
#include "common/EntityFrame.h"
#include "common/Global.h"

#define EVENTCODE_EReminderInit 0x02BF0000

// Starts a reminder: the owner to tell, how long to wait and the value to send back.
class VARDEX_API EReminderInit : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EReminderInit);
  CEntityPointer penOwner;
  FLOAT fWaitTime = 0.0f;
  INDEX iValue = 0;
};
VX_DECLARE_EVENT_HELPERS(EReminderInit);

// Reminder states, in table order.
// clang-format off
#define CReminder_STATES(PROCEDURE, WAIT)        \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(TIMER, 0x02bf0001, Main_01, StateMain_02) \
  WAIT(WRITTEN, 0x02bf0002, Main_02)             \
  WAIT(WRITTEN, 0x02bf0003, Main_03)
// clang-format on

// A small invisible entity that waits, sends EReminder with its value to its owner, and destroys itself.
class VARDEX_API CReminder : public CRationalEntity {
public:
  CEntityPointer m_penOwner;
  FLOAT m_fWaitTime{};
  INDEX m_iValue{};

  CReminder();
  ~CReminder() override;
  void SetDefaultProperties() override;

  VX_STATE_MEMBERS(CReminder_STATES);
};
VX_DECLARE_CLASS_RECORD(CReminder);

// Spawns a reminder at the owner's place; the returned pointer may be dropped at once.
VARDEX_API CEntityPointer SpawnReminder(CEntity *penOwner, FLOAT fWaitTime, INDEX iValue);
