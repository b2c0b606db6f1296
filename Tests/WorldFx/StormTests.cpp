// Storms and their lightnings: the storm controller's slots, starts and stops and the times of its strikes on
// a seeded world; a lightning's strike (thunder, flash, light, bolt) with and without a sound delay.
#include "Support/SaveContinue.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "presentation/Light.h"
#include "world_fx/Lightning.h"
#include "world_fx/StormController.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

class StormTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override {
    LibraryTest::SetUp();
    _pSound->ClearRecords();
  }
  void TearDown() override {
    wo.Clear();
    _pTimer->tm_fLerpFactor = 1.0f;
  }
  // The world's settings and the viewer that names them, then the entities of the text.
  void Load(const std::string &strText) {
    LoadWorldText_t(
        wo,
        "seed 7\n"
        "entity \"WorldSettingsController\"\n  name \"Settings\"\n  start\nend\n"
        "entity \"Background Viewer\"\n  \"World settings controller\" = @Settings\n  start\nend\n"
        "entity \"Marker\"\n  name \"Ground\"\n  position 0 0 -10\nend\n" +
            strText,
        "storm.world");
  }
  CEntity *Named(const char *strName) const { return wo.GetEntityWithName(strName); }
  CWorldSettingsController *Settings() const {
    return static_cast<CWorldSettingsController *>(Named("Settings"));
  }
  CStormController *Storm() const { return static_cast<CStormController *>(Named("Storm")); }
  void Send(const char *strName, const CEntityEvent &ee) {
    Named(strName)->SendEvent(ee);
    wo.HandleSentEvents();
  }
  static std::string Lightning(const char *strName, const std::string &strMore = "") {
    return std::string("entity \"Lightning\"\n  name \"") + strName + "\"\n  position 0 30 -10\n" +
           "  \"Target\" = @Ground\n" + strMore + "  start\nend\n";
  }
  // The times of the flashes each lightning of the names has made, all together in order.
  std::vector<TIME> m_atmFlashes;
  void RunWatchingFlashes(TIME tmUntil, const std::vector<const char *> &astrLightnings) {
    std::vector<TIME> atmLast(astrLightnings.size(), -1.0f);
    while (wo.CurrentTime() + 0.001f < tmUntil) {
      wo.Tick();
      for (size_t i = 0; i < astrLightnings.size(); i++) {
        const TIME tm = static_cast<CLightning *>(Named(astrLightnings[i]))->m_tmBoltStart;
        if (tm != atmLast[i]) m_atmFlashes.push_back(tm);
        atmLast[i] = tm;
      }
    }
  }
};

// The slots take lightnings only; the count stops at the first empty slot.
TEST_F(StormTest, TheSlotsTakeLightningsAndCountToTheFirstGap) {
  Load(Lightning("L1") + Lightning("L2") + Lightning("L3") + Lightning("L5") +
       "entity \"Storm controller\"\n  name \"Storm\"\n  \"Lightning 1\" = @L1\n  \"Lightning 2\" = @L2\n"
       "  \"Lightning 3\" = @L3\n  \"Lightning 4\" = @Ground\n  \"Lightning 5\" = @L5\n"
       "  \"Max lightning period\" = 2\n  start\nend\n");
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("Target 'Ground' is not of class Lightning!"), -1);
  EXPECT_EQ(Storm()->m_apenLightning[3].get(), nullptr);
  EXPECT_EQ(Storm()->CountLightnings(), 3);
  // Over a storm at full strength only the first three strike.
  wo.RunUntil(0.5f);
  Send("Storm", EEnvironmentStart());
  RunWatchingFlashes(60.0f, {"L1", "L2", "L3", "L5"});
  EXPECT_GT(m_atmFlashes.size(), 10u);
  EXPECT_EQ(static_cast<CLightning *>(Named("L5"))->m_tmBoltStart, -1.0f);
  for (const char *strName : {"L1", "L2", "L3"})
    EXPECT_GT(static_cast<CLightning *>(Named(strName))->m_tmBoltStart, 0.0f) << strName;
}

