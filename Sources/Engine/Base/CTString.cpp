/*
 * Text handling on top of std::string: printf-style building, wildcard matching, trimming, strict
 * number reading and the splitting of file names. The formatting calls all end in VPrintF, and
 * PrintableText builds its escapes through FormatString. The file name parts share one rule for
 * separators and the last dot, so FileDir, FileName and FileExt put together give the whole name
 * again.
 */
#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// A skip at or past the end gives an empty string, and so does a negative one, which turns into a
// huge size_t.
CTString::CTString(INDEX iSkip, const char *pch) {
  if (pch == nullptr) return;
  const size_t ctLen = std::strlen(pch);
  if ((size_t)iSkip < ctLen) str_String.assign(pch + iSkip);
}

// Formats twice, first to measure and then to write. The measuring pass uses up its argument list,
// hence the copy. The result is built apart from str_String, so an argument may point into this
// string's own text. A format that fails leaves the string empty and returns 0.
INDEX CTString::VPrintF(const char *strFormat, va_list arg) {
  va_list argCopy;
  va_copy(argCopy, arg);
  const int ctNeeded = std::vsnprintf(nullptr, 0, strFormat, argCopy);
  va_end(argCopy);
  if (ctNeeded < 0) {
    str_String.clear();
    return 0;
  }
  // One more for the terminating zero that vsnprintf writes, cut off again below.
  std::string strResult((size_t)ctNeeded + 1, '\0');
  std::vsnprintf(strResult.data(), strResult.size(), strFormat, arg);
  strResult.resize((size_t)ctNeeded);
  str_String = std::move(strResult);
  return ctNeeded;
}

INDEX CTString::PrintF(const char *strFormat, ...) {
  va_list arg;
  va_start(arg, strFormat);
  const INDEX ct = VPrintF(strFormat, arg);
  va_end(arg);
  return ct;
}

// Returns the number of characters added, not the new length.
INDEX CTString::AppendF(const char *strFormat, ...) {
  CTString strMore;
  va_list arg;
  va_start(arg, strFormat);
  const INDEX ct = strMore.VPrintF(strFormat, arg);
  va_end(arg);
  str_String += strMore.str_String;
  return ct;
}

// Control bytes become visible escapes, a newline turning into \x0A. Bytes from 0x80 up pass
// unchanged, so UTF-8 text stays whole.
CTString PrintableText(const CTString &str) {
  CTString strPrintable;
  for (const char ch : str.str_String) {
    const unsigned char ub = (unsigned char)ch;
    if (ub < 0x20 || ub == 0x7F)
      strPrintable += FormatString("\\x%02X", (unsigned)ub);
    else
      strPrintable += ch;
  }
  return strPrintable;
}

CTString FormatString(const char *strFormat, ...) {
  CTString str;
  va_list arg;
  va_start(arg, strFormat);
  str.VPrintF(strFormat, arg);
  va_end(arg);
  return str;
}

// Ignores case. On a mismatch the last star takes one more character and matching resumes behind
// it: "*ab" on "abab" first matches at 0, finds text left over, and succeeds with the star holding
// "ab". Earlier stars need no second try.
static bool MatchesFrom(const char *pchText, const char *pchPattern) {
  // Iterative wildcard match with one backtracking point: linear in practice, no recursion.
  const char *pchStar = nullptr;
  const char *pchResume = nullptr;
  while (*pchText != 0) {
    if (*pchPattern == '*') {
      pchStar = pchPattern++;
      pchResume = pchText;
    } else if (*pchPattern == '?' ||
               std::tolower((unsigned char)*pchPattern) == std::tolower((unsigned char)*pchText)) {
      pchPattern++;
      pchText++;
    } else if (pchStar != nullptr) {
      pchPattern = pchStar + 1;
      pchText = ++pchResume;
    } else {
      return false;
    }
  }
  // Stars left over match nothing; a leftover '?' still needs a character and fails.
  while (*pchPattern == '*')
    pchPattern++;
  return *pchPattern == 0;
}

// A null pattern counts as empty and matches only empty text.
bool CTString::Matches(const char *strPattern) const {
  return MatchesFrom(str_String.c_str(), strPattern ? strPattern : "");
}

// A text shorter than the prefix compares unequal, and an empty prefix fits any text.
bool CTString::HasPrefix(const CTString &strPrefix) const {
  return str_String.compare(0, strPrefix.str_String.size(), strPrefix.str_String) == 0;
}

bool CTString::RemovePrefix(const CTString &strPrefix) {
  if (!HasPrefix(strPrefix)) return false;
  str_String.erase(0, strPrefix.str_String.size());
  return true;
}

// The count is what to keep, not what to cut: "abcdef" with 2 becomes "ab", and with TrimLeft
// "ef". A count past the length changes nothing.
void CTString::TrimRight(INDEX ctChars) {
  if (ctChars < 0) ctChars = 0;
  if ((size_t)ctChars < str_String.size()) str_String.resize((size_t)ctChars);
}

void CTString::TrimLeft(INDEX ctChars) {
  if (ctChars < 0) ctChars = 0;
  if ((size_t)ctChars < str_String.size()) str_String.erase(0, str_String.size() - (size_t)ctChars);
}

