/*
 * Collects the program's messages in the console that _pConsole points to, and raises errors as
 * exceptions. CPrintF, WarningMessage and FatalError format their text and pass it to Print, which
 * logs it and tells the listener. ThrowF_t leaves the console alone: whoever catches its CTString
 * decides what to print.
 */
#include <Engine/Base/Console.h>

#include <cstdarg>
#include <cstring>

// The text of a printf-style call's own arguments.
#define FORMATTED_TEXT(strResult, strFormat)                                                                 \
  CTString strResult;                                                                                        \
  {                                                                                                          \
    va_list arg;                                                                                             \
    va_start(arg, strFormat);                                                                                \
    strResult.VPrintF(strFormat, arg);                                                                       \
    va_end(arg);                                                                                             \
  }

static CConsole _conDefault;
CConsole *_pConsole = &_conDefault;

// The listener and the fatal handler stay in place.
void CConsole::Clear() {
  con_strLog.Clear();
  con_astrWarnings.clear();
  con_astrFatalErrors.clear();
}

// The log is extended first, so a listener that reads it finds the new text there. No newline is
// added.
void CConsole::Print(const char *strText) {
  con_strLog += strText;
  if (con_pListener) con_pListener(strText);
}

// A line counts once however often it holds the text: "ab" in "ab ab\nab" gives 2. The last line
// needs no newline to count.
INDEX CConsole::CountLinesWith(const char *strText) const {
  INDEX ct = 0;
  size_t iStart = 0;
  const std::string &str = con_strLog.str_String;
  while (iStart < str.size()) {
    size_t iEnd = str.find('\n', iStart);
    if (iEnd == std::string::npos) iEnd = str.size();
    if (str.substr(iStart, iEnd - iStart).find(strText) != std::string::npos) ct++;
    iStart = iEnd + 1;
  }
  return ct;
}

void CPrintF(const char *strFormat, ...) {
  FORMATTED_TEXT(str, strFormat);
  _pConsole->Print(str);
}

// The list keeps the bare message; the log gets the prefix and a closing newline if there is none.
void WarningMessage(const char *strFormat, ...) {
  FORMATTED_TEXT(str, strFormat);
  _pConsole->con_astrWarnings.push_back(str);
  CTString strLine = "WARNING: " + str;
  if (!strLine.IsEmpty() && strLine.str_String.back() != '\n') strLine += "\n";
  _pConsole->Print(strLine);
}

// Does not return: even when the handler comes back, the throw follows. The message is recorded
// and printed first, so the handler can already find it in the console.
void FatalError(const char *strFormat, ...) {
  FORMATTED_TEXT(str, strFormat);
  _pConsole->con_astrFatalErrors.push_back(str);
  _pConsole->Print(("FATAL ERROR: " + str + "\n").c_str());
  if (_pConsole->con_pFatalHandler) _pConsole->con_pFatalHandler(str);
  throw CFatalError{str};
}

void ThrowF_t(const char *strFormat, ...) {
  FORMATTED_TEXT(str, strFormat);
  throw str;
}
