/*
 * A charger whose running, impact and main loop come from CEnemyRunInto and shared helpers, with a
 * goring of its own in place of the base hit. The goring is a chain of timed states: Hit checks
 * the reach and starts the wind-up, three tests of the distance may set m_bHornHit, and Hit_06
 * deals the damage and the throw. All paths end in Hit_07, which delays the next attack. The
 * running sound is tied to the animation methods, so code that starts an animation directly must
 * stop the sound itself.
 */
#include "enemies/Zevizive.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "particles/Particles.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

VX_PROPERTIES(CZevizive){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13301, m_bReserved, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13302, m_bHornHit, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x13303, m_penLastHit, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x13304, m_soRunSound, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13305, m_bRunSoundPlaying, "", 0, 0),
};
VX_COMPONENTS(CZevizive){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyRunInto.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ZEVIZIVE, "EFNMModels\\Enemies\\Zevizive\\Zevizive.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ZEVIZIVE, "EFNMModels\\Enemies\\Zevizive\\Zevizive.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Zevizive\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Zevizive\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_KICK_HORN, "EFNMModels\\Enemies\\Zevizive\\Sounds\\KickHorn.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_IMPACT, "EFNMModels\\Enemies\\Zevizive\\Sounds\\Impact.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Zevizive\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_RUN, "EFNMModels\\Enemies\\Zevizive\\Sounds\\Run.wav"),
};
VX_STATE_TABLE(CZevizive);
VX_CLASS_RECORD_PLAIN(CZevizive, VX_PROPERTY_COUNT(CZevizive), VX_COMPONENT_COUNT(CZevizive),
                      CEnemyRunInto_DLLClass, CLASSNAME_ZEVIZIVE, "Thumbnails\\Zevizive.tbn",
                      CZevizive::ClassId);

VX_ENUM_VALUES(ZevizivChar){{ZVC_SUMMER, "Summer"}, {ZVC_WINTER, "Winter"}};
VX_DEFINE_ENUM(ZevizivChar);

EntityInfo CZevizive::eiZevizive = {EIBT_FLESH, 500.0f, {0.0f, 3.0f, 0.0f}, {0.0f, 1.5f, 0.0f}};

namespace {

const EnemySetup _esBody = {
    .es_ulPhysicsFlags = EPF_ENEMY_WALKING,
    .es_fHealth = 250.0f,
    .es_fDensity = 2000.0f,
};
const EnemySetup _esZevizive = {
    .es_dWalkSpeed = {2.5f, 1.0f},
    .es_dWalkRotateSpeed = {45.0f, 25.0f},
    .es_dAttackRunSpeed = {22.5f, 5.0f},
    // The charge turns at the attack's turning speed, drawn once for both.
    .es_dAttackRotateSpeed = {100.0f, 60.0f},
    .es_dCloseRunSpeed = {15.0f, 5.0f},
    .es_dCloseRotateSpeed = {500.0f, 50.0f},
    .es_fAttackDistance = 100.0f,
    .es_fCloseDistance = 7.0f,
    .es_fStopDistance = 0.0f,
    .es_fAttackFireTime = 0.05f,
    .es_fCloseFireTime = 1.0f,
    .es_fWatchRange = 250.0f,
    // In practice never blown up and never wounded.
    .es_fBlowUpLimit = 1e10f,
    .es_ctDebris = 12,
    .es_fWoundThreshold = 100000.0f,
    .es_fScore = 2000.0f,
    .es_fStepHeightUnset = 4.0f,
};

const ChargeImpact _ciZevizive = {CLASSNAME_ZEVIZIVE, CZevizive::SOUND_IMPACT, DMT_CLOSERANGE, 15.0f, 15.0f};

// AOF_NORESTART lets the animation methods be called again and again without throwing a loop back
// to its first frame.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
// The charge ends once the bodies it tossed weigh more than this.
constexpr FLOAT MassTooHigh = 500.0f;
constexpr FLOAT CrushHealth = 60.0f;
// Faster than this when it dies, it falls the running way.
constexpr FLOAT RunningDeathSpeed = 5.0f;
const FLOAT3D _vDeathDust(2.0f, 2.0f, 4.0f);
constexpr TIME DeathDustAt = 0.7f;
constexpr TIME RunningDeathDustAt = 0.6f;
// The horns reach this far; the goring's wind-up and its two looks after it.
constexpr FLOAT HornReach = 5.0f;
constexpr TIME GoreWindUp = 0.4f;
constexpr TIME GoreLook = 0.1f;
constexpr FLOAT GoreDamage = 20.0f;
constexpr FLOAT GoreThrow = 10.0f;
// After a goring the next attack waits this long.
constexpr TIME GoreAfter = 0.5f;

} // namespace

