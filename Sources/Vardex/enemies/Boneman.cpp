/*
 * Drives a skeletal enemy that throws two bones from a distance and leaps or punches when close.
 * Main sets it up and enters the base class's main loop, which reaches the attacks through the
 * Fire and Hit states; Hit then picks the punches or the leap by distance. An attack is a chain of
 * short steps, where a step acts, sets a timer and jumps to the state that waits for it.
 * m_bFistHit carries a punch's reach test from one step to the next. m_bRunSoundPlaying goes with
 * the running loop on m_soFeet, which the other animations and the attacks stop.
 */
#include "enemies/Boneman.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Reminder.h"
#include "projectiles/DebrisSpawning.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

VX_PROPERTIES(CBoneman){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13102, m_bFistHit, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13103, m_bReserved, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x13104, m_soFeet, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13105, m_bRunSoundPlaying, "", 0, 0),
};
VX_COMPONENTS(CBoneman){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BONEMAN, "EFNMModels\\Enemies\\Boneman\\Boneman.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BONEMAN, "EFNMModels\\Enemies\\Boneman\\Boneman.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BODY, "EFNMModels\\Enemies\\Boneman\\Debris\\Body.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_HAND, "EFNMModels\\Enemies\\Boneman\\Debris\\Hand.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_LEGS, "EFNMModels\\Enemies\\Boneman\\Debris\\Legs.mdl"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Boneman\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Boneman\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\Boneman\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModels\\Enemies\\Boneman\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_KICK, "EFNMModels\\Enemies\\Boneman\\Sounds\\Kick.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_PUNCH, "EFNMModels\\Enemies\\Boneman\\Sounds\\Punch.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Boneman\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_RUN, "EFNMModels\\Enemies\\Boneman\\Sounds\\Run.wav"),
};
VX_STATE_TABLE(CBoneman);
VX_CLASS_RECORD_PLAIN(CBoneman, VX_PROPERTY_COUNT(CBoneman), VX_COMPONENT_COUNT(CBoneman),
                      CEnemyBase_DLLClass, CLASSNAME_BONEMAN, "Thumbnails\\Boneman.tbn", CBoneman::ClassId);

EntityInfo CBoneman::eiBoneman = {EIBT_BONES, 250.0f, {0.0f, 1.9f, 0.0f}, {0.0f, 1.9f, 0.0f}};

namespace {

using C = CBoneman;

// AOF_NORESTART lets the animation methods be called again and again without setting a running
// loop back to its start.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;

// clang-format off
const EnemySetup _esBoneman = {
    .es_ulPhysicsFlags = EPF_ENEMY_WALKING, .es_fHealth = 125.0f, .es_fDensity = 2000.0f,
    .es_sptBlood = SPT_BONES,
    .es_dWalkSpeed = {2.5f, 1.0f}, .es_dWalkRotateSpeed = {45.0f, 25.0f},
    .es_dAttackRunSpeed = {10.0f, 3.0f}, .es_dAttackRotateSpeed = {600.0f, 200.0f},
    .es_dCloseRunSpeed = {13.0f, 1.0f}, .es_dCloseRotateSpeed = {1000.0f, 100.0f},
    .es_fAttackDistance = 100.0f, .es_fCloseDistance = 30.0f, .es_fStopDistance = 2.0f,
    .es_fAttackFireTime = 3.0f, .es_fCloseFireTime = 2.0f, .es_fWatchRange = 200.0f,
    .es_fBlowUpLimit = 70.0f, .es_ctDebris = 4, .es_fWoundThreshold = 80.0f, .es_fScore = 1000.0f,
    .es_fStepHeightUnset = 4.0f,
};
// clang-format on

// The two bones leave from either shoulder.
const FLOAT3D _vRightHand(0.25f, 1.5f, 0.0f);
const FLOAT3D _vLeftHand(-0.25f, 1.5f, 0.0f);
constexpr TIME ThrowWindUp = 0.35f;
constexpr TIME SecondThrow = 0.45f;
// A target beyond the leap's reach delays the next close attack this long.
constexpr TIME OutOfReachDelay = 0.5f;
// The leap: its speed over the close run speed, its upward speed, when it stops and the pause after it.
constexpr FLOAT LeapSpeedFactor = 1.5f;
constexpr FLOAT LeapUpSpeed = 2.5f;
constexpr TIME LeapStop = 0.5f;
constexpr TIME LeapRecovery = 0.3f;
constexpr FLOAT KickDamage = 20.0f;
constexpr FLOAT KickStrength = 15.0f;
constexpr FLOAT PunchDamage = 10.0f;
constexpr FLOAT PunchPush = 5.0f;
constexpr ANGLE PunchTurn = 90.0f;
constexpr FLOAT BodyPieceRatio = 0.6f;
constexpr TIME DustTime = 0.48f;

// AnimForDamage takes the length from the array itself, so an entry can be added or removed
// without touching the code there.
const INDEX _aiWounds[] = {C::ANIM_WOUND_CRITICAL_1, C::ANIM_WOUND_CRITICAL_2, C::ANIM_WOUND_CRITICAL_3,
                           C::ANIM_WOUND_BACK, C::ANIM_WOUND_SIDE};

} // namespace

