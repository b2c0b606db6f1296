// The library's layering as checked data: the table below says which folders each folder of the library may
// include, and every include is checked against it (a folder without a row fails until it gets one); no
// library file includes an engine header outside the engine's public folder (the compiler already refuses
// that for the library target; the scan names the file and line). Beside them, the scans of the class
// frame's vocabulary: no class-name literal in a class test (ClassNames.h has the constants) and no engine
// flag word in hexadecimal outside common/EngineFlags.h. The folder READMEs point here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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

// Calls fn(file, line number, line) for every line of the sources under a folder.
template <class Function> void ForEachSourceLine(const fs::path &pathDir, Function fn) {
  for (const fs::directory_entry &de : fs::recursive_directory_iterator(pathDir)) {
    const std::string strExt = de.path().extension().string();
    if (strExt != ".h" && strExt != ".cpp") continue;
    std::ifstream f(de.path());
    std::string strLine;
    for (int iLine = 1; std::getline(f, strLine); iLine++)
      fn(de.path(), iLine, strLine);
  }
}

std::vector<Include> IncludesUnder(const fs::path &pathDir) {
  static const std::regex reInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> ainc;
  ForEachSourceLine(pathDir, [&](const fs::path &pathFile, int iLine, const std::string &strLine) {
    std::smatch m;
    if (std::regex_search(strLine, m, reInclude)) ainc.push_back({pathFile, iLine, m[2].str(), m[1] == "<"});
  });
  return ainc;
}

std::string Where(const Include &inc) {
  return fs::relative(inc.inc_pathFile, VARDEX_SOURCE_DIR).string() + ":" + std::to_string(inc.inc_iLine) +
         ": " + inc.inc_strTarget;
}

// Which folders a folder's files may include (itself always). common/ is the ground floor: it includes no
// subsystem; enemy_ai/ and particles/ sit below player/.
const std::map<std::string, std::set<std::string>> _mapMayInclude = {
    {"common", {}},
    {"items", {"common", "particles", "player", "weapons"}},
    {"particles", {"common", "presentation", "world_fx"}},
    {"presentation", {"common", "enemy_ai", "level", "particles", "projectiles", "world_fx"}},
    {"level", {"common", "items", "particles", "player", "presentation", "projectiles", "world_fx"}},
    {"world_fx", {"common", "enemy_ai", "level", "particles", "presentation"}},
    {"enemy_ai", {"common", "level", "particles", "presentation", "projectiles"}},
    {"enemies", {"common", "enemy_ai", "particles", "presentation", "projectiles", "world_fx"}},
    {"projectiles", {"common", "enemy_ai", "level", "particles", "player", "presentation", "weapons"}},
    {"weapons",
     {"common", "enemy_ai", "items", "level", "player", "presentation", "projectiles", "world_fx"}},
    {"bosses", {"common", "enemy_ai", "level", "particles", "presentation", "projectiles"}},
    {"player",
     {"common", "enemy_ai", "items", "level", "particles", "presentation", "projectiles", "weapons",
      "world_fx"}},
};

// The folder of the library an include names ("player/Player.h" is in player), empty for none.
std::string FolderOf(const std::string &strTarget) {
  const size_t iSlash = strTarget.find('/');
  if (iSlash == std::string::npos) return "";
  const std::string strFolder = strTarget.substr(0, iSlash);
  return fs::is_directory(_pathLibrary / strFolder) ? strFolder : "";
}

TEST(IncludeRulesTest, EveryIncludeIsOneTheTableAllows) {
  std::set<std::string> astrFolders;
  for (const fs::directory_entry &de : fs::directory_iterator(_pathLibrary))
    if (de.is_directory()) astrFolders.insert(de.path().filename().string());
  ASSERT_FALSE(astrFolders.empty());
  for (const std::string &strFolder : astrFolders) {
    const auto itRow = _mapMayInclude.find(strFolder);
    if (itRow == _mapMayInclude.end()) {
      ADD_FAILURE() << "Sources/Vardex/" << strFolder << " has no row in the may-include table";
      continue;
    }
    for (const Include &inc : IncludesUnder(_pathLibrary / strFolder)) {
      if (inc.inc_bAngle) continue;
      const std::string strTarget = FolderOf(inc.inc_strTarget);
      EXPECT_TRUE(strTarget.empty() || strTarget == strFolder || itRow->second.contains(strTarget))
          << Where(inc) << " (" << strFolder << "/ may not include " << strTarget << "/)";
    }
  }
}

