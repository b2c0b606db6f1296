// Enemies that crush: props a heavy enemy walks into break under it.
#include "enemy_ai/EnemyBase.h"

#include "common/ClassNames.h"

#include <Engine/Entities/PhysicsEvents.h>

// Returns TRUE only when a blow was dealt. The damage equals the crush health and goes only to a
// living prop with less health than that: with a crush health of 100, a prop at 99 takes 100,
// while one at 100 takes nothing here.
BOOL CEnemyBase::IfTargetCrushed(CEntity *penOther, const FLOAT3D &vDirection) {
  if (!CEntity::IsOfClass(penOther, CLASSNAME_MODEL_HOLDER2)) return FALSE;
  CLiveEntity *penLive = dynamic_cast<CLiveEntity *>(penOther);
  if (penLive == nullptr || penLive->GetHealth() >= GetCrushHealth()) return FALSE;
  InflictDirectDamage(penOther, this, DMT_EXPLOSION, GetCrushHealth(), GetPlacement().pl_PositionVector,
                      vDirection);
  return TRUE;
}

BOOL CEnemyBase::HandleEvent(const CEntityEvent &ee) {
  // A crush health of zero switches this blow off.
  if (ee.ee_slEvent == EVENTCODE_ETouch && GetCrushHealth() != 0.0f) {
    const ETouch &eTouch = static_cast<const ETouch &>(ee);
    CEntity *penOther = eTouch.penOther.get();
    if (CEntity::IsOfClass(penOther, CLASSNAME_MODEL_HOLDER2) ||
        CEntity::IsOfClass(penOther, CLASSNAME_MOVING_BRUSH) ||
        CEntity::IsOfClass(penOther, CLASSNAME_DESTROYABLE_ARCHITECTURE)) {
      InflictDirectDamage(penOther, this, DMT_EXPLOSION, GetCrushHealth(),
                          penOther->GetPlacement().pl_PositionVector, -(FLOAT3D)eTouch.plCollision.Normal());
    }
  }
  // The touch is passed on even after a blow, so the behaviour's own touch handling still runs.
  return CMovableModelEntity::HandleEvent(ee);
}
