// The credits holder and its reader: header and keyword rules, numbers that do not read, blocks of joined
// entries and their fade window, line positions and fonts by alignment, two credits in one world, the stop.
#include "ScreenHolderFixture.h"
#include "common/ScreenTexts.h"
#include "presentation/CreditsHolder.h"

#include <Engine/Base/Console.h>

namespace {

std::string Entry(const char *strPos, const char *strScale, const char *strAlign, const char *strWait,
                  const char *strTitle = "Title") {
  return std::string("--\nENTRY\n") + strPos + "\n" + strScale + "\n" + strAlign + "\n" + strTitle +
         "\nName\nQuote\n" + strWait + "\n";
}

std::vector<CTString> LinesOf(const std::string &str) {
  return SplitTextLines_t(str, "c.txt");
}

std::string ReadError(const std::string &str) {
  try {
    ReadCredits_t(LinesOf(str), "c.txt");
  } catch (const CTString &strError) {
    return strError.c_str();
  }
  return "";
}

TEST(CreditsReader, HeaderAndKeywords) {
  struct Case {
    const char *strWhat;
    std::string strText;
    const char *strError;
    size_t ctEntries;
  };
  const Case acases[] = {
      {"header with trailing spaces, CR LF", "CREDITS  \r\n" + Entry("1,2", "1", "LEFT", "5"), "", 1},
      {"END stops the reading", "CREDITS\n" + Entry("1,2", "1", "LEFT", "5") + "--\nEND\n--\nENTRY\n", "", 1},
      {"end of file after a separator", "CREDITS\n" + Entry("1,2", "1", "LEFT", "5") + "--\n", "", 1},
      {"header only", "CREDITS\n", "", 0},
      {"empty", "", "c.txt line 1: expected CREDITS", 0},
      {"wrong header", "CREDIT\n", "c.txt line 1: expected CREDITS", 0},
      {"wrong keyword", "CREDITS\n--\nENTRIES\n", "c.txt line 3: expected ENTRY or END", 0},
      {"inside an entry", "CREDITS\n--\nENTRY\n1,2\n1\n",
       "c.txt line 6: the file ends inside an entry, expected an alignment", 0},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    EXPECT_EQ(ReadError(c.strText), c.strError);
    if (*c.strError == 0) {
      EXPECT_EQ(ReadCredits_t(LinesOf(c.strText), "c.txt").size(), c.ctEntries);
    }
  }
}

// Each field that does not read keeps the previous entry's; the first entry's are 0,0, scale 1, wait 0.
TEST(CreditsReader, NumbersThatDoNotReadKeepThePrevious) {
  const std::string str = "CREDITS\n" + Entry("x", "big", "CENTER", "nan") +
                          Entry("10,20", "2", "RIGHT", "3") + Entry("7,y", "1e39", "  left", "inf") +
                          Entry("99999999999,5", "-", "RIGHT ", "");
  const std::vector<CCreditEntry> ace = ReadCredits_t(LinesOf(str), "c.txt");
  ASSERT_EQ(ace.size(), 4u);
  struct Want {
    INDEX iX, iY, iAlign;
    FLOAT fScale, fWait;
  };
  const Want awant[] = {
      {0, 0, CCreditEntry::ALIGN_CENTER, 1.0f, 0.0f},
      {10, 20, CCreditEntry::ALIGN_RIGHT, 2.0f, 3.0f},
      {7, 20, CCreditEntry::ALIGN_LEFT, 2.0f, 3.0f},
      {7, 20, CCreditEntry::ALIGN_RIGHT, 2.0f, 3.0f},
  };
  for (size_t i = 0; i < ace.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ace[i].ce_iX, awant[i].iX);
    EXPECT_EQ(ace[i].ce_iY, awant[i].iY);
    EXPECT_EQ(ace[i].ce_iAlign, awant[i].iAlign);
    EXPECT_EQ(ace[i].ce_fScale, awant[i].fScale);
    EXPECT_EQ(ace[i].ce_fWait, awant[i].fWait);
  }
}

class CreditsHolderTest : public ScreenHolderTest {
protected:
  CCreditsHolder *NewCredits(const std::string &strName, const std::string &strText) {
    return NewHolder<CCreditsHolder>("Classes\\CreditsHolder.ecl", WriteText(strName, strText));
  }
  std::vector<Text> FrameAt(CCreditsHolder *pen, FLOAT fTime) {
    pen->m_fTime = pen->m_fTimeOld = fTime;
    CRaster ra(640, 480);
    CDrawPort dp(&ra);
    dp.Lock();
    // The first frame loads the font and draws already.
    const FLOAT fLoading = pen->m_bDataLoaded ? 0.0f : 1.0f;
    EXPECT_EQ(pen->Credits_Render(pen, &dp), fLoading);
    dp.Unlock();
    return Texts(ra);
  }
};

