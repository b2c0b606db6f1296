/*
 * Flies a cannon ball from launch to explosion. Main reads the launch event and starts the flight,
 * and Main_02 looks for a victim right at the muzzle. During the bounce phase Bounce_01 sorts
 * passes, touches, the timer and forced explosions into flying on or ending. PreMoving and
 * PostMoving watch the flight tick by tick and report its end by event, so the state handlers keep
 * control. Main_04 then hides and stops the ball, and an iron ball bursts at once while a nuke
 * ball runs a timed chain of blasts.
 */
#include "projectiles/CannonBall.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "enemy_ai/EnemyBase.h"
#include "level/DestroyableArchitecture.h"
#include "level/MovingBrush.h"
#include "particles/Particles.h"
#include "player/Player.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>

// The bounce channels are listed one by one because each sound object is a property of its own; a
// change in their number has to be made here too.
VX_PROPERTIES(CCannonBall){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1FA01, m_penLauncher, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FA02, m_fLaunchSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FA03, m_fSize, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FA0A, m_tmIgnoreLauncherUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FA0B, m_tmStart, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1FA0C, m_iNextBounceChannel, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1FA0D, m_bBounceDone, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1FA14, m_asoBounce[0], "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1FA15, m_asoBounce[1], "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1FA16, m_asoBounce[2], "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1FA17, m_asoBounce[3], "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1FA18, m_asoBounce[4], "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &CannonBallType_enum, 0x1FA1E, m_cbtType, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FA28, m_tmFadeIn, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FA29, m_fBoxChangeDelay, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FA2A, m_tmExplodeDeadline, "", 0, 0),
};
VX_COMPONENTS(CCannonBall){
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_LIGHT, "EFNMClasses\\Light.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BALL, "EFNMModels\\Weapons\\Cannon\\Projectile\\CannonBall.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_NUKE_BALL, "EFNMModels\\Weapons\\Cannon\\Projectile\\NukeBall.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_BOUNCE, "EFNMModels\\Weapons\\Cannon\\Sounds\\Bounce.wav"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_IRON_BALL, "EFNMModels\\Weapons\\Cannon\\Projectile\\IronBall.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BALL_REFLECTION, "EFNMModels\\ReflectionTextures\\BWRiples01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BALL_SPECULAR, "EFNMModels\\SpecularTextures\\Medium.tex"),
};
VX_STATE_TABLE(CCannonBall);
VX_CLASS_RECORD(CCannonBall, VX_PROPERTY_COUNT(CCannonBall), VX_COMPONENT_COUNT(CCannonBall),
                CMovableModelEntity_DLLClass, CLASSNAME_CANNON_BALL, "", 506, &VxNoHook, &VxNoHook,
                &PrecacheCannonBall, &VxNoWorldHook, &VxNoWorldHook);

VX_DEFINE_EVENT(ELaunchCannonBall, EVENTCODE_ELaunchCannonBall)
VX_DEFINE_EVENT(EForceExplode, EVENTCODE_EForceExplode)

VX_ENUM_VALUES(CannonBallType){
    {IronBall, ""},
    {NukeBall, ""},
};
VX_DEFINE_ENUM(CannonBallType);

