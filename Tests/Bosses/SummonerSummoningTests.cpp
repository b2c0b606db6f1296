// The summoner's summonings: the template picked past gaps, the groups' counts by row and the fuss limit that
// stops a group, the small summoning of a crowded arena, once per stay, and the counts the summoned raise and
// the clearing of the arena takes back.
#include "SummonerFixture.h"

#include "enemies/Grunt.h"
#include "player/Player.h"

#include <Engine/World/World.h>

#include <map>

namespace {

using namespace BossTestClasses;

TEST_F(SummonerTest, PickTemplatePassesOverEmptySlotsAndDestroyedTemplates) {
  NewArena();
  CSummoner *pen = NewSummoner();
  CEnemyBase *apenMore[3];
  for (INDEX i = 0; i < 3; i++) {
    apenMore[i] = Place<CEnemyBase>(CEnemyBase_DLLClass, FLOAT3D(220.0f + 5.0f * FLOAT(i), 0, 200));
    apenMore[i]->m_bTemplate = TRUE;
  }
  // Group 1: slots 2, 4 and 5 set, the one in slot 4 destroyed since the start.
  for (CEntityPointer &penSlot : pen->m_apenTemplates[0])
    penSlot = nullptr;
  pen->m_apenTemplates[0][1] = apenMore[0];
  pen->m_apenTemplates[0][3] = apenMore[1];
  pen->m_apenTemplates[0][4] = apenMore[2];
  apenMore[1]->Destroy();
  std::map<CEntity *, INDEX> mapPicked;
  for (INDEX i = 0; i < 60; i++)
    mapPicked[pen->PickTemplate(0)]++;
  EXPECT_EQ(mapPicked.size(), 2u);
  EXPECT_GT(mapPicked[apenMore[0]], 10);
  EXPECT_GT(mapPicked[apenMore[2]], 10);

  // With every template gone nothing is thrown and nothing counted.
  apenMore[0]->Destroy();
  apenMore[2]->Destroy();
  CMusicHolder *penMusic = NewMusicHolder(4);
  EXPECT_EQ(pen->PickTemplate(0), nullptr);
  EXPECT_EQ(pen->ThrowFromGroup(0), nullptr);
  EXPECT_TRUE(Projectiles().empty());
  EXPECT_EQ(penMusic->m_ctEnemiesInWorld, 4);
}

// Under a limit never reached each group throws between its row's least and most; over many summonings every
// count in the range comes up.
TEST_F(SummonerTest, AFullSummoningThrowsEachGroupBetweenItsRowsLeastAndMost) {
  NewArena();
  CSummoner *pen = NewSummoner();
  pen->m_fMaxCurrentFuss = 1e9f;
  for (INDEX iRow = 0; iRow < CSummoner::SpawnSchemeCount; iRow++) {
    SCOPED_TRACE(iRow);
    const CSummoner::SpawnScheme &ss = CSummoner::aSpawnSchemes[iRow];
    std::set<INDEX> asetSeen[3];
    for (INDEX iTry = 0; iTry < 30; iTry++) {
      pen->m_iSpawnScheme = iRow;
      pen->m_fDamageSinceLastSpawn = 500.0f;
      pen->FullSummoning();
      EXPECT_EQ(pen->m_fDamageSinceLastSpawn, 0.0f);
      for (INDEX iGroup = 0; iGroup < 3; iGroup++) {
        const INDEX ct = CountProjectilesOfGroup(iGroup);
        EXPECT_GE(ct, ss.ss_aiMin[iGroup]);
        EXPECT_LE(ct, ss.ss_aiMax[iGroup]);
        asetSeen[iGroup].insert(ct);
      }
      for (CSpawnerProjectile *penProjectile : Projectiles())
        penProjectile->Destroy();
    }
    for (INDEX iGroup = 0; iGroup < 3; iGroup++)
      EXPECT_EQ(INDEX(asetSeen[iGroup].size()), ss.ss_aiMax[iGroup] - ss.ss_aiMin[iGroup] + 1);
  }
}

// Templates worth 20000 against a limit of 10000: each group stops after its first throw, and the later
// groups still throw theirs. The crowd factor weighs the thrown together with the present: five enemies worth
// 1000 and one thrown of 1000 weigh 6000 x 1.75, over the limit, so the first group of the full-health row
// stops at one.
TEST_F(SummonerTest, AGroupStopsOnceTheFussWithItsThrownWouldPassTheLimitAndLaterGroupsStillThrow) {
  NewArena();
  CSummoner *pen = NewSummoner();
  const struct {
    const char *strWhat;
    FLOAT fTemplateScore;
    INDEX ctPresent;
    INDEX iRow;
    INDEX actExpected[3];
  } acCases[] = {
      {"strong templates, row 3", 20000.0f, 0, 3, {1, 1, 1}},
      {"strong templates, row 1", 20000.0f, 0, 1, {1, 1, 0}},
      {"a crowd present", 1000.0f, 5, 0, {1, 0, 0}},
  };
  std::vector<CEntity *> apenPresent;
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    for (CEntity *penPresent : apenPresent)
      penPresent->Destroy();
    apenPresent.clear();
    for (INDEX i = 0; i < c.ctPresent; i++)
      apenPresent.push_back(NewEnemy(FLOAT3D(-30.0f + 3.0f * FLOAT(i), 0, 30), 1000.0f));
    for (CEnemyBase *penTemplate : m_apenTemplates)
      penTemplate->m_iScore = c.fTemplateScore;
    pen->m_fMaxCurrentFuss = 10000.0f;
    pen->m_iSpawnScheme = c.iRow;
    pen->FullSummoning();
    for (INDEX iGroup = 0; iGroup < 3; iGroup++)
      EXPECT_EQ(CountProjectilesOfGroup(iGroup), c.actExpected[iGroup]) << iGroup;
    for (CSpawnerProjectile *penProjectile : Projectiles())
      penProjectile->Destroy();
  }
}

