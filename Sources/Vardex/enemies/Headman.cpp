/*
 * Runs four kinds of one enemy, with m_hdtType choosing the look, the numbers, the sounds and the
 * attack. Main lays the kind's set-up over the shared one and passes control to the base class,
 * which comes back through the overrides and states here. Fire branches by type: three kinds shoot
 * or throw in chains of timed states, while the kamikaze attacks by running until
 * SetSpeedsToDesiredPosition finds the target in reach and kills it with its own bomb. Two flags
 * are shared: m_bExploded limits a headman to one blast, and m_bAttackSound keeps other voices off
 * the channel while the kamikaze's loop plays.
 */
#include "enemies/Headman.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

VX_PROPERTIES(CHeadman){
    // Only the type has an editor name and shortcut key; the two flags are run-time state.
    VX_PROPERTY(EPT_ENUM, &HeadmanType_enum, 0x12F01, m_hdtType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x12F05, m_bExploded, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x12F06, m_bAttackSound, "", 0, 0),
};
VX_COMPONENTS(CHeadman){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEADMAN, "EFNMModels\\Enemies\\Headman\\Headman.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEAD, "EFNMModels\\Enemies\\Headman\\Head.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FIRECRACKER_HEAD, "EFNMModels\\Enemies\\Headman\\FirecrackerHead.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHAINSAW, "EFNMModels\\Enemies\\Headman\\ChainSaw.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKET_LAUNCHER, "EFNMModels\\Enemies\\Headman\\RocketLauncher.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BOMB, "EFNMModels\\Enemies\\Headman\\Projectile\\Bomb.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BOMBER, "EFNMModels\\Enemies\\Headman\\Bomber.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FIRECRACKER, "EFNMModels\\Enemies\\Headman\\Firecracker.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_KAMIKAZE, "EFNMModels\\Enemies\\Headman\\Kamikaze.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKETMAN, "EFNMModels\\Enemies\\Headman\\Rocketman.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HEAD, "EFNMModels\\Enemies\\Headman\\Head.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FIRECRACKER_HEAD, "EFNMModels\\Enemies\\Headman\\FirecrackerHead.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHAINSAW, "EFNMModels\\Enemies\\Headman\\Chainsaw.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKET_LAUNCHER, "EFNMModels\\Enemies\\Headman\\RocketLauncher.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BOMB, "EFNMModels\\Enemies\\Headman\\Projectile\\Bomb.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Headman\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE_KAMIKAZE, "EFNMModels\\Enemies\\Headman\\Sounds\\IdleKamikaze.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Headman\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\Headman\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE_ROCKETMAN, "EFNMModels\\Enemies\\Headman\\Sounds\\FireRocketman.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE_FIRECRACKER,
                 "EFNMModels\\Enemies\\Headman\\Sounds\\FireFirecracker.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE_BOMBER, "EFNMModels\\Enemies\\Headman\\Sounds\\FireBomber.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ATTACK_KAMIKAZE,
                 "EFNMModels\\Enemies\\Headman\\Sounds\\AttackKamikaze.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Headman\\Sounds\\Death.wav"),
};
VX_STATE_TABLE(CHeadman);
VX_CLASS_RECORD_PLAIN(CHeadman, VX_PROPERTY_COUNT(CHeadman), VX_COMPONENT_COUNT(CHeadman),
                      CEnemyBase_DLLClass, CLASSNAME_HEADMAN, "Thumbnails\\Headman.tbn", CHeadman::ClassId);

VX_ENUM_VALUES(HeadmanType){{HDT_FIRECRACKER, "Fire Cracker"},
                            {HDT_ROCKETMAN, "Rocketman"},
                            {HDT_BOMBER, "Bomber"},
                            {HDT_KAMIKAZE, "Kamikaze"}};
VX_DEFINE_ENUM(HeadmanType);

EntityInfo CHeadman::eiHeadman = {EIBT_FLESH, 100.0f, {0.0f, 1.9f, 0.0f}, {0.0f, 1.0f, 0.0f}};

namespace {

using C = CHeadman;

// What every type shares.
const EnemySetup _esHeadman = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fHealth = 19.5f,
    .es_fDensity = 2000.0f,
    .es_tmMaxHoldBreath = 5.0f,
    .es_fDebrisSize = 2.0f,
};

// One model to hang on the body. A negative position marks an empty slot, which Main skips; the
// bomber's second slot is one.
struct HeadmanAttachment {
  INDEX ha_iPosition;
  ULONG ha_idModel;
  ULONG ha_idTexture;
};

// A type's look and set-up; speeds are base + spread × r, r drawn anew for each.
struct HeadmanKind {
  HeadmanType hk_hdtType;
  ULONG hk_idTexture;
  HeadmanAttachment hk_ahaAttachments[2];
  // Applied after _esHeadman, so health, density and breath are not repeated here. The kamikaze's
  // stop distance of 0 lets it run right up to its target, where the others halt at 8 or 20
  // metres.
  EnemySetup hk_es;
};

