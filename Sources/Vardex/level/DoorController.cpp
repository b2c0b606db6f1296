/*
 * Passes and triggers arriving at this entity become triggers for up to two targets, with m_dtType
 * choosing which state procedure decides. Main prepares the entity and waits StartDelay, after
 * which Main_02 jumps to that procedure and events drive the rest. Before the targets are
 * triggered, the one responsible is stored in m_penCaused, because TriggerTargets passes on
 * whatever that field holds. A locked or triggered-auto door ends up in the automatic procedure
 * and from then on follows m_bActive, while a triggered door ends in Spent.
 */
#include "level/DoorController.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "common/TargetEvents.h"
#include "player/Player.h"

#include <Engine/Base/Translation.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/ModelObject.h>

namespace {
constexpr COLOR DoorTargetColor = 0xFF00FFFFUL;
constexpr COLOR LockedTargetColor = 0x7F007FFFUL;
// The leaves' wait before the door takes passers: the world's other entities are up by then.
constexpr TIME StartDelay = 0.1f;
} // namespace

// An id belongs to its member and not to the row's place: 0xDD0D, 0xDD0C, 0xDD0E and 0xDD0F stand
// between 0xDD09 and 0xDD0A.
VX_PROPERTIES(CDoorController){
    VX_PROPERTY(EPT_STRING, nullptr, 0xDD01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xDD02, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xDD03, m_penTarget1, "Target1", 'T', DoorTargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xDD04, m_penTarget2, "Target2", 0, DoorTargetColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDD05, m_fWidth, "Width", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDD06, m_fHeight, "Height", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDD07, m_bPlayersOnly, "Players Only", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &DoorType_enum, 0xDD08, m_dtType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRINGTRANS, nullptr, 0xDD09, m_strLockedMessage, "Locked message", 'L', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xDD0D, m_penLockedTarget, "Locked target", 0, LockedTargetColor),
    VX_PROPERTY(EPT_ENUM, &KeyItemType_enum, 0xDD0C, m_kitKey, "Key", 'K', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDD0E, m_bTriggerOnAnything, "Trigger on anything", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDD0F, m_bActive, "Active", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDD0A, m_bLocked, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xDD0B, m_penCaused, "", 0, 0),
};
VX_COMPONENTS(CDoorController){
    VX_COMPONENT(ECT_MODEL, MODEL_DOOR_CONTROLLER, "EFNMModels\\Editor\\DoorController.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DOOR_CONTROLLER, "EFNMModels\\Editor\\DoorController.tex"),
};
VX_STATE_TABLE(CDoorController);
VX_CLASS_RECORD_PLAIN(CDoorController, VX_PROPERTY_COUNT(CDoorController),
                      VX_COMPONENT_COUNT(CDoorController), CRationalEntity_DLLClass,
                      CLASSNAME_DOOR_CONTROLLER, "Thumbnails\\DoorController.tbn", CDoorController::ClassId);

VX_ENUM_VALUES(DoorType){
    {DT_AUTO, "Auto"},
    {DT_TRIGGERED, "Triggered"},
    {DT_LOCKED, "Locked"},
    {DT_TRIGGEREDAUTO, "Triggered Auto"},
};
VX_DEFINE_ENUM(DoorType);

CDoorController::CDoorController() = default;
CDoorController::~CDoorController() = default;

void CDoorController::SetDefaultProperties() {
  m_strName = "DoorController";
  m_strDescription = "";
  m_penTarget1 = nullptr;
  m_penTarget2 = nullptr;
  m_fWidth = 2.0f;
  m_fHeight = 3.0f;
  m_bPlayersOnly = TRUE;
  m_dtType = DT_AUTO;
  m_strLockedMessage = "";
  m_penLockedTarget = nullptr;
  m_kitKey = KIT_BOOKOFWISDOM;
  m_bTriggerOnAnything = FALSE;
  m_bActive = TRUE;
  m_bLocked = FALSE;
  m_penCaused = nullptr;
  CRationalEntity::SetDefaultProperties();
}

SLONG CDoorController::GetUsedMemory() {
  // Adds what this class holds beyond its base, then the text of its three strings, which sizeof
  // does not cover.
  return CRationalEntity::GetUsedMemory() + SLONG(sizeof(CDoorController) - sizeof(CRationalEntity)) +
         SLONG(m_strName.Length() + m_strDescription.Length() + m_strLockedMessage.Length());
}

const CTString &CDoorController::GetName() const {
  return m_strName;
}

// Both targets, or the first; the second alone is not shown.
const CTString &CDoorController::GetDescription() const {
  if (m_penTarget1 != nullptr && m_penTarget2 != nullptr) {
    // Rebuilt on each call into the mutable member, so the returned reference shows the new text
    // after the next call. Targets named "Left" and "Right" give "->Left,Right".
    m_strDescription = "->" + m_penTarget1->GetName() + "," + m_penTarget2->GetName();
  } else {
    m_strDescription = TargetDescription(m_penTarget1.get());
  }
  return m_strDescription;
}

CEntity *CDoorController::GetTarget() const {
  // The interface has room for one target, so the second is not reported here.
  return m_penTarget1.get();
}

BOOL CDoorController::IsTargetable() const {
  return TRUE;
}

// Scales the two fields only; the model takes them when Main runs. The mirror flag has no effect.
// A door 2 wide and 3 high stretched by 2 becomes 4 by 6.
void CDoorController::MirrorAndStretch(FLOAT fStretch, BOOL) {
  m_fWidth *= fStretch;
  m_fHeight *= fStretch;
}

BOOL CDoorController::CanReact(CEntity *pen) const {
  // The null test must come first, since the flags are read through the same pointer.
  if (pen == nullptr || !(pen->GetFlags() & ENF_ALIVE)) return FALSE;
  return !m_bPlayersOnly || IsDerivedFromClass(pen, CLASSNAME_PLAYER);
}

BOOL CDoorController::CanReactOnEntity(CEntity *pen) const {
  return m_bTriggerOnAnything || CanReact(pen);
}

void CDoorController::TriggerTargets() {
  // Each target is tested by itself, so a door with only one of them set, whichever it is, still
  // works.
  if (m_penTarget1 != nullptr) SendToTarget(m_penTarget1.get(), EET_TRIGGER, m_penCaused.get());
  if (m_penTarget2 != nullptr) SendToTarget(m_penTarget2.get(), EET_TRIGGER, m_penCaused.get());
}

// The message is the designer's text as it stands, never a format.
void CDoorController::Refuse(CEntity *penPasser) {
  // Message and locked target are independent, and either may be unset. The passer goes along as
  // the cause directly, so a refusal leaves m_penCaused as it was.
  if (!m_strLockedMessage.IsEmpty()) {
    PrintCenterMessage(this, penPasser, TranslateConst(m_strLockedMessage.c_str()), LockedMessageTime,
                       MSS_INFO);
  }
  if (m_penLockedTarget != nullptr) SendToTarget(m_penLockedTarget.get(), EET_TRIGGER, penPasser);
}

// The key holder opens the door as its cause, so that a chain behind the leaves is credited to it.
BOOL CDoorController::TakeKey(CEntity *penPasser) {
  // Anything but a player is turned away here without a trigger to the locked target.
  CPlayer *penPlayer = VX_AS(CPlayer, penPasser);
  if (penPlayer == nullptr) return FALSE;
  // The remainder keeps the shift below 32, as a shift by the full width or more is undefined. A
  // key value of 3 gives bit 3, mask 8, and so would 35.
  const ULONG ulKey = 1UL << ((ULONG)m_kitKey % 32UL);
  if (penPlayer->m_ulHeldKeys & ulKey) {
    // Clears this key's bit alone: held keys 1010 in binary with key mask 0010 leave 1000.
    penPlayer->m_ulHeldKeys &= ~ulKey;
    m_penCaused = penPasser;
    TriggerTargets();
    return TRUE;
  }
  // Without the key the locked target is triggered with the passer as cause, and FALSE tells the
  // caller to keep waiting.
  if (m_penLockedTarget != nullptr) SendToTarget(m_penLockedTarget.get(), EET_TRIGGER, penPasser);
  return FALSE;
}

namespace {
// The cast is unchecked, so call this only once the event code is known to be EPass. The returned
// pointer is borrowed from the event.
CEntity *Passer(const CEntityEvent &ee) {
  return static_cast<const EPass &>(ee).penOther.get();
}
} // namespace

// --- the automatic door ---

// Two loops in turn: the active wait while "Active" holds, the inactive one while it does not.
BOOL CDoorController::AutoDoor(const CEntityEvent &) {
  Jump(StateAutoDoor, m_bActive ? StateAutoDoor_01 : StateAutoDoor_04, FALSE, EInternal());
  return TRUE;
}

BOOL CDoorController::H0x00dd0001_AutoDoor_01(const CEntityEvent &) {
  // Head of the active loop. The flag is tested again after each wait, and when it is clear
  // AutoDoor_03 leads on to the inactive loop.
  if (m_bActive) {
    Jump(StateAutoDoor_01, StateAutoDoor_02, FALSE, EBegin());
  } else {
    Jump(StateAutoDoor_01, StateAutoDoor_03, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CDoorController::H0x00dd0002_AutoDoor_02(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EPass: {
    CEntity *penPasser = Passer(ee);
    if (CanReact(penPasser)) {
      // The cause is stored first because TriggerTargets reads it. No jump follows, so the same
      // wait takes the next pass and the door can open again.
      m_penCaused = penPasser;
      TriggerTargets();
    }
    return TRUE;
  }
  case EVENTCODE_EDeactivate:
    // The flag must be cleared before the jump, because AutoDoor_01 chooses its way by it: the
    // path is then 01, 03, 04, 05. With the flag still set it would come straight back here.
    m_bActive = FALSE;
    Jump(StateAutoDoor_02, StateAutoDoor_01, FALSE, EInternal());
    return TRUE;
  default:
    return TRUE;
  }
}

BOOL CDoorController::H0x00dd0008_AutoDoor_04(const CEntityEvent &) {
  // Head of the inactive loop, the mirror of AutoDoor_01: a set flag leads through AutoDoor_06
  // back to the active one.
  if (!m_bActive) {
    Jump(StateAutoDoor_04, StateAutoDoor_05, FALSE, EBegin());
  } else {
    Jump(StateAutoDoor_04, StateAutoDoor_06, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CDoorController::H0x00dd0009_AutoDoor_05(const CEntityEvent &ee) {
  // Only activation is acted on. Passes in this state are swallowed, with neither a trigger nor a
  // refusal.
  if (ee.ee_slEvent == EVENTCODE_EActivate) {
    m_bActive = TRUE;
    Jump(StateAutoDoor_05, StateAutoDoor_04, FALSE, EInternal());
  }
  return TRUE;
}

// --- a triggered door that has opened: nothing more ---

BOOL CDoorController::Spent(const CEntityEvent &) {
  Jump(StateSpent, StateSpent_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDoorController::H0x00dd0010_Spent_01(const CEntityEvent &) {
  // Every event is taken and none leads out, so later passes and triggers have no effect.
  return TRUE;
}

// --- the triggered door ---

BOOL CDoorController::TriggeredDoor(const CEntityEvent &) {
  Jump(StateTriggeredDoor, StateTriggeredDoor_01, FALSE, EBegin());
  return TRUE;
}

// Shared by both trigger waits. slThisState must be the state that is running, since the jump is
// made from it, and slNext is where the first trigger leads.
BOOL CDoorController::WaitForTrigger(const CEntityEvent &ee, SLONG slThisState, BOOL bOpenNow, SLONG slNext) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETrigger:
    if (bOpenNow) {
      // The cause is whoever set off the incoming trigger, not the entity that sent it on, so the
      // targets see the start of the chain.
      m_penCaused = static_cast<const ETrigger &>(ee).penCauser;
      TriggerTargets();
    }
    Jump(slThisState, slNext, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EPass:
    // Passers that CanReact rejects are ignored without a message; with "Players Only" set, that
    // covers monsters.
    if (CanReact(Passer(ee))) Refuse(Passer(ee));
    return TRUE;
  default:
    return TRUE;
  }
}

// It opens its targets this one time only.
BOOL CDoorController::H0x00dd0013_TriggeredDoor_01(const CEntityEvent &ee) {
  return WaitForTrigger(ee, StateTriggeredDoor_01, TRUE, StateSpent);
}

// --- the locked door ---

BOOL CDoorController::LockedDoor(const CEntityEvent &) {
  Jump(StateLockedDoor, StateLockedDoor_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDoorController::H0x00dd001a_LockedDoor_01(const CEntityEvent &ee) {
  // The event code is tested first because Passer relies on it. TakeKey is more than a test: on
  // success it has already removed the key and triggered the targets.
  if (ee.ee_slEvent == EVENTCODE_EPass && TakeKey(Passer(ee))) {
    // One key is enough: from here the automatic door's rules apply, and later passers need none.
    // If m_bActive is clear, the door then waits for EActivate.
    Jump(StateLockedDoor_01, StateAutoDoor, FALSE, EVoid());
  }
  return TRUE;
}

// --- the door that turns automatic when triggered ---

BOOL CDoorController::TriggeredAutoDoor(const CEntityEvent &) {
  Jump(StateTriggeredAutoDoor, StateTriggeredAutoDoor_01, FALSE, EBegin());
  return TRUE;
}

// The trigger itself opens nothing: the next accepted pass does.
BOOL CDoorController::H0x00dd0021_TriggeredAutoDoor_01(const CEntityEvent &ee) {
  return WaitForTrigger(ee, StateTriggeredAutoDoor_01, FALSE, StateAutoDoor);
}

// --- start ---

BOOL CDoorController::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(ECF_PASSABLE_MARKER);
  // The width serves for both horizontal axes, so 2 by 3 gives a box of 2, 3, 2.
  GetModelObject()->StretchModel(FLOAT3D(m_fWidth, m_fHeight, m_fWidth));
  SetModel(MODEL_DOOR_CONTROLLER);
  SetModelMainTexture(TEXTURE_DOOR_CONTROLLER);
  // Comes after the stretch and the model are set, so that the entity is updated to its final
  // size.
  ModelChangeNotify();
  // A key no player ever holds would leave the door shut for a player who was told it took the key.
  if (m_dtType == DT_LOCKED && HeldKeyBit(m_kitKey) == 0) {
    // This only reports: the start goes on and the door still enters its locked wait.
    ReportLevelData(
        this, "Key",
        FormatString("Key '%s' is announced to the player but never held", GetKeyName(m_kitKey).c_str()),
        "the door never opens");
  }
  // The timer has to be running before Main_01 is entered, as that wait goes on to Main_02 only
  // when it expires.
  SetTimerAfter(StartDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDoorController::H0x00dd0028_Main_02(const CEntityEvent &) {
  switch (m_dtType) {
  case DT_TRIGGERED:
    Jump(StateMain_02, StateTriggeredDoor, FALSE, EVoid());
    break;
  case DT_LOCKED:
    Jump(StateMain_02, StateLockedDoor, FALSE, EVoid());
    break;
  case DT_TRIGGEREDAUTO:
    Jump(StateMain_02, StateTriggeredAutoDoor, FALSE, EVoid());
    break;
  // Takes DT_AUTO and also any value outside the enumeration.
  default:
    Jump(StateMain_02, StateAutoDoor, FALSE, EVoid());
    break;
  }
  return TRUE;
}
