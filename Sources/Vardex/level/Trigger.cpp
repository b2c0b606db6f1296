/*
 * Collects triggers and turns them into firings that send events, score and a message. After a
 * short start delay the entity rests in Active_01 or Inactive_01. In the active state a trigger
 * stores its cause in m_penCaused and is counted by CountTrigger; when that agrees, FireTargets is
 * called on top of Active_01, waits if asked to, runs SendToTargets and returns. Since the cause
 * is shared by the countdown message and the whole firing, it must be stored before either begins.
 */
#include "level/Trigger.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/TargetEvents.h"

#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>

#define TARGET_COLOR 0xFF0000FF

// Slot i of the targets belongs with slot i of the events, and every slot has its own row in both
// groups. Raising TARGET_COUNT therefore needs a new row in each, or the added slots cannot be set
// as properties.
VX_PROPERTIES(CTrigger){
    VX_PROPERTY(EPT_STRING, nullptr, 0xCD01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD03, m_apenTarget[0], "Target 01", 'T', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD04, m_apenTarget[1], "Target 02", 'Y', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD05, m_apenTarget[2], "Target 03", 'U', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD06, m_apenTarget[3], "Target 04", 'I', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD07, m_apenTarget[4], "Target 05", 'O', TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD14, m_apenTarget[5], "Target 06", 0, TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD15, m_apenTarget[6], "Target 07", 0, TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD16, m_apenTarget[7], "Target 08", 0, TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD17, m_apenTarget[8], "Target 09", 0, TARGET_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD18, m_apenTarget[9], "Target 10", 0, TARGET_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD08, m_aeetEvent[0], "Event type Target 01", 'G',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD09, m_aeetEvent[1], "Event type Target 02", 'H',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD0A, m_aeetEvent[2], "Event type Target 03", 'J',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD0B, m_aeetEvent[3], "Event type Target 04", 'K',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD0C, m_aeetEvent[4], "Event type Target 05", 'L',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD32, m_aeetEvent[5], "Event type Target 06", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD33, m_aeetEvent[6], "Event type Target 07", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD34, m_aeetEvent[7], "Event type Target 08", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD35, m_aeetEvent[8], "Event type Target 09", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD36, m_aeetEvent[9], "Event type Target 10", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRINGTRANS, nullptr, 0xCD0D, m_strMessage, "Message", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xCD0E, m_fMessageTime, "Message time", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &MessageSound_enum, 0xCD0F, m_mssMessageSound, "Message sound", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xCD10, m_fScore, "Score", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xCD1E, m_fWaitTime, "Wait", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCD1F, m_bAutoStart, "Auto start", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xCD20, m_iCount, "Count", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCD21, m_bUseCount, "Count use", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCD22, m_bReuseCount, "Count reuse", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCD23, m_bTellCount, "Count tell", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCD24, m_bActive, "Active", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0xCD25, m_fSendRange, "Send Range", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xCD26, m_eetRange, "Event type Range", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xCD28, m_iCountTmp, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCD29, m_penCaused, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xCD2A, m_ctMaxTrigs, "Max trigs", 'X', VISIBLE_COLOR),
};
VX_COMPONENTS(CTrigger){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Trigger.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Camera.tex"),
};
VX_STATE_TABLE(CTrigger);
VX_CLASS_RECORD_PLAIN(CTrigger, VX_PROPERTY_COUNT(CTrigger), VX_COMPONENT_COUNT(CTrigger),
                      CRationalEntity_DLLClass, CLASSNAME_TRIGGER, "Thumbnails\\Trigger.tbn", 205);

// Delays the first entry into the active or inactive state. With auto start and a wait of 2
// seconds, the first firing comes about 2.1 seconds after startup.
static constexpr TIME START_DELAY = 0.1f;
static constexpr FLOAT MIN_SEND_RANGE = 0.01f;
// The countdown message has its own display time, apart from m_fMessageTime.
static constexpr TIME COUNT_TELL_TIME = 3.0f;

CTrigger::CTrigger() = default;
CTrigger::~CTrigger() = default;

