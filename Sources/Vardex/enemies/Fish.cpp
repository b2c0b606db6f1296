/*
 * Implements a fish enemy that swims in liquid, flaps about on land and attacks in both with one
 * electric discharge. Main fills the land and dive fields and enters the inherited diving main
 * loop, whose hit procedures are replaced here. The discharge runs through timed states that set a
 * flag and a start time; the shading and particle methods read them at each drawn frame to make
 * the flickering light and the beams. The flag is cleared when the discharge ends, when a wound
 * animation starts and at death.
 */
#include "enemies/Fish.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Rand15.h"
#include "particles/Particles.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <algorithm>

VX_PROPERTIES(CFish){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15100, m_bAttackingByElectricity, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15101, m_tmElectricityTimeStart, "", 0, 0),
};
VX_COMPONENTS(CFish){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyDive.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FISH, "EFNMModels\\Enemies\\Fish\\Fish.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FISH, "EFNMModels\\Enemies\\Fish\\Fish1.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GLOW, "EFNMModels\\Enemies\\Fish\\Glow.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GLOW, "EFNMModels\\Enemies\\Fish\\Glow.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR, "EFNMModels\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Fish\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SIGHT, "EFNMModels\\Enemies\\Fish\\Sounds\\Sight.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\Fish\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Fish\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ATTACK, "EFNMModels\\Enemies\\Fish\\Sounds\\Attack.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND_AIR, "EFNMModels\\Enemies\\Fish\\Sounds\\WoundAir.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH_AIR, "EFNMModels\\Enemies\\Fish\\Sounds\\DeathAir.wav"),
};
VX_STATE_TABLE(CFish);
VX_CLASS_RECORD_PLAIN(CFish, VX_PROPERTY_COUNT(CFish), VX_COMPONENT_COUNT(CFish), CEnemyDive_DLLClass,
                      CLASSNAME_FISH, "Thumbnails\\Fish.tbn", CFish::ClassId);

EntityInfo CFish::eiFish = {EIBT_FLESH, 100.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};

namespace {

// The land fields; none is drawn.
const EnemySetup _esFish = {
    .es_ulPhysicsFlags = EPF_ENEMY_SWIMMING,
    .es_fHealth = 30.0f,
    .es_fDensity = 1000.0f,
    .es_tmMaxHoldBreath = 15.0f,
    .es_dWalkSpeed = {15.0f, 0.0f},
    .es_dWalkRotateSpeed = {360.0f, 0.0f},
    .es_dAttackRunSpeed = {10.0f, 0.0f},
    .es_dAttackRotateSpeed = {1800.0f, 0.0f},
    .es_dCloseRunSpeed = {12.0f, 0.0f},
    .es_dCloseRotateSpeed = {3600.0f, 0.0f},
    .es_fAttackDistance = 100.0f,
    .es_fCloseDistance = 15.0f,
    .es_fStopDistance = 2.0f,
    .es_fAttackFireTime = 0.0f,
    .es_fCloseFireTime = 0.0f,
    .es_fWatchRange = 200.0f,
    .es_fBlowUpLimit = 80.0f,
    .es_ctDebris = 2,
    .es_fWoundThreshold = 1.0f,
    .es_fScore = 500.0f,
};

constexpr ULONG LoopAnim = AOF_LOOPING | AOF_NORESTART;
constexpr ULONG OnceAnim = 0;
// SOF_NOFILTER keeps the listener's sound effects, such as the muffling under water, off the
// fish's sounds.
constexpr ULONG FishSound = SoundSingle | SOF_NOFILTER;
// The discharge reaches this far; a target beyond is tried again soon.
constexpr FLOAT DischargeReach = 8.0f;
constexpr TIME DischargeRetry = 0.25f;
// The target has these 0.6 seconds to get out of reach before the discharge starts.
constexpr TIME DischargeWindUp = 0.6f;
constexpr TIME DischargeLength = 0.5f;
constexpr FLOAT DischargeDamage = 15.0f;
// Full damage is dealt up to this distance, falling evenly to nothing at the reach: at 4.5 units,
// halfway between 1 and 8, half of the 15 is left.
constexpr FLOAT DischargeHotSpot = 1.0f;
constexpr FLOAT DischargeKick = 30.0f;
constexpr FLOAT GlowStretch = 4.0f;
// The beams: one straight at the target, and more at points scattered this far around it on each axis.
constexpr INDEX ScatteredBeams = 4;
constexpr FLOAT BeamScatter = 8.0f;
// The light holds full for a while, then fades out over the rest of the discharge.
constexpr TIME LightHold = 0.25f;
constexpr TIME LightFade = 0.5f;
constexpr FLOAT LightAmbient = 128.0f;
constexpr COLOR DischargeLight = 0xFFFFFF00UL;

void DrawBeam(const FLOAT3D &vFrom, const FLOAT3D &vTo) {
  Particles_SpiritBeam(vFrom, vTo, 32, 1.0f, 1.0f, 33.333332f);
}

} // namespace

