// The session record read by offset from the engine's block, the two fields written back, and the way from
// any entity to the world settings controller.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "common/SessionProperties.h"
#include "presentation/BackgroundViewer.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Network/Network.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

namespace {

// Writes session values into the engine's block by byte offset through _pNetwork, then reads them
// back through GetSP() or lets SpendRespawnCredit and MarkLevelVisited change them, so a field at
// the wrong offset shows as a wrong value. That block is reached through a global and outlives a
// test, so the fixture resets it both before and after. The second fixture loads small text worlds
// and follows GetWSC from an entity to its world's viewer and on to the controller, with the
// places where that path ends in null.
class SessionTest : public LibraryTest {
protected:
  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
  }
  void TearDown() override { _pNetwork->ResetSession(); }
};

// What the game writes at an offset is what the library reads in the field of that offset.
TEST_F(SessionTest, FieldsAreReadFromTheGamesBlockByOffset) {
  // The written values are all non-zero, so a field read from an offset that was not written comes
  // back as zero and fails.
  _pNetwork->SetSessionPropertyLONG(0, 1);
  _pNetwork->SetSessionPropertyLONG(8, 1);
  _pNetwork->SetSessionPropertyLONG(28, 5);
  _pNetwork->SetSessionPropertyFLOAT(92, 1.5f);
  _pNetwork->SetSessionPropertyFLOAT(100, 0.25f);
  _pNetwork->SetSessionPropertyLONG(124, -1);
  _pNetwork->SetSessionPropertyFLOAT(132, 3.0f);
  // Bits 0 and 31 are both set: the setter takes a signed value, and the field must give the same
  // 32 bits back as unsigned.
  _pNetwork->SetSessionPropertyLONG(148, (SLONG)0x80000001u);
  _pNetwork->SetSessionPropertyLONG(152, 1);
  const CSessionProperties *psp = GetSP();
  // The same address means GetSP() is a view of the engine's block and not a copy, which the
  // write-back tests below depend on.
  EXPECT_EQ((const void *)psp, _pNetwork->GetSessionProperties());
  EXPECT_EQ(psp->sp_iSessionKind, 1);
  EXPECT_TRUE(psp->sp_bEditorTest);
  EXPECT_EQ(psp->sp_iSkill, 5);
  EXPECT_FLOAT_EQ(psp->sp_fEnemySpeedFactor, 1.5f);
  EXPECT_FLOAT_EQ(psp->sp_fDamageToPlayers, 0.25f);
  EXPECT_EQ(psp->sp_iCredits, -1);
  EXPECT_FLOAT_EQ(psp->sp_tmSpawnShield, 3.0f);
  EXPECT_EQ(psp->sp_ulVisitedLevels, 0x80000001u);
  EXPECT_TRUE(psp->sp_bExtraSpawns);
  // Nothing else moved.
  EXPECT_FALSE(psp->sp_bCoopGame);
  EXPECT_EQ(psp->sp_iPlayMode, 0);
  // The remaining credits are at offset 128, between the written 124 and 132, so a write that ran
  // over its four bytes would show here.
  EXPECT_EQ(psp->sp_iCreditsRemaining, 0);
}

TEST_F(SessionTest, RespawnCreditsAreSpentOnlyWhenCounted) {
  struct Case {
    INDEX iCredits;
    INDEX iRemaining;
    BOOL bProceeds;
    INDEX iRemainingAfter;
  };
  // Credits of -1 are not counted: the respawn proceeds and the remaining number stays, even at 0.
  // With 3 credits, 3 remaining becomes 2 and 1 becomes 0; at 0 the respawn is refused and the
  // number does not go below zero.
  const Case acases[] = {
      {-1, 0, TRUE, 0}, {-1, 3, TRUE, 3}, {3, 3, TRUE, 2}, {3, 1, TRUE, 0}, {3, 0, FALSE, 0},
  };
  for (const Case &c : acases) {
    _pNetwork->SetSessionPropertyLONG(124, c.iCredits);
    _pNetwork->SetSessionPropertyLONG(128, c.iRemaining);
    EXPECT_EQ(SpendRespawnCredit(), c.bProceeds) << c.iCredits << " " << c.iRemaining;
    // The game sees the change in its own block.
    EXPECT_EQ(_pNetwork->GetSessionPropertyLONG(128), c.iRemainingAfter) << c.iCredits << " " << c.iRemaining;
    // Only the remaining number is spent; the credits setting itself must stay as it was.
    EXPECT_EQ(_pNetwork->GetSessionPropertyLONG(124), c.iCredits);
  }
}

