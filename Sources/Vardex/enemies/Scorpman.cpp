/*
 * Runs an arachnid gunner in two strengths, with the differing figures held in one record per type
 * that KindOf selects. Main dresses and sizes the body, sets up the muzzle light and enters the
 * framework's main loop, which comes back through PreMainLoop, Fire and Hit. A burst locks on,
 * then circles between Fire_05, which checks the clock and sets the timer, and Fire_03, which
 * turns and shoots, until Fire_06 shuts it down. The voice and the gunfire share m_soSound, so a
 * new cry replaces the firing loop. ShowFlare and HideFlare switch light, gun animation and flare
 * together.
 */
#include "enemies/Scorpman.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"
#include "projectiles/Bullet.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

// Each id is the class id followed by two hex digits: 306 is 0x132, so the first property is
// 0x13201. Rows with an empty name and no key are kept with the entity but offer nothing to set in
// the editor.
VX_PROPERTIES(CScorpman){
    VX_PROPERTY(EPT_ENUM, &ScorpmanType_enum, 0x13201, m_smtType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x13202, m_iShotToggle, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x13203, m_iBurstCounter, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13204, m_tmBurstEnd, "", 0, 0),
    VX_PROPERTY(EPT_ANIMOBJECT, nullptr, 0x13205, m_aoLightAnimation, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13206, m_bSleeping, "Sleeping", 'S', VISIBLE_COLOR),
};
VX_COMPONENTS(CScorpman){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BULLET, "EFNMClasses\\Bullet.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SCORPMAN, "EFNMModels\\Enemies\\Scorpman\\Scorpman.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SOLDIER, "EFNMModels\\Enemies\\Scorpman\\Soldier.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GENERAL, "EFNMModels\\Enemies\\Scorpman\\General.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GUN, "EFNMModels\\Enemies\\Scorpman\\Gun.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModels\\Enemies\\Scorpman\\Flare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GUN, "EFNMModels\\Enemies\\Scorpman\\Gun.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR, "EFNMModels\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Scorpman\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Scorpman\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\Scorpman\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModels\\Enemies\\Scorpman\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_KICK, "EFNMModels\\Enemies\\Scorpman\\Sounds\\Kick.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Scorpman\\Sounds\\Death.wav"),
};
VX_STATE_TABLE(CScorpman);
VX_CLASS_RECORD_PLAIN(CScorpman, VX_PROPERTY_COUNT(CScorpman), VX_COMPONENT_COUNT(CScorpman),
                      CEnemyBase_DLLClass, CLASSNAME_SCORPMAN, "Thumbnails\\Scorpman.tbn",
                      CScorpman::ClassId);

VX_ENUM_VALUES(ScorpmanType){{SMT_SOLDIER, "Soldier"}, {SMT_GENERAL, "General"}, {SMT_OBSOLETE, "Obsolete"}};
VX_DEFINE_ENUM(ScorpmanType);

// The general's mass and heights are the soldier's times 1.5, such as 3.2 and 4.8, the same ratio
// as the stretches 3 and 2 in the records below. A change of stretch calls for a change here.
EntityInfo CScorpman::eiSoldier = {EIBT_FLESH, 1000.0f, {0.0f, 3.2f, 0.0f}, {0.0f, 2.0f, 0.0f}};
EntityInfo CScorpman::eiGeneral = {EIBT_FLESH, 1500.0f, {0.0f, 4.8f, 0.0f}, {0.0f, 3.0f, 0.0f}};

namespace {

using C = CScorpman;

// What both types share.
const EnemySetup _esScorpman = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fDensity = 3000.0f,
    .es_tmMaxHoldBreath = 25.0f,
    .es_dWalkSpeed = {1.5f, 1.0f},
    .es_dWalkRotateSpeed = {550.0f, 20.0f},
    .es_dAttackRunSpeed = {4.5f, 1.5f},
    .es_dAttackRotateSpeed = {275.0f, 50.0f},
    .es_dCloseRunSpeed = {4.5f, 1.5f},
    .es_dCloseRotateSpeed = {275.0f, 50.0f},
    .es_fAttackDistance = 200.0f,
    .es_fCloseDistance = 5.0f,
    .es_fStopDistance = 4.5f,
    .es_fCloseFireTime = 1.0f,
    .es_fWatchRange = 350.0f,
    // Never blown to pieces.
    .es_fBlowUpLimit = 1e10f,
    .es_ctDebris = 30,
};

