#pragma once
// The Particles_ drawing functions. Each draws one effect through the engine's particle calls, from the
// entity's RenderParticles (the particle system prepared for it), with the render time read once at its
// start.
#include "particles/ParticleFrame.h"

#include <Engine/Math/AABBox.h>

#include <span>

class CEmiter;
class CEntity;
class CTextureData;
struct ShellLaunchData;

// --- projectile trails: along the entity's last positions (the _Prepare functions start that history) ---
VARDEX_API void Particles_RomboidTrail(CEntity *pen);
VARDEX_API void Particles_BombTrail_Prepare(CEntity *pen);
VARDEX_API void Particles_BombTrail(CEntity *pen);
VARDEX_API void Particles_FirecrackerTrail_Prepare(CEntity *pen);
VARDEX_API void Particles_FirecrackerTrail(CEntity *pen);
VARDEX_API void Particles_SpiralTrail(CEntity *pen);
VARDEX_API void Particles_ColoredStarsTrail(CEntity *pen);
VARDEX_API void Particles_WhiteLineTrail(CEntity *pen);
VARDEX_API void Particles_Fireball01Trail_Prepare(CEntity *pen);
VARDEX_API void Particles_Fireball01Trail(CEntity *pen);
VARDEX_API void Particles_GrenadeTrail_Prepare(CEntity *pen);
VARDEX_API void Particles_GrenadeTrail(CEntity *pen);
VARDEX_API void Particles_CannonBall_Prepare(CEntity *pen);
VARDEX_API void Particles_CannonBall(CEntity *pen, FLOAT fBrightness);
VARDEX_API void Particles_LavaTrail_Prepare(CEntity *pen);
VARDEX_API void Particles_LavaTrail(CEntity *pen);
VARDEX_API void Particles_LavaBombTrail_Prepare(CEntity *pen);
VARDEX_API void Particles_LavaBombTrail(CEntity *pen, FLOAT fSize);
VARDEX_API void Particles_BeastProjectileDebrisTrail_Prepare(CEntity *pen);
VARDEX_API void Particles_BeastProjectileDebrisTrail(CEntity *pen, FLOAT fSize);
VARDEX_API void Particles_RocketTrail_Prepare(CEntity *pen);
VARDEX_API void Particles_RocketTrail(CEntity *pen, FLOAT fSize);
// The beast trails spray sparks around where the entity is now; their histories only serve other trails.
VARDEX_API void Particles_BeastProjectileTrail_Prepare(CEntity *pen);
VARDEX_API void Particles_BeastProjectileTrail(CEntity *pen, FLOAT fSpread, FLOAT fForward, INDEX ctSparks);
VARDEX_API void Particles_BeastBigProjectileTrail_Prepare(CEntity *pen);
VARDEX_API void Particles_BeastBigProjectileTrail(CEntity *pen, FLOAT fSpread, FLOAT fForward, FLOAT fUp,
                                                  INDEX ctSparks);

// --- explosions: debris, sparks and smoke from a start time, stretched per axis and tinted ---
VARDEX_API void Particles_ExplosionDebris1(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch, COLOR col);
VARDEX_API void Particles_ExplosionDebris2(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch, COLOR col);
VARDEX_API void Particles_ExplosionDebris3(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch, COLOR col);
VARDEX_API void Particles_ExplosionSmoke(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch, COLOR col);

// --- chimney smoke, waterfalls, blood trails, fire breath: endless streams from the clock ---
// The count is not read: the puffs come from the random tables.
VARDEX_API void Particles_ChimneySmoke(CEntity *pen, INDEX ctCount, FLOAT fSize, FLOAT fMipLimit);
VARDEX_API void Particles_Waterfall(CEntity *pen, INDEX ctCount, FLOAT fSize, FLOAT fStretchX,
                                    FLOAT fStretchY, FLOAT fStretchZ, FLOAT fParticleSize, FLOAT fMipLimit,
                                    FLOAT fPeriod);
// Drops along the entity's last 15 positions.
VARDEX_API void Particles_BloodTrail(CEntity *pen);
// Returns the number of flames drawn.
VARDEX_API INDEX Particles_FireBreath(CEntity *pen, const FLOAT3D &vSource, const FLOAT3D &vTarget,
                                      FLOAT tmStart, FLOAT tmStop);

