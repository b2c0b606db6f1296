// How enemies steer: the destination, the speeds that follow from distance and facing, the movement
// animation, path finding over navigation markers, and the session's speed factor.
#include "common/ClassNames.h"
#include "common/Reminder.h"
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/EnemyMarker.h"
#include "enemy_ai/NavigationMarker.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>

// SetDesiredMovement reports what it ordered in these two bits, and MovementAnimation picks the
// animation from them. Around that pair, a state first fills m_vDesiredPosition, m_fMoveSpeed and
// m_aRotateSpeed, then calls StateMoveToDestination, which steers again after each timer wait
// until the enemy arrives or runs out of time. In a fight, SetSpeedsToDesiredPosition chooses the
// speeds, and an obstacle or a drop diverts the destination to navigation markers.
#define MOVEMENT_TRANSLATES (1UL << 0)
#define MOVEMENT_ROTATES (1UL << 1)
// The content flag the world base gives to contents an enemy may chase into (not water or lava).
#define CONTENT_CHASEABLE (1UL << 0)

void CEnemyBase::StopRotating() {
  SetDesiredRotation(ANGLE3D(0, 0, 0));
}

void CEnemyBase::StopTranslating() {
  SetDesiredTranslation(FLOAT3D(0, 0, 0));
}

void CEnemyBase::StopMoving() {
  StopRotating();
  StopTranslating();
}

// Takes the part along gravity out of the offset, so height does not count. With gravity (0, -1,
// 0) an offset of (3, 5, 4) leaves (3, 0, 4), a distance of 5. This relies on en_vGravityDir
// having unit length.
FLOAT CEnemyBase::CalcDistanceInPlaneToDestination() const {
  const FLOAT3D vDelta = m_vDesiredPosition - GetPlacement().pl_PositionVector;
  return (vDelta - en_vGravityDir * (vDelta % en_vGravityDir)).Length();
}

// A radius of zero or less forbids the chase altogether. Beyond the radius the enemy may still
// move if the target is nearer to the start position than to the enemy, since the chase then leads
// back: with radius 50, the enemy 60 out and the target 20 out on the same line, 20 < 40 gives
// TRUE.
BOOL CEnemyBase::WouldNotLeaveAttackRadius() {
  if (m_fAttackRadius <= 0.0f) return FALSE;
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
  if ((m_vStartPosition - vPosition).Length() < m_fAttackRadius) return TRUE;
  if (m_penEnemy == nullptr) return FALSE;
  const FLOAT3D &vTarget = m_penEnemy->GetPlacement().pl_PositionVector;
  return (m_vStartPosition - vTarget).Length() < (vPosition - vTarget).Length();
}

BOOL CEnemyBase::MayMoveToAttack() {
  if (!WouldNotLeaveAttackRadius()) return FALSE;
  CMovableEntity *penTarget = dynamic_cast<CMovableEntity *>(m_penEnemy.get());
  // The content test needs a movable target; for others, the radius alone decides.
  if (penTarget == nullptr || GetWorld() == nullptr) return TRUE;
  return (GetWorld()->GetContentType(penTarget->en_iDnContent).ct_ulFlags & CONTENT_CHASEABLE) != 0;
}

// The branches run from chase to standstill and their order matters. A target 40 degrees off and
// beyond the stop distance is chased while turning; at 60 degrees the enemy turns on the spot
// until it is within 45. An active tactic moves it regardless of angle, radius and stop distance.
void CEnemyBase::SetSpeedsToDesiredPosition(const FLOAT3D &vPosDelta, FLOAT, BOOL bGoingToPlayer) {
  const FLOAT fEnemyDistance = m_penEnemy != nullptr ? CalcDist(m_penEnemy) : 0.0f;
  const FLOAT fCos = GetPlaneFrustumAngle(vPosDelta);
  const BOOL bFar = fEnemyDistance >= GetPropA(m_fCloseDistance);
  const BOOL bChase =
      MayMoveToAttack() && fCos > CosFast(45.0f) && fEnemyDistance > GetPropA(m_fStopDistance);
  if (bChase || m_bTacticActive) {
    m_fMoveSpeed = bFar ? GetPropA(m_fAttackRunSpeed) : GetPropA(m_fCloseRunSpeed);
    m_aRotateSpeed = bFar ? GetPropA(m_aAttackRotateSpeed) : GetPropA(m_aCloseRotateSpeed);
  } else if (fCos < CosFast(15.0f)) {
    // More than 15 degrees off and not chasing: turn without moving.
    m_fMoveSpeed = 0.0f;
    m_aRotateSpeed = bFar ? GetPropA(m_aAttackRotateSpeed) : GetPropA(m_aCloseRotateSpeed);
  } else if (!bGoingToPlayer && WouldNotLeaveAttackRadius()) {
    m_fMoveSpeed = GetPropA(m_fCloseRunSpeed);
    m_aRotateSpeed = GetPropA(m_aCloseRotateSpeed);
  } else {
    // Already facing the position with no reason to go there, so both speeds drop to zero and
    // SetDesiredMovement will stop the enemy.
    m_fMoveSpeed = 0.0f;
    m_aRotateSpeed = 0.0f;
  }
}

