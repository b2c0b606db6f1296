// Field brushes: a mover the field lets pass goes through and the field hears of it each tick they overlap;
// one it blocks stops at it; rays do not see it; TouchingEntity finds who is inside.
#include "PhysicsFixture.h"

#include <Engine/World/CastRay.h>

#include <algorithm>

namespace {

using namespace PhysicsTestClasses;

class FieldBrushTest : public PhysicsWorldTest {
protected:
  // A field over x from 4 to 6 across the way along +x, with its own flags.
  CPhysPlatform *Field(ULONG ulFlags) {
    auto *pen = static_cast<CPhysPlatform *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(5, 0, 0), ANGLE3D()), &CPhysPlatform_DLLClass));
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-1, 0, -3), FLOAT3D(1, 3, 3))), pen);
    pen->InitAsFieldBrush();
    pen->SetCollisionFlags(ulFlags);
    return pen;
  }
  INDEX Count(const CPhysPlatform *pen, SLONG slEvent) const {
    return (INDEX)std::count(pen->m_aslEvents.begin(), pen->m_aslEvents.end(), slEvent);
  }
};

TEST_F(FieldBrushTest, PassingFieldHearsEachTickOfOverlap) {
  Floor();
  CPhysPlatform *penField = Field(ECF_BRUSH | ECF_TEST(1) | ECF_PASS(1));
  CPhysBody *penBody = Body(FLOAT3D(0, 0, 0));
  penBody->SetDesiredTranslation(FLOAT3D(5, 0, 0));
  INDEX ctOverlapTicks = 0;
  for (INDEX i = 0; i < 60; i++) {
    wo.RunTicks(1);
    const FLOAT x = Pos(penBody)(1);
    ctOverlapTicks += x + 0.5f > 4.0f + PHYSICS_SKIN && x - 0.5f < 6.0f - PHYSICS_SKIN;
  }
  EXPECT_GT(Pos(penBody)(1), 12.0f);
  EXPECT_GT(ctOverlapTicks, 5);
  EXPECT_EQ(Count(penField, EVENTCODE_EPass), ctOverlapTicks);
  // The mover is told nothing: a shot would take it for a hit.
  EXPECT_EQ(penBody->CountEvents(EVENTCODE_EPass), 0);
}

TEST_F(FieldBrushTest, BlockingFieldStopsTheMoverAndIgnoredFieldDoesNothing) {
  struct Case {
    const char *strCase;
    ULONG ulFlags;
    bool bStops;
  };
  for (const Case &c : {Case{"blocks", ECF_BRUSH | ECF_TEST(1), true}, Case{"ignores", ECF_BRUSH, false}}) {
    SCOPED_TRACE(c.strCase);
    wo.Clear();
    Floor();
    CPhysPlatform *penField = Field(c.ulFlags);
    CPhysBody *penBody = Body(FLOAT3D(0, 0, 0));
    penBody->SetDesiredTranslation(FLOAT3D(5, 0, 0));
    wo.RunTicks(60);
    if (c.bStops) {
      EXPECT_NEAR(Pos(penBody)(1), 3.5f, 0.05f);
    } else {
      EXPECT_GT(Pos(penBody)(1), 12.0f);
    }
    EXPECT_EQ(Count(penField, EVENTCODE_EPass), 0);
  }
}

TEST_F(FieldBrushTest, RaysGoThroughFields) {
  Field(ECF_BRUSH | ECF_TEST(1));
  CPhysBody *penTarget = Body(FLOAT3D(10, 0, 0), 0);
  CCastRay cr(nullptr, FLOAT3D(0, 1, 0), FLOAT3D(20, 1, 0));
  cr.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
  wo.CastRay(cr);
  EXPECT_EQ(cr.cr_penHit, penTarget);
}

BOOL AnyOne(CEntity *) {
  return TRUE;
}

TEST_F(FieldBrushTest, TouchingEntityPrefersTheHint) {
  CPhysPlatform *penField = Field(ECF_BRUSH | ECF_TEST(1) | ECF_PASS(1));
  CPhysBody *penOutside = Body(FLOAT3D(0, 0, 0), 0);
  CPhysBody *penFirst = Body(FLOAT3D(5, 0, -1.5f), 0);
  CPhysBody *penSecond = Body(FLOAT3D(5, 0, 1.5f), 0);
  EXPECT_EQ(penField->TouchingEntity(&AnyOne, nullptr), penFirst);
  EXPECT_EQ(penField->TouchingEntity(&AnyOne, penSecond), penSecond);
  // A hint that does not qualify is passed over.
  EXPECT_EQ(penField->TouchingEntity(&AnyOne, penOutside), penFirst);
  penFirst->SetPlacement(CPlacement3D(FLOAT3D(0, 0, 5), ANGLE3D()));
  EXPECT_EQ(penField->TouchingEntity(&AnyOne, penFirst), penSecond);
  penSecond->Destroy();
  EXPECT_EQ(penField->TouchingEntity(&AnyOne, nullptr), nullptr);
  EXPECT_EQ(penField->TouchingEntity(nullptr, nullptr), nullptr);
}

} // namespace
