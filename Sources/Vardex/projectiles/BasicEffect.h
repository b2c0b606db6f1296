/*
 * Declares the entity that plays the many short effects in this program, together with the event
 * that tells it which one to play. A creator makes the entity at the wanted point, fills in an
 * ESpawnEffect and hands it to Initialize, as the bullet and the cannon ball do; the entity needs
 * nothing from them afterwards. The type in that event selects the set-up, and the rest of the
 * event gives direction, size and colour. After the set-up the EffectLife states take over: their
 * timer rows space out the later steps of the effect.
 */
#pragma once
// The basic effect: a short-lived explosion, stain, shock wave, splash, trail or particle effect that any
// entity spawns at a point with ESpawnEffect; it shows, sounds, lights, fades and ends by itself.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Lights/LightSource.h>
#include <Engine/Math/Vector.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Sound/SoundObject.h>

// The states of the class use the same upper half, 0x0259, and count up from 0x02590001, so a
// further event or state needs a number that none of them has.
#define EVENTCODE_ESpawnEffect 0x02590000

// The effect kinds. The gaps (8, 9, 23 to 29, 51) are not defined.
enum BasicEffectType : INDEX {
  // The event starts out with this value, so a sender has to set a type to get one of the effects
  // below.
  BET_NONE = 0,
  BET_ROCKET = 1,
  BET_ROCKET_PLANE = 2,
  BET_GRENADE = 3,
  BET_GRENADE_PLANE = 4,
  BET_EXPLOSIONSTAIN = 5,
  BET_SHOCKWAVE = 6,
  BET_LASERWAVE = 7,
  BET_BLOODSPILL = 10,
  BET_BLOODSTAIN = 11,
  BET_BLOODEXPLODE = 12,
  BET_CANNON = 13,
  BET_CANNON_PLANE = 14,
  BET_CANNONEXPLOSIONSTAIN = 15,
  BET_CANNONSHOCKWAVE = 16,
  BET_TELEPORT = 17,
  BET_BOMB = 18,
  BET_BLOODSTAINGROW = 19,
  // The bullet sends this kind with a stretch of 0.1 by the trail's length by 1, and with the
  // flight direction in place of a surface normal.
  BET_BULLETTRAIL = 20,
  BET_ZEROZ_SPLASH_FX = 21,
  BET_ZEROZ_STAIN = 22,
  BET_BULLETSTAINSTONE = 30,
  BET_BULLETSTAINSAND = 31,
  BET_BULLETSTAINWATER = 32,
  BET_BULLETSTAINUNDERWATER = 33,
  // There is no fixed distance between a bullet stain and its silent partner: stone is 30 and 34,
  // red sand 38 and 39, grass 42 and 44. Pick the silent kind by name, never by adding an offset.
  BET_BULLETSTAINSTONENOSOUND = 34,
  BET_BULLETSTAINSANDNOSOUND = 35,
  BET_BULLETSTAINWATERNOSOUND = 36,
  BET_BULLETSTAINUNDERWATERNOSOUND = 37,
  BET_BULLETSTAINREDSAND = 38,
  BET_BULLETSTAINREDSANDNOSOUND = 39,
  BET_LIGHT_CANNON = 40,
  // The cannon ball sends this kind for the later blasts of an explosion and BET_CANNON for the
  // first, so that a group of blasts lights the scene once.
  BET_CANNON_NOLIGHT = 41,
  BET_BULLETSTAINGRASS = 42,
  BET_BULLETSTAINWOOD = 43,
  BET_BULLETSTAINGRASSNOSOUND = 44,
  BET_BULLETSTAINWOODNOSOUND = 45,
  BET_EXPLOSION_DEBRIS = 46,
  BET_EXPLOSION_SMOKE = 47,
  BET_SUMMONERSTAREXPLOSION = 48,
  BET_COLLECT_ENERGY = 49,
  BET_GROWING_SWIRL = 50,
  BET_DISAPPEAR_DUST = 52,
  BET_DUST_FALL = 53,
  BET_BULLETSTAINSNOW = 54,
  BET_BULLETSTAINSNOWNOSOUND = 55,
};
VX_DECLARE_ENUM(BasicEffectType);

