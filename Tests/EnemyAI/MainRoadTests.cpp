// The main road through the framework: a player wakes the minimal enemy, which fights it; the player's
// rocket kills it; the player gets its score and kill, the enemy leaves the fuss list, its death target is
// told, and its body lies, fades and goes.
#include "MinimalEnemy.h"

#include "player/Player.h"
#include "presentation/MusicHolder.h"

#include <Engine/World/WorldFile.h>

namespace {

using namespace EnemyTestClasses;

class MainRoadTest : public MinimalEnemyTest {
protected:
  CPlayer *penPlayer = nullptr;
  void SetUp() override {
    MinimalEnemyTest::SetUp();
    LoadWorldText_t(wo,
                    "brush\n  box -30 -1 -30 30 0 30\nend\n"
                    "player \"Tester\"\n  slot 0\n  position 0 0 0\n  model \"GravixTarro\"\n"
                    "  body \"ModelsZT\\\\Player\\\\GravixTarro\\\\Player.mdl\"\nend\n",
                    "road.world");
    wo.wo_apisInputScripts.clear();
    penPlayer = static_cast<CPlayer *>(wo.GetPlayerEntity(0));
  }
};

TEST_F(MainRoadTest, ThePlayersRocketKillsTheEnemyWhichRewardsThePlayerAndLeaves) {
  ASSERT_NE(penPlayer, nullptr);
  CEntity *penHolder = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\MusicHolder.ecl"));
  penHolder->Initialize();
  CEnemyTestBlocker *penTarget = NewBlocker(FLOAT3D(20, 0, 20));
  CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, 0, -20));
  // Kept, to be asked after its end.
  const CEntityPointer penKept(pen);
  pen->m_penDeathTarget = penTarget;
  pen->m_eetDeathType = EET_TRIGGER;
  pen->Initialize();
  Run(0.5f);

  // Awake and fighting: it has the player, joined the fuss list and fires at it.
  ASSERT_NE(pen->m_penWatcher, nullptr);
  Run(4.0f);
  ASSERT_EQ(pen->m_penEnemy.get(), penPlayer);
  ASSERT_FALSE(pen->m_atmFired.empty());
  CMusicHolder *penMusic = static_cast<CMusicHolder *>(penHolder);
  ASSERT_EQ(penMusic->m_cenFussMakers.size(), 1u);

  // The player's rocket from just in front of the enemy, flying at it.
  const FLOAT3D vRocket = pen->GetPlacement().pl_PositionVector + FLOAT3D(0, 1, 3);
  CEntity *penRocket =
      wo.CreateEntity_t(CPlacement3D(vRocket, ANGLE3D(0, 0, 0)), CTFileName("Classes\\Projectile.ecl"));
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = penPlayer;
  eLaunch.prtType = PRT_ROCKET;
  penRocket->Initialize(eLaunch);
  Run(0.5f);

  EXPECT_LE(pen->GetHealth(), 0.0f);
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_EQ(penPlayer->m_statsLevel.iScore, 500);
  EXPECT_EQ(penPlayer->m_statsLevel.iKills, 1);
  EXPECT_TRUE(penMusic->m_cenFussMakers.empty());
  // Death animation (none), 2 s, the 1 s fade and 6 s more.
  Run(2.5f);
  EXPECT_TRUE(pen->m_bFadeOut);
  EXPECT_FALSE(pen->IsDestroyed());
  Run(7.0f);
  EXPECT_TRUE(pen->IsDestroyed());
}

} // namespace
