// A regular enemy's set-up: the framework fields its Main fills, from one record.
#include "common/EngineFlags.h"
#include "enemy_ai/EnemyBase.h"

namespace {

// An empty optional keeps the field's value, while a present zero or FALSE is written.
template <class Type, class Field> void SetIf(const std::optional<Type> &o, Field &field) {
  if (o.has_value()) field = *o;
}

// Draws only for a spread, so a fixed speed leaves the entity's random sequence alone.
void DrawIf(CEntity &en, const EnemySetup::Drawn &d, FLOAT &field) {
  if (!d.d_bSet) return;
  // Base 5 with spread 2 and a draw of 0.5 gives 6; a negative spread draws below the base.
  field = d.d_fSpread != 0.0f ? d.d_fBase + d.d_fSpread * en.FRnd() : d.d_fBase;
}

} // namespace

// Can be applied over existing values, since whatever the record leaves unset stays untouched.
void CEnemyBase::SetUpEnemy(const EnemySetup &es) {
  // A record without physics flags also leaves the collision flags and ENF_ALIVE alone.
  if (es.es_ulPhysicsFlags.has_value()) {
    SetPhysicsFlags(*es.es_ulPhysicsFlags);
    SetCollisionFlags(ECF_ENEMY_BODY);
    SetFlags(GetFlags() | ENF_ALIVE);
  }
  if (es.es_fHealth.has_value()) {
    // Health and its maximum are set together so the enemy starts at full health.
    SetHealth(*es.es_fHealth);
    m_fMaxHealth = *es.es_fHealth;
  }
  SetIf(es.es_fDensity, en_fDensity);
  SetIf(es.es_tmMaxHoldBreath, en_tmMaxHoldBreath);
  SetIf(es.es_sptBlood, m_sptType);
  // The order of these draws decides which random number each speed receives, so reordering them
  // changes the results for the same seed.
  DrawIf(*this, es.es_dWalkSpeed, m_fWalkSpeed);
  DrawIf(*this, es.es_dWalkRotateSpeed, m_aWalkRotateSpeed);
  DrawIf(*this, es.es_dAttackRunSpeed, m_fAttackRunSpeed);
  DrawIf(*this, es.es_dAttackRotateSpeed, m_aAttackRotateSpeed);
  DrawIf(*this, es.es_dCloseRunSpeed, m_fCloseRunSpeed);
  DrawIf(*this, es.es_dCloseRotateSpeed, m_aCloseRotateSpeed);
  SetIf(es.es_fAttackDistance, m_fAttackDistance);
  SetIf(es.es_fCloseDistance, m_fCloseDistance);
  SetIf(es.es_fStopDistance, m_fStopDistance);
  SetIf(es.es_fAttackFireTime, m_fAttackFireTime);
  SetIf(es.es_fCloseFireTime, m_fCloseFireTime);
  SetIf(es.es_fWatchRange, m_fIgnoreRange);
  SetIf(es.es_fLockOnTime, m_fLockOnEnemyTime);
  SetIf(es.es_fBlowUpLimit, m_fBlowUpAmount);
  SetIf(es.es_ctDebris, m_iBodyParts);
  SetIf(es.es_fDebrisSize, m_fBlowUpStretch);
  SetIf(es.es_bStoneDebris, m_bStoneDebris);
  SetIf(es.es_fWoundThreshold, m_fDamageWounded);
  SetIf(es.es_fScore, m_iScore);
  SetIf(es.es_bBoss, m_bBoss);
  // Here -1 means unset: any other step height, even 0, wins over the record.
  if (es.es_fStepHeightUnset.has_value() && m_fStepHeight == -1.0f) m_fStepHeight = *es.es_fStepHeightUnset;
}
