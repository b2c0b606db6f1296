// The player's statistics in a small world of joined players: the level's totals, the end of a level with its
// time bonus, the pages at several widths and for each kind of session, the sorted player list, the server
// listing, the high score and the start time's text.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "player/HudPlayerList.h"
#include "player/Player.h"
#include "player/PlayerStatistics.h"
#include "presentation/MusicHolder.h"

#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Byte offsets into the block of session properties, read and written as LONG values. They are
// plain numbers here, so they must be changed by hand if that block's layout changes.
constexpr SLONG SessionCoopOffset = 12;
constexpr SLONG SessionSoloOffset = 16;
constexpr SLONG SessionFragOffset = 20;
constexpr SLONG SessionSkillOffset = 28;
constexpr SLONG SessionScoreGoalOffset = 40;
constexpr SLONG SessionFragGoalOffset = 44;
constexpr SLONG SessionMatchMinutesOffset = 48;

// Keeps blank lines inside the text but adds none after a closing line break: "A\n\n" gives "A"
// and one empty line. Empty text gives no lines.
std::vector<std::string> Lines(const CTString &str) {
  std::vector<std::string> astrLines;
  std::istringstream iss(str.str_String);
  std::string strLine;
  while (std::getline(iss, strLine))
    astrLines.push_back(strLine);
  return astrLines;
}

// The line that starts with the text; empty when none does.
std::string LineStarting(const CTString &str, const std::string &strStart) {
  for (const std::string &strLine : Lines(str)) {
    if (strLine.rfind(strStart, 0) == 0) return strLine;
  }
  return std::string();
}

// A row as the pages lay it out: label, spaces, value, the line's width long.
std::string Row(const std::string &strLabel, const std::string &strValue, INDEX iWidth) {
  // Colour codes take no room on the screen, so the naked length is used. "^cFFFFFFTOTAL SCORE:^r"
  // counts as 12, and with "300" in a width of 30 that leaves 15 spaces.
  const INDEX ctSpaces = iWidth - CTString(strLabel).LengthNaked() - CTString(strValue).LengthNaked();
  return strLabel + std::string((size_t)std::max(ctSpaces, 1), ' ') + strValue;
}

bool Has(const CTString &str, const char *strPart) {
  return str.str_String.find(strPart) != std::string::npos;
}

// Gives each test a world named Temple with four player slots and a network session in its
// starting state. Session and high score are global, so they are reset both before and after a
// test. Players are added by the tests through JoinedPlayer, and the kind of game is chosen
// through SetSession.
class PlayerStatisticsTest : public LibraryTest {
protected:
  CWorld wo;

  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
    wo.SetMaxPlayers(4);
    wo.wo_strName = "Temple";
    plr_iHiScore = 0;
  }
  void TearDown() override {
    wo.Clear();
    _pNetwork->ResetSession();
    plr_iHiScore = 0;
  }
  // Name, slot and model are set before Initialize, and the world then runs for a quarter of a
  // second so the player can finish starting. Each call therefore moves the game time on, which
  // shows in the deathmatch times. Slots run from 0 to 3.
  CPlayer *JoinedPlayer(INDEX iSlot, const char *strName = "Tester") {
    CPlayer *pen = static_cast<CPlayer *>(wo.CreateEntity_t(CPlacement3D(), &CPlayer_DLLClass));
    pen->en_pcCharacter = CPlayerCharacter(strName, "");
    wo.SetPlayerEntity(iSlot, pen);
    pen->SetModel(CTFileName("Models\\Editor\\Axis.mdl"));
    pen->Initialize();
    wo.RunUntil(wo.CurrentTime() + 0.25f);
    return pen;
  }
  static void SetSession(SLONG slOffset, SLONG slValue) {
    _pNetwork->SetSessionPropertyLONG(slOffset, slValue);
  }
  // A single player game needs both flags: with the cooperative one alone the pages are those of a
  // squad.
  static void Solo() {
    SetSession(SessionCoopOffset, 1);
    SetSession(SessionSoloOffset, 1);
  }
  // A level under way for this long, with some of its enemies and secrets found.
  void PlayedLevel(CPlayer *pen, TIME tmPlayed) {
    // The time played is the game time less the start, so moving the start back makes the level
    // look that old. The game's totals are left alone, which is why pages show 7/0 and 1/0 under
    // TOTAL.
    pen->m_tmGameStartGameTime = _pNetwork->GetGameTime() - tmPlayed;
    pen->m_statsLevel.iScore = 300;
    pen->m_statsLevel.iKills = 7;
    pen->m_statsLevel.iSecrets = 1;
    pen->m_statsLevelTotal.iKills = 10;
    pen->m_statsLevelTotal.iSecrets = 3;
    pen->m_statsGame = pen->m_statsLevel;
  }
};