// Starts a basic effect of a type at the entity's placement.
class VARDEX_API ESpawnEffect : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESpawnEffect);
  // Decides how the remaining fields are read, since the stretch and the direction mean different
  // things for different types.
  BasicEffectType betType = BET_NONE;
  // The surface normal for marks on a wall or floor. Bullet trails carry their flight direction
  // here, a unit vector from the muzzle to the end of the shot.
  FLOAT3D vNormal;
  // In-surface direction of blood stains.
  FLOAT3D vDirection;
  // Model stretch or particle size; the ricochet direction for bullet stains.
  FLOAT3D vStretch;
  // Starts at 0, not at white. The cannon ball sends 0xFFFFFFFF, and a bullet trail sends a random
  // pale colour whose low byte, the alpha, lies between 32 and 160.
  COLOR colMultiplier = 0;
};
VX_DECLARE_EVENT_HELPERS(ESpawnEffect);
// The teleport flash for an entity that appears: upright, white, stretched to twice the largest side of the
// entity's bounding box as it now is.
VARDEX_API ESpawnEffect TeleportFlashFor(const CEntity &en);

// Basic effect states, in table order.
// clang-format off
#define CBasicEffect_STATES(PROCEDURE, WAIT)                 \
  PROCEDURE(WRITTEN, 1, -1, Main)                            \
  WAIT(WRITTEN, 0x02590001, Main_01)                         \
  WAIT(WRITTEN, 0x02590002, Main_02)                         \
  PROCEDURE(WRITTEN, 0x02590003, -1, EffectLife)             \
  WAIT(TIMER, 0x02590004, EffectLife_01, StateEffectLife_02) \
  WAIT(GOTO, 0x02590005, EffectLife_02, StateEffectLife_03)  \
  WAIT(WRITTEN, 0x02590006, EffectLife_03)                   \
  WAIT(TIMER, 0x02590007, EffectLife_04, StateEffectLife_05) \
  WAIT(WRITTEN, 0x02590008, EffectLife_05)                   \
  WAIT(WRITTEN, 0x02590009, EffectLife_06)                   \
  WAIT(TIMER, 0x0259000a, EffectLife_07, StateEffectLife_08) \
  WAIT(GOTO, 0x0259000b, EffectLife_08, StateEffectLife_09)  \
  WAIT(WRITTEN, 0x0259000c, EffectLife_09)                   \
  WAIT(TIMER, 0x0259000d, EffectLife_10, StateEffectLife_11) \
  WAIT(GOTO, 0x0259000e, EffectLife_11, StateEffectLife_12)  \
  WAIT(RETURN, 0x0259000f, EffectLife_12, EReturn)
// clang-format on

class VARDEX_API CBasicEffect : public CRationalEntity {
public:
  // Each id is the class number 0x259 followed by a byte of its own. The list is grouped by use
  // and not sorted, for instance 0x25946 follows 0x25913, so compare a new id with the whole list
  // before taking it.
  enum Component : ULONG {
    MODEL_EXPLOSION = 0x25901,
    MODEL_EXPLOSION_PLANE = 0x25902,
    TEXTURE_EXPLOSION = 0x25903,
    MODEL_GRENADE = 0x25904,
    MODEL_GRENADE_PLANE = 0x25905,
    TEXTURE_GRENADE = 0x25906,
    MODEL_EXPLOSION_PARTICLES = 0x25907,
    MODEL_EXPLOSION_PARTICLES_PLANE = 0x25908,
    TEXTURE_EXPLOSION_PARTICLES = 0x25909,
    SOUND_EXPLOSION = 0x2590A,
    MODEL_CANNON = 0x2590B,
    MODEL_CANNON_PLANE = 0x2590C,
    TEXTURE_CANNON = 0x2590D,
    MODEL_BULLET_HIT = 0x2590F,
    TEXTURE_BULLET_HIT = 0x25910,
    MODEL_BULLET_STAIN = 0x25912,
    TEXTURE_BULLET_STAIN = 0x25913,
    TEXTURE_BULLET_TRAIL = 0x25946,
    MODEL_BULLET_TRAIL = 0x25947,
    SOUND_BULLET_STONE = 0x2595A,
    SOUND_BULLET_SAND = 0x2595B,
    SOUND_BULLET_WATER = 0x2595C,
    SOUND_BULLET_FLESH = 0x2595D,
    TEXTURE_BULLET_SAND = 0x2595E,
    SOUND_BULLET_GRASS = 0x2595F,
    SOUND_BULLET_WOOD = 0x25960,
    SOUND_BULLET_SNOW = 0x25961,
    MODEL_BLOOD_EXPLODE = 0x25915,
    TEXTURE_BLOOD_EXPLODE = 0x25916,
    MODEL_BLOOD_STAIN = 0x25917,
    TEXTURE_BLOOD_STAIN1 = 0x25918,
    TEXTURE_BLOOD_STAIN2 = 0x25919,
    TEXTURE_BLOOD_STAIN3 = 0x2591A,
    TEXTURE_BLOOD_STAIN4 = 0x2591B,
    TEXTURE_BLOOD_SPILL1 = 0x2591C,
    TEXTURE_BLOOD_SPILL2 = 0x2591D,
    TEXTURE_BLOOD_SPILL3 = 0x2591E,
    TEXTURE_BLOOD_FLOWER1 = 0x2591F,
    TEXTURE_BLOOD_FLOWER2 = 0x25920,
    TEXTURE_BLOOD_FLOWER3 = 0x25921,
    MODEL_SHOCKWAVE = 0x25928,
    TEXTURE_SHOCKWAVE = 0x25929,
    MODEL_CANNONSHOCKWAVE = 0x2592A,
    TEXTURE_CANNONSHOCKWAVE = 0x2592B,
    MODEL_EXPLOSION_STAIN = 0x2592D,
    TEXTURE_EXPLOSION_STAIN = 0x2592E,
    MODEL_CANNON_EXPLOSION_STAIN = 0x2592F,
    TEXTURE_CANNON_EXPLOSION_STAIN = 0x25930,
    MODEL_LASERWAVE = 0x25932,
    TEXTURE_LASERWAVE = 0x25933,
    MODEL_TELEPORT_EFFECT = 0x2593D,
    TEXTURE_TELEPORT_EFFECT = 0x2593E,
    SOUND_TELEPORT = 0x2593F,
    SOUND_ZEROZ_SPLASH = 0x25950,
    TEXTURE_WATER_WAVE = 0x25964,
  };

