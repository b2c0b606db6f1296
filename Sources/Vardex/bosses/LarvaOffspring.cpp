/*
 * Runs a launched offspring from its launch event to its destruction. Main stores the launcher,
 * sets up model, speed and health, and enters the guided slide, a loop of steering steps with a
 * timed wait between them. The wait ends the slide on a touch or on death, and the flight time
 * ends it otherwise; control then passes to the state that spawns the explosion and destroys the
 * entity. The launcher pointer serves for the choice of target, the grace period and the damage
 * credit. The start time must be set before the slide begins, because the flight limit is measured
 * from it.
 */
#include "bosses/LarvaOffspring.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "common/Global.h"
#include "enemy_ai/EnemyBase.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Plane.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

VX_PROPERTIES(CLarvaOffspring){
    // The number in a row identifies the property in saved games, so a row can gain a new field
    // only under an unused id, and existing ids must stay with their members.
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x16101, m_penLauncher, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x16105, m_penTarget, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1610B, m_tmIgnoreLauncher, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1610C, m_fFlyTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1610D, m_tmStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1610E, m_fDamageAmount, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1610F, m_fRangeDamageAmount, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16110, m_fDamageHotSpotRange, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16111, m_fDamageFallOffRange, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16112, m_fSoundRange, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x16113, m_bExplode, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16118, m_aRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x16119, m_fCollisionChangeDelay, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1611E, m_soEffect, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x16132, m_bFlag50, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x161FF, m_penPrediction, "", 0, 0),
};
// clang-format off
VX_COMPONENTS(CLarvaOffspring){
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_OFFSPRING, "EFNMModelsZT\\Enemies\\MechaLarva\\Projectile\\TailProjectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_OFFSPRING, "EFNMModelsZT\\Enemies\\MechaLarva\\Projectile\\TailProjectile.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_SQUEAK, "EFNMModelsZT\\Enemies\\MechaLarva\\Sounds\\Squeak.wav"),
};
// clang-format on
VX_STATE_TABLE(CLarvaOffspring);
VX_CLASS_RECORD_PLAIN(CLarvaOffspring, VX_PROPERTY_COUNT(CLarvaOffspring),
                      VX_COMPONENT_COUNT(CLarvaOffspring), CMovableModelEntity_DLLClass,
                      CLASSNAME_LARVA_OFFSPRING, "", 353);

VX_DEFINE_EVENT(ELaunchLarvaOffspring, EVENTCODE_ELaunchLarvaOffspring)

namespace {

// Seconds in which the launcher itself is not hit. The offspring starts out close to it and could
// otherwise strike it while leaving.
constexpr TIME IgnoreLauncherTime = 1.0f;
constexpr TIME FlightTime = 12.0f;
// Used with a minus sign below, since forward is the negative z axis.
constexpr FLOAT LaunchSpeed = 30.0f;
constexpr FLOAT ModelStretch = 4.0f;
constexpr FLOAT TouchDamage = 10.0f;
constexpr FLOAT StartHealth = 10.0f;
// The first step turns fast; later ones by how far off the target lies.
constexpr ANGLE FirstRotateSpeed = 275.0f;
constexpr ANGLE BaseRotateSpeed = 75.0f;
constexpr TIME SteeringStep = 0.1f;
// Nearer than this the direction to the aim point is undefined: the step is skipped.
constexpr FLOAT SteeringEpsilon = 0.001f;
// A target this far off the heading (degrees) is turned to without wobble.
constexpr FLOAT OffCourseAngle = 30.0f;
// The touch direction is the velocity when it is faster than this.
constexpr FLOAT TouchDirectionMinSpeed = 0.5f;
// Wall marks reach a polygon this near, the plane effect lifted off it.
constexpr FLOAT WallEffectReach = 3.5f;
constexpr FLOAT WallLift = 1.0f / 50.0f;
constexpr COLOR White = 0xFFFFFFFFUL;

} // namespace

CLarvaOffspring::CLarvaOffspring() = default;
CLarvaOffspring::~CLarvaOffspring() = default;

void CLarvaOffspring::SetDefaultProperties() {
  m_penLauncher = nullptr;
  m_penTarget = nullptr;
  m_tmIgnoreLauncher = 0.0f;
  m_fFlyTime = 0.0f;
  m_tmStart = 0.0f;
  m_fDamageAmount = 0.0f;
  m_fRangeDamageAmount = 0.0f;
  m_fDamageHotSpotRange = 0.0f;
  m_fDamageFallOffRange = 0.0f;
  m_fSoundRange = 0.0f;
  m_bExplode = FALSE;
  m_aRotateSpeed = 0.0f;
  m_fCollisionChangeDelay = 0.0f;
  m_bFlag50 = TRUE;
  m_penPrediction = nullptr;
  VX_OWN_SOUND_OBJECTS(CLarvaOffspring);
  // The base class sets its own defaults after those above, so a member it also assigned would end
  // with the base's value.
  CMovableModelEntity::SetDefaultProperties();
}

