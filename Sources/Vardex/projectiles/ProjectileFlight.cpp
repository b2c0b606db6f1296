// The projectile's flight: the six flight procedures, what counts as a hit, the hit itself, guided steering,
// and the engine hooks that take part in the flight.
#include "projectiles/Projectile.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"

#include <Engine/Base/Stream.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>

namespace {

// Guided flight steers every this many seconds.
constexpr TIME SteeringStep = 0.1f;
// Nearer than this the direction to the target is undefined: the step is skipped.
constexpr FLOAT SteeringEpsilon = 0.001f;
// A target this far off the heading (degrees) is turned to without jitter; the fast kind loops up.
constexpr FLOAT OffCourseAngle = 30.0f;
// The fast kind: a touch whose velocity meets the surface at a cosine no larger than this only grazes it.
constexpr FLOAT GrazingCosine = 0.35f;
// A big beast projectile this near its target bursts this long after.
constexpr FLOAT BurstDistance = 20.0f;
constexpr TIME BurstDelay = 1.5f;
// A sliding projectile slower than this share of its launch speed hits at the wall it touches.
constexpr FLOAT SlideHitSpeedRatio = 0.25f;
// A grenade bounces audibly only above this speed.
constexpr FLOAT BounceSoundSpeed = 3.0f;
// The touch direction is the last step's movement when it is longer than this.
constexpr FLOAT TouchDirectionMinMove = 0.5f;

bool IsWall(const CEntity *pen) {
  return ((ULONG)pen->GetRenderType() & (ULONG)RT_BRUSH) != 0;
}

} // namespace

// The engine has taken the speed into a surface off the velocity by the time its touch arrives; a propelled
// projectile came in at the speed its drive keeps, a free one as it moves now.
FLOAT3D CProjectile::IncomingVelocity() const {
  if (!en_bFreeFlight) {
    const FLOAT3D vDriven = GetRotationMatrix() * GetDesiredTranslation();
    if (vDriven.Length() > 0.0f) return vDriven;
  }
  return en_vCurrentTranslationAbsolute;
}

// --- hit rules ---

BOOL CProjectile::SameTypeRuleHolds(CEntity *penOther) const {
  const CProjectile *penProjectile = VX_AS(CProjectile, penOther);
  return m_bCanHitSameType || penProjectile == nullptr || penProjectile->m_prtType != m_prtType;
}

BOOL CProjectile::PassRuleHolds(CEntity *penOther) const {
  const bool bLauncherSpared =
      penOther == m_penLauncher.get() && _pTimer->CurrentTick() <= m_tmIgnoreLauncherUntil;
  return !bLauncherSpared && SameTypeRuleHolds(penOther) && !IsOfClass(penOther, CLASSNAME_TWISTER);
}

BOOL CProjectile::HitOverlapAtStart() {
  CEntity *penObstacle = nullptr;
  if (!CheckForCollisionNow(0, &penObstacle) || penObstacle == nullptr) return FALSE;
  ProjectileTouch(penObstacle);
  return TRUE;
}

// --- the hit ---

void CProjectile::ProjectileTouch(CEntity *penHit) {
  ProjectileHit();

  FLOAT3D vDirection = en_vMovedLastTick;
  if (vDirection.Length() > TouchDirectionMinMove) {
    vDirection.Normalize();
  } else {
    vDirection = -en_vGravityDir;
  }
  const FLOAT fMultiplier = GetGravixDamageMultiplier(m_penLauncher.get());
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
  const FLOAT fDamage = fMultiplier * m_fDirectDamage;

  const bool bFlame = m_prtType == PRT_FLAME || m_prtType == PRT_SHOOTER_FLAME;
  if (bFlame && m_fLingerTime > 0.0f) {
    if (penHit == m_penLastHit.get()) return;
    m_penLastHit = penHit;
    const EntityInfo *pei = static_cast<const EntityInfo *>(penHit->GetEntityInfo());
    const bool bIce = pei != nullptr && pei->iBodyType == EIBT_ICE;
    if (!bIce && !IsOfClass(penHit, CLASSNAME_AIR_ELEMENTAL))
      SpawnFlame(m_penLauncher.get(), penHit, vPosition);
    if (!bIce)
      InflictDirectDamage(penHit, ExistingEntity(m_penLauncher), DMT_BURNING, fDamage, vPosition, vDirection);
    return;
  }
  if (m_prtType == PRT_AIRELEMENTAL_WIND) {
    if (penHit == m_penLastHit.get()) return;
    m_penLastHit = penHit;
  }
  InflictDirectDamage(penHit, ExistingEntity(m_penLauncher), DMT_PROJECTILE, fDamage, vPosition, vDirection);
}

