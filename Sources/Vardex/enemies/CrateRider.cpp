/*
 * Builds a crate with two seated riders out of the enemy framework and keeps their animations in
 * step with the crate's. Main sets the crate's model, seats the riders through AddRider and enters
 * the standard main loop; from then on the framework calls the animation hooks. These reach the
 * riders through GetRider, which looks them up as attachments 0 and 1 of the crate's model. The
 * moving hooks start the drive sound on m_soSound and StandingAnim stops it. The designer's file
 * names are precached and then used as they are, with an empty name meaning that nothing was
 * chosen.
 */
#include "enemies/CrateRider.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"

VX_PROPERTIES(CCrateRider){
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x15501, m_fnmHeadTex0, "Head texture1", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x15502, m_fnmHeadTex1, "Head texture2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x15503, m_fnmDriveSound, "Drive sound", 'S', VISIBLE_COLOR),
};
VX_COMPONENTS(CCrateRider){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_DEBRIS, "EFNMClasses\\Debris.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_RIDER, "EFNMModels\\Enemies\\Zedova\\Zedova.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_RIDER, "EFNMModels\\Enemies\\Zedova\\Zedova.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEAD, "EFNMModels\\Enemies\\Zedova\\Head.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CRATE, "EFNMModels\\CutSequences\\CrateRider\\Crate.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CRATE, "EFNMModels\\CutSequences\\CrateRider\\Crate.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BRIDGE_BUMP, "EFNMModels\\CutSequences\\Bridge\\BridgeBump.tex"),
};
VX_STATE_TABLE(CCrateRider);
VX_CLASS_RECORD_PLAIN(CCrateRider, VX_PROPERTY_COUNT(CCrateRider), VX_COMPONENT_COUNT(CCrateRider),
                      CEnemyBase_DLLClass, CLASSNAME_CRATE_RIDER, "Thumbnails\\Zedova.tbn",
                      CCrateRider::ClassId);

EntityInfo CCrateRider::eiCrateRider = {EIBT_FLESH, 500.0f, {0.0f, 1.5f, 0.0f}, {0.0f, 1.0f, 0.0f}};

namespace {

// Slow, blind, unarmed and broken by the first damage.
const EnemySetup _esCrateRider = {
    .es_ulPhysicsFlags = EPF_ENEMY_BREATHING,
    .es_fHealth = 1.0f,
    .es_fDensity = 2000.0f,
    .es_tmMaxHoldBreath = 5.0f,
    .es_dWalkSpeed = {1.0f},
    .es_dWalkRotateSpeed = {30.0f},
    .es_dAttackRunSpeed = {1.0f},
    .es_dAttackRotateSpeed = {30.0f},
    .es_dCloseRunSpeed = {1.0f},
    .es_dCloseRotateSpeed = {30.0f},
    .es_fAttackDistance = 50.0f,
    .es_fCloseDistance = 0.0f,
    .es_fStopDistance = 5.0f,
    .es_fAttackFireTime = 2.0f,
    .es_fCloseFireTime = 1.0f,
    .es_fWatchRange = 200.0f,
    .es_fBlowUpLimit = 0.0f,
    .es_ctDebris = 4,
    .es_fDebrisSize = 2.0f,
    .es_bStoneDebris = TRUE,
    .es_fWoundThreshold = 1.0f,
    .es_fScore = 0.0f,
};

constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
// AOF_SMOOTHCHANGE blends the stop into the standing pose, while the moving animations switch at
// once.
constexpr ULONG StandAnim = AOF_LOOPING | AOF_NORESTART | AOF_SMOOTHCHANGE;
constexpr ULONG OnceAnim = 0;
constexpr FLOAT BodyStretch = 0.6f;
constexpr FLOAT DeadDensity = 500.0f;
// The debris class is precached for whatever debris the framework throws.
constexpr INDEX AnyDebris = -1;

} // namespace

CCrateRider::CCrateRider() = default;
CCrateRider::~CCrateRider() = default;

// An empty name is a valid setting: RunningAnim then plays no sound and AddRider leaves the head
// with the rider's texture.
void CCrateRider::SetDefaultProperties() {
  m_fnmHeadTex0 = CTFileName();
  m_fnmHeadTex1 = CTFileName();
  m_fnmDriveSound = CTFileName();
  CEnemyBase::SetDefaultProperties();
}

void CCrateRider::Precache() {
  CEnemyBase::Precache();
  GetClass()->PrecacheClass(CLASS_DEBRIS, AnyDebris);
  m_aptHeadTex0.Precache(m_fnmHeadTex0);
  m_aptHeadTex1.Precache(m_fnmHeadTex1);
  m_apsDriveSound.Precache(m_fnmDriveSound);
}

void *CCrateRider::GetEntityInfo() {
  return &eiCrateRider;
}

