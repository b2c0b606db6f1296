/*
 * Checks drawing in two ways at once: by the pixels that end up in a CRaster and by the CDrawCall
 * records the raster keeps in ra_adcCalls. A CDrawPort places text, fills, quads and polygons on
 * the raster, and a projection turns world points into its pixels for particles and for
 * RenderView. Expected pixel positions follow from the field of view and the width: at 90 degrees,
 * half the width in pixels is one unit of offset per unit of depth. Particle calls go to a global
 * list and the font tests change the global file root, so those tests put the shared state back
 * themselves.
 */
#include "RenderWorldFrom.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// The test's name and the process id keep test processes that run side by side out of each other's
// files. It works only while a test is running, because the current test info is null otherwise.
fs::path TempPath(const std::string &strName) {
  const std::string strTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  return fs::temp_directory_path() /
         ("vardex_gfx_" + strTest + "_" + std::to_string(getpid()) + "_" + strName);
}

// A 640x480 raster with a locked port over it, the font at scale 1 in fixed width.
class DrawFixture : public ::testing::Test {
protected:
  // The raster must stay declared before the port, which is built from its address: members are
  // built in this order and destroyed in reverse.
  CRaster m_ra{640, 480};
  CDrawPort m_dp{&m_ra};
  CFontData m_fd;

  void SetUp() override {
    // Width 10 plus spacing 2 is the 12-pixel step that the width checks count in, and height 16
    // plus spacing 2 is the 18-pixel step from line to line.
    m_fd.fd_pixCharWidth = 10;
    m_fd.fd_pixCharHeight = 16;
    m_fd.fd_pixCharSpacing = 2;
    m_fd.SetFixedWidth();
    m_dp.Lock();
    m_dp.SetFont(&m_fd);
  }
  void TearDown() override { m_dp.Unlock(); }
  // Needs at least one recorded call. Read the result before drawing again, since adding a call
  // can move the stored ones.
  const CDrawCall &LastCall() const { return m_ra.ra_adcCalls.back(); }
};
} // namespace

TEST_F(DrawFixture, TextWidthIgnoresCodes) {
  struct Case {
    const char *strCoded;
    const char *strPlain;
  } acases[] = {
      {"^cFFFFFFTOTAL^r", "TOTAL"},
      {"^f4GAME FINISHED^F", "GAME FINISHED"},
      {"^bYOUR STATS^r", "YOUR STATS"},
      {"^cFF0000Gravix ^c00FF00Damage!", "Gravix Damage!"},
      {"a^^b", "abc"},    // a doubled caret prints one
      {"^cXYZ", "^cXYZ"}, // not six hex digits: printed as it stands
      {"^cFFFFFF%s:^r\nlonger line", "longer line"},
  };
  // Comparing coded text with its plain form keeps the table free of pixel numbers. In the last
  // case the first line is the shorter one, so the width must be that of the widest line.
  for (const Case &c : acases) {
    EXPECT_EQ(m_dp.GetTextWidth(c.strCoded), m_dp.GetTextWidth(c.strPlain)) << c.strCoded;
  }
  // The codes differ in length: ^c takes six hex digits with it and ^f one, while ^r and ^F stand
  // alone.
  EXPECT_EQ(CDrawPort::RemoveTextCodes("^cFFFFFFTOTAL^r ^f4x^F"), CTString("TOTAL x"));
  // Fixed width: each character advances width + spacing.
  EXPECT_EQ(m_dp.GetTextWidth("TOTAL"), 5 * 12);
  m_dp.SetTextScaling(2.0f);
  m_dp.SetTextAspect(0.5f);
  EXPECT_EQ(m_dp.GetTextWidth("TOTAL"), 5 * 12);
  // Aspect changes only the width: 12 * 2 * 0.5 is 12 again. The height takes the full scale: two
  // lines of 18 less the spacing after the last are 34, doubled to 68.
  EXPECT_EQ(m_dp.GetTextHeight("A\nB"), (2 * (16 + 2) - 2) * 2);
}

TEST_F(DrawFixture, TextAlignmentsPlaceTheBox) {
  // The colour code adds nothing to the width, so ABCD is 48 wide and 16 high. Centred text then
  // starts at 276, right-aligned text at 252, and text centred both ways at row 192.
  const PIX pixW = m_dp.GetTextWidth("^cFF0000ABCD");
  const PIX pixH = m_dp.GetTextHeight("ABCD");
  struct Case {
    void (CDrawPort::*pPut)(const CTString &, PIX, PIX, COLOR);
    FLOAT fI0, fJ0;
  } acases[] = {
      {&CDrawPort::PutText, 300, 200},
      {&CDrawPort::PutTextC, 300 - pixW / 2.0f, 200},
      {&CDrawPort::PutTextR, FLOAT(300 - pixW), 200},
      {&CDrawPort::PutTextCXY, 300 - pixW / 2.0f, 200 - pixH / 2.0f},
  };
  for (const Case &c : acases) {
    (m_dp.*c.pPut)("^cFF0000ABCD", 300, 200, 0xFFFFFFFF);
    EXPECT_EQ(LastCall().dc_eKind, DCK_TEXT);
    EXPECT_FLOAT_EQ(LastCall().dc_fI0, c.fI0);
    EXPECT_FLOAT_EQ(LastCall().dc_fJ0, c.fJ0);
    EXPECT_FLOAT_EQ(LastCall().dc_fI1 - LastCall().dc_fI0, FLOAT(pixW));
    // The record keeps the text with its codes, although its box is measured without them.
    EXPECT_EQ(LastCall().dc_strText, CTString("^cFF0000ABCD"));
  }
}