// Every code line of the library's sources, without comments and with string literals emptied or kept.
struct CodeLine {
  fs::path cl_pathFile;
  int cl_iLine;
  std::string cl_strCode;   // string literals emptied
  std::string cl_strQuoted; // string literals kept
};
std::vector<CodeLine> LibraryCode() {
  static const std::regex reString(R"("(\\.|[^"\\])*")");
  std::vector<CodeLine> acl;
  ForEachSourceLine(_pathLibrary, [&](const fs::path &pathFile, int iLine, const std::string &strLine) {
    const std::string strQuoted = strLine.substr(0, strLine.find("//"));
    acl.push_back({pathFile, iLine, std::regex_replace(strQuoted, reString, "\"\""), strQuoted});
  });
  return acl;
}

std::string Where(const CodeLine &cl) {
  return fs::relative(cl.cl_pathFile, VARDEX_SOURCE_DIR).string() + ":" + std::to_string(cl.cl_iLine);
}

TEST(VocabularyScanTest, NoClassTestSpellsAClassName) {
  static const std::regex reLiteralTest(R"(\b(IsOfClass|IsDerivedFromClass)\s*\([^;]*")");
  static const std::regex reLocalName(R"(\bCLASSNAME_\w+\s*=)");
  const fs::path pathClassNames = _pathLibrary / "common" / "ClassNames.h";
  for (const CodeLine &cl : LibraryCode()) {
    EXPECT_FALSE(std::regex_search(cl.cl_strQuoted, reLiteralTest))
        << Where(cl) << ": a class test spells a class name; use its ClassNames.h constant";
    if (cl.cl_pathFile != pathClassNames) {
      EXPECT_FALSE(std::regex_search(cl.cl_strCode, reLocalName))
          << Where(cl) << ": a class name constant outside ClassNames.h";
    }
  }
}

TEST(VocabularyScanTest, NoEngineFlagWordInHexOutsideTheFlagHeader) {
  // A hexadecimal number given to a flag-like name, handed to a flag setter or masked into a flag read.
  static const std::regex reFlagWord(
      R"(\b\w*(Flags?|Collision|Physics|Bits?|Content\w*|Mask)\w*\s*(=|==|\|=|&=)\s*[^;]*\b0x[0-9A-Fa-f]+)"
      R"(|\b(Set\w*Flags|Force|PlaySound\w*)\s*\([^;]*\b0x[0-9A-Fa-f]+)"
      R"(|(GetFlags|GetPhysicsFlags|GetCollisionFlags|ct_ulFlags|bpo_ulFlags|en_ulSpawnFlags|ls_ulFlags)\W*(&|\|)\s*~?\(?\s*0x)");
  const fs::path pathFlags = _pathLibrary / "common" / "EngineFlags.h";
  int ctLines = 0;
  for (const CodeLine &cl : LibraryCode()) {
    ctLines++;
    // Property rows give ids in hexadecimal, and their members may be named for flags.
    if (cl.cl_pathFile == pathFlags || cl.cl_strCode.find("VX_PROPERTY") != std::string::npos) continue;
    EXPECT_FALSE(std::regex_search(cl.cl_strCode, reFlagWord))
        << Where(cl) << ": an engine flag word in hexadecimal; name it in common/EngineFlags.h";
  }
  EXPECT_GT(ctLines, 1000);
}

TEST(IncludeRulesTest, CommonIncludesNoSubsystemFolder) {
  const std::vector<Include> ainc = IncludesUnder(_pathLibrary / "common");
  ASSERT_FALSE(ainc.empty());
  for (const Include &inc : ainc) {
    if (inc.inc_bAngle) continue;
    EXPECT_TRUE(inc.inc_strTarget.starts_with("common/")) << Where(inc);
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