CBoneman::CBoneman() = default;
CBoneman::~CBoneman() = default;

void CBoneman::SetDefaultProperties() {
  m_bFistHit = FALSE;
  m_bReserved = FALSE;
  VX_OWN_SOUND_OBJECTS(CBoneman);
  m_bRunSoundPlaying = FALSE;
  CEnemyBase::SetDefaultProperties();
}

void CBoneman::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  // Loads the whole range of ids between the two, so a new sound belongs inside it.
  PrecacheEnemySounds(pdec, SOUND_IDLE, SOUND_RUN);
  pdec->PrecacheModel(MODEL_BODY);
  pdec->PrecacheModel(MODEL_HAND);
  pdec->PrecacheModel(MODEL_LEGS);
  // The projectile class is loaded for the one kind that Fire throws.
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_BONEMAN_FIRE);
}

// Bones do not hurt bones.
void CBoneman::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                             const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // Returning before the base class drops the whole hit, not just its damage. The test looks at
  // penInflictor, so it also covers a hit that names this entity itself as the source.
  if (IsOfClass(penInflictor, CLASSNAME_BONEMAN)) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

void *CBoneman::GetEntityInfo() {
  return &eiBoneman;
}

CTString CBoneman::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) {
  // The punches deal DMT_CLOSERANGE and get the first text; a death by another damage type gets
  // the second.
  if (eDeath.eLastDamage.dmtType == DMT_CLOSERANGE)
    return EnemyKillText("ETRS%s was ripped apart by a Dezir", strPlayerName);
  return EnemyKillText("ETRS%s was killed by a Dezir", strPlayerName);
}

const CTFileName &CBoneman::GetComputerMessageName() const {
  // The name is built on the first call and kept, since the method returns a reference that must
  // outlive it.
  static const CTFileName fnm = EnemyMessageFile(EMF_DATA, "Boneman");
  return fnm;
}