ULONG CEnemyBase::SetDesiredMovement() {
  ULONG ulFlags = 0;
  FLOAT3D vDelta = m_vDesiredPosition - GetPlacement().pl_PositionVector;
  // Must come before the heading is computed, because the tactic bends vDelta. Only this local
  // offset changes, m_vDesiredPosition stays, and an enemy on a marker path is never bent.
  if (m_dtDestination == DT_PLAYERCURRENT) ApplyTactics(vDelta);

  if (m_aRotateSpeed > 0.0f) {
    ANGLE aHeading = NormalizeAngle(GetRelativeHeading(vDelta.SafeNormalize()));
    // Folds the heading into the half turn on either side, so 270 becomes -90 and the enemy turns
    // the short way.
    if (aHeading >= 180.0f) aHeading -= 360.0f;
    const FLOAT fFrequency = m_fMoveFrequency;
    ANGLE aRotation = m_aRotateSpeed;
    // One update can turn m_aRotateSpeed * fFrequency degrees. At speed 90 and 0.25 seconds that
    // is 22.5: a heading of -40 turns at -90, one of 40 at 90, and one of 10 at 10 / 0.25 = 40,
    // which ends exactly on target instead of swinging past it.
    if (aHeading < -m_aRotateSpeed * fFrequency) {
      aRotation = -m_aRotateSpeed;
    } else if (aHeading <= m_aRotateSpeed * fFrequency) {
      // The turn completes within this update.
      aRotation = fFrequency > 0.0f ? aHeading / fFrequency : 0.0f;
    }
    SetDesiredRotation(ANGLE3D(aRotation, 0, 0));
    // A correction of one degree per second or less is still carried out but not reported, so a
    // nearly aligned enemy does not play its turning animation.
    if (std::fabs(aRotation) > 1.0f) ulFlags |= MOVEMENT_ROTATES;
  } else {
    StopRotating();
  }

  if (m_fMoveSpeed > 0.0f) {
    // Forward is the negative third axis of the enemy's own frame.
    SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, -m_fMoveSpeed));
    ulFlags |= MOVEMENT_TRANSLATES;
  } else {
    StopTranslating();
  }
  return ulFlags;
}

void CEnemyBase::SetTranslationInVerticalPlane() {
  // The transposed rotation brings the world offset into the enemy's own frame. The sideways part
  // is then dropped and a backward part cut to zero, leaving forward, up and down: (3, 2, 4)
  // becomes (0, 2, 0), a climb at full m_fMoveSpeed.
  FLOAT3D vDelta = !GetRotationMatrix() * (m_vDesiredPosition - GetPlacement().pl_PositionVector);
  vDelta(1) = 0.0f;
  if (vDelta(3) > 0.0f) vDelta(3) = 0.0f;
  SetDesiredTranslation(vDelta.SafeNormalize() * m_fMoveSpeed);
}

void CEnemyBase::MovementAnimation(ULONG ulFlags) {
  if (ulFlags & MOVEMENT_TRANSLATES) {
    // The two equality tests keep the running animation for a run speed that is no higher than the
    // walk speed.
    const BOOL bRunning = m_fMoveSpeed == GetPropA(m_fAttackRunSpeed) ||
                          m_fMoveSpeed == GetPropA(m_fCloseRunSpeed) || m_fMoveSpeed > GetPropA(m_fWalkSpeed);
    if (bRunning) {
      RunningAnim();
    } else {
      WalkingAnim();
    }
  } else if (ulFlags & MOVEMENT_ROTATES) {
    RotatingAnim();
  } else if (m_penEnemy != nullptr) {
    StandingAnimFight();
  } else {
    StandingAnim();
  }
}

