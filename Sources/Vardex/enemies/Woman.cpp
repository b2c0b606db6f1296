/*
 * Gives a flying enemy its setup, animations, sounds, air and ground attacks, and the headman she
 * may carry under her. Main fills the ground and flight values, hangs the headman's model on a
 * carrier and then hands over to the waiting states. While the headman hangs there, both air
 * attacks return at once. PreMoving keeps testing whether a player is near and in sight, and
 * blowing up, dying or landing also releases the load. Each attack is a chain of timed states, and
 * both kicks share StartKick, which passes control to the charge state of CEnemyBase.
 */
#include "enemies/Woman.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Reminder.h"
#include "enemies/Headman.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

// The carrier flag keeps its value for her whole life, while m_bKamikazeAttached follows the
// hanging model: AddKamikaze sets it and DropKamikaze clears it. Code that asks whether she is
// still loaded must read the second.
VX_PROPERTIES(CWoman){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1400A, m_bKamikazeCarrier, "Kamikaze Carrier", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x1400B, m_fKamikazeDropRange, "Kamikaze Drop Range", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14014, m_bKamikazeAttached, "", 0, 0),
};
VX_COMPONENTS(CWoman){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyFly.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_WOMAN, "EFNMModelsZT\\Enemies\\Woman\\Woman.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WOMAN, "EFNMModels\\Enemies\\Woman\\Woman.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_HEADMAN, "EFNMClasses\\Headman.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEADMAN, "EFNMModels\\Enemies\\Headman\\Headman.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_KAMIKAZE, "EFNMModels\\Enemies\\Headman\\Kamikaze.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BOMB, "EFNMModels\\Enemies\\Headman\\Projectile\\Bomb.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BOMB, "EFNMModels\\Enemies\\Headman\\Projectile\\Bomb.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Woman\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Woman\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\Woman\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModels\\Enemies\\Woman\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_KICK, "EFNMModels\\Enemies\\Woman\\Sounds\\Kick.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Woman\\Sounds\\Death.wav"),
};
VX_STATE_TABLE(CWoman);
VX_CLASS_RECORD_PLAIN(CWoman, VX_PROPERTY_COUNT(CWoman), VX_COMPONENT_COUNT(CWoman), CEnemyFly_DLLClass,
                      CLASSNAME_WOMAN, "Thumbnails\\Woman.tbn", CWoman::ClassId);

EntityInfo CWoman::eiInAir = {EIBT_FLESH, 80.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
EntityInfo CWoman::eiOnGround = {EIBT_FLESH, 100.0f, {0.0f, 1.55f, 0.0f}, {0.0f, 1.0f, 0.0f}};

namespace {

// The ground fields; the air fields are the flyer's own and follow them.
const EnemySetup _esWoman = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fHealth = 100.0f,
    .es_fDensity = 2000.0f,
    .es_tmMaxHoldBreath = 5.0f,
    .es_sptBlood = SPT_FEATHER,
    .es_dWalkSpeed = {1.5f, 1.0f},
    .es_dWalkRotateSpeed = {25.0f, 10.0f},
    .es_dAttackRunSpeed = {9.0f, 2.0f},
    .es_dAttackRotateSpeed = {245.0f, 50.0f},
    .es_dCloseRunSpeed = {4.0f, 2.0f},
    .es_dCloseRotateSpeed = {245.0f, 50.0f},
    .es_fAttackDistance = 50.0f,
    .es_fCloseDistance = 5.0f,
    .es_fStopDistance = 0.0f,
    .es_fAttackFireTime = 3.0f,
    .es_fCloseFireTime = 2.0f,
    .es_fWatchRange = 200.0f,
};
const EnemySetup _esWomanLimits = {
    .es_fBlowUpLimit = 100.0f,
    .es_ctDebris = 4,
    .es_fWoundThreshold = 20.0f,
    .es_fScore = 1000.0f,
};

// AOF_NORESTART lets a loop that is already playing run on when it is asked for again, so repeated
// calls do not snap the model back to its first frame.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
// Where the carried headman hangs below her, and its bombs on it.
const FLOAT3D _vKamikazeHangs(0.0f, -0.43f, -0.28f);
// Adding and removing the headman's model both go by this slot, so the two must stay the same.
constexpr INDEX KamikazeAttachment = 0;
const FLOAT3D _vAirMuzzle(0.0f, 0.25f, -0.65f);
const FLOAT3D _vGroundMuzzle(0.0f, 1.3f, -0.5f);
// The air kick reaches this far; a target farther off is tried again soon.
constexpr FLOAT AirKickReach = 5.0f;
constexpr TIME AirKickRetry = 0.25f;
constexpr TIME KickLength = 0.9f;
constexpr FLOAT KickDamage = 20.0f;
constexpr FLOAT KickStrength = 10.0f;
// A content whose lowest flag is set lets the target be kicked ("Air" and the like); in water it is shot.
constexpr ULONG KickableContent = 1UL;

} // namespace

