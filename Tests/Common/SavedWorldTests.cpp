// A saved game written by an earlier build of the library still loads: the demo world after 100 ticks, with
// its player, weapon holder and animator mid-run, saved before the class frame was reworked (and given the
// player's message chunk since). Loading it and saving it again gives the same bytes, and the world runs on
// from it.
#include "Support/TestLibrary.h"
#include "player/Player.h"

#include <Engine/Base/Stream.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <fstream>
#include <iterator>

namespace {

std::vector<UBYTE> ReadBytes(const char *strPath) {
  std::ifstream f(strPath, std::ios::binary);
  return std::vector<UBYTE>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class SavedWorldTest : public LibraryTest {
protected:
  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
  }
  void TearDown() override { _pNetwork->ResetSession(); }
};

TEST_F(SavedWorldTest, AnEarlierSaveLoadsSavesAlikeAndRunsOn) {
  const std::vector<UBYTE> aubSaved = ReadBytes(VARDEX_SOURCE_DIR "/Tests/Data/DemoAfter100Ticks.sav");
  ASSERT_FALSE(aubSaved.empty());
  CTMemoryStream strmIn;
  strmIn.SetBytes(aubSaved);
  CWorld wo;
  wo.Load_t(strmIn);
  ASSERT_EQ(wo.GetEntitiesCount(), 9);

  CTMemoryStream strmOut;
  wo.Save_t(strmOut);
  EXPECT_EQ(strmOut.GetBytes(), aubSaved);

  CPlayer *penPlayer = dynamic_cast<CPlayer *>(wo.GetPlayerEntity(0));
  ASSERT_NE(penPlayer, nullptr);
  ASSERT_NE(penPlayer->GetPlayerWeapons(), nullptr);
  ASSERT_NE(penPlayer->GetPlayerAnimator(), nullptr);
  EXPECT_EQ(penPlayer->GetStateCount(), 1);
  const SLONG slState = penPlayer->GetStateAt(0);
  wo.RunTicks(20);
  EXPECT_FALSE(penPlayer->IsDestroyed());
  EXPECT_EQ(penPlayer->GetStateAt(0), slState);
  wo.Clear();
}

} // namespace
