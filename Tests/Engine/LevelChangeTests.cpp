// Copies that run on, and level changes: what a copy in the world takes of its original, and which entities
// cross into the next world, with which links, events, slots and clock.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "Support/TestDoubles.h"
#include "Support/TestLibrary.h"
#include "common/EntityFrame.h"

#include <Engine/Base/FileSystem.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>
#include <string>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace LevelChangeTestClasses {

// A body that crosses levels and hears of them; it counts its timer's rings and keeps a link.
class CCrossingBody : public CMovableEntity {
public:
  CEntityPointer m_penLink;
  INDEX m_ctRings = 0;
  INDEX m_ctPre = 0;
  INDEX m_ctPost = 0;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    m_ctPre += ee.ee_slEvent == EVENTCODE_EPreLevelChange;
    m_ctPost += ee.ee_slEvent == EVENTCODE_EPostLevelChange;
    return CMovableEntity::HandleEvent(ee);
  }
  BOOL Main(const CEntityEvent &) {
    InitAsVoid();
    SetFlags(GetFlags() | ENF_CROSSESLEVELS | ENF_NOTIFYLEVELCHANGE);
    Jump(1, TestStateId(TCI_CROSSING_BODY, 1), FALSE, EBegin());
    return TRUE;
  }
  BOOL H0x24240001_Main_01(const CEntityEvent &ee) {
    if (ee.ee_slEvent == EVENTCODE_ETimer) m_ctRings++;
    return TRUE;
  }
};
VX_PROPERTIES(CCrossingBody){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, (TCI_CROSSING_BODY << 8) | 1, m_penLink, "Link", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, (TCI_CROSSING_BODY << 8) | 2, m_ctRings, "Rings", 0, VISIBLE_COLOR),
};
VX_NO_COMPONENTS(CCrossingBody);
VX_STATES(CCrossingBody){VX_STATE(1, -1, Main),
                         VX_STATE(TestStateId(TCI_CROSSING_BODY, 1), -1, H0x24240001_Main_01)};
VX_CLASS_RECORD_PLAIN(CCrossingBody, VX_PROPERTY_COUNT(CCrossingBody), 0, CMovableEntity_DLLClass,
                      "Crossing Body", "", TCI_CROSSING_BODY);

class CStayingMark : public CEntity {
public:
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CStayingMark, CEntity_DLLClass, "Staying Mark", TCI_STAYING_MARK);

} // namespace LevelChangeTestClasses

namespace {

using namespace LevelChangeTestClasses;

class LevelChangeEngineTest : public LibraryTest {
protected:
  CWorld wo;
  // A folder of its own for each test process: ctest runs the tests of a fixture side by side.
  std::string m_strDir;
  fs::path m_pathDir;
  CTFileName InDir(const char *strFile) const {
    return CTFileName(("Temp\\" + m_strDir + "\\" + strFile).c_str());
  }
  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
    m_strDir = "EngineLevelChange-" + std::to_string(getpid());
    m_pathDir = fs::path(_pFileSystem->GetRoot().c_str()) / "Temp" / m_strDir;
    fs::create_directories(m_pathDir);
    std::ofstream(m_pathDir / "Next.world") << "world \"Next\"\nseed 7\nbrush\n  box -5 -1 -5 5 0 5\nend\n";
  }
  // Temp itself stays: tests in other processes make their folders in it at the same time.
  void TearDown() override {
    wo.Clear();
    fs::remove_all(m_pathDir);
  }
  CCrossingBody *NewBody(CWorld &woIn, const FLOAT3D &vPos) {
    CEntity *pen = woIn.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(30, 0, 0)), &CCrossingBody_DLLClass);
    pen->Initialize();
    return static_cast<CCrossingBody *>(pen);
  }
};