TEST(TimeToStringTest, ShowsWholeSecondsWithHoursOnlyWhenThereAreAny) {
  // Seconds are cut, not rounded: 59.9 stays 00:59. 3725 is 3600 + 2 * 60 + 5, hence 1:02:05.
  // Negative and undefined times read as zero, and an endless one stops at 99999 hours.
  const struct {
    FLOAT fSeconds;
    const char *strText;
  } acases[] = {
      {0.0f, "00:00"},      {59.9f, "00:59"}, {75.5f, "01:15"}, {3599.0f, "59:59"},
      {3725.0f, "1:02:05"}, {-5.0f, "00:00"}, {NAN, "00:00"},   {INFINITY, "99999:00:00"},
  };
  for (const auto &c : acases) {
    EXPECT_EQ(TimeToString(c.fSeconds), c.strText) << c.fSeconds;
  }
}

TEST_F(PlayerStatisticsTest, LevelTotalsComeFromTheMusicHolderAndAddUpOverTheGame) {
  CPlayer *pen = JoinedPlayer(0);
  CMusicHolder *penMusic =
      static_cast<CMusicHolder *>(wo.CreateEntity_t(CPlacement3D(), &CMusicHolder_DLLClass));
  penMusic->m_ctEnemiesInWorld = 7;
  penMusic->m_ctSecretsInWorld = 2;
  pen->m_penMusic = penMusic;
  pen->m_statsLevel.iScore = 55;
  // Called twice to tell setting from adding: the level's totals stay at 7 and 2, while the game's
  // grow to 14 and 4. The player's own level score is cleared on the way.
  pen->UpdateLevelStats();
  pen->UpdateLevelStats();
  EXPECT_EQ(pen->m_statsLevel.iScore, 0);
  EXPECT_EQ(pen->m_statsLevelTotal.iKills, 7);
  EXPECT_EQ(pen->m_statsLevelTotal.iSecrets, 2);
  EXPECT_EQ(pen->m_statsGameTotal.iKills, 14);
  EXPECT_EQ(pen->m_statsGameTotal.iSecrets, 4);

  // The fuss of the holder's enemies holds back a message's announcement.
  EXPECT_FALSE(pen->IsFuss());
  penMusic->m_cenFussMakers.emplace_back(pen);
  EXPECT_TRUE(pen->IsFuss());
}

