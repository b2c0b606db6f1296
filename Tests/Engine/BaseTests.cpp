/*
 * Checks the engine's base layer by feeding fixed inputs to file names, strings, streams, the file
 * system and the shell, and comparing exact values, bytes and messages. Calls ending in _t report
 * failure by throwing a CTString, which ThrownText turns into a plain string to compare. The
 * shell's Execute and DeclareSymbol write to the console instead, so those tests read con_strLog
 * and con_astrWarnings. _pFileSystem, _pConsole and _pShell are shared by the whole process: the
 * two fixtures clear the console before a test, and BaseFiles also swaps the file system root and
 * puts it back. A test that counts messages twice has to clear the console in between.
 */
#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Shell.h>
#include <Engine/Base/Stream.h>
#include <Engine/Base/Translation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// The error text a call throws; empty when it does not throw.
template <class Function> static std::string ThrownText(Function fn) {
  // Only a CTString is caught, so an exception of another type leaves this function and fails the
  // test. An error thrown with an empty text looks the same as no error, which is why callers
  // compare with a message or check that the result is not empty.
  try {
    fn();
  } catch (const CTString &strError) {
    return strError.str_String;
  }
  return std::string();
}

TEST(BaseFileName, MarkerIsSkipped) {
  // The first four characters, here "EFNM", are dropped. A text shorter than the marker, such as
  // the three letters of "EFN", gives an empty name instead of reading beyond its end.
  EXPECT_EQ(CTFileName("EFNMModels\\Player\\Body.mdl", MARKER_LENGTH), "Models\\Player\\Body.mdl");
  EXPECT_EQ(CTFileName("EFN", MARKER_LENGTH), "");
  EXPECT_EQ(Translate("ETRSHello there"), "Hello there");
  EXPECT_EQ(Translate("ETR"), "");
  const char *strData = "World name";
  // Both sides are char pointers, so this compares addresses: the call has to return a pointer
  // into the caller's text, not a copy. With an offset of 6 it points at "name", just after "World
  // ".
  EXPECT_EQ(TranslateConst(strData), strData);
  EXPECT_EQ(TranslateConst(strData, 6), strData + 6);
  // An offset beyond the end of the text must give an empty text. Plain pointer arithmetic would
  // step outside the two-letter literal.
  EXPECT_STREQ(TranslateConst("ab", 4), "");
}

TEST(BaseFileName, PartsOfAName) {
  struct Case {
    const char *strName, *strDir, *strFile, *strExt, *strNoExt;
  };
  // The folder part keeps its trailing backslash, so folder, name and extension joined together
  // give the whole name again. Only a dot after the last backslash starts an extension:
  // "Data.v2\Readme" has none, and "a\b.c.d" splits at its last dot into "b.c" and ".d".
  const Case acase[] = {
      {"Models\\Player\\Body.mdl", "Models\\Player\\", "Body", ".mdl", "Models\\Player\\Body"},
      {"Body", "", "Body", "", "Body"},
      {"Data.v2\\Readme", "Data.v2\\", "Readme", "", "Data.v2\\Readme"},
      {"a\\b.c.d", "a\\", "b.c", ".d", "a\\b.c"},
      {"Folder\\", "Folder\\", "", "", "Folder\\"},
  };
  for (const Case &c : acase) {
    SCOPED_TRACE(c.strName);
    const CTFileName fnm(c.strName);
    EXPECT_EQ(fnm.FileDir(), c.strDir);
    EXPECT_EQ(fnm.FileName(), c.strFile);
    EXPECT_EQ(fnm.FileExt(), c.strExt);
    EXPECT_EQ(fnm.NoExt(), c.strNoExt);
  }
  EXPECT_EQ(CTFileName("Models\\Body.mdl").ChangeExt(".tex"), "Models\\Body.tex");
}

TEST(BaseString, Matches) {
  struct Case {
    const char *strText, *strPattern;
    bool bMatches;
  };
  // The pattern must cover the whole text, and letter case is ignored. In "abcb" against "*b" the
  // star has to reach past the first b, because stopping there would leave "cb" unmatched. "a?"
  // covers just two of the three letters in "abc", and "txt" lacks the dot that "*.txt" asks for.
  const Case acase[] = {
      {"Body.mdl", "*.mdl", true},
      {"BODY.MDL", "*.mdl", true},
      {"Body.mdl", "B?dy.*", true},
      {"Body.mdl", "*.tex", false},
      {"", "*", true},
      {"abc", "", false},
      {"aXbXc", "a*b*c", true},
      {"abcb", "*b", true},
      {"abc", "a?", false},
      {"colt.txt", "*.txt", true},
      {"txt", "*.txt", false},
  };
  for (const Case &c : acase) {
    EXPECT_EQ(CTString(c.strText).Matches(c.strPattern), c.bMatches) << c.strText << " ~ " << c.strPattern;
  }
}

// Numbers from a command line or a text: the whole text must be one number that fits the type.
TEST(BaseString, LengthNakedCountsOnlyWhatIsDrawn) {
  // A code takes no drawn width together with its arguments: "^c" takes six hex digits and "^f"
  // one character, while "^b", "^r" and "^F" take none. "^b^f4Bold flash^F" therefore leaves the
  // ten characters of "Bold flash".
  const struct {
    const char *str;
    INDEX ctDrawn;
  } acases[] = {
      {"", 0},
      {"plain", 5},
      {"^cFFFFFFWhite^r", 5},
      {"^b^f4Bold flash^F", 10},
      // Not codes: a colour without six hex digits, an unknown letter, a caret at the end; "^^" draws one.
      {"^cFFFFQ", 7},
      {"^x", 2},
      {"end^", 4},
      {"a^^b", 3},
  };
  for (const auto &c : acases) {
    EXPECT_EQ(CTString(c.str).LengthNaked(), c.ctDrawn) << c.str;
  }
}

