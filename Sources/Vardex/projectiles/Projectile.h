#pragma once
// The projectile: every rocket, grenade, flame, laser ray and enemy missile, one class whose behaviour its
// type chooses. A shooter creates it from a class component at the launch placement and starts it with
// ELaunchProjectile; it flies, damages what it hits in the launcher's name, explodes and ends by itself.
//
// The class is split by concern: Projectile.cpp (record, tables, Main, precache), ProjectileFlight.cpp (the
// flight procedures, hits and the engine hooks of the flight), ProjectileSetup.cpp (the per-type set-up),
// ProjectileExplosions.cpp (explosions and splits), ProjectileLight.cpp (light, shading, trails, flames).
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Math/Vector.h>
#include <Engine/Sound/SoundObject.h>

#define EVENTCODE_ELaunchProjectile 0x01F50000

// The projectile types, in their numbers; the numbers between name none.
enum ProjectileType : INDEX {
  PRT_ROCKET = 0,
  PRT_GRENADE = 1,
  PRT_FLAME = 2,
  PRT_LASER_RAY = 3,
  PRT_WALKER_ROCKET = 4,
  PRT_CATMAN_FIRE = 10,
  PRT_HEADMAN_FIRECRACKER = 11,
  PRT_HEADMAN_ROCKETMAN = 12,
  PRT_HEADMAN_BOMBER = 13,
  PRT_BONEMAN_FIRE = 14,
  PRT_WOMAN_FIRE = 15,
  PRT_DRAGONMAN_FIRE = 16,
  PRT_DRAGONMAN_STRONG_FIRE = 17,
  PRT_STONEMAN_FIRE = 18,
  PRT_STONEMAN_BIG_FIRE = 19,
  PRT_STONEMAN_LARGE_FIRE = 20,
  PRT_LAVAMAN_BIG_BOMB = 21,
  PRT_LAVAMAN_BOMB = 22,
  PRT_LAVAMAN_STONE = 23,
  PRT_ICEMAN_FIRE = 27,
  PRT_ICEMAN_BIG_FIRE = 28,
  PRT_ICEMAN_LARGE_FIRE = 29,
  PRT_HUANMAN_FIRE = 41,
  PRT_FISHMAN_FIRE = 42,
  PRT_MANTAMAN_FIRE = 43,
  PRT_CYBORG_LASER = 44,
  PRT_CYBORG_BOMB = 45,
  PRT_LAVA_COMET = 50,
  PRT_BEAST_PROJECTILE = 51,
  PRT_BEAST_BIG_PROJECTILE = 52,
  PRT_BEAST_DEBRIS = 53,
  PRT_BEAST_BIG_DEBRIS = 54,
  PRT_DEVIL_LASER = 55,
  PRT_DEVIL_ROCKET = 56,
  PRT_DEVIL_GUIDED_PROJECTILE = 57,
  PRT_GRUNT_PROJECTILE_SOL = 60,
  PRT_GUFFY_PROJECTILE = 61,
  PRT_DEMON_FIREBALL = 62,
  PRT_DEMON_FIREBALL_DEBRIS = 63,
  PRT_GRUNT_PROJECTILE_COM = 64,
  PRT_SHOOTER_WOODEN_DART = 70,
  PRT_SHOOTER_FIREBALL = 71,
  PRT_SHOOTER_FLAME = 72,
  PRT_LARVA_PLASMA = 73,
  PRT_LARVA_TAIL_PROJECTILE = 74,
  PRT_AIRELEMENTAL_WIND = 75,
  PRT_AFTERBURNER_DEBRIS = 76,
  PRT_METEOR = 77,
};
VX_DECLARE_ENUM(ProjectileType);

// How a type flies: each value names a flight procedure.
enum ProjectileMovingType : INDEX {
  MoveFly = 0,
  MoveSlide = 1,
  MoveGuided = 2,
  MoveGuidedFast = 3,
  MoveFlyRebounding = 4,
  MoveGuidedSlide = 5,
};
VX_DECLARE_ENUM(ProjectileMovingType);

