// Brush entities as the engine moves and changes them: turns steered by several angles at once land on those
// angles, a turning brush sweeps what stands in its way, a changed collision drops what stood on it, and a
// hidden brush is gone from rays while its bounds still place points on it.
#include "PhysicsFixture.h"

#include <Engine/Math/Matrix.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/Timer.h>

#include <algorithm>

using namespace PhysicsTestClasses;

namespace {

class BrushEntityTest : public PhysicsWorldTest {
protected:
  CPhysPlatform *Platform(const CPlacement3D &pl, const FLOATaabbox3D &box) {
    auto *pen = static_cast<CPhysPlatform *>(wo.CreateEntity_t(pl, &CPhysPlatform_DLLClass));
    pen->InitAsBrush();
    pen->SetCollisionFlags(ulPlatformFlags);
    wo.AddBrush(CBrush::BoxFaces(box), pen);
    return pen;
  }
};

// The placement's angles move by the desired rotation, each by its own rate, so that a turn of heading and
// pitch together ends where both were steered to; a turn about the entity's own axes would not.
TEST_F(BrushEntityTest, ATurnOfSeveralAnglesAddsToThePlacementsAngles) {
  CPhysPlatform *pen = Platform(CPlacement3D(FLOAT3D(), ANGLE3D(10, 0, 0)),
                                FLOATaabbox3D(FLOAT3D(-1, 0, -1), FLOAT3D(1, 1, 1)));
  pen->SetDesiredRotation(ANGLE3D(40, 20, -10));
  wo.RunTicks(20);
  EXPECT_NEAR(pen->GetPlacement().pl_OrientationAngle(1), 50.0f, 1e-3f);
  EXPECT_NEAR(pen->GetPlacement().pl_OrientationAngle(2), 20.0f, 1e-3f);
  EXPECT_NEAR(pen->GetPlacement().pl_OrientationAngle(3), -10.0f, 1e-3f);
  // Its brush turned with it: the rotation matrix is the angles'.
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, pen->GetPlacement().pl_OrientationAngle);
  EXPECT_EQ(pen->GetRotationMatrix(), m);
}

// A bar turning about its end pushes a body in its sweep along with the point of the bar where it stands.
TEST_F(BrushEntityTest, ATurningBrushSweepsABodyInItsWay) {
  Floor();
  CPhysPlatform *penBar = Platform(CPlacement3D(FLOAT3D(), ANGLE3D()),
                                   FLOATaabbox3D(FLOAT3D(0, 0, -0.25f), FLOAT3D(6, 2, 0.25f)));
  CPhysBody *pen = Body(FLOAT3D(4, 0.01f, 1.0f));
  wo.RunTicks(2);
  const FLOAT3D vBefore = Pos(pen);
  penBar->SetDesiredRotation(ANGLE3D(-90, 0, 0));
  wo.RunTicks(10);
  const FLOAT3D vAfter = Pos(pen);
  EXPECT_GT((vAfter - vBefore).Length(), 0.5f);
  // It is never left inside the bar.
  FLOATaabbox3D boxBody = pen->GetCollisionBoxAbsolute();
  boxBody.Expand(-0.02f);
  for (const auto &pbr : wo.wo_abrBrushes) {
    if (pbr->br_penEntity.get() == penBar) {
      EXPECT_FALSE(BoxOverlapsHull(boxBody, pbr->br_chWorld));
    }
  }
}