// At the start the controller hands the storm's colours and times over. A start marks the storm, a second is
// ignored, a stop ends it; a start before the loop is over is ignored. A full-strength start darkens the
// world at once and strikes 2 s and a tick later; a stop of the environment puts a due strike off by a
// second.
TEST_F(StormTest, StartsStopsAndTheEnvironmentsEvents) {
  Load(Lightning("L1") +
       "entity \"Storm controller\"\n  name \"Storm\"\n  \"Lightning 1\" = @L1\n"
       "  \"Color shade stop\" = 0x40404000\n  \"Storm disappear time\" = 5\n  start\nend\n");
  wo.RunUntil(0.5f);
  EXPECT_EQ(Settings()->m_colShadeStop, 0x40404000u);
  EXPECT_FLOAT_EQ(Settings()->m_tmStormDisappearTime, 5.0f);
  EXPECT_FLOAT_EQ(Settings()->m_tmStormAppearTime, 10.0f);

  Send("Storm", EStart());
  const TIME tmStart = wo.CurrentTime();
  EXPECT_FLOAT_EQ(Settings()->m_tmStormStart, tmStart);
  EXPECT_FLOAT_EQ(Settings()->m_tmStormEnd, 1000000.0f);
  wo.RunUntil(2.0f);
  Send("Storm", EStart());
  EXPECT_FLOAT_EQ(Settings()->m_tmStormStart, tmStart);
  Send("Storm", EStop());
  EXPECT_FLOAT_EQ(Settings()->m_tmStormEnd, 2.0f);
  // Still marked active until the loop leaves: this start is lost.
  Send("Storm", EStart());
  EXPECT_FLOAT_EQ(Settings()->m_tmStormStart, tmStart);
  wo.RunUntil(30.0f);
  EXPECT_FALSE(Storm()->m_bStormActive);
  EXPECT_EQ(static_cast<CLightning *>(Named("L1"))->m_tmBoltStart, -1.0f);

  Send("Storm", EEnvironmentStart());
  const TIME tmFull = wo.CurrentTime();
  EXPECT_FLOAT_EQ(Settings()->m_tmStormStart, tmFull - 10.0f);
  EXPECT_FLOAT_EQ(Settings()->GetStormFactor(), 1.0f);
  RunWatchingFlashes(tmFull + 2.5f, {"L1"});
  ASSERT_EQ(m_atmFlashes.size(), 1u);
  EXPECT_NEAR(m_atmFlashes[0] - tmFull, 2.05f, 1e-3f);

  // The next is due within [8.875, 11.125) s; environment stops put it off.
  const TIME tmDue = Storm()->m_tmNextLightning;
  wo.RunUntil(tmDue - 0.5f);
  Send("Storm", EEnvironmentStop());
  Send("Storm", EEnvironmentStop());
  EXPECT_FLOAT_EQ(Storm()->m_tmNextLightning, tmDue + 2.0f);
}

// With the defaults a storm's first strike comes when it has appeared and the first lightning's delay has
// passed (20 s on the level clock after the start); the intervals lie in [8.875, 11.125) s until 10 s into
// the storm, shrink to 1 s over the next 120 s and stay there.
TEST_F(StormTest, StrikesComeEverMoreOftenAsTheStormGrows) {
  Load(Lightning("L1") +
       "entity \"Storm controller\"\n  name \"Storm\"\n  \"Lightning 1\" = @L1\n  start\nend\n");
  wo.RunUntil(5.0f);
  Send("Storm", EStart());
  const TIME tmStart = wo.CurrentTime();
  wo.RunUntil(tmStart + 15.0f);
  EXPECT_NEAR(Storm()->m_tmNextLightning, tmStart + 20.0f, 1e-3f);

  // The intervals the controller draws, on its own, at chosen times of the storm.
  for (TIME tmInto : {0.0f, 5.0f, 9.9f}) {
    for (INDEX i = 0; i < 50; i++) {
      const TIME tm = tmStart + tmInto;
      const TIME tmInterval = Storm()->NextLightningTime(tm) - tm;
      EXPECT_GE(tmInterval, 8.875f) << tmInto;
      EXPECT_LT(tmInterval, 11.125f) << tmInto;
    }
  }
  for (TIME tmInto : {130.0f, 200.0f}) {
    const TIME tm = tmStart + tmInto;
    EXPECT_FLOAT_EQ(Storm()->NextLightningTime(tm) - tm, 1.0f) << tmInto;
  }
  // Half way to full power the period is half: 4.5 s and the minimum, give or take an eighth.
  const TIME tmHalf = tmStart + 70.0f;
  const TIME tmInterval = Storm()->NextLightningTime(tmHalf) - tmHalf;
  EXPECT_GE(tmInterval, 1.0f + 4.5f * 0.875f);
  EXPECT_LT(tmInterval, 1.0f + 4.5f * 1.125f);

  // The strikes themselves grow denser.
  RunWatchingFlashes(tmStart + 180.0f, {"L1"});
  ASSERT_GT(m_atmFlashes.size(), 20u);
  EXPECT_NEAR(m_atmFlashes[0] - tmStart, 20.05f, 0.06f);
  EXPECT_GE(m_atmFlashes[1] - m_atmFlashes[0], 8.875f);
  const size_t ct = m_atmFlashes.size();
  EXPECT_NEAR(m_atmFlashes[ct - 1] - m_atmFlashes[ct - 2], 1.1f, 0.06f);
}