namespace {

// The ball can be shot down, as running out of health brings the EDeath that ends the bounce
// phase. At this amount that takes far more than one full impact of 750.
constexpr FLOAT BallHealth = 50000.0f;
constexpr INDEX BallAnimation = 2;
// Free flight: no steering, damped bounces.
constexpr FLOAT BallDeceleration = 5.0f;
// The shares of speed kept in a bounce, along the surface and away from it: a ball that meets the
// floor at 20 rises from it at 10.
constexpr FLOAT BounceDampParallel = 0.75f;
constexpr FLOAT BounceDampNormal = 0.5f;
constexpr FLOAT BallCollisionSpeedLimit = 40.0f;
constexpr FLOAT BallCollisionDamageFactor = 10.0f;

// The impact: full damage at this speed and above.
constexpr FLOAT FullImpactSpeed = 140.0f;
constexpr FLOAT MaxImpactDamage = 750.0f;
// What an entity without health of its own counts as.
constexpr FLOAT DefaultVictimHealth = 100.0f;

// Counts from the start of the flight, when the ball still overlaps the one who fired it.
constexpr TIME IgnoreLauncherTime = 0.1f;
constexpr TIME FadeInTime = 0.05f;
// Shorter than a tick, so in practice the flight box is asked for on the first move after the
// start tick.
constexpr FLOAT BoxChangeDelay = 0.0001f;
constexpr TIME LongestFlight = 30.0f;
// Still in its launch box this long after the start: the ball is stuck.
constexpr TIME StuckTime = 0.5f;
constexpr FLOAT RestSpeed = 1.0f;
constexpr TIME IronBounceTime = 10.0f;
constexpr TIME NukeBounceTime = 5.0f;
// The trail shows this long after the start.
constexpr TIME TrailDelay = 0.075f;

// Bounces: volume by impact, quieter ones are not played.
constexpr FLOAT FullVolumeImpact = 6.0f;
constexpr FLOAT QuietestBounce = 0.1f;

// Blasts: stains and shock waves on a surface this near, the noise the explosion makes for enemies.
constexpr FLOAT SurfaceEffectReach = 3.5f;
constexpr FLOAT ExplosionNoiseRange = 100.0f;
constexpr FLOAT HitNoiseHalfSize = 250.0f;

// Full damage reaches out to the hot spot and then fades to nothing at the fall-off distance.
struct BlastRange {
  FLOAT br_fDamage;
  FLOAT br_fHotSpot;
  FLOAT br_fFallOff;
};
// This is the damage of one blast, and each blast of an explosion deals it again from the same
// centre. Four iron blasts of 6.25 make 25 and thirteen nuke blasts of 76.92308 make 1000 inside
// the hot spot, so adding or removing blasts changes the total.
constexpr BlastRange IronBlast = {6.25f, 2.0f, 16.0f};
constexpr BlastRange NukeBlastRange = {76.92308f, 15.0f, 50.0f};

// One blast of an explosion; stretches are the same on every axis. The wait runs before the next blast.
struct Blast {
  // An offset along the world's axes from the ball. It moves only the visible explosion; damage
  // and surface marks stay with the ball.
  FLOAT3D bl_vCenter;
  FLOAT bl_fExplosion;
  FLOAT bl_fSurface;
  BOOL bl_bShockWave;
  BOOL bl_bStain;
  BOOL bl_bLight;
  TIME bl_tmWait;
};
// clang-format off
const Blast _ablIron[] = {
    {FLOAT3D( 0.0f, 0.0f,  0.0f), 3.0f, 3.0f, TRUE,  TRUE,  TRUE,  0.0f},
    {FLOAT3D( 1.0f, 1.5f,  1.5f), 3.0f, 3.0f, FALSE, FALSE, FALSE, 0.0f},
    {FLOAT3D(-2.0f, 1.0f, -1.5f), 3.0f, 3.0f, FALSE, FALSE, FALSE, 0.0f},
    {FLOAT3D(-1.0f, 0.5f,  1.0f), 4.0f, 4.0f, FALSE, FALSE, FALSE, 0.0f},
};
// The waits add up to about 2 seconds. Each fourth blast brings a shock wave, while only the first
// leaves a stain and lights up. Every entry needs its own line in the list of blast handlers near
// the end, in the same order.
const Blast _ablNuke[] = {
    {FLOAT3D( 0.0f, 0.0f,  0.0f), 6.0f, 6.0f, TRUE,  TRUE,  TRUE,  0.15f},
    {FLOAT3D( 4.0f, 5.0f,  5.0f), 4.0f, 6.0f, FALSE, FALSE, FALSE, 0.2f},
    {FLOAT3D(-5.0f, 3.0f, -4.0f), 4.0f, 6.0f, FALSE, FALSE, FALSE, 0.15f},
    {FLOAT3D(-3.0f, 2.0f,  3.0f), 4.0f, 6.0f, FALSE, FALSE, FALSE, 0.15f},
    {FLOAT3D( 2.0f, 1.0f,  4.0f), 4.0f, 6.0f, TRUE,  FALSE, FALSE, 0.2f},
    {FLOAT3D(-2.0f, 5.0f, -4.0f), 4.0f, 6.0f, FALSE, FALSE, FALSE, 0.18f},
    {FLOAT3D(-3.0f, 2.0f,  2.0f), 4.0f, 6.0f, FALSE, FALSE, FALSE, 0.25f},
    {FLOAT3D( 0.0f, 4.0f, -1.0f), 4.0f, 6.0f, FALSE, FALSE, FALSE, 0.15f},
    {FLOAT3D( 2.0f, 0.0f, -3.0f), 4.0f, 6.0f, TRUE,  FALSE, FALSE, 0.25f},
    {FLOAT3D(-1.0f, 2.0f,  0.0f), 4.0f, 6.0f, FALSE, FALSE, FALSE, 0.125f},
    {FLOAT3D( 3.0f, 1.0f,  1.0f), 4.0f, 6.0f, FALSE, FALSE, FALSE, 0.1f},
    {FLOAT3D( 3.0f, 2.0f,  2.0f), 4.0f, 6.0f, FALSE, FALSE, FALSE, 0.125f},
    {FLOAT3D( 3.0f, 2.0f,  2.0f), 4.0f, 6.0f, TRUE,  FALSE, FALSE, 0.0f},
};
// clang-format on
constexpr INDEX NukeBlastCount = (INDEX)ARRAYCOUNT(_ablNuke);

FLOAT3D Uniform(FLOAT f) {
  return FLOAT3D(f, f, f);
}

// Gives 0 for a null pointer and for an entity that is not a live one. To the impact test that is
// a body any moving ball crushes.
FLOAT HealthOf(const CEntity *pen) {
  const CLiveEntity *penLive = dynamic_cast<const CLiveEntity *>(pen);
  return penLive != nullptr ? penLive->GetHealth() : 0.0f;
}

// The "Health" a moving brush or destroyable architecture shows in the editor; 0 without one.
FLOAT BrushHealth(const CEntity *pen) {
  // These two classes keep the value in a field of their own, so HealthOf is not used for them.
  if (const CMovingBrush *penBrush = VX_AS(CMovingBrush, pen)) return penBrush->m_fHealth;
  if (const CDestroyableArchitecture *penArchitecture = VX_AS(CDestroyableArchitecture, pen))
    return penArchitecture->m_fHealth;
  return 0.0f;
}

// A brush whose health is 0 is plain scenery: the ball bounces off it and deals no damage.
bool IsDamageableBrush(const CEntity *pen) {
  return (CEntity::IsOfClass(pen, CLASSNAME_MOVING_BRUSH) ||
          CEntity::IsOfClass(pen, CLASSNAME_DESTROYABLE_ARCHITECTURE)) &&
         BrushHealth(pen) > 0.0f;
}

} // namespace

