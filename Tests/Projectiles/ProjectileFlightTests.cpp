// Projectile flight: what a rocket hits and how hard, its launcher spared early in flight, sliding grenades,
// rebounds, guided homing and the flame's ways with bodies.
#include "ProjectileFixture.h"
#include "common/EntityInfo.h"
#include "player/Player.h"

#include <Engine/Base/Stream.h>

#include <cstring>
#include <string>

#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

using namespace ImpactTestClasses;
using namespace ProjectileTestClasses;

namespace {

// The rocket meets the wall at (0, 1, -20). The bodies stand 2 m, 6.5 m and 12 m to the side,
// which gives full blast damage, a part of it, and none.
TEST_F(ProjectileTest, ARocketHitsTheWallItFliesIntoAndHurtsBodiesByTheirDistance) {
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-10, -5, -22), FLOAT3D(10, 10, -20)));
  // Beside the impact, in the fall-off ring, and beyond it.
  CBody *penNear = AddBody(FLOAT3D(2, 0, -18), &_eiFlesh);
  CBody *penMiddle = AddBody(FLOAT3D(6.5f, 0, -18), &_eiFlesh);
  CBody *penFar = AddBody(FLOAT3D(-12, 0, -18), &_eiFlesh);
  CProjectile *pen = LaunchAt(PRT_ROCKET, FLOAT3D(0, 1, 0));
  CEntityPointer penKeep(pen);
  RunFor(0.8f);
  ASSERT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), CProjectile::StateMain_24);
  // Still near the wall, where it exploded; lingering unseen.
  EXPECT_NEAR(pen->GetPlacement().pl_PositionVector(3), -20, 1.0f);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  // One hit only: the wall's own position is the origin, 20 m from the blast, so just the direct
  // hit counts.
  ASSERT_EQ(penWall->m_afDamage.size(), 1u);
  EXPECT_FLOAT_EQ(penWall->m_afDamage[0], 100.0f);
  EXPECT_FLOAT_EQ(penNear->TotalDamage(), 50.0f);
  EXPECT_GT(penMiddle->TotalDamage(), 0.0f);
  EXPECT_LT(penMiddle->TotalDamage(), 50.0f);
  EXPECT_TRUE(penFar->m_afDamage.empty());
  EXPECT_TRUE(penLauncher->m_afDamage.empty());
  // The explosion, its debris and smoke, and on the wall a stain, a shock wave and the plane explosion.
  EXPECT_EQ(EffectTypes(),
            (std::vector<BasicEffectType>{BET_ROCKET, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE,
                                          BET_EXPLOSIONSTAIN, BET_SHOCKWAVE, BET_ROCKET_PLANE}));
  // By 2 s after the launch the unseen linger must be over.
  RunFor(1.2f);
  EXPECT_TRUE(pen->IsDestroyed());
}

// A launcher gone before its rocket lands is credited with nothing, as it is after a saved world is loaded,
// which keeps no destroyed entity.
TEST_F(ProjectileTest, ARocketWhoseLauncherIsGoneHurtsInNobodysName) {
  AddWall(FLOATaabbox3D(FLOAT3D(-10, -5, -22), FLOAT3D(10, 10, -20)));
  AddBody(FLOAT3D(2, 0, -18), &_eiFlesh);
  wo.wo_bLogDamage = true;
  CProjectile *pen = LaunchAt(PRT_ROCKET, FLOAT3D(0, 1, 0));
  CEntityPointer penKeep(pen);
  // Long enough to be in flight, too short to reach the wall 20 m away.
  RunFor(0.1f);
  penLauncher->Destroy();
  // Emptied after the launcher is gone, so the log holds only what the explosion writes.
  _pConsole->Clear();
  RunFor(0.7f);
  const std::string strLog = _pConsole->con_strLog.c_str();
  EXPECT_NE(strLog.find("Damage 50.0 Explosion to Test Body"), std::string::npos) << strLog;
  // The body hurt is a Test Body too, so the search is for "from" and not for the name alone.
  EXPECT_EQ(strLog.find("from Test Body"), std::string::npos) << strLog;
  EXPECT_NE(strLog.find("from nobody"), std::string::npos) << strLog;
}