// --- growth, rain and snow around the viewer, from the world's chain of environment-particle holders ---
VARDEX_API void Particles_ViewerLocal(CEntity *penViewer);
VARDEX_API void Particles_Growth(CEntity *penViewer, CTextureData *ptdHeightMap,
                                 const FLOATaabbox3D &boxHeightMap, CEntity *penHolder, ULONG ulDrawPortID);
VARDEX_API void Particles_Rain(CEntity *penViewer, FLOAT fGridSize, INDEX ctGrids, FLOAT fFactor,
                               CTextureData *ptdHeightMap, const FLOATaabbox3D &boxHeightMap);
VARDEX_API void Particles_Snow(CEntity *penViewer, FLOAT fGridSize, INDEX ctGrids, FLOAT fFactor,
                               CTextureData *ptdHeightMap, const FLOATaabbox3D &boxHeightMap, FLOAT tmStart);

// --- sparkles around items and particle holders ---
VARDEX_API void Particles_Stardust(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture,
                                   INDEX ctParticles);
VARDEX_API void Particles_Rising(CEntity *pen, FLOAT tmStart, FLOAT tmStop, FLOAT fStretchAll,
                                 FLOAT fStretchX, FLOAT fStretchY, FLOAT fStretchZ, FLOAT fSize,
                                 ParticleTexture ptTexture, INDEX ctParticles);
VARDEX_API void Particles_Spiral(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture,
                                 INDEX ctParticles);
VARDEX_API void Particles_Emanate(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture,
                                  INDEX ctParticles, FLOAT fMipFactorDisappear);
VARDEX_API void Particles_EmanatePlane(CEntity *pen, FLOAT fSizeX, FLOAT fSizeY, FLOAT fSizeZ,
                                       FLOAT fParticleSize, FLOAT fAway, FLOAT fSpeed,
                                       ParticleTexture ptTexture, INDEX ctParticles,
                                       FLOAT fMipFactorDisappear);
VARDEX_API void Particles_Fountain(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture,
                                   INDEX ctParticles);
VARDEX_API void Particles_Atomic(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture,
                                 INDEX ctEllipses);
VARDEX_API void Particles_PowerUpIndicator(CEntity *pen, ParticleTexture ptTexture, FLOAT fSize,
                                           FLOAT fRadius, FLOAT fHeight, INDEX ctEllipses, INDEX iTrailCount);

// --- sand, water and lava flows, waterfall foam, erupting lava ---
VARDEX_API void Particles_SandFlow(CEntity *pen, FLOAT fSpread, FLOAT fSize, FLOAT fLength, FLOAT tmStart,
                                   FLOAT tmStop, INDEX ctParticles);
VARDEX_API void Particles_WaterFlow(CEntity *pen, FLOAT fSpread, FLOAT fSize, FLOAT fLength, FLOAT tmStart,
                                    FLOAT tmStop, INDEX ctParticles);
VARDEX_API void Particles_LavaFlow(CEntity *pen, FLOAT fSpread, FLOAT fSize, FLOAT fLength, FLOAT tmStart,
                                   FLOAT tmStop, INDEX ctParticles);
// The size y is not read.
VARDEX_API void Particles_WaterfallFoam(CEntity *pen, FLOAT fSizeX, FLOAT fSizeY, FLOAT fSizeZ,
                                        FLOAT fParticleSize, FLOAT fSpeed, FLOAT fSpeedY, FLOAT fLife,
                                        INDEX ctParticles);
VARDEX_API void Particles_LavaErupting(CEntity *pen, FLOAT fArea, FLOAT fSize, FLOAT fSpeedX, FLOAT fSpeedY,
                                       FLOAT fSpeedZ, FLOAT tmStart);

// --- the emitters' drawing functions (CEmiter::RenderParticles picks one by type), model glows ---
VARDEX_API void Particles_SummonerStaff(CEmiter &em);
VARDEX_API void Particles_AirElementalBlow(CEmiter &em);
VARDEX_API void Particles_Fireworks01(CEmiter &em);
// Sprites on every step-th vertex of the entity's model (a step below 1 counts as 1), blinking in the last
// five seconds before the end time; the colour's alpha byte should be 0, the glow's own alpha is ORed in.
VARDEX_API void Particles_ModelGlow(CEntity *pen, FLOAT tmEnd, ParticleTexture ptTexture, FLOAT fSize,
                                    FLOAT fStep, FLOAT fOffset, COLOR col);
