#pragma once
// The blood spray's event; the class itself comes with the impact effects.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Math/Vector.h>

#define EVENTCODE_ESpawnSpray 0x025B0000

// Starts a spray of gore or material bits from a hit entity, its owner.
class VARDEX_API ESpawnSpray : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESpawnSpray);
  SprayParticlesType sptType = SPT_NONE;
  FLOAT fDamagePower = 0.0f;
  // Scales the owner's model box, the spray's source.
  FLOAT fSizeMultiplier = 0.0f;
  FLOAT3D vDirection;
  CEntityPointer penOwner;
  // Tints tree leaves and coloured stones.
  COLOR colCentralColor = 0;
  // Tree leaves fly off at the damage power times this.
  FLOAT fLaunchPower = 0.0f;
  COLOR colBurnColor = 0;
};
VX_DECLARE_EVENT_HELPERS(ESpawnSpray);