// A type's look, size and strength.
struct ScorpmanKind {
  ULONG sk_idTexture;
  // The stretch of the body and the gun, and the scale of the muzzle's offset.
  FLOAT sk_fScale;
  // Length of a burst in seconds at normal skill and above; Fire halves it below that.
  TIME sk_tmBurst;
  // Damage taken during a burst before it flinches.
  FLOAT sk_fBurstWoundLeft;
  FLOAT sk_fStabDamage;
  // Appended to the name in the statistics, hence the leading space in both values.
  const char *sk_strStatistics;
  // Only the fields in which the types differ; Main applies it after the shared setup.
  EnemySetup sk_es;
};

// The fields are given by position, so this list and the general's must follow the order of the
// struct. Several neighbours are plain numbers, and a swap would still compile.
const ScorpmanKind _skSoldier = {
    C::TEXTURE_SOLDIER,
    2.0f,
    2.0f,
    50.0f,
    20.0f,
    " Soldier",
    {.es_fHealth = 300.0f, .es_fAttackFireTime = 0.5f, .es_fWoundThreshold = 200.0f, .es_fScore = 1000.0f}};
const ScorpmanKind _skGeneral = {
    C::TEXTURE_GENERAL,
    3.0f,
    4.0f,
    100.0f,
    40.0f,
    " General",
    {.es_fHealth = 600.0f, .es_fAttackFireTime = 2.0f, .es_fWoundThreshold = 400.0f, .es_fScore = 5000.0f}};

// Everything but a soldier counts as a general, so an obsolete scorpman already gets the right
// record before Main has rewritten its type.
const ScorpmanKind &KindOf(ScorpmanType smt) {
  return smt == SMT_SOLDIER ? _skSoldier : _skGeneral;
}

// AOF_NORESTART lets the framework ask for the same loop again and again without throwing it back
// to its first frame.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
// The muzzle before the type's scale, in the scorpman's own frame.
const FLOAT3D _vMuzzle(0.375f, 0.6f, 0.0f);
constexpr INDEX WoundAnimCount = 3;
constexpr FLOAT DeathDustStretch = 1.5f;
constexpr TIME DeathDustDelay = 1.3f;
constexpr TIME StabDelay = 0.5f;
constexpr TIME StabRecover = 0.3f;
// The muzzle light and the voice carry far.
constexpr RANGE LightHotSpot = 2.0f;
constexpr RANGE LightFallOff = 8.0f;
constexpr UBYTE LightGrey = 128;
constexpr FLOAT VoiceFallOff = 160.0f;
constexpr FLOAT VoiceHotSpot = 50.0f;
// Below normal the burst is half as long.
constexpr INDEX NormalSkill = 1;

} // namespace

CScorpman::CScorpman() = default;
CScorpman::~CScorpman() = default;

// The light animation starts without data, and PlayLightAnim does nothing until Main has loaded
// it.
void CScorpman::SetDefaultProperties() {
  m_smtType = SMT_SOLDIER;
  m_iShotToggle = 0;
  m_iBurstCounter = 0;
  m_tmBurstEnd = 0.0f;
  m_aoLightAnimation.SetData(nullptr);
  m_bSleeping = FALSE;
  CEnemyBase::SetDefaultProperties();
}

// The light is not saved: it is built again from the loaded animation object.
void CScorpman::Read_t(CTStream *pstr) {
  CEnemyBase::Read_t(pstr);
  SetupLightSource();
}

