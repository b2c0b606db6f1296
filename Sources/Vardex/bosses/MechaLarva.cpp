/*
 * Sets up the larva boss and drives it from placement in the level to the fight. Main assembles
 * the model from attachments and sets the combat values; the next states check the markers, wait
 * for a trigger, and bring the larva to its first marker while it is invulnerable. The fight then
 * rests on one wait at the bottom of the state stack, with the base class's main loop called above
 * it. That wait takes the arm, pose and reminder events, and the reminders drive the timed steps
 * and finish the animations. The arm flags decide when the back lasers unfold.
 */
#include "bosses/MechaLarva.h"

#include "bosses/MechaLarvaCharger.h"
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "common/Reminder.h"
#include "enemy_ai/NavigationMarker.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cstddef>

// clang-format off
VX_PROPERTIES(CMechaLarva){
    // Rows with a text name appear in the editor for a level designer to set; rows with an empty
    // name hold the larva's own running state. The ids are not in ascending order throughout
    // (0x15A13 stands before 0x15A12), so check a new id against the whole table before using it.
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15A0A, m_penMarkerNew, "Larva 1st Grid Marker", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15A0B, m_penMarkerOld, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15A0F, m_fMinDistFromPlayer, "Larva MinDist From Player", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15A10, m_fStretch, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15A11, m_fLarvaHealth, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15A13, m_fRechargePerSecond, "Larva Recharge health/sec", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &LarvaTarget_enum, 0x15A12, m_ltTarget, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15A1E, m_penFirstRechargeTarget, "Larva First Recharge target", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A1F, m_bFirstRechargeDone, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A14, m_vLeftGunPos, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A15, m_vRightGunPos, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A17, m_vTailPos, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A18, m_vLeftLaserPos, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A19, m_vRightLaserPos, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A28, m_bLeftArmActive, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A29, m_bRightArmActive, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15A2A, m_iExplodingArm, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A2B, m_bLeftArmCondemned, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A2C, m_bRightArmCondemned, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15A2D, m_fMaxRechargeFactor, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A2E, m_bArmExploding, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A2F, m_bMovementAllowed, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A30, m_bRechargePose, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A31, m_bLasersDeployed, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A33, m_bFlag51, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15A36, m_penRecharger, "Larva Recharger", 0, 0x00FF00FFUL),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15A3C, m_tmLastPlayerSwitch, "", 0, 0),
    VX_PROPERTY(EPT_PLACEMENT3D, nullptr, 0x15A46, m_plArmDebris, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A47, m_aArmDebrisRotation, "", 0, 0),
    VX_PROPERTY(EPT_PLACEMENT3D, nullptr, 0x15A48, m_plGunDebris, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A49, m_aGunDebrisRotation, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A4A, m_vDebrisSpeed, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15A4B, m_iExplosionsLeft, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x15A50, m_iShotsLeft, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A51, m_bRechargeNeeded, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15A5A, m_penDeathInflictor, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15A64, m_tmNextLaser, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15A65, m_fMinLaserInterval, "Larva min. laser interval", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A66, m_bLeftLaserOn, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A67, m_bRightLaserOn, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A68, m_vLeftLaserTarget, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15A69, m_vRightLaserTarget, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15A6E, m_bInvulnerable, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15A96, m_penArmBlow1Target, "Larva ArmBlow#1 Target", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15A97, m_penArmBlow2Target, "Larva ArmBlow#2 Target", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x15A98, m_penLarvaDeathTarget, "Larva Death Target", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15AC8, m_soFire1, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15AC9, m_soFire2, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15ACA, m_soFire3, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15ACB, m_soArm, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15ACC, m_soVoice, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x15ACD, m_soLaser, "", 0, 0),
};
VX_COMPONENTS(CMechaLarva){
    // The back arms have a model but no texture of their own; Main dresses them in the body's
    // texture. Each id here is what the code passes to load or attach the resource, so a changed
    // path takes effect wherever that id is used.
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_LARVA_OFFSPRING, "EFNMClasses\\LarvaOffspring.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_SHELL, "EFNMModelsZT\\Enemies\\MechaLarva\\MechaLarva.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SHELL, "EFNMModelsZT\\Enemies\\MechaLarva\\MechaLarva.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BODY, "EFNMModelsZT\\Enemies\\MechaLarva\\Body.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BODY, "EFNMModelsZT\\Enemies\\MechaLarva\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CHARGE_BEAM, "EFNMModelsZT\\Enemies\\MechaLarva\\Beam.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHARGE_BEAM, "EFNMModelsZT\\Effects\\Laser\\Laser.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ENERGY_BEAMS, "EFNMModelsZT\\Enemies\\MechaLarva\\EnergyBeams.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ENERGY_BEAMS, "EFNMModelsZT\\Enemies\\MechaLarva\\EnergyBeams.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLARE, "EFNMModelsZT\\Enemies\\MechaLarva\\EffectFlare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLARE, "EFNMModelsZT\\Enemies\\MechaLarva\\EffectFlare.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ARM, "EFNMModelsZT\\Enemies\\MechaLarva\\Arm.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ARM, "EFNMModelsZT\\Enemies\\MechaLarva\\Arm.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_PLASMA_GUN, "EFNMModelsZT\\Enemies\\MechaLarva\\Weapons\\PlasmaGun.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PLASMA_GUN, "EFNMModelsZT\\Enemies\\MechaLarva\\Weapons\\PlasmaGun.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BACK_ARMS, "EFNMModelsZT\\Enemies\\MechaLarva\\BackArms.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_BODY, "EFNMModelsZT\\Enemies\\MechaLarva\\Debris\\BodyDebris.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_TAIL01, "EFNMModelsZT\\Enemies\\MechaLarva\\Debris\\TailDebris01.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_TAIL02, "EFNMModelsZT\\Enemies\\MechaLarva\\Debris\\TailDebris02.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_FLESH, "EFNMModels\\Effects\\Debris\\Flesh\\Flesh.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DEBRIS_FLESH, "EFNMModels\\Effects\\Debris\\Flesh\\FleshRed.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_PLASMA_BALL, "EFNMModelsZT\\Enemies\\MechaLarva\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PLASMA_BALL, "EFNMModelsZT\\Enemies\\MechaLarva\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE_PLASMA, "EFNMModelsZT\\Enemies\\MechaLarva\\Sounds\\FirePlasma.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE_TAIL, "EFNMModelsZT\\Enemies\\MechaLarva\\Sounds\\FireTail.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_LASER_CHARGE, "EFNMModelsZT\\Enemies\\MechaLarva\\Sounds\\LaserCharge.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModelsZT\\Enemies\\MechaLarva\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ARM_DESTROY, "EFNMModelsZT\\Enemies\\MechaLarva\\Sounds\\ArmDestroy.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CHIRP, "EFNMModelsZT\\Enemies\\MechaLarva\\Sounds\\Chirp.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEPLOY_LASER, "EFNMModelsZT\\Enemies\\MechaLarva\\Sounds\\DeployLaser.wav"),
};
// clang-format on
VX_STATE_TABLE(CMechaLarva);
VX_CLASS_RECORD_PLAIN(CMechaLarva, VX_PROPERTY_COUNT(CMechaLarva), VX_COMPONENT_COUNT(CMechaLarva),
                      CEnemyBase_DLLClass, CLASSNAME_MECHA_LARVA, "Thumbnails\\MechaLarva.tbn", 346);

