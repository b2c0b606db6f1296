/*
 * Runs a large enemy that throws fireballs from afar and strikes close up. Main sets its values,
 * model and size and then enters the base class's main loop; Fire and Hit stand in for the base
 * class's own fire and hit procedures. Both are chains of short states: one does its work, sets a
 * timer and jumps to a wait, and the timer leads to the next. The fireball in the hand is shared
 * by the cast, its reminder, wounds and death, which all clear it through DropHeldFireball.
 * m_penCastEffect keeps the gathering effect so that death can stop it.
 */
#include "enemies/Demon.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Reminder.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

// The engine saves and loads properties by these ids, so an id must stay with its field.
VX_PROPERTIES(CDemon){
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15002, m_iReserved, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15003, m_penCastEffect, "", 0, 0),
};
VX_COMPONENTS(CDemon){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEMON, "EFNMModelsZT\\Enemies\\Demon\\Demon.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DEMON, "EFNMModelsZT\\Enemies\\Demon\\Demon.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FIREBALL, "EFNMModelsZT\\Enemies\\Demon\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FIREBALL, "EFNMModelsZT\\Enemies\\Demon\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModelsZT\\Enemies\\Demon\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModelsZT\\Enemies\\Demon\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModelsZT\\Enemies\\Demon\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModelsZT\\Enemies\\Demon\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CAST, "EFNMModelsZT\\Enemies\\Demon\\Sounds\\Cast.wav"),
};
VX_STATE_TABLE(CDemon);
VX_CLASS_RECORD_PLAIN(CDemon, VX_PROPERTY_COUNT(CDemon), VX_COMPONENT_COUNT(CDemon), CEnemyBase_DLLClass,
                      CLASSNAME_DEMON, "Thumbnails\\Demon.tbn", CDemon::ClassId);

EntityInfo CDemon::eiDemon = {EIBT_FLESH, 1600.0f, {0.0f, 2.0f, 0.0f}, {0.0f, 1.5f, 0.0f}};
// The model's hand, scaled as the model is.
const FLOAT3D CDemon::vHand = FLOAT3D(0.06f, 2.6f, 0.15f) * 2.5f;

namespace {

// Main applies this setup before the model is set and _esDemonWorth after it.
const EnemySetup _esDemon = {
    .es_ulPhysicsFlags = EPF_ENEMY_WALKING,
    .es_fDensity = 1100.0f,
    .es_dWalkSpeed = {12.0f, 1.0f},
    .es_dWalkRotateSpeed = {50.0f, 20.0f},
    .es_dAttackRunSpeed = {9.0f, 1.0f},
    .es_dAttackRotateSpeed = {900.0f, 100.0f},
    .es_dCloseRunSpeed = {13.0f, 1.0f},
    .es_dCloseRotateSpeed = {900.0f, 100.0f},
    .es_fAttackDistance = 650.0f,
    .es_fCloseDistance = 12.0f,
    .es_fStopDistance = 5.0f,
    .es_fAttackFireTime = 5.0f,
    .es_fCloseFireTime = 1.0f,
    .es_fWatchRange = 800.0f,
};
const EnemySetup _esDemonWorth = {
    .es_fHealth = 500.0f,
    .es_fLockOnTime = 3.0f,
    .es_fBlowUpLimit = 10000.0f,
    .es_ctDebris = 4,
    .es_fWoundThreshold = 1000.0f,
    .es_fScore = 5000.0f,
};

// AOF_NORESTART lets the animation methods be called again and again without the loop jumping back
// to its start. OnceAnim lacks it, so a second wound starts the wound animation anew.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
constexpr FLOAT ModelStretch = 4.2f;
constexpr FLOAT FireballStretch = 2.5f;
constexpr TIME GiveUpAtLeast = 10.0f;
// Bullets this strong are taken at half.
constexpr FLOAT StrongBullet = 100.0f;
// The cast: the fireball drops from the hand this long after the cast began, whatever came between.
constexpr TIME FireballHeldUntil = 3.0f;
// Each wait of the cast counts from the step before. From Fire_02 on, the energy shows at about
// 1.0 s, the ball is in the hand at 2.4 s, leaves it at 2.94 s, and the cast ends at 3.94 s. The
// first three must add up to less than FireballHeldUntil, or the reminder empties the hand before
// the throw.
constexpr TIME GatherAfter = 1.0f;
constexpr TIME HoldAfter = 1.4f;
constexpr TIME ThrowAfter = 0.54f;
constexpr TIME CastEnd = 1.0f;
// The blow: tried within this distance; struck within the reach and the angle ahead after the wind-up.
constexpr FLOAT BlowTry = 6.0f;
constexpr TIME BlowRetry = 0.5f;
constexpr TIME BlowWindUp = 0.45f;
// Wider than BlowTry, so a target that was 5 away at the start and backs off to 9 during the
// wind-up is still struck.
constexpr FLOAT BlowReach = 10.0f;
constexpr FLOAT BlowHalfAngle = 60.0f;
constexpr FLOAT BlowDamage = 50.0f;
constexpr TIME BlowAfter = 1.5f;
const FLOAT3D _vDust(3.0f, 3.0f, 6.0f);
constexpr TIME DustAt = 1.1f;
constexpr FLOAT DeadDensity = 500.0f;
// Full volume up to the hot spot of 50, fading to silence at 160.
constexpr FLOAT SoundFallOff = 160.0f;
constexpr FLOAT SoundHotSpot = 50.0f;
constexpr FLOAT SoundVolume = 2.0f;

} // namespace

