/*
 * Moves an entity once a tick and blends its last and current placements for moments in between.
 * PreMoving has to run before DoMoving, or the placement to blend from is lost.
 */
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/World/Timer.h>

CMovableEntity::CMovableEntity() = default;
CMovableEntity::~CMovableEntity() = default;

void CMovableEntity::PreMoving() {
  en_plLastPlacement = en_plPlacement;
}
void CMovableEntity::DoMoving() {
  MoveByPhysics();
}
void CMovableEntity::PostMoving() {}

void CMovableEntity::GetLerpedPlacement(CPlacement3D &plLerped) const {
  // These entities show their current placement directly, without any blending.
  if (en_ulFlags & ENF_OFFMOVERS) {
    plLerped = en_plPlacement;
    return;
  }
  plLerped.Lerp(en_plLastPlacement, en_plPlacement, _pTimer->GetLerpFactor());
}

CMovableModelEntity::CMovableModelEntity() = default;
CMovableModelEntity::~CMovableModelEntity() = default;
CMovableBrushEntity::CMovableBrushEntity() = default;
CMovableBrushEntity::~CMovableBrushEntity() = default;
CPlayerEntity::CPlayerEntity() = default;
CPlayerEntity::~CPlayerEntity() = default;
