#pragma once
// Shared doubles of other classes for the tests: an enemy that is a real enemy base entity and only waits,
// the final boss that is still to come (known by its display name), and a player double of the engine's
// player class that never poses as the library's player (its record has a name of its own).
#include "Support/TestClassIds.h"
#include "enemy_ai/EnemyBase.h"

#include <Engine/Entities/PlayerEntity.h>

// Alive with the health the test gives it; it neither moves nor attacks, and damage is dealt to it as the
// enemy base deals it.
class CWaitingEnemy : public CEnemyBase {
public:
  BOOL Main(const CEntityEvent &);
};

// The final boss: an enemy that the cheats spare, by the display name of the class still to come.
class CWaitingFinalBoss : public CWaitingEnemy {};

// A player slot's entity of the engine's player class; it counts the events it is sent.
class CSlotPlayer : public CPlayerEntity {
public:
  INDEX m_ctEvents = 0;
  BOOL HandleEvent(const CEntityEvent &) override {
    m_ctEvents++;
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_DECLARE_CLASS_RECORD(CWaitingEnemy);
VX_DECLARE_CLASS_RECORD(CWaitingFinalBoss);
VX_DECLARE_CLASS_RECORD(CSlotPlayer);
