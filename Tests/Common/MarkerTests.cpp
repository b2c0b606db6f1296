// Markers: their name, the description made from the target, the route answers and their passive start.
#include "Support/TestLibrary.h"
#include "common/Marker.h"

#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

namespace {

class MarkerTest : public LibraryTest {
protected:
  CWorld wo;
  CMarker *NewMarker() {
    return static_cast<CMarker *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl")));
  }
};

TEST_F(MarkerTest, ANewMarkerHasNoTargetAndSaysSo) {
  CMarker *pen = NewMarker();
  EXPECT_EQ(pen->GetName(), "Marker");
  EXPECT_EQ(pen->GetTarget(), nullptr);
  EXPECT_EQ(pen->GetDescription(), "-><none>");
  EXPECT_EQ(pen->m_strDescription, "-><none>");
}

TEST_F(MarkerTest, DescriptionFollowsTheTarget) {
  CMarker *pen = NewMarker();
  CMarker *penStart = NewMarker();
  penStart->m_strName = "Start";
  pen->m_penTarget = penStart;
  EXPECT_EQ(pen->GetTarget(), penStart);
  EXPECT_EQ(pen->GetDescription(), "->Start");
  EXPECT_EQ(pen->m_strDescription, "->Start");
  // It is made anew from the target each time.
  penStart->m_strName = "Elsewhere";
  EXPECT_EQ(pen->GetDescription(), "->Elsewhere");
  pen->m_penTarget = nullptr;
  EXPECT_EQ(pen->GetDescription(), "-><none>");
}

TEST_F(MarkerTest, UsedMemoryGrowsWithNameAndDescription) {
  CMarker *pen = NewMarker();
  pen->m_strName = "";
  pen->m_strDescription = "";
  const SLONG slEmpty = pen->GetUsedMemory();
  pen->m_strName = "Twelve chars";
  EXPECT_EQ(pen->GetUsedMemory(), slEmpty + 12);
  pen->GetDescription();
  EXPECT_EQ(pen->GetUsedMemory(), slEmpty + 12 + 8);
}

TEST_F(MarkerTest, RoutesFollowTheTargetAndDropPlainMarkers) {
  CMarker *pen = NewMarker();
  EXPECT_TRUE(pen->IsTargetable());
  EXPECT_TRUE(pen->IsMarker());
  CTString strProperty;
  EXPECT_TRUE(pen->MovesByTargetedRoute(strProperty));
  EXPECT_EQ(strProperty, "Target");
  // Every marker class drops plain markers unless it says otherwise, the background viewer among them.
  for (const char *strClass : {"Classes\\Marker.ecl", "Classes\\BackgroundViewer.ecl"}) {
    CMarker *penOfClass = static_cast<CMarker *>(wo.CreateEntity_t(CPlacement3D(), CTFileName(strClass)));
    CTFileName fnmClass;
    strProperty = "";
    EXPECT_TRUE(penOfClass->DropsMarker(fnmClass, strProperty)) << strClass;
    EXPECT_EQ(fnmClass, "Classes\\Marker.ecl") << strClass;
    EXPECT_EQ(strProperty, "Target") << strClass;
  }
}

TEST_F(MarkerTest, StartsAsAPassiveEditorModel) {
  CMarker *pen = NewMarker();
  pen->Initialize();
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetPhysicsFlags(), 0u);
  EXPECT_EQ(pen->GetCollisionFlags(), 0u);
  EXPECT_NE(pen->GetModelObject(), nullptr);
  // Main has returned; nothing is left running.
  EXPECT_EQ(pen->GetStateCount(), 0);
  EXPECT_FALSE(pen->IsDestroyed());
}

// A chain as a designer writes it: each marker's "Target" names the next, the last none.
TEST_F(MarkerTest, MarkersChainByTarget) {
  LoadWorldText_t(wo,
                  "entity \"Marker\"\n name \"A\"\n \"Target\" = @B\n start\nend\n"
                  "entity \"Marker\"\n name \"B\"\n \"Target\" = @C\n start\nend\n"
                  "entity \"Marker\"\n name \"C\"\n start\nend\n",
                  "chain.world");
  CTString strRoute;
  for (CEntity *pen = wo.GetEntityWithName("A"); pen != nullptr;
       pen = static_cast<CMarker *>(pen)->GetTarget()) {
    strRoute += pen->GetName() + pen->GetDescription() + " ";
  }
  EXPECT_EQ(strRoute, "A->B B->C C-><none> ");
}

} // namespace