CDemon::CDemon() = default;
CDemon::~CDemon() = default;

void CDemon::SetDefaultProperties() {
  m_iReserved = 0;
  m_penCastEffect = nullptr;
  CEnemyBase::SetDefaultProperties();
}

void CDemon::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheSounds({SOUND_IDLE, SOUND_SIGHT, SOUND_WOUND, SOUND_DEATH, SOUND_CAST});
  pdec->PrecacheModels({MODEL_DEMON, MODEL_FIREBALL});
  pdec->PrecacheTextures({TEXTURE_DEMON, TEXTURE_FIREBALL});
  // The projectile class is precached for the one kind that Fire_08 throws.
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_DEMON_FIREBALL);
}

// Every reminder is the demon's own: the one of the cast takes the fireball from its hand.
BOOL CDemon::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EReminder) {
    if (static_cast<const EReminder &>(ee).iValue == DropFireball) DropHeldFireball();
    // A reminder with another value is swallowed too and does nothing, so the base class never
    // receives one.
    return TRUE;
  }
  return CEnemyBase::HandleEvent(ee);
}

// Strong bullets lose half; demons never hurt each other, and so no demon is hurt by its own kind's
// fireballs. The class test is null-safe, so damage from nobody passes on.
void CDemon::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                           const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // The limit itself is not yet strong: 100 passes whole, while 120 goes on as 60.
  if (dmtType == DMT_BULLET && fDamageAmmount > StrongBullet) fDamageAmmount /= 2.0f;
  if (IsOfClass(penInflictor, CLASSNAME_DEMON)) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

// One static record serves all demons, so a change to it would show in each of them.
void *CDemon::GetEntityInfo() {
  return &eiDemon;
}

CTString CDemon::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRSA Demon executed %s", strPlayerName);
}

BOOL CDemon::ForcesCannonballToExplode() {
  return TRUE;
}

const CTFileName &CDemon::GetComputerMessageName() const {
  static const CTFileName fnm = EnemyMessageFile(EMF_DATA_ZT, "Demon");
  return fnm;
}

void CDemon::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
}
// Walking, running and turning all share the run animation; with AOF_NORESTART a change between
// them doesn't break the stride.
void CDemon::WalkingAnim() {
  RunningAnim();
}
void CDemon::RunningAnim() {
  StartModelAnim(ANIM_RUN, LoopAnim);
}
void CDemon::RotatingAnim() {
  StartModelAnim(ANIM_RUN, LoopAnim);
}

