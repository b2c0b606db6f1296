// The level designer's commands on small worlds: statistics rows summed by name in world order, written with
// the level's names as they are, each query from an empty record, an empty world, two runs, no world, a file
// that cannot be written; the brushes re-optimised in place; the safety checks' three steps.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "level/LevelCommands.h"
#include "presentation/BackgroundViewer.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder2.h"
#include "presentation/SoundHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Shell.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace LevelCommandsTestClasses {

// Answers the statistics query with the row it is given; with bOnlyName it fills the name alone.
class CStatisticsRow : public CEntity {
public:
  CEntityStat m_es;
  BOOL m_bAnswers = TRUE;
  BOOL m_bOnlyName = FALSE;
  BOOL Main(const CEntityEvent &) { return TRUE; }
  BOOL FillEntityStatistics(CEntityStat *pes) override {
    if (!m_bAnswers) return FALSE;
    pes->es_strName = m_es.es_strName;
    if (m_bOnlyName) return TRUE;
    *pes = m_es;
    return TRUE;
  }
};

} // namespace LevelCommandsTestClasses

using namespace LevelCommandsTestClasses;

VX_TEST_DOUBLE_RECORD(CStatisticsRow, CEntity_DLLClass, "Statistics Row", TCI_STATISTICS_ROW);