CFish::CFish() = default;
CFish::~CFish() = default;

void CFish::SetDefaultProperties() {
  m_bAttackingByElectricity = FALSE;
  m_tmElectricityTimeStart = 0.0f;
  CEnemyDive::SetDefaultProperties();
}

// Used by the drawing methods only. The state code draws from FRnd instead, so the number of
// frames drawn does not disturb the random sequence of the game itself.
FLOAT CFish::RandomFactor() {
  return RandUnit();
}

void CFish::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheModel(MODEL_GLOW);
  pdec->PrecacheTexture(TEXTURE_GLOW);
  PrecacheEnemySounds(pdec, SOUND_IDLE, SOUND_DEATH_AIR);
}

BOOL CFish::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  if (m_bAttackingByElectricity) {
    // The interpolated time can lie a little before the tick at which the discharge began, so a
    // result of zero or less is skipped until drawing catches up.
    const TIME t = _pTimer->GetLerpedCurrentTick() - m_tmElectricityTimeStart;
    if (t > 0.0f) {
      // Strength is 1 for the first 0.25 seconds, then falls: at 0.5 seconds it is 1 - 0.25 / 0.5
      // = 0.5. The minimum keeps it from going below zero.
      const FLOAT fStrength = t <= LightHold ? 1.0f : 1.0f - std::min(t - LightHold, LightFade) / LightFade;
      const FLOAT fBase = fStrength * LightAmbient;
      // Blue varies the most and red the least, which gives a bluish flicker. At full strength the
      // channels start at 89 and none goes above 128, so each fits in a byte.
      const FLOAT fR = fBase * (0.7f + 0.1f * RandomFactor());
      const FLOAT fG = fBase * (0.7f + 0.2f * RandomFactor());
      const FLOAT fB = fBase * (0.7f + 0.3f * RandomFactor());
      colLight = DischargeLight;
      colAmbient = RGBToColor(static_cast<UBYTE>(fR), static_cast<UBYTE>(fG), static_cast<UBYTE>(fB));
    }
  }
  // The base class is called in either case and works on the colours as changed above.
  return CEnemyBase::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

void CFish::RenderParticles() {
  // The target is tested at each frame because it can be lost while the discharge is still
  // running.
  if (m_bAttackingByElectricity && m_penEnemy != nullptr) {
    const FLOAT3D vFrom = GetPlacement().pl_PositionVector;
    const FLOAT3D vTo = m_penEnemy->GetPlacement().pl_PositionVector;
    DrawBeam(vFrom, vTo);
    for (INDEX iBeam = 0; iBeam < ScatteredBeams; iBeam++) {
      // The factor 8 is the full width, so each offset runs from -4 to 4: a draw of 0.75 gives 2.
      // New points are drawn at each frame, which makes the beams jump.
      const FLOAT fX = (RandomFactor() - 0.5f) * BeamScatter;
      const FLOAT fY = (RandomFactor() - 0.5f) * BeamScatter;
      const FLOAT fZ = (RandomFactor() - 0.5f) * BeamScatter;
      DrawBeam(vFrom, vTo + FLOAT3D(fX, fY, fZ));
    }
  }
  CEnemyBase::RenderParticles();
}

