#pragma once
// What the holders of texts and pictures over the player's view share: text files named by designers, read
// once and whole into bounded memory, the fade of a shown layer, and pixel positions kept in range.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

#include <string>
#include <vector>

namespace ScreenTexts {
// Screen texts are short: a credits file of a few hundred entries is far below these.
constexpr SLONG MaxFileBytes = 1 << 20;
constexpr INDEX MaxLines = 20000;
constexpr INDEX MaxLineLength = 1000;
} // namespace ScreenTexts

// One line per line feed, the last line with or without one; a CR before the line feed is part of the line
// end, not of the line. Throws "<name> line <n>: <why>" for NUL bytes, a line or a file too long.
VARDEX_API std::vector<CTString> SplitTextLines_t(const std::string &strBytes, const CTString &strName);
// Reads a file of the data folder whole (through the engine, which keeps names inside it) and splits it.
VARDEX_API std::vector<CTString> LoadTextLines_t(const CTFileName &fnm);
// The text without its trailing spaces.
VARDEX_API CTString TrimmedRight(const CTString &str);

// The alpha of a layer that began fading in at tmFadeIn and out at tmFadeOut: in over fFadeIn seconds, out
// over fFadeOut seconds.
VARDEX_API UBYTE ScreenFadeAlpha(TIME tmNow, TIME tmFadeIn, TIME tmFadeOut, FLOAT fFadeIn, FLOAT fFadeOut);
// A coordinate in pixels, truncated, kept within a range any port can take.
VARDEX_API INDEX ScreenPix(FLOAT f);

// Saving held lines.
VARDEX_API void WriteTextLines_t(CTStream &strm, const std::vector<CTString> &astr);
VARDEX_API void ReadTextLines_t(CTStream &strm, std::vector<CTString> &astr);
