#pragma once
// A small arena for the summoner: a floor, a control area, spawn, teleport and death markers, one template
// enemy in each group, and plain enemies to fill the arena with.
#include "BossFixture.h"
#include "bosses/Summoner.h"
#include "enemy_ai/EnemyMarker.h"
#include "level/AreaMarker.h"
#include "presentation/MusicHolder.h"
#include "projectiles/SpawnerProjectile.h"

#include <Engine/World/Timer.h>

#include <vector>

namespace BossTestClasses {

// The least enemy a summoner counts: a live body with a score.
class CSummonerTestEnemy : public CEnemyBase {
public:
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 2.0f, 0.5f))};
    SetFlags(GetFlags() | ENF_ALIVE);
    SetHealth(100.0f);
    m_fMaxHealth = 100.0f;
    return TRUE;
  }
};
VX_DECLARE_CLASS_RECORD(CSummonerTestEnemy);

// A player that keeps the score it is given, and when.
class CSummonerScoredPlayer : public CBossTestPlayer {
public:
  INDEX m_iScoreReceived = 0;
  TIME m_tmScoreReceived = -1.0f;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_EReceiveScore) {
      m_iScoreReceived += static_cast<const EReceiveScore &>(ee).iPoints;
      m_tmScoreReceived = _pTimer->CurrentTick();
    }
    return TRUE;
  }
};
VX_DECLARE_CLASS_RECORD(CSummonerScoredPlayer);

// Keeps the time of each trigger it is sent, and what caused it.
class CSummonerTriggerRecorder : public CEntity {
public:
  std::vector<TIME> m_atmTriggers;
  CEntity *m_penLastCaused = nullptr;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_ETrigger) {
      m_atmTriggers.push_back(_pTimer->CurrentTick());
      m_penLastCaused = static_cast<const ETrigger &>(ee).penCauser;
    }
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_DECLARE_CLASS_RECORD(CSummonerTriggerRecorder);

} // namespace BossTestClasses

class SummonerTest : public DevilTest {
protected:
  CAreaMarker *m_penArea = nullptr;
  CEnemyMarker *m_apenSpawn[2] = {};
  CSummonerMarker *m_apenTeleport[3] = {};
  CSummonerMarker *m_penDeath = nullptr;
  CEnemyBase *m_apenTemplates[3] = {};

  static void SetUpTestSuite();
  static void TearDownTestSuite();

  template <class Class> Class *Place(CDLLEntityClass &dec, const FLOAT3D &vPos) {
    return static_cast<Class *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &dec));
  }
  BossTestClasses::CSummonerTestEnemy *NewEnemy(const FLOAT3D &vPos, FLOAT fScore, BOOL bTemplate = FALSE);
  CSummonerMarker *NewSummonerMarker(const FLOAT3D &vPos, FLOAT fRange, CEntity *penTarget = nullptr);
  // The arena's markers, templates and area; the teleport markers stand 20 m apart on x, with a range of 0.
  void NewArena();
  // A summoner placed with the arena's data, before its start.
  CSummoner *PlaceSummoner();
  CSummoner *NewSummoner() {
    CSummoner *pen = PlaceSummoner();
    pen->Initialize();
    Run(0.2f);
    return pen;
  }
  // Triggered, and in its loop once its appearance has played.
  CSummoner *NewTriggeredSummoner() {
    CSummoner *pen = NewSummoner();
    Send(pen, ETrigger());
    Run(pen->GetAnimLength(CSummoner::ANIM_APPEAR) + 0.1f);
    return pen;
  }
  // The spawner projectiles in the world, each counted by the group its template is of.
  std::vector<CSpawnerProjectile *> Projectiles();
  INDEX CountProjectilesOfGroup(INDEX iGroup);
  CMusicHolder *NewMusicHolder(INDEX ctEnemies);
  // The live flashes of the kind that marks a projectile taken back.
  INDEX CountFlashes();
  BossTestClasses::CSummonerScoredPlayer *NewScoredPlayer(const FLOAT3D &vPos);
  static bool IsIn(const CEntity &en, SLONG slState) {
    for (INDEX i = 0; i < en.GetStateCount(); i++)
      if (en.GetStateAt(i) == slState) return true;
    return false;
  }
};
