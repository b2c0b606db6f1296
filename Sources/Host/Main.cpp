/*
 * Parses the command line, picks a command from a table and runs it against the loaded entity
 * library. Main splits off the options before the command word, parses the rest with that
 * command's own options, merges the two sets, applies the data folder and then calls the command's
 * run function. The run functions load the library themselves, because the data folder has to be
 * set before the class hooks run. Mistakes on the command line travel as CUsageError up to Main,
 * which turns them into a message and HEC_USAGE, while failed work is reported where it happens
 * and returned as HEC_FAILED.
 */
#include "ClassListing.h"
#include "Host.h"
#include "Options.h"
#include "WorldRun.h"
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Shell.h>
#include <Engine/Entities/ClassRegistry.h>

#include <Engine/World/Timer.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// What every command takes besides its own options.
const CHostOption _hoLibrary = {"--library", "PATH",
                                "entity library to load (default: libVardex.so beside vardex)"};
const CHostOption _hoData = {"--data", "DIR",
                             "data folder to read resources and worlds from (default: the source folder)"};
const CHostOption _hoHelp = {"--help", nullptr, "show this help"};

// One row of the command table. Main checks the number of positional arguments against the two
// bounds before it calls hc_pRun, so a run function may index its required arguments unchecked;
// what it returns becomes the exit code.
struct CHostCommand {
  const char *hc_strName;
  // The arguments after the name, for the usage line.
  const char *hc_strArguments;
  const char *hc_strSummary;
  // More help text, printed under the usage line; may be empty.
  const char *hc_strDetails;
  std::vector<CHostOption> hc_ahoOptions;
  size_t hc_ctMinPositional;
  size_t hc_ctMaxPositional;
  int (*hc_pRun)(const CHostArguments &ha);
};

// Declared ahead because ProgramHelp walks the table, while the table needs the addresses of the
// run functions defined further down.
const std::vector<CHostCommand> &Commands();

CTString CommandHelp(const CHostCommand &hc) {
  // The extra space appears only when there are arguments: "vardex class NAME [options]", but
  // "vardex classes [options]".
  CTString strHelp =
      FormatString("usage: vardex %s%s%s [options]\n\n%s.\n", hc.hc_strName,
                   hc.hc_strArguments[0] != 0 ? " " : "", hc.hc_strArguments, hc.hc_strSummary);
  if (hc.hc_strDetails[0] != 0) strHelp += CTString("\n") + hc.hc_strDetails;
  std::vector<CHostOption> aho = hc.hc_ahoOptions;
  // Main adds the same three options before it parses a command's arguments; the two lists must
  // stay alike, or the help and the accepted options differ.
  aho.push_back(_hoLibrary);
  aho.push_back(_hoData);
  aho.push_back(_hoHelp);
  return strHelp + "\nOptions:\n" + OptionsHelp(aho);
}

CTString ProgramHelp() {
  CTString strHelp =
      "usage: vardex [--library PATH] [--data DIR] COMMAND [ARGUMENTS] [options]\n"
      "\n"
      "Loads the entity library the way the engine does (its exported class records) and lists its\n"
      "classes or runs a world.\n"
      "\n"
      "Commands:\n";
  // The name column is 8 wide, which fits "symbols" with its 7 letters; a name longer than 8 would
  // push its summary out of line.
  for (const CHostCommand &hc : Commands())
    strHelp.AppendF("  %-8s %s.\n", hc.hc_strName, hc.hc_strSummary);
  strHelp += "\n"
             "Options:\n" +
             OptionsHelp({_hoLibrary, _hoData, _hoHelp}) +
             "\n"
             "'vardex COMMAND --help' shows a command's arguments and options.\n"
             "Data folder: " VARDEX_DATA_DIR "\n"
             "Exit codes: 0 done; 1 the work failed (unknown class, bad world, library not loaded);\n"
             "2 the command line is wrong, or a fatal error ended the run.\n";
  return strHelp;
}

