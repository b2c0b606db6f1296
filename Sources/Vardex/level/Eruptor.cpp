/*
 * Projectiles leave this model in two ways that do not depend on each other. Main repairs the
 * properties, and Main_01 then calls Inactive and stays beneath it; the environment start and stop
 * events switch between Inactive and Active, and Active runs EruptLoop for timed random shots. A
 * trigger is handled by none of those upper states, so it falls through to Main_01, which shoots
 * at its causer. Both ways end in LaunchEruption, which creates the projectile, initializes it and
 * only then stretches its model.
 */
#include "level/Eruptor.h"

#include "common/ClassNames.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

// The three rows with a percent sign hold fractions from 0 to 1: 0.2 means up to 20 percent either
// way.
VX_PROPERTIES(CEruptor){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD50A, m_fStretchAllErupt, "Er StretchAll", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD50B, m_fStretchXErupt, "Er StretchX", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD50C, m_fStretchYErupt, "Er StretchY", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD50D, m_fStretchZErupt, "Er StretchZ", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD50F, m_bRandomStretchErupt, "Er Stretch Random", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD510, m_fStretchHeightErupt, "Er Stretch Height (Y%)", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD511, m_fStretchWidthErupt, "Er Stretch Width (X%)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD512, m_fStretchDepthErupt, "Er Stretch Depth (Z%)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD514, m_fAngle, "Er Angle", 'Q', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD515, m_fMaxSpeed, "Er Speed max", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD516, m_fMinSpeed, "Er Speed min", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD517, m_fTime, "Er Spawn time", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD518, m_fRandomWait, "Er Random wait", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &ProjectileType_enum, 0xD519, m_ptType, "Er Type", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD51A, m_bShootInArc, "Er Shoot In Arc", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD51B, m_fProjectileStretch, "Er projectile stretch", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CEruptor){
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
};
VX_STATE_TABLE(CEruptor);
VX_CLASS_RECORD_PLAIN(CEruptor, VX_PROPERTY_COUNT(CEruptor), VX_COMPONENT_COUNT(CEruptor),
                      CModelHolder2_DLLClass, CLASSNAME_ERUPTOR, "Thumbnails\\Eruptor.tbn",
                      CEruptor::ClassId);

namespace {
// Replaces a spawn time of zero or less; a shorter positive time is left alone.
constexpr TIME ShortestSpawnTime = 0.05f;
constexpr FLOAT LeastStretch = 0.01f;
constexpr FLOAT MostStretch = 100.0f;
constexpr INDEX ArcIterations = 10;
// 1 / sqrt(2), as the launch speed's formula has it.
constexpr FLOAT HalfSqrt2 = 0.707108f;

FLOAT SqrtNonNegative(FLOAT f) {
  // While the arc is being solved the drop may be negative, and its root would be not-a-number;
  // zero lets the iteration go on.
  return std::sqrt(std::max(f, 0.0f));
}

// At least the least by magnitude (then positive), at most the most keeping the sign.
FLOAT RepairedStretch(FLOAT f) {
  // For example -0.001 becomes 0.01, -250 becomes -100, and -3 stays as it is.
  if (std::fabs(f) < LeastStretch) f = LeastStretch;
  if (std::fabs(f) > MostStretch) f = std::copysign(MostStretch, f);
  return f;
}
} // namespace