void CScorpman::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  // The flare is first attached when a burst begins, so without this its model would be loaded in
  // the middle of a fight.
  pdec->PrecacheModel(MODEL_FLARE);
  // The sounds are named by the first and last id of a run, so a new sound belongs between idle
  // and death.
  PrecacheEnemySounds(pdec, SOUND_IDLE, SOUND_DEATH);
}

CLightSource *CScorpman::GetLightSource() {
  // A predictor is the short-lived copy that network prediction runs ahead of the real entity. It
  // gives no light, or one muzzle would light the scene twice.
  return IsPredictor() ? nullptr : &m_lsLightSource;
}

// Nothing of a scorpman's hurts another; the class test is null-safe, so damage from nobody passes on.
void CScorpman::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                              const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (VX_AS(CScorpman, penInflictor) != nullptr) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

void *CScorpman::GetEntityInfo() {
  return m_smtType == SMT_SOLDIER ? &eiSoldier : &eiGeneral;
}

BOOL CScorpman::FillEntityStatistics(CEntityStat *pes) {
  CEnemyBase::FillEntityStatistics(pes);
  // The base call fills in the name first; the type is then added to its end.
  pes->es_strName += KindOf(m_smtType).sk_strStatistics;
  return TRUE;
}

CTString CScorpman::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) {
  // Close-range damage is what the stab in Hit_02 deals; every other death is put down to the
  // bullets.
  if (eDeath.eLastDamage.dmtType == DMT_CLOSERANGE) {
    return EnemyKillText("ETRS%s was stabbed by an Arachnoid", strPlayerName);
  }
  return EnemyKillText("ETRSAn Arachnoid poured lead into %s", strPlayerName);
}

BOOL CScorpman::ForcesCannonballToExplode() {
  if (m_smtType == SMT_GENERAL) return TRUE;
  return CEnemyBase::ForcesCannonballToExplode();
}

const CTFileName &CScorpman::GetComputerMessageName() const {
  // The names are built at the first call and kept, since the caller gets a reference that must
  // outlive this method.
  static const CTFileName fnmSoldier = EnemyMessageFile(EMF_DATA, "ScorpmanSoldier");
  static const CTFileName fnmGeneral = EnemyMessageFile(EMF_DATA, "ScorpmanGeneral");
  return m_smtType == SMT_SOLDIER ? fnmSoldier : fnmGeneral;
}

void CScorpman::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
}
void CScorpman::WalkingAnim() {
  StartModelAnim(ANIM_WALK, LoopAnim);
}
void CScorpman::RunningAnim() {
  // Running and turning on the spot share the walk; the speeds set for each movement make the
  // difference.
  StartModelAnim(ANIM_WALK, LoopAnim);
}
void CScorpman::RotatingAnim() {
  StartModelAnim(ANIM_WALK, LoopAnim);
}

INDEX CScorpman::AnimForDamage(FLOAT) {
  // Picks one of three neighbouring animations, 11 to 13, of which only the first has a name in
  // the enum. They must stay consecutive in the model.
  const INDEX iAnim = ANIM_WOUND_1 + IRnd() % WoundAnimCount;
  StartModelAnim(iAnim, OnceAnim);
  // A wound can break off a burst before Fire_06 is reached, so the flare and the light are put
  // out here. The same holds for death below.
  HideFlare();
  return iAnim;
}

INDEX CScorpman::AnimForDeath() {
  StartModelAnim(ANIM_DEATH, OnceAnim);
  HideFlare();
  return ANIM_DEATH;
}

FLOAT CScorpman::WaitForDust(FLOAT3D &vStretch) {
  // A negative wait answers that there is no dust, and vStretch is then left as it was. Dust
  // belongs to the fall of the death animation, 1.3 seconds after it begins.
  if (GetModelObject() == nullptr || GetModelObject()->GetAnim() != ANIM_DEATH) return -1.0f;
  vStretch = FLOAT3D(DeathDustStretch, DeathDustStretch, DeathDustStretch);
  return DeathDustDelay;
}

