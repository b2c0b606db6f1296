/*
 * Sets up a charging enemy on top of CEnemyRunInto and adds its own lunge, saw noise and ways of
 * dying. Main applies the settings and the model, then hands control to the charger's main loop,
 * which comes back through the overridden states and the animation, sound and touch hooks.
 * StartAttack sets m_bAttacking and stamps m_tmSightTime, and PreMoving reads both to decide when
 * the saw loop starts. StartIdling and AnimForDeath clear the flag and stop the loop together;
 * stopping alone would let PreMoving start it again. The lunge is a chain of timed states from Hit
 * to Hit_09 that share m_bSawHit.
 */
#include "enemies/ChainsawFreak.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

VX_PROPERTIES(CChainsawFreak){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15601, m_bReserved, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15602, m_bSawHit, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15603, m_penLastHit, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15604, m_soRunSound, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15605, m_bRunSoundPlaying, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15606, m_iRunningVariant, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1560A, m_bAttacking, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1560B, m_tmSightTime, "", 0, 0),
};
VX_COMPONENTS(CChainsawFreak){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyRunInto.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FREAK, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Freak.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SAW, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Saw.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FREAK, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Freak.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SAW, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Saw.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_RUN, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Sounds\\Run.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ATTACK, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Sounds\\Attack.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModelsZT\\Enemies\\ChainsawFreak\\Sounds\\Sight.wav"),
};
VX_STATE_TABLE(CChainsawFreak);
VX_CLASS_RECORD_PLAIN(CChainsawFreak, VX_PROPERTY_COUNT(CChainsawFreak), VX_COMPONENT_COUNT(CChainsawFreak),
                      CEnemyRunInto_DLLClass, CLASSNAME_CHAINSAW_FREAK, "Thumbnails\\ChainsawFreak.tbn",
                      CChainsawFreak::ClassId);

// The heights 2.625 and 1.575 are 2.5 and 1.5 times the BodyStretch of 1.05, so keep them in step
// when the stretch changes.
EntityInfo CChainsawFreak::eiFreak = {EIBT_FLESH, 350.0f, {0.0f, 2.625f, 0.0f}, {0.0f, 1.575f, 0.0f}};

namespace {

using C = CChainsawFreak;

// Applied before the model is set; the movement and combat values follow in _esFreak once the
// model is in place.
const EnemySetup _esBody = {
    .es_ulPhysicsFlags = EPF_ENEMY_WALKING,
    .es_fHealth = 175.0f,
    .es_fDensity = 2000.0f,
};
// The close distance of 7 is wider than SawReach, which is 4, so being close does not mean the saw
// can touch; Hit therefore measures the distance again.
const EnemySetup _esFreak = {
    .es_dWalkSpeed = {2.5f, 1.0f},
    .es_dWalkRotateSpeed = {45.0f, 25.0f},
    .es_dAttackRunSpeed = {13.0f, 2.0f},
    // The charge turns at the attack's turning speed, drawn once for both.
    .es_dAttackRotateSpeed = {50.0f, 30.0f},
    .es_dCloseRunSpeed = {10.5f, 1.0f},
    .es_dCloseRotateSpeed = {250.0f, 50.0f},
    .es_fAttackDistance = 50.0f,
    .es_fCloseDistance = 7.0f,
    .es_fStopDistance = 0.0f,
    .es_fAttackFireTime = 0.05f,
    .es_fCloseFireTime = 1.0f,
    .es_fWatchRange = 150.0f,
    // In practice never blown up and never wounded.
    .es_fBlowUpLimit = 1e10f,
    .es_ctDebris = 6,
    .es_fWoundThreshold = 100000.0f,
    .es_fScore = 1500.0f,
    .es_fStepHeightUnset = 4.0f,
};

const ChargeImpact _ciFreak = {CLASSNAME_CHAINSAW_FREAK, C::SOUND_ATTACK, DMT_CHAINSAW, 5.0f, 5.0f};

// AOF_NORESTART lets the same animation be asked for repeatedly without jumping back to its first
// frame.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
constexpr INDEX RunningAnims[C::RunningVariants] = {C::ANIM_RUN_1, C::ANIM_RUN_2, C::ANIM_RUN_3};
constexpr FLOAT BodyStretch = 1.05f;
// The charge is never ended by distance; near the target it changes to the charging animation, and after
// it the freak runs on only a moment.
constexpr FLOAT ChargeEndDistance = 0.0f;
constexpr FLOAT ChargeAnimDistance = 20.0f;
constexpr TIME RunOnAfterCharge = 0.15f;
// The charge ends once the bodies it tossed weigh more than this.
constexpr FLOAT MassTooHigh = 500.0f;
constexpr FLOAT CrushHealth = 60.0f;
// The saw starts running this long after an attack began.
constexpr TIME SawStartsAfter = 2.0f;
// Faster than this when it dies, it falls the running way.
constexpr FLOAT RunningDeathSpeed = 5.0f;
// The model's collision boxes by index: 2 is asked for as the fall begins, 1 once the freak is
// dead.
constexpr INDEX DeathCollisionBox = 2;
constexpr INDEX DeadCollisionBox = 1;
constexpr TIME DeathDustAt = 0.72f;
constexpr TIME RunningDeathDustAt = 0.65f;
const FLOAT3D _vDeathDust(1.5f, 1.5f, 3.0f);
const FLOAT3D _vRunningDeathDust(1.0f, 1.0f, 2.0f);
// The lunge: the saw's reach, the leap's share of the close run speed and its rise, the wind-up, the two
// looks after it and the recovery.
constexpr FLOAT SawReach = 4.0f;
constexpr FLOAT LungeSpeedFactor = 1.5f;
constexpr FLOAT LungeRise = 1.0f;
constexpr TIME LungeWindUp = 0.4f;
constexpr TIME SawLook = 0.1f;
constexpr TIME LungeRecover = 0.6f;
constexpr FLOAT SawDamage = 20.0f;
constexpr FLOAT SawThrow = 10.0f;
// The sawn target is thrown up at this pitch.
constexpr ANGLE SawThrowPitch = 30.0f;
// After a lunge the next attack waits this long.
constexpr TIME LungeAfter = 0.5f;
// The stop after a charge: its two steps.
constexpr TIME StopStep = 0.25f;

// The remainder is 0, 1 or 2, a valid index into RunningAnims; a draw of 7, for example, gives 1
// and so ANIM_RUN_2. The number comes from the entity's own generator, which the engine keeps in
// step across a network game, so do not swap it for rand.
INDEX NewRunningVariant(CEntity &en) {
  return (INDEX)(en.IRnd() % C::RunningVariants);
}

} // namespace