namespace {

// Every case writes the one statistics file, and ctest runs the cases as processes side by side: each holds a
// lock on the file's folder from set-up to tear-down.
class LevelCommandsTest : public LibraryTest {
protected:
  CWorld wo;
  int m_iLock = -1;
  void SetUp() override {
    LibraryTest::SetUp();
    std::filesystem::create_directories(StatisticsPath().parent_path());
    m_iLock = open((StatisticsPath().parent_path() / "Statistics.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(m_iLock, 0);
    ASSERT_EQ(flock(m_iLock, LOCK_EX), 0);
    ASSERT_EQ(_pNetwork->ga_pwoWorld, &wo);
    RemoveStatistics();
  }
  void TearDown() override {
    RemoveStatistics();
    wo.Clear();
    if (m_iLock >= 0) close(m_iLock);
  }
  static std::filesystem::path StatisticsPath() {
    return std::filesystem::path(_pFileSystem->FullPath_t(CTFileName(StatisticsFile)).str_String);
  }
  static void RemoveStatistics() {
    std::error_code ec;
    std::filesystem::remove_all(StatisticsPath(), ec);
  }
  static std::string Statistics() { return LoadStringVar(CTFileName(StatisticsFile)).str_String; }
  CStatisticsRow *Row(const char *strName, INDEX ctCount, INDEX ctAmount, FLOAT fHealth, INDEX iScore) {
    CStatisticsRow *pen =
        static_cast<CStatisticsRow *>(wo.CreateEntity_t(CPlacement3D(), &CStatisticsRow_DLLClass));
    pen->m_es.es_strName = strName;
    pen->m_es.es_ctCount = ctCount;
    pen->m_es.es_ctAmmount = ctAmount;
    pen->m_es.es_fValue = fHealth;
    pen->m_es.es_iScore = iScore;
    return pen;
  }
  static std::string Line(const char *strName, int iCount, int iAmount, double dHealth, int iScore) {
    return FormatString("%-40s: %8d %8d %10g %10d", strName, iCount, iAmount, dHealth, iScore).str_String +
           "\n";
  }
  static std::string Header() {
    return FormatString("%-40s: %8s %8s %10s %10s", "name", "count", "ammount", "health", "score")
               .str_String +
           "\n";
  }
  static std::string Console() { return _pConsole->con_strLog.str_String; }
  // Runs the command with no session world.
  template <class Command> static void WithoutAWorld(Command pCommand) {
    CWorld *pwo = _pNetwork->ga_pwoWorld;
    _pNetwork->ga_pwoWorld = nullptr;
    pCommand();
    _pNetwork->ga_pwoWorld = pwo;
  }
};

// Rows by name in the order the names first come, each summed as many times as the entity counts; a count
// of 0 makes its row and adds nothing; an entity that does not answer has no row.
TEST_F(LevelCommandsTest, StatisticsSumRowsByNameInWorldOrder) {
  Row("Grunt", 1, 1, 20, 500);
  Row("Health", 2, 10, 5, 0);
  Row("Grunt", 1, 1, 20, 500);
  Row("Template", 0, 3, 100, 200);
  Row("Silent", 1, 1, 1, 1)->m_bAnswers = FALSE;
  MakeWorldStatistics();
  EXPECT_EQ(Statistics(), Header() + Line("Grunt", 2, 2, 40, 1000) + Line("Health", 2, 20, 10, 0) +
                              Line("Template", 0, 0, 0, 0));
  EXPECT_NE(Console().find("Dumped to 'Temp\\Statistics.txt'\n"), std::string::npos);
  // Run again, the same file: rows do not pile up across runs.
  const std::string strFirst = Statistics();
  MakeWorldStatistics();
  EXPECT_EQ(Statistics(), strFirst);
}

// Every query starts from an empty record: an entity that fills only its name has a row of zeros whatever the
// one before it filled. A name is the level's own text, written as it is.
TEST_F(LevelCommandsTest, EachQueryStartsFromAnEmptyRecord) {
  Row("Full", 3, 4, 5, 6);
  Row("Named %s%d%n", 9, 9, 9, 9)->m_bOnlyName = TRUE;
  MakeWorldStatistics();
  EXPECT_EQ(Statistics(), Header() + Line("Full", 3, 12, 15, 18) + Line("Named %s%d%n", 0, 0, 0, 0));
}

// A world with no rows writes the header alone, and the placed models give theirs.
TEST_F(LevelCommandsTest, EmptyWorldsAndPlacedModels) {
  MakeWorldStatistics();
  EXPECT_EQ(Statistics(), Header());
  CModelHolder2 *penHolder =
      static_cast<CModelHolder2 *>(wo.CreateEntity_t(CPlacement3D(), &CModelHolder2_DLLClass));
  penHolder->Initialize();
  MakeWorldStatistics();
  EXPECT_EQ(Statistics(), Header() + Line("Axis, Vector", 1, 1, 0, 0));
}

// A file that cannot be made is reported, the command ends normally, and its rows are gone: the next run
// writes its own alone.
TEST_F(LevelCommandsTest, AFileThatCannotBeWrittenIsReported) {
  Row("Grunt", 1, 1, 20, 500);
  std::filesystem::create_directories(StatisticsPath());
  MakeWorldStatistics();
  EXPECT_NE(Console().find("Error: Cannot create file"), std::string::npos) << Console();
  EXPECT_EQ(Console().find("Dumped to"), std::string::npos);
  RemoveStatistics();
  MakeWorldStatistics();
  EXPECT_EQ(Statistics(), Header() + Line("Grunt", 1, 1, 20, 500));
}

// Each command says so when the session has no world.
TEST_F(LevelCommandsTest, NoWorldIsToldByEachCommand) {
  WithoutAWorld(MakeWorldStatistics);
  WithoutAWorld(ReoptimizeAllBrushes);
  EXPECT_EQ(Console(), "No current world.\nNo current world.\n");
  EXPECT_FALSE(std::filesystem::exists(StatisticsPath()));
  _pConsole->Clear();
  WithoutAWorld(DoLevelSafetyChecks);
  EXPECT_EQ(Console(), "\n****  BEGIN Level safety checking  ****\n\nError - no current world.\n");
}

// Re-optimising rebuilds every brush's polygons from its faces, where they were: what pointed at a polygon
// still does.
TEST_F(LevelCommandsTest, BrushesAreReoptimizedInPlace) {
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-1, -1, -1), FLOAT3D(1, 0, 1)), 3));
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(4, 0, 4), FLOAT3D(5, 1, 5))));
  CBrushPolygon *pbpo = &wo.wo_abrBrushes[0]->br_abpoPolygons[2];
  const std::vector<FLOAT3D> avCorners = pbpo->bpo_avVertices;
  pbpo->bpo_avVertices.clear();
  pbpo->bpo_iSurfaceType = 7;
  wo.wo_abrBrushes[1]->br_abpoPolygons[0].bpo_avVertices.clear();
  ReoptimizeAllBrushes();
  EXPECT_EQ(Console(), "All brushes reoptimized.\n");
  EXPECT_EQ(&wo.wo_abrBrushes[0]->br_abpoPolygons[2], pbpo);
  EXPECT_EQ(pbpo->bpo_avVertices, avCorners);
  EXPECT_EQ(pbpo->bpo_iSurfaceType, 3);
  EXPECT_EQ(wo.wo_abrBrushes[1]->br_abpoPolygons[0].bpo_avVertices.size(), 4U);
}