// Gives null when the crate has no model yet or nothing is attached at that position, so callers
// must test the result. The object belongs to the crate's model and is not the caller's to delete.
CModelObject *CCrateRider::GetRider(INDEX iRider) const {
  CModelObject *pmo = GetModelObject();
  CAttachmentModelObject *pamo = pmo != nullptr ? pmo->GetAttachmentModel(iRider) : nullptr;
  return pamo != nullptr ? &pamo->amo_moModelObject : nullptr;
}

// The two indexes are animations, not seats: the first goes to the rider at position 0, the second
// to the one at position 1. A missing rider is skipped and the other still plays.
void CCrateRider::PlayRiderAnims(INDEX iRider0, INDEX iRider1, ULONG ulFlags) {
  if (CModelObject *pmo = GetRider(0)) pmo->PlayAnim(iRider0, ulFlags);
  if (CModelObject *pmo = GetRider(1)) pmo->PlayAnim(iRider1, ulFlags);
}

// Standing ends the drive sound.
void CCrateRider::StandingAnim() {
  StartModelAnim(ANIM_CRATE_STAND, StandAnim);
  PlayRiderAnims(ANIM_RIDER0_STAND, ANIM_RIDER1_STAND, StandAnim);
  // The four sound hooks below are empty, so none of them has a sound on this object that the stop
  // could cut off.
  m_soSound.Stop();
}

// RunningAnim has already started the crate's move, and AOF_NORESTART lets the second request
// leave it running.
void CCrateRider::WalkingAnim() {
  RunningAnim();
  StartModelAnim(ANIM_CRATE_MOVE, LoopAnim);
}

void CCrateRider::RunningAnim() {
  if (!m_fnmDriveSound.IsEmpty()) PlaySound(m_soSound, m_fnmDriveSound, SoundSingle);
  PlayRiderAnims(ANIM_RIDER0_MOVE, ANIM_RIDER1_MOVE, LoopAnim);
  StartModelAnim(ANIM_CRATE_MOVE, LoopAnim);
}

// Turning on the spot counts as driving, with the drive sound and the riders' moving animations.
void CCrateRider::RotatingAnim() {
  RunningAnim();
}

// The amount of damage makes no difference. Only the crate goes to its standing animation, played
// once; the riders keep whatever they were playing, here and in AnimForDeath.
INDEX CCrateRider::AnimForDamage(FLOAT) {
  StartModelAnim(ANIM_CRATE_STAND, OnceAnim);
  return ANIM_CRATE_STAND;
}

INDEX CCrateRider::AnimForDeath() {
  StartModelAnim(ANIM_CRATE_STAND, OnceAnim);
  return ANIM_CRATE_STAND;
}

void CCrateRider::DeathNotify() {
  // Drops from the 2000 it was set up with to a quarter of that, which makes the remains more
  // buoyant in a liquid.
  en_fDensity = DeadDensity;
}

// The crate makes no sounds of its own.
void CCrateRider::IdleSound() {}
void CCrateRider::SightSound() {}
void CCrateRider::WoundSound() {}
void CCrateRider::DeathSound() {}

// The head's texture is level data: loaded through the resource files, inside the data folder only; a file
// that is refused, missing or broken leaves the rider's own.
void CCrateRider::AddRider(INDEX iRider, const CTFileName &fnmHeadTexture) {
  // The order matters: the rider must hang on the crate before GetRider can find it, and the head
  // then hangs on the rider, not on the crate.
  AddEnemyAttachment(*this, iRider, MODEL_RIDER, TEXTURE_RIDER);
  CModelObject *pmoRider = GetRider(iRider);
  if (pmoRider == nullptr) return;
  // Gives the rider a pose from the start; the StandingAnim call in Main replaces it shortly
  // after.
  pmoRider->PlayAnim(iRider == 0 ? ANIM_RIDER0_MOVE : ANIM_RIDER1_MOVE, AOF_LOOPING);
  // The head starts with the rider's own texture, so it is dressed even when no file is named or
  // the file cannot be used.
  AddAttachmentToModel(this, *pmoRider, HeadAttachment, MODEL_HEAD, TEXTURE_RIDER, 0, 0, 0);
  if (fnmHeadTexture.IsEmpty()) return;
  CAttachmentModelObject *pamoHead = pmoRider->GetAttachmentModel(HeadAttachment);
  if (pamoHead != nullptr) SetTextureFromFile(pamoHead->amo_moModelObject, fnmHeadTexture);
}

BOOL CCrateRider::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esCrateRider);
  SetEnemyModel(*this, MODEL_CRATE, TEXTURE_CRATE);
  AddRider(0, m_fnmHeadTex0);
  AddRider(1, m_fnmHeadTex1);
  m_bBlind = TRUE;
  StretchEnemyModel(*this, BodyStretch);
  // Comes after both AddRider calls, since it poses the riders as well as the crate and would pass
  // over any not yet seated.
  StandingAnim();
  EnterMainLoop(*this);
  return TRUE;
}