void CProjectile::ProjectileHit() {
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
  if (m_bExplode) {
    InflictRangeDamage(ExistingEntity(m_penLauncher), DMT_EXPLOSION,
                       GetGravixDamageMultiplier(m_penLauncher.get()) * m_fRangeDamage, vPosition,
                       m_fDamageHotSpot, m_fDamageFallOff);
  }
  if (m_fSoundRange > 0.0f && IsDerivedFromClass(m_penLauncher.get(), CLASSNAME_PLAYER)) {
    ESound eSound;
    eSound.stSound = SOUND_PROJECTILEHIT;
    eSound.penOwner = m_penLauncher;
    const FLOAT3D vExtent(m_fSoundRange, m_fSoundRange, m_fSoundRange);
    SendEventInRange(eSound, FLOATaabbox3D(vPosition - vExtent, vPosition + vExtent));
  }
}

FLOAT CProjectile::GetRotationSpeed(ANGLE aAngle, FLOAT fMaxSpeed, TIME tmTime) {
  if (-fMaxSpeed * tmTime > aAngle) return -fMaxSpeed;
  if (fMaxSpeed * tmTime < aAngle) return fMaxSpeed;
  return aAngle / tmTime;
}

void CProjectile::BounceSound() {
  if (m_prtType != PRT_GRENADE || en_vCurrentTranslationAbsolute.Length() <= BounceSoundSpeed) return;
  m_soSound.Set3DParameters(20.0f, 2.0f, 1.0f, 1.0f);
  PlaySoundA(m_soSound, SOUND_GRENADE_BOUNCE, SOF_3D);
}

// --- guided steering ---

void CProjectile::SteerTowardTarget() {
  CEntity *penTarget = m_penTarget.get();
  if (penTarget == nullptr) return;
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;

  // Aim at the target's first body spot; a target that describes no body is aimed at where it stands.
  FLOAT3D vAim = penTarget->GetPlacement().pl_PositionVector;
  const EntityInfo *pei = static_cast<const EntityInfo *>(penTarget->GetEntityInfo());
  if (pei != nullptr) GetEntityInfoPosition(penTarget, pei->vEyeSpot, vAim);
  const FLOAT3D vDelta = vAim - vPosition;
  const FLOAT fDistance = vDelta.Length();
  if (fDistance < SteeringEpsilon) return;
  const FLOAT3D vDirection = vDelta / fDistance;

  const ANGLE aHeading = GetRelativeHeading(vDirection);
  const bool bFast = m_pmtMovingType == MoveGuidedFast;
  const FLOAT fHeadingSpeed = GetRotationSpeed(aHeading, bFast ? 5.0f : m_fRotationSpeed, SteeringStep);
  // 1 straight ahead, 0 straight behind.
  const FLOAT fOffAngle = std::trunc(Abs(aHeading));
  const FLOAT fAhead = (180.0f - fOffAngle) / 180.0f;
  const FLOAT fFar = std::max(fDistance / 100.0f, 1.0f);
  const FLOAT fWander = std::min(fDistance / 50.0f, 4.0f);

  switch (m_pmtMovingType) {
  case MoveGuided: {
    SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, -fFar * m_fGuidedSpeed * (0.5f + 0.5f * fAhead)));
    m_fRotationSpeed = (1.0f + 0.5f * fAhead) * 75.0f;
    const FLOAT fJitterHeading = (FRnd() - 0.5f) * 180.0f * fWander;
    const FLOAT fJitterPitch = (FRnd() - 0.5f) * 90.0f * fWander;
    if (fOffAngle >= OffCourseAngle) {
      SetDesiredRotation(ANGLE3D(fHeadingSpeed, 40.0f * fWander, 0.0f));
    } else {
      const FLOAT fPitchSpeed =
          GetRotationSpeed(GetRelativePitch(vDirection), 1.5f * m_fRotationSpeed, SteeringStep);
      SetDesiredRotation(ANGLE3D(fHeadingSpeed + fJitterHeading, fPitchSpeed + fJitterPitch, 0.0f));
    }
    break;
  }
  case MoveGuidedFast: {
    SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, -fFar * m_fGuidedSpeed * (10.0f - 9.0f * fAhead)));
    m_fRotationSpeed = (1.0f + 0.5f * fAhead) * 110.0f;
    if (fOffAngle < OffCourseAngle) {
      m_bWasOnCourse = TRUE;
      const FLOAT fPitchSpeed =
          GetRotationSpeed(GetRelativePitch(vDirection), 1.5f * m_fRotationSpeed, SteeringStep);
      SetDesiredRotation(ANGLE3D(fHeadingSpeed, fPitchSpeed, 0.0f));
    } else {
      if (m_bWasOnCourse) {
        CPlacement3D pl = GetPlacement();
        pl.pl_OrientationAngle(3) = 0.0f;
        SetPlacement(pl);
      }
      m_bWasOnCourse = FALSE;
      SetDesiredRotation(ANGLE3D(fHeadingSpeed, 400.0f, 0.0f));
    }
    break;
  }
  case MoveGuidedSlide: {
    SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, -fFar * 30.0f * (0.5f + 0.5f * fAhead)));
    m_fRotationSpeed = (1.0f + 0.5f * fAhead) * 75.0f;
    const FLOAT fJitterHeading = (FRnd() - 0.5f) * 180.0f * fWander;
    SetDesiredRotation(
        ANGLE3D(fHeadingSpeed + (fOffAngle >= OffCourseAngle ? 0.0f : fJitterHeading), 0.0f, 0.0f));
    break;
  }
  default:
    break;
  }
}