// Loads the library the arguments name; prints why and tells false when it cannot.
bool LoadLibrary(const CHostArguments &ha) {
  const CTString strPath = ha.Value("--library", DefaultLibraryPath());
  try {
    // Only error text thrown as a CTString is caught here; an exception of another type passes on
    // to the caller.
    LoadEntityLibrary_t(strPath);
  } catch (const CTString &strError) {
    std::fprintf(stderr, "vardex: %s\n", strError.c_str());
    return false;
  }
  return true;
}

int RunClasses(const CHostArguments &ha) {
  if (!LoadLibrary(ha)) return HEC_FAILED;
  std::fputs(ClassTable(SortedLibraryClasses()).c_str(), stdout);
  return HEC_OK;
}

// The console variables and functions the library's class hooks declared, as the console lists them.
int RunSymbols(const CHostArguments &ha) {
  if (!LoadLibrary(ha)) return HEC_FAILED;
  // The table allows at most one positional argument here, so the first is the whole pattern.
  const CTString strPattern = ha.ha_astrPositional.empty() ? CTString("*") : ha.ha_astrPositional[0];
  INDEX ctListed = 0;
  for (const CShellSymbolInfo &ssi : _pShell->GetSymbols()) {
    // Symbols that are known but not declared are left out of both the listing and the final
    // count.
    if (!ssi.ssi_bDeclared || !ssi.ssi_strName.Matches(strPattern)) continue;
    CTString strFlags;
    if (ssi.ssi_ulFlags & SSF_PERSISTENT) strFlags += "persistent ";
    if (ssi.ssi_ulFlags & SSF_USER) strFlags += "user ";
    if (ssi.ssi_ulFlags & SSF_CONST) strFlags += "const ";
    CTString strDeclaration = strFlags + ssi.ssi_strType + " " + ssi.ssi_strName;
    // An array shows its size after the name, so a count of 4 prints as "name[4]"; a count of 0
    // adds nothing.
    if (ssi.ssi_ctArray > 0) strDeclaration.AppendF("[%d]", (int)ssi.ssi_ctArray);
    if (ssi.ssi_bFunction) {
      std::printf("%s\n", strDeclaration.c_str());
    } else {
      // Variables are padded to 56 columns so the values line up; a longer declaration is printed
      // whole and shifts its own value.
      std::printf("%-56s = %s\n", strDeclaration.c_str(), ssi.ssi_strValue.c_str());
    }
    ctListed++;
  }
  std::printf("%d symbols\n", (int)ctListed);
  return HEC_OK;
}

int RunClass(const CHostArguments &ha) {
  if (!LoadLibrary(ha)) return HEC_FAILED;
  // The entry found below points into this vector, so the vector must outlive the printing of the
  // description.
  const std::vector<CClassRegistry::Entry> aeClasses = SortedLibraryClasses();
  // The table demands exactly one positional argument for this command, so index 0 exists.
  const CTString &strName = ha.ha_astrPositional[0];
  const CClassRegistry::Entry *pe = FindLibraryClass(aeClasses, strName);
  if (pe == nullptr) {
    std::fprintf(stderr, "vardex: no class \"%s\" in the library ('vardex classes' lists them)\n",
                 strName.c_str());
    return HEC_FAILED;
  }
  std::fputs(ClassDescription(*pe).c_str(), stdout);
  return HEC_OK;
}

constexpr FLOAT _fDefaultRunSeconds = 30.0f;
// The longest run, the same for both ways of giving it.
constexpr INDEX _ctMaxRunSeconds = 1000000;
constexpr INDEX _ctMaxRunTicks = 20000000;
// Ties the two limits together: 1000000 s at 0.05 s a tick make 20000000 ticks. Changing one limit
// or the tick length alone stops the build.
static_assert(_ctMaxRunTicks == (INDEX)(_ctMaxRunSeconds / CTimer::TickQuantum + 0.5f));