// Falls apart into its body, two hands and legs instead of flesh.
void CBoneman::BlowUp() {
  // Measured first, while the entity still has its full model; the end of the method switches that
  // away.
  const FLOAT fSize = GetBoundingBox().Size().MaxNorm();
  FLOAT3D vSpeed = m_vDamageSum;
  const FLOAT fSum = vSpeed.Length();
  if (fSum > 0.0f) {
    // Takes the blow-up amount off the damage sum's length, then reduces the rest to its square
    // root, so heavy overkill throws the pieces only moderately faster. A sum of 100 with an
    // amount of 70 leaves 30, which becomes about 5.5 and, after the factor below, about 4.1. The
    // two tests for zero keep the divisions valid.
    vSpeed -= vSpeed * (m_fBlowUpAmount / fSum);
    const FLOAT fLeft = vSpeed.Length();
    if (fLeft > 0.0f) vSpeed /= std::sqrt(fLeft);
  }
  vSpeed *= 0.75f;
  FLOAT3D vSpawnerSpeed = en_vCurrentTranslationAbsolute;
  // The % operator is the dot product, so this removes the part of the speed along gravity: the
  // pieces inherit the sideways movement but not a fall or a jump. It relies on en_vGravityDir
  // having length 1.
  vSpawnerSpeed -= en_vGravityDir * (vSpawnerSpeed % en_vGravityDir);
  // Sets what the pieces have in common, so it must come before the Debris_Spawn calls.
  Debris_Begin(EIBT_BONES, DebrisNoTrail, BET_NONE, fSize, vSpeed, vSpawnerSpeed, 5.0f, 2.0f, 0xFFFFFF00);
  for (ULONG idPiece : {MODEL_BODY, MODEL_HAND, MODEL_HAND, MODEL_LEGS}) {
    // The axes are drawn separately, each from 0.2 to 0.8, so even the two hands differ in shape.
    const FLOAT3D vRatio(0.2f + BodyPieceRatio * FRnd(), 0.2f + BodyPieceRatio * FRnd(),
                         0.2f + BodyPieceRatio * FRnd());
    Debris_Spawn(this, this, idPiece, TEXTURE_BONEMAN, 0, 0, 0, 0, 0.0f, vRatio);
  }
  // The entity itself is not destroyed here. It gives up its visible model and its physics and
  // collision, so the pieces do not bump into it.
  SwitchToEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
}

// Bones leave no blood.
void CBoneman::LeaveStain(BOOL) {}

void CBoneman::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
  StopRunSound();
}

void CBoneman::WalkingAnim() {
  StartModelAnim(ANIM_WALK, LoopAnim);
  StopRunSound();
}

void CBoneman::RunningAnim() {
  StartModelAnim(ANIM_RUN, LoopAnim);
  StartRunSound();
}

void CBoneman::RotatingAnim() {
  StartModelAnim(ANIM_WALK, LoopAnim);
  StopRunSound();
}

INDEX CBoneman::AnimForDamage(FLOAT) {
  // Each wound animation is about equally likely, whatever the damage.
  const INDEX iAnim = _aiWounds[IRnd() % ARRAYCOUNT(_aiWounds)];
  StartModelAnim(iAnim, OnceAnim);
  StopRunSound();
  return iAnim;
}

INDEX CBoneman::AnimForDeath() {
  // WaitForDust later reads this choice back from the model, so a new death animation needs a case
  // there as well.
  const INDEX iAnim = IRnd() % 2 == 0 ? ANIM_DEATH_FORWARD : ANIM_DEATH_BACKWARD;
  StartModelAnim(iAnim, OnceAnim);
  StopRunSound();
  return iAnim;
}

// Gives the delay until the fall raises dust and fills in vStretch for its size. Without a model,
// or in another animation, it returns -1 for no dust and leaves vStretch untouched.
FLOAT CBoneman::WaitForDust(FLOAT3D &vStretch) {
  switch (GetModelObject() != nullptr ? GetModelObject()->GetAnim() : -1) {
  case ANIM_DEATH_FORWARD:
    vStretch = FLOAT3D(1.0f, 1.0f, 2.0f);
    return DustTime;
  case ANIM_DEATH_BACKWARD:
    vStretch = FLOAT3D(0.75f, 0.75f, 1.5f);
    return DustTime;
  default:
    return -1.0f;
  }
}

void CBoneman::DeathNotify() {
  ChangeCollisionBoxIndexWhenPossible(1);
}

void CBoneman::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CBoneman::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}
void CBoneman::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CBoneman::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

void CBoneman::StartRunSound() {
  // The steps have their own sound object, so a voice or attack sound on m_soSound does not cut
  // them off.
  StartLoopingSound(*this, m_soFeet, m_bRunSoundPlaying, SOUND_RUN);
}