bool SolveArcShot(const FLOAT3D &vFrom, ANGLE aPitch, const FLOAT3D &vTarget, const FLOAT3D &vVelocity,
                  const FLOAT3D &vGravityDir, FLOAT fGravity, EruptorArcShot &as) {
  // Written as a negated comparison so that a not-a-number gravity is turned away too.
  if (!(fGravity > 0.0f)) return false;
  const FLOAT fTan = TanFast(aPitch);
  FLOAT3D vAim = vTarget;
  FLOAT fH = 0.0f, fV = 0.0f;
  TIME tPrevious = 0.0f;
  // The flight time depends on where the target will be, and that depends on the flight time. Each
  // pass solves for the current aim point, then moves the aim along the target's velocity by the
  // time found, starting from where the target is now.
  for (INDEX i = 0; i < ArcIterations; i++) {
    const FLOAT3D vRange = vAim - vFrom;
    // Projects the range on the pull's direction, which is right only if vGravityDir has unit
    // length.
    const FLOAT3D vVertical = vGravityDir * (vRange % vGravityDir);
    fH = (vRange - vVertical).Length();
    fV = vVertical.Length();
    // Without gravity the shot would rise fTan * fH over the distance; gravity must take away the
    // part above fV, which is half of gravity times the time squared. At 45 degrees, distance 40,
    // height 0 and gravity 20 this gives the root of 2 times the root of 40 / 20, or 2 seconds.
    const TIME t = std::sqrt(2.0f) * SqrtNonNegative((fTan * fH - fV) / fGravity);
    vAim = vTarget + vVelocity * t;
    // One tick is precise enough. If the passes run out first, the last estimate is used.
    if (std::fabs(t - tPrevious) <= CTimer::TickQuantum) break;
    tPrevious = t;
  }
  // Only a target below the pitch's line has a finite speed.
  const FLOAT fDrop = (fTan * fH - fV) / fGravity;
  if (!(fDrop > 0.0f)) return false;
  // Horizontal distance over flight time and the cosine of the pitch. The example above gives 40 *
  // 0.7071 / (1.4142 * 0.7071), about 28.3.
  const FLOAT fSpeed = fH * HalfSqrt2 / (std::sqrt(fDrop) * Cos(aPitch));
  if (!std::isfinite(fSpeed) || !(fSpeed > 0.0f)) return false;
  ANGLE3D aDirection;
  DirectionVectorToAngles(vAim - vFrom, aDirection);
  // Only the heading is taken, because the pitch is fixed by the caller. The result is written
  // here at the end, so a failed solve leaves it untouched.
  as.as_aHeading = aDirection(1);
  as.as_fSpeed = fSpeed;
  return true;
}

CEruptor::CEruptor() = default;
CEruptor::~CEruptor() = default;

void CEruptor::SetDefaultProperties() {
  m_fStretchAllErupt = 1.0f;
  m_fStretchXErupt = 1.0f;
  m_fStretchYErupt = 1.0f;
  m_fStretchZErupt = 1.0f;
  m_bRandomStretchErupt = FALSE;
  m_fStretchHeightErupt = 0.2f;
  m_fStretchWidthErupt = 0.2f;
  m_fStretchDepthErupt = 0.2f;
  m_fAngle = 45.0f;
  m_fMaxSpeed = 20.0f;
  m_fMinSpeed = 10.0f;
  m_fTime = 1.0f;
  m_fRandomWait = 0.0f;
  m_ptType = PRT_LAVA_COMET;
  m_bShootInArc = TRUE;
  m_fProjectileStretch = 1.0f;
  CModelHolder2::SetDefaultProperties();
}

// The projectile class precaches the type it is given.
void CEruptor::Precache() {
  GetClass()->PrecacheClass(CLASS_PROJECTILE, m_ptType);
}

const CTString &CEruptor::GetName() const {
  return m_strName;
}

const CTString &CEruptor::GetDescription() const {
  return m_strDescription;
}

BOOL CEruptor::IsTargetable() const {
  return TRUE;
}

void CEruptor::RepairProperties() {
  if (m_fTime <= 0.0f) m_fTime = ShortestSpawnTime;
  // The minimum wins: 10 with a maximum of 5 makes both 10, and the speed no longer varies.
  if (m_fMaxSpeed < m_fMinSpeed) m_fMaxSpeed = m_fMinSpeed;
  if (m_fAngle < 0.0f) m_fAngle = 0.0f;
  m_fStretchXErupt = RepairedStretch(m_fStretchXErupt);
  m_fStretchYErupt = RepairedStretch(m_fStretchYErupt);
  m_fStretchZErupt = RepairedStretch(m_fStretchZErupt);
  // Unlike the three axes, the overall stretch cannot be negative: -2 becomes 0.01.
  m_fStretchAllErupt = Clamp(m_fStretchAllErupt, LeastStretch, MostStretch);
  // Fractions of at most 1 keep the random factors between 0 and 2, so they cannot flip a model.
  m_fStretchWidthErupt = Clamp(m_fStretchWidthErupt, 0.0f, 1.0f);
  m_fStretchHeightErupt = Clamp(m_fStretchHeightErupt, 0.0f, 1.0f);
  m_fStretchDepthErupt = Clamp(m_fStretchDepthErupt, 0.0f, 1.0f);
}

