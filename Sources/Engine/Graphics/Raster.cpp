#include <Engine/Base/Console.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Raster.h>

#include <png.h>

#include <cstdio>
#include <memory>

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

void OnPngError(png_structp pps, png_const_charp strMessage) {
  *static_cast<CTString *>(png_get_error_ptr(pps)) = strMessage;
  png_longjmp(pps, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}
} // namespace

// libpng reports errors by longjmp: nothing with a destructor may be created between setjmp and the end.
void CRaster::WritePNG_t(const CTString &strPath) const {
  if (ra_pixWidth <= 0 || ra_pixHeight <= 0)
    ThrowF_t("Cannot write '%s': the image is empty", strPath.c_str());
  FilePtr pFile(fopen(strPath.c_str(), "wb"));
  if (!pFile) ThrowF_t("Cannot create '%s'", strPath.c_str());
  std::vector<UBYTE> aubRows(size_t(ra_pixWidth) * ra_pixHeight * 4);
  for (size_t iPixel = 0; iPixel < ra_acolPixels.size(); iPixel++) {
    ColorToRGBA(ra_acolPixels[iPixel], aubRows[iPixel * 4], aubRows[iPixel * 4 + 1], aubRows[iPixel * 4 + 2],
                aubRows[iPixel * 4 + 3]);
  }
  std::vector<png_bytep> apubRows(ra_pixHeight);
  for (INDEX j = 0; j < ra_pixHeight; j++)
    apubRows[j] = &aubRows[size_t(j) * ra_pixWidth * 4];

  CTString strError;
  png_structp pps = png_create_write_struct(PNG_LIBPNG_VER_STRING, &strError, OnPngError, OnPngWarning);
  png_infop ppi = pps ? png_create_info_struct(pps) : nullptr;
  bool bOK = pps != nullptr && ppi != nullptr;
  if (bOK && setjmp(png_jmpbuf(pps)) == 0) {
    png_init_io(pps, pFile.get());
    png_set_IHDR(pps, ppi, png_uint_32(ra_pixWidth), png_uint_32(ra_pixHeight), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pps, ppi);
    png_write_image(pps, apubRows.data());
    png_write_end(pps, nullptr);
  } else {
    bOK = false;
  }
  png_destroy_write_struct(&pps, &ppi);
  if (!bOK || fflush(pFile.get()) != 0) ThrowF_t("Cannot write '%s': %s", strPath.c_str(), strError.c_str());
}

CRaster CRaster::ReadPNG_t(const CTString &strPath) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, strPath.c_str())) {
    ThrowF_t("Cannot read '%s': %s", strPath.c_str(), img.message);
  }
  img.format = PNG_FORMAT_RGBA;
  CRaster ra(INDEX(img.width), INDEX(img.height));
  std::vector<UBYTE> aubPixels(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, aubPixels.data(), 0, nullptr)) {
    const CTString strMessage = img.message;
    png_image_free(&img);
    ThrowF_t("Cannot read '%s': %s", strPath.c_str(), strMessage.c_str());
  }
  for (size_t iPixel = 0; iPixel < ra.ra_acolPixels.size(); iPixel++) {
    ra.ra_acolPixels[iPixel] = RGBAToColor(aubPixels[iPixel * 4], aubPixels[iPixel * 4 + 1],
                                           aubPixels[iPixel * 4 + 2], aubPixels[iPixel * 4 + 3]);
  }
  return ra;
}
