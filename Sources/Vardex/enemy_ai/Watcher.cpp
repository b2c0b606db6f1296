/*
 * Polls player distance and visibility for one owning enemy and turns the results into events sent
 * to it. Main stores the owner and then, through the state table, enters Inactive, where an EStart
 * is needed before the first poll. From there Active_03 runs Watch, sets a timer for the delay
 * Watch worked out and waits in Active_01 for the next round, until EStop leads back to Inactive.
 * Rounds are linked by m_fClosestPlayer, whose old and new values reveal a crossed limit, and by
 * m_iPlayerToCheck, which passes the sight test from player to player. CheckCloserPlayer and
 * CheckAnotherPlayer work outside this loop and change neither field.
 */
#include "enemy_ai/Watcher.h"

#include "common/ClassNames.h"
#include "common/SessionProperties.h"
#include "enemy_ai/EnemyBase.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

VX_PROPERTIES(CWatcher){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2BC01, m_penOwner, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2BC02, m_tmDelay, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2BC14, m_fClosestPlayer, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x2BC15, m_iPlayerToCheck, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2BCFF, m_penPredictionPair, "", 0, 0),
};
VX_NO_COMPONENTS(CWatcher);
VX_STATE_TABLE(CWatcher);
VX_CLASS_RECORD_PLAIN(CWatcher, VX_PROPERTY_COUNT(CWatcher), 0, CRationalEntity_DLLClass, CLASSNAME_WATCHER,
                      "", 700);

VX_DEFINE_EVENT(EWatcherInit, EVENTCODE_EWatcherInit)
VX_DEFINE_EVENT(EWatch, EVENTCODE_EWatch)

// The longest and shortest watch delays.
static constexpr TIME WATCH_DELAY_MAX = 5.0f;
static constexpr TIME WATCH_DELAY_MIN = 0.1f;
// The distance a watcher keeps when no player can be watched: near enough to keep its enemy awake while the
// players are dead or not yet in, so that nobody falls asleep over a respawn.
static constexpr FLOAT NO_PLAYER_DISTANCE = 10.0f;

CWatcher::CWatcher() = default;
CWatcher::~CWatcher() = default;

void CWatcher::SetDefaultProperties() {
  m_penOwner = nullptr;
  m_tmDelay = 5.0f;
  // Counts as far out of range, so the first Watch that finds a player inside the limit sees a
  // crossing and sends EStart.
  m_fClosestPlayer = 3e38f;
  m_iPlayerToCheck = 0;
  m_penPredictionPair = nullptr;
  CRationalEntity::SetDefaultProperties();
}

SLONG CWatcher::GetUsedMemory() {
  return CRationalEntity::GetUsedMemory() + 20;
}

CEntity *CWatcher::GetPredictionPair() {
  return m_penPredictionPair;
}

void CWatcher::SetPredictionPair(CEntity *penPair) {
  m_penPredictionPair = penPair;
}

CEnemyBase *CWatcher::GetOwner() const {
  CEntity *pen = m_penOwner.get();
  return VX_AS(CEnemyBase, pen);
}

// The null test comes first, so callers can pass the result for an empty player slot directly.
BOOL CWatcher::IsWatchable(CEntity *penPlayer) {
  return penPlayer != nullptr && (penPlayer->GetFlags() & ENF_ALIVE) &&
         !(penPlayer->GetFlags() & ENF_INVISIBLE);
}

FLOAT CWatcher::DistanceFromOwner(CEntity *pen) const {
  return (pen->GetPlacement().pl_PositionVector - m_penOwner->GetPlacement().pl_PositionVector).Length();
}

BOOL CWatcher::OwnerSees(CEntity *penPlayer) {
  CEnemyBase *penOwner = GetOwner();
  // The view angle spans both sides of the facing direction, so the cosine is taken of half of it.
  return penOwner->SeeEntity(penPlayer, Cos(penOwner->m_fViewAngle / 2.0f));
}

INDEX CWatcher::GetRandomPlayer() {
  const INDEX ctSlots = GetMaxPlayers();
  INDEX ctPlayers = 0;
  for (INDEX i = 0; i < ctSlots; i++) {
    if (GetPlayerEntity(i) != nullptr) ctPlayers++;
  }
  if (ctPlayers == 0) return 0;
  // Draws among existing players, not slots. With players in slots 0, 2 and 5, a draw of 1 passes
  // slot 0, skips the empty slot 1 and returns 2. The unsigned modulo keeps the draw from being
  // negative, and the test above keeps it from dividing by zero.
  INDEX iChosen = (INDEX)(IRnd() % (ULONG)ctPlayers);
  for (INDEX i = 0; i < ctSlots; i++) {
    if (GetPlayerEntity(i) == nullptr) continue;
    if (iChosen == 0) return i;
    iChosen--;
  }
  return 0;
}

