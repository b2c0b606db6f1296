#pragma once
// Fonts. The engine's font files are not here: a font is a cell size and spacing, drawn with a small
// built-in bitmap (5x7 glyphs in a 6x8 grid, scaled to the cell). A text file of the font's name may set the
// sizes ("CharWidth 16", "CharHeight 20", "CharSpacing 1", "LineSpacing 2", "FixedWidth 1", one per line,
// "//" comments); a font that is not there loads with the defaults and a warning.
#include <Engine/Base/CTFileName.h>

class ENGINE_API CFontData {
public:
  static constexpr INDEX DefaultCharWidth = 12;
  static constexpr INDEX DefaultCharHeight = 16;

  CTFileName fd_fnmFileName;
  INDEX fd_pixCharWidth = DefaultCharWidth;
  INDEX fd_pixCharHeight = DefaultCharHeight;
  INDEX fd_pixCharSpacing = 1;
  INDEX fd_pixLineSpacing = 2;
  BOOL fd_bFixedWidth = FALSE;

  // Throws a text naming file and line for a malformed description; a missing one gives the defaults.
  void Load_t(const CTFileName &fnm);
  const CTFileName &GetName() const { return fd_fnmFileName; }

  INDEX GetWidth() const { return fd_pixCharWidth; }
  INDEX GetHeight() const { return fd_pixCharHeight; }
  INDEX GetCharSpacing() const { return fd_pixCharSpacing; }
  INDEX GetLineSpacing() const { return fd_pixLineSpacing; }
  void SetCharSpacing(INDEX pix) { fd_pixCharSpacing = pix; }
  void SetLineSpacing(INDEX pix) { fd_pixLineSpacing = pix; }
  void SetFixedWidth() { fd_bFixedWidth = TRUE; }
  void SetVariableWidth() { fd_bFixedWidth = FALSE; }
  BOOL IsFixedWidth() const { return fd_bFixedWidth; }

  // Unscaled advance of one character without spacing: the cell width in fixed width, else the glyph's
  // ink columns plus one, scaled from the 6-column grid to the cell.
  INDEX GetCharWidth(char ch) const;
  // Whether the glyph's bitmap cell (iColumn 0..5, iRow 0..7) is ink. Unknown characters draw as '?'.
  static bool GlyphPixel(char ch, INDEX iColumn, INDEX iRow);
};

// The engine's display and console fonts, ready from library load on (stand-in sizes).
ENGINE_API extern CFontData *_pfdDisplayFont;
ENGINE_API extern CFontData *_pfdConsoleFont;