FLOAT CEruptor::RandomSpeed() {
  // With speeds 10 to 20, a draw of 0.25 gives 12.5.
  return m_fMinSpeed + FRnd() * (m_fMaxSpeed - m_fMinSpeed);
}

void CEruptor::LaunchEruption(const CPlacement3D &pl, FLOAT fSpeed) {
  CEntity *pen = CreateEntity(pl, CLASS_PROJECTILE);
  if (pen == nullptr) return;
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = this;
  eLaunch.prtType = m_ptType;
  eLaunch.fSpeed = fSpeed;
  eLaunch.fStretch = m_fProjectileStretch;
  // Must precede the stretching below, which builds on the model and stretch the projectile has
  // after its initialization.
  pen->Initialize(eLaunch);
  // The projectile may already have been deleted during its initialization; then its model is left
  // alone.
  if (pen->GetFlags() & ENF_DELETED) return;

  FLOAT3D vRandom(1.0f, 1.0f, 1.0f);
  // A width fraction of 0.2 and a draw of 0.75 give 1 + 0.2 * 0.5 = 1.1. With the option off, no
  // random numbers are used up.
  if (m_bRandomStretchErupt) {
    // Drawn x, y, z, one statement each, so the order is fixed.
    vRandom(1) = 1.0f + m_fStretchWidthErupt * (2.0f * FRnd() - 1.0f);
    vRandom(2) = 1.0f + m_fStretchHeightErupt * (2.0f * FRnd() - 1.0f);
    vRandom(3) = 1.0f + m_fStretchDepthErupt * (2.0f * FRnd() - 1.0f);
  }
  CModelObject *pmo = pen->GetModelObject();
  if (pmo == nullptr) return;
  const FLOAT3D vOwn = pmo->GetStretch();
  // Multiplies the projectile's own stretch instead of replacing it: 2 overall, 1.5 on x, 1.1
  // random and 1 of its own make 3.3.
  pmo->StretchModel(FLOAT3D(m_fStretchAllErupt * m_fStretchXErupt * vRandom(1) * vOwn(1),
                            m_fStretchAllErupt * m_fStretchYErupt * vRandom(2) * vOwn(2),
                            m_fStretchAllErupt * m_fStretchZErupt * vRandom(3) * vOwn(3)));
  pen->ModelChangeNotify();
}

void CEruptor::EruptRandom() {
  // Speed, pitch and heading are drawn in separate statements, as the order of evaluation within
  // one call's arguments is not fixed.
  const FLOAT fSpeed = RandomSpeed();
  const FLOAT fPitch = FRnd();
  const FLOAT fHeading = FRnd();
  // Each draw becomes an offset between minus and plus m_fAngle: 0.75 at 45 degrees gives 22.5.
  // The offsets are relative until RelativeToAbsolute adds the eruptor's placement.
  CPlacement3D pl(FLOAT3D(0.0f, 0.0f, 0.0f),
                  ANGLE3D((2.0f * fHeading - 1.0f) * m_fAngle, (2.0f * fPitch - 1.0f) * m_fAngle, 0.0f));
  pl.RelativeToAbsolute(GetPlacement());
  LaunchEruption(pl, fSpeed);
}

