/*
 * Adds an airborne mode to the enemy base and moves the enemy between air and ground. Two flags
 * steer it: m_bInAir says where the flyer is now, and m_bAirAttack where it must be to attack.
 * SetEntityPosition derives both from the type before the base's main loop starts; the AirToGround
 * and GroundToAir procedures then change m_bInAir, and a wound can clear m_bAirAttack. AttackEnemy
 * compares the two, calls the manoeuvre it needs and goes on to the base's attack, where Hit and
 * Fire choose the air or ground version. Each manoeuvre is a chain of timed or touch-driven states
 * that ends by returning to its caller.
 */
#include "enemy_ai/EnemyFly.h"

#include "common/EngineFlags.h"
#include "common/SessionProperties.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <utility>

VX_PROPERTIES(CEnemyFly){
    VX_PROPERTY(EPT_ENUM, &EnemyFlyType_enum, 0x13701, m_EeftType, "Type", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13702, m_bInAir, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13703, m_bAirAttack, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13704, m_bStartInAir, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13710, m_fFlyTakeOffSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13711, m_fFlyLandingSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13712, m_fFlyClimbMin, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13713, m_fFlyClimbMax, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1371B, m_fFlyHeight, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1370A, m_fFlyWalkSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x1370B, m_aFlyWalkRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1370C, m_fFlyAttackRunSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x1370D, m_aFlyAttackRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1370E, m_fFlyCloseRunSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x1370F, m_aFlyCloseRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13714, m_fFlyAttackDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13715, m_fFlyCloseDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13716, m_fFlyAttackFireTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13717, m_fFlyCloseFireTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13718, m_fFlyStopDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13719, m_fFlyIgnoreRange, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1371A, m_fFlyLockOnEnemyTime, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13764, m_bInitInAir, "", 0, 0),
};
VX_COMPONENTS(CEnemyFly){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
};
VX_STATE_TABLE(CEnemyFly);
VX_CLASS_RECORD_PLAIN(CEnemyFly, VX_PROPERTY_COUNT(CEnemyFly), VX_COMPONENT_COUNT(CEnemyFly),
                      CEnemyBase_DLLClass, "Enemy Fly", "", 311);

VX_ENUM_VALUES(EnemyFlyType){
    {EFT_GROUND_ONLY, "Ground only"},
    {EFT_FLY_ONLY, "Fly only"},
    {EFT_FLY_GROUND_GROUND, "Fly(ground) - ground attack"},
    {EFT_FLY_GROUND_AIR, "Fly(ground) - air attack"},
    {EFT_FLY_AIR_GROUND, "Fly(air) - ground attack"},
    {EFT_FLY_AIR_AIR, "Fly(air) - air attack"},
};
VX_DEFINE_ENUM(EnemyFlyType);

namespace {
// Beyond the close distance the aiming point rises by this share of the distance.
constexpr FLOAT FlightHeightPerDistance = 1.0f / 5.0f;

// The enemy base's properties that have an airborne counterpart, with it.
const std::pair<FLOAT CEnemyBase::*, FLOAT CEnemyFly::*> _aAirborne[] = {
    {&CEnemyBase::m_fWalkSpeed, &CEnemyFly::m_fFlyWalkSpeed},
    {&CEnemyBase::m_aWalkRotateSpeed, &CEnemyFly::m_aFlyWalkRotateSpeed},
    {&CEnemyBase::m_fAttackRunSpeed, &CEnemyFly::m_fFlyAttackRunSpeed},
    {&CEnemyBase::m_aAttackRotateSpeed, &CEnemyFly::m_aFlyAttackRotateSpeed},
    {&CEnemyBase::m_fCloseRunSpeed, &CEnemyFly::m_fFlyCloseRunSpeed},
    {&CEnemyBase::m_aCloseRotateSpeed, &CEnemyFly::m_aFlyCloseRotateSpeed},
    {&CEnemyBase::m_fAttackDistance, &CEnemyFly::m_fFlyAttackDistance},
    {&CEnemyBase::m_fCloseDistance, &CEnemyFly::m_fFlyCloseDistance},
    {&CEnemyBase::m_fAttackFireTime, &CEnemyFly::m_fFlyAttackFireTime},
    {&CEnemyBase::m_fCloseFireTime, &CEnemyFly::m_fFlyCloseFireTime},
    {&CEnemyBase::m_fStopDistance, &CEnemyFly::m_fFlyStopDistance},
    {&CEnemyBase::m_fIgnoreRange, &CEnemyFly::m_fFlyIgnoreRange},
    {&CEnemyBase::m_fLockOnEnemyTime, &CEnemyFly::m_fFlyLockOnEnemyTime},
};
} // namespace

