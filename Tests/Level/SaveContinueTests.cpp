// Level logic saved at many ticks and loaded runs on as the straight run, bit for bit. Teleports and copiers,
// in their pauses too: a player walks onto a pad and is teleported; triggers a twentieth of a second apart
// make a copier copy a ticking template once, then again after the pause. And a touch field, a counting
// trigger, a countdown and a damager mid-work: a player walks through the field and back, the field counts it
// in and out to a trigger that waits before it fires, the trigger starts the countdown and has the damager
// sting the player (twice in one tick, once by its repeat guard), and the countdown's end has a second
// trigger switch the field off after its own wait.
#include "CopierTicker.h"
#include "LevelFixture.h"
#include "Support/SaveContinue.h"
#include "common/EngineFlags.h"
#include "level/Counter.h"
#include "level/TouchField.h"
#include "level/Trigger.h"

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

namespace {

const char *const _strWorld = R"(world "LevelLogic"
seed 7
session
  sp_fDamageToPlayers 1
end
brush
  box -20 -3 -20 20 0 20
end
entity "Player Marker"
  position 0 0 10
  start
end
entity "Touch Field"
  name "Field"
  "Enter Target" = @Relay
  "Exit Target" = @Relay
  "Exit check time" = 0.3
  start
end
brush @Field
  box -2 0 2 2 2 4
end
entity "Trigger"
  name "Relay"
  "Count" = 2
  "Count use" = TRUE
  "Count reuse" = TRUE
  "Count tell" = TRUE
  "Wait" = 0.6
  "Score" = 50
  "Message" = "Relayed"
  "Target 01" = @Countdown
  "Target 02" = @Sting
  "Target 03" = @Sting
  start
end
entity "Counter"
  name "Countdown"
  "Count start" = 60
  "Countdown speed" = 2
  "Zero target" = @Finale
  start
end
entity "Damager"
  name "Sting"
  "Type" = "Bullet"
  "Ammount" = 5
  start
end
entity "Trigger"
  name "Finale"
  "Target 01" = @Field
  "Event type Target 01" = "Deactivate event"
  "Wait" = 0.4
  start
end
log damage
player "Walker"
  slot 0
  position 0 0 10
  model "GravixTarro"
  body "ModelsZT\Player\GravixTarro\Player.mdl"
  input
  at 0.5 move 0 0 -3
  at 4 move 0 0 0
  at 4.3 move 0 0 3
  at 8 move 0 0 0
end
)";

void MakeLevelLogic(CWorld &wo) {
  LoadWorldText_t(wo, _strWorld, "LevelLogic.world");
}

class SaveContinueTest : public LibraryTest {
protected:
  HostSections::CHostSections hs;
  void TearDown() override { _pNetwork->ResetSession(); }
};

// What the straight run shows at a tick.
struct CScene {
  INDEX sc_iRelayCount = 0;
  BOOL sc_bRelayWaits = FALSE;
  FLOAT sc_fCount = 0.0f;
  BOOL sc_bFieldActive = FALSE;
  FLOAT sc_fHealth = 0.0f;
};

CScene SceneOf(CWorld &wo) {
  CScene sc;
  const auto *penRelay = dynamic_cast<CTrigger *>(wo.GetEntityWithName("Relay"));
  const auto *penCounter = dynamic_cast<CCounter *>(wo.GetEntityWithName("Countdown"));
  const auto *penField = dynamic_cast<CTouchField *>(wo.GetEntityWithName("Field"));
  const CPlayerEntity *penPlayer = wo.GetPlayerEntity(0);
  if (penRelay == nullptr || penCounter == nullptr || penField == nullptr || penPlayer == nullptr) return sc;
  sc.sc_iRelayCount = penRelay->m_iCountTmp;
  for (INDEX i = 0; i < penRelay->GetStateCount(); i++)
    sc.sc_bRelayWaits |= penRelay->GetStateAt(i) == CTrigger::StateFireTargets_01;
  sc.sc_fCount = penCounter->m_fCount;
  sc.sc_bFieldActive = penField->m_bActive;
  sc.sc_fHealth = penPlayer->GetHealth();
  return sc;
}

TEST_F(SaveContinueTest, LevelLogicRunsOnAsStraight) {
  // The scene does what it should: the player is counted in at 1.85 s and out at 2.75 s, the relay waits
  // until 3.35 s, stings once and starts the countdown; counted in and out again, it stings again at 7.2 s
  // and restarts the countdown, whose end switches the field off.
  {
    _pNetwork->ResetSession();
    CWorld woScene;
    MakeLevelLogic(woScene);
    auto runTo = [&](TIME tm) {
      while (woScene.CurrentTime() + 0.001f < tm)
        woScene.Tick();
    };
    runTo(1.5f);
    const FLOAT fHealth = SceneOf(woScene).sc_fHealth;
    EXPECT_EQ(SceneOf(woScene).sc_iRelayCount, 2);
    runTo(2.5f);
    EXPECT_EQ(SceneOf(woScene).sc_iRelayCount, 1);
    runTo(3.0f);
    EXPECT_TRUE(SceneOf(woScene).sc_bRelayWaits);
    EXPECT_EQ(SceneOf(woScene).sc_fHealth, fHealth);
    runTo(3.5f);
    EXPECT_FALSE(SceneOf(woScene).sc_bRelayWaits);
    EXPECT_EQ(SceneOf(woScene).sc_fHealth, fHealth - 5.0f);
    EXPECT_GT(SceneOf(woScene).sc_fCount, 0.0f);
    EXPECT_LT(SceneOf(woScene).sc_fCount, 60.0f);
    runTo(7.5f);
    EXPECT_EQ(SceneOf(woScene).sc_fHealth, fHealth - 10.0f);
    EXPECT_TRUE(SceneOf(woScene).sc_bFieldActive);
    runTo(12.5f);
    EXPECT_EQ(SceneOf(woScene).sc_fCount, 0.0f);
    EXPECT_FALSE(SceneOf(woScene).sc_bFieldActive);
    woScene.Clear();
  }
  // Saved before the field, with the player inside it, while the relay waits, mid-countdown, across the
  // second pass, and while the second trigger waits.
  SaveContinue::ExpectContinuesAsStraight(
      &MakeLevelLogic, 260,
      {10, 30, 37, 40, 50, 56, 60, 67, 68, 80, 100, 115, 125, 135, 144, 150, 170, 200, 225, 232, 240});
}

} // namespace
