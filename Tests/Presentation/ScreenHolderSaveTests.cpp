// The four holders over the view saved and continued: a scroll and credits mid-way, a text effect fading out
// and a picture fading in, each run on as the straight run.
#include "Support/SaveContinue.h"
#include "common/SessionProperties.h"
#include "presentation/CreditsHolder.h"
#include "presentation/ScrollHolder.h"
#include "world_fx/WorldSettingsController.h"

namespace {

class ScreenHolderSaveTest : public LibraryTest {};

TEST_F(ScreenHolderSaveTest, MidWayRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    LoadWorldText_t(
        woMake,
        "entity \"WorldSettingsController\"\n  name \"Settings\"\n  start\nend\n"
        "entity \"Background Viewer\"\n  \"World settings controller\" = @Settings\n  start\nend\n"
        "entity \"Marker\"\n  name \"Done\"\n  start\nend\n"
        "entity \"ScrollHolder\"\n  name \"Scroll\"\n"
        "  \"Scroll Text\" = \"Data\\\\Texts\\\\ArenaScroll.txt\"\n"
        "  \"EndScroll trigger\" = @Done\n  start\nend\n"
        "entity \"CreditsHolder\"\n  name \"Credits\"\n"
        "  \"Scroll Text\" = \"Data\\\\Texts\\\\ArenaCredits.txt\"\n"
        "  \"EndCredits trigger\" = @Done\n  start\nend\n"
        "entity \"TextFXHolder\"\n  name \"Title\"\n"
        "  \"Text file\" = \"Data\\\\Texts\\\\ArenaTitle.txt\"\n  \"Auto fade out time\" = 1\n"
        "  start\nend\n"
        "entity \"HudPicHolder\"\n  name \"Emblem\"\n"
        "  \"Picture file\" = \"Textures\\\\Interface\\\\ArenaEmblem.tex\"\n  \"Fade in time\" = 2\n"
        "  start\nend\n"
        "entity \"Trigger\"\n  name \"Starts\"\n"
        "  \"Target 01\" = @Scroll\n  \"Event type Target 01\" = \"Start event\"\n"
        "  \"Target 02\" = @Credits\n  \"Event type Target 02\" = \"Start event\"\n"
        "  \"Target 03\" = @Title\n  \"Event type Target 03\" = \"Start event\"\n"
        "  \"Target 04\" = @Emblem\n  \"Event type Target 04\" = \"Start event\"\n"
        "  \"Auto start\" = TRUE\n  \"Wait\" = 0.5\n  start\nend\n"
        "entity \"Trigger\"\n  name \"Stops\"\n"
        "  \"Target 01\" = @Credits\n  \"Event type Target 01\" = \"Stop event\"\n"
        "  \"Auto start\" = TRUE\n  \"Wait\" = 3.5\n  start\nend\n",
        "screens.world");
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 540, {5, 12, 20, 31, 45, 60, 69, 71, 300});
  // The saves fall while the scroll and the credits run; the scroll ends after 24 s.
  CWorld wo;
  pMake(wo);
  for (INDEX i = 0; i < 60; i++) {
    wo.Tick();
  }
  const CWorldSettingsController *penWsc = GetWSC(wo.GetEntityWithName("Scroll"));
  ASSERT_NE(penWsc, nullptr);
  const CScrollHolder *penScroll = VX_AS(CScrollHolder, penWsc->m_penScrollHolder.get());
  ASSERT_NE(penScroll, nullptr);
  EXPECT_GT(penScroll->m_fTime, 2.0f);
  EXPECT_FALSE(penScroll->m_astrLines.empty());
  EXPECT_NE(penWsc->m_penCreditsHolder, nullptr);
  wo.Clear();
}

} // namespace
