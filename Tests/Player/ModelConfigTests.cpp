// Model configuration files: the grammar and its errors, includes, preview-only blocks, the limits on
// nesting, the model name check, and the player's appearance in its library and console forms.
#include "Support/TestLibrary.h"
#include "player/ModelConfig.h"
#include "player/PlayerHooks.h"

#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Shell.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// A body with two animations and two attachment positions; textures and the head use the defaults.
const char *const BodyDescription = "anim 0 1 10\nanim 1 0.5 5\nattachments 2\n";

// The name Gravix is what the appearance tests look for to tell that the default was loaded. The
// model and texture it names are among the files SetUp creates.
const char *const DefaultConfig = "Name: Gravix\n"
                                  "{\n"
                                  "  Model: TFNM Models\\Test\\Body.mdl\n"
                                  "  Texture: TFNM Models\\Test\\Body.tex\n"
                                  "}\n";

// Each test reads from a data folder of its own.
class ModelConfigTest : public LibraryTest {
protected:
  // Folder on disk that stands in for the game's data root during one test.
  std::filesystem::path m_pathRoot;
  // The root in force before the test. The file system object is shared by the whole process, so
  // TearDown has to put this back.
  CTString m_strOldRoot;

  // The files can be written before the root is switched because Write puts them under m_pathRoot
  // directly and does not go through _pFileSystem.
  void SetUp() override {
    LibraryTest::SetUp();
    // The process id and the test's name keep test processes that run side by side out of each
    // other's folders.
    m_pathRoot = std::filesystem::temp_directory_path() /
                 ("vardex_amc_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left; a folder that does
    // not exist is no error.
    std::filesystem::remove_all(m_pathRoot);
    // No Body.mdl is created: the body is known by this description alone, which gives it
    // animations 0 and 1 and attachment positions 0 and 1. The error cases count on those ranges.
    Write("Models\\Test\\Body.mdl.txt", BodyDescription);
    Write("Models\\Test\\Head.mdl", "");
    for (const char *strTexture : {"Body.tex", "BodySpec.tex", "BodyRefl.tex", "BodyBump.tex", "Head.tex"})
      Write(CTString("Models\\Test\\") + strTexture, "");
    m_strOldRoot = _pFileSystem->GetRoot();
    _pFileSystem->SetRoot(m_pathRoot.string());
  }
  // Runs even after a failed ASSERT, so the root and the global plr_bOnlyTarro are restored for
  // the next test whatever happened in this one.
  void TearDown() override {
    _pFileSystem->SetRoot(m_strOldRoot);
    std::filesystem::remove_all(m_pathRoot);
    plr_bOnlyTarro = 0;
  }
  // Takes a game path with backslashes. An existing file is replaced, which lets a test rewrite
  // one name again and again.
  void Write(const CTString &strFile, const CTString &strText) const {
    std::string strPath = strFile.str_String;
    // On this platform a backslash is an ordinary character in a file name, so without the change
    // the whole path would become one oddly named file in the root.
    for (char &ch : strPath)
      ch = ch == '\\' ? '/' : ch;
    const std::filesystem::path path = m_pathRoot / strPath;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the line ends as given, which the test with "\r\n" needs. The stream is a
    // temporary, so the file is closed and complete when the statement ends.
    std::ofstream(path, std::ios::binary) << strText.str_String;
  }
  // SetUp does not call this, so a test has no default configuration unless it asks for one.
  void WriteDefault() const { Write(CTFileName(DefaultPlayerModelConfig, MARKER_LENGTH), DefaultConfig); }
  // The thrown text, empty when the file loads.
  static CTString LoadError(const CTFileName &fnm, BOOL bPreview = 0) {
    // A new model and name for each call, so nothing set by one file can influence the result of
    // the next.
    CModelObject mo;
    CTString strName;
    try {
      // This form throws its error as a string, while LoadModelConfig prints the error to the
      // console and returns 0.
      LoadModelConfig_t(mo, fnm, strName, bPreview);
    } catch (const CTString &strError) {
      return strError;
    }
    return "";
  }
};

TEST_F(ModelConfigTest, MalformedFilesNameTheirLineAndError) {
  // The expected error leaves out the file name and the space after it, which the loop puts in
  // front.
  struct Case {
    const char *strText;
    const char *strError;
  };
  const Case acase[] = {
      {"", "(0) : Unexpected end of file"},
      {"// only a comment\n\n   \n", "(3) : Unexpected end of file"},
      {"Name:Tarro\n{\n}\n", "(1) : Expected name"},
      {"Name: \n{\n}\n", "(1) : Expected name"},
      {"Name: T\nModel: TFNM Models\\Test\\Body.mdl\n", "(2) : Expected '{'"},
      {"Name: T\n{\n  // nothing closes this block\n", "(3) : Unexpected end of file"},
      {"Name: T\n{\nModel: Models\\Test\\Body.mdl\n}\n", "(3) : Expected TFNM before filename"},
      {"Name: T\n{\nModel:TFNMModels\\Test\\Body.mdl\n}\n", "(3) : Expected TFNM before filename"},
      {"Name: T\n{\nAnimation: 3\n}\n", "(3) : Animation 3 does not exist in that model"},
      {"Name: T\n{\nModel: TFNM Models\\Test\\Body.mdl\nAnimation: 2\n}\n",
       "(4) : Animation 2 does not exist in that model"},
      {"Name: T\n{\nAnimation:\n}\n", "(3) : Invalid animation number"},
      // Too large for a number: never wrapped round to an animation that exists.
      {"Name: T\n{\nModel: TFNM Models\\Test\\Body.mdl\nAnimation: 4294967296\n}\n",
       "(4) : Invalid animation number"},
      {"Name: T\n{\nAttachment: -2\n}\n", "(3) : Invalid attachment number"},
      {"Name: T\n{\nModel: TFNM Models\\Test\\Body.mdl\n\nAttachment: 2\n{\n}\n}\n",
       "(5) : Attachment 2 does not exist in that model"},
      {"Name: T\n{\nModel: TFNM Models\\Test\\Body.mdl\nAttachment: 1\nTexture: TFNM "
       "Models\\Test\\Head.tex\n}\n",
       "(5) : Expected '{'"},
      {"Name: T\n{\nColour: red\n}\n", "(3) : Expected texture or attachment"},
      {"Name: T\n{\n{\n}\n}\n", "(3) : Expected texture or attachment"},
      {"Name: T\n{\nTexture: TFNM Models\\Test\\Missing.tex\n}\n",
       "(3) : Cannot open file 'Models\\Test\\Missing.tex'"},
      {"Name: T\n{\nPreviewOnly\nModel: TFNM Models\\Test\\Body.mdl\n}\n", "(4) : Expected '{'"},
      {"Name: T\n{\nPreviewOnly\n{\n{\n}\n", "(6) : Unexpected end of file"},
  };
  for (const Case &c : acase) {
    Write("Models\\Player\\Bad.amc", c.strText);
    EXPECT_EQ(LoadError("Models\\Player\\Bad.amc"), CTString("Models\\Player\\Bad.amc ") + c.strError)
        << c.strText;
  }
}

TEST_F(ModelConfigTest, FailedLoadPrintsTheErrorAndKeepsWhatWasSet) {
  Write("Models\\Player\\Bad.amc", "Name: Broken\n{\nModel: TFNM Models\\Test\\Body.mdl\nBump: nothing\n}\n");
  CModelObject mo;
  CTString strName;
  EXPECT_EQ(LoadModelConfig(mo, "Models\\Player\\Bad.amc", strName, 0), 0);
  // Searched for as a part of the log, because the console may hold other output too.
  EXPECT_NE(_pConsole->con_strLog.str_String.find(
                "Cannot load player model:\nModels\\Player\\Bad.amc (4) : Expected TFNM before filename\n"),
            std::string::npos)
      << _pConsole->con_strLog;
  EXPECT_EQ(strName, "Broken");
  EXPECT_EQ(mo.GetName(), "Models\\Test\\Body.mdl");

  EXPECT_EQ(LoadModelConfig(mo, "Models\\Player\\Absent.amc", strName, 0), 0);
  EXPECT_EQ(_pConsole->CountLinesWith("Models\\Player\\Absent.amc (0) : "), 1);
}

// Covers the forms the grammar tolerates: carriage returns, blank lines, indentation, extra spaces
// around a value, and a comment between an attachment and its brace. The name comes out trimmed,
// with its inner space kept.
TEST_F(ModelConfigTest, ModelIsBuiltWithTexturesAnimationAndAttachments) {
  Write("Models\\Player\\Full.amc", "// a player model\r\n"
                                    "\r\n"
                                    "   Name:    Full Body   \r\n"
                                    "{\r\n"
                                    "  Model: TFNM Models\\Test\\Body.mdl\r\n"
                                    "  Animation: 1\r\n"
                                    "  Texture:   TFNM Models\\Test\\Body.tex\r\n"
                                    "  Specular: TFNM Models\\Test\\BodySpec.tex\r\n"
                                    "  Reflection: TFNM Models\\Test\\BodyRefl.tex\r\n"
                                    "  Bump: TFNM Models\\Test\\BodyBump.tex\r\n"
                                    "  Attachment: 1\r\n"
                                    "  // the head\r\n"
                                    "  {\r\n"
                                    "    Model: TFNM Models\\Test\\Head.mdl\r\n"
                                    "    Texture: TFNM Models\\Test\\Head.tex\r\n"
                                    "  }\r\n"
                                    "}\r\n"
                                    "never read: the block has ended\r\n");
  CModelObject mo;
  CTString strName;
  // The last line of the file would be an error inside a block. The load succeeds because reading
  // stops at the brace that closes the outermost one.
  ASSERT_EQ(LoadModelConfig(mo, "Models\\Player\\Full.amc", strName, 0), 1) << _pConsole->con_strLog;
  EXPECT_EQ(strName, "Full Body");
  EXPECT_EQ(mo.GetName(), "Models\\Test\\Body.mdl");
  EXPECT_EQ(mo.GetAnim(), 1);
  // The animation set by the file is a looping one, and no other flag is set.
  EXPECT_EQ(mo.ao_ulFlags, (ULONG)AOF_LOOPING);
  EXPECT_EQ(mo.mo_toTexture.GetName(), "Models\\Test\\Body.tex");
  EXPECT_EQ(mo.mo_toSpecular.GetName(), "Models\\Test\\BodySpec.tex");
  EXPECT_EQ(mo.mo_toReflection.GetName(), "Models\\Test\\BodyRefl.tex");
  EXPECT_EQ(mo.mo_toBump.GetName(), "Models\\Test\\BodyBump.tex");
  // One attachment is stored although its position is 1: the list holds only what was added, and
  // GetAttachmentModel looks an entry up by its position, not by its index. That is why position 0
  // gives null.
  ASSERT_EQ(mo.mo_aamoAttachments.size(), 1u);
  EXPECT_EQ(mo.GetAttachmentModel(0), nullptr);
  const CAttachmentModelObject *pamo = mo.GetAttachmentModel(1);
  // Has to stop the test on failure, since the next lines go through the pointer.
  ASSERT_NE(pamo, nullptr);
  EXPECT_EQ(pamo->amo_moModelObject.GetName(), "Models\\Test\\Head.mdl");
  EXPECT_EQ(pamo->amo_moModelObject.mo_toTexture.GetName(), "Models\\Test\\Head.tex");
}

TEST_F(ModelConfigTest, IncludesReadIntoTheSameModelAndReportTheirOwnLines) {
  // An included file has no name line; it starts at once with its own block, after any comments.
  Write("Models\\Test\\Head.inc", "// the head, shared by every body\n"
                                  "{\n"
                                  "  Attachment: 0\n"
                                  "  {\n"
                                  "    Model: TFNM Models\\Test\\Head.mdl\n"
                                  "  }\n"
                                  "}\n");
  Write("Models\\Test\\Broken.inc", "{\n  Texture: TFNM Models\\Test\\Nowhere.tex\n}\n");
  // The Color line is wrong on purpose. Its error is the only way to see from outside which file
  // name and line number the reader uses once the include is over.
  Write("Models\\Player\\Inc.amc", "Name: Included\n"
                                   "{\n"
                                   "  Model: TFNM Models\\Test\\Body.mdl\n"
                                   "  Include: TFNM Models\\Test\\Head.inc\n"
                                   "  Texture: TFNM Models\\Test\\Body.tex\n"
                                   "  Color: after the include\n"
                                   "}\n");
  CModelObject mo;
  CTString strName;
  EXPECT_EQ(LoadModelConfig(mo, "Models\\Player\\Inc.amc", strName, 0), 0);
  ASSERT_NE(mo.GetAttachmentModel(0), nullptr);
  EXPECT_EQ(mo.GetAttachmentModel(0)->amo_moModelObject.GetName(), "Models\\Test\\Head.mdl");
  EXPECT_EQ(mo.mo_toTexture.GetName(), "Models\\Test\\Body.tex");
  // The outer file's name and line are back after the include.
  EXPECT_EQ(LoadError("Models\\Player\\Inc.amc"),
            "Models\\Player\\Inc.amc (6) : Expected texture or attachment");

  Write("Models\\Player\\Inc.amc", "Name: Included\n{\n  Model: TFNM Models\\Test\\Body.mdl\n"
                                   "  Include: TFNM Models\\Test\\Broken.inc\n}\n");
  EXPECT_EQ(LoadError("Models\\Player\\Inc.amc"),
            "Models\\Test\\Broken.inc (2) : Cannot open file 'Models\\Test\\Nowhere.tex'");
  // A missing include is reported where it is named.
  Write("Models\\Player\\Inc.amc", "Name: Included\n{\n  Include: TFNM Models\\Test\\None.inc\n}\n");
  // Only the start is compared: the file and line are the point here, not the wording of the open
  // error.
  EXPECT_NE(LoadError("Models\\Player\\Inc.amc").str_String.find("Models\\Player\\Inc.amc (3) : "),
            std::string::npos);
}

TEST_F(ModelConfigTest, PreviewOnlyBlocksAreReadOnlyForAPreview) {
  // The block sits inside an include, so this file shows whether the preview setting is passed on
  // to included files.
  Write("Models\\Test\\Preview.inc", "{\n"
                                     "  PreviewOnly\n"
                                     "  {\n"
                                     "    Bump: TFNM Models\\Test\\BodyBump.tex\n"
                                     "  }\n"
                                     "}\n");
  // Text after the PreviewOnly word is ignored, and a comment may stand between it and the brace.
  // The attachment inside gives the skipped block braces of its own.
  Write("Models\\Player\\Preview.amc", "Name: Previewed\n"
                                       "{\n"
                                       "  Model: TFNM Models\\Test\\Body.mdl\n"
                                       "  PreviewOnly (for the menu)\n"
                                       "  // the stand\n"
                                       "  {\n"
                                       "    Specular: TFNM Models\\Test\\BodySpec.tex\n"
                                       "    Attachment: 1\n"
                                       "    {\n"
                                       "      Model: TFNM Models\\Test\\Head.mdl\n"
                                       "    }\n"
                                       "  }\n"
                                       "  Include: TFNM Models\\Test\\Preview.inc\n"
                                       "  Texture: TFNM Models\\Test\\Body.tex\n"
                                       "}\n");
  CModelObject mo;
  CTString strName;
  ASSERT_EQ(LoadModelConfig(mo, "Models\\Player\\Preview.amc", strName, 0), 1) << _pConsole->con_strLog;
  EXPECT_FALSE(mo.mo_toSpecular.HasData());
  EXPECT_FALSE(mo.mo_toBump.HasData());
  EXPECT_TRUE(mo.mo_aamoAttachments.empty());
  // This line follows the skipped block. It is reached only if skipping counts the attachment's
  // braces and does not stop at the first closing one.
  EXPECT_EQ(mo.mo_toTexture.GetName(), "Models\\Test\\Body.tex");

  // A second model, so that what is found on it can only come from the preview load.
  CModelObject moPreview;
  ASSERT_EQ(LoadModelConfig(moPreview, "Models\\Player\\Preview.amc", strName, 1), 1)
      << _pConsole->con_strLog;
  EXPECT_EQ(moPreview.mo_toSpecular.GetName(), "Models\\Test\\BodySpec.tex");
  EXPECT_EQ(moPreview.mo_toBump.GetName(), "Models\\Test\\BodyBump.tex");
  ASSERT_NE(moPreview.GetAttachmentModel(1), nullptr);

  // Statements that would fail are harmless while skipped, unread.
  Write("Models\\Player\\Preview.amc",
        "Name: Previewed\n{\n  PreviewOnly\n  {\n    Texture: TFNM Nowhere.tex\n"
        "    Nonsense\n  }\n}\n");
  EXPECT_EQ(LoadError("Models\\Player\\Preview.amc", 0), "");
  EXPECT_EQ(LoadError("Models\\Player\\Preview.amc", 1),
            "Models\\Player\\Preview.amc (5) : Cannot open file 'Nowhere.tex'");
}

TEST_F(ModelConfigTest, NestingAndIncludesAreBounded) {
  // Blocks nested iDepth deep: the file's own and iDepth - 1 attachments within each other.
  auto nested = [](INDEX iDepth) {
    // Each level names the body as its model because the next level's attachment 0 is checked
    // against it. Without that line the file would fail for a missing position before it reached
    // the depth limit.
    CTString strText = "Name: Deep\n{\n  Model: TFNM Models\\Test\\Body.mdl\n";
    for (INDEX i = 1; i < iDepth; i++)
      strText += "Attachment: 0\n{\nModel: TFNM Models\\Test\\Body.mdl\n";
    // One closing brace for each level, the file's own included; the loop above starts at 1
    // because that first block is already open.
    for (INDEX i = 0; i < iDepth; i++)
      strText += "}\n";
    return strText;
  };
  // The limit itself is still allowed; only the block after it fails.
  Write("Models\\Player\\Deep.amc", nested(ModelConfigMaxBlockDepth));
  EXPECT_EQ(LoadError("Models\\Player\\Deep.amc"), "");
  Write("Models\\Player\\Deep.amc", nested(ModelConfigMaxBlockDepth + 1));
  const INDEX iLastOpen = 2 + 3 * ModelConfigMaxBlockDepth;
  // The 32 here, like the 16 in the include errors, is written out in the message, so changing a
  // limit means changing these texts as well.
  EXPECT_EQ(LoadError("Models\\Player\\Deep.amc"),
            FormatString("Models\\Player\\Deep.amc (%d) : Blocks nested deeper than 32 levels", iLastOpen));

  // A chain of includes exactly as deep as the limit loads; one more fails at the line of the last include.
  auto chain = [&](INDEX ctIncludes) {
    // Each file only includes the next one, and the last sets a model so that the chain ends in a
    // valid block.
    for (INDEX i = 1; i <= ctIncludes; i++) {
      Write(FormatString("Models\\Test\\Chain%d.inc", i),
            i < ctIncludes ? FormatString("{\n  Include: TFNM Models\\Test\\Chain%d.inc\n}\n", i + 1)
                           : CTString("{\n  Model: TFNM Models\\Test\\Body.mdl\n}\n"));
    }
    Write("Models\\Player\\Chain.amc", "Name: Chain\n{\n  Include: TFNM Models\\Test\\Chain1.inc\n}\n");
  };
  // The .amc file is not counted, only the includes below it. A second call overwrites the files,
  // turning the one that ended the first chain into one that includes another.
  chain(ModelConfigMaxIncludeDepth);
  EXPECT_EQ(LoadError("Models\\Player\\Chain.amc"), "");
  chain(ModelConfigMaxIncludeDepth + 1);
  EXPECT_EQ(LoadError("Models\\Player\\Chain.amc"),
            FormatString("Models\\Test\\Chain%d.inc (2) : Includes nested deeper than 16 files",
                         ModelConfigMaxIncludeDepth));

  // A file that includes itself stops at the include limit, at the line of the include.
  Write("Models\\Test\\Loop.inc", "{\n  Include: TFNM Models\\Test\\Loop.inc\n}\n");
  // Nothing but the depth limit ends the recursion, so the error comes from Loop.inc itself and
  // not from this file.
  Write("Models\\Player\\Loop.amc", "Name: Loop\n{\n  Include: TFNM Models\\Test\\Loop.inc\n}\n");
  EXPECT_EQ(LoadError("Models\\Player\\Loop.amc"),
            "Models\\Test\\Loop.inc (2) : Includes nested deeper than 16 files");
}

TEST_F(ModelConfigTest, ModelNamesMayNotLeaveThePlayerModelFolders) {
  struct Case {
    const char *strName;
    bool bSafe;
  };
  // Spaces are accepted. Both kinds of slash, a colon, a line break and the two dots are refused.
  // The empty name is accepted too, though it leads to no file.
  const Case acase[] = {
      {"Tarro", true},       {"Red Tarro 2", true},     {"", true},
      {"..", false},         {"..\\..\\Secret", false}, {"../Secret", false},
      {"Sub\\Tarro", false}, {"\\Tarro", false},        {"/etc/passwd", false},
      {"C:Tarro", false},    {"Tar\nro", false},
  };
  for (const Case &c : acase) {
    EXPECT_EQ(IsSafeModelName(c.strName), c.bSafe) << c.strName;
    CPlayerSettings ps{};
    ps.SetModelName(c.strName);
    // The path is empty for a refused name and also for the empty one. An accepted name gets a
    // path even though no such file exists here.
    EXPECT_EQ(ModelConfigPath(ps).FileName().IsEmpty(), !c.bSafe || c.strName[0] == 0) << c.strName;
  }

  // A name that climbs to a valid file next to the player folders still gets the default.
  WriteDefault();
  // From ModelsZT\Player the name ..\Secret would lead exactly here, and the file is valid. If the
  // name were followed, the result would be called Secret and not Gravix.
  Write("ModelsZT\\Secret.amc", "Name: Secret\n{\n}\n");
  CPlayerCharacter pc("Remote", "Blue");
  pc.GetSettings().SetModelName("..\\Secret");
  CModelObject mo;
  CTString strName;
  EXPECT_EQ(SetPlayerAppearance(&mo, &pc, strName, 0), 1);
  EXPECT_EQ(strName, "Gravix");
}

// The second folder wins only when it holds the file. Otherwise the path in Models\Player is
// returned, whether or not that file exists.
TEST_F(ModelConfigTest, ConfigPathPrefersTheSecondFolderAndUsesSixteenCharacters) {
  CPlayerSettings ps{};
  // Exactly 16 characters long, so a name cut one short would lose its last letter and miss the
  // expected path.
  ps.SetModelName("SixteenCharsName");
  EXPECT_EQ(ModelConfigPath(ps), "Models\\Player\\SixteenCharsName.amc");
  // An empty file is enough, because choosing the path depends on the file being there and not on
  // what it contains.
  Write("ModelsZT\\Player\\SixteenCharsName.amc", "");
  EXPECT_EQ(ModelConfigPath(ps), "ModelsZT\\Player\\SixteenCharsName.amc");
}

TEST_F(ModelConfigTest, AppearanceFallsBackToTheDefault) {
  WriteDefault();
  // Uses the head as its model, so the model's name also tells this appearance from the default,
  // which uses the body.
  Write("Models\\Player\\Red.amc", "Name: Red\n{\n  Model: TFNM Models\\Test\\Head.mdl\n}\n");
  CPlayerCharacter pc("Player", "Red");
  CModelObject mo;
  CTString strName;
  // What an earlier appearance set is cleared first.
  mo.SetData_t("Models\\Test\\Body.mdl");
  // Red.amc sets neither a bump texture nor an attachment, so these two would survive the load if
  // the model were not cleared first.
  mo.mo_toBump.SetData_t("Models\\Test\\BodyBump.tex");
  mo.AddAttachmentModel(1);

  pc.GetSettings().SetModelName("Red");
  EXPECT_EQ(SetPlayerAppearance(&mo, &pc, strName, 0), 1);
  EXPECT_EQ(strName, "Red");
  EXPECT_EQ(mo.GetName(), "Models\\Test\\Head.mdl");
  EXPECT_FALSE(mo.mo_toBump.HasData());
  EXPECT_TRUE(mo.mo_aamoAttachments.empty());

  // The character still asks for Red; the setting overrides that choice and gives the default.
  plr_bOnlyTarro = 1;
  EXPECT_EQ(SetPlayerAppearance(&mo, &pc, strName, 0), 1);
  EXPECT_EQ(strName, "Gravix");
  plr_bOnlyTarro = 0;

  // Emptied so that the count below sees only the messages of the next call.
  _pConsole->Clear();
  pc.GetSettings().SetModelName("Missing");
  EXPECT_EQ(SetPlayerAppearance(&mo, &pc, strName, 0), 1);
  EXPECT_EQ(strName, "Gravix");
  EXPECT_EQ(_pConsole->CountLinesWith("Models\\Player\\Missing.amc (0) : "), 1);
  EXPECT_EQ(mo.GetName(), "Models\\Test\\Body.mdl");

  // Without a character the default is loaded and nothing is reported as a success.
  EXPECT_EQ(SetPlayerAppearance(&mo, nullptr, strName, 0), 0);
  EXPECT_EQ(mo.mo_toTexture.GetName(), "Models\\Test\\Body.tex");
}

// The default file is not written here, so every attempt to load it fails. With a character the
// caller gets 0; without one the failure is thrown as a CFatalError.
TEST_F(ModelConfigTest, DefaultThatCannotLoadIsFatalOnlyWithoutACharacter) {
  CPlayerCharacter pc("Player", "Red");
  CModelObject mo;
  CTString strName;
  EXPECT_EQ(SetPlayerAppearance(&mo, &pc, strName, 0), 0);
  CTString strFatal;
  try {
    SetPlayerAppearance(&mo, nullptr, strName, 0);
  } catch (const CFatalError &fe) {
    // If nothing is thrown, the string stays empty and the comparison below fails.
    strFatal = fe.fe_strMessage;
  }
  EXPECT_EQ(strFatal, "Cannot load default player model!");
}

TEST_F(ModelConfigTest, ConsoleFormDressesRegisteredModelsAndRefusesBadHandles) {
  WriteDefault();
  CModelObject mo;
  // The handle stands for this local model in console calls, which have no way to pass an object.
  // It is given back before the test ends.
  const INDEX iModel = RegisterAppearanceModel(mo);
  // Player -1 means no character, so the default is loaded. The third argument is the handle under
  // which the name is stored for GetAppearanceName.
  _pShell->Execute(FormatString("SetPlayerAppearance(%d, -1, %d, 0);", iModel, iModel));
  EXPECT_EQ(mo.GetName(), "Models\\Test\\Body.mdl");
  EXPECT_EQ(GetAppearanceName(iModel), "Gravix");

  // Handles that name nothing, an empty player slot and an unknown name handle change nothing.
  Write(CTFileName(DefaultPlayerModelConfig, MARKER_LENGTH), "Name: Other\n{\n}\n");
  // The default has just been replaced by one with another name and no model. A call that got
  // through would therefore show, either in the stored name or by clearing the body from the
  // model.
  for (const CTString &strCall :
       {FormatString("SetPlayerAppearance(%d, -1, 0, 0);", iModel + 1000),
        FormatString("SetPlayerAppearance(%d, 7, %d, 0);", iModel, iModel),
        FormatString("SetPlayerAppearance(%d, -1, %d, 0);", iModel, iModel + 1000)}) {
    _pShell->Execute(strCall);
    EXPECT_EQ(mo.GetName(), "Models\\Test\\Body.mdl") << strCall;
    EXPECT_EQ(GetAppearanceName(iModel), "Gravix") << strCall;
  }
  UnregisterAppearanceModel(iModel);
  // The handle now names nothing. The default on disk has no model, so the body would be gone if
  // the call still reached the object.
  _pShell->Execute(FormatString("SetPlayerAppearance(%d, -1, 0, 0);", iModel));
  EXPECT_EQ(mo.GetName(), "Models\\Test\\Body.mdl");
}

} // namespace
