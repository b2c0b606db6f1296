/*
 * Shows one short-lived effect, such as an explosion, a stain, a bullet hit or a burst of
 * particles, chosen by the type in the spawn event. Main copies the event into members, a set-up
 * method for the type's group picks model, sound, orientation and times, and the light is built
 * last. EffectLife then runs on those times: wait, fade, let the sound play out, let particles
 * linger, and the entity is destroyed. A time left at zero skips its phase, so a set-up describes
 * a whole life by filling in members.
 */
#include "projectiles/BasicEffect.h"

#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "level/MovingBrush.h"
#include "particles/Particles.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>

// The ids do not run in table order: 0x25909 stands between 0x25905 and 0x25906. Keep an entry's
// id with its member when moving entries. The light source has no entry; Read_t builds it again
// from the type and the light animation.
VX_PROPERTIES(CBasicEffect){
    VX_PROPERTY(EPT_ENUM, &BasicEffectType_enum, 0x25901, m_betType, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25902, m_fWaitTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25903, m_fFadeTime, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25904, m_bFading, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25905, m_fFadeStartTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25909, m_fFadeStartAlpha, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x25906, m_vNormal, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x25907, m_vStretch, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x25908, m_vDirection, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2590A, m_fDepthSortOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2590B, m_fFadeInSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2590C, m_tmSpawnTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2590D, m_tmLingerTime, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x25914, m_bLightOn, "", 0, 0),
    VX_PROPERTY(EPT_ANIMOBJECT, nullptr, 0x25915, m_aoLightAnimation, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x25916, m_iLightAnimationIndex, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0x25917, m_colColor, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x2591E, m_soEffectSound, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2591F, m_fSoundTime, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &EffectParticlesType_enum, 0x25928, m_eptParticlesType, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x25929, m_fSpare, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x2592A, m_vGravity, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x259FF, m_penPrediction, "", 0, 0),
};

