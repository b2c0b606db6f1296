// Bullets: what a ray damages and marks on its way through passable polygons, into water, bodies and walls;
// the hit limit, the owner's damage multiplier, the aim and the trail.
#include "ImpactFixture.h"
#include "Support/TestClassIds.h"
#include "enemies/Zeroz.h"
#include "player/Player.h"
#include "projectiles/Bullet.h"

#include <Engine/Math/Matrix.h>
#include <Engine/World/Brush.h>

#include <cmath>

using namespace ImpactTestClasses;

namespace {

const EntityInfo _eiRobot = {EIBT_ROBOT, 100, {0, 1.5f, 0}, {0, 1, 0}};

class BulletTest : public ImpactTest {
protected:
  CEntity *penOwner = nullptr;
  void SetUp() override {
    ImpactTest::SetUp();
    penOwner = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 1, 20), ANGLE3D()), &CTarget_DLLClass);
  }
  // A bullet at the muzzle placement, started in the owner's name.
  CBullet *MakeBullet(const CPlacement3D &pl, FLOAT fDamage = 10.0f, CEntity *penBy = nullptr) {
    CBullet *pen = static_cast<CBullet *>(wo.CreateEntity_t(pl, &CBullet_DLLClass));
    EBulletInit eInit;
    eInit.penOwner = penBy != nullptr ? penBy : penOwner;
    eInit.fDamage = fDamage;
    pen->Initialize(eInit);
    pen->m_fBulletSize = 0.1f;
    return pen;
  }
  // One shot along -z from (0, 1, 0) over 100 m.
  void Shoot(BOOL bSound = TRUE, CEntity *penBy = nullptr, FLOAT fDamage = 10.0f) {
    CBullet *pen = MakeBullet(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D()), fDamage, penBy);
    pen->CalcTarget(100.0f);
    pen->LaunchBullet(bSound, FALSE, TRUE);
    pen->DestroyBullet();
  }
  std::vector<BasicEffectType> EffectTypes() const {
    std::vector<BasicEffectType> abet;
    for (CBasicEffect *pen : Effects())
      abet.push_back(pen->m_betType);
    return abet;
  }
};

TEST_F(BulletTest, AStoneWallIsDamagedMarkedAndStops) {
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -11), FLOAT3D(5, 5, -10)));
  CWall *penBehind = AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -21), FLOAT3D(5, 5, -20)));
  Shoot(TRUE);
  EXPECT_EQ(penWall->m_afDamage, std::vector<FLOAT>{10.0f});
  EXPECT_TRUE(penBehind->m_afDamage.empty());
  EXPECT_EQ(EffectTypes(), std::vector<BasicEffectType>{BET_BULLETSTAINSTONE});
  Shoot(FALSE);
  EXPECT_EQ(EffectTypes(), (std::vector<BasicEffectType>{BET_BULLETSTAINSTONE, BET_BULLETSTAINSTONENOSOUND}));
  // Just before the wall (the ray is 0.1 m thick, the mark 0.1 m back along it).
  const FLOAT fZ = Effects()[0]->GetPlacement().pl_PositionVector(3);
  EXPECT_GT(fZ, -10.0f);
  EXPECT_LT(fZ, -9.7f);
}

TEST_F(BulletTest, PassablePolygonsLetTheRayOnAndTakeTheirShare) {
  CWall *penGrate = AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -5.1f), FLOAT3D(5, 5, -5)), 0, BPOF_PASSABLE);
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -11), FLOAT3D(5, 5, -10)), 18);
  Shoot();
  EXPECT_FALSE(penGrate->m_afDamage.empty());
  EXPECT_EQ(penWall->m_afDamage, std::vector<FLOAT>{10.0f});
  // Only the wall (wood) is marked.
  EXPECT_EQ(EffectTypes(), std::vector<BasicEffectType>{BET_BULLETSTAINWOOD});
}

TEST_F(BulletTest, TheHitLimitIsTen) {
  std::vector<CWall *> apenGrates;
  for (INDEX i = 0; i < 12; i++) {
    const FLOAT fZ = -2.0f - 2.0f * i;
    apenGrates.push_back(
        AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, fZ - 0.1f), FLOAT3D(5, 5, fZ)), 0, BPOF_SHOOTTHRU));
  }
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -31), FLOAT3D(5, 5, -30)));
  Shoot();
  INDEX ctHits = 0;
  for (CWall *pen : apenGrates)
    ctHits += (INDEX)pen->m_afDamage.size();
  EXPECT_EQ(ctHits, 10);
  EXPECT_TRUE(penWall->m_afDamage.empty());
  EXPECT_TRUE(apenGrates.back()->m_afDamage.empty());
}

