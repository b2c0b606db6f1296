// The attack: the loop that chases the target and decides between a close and a fire attack, turning to
// face the target, the charge, the two ballistic solvers and the launch of projectiles.
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/NavigationMarker.h"
#include "enemy_ai/Watcher.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// No attack decision comes sooner than this after one that found the target out of reach.
constexpr TIME RecheckDelay = 0.25f;
// The steering updates this often while following a route, and while turning to face the target.
constexpr TIME PathMoveFrequency = 0.1f;
constexpr TIME LockOnFrequency = 0.05f;
// Half-angles of the view cones, in degrees.
constexpr ANGLE AttackConeAngle = 45.0f;
constexpr ANGLE LockOnConeAngle = 5.0f;
constexpr ANGLE ChargeConeAngle = 60.0f;
// A touch plane facing against the walk more than this ends a tactic.
constexpr FLOAT WalkIntoPlaneCos = -0.5f;
// The solvers stop when the flight time settles within a tick, or after this many rounds.
constexpr INDEX SolverIterations = 10;
// A thrown projectile's launch angle stays this far from straight up or down.
constexpr ANGLE LaunchAngleLimit = 89.0f;
// Serves as the zero threshold for flight times as well as for lengths, so nothing is divided by a
// value smaller than this.
constexpr FLOAT TinyLength = 0.000001f;

// The fallback is returned as it stands, so callers must pass a vector that is already of unit
// length.
FLOAT3D NormalizedOr(FLOAT3D v, const FLOAT3D &vFallback) {
  if (v.Length() < TinyLength) return vFallback;
  return v.SafeNormalize();
}

// The three axes become the matrix columns, so they should be unit length and perpendicular for
// the decomposition into angles to hold.
CPlacement3D PlacementFromAxes(const FLOAT3D &vPosition, const FLOAT3D &vX, const FLOAT3D &vY,
                               const FLOAT3D &vZ, const ANGLE3D &aRotation) {
  FLOATmatrix3D m;
  m.SetColumn(1, vX);
  m.SetColumn(2, vY);
  m.SetColumn(3, vZ);
  FLOATmatrix3D mRotation;
  MakeRotationMatrixFast(mRotation, aRotation);
  // Multiplying on the right applies aRotation in the frame of the given axes, so an offset angle
  // turns the projectile relative to its aim, not to the world.
  m = m * mRotation;
  CPlacement3D pl;
  pl.pl_PositionVector = vPosition;
  DecomposeRotationMatrixNoSnap(pl.pl_OrientationAngle, m);
  return pl;
}
} // namespace

// --- the attack procedures ---

BOOL CEnemyBase::AttackEnemy(const CEntityEvent &) {
  // The first state is where control resumes once the called procedure returns; the second is the
  // procedure to run. The other Call lines follow the same order.
  Call(StateAttackEnemy_01, StateInitializeAttack, TRUE, EVoid());
  return TRUE;
}

// The target is tested again because it may be gone by now. Without one the chase is skipped, but
// the jump still leads to the state that runs StopAttack.
BOOL CEnemyBase::H0x0136002d_AttackEnemy_02(const CEntityEvent &) {
  if (m_penEnemy != nullptr) {
    Call(StateAttackEnemy_03, StatePerformAttack, TRUE, EVoid());
  } else {
    Jump(StateAttackEnemy_02, StateAttackEnemy_04, FALSE, EInternal());
  }
  return TRUE;
}

// Both branches of the previous state are meant to end here, so the watcher is restarted and the
// target cleared however the attack went.
BOOL CEnemyBase::H0x0136002f_AttackEnemy_04(const CEntityEvent &) {
  Call(StateAttackEnemy_05, StateStopAttack, TRUE, EVoid());
  return TRUE;
}

// Waits for StopAttack to return. EBegin is accepted, and other events are reported as unhandled.
// The caller gets EBegin back, not the EReturn that the inner procedures send.
BOOL CEnemyBase::H0x01360030_AttackEnemy_05(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_EReturn) return ee.ee_slEvent == EVENTCODE_EBegin;
  Return(StateAttackEnemy_05, EBegin());
  return TRUE;
}