// A strike without a sound delay plays thunder 2 or 3 with the flash, at one and a half times the power; the
// power is kept within 0 to 1. With a delay the first thunder's rumble leads the flash by 0.6 s and the sound
// follows the flash after the delay. A trigger in the last wait is lost; the light takes the animation.
TEST_F(StormTest, AStrikeFlashesThundersAndAnimatesItsLight) {
  _pResourceStock->Describe_t(CTFileName("Animations\\Tests\\Flash.ani"),
                              {{"anim", "0", "1", "2"}, {"anim", "3", "1", "2"}}, "test", 1);
  Load(
      "entity \"Light\"\n  name \"Lamp\"\n  \"Light animation file\" = \"Animations\\\\Tests\\\\Flash.ani\"\n"
      "  start\nend\n" +
      Lightning("Now", "  \"Lightning power\" = 3\n  \"Light\" = @Lamp\n  \"Light Animation\" = 3\n") +
      Lightning("Later", "  \"Sound delay\" = 2\n  \"Lightning power\" = 0.5\n"));
  CLightning *penNow = static_cast<CLightning *>(Named("Now"));
  CLightning *penLater = static_cast<CLightning *>(Named("Later"));
  EXPECT_FLOAT_EQ(penNow->m_fLightningPower, 1.0f);
  EXPECT_NEAR(penNow->GetModelObject()->GetStretch()(3), -30.0f, 1e-3f);
  wo.RunUntil(1.0f);

  Send("Now", ETrigger());
  EXPECT_FLOAT_EQ(penNow->m_tmBoltStart, 1.0f);
  EXPECT_FLOAT_EQ(Settings()->m_tmLightningStart, 1.0f);
  EXPECT_FLOAT_EQ(Settings()->m_fLightningPower, 1.0f);
  EXPECT_TRUE(penNow->m_iThunder == 1 || penNow->m_iThunder == 2);
  EXPECT_FLOAT_EQ(penNow->m_soThunder.so_fLeftVolume, 1.5f);
  wo.HandleSentEvents();
  CLight *penLamp = static_cast<CLight *>(Named("Lamp"));
  EXPECT_EQ(penLamp->m_aoLightAnimation.GetAnim(), 3);
  EXPECT_EQ(penLamp->m_aoLightAnimation.ao_ulFlags & AOF_LOOPING, 0u);
  // The thunder lasts its second; a trigger before its end is lost.
  wo.RunUntil(1.5f);
  Send("Now", ETrigger());
  EXPECT_FLOAT_EQ(penNow->m_tmBoltStart, 1.0f);
  wo.RunUntil(2.5f);
  Send("Now", ETrigger());
  EXPECT_FLOAT_EQ(penNow->m_tmBoltStart, 2.5f);

  _pSound->ClearRecords();
  wo.RunUntil(5.0f);
  Send("Later", ETrigger());
  EXPECT_EQ(penLater->m_iThunder, 0);
  EXPECT_EQ(_pSound->FindPlays(CTFileName("Sounds\\Environment\\Thunders\\Thunder1.wav")).size(), 0u);
  wo.RunUntil(5.65f);
  EXPECT_NEAR(penLater->m_tmBoltStart, 5.6f, 1e-3f);
  EXPECT_FLOAT_EQ(Settings()->m_fLightningPower, 0.5f);
  wo.RunUntil(7.55f);
  EXPECT_EQ(_pSound->FindPlays(CTFileName("Sounds\\Environment\\Thunders\\Thunder1.wav")).size(), 0u);
  wo.RunUntil(7.65f);
  ASSERT_EQ(_pSound->FindPlays(CTFileName("Sounds\\Environment\\Thunders\\Thunder1.wav")).size(), 1u);
  EXPECT_NEAR(_pSound->FindPlays(CTFileName("Sounds\\Environment\\Thunders\\Thunder1.wav"))[0]->sr_tmTime,
              7.6f, 1e-3f);
}