// --- the flight procedures ---
// Each wait block consumes its EBegin; a hit that counts stops the timer and goes to the procedure's return.

// What every wait block does with the death event: a projectile that hits on death hits and ends.
#define VX_FLIGHT_END(This, ReturnState)                                                                     \
  do {                                                                                                       \
    UnsetTimer();                                                                                            \
    Jump(This, ReturnState, FALSE, EInternal());                                                             \
  } while (false)

#define VX_FLIGHT_DEATH(This, ReturnState)                                                                   \
  case EVENTCODE_EDeath:                                                                                     \
    if (m_bHitOnDeath) {                                                                                     \
      ProjectileHit();                                                                                       \
      VX_FLIGHT_END(This, ReturnState);                                                                      \
    }                                                                                                        \
    return TRUE

// ProjectileFly: a hit by touch or pass, or the timer.
BOOL CProjectile::ProjectileFly(const CEntityEvent &) {
  if (HitOverlapAtStart()) {
    Return(StateProjectileFly, EEnd());
    return TRUE;
  }
  SetTimerAfter(m_fFlyTime);
  Jump(StateProjectileFly, StateProjectileFly_01, FALSE, EBegin());
  return TRUE;
}

BOOL CProjectile::H0x01f50002_ProjectileFly_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    ProjectileHit();
    Jump(StateProjectileFly_01, StateProjectileFly_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch: {
    m_tmIgnoreLauncherUntil = 0.0f;
    CEntity *penOther = static_cast<const ETouch &>(ee).penOther.get();
    if (penOther != nullptr && SameTypeRuleHolds(penOther)) {
      ProjectileTouch(penOther);
      VX_FLIGHT_END(StateProjectileFly_01, StateProjectileFly_02);
    }
    return TRUE;
  }
  case EVENTCODE_EPass: {
    CEntity *penOther = static_cast<const EPass &>(ee).penOther.get();
    if (penOther != nullptr && PassRuleHolds(penOther)) {
      ProjectileTouch(penOther);
      VX_FLIGHT_END(StateProjectileFly_01, StateProjectileFly_02);
    }
    return TRUE;
  }
    VX_FLIGHT_DEATH(StateProjectileFly_01, StateProjectileFly_02);
  default:
    return FALSE;
  }
}

// ProjectileSlide: walls slow it and bounce it; it hits what is no wall, or a wall once it has slowed down.
BOOL CProjectile::ProjectileSlide(const CEntityEvent &) {
  if (HitOverlapAtStart()) {
    Return(StateProjectileSlide, EEnd());
    return TRUE;
  }
  SetTimerAfter(m_fFlyTime);
  Jump(StateProjectileSlide, StateProjectileSlide_01, FALSE, EBegin());
  return TRUE;
}