CCannonBall::CCannonBall() = default;
CCannonBall::~CCannonBall() = default;

void CCannonBall::SetDefaultProperties() {
  m_penLauncher = nullptr;
  m_fLaunchSpeed = 0.0f;
  m_fSize = 0.0f;
  m_tmIgnoreLauncherUntil = 0.0f;
  m_tmStart = 0.0f;
  m_iNextBounceChannel = 0;
  m_bBounceDone = FALSE;
  m_cbtType = IronBall;
  m_tmFadeIn = 0.0f;
  m_fBoxChangeDelay = 0.0f;
  m_tmExplodeDeadline = 0.0f;
  VX_OWN_SOUND_OBJECTS(CCannonBall);
  CMovableModelEntity::SetDefaultProperties();
}

// Called while the ball is being drawn, so it compares the interpolated time. The colour with zero
// alpha hides the ball for the first 0.05 seconds after m_tmStart.
BOOL CCannonBall::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  if (CModelObject *pmo = GetModelObject()) {
    // Unseen for a moment, so that the ball does not show inside the barrel.
    pmo->SetModelColor(_pTimer->GetLerpedCurrentTick() < m_tmStart + m_tmFadeIn ? 0x00000000UL
                                                                                : 0xFFFFFFFFUL);
  }
  return CMovableModelEntity::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

void CCannonBall::RenderParticles() {
  // The render type stops being a plain model once Main_04 has hidden the ball, which also ends
  // the trail during a nuke chain.
  if (GetRenderType() != RT_MODEL || _pTimer->GetLerpedCurrentTick() - m_tmStart <= TrailDelay) return;
  const FLOAT fSpeed = en_vCurrentTranslationAbsolute.Length();
  // Only a fast ball trails sparks: none below half the full-impact speed, 128 at it and above.
  const FLOAT fShare = std::max(std::min(fSpeed / FullImpactSpeed, 1.0f) - 0.5f, 0.0f);
  // At a speed of 105 the share is 0.75 less 0.5, which gives 64 sparks.
  Particles_BeastBigProjectileTrail(this, 2.0f, 1.0f, 0.75f, (INDEX)(256.0f * fShare));
}

