/*
 * Runs a giant boss as a state machine laid over the enemy base class. Main sets it up as an
 * editor model, waits for a trigger unless it is the intro boss, and then jumps to an event loop
 * that stays at the bottom of the state stack. That loop calls the phases (destroying the city,
 * grabbing weapons, jumping or teleporting into the pyramid, regenerating), and when one of them
 * returns it sends the boss back to fighting. m_dsDevilState ties the parts together: it decides
 * how much damage gets through and what a return to the loop means, so it has to be set before the
 * phase is called.
 */
#include "bosses/Devil.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "common/TargetEvents.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cstddef>

// Only m_penAction and m_bForIntro carry a name and a visible colour; the other rows are state
// that the code itself keeps. The ids have gaps, for instance from 0x14C06 to 0x14C08, so an id
// cannot be worked out from a row's position.
VX_PROPERTIES(CDevil){
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14C01, m_iWeaponAttachment, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C02, m_aWeaponPitchStep, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C03, m_aWeaponHeadingStep, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C04, m_fFireTime, "", 0, 0),
    VX_PROPERTY(EPT_ANIMOBJECT, nullptr, 0x14C05, m_aoLightAnimation, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x14C06, m_penAction, "Action", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14C08, m_iFiredProjectiles, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14C09, m_iToFireProjectiles, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C0A, m_fPauseStretcher, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C0B, m_tmLastPause, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &DevilState_enum, 0x14C0C, m_dsDevilState, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C0D, m_tmLastAngry, "", 0, 0),
    VX_PROPERTY(EPT_PLACEMENT3D, nullptr, 0x14C0E, m_plPyramidTarget, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C10, m_tmPhaseStart, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &DevilState_enum, 0x14C11, m_dsLastPrintedState, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &DevilAttackPower_enum, 0x14C12, m_dapAttackPower, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &DevilAttackPower_enum, 0x14C13, m_dapLastPrintedPower, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14C14, m_bHasUpperWeapons, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x14C15, m_vBeamSource, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x14C16, m_vBeamTarget, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14C17, m_bRenderBeam, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C18, m_fAdjustWeaponTime, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14C19, m_bWasOnceInMainLoop, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C1A, m_tmHitBySpaceShipBeam, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C1B, m_soFootL, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C1C, m_soFootR, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C1D, m_fLastWalkTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C1E, m_tmFireBreathStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C1F, m_tmFireBreathStop, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x14C20, m_vFireBreathSource, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x14C21, m_vFireBreathTarget, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C22, m_tmRegenerationStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C23, m_tmRegenerationStop, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C24, m_tmNextFXTime, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14C25, m_iNextWeaponSound, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C26, m_soWeapon0, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C27, m_soWeapon1, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C28, m_soWeapon2, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C29, m_soWeapon3, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C2A, m_soWeapon4, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14C2B, m_iAngerAnim, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14C2C, m_iAngerSound, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x14C2D, m_tmDeathTime, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14C32, m_iLastPrintedAnim, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x14C33, m_iLastPrintedNextAnim, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &DevilState_enum, 0x14C34, m_dsStateBeforeRegeneration, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C3C, m_soExtra, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C3D, m_soGrabLower, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C3E, m_soGrabUpper, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x14C3F, m_soEnter, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x14C46, m_bForIntro, "ZT Intro", 0, VISIBLE_COLOR),
};
// Precache picks from these rows by id, so a model, texture or sound added here must also be added
// there if it is to be loaded ahead of its first use.
VX_COMPONENTS(CDevil){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_EFFECTOR, "EFNMClasses\\Effector.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEVIL, "EFNMModels\\Enemies\\Devil\\Devil.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DEVIL, "EFNMModels\\Enemies\\Devil\\Devil.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LASER, "EFNMModels\\Enemies\\Devil\\Weapons\\Laser.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LASER, "EFNMModels\\Enemies\\Devil\\Weapons\\Laser.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKET_LAUNCHER, "EFNMModels\\Enemies\\Devil\\Weapons\\RocketLauncher.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKET_LAUNCHER,
                 "EFNMModels\\Enemies\\Devil\\Weapons\\RocketLauncher.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_PROJECTILE_GUN, "EFNMModels\\Enemies\\Devil\\Weapons\\ProjectileGun.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_PROJECTILE_GUN,
                 "EFNMModels\\Enemies\\Devil\\Weapons\\ProjectileGun.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELECTRICITY_GUN, "EFNMModels\\Enemies\\Devil\\Weapons\\ElectricityGun.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELECTRICITY_GUN,
                 "EFNMModels\\Enemies\\Devil\\Weapons\\ElectricityGun.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_ANGER01, "EFNMModels\\Enemies\\Devil\\Sounds\\Anger01.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ANGER02, "EFNMModels\\Enemies\\Devil\\Sounds\\Anger02.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ATTACK_CLOSE, "EFNMModels\\Enemies\\Devil\\Sounds\\AttackClose.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_CELEBRATE01, "EFNMModels\\Enemies\\Devil\\Sounds\\Celebrate01.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH, "EFNMModels\\Enemies\\Devil\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_GRAB_WEAPONS_LOWER,
                 "EFNMModels\\Enemies\\Devil\\Sounds\\GrabWeaponsLower.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_GRAB_WEAPONS_UPPER,
                 "EFNMModels\\Enemies\\Devil\\Sounds\\GrabWeaponsUpper.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_GETUP, "EFNMModels\\Enemies\\Devil\\Sounds\\Getup.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_IDLE, "EFNMModels\\Enemies\\Devil\\Sounds\\Idle.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_PUNCH, "EFNMModels\\Enemies\\Devil\\Sounds\\Punch.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SMASH, "EFNMModels\\Enemies\\Devil\\Sounds\\Smash.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_LEFT, "EFNMModels\\Enemies\\Devil\\Sounds\\WalkL.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WALK_RIGHT, "EFNMModels\\Enemies\\Devil\\Sounds\\WalkR.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_WOUND, "EFNMModels\\Enemies\\Devil\\Sounds\\Wound.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ATTACK_BREATH_START,
                 "EFNMModels\\Enemies\\Devil\\Sounds\\AttackBreathStart.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BREATH_PROJECTILE,
                 "EFNMModels\\Enemies\\Devil\\Sounds\\BreathProjectile.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ATTACK_BREATH_END,
                 "EFNMModels\\Enemies\\Devil\\Sounds\\AttackBreathEnd.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_HEAL, "EFNMModels\\Enemies\\Devil\\Sounds\\Heal.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ROCKET_LAUNCHER, "EFNMModels\\Enemies\\Devil\\Sounds\\RocketLauncher.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_LASER, "EFNMModels\\Enemies\\Devil\\Sounds\\Laser.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_LAVA_BOMB, "EFNMModels\\Enemies\\Devil\\Sounds\\LavaBomb.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_SPIRIT_BEAM, "EFNMModels\\Enemies\\Devil\\Sounds\\SpiritBeam.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ATTACK_BREATH, "EFNMModels\\Enemies\\Devil\\Sounds\\AttackBreath.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ENTER, "EFNMModels\\Enemies\\Devil\\Sounds\\Enter.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEATH_PARTICLES, "EFNMModels\\Enemies\\Devil\\Sounds\\DeathParticles.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_DISAPPEAR, "EFNMModels\\Enemies\\Devil\\Sounds\\Disappear.wav"),
};
VX_STATE_TABLE(CDevil);
// Both counts are taken from the tables above, so a new property or component row needs no change
// here.
VX_CLASS_RECORD_PLAIN(CDevil, VX_PROPERTY_COUNT(CDevil), VX_COMPONENT_COUNT(CDevil), CEnemyBase_DLLClass,
                      CLASSNAME_DEVIL, "Thumbnails\\Devil.tbn", 332);

