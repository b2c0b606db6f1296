/*
 * Draws shapes, textures and text into a rectangle of a raster in two forms: a CDrawCall appended
 * to the raster's list, and pixels set by the Raster functions. Callers use coordinates relative
 * to the port; Record and the Raster functions add its offset. Pixels are clipped to the port,
 * recorded calls are not. Textured quads wait in a queue from AddTexture until
 * FlushRenderingQueue, and AddBlend gathers colour until BlendScreen. Drawing is expected between
 * Lock and Unlock, but without a lock it only warns.
 */
#include <Engine/Base/Console.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Models/ModelObject.h>

#include <atomic>
#include <cctype>
#include <cmath>

namespace {
// A null texture gives an empty name, so callers need not check.
CTFileName TextureFileName(const CTextureObject *pto) {
  return pto != nullptr ? pto->GetName() : CTFileName();
}

// Atomic, so ports made on different threads cannot get the same id.
std::atomic<ULONG> _ulNextPortID{1};

// The style in force at one point of a text. A flash rate of 0 means steady.
struct TextStyle {
  COLOR ts_col;
  bool ts_bBold = false;
  INDEX ts_iFlashHz = 0;
};

// Tells whether any of the 7 glyph rows is set in this column; DrawTextRuns uses it to find where
// a glyph starts.
bool ColumnHasInk(char ch, INDEX iColumn) {
  for (INDEX iRow = 0; iRow < 7; iRow++) {
    if (CFontData::GlyphPixel(ch, iColumn, iRow)) return true;
  }
  return false;
}

// -1 marks a character that is no hex digit, which makes WalkText treat the colour code as
// ordinary text.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Walks the text, applying codes to the style; calls fnChar(ch, style) for each printed character and
// fnChar('\n', style) at line ends.
template <class Func> void WalkText(const CTString &strText, COLOR colBase, Func fnChar) {
  // Measuring, stripping and drawing all go through this walk, so they agree on what is printed.
  // The codes are ^c with six hex digits for colour, ^b for bold, ^f with a digit for flashing, ^F
  // to stop it, ^r to reset and ^^ for a caret.
  const std::string &str = strText.str_String;
  TextStyle ts{colBase};
  for (size_t i = 0; i < str.size(); i++) {
    const char ch = str[i];
    // A caret at the very end has no code after it and is printed.
    if (ch != '^' || i + 1 >= str.size()) {
      fnChar(ch, ts);
      continue;
    }
    const char chCode = str[i + 1];
    // The code is 8 characters long, so ^cFF8000 at the end of a text just fits. If it is cut
    // short or a digit is wrong, the caret is printed and the rest follows as text.
    if (chCode == 'c' && i + 8 <= str.size()) {
      COLOR colRGB = 0;
      bool bHex = true;
      for (size_t iDigit = 0; iDigit < 6; iDigit++) {
        const int iValue = HexDigit(str[i + 2 + iDigit]);
        bHex = bHex && iValue >= 0;
        colRGB = (colRGB << 4) | COLOR(Max(iValue, 0));
      }
      if (bHex) {
        // The code sets only red, green and blue; alpha stays that of the base colour, so a faded
        // text fades evenly.
        ts.ts_col = (colRGB << 8) | AlphaOf(colBase);
        // Seven here and one from the loop step over all eight characters.
        i += 7;
        continue;
      }
    } else if (chCode == 'r') {
      ts = TextStyle{colBase};
      i += 1;
      continue;
    } else if (chCode == 'b') {
      ts.ts_bBold = true;
      i += 1;
      continue;
    } else if (chCode == 'F') {
      ts.ts_iFlashHz = 0;
      i += 1;
      // The cast is needed because isdigit is undefined for negative char values. Without a digit
      // the caret is printed.
      continue;
    } else if (chCode == 'f' && i + 2 < str.size() && std::isdigit((unsigned char)str[i + 2])) {
      ts.ts_iFlashHz = str[i + 2] - '0';
      i += 2;
      continue;
    } else if (chCode == '^') {
      fnChar('^', ts);
      i += 1;
      continue;
    }
    // Reached by unknown or broken codes: only the caret is printed here, and the character after
    // it is handled in the next round.
    fnChar(ch, ts);
  }
}
} // namespace

CDrawPort::CDrawPort(CRaster *praRaster) : dp_ulID(_ulNextPortID++) {
  dp_praRaster = praRaster;
  if (praRaster != nullptr) {
    dp_pixWidth = praRaster->ra_pixWidth;
    dp_pixHeight = praRaster->ra_pixHeight;
  }
  // The port's height to width ratio measured against 640x480: that size gives 1, and 1920x1080
  // gives 691200 / 921600 = 0.75.
  if (dp_pixWidth > 0) dp_fWideAdjustment = FLOAT(dp_pixHeight * 640) / FLOAT(dp_pixWidth * 480);
  SetFont(_pfdDisplayFont);
}