TEST_F(PlayerStatisticsTest, TheEndOfALevelRecordsItsTimeBonusAndItsText) {
  Solo();
  CPlayer *pen = JoinedPlayer(0);
  PlayedLevel(pen, 75.5f);
  // The estimated time for the level, from which the bonus is worked out.
  pen->m_tmLevelStatTime = 120.0f;
  EXPECT_NEAR(pen->GetStatsInGameTimeLevel(), 75.5f, 0.01f);
  wo.RunTicks(20);
  // The level's time runs with the game's until the level ends.
  EXPECT_NEAR(pen->GetStatsInGameTimeLevel(), 76.5f, 0.01f);
  // The 20 ticks above took one second. Moving the start on by the same amount brings the time
  // back to 75.5, the figure the bonus and the text below rest on.
  pen->m_tmGameStartGameTime += 1.0f;

  pen->RecordEndOfLevelData();
  EXPECT_TRUE(pen->m_bLevelFinished);
  // 45 whole seconds ahead of the estimate, 100 points each.
  EXPECT_EQ(pen->m_iLevelStatValue, 4500);
  EXPECT_EQ(pen->m_statsLevel.iScore, 4800);
  EXPECT_EQ(pen->m_statsGame.iScore, 4800);
  EXPECT_NEAR(pen->m_statsGame.tmTime, 75.5f, 0.01f);
  EXPECT_EQ(pen->m_strLastLevelStats,
            "Temple\n  Time:   01:15\n  Score:      4800\n  Kills:   007/010\n  Secrets:   01/03\n");
  wo.RunTicks(20);
  // Once the level has ended the recorded time is returned and the clock plays no part, so the
  // comparison is exact in spite of the ticks just run.
  EXPECT_EQ(pen->GetStatsInGameTimeLevel(), pen->m_statsLevel.tmTime);
  EXPECT_EQ(pen->GetStatsInGameTimeGame(), pen->m_statsGame.tmTime);

  // The page shows the estimate, the bonus and the per-level text.
  CTString strPage;
  pen->GetStats(strPage, CST_DETAIL, 40);
  EXPECT_EQ(LineStarting(strPage, "  ESTIMATED TIME:"), "  ESTIMATED TIME:                  02:00");
  EXPECT_EQ(LineStarting(strPage, "  TIME BONUS:"), "  TIME BONUS:                       4500");
  EXPECT_TRUE(Has(strPage, "^cFFFFFFPer level statistics^r\n\nTemple\n  Time:   01:15\n"));

  // A level that took longer than its estimate earns nothing.
  pen->m_bLevelFinished = FALSE;
  pen->m_tmGameStartGameTime = _pNetwork->GetGameTime() - 200.0f;
  pen->RecordEndOfLevelData();
  EXPECT_EQ(pen->m_iLevelStatValue, 0);
  EXPECT_EQ(pen->m_statsLevel.iScore, 4800);
}

TEST_F(PlayerStatisticsTest, TheShortLineNamesDifficultyTimeScoreAndKills) {
  CPlayer *pen = JoinedPlayer(0);
  PlayedLevel(pen, 75.5f);
  // Here -1 is a difficulty like the others and does not mean that none is set.
  const struct {
    INDEX iSkill;
    const char *strLine;
  } acases[] = {{-1, "Tourist 01:15 Score: 300 Kills: 7/10"},
                {1, "Normal 01:15 Score: 300 Kills: 7/10"},
                {3, "Gravix 01:15 Score: 300 Kills: 7/10"}};
  for (const auto &c : acases) {
    SetSession(SessionSkillOffset, c.iSkill);
    CTString strLine;
    pen->GetStats(strLine, CST_SHORT, 80);
    EXPECT_EQ(strLine, c.strLine);
  }
}

TEST_F(PlayerStatisticsTest, PaddedRowsFillTheLineWidthUpToSixtyWithAtLeastOneSpace) {
  Solo();
  CPlayer *pen = JoinedPlayer(0);
  PlayedLevel(pen, 75.5f);
  // Lines asked for at 80 are laid out at 60, while 40 is kept as it is.
  const struct {
    INDEX iLineWidth;
    INDEX ctLaidOut;
  } acases[] = {{80, 60}, {40, 40}};
  for (const auto &c : acases) {
    CTString strPage;
    pen->GetStats(strPage, CST_DETAIL, c.iLineWidth);
    INDEX ctRows = 0;
    for (const std::string &strLine : Lines(strPage)) {
      // Padded rows are those of a label and a value.
      if (strLine.find(":") == std::string::npos || strLine.rfind("Temple", 0) == 0) continue;
      EXPECT_EQ(CTString(strLine).LengthNaked(), c.ctLaidOut) << strLine;
      ctRows++;
    }
    // Four rows at the head (score, difficulty, start, playing time), four for the level and four
    // for the total. With a high score of 0 the 300 points beat it, and the notice for that has no
    // colon, so it is not counted.
    EXPECT_EQ(ctRows, 12) << strPage;
  }
  // Label and value as long as the line, or longer: one space still parts them.
  CTString strNarrow;
  // "  SCORE:" and "300" need 11 places where only 10 are given, so the gap would be negative and
  // one space is used instead.
  pen->GetStats(strNarrow, CST_DETAIL, 10);
  EXPECT_EQ(LineStarting(strNarrow, "  SCORE:"), "  SCORE: 300");
  EXPECT_EQ(LineStarting(strNarrow, "  KILLS:"), "  KILLS: 7/10");
  EXPECT_EQ(LineStarting(strNarrow, "^cFFFFFFTOTAL SCORE:^r"), "^cFFFFFFTOTAL SCORE:^r 300");
}