VX_DEFINE_EVENT(ERegenerationImpuls, EVENTCODE_ERegenerationImpuls)
VX_DEFINE_EVENT(EDevilCommand, EVENTCODE_EDevilCommand)

VX_ENUM_VALUES(DevilState){
    {DS_NOT_EXISTING, "Not existing"},
    {DS_DESTROYING_CITY, "Destroying city"},
    {DS_ENEMY, "Enemy"},
    {DS_JUMPING_INTO_PYRAMID, "Jumping into pyramid"},
    {DS_PYRAMID_FIGHT, "Pyramid fight"},
    {DS_REGENERATION_IMPULSE, "Regenerating with impulse"},
};
VX_DEFINE_ENUM(DevilState);
VX_ENUM_VALUES(DevilAttackPower){
    {DAP_PLAYER_HUNT, "Player hunt"},
    {DAP_LOW_POWER_ATTACK, "Low power attack"},
    {DAP_MEDIUM_POWER_ATTACK, "Medium power attack"},
    {DAP_FULL_POWER_ATTACK, "Full power attack"},
    {DAP_NOT_ATTACKING, "Not attacking"},
};
VX_DEFINE_ENUM(DevilAttackPower);
// CarryOutCommand looks a command's name up here for its trace line; a value without a row is
// traced as an empty text.
VX_ENUM_VALUES(DevilCommandType){
    {DC_GRAB_LOWER_WEAPONS, "Grab lower weapons"},
    {DC_FORCE_ACTION, "Force next action"},
    {DC_STOP_MOVING, "Stop moving"},
    {DC_STOP_ATTACK, "Stop attacking"},
    {DC_JUMP_INTO_PYRAMID, "Jump into pyramid"},
    {DC_FORCE_ATTACK_RADIUS, "Force attack radius"},
    {DC_DECREASE_ATTACK_RADIUS, "Decrease attack radius"},
    {DC_TELEPORT_INTO_PYRAMID, "Teleport into pyramid"},
};
VX_DEFINE_ENUM(DevilCommandType);