TEST(Projection, PutsPointsWhereExpected) {
  CPerspectiveProjection3D pr;
  pr.FOVL() = 90.0f;
  pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(640, 480));
  pr.ViewerPlacementL() = CPlacement3D(FLOAT3D(10, 2, 5), ANGLE3D(0, 0, 0));
  // Prepare has to follow the settings and is called again after the viewer is moved below. With
  // 640 pixels at 90 degrees the scale is 320 pixels per unit of offset over depth: 5 m up at 10 m
  // gives 240 + 160 = 400.
  pr.Prepare();
  struct Case {
    FLOAT3D vPoint;
    FLOAT fI, fJFromBottom;
  } acases[] = {
      {FLOAT3D(10, 2, -5), 320, 240}, // straight ahead: the centre
      {FLOAT3D(20, 2, -5), 640, 240}, // 45 degrees right at FOV 90: the right edge
      {FLOAT3D(0, 2, -5), 0, 240},    // 45 degrees left
      {FLOAT3D(10, 7, -5), 320, 400}, // above: y counts from the bottom
  };
  for (const Case &c : acases) {
    FLOAT3D vScreen;
    pr.ProjectCoordinate(c.vPoint, vScreen);
    EXPECT_NEAR(vScreen(1), c.fI, 1e-3f);
    EXPECT_NEAR(vScreen(2), c.fJFromBottom, 1e-3f);
    // Depth comes out negative in front of the viewer, who looks along -z when not turned.
    EXPECT_NEAR(vScreen(3), -10.0f, 1e-4f);
  }
  EXPECT_FALSE(pr.IsVisible(FLOAT3D(10, 2, 20)));

  // Turned left by 90 degrees the viewer looks along -x.
  pr.ViewerPlacementL() = CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(90, 0, 0));
  pr.Prepare();
  FLOAT3D vScreen;
  pr.ProjectCoordinate(FLOAT3D(-4, 0, 0), vScreen);
  EXPECT_NEAR(vScreen(1), 320, 1e-3f);
  pr.ProjectCoordinate(FLOAT3D(-4, 0, -1), vScreen);
  EXPECT_GT(vScreen(1), 320); // -z is now to the viewer's right

  // A copy in CAnyProjection3D keeps the settings.
  CAnyProjection3D apr;
  apr = pr;
  ASSERT_TRUE(apr.IsPerspective());
  EXPECT_EQ(apr.GetPerspective()->FOVR(), 90.0f);
  EXPECT_EQ(apr->ViewerPlacementR(), pr.ViewerPlacementR());
}

TEST_F(DrawFixture, FillsAndTextAppearInTheImage) {
  m_dp.Fill(C_BLACK | CT_OPAQUE);
  m_dp.Fill(10, 20, 30, 40, C_RED | CT_OPAQUE);
  // Fill takes a corner and a size but CountPixels takes two corners, both included, so 30 by 40
  // from (10, 20) ends at (39, 59). The second count, over the whole raster, shows that nothing
  // spilled outside.
  EXPECT_EQ(m_ra.CountPixels(10, 20, 39, 59, C_RED), 30 * 40);
  EXPECT_EQ(m_ra.CountPixels(0, 0, 639, 479, C_RED), 30 * 40);
  // Half alpha blends.
  m_dp.Fill(100, 100, 1, 1, C_WHITE | 0x80);
  // 0x80 of 255 white over black gives 0x80 in each colour channel. The mask leaves the alpha of
  // the result out of the check.
  EXPECT_EQ(m_dp.GetPixel(100, 100) & CT_RGBMASK, 0x80808000u);

  // Text: ink only inside its box, in the coded colour.
  m_dp.PutText("^c00FF00HI", 200, 300, C_WHITE | CT_OPAQUE);
  const CDrawCall &dc = LastCall();
  const INDEX ctGreen =
      m_ra.CountPixels(INDEX(dc.dc_fI0), INDEX(dc.dc_fJ0), INDEX(dc.dc_fI1), INDEX(dc.dc_fJ1), C_GREEN);
  EXPECT_GT(ctGreen, 20);
  // Counting green over the whole raster proves that no ink left the recorded box, and the absence
  // of white proves that the code replaced the colour passed in.
  EXPECT_EQ(m_ra.CountPixels(0, 0, 639, 479, C_GREEN), ctGreen);
  EXPECT_EQ(m_ra.CountPixels(0, 0, 639, 479, C_WHITE), 0);

  // A sub-port draws offset and clipped.
  CDrawPort dpSub(&m_dp, PIXaabbox2D(INDEX2D(400, 400), INDEX2D(420, 410)));
  dpSub.Lock();
  EXPECT_EQ(dpSub.GetWidth(), 20);
  EXPECT_EQ(dpSub.GetHeight(), 10);
  dpSub.Fill(C_BLUE | CT_OPAQUE);
  dpSub.Fill(-5, -5, 100, 100, C_BLUE | CT_OPAQUE);
  dpSub.Unlock();
  EXPECT_EQ(m_ra.CountPixels(0, 0, 639, 479, C_BLUE), 20 * 10);
  EXPECT_EQ(m_dp.GetPixel(400, 400), C_BLUE | CT_OPAQUE);
  // The record holds the rectangle in raster coordinates as it was asked for, before clipping: 400
  // - 5 is 395, though the pixels start at 400.
  EXPECT_FLOAT_EQ(LastCall().dc_fI0, 395.0f);
}

