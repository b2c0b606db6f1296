// The library's layering: common/ is the ground floor and includes no subsystem folder, and no library file
// includes an engine header outside the engine's public folder. The compiler already refuses the second for
// the library target; the scan names the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path _pathLibrary = fs::path(VARDEX_SOURCE_DIR) / "Sources" / "Vardex";
const fs::path _pathEngineInternal = fs::path(VARDEX_SOURCE_DIR) / "Sources" / "Engine" / "internal";

struct Include {
  fs::path inc_pathFile;
  int inc_iLine;
  std::string inc_strTarget;
  bool inc_bAngle;
};

std::vector<Include> IncludesUnder(const fs::path &pathDir) {
  static const std::regex reInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> ainc;
  for (const fs::directory_entry &de : fs::recursive_directory_iterator(pathDir)) {
    const std::string strExt = de.path().extension().string();
    if (strExt != ".h" && strExt != ".cpp") continue;
    std::ifstream f(de.path());
    std::string strLine;
    for (int iLine = 1; std::getline(f, strLine); iLine++) {
      std::smatch m;
      if (std::regex_search(strLine, m, reInclude))
        ainc.push_back({de.path(), iLine, m[2].str(), m[1] == "<"});
    }
  }
  return ainc;
}

std::string Where(const Include &inc) {
  return fs::relative(inc.inc_pathFile, VARDEX_SOURCE_DIR).string() + ":" + std::to_string(inc.inc_iLine) +
         ": " + inc.inc_strTarget;
}

TEST(IncludeRulesTest, CommonIncludesNoSubsystemFolder) {
  const std::vector<Include> ainc = IncludesUnder(_pathLibrary / "common");
  ASSERT_FALSE(ainc.empty());
  for (const Include &inc : ainc) {
    if (inc.inc_bAngle) continue;
    EXPECT_TRUE(inc.inc_strTarget.starts_with("common/")) << Where(inc);
  }
}

TEST(IncludeRulesTest, LevelIncludesOnlyItsNeighbours) {
  const std::vector<Include> ainc = IncludesUnder(_pathLibrary / "level");
  ASSERT_FALSE(ainc.empty());
  for (const Include &inc : ainc) {
    if (inc.inc_bAngle) continue;
    const std::string &str = inc.inc_strTarget;
    EXPECT_TRUE(str.starts_with("common/") || str.starts_with("level/") || str.starts_with("projectiles/") ||
                str.starts_with("player/"))
        << Where(inc);
  }
}

TEST(IncludeRulesTest, LibraryIncludesNoEngineInternalHeader) {
  ASSERT_TRUE(fs::is_directory(_pathEngineInternal));
  for (const Include &inc : IncludesUnder(_pathLibrary)) {
    if (!inc.inc_strTarget.starts_with("Engine/")) continue;
    EXPECT_FALSE(fs::exists(_pathEngineInternal / inc.inc_strTarget)) << Where(inc);
  }
}

} // namespace