// Drowning hurts a fish half as much; nothing of another fish's (nor its own discharge) hurts it.
void CFish::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                          const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (dmtType == DMT_DROWNING) fDamageAmmount /= 2.0f;
  // The discharge is range damage centred on the fish itself, so without this test each one would
  // hurt the fish that made it.
  if (VX_AS(CFish, penInflictor) != nullptr) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

void *CFish::GetEntityInfo() {
  return &eiFish;
}

CTString CFish::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  return EnemyKillText("ETRS%s was electrocuted by a fish", strPlayerName);
}

const CTFileName &CFish::GetComputerMessageName() const {
  static const CTFileName fnm = EnemyMessageFile(EMF_DATA, "Fish");
  return fnm;
}

void CFish::StandingAnim() {
  StartModelAnim(ANIM_STAND, LoopAnim);
}
void CFish::WalkingAnim() {
  // Chosen at each call, so a fish that leaves the liquid changes over to flapping the next time a
  // movement animation is requested.
  StartModelAnim(m_bInLiquid ? ANIM_SWIM : ANIM_FLAP, LoopAnim);
}
void CFish::RunningAnim() {
  WalkingAnim();
}
void CFish::RotatingAnim() {
  WalkingAnim();
}

// Clearing the flag is enough to end the light and the beams, since both drawing methods test it
// first. The start time may stay, as the next discharge sets it again.
void CFish::StopElectrifying() {
  m_bAttackingByElectricity = FALSE;
}

// A wound cuts the electric effect short. The amount of damage plays no part, so AnimForDeath can
// pass zero.
INDEX CFish::AnimForDamage(FLOAT) {
  StopElectrifying();
  StartModelAnim(ANIM_FLAP, OnceAnim);
  return ANIM_FLAP;
}

INDEX CFish::AnimForDeath() {
  // Out of liquid there is no death animation of its own: the wound flap is used. In liquid one of
  // three is picked at random.
  if (!m_bInLiquid) return AnimForDamage(0.0f);
  static constexpr INDEX aiDeaths[] = {ANIM_DEATH_1, ANIM_DEATH_2, ANIM_DEATH_3};
  const INDEX iAnim = aiDeaths[IRnd() % 3];
  StartModelAnim(iAnim, OnceAnim);
  return iAnim;
}

void CFish::DeathNotify() {
  // Needed here as well, because the deaths in liquid do not clear the flag in AnimForDeath.
  StopElectrifying();
  en_fDensity = 500.0f;
}

void CFish::IdleSound() {
  PlaySound(m_soSound, SOUND_IDLE, FishSound);
}
void CFish::SightSound() {
  PlaySound(m_soSound, SOUND_SIGHT, FishSound);
}
void CFish::WoundSound() {
  // Decided by where the fish is when the sound starts, as for the death sound.
  PlaySound(m_soSound, m_bInLiquid ? SOUND_WOUND : SOUND_WOUND_AIR, FishSound);
}
void CFish::DeathSound() {
  PlaySound(m_soSound, m_bInLiquid ? SOUND_DEATH : SOUND_DEATH_AIR, FishSound);
}

// --- the discharge, on land and in liquid alike ---

BOOL CFish::Hit(const CEntityEvent &) {
  // Jumps instead of calling, so the return at the end of the dive hit leads straight back to
  // whoever started this one. TRUE lets a derived class's version of the dive hit be used.
  Jump(StateHit, CEnemyDive::StateDiveHit, TRUE, EVoid());
  return TRUE;
}

BOOL CFish::DiveHit(const CEntityEvent &) {
  // With no target in reach, the next attempt is set a quarter of a second ahead and the procedure
  // ends at once.
  if (m_penEnemy == nullptr || CalcDist(m_penEnemy) > DischargeReach) {
    m_fShootTime = _pTimer->CurrentTick() + DischargeRetry;
    Return(StateDiveHit, EReturn());
    return TRUE;
  }
  SetTimerAfter(DischargeWindUp);
  Jump(StateDiveHit, StateDiveHit_01, FALSE, EBegin());
  return TRUE;
}

