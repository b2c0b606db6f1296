/*
 * Runs an enemy of three sizes as a chain of state blocks: a block does one step, sets a timer or
 * schedules an animation, and names the block that goes on. Main builds the body from the record
 * that KindOf picks for m_bcType and stores the full health that AtHalfHealth later compares with.
 * An attack opens alike for every size, splits into a single shot or a volley counted in
 * m_iCounter, and joins again for the pause and the return. The volleys of the two large sizes
 * share their code and differ only in the VolleyStates record and the state numbers passed in.
 */
#include "enemies/Beast.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/ScreenShake.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

// The order and the ids match the members in the header. The shot counter has an empty name and no
// shortcut key because it is working state of the attack and not a designer's setting.
VX_PROPERTIES(CBeast){
    VX_PROPERTY(EPT_ENUM, &BeastType_enum, 0x15001, m_bcType, "Character", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15002, m_iCounter, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15003, m_bBeastBoss, "Boss", 'B', VISIBLE_COLOR),
};
VX_COMPONENTS(CBeast){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BEAST, "EFNMModels\\Enemies\\Beast\\Beast.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SMALL, "EFNMModels\\Enemies\\Beast\\Beast.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BIG, "EFNMModels\\Enemies\\Beast\\BeastBig.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HUGE, "EFNMModelsZT\\Enemies\\Beast\\BeastBiggest.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Beast\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Beast\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\Beast\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModels\\Enemies\\Beast\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_KICK, "EFNMModels\\Enemies\\Beast\\Sounds\\Kick.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Beast\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH_BIG, "EFNMModels\\Enemies\\Beast\\Sounds\\DeathBig.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ANGER, "EFNMModels\\Enemies\\Beast\\Sounds\\Anger.wav"),
};
VX_STATE_TABLE(CBeast);
VX_CLASS_RECORD_PLAIN(CBeast, VX_PROPERTY_COUNT(CBeast), VX_COMPONENT_COUNT(CBeast), CEnemyBase_DLLClass,
                      CLASSNAME_BEAST, "Thumbnails\\Beast.tbn", CBeast::ClassId);

VX_ENUM_VALUES(BeastType){{BT_SMALL, "Small"}, {BT_BIG, "Big"}, {BT_HUGE, "Huge"}};
VX_DEFINE_ENUM(BeastType);

// The heights follow the model stretch of each size: the first vector is twice the stretch and the
// second one and a half times. For the small one, stretch 2 gives 4 and 3; for the big one, 12
// gives 24 and 18; for the huge one, 30 gives 60 and 45. A changed stretch needs new numbers here.
EntityInfo CBeast::eiBeastSmall = {EIBT_FLESH, 1500.0f, {0.0f, 4.0f, 0.0f}, {0.0f, 3.0f, 0.0f}};
EntityInfo CBeast::eiBeastBig = {EIBT_FLESH, 5000.0f, {0.0f, 24.0f, 0.0f}, {0.0f, 18.0f, 0.0f}};
EntityInfo CBeast::eiBeastHuge = {EIBT_FLESH, 10000.0f, {0.0f, 60.0f, 0.0f}, {0.0f, 45.0f, 0.0f}};

struct CBeast::VolleyStates {
  BeastType vs_bcType;
  // The six-shot volley's first block and loop test, then the three-shot's test, first block, loop test
  // and end; the block that goes on when the beast is not of this size.
  SLONG vs_slSixShot;
  SLONG vs_slSixLoop;
  // Reached in two ways: directly by a beast above half health, and after the sixth shot by an
  // angry one.
  SLONG vs_slThreeTest;
  SLONG vs_slThreeShot;
  SLONG vs_slThreeLoop;
  SLONG vs_slThreeEnd;
  // For the big record this is StateFire_23, which leads to the huge test; for the huge record it
  // is StateFire_38, which leads to the common end of the attack.
  SLONG vs_slOtherSize;
  FLOAT vs_fHeight;
};

