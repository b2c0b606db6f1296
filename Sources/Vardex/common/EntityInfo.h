#pragma once
// How an entity describes its body to others, and how bodies and the session scale damage.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/World/Damage.h>

// One constant record per kind of body; classes keep theirs as static data and hand it out from
// GetEntityInfo. The spots are offsets in the entity's own frame.
struct EntityInfo {
  EntityInfoBodyType iBodyType;
  // Pushes are divided by it.
  FLOAT fBodyMass;
  // Where the entity looks from: line-of-sight rays start here, homing projectiles aim here.
  FLOAT vEyeSpot[3];
  // Where others aim at it.
  FLOAT vAimSpot[3];
};

// The standard record of a body type: mass 0 and both spots at the origin; none outside 1 to 10.
VARDEX_API const EntityInfo *GetStdEntityInfo(EntityInfoBodyType eibt);
// How strongly a kind of damage hurts a kind of body.
VARDEX_API FLOAT DamageStrength(EntityInfoBodyType eibt, DamageType dmtType);
// The session's factor on damage done to enemies: toughness, toughness per further player, tourist skill.
VARDEX_API FLOAT GetGameDamageMultiplier();
// The factor on damage that the entity does: 4 while a player's damage power-up runs. Defined with the player
// (player/Player.cpp).
VARDEX_API FLOAT GetGravixDamageMultiplier(CEntity *pen);