TEST_F(ProjectileTest, ARocketDealsLessDirectAndMoreRangeDamageInDeathmatch) {
  // TearDown puts the mode back. In cooperative play the same shot deals 100 directly and 50 by
  // its blast; here both are 75.
  sp.sp_bCoopGame = FALSE;
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-10, -5, -22), FLOAT3D(10, 10, -20)));
  CBody *penNear = AddBody(FLOAT3D(2, 0, -18), &_eiFlesh);
  LaunchAt(PRT_ROCKET, FLOAT3D(0, 1, 0));
  RunFor(1.0f);
  EXPECT_EQ(penWall->m_afDamage, std::vector<FLOAT>{75.0f});
  EXPECT_FLOAT_EQ(penNear->TotalDamage(), 75.0f);
}

TEST_F(ProjectileTest, ARocketInOpenAirLeavesNoWallEffects) {
  CBody *penBody = AddBody(FLOAT3D(0, 0, -15), &_eiFlesh);
  LaunchAt(PRT_ROCKET, FLOAT3D(0, 1, 0));
  RunFor(1.0f);
  // The body stands in the rocket's path and takes both parts, 100 from the direct hit and 50 from
  // the blast.
  EXPECT_FLOAT_EQ(penBody->TotalDamage(), 150.0f);
  EXPECT_EQ(EffectTypes(),
            (std::vector<BasicEffectType>{BET_ROCKET, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE}));
}

TEST_F(ProjectileTest, TheLauncherIsSparedForASecondUnlessSomethingWasTouched) {
  struct Case {
    const char *strWhat;
    TIME tmBeforeLaunch;
    bool bTouchFirst;
    bool bLauncherHit;
  };
  for (const Case &c : {Case{"early", 0.0f, false, false}, Case{"after a touch", 0.0f, true, true}}) {
    SCOPED_TRACE(c.strWhat);
    CBody *penShooter = AddBody(FLOAT3D(0, 0, 0), &_eiFlesh);
    // The projectile starts inside its launcher, which then lets it pass every tick.
    CProjectile *pen = LaunchAt(PRT_LASER_RAY, FLOAT3D(0, 1, 0), penShooter);
    CEntityPointer penKeep(pen);
    // An ignore time that has passed stands in for the touch: the launcher is no longer spared.
    if (c.bTouchFirst) pen->m_tmIgnoreLauncherUntil = 0.0f;
    // Both the wanted and the current speed must be zero, or the ray would fly out of the shooter
    // before the check.
    pen->SetDesiredTranslation(FLOAT3D(0, 0, 0));
    pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, 0);
    // Well within the first second, so only the ended ignore time can lead to a hit.
    RunFor(0.3f);
    EXPECT_EQ(!penShooter->m_afDamage.empty(), c.bLauncherHit);
    // A hit uses the ray up, so its end and the shooter's damage go together.
    EXPECT_EQ(pen->IsDestroyed(), c.bLauncherHit);
    pen->Destroy();
    penShooter->Destroy();
    RunFor(0.1f);
  }
}

TEST_F(ProjectileTest, AfterItsFirstSecondAProjectileHitsItsLauncher) {
  CBody *penShooter = AddBody(FLOAT3D(0, 0, 0), &_eiFlesh);
  CProjectile *pen = LaunchAt(PRT_LASER_RAY, FLOAT3D(0, 1, 0), penShooter);
  CEntityPointer penKeep(pen);
  pen->SetDesiredTranslation(FLOAT3D(0, 0, 0));
  pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, 0);
  // Just short of the second in which the launcher is spared; 0.2 s more carries the ray past it.
  RunFor(0.95f);
  EXPECT_TRUE(penShooter->m_afDamage.empty());
  RunFor(0.2f);
  // Comparing the whole list shows that the ray hit once, for 20, and not again on later ticks.
  EXPECT_EQ(penShooter->m_afDamage, std::vector<FLOAT>{20.0f});
  EXPECT_TRUE(pen->IsDestroyed());
}

} // namespace

