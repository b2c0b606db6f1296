/*
 * Runs a two-gunned walking enemy in two builds, a soldier firing volleys of lasers and a sergeant
 * firing a pair of rockets. KindOf picks the record of a build by m_EwcChar, and Main copies size
 * and threat distance from it into the entity. Fire raises the guns and locks on; Fire_02 and
 * Fire_05 then part the two builds, which both end by lowering the guns. Shots alternate sides and
 * sound channels so that they can overlap. Death is handled here too, with a fall, one last shot
 * and dust. Standing poses stop the sound of the feet and walking poses start it.
 */
#include "enemies/Walker.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/SessionProperties.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

// Rows with an empty name are kept with the entity but not offered in the editor, so the character
// is the designer's one choice here. The ids jump from 0x14405 to 0x1440A: they need to be unique,
// not consecutive.
VX_PROPERTIES(CWalker){
    VX_PROPERTY(EPT_ENUM, &WalkerChar_enum, 0x14401, m_EwcChar, "Character", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14402, m_iLoopCounter, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14403, m_fSize, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14404, m_bWalkSoundPlaying, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14405, m_fThreatDistance, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1440A, m_soFeet, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1440B, m_soFire1, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1440C, m_soFire2, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1440D, m_soFire3, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1440E, m_soFire4, "", 0, 0),
};
VX_COMPONENTS(CWalker){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_WALKER, "EFNMModels\\Enemies\\Walker\\Walker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SOLDIER, "EFNMModels\\Enemies\\Walker\\Walker02.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SERGEANT, "EFNMModels\\Enemies\\Walker\\Walker01.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LASER, "EFNMModels\\Enemies\\Walker\\Laser.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LASER, "EFNMModels\\Enemies\\Walker\\Laser.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKET_LAUNCHER, "EFNMModels\\Enemies\\Walker\\RocketLauncher.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKET_LAUNCHER, "EFNMModels\\Enemies\\Walker\\RocketLauncher.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_SOLDIER_IDLE, "EFNMModels\\Enemies\\Walker\\Sounds\\Soldier\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SOLDIER_SIGHT, "EFNMModels\\Enemies\\Walker\\Sounds\\Soldier\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SOLDIER_FIRE, "EFNMModels\\Enemies\\Walker\\Sounds\\Soldier\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SOLDIER_DEATH, "EFNMModels\\Enemies\\Walker\\Sounds\\Soldier\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SOLDIER_WALK, "EFNMModels\\Enemies\\Walker\\Sounds\\Soldier\\Walk.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SERGEANT_IDLE, "EFNMModels\\Enemies\\Walker\\Sounds\\Sergeant\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SERGEANT_SIGHT, "EFNMModels\\Enemies\\Walker\\Sounds\\Sergeant\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SERGEANT_FIRE, "EFNMModels\\Enemies\\Walker\\Sounds\\Sergeant\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SERGEANT_DEATH, "EFNMModels\\Enemies\\Walker\\Sounds\\Sergeant\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SERGEANT_WALK, "EFNMModels\\Enemies\\Walker\\Sounds\\Sergeant\\Walk.wav"),
};
VX_STATE_TABLE(CWalker);
VX_CLASS_RECORD_PLAIN(CWalker, VX_PROPERTY_COUNT(CWalker), VX_COMPONENT_COUNT(CWalker), CEnemyBase_DLLClass,
                      CLASSNAME_WALKER, "Thumbnails\\Walker.tbn", CWalker::ClassId);

VX_ENUM_VALUES(WalkerChar){{WLC_SOLDIER, "Soldier"}, {WLC_SERGEANT, "Sergeant"}};
VX_DEFINE_ENUM(WalkerChar);

EntityInfo CWalker::eiWalker = {EIBT_FLESH, 1000.0f, {0.0f, 5.4f, 0.0f}, {0.0f, 4.5f, 0.0f}};

