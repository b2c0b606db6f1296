// The data folder's catalogue of stand-in resources.
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Models/Resources.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

class CatalogueTest : public ::testing::Test {
protected:
  CTString strOldRoot;
  void SetUp() override {
    strOldRoot = _pFileSystem->GetRoot();
    _pConsole->Clear();
  }
  void TearDown() override { _pFileSystem->SetRoot(strOldRoot); }
};

TEST_F(CatalogueTest, TheProjectsCatalogueReadsCleanAndDescribesThePlayerModel) {
  _pFileSystem->SetRoot(VARDEX_SOURCE_DIR);
  std::shared_ptr<CModelData> pmd = _pResourceStock->ObtainModel("ModelsZT\\Player\\GravixTarro\\Player.mdl");
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty()) << _pConsole->con_strLog.c_str();
  ASSERT_EQ(pmd->md_aboxCollision.size(), 4u);
  EXPECT_FLOAT_EQ(pmd->md_aboxCollision[0].Max()(2), 1.8f);
  EXPECT_LT(pmd->md_aboxCollision[1].Max()(2), pmd->md_aboxCollision[0].Max()(2));
}

TEST_F(CatalogueTest, ABadCatalogueIsReportedWithItsLineAndSkipped) {
  const std::filesystem::path pathDir =
      std::filesystem::temp_directory_path() / ("vardex-catalogue-" + std::to_string(::getpid()));
  std::filesystem::create_directories(pathDir);
  std::ofstream(pathDir / "Resources.txt")
      << "resource \"Models\\A.mdl\"\nend\nresource \"Models\\B.mdl\"\n  box x\nend\n";
  _pFileSystem->SetRoot(CTString(pathDir.string()));
  _pResourceStock->Obtain(CResourceStock::RK_MODEL, "Models\\A.mdl");
  ASSERT_FALSE(_pConsole->con_astrWarnings.empty());
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("Resources.txt:4:"), -1)
      << _pConsole->con_astrWarnings[0].c_str();
  // Skipped whole: A is not taken from it either.
  EXPECT_NE(_pConsole->con_strLog.FindSubstr("Cannot load model 'Models\\A.mdl'"), -1)
      << _pConsole->con_strLog.c_str();
  std::filesystem::remove_all(pathDir);
}

// Each data folder has its catalogue: a new root reads its own, and what was loaded from the old folder is
// not reused; a catalogue whose last block has no end is skipped as a bad one.
TEST_F(CatalogueTest, EachFolderIsReadWithItsOwnCatalogue) {
  const std::filesystem::path pathBase =
      std::filesystem::temp_directory_path() / ("vardex-folders-" + std::to_string(::getpid()));
  struct Folder {
    const char *strName;
    const char *strCatalogue;
    INDEX ctFrames;
  } afolders[] = {
      {"five", "resource \"Models\\X.mdl\"\n  anim 0 2 5\nend\n", 5},
      {"seven", "resource \"Models\\X.mdl\"\n  anim 0 2 7\nend\n", 7},
      {"open", "resource \"Models\\X.mdl\"\n  anim 0 2 9\n", 10},
      {"five", nullptr, 5},
  };
  // Held on: a model still in use is not taken for the next folder's.
  std::vector<std::shared_ptr<CModelData>> apmdHeld;
  for (const Folder &f : afolders) {
    SCOPED_TRACE(f.strName);
    const std::filesystem::path pathDir = pathBase / f.strName;
    if (f.strCatalogue != nullptr) {
      std::filesystem::create_directories(pathDir);
      std::ofstream(pathDir / "Resources.txt") << f.strCatalogue;
    }
    _pConsole->Clear();
    _pFileSystem->SetRoot(CTString(pathDir.string()));
    std::shared_ptr<CModelData> pmd = _pResourceStock->ObtainModel("Models\\X.mdl");
    ASSERT_EQ(pmd->ad_aAnims.size(), 1u);
    EXPECT_EQ(pmd->ad_aAnims[0].ai_ctFrames, f.ctFrames);
    apmdHeld.push_back(pmd);
    EXPECT_EQ(_pConsole->CountLinesWith("Resources.txt:1: missing 'end' of this resource"),
              f.ctFrames == 10 ? 1 : 0)
        << _pConsole->con_strLog.c_str();
  }
  std::filesystem::remove_all(pathBase);
}

// Side files are read at the load: a bad one is a warning naming its line, and the file loads as its stand-in
// instead of ending the run. Zero frames is as bad as a word where a number belongs.
TEST_F(CatalogueTest, ABadSideFileIsReportedWithItsLineAndTheStandInIsUsed) {
  const std::filesystem::path pathDir =
      std::filesystem::temp_directory_path() / ("vardex-side-" + std::to_string(::getpid()));
  std::filesystem::create_directories(pathDir / "Models");
  std::ofstream(pathDir / "Models" / "Word.mdl.txt") << "anim 0 2 5\n\nbox 0 x 0 0 1 1 1\n";
  std::ofstream(pathDir / "Models" / "Zero.mdl.txt") << "# no frames\nanim 0 2 0\n";
  std::ofstream(pathDir / "Models" / "Good.mdl.txt") << "anim 0 2 5\n";
  _pFileSystem->SetRoot(CTString(pathDir.string()));
  struct Case {
    const char *strFile;
    const char *strWarning;
  } aCases[] = {
      {"Models\\Word.mdl", "Models\\Word.mdl.txt:3: 'box': expected a coordinate, found 'x'"},
      {"Models\\Zero.mdl", "Models\\Zero.mdl.txt:2: 'anim': length and frame count must be above 0"},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strFile);
    _pConsole->Clear();
    std::shared_ptr<CModelData> pmd = _pResourceStock->ObtainModel(c.strFile);
    ASSERT_NE(pmd, nullptr);
    EXPECT_EQ(_pConsole->CountLinesWith(c.strWarning), 1) << _pConsole->con_strLog.c_str();
    EXPECT_FALSE(pmd->rd_bPresent);
    ASSERT_EQ(pmd->ad_aAnims.size(), 1u);
    EXPECT_EQ(pmd->ad_aAnims[0].ai_ctFrames, 10);
  }
  _pConsole->Clear();
  EXPECT_EQ(_pResourceStock->ObtainModel("Models\\Good.mdl")->ad_aAnims[0].ai_ctFrames, 5);
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty()) << _pConsole->con_strLog.c_str();
  std::filesystem::remove_all(pathDir);
}

} // namespace