// clang-format off
const HeadmanKind _ahkKinds[] = {
    {HDT_FIRECRACKER, C::TEXTURE_FIRECRACKER,
     {{0, C::MODEL_FIRECRACKER_HEAD, C::TEXTURE_FIRECRACKER_HEAD}, {2, C::MODEL_CHAINSAW, C::TEXTURE_CHAINSAW}},
     {.es_dWalkSpeed = {1.5f, 1.0f}, .es_dWalkRotateSpeed = {500.0f, 10.0f},
      .es_dAttackRunSpeed = {5.0f, 1.0f}, .es_dAttackRotateSpeed = {245.0f, 50.0f},
      .es_dCloseRunSpeed = {5.0f, 1.0f}, .es_dCloseRotateSpeed = {245.0f, 50.0f},
      .es_fAttackDistance = 50.0f, .es_fCloseDistance = 0.0f, .es_fStopDistance = 8.0f,
      .es_fAttackFireTime = 2.0f, .es_fCloseFireTime = 1.0f, .es_fWatchRange = 200.0f,
      .es_fBlowUpLimit = 65.0f, .es_ctDebris = 4, .es_fWoundThreshold = 0.0f, .es_fScore = 200.0f}},
    {HDT_ROCKETMAN, C::TEXTURE_ROCKETMAN,
     {{0, C::MODEL_HEAD, C::TEXTURE_HEAD}, {1, C::MODEL_ROCKET_LAUNCHER, C::TEXTURE_ROCKET_LAUNCHER}},
     {.es_dWalkSpeed = {1.5f, 1.0f}, .es_dWalkRotateSpeed = {500.0f, 10.0f},
      .es_dAttackRunSpeed = {6.0f, 2.0f}, .es_dAttackRotateSpeed = {245.0f, 50.0f},
      .es_dCloseRunSpeed = {6.0f, 2.0f}, .es_dCloseRotateSpeed = {245.0f, 50.0f},
      .es_fAttackDistance = 50.0f, .es_fCloseDistance = 0.0f, .es_fStopDistance = 8.0f,
      .es_fAttackFireTime = 2.0f, .es_fCloseFireTime = 1.0f, .es_fWatchRange = 200.0f,
      .es_fBlowUpLimit = 65.0f, .es_ctDebris = 4, .es_fWoundThreshold = 0.0f, .es_fScore = 100.0f}},
    {HDT_BOMBER, C::TEXTURE_BOMBER,
     {{0, C::MODEL_HEAD, C::TEXTURE_HEAD}, {-1, 0, 0}},
     {.es_dWalkSpeed = {1.5f, 1.0f}, .es_dWalkRotateSpeed = {500.0f, 10.0f},
      .es_dAttackRunSpeed = {4.0f, 1.0f}, .es_dAttackRotateSpeed = {245.0f, 50.0f},
      .es_dCloseRunSpeed = {4.0f, 1.0f}, .es_dCloseRotateSpeed = {245.0f, 50.0f},
      .es_fAttackDistance = 45.0f, .es_fCloseDistance = 0.0f, .es_fStopDistance = 20.0f,
      .es_fAttackFireTime = 2.0f, .es_fCloseFireTime = 1.5f, .es_fWatchRange = 150.0f,
      .es_fBlowUpLimit = 65.0f, .es_ctDebris = 4, .es_fWoundThreshold = 0.0f, .es_fScore = 500.0f}},
    {HDT_KAMIKAZE, C::TEXTURE_KAMIKAZE,
     {{C::BombInHand, C::MODEL_BOMB, C::TEXTURE_BOMB}, {C::SecondBomb, C::MODEL_BOMB, C::TEXTURE_BOMB}},
     {.es_dWalkSpeed = {1.5f, 1.0f}, .es_dWalkRotateSpeed = {500.0f, 10.0f},
      .es_dAttackRunSpeed = {10.0f, 2.0f}, .es_dAttackRotateSpeed = {600.0f, 100.0f},
      .es_dCloseRunSpeed = {10.0f, 2.0f}, .es_dCloseRotateSpeed = {600.0f, 100.0f},
      .es_fAttackDistance = 50.0f, .es_fCloseDistance = 10.0f, .es_fStopDistance = 0.0f,
      .es_fAttackFireTime = 2.0f, .es_fCloseFireTime = 0.5f, .es_fWatchRange = 250.0f,
      .es_fBlowUpLimit = 0.0f, .es_ctDebris = 4, .es_fWoundThreshold = 0.0f, .es_fScore = 2500.0f}},
};
// clang-format on