// Makes this port a part of dpBase, given in the base's coordinates. The id, lock count and queue
// are left alone, which MakeWideScreen relies on.
void CDrawPort::InitFrom(const CDrawPort &dpBase, PIX pixLeft, PIX pixTop, PIX pixWidth, PIX pixHeight) {
  dp_praRaster = dpBase.dp_praRaster;
  // Clipped to the base port.
  const PIX pixRight = Min(pixLeft + pixWidth, dpBase.dp_pixWidth);
  const PIX pixBottom = Min(pixTop + pixHeight, dpBase.dp_pixHeight);
  // The right and bottom edges were worked out before this clamp, so cutting the left side narrows
  // the port instead of shifting it: left -10 and width 50 give right 40, left 0 and width 40.
  pixLeft = Clamp<PIX>(pixLeft, 0, dpBase.dp_pixWidth);
  pixTop = Clamp<PIX>(pixTop, 0, dpBase.dp_pixHeight);
  // Offsets are kept relative to the raster, so a port within a port needs no link to its base.
  dp_pixLeft = dpBase.dp_pixLeft + pixLeft;
  dp_pixTop = dpBase.dp_pixTop + pixTop;
  // A rectangle wholly outside the base ends up with size 0, not a negative one.
  dp_pixWidth = Max<PIX>(pixRight - pixLeft, 0);
  dp_pixHeight = Max<PIX>(pixBottom - pixTop, 0);
  dp_fWideAdjustment = dp_pixWidth > 0 ? FLOAT(dp_pixHeight * 640) / FLOAT(dp_pixWidth * 480) : 1.0f;
  // Copied field by field and not through SetFont, which would replace the base's spacings with
  // those of the font.
  dp_pfdFont = dpBase.dp_pfdFont;
  dp_fTextScaling = dpBase.dp_fTextScaling;
  dp_fTextAspect = dpBase.dp_fTextAspect;
  dp_pixTextCharSpacing = dpBase.dp_pixTextCharSpacing;
  dp_pixTextLineSpacing = dpBase.dp_pixTextLineSpacing;
  dp_tmTextTime = dpBase.dp_tmTextTime;
}

CDrawPort::CDrawPort(CDrawPort *pdpBase, BOOL bWhole) : dp_ulID(_ulNextPortID++) {
  // On a dual head port the new one covers the left half, unless bWhole asks for everything.
  const bool bHalf = !bWhole && pdpBase->IsDualHead();
  InitFrom(*pdpBase, 0, 0, bHalf ? pdpBase->dp_pixWidth / 2 : pdpBase->dp_pixWidth, pdpBase->dp_pixHeight);
}

CDrawPort::CDrawPort(CDrawPort *pdpBase, const PIXaabbox2D &box) : dp_ulID(_ulNextPortID++) {
  // Gives a port of size 0 that still has the raster: calls are recorded but no pixels are set.
  if (box.IsEmpty()) {
    InitFrom(*pdpBase, 0, 0, 0, 0);
    return;
  }
  InitFrom(*pdpBase, box.Min()(1), box.Min()(2), box.Max()(1) - box.Min()(1), box.Max()(2) - box.Min()(2));
}

CDrawPort::CDrawPort(CDrawPort *pdpBase, FLOAT fMinI, FLOAT fMinJ, FLOAT fSizeI, FLOAT fSizeJ)
    : dp_ulID(_ulNextPortID++) {
  const FLOAT fW = FLOAT(pdpBase->dp_pixWidth), fH = FLOAT(pdpBase->dp_pixHeight);
  // The conversion drops the fraction: half of a width of 641 is 320.
  InitFrom(*pdpBase, PIX(fMinI * fW), PIX(fMinJ * fH), PIX(fSizeI * fW), PIX(fSizeJ * fH));
}

void CDrawPort::MakeWideScreen(CDrawPort *pdpWide) const {
  // The largest 16:9 strip at full width: 640x480 gives height 360, which centred leaves 60 rows
  // above and below. A port already wider than that keeps its height.
  const PIX pixHeight = Min(dp_pixHeight, dp_pixWidth * 9 / 16);
  // The assignment below copies the whole port, so the target's own id is saved first and put
  // back. Locks and queued quads belong to the source and are cleared.
  const ULONG ulID = pdpWide->dp_ulID;
  *pdpWide = *this;
  pdpWide->dp_ulID = ulID;
  pdpWide->dp_ctLocks = 0;
  pdpWide->dp_aqqQueue.clear();
  pdpWide->InitFrom(*this, 0, (dp_pixHeight - pixHeight) / 2, dp_pixWidth, pixHeight);
}

BOOL CDrawPort::Lock() {
  // Locks nest, so each one needs its own Unlock.
  dp_ctLocks++;
  return TRUE;
}

void CDrawPort::Unlock() {
  // A surplus Unlock is ignored, keeping the count from going negative.
  if (dp_ctLocks > 0) dp_ctLocks--;
}

void CDrawPort::CheckLocked() {
  // Warns once for a port, so that drawing every frame does not flood the log; the drawing itself
  // still goes ahead.
  if (dp_ctLocks > 0 || dp_bWarnedUnlocked || dp_praRaster == nullptr) return;
  dp_bWarnedUnlocked = true;
  WarningMessage("Drawing into draw port %u while it is not locked", dp_ulID);
}

