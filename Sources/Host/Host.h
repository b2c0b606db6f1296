#pragma once
#include <Engine/Base/CTString.h>

#include <functional>

// The library beside the host's own executable, as the engine finds its entity library.
CTString DefaultLibraryPath();
// The folder the host's executable lies in ("/proc/self/exe" resolved); empty when it cannot be told.
CTString ExecutableDir();

// Loads the entity library and runs its class hooks; throws the error text when it cannot.
void LoadEntityLibrary_t(const CTString &strPath);

// Where console text goes while the host runs: by default straight to standard output. A run replaces it
// for its duration (to prefix lines with the tick time, or to keep quiet); the guard puts the old one back.
class CConsoleOutput {
public:
  explicit CConsoleOutput(std::function<void(const char *)> pWrite, bool bEchoes);
  ~CConsoleOutput();
  CConsoleOutput(const CConsoleOutput &) = delete;
  CConsoleOutput &operator=(const CConsoleOutput &) = delete;

private:
  std::function<void(const char *)> co_pOldListener;
  bool co_bOldEchoes;
};

// Sends console text to standard output and makes a fatal error end the program with exit code 2, the
// message on standard error when the console output does not already show it.
void InstallHostConsole();

// Missing resource files load as stand-ins with a warning each; the host counts them instead of printing
// every one, unless asked to list them.
void SetListMissingResources(bool bList);
INDEX MissingResourcesCount();
// Whether a piece of console text is to be shown (false for a missing-resource warning that is counted).
bool ShowConsoleText(const char *strText);