TEST(BaseString, ScanTakesOnlyNumbersThatFit) {
  // The last accepted and first refused values sit on both sides of the 32-bit limit. 4294967296
  // is 2 to the power of 32, which would wrap to 0 if it were cut to 32 bits without a check. The
  // lowest value is written as -2147483647 - 1 because 2147483648 alone does not fit an int
  // literal.
  struct IndexCase {
    const char *strText;
    bool bScans;
    INDEX i;
  } aic[] = {{"12", true, 12},
             {" -7 ", true, -7},
             {"0x10", true, 16},
             {"2147483647", true, 2147483647},
             {"-2147483648", true, -2147483647 - 1},
             {"2147483648", false, 0},
             {"4294967296", false, 0},
             {"99999999999", false, 0},
             {"1.5", false, 0},
             {"", false, 0}};
  for (const IndexCase &c : aic) {
    SCOPED_TRACE(c.strText);
    INDEX i = 0;
    EXPECT_EQ(CTString(c.strText).ScanINDEX(i), c.bScans);
    // The output is compared only after a successful scan, so the tests promise nothing about its
    // value after a refused one.
    if (c.bScans) {
      EXPECT_EQ(i, c.i);
    }
  }
  // 1e39 is a well-formed number but lies above the largest FLOAT, about 3.4e38. The words for
  // infinity and not-a-number are refused as well, although the standard C parsers accept them.
  for (const char *strText : {"1e39", "-1e39", "inf", "nan", "1x"}) {
    FLOAT f = 0.0f;
    EXPECT_FALSE(CTString(strText).ScanFLOAT(f)) << strText;
  }
  FLOAT f = 0.0f;
  EXPECT_TRUE(CTString("2.5").ScanFLOAT(f));
  EXPECT_EQ(f, 2.5f);
  INDEX i = 0;
  // The explicit length of 6 keeps the NUL and the " 34" after it in the text. A scan that stopped
  // at the NUL would wrongly accept this as 12.
  EXPECT_FALSE(CTString(std::string("12\0 34", 6)).ScanINDEX(i));
}

// Control bytes of a text shown in a message are escaped; a NUL would cut the message short.
TEST(BaseString, PrintableTextEscapesControlBytes) {
  // The length of 10 is needed because the literal has a NUL as its second byte. The tab comes out
  // as \x09 like other control bytes, while the backslash and the two bytes of a UTF-8 letter pass
  // through unchanged.
  EXPECT_EQ(PrintableText(CTString(std::string("a\0b\x1F\x7F\t\\c\xC3\xA9", 10))),
            "a\\x00b\\x1F\\x7F\\x09\\c\xC3\xA9");
}

TEST(BaseString, RemovePrefixHashAndPrintF) {
  CTString str = "TFNM Models\\a.tex";
  EXPECT_TRUE(str.RemovePrefix("TFNM "));
  EXPECT_EQ(str, "Models\\a.tex");
  // A prefix that is not there returns false and leaves the text alone, so a caller can try
  // several prefixes in turn.
  EXPECT_FALSE(str.RemovePrefix("TFNM "));
  EXPECT_EQ(str, "Models\\a.tex");

  // FNV-1a: stable across runs and hosts, so saved hashes stay valid.
  EXPECT_EQ(CTString("").GetHash(), 2166136261u);
  // The empty text gives the FNV-1a starting value. For one letter the hash is (2166136261 xor
  // 0x61) * 16777619, kept to 32 bits, which is 0xe40c292c.
  EXPECT_EQ(CTString("a").GetHash(), 0xe40c292cu);
  EXPECT_NE(CTString("ab").GetHash(), CTString("ba").GetHash());

  // Longer than any fixed buffer would be.
  const std::string strLong(5000, 'x');
  CTString strPrinted;
  // The return value is the number of characters printed: 5000 for the long text and 7 for
  // "-42-0.5".
  EXPECT_EQ(strPrinted.PrintF("%s-%d-%g", strLong.c_str(), 42, 0.5), 5000 + 7);
  EXPECT_EQ(strPrinted.str_String, strLong + "-42-0.5");
}

TEST(BaseStream, TypedValuesAreLittleEndian) {
  CTMemoryStream strm;
  // The casts choose the overload and with it the number of bytes written, so removing one could
  // change the layout. Negative values are stored as two's complement: (SWORD)-2 is 0xFFFE and
  // becomes FE FF.
  strm << (SLONG)0x01020304 << (ULONG)0xA0B0C0D0u << (SWORD)-2 << (UWORD)0x1234 << (UBYTE)0xFE << (SBYTE)-1
       << 1.0f << 2.0 << CTString("abc") << CTFileName("A\\b");
  // There is no padding between values. A text is a four-byte length followed by its characters
  // without a closing NUL, and a file name has the same form, so "abc" takes 4 + 3 = 7 bytes.
  const std::vector<UBYTE> aubExpected = {
      0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0, 0xFE, 0xFF, 0x34, 0x12, 0xFE, 0xFF, // integers
      0x00, 0x00, 0x80, 0x3F,                                                             // 1.0f
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,                                     // 2.0
      0x03, 0x00, 0x00, 0x00, 'a',  'b',  'c',                                            // text
      0x03, 0x00, 0x00, 0x00, 'A',  '\\', 'b',                                            // file name
  };
  EXPECT_EQ(strm.GetBytes(), aubExpected);

  // Writing left the position at the end, so it must go back before the values can be read. They
  // have to be read with the same types and in the same order, since the bytes carry no type
  // information.
  strm.Rewind();
  SLONG sl = 0;
  ULONG ul = 0;
  SWORD sw = 0;
  UWORD uw = 0;
  UBYTE ub = 0;
  SBYTE sb = 0;
  FLOAT f = 0;
  DOUBLE d = 0;
  CTString str;
  CTFileName fnm;
  strm >> sl >> ul >> sw >> uw >> ub >> sb >> f >> d >> str >> fnm;
  EXPECT_EQ(sl, 0x01020304);
  EXPECT_EQ(ul, 0xA0B0C0D0u);
  EXPECT_EQ(sw, -2);
  EXPECT_EQ(uw, 0x1234);
  EXPECT_EQ(ub, 0xFE);
  EXPECT_EQ(sb, -1);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(d, 2.0);
  EXPECT_EQ(str, "abc");
  EXPECT_EQ(fnm, "A\\b");
  // Being at the end shows that reading used exactly as many bytes as writing produced.
  EXPECT_TRUE(strm.AtEOF());
}