CEntity *CWatcher::FindClosestPlayer() {
  CEntity *penClosest = nullptr;
  FLOAT fClosest = 0.0f;
  for (INDEX i = 0; i < GetMaxPlayers(); i++) {
    CEntity *pen = GetPlayerEntity(i);
    if (!IsWatchable(pen)) continue;
    const FLOAT fDistance = DistanceFromOwner(pen);
    if (penClosest == nullptr || fDistance < fClosest) {
      penClosest = pen;
      fClosest = fDistance;
    }
  }
  // With nobody to watch, the stored distance is 10 but the result is null, so a caller must test
  // the pointer before treating the distance as a player's.
  m_fClosestPlayer = penClosest != nullptr ? fClosest : NO_PLAYER_DISTANCE;
  return penClosest;
}

void CWatcher::SendWatchEvent(CEntity *penPlayer) {
  EWatch eWatch;
  eWatch.penSeen = penPlayer;
  m_penOwner->SendEvent(eWatch);
}

void CWatcher::CheckIfPlayerVisible() {
  CEnemyBase *penOwner = GetOwner();
  if (penOwner->m_bBlind) return;
  const INDEX ctSlots = GetMaxPlayers();
  if (ctSlots <= 0) return;
  CEntity *penPlayer = nullptr;
  // Steps on before looking and stops at the first occupied slot, so a call tests at most one
  // player. With 4 slots, players in 0 and 3 and the field at 0, this call passes 1 and 2 and
  // looks at 3; the next wraps round to 0. A dead or invisible player still uses up its turn.
  for (INDEX i = 0; i < ctSlots && penPlayer == nullptr; i++) {
    m_iPlayerToCheck = (m_iPlayerToCheck + 1) % ctSlots;
    penPlayer = GetPlayerEntity(m_iPlayerToCheck);
  }
  if (IsWatchable(penPlayer) && OwnerSees(penPlayer)) SendWatchEvent(penPlayer);
}

void CWatcher::SetWatchDelays() {
  CEnemyBase *penOwner = GetOwner();
  const FLOAT fNear = Min(penOwner->m_fStopDistance, penOwner->m_fCloseDistance);
  const FLOAT fSpan = penOwner->m_fIgnoreRange - fNear;
  // An ignore range at or inside the close range leaves nothing to scale by: watch as often as possible.
  if (m_fClosestPlayer <= fNear || fSpan <= 0.0f) {
    m_tmDelay = WATCH_DELAY_MIN;
    return;
  }
  // Linear in the distance: with fNear 10 and an ignore range of 110, a player at 60 gives 50 *
  // 4.9 / 100 + 0.1 = 2.55 s before rounding. The slope goes on past the ignore range, so a more
  // distant player gives more than WATCH_DELAY_MAX.
  const TIME tmDelay =
      (m_fClosestPlayer - fNear) * (WATCH_DELAY_MAX - WATCH_DELAY_MIN) / fSpan + WATCH_DELAY_MIN;
  // Whole ticks; the small bias keeps a delay that is a whole number of ticks from losing one to rounding.
  const TIME tmQuantum = CTimer::TickQuantum;
  m_tmDelay = std::floor(tmDelay / tmQuantum + 0.001f) * tmQuantum;
}

void CWatcher::Watch() {
  CEnemyBase *penOwner = GetOwner();
  // Has to be read before FindClosestPlayer overwrites the field, or no crossing could be
  // detected.
  const FLOAT fPrevious = m_fClosestPlayer;
  CEntity *penClosest = FindClosestPlayer();
  // An ignore range of 100 and an activity range of 120 give a limit of 150. Only a crossing sends
  // an event: going from 160 to 140 sends EStart, going on from 140 to 130 sends nothing.
  const FLOAT fLimit = Max(penOwner->m_fIgnoreRange * 1.5f, penOwner->m_fActivityRange);
  if (fPrevious < fLimit && m_fClosestPlayer >= fLimit) {
    penOwner->SendEvent(EStop());
  } else if (fPrevious >= fLimit && m_fClosestPlayer < fLimit) {
    penOwner->SendEvent(EStart());
  }
  if (m_fClosestPlayer < penOwner->m_fIgnoreRange) CheckIfPlayerVisible();
  // Sensing needs no line of sight and does not look at m_bBlind, and a sense range of 0 turns it
  // off. A player who is both seen and sensed in one round is reported twice.
  if (penClosest != nullptr && penOwner->m_fSenseRange > 0.0f && m_fClosestPlayer < penOwner->m_fSenseRange) {
    SendWatchEvent(penClosest);
  }
  SetWatchDelays();
}

