/*
 * Carries a launched projectile from its launch event to its removal, and loads the resources each
 * projectile type needs. Main copies the launch data, prepares the trail history and calls
 * SetUpByType; the following states record the start time and test the moving type against six
 * flight modes. After the flight, control passes to ExplodeByType, an optional lingering phase and
 * Destroy. m_prtType has to be set before the trail and the set-up, because both are chosen by it.
 * PrecacheProjectile stands apart: it works on a class and a type number, without a projectile.
 */
#include "projectiles/Projectile.h"

#include "common/ClassNames.h"
#include "particles/Particles.h"
#include "projectiles/BasicEffect.h"

#include <Engine/World/Timer.h>

// Only the two enum properties pass a description, the enum tables defined further down; the other
// entries have nullptr in that place.
VX_PROPERTIES(CProjectile){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1F501, m_penLauncher, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &ProjectileType_enum, 0x1F502, m_prtType, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &ProjectileMovingType_enum, 0x1F503, m_pmtMovingType, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1F504, m_penChainLink, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1F505, m_penTarget, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1F506, m_penLastHit, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F50A, m_fLaunchSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F50B, m_tmIgnoreLauncherUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F50C, m_fFlyTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F50D, m_fStartTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F50E, m_fDirectDamage, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F50F, m_fRangeDamage, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F510, m_fDamageHotSpot, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F511, m_fDamageFallOff, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F512, m_fSoundRange, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1F513, m_bExplode, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1F514, m_bHasLight, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1F515, m_bCanHitSameType, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1F516, m_bHitOnDeath, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F517, m_fLingerTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F518, m_fRotationSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F519, m_tmBoxChangeDelay, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F51A, m_tmFadeInTime, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1F51B, m_iBouncesLeft, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F51C, m_fStretch, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1F51E, m_soSound, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1F51F, m_soExplosionSound, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F523, m_fGuidedSpeed, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1F532, m_bWasOnCourse, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1F533, m_bBrushBurned, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1F5FF, m_penPredictionPair, "", 0, 0),
};
// clang-format off
VX_COMPONENTS(CProjectile){
    // Different identifiers can name the same file. MODEL_LASER and MODEL_CYBORG_LASER share one
    // model, TEXTURE_BLUE_LASER and TEXTURE_CYBORG_LASER one texture, and the flares of the
    // elemental's lava bomb and lava stone both use LavaBombFlare.tex. Exchanging such a file
    // therefore changes more than one component.
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_LIGHT, "EFNMClasses\\Light.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BLOOD_SPRAY, "EFNMClasses\\BloodSpray.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ROCKET, "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ROCKET, "EFNMModels\\Weapons\\RocketLauncher\\Projectile\\Rocket.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_FLYING, "EFNMSounds\\Weapons\\RocketFly.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BEAST_FLYING, "EFNMSounds\\Weapons\\ProjectileFly.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADE, "EFNMModels\\Weapons\\GrenadeLauncher\\Grenade\\Grenade.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRENADE, "EFNMModels\\Weapons\\GrenadeLauncher\\Grenade\\Grenade.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_GRENADE_BOUNCE, "EFNMModels\\Weapons\\GrenadeLauncher\\Sounds\\Bounce.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLAME, "EFNMModelsZT\\Weapons\\Flamer\\Projectile\\Invisible.mdl"),
    VX_COMPONENT(ECT_CLASS, CLASS_FLAME, "EFNMClasses\\Flame.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CATMAN_FIRE, "EFNMModels\\Enemies\\Catman\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CATMAN_FIRE, "EFNMModels\\Enemies\\Catman\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEADMAN_FIRECRACKER, "EFNMModels\\Enemies\\Headman\\Projectile\\FireCracker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HEADMAN_FIRECRACKER, "EFNMModels\\Enemies\\Headman\\Projectile\\Texture.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEADMAN_BLADE, "EFNMModels\\Enemies\\Headman\\Projectile\\Blade.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HEADMAN_BLADE, "EFNMModels\\Enemies\\Headman\\Projectile\\Blade.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEADMAN_BLADE_FLAME, "EFNMModels\\Enemies\\Headman\\Projectile\\FireTrail.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HEADMAN_BLADE_FLAME, "EFNMModels\\Enemies\\Headman\\Projectile\\FireTrail.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HEADMAN_BOMB, "EFNMModels\\Enemies\\Headman\\Projectile\\Bomb.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HEADMAN_BOMB, "EFNMModels\\Enemies\\Headman\\Projectile\\Bomb.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LAVA, "EFNMModels\\Effects\\Debris\\Lava01\\Lava.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LAVA, "EFNMModels\\Effects\\Debris\\Lava01\\Lava.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LAVA_FLARE, "EFNMModels\\Effects\\Debris\\Lava01\\LavaFlare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LAVA_FLARE, "EFNMModels\\Effects\\Debris\\Lava01\\Flare.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LASER, "EFNMModels\\Weapons\\Laser\\Projectile\\LaserProjectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GREEN_LASER, "EFNMModels\\Weapons\\Laser\\Projectile\\LaserProjectile.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLUE_LASER, "EFNMModels\\Weapons\\Laser\\Projectile\\LaserProjectileBlue.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BONEMAN_FIRE, "EFNMModels\\Enemies\\Boneman\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BONEMAN_FIRE, "EFNMModels\\Enemies\\Boneman\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_WOMAN_FIRE, "EFNMModels\\Enemies\\Woman\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WOMAN_FIRE, "EFNMModels\\Enemies\\Woman\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_DRAGONMAN_FIRE, "EFNMModels\\Enemies\\Dragonman\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DRAGONMAN_FIRE1, "EFNMModels\\Enemies\\Dragonman\\Projectile\\Projectile1.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DRAGONMAN_FIRE2, "EFNMModels\\Enemies\\Dragonman\\Projectile\\Projectile2.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELEM_STONE, "EFNMModels\\Enemies\\Elementals\\Projectile\\Stone.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELEM_ICE, "EFNMModels\\Enemies\\Elementals\\Projectile\\IcePyramid.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELEM_ICE_FLARE, "EFNMModels\\Enemies\\Elementals\\Projectile\\IcePyramidFlare.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELEM_LAVA_BOMB, "EFNMModels\\Enemies\\Elementals\\Projectile\\LavaBomb.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELEM_LAVA_BOMB_FLARE, "EFNMModels\\Enemies\\Elementals\\Projectile\\LavaBombFlare.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELEM_LAVA_STONE, "EFNMModels\\Enemies\\Elementals\\Projectile\\LavaStone.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_ELEM_LAVA_STONE_FLARE, "EFNMModels\\Enemies\\Elementals\\Projectile\\LavaStoneFlare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELEM_STONE, "EFNMModels\\Enemies\\Elementals\\Projectile\\Stone.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELEM_ICE, "EFNMModels\\Enemies\\Elementals\\Projectile\\IcePyramid.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELEM_LAVA_BOMB, "EFNMModels\\Enemies\\Elementals\\Projectile\\LavaBomb.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELEM_LAVA_BOMB_FLARE, "EFNMModels\\Enemies\\Elementals\\Projectile\\LavaBombFlare.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELEM_LAVA_STONE, "EFNMModels\\Enemies\\Elementals\\Projectile\\LavaStone.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ELEM_LAVA_STONE_FLARE, "EFNMModels\\Enemies\\Elementals\\Projectile\\LavaBombFlare.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HUANMAN_FIRE, "EFNMModels\\Enemies\\Huanman\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HUANMAN_FIRE, "EFNMModels\\Enemies\\Huanman\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_HUANMAN_FLARE, "EFNMModels\\Enemies\\Huanman\\Projectile\\Flare.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HUANMAN_FLARE, "EFNMTextures\\Effects\\Flares\\01\\WhiteRedRing66.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_FISHMAN_FIRE, "EFNMModels\\Enemies\\Fishman\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FISHMAN_FIRE, "EFNMModels\\Enemies\\Fishman\\Projectile\\Water.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_MANTAMAN_FIRE, "EFNMModels\\Enemies\\Mantaman\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MANTAMAN_FIRE, "EFNMModels\\Enemies\\Mantaman\\Projectile\\Water.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CYBORG_LASER, "EFNMModels\\Weapons\\Laser\\Projectile\\LaserProjectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CYBORG_LASER, "EFNMModels\\Weapons\\Laser\\Projectile\\LaserProjectileBlue.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CYBORG_BOMB, "EFNMModels\\Enemies\\Cyborg\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CYBORG_BOMB, "EFNMModels\\Enemies\\Cyborg\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRUNT_PROJECTILE, "EFNMModelsZT\\Enemies\\Grunt\\Projectile\\GruntProjectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRUNT_PROJECTILE_01, "EFNMModelsZT\\Enemies\\Grunt\\Projectile\\GruntProjectileSoldier.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRUNT_PROJECTILE_02, "EFNMModelsZT\\Enemies\\Grunt\\Projectile\\GruntProjectileCommander.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BEAST_FIRE, "EFNMModels\\Enemies\\Beast\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BEAST_FIRE, "EFNMModels\\Enemies\\Beast\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BEAST_BIG_FIRE, "EFNMModels\\Enemies\\Beast\\Projectile\\ProjectileBig.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEMON_FIREBALL, "EFNMModelsZT\\Enemies\\Demon\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DEMON_FIREBALL, "EFNMModelsZT\\Enemies\\Demon\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_DEMON_FLYING, "EFNMSoundsZT\\Weapons\\ProjectileFly.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_SHOOTER_WOODEN_DART, "EFNMModelsZT\\Enemies\\Shooters\\Arrow01.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SHOOTER_WOODEN_DART, "EFNMModelsZT\\Enemies\\Shooters\\Arrow01.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GUFFY_PROJECTILE, "EFNMModelsZT\\Enemies\\Guffy\\Projectile\\GuffyProjectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GUFFY_PROJECTILE, "EFNMModelsZT\\Enemies\\Guffy\\Projectile\\GuffyProjectile.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LARVA_PROJECTILE, "EFNMModelsZT\\Enemies\\MechaLarva\\Projectile\\Projectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LARVA_PROJECTILE, "EFNMModelsZT\\Enemies\\MechaLarva\\Projectile\\Projectile.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LARVA_PLASMA_GUN, "EFNMModelsZT\\Enemies\\MechaLarva\\Weapons\\PlasmaGun.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LARVA_PLASMA_GUN, "EFNMModelsZT\\Enemies\\MechaLarva\\Weapons\\PlasmaGun.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LARVA_TAIL, "EFNMModelsZT\\Enemies\\MechaLarva\\Projectile\\TailProjectile.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LARVA_TAIL, "EFNMModelsZT\\Enemies\\MechaLarva\\Projectile\\TailProjectile.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_LARVA_TAIL, "EFNMModelsZT\\Enemies\\MechaLarva\\Sounds\\Squeak.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_AIRELEMENTAL_WIND, "EFNMModelsZT\\Enemies\\AirElemental\\Projectile\\WindBlast.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_AIRELEMENTAL_WIND, "EFNMModelsZT\\Enemies\\AirElemental\\Projectile\\WindBlast.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_METEOR_BLAST, "EFNMSoundsZT\\Weapons\\MeteorBlast.wav"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_BW_RIPLES01, "EFNMModels\\ReflectionTextures\\BWRiples01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_BW_RIPLES02, "EFNMModels\\ReflectionTextures\\BWRiples02.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_LIGHT_METAL01, "EFNMModels\\ReflectionTextures\\LightMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_LIGHT_BLUE_METAL01, "EFNMModels\\ReflectionTextures\\LightBlueMetal01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_DARK_METAL, "EFNMModels\\ReflectionTextures\\DarkMetal.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_REFLECTION_PURPLE01, "EFNMModels\\ReflectionTextures\\Purple01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR_WEAK, "EFNMModels\\SpecularTextures\\Weak.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR_MEDIUM, "EFNMModels\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR_STRONG, "EFNMModels\\SpecularTextures\\Strong.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Vector.tex"),
};
// clang-format on
VX_STATE_TABLE(CProjectile);
// PrecacheProjectile is hooked in here; the number it receives as iUser is read as a
// ProjectileType.
VX_CLASS_RECORD(CProjectile, VX_PROPERTY_COUNT(CProjectile), VX_COMPONENT_COUNT(CProjectile),
                CMovableModelEntity_DLLClass, CLASSNAME_PROJECTILE, "", 501, &VxNoHook, &VxNoHook,
                &PrecacheProjectile, &VxNoWorldHook, &VxNoWorldHook);