// The one way every shooter starts a projectile. Speed and stretch serve only the types that read them.
class VARDEX_API ELaunchProjectile : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ELaunchProjectile);
  CEntityPointer penLauncher;
  ProjectileType prtType = PRT_ROCKET;
  FLOAT fSpeed = 0.0f;
  FLOAT fStretch = 0.0f;
};
VX_DECLARE_EVENT_HELPERS(ELaunchProjectile);

// Projectile states, in table order: the six flight procedures, then Main with its wait blocks.
// clang-format off
#define CProjectile_STATES(PROCEDURE, WAIT)                                            \
  PROCEDURE(WRITTEN, 0x01f50001, -1, ProjectileFly)                                    \
  WAIT(WRITTEN, 0x01f50002, ProjectileFly_01)                                          \
  WAIT(RETURN, 0x01f50003, ProjectileFly_02, EEnd)                                     \
  PROCEDURE(WRITTEN, 0x01f50004, -1, ProjectileGuidedFly)                              \
  WAIT(WRITTEN, 0x01f50005, ProjectileGuidedFly_01)                                    \
  WAIT(GOTO, 0x01f50006, ProjectileGuidedFly_02, StateProjectileGuidedFly_03)          \
  WAIT(WRITTEN, 0x01f50007, ProjectileGuidedFly_03)                                    \
  WAIT(RETURN, 0x01f50008, ProjectileGuidedFly_04, EEnd)                               \
  PROCEDURE(WRITTEN, 0x01f50009, -1, ProjectileGuidedFastFly)                          \
  WAIT(WRITTEN, 0x01f5000a, ProjectileGuidedFastFly_01)                                \
  WAIT(GOTO, 0x01f5000b, ProjectileGuidedFastFly_02, StateProjectileGuidedFastFly_03)  \
  WAIT(WRITTEN, 0x01f5000c, ProjectileGuidedFastFly_03)                                \
  WAIT(RETURN, 0x01f5000d, ProjectileGuidedFastFly_04, EEnd)                           \
  PROCEDURE(WRITTEN, 0x01f5000e, -1, ProjectileGuidedSlide)                            \
  WAIT(WRITTEN, 0x01f5000f, ProjectileGuidedSlide_01)                                  \
  WAIT(GOTO, 0x01f50010, ProjectileGuidedSlide_02, StateProjectileGuidedSlide_03)      \
  WAIT(WRITTEN, 0x01f50011, ProjectileGuidedSlide_03)                                  \
  WAIT(RETURN, 0x01f50012, ProjectileGuidedSlide_04, EEnd)                             \
  PROCEDURE(WRITTEN, 0x01f50013, -1, ProjectileSlide)                                  \
  WAIT(WRITTEN, 0x01f50014, ProjectileSlide_01)                                        \
  WAIT(RETURN, 0x01f50015, ProjectileSlide_02, EEnd)                                   \
  PROCEDURE(WRITTEN, 0x01f50016, -1, ProjectileFlyRebounding)                          \
  WAIT(WRITTEN, 0x01f50017, ProjectileFlyRebounding_01)                                \
  WAIT(RETURN, 0x01f50018, ProjectileFlyRebounding_02, EEnd)                           \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                      \
  WAIT(WRITTEN, 0x01f50019, Main_01)                                                   \
  WAIT(WRITTEN, 0x01f5001a, Main_02)                                                   \
  WAIT(CALL_OVERRIDE, 0x01f5001b, Main_03, StateProjectileGuidedFly, StateMain_22)     \
  WAIT(GOTO, 0x01f5001c, Main_04, StateMain_05)                                        \
  WAIT(WRITTEN, 0x01f5001d, Main_05)                                                   \
  WAIT(CALL_OVERRIDE, 0x01f5001e, Main_06, StateProjectileGuidedFastFly, StateMain_22) \
  WAIT(GOTO, 0x01f5001f, Main_07, StateMain_08)                                        \
  WAIT(WRITTEN, 0x01f50020, Main_08)                                                   \
  WAIT(CALL_OVERRIDE, 0x01f50021, Main_09, StateProjectileFly, StateMain_22)           \
  WAIT(GOTO, 0x01f50022, Main_10, StateMain_11)                                        \
  WAIT(WRITTEN, 0x01f50023, Main_11)                                                   \
  WAIT(CALL_OVERRIDE, 0x01f50024, Main_12, StateProjectileSlide, StateMain_22)         \
  WAIT(GOTO, 0x01f50025, Main_13, StateMain_14)                                        \
  WAIT(WRITTEN, 0x01f50026, Main_14)                                                   \
  WAIT(CALL_OVERRIDE, 0x01f50027, Main_15, StateProjectileFlyRebounding, StateMain_22) \
  WAIT(GOTO, 0x01f50028, Main_16, StateMain_17)                                        \
  WAIT(WRITTEN, 0x01f50029, Main_17)                                                   \
  WAIT(CALL_OVERRIDE, 0x01f5002a, Main_18, StateProjectileGuidedSlide, StateMain_22)   \
  WAIT(GOTO, 0x01f5002b, Main_19, StateMain_20)                                        \
  WAIT(GOTO, 0x01f5002c, Main_20, StateMain_21)                                        \
  WAIT(GOTO, 0x01f5002d, Main_21, StateMain_22)                                        \
  WAIT(WRITTEN, 0x01f5002e, Main_22)                                                   \
  WAIT(WRITTEN, 0x01f5002f, Main_23)                                                   \
  WAIT(TIMER, 0x01f50030, Main_24, StateMain_25)                                       \
  WAIT(GOTO, 0x01f50031, Main_25, StateMain_26)                                        \
  WAIT(WRITTEN, 0x01f50032, Main_26)