TEST_F(DrawFixture, WritesAPngThatReadsBack) {
  CRaster ra(37, 21);
  CDrawPort dp(&ra);
  dp.Lock();
  dp.Fill(C_BLACK | CT_OPAQUE);
  // A colour with partial alpha gives the file mixed channel values, so swapped channels would
  // show when the pixels are compared.
  dp.Fill(5, 6, 7, 8, 0x12345678);
  dp.Unlock();
  const fs::path path = TempPath("image.png");
  ra.WritePNG_t(path.string().c_str());

  // The header: the PNG signature, then IHDR with width and height big-endian, 8 bits, RGBA.
  std::ifstream file(path, std::ios::binary);
  // 33 bytes are the 8 of the signature and the whole IHDR chunk: 4 of length, 4 of type, 13 of
  // data and 4 of checksum. The width therefore starts at byte 16 and the height at 20.
  std::vector<unsigned char> aub(33);
  file.read(reinterpret_cast<char *>(aub.data()), aub.size());
  ASSERT_TRUE(file.good());
  const unsigned char aubSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(aubSignature, aubSignature + 8, aub.begin()));
  EXPECT_EQ(std::string(aub.begin() + 12, aub.begin() + 16), "IHDR");
  const auto BigEndian = [&](size_t i) {
    return (aub[i] << 24) | (aub[i + 1] << 16) | (aub[i + 2] << 8) | aub[i + 3];
  };
  EXPECT_EQ(BigEndian(16), 37);
  EXPECT_EQ(BigEndian(20), 21);
  EXPECT_EQ(aub[24], 8);
  EXPECT_EQ(aub[25], 6);

  const CRaster raRead = CRaster::ReadPNG_t(path.string().c_str());
  EXPECT_EQ(raRead.ra_pixWidth, 37);
  EXPECT_EQ(raRead.ra_pixHeight, 21);
  EXPECT_EQ(raRead.ra_acolPixels, ra.ra_acolPixels);
  EXPECT_EQ(raRead.GetPixel(5, 6), ra.GetPixel(5, 6));

  // A sub-port writes only its rectangle.
  CDrawPort dpSub(&dp, 0.5f, 0.0f, 0.5f, 1.0f);
  dpSub.WritePNG_t(path.string().c_str());
  EXPECT_EQ(CRaster::ReadPNG_t(path.string().c_str()).ra_pixWidth, 18);
  fs::remove(path);

  try {
    // The folder is never created. The error must be a CTString that contains the path, so that
    // whoever catches it can tell which file failed.
    ra.WritePNG_t((TempPath("no_such_dir") / "x.png").string().c_str());
    FAIL() << "writing into a missing folder must throw";
  } catch (const CTString &strError) {
    EXPECT_NE(strError.FindSubstr("x.png"), -1) << strError.c_str();
  }
}