// Needs m_penEnemy to be set, since the distance to it is measured below. The watcher is stopped
// here and started again in StopAttack, so the two must stay paired.
BOOL CEnemyBase::InitializeAttack(const CEntityEvent &) {
  m_bBlind = FALSE;
  m_bDeaf = FALSE;
  SeeNotify();
  if (m_penWatcher != nullptr) m_penWatcher->SendEvent(EStop());
  AddToFuss();
  // Kept as the last known place of the target, which ChaseStep walks to once the target is out of
  // sight.
  m_vPlayerSpotted = PlayerDestinationPos();
  // A target already close is decided on at once.
  m_fShootTime = CalcDist(m_penEnemy) >= GetPropA(m_fCloseDistance) ? _pTimer->CurrentTick() + FRnd() : 0.0f;
  m_fDamageLeft = m_fDamageWounded;
  Return(StateInitializeAttack, EReturn());
  return TRUE;
}

BOOL CEnemyBase::StopAttack(const CEntityEvent &) {
  if (m_penWatcher != nullptr) m_penWatcher->SendEvent(EStart());
  SetTargetNone();
  m_fDamageLeft = 0.0f;
  StopMoving();
  Return(StateStopAttack, EReturn());
  return TRUE;
}

BOOL CEnemyBase::PerformAttack(const CEntityEvent &) {
  // A huge last distance makes the first pass of the loop count as an approach, so a target that
  // is already close resets the shoot time at once.
  m_fLastEnemyDistance = 1e9f;
  m_vDesiredPosition = PlayerDestinationPos();
  m_dtDestination = DT_PLAYERCURRENT;
  Jump(StatePerformAttack, StatePerformAttack_01, FALSE, EInternal());
  return TRUE;
}

// Head of the chase loop. Each pass checks whether to give up, measures the distance, picks the
// update period and starts the timer that will bring control back here.
BOOL CEnemyBase::H0x01360035_PerformAttack_01(const CEntityEvent &) {
  if (ShouldCeaseAttack()) {
    SetTargetNone();
    Return(StatePerformAttack_01, EReturn());
    return TRUE;
  }
  const FLOAT fDistance = CalcDist(m_penEnemy);
  const FLOAT fClose = GetPropA(m_fCloseDistance);
  // The target has just come close: decide at once.
  if (m_fLastEnemyDistance > fClose && fDistance <= fClose) m_fShootTime = 0.0f;
  // Stored after the test above, so the reset happens once per approach. With a close distance of
  // 10, going from 12 to 9 resets the shoot time; the next pass sees 9 as the last distance and
  // leaves alone the delay that FireOrHit has set.
  m_fLastEnemyDistance = fDistance;
  m_fMoveFrequency = GetAttackMoveFrequency(fDistance);
  if (m_dtDestination == DT_PATHTEMPORARY || m_dtDestination == DT_PATHPERSISTENT) {
    m_fMoveFrequency = PathMoveFrequency;
  }
  // The timer has to run before the jump, because the next state either waits for it after a chase
  // step or cancels it to make a decision.
  SetTimerAfter(m_fMoveFrequency);
  Jump(StatePerformAttack_01, StatePerformAttack_02, FALSE, EBegin());
  return TRUE;
}

