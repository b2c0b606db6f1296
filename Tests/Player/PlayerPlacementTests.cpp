// Where the player is placed: level numbers from world names, the start markers and what they give, world
// links' arrivals, deathmatch starts, the level-change states and the start marker itself.
#include "Support/PlayerArena.h"
#include "common/WorldChangeRecord.h"
#include "player/PlayerMarker.h"
#include "presentation/MusicHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Offsets into the session properties, which the tests read and write as plain LONG or FLOAT
// values. They have to agree with the layout of that structure, as no compiler check ties them to
// its fields.
constexpr SLONG SessionPlayModeOffset = 24;
constexpr SLONG SessionVisitedLevelsOffset = 148;
constexpr SLONG SessionStartManaOffset = 112;
constexpr SLONG SessionDamageToPlayersOffset = 100;

// Builds the arena text for one marker. strProperties must hold whole lines, each ending in a
// newline, and goes in ahead of "start" so that the values are set when the marker starts. Tests
// look a marker up by the name it gives itself from its group, not by strName.
std::string MarkerText(const char *strName, const FLOAT3D &v, const std::string &strProperties = "",
                       ANGLE aHeading = 0.0f) {
  return "entity \"Player Marker\"\n  name \"" + std::string(strName) + "\"\n  position " +
         std::to_string(v(1)) + " " + std::to_string(v(2)) + " " + std::to_string(v(3)) + "\n  angles " +
         std::to_string(aHeading) + " 0 0\n" + strProperties + "  start\nend\n";
}

} // namespace

TEST(PlayerLevelNumberTest, WorldNamesGiveTheLevelTheyStartWith) {
  struct Case {
    const char *strName;
    INDEX iLevel;
  };
  // Two leading digits are needed, with or without an underscore between them, so "12_" and "1_2_"
  // both give 3. One digit, as in "9" or "2_Half", gives -1, and so does 25, a pair that belongs
  // to no level.
  const Case acases[] = {
      {"12_Temple", 3}, {"1_2_Temple", 3}, {"10_Start", 1}, {"33_End", 13}, {"25_Nowhere", -1},
      {"2_Half", -1},   {"Demo", -1},      {"", -1},        {"9", -1},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strName);
    INDEX iLevel = LevelNumberOfWorld(c.strName);
    // The second step works on the variable in place, so the expected levels are those after both
    // calls.
    CPlayer::RemapLevelNames(iLevel);
    EXPECT_EQ(iLevel, c.iLevel);
  }
}

// Adds nothing to the arena fixture; it gives these tests a suite name of their own.
class PlayerPlacementTest : public PlayerArenaTest {};

TEST_F(PlayerPlacementTest, EnteringANumberedLevelMarksItVisited) {
  Arena(FLOAT3D(0, 0, 0));
  SetSession(SessionVisitedLevelsOffset, 0);
  wo.wo_fnmFileName = CTFileName("Levels\\12_Temple.wld");
  pen->TeleportPlayer(1);
  // Level n is kept in bit n - 1, so level 3 sets 1 << 2 = 4.
  EXPECT_EQ(_pNetwork->GetSessionPropertyLONG(SessionVisitedLevelsOffset), 1 << 2);
  wo.wo_fnmFileName = CTFileName("Levels\\25_Nowhere.wld");
  pen->TeleportPlayer(1);
  // A world without a level number has -1, which must not reach the shift; the mask stays at 4.
  EXPECT_EQ(_pNetwork->GetSessionPropertyLONG(SessionVisitedLevelsOffset), 1 << 2);
}