CEnemyFly::CEnemyFly() = default;
CEnemyFly::~CEnemyFly() = default;

void CEnemyFly::SetDefaultProperties() {
  m_EeftType = EFT_FLY_GROUND_AIR;
  m_bInAir = FALSE;
  m_bAirAttack = FALSE;
  m_bStartInAir = FALSE;
  m_fFlyTakeOffSpeed = 2.0f;
  m_fFlyLandingSpeed = 4.0f;
  m_fFlyClimbMin = 1.0f;
  m_fFlyClimbMax = 2.0f;
  m_fFlyHeight = 2.0f;
  m_fFlyWalkSpeed = 1.0f;
  m_aFlyWalkRotateSpeed = 10.0f;
  m_fFlyAttackRunSpeed = 1.0f;
  m_aFlyAttackRotateSpeed = 10.0f;
  m_fFlyCloseRunSpeed = 1.0f;
  m_aFlyCloseRotateSpeed = 10.0f;
  m_fFlyAttackDistance = 50.0f;
  m_fFlyCloseDistance = 10.0f;
  m_fFlyAttackFireTime = 2.0f;
  m_fFlyCloseFireTime = 1.0f;
  m_fFlyStopDistance = 0.0f;
  m_fFlyIgnoreRange = 200.0f;
  m_fFlyLockOnEnemyTime = 0.0f;
  m_bInitInAir = FALSE;
  CEnemyBase::SetDefaultProperties();
}

// --- what the flyer changes of the enemy base ---

FLOAT &CEnemyFly::GetPropA(FLOAT &fProperty) {
  // On the ground the base's value stands.
  if (!m_bInAir) return fProperty;
  for (const auto &[pfBase, pfAir] : _aAirborne) {
    // Compares addresses, so equal values cannot be confused, but the argument must be the base's
    // member and not a copy. In the air, m_fCloseDistance gives m_fFlyCloseDistance; a property
    // with no row in the table comes back as it is.
    if (&(this->*pfBase) == &fProperty) return this->*pfAir;
  }
  return fProperty;
}

FLOAT3D CEnemyFly::PlayerDestinationPos() {
  if (!m_bInAir) return CEnemyBase::PlayerDestinationPos();
  // An airborne flyer must have m_penEnemy set before this is called, since the target is used
  // without a check.
  const FLOAT fDistance = CalcDist(m_penEnemy);
  FLOAT fHeight = m_fFlyHeight;
  // With the default height of 2 and close distance of 10, a target 10 away is aimed at 2 above
  // its position, and one 50 away at 2 + 50 / 5 = 12. The share is taken from the whole distance,
  // so the height jumps from 2 to about 4 just past the close distance.
  if (fDistance > m_fFlyCloseDistance) fHeight += fDistance * FlightHeightPerDistance;
  // The height is added along the target's own up axis, so the point follows the target when it is
  // tilted.
  return m_penEnemy->GetPlacement().pl_PositionVector +
         m_penEnemy->GetRotationMatrix().GetColumn(2) * fHeight;
}

ULONG CEnemyFly::SetDesiredMovement() {
  const ULONG ulFlags = CEnemyBase::SetDesiredMovement();
  // Done after the base has chosen the movement, and only while moving, so a hovering flyer gets
  // no vertical push from here.
  if (m_bInAir && m_fMoveSpeed > 0.0f) SetTranslationInVerticalPlane();
  return ulFlags;
}

