// Runs the host program as the user does and checks what it prints and how it exits.
//
// Tests/Host/classes.golden holds the listing of `vardex classes`. When a class table changes on purpose,
// regenerate it and review the diff:
//   VARDEX_UPDATE_GOLDEN=1 ctest -R HostTest.ClassListingMatchesTheGoldenFile
// (or run HostTests with that variable set); the test then rewrites the file instead of comparing.
// Tests/Host/HudFrame.golden.png, the picture of a frame with the heads-up display, is regenerated the same
// way (HostTest.HudFrameMatchesTheGoldenPicture), and so is Tests/Host/DemoScreens.golden.png
// (HostTest.DemoScreenLayersMatchTheGoldenPicture); look at the new picture before committing it.
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Graphics/RenderView.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct HostRun {
  int hr_iExit;
  // Standard output and standard error, as a user sees them in a terminal.
  std::string hr_strOutput;
};

std::string Quoted(const std::string &str) {
  std::string strQuoted = "'";
  for (char ch : str)
    strQuoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return strQuoted + "'";
}

HostRun RunHostIn(const std::string &strDir, const std::vector<std::string> &astrArgs) {
  std::string strCommand = "cd " + Quoted(strDir) + " && " + Quoted(VARDEX_HOST_PATH);
  for (const std::string &strArg : astrArgs)
    strCommand += " " + Quoted(strArg);
  strCommand += " 2>&1";
  FILE *pfile = popen(strCommand.c_str(), "r");
  if (pfile == nullptr) return HostRun{-1, "popen failed"};
  std::string strOutput;
  char ach[4096];
  for (size_t ct; (ct = std::fread(ach, 1, sizeof(ach), pfile)) > 0;)
    strOutput.append(ach, ct);
  const int iStatus = pclose(pfile);
  return HostRun{WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1, strOutput};
}

HostRun RunHost(const std::vector<std::string> &astrArgs) {
  return RunHostIn(VARDEX_SOURCE_DIR, astrArgs);
}

bool HasLine(const std::string &strOutput, const std::string &strPattern) {
  return std::regex_search(strOutput, std::regex(strPattern, std::regex::multiline));
}

// Every pattern matches a line of the output.
void ExpectLines(const std::string &strOutput, const char *const *pstrBegin, const char *const *pstrEnd) {
  for (const char *const *pstr = pstrBegin; pstr != pstrEnd; pstr++)
    EXPECT_TRUE(HasLine(strOutput, *pstr)) << *pstr << "\n" << strOutput;
}
void ExpectLines(const std::string &strOutput, std::initializer_list<const char *> astrPatterns) {
  ExpectLines(strOutput, astrPatterns.begin(), astrPatterns.end());
}
template <size_t Count>
void ExpectLines(const std::string &strOutput, const char *const (&astrPatterns)[Count]) {
  ExpectLines(strOutput, astrPatterns, astrPatterns + Count);
}

// The patterns match lines of the output in their order.
void ExpectLinesInOrder(const std::string &strOutput, const std::vector<const char *> &astrInOrder) {
  std::istringstream iss(strOutput);
  std::string strLine;
  size_t iNext = 0;
  while (iNext < astrInOrder.size() && std::getline(iss, strLine)) {
    if (std::regex_search(strLine, std::regex(astrInOrder[iNext]))) iNext++;
  }
  EXPECT_EQ(iNext, astrInOrder.size())
      << "missing or out of order: " << (iNext < astrInOrder.size() ? astrInOrder[iNext] : "") << "\n"
      << strOutput;
}

size_t CountOf(const std::string &strOutput, const std::string &strText) {
  size_t ct = 0;
  for (size_t i = strOutput.find(strText); i != std::string::npos; i = strOutput.find(strText, i + 1))
    ct++;
  return ct;
}

// The output holds each text as many times as its count says.
struct TextCount {
  std::string strText;
  size_t ct;
};
void ExpectCounts(const std::string &strOutput, std::initializer_list<TextCount> acounts) {
  for (const TextCount &tc : acounts)
    EXPECT_EQ(CountOf(strOutput, tc.strText), tc.ct) << tc.strText << "\n" << strOutput;
}

// A pixel's red, green and blue.
struct Rgb {
  UBYTE ubR, ubG, ubB;
};
Rgb RgbAt(const CRaster &ra, INDEX i, INDEX j) {
  Rgb rgb;
  ColorToRGB(ra.GetPixel(i, j), rgb.ubR, rgb.ubG, rgb.ubB);
  return rgb;
}
// Every channel above the bound.
bool Brighter(const Rgb &rgb, UBYTE ubBound) {
  return rgb.ubR > ubBound && rgb.ubG > ubBound && rgb.ubB > ubBound;
}
// The pixels of a picture's top left corner, iWidth by iHeight, for which the test holds.
template <class Test> INDEX CountPixelsWhere(INDEX iWidth, INDEX iHeight, const Test &fnTest) {
  INDEX ct = 0;
  for (INDEX j = 0; j < iHeight; j++) {
    for (INDEX i = 0; i < iWidth; i++)
      ct += fnTest(i, j) ? 1 : 0;
  }
  return ct;
}

std::string ReadFile(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream oss;
  oss << file.rdbuf();
  return oss.str();
}

// A folder of its own for files a test writes, removed afterwards.
class HostTest : public ::testing::Test {
protected:
  void SetUp() override {
    const ::testing::TestInfo *pti = ::testing::UnitTest::GetInstance()->current_test_info();
    m_pathDir = fs::temp_directory_path() / ("vardex-host-" + std::to_string(getpid()) + "-" + pti->name());
    fs::create_directories(m_pathDir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_pathDir, ec);
  }
  fs::path WriteFile(const std::string &strName, const std::string &strText) {
    const fs::path path = m_pathDir / strName;
    std::ofstream(path, std::ios::binary) << strText;
    return path;
  }
  // The picture of the view a run writes, under the name in the test's folder: the run's arguments after
  // "run" (the world, its length, the frame and the like), its success checked, and its output kept where
  // asked.
  fs::path PictureFile(const std::string &strName, std::vector<std::string> astrRun, HostRun *phr = nullptr) {
    const fs::path pathPng = m_pathDir / strName;
    astrRun.insert(astrRun.begin(), "run");
    astrRun.insert(astrRun.end(), {"--png", pathPng.string()});
    const HostRun hr = RunHost(astrRun);
    EXPECT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
    if (phr != nullptr) *phr = hr;
    return pathPng;
  }
  CRaster Picture(const std::string &strName, std::vector<std::string> astrRun, HostRun *phr = nullptr) {
    return CRaster::ReadPNG_t(CTString(PictureFile(strName, std::move(astrRun), phr).string().c_str()));
  }
  fs::path m_pathDir;
};