TEST_F(DrawFixture, RecordsEveryCallInOrder) {
  m_ra.ra_adcCalls.clear();
  CTextureObject to;
  CTextureObject *pto = &to;
  m_dp.Fill(0x000000FF);
  m_dp.InitTexture(pto, TRUE);
  m_dp.AddTexture(10, 10, 20, 30, 0xFF000080);
  m_dp.AddTexture(30, 10, 40, 20, 0.98f, 0.02f, 0.0f, 1.0f, 0xFFFFFFFF);
  m_dp.FlushRenderingQueue();
  m_dp.PutTextR("x", 640, 0, 0xFFFFFFFF);
  // The red sum is weighted by alpha: 255 * 64 divided by the alpha sum 64 is full red, drawn at
  // alpha 64, hence 0xFF000040 below. Drawing sets the alpha sum back to 0, which is what makes
  // the second BlendScreen do nothing.
  m_dp.dp_ulBlendingRA = 255 * 64;
  m_dp.dp_ulBlendingA = 64;
  m_dp.BlendScreen();
  m_dp.BlendScreen(); // nothing accumulated: nothing drawn

  std::vector<DrawCallKind> aeKinds;
  for (const CDrawCall &dc : m_ra.ra_adcCalls)
    aeKinds.push_back(dc.dc_eKind);
  const std::vector<DrawCallKind> aeExpected = {
      DCK_FILL, DCK_INIT_TEXTURE, DCK_TEXTURE_QUAD, DCK_TEXTURE_QUAD, DCK_FLUSH, DCK_TEXT, DCK_BLEND_SCREEN};
  EXPECT_EQ(aeKinds, aeExpected);
  const CDrawCall &dcInit = m_ra.ra_adcCalls[1];
  EXPECT_EQ(dcInit.dc_ptoTexture, pto);
  EXPECT_EQ(dcInit.dc_iFlags, TRUE);
  const CDrawCall &dcQuad = m_ra.ra_adcCalls[3];
  // Corner 0 is where the quad starts and takes the first U and V. Corner 2 is the opposite one,
  // at column 40 with the second V.
  EXPECT_FLOAT_EQ(dcQuad.dc_afU[0], 0.98f);
  EXPECT_FLOAT_EQ(dcQuad.dc_afV[2], 1.0f);
  EXPECT_FLOAT_EQ(dcQuad.dc_afI[2], 40.0f);
  EXPECT_EQ(dcQuad.dc_col, 0xFFFFFFFFu);
  EXPECT_EQ(m_ra.ra_adcCalls[6].dc_col, 0xFF000040u);
  EXPECT_EQ(m_dp.dp_ulBlendingA, 0u);
  // The quads are drawn in their flat colour; the blend tinted everything red.
  EXPECT_EQ(m_dp.GetPixel(35, 15) & 0xFF000000, 0xFF000000u);
  // This pixel had only the black fill before the blend, so red at 64 of 255 should leave about
  // 0x40 here. The lower limit allows for rounding.
  EXPECT_GT(m_dp.GetPixel(600, 400) >> 24, 0x30u);
}

TEST(Colors, HelpersRoundTrip) {
  const COLOR acol[] = {C_RED,      C_GREEN,    C_BLUE,     C_WHITE,   C_BLACK,
                        0x6CFF6C00, 0xFFD70000, 0x4C80BB00, 0x12345600};
  for (COLOR col : acol) {
    UBYTE ubH, ubS, ubV;
    ColorToHSV(col, ubH, ubS, ubV);
    const COLOR colBack = HSVToColor(ubH, ubS, ubV);
    // Starts at 8 to skip alpha, which HSV does not carry and which comes back as 0. The other
    // channels may be off by 3, because each of H, S and V is rounded to a byte.
    for (int iShift = 8; iShift < 32; iShift += 8) {
      EXPECT_NEAR(int((colBack >> iShift) & 0xFF), int((col >> iShift) & 0xFF), 3) << std::hex << col;
    }
    EXPECT_EQ(AlphaOf(colBack), 0);
  }
  UBYTE ubH, ubS, ubV;
  ColorToHSV(C_GREEN, ubH, ubS, ubV);
  // The hue circle is spread over a byte, so green, a third of the way round, is 255 / 3 = 85.
  EXPECT_EQ(ubH, 85);
  EXPECT_EQ(ubS, 255);
  EXPECT_EQ(ubV, 255);
  EXPECT_EQ(HSVToColor(0, 0, 200), RGBToColor(200, 200, 200));

  // Half of 0xD7 is 107.5 and rounds up to 0x6C. The factor 2 in the next check is held to 1, so
  // it returns the second colour and does not overflow.
  EXPECT_EQ(LerpColor(0xFFD70000, 0xFF000000, 0.5f), 0xFF6C0000u);
  EXPECT_EQ(LerpColor(0x00000000, 0xFFFFFFFF, 2.0f), 0xFFFFFFFFu);
  EXPECT_EQ(MulColors(0x80FF40C0, 0xFFFFFFFF), 0x80FF40C0u);
  // Multiplying treats 0xFF as one: 128 * 128 / 255 is about 64, or 0x40, in every channel
  // including alpha. Adding stops at the top, so 0xF0 + 0x20 gives 0xFF and does not carry over
  // into another channel.
  EXPECT_EQ(MulColors(0x80808080, 0x80808080), 0x40404040u);
  EXPECT_EQ(AddColors(0xF0100000, 0x20100001), 0xFF200001u);
}