void CEnemyFly::StartPathFinding() {
  if (!m_bInAir) {
    // A walking flyer keeps the base's path finding; an airborne one skips it and heads straight
    // for the raised point.
    CEnemyBase::StartPathFinding();
    return;
  }
  m_dtDestination = DT_PLAYERSPOTTED;
  m_vPlayerSpotted = PlayerDestinationPos();
}

BOOL CEnemyFly::CanHitEnemy(CEntity *penTarget, FLOAT fCosAngle) {
  // The frustum test comes first and spares the visibility check for targets outside it.
  return IsInPlaneFrustum(penTarget, fCosAngle) && IsVisibleCheckAll(penTarget);
}

// The enemy base scales the ground counterparts, but not its own lock-on time.
void CEnemyFly::AdjustDifficulty() {
  FLOAT fFactor = GetSP()->sp_fEnemySpeedFactor;
  // Written as a negation so that NaN is rejected along with zero and negative factors; infinity
  // is caught separately. A rejected factor counts as 1 and changes nothing.
  if (!(fFactor > 0.0f) || !std::isfinite(fFactor)) fFactor = 1.0f;
  m_fFlyAttackFireTime /= fFactor;
  m_fFlyCloseFireTime /= fFactor;
  m_fFlyLockOnEnemyTime /= fFactor;
  m_fFlyAttackRunSpeed *= fFactor;
  m_aFlyAttackRotateSpeed *= fFactor;
  m_fFlyCloseRunSpeed *= fFactor;
  m_aFlyCloseRotateSpeed *= fFactor;
  // The climb times are not scaled, so a faster take-off also ends higher: with a factor of 2, the
  // same climb time gains about twice the height. As the values change in place, calling this
  // twice would apply the factor twice.
  m_fFlyTakeOffSpeed *= fFactor;
  m_fFlyLandingSpeed *= fFactor;
  CEnemyBase::AdjustDifficulty();
}

// --- what concrete flyers replace ---

FLOAT CEnemyFly::AirToGroundAnim() {
  // One tick is the shortest useful wait, for a flyer without its own animation. An override
  // should start the animation and return its length, because the manoeuvre waits just that long.
  return CTimer::TickQuantum;
}
FLOAT CEnemyFly::GroundToAirAnim() {
  return CTimer::TickQuantum;
}
void CEnemyFly::ChangeCollisionToAir() {}
void CEnemyFly::ChangeCollisionToGround() {}

void CEnemyFly::SetGroundPhysics() {
  // The mask keeps the flags that do not depend on the medium and drops the rest, so nothing of
  // the air setup survives before the ground flags are added. SetAirPhysics mirrors this.
  SetPhysicsFlags((GetPhysicsFlags() & EPF_FLYER_GROUND_KEEP) | EPF_FLYER_GROUND_SET);
}

void CEnemyFly::SetAirPhysics() {
  SetPhysicsFlags((GetPhysicsFlags() & EPF_FLYER_AIR_KEEP) | EPF_FLYER_AIR_SET);
}

void CEnemyFly::SetEntityPosition() {
  switch (m_EeftType) {
  case EFT_GROUND_ONLY:
  case EFT_FLY_GROUND_GROUND:
  case EFT_FLY_GROUND_AIR:
    m_bInAir = m_bStartInAir = m_bInitInAir = FALSE;
    // Of the three types that start on the ground, only EFT_FLY_GROUND_AIR takes off to attack.
    m_bAirAttack = m_EeftType == EFT_FLY_GROUND_AIR;
    SetGroundPhysics();
    ChangeCollisionToGround();
    break;
  case EFT_FLY_ONLY:
  case EFT_FLY_AIR_GROUND:
  case EFT_FLY_AIR_AIR:
    m_bInAir = m_bStartInAir = m_bInitInAir = TRUE;
    // EFT_FLY_ONLY and EFT_FLY_AIR_AIR attack from the air; EFT_FLY_AIR_GROUND starts there but
    // lands first.
    m_bAirAttack = m_EeftType != EFT_FLY_AIR_GROUND;
    SetAirPhysics();
    ChangeCollisionToAir();
    break;
  default:
    break;
  }
  StandingAnim();
}

// --- states ---