TEST_F(BulletTest, WaterSplashesAtItsSurfaceAndMarksUnderWater) {
  // Shooting straight down into a pool: a passable water surface at y = 2 over water, a floor below.
  wo.wo_actContentTypes.resize(2);
  wo.wo_actContentTypes[1].ct_ulFlags = CTF_WATER | CTF_SWIMMABLE;
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-5, 0, -5), FLOAT3D(5, 2, 5))), 1);
  CWall *penSurface = AddWall(FLOATaabbox3D(FLOAT3D(-5, 1.95f, -5), FLOAT3D(5, 2, 5)), 12, BPOF_PASSABLE);
  CWall *penFloor = AddWall(FLOATaabbox3D(FLOAT3D(-5, -1, -5), FLOAT3D(5, 0, 5)));
  CBullet *pen = MakeBullet(CPlacement3D(FLOAT3D(0, 6, 0), ANGLE3D(0, -90, 0)));
  pen->CalcTarget(100.0f);
  pen->LaunchBullet(TRUE, FALSE, TRUE);
  EXPECT_FALSE(penSurface->m_afDamage.empty());
  EXPECT_EQ(penFloor->m_afDamage, std::vector<FLOAT>{10.0f});
  const std::vector<BasicEffectType> abet = EffectTypes();
  ASSERT_GE(abet.size(), 2u);
  EXPECT_EQ(abet.front(), BET_BULLETSTAINWATER);
  EXPECT_EQ(abet.back(), BET_BULLETSTAINUNDERWATER);
}

TEST_F(BulletTest, BodiesStopTheRayAndFleshBleedsOnTheWallBehind) {
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -11), FLOAT3D(5, 5, -10)));
  struct Row {
    BOOL bZeroz; // the library's green-blooded zeroz rather than a recording body
    const EntityInfo *pei;
    COLOR colSpill; // 0: no blood
  } arows[] = {
      {FALSE, &_eiFlesh, 0xFA1414FFUL},
      {TRUE, nullptr, 0x00FA00FFUL},
      {FALSE, &_eiRobot, 0},
      {FALSE, nullptr, 0},
  };
  for (const Row &r : arows) {
    CEntity *penBody = nullptr;
    CTarget *penTarget = nullptr;
    if (r.bZeroz) {
      penBody = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -5), ANGLE3D()), &CZeroz_DLLClass);
      penBody->Initialize();
    } else {
      penBody = penTarget = AddTarget(FLOAT3D(0, 0, -5), r.pei);
    }
    const FLOAT fHealthBefore = r.bZeroz ? static_cast<CLiveEntity *>(penBody)->GetHealth() : 0.0f;
    // A spill is left one hit in two: eight shots give both. Shots too weak to kill the frail zeroz.
    INDEX ctSpills = 0;
    for (INDEX iShot = 0; iShot < 8; iShot++) {
      Shoot(TRUE, nullptr, 0.5f);
      for (CBasicEffect *pen : Effects()) {
        EXPECT_EQ(pen->m_betType, BET_BLOODSPILL);
        EXPECT_EQ(pen->m_colColor, r.colSpill);
        EXPECT_EQ(pen->GetParent(), penWall);
        pen->Destroy();
        ctSpills++;
      }
    }
    if (penTarget != nullptr) {
      EXPECT_EQ(penTarget->m_afDamage.size(), 8u);
    } else {
      EXPECT_FLOAT_EQ(static_cast<CLiveEntity *>(penBody)->GetHealth(), fHealthBefore - 8 * 0.5f);
    }
    EXPECT_EQ(ctSpills > 0, r.colSpill != 0);
    EXPECT_LT(ctSpills, 8);
    EXPECT_TRUE(penWall->m_afDamage.empty());
    penBody->Destroy();
    wo.HandleSentEvents();
  }
}