void CScorpman::DeathNotify() {
  // Box 1 takes the place of the standing one, and the flags turn the enemy into a body for
  // collisions.
  ChangeCollisionBoxIndexWhenPossible(1);
  SetCollisionFlags(ECF_ENEMY_BODY);
}

void CScorpman::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CScorpman::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}
void CScorpman::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CScorpman::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

void CScorpman::EnemyPostInit() {
  // Full volume up to 50 metres, fading to nothing at 160. The gunfire plays on this same object
  // and carries as far.
  m_soSound.Set3DParameters(VoiceFallOff, VoiceHotSpot, 1.0f, 1.0f);
}

// --- the gun, its light and its bullets ---

FLOAT CScorpman::MuzzleScale() const {
  return KindOf(m_smtType).sk_fScale;
}

// The offset is scaled first and then carried from the scorpman's frame into the world. A
// soldier's muzzle lies at (0.75, 1.2, 0) from its origin, a general's at (1.125, 1.8, 0).
CPlacement3D CScorpman::MuzzlePlacement() const {
  CPlacement3D pl(_vMuzzle * MuzzleScale(), ANGLE3D(0.0f, 0.0f, 0.0f));
  pl.RelativeToAbsolute(GetPlacement());
  return pl;
}

void CScorpman::SetupLightSource() {
  CLightSource ls;
  ls.ls_ulFlags = LSF_MOVING_NO_SHADOWS;
  ls.ls_rHotSpot = LightHotSpot;
  ls.ls_rFallOff = LightFallOff;
  ls.ls_colColor = RGBToColor(LightGrey, LightGrey, LightGrey);
  ls.ls_ubPolygonalMask = 0;
  ls.ls_plftLensFlare = nullptr;
  // The light keeps the address of this entity's own animation object, so PlayLightAnim changes
  // the light without setting it up again.
  ls.ls_paoLightAnimation = &m_aoLightAnimation;
  ls.ls_penEntity = this;
  m_lsLightSource.SetLightSource(ls);
}

// Without its animation the light simply does not flicker.
void CScorpman::PlayLightAnim(INDEX iAnim, ULONG ulFlags) {
  if (m_aoLightAnimation.HasData()) m_aoLightAnimation.PlayAnim(iAnim, ulFlags);
}

