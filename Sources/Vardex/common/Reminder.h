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

// A small invisible entity that waits, sends EReminder with its value to its owner, and destroys itself.
class VARDEX_API CReminder : public CRationalEntity {
public:
  CEntityPointer m_penOwner;
  FLOAT m_fWaitTime = 0.0f;
  INDEX m_iValue = 0;

  CReminder();
  ~CReminder() override;
  void SetDefaultProperties() override;

  BOOL Main(const CEntityEvent &ee);
  BOOL H0x02bf0001_Main_01(const CEntityEvent &ee);
  BOOL H0x02bf0002_Main_02(const CEntityEvent &ee);
  BOOL H0x02bf0003_Main_03(const CEntityEvent &ee);
};
VX_DECLARE_CLASS_RECORD(CReminder);

// Spawns a reminder at the owner's place; the returned pointer may be dropped at once.
VARDEX_API CEntityPointer SpawnReminder(CEntity *penOwner, FLOAT fWaitTime, INDEX iValue);
