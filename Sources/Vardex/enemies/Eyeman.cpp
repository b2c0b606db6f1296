/*
 * Implements an enemy that fights on foot or in flight and hurts its target only at close range.
 * Main sets the enemy up once from its character, skin and visibility properties, then hands
 * control to the inherited flying main loop. FlyHit and GroundHit take the place of that class's
 * two hit procedures; each runs as a chain of timed waits and ends by returning to its caller.
 * Animation, wound, death and movement choices turn on m_bInAir, read afresh at each call. The
 * mumble sound and its flag are shared by the animation methods, which start or stop it as the
 * movement changes.
 */
#include "enemies/Eyeman.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

VX_PROPERTIES(CEyeman){
    VX_PROPERTY(EPT_ENUM, &EyemanChar_enum, 0x14301, m_EecChar, "Character", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14302, m_bInvisible, "Invisible", 'I', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &EyemanEnv_enum, 0x14303, m_iaEnvironment, "Environment", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14304, m_bMumbleSoundPlaying, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14305, m_soMumble, "", 0, 0),
};
VX_COMPONENTS(CEyeman){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyFly.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_EYEMAN, "EFNMModels\\Enemies\\Eyeman\\Eyeman.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SOLDIER, "EFNMModels\\Enemies\\Eyeman\\Eyeman4.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SERGEANT, "EFNMModels\\Enemies\\Eyeman\\Eyeman5.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LAVA, "EFNMModels\\Enemies\\Eyeman\\Eyeman6.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Eyeman\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Eyeman\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\Eyeman\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BITE, "EFNMModels\\Enemies\\Eyeman\\Sounds\\Bite.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_PUNCH, "EFNMModels\\Enemies\\Eyeman\\Sounds\\Punch.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Eyeman\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_MUMBLE, "EFNMModels\\Enemies\\Eyeman\\Sounds\\Mumble.wav"),
};
VX_STATE_TABLE(CEyeman);
VX_CLASS_RECORD_PLAIN(CEyeman, VX_PROPERTY_COUNT(CEyeman), VX_COMPONENT_COUNT(CEyeman), CEnemyFly_DLLClass,
                      CLASSNAME_EYEMAN, "Thumbnails\\Eyeman.tbn", CEyeman::ClassId);

VX_ENUM_VALUES(EyemanChar){
    {EMC_SOLDIER, "Soldier"},
    {EMC_SERGEANT, "Sergeant"},
};
VX_DEFINE_ENUM(EyemanChar);
VX_ENUM_VALUES(EyemanEnv){
    {EME_NORMAL, "Normal"},
    {EME_LAVA, "Lava"},
};
VX_DEFINE_ENUM(EyemanEnv);

// The two records differ only in the second value, 120 against 140. GetEntityInfo hands out their
// addresses, so they have to be static.
EntityInfo CEyeman::eiSoldier = {EIBT_FLESH, 120.0f, {0.0f, 1.4f, 0.0f}, {0.0f, 1.0f, 0.0f}};
EntityInfo CEyeman::eiSergeant = {EIBT_FLESH, 140.0f, {0.0f, 1.4f, 0.0f}, {0.0f, 1.0f, 0.0f}};

namespace {

// The ground fields common to both characters; the drawn ones are in each character's record, so that they
// are drawn in the record's order.
const EnemySetup _esEyeman = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fDensity = 2000.0f,
    .es_fAttackDistance = 100.0f,
    .es_fCloseDistance = 3.5f,
    .es_fStopDistance = 1.5f,
    .es_fAttackFireTime = 2.0f,
    .es_fCloseFireTime = 0.5f,
    .es_fWatchRange = 200.0f,
};
// Each pair holds a fixed part and the width of a random part, so the run speed {9, 2} gives a
// value from 9 to 11.
const EnemySetup _esSoldier = {
    .es_fHealth = 60.0f,
    .es_dWalkSpeed = {1.5f, 1.0f},
    .es_dWalkRotateSpeed = {500.0f, 10.0f},
    .es_dAttackRunSpeed = {9.0f, 2.0f},
    .es_dAttackRotateSpeed = {600.0f, 100.0f},
    .es_dCloseRunSpeed = {9.0f, 2.0f},
    .es_dCloseRotateSpeed = {600.0f, 100.0f},
    .es_fBlowUpLimit = 100.0f,
    .es_ctDebris = 5,
    .es_fDebrisSize = 2.0f,
    .es_fWoundThreshold = 25.0f,
    .es_fScore = 500.0f,
};
// Against the soldier, the sergeant has more health, runs 1 faster, takes harder hits before it is
// wounded or blown up, and scores double. Its walking and all its turning speeds are the same.
const EnemySetup _esSergeant = {
    .es_fHealth = 90.0f,
    .es_dWalkSpeed = {1.5f, 1.0f},
    .es_dWalkRotateSpeed = {500.0f, 10.0f},
    .es_dAttackRunSpeed = {10.0f, 2.0f},
    .es_dAttackRotateSpeed = {600.0f, 100.0f},
    .es_dCloseRunSpeed = {10.0f, 2.0f},
    .es_dCloseRotateSpeed = {600.0f, 100.0f},
    .es_fBlowUpLimit = 130.0f,
    .es_ctDebris = 5,
    .es_fDebrisSize = 2.5f,
    .es_fWoundThreshold = 40.0f,
    .es_fScore = 1000.0f,
};

