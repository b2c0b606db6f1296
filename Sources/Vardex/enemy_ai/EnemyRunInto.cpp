/*
 * Runs a charge attack as a chain of states: turn on the spot until the target lies ahead, run at
 * it, then run on for a moment. The attack replaces the base class's Fire, and its phases are
 * linked by jumps, so a return from one of them ends the whole attack. Turning and running are
 * loops of short timed steps that share one flag; clearing it makes the loop's head go on to the
 * next phase. Touches can cut the last two phases short. Derived enemies shape the charge through
 * virtual hooks and the phase after the run.
 */
#include "enemy_ai/EnemyRunInto.h"

#include "common/EntityInfo.h"
#include "common/SessionProperties.h"
#include "enemy_ai/Watcher.h"

#include <Engine/Entities/MovableEntity.h>
#include <Engine/Math/Functions.h>

#include <cmath>

VX_PROPERTIES(CEnemyRunInto){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13801, m_penLastTouched, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13802, m_fLastTouchedTime, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13803, m_bWhileKicking, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13805, m_fMassKicked, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13807, m_fInertionRunTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13808, m_fStopApproachDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13809, m_fChargeDistance, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1380A, m_bUseChargeAnimation, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x13814, m_fAttackRotateRunInto, "", 0, 0),
};
VX_COMPONENTS(CEnemyRunInto){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
};
VX_STATE_TABLE(CEnemyRunInto);
VX_CLASS_RECORD_PLAIN(CEnemyRunInto, VX_PROPERTY_COUNT(CEnemyRunInto), VX_COMPONENT_COUNT(CEnemyRunInto),
                      CEnemyBase_DLLClass, "Enemy Run Into", "", 312);

namespace {
// The turning and running loops update this often.
constexpr TIME ChargeStepFrequency = 0.1f;
// Turning is done within this half-angle; the run sees its target in the half-space ahead.
constexpr ANGLE TurnDoneAngle = 15.0f;
constexpr ANGLE RunSeeAngle = 90.0f;
// A touched surface ends the charge when its normal and gravity meet at more than this angle.
constexpr ANGLE StopSurfaceAngle = 50.0f;
} // namespace

CEnemyRunInto::CEnemyRunInto() = default;
CEnemyRunInto::~CEnemyRunInto() = default;

void CEnemyRunInto::SetDefaultProperties() {
  m_penLastTouched = nullptr;
  m_fLastTouchedTime = 0.0f;
  m_bWhileKicking = FALSE;
  m_fMassKicked = 0.0f;
  // With these distances a charge re-aims down to 6.75 from the target, and the charge animation,
  // once enabled, plays from below 15 to that point.
  m_fInertionRunTime = 1.3f;
  m_fStopApproachDistance = 6.75f;
  m_fChargeDistance = 15.0f;
  m_bUseChargeAnimation = FALSE;
  m_fAttackRotateRunInto = 1.0f;
  CEnemyBase::SetDefaultProperties();
}

void CEnemyRunInto::AdjustDifficulty() {
  FLOAT fFactor = GetSP()->sp_fEnemySpeedFactor;
  // Written as a negated comparison so that NaN fails it too; zero, negative and infinite factors
  // also become 1 and leave the turning speed as it was.
  if (!(fFactor > 0.0f) || !std::isfinite(fFactor)) fFactor = 1.0f;
  // Scales the field in place, so a second call would compound: 1.0 with a factor of 1.5 gives
  // 1.5, then 2.25.
  m_fAttackRotateRunInto *= fFactor;
  CEnemyBase::AdjustDifficulty();
}

// Defaults for a charger that adds nothing: no special animation, no reaction to a hit, and no
// mass that ends the charge.
void CEnemyRunInto::ChargeAnim() {}
void CEnemyRunInto::LiveEntityTouched(const ETouch &) {}
BOOL CEnemyRunInto::HigherMass() {
  return FALSE;
}

void CEnemyRunInto::IncreaseKickedMass(CEntity *pen) {
  const EntityInfo *pei = pen != nullptr ? static_cast<const EntityInfo *>(pen->GetEntityInfo()) : nullptr;
  // The sum grows from hit to hit until Fire resets it: bodies of 100 and 250 leave 350. A null
  // entity or one without body information adds nothing.
  if (pei != nullptr) m_fMassKicked += pei->fBodyMass;
}

BOOL CEnemyRunInto::TargetGone() {
  // The null test must come first, since the flag tests read through the pointer. Each phase asks
  // this once on entry; the loop heads afterwards check only for null.
  if (m_penEnemy == nullptr || !(m_penEnemy->GetFlags() & ENF_ALIVE) ||
      (m_penEnemy->GetFlags() & ENF_DELETED)) {
    SetTargetNone();
    return TRUE;
  }
  return FALSE;
}

