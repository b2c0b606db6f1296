/*
 * Reports entities that pass into a field brush and, if an exit check time is set, polls until
 * nothing that counts touches it any more. Main picks the waiting or the inactive state from
 * m_bActive. A pass goes to Passed, which sends the enter event and may move on to WaitForExit;
 * there a timer check repeats until the field is empty, then the exit event is sent and the field
 * waits for an entry again. m_penLastIn carries the entity from the pass through the checks to the
 * exit event.
 */
#include "level/TouchField.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/TargetEvents.h"
#include "projectiles/Projectile.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/Resources.h>

#define ENTER_COLOR 0x8C2717FF

VX_PROPERTIES(CTouchField){
    VX_PROPERTY(EPT_STRING, nullptr, 0xCE01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCE02, m_penEnter, "Enter Target", 'T', ENTER_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCE03, m_eetEnter, "Enter Event", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCE07, m_penExit, "Exit Target", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCE08, m_eetExit, "Exit Event", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCE04, m_bActive, "Active", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCE05, m_bPlayersOnly, "Players only", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xCE06, m_tmExitCheck, "Exit check time", 'X', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCE09, m_bBlockNonPlayers, "Block non-players", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCE64, m_penLastIn, "", 0, 0),
};
VX_COMPONENTS(CTouchField){
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FIELD, "EFNMModels\\Editor\\CollisionBox.tex"),
};
VX_STATE_TABLE(CTouchField);
VX_CLASS_RECORD_PLAIN(CTouchField, VX_PROPERTY_COUNT(CTouchField), VX_COMPONENT_COUNT(CTouchField),
                      CRationalEntity_DLLClass, "Touch Field", "Thumbnails\\TouchField.tbn", 206);

namespace {

BOOL AnyEntity(CEntity *) {
  return TRUE;
}

// Classes derived from the player class count too. The signature equals that of AnyEntity because
// TouchingEntity takes either one as its filter.
BOOL PlayerEntity(CEntity *pen) {
  return CEntity::IsDerivedFromClass(pen, CLASSNAME_PLAYER);
}

} // namespace

CTouchField::CTouchField() = default;
CTouchField::~CTouchField() = default;

void CTouchField::SetDefaultProperties() {
  m_strName = "Touch Field";
  m_penEnter = nullptr;
  m_eetEnter = EET_TRIGGER;
  m_penExit = nullptr;
  m_eetExit = EET_TRIGGER;
  m_bActive = TRUE;
  m_bPlayersOnly = TRUE;
  m_tmExitCheck = 0.0f;
  m_bBlockNonPlayers = FALSE;
  m_penLastIn = nullptr;
  CRationalEntity::SetDefaultProperties();
}

SLONG CTouchField::GetUsedMemory() {
  return CRationalEntity::GetUsedMemory() + (SLONG)(sizeof(CTouchField) - sizeof(CRationalEntity)) +
         (SLONG)m_strName.Length();
}

const CTString &CTouchField::GetName() const {
  return m_strName;
}

BOOL CTouchField::IsTargetable() const {
  return TRUE;
}

// The settings are filled in on the first call and reused afterwards. The returned pointer leads
// into this entity, so it must not outlive the field.
CFieldSettings *CTouchField::GetFieldSettings() {
  if (!m_bFieldSettingsSet) {
    const CEntityComponent *pec =
        GetClass()->ComponentForTypeAndId(CEntityComponent::ECT_TEXTURE, TEXTURE_FIELD);
    // Without the texture component the settings still count as set, with the colour alone, and
    // the lookup is not tried again.
    if (pec != nullptr) m_fsField.fs_toTexture.SetData(_pResourceStock->ObtainTexture(pec->FileName()).get());
    m_fsField.fs_colColor = 0xFFFFFFFFUL;
    m_bFieldSettingsSet = TRUE;
  }
  return &m_fsField;
}

void CTouchField::StopProjectile(CEntity *penPasser) {
  if (!m_bBlockNonPlayers || !IsOfClass(penPasser, CLASSNAME_PROJECTILE)) return;
  // A projectile whose launcher is gone is no player's.
  const CEntity *penLauncher = static_cast<CProjectile *>(penPasser)->m_penLauncher.get();
  if (penLauncher != nullptr && !penLauncher->IsDestroyed() && IsOfClass(penLauncher, CLASSNAME_PLAYER))
    return;
  // The field names itself as the other entity, so to the projectile the pass is one with the
  // field.
  EPass ePass;
  ePass.penOther = this;
  penPasser->SendEvent(ePass);
}