namespace {
// A marker that the enemy sees becomes its destination; otherwise it heads for where the target is.
void TakePathMarker(CEnemyBase *pen, CEntity *penMarker, const FLOAT3D &vPath) {
  // Success leaves m_dtDestination as the caller set it; failure overwrites it and aims at the
  // target's position as of now.
  if (penMarker != nullptr && pen->IsVisible(penMarker)) {
    pen->m_vDesiredPosition = vPath;
    pen->m_penPathMarker = penMarker;
  } else {
    pen->m_dtDestination = DT_PLAYERSPOTTED;
    pen->m_vPlayerSpotted = pen->PlayerDestinationPos();
  }
}
} // namespace

// Needs a target: m_penEnemy is dereferenced unchecked, so callers test it first.
void CEnemyBase::StartPathFinding() {
  CEntity *penMarker = nullptr;
  FLOAT3D vPath;
  PATH_FindFirstMarker(this, GetPlacement().pl_PositionVector, m_penEnemy->GetPlacement().pl_PositionVector,
                       penMarker, vPath);
  TakePathMarker(this, penMarker, vPath);
}

void CEnemyBase::FindNextPathMarker() {
  // With no marker to continue from, the path is over and the enemy heads straight for its target
  // again.
  if (m_penPathMarker == nullptr) {
    m_dtDestination = DT_PLAYERCURRENT;
    return;
  }
  // Carries the current marker into the search and the next one out of it.
  CEntity *penMarker = m_penPathMarker;
  FLOAT3D vPath;
  PATH_FindNextMarker(this, GetPlacement().pl_PositionVector, m_penEnemy->GetPlacement().pl_PositionVector,
                      penMarker, vPath);
  TakePathMarker(this, penMarker, vPath);
}

namespace {
BOOL StartPathFindingOnObstacle(CEnemyBase *pen) {
  // Set before StartPathFinding, which may replace it with DT_PLAYERSPOTTED; the other order would
  // undo that fallback.
  pen->m_dtDestination = pen->IsVisible(pen->m_penEnemy) ? DT_PATHPERSISTENT : DT_PATHTEMPORARY;
  pen->StartPathFinding();
  return pen->m_penPathMarker != nullptr;
}
} // namespace

BOOL CEnemyBase::CheckTouchForPathFinding(const ETouch &eTouch) {
  // An enemy already on a path keeps it, so repeated touches do not restart the search.
  if (m_penEnemy == nullptr || m_dtDestination == DT_PATHTEMPORARY || m_dtDestination == DT_PATHPERSISTENT) {
    return FALSE;
  }
  FLOAT3D vDirection = GetDesiredTranslation();
  // A standing enemy has no direction to normalize and is treated as heading straight ahead.
  if (vDirection.Length() < 0.000001f) {
    vDirection = FLOAT3D(0.0f, 0.0f, -1.0f);
  } else {
    vDirection.SafeNormalize();
  }
  // The desired translation is in the enemy's own frame, the collision plane in the world's.
  // Head-on contact gives a product of -1; at 60 degrees from head-on it is -0.5, which already
  // counts as grazing.
  vDirection = GetRotationMatrix() * vDirection;
  // Not walking into the surface.
  if (FLOAT3D(eTouch.plCollision) % vDirection >= -0.5f) return FALSE;
  return StartPathFindingOnObstacle(this);
}

BOOL CEnemyBase::CheckFallForPathFinding(const EWouldFall &) {
  if (m_penEnemy == nullptr || m_dtDestination == DT_PATHTEMPORARY || m_dtDestination == DT_PATHPERSISTENT) {
    return FALSE;
  }
  return StartPathFindingOnObstacle(this);
}

void CEnemyBase::AdjustDifficulty() {
  // The factor divides the fire times: one that is not a positive number leaves the enemy as designed.
  FLOAT fFactor = GetSP()->sp_fEnemySpeedFactor;
  // Written as a negated comparison so that NaN fails it too. A factor of 2 doubles the attack and
  // close speeds and halves the fire times, 1.5 seconds to 0.75; walking is unscaled. The fields
  // are multiplied in place, so a second call compounds, and SetUpEnemy running afterwards would
  // overwrite the result.
  if (!(fFactor > 0.0f) || !std::isfinite(fFactor)) fFactor = 1.0f;
  m_fAttackRunSpeed *= fFactor;
  m_aAttackRotateSpeed *= fFactor;
  m_fCloseRunSpeed *= fFactor;
  m_aCloseRotateSpeed *= fFactor;
  m_fAttackFireTime *= 1.0f / fFactor;
  m_fCloseFireTime *= 1.0f / fFactor;
}