// AOF_NORESTART lets the same looping animation be requested again and again without jumping back
// to its first frame.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
// The bite reaches this far, the punches less; a target beyond is tried again soon.
constexpr FLOAT BiteReach = 3.0f;
constexpr FLOAT PunchReach = 2.0f;
constexpr TIME StrikeRetry = 0.25f;
// Damage of one strike: a bite deals it once, a full pair of punches twice, 7 in all.
constexpr FLOAT StrikeDamage = 3.5f;
// The nearly invisible body: white, barely opaque, with no light of its own on it.
constexpr COLOR InvisibleColor = 0xFFFFFF25UL;
constexpr COLOR InvisibleAmbient = 0xFFFFFF00UL;
// A push stronger than this along the heading picks the wound by its side.
constexpr FLOAT SidedWoundPush = 10.0f;
// Blood comes out at a random point of the front face, within this ratio of the middle.
constexpr FLOAT BloodSpread = 0.2f;

} // namespace

CEyeman::CEyeman() = default;
CEyeman::~CEyeman() = default;

// The mumble needs its owner before it is first played, since the owner gives a 3D sound its place
// in the world.
void CEyeman::SetDefaultProperties() {
  m_EecChar = EMC_SOLDIER;
  m_bInvisible = FALSE;
  m_iaEnvironment = EME_NORMAL;
  m_bMumbleSoundPlaying = FALSE;
  m_soMumble.SetOwner(this);
  m_soMumble.Stop();
  CEnemyFly::SetDefaultProperties();
}

// The sounds are loaded as a range of ids from the first to the last, so a new sound must get an
// id inside that range or the end must be moved.
void CEyeman::Precache() {
  CEnemyBase::Precache();
  PrecacheEnemySounds(GetClass(), SOUND_IDLE, SOUND_MUMBLE);
}

// The invisible body replaces only the ambient colour and returns FALSE, which tells the renderer
// to give the model no shadow. A visible one leaves everything to the base class.
BOOL CEyeman::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  if (m_bInvisible) {
    colAmbient = InvisibleAmbient;
    return FALSE;
  }
  return CEnemyBase::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

// Nothing of another eyeman's hurts it; the class test is null-safe.
void CEyeman::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                            const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // Leaves before the base class sees the hit, so a blow from the eyeman itself is ignored as
  // well.
  if (VX_AS(CEyeman, penInflictor) != nullptr) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
  // Tested after the base call, because the health must already include this blow. A chainsaw hit
  // that only wounds leaves the amount alone.
  if (dmtType == DMT_CHAINSAW && GetHealth() <= 0.0f) m_fBlowUpAmount = 0.0f;
}

// Any value other than the sergeant's falls back to the soldier record. The caller gets a pointer
// to shared static data and must not free it.
void *CEyeman::GetEntityInfo() {
  return m_EecChar == EMC_SERGEANT ? &eiSergeant : &eiSoldier;
}

// The base class must fill the name first, since the words here are appended to it: an invisible
// sergeant ends in " Sergeant Invisible".
BOOL CEyeman::FillEntityStatistics(CEntityStat *pes) {
  CEnemyBase::FillEntityStatistics(pes);
  pes->es_strName += m_EecChar == EMC_SERGEANT ? " Sergeant" : " Soldier";
  if (m_bInvisible) pes->es_strName += " Invisible";
  return TRUE;
}

// By where the eyeman is when asked, not by the blow.
CTString CEyeman::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  if (m_bInAir) return EnemyKillText("ETRSA Varez bit %s to death", strPlayerName);
  return EnemyKillText("ETRS%s was beaten up by a Varez", strPlayerName);
}