// The waiting half of the loop. On EBegin it takes one chase step while the shoot time lies ahead,
// otherwise it decides on an attack; touches and falls can cut the wait short.
BOOL CEnemyBase::H0x01360036_PerformAttack_02(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin: {
    if (_pTimer->CurrentTick() <= m_fShootTime) {
      ChaseStep();
      return TRUE;
    }
    // The timer started in the previous state is still pending and would otherwise go off in the
    // middle of the attack called below.
    UnsetTimer();
    CWatcher *penWatcher = GetWatcher();
    CEntity *penCloser =
        penWatcher != nullptr ? penWatcher->CheckCloserPlayer(m_penEnemy, GetThreatDistance()) : nullptr;
    // A closer player takes over as the target, and the loop starts again so that distance and
    // update period are worked out for the new one.
    if (penCloser != nullptr) {
      SetTargetHardForce(penCloser);
      SendEvent(EReconsiderBehavior());
      Jump(StatePerformAttack_02, StatePerformAttack_01, FALSE, EInternal());
      return TRUE;
    }
    // Seeing the target drops a temporary route in favour of direct pursuit, while a persistent
    // route is kept. Losing sight turns direct pursuit into a walk to the last spotted position.
    if (IsVisible(m_penEnemy)) {
      m_vPlayerSpotted = PlayerDestinationPos();
      if (m_dtDestination == DT_PLAYERSPOTTED || m_dtDestination == DT_PATHTEMPORARY) {
        m_dtDestination = DT_PLAYERCURRENT;
      }
    } else if (m_dtDestination == DT_PLAYERCURRENT) {
      m_dtDestination = DT_PLAYERSPOTTED;
    }
    Call(StatePerformAttack_03, StateFireOrHit, TRUE, EVoid());
    return TRUE;
  }
  case EVENTCODE_ETimer:
    Jump(StatePerformAttack_02, StatePerformAttack_01, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch: {
    const ETouch &eTouch = static_cast<const ETouch &>(ee);
    // The order matters: a crushed target uses up the touch first, then path finding may react to
    // the obstacle, and only then can the touch end a tactic.
    if (IfTargetCrushed(eTouch.penOther, (FLOAT3D)eTouch.plCollision)) return TRUE;
    if (CheckTouchForPathFinding(eTouch)) {
      // The chase step in progress is abandoned, so its timer must go before the loop head starts
      // a new one.
      UnsetTimer();
      Jump(StatePerformAttack_02, StatePerformAttack_01, FALSE, EInternal());
      return TRUE;
    }
    if (!m_bTacticActive) return FALSE;
    if (eTouch.penOther != nullptr && eTouch.penOther->GetRenderType() == RT_BRUSH) {
      // The desired translation is relative to the enemy, so it is rotated into world space to be
      // compared with the plane. An enemy standing still is treated as walking forward, along
      // negative Z.
      const FLOAT3D vWalk = GetRotationMatrix() * NormalizedOr(GetDesiredTranslation(), FLOAT3D(0, 0, -1));
      // The dot product of the plane normal and the walk is -1 for a wall met head on and 0 for a
      // level floor walked along. The limit of -0.5 is passed when the two are more than 120
      // degrees apart, so grazing a wall does not end the tactic.
      if ((FLOAT3D)eTouch.plCollision % vWalk < WalkIntoPlaneCos) m_bTacticActive = FALSE;
    }
    return TRUE;
  }
  case EVENTCODE_EWouldFall:
    if (CheckFallForPathFinding(static_cast<const EWouldFall &>(ee))) {
      UnsetTimer();
      Jump(StatePerformAttack_02, StatePerformAttack_01, FALSE, EInternal());
      return TRUE;
    }
    if (!m_bTacticActive) return FALSE;
    m_bTacticActive = FALSE;
    return TRUE;
  // Taken as handled without any action, since the enemy is already busy with a target.
  case EVENTCODE_ESound:
  case EVENTCODE_EWatch:
    return TRUE;
  default:
    return FALSE;
  }
}

// One steering update: refresh what is being walked to, move on if that point is reached, then set
// speeds and the matching animation.
void CEnemyBase::ChaseStep() {
  if ((m_dtDestination == DT_PLAYERSPOTTED || m_dtDestination == DT_PATHTEMPORARY) && IsVisible(m_penEnemy)) {
    m_dtDestination = DT_PLAYERCURRENT;
    m_vPlayerSpotted = PlayerDestinationPos();
  }
  const BOOL bOnRoute = m_dtDestination == DT_PATHTEMPORARY || m_dtDestination == DT_PATHPERSISTENT;
  // Twice the distance covered in one update, so the enemy cannot step over the point between two
  // checks. At speed 8 and a period of 0.25 the reach is 4.
  FLOAT fReach = 2.0f * m_fMoveSpeed * m_fMoveFrequency;
  if (bOnRoute) {
    CNavigationMarker *penMarker = dynamic_cast<CNavigationMarker *>(m_penPathMarker.get());
    // Without a marker the reach becomes 0, which the test below treats as arrival, so the next
    // marker is looked up at once.
    fReach = penMarker != nullptr ? (FLOAT)penMarker->m_fMarkerRange : 0.0f;
  }
  // Direct pursuit has no arrival. For the other destinations a reach under 0.1 counts as arrival
  // at any distance, since so small a circle might never be hit.
  if (m_dtDestination != DT_PLAYERCURRENT && (CalcDistanceInPlaneToDestination() < fReach || fReach < 0.1f)) {
    if (m_dtDestination == DT_PLAYERSPOTTED) {
      if (IsVisible(m_penEnemy)) {
        m_dtDestination = DT_PLAYERCURRENT;
      } else {
        // The last spotted position was reached and the target is still hidden, so the search goes
        // on along a route.
        m_dtDestination = DT_PATHTEMPORARY;
        StartPathFinding();
      }
    } else {
      FindNextPathMarker();
    }
  }
  // On a route neither branch applies and m_vDesiredPosition keeps the value it already has.
  if (m_dtDestination == DT_PLAYERCURRENT) {
    m_vDesiredPosition = PlayerDestinationPos();
  } else if (m_dtDestination == DT_PLAYERSPOTTED) {
    m_vDesiredPosition = m_vPlayerSpotted;
  }
  const FLOAT3D vDelta = m_vDesiredPosition - GetPlacement().pl_PositionVector;
  SetSpeedsToDesiredPosition(vDelta, vDelta.Length(), m_dtDestination == DT_PLAYERCURRENT);
  MovementAnimation(SetDesiredMovement());
}