// Takes the call by value and shifts that copy to raster coordinates. The caller's call stays
// relative to the port, which Fill depends on when it passes the same fields to RasterFill
// afterwards. All coordinate fields are shifted, whichever the kind uses.
void CDrawPort::Record(CDrawCall dc) {
  if (dp_praRaster == nullptr) return;
  const FLOAT fDI = FLOAT(dp_pixLeft), fDJ = FLOAT(dp_pixTop);
  dc.dc_fI0 += fDI;
  dc.dc_fI1 += fDI;
  dc.dc_fJ0 += fDJ;
  dc.dc_fJ1 += fDJ;
  for (INDEX i = 0; i < 4; i++) {
    dc.dc_afI[i] += fDI;
    dc.dc_afJ[i] += fDJ;
  }
  for (FLOAT2D &v : dc.dc_avVertices) {
    v(1) += fDI;
    v(2) += fDJ;
  }
  dc.dc_ulPortID = dp_ulID;
  dp_praRaster->ra_adcCalls.push_back(std::move(dc));
}

COLOR CDrawPort::GetPixel(PIX pixI, PIX pixJ) const {
  // Pixels outside the port read as 0 even where the raster has some.
  if (dp_praRaster == nullptr || pixI < 0 || pixJ < 0 || pixI >= dp_pixWidth || pixJ >= dp_pixHeight)
    return 0;
  return dp_praRaster->GetPixel(dp_pixLeft + pixI, dp_pixTop + pixJ);
}

void CDrawPort::RasterFill(FLOAT fI0, FLOAT fJ0, FLOAT fI1, FLOAT fJ1, COLOR col) {
  if (dp_praRaster == nullptr) return;
  // Pixel (i, j) is covered when its centre (i + 0.5, j + 0.5) lies in [f0, f1).
  const PIX i0 = Max<PIX>(ClampedCast<PIX>(std::ceil(Min(fI0, fI1) - 0.5f)), 0);
  // An edge at 10 gives ceil(9.5) = 10 and one at 20 gives ceil(19.5) = 20, so pixels 10 to 19 are
  // filled. Rectangles sharing an edge neither overlap nor leave a gap, which matters with
  // translucent colours. Min and Max let the corners come in either order.
  const PIX i1 = Min<PIX>(ClampedCast<PIX>(std::ceil(Max(fI0, fI1) - 0.5f)), dp_pixWidth);
  const PIX j0 = Max<PIX>(ClampedCast<PIX>(std::ceil(Min(fJ0, fJ1) - 0.5f)), 0);
  const PIX j1 = Min<PIX>(ClampedCast<PIX>(std::ceil(Max(fJ0, fJ1) - 0.5f)), dp_pixHeight);
  for (PIX j = j0; j < j1; j++) {
    for (PIX i = i0; i < i1; i++)
      dp_praRaster->BlendPixel(dp_pixLeft + i, dp_pixTop + j, col);
  }
}

void CDrawPort::RasterQuad(const FLOAT afI[4], const FLOAT afJ[4], COLOR col, CRaster::PixelMix pm) {
  if (dp_praRaster == nullptr) return;
  for (INDEX k = 0; k < 4; k++) {
    // One corner that is infinite or NaN drops the whole quad, as no pixel range can be made from
    // it.
    if (!std::isfinite(afI[k]) || !std::isfinite(afJ[k])) return;
  }
  FLOAT fMinI = afI[0], fMaxI = afI[0], fMinJ = afJ[0], fMaxJ = afJ[0];
  FLOAT fArea = 0;
  for (INDEX k = 0; k < 4; k++) {
    fMinI = Min(fMinI, afI[k]);
    fMaxI = Max(fMaxI, afI[k]);
    fMinJ = Min(fMinJ, afJ[k]);
    fMaxJ = Max(fMaxJ, afJ[k]);
    const INDEX kNext = (k + 1) % 4;
    // Sums up twice the signed area. Only its sign is used, to tell which way round the corners
    // run.
    fArea += afI[k] * afJ[kNext] - afI[kNext] * afJ[k];
  }
  // Corners on one line, or all in one place, cover no area.
  if (fArea == 0) return;
  const FLOAT fWinding = fArea > 0 ? 1.0f : -1.0f;
  // Clamped to the port before the conversion, so that far-off corners cannot overflow a pixel index.
  const auto PixelAt = [](FLOAT f, PIX pixSize) { return PIX(Clamp(f, -1.0f, FLOAT(pixSize) + 1.0f)); };
  const PIX i0 = Max<PIX>(PixelAt(std::floor(fMinI), dp_pixWidth), 0);
  const PIX i1 = Min<PIX>(PixelAt(std::ceil(fMaxI), dp_pixWidth), dp_pixWidth);
  const PIX j0 = Max<PIX>(PixelAt(std::floor(fMinJ), dp_pixHeight), 0);
  const PIX j1 = Min<PIX>(PixelAt(std::ceil(fMaxJ), dp_pixHeight), dp_pixHeight);
  for (PIX j = j0; j < j1; j++) {
    for (PIX i = i0; i < i1; i++) {
      const FLOAT fI = i + 0.5f, fJ = j + 0.5f;
      bool bInside = true;
      for (INDEX k = 0; k < 4 && bInside; k++) {
        const INDEX kNext = (k + 1) % 4;
        // The cross product tells on which side of the edge the pixel centre lies. Multiplying by
        // the winding makes inside positive for either corner order. The centre must pass for all
        // four edges, which suits convex quads, and centres exactly on an edge count as inside.
        const FLOAT fCross = (afI[kNext] - afI[k]) * (fJ - afJ[k]) - (afJ[kNext] - afJ[k]) * (fI - afI[k]);
        bInside = fCross * fWinding >= 0;
      }
      if (bInside) dp_praRaster->MixPixel(dp_pixLeft + i, dp_pixTop + j, col, pm);
    }
  }
}

