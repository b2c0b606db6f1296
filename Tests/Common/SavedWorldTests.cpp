// A saved game written by an earlier build of the library still loads: the demo world after 100 ticks, with
// its player, weapon holder and animator mid-run. Loading it and saving it again gives the same bytes, and
// the world runs on from it.
//
// The file was written again when the saved layout took in the entities' models (world version 4) and the
// classes whose throws are logged (version 5); an older save is refused with its version. Should the layout
// change again on purpose, write it anew with
//   VARDEX_UPDATE_GOLDEN=1 ctest -R SavedWorldTest
// and say so in the commit.
#include "Support/SaveContinue.h"
#include "player/Player.h"

#include <Engine/Base/Stream.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <cstdlib>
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

const char *const _strSavedDemo = VARDEX_SOURCE_DIR "/Tests/Data/DemoAfter100Ticks.sav";

TEST_F(SavedWorldTest, AnEarlierSaveLoadsSavesAlikeAndRunsOn) {
  if (std::getenv("VARDEX_UPDATE_GOLDEN") != nullptr) {
    const HostSections::CHostSections hs;
    CWorld wo;
    LoadWorldFile_t(wo, CTFileName("Worlds\\Demo.world"));
    for (INDEX i = 0; i < 100; i++) {
      wo.Tick();
    }
    const std::vector<UBYTE> aub = SaveContinue::Save(wo);
    std::ofstream(_strSavedDemo, std::ios::binary)
        .write(reinterpret_cast<const char *>(aub.data()), (std::streamsize)aub.size());
    wo.Clear();
    GTEST_SKIP() << "rewrote " << _strSavedDemo;
  }
  const std::vector<UBYTE> aubSaved = ReadBytes(_strSavedDemo);
  ASSERT_FALSE(aubSaved.empty());
  CTMemoryStream strmIn;
  strmIn.SetBytes(aubSaved);
  CWorld wo;
  wo.Load_t(strmIn);
  ASSERT_EQ(wo.GetEntitiesCount(), 236);

  CTMemoryStream strmOut;
  wo.Save_t(strmOut);
  EXPECT_EQ(strmOut.GetBytes(), aubSaved);

  CPlayer *penPlayer = dynamic_cast<CPlayer *>(wo.GetPlayerEntity(0));
  ASSERT_NE(penPlayer, nullptr);
  ASSERT_NE(penPlayer->GetPlayerWeapons(), nullptr);
  ASSERT_NE(penPlayer->GetPlayerAnimator(), nullptr);
  // The player's body comes back with its model, and with the model's standing box: 0.8 m wide and 1.8 m
  // tall.
  ASSERT_NE(penPlayer->GetModelObject(), nullptr);
  EXPECT_FALSE(penPlayer->GetModelObject()->GetName().IsEmpty());
  const FLOATaabbox3D box = penPlayer->GetCollisionBoxRelative(0);
  EXPECT_NEAR(box.Size()(1), 0.8f, 1e-4f);
  EXPECT_NEAR(box.Size()(2), 1.8f, 1e-4f);
  EXPECT_EQ(penPlayer->GetStateCount(), 1);
  const SLONG slState = penPlayer->GetStateAt(0);
  wo.RunTicks(20);
  EXPECT_FALSE(penPlayer->IsDestroyed());
  EXPECT_EQ(penPlayer->GetStateAt(0), slState);
  wo.Clear();
}

} // namespace