// Throws CUsageError when the file cannot be opened for writing; a file made by the test is removed again.
void CheckWritable(const CTString &strPath) {
  // With an error code the file queries do not throw; a failed query counts as false and the
  // attempt to open the file decides.
  std::error_code ec;
  if (std::filesystem::is_directory(strPath.str_String, ec))
    throw CUsageError{FormatString("--png: '%s' is a folder", strPath.c_str())};
  // This has to be asked before the file is opened, because opening it creates it.
  const bool bExisted = std::filesystem::exists(strPath.str_String, ec);
  // Append mode tests for write access without cutting off the contents of an existing picture.
  FILE *pfile = std::fopen(strPath.c_str(), "ab");
  if (pfile == nullptr) {
    throw CUsageError{FormatString("--png: cannot write '%s': %s", strPath.c_str(), std::strerror(errno))};
  }
  std::fclose(pfile);
  if (!bExisted) std::filesystem::remove(strPath.str_String, ec);
}

// Checks the options first and loads the library last, so that a wrong command line is told before
// any class hook has run. The usage errors thrown here are caught in Main.
int RunRun(const CHostArguments &ha) {
  if (ha.Has("--seconds") && ha.Has("--ticks"))
    throw CUsageError{"give either --seconds or --ticks, not both"};
  CWorldRunOptions wro;
  wro.wro_strDataDir = ha.Value("--data", VARDEX_DATA_DIR);
  wro.wro_strWorld = ha.ha_astrPositional.empty() ? CTString() : ha.ha_astrPositional[0];
  wro.wro_bQuiet = ha.Has("--quiet");
  wro.wro_bVerbose = ha.Has("--verbose");
  // Must come before the library is loaded: class hooks load resources then, and their warnings
  // are already counted or listed by this setting.
  SetListMissingResources(wro.wro_bVerbose);
  if (ha.Has("--png")) wro.wro_strPng = ha.Value("--png");
  if (ha.Has("--no-hud")) {
    // The options that shape the picture are refused without --png, since there would be no
    // picture for them to affect.
    if (!ha.Has("--png")) throw CUsageError{"--no-hud needs --png FILE"};
    wro.wro_bHud = false;
  }
  if (ha.Has("--player")) {
    if (!ha.Has("--png")) throw CUsageError{"--player needs --png FILE"};
    wro.wro_strViewPlayer = ha.Value("--player");
    if (wro.wro_strViewPlayer.IsEmpty()) throw CUsageError{"--player needs a player's name"};
  }
  if (ha.Has("--frame")) {
    if (!ha.Has("--png")) throw CUsageError{"--frame needs --png FILE"};
    wro.wro_tmFrame = ha.FloatValue_t("--frame", 0.0f);
    // The finite test is needed besides the comparison, because a NaN is not less than zero and
    // would pass.
    if (!std::isfinite(wro.wro_tmFrame) || wro.wro_tmFrame < 0.0f)
      throw CUsageError{"--frame cannot be negative"};
  }
  // Without either option the run takes the default 30 s, which is 600 ticks. A count of 0 is
  // accepted both ways.
  if (ha.Has("--ticks")) {
    wro.wro_ctTicks = ha.IndexValue_t("--ticks", 0, 0, _ctMaxRunTicks);
  } else {
    const FLOAT fSeconds = ha.FloatValue_t("--seconds", _fDefaultRunSeconds);
    if (!std::isfinite(fSeconds) || fSeconds < 0.0f || fSeconds > (FLOAT)_ctMaxRunSeconds) {
      throw CUsageError{FormatString("--seconds %s is out of range: it must lie between 0 and %d",
                                     ha.Value("--seconds").c_str(), (int)_ctMaxRunSeconds)};
    }
    // Rounds to the nearest tick: 0.12 s is 2.4 ticks and becomes 2. The range check above keeps
    // the result within the tick limit.
    wro.wro_ctTicks = (INDEX)std::lround(fSeconds / CTimer::TickQuantum);
  }
  // A picture that cannot be written is told before the run, with the reason.
  if (!wro.wro_strPng.IsEmpty()) CheckWritable(wro.wro_strPng);
  if (!LoadLibrary(ha)) return HEC_FAILED;
  return RunWorld(wro);
}