// The larger or smaller box cannot be forced while something is in the way, so the engine is asked
// to change it when there is room. Setting the delay to zero marks the request as made and keeps
// it from being repeated.
void CCannonBall::PreMoving() {
  // The flight box is asked for once the ball has left the barrel.
  if (m_fBoxChangeDelay > 0.0f && _pTimer->CurrentTick() > m_tmStart + m_fBoxChangeDelay) {
    ChangeCollisionBoxIndexWhenPossible(1);
    m_fBoxChangeDelay = 0.0f;
  }
  CMovableModelEntity::PreMoving();
}

// Ends the flight in three cases: the ball has nearly stopped, its deadline has passed, or it
// still has its launch box half a second after the start. It sends an event instead of exploding
// here, because the engine is in the middle of moving the ball and the bounce state has to finish
// first.
void CCannonBall::PostMoving() {
  CMovableModelEntity::PostMoving();
  const TIME tmNow = _pTimer->CurrentTick();
  const bool bResting = en_vCurrentTranslationAbsolute.Length() < RestSpeed;
  const bool bStuck = en_iCollisionBox == 0 && tmNow > m_tmStart + m_fBoxChangeDelay + StuckTime;
  if (bResting || tmNow >= m_tmExplodeDeadline || bStuck) SendEvent(EForceExplode());
}

// Relies on the fields that Main has just filled from the event. The components come before the
// stretch, and ModelChangeNotify comes after it, so that the engine takes up the final size before
// the launch.
void CCannonBall::Initialize() {
  InitAsModel();
  SetPhysicsFlags(EPF_PROJECTILE_BOUNCING);
  SetCollisionFlags(ECF_CANNON_BALL);
  CModelObject &mo = *GetModelObject();
  SetComponents(this, mo, MODEL_BALL, m_cbtType == NukeBall ? TEXTURE_NUKE_BALL : TEXTURE_IRON_BALL,
                TEXTURE_BALL_REFLECTION, TEXTURE_BALL_SPECULAR, 0);
  mo.StretchModel(Uniform(m_fSize));
  ModelChangeNotify();
  // Forward is the negative Z axis, hence the minus. The cast gives null when the launcher is gone
  // or does not move.
  LaunchAsFreeProjectile(FLOAT3D(0.0f, 0.0f, -m_fLaunchSpeed),
                         dynamic_cast<CMovableEntity *>(m_penLauncher.get()));
  en_fAcceleration = 0.0f;
  en_fDeceleration = BallDeceleration;
  en_fBounceDampParallel = BounceDampParallel;
  en_fBounceDampNormal = BounceDampNormal;
  en_fCollisionSpeedLimit = BallCollisionSpeedLimit;
  en_fCollisionDamageFactor = BallCollisionDamageFactor;
  SetHealth(BallHealth);
  StartModelAnim(BallAnimation, 0);
}

// Grows in a straight line with speed: 375 at a speed of 70 and 750 at 140, where it stays for
// anything faster.
FLOAT CCannonBall::CalculateDamageToInflict() const {
  return Clamp(en_vCurrentTranslationAbsolute.Length() / FullImpactSpeed * MaxImpactDamage, 0.0f,
               MaxImpactDamage);
}