TEST_F(PlayerStatisticsTest, ASinglePlayerPageHasItsBlocksInOrderWithoutDeaths) {
  Solo();
  CPlayer *pen = JoinedPlayer(0);
  PlayedLevel(pen, 75.5f);
  plr_iHiScore = 1000;
  CTString strPage;
  pen->GetStats(strPage, CST_DETAIL, 30);
  // The page line by line, blank ones included, since their number and place are part of the
  // layout. Row centres nothing and only pads, so headings stand here as plain text.
  const std::vector<std::string> astrExpected = {
      "",
      Row("^cFFFFFFTOTAL SCORE:^r", "300", 30),
      Row("^cFFFFFFDIFFICULTY:^r", "Easy", 30),
      "(the start, in the user's format)",
      Row("^cFFFFFFPLAYING TIME:^r", "00:00", 30),
      Row("^cFFFFFFHI-SCORE:^r", "1000", 30),
      "",
      "",
      "^cFFFFFFTemple^r",
      Row("  SCORE:", "300", 30),
      Row("  KILLS:", "7/10", 30),
      Row("  SECRETS:", "1/3", 30),
      Row("  TIME:", "01:15", 30),
      "",
      "^cFFFFFFTOTAL^r",
      Row("  SCORE:", "300", 30),
      Row("  KILLS:", "7/0", 30),
      Row("  SECRETS:", "1/0", 30),
      Row("  GAME TIME:", "01:15", 30),
      "",
  };
  const std::vector<std::string> astrLines = Lines(strPage);
  ASSERT_EQ(astrLines.size(), astrExpected.size()) << strPage;
  for (size_t i = 0; i < astrLines.size(); i++) {
    // The start's text depends on the time zone and locale of the machine, so only its label is
    // compared here; the text itself has a test of its own below.
    if (i == 3) {
      EXPECT_EQ(astrLines[i].rfind("^cFFFFFFSTARTED:^r ", 0), 0u);
    } else {
      EXPECT_EQ(astrLines[i], astrExpected[i]) << "line " << i;
    }
  }
  EXPECT_FALSE(Has(strPage, "DEATHS"));
  EXPECT_FALSE(Has(strPage, "Per level statistics"));

  // Past the high score the page says so in place of the row.
  plr_iHiScore = 100;
  // The same string is passed again, so GetStats has to replace its content: if the new page were
  // appended, the old high score row would still be found.
  pen->GetStats(strPage, CST_DETAIL, 30);
  EXPECT_TRUE(Has(strPage, "YOU BEAT THE HI-SCORE!\n\n^cFFFFFFTemple^r\n"));
  EXPECT_FALSE(Has(strPage, "HI-SCORE:"));
}