// Both names are built on the first call and shared by all eyemen. They are static because the
// method returns a reference that must outlive the call.
const CTFileName &CEyeman::GetComputerMessageName() const {
  static const CTFileName fnmPurple = EnemyMessageFile(EMF_DATA, "EyemanPurple");
  static const CTFileName fnmGreen = EnemyMessageFile(EMF_DATA, "EyemanGreen");
  return m_EecChar == EMC_SOLDIER ? fnmPurple : fnmGreen;
}

// The angle is tested first, so the sight check is skipped for a target outside it.
BOOL CEyeman::CanHitEnemy(CEntity *penTarget, FLOAT fCosAngle) {
  return IsInPlaneFrustum(penTarget, fCosAngle) && IsVisibleCheckAll(penTarget);
}

// In the air the only limit is staying inside the attack radius; on the ground the general enemy
// rule applies.
BOOL CEyeman::MayMoveToAttack() {
  return m_bInAir ? WouldNotLeaveAttackRadius() : CEnemyBase::MayMoveToAttack();
}

// In the air, standing, walking, running and rotating share one animation, so only the mumble
// tells them apart.
void CEyeman::StandingAnim() {
  StopMumble();
  StartModelAnim(m_bInAir ? ANIM_AIR : ANIM_GROUND_STAND, LoopAnim);
}
void CEyeman::WalkingAnim() {
  StartMumble();
  StartModelAnim(m_bInAir ? ANIM_AIR : ANIM_GROUND_WALK, LoopAnim);
}
void CEyeman::RunningAnim() {
  StartMumble();
  StartModelAnim(m_bInAir ? ANIM_AIR : ANIM_GROUND_RUN, LoopAnim);
}
// Leaves the mumble as it is: a turn in the middle of a walk goes on mumbling, a turn from
// standing stays silent.
void CEyeman::RotatingAnim() {
  StartModelAnim(m_bInAir ? ANIM_AIR : ANIM_GROUND_RUN, LoopAnim);
}

// The operator % is the engine's dot product. The result is positive when the push goes the way
// the eyeman faces, as from a blow in the back, and negative when it comes from the front.
FLOAT CEyeman::PushAlongHeading() const {
  return m_vDamageSum % GetHeadingDirection(0.0f);
}

