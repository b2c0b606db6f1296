// The background viewer: it makes itself the world's viewer when active or started, and names the world
// settings controller.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "presentation/BackgroundViewer.h"

#include <Engine/World/World.h>

#include <cstddef>

namespace {

// Viewers are built in a fresh world by NewViewer, and the tests then read back which entity the
// world holds as its background viewer. Events reach a viewer in two ways: through the world's
// queue, as in play, or by a direct call to HandleEvent, whose result tells whether the event was
// consumed.
class BackgroundViewerTest : public LibraryTest {
protected:
  CWorld wo;
  // The properties are set between creation and Initialize, because the start code acts on them. A
  // null name leaves the property at its default.
  CBackgroundViewer *NewViewer(BOOL bActive, const char *strName = nullptr) {
    CBackgroundViewer *pen = static_cast<CBackgroundViewer *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
    pen->m_bActive = bActive;
    if (strName != nullptr) pen->m_strName = strName;
    pen->Initialize();
    return pen;
  }
};

TEST_F(BackgroundViewerTest, AnActiveViewerTakesTheWorldAtStart) {
  CBackgroundViewer *pen = NewViewer(TRUE);
  EXPECT_EQ(wo.GetBackgroundViewer(), pen);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetPhysicsFlags(), 0u);
  EXPECT_EQ(pen->GetCollisionFlags(), 0u);
  EXPECT_EQ(pen->GetStateCount(), 0);
}

TEST_F(BackgroundViewerTest, ADefaultNameBecomesTheClassName) {
  EXPECT_EQ(NewViewer(TRUE)->GetName(), "Background Viewer");
  EXPECT_EQ(NewViewer(TRUE, "Sky")->GetName(), "Sky");
}

// A start makes a viewer the world's whatever its flag; the last one to start keeps it.
TEST_F(BackgroundViewerTest, StartSwitchesTheWorldsViewer) {
  CBackgroundViewer *penFirst = NewViewer(TRUE);
  CBackgroundViewer *penSecond = NewViewer(FALSE);
  // The second viewer is inactive, so its own start has left the first in place.
  EXPECT_EQ(wo.GetBackgroundViewer(), penFirst);
  penSecond->SendEvent(EStart());
  // SendEvent queues the event; until this call delivers it, the world would still hold the old
  // viewer.
  wo.HandleSentEvents();
  EXPECT_EQ(wo.GetBackgroundViewer(), penSecond);
  penFirst->SendEvent(EStart());
  wo.HandleSentEvents();
  EXPECT_EQ(wo.GetBackgroundViewer(), penFirst);
}

TEST_F(BackgroundViewerTest, OnlyStartIsConsumed) {
  CBackgroundViewer *pen = NewViewer(FALSE);
  // The viewer is inactive, so the world has none, and a stop or trigger that took it would show
  // in the null check below.
  EXPECT_FALSE(pen->HandleEvent(EStop()));
  EXPECT_FALSE(pen->HandleEvent(ETrigger()));
  EXPECT_EQ(wo.GetBackgroundViewer(), nullptr);
  EXPECT_TRUE(pen->HandleEvent(EStart()));
  EXPECT_EQ(wo.GetBackgroundViewer(), pen);
}

TEST_F(BackgroundViewerTest, TheControllerPropertyTakesOnlyAController) {
  CBackgroundViewer *pen = NewViewer(TRUE);
  CEntity *penWsc = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl"));
  CEntity *penMarker = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl"));
  // IsTargetValid identifies a property by its byte offset in the class.
  const SLONG slController = (SLONG)offsetof(CBackgroundViewer, m_penWorldSettingsController);
  const SLONG slTarget = (SLONG)offsetof(CBackgroundViewer, m_penTarget);
  EXPECT_TRUE(pen->IsTargetValid(slController, penWsc));
  EXPECT_FALSE(pen->IsTargetValid(slController, penMarker));
  EXPECT_FALSE(pen->IsTargetValid(slController, nullptr));
  EXPECT_TRUE(pen->IsTargetValid(slTarget, penMarker));
  EXPECT_TRUE(pen->IsTargetValid(slTarget, penWsc));
  EXPECT_FALSE(pen->IsTargetValid(slTarget, nullptr));
  EXPECT_TRUE(pen->IsImportant());
}

} // namespace