// Tries the close attack first, then the fire attack. The next shoot time is set before either is
// called, so the length of the attack counts towards the delay.
BOOL CEnemyBase::FireOrHit(const CEntityEvent &) {
  const FLOAT fDistance = CalcDist(m_penEnemy);
  const FLOAT fClose = GetPropA(m_fCloseDistance);
  const TIME tmNow = _pTimer->CurrentTick();
  if (fDistance < fClose && CanHitEnemy(m_penEnemy, CosFast(AttackConeAngle))) {
    AddToFuss();
    StopMoving();
    // The random part stretches the delay by up to a third, so a fire time of 3 gives between 3
    // and 4 seconds and a group does not strike in step.
    m_fShootTime = tmNow + GetPropA(m_fCloseFireTime) * (1.0f + FRnd() / 3.0f);
    Call(StateFireOrHit_01, StateHit, TRUE, EVoid());
    return TRUE;
  }
  if (fDistance < GetPropA(m_fAttackDistance) && CanAttackEnemy(m_penEnemy, CosFast(AttackConeAngle))) {
    AddToFuss();
    StopMoving();
    // A target within close distance can still get here when CanHitEnemy refused it; the enemy
    // then fires, but at the pace of close attacks.
    const TIME tmFire = fDistance >= fClose ? GetPropA(m_fAttackFireTime) : GetPropA(m_fCloseFireTime);
    m_fShootTime = tmNow + (1.0f + FRnd() / 3.0f) * tmFire;
    Call(StateFireOrHit_02, StateFire, TRUE, EVoid());
    return TRUE;
  }
  // Out of reach or outside the cone: the short delay sends the loop back to chasing before it
  // asks again.
  m_fShootTime = tmNow + RecheckDelay;
  Return(StateFireOrHit, EReturn());
  return TRUE;
}

BOOL CEnemyBase::H0x0136003a_FireOrHit_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_EReturn) return ee.ee_slEvent == EVENTCODE_EBegin;
  Return(StateFireOrHit_01, EReturn());
  return TRUE;
}

BOOL CEnemyBase::H0x0136003b_FireOrHit_02(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_EReturn) return ee.ee_slEvent == EVENTCODE_EBegin;
  Return(StateFireOrHit_02, EReturn());
  return TRUE;
}

// --- turning to face the target ---

