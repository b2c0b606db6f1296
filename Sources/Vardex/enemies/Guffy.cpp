/*
 * Runs a heavy enemy that attacks with two projectiles fired at the same moment. Main builds the
 * model with its two guns and hands control to the base class, which comes back through the
 * overridden animation, sound and damage methods and through Fire. The Fire states run on a timer:
 * a state acts, sets the timer and jumps to a wait that leads on to the next. m_fSize ties look
 * and attack together, since Main stretches the model by it and FireTwinShot scales the muzzles by
 * it.
 */
#include "enemies/Guffy.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>

VX_PROPERTIES(CGuffy){
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15802, m_iSpareCount, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15803, m_fSize, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15804, m_bSpare, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15805, m_fSpare, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15806, m_bSecondSpare, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1580A, m_soFire1, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1580B, m_soFire2, "", 0, 0),
};
VX_COMPONENTS(CGuffy){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_GUFFY, "EFNMModelsZT\\Enemies\\Guffy\\Guffy.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GUFFY, "EFNMModelsZT\\Enemies\\Guffy\\Guffy.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GUN, "EFNMModelsZT\\Enemies\\Guffy\\Gun.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GUN, "EFNMModelsZT\\Enemies\\Guffy\\Gun.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModelsZT\\Enemies\\Guffy\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModelsZT\\Enemies\\Guffy\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModelsZT\\Enemies\\Guffy\\Sounds\\Fire.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModelsZT\\Enemies\\Guffy\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModelsZT\\Enemies\\Guffy\\Sounds\\Death.wav"),
};
VX_STATE_TABLE(CGuffy);
VX_CLASS_RECORD_PLAIN(CGuffy, VX_PROPERTY_COUNT(CGuffy), VX_COMPONENT_COUNT(CGuffy), CEnemyBase_DLLClass,
                      CLASSNAME_GUFFY, "Thumbnails\\Guffy.tbn", CGuffy::ClassId);

EntityInfo CGuffy::eiGuffy = {EIBT_FLESH, 800.0f, {0.0f, 1.9f, 0.0f}, {0.0f, 1.0f, 0.0f}};

namespace {

constexpr FLOAT GuffySize = 1.5f;

// The close speeds and fire time repeat the attack ones and the close distance is 0, so coming
// near changes neither its pace nor its rate of fire.
const EnemySetup _esGuffy = {
    .es_ulPhysicsFlags = EPF_ENEMY_WALKING,
    .es_fHealth = 210.0f,
    .es_fDensity = 2000.0f,
    .es_dWalkSpeed = {2.5f, 1.0f},
    .es_dWalkRotateSpeed = {500.0f, 10.0f},
    .es_dAttackRunSpeed = {5.0f, 1.0f},
    .es_dAttackRotateSpeed = {245.0f, 50.0f},
    .es_dCloseRunSpeed = {5.0f, 1.0f},
    .es_dCloseRotateSpeed = {245.0f, 50.0f},
    .es_fAttackDistance = 150.0f,
    .es_fCloseDistance = 0.0f,
    .es_fStopDistance = 25.0f,
    .es_fAttackFireTime = 5.0f,
    .es_fCloseFireTime = 5.0f,
    .es_fWatchRange = 250.0f,
    .es_fBlowUpLimit = 10000.0f,
    .es_ctDebris = 5,
    .es_fWoundThreshold = 100.0f,
    .es_fScore = 3000.0f,
    .es_fStepHeightUnset = 4.0f,
};

// Without AOF_NORESTART a repeated request would throw the loop back to its first frame; walking,
// running and turning all ask for the same animation.
constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
// The guns' muzzles before the size factor.
const FLOAT3D _vFirstGun(-0.56f, 1.125f, -1.32f);
// Times the size of 1.5 this muzzle lies 0.75 to the right, 1.59 up and 1.23 ahead, as minus z is
// forward.
const FLOAT3D _vSecondGun(0.5f, 1.06f, -0.82f);
// The guns' sounds carry far.
constexpr FLOAT GunSoundFallOff = 160.0f;
// Full volume within 50 metres, then fading to nothing at 160.
constexpr FLOAT GunSoundHotSpot = 50.0f;

} // namespace

CGuffy::CGuffy() = default;
CGuffy::~CGuffy() = default;

void CGuffy::SetDefaultProperties() {
  m_iSpareCount = 0;
  // Only a starting value: Main sets GuffySize before the model is stretched.
  m_fSize = 1.0f;
  m_bSpare = FALSE;
  m_fSpare = 5.0f;
  m_bSecondSpare = FALSE;
  VX_OWN_SOUND_OBJECTS(CGuffy);
  CEnemyBase::SetDefaultProperties();
}

void CGuffy::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheModels({MODEL_GUFFY, MODEL_GUN});
  pdec->PrecacheTextures({TEXTURE_GUFFY, TEXTURE_GUN});
  pdec->PrecacheSounds({SOUND_IDLE, SOUND_SIGHT, SOUND_DEATH, SOUND_FIRE, SOUND_WOUND});
  // The projectile class serves many kinds of shot, so the kind goes along with the request.
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_GUFFY_PROJECTILE);
}

// Nothing of a guffy's hurts another; the class test is null-safe, so damage from nobody passes on.
void CGuffy::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                           const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // Leaving before the base call means that the hit costs no health and starts no wound reaction.
  if (VX_AS(CGuffy, penInflictor) != nullptr) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

void *CGuffy::GetEntityInfo() {
  return &eiGuffy;
}

CTString CGuffy::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRSGuffy gunned %s down", strPlayerName);
}

const CTFileName &CGuffy::GetComputerMessageName() const {
  // Built on the first call and kept, because the caller gets a reference.
  static const CTFileName fnm = EnemyMessageFile(EMF_DATA_ZT, "Guffy");
  return fnm;
}