TEST_F(PlayerPlacementTest, WithoutAMarkerThePlayerStartsAtTheOriginWithFullHealth) {
  Arena(FLOAT3D(0, 0, 0));
  // The arena brings its own start marker, which has no group and therefore a name ending in the
  // bare dash. It has to go for the fallback to be reached.
  wo.GetEntityWithName("Player Start - ")->Destroy();
  wo.HandleSentEvents();
  SetSession(SessionSkillOffset, 1);
  SetSession(SessionStartManaOffset, 7);
  pen->m_fArmor = 50.0f;
  // Moved away first, since a player already standing at the origin would prove nothing.
  pen->Teleport(CPlacement3D(FLOAT3D(5, 0, 5), ANGLE3D(0, 0, 0)), FALSE);
  pen->TeleportPlayer(1);
  // The start lies 0.1 m above the origin, not on the floor itself.
  EXPECT_EQ(Pos(), FLOAT3D(0.0f, 0.1f, 0.0f));
  EXPECT_EQ(pen->GetHealth(), 100.0f);
  EXPECT_EQ(pen->m_fArmor, 0.0f);
  EXPECT_EQ(pen->m_iMana, 7);
  EXPECT_EQ(pen->m_fSpawnMaxHealth, 100.0f);
}

// Arrivals through a world link of a group: a fixed link tops health up, a relative one keeps it and the
// player's offset from the link.
TEST_F(PlayerPlacementTest, AWorldLinkArrivalPlacesAndTopsUpByItsType) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Arrival", FLOAT3D(10, 0, 0), "  \"Group\" = \"North\"\n", 90.0f));
  SetSession(SessionCoopOffset, TRUE);
  SetSession(SessionSkillOffset, 1);
  // Must equal the marker's group; this is how the arrival is matched to its marker.
  pen->m_strLinkGroup = "North";

  pen->SetHealth(40.0f);
  pen->TeleportPlayer(1);
  // The link raises health from 40 to 90, not to the 100 of a start without a marker.
  EXPECT_NEAR(pen->GetHealth(), 90.0f, 1e-4f);
  // Slot 0 stands at (-3, 0.1, -3) from the marker, turned with it.
  EXPECT_NEAR(Pos()(1), 10.0f - 3.0f, 1e-3f);
  EXPECT_NEAR(Pos()(3), 3.0f, 1e-3f);

  // The link the player left through, to be set before TeleportPlayer(2), which measures the
  // player's offset from it.
  _wcrWorldChange.wcr_plLink = CPlacement3D(FLOAT3D(0, 0, -4), ANGLE3D(0, 0, 0));
  pen->Teleport(CPlacement3D(FLOAT3D(1, 0, -2), ANGLE3D(0, 0, 0)), FALSE);
  pen->SetHealth(40.0f);
  pen->TeleportPlayer(2);
  EXPECT_NEAR(pen->GetHealth(), 40.0f, 1e-4f);
  // 1 m right of and 2 m behind the link: the same from the marker, turned 90 degrees with it.
  EXPECT_NEAR(Pos()(1), 10.0f + 2.0f, 1e-3f);
  EXPECT_NEAR(Pos()(3), -1.0f, 1e-3f);
}

TEST_F(PlayerPlacementTest, TheRespawnMarkerOfTheMusicHolderIsTheCheckpoint) {
  Arena(FLOAT3D(0, 0, 0),
        MarkerText("Checkpoint", FLOAT3D(6, 0, 6), "  \"Group\" = \"CP\"\n  \"Health\" = 80\n") +
            "entity \"MusicHolder\"\n  name \"MusicHolder\"\nend\n");
  SetSession(SessionCoopOffset, TRUE);
  SetSession(SessionSkillOffset, 1);
  // Clearing the pointer makes the search start afresh and find the holder of this arena.
  pen->m_penMusic = nullptr;
  pen->FindMusicHolder();
  CMusicHolder *penMusic = static_cast<CMusicHolder *>(wo.GetEntityWithName("MusicHolder"));
  ASSERT_NE(penMusic, nullptr);
  // The first start became the level's respawn point; a trigger moves it to the checkpoint.
  pen->TeleportPlayer(1);
  EXPECT_EQ(penMusic->m_penRespawnMarker.get(), wo.GetEntityWithName("Player Start - "));
  ETrigger eTrigger;
  eTrigger.penCauser = pen;
  // SendEvent only queues the trigger; the marker acts on it in HandleSentEvents, so the check has
  // to come after that.
  wo.GetEntityWithName("Player Start - CP")->SendEvent(eTrigger);
  wo.HandleSentEvents();
  EXPECT_EQ(penMusic->m_penRespawnMarker.get(), wo.GetEntityWithName("Player Start - CP"));
  pen->SetHealth(10.0f);
  pen->TeleportPlayer(1);
  EXPECT_NEAR(pen->GetHealth(), 80.0f, 1e-4f);
  // The marker stands at x = 6 without a turn, so slot 0 lands at 6 - 3 = 3.
  EXPECT_NEAR(Pos()(1), 3.0f, 1e-3f);
}

