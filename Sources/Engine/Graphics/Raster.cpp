/*
 * Holds an image as packed colours in rows from the top, with alpha in the low byte, mixes pixels
 * into it and exchanges it with PNG files. Pixel coordinates outside the image are ignored on
 * writing and read as 0, so callers may run past the edges. The PNG functions convert between
 * packed colours and RGBA bytes and report failure by throwing.
 */
#include <Engine/Base/Console.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Raster.h>

#include <png.h>

#include <cstdio>
#include <memory>

// Negative sizes become zero. The array is sized from the clamped members, so the class must
// declare it after them.
CRaster::CRaster(INDEX pixWidth, INDEX pixHeight)
    : ra_pixWidth(Max<INDEX>(pixWidth, 0)), ra_pixHeight(Max<INDEX>(pixHeight, 0)),
      ra_acolPixels(size_t(ra_pixWidth) * size_t(ra_pixHeight), C_BLACK | CT_OPAQUE) {}

COLOR CRaster::GetPixel(INDEX i, INDEX j) const {
  if (i < 0 || j < 0 || i >= ra_pixWidth || j >= ra_pixHeight) return 0;
  return ra_acolPixels[size_t(j) * ra_pixWidth + i];
}

void CRaster::SetPixel(INDEX i, INDEX j, COLOR col) {
  if (i < 0 || j < 0 || i >= ra_pixWidth || j >= ra_pixHeight) return;
  ra_acolPixels[size_t(j) * ra_pixWidth + i] = col;
}

void CRaster::MixPixel(INDEX i, INDEX j, COLOR col, PixelMix pm) {
  if (pm == PM_BLEND) {
    BlendPixel(i, j, col);
    return;
  }
  if (i < 0 || j < 0 || i >= ra_pixWidth || j >= ra_pixHeight) return;
  COLOR &colDst = ra_acolPixels[size_t(j) * ra_pixWidth + i];
  const int iAlpha = AlphaOf(col);
  // The add and multiply modes keep the destination's alpha, while BlendPixel leaves the larger of
  // the two.
  COLOR colResult = colDst & 0xFF;
  for (int iShift = 8; iShift < 32; iShift += 8) {
    const int iSrc = (col >> iShift) & 0xFF, iDst = (colDst >> iShift) & 0xFF;
    int iOut;
    if (pm == PM_ADD) {
      iOut = Min(iDst + iSrc, 255);
    } else if (pm == PM_ADDALPHA) {
      // Source 200 at alpha 128 adds (25600 + 127) / 255 = 100; the 127 rounds to the nearest
      // value.
      iOut = Min(iDst + (iSrc * iAlpha + 127) / 255, 255);
    } else {
      // The factor nears white as alpha falls, so alpha 0 changes nothing. Source 0 at alpha 128
      // gives 255 - 128 = 127, which takes a destination of 200 down to 100.
      const int iFactor = 255 - ((255 - iSrc) * iAlpha + 127) / 255;
      iOut = (iDst * iFactor + 127) / 255;
    }
    colResult |= COLOR(iOut) << iShift;
  }
  colDst = colResult;
}

void CRaster::BlendPixel(INDEX i, INDEX j, COLOR col) {
  if (i < 0 || j < 0 || i >= ra_pixWidth || j >= ra_pixHeight) return;
  const int iAlpha = AlphaOf(col);
  if (iAlpha == 0) return;
  COLOR &colDst = ra_acolPixels[size_t(j) * ra_pixWidth + i];
  if (iAlpha == 255) {
    colDst = col;
    return;
  }
  COLOR colResult = Max<int>(AlphaOf(colDst), iAlpha);
  for (int iShift = 8; iShift < 32; iShift += 8) {
    const int iSrc = (col >> iShift) & 0xFF, iDst = (colDst >> iShift) & 0xFF;
    colResult |= COLOR((iSrc * iAlpha + iDst * (255 - iAlpha) + 127) / 255) << iShift;
  }
  colDst = colResult;
}

// Both corners belong to the counted rectangle, which is clipped to the image; alpha is ignored in
// the comparison.
INDEX CRaster::CountPixels(INDEX i0, INDEX j0, INDEX i1, INDEX j1, COLOR col) const {
  INDEX ct = 0;
  for (INDEX j = Max<INDEX>(j0, 0); j <= Min(j1, ra_pixHeight - 1); j++) {
    for (INDEX i = Max<INDEX>(i0, 0); i <= Min(i1, ra_pixWidth - 1); i++) {
      if ((GetPixel(i, j) & CT_RGBMASK) == (col & CT_RGBMASK)) ct++;
    }
  }
  return ct;
}

namespace {
struct FileCloser {
  void operator()(FILE *pf) const { fclose(pf); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

} // namespace

// Through libpng's simplified interface, which reports errors by its return value (no longjmp).
void CRaster::WritePNG_t(const CTString &strPath) const {
  // Checked before fopen, which would already create or empty the file.
  if (ra_pixWidth <= 0 || ra_pixHeight <= 0)
    ThrowF_t("Cannot write '%s': the image is empty", strPath.c_str());
  FilePtr pFile(fopen(strPath.c_str(), "wb"));
  if (!pFile) ThrowF_t("Cannot create '%s'", strPath.c_str());
  std::vector<UBYTE> aubPixels(size_t(ra_pixWidth) * ra_pixHeight * 4);
  for (size_t iPixel = 0; iPixel < ra_acolPixels.size(); iPixel++) {
    ColorToRGBA(ra_acolPixels[iPixel], aubPixels[iPixel * 4], aubPixels[iPixel * 4 + 1],
                aubPixels[iPixel * 4 + 2], aubPixels[iPixel * 4 + 3]);
  }
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(ra_pixWidth);
  img.height = png_uint_32(ra_pixHeight);
  img.format = PNG_FORMAT_RGBA;
  const bool bOK = png_image_write_to_stdio(&img, pFile.get(), 0, aubPixels.data(), 0, nullptr) != 0;
  const CTString strMessage = img.message;
  png_image_free(&img);
  // Flushing here lets a late disk error be reported, since FileCloser ignores what fclose
  // returns.
  if (!bOK || fflush(pFile.get()) != 0)
    ThrowF_t("Cannot write '%s': %s", strPath.c_str(), strMessage.c_str());
}

CRaster CRaster::ReadPNG_t(const CTString &strPath) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, strPath.c_str())) {
    ThrowF_t("Cannot read '%s': %s", strPath.c_str(), img.message);
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on it; libpng then converts other PNG layouts
  // to 8-bit RGBA.
  img.format = PNG_FORMAT_RGBA;
  CRaster ra(INDEX(img.width), INDEX(img.height));
  std::vector<UBYTE> aubPixels(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, aubPixels.data(), 0, nullptr)) {
    const CTString strMessage = img.message;
    // Freed before the throw, which leaves the function at once.
    png_image_free(&img);
    ThrowF_t("Cannot read '%s': %s", strPath.c_str(), strMessage.c_str());
  }
  for (size_t iPixel = 0; iPixel < ra.ra_acolPixels.size(); iPixel++) {
    ra.ra_acolPixels[iPixel] = RGBAToColor(aubPixels[iPixel * 4], aubPixels[iPixel * 4 + 1],
                                           aubPixels[iPixel * 4 + 2], aubPixels[iPixel * 4 + 3]);
  }
  return ra;
}