namespace {

// The model is a giant's: fifty times the size it is modelled at.
constexpr FLOAT ModelStretch = 50.0f;
// The intro boss starts with this much while m_fMaxHealth stays at FightHealth, so it stands at
// 5000 / 40000, an eighth of the full amount.
constexpr FLOAT IntroHealth = 5000.0f;
constexpr FLOAT FightHealth = 40000.0f;
// Twenty-five times FightHealth, which puts the threshold far beyond the health the boss starts
// with.
constexpr FLOAT NeverBlowsUp = 1000000.0f;
constexpr FLOAT NeverWounded = 1e9f;
constexpr INDEX BodyParts = 6;
constexpr FLOAT BossDensity = 2500.0f;
constexpr FLOAT BossAcceleration = 50.0f;
// Out of any level's reach: the boss never gives up, attacks from any distance, ignores nothing.
constexpr FLOAT Unreachable = 3e38f;
constexpr FLOAT AnyDistance = 1e24f;
// Main waits this long before it shows the boss or starts waiting for its trigger.
constexpr TIME StartDelay = 0.1f;
// The city fight: below this health no damage is taken.
constexpr FLOAT LeastHealthToHarm = 1000.0f;
// The radius commands: a radius above this is decreased by the step.
constexpr FLOAT DecreaseAbove = 21.0f;
constexpr FLOAT DecreaseStep = 20.0f;
constexpr FLOAT CrushHealth = 1000.0f;
constexpr FLOAT LockRotationFactor = 4.0f;
// The sound channels heard across the city, and the weapons' a little quieter.
constexpr FLOAT BossSoundFallOff = 1000.0f;
constexpr FLOAT BossSoundHotSpot = 500.0f;
constexpr FLOAT BossSoundVolume = 2.0f;
constexpr FLOAT WeaponSoundVolume = 1.0f;

const EntityInfo _eiDevil = {EIBT_FLESH, 50000.0f, {0.0f, 100.0f, 0.0f}, {0.0f, 70.0f, 0.0f}};

} // namespace

CDevil::CDevil() = default;
CDevil::~CDevil() = default;

