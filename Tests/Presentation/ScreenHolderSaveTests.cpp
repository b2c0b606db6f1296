// The four holders over the view saved and continued: a scroll and credits mid-way, a text effect fading out
// and a picture fading in, each run on as the straight run; and a save of that world written by an earlier
// build, which this one writes alike. Should the holders' saved layout or course change on purpose, write
// that save anew with
//   VARDEX_UPDATE_GOLDEN=1 ctest -R ScreenHolderSaveTest
// and say so in the commit.
#include "Support/SaveContinue.h"
#include "common/SessionProperties.h"
#include "presentation/CreditsHolder.h"
#include "presentation/HudPicHolder.h"
#include "presentation/ScrollHolder.h"
#include "presentation/TextFXHolder.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Network/Network.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ScreenHolderSaveTest : public LibraryTest {
protected:
  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
  }
  void TearDown() override { _pNetwork->ResetSession(); }
};

void MakeScreens(CWorld &woMake) {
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
}

TEST_F(ScreenHolderSaveTest, MidWayRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  const auto pMake = MakeScreens;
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

// After 1.55 s: the scroll and the credits run their clocks, the text effect fades out, the picture fades in.
TEST_F(ScreenHolderSaveTest, AnEarlierSaveIsWrittenAlikeAndRunsOn) {
  const char *const strSaved = VARDEX_SOURCE_DIR "/Tests/Presentation/Data/ScreensAfter31Ticks.sav";
  constexpr INDEX iSavedAt = 31;
  constexpr INDEX ctTicks = 100;
  SaveContinue::CHostSections hs;
  const SaveContinue::CRun rStraight = SaveContinue::RunStraight(MakeScreens, ctTicks, {iSavedAt});
  ASSERT_EQ(rStraight.r_aSaves.size(), 1u);
  if (std::getenv("VARDEX_UPDATE_GOLDEN") != nullptr) {
    const std::vector<UBYTE> &aub = rStraight.r_aSaves[0].second;
    std::ofstream(strSaved, std::ios::binary)
        .write(reinterpret_cast<const char *>(aub.data()), (std::streamsize)aub.size());
    GTEST_SKIP() << "rewrote " << strSaved;
  }
  std::ifstream fSaved(strSaved, std::ios::binary);
  const std::vector<UBYTE> aubSaved{std::istreambuf_iterator<char>(fSaved), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(aubSaved.empty());
  const std::vector<UBYTE> &aubNow = rStraight.r_aSaves[0].second;
  EXPECT_TRUE(aubNow == aubSaved) << "this build saves it otherwise from byte "
                                  << SaveContinue::FirstDifference(aubNow, aubSaved) << " of "
                                  << aubSaved.size();

  _pNetwork->ResetSession();
  std::copy(rStraight.r_aubSession.begin(), rStraight.r_aubSession.end(),
            static_cast<UBYTE *>(_pNetwork->GetSessionProperties()));
  CWorld wo;
  SaveContinue::Load(wo, aubSaved);
  EXPECT_TRUE(SaveContinue::Save(wo) == aubSaved);
  for (INDEX iTick = iSavedAt + 1; iTick <= ctTicks; iTick++) {
    wo.Tick();
  }
  const std::vector<UBYTE> aubEnd = SaveContinue::Save(wo);
  EXPECT_TRUE(aubEnd == rStraight.r_aubEnd)
      << "run on, it differs from byte " << SaveContinue::FirstDifference(aubEnd, rStraight.r_aubEnd);
  wo.Clear();
}

// A saved game names the states its holders are in: two holders share each list of states, and each keeps
// its own ids, in the order they always had.
TEST(ScreenHolderStates, EachClassKeepsItsIdsAndOrder) {
  const std::vector<SLONG> aslFading = {0, 1, 2, 3, 4, 5, 6, -1, 7, 8, 9, 10};
  const std::vector<SLONG> aslClocked = {0, 1, 2, 3, 4, -1, 5, 6, 7, 8};
  const struct {
    const CDLLEntityClass &dec;
    SLONG slHigh;
    const std::vector<SLONG> &aslLow;
    const char *strFirst;
  } aCases[] = {
      {CTextFXHolder_DLLClass, 0x00ef, aslFading, "AutoFadeOut"},
      {CHudPicHolder_DLLClass, 0x00f1, aslFading, "AutoFadeOut"},
      {CScrollHolder_DLLClass, 0x00ee, aslClocked, "ScrollText"},
      {CCreditsHolder_DLLClass, 0x00f0, aslClocked, "RunClock"},
  };
  for (const auto &c : aCases) {
    SCOPED_TRACE(c.dec.dec_strName);
    std::vector<SLONG> aslExpected, aslTable;
    // Main is state 1 in every class.
    for (SLONG slLow : c.aslLow)
      aslExpected.push_back(slLow < 0 ? 1 : (c.slHigh << 16) | slLow);
    for (INDEX i = 0; i < c.dec.dec_ctHandlers; i++)
      aslTable.push_back(c.dec.dec_aeheHandlers[i].ehe_slState);
    EXPECT_EQ(aslTable, aslExpected);
    ASSERT_GT(c.dec.dec_ctHandlers, 0);
    EXPECT_STREQ(c.dec.dec_aeheHandlers[0].ehe_strHandler, c.strFirst);
  }
}

} // namespace
