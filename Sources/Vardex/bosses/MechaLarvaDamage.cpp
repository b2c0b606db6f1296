// How the larva takes damage, loses its arms, recharges at its floor charger and dies.
//
// Until they are built: nothing hurts it while it is invulnerable and no larva hurts another, other damage is
// the enemy base's (no limits at the arm thresholds); an arm procedure ends at once and starts the main loop
// again; the recharge reminder only keeps coming while the charger has power and, once it has none, sends the
// larva back to its enemy for good; the death is the enemy base's.
#include "bosses/MechaLarva.h"
#include "common/ClassNames.h"
#include "common/Reminder.h"

namespace {
constexpr TIME RechargePeriod = 1.0f;
} // namespace

void CMechaLarva::ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                                const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) {
  if (m_bInvulnerable || CEntity::IsOfClass(penInflictor, CLASSNAME_MECHA_LARVA)) return;
  CEnemyBase::ReceiveDamage(penInflictor, dmtType, fDamageAmmount, vHitPoint, vDirection);
}

BOOL CMechaLarva::ArmExplosion(const CEntityEvent &) {
  m_bArmExploding = FALSE;
  m_bMovementAllowed = TRUE;
  SendEvent(EBegin());
  Return(StateArmExplosion, EReturn());
  return TRUE;
}

void CMechaLarva::RechargeStep() {
  if (!ChargerHasPower()) {
    m_bRechargeNeeded = FALSE;
    m_ltTarget = LT_ENEMY;
    ELarvaRechargePose ePose;
    ePose.bStart = FALSE;
    SendEvent(ePose);
    return;
  }
  SpawnReminder(this, RechargePeriod, REMINDER_RECHARGE);
}

BOOL CMechaLarva::Die(const CEntityEvent &ee) {
  Jump(StateDie, CEnemyBase::StateDie, FALSE, ee);
  return TRUE;
}