// Sets the boss's own members first and lets the base fill in the inherited ones last. Main later
// overrides part of both, so a default changed here may have no effect on a boss that has started.
void CDevil::SetDefaultProperties() {
  m_iWeaponAttachment = 0;
  m_aWeaponPitchStep = 0.0f;
  m_aWeaponHeadingStep = 0.0f;
  m_fFireTime = 0.0f;
  m_penAction = nullptr;
  m_iFiredProjectiles = 0;
  m_iToFireProjectiles = 0;
  m_fPauseStretcher = 0.0f;
  m_tmLastPause = 0.0f;
  m_dsDevilState = DS_NOT_EXISTING;
  m_tmLastAngry = -1.0f;
  m_plPyramidTarget = CPlacement3D(FLOAT3D(0.0f, 0.0f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
  m_tmPhaseStart = 0.0f;
  // Starts unequal to m_dsDevilState, so a comparison of the two finds a change the first time.
  // The printed power below and the -1 in the printed animations start apart in the same way.
  m_dsLastPrintedState = DS_REGENERATION_IMPULSE;
  m_dapAttackPower = DAP_PLAYER_HUNT;
  m_dapLastPrintedPower = DAP_NOT_ATTACKING;
  m_bHasUpperWeapons = FALSE;
  m_vBeamSource = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vBeamTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_bRenderBeam = FALSE;
  m_fAdjustWeaponTime = 0.0f;
  m_bWasOnceInMainLoop = FALSE;
  m_tmHitBySpaceShipBeam = -1.0f;
  VX_OWN_SOUND_OBJECTS(CDevil);
  m_fLastWalkTime = -1.0f;
  // 3e38 stands for particles that are off.
  m_tmFireBreathStart = EffectOff;
  m_tmFireBreathStop = 0.0f;
  m_vFireBreathSource = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vFireBreathTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmRegenerationStart = EffectOff;
  m_tmRegenerationStop = 0.0f;
  m_tmNextFXTime = 0.0f;
  m_iNextWeaponSound = 0;
  m_iAngerAnim = 0;
  m_iAngerSound = 0;
  m_tmDeathTime = -1.0f;
  m_iLastPrintedAnim = -1;
  m_iLastPrintedNextAnim = -1;
  m_dsStateBeforeRegeneration = DS_ENEMY;
  m_bForIntro = FALSE;
  CEnemyBase::SetDefaultProperties();
}

// --- engine overrides ---

void CDevil::Read_t(CTStream *pstr) {
  CEnemyBase::Read_t(pstr);
  // The light source has no row in the property table, so it is set up anew once the base has read
  // the entity.
  SetupLightSource();
}

void CDevil::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  pdec->PrecacheModels(
      {MODEL_DEVIL, MODEL_LASER, MODEL_ROCKET_LAUNCHER, MODEL_ELECTRICITY_GUN, MODEL_PROJECTILE_GUN});
  pdec->PrecacheTextures({TEXTURE_DEVIL, TEXTURE_LASER, TEXTURE_ROCKET_LAUNCHER, TEXTURE_ELECTRICITY_GUN,
                          TEXTURE_PROJECTILE_GUN});
  // There is one projectile class for all these shots, so it is precached once per type, with the
  // type passed along to tell the variants apart.
  for (ProjectileType prt :
       {PRT_LAVAMAN_BIG_BOMB, PRT_DEVIL_GUIDED_PROJECTILE, PRT_DEVIL_LASER, PRT_DEVIL_ROCKET})
    pdec->PrecacheClass(CLASS_PROJECTILE, prt);
  pdec->PrecacheSounds({SOUND_ANGER01,
                        SOUND_ANGER02,
                        SOUND_ATTACK_CLOSE,
                        SOUND_CELEBRATE01,
                        SOUND_DEATH,
                        SOUND_GRAB_WEAPONS_LOWER,
                        SOUND_GRAB_WEAPONS_UPPER,
                        SOUND_GETUP,
                        SOUND_IDLE,
                        SOUND_PUNCH,
                        SOUND_SMASH,
                        SOUND_WALK_LEFT,
                        SOUND_WALK_RIGHT,
                        SOUND_WOUND,
                        SOUND_ATTACK_BREATH_START,
                        SOUND_BREATH_PROJECTILE,
                        SOUND_ATTACK_BREATH_END,
                        SOUND_HEAL,
                        SOUND_ROCKET_LAUNCHER,
                        SOUND_LASER,
                        SOUND_LAVA_BOMB,
                        SOUND_SPIRIT_BEAM,
                        SOUND_ATTACK_BREATH,
                        SOUND_ENTER,
                        SOUND_DEATH_PARTICLES,
                        SOUND_DISAPPEAR});
}

// The radius commands act at once, whatever runs; the event loop sees them too (and does nothing more).
BOOL CDevil::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EDevilCommand) {
    const EDevilCommand &eCommand = static_cast<const EDevilCommand &>(ee);
    if (eCommand.eCommand == DC_FORCE_ATTACK_RADIUS) {
      // Radius and start position change together, so the new radius is measured around the
      // command's own position and not around the old one.
      m_fAttackRadius = eCommand.fRadius;
      m_vStartPosition = eCommand.vPosition;
    } else if (eCommand.eCommand == DC_DECREASE_ATTACK_RADIUS && m_fAttackRadius > DecreaseAbove) {
      // A radius of 60 goes to 40, then to 20, where the test stops it. Because only a radius
      // above 21 is reduced, the result stays above 1 and cannot reach zero or turn negative.
      m_fAttackRadius -= DecreaseStep;
    }
  }
  // The event is passed on even when it was handled above. The other commands are carried out in
  // EventLoop_01, and this call is how they get there.
  return CEnemyBase::HandleEvent(ee);
}

// A prediction copy reports no light, so the boss is not lit a second time by its own double.
// Callers must accept null.
CLightSource *CDevil::GetLightSource() {
  return IsPredictor() ? nullptr : &m_lsLightSource;
}