BOOL CFish::H0x01510002_DiveHit_02(const CEntityEvent &) {
  // The flag and the start time belong together: the shading method works out the age of the light
  // from the time as soon as the flag is set.
  m_bAttackingByElectricity = TRUE;
  m_tmElectricityTimeStart = _pTimer->CurrentTick();
  // Without a model the glow is left out, but the discharge goes on. The attachment is looked up
  // again because the stretch has to be applied to the attached model, not to the fish.
  if (CModelObject *pmo = GetModelObject()) {
    AddAttachmentToModel(this, *pmo, GlowAttachment, MODEL_GLOW, TEXTURE_GLOW, 0, 0, 0);
    if (CAttachmentModelObject *pamo = pmo->GetAttachmentModel(GlowAttachment))
      pamo->amo_moModelObject.StretchModel(FLOAT3D(GlowStretch, GlowStretch, GlowStretch));
  }
  StartModelAnim(ANIM_ATTACK, OnceAnim);
  PlaySound(m_soSound, SOUND_ATTACK, FishSound);
  // Checked again after the wind-up. If the target has got away, the animation, sound and light
  // still play, but no damage is dealt.
  if (m_penEnemy != nullptr && CalcDist(m_penEnemy) < DischargeReach) {
    // The damage can reach others around the fish too, while the kick moves only the target, along
    // the fish's heading.
    InflictRangeDamage(this, DMT_CLOSERANGE, DischargeDamage, GetPlacement().pl_PositionVector,
                       DischargeHotSpot, DischargeReach);
    KickEntity(m_penEnemy, GetHeadingDirection(0.0f) * DischargeKick);
  }
  SetTimerAfter(DischargeLength);
  Jump(StateDiveHit_02, StateDiveHit_03, FALSE, EBegin());
  return TRUE;
}

BOOL CFish::H0x01510004_DiveHit_04(const CEntityEvent &) {
  StopElectrifying();
  if (GetModelObject() != nullptr) RemoveAttachmentFromModel(*GetModelObject(), GlowAttachment);
  StandingAnim();
  // Rests for 0.2 to about 0.53 seconds, so that several fish do not strike in step.
  SetTimerAfter(0.2f + FRnd() / 3.0f);
  Jump(StateDiveHit_04, StateDiveHit_05, FALSE, EBegin());
  return TRUE;
}

BOOL CFish::Main(const CEntityEvent &) {
  InitAsModel();
  SetUpEnemy(_esFish);
  m_EedtType = EDT_GROUND_DIVE;
  // The model has to be in place before the specular texture and the stretch are applied to it.
  SetEnemyModel(*this, MODEL_FISH, TEXTURE_FISH);
  if (CModelObject *pmo = GetModelObject())
    pmo->mo_toSpecular.SetData(GetTextureDataForComponent(TEXTURE_SPECULAR));
  // In liquid the fish attacks at twice its land speed, 20 against 10, and closes in at 25 against
  // 12. Walking and turning speeds are the same in both.
  m_fDiveWalkSpeed = 15.0f;
  m_aDiveWalkRotateSpeed = 360.0f;
  m_fDiveAttackRunSpeed = 20.0f;
  m_aDiveAttackRotateSpeed = 1800.0f;
  m_fDiveCloseRunSpeed = 25.0f;
  m_aDiveCloseRotateSpeed = 3600.0f;
  m_fDiveAttackDistance = 100.0f;
  m_fDiveCloseDistance = 15.0f;
  m_fDiveStopDistance = 2.0f;
  // With no fire delay here or on land, the pace of the attacks comes from the wind-up, the
  // discharge and the rest after it.
  m_fDiveAttackFireTime = 0.0f;
  m_fDiveCloseFireTime = 0.0f;
  m_fDiveIgnoreRange = 200.0f;
  StretchEnemyModel(*this, 1.0f);
  en_fAcceleration = 200.0f;
  en_fDeceleration = 200.0f;
  // Entered only once both sets of fields and the model are ready.
  EnterMainLoop(*this, CEnemyDive::StateMainLoop);
  return TRUE;
}