namespace {

using C = CBeast;

// A wounded big beast runs 09, 14, then 10 to 14 six times, then 15, 16 and 22. A healthy one runs
// 09, 16, 21, then 17 to 21 three times, then 22. These numbers must agree with the jumps written
// in the Fire blocks below.
const C::VolleyStates _vsBig = {BT_BIG,          C::StateFire_10, C::StateFire_14,
                                C::StateFire_16, C::StateFire_17, C::StateFire_21,
                                C::StateFire_22, C::StateFire_23, 18.0f};
// The same path as the big one's, fifteen blocks later in the table. The shot height of 45 is
// again one and a half times the stretch, as 18 is for the big one.
const C::VolleyStates _vsHuge = {BT_HUGE,         C::StateFire_25, C::StateFire_29,
                                 C::StateFire_31, C::StateFire_32, C::StateFire_36,
                                 C::StateFire_37, C::StateFire_38, 45.0f};

// Kept apart from the shared record because Main applies it before the model is set and the other
// records after it.
const EnemySetup _esBody = {.es_ulPhysicsFlags = EPF_ENEMY_WALKING, .es_fDensity = 1100.0f};
// What every size shares; each size's own record then replaces the close and stop distances.
const EnemySetup _esBeast = {
    .es_dWalkSpeed = {5.0f, 2.0f},
    .es_dWalkRotateSpeed = {50.0f, 20.0f},
    .es_dCloseRunSpeed = {10.0f, 1.0f},
    .es_dCloseRotateSpeed = {900.0f, 100.0f},
    .es_fCloseDistance = 7.0f,
    .es_fStopDistance = 5.0f,
    .es_fCloseFireTime = 1.0f,
};

// A size's build and worth.
struct BeastKind {
  ULONG bk_idTexture;
  // Also the measure behind the body heights in the EntityInfo records and the shot heights in the
  // volley records, so these have to change together.
  FLOAT bk_fStretch;
  // The close strike's damage.
  FLOAT bk_fKick;
  // Applied last in Main, so where it names the same field as the shared record, its value is the
  // one that holds.
  EnemySetup bk_es;
};

const BeastKind _bkSmall = {C::TEXTURE_SMALL,
                            2.0f,
                            40.0f,
                            {.es_fHealth = 400.0f,
                             .es_sptBlood = SPT_SLIME,
                             .es_dAttackRunSpeed = {6.0f},
                             .es_dAttackRotateSpeed = {3600.0f},
                             .es_fAttackDistance = 500.0f,
                             .es_fCloseDistance = 7.0f,
                             .es_fStopDistance = 5.0f,
                             .es_fAttackFireTime = 3.0f,
                             .es_fWatchRange = 750.0f,
                             .es_fBlowUpLimit = 10000.0f,
                             .es_ctDebris = 4,
                             .es_fWoundThreshold = 250.0f,
                             .es_fScore = 5000.0f}};
const BeastKind _bkBig = {C::TEXTURE_BIG,
                          12.0f,
                          80.0f,
                          {.es_fHealth = 3000.0f,
                           .es_sptBlood = SPT_BLOOD,
                           .es_dAttackRunSpeed = {25.0f},
                           .es_dAttackRotateSpeed = {600.0f},
                           .es_fAttackDistance = 500.0f,
                           .es_fCloseDistance = 20.0f,
                           .es_fStopDistance = 15.0f,
                           .es_fAttackFireTime = 5.0f,
                           .es_fWatchRange = 750.0f,
                           .es_fBlowUpLimit = 10000.0f,
                           .es_ctDebris = 6,
                           .es_fWoundThreshold = 650.0f,
                           .es_fScore = 25000.0f}};
// Its close distance of 80 also sets the reach of the kick, and puts the limit for the pause after
// an attack at 1.25 * 80 = 100.
const BeastKind _bkHuge = {C::TEXTURE_HUGE,
                           30.0f,
                           120.0f,
                           {.es_fHealth = 6000.0f,
                            .es_sptBlood = SPT_BLOOD,
                            .es_dAttackRunSpeed = {35.0f},
                            .es_dAttackRotateSpeed = {600.0f},
                            .es_fAttackDistance = 1000.0f,
                            .es_fCloseDistance = 80.0f,
                            .es_fStopDistance = 75.0f,
                            .es_fAttackFireTime = 5.0f,
                            .es_fWatchRange = 1200.0f,
                            .es_fBlowUpLimit = 100000.0f,
                            .es_ctDebris = 6,
                            .es_fWoundThreshold = 1650.0f,
                            .es_fScore = 40000.0f}};

// The set-up reads a character it does not know as huge.
const BeastKind &KindOf(BeastType bc) {
  // The records last as long as the program, so a caller may keep the returned reference.
  switch (bc) {
  case BT_SMALL:
    return _bkSmall;
  case BT_BIG:
    return _bkBig;
  default:
    return _bkHuge;
  }
}

// Without the no-restart flag, asking again for a walk that is already playing would set it back
// to its first frame.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
constexpr TIME GiveUpAtLeast = 10.0f;
// Bullets this strong are taken at half; the big one takes cannon balls at a third, near enough.
constexpr FLOAT StrongBullet = 100.0f;
// Applies to BT_BIG alone: a cannon ball of 300 arrives as 99.99, while the small and the huge
// take the full 300.
constexpr FLOAT BigCannonBallShare = 0.3333f;
// The small shot: where it leaves, when, and its spread (degrees).
const FLOAT3D _vSmallMouth(0.0f, 3.0f, 0.0f);
constexpr TIME SmallShotWait = 0.51f;
constexpr TIME SmallShotAfter = 0.3f;
constexpr FLOAT SmallSpreadHeading = 30.0f;
constexpr FLOAT SmallSpreadPitch = 10.0f;
// The volleys: shots and the wait before each.
constexpr INDEX AngryVolley = 6;
constexpr INDEX CalmVolley = 3;
constexpr TIME AngryShotWait = 0.34f;
constexpr TIME CalmShotWait = 0.5f;
// Once angry, the beast pauses longer between attacks.
constexpr FLOAT AngryFireTime = 7.0f;
// A target farther than this many close distances after the attack sees the beast pause.
constexpr FLOAT PauseDistanceFactor = 1.25f;
constexpr TIME KickWindUp = 0.45f;
constexpr TIME KickAfter = 0.45f;
// The big death: the first shake, the second, and the dust with it.
constexpr TIME FirstShakeAt = 0.9f;
constexpr TIME SecondShakeAfter = 1.4f;
// 0.9 + 1.4 = 2.3 seconds from the start of the death to the second shake; Death_04 takes this off
// the animation's length to find what is left to wait.
constexpr TIME DeathShakesTaken = FirstShakeAt + SecondShakeAfter;
const FLOAT3D _vDeathDust(15.0f, 15.0f, 30.0f);
// A share of the dust's own height, by which the effect is raised above the beast's position.
constexpr FLOAT DustLift = 0.35f;
// The small death's dust.
const FLOAT3D _vSmallDust(2.0f, 2.0f, 4.0f);
constexpr TIME SmallDustAt = 0.3f;
// Replaces the living body's density of 1100 when the beast dies.
constexpr FLOAT DeadDensity = 500.0f;
// The sounds carry far.
constexpr FLOAT SoundFallOff = 160.0f;
constexpr FLOAT SoundHotSpot = 50.0f;
constexpr FLOAT SoundVolume = 2.0f;

} // namespace