// clang-format off
VX_COMPONENTS(CBasicEffect){
    // Several ids name the same file: the cannon explosion uses the grenade's models and texture,
    // and the cannon's stain and shockwave use those of the plain ones. The separate ids let one
    // kind be given other files without touching the other.
    VX_COMPONENT(ECT_MODEL, MODEL_EXPLOSION, "EFNMModels\\Effects\\ExplosionRocket\\ExplosionRocket.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_EXPLOSION_PLANE, "EFNMModels\\Effects\\ExplosionRocket\\ExplosionRocket3D.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_EXPLOSION, "EFNMModels\\Effects\\Explosionrocket\\Texture.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADE, "EFNMModels\\Effects\\ExplosionGrenade\\ExplosionGrenade.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_GRENADE_PLANE, "EFNMModels\\Effects\\ExplosionGrenade\\ExplosionGrenade3D.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_GRENADE, "EFNMModels\\Effects\\ExplosionGrenade\\Texture.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_EXPLOSION_PARTICLES, "EFNMModels\\Effects\\ExplosionParticles\\Particles.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_EXPLOSION_PARTICLES_PLANE, "EFNMModels\\Effects\\ExplosionParticles\\Particles3D.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_EXPLOSION_PARTICLES, "EFNMModels\\Effects\\ExplosionParticles\\Texture.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_EXPLOSION, "EFNMSounds\\Weapons\\_Explosion02.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_CANNON, "EFNMModels\\Effects\\ExplosionGrenade\\ExplosionGrenade.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_CANNON_PLANE, "EFNMModels\\Effects\\ExplosionGrenade\\ExplosionGrenade3D.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CANNON, "EFNMModels\\Effects\\ExplosionGrenade\\Texture.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BULLET_HIT, "EFNMModels\\Effects\\BulletParticles\\BulletParticles.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BULLET_HIT, "EFNMModels\\Effects\\BulletParticles\\BulletParticles.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BULLET_STAIN, "EFNMModels\\Effects\\BulletOnTheWall\\Bullet.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BULLET_STAIN, "EFNMModels\\Effects\\BulletOnTheWall\\Bullet.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BULLET_TRAIL, "EFNMModels\\Effects\\BulletTrail\\BulletTrail.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BULLET_TRAIL, "EFNMModels\\Effects\\BulletTrail\\BulletTrail.mdl"),
    VX_COMPONENT(ECT_SOUND, SOUND_BULLET_STONE, "EFNMSounds\\Weapons\\_BulletHitWall.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BULLET_SAND, "EFNMSounds\\Weapons\\BulletHitSand.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BULLET_WATER, "EFNMSounds\\Weapons\\BulletHitWater.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BULLET_FLESH, "EFNMSounds\\Weapons\\_BulletHitFlesh.wav"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BULLET_SAND, "EFNMModels\\Effects\\BulletOnTheWall\\BulletSand.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_BULLET_GRASS, "EFNMSoundsZT\\Weapons\\BulletHitGrass.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BULLET_WOOD, "EFNMSoundsZT\\Weapons\\BulletHitWood.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_BULLET_SNOW, "EFNMSoundsZT\\Weapons\\BulletHitSnow.wav"),
    VX_COMPONENT(ECT_MODEL, MODEL_BLOOD_EXPLODE, "EFNMModels\\Effects\\BloodCloud\\BloodCloud.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_EXPLODE, "EFNMModels\\Effects\\BloodCloud\\BloodCloud.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_BLOOD_STAIN, "EFNMModels\\Effects\\BloodOnTheWall01\\Blood.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_STAIN1, "EFNMModels\\Effects\\BloodOnTheWall01\\BloodStain01.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_STAIN2, "EFNMModels\\Effects\\BloodOnTheWall01\\BloodStain02.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_STAIN3, "EFNMModels\\Effects\\BloodOnTheWall01\\BloodStain03.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_STAIN4, "EFNMModels\\Effects\\BloodOnTheWall01\\BloodStain04.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_SPILL1, "EFNMModels\\Effects\\BloodOnTheWall01\\BloodSpill02.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_SPILL2, "EFNMModels\\Effects\\BloodOnTheWall01\\BloodSpill05.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_SPILL3, "EFNMModels\\Effects\\BloodOnTheWall01\\BloodSpill06.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_FLOWER1, "EFNMModels\\Effects\\Flowers\\Flowers1s.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_FLOWER2, "EFNMModels\\Effects\\Flowers\\Flowers2s.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BLOOD_FLOWER3, "EFNMModels\\Effects\\Flowers\\Flowers3s.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SHOCKWAVE, "EFNMModels\\Effects\\ShockWave01\\ShockWave.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SHOCKWAVE, "EFNMModels\\Effects\\ShockWave01\\Textures\\ShockWave.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CANNONSHOCKWAVE, "EFNMModels\\Effects\\ShockWave01\\ShockWave.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CANNONSHOCKWAVE, "EFNMModels\\Effects\\ShockWave01\\Textures\\ShockWave.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_EXPLOSION_STAIN, "EFNMModels\\Effects\\BurnedStainOnTheWall\\BurnedStainOnTheWall.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_EXPLOSION_STAIN, "EFNMModels\\Effects\\BurnedStainOnTheWall\\BurnedStainOnTheWall.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_CANNON_EXPLOSION_STAIN, "EFNMModels\\Effects\\BurnedStainOnTheWall\\BurnedStainOnTheWall.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CANNON_EXPLOSION_STAIN, "EFNMModels\\Effects\\BurnedStainOnTheWall\\BurnedStainOnTheWall.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_LASERWAVE, "EFNMModels\\Effects\\ShockWaveGreen\\ShockWaveGreen.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_LASERWAVE, "EFNMModels\\Effects\\ShockWaveGreen\\ShockWaveGreen.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_TELEPORT_EFFECT, "EFNMModels\\Effects\\Teleport01\\Teleport.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_TELEPORT_EFFECT, "EFNMTextures\\Effects\\Effect01\\Effect.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_TELEPORT, "EFNMSounds\\Misc\\Teleport.wav"),
    VX_COMPONENT(ECT_SOUND, SOUND_ZEROZ_SPLASH, "EFNMModels\\Enemies\\Zeroz\\Sounds\\Death.wav"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WATER_WAVE, "EFNMModels\\Effects\\ShockWave01\\Textures\\WaterWave.tex"),
};
// clang-format on
VX_STATE_TABLE(CBasicEffect);
// PrecacheBasicEffect is handed over as the precache hook, which takes an effect type as its
// number and loads what that type needs.
VX_CLASS_RECORD(CBasicEffect, VX_PROPERTY_COUNT(CBasicEffect), VX_COMPONENT_COUNT(CBasicEffect),
                CRationalEntity_DLLClass, "BasicEffect", "", 601, &VxNoHook, &VxNoHook, &PrecacheBasicEffect,
                &VxNoWorldHook, &VxNoWorldHook);

VX_DEFINE_EVENT(ESpawnEffect, EVENTCODE_ESpawnEffect)

ESpawnEffect TeleportFlashFor(const CEntity &en) {
  // The flash is sized from the entity's bounding box, so it covers large and small entities
  // alike. It is a cube of twice the longest side: a box of 1 by 2 by 1 gives a stretch of 4 on
  // all three axes.
  const FLOAT3D vSize = en.GetBoundingBox().Size();
  const FLOAT fStretch = 2.0f * std::max({std::fabs(vSize(1)), std::fabs(vSize(2)), std::fabs(vSize(3))});
  ESpawnEffect eSpawnEffect;
  eSpawnEffect.betType = BET_TELEPORT;
  eSpawnEffect.vNormal = FLOAT3D(0.0f, 1.0f, 0.0f);
  eSpawnEffect.vStretch = FLOAT3D(fStretch, fStretch, fStretch);
  eSpawnEffect.colMultiplier = 0xFFFFFFFFUL;
  return eSpawnEffect;
}

// Stored in this order (19 follows 11); 55 carries the name of 54 although it is the silent variant.
// clang-format off
VX_ENUM_VALUES(BasicEffectType){
    {BET_NONE, "None"},
    {BET_ROCKET, "Rocket"},
    {BET_ROCKET_PLANE, "Rocket plane"},
    {BET_GRENADE, "Grenade"},
    {BET_GRENADE_PLANE, "Grenade plane"},
    {BET_EXPLOSIONSTAIN, "Explosionstain"},
    {BET_SHOCKWAVE, "Shockwave"},
    {BET_LASERWAVE, "Laserwave"},
    {BET_BLOODSPILL, "Blood spill"},
    {BET_BLOODSTAIN, "Blood stain"},
    {BET_BLOODSTAINGROW, "Blood staingrow"},
    {BET_BLOODEXPLODE, "Blood explode"},
    {BET_CANNON, "Cannon"},
    {BET_CANNON_PLANE, "Cannon plane"},
    {BET_CANNONEXPLOSIONSTAIN, "Cannon explosion stain"},
    {BET_CANNONSHOCKWAVE, "Cannon shockwave"},
    {BET_TELEPORT, "Teleport"},
    {BET_BOMB, "Bomb"},
    {BET_BULLETTRAIL, "Bullet trail"},
    {BET_ZEROZ_SPLASH_FX, "Zeroz splash fx"},
    {BET_ZEROZ_STAIN, "Zeroz stain"},
    {BET_BULLETSTAINSTONE, "Bullet stain stone"},
    {BET_BULLETSTAINSAND, "Bullet stain sand"},
    {BET_BULLETSTAINWATER, "Bullet stain water"},
    {BET_BULLETSTAINUNDERWATER, "Bullet stain underwater"},
    {BET_BULLETSTAINSTONENOSOUND, "Bullet stain stonenosound"},
    {BET_BULLETSTAINSANDNOSOUND, "Bullet stain sandnosound"},
    {BET_BULLETSTAINWATERNOSOUND, "Bullet stain waternosound"},
    {BET_BULLETSTAINUNDERWATERNOSOUND, "Bullet stain underwater no sound"},
    {BET_BULLETSTAINREDSAND, "Bullet stain red sand"},
    {BET_BULLETSTAINREDSANDNOSOUND, "Bullet stain red sand no sound"},
    {BET_LIGHT_CANNON, "Light cannon"},
    {BET_CANNON_NOLIGHT, "Cannon no light"},
    {BET_BULLETSTAINGRASS, "Bullet stain grass"},
    {BET_BULLETSTAINWOOD, "Bullet stain wood"},
    {BET_BULLETSTAINGRASSNOSOUND, "Bullet stain grass no sound"},
    {BET_BULLETSTAINWOODNOSOUND, "Bullet stain wood no sound"},
    {BET_EXPLOSION_DEBRIS, "Explosion debris"},
    {BET_EXPLOSION_SMOKE, "Explosion smoke"},
    {BET_SUMMONERSTAREXPLOSION, "Summoner star explosion"},
    {BET_COLLECT_ENERGY, "Collect energy"},
    {BET_GROWING_SWIRL, "Growing swirl"},
    {BET_DISAPPEAR_DUST, "Disappear dust"},
    {BET_DUST_FALL, "Dust fall"},
    {BET_BULLETSTAINSNOW, "Bullet stain snow"},
    {BET_BULLETSTAINSNOWNOSOUND, "Bullet stain snow"},
};
// clang-format on
VX_DEFINE_ENUM(BasicEffectType);

namespace {

// Engine flags the effect sets: it is seen through (0x40); its light moves and casts no shadows (0xA0).
constexpr ULONG EffectEntityFlags = ENF_SEETHROUGH;
constexpr ULONG EffectLightFlags = LSF_NOSHADOWS | LSF_DYNAMIC;
// A stain stays only this near its polygon (sum of the absolute coordinate differences).
constexpr FLOAT StainNearness = 0.3f;

const COLOR ColBloodRed = RGBAToColor(250, 20, 20, 255);
const COLOR ColBloodGreen = RGBAToColor(0, 250, 0, 255);
const COLOR ColOpaqueWhite = RGBAToColor(255, 255, 255, 255);

// Relies on the numeric order of the enum: the two ranges must hold bullet-hit types and nothing
// else. A type accepted here also needs a row in _abhsBulletHits, since SetUpBulletHit uses the
// row it finds without a fallback.
bool IsBulletHit(BasicEffectType bet) {
  return (bet >= BET_BULLETSTAINSTONE && bet <= BET_BULLETSTAINREDSANDNOSOUND) ||
         (bet >= BET_BULLETSTAINGRASS && bet <= BET_BULLETSTAINWOODNOSOUND) || bet == BET_BULLETSTAINSNOW ||
         bet == BET_BULLETSTAINSNOWNOSOUND;
}

// Shown only by their particles: the model is seen in the editor alone.
bool IsParticlesOnly(BasicEffectType bet) {
  switch (bet) {
  // Listed here for its render type, but SetUpType sends it to SetUpExplosion, because it has a
  // sound as well.
  case BET_ZEROZ_SPLASH_FX:
  case BET_EXPLOSION_DEBRIS:
  case BET_EXPLOSION_SMOKE:
  case BET_SUMMONERSTAREXPLOSION:
  case BET_COLLECT_ENERGY:
  case BET_GROWING_SWIRL:
  case BET_DISAPPEAR_DUST:
  case BET_DUST_FALL:
    return true;
  default:
    return false;
  }
}

// One bullet-hit kind: its two types, what it shows, what it sounds like and which spray it draws.
struct BulletHitSetup {
  // The sounding and the silent type share one row, so both show the same mark and spray;
  // SetUpBulletHit tells them apart by which field matched.
  BasicEffectType bhs_betSound;
  BasicEffectType bhs_betSilent;
  SLONG bhs_idTexture;
  // Applied to all three axes; 1 leaves the model's own size untouched.
  FLOAT bhs_fStretch;
  // 0 means no tint: the model keeps the colour it has.
  COLOR bhs_col;
  SLONG bhs_idSound;
  EffectParticlesType bhs_ept;
};
using BE = CBasicEffect;
// clang-format off
const BulletHitSetup _abhsBulletHits[] = {
    {.bhs_betSound = BET_BULLETSTAINSTONE, .bhs_betSilent = BET_BULLETSTAINSTONENOSOUND,
     .bhs_idTexture = BE::TEXTURE_BULLET_STAIN, .bhs_fStretch = 1.0f, .bhs_col = 0,
     .bhs_idSound = BE::SOUND_BULLET_STONE, .bhs_ept = EPAT_STONE},
    {.bhs_betSound = BET_BULLETSTAINUNDERWATER, .bhs_betSilent = BET_BULLETSTAINUNDERWATERNOSOUND,
     .bhs_idTexture = BE::TEXTURE_BULLET_STAIN, .bhs_fStretch = 1.0f, .bhs_col = 0,
     .bhs_idSound = BE::SOUND_BULLET_STONE, .bhs_ept = EPAT_UNDERWATER},
    {.bhs_betSound = BET_BULLETSTAINSAND, .bhs_betSilent = BET_BULLETSTAINSANDNOSOUND,
     .bhs_idTexture = BE::TEXTURE_BULLET_SAND, .bhs_fStretch = 1.5f, .bhs_col = 0,
     .bhs_idSound = BE::SOUND_BULLET_SAND, .bhs_ept = EPAT_SAND},
    {.bhs_betSound = BET_BULLETSTAINREDSAND, .bhs_betSilent = BET_BULLETSTAINREDSANDNOSOUND,
     .bhs_idTexture = BE::TEXTURE_BULLET_SAND, .bhs_fStretch = 1.5f, .bhs_col = 0x805030FFUL,
     .bhs_idSound = BE::SOUND_BULLET_SAND, .bhs_ept = EPAT_REDSAND},
    {.bhs_betSound = BET_BULLETSTAINGRASS, .bhs_betSilent = BET_BULLETSTAINGRASSNOSOUND,
     .bhs_idTexture = BE::TEXTURE_BULLET_STAIN, .bhs_fStretch = 1.5f, .bhs_col = 0x80F080FFUL,
     .bhs_idSound = BE::SOUND_BULLET_GRASS, .bhs_ept = EPAT_GRASS},
    {.bhs_betSound = BET_BULLETSTAINWOOD, .bhs_betSilent = BET_BULLETSTAINWOODNOSOUND,
     .bhs_idTexture = BE::TEXTURE_BULLET_STAIN, .bhs_fStretch = 1.5f, .bhs_col = 0xFFC080FFUL,
     .bhs_idSound = BE::SOUND_BULLET_WOOD, .bhs_ept = EPAT_WOOD},
    {.bhs_betSound = BET_BULLETSTAINSNOW, .bhs_betSilent = BET_BULLETSTAINSNOWNOSOUND,
     .bhs_idTexture = BE::TEXTURE_BULLET_STAIN, .bhs_fStretch = 1.5f, .bhs_col = 0x7F7F7FFFUL,
     .bhs_idSound = BE::SOUND_BULLET_SNOW, .bhs_ept = EPAT_SNOW},
    {.bhs_betSound = BET_BULLETSTAINWATER, .bhs_betSilent = BET_BULLETSTAINWATERNOSOUND,
     .bhs_idTexture = BE::TEXTURE_WATER_WAVE, .bhs_fStretch = 0.25f, .bhs_col = 0,
     .bhs_idSound = BE::SOUND_BULLET_WATER, .bhs_ept = EPAT_WATER},
};
// clang-format on

// The five blood types show flowers in the session's third kind of blood.
SLONG FlowerTexture(ULONG ulRnd) {
  // Four equally likely values share three textures: 0 and 1 both give the first flower, so it
  // comes up half the time and the other two a quarter each.
  switch (ulRnd & 3) {
  case 2:
    return BE::TEXTURE_BLOOD_FLOWER2;
  case 3:
    return BE::TEXTURE_BLOOD_FLOWER3;
  default:
    return BE::TEXTURE_BLOOD_FLOWER1;
  }
}

// The four textures are equally likely; the value 0 falls to the default and gives the fourth.
SLONG StainTexture(ULONG ulRnd) {
  switch (ulRnd & 3) {
  case 1:
    return BE::TEXTURE_BLOOD_STAIN1;
  case 2:
    return BE::TEXTURE_BLOOD_STAIN2;
  case 3:
    return BE::TEXTURE_BLOOD_STAIN3;
  default:
    return BE::TEXTURE_BLOOD_STAIN4;
  }
}

// The remainder weights the choice: 0 gives the third spill one time in five, 1 and 3 the first, 2
// and 4 the second, two in five each.
SLONG SpillTexture(ULONG ulRnd) {
  switch (ulRnd % 5) {
  case 0:
    return BE::TEXTURE_BLOOD_SPILL3;
  case 1:
  case 3:
    return BE::TEXTURE_BLOOD_SPILL1;
  default:
    return BE::TEXTURE_BLOOD_SPILL2;
  }
}

// Turns a stretch into the single size that the swirl and dust particles take: (1, 2, 3) gives 2.
FLOAT MeanOf(const FLOAT3D &v) {
  return (v(1) + v(2) + v(3)) / 3.0f;
}

// These two kinds have names; SetUpBlood shows nothing for 0 or less and green blood for other
// positive values.
constexpr INDEX BloodKindFlowers = 3;
constexpr INDEX BloodKindRed = 2;

} // namespace

CBasicEffect::CBasicEffect() = default;
CBasicEffect::~CBasicEffect() = default;

// The zeros carry meaning: no wait, no fade, no linger and no sound time make EffectLife run
// through without stopping. Set-up methods write just what differs, so a value missing in one of
// them is the value given here.
void CBasicEffect::SetDefaultProperties() {
  m_betType = BET_NONE;
  m_fWaitTime = 0.0f;
  m_fFadeTime = 0.0f;
  m_bFading = FALSE;
  m_fFadeStartTime = 0.0f;
  m_fFadeStartAlpha = 1.0f;
  m_vNormal = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vStretch = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fDepthSortOffset = 0.0f;
  m_fFadeInSpeed = 0.0f;
  m_tmSpawnTime = 0.0f;
  m_tmLingerTime = 0.0f;
  m_bLightOn = FALSE;
  m_aoLightAnimation.SetData(nullptr);
  // A negative index tells SetupLightSource to load no animation and leave the light steady.
  m_iLightAnimationIndex = -1;
  m_colColor = 0xFFFFFFFFUL;
  m_fSoundTime = 0.0f;
  m_eptParticlesType = EPAT_NONE;
  m_fSpare = 0.0f;
  m_vGravity = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_penPrediction = nullptr;
  VX_OWN_SOUND_OBJECTS(CBasicEffect);
  CRationalEntity::SetDefaultProperties();
}

void CBasicEffect::Read_t(CTStream *pstr) {
  CRationalEntity::Read_t(pstr);
  if (!m_bLightOn) return;
  // Only the light source, which is not saved, is made again: the light animation plays on as it was saved
  // instead of starting over at the load.
  CAnimObject aoSaved;
  // Taken before SetupLightSource, which loads the animation data and plays it from the start,
  // overwriting the state just read.
  aoSaved.Copy(m_aoLightAnimation);
  SetupLightSource();
  // The light source holds a pointer to this member, not to a copy, so restoring the member is
  // enough for the light to follow the saved animation.
  m_aoLightAnimation.Copy(aoSaved);
}

void CBasicEffect::DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) {
  CRationalEntity::DumpSync_t(strm, iExtensiveSyncCheck);
  // Adds the effect type to the dump, so two machines whose effects differ in type produce
  // different text.
  strm.FPrintF_t("Type: %d\n", (int)m_betType);
}