// Null when the body has no model yet or carries no gun; ShowFlare and HideFlare then change the
// light alone.
CModelObject *CScorpman::GunModel() const {
  if (GetModelObject() == nullptr) return nullptr;
  CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(GunAttachment);
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

void CScorpman::ShowFlare() {
  PlayLightAnim(LIGHT_ANIM_FIRE, AOF_LOOPING);
  CModelObject *pmoGun = GunModel();
  if (pmoGun == nullptr) return;
  pmoGun->PlayAnim(GUN_ANIM_FIRE, AOF_LOOPING);
  // The flare is a new attachment at each burst. It goes on before the stretch below, which passes
  // from the gun to what is attached to it; the other way round it would stay at its unscaled
  // size.
  AddAttachmentToModel(this, *pmoGun, FlareAttachment, MODEL_FLARE, TEXTURE_GUN, 0, 0, 0);
  const FLOAT fScale = MuzzleScale();
  pmoGun->StretchModel(FLOAT3D(fScale, fScale, fScale));
}

void CScorpman::HideFlare() {
  PlayLightAnim(LIGHT_ANIM_OFF, 0);
  CModelObject *pmoGun = GunModel();
  if (pmoGun == nullptr) return;
  pmoGun->PlayAnim(GUN_ANIM_REST, AOF_LOOPING);
  RemoveAttachmentFromModel(*pmoGun, FlareAttachment);
}

// The same ray as the framework's sight, from the muzzle instead of the eyes.
BOOL CScorpman::CanFireAtTarget() {
  if (m_penEnemy == nullptr) return FALSE;
  FLOAT3D vSource, vTarget;
  // Only vTarget is used from here; the ray starts at the muzzle, so a gun behind a corner does
  // not fire although the eyes see the target.
  GetPositionCastRay(this, m_penEnemy, vSource, vTarget);
  CCastRay crRay(this, MuzzlePlacement().pl_PositionVector, vTarget);
  crRay.cr_bHitPortals = FALSE;
  // Models are left out of the test, so another enemy standing in the way does not hold the fire.
  crRay.cr_ttHitModels = CCastRay::TT_NONE;
  GetWorld()->CastRay(crRay);
  return crRay.cr_penHit == nullptr && crRay.cr_pbpoBrushPolygon == nullptr;
}

void CScorpman::PrepareBullet(FLOAT fDamage) {
  // The bullet is created at the muzzle but does nothing until FireBullet aims and launches it. On
  // failure m_penBullet stays null, which the caller tests.
  m_penBullet = static_cast<CBullet *>(CreateEntity(MuzzlePlacement(), CLASS_BULLET));
  if (m_penBullet == nullptr) return;
  EBulletInit eInit;
  eInit.penOwner = this;
  eInit.fDamage = fDamage;
  m_penBullet->Initialize(eInit);
}

// Every second pass shoots; a target gone meanwhile gets no shot.
void CScorpman::FireBullet() {
  // The toggle runs 1, 0, 1, 0 from the 0 set at the start of a burst. The first pass is therefore
  // silent and the second one shoots.
  m_iShotToggle++;
  if (m_iShotToggle > 1) m_iShotToggle = 0;
  if (m_iShotToggle == 1 || m_penEnemy == nullptr) return;
  PrepareBullet(BulletDamage);
  if (m_penBullet == nullptr) return;
  // Aim, spread, launch, destroy: the bullet lives only within this call, and the pointer is
  // cleared so that no later pass meets a destroyed entity.
  m_penBullet->CalcTarget(m_penEnemy, BulletRange);
  m_penBullet->CalcJitterTarget(BulletJitter);
  m_penBullet->LaunchBullet(TRUE, TRUE, TRUE);
  m_penBullet->DestroyBullet();
  m_penBullet = nullptr;
}

// --- the burst ---

BOOL CScorpman::Fire(const CEntityEvent &) {
  // The line of fire is tested only here. A burst once begun goes on for its full time even if the
  // target slips behind a wall.
  if (!CanFireAtTarget()) {
    Return(StateFire, EReturn());
    return TRUE;
  }
  const ScorpmanKind &sk = KindOf(m_smtType);
  m_fDamageLeft = sk.sk_fBurstWoundLeft;
  // Holds a length for now; Fire_02 turns it into a point in time.
  m_tmBurstEnd = sk.sk_tmBurst;
  if (GetSP()->sp_iSkill < NormalSkill) m_tmBurstEnd /= 2.0f;
  StartModelAnim(ANIM_FIRE_START, OnceAnim);
  // The lock-on covers the raising of the gun and a further 0.5 to 0.83 seconds, drawn anew for
  // each burst.
  m_fLockOnEnemyTime = GetAnimLength(ANIM_FIRE_START) + 0.5f + FRnd() / 3.0f;
  Call(StateFire_01, CEnemyBase::StateLockOnEnemy, FALSE, EVoid());
  return TRUE;
}

BOOL CScorpman::H0x01320002_Fire_02(const CEntityEvent &) {
  m_iBurstCounter = 0;
  // Adding the clock here, after the lock-on, keeps the aiming time out of the burst. At tick 100
  // a soldier's 2 seconds become 102. It must happen once per burst.
  m_tmBurstEnd += _pTimer->CurrentTick();
  m_iShotToggle = 0;
  PlaySound(m_soSound, SOUND_FIRE, SoundLoop);
  ShowFlare();
  // Enters the loop at its check, not at a pass, because Fire_05 sets the timer that Fire_03 waits
  // for.
  Jump(StateFire_02, StateFire_05, FALSE, EInternal());
  return TRUE;
}

// One pass: a shot every second time, standing, turned toward the target only when it leaves the cone.
BOOL CScorpman::H0x01320003_Fire_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    AddToFuss();
    FireBullet();
    if (m_penEnemy != nullptr) m_vDesiredPosition = m_penEnemy->GetPlacement().pl_PositionVector;
    m_fMoveSpeed = 0.0f;
    // The cone test takes a cosine, about 0.996 for 5 degrees. With the target gone the scorpman
    // keeps still and plays on, while FireBullet holds back the shot.
    if (m_penEnemy == nullptr || IsInPlaneFrustum(m_penEnemy, Cos(BurstTurnThreshold))) {
      m_aRotateSpeed = 0.0f;
      StartModelAnim(ANIM_FIRE, LoopAnim);
    } else {
      m_aRotateSpeed = BurstTurnSpeed;
      StartModelAnim(ANIM_FIRE_TURNING, LoopAnim);
    }
    SetDesiredMovement();
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateFire_03, StateFire_04, FALSE, EInternal());
    return TRUE;
  // Events not handled here, such as damage or death, go on to the states beneath, so a burst can
  // be broken off.
  default:
    return FALSE;
  }
}