  BasicEffectType m_betType{};
  FLOAT m_fWaitTime{};
  FLOAT m_fFadeTime{};
  BOOL m_bFading{};
  FLOAT m_fFadeStartTime{};
  FLOAT m_fFadeStartAlpha{};
  FLOAT3D m_vNormal{};
  FLOAT3D m_vStretch{};
  FLOAT3D m_vDirection{};
  FLOAT m_fDepthSortOffset{};
  FLOAT m_fFadeInSpeed{};
  FLOAT m_tmSpawnTime{};
  FLOAT m_tmLingerTime{};
  BOOL m_bLightOn{};
  CAnimObject m_aoLightAnimation{};
  INDEX m_iLightAnimationIndex{};
  COLOR m_colColor{};
  CSoundObject m_soEffectSound{};
  FLOAT m_fSoundTime{};
  EffectParticlesType m_eptParticlesType{};
  FLOAT m_fSpare{};
  FLOAT3D m_vGravity{};
  // Holds the other half of a prediction pair for the two accessors below. The engine sets and
  // reads the link through them, so both have to use this same field.
  CEntityPointer m_penPrediction;

  // Not saved: built at set-up and after loading.
  CLightSource m_lsLightSource;

  CBasicEffect();
  ~CBasicEffect() override;
  void SetDefaultProperties() override;
  void Read_t(CTStream *pstr) override;
  void DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) override;
  CLightSource *GetLightSource() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void RenderParticles() override;
  FLOAT GetDepthSortOffset() override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;

  // Expands the state list above into handler declarations and State constants. A WRITTEN row
  // needs a handler body named after its number and its state, while a TIMER or GOTO row names the
  // state that follows it.
  VX_STATE_MEMBERS(CBasicEffect_STATES);

private:
  // Set-ups by family of types.
  void SetUpType();
  void SetUpExplosion();
  void SetUpBlood();
  void SetUpBulletHit();
  void SetUpParticlesOnly();
  // Mechanisms the set-ups share.
  void SetModelAndTexture(SLONG idModel, SLONG idTexture);
  void StretchToEvent();
  void RestartTextures();
  void PlayEffectSound(SLONG idSound, FLOAT fFallOff, FLOAT fHotSpot, FLOAT fVolume, FLOAT fPitch);
  void OrientRandomBanking();
  void OrientToNormal();
  void OrientToNormalRandomBanking();
  void OrientUpAlongNormal();
  void OrientStainFrame();
  void FitStain();
  void WaterGravity();
  void SetupLightSource();
};
VX_DECLARE_CLASS_RECORD(CBasicEffect);

// The class's precache hook: the resources of one effect type.
VARDEX_API void PrecacheBasicEffect(CDLLEntityClass *pdec, INDEX iUser);