// Deals the impact to a body and answers whether the ball must explode on it. FALSE means that it
// flies on, either because the body was crushed or because it is of a kind the ball ignores. The
// damage is dealt in both remaining outcomes, so the callers must not add their own.
BOOL CCannonBall::BallTouchExplode(CEntity *penHit) {
  const FLOAT fDamage = CalculateDamageToInflict();
  FLOAT fHealth = DefaultVictimHealth;
  BOOL bForced = FALSE;
  if (penHit->GetPhysicsFlags() & EPF_MOVABLE) {
    fHealth = HealthOf(penHit);
    // An enemy can insist on the explosion even when the impact is enough to kill it.
    if (CEnemyBase *penEnemy = VX_AS(CEnemyBase, penHit)) bForced = penEnemy->ForcesCannonballToExplode();
  } else if (CEntity::IsOfClass(penHit, CLASSNAME_MODEL_HOLDER2) ||
             CEntity::IsOfClass(penHit, CLASSNAME_MECHA_LARVA_BATTERY)) {
    fHealth = HealthOf(penHit);
  } else {
    // Anything else that stands still takes nothing: the ball flies on.
    return FALSE;
  }
  if (CEntity::IsOfClass(penHit, CLASSNAME_MODEL_HOLDER2)) bForced = TRUE;
  // Armour counts double: a player with 100 health and 100 armour stands for 300, so the ball
  // needs a speed above 56 to go through.
  if (const CPlayer *penPlayer = VX_AS(CPlayer, penHit)) fHealth += 2.0f * penPlayer->m_fArmor;

  FLOAT3D vDirection = en_vCurrentTranslationAbsolute;
  vDirection.SafeNormalize();
  // The health was read before this call, since the hit lowers it and the comparison below needs
  // the value the victim had at first.
  InflictDirectDamage(penHit, ExistingEntity(m_penLauncher), DMT_CANNONBALL,
                      fDamage * GetGravixDamageMultiplier(m_penLauncher.get()),
                      GetPlacement().pl_PositionVector, vDirection);
  // What the impact kills, the ball crushes through.
  return fDamage <= fHealth || bForced;
}

void CCannonBall::SpawnEffect(const CPlacement3D &plEffect, const ESpawnEffect &eSpawn) {
  CEntity *penEffect = CreateEntity(plEffect, CLASS_BASIC_EFFECT);
  if (penEffect != nullptr) penEffect->Initialize(eSpawn);
}

// Sets off one blast: the fireball at its offset, marks on a near surface, then damage. The
// unnamed vector has no effect, as both marks share the shockwave stretch.
void CCannonBall::Explosion(const FLOAT3D &vCenter, const FLOAT3D &vStretchExplosion,
                            const FLOAT3D &vStretchShockwave, const FLOAT3D &, BOOL bHasExplosion,
                            BOOL bHasShockWave, BOOL bHasStain, BOOL bHasLight) {
  if (bHasExplosion) {
    ESpawnEffect eExplosion;
    eExplosion.betType = bHasLight ? BET_CANNON : BET_CANNON_NOLIGHT;
    eExplosion.colMultiplier = 0xFFFFFFFFUL;
    eExplosion.vStretch = vStretchExplosion;
    // Starts from the ball's whole placement, so the fireball keeps the ball's orientation and
    // only its position is shifted.
    CPlacement3D plExplosion = GetPlacement();
    plExplosion.pl_PositionVector += vCenter;
    SpawnEffect(plExplosion, eExplosion);
    // Only a player's shot makes this noise; balls fired by others pass unreported.
    if (CEntity::IsDerivedFromClass(m_penLauncher.get(), CLASSNAME_PLAYER))
      SpawnRangeSound(m_penLauncher.get(), this, SOUND_PLAYERNOISE, ExplosionNoiseRange);
  }

  // The marks on the surface are left where the ball is, not at the blast's offset.
  FLOAT3D vNearest;
  FLOATplane3D plPlane;
  // No polygon at all, or one 3.5 or more away, means a burst in the air: no stain and no shock
  // wave, while the damage below still applies.
  if (GetNearestPolygon(vNearest, plPlane) != nullptr &&
      (vNearest - GetPlacement().pl_PositionVector).Length() < SurfaceEffectReach) {
    ESpawnEffect eSurface;
    eSurface.vNormal = plPlane.Normal();
    eSurface.vStretch = vStretchShockwave;
    eSurface.colMultiplier = 0xFFFFFFFFUL;
    // The angles stay zero because the surface direction travels in the event's normal.
    const CPlacement3D plSurface(vNearest, ANGLE3D(0.0f, 0.0f, 0.0f));
    if (bHasStain) {
      eSurface.betType = BET_CANNONEXPLOSIONSTAIN;
      SpawnEffect(plSurface, eSurface);
    }
    // The same event is sent again with another type. This works because normal, stretch and
    // colour are alike for both marks.
    if (bHasShockWave) {
      eSurface.betType = BET_CANNONSHOCKWAVE;
      SpawnEffect(plSurface, eSurface);
    }
  }
  RangeDamage();
}