// Fills row by row between the outermost edge crossings, so the polygon should be convex; a notch
// in its side would be filled too. Corners may run either way round.
void CDrawPort::RasterPolygon(const std::vector<FLOAT2D> &avVertices, COLOR col) {
  const size_t ctVertices = avVertices.size();
  if (dp_praRaster == nullptr || ctVertices < 3 || AlphaOf(col) == 0) return;
  FLOAT fMinJ = avVertices[0](2), fMaxJ = fMinJ;
  for (const FLOAT2D &v : avVertices) {
    if (!std::isfinite(v(1)) || !std::isfinite(v(2))) return;
    fMinJ = Min(fMinJ, v(2));
    fMaxJ = Max(fMaxJ, v(2));
  }
  // Clamped before the conversion so that far-off corners cannot overflow a pixel index.
  const auto FirstCentreAtOrAfter = [](FLOAT f, PIX pixSize) {
    return PIX(std::ceil(Clamp(f - 0.5f, 0.0f, FLOAT(pixSize))));
  };
  // Rows whose centres lie from the top edge up to, but not on, the bottom one: edges at 2 and 5
  // give rows 2, 3 and 4.
  const PIX j0 = FirstCentreAtOrAfter(fMinJ, dp_pixHeight), j1 = FirstCentreAtOrAfter(fMaxJ, dp_pixHeight);
  for (PIX j = j0; j < j1; j++) {
    const FLOAT fJ = j + 0.5f;
    // Start values beyond any pixel; they stay crossed over when no edge meets the row, and the
    // row is then skipped.
    FLOAT fLeft = 3e38f, fRight = -3e38f;
    // Each edge holds its upper end and not its lower one, so a row through a corner is counted once.
    for (size_t k = 0; k < ctVertices; k++) {
      const FLOAT2D &vA = avVertices[k], &vB = avVertices[(k + 1) % ctVertices];
      // Also passes over horizontal edges, so the division below cannot be by zero.
      if ((vA(2) <= fJ) == (vB(2) <= fJ)) continue;
      const FLOAT fI = vA(1) + (fJ - vA(2)) * (vB(1) - vA(1)) / (vB(2) - vA(2));
      fLeft = Min(fLeft, fI);
      fRight = Max(fRight, fI);
    }
    if (fLeft > fRight) continue;
    const PIX i0 = FirstCentreAtOrAfter(fLeft, dp_pixWidth), i1 = FirstCentreAtOrAfter(fRight, dp_pixWidth);
    for (PIX i = i0; i < i1; i++)
      dp_praRaster->BlendPixel(dp_pixLeft + i, dp_pixTop + j, col);
  }
}

// Widths under 1 are drawn as 1, so that thin lines do not fall between pixel centres.
void CDrawPort::RasterLine(FLOAT fI0, FLOAT fJ0, FLOAT fI1, FLOAT fJ1, FLOAT fWidth, COLOR col) {
  const FLOAT fDI = fI1 - fI0, fDJ = fJ1 - fJ0;
  const FLOAT fLength = Sqrt(fDI * fDI + fDJ * fDJ);
  const FLOAT fHalf = Max(fWidth, 1.0f) / 2.0f;
  // A line is the quad around it, so thick lines and blending come out right.
  FLOAT fNI = 0, fNJ = fHalf;
  if (fLength > 1e-6f) {
    // The line's direction turned by a right angle and scaled to half the width.
    fNI = -fDJ / fLength * fHalf;
    fNJ = fDI / fLength * fHalf;
  }
  // Each end is pushed out by half a pixel to cover the end pixels fully. A line from (2.5, 3.5)
  // to (5.5, 3.5) becomes a quad from 2 to 6 and fills pixels 2 to 5. With no length it becomes a
  // dot one pixel long.
  const FLOAT fEI = fLength > 1e-6f ? fDI / fLength * 0.5f : 0.5f,
              fEJ = fLength > 1e-6f ? fDJ / fLength * 0.5f : 0;
  const FLOAT afI[4] = {fI0 - fEI + fNI, fI1 + fEI + fNI, fI1 + fEI - fNI, fI0 - fEI - fNI};
  const FLOAT afJ[4] = {fJ0 - fEJ + fNJ, fJ1 + fEJ + fNJ, fJ1 + fEJ - fNJ, fJ0 - fEJ - fNJ};
  RasterQuad(afI, afJ, col);
}

void CDrawPort::Fill(COLOR col) {
  Fill(0, 0, dp_pixWidth, dp_pixHeight, col);
}