// The first argument plays no part: whichever property is asked about, only a devil marker is
// accepted as its target.
BOOL CDevil::IsTargetValid(SLONG, CEntity *penTarget) const {
  return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_DEVIL_MARKER);
}

// Filters damage by phase before the base sees it. The city fight lets a capped amount through,
// the pyramid fight the full amount, and the other phases nothing.
void CDevil::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                           const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // A telefrag would otherwise end the boss at one blow, and its own attacks would count against
  // it.
  if (dmtType == DMT_TELEFRAG || penInflictor == this) return;
  // Dead, it takes nothing more: the space ship's beam goes on hitting it until the beam ends.
  if (GetHealth() <= 0.0f) return;
  // The cap is half the present health: at 40000 a hit of 30000 is cut to 20000. At exactly 1000 a
  // hit still counts, but for 500 at most, and below 1000 none does. The amount passed on is
  // therefore always less than the health left, which keeps the boss alive for the pyramid.
  if (m_dsDevilState == DS_ENEMY) {
    if (GetHealth() < LeastHealthToHarm) return;
    fDamageAmmount = Min(fDamageAmmount, GetHealth() / 2.0f);
  } else if (m_dsDevilState != DS_PYRAMID_FIGHT) {
    // Reached before the fight, while the city is being destroyed, during the jump and in the
    // regeneration state. The script is playing then and damage must not cut it short.
    return;
  }
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

// The interface wants a pointer to non-const, hence the cast. The record is one constant shared by
// all bosses of this class, so callers may only read it.
void *CDevil::GetEntityInfo() {
  return const_cast<EntityInfo *>(&_eiDevil);
}

void CDevil::PostMoving() {
  FootStep();
  CEnemyBase::PostMoving();
  // The boss is never off the movers: the engine goes on moving and interpolating it.
  SetFlags(GetFlags() & ~ENF_OFFMOVERS);
  // This and FootStep run from the mover's tick, so they too depend on the boss staying among the
  // movers.
  RegenerationTick();
}

// --- the enemy interface ---

CTString CDevil::GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &) {
  CTString str;
  // The text is translated first and formatted afterwards, so a translation has to keep its single
  // %s for the player's name.
  str.PrintF(Translate("ETRSZiz Iza killed %s").c_str(), strPlayerName.c_str());
  return str;
}

FLOAT CDevil::GetCrushHealth() {
  return CrushHealth;
}

BOOL CDevil::ForcesCannonballToExplode() {
  return TRUE;
}

// With the attack rotation of 90 set in Main this gives 360.
FLOAT CDevil::GetLockRotationSpeed() {
  return LockRotationFactor * m_aAttackRotateSpeed;
}

// --- the base states it replaces ---

BOOL CDevil::PreMainLoop(const CEntityEvent &) {
  for (CSoundObject *pso : {&m_soSound, &m_soGrabLower, &m_soGrabUpper, &m_soEnter, &m_soFootL, &m_soFootR})
    pso->Set3DParameters(BossSoundFallOff, BossSoundHotSpot, BossSoundVolume, 1.0f);
  for (CSoundObject *pso : {&m_soWeapon0, &m_soWeapon1, &m_soWeapon2, &m_soWeapon3, &m_soWeapon4})
    pso->Set3DParameters(BossSoundFallOff, BossSoundHotSpot, WeaponSoundVolume, 1.0f);
  // Takes the place of the scripted flags from Main. Until this point the boss moves and collides
  // as the script needs, from here on as a fighter.
  SetPhysicsFlags(EPF_BOSS_FIGHT);
  SetCollisionFlags(ECF_BOSS_FIGHT);
  // An enemy that is already set is kept. With none set a player is looked for, and if that also
  // gives null the target is left as it is.
  if (m_penEnemy == nullptr) {
    CEntity *penPlayer = FixupCausedToPlayer(this, nullptr, FALSE);
    if (penPlayer != m_penEnemy.get()) SetTargetSoft(penPlayer);
  }
  Return(StatePreMainLoop, EReturn());
  return TRUE;
}