// Built on the first call and kept until the program ends, so pointers to its rows stay valid.
// Unused texts are "" and not null, because the help code reads their first character.
const std::vector<CHostCommand> &Commands() {
  static const std::vector<CHostCommand> ahc = {
      {"classes",
       "",
       "List every class record of the library, one line each, by class id",
       "",
       {},
       0,
       0,
       &RunClasses},
      {"class",
       "NAME",
       "Show one class as the editor does: record, properties with defaults, components, states",
       "NAME is the display name (\"Reminder\"), the class file (\"Classes\\Reminder.ecl\", \"Reminder\"),\n"
       "the record symbol (\"CReminder_DLLClass\") or the class name (\"CReminder\").\n",
       {},
       1,
       1,
       &RunClass},
      {"symbols",
       "[PATTERN]",
       "List the console variables and functions the library declared, with their values",
       "PATTERN selects names with * and ? (\"hud_*\"); without it every symbol is listed.\n",
       {},
       0,
       1,
       &RunSymbols},
      {"run",
       "[WORLD]",
       "Run a world tick by tick, printing its console with tick times and a summary",
       "WORLD is a world file: a path from the current folder, or else a name inside the data folder.\n"
       "Without it the demo world runs: Worlds/Demo.world in the data folder, or beside the program\n"
       "when the data folder has none. Resources the world names are looked up in the data folder.\n"
       "Data folder: " VARDEX_DATA_DIR " unless --data names another.\n",
       {{"--seconds", "S", "simulated time to run, rounded to whole ticks of 0.05 s (default: 30)"},
        {"--ticks", "N", "number of ticks to run instead of --seconds"},
        {"--quiet", nullptr, "do not print the console, only the summary"},
        {"--verbose", nullptr, "list every missing resource file instead of counting them"},
        {"--png", "FILE", "write a picture of the view (a player's, else the first entity's) to FILE"},
        {"--frame", "T", "take the picture at simulated time T instead of after the last tick"},
        {"--no-hud", nullptr, "leave the player's heads-up display out of the picture"},
        {"--player", "NAME", "take the picture from the view of the player of that name"}},
       0,
       1,
       &RunRun},
  };
  return ahc;
}

// The second argument is the command whose help is suggested: "run" gives 'vardex run --help', and
// "" gives 'vardex --help'.
int Usage(const CTString &strMessage, const char *strHelpFor) {
  std::fprintf(stderr, "vardex: %s\nRun 'vardex%s%s --help' for usage.\n", strMessage.c_str(),
               strHelpFor[0] != 0 ? " " : "", strHelpFor);
  return HEC_USAGE;
}