void CDrawPort::Fill(PIX pixI, PIX pixJ, PIX pixWidth, PIX pixHeight, COLOR col) {
  CheckLocked();
  CDrawCall dc;
  dc.dc_eKind = DCK_FILL;
  dc.dc_fI0 = FLOAT(pixI);
  dc.dc_fJ0 = FLOAT(pixJ);
  dc.dc_fI1 = FLOAT(pixI + pixWidth);
  dc.dc_fJ1 = FLOAT(pixJ + pixHeight);
  dc.dc_col = col;
  dc.dc_acol[0] = dc.dc_acol[1] = dc.dc_acol[2] = dc.dc_acol[3] = col;
  Record(dc);
  RasterFill(dc.dc_fI0, dc.dc_fJ0, dc.dc_fI1, dc.dc_fJ1, col);
}

void CDrawPort::Fill(PIX pixI, PIX pixJ, PIX pixWidth, PIX pixHeight, COLOR colUL, COLOR colUR, COLOR colDL,
                     COLOR colDR) {
  CheckLocked();
  CDrawCall dc;
  dc.dc_eKind = DCK_FILL;
  dc.dc_fI0 = FLOAT(pixI);
  dc.dc_fJ0 = FLOAT(pixJ);
  dc.dc_fI1 = FLOAT(pixI + pixWidth);
  dc.dc_fJ1 = FLOAT(pixJ + pixHeight);
  dc.dc_col = colUL;
  // The order is by rows, upper left, upper right, lower left, lower right, unlike textured quads,
  // whose corners go around.
  dc.dc_acol[0] = colUL;
  dc.dc_acol[1] = colUR;
  dc.dc_acol[2] = colDL;
  dc.dc_acol[3] = colDR;
  Record(dc);
  // The call has been recorded by now, even for an empty rectangle.
  if (pixWidth <= 0 || pixHeight <= 0) return;
  for (PIX j = 0; j < pixHeight; j++) {
    // Dividing by the height less one makes the last row reach the lower colours exactly: 5 rows
    // give 0, 0.25, 0.5, 0.75 and 1. A single row takes the upper colours.
    const FLOAT fV = pixHeight > 1 ? FLOAT(j) / (pixHeight - 1) : 0.0f;
    const COLOR colLeft = LerpColor(colUL, colDL, fV), colRight = LerpColor(colUR, colDR, fV);
    for (PIX i = 0; i < pixWidth; i++) {
      const FLOAT fU = pixWidth > 1 ? FLOAT(i) / (pixWidth - 1) : 0.0f;
      // Fills one pixel at a time through RasterFill, which leaves the clipping to it.
      RasterFill(FLOAT(pixI + i), FLOAT(pixJ + j), FLOAT(pixI + i + 1), FLOAT(pixJ + j + 1),
                 LerpColor(colLeft, colRight, fU));
    }
  }
}

void CDrawPort::DrawLine(PIX pixI0, PIX pixJ0, PIX pixI1, PIX pixJ1, COLOR col) {
  CheckLocked();
  CDrawCall dc;
  dc.dc_eKind = DCK_LINE;
  dc.dc_fI0 = FLOAT(pixI0);
  dc.dc_fJ0 = FLOAT(pixJ0);
  dc.dc_fI1 = FLOAT(pixI1);
  dc.dc_fJ1 = FLOAT(pixJ1);
  dc.dc_col = col;
  Record(dc);
  // The half moves the ends to pixel centres, where RasterLine expects them; the recorded call
  // keeps the whole numbers.
  RasterLine(pixI0 + 0.5f, pixJ0 + 0.5f, pixI1 + 0.5f, pixJ1 + 0.5f, 1.0f, col);
}

void CDrawPort::FillPolygon(const std::vector<FLOAT2D> &avVertices, COLOR col) {
  CheckLocked();
  CDrawCall dc;
  dc.dc_eKind = DCK_POLYGON;
  dc.dc_col = col;
  dc.dc_avVertices = avVertices;
  // The bounding box starts at a real corner, since starting from zero would stretch it to the
  // port's origin.
  if (!avVertices.empty()) {
    dc.dc_fI0 = dc.dc_fI1 = avVertices[0](1);
    dc.dc_fJ0 = dc.dc_fJ1 = avVertices[0](2);
  }
  for (const FLOAT2D &v : avVertices) {
    dc.dc_fI0 = Min(dc.dc_fI0, v(1));
    dc.dc_fI1 = Max(dc.dc_fI1, v(1));
    dc.dc_fJ0 = Min(dc.dc_fJ0, v(2));
    dc.dc_fJ1 = Max(dc.dc_fJ1, v(2));
  }
  Record(std::move(dc));
  RasterPolygon(avVertices, col);
}

void CDrawPort::DrawBorder(PIX pixI, PIX pixJ, PIX pixWidth, PIX pixHeight, COLOR col) {
  // The last pixel belongs to the line, hence the 1: from 10 with width 5 the right side is at 14.
  const PIX pixRight = pixI + pixWidth - 1, pixBottom = pixJ + pixHeight - 1;
  DrawLine(pixI, pixJ, pixRight, pixJ, col);
  DrawLine(pixI, pixBottom, pixRight, pixBottom, col);
  DrawLine(pixI, pixJ, pixI, pixBottom, col);
  DrawLine(pixRight, pixJ, pixRight, pixBottom, col);
}