// Ignores the amount of damage and chooses by place and push. The index returned is that of the
// animation just started, so the two must stay the same.
INDEX CEyeman::AnimForDamage(FLOAT) {
  StopMumble();
  INDEX iAnim;
  if (m_bInAir) {
    iAnim = IRnd() % 2 == 0 ? ANIM_AIR_WOUND_1 : ANIM_AIR_WOUND_2;
  } else {
    const FLOAT fPush = PushAlongHeading();
    // A push of -12 has size 12, above 10, and picks the backward wound. A push of 4, or of
    // exactly 10, picks one of the three plain wounds.
    if (std::fabs(fPush) > SidedWoundPush) {
      iAnim = fPush >= 0.0f ? ANIM_WOUND_FORWARD : ANIM_WOUND_BACKWARD;
    } else {
      // Adds 0, 1 or 2 to the first index, which works only while the three ground wound
      // animations are numbered in a row.
      iAnim = ANIM_GROUND_WOUND_1 + static_cast<INDEX>(IRnd() % 3);
    }
  }
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

// Unlike a wound, a death on the ground has no threshold: even a push of zero counts as forward.
INDEX CEyeman::AnimForDeath() {
  StopMumble();
  INDEX iAnim = ANIM_AIR_DEATH;
  if (!m_bInAir) iAnim = PushAlongHeading() >= 0.0f ? ANIM_DEATH_FORWARD : ANIM_DEATH_BACKWARD;
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

// Reads the animation now on the model, so it must be asked while the one started by AnimForDeath
// is still set. Without a model, or with another animation, it returns -1 and leaves the stretch
// untouched.
FLOAT CEyeman::WaitForDust(FLOAT3D &vStretch) {
  switch (GetModelObject() != nullptr ? GetModelObject()->GetAnim() : -1) {
  case ANIM_DEATH_FORWARD:
  case ANIM_DEATH_BACKWARD:
    vStretch = FLOAT3D(0.75f, 0.75f, 0.75f);
    return 0.5f;
  case ANIM_AIR_DEATH:
    vStretch = FLOAT3D(1.0f, 1.0f, 1.0f);
    return 0.5f;
  default:
    return -1.0f;
  }
}

// Box 2 is for the dead body; boxes 0 and 1 serve the ground and the air. The density drops to a
// quarter of the 2000 it had alive.
void CEyeman::DeathNotify() {
  ChangeCollisionBoxIndexWhenPossible(2);
  en_fDensity = 500.0f;
}

void CEyeman::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CEyeman::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}
void CEyeman::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CEyeman::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

// Returns the length of the animation along with starting it, so the caller can tell when the
// landing is over. GroundToAirAnim does the same for the take-off.
FLOAT CEyeman::AirToGroundAnim() {
  StartModelAnim(ANIM_LANDING, OnceAnim);
  return GetAnimLength(ANIM_LANDING);
}
FLOAT CEyeman::GroundToAirAnim() {
  StartModelAnim(ANIM_TAKE_OFF, OnceAnim);
  return GetAnimLength(ANIM_TAKE_OFF);
}
void CEyeman::ChangeCollisionToAir() {
  ChangeCollisionBoxIndexWhenPossible(1);
}
void CEyeman::ChangeCollisionToGround() {
  ChangeCollisionBoxIndexWhenPossible(0);
}

void CEyeman::StartMumble() {
  StartLoopingSound(*this, m_soMumble, m_bMumbleSoundPlaying, SOUND_MUMBLE);
}
// The sound and its flag are cleared together, so that the flag never reports a mumble that has
// been cut off.
void CEyeman::StopMumble() {
  m_soMumble.Stop();
  m_bMumbleSoundPlaying = FALSE;
}

// The distance is measured again here because the target can move away or be lost during the wait
// before the blow. The comparison is strict: at exactly the reach nothing is struck. SafeNormalize
// covers a target at the very same position.
BOOL CEyeman::Strike(FLOAT fReach) {
  if (m_penEnemy == nullptr || CalcDist(m_penEnemy) >= fReach) return FALSE;
  FLOAT3D vDirection = m_penEnemy->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
  vDirection.SafeNormalize();
  InflictDirectDamage(m_penEnemy, this, DMT_CLOSERANGE, StrikeDamage, FLOAT3D(0, 0, 0), vDirection);
  return TRUE;
}

// --- the bite in the air ---

BOOL CEyeman::FlyHit(const CEntityEvent &) {
  // With no target in reach, puts the next attempt a quarter of a second ahead and returns at
  // once, without animation or sound.
  if (m_penEnemy == nullptr || CalcDist(m_penEnemy) > BiteReach) {
    m_fShootTime = _pTimer->CurrentTick() + StrikeRetry;
    Return(StateFlyHit, EReturn());
    return TRUE;
  }
  StartModelAnim(ANIM_BITE, OnceAnim);
  StopMoving();
  PlaySound(m_soSound, SOUND_BITE, SoundSingle);
  // The timer must be set before the jump to the waiting state. The bite lands 0.4 seconds in and
  // the procedure ends 0.24 seconds later.
  SetTimerAfter(0.4f);
  Jump(StateFlyHit, StateFlyHit_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEyeman::H0x01430002_FlyHit_02(const CEntityEvent &) {
  if (Strike(BiteReach)) {
    // Each random term runs from -0.2 to 0.2; a draw of 0.75 gives 0.1. The point lies on the
    // eyeman's own box, not on the target's.
    const FLOAT3D vRatio((FRnd() - 0.5f) * 2.0f * BloodSpread, (FRnd() - 0.5f) * 2.0f * BloodSpread, -1.0f);
    FLOAT3D vPoint;
    GetEntityPointRatio(vRatio, vPoint);
    SpawnEnemyEffect(*this, CLASS_BASIC_EFFECT, CPlacement3D(vPoint, GetPlacement().pl_OrientationAngle),
                     BET_BLOODEXPLODE, FLOAT3D(0, 0, 0), FLOAT3D(1, 1, 1));
  }
  SetTimerAfter(0.24f);
  Jump(StateFlyHit_02, StateFlyHit_03, FALSE, EBegin());
  return TRUE;
}

// Goes back to the neutral animation before returning, since the bite plays only once and would
// not be replaced by itself.
BOOL CEyeman::H0x01430004_FlyHit_04(const CEntityEvent &) {
  StandingAnim();
  Return(StateFlyHit_04, EReturn());
  return TRUE;
}

// --- the two punches on the ground ---

BOOL CEyeman::GroundHit(const CEntityEvent &) {
  // The same check as for the bite, with the shorter reach. The punches land 0.2 and 0.5 seconds
  // after the start, and the procedure ends at 0.9.
  if (m_penEnemy == nullptr || CalcDist(m_penEnemy) > PunchReach) {
    m_fShootTime = _pTimer->CurrentTick() + StrikeRetry;
    Return(StateGroundHit, EReturn());
    return TRUE;
  }
  StartModelAnim(ANIM_PUNCH, OnceAnim);
  StopMoving();
  SetTimerAfter(0.2f);
  Jump(StateGroundHit, StateGroundHit_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEyeman::H0x01430007_GroundHit_02(const CEntityEvent &) {
  // The punch is heard only when it lands, while the bite sounds as soon as it starts.
  if (Strike(PunchReach)) PlaySound(m_soSound, SOUND_PUNCH, SoundSingle);
  SetTimerAfter(0.3f);
  Jump(StateGroundHit_02, StateGroundHit_03, FALSE, EBegin());
  return TRUE;
}

BOOL CEyeman::H0x01430009_GroundHit_04(const CEntityEvent &) {
  // Checks the reach anew, so the second punch can land after the first has missed, or the other
  // way round.
  if (Strike(PunchReach)) PlaySound(m_soSound, SOUND_PUNCH, SoundSingle);
  SetTimerAfter(0.4f);
  Jump(StateGroundHit_04, StateGroundHit_05, FALSE, EBegin());
  return TRUE;
}

BOOL CEyeman::H0x0143000b_GroundHit_06(const CEntityEvent &) {
  StandingAnim();
  Return(StateGroundHit_06, EReturn());
  return TRUE;
}

BOOL CEyeman::Main(const CEntityEvent &) {
  InitAsModel();
  const BOOL bSergeant = m_EecChar == EMC_SERGEANT;
  // The character record goes in first and the common one further down. They name no field in
  // common, so neither replaces a value of the other.
  SetUpEnemy(bSergeant ? _esSergeant : _esSoldier);
  en_tmMaxHoldBreath = m_EeftType == EFT_GROUND_ONLY ? 5.0f : 30.0f;
  ULONG idTexture = TEXTURE_SOLDIER;
  // The sergeant's texture wins over the environment, so a sergeant set to lava still looks like
  // any other sergeant.
  if (bSergeant) {
    idTexture = TEXTURE_SERGEANT;
  } else if (m_iaEnvironment == EME_LAVA) {
    idTexture = TEXTURE_LAVA;
  }
  SetEnemyModel(*this, MODEL_EYEMAN, idTexture);
  StretchEnemyModel(*this, bSergeant ? 1.3f : 1.0f);
  if (m_bInvisible) {
    if (GetModelObject() != nullptr) GetModelObject()->SetModelColor(InvisibleColor);
    // Must follow the character record, which supplies the score: 500 becomes 1000 for a soldier,
    // 1000 becomes 2000 for a sergeant.
    m_iScore *= 2.0f;
  }
  SetUpEnemy(_esEyeman);
  // The flyer's own fields, drawn after the ground ones.
  m_fFlyWalkSpeed = 2.0f * FRnd() + 3.0f;
  m_aFlyWalkRotateSpeed = 20.0f * FRnd() + 600.0f;
  m_fFlyAttackRunSpeed = 2.0f * FRnd() + 9.5f;
  // Both arms draw exactly one random number, so the later draws do not shift with the character.
  // A sergeant turns at 350 to 375, a soldier at 300 to 325.
  m_aFlyAttackRotateSpeed = bSergeant ? 25.0f * FRnd() + 350.0f : 25.0f * FRnd() + 300.0f;
  m_fFlyCloseRunSpeed = 2.0f * FRnd() + 9.5f;
  m_aFlyCloseRotateSpeed = bSergeant ? 50.0f * FRnd() + 400.0f : 50.0f * FRnd() + 300.0f;
  m_fFlyAttackDistance = 100.0f;
  m_fFlyCloseDistance = 10.0f;
  m_fFlyStopDistance = 1.5f;
  m_fFlyAttackFireTime = 2.0f;
  m_fFlyCloseFireTime = 0.5f;
  m_fFlyIgnoreRange = 200.0f;
  m_fFlyTakeOffSpeed = 2.5f;
  m_fFlyLandingSpeed = 2.5f;
  m_fFlyClimbMin = 0.1f;
  m_fFlyClimbMax = 0.1f;
  m_fFlyHeight = 1.0f;
  // The mumble fades with distance and is gone at 25 units.
  m_soMumble.Set3DParameters(25.0f, 0.0f, 1.0f, 1.0f);
  // Comes last, because the main loop works with the fields filled in above.
  EnterMainLoop(*this, CEnemyFly::StateMainLoop);
  return TRUE;
}