namespace {
// While taking off or landing, everything but the procedure's own events and death is swallowed.
BOOL SwallowDuringManoeuvre(const CEntityEvent &ee) {
  // TRUE reports the event as handled, which is what discards it. FALSE lets a death go on to be
  // handled outside the manoeuvre.
  return ee.ee_slEvent != EVENTCODE_EDeath;
}
} // namespace

// A flyer does not walk back: it idles where it is.
BOOL CEnemyFly::ReturnToStartPosition(const CEntityEvent &) {
  Jump(StateReturnToStartPosition, CEnemyBase::StateBeIdle, FALSE, EVoid());
  return TRUE;
}

// Three wounds in four, and every wound of a flyer that cannot land, are the enemy base's; the fourth brings
// an airborne flyer down for good.
BOOL CEnemyFly::BeWounded(const CEntityEvent &ee) {
  if (m_EeftType == EFT_FLY_ONLY || !m_bInAir || (IRnd() & 3) != 0) {
    // The original event is passed along, so the base's procedure starts with the wound's own
    // data.
    Jump(StateBeWounded, CEnemyBase::StateBeWounded, FALSE, ee);
    return TRUE;
  }
  Jump(StateBeWounded, StateBeWounded_05, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyFly::H0x01370006_BeWounded_05(const CEntityEvent &) {
  // This is what keeps the flyer down: with both flags false after landing, AttackEnemy no longer
  // sends it up. Only SetEntityPosition sets the flag again.
  m_bAirAttack = FALSE;
  Jump(StateBeWounded_05, StateBeWounded_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyFly::H0x01370002_BeWounded_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // AirToGround runs as a called procedure and its return arrives here as EReturn; the states
    // that follow then end the wound procedure.
    Call(StateBeWounded_01, StateAirToGround, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(StateBeWounded_01, StateBeWounded_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

// Sinks until it touches a brush, with no time limit.
BOOL CEnemyFly::AirToGround(const CEntityEvent &) {
  // Only the descent begins here. Physics, collision and m_bInAir stay airborne until contact, so
  // GetPropA still gives the air values on the way down.
  SetDesiredTranslation(FLOAT3D(0.0f, -m_fFlyLandingSpeed, 0.0f));
  StopRotating();
  WalkingAnim();
  // No timer is wanted here: the next state waits for a touch alone.
  UnsetTimer();
  Jump(StateAirToGround, StateAirToGround_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyFly::H0x01370008_AirToGround_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETouch) {
    CEntity *penTouched = static_cast<const ETouch &>(ee).penOther;
    // Touching a model, such as another enemy, does not count as landing: the event is consumed
    // and the flyer keeps sinking.
    if (penTouched != nullptr && (penTouched->GetRenderType() & RT_BRUSH) != 0) {
      StopTranslating();
      UnsetTimer();
      Jump(StateAirToGround_01, StateAirToGround_02, FALSE, EInternal());
    }
    return TRUE;
  }
  return SwallowDuringManoeuvre(ee);
}

BOOL CEnemyFly::H0x01370009_AirToGround_02(const CEntityEvent &) {
  // From here the flyer counts as grounded, even though its landing animation is still to play.
  SetGroundPhysics();
  m_bInAir = FALSE;
  ChangeCollisionToGround();
  // The hook starts the landing and its result sets the timer that the next state waits for.
  SetTimerAfter(AirToGroundAnim());
  Jump(StateAirToGround_02, StateAirToGround_03, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyFly::H0x0137000a_AirToGround_03(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETimer) {
    Jump(StateAirToGround_03, StateAirToGround_04, FALSE, EInternal());
    return TRUE;
  }
  return SwallowDuringManoeuvre(ee);
}

BOOL CEnemyFly::GroundToAir(const CEntityEvent &) {
  // The reverse of landing: the switch to air comes first, before the upward movement, and
  // m_bInAir is already true while the flyer is still rising.
  SetAirPhysics();
  m_bInAir = TRUE;
  // This speed holds through both the take-off animation and the climb, until GroundToAir_03 stops
  // it.
  SetDesiredTranslation(FLOAT3D(0.0f, m_fFlyTakeOffSpeed, 0.0f));
  StopRotating();
  ChangeCollisionToAir();
  SetTimerAfter(GroundToAirAnim());
  Jump(StateGroundToAir, StateGroundToAir_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyFly::H0x0137000d_GroundToAir_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETimer) {
    Jump(StateGroundToAir_01, StateGroundToAir_02, FALSE, EInternal());
    return TRUE;
  }
  return SwallowDuringManoeuvre(ee);
}

BOOL CEnemyFly::H0x0137000e_GroundToAir_02(const CEntityEvent &) {
  WalkingAnim();
  // A random climb time spreads out the heights of a group taking off together. With the defaults,
  // 1 to 2 seconds at speed 2 adds roughly 2 to 4 units to what was gained during the animation.
  SetTimerAfter(Lerp(m_fFlyClimbMin, m_fFlyClimbMax, FRnd()));
  Jump(StateGroundToAir_02, StateGroundToAir_03, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyFly::H0x0137000f_GroundToAir_03(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETimer) {
    StopTranslating();
    Jump(StateGroundToAir_03, StateGroundToAir_04, FALSE, EInternal());
    return TRUE;
  }
  return SwallowDuringManoeuvre(ee);
}

// A ground attacker lands first, an air attacker takes off first; then the enemy base's attack.
BOOL CEnemyFly::AttackEnemy(const CEntityEvent &) {
  if (!m_bAirAttack && m_bInAir) {
    // The call names AttackEnemy_01 as the state to come back to; when the landing returns, the
    // state table leads from there to AttackEnemy_09 and on to the base's attack. AttackEnemy_02
    // does the same for a take-off.
    Call(StateAttackEnemy_01, StateAirToGround, TRUE, EVoid());
  } else if (m_bAirAttack && !m_bInAir) {
    Call(StateAttackEnemy_02, StateGroundToAir, TRUE, EVoid());
  } else {
    // Already where it should attack from, as after an earlier landing, so no manoeuvre is needed.
    Jump(StateAttackEnemy, StateAttackEnemy_09, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CEnemyFly::Hit(const CEntityEvent &) {
  // Attacks follow the manoeuvre in AttackEnemy, so m_bInAir already shows the place the flyer
  // attacks from.
  Jump(StateHit, m_bInAir ? StateFlyHit : StateGroundHit, TRUE, EVoid());
  return TRUE;
}

BOOL CEnemyFly::Fire(const CEntityEvent &) {
  Jump(StateFire, m_bInAir ? StateFlyFire : StateGroundFire, TRUE, EVoid());
  return TRUE;
}

// The body falls.
BOOL CEnemyFly::Death(const CEntityEvent &) {
  // Ground physics and collision are set before the base's death procedure takes over. m_bInAir is
  // left alone, so GetPropA goes on giving air values for a flyer killed in flight.
  SetGroundPhysics();
  ChangeCollisionToGround();
  Jump(StateDeath, CEnemyBase::StateDeath, FALSE, EVoid());
  return TRUE;
}

BOOL CEnemyFly::MainLoop(const CEntityEvent &) {
  // The type must be turned into flags, physics and collision before the base's loop starts using
  // them.
  SetEntityPosition();
  Jump(StateMainLoop, CEnemyBase::StateMainLoop, FALSE, EVoid());
  return TRUE;
}

BOOL CEnemyFly::Main(const CEntityEvent &) {
  Return(StateMain, EVoid());
  return TRUE;
}

BOOL CEnemyFly::GroundHit(const CEntityEvent &) {
  // The default attacks, here and below, finish at once, so a concrete flyer need only replace
  // those it can really make.
  Return(StateGroundHit, EReturn());
  return TRUE;
}

BOOL CEnemyFly::GroundFire(const CEntityEvent &) {
  Return(StateGroundFire, EReturn());
  return TRUE;
}

BOOL CEnemyFly::FlyHit(const CEntityEvent &) {
  Return(StateFlyHit, EReturn());
  return TRUE;
}

BOOL CEnemyFly::FlyFire(const CEntityEvent &) {
  Return(StateFlyFire, EReturn());
  return TRUE;
}