CWoman::CWoman() = default;
CWoman::~CWoman() = default;

void CWoman::SetDefaultProperties() {
  m_bKamikazeCarrier = FALSE;
  m_fKamikazeDropRange = 40.0f;
  m_bKamikazeAttached = FALSE;
  CEnemyFly::SetDefaultProperties();
}

void CWoman::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  PrecacheEnemySounds(pdec, SOUND_IDLE, SOUND_DEATH);
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_WOMAN_FIRE);
}

// Nothing of another woman's hurts her; the class test is null-safe.
void CWoman::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                           const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (VX_AS(CWoman, penInflictor) != nullptr) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

// The result points to one of two static records shared by all of her kind, and the choice follows
// m_bInAir at the time of the call. A pointer kept across a landing would still describe the
// flying body.
void *CWoman::GetEntityInfo() {
  return m_bInAir ? &eiInAir : &eiOnGround;
}

// The drop test comes before the move, so a headman released here starts from the placement she
// had before this step.
void CWoman::PreMoving() {
  TestKamikazeDrop();
  CMovableModelEntity::PreMoving();
}

// Close range damage, as from a kick, gets the beating text, and any other damage type falls
// through to the spell text.
CTString CWoman::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) {
  if (eDeath.eLastDamage.dmtType == DMT_CLOSERANGE) {
    return EnemyKillText("ETRS%s was beaten by a Vovadodo Zuved", strPlayerName);
  }
  return EnemyKillText("ETRSA Vovadodo Zuved got %s spellbound", strPlayerName);
}

const CTFileName &CWoman::GetComputerMessageName() const {
  static const CTFileName fnm = EnemyMessageFile(EMF_DATA, "Woman");
  return fnm;
}

// A carrier stands for herself and the kamikaze she brings.
INDEX CWoman::EnemiesCounted() const {
  // This reads the carrier flag and not the attached one, so the count stays 2 after the drop,
  // when the kamikaze has become an enemy of its own.
  return m_bKamikazeCarrier ? 2 : 1;
}

// The drop comes first because it needs her placement and model, which the base call is about to
// do away with.
void CWoman::BlowUp() {
  DropKamikaze();
  CEnemyBase::BlowUp();
}

void CWoman::StandingAnim() {
  StartModelAnim(m_bInAir ? ANIM_AIR_STAND : ANIM_GROUND_STAND, LoopAnim);
}
void CWoman::WalkingAnim() {
  StartModelAnim(m_bInAir ? ANIM_AIR_FLY : ANIM_GROUND_WALK, LoopAnim);
}
void CWoman::RunningAnim() {
  StartModelAnim(m_bInAir ? ANIM_AIR_FLY : ANIM_GROUND_RUN, LoopAnim);
}
void CWoman::RotatingAnim() {
  StartModelAnim(m_bInAir ? ANIM_AIR_FLY : ANIM_GROUND_WALK, LoopAnim);
}

