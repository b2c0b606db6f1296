/*
 * Mixes, multiplies and adds packed 32-bit colours, and converts them to and from hue, saturation
 * and value held in bytes. The arithmetic treats all four bytes alike, alpha included, and clamps
 * each to 0..255. The hue conversions do not carry alpha along.
 */
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>

namespace {
UBYTE Channel(COLOR col, int iShift) {
  return UBYTE(col >> iShift);
}
COLOR PerChannel(COLOR col0, COLOR col1, int (*pFunc)(int, int)) {
  COLOR colResult = 0;
  for (int iShift = 0; iShift < 32; iShift += 8) {
    const int iValue = Clamp(pFunc(Channel(col0, iShift), Channel(col1, iShift)), 0, 255);
    colResult |= COLOR(iValue) << iShift;
  }
  return colResult;
}
} // namespace

COLOR LerpColor(COLOR col0, COLOR col1, FLOAT fRatio) {
  const FLOAT f = Clamp(fRatio, 0.0f, 1.0f);
  COLOR colResult = 0;
  for (int iShift = 0; iShift < 32; iShift += 8) {
    const FLOAT fValue = Lerp(FLOAT(Channel(col0, iShift)), FLOAT(Channel(col1, iShift)), f);
    colResult |= COLOR(Clamp(FloatToInt(fValue), 0, 255)) << iShift;
  }
  return colResult;
}

COLOR MulColors(COLOR col0, COLOR col1) {
  // Adding 127 rounds to the nearest value, and 255 leaves the other factor unchanged: 200 * 255
  // gives 200.
  return PerChannel(col0, col1, [](int a, int b) { return (a * b + 127) / 255; });
}

COLOR AddColors(COLOR col0, COLOR col1) {
  return PerChannel(col0, col1, [](int a, int b) { return a + b; });
}

void ColorToHSV(COLOR col, UBYTE &ubH, UBYTE &ubS, UBYTE &ubV) {
  UBYTE ubR, ubG, ubB;
  ColorToRGB(col, ubR, ubG, ubB);
  const int iMax = Max(Max(int(ubR), int(ubG)), int(ubB));
  const int iMin = Min(Min(int(ubR), int(ubG)), int(ubB));
  const int iDelta = iMax - iMin;
  ubV = UBYTE(iMax);
  // Half the divisor is added to round: with maximum 200 and minimum 100, (25500 + 100) / 200 =
  // 128. Black has no saturation and would divide by zero.
  ubS = iMax == 0 ? 0 : UBYTE((iDelta * 255 + iMax / 2) / iMax);
  if (iDelta == 0) {
    ubH = 0;
    return;
  }
  // Six sectors of the hue circle, each 255/6 wide.
  DOUBLE dHue;
  if (iMax == ubR) {
    dHue = DOUBLE(int(ubG) - int(ubB)) / iDelta;
  } else if (iMax == ubG) {
    dHue = 2.0 + DOUBLE(int(ubB) - int(ubR)) / iDelta;
  } else {
    dHue = 4.0 + DOUBLE(int(ubR) - int(ubG)) / iDelta;
  }
  // Reds leaning to blue come out negative: (255, 0, 102) gives -0.4, which wraps to 5.6 and hue
  // 238.
  if (dHue < 0) dHue += 6.0;
  ubH = UBYTE(int(std::lround(dHue * 255.0 / 6.0)) % 256);
}

COLOR HSVToColor(UBYTE ubH, UBYTE ubS, UBYTE ubV) {
  if (ubS == 0) return RGBToColor(ubV, ubV, ubV);
  const DOUBLE dHue = ubH * 6.0 / 255.0;
  // Hue 255 gives exactly 6, which wraps to sector 0 with fraction 0, the same red as hue 0.
  const int iSector = int(dHue) % 6;
  const DOUBLE dFraction = dHue - int(dHue);
  const DOUBLE dV = ubV, dS = ubS / 255.0;
  const auto Byte = [](DOUBLE d) { return UBYTE(Clamp(int(std::lround(d)), 0, 255)); };
  const UBYTE ubP = Byte(dV * (1.0 - dS));
  const UBYTE ubQ = Byte(dV * (1.0 - dS * dFraction));
  const UBYTE ubT = Byte(dV * (1.0 - dS * (1.0 - dFraction)));
  switch (iSector) {
  case 0:
    return RGBToColor(ubV, ubT, ubP);
  case 1:
    return RGBToColor(ubQ, ubV, ubP);
  case 2:
    return RGBToColor(ubP, ubV, ubT);
  case 3:
    return RGBToColor(ubP, ubQ, ubV);
  case 4:
    return RGBToColor(ubT, ubP, ubV);
  default:
    return RGBToColor(ubV, ubP, ubQ);
  }
}
