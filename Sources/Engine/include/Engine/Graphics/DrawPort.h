#pragma once
// A draw port: a rectangle of a raster that drawing goes into. Every call is recorded in the raster
// (CRaster::ra_adcCalls) and rasterised into its image: fills, lines, texture quads (in the flat colour of
// the quad, textures are not sampled), screen blends and text in the font's built-in glyphs.
//
// Text codes: "^cRRGGBB" sets the colour (the call's alpha stays), "^r" resets colour, bold and flash,
// "^b" turns bold on, "^f" and one digit makes the text flash that many times a second, "^F" stops the flash,
// "^^" is a caret. Codes take no room: GetTextWidth and the alignments skip them. Any other caret is printed.
// A line end starts a new line at the font's height plus line spacing below.
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Font.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Math/AABBox.h>

using PIX = INDEX;
using PIXaabbox2D = AABBox<PIX, 2>;

class ENGINE_API CDrawPort {
public:
  CRaster *dp_praRaster = nullptr;
  // The port's rectangle in the raster.
  PIX dp_pixLeft = 0, dp_pixTop = 0, dp_pixWidth = 0, dp_pixHeight = 0;
  // Height over width relative to 4:3: (H · 640) / (W · 480); 1 for a 4:3 port.
  FLOAT dp_fWideAdjustment = 1.0f;
  // Screen-blend accumulators (red · alpha, green · alpha, blue · alpha, alpha); BlendScreen uses and clears
  // them.
  ULONG dp_ulBlendingRA = 0, dp_ulBlendingGA = 0, dp_ulBlendingBA = 0, dp_ulBlendingA = 0;
  CFontData *dp_pfdFont = nullptr;
  FLOAT dp_fTextScaling = 1.0f;
  FLOAT dp_fTextAspect = 1.0f;
  PIX dp_pixTextCharSpacing = 1;
  PIX dp_pixTextLineSpacing = 2;
  // Time at which flashing text is shown (seconds); a still frame of the flash.
  TIME dp_tmTextTime = 0.0f;
  INDEX dp_ctLocks = 0;

  // A port over the whole raster; a null raster gives an empty port that draws nothing.
  explicit CDrawPort(CRaster *praRaster);
  // A sub-port of the whole base port; with bWhole 0 on a dual-head raster, only its left (primary) half.
  CDrawPort(CDrawPort *pdpBase, BOOL bWhole);
  // A sub-port over a box of the base port (clipped to it).
  CDrawPort(CDrawPort *pdpBase, const PIXaabbox2D &box);
  // A sub-port by fractions of the base port's size.
  CDrawPort(CDrawPort *pdpBase, FLOAT fMinI, FLOAT fMinJ, FLOAT fSizeI, FLOAT fSizeJ);
  CDrawPort(const CDrawPort &) = default;
  CDrawPort &operator=(const CDrawPort &) = default;

  ULONG GetID() const { return dp_ulID; }
  PIX GetWidth() const { return dp_pixWidth; }
  PIX GetHeight() const { return dp_pixHeight; }
  BOOL IsDualHead() const { return dp_praRaster != nullptr && dp_praRaster->ra_bDualHead; }
  // Makes the other port a 16:9 letterbox in the middle of this one.
  void MakeWideScreen(CDrawPort *pdpWide) const;

  // Locking brackets drawing; calls on an unlocked port still draw but warn once per port.
  BOOL Lock();
  void Unlock();
  BOOL IsLocked() const { return dp_ctLocks > 0; }

  void Fill(COLOR col);
  void Fill(PIX pixI, PIX pixJ, PIX pixWidth, PIX pixHeight, COLOR col);
  // Gradient: the four corners' colours, upper left, upper right, lower left, lower right.
  void Fill(PIX pixI, PIX pixJ, PIX pixWidth, PIX pixHeight, COLOR colUL, COLOR colUR, COLOR colDL,
            COLOR colDR);
  void DrawLine(PIX pixI0, PIX pixJ0, PIX pixI1, PIX pixJ1, COLOR col);
  void DrawBorder(PIX pixI, PIX pixJ, PIX pixWidth, PIX pixHeight, COLOR col);
  // A convex polygon (corners in order, either winding), filled in the flat colour and blended by its alpha.
  void FillPolygon(const std::vector<FLOAT2D> &avVertices, COLOR col);

