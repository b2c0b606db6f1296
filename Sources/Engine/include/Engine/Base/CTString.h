#pragma once
#include <Engine/Base/Types.h>

#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

// A text. Thin over std::string, with the operations the library expects by name.
class ENGINE_API CTString {
public:
  std::string str_String;

  CTString() = default;
  CTString(const char *pch) : str_String(pch ? pch : "") {}
  CTString(std::string s) : str_String(std::move(s)) {}
  CTString(std::string_view s) : str_String(s) {}
  // Skips a leading marker of iSkip characters ("ETRS", "EFNM").
  CTString(INDEX iSkip, const char *pch);

  const char *c_str() const { return str_String.c_str(); }
  operator const char *() const { return str_String.c_str(); }
  INDEX Length() const { return (INDEX)str_String.size(); }
  // The length as drawn: the text codes ("^c" and six hex digits, "^r", "^b", "^f" and a digit, "^F") take
  // no room, and "^^" draws one caret.
  INDEX LengthNaked() const;
  bool IsEmpty() const { return str_String.empty(); }
  void Clear() { str_String.clear(); }

  CTString &operator=(const char *pch) {
    str_String = pch ? pch : "";
    return *this;
  }
  CTString &operator+=(const CTString &s) {
    str_String += s.str_String;
    return *this;
  }
  CTString &operator+=(const char *pch) {
    str_String += pch ? pch : "";
    return *this;
  }
  CTString &operator+=(char ch) {
    str_String += ch;
    return *this;
  }
  friend CTString operator+(const CTString &a, const CTString &b) {
    return CTString(a.str_String + b.str_String);
  }
  friend CTString operator+(const CTString &a, const char *b) {
    return CTString(a.str_String + (b ? b : ""));
  }
  friend CTString operator+(const char *a, const CTString &b) {
    return CTString((a ? a : "") + b.str_String);
  }
  bool operator==(const CTString &o) const { return str_String == o.str_String; }
  bool operator==(const char *pch) const { return str_String == (pch ? pch : ""); }
  std::strong_ordering operator<=>(const CTString &o) const { return str_String <=> o.str_String; }

  // printf-style formatting into this text.
  INDEX PrintF(const char *strFormat, ...) __attribute__((format(printf, 2, 3)));
  INDEX VPrintF(const char *strFormat, va_list arg);
  // Appends formatted text.
  INDEX AppendF(const char *strFormat, ...) __attribute__((format(printf, 2, 3)));

  // Wildcard match: '*' any run, '?' one character; case-insensitive like file names.
  bool Matches(const char *strPattern) const;
  // Removes the prefix when the text starts with it; tells whether it did.
  bool RemovePrefix(const CTString &strPrefix);
  bool HasPrefix(const CTString &strPrefix) const;
  // Keeps the text up to iChars characters.
  void TrimRight(INDEX ctChars);
  void TrimLeft(INDEX ctChars);
  void TrimSpacesLeft();
  void TrimSpacesRight();
  INDEX FindSubstr(const CTString &strSub) const;
  // A stable 32-bit hash of the text (FNV-1a).
  ULONG GetHash() const;
  // Reads a number from the text; tells whether the whole text was one that fits the type (a FLOAT must be
  // finite).
  bool ScanINDEX(INDEX &i) const;
  bool ScanFLOAT(FLOAT &f) const;
};

// The text with its control bytes (NUL among them) written as \xNN, for messages that show what a file or a
// user gave: a NUL would end the message there.
ENGINE_API CTString PrintableText(const CTString &str);

// A formatted text, for one-line use.
ENGINE_API CTString FormatString(const char *strFormat, ...) __attribute__((format(printf, 1, 2)));

template <> struct std::hash<CTString> {
  size_t operator()(const CTString &s) const noexcept { return std::hash<std::string>()(s.str_String); }
};
