// The entity state display's hand-over to the heads-up display and its end, and the area marker's box.
#include "LevelFixture.h"
#include "level/AreaMarker.h"
#include "level/EntityStateDisplay.h"
#include "player/PlayerHUD.h"

namespace {

using namespace LevelTestClasses;

class EntityStateDisplayTest : public LevelTest {
protected:
  void TearDown() override {
    SetStateStackEntity(nullptr);
    LevelTest::TearDown();
  }
  CEntityStateDisplay *NewDisplay(CEntity *penTarget) {
    CEntityStateDisplay *pen = New<CEntityStateDisplay>("Classes\\EntityStateDisplay.ecl");
    pen->m_penTarget = penTarget;
    pen->Initialize();
    return pen;
  }
};

// It hands its target over at once and again every 0.1 second, so a new target shows within that; each
// hand-over replaces the last, whichever display made it; destroyed, it stops the print.
TEST_F(EntityStateDisplayTest, HandsOverAndEnds) {
  CLevelReceiver *penFirst = NewReceiver(FLOAT3D());
  CLevelReceiver *penSecond = NewReceiver(FLOAT3D());
  CEntityStateDisplay *pen = NewDisplay(penFirst);
  EXPECT_EQ(GetStateStackEntity(), penFirst);
  pen->m_penTarget = penSecond;
  wo.RunTicks(1);
  EXPECT_EQ(GetStateStackEntity(), penFirst);
  RunTo(wo.CurrentTime() + 0.11f);
  EXPECT_EQ(GetStateStackEntity(), penSecond);
  SetStateStackEntity(penFirst);
  RunTo(wo.CurrentTime() + 0.11f);
  EXPECT_EQ(GetStateStackEntity(), penSecond);
  pen->Destroy();
  EXPECT_EQ(GetStateStackEntity(), nullptr);
  EXPECT_FALSE(penSecond->IsDestroyed());
}

TEST_F(EntityStateDisplayTest, AnEmptyTargetPrintsNothing) {
  SetStateStackEntity(NewReceiver(FLOAT3D()));
  NewDisplay(nullptr);
  EXPECT_EQ(GetStateStackEntity(), nullptr);
}

class AreaMarkerTest : public LevelTest {};

// The box is "Area box" moved by the marker's position, whatever way the marker faces.
TEST_F(AreaMarkerTest, BoxFollowsThePositionNotTheHeading) {
  for (FLOAT fHeading : {0.0f, 90.0f, 215.0f}) {
    CAreaMarker *pen = static_cast<CAreaMarker *>(wo.CreateEntity_t(
        CPlacement3D(FLOAT3D(100, 0, 50), ANGLE3D(fHeading, 0, 0)), CTFileName("Classes\\AreaMarker.ecl")));
    pen->Initialize();
    FLOATaabbox3D box;
    pen->GetAreaBox(box);
    EXPECT_EQ(box.Min(), FLOAT3D(100, 0, 50)) << fHeading;
    EXPECT_EQ(box.Max(), FLOAT3D(110, 10, 60)) << fHeading;
  }
}

} // namespace