BOOL CScorpman::H0x01320005_Fire_05(const CEntityEvent &) {
  // Head of the loop. At 0.1 seconds a pass, a soldier's 2 seconds give about 20 passes and 10
  // bullets, 30 damage if all hit; a general's 4 seconds give twice that.
  if (_pTimer->CurrentTick() >= m_tmBurstEnd) {
    Jump(StateFire_05, StateFire_06, FALSE, EInternal());
    return TRUE;
  }
  m_fMoveFrequency = BurstStep;
  SetTimerAfter(m_fMoveFrequency);
  Jump(StateFire_05, StateFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CScorpman::H0x01320006_Fire_06(const CEntityEvent &) {
  // The firing sound loops and would go on without this.
  m_soSound.Stop();
  HideFlare();
  // The pause before the next attack is the type's fire time stretched by up to a third: 0.5 to
  // 0.67 seconds for a soldier, 2 to 2.67 for a general.
  m_fShootTime = _pTimer->CurrentTick() + m_fAttackFireTime * (1.0f + FRnd() / 3.0f);
  StartModelAnim(ANIM_FIRE_END, OnceAnim);
  SetTimerAfter(GetAnimLength(ANIM_FIRE_END));
  Jump(StateFire_06, StateFire_07, FALSE, EBegin());
  return TRUE;
}

BOOL CScorpman::H0x01320008_Fire_08(const CEntityEvent &) {
  MaybeSwitchToAnotherPlayer();
  Return(StateFire_08, EReturn());
  return TRUE;
}

// --- the stab ---

BOOL CScorpman::Hit(const CEntityEvent &) {
  StartModelAnim(ANIM_STAB, OnceAnim);
  SetTimerAfter(StabDelay);
  Jump(StateHit, StateHit_01, FALSE, EBegin());
  return TRUE;
}

BOOL CScorpman::H0x0132000b_Hit_02(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_KICK, SoundSingle);
  // The distance is measured again half a second after the stab began, so a target that has
  // stepped back beyond 5 metres is missed. The sound plays either way.
  if (m_penEnemy != nullptr && CalcDist(m_penEnemy) < m_fCloseDistance) {
    FLOAT3D vDirection = m_penEnemy->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
    // The two positions may coincide, and a plain normalisation would then divide by zero.
    vDirection.SafeNormalize();
    InflictDirectDamage(m_penEnemy, this, DMT_CLOSERANGE, KindOf(m_smtType).sk_fStabDamage,
                        FLOAT3D(0.0f, 0.0f, 0.0f), vDirection);
  }
  SetTimerAfter(StabRecover);
  Jump(StateHit_02, StateHit_03, FALSE, EBegin());
  return TRUE;
}

BOOL CScorpman::H0x0132000d_Hit_04(const CEntityEvent &) {
  MaybeSwitchToAnotherPlayer();
  Return(StateHit_04, EReturn());
  return TRUE;
}

// --- asleep ---

BOOL CScorpman::PreMainLoop(const CEntityEvent &) {
  if (!m_bSleeping) {
    Jump(StatePreMainLoop, StatePreMainLoop_02, FALSE, EInternal());
    return TRUE;
  }
  // Cleared before the sleep, so it sleeps only once however often this state is entered.
  m_bSleeping = FALSE;
  UnsetTimer();
  // Sleep jumps on to WakeUp instead of calling it, so the EReturn at the end of WakeUp arrives in
  // PreMainLoop_01.
  Call(StatePreMainLoop_01, StateSleep, FALSE, EVoid());
  return TRUE;
}

BOOL CScorpman::H0x01320015_PreMainLoop_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EReturn:
    Jump(StatePreMainLoop_01, StatePreMainLoop_02, FALSE, EInternal());
    return TRUE;
  // A death that reaches this wait goes straight to dying, without entering the main loop.
  case EVENTCODE_EDeath:
    Jump(StatePreMainLoop_01, CEnemyBase::StateDie, TRUE, ee);
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CScorpman::Sleep(const CEntityEvent &) {
  StartModelAnim(ANIM_SLEEP, AOF_LOOPING);
  UnsetTimer();
  Jump(StateSleep, StateSleep_01, FALSE, EBegin());
  return TRUE;
}

// Curled up it hears and sees nothing: only a trigger, whose cause becomes its target, or damage wakes it.
BOOL CScorpman::H0x0132000f_Sleep_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETrigger:
    SetTargetSoft(static_cast<const ETrigger &>(ee).penCauser);
    Jump(StateSleep_01, StateWakeUp, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EDamage:
    Jump(StateSleep_01, StateWakeUp, TRUE, EVoid());
    return TRUE;
  default:
    // TRUE marks the event as handled, which keeps it from the states beneath; FALSE would let the
    // framework react for a sleeper.
    return TRUE;
  }
}