// Returns the exit code for the whole command line, given without the program name.
int Main(const std::vector<CTString> &astrArgs) {
  // Options before the command word apply to every command.
  size_t iArg = 0;
  std::vector<CTString> astrGlobal;
  // Collects up to the first argument that does not start with "--"; that one is the command word.
  while (iArg < astrArgs.size() && astrArgs[iArg].HasPrefix("--")) {
    astrGlobal.push_back(astrArgs[iArg++]);
    // The value of a separate "--data DIR" is taken along, or DIR would be read as the command.
    // "--data=DIR" is a single argument and needs no such step.
    if ((astrGlobal.back() == "--library" || astrGlobal.back() == "--data") && iArg < astrArgs.size())
      astrGlobal.push_back(astrArgs[iArg++]);
  }
  CHostArguments haGlobal;
  try {
    haGlobal = ParseArguments_t(astrGlobal, {_hoLibrary, _hoData, _hoHelp});
  } catch (const CUsageError &ue) {
    return Usage(ue.ue_strMessage, "");
  }
  // Comes before the test for a missing command, so a bare "vardex --help" succeeds.
  if (haGlobal.Has("--help")) {
    std::fputs(ProgramHelp().c_str(), stdout);
    return HEC_OK;
  }
  if (iArg == astrArgs.size()) return Usage("no command given", "");

  const CTString &strCommand = astrArgs[iArg++];
  const CHostCommand *phc = nullptr;
  for (const CHostCommand &hc : Commands()) {
    if (strCommand == hc.hc_strName) phc = &hc;
  }
  if (phc == nullptr) return Usage(FormatString("unknown command '%s'", strCommand.c_str()), "");

  try {
    std::vector<CHostOption> aho = phc->hc_ahoOptions;
    aho.push_back(_hoLibrary);
    aho.push_back(_hoData);
    aho.push_back(_hoHelp);
    CHostArguments ha =
        ParseArguments_t(std::vector<CTString>(astrArgs.begin() + (ptrdiff_t)iArg, astrArgs.end()), aho);
    // Help is answered before the positional arguments are counted, so "vardex class --help" works
    // without a NAME.
    if (ha.Has("--help")) {
      std::fputs(CommandHelp(*phc).c_str(), stdout);
      return HEC_OK;
    }
    // Both places for these options end up in one map, so the run functions need not know where an
    // option stood. Giving one in both places, as in "--data A run --data B", is an error just
    // like giving it twice in one place.
    for (const char *strGlobal : {"--library", "--data"}) {
      if (!haGlobal.Has(strGlobal)) continue;
      if (ha.Has(strGlobal)) throw CUsageError{FormatString("option '%s' is given twice", strGlobal)};
      ha.ha_mapOptions[strGlobal] = haGlobal.Value(strGlobal);
    }
    // Class hooks load resources as the library is loaded, so the data folder is set before any command.
    if (ha.Has("--data")) {
      const CTString strDataDir = ha.Value("--data");
      std::error_code ec;
      // An empty value, as from "--data=", is refused along with paths that are not folders.
      if (strDataDir.IsEmpty() || !std::filesystem::is_directory(strDataDir.str_String, ec))
        throw CUsageError{FormatString("--data: '%s' is not a folder", strDataDir.c_str())};
      // The library's classes load the resources the catalogue describes as soon as it is loaded.
      const std::filesystem::path pathCatalogue =
          std::filesystem::path(strDataDir.str_String) / "Resources.txt";
      if (!std::filesystem::is_regular_file(pathCatalogue, ec)) {
        throw CUsageError{FormatString("--data: '%s' is not a data folder: it has no Resources.txt, the "
                                       "catalogue of the resources the classes load",
                                       strDataDir.c_str())};
      }
      // Replaces the root that main set, and only once the folder has passed both checks.
      _pFileSystem->SetRoot(strDataDir);
    }
    const size_t ctPositional = ha.ha_astrPositional.size();
    if (ctPositional < phc->hc_ctMinPositional)
      throw CUsageError{FormatString("%s: missing %s", phc->hc_strName, phc->hc_strArguments)};
    if (ctPositional > phc->hc_ctMaxPositional) {
      throw CUsageError{FormatString("%s: unexpected argument '%s'", phc->hc_strName,
                                     ha.ha_astrPositional[phc->hc_ctMaxPositional].c_str())};
    }
    // The result is held while the libraries are unloaded, which also happens after a failed run.
    // A CUsageError skips the unloading; those RunRun throws itself come before it loads the
    // library.
    const int iResult = phc->hc_pRun(ha);
    // The engine runs the class-end hooks when it lets the library go.
    _pClassRegistry->UnloadLibraries();
    return iResult;
  } catch (const CUsageError &ue) {
    return Usage(ue.ue_strMessage, phc->hc_strName);
  }
}

} // namespace

int main(int argc, char **argv) {
  // Comes first so that console text and fatal errors from the later steps already have somewhere
  // to go.
  InstallHostConsole();
  // Resources are named relative to the data folder, the one holding Worlds/; class hooks load some at once.
  _pFileSystem->SetRoot(VARDEX_DATA_DIR);
  const int iExit = Main(std::vector<CTString>(argv + 1, argv + argc));
  std::fflush(stdout);
  return iExit;
}
