// The bosses' worlds saved and loaded run on as the straight run, bit for bit. The final boss's: while the
// boss waits for its trigger, as it rises, on its walk (between steps and at one), in the smash before and
// after the tower falls, in its roar, on its second walk, at the armoury's trigger and in the grab it
// orders, in the fight, in the jump's flight, its turn and at its landing shake, in the roar and the two
// grabs after it, and in the pyramid fight.
#include "Support/SaveContinue.h"
#include "bosses/LarvaOffspring.h"
#include "bosses/MechaLarvaBattery.h"

#include <Engine/World/Brush.h>

namespace {

using namespace SaveContinue;

class DevilSaveContinueTest : public LibraryTest {
protected:
  CHostSections hs;
  void TearDown() override { _pNetwork->ResetSession(); }
};

TEST_F(DevilSaveContinueTest, TheBossWorldRunsOnAsStraight) {
  ExpectContinuesAsStraight([](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\FinalBoss.world")); },
                            1120,
                            {1,   19,  20,  21,  40,  60,  107, 108, 141, 250, 273, 287,  300,  332,  380,
                             420, 496, 497, 530, 555, 600, 800, 801, 945, 954, 960, 1007, 1050, 1070, 1100});
}

// The armed boss's world the same: as the teleport's order comes and while it takes up its weapons, at its
// first lava bomb and between bombs, mid-volley of lasers, in a beam burst's build-up and burn, and in the
// breath.
TEST_F(DevilSaveContinueTest, TheArmedBossWorldRunsOnAsStraight) {
  ExpectContinuesAsStraight(
      [](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\FinalBossFight.world")); }, 960,
      {20, 60, 100, 408, 420, 550, 560, 712, 720, 760, 870, 893, 900});
}

// The final fight's world the same: the ship on its way and stopped, its plates opening, the beam building
// up, burning with the boss held in its wound, fading; the boss regenerating, then held again, dying, glaring
// and vanishing.
TEST_F(DevilSaveContinueTest, TheFinalFightWorldRunsOnAsStraight) {
  ExpectContinuesAsStraight(
      [](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\FinalFight.world")); }, 900,
      {20, 30, 60, 80, 101, 150, 191, 192, 200, 333, 352, 361, 400, 480, 572, 620, 694, 700, 855, 885, 890});
}

// The larva's arena the same: before the charger's trigger, between a battery's damage steps, as one shuts
// down, between the charger's checks and after its loss of power; the larva waiting, on its approach, as it
// reaches its first marker and takes the next, in its arm procedure, recharging, unfolding its lasers, with a
// laser warning out and during its death.
TEST_F(DevilSaveContinueTest, TheLarvaArenaRunsOnAsStraight) {
  ExpectContinuesAsStraight([](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\Larva.world")); }, 760,
                            {5,   13,  20,  39,  40,  50,  77,  96,  100, 106, 117, 121, 160,
                             177, 350, 370, 382, 383, 400, 465, 500, 520, 565, 690, 730});
}

// Two offspring homing in on a wall battery, one launched facing away from it (what a test double stands for
// cannot be saved, so the target is handed to them): saved at their first steps, in flight and near the ends
// of their flights.
TEST_F(DevilSaveContinueTest, OffspringInFlightRunOnAsStraight) {
  ExpectContinuesAsStraight(
      [](CWorld &wo) {
        wo.SetSeed(7);
        wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-300, -1, -300), FLOAT3D(300, 0, 300))));
        auto NewBattery = [&](const FLOAT3D &v) {
          CEntity *pen = wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), &CMechaLarvaBattery_DLLClass);
          pen->Initialize();
          return pen;
        };
        CEntity *penLauncher = NewBattery(FLOAT3D(0, 0, 20));
        CEntity *penTarget = NewBattery(FLOAT3D(-40, 0, -60));
        for (ANGLE a : {0.0f, 120.0f}) {
          auto *pen = static_cast<CLarvaOffspring *>(wo.CreateEntity_t(
              CPlacement3D(FLOAT3D(0, 0.5f, 0), ANGLE3D(a, 0, 0)), &CLarvaOffspring_DLLClass));
          ELaunchLarvaOffspring eLaunch;
          eLaunch.penLauncher = penLauncher;
          pen->Initialize(eLaunch);
          pen->m_penTarget = penTarget;
        }
        wo.HandleSentEvents();
      },
      260, {1, 2, 3, 30, 61, 62, 100, 239, 240, 241});
}

} // namespace