TEST_F(HostTest, ClassListingMatchesTheGoldenFile) {
  const HostRun hr = RunHost({"classes"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  const fs::path pathGolden = fs::path(VARDEX_SOURCE_DIR) / "Tests" / "Host" / "classes.golden";
  const char *strUpdate = std::getenv("VARDEX_UPDATE_GOLDEN");
  if (strUpdate != nullptr && std::string(strUpdate) == "1") {
    std::ofstream(pathGolden, std::ios::binary) << hr.hr_strOutput;
    GTEST_SKIP() << "rewrote " << pathGolden;
  }
  EXPECT_EQ(hr.hr_strOutput, ReadFile(pathGolden)) << "the class listing changed; see the top of this file";
}

TEST_F(HostTest, ListingIsTheSameWithTheLibraryNamed) {
  const HostRun hrDefault = RunHost({"classes"});
  const HostRun hrNamed = RunHost({"--library", VARDEX_LIBRARY_PATH, "classes"});
  const HostRun hrAfter = RunHost({"classes", "--library", VARDEX_LIBRARY_PATH});
  EXPECT_EQ(hrNamed.hr_iExit, 0);
  EXPECT_EQ(hrNamed.hr_strOutput, hrDefault.hr_strOutput);
  EXPECT_EQ(hrAfter.hr_strOutput, hrDefault.hr_strOutput);
}

TEST_F(HostTest, MissingLibraryFailsNamingIt) {
  const std::string strPath = (m_pathDir / "libMissing.so").string();
  const HostRun hr = RunHost({"--library", strPath, "classes"});
  EXPECT_EQ(hr.hr_iExit, 1);
  EXPECT_NE(hr.hr_strOutput.find(strPath), std::string::npos) << hr.hr_strOutput;
}

TEST_F(HostTest, ReminderShowsItsRecordHiddenPropertiesAndStates) {
  const HostRun hr = RunHost({"class", "Reminder"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  const char *const astrLines[] = {
      R"(^Class "Reminder"$)",
      R"(^  class file\s+Classes\\Reminder\.ecl$)",
      R"(^  id\s+703$)",
      R"(^  base\s+"Rational Entity" \(id -1\) < "Live Entity" \(id -1\) < "Entity" \(id -1\)$)",
      R"(^Properties: 3$)",
      R"(^  0x0002BF01\s+\(hidden\)\s+entity\s+-\s+0x00000000\s+none$)",
      R"(^  0x0002BF02\s+\(hidden\)\s+float\s+-\s+0x00000000\s+0$)",
      R"(^  0x0002BF03\s+\(hidden\)\s+index\s+-\s+0x00000000\s+0$)",
      R"(^Components: 0$)",
      R"(^States: 4$)",
      R"(^  0x00000001\s+-1\s+Main$)",
      R"(^  0x02BF0001\s+-1\s+H0x02bf0001_Main_01$)",
      R"(^  0x02BF0003\s+-1\s+H0x02bf0003_Main_03$)",
  };
  ExpectLines(hr.hr_strOutput, astrLines);
}

TEST_F(HostTest, ClassIsFoundByEveryNameItIsKnownBy) {
  struct Case {
    const char *strName;
    const char *strHeader;
  };
  const Case acases[] = {
      {"Reminder", "Class \"Reminder\"\n"},
      {"Classes\\Reminder.ecl", "Class \"Reminder\"\n"},
      {"classes/reminder.ecl", "Class \"Reminder\"\n"},
      {"Reminder.ecl", "Class \"Reminder\"\n"},
      {"CReminder_DLLClass", "Class \"Reminder\"\n"},
      {"CReminder", "Class \"Reminder\"\n"},
      {"", "Class \"\"\n"},
      {"Global", "Class \"\"\n"},
  };
  for (const Case &c : acases) {
    const HostRun hr = RunHost({"class", c.strName});
    EXPECT_EQ(hr.hr_iExit, 0) << c.strName;
    EXPECT_EQ(hr.hr_strOutput.rfind(c.strHeader, 0), 0u) << c.strName << "\n" << hr.hr_strOutput;
  }
}

TEST_F(HostTest, UnknownClassFailsNamingIt) {
  const HostRun hr = RunHost({"class", "NoSuchThing"});
  EXPECT_EQ(hr.hr_iExit, 1);
  EXPECT_NE(hr.hr_strOutput.find("\"NoSuchThing\""), std::string::npos) << hr.hr_strOutput;
}

// The end-to-end run of the demo world: it loads, runs its default ten seconds and ends as it began.
TEST_F(HostTest, DemoWorldRunsToTheEnd) {
  const HostRun hr = RunHost({"run"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  const char *const astrLines[] = {
      R"(^Running world "Demo" for 600 ticks \(30\.00 s\)$)",
      R"(^  world:\s+"Demo" \(.*Worlds/Demo\.world\)$)",
      R"(^  ticks run:\s+600$)",
      R"(^  simulated time:\s+30\.00 s$)",
      R"(^  entities at start:\s+198$)",
      R"(^  entities at end:\s+279$)",
      R"(^  created:\s+410$)",
      // The slow motion's factor and the storm's strike, its flash over the world (when it strikes hangs on
      // the world's random draws).
      R"(^\[ 24\.50\] TimeController \d+ property 0x2650A = 0\.5$)",
      R"(^\[ 26\.85\] TimeController \d+ property 0x2650A = 1$)",
      R"(^\[ 29\.75\] Lightning \d+ property 0x25F04 = 29\.75$)",
      R"(^\[ 29\.75\] WorldSettingsController \d+ property 0x25D03 = 29\.75$)",
      R"(^  destroyed:\s+329$)",
      R"(^  warnings:\s+0$)",
  };
  ExpectLines(hr.hr_strOutput, astrLines);
  // The player joins and its script's lines show as they change, at their ticks; the player makes its weapons
  // and animator, and spawns at its start marker with the colt in hand, slower than with the knife; the
  // animator's reminders end the landing, the crouch and the rise. The log follows the course: it walks on
  // grass, jumps onto the wooden step and lands, crouches under the low ceiling and stays crouched when the
  // input stops, walks into the pool and dives across it, changes from the colt it spawned with to the knife,
  // fires once and changes back to the colt; its weapons tell it of each change. The legs and the upper body
  // animate along (putting away and drawing under water too), and the weapon drawn hangs on the body.
  const char *const astrCourse[] = {
      R"(^\[  0\.00\] Player 'Scout' joined in slot 0$)",
      R"(^\[  0\.20\] Player 'Scout' carries on the body: 0 Head 1 ColtItem$)",
      R"(^\[  0\.50\] Player 'Scout' input at 0\.50: move \(0, 0, -5\) turn \(0, 0, 0\) look \(0, 0, 0\) )"
      R"(buttons 0x00000000$)",
      R"(^\[  0\.\d\d\] Sound "SoundsZT\\Player\\WalkGrass[LR]\.wav" from Player \d+$)",
      R"(^\[  1\.10\] Player 'Scout' input at 1\.10: move \(0, 11, -5\) )",
      R"(^\[  1\.10\] Player 'Scout' at \(0\.00, 0\.\d\d, 12\.\d\d\) box 0 in the air$)",
      R"(^\[  1\.15\] Sound "Sounds\\Player\\Jump\.wav" from Player \d+$)",
      R"(^\[  1\.15\] Player 'Scout' animation: legs 4, body 1$)",
      R"(^\[  1\.\d\d\] Sound "Sounds\\Player\\Land\.wav" from Player \d+$)",
      R"(^\[  1\.\d\d\] Sound "SoundsZT\\Player\\WalkWood[LR]\.wav" from Player \d+$)",
      R"(^\[  1\.\d\d\] Player 'Scout' animation: legs 5, body 1$)",
      R"(^\[  2\.40\] Player 'Scout' input at 2\.40: move \(0, -5, -5\) )",
      R"(^\[  2\.40\] Player 'Scout' animation: legs 10, body 1$)",
      R"(^\[  2\.40\] Player 'Scout' at \(\S+, \S+, \S+\) box 1 on ground$)",
      R"(^\[  3\.20\] Player 'Scout' animation: legs 12, body 1$)",
      R"(^\[  3\.20\] Player 'Scout' input at 3\.20: move \(0, 0, 0\) )",
      R"(^\[  4\.00\] Player 'Scout' at \(\S+, \S+, \S+\) box 1 on ground$)",
      R"(^\[  5\.\d\d\] Sound "Sounds\\Player\\WaterEnter\.wav" from Player \d+$)",
      R"(^\[  5\.\d\d\] Player 'Scout' animation: legs 17, body 7$)",
      R"(^\[  5\.\d\d\] Sound "Sounds\\Player\\DiveIn\.wav" from Player \d+$)",
      R"(^\[  5\.\d\d\] Sound "Sounds\\Player\\Underwater\.wav" from Player \d+$)",
      R"(^\[  6\.00\] Player 'Scout' at \(\S+, -1\.\d\d, -7\.\d\d\) box 2 in the air, immersed 1\.00$)",
      R"(^\[  6\.20\] Player 'Scout' input at 6\.20: .* buttons 0x00004000$)",
      R"(^\[  6\.20\] Event ESelectWeapon to Player Weapons \d+$)",
      R"(^\[  6\.20\] Event EWeaponChanged to Player \d+$)",
      R"(^\[  6\.20\] Player 'Scout' animation: legs 18, body 8$)",
      R"(^\[  7\.00\] Player 'Scout' input at 7\.00: move \(0, 0, 0\) .* buttons 0x00000001$)",
      R"(^\[  7\.00\] Event EFireWeapon to Player Weapons \d+$)",
      R"(^\[  7\.50\] Event EReleaseWeapon to Player Weapons \d+$)",
      R"(^\[  8\.00\] Player 'Scout' input at 8\.00: .* buttons 0x00008000$)",
      R"(^\[  8\.00\] Event EWeaponChanged to Player \d+$)",
      R"(^\[  8\.\d\d\] Player 'Scout' carries on the body: 0 Head 1 ColtItem$)",
  };
  ExpectLines(hr.hr_strOutput, astrCourse);
  // Crouched under the ceiling from 2.40 until it walks out from under it after 4.00.
  EXPECT_FALSE(HasLine(hr.hr_strOutput, R"(^\[  (2\.[4-9]\d|3\.\d\d)\] Player 'Scout' at .* box 0 )"))
      << hr.hr_strOutput;
  ExpectCounts(hr.hr_strOutput,
               {
                   {"Player 'Scout' input at", 44U},
                   // (And the courier's change to its second colt, in its yard, and in the harbour yard to
                   // the rocket launcher it finds on the ledge, its one rocket, and back.)
                   {"Event EWeaponChanged", 10U + 1U + 1U},
                   // (And the target's three colt shots at the far wall and the pool.)
                   {"Event EFireWeapon", 8U + 1U + 3U},
               });
  // The colt's magazine: with fire held from 9.00, a shot every fire animation, each a bullet that hits the
  // target on the ledge, until the sixth round is gone; then it reloads, and no seventh shot comes.
  for (const char *strTime : {"9\\.00", "9\\.95", "10\\.90", "11\\.85", "12\\.80", "13\\.75"}) {
    const std::string strAt = std::string(R"(^\[ *)") + strTime + R"(\] )";
    EXPECT_TRUE(HasLine(hr.hr_strOutput,
                        strAt + R"(Sound "Models\\Weapons\\Colt\\Sounds\\Fire\.wav" from Player \d+$)"))
        << strTime << "\n"
        << hr.hr_strOutput;
    EXPECT_TRUE(
        HasLine(hr.hr_strOutput, strAt + R"(Damage 20\.0 Bullet to Player \d+ from Player \d+, health \S+$)"))
        << strTime << "\n"
        << hr.hr_strOutput;
  }
  ExpectCounts(hr.hr_strOutput, {
                                    {"Colt\\Sounds\\Fire.wav", 6U + 3U},
                                    {"Damage 20.0 Bullet to Player", 6U},
                                });
  EXPECT_TRUE(HasLine(hr.hr_strOutput,
                      R"(^\[ 14\.70\] Sound "Models\\Weapons\\Colt\\Sounds\\Reload\.wav" from Player \d+$)"))
      << hr.hr_strOutput;
  // The players' lives: each starts at the start marker farthest from the other; the first takes the small
  // health it starts on, then health and armour under the ceiling past the cap (the super health), refuses
  // the small health beyond them and takes the bomb, rockets and a pack of shells, then in the pool a wooden
  // cross (refusing the second) and a parchment. Going in under the ceiling, the field there counts it to the
  // trigger, which tells it how many more it needs, with its sound; out again, the second count fires the
  // trigger: the score and the secret, and its message. The spike trap that the pool's field set off at 5.50
  // has the spikes kill it after its reload, by their own amount and type, with its obituary and the points
  // it loses; it lies dead until fire brings it back once, and comes back at its start, the one farthest from
  // the other player, where the small health has come back for it (and comes back again 10 s after).
  const char *const astrLife[] = {
      R"(^\[  0\.20\] Sound "Sounds\\Items\\HealthSmall\.wav" from Health Item \d+$)",
      R"(^\[  0\.25\] Player 'Scout' at \(0\.00, 0\.01, 17\.00\) box 0 on ground$)",
      R"(^\[  0\.25\] Player 'Rook' at \(0\.00, 0\.01, -17\.00\) box 0 on ground$)",
      R"(^\[  2\.35\] Sound "Sounds\\Items\\HealthMedium\.wav" from Health Item \d+$)",
      R"(^\[  2\.40\] Sound "Sounds\\Items\\ArmourMedium\.wav" from Armor Item \d+$)",
      R"(^\[  2\.60\] Sound "Sounds\\Items\\HealthSuper\.wav" from Health Item \d+$)",
      R"(^\[  4\.35\] Sound "SoundsZT\\Items\\GravixBomb\.wav" from PowerUp Item \d+$)",
      // Rockets and a pack of shells, a wooden cross (the second refused) and a parchment on the pool's
      // floor.
      R"(^\[  3\.85\] Sound "Sounds\\Items\\Ammo\.wav" from Ammo Item \d+$)",
      R"(^\[  4\.70\] Sound "Sounds\\Items\\Ammo\.wav" from Ammo Pack \d+$)",
      R"(^\[  5\.55\] Sound "Sounds\\Items\\Key\.wav" from KeyItem \d+$)",
      R"(^\[  5\.85\] Sound "Sounds\\Items\\Key\.wav" from MessageItem \d+$)",
      R"(^\[  3\.05\] Event ECenterMessage to Player \d+$)",
      R"(^\[  3\.05\] Sound "Sounds\\Player\\Info\.wav" from Player \d+$)",
      R"(^\[  5\.55\] Event EReceiveScore to Player \d+$)",
      R"(^\[  5\.55\] Event ESecretFound to Player \d+$)",
      R"(^\[  5\.55\] Event ECenterMessage to Player \d+$)",
      R"(^\[  9\.00\] Damage 20\.0 Bullet to Player \d+ from Player \d+, health 180\.0$)",
      R"(^\[ 13\.75\] Damage 20\.0 Bullet to Player \d+ from Player \d+, health 80\.0$)",
      // The super health took it to 225, the armour stands at 50.
      R"(^\[ 15\.20\] Damage 500\.0 Spikes to Player \d+ from Damager \d+, health -215\.0$)",
      R"(^\[ 15\.20\] Event EDeath to Player \d+$)",
      R"(^\[ 15\.20\] Scout\^r was pierced$)",
      R"(^\[ 15\.20\]   Scout\^r: -\d+ points$)",
      R"(^\[ 15\.20\] Sound "Sounds\\Player\\DeathWater\.wav" from Player \d+$)",
      R"(^\[ 16\.70\] Event EEnd to Player \d+$)",
      R"(^\[ 16\.70\] Player 'Scout' at \(0\.00, 0\.\d\d, 17\.00\) box 0 in the air$)",
      R"(^\[ 16\.70\] Sound "Sounds\\Items\\HealthSmall\.wav" from Health Item \d+$)",
      R"(^\[ 26\.70\] Sound "Sounds\\Items\\HealthSmall\.wav" from Health Item \d+$)",
  };
  ExpectLines(hr.hr_strOutput, astrLife);
  // The small health past the cap is refused each tick the player passes it: no sound of its own.
  ExpectCounts(
      hr.hr_strOutput,
      {
          {"Items\\HealthSmall.wav", 3U},
          {"Items\\HealthMedium.wav", 1U},
          {"Items\\Key.wav", 2U},
          // The course's respawn and the courier's.
          {"Event EEnd to Player", 1U + 1U},
          // The level logic: nothing else is hurt by the spikes or blasts the fields, and the score, the
          // secret and the messages come once. (Besides the headman's score and message below, the walker's
          // score felled in the yard, the rotating cannon's and the big beast's beyond the ledge.)
          {"Event EReceiveScore", 1U + 1U + 1U + 1U + 1U},
          {"Event ESecretFound", 1U},
          {"Event ECenterMessage", 2U + 1U},
          {" Spikes to ", 1U},
          {" to Touch Field ", 0U},
      });
  // Back at its start it takes the launchers, weapon items that fell there after it left (the strongest, the
  // cannon, in hand at once), and cycles through them a shot each, then swings the knife: a rocket that flies
  // with its own sound, a grenade, the flamer's start, stream and stop, three laser shots a tenth of a second
  // apart (fire held for 0.3 s), the cannon's charge and shot, the knife's swing.
  const char *const astrArsenal[] = {
      R"(^\[ 16\.70\] Sound "Sounds\\Items\\Weapon\.wav" from Weapon Item \d+$)",
      R"(^\[ 17\.10\] Player 'Scout' carries on the body: 0 Head 7 Cannon$)",
      R"(^\[ 17\.50\] Player 'Scout' carries on the body: 0 Head 11 RocketLauncherItem$)",
      R"(^\[ 18\.50\] Sound "Sounds\\Weapons\\RocketFly\.wav" from Projectile \d+$)",
      R"(^\[ 18\.50\] Sound "Models\\Weapons\\RocketLauncher\\Sounds\\_Fire\.wav" from Player \d+$)",
      R"(^\[ 19\.50\] Player 'Scout' carries on the body: 0 Head 8 GrenadeLauncherItem$)",
      R"(^\[ 20\.60\] Sound "Models\\Weapons\\GrenadeLauncher\\Sounds\\_Fire\.wav" from Player \d+$)",
      // Held for two ticks: 20 + 5 x 2 forward, lobbed 5 up.
      R"(^\[ 20\.60\] Projectile \d+ thrown at 30\.41 m/s by Player \d+$)",
      R"(^\[ 21\.50\] Player 'Scout' carries on the body: 0 Head 5 FlamerItem$)",
      R"(^\[ 22\.50\] Sound "ModelsZT\\Weapons\\Flamer\\Sounds\\Start\.wav" from Player \d+$)",
      R"(^\[ 23\.05\] Sound "ModelsZT\\Weapons\\Flamer\\Sounds\\Stop\.wav" from Player \d+$)",
      R"(^\[ 24\.00\] Player 'Scout' carries on the body: 0 Head 9 LaserItem$)",
      R"(^\[ 25\.10\] Sound "Models\\Weapons\\Laser\\Sounds\\_Fire\.wav" from Player \d+$)",
      R"(^\[ 25\.30\] Sound "Models\\Weapons\\Laser\\Sounds\\_Fire\.wav" from Player \d+$)",
      R"(^\[ 27\.00\] Sound "Models\\Weapons\\Cannon\\Sounds\\Prepare\.wav" from Player \d+$)",
      R"(^\[ 27\.50\] Sound "Models\\Weapons\\Cannon\\Sounds\\Fire\.wav" from Player \d+$)",
      R"(^\[ 28\.50\] Player 'Scout' carries on the body: 0 Head 2 KnifeItem$)",
      R"(^\[ 29\.20\] Sound "Models\\Weapons\\Knife\\Sounds\\Back\.wav" from Player \d+$)",
  };
  ExpectLines(hr.hr_strOutput, astrArsenal);
  ExpectCounts(hr.hr_strOutput,
               {
                   // (And the courier's at the pendulum.)
                   {"Sounds\\Weapons\\RocketFly.wav", 1U + 1U},
                   // The grenade and the cannon's ball (logged with the rotating cannon's, below).
                   {" m/s by Player ", 1U + 1U},
                   {"Laser\\Sounds\\_Fire.wav", 3U},
               });
  // The shots: the damager breaks the stone block at 1.6 s; the target on the ledge fires its colt at the far
  // wall at 5 and 6 s and into the pool at 7 s, each bullet striking the world base, where it leaves its hole
  // with the hole's sound. The standing effects: the lightning strikes at 1 s and again each time its thunder
  // is over; the damager hits the electric box every 1.2 s from 1.3 s.
  const char *const astrShots[] = {
      R"(^\[  1\.60\] Damage 100\.0 Explosion to ModelHolder2 \d+ from Damager \d+, health 5\.0$)",
      R"(^\[  5\.00\] Damage 20\.0 Bullet to WorldBase \d+ from Player \d+$)",
      R"(^\[  5\.00\] Sound "Sounds\\Weapons\\_BulletHitWall\.wav" from BasicEffect \d+$)",
      R"(^\[  6\.00\] Damage 20\.0 Bullet to WorldBase \d+ from Player \d+$)",
      R"(^\[  6\.00\] Sound "Sounds\\Weapons\\_BulletHitWall\.wav" from BasicEffect \d+$)",
      R"(^\[  7\.00\] Damage 20\.0 Bullet to WorldBase \d+ from Player \d+$)",
      R"(^\[  7\.00\] Sound "Sounds\\Weapons\\_BulletHitWall\.wav" from BasicEffect \d+$)",
      R"(^\[  1\.00\] Lightning \d+ property 0x25F04 = 1$)",
      R"(^\[  2\.80\] Lightning \d+ property 0x25F04 = 2\.8$)",
      R"(^\[  1\.30\] Damage 1\.0 Bullet to ModelHolder2 \d+ from Damager \d+, health 1000000\.0$)",
      R"(^\[  2\.50\] Damage 1\.0 Bullet to ModelHolder2 \d+ from Damager \d+, health 1000000\.0$)",
  };
  ExpectLines(hr.hr_strOutput, astrShots);
  // The headman behind the west wall sees the player over it and fires a rocket (into the wall) until the
  // damager a timed trigger sets off kills it; the player receives its score and the kill, and its death
  // target, a trigger, shows the player its message; none of it changes the course above.
  const char *const astrHeadman[] = {
      // When it sees and fires hangs on the world's random draws, which every enemy added shares.
      R"(^\[  [0-3]\.\d\d\] Sound "Models\\Enemies\\Headman\\Sounds\\Sight\.wav" from Headman \d+$)",
      R"(^\[  [0-3]\.\d\d\] Sound "Models\\Enemies\\Headman\\Sounds\\FireRocketman\.wav" from Headman \d+$)",
      R"(^\[  4\.00\] Damage 1000\.0 Abyss to Headman \d+ from Damager \d+, health \S+$)",
      R"(^\[  4\.00\] Sound "Models\\Enemies\\Headman\\Sounds\\Death\.wav" from Headman \d+$)",
      R"(^\[  4\.00\] Event EReceiveScore to Player \d+$)",
      R"(^\[  4\.00\] Event EKilledEnemy to Player \d+$)",
      R"(^\[  4\.00\] Event ECenterMessage to Player \d+$)",
  };
  ExpectLines(hr.hr_strOutput, astrHeadman);
  EXPECT_GE(CountOf(hr.hr_strOutput, "FireRocketman.wav"), 1U) << hr.hr_strOutput;
  // One kill here; the walker's in the yard, the rotating cannon's and the big beast's beyond the ledge the
  // others.
  EXPECT_EQ(CountOf(hr.hr_strOutput, "Event EKilledEnemy"), 4U) << hr.hr_strOutput;
  // Its shots strike the wall, which is the world base's: they hurt no player.
  EXPECT_FALSE(HasLine(hr.hr_strOutput, R"(^\[.*\] Damage .* to Player \d+ from Headman \d+)"))
      << hr.hr_strOutput;
  EXPECT_TRUE(HasLine(hr.hr_strOutput, R"(^\[.*\] Damage .* to WorldBase \d+ from Headman \d+)"))
      << hr.hr_strOutput;
  // The big beast beyond the ledge stands guard, blind and deaf, until the timed damager fells it at 20 s
  // with its large death; the demon in its glass west of the pool sees the players and casts its fireballs,
  // which the glass stops; Santa cries out when the damager in its yard hurts it at 12 s (and drops its
  // gift). None of it hurts a player.
  const char *const astrBeastDemonSanta[] = {
      R"(^\[ 20\.00\] Damage 4000\.0 Abyss to Beast \d+ from Damager \d+, health -1000\.0$)",
      R"(^\[ 20\.00\] Sound "Models\\Enemies\\Beast\\Sounds\\DeathBig\.wav" from Beast \d+$)",
      R"(^\[  [0-3]\.\d\d\] Sound "ModelsZT\\Enemies\\Demon\\Sounds\\Cast\.wav" from Demon \d+$)",
      R"(^\[ 12\.00\] Sound "ModelsZT\\CutSequences\\Santa\\Sounds\\Wound\.wav" from Santa \d+$)",
      R"(^\[ 12\.00\] Damage 10\.0 Abyss to Santa \d+ from Damager \d+, health 90\.0$)",
  };
  ExpectLines(hr.hr_strOutput, astrBeastDemonSanta);
  EXPECT_GE(CountOf(hr.hr_strOutput, "Demon\\Sounds\\Cast.wav"), 2U) << hr.hr_strOutput;
  EXPECT_FALSE(HasLine(hr.hr_strOutput, R"(^\[.*\] Damage .* to Player \d+ from (Demon|Beast|Santa) \d+)"))
      << hr.hr_strOutput;
  // The large elemental behind the start, under its dome of glass: its anger (a roar and two stomps), its
  // rise from the box, its bombs, the shots in the player's name that hurt it, and the big copies that split
  // off it and rise from their boxes; none of it reaches a player.
  const char *const astrElemental[] = {
      R"(^\[  2\.05\] Sound "Models\\Enemies\\ElementalLava\\Sounds\\Anger\.wav" from Elemental \d+$)",
      R"(^\[  4\.70\] Sound "Models\\Enemies\\ElementalLava\\Sounds\\Kick\.wav" from Elemental \d+$)",
      R"(^\[  6\.05\] Sound "Models\\Enemies\\ElementalLava\\Sounds\\Kick\.wav" from Elemental \d+$)",
      R"(^\[  [67]\.\d\d\] Sound "ModelsZT\\Enemies\\ElementalLava\\Sounds\\Grow\.wav" from Elemental \d+$)",
      R"(^\[.*\] Projectile \d+ thrown at \S+ m/s by Elemental \d+$)",
      R"(^\[ 10\.10\] Damage 2000\.0 Explosion to Elemental \d+ from Player \d+, health 8000\.0$)",
      R"(^\[ 16\.10\] Damage 2000\.0 Explosion to Elemental \d+ from Player \d+, health \S+$)",
  };
  ExpectLines(hr.hr_strOutput, astrElemental);
  // The large one's burning and at least three copies', and each copy's rise.
  EXPECT_GE(CountOf(hr.hr_strOutput, "ElementalLava\\Sounds\\LavaBurn.wav"), 4U) << hr.hr_strOutput;
  EXPECT_GE(CountOf(hr.hr_strOutput, "ElementalLava\\Sounds\\Grow.wav"), 4U) << hr.hr_strOutput;
  EXPECT_FALSE(HasLine(hr.hr_strOutput, R"(^\[.*\] Damage .* to Player \d+ from (Elemental|Projectile) \d+)"))
      << hr.hr_strOutput;
  // The world base: the arena's brushes are its own, so a bullet that strikes them hurts it. The ledge's
  // corner takes its gravity through the router, which a trigger switches to the weaker pull at 11.5 s:
  // before, a colt hit lifts the target for 0.15 s; after, for 0.8 s.
  const char *const astrWorldBase[] = {
      R"(^\[  5\.00\] Damage 20\.0 Bullet to WorldBase \d+ from Player \d+$)",
      R"(^\[  9\.00\] Player 'Rook' at \(0\.00, 0\.10, -17\.38\) box 0 in the air$)",
      R"(^\[  9\.15\] Player 'Rook' at \(0\.00, 0\.01, -17\.70\) box 0 on ground$)",
      R"(^\[ 11\.85\] Player 'Rook' at \(0\.00, 0\.15, -19\.50\) box 0 in the air$)",
      R"(^\[ 12\.65\] Player 'Rook' at \(0\.00, 0\.01, -19\.59\) box 0 on ground$)",
  };
  ExpectLines(hr.hr_strOutput, astrWorldBase);
  // After the course the player sets off the briefing (the start's field counted its return, and the trigger
  // waited): the music holder plays the event track at once, the voice holder speaks to the player once and
  // is gone, the player's computer receives the message with its chime; then the continuous track comes.
  const char *const astrBriefing[] = {
      R"(^\[ 29\.50\] Sound "Music\\Demo\\Event\.ogg" from MusicHolder \d+$)",
      R"(^\[ 29\.50\] Event EVoiceMessage to Player \d+$)",
      R"(^\[ 29\.50\] Sound "Sounds\\Demo\\Welcome\.wav" from Player \d+$)",
      R"(^\[ 29\.50\] Event EComputerMessage to Player \d+$)",
      R"(^\[ 29\.50\] Sound "Sounds\\Player\\Info\.wav" from Player \d+$)",
      R"(^\[ 29\.80\] Sound "Music\\Demo\\Continuous\.ogg" from MusicHolder \d+$)",
  };
  ExpectLines(hr.hr_strOutput, astrBriefing);
  ExpectCounts(hr.hr_strOutput, {
                                    {"Event EVoiceMessage", 1U},
                                    // The briefing's, and the rotating cannon's at its death.
                                    {"Event EComputerMessage", 2U},
                                });
  // The crate beside the ceiling breaks in the rocket's blast (its 75 push past its health of 20) into four
  // wood pieces, which the grenade's blast throws about (with the other pieces lying there); the sound holder
  // by the pool loops from 0.5 s.
  EXPECT_TRUE(
      HasLine(hr.hr_strOutput,
              R"(^\[ 18\.95\] Damage 75\.0 Explosion to ModelHolder2 \d+ from Player \d+, health 20\.0$)"))
      << hr.hr_strOutput;
  // (And the crate in the chargers' pen, crushed twice by the zevizive as it runs into it, the stone block
  // above the ledge, and the electric box by the pool, hit every 1.2 s from 1.3 s.)
  EXPECT_EQ(CountOf(hr.hr_strOutput, "to ModelHolder2"), 1U + 2U + 1U + 24U) << hr.hr_strOutput;
  EXPECT_TRUE(HasLine(
      hr.hr_strOutput,
      R"(^\[ *0\.\d\d\] Damage 60\.0 Explosion to ModelHolder2 \d+ from Zevizive \d+, health 20\.0$)"))
      << hr.hr_strOutput;
  EXPECT_GE(CountOf(hr.hr_strOutput, "] Damage 100.0 Explosion to Debris"), 4U) << hr.hr_strOutput;
  EXPECT_TRUE(HasLine(hr.hr_strOutput,
                      R"(^\[  0\.50\] Sound "Sounds\\Demo\\PoolLapping\.wav" from SoundHolder \d+$)"))
      << hr.hr_strOutput;
  ExpectCounts(hr.hr_strOutput,
               {
                   {"PoolLapping.wav", 1U},
                   {"WARNING", 0U},
                   // The five launchers are taken and the courier's colt, and the rocket launcher on the
                   // harbour yard's ledge; the colt dropped in the pool is not.
                   {R"("Sounds\Items\Weapon.wav")", 5U + 1U + 1U},
               });
  // In its yard the courier dies in the trap and drops its colt, comes back at the yard's start and takes the
  // colt again as its second.
  const char *const astrCourier[] = {
      R"(^\[  1\.50\] Damage 500\.0 Abyss to Player \d+ from Damager \d+, health -300\.0$)",
      R"(^\[  1\.50\] Courier\^r went over the edge$)",
      R"(^\[  4\.10\] Player 'Courier' at \(-410\.00, 0\.02, 30\.00\) box 0 in the air$)",
      R"(^\[  5\.45\] Sound "Sounds\\Items\\Weapon\.wav" from Weapon Item \d+$)",
      R"(^\[  5\.45\] Player 'Courier' carries on the body: 0 Head 1 ColtItem 12 ColtItem$)",
  };
  ExpectLines(hr.hr_strOutput, astrCourier);
  // The rotating cannon beyond the east wall: it sweeps to one end, rests and sweeps back; it misses the
  // player walking off, finds it back at its start, holds there, turns its barrel up and fires every 3.2 s
  // into the wall; a damager breaks it at 27 s, and the player it fired at gets its score, the kill and its
  // message.
  const char *const astrCannon[] = {
      R"(^\[  0\.25\] CannonRotating \d+ property 0x15915 = \(20, 0, 0\)$)",
      R"(^\[  1\.85\] CannonRotating \d+ property 0x15915 = \(0, 0, 0\)$)",
      R"(^\[  1\.85\] CannonRotating \d+ property 0x1591B = -1$)",
      R"(^\[  2\.55\] CannonRotating \d+ property 0x15915 = \(-20, 0, 0\)$)",
      R"(^\[  5\.75\] CannonRotating \d+ property 0x1591B = 1$)",
      R"(^\[ 19\.15\] CannonRotating \d+ property 0x15915 = \(0, 0, 0\)$)",
      R"(^\[ 19\.15\] CannonRotating \d+ property 0x15914 = \(0, 45, 0\)$)",
      R"(^\[ 19\.30\] Cannon ball \d+ thrown at \S+ m/s by CannonRotating \d+$)",
      R"(^\[ 19\.30\] CannonRotating \d+ property 0x15914 = \(0, 0, 0\)$)",
      R"(^\[ 22\.50\] Cannon ball \d+ thrown at \S+ m/s by CannonRotating \d+$)",
      R"(^\[ 25\.70\] Cannon ball \d+ thrown at \S+ m/s by CannonRotating \d+$)",
      R"(^\[ 27\.00\] Damage 1000\.0 Abyss to CannonRotating \d+ from Damager \d+, health \S+$)",
      R"(^\[ 27\.00\] Event EReceiveScore to Player \d+$)",
      R"(^\[ 27\.00\] Event EKilledEnemy to Player \d+$)",
      R"(^\[ 27\.00\] Event EComputerMessage to Player \d+$)",
  };
  ExpectLines(hr.hr_strOutput, astrCannon);
  EXPECT_EQ(CountOf(hr.hr_strOutput, "by CannonRotating"), 3U) << hr.hr_strOutput;
  // Its balls burst behind the wall, out of the course's reach.
  EXPECT_FALSE(HasLine(hr.hr_strOutput, R"(^\[.*\] Damage .* to (?!Cannon ball).* from CannonRotating \d+)"))
      << hr.hr_strOutput;
  // In the north yard the lantern's light animation pulses its shading over four seconds, from full through
  // half to a quarter and back, and a trigger activates the statue at 3 s.
  ExpectLines(
      hr.hr_strOutput,
      {R"(^\[  1\.00\] ModelHolder \d+ shading: light 0x9F774F00, ambient 0x271D1300, direction \(0\.50, -0\.71, )"
       R"(0\.50\)$)",
       R"(^\[  2\.00\] ModelHolder \d+ shading: light 0x40302000, ambient 0x100C0800, )",
       R"(^\[  4\.00\] ModelHolder \d+ shading: light 0xFFC08000, ambient 0x40302000, )",
       R"(^\[  3\.00\] Event EActivate to ModelHolder3 \d+$)",
       R"(^\[  3\.00\] ModelHolder3 \d+ property 0xF21A = TRUE$)"});
  EXPECT_EQ(CountOf(hr.hr_strOutput, "property 0xF21A"), 1U) << hr.hr_strOutput;
  // After the course the shooters there: the dart shooter's cue at 28.1 s, its launch sound and, after the
  // pre-fire animation, the dart that strikes the statue, which takes no harm; the flame shooter activated at
  // 28.5 s, a burst of six flames, each the newest, a second's period and the next burst.
  ExpectLines(hr.hr_strOutput,
              {R"(^\[ 28\.10\] Event ETrigger to Shooter \d+$)",
               R"(^\[ 28\.10\] Sound "Sounds\\Demo\\Dart\.wav" from Shooter \d+$)",
               R"(^\[ 28\.50\] Damage 5\.0 Projectile to ModelHolder3 \d+ from Shooter \d+, health 0\.0$)",
               R"(^\[ 28\.50\] Event EActivate to Shooter \d+$)",
               R"(^\[ 28\.55\] Shooter \d+ property 0x1591E = #\d+$)",
               R"(^\[ 28\.80\] Shooter \d+ property 0x1591E = #\d+$)",
               R"(^\[ 29\.85\] Shooter \d+ property 0x1591E = #\d+$)"});
  EXPECT_EQ(CountOf(hr.hr_strOutput, "from Shooter"), 2U) << hr.hr_strOutput;
  EXPECT_FALSE(HasLine(hr.hr_strOutput, R"(^\[ 28\.(8[5-9]|9\d)\] Shooter \d+ property 0x1591E = #)"))
      << hr.hr_strOutput;
  EXPECT_EQ(hr.hr_strOutput.find("FATAL"), std::string::npos) << hr.hr_strOutput;
  // The data folder's catalogue describes every resource the demo's classes load.
  EXPECT_EQ(hr.hr_strOutput.find("missing resources"), std::string::npos) << hr.hr_strOutput;
  // The same world gives the same run.
  EXPECT_EQ(RunHost({"run"}).hr_strOutput, hr.hr_strOutput);
}

// After the course the demo goes on: the player steps onto the teleport pad beside its start and arrives
// across the arena with a flash, standing; walking on, it enters the exit field, the world link asks for the
// level change, and the host carries it out at the end of the tick: both players, with their weapons, cross
// into the second world and arrive at its starts with flashes, and the run goes on there with the clock.
TEST_F(HostTest, DemoWorldTeleportsThePlayerAndChangesTheLevel) {
  const HostRun hr = RunHost({"run", "--seconds", "33"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  const char *const astrLines[] = {
      R"(^\[ 30\.50\] Player 'Scout' input at 30\.50: move \(5, 0, 0\) )",
      R"(^\[ 30\.90\] Sound "Sounds\\Misc\\Teleport\.wav" from BasicEffect \d+$)",
      R"(^\[ 30\.90\] Player 'Scout' at \(-15\.00, 0\.00, -10\.00\) box 0 in the air$)",
      R"(^\[ 30\.95\] Player 'Scout' at \(-14\.75, 0\.00, -10\.00\) box 0 on ground$)",
      // Set down on the lava patch, it burns once before it walks off.
      R"(^\[ 30\.95\] Damage 2\.0 Burning to Player \d+ from Player \d+, health \d+\.0$)",
      R"(^\[ 31\.40\] Event EPreLevelChange to Player \d+$)",
      R"(^\[ 31\.40\] Event EPreLevelChange to Player Weapons \d+$)",
      R"(^\[ 31\.40\] Level change to Worlds\\DemoTower\.world: 9 entities cross$)",
      // The link is fixed: each player stands at the start it draws, the west and the east one.
      R"(^\[ 31\.45\] Player 'Scout' at \(-6\.00, 0\.02, 5\.75\) box 0 in the air$)",
      R"(^\[ 31\.45\] Player 'Rook' at \(6\.00, 0\.02, 6\.00\) box 0 in the air$)",
      R"(^\[ 32\.00\] Player 'Scout' at \(-6\.00, 0\.01, 2\.04\) box 0 on ground$)",
      R"(^\[ 33\.00\] Player 'Rook' at \(6\.00, 0\.01, 6\.00\) box 0 on ground$)",
      R"(^  level changes:\s+1, the last to Worlds\\DemoTower\.world$)",
      R"(^  simulated time:\s+33\.00 s$)",
  };
  ExpectLines(hr.hr_strOutput, astrLines);
  ExpectCounts(hr.hr_strOutput, {
                                    {"Level change to", 1U},
                                    // The flashes: the two players' spawns and the respawn of the course, the
                                    // pad's, and one at each arrival; the courier's spawn, respawn and
                                    // arrival in its yard; its pads to the harbour yard and back.
                                    {"Teleport.wav\" from BasicEffect", 6U + 3U + 2U},
                                    {"WARNING", 0U},
                                    {"Burning to Player", 1U},
                                });
}

// After the first world's course, in the tower world's yard of its own, the courier meets the enemies there
// while the two other players stand in the room: the big head walks up and greets it with its name sound;
// the courier steps back into the pool, where the fish discharges around itself (hurting all near but
// itself), and the eyemen bite it from the air; the two zeroz leap, one lands on it and both burst; the
// guffy fires its twin shots, two at one moment; the woman lets her kamikaze go, which runs at the courier.
TEST_F(HostTest, DemoYardEnemiesMeetTheCourier) {
  const HostRun hr = RunHost({"run", "--seconds", "40"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  const char *const astrLines[] = {
      R"(^\[ 31\.45\] Player 'Courier' at \(-410\.00, 0\.02, 30\.00\) box 0 in the air$)",
      R"(^\[ 32\.95\] Sound "Sounds\\Demo\\BigHeadName\.wav" from BigHead \d+$)",
      R"(^\[ 32\.05\] Sound "Models\\Enemies\\Fish\\Sounds\\Attack\.wav" from Fish \d+$)",
      R"(^\[ 32\.05\] Damage [\d.]+ Close range to Player \d+ from Fish \d+, health [\d.]+$)",
      R"(^\[ 32\.05\] Damage 15\.0 Close range to Fish (\d+) from Fish \1, health 30\.0$)",
      R"(^\[ 3\d\.\d\d\] Damage 3\.5 Close range to Player \d+ from Eyeman \d+, health [\d.]+$)",
      R"(^\[ 3\d\.\d\d\] Damage 10\.0 Impact to Player \d+ from Zeroz \d+, health [\d.]+$)",
      R"(^\[ 3\d\.\d\d\] Sound "Models\\Enemies\\Headman\\Sounds\\AttackKamikaze\.wav" from Headman \d+$)",
      // The two other players stand in the room as before.
      R"(^\[ 33\.00\] Player 'Rook' at \(6\.00, 0\.01, 6\.00\) box 0 on ground$)",
  };
  ExpectLines(hr.hr_strOutput, astrLines);
  EXPECT_GE(CountOf(hr.hr_strOutput, R"(Sound "Models\Enemies\Zeroz\Sounds\Jump.wav" from Zeroz)"), 2U)
      << hr.hr_strOutput;
  ExpectCounts(hr.hr_strOutput, {
                                    {R"(Sound "Models\Enemies\Zeroz\Sounds\Death.wav" from BasicEffect)", 2U},
                                    {R"([ 32.05] Sound "ModelsZT\Enemies\Guffy\Sounds\Fire.wav")", 2U},
                                });
  EXPECT_GT(CountOf(hr.hr_strOutput, R"(Sound "Models\Enemies\Eyeman\Sounds\Bite.wav")"), 0U)
      << hr.hr_strOutput;
  EXPECT_EQ(CountOf(hr.hr_strOutput, "WARNING"), 0U) << hr.hr_strOutput;
}

TEST_F(HostTest, RunLengthFollowsTicksOrSeconds) {
  struct Case {
    std::vector<std::string> astrArgs;
    const char *strTicks;
    const char *strTime;
  };
  const Case acases[] = {
      {{"--ticks", "7"}, "7", "0.35"},
      {{"--seconds", "1.5"}, "30", "1.50"},
      {{"--seconds=0.07"}, "1", "0.05"},
      {{"--seconds", "0"}, "0", "0.00"},
      {{"--ticks", "0", "--quiet"}, "0", "0.00"},
  };
  for (const Case &c : acases) {
    std::vector<std::string> astrArgs = {"run"};
    astrArgs.insert(astrArgs.end(), c.astrArgs.begin(), c.astrArgs.end());
    const HostRun hr = RunHost(astrArgs);
    EXPECT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
    EXPECT_TRUE(HasLine(hr.hr_strOutput, std::string("^  ticks run:\\s+") + c.strTicks + "$"))
        << hr.hr_strOutput;
    EXPECT_TRUE(HasLine(hr.hr_strOutput, std::string("^  simulated time:\\s+") + c.strTime + " s$"))
        << hr.hr_strOutput;
  }
}

// A world is named by a path from the current folder, or else by its name inside the data folder.
TEST_F(HostTest, WorldIsFoundFromTheCurrentFolderOrTheDataFolder) {
  const fs::path pathCopy = WriteFile("Copy.world", "world \"Copy\"\n");
  struct Case {
    std::string strDir;
    std::string strWorld;
    const char *strName;
  };
  const Case acases[] = {
      {VARDEX_SOURCE_DIR, "Worlds/Demo.world", "Demo"},
      {m_pathDir.string(), "Worlds/Demo.world", "Demo"},
      {m_pathDir.string(), "Copy.world", "Copy"},
      {VARDEX_SOURCE_DIR, pathCopy.string(), "Copy"},
  };
  for (const Case &c : acases) {
    const HostRun hr = RunHostIn(c.strDir, {"run", c.strWorld, "--ticks", "1"});
    EXPECT_EQ(hr.hr_iExit, 0) << c.strDir << " " << c.strWorld << "\n" << hr.hr_strOutput;
    EXPECT_TRUE(HasLine(hr.hr_strOutput, std::string("^  world:\\s+\"") + c.strName + "\""))
        << hr.hr_strOutput;
  }
}

TEST_F(HostTest, MalformedWorldFailsNamingFileAndLine) {
  struct Case {
    const char *strText;
    int iLine;
  };
  const Case acases[] = {
      {"world \"Bad\"\nentity \"Classes\\Global.ecl\"\n  bogus 1\nend\n", 3},
      {"world \"Bad\"\n\nentity \"No Such Class\"\nend\n", 3},
      {"# no end\nentity \"Classes\\Global.ecl\"\n  start\n", 2},
      {"world Bad\n", 1},
  };
  for (const Case &c : acases) {
    const fs::path pathWorld = WriteFile("Bad.world", c.strText);
    const HostRun hr = RunHost({"run", pathWorld.string()});
    EXPECT_EQ(hr.hr_iExit, 1) << c.strText << "\n" << hr.hr_strOutput;
    EXPECT_NE(hr.hr_strOutput.find(pathWorld.string() + ":" + std::to_string(c.iLine) + ": "),
              std::string::npos)
        << c.strText << "\n"
        << hr.hr_strOutput;
    EXPECT_EQ(hr.hr_strOutput.find("Summary"), std::string::npos) << hr.hr_strOutput;
  }
}

TEST_F(HostTest, WorldFilesThatAreNotTextAreToldSo) {
  const struct {
    const char *strText;
    const char *strMessage;
  } acCases[] = {
      {"", ":1: the world file is empty: no world, entity, brush or sector"},
      {"# a comment\n\n", ":1: the world file is empty"},
      {"\xEF\xBB\xBFworld \"Bad\"\n", ":1: the file starts with a byte-order mark '\\xEF\\xBB\\xBF'"},
      {"world \"Bad\"\n\xFF\xFE\x01\n", ":2: unexpected characters '\\xFF\\xFE'"},
      {"\x01\x02\n", ":1: unexpected character '\\x01'"},
  };
  for (const auto &c : acCases) {
    const fs::path pathWorld = WriteFile("Binary.world", c.strText);
    const HostRun hr = RunHost({"run", pathWorld.string()});
    EXPECT_EQ(hr.hr_iExit, 1) << hr.hr_strOutput;
    EXPECT_NE(hr.hr_strOutput.find(pathWorld.string() + c.strMessage), std::string::npos) << hr.hr_strOutput;
  }
  // A folder named as the world.
  fs::create_directories(m_pathDir / "Folder.world");
  const HostRun hr = RunHost({"run", (m_pathDir / "Folder.world").string()});
  EXPECT_EQ(hr.hr_iExit, 1) << hr.hr_strOutput;
  EXPECT_NE(hr.hr_strOutput.find("Folder.world': it is a folder"), std::string::npos) << hr.hr_strOutput;
}

// A data folder without the project's catalogue is told as such, before the library's classes fail to load
// what it lacks; a picture that cannot be written is told before the run.
TEST_F(HostTest, DataFolderAndPictureAreCheckedFirst) {
  for (const char *strCommand : {"classes", "run"}) {
    const HostRun hr = RunHost({"--data", m_pathDir.string(), strCommand});
    EXPECT_EQ(hr.hr_iExit, 2) << hr.hr_strOutput;
    EXPECT_NE(hr.hr_strOutput.find("is not a data folder: it has no Resources.txt"), std::string::npos)
        << hr.hr_strOutput;
    EXPECT_EQ(hr.hr_strOutput.find("FATAL ERROR"), std::string::npos) << hr.hr_strOutput;
  }
  const std::string strPng = (m_pathDir / "no folder" / "view.png").string();
  const HostRun hr = RunHost({"run", "--seconds", "100", "--png", strPng});
  EXPECT_EQ(hr.hr_iExit, 2) << hr.hr_strOutput;
  EXPECT_NE(hr.hr_strOutput.find("--png: cannot write '" + strPng + "': No such file or directory"),
            std::string::npos)
      << hr.hr_strOutput;
  EXPECT_EQ(hr.hr_strOutput.find("Running world"), std::string::npos) << hr.hr_strOutput;
  const HostRun hrFolder = RunHost({"run", "--png", m_pathDir.string()});
  EXPECT_EQ(hrFolder.hr_iExit, 2) << hrFolder.hr_strOutput;
  EXPECT_NE(hrFolder.hr_strOutput.find("' is a folder"), std::string::npos) << hrFolder.hr_strOutput;
}

TEST_F(HostTest, MissingWorldFailsNamingIt) {
  const HostRun hr = RunHost({"run", "NoSuchWorld.world"});
  EXPECT_EQ(hr.hr_iExit, 1);
  EXPECT_NE(hr.hr_strOutput.find("'NoSuchWorld.world'"), std::string::npos) << hr.hr_strOutput;
}

TEST_F(HostTest, WrongCommandLinesExitWithUsage) {
  struct Case {
    std::vector<std::string> astrArgs;
    const char *strMessage;
  };
  const Case acases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"--frob", "classes"}, "unknown option '--frob'"},
      {{"classes", "extra"}, "unexpected argument 'extra'"},
      {{"class"}, "missing NAME"},
      {{"run", "--bogus"}, "unknown option '--bogus'"},
      {{"run", "--ticks"}, "option '--ticks' needs a value"},
      {{"run", "--ticks", "many"}, "--ticks needs a whole number, not 'many'"},
      // Out of range, with the range, the same as --seconds's: refused, never wrapped round to a small one.
      {{"run", "--ticks", "-3"}, "--ticks -3 is out of range: it must lie between 0 and 20000000"},
      {{"run", "--ticks", "4294967296"},
       "--ticks 4294967296 is out of range: it must lie between 0 and 20000000"},
      {{"run", "--ticks", "99999999999"}, "--ticks 99999999999 is out of range"},
      {{"run", "--ticks", "20000001"}, "--ticks 20000001 is out of range"},
      {{"run", "--seconds", "1000001"},
       "--seconds 1000001 is out of range: it must lie between 0 and 1000000"},
      {{"run", "--ticks", "1", "--ticks", "2"}, "option '--ticks' is given twice"},
      {{"run", "--quiet", "--quiet"}, "option '--quiet' is given twice"},
      {{"--library", "a", "--library", "b", "classes"}, "option '--library' is given twice"},
      {{"--data", VARDEX_SOURCE_DIR, "classes", "--data", VARDEX_SOURCE_DIR},
       "option '--data' is given twice"},
      {{"run", "--seconds", "1e39"}, "--seconds needs a number, not '1e39'"},
      {{"run", "--data", "/no/such/folder"}, "--data: '/no/such/folder' is not a folder"},
      {{"--data", "/no/such/folder", "classes"}, "--data: '/no/such/folder' is not a folder"},
      {{"run", "--seconds", "1x"}, "--seconds needs a number, not '1x'"},
      {{"run", "--seconds", "-1"}, "--seconds -1 is out of range: it must lie between 0 and 1000000"},
      {{"run", "--ticks", "1", "--seconds", "1"}, "either --seconds or --ticks"},
      {{"run", "--quiet=yes"}, "option '--quiet' takes no value"},
      {{"run", "A.world", "B.world"}, "unexpected argument 'B.world'"},
  };
  for (const Case &c : acases) {
    const HostRun hr = RunHost(c.astrArgs);
    EXPECT_EQ(hr.hr_iExit, 2) << c.strMessage << "\n" << hr.hr_strOutput;
    EXPECT_NE(hr.hr_strOutput.find(c.strMessage), std::string::npos) << hr.hr_strOutput;
    EXPECT_NE(hr.hr_strOutput.find("--help"), std::string::npos) << hr.hr_strOutput;
  }
}

TEST_F(HostTest, HelpDescribesProgramAndEveryCommand) {
  struct Case {
    std::vector<std::string> astrArgs;
    const char *strUsage;
  };
  const Case acases[] = {
      {{"--help"}, "usage: vardex [--library PATH] [--data DIR] COMMAND"},
      {{"classes", "--help"}, "usage: vardex classes"},
      {{"class", "--help"}, "usage: vardex class NAME"},
      {{"run", "--help"}, "usage: vardex run [WORLD]"},
  };
  for (const Case &c : acases) {
    const HostRun hr = RunHost(c.astrArgs);
    EXPECT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
    EXPECT_EQ(hr.hr_strOutput.rfind(c.strUsage, 0), 0u) << hr.hr_strOutput;
    EXPECT_NE(hr.hr_strOutput.find("--data DIR"), std::string::npos) << hr.hr_strOutput;
  }
}

// Another data folder, here a copy of the project's with a damaged resource description: the demo world runs
// from it, and the damage is a warning naming the file and line, not the end of the run.
TEST_F(HostTest, AnotherDataFolderIsUsedAndItsDamagedResourcesAreWarnings) {
  const fs::path pathData = m_pathDir / "data";
  fs::create_directories(pathData);
  for (const char *strPart : {"Worlds", "ModelsZT", "Fonts", "Resources.txt"})
    fs::copy(fs::path(VARDEX_SOURCE_DIR) / strPart, pathData / strPart, fs::copy_options::recursive);
  fs::create_directories(pathData / "ModelsZT" / "Player" / "GravixTarro");
  std::ofstream(pathData / "ModelsZT" / "Player" / "GravixTarro" / "Player.mdl.txt") << "anim 0 1 0\n";
  const HostRun hr = RunHostIn(m_pathDir.string(), {"--data", pathData.string(), "run", "--ticks", "5"});
  EXPECT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  EXPECT_TRUE(HasLine(hr.hr_strOutput, R"(^Running world "Demo" for 5 ticks)")) << hr.hr_strOutput;
  EXPECT_NE(hr.hr_strOutput.find("Player.mdl.txt:1: 'anim': length and frame count must be above 0; using a "
                                 "stand-in"),
            std::string::npos)
      << hr.hr_strOutput;
}

// A level change to a world of the data folder that cannot be loaded is a warning naming the file and line:
// the run stays in its world and goes on to its end.
TEST_F(HostTest, ALevelChangeToABrokenWorldIsAWarningAndTheRunGoesOn) {
  const fs::path pathData = m_pathDir / "data";
  fs::create_directories(pathData / "Worlds");
  fs::copy(fs::path(VARDEX_SOURCE_DIR) / "Resources.txt", pathData / "Resources.txt");
  std::ofstream(pathData / "Worlds" / "Broken.world") << "world \"Broken\"\nentity \"NoSuchClass\"\nend\n";
  std::ofstream(pathData / "Worlds" / "Start.world")
      << "world \"Start\"\n"
         "entity \"World link\"\n  name \"Exit\"\n  \"World\" = \"Worlds\\\\Broken.world\"\n  start\nend\n"
         "entity \"Trigger\"\n  \"Target 01\" = @Exit\n  \"Auto start\" = TRUE\n  start\nend\n";
  const HostRun hr = RunHostIn(m_pathDir.string(),
                               {"--data", pathData.string(), "run", "Worlds/Start.world", "--seconds", "1"});
  EXPECT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  EXPECT_TRUE(HasLine(hr.hr_strOutput,
                      R"(^\[  0\.\d\d\] WARNING: The level change to Worlds\\Broken\.world failed: )"
                      R"(Worlds\\Broken\.world:2: .*NoSuchClass)"))
      << hr.hr_strOutput;
  EXPECT_TRUE(HasLine(hr.hr_strOutput, R"(^  ticks run:\s+20$)")) << hr.hr_strOutput;
  EXPECT_EQ(hr.hr_strOutput.find("level changes:"), std::string::npos) << hr.hr_strOutput;
}

} // namespace

namespace {

// The demo world's file with the named entities moved where nothing of the course shows them; they touch
// nothing, so both runs draw the same random numbers and run the same course.
std::string MovedOutOfSight(std::string strWorld, std::initializer_list<const char *> astrNames) {
  for (const char *strName : astrNames) {
    const size_t iName = strWorld.find(std::string("  name \"") + strName + "\"\n");
    EXPECT_NE(iName, std::string::npos) << strName;
    const size_t iPosition = strWorld.find("  position ", iName);
    const size_t iEnd = strWorld.find("\nend\n", iName);
    EXPECT_LT(iPosition, iEnd) << strName;
    if (iName == std::string::npos || iPosition >= iEnd) continue;
    strWorld.replace(iPosition, strWorld.find('\n', iPosition) - iPosition, "  position 0 -500 0");
  }
  return strWorld;
}

// The smoke, the electric box whose sprays are the sparks and the lightning with the marker it aims at.
const std::initializer_list<const char *> DemoStandingEffects = {"Smoke Stand", "Sparks Box", "Arc",
                                                                 "Arc Bottom"};

// The lightning's bolt and the sparks, seen from the step at 2.9 s, against the same world with them out of
// sight.
TEST_F(HostTest, DemoWorldShowsItsStandingEffects) {
  const fs::path pathPlain = WriteFile(
      "Plain.world",
      MovedOutOfSight(ReadFile(fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "Demo.world"), DemoStandingEffects));
  auto picture = [&](const std::string &strWorld, const std::string &strName) {
    return PictureFile(strName, {strWorld, "--seconds", "3", "--frame", "2.9", "--no-hud"});
  };
  const fs::path pathDemo = fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "Demo.world";
  const fs::path pathWith = picture(pathDemo.string(), "With.png");
  const fs::path pathAgain = picture(pathDemo.string(), "Again.png");
  const fs::path pathWithout = picture(pathPlain.string(), "Without.png");
  // Lightning is white and the sparks pale yellow: counted where the picture without them has neither, since
  // items sparkle and the crosshair is white in both.
  auto countNew = [](const fs::path &pathPng, const fs::path &pathPlainPng, bool bYellow) {
    const CRaster ra = CRaster::ReadPNG_t(CTString(pathPng.string().c_str()));
    const CRaster raPlain = CRaster::ReadPNG_t(CTString(pathPlainPng.string().c_str()));
    auto is = [bYellow](const CRaster &r, INDEX i, INDEX j) {
      const Rgb rgb = RgbAt(r, i, j);
      const bool bPaleYellow = rgb.ubR > 200 && rgb.ubG > 200 && rgb.ubB < 190;
      return bYellow ? bPaleYellow : Brighter(rgb, 240);
    };
    return CountPixelsWhere(ra.ra_pixWidth, ra.ra_pixHeight,
                            [&](INDEX i, INDEX j) { return is(ra, i, j) && !is(raPlain, i, j); });
  };
  EXPECT_GT(countNew(pathWith, pathWithout, false), 200);
  EXPECT_GT(countNew(pathWith, pathWithout, true), 50);
  // The world seeds the effects' randomness: the same run draws the same picture.
  EXPECT_EQ(ReadFile(pathAgain), ReadFile(pathWith));
}

// The fountain, the chimney smoke and the rain over the grass, seen from the step at 2 s, each against the
// same world without it drawn: the rain taken out of the settings' chain, the holders moved out of sight (so
// both runs draw the same random numbers and run the same course). The rain falls over the whole view, the
// sky above the walls too; at 10 s it has stopped and faded, and the picture is the same as without it.
TEST_F(HostTest, DemoWorldShowsItsParticleHoldersAndRain) {
  const std::string strWorld = ReadFile(fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "Demo.world");
  auto without = [&](const std::vector<std::string> &astrLines, const std::string &strReplacement,
                     const char *strFile) {
    std::string str = strWorld;
    for (const std::string &strLine : astrLines) {
      const size_t i = str.find(strLine);
      EXPECT_NE(i, std::string::npos) << strLine;
      if (i != std::string::npos) str.replace(i, strLine.size(), strReplacement);
    }
    return WriteFile(strFile, str).string();
  };
  const std::string strNoRain = without({"  \"Environment Particles Holder\" = @Rain\n"}, "", "NoRain.world");
  // The holders stand where nothing of the course shows them (they do not touch anything).
  const std::string strNoHolders =
      without({"  position -4 0 3\n", "  position 4 0 2\n", "  position -19 5 4\n"}, "  position 0 -500 0\n",
              "NoHolders.world");
  auto picture = [&](const std::string &strWorldFile, const std::string &strName, const char *strFrame) {
    return Picture(strName, {strWorldFile, "--seconds", "11", "--frame", strFrame, "--no-hud"});
  };
  // Pixels that differ in the rows from the top down to iRows.
  auto differing = [](const CRaster &ra0, const CRaster &ra1, INDEX iRows) {
    return CountPixelsWhere(ra0.ra_pixWidth, iRows,
                            [&](INDEX i, INDEX j) { return ra0.GetPixel(i, j) != ra1.GetPixel(i, j); });
  };
  const std::string strDemo = (fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "Demo.world").string();
  const CRaster raDemo = picture(strDemo, "Demo.png", "2.0");
  const INDEX ctPixels = raDemo.ra_pixWidth * raDemo.ra_pixHeight;
  const CRaster raNoRain = picture(strNoRain, "NoRain.png", "2.0");
  EXPECT_GT(differing(raDemo, raNoRain, raDemo.ra_pixHeight), ctPixels / 100);
  EXPECT_GT(differing(raDemo, raNoRain, raDemo.ra_pixHeight / 8), 200);
  const CRaster raNoHolders = picture(strNoHolders, "NoHolders.png", "2.0");
  EXPECT_GT(differing(raDemo, raNoHolders, raDemo.ra_pixHeight), ctPixels / 50);
  EXPECT_EQ(differing(picture(strDemo, "Later.png", "10.0"), picture(strNoRain, "LaterNoRain.png", "10.0"),
                      raDemo.ra_pixHeight),
            0);
}

// The stone block's pieces falling at 1.75 s, and the holes the target's shots left in the far wall at 6.5 s,
// seen by the demo player against the same world without its shots: the target without its script, the
// block's trigger without the damager.
TEST_F(HostTest, DemoWorldShowsBulletHolesAndADebrisBurst) {
  std::string strWorld = ReadFile(fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "Demo.world");
  const size_t iTarget = strWorld.find("player \"Rook\"\n");
  ASSERT_NE(iTarget, std::string::npos);
  const size_t iScript = strWorld.find("  input\n", iTarget);
  const size_t iEnd = strWorld.find("\nend\n", iTarget);
  ASSERT_LT(iScript, iEnd);
  strWorld.erase(iScript, iEnd + 1 - iScript);
  const std::string strBlast = "  \"Target 01\" = @\"Block Blast\"\n";
  const size_t iBlast = strWorld.find(strBlast);
  ASSERT_NE(iBlast, std::string::npos);
  const fs::path pathPlain = WriteFile("NoShots.world", strWorld.erase(iBlast, strBlast.size()));
  auto picture = [&](const std::string &strWorld, const std::string &strName, const char *strFrame) {
    return Picture(strName, {strWorld, "--seconds", "7", "--frame", strFrame, "--no-hud"});
  };
  // The holes and the pieces are models, drawn as orange squares, left of the middle (the standing energy
  // effect's orange rays burst to the right); counted where the world without its shots has none, since
  // other models are orange too.
  auto orangeNew = [](const CRaster &raWith, const CRaster &raWithout) {
    auto orange = [](const CRaster &ra, INDEX i, INDEX j) {
      const Rgb rgb = RgbAt(ra, i, j);
      return rgb.ubR > 160 && rgb.ubG > 100 && rgb.ubG < 150 && rgb.ubB < 90;
    };
    return CountPixelsWhere(raWith.ra_pixWidth * 15 / 32, raWith.ra_pixHeight, [&](INDEX i, INDEX j) {
      return orange(raWith, i, j) && !orange(raWithout, i, j);
    });
  };
  const std::string strDemo = (fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "Demo.world").string();
  // The rain's streaks, drawn from the shared random numbers, cover a few of them.
  EXPECT_GT(
      orangeNew(picture(strDemo, "Burst.png", "1.75"), picture(pathPlain.string(), "NoBurst.png", "1.75")),
      20);
  EXPECT_GT(
      orangeNew(picture(strDemo, "Holes.png", "6.5"), picture(pathPlain.string(), "NoHoles.png", "6.5")),
      100);
}

// The pickups along the course sparkle: seen from the grass, the picture of the demo (its standing effects
// out of sight) holds pixels that the same world without its pickups lacks and that are neither an item's
// model marker nor an attachment's.
TEST_F(HostTest, DemoPickupsSparkleInAPicture) {
  std::string strWorld =
      MovedOutOfSight(ReadFile(fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "Demo.world"), DemoStandingEffects);
  const fs::path pathPickups = WriteFile("Pickups.world", strWorld);
  const size_t iBlock = strWorld.find("\n# Pickups along the course");
  ASSERT_NE(iBlock, std::string::npos);
  const size_t iEnd = strWorld.find("\n# A checkpoint", iBlock);
  ASSERT_NE(iEnd, std::string::npos);
  const fs::path pathPlain = WriteFile("NoPickups.world", strWorld.erase(iBlock, iEnd - iBlock));
  auto picture = [&](const std::string &strWorld, const std::string &strName) {
    return Picture(strName, {strWorld, "--seconds", "2", "--frame", "1.0", "--no-hud"});
  };
  const CRaster raWith = picture(pathPickups.string(), "Pickups.png");
  const CRaster raWithout = picture(pathPlain.string(), "NoPickups.png");
  ASSERT_EQ(raWith.ra_pixWidth, raWithout.ra_pixWidth);
  ASSERT_EQ(raWith.ra_pixHeight, raWithout.ra_pixHeight);
  // Above the pick-up notices at the foot of the view.
  const INDEX ctSparkle =
      CountPixelsWhere(raWith.ra_pixWidth, raWith.ra_pixHeight * 3 / 4, [&](INDEX i, INDEX j) {
        const COLOR col = raWith.GetPixel(i, j) | CT_OPAQUE;
        return col != (raWithout.GetPixel(i, j) | CT_OPAQUE) && col != (_colModelMarker | CT_OPAQUE) &&
               col != (_colAttachmentMarker | CT_OPAQUE);
      });
  EXPECT_GT(ctSparkle, 500);
}

// For a moment after it starts the demo player looks at itself from outside: its picture shows the body with
// what hangs on it, and no weapon held before the eyes; in its own eyes later, the weapon is there.
TEST_F(HostTest, DemoPictureFromOutsideShowsThePlayersBody) {
  auto picture = [&](const char *strFrame, const std::string &strName) {
    return Picture(strName, {"--seconds", "1", "--frame", strFrame});
  };
  const CRaster raOutside = picture("0.4", "Outside.png");
  const CRaster raEyes = picture("0.9", "Eyes.png");
  const INDEX iW = raOutside.ra_pixWidth, iH = raOutside.ra_pixHeight;
  // From its eyes it sees only the far player's small attachments.
  EXPECT_GT(raOutside.CountPixels(0, 0, iW - 1, iH - 1, _colAttachmentMarker),
            raEyes.CountPixels(0, 0, iW - 1, iH - 1, _colAttachmentMarker) + 20);
  // The first-person weapon reaches into the lower right corner, orange in the viewer's light.
  auto orange = [&](const CRaster &ra) {
    const Rgb rgb = RgbAt(ra, iW - 8, iH - 8);
    return rgb.ubR > 100 && rgb.ubR > rgb.ubG + 30 && rgb.ubG > rgb.ubB + 30;
  };
  EXPECT_FALSE(orange(raOutside));
  EXPECT_TRUE(orange(raEyes));
}

TEST_F(HostTest, MalformedSessionsFailNamingFileAndLine) {
  const char *const strHead = "entity \"Marker\"\n  name \"m\"\nend\n";
  const struct {
    const char *strSection;
    const char *strLine;
    const char *strMessage;
  } acCases[] = {
      {"session", "  sp_iLives 3", "not a session field the host knows"},
      {"session", "  sp_iSkill", "expected: field value"},
      {"session", "  sp_iSkill 1.5", "the field takes a whole number"},
      {"session", "  sp_fDamageToPlayers much", "expected a number"},
      {"session", "  sp_fDamageToPlayers -1", "sp_fDamageToPlayers must lie between 0 and 1e+06, not -1"},
      {"session", "  sp_iSkill 4", "sp_iSkill must lie between -1 and 3, not 4"},
      {"session", "  sp_bCoopGame 2", "sp_bCoopGame must lie between 0 and 1, not 2"},
  };
  for (const auto &c : acCases) {
    const fs::path pathWorld =
        WriteFile("BadSession.world", std::string(strHead) + c.strSection + "\n" + c.strLine + "\nend\n");
    const HostRun hr = RunHost({"run", pathWorld.string()});
    EXPECT_EQ(hr.hr_iExit, 1) << c.strLine << "\n" << hr.hr_strOutput;
    EXPECT_NE(hr.hr_strOutput.find(pathWorld.string() + ":5: " + c.strMessage), std::string::npos)
        << c.strLine << "\n"
        << hr.hr_strOutput;
  }
}

TEST_F(HostTest, PictureOfTheViewIsWrittenAtTheFrameTime) {
  const fs::path pathPng = fs::temp_directory_path() / ("vardex-view-" + std::to_string(::getpid()) + ".png");
  const HostRun hr = RunHost({"run", "--seconds", "1", "--png", pathPng.string(), "--frame", "0.5"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  EXPECT_TRUE(
      HasLine(hr.hr_strOutput, R"(^Picture of the view from entity \d+ at 0\.50 s written to .*\.png$)"))
      << hr.hr_strOutput;
  const std::string strPng = ReadFile(pathPng);
  ASSERT_GE(strPng.size(), 24u);
  EXPECT_EQ(strPng.substr(1, 3), "PNG");
  fs::remove(pathPng);
  // A frame without a file to write it to is a usage error.
  EXPECT_EQ(RunHost({"run", "--frame", "1"}).hr_iExit, 2);
  EXPECT_EQ(RunHost({"run", "--no-hud"}).hr_iExit, 2);
  EXPECT_EQ(RunHost({"run", "--player", "Rook"}).hr_iExit, 2);
  // A player the world does not hold when the picture is due fails the run, naming it.
  const HostRun hrNobody =
      RunHost({"run", "--seconds", "0.5", "--png", pathPng.string(), "--player", "Nobody"});
  EXPECT_EQ(hrNobody.hr_iExit, 1) << hrNobody.hr_strOutput;
  EXPECT_NE(hrNobody.hr_strOutput.find("--player: no player named 'Nobody' at 0.50 s"), std::string::npos)
      << hrNobody.hr_strOutput;
  fs::remove(pathPng);
}

// The demo opens with a moving shot for the target on the ledge: the camera takes its view at 0.55 s and
// gives it back at 4.50 s, the course's player walking on meanwhile. At mid-shot the target's picture is the
// camera's, letterboxed: black bars above and below; after the shot its own view fills the frame.
TEST_F(HostTest, DemoOpensWithAMovingShotForTheTargetOnTheLedge) {
  auto picture = [&](const char *strFrame, const std::string &strName, HostRun &hr) {
    return Picture(strName, {"--seconds", "5", "--frame", strFrame, "--player", "Rook", "--no-hud"}, &hr);
  };
  HostRun hr;
  const CRaster raShot = picture("3.5", "Shot.png", hr);
  ExpectLines(hr.hr_strOutput,
              {R"(^\[  0\.55\] Event ECameraStart to Player \d+$)",
               R"(^\[  4\.50\] Event ECameraStop to Player \d+$)",
               R"(^Picture of the view from entity \d+ at 3\.50 s written to .*Shot\.png$)"});
  EXPECT_EQ(CountOf(hr.hr_strOutput, "Event ECamera"), 2U) << hr.hr_strOutput;
  // The shot goes to the target, whose picture it is, not to the course's player.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(hr.hr_strOutput, m, std::regex(R"(ECameraStart to Player (\d+))")));
  EXPECT_TRUE(HasLine(hr.hr_strOutput, "^Picture of the view from entity " + m[1].str() + " at"))
      << hr.hr_strOutput;
  HostRun hrAfter;
  const CRaster raAfter = picture("4.8", "After.png", hrAfter);
  const INDEX iW = raShot.ra_pixWidth, iH = raShot.ra_pixHeight;
  const INDEX iBar = iH / 10;
  auto blackRows = [&](const CRaster &ra, INDEX j0, INDEX j1) {
    return ra.CountPixels(0, j0, iW - 1, j1, C_BLACK | CT_OPAQUE);
  };
  EXPECT_EQ(blackRows(raShot, 0, iBar - 1), iW * iBar);
  EXPECT_EQ(blackRows(raShot, iH - iBar, iH - 1), iW * iBar);
  EXPECT_LT(blackRows(raShot, iH / 2 - 5, iH / 2 + 5), iW * 11 / 2);
  EXPECT_LT(blackRows(raAfter, 0, iBar - 1), iW * iBar / 2);
}

// A frame of the host's picture against its committed golden picture in Tests/Host. A few pixels may differ
// (rounding in a blend); a font, layout or colour change moves many and shows as a reviewed diff.
void ExpectMatchesGolden(const fs::path &pathPng, const char *strGolden) {
  const fs::path pathGolden = fs::path(VARDEX_SOURCE_DIR) / "Tests" / "Host" / strGolden;
  const char *strUpdate = std::getenv("VARDEX_UPDATE_GOLDEN");
  if (strUpdate != nullptr && std::string(strUpdate) == "1") {
    fs::copy_file(pathPng, pathGolden, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "rewrote " << pathGolden;
  }
  const CRaster raFrame = CRaster::ReadPNG_t(CTString(pathPng.string().c_str()));
  const CRaster raGolden = CRaster::ReadPNG_t(CTString(pathGolden.string().c_str()));
  ASSERT_EQ(raFrame.ra_pixWidth, raGolden.ra_pixWidth);
  ASSERT_EQ(raFrame.ra_pixHeight, raGolden.ra_pixHeight);
  constexpr INDEX ChannelTolerance = 4;
  constexpr INDEX PixelTolerance = 32;
  const INDEX ctDiffering =
      CountPixelsWhere(raFrame.ra_pixWidth, raFrame.ra_pixHeight, [&](INDEX i, INDEX j) {
        const Rgb rgb0 = RgbAt(raFrame, i, j), rgb1 = RgbAt(raGolden, i, j);
        auto differs = [](UBYTE ub0, UBYTE ub1) {
          return std::abs((INDEX)ub0 - (INDEX)ub1) > ChannelTolerance;
        };
        return differs(rgb0.ubR, rgb1.ubR) || differs(rgb0.ubG, rgb1.ubG) || differs(rgb0.ubB, rgb1.ubB);
      });
  EXPECT_LE(ctDiffering, PixelTolerance) << "the picture changed; see the top of this file";
}

// A frame of a player's view with its heads-up display.
TEST_F(HostTest, HudFrameMatchesTheGoldenPicture) {
  const fs::path pathHost = fs::path(VARDEX_SOURCE_DIR) / "Tests" / "Host";
  const fs::path pathPng = m_pathDir / "HudFrame.png";
  const HostRun hr = RunHost({"run", (pathHost / "HudFrame.world").string(), "--seconds", "2", "--png",
                              pathPng.string(), "--frame", "1.5"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectMatchesGolden(pathPng, "HudFrame.golden.png");
}

// In the demo's second world, two seconds after its screen layers start, the view shows all four over the
// room: the credits' first block, the title in the middle, the emblem up right and the scroll's first line.
TEST_F(HostTest, DemoScreenLayersMatchTheGoldenPicture) {
  const fs::path pathPng = m_pathDir / "DemoScreens.png";
  const HostRun hr = RunHost({"run", "--seconds", "36", "--png", pathPng.string(), "--frame", "35.4"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectMatchesGolden(pathPng, "DemoScreens.golden.png");
}

TEST_F(HostTest, MissingResourcesAreCountedUnlessListed) {
  const HostRun hrQuiet = RunHost({"run", "--ticks", "1"});
  const HostRun hrVerbose = RunHost({"run", "--ticks", "1", "--verbose"});
  ASSERT_EQ(hrQuiet.hr_iExit, 0);
  ASSERT_EQ(hrVerbose.hr_iExit, 0);
  EXPECT_EQ(hrQuiet.hr_strOutput.find(": using a stand-in"), std::string::npos) << hrQuiet.hr_strOutput;
  const std::smatch smCount;
  std::smatch sm;
  if (std::regex_search(hrQuiet.hr_strOutput, sm, std::regex(R"(missing resources: (\d+))"))) {
    // Every counted file is listed in the verbose run.
    size_t ctListed = 0;
    for (size_t i = hrVerbose.hr_strOutput.find(": using a stand-in"); i != std::string::npos;
         i = hrVerbose.hr_strOutput.find(": using a stand-in", i + 1)) {
      ctListed++;
    }
    EXPECT_EQ(ctListed, std::stoul(sm[1].str()));
  }
}

} // namespace

namespace {

TEST_F(HostTest, SymbolsListsWhatTheClassHooksDeclared) {
  const HostRun hr = RunHost({"symbols", "hud_*"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  EXPECT_TRUE(HasLine(hr.hr_strOutput, R"(^persistent user FLOAT hud_fOpacity\s+= 0\.9$)"))
      << hr.hr_strOutput;
  EXPECT_TRUE(HasLine(hr.hr_strOutput, R"(^INDEX hud_bShowAll\s+= 1$)")) << hr.hr_strOutput;
  EXPECT_EQ(hr.hr_strOutput.find("ctl_"), std::string::npos);
  const HostRun hrAll = RunHost({"symbols"});
  EXPECT_TRUE(HasLine(hrAll.hr_strOutput, R"(^user INDEX ctl_bSelectWeapon\[31\]\s+= \{)"))
      << hrAll.hr_strOutput;
  EXPECT_TRUE(HasLine(hrAll.hr_strOutput, R"(^INDEX\(INDEX, INDEX, INDEX, INDEX\) SetPlayerAppearance$)"))
      << hrAll.hr_strOutput;
}

} // namespace

namespace {

// The cut sequence's world: a touch field and a trigger start a chain that walks the player to a marker and
// stops it, has it step back and look around, pick an item and record its statistics, and then hands it back
// its controls.
TEST_F(HostTest, CutSequenceWorldWalksThePlayerThroughItsChain) {
  const HostRun hr = RunHost({"run", "Worlds/CutSequence.world", "--seconds", "9"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectLines(
      hr.hr_strOutput,
      {
          // Started by the trigger the player's touch field set off.
          R"(^\[  1\.00\] Event EAutoAction to Player \d+$)",
          // Walking at half speed, stopping dead at the marker, then stepping back and looking around.
          R"(^\[  1\.00\] Player 'Hero' animation: legs 9, body 1$)",
          R"(^\[  2\.\d\d\] Player 'Hero' animation: legs 2, body 52$)",
          R"(^\[  2\.\d\d\] Player 'Hero' animation: legs 1, body 51$)",
          // Bending for the item, the colt put away for the hand.
          R"(^\[  3\.\d\d\] Player 'Hero' animation: legs 29, body 55$)",
          // The chain has ended: the player animates itself again, standing 2.65 m back from the marker.
          R"(^\[  7\.\d\d\] Player 'Hero' animation: legs 1, body 1$)",
          R"(^\[  9\.00\] Player 'Hero' at \(0\.00, 0\.01, 2\.6\d\) box 0 on ground$)",
          R"(^  warnings:\s+0$)",
      });
  // Once: the field does not set the chain off again while the player stands in it.
  EXPECT_EQ(CountOf(hr.hr_strOutput, "Event EAutoAction"), 1U) << hr.hr_strOutput;
}

// After the chain, the cut sequence's props: the crate bus rides its moving brush with its trail on from 9 s
// and blows up on its trigger at 12 s, throwing its 24 heads, and is gone two seconds later; the fireworks
// burst twice (a picture of a frame shows the sparks against one without them); the album turns its pages
// from the first to the last, one about every two seconds.
TEST_F(HostTest, CutSequenceWorldShowsItsProps) {
  const HostRun hr = RunHost({"run", "Worlds/CutSequence.world", "--seconds", "26"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectLines(hr.hr_strOutput, {
                                   R"(^\[  9\.10\] Event EEnvironmentStart to CrateBus \d+$)",
                                   R"(^\[ 10\.60\] Fireworks \d+ property 0x2680C = 10\.6$)",
                                   R"(^\[ 11\.60\] Fireworks \d+ property 0x2680C = 11\.6$)",
                                   R"(^\[ 12\.10\] Event EStop to CrateBus \d+$)",
                                   R"(^\[ 12\.10\] Debris \d+ thrown at \S+ m/s by CrateBus \d+$)",
                                   R"(^\[ 14\.10\] CrateBus \d+ ends$)",
                                   // The first page (0x2660D) turns at 11.2 s, the last (0x26614) at 25.9 s.
                                   R"(^\[ 11\.20\] PhotoAlbum \d+ property 0x26603 = 157197$)",
                                   R"(^\[ 25\.90\] PhotoAlbum \d+ property 0x26603 = 157204$)",
                                   R"(^  warnings:\s+0$)",
                               });
  // Every head thrown, two bursts, eight pages, one stop; and the chain's course as it was.
  ExpectCounts(hr.hr_strOutput, {{"by CrateBus", 24},
                                 {"Fireworks", 2},
                                 {"PhotoAlbum", 8},
                                 {"Event EStop", 1},
                                 {"Event EAutoAction", 1}});

  // The sparks of the first burst, white, above the horizon where the picture without the rockets shows sky.
  std::string strWorld = ReadFile(fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "CutSequence.world");
  for (const char *strTrigger : {"  name \"Rockets Fire\"\n  \"Target 01\" = @Rockets\n",
                                 "  name \"Rockets Again\"\n  \"Target 01\" = @Rockets\n"}) {
    const size_t i = strWorld.find(strTrigger);
    ASSERT_NE(i, std::string::npos) << strTrigger;
    strWorld.insert(i + std::string(strTrigger).size(),
                    "  \"Event type Target 01\" = \"Don't send event\"\n");
  }
  const fs::path pathQuiet = WriteFile("NoRockets.world", strWorld);
  auto picture = [&](const std::string &strWorldFile, const std::string &strName) {
    return Picture(strName, {strWorldFile, "--seconds", "11", "--frame", "10.9", "--no-hud"});
  };
  const CRaster raSparks = picture("Worlds/CutSequence.world", "Sparks.png");
  const CRaster raQuiet = picture(pathQuiet.string(), "NoSparks.png");
  const INDEX ctSparkPixels =
      CountPixelsWhere(raSparks.ra_pixWidth, raSparks.ra_pixHeight / 2, [&](INDEX i, INDEX j) {
        return Brighter(RgbAt(raSparks, i, j), 240) && raSparks.GetPixel(i, j) != raQuiet.GetPixel(i, j);
      });
  EXPECT_GT(ctSparkPixels, 2000);
}

} // namespace

namespace {

// The final boss's world: triggered, the boss rises, walks to the square with its footsteps hurting under its
// feet, shaking the view and sounding, smashes the tower (which falls as a pylon), roars, walks on, and at
// the armoury marker its trigger orders the grab of the lower weapons; the cue's jump lands it in the pyramid
// with a far shake, and it roars and grabs both pairs of weapons there.
TEST_F(HostTest, FinalBossWorldShowsTheCityWalkAndTheJumpIntoThePyramid) {
  const HostRun hr = RunHost({"run", "Worlds/FinalBoss.world", "--seconds", "57"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  const std::vector<const char *> astrInOrder = {
      R"(^\[  1\.00\] Event ETrigger to Devil \d+$)",
      R"(^\[  2\.00\] Sound ".*Devil\\Sounds\\Getup\.wav" from Devil \d+$)",
      // The first step of the walk: the left foot's damage, its sound and the near shake from the step's
      // time.
      R"(^\[  5\.40\] Damage 1000\.0 Impact to Devil \d+ from Devil \d+, health 40000\.0$)",
      R"(^\[  5\.40\] Sound ".*Devil\\Sounds\\WalkL\.wav" from Devil \d+$)",
      R"(^\[  5\.40\] WorldSettingsController \d+ property 0x25D14 = 5\.4$)",
      R"(^\[  5\.40\] WorldSettingsController \d+ property 0x25D1A = 2\.5$)",
      R"(^\[  7\.05\] Damage 1000\.0 Impact to Devil \d+ from Devil \d+, health 40000\.0$)",
      R"(^\[  7\.05\] Sound ".*Devil\\Sounds\\WalkR\.wav" from Devil \d+$)",
      R"(^\[  7\.05\] WorldSettingsController \d+ property 0x25D14 = 7\.05$)",
      R"(^\[ 13\.65\] Sound ".*Devil\\Sounds\\Smash\.wav" from Devil \d+$)",
      R"(^\[ 14\.35\] Effector \d+ starts at \(-20\.00, 0\.00, -300\.00\)$)",
      R"(^\[ 16\.60\] Sound ".*Devil\\Sounds\\Anger0[12]\.wav" from Devil \d+$)",
      R"(^\[ 19\.50\] Sound ".*Devil\\Sounds\\WalkL\.wav" from Devil \d+$)",
      R"(^\[ 24\.80\] Event EDevilCommand to Devil \d+$)",
      R"(^\[ 27\.70\] Sound ".*Devil\\Sounds\\GrabWeaponsLower\.wav" from Devil \d+$)",
      R"(^\[ 40\.00\] Event EDevilCommand to Devil \d+$)",
      R"(^\[ 40\.00\] Sound ".*Devil\\Sounds\\Enter\.wav" from Devil \d+$)",
      R"(^\[ 47\.70\] WorldSettingsController \d+ property 0x25D14 = 47\.7$)",
      R"(^\[ 47\.70\] WorldSettingsController \d+ property 0x25D1A = 3\.75$)",
      R"(^\[ 50\.35\] Sound ".*Devil\\Sounds\\Anger0[12]\.wav" from Devil \d+$)",
      R"(^\[ 52\.85\] Sound ".*Devil\\Sounds\\GrabWeaponsLower\.wav" from Devil \d+$)",
      R"(^\[ 54\.35\] Sound ".*Devil\\Sounds\\GrabWeaponsUpper\.wav" from Devil \d+$)",
  };
  ExpectLinesInOrder(hr.hr_strOutput, astrInOrder);
  ExpectLines(hr.hr_strOutput, {R"(^  warnings:\s+0$)"});
  // Two commands: the armoury's grab and the cue's jump; the boss's own feet never hurt it.
  EXPECT_EQ(CountOf(hr.hr_strOutput, "Event EDevilCommand"), 2U) << hr.hr_strOutput;
  EXPECT_FALSE(HasLine(hr.hr_strOutput, R"(Impact to Devil \d+ from Devil \d+, health (?!40000\.0))"))
      << hr.hr_strOutput;
}

// The armed boss's world: teleported and armed with all four weapons, it fights the player at medium power:
// three lava bombs thrown at him (each lands on him), a volley of thirty lasers, three beam bursts that hurt
// him for every tick of their burn but the second's, which he side-steps and whose sparks trail after him,
// and a breath of three guided shots. No resource is missing.
TEST_F(HostTest, FinalBossFightWorldShowsTheAttacks) {
  const HostRun hr = RunHost({"run", "Worlds/FinalBossFight.world", "--seconds", "50"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectLines(hr.hr_strOutput,
              {
                  R"(^\[  1\.00\] Event EDevilCommand to Devil \d+$)",
                  R"(^\[ 20\.40\] Sound ".*Devil\\Sounds\\LavaBomb\.wav" from Devil \d+$)",
                  R"(^\[ 20\.40\] Projectile \d+ thrown at 51\.82 m/s by Devil \d+$)",
                  R"(^\[ 22\.05\] Damage 20\.0 Projectile to Player \d+ from Devil \d+, health 200\.0$)",
                  R"(^\[ 27\.40\] Sound ".*Devil\\Sounds\\Laser\.wav" from Devil \d+$)",
                  R"(^\[ 27\.40\] Projectile \d+ starts at .*$)",
                  R"(^\[ 35\.85\] Sound ".*Devil\\Sounds\\SpiritBeam\.wav" from Devil \d+$)",
                  R"(^\[ 35\.85\] Damage 5\.0 Bullet to Player \d+ from Devil \d+, health 200\.0$)",
                  R"(^\[ 35\.85\] Effector \d+ starts at \(0\.00, 1\.01, 0\.00\)$)",
                  R"(^\[ 37\.80\] Effector \d+ starts at \(1\.09, 1\.01, 0\.00\)$)",
                  R"(^\[ 38\.45\] Effector \d+ starts at \(6\.09, 1\.01, 0\.00\)$)",
                  R"(^\[ 43\.30\] Sound ".*Devil\\Sounds\\AttackBreathStart\.wav" from Devil \d+$)",
                  R"(^\[ 44\.75\] Sound ".*Devil\\Sounds\\BreathProjectile\.wav" from Devil \d+$)",
                  R"(^\[ 44\.75\] Projectile \d+ starts at \(1\.79, 70\.00, 79\.27\)$)",
                  R"(^  warnings:\s+0$)",
              });
  // Fifteen ticks of burn in each of the first and third beam bursts; no rocket among the draws.
  ExpectCounts(hr.hr_strOutput, {{"Sounds\\LavaBomb.wav", 3},
                                 {"thrown at 51.82 m/s by Devil", 3},
                                 {"Sounds\\Laser.wav", 30},
                                 {"Sounds\\SpiritBeam.wav", 3},
                                 {"Damage 5.0 Bullet to Player", 30},
                                 {"Sounds\\BreathProjectile.wav", 3},
                                 {"Sounds\\RocketLauncher.wav", 0}});
}

// The summoner appears on its cue, counts the fuss every second from the end of its appearance on, summons
// once a stay (small in a crowded arena, else by its health), and ends each stay with the order to teleport:
// it dissolves, and a few seconds later materialises again. The last blow starts its long death.
TEST_F(HostTest, SummonerWorldShowsItsSummoningsTeleportsAndDeath) {
  const HostRun hr = RunHost({"run", "Worlds/Summoner.world", "--seconds", "100"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectLines(
      hr.hr_strOutput,
      {
          R"(^\[  1\.20\] Event ETrigger to Summoner \d+$)",
          R"(^\[  1\.20\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\Materialize\.wav" from Summoner \d+$)",
          R"(^\[  4\.20\] Event EReminder to Summoner \d+$)",
          // The beast crowds the arena: a laugh and a small summoning.
          R"(^\[  4\.25\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\Laugh\.wav" from Summoner \d+$)",
          R"(^\[  7\.15\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\Fire\.wav" from Summoner \d+$)",
          R"(^\[ 17\.20\] Damage 2000\.0 Bullet to Summoner \d+ from Player \d+, health 13000\.0$)",
          R"(^\[ 21\.35\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\Fire\.wav" from Summoner \d+$)",
          R"(^\[ 36\.60\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\Fire\.wav" from Summoner \d+$)",
          // Its own summonings crowd it in turn.
          R"(^\[ 50\.15\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\Laugh\.wav" from Summoner \d+$)",
          R"(^\[ 65\.20\] Damage 100000\.0 Bullet to Summoner \d+ from Player \d+, health -97000\.0$)",
          R"(^\[ 65\.20\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\LastWords\.wav" from Summoner \d+$)",
          R"(^\[ 75\.70\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\Tremors\.wav" from Summoner \d+$)",
          R"(^\[ 79\.45\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\Explode\.wav" from Summoner \d+$)",
          R"(^\[ 79\.45\] Sound "ModelsZT\\Enemies\\Summoner\\Sounds\\Chimes\.wav" from Summoner \d+$)",
          R"(^  warnings:\s+0$)",
      });
  ExpectCounts(
      hr.hr_strOutput,
      {
          {"Event ETrigger", 1U},
          // Four stays end in the order to teleport; the fifth in the death, whose teleport plays no sound.
          {"Event ESummonerTeleport", 4U},
          {"Sounds\\Teleport.wav", 4U},
          {"Sounds\\Fire.wav", 4U},
          {"Sounds\\Materialize.wav", 5U},
          {"Sounds\\Laugh.wav", 2U},
          {"Event EReminder", 100U},
      });
}

} // namespace

namespace {

// The air elemental appears on its cue and fights from where it stands: a throw of three twisters, its
// volleys of five blasts once its pause has passed, each blow's health marks triggering in order, the marks
// at 80, 60 and 40 per cent growing it to 25, 50 and 100 (no blow takes it below the next stage meanwhile:
// the blow at 15 s leaves its health), a growth cutting a volley's wind-up short, and the last blow its death
// with the explosion 3.9 s on.
TEST_F(HostTest, AirElementalWorldShowsItsTriggersGrowthVolleysAndTwisters) {
  const HostRun hr = RunHost({"run", "Worlds/AirElemental.world", "--seconds", "60"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectLines(
      hr.hr_strOutput,
      {
          R"(^\[  1\.20\] Event ETrigger to AirElemental \d+$)",
          R"(^\[  5\.25\] Sound "ModelsZT\\Enemies\\AirElemental\\Sounds\\Fire\.wav" from AirElemental \d+$)",
          R"(^\[  8\.20\] Damage 2000\.0 Explosion to AirElemental \d+ from Player \d+, health 13000\.0$)",
          R"(^\[  9\.25\] Twister \d+ starts at .*$)",
          R"(^\[ 12\.20\] Damage 2000\.0 Explosion to AirElemental \d+ from Player \d+, health 11000\.0$)",
          R"(^\[ 12\.20\] Event EElementalGrow to AirElemental \d+$)",
          R"(^\[ 12\.20\] Sound "ModelsZT\\Enemies\\AirElemental\\Sounds\\Anger\.wav" from AirElemental \d+$)",
          R"(^\[ 15\.20\] Damage 5000\.0 Explosion to AirElemental \d+ from Player \d+, health 11000\.0$)",
          R"(^\[ 18\.50\] AirElemental \d+ property 0x15B1E = 25$)",
          R"(^\[ 19\.55\] Sound "ModelsZT\\Enemies\\AirElemental\\Sounds\\BlastFire\.wav" from AirElemental \d+$)",
          R"(^\[ 21\.35\] Projectile \d+ starts at .*$)",
          R"(^\[ 21\.75\] Projectile \d+ starts at .*$)",
          R"(^\[ 23\.20\] Event EElementalGrow to AirElemental \d+$)",
          R"(^\[ 23\.20\] AirElemental \d+ property 0x15B23 = 1$)",
          R"(^\[ 29\.50\] AirElemental \d+ property 0x15B1E = 50$)",
          R"(^\[ 34\.05\] Twister \d+ starts at .*$)",
          R"(^\[ 36\.10\] Sound "ModelsZT\\Enemies\\AirElemental\\Sounds\\BlastFire\.wav" from AirElemental \d+$)",
          R"(^\[ 36\.20\] AirElemental \d+ property 0x15B23 = 2$)",
          R"(^\[ 42\.50\] AirElemental \d+ property 0x15B1E = 100$)",
          R"(^\[ 44\.85\] Projectile \d+ starts at .*$)",
          R"(^\[ 51\.20\] Damage 100000\.0 Explosion to AirElemental \d+ from Player \d+, health -95000\.0$)",
          R"(^\[ 51\.20\] Sound "ModelsZT\\Enemies\\AirElemental\\Sounds\\Death\.wav" from AirElemental \d+$)",
          R"(^\[ 55\.10\] Sound "ModelsZT\\Enemies\\AirElemental\\Sounds\\Explosion\.wav" from AirElemental \d+$)",
          R"(^  warnings:\s+0$)",
      });
  // The marks, each once: 90 at the first blow, 80 at the second, 70 and 60, 50 and 40, and the last four at
  // the death.
  for (const char *strAt : {"8.20", "12.20", "23.20", "36.20", "51.20"}) {
    SCOPED_TRACE(strAt);
    EXPECT_GT(CountOf(hr.hr_strOutput, std::string(strAt) + "] Event ETrigger to Trigger "), 0U);
  }
  ExpectCounts(hr.hr_strOutput,
               {
                   {"Event ETrigger to Trigger ", 10U + 7U},
                   {"Event EElementalGrow", 3U},
                   {"Sounds\\Anger.wav", 3U},
                   // Two throws of three twisters; a third is cut short by the death.
                   {"Sounds\\Fire.wav", 4U},
                   {"] Twister ", 2U * (3U + 3U)},
                   // Two volleys of five blasts; the wind-up of a third is cut short by a growth.
                   {"Sounds\\BlastFire.wav", 3U},
                   {"] Projectile ", 2U * (5U + 5U)},
               });
}

// Once it has appeared its swirl of white wind is what the player sees of it: the picture of a frame holds
// pale pixels that the same world, with the elemental never triggered, lacks; the same run draws the same
// picture.
TEST_F(HostTest, AirElementalWorldShowsItsSwirlInAPicture) {
  std::string strWorld = ReadFile(fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "AirElemental.world");
  const std::string strCue = "  \"Target 01\" = @Elemental\n";
  const size_t iCue = strWorld.find(strCue);
  ASSERT_NE(iCue, std::string::npos);
  const fs::path pathUntriggered =
      WriteFile("Untriggered.world", std::string(strWorld).erase(iCue, strCue.size()));
  auto picture = [&](const std::string &strWorldFile, const std::string &strName) {
    return PictureFile(strName, {strWorldFile, "--seconds", "7", "--frame", "6.0", "--no-hud"});
  };
  const std::string strElemental = (fs::path(VARDEX_SOURCE_DIR) / "Worlds" / "AirElemental.world").string();
  const fs::path pathWith = picture(strElemental, "Swirl.png");
  const fs::path pathAgain = picture(strElemental, "Again.png");
  const fs::path pathWithout = picture(pathUntriggered.string(), "NoSwirl.png");
  const CRaster raWith = CRaster::ReadPNG_t(CTString(pathWith.string().c_str()));
  const CRaster raWithout = CRaster::ReadPNG_t(CTString(pathWithout.string().c_str()));
  ASSERT_EQ(raWith.ra_pixWidth, raWithout.ra_pixWidth);
  ASSERT_EQ(raWith.ra_pixHeight, raWithout.ra_pixHeight);
  const INDEX ctSwirl = CountPixelsWhere(raWith.ra_pixWidth, raWith.ra_pixHeight, [&](INDEX i, INDEX j) {
    return Brighter(RgbAt(raWith, i, j), 200) && !Brighter(RgbAt(raWithout, i, j), 200);
  });
  EXPECT_GT(ctSwirl, 1000);
  EXPECT_EQ(ReadFile(pathAgain), ReadFile(pathWith));
}

} // namespace

namespace {

// The larva's arena: the player's colt takes each battery through its two damage steps (three blasts each)
// to its shutdown (three more), one by one, and the charger loses its power at the check after the last one.
TEST_F(HostTest, LarvaWorldShowsTheBatteriesStepsShutdownsAndTheChargersLossOfPower) {
  const HostRun hr = RunHost({"run", "Worlds/Larva.world", "--seconds", "21"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectLines(
      hr.hr_strOutput,
      {
          R"(^\[  0\.60\] Event ETrigger to MechaLarvaCharger \d+$)",
          R"(^\[  0\.60\] Sound ".*FloorChargerHum\.wav" from MechaLarvaCharger \d+$)",
          R"(^\[  1\.95\] Sound ".*_Explosion02\.wav" from BasicEffect \d+$)",
          R"(^\[  1\.95\] Damage 20\.0 Bullet to MechaLarvaBattery \d+ from Player \d+, health 60\.0$)",
          R"(^\[  3\.85\] Sound ".*_Explosion02\.wav" from BasicEffect \d+$)",
          R"(^\[  3\.85\] Damage 20\.0 Bullet to MechaLarvaBattery \d+ from Player \d+, health 20\.0$)",
          R"(^\[  4\.80\] Sound ".*WallChargerShutdown\.wav" from MechaLarvaBattery \d+$)",
          R"(^\[  8\.95\] Sound ".*_Explosion02\.wav" from BasicEffect \d+$)",
          R"(^\[ 10\.85\] Sound ".*_Explosion02\.wav" from BasicEffect \d+$)",
          R"(^\[ 11\.80\] Sound ".*WallChargerShutdown\.wav" from MechaLarvaBattery \d+$)",
          R"(^\[ 15\.95\] Sound ".*_Explosion02\.wav" from BasicEffect \d+$)",
          R"(^\[ 17\.85\] Sound ".*_Explosion02\.wav" from BasicEffect \d+$)",
          R"(^\[ 18\.80\] Sound ".*WallChargerShutdown\.wav" from MechaLarvaBattery \d+$)",
          R"(^\[ 19\.10\] Sound ".*FloorChargerShutdown\.wav" from MechaLarvaCharger \d+$)",
          R"(^\[ 19\.10\] Event EActivateBeam to MechaLarvaCharger \d+$)",
          R"(^  warnings:\s+0$)",
      });
  EXPECT_EQ(CountOf(hr.hr_strOutput, "WallChargerShutdown.wav"), 3U) << hr.hr_strOutput;
  // Three blasts at each battery's two steps and its shutdown; the larva's plasma and offspring blast too,
  // at other moments.
  size_t ctBatteryBlasts = 0;
  for (const char *strAt : {"1.95", "3.85", "4.80", "8.95", "10.85", "11.80", "15.95", "17.85", "18.80"}) {
    ctBatteryBlasts +=
        CountOf(hr.hr_strOutput, std::string(strAt) + "] Sound \"Sounds\\Weapons\\_Explosion02.wav\"");
  }
  EXPECT_EQ(ctBatteryBlasts, 27U) << hr.hr_strOutput;
  EXPECT_EQ(CountOf(hr.hr_strOutput, "FloorChargerShutdown.wav"), 1U) << hr.hr_strOutput;
}

// The larva's fight in the same arena, in its order: woken at 2 s it flies to its grid and after the player;
// a shot takes it below two thirds and its right arm goes; below 70 per cent it goes for the charger, takes
// its pose and has the beam raised; the last battery's end cuts the recharge short and sends it back to the
// player; two shots take it below a third, its left arm goes and its lasers unfold, warn and fire; a last
// shot kills it, and the charger's beam is ordered off at the end of its eight explosions.
TEST_F(HostTest, LarvaWorldShowsTheLarvasFightToItsEnd) {
  const HostRun hr = RunHost({"run", "Worlds/Larva.world", "--seconds", "40"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  const std::vector<const char *> astrInOrder = {
      R"(^\[  2\.10\] Event ETrigger to MechaLarva \d+$)",
      R"(^\[  2\.10\] Sound ".*Chirp\.wav" from MechaLarva \d+$)",
      R"(^\[  5\.85\] MechaLarva \d+ property 0x15A0A = @Grid 30 0$)",
      R"(^\[  6\.00\] Damage 11000\.0 Bullet to MechaLarva \d+ from Damager \d+, health 12740\.0$)",
      R"(^\[  6\.00\] Event ELarvaArmDestroyed to MechaLarva \d+$)",
      R"(^\[  6\.00\] Sound ".*ArmDestroy\.wav" from MechaLarva \d+$)",
      R"(^\[  6\.30\] MechaLarva \d+ property 0x15A12 = 2 ""$)",
      R"(^\[ 13\.75\] MechaLarva \d+ property 0x15A0A = @Grid 0 0$)",
      R"(^\[ 15\.30\] Event ELarvaRechargePose to MechaLarva \d+$)",
      R"(^\[ 17\.30\] Event EActivateBeam to MechaLarvaCharger \d+$)",
      R"(^\[ 19\.10\] Sound ".*FloorChargerShutdown\.wav" from MechaLarvaCharger \d+$)",
      R"(^\[ 19\.30\] Event ELarvaRechargePose to MechaLarva \d+$)",
      R"(^\[ 19\.30\] MechaLarva \d+ property 0x15A12 = 1 ""$)",
      R"(^\[ 22\.00\] Damage 4545\.0 Bullet to MechaLarva \d+ from Damager \d+, health 9840\.3$)",
      R"(^\[ 23\.00\] Damage 6100\.0 Bullet to MechaLarva \d+ from Damager \d+, health 5814\.3$)",
      R"(^\[ 23\.00\] Event ELarvaArmDestroyed to MechaLarva \d+$)",
      R"(^\[ 25\.00\] Sound ".*DeployLaser\.wav" from MechaLarva \d+$)",
      R"(^\[ 25\.55\] Sound ".*LaserCharge\.wav" from MechaLarva \d+$)",
      R"(^\[ 28\.55\] Damage 25\.0 Burning to .* from MechaLarva \d+, health .*$)",
      R"(^\[ 34\.00\] Event EDeath to MechaLarva \d+$)",
      R"(^\[ 34\.00\] Sound ".*MechaLarva\\Sounds\\Death\.wav" from MechaLarva \d+$)",
      R"(^\[ 37\.20\] Event EActivateBeam to MechaLarvaCharger \d+$)",
  };
  ExpectLinesInOrder(hr.hr_strOutput, astrInOrder);
  ExpectLines(hr.hr_strOutput, {R"(^  warnings:\s+0$)"});
  EXPECT_EQ(CountOf(hr.hr_strOutput, "ArmDestroy.wav"), 2U) << hr.hr_strOutput;
  // After its death sequence it is gone: nothing reaches it any more.
  EXPECT_FALSE(HasLine(hr.hr_strOutput, R"(^\[ (3[89]|37\.[3-9])\d*.* to MechaLarva )")) << hr.hr_strOutput;
}

// In the tower's room after the yard's show: the demo player steps up to the gate and uses it; the gate names
// the lever, so the lever turns on and opens the gate. It walks north through the locked doorway, which takes
// its wooden cross and sets the vent's arc shot off at it, to the wall behind the leaf, and back through the
// leaf, which the doorway, automatic now, opens again after it closed. The vent throws its slow comets from
// 41.55 s.
TEST_F(HostTest, DemoTowerLeverOpensTheGateAndTheCrossOpensTheDoorway) {
  const HostRun hr = RunHost({"run", "--seconds", "51"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectLines(hr.hr_strOutput,
              {
                  R"(^\[ 40\.00\] Player 'Scout' at \(-6\.00, 0\.01, -3\.49\) box 0 on ground$)",
                  R"(^\[ 40\.50\] Event ETrigger to Switch \d+$)",
                  R"(^\[ 41\.55\] Projectile \d+ thrown at [6-8]\.\d\d m/s by nobody$)",
                  R"(^\[ 42\.60\] Player \d+ property 0x19105 = 0$)",
                  R"(^\[ 42\.60\] Projectile \d+ thrown at 1\d\.\d\d m/s by nobody$)",
                  R"(^\[ 43\.05\] Projectile \d+ thrown at [6-8]\.\d\d m/s by nobody$)",
                  R"(^\[ 43\.45\] Damage [\d.]+ Projectile to Player \d+ from Eruptor \d+, health [\d.]+$)",
                  R"(^\[ 44\.55\] Projectile \d+ thrown at [6-8]\.\d\d m/s by nobody$)",
                  R"(^\[ 45\.00\] Player 'Scout' at \(-6\.55, 0\.01, -9\.59\) box 0 on ground$)",
                  R"(^\[ 49\.00\] Player 'Scout' at \(-6\.55, 0\.01, -6\.45\) box 0 on ground$)",
                  R"(^\[ 51\.00\] Player 'Scout' at \(-6\.55, 0\.01, -5\.54\) box 0 on ground$)",
                  R"(^  warnings:\s+0$)",
              });
  // Stopped at 45.5 s, the vent throws three comets and the one arc shot.
  std::istringstream strmLines(hr.hr_strOutput);
  INDEX ctVentThrows = 0;
  for (std::string strLine; std::getline(strmLines, strLine);)
    ctVentThrows +=
        std::regex_search(strLine, std::regex(R"(^\[ 4\d\.\d\d\] Projectile \d+ thrown at .* by nobody$)"));
  EXPECT_EQ(ctVentThrows, 4) << hr.hr_strOutput;
}

} // namespace

namespace {

// The final fight over the pyramid, in its order: the boss worn down in the pyramid fight, the ship
// activated, stopped over it and triggered to open its plates and fire; the beam hurts the boss 62.5 a tick,
// each hit followed by the beam's event, and holds it wounded; when the beam is gone the boss regenerates out
// of it; the second beam holds it again, a damager hurts it while held, and it dies, falls and vanishes.
TEST_F(HostTest, FinalFightWorldHoldsTheBossInTheBeamUntilItDies) {
  const HostRun hr = RunHost({"run", "Worlds/FinalFight.world", "--seconds", "46"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  ExpectLines(hr.hr_strOutput, {R"(^  warnings:\s+0$)"});
  const std::vector<const char *> astrInOrder = {
      R"(^\[  1\.00\] Event EEnvironmentStart to Devil \d+$)",
      R"(^\[  1\.00\] Event EActivate to PyramidSpaceShip \d+$)",
      R"(^\[  2\.00\] Damage 28000\.0 Bullet to Devil \d+ from Damager \d+, health 12000\.0$)",
      R"(^\[  4\.00\] Event ETrigger to PyramidSpaceShip \d+$)",
      R"(^\[  4\.00\] Sound ".*SSPlates\.wav" from PyramidSpaceShip \d+$)",
      R"(^\[  5\.00\] Event ETrigger to PyramidSpaceShip \d+$)",
      R"(^\[  5\.05\] Sound ".*Warmup\.wav" from PyramidSpaceShip \d+$)",
      R"(^\[  9\.55\] Sound ".*LaserBeam\.wav" from PyramidSpaceShip \d+$)",
      R"(^\[  9\.60\] Damage 62\.5 Bullet to Devil \d+ from PyramidSpaceShip \d+, health 122\d\d\.\d$)",
      R"(^\[  9\.60\] Event EHitBySpaceShipBeam to Devil \d+$)",
      R"(^\[  9\.60\] Sound ".*Devil\\Sounds\\Wound\.wav" from Devil \d+$)",
      R"(^\[ 17\.55\] Damage 62\.5 Bullet to Devil \d+ from PyramidSpaceShip \d+, health 2\d\d\d\.\d$)",
      // Half a second after the last hit, below 5000: the fast regeneration.
      R"(^\[ 18\.05\] Event ERegenerationImpuls to Devil \d+$)",
      R"(^\[ 18\.05\] Sound ".*Devil\\Sounds\\Heal\.wav" from Devil \d+$)",
      R"(^\[ 24\.00\] Event ETrigger to PyramidSpaceShip \d+$)",
      R"(^\[ 28\.60\] Damage 62\.5 Bullet to Devil \d+ from PyramidSpaceShip \d+, health 12\d\d\d\.\d$)",
      R"(^\[ 31\.00\] Damage 5000\.0 Bullet to Devil \d+ from Damager \d+, health 4\d\d\d\.\d$)",
      R"(^\[ 34\.70\] Event EDeath to Devil \d+$)",
      R"(^\[ 34\.70\] Sound ".*Devil\\Sounds\\Death\.wav" from Devil \d+$)",
      R"(^\[ 44\.25\] Sound ".*Devil\\Sounds\\Disappear\.wav" from Devil \d+$)",
      R"(^\[ 44\.50\] Sound ".*Devil\\Sounds\\DeathParticles\.wav" from Devil \d+$)",
  };
  ExpectLinesInOrder(hr.hr_strOutput, astrInOrder);
  // Each beam burns 8 s, about 160 hits of 62.5 each, every one followed by the beam's event.
  const size_t ctHits = CountOf(hr.hr_strOutput, "Damage 62.5 Bullet to Devil");
  EXPECT_GE(ctHits, 320U);
  EXPECT_LE(ctHits, 340U);
  EXPECT_EQ(CountOf(hr.hr_strOutput, "Event EHitBySpaceShipBeam to Devil"), ctHits);
  // Regenerated out of the first beam's hold, not out of the second.
  EXPECT_EQ(CountOf(hr.hr_strOutput, "Event ERegenerationImpuls"), 1U);
  EXPECT_EQ(CountOf(hr.hr_strOutput, "Event EDeath to Devil"), 1U);
}

// The boss's death glares: at 44.5 s, when the glare is full, the view is washed out to a pale white, all but
// the heads-up display's small panels; a moment before it began it is not.
TEST_F(HostTest, FinalFightWorldShowsTheDeathsGlare) {
  // The glare is laid over the view with the heads-up display.
  auto picture = [&](const char *strFrame, const std::string &strName) {
    return Picture(strName, {"Worlds/FinalFight.world", "--seconds", "45", "--frame", strFrame});
  };
  // The share of the picture's pixels that are pale: every channel above 200.
  auto pale = [](const CRaster &ra) {
    const INDEX ct = CountPixelsWhere(ra.ra_pixWidth, ra.ra_pixHeight,
                                      [&](INDEX i, INDEX j) { return Brighter(RgbAt(ra, i, j), 200); });
    return FLOAT(ct) / FLOAT(ra.ra_pixWidth * ra.ra_pixHeight);
  };
  const CRaster raBefore = picture("44.0", "Before.png");
  const CRaster raGlare = picture("44.5", "Glare.png");
  EXPECT_LT(pale(raBefore), 0.2f) << pale(raBefore);
  EXPECT_GT(pale(raGlare), 0.9f) << pale(raGlare);
}

// The quarry, in its order: the trigger pushes the stone off its ledge and it starts rolling; it knocks down
// the slope and off the deflector (contact, damage to the ground, knock); it crushes the quarryman; his fall
// sets off the breaker, whose blow breaks the stone into its twelve pieces; its death target opens the sky,
// and the meteors start far up over the northern end and blast there, all within the two seconds the sky is
// open and those they take to fall.
TEST_F(HostTest, QuarryWorldShowsTheStonesRollCrushAndBreakThenTheMeteorShower) {
  const HostRun hr = RunHost({"run", "Worlds/Quarry.world", "--seconds", "16"});
  ASSERT_EQ(hr.hr_iExit, 0) << hr.hr_strOutput;
  const std::vector<const char *> astrInOrder = {
      R"(^\[  1\.10\] Event ETrigger to RollingStone \d+$)",
      R"(^\[  1\.10\] Sound "Sounds\\Misc\\RollingStoneEnvironment\.wav" from RollingStone \d+$)",
      R"(^\[  2\.00\] Event ETouch to RollingStone \d+$)",
      R"(^\[  2\.00\] Damage [\d.]+ Cannon ball to WorldBase \d+ from RollingStone \d+$)",
      R"(^\[  2\.00\] Sound "Sounds\\Misc\\RollingStone\.wav" from RollingStone \d+$)",
      R"(^\[  4\.15\] Event ETouch to RollingStone \d+$)",
      R"(^\[  4\.15\] Sound "Sounds\\Misc\\RollingStone\.wav" from RollingStone \d+$)",
      R"(^\[  9\.65\] Event ETouch to RollingStone \d+$)",
      R"(^\[  9\.65\] Damage 119\.2 Cannon ball to Grunt \d+ from RollingStone \d+, health -79\.2$)",
      R"(^\[  9\.65\] Sound ".*Grunt\\Sounds\\Death\.wav" from Grunt \d+$)",
      R"(^\[ 10\.65\] Damage 1000\.0 Squashing to RollingStone \d+ from Damager \d+, health -600\.0$)",
      R"(^\[ 10\.65\] Event EDeath to RollingStone \d+$)",
      R"(^\[ 10\.65\] Debris \d+ thrown at [\d.]+ m/s by RollingStone \d+$)",
      R"(^\[ 11\.30\] Projectile \d+ starts at \(-?[\d.]+, 98\.53, -[3-7]\d\.\d\d\)$)",
      R"(^\[ 12\.30\] Sound "SoundsZT\\Weapons\\MeteorBlast\.wav" from Projectile \d+$)",
  };
  ExpectLinesInOrder(hr.hr_strOutput, astrInOrder);
  ExpectLines(hr.hr_strOutput, {R"(^  warnings:\s+0$)"});
  EXPECT_EQ(CountOf(hr.hr_strOutput, "thrown at"), 12U) << hr.hr_strOutput;
  // Every meteor starts while the sky is open (10.85 s to 12.85 s), and each blasts.
  size_t ctMeteors = 0;
  std::istringstream issAll(hr.hr_strOutput);
  for (std::string str; std::getline(issAll, str);) {
    if (str.find(" starts at ") == std::string::npos) continue;
    ctMeteors++;
    EXPECT_TRUE(std::regex_search(str, std::regex(R"(^\[ 1(0\.(8[5-9]|9)|1\.|2\.([0-7]|8[0-5])))"))) << str;
  }
  EXPECT_GE(ctMeteors, 2U) << hr.hr_strOutput;
  EXPECT_EQ(CountOf(hr.hr_strOutput, "MeteorBlast.wav"), ctMeteors) << hr.hr_strOutput;
}

} // namespace