namespace {

using C = CWalker;

const EnemySetup _esWalker = {
    .es_ulPhysicsFlags = EPF_ENEMY_WALKING,
    .es_fDensity = 3000.0f,
    .es_sptBlood = SPT_ELECTRICITYSPARKS,
    .es_fAttackDistance = 150.0f,
    // Never a close attack.
    .es_fCloseDistance = 0.0f,
    .es_fStopDistance = 15.0f,
    .es_fAttackFireTime = 3.0f,
    .es_fCloseFireTime = 1.0f,
    .es_fWatchRange = 300.0f,
    // In practice never blown up and never wounded.
    .es_fBlowUpLimit = 1e10f,
    .es_ctDebris = 8,
    .es_fWoundThreshold = 100000.0f,
    .es_fStepHeightUnset = 4.0f,
};

// A character's build, look and worth.
struct WalkerKind {
  // Stretch of body and guns; Main copies it to m_fSize, by which the muzzle offsets are
  // multiplied.
  FLOAT wk_fSize;
  // Texture of the body; the guns have their own below.
  ULONG wk_idTexture;
  // Its two guns or launchers, the second mirrored.
  INDEX wk_aiAttachments[2];
  ULONG wk_idGunModel;
  ULONG wk_idGunTexture;
  // Copied to m_fThreatDistance by Main, which GetThreatDistance answers from.
  FLOAT wk_fThreatDistance;
  // Damage of what it crushes by walking into it.
  FLOAT wk_fCrushHealth;
  ProjectileType wk_prtShot;
  // The sound object its last shot's sound plays on.
  CSoundObject C::*wk_psoLastShot;
  // Body size of the dust it dies in.
  FLOAT wk_fDust;
  // Health and score, applied by Main after the setup both builds share.
  EnemySetup wk_es;
};

// The fields are given by position, so this list and the sergeant's must follow the order of the
// struct.
const WalkerKind _wkSoldier = {0.5f,
                               C::TEXTURE_SOLDIER,
                               {2, 3},
                               C::MODEL_LASER,
                               C::TEXTURE_LASER,
                               5.0f,
                               0.0f,
                               PRT_CYBORG_LASER,
                               &C::m_soFire2,
                               2.0f,
                               {.es_fHealth = 150.0f, .es_fScore = 2000.0f}};
const WalkerKind _wkSergeant = {1.0f,
                                C::TEXTURE_SERGEANT,
                                {0, 1},
                                C::MODEL_ROCKET_LAUNCHER,
                                C::TEXTURE_ROCKET_LAUNCHER,
                                15.0f,
                                100.0f,
                                PRT_WALKER_ROCKET,
                                &C::m_soSound,
                                4.0f,
                                {.es_fHealth = 750.0f, .es_fScore = 7500.0f}};

// Any value other than sergeant gets the soldier's record.
const WalkerKind &KindOf(WalkerChar wlc) {
  return wlc == WLC_SERGEANT ? _wkSergeant : _wkSoldier;
}

constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
// The guns' muzzles before the size factor.
const FLOAT3D _vGun(2.5f, 5.0f, 0.0f);
// Where the last shot leaves the dying body, before the size factor.
const FLOAT3D _avDeathGuns[2] = {FLOAT3D(3.75f, 4.2f, -2.5f), FLOAT3D(0.0f, 7.0f, -2.0f)};
// A bullet this strong is taken at two thirds.
constexpr FLOAT StrongBullet = 100.0f;
// Applied only above the limit: a bullet of 150 counts as 99.9, while one of exactly 100 counts in
// full.
constexpr FLOAT StrongBulletShare = 0.666f;
constexpr INDEX VolleyShots = 8;
constexpr INDEX EasyVolleyShots = 4;
constexpr TIME VolleyLockOn = 0.1f;
constexpr TIME EasyVolleyLockOn = 0.4f;
constexpr TIME SalvoLockOn = 0.5f;
constexpr TIME EasySalvoLockOn = 1.0f;
constexpr TIME DeathFall = 0.9f;
constexpr TIME DeathShotWait = 0.25f;
constexpr TIME DeathDustWait = 0.35f;
// The sounds carry far.
constexpr FLOAT SoundFallOff = 160.0f;
constexpr FLOAT SoundHotSpot = 50.0f;
// The two easiest difficulties.
bool EasySkill() {
  return GetSP()->sp_iSkill <= 0;
}

} // namespace

CWalker::CWalker() = default;
CWalker::~CWalker() = default;

void CWalker::SetDefaultProperties() {
  m_EwcChar = WLC_SOLDIER;
  m_iLoopCounter = 0;
  // Full size stands here until Main puts in the build's own, 0.5 for a soldier.
  m_fSize = 1.0f;
  m_bWalkSoundPlaying = FALSE;
  m_fThreatDistance = 5.0f;
  VX_OWN_SOUND_OBJECTS(CWalker);
  CEnemyBase::SetDefaultProperties();
}