void CLarvaOffspring::Precache() {
  CMovableModelEntity::Precache();
  CDLLEntityClass *pdec = GetClass();
  // Loaded ahead of time so that the first launch does not have to read them from disk in the
  // middle of a fight.
  pdec->PrecacheSound(SOUND_SQUEAK);
  pdec->PrecacheModel(MODEL_OFFSPRING);
  pdec->PrecacheTexture(TEXTURE_OFFSPRING);
  pdec->PrecacheClass(CLASS_BASIC_EFFECT, BET_ROCKET);
  pdec->PrecacheClass(CLASS_BASIC_EFFECT, BET_SHOCKWAVE);
}

CEntity *CLarvaOffspring::GetPredictionPair() {
  return m_penPrediction.get();
}

void CLarvaOffspring::SetPredictionPair(CEntity *penPair) {
  m_penPrediction = penPair;
}

void CLarvaOffspring::PreMoving() {
  // A positive delay asks for one switch to collision box 1, counted from the start: start 100 and
  // delay 0.5 switch on the first move after 100.5. Zero means no request, which is why the delay
  // is cleared once it is used.
  if (m_fCollisionChangeDelay > 0.0f && _pTimer->CurrentTick() > m_tmStart + m_fCollisionChangeDelay) {
    ChangeCollisionBoxIndexWhenPossible(1);
    m_fCollisionChangeDelay = 0.0f;
  }
  CMovableModelEntity::PreMoving();
}

void CLarvaOffspring::InitializeProjectile() {
  // The target is copied once, at launch. If the launcher later turns to another enemy, this
  // offspring keeps chasing the first one. A launcher that is no enemy leaves the target as it
  // was.
  if (CEnemyBase *penEnemy = VX_AS(CEnemyBase, m_penLauncher)) m_penTarget = penEnemy->m_penEnemy;
  InitAsModel();
  SetPhysicsFlags(EPF_LARVA_OFFSPRING);
  SetCollisionFlags(ECF_LARVA_OFFSPRING);
  SetModel(MODEL_OFFSPRING);
  SetModelMainTexture(TEXTURE_OFFSPRING);
  // Stretch before ModelChangeNotify, so that the engine is told of the model at its final size.
  GetModelObject()->StretchModel(FLOAT3D(ModelStretch, ModelStretch, ModelStretch));
  ModelChangeNotify();
  m_soEffect.Set3DParameters(50.0f, 10.0f, 1.0f, 1.0f);
  PlaySound(m_soEffect, SOUND_SQUEAK, SOF_3D | SOF_LOOP);
  // A launcher that cannot move is passed as null by the cast.
  LaunchAsPropelledProjectile(FLOAT3D(0.0f, 0.0f, -LaunchSpeed),
                              dynamic_cast<CMovableEntity *>(m_penLauncher.get()));
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
  m_fFlyTime = FlightTime;
  m_fDamageAmount = TouchDamage;
  m_aRotateSpeed = FirstRotateSpeed;
  SetHealth(StartHealth);
}

void CLarvaOffspring::SpawnEffect(const CPlacement3D &pl, const CEntityEvent &eSpawn) {
  CEntity *penEffect = CreateEntity(pl, CLASS_BASIC_EFFECT);
  if (penEffect != nullptr) penEffect->Initialize(eSpawn);
}

void CLarvaOffspring::ProjectileHit() {
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
  // Range damage is separate from the direct damage in ProjectileTouch, so something touched can
  // take both.
  if (m_bExplode) {
    InflictRangeDamage(m_penLauncher.get(), DMT_EXPLOSION,
                       GetGravixDamageMultiplier(m_penLauncher.get()) * m_fRangeDamageAmount, vPosition,
                       m_fDamageHotSpotRange, m_fDamageFallOffRange);
  }
  if (m_fSoundRange > 0.0f) {
    ESound eSound;
    eSound.stSound = SOUND_PROJECTILEHIT;
    eSound.penOwner = m_penLauncher;
    // The noise reaches a cube, not a sphere: a range of 50 gives a box 100 wide, whose corners
    // lie about 87 away.
    const FLOAT3D vExtent(m_fSoundRange, m_fSoundRange, m_fSoundRange);
    SendEventInRange(eSound, FLOATaabbox3D(vPosition - vExtent, vPosition + vExtent));
  }
}