TEST(Particles, RecordedAndProjectedWhenPrepared) {
  // The list is global and outlives a test, so it is emptied first; otherwise calls left by other
  // code would shift the indices checked below.
  _aprcParticleCalls.clear();
  Particle_RenderSquare(FLOAT3D(0, 0, -10), 1.0f, 0, 0xFF0000FF); // no system: recorded, not drawn
  EXPECT_EQ(CountParticleCalls("Particle_RenderSquare"), 1);

  CRaster ra(200, 100);
  CDrawPort dp(&ra);
  dp.Lock();
  CPerspectiveProjection3D pr;
  pr.FOVL() = 90.0f;
  pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(200, 100));
  CAnyProjection3D apr;
  apr = pr;
  CEntity enViewer;
  Particle_PrepareSystem(&dp, apr);
  Particle_PrepareEntity(2.0f, FALSE, FALSE, &enViewer);
  EXPECT_EQ(Particle_GetViewer(), &enViewer);
  EXPECT_EQ(Particle_GetMipFactor(), 2.0f);
  EXPECT_EQ(Particle_GetDrawPortID(), dp.GetID());
  Particle_PrepareTexture(nullptr, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  // 1 m half size at 10 m with 100 pixels per unit of depth: a 20-pixel square in the middle.
  Particle_RenderSquare(FLOAT3D(0, 0, -10), 1.0f, 0, 0xFF0000FF);
  // A height of 4 m at depth 10 m is 40 pixels above the middle row 50, so the line runs along row
  // 10 from column 50 to 150. Its width is about a pixel or two, hence a lower limit for green and
  // not an exact count.
  Particle_RenderLine(FLOAT3D(-5, 4, -10), FLOAT3D(5, 4, -10), 0.1f, 0x00FF00FF);
  Particle_RenderSquare(FLOAT3D(0, 0, 10), 1.0f, 0, 0x0000FFFF); // behind the viewer
  Particle_Flush();
  Particle_EndSystem(TRUE);
  dp.Unlock();

  EXPECT_EQ(ra.CountPixels(90, 40, 109, 59, C_RED), 400);
  EXPECT_EQ(ra.CountPixels(0, 0, 199, 99, C_RED), 400);
  EXPECT_GT(ra.CountPixels(50, 0, 149, 15, C_GREEN), 90);
  EXPECT_EQ(ra.CountPixels(0, 0, 199, 99, C_BLUE), 0);
  const std::vector<const char *> astrExpected = {"Particle_RenderSquare",   "Particle_PrepareSystem",
                                                  "Particle_PrepareEntity",  "Particle_PrepareTexture",
                                                  "Particle_SetTexturePart", "Particle_RenderSquare",
                                                  "Particle_RenderLine",     "Particle_RenderSquare",
                                                  "Particle_Flush",          "Particle_EndSystem"};
  // The square behind the viewer leaves no pixels but is still listed: recording does not depend
  // on whether anything is drawn. The stray first call shifts the rest by one, so PrepareTexture
  // is at index 3.
  ASSERT_EQ(_aprcParticleCalls.size(), astrExpected.size());
  for (size_t i = 0; i < astrExpected.size(); i++)
    EXPECT_EQ(_aprcParticleCalls[i].pc_strName, CTString(astrExpected[i]));
  EXPECT_EQ(_aprcParticleCalls[4].pc_aiValues, (std::vector<INDEX>{512, 512, 0, 0}));
  EXPECT_EQ(_aprcParticleCalls[3].pc_aiValues, (std::vector<INDEX>{PBT_ADD}));
  // Ending the system lets go of the port, and its ID reads 0 again.
  EXPECT_EQ(Particle_GetDrawPortID(), 0u);
  _aprcParticleCalls.clear();
}

// The mip factor is log2 of the distance in metres as a 640-pixel-wide view with a 90 degree field would show
// it, from wherever the viewer stands: a view twice as wide in pixels, or with half the tangent of the field,
// halves the distance.
TEST(Particles, TheMipFactorIsTheDistanceAsTheReferenceViewSeesIt) {
  struct Case {
    FLOAT fWidth;
    FLOAT fFOV;
    FLOAT fDistance;
    FLOAT fMip;
  } acases[] = {
      {1280, 90, 8, 2},
      {320, 90, 8, 4},
      {640, 2.0f * std::atan(0.5f) * 180.0f / 3.14159265f, 8, 2},
  };
  // 8 m counts as 4 m at 1280 pixels, so log2 gives 2, and as 16 m at 320 pixels, which gives 4.
  // The last field has a half-angle tangent of 0.5, so 8 m again counts as 4 m and gives 2.
  for (const Case &c : acases) {
    CPerspectiveProjection3D pr;
    pr.FOVL() = c.fFOV;
    pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(c.fWidth, c.fWidth * 0.75f));
    // The viewer is turned 30 degrees and the point lies behind it along +z, so only the straight
    // distance gives the expected value; the depth along the view would not.
    pr.ViewerPlacementL() = CPlacement3D(FLOAT3D(5, 1, 2), ANGLE3D(30, 0, 0));
    pr.ObjectPlacementL() = CPlacement3D();
    pr.Prepare();
    EXPECT_NEAR(ParticleMipFactor(pr, FLOAT3D(5, 1, 2 + c.fDistance)), c.fMip, 1e-3f)
        << c.fWidth << " " << c.fFOV << " " << c.fDistance;
  }
}