TEST_F(PlayerPlacementTest, AMarkerNamesItselfByGroupAndQuickStart) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Quick", FLOAT3D(2, 0, 0), "  \"Quick start\" = TRUE\n") +
                              MarkerText("Grouped", FLOAT3D(4, 0, 0), "  \"Group\" = \"Cave\"\n"));
  EXPECT_NE(wo.GetEntityWithName("Player Start - "), nullptr);
  EXPECT_NE(wo.GetEntityWithName("Player Quick Start"), nullptr);
  EXPECT_NE(wo.GetEntityWithName("Player Start - Cave"), nullptr);
  EXPECT_TRUE(wo.GetEntityWithName("Player Start - Cave")->IsImportant());
}

TEST_F(PlayerPlacementTest, ACheckpointSavesOnceAndNeedsAMusicHolder) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Checkpoint", FLOAT3D(6, 0, 6), "  \"Group\" = \"CP\"\n"));
  SetSession(SessionSoloOffset, TRUE);
  SetSession(SessionPlayModeOffset, 0);
  // A checkpoint save is tried here with a single-player game, play mode 0 and this setting of the
  // player's character.
  pen->en_pcCharacter.GetSettings().ps_ulFlags |= PSF_SAVEATCHECKPOINTS;
  CPlayerMarker *penMarker = static_cast<CPlayerMarker *>(wo.GetEntityWithName("Player Start - CP"));
  ETrigger eTrigger;
  eTrigger.penCauser = pen;
  // Counts the quick-save commands alone, so that other shell commands do not disturb the
  // comparison.
  const auto Saves = [] {
    return std::count_if(_pShell->sh_astrExecuted.begin(), _pShell->sh_astrExecuted.end(),
                         [](const CTString &str) { return str == "gam_bQuickSave=1;"; });
  };
  const auto ctBefore = Saves();
  // Without a music holder the trigger is taken and nothing changes.
  EXPECT_TRUE(penMarker->HandleEvent(eTrigger));
  EXPECT_EQ(Saves(), ctBefore);
  CEntity *penMusic = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\MusicHolder.ecl"));
  // The holder gets the name it is found by while it starts, so it has to be initialised, and its
  // events handled, before the marker can use it.
  penMusic->Initialize(EVoid());
  wo.HandleSentEvents();
  ASSERT_EQ(wo.GetEntityWithName("MusicHolder"), penMusic);
  EXPECT_TRUE(penMarker->HandleEvent(eTrigger));
  EXPECT_EQ(Saves(), ctBefore + 1);
  EXPECT_TRUE(penMarker->HandleEvent(eTrigger));
  // The second trigger finds this marker already set as the respawn point and saves nothing more.
  EXPECT_EQ(Saves(), ctBefore + 1);
  EXPECT_FALSE(penMarker->HandleEvent(EStart()));
}

TEST_F(PlayerPlacementTest, ADeathmatchStartIsNeverOneJustUsedWhileAnotherIsFree) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("B", FLOAT3D(10, 0, 0)) + MarkerText("C", FLOAT3D(-10, 0, 0)) +
                              MarkerText("D", FLOAT3D(0, 0, 10)));
  // The arena's own start and the three added ones have no group and so share one name; the index
  // tells them apart.
  std::vector<CPlayerMarker *> apenMarkers;
  for (INDEX i = 0; i < 4; i++)
    apenMarkers.push_back(static_cast<CPlayerMarker *>(wo.GetEntityWithName("Player Start - ", i)));
  // Twenty rounds over four markers make each of them the one just used five times, so a lucky
  // pick is unlikely to hide a mistake.
  for (INDEX iRound = 0; iRound < 20; iRound++) {
    SCOPED_TRACE(iRound);
    for (CPlayerMarker *penMarker : apenMarkers)
      penMarker->m_tmLastSpawned = -1000.0f;
    apenMarkers[iRound % 4]->m_tmLastSpawned = _pTimer->CurrentTick();
    CEntity *penChosen = pen->GetDeathmatchStartMarker();
    ASSERT_NE(penChosen, nullptr);
    EXPECT_NE(penChosen, apenMarkers[iRound % 4]);
  }
}