// Both events are taken by the bottom wait of the fight, H0x015a0027_StartFight_01.
VX_DEFINE_EVENT(ELarvaArmDestroyed, EVENTCODE_ELarvaArmDestroyed)
VX_DEFINE_EVENT(ELarvaRechargePose, EVENTCODE_ELarvaRechargePose)

// The record names no values: the goal is shown as its number.
VX_ENUM_VALUES(LarvaTarget){
    {LT_NONE, ""},
    {LT_ENEMY, ""},
    {LT_RECHARGER, ""},
};
VX_DEFINE_ENUM(LarvaTarget);

namespace {

// Time between the end of Main's set-up and the marker check.
constexpr TIME SetUpDelay = 0.05f;
// One engine tick, so the direction to the marker is renewed as often as the larva moves.
constexpr TIME ApproachStep = 0.05f;
// The approach to the first marker ends this near it; the landing step brings the larva onto it.
constexpr FLOAT ApproachEndDistance = 5.0f;
// Delay before the first recharge and offspring reminders of the fight.
constexpr TIME FightReminderDelay = 0.5f;
constexpr TIME IdleStep = 0.5f;
constexpr FLOAT LarvaDensity = 2000.0f;
// Speeds change at once.
constexpr FLOAT NoInertia = 3e38f;
// The flight loops; the one-shot animations (the pose, the back arms unfolding) end on their last frame.
constexpr ULONG LoopingAnim = AOF_LOOPING | AOF_SMOOTHCHANGE;
constexpr ULONG OnceAnim = AOF_NORESTART | AOF_SMOOTHCHANGE;
constexpr FLOAT LarvaScore = 750000.0f;
// The gun and tail launch points in the larva's frame, before its stretch.
const FLOAT3D LeftGunOffset(-3.08f, 3.2f, -0.16f);
// The left gun's offset with x negated; the two must be changed together to keep the guns
// symmetrical.
const FLOAT3D RightGunOffset(3.08f, 3.2f, -0.16f);
const FLOAT3D TailOffset(0.0f, 1.76f, -0.22f);
// A stretch that flips x only, turning the left-hand arm and gun models into right-hand ones.
const FLOAT3D Mirrored(-1.0f, 1.0f, 1.0f);

// One constant record serves all larvas, so nothing in it can depend on a single larva's state or
// stretch.
const EntityInfo _eiMechaLarva = {EIBT_FLESH, 1e10f, {0.0f, -1.0f, 0.0f}, {0.0f, -1.5f, 0.0f}};

// 3-D sound: fall-off, hot spot, volume.
struct SoundRange {
  FLOAT sr_fFallOff, sr_fHotSpot, sr_fVolume;
};
// Shared by the three fire sounds and the arm sound.
constexpr SoundRange WeaponSounds = {600.0f, 150.0f, 2.0f};
constexpr SoundRange VoiceSound = {150.0f, 50.0f, 2.0f};
constexpr SoundRange LaserSound = {300.0f, 200.0f, 3.0f};

} // namespace