TEST(BaseStream, ChunkIds) {
  CTMemoryStream strm("saved game");
  // An id is stored as its four characters alone, without the length that a text carries.
  strm.WriteID_t("EMT0");
  strm.Write_t((SLONG)7);
  strm.Rewind();
  // Peeking returns the id and leaves the position at 0, so a reader can choose what to do by the
  // id and still pass it to ExpectID_t.
  EXPECT_EQ(strm.PeekID_t(), "EMT0");
  EXPECT_EQ(strm.GetPos_t(), 0);
  EXPECT_EQ(ThrownText([&] { strm.ExpectID_t("MSGS"); }),
            "Expected ID \"MSGS\" but found \"EMT0\" in saved game");
  // Going back to the start makes the next check independent of where the failed ExpectID_t left
  // the position.
  strm.Rewind();
  strm.ExpectID_t("EMT0");
  SLONG sl = 0;
  strm >> sl;
  EXPECT_EQ(sl, 7);
  // Too little left for an id: peeking finds none and consumes nothing.
  EXPECT_EQ(strm.PeekID_t(), "");
  // Seven characters do not fit the four-character form, so the id is refused with an error.
  EXPECT_NE(ThrownText([&] { strm.WriteID_t("TOOLONG"); }), "");
}

TEST(BaseStream, ReadingPastTheEndNamesTheStream) {
  CTMemoryStream strm("Worlds\\Broken.sav");
  // An SLONG needs four bytes and only two are there, so the read has to fail as a whole.
  strm.SetBytes({0x01, 0x02});
  SLONG sl = 0;
  const std::string strError = ThrownText([&] { strm >> sl; });
  EXPECT_NE(strError.find("Reading past the end of \"Worlds\\Broken.sav\""), std::string::npos) << strError;
  // Nothing was consumed by the failed read.
  EXPECT_EQ(strm.GetPos_t(), 0);

  // A damaged text length is an error, not a huge allocation.
  CTMemoryStream strmText("text chunk");
  // This number stands where the length of a text is expected, and PutString_t then adds the three
  // letters without a length of their own. The reader is told to expect 1000000 characters while 3
  // remain.
  strmText.Write_t((SLONG)1000000);
  strmText.PutString_t("abc");
  strmText.Rewind();
  CTString str;
  const std::string strTextError = ThrownText([&] { strmText >> str; });
  EXPECT_NE(strTextError.find("Invalid text length 1000000"), std::string::npos) << strTextError;
  EXPECT_NE(strTextError.find("text chunk"), std::string::npos) << strTextError;
}

// Gives each test an empty folder of its own as the root of the global file system. SetUp
// remembers the old root and TearDown puts it back, so tests that run later in the same process
// are not affected.
class BaseFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // Per test and per process, so parallel runs from several build folders never share files.
    const std::string strTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_pathRoot = fs::temp_directory_path() / ("vardex_base_" + strTest + "_" + std::to_string(getpid()));
    // Process ids are reused, so a run that ended early may have left a folder with the same name
    // behind.
    fs::remove_all(m_pathRoot);
    fs::create_directories(m_pathRoot);
    // The old root has to be read before SetRoot replaces it.
    m_strOldRoot = _pFileSystem->GetRoot();
    _pFileSystem->SetRoot(m_pathRoot.string());
    _pConsole->Clear();
  }
  void TearDown() override {
    // The root is restored first, so the file system does not point at a deleted folder.
    _pFileSystem->SetRoot(m_strOldRoot);
    fs::remove_all(m_pathRoot);
  }
  // Writes through the standard library and not the engine, so the tests of reading and listing do
  // not depend on the engine's own writing. Paths use forward slashes here. Parent folders are
  // made first because ofstream does not create them, and binary mode keeps line ends as given.
  void WriteFile(const std::string &strRelative, const std::string &strContents) {
    fs::create_directories((m_pathRoot / strRelative).parent_path());
    std::ofstream(m_pathRoot / strRelative, std::ios::binary) << strContents;
  }

  fs::path m_pathRoot;
  CTString m_strOldRoot;
};

TEST_F(BaseFiles, PathsStayInsideTheRoot) {
  // These are names that climb out with "..", absolute names in either slash style, and a drive
  // letter. In "Models\..\..\x" the first ".." only cancels "Models"; the second one leaves the
  // root.
  const char *astrRefused[] = {"..\\..\\x", "Models\\..\\..\\x", "..", "\\abs", "/etc/passwd", "C:\\x"};
  for (const char *strName : astrRefused) {
    const std::string strError = ThrownText([&] { _pFileSystem->FullPath_t(strName); });
    EXPECT_NE(strError.find(strName), std::string::npos) << strName << ": " << strError;
    // For the same names FullPath_t throws, but Exists simply answers false, so asking about a bad
    // name needs no error handling.
    EXPECT_FALSE(_pFileSystem->Exists(strName));
  }
  const std::string strRoot = m_pathRoot.string();
  // A ".." that stays inside the root is allowed: "Models\..\Sounds" becomes "Sounds". The next
  // two checks show that "." parts, doubled backslashes and a trailing backslash are dropped.
  EXPECT_EQ(_pFileSystem->FullPath_t("Models\\..\\Sounds\\a.wav"), strRoot + "/Sounds/a.wav");
  EXPECT_EQ(_pFileSystem->FullPath_t(".\\Temp\\\\Statistics.txt"), strRoot + "/Temp/Statistics.txt");
  EXPECT_EQ(_pFileSystem->Normalize_t("a\\b\\..\\c\\"), "a\\c");

  CTFileStream strm;
  const std::string strError = ThrownText([&] { strm.Open_t("..\\outside.txt"); });
  EXPECT_NE(strError.find("..\\outside.txt"), std::string::npos) << strError;
}