TEST_F(SessionTest, VisitedLevelsSetOneBitPerLevel) {
  struct Case {
    INDEX iLevel;
    ULONG ulBits;
  };
  // Level n sets bit n-1, so 3 gives 0x4 and 32 gives the top bit. Level 33 comes round to bit 0
  // again, and levels below 1 set nothing.
  const Case acases[] = {{1, 0x1}, {3, 0x4}, {32, 0x80000000u}, {33, 0x1}, {0, 0}, {-1, 0}};
  for (const Case &c : acases) {
    // Bits accumulate, so without this the case for level 3 would read 0x5 after level 1.
    _pNetwork->SetSessionPropertyLONG(148, 0);
    MarkLevelVisited(c.iLevel);
    EXPECT_EQ((ULONG)_pNetwork->GetSessionPropertyLONG(148), c.ulBits) << c.iLevel;
  }
  // Bits add up.
  MarkLevelVisited(2);
  // The loop's last case left the bits at zero, so levels 2 and 1 give 0x2 | 0x1 = 0x3, in
  // whichever order they are marked.
  MarkLevelVisited(1);
  EXPECT_EQ(GetSP()->sp_ulVisitedLevels, 0x3u);
}

class WorldSettingsAccessTest : public LibraryTest {
protected:
  CWorld wo;
  void Load(const char *strText) { LoadWorldText_t(wo, strText, "access.world"); }
};

TEST_F(WorldSettingsAccessTest, WithoutViewerThereIsNoController) {
  Load("entity \"WorldSettingsController\"\n name \"wsc\"\n start\nend\n"
       "entity \"Marker\"\n name \"m\"\n start\nend\n");
  EXPECT_EQ(wo.GetBackgroundViewer(), nullptr);
  // A controller in the world is not enough by itself: it is reached only through the viewer.
  EXPECT_EQ(GetWSC(wo.GetEntityWithName("m")), nullptr);
  EXPECT_EQ(GetWSC(nullptr), nullptr);
}

TEST_F(WorldSettingsAccessTest, EveryEntityFindsTheControllerTheViewerNames) {
  Load("entity \"WorldSettingsController\"\n name \"wsc\"\n start\nend\n"
       "entity \"Background Viewer\"\n name \"bv\"\n \"World settings controller\" = @wsc\n start\nend\n"
       "entity \"Marker\"\n name \"m\"\n start\nend\n");
  CEntity *penWsc = wo.GetEntityWithName("wsc");
  ASSERT_NE(penWsc, nullptr);
  // The viewer and the controller are asked as well, since the answer depends on the entity's
  // world and not on its class.
  for (const char *strName : {"m", "bv", "wsc"}) {
    EXPECT_EQ(GetWSC(wo.GetEntityWithName(strName)), penWsc) << strName;
  }
}

TEST_F(WorldSettingsAccessTest, AViewerWithoutControllerGivesNone) {
  Load("entity \"Background Viewer\"\n name \"bv\"\n start\nend\n"
       "entity \"Marker\"\n name \"m\"\n start\nend\n");
  // Makes sure the null below comes from the unset controller link and not from a missing viewer.
  ASSERT_NE(wo.GetBackgroundViewer(), nullptr);
  EXPECT_EQ(GetWSC(wo.GetEntityWithName("m")), nullptr);
}

// A world (a saved game) may name anything as its viewer, and a viewer may name anything as its controller.
TEST_F(WorldSettingsAccessTest, WrongClassesGiveNone) {
  Load("entity \"Marker\"\n name \"m\"\n start\nend\n"
       "entity \"Background Viewer\"\n name \"bv\"\n \"World settings controller\" = @m\n start\nend\n");
  EXPECT_EQ(GetWSC(wo.GetEntityWithName("m")), nullptr);
  // Now the viewer itself is a Marker, which has no controller property to read, so the expected
  // answer is null.
  wo.SetBackgroundViewer(wo.GetEntityWithName("m"));
  EXPECT_EQ(GetWSC(wo.GetEntityWithName("bv")), nullptr);
}

// The viewer's flag is asked only when it starts; GetWSC goes by the world's viewer alone.
TEST_F(WorldSettingsAccessTest, AnInactiveViewerCountsOnlyOnceStarted) {
  Load("entity \"WorldSettingsController\"\n name \"wsc\"\n start\nend\n"
       "entity \"Background Viewer\"\n name \"bv\"\n \"Active\" = FALSE\n"
       " \"World settings controller\" = @wsc\n start\nend\n");
  CEntity *penViewer = wo.GetEntityWithName("bv");
  EXPECT_EQ(GetWSC(penViewer), nullptr);
  // The start alone makes it the world's viewer; its "Active" property is still FALSE. The event
  // has to be delivered before the next check.
  penViewer->SendEvent(EStart());
  wo.HandleSentEvents();
  EXPECT_EQ(GetWSC(penViewer), wo.GetEntityWithName("wsc"));
  // A destroyed viewer is forgotten.
  penViewer->Destroy();
  EXPECT_EQ(wo.GetBackgroundViewer(), nullptr);
  EXPECT_EQ(GetWSC(wo.GetEntityWithName("wsc")), nullptr);
}

} // namespace