BOOL CDevil::BeWounded(const CEntityEvent &ee) {
  StopMoving();
  // The event may be read as EDamage only after its code has been checked. Any other event counts
  // as a damage of 0, which still selects an animation.
  const FLOAT fAmount = ee.ee_slEvent == EVENTCODE_EDamage ? static_cast<const EDamage &>(ee).fAmount : 0.0f;
  // The wait lasts as long as the chosen animation, so the wounded pose is played to its end
  // before the procedure goes on.
  SetTimerAfter(GetAnimLength(AnimForDamage(fAmount)));
  Jump(StateBeWounded, StateBeWounded_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::InitializeAttack(const CEntityEvent &ee) {
  // The first id is this class's procedure, the second the base's procedure that it replaces.
  // FALSE takes the target as named; asking for the override would lead straight back here.
  Jump(StateInitializeAttack, CEnemyBase::StateInitializeAttack, FALSE, ee);
  return TRUE;
}

// Without a target left it celebrates before it gives up.
BOOL CDevil::StopAttack(const CEntityEvent &ee) {
  if (m_penEnemy != nullptr) {
    Jump(StateStopAttack, CEnemyBase::StateStopAttack, FALSE, ee);
    return TRUE;
  }
  // A call and not a jump: this procedure stays on the stack, and the end of the celebration
  // brings control back to StopAttack_01.
  Call(StateStopAttack_01, StateCelebrate, FALSE, EVoid());
  return TRUE;
}

// --- start-up ---

BOOL CDevil::Main(const CEntityEvent &) {
  m_sptType = SPT_NONE;
  InitAsEditorModel();
  // Scripted physics and collision hold until PreMainLoop switches to the fighting flags.
  SetPhysicsFlags(EPF_BOSS_SCRIPTED);
  SetCollisionFlags(ECF_BOSS_SCRIPTED);
  SetFlags(GetFlags() | ENF_ALIVE);

  m_bBoss = TRUE;
  // Only the starting health depends on the intro; the maximum below is the same for both.
  SetHealth(m_bForIntro ? IntroHealth : FightHealth);
  m_fMaxHealth = FightHealth;
  m_fBlowUpAmount = NeverBlowsUp;
  m_iBodyParts = BodyParts;
  m_fDamageWounded = NeverWounded;
  en_fDensity = BossDensity;

  m_bHasUpperWeapons = FALSE;
  m_bRenderBeam = FALSE;
  m_bOnStartPosition = FALSE;
  m_tmGiveUp = Unreachable;
  m_tmDeathTime = -1.0f;

  SetComponents(this, *GetModelObject(), MODEL_DEVIL, TEXTURE_DEVIL, 0, 0, 0);
  GetModelObject()->StretchModel(FLOAT3D(ModelStretch, ModelStretch, ModelStretch));
  // Must come after the model is set and stretched, since it makes the entity take over the new
  // size. Called earlier, it would work from the unstretched model.
  ModelChangeNotify();
  StandingAnim();

  m_fWalkSpeed = 10.0f;
  m_aWalkRotateSpeed = 90.0f;
  m_fAttackRunSpeed = 8.0f;
  m_aAttackRotateSpeed = 90.0f;
  m_fCloseRunSpeed = 8.0f;
  m_aCloseRotateSpeed = 90.0f;
  m_fAttackDistance = AnyDistance;
  m_fCloseDistance = 50.0f;
  m_fStopDistance = 10.0f;
  m_fAttackFireTime = 10.0f;
  m_fCloseFireTime = 5.0f;
  m_fIgnoreRange = Unreachable;
  en_fAcceleration = BossAcceleration;
  en_fDeceleration = BossAcceleration;
  m_fLockOnEnemyTime = 0.05f;
  m_fPauseStretcher = 1.0f;
  // Makes the first StartFighting enter through the base's main loop.
  m_bWasOnceInMainLoop = FALSE;

  SetupLightSource();
  // A missing animation file costs only a warning; the set-up goes on and the boss still starts.
  try {
    m_aoLightAnimation.SetData_t(CTFileName("EFNMAnimations\\BasicEffects.ani", MARKER_LENGTH));
  } catch (const CTString &strError) {
    WarningMessage(Translate("ETRSCannot load Animations\\BasicEffects.ani: %s").c_str(), strError.c_str());
  }
  PlayLightAnim(LIGHT_ANIM_REST, 0);

  // The timer is set before the jump because the state jumped to only waits for it to run out.
  // Main then goes on in Main_02.
  SetTimerAfter(StartDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::H0x014c013c_Main_02(const CEntityEvent &) {
  m_iScore = 0.0f;
  // The intro boss takes its pose and goes straight to Main_04, without waiting for a trigger.
  if (m_bForIntro) {
    StartModelAnim(ANIM_INTRO_POSE, 0);
    Jump(StateMain_02, StateMain_04, FALSE, EInternal());
    return TRUE;
  }
  StartModelAnim(ANIM_WAIT_FOR_TRIGGER, 0);
  // The wait for the trigger has no time limit, so no timer may remain to disturb it.
  UnsetTimer();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

// Until its trigger the boss is only an editor model: nothing else starts it.
BOOL CDevil::H0x014c013d_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETrigger:
    Jump(StateMain_03, StateMain_04, FALSE, EInternal());
    return TRUE;
  // FALSE marks the event as not taken. Main is the lowest procedure at this time, so commands and
  // other events that arrive before the trigger have no effect on the state.
  default:
    return FALSE;
  }
}

// The intro and the triggered start meet here. The state has to be DS_NOT_EXISTING on leaving,
// because the event loop starts the city phase only from that value.
BOOL CDevil::H0x014c013e_Main_04(const CEntityEvent &) {
  SwitchToModel();
  m_dsDevilState = DS_NOT_EXISTING;
  UnsetTimer();
  // Jumping replaces Main on the stack, which is what puts the event loop at the bottom.
  Jump(StateMain_04, StateEventLoop, FALSE, EBegin());
  return TRUE;
}

// --- the event loop: at the bottom of the stack from the start on ---

BOOL CDevil::EventLoop(const CEntityEvent &ee) {
  // The event is handed through unchanged, so the EBegin sent by Main_04 is also the one that
  // EventLoop_01 starts on.
  Jump(StateEventLoop, StateEventLoop_01, FALSE, ee);
  return TRUE;
}

// What a called procedure's waits do not take reaches this wait; a call from here ends whatever ran above it.
// Every procedure it calls returns here, and the boss goes back to fighting.
BOOL CDevil::H0x014c0142_EventLoop_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    TraceEventLoop("Begin");
    // The intro boss gets no phase here and simply waits for events. For the others the state test
    // makes this happen once, since the next line moves the state on.
    if (!m_bForIntro && m_dsDevilState == DS_NOT_EXISTING) {
      // Set before the call, because the EReturn case reads it to tell the end of the city phase
      // from the end of any other.
      m_dsDevilState = DS_DESTROYING_CITY;
      Call(StateEventLoop_01, StateDestroyCity, FALSE, EVoid());
    }
    return TRUE;
  // A further trigger is taken here without effect; the boss can be started only once.
  case EVENTCODE_ETrigger:
    TraceEventLoop("Trigger");
    return TRUE;
  case EVENTCODE_EEnvironmentStart:
    Call(StateEventLoop_01, StateStartPyramidFight, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EHitBySpaceShipBeam:
    // The beam goes on after the death; a call from here would cut the death short.
    if (GetHealth() <= 0.0f) return TRUE;
    TraceEventLoop("Hit by space ship beam");
    // The call below cuts off an attack that may be showing its beam, and that attack no longer
    // gets the chance to switch it off. The death and regeneration cases clear it for the same
    // reason.
    m_bRenderBeam = FALSE;
    m_tmHitBySpaceShipBeam = _pTimer->CurrentTick();
    Call(StateEventLoop_01, StateHitBySpaceShipBeam, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    TraceEventLoop("Return");
    // Only the end of the city phase turns the state into DS_ENEMY. After other phases it stays as
    // it was, so a boss that regenerates and returns in the pyramid fight is still in the pyramid
    // fight.
    if (m_dsDevilState == DS_DESTROYING_CITY) {
      m_soSound.Set3DParameters(BossSoundFallOff, BossSoundHotSpot, BossSoundVolume, 1.0f);
      m_dsDevilState = DS_ENEMY;
      // A power that a command has already chosen is kept; only the not-attacking value is
      // replaced, as the boss is about to fight.
      if (m_dapAttackPower == DAP_NOT_ATTACKING) m_dapAttackPower = DAP_PLAYER_HUNT;
    }
    Call(StateEventLoop_01, StateStartFighting, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EDeath:
    // A death after the death has begun is taken and forgotten.
    if (GetFlags() & ENF_ALIVE) {
      TraceEventLoop("Death");
      m_bRenderBeam = FALSE;
      // A jump, unlike the calls in the other cases: the loop itself leaves the stack, so the end
      // of the death cannot come back as an EReturn and start the fight again.
      Jump(StateEventLoop_01, CEnemyBase::StateDie, FALSE, ee);
    }
    return TRUE;
  case EVENTCODE_ERegenerationImpuls:
    TraceEventLoop("Regeneration impulse");
    m_bRenderBeam = FALSE;
    Call(StateEventLoop_01, StateRegenerate, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EDevilCommand:
    CarryOutCommand(static_cast<const EDevilCommand &>(ee));
    return TRUE;
  default:
    return FALSE;
  }
}

// A command is carried out in whatever phase the boss is in: an order to act at another marker during the
// pyramid fight walks the script again.
void CDevil::CarryOutCommand(const EDevilCommand &eCommand) {
  const char *strCommand = DevilCommandType_enum.NameForValue(eCommand.eCommand);
  CTString strLine;
  strLine.PrintF("Devil command: %s", strCommand != nullptr ? strCommand : "");
  TraceEventLoop(strLine.c_str());
  // These four commands call a procedure and so end the running attack midway, before it can clean
  // up after itself. Its effects are therefore ended here first. The remaining commands let the
  // attack run on.
  if (eCommand.eCommand == DC_GRAB_LOWER_WEAPONS || eCommand.eCommand == DC_FORCE_ACTION ||
      eCommand.eCommand == DC_JUMP_INTO_PYRAMID || eCommand.eCommand == DC_TELEPORT_INTO_PYRAMID) {
    EndAttackEffects();
  }
  switch (eCommand.eCommand) {
  case DC_GRAB_LOWER_WEAPONS:
    // Power and state are set before the call. With DS_ENEMY already in place, the later EReturn
    // skips the city branch and leaves the low power as chosen.
    m_dapAttackPower = DAP_LOW_POWER_ATTACK;
    m_dsDevilState = DS_ENEMY;
    Call(StateEventLoop_01, StateGrabLowerWeapons, FALSE, EVoid());
    break;
  case DC_FORCE_ACTION:
    // Stored even when the command brings no entity, unlike the landing place below. The state is
    // not changed, so a boss ordered to act during a fight can still be hurt while it acts.
    m_penAction = eCommand.penEntity;
    Call(StateEventLoop_01, StateDestroyCity, FALSE, EVoid());
    break;
  case DC_STOP_MOVING:
    // A radius of 0 around the spot where it stands holds the boss there. Its target stays, so it
    // can go on attacking.
    m_vStartPosition = GetPlacement().pl_PositionVector;
    m_fAttackRadius = 0.0f;
    break;
  case DC_STOP_ATTACK:
    // This does not last beyond the next phase: when one returns, StartFighting looks for a player
    // again.
    SetTargetNone();
    break;
  case DC_JUMP_INTO_PYRAMID:
  case DC_TELEPORT_INTO_PYRAMID:
    StartModelAnim(ANIM_IDLE, 0);
    // A command without its marker keeps the last landing place.
    if (eCommand.penEntity != nullptr) m_plPyramidTarget = eCommand.penEntity->GetPlacement();
    // In this state ReceiveDamage lets nothing through. The usual way out is EEnvironmentStart,
    // which leads to StartPyramidFight.
    m_dsDevilState = DS_JUMPING_INTO_PYRAMID;
    Call(StateEventLoop_01,
         eCommand.eCommand == DC_JUMP_INTO_PYRAMID ? StateJumpIntoPyramid : StateTeleportIntoPyramid, FALSE,
         EVoid());
    break;
  default:
    // The radius commands are done in HandleEvent.
    break;
  }
}

// The first time the enemy base's main loop starts the fight (its watcher, start position and the replaced
// pre-main-loop); later the base's standard behaviour takes it up again.
BOOL CDevil::StartFighting(const CEntityEvent &) {
  SwitchToModel();
  if (!m_bWasOnceInMainLoop) {
    // Set before the jump, because the jump gives up this procedure and nothing after it would
    // run. The next call then takes the path below.
    m_bWasOnceInMainLoop = TRUE;
    Jump(StateStartFighting, CEnemyBase::StateMainLoop, FALSE, EVoid());
    return TRUE;
  }
  // The present enemy is offered first, and the target is set only if the answer differs, so a
  // player already being fought is not targeted anew.
  CEntity *penPlayer = FixupCausedToPlayer(this, m_penEnemy.get(), FALSE);
  if (penPlayer != m_penEnemy.get()) SetTargetSoft(penPlayer);
  Jump(StateStartFighting, CEnemyBase::StateStandardBehavior, FALSE, EVoid());
  return TRUE;
}

// Changing the state lifts the cap of the city fight: at a health of 40000 a hit of 30000 is now
// passed on whole instead of as 20000, and the boss can be killed. The fight itself is entered in
// the same way as before, through StartFighting.
BOOL CDevil::StartPyramidFight(const CEntityEvent &) {
  m_dsDevilState = DS_PYRAMID_FIGHT;
  Jump(StateStartPyramidFight, StateStartFighting, FALSE, EVoid());
  return TRUE;
}
