/*
 * A homing flare that lights its surroundings, steers at its target in short steps and destroys
 * itself after a hit or when its time is up. Main sets up the entity and calls the Fly procedure
 * through Main_01. Fly loops between Fly_03, which checks whether to go on and sets the timer, and
 * Fly_01, which steers and then waits for the timer or a hit. When the loop ends, Fly_04 returns
 * EEnd and Main_02 removes the flare. m_bFlying carries the news of a hit from Fly_01 to Fly_03.
 */
#include "projectiles/DevilProjectile.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

// The light source has no entry in this table, which is why Read_t has to build it again.
VX_PROPERTIES(CDevilProjectile){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1FF01, m_penLauncher, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1FF02, m_penTarget, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FF0A, m_tmIgnoreLauncherUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FF0B, m_tmStartTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1FF0C, m_vAimDirection, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1FF0D, m_bFlying, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1FF14, m_soFlare, "", 0, 0),
};
VX_COMPONENTS(CDevilProjectile){
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_LIGHT, "EFNMClasses\\Light.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Enemies\\Devil\\Flare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModels\\Enemies\\Devil\\12.tex"),
};
VX_STATE_TABLE(CDevilProjectile);
VX_CLASS_RECORD_PLAIN(CDevilProjectile, VX_PROPERTY_COUNT(CDevilProjectile),
                      VX_COMPONENT_COUNT(CDevilProjectile), CMovableModelEntity_DLLClass,
                      CLASSNAME_DEVIL_PROJECTILE, "", 511);

VX_DEFINE_EVENT(EDevilProjectile, EVENTCODE_EDevilProjectile)

namespace {

constexpr COLOR FlareLightColor = 0x00808000UL;
constexpr FLOAT FlareLightFallOff = 5.0f;
constexpr TIME IgnoreLauncherTime = 1.0f;
constexpr TIME LongestFlight = 15.0f;
constexpr TIME AimInterval = 0.1f;
constexpr FLOAT AimHeight = 2.0f;
constexpr FLOAT FlightSpeed = 30.0f;
// Full turning speed beyond this heading off the aim; less in proportion within it.
constexpr ANGLE FullTurnAngle = 20.0f;
// Equals the factor 10 in Steer times FullTurnAngle, so the turning speed has no jump at the
// limit. Change the three together.
constexpr ANGLE FullTurnSpeed = 200.0f;
constexpr FLOAT FlareDamage = 15.0f;

} // namespace

CDevilProjectile::CDevilProjectile() = default;
CDevilProjectile::~CDevilProjectile() = default;

void CDevilProjectile::SetDefaultProperties() {
  m_penLauncher = nullptr;
  m_penTarget = nullptr;
  m_tmIgnoreLauncherUntil = 0.0f;
  m_tmStartTime = 0.0f;
  m_vAimDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_bFlying = FALSE;
  VX_OWN_SOUND_OBJECTS(CDevilProjectile);
  CMovableModelEntity::SetDefaultProperties();
}

void CDevilProjectile::Read_t(CTStream *pstr) {
  CMovableModelEntity::Read_t(pstr);
  SetupLightSource();
}

// A predictor is a temporary copy of the entity that runs ahead of it; giving it no light keeps
// the flare from lighting the scene twice.
CLightSource *CDevilProjectile::GetLightSource() {
  return IsPredictor() ? nullptr : &m_lsLightSource;
}

void CDevilProjectile::SetupLightSource() {
  CLightSource lsNew;
  lsNew.ls_ulFlags = LSF_MOVING_NO_SHADOWS;
  lsNew.ls_rHotSpot = 0.0f;
  lsNew.ls_rFallOff = FlareLightFallOff;
  lsNew.ls_colColor = FlareLightColor;
  lsNew.ls_penEntity = this;
  m_lsLightSource.SetLightSource(lsNew);
}

// vAim is written only when the result is true. A destroyed target can still be held by the
// pointer, hence the second test.
bool CDevilProjectile::AimPoint(FLOAT3D &vAim) const {
  const CEntity *penTarget = m_penTarget.get();
  if (penTarget == nullptr || penTarget->IsDestroyed()) return false;
  vAim =
      penTarget->GetPlacement().pl_PositionVector + penTarget->GetRotationMatrix().GetColumn(2) * AimHeight;
  return true;
}

