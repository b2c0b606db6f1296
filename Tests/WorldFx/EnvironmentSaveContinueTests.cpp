// Particle holders, rain and an ambient creature mid-way through their work, saved and continued: an
// erupting lava holder between eruptions, a fountain switched off and on, rain fading in and out, and a
// creature waiting, walking its route and stopped, each run on as the straight run.
#include "Support/SaveContinue.h"
#include "world_fx/EnvironmentBase.h"

namespace {

class EnvironmentSaveContinueTest : public LibraryTest {};

TEST_F(EnvironmentSaveContinueTest, HoldersRainAndACreatureRunOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    LoadWorldText_t(
        woMake,
        "seed 11\n"
        "entity \"ParticlesHolder\"\n  name \"Lava\"\n  \"Type\" = \"Lava Erupting\"\n"
        "  \"Param2\" = 1\n  \"Param3\" = 2\n  start\nend\n"
        "entity \"ParticlesHolder\"\n  name \"Fountain\"\n  \"Type\" = \"Fountain\"\n  start\nend\n"
        "entity \"EnvironmentParticlesHolder\"\n  name \"Rain\"\n  \"Type\" = \"Rain\"\n"
        "  \"Rain start duration\" = 2\n  start\nend\n"
        "entity \"Environment Marker\"\n  name \"Stop 3\"\n  position 20 0 -20\nend\n"
        "entity \"Environment Marker\"\n  name \"Stop 2\"\n  position 0 0 -20\n"
        "  \"Wait time\" = 1\n  \"Random time\" = 2\n  \"Marker range\" = 3\n"
        "  \"Animation\" = 2\n  \"Target\" = @\"Stop 3\"\nend\n"
        "entity \"Environment Marker\"\n  name \"Stop 1\"\n  \"Wait time\" = 1.5\n"
        "  \"Move speed\" = 5\n  \"Target\" = @\"Stop 2\"\nend\n"
        "entity \"Environment Base\"\n  name \"Creature\"\n  \"Target\" = @\"Stop 1\"\n"
        "  \"Animation\" = 1\n  start\nend\n"
        "entity \"Trigger\"\n  name \"Go\"\n"
        "  \"Target 01\" = @Creature\n  \"Event type Target 01\" = \"Start environment event\"\n"
        "  \"Target 02\" = @Rain\n  \"Event type Target 02\" = \"Start event\"\n"
        "  \"Target 03\" = @Fountain\n  \"Event type Target 03\" = \"Deactivate event\"\n"
        "  \"Auto start\" = TRUE\n  \"Wait\" = 3.5\n  start\nend\n"
        "entity \"Trigger\"\n  name \"Halt\"\n"
        "  \"Target 01\" = @Creature\n  \"Event type Target 01\" = \"Stop environment event\"\n"
        "  \"Target 02\" = @Rain\n  \"Event type Target 02\" = \"Stop event\"\n"
        "  \"Target 03\" = @Fountain\n  \"Event type Target 03\" = \"Activate event\"\n"
        "  \"Auto start\" = TRUE\n  \"Wait\" = 9\n  start\nend\n"
        "start @\"Stop 1\" @\"Stop 2\" @\"Stop 3\"\n",
        "environment.world");
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 240, {10, 60, 75, 100, 130, 170, 185, 200});
  // The saves fall while the creature waits, walks and stands stopped, and the rain falls.
  CWorld wo;
  pMake(wo);
  for (INDEX i = 0; i < 130; i++) {
    wo.Tick();
  }
  const CEnvironmentBase *pen = VX_AS(CEnvironmentBase, wo.GetEntityWithName("Creature"));
  ASSERT_NE(pen, nullptr);
  EXPECT_LT(pen->GetPlacement().pl_PositionVector(3), -2.0f);
  wo.Clear();
}

} // namespace