// clang-format on

class VARDEX_API CProjectile : public CMovableModelEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x1F501,
    CLASS_LIGHT = 0x1F502,
    CLASS_PROJECTILE = 0x1F503,
    CLASS_BLOOD_SPRAY = 0x1F504,
    MODEL_ROCKET = 0x1F505,
    TEXTURE_ROCKET = 0x1F506,
    SOUND_FLYING = 0x1F508,
    SOUND_BEAST_FLYING = 0x1F509,
    MODEL_GRENADE = 0x1F50A,
    TEXTURE_GRENADE = 0x1F50B,
    SOUND_GRENADE_BOUNCE = 0x1F50C,
    MODEL_FLAME = 0x1F50F,
    CLASS_FLAME = 0x1F510,
    MODEL_CATMAN_FIRE = 0x1F514,
    TEXTURE_CATMAN_FIRE = 0x1F515,
    MODEL_HEADMAN_FIRECRACKER = 0x1F51E,
    TEXTURE_HEADMAN_FIRECRACKER = 0x1F51F,
    MODEL_HEADMAN_BLADE = 0x1F520,
    TEXTURE_HEADMAN_BLADE = 0x1F521,
    MODEL_HEADMAN_BLADE_FLAME = 0x1F522,
    TEXTURE_HEADMAN_BLADE_FLAME = 0x1F523,
    MODEL_HEADMAN_BOMB = 0x1F524,
    TEXTURE_HEADMAN_BOMB = 0x1F525,
    MODEL_LAVA = 0x1F528,
    TEXTURE_LAVA = 0x1F529,
    MODEL_LAVA_FLARE = 0x1F52A,
    TEXTURE_LAVA_FLARE = 0x1F52B,
    MODEL_LASER = 0x1F532,
    TEXTURE_GREEN_LASER = 0x1F533,
    TEXTURE_BLUE_LASER = 0x1F534,
    MODEL_BONEMAN_FIRE = 0x1F53C,
    TEXTURE_BONEMAN_FIRE = 0x1F53D,
    MODEL_WOMAN_FIRE = 0x1F541,
    TEXTURE_WOMAN_FIRE = 0x1F542,
    MODEL_DRAGONMAN_FIRE = 0x1F546,
    TEXTURE_DRAGONMAN_FIRE1 = 0x1F547,
    TEXTURE_DRAGONMAN_FIRE2 = 0x1F548,
    MODEL_ELEM_STONE = 0x1F550,
    MODEL_ELEM_ICE = 0x1F551,
    MODEL_ELEM_ICE_FLARE = 0x1F552,
    MODEL_ELEM_LAVA_BOMB = 0x1F553,
    MODEL_ELEM_LAVA_BOMB_FLARE = 0x1F554,
    MODEL_ELEM_LAVA_STONE = 0x1F555,
    MODEL_ELEM_LAVA_STONE_FLARE = 0x1F556,
    TEXTURE_ELEM_STONE = 0x1F55A,
    TEXTURE_ELEM_ICE = 0x1F55B,
    TEXTURE_ELEM_LAVA_BOMB = 0x1F55D,
    TEXTURE_ELEM_LAVA_BOMB_FLARE = 0x1F55E,
    TEXTURE_ELEM_LAVA_STONE = 0x1F55F,
    TEXTURE_ELEM_LAVA_STONE_FLARE = 0x1F560,
    MODEL_HUANMAN_FIRE = 0x1F569,
    TEXTURE_HUANMAN_FIRE = 0x1F56A,
    MODEL_HUANMAN_FLARE = 0x1F56B,
    TEXTURE_HUANMAN_FLARE = 0x1F56C,
    MODEL_FISHMAN_FIRE = 0x1F56E,
    TEXTURE_FISHMAN_FIRE = 0x1F56F,
    MODEL_MANTAMAN_FIRE = 0x1F578,
    TEXTURE_MANTAMAN_FIRE = 0x1F579,
    MODEL_CYBORG_LASER = 0x1F582,
    TEXTURE_CYBORG_LASER = 0x1F584,
    MODEL_CYBORG_BOMB = 0x1F585,
    TEXTURE_CYBORG_BOMB = 0x1F586,
    MODEL_GRUNT_PROJECTILE = 0x1F587,
    TEXTURE_GRUNT_PROJECTILE_01 = 0x1F588,
    TEXTURE_GRUNT_PROJECTILE_02 = 0x1F589,
    MODEL_BEAST_FIRE = 0x1F58C,
    TEXTURE_BEAST_FIRE = 0x1F58D,
    TEXTURE_BEAST_BIG_FIRE = 0x1F58E,
    MODEL_DEMON_FIREBALL = 0x1F596,
    TEXTURE_DEMON_FIREBALL = 0x1F597,
    SOUND_DEMON_FLYING = 0x1F598,
    MODEL_SHOOTER_WOODEN_DART = 0x1F5A0,
    TEXTURE_SHOOTER_WOODEN_DART = 0x1F5A1,
    MODEL_GUFFY_PROJECTILE = 0x1F5AA,
    TEXTURE_GUFFY_PROJECTILE = 0x1F5AB,
    MODEL_LARVA_PROJECTILE = 0x1F5AC,
    TEXTURE_LARVA_PROJECTILE = 0x1F5AD,
    MODEL_LARVA_PLASMA_GUN = 0x1F5AE,
    TEXTURE_LARVA_PLASMA_GUN = 0x1F5AF,
    MODEL_LARVA_TAIL = 0x1F5B0,
    TEXTURE_LARVA_TAIL = 0x1F5B1,
    SOUND_LARVA_TAIL = 0x1F5B2,
    MODEL_AIRELEMENTAL_WIND = 0x1F5B4,
    TEXTURE_AIRELEMENTAL_WIND = 0x1F5B5,
    SOUND_METEOR_BLAST = 0x1F5B9,
    TEXTURE_REFLECTION_BW_RIPLES01 = 0x1F5C8,
    TEXTURE_REFLECTION_BW_RIPLES02 = 0x1F5C9,
    TEXTURE_REFLECTION_LIGHT_METAL01 = 0x1F5CA,
    TEXTURE_REFLECTION_LIGHT_BLUE_METAL01 = 0x1F5CB,
    TEXTURE_REFLECTION_DARK_METAL = 0x1F5CC,
    TEXTURE_REFLECTION_PURPLE01 = 0x1F5CD,
    TEXTURE_SPECULAR_WEAK = 0x1F5D2,
    TEXTURE_SPECULAR_MEDIUM = 0x1F5D3,
    TEXTURE_SPECULAR_STRONG = 0x1F5D4,
    MODEL_MARKER = 0x1F5DC,
    TEXTURE_MARKER = 0x1F5DD,
  };

  CEntityPointer m_penLauncher;
  ProjectileType m_prtType{};
  ProjectileMovingType m_pmtMovingType{};
  CEntityPointer m_penChainLink;
  CEntityPointer m_penTarget;
  CEntityPointer m_penLastHit;
  FLOAT m_fLaunchSpeed{};
  FLOAT m_tmIgnoreLauncherUntil{};
  FLOAT m_fFlyTime{};
  FLOAT m_fStartTime{};
  FLOAT m_fDirectDamage{};
  FLOAT m_fRangeDamage{};
  FLOAT m_fDamageHotSpot{};
  FLOAT m_fDamageFallOff{};
  FLOAT m_fSoundRange{};
  BOOL m_bExplode{};
  BOOL m_bHasLight{};
  BOOL m_bCanHitSameType{};
  BOOL m_bHitOnDeath{};
  FLOAT m_fLingerTime{};
  FLOAT m_fRotationSpeed{};
  FLOAT m_tmBoxChangeDelay{};
  FLOAT m_tmFadeInTime{};
  INDEX m_iBouncesLeft{};
  FLOAT m_fStretch{};
  CSoundObject m_soSound;
  CSoundObject m_soExplosionSound;
  FLOAT m_fGuidedSpeed{};
  BOOL m_bWasOnCourse{};
  BOOL m_bBrushBurned{};
  CEntityPointer m_penPredictionPair;

  // Not properties: the light is rebuilt from the type after a load or a copy; the direction a flame last
  // flew in draws its stream once it has stopped.
  CLightSource m_lsLightSource;
  FLOAT3D m_vLastFlightDirection = FLOAT3D(0.0f, 0.0f, -1.0f);

  CProjectile();
  ~CProjectile() override;
  void SetDefaultProperties() override;

  // --- engine hooks (ProjectileFlight.cpp, ProjectileLight.cpp) ---
  void Copy(CEntity &enOther, ULONG ulFlags) override;
  void Read_t(CTStream *pstr) override;
  void DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) override;
  CLightSource *GetLightSource() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void RenderParticles() override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void PreMoving() override;
  void PostMoving() override;

  // --- flight (ProjectileFlight.cpp) ---
  // The hit on one entity: the hit's range damage and noise, then direct damage (or fire) to it.
  void ProjectileTouch(CEntity *penHit);
  // Range damage and the noise enemies hear.
  void ProjectileHit();
  // The turn speed that turns aAngle in tmTime, within +-fMaxSpeed.
  static FLOAT GetRotationSpeed(ANGLE aAngle, FLOAT fMaxSpeed, TIME tmTime);
  void BounceSound();

  // --- set-up by type (ProjectileSetup.cpp) ---
  void PlayerRocket();
  void WalkerRocket();
  void PlayerGrenade();
  void PlayerFlame();
  void PlayerLaserRay();
  void CatmanProjectile();
  void HeadmanFirecracker();
  void HeadmanRocketman();
  void HeadmanBomber();
  void BonemanProjectile();
  void WomanProjectile();
  void DragonmanProjectile(INDEX iType);
  void ElementalRock(INDEX iSize, INDEX iType);
  void LavaManBomb();
  void HuanmanProjectile();
  void FishmanProjectile();
  void MantamanProjectile();
  void CyborgLaser();
  void CyborgBomb();
  void LavaBall();
  void BeastProjectile();
  void BeastBigProjectile();
  void BeastDebris();
  void BeastBigDebris();
  void DevilLaser();
  void DevilRocket();
  void DevilGuidedProjectile();
  void GruntSoldierLaser();
  void GruntCommanderLaser();
  void GuffyProjectile();
  void DemonFireball();
  void ShooterWoodenDart();
  void ShooterFireball();
  void ShooterFlame();
  void LarvaPlasma();
  void LarvaTail();
  void WindBlast();
  void AfterburnerDebris();
  void Meteor();

  // --- explosions (ProjectileExplosions.cpp) ---
  void PlayerRocketExplosion();
  void PlayerGrenadeExplosion();
  void PlayerLaserWave();
  void WalkerRocketExplosion();
  void HeadmanBomberExplosion();
  void CyborgBombExplosion();
  void LavamanBombExplosion();
  void LavamanBombDebrisExplosion();
  void BeastProjectileExplosion();
  void BeastBigProjectileExplosion();
  void DevilGuidedProjectileExplosion();
  void BeastDebrisExplosion();
  void BeastBigDebrisExplosion();
  void DevilRocketExplosion();
  void DemonFireballExplosion();
  void GuffyProjectileExplosion();
  void LarvaPlasmaExplosion();
  void LarvaTailExplosion();
  void MeteorExplosion();
  void ShooterWoodenDartExplosion();
  void ShooterFireballExplosion();
  void SpawnEffect(const CPlacement3D &plEffect, const ESpawnEffect &eSpawnEffect);

  // --- light (ProjectileLight.cpp) ---
  void SetupLightSource(BOOL bLive);
  // The normalised velocity; at rest (a lingering flame), the direction it last flew in.
  FLOAT3D FlightDirection() const;

  VX_STATE_MEMBERS(CProjectile_STATES);