CMechaLarva::CMechaLarva() = default;
CMechaLarva::~CMechaLarva() = default;

void CMechaLarva::SetDefaultProperties() {
  m_penMarkerNew = nullptr;
  m_penMarkerOld = nullptr;
  // Main copies this into the stop distance, so a value set in the editor replaces the default of
  // 25 for the fight.
  m_fMinDistFromPlayer = 25.0f;
  // Scales the model and the launch points alike; Main must have it before it builds either.
  m_fStretch = 2.5f;
  m_fLarvaHealth = 20000.0f;
  m_fRechargePerSecond = 100.0f;
  m_ltTarget = LT_ENEMY;
  m_penFirstRechargeTarget = nullptr;
  m_bFirstRechargeDone = FALSE;
  m_vLeftGunPos = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vRightGunPos = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vTailPos = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vLeftLaserPos = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vRightLaserPos = FLOAT3D(0.0f, 0.0f, 0.0f);
  // Both arms must start as active. With both FALSE, the first pass of the event loop would unfold
  // the back lasers at once.
  m_bLeftArmActive = TRUE;
  m_bRightArmActive = TRUE;
  m_iExplodingArm = LeftArm;
  m_bLeftArmCondemned = FALSE;
  m_bRightArmCondemned = FALSE;
  m_fMaxRechargeFactor = 1.0f;
  m_bArmExploding = FALSE;
  m_bMovementAllowed = TRUE;
  m_bRechargePose = FALSE;
  m_bLasersDeployed = FALSE;
  m_bFlag51 = TRUE;
  m_penRecharger = nullptr;
  m_tmLastPlayerSwitch = 0.0f;
  m_plArmDebris = CPlacement3D(FLOAT3D(0.0f, 0.0f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
  m_aArmDebrisRotation = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_plGunDebris = CPlacement3D(FLOAT3D(0.0f, 0.0f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
  m_aGunDebrisRotation = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vDebrisSpeed = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_iExplosionsLeft = 0;
  m_iShotsLeft = 0;
  m_bRechargeNeeded = FALSE;
  m_penDeathInflictor = nullptr;
  m_tmNextLaser = 0.0f;
  m_fMinLaserInterval = 5.0f;
  m_bLeftLaserOn = FALSE;
  m_bRightLaserOn = FALSE;
  m_vLeftLaserTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vRightLaserTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  // Stays FALSE only until the marker check in H0x015a002a_Main_02, which turns it on for the wait
  // and the approach.
  m_bInvulnerable = FALSE;
  m_penArmBlow1Target = nullptr;
  m_penArmBlow2Target = nullptr;
  m_penLarvaDeathTarget = nullptr;
  VX_OWN_SOUND_OBJECTS(CMechaLarva);
  CEnemyBase::SetDefaultProperties();
}

// --- engine overrides ---

void CMechaLarva::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  // The effect and projectile classes are loaded once for each kind used, because the kind decides
  // which resources they need.
  pdec->PrecacheClass(CLASS_BASIC_EFFECT, BET_ROCKET);
  pdec->PrecacheClass(CLASS_BASIC_EFFECT, BET_CANNON);
  pdec->PrecacheClass(CLASS_BLOOD_SPRAY);
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_LARVA_TAIL_PROJECTILE);
  pdec->PrecacheClass(CLASS_PROJECTILE, PRT_LARVA_PLASMA);
  pdec->PrecacheModels({MODEL_SHELL, MODEL_BODY, MODEL_CHARGE_BEAM, MODEL_ENERGY_BEAMS, MODEL_FLARE,
                        MODEL_ARM, MODEL_PLASMA_GUN, MODEL_BACK_ARMS, MODEL_DEBRIS_BODY, MODEL_DEBRIS_TAIL01,
                        MODEL_DEBRIS_TAIL02, MODEL_DEBRIS_FLESH, MODEL_PLASMA_BALL});
  // Shorter than the model list, since some models share a texture, such as the back arms with the
  // body.
  pdec->PrecacheTextures({TEXTURE_SHELL, TEXTURE_BODY, TEXTURE_CHARGE_BEAM, TEXTURE_ENERGY_BEAMS,
                          TEXTURE_FLARE, TEXTURE_ARM, TEXTURE_PLASMA_GUN, TEXTURE_DEBRIS_FLESH,
                          TEXTURE_PLASMA_BALL});
  pdec->PrecacheSounds({SOUND_FIRE_PLASMA, SOUND_FIRE_TAIL, SOUND_LASER_CHARGE, SOUND_DEATH,
                        SOUND_ARM_DESTROY, SOUND_CHIRP, SOUND_DEPLOY_LASER});
}

BOOL CMechaLarva::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  // The property is identified by its byte offset in the class. Two pointers accept just one class
  // each: a navigation marker for the first marker, a charger for the recharger. The other
  // properties follow the base's rule.
  if (slPropertyOffset == (SLONG)offsetof(CMechaLarva, m_penMarkerNew))
    return VX_AS(CNavigationMarker, penTarget) != nullptr;
  if (slPropertyOffset == (SLONG)offsetof(CMechaLarva, m_penRecharger))
    return VX_AS(CMechaLarvaCharger, penTarget) != nullptr;
  return CEnemyBase::IsTargetValid(slPropertyOffset, penTarget);
}

void *CMechaLarva::GetEntityInfo() {
  // The interface returns a plain pointer, so the const is cast away. Callers must only read the
  // record: a write would go to a constant shared by all larvas.
  return const_cast<EntityInfo *>(&_eiMechaLarva);
}

// --- the enemy interface ---

CTString CMechaLarva::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  CTString str;
  // The text is translated first and the name filled in afterwards, so a translation must keep
  // exactly one %s.
  str.PrintF(Translate("ETRSMecha larva reduced %s to pulp.").c_str(), strPlayerName.c_str());
  return str;
}