// Must run only in WaitForEntry_01, since the jump below names that state as the one being left.
void CTouchField::Passed(CEntity *penPasser) {
  // This comes before the player filter, because a projectile would otherwise be turned away in a
  // players-only field and never be stopped.
  StopProjectile(penPasser);
  if (m_bPlayersOnly && !PlayerEntity(penPasser)) return;
  SendToTarget(m_penEnter.get(), m_eetEnter, penPasser);
  // With a check time of zero the field stays in its entry wait: each further pass sends the enter
  // event again and no exit event is ever sent.
  if (m_tmExitCheck > 0.0f) {
    m_penLastIn = penPasser;
    Jump(StateWaitForEntry_01, StateWaitForExit, FALSE, EInternal());
  }
}

BOOL CTouchField::Main(const CEntityEvent &) {
  InitAsFieldBrush();
  SetPhysicsFlags(0);
  // The flags are chosen once, at startup; changing m_bBlockNonPlayers later does not alter what
  // the brush holds back.
  SetCollisionFlags(m_bBlockNonPlayers ? ECF_TOUCH_FIELD_BLOCKING : ECF_TOUCH_FIELD);
  Jump(StateMain, m_bActive ? StateWaitForEntry : StateInactive, FALSE, EInternal());
  return TRUE;
}

BOOL CTouchField::WaitForEntry(const CEntityEvent &) {
  // Keeps the property in step with the state, as this is also where an activation of an inactive
  // field leads.
  m_bActive = TRUE;
  Jump(StateWaitForEntry, StateWaitForEntry_01, FALSE, EBegin());
  return TRUE;
}

BOOL CTouchField::H0x00ce0001_WaitForEntry_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EPass:
    Passed(static_cast<const EPass &>(ee).penOther.get());
    return TRUE;
  case EVENTCODE_EDeactivate:
    Jump(StateWaitForEntry_01, StateInactive, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CTouchField::WaitForExit(const CEntityEvent &) {
  Jump(StateWaitForExit, StateWaitForExit_03, FALSE, EInternal());
  return TRUE;
}

BOOL CTouchField::H0x00ce0006_WaitForExit_03(const CEntityEvent &) {
  // Each round arms the timer anew. With a check time of 0.5, an entity that leaves 0.6 seconds
  // after its entry is noticed at the second check, about 1 second after it.
  SetTimerAfter(m_tmExitCheck);
  Jump(StateWaitForExit_03, StateWaitForExit_01, FALSE, EBegin());
  return TRUE;
}

// Further passes are not handled: no enter event while the field waits for its exit.
BOOL CTouchField::H0x00ce0004_WaitForExit_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer: {
    UnsetTimer();
    CEntity *penIn = TouchingEntity(m_bPlayersOnly ? &PlayerEntity : &AnyEntity, m_penLastIn.get());
    if (penIn != nullptr) {
      // Whoever is found inside becomes the cause of the later exit event, so if a second player
      // stays on after the first has left, the event names the second.
      m_penLastIn = penIn;
      Jump(StateWaitForExit_01, StateWaitForExit_02, FALSE, EInternal());
      return TRUE;
    }
    SendToTarget(m_penExit.get(), m_eetExit, m_penLastIn.get());
    Jump(StateWaitForExit_01, StateWaitForEntry, FALSE, EInternal());
    return TRUE;
  }
  case EVENTCODE_EDeactivate:
    // Deactivation ends the checks without an exit event, even if something is still inside.
    UnsetTimer();
    Jump(StateWaitForExit_01, StateInactive, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CTouchField::Inactive(const CEntityEvent &) {
  m_bActive = FALSE;
  Jump(StateInactive, StateInactive_01, FALSE, EBegin());
  return TRUE;
}

// Passes are not handled here; only an activation leads back to waiting for an entry.
BOOL CTouchField::H0x00ce0009_Inactive_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EActivate:
    Jump(StateInactive_01, StateWaitForEntry, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}
