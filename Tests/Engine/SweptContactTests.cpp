// What a move meets on its way: passes along the whole path of a fast body, the touch of a step stepped up,
// and the bodies a walker does not step up onto.
#include "PhysicsFixture.h"

#include <Engine/Entities/Entity.h>

#include <algorithm>
#include <vector>

using namespace PhysicsTestClasses;

namespace {

constexpr ULONG ulNoGravity = 0;

class SweptContactTest : public PhysicsWorldTest {
protected:
  // A small free body flying along -z at fSpeed, without gravity.
  CPhysBody *Bullet(const FLOAT3D &vPos, FLOAT fSpeed) {
    CPhysBody *pen = Body(vPos, ulNoGravity);
    pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.1f, -0.1f, -0.1f), FLOAT3D(0.1f, 0.1f, 0.1f))};
    pen->LaunchAsFreeProjectile(FLOAT3D(0, 0, -fSpeed), nullptr);
    return pen;
  }
  // A trigger that lets the bodies pass: a slab 0.1 m thin across z at z, which does not move itself (so it
  // hears of passes only from the bodies' moves).
  CPhysBody *Slab(FLOAT z) {
    CPhysBody *pen = Body(FLOAT3D(0, 1, z), ulNoGravity);
    pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-2, -2, -0.05f), FLOAT3D(2, 2, 0.05f))};
    pen->SetCollisionFlags(ulTriggerFlags);
    pen->SetFlags(pen->GetFlags() | ENF_OFFMOVERS);
    return pen;
  }
  // A brush entity that stands still: a box of the given top at x from x0 to x1.
  CPhysPlatform *Block(FLOAT x0, FLOAT x1, FLOAT fTop) {
    auto *pen = static_cast<CPhysPlatform *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D()), &CPhysPlatform_DLLClass));
    pen->InitAsBrush();
    pen->SetCollisionFlags(ulPlatformFlags);
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(x0, 0, -5), FLOAT3D(x1, fTop, 5))), pen);
    return pen;
  }
  // A walker on the floor at x = 0 walking toward +x.
  CPhysBody *Walker(FLOAT fStepUp) {
    CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 0));
    pen->en_fStepUpHeight = fStepUp;
    wo.RunTicks(2);
    // Heading -90 turns forward (-z) toward +x.
    pen->SetPlacement(CPlacement3D(Pos(pen), ANGLE3D(-90, 0, 0)));
    pen->SetDesiredTranslation(FLOAT3D(0, 0, -4));
    return pen;
  }
  static std::vector<CEntity *> Passed(const CPhysBody *pen) {
    std::vector<CEntity *> apen;
    for (const LoggedEvent &le : pen->m_aleEvents) {
      if (le.le_slEvent == EVENTCODE_EPass) apen.push_back(le.le_penOther);
    }
    return apen;
  }
};

// A body moving 5 m a tick crosses slabs far thinner than that: each slab it crossed hears of it once and it
// of each, in the order it met them, though it ends the tick past them all. What it leaves in the move had
// its pass when the move before ended in it.
TEST_F(SweptContactTest, AFastBodyPassesEverythingItCrossesOnceInTheOrderMet) {
  struct Case {
    const char *strName;
    // The slabs in the order they are made, and the order the bullet should meet them (indices).
    std::vector<FLOAT> afSlabs;
    std::vector<size_t> aiMet;
    FLOAT fStart;
  } aCases[] = {
      {"one slab", {-2.5f}, {0}, 0.0f},
      {"the farther made first", {-4.0f, -1.5f}, {1, 0}, 0.0f},
      {"starting in it", {0.0f}, {}, 0.0f},
      {"ending short of it", {-6.0f}, {}, 0.0f},
  };
  for (const Case &c : aCases) {
    std::vector<CPhysBody *> apenSlabs;
    for (FLOAT z : c.afSlabs)
      apenSlabs.push_back(Slab(z));
    CPhysBody *penBullet = Bullet(FLOAT3D(0, 1, c.fStart), 100.0f);
    wo.Tick();
    EXPECT_NEAR(Pos(penBullet)(3), c.fStart - 5.0f, 1e-3f) << c.strName << ": nothing stops it";
    std::vector<CEntity *> apenExpected;
    for (size_t i : c.aiMet)
      apenExpected.push_back(apenSlabs[i]);
    EXPECT_EQ(Passed(penBullet), apenExpected) << c.strName;
    for (size_t i = 0; i < apenSlabs.size(); i++) {
      const bool bMet = std::find(c.aiMet.begin(), c.aiMet.end(), i) != c.aiMet.end();
      EXPECT_EQ(Passed(apenSlabs[i]), bMet ? std::vector<CEntity *>{penBullet} : std::vector<CEntity *>{})
          << c.strName << " slab " << i;
    }
    for (const LoggedEvent &le : penBullet->m_aleEvents) {
      if (le.le_slEvent == EVENTCODE_EPass) {
        EXPECT_EQ(le.le_fValue, 1.0f) << c.strName;
      }
    }
    penBullet->Destroy();
    for (CPhysBody *pen : apenSlabs)
      pen->Destroy();
    wo.Tick();
  }
}