VX_DEFINE_EVENT(ELaunchProjectile, EVENTCODE_ELaunchProjectile)

// The editor lists the types in this order, the commander's laser after the soldier's.
// clang-format off
VX_ENUM_VALUES(ProjectileType){
    {PRT_ROCKET, "Rocket"},
    {PRT_GRENADE, "Grenade"},
    {PRT_FLAME, "Flame"},
    {PRT_LASER_RAY, "Laser"},
    {PRT_WALKER_ROCKET, "WalkerRocket"},
    {PRT_CATMAN_FIRE, "Catman"},
    {PRT_HEADMAN_FIRECRACKER, "Firecracker"},
    {PRT_HEADMAN_ROCKETMAN, "Rocketman"},
    {PRT_HEADMAN_BOMBER, "Bomber"},
    {PRT_BONEMAN_FIRE, "Boneman"},
    {PRT_WOMAN_FIRE, "Woman"},
    {PRT_DRAGONMAN_FIRE, "Dragonman"},
    {PRT_DRAGONMAN_STRONG_FIRE, "Dragonman Strong"},
    {PRT_STONEMAN_FIRE, "Stoneman"},
    {PRT_STONEMAN_BIG_FIRE, "Stoneman Big"},
    {PRT_STONEMAN_LARGE_FIRE, "Stoneman Large"},
    {PRT_LAVAMAN_BIG_BOMB, "Lavaman Big Bomb"},
    {PRT_LAVAMAN_BOMB, "Lavaman Bomb"},
    {PRT_LAVAMAN_STONE, "Lavaman Stone"},
    {PRT_ICEMAN_FIRE, "Iceman"},
    {PRT_ICEMAN_BIG_FIRE, "Iceman Big"},
    {PRT_ICEMAN_LARGE_FIRE, "Iceman Large"},
    {PRT_HUANMAN_FIRE, "Huanman"},
    {PRT_FISHMAN_FIRE, "Fishman"},
    {PRT_MANTAMAN_FIRE, "Mantaman"},
    {PRT_CYBORG_LASER, "Cyborg Laser"},
    {PRT_CYBORG_BOMB, "Cyborg Bomb"},
    {PRT_LAVA_COMET, "Lava Comet"},
    {PRT_BEAST_PROJECTILE, "Beast Projectile"},
    {PRT_BEAST_BIG_PROJECTILE, "Beast Big Projectile"},
    {PRT_BEAST_DEBRIS, "Beast Debris"},
    {PRT_BEAST_BIG_DEBRIS, "Beast Big Debris"},
    {PRT_DEVIL_LASER, "Devil Laser"},
    {PRT_DEVIL_ROCKET, "Devil Rocket"},
    {PRT_DEVIL_GUIDED_PROJECTILE, "Devil Guided Projectile"},
    {PRT_GRUNT_PROJECTILE_SOL, "Grunt Soldier Laser"},
    {PRT_GRUNT_PROJECTILE_COM, "Grunt Commander Laser"},
    {PRT_GUFFY_PROJECTILE, "Guffy Projectile"},
    {PRT_DEMON_FIREBALL, "Demon Fireball"},
    {PRT_DEMON_FIREBALL_DEBRIS, "Demon Fireball Debris"},
    {PRT_SHOOTER_WOODEN_DART, "Shooter Wooden Dart"},
    {PRT_SHOOTER_FIREBALL, "Shooter Fireball"},
    {PRT_SHOOTER_FLAME, "Shooter Flame"},
    {PRT_LARVA_PLASMA, "MechaLarva Plasma"},
    {PRT_LARVA_TAIL_PROJECTILE, "MechaLarva Tail Projectile"},
    {PRT_AIRELEMENTAL_WIND, "Air Elemental Wind Blast"},
    {PRT_AFTERBURNER_DEBRIS, "Afterburner debris"},
    {PRT_METEOR, "Meteor"},
};
// The exported names are empty.
VX_ENUM_VALUES(ProjectileMovingType){
    {MoveFly, ""},
    {MoveSlide, ""},
    {MoveGuided, ""},
    {MoveGuidedFast, ""},
    {MoveFlyRebounding, ""},
    {MoveGuidedSlide, ""},
};
// clang-format on
VX_DEFINE_ENUM(ProjectileType);
VX_DEFINE_ENUM(ProjectileMovingType);