void CTString::TrimSpacesLeft() {
  size_t i = 0;
  while (i < str_String.size() && std::isspace((unsigned char)str_String[i]))
    i++;
  str_String.erase(0, i);
}

void CTString::TrimSpacesRight() {
  while (!str_String.empty() && std::isspace((unsigned char)str_String.back()))
    str_String.pop_back();
}

INDEX CTString::FindSubstr(const CTString &strSub) const {
  const size_t i = str_String.find(strSub.str_String);
  return i == std::string::npos ? -1 : (INDEX)i;
}

// Counts the characters left once the '^' codes are taken out: "^cFF0000Hi^r" gives 2. "^^" counts
// as one, while an unknown or incomplete code counts as plain text.
INDEX CTString::LengthNaked() const {
  const std::string &str = str_String;
  INDEX ctDrawn = 0;
  for (size_t i = 0; i < str.size(); i++) {
    ctDrawn++;
    if (str[i] != '^' || i + 1 >= str.size()) continue;
    const char chCode = str[i + 1];
    if (chCode == 'c' && i + 8 <= str.size() &&
        std::all_of(str.begin() + (std::ptrdiff_t)i + 2, str.begin() + (std::ptrdiff_t)i + 8,
                    [](char ch) { return std::isxdigit((unsigned char)ch) != 0; })) {
      ctDrawn--;
      // The loop's own step adds the eighth character of the code.
      i += 7;
    } else if (chCode == 'r' || chCode == 'b' || chCode == 'F') {
      ctDrawn--;
      i += 1;
    } else if (chCode == 'f' && i + 2 < str.size() && std::isdigit((unsigned char)str[i + 2])) {
      ctDrawn--;
      i += 2;
    } else if (chCode == '^') {
      i += 1;
    }
  }
  return ctDrawn;
}

// Bytes are mixed in as unsigned, so the hash does not depend on whether char is signed. Case
// matters here, unlike in Matches.
ULONG CTString::GetHash() const {
  ULONG ulHash = 2166136261u;
  for (unsigned char ch : str_String) {
    ulHash ^= ch;
    ulHash *= 16777619u;
  }
  return ulHash;
}

// Base 0 reads "0x10" as 16 and "010" as 8. Blanks around the number are allowed, other trailing
// text is not, and i changes only on success.
bool CTString::ScanINDEX(INDEX &i) const {
  const char *pchStart = str_String.c_str();
  char *pchEnd = nullptr;
  // strtoll sets errno on overflow but does not reset it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  const long long ll = std::strtoll(pchStart, &pchEnd, 0);
  if (pchEnd == pchStart || errno == ERANGE || ll < std::numeric_limits<INDEX>::min() ||
      ll > std::numeric_limits<INDEX>::max())
    return false;
  while (*pchEnd != 0 && std::isspace((unsigned char)*pchEnd))
    pchEnd++;
  // The second check catches a zero byte inside the string, where the scan would otherwise seem to
  // have reached the end.
  if (*pchEnd != 0 || pchEnd != str_String.c_str() + str_String.size()) return false;
  i = (INDEX)ll;
  return true;
}

bool CTString::ScanFLOAT(FLOAT &f) const {
  const char *pchStart = str_String.c_str();
  char *pchEnd = nullptr;
  const float fValue = std::strtof(pchStart, &pchEnd);
  // Too large for a FLOAT, or written as infinity or NaN, is no number to work with.
  if (pchEnd == pchStart || !std::isfinite(fValue)) return false;
  while (*pchEnd != 0 && std::isspace((unsigned char)*pchEnd))
    pchEnd++;
  if (*pchEnd != 0 || pchEnd != str_String.c_str() + str_String.size()) return false;
  f = fValue;
  return true;
}

// Keeps the trailing separator; a name without one gives an empty folder.
CTFileName CTFileName::FileDir() const {
  const size_t i = str_String.find_last_of("\\/");
  return i == std::string::npos ? CTFileName() : CTFileName(CTString(str_String.substr(0, i + 1)));
}

CTFileName CTFileName::FileName() const {
  const size_t iSlash = str_String.find_last_of("\\/");
  const size_t iStart = iSlash == std::string::npos ? 0 : iSlash + 1;
  const size_t iDot = str_String.find_last_of('.');
  // A dot before the last separator belongs to a folder: "a.b\c" has the name "c" and no
  // extension.
  const size_t iEnd = (iDot == std::string::npos || iDot < iStart) ? str_String.size() : iDot;
  return CTFileName(CTString(str_String.substr(iStart, iEnd - iStart)));
}

// The dot is part of the extension, and only the last one counts: "x.tar.gz" gives ".gz".
CTFileName CTFileName::FileExt() const {
  const size_t iSlash = str_String.find_last_of("\\/");
  const size_t iDot = str_String.find_last_of('.');
  if (iDot == std::string::npos || (iSlash != std::string::npos && iDot < iSlash)) return CTFileName();
  return CTFileName(CTString(str_String.substr(iDot)));
}

CTFileName CTFileName::NoExt() const {
  const CTFileName fnmExt = FileExt();
  return CTFileName(CTString(str_String.substr(0, str_String.size() - fnmExt.str_String.size())));
}