INDEX CDemon::AnimForDamage(FLOAT) {
  // The wound animation takes over the model, so the ball must not stay in the hand. The gathering
  // effect is left alone here; death stops it.
  DropHeldFireball();
  StartModelAnim(ANIM_WOUND, OnceAnim);
  return ANIM_WOUND;
}

// Dying, the demon lets go of the energy it gathers and of the fireball.
INDEX CDemon::AnimForDeath() {
  if (m_penCastEffect != nullptr) {
    m_penCastEffect->SendEvent(EStop());
    m_penCastEffect = nullptr;
  }
  DropHeldFireball();
  StartModelAnim(ANIM_DEATH, OnceAnim);
  return ANIM_DEATH;
}

// The answer has two parts: the dust's size goes out through vStretch, the delay before it through
// the return value.
FLOAT CDemon::WaitForDust(FLOAT3D &vStretch) {
  vStretch = _vDust;
  return DustAt;
}

// The body gets its other collision box as soon as there is room for it, and its density falls
// from 1100 to 500.
void CDemon::DeathNotify() {
  ChangeCollisionBoxIndexWhenPossible(1);
  en_fDensity = DeadDensity;
}

void CDemon::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CDemon::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}
void CDemon::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CDemon::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

void CDemon::EnemyPostInit() {
  m_soSound.Set3DParameters(SoundFallOff, SoundHotSpot, SoundVolume, 1.0f);
}

// The offset is built in the demon's own frame and then carried into the world by its placement.
// For a demon at the origin with no rotation the result is vHand itself, (0.15, 6.5, 0.375).
CPlacement3D CDemon::HandPlacement() const {
  CPlacement3D pl(vHand, ANGLE3D(0.0f, 0.0f, 0.0f));
  pl.RelativeToAbsolute(GetPlacement());
  return pl;
}

// Must bear being called with an empty hand: after a full cast the throw has already removed the
// ball when the reminder arrives, and a wound or death can come at a time when none is held.
void CDemon::DropHeldFireball() {
  if (GetModelObject() != nullptr) RemoveAttachmentFromModel(*GetModelObject(), FireballAttachment);
}

// --- the fireball cast ---

BOOL CDemon::Fire(const CEntityEvent &) {
  // The demon keeps moving ahead, which is negative z, while the called procedure waits for the
  // cast animation to begin. Fire_02 stops it.
  if (m_fMoveSpeed > 0.0f) SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, -m_fMoveSpeed));
  StartModelAnim(ANIM_CAST, OnceAnim);
  Call(StateFire_01, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
  return TRUE;
}