TEST_F(BaseFiles, FileStreamsAndListing) {
  {
    // The stream lives in its own block so that it is gone before the file is looked up and opened
    // for reading. The root starts empty, so Create_t also has to make the folders Temp and Sub.
    CTFileStream strm;
    strm.Create_t("Temp\\Sub\\Data.bin");
    strm.WriteID_t("MSGS");
    strm << (SLONG)-5 << CTString("name");
    strm.Flush_t();
    // Four bytes each for the id, the SLONG, the text length and the letters of "name", 16 in
    // total.
    EXPECT_EQ(strm.GetStreamSize(), 4 + 4 + 4 + 4);
  }
  EXPECT_TRUE(FileExists("Temp\\Sub\\Data.bin"));
  {
    CTFileStream strm;
    strm.Open_t("Temp\\Sub\\Data.bin");
    strm.ExpectID_t("MSGS");
    SLONG sl = 0;
    CTString str;
    strm >> sl >> str;
    EXPECT_EQ(sl, -5);
    EXPECT_EQ(str, "name");
    EXPECT_TRUE(strm.AtEOF());
    const std::string strError = ThrownText([&] { strm >> sl; });
    EXPECT_NE(strError.find("Temp\\Sub\\Data.bin"), std::string::npos) << strError;
  }
  CTFileStream strmMissing;
  const std::string strError = ThrownText([&] { strmMissing.Open_t("Missing\\File.txt"); });
  EXPECT_NE(strError.find("Cannot open file \"Missing\\File.txt\""), std::string::npos) << strError;
  // POSIX systems let a folder be opened for reading and fail only at the first read, so this case
  // needs an error of its own when opening.
  fs::create_directories(m_pathRoot / "Folder");
  EXPECT_NE(ThrownText([&] { strmMissing.Open_t("Folder"); }).find("it is a folder"), std::string::npos);

  // The files are created out of order to show that the listing is sorted. The flat listing leaves
  // out the "weapons" folder, and the pattern drops a.tex.
  WriteFile("Data/Messages/weapons/colt.txt", "");
  WriteFile("Data/Messages/b.txt", "");
  WriteFile("Data/Messages/a.txt", "");
  WriteFile("Data/Messages/a.tex", "");
  const std::vector<CTFileName> afnmFlat = _pFileSystem->ListFiles_t("Data\\Messages\\", "*.txt");
  EXPECT_EQ(afnmFlat, (std::vector<CTFileName>{"Data\\Messages\\a.txt", "Data\\Messages\\b.txt"}));
  std::vector<CTFileName> afnmAll;
  MakeDirList(afnmAll, "Data\\Messages\\", "*.txt", DLI_RECURSIVE);
  EXPECT_EQ(afnmAll, (std::vector<CTFileName>{"Data\\Messages\\a.txt", "Data\\Messages\\b.txt",
                                              "Data\\Messages\\weapons\\colt.txt"}));
  // The list still holds three names from the call before. A folder that does not exist must empty
  // it, not leave the old names standing.
  MakeDirList(afnmAll, "No\\Such\\Folder", "*", DLI_RECURSIVE);
  EXPECT_TRUE(afnmAll.empty());
}

TEST_F(BaseFiles, LinesAreCountedAndEndIsAnError) {
  // The text mixes both kinds of line end, has an empty line and ends without a line break. That
  // makes four lines: the carriage return is removed, the empty line counts, and the unfinished
  // last line is still returned.
  WriteFile("Text.txt", "first\r\nsecond\n\nlast");
  CTFileStream strm;
  strm.Open_t("Text.txt");
  const char *astrExpected[] = {"first", "second", "", "last"};
  for (const char *strExpected : astrExpected) {
    CTString strLine;
    strm.GetLine_t(strLine);
    EXPECT_EQ(strLine, strExpected);
  }
  EXPECT_EQ(strm.GetLineNumber(), 4);
  EXPECT_TRUE(strm.AtEOF());
  CTString strLine;
  const std::string strError = ThrownText([&] { strm.GetLine_t(strLine); });
  EXPECT_EQ(strError, "Reading past the end of \"Text.txt\" after line 4");

  // Rewinding counts from the start again, as a reader that counts lines first needs.
  strm.Rewind();
  strm.GetLine_t(strLine);
  EXPECT_EQ(strLine, "first");
  EXPECT_EQ(strm.GetLineNumber(), 1);
}

TEST_F(BaseFiles, StringVarsRoundTrip) {
  SaveStringVar("Temp\\Name.txt", "line one\nline two\n");
  EXPECT_EQ(LoadStringVar("Temp\\Name.txt"), "line one\nline two\n");
  // No file with the extra .tmp ending may remain beside the saved one.
  EXPECT_FALSE(FileExists("Temp\\Name.txt.tmp"));
  // A missing file gives an empty text and no exception; the only sign of it is one line on the
  // console that names the file.
  EXPECT_EQ(LoadStringVar("Temp\\Missing.txt"), "");
  EXPECT_EQ(_pConsole->CountLinesWith("Temp\\Missing.txt"), 1);
}

// Functions the shell calls through their declared shapes.
static std::vector<INDEX> _aiAppearanceArgs;
// Counts the calls of MakeStatistics. Like the recorded arguments above it is a static shared by
// the tests, so BaseShell sets it back to zero before each one.
static INDEX _ctStatistics = 0;
static INDEX SetAppearance(INDEX i1, INDEX i2, INDEX i3, INDEX i4) {
  _aiAppearanceArgs = {i1, i2, i3, i4};
  return i1 + i2 + i3 + i4;
}
static void MakeStatistics(void) {
  _ctStatistics++;
}
static FLOAT Scale(FLOAT f, INDEX i) {
  return f * (FLOAT)i;
}
// Gives every argument its own decimal digit, so a lost or swapped argument changes the result.
// For 1 to 6 the sum is 1 + 20 + 300 + 4000 + 50000 + 600000 = 654321, which a FLOAT still holds
// exactly. The types alternate because common calling conventions pass whole numbers and floats in
// different registers.
static FLOAT SixArguments(INDEX i1, FLOAT f2, INDEX i3, FLOAT f4, INDEX i5, FLOAT f6) {
  return (FLOAT)i1 + f2 * 10 + (FLOAT)i3 * 100 + f4 * 1000 + (FLOAT)i5 * 10000 + f6 * 100000;
}

// Gives each test its own CShell, so declared names and bound addresses do not carry over. The
// console is shared and has to be cleared.
class BaseShell : public ::testing::Test {
protected:
  void SetUp() override {
    _pConsole->Clear();
    _aiAppearanceArgs.clear();
    _ctStatistics = 0;
  }
  // Returns a pointer into m_assi, which the next call replaces, so a result must not be kept
  // across two calls. The entry is a copy made at this moment; to see a later change of value or
  // flags, ask again. An unknown name gives nullptr.
  const CShellSymbolInfo *Info(const char *strName) {
    m_assi = m_sh.GetSymbols();
    for (const CShellSymbolInfo &ssi : m_assi) {
      if (ssi.ssi_strName == strName) return &ssi;
    }
    return nullptr;
  }

