#pragma once
#include <Engine/Base/CTString.h>

#include <functional>
#include <vector>

// Prints to the console: every line is kept for tests and handed to the listener (the host prints it).
ENGINE_API void CPrintF(const char *strFormat, ...) __attribute__((format(printf, 1, 2)));
// A warning for level and resource problems: recorded, and printed on the console with a "WARNING: " prefix.
ENGINE_API void WarningMessage(const char *strFormat, ...) __attribute__((format(printf, 1, 2)));
// Ends the run with the message. The installed handler decides how: the host exits, tests catch it.
[[noreturn]] ENGINE_API void FatalError(const char *strFormat, ...) __attribute__((format(printf, 1, 2)));
// Throws a formatted error text (a CTString), the way engine loads report failures.
[[noreturn]] ENGINE_API void ThrowF_t(const char *strFormat, ...) __attribute__((format(printf, 1, 2)));

// Thrown by the default fatal-error handler so that a test can observe a fatal error.
struct ENGINE_API CFatalError {
  CTString fe_strMessage;
};

class ENGINE_API CConsole {
public:
  // All text printed so far, in order; CPrintF text as given (with its line ends).
  CTString con_strLog;
  std::vector<CTString> con_astrWarnings;
  std::vector<CTString> con_astrFatalErrors;
  // Called with each piece of text printed; the host writes it to standard output.
  std::function<void(const char *)> con_pListener;
  // Called by FatalError after recording; must not return. Default: throws CFatalError.
  std::function<void(const CTString &)> con_pFatalHandler;

  void Clear();
  void Print(const char *strText);
  // Number of lines in the log that contain the text.
  INDEX CountLinesWith(const char *strText) const;
};

ENGINE_API extern CConsole *_pConsole;
