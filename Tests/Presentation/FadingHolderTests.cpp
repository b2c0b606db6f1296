// The text-effect and picture holders: layouts, fades, the automatic fade-out, unregistering, showing again
// after a fade-out, two holders of a kind in one world, and pictures without texels.
#include "ScreenHolderFixture.h"
#include "presentation/HudPicHolder.h"
#include "presentation/TextFXHolder.h"

#include <Engine/Base/Console.h>

namespace {

class FadingHolderTest : public ScreenHolderTest {
protected:
  CTextFXHolder *NewTextFX(const std::string &strName, const std::string &strText) {
    return NewHolder<CTextFXHolder>("Classes\\TextFXHolder.ecl", WriteText(strName, strText));
  }
  // A picture of the size in texels.
  CHudPicHolder *NewPicture(const std::string &strName, INDEX iW, INDEX iH) {
    const CTFileName fnm = WriteText(strName + ".tex", "");
    WriteText(strName + ".tex.txt", "size " + std::to_string(iW) + " " + std::to_string(iH) + "\n");
    return NewHolder<CHudPicHolder>("Classes\\HudPicHolder.ecl", fnm);
  }
  // One frame of a port of the height (4:3).
  template <class Holder>
  CRaster Frame(Holder *pen, PIX pixH, FLOAT (Holder::*pRender)(CEntity *, CDrawPort *)) {
    CRaster ra(pixH * 4 / 3, pixH);
    CDrawPort dp(&ra);
    dp.Lock();
    (pen->*pRender)(pen, &dp);
    dp.Unlock();
    return ra;
  }
  std::vector<Text> TextFrame(CTextFXHolder *pen, PIX pixH = 360) {
    return Texts(Frame(pen, pixH, &CTextFXHolder::TextFX_Render));
  }
  // The boxes of the pictures drawn, with their alpha.
  struct Box {
    FLOAT fI0, fJ0, fI1, fJ1;
    UBYTE ubAlpha;
  };
  std::vector<Box> PictureFrame(CHudPicHolder *pen, PIX pixH = 480) {
    std::vector<Box> abox;
    for (const CDrawCall &dc : Frame(pen, pixH, &CHudPicHolder::DrawPicture).ra_adcCalls) {
      if (dc.dc_eKind == DCK_PUT_TEXTURE)
        abox.push_back({dc.dc_fI0, dc.dc_fJ0, dc.dc_fI1, dc.dc_fJ1, UBYTE(dc.dc_col)});
    }
    return abox;
  }
};

// At 360 pixels three lines stand at 150, 170 and 190, centred; a text longer than the screen shows what fits
// from the top; a port too low for a line draws nothing.
TEST_F(FadingHolderTest, TextLayout) {
  AddController();
  CTextFXHolder *penThree = NewTextFX("Three.txt", "one\ntwo\nthree\n");
  std::string strLong;
  for (INDEX i = 0; i < 30; i++)
    strLong += "row " + std::to_string(i) + "\n";
  CTextFXHolder *penLong = NewTextFX("Long.txt", strLong);
  Ticks(2);
  Send(penThree, EStart());
  Send(penLong, EStart());
  Ticks(20);
  const std::vector<Text> atx = TextFrame(penThree);
  ASSERT_EQ(atx.size(), 3u);
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(atx[i].fJ, 150.0f + 20.0f * i);
    EXPECT_EQ(atx[i].fI, 240.0f);
    EXPECT_EQ(atx[i].iAlign, TA_CENTER);
    EXPECT_EQ(atx[i].ubAlpha, 255);
  }
  const std::vector<Text> atxLong = TextFrame(penLong, 480);
  ASSERT_EQ(atxLong.size(), 18u);
  EXPECT_EQ(atxLong[0].strText, "row 0");
  EXPECT_EQ(atxLong[0].fJ, 6.0f);
  EXPECT_TRUE(TextFrame(penThree, 0).empty());
  // Each holder draws its own lines, whichever the controller names.
  EXPECT_EQ(penWsc->m_penTextFXHolder, penLong);
  EXPECT_EQ(penThree->m_astrLines.size(), 3u);
}

// A start fades in over "Fade in time"; "Auto fade out time" fades out by itself; the holder unregisters when
// faded, and a second start shows it again.
TEST_F(FadingHolderTest, TextFadesAndShowsAgain) {
  AddController();
  CTextFXHolder *pen = NewTextFX("Fade.txt", "fade\n");
  pen->m_tmAutoFadeOut = 3.0f;
  Ticks(2);
  for (INDEX iRun = 0; iRun < 2; iRun++) {
    SCOPED_TRACE(iRun);
    Send(pen, EStart());
    EXPECT_EQ(penWsc->m_penTextFXHolder, pen);
    const TIME tmStart = wo.CurrentTime();
    RunTo(tmStart + 0.25f);
    std::vector<Text> atx = TextFrame(pen);
    ASSERT_EQ(atx.size(), 1u);
    EXPECT_NEAR(atx[0].ubAlpha, 127, 1);
    RunTo(tmStart + 3.25f);
    atx = TextFrame(pen);
    ASSERT_EQ(atx.size(), 1u);
    EXPECT_NEAR(atx[0].ubAlpha, 127, 1);
    EXPECT_EQ(penWsc->m_penTextFXHolder, pen);
    RunTo(tmStart + 3.6f);
    EXPECT_EQ(penWsc->m_penTextFXHolder, nullptr);
    EXPECT_TRUE(TextFrame(pen).empty());
  }
}

