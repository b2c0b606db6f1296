#pragma once
// The summoner's invisible projectile: where it lands it brings a copy of a template enemy to life, with an
// explosion, and fades its trail out before it ends.
#include "common/EntityFrame.h"

// The twister's class shares the id, and with it this code; each class knows its own event by type.
#define EVENTCODE_ESpawnerProjectile 0x01FB0000

class VARDEX_API ESpawnerProjectile : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESpawnerProjectile);
  CEntityPointer penOwner;
  // The enemy to copy.
  CEntityPointer penTemplate;
};
VX_DECLARE_EVENT_HELPERS(ESpawnerProjectile);

// clang-format off
#define CSpawnerProjectile_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)                  \
  WAIT(WRITTEN, 0x01fb0001, Main_01)               \
  WAIT(WRITTEN, 0x01fb0002, Main_02)               \
  WAIT(TIMER, 0x01fb0003, Main_03, StateMain_04)   \
  WAIT(WRITTEN, 0x01fb0004, Main_04)
// clang-format on

class VARDEX_API CSpawnerProjectile : public CMovableModelEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x1FB01,
    MODEL_INVISIBLE = 0x1FB0A,
  };

  CEntityPointer m_penOwner;
  CEntityPointer m_penTemplate;
  FLOAT m_fTemplateHeight{};
  FLOAT m_fRandomPhase{};
  BOOL m_bSpawned{};
  TIME m_tmSpareTime{};
  TIME m_tmSpawnTime{};
  TIME m_tmStartTime{};

  CSpawnerProjectile();
  ~CSpawnerProjectile() override;
  void SetDefaultProperties() override;
  void RenderParticles() override;

  // The copy of the template, alive at the landing spot; none without a usable template.
  CEntity *SpawnEnemy();
  void SpawnEffects();

  VX_STATE_MEMBERS(CSpawnerProjectile_STATES);
};
VX_DECLARE_CLASS_RECORD(CSpawnerProjectile);
VARDEX_API void PrecacheSpawnerProjectile(CDLLEntityClass *pdec, INDEX iUser);