// The bolt is drawn only while 0 < t < 1.5 s after the flash.
TEST_F(StormTest, TheBoltIsDrawnOnlyInsideItsWindow) {
  Load(Lightning("Bolt"));
  CLightning *pen = static_cast<CLightning *>(Named("Bolt"));
  wo.RunUntil(1.0f);
  Send("Bolt", ETrigger());
  struct Case {
    TIME tmTick;
    FLOAT fLerp;
    bool bDrawn;
  };
  const Case acCases[] = {
      {1.0f, 1.0f, false}, {1.05f, 0.5f, true}, {1.05f, 1.0f, true}, {2.45f, 1.0f, true}, {2.5f, 1.0f, false},
  };
  const TIME tmNow = _pTimer->tm_CurrentTick;
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.tmTick);
    _aprcParticleCalls.clear();
    _pTimer->tm_CurrentTick = c.tmTick;
    _pTimer->tm_fLerpFactor = c.fLerp;
    pen->RenderParticles();
    EXPECT_EQ(!_aprcParticleCalls.empty(), c.bDrawn);
  }
  _pTimer->tm_CurrentTick = tmNow;
  _aprcParticleCalls.clear();
}

// A target that is not a plain marker is reported and the lightning never strikes; a light of another class
// only warns in the editor's animation list.
TEST_F(StormTest, AWrongTargetOrLightIsReported) {
  Load("entity \"Marker\"\n  name \"Post\"\nend\n" + Lightning("Wrong") +
       "entity \"Lightning\"\n  name \"Odd\"\n"
       "  \"Target\" = @Wrong\n  start\nend\n" +
       Lightning("Lit", "  \"Light\" = @Post\n"));
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("Target 'Wrong' is not of Marker class!"), -1);
  wo.RunUntil(1.0f);
  Send("Odd", ETrigger());
  EXPECT_EQ(static_cast<CLightning *>(Named("Odd"))->m_tmBoltStart, -1.0f);
  _pConsole->Clear();
  EXPECT_EQ(Named("Lit")->GetAnimData((SLONG)offsetof(CLightning, m_iLightAnim)), nullptr);
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("Target 'Post' is not of light class!"), -1);
}

// A storm at full strength striking its two lightnings, one with a delayed thunder and a light, saved before,
// during and after strikes and run on, goes on as the straight run.
TEST_F(StormTest, AStormSavedAndContinuedRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    LoadWorldText_t(
        woMake,
        "seed 3\n"
        "entity \"WorldSettingsController\"\n  name \"Settings\"\n  start\nend\n"
        "entity \"Background Viewer\"\n  \"World settings controller\" = @Settings\n  start\nend\n"
        "entity \"Marker\"\n  name \"Ground\"\n  position 0 0 -10\nend\n"
        "entity \"Light\"\n  name \"Lamp\"\n  start\nend\n"
        "entity \"Lightning\"\n  name \"A\"\n  position 0 30 -10\n  \"Target\" = @Ground\n"
        "  \"Light\" = @Lamp\n  \"Sound delay\" = 0.5\n  start\nend\n"
        "entity \"Lightning\"\n  name \"B\"\n  position 5 30 -10\n  \"Target\" = @Ground\n  start\nend\n"
        "entity \"Storm controller\"\n  name \"Storm\"\n  \"Lightning 1\" = @A\n  \"Lightning 2\" = @B\n"
        "  \"Max lightning period\" = 1.5\n  \"Min lightning period\" = 0.5\n  start\nend\n"
        "entity \"Trigger\"\n  \"Target 01\" = @Storm\n"
        "  \"Event type Target 01\" = \"Start environment event\"\n  \"Auto start\" = TRUE\n"
        "  \"Wait\" = 0.2\n  start\nend\n",
        "stormsave.world");
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 120, {3, 10, 46, 47, 50, 60, 75, 90, 105});
}

} // namespace
