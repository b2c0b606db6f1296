#pragma once
// Damage kinds, the damage events and the range-damage law. The entry points are
// CEntity::InflictDirectDamage, CEntity::InflictRangeDamage and the ReceiveDamage virtual.
#include <Engine/Base/Types.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Entities/EntityEvent.h>
#include <Engine/Entities/EntityPointer.h>
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Vector.h>

// The kinds of damage, by the numbers the classes use.
enum DamageType : INDEX {
  DMT_NONE = 0,
  DMT_EXPLOSION = 1,
  DMT_PROJECTILE = 2,
  DMT_CLOSERANGE = 3,
  DMT_BULLET = 4,
  DMT_DROWNING = 5,
  DMT_IMPACT = 6,
  DMT_SQUASHING = 7,
  DMT_BURNING = 8,
  DMT_ACID = 9,
  DMT_TELEFRAG = 10,
  DMT_FREEZING = 11,
  DMT_CANNONBALL = 12,
  DMT_NUKE = 13,
  DMT_SPIKES = 14,
  DMT_ABYSS = 15,
  DMT_HEAT = 16,
  DMT_DAMAGER = 17,
  DMT_CHAINSAW = 18,
};

// The names of the damage kinds, for enumeration properties and listings.
ENGINE_API extern const CEntityPropertyEnumValue DamageType_values[];
ENGINE_API extern const CEntityPropertyEnumType DamageType_enum;
inline void ClearToDefault(DamageType &dmt) {
  dmt = DMT_NONE;
}
// "Explosion", "Bullet", ...; "" for a value without a name.
ENGINE_API const char *DamageTypeName(DamageType dmtType);

// Sent to the victim of every damage that reaches CLiveEntity::ReceiveDamage.
class ENGINE_API EDamage : public CEntityEvent {
public:
  CEntityPointer penInflictor; // may be none
  DamageType dmtType = DMT_NONE;
  FLOAT fAmount = 0.0f;
  FLOAT3D vHitPoint;
  FLOAT3D vDirection;

  EDamage();
  CEntityEvent *MakeCopy() override;
};

// Sent once to a live entity whose health the damage took from above 0 to 0 or below.
class ENGINE_API EDeath : public CEntityEvent {
public:
  // The killing damage; its event code is EDamage's.
  EDamage eLastDamage;

  EDeath();
  CEntityEvent *MakeCopy() override;
};

// Range damage at a distance from the blast centre: the full amount up to the hot-spot range, then falling
// linearly to 0 at the fall-off range; nothing at or beyond it.
ENGINE_API FLOAT RangeDamageAmount(FLOAT fAmount, FLOAT fDistance, FLOAT fHotSpotRange, FLOAT fFallOffRange);
// Distance from a point to the nearest point of a box (0 inside it); the nearest point goes to vNearest.
ENGINE_API FLOAT DistanceToBox(const FLOAT3D &vPoint, const FLOATaabbox3D &box, FLOAT3D &vNearest);