BOOL CProjectile::H0x01f50014_ProjectileSlide_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    ProjectileHit();
    Jump(StateProjectileSlide_01, StateProjectileSlide_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch: {
    m_tmIgnoreLauncherUntil = 0.0f;
    CEntity *penOther = static_cast<const ETouch &>(ee).penOther.get();
    if (penOther == nullptr) return TRUE;
    const bool bWall = IsWall(penOther);
    // A player's flame sets the first brush it touches on fire.
    if (m_prtType == PRT_FLAME && bWall && !m_bBrushBurned) {
      SpawnFlame(m_penLauncher.get(), penOther, GetPlacement().pl_PositionVector);
      m_bBrushBurned = TRUE;
    }
    if (bWall) BounceSound();
    if (!bWall && SameTypeRuleHolds(penOther)) {
      ProjectileTouch(penOther);
      VX_FLIGHT_END(StateProjectileSlide_01, StateProjectileSlide_02);
      return TRUE;
    }
    if (en_vCurrentTranslationAbsolute.Length() < SlideHitSpeedRatio * GetDesiredTranslation().Length()) {
      ProjectileHit();
      VX_FLIGHT_END(StateProjectileSlide_01, StateProjectileSlide_02);
    }
    return TRUE;
  }
  case EVENTCODE_EPass: {
    CEntity *penOther = static_cast<const EPass &>(ee).penOther.get();
    if (penOther == nullptr || !PassRuleHolds(penOther)) return TRUE;
    ProjectileTouch(penOther);
    // The flame burns its way through enemies, the wind blast sweeps through everything that moves.
    const bool bGoesThrough =
        (m_prtType == PRT_FLAME && IsDerivedFromClass(penOther, CLASSNAME_ENEMY_BASE)) ||
        (m_prtType == PRT_AIRELEMENTAL_WIND &&
         IsDerivedFromClass(penOther, CMovableEntity_DLLClass.dec_strName));
    if (!bGoesThrough) VX_FLIGHT_END(StateProjectileSlide_01, StateProjectileSlide_02);
    return TRUE;
  }
    VX_FLIGHT_DEATH(StateProjectileSlide_01, StateProjectileSlide_02);
  default:
    return FALSE;
  }
}

// ProjectileFlyRebounding: mirrored off brushes while it has rebounds left.
BOOL CProjectile::ProjectileFlyRebounding(const CEntityEvent &) {
  if (HitOverlapAtStart()) {
    Return(StateProjectileFlyRebounding, EEnd());
    return TRUE;
  }
  SetTimerAfter(m_fFlyTime);
  Jump(StateProjectileFlyRebounding, StateProjectileFlyRebounding_01, FALSE, EBegin());
  return TRUE;
}

BOOL CProjectile::H0x01f50017_ProjectileFlyRebounding_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    ProjectileHit();
    Jump(StateProjectileFlyRebounding_01, StateProjectileFlyRebounding_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch: {
    m_tmIgnoreLauncherUntil = 0.0f;
    const ETouch &eTouch = static_cast<const ETouch &>(ee);
    CEntity *penOther = eTouch.penOther.get();
    if (penOther == nullptr) return TRUE;
    if (penOther->GetRenderType() == RT_BRUSH && m_iBouncesLeft > 0) {
      // The mirror is the same whichever side the plane's normal points to. The orientation is mirrored in
      // its up and forward axes and its side axis made again from them, so that it stays a rotation
      // (mirroring all three would turn it inside out) and keeps the propelled flight going along the
      // mirrored velocity.
      const FLOAT3D vNormal = eTouch.plCollision.Normal();
      auto mirror = [&](const FLOAT3D &v) { return v - vNormal * (2.0f * (v % vNormal)); };
      en_vCurrentTranslationAbsolute = mirror(IncomingVelocity());
      FLOATmatrix3D mRotation = GetRotationMatrix();
      const FLOAT3D vUp = mirror(mRotation.GetColumn(2));
      const FLOAT3D vBack = mirror(mRotation.GetColumn(3));
      mRotation.SetColumn(1, vUp * vBack);
      mRotation.SetColumn(2, vUp);
      mRotation.SetColumn(3, vBack);
      CPlacement3D pl = GetPlacement();
      DecomposeRotationMatrixNoSnap(pl.pl_OrientationAngle, mRotation);
      SetPlacement(pl);
      m_iBouncesLeft--;
      return TRUE;
    }
    if (SameTypeRuleHolds(penOther)) {
      ProjectileTouch(penOther);
      VX_FLIGHT_END(StateProjectileFlyRebounding_01, StateProjectileFlyRebounding_02);
    }
    return TRUE;
  }
  case EVENTCODE_EPass: {
    CEntity *penOther = static_cast<const EPass &>(ee).penOther.get();
    if (penOther != nullptr && PassRuleHolds(penOther)) {
      ProjectileTouch(penOther);
      VX_FLIGHT_END(StateProjectileFlyRebounding_01, StateProjectileFlyRebounding_02);
    }
    return TRUE;
  }
    VX_FLIGHT_DEATH(StateProjectileFlyRebounding_01, StateProjectileFlyRebounding_02);
  default:
    return FALSE;
  }
}