void CDevilProjectile::Steer() {
  FLOAT3D vAim;
  // With nothing to home in on, the flare flies straight on.
  if (!AimPoint(vAim)) {
    SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
    SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, -FlightSpeed));
    return;
  }
  const FLOAT3D vPosition = GetPlacement().pl_PositionVector;
  m_vAimDirection = vAim - vPosition;
  m_vAimDirection.SafeNormalize();

  // Wrapped to -180..180 degrees, so the flare turns the shorter way round.
  const ANGLE aHeading = NormalizeAngle(GetRelativeHeading(m_vAimDirection));
  // A heading 5 degrees off gives 50 degrees per second; one 90 degrees off would give 900 and is
  // held at 200 below.
  ANGLE aSpeed = 10.0f * aHeading;
  if (aHeading < -FullTurnAngle) aSpeed = -FullTurnSpeed;
  if (aHeading > FullTurnAngle) aSpeed = FullTurnSpeed;
  SetDesiredRotation(ANGLE3D(aSpeed, 0.0f, 0.0f));

  // In the flare's own frame the sideways part is dropped, and turning alone corrects it. An
  // offset of (3, 3, -4) becomes (0, 0.6, -0.8), a velocity of (0, 18, -24). Height is gained by
  // this velocity, never by pitching.
  FLOAT3D vOffset = !GetRotationMatrix() * (vAim - vPosition);
  vOffset(1) = 0.0f;
  vOffset.SafeNormalize();
  SetDesiredTranslation(vOffset * FlightSpeed);
}

BOOL CDevilProjectile::Main(const CEntityEvent &ee) {
  // Any other event leaves both pointers as they were; without a target the flare flies straight
  // on.
  if (const EDevilProjectile *peInit = dynamic_cast<const EDevilProjectile *>(&ee)) {
    m_penLauncher = peInit->penLauncher;
    m_penTarget = peInit->penTarget;
  }
  // Has to come before SetModel, which works on the model object made here.
  InitAsModel();
  SetPhysicsFlags(EPF_PROJECTILE_PROPELLED);
  SetCollisionFlags(ECF_ENERGY_SHOT);
  SetModel(MODEL_FLARE);
  SetModelMainTexture(TEXTURE_FLARE);
  SetupLightSource();
  const TIME tmNow = _pTimer->CurrentTick();
  m_tmIgnoreLauncherUntil = tmNow + IgnoreLauncherTime;
  m_tmStartTime = tmNow;
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDevilProjectile::H0x01ff0007_Main_02(const CEntityEvent &) {
  Destroy();
  return TRUE;
}

BOOL CDevilProjectile::Fly(const CEntityEvent &) {
  // Must be set before the jump, since Fly_03 ends the flight at once when it is FALSE.
  m_bFlying = TRUE;
  Jump(StateFly, StateFly_03, FALSE, EInternal());
  return TRUE;
}

BOOL CDevilProjectile::H0x01ff0002_Fly_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Steer();
    return TRUE;
  case EVENTCODE_ETimer:
    // Fly_02 leads straight on to Fly_03, which decides whether another round follows.
    Jump(StateFly_01, StateFly_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch:
    // After touching something, the flare can hit its own launcher even within the first second.
    m_tmIgnoreLauncherUntil = 0.0f;
    return TRUE;
  case EVENTCODE_EPass: {
    CEntity *penOther = static_cast<const EPass &>(ee).penOther.get();
    // A flare started at tick time 10 passes through its launcher up to and including 11. A
    // twister is never hit, and the flight goes on through it.
    const bool bHit = (penOther == m_penLauncher ? _pTimer->CurrentTick() > m_tmIgnoreLauncherUntil : true) &&
                      !CEntity::IsOfClass(penOther, CLASSNAME_TWISTER);
    if (bHit && penOther != nullptr) {
      FLOAT3D vDirection;
      AnglesToDirectionVector(GetPlacement().pl_OrientationAngle, vDirection);
      InflictDirectDamage(penOther, ExistingEntity(m_penLauncher), DMT_PROJECTILE, FlareDamage,
                          GetPlacement().pl_PositionVector, vDirection);
      // With the flag cleared, Fly_03 ends the flight instead of starting a new round. The timer
      // is stopped so that a pending ETimer does not arrive in a later state.
      m_bFlying = FALSE;
      UnsetTimer();
      Jump(StateFly_01, StateFly_02, FALSE, EInternal());
    }
    return TRUE;
  }
  default:
    return FALSE;
  }
}

BOOL CDevilProjectile::H0x01ff0004_Fly_03(const CEntityEvent &) {
  // The time is tested only between rounds: a flare started at 20 ends at the first check at or
  // after 35.
  if (m_bFlying && _pTimer->CurrentTick() < m_tmStartTime + LongestFlight) {
    SetTimerAfter(AimInterval);
    // EBegin makes Fly_01 steer right away; the timer set above then ends that wait.
    Jump(StateFly_03, StateFly_01, FALSE, EBegin());
  } else {
    Jump(StateFly_03, StateFly_04, FALSE, EInternal());
  }
  return TRUE;
}
