/*
 * Polls the distance to the closest player and sends one event when it drops below the limit and
 * another when it no longer is. Main picks the active or the inactive branch; the active one calls
 * PlayerAway, and from then on PlayerAway and PlayerNear hand over to each other whenever a check
 * changes the verdict. Each of them loops by setting the timer, checking at once and waiting for
 * the timer. EDeactivate and EActivate switch between the two branches. The checks leave the
 * closest player in m_penCurrentWatch, which the close event passes on.
 */
#include "enemy_ai/WatchPlayers.h"

#include "common/TargetEvents.h"

VX_PROPERTIES(CWatchPlayers){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2BE01, m_penOwner, "Owner/Target", 'O', 0x5F3F0FFF),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2BE0A, m_penFarTarget, "Far Target", 'F', 0x000000FF),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2BE02, m_tmWaitTime, "Wait time", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x2BE03, m_fWatchDistance, "Watch distance", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x2BE04, m_bRangeWatcher, "Range watcher", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0x2BE05, m_eetEventClose, "Close Event type", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0x2BE06, m_eetEventFar, "Far Event type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2BE07, m_penCurrentWatch, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x2BE08, m_bActive, "Active", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x2BE09, m_strName, "Name", 'N', VISIBLE_COLOR),
};
VX_COMPONENTS(CWatchPlayers){
    VX_COMPONENT(ECT_MODEL, MODEL_WATCHPLAYERS, "EFNMModels\\Editor\\WatchPlayers.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WATCHPLAYERS, "EFNMModels\\Editor\\WatchPlayers.tex"),
};
VX_STATE_TABLE(CWatchPlayers);
// Class id 702 is 0x2BE, the prefix of the property ids (0x2BE01) and of the state ids
// (0x02be0001).
VX_CLASS_RECORD_PLAIN(CWatchPlayers, VX_PROPERTY_COUNT(CWatchPlayers), VX_COMPONENT_COUNT(CWatchPlayers),
                      CRationalEntity_DLLClass, "Watch Players", "Thumbnails\\WatchPlayers.tbn", 702);

// Checks are at least this far apart.
static constexpr TIME WAIT_TIME_MIN = 0.1f;
// How far away every player counts when there is nothing to measure from.
static constexpr FLOAT NO_ORIGIN_DISTANCE = 100000.0f;

CWatchPlayers::CWatchPlayers() = default;
CWatchPlayers::~CWatchPlayers() = default;

void CWatchPlayers::SetDefaultProperties() {
  m_penOwner = nullptr;
  m_penFarTarget = nullptr;
  m_tmWaitTime = 0.1f;
  m_fWatchDistance = 100.0f;
  m_bRangeWatcher = TRUE;
  m_eetEventClose = EET_TRIGGER;
  m_eetEventFar = EET_ENVIRONMENTSTOP;
  m_penCurrentWatch = nullptr;
  m_bActive = TRUE;
  m_strName = "";
  CRationalEntity::SetDefaultProperties();
}

const CTString &CWatchPlayers::GetName() const {
  return m_strName;
}

BOOL CWatchPlayers::IsTargetable() const {
  return TRUE;
}

// With the limit at 100 and players at 140, 80 and 80, the second is chosen and the result is
// TRUE; a closest player at exactly 100 gives FALSE. m_penCurrentWatch is set even when the result
// is FALSE, and stays null only if no player qualifies.
BOOL CWatchPlayers::IsAnyPlayerClose() {
  m_penCurrentWatch = nullptr;
  FLOAT fClosest = 0.0f;
  for (INDEX i = 0; i < GetMaxPlayers(); i++) {
    CEntity *pen = GetPlayerEntity(i);
    if (pen == nullptr || !(pen->GetFlags() & ENF_ALIVE) || (pen->GetFlags() & ENF_INVISIBLE)) continue;
    FLOAT fDistance = NO_ORIGIN_DISTANCE;
    // A range watcher measures from its own position, otherwise the owner's position is the
    // origin.
    if (m_bRangeWatcher) {
      fDistance = (pen->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector).Length();
    } else if (m_penOwner != nullptr) {
      fDistance =
          (pen->GetPlacement().pl_PositionVector - m_penOwner->GetPlacement().pl_PositionVector).Length();
    }
    // The null test takes the first eligible player whatever the distance, so the starting 0 in
    // fClosest is not compared. On a tie the lower player index wins.
    if (m_penCurrentWatch == nullptr || fDistance < fClosest) {
      m_penCurrentWatch = pen;
      fClosest = fDistance;
    }
  }
  return m_penCurrentWatch != nullptr && fClosest < m_fWatchDistance;
}

BOOL CWatchPlayers::HasReceiver() const {
  return !(m_bRangeWatcher && m_penOwner == nullptr);
}

// Call this after IsAnyPlayerClose, which fills in the player passed along here.
void CWatchPlayers::SendCloseEvent() {
  if (HasReceiver()) SendToTarget(m_penOwner, m_eetEventClose, m_penCurrentWatch);
}

void CWatchPlayers::SendFarEvent() {
  if (!HasReceiver()) return;
  // The owner is the fallback when no far target is set. No player goes with this event, although
  // m_penCurrentWatch may still hold one beyond the limit.
  SendToTarget(m_penFarTarget != nullptr ? m_penFarTarget.get() : m_penOwner.get(), m_eetEventFar, nullptr);
}

// --- states ---

BOOL CWatchPlayers::WatchActive(const CEntityEvent &) {
  Jump(StateWatchActive, StateWatchActive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWatchPlayers::H0x02be0001_WatchActive_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // A call, not a jump, keeps this state waiting underneath, so an EDeactivate that the near and
    // away states answer with FALSE is handled here. Starting in PlayerAway means that a player
    // already near brings a close event on every activation.
    Call(StateWatchActive_01, StatePlayerAway, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EDeactivate:
    Jump(StateWatchActive_01, StateWatchActive_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CWatchPlayers::WatchInactive(const CEntityEvent &) {
  // Drops the timer that the near or away loop may have left running.
  UnsetTimer();
  Jump(StateWatchInactive, StateWatchInactive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWatchPlayers::H0x02be0004_WatchInactive_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EActivate) {
    UnsetTimer();
    Jump(StateWatchInactive_01, StateWatchInactive_02, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CWatchPlayers::PlayerNear(const CEntityEvent &) {
  Jump(StatePlayerNear, StatePlayerNear_03, FALSE, EInternal());
  return TRUE;
}

BOOL CWatchPlayers::H0x02be0007_PlayerNear_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // Both directions use the same limit, so a player crossing it back and forth brings an event
    // for each change a check sees.
    if (!IsAnyPlayerClose()) {
      SendFarEvent();
      // TRUE goes with entering another procedure; jumps between the states of one procedure pass
      // FALSE.
      Jump(StatePlayerNear_01, StatePlayerAway, TRUE, EVoid());
    }
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StatePlayerNear_01, StatePlayerNear_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CWatchPlayers::H0x02be0009_PlayerNear_03(const CEntityEvent &) {
  // The timer is set before the check state is entered, so that state already has its next wake-up
  // when EBegin finds no change.
  SetTimerAfter(m_tmWaitTime);
  Jump(StatePlayerNear_03, StatePlayerNear_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWatchPlayers::H0x02be000a_PlayerNear_04(const CEntityEvent &) {
  return TRUE;
}

BOOL CWatchPlayers::PlayerAway(const CEntityEvent &) {
  Jump(StatePlayerAway, StatePlayerAway_03, FALSE, EInternal());
  return TRUE;
}

BOOL CWatchPlayers::H0x02be000c_PlayerAway_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // The check runs on EBegin, so the first one comes on activation and not a wait time later.
    if (IsAnyPlayerClose()) {
      SendCloseEvent();
      Jump(StatePlayerAway_01, StatePlayerNear, TRUE, EVoid());
    }
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StatePlayerAway_01, StatePlayerAway_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

// Each ETimer comes back here through PlayerAway_02, which sets the timer anew for the next round.
BOOL CWatchPlayers::H0x02be000e_PlayerAway_03(const CEntityEvent &) {
  SetTimerAfter(m_tmWaitTime);
  Jump(StatePlayerAway_03, StatePlayerAway_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWatchPlayers::H0x02be000f_PlayerAway_04(const CEntityEvent &) {
  return TRUE;
}

BOOL CWatchPlayers::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_WATCHPLAYERS);
  SetModelMainTexture(TEXTURE_WATCHPLAYERS);
  // Clamped before the jump because the loops pass this value to SetTimerAfter: 0.02 becomes 0.1,
  // while 0.5 stays.
  if (m_tmWaitTime < WAIT_TIME_MIN) m_tmWaitTime = WAIT_TIME_MIN;
  // m_bActive only chooses the starting branch; later activation events change the state and leave
  // the flag alone.
  Jump(StateMain, m_bActive ? StateWatchActive : StateWatchInactive, TRUE, EVoid());
  return TRUE;
}