CZevizive::CZevizive() = default;
CZevizive::~CZevizive() = default;

void CZevizive::SetDefaultProperties() {
  m_bReserved = FALSE;
  m_bHornHit = FALSE;
  m_penLastHit = nullptr;
  m_bRunSoundPlaying = FALSE;
  VX_OWN_SOUND_OBJECTS(CZevizive);
  CEnemyRunInto::SetDefaultProperties();
}

void CZevizive::Precache() {
  CEnemyBase::Precache();
  GetClass()->PrecacheSounds(
      {SOUND_IDLE, SOUND_SIGHT, SOUND_KICK_HORN, SOUND_IMPACT, SOUND_DEATH, SOUND_RUN});
}

void CZevizive::RenderParticles() {
  // Relies on Particles_RunningDust_Prepare, which Main calls before it enters the main loop.
  Particles_RunningDust(this);
  CEnemyRunInto::RenderParticles();
}

// Zevizives never hurt each other; the class test is null-safe, so damage from nobody passes on.
void CZevizive::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                              const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (IsOfClass(penInflictor, CLASSNAME_ZEVIZIVE)) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

void *CZevizive::GetEntityInfo() {
  return &eiZevizive;
}

CTString CZevizive::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRSRireri vevadava sent %s flying", strPlayerName);
}

FLOAT CZevizive::GetCrushHealth() {
  return CrushHealth;
}

const CTFileName &CZevizive::GetComputerMessageName() const {
  static const CTFileName fnm = EnemyMessageFile(EMF_DATA, "Bull");
  return fnm;
}

// Its speeds and fire times are its own at every difficulty.
void CZevizive::AdjustDifficulty() {}

void CZevizive::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
  StopRunSound();
}
void CZevizive::WalkingAnim() {
  StartModelAnim(ANIM_WALK, LoopAnim);
  StopRunSound();
}
void CZevizive::RunningAnim() {
  StartModelAnim(ANIM_RUN, LoopAnim);
  StartRunSound();
}
void CZevizive::RotatingAnim() {
  // Turning on the spot uses the running animation, and so starts the running sound too.
  RunningAnim();
}

INDEX CZevizive::AnimForDeath() {
  // The speed at the moment of death picks the fall: at a charge of 22.5 it is the running one, at
  // a walk of 2.5 the plain one. A speed of exactly 5 still gives the plain one.
  const INDEX iAnim =
      en_vCurrentTranslationAbsolute.Length() > RunningDeathSpeed ? ANIM_DEATH_RUNNING : ANIM_DEATH;
  StartModelAnim(iAnim, OnceAnim);
  StopRunSound();
  return iAnim;
}

FLOAT CZevizive::WaitForDust(FLOAT3D &vStretch) {
  if (GetModelObject() == nullptr) return -1.0f;
  const INDEX iAnim = GetModelObject()->GetAnim();
  // Reads which animation is playing now, so it gives a time only after AnimForDeath has started
  // one of the two falls. In other cases -1 stands for no dust. The running fall raises its dust
  // at 0.6 seconds, the plain one at 0.7.
  if (iAnim != ANIM_DEATH && iAnim != ANIM_DEATH_RUNNING) return -1.0f;
  vStretch = _vDeathDust;
  return iAnim == ANIM_DEATH_RUNNING ? RunningDeathDustAt : DeathDustAt;
}

void CZevizive::DeathNotify() {
  // A dead body takes on collision box 1 and the flags of a body in place of those it had when
  // alive.
  ChangeCollisionBoxIndexWhenPossible(1);
  SetCollisionFlags(ECF_ENEMY_BODY);
}

void CZevizive::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CZevizive::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}
void CZevizive::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

void CZevizive::EnemyPostInit() {
  SetChargerSoundParameters(*this, m_soRunSound, m_bRunSoundPlaying);
}

void CZevizive::LiveEntityTouched(const ETouch &eTouch) {
  // m_penLastHit is handed over so that the body hit last is known from one touch to the next.
  ChargeImpactTouched(*this, m_penLastHit, eTouch, _ciZevizive);
}

BOOL CZevizive::HigherMass() {
  // The comparison is strict: a tossed mass of exactly 500 lets the charge go on, anything above
  // it ends it.
  return m_fMassKicked > MassTooHigh;
}