// None for a type outside the enumeration: such a headman keeps the framework's values and no look.
const HeadmanKind *KindOf(HeadmanType hdt) {
  // Found by comparing types, not by index, so the rows may stand in any order. The result points
  // into the constant table and needs no freeing.
  for (const HeadmanKind &hk : _ahkKinds)
    if (hk.hk_hdtType == hdt) return &hk;
  return nullptr;
}

// The animation methods may be called again while their loop is playing; AOF_NORESTART lets it run
// on.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
// The bomb's blast: its centre one metre up the headman's body.
const FLOAT _afBlastCentre[3] = {0.0f, 1.0f, 0.0f};
// Over five times the 19.5 health of the shared set-up.
constexpr FLOAT BombSelfDamage = 100.0f;
// A pushed body's death falls far above this length of the push along its heading.
constexpr FLOAT FarFallPush = 10.0f;
// A target higher than 45 degrees above the fire cracker is out of its volley.
constexpr FLOAT Sqrt2 = 1.41421f;
// Half the angle of view: the bomber throws at targets within 80 degrees to either side of its
// heading.
constexpr ANGLE BomberHalfView = 80.0f;
// The pitch that gives the longest throw for a given speed over level ground.
constexpr ANGLE BombLaunchPitch = 45.0f;
const FLOAT3D _vFirecrackerMuzzle(0.0f, 0.5f, 0.0f);
const FLOAT3D _vRocketMuzzle(0.0f, 1.0f, 0.0f);
const FLOAT3D _vBombHand(0.0f, 1.5f, 0.0f);
// The shortest delay before an attack. The attacks add up to a quarter of a second at random,
// giving 0.2 to 0.45.
constexpr TIME AttackReaction = 0.2f;
// Four of these gaps separate the five shots, so the volley takes 0.2 seconds.
constexpr TIME VolleySpacing = 0.05f;
constexpr TIME KamikazeNearMoveFrequency = 0.1f;

} // namespace

CHeadman::CHeadman() = default;
CHeadman::~CHeadman() = default;

void CHeadman::SetDefaultProperties() {
  m_hdtType = HDT_FIRECRACKER;
  // Both flags must start out false: a set m_bExploded would suppress the bomb, and a set
  // m_bAttackSound would silence every voice.
  m_bExploded = FALSE;
  m_bAttackSound = FALSE;
  CEnemyBase::SetDefaultProperties();
}

void CHeadman::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheSounds({SOUND_IDLE, SOUND_SIGHT, SOUND_WOUND, SOUND_DEATH});
  // Loads just what this type uses, so the type has to be set before this runs.
  switch (m_hdtType) {
  case HDT_FIRECRACKER:
    pdec->PrecacheSound(SOUND_FIRE_FIRECRACKER);
    pdec->PrecacheClass(CLASS_PROJECTILE, PRT_HEADMAN_FIRECRACKER);
    break;
  case HDT_ROCKETMAN:
    pdec->PrecacheSound(SOUND_FIRE_ROCKETMAN);
    pdec->PrecacheClass(CLASS_PROJECTILE, PRT_HEADMAN_ROCKETMAN);
    break;
  case HDT_BOMBER:
    pdec->PrecacheSound(SOUND_FIRE_BOMBER);
    pdec->PrecacheClass(CLASS_PROJECTILE, PRT_HEADMAN_BOMBER);
    // The bomb is loaded as a model too, because the bomber holds it in its hand before the throw.
    pdec->PrecacheModel(MODEL_BOMB);
    pdec->PrecacheTexture(TEXTURE_BOMB);
    break;
  case HDT_KAMIKAZE:
    pdec->PrecacheSounds({SOUND_ATTACK_KAMIKAZE, SOUND_IDLE_KAMIKAZE});
    pdec->PrecacheClass(CLASS_BASIC_EFFECT, BET_BOMB);
    pdec->PrecacheModel(MODEL_BOMB);
    pdec->PrecacheTexture(TEXTURE_BOMB);
    break;
  }
}

// Fire crackers and rocketmen never hurt a headman; the class test is null-safe, so damage from nobody (a
// damager's, the kamikaze's own blast) passes on.
void CHeadman::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                             const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (const CHeadman *penHeadman = VX_AS(CHeadman, penInflictor)) {
    // The type tested is the inflictor's, not the victim's, so a bomber's blast still hurts the
    // headmen around it.
    if (penHeadman->m_hdtType == HDT_FIRECRACKER || penHeadman->m_hdtType == HDT_ROCKETMAN) return;
  }
  // Has to come before the chainsaw test, which reads the health left after this hit.
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
  // Sawn apart: the body bursts wherever the session allows it.
  if (dmtType == DMT_CHAINSAW && GetHealth() <= 0.0f) m_fBlowUpAmount = 0.0f;
}

