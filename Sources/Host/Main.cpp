#include "ClassListing.h"
#include "Host.h"
#include "Options.h"
#include "WorldRun.h"
#include <Engine/Entities/ClassRegistry.h>

#include <Engine/World/Timer.h>

#include <cmath>
#include <cstdio>

namespace {

// What every command takes besides its own options.
const CHostOption _hoLibrary = {"--library", "PATH",
                                "entity library to load (default: libVardex.so beside vardex)"};
const CHostOption _hoHelp = {"--help", nullptr, "show this help"};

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

const std::vector<CHostCommand> &Commands();

CTString CommandHelp(const CHostCommand &hc) {
  CTString strHelp =
      FormatString("usage: vardex %s%s%s [options]\n\n%s.\n", hc.hc_strName,
                   hc.hc_strArguments[0] != 0 ? " " : "", hc.hc_strArguments, hc.hc_strSummary);
  if (hc.hc_strDetails[0] != 0) strHelp += CTString("\n") + hc.hc_strDetails;
  std::vector<CHostOption> aho = hc.hc_ahoOptions;
  aho.push_back(_hoLibrary);
  aho.push_back(_hoHelp);
  return strHelp + "\nOptions:\n" + OptionsHelp(aho);
}

CTString ProgramHelp() {
  CTString strHelp =
      "usage: vardex [--library PATH] COMMAND [ARGUMENTS] [options]\n"
      "\n"
      "Loads the entity library the way the engine does (its exported class records) and lists its\n"
      "classes or runs a world.\n"
      "\n"
      "Commands:\n";
  for (const CHostCommand &hc : Commands())
    strHelp.AppendF("  %-8s %s.\n", hc.hc_strName, hc.hc_strSummary);
  strHelp += "\n"
             "Options:\n" +
             OptionsHelp({_hoLibrary, _hoHelp}) +
             "\n"
             "'vardex COMMAND --help' shows a command's arguments and options.\n"
             "Exit codes: 0 done; 1 the work failed (unknown class, bad world, library not loaded);\n"
             "2 the command line is wrong, or a fatal error ended the run.\n";
  return strHelp;
}

// Loads the library the arguments name; prints why and tells false when it cannot.
bool LoadLibrary(const CHostArguments &ha) {
  const CTString strPath = ha.Value("--library", DefaultLibraryPath());
  try {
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

int RunClass(const CHostArguments &ha) {
  if (!LoadLibrary(ha)) return HEC_FAILED;
  const std::vector<CClassRegistry::Entry> aeClasses = SortedLibraryClasses();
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

constexpr FLOAT _fDefaultRunSeconds = 10.0f;

int RunRun(const CHostArguments &ha) {
  if (ha.Has("--seconds") && ha.Has("--ticks"))
    throw CUsageError{"give either --seconds or --ticks, not both"};
  CWorldRunOptions wro;
  wro.wro_strWorld = ha.ha_astrPositional.empty() ? CTString() : ha.ha_astrPositional[0];
  wro.wro_bQuiet = ha.Has("--quiet");
  if (ha.Has("--ticks")) {
    wro.wro_ctTicks = ha.IndexValue_t("--ticks", 0);
    if (wro.wro_ctTicks < 0) throw CUsageError{"--ticks cannot be negative"};
  } else {
    const FLOAT fSeconds = ha.FloatValue_t("--seconds", _fDefaultRunSeconds);
    if (!std::isfinite(fSeconds) || fSeconds < 0.0f || fSeconds > 1.0e6f) {
      throw CUsageError{"--seconds must lie between 0 and 1000000"};
    }
    wro.wro_ctTicks = (INDEX)std::lround(fSeconds / CTimer::TickQuantum);
  }
  if (!LoadLibrary(ha)) return HEC_FAILED;
  return RunWorld(wro);
}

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
      {"run",
       "[WORLD]",
       "Run a world tick by tick, printing its console with tick times and a summary",
       "WORLD is a world file: a path from the current folder, or else a name inside the data folder.\n"
       "Without it the demo world runs: Worlds/Demo.world in the data folder, or beside the program\n"
       "when the data folder has none. Resources the world names are looked up in the data folder.\n"
       "Data folder: " VARDEX_DATA_DIR "\n",
       {{"--seconds", "S", "simulated time to run, rounded to whole ticks of 0.05 s (default: 10)"},
        {"--ticks", "N", "number of ticks to run instead of --seconds"},
        {"--quiet", nullptr, "do not print the console, only the summary"}},
       0,
       1,
       &RunRun},
  };
  return ahc;
}

int Usage(const CTString &strMessage, const char *strHelpFor) {
  std::fprintf(stderr, "vardex: %s\nRun 'vardex%s%s --help' for usage.\n", strMessage.c_str(),
               strHelpFor[0] != 0 ? " " : "", strHelpFor);
  return HEC_USAGE;
}

int Main(const std::vector<CTString> &astrArgs) {
  // Options before the command word apply to every command.
  size_t iArg = 0;
  std::vector<CTString> astrGlobal;
  while (iArg < astrArgs.size() && astrArgs[iArg].HasPrefix("--")) {
    astrGlobal.push_back(astrArgs[iArg++]);
    if (astrGlobal.back() == "--library" && iArg < astrArgs.size()) astrGlobal.push_back(astrArgs[iArg++]);
  }
  CHostArguments haGlobal;
  try {
    haGlobal = ParseArguments_t(astrGlobal, {_hoLibrary, _hoHelp});
  } catch (const CUsageError &ue) {
    return Usage(ue.ue_strMessage, "");
  }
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
    aho.push_back(_hoHelp);
    CHostArguments ha =
        ParseArguments_t(std::vector<CTString>(astrArgs.begin() + (ptrdiff_t)iArg, astrArgs.end()), aho);
    if (ha.Has("--help")) {
      std::fputs(CommandHelp(*phc).c_str(), stdout);
      return HEC_OK;
    }
    if (!ha.Has("--library") && haGlobal.Has("--library"))
      ha.ha_mapOptions["--library"] = haGlobal.Value("--library");
    const size_t ctPositional = ha.ha_astrPositional.size();
    if (ctPositional < phc->hc_ctMinPositional)
      throw CUsageError{FormatString("%s: missing %s", phc->hc_strName, phc->hc_strArguments)};
    if (ctPositional > phc->hc_ctMaxPositional) {
      throw CUsageError{FormatString("%s: unexpected argument '%s'", phc->hc_strName,
                                     ha.ha_astrPositional[phc->hc_ctMaxPositional].c_str())};
    }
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
  InstallHostConsole();
  const int iExit = Main(std::vector<CTString>(argv + 1, argv + argc));
  std::fflush(stdout);
  return iExit;
}