void CZevizive::StartRunSound() {
  StartLoopingSound(*this, m_soRunSound, m_bRunSoundPlaying, SOUND_RUN);
}
void CZevizive::StopRunSound() {
  StopLoopingSound(m_soRunSound, m_bRunSoundPlaying);
}

void CZevizive::TestHorns() {
  // This only ever sets the flag and leaves it alone when the target is out of reach. One test
  // within 5 is enough: a target at 4 on the first test and at 6 on the last still counts as hit.
  if (m_penEnemy != nullptr && CalcDist(m_penEnemy) < HornReach) m_bHornHit = TRUE;
}

// --- the goring ---

BOOL CZevizive::Hit(const CEntityEvent &) {
  // es_fCloseDistance is 7 but the horns reach less than 5, so a target 6 away gets no goring.
  // That path still goes through Hit_07 and so pays the same delay before the next attack.
  if (m_penEnemy == nullptr || CalcDist(m_penEnemy) >= HornReach) {
    Jump(StateHit, StateHit_07, FALSE, EInternal());
    return TRUE;
  }
  StartModelAnim(ANIM_GORE, OnceAnim);
  // The goring animation is started directly and not through one of the animation methods, so
  // nothing else here would silence the running sound.
  StopRunSound();
  // Cleared for each goring. A hit left over from the one before would otherwise hurt a target
  // that has stepped out of reach.
  m_bHornHit = FALSE;
  SetTimerAfter(GoreWindUp);
  Jump(StateHit, StateHit_01, FALSE, EBegin());
  return TRUE;
}

BOOL CZevizive::H0x01330002_Hit_02(const CEntityEvent &) {
  PlaySound(m_soSound, SOUND_KICK_HORN, SoundSingle);
  // The first of three tests, 0.4 seconds after the start. The others follow at about 0.5 and 0.6,
  // so a target that comes within reach late in the swing is caught as well.
  TestHorns();
  SetTimerAfter(GoreLook);
  Jump(StateHit_02, StateHit_03, FALSE, EBegin());
  return TRUE;
}

BOOL CZevizive::H0x01330004_Hit_04(const CEntityEvent &) {
  TestHorns();
  SetTimerAfter(GoreLook);
  Jump(StateHit_04, StateHit_05, FALSE, EBegin());
  return TRUE;
}

// A hit throws the target straight up out of the zevizive's own frame.
BOOL CZevizive::H0x01330006_Hit_06(const CEntityEvent &) {
  TestHorns();
  // The target is tested again because it may have gone since the flag was set. Damage and throw
  // come once per goring, however many of the tests found the target within reach.
  if (m_bHornHit && m_penEnemy != nullptr) {
    FLOAT3D vDirection = m_penEnemy->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
    // SafeNormalize copes with two bodies at the same position, where a plain division by the
    // length would fail. The direction goes with the damage only, as the throw below has its own.
    vDirection.SafeNormalize();
    InflictDirectDamage(m_penEnemy, this, DMT_CLOSERANGE, GoreDamage, FLOAT3D(0.0f, 0.0f, 0.0f), vDirection);
    KickEntity(m_penEnemy, GetRotationMatrix().GetColumn(2) * GoreThrow);
  }
  Jump(StateHit_06, StateHit_07, FALSE, EInternal());
  return TRUE;
}

BOOL CZevizive::H0x01330007_Hit_07(const CEntityEvent &) {
  // m_fShootTime is a point in game time and not a duration: a goring that ends at tick 20.0
  // allows the next attack from 20.5.
  m_fShootTime = _pTimer->CurrentTick() + GoreAfter;
  Return(StateHit_07, EReturn());
  return TRUE;
}

BOOL CZevizive::Main(const CEntityEvent &) {
  InitAsModel();
  // The setup comes in two parts. Physics flags, health and density are set before the model, and
  // the speeds, distances and limits after it.
  SetUpEnemy(_esBody);
  SetEnemyModel(*this, MODEL_ZEVIZIVE, TEXTURE_ZEVIZIVE);
  StandingAnim();
  SetUpEnemy(_esZevizive);
  // Has to follow the second SetUpEnemy, which supplies the turning speed. Copying it gives the
  // charge the very value drawn for the attack.
  m_fAttackRotateRunInto = m_aAttackRotateSpeed;
  Particles_RunningDust_Prepare(this);
  // Names the charger's main loop explicitly, where an enemy without a charge can leave this
  // argument out.
  EnterMainLoop(*this, CEnemyRunInto::StateMainLoop);
  return TRUE;
}