BOOL CScorpman::WakeUp(const CEntityEvent &) {
  SightSound();
  StartModelAnim(ANIM_WAKE_UP, OnceAnim);
  SetTimerAfter(GetCurrentAnimLength());
  Jump(StateWakeUp, StateWakeUp_01, FALSE, EBegin());
  return TRUE;
}

// Awake, it tells its death target: which hears from it again when it dies.
BOOL CScorpman::H0x01320013_WakeUp_02(const CEntityEvent &) {
  SendToTarget(m_penDeathTarget, m_eetDeathType, nullptr);
  Return(StateWakeUp_02, EReturn());
  return TRUE;
}

BOOL CScorpman::Main(const CEntityEvent &) {
  // Comes before KindOf and the texts that test the type, so that from here on only two types
  // exist.
  if (m_smtType == SMT_OBSOLETE) m_smtType = SMT_GENERAL;
  const ScorpmanKind &sk = KindOf(m_smtType);
  InitAsModel();
  // The shared setup first, then the type's health, fire time, wound threshold and score.
  SetUpEnemy(_esScorpman);
  SetUpEnemy(sk.sk_es);
  SetModel(MODEL_SCORPMAN);
  SetModelMainTexture(sk.sk_idTexture);
  if (GetModelObject() != nullptr)
    GetModelObject()->mo_toSpecular.SetData(GetTextureDataForComponent(TEXTURE_SPECULAR));
  AddEnemyAttachment(*this, GunAttachment, MODEL_GUN, TEXTURE_GUN);
  StretchEnemyModel(*this, sk.sk_fScale);
  SizeModel();

  SetupLightSource();
  // The engine's error text is an argument: it is never read as a format.
  try {
    m_aoLightAnimation.SetData_t(CTFileName("EFNMAnimations\\BasicEffects.ani", MARKER_LENGTH));
  } catch (const CTString &strError) {
    // A missing animation file costs only the flicker; the scorpman is set up all the same.
    WarningMessage(Translate("ETRSCannot load Animations\\BasicEffects.ani: %s").c_str(), strError.c_str());
  }
  // Comes after the gun is attached and the animation loaded, since it puts both to rest and skips
  // whichever is missing.
  HideFlare();
  EnterMainLoop(*this);
  return TRUE;
}
