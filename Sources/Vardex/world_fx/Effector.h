#pragma once
// What starts an effector, the entity that plays a scripted world effect (the effector itself is not built
// yet; its spawners send it this event).
#include "common/EntityFrame.h"

#include <Engine/Math/Vector.h>

enum EffectorEffectType : INDEX {
  EFT_NONE = 0,
  EFT_DESTROY_OBELISK = 1,
  EFT_DESTROY_PYLON = 2,
  EFT_HIT_GROUND = 3,
  EFT_LIGHTNING = 4,
  EFT_SIZING_BIG_BLUE_FLARE = 5,
  EFT_SIZING_RING_FLARE = 6,
  EFT_MOVING_RING = 7,
  EFT_PORTAL_LIGHTNING = 8,
  EFT_MORPH_MODELS = 9,
  EFT_DISAPPEAR_MODEL = 10,
  EFT_APPEAR_MODEL = 11,
  EFT_DISAPPEAR_MODEL_NOW = 12,
  EFT_APPEAR_MODEL_NOW = 13,
};
VX_DECLARE_ENUM(EffectorEffectType);

#define EVENTCODE_ESpawnEffector 0x02600000
class VARDEX_API ESpawnEffector : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESpawnEffector);
  EffectorEffectType eetType = EFT_NONE;
  FLOAT3D vDamageDir;
  FLOAT3D vDestination;
  FLOAT tmLifeTime = 0.0f;
  FLOAT fSize = 0.0f;
  INDEX ctCount = 0;
  CEntityPointer penModel;
  CEntityPointer penModel2;
};
VX_DECLARE_EVENT_HELPERS(ESpawnEffector);