TEST_F(BulletTest, DamageIsTimesTheOwnersMultiplier) {
  AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -11), FLOAT3D(5, 5, -10)));
  CTarget *penBody = AddTarget(FLOAT3D(0, 0, -5), &_eiRobot);
  CPlayer *penPlayer = static_cast<CPlayer *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 1, 30), ANGLE3D()), &CPlayer_DLLClass));
  Shoot(TRUE, penPlayer, 5.0f);
  penPlayer->m_tmDamageBoostUntil = _pTimer->CurrentTick() + 10.0f;
  Shoot(TRUE, penPlayer, 5.0f);
  EXPECT_EQ(penBody->m_afDamage, (std::vector<FLOAT>{5.0f, 20.0f}));
}

TEST_F(BulletTest, AimsAtABodysSpotOrItsPositionWithoutOne) {
  CBullet *pen = MakeBullet(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D()));
  CTarget *penBody = AddTarget(FLOAT3D(10, 0, 0), &_eiFlesh);
  pen->CalcTarget(penBody, 20.0f);
  EXPECT_NEAR((pen->m_vTarget - FLOAT3D(20, 1, 0)).Length(), 0.0f, 1e-4f);
  CTarget *penBare = AddTarget(FLOAT3D(0, 1, -10), nullptr);
  pen->CalcTarget(penBare, 5.0f);
  EXPECT_NEAR((pen->m_vTarget - FLOAT3D(0, 1, -5)).Length(), 0.0f, 1e-4f);
  EXPECT_EQ(pen->m_vTargetBase, pen->m_vTarget);
  // No jitter leaves the aim as it was.
  pen->CalcJitterTarget(0.0f);
  EXPECT_EQ(pen->m_vTarget, pen->m_vTargetBase);
  pen->CalcJitterTargetFixed(0, 0, 0);
  EXPECT_EQ(pen->m_vTarget, pen->m_vTargetBase);
  pen->CalcJitterTarget(2.0f);
  EXPECT_LE((pen->m_vTarget - pen->m_vTargetBase).Length(), 2.0f);
  // The fixed pattern offsets along the bullet's own axes.
  pen->CalcJitterTargetFixed(1, 2, 0);
  EXPECT_NEAR((pen->m_vTarget - pen->m_vTargetBase - FLOAT3D(1, 2, 0)).Length(), 0.0f, 1e-4f);
}

TEST_F(BulletTest, HitPointStaysWhenALaunchMissesAndTheTrailRunsToTheTarget) {
  AddWall(FLOATaabbox3D(FLOAT3D(-5, 0, -51), FLOAT3D(5, 5, -50)));
  CBullet *pen = MakeBullet(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D()));
  pen->CalcTarget(100.0f);
  pen->LaunchBullet(FALSE, TRUE, TRUE);
  EXPECT_NEAR(pen->m_vHitPoint(3), -50.0f, 0.2f);
  // The trail is 20 m and ends before the hit point.
  CBasicEffect *penTrail = nullptr;
  for (CBasicEffect *penEffect : Effects())
    if (penEffect->m_betType == BET_BULLETTRAIL) penTrail = penEffect;
  ASSERT_NE(penTrail, nullptr);
  EXPECT_FLOAT_EQ(penTrail->m_vStretch(2), 20.0f);
  const FLOAT fStart = penTrail->GetPlacement().pl_PositionVector(3);
  EXPECT_LE(fStart, 0.1f);
  EXPECT_GE(fStart, -30.1f);
  penTrail->Destroy();

  // Aimed up at the sky: nothing is hit, the hit point stays, and the trail goes where the shot went.
  const FLOAT3D vHitBefore = pen->m_vHitPoint;
  pen->SetPlacement(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D(0, 90, 0)));
  pen->CalcTarget(10.0f);
  pen->LaunchBullet(FALSE, TRUE, TRUE);
  EXPECT_EQ(pen->m_vHitPoint, vHitBefore);
  penTrail = nullptr;
  for (CBasicEffect *penEffect : Effects())
    if (penEffect->m_betType == BET_BULLETTRAIL) penTrail = penEffect;
  ASSERT_NE(penTrail, nullptr);
  EXPECT_NEAR((penTrail->m_vNormal - FLOAT3D(0, 1, 0)).Length(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(penTrail->m_vStretch(2), 10.0f);

  // Nearer than a metre, no trail.
  for (CBasicEffect *penEffect : Effects())
    penEffect->Destroy();
  pen->CalcTarget(0.5f);
  pen->LaunchBullet(FALSE, TRUE, TRUE);
  EXPECT_TRUE(Effects().empty());
}

} // namespace