TEST_F(PlayerStatisticsTest, ACooperativePageSumsTheSquadAndBrieflyShowsTheOthers) {
  SetSession(SessionCoopOffset, 1);
  CPlayer *penOwn = JoinedPlayer(0, "Own");
  CPlayer *penOther = JoinedPlayer(1, "Other");
  PlayedLevel(penOwn, 75.5f);
  penOwn->m_statsLevel.iDeaths = 2;
  penOther->m_statsLevel.iScore = 500;
  penOther->m_statsLevel.iKills = 2;
  penOther->m_statsLevel.iDeaths = 1;
  penOther->m_statsGame = penOther->m_statsLevel;

  CTString strBrief;
  // At this level of detail the total and the times are left out, but the deaths stay.
  penOther->GetDetailStatsSP(strBrief, 2);
  EXPECT_FALSE(Has(strBrief, "TOTAL SCORE"));
  EXPECT_FALSE(Has(strBrief, "TIME"));
  EXPECT_TRUE(Has(strBrief, "  DEATHS:"));

  CTString strPage;
  penOwn->GetStats(strPage, CST_DETAIL, 30);
  // The heading is centred: "YOUR STATS" has 10 letters, so 20 of the 30 places are free and half
  // of them go in front. "Other" below has 5 letters, and half of 25 is cut to 12 spaces.
  EXPECT_EQ(strPage.str_String.rfind("\n^b" + std::string(10, ' ') + "YOUR STATS^r\n\n", 0), 0u) << strPage;
  const size_t iSquad = strPage.str_String.find("SQUAD TOTAL");
  const size_t iOthers = strPage.str_String.find("OTHER PLAYERS");
  // Without these stops a missing heading would pass npos to substr, which throws.
  ASSERT_NE(iSquad, std::string::npos);
  ASSERT_NE(iOthers, std::string::npos);
  // The labels repeat in every block, and LineStarting returns the first match, so the squad's
  // part is cut out first. It must show 300 + 500 points, 2 + 1 deaths and 7 + 2 kills.
  const CTString strSquad(strPage.str_String.substr(iSquad, iOthers - iSquad));
  EXPECT_EQ(LineStarting(strSquad, "  SCORE:"), Row("  SCORE:", "800", 30));
  EXPECT_EQ(LineStarting(strSquad, "  DEATHS:"), Row("  DEATHS:", "3", 30));
  EXPECT_EQ(LineStarting(strSquad, "  KILLS:"), Row("  KILLS:", "9/10", 30));
  // The others: just the other player, under its centred name.
  const CTString strOthers(strPage.str_String.substr(iOthers));
  // The engine's player names end in a colour reset of their own.
  EXPECT_TRUE(Has(strOthers, "^cFFFFFF            Other^r^r\n\n^cFFFFFFTemple^r\n")) << strOthers;
  EXPECT_FALSE(Has(strOthers, "Own"));
}

TEST_F(PlayerStatisticsTest, ADeathmatchPageShowsTheTimeTheLimitsAndTheTable) {
  CPlayer *penA = JoinedPlayer(0, "Alpha");
  CPlayer *penB = JoinedPlayer(1, "Bravo");
  CPlayer *penC = JoinedPlayer(2, "Charlie");
  penC->en_tmPing = 0.05f;
  CTString strPage;
  penA->GetStats(strPage, CST_DETAIL, 40);
  std::vector<std::string> astrLines = Lines(strPage);
  // Stops the test before the lines are read by index: a blank, the time, a blank, the head, a
  // blank and three players make 8. The two limits added below bring it to 10.
  ASSERT_EQ(astrLines.size(), 8u) << strPage;
  EXPECT_EQ(astrLines[0], "");
  EXPECT_EQ(astrLines[1].rfind("^cFFFFFFTIME:^r", 0), 0u);
  EXPECT_EQ(astrLines[2], "");
  EXPECT_EQ(astrLines[3], "^cFFFFFFNO.   SCORE  PING PLAYER               ^r");
  EXPECT_EQ(astrLines[4], "");
  EXPECT_EQ(astrLines[7], "3         0    50 Charlie^r              ");

  // A frag game with a goal of 20 and a leader at 25 has no frags left; equal frags list fewer deaths first.
  SetSession(SessionFragOffset, 1);
  SetSession(SessionFragGoalOffset, 20);
  SetSession(SessionMatchMinutesOffset, 1);
  for (CPlayer *pen : {penA, penB, penC}) {
    pen->m_statsLevel.iKills = pen->m_statsGame.iKills = 7;
    pen->m_statsGame.iDeaths = 3;
  }
  penB->m_statsLevel.iKills = penB->m_statsGame.iKills = 25;
  penC->m_statsGame.iDeaths = 1;
  penA->GetStats(strPage, CST_DETAIL, 40);
  astrLines = Lines(strPage);
  ASSERT_EQ(astrLines.size(), 10u) << strPage;
  // One minute is allowed and the three joins have already used part of a second, so 59 whole
  // seconds remain.
  EXPECT_EQ(astrLines[2], Row("^cFFFFFFTIME LEFT:^r", "00:59", 40));
  EXPECT_EQ(astrLines[3], Row("^cFFFFFFFRAGS LEFT:^r", "0", 40));
  EXPECT_EQ(astrLines[5], "^cFFFFFFNO.   FRAGS  PING PLAYER               ^r");
  EXPECT_EQ(astrLines[7], "1        25     0 Bravo^r                ");
  EXPECT_EQ(astrLines[8], "2         7    50 Charlie^r              ");
  EXPECT_EQ(astrLines[9], "3         7     0 Alpha^r                ");

  // A score game counts down its score goal instead.
  SetSession(SessionFragOffset, 0);
  // The frag goal of 20 is still set, but with the frag flag off it must not appear. The leader's
  // 1200 against 1000 leaves 0, not -200.
  SetSession(SessionScoreGoalOffset, 1000);
  penC->m_statsLevel.iScore = 1200;
  penA->GetStats(strPage, CST_DETAIL, 40);
  EXPECT_EQ(LineStarting(strPage, "^cFFFFFFSCORE LEFT:^r"), Row("^cFFFFFFSCORE LEFT:^r", "0", 40));
  EXPECT_FALSE(Has(strPage, "FRAGS"));
}