CLightSource *CBasicEffect::GetLightSource() {
  // A predictor gives no light, so the light comes from the real effect and is not added a second
  // time by its predicted copy.
  return m_bLightOn && !IsPredictor() ? &m_lsLightSource : nullptr;
}

// Does the fading at render time by writing the alpha of the model's own colour; red, green and
// blue stay as set up. Fading out takes precedence over fading in. Returns FALSE on all paths,
// with the light and ambient parameters left alone.
BOOL CBasicEffect::AdjustShadingParameters(FLOAT3D &, COLOR &, COLOR &) {
  CModelObject *pmo = GetModelObject();
  if (pmo == nullptr) return FALSE;
  const COLOR col = pmo->GetModelColor();
  if (m_bFading) {
    if (m_fFadeTime > 0.0f) {
      // With a fade of 2 seconds begun at tick 10 from alpha 1, tick 11.5 leaves 0.5 seconds: 0.5
      // * 1 / 2 = 0.25, stored as 63. Past the end the remainder is held at 0, so the alpha cannot
      // turn negative.
      const TIME tmRemaining = std::max(m_fFadeStartTime + m_fFadeTime - _pTimer->CurrentTick(), 0.0f);
      const FLOAT fAlpha = Clamp(tmRemaining * m_fFadeStartAlpha / m_fFadeTime, 0.0f, 1.0f);
      pmo->SetModelColor(SetAlpha(col, (UBYTE)(fAlpha * 255.0f)));
    }
  } else if (m_fFadeInSpeed > 0.0f) {
    // Without a wait to grow over, the stain is there at once.
    FLOAT fRatio = 1.0f;
    // The speed says how many times faster than the wait the stain appears: at speed 4 and a wait
    // of 16 seconds it reaches 0.25 after one second and full strength after four.
    if (m_fWaitTime > 0.0f)
      fRatio =
          Clamp((_pTimer->GetLerpedCurrentTick() - m_tmSpawnTime) * m_fFadeInSpeed / m_fWaitTime, 0.0f, 1.0f);
    pmo->SetModelColor(SetAlpha(col, (UBYTE)(fRatio * 255.0f)));
  }
  return FALSE;
}

