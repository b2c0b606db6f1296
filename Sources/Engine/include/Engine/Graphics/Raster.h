#pragma once
// The surface a frame is drawn on: an RGBA image and the record of every call drawn into it, from any port.
#include <Engine/Base/CTFileName.h>
#include <Engine/Math/Placement.h>

#include <vector>

class CTextureObject;
class CWorld;
class CEntity;

enum DrawCallKind {
  DCK_FILL,         // dc_fI0..dc_fJ1 the box
  DCK_INIT_TEXTURE, // dc_ptoTexture, dc_iFlags (the clamp flag)
  DCK_TEXTURE_QUAD, // dc_afI/J/U/V the four corners in order, dc_acol their colours
  DCK_FLUSH,        // end of the queued quads
  DCK_PUT_TEXTURE,  // dc_ptoTexture into the box dc_fI0..dc_fJ1
  DCK_LINE,         // from (dc_fI0, dc_fJ0) to (dc_fI1, dc_fJ1)
  DCK_TEXT, // dc_strText at (dc_fI0, dc_fJ0) aligned by dc_iFlags; its box dc_fI0..dc_fJ1 after alignment
  DCK_BLEND_SCREEN, // dc_col the blend colour, alpha included
  DCK_VIEW,         // RenderView: dc_pwoWorld, dc_penViewer, dc_plViewer, dc_fFOV
  DCK_MODEL,      // a model drawn in the model-rendering view: dc_strText its name, dc_plViewer its placement
  DCK_PARTICLE,   // a particle primitive projected into the port: dc_strText the call's name
  DCK_POLYGON,    // FillPolygon: dc_avVertices the corners in order, dc_col, their box dc_fI0..dc_fJ1
  DCK_LENS_FLARE, // one element of a light's lens flare: dc_strText the light entity's name, dc_col, its box
};

// Alignment of DCK_TEXT calls.
enum TextAlign {
  TA_LEFT = 0,    // PutText
  TA_CENTER = 1,  // PutTextC: centred on x
  TA_RIGHT = 2,   // PutTextR
  TA_CENTERXY = 3 // PutTextCXY: centred on x and y
};

struct ENGINE_API CDrawCall {
  DrawCallKind dc_eKind = DCK_FILL;
  // Pixel coordinates in the raster (the drawing port's origin added).
  FLOAT dc_fI0 = 0, dc_fJ0 = 0, dc_fI1 = 0, dc_fJ1 = 0;
  FLOAT dc_afI[4] = {}, dc_afJ[4] = {}, dc_afU[4] = {}, dc_afV[4] = {};
  COLOR dc_acol[4] = {};
  // Corners of a DCK_POLYGON.
  std::vector<FLOAT2D> dc_avVertices;
  COLOR dc_col = 0;
  INDEX dc_iFlags = 0;
  // Text as given, codes included; the font, its scaling and aspect.
  CTString dc_strText;
  CTFileName dc_fnmFont;
  FLOAT dc_fTextScaling = 1, dc_fTextAspect = 1;
  const CTextureObject *dc_ptoTexture = nullptr;
  CTFileName dc_fnmTexture;
  const CWorld *dc_pwoWorld = nullptr;
  const CEntity *dc_penViewer = nullptr;
  CPlacement3D dc_plViewer;
  FLOAT dc_fFOV = 0;
  // The number of the port that drew (ports are numbered as they are made).
  ULONG dc_ulPortID = 0;
};

class ENGINE_API CRaster {
public:
  INDEX ra_pixWidth = 0;
  INDEX ra_pixHeight = 0;
  // Row by row from the top, 0xRRGGBBAA; starts opaque black.
  std::vector<COLOR> ra_acolPixels;
  std::vector<CDrawCall> ra_adcCalls;
  // Set for a raster that spans two monitors side by side; ports may then draw on the left half only.
  BOOL ra_bDualHead = FALSE;

  CRaster(INDEX pixWidth, INDEX pixHeight);

  COLOR GetPixel(INDEX i, INDEX j) const;
  void SetPixel(INDEX i, INDEX j, COLOR col);
  // Alpha blends the colour over the pixel (alpha 255 replaces it, 0 leaves it); outside does nothing.
  void BlendPixel(INDEX i, INDEX j, COLOR col);
  // How a particle's colour goes onto a pixel, by the particle blend type that drew it.
  enum PixelMix : INDEX {
    PM_BLEND = 0,    // alpha blended
    PM_ADD = 1,      // colour added, alpha not read
    PM_MULTIPLY = 2, // multiplied by the colour faded toward white as its alpha falls
    PM_ADDALPHA = 3, // colour times alpha added
  };
  void MixPixel(INDEX i, INDEX j, COLOR col, PixelMix pm);
  // Number of pixels in the box (inclusive corners, clipped) that equal the colour, alpha ignored.
  INDEX CountPixels(INDEX i0, INDEX j0, INDEX i1, INDEX j1, COLOR col) const;

  // Writes the image as an 8-bit RGBA PNG at a host path; throws a text naming the file on failure.
  void WritePNG_t(const CTString &strPath) const;
  // Reads an 8-bit RGBA PNG written by WritePNG_t (or any PNG libpng can turn into RGBA).
  static CRaster ReadPNG_t(const CTString &strPath);
};