TEST_F(PlayerStatisticsTest, PlayersSortByEachKey) {
  CPlayer *penA = JoinedPlayer(0, "alphabet1");
  CPlayer *penB = JoinedPlayer(1, "ALPHABET2");
  CPlayer *penC = JoinedPlayer(2, "Zed");
  CPlayer *penD = JoinedPlayer(3, "beta");
  const struct {
    CPlayer *pen;
    INDEX iKills, iDeaths, iScore, iMana;
    FLOAT fHealth;
  } aplayers[] = {{penA, 5, 2, 10, 40, 100.0f},
                  {penB, 5, 1, 30, 10, 49.5f},
                  {penC, 9, 3, 20, 30, -5.0f},
                  {penD, 1, 4, 40, 20, 75.0f}};
  for (const auto &p : aplayers) {
    p.pen->m_statsGame.iKills = p.iKills;
    p.pen->m_statsGame.iDeaths = p.iDeaths;
    p.pen->m_statsGame.iScore = p.iScore;
    p.pen->m_iMana = p.iMana;
    p.pen->SetHealth(p.fHealth);
  }
  // The highest value comes first for each key, deaths included. For frags the two players with 5
  // are parted by deaths, so penB with 1 stands before penA with 2. The unknown key 7 leaves the
  // order of the slots, like HSK_UNSORTED.
  const struct {
    INDEX iKey;
    std::vector<CPlayer *> apenOrder;
  } acases[] = {
      {HSK_UNSORTED, {penA, penB, penC, penD}},
      {HSK_HEALTH, {penA, penD, penB, penC}},
      {HSK_SCORE, {penD, penB, penC, penA}},
      {HSK_MANA, {penA, penC, penD, penB}},
      {HSK_FRAGS, {penC, penB, penA, penD}},
      {HSK_DEATHS, {penD, penC, penA, penB}},
      {7, {penA, penB, penC, penD}},
  };
  for (const auto &c : acases) {
    // GetSortedPlayer reads the list that the last gathering left, so this call has to come before
    // it for each key. Past the end it gives null.
    ASSERT_EQ(GatherSortedPlayers(*penA, c.iKey), 4);
    for (INDEX i = 0; i < 4; i++)
      EXPECT_EQ(GetSortedPlayer(i), c.apenOrder[(size_t)i]) << "key " << c.iKey << " place " << i;
    EXPECT_EQ(GetSortedPlayer(4), nullptr);
  }
  // Names compare over eight characters whatever their case: the two "alphabet" players tie.
  ASSERT_EQ(GatherSortedPlayers(*penA, HSK_NAME), 4);
  // The names differ only in the ninth character, which is not compared. The order of equal
  // players is not promised, so both are accepted.
  EXPECT_TRUE((GetSortedPlayer(0) == penA && GetSortedPlayer(1) == penB) ||
              (GetSortedPlayer(0) == penB && GetSortedPlayer(1) == penA));
  EXPECT_EQ(GetSortedPlayer(2), penD);
  EXPECT_EQ(GetSortedPlayer(3), penC);
}