void CGuffy::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
}
void CGuffy::WalkingAnim() {
  RunningAnim();
}
void CGuffy::RunningAnim() {
  StartModelAnim(ANIM_RUN, LoopAnim);
}
void CGuffy::RotatingAnim() {
  StartModelAnim(ANIM_RUN, LoopAnim);
}

// The amount of damage plays no part: there is a single wound animation.
INDEX CGuffy::AnimForDamage(FLOAT) {
  StartModelAnim(ANIM_WOUND, OnceAnim);
  return ANIM_WOUND;
}

INDEX CGuffy::AnimForDeath() {
  // The dot product is positive when the summed damage pushes along the heading, so a guffy shot
  // from behind falls forward. A sum of zero also falls forward.
  const INDEX iAnim =
      GetHeadingDirection(0.0f) % m_vDamageSum >= 0.0f ? ANIM_DEATH_FORWARD : ANIM_DEATH_BACKWARD;
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

FLOAT CGuffy::WaitForDust(FLOAT3D &vStretch) {
  vStretch = FLOAT3D(1.0f, 1.0f, 2.0f) * GuffySize;
  // Reads the animation now playing, so it gives a time only once AnimForDeath has started a fall.
  // Otherwise, or without a model, the result is -1.
  switch (GetModelObject() != nullptr ? GetModelObject()->GetAnim() : -1) {
  case ANIM_DEATH_BACKWARD:
    return 0.48f;
  case ANIM_DEATH_FORWARD:
    return 1.0f;
  default:
    return -1.0f;
  }
}

// The four voices share m_soSound, so a new one replaces the one still playing; the shots have
// channels of their own.
void CGuffy::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, SoundSingle);
}
void CGuffy::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, SoundSingle);
}
void CGuffy::WoundSound() {
  PlaySound(m_soSound, SOUND_WOUND, SoundSingle);
}
void CGuffy::DeathSound() {
  PlaySound(m_soSound, SOUND_DEATH, SoundSingle);
}

void CGuffy::EnemyPostInit() {
  for (CSoundObject *pso : {&m_soSound, &m_soFire1, &m_soFire2})
    pso->Set3DParameters(GunSoundFallOff, GunSoundHotSpot, 1.0f, 1.0f);
}

// The side is the whole metres along the guffy's own x axis, truncated toward zero.
BOOL CGuffy::TargetOnRight() const {
  if (m_penEnemy == nullptr) return TRUE;
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, GetPlacement().pl_OrientationAngle);
  const FLOAT3D vRight = m * FLOAT3D(1.0f, 0.0f, 0.0f);
  // A target 0.7 metres to the left gives -0.7, which truncates to 0 and counts as right; 1.2
  // metres to the left gives -1 and counts as left.
  return INDEX(vRight % CalcDelta(m_penEnemy)) >= 0;
}

// The turned shot goes out on the target's side. With the target on the right the headings are 0
// and -9, with it on the left 9 and 0; a positive heading turns left. Two sound channels keep the
// second bang from cutting off the first.
void CGuffy::FireTwinShot() {
  const BOOL bRight = TargetOnRight();
  ShootProjectile(PRT_GUFFY_PROJECTILE, _vFirstGun * m_fSize, ANGLE3D(bRight ? 0.0f : SideTurn, 0.0f, 0.0f));
  PlaySound(m_soFire1, SOUND_FIRE, SoundSingle);
  ShootProjectile(PRT_GUFFY_PROJECTILE, _vSecondGun * m_fSize,
                  ANGLE3D(bRight ? -SideTurn : 0.0f, 0.0f, 0.0f));
  PlaySound(m_soFire2, SOUND_FIRE, SoundSingle);
}

BOOL CGuffy::Fire(const CEntityEvent &) {
  StartModelAnim(ANIM_FIRE, AOF_LOOPING);
  // The timer is set before the jump because the next state does nothing but wait for it.
  SetTimerAfter(0.1f);
  Jump(StateFire, StateFire_01, FALSE, EBegin());
  return TRUE;
}

BOOL CGuffy::H0x01580002_Fire_02(const CEntityEvent &) {
  FireTwinShot();
  // The firing animation keeps looping through this second.
  SetTimerAfter(1.0f);
  Jump(StateFire_02, StateFire_03, FALSE, EBegin());
  return TRUE;
}

BOOL CGuffy::H0x01580004_Fire_04(const CEntityEvent &) {
  StopMoving();
  MaybeSwitchToAnotherPlayer();
  StandingAnimFight();
  // A rest of 0.25 to 0.5 seconds, which makes the whole attack last about 1.35 to 1.6.
  SetTimerAfter(FRnd() * 0.25f + 0.25f);
  Jump(StateFire_04, StateFire_05, FALSE, EBegin());
  return TRUE;
}

BOOL CGuffy::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esGuffy);
  SetModel(MODEL_GUFFY);
  m_fSize = GuffySize;
  SetModelMainTexture(TEXTURE_GUFFY);
  AddEnemyAttachment(*this, 0, MODEL_GUN, TEXTURE_GUN);
  AddEnemyAttachment(*this, 1, MODEL_GUN, TEXTURE_GUN);
  StretchEnemyModel(*this, m_fSize);
  // The gun of attachment 0 is the mirror of the other.
  if (GetModelObject() != nullptr) {
    // The -1 along x flips the gun left to right. This comes after the body's stretching, so that
    // it is the last word on this gun's stretch.
    if (CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(0))
      pamo->amo_moModelObject.StretchModel(FLOAT3D(-1.0f, 1.0f, 1.0f));
  }
  StandingAnim();
  // Comes last, since the base class takes over from here and relies on the set-up above.
  EnterMainLoop(*this);
  return TRUE;
}