// Model holders without a destruction, sound holders with the default sound, and whether the background
// viewer names a world settings controller.
TEST_F(LevelCommandsTest, SafetyChecksListTheirThreeSteps) {
  auto holder = [&](const char *strName, const FLOAT3D &v, CEntity *penDestruction) {
    CModelHolder2 *pen = static_cast<CModelHolder2 *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), &CModelHolder2_DLLClass));
    pen->m_strName = strName;
    pen->m_penDestruction = penDestruction;
  };
  auto sound = [&](const char *strName, const FLOAT3D &v, const char *strFile) {
    CSoundHolder *pen = static_cast<CSoundHolder *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), &CSoundHolder_DLLClass));
    pen->m_strName = strName;
    if (strFile != nullptr) pen->m_fnSound = CTFileName(strFile);
  };
  CEntity *penDestruction = wo.CreateEntity_t(CPlacement3D(), &CModelDestruction_DLLClass);
  holder("Lonely", FLOAT3D(1, 2.5f, -3), nullptr);
  holder("Breaks", FLOAT3D(0, 0, 0), penDestruction);
  sound("Hummer", FLOAT3D(4, 5, 6), nullptr);
  sound("Birds", FLOAT3D(0, 0, 0), "Sounds\\Birds.wav");
  const std::string strSteps = "\n****  BEGIN Level safety checking  ****\n\n"
                               "STEP 1 - Checking model holders...\n"
                               "  model holder 'Lonely' at (1.00, 2.50, -3.00) has no destruction\n"
                               "STEP 2 - Checking sound holders...\n"
                               "  sound holder 'Hummer' at (4.00, 5.00, 6.00) has default sound!\n"
                               "STEP 3 - Checking other important entities...\n";
  const std::string strError =
      "\n  ERROR! World settings controller does not exist (or isn't connected to the "
      "background viewer)!\n";
  const std::string strEnd = "\n****  END Level safety checking  ****\n";
  DoLevelSafetyChecks();
  EXPECT_EQ(Console(), strSteps + strError + strEnd);

  CBackgroundViewer *penViewer = static_cast<CBackgroundViewer *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
  wo.SetBackgroundViewer(penViewer);
  _pConsole->Clear();
  DoLevelSafetyChecks();
  EXPECT_EQ(Console(), strSteps + strError + strEnd);

  penViewer->m_penWorldSettingsController =
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl"));
  _pConsole->Clear();
  DoLevelSafetyChecks();
  EXPECT_EQ(Console(), strSteps + "\n  OK! World settings controller exists!\n" + strEnd);
  // The console reaches it by the name every world's start declares.
  wo.RunWorldInitHooks();
  _pConsole->Clear();
  _pShell->Execute("DoLevelSafetyChecks()");
  EXPECT_EQ(Console(), strSteps + "\n  OK! World settings controller exists!\n" + strEnd);
}

} // namespace