// Entries with waits 0, 0, 5 are one block shown from 0 to 4 s, whole from 0.8 to 3.2 s; the next block of
// wait 5 shows from 5 s; after the last nothing is drawn and the holder stays registered until a stop.
TEST_F(CreditsHolderTest, BlocksAndTheirFade) {
  AddController();
  wo.wo_astrLogEventClasses.push_back("Marker");
  CCreditsHolder *pen = NewCredits(
      "Blocks.txt", "CREDITS\n" + Entry("1,1", "1", "LEFT", "0", "A") + Entry("1,1", "1", "LEFT", "0", "B") +
                        Entry("1,1", "1", "LEFT", "5", "C") + Entry("1,1", "1", "LEFT", "5", "D"));
  CEntity *penTarget = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl"));
  penTarget->Initialize();
  pen->m_penEndCreditsTrigger = penTarget;
  Ticks(2);
  EXPECT_EQ(pen->m_fEntryCount, 4.0f);
  Send(pen, EStart());
  EXPECT_EQ(penWsc->m_penCreditsHolder, pen);
  struct Case {
    FLOAT fTime;
    const char *strFirst;
    size_t ctTexts;
    UBYTE ubAlpha;
  };
  const Case acases[] = {
      {0.4f, "A", 9, 127}, {2.0f, "A", 9, 255}, {3.6f, "A", 9, 127},    {4.5f, "A", 9, 0},
      {5.4f, "D", 3, 127}, {7.0f, "D", 3, 255}, {10.5f, nullptr, 0, 0},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.fTime);
    const std::vector<Text> atx = FrameAt(pen, c.fTime);
    ASSERT_EQ(atx.size(), c.ctTexts);
    if (c.strFirst == nullptr) continue;
    EXPECT_EQ(atx[0].strText, c.strFirst);
    EXPECT_NEAR(atx[0].ubAlpha, c.ubAlpha, 1);
  }
  Ticks(20 * 12);
  EXPECT_EQ(penWsc->m_penCreditsHolder, pen);
  Send(pen, EStop());
  EXPECT_EQ(penWsc->m_penCreditsHolder, nullptr);
  EXPECT_TRUE(pen->m_aceEntries.empty());
  EXPECT_EQ(_pConsole->CountLinesWith("Event ETrigger to Marker"), 1);
}

// At 480 pixels a centred entry at 320,100 of scale 1 puts its lines at 100, 121 and 154, centred on 320, the
// second and third in the credits font; other alignments use the display font throughout.
TEST_F(CreditsHolderTest, LinePositionsAndFontsByAlignment) {
  AddController();
  struct Case {
    const char *strAlign;
    INDEX iAlign;
    bool bCreditsFont;
  };
  const Case acases[] = {{"CENTER", TA_CENTER, true}, {"RIGHT", TA_RIGHT, false}, {"LEFT", TA_LEFT, false}};
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strAlign);
    CCreditsHolder *pen =
        NewCredits(std::string(c.strAlign) + ".txt", "CREDITS\n" + Entry("320,100", "1", c.strAlign, "5"));
    Ticks(2);
    const std::vector<Text> atx = FrameAt(pen, 2.0f);
    ASSERT_EQ(atx.size(), 3u);
    const FLOAT afY[] = {100, 121, 154};
    const FLOAT afScaling[] = {1.2f, 2.0f, 0.75f};
    for (size_t i = 0; i < 3; i++) {
      EXPECT_EQ(atx[i].fI, 320.0f);
      EXPECT_EQ(atx[i].fJ, afY[i]);
      EXPECT_EQ(atx[i].iAlign, c.iAlign);
      EXPECT_FLOAT_EQ(atx[i].fScaling, afScaling[i]);
      const bool bCredits = atx[i].strFont == "Fonts\\Display3-normal.fnt";
      EXPECT_EQ(bCredits, c.bCreditsFont && i > 0) << i;
    }
  }
}

// Two credits holders keep their own entries: the one that ends leaves the other's to draw.
TEST_F(CreditsHolderTest, TwoCreditsKeepTheirOwnEntries) {
  AddController();
  CCreditsHolder *penFirst = NewCredits("First.txt", "CREDITS\n" + Entry("1,1", "1", "LEFT", "5", "First"));
  CCreditsHolder *penSecond = NewCredits(
      "Second.txt", "CREDITS\n" + Entry("1,1", "1", "LEFT", "5", "Second") + Entry("1,1", "1", "LEFT", "5"));
  Ticks(2);
  Send(penFirst, EStart());
  Send(penSecond, EStart());
  EXPECT_EQ(penWsc->m_penCreditsHolder, penSecond);
  Send(penFirst, EStop());
  EXPECT_EQ(penWsc->m_penCreditsHolder, penSecond);
  EXPECT_EQ(penSecond->m_aceEntries.size(), 2u);
  const std::vector<Text> atx = FrameAt(penSecond, 2.0f);
  ASSERT_EQ(atx.size(), 3u);
  EXPECT_EQ(atx[0].strText, "Second");
}

// A bad file is reported with its line, and the holder never shows.
TEST_F(CreditsHolderTest, ABadFileIsReportedAndNeverShows) {
  AddController();
  CCreditsHolder *pen = NewCredits("Bad.txt", "CREDITS\n--\nENTRIES\n");
  Ticks(2);
  EXPECT_EQ(_pConsole->CountLinesWith("Bad.txt line 3: expected ENTRY or END"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("Error loading credits file 'Temp\\ScreenHolders\\Bad.txt'!"), 1);
  Send(pen, EStart());
  EXPECT_EQ(penWsc->m_penCreditsHolder, nullptr);
}

} // namespace