namespace {

TEST_F(ProjectileTest, APlayersRocketIsHeardByEnemiesAndHitsHarderWithThePowerUp) {
  struct Case {
    const char *strWhat;
    bool bPlayer;
    bool bPowerUp;
    FLOAT fDirect;
    std::vector<SoundType> astHeard;
  };
  // The power-up makes the direct hit four times as hard, 400 for 100. Only a player's shot is
  // heard, first as the hit and then as the player's noise.
  const Case acCases[] = {
      {"an enemy's", false, false, 100, {}},
      {"a player's", true, false, 100, {SOUND_PROJECTILEHIT, SOUND_PLAYERNOISE}},
      {"a powered-up player's", true, true, 400, {SOUND_PROJECTILEHIT, SOUND_PLAYERNOISE}},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    CEntity *penShooter = penLauncher;
    if (c.bPlayer) {
      // The player is created but not initialized: it serves only as the launcher, with its boost
      // time set by hand.
      CPlayer *penPlayer = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
      // 1000 lies far ahead of the test's clock and -1 before its start, so the boost is either on
      // or long over.
      penPlayer->m_tmDamageBoostUntil = c.bPowerUp ? 1000.0f : -1.0f;
      penShooter = penPlayer;
    }
    CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-10, -5, -8), FLOAT3D(10, 10, -6)));
    // Within earshot, well out of the blast.
    CBody *penListener = AddBody(FLOAT3D(30, 0, 0), nullptr);
    CProjectile *pen = LaunchAt(PRT_ROCKET, FLOAT3D(0, 1, 0), penShooter);
    CEntityPointer penKeep(pen);
    RunFor(0.4f);
    // The blast reaches the wall's own position too; the direct hit comes after it.
    ASSERT_FALSE(penWall->m_afDamage.empty());
    EXPECT_FLOAT_EQ(penWall->m_afDamage.back(), c.fDirect);
    EXPECT_EQ(penListener->m_astHeard, c.astHeard);
    pen->Destroy();
    penListener->Destroy();
    penWall->Destroy();
    // Destroying the wall entity is followed by clearing its geometry, so that the next case's
    // rocket meets only its own wall.
    wo.ClearGeometry();
    RunFor(0.1f);
  }
}

TEST_F(ProjectileTest, AProjectileLaunchedInsideAWallHitsItAtOnce) {
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-10, -5, -8), FLOAT3D(10, 10, -6)));
  // The start at z = -7 is in the middle of the wall, which reaches from -8 to -6.
  CProjectile *pen = LaunchAt(PRT_ROCKET, FLOAT3D(0, 1, -7));
  CEntityPointer penKeep(pen);
  // Before any tick: the hit, the explosion, and the linger.
  ASSERT_FALSE(penWall->m_afDamage.empty());
  // The direct hit is the last one recorded, after any damage from the blast.
  EXPECT_FLOAT_EQ(penWall->m_afDamage.back(), 100.0f);
  EXPECT_EQ(EffectTypes().front(), BET_ROCKET);
  EXPECT_EQ(pen->GetStateAt(0), CProjectile::StateMain_24);
}

TEST_F(ProjectileTest, TheSyncDumpNamesTheTypeAndTheLauncher) {
  for (bool bLauncher : {true, false}) {
    // High up and checked without running the world, so the grenade is still in flight when it is
    // dumped.
    CProjectile *pen = LaunchAt(PRT_GRENADE, FLOAT3D(0, 100, 0), nullptr, 10.0f);
    // Clearing the launcher by hand gives the dump's other form, with no id, class or position.
    if (!bLauncher) pen->m_penLauncher = nullptr;
    CTMemoryStream strm;
    pen->DumpSync_t(strm, 0);
    const std::string strDump(strm.GetBytes().begin(), strm.GetBytes().end());
    EXPECT_NE(strstr(strDump.c_str(), "projectile type: 1\n"), nullptr);
    if (bLauncher) {
      EXPECT_NE(strstr(strDump.c_str(), "launcher:id:"), nullptr) << strDump.c_str();
      // The launcher's class name and the place where the fixture's SetUp put it.
      EXPECT_NE(strstr(strDump.c_str(), "(Test Body) (50, 0, 50)\n"), nullptr) << strDump.c_str();
    } else {
      EXPECT_NE(strstr(strDump.c_str(), "launcher:<none>\n"), nullptr) << strDump.c_str();
    }
    pen->Destroy();
  }
}

} // namespace