VARDEX_API void Particles_ModelGlow2(CModelObject *pmo, const CPlacement3D &pl, FLOAT tmEnd,
                                     ParticleTexture ptTexture, FLOAT fSize, FLOAT fStep, FLOAT fOffset,
                                     COLOR col);

// --- damage smoke, metal parts, running dust, dust fall ---
VARDEX_API void Particles_DamageSmoke(CEntity *pen, FLOAT tmStart, const FLOATaabbox3D &box, FLOAT fPower);
VARDEX_API void Particles_MetalParts(CEntity *pen, FLOAT tmStart, const FLOATaabbox3D &box, FLOAT fPower);
VARDEX_API void Particles_RunningDust_Prepare(CEntity *pen);
VARDEX_API void Particles_RunningDust(CEntity *pen);
VARDEX_API void Particles_DustFall(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch);

// --- beams, regeneration lines, electric sparks, lightning ---
VARDEX_API void Particles_SpiritBeam(const FLOAT3D &vFrom, const FLOAT3D &vTo, INDEX ctBeams,
                                     FLOAT fAmplitude, FLOAT fBrightness, FLOAT fSegments);
// Returns the number of lines drawn.
VARDEX_API INDEX Particles_Regeneration(CEntity *pen, FLOAT tmStart, FLOAT tmStop, FLOAT fHeightScale,
                                        BOOL bOutward);
VARDEX_API void Particles_ElectricitySparks(CEntity *pen, FLOAT tmStart, FLOAT fSpread, FLOAT fHeight,
                                            INDEX ctSparks);
VARDEX_API void Particles_Lightning(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT tmStart);

// --- bullet sprays and the player's ejected shells ---
VARDEX_API void Particles_BulletSpray(INDEX iSeed, const FLOAT3D &vHit, const FLOAT3D &vGravityDir,
                                      EffectParticlesType eptType, FLOAT tmStart, const FLOAT3D &vDirection,
                                      FLOAT fSize);
// Draws the 32 records of the player's ring.
VARDEX_API void Particles_EmptyShells(CEntity *penPlayer, const ShellLaunchData *asldShells);

// --- blood and material sprays ---
VARDEX_API void Particles_BloodSpray(SprayParticlesType sptType, const FLOAT3D &vSource,
                                     const FLOAT3D &vGravityDir, FLOAT fGravityAcc,
                                     const FLOATaabbox3D &boxHit, const FLOAT3D &vSpill, FLOAT tmStart,
                                     FLOAT fPower, COLOR col);

// --- stone debris, smoke puffs, leaves, sniper residue ---
VARDEX_API void Particles_DestroyingObelisk(CEntity *pen, FLOAT tmStart);
VARDEX_API void Particles_DestroyingPylon(CEntity *pen, const FLOAT3D &vDirection, FLOAT tmStart);
VARDEX_API void Particles_HitGround(CEntity *pen, FLOAT tmStart, FLOAT fStretch);
// The count is not read.
VARDEX_API void Particles_Smoke(CEntity *pen, const FLOAT3D &vOffset, INDEX ctCount, FLOAT fLife,
                                FLOAT fSpread, FLOAT fSize, FLOAT fSpeedScale);
// The source point is not read.
VARDEX_API void Particles_Leaves(CEntity *pen, const FLOATaabbox3D &box, const FLOAT3D &vSource,
                                 FLOAT fDamage, FLOAT fSpeed, const FLOAT3D &vGravityDir, FLOAT fGravityAcc,
                                 FLOAT tmStart, COLOR col);
// The entity is not read.
VARDEX_API void Particles_SniperResidue(CEntity *pen, const FLOAT3D &vSource, const FLOAT3D &vTarget);

// --- burning, dying and appearing bodies: sprites on the model's vertices ---
// The strength (0..1) greys the flames and shortens them.
VARDEX_API void Particles_Burning(CEntity *pen, FLOAT fPower, FLOAT fStrength);
VARDEX_API void Particles_Burning_Comp(CModelObject *pmo, FLOAT fSize, const CPlacement3D &plPlacement);
// Flames at the first ctPoints of the points (in the brush's frame; never more than the points given) of the
// brush the flame entity is attached to. The power is not read.
VARDEX_API void Particles_BrushBurning(CEntity *penFlame, std::span<const FLOAT3D> avPoints, INDEX ctPoints,
                                       const FLOAT3D &vPlaneNormal, FLOAT fPower, FLOAT fStrength);