// Uses the ball's position as the centre for every blast, so victims are measured from the same
// point throughout a nuke chain.
void CCannonBall::RangeDamage() {
  const FLOAT fMultiplier = GetGravixDamageMultiplier(m_penLauncher.get());
  const BlastRange &br = m_cbtType == NukeBall ? NukeBlastRange : IronBlast;
  InflictRangeDamage(ExistingEntity(m_penLauncher), DMT_NUKE, br.br_fDamage * fMultiplier,
                     GetPlacement().pl_PositionVector, br.br_fHotSpot, br.br_fFallOff);
}

void CCannonBall::BounceSound(FLOAT fImpact) {
  // An impact of 3 plays at half volume and anything below 0.6 is dropped. A negative impact is
  // clamped to 0 and stays silent too.
  const FLOAT fVolume = Clamp(fImpact / FullVolumeImpact, 0.0f, 1.0f);
  if (fVolume < QuietestBounce) return;
  // Five channels, so that quick bounces overlap instead of cutting each other off.
  CSoundObject &so = m_asoBounce[m_iNextBounceChannel];
  // Taking the channels in turn means that a new bounce replaces the oldest one.
  m_iNextBounceChannel = (m_iNextBounceChannel + 1) % BounceChannels;
  so.Set3DParameters(70.0f, 10.0f, fVolume, 1.0f);
  PlaySound(so, SOUND_BOUNCE, SOF_3D);
}

// --- life ---

BOOL CCannonBall::Main(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ELaunchCannonBall) {
    const ELaunchCannonBall &eLaunch = static_cast<const ELaunchCannonBall &>(ee);
    m_penLauncher = eLaunch.penLauncher;
    m_fLaunchSpeed = eLaunch.fLaunchSpeed;
    m_cbtType = eLaunch.cbtType;
    m_fSize = eLaunch.fSize;
  }
  m_tmFadeIn = FadeInTime;
  m_bBounceDone = FALSE;
  m_fBoxChangeDelay = BoxChangeDelay;
  // A last resort for a ball that neither hits nor rests. Main_02 may shorten it.
  m_tmExplodeDeadline = _pTimer->CurrentTick() + LongestFlight;
  // Has to follow the reading of the event, as it uses the type, size, speed and launcher.
  Initialize();
  // The ball sends this event to itself and Main_01 waits for it, so the launch goes on in a later
  // step, after the creator's call has returned.
  SendEvent(EReturn());
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Only EReturn moves on to the launch ray. Other events are reported as not handled, and the wait
// continues.
BOOL CCannonBall::H0x01fa0005_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