// The path has corners: a bullet that bounces off a wall passes a slab just in front of the wall, which lies
// neither where it started nor where it ended, nor on the straight line between them.
TEST_F(SweptContactTest, ABulletPassesWhatItMeetsBeforeItBouncesBack) {
  Box(-5, -5, -5, 5, 5, -3);
  CPhysBody *penSlab = Slab(-2.75f);
  CPhysBody *penBullet = Bullet(FLOAT3D(0, 1, 0), 100.0f);
  wo.Tick();
  ASSERT_GT(penBullet->en_vCurrentTranslationAbsolute(3), 0.0f) << "it bounced";
  ASSERT_GT(Pos(penBullet)(3), -2.5f) << "it ends away from the slab";
  EXPECT_EQ(Passed(penBullet), std::vector<CEntity *>{penSlab});
  EXPECT_EQ(Passed(penSlab), std::vector<CEntity *>{penBullet});
}

// A walker that steps up onto a step touches the step, as it touches a step too high for it that stops it.
TEST_F(SweptContactTest, SteppingUpOntoAStepTouchesIt) {
  Floor();
  struct Case {
    FLOAT fTop;
    bool bClimbs;
  } aCases[] = {{0.3f, true}, {1.0f, false}};
  for (const Case &c : aCases) {
    CPhysPlatform *penStep = Block(1, 3, c.fTop);
    CPhysBody *pen = Walker(0.5f);
    wo.RunTicks(15);
    EXPECT_EQ(Pos(pen)(2) > c.fTop, c.bClimbs) << c.fTop;
    const LoggedEvent *pleTouch = pen->FirstEvent(EVENTCODE_ETouch);
    ASSERT_NE(pleTouch, nullptr) << c.fTop;
    EXPECT_EQ(pleTouch->le_penOther, penStep) << c.fTop;
    EXPECT_EQ(pleTouch->le_vNormal, FLOAT3D(-1, 0, 0)) << c.fTop << ": the step's face it walked into";
    EXPECT_NE(std::find(penStep->m_aslEvents.begin(), penStep->m_aslEvents.end(), EVENTCODE_ETouch),
              penStep->m_aslEvents.end())
        << c.fTop;
    pen->Destroy();
    penStep->Destroy();
    wo.Tick();
  }
}

// However high it may step, a walker does not step up onto a body the engine moves (it would stand on a
// player's head), only onto brushes and bodies that stand still; the body stops it and it touches it.
TEST_F(SweptContactTest, AWalkerStepsOntoBrushesAndStillBodiesButNotOntoMovingOnes) {
  Floor();
  enum Obstacle { BRUSH, MOVING_BODY, BODY_OFF_THE_MOVERS };
  struct Case {
    Obstacle eObstacle;
    bool bClimbs;
  } aCases[] = {{BRUSH, true}, {MOVING_BODY, false}, {BODY_OFF_THE_MOVERS, true}};
  for (const Case &c : aCases) {
    CEntity *penObstacle = nullptr;
    if (c.eObstacle == BRUSH) {
      penObstacle = Block(1.2f, 2.2f, 1.8f);
    } else {
      CPhysBody *penBody = Body(FLOAT3D(1.7f, 0.01f, 0));
      wo.RunTicks(2);
      if (c.eObstacle == BODY_OFF_THE_MOVERS) penBody->SetFlags(penBody->GetFlags() | ENF_OFFMOVERS);
      penObstacle = penBody;
    }
    CPhysBody *pen = Walker(2.0f);
    wo.RunTicks(10);
    EXPECT_EQ(Pos(pen)(2) > 1.5f, c.bClimbs) << c.eObstacle << " at " << Pos(pen)(1) << " " << Pos(pen)(2);
    if (!c.bClimbs) {
      EXPECT_LT(Pos(pen)(1), 0.71f) << c.eObstacle;
      const LoggedEvent *pleTouch = pen->FirstEvent(EVENTCODE_ETouch);
      ASSERT_NE(pleTouch, nullptr) << c.eObstacle;
      EXPECT_EQ(pleTouch->le_penOther, penObstacle) << c.eObstacle;
    }
    pen->Destroy();
    penObstacle->Destroy();
    wo.Tick();
  }
}

} // namespace