CBeast::CBeast() = default;
CBeast::~CBeast() = default;

void CBeast::SetDefaultProperties() {
  m_bcType = BT_SMALL;
  m_iCounter = 0;
  m_bBeastBoss = FALSE;
  CEnemyBase::SetDefaultProperties();
}

BOOL CBeast::IsLarge() const {
  return m_bcType == BT_BIG || m_bcType == BT_HUGE;
}

BOOL CBeast::AtHalfHealth() const {
  // The half itself counts as angry: with a maximum of 3000, a health of 1500 is angry and 1501 is
  // not. The answer depends on m_fMaxHealth, which Main sets, and can turn back to false if health
  // rises.
  return GetHealth() <= m_fMaxHealth / 2.0f;
}

// The huge texture is left to load when first used.
void CBeast::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheSounds({SOUND_IDLE, SOUND_SIGHT, SOUND_WOUND, SOUND_ANGER, SOUND_FIRE, SOUND_KICK});
  pdec->PrecacheModel(MODEL_BEAST);
  pdec->PrecacheTextures({TEXTURE_SMALL, TEXTURE_BIG});
  // Only one death sound and one kind of projectile can be needed by a given beast, so the size
  // chooses which of them to load.
  if (m_bcType == BT_SMALL) {
    pdec->PrecacheSound(SOUND_DEATH);
    pdec->PrecacheClass(CLASS_PROJECTILE, PRT_BEAST_PROJECTILE);
  } else {
    pdec->PrecacheSound(SOUND_DEATH_BIG);
    pdec->PrecacheClass(CLASS_PROJECTILE, PRT_BEAST_BIG_PROJECTILE);
  }
}

