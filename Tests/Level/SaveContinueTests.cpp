// Teleports and copiers saved at every tick, in their pauses too, and loaded run on as the straight run: a
// player walks onto a pad and is teleported; triggers a twentieth of a second apart make a copier copy a
// ticking template once, then again after the pause.
#include "CopierTicker.h"
#include "LevelFixture.h"
#include "Support/SaveContinue.h"
#include "common/EngineFlags.h"

#include <numeric>

namespace {

using namespace LevelTestClasses;

const char *const _strPadWorld = R"(
brush
  box -50 -1 -50 50 0 50
end
entity "Marker"
  name "Far"
  position -20 0 10
  angles 90 0 0
  start
end
entity "Teleport"
  name "Pad"
  position 5 0 0
  "Target" = @Far
  start
end
entity "Classes\LevelTicker.ecl"
  name "Template"
  position 30 0 30
  start
end
entity "Copier"
  name "Wave"
  position 0 0 8
  "Target" = @Template
  start
end
entity "Trigger"
  name "First"
  "Target 01" = @Wave
  "Auto start" = TRUE
  "Wait" = 0.6
  start
end
entity "Trigger"
  name "Lost"
  "Target 01" = @Wave
  "Auto start" = TRUE
  "Wait" = 0.65
  start
end
entity "Trigger"
  name "Again"
  "Target 01" = @Wave
  "Auto start" = TRUE
  "Wait" = 0.9
  start
end
)";

class LevelSaveContinueTest : public LevelTest {
protected:
  void SetUp() override {
    LevelTest::SetUp();
    RegisterTickerClasses();
  }
  void TearDown() override {
    LevelTest::TearDown();
    UnregisterTickerClasses();
  }
};

void MakePadWorld(CWorld &woMake) {
  LoadWorldText_t(woMake, _strPadWorld, "pad.world");
  CLevelPlayer *pen = static_cast<CLevelPlayer *>(
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D()), &CLevelPlayer_DLLClass));
  pen->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY | EPF_MOVABLE);
  pen->SetCollisionFlags(ulPlayerFlags | ECF_TEST(CC_PICKUP));
  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
  pen->InitAsVoid();
  pen->en_RenderType = RT_MODEL;
  woMake.SetPlayerEntity(0, pen);
  pen->SetDesiredTranslation(FLOAT3D(5, 0, 0));
}

TEST_F(LevelSaveContinueTest, TeleportAndCopierInTheirPauses) {
  // What the saves fall into: the teleport at about 0.7 s, two copies.
  {
    CWorld woCheck;
    MakePadWorld(woCheck);
    woCheck.RunTicks(30);
    EXPECT_LT(woCheck.GetPlayerEntity(0)->GetPlacement().pl_PositionVector(1), -15.0f);
    INDEX ctTickers = 0;
    for (CEntity *pen : woCheck.wo_apenEntities)
      ctTickers += pen->GetClass() == &CLevelTicker_DLLClass && !pen->IsDestroyed();
    EXPECT_EQ(ctTickers, 3);
    woCheck.Clear();
  }
  std::vector<INDEX> aiSaveAt(29);
  std::iota(aiSaveAt.begin(), aiSaveAt.end(), 1);
  SaveContinue::ExpectContinuesAsStraight(&MakePadWorld, 30, aiSaveAt);
}

} // namespace