TEST(RenderView, RecordsTheViewAndDrawsTheSky) {
  CWorld wo;
  CEntity enViewer;
  CRaster ra(64, 48);
  CDrawPort dp(&ra);
  CPerspectiveProjection3D pr;
  pr.FOVL() = 75.0f;
  pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(64, 48));
  pr.ViewerPlacementL() = CPlacement3D(FLOAT3D(1, 2, 3), ANGLE3D(30, 0, 0));
  CAnyProjection3D apr;
  apr = pr;
  INDEX ctPassRuns = 0;
  // The pass holds references to locals of this test, so it has to be removed before they go out
  // of scope. The render after its removal shows that it no longer runs.
  const INDEX iPass = AddRenderViewPass([&](CWorld &, CEntity &en, CAnyProjection3D &, CDrawPort &) {
    EXPECT_EQ(&en, &enViewer);
    ctPassRuns++;
  });
  dp.Lock();
  RenderView(wo, enViewer, apr, dp);
  dp.Unlock();
  RemoveRenderViewPass(iPass);
  RenderView(wo, enViewer, apr, dp);
  EXPECT_EQ(ctPassRuns, 1);

  const CDrawCall &dcView = ra.ra_adcCalls.front();
  EXPECT_EQ(dcView.dc_eKind, DCK_VIEW);
  EXPECT_EQ(dcView.dc_pwoWorld, &wo);
  EXPECT_EQ(dcView.dc_penViewer, &enViewer);
  EXPECT_EQ(dcView.dc_fFOV, 75.0f);
  EXPECT_EQ(dcView.dc_plViewer, pr.ViewerPlacementR());
  // The first and last rows must have exactly the end colours of the sky; the world is empty, so
  // nothing covers them.
  EXPECT_EQ(ra.GetPixel(0, 0), _colViewSkyTop);
  EXPECT_EQ(ra.GetPixel(0, 47), _colViewSkyBottom);
}

TEST_F(DrawFixture, PolygonsSharingAnEdgeCoverEachPixelOnce) {
  m_ra.ra_adcCalls.clear();
  CDrawPort dpSub(&m_dp, PIXaabbox2D(INDEX2D(100, 50), INDEX2D(200, 150)));
  dpSub.Lock();
  // A square split on its diagonal, one triangle wound each way; half-transparent red over black.
  dpSub.FillPolygon({FLOAT2D(10, 10), FLOAT2D(30, 10), FLOAT2D(30, 30)}, 0xFF000080);
  dpSub.FillPolygon({FLOAT2D(10, 10), FLOAT2D(10, 30), FLOAT2D(30, 30)}, 0xFF000080);
  dpSub.FillPolygon({FLOAT2D(-50, 60), FLOAT2D(40, 60), FLOAT2D(40, 500)}, 0x00FF00FF); // clipped to the port
  dpSub.Unlock();
  EXPECT_EQ(m_ra.CountPixels(110, 60, 129, 79, 0x80000000), 400);
  EXPECT_EQ(m_ra.CountPixels(0, 0, 639, 479, 0x80000000), 400);
  // The port starts at (100, 50) and the triangle reaches far past its left and bottom edges. The
  // equal counts show that the clipped part stays within columns 100 to 140 and rows 110 to 149.
  EXPECT_EQ(m_ra.CountPixels(0, 0, 639, 479, C_GREEN), m_ra.CountPixels(100, 110, 140, 149, C_GREEN));
  EXPECT_GT(m_ra.CountPixels(100, 110, 140, 149, C_GREEN), 300);

  ASSERT_EQ(m_ra.ra_adcCalls.size(), 3u);
  const CDrawCall &dc = m_ra.ra_adcCalls[0];
  EXPECT_EQ(dc.dc_eKind, DCK_POLYGON);
  EXPECT_EQ(dc.dc_col, 0xFF000080u);
  ASSERT_EQ(dc.dc_avVertices.size(), 3u);
  EXPECT_EQ(dc.dc_avVertices[1], FLOAT2D(130, 60));
  // The box is that of the vertices moved into raster coordinates: 10 + 100 is 110 and 30 + 50 is
  // 80.
  EXPECT_EQ(dc.dc_fI0, 110.0f);
  EXPECT_EQ(dc.dc_fJ1, 80.0f);
}