// The damage amount is left unnamed because it plays no part: a light and a heavy wound show the
// same animation.
INDEX CWoman::AnimForDamage(FLOAT) {
  const INDEX iAnim = m_bInAir ? ANIM_AIR_WOUND : ANIM_GROUND_WOUND;
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

INDEX CWoman::AnimForDeath() {
  const INDEX iAnim = m_bInAir ? ANIM_AIR_DEATH : ANIM_GROUND_DEATH;
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

// Goes by the animation the model is playing, as started by AnimForDeath, and not by m_bInAir, so
// the dust fits the fall that is seen. Another animation or a missing model gives -1 and leaves
// vStretch untouched.
FLOAT CWoman::WaitForDust(FLOAT3D &vStretch) {
  switch (GetModelObject() != nullptr ? GetModelObject()->GetAnim() : -1) {
  case ANIM_AIR_DEATH:
    vStretch = FLOAT3D(1.0f, 1.0f, 2.0f);
    return 0.6f;
  case ANIM_GROUND_DEATH:
    vStretch = FLOAT3D(0.75f, 0.75f, 1.5f);
    return 0.525f;
  default:
    return -1.0f;
  }
}

// Box 2 is the body's, next to 0 for the ground and 1 for the air. The density falls from the 2000
// of the setup to 500, which makes the body far more buoyant in a fluid.
void CWoman::DeathNotify() {
  ChangeCollisionBoxIndexWhenPossible(2);
  en_fDensity = 500.0f;
}

// Voice, shot and kick sounds all share m_soSound, so a new one cuts off the one still playing.
void CWoman::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CWoman::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}
void CWoman::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CWoman::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

FLOAT CWoman::AirToGroundAnim() {
  StartModelAnim(ANIM_LANDING, OnceAnim);
  return GetAnimLength(ANIM_LANDING);
}
FLOAT CWoman::GroundToAirAnim() {
  StartModelAnim(ANIM_TAKE_OFF, OnceAnim);
  return GetAnimLength(ANIM_TAKE_OFF);
}
void CWoman::ChangeCollisionToAir() {
  ChangeCollisionBoxIndexWhenPossible(1);
}
void CWoman::ChangeCollisionToGround() {
  ChangeCollisionBoxIndexWhenPossible(0);
}

// --- the carried kamikaze ---

void CWoman::AddKamikaze() {
  // What hangs below her is just a model, and no headman entity exists until DropKamikaze creates
  // one. Without a model of her own, nothing is hung and the attached flag stays as it was.
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return;
  AddAttachmentToModel(this, *pmo, KamikazeAttachment, MODEL_HEADMAN, TEXTURE_KAMIKAZE, 0, 0, 0);
  if (CAttachmentModelObject *pamo = pmo->GetAttachmentModel(KamikazeAttachment)) {
    // The bombs are attached to the headman's model and not to hers, so taking the headman off
    // takes them along.
    for (INDEX iBomb : {CHeadman::BombInHand, CHeadman::SecondBomb})
      AddAttachmentToModel(this, pamo->amo_moModelObject, iBomb, MODEL_BOMB, TEXTURE_BOMB, 0, 0, 0);
    pamo->amo_moModelObject.PlayAnim(KamikazeRunAnim, AOF_LOOPING);
  }
  m_bKamikazeAttached = TRUE;
}

void CWoman::RemoveKamikazeModel() {
  if (GetModelObject() != nullptr) RemoveAttachmentFromModel(*GetModelObject(), KamikazeAttachment);
}

void CWoman::DropKamikaze() {
  // Several paths lead here, such as a player coming near and her later death. This test makes the
  // second call do nothing, so one load yields one kamikaze.
  if (!m_bKamikazeAttached) return;
  CPlacement3D pl = GetPlacement();
  // The offset is in her own axes and has to be turned by her rotation, so that the headman
  // appears where the model hung whichever way she faces.
  pl.pl_PositionVector += GetRotationMatrix() * _vKamikazeHangs;
  if (CHeadman *penKamikaze = static_cast<CHeadman *>(CreateEntity(pl, CLASS_HEADMAN))) {
    // The type has to be set before Initialize, which starts the headman's logic with the
    // properties it finds.
    penKamikaze->m_hdtType = HDT_KAMIKAZE;
    penKamikaze->End();
    penKamikaze->m_bTemplate = FALSE;
    penKamikaze->Initialize(EVoid());
  }
  // The flag and the model are cleared even if no entity could be created, which also frees her to
  // use her air attacks.
  m_bKamikazeAttached = FALSE;
  RemoveKamikazeModel();
}

// Each slot of the session that holds a player; an empty slot is skipped.
void CWoman::TestKamikazeDrop() {
  if (!m_bKamikazeAttached || !m_bKamikazeCarrier) return;
  for (INDEX iPlayer = 0; iPlayer < GetMaxPlayers(); iPlayer++) {
    CEntity *penPlayer = GetPlayerEntity(iPlayer);
    if (penPlayer == nullptr) continue;
    // The distance is tested first, so the costlier sight test is made just for players in range.
    // With the default of 40, a player at exactly 40 does not trigger the drop. The first player
    // who fits ends the search.
    if (DistanceTo(this, penPlayer) < m_fKamikazeDropRange && IsVisible(penPlayer)) {
      DropKamikaze();
      return;
    }
  }
}

// --- the air attacks: none while she carries ---

BOOL CWoman::FlyFire(const CEntityEvent &) {
  // A loaded carrier gives control straight back to the caller, without animation, shot or wait.
  if (m_bKamikazeAttached) {
    Return(StateFlyFire, EReturn());
    return TRUE;
  }
  StartModelAnim(ANIM_AIR_FIRE, OnceAnim);
  // The shot is not fired here but in FlyFire_02, 0.6 seconds into the animation, and another 0.6
  // seconds follow before she goes back to standing.
  SetTimerAfter(0.6f);
  Jump(StateFlyFire, StateFlyFire_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWoman::H0x01400002_FlyFire_02(const CEntityEvent &) {
  ShootProjectile(PRT_WOMAN_FIRE, _vAirMuzzle, ANGLE3D(0, 0, 0));
  PlaySound(m_soSound, SOUND_FIRE, SoundSingle);
  SetTimerAfter(0.6f);
  Jump(StateFlyFire_02, StateFlyFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CWoman::H0x01400004_FlyFire_04(const CEntityEvent &) {
  StandingAnim();
  // The random pause keeps several of them from firing in step. With a tick of 0.05 it runs from
  // 0.05 to 0.55 seconds, and the added tick keeps it above zero when FRnd gives 0.
  SetTimerAfter(FRnd() / 2.0f + CTimer::TickQuantum);
  Jump(StateFlyFire_04, StateFlyFire_05, FALSE, EBegin());
  return TRUE;
}

BOOL CWoman::FlyHit(const CEntityEvent &) {
  if (m_bKamikazeAttached || m_penEnemy == nullptr) {
    Return(StateFlyHit, EReturn());
    return TRUE;
  }
  if (CalcDist(m_penEnemy) > AirKickReach) {
    // Moves the next attack time a little ahead instead of leaving a full firing interval: a try
    // at 10.0 seconds allows the next at 10.25.
    m_fShootTime = _pTimer->CurrentTick() + AirKickRetry;
    Return(StateFlyHit, EReturn());
    return TRUE;
  }
  // A target that is not a movable entity has no content to look up, so the cast gives null and it
  // counts as kickable. For the others, the content at en_iDnContent decides between kick and
  // shot.
  const CMovableEntity *penTarget = dynamic_cast<const CMovableEntity *>(m_penEnemy.get());
  const BOOL bKickable =
      penTarget == nullptr ||
      (GetWorld()->GetContentType(penTarget->en_iDnContent).ct_ulFlags & KickableContent) != 0;
  Jump(StateFlyHit, bKickable ? StateAirKick : StateFlyFire, TRUE, EVoid());
  return TRUE;
}

// Everything is prepared before the Call, since the charge state works from the m_fChargeHit
// fields and the motion set here. The reminder, due after 0.9 seconds, bounds a kick that touches
// nothing. slThisState is the caller's next state, where control resumes once the charge returns.
void CWoman::StartKick(INDEX iAnim, const FLOAT3D &vTranslation, SLONG slThisState, SLONG slCallState) {
  SetDesiredTranslation(vTranslation);
  PlaySound(m_soSound, SOUND_KICK, SoundSingle);
  SpawnReminder(this, KickLength, 0);
  m_iChargeHitAnimation = iAnim;
  m_fChargeHitDamage = KickDamage;
  m_fChargeHitAngle = 0.0f;
  m_fChargeHitSpeed = KickStrength;
  Call(slThisState, slCallState, FALSE, EVoid());
}

// Dives at the point above the target at the flight height.
BOOL CWoman::AirKick(const CEntityEvent &) {
  StartModelAnim(ANIM_AIR_KICK, OnceAnim);
  FLOAT3D vDirection = PlayerDestinationPos() - GetPlacement().pl_PositionVector;
  vDirection.SafeNormalize();
  // The desired translation is given in her own axes, so the world direction is turned back by the
  // inverse of her rotation. Without this she would dive the wrong way unless she faced along the
  // world's axes.
  vDirection = !GetRotationMatrix() * vDirection;
  // The dive is almost twice her close flight speed: a drawn speed of 11 gives 20.9.
  StartKick(ANIM_AIR_KICK, vDirection * (m_fFlyCloseRunSpeed * 1.9f), StateAirKick_01,
            CEnemyBase::StateChargeHitEnemy);
  return TRUE;
}

BOOL CWoman::H0x0140000c_AirKick_02(const CEntityEvent &) {
  StandingAnim();
  SetTimerAfter(0.3f);
  Jump(StateAirKick_02, StateAirKick_03, FALSE, EBegin());
  return TRUE;
}

BOOL CWoman::Death(const CEntityEvent &) {
  // The load is released before the flyer's death takes over, so the kamikaze lives on after her.
  DropKamikaze();
  Jump(StateDeath, CEnemyFly::StateDeath, FALSE, EVoid());
  return TRUE;
}

BOOL CWoman::AirToGround(const CEntityEvent &) {
  // The ground attacks have no test for a load, so it must be gone before she lands.
  DropKamikaze();
  Jump(StateAirToGround, CEnemyFly::StateAirToGround, FALSE, EVoid());
  return TRUE;
}

// --- the ground attacks ---

BOOL CWoman::GroundFire(const CEntityEvent &) {
  StartModelAnim(ANIM_GROUND_FIRE, OnceAnim);
  // On the ground both the wind-up and the follow-through take 0.3 seconds, half the time of the
  // air shot.
  SetTimerAfter(0.3f);
  Jump(StateGroundFire, StateGroundFire_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWoman::H0x01400011_GroundFire_02(const CEntityEvent &) {
  ShootProjectile(PRT_WOMAN_FIRE, _vGroundMuzzle, ANGLE3D(0, 0, 0));
  PlaySound(m_soSound, SOUND_FIRE, SoundSingle);
  SetTimerAfter(0.3f);
  Jump(StateGroundFire_02, StateGroundFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CWoman::H0x01400013_GroundFire_04(const CEntityEvent &) {
  StandingAnim();
  SetTimerAfter(FRnd() / 2.0f + CTimer::TickQuantum);
  Jump(StateGroundFire_04, StateGroundFire_05, FALSE, EBegin());
  return TRUE;
}

// A leaping kick: toward the target, lifted.
BOOL CWoman::GroundHit(const CEntityEvent &) {
  StartModelAnim(ANIM_GROUND_KICK, OnceAnim);
  // With no enemy a fixed unit vector stands in, so there is a direction to normalize and the leap
  // still has a speed.
  FLOAT3D vDirection = m_penEnemy != nullptr ? CalcDelta(m_penEnemy) : FLOAT3D(0, 0, -1);
  vDirection.SafeNormalize();
  vDirection = !GetRotationMatrix() * vDirection * (m_fCloseRunSpeed * 1.75f);
  // Set after the scaling, so the lift is 2.5 whatever the target's height. A close run speed of 5
  // gives a vector of length 8.75 before its vertical part is replaced.
  vDirection(2) = 2.5f;
  StartKick(ANIM_GROUND_KICK, vDirection, StateGroundHit_01, CEnemyBase::StateChargeHitEnemy);
  return TRUE;
}

BOOL CWoman::H0x01400018_GroundHit_02(const CEntityEvent &) {
  StandingAnim();
  SetTimerAfter(0.3f);
  Jump(StateGroundHit_02, StateGroundHit_03, FALSE, EBegin());
  return TRUE;
}

BOOL CWoman::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esWoman);
  SetEnemyModel(*this, MODEL_WOMAN, TEXTURE_WOMAN);
  // The flyer's own fields, drawn after the ground ones.
  m_fFlyWalkSpeed = FRnd() / 2.0f + 1.0f;
  // The draws are taken from one random sequence, so changing their order changes which value each
  // field receives.
  m_aFlyWalkRotateSpeed = 10.0f * FRnd() + 25.0f;
  m_fFlyAttackRunSpeed = 2.0f * FRnd() + 10.0f;
  m_aFlyAttackRotateSpeed = 25.0f * FRnd() + 150.0f;
  m_fFlyCloseRunSpeed = 2.0f * FRnd() + 10.0f;
  m_aFlyCloseRotateSpeed = 50.0f * FRnd() + 500.0f;
  m_fFlyAttackDistance = 50.0f;
  m_fFlyCloseDistance = 12.5f;
  m_fFlyStopDistance = 0.0f;
  m_fFlyAttackFireTime = 3.0f;
  m_fFlyCloseFireTime = 2.0f;
  m_fFlyIgnoreRange = 200.0f;
  // Take-off and landing copy the close speed, between 10 and 12, and so must come after it is
  // drawn.
  m_fFlyTakeOffSpeed = m_fFlyCloseRunSpeed;
  m_fFlyLandingSpeed = m_fFlyCloseRunSpeed;
  m_fFlyClimbMin = 0.1f;
  m_fFlyClimbMax = 0.1f;
  SetUpEnemy(_esWomanLimits);
  // Must follow SetEnemyModel, because the headman is attached to the model made there.
  if (m_bKamikazeCarrier) AddKamikaze();
  SetTimerAfter(0.05f);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}
