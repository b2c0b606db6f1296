/*
 * Loads, splits, saves and restores lists of text lines, and computes the fade and pixel positions
 * for drawing over the view. Loading reads the whole file into one buffer and hands it to the
 * splitter, which enforces the limits on size, line count and line length. Restoring checks the
 * line count against the stream before it allocates.
 */
#include "common/ScreenTexts.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>

#include <algorithm>
#include <cmath>

using namespace ScreenTexts;

std::vector<CTString> SplitTextLines_t(const std::string &strBytes, const CTString &strName) {
  if (strBytes.size() > (size_t)MaxFileBytes) {
    ThrowF_t("%s: longer than %d bytes", strName.c_str(), int(MaxFileBytes));
  }
  std::vector<CTString> astr;
  size_t i = 0;
  while (i < strBytes.size()) {
    const INDEX iLine = (INDEX)astr.size() + 1;
    if (iLine > MaxLines) ThrowF_t("%s line %d: more than %d lines", strName.c_str(), iLine, MaxLines);
    size_t j = strBytes.find('\n', i);
    const size_t iEnd = j == std::string::npos ? strBytes.size() : j;
    size_t iLineEnd = iEnd;
    // Comparing with i keeps an empty line from looking back into the line before it. "a\r\n\nb"
    // gives "a", "" and "b".
    if (iLineEnd > i && strBytes[iLineEnd - 1] == '\r') iLineEnd--;
    const std::string_view sv(strBytes.data() + i, iLineEnd - i);
    if (sv.find('\0') != std::string_view::npos) ThrowF_t("%s line %d: NUL byte", strName.c_str(), iLine);
    if ((INDEX)sv.size() > MaxLineLength) {
      ThrowF_t("%s line %d: longer than %d characters", strName.c_str(), iLine, MaxLineLength);
    }
    astr.emplace_back(sv);
    i = iEnd + 1;
  }
  return astr;
}

std::vector<CTString> LoadTextLines_t(const CTFileName &fnm) {
  CTFileStream strm;
  strm.Open_t(fnm);
  const SLONG slSize = strm.GetStreamSize();
  // Checked before the buffer is allocated; the splitter's own check would come after the read.
  if (slSize > MaxFileBytes) ThrowF_t("%s: longer than %d bytes", fnm.c_str(), int(MaxFileBytes));
  std::string strBytes((size_t)slSize, '\0');
  if (slSize > 0) strm.Read_t(strBytes.data(), slSize);
  return SplitTextLines_t(strBytes, fnm);
}

CTString TrimmedRight(const CTString &str) {
  std::string s = str.str_String;
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return CTString(s);
}

UBYTE ScreenFadeAlpha(TIME tmNow, TIME tmFadeIn, TIME tmFadeOut, FLOAT fFadeIn, FLOAT fFadeOut) {
  FLOAT e = 1.0f;
  if (tmNow > tmFadeOut) e = 1.0f - (tmNow - tmFadeOut) / fFadeOut;
  // Tested last, so fading in wins where the two fades overlap. Starting at 10 over 2 seconds,
  // time 10.5 gives e = 0.25 and alpha 63.
  if (tmNow < tmFadeIn + fFadeIn) e = (tmNow - tmFadeIn) / fFadeIn;
  // A fade time of 0 or less can make e anything; the layer is then shown or not, never more than whole.
  if (!(e > 0.0f)) return 0;
  return (UBYTE)(INDEX)(std::min(e, 1.0f) * 255.0f);
}

INDEX ScreenPix(FLOAT f) {
  constexpr FLOAT Limit = 1e6f;
  // Only NaN differs from itself; it would pass through the clamp, and converting it to an integer
  // is undefined.
  if (!(f == f)) return 0;
  return (INDEX)std::clamp(f, -Limit, Limit);
}

void WriteTextLines_t(CTStream &strm, const std::vector<CTString> &astr) {
  strm << (SLONG)astr.size();
  for (const CTString &str : astr)
    strm << str;
}

void ReadTextLines_t(CTStream &strm, std::vector<CTString> &astr) {
  SLONG ct = 0;
  strm >> ct;
  // Each line takes at least its length word.
  const SLONG slLeft = strm.GetStreamSize() - strm.GetPos_t();
  // Bounds the allocation by what the stream can hold: with 12 bytes left, a count above 3 is
  // refused.
  if (ct < 0 || ct > MaxLines || ct > slLeft / 4) {
    ThrowF_t("Bad line count %d in %s", int(ct), strm.GetDescription().c_str());
  }
  std::vector<CTString> astrRead((size_t)ct);
  for (CTString &str : astrRead)
    strm >> str;
  // Replaced only after every line was read, so a throw leaves the caller's lines as they were.
  astr = std::move(astrRead);
}