BOOL CEnemyBase::LockOnEnemy(const CEntityEvent &) {
  // Walking is stopped first, because from here on the enemy only turns. The start time lets the
  // next two states repeat until the lock time has passed.
  StopMoving();
  ChargeAnim();
  m_fLockStartTime = _pTimer->CurrentTick();
  Jump(StateLockOnEnemy, StateLockOnEnemy_01, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyBase::H0x01360045_LockOnEnemy_01(const CEntityEvent &) {
  // The lock ends by time alone, whether or not the enemy faces the target. A lock time of 0
  // returns before any turning.
  if (_pTimer->CurrentTick() >= m_fLockStartTime + GetPropA(m_fLockOnEnemyTime)) {
    StopRotating();
    Return(StateLockOnEnemy_01, EReturn());
    return TRUE;
  }
  m_fMoveFrequency = LockOnFrequency;
  SetTimerAfter(LockOnFrequency);
  Jump(StateLockOnEnemy_01, StateLockOnEnemy_02, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x01360046_LockOnEnemy_02(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    m_vDesiredPosition = PlayerDestinationPos();
    m_fMoveSpeed = 0.0f;
    // Within 5 degrees of the target the rotation stops, which avoids swinging to and fro across
    // it. The test is repeated on each timer round, so turning resumes if the target moves out of
    // the cone.
    m_aRotateSpeed = IsInPlaneFrustum(m_penEnemy, CosFast(LockOnConeAngle)) ? 0.0f : GetLockRotationSpeed();
    SetDesiredMovement();
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateLockOnEnemy_02, StateLockOnEnemy_01, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

// --- the charge: the concrete enemy runs and plays its charge animation; a live body ahead is kicked ---

BOOL CEnemyBase::ChargeHitEnemy(const CEntityEvent &) {
  // The timer covers the whole charge animation, so a charge that hits nothing ends by itself.
  SetTimerAfter(GetAnimLength(m_iChargeHitAnimation));
  Jump(StateChargeHitEnemy, StateChargeHitEnemy_01, FALSE, EBegin());
  return TRUE;
}

// Waits for the first living body touched within 60 degrees of straight ahead. Other touches are
// reported as unhandled and the charge goes on.
BOOL CEnemyBase::H0x0136004a_ChargeHitEnemy_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETouch: {
    CEntity *penHit = static_cast<const ETouch &>(ee).penOther;
    if (penHit == nullptr || !(penHit->GetFlags() & ENF_ALIVE) ||
        !IsInPlaneFrustum(penHit, CosFast(ChargeConeAngle))) {
      return FALSE;
    }
    const FLOAT3D vDirection = GetHeadingDirection(m_fChargeHitAngle);
    InflictDirectDamage(penHit, this, DMT_CLOSERANGE, m_fChargeHitDamage, FLOAT3D(0, 0, 0), vDirection);
    KickEntity(penHit, vDirection * m_fChargeHitSpeed);
    // Leaving this state with the timer cancelled limits a charge to one hit, as the states that
    // follow do not react to touches.
    UnsetTimer();
    Jump(StateChargeHitEnemy_01, StateChargeHitEnemy_02, FALSE, EInternal());
    return TRUE;
  }
  // A reminder halts the run while the animation plays on. It may come before or after a hit, so
  // the last charge state handles it too.
  case EVENTCODE_EReminder:
    StopMoving();
    return TRUE;
  case EVENTCODE_EDamage:
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateChargeHitEnemy_01, StateChargeHitEnemy_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemyBase::H0x0136004b_ChargeHitEnemy_02(const CEntityEvent &) {
  // Reached with the animation still running after an early hit, or at its end after the timer.
  // Returning here when it is finished avoids a timer with no time left.
  if (IsAnimFinished()) {
    Return(StateChargeHitEnemy_02, EReturn());
    return TRUE;
  }
  // Only the rest of the animation is waited for: hit 0.6 seconds into an animation of 1.5, it
  // waits 0.9.
  SetTimerAfter(GetCurrentAnimLength() - GetPassedTime());
  Jump(StateChargeHitEnemy_02, StateChargeHitEnemy_03, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyBase::H0x0136004c_ChargeHitEnemy_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EReminder:
    StopMoving();
    return TRUE;
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    Return(StateChargeHitEnemy_03, EReturn());
    return TRUE;
  default:
    return FALSE;
  }
}

// --- ballistics ---

void CEnemyBase::CalculateAngularLaunchParams(FLOAT3D vShooting, FLOAT fShootHeight, FLOAT3D vTarget,
                                              FLOAT3D vSpeed, ANGLE aAngle, FLOAT &fLaunchSpeed,
                                              FLOAT &fRelativeHdg) {
  // Both results are cleared first, so a caller that gets a launch speed of 0 knows that no throw
  // was found.
  fLaunchSpeed = 0.0f;
  fRelativeHdg = 0.0f;
  const FLOAT3D vGravity = en_vGravityDir;
  const FLOAT fGravity = en_fGravityA;
  // Without gravity a fixed launch angle meets nothing.
  if (!(fGravity > 0.0f) || !std::isfinite(fGravity)) return;
  // At 90 degrees the tangent has no finite value and the cosine used as a divisor below is zero.
  aAngle = Clamp(aAngle, -LaunchAngleLimit, LaunchAngleLimit);
  FLOAT3D vPredicted = vTarget;
  TIME tmFlight = 0.0f;
  TIME tmPrevious = 0.0f;
  FLOAT fWidth = 0.0f;
  for (INDEX iIteration = 0; iIteration < SolverIterations; iIteration++) {
    const FLOAT3D vDelta = vPredicted - vShooting;
    // The way to the target is split into a part along gravity and a part across it, so the solver
    // works for any gravity direction. The height is made positive when the target lies above.
    const FLOAT3D vAlong = vGravity * (vDelta % vGravity);
    FLOAT fHeight = vAlong.Length();
    if (vAlong % vGravity > 0.0f) fHeight = -fHeight;
    fWidth = (vDelta - vAlong).Length();
    // Solves height = fShootHeight + width * tan(angle) - gravity * t * t / 2 for t. At 45
    // degrees, width 20, no height difference and gravity 10 the value is 2, so the flight lasts 2
    // seconds.
    const FLOAT fUnderRoot = (TanFast(aAngle) * fWidth + fShootHeight - fHeight) / fGravity;
    // A negative value means the target lies above the straight launch line, where no speed is
    // enough. It is clamped to 0, and the zero flight time is caught after the loop.
    tmFlight = std::sqrt(2.0f) * std::sqrt(Max(fUnderRoot, 0.0f));
    vPredicted = vTarget + vSpeed * tmFlight;
    // The first round has no earlier time to compare with, so at least two are made.
    if (iIteration > 0 && std::fabs(tmFlight - tmPrevious) <= CTimer::TickQuantum) break;
    tmPrevious = tmFlight;
  }
  // A target straight above or below leaves no plane to throw in; an arc that cannot reach it has no time.
  if (fWidth < TinyLength || tmFlight < TinyLength) return;
  // Only the cosine share of the speed crosses the width. In the example above that is 20 / (0.707
  // * 2), about 14.1.
  fLaunchSpeed = fWidth / (Cos(aAngle) * tmFlight);
  const FLOAT3D vLed = vPredicted - vShooting;
  const FLOAT3D vDirect = vTarget - vShooting;
  if (vLed.Length() < TinyLength || vDirect.Length() < TinyLength) return;
  // The lead is the difference between the headings to the predicted and to the present position,
  // and so 0 for a target that stands still.
  fRelativeHdg = GetRelativeHeading(FLOAT3D(vLed).SafeNormalize()) -
                 GetRelativeHeading(FLOAT3D(vDirect).SafeNormalize());
}

FLOAT3D CEnemyBase::CalculatePredictedPosition(FLOAT3D vShootPos, FLOAT3D vTarget, FLOAT fSpeedPrj,
                                               FLOAT3D vSpeedDst, FLOAT fClampY) {
  // A projectile that does not move never arrives: aim at the target itself.
  if (!(fSpeedPrj > 0.0f) || !std::isfinite(fSpeedPrj)) return vTarget;
  FLOAT3D vPredicted = vTarget;
  TIME tmPrevious = 0.0f;
  for (INDEX iIteration = 0; iIteration < SolverIterations; iIteration++) {
    // Each round measures the flight to the latest prediction, then moves the target by that time.
    // At 30 away and projectile speed 30 the first time is 1 second; if the prediction then lies
    // 10 to the side, the next is about 1.05.
    const TIME tmFlight = (vPredicted - vShootPos).Length() / fSpeedPrj;
    vPredicted = vTarget + vSpeedDst * tmFlight + en_vGravityDir * (tmFlight * tmFlight / 2.0f);
    // Keeps the prediction from sinking below the given height, for instance under the floor the
    // target would land on.
    if (vPredicted(2) < fClampY) vPredicted(2) = fClampY;
    if (std::fabs(tmFlight - tmPrevious) <= CTimer::TickQuantum) break;
    tmPrevious = tmFlight;
  }
  return vPredicted;
}

// Builds a placement that points fully at the target, pitch included. The offset is given in the
// enemy's own axes and turned with it to find the muzzle.
void CEnemyBase::PreparePropelledProjectile(CPlacement3D &plProjectile, FLOAT3D vShootTarget,
                                            FLOAT3D &vOffset, ANGLE3D &aOffset) {
  const FLOAT3D vMuzzle = GetPlacement().pl_PositionVector + GetRotationMatrix() * vOffset;
  const FLOAT3D vDirection = NormalizedOr(vShootTarget - vMuzzle, FLOAT3D(0, 0, -1));
  // Forward is negative Z, so the Z axis points away from the target.
  const FLOAT3D vZ = -vDirection;
  const FLOAT3D vUp = -en_vGravityDir;
  // Straight up or down, the enemy's own side axis stands in for the one gravity cannot give.
  const FLOAT3D vX = NormalizedOr(vUp * vZ, GetRotationMatrix().GetColumn(1));
  const FLOAT3D vY = NormalizedOr(vZ * vX, vUp);
  plProjectile = PlacementFromAxes(vMuzzle, vX, vY, vZ, aOffset);
}

// Unlike the propelled version, this keeps the Y axis opposite to gravity. Only the heading
// follows the target, and any launch pitch has to come from aOffset.
void CEnemyBase::PrepareFreeFlyingProjectile(CPlacement3D &plProjectile, FLOAT3D vShootTarget,
                                             FLOAT3D &vOffset, ANGLE3D &aOffset) {
  const FLOAT3D vMuzzle = GetPlacement().pl_PositionVector + GetRotationMatrix() * vOffset;
  const FLOAT3D vDirection = NormalizedOr(vShootTarget - vMuzzle, FLOAT3D(0, 0, -1));
  const FLOAT3D vUp = -en_vGravityDir;
  const FLOAT3D vX = NormalizedOr(vUp * -vDirection, GetRotationMatrix().GetColumn(1));
  // Crossing the side axis with up gives a level backward axis, which drops the height difference
  // to the target.
  const FLOAT3D vZ = NormalizedOr(vX * vUp, -vDirection);
  plProjectile = PlacementFromAxes(vMuzzle, vX, vUp, vZ, aOffset);
}

namespace {
// The entity is created first and set up by the launch event, so the event must be filled before
// Initialize. Callers must expect null when creation fails.
CEntity *LaunchProjectile(CEnemyBase *penLauncher, const CPlacement3D &pl, ProjectileType pt,
                          FLOAT fStretch) {
  CEntity *penProjectile = penLauncher->CreateEntity(pl, CEnemyBase::CLASS_PROJECTILE);
  if (penProjectile == nullptr) return nullptr;
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = penLauncher;
  eLaunch.prtType = pt;
  eLaunch.fSpeed = 0.0f;
  eLaunch.fStretch = fStretch;
  penProjectile->Initialize(eLaunch);
  return penProjectile;
}
} // namespace

// Aims at the target's present aim spot without any lead, and returns null when there is no
// target.
CEntity *CEnemyBase::ShootProjectile(ProjectileType pt, FLOAT3D vOffset, ANGLE3D aOffset) {
  if (m_penEnemy == nullptr) return nullptr;
  const EntityInfo *pei = static_cast<const EntityInfo *>(m_penEnemy->GetEntityInfo());
  FLOAT3D vTarget;
  GetEntityInfoPosition(m_penEnemy, pei != nullptr ? pei->vAimSpot : nullptr, vTarget);
  CPlacement3D pl;
  PreparePropelledProjectile(pl, vTarget, vOffset, aOffset);
  return LaunchProjectile(this, pl, pt, 1.0f);
}

// Needs no target, as the point to shoot at is given in world space.
CEntity *CEnemyBase::ShootProjectileAt(FLOAT3D vShootTarget, ProjectileType pt, FLOAT3D vOffset,
                                       ANGLE3D aOffset) {
  CPlacement3D pl;
  PreparePropelledProjectile(pl, vShootTarget, vOffset, aOffset);
  return LaunchProjectile(this, pl, pt, 0.0f);
}

// Expects the predicted position of the target's origin, not of its aim spot, since the aim spot
// is added here.
CEntity *CEnemyBase::ShootPredictedProjectile(ProjectileType pt, FLOAT3D vPredicted, FLOAT3D vOffset,
                                              ANGLE3D aOffset) {
  FLOAT3D vAim = vPredicted;
  const EntityInfo *pei =
      m_penEnemy != nullptr ? static_cast<const EntityInfo *>(m_penEnemy->GetEntityInfo()) : nullptr;
  if (pei != nullptr) {
    FLOATmatrix3D mTarget;
    MakeRotationMatrixFast(mTarget, m_penEnemy->GetPlacement().pl_OrientationAngle);
    // The aim spot is stored relative to the target, so it is turned by the target's present
    // orientation before being added. Without a target or its info the shot goes to the predicted
    // point itself.
    vAim += mTarget * FLOAT3D(pei->vAimSpot[0], pei->vAimSpot[1], pei->vAimSpot[2]);
  }
  return ShootProjectileAt(vAim, pt, vOffset, aOffset);
}