// The three guided flights share their loop: a steering step every 0.1 s until the flight time is up, then
// the end without a hit of its own. Walls are the engine's business, but for the fast kind.
BOOL CProjectile::StartGuidedFlight(const GuidedFlight &gf) {
  if (HitOverlapAtStart()) {
    Return(gf.gf_slProcedure, EEnd());
    return TRUE;
  }
  Jump(gf.gf_slProcedure, gf.gf_slStep, FALSE, EInternal());
  return TRUE;
}

BOOL CProjectile::GuidedStep(const GuidedFlight &gf) {
  if (_pTimer->CurrentTick() >= m_fStartTime + m_fFlyTime) {
    Jump(gf.gf_slStep, gf.gf_slReturn, FALSE, EInternal());
    return TRUE;
  }
  GuidedStepPrelude();
  SteerTowardTarget();
  SetTimerAfter(SteeringStep);
  Jump(gf.gf_slStep, gf.gf_slWait, FALSE, EBegin());
  return TRUE;
}

BOOL CProjectile::WaitForGuidedStep(const CEntityEvent &ee, const GuidedFlight &gf) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    UnsetTimer();
    Jump(gf.gf_slWait, gf.gf_slNextStep, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch:
    if (m_pmtMovingType != MoveGuidedFast) return FALSE;
    if (GuidedTouchHits(static_cast<const ETouch &>(ee))) VX_FLIGHT_END(gf.gf_slWait, gf.gf_slReturn);
    return TRUE;
  case EVENTCODE_EPass: {
    CEntity *penOther = static_cast<const EPass &>(ee).penOther.get();
    if (penOther != nullptr && GuidedPassHits(penOther)) {
      ProjectileTouch(penOther);
      VX_FLIGHT_END(gf.gf_slWait, gf.gf_slReturn);
    }
    return TRUE;
  }
    VX_FLIGHT_DEATH(gf.gf_slWait, gf.gf_slReturn);
  default:
    return FALSE;
  }
}

BOOL CProjectile::ProjectileGuidedFly(const CEntityEvent &) {
  return StartGuidedFlight(GuidedFly);
}

BOOL CProjectile::H0x01f50005_ProjectileGuidedFly_01(const CEntityEvent &ee) {
  return WaitForGuidedStep(ee, GuidedFly);
}

BOOL CProjectile::H0x01f50007_ProjectileGuidedFly_03(const CEntityEvent &) {
  return GuidedStep(GuidedFly);
}

BOOL CProjectile::ProjectileGuidedFastFly(const CEntityEvent &) {
  return StartGuidedFlight(GuidedFastFly);
}

BOOL CProjectile::H0x01f5000a_ProjectileGuidedFastFly_01(const CEntityEvent &ee) {
  return WaitForGuidedStep(ee, GuidedFastFly);
}

BOOL CProjectile::H0x01f5000c_ProjectileGuidedFastFly_03(const CEntityEvent &) {
  return GuidedStep(GuidedFastFly);
}

BOOL CProjectile::ProjectileGuidedSlide(const CEntityEvent &) {
  return StartGuidedFlight(GuidedSlide);
}

BOOL CProjectile::H0x01f5000f_ProjectileGuidedSlide_01(const CEntityEvent &ee) {
  return WaitForGuidedStep(ee, GuidedSlide);
}

BOOL CProjectile::H0x01f50011_ProjectileGuidedSlide_03(const CEntityEvent &) {
  return GuidedStep(GuidedSlide);
}