// Fewer than six present: half the shortfall, rounded up; six or more: one. Rows 4 and 5 count one and two
// more present. The enemies come from the last group the row uses.
TEST_F(SummonerTest, TheSmallSummoningFillsTheArenaFromTheLastGroupInUse) {
  const struct {
    INDEX ctPresent, iRow, ctExpected, iGroup;
  } acCases[] = {
      {0, 0, 3, 0}, {1, 0, 3, 0}, {2, 1, 2, 1}, {5, 2, 1, 1}, {6, 0, 1, 0}, {9, 3, 1, 2},
      {0, 3, 3, 2}, {0, 4, 3, 2}, {1, 4, 2, 2}, {0, 5, 2, 2}, {3, 5, 1, 2}, {4, 5, 1, 2},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(testing::Message() << c.ctPresent << " present, row " << c.iRow);
    EXPECT_EQ(CSummoner::SmallSummoningCount(c.ctPresent, c.iRow), c.ctExpected);
    EXPECT_EQ(CSummoner::LastGroupInUse(c.iRow), c.iGroup);
  }
  // In the world: three present under row 5 count as five, and one enemy of group 3 is thrown.
  NewArena();
  CSummoner *pen = NewSummoner();
  for (INDEX i = 0; i < 3; i++)
    NewEnemy(FLOAT3D(-30.0f + 3.0f * FLOAT(i), 0, 30), 100.0f);
  pen->m_iSpawnScheme = 5;
  pen->m_fDamageSinceLastSpawn = 500.0f;
  pen->SmallSummoning();
  EXPECT_EQ(CountProjectilesOfGroup(0), 0);
  EXPECT_EQ(CountProjectilesOfGroup(1), 0);
  EXPECT_EQ(CountProjectilesOfGroup(2), 1);
  EXPECT_EQ(pen->m_fDamageSinceLastSpawn, 500.0f);
}