CChainsawFreak::CChainsawFreak() = default;
CChainsawFreak::~CChainsawFreak() = default;

void CChainsawFreak::SetDefaultProperties() {
  m_bReserved = FALSE;
  m_bSawHit = FALSE;
  m_penLastHit = nullptr;
  m_bRunSoundPlaying = FALSE;
  // Holds only until Main draws the first variant.
  m_iRunningVariant = 0;
  m_bAttacking = FALSE;
  m_tmSightTime = 0.0f;
  VX_OWN_SOUND_OBJECTS(CChainsawFreak);
  CEnemyRunInto::SetDefaultProperties();
}

void CChainsawFreak::Precache() {
  CEnemyBase::Precache();
  GetClass()->PrecacheSounds({SOUND_IDLE, SOUND_RUN, SOUND_ATTACK, SOUND_WOUND, SOUND_DEATH, SOUND_SIGHT});
}

// Freaks never hurt each other; the class test is null-safe, so damage from nobody passes on.
void CChainsawFreak::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                   const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (IsOfClass(penInflictor, CLASSNAME_CHAINSAW_FREAK)) return;
  // Names CEnemyBase directly, so an override in CEnemyRunInto would be passed over.
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

void *CChainsawFreak::GetEntityInfo() {
  return &eiFreak;
}

// The saw starts on the first movement step once the attack is old enough.
void CChainsawFreak::PreMoving() {
  // m_bRunSoundPlaying keeps the loop from being started again on each step. With an attack begun
  // at tick 10, the saw starts on the first step after tick 12; an attack that turns to idling
  // before then stays without it.
  if (!m_bRunSoundPlaying && m_bAttacking && _pTimer->CurrentTick() - m_tmSightTime > SawStartsAfter)
    StartRunSound();
  CEnemyRunInto::PreMoving();
}

CTString CChainsawFreak::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRSChainsaw freak dismembered %s", strPlayerName);
}

FLOAT CChainsawFreak::GetCrushHealth() {
  return CrushHealth;
}

const CTFileName &CChainsawFreak::GetComputerMessageName() const {
  static const CTFileName fnm = EnemyMessageFile(EMF_DATA_ZT, "ChainsawFreak");
  return fnm;
}

// Its speeds and fire times are its own at every difficulty.
void CChainsawFreak::AdjustDifficulty() {}

// No animation starts or stops the saw.
void CChainsawFreak::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
}
void CChainsawFreak::WalkingAnim() {
  StartModelAnim(ANIM_WALK, LoopAnim);
}
// A variant out of range (from a saved game or a world file) runs the first way.
void CChainsawFreak::RunningAnim() {
  const INDEX iVariant =
      m_iRunningVariant >= 0 && m_iRunningVariant < RunningVariants ? m_iRunningVariant : 0;
  StartModelAnim(RunningAnims[iVariant], LoopAnim);
}
// Each call draws a new variant, so the freak may run differently after it has turned on the spot.
// The running animation itself never draws, which keeps one gait for a whole run.
void CChainsawFreak::RotatingAnim() {
  m_iRunningVariant = NewRunningVariant(*this);
  StartModelAnim(ANIM_ROTATE, LoopAnim);
}
void CChainsawFreak::ChargeAnim() {
  StartModelAnim(ANIM_CHARGE, LoopAnim);
}

