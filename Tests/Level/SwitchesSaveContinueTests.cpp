// A switch, door controllers and an eruptor saved at every tick mid-work and loaded run on as the straight
// run, bit for bit: the player uses a lever, which opens a triggered door whose leaf is an eruptor, so the
// eruptor shoots its arc at the player; a trigger activates the eruptor, which erupts every 0.4 s with
// random stretches; the player uses the lever again mid-animation (lost) and after it, and strafes through an
// automatic door that triggers the eruptor once more.
#include "LevelFixture.h"
#include "Support/SaveContinue.h"
#include "level/DoorController.h"
#include "level/Eruptor.h"
#include "level/Switch.h"

#include <numeric>

namespace {

const char *const _strSwitchesWorld = R"(world "Switches"
seed 11
brush
  box -30 -1 -30 30 0 30
end
entity "Player Marker"
  position 0 0 0
  start
end
entity "Switch"
  name "Lever"
  position 0 1.7 -1.7
  "ON-OFF Target" = @Gate
  "ON  Event type" = "Trigger event"
  "OFF Event type" = "Stop event"
  "Message" = "Pull"
  start
end
entity "DoorController"
  name "Gate"
  position 0 0 -8
  "Type" = "Triggered"
  "Target1" = @Vent
  "Locked message" = "Shut"
  start
end
entity "Eruptor"
  name "Vent"
  position 0 0 -15
  angles 180 40 0
  "Er Spawn time" = 0.4
  "Er Random wait" = 0.15
  "Er Stretch Random" = TRUE
  start
end
entity "Trigger"
  name "Wake"
  "Target 01" = @Vent
  "Event type Target 01" = "Start environment event"
  "Auto start" = TRUE
  "Wait" = 0.3
  start
end
entity "DoorController"
  name "Porch"
  position 4 0 0
  "Target1" = @Vent
  start
end
player "Walker"
  slot 0
  position 0 0 0
  model "GravixTarro"
  body "ModelsZT\Player\GravixTarro\Player.mdl"
  input
  at 0.5 buttons 0x20
  at 0.6
  at 0.9 buttons 0x20
  at 1.0
  at 2.2 buttons 0x20
  at 2.3 move 3 0 0
  at 3.3 move 0 0 0
end
)";

void MakeWorld(CWorld &wo) {
  LoadWorldText_t(wo, _strSwitchesWorld, "Switches.world");
}

class SwitchesSaveContinueTest : public LevelTest {};

TEST_F(SwitchesSaveContinueTest, ALeverADoorAndAnEruptorContinueAsStraight) {
  // What the saves fall into: the lever on and off, the gate spent, the vent's shots and eruptions.
  {
    CWorld woCheck;
    MakeWorld(woCheck);
    woCheck.RunTicks(80);
    INDEX ctProjectiles = 0;
    CSwitch *penLever = nullptr;
    CDoorController *penGate = nullptr;
    for (CEntity *pen : woCheck.wo_apenEntities) {
      ctProjectiles += CEntity::IsOfClass(pen, "Projectile");
      if (CSwitch *penSwitch = VX_AS(CSwitch, pen)) penLever = penSwitch;
      if (CDoorController *penDoor = VX_AS(CDoorController, pen);
          penDoor != nullptr && penDoor->m_strName == "Gate")
        penGate = penDoor;
    }
    ASSERT_NE(penLever, nullptr);
    ASSERT_NE(penGate, nullptr);
    EXPECT_FALSE(penLever->m_bSwitchON);
    EXPECT_EQ(penLever->m_penCaused, woCheck.GetPlayerEntity(0));
    EXPECT_EQ(penGate->en_aslStateStack.back(), CDoorController::StateSpent_01);
    EXPECT_GE(ctProjectiles, 6);
    woCheck.Clear();
  }
  std::vector<INDEX> aiSaveAt(79);
  std::iota(aiSaveAt.begin(), aiSaveAt.end(), 1);
  SaveContinue::ExpectContinuesAsStraight(&MakeWorld, 80, aiSaveAt);
}

} // namespace
