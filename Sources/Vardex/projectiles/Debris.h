#pragma once
// The debris piece's event and enumeration; the class itself comes with the impact effects.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Math/Vector.h>
#include <Engine/Models/Resources.h>

#define EVENTCODE_ESpawnDebris 0x025A0000

// The trail a flying piece draws.
enum DebrisParticlesType : INDEX {
  DebrisNoTrail = 0,
  DebrisBloodTrail = 1,
  DebrisSmokeTrail = 2,
  DebrisStarsTrail = 3,
  DebrisBubbleTrail = 4,
  DebrisAfterBurner = 5,
};
VX_DECLARE_ENUM(DebrisParticlesType);

// Starts a debris piece. The resource pointers do not own: the stock keeps what components hand out.
class VARDEX_API ESpawnDebris : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESpawnDebris);
  EntityInfoBodyType eibtBodyType = (EntityInfoBodyType)0;
  CModelData *pmdModel = nullptr;
  FLOAT fSize = 0.0f;
  CTextureData *ptdTexture = nullptr;
  CTextureData *ptdReflection = nullptr;
  CTextureData *ptdSpecular = nullptr;
  CTextureData *ptdBump = nullptr;
  INDEX iModelAnim = 0;
  DebrisParticlesType dptParticles = DebrisNoTrail;
  BasicEffectType betStain = BET_NONE;
  COLOR colDebris = 0;
  BOOL bCustomShading = FALSE;
  ANGLE3D aShadingDirection;
  COLOR colCustomAmbient = 0;
  COLOR colCustomDiffuse = 0;
  // Every touch turns the piece's collision simple.
  BOOL bImmaterialSoon = FALSE;
  // Above 0: a dust fall of this size at the first landing.
  FLOAT fDustStretch = 0.0f;
  FLOAT3D vStretch;
  // Its child entities are copied at the first landing.
  CEntityPointer penTemplate;
};
VX_DECLARE_EVENT_HELPERS(ESpawnDebris);
