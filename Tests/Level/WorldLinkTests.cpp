// The world link: the record it fills and the level change it asks for, the names of worlds it refuses, its
// name after start; and a level change carried out, with the player arriving at the start of its group.
#include "LevelFixture.h"
#include "Support/PlayerArena.h"
#include "common/WorldChangeRecord.h"
#include "level/WorldLink.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace LevelTestClasses;

class WorldLinkTest : public LevelTest {
protected:
  void SetUp() override {
    LevelTest::SetUp();
    _wcrWorldChange = WorldChangeRecord();
  }
  CWorldLink *NewLink(const char *strGroup, const char *strWorld, WorldLinkType wlt = WLT_RELATIVE) {
    CWorldLink *pen = New<CWorldLink>("Classes\\WorldLink.ecl", FLOAT3D(2, 0, 3));
    pen->m_strGroup = strGroup;
    pen->m_fnmWorld = strWorld;
    pen->m_EwltType = wlt;
    pen->m_bStoreWorld = TRUE;
    pen->Initialize();
    return pen;
  }
  static size_t Changes() { return _pNetwork->ga_alcLevelChanges.size(); }
};

// A trigger fills the record with the group, the link's placement as it is then (it was moved after its
// start) and its type, and asks for the change with the store flag; two triggers in one tick ask twice,
// with the same record. Other events are left to others.
TEST_F(WorldLinkTest, ATriggerFillsTheRecordAndAsksForTheChange) {
  CWorldLink *pen = NewLink("North", "Worlds\\Demo.world", WLT_FIXED);
  EXPECT_EQ(pen->GetName(), "World link - North");
  const CPlacement3D plMoved(FLOAT3D(7, 1, -4), ANGLE3D(45, 0, 0));
  pen->SetPlacement(plMoved);
  pen->SendEvent(ETrigger());
  pen->SendEvent(ETrigger());
  wo.HandleSentEvents();
  ASSERT_EQ(Changes(), 2u);
  for (const CLevelChange &lc : _pNetwork->ga_alcLevelChanges) {
    EXPECT_EQ(lc.lc_fnmWorld, CTFileName("Worlds\\Demo.world"));
    EXPECT_TRUE(lc.lc_bStoreWorld);
    EXPECT_EQ(lc.lc_iUserData, 0);
  }
  EXPECT_EQ(_wcrWorldChange.wcr_strGroup, "North");
  EXPECT_EQ(_wcrWorldChange.wcr_plLink.pl_PositionVector, plMoved.pl_PositionVector);
  EXPECT_EQ(_wcrWorldChange.wcr_plLink.pl_OrientationAngle, plMoved.pl_OrientationAngle);
  EXPECT_EQ(_wcrWorldChange.wcr_iLinkType, WLT_FIXED);
  EXPECT_FALSE(pen->HandleEvent(EStart()));
}

// An empty group leaves the record's group empty, and the name is the link's word alone.
TEST_F(WorldLinkTest, AnEmptyGroup) {
  _wcrWorldChange.wcr_strGroup = "Old";
  CWorldLink *pen = NewLink("", "Worlds\\Demo.world");
  EXPECT_EQ(pen->GetName(), "World link - ");
  Send(pen, ETrigger());
  EXPECT_EQ(Changes(), 1u);
  EXPECT_EQ(_wcrWorldChange.wcr_strGroup, "");
  EXPECT_EQ(_wcrWorldChange.wcr_iLinkType, WLT_RELATIVE);
}

// Only a world file of the data folder, named relative to it with the world extension, is changed to; any
// other name is refused with a warning naming the link, and neither the record nor a change is touched.
TEST_F(WorldLinkTest, WorldNamesOutsideTheDataFolderAreRefused) {
  struct Case {
    const char *strWorld;
    const char *strWhy;
  };
  const Case acases[] = {
      {"", "no world is named"},
      {"..\\Demo.world", "leaves the data folder"},
      {"Worlds\\..\\..\\Outside.world", "leaves the data folder"},
      {"\\etc\\Demo.world", "absolute path"},
      {"C:\\Levels\\Demo.world", "absolute path"},
      {"Resources.txt", "it is not a world file (.world)"},
      {"Worlds\\Demo", "it is not a world file (.world)"},
      {"Worlds\\NoSuchWorld.world", "there is no such world file in the data folder"},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWorld);
    CWorldLink *pen = NewLink("North", c.strWorld);
    _pConsole->Clear();
    Send(pen, ETrigger());
    EXPECT_EQ(Changes(), 0u);
    EXPECT_EQ(_wcrWorldChange.wcr_iLinkType, 0);
    ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
    const std::string strWarning = _pConsole->con_astrWarnings[0].c_str();
    EXPECT_NE(strWarning.find("World link 'World link - North' at (2, 0, 3), World: World '"),
              std::string::npos)
        << strWarning;
    EXPECT_NE(strWarning.find(c.strWhy), std::string::npos) << strWarning;
    EXPECT_NE(strWarning.find("(no level change)"), std::string::npos) << strWarning;
    pen->Destroy();
  }
}