  CShell m_sh;
  std::vector<CShellSymbolInfo> m_assi;
};

TEST_F(BaseShell, DeclarationsBindVariables) {
  FLOAT fOpacity = 0.9f;
  // The shell gets only a bare address and takes the element count from the declaration, so each
  // array must be at least as long as its declaration says: 31 for [30+1], and 15 for [2*8-1].
  INDEX aiSelect[31] = {};
  INDEX bEnable = 0;
  CTString strName = "Player";
  FLOAT fLatency = 0;
  FLOAT afRecoil[17] = {};
  INDEX aiProduct[15] = {};
  struct Case {
    const char *strDeclaration;
    void *pv;
    const char *strName, *strType;
    ULONG ulFlags;
    INDEX ctArray;
  };
  // A count of 0 means a plain variable, not an array of no elements. Array sizes may be
  // expressions, and the last row shows that extra spaces make no difference.
  const Case acase[] = {
      {"persistent user FLOAT hud_fOpacity;", &fOpacity, "hud_fOpacity", "FLOAT", SSF_PERSISTENT | SSF_USER,
       0},
      {"user INDEX ctl_bSelectWeapon[30+1];", aiSelect, "ctl_bSelectWeapon", "INDEX", SSF_USER, 31},
      {"INDEX cht_bEnable;", &bEnable, "cht_bEnable", "INDEX", 0, 0},
      {"persistent user CTString plr_strName;", &strName, "plr_strName", "CTString",
       SSF_PERSISTENT | SSF_USER, 0},
      {"user const FLOAT net_tmLatencyAvg;", &fLatency, "net_tmLatencyAvg", "FLOAT", SSF_USER | SSF_CONST, 0},
      {"persistent user FLOAT wpn_fRecoilSpeed[17];", afRecoil, "wpn_fRecoilSpeed", "FLOAT",
       SSF_PERSISTENT | SSF_USER, 17},
      {"  INDEX   ent_aiProduct [ 2*8 - 1 ] ;", aiProduct, "ent_aiProduct", "INDEX", 0, 15},
  };
  for (const Case &c : acase) {
    SCOPED_TRACE(c.strDeclaration);
    m_sh.DeclareSymbol(c.strDeclaration, c.pv);
    const CShellSymbolInfo *pssi = Info(c.strName);
    ASSERT_NE(pssi, nullptr);
    EXPECT_EQ(pssi->ssi_strType, c.strType);
    EXPECT_EQ(pssi->ssi_ulFlags, c.ulFlags);
    EXPECT_EQ(pssi->ssi_ctArray, c.ctArray);
    EXPECT_FALSE(pssi->ssi_bFunction);
    EXPECT_TRUE(pssi->ssi_bDeclared);
  }
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty());

  // The shell reads and writes the library's own variables.
  EXPECT_FLOAT_EQ(m_sh.GetFLOAT("hud_fOpacity"), 0.9f);
  fOpacity = 0.25f;
  EXPECT_EQ(m_sh.GetString("hud_fOpacity"), "0.25");
  // An element can be named inside the text or by a separate index, and both reach the same array.
  m_sh.SetINDEX("ctl_bSelectWeapon[3]", 1);
  m_sh.SetINDEX("ctl_bSelectWeapon", 30, 7);
  EXPECT_EQ(aiSelect[3], 1);
  EXPECT_EQ(aiSelect[30], 7);
  EXPECT_EQ(m_sh.GetINDEX("ctl_bSelectWeapon", 30), 7);
  // The valid indices are 0 to 30. Reading one past the end gives 0 instead of whatever lies
  // behind the array.
  EXPECT_EQ(m_sh.GetINDEX("ctl_bSelectWeapon[31]"), 0);
  m_sh.SetString("plr_strName", "Tarro");
  EXPECT_EQ(strName, "Tarro");
  // This variable is declared const, yet a direct SetFLOAT still writes it.
  m_sh.SetFLOAT("net_tmLatencyAvg", 0.125f);
  EXPECT_EQ(fLatency, 0.125f);
  EXPECT_EQ(Info("plr_strName")->ssi_strValue, "\"Tarro\"");
  afRecoil[1] = 2.5f;
  EXPECT_EQ(Info("wpn_fRecoilSpeed")->ssi_strValue, "{0, 2.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}");
}

// A FLOAT is converted to a whole number only when one is asked for, and then checked; an INDEX set from a
// float takes the checked value too.
TEST_F(BaseShell, FloatsAskedForAsWholeNumbersAreChecked) {
  FLOAT fValue = 0.0f;
  INDEX iValue = 0;
  m_sh.DeclareSymbol("FLOAT gam_fValue;", &fValue);
  m_sh.DeclareSymbol("INDEX gam_iValue;", &iValue);
  // Fractions are cut toward zero, so -2.75 gives -2 and not -3. NaN and infinity give 0, while a
  // finite value that is too large or too small takes the nearest INDEX limit: 2147483648 is one
  // above the highest and becomes 2147483647.
  struct Case {
    FLOAT f;
    INDEX i;
  } aCases[] = {{2.75f, 2},
                {-2.75f, -2},
                {std::numeric_limits<FLOAT>::quiet_NaN(), 0},
                {std::numeric_limits<FLOAT>::infinity(), 0},
                {2147483648.0f, std::numeric_limits<INDEX>::max()},
                {-1e30f, std::numeric_limits<INDEX>::min()}};
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.f);
    fValue = c.f;
    EXPECT_EQ(m_sh.GetINDEX("gam_fValue"), c.i);
    m_sh.SetFLOAT("gam_iValue", c.f);
    EXPECT_EQ(iValue, c.i);
  }
  fValue = std::numeric_limits<FLOAT>::quiet_NaN();
  // Read as a FLOAT, the same NaN comes back unchanged; the check belongs to the conversion only.
  EXPECT_TRUE(std::isnan(m_sh.GetFLOAT("gam_fValue")));
}