// Three blood stain types set this to -0.1 in SetUpBlood; the other types leave it at 0.
FLOAT CBasicEffect::GetDepthSortOffset() {
  return m_fDepthSortOffset;
}

CEntity *CBasicEffect::GetPredictionPair() {
  return m_penPrediction.get();
}

void CBasicEffect::SetPredictionPair(CEntity *penPair) {
  m_penPrediction = penPair;
}

// Draws from two independent sources: the spray, which bullet hits switch on through
// m_eptParticlesType, and the particles tied to the effect type. Both work from the spawn time, so
// nothing is advanced here from frame to frame.
void CBasicEffect::RenderParticles() {
  if (m_eptParticlesType != EPAT_NONE) {
    CPlacement3D plLerped;
    GetLerpedPlacement(plLerped);
    // For a bullet hit m_vStretch is not a size but the direction the spray flies along, and
    // SetUpBulletHit takes care to keep it so.
    Particles_BulletSpray((INDEX)en_ulID, plLerped.pl_PositionVector, m_vGravity, m_eptParticlesType,
                          m_tmSpawnTime, m_vStretch, 0.3f);
  }
  switch (m_betType) {
  case BET_EXPLOSION_DEBRIS:
    Particles_ExplosionDebris1(this, m_tmSpawnTime, m_vStretch, m_colColor);
    Particles_ExplosionDebris2(this, m_tmSpawnTime, m_vStretch, m_colColor);
    Particles_ExplosionDebris3(this, m_tmSpawnTime, m_vStretch, m_colColor);
    break;
  case BET_EXPLOSION_SMOKE:
    // The wait serves as a delay: smoke begins 0.25 seconds after the spawn and counts its own
    // time from there, then goes on through the linger time.
    if (_pTimer->GetLerpedCurrentTick() > m_tmSpawnTime + m_fWaitTime)
      Particles_ExplosionSmoke(this, m_tmSpawnTime + m_fWaitTime, m_vStretch, m_colColor);
    break;
  case BET_DUST_FALL:
    Particles_DustFall(this, m_tmSpawnTime, m_vStretch);
    break;
  case BET_COLLECT_ENERGY:
    // Takes a start and an end time, so the particles are told when the wait of 2 seconds will be
    // over.
    Particles_CollectEnergy(this, m_tmSpawnTime, m_tmSpawnTime + m_fWaitTime);
    break;
  case BET_SUMMONERSTAREXPLOSION: {
    CPlacement3D plLerped;
    GetLerpedPlacement(plLerped);
    Particles_SummonerExplode(this, plLerped.pl_PositionVector, 60.0f, 1.0f, m_tmSpawnTime, m_fWaitTime);
    break;
  }
  case BET_GROWING_SWIRL:
    Particles_GrowingSwirl(this, MeanOf(m_vStretch), m_tmSpawnTime);
    break;
  case BET_DISAPPEAR_DUST:
    Particles_DisappearDust(this, MeanOf(m_vStretch), m_tmSpawnTime);
    break;
  default:
    break;
  }
}

// --- set-up ---