void CWalker::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheModel(MODEL_WALKER);
  // CharSound turns each soldier id into that of the current build, so one set of sounds is
  // loaded, not both.
  pdec->PrecacheSounds({CharSound(SOUND_SOLDIER_IDLE), CharSound(SOUND_SOLDIER_SIGHT),
                        CharSound(SOUND_SOLDIER_DEATH), CharSound(SOUND_SOLDIER_FIRE),
                        CharSound(SOUND_SOLDIER_WALK)});
  const WalkerKind &wk = KindOf(m_EwcChar);
  pdec->PrecacheTexture(wk.wk_idTexture);
  pdec->PrecacheModel(wk.wk_idGunModel);
  pdec->PrecacheTexture(wk.wk_idGunTexture);
  // The projectile class serves many kinds of shot; the type passed along tells it which one to
  // prepare.
  pdec->PrecacheClass(CLASS_PROJECTILE, wk.wk_prtShot);
}

// Strong bullets lose a third; nothing of a walker's hurts another of its character. The class test is
// null-safe, so damage from nobody passes on.
void CWalker::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                            const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (dmtType == DMT_BULLET && fDamageAmmount > StrongBullet) fDamageAmmount *= StrongBulletShare;
  if (const CWalker *penWalker = VX_AS(CWalker, penInflictor)) {
    // Only the same build is spared: a soldier's laser still hurts a sergeant, and a sergeant's
    // rocket a soldier. It also covers the walker's own shots.
    if (penWalker->m_EwcChar == m_EwcChar) return;
  }
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

void *CWalker::GetEntityInfo() {
  return &eiWalker;
}

CTString CWalker::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRSA Davidev blew %s away", strPlayerName);
}

FLOAT CWalker::GetCrushHealth() {
  // 0 for a soldier and 100 for a sergeant, so only the large build crushes what it walks into.
  return KindOf(m_EwcChar).wk_fCrushHealth;
}

BOOL CWalker::ForcesCannonballToExplode() {
  // A sergeant always stops a cannonball; for a soldier the framework's rule decides.
  if (m_EwcChar == WLC_SERGEANT) return TRUE;
  return CEnemyBase::ForcesCannonballToExplode();
}

FLOAT CWalker::GetThreatDistance() {
  return m_fThreatDistance;
}

const CTFileName &CWalker::GetComputerMessageName() const {
  // Built once at the first call and kept, since a reference is returned.
  static const CTFileName fnmBig = EnemyMessageFile(EMF_DATA, "WalkerBig");
  static const CTFileName fnmSmall = EnemyMessageFile(EMF_DATA, "WalkerSmall");
  return m_EwcChar == WLC_SERGEANT ? fnmBig : fnmSmall;
}

void CWalker::StandingAnim() {
  // Each pose that stands still has to silence the feet, as the loop started by WalkingAnim does
  // not end by itself.
  StopWalkSound();
  StartModelAnim(ANIM_STAND, LoopAnim);
}

void CWalker::StandingAnimFight() {
  StopWalkSound();
  StartModelAnim(ANIM_STAND_FIGHT, LoopAnim);
}

void CWalker::WalkingAnim() {
  // The framework may ask for this pose repeatedly. The flag behind StartWalkSound and the
  // AOF_NORESTART in LoopAnim let sound and animation run on without starting over.
  StartWalkSound();
  StartModelAnim(m_EwcChar == WLC_SERGEANT ? ANIM_WALK_SERGEANT : ANIM_WALK_SOLDIER, LoopAnim);
}
void CWalker::RunningAnim() {
  // Going through WalkingAnim, not just its animation, brings the sound of the feet along; turning
  // below does the same.
  WalkingAnim();
}
void CWalker::RotatingAnim() {
  WalkingAnim();
}

void CWalker::IdleSound() {
  PlaySound(m_soSound, CharSound(SOUND_SOLDIER_IDLE), SoundSingle);
}
void CWalker::SightSound() {
  PlaySound(m_soSound, CharSound(SOUND_SOLDIER_SIGHT), SoundSingle);
}
void CWalker::DeathSound() {
  PlaySound(m_soSound, CharSound(SOUND_SOLDIER_DEATH), SoundSingle);
}