// Strong bullets lose half; the big one shrugs off two thirds of a cannon ball; beasts never hurt each
// other. The class test is null-safe, so damage from nobody passes on.
void CBeast::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                           const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // The limit is exclusive: a bullet of 100 keeps its 100, while one of 120 is cut to 60.
  if (dmtType == DMT_BULLET && fDamageAmmount > StrongBullet) fDamageAmmount /= 2.0f;
  if (m_bcType == BT_BIG && dmtType == DMT_CANNONBALL) fDamageAmmount *= BigCannonBallShare;
  // Returning before the base class is called drops the hit altogether, so a beast caught by
  // another beast's shot neither loses health nor reacts through the base class.
  if (IsOfClass(penInflictor, CLASSNAME_BEAST)) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

// The body reads a character it does not know as big.
void *CBeast::GetEntityInfo() {
  switch (m_bcType) {
  case BT_SMALL:
    // The caller gets a pointer to a static record that all beasts of the size share, so a write
    // through it would change every one of them.
    return &eiBeastSmall;
  case BT_HUGE:
    return &eiBeastHuge;
  default:
    return &eiBeastBig;
  }
}

CTString CBeast::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRSA Reptiloid killed %s", strPlayerName);
}

FLOAT CBeast::GetCrushHealth() {
  switch (m_bcType) {
  case BT_BIG:
    return 100.0f;
  case BT_HUGE:
    return 200.0f;
  default:
    return 0.0f;
  }
}

BOOL CBeast::ForcesCannonballToExplode() {
  return TRUE;
}

const CTFileName &CBeast::GetComputerMessageName() const {
  // The names are returned by reference, so they have to outlive the call; as statics they are
  // built once, at the first call, for all three sizes.
  static const CTFileName fnmBig = EnemyMessageFile(EMF_DATA, "BeastBig");
  static const CTFileName fnmHuge = EnemyMessageFile(EMF_DATA_ZT, "BeastBiggest");
  static const CTFileName fnmNormal = EnemyMessageFile(EMF_DATA, "BeastNormal");
  switch (m_bcType) {
  case BT_BIG:
    return fnmBig;
  case BT_HUGE:
    return fnmHuge;
  default:
    return fnmNormal;
  }
}

// The animations and the death read a character they do not know as small.
void CBeast::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
}
void CBeast::WalkingAnim() {
  StartModelAnim(IsLarge() ? ANIM_WALK_BIG : ANIM_WALK, LoopAnim);
}
void CBeast::RunningAnim() {
  WalkingAnim();
}
void CBeast::RotatingAnim() {
  WalkingAnim();
}