namespace {

// The launcher is spared this long, unless something is touched first.
constexpr TIME LauncherSpared = 1.0f;
using C = CProjectile;

} // namespace

CProjectile::CProjectile() = default;
CProjectile::~CProjectile() = default;

// Main replaces launcher, type, launch speed and stretch from the launch event and sets
// m_tmIgnoreLauncherUntil itself; the other values stand until a later step changes them. The
// linger time of 0 matters at the end of the life: with it Main_23 skips the lingering phase.
void CProjectile::SetDefaultProperties() {
  m_penLauncher = nullptr;
  m_prtType = PRT_ROCKET;
  m_pmtMovingType = MoveFly;
  m_penChainLink = nullptr;
  m_penTarget = nullptr;
  m_penLastHit = nullptr;
  m_fLaunchSpeed = 0.0f;
  m_tmIgnoreLauncherUntil = 0.0f;
  m_fFlyTime = 0.0f;
  m_fStartTime = 0.0f;
  m_fDirectDamage = 0.0f;
  m_fRangeDamage = 0.0f;
  m_fDamageHotSpot = 0.0f;
  m_fDamageFallOff = 0.0f;
  m_fSoundRange = 0.0f;
  m_bExplode = FALSE;
  // Main lights the projectile only if this has become TRUE by the time SetUpByType returns.
  m_bHasLight = FALSE;
  m_bCanHitSameType = FALSE;
  m_bHitOnDeath = FALSE;
  m_fLingerTime = 0.0f;
  m_fRotationSpeed = 0.0f;
  m_tmBoxChangeDelay = 0.0f;
  m_tmFadeInTime = 0.0f;
  m_iBouncesLeft = 0;
  m_fStretch = 1.0f;
  m_fGuidedSpeed = 30.0f;
  m_bWasOnCourse = TRUE;
  m_bBrushBurned = FALSE;
  m_penPredictionPair = nullptr;
  VX_OWN_SOUND_OBJECTS(CProjectile);
  CMovableModelEntity::SetDefaultProperties();
}