TEST_F(PlayerStatisticsTest, TheServerListingKeepsAHostileNameInsideItsOwnField) {
  CPlayer *penEvil = JoinedPlayer(0, "Ev\\frags_0\\999\\il\n^cFF0000X\x01\x7f");
  CPlayer *penFair = JoinedPlayer(1, "Fair");
  penEvil->m_statsLevel.iScore = 12;
  penFair->m_statsLevel.iKills = 3;
  penFair->en_tmPing = 0.05f;
  // A backslash parts the fields of the listing, so those in the name are dropped, as are the line
  // break and the control characters, while the colour code stays. Outside frag games the frags
  // field carries the score: 12 for the first player, and 0 for the second in spite of its 3
  // kills.
  EXPECT_EQ(_pNetwork->GetGameServerPlayersInfo(),
            "\\player_0\\Evfrags_0999il^cFF0000X^r\\frags_0\\12\\ping_0\\0"
            "\\player_1\\Fair^r\\frags_1\\0\\ping_1\\50");
  // A frag game lists the frags.
  SetSession(SessionFragOffset, 1);
  CTString strLine;
  penFair->GetGameServerPlayerInfo(1, strLine);
  EXPECT_EQ(strLine, "\\player_1\\Fair^r\\frags_1\\3\\ping_1\\50");
}

TEST_F(PlayerStatisticsTest, TheHighScoreTargetFollowsTheGameOutsideRecordings) {
  CPlayer *pen = JoinedPlayer(0);
  plr_iHiScore = 1000;
  _pNetwork->ga_bDemoPlay = TRUE;
  // While a recording plays, the call leaves the target at 0; the same call in a live game takes
  // it from plr_iHiScore.
  pen->CheckHighScore();
  EXPECT_EQ(pen->m_iHiScoreTarget, 0);
  _pNetwork->ga_bDemoPlay = FALSE;
  pen->CheckHighScore();
  EXPECT_EQ(pen->m_iHiScoreTarget, 1000);
  EXPECT_EQ(pen->m_iHiScoreBeaten, 0);

  // A score event past the target beats it at once.
  EReceiveScore eScore;
  eScore.iPoints = 1500;
  pen->SendEvent(eScore);
  // SendEvent only queues the score, and the player receives it here. The mark then holds the 1000
  // that was beaten, not the new 1500.
  wo.HandleSentEvents();
  EXPECT_EQ(pen->m_statsGame.iScore, 1500);
  EXPECT_EQ(pen->m_iHiScoreBeaten, 1000);
  EXPECT_FLOAT_EQ(pen->m_soFanfare.so_fFalloff, 25.0f);
}

TEST_F(PlayerStatisticsTest, TheStartTimeIsFormattedWithoutChangingTheProcessLocale) {
  CPlayer *pen = JoinedPlayer(0);
  const char *strTZ = std::getenv("TZ");
  // Copied at once, because the pointer from getenv may no longer be valid after the setenv calls
  // below.
  const std::string strOldTZ = strTZ != nullptr ? strTZ : "";
  const char *strLcAll = std::getenv("LC_ALL");
  const std::string strOldLcAll = strLcAll != nullptr ? strLcAll : "";
  setenv("TZ", "UTC", 1);
  setenv("LC_ALL", "C", 1);
  tzset();
  // The process runs in a locale of its own that the user's is not.
  const bool bOwnLocale = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
  const std::string strBefore = std::setlocale(LC_ALL, nullptr);

  // Sunday, the fourth of January 1970, 13:07.
  pen->m_iLevelStartRealTime = 3 * 86400 + 13 * 3600 + 7 * 60;
  EXPECT_EQ(pen->GetStatsRealWorldStarted(), "Sun 01/04/70 13:07");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), strBefore);

  std::setlocale(LC_ALL, "C");
  // An empty copy means the variable was not set before, so it is removed instead of being set to
  // nothing. tzset must follow for the old zone to take effect.
  strOldTZ.empty() ? unsetenv("TZ") : setenv("TZ", strOldTZ.c_str(), 1);
  strOldLcAll.empty() ? unsetenv("LC_ALL") : setenv("LC_ALL", strOldLcAll.c_str(), 1);
  tzset();
  // Comes last so that the environment is restored first. Without that locale the process already
  // runs in C, and an unchanged locale would prove nothing.
  if (!bOwnLocale) GTEST_SKIP() << "no C.UTF-8 locale to tell the process's locale from the user's";
}

} // namespace