void CWalker::EnemyPostInit() {
  // Voice, feet and the four firing channels are all set alike: full volume up to 50 metres,
  // silent from 160.
  for (CSoundObject *pso : {&m_soSound, &m_soFeet, &m_soFire1, &m_soFire2, &m_soFire3, &m_soFire4})
    pso->Set3DParameters(SoundFallOff, SoundHotSpot, 1.0f, 1.0f);
}

void CWalker::StartWalkSound() {
  StartLoopingSound(*this, m_soFeet, m_bWalkSoundPlaying, CharSound(SOUND_SOLDIER_WALK));
}

// Stops the channel even when the flag says it is silent, so that a stop is never missed.
void CWalker::StopWalkSound() {
  m_soFeet.Stop();
  m_bWalkSoundPlaying = FALSE;
}

ULONG CWalker::CharSound(ULONG idSoldierSound) const {
  // The sergeant's sounds lie a fixed step above the soldier's in the same order: idle, sight,
  // fire, death, walk. Callers name the soldier's sound, and a sound added to one set must be
  // added to the other in the same place.
  return m_EwcChar == WLC_SERGEANT ? idSoldierSound + SergeantSounds : idSoldierSound;
}

FLOAT3D CWalker::GunOffset(BOOL bPlusX) const {
  // Vector parts count from 1, so only x is mirrored. The muzzles lie at 1.25 to either side and
  // 2.5 up for a soldier, and at 2.5 and 5 for a sergeant. It relies on the m_fSize set in Main.
  return FLOAT3D(bPlusX ? _vGun(1) : -_vGun(1), _vGun(2), _vGun(3)) * m_fSize;
}

void CWalker::LaunchDeathProjectile(const FLOAT3D &vOffset, ProjectileType prt) {
  // Pitched down by 5 to 15 degrees, so the shot of a collapsing body goes towards the ground
  // ahead.
  CPlacement3D pl(vOffset, ANGLE3D(0.0f, -5.0f - FRnd() * 10.0f, 0.0f));
  pl.RelativeToAbsolute(GetPlacement());
  CEntity *penShot = CreateEntity(pl, CLASS_PROJECTILE);
  if (penShot == nullptr) return;
  ELaunchProjectile eLaunch;
  // Naming the walker as launcher credits it with whatever the shot does after its death.
  eLaunch.penLauncher = this;
  eLaunch.prtType = prt;
  penShot->Initialize(eLaunch);
}

CSoundObject &CWalker::FireChannel(INDEX iShotsLeft) {
  CSoundObject *apso[4] = {&m_soFire1, &m_soFire2, &m_soFire3, &m_soFire4};
  // In C++ the remainder of a negative number is negative, so 4 is added and the remainder taken
  // again: -1 gives 3 and not an index before the array.
  return *apso[((iShotsLeft % 4) + 4) % 4];
}

void CWalker::FireRocket(BOOL bPlusX, CSoundObject &soChannel) {
  StartModelAnim(bPlusX ? ANIM_FIRE_RIGHT : ANIM_FIRE_LEFT, AOF_LOOPING);
  // The zero angles add no deviation to the shot.
  ShootProjectile(PRT_WALKER_ROCKET, GunOffset(bPlusX), ANGLE3D(0.0f, 0.0f, 0.0f));
  PlaySound(soChannel, SOUND_SERGEANT_FIRE, SoundSingle);
}

// --- the attack ---

BOOL CWalker::Fire(const CEntityEvent &) {
  StopWalkSound();
  StartModelAnim(ANIM_FIRE_START, OnceAnim);
  // The lock-on lasts as long as the guns take to come up, so the first shot follows the end of
  // that animation.
  m_fLockOnEnemyTime = GetAnimLength(ANIM_FIRE_START);
  Call(StateFire_01, CEnemyBase::StateLockOnEnemy, FALSE, EVoid());
  return TRUE;
}

BOOL CWalker::H0x01440002_Fire_02(const CEntityEvent &) {
  // The soldier skips the rockets here; Fire_05 makes the opposite choice and sends the sergeant
  // past the lasers.
  if (m_EwcChar != WLC_SERGEANT) {
    Jump(StateFire_02, StateFire_05, FALSE, EInternal());
    return TRUE;
  }
  FireRocket(TRUE, m_soFire1);
  // Time to aim again between the two rockets: half a second, or a whole one on the easy
  // difficulties.
  m_fLockOnEnemyTime = EasySkill() ? EasySalvoLockOn : SalvoLockOn;
  Call(StateFire_03, CEnemyBase::StateLockOnEnemy, FALSE, EVoid());
  return TRUE;
}