  // Textures: InitTexture starts a batch with the texture (bClamp: clamp rather than wrap texture
  // coordinates), AddTexture queues quads, FlushRenderingQueue draws the queue.
  void InitTexture(CTextureObject *pto, BOOL bClamp = FALSE);
  // Corner (x0, y0) takes texture corner (0, 0), (x1, y1) takes (1, 1).
  void AddTexture(FLOAT fI0, FLOAT fJ0, FLOAT fI1, FLOAT fJ1, COLOR col);
  void AddTexture(FLOAT fI0, FLOAT fJ0, FLOAT fI1, FLOAT fJ1, FLOAT fU0, FLOAT fV0, FLOAT fU1, FLOAT fV1,
                  COLOR col);
  // Four vertices in order, each with its texture coordinates and colour.
  void AddTexture(FLOAT fI0, FLOAT fJ0, FLOAT fU0, FLOAT fV0, COLOR col0, FLOAT fI1, FLOAT fJ1, FLOAT fU1,
                  FLOAT fV1, COLOR col1, FLOAT fI2, FLOAT fJ2, FLOAT fU2, FLOAT fV2, COLOR col2, FLOAT fI3,
                  FLOAT fJ3, FLOAT fU3, FLOAT fV3, COLOR col3);
  void FlushRenderingQueue();
  // The whole texture into the box at once.
  void PutTexture(CTextureObject *pto, const PIXaabbox2D &box, COLOR col = 0xFFFFFFFF);

  // Adds a colour to the screen-blend accumulators, weighted by its alpha (nothing for alpha 0).
  void AddBlend(COLOR col);
  // Blends the accumulated screen colour over the whole port and clears the accumulators.
  void BlendScreen();

  void SetFont(CFontData *pfd);
  CFontData *GetFont() const { return dp_pfdFont; }
  void SetTextScaling(FLOAT fScaling) { dp_fTextScaling = fScaling; }
  void SetTextAspect(FLOAT fAspect) { dp_fTextAspect = fAspect; }
  void SetTextCharSpacing(PIX pixSpacing) { dp_pixTextCharSpacing = pixSpacing; }
  void SetTextLineSpacing(PIX pixSpacing) { dp_pixTextLineSpacing = pixSpacing; }
  // Text at (i, j) as its upper left corner; PutTextC centres it on i, PutTextR ends it at i, PutTextCXY
  // centres it on both.
  void PutText(const CTString &strText, PIX pixI, PIX pixJ, COLOR col = 0xFFFFFFFF);
  void PutTextC(const CTString &strText, PIX pixI, PIX pixJ, COLOR col = 0xFFFFFFFF);
  void PutTextR(const CTString &strText, PIX pixI, PIX pixJ, COLOR col = 0xFFFFFFFF);
  void PutTextCXY(const CTString &strText, PIX pixI, PIX pixJ, COLOR col = 0xFFFFFFFF);
  // Width of the widest line in pixels at the current font, scaling, aspect and spacing; codes ignored.
  PIX GetTextWidth(const CTString &strText) const;
  PIX GetTextHeight(const CTString &strText) const;
  // The text without its codes.
  static CTString RemoveTextCodes(const CTString &strText);

  // The port's pixel (i, j), as drawn so far.
  COLOR GetPixel(PIX pixI, PIX pixJ) const;
  // Writes the port's rectangle as a PNG at a host path; throws a text naming the file on failure.
  void WritePNG_t(const CTString &strPath) const;

  // Records a call made into the port (coordinates port-local; the port's origin is added).
  void Record(CDrawCall dc);
  // Fills a port-local box (pixels whose centres lie inside), blended and clipped to the port.
  void RasterFill(FLOAT fI0, FLOAT fJ0, FLOAT fI1, FLOAT fJ1, COLOR col);
  // Fills a convex quad (port-local corners in order, either winding), mixed into the pixels as asked; a quad
  // with a corner that is not a number draws nothing.
  void RasterQuad(const FLOAT afI[4], const FLOAT afJ[4], COLOR col,
                  CRaster::PixelMix pm = CRaster::PM_BLEND);
  void RasterLine(FLOAT fI0, FLOAT fJ0, FLOAT fI1, FLOAT fJ1, FLOAT fWidth, COLOR col);
  // Scan converts a convex polygon (port-local corners in order): pixels whose centres lie inside, left and
  // top edges included, so polygons sharing an edge cover each of its pixels once.
  void RasterPolygon(const std::vector<FLOAT2D> &avVertices, COLOR col);

private:
  struct QueuedQuad {
    FLOAT qq_afI[4], qq_afJ[4], qq_afU[4], qq_afV[4];
    COLOR qq_acol[4];
  };
  ULONG dp_ulID = 0;
  CTextureObject *dp_ptoTexture = nullptr;
  std::vector<QueuedQuad> dp_aqqQueue;
  bool dp_bWarnedUnlocked = false;

  void InitFrom(const CDrawPort &dpBase, PIX pixLeft, PIX pixTop, PIX pixWidth, PIX pixHeight);
  void CheckLocked();
  void PutTextAligned(const CTString &strText, PIX pixI, PIX pixJ, COLOR col, TextAlign ta);
  void DrawTextRuns(const CTString &strText, FLOAT fI, FLOAT fJ, COLOR col);
};