// --- states ---

namespace {
// Updates the steering this often while heading for a destination, and gives up after this long.
constexpr TIME MoveToDestinationFrequency = 0.25f;
constexpr TIME MoveToDestinationTimeout = 45.0f;
constexpr TIME MarkerStepDelay = 0.05f;

CEnemyMarker *AsEnemyMarker(CEntity *pen) {
  return VX_AS(CEnemyMarker, pen);
}
} // namespace

BOOL CEnemyBase::MoveToDestination(const CEntityEvent &) {
  m_fMoveFrequency = MoveToDestinationFrequency;
  // An absolute deadline, compared with the current tick before each steering update.
  m_fMoveTime = _pTimer->CurrentTick() + MoveToDestinationTimeout;
  Jump(StateMoveToDestination, StateMoveToDestination_01, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyBase::H0x01360004_MoveToDestination_01(const CEntityEvent &) {
  // Near enough to reach within two updates, or out of time.
  const BOOL bArrived = CalcDistanceInPlaneToDestination() <= m_fMoveSpeed * m_fMoveFrequency * 2.0f;
  // At speed 8 and 0.25 seconds the enemy arrives within 4 units, measured without height. At
  // speed zero only a distance of zero counts, so the deadline ends the wait.
  if (bArrived || _pTimer->CurrentTick() >= m_fMoveTime) {
    Jump(StateMoveToDestination_01, StateMoveToDestination_04, FALSE, EInternal());
    return TRUE;
  }
  SetTimerAfter(m_fMoveFrequency);
  Jump(StateMoveToDestination_01, StateMoveToDestination_02, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x01360005_MoveToDestination_02(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // The steering runs first because its flags choose the animation.
    MovementAnimation(SetDesiredMovement());
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateMoveToDestination_02, StateMoveToDestination_03, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemyBase::MoveToRandomPatrolPosition(const CEntityEvent &) {
  CEnemyMarker *penMarker = AsEnemyMarker(m_penMarker);
  if (penMarker == nullptr) {
    Return(StateMoveToRandomPatrolPosition, EReturn());
    return TRUE;
  }
  // Repairs bad marker values: a negative inner radius becomes 0 and an outer one below the inner
  // is raised to it, so 5 and 0 give a ring of exactly 5.
  const FLOAT fInner = Max(penMarker->m_fPatrolAreaInner, 0.0f);
  const FLOAT fOuter = Max(penMarker->m_fPatrolAreaOuter, fInner);
  const FLOAT fRadius = Lerp(fInner, fOuter, FRnd());
  const ANGLE aHeading = FRnd() * 360.0f;
  // Measured from m_vStartPosition, not from where the enemy stands, so successive patrol legs do
  // not drift away.
  m_vDesiredPosition = m_vStartPosition + GetHeadingDirection(aHeading) * fRadius;
  m_fMoveSpeed = GetPropA(m_fWalkSpeed);
  m_aRotateSpeed = GetPropA(m_aWalkRotateSpeed);
  WalkingAnim();
  Call(StateMoveToRandomPatrolPosition_01, StateMoveToDestination, TRUE, EVoid());
  return TRUE;
}

BOOL CEnemyBase::DoPatrolling(const CEntityEvent &) {
  Jump(StateDoPatrolling, StateDoPatrolling_01, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyBase::H0x0136000c_DoPatrolling_01(const CEntityEvent &) {
  StopMoving();
  StandingAnim();
  // A pause of half a second to one second between legs.
  SetTimerAfter(0.5f + FRnd() / 2.0f);
  Jump(StateDoPatrolling_01, StateDoPatrolling_02, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x0136000e_DoPatrolling_03(const CEntityEvent &) {
  Call(StateDoPatrolling_04, StateMoveToRandomPatrolPosition, TRUE, EVoid());
  return TRUE;
}

BOOL CEnemyBase::MoveThroughMarkers(const CEntityEvent &) {
  if (m_penWatcher != nullptr) m_penWatcher->SendEvent(EStart());
  Jump(StateMoveThroughMarkers, StateMoveThroughMarkers_01, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyBase::H0x01360019_MoveThroughMarkers_01(const CEntityEvent &) {
  CEnemyMarker *penMarker = AsEnemyMarker(m_penMarker);
  if (penMarker == nullptr) {
    StopMoving();
    StandingAnim();
    Jump(StateMoveThroughMarkers_01, StateMoveThroughMarkers_12, FALSE, EInternal());
    return TRUE;
  }
  // The marker becomes the new home: the attack radius and the patrol ring are both measured from
  // here.
  m_vStartPosition = penMarker->GetPlacement().pl_PositionVector;
  const FLOAT fRadius = FRnd() * penMarker->m_fMarkerRange;
  const ANGLE aAngle = FRnd() * 360.0f;
  m_vDesiredPosition = m_vStartPosition + FLOAT3D(CosFast(aAngle) * fRadius, 0.0f, SinFast(aAngle) * fRadius);
  if (penMarker->m_betRunToMarker == BET_TRUE) {
    m_fMoveSpeed = GetPropA(m_fAttackRunSpeed);
    m_aRotateSpeed = GetPropA(m_aAttackRotateSpeed);
    RunningAnim();
  } else {
    m_fMoveSpeed = GetPropA(m_fWalkSpeed);
    m_aRotateSpeed = GetPropA(m_aWalkRotateSpeed);
    WalkingAnim();
  }
  Call(StateMoveThroughMarkers_02, StateMoveToDestination, TRUE, EVoid());
  return TRUE;
}

BOOL CEnemyBase::H0x0136001b_MoveThroughMarkers_03(const CEntityEvent &) {
  CEnemyMarker *penMarker = AsEnemyMarker(m_penMarker);
  if (penMarker == nullptr) {
    // The marker was lost during the walk; MoveThroughMarkers_01 handles the empty pointer and
    // stops the enemy.
    Jump(StateMoveThroughMarkers_03, StateMoveThroughMarkers_01, FALSE, EInternal());
    return TRUE;
  }
  SetBoolFromBoolEType(m_bBlind, penMarker->m_betBlind);
  SetBoolFromBoolEType(m_bDeaf, penMarker->m_betDeaf);
  // Comes after the marker's blind and deaf settings so that it overrides them. StartTacticsNow
  // resets the activation time to -1, which makes any activation of the holder at tick 0 or later
  // count as new in ApplyTactics.
  if (penMarker->m_bStartTactics) {
    m_bBlind = FALSE;
    m_bDeaf = FALSE;
    StartTacticsNow();
  }
  if (penMarker->m_fPatrolTime > 0.0f) {
    // The reminder ends the patrol.
    SpawnReminder(this, penMarker->m_fPatrolTime, 0);
    UnsetTimer();
    Call(StateMoveThroughMarkers_04, StateDoPatrolling, TRUE, EVoid());
    return TRUE;
  }
  Jump(StateMoveThroughMarkers_03, StateMoveThroughMarkers_06, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyBase::H0x0136001c_MoveThroughMarkers_04(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EReminder:
    // A patrol pause or steering wait may still be pending, and its timer must not fire in the
    // steps that follow.
    UnsetTimer();
    Jump(StateMoveThroughMarkers_04, StateMoveThroughMarkers_05, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemyBase::H0x0136001e_MoveThroughMarkers_06(const CEntityEvent &) {
  CEnemyMarker *penMarker = AsEnemyMarker(m_penMarker);
  if (penMarker != nullptr && penMarker->m_fWaitTime > 0.0f) {
    StopMoving();
    StandingAnim();
    SetTimerAfter(penMarker->m_fWaitTime);
    Jump(StateMoveThroughMarkers_06, StateMoveThroughMarkers_07, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateMoveThroughMarkers_06, StateMoveThroughMarkers_08, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyBase::H0x01360020_MoveThroughMarkers_08(const CEntityEvent &) {
  // A marker with neither patrol nor wait time still costs this short delay before the next one is
  // taken.
  SetTimerAfter(MarkerStepDelay);
  Jump(StateMoveThroughMarkers_08, StateMoveThroughMarkers_09, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x01360022_MoveThroughMarkers_10(const CEntityEvent &) {
  CEnemyMarker *penMarker = AsEnemyMarker(m_penMarker);
  // The end of the chain leaves no marker, which MoveThroughMarkers_01 takes as the end of the
  // route.
  m_penMarker = penMarker != nullptr ? penMarker->m_penTarget.get() : nullptr;
  Jump(StateMoveThroughMarkers_10, StateMoveThroughMarkers_11, FALSE, EInternal());
  return TRUE;
}