VARDEX_API void Particles_Death(CEntity *pen, FLOAT tmDeath);
VARDEX_API void Particles_Appearing(CEntity *pen, FLOAT tmAppear);

// --- after-burners along the last 32 positions, a rocket motor's exhaust, a meteor's streak ---
VARDEX_API void Particles_AfterBurner_Prepare(CEntity *pen);
// The gradient: 1 blue, 2 meteor, any other value the plain one.
VARDEX_API void Particles_AfterBurner(CEntity *pen, FLOAT tmStart, FLOAT fSize, INDEX iGradient);
VARDEX_API void Particles_RunAfterBurner(CEntity *pen, FLOAT tmEnd, FLOAT fSize, INDEX iGradient);
// The first float is not read.
VARDEX_API void Particles_RocketMotorBurning(CEntity *pen, FLOAT fNotRead, const FLOAT3D &vStretch,
                                             FLOAT fSize, FLOAT fCount);
// The two floats are not read.
VARDEX_API void Particles_MeteorTrail(CEntity *pen, FLOAT fStretch, FLOAT fLength, const FLOAT3D &vSpeed);

// --- the flame-thrower stream, the flamer's nozzle and the shooter's flame ---
// Adds one stream segment, from the far end's age down to the near end's, to the frame's flame queue; the
// near direction and the weapon flag are not read.
VARDEX_API void Particles_FlameThrower(const CPlacement3D &plFar, const CPlacement3D &plNear,
                                       const FLOAT3D &vFarDirection, const FLOAT3D &vNearDirection,
                                       FLOAT tmFrom, FLOAT tmTo, INDEX iSeed, BOOL bFromWeapon);
// The viewer-local pass draws the queue in one batch and empties it.
VARDEX_API void Particles_FlameThrowerQueue();
VARDEX_API INDEX Particles_FlameThrowerQueueCount();
VARDEX_API void Particles_FlameThrowerStart(const CPlacement3D &plPipe, FLOAT tmStart, FLOAT tmStop);
VARDEX_API void Particles_ShooterFlame(const CPlacement3D &plFar, const CPlacement3D &plNear, FLOAT tmFar,
                                       FLOAT tmNear);

// --- the twister's column, the wind blast and the air elemental's swirl ---
VARDEX_API void Particles_Twister(CEntity *pen, FLOAT fStretch, FLOAT tmStart, FLOAT tmFadeStart,
                                  FLOAT fSize);
VARDEX_API void Particles_Windblast(CEntity *pen, FLOAT fStretch, FLOAT tmFadeStart);
// The second float is not read.
VARDEX_API void Particles_AirElemental(CEntity *pen, FLOAT fStretch, FLOAT fNotRead, FLOAT tmDisperse,
                                       COLOR colMultiply);
VARDEX_API void Particles_AirElemental_Comp(CModelObject *pmo, FLOAT fStretch, FLOAT fNotRead,
                                            const CPlacement3D &plPlacement);

// --- the summoner's bursts, dissolve and swirl ---
// The entity is not read.
VARDEX_API void Particles_SummonerExplode(CEntity *pen, const FLOAT3D &vCentre, FLOAT fSpeed, FLOAT fSize,
                                          FLOAT tmStart, FLOAT fDuration);
VARDEX_API void Particles_SummonerProjectileExplode(CEntity *pen, FLOAT fSize, FLOAT tmStart, FLOAT fLife,
                                                    FLOAT fSeed);
VARDEX_API void Particles_SummonerDisappear(CEntity *pen, FLOAT tmStart);
VARDEX_API void Particles_GrowingSwirl(CEntity *pen, FLOAT fStretch, FLOAT tmStart);
// Draws nothing.
VARDEX_API void Particles_DisappearDust(CEntity *pen, FLOAT fStretch, FLOAT tmStart);

// --- energy drawn into a point, the larva's laser ---
// The stop time is not read: the picture repeats while it is drawn.
VARDEX_API void Particles_CollectEnergy(CEntity *pen, FLOAT tmStart, FLOAT tmStop);
// Centred at the offset from the entity (not turned with it), phased by the clock alone.
VARDEX_API void Particles_LarvaEnergy(CEntity *pen, const FLOAT3D &vOffset);
// The entity is not read; a beam whose ends coincide draws nothing.
VARDEX_API void Particles_MechaLarvaLaser(CEntity *pen, const FLOAT3D &vSource, const FLOAT3D &vTarget);