void CEruptor::ShootAtTarget(CEntity *penTarget) {
  // The flag test also guards the cast below, which is valid only for movable entities.
  if (penTarget == nullptr || !(penTarget->GetPhysicsFlags() & EPF_MOVABLE)) return;
  const CMovableEntity &enTarget = *static_cast<CMovableEntity *>(penTarget);
  CPlacement3D pl = GetPlacement();
  FLOAT fSpeed = RandomSpeed();
  const FLOAT3D vFrom = pl.pl_PositionVector;
  const FLOAT3D vTarget = enTarget.GetPlacement().pl_PositionVector;

  if (m_bShootInArc) {
    EruptorArcShot as;
    // The eruptor's own pitch is the launch pitch. When no arc reaches the target, nothing is
    // launched.
    if (!SolveArcShot(vFrom, pl.pl_OrientationAngle(2), vTarget, enTarget.en_vCurrentTranslationAbsolute,
                      enTarget.en_vGravityDir, enTarget.en_fGravityA, as)) {
      return;
    }
    // In arc mode the angle limits the heading only. Normalizing wraps the difference, so headings
    // of 350 and 10 are 20 degrees apart, not 340.
    if (std::fabs(NormalizeAngle(pl.pl_OrientationAngle(1) - as.as_aHeading)) > m_fAngle) return;
    pl.pl_OrientationAngle(1) = as.as_aHeading;
    // Replaces the random speed, since only the solved one reaches the target.
    fSpeed = as.as_fSpeed;
  } else {
    FLOAT3D vToTarget = vTarget - vFrom;
    vToTarget.SafeNormalize();
    FLOAT3D vFacing;
    AnglesToDirectionVector(pl.pl_OrientationAngle, vFacing);
    // The mirrored cone behind the eruptor lets a shot through as well.
    if (std::fabs(vToTarget % vFacing) < Cos(m_fAngle)) return;
    DirectionVectorToAngles(vToTarget, pl.pl_OrientationAngle);
  }
  LaunchEruption(pl, fSpeed);
}

// --- the states ---

BOOL CEruptor::Active(const CEntityEvent &) {
  Jump(StateActive, StateActive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEruptor::H0x00d50001_Active_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // The loop runs above this wait, so an event it leaves unhandled, such as the environment
    // stop, arrives here.
    Call(StateActive_01, StateEruptLoop, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EEnvironmentStop:
    Jump(StateActive_01, StateInactive, FALSE, EVoid());
    return TRUE;
  default:
    // Passing the event down is what lets a trigger reach Main_01.
    return FALSE;
  }
}

BOOL CEruptor::Inactive(const CEntityEvent &) {
  Jump(StateInactive, StateInactive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEruptor::H0x00d50004_Inactive_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EEnvironmentStart:
    Jump(StateInactive_01, StateActive, FALSE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CEruptor::EruptLoop(const CEntityEvent &) {
  // Enters at the spawn-time wait, so the first eruption comes m_fTime after activation, not at
  // once.
  Jump(StateEruptLoop, StateEruptLoop_06, FALSE, EInternal());
  return TRUE;
}

BOOL CEruptor::H0x00d50008_EruptLoop_02(const CEntityEvent &) {
  EruptRandom();
  // The extra wait is fixed, not drawn.
  if (m_fRandomWait > 0.0f) {
    // Adds to the spawn time: 1 second and an extra 0.5 make 1.5 between eruptions.
    SetTimerAfter(m_fRandomWait);
    Jump(StateEruptLoop_02, StateEruptLoop_03, FALSE, EBegin());
  } else {
    Jump(StateEruptLoop_02, StateEruptLoop_05, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CEruptor::H0x00d5000c_EruptLoop_06(const CEntityEvent &) {
  SetTimerAfter(m_fTime);
  Jump(StateEruptLoop_06, StateEruptLoop_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEruptor::Main(const CEntityEvent &) {
  InitModelHolder();
  // Has to run before the states start, because they use the repaired values without checking them
  // again.
  RepairProperties();
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Below the eruption's states: a trigger reaches it whether the eruptor is active or not.
BOOL CEruptor::H0x00d5000e_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETrigger:
    // The causer may be null or immovable; ShootAtTarget then does nothing.
    ShootAtTarget(static_cast<const ETrigger &>(ee).penCauser.get());
    return TRUE;
  case EVENTCODE_EBegin:
    // The eruptor starts inactive, so random eruptions wait for an environment start event.
    Call(StateMain_01, StateInactive, FALSE, EVoid());
    return TRUE;
  default:
    return TRUE;
  }
}

BOOL CEruptor::H0x00d50010_Main_03(const CEntityEvent &) {
  Destroy();
  return TRUE;
}