namespace {
FLOATaabbox3D BoxBetween(FLOAT fX0, FLOAT fY0, FLOAT fZ0, FLOAT fX1, FLOAT fY1, FLOAT fZ1) {
  return FLOATaabbox3D(FLOAT3D(fX0, fY0, fZ0), FLOAT3D(fX1, fY1, fZ1));
}
} // namespace

TEST(RenderView, DrawsTheFloorUnderTheSky) {
  CWorld wo;
  wo.AddBrush(CBrush::BoxFaces(BoxBetween(-20, -1, -20, 20, 0, 20)));
  const COLOR colFloor = ShadeBrushColor(BrushSurfaceColor(0), FLOAT3D(0, 1, 0));
  // Surface types 0 and 18 must differ in colour, or the tests that tell walls apart by type would
  // pass without proving anything.
  EXPECT_NE(colFloor & CT_RGBMASK, ShadeBrushColor(BrushSurfaceColor(18), FLOAT3D(0, 1, 0)) & CT_RGBMASK);

  // Looking straight down from 5 m: floor everywhere.
  const CRaster raDown = RenderWorldFrom(wo, CPlacement3D(FLOAT3D(0, 5, 0), ANGLE3D(0, -90, 0)));
  EXPECT_EQ(raDown.GetPixel(80, 60), colFloor);
  // At 80 pixels per unit of offset over depth, the view from 5 m spans 10 m by 7.5 m, well inside
  // the 40 m floor.
  EXPECT_EQ(raDown.CountPixels(0, 0, 159, 119, colFloor), 160 * 120);
  INDEX ctPolygons = 0;
  for (const CDrawCall &dc : raDown.ra_adcCalls)
    ctPolygons += dc.dc_eKind == DCK_POLYGON;
  EXPECT_EQ(ctPolygons, 1) << "only the top face looks at the viewer";

  // At the horizon from 1 m up the floor runs under the viewer, through the near plane: it is cut there and
  // fills the picture from its far edge (20 m away, 4 pixels under the middle) down; the sky stays above.
  const CRaster raLevel = RenderWorldFrom(wo, CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D(0, 0, 0)));
  EXPECT_EQ(raLevel.GetPixel(80, 0), _colViewSkyTop);
  EXPECT_EQ(raLevel.CountPixels(0, 0, 159, 63, colFloor), 0);
  // The far edge falls at row 60 + 80 / 20 = 64. Rows 64 and 65 are left unchecked to allow for
  // rounding at the edge.
  EXPECT_EQ(raLevel.CountPixels(0, 66, 159, 119, colFloor), 160 * 54);
}

TEST(RenderView, PaintsNearOverFarAndNothingBehind) {
  CWorld wo;
  const CPlacement3D plOrigin(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0));
  const FLOAT3D vToViewer(0, 0, 1);
  const COLOR colFar = ShadeBrushColor(BrushSurfaceColor(0), vToViewer);
  const COLOR colNear = ShadeBrushColor(BrushSurfaceColor(18), vToViewer);
  const COLOR colBehind = ShadeBrushColor(BrushSurfaceColor(21), -vToViewer);
  // The near wall is added first: the depth sort, not the world's order, decides.
  wo.AddBrush(CBrush::BoxFaces(BoxBetween(-1, -1, -5, 1, 1, -4), 18));
  wo.AddBrush(CBrush::BoxFaces(BoxBetween(-5, -5, -10, 5, 5, -9)));
  wo.AddBrush(CBrush::BoxFaces(BoxBetween(-5, -5, 4, 5, 5, 5), 21));
  // Water between the far wall and the viewer, to the right of the near wall.
  wo.wo_actContentTypes.resize(2);
  wo.wo_actContentTypes[1].ct_ulFlags = CTF_WATER | CTF_SWIMMABLE;
  wo.AddSector(CConvexHull::BoxPlanes(BoxBetween(2, -1, -7, 4, 1, -6)), 1);

  // Pixel columns by x/depth: the near wall covers |x/d| < 0.25 and the far one |x/d| < 0.55.
  CWorld woEmpty;
  const CRaster raSky = RenderWorldFrom(woEmpty, plOrigin);
  const CRaster ra = RenderWorldFrom(wo, plOrigin);
  EXPECT_EQ(ra.GetPixel(80, 60), colNear);
  // Column 48 is an offset of -32 / 80 = -0.4: outside the near wall's 0.25 but within the far
  // wall's 0.55. Column 32 is at -0.6, past both, and is compared with the same pixel of an empty
  // world because the sky changes from row to row.
  EXPECT_EQ(ra.GetPixel(80 - 32, 60), colFar);
  EXPECT_EQ(ra.GetPixel(80 - 48, 60), raSky.GetPixel(80 - 48, 60));
  EXPECT_EQ(ra.CountPixels(0, 0, 159, 119, colBehind), 0);
  for (const CDrawCall &dc : ra.ra_adcCalls)
    EXPECT_NE(dc.dc_col, colBehind) << "the wall behind the viewer is not even drawn";
  // The water tints the far wall through it.
  const COLOR colWater = ra.GetPixel(80 + 36, 60);
  EXPECT_NE(colWater, colFar);
  EXPECT_GT(colWater >> 8 & 0xFF, (colWater >> 24) + 0x20);

  // Turned round, the viewer sees the wall that was behind it.
  const CRaster raBack = RenderWorldFrom(wo, CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(180, 0, 0)));
  EXPECT_EQ(raBack.GetPixel(80, 60), colBehind);
}