BOOL CBasicEffect::Main(const CEntityEvent &ee) {
  ESpawnEffect eSpawn;
  // Started by some other event, the effect goes on with the values a new ESpawnEffect holds.
  if (ee.ee_slEvent == EVENTCODE_ESpawnEffect) eSpawn = static_cast<const ESpawnEffect &>(ee);

  // Reads the type from the event because m_betType is not filled in yet.
  if (IsParticlesOnly(eSpawn.betType))
    InitAsEditorModel();
  else
    InitAsModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetFlags(GetFlags() | EffectEntityFlags);

  // These members come before SetUpType, which reads the type, normal, direction, stretch and
  // colour. The spawn time is the zero point for particles and for the fade-in.
  m_tmSpawnTime = _pTimer->CurrentTick();
  m_vNormal = eSpawn.vNormal;
  m_vDirection = eSpawn.vDirection;
  m_vStretch = eSpawn.vStretch;
  m_betType = eSpawn.betType;
  m_colColor = eSpawn.colMultiplier;

  SetUpType();
  // Waits until the type is set up, since that decides whether there is a light and which
  // animation index it plays.
  if (m_bLightOn) SetupLightSource();

  UnsetTimer();
  // EBegin makes Main_01 call EffectLife; until then none of the times chosen above is running.
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// The groups are tested in this order and the last branch takes the rest, including BET_NONE, for
// which SetUpExplosion sets nothing. A new type that belongs to an earlier group must be added to
// that group's test.
void CBasicEffect::SetUpType() {
  if (m_betType == BET_BLOODSPILL || m_betType == BET_BLOODSTAIN || m_betType == BET_BLOODSTAINGROW ||
      m_betType == BET_ZEROZ_STAIN || m_betType == BET_BLOODEXPLODE) {
    SetUpBlood();
  } else if (IsBulletHit(m_betType)) {
    SetUpBulletHit();
  } else if (IsParticlesOnly(m_betType) && m_betType != BET_ZEROZ_SPLASH_FX) {
    SetUpParticlesOnly();
  } else {
    SetUpExplosion();
  }
}

void CBasicEffect::SetUpExplosion() {
  // s: the largest part of the stretch, for the types whose sound carries as far as they are big.
  const FLOAT s = m_vStretch.MaxNorm();
  switch (m_betType) {
  // Rocket and grenade share sound, times and steps and differ in model, texture and light
  // animation. The plane variants below are their flat companions: turned to the surface normal,
  // silent and without a light.
  case BET_ROCKET:
  case BET_GRENADE: {
    const bool bRocket = m_betType == BET_ROCKET;
    SetPredictable(TRUE);
    SetModelAndTexture(bRocket ? MODEL_EXPLOSION : MODEL_GRENADE,
                       bRocket ? TEXTURE_EXPLOSION : TEXTURE_GRENADE);
    // Attached before RestartTextures, which walks the attachments; added later, the particles'
    // texture would not be restarted together with the explosion's.
    AddAttachmentToModel(this, *GetModelObject(), 0, MODEL_EXPLOSION_PARTICLES, TEXTURE_EXPLOSION_PARTICLES,
                         0, 0, 0);
    StretchToEvent();
    OrientRandomBanking();
    RestartTextures();
    PlayEffectSound(SOUND_EXPLOSION, 150.0f, 3.0f, 1.0f, 1.0f);
    m_fWaitTime = 0.95f;
    m_bLightOn = TRUE;
    m_iLightAnimationIndex = bRocket ? 0 : 1;
    break;
  }
  case BET_ROCKET_PLANE:
  case BET_GRENADE_PLANE: {
    const bool bRocket = m_betType == BET_ROCKET_PLANE;
    SetPredictable(TRUE);
    SetModelAndTexture(bRocket ? MODEL_EXPLOSION_PLANE : MODEL_GRENADE_PLANE,
                       bRocket ? TEXTURE_EXPLOSION : TEXTURE_GRENADE);
    AddAttachmentToModel(this, *GetModelObject(), 0, MODEL_EXPLOSION_PARTICLES_PLANE,
                         TEXTURE_EXPLOSION_PARTICLES, 0, 0, 0);
    StretchToEvent();
    OrientToNormalRandomBanking();
    RestartTextures();
    m_fWaitTime = 0.95f;
    break;
  }
  case BET_EXPLOSIONSTAIN:
  case BET_CANNONEXPLOSIONSTAIN: {
    const bool bCannon = m_betType == BET_CANNONEXPLOSIONSTAIN;
    SetModelAndTexture(bCannon ? MODEL_CANNON_EXPLOSION_STAIN : MODEL_EXPLOSION_STAIN,
                       bCannon ? TEXTURE_CANNON_EXPLOSION_STAIN : TEXTURE_EXPLOSION_STAIN);
    // The plain stain ignores the event's stretch and is fitted from the model's own. FitStain
    // scales whatever stretch is in force, so it has to follow this step.
    if (bCannon) StretchToEvent();
    OrientToNormalRandomBanking();
    FitStain();
    m_fWaitTime = 5.0f;
    m_fFadeTime = 2.5f;
    break;
  }
  // Does not apply the event's stretch, unlike the cannon's shockwave below, which also plays
  // another animation and lasts longer.
  case BET_SHOCKWAVE:
    SetPredictable(TRUE);
    SetModelAndTexture(MODEL_SHOCKWAVE, TEXTURE_SHOCKWAVE);
    GetModelObject()->PlayAnim(0, 0);
    OrientToNormal();
    RestartTextures();
    m_fWaitTime = 0.4f;
    m_fFadeTime = 0.1f;
    break;
  case BET_LASERWAVE:
    SetModelAndTexture(MODEL_LASERWAVE, TEXTURE_LASERWAVE);
    GetModelObject()->StretchModel(FLOAT3D(0.75f, 0.75f, 0.75f));
    ModelChangeNotify();
    OrientToNormalRandomBanking();
    RestartTextures();
    // Fitting replaces the fixed 0.75 if the polygon is too small, and hides the model if there is
    // no fitting surface; the light stays on either way.
    FitStain();
    m_fWaitTime = 0.05f;
    m_fFadeTime = 0.25f;
    // The animation index stays at -1, so this light is steady while the others animate.
    m_bLightOn = TRUE;
    break;
  // The three variants differ in two points: the light and the no-light cannon play at half
  // volume, and the last one gives no light.
  case BET_CANNON:
  case BET_LIGHT_CANNON:
  case BET_CANNON_NOLIGHT:
    SetPredictable(TRUE);
    SetModelAndTexture(MODEL_CANNON, TEXTURE_CANNON);
    StretchToEvent();
    GetModelObject()->SetModelColor(m_colColor);
    GetModelObject()->mo_toTexture.PlayAnim(0, 0);
    OrientRandomBanking();
    PlayEffectSound(SOUND_EXPLOSION, 150.0f, 3.0f, m_betType == BET_CANNON ? 1.0f : 0.5f, 1.0f);
    m_fWaitTime = 0.8f;
    if (m_betType != BET_CANNON_NOLIGHT) {
      m_bLightOn = TRUE;
      m_iLightAnimationIndex = 1;
    }
    break;
  case BET_CANNON_PLANE:
    SetPredictable(TRUE);
    SetModelAndTexture(MODEL_CANNON_PLANE, TEXTURE_CANNON);
    StretchToEvent();
    GetModelObject()->mo_toTexture.PlayAnim(0, 0);
    OrientToNormalRandomBanking();
    m_fWaitTime = 1.2f;
    break;
  case BET_CANNONSHOCKWAVE:
    SetPredictable(TRUE);
    SetModelAndTexture(MODEL_CANNONSHOCKWAVE, TEXTURE_CANNONSHOCKWAVE);
    StretchToEvent();
    GetModelObject()->PlayAnim(2, 0);
    GetModelObject()->mo_toTexture.PlayAnim(2, 0);
    OrientToNormal();
    m_fWaitTime = 1.25f;
    m_fFadeTime = 0.25f;
    break;
  case BET_TELEPORT:
    SetPredictable(TRUE);
    SetModelAndTexture(MODEL_TELEPORT_EFFECT, TEXTURE_TELEPORT_EFFECT);
    StretchToEvent();
    GetModelObject()->PlayAnim(0, 0);
    OrientRandomBanking();
    // Range grows with size: a stretch of 4 is heard up to 160 away and at full volume within 40.
    PlayEffectSound(SOUND_TELEPORT, 40.0f * s, 10.0f * s, 1.0f, 1.0f);
    m_fWaitTime = 0.8f;
    break;
  case BET_BOMB:
    SetPredictable(TRUE);
    SetModelAndTexture(MODEL_GRENADE, TEXTURE_GRENADE);
    StretchToEvent();
    RestartTextures();
    // Here the volume scales as well: a bomb of stretch 0.5 has a fall-off of 25, a hot spot of 5
    // and half the volume.
    PlayEffectSound(SOUND_EXPLOSION, 50.0f * s, 10.0f * s, s, 1.0f);
    m_fWaitTime = 0.95f;
    m_bLightOn = TRUE;
    m_iLightAnimationIndex = 1;
    break;
  case BET_BULLETTRAIL:
    SetModelAndTexture(MODEL_BULLET_TRAIL, TEXTURE_BULLET_TRAIL);
    StretchToEvent();
    GetModelObject()->SetModelColor(m_colColor);
    // The trail model is long in its up direction, so up and not forward is turned along the
    // normal.
    OrientUpAlongNormal();
    m_fWaitTime = 0.1f;
    break;
  case BET_ZEROZ_SPLASH_FX:
    SetPredictable(TRUE);
    SetModelAndTexture(MODEL_BULLET_HIT, TEXTURE_BULLET_HIT);
    PlayEffectSound(SOUND_ZEROZ_SPLASH, 50.0f, 10.0f, 1.0f, 1.0f);
    m_fWaitTime = 0.95f;
    break;
  default:
    // No set-up: the effect ends as it starts.
    break;
  }
}

void CBasicEffect::SetUpBlood() {
  const INDEX iBloodKind = GetSP()->sp_iBloodKind;
  // With blood switched off no model is set and the times stay zero, so the effect passes through
  // its states and is removed without a wait.
  if (iBloodKind <= 0) return;
  const bool bFlowers = iBloodKind == BloodKindFlowers;
  const COLOR colBlood = iBloodKind == BloodKindRed ? ColBloodRed : ColBloodGreen;
  // Picks texture and tint together: a random flower in white, so that it shows its own colours,
  // or the given blood texture in the given colour. A model must be set first, as the tint goes to
  // the model object.
  auto flowersOr = [&](SLONG idTexture, COLOR col) {
    if (bFlowers) {
      SetModelMainTexture(FlowerTexture(IRnd()));
      GetModelObject()->SetModelColor(ColOpaqueWhite);
    } else {
      SetModelMainTexture(idTexture);
      GetModelObject()->SetModelColor(col);
    }
  };
  if (m_betType == BET_BLOODEXPLODE) {
    SetPredictable(TRUE);
    SetModel(MODEL_BLOOD_EXPLODE);
    flowersOr(TEXTURE_BLOOD_EXPLODE, colBlood);
    StretchToEvent();
    PlayEffectSound(SOUND_BULLET_FLESH, 7.5f, 5.0f, 1.0f, 1.0f);
    // A short cloud: a quarter of a second at full strength, then three quarters fading. It
    // returns here because a cloud in the air is not turned to or fitted on a surface.
    m_fWaitTime = 0.25f;
    m_fFadeTime = 0.75f;
    return;
  }
  SetModel(MODEL_BLOOD_STAIN);
  switch (m_betType) {
  case BET_BLOODSPILL:
    // The 0 is a filler that flowersOr does not use for flowers; the random number is then drawn
    // inside it instead. Red spills take the event's colour and not the fixed blood red, so the
    // sender can tint them.
    flowersOr(bFlowers ? 0 : SpillTexture(IRnd()), iBloodKind == BloodKindRed ? m_colColor : ColBloodGreen);
    // Stays 15 to 17 seconds before fading, so spills made together do not vanish together.
    m_fWaitTime = 15.0f + 2.0f * FRnd();
    m_fFadeTime = 2.0f;
    break;
  case BET_BLOODSTAIN:
    flowersOr(bFlowers ? 0 : StainTexture(IRnd()), colBlood);
    m_fDepthSortOffset = -0.1f;
    m_fWaitTime = 12.0f + 3.0f * FRnd();
    m_fFadeTime = 3.0f;
    break;
  case BET_BLOODSTAINGROW:
    SetPredictable(TRUE);
    flowersOr(TEXTURE_BLOOD_STAIN4, colBlood);
    m_fDepthSortOffset = -0.1f;
    // Grows in over a quarter of its wait, about 3.75 to 4.25 seconds, through
    // AdjustShadingParameters, while the model plays its own animation 1.
    m_fFadeInSpeed = 4.0f;
    GetModelObject()->PlayAnim(1, 0);
    m_fWaitTime = 15.0f + 2.0f * FRnd();
    m_fFadeTime = 2.0f;
    break;
  default: // BET_ZEROZ_STAIN: green whatever the session's blood
    // In the flower kind this one becomes a flower too; the green applies to the remaining kinds.
    flowersOr(bFlowers ? 0 : StainTexture(IRnd()), ColBloodGreen);
    m_fDepthSortOffset = -0.1f;
    m_fWaitTime = 15.0f + 2.0f * FRnd();
    m_fFadeTime = 2.0f;
    break;
  }
  // The order counts: the size is set and the stain turned before FitStain measures and shrinks
  // it.
  StretchToEvent();
  OrientStainFrame();
  FitStain();
}

// Takes everything that differs between surfaces from the matching table row. Water is the
// exception in shape: a ripple model that stays where it is, while the other kinds are marks that
// must fit on a polygon.
void CBasicEffect::SetUpBulletHit() {
  const BulletHitSetup *pbhs = nullptr;
  bool bSound = false;
  // Runs to the end of the table without stopping; as a type stands in one row, the match found is
  // the sole one.
  for (const BulletHitSetup &bhs : _abhsBulletHits) {
    if (bhs.bhs_betSound == m_betType || bhs.bhs_betSilent == m_betType) {
      pbhs = &bhs;
      bSound = bhs.bhs_betSound == m_betType;
    }
  }
  const bool bWater = pbhs->bhs_ept == EPAT_WATER;
  SetModelAndTexture(bWater ? MODEL_SHOCKWAVE : MODEL_BULLET_STAIN, pbhs->bhs_idTexture);
  if (bWater) GetModelObject()->PlayAnim(1, 0);
  if (pbhs->bhs_fStretch != 1.0f) {
    GetModelObject()->StretchModel(FLOAT3D(pbhs->bhs_fStretch, pbhs->bhs_fStretch, pbhs->bhs_fStretch));
    ModelChangeNotify();
  }
  if (pbhs->bhs_col != 0) GetModelObject()->SetModelColor(pbhs->bhs_col);
  // A random pitch between 1.0 and 1.2 keeps a burst of hits from sounding like one repeated
  // sample.
  if (bSound) PlayEffectSound(pbhs->bhs_idSound, 20.0f, 10.0f, 1.0f, 1.0f + 0.2f * FRnd());
  OrientToNormalRandomBanking();
  m_eptParticlesType = pbhs->bhs_ept;
  if (bWater) {
    // Water skips FitStain, where the other hits learn their gravity, so it is fetched separately
    // for the spray.
    WaterGravity();
    m_fWaitTime = 0.5f;
    m_fFadeTime = 0.5f;
    // The spray goes on for a second after the ripple has faded.
    m_tmLingerTime = 1.0f;
  } else {
    m_fWaitTime = 2.0f;
    m_fFadeTime = 2.0f;
    // Fitting stretches the model; Stretch keeps the ricochet direction the spray flies along.
    const FLOAT3D vRicochet = m_vStretch;
    // FitStain writes the fitted size into m_vStretch, which RenderParticles would then pass on as
    // the spray's direction; hence the copy before and the restore after.
    FitStain();
    m_vStretch = vRicochet;
  }
}

// The model is set for the editor's sake. What matters to the game is the two times: the entity
// has to live as long as its particles are drawn, as RenderParticles stops with it.
void CBasicEffect::SetUpParticlesOnly() {
  SetPredictable(TRUE);
  SetModelAndTexture(MODEL_BULLET_HIT, TEXTURE_BULLET_HIT);
  switch (m_betType) {
  case BET_EXPLOSION_DEBRIS:
    m_fWaitTime = 0.95f;
    break;
  case BET_EXPLOSION_SMOKE:
    m_fWaitTime = 0.25f;
    m_tmLingerTime = 8.0f;
    break;
  case BET_SUMMONERSTAREXPLOSION:
    m_fWaitTime = 16.0f;
    m_tmLingerTime = 8.0f;
    // The event's stretch is replaced by 1, so this explosion has one size whatever the sender
    // asks for.
    m_vStretch = FLOAT3D(1.0f, 1.0f, 1.0f);
    StretchToEvent();
    break;
  case BET_COLLECT_ENERGY:
    m_fWaitTime = 2.0f;
    break;
  default: // growing swirl, disappearing dust, dust fall
    m_fWaitTime = 10.0f;
    break;
  }
}

// --- mechanisms ---

void CBasicEffect::SetModelAndTexture(SLONG idModel, SLONG idTexture) {
  SetModel(idModel);
  SetModelMainTexture(idTexture);
}

void CBasicEffect::StretchToEvent() {
  GetModelObject()->StretchModel(m_vStretch);
  // Tells the engine that the model's size changed; the stretch calls in this code are followed by
  // it.
  ModelChangeNotify();
}

// Sets texture animation 0 going from its first frame on the model and on its direct attachments,
// so that the parts run in step.
void CBasicEffect::RestartTextures() {
  CModelObject &mo = *GetModelObject();
  mo.mo_toTexture.PlayAnim(0, 0);
  for (auto &pamo : mo.mo_aamoAttachments)
    pamo->amo_moModelObject.mo_toTexture.PlayAnim(0, 0);
}

void CBasicEffect::PlayEffectSound(SLONG idSound, FLOAT fFallOff, FLOAT fHotSpot, FLOAT fVolume,
                                   FLOAT fPitch) {
  m_soEffectSound.Set3DParameters(fFallOff, fHotSpot, fVolume, fPitch);
  PlaySound(m_soEffectSound, idSound, SOF_3D);
  // The length is kept so that EffectLife_06 can hold the entity until the sound has ended;
  // destroying it earlier would cut the sound off.
  m_fSoundTime = GetSoundLength(idSound);
}

void CBasicEffect::OrientRandomBanking() {
  CPlacement3D pl = GetPlacement();
  pl.pl_OrientationAngle(3) = 360.0f * FRnd();
  SetPlacement(pl);
}

// Points the model along the normal and keeps its banking: the conversion fills in the whole angle
// set, so the old third angle is saved and put back.
void CBasicEffect::OrientToNormal() {
  CPlacement3D pl = GetPlacement();
  const ANGLE aBanking = pl.pl_OrientationAngle(3);
  DirectionVectorToAngles(m_vNormal, pl.pl_OrientationAngle);
  pl.pl_OrientationAngle(3) = aBanking;
  SetPlacement(pl);
}

// The order is free of conflict: the first step sets heading and pitch, the second changes the
// banking alone.
void CBasicEffect::OrientToNormalRandomBanking() {
  OrientToNormal();
  OrientRandomBanking();
}

void CBasicEffect::OrientUpAlongNormal() {
  CPlacement3D pl = GetPlacement();
  UpVectorToAngles(m_vNormal, pl.pl_OrientationAngle);
  SetPlacement(pl);
}

// Turns a stain so that it lies on the surface and runs along the direction of the hit, by
// building three perpendicular axes and converting them to angles.
void CBasicEffect::OrientStainFrame() {
  // Without a usable direction the cross product below would be close to zero, so the stain gets a
  // random turn instead.
  if (m_vDirection.Length() < 0.01f) {
    OrientToNormalRandomBanking();
    return;
  }
  // The product of two vectors is the cross product. For a floor normal (0, 1, 0) and direction
  // (0, 0, -1), X is (1, 0, 0), Y is (0, 0, 1) and Z is (0, -1, 0): Z points into the surface and
  // Y against the direction, flattened onto the surface.
  FLOAT3D vX = (-m_vDirection) * (-m_vNormal);
  vX.SafeNormalize();
  FLOAT3D vY = (-m_vNormal) * vX;
  vY.SafeNormalize();
  FLOAT3D vZ = -m_vNormal;
  vZ.SafeNormalize();
  FLOATmatrix3D m;
  // The axes become the columns of the matrix; its indices start at 1.
  for (INDEX i = 1; i <= 3; i++) {
    m(i, 1) = vX(i);
    m(i, 2) = vY(i);
    m(i, 3) = vZ(i);
  }
  CPlacement3D pl = GetPlacement();
  DecomposeRotationMatrixNoSnap(pl.pl_OrientationAngle, m);
  SetPlacement(pl);
}

// Makes a mark sit on the nearest polygon: shrinks it to stay inside the edges, or hides it where
// it cannot fit, and ties it to the brush. Hiding switches to the editor model and keeps the
// entity, so its sound, light and spray go on.
void CBasicEffect::FitStain() {
  FLOAT3D vNearest;
  FLOATplane3D plPlane;
  FLOAT fEdgeDistance = 0.0f;
  CBrushPolygon *pbpo = GetNearestPolygon(vNearest, plPlane, fEdgeDistance);
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
  // Done before the tests that may hide the mark, so that the spray of a hidden one still falls
  // the right way.
  if (pbpo != nullptr && IsBulletHit(m_betType)) {
    CForceStrength fsGravity, fsField;
    GetWorld()->GetForce(vPosition, fsGravity, fsField);
    m_vGravity = fsGravity.fs_vDirection;
  }
  if (pbpo == nullptr || (pbpo->bpo_ulFlags & BPOF_NO_STAIN) ||
      (vNearest - vPosition).ManhattanNorm() > StainNearness) {
    // Three reasons to hide: no polygon, one flagged against stains, or one too far off. An offset
    // of (0.1, 0.1, 0.05) sums to 0.25 and passes; (0.2, 0.1, 0.1) sums to 0.4 and does not.
    SwitchToEditorModel();
    return;
  }
  CModelObject &mo = *GetModelObject();
  FLOATaabbox3D box;
  mo.GetCurrentFrameBBox(box);
  const FLOAT fSize = box.Size().MaxNorm();
  // A stain without size has nothing to fit.
  if (!(fSize > 0.0f) || fSize * 0.25f > 2.0f * fEdgeDistance) {
    SwitchToEditorModel();
    return;
  }
  // A mark of size 1 whose centre is 0.3 from the edge is scaled by 0.6; from 0.5 on it keeps its
  // size. At 0.1 it would need 0.2, under the limit of a quarter, and was hidden above.
  const FLOAT fFactor = std::min(2.0f * fEdgeDistance / fSize, 1.0f);
  m_vStretch = mo.GetStretch() * fFactor;
  mo.StretchModel(m_vStretch);
  ModelChangeNotify();
  CEntity *penBrush = pbpo->bpo_pbrBrush != nullptr ? pbpo->bpo_pbrBrush->br_penEntity.get() : nullptr;
  // As a child of the brush the mark moves along with it, for example on a door or a platform.
  if (penBrush != nullptr) SetParent(penBrush);
}

void CBasicEffect::WaterGravity() {
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
  // Outside all sectors there is no force to ask for, and the gravity stays zero.
  if (GetWorld()->GetSectorFromPoint(vPosition) == nullptr) return;
  CForceStrength fsGravity, fsField;
  GetWorld()->GetForce(vPosition, fsGravity, fsField);
  m_vGravity = fsGravity.fs_vDirection;
}

// Builds the light from the effect type. Runs from Main for a new effect and from Read_t for a
// loaded one, so it must depend on saved members alone.
void CBasicEffect::SetupLightSource() {
  if (m_iLightAnimationIndex >= 0) {
    try {
      m_aoLightAnimation.SetData_t(CTFileName("EFNMAnimations\\BasicEffects.ani", MARKER_LENGTH));
    } catch (const CTString &strError) {
      // A missing animation file is not fatal: the warning is shown and the light goes on without
      // animation.
      WarningMessage(Translate("ETRSCannot load Animations\\BasicEffects.ani: %s"), strError.c_str());
    }
    if (m_aoLightAnimation.HasData()) m_aoLightAnimation.PlayAnim(m_iLightAnimationIndex, 0);
  }
  CLightSource lsNew;
  lsNew.ls_ulFlags = EffectLightFlags;
  lsNew.ls_rHotSpot = 0.0f;
  // The six types that switch the light on have a case here. One added without a case would get
  // neither a colour nor a fall-off from this code.
  switch (m_betType) {
  case BET_ROCKET:
    lsNew.ls_colColor = RGBToColor(100, 100, 100);
    lsNew.ls_rHotSpot = 3.0f;
    lsNew.ls_rFallOff = 12.5f;
    break;
  case BET_GRENADE:
  case BET_CANNON:
  case BET_LIGHT_CANNON:
    lsNew.ls_colColor = RGBToColor(200, 200, 200);
    lsNew.ls_rFallOff = 12.5f;
    break;
  case BET_LASERWAVE:
    lsNew.ls_colColor = RGBToColor(0, 64, 0);
    lsNew.ls_rFallOff = 1.5f;
    break;
  case BET_BOMB:
    lsNew.ls_colColor = RGBToColor(100, 100, 100);
    lsNew.ls_rFallOff = 8.0f;
    break;
  default:
    break;
  }
  // The address of the member is handed over, so the animation must live as long as the light;
  // both belong to this entity.
  lsNew.ls_paoLightAnimation = m_aoLightAnimation.HasData() ? &m_aoLightAnimation : nullptr;
  lsNew.ls_penEntity = this;
  m_lsLightSource.ls_penEntity = this;
  m_lsLightSource.SetLightSource(lsNew);
}

// --- life ---

BOOL CBasicEffect::H0x02590001_Main_01(const CEntityEvent &ee) {
  // Runs EffectLife as a called state and waits for its EReturn. EStop or the loss of the brush
  // leads to the same end early, whichever phase the effect is in; the timer is cleared because
  // such a phase may still have one set.
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateMain_01, StateEffectLife, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EStop:
  case EVENTCODE_EReturn:
  case EVENTCODE_EBrushDestroyed:
    UnsetTimer();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CBasicEffect::H0x02590002_Main_02(const CEntityEvent &) {
  Destroy();
  Return(StateMain_02, EVoid());
  return TRUE;
}

// First phase: the effect at full view for the wait time. A zero wait goes straight to
// EffectLife_03, the fade, without a timer.
BOOL CBasicEffect::EffectLife(const CEntityEvent &) {
  if (m_fWaitTime > 0.0f) {
    SetTimerAfter(m_fWaitTime);
    Jump(StateEffectLife, StateEffectLife_01, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateEffectLife, StateEffectLife_03, FALSE, EInternal());
  return TRUE;
}

BOOL CBasicEffect::H0x02590006_EffectLife_03(const CEntityEvent &) {
  if (m_fFadeTime > 0.0f) {
    m_fFadeStartTime = _pTimer->CurrentTick();
    const CModelObject *pmo = GetModelObject();
    // A model that is already partly see-through fades from where it is: an alpha of 128 gives
    // about 0.5. The start time and this value are set before m_bFading, which makes
    // AdjustShadingParameters use them.
    m_fFadeStartAlpha = (pmo != nullptr ? AlphaOf(pmo->GetModelColor()) : 255) / 255.0f;
    m_bFading = TRUE;
    SetTimerAfter(m_fFadeTime);
    Jump(StateEffectLife_03, StateEffectLife_04, FALSE, EBegin());
    return TRUE;
  }
  // Without a fade time m_bFading stays off and the model shows at full strength until it is
  // removed.
  Jump(StateEffectLife_03, StateEffectLife_06, FALSE, EInternal());
  return TRUE;
}

BOOL CBasicEffect::H0x02590008_EffectLife_05(const CEntityEvent &) {
  m_bFading = FALSE;
  Jump(StateEffectLife_05, StateEffectLife_06, FALSE, EInternal());
  return TRUE;
}

BOOL CBasicEffect::H0x02590009_EffectLife_06(const CEntityEvent &) {
  // The model goes, the sound plays out.
  if (m_fWaitTime + m_fFadeTime < m_fSoundTime) {
    SwitchToEditorModel();
    // Only the rest of the sound is waited for: with 0.95 seconds of wait, no fade and a sound of
    // 3 seconds, that is 2.05 seconds.
    SetTimerAfter(m_fSoundTime - (m_fWaitTime + m_fFadeTime));
    Jump(StateEffectLife_06, StateEffectLife_07, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateEffectLife_06, StateEffectLife_09, FALSE, EInternal());
  return TRUE;
}

BOOL CBasicEffect::H0x0259000c_EffectLife_09(const CEntityEvent &) {
  // The particles linger after the model.
  if (m_tmLingerTime > 0.0f) {
    // The model may be hidden already, by FitStain, by the sound phase or from the start for
    // particle effects, so the switch is made just when it is still needed.
    if (GetRenderType() != RT_EDITORMODEL) SwitchToEditorModel();
    SetTimerAfter(m_tmLingerTime);
    Jump(StateEffectLife_09, StateEffectLife_10, FALSE, EBegin());
    return TRUE;
  }
  // EffectLife_12 closes the life; the return to Main_01 then leads to the removal.
  Jump(StateEffectLife_09, StateEffectLife_12, FALSE, EInternal());
  return TRUE;
}

// --- precache ---

void PrecacheBasicEffect(CDLLEntityClass *pdec, INDEX iUser) {
  using C = CBasicEffect;
  // The number is an effect type. Types that tend to appear together load as a group, so asking
  // for one of them covers the others: a rocket also brings its plane variant.
  const BasicEffectType bet = (BasicEffectType)iUser;
  switch (bet) {
  case BET_ROCKET:
  case BET_ROCKET_PLANE:
    pdec->PrecacheSounds({C::SOUND_EXPLOSION});
    pdec->PrecacheModels({C::MODEL_EXPLOSION, C::MODEL_EXPLOSION_PLANE});
    pdec->PrecacheTextures({C::TEXTURE_EXPLOSION});
    pdec->PrecacheModels({C::MODEL_EXPLOSION_PARTICLES, C::MODEL_EXPLOSION_PARTICLES_PLANE});
    pdec->PrecacheTextures({C::TEXTURE_EXPLOSION_PARTICLES});
    break;
  case BET_GRENADE:
  case BET_GRENADE_PLANE:
  // The bomb has no plane and no attached particles of its own but shares the grenade's model,
  // texture and sound, so it joins this group.
  case BET_BOMB:
    pdec->PrecacheSounds({C::SOUND_EXPLOSION});
    pdec->PrecacheModels({C::MODEL_GRENADE, C::MODEL_GRENADE_PLANE});
    pdec->PrecacheTextures({C::TEXTURE_GRENADE});
    pdec->PrecacheModels({C::MODEL_EXPLOSION_PARTICLES, C::MODEL_EXPLOSION_PARTICLES_PLANE});
    pdec->PrecacheTextures({C::TEXTURE_EXPLOSION_PARTICLES});
    break;
  case BET_EXPLOSIONSTAIN:
    pdec->PrecacheModels({C::MODEL_EXPLOSION_STAIN});
    pdec->PrecacheTextures({C::TEXTURE_EXPLOSION_STAIN});
    break;
  case BET_SHOCKWAVE:
    pdec->PrecacheModels({C::MODEL_SHOCKWAVE});
    pdec->PrecacheTextures({C::TEXTURE_SHOCKWAVE});
    break;
  case BET_LASERWAVE:
    pdec->PrecacheModels({C::MODEL_LASERWAVE});
    pdec->PrecacheTextures({C::TEXTURE_LASERWAVE});
    break;
  case BET_BLOODSPILL:
  case BET_BLOODSTAIN:
  case BET_BLOODSTAINGROW:
  case BET_ZEROZ_STAIN:
    pdec->PrecacheModels({C::MODEL_BLOOD_STAIN});
    // Stains pick their texture at random when they appear, so the whole set is loaded and no
    // choice causes a load in play.
    pdec->PrecacheTextures({C::TEXTURE_BLOOD_STAIN1, C::TEXTURE_BLOOD_STAIN2, C::TEXTURE_BLOOD_STAIN3,
                            C::TEXTURE_BLOOD_STAIN4, C::TEXTURE_BLOOD_SPILL1, C::TEXTURE_BLOOD_SPILL2,
                            C::TEXTURE_BLOOD_SPILL3, C::TEXTURE_BLOOD_FLOWER1, C::TEXTURE_BLOOD_FLOWER2,
                            C::TEXTURE_BLOOD_FLOWER3});
    break;
  case BET_BLOODEXPLODE:
    pdec->PrecacheModels({C::MODEL_BLOOD_EXPLODE});
    pdec->PrecacheTextures({C::TEXTURE_BLOOD_EXPLODE});
    pdec->PrecacheSounds({C::SOUND_BULLET_FLESH});
    break;
  case BET_CANNON:
  case BET_CANNON_PLANE:
  case BET_CANNONSHOCKWAVE:
  case BET_LIGHT_CANNON:
  case BET_CANNON_NOLIGHT:
    pdec->PrecacheSounds({C::SOUND_EXPLOSION});
    pdec->PrecacheModels({C::MODEL_CANNON, C::MODEL_CANNON_PLANE});
    pdec->PrecacheTextures({C::TEXTURE_CANNON});
    pdec->PrecacheModels({C::MODEL_CANNONSHOCKWAVE});
    pdec->PrecacheTextures({C::TEXTURE_CANNONSHOCKWAVE});
    break;
  // Separate from the cannon group above, so a cannon effect that leaves a stain needs a request
  // for this type too.
  case BET_CANNONEXPLOSIONSTAIN:
    pdec->PrecacheModels({C::MODEL_CANNON_EXPLOSION_STAIN});
    pdec->PrecacheTextures({C::TEXTURE_CANNON_EXPLOSION_STAIN});
    break;
  case BET_TELEPORT:
    pdec->PrecacheModels({C::MODEL_TELEPORT_EFFECT});
    pdec->PrecacheTextures({C::TEXTURE_TELEPORT_EFFECT});
    pdec->PrecacheSounds({C::SOUND_TELEPORT});
    break;
  case BET_BULLETTRAIL:
    pdec->PrecacheModels({C::MODEL_BULLET_TRAIL});
    pdec->PrecacheTextures({C::TEXTURE_BULLET_TRAIL});
    break;
  case BET_ZEROZ_SPLASH_FX:
    pdec->PrecacheModels({C::MODEL_BULLET_HIT});
    pdec->PrecacheTextures({C::TEXTURE_BULLET_HIT});
    pdec->PrecacheSounds({C::SOUND_ZEROZ_SPLASH});
    break;
  default:
    // The remaining particle types and BET_NONE load nothing here. For a bullet hit the assets of
    // every row in the table are loaded, since the surface a shot will strike is not known
    // beforehand.
    if (!IsBulletHit(bet)) break;
    pdec->PrecacheModels({C::MODEL_BULLET_HIT});
    pdec->PrecacheTextures({C::TEXTURE_BULLET_HIT, C::TEXTURE_BULLET_SAND});
    pdec->PrecacheModels({C::MODEL_SHOCKWAVE});
    pdec->PrecacheTextures({C::TEXTURE_WATER_WAVE});
    pdec->PrecacheSounds({C::SOUND_BULLET_STONE, C::SOUND_BULLET_SAND, C::SOUND_BULLET_WATER});
    pdec->PrecacheModels({C::MODEL_BULLET_STAIN});
    pdec->PrecacheTextures({C::TEXTURE_BULLET_STAIN});
    pdec->PrecacheSounds({C::SOUND_BULLET_GRASS, C::SOUND_BULLET_WOOD, C::SOUND_BULLET_SNOW});
    break;
  }
}