CEntity *CProjectile::GetPredictionPair() {
  return m_penPredictionPair.get();
}

void CProjectile::SetPredictionPair(CEntity *penPair) {
  m_penPredictionPair = penPair;
}

// --- Main ---

BOOL CProjectile::Main(const CEntityEvent &ee) {
  // The cast is valid only for this event code. Started with another event, the projectile keeps
  // what the members already hold, by default a rocket with launch speed 0 and no launcher.
  if (ee.ee_slEvent == EVENTCODE_ELaunchProjectile) {
    const ELaunchProjectile &eLaunch = static_cast<const ELaunchProjectile &>(ee);
    m_penLauncher = eLaunch.penLauncher;
    m_prtType = eLaunch.prtType;
    m_fLaunchSpeed = eLaunch.fSpeed;
    m_fStretch = eLaunch.fStretch;
  }
  SetPredictable(TRUE);
  // An absolute time, not a duration: for a launch at 12.0 it is 13.0.
  m_tmIgnoreLauncherUntil = _pTimer->CurrentTick() + LauncherSpared;
  // Cleared at the start so that no earlier hit is carried into this flight.
  m_penLastHit = nullptr;

  // The histories of past positions the trails draw along.
  switch (m_prtType) {
  // The grouping follows the kind of trail, not who fires it: a walker's rocket, a catman's fire
  // and a wooden dart all keep the rocket's history.
  case PRT_ROCKET:
  case PRT_WALKER_ROCKET:
  case PRT_CATMAN_FIRE:
  case PRT_DEVIL_ROCKET:
  case PRT_SHOOTER_WOODEN_DART:
    Particles_RocketTrail_Prepare(this);
    break;
  case PRT_GRENADE:
    Particles_GrenadeTrail_Prepare(this);
    break;
  // The big beast projectile is in this group and the small one in the next, so the two do not
  // share a trail.
  case PRT_HEADMAN_FIRECRACKER:
  case PRT_BEAST_BIG_PROJECTILE:
  case PRT_DEVIL_GUIDED_PROJECTILE:
  case PRT_DEMON_FIREBALL:
    Particles_FirecrackerTrail_Prepare(this);
    break;
  case PRT_HEADMAN_ROCKETMAN:
  case PRT_BEAST_PROJECTILE:
  case PRT_SHOOTER_FIREBALL:
    Particles_Fireball01Trail_Prepare(this);
    break;
  case PRT_HEADMAN_BOMBER:
    Particles_BombTrail_Prepare(this);
    break;
  // The lavaman's stone is not listed with his bombs: it falls to the default and gets no history.
  case PRT_LAVAMAN_BIG_BOMB:
  case PRT_LAVAMAN_BOMB:
    Particles_LavaBombTrail_Prepare(this);
    break;
  case PRT_LAVA_COMET:
    Particles_LavaTrail_Prepare(this);
    break;
  // Lasers, flames, ice and stones, among others, pass through here without a history. A type that
  // is to draw one of these trails needs a case above, with the Prepare call that matches its
  // drawing.
  default:
    break;
  }

  // Needs m_prtType, so it comes after the event has been read. Main itself assigns neither
  // m_bHasLight nor m_pmtMovingType, so the light test below and the flight tests in the later
  // states have to come after this call.
  SetUpByType();
  // TRUE lights the projectile for its flight; Main_23 calls the same method with FALSE once the
  // flight is over.
  if (m_bHasLight) SetupLightSource(TRUE);
  // The launch event is not passed on: the next state gets a plain EInternal, so whatever later
  // states need from the launch must be in the members by now.
  Jump(StateMain, StateMain_01, FALSE, EInternal());
  return TRUE;
}