private:
  // The set-up member of the type and the explosion member of the type (Main's two dispatches).
  void SetUpByType();
  void ExplodeByType();
  // Whether another entity counts as a hit by the touch and the pass rules.
  BOOL SameTypeRuleHolds(CEntity *penOther) const;
  BOOL PassRuleHolds(CEntity *penOther) const;
  // Overlapping something at the start of a flight: it is hit at once; true when the flight is over.
  BOOL HitOverlapAtStart();
  FLOAT3D IncomingVelocity() const;
  // One steering step toward the target, the variant chosen by the moving type; before it, the big beast
  // projectile's burst near its target.
  void SteerTowardTarget();
  void GuidedStepPrelude();
  // Main's test of one flight: to its wait, which calls the flight, when the moving type is the flight's;
  // else on to the next test.
  BOOL TestFlight(ProjectileMovingType pmtFlight, SLONG slTest, SLONG slWait, SLONG slNext);
  // The loop the three guided flights share, by the states of one of them: the procedure, the wait for the
  // steering step's timer, the steering step and the end.
  struct GuidedFlight {
    SLONG gf_slProcedure;
    SLONG gf_slWait;
    SLONG gf_slNextStep;
    SLONG gf_slStep;
    SLONG gf_slReturn;
  };
  static constexpr GuidedFlight GuidedFly = {StateProjectileGuidedFly, StateProjectileGuidedFly_01,
                                             StateProjectileGuidedFly_02, StateProjectileGuidedFly_03,
                                             StateProjectileGuidedFly_04};
  static constexpr GuidedFlight GuidedFastFly = {
      StateProjectileGuidedFastFly, StateProjectileGuidedFastFly_01, StateProjectileGuidedFastFly_02,
      StateProjectileGuidedFastFly_03, StateProjectileGuidedFastFly_04};
  static constexpr GuidedFlight GuidedSlide = {StateProjectileGuidedSlide, StateProjectileGuidedSlide_01,
                                               StateProjectileGuidedSlide_02, StateProjectileGuidedSlide_03,
                                               StateProjectileGuidedSlide_04};
  BOOL StartGuidedFlight(const GuidedFlight &gf);
  BOOL WaitForGuidedStep(const CEntityEvent &ee, const GuidedFlight &gf);
  BOOL GuidedStep(const GuidedFlight &gf);
  BOOL GuidedTouchHits(const ETouch &eTouch);
  BOOL GuidedPassHits(CEntity *penOther) const;
  void DrawFlameStream();
  void DrawShooterFlame();
  // Explosion parts.
  void SpawnWallEffects(ESpawnEffect &eSpawnEffect, std::initializer_list<INDEX> aiTypes, INDEX iLifted);
  void SpawnSpray(CEntity *penOwner, SprayParticlesType sptType, FLOAT fDamagePower, FLOAT fSizeMultiplier,
                  const FLOAT3D &vDirection);
  CProjectile *SpawnSplit(const CPlacement3D &plPiece, ProjectileType prtType, FLOAT fSpeed);
  void SplitIntoBigDebris(FLOAT fPiecePower, FLOAT fPieceSize);
  ESpawnEffect SpawnOwnEffect(BasicEffectType betType, FLOAT fStretch, COLOR col);
  void ExplosionRangeSound();
  void GrenadeBlast(FLOAT fStretch);
  void LavaBurst(FLOAT fStretch);
  void FlashAndSpray(FLOAT fStretch, COLOR colFlash, SprayParticlesType sptType, FLOAT fPower, FLOAT fSize,
                     const FLOAT3D &vDirection);
};
VX_DECLARE_CLASS_RECORD(CProjectile);

VARDEX_API void PrecacheProjectile(CDLLEntityClass *pdec, INDEX iUser);
