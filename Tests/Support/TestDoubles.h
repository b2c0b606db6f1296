#pragma once
// Shared doubles of other classes for the tests: an enemy that is a real enemy base entity and only waits,
// and a player double of the engine's player class that never poses as the library's player (its record has
// a name of its own).
#include "Support/TestClassIds.h"
#include "enemy_ai/EnemyBase.h"

#include <Engine/Entities/PlayerEntity.h>

// An enemy base entity that only waits: a model, alive, with the body box and health the test sets before
// Initialize (none keeps the model's box, 0 the health and maximum the entity has). It counts the noises it
// hears; damage is dealt to it as the enemy base deals it.
class CWaitingEnemy : public CEnemyBase {
public:
  FLOATaabbox3D m_boxBody;
  bool m_bBoxSet = false;
  FLOAT m_fStartHealth = 0.0f;
  FLOAT m_fStartMaxHealth = 0.0f;
  INDEX m_ctSounds = 0;

  void SetBody(const FLOATaabbox3D &box) {
    m_boxBody = box;
    m_bBoxSet = true;
  }
  BOOL HandleEvent(const CEntityEvent &ee) override;
  // Main is the top state, so it sees every event: it sets up only at the start.
  BOOL Main(const CEntityEvent &ee);
};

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
VX_DECLARE_CLASS_RECORD(CSlotPlayer);