BOOL CWalker::H0x01440004_Fire_04(const CEntityEvent &) {
  // The second rocket leaves from the other side on its own channel, so its sound does not cut off
  // the first.
  FireRocket(FALSE, m_soFire2);
  Jump(StateFire_04, StateFire_05, FALSE, EInternal());
  return TRUE;
}

BOOL CWalker::H0x01440005_Fire_05(const CEntityEvent &) {
  if (m_EwcChar == WLC_SERGEANT) {
    Jump(StateFire_05, StateFire_11, FALSE, EInternal());
    return TRUE;
  }
  // Counts the shots still to come, 8 or on the easy difficulties 4. Both are even, so a volley
  // starts on the +x side and each gun fires the same number.
  m_iLoopCounter = EasySkill() ? EasyVolleyShots : VolleyShots;
  Jump(StateFire_05, StateFire_09, FALSE, EInternal());
  return TRUE;
}

BOOL CWalker::H0x01440008_Fire_08(const CEntityEvent &) {
  // Taken down after the shot, so Fire_09 sees the same count for side, channel and the question
  // whether another shot follows.
  m_iLoopCounter--;
  Jump(StateFire_08, StateFire_09, FALSE, EInternal());
  return TRUE;
}

// A laser from the +x gun when the count is even, from the other when odd, each on the channel of the count;
// the target is taken in aim again between shots.
BOOL CWalker::H0x01440009_Fire_09(const CEntityEvent &) {
  if (m_iLoopCounter <= 0) {
    Jump(StateFire_09, StateFire_10, FALSE, EInternal());
    return TRUE;
  }
  // A volley of 8 fires at counts 8, 7, 6, 5 and so on: sides +x, -x, +x, -x, on channels 1, 4, 3,
  // 2. A channel comes round again only after four shots, which leaves each sound time to ring
  // out.
  const BOOL bPlusX = m_iLoopCounter % 2 == 0;
  StartModelAnim(bPlusX ? ANIM_FIRE_RIGHT : ANIM_FIRE_LEFT, AOF_LOOPING);
  ShootProjectile(PRT_CYBORG_LASER, GunOffset(bPlusX), ANGLE3D(0.0f, 0.0f, 0.0f));
  PlaySound(FireChannel(m_iLoopCounter), SOUND_SOLDIER_FIRE, SoundSingle);
  // After the last shot there is nothing left to aim for, so the count goes straight down to 0 and
  // the next check ends the volley.
  if (m_iLoopCounter > 1) {
    m_fLockOnEnemyTime = EasySkill() ? EasyVolleyLockOn : VolleyLockOn;
    Call(StateFire_06, CEnemyBase::StateLockOnEnemy, FALSE, EVoid());
  } else {
    Jump(StateFire_09, StateFire_08, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CWalker::H0x0144000b_Fire_11(const CEntityEvent &) {
  // Aiming may have left the walker turning; it is halted before the guns go down.
  StopMoving();
  MaybeSwitchToAnotherPlayer();
  StartModelAnim(ANIM_FIRE_END, OnceAnim);
  SetTimerAfter(GetAnimLength(ANIM_FIRE_END));
  Jump(StateFire_11, StateFire_12, FALSE, EBegin());
  return TRUE;
}

BOOL CWalker::H0x0144000d_Fire_13(const CEntityEvent &) {
  StandingAnimFight();
  // A pause of 0.1 to 0.2 seconds in the fighting stance, drawn each time so that a group does not
  // move in step.
  SetTimerAfter(FRnd() * 0.1f + 0.1f);
  Jump(StateFire_13, StateFire_14, FALSE, EBegin());
  return TRUE;
}

// --- dying: it falls, fires once more and collapses in dust ---

BOOL CWalker::Death(const CEntityEvent &) {
  StopMoving();
  DeathSound();
  // The feet have a sound object of their own, so stopping them leaves the death cry just begun on
  // m_soSound untouched.
  StopWalkSound();
  SetCollisionFlags(ECF_ENEMY_BODY);
  // Added to the flags already set; assigning it alone would drop the others.
  SetFlags(GetFlags() | ENF_DEAD_BODY);
  ChangeCollisionBoxIndexWhenPossible(1);
  StartModelAnim(ANIM_DEATH, OnceAnim);
  // The first of three timed steps: 0.9 seconds to the last shot, 0.25 to the dust and 0.35 to the
  // end, 1.5 in all.
  SetTimerAfter(DeathFall);
  Jump(StateDeath, StateDeath_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWalker::H0x01440012_Death_02(const CEntityEvent &) {
  const WalkerKind &wk = KindOf(m_EwcChar);
  // One random bit picks the place. For a soldier, at half size, that is (1.875, 2.1, -1.25) or
  // (0, 3.5, -1).
  const FLOAT3D vOffset = _avDeathGuns[(IRnd() & 1) != 0 ? 0 : 1] * m_fSize;
  LaunchDeathProjectile(vOffset, wk.wk_prtShot);
  // The record holds a pointer to a member, bound to this walker here. The sergeant's is
  // m_soSound, so its shot cuts off the death cry; the soldier's is m_soFire2, and both are heard.
  PlaySound(this->*wk.wk_psoLastShot, CharSound(SOUND_SOLDIER_FIRE), SoundSingle);
  SetTimerAfter(DeathShotWait);
  Jump(StateDeath_02, StateDeath_03, FALSE, EBegin());
  return TRUE;
}

BOOL CWalker::H0x01440014_Death_04(const CEntityEvent &) {
  const FLOAT fDust = KindOf(m_EwcChar).wk_fDust;
  const FLOAT3D vStretch = FLOAT3D(1.5f, 1.0f, 1.0f) * fDust;
  CPlacement3D plDust = GetPlacement();
  // The effect is raised by 0.35 of its height: 0.7 for a soldier with a stretch of (3, 2, 2), and
  // 1.4 for a sergeant with (6, 4, 4).
  plDust.pl_PositionVector(2) += 0.35f * vStretch(2);
  if (CEntity *penDust = CreateEntity(plDust, CLASS_BASIC_EFFECT)) {
    ESpawnEffect eDust;
    eDust.betType = BET_DUST_FALL;
    eDust.vNormal = FLOAT3D(0.0f, 1.0f, 0.0f);
    eDust.vStretch = vStretch;
    eDust.colMultiplier = 0xFFFFFFFF;
    penDust->Initialize(eDust);
  }
  // Set outside the test above, so dying goes on even if no dust could be created.
  SetTimerAfter(DeathDustWait);
  Jump(StateDeath_04, StateDeath_05, FALSE, EBegin());
  return TRUE;
}

BOOL CWalker::Main(const CEntityEvent &) {
  const WalkerKind &wk = KindOf(m_EwcChar);
  InitAsModel();
  SetUpEnemy(_esWalker);
  SetUpEnemy(wk.wk_es);
  SetModel(MODEL_WALKER);
  // Set before the stretch below and before any shot, as both take their scale from it.
  m_fSize = wk.wk_fSize;
  SetModelMainTexture(wk.wk_idTexture);
  for (INDEX iPosition : wk.wk_aiAttachments)
    AddEnemyAttachment(*this, iPosition, wk.wk_idGunModel, wk.wk_idGunTexture);
  StretchEnemyModel(*this, m_fSize);
  // The second gun is the mirror of the first.
  if (GetModelObject() != nullptr) {
    // Comes after StretchEnemyModel so that the negative x is the last stretch this gun receives.
    // Without the attachment there is nothing to mirror, and setup goes on.
    if (CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(wk.wk_aiAttachments[1]))
      pamo->amo_moModelObject.StretchModel(FLOAT3D(-m_fSize, m_fSize, m_fSize));
  }
  m_fThreatDistance = wk.wk_fThreatDistance;
  StandingAnim();
  // The run speeds and the walk speed come from one draw, the turning speeds from another.
  const FLOAT fSpeed = FRnd() * 1.5f + 9.0f;
  // Runs fall between 9 and 10.5 and walks at half that, 4.5 to 5.25. Turning is 500 to 550 while
  // walking and 250 to 275 in attack. The shared setup names no speeds, so these stand.
  const ANGLE aRotate = FRnd() * 50.0f + 500.0f;
  m_fWalkSpeed = fSpeed / 2.0f;
  m_aWalkRotateSpeed = aRotate;
  m_fAttackRunSpeed = m_fCloseRunSpeed = fSpeed;
  m_aAttackRotateSpeed = m_aCloseRotateSpeed = aRotate / 2.0f;
  EnterMainLoop(*this);
  return TRUE;
}