INDEX CBeast::AnimForDamage(FLOAT) {
  // The amount of damage plays no part. The choice uses the same test as WoundSound, so the angry
  // animation and the angry sound go together.
  const INDEX iAnim = IsLarge() && AtHalfHealth() ? ANIM_WOUND_ANGRY : ANIM_WOUND;
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

INDEX CBeast::AnimForDeath() {
  const INDEX iAnim = IsLarge() ? ANIM_DEATH_BIG : ANIM_DEATH;
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

// Only the small death raises the framework's dust; the large make their own.
FLOAT CBeast::WaitForDust(FLOAT3D &vStretch) {
  // Decided by the animation now playing, so AnimForDeath must have started it before this is
  // asked. A large beast plays ANIM_DEATH_BIG and gets -1, meaning no dust here; its own dust
  // comes from Death_04. The null test comes first because GetAnim needs a model.
  if (GetModelObject() == nullptr || GetModelObject()->GetAnim() != ANIM_DEATH) return -1.0f;
  vStretch = _vSmallDust;
  return SmallDustAt;
}

void CBeast::DeathNotify() {
  // The box is changed when there is room for it, so the body may keep the old one for a while
  // after this call.
  ChangeCollisionBoxIndexWhenPossible(1);
  en_fDensity = DeadDensity;
}

void CBeast::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CBeast::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}
void CBeast::WoundSound() {
  PlaySound(m_soSound, IsLarge() && AtHalfHealth() ? SOUND_ANGER : SOUND_WOUND, SoundSingle);
}
void CBeast::DeathSound() {
  PlaySound(m_soSound, IsLarge() ? SOUND_DEATH_BIG : SOUND_DEATH, SoundSingle);
}

void CBeast::EnemyPostInit() {
  // Set once for m_soSound, which the voices, the shots and the kick all play through, so they
  // carry equally far.
  m_soSound.Set3DParameters(SoundFallOff, SoundHotSpot, SoundVolume, 1.0f);
}

void CBeast::StartAnimSmoothly(SLONG slNext, INDEX iAnim) {
  StartModelAnim(iAnim, AOF_SMOOTHCHANGE);
  // The wait is called on behalf of slNext, so slNext is the block that receives its EReturn. A
  // block named here must therefore be one that handles a return, such as Fire_01 or those built
  // on VolleyFireSound.
  Call(slNext, StateWaitUntilScheduledAnimStarts, FALSE, EVoid());
}

// --- the big death: two shakes of the players' views and a fall of dust ---

void CBeast::ShakeViews(FLOAT fStrength) {
  // The strength scales only the vertical shift and the banking: 2 gives 0.2 and 5, while 7 gives
  // 0.7 and 17.5. The shift along Z has zero intensity, so its frequency has no effect. The shake
  // is centred on the beast and begins at the current tick.
  ScreenShake ss;
  ss.ss_tmStart = _pTimer->CurrentTick();
  ss.ss_vPos = GetPlacement().pl_PositionVector;
  ss.ss_fFalloff = 400.0f;
  ss.ss_fFade = 3.0f;
  ss.ss_fIntensityZ = 0.0f;
  ss.ss_fFrequencyZ = 5.0f;
  ss.ss_fIntensityY = fStrength * 0.1f;
  ss.ss_fFrequencyY = 5.0f;
  ss.ss_fIntensityB = fStrength * 2.5f;
  ss.ss_fFrequencyB = 7.2f;
  ss.ss_bFadeIn = FALSE;
  StartScreenShake(this, ss);
}

BOOL CBeast::Death(const CEntityEvent &) {
  if (!IsLarge()) {
    // This state overrides the base one, so the jump passes FALSE to reach the base state itself.
    // With the override looked up, it would come straight back here without end.
    Jump(StateDeath, CEnemyBase::StateDeath, FALSE, EVoid());
    return TRUE;
  }
  // The large death does not pass through the base state, so the steps of dying are done here:
  // halt, turn the body into a dead one by its flags, leave the fight, and only then start the
  // animation.
  StopMoving();
  DeathSound();
  LeaveStain(TRUE);
  SetPhysicsFlags(EPF_DEAD_BODY);
  SetCollisionFlags(ECF_DEAD_BODY);
  SetFlags(GetFlags() | ENF_DEAD_BODY);
  RemoveFromFuss();
  DeathNotify();
  AnimForDeath();
  // The timer is set before the jump, because the next block only waits for it to fire.
  SetTimerAfter(FirstShakeAt);
  Jump(StateDeath, StateDeath_01, FALSE, EBegin());
  return TRUE;
}

BOOL CBeast::H0x01500002_Death_02(const CEntityEvent &) {
  // The first shake is the weaker one: 2 for the big beast against 5 later, and 3 for the huge
  // against 7.
  ShakeViews(m_bcType == BT_BIG ? 2.0f : 3.0f);
  SetTimerAfter(SecondShakeAfter);
  Jump(StateDeath_02, StateDeath_03, FALSE, EBegin());
  return TRUE;
}

BOOL CBeast::H0x01500004_Death_04(const CEntityEvent &) {
  ShakeViews(m_bcType == BT_BIG ? 5.0f : 7.0f);
  CPlacement3D plDust = GetPlacement();
  // Vector components count from 1, so this raises the height by 0.35 * 15 = 5.25.
  plDust.pl_PositionVector(2) += DustLift * _vDeathDust(2);
  SpawnEnemyEffect(*this, CLASS_BASIC_EFFECT, plDust, BET_DUST_FALL, FLOAT3D(0.0f, 1.0f, 0.0f), _vDeathDust);
  // A death animation shorter than the shakes ends with the second.
  SetTimerAfter(Max(GetAnimLength(ANIM_DEATH_BIG) - DeathShakesTaken, 0.0f));
  Jump(StateDeath_04, StateDeath_05, FALSE, EBegin());
  return TRUE;
}

// --- the ranged attack ---

BOOL CBeast::Fire(const CEntityEvent &) {
  // The opening animation is common to all sizes; Fire_01 waits for it to start and Fire_02 then
  // splits the sizes.
  StartAnimSmoothly(StateFire_01, ANIM_ATTACK_START);
  return TRUE;
}

BOOL CBeast::H0x01500009_Fire_02(const CEntityEvent &) {
  // The big and the huge both go to the big one's test first, and the huge is passed on from
  // there.
  Jump(StateFire_02, m_bcType == BT_SMALL ? StateFire_03 : StateFire_09, FALSE, EInternal());
  return TRUE;
}

// The small shot.
BOOL CBeast::H0x0150000a_Fire_03(const CEntityEvent &) {
  StartAnimSmoothly(StateFire_04, ANIM_ATTACK);
  return TRUE;
}

BOOL CBeast::H0x0150000b_Fire_04(const CEntityEvent &ee) {
  // The small shot borrows only the sound and wait step of the volleys; it has no loop and leaves
  // m_iCounter alone.
  return VolleyFireSound(ee, StateFire_04, StateFire_05, SmallShotWait);
}

BOOL CBeast::H0x0150000d_Fire_06(const CEntityEvent &) {
  // The pitch runs from 0 to 10 degrees and is never negative, while the heading is centred and
  // runs from -15 to 15. Draws of 0.5 and then 0.8 give a pitch of 5 and a heading of 9.
  const FLOAT fPitch = FRnd() * SmallSpreadPitch;
  const FLOAT fHeading = (FRnd() - 0.5f) * SmallSpreadHeading;
  ShootProjectile(PRT_BEAST_PROJECTILE, _vSmallMouth, ANGLE3D(fHeading, fPitch, 0.0f));
  SetTimerAfter(SmallShotAfter);
  Jump(StateFire_06, StateFire_07, FALSE, EBegin());
  return TRUE;
}

// The volleys of a large size, each block written once for both.
BOOL CBeast::VolleyTest(SLONG slThis, const VolleyStates &vs) {
  if (m_bcType != vs.vs_bcType) {
    Jump(slThis, vs.vs_slOtherSize, FALSE, EInternal());
  } else if (AtHalfHealth()) {
    // The counter is cleared before the loop test is entered, since it still holds the count of
    // the previous volley. The calm path leaves this to VolleyThreeTest.
    m_iCounter = 0;
    Jump(slThis, vs.vs_slSixLoop, FALSE, EInternal());
  } else {
    Jump(slThis, vs.vs_slThreeTest, FALSE, EInternal());
  }
  return TRUE;
}

// At the return of the animation's wait: the sound, then the wait before the shot.
BOOL CBeast::VolleyFireSound(const CEntityEvent &ee, SLONG slThis, SLONG slWait, TIME tmWait) {
  // The EBegin is consumed without doing anything, and any event other than the return is refused
  // with FALSE so that other states can handle it. The sound and the timer thus wait until the
  // scheduled animation has started.
  if (ee.ee_slEvent != EVENTCODE_EReturn) return ee.ee_slEvent == EVENTCODE_EBegin;
  PlaySound(m_soSound, SOUND_FIRE, SoundSingle);
  SetTimerAfter(tmWait);
  Jump(slThis, slWait, FALSE, EBegin());
  return TRUE;
}

BOOL CBeast::VolleyShot(SLONG slThis, SLONG slLoop, const VolleyStates &vs) {
  // Volley shots leave straight ahead with no spread, unlike the small one's, from the height
  // given for the size.
  ShootProjectile(PRT_BEAST_BIG_PROJECTILE, FLOAT3D(0.0f, vs.vs_fHeight, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
  m_iCounter++;
  Jump(slThis, slLoop, FALSE, EInternal());
  return TRUE;
}

BOOL CBeast::VolleyLoop(SLONG slThis, INDEX ctShots, SLONG slShot, SLONG slAfter) {
  // The test stands before the shot. With three shots it sees 0, 1 and 2 and fires each time, then
  // sees 3 and goes on to slAfter.
  Jump(slThis, m_iCounter < ctShots ? slShot : slAfter, FALSE, EInternal());
  return TRUE;
}

BOOL CBeast::VolleyAfterSix(SLONG slThis, const VolleyStates &vs) {
  // Raises the 5 seconds set up for both large sizes to 7. The volley blocks do not lower it
  // again, so a beast that regains health keeps the longer time.
  m_fAttackFireTime = AngryFireTime;
  Jump(slThis, vs.vs_slThreeTest, FALSE, EInternal());
  return TRUE;
}

// After a six-shot volley health is looked at again: a beast healed above half fires three more.
BOOL CBeast::VolleyThreeTest(SLONG slThis, const VolleyStates &vs) {
  // An angry beast that has just fired six leaves here, so the two volleys normally do not follow
  // each other.
  if (AtHalfHealth()) {
    Jump(slThis, vs.vs_slThreeEnd, FALSE, EInternal());
  } else {
    m_iCounter = 0;
    Jump(slThis, vs.vs_slThreeLoop, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CBeast::H0x01500010_Fire_09(const CEntityEvent &) {
  return VolleyTest(StateFire_09, _vsBig);
}
BOOL CBeast::H0x01500011_Fire_10(const CEntityEvent &) {
  StartAnimSmoothly(StateFire_11, ANIM_ATTACK_FAST);
  return TRUE;
}
BOOL CBeast::H0x01500012_Fire_11(const CEntityEvent &ee) {
  return VolleyFireSound(ee, StateFire_11, StateFire_12, AngryShotWait);
}
BOOL CBeast::H0x01500014_Fire_13(const CEntityEvent &) {
  return VolleyShot(StateFire_13, StateFire_14, _vsBig);
}
BOOL CBeast::H0x01500015_Fire_14(const CEntityEvent &) {
  // Each shot goes back to StateFire_10, so the fast attack animation is scheduled anew for every
  // one of the six.
  return VolleyLoop(StateFire_14, AngryVolley, StateFire_10, StateFire_15);
}
BOOL CBeast::H0x01500016_Fire_15(const CEntityEvent &) {
  return VolleyAfterSix(StateFire_15, _vsBig);
}
BOOL CBeast::H0x01500017_Fire_16(const CEntityEvent &) {
  return VolleyThreeTest(StateFire_16, _vsBig);
}
BOOL CBeast::H0x01500018_Fire_17(const CEntityEvent &) {
  StartAnimSmoothly(StateFire_18, ANIM_ATTACK);
  return TRUE;
}
BOOL CBeast::H0x01500019_Fire_18(const CEntityEvent &ee) {
  return VolleyFireSound(ee, StateFire_18, StateFire_19, CalmShotWait);
}
BOOL CBeast::H0x0150001b_Fire_20(const CEntityEvent &) {
  return VolleyShot(StateFire_20, StateFire_21, _vsBig);
}
BOOL CBeast::H0x0150001c_Fire_21(const CEntityEvent &) {
  // The calm volley also replays its animation per shot, but with the slower attack and 0.5
  // seconds between the sound and the shot instead of 0.34.
  return VolleyLoop(StateFire_21, CalmVolley, StateFire_17, StateFire_22);
}

BOOL CBeast::H0x0150001f_Fire_24(const CEntityEvent &) {
  // The small beast arrives here after its shot and the big one after its volley. Neither matches,
  // so both are sent to StateFire_38 and on to the common end.
  return VolleyTest(StateFire_24, _vsHuge);
}
BOOL CBeast::H0x01500020_Fire_25(const CEntityEvent &) {
  StartAnimSmoothly(StateFire_26, ANIM_ATTACK_FAST);
  return TRUE;
}
BOOL CBeast::H0x01500021_Fire_26(const CEntityEvent &ee) {
  return VolleyFireSound(ee, StateFire_26, StateFire_27, AngryShotWait);
}
BOOL CBeast::H0x01500023_Fire_28(const CEntityEvent &) {
  return VolleyShot(StateFire_28, StateFire_29, _vsHuge);
}
BOOL CBeast::H0x01500024_Fire_29(const CEntityEvent &) {
  return VolleyLoop(StateFire_29, AngryVolley, StateFire_25, StateFire_30);
}
BOOL CBeast::H0x01500025_Fire_30(const CEntityEvent &) {
  return VolleyAfterSix(StateFire_30, _vsHuge);
}
BOOL CBeast::H0x01500026_Fire_31(const CEntityEvent &) {
  return VolleyThreeTest(StateFire_31, _vsHuge);
}
BOOL CBeast::H0x01500027_Fire_32(const CEntityEvent &) {
  StartAnimSmoothly(StateFire_33, ANIM_ATTACK);
  return TRUE;
}
BOOL CBeast::H0x01500028_Fire_33(const CEntityEvent &ee) {
  return VolleyFireSound(ee, StateFire_33, StateFire_34, CalmShotWait);
}
BOOL CBeast::H0x0150002a_Fire_35(const CEntityEvent &) {
  return VolleyShot(StateFire_35, StateFire_36, _vsHuge);
}
BOOL CBeast::H0x0150002b_Fire_36(const CEntityEvent &) {
  return VolleyLoop(StateFire_36, CalmVolley, StateFire_32, StateFire_37);
}

// After any attack: perhaps another player, a short pause, and a longer one when the target stands off.
BOOL CBeast::H0x0150002e_Fire_39(const CEntityEvent &) {
  MaybeSwitchToAnotherPlayer();
  // The wait lies between one tick and half a second plus one tick; the added tick keeps it above
  // zero when the draw is 0.
  SetTimerAfter(FRnd() / 2.0f + CTimer::TickQuantum);
  Jump(StateFire_39, StateFire_40, FALSE, EBegin());
  return TRUE;
}

BOOL CBeast::H0x01500030_Fire_41(const CEntityEvent &) {
  // The distance is taken after Fire_39 may have changed the target, so it concerns the new one.
  // Having no target counts as near and is tested first, which keeps CalcDist from being given
  // null. With a close distance of 20 the limit is 25, and exactly 25 is still near.
  const BOOL bNear = m_penEnemy == nullptr || CalcDist(m_penEnemy) <= PauseDistanceFactor * m_fCloseDistance;
  Jump(StateFire_41, bNear ? StateFire_46 : StateFire_42, FALSE, EInternal());
  return TRUE;
}

BOOL CBeast::H0x01500031_Fire_42(const CEntityEvent &) {
  StartAnimSmoothly(StateFire_43, ANIM_ATTACK_END);
  return TRUE;
}

BOOL CBeast::H0x01500033_Fire_44(const CEntityEvent &) {
  // Waits for half of the closing animation less one tick, counted from its actual start. With
  // ticks of 0.05 seconds, an animation of 2 seconds gives 0.95.
  SetTimerAfter(GetAnimLength(ANIM_ATTACK_END) / 2.0f - CTimer::TickQuantum);
  Jump(StateFire_44, StateFire_45, FALSE, EBegin());
  return TRUE;
}

// --- the close strike ---

BOOL CBeast::Hit(const CEntityEvent &) {
  StartModelAnim(ANIM_KICK, OnceAnim);
  // The blow falls 0.45 seconds into the kick, which leaves the target time to step back out of
  // reach.
  SetTimerAfter(KickWindUp);
  Jump(StateHit, StateHit_01, FALSE, EBegin());
  return TRUE;
}

// Struck only when the target is still within the close distance after the wind-up.
BOOL CBeast::H0x01500039_Hit_02(const CEntityEvent &) {
  // The sound belongs to the swing, so it is heard even when the blow finds nobody.
  PlaySound(m_soSound, SOUND_KICK, SoundSingle);
  // The target is looked up again because it may be gone or out of reach since the wind-up began.
  // Here the limit is exclusive: at exactly the close distance the kick misses.
  if (m_penEnemy != nullptr && CalcDist(m_penEnemy) < m_fCloseDistance) {
    FLOAT3D vDirection = m_penEnemy->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
    vDirection.SafeNormalize();
    // The size's record gives 40, 80 or 120. The beast names itself as the inflictor, and the
    // direction points from it towards the target.
    InflictDirectDamage(m_penEnemy, this, DMT_CLOSERANGE, KindOf(m_bcType).bk_fKick, FLOAT3D(0, 0, 0),
                        vDirection);
  }
  SetTimerAfter(KickAfter);
  Jump(StateHit_02, StateHit_03, FALSE, EBegin());
  return TRUE;
}

BOOL CBeast::H0x0150003b_Hit_04(const CEntityEvent &) {
  MaybeSwitchToAnotherPlayer();
  // Ends the strike and hands control back to the state that called it.
  Return(StateHit_04, EReturn());
  return TRUE;
}

BOOL CBeast::Main(const CEntityEvent &) {
  // Read once at the start, so m_bcType must already hold the designer's choice when Main runs.
  const BeastKind &bk = KindOf(m_bcType);
  InitAsModel();
  SetUpEnemy(_esBody);
  SetModel(MODEL_BEAST);
  // Needs the model, so it follows SetModel.
  StandingAnim();
  SetUpEnemy(_esBeast);
  m_bBoss = m_bBeastBoss;
  // Only raises the time: 4 becomes 10, while a designer's 15 stays.
  m_tmGiveUp = Max(m_tmGiveUp, GiveUpAtLeast);
  // Must come after the shared record; the other way round, the big and the huge would get the
  // close distance of 7 instead of 20 and 80.
  SetUpEnemy(bk.bk_es);
  SetModelMainTexture(bk.bk_idTexture);
  StretchEnemyModel(*this, bk.bk_fStretch);
  // Taken after the size's record has been applied, so that half health is measured against this
  // size's health: 200 of 400, 1500 of 3000 or 3000 of 6000.
  m_fMaxHealth = GetHealth();
  // Comes last, since the main loop relies on the build, the distances and the full health set
  // above.
  EnterMainLoop(*this);
  return TRUE;
}