void CLarvaOffspring::ProjectileTouch(CEntity *penHit) {
  ProjectileHit();
  FLOAT3D vDirection = en_vCurrentTranslationAbsolute;
  const FLOAT fSpeed = vDirection.Length();
  // Dividing by a speed near zero would give a useless direction, so a nearly still offspring
  // pushes its victim against gravity, that is, upward.
  vDirection = fSpeed > TouchDirectionMinSpeed ? vDirection / fSpeed : -en_vGravityDir;
  InflictDirectDamage(penHit, m_penLauncher.get(), DMT_PROJECTILE,
                      GetGravixDamageMultiplier(m_penLauncher.get()) * m_fDamageAmount,
                      GetPlacement().pl_PositionVector, vDirection);
}

void CLarvaOffspring::SteerTowardTarget() {
  CEntity *penTarget = m_penTarget.get();
  if (penTarget == nullptr) return;
  // Aim at the target's first body spot; a target that describes no body is aimed at where it stands.
  FLOAT3D vAim = penTarget->GetPlacement().pl_PositionVector;
  const EntityInfo *pei = static_cast<const EntityInfo *>(penTarget->GetEntityInfo());
  if (pei != nullptr) GetEntityInfoPosition(penTarget, pei->vEyeSpot, vAim);
  const FLOAT3D vDelta = vAim - GetPlacement().pl_PositionVector;
  const FLOAT fDistance = vDelta.Length();
  if (fDistance < SteeringEpsilon) return;

  const ANGLE aHeading = GetRelativeHeading(vDelta / fDistance);
  // Uses the rotate speed stored by the step before; the new one is computed only further down.
  // The first step therefore turns with the launch value of 275.
  const FLOAT fHeadingSpeed = CProjectile::GetRotationSpeed(aHeading, m_aRotateSpeed, SteeringStep);
  // 1 straight ahead, 0 straight behind.
  const FLOAT fOffAngle = std::trunc(Abs(aHeading));
  const FLOAT fAhead = (180.0f - fOffAngle) / 180.0f;
  // Speed grows with distance and drops when the target is behind. At distance 200 straight ahead
  // it is 2 * 30 * 1 = 60; at distance 50 straight behind it is 1 * 30 * 0.5 = 15.
  SetDesiredTranslation(
      FLOAT3D(0.0f, 0.0f, -std::max(fDistance / 100.0f, 1.0f) * LaunchSpeed * (0.5f * fAhead + 0.5f)));
  // For the next step: 112.5 with the target straight ahead, 75 with it straight behind.
  m_aRotateSpeed = (0.5f * fAhead + 1.0f) * BaseRotateSpeed;
  // A random swing that fades as the target nears: up to 90 degrees per second either way at
  // distance 50, 360 from distance 200 on.
  const FLOAT fWobble = (FRnd() - 0.5f) * 180.0f * std::min(fDistance / 50.0f, 4.0f);
  SetDesiredRotation(
      ANGLE3D(fOffAngle >= OffCourseAngle ? fHeadingSpeed : fHeadingSpeed + fWobble, 0.0f, 0.0f));
}

void CLarvaOffspring::LarvaTailExplosion() {
  ESpawnEffect eSpawn;
  // One event object is reused for all the effects below; only its type changes, and later its
  // normal.
  eSpawn.vStretch = FLOAT3D(1.0f, 1.0f, 1.0f);
  eSpawn.colMultiplier = White;
  eSpawn.betType = BET_ROCKET;
  SpawnEffect(GetPlacement(), eSpawn);
  // The extra noise is made only for a launcher derived from the player class.
  if (CEntity::IsDerivedFromClass(m_penLauncher.get(), CLASSNAME_PLAYER))
    SpawnRangeSound(m_penLauncher.get(), this, SOUND_PLAYERNOISE, m_fSoundRange);
  eSpawn.betType = BET_EXPLOSION_DEBRIS;
  SpawnEffect(GetPlacement(), eSpawn);
  eSpawn.betType = BET_EXPLOSION_SMOKE;
  SpawnEffect(GetPlacement(), eSpawn);

  FLOAT3D vPoint;
  FLOATplane3D plPlane;
  FLOAT fDistanceToEdge;
  // The effects above need no wall, so they are already spawned when the search finds no polygon
  // or one too far away.
  if (GetNearestPolygon(vPoint, plPlane, fDistanceToEdge) == nullptr) return;
  if ((vPoint - GetPlacement().pl_PositionVector).Length() >= WallEffectReach) return;
  eSpawn.vNormal = plPlane.Normal();
  // The placement has no rotation; the wall's orientation travels in the event's normal.
  const CPlacement3D plWall(vPoint, ANGLE3D(0.0f, 0.0f, 0.0f));
  eSpawn.betType = BET_EXPLOSIONSTAIN;
  SpawnEffect(plWall, eSpawn);
  eSpawn.betType = BET_SHOCKWAVE;
  SpawnEffect(plWall, eSpawn);
  eSpawn.betType = BET_ROCKET_PLANE;
  SpawnEffect(CPlacement3D(vPoint + eSpawn.vNormal * WallLift, ANGLE3D(0.0f, 0.0f, 0.0f)), eSpawn);
}