// A deck rocking from side to side under a body standing on it: the body's box does not turn, so each tilt
// would sink one of its lower edges into the deck; it is lifted clear instead of blocking the deck, and it
// rides on without being hurt or thrown off.
TEST_F(BrushEntityTest, ARockingDeckCarriesTheBodyStandingOnIt) {
  CPhysPlatform *penDeck = Platform(CPlacement3D(FLOAT3D(0, 2, 0), ANGLE3D()),
                                    FLOATaabbox3D(FLOAT3D(-3, -0.5f, -4), FLOAT3D(3, 0, 4)));
  CPhysBody *pen = Body(FLOAT3D(1.0f, 2.01f, 0));
  wo.RunTicks(10);
  ASSERT_EQ(pen->en_penReference.get(), penDeck);
  // Out to 15 degrees each way and back, twice, while the deck sails ahead.
  penDeck->SetDesiredTranslation(FLOAT3D(0, 0, -2));
  const FLOAT afRates[] = {30, -30, -30, 30, 30, -30, -30, 30};
  for (FLOAT fRate : afRates) {
    penDeck->SetDesiredRotation(ANGLE3D(0, 0, fRate));
    wo.RunTicks(10);
  }
  penDeck->SetDesiredRotation(ANGLE3D());
  penDeck->SetDesiredTranslation(FLOAT3D());
  wo.RunTicks(10);
  EXPECT_NEAR(penDeck->GetPlacement().pl_OrientationAngle(3), 0.0f, 1e-3f);
  EXPECT_NEAR(Pos(penDeck)(3), -8.0f, 1e-3f);
  EXPECT_EQ(std::count(penDeck->m_aslEvents.begin(), penDeck->m_aslEvents.end(), EVENTCODE_EBlock), 0);
  EXPECT_EQ(pen->en_penReference.get(), penDeck);
  // Carried along: still above the deck, within a few centimetres of where it stood on it.
  EXPECT_NEAR(Pos(pen)(3), -8.0f, 0.1f);
  EXPECT_NEAR(Pos(pen)(2), 2.01f, 0.05f);
}

TEST_F(BrushEntityTest, ACollisionChangeDropsWhatStoodOnTheBrush) {
  Floor();
  CPhysPlatform *penLedge = Platform(CPlacement3D(FLOAT3D(0, 3, 0), ANGLE3D()),
                                     FLOATaabbox3D(FLOAT3D(-2, 0, -2), FLOAT3D(2, 0.5f, 2)));
  CPhysBody *pen = Body(FLOAT3D(0, 3.6f, 0));
  wo.RunTicks(20);
  ASSERT_EQ(pen->en_penReference.get(), penLedge);
  const FLOAT fOnLedge = Pos(pen)(2);
  penLedge->NotifyCollisionChanged();
  EXPECT_EQ(pen->en_penReference.get(), nullptr);
  EXPECT_FALSE(pen->en_bOnGround);
  penLedge->SetCollisionFlags(0);
  wo.RunTicks(30);
  EXPECT_LT(Pos(pen)(2), fOnLedge - 1.0f);
}

TEST_F(BrushEntityTest, AHiddenBrushIsGoneFromRaysAndItsBoundsPlaceItsPoints) {
  CPhysPlatform *penWall = Platform(CPlacement3D(FLOAT3D(0, 0, -5), ANGLE3D()),
                                    FLOATaabbox3D(FLOAT3D(-2, 0, -1), FLOAT3D(2, 4, 0)));
  FLOATaabbox3D box;
  ASSERT_TRUE(penWall->GetBrushBoundsRelative(box));
  EXPECT_EQ(box, FLOATaabbox3D(FLOAT3D(-2, 0, -1), FLOAT3D(2, 4, 0)));
  FLOAT3D vPoint;
  penWall->GetEntityPointRatio(FLOAT3D(0.5f, 0.25f, 1.0f), vPoint);
  EXPECT_EQ(vPoint, FLOAT3D(0, 1, -5));
  auto cast = [&]() {
    CCastRay cr(nullptr, FLOAT3D(0, 1, 0), FLOAT3D(0, 1, -20));
    wo.CastRay(cr);
    return cr.cr_penHit;
  };
  EXPECT_EQ(cast(), penWall);
  penWall->SetFlags(penWall->GetFlags() | ENF_HIDDEN);
  EXPECT_EQ(cast(), nullptr);
  // A brush entity owning no brush has no bounds.
  CPhysPlatform *penBare =
      static_cast<CPhysPlatform *>(wo.CreateEntity_t(CPlacement3D(), &CPhysPlatform_DLLClass));
  EXPECT_FALSE(penBare->GetBrushBoundsRelative(box));
}

} // namespace