// A single-player level change marks the world file visited beside it, inside the data folder only.
TEST_F(PlayerPlacementTest, ALevelChangeWritesTheVisitedFileOnlyInsideTheDataFolder) {
  Arena(FLOAT3D(0, 0, 0));
  // A folder of its own in the data folder's scratch space.
  const fs::path pathData(_pFileSystem->GetRoot().c_str());
  const fs::path pathDir = pathData / "Temp" / "VisitedTest";
  // Removes what an interrupted run may have left, as an old file would satisfy the check below.
  fs::remove_all(pathDir);
  fs::create_directories(pathDir);
  SetSession(SessionSoloOffset, TRUE);
  SetSession(SessionPlayModeOffset, -1);
  wo.wo_fnmFileName = CTFileName("Temp\\VisitedTest\\12_Temple.wld");
  // The event is built from its code alone, as this one is sent without any data.
  pen->SendEvent(CEntityEvent(EVENTCODE_EPostLevelChange));
  wo.HandleSentEvents();
  EXPECT_EQ(LoadStringVar(CTFileName("Temp\\VisitedTest\\12_Temple.vis")), "1");
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_INITIALISED);
  // One state on the stack means that the level change has finished and returned to the main loop.
  EXPECT_EQ(pen->GetStateCount(), 1);

  // A name that leaves the data folder writes nothing and says so.
  wo.wo_fnmFileName = CTFileName("..\\VisitedTest.wld");
  // Emptied so that the single warning counted below must come from this second level change.
  _pConsole->Clear();
  pen->SendEvent(CEntityEvent(EVENTCODE_EPostLevelChange));
  wo.HandleSentEvents();
  EXPECT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  // Looks at the place where the file would have landed, one folder above the data folder.
  EXPECT_FALSE(fs::exists(pathData.parent_path() / "VisitedTest.vis"));
  // Temp itself stays: tests in other processes make their folders in it at the same time.
  fs::remove_all(pathDir);
}

TEST_F(PlayerPlacementTest, ADeadPlayerIsRebornAtALevelChange) {
  Arena(FLOAT3D(0, 0, 0));
  // With a factor of 1 the 50 points of damage arrive in full and exceed the 5 points of health.
  _pNetwork->SetSessionPropertyFLOAT(SessionDamageToPlayersOffset, 1.0f);
  SetSession(SessionSkillOffset, 1);
  pen->SetHealth(5.0f);
  pen->InflictDirectDamage(pen, nullptr, DMT_BULLET, 50.0f, Pos(), FLOAT3D(0, 0, -1));
  wo.HandleSentEvents();
  // The rest of the test means nothing unless the player has really died, hence the assertion.
  ASSERT_FALSE(pen->GetFlags() & ENF_ALIVE);
  pen->m_ulPlayerFlags |= PLF_LEVELCHANGE;
  pen->SendEvent(CEntityEvent(EVENTCODE_EPostLevelChange));
  wo.HandleSentEvents();
  EXPECT_TRUE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_EQ(pen->GetHealth(), 100.0f);
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_INITIALISED);
  EXPECT_FALSE(pen->m_ulPlayerFlags & PLF_LEVELCHANGE);
  // Out of the death and the level change, back in the main loop.
  EXPECT_EQ(pen->GetStateCount(), 1);
}