// A copy in the world takes its original's state stack, timer, health, motion and flags, at its own
// placement; its timer rings with the original's.
TEST_F(LevelChangeEngineTest, ACopyInTheWorldRunsOnAsItsOriginal) {
  CCrossingBody *pen = NewBody(wo, FLOAT3D(1, 0, 1));
  pen->SetHealth(42.0f);
  pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, 3);
  pen->SetTimerAt(0.5f);
  CCrossingBody *penCopy = static_cast<CCrossingBody *>(
      wo.CopyEntityInWorld(pen, CPlacement3D(FLOAT3D(4, 0, 4), ANGLE3D(0, 0, 0)), TRUE));
  EXPECT_EQ(penCopy->en_aslStateStack, pen->en_aslStateStack);
  EXPECT_EQ(penCopy->GetHealth(), 42.0f);
  EXPECT_EQ(penCopy->en_vCurrentTranslationAbsolute, FLOAT3D(0, 0, 3));
  EXPECT_EQ(penCopy->GetFlags(), pen->GetFlags());
  EXPECT_EQ(penCopy->GetPlacement().pl_PositionVector, FLOAT3D(4, 0, 4));
  EXPECT_EQ(penCopy->GetTimerTime(), 0.5f);
  wo.RunUntil(0.6f);
  EXPECT_EQ(pen->m_ctRings, 1);
  EXPECT_EQ(penCopy->m_ctRings, 1);
}

// The crossing entities go over as copies, in a world whose clock goes on: a link between two of them leads
// to the other's copy, one to an entity left behind is cleared; the old ones hear of the change before it,
// the copies after it; a timer set before rings in the new world at its time; the player slot goes with
// its player. The game's time runs on without a jump, and the old world is empty.
TEST_F(LevelChangeEngineTest, CrossingEntitiesAndTheirLinks) {
  CCrossingBody *penA = NewBody(wo, FLOAT3D(1, 0, 1));
  CCrossingBody *penB = NewBody(wo, FLOAT3D(2, 0, 2));
  CEntity *penStays = wo.CreateEntity_t(CPlacement3D(), &CStayingMark_DLLClass);
  penStays->Initialize();
  CEntity *penSlot = wo.CreateEntity_t(CPlacement3D(), &CSlotPlayer_DLLClass);
  penSlot->SetFlags(penSlot->GetFlags() | ENF_CROSSESLEVELS);
  wo.SetPlayerEntity(2, static_cast<CPlayerEntity *>(penSlot));
  penA->m_penLink = penB;
  penB->m_penLink = penStays;
  wo.RunUntil(0.5f);
  penA->SetTimerAt(0.8f);
  const TIME tmGame = _pNetwork->GetGameTime();
  // The old body outlives its world only while it is held.
  const CEntityPointer penHeld(penA);

  CWorld woNext;
  woNext.ChangeLevelFrom_t(wo, InDir("Next.world"));
  EXPECT_EQ(penA->m_ctPre, 1);
  EXPECT_EQ(penA->m_ctPost, 0);
  EXPECT_TRUE(wo.wo_apenEntities.empty());
  EXPECT_EQ(woNext.wo_strName, "Next");
  EXPECT_EQ(woNext.CurrentTime(), 0.5f);
  EXPECT_EQ(_pNetwork->GetGameTime(), tmGame);
  std::vector<CCrossingBody *> apenCrossed;
  for (CEntity *pen : woNext.wo_apenEntities) {
    if (pen->GetClass() == &CCrossingBody_DLLClass) apenCrossed.push_back(static_cast<CCrossingBody *>(pen));
  }
  ASSERT_EQ(apenCrossed.size(), 2u);
  EXPECT_EQ(apenCrossed[0]->GetPlacement().pl_PositionVector, FLOAT3D(1, 0, 1));
  EXPECT_EQ(apenCrossed[0]->m_penLink.get(), apenCrossed[1]);
  EXPECT_EQ(apenCrossed[1]->m_penLink.get(), nullptr);
  EXPECT_EQ(apenCrossed[0]->m_ctPost, 1);
  EXPECT_EQ(woNext.GetPlayerEntity(2)->GetWorld(), &woNext);
  EXPECT_EQ(woNext.GetEntitiesCount(), 3);

  woNext.RunUntil(1.0f);
  EXPECT_EQ(apenCrossed[0]->m_ctRings, 1);
  EXPECT_EQ(apenCrossed[1]->m_ctRings, 0);
  EXPECT_NEAR(_pNetwork->GetGameTime(), tmGame + 0.5f, 1e-4f);
  woNext.Clear();
}

} // namespace
