#pragma once
// Shared doubles of other classes for the tests: an enemy that is a real enemy base entity and only waits,
// and a player double of the engine's player class that never poses as the library's player (its record has
// a name of its own); and the small arena's stand-ins: a player body, level geometry and an inflictor.
#include "Support/TestClassIds.h"
#include "common/EngineFlags.h"
#include "common/EntityInfo.h"
#include "common/Global.h"
#include "enemy_ai/EnemyBase.h"

#include <Engine/Entities/PlayerEntity.h>

#include <vector>

// A standing 1.8 m body, its feet at the entity's position.
inline FLOATaabbox3D StandingBodyBox() {
  return FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f));
}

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

// A standing body of the player class that shots stop at; it keeps the score, the kills, the messages
// and the damage it is given.
class CArenaPlayer : public CPlayerEntity {
public:
  static EntityInfo eiBody;
  INDEX m_iScore = 0;
  INDEX m_ctKills = 0;
  std::vector<CTFileName> m_afnmMessages;
  std::vector<FLOAT> m_afDamage;
  std::vector<DamageType> m_admtDamage;
  void *GetEntityInfo() override { return &eiBody; }
  BOOL HandleEvent(const CEntityEvent &ee) override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamage, const FLOAT3D &vHitPoint,
                     const FLOAT3D &vDirection) override;
  FLOAT TotalDamage(DamageType dmt) const;
  BOOL Main(const CEntityEvent &);
};

// Level geometry the way the world's base entity owns it.
class CArenaGeometry : public CEntity {
public:
  BOOL Main(const CEntityEvent &);
};

// Something that inflicts damage without being a player or an enemy.
class CArenaInflictor : public CRationalEntity {
public:
  BOOL Main(const CEntityEvent &);
};

VX_DECLARE_CLASS_RECORD(CWaitingEnemy);
VX_DECLARE_CLASS_RECORD(CSlotPlayer);
VX_DECLARE_CLASS_RECORD(CArenaPlayer);
VX_DECLARE_CLASS_RECORD(CArenaGeometry);
VX_DECLARE_CLASS_RECORD(CArenaInflictor);