TEST_F(BaseShell, DeclaredFunctionsAreCalled) {
  FLOAT fDummy = 0;
  // The shell calls the address by the shape in the text, and the cast to void * removes the real
  // type. The compiler cannot compare the two, so a declaration must be changed together with its
  // function.
  m_sh.DeclareSymbol("INDEX SetPlayerAppearance(INDEX, INDEX, INDEX, INDEX);", (void *)&SetAppearance);
  m_sh.DeclareSymbol("user void MakeWorldStatistics(void);", (void *)&MakeStatistics);
  m_sh.DeclareSymbol("FLOAT Scale(FLOAT fValue, INDEX ctTimes);", (void *)&Scale);
  m_sh.DeclareSymbol("FLOAT Six(INDEX, FLOAT, INDEX, FLOAT, INDEX, FLOAT);", (void *)&SixArguments);
  m_sh.DeclareSymbol("FLOAT fDummy;", &fDummy);
  ASSERT_TRUE(_pConsole->con_astrWarnings.empty());
  EXPECT_EQ(Info("SetPlayerAppearance")->ssi_strType, "INDEX(INDEX, INDEX, INDEX, INDEX)");
  EXPECT_EQ(Info("MakeWorldStatistics")->ssi_strType, "void(void)");
  EXPECT_EQ(Info("MakeWorldStatistics")->ssi_ulFlags, SSF_USER);
  EXPECT_TRUE(Info("Scale")->ssi_bFunction);

  m_sh.Execute("SetPlayerAppearance(1, 2, -3, 4);");
  EXPECT_EQ(_aiAppearanceArgs, (std::vector<INDEX>{1, 2, -3, 4}));
  // The result of a call used as a statement is printed: 1 + 2 - 3 + 4 = 4.
  EXPECT_EQ(_pConsole->con_strLog, "4\n");
  // The last statement needs no semicolon, and both calls run.
  m_sh.Execute("MakeWorldStatistics(); MakeWorldStatistics()");
  EXPECT_EQ(_ctStatistics, 2);
  _pConsole->Clear();
  m_sh.Execute("Scale(1.5, 3);");
  // Whole numbers are accepted for FLOAT parameters. The reverse is refused: 2.5 for an INDEX
  // parameter is one of the errors checked below.
  m_sh.Execute("Scale(2, 2);");
  m_sh.Execute("Six(1, 2, 3, 4, 5, 6);");
  EXPECT_EQ(_pConsole->con_strLog, "4.5\n4\n654321\n");

  // Calls that do not fit the declaration are refused before anything is called.
  _pConsole->Clear();
  m_sh.Execute("SetPlayerAppearance(1, 2, 3);");
  m_sh.Execute("SetPlayerAppearance(1, 2.5, 3, 4);");
  m_sh.Execute("Scale(\"x\", 1);");
  m_sh.Execute("NoSuchFunction();");
  m_sh.Execute("fDummy(1);");
  // These are still the arguments of the first good call, which shows that the refused calls never
  // reached the function.
  EXPECT_EQ(_aiAppearanceArgs, (std::vector<INDEX>{1, 2, -3, 4}));
  EXPECT_EQ(_pConsole->CountLinesWith("Shell error: \"SetPlayerAppearance(1, 2, 3)\""), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("argument 2 of 'SetPlayerAppearance' must be INDEX"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("argument 1 of 'Scale' must be FLOAT"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("unknown function 'NoSuchFunction'"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("'fDummy' is not a function"), 1);
}

TEST_F(BaseShell, MalformedDeclarationsDeclareNothing) {
  INDEX iValue = 0;
  // Array sizes must be positive constants that fit: 1-2 gives -1, and 100000*100000 is
  // 10000000000, beyond 32 bits. Functions neither take nor return CTString, have at most six
  // parameters and cannot be persistent. One text may hold only one declaration.
  const char *astrBad[] = {
      "INDEX bad",
      "BYTE bad;",
      "void bad;",
      "INDEX;",
      "INDEX bad[0];",
      "INDEX bad[1-2];",
      "INDEX bad[n];",
      "INDEX bad[100000*100000];",
      "INDEX bad[3;",
      "CTString bad(void);",
      "INDEX bad(CTString);",
      "INDEX bad(INDEX, INDEX, INDEX, INDEX, INDEX, INDEX, INDEX);",
      "persistent INDEX bad(void);",
      "INDEX bad; INDEX other;",
      "INDEX bad$;",
      "",
  };
  for (const char *strBad : astrBad) {
    SCOPED_TRACE(strBad);
    _pConsole->Clear();
    m_sh.DeclareSymbol(strBad, &iValue);
    ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
    const std::string strWarning = _pConsole->con_astrWarnings[0].str_String;
    // A find result of 0 means the warning begins with this text. It repeats the whole
    // declaration, so the faulty one can be found, and the reason follows in brackets.
    EXPECT_EQ(strWarning.find("Cannot declare symbol: " + std::string(strBad) + " ("), 0u) << strWarning;
    EXPECT_TRUE(m_sh.GetSymbols().empty());
  }
  _pConsole->Clear();
  // The declaration itself is fine here; the null address alone is enough to refuse it.
  m_sh.DeclareSymbol("INDEX bad;", nullptr);
  EXPECT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  EXPECT_FALSE(m_sh.HasSymbol("bad"));
}

TEST_F(BaseShell, RedeclaringRebindsOrRefuses) {
  INDEX iOld = 1;
  INDEX iNew = 2;
  FLOAT fOther = 3;
  m_sh.DeclareSymbol("INDEX ent_bValue;", &iOld);
  // A reloaded library binds its new variable.
  m_sh.DeclareSymbol("persistent INDEX ent_bValue;", &iNew);
  EXPECT_EQ(m_sh.GetINDEX("ent_bValue"), 2);
  EXPECT_EQ(Info("ent_bValue")->ssi_ulFlags, SSF_PERSISTENT);
  // DeclareSymbol_t throws the message that DeclareSymbol would put on the console. A change of
  // type is refused and the old binding stays, which is why the SetINDEX below still reaches iNew.
  const std::string strError = ThrownText([&] { m_sh.DeclareSymbol_t("FLOAT ent_bValue;", &fOther); });
  EXPECT_EQ(strError, "Cannot declare symbol: FLOAT ent_bValue; ('ent_bValue' is already declared as INDEX)");
  m_sh.SetINDEX("ent_bValue", 5);
  EXPECT_EQ(iNew, 5);
  EXPECT_EQ(iOld, 1);

  // A value the engine held before the library declared the name is taken over by the library's variable.
  m_sh.Execute("hud_fScaling = 2;");
  FLOAT fScaling = 1;
  // Declaring writes into the variable: its own starting value 1 gives way to the 2 assigned
  // earlier.
  m_sh.DeclareSymbol("persistent user FLOAT hud_fScaling;", &fScaling);
  EXPECT_EQ(fScaling, 2.0f);
  EXPECT_TRUE(Info("hud_fScaling")->ssi_bDeclared);
}

TEST_F(BaseShell, ExecuteAssignsAndRecords) {
  INDEX i = 0;
  INDEX j = 0;
  FLOAT f = 0;
  CTString str;
  INDEX ai[4] = {};
  FLOAT fConst = 1;
  m_sh.DeclareSymbol("INDEX i;", &i);
  m_sh.DeclareSymbol("INDEX j;", &j);
  m_sh.DeclareSymbol("FLOAT f;", &f);
  m_sh.DeclareSymbol("CTString str;", &str);
  m_sh.DeclareSymbol("INDEX ai[4];", ai);
  m_sh.DeclareSymbol("const FLOAT fConst;", &fConst);

  m_sh.Execute("i=5;");
  EXPECT_EQ(i, 5);
  m_sh.Execute("i = -3; f = 0.25");
  EXPECT_EQ(i, -3);
  EXPECT_EQ(f, 0.25f);
  m_sh.Execute("f=-2;");
  EXPECT_EQ(f, -2.0f);
  // The shell sees str = "a;b \"quoted\"". The semicolon inside the quotes must not end the
  // statement, and the escaped quotes must not end the text.
  m_sh.Execute("str = \"a;b \\\"quoted\\\"\";");
  EXPECT_EQ(str, "a;b \"quoted\"");
  m_sh.Execute("ai[3]=1;");
  EXPECT_EQ(ai[3], 1);
  // The game's own variables live in the shell.
  m_sh.Execute("gam_bQuickSave=1;");
  m_sh.Execute("tarro_iStartCredits=-1;");
  EXPECT_EQ(m_sh.GetINDEX("gam_bQuickSave"), 1);
  EXPECT_EQ(m_sh.GetINDEX("tarro_iStartCredits"), -1);
  // Assigning to an unknown plain name creates it, but it stays marked as undeclared until a
  // library declares it.
  EXPECT_FALSE(Info("gam_bQuickSave")->ssi_bDeclared);
  EXPECT_EQ(m_sh.sh_astrExecuted.back(), "tarro_iStartCredits=-1;");
  // Seven calls of Execute were made. The record holds one entry per call, not per statement, so
  // "i = -3; f = 0.25" counts once.
  EXPECT_EQ(m_sh.sh_astrExecuted.size(), 7u);
  // Assignments print nothing; only the bare names below show their values.
  EXPECT_TRUE(_pConsole->con_strLog.IsEmpty());

  m_sh.Execute("i; ai[3]; str");
  EXPECT_EQ(_pConsole->con_strLog, "i = -3\nai[3] = 1\nstr = \"a;b \\\"quoted\\\"\"\n");
}

TEST_F(BaseShell, ExecuteReportsBadStatementsAndRunsTheRest) {
  INDEX i = 0;
  INDEX j = 0;
  INDEX ai[4] = {};
  FLOAT fConst = 1;
  m_sh.DeclareSymbol("INDEX i;", &i);
  m_sh.DeclareSymbol("INDEX j;", &j);
  m_sh.DeclareSymbol("INDEX ai[4];", ai);
  m_sh.DeclareSymbol("const FLOAT fConst;", &fConst);
  struct Case {
    const char *strCommand, *strError;
  };
  // Each row must give exactly one error line that also holds the expected reason. An unknown name
  // is created by a plain assignment but not by an indexed one, because the length of the array
  // would be unknown.
  const Case acase[] = {
      {"i = 1.5;", "'i' is INDEX and cannot take FLOAT"},
      {"i = \"x\";", "'i' is INDEX and cannot take CTString"},
      {"ai[4] = 1;", "index 4 is outside 'ai[4]'"},
      {"ai = 1;", "'ai' is an array; name an element"},
      {"i[0] = 1;", "'i' is not an array"},
      {"nope[0] = 1;", "unknown array 'nope'"},
      {"i = ;", "expected a value but found end of text"},
      {"i = 1 2;", "unexpected '2'"},
      {"fConst = 2;", "'fConst' is read-only"},
      {"unknownName", "unknown symbol 'unknownName'"},
      {"= 3;", "expected a name but found '='"},
      {"i = 99999999999;", "number 99999999999 is out of range"},
      {"i = \"open", "unterminated text"},
      {"i = 1 @", "unexpected character '@'"},
      {"i = \"a\x01\";", "'i' is INDEX and cannot take CTString"},
  };
  for (const Case &c : acase) {
    SCOPED_TRACE(c.strCommand);
    // Both counts below expect exactly 1, so the messages of the row before have to go first.
    _pConsole->Clear();
    m_sh.Execute(c.strCommand);
    EXPECT_EQ(_pConsole->CountLinesWith("Shell error: "), 1) << _pConsole->con_strLog.str_String;
    EXPECT_EQ(_pConsole->CountLinesWith(c.strError), 1) << _pConsole->con_strLog.str_String;
  }
  // None of the refused statements changed anything, not even "i = 1 2", whose beginning alone
  // would be a valid assignment.
  EXPECT_EQ(i, 0);
  EXPECT_EQ(fConst, 1.0f);
  // The engine itself may still set a read-only variable.
  m_sh.SetFLOAT("fConst", 4);
  EXPECT_EQ(fConst, 4.0f);

  // A text token of NUL bytes is shown escaped and whole.
  _pConsole->Clear();
  m_sh.Execute(CTString(std::string("i \"\0\0\" 1;", 9)));
  EXPECT_EQ(_pConsole->CountLinesWith("\"\\x00\\x00\""), 1) << _pConsole->con_strLog.str_String;

  _pConsole->Clear();
  // A bad statement is reported and skipped while those after it still run, so j and ai[2] are set
  // although their neighbours fail.
  m_sh.Execute("i = 1.5; j = 2; ai[9] = 1; ai[2] = 3;");
  EXPECT_EQ(j, 2);
  EXPECT_EQ(ai[2], 3);
  EXPECT_EQ(_pConsole->CountLinesWith("Shell error: \"i = 1.5\""), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("Shell error: \"ai[9] = 1\""), 1);
}

TEST_F(BaseShell, PersistentSymbolsRoundTrip) {
  FLOAT fOpacity = 0.9f;
  INDEX aiRecoil[3] = {1, -2, 3};
  // Quotes, a new line, control bytes written as \xNN and a backslash before an x.
  const CTString strNameSaved = CTString("Say \"hi\"\nnow\x14\x01\x7F C:\\x1");
  CTString strName = strNameSaved;
  INDEX iNotSaved = 7;
  m_sh.DeclareSymbol("persistent user FLOAT hud_fOpacity;", &fOpacity);
  m_sh.DeclareSymbol("persistent INDEX wpn_iRecoil[3];", aiRecoil);
  m_sh.DeclareSymbol("persistent user CTString plr_strName;", &strName);
  m_sh.DeclareSymbol("user INDEX ctl_bFire;", &iNotSaved);
  m_sh.DeclareSymbol("user void MakeWorldStatistics(void);", (void *)&MakeStatistics);

  CTMemoryStream strm("Persistent.ini");
  m_sh.SavePersistentSymbols_t(strm);
  const std::string strSaved(strm.GetBytes().begin(), strm.GetBytes().end());
  // Lines are ordered by name, not by declaration, and an array gets one line per element. The
  // user-only variable and the function are left out. Backslashes are doubled so that the saved
  // C:\\x1 is read back as a backslash, an x and a 1, not as an escaped control byte.
  EXPECT_EQ(strSaved, "hud_fOpacity = 0.9;\n"
                      "plr_strName = \"Say \\\"hi\\\"\\nnow\\x14\\x01\\x7F C:\\\\x1\";\n"
                      "wpn_iRecoil[0] = 1;\n"
                      "wpn_iRecoil[1] = -2;\n"
                      "wpn_iRecoil[2] = 3;\n");

  // The variables are emptied so that the values checked below can only come from the saved text.
  // iNotSaved must stay 0, since no line was written for it.
  fOpacity = 0;
  aiRecoil[0] = aiRecoil[1] = aiRecoil[2] = 0;
  strName = "";
  iNotSaved = 0;
  strm.Rewind();
  m_sh.LoadPersistentSymbols(strm);
  EXPECT_EQ(fOpacity, 0.9f);
  EXPECT_EQ(aiRecoil[1], -2);
  EXPECT_EQ(aiRecoil[2], 3);
  EXPECT_EQ(strName, strNameSaved);
  EXPECT_EQ(iNotSaved, 0);
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty());

  // The same text also runs as shell commands.
  fOpacity = 0;
  m_sh.Execute(CTString(strSaved));
  EXPECT_EQ(fOpacity, 0.9f);
}

TEST_F(BaseShell, BadPersistentLinesAreReportedWithTheirLine) {
  FLOAT fOpacity = 0;
  INDEX iShow = 0;
  INDEX iFire = 0;
  m_sh.DeclareSymbol("persistent user FLOAT hud_fOpacity;", &fOpacity);
  m_sh.DeclareSymbol("persistent user INDEX hud_bShowWeapon;", &iShow);
  m_sh.DeclareSymbol("user INDEX ctl_bFire;", &iFire);
  CTMemoryStream strm("Scripts\\Persistent.ini");
  // Loading is stricter than Execute: it makes no new names, calls no functions and sets only
  // persistent variables. The last line has no line break and must still be read.
  strm.PutString_t("hud_fOpacity = 0.5;\n"
                   "bogus = 1;\n"
                   "hud_bShowWeapon = ;\n"
                   "\n"
                   "// a comment\n"
                   "ctl_bFire = 1;\n"
                   "MakeWorldStatistics();\n"
                   "hud_bShowWeapon = 1;");
  strm.Rewind();
  m_sh.LoadPersistentSymbols(strm);
  EXPECT_EQ(fOpacity, 0.5f);
  EXPECT_EQ(iShow, 1);
  EXPECT_EQ(iFire, 0);
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 4u);
  EXPECT_EQ(_pConsole->con_astrWarnings[0],
            "Scripts\\Persistent.ini(2): \"bogus = 1\": unknown symbol 'bogus'");
  EXPECT_EQ(_pConsole->con_astrWarnings[1],
            "Scripts\\Persistent.ini(3): \"hud_bShowWeapon =\": expected a value but found end of text");
  EXPECT_EQ(_pConsole->con_astrWarnings[2],
            "Scripts\\Persistent.ini(6): \"ctl_bFire = 1\": 'ctl_bFire' is not persistent");
  EXPECT_EQ(_pConsole->con_astrWarnings[3],
            "Scripts\\Persistent.ini(7): \"MakeWorldStatistics()\": expected '=' but found '('");
  // Nothing unknown was made up while loading.
  EXPECT_FALSE(m_sh.HasSymbol("bogus"));
}

TEST_F(BaseFiles, PersistentSymbolsThroughTheFileSystem) {
  CShell sh;
  INDEX iShow = 4;
  sh.DeclareSymbol("persistent user INDEX hud_iShowPlayers;", &iShow);
  // Nothing has been saved yet. The missing file is reported by the return value alone, and the
  // last check of this test confirms that no warning was added.
  EXPECT_FALSE(sh.LoadPersistentSymbols(CTFileName("Scripts\\Persistent.ini")));
  sh.SavePersistentSymbols(CTFileName("Scripts\\Persistent.ini"));
  iShow = 0;
  EXPECT_TRUE(sh.LoadPersistentSymbols(CTFileName("Scripts\\Persistent.ini")));
  EXPECT_EQ(iShow, 4);
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty());
}

TEST(BaseShellGlobal, ClearForgetsEverything) {
  INDEX i = 0;
  _pShell->DeclareSymbol("INDEX i;", &i);
  _pShell->Execute("gam_bQuickLoad=1;");
  // The global shell outlives this test while i is a local variable, so the binding must be gone
  // before the function returns.
  _pShell->Clear();
  EXPECT_TRUE(_pShell->GetSymbols().empty());
  EXPECT_TRUE(_pShell->sh_astrExecuted.empty());
  // The value was 1 before Clear. A name the shell does not know reads as 0.
  EXPECT_EQ(_pShell->GetINDEX("gam_bQuickLoad"), 0);
}