void CProjectile::GuidedStepPrelude() {
  if (m_pmtMovingType != MoveGuidedFast || m_prtType != PRT_BEAST_BIG_PROJECTILE) return;
  // A big beast projectile near its target bursts a little later.
  const TIME tmNow = _pTimer->CurrentTick();
  if (m_penTarget != nullptr && DistanceTo(this, m_penTarget.get()) < BurstDistance &&
      m_fStartTime + m_fFlyTime - tmNow > BurstDelay) {
    m_fFlyTime = tmNow - m_fStartTime + BurstDelay;
  }
}

// The fast kind's touch (the other kinds leave touches to the engine's collision): a hit, but not on a
// demon and not when it merely grazes the surface.
BOOL CProjectile::GuidedTouchHits(const ETouch &eTouch) {
  m_tmIgnoreLauncherUntil = 0.0f;
  CEntity *penOther = eTouch.penOther.get();
  if (penOther == nullptr || !SameTypeRuleHolds(penOther) || IsOfClass(penOther, CLASSNAME_DEMON))
    return FALSE;
  // A projectile at rest has no direction to meet the surface with: it grazes.
  const FLOAT3D vIncoming = IncomingVelocity();
  const FLOAT fSpeed = vIncoming.Length();
  if (fSpeed <= 0.0f) return FALSE;
  const FLOAT fCosine = (vIncoming / fSpeed) % eTouch.plCollision.Normal();
  if (Abs(fCosine) <= GrazingCosine) return FALSE;
  ProjectileTouch(penOther);
  return TRUE;
}

BOOL CProjectile::GuidedPassHits(CEntity *penOther) const {
  if (!PassRuleHolds(penOther)) return FALSE;
  const bool bSparesProjectiles = m_pmtMovingType == MoveGuidedFast &&
                                  (m_prtType == PRT_DEMON_FIREBALL || m_prtType == PRT_BEAST_BIG_PROJECTILE);
  return !(bSparesProjectiles && IsOfClass(penOther, CLASSNAME_PROJECTILE));
}

// --- engine hooks of the flight ---

void CProjectile::PreMoving() {
  if (m_tmBoxChangeDelay > 0.0f && _pTimer->CurrentTick() > m_fStartTime + m_tmBoxChangeDelay) {
    ChangeCollisionBoxIndexWhenPossible(1);
    m_tmBoxChangeDelay = 0.0f;
  }
  CMovableModelEntity::PreMoving();
}

void CProjectile::PostMoving() {
  CMovableModelEntity::PostMoving();
  const FLOAT fSpeed = en_vCurrentTranslationAbsolute.Length();
  if (fSpeed > 0.0f) m_vLastFlightDirection = en_vCurrentTranslationAbsolute / fSpeed;
  if (m_prtType != PRT_FLAME && m_prtType != PRT_SHOOTER_FLAME) return;
  // A flame goes out, without lingering, in anything but air.
  CWorld *pwo = GetWorld();
  if (pwo == nullptr) return;
  if ((pwo->GetContentType(en_iDnContent).ct_ulFlags & CTF_BREATHABLE) == 0) {
    m_fLingerTime = 0.0f;
    SendEvent(EEnd());
  }
}

void CProjectile::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // A demon fireball takes one cannon-ball hit to die; a flame dies in a moving brush.
  if (m_prtType == PRT_DEMON_FIREBALL && dmtType == DMT_CANNONBALL) fDamageAmmount *= 10001.0f;
  if (m_prtType == PRT_FLAME && IsOfClass(penInflictor, CLASSNAME_MOVING_BRUSH)) Destroy();
  CMovableModelEntity::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

void CProjectile::DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) {
  CMovableModelEntity::DumpSync_t(strm, iExtensiveSyncCheck);
  strm.FPrintF_t("projectile type: %d\n", (int)m_prtType);
  strm.FPrintF_t("launcher:");
  CEntity *penLauncher = m_penLauncher.get();
  if (penLauncher != nullptr) {
    const FLOAT3D &v = penLauncher->GetPlacement().pl_PositionVector;
    strm.FPrintF_t("id:%05d '%s'(%s) (%g, %g, %g)\n", (int)penLauncher->en_ulID,
                   penLauncher->GetName().c_str(), penLauncher->GetClass()->dec_strName, (double)v(1),
                   (double)v(2), (double)v(3));
  } else {
    strm.FPrintF_t("<none>\n");
  }
}