// Without an automatic fade-out the text stays until a stop; a start during the fade-out keeps it shown and
// registered; a start without a controller does nothing.
TEST_F(FadingHolderTest, StopAndRestartDuringTheFadeOut) {
  CTextFXHolder *penAlone = NewTextFX("Alone.txt", "alone\n");
  Ticks(2);
  Send(penAlone, EStart());
  EXPECT_EQ(penAlone->m_tmFadeInStart, CTextFXHolder::NotYet);
  AddController();
  CTextFXHolder *pen = NewTextFX("Stay.txt", "stay\n");
  Ticks(2);
  Send(pen, EStart());
  Ticks(20 * 10);
  EXPECT_EQ(TextFrame(pen).size(), 1u);
  Send(pen, EStop());
  Ticks(4);
  Send(pen, EStart());
  Ticks(20);
  EXPECT_EQ(penWsc->m_penTextFXHolder, pen);
  EXPECT_EQ(TextFrame(pen).size(), 1u);
  Send(pen, EStop());
  Ticks(20);
  EXPECT_EQ(penWsc->m_penTextFXHolder, nullptr);
}

// At 480 pixels a 256 x 128 picture is drawn 256 x 128 and a 300 x 200 one 128 x 128 (whole aspect steps),
// centred by the ratios; a tall one and the stretch scale it; a picture of no texels draws nothing.
TEST_F(FadingHolderTest, PictureSizesAndPlaces) {
  AddController();
  struct Case {
    const char *strName;
    INDEX iW, iH;
    FLOAT fStretch, fX, fY;
    Box box;
  };
  const Case acases[] = {
      {"Wide", 256, 128, 1.0f, 0.5f, 0.5f, {192, 176, 448, 304, 255}},
      {"Odd", 300, 200, 1.0f, 0.5f, 0.5f, {256, 176, 384, 304, 255}},
      {"Tall", 64, 256, 0.5f, 0.25f, 0.75f, {128, 232, 192, 488, 255}},
      {"Empty", 0, 128, 1.0f, 0.5f, 0.5f, {0, 0, 0, 0, 0}},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strName);
    CHudPicHolder *pen = NewPicture(c.strName, c.iW, c.iH);
    pen->m_fPictureStretch = c.fStretch;
    pen->m_fXRatio = c.fX;
    pen->m_fYRatio = c.fY;
    Ticks(2);
    Send(pen, EStart());
    Ticks(20);
    const std::vector<Box> abox = PictureFrame(pen);
    if (c.iW == 0) {
      EXPECT_TRUE(abox.empty());
      continue;
    }
    ASSERT_EQ(abox.size(), 1u);
    EXPECT_EQ(abox[0].fI0, c.box.fI0);
    EXPECT_EQ(abox[0].fJ0, c.box.fJ0);
    EXPECT_EQ(abox[0].fI1, c.box.fI1);
    EXPECT_EQ(abox[0].fJ1, c.box.fJ1);
    EXPECT_EQ(abox[0].ubAlpha, 255);
  }
}

// Two picture holders each show their own picture; the automatic fade-out unregisters half a second after it
// begins, and a second start shows the picture again.
TEST_F(FadingHolderTest, TwoPicturesAndTheirFadeOut) {
  AddController();
  CHudPicHolder *penWide = NewPicture("First", 256, 128);
  CHudPicHolder *penSquare = NewPicture("Second", 128, 128);
  penSquare->m_tmAutoFadeOut = 2.0f;
  Ticks(2);
  Send(penWide, EStart());
  Send(penSquare, EStart());
  EXPECT_EQ(penWsc->m_penHudPicFXHolder, penSquare);
  const TIME tmStart = wo.CurrentTime();
  RunTo(tmStart + 1.0f);
  std::vector<Box> abox = PictureFrame(penWide);
  ASSERT_EQ(abox.size(), 1u);
  EXPECT_EQ(abox[0].fI1 - abox[0].fI0, 256.0f);
  abox = PictureFrame(penSquare);
  ASSERT_EQ(abox.size(), 1u);
  EXPECT_EQ(abox[0].fI1 - abox[0].fI0, 128.0f);
  RunTo(tmStart + 2.25f);
  abox = PictureFrame(penSquare);
  ASSERT_EQ(abox.size(), 1u);
  EXPECT_NEAR(abox[0].ubAlpha, 127, 1);
  RunTo(tmStart + 2.6f);
  EXPECT_EQ(penWsc->m_penHudPicFXHolder, nullptr);
  EXPECT_TRUE(PictureFrame(penSquare).empty());
  Send(penSquare, EStart());
  Ticks(20);
  EXPECT_EQ(PictureFrame(penSquare).size(), 1u);
}

} // namespace