BOOL CProjectile::H0x01f50019_Main_01(const CEntityEvent &) {
  // Taken once the set-up is done, just before the first flight test.
  m_fStartTime = _pTimer->CurrentTick();
  Jump(StateMain_01, StateMain_02, FALSE, EInternal());
  return TRUE;
}

// The flight dispatch: Main tests the moving types in this order; each test is followed by its wait, which
// calls the type's flight procedure, and the step to the next test.
BOOL CProjectile::TestFlight(ProjectileMovingType pmtFlight, SLONG slTest, SLONG slWait, SLONG slNext) {
  // The member is read again for each test, not copied at launch. With MoveFly the tests in
  // Main_02 and Main_05 fail and pass on to Main_04 and Main_07; the one in Main_08 succeeds and
  // goes to the wait, Main_09.
  if (m_pmtMovingType == pmtFlight) {
    // The wait gets EBegin as its first event, its signal to start the flight; a failed test moves
    // on with EInternal and never enters the wait.
    Jump(slTest, slWait, FALSE, EBegin());
  } else {
    Jump(slTest, slNext, FALSE, EInternal());
  }
  return TRUE;
}

// The tests sit three states apart: test, wait, step onward. Here these are 02, 03 and 04, and the
// next test is 05. The states passed in have to keep that pattern, or a test would lead into the
// wait of another moving type.
BOOL CProjectile::H0x01f5001a_Main_02(const CEntityEvent &) {
  return TestFlight(MoveGuided, StateMain_02, StateMain_03, StateMain_04);
}

BOOL CProjectile::H0x01f5001d_Main_05(const CEntityEvent &) {
  return TestFlight(MoveGuidedFast, StateMain_05, StateMain_06, StateMain_07);
}

// MoveFly is the value SetDefaultProperties leaves, so a projectile that is given no other moving
// type flies from here.
BOOL CProjectile::H0x01f50020_Main_08(const CEntityEvent &) {
  return TestFlight(MoveFly, StateMain_08, StateMain_09, StateMain_10);
}

BOOL CProjectile::H0x01f50023_Main_11(const CEntityEvent &) {
  return TestFlight(MoveSlide, StateMain_11, StateMain_12, StateMain_13);
}

BOOL CProjectile::H0x01f50026_Main_14(const CEntityEvent &) {
  return TestFlight(MoveFlyRebounding, StateMain_14, StateMain_15, StateMain_16);
}

// The last test. The six together cover each value listed for ProjectileMovingType. A new moving
// type needs its own test and wait; without them it would fail all six and go on to Main_19
// without any flight.
BOOL CProjectile::H0x01f50029_Main_17(const CEntityEvent &) {
  return TestFlight(MoveGuidedSlide, StateMain_17, StateMain_18, StateMain_19);
}

// After the flight: the type's explosion.
BOOL CProjectile::H0x01f5002e_Main_22(const CEntityEvent &) {
  // Runs before Main_23, so the model, the speed and the collision flags have not yet been taken
  // away when the explosion is made.
  ExplodeByType();
  Jump(StateMain_22, StateMain_23, FALSE, EInternal());
  return TRUE;
}

// Lingering: invisible and still, the trail still drawn, the rockets' light dark.
BOOL CProjectile::H0x01f5002f_Main_23(const CEntityEvent &) {
  // The default of 0 takes this way out, straight to Main_26 and removal, without a wait.
  if (m_fLingerTime <= 0.0f) {
    Jump(StateMain_23, StateMain_26, FALSE, EInternal());
    return TRUE;
  }
  // The entity has to live on for its trail to be drawn, so it is hidden here instead of being
  // destroyed.
  SwitchToEditorModel();
  // Without this the hidden projectile would keep the motion it had and take the trail along with
  // it.
  ForceFullStop();
  // With no collision flags left, the invisible projectile does not collide with anything while it
  // waits.
  SetCollisionFlags(0);
  // The same condition as in Main, so the light is changed only where one was set up.
  if (m_bHasLight) SetupLightSource(FALSE);
  // Set before the jump, so the wait is entered with its timer already running. The test at the
  // top has made sure that the time is above 0.
  SetTimerAfter(m_fLingerTime);
  Jump(StateMain_23, StateMain_24, FALSE, EBegin());
  return TRUE;
}