const CTFileName &CMechaLarva::GetComputerMessageName() const {
  // Static because a reference is returned; a local object would be gone by the time the caller
  // read it.
  static const CTFileName fnm("EFNMDataZT\\Messages\\Enemies\\MechaLarva.txt", MARKER_LENGTH);
  return fnm;
}

// Left empty because Main applies the stretch itself. Scaling again here would enlarge the model
// without moving the launch points, which are computed once from the same stretch.
void CMechaLarva::SizeModel() {}

// Empty, so a call through the base's interface does not break up the body.
void CMechaLarva::BlowUp() {}

void CMechaLarva::EnemyPostInit() {
  // The parameters belong to the sound objects, not to single sounds, so whatever is played on one
  // of them later has this range and volume.
  for (CSoundObject *pso : {&m_soFire1, &m_soFire2, &m_soFire3, &m_soArm})
    pso->Set3DParameters(WeaponSounds.sr_fFallOff, WeaponSounds.sr_fHotSpot, WeaponSounds.sr_fVolume, 1.0f);
  m_soVoice.Set3DParameters(VoiceSound.sr_fFallOff, VoiceSound.sr_fHotSpot, VoiceSound.sr_fVolume, 1.0f);
  m_soLaser.Set3DParameters(LaserSound.sr_fFallOff, LaserSound.sr_fHotSpot, LaserSound.sr_fVolume, 1.0f);
}