// A ball fired point-blank meets its victim before its first move: the launch ray finds it.
BOOL CCannonBall::H0x01fa0006_Main_02(const CEntityEvent &) {
  const TIME tmNow = _pTimer->CurrentTick();
  // Looks one and a half ticks of flight ahead: with ticks of 0.05 seconds, a speed of 140 gives
  // 10.5. The test radius of 0.375 times the size gives the ray some of the ball's width.
  CCastRay crRay(m_penLauncher.get(), GetPlacement(), 1.5f * CTimer::TickQuantum * m_fLaunchSpeed);
  crRay.cr_bHitPortals = FALSE;
  crRay.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
  crRay.cr_fTestR = 0.375f * m_fSize;
  GetWorld()->CastRay(crRay);
  m_tmIgnoreLauncherUntil = tmNow + IgnoreLauncherTime;
  // The hidden moment, the trail delay, the box change and the stuck test all count from here and
  // not from Main.
  m_tmStart = tmNow;
  if (crRay.cr_penHit != nullptr && crRay.cr_penHit->GetRenderType() == RT_MODEL &&
      BallTouchExplode(crRay.cr_penHit)) {
    // The ball does not explode on the spot. The shortened deadline makes PostMoving end the
    // flight on the second tick from now, by which time the bounce state is there to receive the
    // event.
    m_tmExplodeDeadline = tmNow + 1.5f * CTimer::TickQuantum;
  }
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// The test uses collision box 0, the one the ball is launched with.
BOOL CCannonBall::Bounce(const CEntityEvent &) {
  // Launched inside something: no bounce phase at all.
  if (CheckForCollisionNow(0)) {
    Return(StateBounce, EEnd());
    return TRUE;
  }
  // At 10 or 5 seconds this timer normally runs out well before the 30-second deadline.
  SetTimerAfter(m_cbtType == NukeBall ? NukeBounceTime : IronBounceTime);
  Jump(StateBounce, StateBounce_01, FALSE, EBegin());
  return TRUE;
}

// The timer has to be stopped before leaving, or its event could arrive in a later state and set
// off a nuke blast early. The state has already changed when this returns, so the handler must do
// nothing more than report the event as handled.
void CCannonBall::EndBounce() {
  UnsetTimer();
  Jump(StateBounce_01, StateBounce_02, FALSE, EInternal());
}

// The heart of the flight. A pass is an overlap with a body and may end in crushing it, while a
// touch is a solid contact that either explodes the ball or makes it bounce.
BOOL CCannonBall::H0x01fa0003_Bounce_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
  case EVENTCODE_EDeath:
  case EVENTCODE_EForceExplode:
    EndBounce();
    return TRUE;
  case EVENTCODE_EPass: {
    const EPass &ePass = static_cast<const EPass &>(ee);
    CEntity *penOther = ePass.penOther.get();
    // Only the ball's own move passes through a body: the engine also reports the overlap when the body takes
    // its step, and that would hit it twice in one tick.
    if (penOther == nullptr || !ePass.bThisMoved) return TRUE;
    // The launcher is passed by harmlessly while the ball leaves the barrel.
    const bool bHit = (penOther != m_penLauncher.get() || _pTimer->CurrentTick() > m_tmIgnoreLauncherUntil) &&
                      !CEntity::IsOfClass(penOther, CLASSNAME_TWISTER);
    if (bHit && BallTouchExplode(penOther)) EndBounce();
    return TRUE;
  }
  case EVENTCODE_ETouch: {
    const ETouch &eTouch = static_cast<const ETouch &>(ee);
    CEntity *penOther = eTouch.penOther.get();
    // Two balls that meet both end their flight, as each one gets its own touch event.
    if (CEntity::IsOfClass(penOther, CLASSNAME_CANNON_BALL)) {
      EndBounce();
    } else if (penOther != nullptr && IsDamageableBrush(penOther)) {
      FLOAT3D vDirection = en_vCurrentTranslationAbsolute;
      vDirection.SafeNormalize();
      InflictDirectDamage(penOther, ExistingEntity(m_penLauncher), DMT_CANNONBALL, CalculateDamageToInflict(),
                          GetPlacement().pl_PositionVector, vDirection);
      // A breakable brush always ends the flight, even when the impact destroys it; only bodies
      // are crushed through.
      EndBounce();
    } else {
      // The engine hands the touch over after the move, with the ball's speed already bounced and the plane's
      // normal pointing toward whoever moved: the ball's speed away from the surface is how hard it hit.
      FLOAT3D vNormal = eTouch.plCollision.Normal();
      if (!eTouch.bThisMoved) vNormal = -vNormal;
      // The % operator is the dot product. A ball leaving a floor at 3 straight up gives an impact
      // of 3, while one that slides along it gives nearly 0 and makes no sound.
      BounceSound(vNormal % en_vCurrentTranslationAbsolute);
    }
    return TRUE;
  }
  default:
    return FALSE;
  }
}

BOOL CCannonBall::H0x01fa0004_Bounce_02(const CEntityEvent &) {
  m_bBounceDone = TRUE;
  Return(StateBounce_02, EEnd());
  return TRUE;
}

BOOL CCannonBall::H0x01fa0008_Main_04(const CEntityEvent &) {
  // The ball has to stay in the world for the nuke chain, so it is hidden from the players instead
  // of destroyed, and the full stop keeps all blasts in one place.
  SwitchToEditorModel();
  ForceFullStop();
  if (CEntity::IsDerivedFromClass(m_penLauncher.get(), CLASSNAME_PLAYER)) {
    ESound eSound;
    eSound.stSound = SOUND_PROJECTILEHIT;
    eSound.penOwner = m_penLauncher;
    const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
    // Listeners are found in a cube of 500 a side around the ball, not in a sphere.
    SendEventInRange(
        eSound, FLOATaabbox3D(vPosition - Uniform(HitNoiseHalfSize), vPosition + Uniform(HitNoiseHalfSize)));
  }
  // The nuke ball leaves here alive, and its last blast destroys it. The iron ball runs through to
  // the Destroy below.
  if (m_cbtType == NukeBall) {
    Jump(StateMain_04, StateMain_05, FALSE, EInternal());
    return TRUE;
  }
  if (m_cbtType == IronBall) {
    // Four blasts at once.
    for (const Blast &bl : _ablIron) {
      Explosion(bl.bl_vCenter, Uniform(bl.bl_fExplosion), Uniform(bl.bl_fSurface), FLOAT3D(), TRUE,
                bl.bl_bShockWave, bl.bl_bStain, bl.bl_bLight);
    }
  }
  Destroy();
  Return(StateMain_04, EVoid());
  return TRUE;
}

