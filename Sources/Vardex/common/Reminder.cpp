/*
 * Delivers a delayed message to an entity by way of a short-lived helper entity. SpawnReminder
 * creates the helper and initializes it with the owner, delay and value, which Main copies into
 * properties. Main then sets a timer and jumps to the waiting state; when the timer fires, Main_02
 * sends the value to the owner, and Main_03 destroys the helper.
 */
#include "common/Reminder.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/World/World.h>

VX_PROPERTIES(CReminder){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2BF01, m_penOwner, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2BF02, m_fWaitTime, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x2BF03, m_iValue, "", 0, 0),
};
VX_NO_COMPONENTS(CReminder);
VX_STATE_TABLE(CReminder);
VX_CLASS_RECORD_PLAIN(CReminder, VX_PROPERTY_COUNT(CReminder), 0, CRationalEntity_DLLClass, "Reminder", "",
                      703);

VX_DEFINE_EVENT(EReminderInit, EVENTCODE_EReminderInit)

CReminder::CReminder() = default;
CReminder::~CReminder() = default;

void CReminder::SetDefaultProperties() {
  m_penOwner = nullptr;
  m_fWaitTime = 0.0f;
  m_iValue = 0;
  CRationalEntity::SetDefaultProperties();
}

BOOL CReminder::Main(const CEntityEvent &ee) {
  // Started with anything but its init event (a world file can do that), it keeps its defaults and ends.
  if (ee.ee_slEvent == EVENTCODE_EReminderInit) {
    const EReminderInit &eInit = static_cast<const EReminderInit &>(ee);
    m_penOwner = eInit.penOwner;
    m_fWaitTime = eInit.fWaitTime;
    m_iValue = eInit.iValue;
  }

  InitAsVoid();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);

  // A wait of 2.5 with value 7 sends the owner an EReminder carrying 7 about 2.5 seconds later. A
  // wait of 0 or less skips the sending state, so the owner hears nothing.
  if (m_fWaitTime > 0.0f) {
    SetTimerAfter(m_fWaitTime);
    Jump(StateMain, StateMain_01, FALSE, EBegin());
    return TRUE;
  }
  // Nothing to wait for: end without sending.
  Jump(StateMain, StateMain_03, FALSE, EInternal());
  return TRUE;
}

BOOL CReminder::H0x02bf0002_Main_02(const CEntityEvent &) {
  if (m_penOwner != nullptr) {
    EReminder eReminder;
    eReminder.iValue = m_iValue;
    m_penOwner->SendEvent(eReminder);
  }
  // Sending and destroying are separate states so that the path without a wait can enter at the
  // destruction alone.
  Jump(StateMain_02, StateMain_03, FALSE, EInternal());
  return TRUE;
}

BOOL CReminder::H0x02bf0003_Main_03(const CEntityEvent &) {
  Destroy();
  Return(StateMain_03, EVoid());
  return TRUE;
}

CEntityPointer SpawnReminder(CEntity *penOwner, FLOAT fWaitTime, INDEX iValue) {
  CEntity *penReminder = nullptr;
  try {
    penReminder = penOwner->GetWorld()->CreateEntity_t(
        penOwner->GetPlacement(), CTFileName("EFNMClasses\\Reminder.ecl", MARKER_LENGTH));
  } catch (const CTString &strError) {
    // FatalError ends the program, so the code below can count on a created entity.
    FatalError(Translate("ETRSCannot create reminder entity class: %s"), strError.c_str());
  }
  CEntityPointer penResult(penReminder);
  EReminderInit eInit;
  eInit.penOwner = penOwner;
  eInit.fWaitTime = fWaitTime;
  eInit.iValue = iValue;
  // The fields must be filled before this call, because the event is what Main reads them from.
  penReminder->Initialize(eInit);
  return penResult;
}
