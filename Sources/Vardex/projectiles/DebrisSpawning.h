#pragma once
// Throwing debris: a thrower sets the burst's shared parameters once with Debris_Begin, then spawns each
// piece.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Debris.h"

#include <Engine/Math/Placement.h>

// Sets the parameters Debris_Spawn and Debris_Spawn_Independent read; they hold until the next call.
// fSpreadFactor scales the random part of Debris_Spawn's launch speed, fUpSpeed is added along the
// thrower's up axis.
VARDEX_API void Debris_Begin(EntityInfoBodyType eibtBodyType, DebrisParticlesType dptParticles,
                             BasicEffectType betStain, FLOAT fEntitySize, const FLOAT3D &vSpeed,
                             const FLOAT3D &vSpawnerSpeed, FLOAT fSpreadFactor, FLOAT fUpSpeed,
                             COLOR colDebris);

// A piece flying out of the thrower's body at the point of its box given by vPosRatio (0..1 per axis).
// The component ids are looked up on penComponents, usually the thrower itself. A size of 0 gives size 1.
VARDEX_API CEntityPointer Debris_Spawn(CEntity *penSpawner, CEntity *penComponents, SLONG idModelComponent,
                                       SLONG idTextureComponent, SLONG idReflectionTextureComponent,
                                       SLONG idSpecularTextureComponent, SLONG idBumpTextureComponent,
                                       INDEX iModelAnim, FLOAT fSize, const FLOAT3D &vPosRatio);

// A piece at a given placement; the launch speed is in the placement's frame, the rotation in degrees per
// second.
VARDEX_API CEntityPointer Debris_Spawn_Independent(
    CEntity *penSpawner, CEntity *penComponents, SLONG idModelComponent, SLONG idTextureComponent,
    SLONG idReflectionTextureComponent, SLONG idSpecularTextureComponent, SLONG idBumpTextureComponent,
    INDEX iModelAnim, FLOAT fSize, CPlacement3D plAbsolute, FLOAT3D vLaunchSpeed, ANGLE3D aRotationSpeed);

// A piece that copies the model of a template model holder; none when the template has no model. The
// destroyed holder's custom shading is carried over. penComponents and fSize are not used; the shared
// parameters are not read. The launch speed is absolute.
VARDEX_API CEntityPointer Debris_Spawn_Template(EntityInfoBodyType eibtBodyType,
                                                DebrisParticlesType dptParticles, BasicEffectType betStain,
                                                CEntity *penmhDestroyed, CEntity *penComponents,
                                                CEntity *penmhTemplate, FLOAT3D vStretch, FLOAT fSize,
                                                CPlacement3D plAbsolute, FLOAT3D vLaunchSpeed,
                                                ANGLE3D aRotationSpeed, BOOL bImmaterialSoon,
                                                FLOAT fDustStretch, COLOR colDebris);