void CDrawPort::InitTexture(CTextureObject *pto, BOOL bClamp) {
  CheckLocked();
  // Queued quads do not store their texture, so they must be drawn before dp_ptoTexture changes,
  // or they would go out with the new one.
  if (!dp_aqqQueue.empty()) FlushRenderingQueue();
  dp_ptoTexture = pto;
  CDrawCall dc;
  dc.dc_eKind = DCK_INIT_TEXTURE;
  dc.dc_ptoTexture = pto;
  dc.dc_fnmTexture = TextureFileName(pto);
  dc.dc_iFlags = bClamp;
  Record(dc);
}

void CDrawPort::AddTexture(FLOAT fI0, FLOAT fJ0, FLOAT fI1, FLOAT fJ1, COLOR col) {
  AddTexture(fI0, fJ0, fI1, fJ1, 0, 0, 1, 1, col);
}

void CDrawPort::AddTexture(FLOAT fI0, FLOAT fJ0, FLOAT fI1, FLOAT fJ1, FLOAT fU0, FLOAT fV0, FLOAT fU1,
                           FLOAT fV1, COLOR col) {
  // The corners go around the rectangle from the upper left. RasterQuad needs neighbours in
  // sequence; row by row, the edges would cross.
  AddTexture(fI0, fJ0, fU0, fV0, col, fI1, fJ0, fU1, fV0, col, fI1, fJ1, fU1, fV1, col, fI0, fJ1, fU0, fV1,
             col);
}

void CDrawPort::AddTexture(FLOAT fI0, FLOAT fJ0, FLOAT fU0, FLOAT fV0, COLOR col0, FLOAT fI1, FLOAT fJ1,
                           FLOAT fU1, FLOAT fV1, COLOR col1, FLOAT fI2, FLOAT fJ2, FLOAT fU2, FLOAT fV2,
                           COLOR col2, FLOAT fI3, FLOAT fJ3, FLOAT fU3, FLOAT fV3, COLOR col3) {
  CheckLocked();
  // Nothing is recorded or drawn until the queue is flushed.
  dp_aqqQueue.push_back(QueuedQuad{{fI0, fI1, fI2, fI3},
                                   {fJ0, fJ1, fJ2, fJ3},
                                   {fU0, fU1, fU2, fU3},
                                   {fV0, fV1, fV2, fV3},
                                   {col0, col1, col2, col3}});
}

// Records and draws the queued quads in the order they were added, under the texture set last,
// then empties the queue.
void CDrawPort::FlushRenderingQueue() {
  CheckLocked();
  const CTFileName fnmTexture = TextureFileName(dp_ptoTexture);
  for (const QueuedQuad &qq : dp_aqqQueue) {
    CDrawCall dc;
    dc.dc_eKind = DCK_TEXTURE_QUAD;
    dc.dc_ptoTexture = dp_ptoTexture;
    dc.dc_fnmTexture = fnmTexture;
    for (INDEX k = 0; k < 4; k++) {
      dc.dc_afI[k] = qq.qq_afI[k];
      dc.dc_afJ[k] = qq.qq_afJ[k];
      dc.dc_afU[k] = qq.qq_afU[k];
      dc.dc_afV[k] = qq.qq_afV[k];
      dc.dc_acol[k] = qq.qq_acol[k];
    }
    // The corners may form any quad, so the box takes the extremes of all four.
    dc.dc_fI0 = Min(Min(qq.qq_afI[0], qq.qq_afI[1]), Min(qq.qq_afI[2], qq.qq_afI[3]));
    dc.dc_fI1 = Max(Max(qq.qq_afI[0], qq.qq_afI[1]), Max(qq.qq_afI[2], qq.qq_afI[3]));
    dc.dc_fJ0 = Min(Min(qq.qq_afJ[0], qq.qq_afJ[1]), Min(qq.qq_afJ[2], qq.qq_afJ[3]));
    dc.dc_fJ1 = Max(Max(qq.qq_afJ[0], qq.qq_afJ[1]), Max(qq.qq_afJ[2], qq.qq_afJ[3]));
    dc.dc_col = qq.qq_acol[0];
    Record(dc);
    // The pixels get one flat colour, that of the first corner; the texture and the other corner
    // colours are only in the recorded call.
    RasterQuad(qq.qq_afI, qq.qq_afJ, qq.qq_acol[0]);
  }
  dp_aqqQueue.clear();
  CDrawCall dcFlush;
  dcFlush.dc_eKind = DCK_FLUSH;
  dcFlush.dc_ptoTexture = dp_ptoTexture;
  // Recorded even when the queue was empty, so an explicit flush always leaves a mark in the list.
  Record(dcFlush);
}

void CDrawPort::PutTexture(CTextureObject *pto, const PIXaabbox2D &box, COLOR col) {
  CheckLocked();
  CDrawCall dc;
  dc.dc_eKind = DCK_PUT_TEXTURE;
  dc.dc_ptoTexture = pto;
  dc.dc_fnmTexture = TextureFileName(pto);
  dc.dc_fI0 = FLOAT(box.Min()(1));
  dc.dc_fJ0 = FLOAT(box.Min()(2));
  dc.dc_fI1 = FLOAT(box.Max()(1));
  dc.dc_fJ1 = FLOAT(box.Max()(2));
  dc.dc_col = col;
  Record(dc);
  // An empty box is recorded but sets no pixels. The pixels take the plain colour, not the
  // texture.
  if (!box.IsEmpty())
    RasterFill(FLOAT(box.Min()(1)), FLOAT(box.Min()(2)), FLOAT(box.Max()(1)), FLOAT(box.Max()(2)), col);
}