TEST(RenderView, DrawsBrushEntitiesWhereTheyStandNow) {
  CWorld wo;
  const CPlacement3D plOrigin(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0));
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -6), ANGLE3D(0, 0, 0)), &CEntity_DLLClass);
  pen->InitAsBrush();
  // A slab 1 m wide and 4 m long, straight ahead.
  wo.AddBrush(CBrush::BoxFaces(BoxBetween(-0.5f, -1, -2, 0.5f, 1, 2)), pen);
  const COLOR colFront = ShadeBrushColor(BrushSurfaceColor(0), FLOAT3D(0, 0, 1));
  EXPECT_EQ(RenderWorldFrom(wo, plOrigin).GetPixel(80, 60), colFront);

  // Moved 3 m right and turned a quarter, it lies across the view from x = 1 to 5, its front at 5.5 m; a
  // slab only moved would cover x = 2.5 to 3.5.
  pen->SetPlacement(CPlacement3D(FLOAT3D(3, 0, -6), ANGLE3D(90, 0, 0)));
  const CRaster ra = RenderWorldFrom(wo, plOrigin);
  // At 5.5 m deep, x = 1 to 5 falls on about columns 94 to 153 and rows 45 to 75, and the
  // rectangle is slightly larger. A slab moved without the turn would have its front on columns
  // 130 to 150, missing both 100 and 152 below.
  EXPECT_EQ(ra.CountPixels(0, 0, 159, 119, colFront), ra.CountPixels(94, 44, 154, 76, colFront));
  EXPECT_EQ(ra.GetPixel(100, 60), colFront);
  EXPECT_EQ(ra.GetPixel(152, 60), colFront);
  EXPECT_NE(ra.GetPixel(80, 60), colFront);

  pen->SetFlags(pen->GetFlags() | ENF_INVISIBLE);
  EXPECT_EQ(RenderWorldFrom(wo, plOrigin).CountPixels(0, 0, 159, 119, colFront), 0);
}

class FontFiles : public ::testing::Test {
protected:
  fs::path m_pathRoot;
  CTString m_strOldRoot;
  void SetUp() override {
    m_pathRoot = TempPath("root");
    fs::create_directories(m_pathRoot / "Fonts");
    m_strOldRoot = _pFileSystem->GetRoot();
    _pFileSystem->SetRoot(m_pathRoot.string().c_str());
    // The console is shared, so old warnings are dropped to let the test count only its own.
    _pConsole->Clear();
  }
  void TearDown() override {
    // The old root goes back before the folder is deleted, so the file system is never left
    // pointing at a folder that is gone.
    _pFileSystem->SetRoot(m_strOldRoot);
    fs::remove_all(m_pathRoot);
  }
};

TEST_F(FontFiles, MissingLoadsTheStandInDescribedOverrides) {
  CFontData fd;
  // A missing font is not an error: Load_t falls back to the default size, keeps the name asked
  // for and leaves one warning that names the file.
  fd.Load_t("Fonts\\Numbers3.fnt");
  EXPECT_EQ(fd.GetWidth(), CFontData::DefaultCharWidth);
  EXPECT_EQ(fd.GetName(), CTString("Fonts\\Numbers3.fnt"));
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("Fonts\\Numbers3.fnt"), -1);

  std::ofstream(m_pathRoot / "Fonts" / "Display3-normal.fnt")
      << "// credits font\nCharWidth 20\nCharHeight 24\n"
         "FixedWidth 1\n";
  fd.Load_t("Fonts\\Display3-normal.fnt");
  EXPECT_EQ(fd.GetWidth(), 20);
  EXPECT_EQ(fd.GetHeight(), 24);
  EXPECT_TRUE(fd.IsFixedWidth());

  // The misspelt key is on the second line, and the message has to name the font as it was asked
  // for, followed by that line number in brackets.
  std::ofstream(m_pathRoot / "Fonts" / "Bad.fnt") << "CharWidth 20\nCharHeigth 24\n";
  try {
    fd.Load_t("Fonts\\Bad.fnt");
    FAIL() << "a malformed font must throw";
  } catch (const CTString &strError) {
    EXPECT_NE(strError.FindSubstr("Fonts\\Bad.fnt(2)"), -1) << strError.c_str();
  }
}
