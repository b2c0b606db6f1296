/*
 * Locates the entity library beside the executable and connects the engine's console to the host
 * process. InstallHostConsole sets the default listener and the fatal handler, and a
 * CConsoleOutput guard swaps the listener for as long as it lives. Both sides share the echo flag:
 * the guard sets it, and the fatal handler reads it to decide whether the message must also go to
 * standard error. The default listener passes each text through ShowConsoleText, which counts
 * missing-resource warnings.
 */
#include "Host.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassRegistry.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

// Whether console text currently reaches the user; a quiet run shows a fatal error on standard error instead.
static bool _bConsoleEchoes = true;

CTString ExecutableDir() {
  std::error_code ec;
  const fs::path pathExe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return CTString();
  return CTString(pathExe.parent_path().string());
}

CTString DefaultLibraryPath() {
  const CTString strDir = ExecutableDir();
  return strDir.IsEmpty() ? CTString("libVardex.so") : strDir + "/libVardex.so";
}

void LoadEntityLibrary_t(const CTString &strPath) {
  _pClassRegistry->LoadLibrary_t(strPath);
}

CConsoleOutput::CConsoleOutput(std::function<void(const char *)> pWrite, bool bEchoes)
    : co_pOldListener(std::move(_pConsole->con_pListener)), co_bOldEchoes(_bConsoleEchoes) {
  // The initializer list has already moved the old listener out. Nested guards must end in reverse
  // order, since each restores what it found.
  _pConsole->con_pListener = std::move(pWrite);
  _bConsoleEchoes = bEchoes;
}

CConsoleOutput::~CConsoleOutput() {
  _pConsole->con_pListener = std::move(co_pOldListener);
  _bConsoleEchoes = co_bOldEchoes;
}

static bool _bListMissingResources = false;
static INDEX _ctMissingResources = 0;

void SetListMissingResources(bool bList) {
  _bListMissingResources = bList;
}
INDEX MissingResourcesCount() {
  return _ctMissingResources;
}

bool ShowConsoleText(const char *strText) {
  // The resource stock's words for a file it replaces with a stand-in.
  static const char strPrefix[] = "WARNING: Cannot load ";
  static const char strSuffix[] = ": using a stand-in\n";
  const std::string_view strv(strText);
  // Both ends must match, so a "Cannot load" warning with another ending is shown and not counted.
  const bool bMissing = strv.starts_with(strPrefix) && strv.ends_with(strSuffix);
  if (!bMissing) return true;
  _ctMissingResources++;
  return _bListMissingResources;
}

void InstallHostConsole() {
  _pConsole->con_pListener = [](const char *strText) {
    if (ShowConsoleText(strText)) std::fputs(strText, stdout);
  };
  _pConsole->con_pFatalHandler = [](const CTString &strMessage) {
    // Flushing first keeps earlier console text ahead of the message when both streams go to one
    // terminal.
    std::fflush(stdout);
    if (!_bConsoleEchoes) std::fprintf(stderr, "FATAL ERROR: %s\n", strMessage.c_str());
    std::exit(2);
  };
}