BOOL CEnemyRunInto::RunTouch(SLONG slThisState, SLONG slOnTarget, const ETouch &eTouch) {
  CEntity *penOther = eTouch.penOther;
  if (penOther != nullptr && (penOther->GetFlags() & ENF_ALIVE)) {
    // The hook runs before the mass question, so a mass it adds for this very touch already counts
    // in HigherMass.
    LiveEntityTouched(eTouch);
    if (HigherMass()) {
      m_penLastTouched = nullptr;
      Return(slThisState, EReturn());
      return TRUE;
    }
    // Reaching the target ends the running loop but not the attack: the cleared flag sends the
    // loop's head on to the run past it. The step's timer is cancelled so it cannot fire in a
    // later state. A caller passing -1 ignores this contact.
    if (penOther == m_penEnemy && slOnTarget != -1) {
      m_bWhileKicking = FALSE;
      UnsetTimer();
      Jump(slThisState, slOnTarget, FALSE, EInternal());
    }
    return FALSE;
  }
  if (penOther != nullptr && (penOther->GetPhysicsFlags() & EPF_MOVABLE)) return FALSE;
  FLOAT3D vGravity = en_vGravityDir;
  // With gravity normalised the product is a cosine, compared with cos 50°, about 0.643. A surface
  // whose normal is at right angles to gravity gives 0 and ends the attack.
  if ((FLOAT3D)eTouch.plCollision % vGravity.SafeNormalize() < CosFast(StopSurfaceAngle)) {
    m_penLastTouched = nullptr;
    Return(slThisState, EReturn());
    return TRUE;
  }
  return FALSE;
}

// --- states ---

BOOL CEnemyRunInto::Fire(const CEntityEvent &) {
  m_fMassKicked = 0.0f;
  m_penLastTouched = nullptr;
  // TRUE lets a derived class's own version of the turning procedure take the jump.
  Jump(StateFire, StateRotateToEnemy, TRUE, EVoid());
  return TRUE;
}