// Picks the fall by the speed at the moment of death: a charge at 13 gives ANIM_DEATH_RUNNING, a
// walk at 2.5 gives ANIM_DEATH. The chosen animation must really be started here, because
// WaitForDust later reads it back from the model.
INDEX CChainsawFreak::AnimForDeath() {
  ChangeCollisionBoxIndexWhenPossible(DeathCollisionBox);
  const INDEX iAnim =
      en_vCurrentTranslationAbsolute.Length() > RunningDeathSpeed ? ANIM_DEATH_RUNNING : ANIM_DEATH;
  StartModelAnim(iAnim, OnceAnim);
  m_bAttacking = FALSE;
  StopRunSound();
  return iAnim;
}

// Works from the animation now playing, so it depends on AnimForDeath having run. Without a model,
// or with some other animation, it returns -1 and leaves vStretch unwritten.
FLOAT CChainsawFreak::WaitForDust(FLOAT3D &vStretch) {
  if (GetModelObject() == nullptr) return -1.0f;
  switch (GetModelObject()->GetAnim()) {
  case ANIM_DEATH_RUNNING:
    vStretch = _vRunningDeathDust;
    return RunningDeathDustAt;
  case ANIM_DEATH:
    vStretch = _vDeathDust;
    return DeathDustAt;
  default:
    return -1.0f;
  }
}

void CChainsawFreak::DeathNotify() {
  ChangeCollisionBoxIndexWhenPossible(DeadCollisionBox);
  SetCollisionFlags(ECF_ENEMY_BODY);
}

void CChainsawFreak::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CChainsawFreak::SightSound() {}
void CChainsawFreak::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CChainsawFreak::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

void CChainsawFreak::EnemyPostInit() {
  SetChargerSoundParameters(*this, m_soRunSound, m_bRunSoundPlaying);
}

void CChainsawFreak::LiveEntityTouched(const ETouch &eTouch) {
  ChargeImpactTouched(*this, m_penLastHit, eTouch, _ciFreak);
}

// The comparison is strict: a tossed mass of 350 or exactly 500 lets the charge go on, 700 ends
// it.
BOOL CChainsawFreak::HigherMass() {
  return m_fMassKicked > MassTooHigh;
}

void CChainsawFreak::StartRunSound() {
  StartLoopingSound(*this, m_soRunSound, m_bRunSoundPlaying, SOUND_RUN);
}
void CChainsawFreak::StopRunSound() {
  StopLoopingSound(m_soRunSound, m_bRunSoundPlaying);
}

// Only ever sets the flag and never clears it, so one success among the looks of a lunge is enough
// even if the target then steps away. Hit must clear it before each lunge.
void CChainsawFreak::TestSaw() {
  if (m_penEnemy != nullptr && CalcDist(m_penEnemy) < SawReach) m_bSawHit = TRUE;
}

// --- the sawing lunge ---

BOOL CChainsawFreak::Hit(const CEntityEvent &) {
  // Without a target, or with one at 4 or farther, the lunge is skipped, yet it leaves through
  // Hit_09 like a finished one, so the delay before the next attack applies here too.
  if (m_penEnemy == nullptr || CalcDist(m_penEnemy) >= SawReach) {
    Jump(StateHit, StateHit_09, FALSE, EInternal());
    return TRUE;
  }
  StartModelAnim(ANIM_LUNGE, OnceAnim);
  FLOAT3D vLeap = m_penEnemy->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
  vLeap.SafeNormalize();
  // The transposed rotation matrix turns the world direction into the freak's own axes, as the
  // relative impulse expects. A close run speed of 10.5 gives a leap of 10.5 * 1.5 = 15.75.
  vLeap = !GetRotationMatrix() * vLeap * (m_fCloseRunSpeed * LungeSpeedFactor);
  // Set after the turn and the scaling, replacing whatever slope the target's height gave, so the
  // rise is the same for a target above or below.
  vLeap(2) = LungeRise;
  GiveImpulseTranslationRelative(vLeap);
  m_bSawHit = FALSE;
  // Hit_01 waits for this timer, so it has to be set before the jump; the later steps of the lunge
  // follow the same pattern.
  SetTimerAfter(LungeWindUp);
  Jump(StateHit, StateHit_01, FALSE, EBegin());
  return TRUE;
}

