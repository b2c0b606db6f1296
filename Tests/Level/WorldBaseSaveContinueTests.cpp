// A world base with every kind of marker in its slots, a corner whose gravity a trigger switches through a
// router, and crates falling there, saved at many ticks and loaded, runs on as the straight run, bit for bit.
#include "LevelFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/SaveContinue.h"
#include "Support/TestClassIds.h"
#include "level/GravityMarker.h"
#include "level/GravityRouter.h"
#include "level/Trigger.h"
#include "level/WorldBase.h"
#include "presentation/FogMarker.h"
#include "presentation/GradientMarker.h"
#include "presentation/HazeMarker.h"
#include "presentation/MirrorMarker.h"

#include <Engine/Entities/ClassRegistry.h>

namespace LevelTestClasses {

// A crate that falls under the gravity of where it is and lands on what is below it.
class CFallingCrate : public CMovableModelEntity {
public:
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.0f, 0.5f))};
    SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY | EPF_MOVABLE);
    SetCollisionFlags(ulMonsterFlags);
    return TRUE;
  }
};
VX_DECLARE_CLASS_RECORD(CFallingCrate);
VX_TEST_DOUBLE_RECORD(CFallingCrate, CMovableModelEntity_DLLClass, "Falling Crate", TCI_FALLING_CRATE);

} // namespace LevelTestClasses

namespace {

using namespace LevelTestClasses;

const char *const _strCrateClass = "Classes\\FallingCrate.ecl";

class WorldBaseSaveContinueTest : public LibraryTest {
protected:
  SaveContinue::CHostSections hs;
  void SetUp() override {
    LibraryTest::SetUp();
    _pClassRegistry->RegisterClass(_strCrateClass, &CFallingCrate_DLLClass);
  }
  void TearDown() override {
    _pClassRegistry->UnregisterClass(_strCrateClass);
    _pNetwork->ResetSession();
  }
};

template <class Class>
Class *Make(CWorld &wo, const char *strClassFile, const FLOAT3D &vPos, const char *strName) {
  Class *pen =
      static_cast<Class *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), CTFileName(strClassFile)));
  pen->m_strName = strName;
  return pen;
}

void MakeSwitchedCorner(CWorld &wo) {
  CGravityMarker *penFull = Make<CGravityMarker>(wo, "Classes\\GravityMarker.ecl", FLOAT3D(0, 1, 0), "Full");
  CGravityMarker *penWeak = Make<CGravityMarker>(wo, "Classes\\GravityMarker.ecl", FLOAT3D(0, 1, 0), "Weak");
  penFull->m_rFallOff = penWeak->m_rFallOff = 1000.0f;
  penFull->m_rHotSpot = penWeak->m_rHotSpot = 1000.0f;
  penWeak->m_fStrength = 0.2f;
  CGravityRouter *penRouter = Make<CGravityRouter>(wo, "Classes\\GravityRouter.ecl", FLOAT3D(), "Switch");
  penRouter->m_penTarget = penFull;
  penWeak->m_penTarget = penRouter;
  CTrigger *penTrigger = Make<CTrigger>(wo, "Classes\\Trigger.ecl", FLOAT3D(), "Timer");
  penTrigger->m_apenTarget[0] = penWeak;
  penTrigger->m_bAutoStart = TRUE;
  penTrigger->m_fWaitTime = 0.9f;
  CMirrorMarker *penExit = Make<CMirrorMarker>(wo, "Classes\\MirrorMarker.ecl", FLOAT3D(9, 2, 0), "Exit");
  CMirrorMarker *penEntrance = Make<CMirrorMarker>(wo, "Classes\\MirrorMarker.ecl", FLOAT3D(), "Entrance");
  penEntrance->m_penTarget = penExit;
  penEntrance->m_wrRotation = WR_TWIRLING;
  CWorldBase *penBase = Make<CWorldBase>(wo, "Classes\\WorldBase.ecl", FLOAT3D(), "Base");
  penBase->m_bZoning = TRUE;
  penBase->m_apenGravity[0] = penRouter;
  penBase->m_apenGravity[3] = penWeak;
  penBase->m_apenFog[2] = Make<CFogMarker>(wo, "Classes\\FogMarker.ecl", FLOAT3D(0, 4, 0), "Mist");
  penBase->m_apenHaze[1] = Make<CHazeMarker>(wo, "Classes\\HazeMarker.ecl", FLOAT3D(), "Dust");
  penBase->m_apenMirror[0] = penEntrance;
  penBase->m_apenGradient[6] =
      Make<CGradientMarker>(wo, "Classes\\GradientMarker.ecl", FLOAT3D(0, 3, 0), "Dusk");
  for (CEntity *pen : std::vector<CEntity *>(wo.wo_apenEntities))
    pen->Initialize();
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-20, -1, -20), FLOAT3D(20, 0, 20))), penBase);
  CBrushSector *pbsc = wo.AddSector(
      CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-20, 0, -20), FLOAT3D(0, 60, 0))), 0, 0, penBase);
  pbsc->bsc_penForce = penBase;
  pbsc->bsc_iForceType = CWorldBase::ctStandardForces;
  // One crate falls in the corner through the switch, one beside it by the world's gravity.
  for (const FLOAT3D &v : {FLOAT3D(-5, 40, -5), FLOAT3D(5, 40, 5)})
    wo.CreateEntity_t(CPlacement3D(v, ANGLE3D()), CTFileName(_strCrateClass))->Initialize();
}

TEST_F(WorldBaseSaveContinueTest, ASwitchedCornerRunsOnAsStraight) {
  // The scene does what it should: at 1.5 s the corner's crate, under the weaker pull since 1 s, falls more
  // slowly than the other.
  {
    CWorld wo;
    MakeSwitchedCorner(wo);
    wo.RunTicks(30);
    const CMovableEntity *penCorner = nullptr, *penBeside = nullptr;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (!CEntity::IsOfClass(pen, "Falling Crate")) continue;
      (pen->GetPlacement().pl_PositionVector(1) < 0.0f ? penCorner : penBeside) =
          static_cast<CMovableEntity *>(pen);
    }
    ASSERT_NE(penCorner, nullptr);
    ASSERT_NE(penBeside, nullptr);
    EXPECT_NEAR(penBeside->en_vCurrentTranslationAbsolute(2), -45.0f, 0.01f);
    EXPECT_LT(penCorner->en_vCurrentTranslationAbsolute(2), -30.0f);
    EXPECT_GT(penCorner->en_vCurrentTranslationAbsolute(2), -45.0f);
    wo.Clear();
  }
  SaveContinue::ExpectContinuesAsStraight(MakeSwitchedCorner, 100, {1, 2, 19, 20, 21, 22, 35, 50, 70, 90});
}

} // namespace