CEntity *CWatcher::CheckCloserPlayer(CEntity *penCurrent, FLOAT fRange) {
  CEnemyBase *penOwner = GetOwner();
  if (penOwner == nullptr || penOwner->m_bBlind) return nullptr;
  // The limit starts at the smaller of the two distances and shrinks with each hit, so the last
  // player accepted is the nearest. The distance is compared before the sight test, which then
  // runs only for players who could win.
  FLOAT fLimit = penCurrent != nullptr ? Min(DistanceFromOwner(penCurrent), fRange) : fRange;
  CEntity *penCloser = nullptr;
  for (INDEX i = 0; i < GetMaxPlayers(); i++) {
    CEntity *pen = GetPlayerEntity(i);
    if (pen == penCurrent || !IsWatchable(pen)) continue;
    const FLOAT fDistance = DistanceFromOwner(pen);
    if (fDistance < fLimit && OwnerSees(pen)) {
      penCloser = pen;
      fLimit = fDistance;
    }
  }
  return penCloser;
}

CEntity *CWatcher::CheckAnotherPlayer(CEntity *penCurrent) {
  CEnemyBase *penOwner = GetOwner();
  if (penOwner == nullptr || penOwner->m_bBlind || penCurrent == nullptr) return nullptr;
  const FLOAT fLimit = DistanceFromOwner(penCurrent) * 1.5f;
  const INDEX ctSlots = GetMaxPlayers();
  // Starting at a random player and wrapping round varies the choice among several suitable
  // players, while each slot is still tried once. The first match wins, near or not.
  const INDEX iFirst = GetRandomPlayer();
  for (INDEX i = 0; i < ctSlots; i++) {
    CEntity *pen = GetPlayerEntity((iFirst + i) % ctSlots);
    if (pen == penCurrent || !IsWatchable(pen)) continue;
    if (DistanceFromOwner(pen) < fLimit && OwnerSees(pen)) return pen;
  }
  // A search without a match keeps the current player, whereas a missing or blind owner or no
  // current player gives null above.
  return penCurrent;
}

// --- states ---

BOOL CWatcher::Active(const CEntityEvent &) {
  Jump(StateActive, StateActive_03, FALSE, EInternal());
  return TRUE;
}

BOOL CWatcher::H0x02bc0003_Active_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStop:
    Jump(StateActive_01, StateInactive, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EStart:
  case EVENTCODE_ETimer:
  case EVENTCODE_EWatchNow:
    // EStart and EWatchNow can come before the timer has run out, so it is cleared before the new
    // round sets its own. Active_02 only passes control on to Active_03.
    UnsetTimer();
    Jump(StateActive_01, StateActive_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CWatcher::H0x02bc0005_Active_03(const CEntityEvent &) {
  // A watcher whose owner is gone or is no enemy has nobody to watch for.
  if (GetOwner() == nullptr) {
    Jump(StateActive_03, StateInactive, TRUE, EVoid());
    return TRUE;
  }
  // Watch and its helpers use the owner without a null test, so the check above must stay ahead of
  // this call. Watch also has to precede the timer, because it computes m_tmDelay.
  Watch();
  SetTimerAfter(m_tmDelay);
  Jump(StateActive_03, StateActive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWatcher::H0x02bc0006_Active_04(const CEntityEvent &) {
  return TRUE;
}

BOOL CWatcher::Inactive(const CEntityEvent &) {
  // On EStop from Active_01 the timer of the last round may still be pending.
  UnsetTimer();
  Jump(StateInactive, StateInactive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWatcher::H0x02bc0008_Inactive_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStart:
    Jump(StateInactive_01, StateActive, TRUE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CWatcher::H0x02bc0009_Inactive_02(const CEntityEvent &) {
  return TRUE;
}

BOOL CWatcher::Dummy(const CEntityEvent &) {
  UnsetTimer();
  Jump(StateDummy, StateDummy_01, FALSE, EBegin());
  return TRUE;
}

// Accepts every event without acting on it, EStart included, so an idle watcher never begins to
// poll.
BOOL CWatcher::H0x02bc000b_Dummy_01(const CEntityEvent &) {
  return TRUE;
}

BOOL CWatcher::H0x02bc000c_Dummy_02(const CEntityEvent &) {
  return TRUE;
}

BOOL CWatcher::Main(const CEntityEvent &ee) {
  // Any other starting event leaves m_penOwner as it was; if that is null, Active_03 sends the
  // watcher back to Inactive.
  if (ee.ee_slEvent == EVENTCODE_EWatcherInit) {
    m_penOwner = static_cast<const EWatcherInit &>(ee).penOwner;
  }
  InitAsVoid();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  // The game can make every watcher idle.
  if (GetSP()->sp_iPlayMode == -1) {
    Jump(StateMain, StateDummy, TRUE, EVoid());
    return TRUE;
  }
  // One below the chosen slot, because CheckIfPlayerVisible adds one before it looks. Slot 0 gives
  // -1, which steps to 0.
  m_iPlayerToCheck = GetRandomPlayer() - 1;
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWatcher::H0x02bc000e_Main_02(const CEntityEvent &) {
  Destroy();
  Return(StateMain_02, EVoid());
  return TRUE;
}