void CDrawPort::AddBlend(COLOR col) {
  UBYTE ubR, ubG, ubB, ubA;
  ColorToRGBA(col, ubR, ubG, ubB, ubA);
  // Colours are summed weighted by their alpha, so a faint tint counts for less in BlendScreen's
  // average.
  dp_ulBlendingRA += (ULONG)ubR * ubA;
  dp_ulBlendingGA += (ULONG)ubG * ubA;
  dp_ulBlendingBA += (ULONG)ubB * ubA;
  dp_ulBlendingA += ubA;
}

void CDrawPort::BlendScreen() {
  CheckLocked();
  // No alpha gathered means there is nothing to show, and the divisions below would be by zero.
  if (dp_ulBlendingA == 0) return;
  const ULONG ulA = dp_ulBlendingA;
  // Dividing by the summed alpha gives the weighted average: red and blue, each at alpha 100, give
  // 25500 / 200 = 127 for both channels and alpha 200. The alpha sum can pass 255 and is capped.
  const COLOR col = RGBAToColor(UBYTE(Min<ULONG>(dp_ulBlendingRA / ulA, 255)),
                                UBYTE(Min<ULONG>(dp_ulBlendingGA / ulA, 255)),
                                UBYTE(Min<ULONG>(dp_ulBlendingBA / ulA, 255)), UBYTE(Min<ULONG>(ulA, 255)));
  // Cleared so that the next round of AddBlend calls starts afresh.
  dp_ulBlendingRA = dp_ulBlendingGA = dp_ulBlendingBA = dp_ulBlendingA = 0;
  CDrawCall dc;
  dc.dc_eKind = DCK_BLEND_SCREEN;
  dc.dc_fI1 = FLOAT(dp_pixWidth);
  dc.dc_fJ1 = FLOAT(dp_pixHeight);
  dc.dc_col = col;
  Record(dc);
  RasterFill(0, 0, FLOAT(dp_pixWidth), FLOAT(dp_pixHeight), col);
}

void CDrawPort::SetFont(CFontData *pfd) {
  dp_pfdFont = pfd;
  // Without a font the spacings stay as they were, text measures 0 and no glyphs are drawn.
  if (pfd == nullptr) return;
  dp_pixTextCharSpacing = pfd->GetCharSpacing();
  dp_pixTextLineSpacing = pfd->GetLineSpacing();
}

CTString CDrawPort::RemoveTextCodes(const CTString &strText) {
  CTString strResult;
  WalkText(strText, 0, [&](char ch, const TextStyle &) { strResult += ch; });
  return strResult;
}

PIX CDrawPort::GetTextWidth(const CTString &strText) const {
  if (dp_pfdFont == nullptr) return 0;
  const FLOAT fScaleI = dp_fTextScaling * dp_fTextAspect;
  FLOAT fLine = 0, fWidest = 0;
  WalkText(strText, 0, [&](char ch, const TextStyle &) {
    if (ch == '\n') {
      fLine = 0;
      return;
    }
    // Spacing is added after each character, the last included: three characters 8 wide with
    // spacing 1 measure 27 at scale 1. Codes add nothing, as WalkText does not pass them on.
    fLine += (dp_pfdFont->GetCharWidth(ch) + dp_pixTextCharSpacing) * fScaleI;
    fWidest = Max(fWidest, fLine);
  });
  return PIX(fWidest);
}

PIX CDrawPort::GetTextHeight(const CTString &strText) const {
  if (dp_pfdFont == nullptr) return 0;
  INDEX ctLines = 1;
  // Counts line breaks on top of the first line, so an empty text is still one line high.
  for (char ch : RemoveTextCodes(strText).str_String)
    ctLines += ch == '\n';
  const FLOAT fLine = FLOAT(dp_pfdFont->GetHeight() + dp_pixTextLineSpacing);
  // Line spacing counts only between lines: two lines of height 16 with spacing 2 give 2 * 18 - 2
  // = 34 at scale 1.
  return PIX((ctLines * fLine - dp_pixTextLineSpacing) * dp_fTextScaling);
}

void CDrawPort::PutText(const CTString &strText, PIX pixI, PIX pixJ, COLOR col) {
  PutTextAligned(strText, pixI, pixJ, col, TA_LEFT);
}
void CDrawPort::PutTextC(const CTString &strText, PIX pixI, PIX pixJ, COLOR col) {
  PutTextAligned(strText, pixI, pixJ, col, TA_CENTER);
}
void CDrawPort::PutTextR(const CTString &strText, PIX pixI, PIX pixJ, COLOR col) {
  PutTextAligned(strText, pixI, pixJ, col, TA_RIGHT);
}
void CDrawPort::PutTextCXY(const CTString &strText, PIX pixI, PIX pixJ, COLOR col) {
  PutTextAligned(strText, pixI, pixJ, col, TA_CENTERXY);
}