BOOL CLarvaOffspring::PassHits(CEntity *penOther) const {
  // The end of the grace period counts as spared: launched at 50, the launcher can be hit only
  // after 51.
  const bool bLauncherSpared =
      penOther == m_penLauncher.get() && _pTimer->CurrentTick() <= m_tmIgnoreLauncher;
  return !bLauncherSpared && !IsOfClass(penOther, CLASSNAME_LARVA_OFFSPRING) &&
         !IsOfClass(penOther, CLASSNAME_TWISTER);
}

BOOL CLarvaOffspring::Main(const CEntityEvent &ee) {
  if (const ELaunchLarvaOffspring *peLaunch = dynamic_cast<const ELaunchLarvaOffspring *>(&ee))
    m_penLauncher = peLaunch->penLauncher;
  SetPredictable(TRUE);
  const TIME tmNow = _pTimer->CurrentTick();
  // Both time marks come from the same tick reading, so the grace period and the flight time start
  // together.
  m_tmIgnoreLauncher = tmNow + IgnoreLauncherTime;
  InitializeProjectile();
  m_tmStart = tmNow;
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Every way out of the flight ends here.
BOOL CLarvaOffspring::H0x01610007_Main_02(const CEntityEvent &) {
  LarvaTailExplosion();
  Destroy();
  return TRUE;
}

BOOL CLarvaOffspring::LarvaOffspringGuidedSlide(const CEntityEvent &) {
  CEntity *penObstacle = nullptr;
  // Looks for something already in the way at the launch point, before the first step is taken,
  // and ends the slide at once if there is.
  if (CheckForCollisionNow(0, &penObstacle) && penObstacle != nullptr) {
    ProjectileTouch(penObstacle);
    Return(StateLarvaOffspringGuidedSlide, EEnd());
    return TRUE;
  }
  Jump(StateLarvaOffspringGuidedSlide, StateLarvaOffspringGuidedSlide_03, FALSE, EInternal());
  return TRUE;
}

BOOL CLarvaOffspring::H0x01610002_LarvaOffspringGuidedSlide_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateLarvaOffspringGuidedSlide_01, StateLarvaOffspringGuidedSlide_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EPass: {
    CEntity *penOther = static_cast<const EPass &>(ee).penOther.get();
    // A pass that does not count is still consumed, and the flight goes on.
    if (penOther != nullptr && PassHits(penOther)) {
      ProjectileTouch(penOther);
      // The pending steering timer is cancelled before leaving, or it would fire in a state that
      // does not expect it.
      UnsetTimer();
      Return(StateLarvaOffspringGuidedSlide_01, EEnd());
    }
    return TRUE;
  }
  case EVENTCODE_EDeath:
    // Shot down, it touches nothing, so there is no direct damage here, only the hit's range
    // effects.
    ProjectileHit();
    UnsetTimer();
    Return(StateLarvaOffspringGuidedSlide_01, EEnd());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CLarvaOffspring::H0x01610004_LarvaOffspringGuidedSlide_03(const CEntityEvent &) {
  // Tested before steering, so no step is taken once the time is up. With 0.1 s per step, 12
  // seconds allow about 120 steps.
  if (_pTimer->CurrentTick() >= m_tmStart + m_fFlyTime) {
    Jump(StateLarvaOffspringGuidedSlide_03, StateLarvaOffspringGuidedSlide_04, FALSE, EInternal());
    return TRUE;
  }
  SteerTowardTarget();
  // Set before the jump, since the wait it enters is woken by this timer.
  SetTimerAfter(SteeringStep);
  Jump(StateLarvaOffspringGuidedSlide_03, StateLarvaOffspringGuidedSlide_01, FALSE, EBegin());
  return TRUE;
}