// At full health with enemies worth 12000 against the limit of 10000 it laughs and throws ceil((6 - 2) / 2)
// of group 1; then, until its next materialisation, Fire does nothing.
TEST_F(SummonerTest, InACrowdedArenaItLaughsAndSummonsSmallAndOnlyOncePerStay) {
  NewArena();
  NewPlayer(FLOAT3D(0, 0, 40));
  NewEnemy(FLOAT3D(-30, 0, 30), 6000.0f);
  NewEnemy(FLOAT3D(30, 0, 30), 6000.0f);
  CSummoner *pen = NewTriggeredSummoner();
  pen->m_bFireOK = FALSE;
  INDEX ctThrown = 0;
  TIME tmFired = -1.0f;
  for (INDEX iTick = 0; iTick < 200 && tmFired < 0.0f; iTick++) {
    Run(CTimer::TickQuantum);
    ctThrown = std::max(ctThrown, INDEX(Projectiles().size()));
    if (pen->m_bFired) tmFired = wo.CurrentTime();
  }
  ASSERT_GT(tmFired, 0.0f);
  EXPECT_EQ(CountProjectilesOfGroup(0), 2);
  EXPECT_EQ(ctThrown, 2);
  // Fire is called again while it stays; nothing more is thrown until it has teleported.
  const INDEX ctEntities = INDEX(wo.wo_apenEntities.size());
  while (pen->m_bFired && wo.CurrentTime() < tmFired + 20.0f) {
    Run(CTimer::TickQuantum);
    for (CSpawnerProjectile *penProjectile : Projectiles())
      EXPECT_LT(penProjectile->m_tmStartTime, tmFired);
  }
  EXPECT_FALSE(pen->m_bFired);
  EXPECT_GT(pen->m_tmMaterialized, tmFired + 3.0f);
  static_cast<void>(ctEntities);
}

// Each summoned enemy raises the music holder's count and every player's level and game totals; clearing the
// arena takes back those still flying, each with a flash, and leaves landed ones counted.
TEST_F(SummonerTest, SummoningsRaiseTheCountsAndClearingTheArenaTakesBackThoseInFlight) {
  NewArena();
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, 40));
  penPlayer->m_statsLevelTotal.iKills = 10;
  penPlayer->m_statsGameTotal.iKills = 30;
  CSummoner *pen = NewSummoner();
  CMusicHolder *penMusic = NewMusicHolder(10);
  pen->m_fMaxCurrentFuss = 1e9f;
  pen->m_iSpawnScheme = 0;
  pen->FullSummoning();
  std::vector<CSpawnerProjectile *> apenThrown = Projectiles();
  const INDEX ctThrown = INDEX(apenThrown.size());
  ASSERT_GE(ctThrown, 4);
  EXPECT_EQ(penMusic->m_ctEnemiesInWorld, 10 + ctThrown);
  EXPECT_EQ(penPlayer->m_statsLevelTotal.iKills, 10 + ctThrown);
  EXPECT_EQ(penPlayer->m_statsGameTotal.iKills, 30 + ctThrown);
  // One has landed: its enemy stands and stays counted.
  apenThrown[0]->m_bSpawned = TRUE;
  const INDEX ctFlashesBefore = CountFlashes();
  pen->KillEnemiesInArea(penPlayer);
  EXPECT_EQ(INDEX(Projectiles().size()), 1);
  EXPECT_EQ(penMusic->m_ctEnemiesInWorld, 11);
  EXPECT_EQ(penPlayer->m_statsLevelTotal.iKills, 11);
  EXPECT_EQ(penPlayer->m_statsGameTotal.iKills, 31);
  EXPECT_EQ(CountFlashes() - ctFlashesBefore, ctThrown - 1);
}

// An enemy that took no damage dies cleanly of the clearing, and it is gone once its death has played.
TEST_F(SummonerTest, ClearingTheArenaKillsAnUnhurtEnemyCleanly) {
  NewArena();
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, 40));
  CSummoner *pen = NewSummoner();
  CEnemyBase *penEnemy = Place<CGrunt>(CGrunt_DLLClass, FLOAT3D(30, 0, 30));
  penEnemy->Initialize();
  Run(0.5f);
  const CEntityPointer penHeld(penEnemy);
  ASSERT_TRUE(penEnemy->GetFlags() & ENF_ALIVE);
  pen->KillEnemiesInArea(penPlayer);
  Run(0.1f);
  EXPECT_FALSE(penEnemy->GetFlags() & ENF_ALIVE);
  Run(30.0f);
  EXPECT_TRUE(penEnemy->IsDestroyed());
}

} // namespace
