// The scroll holder: its layout on a few port heights, its run and end, a stop, no second run, no controller,
// two scrolls in one world, and the text file rules it reads by.
#include "ScreenHolderFixture.h"
#include "common/ScreenTexts.h"
#include "presentation/ScrollHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Network/Network.h>

namespace {

class ScrollHolderTest : public ScreenHolderTest {
protected:
  CScrollHolder *NewScroll(const CTFileName &fnm) {
    return NewHolder<CScrollHolder>("Classes\\ScrollHolder.ecl", fnm);
  }
  static std::string NumberedLines(INDEX ct) {
    std::string str;
    for (INDEX i = 0; i < ct; i++)
      str += "line " + std::to_string(i) + "\n";
    return str;
  }
  // The texts of one frame of a port of the height (4:3).
  std::vector<Text> Frame(CScrollHolder *pen, PIX pixH, FLOAT *pfResult = nullptr) {
    CRaster ra(pixH * 4 / 3, pixH);
    CDrawPort dp(&ra);
    dp.Lock();
    const FLOAT f = pen->RenderScrollText(pen, &dp);
    if (pfResult != nullptr) *pfResult = f;
    dp.Unlock();
    return Texts(ra);
  }
  CEntity *NewTarget() {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl"));
    pen->Initialize();
    return pen;
  }
};

// The first line enters at the bottom edge; at 480 pixels a line is 26 high and 18 fit.
TEST_F(ScrollHolderTest, LinesEnterFromTheBottomAtEachHeight) {
  AddController();
  CScrollHolder *pen = NewScroll(WriteText("Layout.txt", NumberedLines(40)));
  Ticks(2);
  struct Case {
    PIX pixH;
    FLOAT fTime;
    FLOAT fFirstY;
    INDEX ctLines;
  };
  const Case acases[] = {
      {480, 0.0f, 468.0f, 1},
      {480, 2.5f, 403.0f, 3},
      {360, 1.0f, 340.0f, 2},
      // A port lower than a line of a pixel's scaling still gets lines one pixel high.
      {10, 3.0f, 7.0f, 4},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(std::to_string(c.pixH) + " pixels at " + std::to_string(c.fTime));
    pen->m_fTime = pen->m_fTimeOld = c.fTime;
    const std::vector<Text> atx = Frame(pen, c.pixH);
    ASSERT_EQ((INDEX)atx.size(), c.ctLines);
    EXPECT_EQ(atx.front().strText, "line 0");
    EXPECT_FLOAT_EQ(atx.front().fJ, c.fFirstY);
    EXPECT_FLOAT_EQ(atx.front().fI, c.pixH * 4 / 3 / 2);
    EXPECT_EQ(atx.front().iAlign, TA_CENTER);
  }
  // A port of no height draws nothing.
  EXPECT_TRUE(Frame(pen, 0).empty());
}

// The part of the screen the text still fills: 1 while it runs full, less at its end, 0 once it is gone.
TEST_F(ScrollHolderTest, RenderTellsHowMuchTheTextStillFills) {
  AddController();
  CScrollHolder *pen = NewScroll(WriteText("Fill.txt", NumberedLines(10)));
  Ticks(2);
  // The text was read at the start: the first frame draws its first line already.
  FLOAT f = -1.0f;
  EXPECT_EQ(Frame(pen, 480, &f).size(), 1u);
  EXPECT_FLOAT_EQ(f, 1.0f);
  pen->m_fTime = pen->m_fTimeOld = 5.0f;
  Frame(pen, 480, &f);
  EXPECT_FLOAT_EQ(f, 1.0f);
  pen->m_fTime = pen->m_fTimeOld = 22.0f;
  Frame(pen, 480, &f);
  EXPECT_FLOAT_EQ(f, 6.0f / 18.0f);
  pen->m_fTime = pen->m_fTimeOld = 29.0f;
  EXPECT_TRUE(Frame(pen, 480, &f).empty());
  EXPECT_EQ(f, 0.0f);
}

// A ten-line text runs 28 seconds, then unregisters, lets its text go and triggers once; a second start does
// nothing.
TEST_F(ScrollHolderTest, RunsItsLengthThenEndsAndTriggersOnce) {
  AddController();
  wo.wo_astrLogEventClasses.push_back("Marker");
  CScrollHolder *pen = NewScroll(WriteText("Run.txt", NumberedLines(10)));
  pen->m_penEndScrollTrigger = NewTarget();
  Ticks(2);
  Send(pen, EStart());
  EXPECT_EQ(penWsc->m_penScrollHolder, pen);
  const TIME tmStart = wo.CurrentTime();
  RunTo(tmStart + 27.9f);
  EXPECT_EQ(penWsc->m_penScrollHolder, pen);
  EXPECT_EQ(_pConsole->CountLinesWith("Event ETrigger to Marker"), 0);
  RunTo(tmStart + 28.2f);
  EXPECT_EQ(penWsc->m_penScrollHolder, nullptr);
  EXPECT_TRUE(pen->m_astrLines.empty());
  EXPECT_EQ(_pConsole->CountLinesWith("Event ETrigger to Marker"), 1);
  Send(pen, EStart());
  Ticks(4);
  EXPECT_EQ(penWsc->m_penScrollHolder, nullptr);
  EXPECT_EQ(_pConsole->CountLinesWith("Event ETrigger to Marker"), 1);
}

// A stop ends it at once the same way; without a controller the clock and the trigger still run; slow motion
// does not slow it.
TEST_F(ScrollHolderTest, StopNoControllerAndSlowMotion) {
  wo.wo_astrLogEventClasses.push_back("Marker");
  CScrollHolder *pen = NewScroll(WriteText("Alone.txt", NumberedLines(2)));
  pen->m_penEndScrollTrigger = NewTarget();
  Ticks(2);
  _pNetwork->SetRealTimeFactor(0.5f);
  Send(pen, EStart());
  Ticks(10);
  _pNetwork->SetRealTimeFactor(1.0f);
  EXPECT_FLOAT_EQ(pen->m_fTime, 1.0f);
  Ticks(20 * 20);
  EXPECT_EQ(_pConsole->CountLinesWith("Event ETrigger to Marker"), 1);

  AddController();
  CScrollHolder *penStopped = NewScroll(WriteText("Stopped.txt", NumberedLines(30)));
  penStopped->m_penEndScrollTrigger = pen->m_penEndScrollTrigger;
  Ticks(2);
  Send(penStopped, EStart());
  Ticks(5);
  Send(penStopped, EStop());
  EXPECT_EQ(penWsc->m_penScrollHolder, nullptr);
  EXPECT_EQ(_pConsole->CountLinesWith("Event ETrigger to Marker"), 2);
}

// Two scrolls keep their own texts: the second to start is drawn with its lines, and the first one's end
// empties only its own.
TEST_F(ScrollHolderTest, TwoScrollsKeepTheirOwnText) {
  AddController();
  CScrollHolder *penShort = NewScroll(WriteText("Short.txt", "short\n"));
  CScrollHolder *penLong = NewScroll(WriteText("Long.txt", NumberedLines(30)));
  Ticks(2);
  Send(penShort, EStart());
  Send(penLong, EStart());
  EXPECT_EQ(penWsc->m_penScrollHolder, penLong);
  RunTo(wo.CurrentTime() + 20.0f);
  // The short one has ended: it unregisters nothing of the other's.
  EXPECT_TRUE(penShort->m_astrLines.empty());
  EXPECT_EQ(penWsc->m_penScrollHolder, penLong);
  ASSERT_EQ(penLong->m_astrLines.size(), 30u);
  const std::vector<Text> atx = Frame(penLong, 480);
  ASSERT_FALSE(atx.empty());
  EXPECT_EQ(atx.front().strText.rfind("line ", 0), 0u);
}

// A missing file, an empty name or a file with a NUL byte: the holder never shows, with the reason said.
TEST_F(ScrollHolderTest, UnreadableTextsEndTheHolder) {
  AddController();
  const std::string strNul("one\n\0two\n", 9);
  struct Case {
    const char *strWhat;
    CTFileName fnm;
    const char *strSaid;
  };
  const Case acases[] = {
      {"missing", CTFileName("Temp\\ScreenHolders\\Missing.txt"), "Missing.txt"},
      {"NUL byte", WriteText("Nul.txt", strNul), "Nul.txt line 2: NUL byte"},
      {"no name", CTFileName(), nullptr},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    _pConsole->Clear();
    CScrollHolder *pen = NewScroll(c.fnm);
    Ticks(2);
    Send(pen, EStart());
    EXPECT_EQ(penWsc->m_penScrollHolder, nullptr);
    if (c.strSaid != nullptr) {
      EXPECT_EQ(_pConsole->CountLinesWith(c.strSaid), 1);
    } else {
      EXPECT_TRUE(_pConsole->con_strLog.IsEmpty());
    }
  }
}

// Lines end at LF or CR LF; trailing spaces stay; the caps are errors naming file and line.
TEST(ScreenTextLines, LineEndsAndCaps) {
  const std::vector<CTString> astr = SplitTextLines_t("a\r\nb  \n\nlast", "t.txt");
  ASSERT_EQ(astr.size(), 4u);
  EXPECT_EQ(astr[0], "a");
  EXPECT_EQ(astr[1], "b  ");
  EXPECT_EQ(astr[2], "");
  EXPECT_EQ(astr[3], "last");
  EXPECT_TRUE(SplitTextLines_t("", "t.txt").empty());
  EXPECT_EQ(SplitTextLines_t("x\n", "t.txt").size(), 1u);
  const auto Error = [](const std::string &str) {
    try {
      SplitTextLines_t(str, "t.txt");
    } catch (const CTString &strError) {
      return std::string(strError.c_str());
    }
    return std::string();
  };
  EXPECT_EQ(Error("ok\n" + std::string(ScreenTexts::MaxLineLength + 1, 'x')),
            "t.txt line 2: longer than 1000 characters");
  std::string strMany;
  for (INDEX i = 0; i <= ScreenTexts::MaxLines; i++)
    strMany += "\n";
  EXPECT_EQ(Error(strMany), "t.txt line 20001: more than 20000 lines");
  EXPECT_EQ(Error(std::string(ScreenTexts::MaxFileBytes + 1, 'x')), "t.txt: longer than 1048576 bytes");
}

} // namespace