BOOL CProjectile::H0x01f50032_Main_26(const CEntityEvent &) {
  // Destroy removes the entity from the world, and Return then ends Main. Without a linger time
  // this state follows Main_23 directly.
  Destroy();
  Return(StateMain_26, EVoid());
  return TRUE;
}

// --- precache ---

void PrecacheProjectile(CDLLEntityClass *pdec, INDEX iUser) {
  // Helper for the cases below. Each basic effect is requested with its own type as the second
  // argument, much as iUser selects the projectile type here, so an effect left out of a case's
  // list is not requested by that case.
  auto effects = [&](std::initializer_list<BasicEffectType> abet) {
    for (BasicEffectType bet : abet)
      pdec->PrecacheClass(C::CLASS_BASIC_EFFECT, bet);
  };
  auto spray = [&]() { pdec->PrecacheClass(C::CLASS_BLOOD_SPRAY); };
  // Shared by the three lavaman types and the lava comet. It loads stones and bombs together, each
  // with its flare, so any of the four types brings in the whole set, including the shockwave
  // effect and the blood spray.
  auto lavaBombs = [&]() {
    pdec->PrecacheModels({C::MODEL_ELEM_LAVA_STONE, C::MODEL_ELEM_LAVA_STONE_FLARE, C::MODEL_ELEM_LAVA_BOMB,
                          C::MODEL_ELEM_LAVA_BOMB_FLARE});
    pdec->PrecacheTextures({C::TEXTURE_ELEM_LAVA_STONE, C::TEXTURE_ELEM_LAVA_STONE_FLARE,
                            C::TEXTURE_ELEM_LAVA_BOMB, C::TEXTURE_ELEM_LAVA_BOMB_FLARE});
    effects({BET_SHOCKWAVE});
    spray();
  };

  // These reflection textures and the specular ones after them stand outside the switch, so they
  // are loaded whatever the type is.
  pdec->PrecacheTextures({C::TEXTURE_REFLECTION_BW_RIPLES01, C::TEXTURE_REFLECTION_BW_RIPLES02,
                          C::TEXTURE_REFLECTION_LIGHT_METAL01, C::TEXTURE_REFLECTION_LIGHT_BLUE_METAL01,
                          C::TEXTURE_REFLECTION_DARK_METAL, C::TEXTURE_REFLECTION_PURPLE01});
  pdec->PrecacheTextures({C::TEXTURE_SPECULAR_WEAK, C::TEXTURE_SPECULAR_MEDIUM, C::TEXTURE_SPECULAR_STRONG});

  // One call loads for the case of one type, so code that fires several types has to ask for each
  // case it needs. Every type in the editor's list has a case, which leaves the default for
  // numbers outside that list.
  switch ((ProjectileType)iUser) {
  // The three rockets share everything. They load a flying sound where the grenade below loads its
  // bounce; both cases have the stain and the shockwave in common, but each has its own explosion
  // and plane effect.
  case PRT_ROCKET:
  case PRT_WALKER_ROCKET:
  case PRT_DEVIL_ROCKET:
    pdec->PrecacheModels({C::MODEL_ROCKET});
    pdec->PrecacheTextures({C::TEXTURE_ROCKET});
    pdec->PrecacheSounds({C::SOUND_FLYING});
    effects({BET_ROCKET, BET_EXPLOSIONSTAIN, BET_SHOCKWAVE, BET_ROCKET_PLANE});
    break;
  case PRT_GRENADE:
    pdec->PrecacheModels({C::MODEL_GRENADE});
    pdec->PrecacheTextures({C::TEXTURE_GRENADE});
    pdec->PrecacheSounds({C::SOUND_GRENADE_BOUNCE});
    effects({BET_GRENADE, BET_EXPLOSIONSTAIN, BET_SHOCKWAVE, BET_GRENADE_PLANE});
    break;
  // Besides the model a second entity class is loaded here, Flame.ecl. No texture of its own is
  // requested for the projectile, whose model file is Invisible.mdl.
  case PRT_FLAME:
  case PRT_SHOOTER_FLAME:
    pdec->PrecacheModels({C::MODEL_FLAME});
    pdec->PrecacheClass(C::CLASS_FLAME);
    break;
  // Loads the green texture only; the blue one comes with the cyborg and devil lasers further
  // down.
  case PRT_LASER_RAY:
    pdec->PrecacheModels({C::MODEL_LASER});
    pdec->PrecacheTextures({C::TEXTURE_GREEN_LASER});
    effects({BET_LASERWAVE});
    break;
  // Shares the rocket's trail history in Main, yet loads neither a flying sound nor an explosion
  // effect.
  case PRT_CATMAN_FIRE:
    pdec->PrecacheModels({C::MODEL_CATMAN_FIRE});
    pdec->PrecacheTextures({C::TEXTURE_CATMAN_FIRE});
    break;
  case PRT_HEADMAN_FIRECRACKER:
    pdec->PrecacheModels({C::MODEL_HEADMAN_FIRECRACKER});
    pdec->PrecacheTextures({C::TEXTURE_HEADMAN_FIRECRACKER});
    break;
  // The blade and its fire trail are separate models, each with a texture of its own, so both
  // pairs have to be loaded.
  case PRT_HEADMAN_ROCKETMAN:
    pdec->PrecacheModels({C::MODEL_HEADMAN_BLADE});
    pdec->PrecacheTextures({C::TEXTURE_HEADMAN_BLADE});
    pdec->PrecacheModels({C::MODEL_HEADMAN_BLADE_FLAME});
    pdec->PrecacheTextures({C::TEXTURE_HEADMAN_BLADE_FLAME});
    break;
  // Unlike the grenade, the bomb loads no shockwave and no bounce sound, but it shares the
  // grenade's stain and plane effect.
  case PRT_HEADMAN_BOMBER:
    pdec->PrecacheModels({C::MODEL_HEADMAN_BOMB});
    pdec->PrecacheTextures({C::TEXTURE_HEADMAN_BOMB});
    effects({BET_BOMB, BET_EXPLOSIONSTAIN, BET_GRENADE_PLANE});
    break;
  case PRT_BONEMAN_FIRE:
    pdec->PrecacheModels({C::MODEL_BONEMAN_FIRE});
    pdec->PrecacheTextures({C::TEXTURE_BONEMAN_FIRE});
    break;
  case PRT_WOMAN_FIRE:
    pdec->PrecacheModels({C::MODEL_WOMAN_FIRE});
    pdec->PrecacheTextures({C::TEXTURE_WOMAN_FIRE});
    break;
  // Both strengths load both textures, so asking for either type covers the two.
  case PRT_DRAGONMAN_FIRE:
  case PRT_DRAGONMAN_STRONG_FIRE:
    pdec->PrecacheModels({C::MODEL_DRAGONMAN_FIRE});
    pdec->PrecacheTextures({C::TEXTURE_DRAGONMAN_FIRE1, C::TEXTURE_DRAGONMAN_FIRE2});
    break;
  // The three sizes use one model and one texture, so a request for one covers the others.
  case PRT_STONEMAN_FIRE:
  case PRT_STONEMAN_BIG_FIRE:
  case PRT_STONEMAN_LARGE_FIRE:
    pdec->PrecacheModels({C::MODEL_ELEM_STONE});
    pdec->PrecacheTextures({C::TEXTURE_ELEM_STONE});
    break;
  case PRT_LAVAMAN_BIG_BOMB:
  case PRT_LAVAMAN_BOMB:
  case PRT_LAVAMAN_STONE:
    lavaBombs();
    break;
  // Ice has a flare model besides its body but only one texture in the list, while the stone above
  // has no flare at all.
  case PRT_ICEMAN_FIRE:
  case PRT_ICEMAN_BIG_FIRE:
  case PRT_ICEMAN_LARGE_FIRE:
    pdec->PrecacheModels({C::MODEL_ELEM_ICE, C::MODEL_ELEM_ICE_FLARE});
    pdec->PrecacheTextures({C::TEXTURE_ELEM_ICE});
    break;
  // The flare's texture lies in the general effects folder, unlike the other three files, which
  // are in the enemy's own.
  case PRT_HUANMAN_FIRE:
    pdec->PrecacheModels({C::MODEL_HUANMAN_FIRE});
    pdec->PrecacheTextures({C::TEXTURE_HUANMAN_FIRE});
    pdec->PrecacheModels({C::MODEL_HUANMAN_FLARE});
    pdec->PrecacheTextures({C::TEXTURE_HUANMAN_FLARE});
    break;
  case PRT_FISHMAN_FIRE:
    pdec->PrecacheModels({C::MODEL_FISHMAN_FIRE});
    pdec->PrecacheTextures({C::TEXTURE_FISHMAN_FIRE});
    break;
  // Built like the fishman's case, but with separate files: both textures are called Water.tex and
  // lie in different folders, so loading one does not cover the other.
  case PRT_MANTAMAN_FIRE:
    pdec->PrecacheModels({C::MODEL_MANTAMAN_FIRE});
    pdec->PrecacheTextures({C::TEXTURE_MANTAMAN_FIRE});
    break;
  // Laser and bomb are loaded together for all three types, so the devil's laser brings in the
  // bomb and its explosion effects as well.
  case PRT_CYBORG_LASER:
  case PRT_CYBORG_BOMB:
  case PRT_DEVIL_LASER:
    pdec->PrecacheModels({C::MODEL_CYBORG_LASER});
    pdec->PrecacheTextures({C::TEXTURE_CYBORG_LASER});
    pdec->PrecacheModels({C::MODEL_CYBORG_BOMB});
    pdec->PrecacheTextures({C::TEXTURE_CYBORG_BOMB});
    effects({BET_BOMB, BET_EXPLOSIONSTAIN, BET_GRENADE_PLANE});
    break;
  // The comet takes the whole lava bomb set and adds a lava model with a flare of its own.
  case PRT_LAVA_COMET:
    lavaBombs();
    pdec->PrecacheModels({C::MODEL_LAVA});
    pdec->PrecacheTextures({C::TEXTURE_LAVA});
    pdec->PrecacheModels({C::MODEL_LAVA_FLARE});
    pdec->PrecacheTextures({C::TEXTURE_LAVA_FLARE});
    effects({BET_SHOCKWAVE});
    spray();
    break;
  // The debris shares the case of the projectile, so loading one covers the other.
  case PRT_BEAST_PROJECTILE:
  case PRT_BEAST_DEBRIS:
    pdec->PrecacheSounds({C::SOUND_BEAST_FLYING});
    pdec->PrecacheModels({C::MODEL_BEAST_FIRE});
    pdec->PrecacheTextures({C::TEXTURE_BEAST_FIRE});
    effects({BET_CANNON});
    break;
  // The same model and sound as the small projectile; the difference lies in the texture and in
  // BET_LIGHT_CANNON instead of BET_CANNON. The devil's guided projectile and the shooter's
  // fireball use this set too, so a change here reaches all four types.
  case PRT_BEAST_BIG_PROJECTILE:
  case PRT_BEAST_BIG_DEBRIS:
  case PRT_DEVIL_GUIDED_PROJECTILE:
  case PRT_SHOOTER_FIREBALL:
    pdec->PrecacheSounds({C::SOUND_BEAST_FLYING});
    pdec->PrecacheModels({C::MODEL_BEAST_FIRE});
    pdec->PrecacheTextures({C::TEXTURE_BEAST_BIG_FIRE});
    effects({BET_LIGHT_CANNON});
    break;
  // Soldier and commander differ in the texture alone; model and effect are the same. They are
  // separate cases, so each loads only its own texture.
  case PRT_GRUNT_PROJECTILE_SOL:
    pdec->PrecacheModels({C::MODEL_GRUNT_PROJECTILE});
    pdec->PrecacheTextures({C::TEXTURE_GRUNT_PROJECTILE_01});
    effects({BET_LASERWAVE});
    break;
  case PRT_GRUNT_PROJECTILE_COM:
    pdec->PrecacheModels({C::MODEL_GRUNT_PROJECTILE});
    pdec->PrecacheTextures({C::TEXTURE_GRUNT_PROJECTILE_02});
    effects({BET_LASERWAVE});
    break;
  // Borrows the rocket's flying sound and explosion effect, but not its stain, shockwave or plane
  // effect.
  case PRT_GUFFY_PROJECTILE:
    pdec->PrecacheSounds({C::SOUND_FLYING});
    pdec->PrecacheModels({C::MODEL_GUFFY_PROJECTILE});
    pdec->PrecacheTextures({C::TEXTURE_GUFFY_PROJECTILE});
    effects({BET_ROCKET});
    break;
  // As with the beast, one case serves both the fireball and its debris.
  case PRT_DEMON_FIREBALL:
  case PRT_DEMON_FIREBALL_DEBRIS:
    pdec->PrecacheSounds({C::SOUND_DEMON_FLYING});
    pdec->PrecacheModels({C::MODEL_DEMON_FIREBALL});
    pdec->PrecacheTextures({C::TEXTURE_DEMON_FIREBALL});
    effects({BET_LIGHT_CANNON});
    break;
  case PRT_SHOOTER_WOODEN_DART:
    pdec->PrecacheModels({C::MODEL_SHOOTER_WOODEN_DART});
    pdec->PrecacheTextures({C::TEXTURE_SHOOTER_WOODEN_DART});
    break;
  // The flying sound and the effect are those of the demon's fireball; only the model and the
  // texture are its own.
  case PRT_LARVA_PLASMA:
    pdec->PrecacheSounds({C::SOUND_DEMON_FLYING});
    pdec->PrecacheModels({C::MODEL_LARVA_PROJECTILE});
    pdec->PrecacheTextures({C::TEXTURE_LARVA_PROJECTILE});
    effects({BET_LIGHT_CANNON});
    break;
  // The sound comes from the larva's own folder, and no general flying sound is loaded. The effect
  // is BET_CANNON, where the plasma above has BET_LIGHT_CANNON.
  case PRT_LARVA_TAIL_PROJECTILE:
    pdec->PrecacheSounds({C::SOUND_LARVA_TAIL});
    pdec->PrecacheModels({C::MODEL_LARVA_TAIL});
    pdec->PrecacheTextures({C::TEXTURE_LARVA_TAIL});
    effects({BET_CANNON});
    break;
  // Requests neither sound nor effect; the shared reflection and specular textures from the top
  // are loaded all the same.
  case PRT_AIRELEMENTAL_WIND:
    pdec->PrecacheModels({C::MODEL_AIRELEMENTAL_WIND});
    pdec->PrecacheTextures({C::TEXTURE_AIRELEMENTAL_WIND});
    break;
  // Model and texture are the editor's marker files, and no sound or effect goes with them.
  case PRT_AFTERBURNER_DEBRIS:
    pdec->PrecacheModels({C::MODEL_MARKER});
    pdec->PrecacheTextures({C::TEXTURE_MARKER});
    break;
  // The one type that loads two sounds, the rockets' flying sound and a blast. Its body is the
  // lava bomb without the flare, so it lists that model itself instead of calling lavaBombs, which
  // would load the stones as well.
  case PRT_METEOR:
    pdec->PrecacheSounds({C::SOUND_FLYING, C::SOUND_METEOR_BLAST});
    pdec->PrecacheModels({C::MODEL_ELEM_LAVA_BOMB});
    pdec->PrecacheTextures({C::TEXTURE_ELEM_LAVA_BOMB});
    spray();
    effects({BET_CANNON});
    break;
  // Reached only by a number that names no listed type; the shared textures have been requested by
  // then, and nothing more is added.
  default:
    break;
  }
}