void *CHeadman::GetEntityInfo() {
  return &eiHeadman;
}

BOOL CHeadman::FillEntityStatistics(CEntityStat *pes) {
  // The base class goes first because the type is appended to the name it fills in.
  CEnemyBase::FillEntityStatistics(pes);
  switch (m_hdtType) {
  case HDT_FIRECRACKER:
    pes->es_strName += " Firecracker";
    break;
  case HDT_ROCKETMAN:
    pes->es_strName += " Rocketman";
    break;
  case HDT_BOMBER:
    pes->es_strName += " Bomber";
    break;
  case HDT_KAMIKAZE:
    pes->es_strName += " Kamikaze";
    break;
  }
  return TRUE;
}

// A bomber's or kamikaze's kill by anything but its blast has no text of its own: the framework's form
// stands in, so that the obituary never prints an empty line.
CTString CHeadman::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) {
  const char *strText = nullptr;
  // The damage type is looked at before the headman's own, so a bomber killing by explosion gets
  // its own line here and any other death it causes falls through.
  if (eDeath.eLastDamage.dmtType == DMT_EXPLOSION) {
    strText = m_hdtType == HDT_BOMBER ? "ETRS%s was bombed by a Bomber" : "ETRS%s fell victim of a Kamikaze";
  } else if (m_hdtType == HDT_ROCKETMAN) {
    strText = "ETRSA Rocketeer tickled %s to death";
  } else if (m_hdtType == HDT_FIRECRACKER) {
    strText = "ETRSA Firecracker tickled %s to death";
  }
  if (strText == nullptr) return CEnemyBase::GetPlayerKillDescription(strPlayerName, eDeath);
  return EnemyKillText(strText, strPlayerName);
}

const CTFileName &CHeadman::GetComputerMessageName() const {
  // All four names are built on the first call, whichever type asks, and shared by every headman.
  // They are static because a reference is returned.
  static const CTFileName fnmFirecracker = EnemyMessageFile(EMF_DATA, "Firecracker");
  static const CTFileName fnmBomber = EnemyMessageFile(EMF_DATA, "Bomber");
  static const CTFileName fnmKamikaze = EnemyMessageFile(EMF_DATA, "Kamikaze");
  static const CTFileName fnmRocketman = EnemyMessageFile(EMF_DATA, "Rocketman");
  switch (m_hdtType) {
  case HDT_FIRECRACKER:
    return fnmFirecracker;
  case HDT_BOMBER:
    return fnmBomber;
  case HDT_KAMIKAZE:
    return fnmKamikaze;
  default:
    return fnmRocketman;
  }
}

// In its last metres the kamikaze steers, and tests its reach, ten times a second.
FLOAT CHeadman::GetAttackMoveFrequency(FLOAT fEnemyDistance) {
  // The table sets the kamikaze's close distance to 10 metres. At its base speed of 10 it covers
  // about a metre between two tests; with longer gaps it could run past its target before the
  // reach is checked.
  if (m_hdtType == HDT_KAMIKAZE && fEnemyDistance < GetPropA(m_fCloseDistance))
    return KamikazeNearMoveFrequency;
  return CEnemyBase::GetAttackMoveFrequency(fEnemyDistance);
}

// Within reach the kamikaze dies at once, pushed up hard so that its body bursts; its EDeath names no killer,
// so the framework credits the target it ran at. A dead one does not detonate again.
void CHeadman::SetSpeedsToDesiredPosition(const FLOAT3D &vPosDelta, FLOAT fPosDist, BOOL bGoingToPlayer) {
  // The enemy is tested for null before its distance is measured.
  if (m_hdtType == HDT_KAMIKAZE && m_penEnemy != nullptr && GetHealth() > 0.0f &&
      CalcDist(m_penEnemy) < KamikazeReach) {
    // Health and push are set before the event goes out. SendEvent only queues it, so the death is
    // handled after this method returns, and the negative health keeps a call in between from
    // detonating again.
    SetHealth(-10000.0f);
    m_vDamageSum = FLOAT3D(0.0f, 10000.0f, 0.0f);
    SendEvent(EDeath());
    // Skips the base class, so a kamikaze that has just killed itself is steered no further.
    return;
  }
  CEnemyBase::SetSpeedsToDesiredPosition(vPosDelta, fPosDist, bGoingToPlayer);
}

// A dead kamikaze always bursts, whatever the session allows.
BOOL CHeadman::ShouldBlowUp() {
  // The kamikaze's bomb depends on this: the death states set off only a bomber's, so a kamikaze's
  // goes off through BlowUpNotify when the body bursts.
  if (m_hdtType == HDT_KAMIKAZE && GetHealth() <= 0.0f) return TRUE;
  return CEnemyBase::ShouldBlowUp();
}

