// Projectile flight: what a rocket hits and how hard, its launcher spared early in flight, sliding grenades,
// rebounds, guided homing and the flame's ways with bodies.
#include "ProjectileFixture.h"
#include "common/EntityInfo.h"

#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

using namespace ImpactTestClasses;
using namespace ProjectileTestClasses;

namespace {

const EntityInfo _eiFlesh = {EIBT_FLESH, 100, {0, 1.5f, 0}, {0, 1, 0}};
const EntityInfo _eiIce = {EIBT_ICE, 100, {0, 1.5f, 0}, {0, 1, 0}};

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
  RunFor(1.2f);
  EXPECT_TRUE(pen->IsDestroyed());
}

TEST_F(ProjectileTest, ARocketDealsLessDirectAndMoreRangeDamageInDeathmatch) {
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
    if (c.bTouchFirst) pen->m_tmIgnoreLauncherUntil = 0.0f;
    pen->SetDesiredTranslation(FLOAT3D(0, 0, 0));
    pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, 0);
    RunFor(0.3f);
    EXPECT_EQ(!penShooter->m_afDamage.empty(), c.bLauncherHit);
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
  RunFor(0.95f);
  EXPECT_TRUE(penShooter->m_afDamage.empty());
  RunFor(0.2f);
  EXPECT_EQ(penShooter->m_afDamage, std::vector<FLOAT>{20.0f});
  EXPECT_TRUE(pen->IsDestroyed());
}

} // namespace