void CTrigger::SetDefaultProperties() {
  m_strName = "Trigger";
  for (INDEX i = 0; i < TARGET_COUNT; i++) {
    m_apenTarget[i] = nullptr;
    m_aeetEvent[i] = EET_TRIGGER;
  }
  m_strMessage = "";
  m_fMessageTime = 3.0f;
  m_mssMessageSound = MSS_NONE;
  m_fScore = 0.0f;
  m_fWaitTime = 0.0f;
  m_bAutoStart = FALSE;
  m_iCount = 1;
  m_bUseCount = FALSE;
  m_bReuseCount = FALSE;
  m_bTellCount = FALSE;
  m_bActive = TRUE;
  m_fSendRange = 1.0f;
  m_eetRange = EET_IGNORE;
  m_iCountTmp = 0;
  m_penCaused = nullptr;
  // Any value of zero or less means no limit on firings.
  m_ctMaxTrigs = -1;
  CRationalEntity::SetDefaultProperties();
}

SLONG CTrigger::GetUsedMemory() {
  return CRationalEntity::GetUsedMemory() + (SLONG)(sizeof(CTrigger) - sizeof(CRationalEntity)) +
         (SLONG)m_strName.Length() + (SLONG)m_strMessage.Length();
}

const CTString &CTrigger::GetName() const {
  return m_strName;
}

CEntity *CTrigger::GetTarget() const {
  return m_apenTarget[0].get();
}

BOOL CTrigger::IsTargetable() const {
  return TRUE;
}

// The steps run in a fixed order: the targets by slot, the box, the score, the message, and last
// the firing limit, which may destroy the trigger.
void CTrigger::SendToTargets() {
  for (INDEX i = 0; i < TARGET_COUNT; i++)
    SendToTarget(m_apenTarget[i].get(), m_aeetEvent[i], m_penCaused.get());
  if (m_eetRange != EET_IGNORE) {
    const FLOAT3D vPos = GetPlacement().pl_PositionVector;
    // The range is half the edge of a cube around the trigger: at position (10, 0, 5) a range of 2
    // covers (8, -2, 3) to (12, 2, 7).
    const FLOAT3D vReach(m_fSendRange, m_fSendRange, m_fSendRange);
    SendInRange(this, m_eetRange, FLOATaabbox3D(vPos - vReach, vPos + vReach));
  }
  // The score, and the secret it stands for, are given once.
  if (m_fScore > 0.0f) {
    // The recorded cause need not be a player, so a player to reward is looked up from it.
    CEntity *penPlayer = FixupCausedToPlayer(this, m_penCaused.get(), TRUE);
    if (penPlayer != nullptr) {
      EReceiveScore eScore;
      eScore.iPoints = ClampedCast<INDEX>(m_fScore);
      penPlayer->SendEvent(eScore);
      penPlayer->SendEvent(ESecretFound());
    }
    // The score is cleared even if no player was found, so a later firing does not make up for it.
    m_fScore = 0.0f;
  }
  if (m_strMessage != "") {
    PrintCenterMessage(this, m_penCaused.get(), TranslateConst(m_strMessage.c_str()), m_fMessageTime,
                       m_mssMessageSound);
  }
  // With a limit of 3 the value goes to 2, 1 and 0, and the third firing destroys the trigger
  // after all its events have been sent.
  if (m_ctMaxTrigs > 0) {
    m_ctMaxTrigs--;
    if (m_ctMaxTrigs <= 0) Destroy();
  }
}

// Changes the count, so it must be called exactly once per trigger. With a count of 3 the first
// two triggers leave 2 and 1 and return false, and the third reaches 0 and fires.
BOOL CTrigger::CountTrigger() {
  if (!m_bUseCount) return TRUE;
  // A count that is used up, or was set below 1, lets no trigger through.
  if (m_iCountTmp < 1) return FALSE;
  m_iCountTmp--;
  if (m_iCountTmp < 1) {
    // With reuse the next round needs the full count again. Without it the zero stays and blocks
    // further triggers until the Active state is entered anew.
    m_iCountTmp = m_bReuseCount ? m_iCount : 0;
    return TRUE;
  }
  if (m_bTellCount) {
    PrintCenterMessage(this, m_penCaused.get(), FormatString("%d more to go...", (int)m_iCountTmp),
                       COUNT_TELL_TIME, MSS_INFO);
  }
  return FALSE;
}