BOOL CDemon::H0x01500002_Fire_02(const CEntityEvent &) {
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
  PlaySound(m_soSound, SOUND_CAST, SoundSingle);
  // The reminder runs apart from the state timers, so the hand is emptied even if the cast is
  // broken off between Fire_06 and Fire_08.
  SpawnReminder(this, FireballHeldUntil, DropFireball);
  SetTimerAfter(GatherAfter);
  Jump(StateFire_02, StateFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CDemon::H0x01500004_Fire_04(const CEntityEvent &) {
  // The hand's place is worked out once, at the spawn; Fire_02 has already stopped the demon's
  // walk. The pointer is kept for AnimForDeath.
  m_penCastEffect = SpawnEnemyEffect(*this, CLASS_BASIC_EFFECT, HandPlacement(), BET_COLLECT_ENERGY,
                                     FLOAT3D(0.0f, 0.0f, 0.0f), FLOAT3D(1.0f, 1.0f, 1.0f));
  SetTimerAfter(HoldAfter);
  Jump(StateFire_04, StateFire_05, FALSE, EBegin());
  return TRUE;
}

BOOL CDemon::H0x01500006_Fire_06(const CEntityEvent &) {
  if (CModelObject *pmo = GetModelObject()) {
    AddAttachmentToModel(this, *pmo, FireballAttachment, MODEL_FIREBALL, TEXTURE_FIREBALL, 0, 0, 0);
    // The attachment is fetched again and tested before use, since only the ball is to be
    // stretched, not the whole model.
    if (CAttachmentModelObject *pamo = pmo->GetAttachmentModel(FireballAttachment))
      pamo->amo_moModelObject.StretchModel(FLOAT3D(FireballStretch, FireballStretch, FireballStretch));
  }
  SetTimerAfter(ThrowAfter);
  Jump(StateFire_06, StateFire_07, FALSE, EBegin());
  return TRUE;
}

// Thrown at the target, or where it was last seen when it is out of sight.
BOOL CDemon::H0x01500008_Fire_08(const CEntityEvent &) {
  // The held ball goes before the projectile is made, so that two are not seen at once.
  DropHeldFireball();
  // Comes before the visibility test, so that the test and the shot concern the same target. With
  // no target at all the shot goes to m_vPlayerSpotted.
  MaybeSwitchToAnotherPlayer();
  if (m_penEnemy != nullptr && IsVisible(m_penEnemy)) {
    ShootProjectile(PRT_DEMON_FIREBALL, vHand, ANGLE3D(0.0f, 0.0f, 0.0f));
  } else {
    ShootProjectileAt(m_vPlayerSpotted, PRT_DEMON_FIREBALL, vHand, ANGLE3D(0.0f, 0.0f, 0.0f));
  }
  SetTimerAfter(CastEnd);
  Jump(StateFire_08, StateFire_09, FALSE, EBegin());
  return TRUE;
}

// --- the blow ---

BOOL CDemon::Hit(const CEntityEvent &) {
  // A missing target or one at exactly 6 counts as too far. The next shot time is then set half a
  // second ahead and the chain is skipped straight to its return, with no animation or damage.
  if (m_penEnemy == nullptr || CalcDist(m_penEnemy) >= BlowTry) {
    m_fShootTime = _pTimer->CurrentTick() + BlowRetry;
    Jump(StateHit, StateHit_06, FALSE, EInternal());
    return TRUE;
  }
  StartModelAnim(ANIM_WOUND, OnceAnim);
  SetTimerAfter(BlowWindUp);
  Jump(StateHit, StateHit_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDemon::H0x0150000d_Hit_02(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
  // The cosine of 60 degrees is 0.5, worked out once at the first blow. Distance and angle are
  // tested again here because the target has had the wind-up to move away.
  static const FLOAT fCosHalf = std::cos(BlowHalfAngle * PI / 180.0f);
  if (m_penEnemy != nullptr && CalcDist(m_penEnemy) < BlowReach && IsInPlaneFrustum(m_penEnemy, fCosHalf)) {
    FLOAT3D vDirection = m_penEnemy->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
    // SafeNormalize copes with a zero vector, which arises when both stand on the same spot.
    vDirection.SafeNormalize();
    InflictDirectDamage(m_penEnemy, this, DMT_CLOSERANGE, BlowDamage, FLOAT3D(0, 0, 0), vDirection);
  }
  SetTimerAfter(BlowAfter);
  Jump(StateHit_02, StateHit_03, FALSE, EBegin());
  return TRUE;
}

BOOL CDemon::H0x0150000f_Hit_04(const CEntityEvent &) {
  // The target may change only after the blow has landed or missed, so one blow is aimed at one
  // target throughout.
  MaybeSwitchToAnotherPlayer();
  Jump(StateHit_04, StateHit_05, FALSE, EInternal());
  return TRUE;
}

BOOL CDemon::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esDemon);
  // The model has to be in place before StandingAnim, the texture and the stretch, which all work
  // on it.
  SetModel(MODEL_DEMON);
  StandingAnim();
  // A longer time already set is kept: 5 becomes 10, 15 stays 15.
  m_tmGiveUp = Max(m_tmGiveUp, GiveUpAtLeast);
  SetUpEnemy(_esDemonWorth);
  SetModelMainTexture(TEXTURE_DEMON);
  StretchEnemyModel(*this, ModelStretch);
  EnterMainLoop(*this);
  return TRUE;
}
