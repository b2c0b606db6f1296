// The moving brush hurt: starting on damage, the touch event on damage, the filters of what may take its
// health, and the blow-up into stones that breaks what hangs on it.
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/TargetEvents.h"
#include "level/MovingBrush.h"
#include "projectiles/DebrisSpawning.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Damage.h>

#include <cmath>
#include <vector>

namespace {

bool IsExplosive(DamageType dmtType) {
  return dmtType == DMT_EXPLOSION || dmtType == DMT_PROJECTILE || dmtType == DMT_CANNONBALL;
}

} // namespace

void SendToChildren(CEntity *penParent, const CEntityEvent &ee) {
  std::vector<CEntityPointer> apenChildren(penParent->en_apenChildren.begin(),
                                           penParent->en_apenChildren.end());
  for (CEntityPointer &pen : apenChildren)
    pen->SendEvent(ee);
}

void ThrowBrushStones(CEntity *penBrush, INDEX ctDebrises, FLOAT fCubeFactor, FLOAT fBlowPower,
                      COLOR colDebrises, SLONG idModel, SLONG idTexture) {
  FLOATaabbox3D box;
  if (!penBrush->GetBrushBoundsRelative(box)) box = penBrush->GetCollisionBoxRelative(0);
  const FLOAT3D vSize = box.Size();
  // Each stone gets an equal share of the box's volume, and the cube root of that share is its
  // size before the factor: a 4 by 4 by 4 box and 8 stones give 64 / 8 = 8, so 2. The count must
  // be above 0, which BlowUp checks before calling.
  const FLOAT fEntitySize = std::cbrt(vSize(1) * vSize(2) * vSize(3) / (FLOAT)ctDebrises) * fCubeFactor;
  Debris_Begin(EIBT_ROCK, DebrisNoTrail, BET_NONE, fEntitySize, FLOAT3D(1.0f, 2.0f, 3.0f),
               FLOAT3D(0.0f, 0.0f, 0.0f), fBlowPower / 2.0f + 1.0f, fBlowPower, colDebrises);
  for (INDEX i = 0; i < ctDebrises; i++) {
    const INDEX iAnim = (INDEX)(penBrush->IRnd() % 4);
    // The draws are separate statements because C++ leaves the order in which arguments are
    // evaluated open, which could hand the random numbers to different axes. With draws from 0 to
    // 1 the fractions stay between 0.1 and 0.9.
    const FLOAT r1 = penBrush->FRnd();
    const FLOAT r2 = penBrush->FRnd();
    const FLOAT r3 = penBrush->FRnd();
    Debris_Spawn(penBrush, penBrush, idModel, idTexture, 0, 0, 0, iAnim, 1.0f,
                 FLOAT3D(0.1f + 0.8f * r1, 0.1f + 0.8f * r2, 0.1f + 0.8f * r3));
  }
}

void LeaveBrushRemains(CMovableBrushEntity *penBrush) {
  penBrush->ForceFullStop();
  penBrush->SetDefaultProperties();
  penBrush->NotifyCollisionChanged();
  // Hiding and clearing the collision come after the defaults, so that nothing the reset sets can
  // undo them.
  penBrush->SetFlags(penBrush->GetFlags() | ENF_HIDDEN);
  penBrush->SetCollisionFlags(0);
}

void CMovingBrush::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                 const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  // A brush that moves on damage takes the hit purely as a start order: no touch event goes out
  // and no health is lost.
  if (m_bMoveOnDamage) {
    SendEvent(EHit());
    return;
  }
  if ((m_tdeSendEventOnDamage == TDE_DAMAGEONLY || m_tdeSendEventOnDamage == TDE_BOTH) &&
      CanReact(penInflictor))
    SendToTarget(m_penTouchEvent.get(), m_eetTouchEvent, penInflictor);
  // Tested after the touch event, so that even a brush that cannot be destroyed reports hits.
  if (m_fHealth < 0.0f) return;
  if (m_bBlowupByBull) {
    // Only the bull's charge breaks it, and the bull dies of it.
    if (dmtType != DMT_IMPACT || !IsOfClass(penInflictor, CLASSNAME_ZEVIZIVE)) return;
    // The charge's own amount is ignored for twice the remaining health: at 50 health the brush
    // takes 100.
    CMovableBrushEntity::ReceiveDamage(penInflictor, DMT_IMPACT, m_fHealth * 2.0f, vHitPoint, vDirection);
    if (CLiveEntity *penBull = dynamic_cast<CLiveEntity *>(penInflictor)) {
      penBull->SetHealth(0.0f);
      InflictDirectDamage(penBull, this, DMT_IMPACT, 1.0f, GetPlacement().pl_PositionVector,
                          FLOAT3D(0.0f, 1.0f, 0.0f));
    }
    return;
  }
  // Damager-only comes first: with it set, explosions are dropped too, whatever
  // m_bNonExplosiveDamage says.
  if (m_bBlowupByDamager) {
    if (dmtType != DMT_DAMAGER) return;
  } else if (!m_bNonExplosiveDamage && !IsExplosive(dmtType)) {
    return;
  }
  CMovableBrushEntity::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

// The event must be an EDeath, since it is cast unchecked to find who dealt the last damage. The
// stones and the blow-up event read the brush's properties, so both come before LeaveBrushRemains
// resets them.
void CMovingBrush::BlowUp(const CEntityEvent &eeDeath) {
  if (m_ctDebrises > 0)
    ThrowBrushStones(this, m_ctDebrises, m_fCubeFactor, m_fCandyEffect, m_colDebrises, MODEL_STONE,
                     TEXTURE_STONE);
  SendToChildren(this, EBrushDestroyed());
  SendToTarget(m_penBlowupEvent.get(), m_eetBlowupEvent,
               static_cast<const EDeath &>(eeDeath).eLastDamage.penInflictor.get());
  m_tdeSendEventOnDamage = TDE_TOUCHONLY;
  m_fHealth = -1.0f;
  m_bMoveOnDamage = FALSE;
  LeaveBrushRemains(this);
  SendRangeModelDestruction(this);
}