void CHeadman::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
  // A kamikaze that stands still has stopped charging, so its attack loop ends here; RunningAnim
  // starts it again.
  if (m_hdtType == HDT_KAMIKAZE) StopKamikazeSound();
}

void CHeadman::StandingAnimFight() {
  StartModelAnim(ANIM_STAND_FIGHT, LoopAnim);
  if (m_hdtType == HDT_KAMIKAZE) StopKamikazeSound();
}

// Leaves the kamikaze's loop as it is, neither starting nor stopping it.
void CHeadman::WalkingAnim() {
  StartModelAnim(ANIM_WALK, LoopAnim);
}

void CHeadman::RunningAnim() {
  if (m_hdtType == HDT_KAMIKAZE) {
    StartKamikazeSound();
    StartModelAnim(ANIM_KAMIKAZE_RUN, LoopAnim);
  } else {
    StartModelAnim(ANIM_RUN, LoopAnim);
  }
}

void CHeadman::RotatingAnim() {
  // There is no turning animation. Going through RunningAnim also means that a kamikaze turning on
  // the spot sounds its attack loop.
  RunningAnim();
}

INDEX CHeadman::AnimForDamage(FLOAT) {
  // The lowest bit of the random number picks either wound with equal chance; the damage is
  // ignored.
  const INDEX iAnim = (IRnd() & 1) != 0 ? ANIM_WOUND_1 : ANIM_WOUND_2;
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

void CHeadman::BlowUpNotify() {
  // A bomber can come here and reach its death state as well; m_bExploded in ExplodeBomb keeps
  // that to one blast.
  if (m_hdtType == HDT_BOMBER || m_hdtType == HDT_KAMIKAZE) ExplodeBomb();
}

// Falls the way it was pushed, far when pushed hard.
INDEX CHeadman::AnimForDeath() {
  // The dot product keeps only the part of the push along the heading. With a level heading, a
  // push of 12 from behind gives 12 and the far fall forward, one of 4 from the front gives -4 and
  // the short fall backward, and a push straight up gives 0 and the short fall forward.
  const FLOAT f = m_vDamageSum % GetHeadingDirection(0.0f);
  INDEX iAnim;
  if (f >= 0.0f) {
    iAnim = std::fabs(f) >= FarFallPush ? ANIM_DEATH_FORWARD_FAR : ANIM_DEATH_FORWARD;
  } else {
    iAnim = std::fabs(f) >= FarFallPush ? ANIM_DEATH_BACKWARD_FAR : ANIM_DEATH_BACKWARD;
  }
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

FLOAT CHeadman::WaitForDust(FLOAT3D &vStretch) {
  // The stretch is then scaled by the fall: a short one ends up at 0.3, 0.3, 0.6 and a far one at
  // 0.75, 0.75, 1.5. With -1 as the result it stays unscaled.
  vStretch = FLOAT3D(1.0f, 1.0f, 2.0f);
  switch (GetModelObject() != nullptr ? GetModelObject()->GetAnim() : -1) {
  case ANIM_DEATH_BACKWARD:
    vStretch *= 0.3f;
    return 0.864f;
  case ANIM_DEATH_BACKWARD_FAR:
    vStretch *= 0.75f;
    return 0.48f;
  case ANIM_DEATH_FORWARD:
    vStretch *= 0.3f;
    return 1.12f;
  case ANIM_DEATH_FORWARD_FAR:
    vStretch *= 0.75f;
    return 1.035f;
  default:
    return -1.0f;
  }
}

void CHeadman::DeathNotify() {
  // The box changes only once there is room for the new one, so the body does not get stuck in a
  // wall.
  ChangeCollisionBoxIndexWhenPossible(1);
  // A quarter of the living body's density of 2000, which makes the corpse far more buoyant in a
  // liquid.
  en_fDensity = 500.0f;
}

void CHeadman::PlayVoice(ULONG idSound) {
  // The attack loop plays on this same channel, so another voice would cut it off. Such a voice is
  // dropped, not put off until later.
  if (m_bAttackSound) return;
  PlaySound(m_soSound, idSound, SoundSingle);
}

void CHeadman::IdleSound() {
  PlayVoice(m_hdtType == HDT_KAMIKAZE ? SOUND_IDLE_KAMIKAZE : SOUND_IDLE);
}
void CHeadman::SightSound() {
  PlayVoice(SOUND_SIGHT);
}
void CHeadman::WoundSound() {
  PlayVoice(SOUND_WOUND);
}
void CHeadman::DeathSound() {
  PlayVoice(SOUND_DEATH);
}

void CHeadman::StartKamikazeSound() {
  // Start and stop work on the same channel and flag; PlayVoice reads that flag to tell whether
  // the loop is on.
  StartLoopingSound(*this, m_soSound, m_bAttackSound, SOUND_ATTACK_KAMIKAZE);
}

void CHeadman::StopKamikazeSound() {
  StopLoopingSound(m_soSound, m_bAttackSound);
}

void CHeadman::ExplodeBomb() {
  if (m_bExploded) return;
  // Set before any damage is dealt, since the damage below hits this headman too and may lead back
  // here through BlowUpNotify.
  m_bExploded = TRUE;
  FLOAT3D vCentre;
  GetEntityInfoPosition(this, _afBlastCentre, vCentre);
  const BOOL bBomber = m_hdtType == HDT_BOMBER;
  // The headman is both victim and inflictor. The direction against gravity throws the body
  // upward.
  InflictDirectDamage(this, this, bBomber ? DMT_EXPLOSION : DMT_CLOSERANGE, BombSelfDamage, vCentre,
                      -en_vGravityDir);
  if (bBomber) {
    // Full damage of 15 within 1 metre, falling evenly to nothing at 6; at 3.5 metres it is 7.5.
    InflictRangeDamage(this, DMT_EXPLOSION, 15.0f, vCentre, 1.0f, 6.0f);
  } else {
    // Twice the bomber's damage and a wider reach: 30 within 2.75 metres, down to nothing at 8.
    InflictRangeDamage(this, DMT_EXPLOSION, 30.0f, vCentre, 2.75f, 8.0f);
  }
  // The effects appear at the headman's own placement, not at the raised blast centre.
  for (BasicEffectType bet : {BET_BOMB, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE})
    SpawnEnemyEffect(*this, CLASS_BASIC_EFFECT, GetPlacement(), bet, FLOAT3D(0, 0, 0), FLOAT3D(1, 1, 1));
}

// --- the framework states it replaces ---

BOOL CHeadman::InitializeAttack(const CEntityEvent &) {
  if (m_hdtType == HDT_KAMIKAZE) StartKamikazeSound();
  // FALSE asks for exactly the named state. With an override lookup the jump would find this
  // class's replacement again and never reach the base class's.
  Jump(StateInitializeAttack, CEnemyBase::StateInitializeAttack, FALSE, EVoid());
  return TRUE;
}

BOOL CHeadman::StopAttack(const CEntityEvent &) {
  // The loop ends before the base state runs, so m_bAttackSound no longer holds back the voices
  // that follow.
  StopKamikazeSound();
  Jump(StateStopAttack, CEnemyBase::StateStopAttack, FALSE, EVoid());
  return TRUE;
}

// The kamikaze's attack is its run: its Fire does nothing.
BOOL CHeadman::Fire(const CEntityEvent &) {
  switch (m_hdtType) {
  case HDT_FIRECRACKER:
    Jump(StateFire, StateFire_01, FALSE, EBegin());
    break;
  case HDT_ROCKETMAN:
    Jump(StateFire, StateFire_03, FALSE, EBegin());
    break;
  case HDT_BOMBER:
    Jump(StateFire, StateFire_05, FALSE, EBegin());
    break;
  default:
    // Takes EInternal, not EBegin, as there is no wait to begin: control goes straight on. A type
    // outside the enumeration ends up here too.
    Jump(StateFire, StateFire_07, FALSE, EInternal());
    break;
  }
  return TRUE;
}

// --- the bomber's throw ---

BOOL CHeadman::BomberAttack(const CEntityEvent &) {
  // Without a target in view the attack ends at once and the caller gets EEnd, with no animation
  // and no throw.
  if (m_penEnemy == nullptr || !IsInFrustum(m_penEnemy, Cos(BomberHalfView))) {
    Return(StateBomberAttack, EEnd());
    return TRUE;
  }
  SetTimerAfter(AttackReaction + FRnd() / 4.0f);
  Jump(StateBomberAttack, StateBomberAttack_01, FALSE, EBegin());
  return TRUE;
}

BOOL CHeadman::H0x012f0011_BomberAttack_02(const CEntityEvent &) {
  StartModelAnim(ANIM_THROW_BOMB, OnceAnim);
  PlaySound(m_soSound, SOUND_FIRE_BOMBER, SoundSingle);
  // The empty hand swings for 0.15 seconds before the bomb shows in it; the throw follows 0.3
  // later, so 0.45 after the animation began.
  SetTimerAfter(0.15f);
  Jump(StateBomberAttack_02, StateBomberAttack_03, FALSE, EBegin());
  return TRUE;
}

BOOL CHeadman::H0x012f0013_BomberAttack_04(const CEntityEvent &) {
  if (GetModelObject() != nullptr) {
    AddAttachmentToModel(this, *GetModelObject(), BombInHand, MODEL_BOMB, TEXTURE_BOMB, 0, 0, 0);
  }
  SetTimerAfter(0.3f);
  Jump(StateBomberAttack_04, StateBomberAttack_05, FALSE, EBegin());
  return TRUE;
}

// Thrown at 45 degrees with the speed that lands it where the target stands; a target gone meanwhile gets
// no bomb.
BOOL CHeadman::H0x012f0015_BomberAttack_06(const CEntityEvent &) {
  // The held bomb goes before the flying one is made, so the two are not seen together.
  if (GetModelObject() != nullptr) RemoveAttachmentFromModel(*GetModelObject(), BombInHand);
  if (m_penEnemy != nullptr) {
    FLOAT fLaunchSpeed, fRelativeHeading;
    // The zero vector is the target's speed: the throw is not led, and a target that keeps moving
    // can get clear. Over level ground the speed at 45 degrees is the root of gravity times
    // distance, so 30 metres under a gravity of 30 need a speed of 30.
    CalculateAngularLaunchParams(GetPlacement().pl_PositionVector, _vBombHand(2) - 1.5f,
                                 m_penEnemy->GetPlacement().pl_PositionVector, FLOAT3D(0.0f, 0.0f, 0.0f),
                                 BombLaunchPitch, fLaunchSpeed, fRelativeHeading);
    const EntityInfo *peiTarget = static_cast<const EntityInfo *>(m_penEnemy->GetEntityInfo());
    FLOAT3D vAim;
    GetEntityInfoPosition(m_penEnemy, peiTarget != nullptr ? peiTarget->vAimSpot : nullptr, vAim);
    FLOAT3D vOffset = _vBombHand;
    ANGLE3D aOffset(0.0f, BombLaunchPitch, 0.0f);
    CPlacement3D plBomb;
    PrepareFreeFlyingProjectile(plBomb, vAim, vOffset, aOffset);
    if (CEntity *penBomb = CreateEntity(plBomb, CLASS_PROJECTILE)) {
      ELaunchProjectile eLaunch;
      eLaunch.penLauncher = this;
      eLaunch.prtType = PRT_HEADMAN_BOMBER;
      eLaunch.fSpeed = fLaunchSpeed;
      eLaunch.fStretch = 0.0f;
      // Initialize hands over the event that starts the projectile, so all its fields must be
      // filled in first.
      penBomb->Initialize(eLaunch);
    }
  }
  if (GetModelObject() != nullptr) RemoveAttachmentFromModel(*GetModelObject(), BombInHand);
  // A pause of 0.45 to 0.95 seconds before the attack goes on to its end.
  SetTimerAfter(0.45f + FRnd() / 2.0f);
  Jump(StateBomberAttack_06, StateBomberAttack_07, FALSE, EBegin());
  return TRUE;
}

// --- the fire cracker's volley ---

BOOL CHeadman::FirecrackerAttack(const CEntityEvent &) {
  if (m_penEnemy == nullptr) {
    Return(StateFirecrackerAttack, EEnd());
    return TRUE;
  }
  // The part of the way to the target that points against gravity, which is its height above the
  // fire cracker.
  const FLOAT fHeight = CalcDelta(m_penEnemy) % -en_vGravityDir;
  // At exactly 45 degrees the height is the distance divided by the root of two. A target 10
  // metres away is therefore refused when it is more than about 7.07 metres up.
  if (CalcDist(m_penEnemy) / Sqrt2 < fHeight) {
    Return(StateFirecrackerAttack, EEnd());
    return TRUE;
  }
  SetTimerAfter(AttackReaction + FRnd() / 4.0f);
  Jump(StateFirecrackerAttack, StateFirecrackerAttack_01, FALSE, EBegin());
  return TRUE;
}

BOOL CHeadman::H0x012f001a_FirecrackerAttack_02(const CEntityEvent &) {
  StartModelAnim(ANIM_FIRE_FIRECRACKER, OnceAnim);
  SetTimerAfter(0.15f);
  Jump(StateFirecrackerAttack_02, StateFirecrackerAttack_03, FALSE, EBegin());
  return TRUE;
}

BOOL CHeadman::H0x012f001c_FirecrackerAttack_04(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_FIRE_FIRECRACKER, SoundSingle);
  // With the 0.15 seconds before it, the first shot leaves 0.67 seconds after the animation
  // starts.
  SetTimerAfter(0.52f);
  Jump(StateFirecrackerAttack_04, StateFirecrackerAttack_05, FALSE, EBegin());
  return TRUE;
}

// The common part of the five volley states: shoot, set the timer, jump to the wait. The caller
// names its own state and the next one, so the order of the volley lies in those calls.
void CHeadman::FirecrackerShot(ANGLE aHeading, TIME tmAfter, SLONG slThisState, SLONG slNextState) {
  ShootProjectile(PRT_HEADMAN_FIRECRACKER, _vFirecrackerMuzzle, ANGLE3D(aHeading, 0.0f, 0.0f));
  SetTimerAfter(tmAfter);
  Jump(slThisState, slNextState, FALSE, EBegin());
}

BOOL CHeadman::H0x012f001e_FirecrackerAttack_06(const CEntityEvent &) {
  // The first of a fan from -16 to 16 degrees in steps of 8. Negative headings turn right, so it
  // sweeps from right to left, with the third shot going straight.
  FirecrackerShot(-16.0f, VolleySpacing, StateFirecrackerAttack_06, StateFirecrackerAttack_07);
  return TRUE;
}
BOOL CHeadman::H0x012f0020_FirecrackerAttack_08(const CEntityEvent &) {
  FirecrackerShot(-8.0f, VolleySpacing, StateFirecrackerAttack_08, StateFirecrackerAttack_09);
  return TRUE;
}
BOOL CHeadman::H0x012f0022_FirecrackerAttack_10(const CEntityEvent &) {
  FirecrackerShot(0.0f, VolleySpacing, StateFirecrackerAttack_10, StateFirecrackerAttack_11);
  return TRUE;
}
BOOL CHeadman::H0x012f0024_FirecrackerAttack_12(const CEntityEvent &) {
  FirecrackerShot(8.0f, VolleySpacing, StateFirecrackerAttack_12, StateFirecrackerAttack_13);
  return TRUE;
}
BOOL CHeadman::H0x012f0026_FirecrackerAttack_14(const CEntityEvent &) {
  // The last shot is followed by a rest of 0.5 to about 0.83 seconds in place of the short
  // spacing.
  FirecrackerShot(16.0f, 0.5f + FRnd() / 3.0f, StateFirecrackerAttack_14, StateFirecrackerAttack_15);
  return TRUE;
}

// --- the rocketman's shot ---

BOOL CHeadman::RocketmanAttack(const CEntityEvent &) {
  // Unlike the other two attacks this one tests neither for a target nor for its position, and
  // simply stands still before the shot.
  StandingAnimFight();
  SetTimerAfter(AttackReaction + FRnd() / 4.0f);
  Jump(StateRocketmanAttack, StateRocketmanAttack_01, FALSE, EBegin());
  return TRUE;
}

BOOL CHeadman::H0x012f002b_RocketmanAttack_02(const CEntityEvent &) {
  StartModelAnim(ANIM_FIRE_ROCKETMAN, OnceAnim);
  ShootProjectile(PRT_HEADMAN_ROCKETMAN, _vRocketMuzzle, ANGLE3D(0.0f, 0.0f, 0.0f));
  PlaySound(m_soSound, SOUND_FIRE_ROCKETMAN, SoundSingle);
  // The rocket leaves as the animation starts; the 1 to 1.33 seconds after it let the animation
  // play out.
  SetTimerAfter(1.0f + FRnd() / 3.0f);
  Jump(StateRocketmanAttack_02, StateRocketmanAttack_03, FALSE, EBegin());
  return TRUE;
}

// --- death: the framework's own, then the bomber's bomb ---

BOOL CHeadman::Death(const CEntityEvent &) {
  // The loop has to stop before the death sound is asked for, or PlayVoice would drop that sound.
  if (m_hdtType == HDT_KAMIKAZE) StopKamikazeSound();
  Jump(StateDeath, StateDeath_01, FALSE, EBegin());
  return TRUE;
}

BOOL CHeadman::H0x012f0030_Death_02(const CEntityEvent &) {
  // Reached once the base class's death is done, so a bomber killed without bursting goes off only
  // now. One that burst earlier has m_bExploded set and does nothing more.
  if (m_hdtType == HDT_BOMBER) ExplodeBomb();
  Return(StateDeath_02, EEnd());
  return TRUE;
}

BOOL CHeadman::Main(const CEntityEvent &) {
  InitAsModel();
  // The shared values go in first and the type's own are laid over them further down.
  SetUpEnemy(_esHeadman);
  SetModel(MODEL_HEADMAN);
  // The type must be final by now: look, attachments and numbers are picked here once.
  if (const HeadmanKind *phk = KindOf(m_hdtType)) {
    SetModelMainTexture(phk->hk_idTexture);
    for (const HeadmanAttachment &ha : phk->hk_ahaAttachments) {
      if (ha.ha_iPosition >= 0) AddEnemyAttachment(*this, ha.ha_iPosition, ha.ha_idModel, ha.ha_idTexture);
    }
    SetUpEnemy(phk->hk_es);
  }
  // Follows the attachments, so that the head and weapons are already in place when the body is
  // enlarged by a quarter.
  StretchEnemyModel(*this, 1.25f);
  StandingAnim();
  EnterMainLoop(*this);
  return TRUE;
}