// A level change carried out with the library's player: the world link in the arena asks for it, the next
// world loads with the clock going on, the player with its weapons and animator crosses into its slot and
// arrives at the start of the link's group, placed as it stood relative to the link. What stays behind goes,
// and the game's time runs on without a jump.
class LevelChangeTest : public PlayerArenaTest {
protected:
  // A folder of its own for each test process: ctest runs the tests of a fixture side by side.
  std::string m_strDir;
  fs::path m_pathDir;
  CTFileName InDir(const char *strFile) const {
    return CTFileName(("Temp\\" + m_strDir + "\\" + strFile).c_str());
  }
  void SetUp() override {
    PlayerArenaTest::SetUp();
    m_strDir = "LevelChangeTest-" + std::to_string(getpid());
    m_pathDir = fs::path(_pFileSystem->GetRoot().c_str()) / "Temp" / m_strDir;
    fs::create_directories(m_pathDir);
    std::ofstream(m_pathDir / "Arrival.world") << "world \"Arrival\"\n"
                                                  "brush\n  box -20 -3 -20 20 0 20\nend\n"
                                                  "entity \"Player Marker\"\n  position 10 0 10\n"
                                                  "  angles 90 0 0\n  \"Group\" = \"North\"\n  start\nend\n";
  }
  // Temp itself stays: tests in other processes make their folders in it at the same time.
  void TearDown() override {
    PlayerArenaTest::TearDown();
    fs::remove_all(m_pathDir);
  }
};

TEST_F(LevelChangeTest, ThePlayerArrivesAtTheStartOfTheLinksGroup) {
  // A single player's game, where the link's group chooses the start.
  SetSession(SessionCoopOffset, TRUE);
  SetSession(SessionSoloOffset, TRUE);
  Arena(FLOAT3D(0, 0, 0),
        "entity \"World link\"\n  name \"Exit\"\n  position 0 0 -2\n  \"Group\" = \"North\"\n"
        "  \"World\" = \"Temp\\\\" +
            m_strDir + "\\\\Arrival.world\"\n  start\nend\n");
  CEntity *penLink = wo.GetEntityWithName("World link - North");
  ASSERT_NE(penLink, nullptr);
  penLink->SendEvent(ETrigger());
  wo.HandleSentEvents();
  ASSERT_EQ(_pNetwork->ga_alcLevelChanges.size(), 1u);
  const TIME tmGame = _pNetwork->GetGameTime();
  const INDEX iTick = wo.wo_iTick;
  const FLOAT fHealth = pen->GetHealth();

  CWorld woNext;
  woNext.ChangeLevelFrom_t(wo, _pNetwork->ga_alcLevelChanges[0].lc_fnmWorld);
  EXPECT_TRUE(wo.wo_apenEntities.empty());
  EXPECT_EQ(_pNetwork->ga_pwoWorld, &woNext);
  EXPECT_EQ(woNext.wo_iTick, iTick);
  EXPECT_EQ(_pNetwork->GetGameTime(), tmGame);
  CPlayer *penArrived = static_cast<CPlayer *>(woNext.GetPlayerEntity(0));
  ASSERT_NE(penArrived, nullptr);
  EXPECT_EQ(penArrived->GetWorld(), &woNext);
  EXPECT_EQ(penArrived->GetCharacter().pc_strName, "Tester");
  EXPECT_EQ(penArrived->GetHealth(), fHealth);
  // It stood 2 m in front of the link facing the same way; the start turns it by 90 degrees.
  const FLOAT3D vAt = penArrived->GetPlacement().pl_PositionVector;
  EXPECT_NEAR(vAt(1), 12.0f, 0.05f);
  EXPECT_NEAR(vAt(3), 10.0f, 0.05f);
  EXPECT_NEAR(penArrived->GetPlacement().pl_OrientationAngle(1), 90.0f, 0.01f);
  // Its weapons and animator came along and are its own; the world's music holder stayed behind.
  ASSERT_NE(penArrived->GetPlayerWeapons(), nullptr);
  EXPECT_EQ(penArrived->GetPlayerWeapons()->GetWorld(), &woNext);
  EXPECT_EQ(penArrived->GetPlayerWeapons()->m_penPlayer.get(), penArrived);
  EXPECT_EQ(penArrived->m_penAnimatorEntity->GetWorld(), &woNext);
  EXPECT_TRUE(penArrived->m_ulPlayerFlags & PLF_INITIALISED);
  EXPECT_EQ(penArrived->GetStateCount(), 1);
  // It runs on in the new world.
  woNext.RunTicks(20);
  EXPECT_NEAR(_pNetwork->GetGameTime(), tmGame + 1.0f, 0.001f);
  EXPECT_TRUE(penArrived->GetFlags() & ENF_ALIVE);
  woNext.Clear();
}

// A world that cannot be loaded changes nothing: the old world runs on as it was, the new one stays empty.
TEST_F(LevelChangeTest, AWorldThatCannotBeLoadedChangesNothing) {
  Arena(FLOAT3D(0, 0, 0));
  const INDEX ctEntities = wo.GetEntitiesCount();
  CWorld woNext;
  EXPECT_THROW(woNext.ChangeLevelFrom_t(wo, InDir("Missing.world")), CTString);
  EXPECT_EQ(wo.GetEntitiesCount(), ctEntities);
  EXPECT_EQ(wo.GetPlayerEntity(0), pen);
  EXPECT_TRUE(woNext.wo_apenEntities.empty());
  EXPECT_EQ(_pNetwork->ga_pwoWorld, &wo);
  Idle(0.5f);
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_INITIALISED);
}

} // namespace