void CBoneman::StopRunSound() {
  StopLoopingSound(m_soFeet, m_bRunSoundPlaying);
}

// --- Fire: two bones ---

BOOL CBoneman::Fire(const CEntityEvent &) {
  // The first bone leaves at 0.35 seconds and the second at 0.8. With the closing pause the attack
  // takes about 1.4 to 1.73 seconds.
  StartModelAnim(ANIM_ATTACK, OnceAnim);
  StopRunSound();
  SetTimerAfter(ThrowWindUp);
  Jump(StateFire, StateFire_01, FALSE, EBegin());
  return TRUE;
}

BOOL CBoneman::H0x01310002_Fire_02(const CEntityEvent &) {
  ShootProjectile(PRT_BONEMAN_FIRE, _vRightHand, ANGLE3D(0.0f, 0.0f, 0.0f));
  PlaySound(m_soSound, SOUND_FIRE, SoundSingle);
  SetTimerAfter(SecondThrow);
  Jump(StateFire_02, StateFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CBoneman::H0x01310004_Fire_04(const CEntityEvent &) {
  ShootProjectile(PRT_BONEMAN_FIRE, _vLeftHand, ANGLE3D(0.0f, 0.0f, 0.0f));
  PlaySound(m_soSound, SOUND_FIRE, SoundSingle);
  // A random pause of 0.6 to about 0.93 seconds.
  SetTimerAfter(0.6f + FRnd() / 3.0f);
  Jump(StateFire_04, StateFire_05, FALSE, EBegin());
  return TRUE;
}

// --- Hit: punches close by, a leap further off, nothing beyond the leap's reach ---

BOOL CBoneman::Hit(const CEntityEvent &) {
  // A missing target counts as standing exactly at KickReach, which leads to the branch that gives
  // up. A target exactly at PunchReach gets the leap, not the punches.
  const FLOAT fDistance = m_penEnemy != nullptr ? CalcDist(m_penEnemy) : KickReach;
  if (fDistance < PunchReach) {
    Jump(StateHit, StatePunch, TRUE, EVoid());
  } else if (fDistance >= KickReach) {
    // Moves the next attack on, so this state is not entered again at once: given up at 20, it may
    // be tried at 20.5.
    m_fShootTime = _pTimer->CurrentTick() + OutOfReachDelay;
    Return(StateHit, EReturn());
  } else {
    Jump(StateHit, StateJumpKick, TRUE, EVoid());
  }
  return TRUE;
}

// --- the leap-kick: the framework's charge hit carries it, a reminder stops it in the air ---

BOOL CBoneman::JumpKick(const CEntityEvent &) {
  StartModelAnim(ANIM_JUMP_KICK, OnceAnim);
  StopRunSound();
  if (m_penEnemy != nullptr) {
    const FLOAT3D vToTarget = CalcDelta(m_penEnemy).SafeNormalize();
    // The desired translation is in the entity's own axes, so the world direction is turned back
    // by the inverse rotation, which ! gives for a rotation matrix. A close run speed of 13 makes
    // a leap of 19.5.
    FLOAT3D vLeap = (!GetRotationMatrix() * vToTarget) * (LeapSpeedFactor * m_fCloseRunSpeed);
    // Component 2 is the vertical one. Overwriting it gives the same rise whether the target
    // stands higher or lower.
    vLeap(2) = LeapUpSpeed;
    SetDesiredTranslation(vLeap);
  }
  PlaySound(m_soSound, SOUND_KICK, SoundSingle);
  SpawnReminder(this, LeapStop, 0);
  // The charge hit works from these fields, so they must be filled in before the call below. When
  // it returns, the leap goes on at StateJumpKick_01.
  m_iChargeHitAnimation = ANIM_JUMP_KICK;
  m_fChargeHitDamage = KickDamage;
  m_fChargeHitAngle = 0.0f;
  m_fChargeHitSpeed = KickStrength;
  Call(StateJumpKick_01, StateChargeHitEnemy, FALSE, EVoid());
  return TRUE;
}

BOOL CBoneman::H0x0131000a_JumpKick_02(const CEntityEvent &) {
  // Holds it for a moment after the leap before the attack ends.
  SetTimerAfter(LeapRecovery);
  Jump(StateJumpKick_02, StateJumpKick_03, FALSE, EBegin());
  return TRUE;
}

// --- the punches: each strikes when the target was within reach at its sound or at the blow ---

void CBoneman::CheckFistReach() {
  // Only ever sets the flag. A target that was in reach at the sound is still struck if it has
  // stepped back by the time of the blow.
  if (m_penEnemy != nullptr && CalcDist(m_penEnemy) < PunchReach) m_bFistHit = TRUE;
}

void CBoneman::Strike(ANGLE aPush) {
  // The target can be lost between the sound and the blow, so it is tested again even when the
  // flag is set.
  if (!m_bFistHit || m_penEnemy == nullptr) return;
  const FLOAT3D vDirection = CalcDelta(m_penEnemy).SafeNormalize();
  InflictDirectDamage(m_penEnemy, this, DMT_CLOSERANGE, PunchDamage, FLOAT3D(0.0f, 0.0f, 0.0f), vDirection);
  // The damage points at the target, but the push goes along the heading turned by aPush: 90
  // degrees to one side for the first punch and to the other for the second.
  KickEntity(m_penEnemy, GetHeadingDirection(aPush) * PunchPush);
}

BOOL CBoneman::Punch(const CEntityEvent &) {
  StartModelAnim(ANIM_ATTACK, OnceAnim);
  StopRunSound();
  // The previous attack may have ended with the flag still set, because the last step does not
  // clear it. The steps follow at 0.35 seconds for the first sound, 0.45 for its blow, 0.7 for the
  // second sound and 0.8 for the last blow. If both land they deal 20 damage.
  m_bFistHit = FALSE;
  SetTimerAfter(0.35f);
  Jump(StatePunch, StatePunch_01, FALSE, EBegin());
  return TRUE;
}

BOOL CBoneman::H0x0131000f_Punch_02(const CEntityEvent &) {
  CheckFistReach();
  PlaySound(m_soSound, SOUND_PUNCH, SoundSingle);
  SetTimerAfter(0.1f);
  Jump(StatePunch_02, StatePunch_03, FALSE, EBegin());
  return TRUE;
}

BOOL CBoneman::H0x01310011_Punch_04(const CEntityEvent &) {
  CheckFistReach();
  Strike(PunchTurn);
  // The second punch has to find the target in reach for itself, so the first one's result is
  // dropped.
  m_bFistHit = FALSE;
  SetTimerAfter(0.25f);
  Jump(StatePunch_04, StatePunch_05, FALSE, EBegin());
  return TRUE;
}

BOOL CBoneman::H0x01310013_Punch_06(const CEntityEvent &) {
  CheckFistReach();
  PlaySound(m_soSound, SOUND_PUNCH, SoundSingle);
  SetTimerAfter(0.1f);
  Jump(StatePunch_06, StatePunch_07, FALSE, EBegin());
  return TRUE;
}

BOOL CBoneman::H0x01310015_Punch_08(const CEntityEvent &) {
  CheckFistReach();
  Strike(-PunchTurn);
  // Ends the attack with no pause after the last blow.
  Return(StatePunch_08, EReturn());
  return TRUE;
}

BOOL CBoneman::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esBoneman);
  SetEnemyModel(*this, MODEL_BONEMAN, TEXTURE_BONEMAN);
  StandingAnim();
  SizeModel();
  // The second sound object needs its own parameters before the first run starts its loop.
  SetEnemySoundParameters(m_soFeet);
  m_bRunSoundPlaying = FALSE;
  // Comes last, because the main loop relies on the model, the setup values and the sounds being
  // ready.
  EnterMainLoop(*this);
  return TRUE;
}