void CMechaLarva::AnimateAttachment(INDEX iAttachment, INDEX iAnim, ULONG ulFlags) {
  // The animation number counts within the attached part's own model, not the body's. A part that
  // is not attached is passed over silently.
  CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(iAttachment);
  if (pamo != nullptr) pamo->amo_moModelObject.PlayAnim(iAnim, ulFlags);
}

// --- start-up ---

// The marker is tested first, and only one warning is given.
BOOL CMechaLarva::CheckMarkers() {
  // Without a first marker the larva has nowhere to fly to, so this is a reason to remove it, as
  // is a missing recharger. The caller does the destroying; this only reports.
  if (m_penMarkerNew == nullptr) {
    WarningMessage("%s", Translate("ETRSFirst MechaLarva marker not set! Destroying Larva...\n").c_str());
    return FALSE;
  }
  if (m_penRecharger == nullptr) {
    WarningMessage("%s", Translate("ETRSMechaLarva Recharger target not set! Destroying Larva...\n").c_str());
    return FALSE;
  }
  return TRUE;
}

BOOL CMechaLarva::Main(const CEntityEvent &) {
  InitAsModel();
  SetPhysicsFlags(EPF_MECHA_LARVA);
  SetCollisionFlags(ECF_MECHA_LARVA);
  // Added to the flags already there, so the others are kept.
  SetFlags(GetFlags() | ENF_ALIVE);
  en_fDensity = LarvaDensity;
  en_fAcceleration = NoInertia;
  en_fDeceleration = NoInertia;

  // The body with its arms and guns (the right ones mirrored), each gun loaded with a plasma ball, the back
  // arms that carry the lasers, and the shell with the charging beam, energy beams and flare.
  CModelObject &mo = *GetModelObject();
  // The body comes first because the other parts are attached to it or to one of its attachments.
  SetComponents(this, mo, MODEL_BODY, TEXTURE_BODY, 0, 0, 0);
  for (INDEX iArm : {ATTACHMENT_LEFT_ARM, ATTACHMENT_RIGHT_ARM}) {
    AddAttachmentToModel(this, mo, iArm, MODEL_ARM, TEXTURE_ARM, 0, 0, 0);
    CAttachmentModelObject *pamoArm = mo.GetAttachmentModel(iArm);
    // If the part could not be attached there is nothing to hang the gun on; the loop goes on with
    // the other arm.
    if (pamoArm == nullptr) continue;
    CModelObject &moArm = pamoArm->amo_moModelObject;
    AddAttachmentToModel(this, moArm, ARM_PLASMA_GUN, MODEL_PLASMA_GUN, TEXTURE_PLASMA_GUN, 0, 0, 0);
    CAttachmentModelObject *pamoGun = moArm.GetAttachmentModel(ARM_PLASMA_GUN);
    if (pamoGun == nullptr) continue;
    AddAttachmentToModel(this, pamoGun->amo_moModelObject, GUN_PLASMA_BALL, MODEL_PLASMA_BALL,
                         TEXTURE_PLASMA_BALL, 0, 0, 0);
    if (iArm == ATTACHMENT_RIGHT_ARM) {
      // Only the arm and the gun are flipped, each by itself, because this call leaves a model's
      // attachments alone. The plasma ball keeps its normal shape.
      moArm.StretchSingleModel(Mirrored);
      pamoGun->amo_moModelObject.StretchSingleModel(Mirrored);
    }
  }
  AddAttachmentToModel(this, mo, ATTACHMENT_BACK_ARMS, MODEL_BACK_ARMS, TEXTURE_BODY, 0, 0, 0);
  AddAttachmentToModel(this, mo, ATTACHMENT_SHELL, MODEL_SHELL, TEXTURE_SHELL, 0, 0, 0);
  if (CAttachmentModelObject *pamoShell = mo.GetAttachmentModel(ATTACHMENT_SHELL)) {
    CModelObject &moShell = pamoShell->amo_moModelObject;
    AddAttachmentToModel(this, moShell, SHELL_CHARGE_BEAM, MODEL_CHARGE_BEAM, TEXTURE_CHARGE_BEAM, 0, 0, 0);
    AddAttachmentToModel(this, moShell, SHELL_ENERGY_BEAMS, MODEL_ENERGY_BEAMS, TEXTURE_ENERGY_BEAMS, 0, 0,
                         0);
    AddAttachmentToModel(this, moShell, SHELL_FLARE, MODEL_FLARE, TEXTURE_FLARE, 0, 0, 0);
  }
  // Must come after all parts are attached, so that they grow with the body. It must also be the
  // relative stretch: the mirrored right arm goes from -1 to -2.5 in x, while an absolute stretch
  // would set it to 2.5 and undo the mirroring.
  mo.StretchModelRelative(FLOAT3D(m_fStretch, m_fStretch, m_fStretch));

  // Brings the launch points to the size of the stretched model. With the default 2.5 the left gun
  // moves from (-3.08, 3.2, -0.16) to (-7.7, 8, -0.4), and the tail point to (0, 4.4, -0.55).
  m_vLeftGunPos = LeftGunOffset * m_fStretch;
  m_vRightGunPos = RightGunOffset * m_fStretch;
  m_vTailPos = TailOffset * m_fStretch;

  m_bBoss = TRUE;
  // No walking speed; the larva moves at the attack run speed below.
  m_fWalkSpeed = 0.0f;
  m_aWalkRotateSpeed = 100.0f;
  m_fAttackRunSpeed = 7.5f;
  m_aAttackRotateSpeed = 100.0f;
  // Taken from the editor value, so the larva halts its advance this far from its enemy.
  m_fStopDistance = m_fMinDistFromPlayer;
  m_fBlowUpAmount = 100.0f;
  m_iBodyParts = 0;
  // Goes with BeWounded, which returns at once.
  m_fDamageWounded = 0.0f;
  m_iScore = LarvaScore;
  m_sptType = SPT_BLOOD;
  m_fAttackDistance = 100.0f;
  // No distance counts as close, in keeping with Hit, which does nothing.
  m_fCloseDistance = 0.0f;
  m_fAttackFireTime = 0.5f;
  m_fCloseFireTime = 0.5f;
  // Current and maximum health start equal; a change to one without the other would make the larva
  // begin the fight damaged or above its limit.
  SetHealth(m_fLarvaHealth);
  m_fMaxHealth = m_fLarvaHealth;

  m_bMovementAllowed = TRUE;
  m_bArmExploding = FALSE;
  m_bLasersDeployed = FALSE;
  // Called once the parts and the stretch are final, so that the engine works with the finished
  // model.
  ModelChangeNotify();
  StandingAnim();
  // The timer is started before the jump, because the state entered next waits for it.
  SetTimerAfter(SetUpDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CMechaLarva::H0x015a002a_Main_02(const CEntityEvent &) {
  // From here to H0x015a0030_Main_08 the larva cannot be hurt, which covers both the wait for the
  // trigger and the approach.
  m_bInvulnerable = TRUE;
  if (!CheckMarkers()) {
    Destroy();
    // No jump follows a failed check: the entity is being destroyed and must not enter the trigger
    // wait.
    return TRUE;
  }
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Until its trigger the larva takes every event and does nothing with it.
BOOL CMechaLarva::H0x015a002b_Main_03(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger) Jump(StateMain_03, StateMain_04, FALSE, EInternal());
  return TRUE;
}

BOOL CMechaLarva::H0x015a002c_Main_04(const CEntityEvent &) {
  // The looping voice starts with the trigger, so an untriggered larva is silent.
  PlaySound(m_soVoice, SOUND_CHIRP, SOF_3D | SOF_LOOP);
  // Goes to the distance test, not to the first step, so a larva placed within 5 units of its
  // marker starts the fight without moving.
  Jump(StateMain_04, StateMain_07, FALSE, EInternal());
  return TRUE;
}

BOOL CMechaLarva::H0x015a002d_Main_05(const CEntityEvent &) {
  // One step of the approach: set the movement, then wait a tick. The movement is set again at
  // each step, so it follows the marker's direction as the larva flies.
  MoveTowardsMarker();
  SetTimerAfter(ApproachStep);
  Jump(StateMain_05, StateMain_06, FALSE, EBegin());
  return TRUE;
}

// The approach to the first marker, still invulnerable; nothing below this procedure takes what its wait
// passes on.
BOOL CMechaLarva::H0x015a002f_Main_07(const CEntityEvent &) {
  // A marker lost on the way ends the approach too, rather than leaving the larva stuck in it. At
  // a distance of exactly 5 the approach is over; at 5.1 another step is taken.
  if (m_penMarkerNew != nullptr && DistanceTo(this, m_penMarkerNew) > ApproachEndDistance) {
    Jump(StateMain_07, StateMain_05, FALSE, EInternal());
  } else {
    Jump(StateMain_07, StateMain_08, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CMechaLarva::H0x015a0030_Main_08(const CEntityEvent &) {
  // Lifted just before the fight, so damage counts from its first moment.
  m_bInvulnerable = FALSE;
  // The TRUE lets a derived class put its own procedure in place of StartFight.
  Jump(StateMain_08, StateStartFight, TRUE, EVoid());
  return TRUE;
}

// --- the fight and the event loop at the bottom of its stack ---

BOOL CMechaLarva::StartFight(const CEntityEvent &) {
  // Looks for an enemy first, so that the reconsidering asked for on the next line has one to act
  // on.
  FindPlayer();
  SendEvent(EReconsiderBehavior());
  StartModelAnim(ANIM_FLY, LoopingAnim);
  // Starts the recharge and offspring steps. The reminders come back as events to the wait entered
  // below, which hands them to OnReminder.
  SpawnReminder(this, FightReminderDelay, REMINDER_RECHARGE);
  SpawnReminder(this, FightReminderDelay, REMINDER_OFFSPRING);
  Jump(StateStartFight, StateStartFight_01, FALSE, EBegin());
  return TRUE;
}

// The base's main loop runs above this wait; an arm procedure called from here ends it, and the EBegin the
// procedure sends at its end starts it again.
BOOL CMechaLarva::H0x015a0027_StartFight_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // Runs before the base loop is called, and again whenever the loop is restarted. This is how
    // the loss of the second arm leads to the lasers: its explosion ends, EBegin arrives, and both
    // arm flags are then FALSE.
    OnEventLoopBegin();
    Call(StateStartFight_01, CEnemyBase::StateMainLoop, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_ELarvaArmDestroyed: {
    // An arm already gone has nothing left to explode: its procedure runs once.
    const INDEX iArm = static_cast<const ELarvaArmDestroyed &>(ee).iArm;
    // An arm number that is neither left nor right counts as inactive, so the event is consumed
    // without effect.
    const BOOL bOn = iArm == RightArm ? m_bRightArmActive : iArm == LeftArm ? m_bLeftArmActive : FALSE;
    if (bOn) {
      // Stored in a member because the EVoid passed to the procedure carries no data.
      m_iExplodingArm = iArm;
      Call(StateStartFight_01, StateArmExplosion, TRUE, EVoid());
    }
    return TRUE;
  }
  case EVENTCODE_ELarvaRechargePose:
    OnRechargePose(static_cast<const ELarvaRechargePose &>(ee).bStart);
    return TRUE;
  case EVENTCODE_EReminder:
    OnReminder(static_cast<const EReminder &>(ee).iValue);
    return TRUE;
  default:
    // Anything else is reported as not handled.
    return FALSE;
  }
}

// With both arms gone the back arms unfold their lasers.
void CMechaLarva::OnEventLoopBegin() {
  // One remaining arm is enough to keep the lasers folded.
  if (m_bLeftArmActive || m_bRightArmActive) return;
  AnimateAttachment(ATTACHMENT_BACK_ARMS, BACK_ARMS_UNFOLD, OnceAnim);
  PlaySound(m_soFire1, SOUND_DEPLOY_LASER, SOF_3D);
  CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(ATTACHMENT_BACK_ARMS);
  // Without back arms the length is 0, so the reminder is due at once and the lasers still count
  // as deployed.
  const FLOAT fLength = pamo != nullptr ? pamo->amo_moModelObject.GetAnimLength(BACK_ARMS_UNFOLD) : 0.0f;
  // The lasers are not marked as ready here but when this reminder arrives, that is, when the
  // unfolding has finished.
  SpawnReminder(this, fLength, REMINDER_LASERS_DEPLOYED);
}

// A request for the pose the larva already has changes nothing.
void CMechaLarva::OnRechargePose(BOOL bStart) {
  // The flag changes in OnReminder when the animation has run its length, not here. While the pose
  // is being taken it is still FALSE, and while it is being left it is still TRUE.
  if (bStart && !m_bRechargePose) {
    StartModelAnim(ANIM_POSE_TAKE, OnceAnim);
    SpawnReminder(this, GetAnimLength(ANIM_POSE_TAKE), REMINDER_POSE_TAKEN);
  } else if (!bStart && m_bRechargePose) {
    StartModelAnim(ANIM_POSE_LEAVE, OnceAnim);
    SpawnReminder(this, GetAnimLength(ANIM_POSE_LEAVE), REMINDER_POSE_LEFT);
  }
}

// Every reminder is taken here, an unknown value with no effect.
void CMechaLarva::OnReminder(INDEX iValue) {
  switch (iValue) {
  case REMINDER_RECHARGE:
    // The steps are kept in separate methods, so this switch only chooses; they run inside the
    // bottom wait and do not interrupt the base loop.
    RechargeStep();
    break;
  case REMINDER_LASER_SHOT:
    LaserShotStep();
    break;
  case REMINDER_LASER_IMPACTS:
    LaserImpactsStep();
    break;
  case REMINDER_LASERS_OFF:
    LasersOffStep();
    break;
  case REMINDER_OFFSPRING:
    OffspringStep();
    break;
  case REMINDER_POSE_TAKEN:
    // The transition is over: record the pose and replace the one-shot animation with a looping
    // one, which would otherwise stay on its last frame.
    m_bRechargePose = TRUE;
    StartModelAnim(ANIM_POSE, LoopingAnim);
    break;
  case REMINDER_POSE_LEFT:
    m_bRechargePose = FALSE;
    StartModelAnim(ANIM_FLY, LoopingAnim);
    break;
  case REMINDER_LASERS_DEPLOYED:
    // The looping animation takes over from the unfolding, and only now are the lasers marked as
    // usable.
    AnimateAttachment(ATTACHMENT_BACK_ARMS, BACK_ARMS_DEPLOYED, LoopingAnim);
    m_bLasersDeployed = TRUE;
    break;
  default:
    break;
  }
}

// --- the base states it replaces ---

// The larva shows no wounds.
BOOL CMechaLarva::BeWounded(const CEntityEvent &) {
  // Returns to the caller straight away, so a hit does not interrupt what the larva was doing.
  Return(StateBeWounded, EReturn());
  return TRUE;
}

// No close attack.
BOOL CMechaLarva::Hit(const CEntityEvent &) {
  // The procedure must still return, or the caller would wait for an attack that never ends.
  Return(StateHit, EReturn());
  return TRUE;
}

// Idle, it looks for a player every half second and reconsiders.
BOOL CMechaLarva::BeIdle(const CEntityEvent &) {
  // Comes before the loop, so a change of player is considered on entering the idle state and not
  // at each half-second step.
  CheckPlayerSwitch();
  Jump(StateBeIdle, StateBeIdle_01, FALSE, EInternal());
  return TRUE;
}

BOOL CMechaLarva::H0x015a0021_BeIdle_02(const CEntityEvent &) {
  // The wait comes before the search, so the first look for a player happens half a second after
  // the idling begins.
  SetTimerAfter(IdleStep);
  Jump(StateBeIdle_02, StateBeIdle_03, FALSE, EBegin());
  return TRUE;
}

BOOL CMechaLarva::H0x015a0023_BeIdle_04(const CEntityEvent &) {
  FindPlayer();
  // Sent without testing whether a player was found; whoever handles the event decides what to do.
  // This state does not return by itself but goes on with its loop until it is interrupted.
  SendEvent(EReconsiderBehavior());
  Jump(StateBeIdle_04, StateBeIdle_05, FALSE, EInternal());
  return TRUE;
}