// Handles one link of the chain. The caller passes its own state, which Jump and Return need, and
// the wait that leads to the next blast.
BOOL CCannonBall::NukeBlast(INDEX iBlast, SLONG slThisState, SLONG slWaitState) {
  const Blast &bl = _ablNuke[iBlast];
  Explosion(bl.bl_vCenter, Uniform(bl.bl_fExplosion), Uniform(bl.bl_fSurface), FLOAT3D(), TRUE,
            bl.bl_bShockWave, bl.bl_bStain, bl.bl_bLight);
  // The last blast removes the ball and starts no timer, so the wait in the last table entry is
  // not used.
  if (iBlast == NukeBlastCount - 1) {
    Destroy();
    Return(slThisState, EVoid());
    return TRUE;
  }
  SetTimerAfter(bl.bl_tmWait);
  Jump(slThisState, slWaitState, FALSE, EBegin());
  return TRUE;
}

// The nuke ball's chain: each blast handler sets off its blast and waits; each wait (a timer row of the
// state list) goes on to the next blast.
#define CANNONBALL_NUKE_BLAST(Id, Name, iBlast, Wait)                                                        \
  BOOL CCannonBall::H##Id##_##Name(const CEntityEvent &) {                                                   \
    return NukeBlast(iBlast, State##Name, State##Wait);                                                      \
  }
// The third argument is the index into _ablNuke and must run from 0 to 12 without a gap. The
// numbers rise by 2 because the waits take those in between. The last line names its own state as
// the wait, which is never entered, as that blast returns first.
CANNONBALL_NUKE_BLAST(0x01fa0023, Main_05, 0, Main_06)
CANNONBALL_NUKE_BLAST(0x01fa0025, Main_07, 1, Main_08)
CANNONBALL_NUKE_BLAST(0x01fa0027, Main_09, 2, Main_10)
CANNONBALL_NUKE_BLAST(0x01fa0029, Main_11, 3, Main_12)
CANNONBALL_NUKE_BLAST(0x01fa002b, Main_13, 4, Main_14)
CANNONBALL_NUKE_BLAST(0x01fa002d, Main_15, 5, Main_16)
CANNONBALL_NUKE_BLAST(0x01fa002f, Main_17, 6, Main_18)
CANNONBALL_NUKE_BLAST(0x01fa0031, Main_19, 7, Main_20)
CANNONBALL_NUKE_BLAST(0x01fa0033, Main_21, 8, Main_22)
CANNONBALL_NUKE_BLAST(0x01fa0035, Main_23, 9, Main_24)
CANNONBALL_NUKE_BLAST(0x01fa0037, Main_25, 10, Main_26)
CANNONBALL_NUKE_BLAST(0x01fa0039, Main_27, 11, Main_28)
CANNONBALL_NUKE_BLAST(0x01fa003b, Main_29, 12, Main_29)

void PrecacheCannonBall(CDLLEntityClass *pdec, INDEX) {
  // The effect type selects what the effect class loads for the explosion, the stain and the shock
  // wave.
  for (BasicEffectType bet : {BET_CANNON, BET_CANNONEXPLOSIONSTAIN, BET_CANNONSHOCKWAVE})
    pdec->PrecacheClass(CCannonBall::CLASS_BASIC_EFFECT, bet);
  pdec->PrecacheModel(CCannonBall::MODEL_BALL);
  // Both ball textures are loaded, because the type is known only once a ball is launched.
  for (ULONG ulTexture : {CCannonBall::TEXTURE_IRON_BALL, CCannonBall::TEXTURE_NUKE_BALL,
                          CCannonBall::TEXTURE_BALL_REFLECTION, CCannonBall::TEXTURE_BALL_SPECULAR})
    pdec->PrecacheTexture(ulTexture);
  pdec->PrecacheSound(CCannonBall::SOUND_BOUNCE);
}