TEST_F(PlayerPlacementTest, TheEndOfALevelRecordsItsTimeBonusAndStatistics) {
  Arena(FLOAT3D(0, 0, 0));
  wo.wo_strName = "Temple";
  pen->m_tmLevelStatTime = 100.0f;
  // Setting the start time back by 30.5 s stands in for playing that long.
  pen->m_tmGameStartGameTime = _pNetwork->GetGameTime() - 30.5f;
  pen->m_statsLevel.iScore = 5;
  pen->m_statsLevel.iKills = 3;
  pen->m_statsLevelTotal.iKills = 12;
  pen->RecordEndOfLevelData();
  EXPECT_TRUE(pen->m_bLevelFinished);
  // 70 whole seconds under the estimate, 100 points each.
  EXPECT_EQ(pen->m_iLevelStatValue, 7000);
  EXPECT_EQ(pen->m_statsLevel.iScore, 7005);
  // The 5 points were put into the level's statistics alone, so the game's score gets just the
  // bonus.
  EXPECT_EQ(pen->m_statsGame.iScore, 7000);
  EXPECT_NEAR(pen->m_statsLevel.tmTime, 30.5f, 1e-3f);
  EXPECT_STREQ(pen->m_strLastLevelStats.c_str(),
               "Temple\n  Time:   00:30\n  Score:      7005\n  Kills:   003/012\n  Secrets:   00/00\n");
}

TEST_F(PlayerPlacementTest, TheGoToMarkerCheatPlacesAtTheNumberedStartOnce) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Three", FLOAT3D(10, 0, -10), "  \"Group\" = \"3\"\n") +
                              "entity \"MusicHolder\"\n  name \"MusicHolder\"\n  start\nend\n");
  SetSession(SessionCoopOffset, TRUE);
  pen->m_penMusic = nullptr;
  pen->FindMusicHolder();
  // The number is matched with the marker's group, here "3".
  pen->m_iRequestedStartMarker = 3;
  pen->TeleportPlayer(1);
  // Delivers the trigger sent during the teleport; before that the music holder does not yet know
  // the new respawn point.
  wo.HandleSentEvents();
  EXPECT_NEAR(Pos()(1), 10.0f - 3.0f, 1e-3f);
  EXPECT_NEAR(Pos()(3), -10.0f - 3.0f, 1e-3f);
  // The request is used up, so a later respawn does not go by it again.
  EXPECT_EQ(pen->m_iRequestedStartMarker, -1);
  // The marker was triggered, so it is the respawn point from now on.
  EXPECT_EQ(static_cast<CMusicHolder *>(wo.GetEntityWithName("MusicHolder"))->m_penRespawnMarker.get(),
            wo.GetEntityWithName("Player Start - 3"));
}

TEST_F(PlayerPlacementTest, ASinglePlayerStartSavesAndMayOpenTheComputer) {
  Arena(FLOAT3D(0, 0, 0),
        MarkerText("Desk", FLOAT3D(4, 0, 4), "  \"Group\" = \"Desk\"\n  \"Start in computer\" = TRUE\n"));
  // A single-player game is a cooperative game of one.
  SetSession(SessionCoopOffset, TRUE);
  SetSession(SessionSoloOffset, TRUE);
  SetSession(SessionPlayModeOffset, 0);
  // These are globals that outlive the arena, so they are cleared first to show that this start
  // sets them.
  cmp_ppenPlayer = nullptr;
  cmp_bInitialStart = FALSE;
  pen->m_strLinkGroup = "Desk";
  const size_t ctBefore = _pShell->sh_astrExecuted.size();
  pen->TeleportPlayer(1);
  // Exactly one command, so the start saves once and runs nothing else.
  ASSERT_EQ(_pShell->sh_astrExecuted.size(), ctBefore + 1);
  EXPECT_STREQ(_pShell->sh_astrExecuted.back().c_str(), "gam_bQuickSave=1;");
  EXPECT_EQ(cmp_ppenPlayer, pen);
  EXPECT_TRUE(cmp_bInitialStart);
  // A demo being played saves nothing.
  SetSession(SessionPlayModeOffset, -1);
  pen->TeleportPlayer(1);
  EXPECT_EQ(_pShell->sh_astrExecuted.size(), ctBefore + 1);
  // Cleared again at the end, or the pointer would still name this arena's player in the tests
  // that follow.
  cmp_ppenPlayer = nullptr;
  cmp_bInitialStart = FALSE;
}
