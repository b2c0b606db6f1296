/*
 * Builds the world the summoner tests run in and reads results back out of it. NewArena places the
 * floor, area, markers and templates and keeps them in the fixture's members; PlaceSummoner copies
 * those pointers into a summoner, so NewArena has to come first or the summoner gets null ones.
 * The counting helpers keep no tally: they walk the world's entity list on each call and skip
 * destroyed entities.
 */
#include "SummonerFixture.h"
#include "Support/DoubleRecord.h"

#include "particles/Particles.h"
#include "projectiles/BasicEffect.h"

#include <cstdlib>

namespace BossTestClasses {

VX_TEST_DOUBLE_RECORD(CSummonerTestEnemy, CEnemyBase_DLLClass, "Summoner Test Enemy",
                      TCI_SUMMONER_TEST_ENEMY);

VX_TEST_DOUBLE_RECORD(CSummonerScoredPlayer, CBossTestPlayer_DLLClass, "Summoner Scored Player",
                      TCI_SUMMONER_SCORED_PLAYER);

VX_TEST_DOUBLE_RECORD(CSummonerTriggerRecorder, CEntity_DLLClass, "Summoner Trigger Recorder",
                      TCI_SUMMONER_TRIGGER_RECORDER);

} // namespace BossTestClasses

using namespace BossTestClasses;

void SummonerTest::SetUpTestSuite() {
  EnsureLibraryLoaded();
  // The fixed seed makes std::rand give the same sequence on every run of the suite.
  std::srand(1);
  InitParticles();
}

void SummonerTest::TearDownTestSuite() {
  CloseParticles();
}

CSummonerTestEnemy *SummonerTest::NewEnemy(const FLOAT3D &vPos, FLOAT fScore, BOOL bTemplate) {
  auto *pen = Place<CSummonerTestEnemy>(CSummonerTestEnemy_DLLClass, vPos);
  pen->m_bTemplate = bTemplate;
  pen->m_iScore = fScore;
  pen->Initialize();
  return pen;
}

CSummonerMarker *SummonerTest::NewSummonerMarker(const FLOAT3D &vPos, FLOAT fRange, CEntity *penTarget) {
  auto *pen = Place<CSummonerMarker>(CSummonerMarker_DLLClass, vPos);
  pen->m_fMarkerRange = fRange;
  pen->m_penTarget = penTarget;
  pen->Initialize();
  return pen;
}

// Each chain is built from its far end, since a marker is handed its target before it is
// initialized: teleport marker 2 first, then 1 pointing at 2, then 0 pointing at 1.
void SummonerTest::NewArena() {
  Floor();
  m_penArea = Place<CAreaMarker>(CAreaMarker_DLLClass, FLOAT3D(-50, -5, -50));
  // Counted from the marker's corner, the box covers -50 to 50 on x and z and -5 to 25 on y, which
  // leaves the templates at x 200, 205 and 210 outside.
  m_penArea->m_boxArea = FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(100, 30, 100));
  m_penArea->Initialize();
  m_apenSpawn[1] = Place<CEnemyMarker>(CEnemyMarker_DLLClass, FLOAT3D(10, 0, 10));
  m_apenSpawn[1]->Initialize();
  m_apenSpawn[0] = Place<CEnemyMarker>(CEnemyMarker_DLLClass, FLOAT3D(-10, 0, 10));
  m_apenSpawn[0]->m_penTarget = m_apenSpawn[1];
  m_apenSpawn[0]->Initialize();
  m_apenTeleport[2] = NewSummonerMarker(FLOAT3D(20, 0, 0), 0.0f);
  m_apenTeleport[1] = NewSummonerMarker(FLOAT3D(0, 0, 0), 0.0f, m_apenTeleport[2]);
  m_apenTeleport[0] = NewSummonerMarker(FLOAT3D(-20, 0, 0), 0.0f, m_apenTeleport[1]);
  m_penDeath = NewSummonerMarker(FLOAT3D(0, 0, -30), 0.0f);
  // Templates of a class a saved world can name.
  for (INDEX i = 0; i < 3; i++) {
    m_apenTemplates[i] = Place<CEnemyBase>(CEnemyBase_DLLClass, FLOAT3D(200.0f + 5.0f * FLOAT(i), 0, 200));
    m_apenTemplates[i]->m_bTemplate = TRUE;
  }
}

// Initialize is left to the caller, so a test can still set such things as the death targets
// before the start.
CSummoner *SummonerTest::PlaceSummoner() {
  auto *pen = Place<CSummoner>(CSummoner_DLLClass, FLOAT3D(0, 0, 0));
  pen->m_penControlArea = m_penArea;
  pen->m_penSpawnMarker = m_apenSpawn[0];
  pen->m_penTeleportMarker = m_apenTeleport[0];
  pen->m_penDeathMarker = m_penDeath;
  // The middle group's template goes into slot 3 and the others into slot 0, so picking from that
  // group has to get past empty slots.
  for (INDEX i = 0; i < 3; i++)
    pen->m_apenTemplates[i][i == 1 ? 3 : 0] = m_apenTemplates[i];
  return pen;
}

// The result is a separate list, so callers can destroy the projectiles while looping over it.
std::vector<CSpawnerProjectile *> SummonerTest::Projectiles() {
  std::vector<CSpawnerProjectile *> apen;
  for (CEntity *pen : wo.wo_apenEntities)
    if (CSpawnerProjectile *penProjectile = VX_AS(CSpawnerProjectile, pen))
      if (!pen->IsDestroyed()) apen.push_back(penProjectile);
  return apen;
}

// Matches by template pointer: a projectile thrown from a template the test placed itself belongs
// to no group here.
INDEX SummonerTest::CountProjectilesOfGroup(INDEX iGroup) {
  INDEX ct = 0;
  for (CSpawnerProjectile *pen : Projectiles())
    if (pen->m_penTemplate == m_apenTemplates[iGroup]) ct++;
  return ct;
}

CMusicHolder *SummonerTest::NewMusicHolder(INDEX ctEnemies) {
  auto *pen = Place<CMusicHolder>(CMusicHolder_DLLClass, FLOAT3D(0, 5, 60));
  pen->Initialize();
  // Written after Initialize, so the test's number stands whatever the start does to the count.
  pen->m_ctEnemiesInWorld = ctEnemies;
  return pen;
}

CSummonerScoredPlayer *SummonerTest::NewScoredPlayer(const FLOAT3D &vPos) {
  return NewPlayerInSlot<CSummonerScoredPlayer>(wo, CSummonerScoredPlayer_DLLClass, 0, vPos);
}

// Counts every live BET_CANNON effect whatever made it, so a test should compare the counts before
// and after.
INDEX SummonerTest::CountFlashes() {
  INDEX ct = 0;
  for (CEntity *pen : wo.wo_apenEntities) {
    const CBasicEffect *penEffect = VX_AS(CBasicEffect, pen);
    if (penEffect != nullptr && !pen->IsDestroyed() && penEffect->m_betType == BET_CANNON) ct++;
  }
  return ct;
}