// The looks come at about 0.4, 0.5 and 0.6 seconds after the leap, in Hit_02, Hit_04 and Hit_06.
// The attack sound belongs to the first of them and plays whether or not the saw connects.
BOOL CChainsawFreak::H0x01560002_Hit_02(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_ATTACK, SoundSingle);
  TestSaw();
  SetTimerAfter(SawLook);
  Jump(StateHit_02, StateHit_03, FALSE, EBegin());
  return TRUE;
}

BOOL CChainsawFreak::H0x01560004_Hit_04(const CEntityEvent &) {
  TestSaw();
  SetTimerAfter(SawLook);
  Jump(StateHit_04, StateHit_05, FALSE, EBegin());
  return TRUE;
}

// Takes the last look and then settles the lunge, so damage is dealt at most once however many
// looks succeeded. The target is tested for null again because it may have gone during the waits.
BOOL CChainsawFreak::H0x01560006_Hit_06(const CEntityEvent &) {
  TestSaw();
  if (m_bSawHit && m_penEnemy != nullptr) {
    FLOAT3D vDirection = m_penEnemy->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
    vDirection.SafeNormalize();
    InflictDirectDamage(m_penEnemy, this, DMT_CHAINSAW, SawDamage, FLOAT3D(0.0f, 0.0f, 0.0f), vDirection);
    FLOATmatrix3D mPitch;
    MakeRotationMatrixFast(mPitch, ANGLE3D(0.0f, SawThrowPitch, 0.0f));
    KickEntity(m_penEnemy, mPitch * (vDirection * SawThrow));
  }
  SetTimerAfter(LungeRecover);
  Jump(StateHit_06, StateHit_07, FALSE, EBegin());
  return TRUE;
}

// Both ways out of the lunge meet here. A lunge that ends at tick 20 puts m_fShootTime at 20.5.
BOOL CChainsawFreak::H0x01560009_Hit_09(const CEntityEvent &) {
  m_fShootTime = _pTimer->CurrentTick() + LungeAfter;
  Return(StateHit_09, EReturn());
  return TRUE;
}

// --- the attack's and the idling's prologues ---

BOOL CChainsawFreak::StartAttack(const CEntityEvent &) {
  m_bAttacking = TRUE;
  PlaySound(m_soSound, SOUND_SIGHT, SoundReplacing);
  m_tmSightTime = _pTimer->CurrentTick();
  // FALSE makes the jump go to the base's own state. With TRUE it would be redirected to the
  // override, which is this very procedure, and never get past it.
  Jump(StateStartAttack, CEnemyBase::StateAttackEnemy, FALSE, EVoid());
  return TRUE;
}

// Runs before the base's idling and takes back what StartAttack set; the jump avoids the override
// in the same way.
BOOL CChainsawFreak::StartIdling(const CEntityEvent &) {
  m_bAttacking = FALSE;
  StopRunSound();
  Jump(StateStartIdling, CEnemyBase::StateBeIdle, FALSE, EVoid());
  return TRUE;
}

// --- after a charge: it slows, stops and stands ---

BOOL CChainsawFreak::StopAfterCharge(const CEntityEvent &) {
  // The desired speed is left alone in this first quarter second, so the freak can still be moving
  // while the run animation plays out once. The next step clears the speed and stands for another
  // quarter, half a second in all.
  StartModelAnim(ANIM_RUN_2, OnceAnim);
  SetTimerAfter(StopStep);
  Jump(StateStopAfterCharge, StateStopAfterCharge_01, FALSE, EBegin());
  return TRUE;
}

BOOL CChainsawFreak::H0x0156000e_StopAfterCharge_02(const CEntityEvent &) {
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
  StartModelAnim(ANIM_STAND, OnceAnim);
  SetTimerAfter(StopStep);
  Jump(StateStopAfterCharge_02, StateStopAfterCharge_03, FALSE, EBegin());
  return TRUE;
}

BOOL CChainsawFreak::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esBody);
  SetEnemyModel(*this, MODEL_FREAK, TEXTURE_FREAK);
  AddEnemyAttachment(*this, SawAttachment, MODEL_SAW, TEXTURE_SAW);
  StandingAnim();
  SetUpEnemy(_esFreak);
  // Copies a value that SetUpEnemy(_esFreak) has just filled in, so it must stay below that call.
  m_fAttackRotateRunInto = m_aAttackRotateSpeed;
  m_fStopApproachDistance = ChargeEndDistance;
  m_bUseChargeAnimation = TRUE;
  m_fChargeDistance = ChargeAnimDistance;
  m_fInertionRunTime = RunOnAfterCharge;
  m_iRunningVariant = NewRunningVariant(*this);
  m_bAttacking = FALSE;
  StretchEnemyModel(*this, BodyStretch);
  // Names the charger's main loop explicitly. It comes last because everything above must be ready
  // when control passes to the loop.
  EnterMainLoop(*this, CEnemyRunInto::StateMainLoop);
  return TRUE;
}