void CDrawPort::PutTextAligned(const CTString &strText, PIX pixI, PIX pixJ, COLOR col, TextAlign ta) {
  CheckLocked();
  const PIX pixWidth = GetTextWidth(strText), pixHeight = GetTextHeight(strText);
  FLOAT fI = FLOAT(pixI), fJ = FLOAT(pixJ);
  // The block is aligned as a whole by its widest line; shorter lines still start at its left
  // edge.
  if (ta == TA_CENTER || ta == TA_CENTERXY) fI -= pixWidth / 2.0f;
  if (ta == TA_RIGHT) fI -= pixWidth;
  if (ta == TA_CENTERXY) fJ -= pixHeight / 2.0f;
  CDrawCall dc;
  dc.dc_eKind = DCK_TEXT;
  dc.dc_strText = strText;
  dc.dc_fI0 = fI;
  dc.dc_fJ0 = fJ;
  dc.dc_fI1 = fI + pixWidth;
  dc.dc_fJ1 = fJ + pixHeight;
  // Keeps the anchor the caller gave, beside the aligned box in the other fields.
  dc.dc_afI[0] = FLOAT(pixI);
  dc.dc_afJ[0] = FLOAT(pixJ);
  dc.dc_col = col;
  dc.dc_iFlags = ta;
  if (dp_pfdFont != nullptr) dc.dc_fnmFont = dp_pfdFont->GetName();
  dc.dc_fTextScaling = dp_fTextScaling;
  dc.dc_fTextAspect = dp_fTextAspect;
  Record(dc);
  DrawTextRuns(strText, fI, fJ, col);
}

// Draws glyphs as small rectangles, one for each set cell of the bitmap, so any scale works. fI
// and fJ are the upper left corner after alignment.
void CDrawPort::DrawTextRuns(const CTString &strText, FLOAT fI, FLOAT fJ, COLOR col) {
  if (dp_pfdFont == nullptr || dp_praRaster == nullptr) return;
  const CFontData &fd = *dp_pfdFont;
  const FLOAT fScaleI = dp_fTextScaling * dp_fTextAspect, fScaleJ = dp_fTextScaling;
  // One bitmap cell of the 6x8 glyph grid, in pixels.
  const FLOAT fCellI = fd.GetWidth() * fScaleI / 6.0f, fCellJ = fd.GetHeight() * fScaleJ / 8.0f;
  FLOAT fPenI = fI, fPenJ = fJ;
  WalkText(strText, col, [&](char ch, const TextStyle &ts) {
    if (ch == '\n') {
      fPenI = fI;
      fPenJ += (fd.GetHeight() + dp_pixTextLineSpacing) * fScaleJ;
      return;
    }
    COLOR colChar = ts.ts_col;
    if (ts.ts_iFlashHz > 0) {
      const FLOAT fPhase = dp_tmTextTime * ts.ts_iFlashHz;
      // Dimmed to a quarter of its alpha during the second half of each period: at 2 flashes a
      // second and time 0.3 the phase is 0.6, so alpha 255 becomes 63.
      if (fPhase - std::floor(fPhase) >= 0.5f) colChar = SetAlpha(colChar, UBYTE(AlphaOf(colChar) / 4));
    }
    // Variable width glyphs start at their first ink column; fixed ones are centred in the cell.
    INDEX iFirstInk = 0;
    // Stops at 5 when no column has ink, as for a blank, and such a character is not shifted.
    while (iFirstInk < 5 && !ColumnHasInk(ch, iFirstInk))
      iFirstInk++;
    const FLOAT fOriginI = fd.IsFixedWidth() ? fPenI : fPenI - (iFirstInk == 5 ? 0 : iFirstInk) * fCellI;
    for (INDEX iRow = 0; iRow < 7; iRow++) {
      for (INDEX iColumn = 0; iColumn < 5; iColumn++) {
        if (!CFontData::GlyphPixel(ch, iColumn, iRow)) continue;
        const FLOAT fI0 = fOriginI + iColumn * fCellI, fJ0 = fPenJ + iRow * fCellJ;
        // Bold widens each cell by one pixel to the right but not the advance, so bold text
        // measures the same as plain text.
        RasterFill(fI0, fJ0, fI0 + fCellI + (ts.ts_bBold ? 1.0f : 0.0f), fJ0 + fCellJ, colChar);
      }
    }
    // Must match the advance in GetTextWidth, or centred and right-aligned text would be off.
    fPenI += (fd.GetCharWidth(ch) + dp_pixTextCharSpacing) * fScaleI;
  });
}

void CDrawPort::WritePNG_t(const CTString &strPath) const {
  if (dp_praRaster == nullptr) ThrowF_t("Cannot write '%s': the draw port has no raster", strPath.c_str());
  // Copies the port's area to a raster of its own, so the picture holds just this port and starts
  // at its upper left corner.
  CRaster raPort(dp_pixWidth, dp_pixHeight);
  for (PIX j = 0; j < dp_pixHeight; j++) {
    for (PIX i = 0; i < dp_pixWidth; i++)
      raPort.SetPixel(i, j, GetPixel(i, j));
  }
  raPort.WritePNG_t(strPath);
}