BOOL CEnemyRunInto::RotateToEnemy(const CEntityEvent &) {
  if (TargetGone()) {
    Return(StateRotateToEnemy, EReturn());
    return TRUE;
  }
  m_bWhileKicking = TRUE;
  Jump(StateRotateToEnemy, StateRotateToEnemy_03, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyRunInto::H0x01380004_RotateToEnemy_03(const CEntityEvent &) {
  // Head of the turning loop. Each pass arms a 0.1 second step; once the flag is down or the
  // pointer is null it goes on to the run, which checks the target again.
  if (m_penEnemy != nullptr && m_bWhileKicking) {
    m_fMoveFrequency = ChargeStepFrequency;
    SetTimerAfter(ChargeStepFrequency);
    Jump(StateRotateToEnemy_03, StateRotateToEnemy_01, FALSE, EBegin());
  } else {
    Jump(StateRotateToEnemy_03, StateRotateToEnemy_04, FALSE, EInternal());
  }
  return TRUE;
}

// Turning step: on the spot, at the charge's slow turn, until the target lies ahead.
BOOL CEnemyRunInto::H0x01380002_RotateToEnemy_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    m_vDesiredPosition = m_penEnemy->GetPlacement().pl_PositionVector;
    m_fMoveSpeed = 0.0f;
    // Once the target is within 15 degrees the turning stops, but the step still waits out its
    // timer before the loop's head sees the cleared flag.
    if (IsInPlaneFrustum(m_penEnemy, CosFast(TurnDoneAngle))) {
      m_aRotateSpeed = 0.0f;
      m_bWhileKicking = FALSE;
    } else {
      m_aRotateSpeed = m_fAttackRotateRunInto;
      MovementAnimation(SetDesiredMovement());
    }
    return TRUE;
  case EVENTCODE_ETimer:
    UnsetTimer();
    Jump(StateRotateToEnemy_01, StateRotateToEnemy_02, FALSE, EInternal());
    return TRUE;
  // Sounds and watcher reports are swallowed here so that they cannot interrupt the turn; events
  // not listed go on to the states below.
  case EVENTCODE_ESound:
  case EVENTCODE_EWatch:
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemyRunInto::RunIntoEnemy(const CEntityEvent &) {
  if (TargetGone()) {
    Return(StateRunIntoEnemy, EReturn());
    return TRUE;
  }
  m_bWhileKicking = TRUE;
  Jump(StateRunIntoEnemy, StateRunIntoEnemy_03, FALSE, EInternal());
  return TRUE;
}

BOOL CEnemyRunInto::H0x01380009_RunIntoEnemy_03(const CEntityEvent &) {
  if (m_penEnemy != nullptr && m_bWhileKicking) {
    m_fMoveFrequency = ChargeStepFrequency;
    SetTimerAfter(ChargeStepFrequency);
    Jump(StateRunIntoEnemy_03, StateRunIntoEnemy_01, FALSE, EBegin());
  } else {
    Jump(StateRunIntoEnemy_03, StateRunIntoEnemy_04, FALSE, EInternal());
  }
  return TRUE;
}

// Running step: re-aim while the target is seen and not yet near; then run on straight.
BOOL CEnemyRunInto::H0x01380007_RunIntoEnemy_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // The cosine of 90 degrees is 0, so anything in front counts as seen. A target that slips
    // behind, or comes nearer than the stop distance, ends the re-aiming at once without waiting
    // for the timer.
    if (SeeEntity(m_penEnemy, CosFast(RunSeeAngle)) && CalcDist(m_penEnemy) >= m_fStopApproachDistance) {
      m_fMoveSpeed = m_fAttackRunSpeed;
      m_aRotateSpeed = m_fAttackRotateRunInto;
      m_vDesiredPosition = m_penEnemy->GetPlacement().pl_PositionVector;
      SetDesiredMovement();
      if (m_bUseChargeAnimation && CalcDist(m_penEnemy) < m_fChargeDistance) {
        ChargeAnim();
      } else {
        RunningAnim();
      }
      AddToFuss();
    } else {
      m_bWhileKicking = FALSE;
      UnsetTimer();
      Jump(StateRunIntoEnemy_01, StateRunIntoEnemy_02, FALSE, EInternal());
    }
    return TRUE;
  case EVENTCODE_ETimer:
    UnsetTimer();
    Jump(StateRunIntoEnemy_01, StateRunIntoEnemy_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch:
    RunTouch(StateRunIntoEnemy_01, StateRunIntoEnemy_02, static_cast<const ETouch &>(ee));
    return TRUE;
  // Death alone is passed on to the states below; the default case swallows the rest, so other
  // events do not break off the run.
  case EVENTCODE_EDeath:
    return FALSE;
  default:
    return TRUE;
  }
}

// Past the target it runs on without turning.
BOOL CEnemyRunInto::RunAwayFromEnemy(const CEntityEvent &) {
  if (TargetGone()) {
    Return(StateRunAwayFromEnemy, EReturn());
    return TRUE;
  }
  // Only the turning is stopped. The speed set by the last running step stays, which carries the
  // enemy straight on for 1.3 seconds by default.
  StopRotating();
  SetTimerAfter(m_fInertionRunTime);
  Jump(StateRunAwayFromEnemy, StateRunAwayFromEnemy_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyRunInto::H0x0138000c_RunAwayFromEnemy_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateRunAwayFromEnemy_01, StateRunAwayFromEnemy_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch:
    // With -1, touching the target no longer matters here; too much mass or a surface that fails
    // the angle test still ends the attack.
    RunTouch(StateRunAwayFromEnemy_01, -1, static_cast<const ETouch &>(ee));
    return TRUE;
  case EVENTCODE_EDeath:
    return FALSE;
  default:
    return TRUE;
  }
}

BOOL CEnemyRunInto::H0x0138000d_RunAwayFromEnemy_02(const CEntityEvent &) {
  m_penLastTouched = nullptr;
  Jump(StateRunAwayFromEnemy_02, StateRunAwayFromEnemy_03, FALSE, EBegin());
  return TRUE;
}

BOOL CEnemyRunInto::H0x0138000e_RunAwayFromEnemy_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // Called with override allowed, so a derived class can put a phase of its own here; its
    // EReturn lets the attack finish.
    Call(StateRunAwayFromEnemy_03, StatePostRunAwayFromEnemy, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(StateRunAwayFromEnemy_03, StateRunAwayFromEnemy_04, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEnemyRunInto::PostRunAwayFromEnemy(const CEntityEvent &) {
  // The default phase is empty and hands control straight back to RunAwayFromEnemy_03.
  Return(StatePostRunAwayFromEnemy, EReturn());
  return TRUE;
}

BOOL CEnemyRunInto::MainLoop(const CEntityEvent &) {
  // FALSE is needed here: this state overrides the base's main loop, so a jump that honours
  // overrides would lead back to this one without end.
  Jump(StateMainLoop, CEnemyBase::StateMainLoop, FALSE, EVoid());
  return TRUE;
}

BOOL CEnemyRunInto::Main(const CEntityEvent &) {
  Return(StateMain, EVoid());
  return TRUE;
}