BOOL CTrigger::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // A zero or negative range is raised to the minimum, which keeps the lower corner of the box
  // below the upper one.
  m_fSendRange = ClampDn(m_fSendRange, MIN_SEND_RANGE);
  SetTimerAfter(START_DELAY);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CTrigger::H0x00cd000f_Main_02(const CEntityEvent &) {
  // The start timer is cleared before the states that follow, since FireTargets uses the entity's
  // timer for its own wait.
  UnsetTimer();
  Jump(StateMain_02, m_bActive ? StateActive : StateInactive, FALSE, EInternal());
  return TRUE;
}

// A firing left standing here or at its sending step (a chain that came back to the trigger ran into the cap
// on state changes) fires again only when entered, not for every event that reaches it.
BOOL CTrigger::FireTargets(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_EVoid) return FALSE;
  if (m_fWaitTime > 0.0f) {
    SetTimerAfter(m_fWaitTime);
    Jump(StateFireTargets, StateFireTargets_01, FALSE, EBegin());
    return TRUE;
  }
  // The sending step accepts nothing but EInternal, so the jump has to pass that event.
  Jump(StateFireTargets, StateFireTargets_03, FALSE, EInternal());
  return TRUE;
}

// The wait drops what arrives meanwhile, further triggers too; a deactivation reaches the Active state,
// which abandons the firing.
BOOL CTrigger::H0x00cd0001_FireTargets_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETimer:
    UnsetTimer();
    Jump(StateFireTargets_01, StateFireTargets_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EDeactivate:
    return FALSE;
  default:
    return TRUE;
  }
}

BOOL CTrigger::H0x00cd0003_FireTargets_03(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_EInternal) return FALSE;
  SendToTargets();
  // Goes back to Active_01, which takes the EReturn and keeps waiting for the next trigger.
  Return(StateFireTargets_03, EReturn());
  return TRUE;
}

BOOL CTrigger::Active(const CEntityEvent &) {
  // Each activation starts a full count, so triggers counted before a deactivation are forgotten.
  m_iCountTmp = m_iCount;
  Jump(StateActive, StateActive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CTrigger::H0x00cd0005_Active_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // Auto start fires on each entry into the Active state, so a reactivation fires again. It
    // bypasses the count and uses whatever cause was stored last, which is none if nothing has
    // triggered yet.
    if (m_bAutoStart) Call(StateActive_01, StateFireTargets, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    return TRUE;
  case EVENTCODE_EStart:
    // A start counts as a trigger.
    SendToTarget(this, EET_TRIGGER, static_cast<const EStart &>(ee).penCauser.get());
    // The start comes back to this entity as an ETrigger with the same causer, so it goes through
    // the same counting as any other trigger.
    return TRUE;
  case EVENTCODE_ETrigger:
    // Stored even if this trigger does not fire, as the countdown message needs it; the final
    // firing names the cause of the last trigger counted.
    m_penCaused = static_cast<const ETrigger &>(ee).penCauser;
    if (CountTrigger()) Call(StateActive_01, StateFireTargets, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EDeactivate:
    // The Inactive state does not clear the flag itself, so it is done before the jump.
    m_bActive = FALSE;
    Jump(StateActive_01, StateInactive, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CTrigger::Inactive(const CEntityEvent &) {
  Jump(StateInactive, StateInactive_02, FALSE, EInternal());
  return TRUE;
}

// Triggers and starts that arrive while inactive are swallowed, neither counted nor kept for
// later; only an activation has an effect.
BOOL CTrigger::H0x00cd0008_Inactive_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EActivate) {
    m_bActive = TRUE;
    Jump(StateInactive_01, StateActive, FALSE, EInternal());
  }
  return TRUE;
}
