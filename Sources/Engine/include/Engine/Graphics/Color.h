#pragma once
// Colours are 32-bit 0xRRGGBBAA: red in the top byte, alpha in the lowest.
#include <Engine/Base/Types.h>

constexpr COLOR C_BLACK = 0x00000000;
constexpr COLOR C_WHITE = 0xFFFFFF00;
constexpr COLOR C_GRAY = 0x80808000;
constexpr COLOR C_RED = 0xFF000000;
constexpr COLOR C_GREEN = 0x00FF0000;
constexpr COLOR C_BLUE = 0x0000FF00;
constexpr COLOR C_YELLOW = 0xFFFF0000;
constexpr COLOR C_CYAN = 0x00FFFF00;
constexpr COLOR C_MAGENTA = 0xFF00FF00;
constexpr COLOR C_ORANGE = 0xFF800000;
constexpr COLOR CT_OPAQUE = 0x000000FF;
constexpr COLOR CT_TRANSPARENT = 0x00000000;
constexpr COLOR CT_AMASK = 0x000000FF;
constexpr COLOR CT_RGBMASK = 0xFFFFFF00;

constexpr COLOR RGBToColor(UBYTE ubR, UBYTE ubG, UBYTE ubB) {
  return (COLOR(ubR) << 24) | (COLOR(ubG) << 16) | (COLOR(ubB) << 8);
}
constexpr COLOR RGBAToColor(UBYTE ubR, UBYTE ubG, UBYTE ubB, UBYTE ubA) {
  return RGBToColor(ubR, ubG, ubB) | ubA;
}
inline void ColorToRGB(COLOR col, UBYTE &ubR, UBYTE &ubG, UBYTE &ubB) {
  ubR = UBYTE(col >> 24);
  ubG = UBYTE(col >> 16);
  ubB = UBYTE(col >> 8);
}
inline void ColorToRGBA(COLOR col, UBYTE &ubR, UBYTE &ubG, UBYTE &ubB, UBYTE &ubA) {
  ColorToRGB(col, ubR, ubG, ubB);
  ubA = UBYTE(col);
}
constexpr UBYTE AlphaOf(COLOR col) {
  return UBYTE(col);
}
// The colour with its alpha byte replaced.
constexpr COLOR SetAlpha(COLOR col, UBYTE ubA) {
  return (col & CT_RGBMASK) | ubA;
}

// Every channel (alpha too) from col0 at 0 to col1 at 1, rounded; the factor is clamped to [0, 1].
ENGINE_API COLOR LerpColor(COLOR col0, COLOR col1, FLOAT fRatio);
// Channel by channel product, as if each byte were a value in [0, 1]; white with alpha 255 is neutral.
ENGINE_API COLOR MulColors(COLOR col0, COLOR col1);
// Channel by channel sum, saturating at 255.
ENGINE_API COLOR AddColors(COLOR col0, COLOR col1);
// Hue, saturation and value as bytes: hue 0..255 is one full turn (red at 0, green near 85, blue near 170).
// The alpha byte is not part of it: HSVToColor gives alpha 0.
ENGINE_API void ColorToHSV(COLOR col, UBYTE &ubH, UBYTE &ubS, UBYTE &ubV);
ENGINE_API COLOR HSVToColor(UBYTE ubH, UBYTE ubS, UBYTE ubV);
