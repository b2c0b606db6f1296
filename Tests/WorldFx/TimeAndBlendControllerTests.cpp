// Slow motion and the pyramid's scripted blendings: the time controller's fades, counted in real time, its
// automatic clear and its stop; the blend controller's times as one table.
#include "Support/SaveContinue.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "world_fx/BlendController.h"
#include "world_fx/TimeController.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <string>

namespace {

class TimeControllerTest : public LibraryTest {
protected:
  CWorld wo;
  CTimeController *m_pen = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    _pNetwork->ResetSession();
  }
  void TearDown() override {
    wo.Clear();
    _pNetwork->ResetSession();
  }
  void Load(const std::string &strProperties) {
    LoadWorldText_t(wo, "entity \"TimeController\"\n  name \"Clock\"\n" + strProperties + "  start\nend\n",
                    "time.world");
    m_pen = static_cast<CTimeController *>(wo.GetEntityWithName("Clock"));
    wo.RunUntil(wo.CurrentTime() + 0.5f);
  }
  void Send(const CEntityEvent &ee) {
    m_pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  // Runs ticks until the real time the session has taken reaches the given real seconds from now.
  void RunRealSeconds(TIME tmReal) {
    const TIME tmUntil = _pNetwork->GetRealTime() + tmReal;
    while (_pNetwork->GetRealTime() + 0.001f < tmUntil)
      wo.Tick();
  }
  static FLOAT Factor() { return _pNetwork->GetRealTimeFactor(); }
};

// Half speed over a real second: half way through the factor is half way, after it the factor is 0.5; the
// automatic clear 3 game seconds (6 real seconds) later fades it back to 1 over a real second.
TEST_F(TimeControllerTest, AFadeRunsInRealTimeAndClearsByItself) {
  Load("  \"Time speed\" = 0.5\n  \"Fade in time\" = 1\n  \"Auto clear stretch after...\" = 3\n");
  Send(EStart());
  RunRealSeconds(0.5f);
  EXPECT_NEAR(Factor(), 0.75f, 0.03f);
  RunRealSeconds(0.6f);
  EXPECT_FLOAT_EQ(Factor(), 0.5f);
  RunRealSeconds(5.5f);
  EXPECT_FLOAT_EQ(Factor(), 0.5f);
  RunRealSeconds(1.5f);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  // A clear at normal speed does nothing, and the controller waits for the next start.
  EXPECT_EQ(m_pen->GetStateCount(), 1);
}

// A zero fade time sets the speed at once; a stop restores normal speed at once and ends the stretch, its
// fade and its automatic clear, so nothing puts the slow motion back.
TEST_F(TimeControllerTest, AStopIsNormalSpeedAtOnceAndForGood) {
  Load("  \"Time speed\" = 0.25\n  \"Fade in time\" = 0\n  \"Auto clear stretch after...\" = 2\n");
  Send(EStart());
  wo.Tick();
  EXPECT_FLOAT_EQ(Factor(), 0.25f);
  Send(EStop());
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  wo.RunUntil(5.0f);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);

  wo.Clear();
  Load("  \"Time speed\" = 0.5\n  \"Fade in time\" = 2\n");
  Send(EStart());
  RunRealSeconds(0.5f);
  ASSERT_LT(Factor(), 1.0f);
  Send(EStop());
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  wo.RunUntil(wo.CurrentTime() + 3.0f);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
}

// The speed given to the game is kept within a hundredth and a hundredfold: zero and negative speeds slow it
// to a hundredth, a huge one runs it a hundredfold; the fade still ends after its real seconds.
TEST_F(TimeControllerTest, TheSpeedIsKeptInItsRange) {
  struct Case {
    const char *strSpeed;
    FLOAT fFactor;
  };
  for (const Case &c : {Case{"0", 0.01f}, Case{"-3", 0.01f}, Case{"1e30", 100.0f}, Case{"2", 2.0f}}) {
    SCOPED_TRACE(c.strSpeed);
    Load(std::string("  \"Time speed\" = ") + c.strSpeed + "\n  \"Fade in time\" = 0.5\n");
    Send(EStart());
    RunRealSeconds(0.6f);
    EXPECT_FLOAT_EQ(Factor(), c.fFactor);
    EXPECT_LT(m_pen->m_fFadeElapsed, 0.6f);
    wo.Clear();
    _pNetwork->ResetSession();
  }
}

// A slow motion saved in its fade and in its wait for the automatic clear runs on as the straight run.
TEST_F(TimeControllerTest, ASlowMotionSavedAndContinuedRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    _pNetwork->ResetSession();
    LoadWorldText_t(
        woMake,
        "entity \"TimeController\"\n  name \"Clock\"\n  \"Time speed\" = 0.5\n  \"Fade in time\" = 0.5\n"
        "  \"Auto clear stretch after...\" = 0.5\n  start\nend\n"
        "entity \"Trigger\"\n  \"Target 01\" = @Clock\n  \"Event type Target 01\" = \"Start event\"\n"
        "  \"Auto start\" = TRUE\n  \"Wait\" = 0.2\n  start\nend\n",
        "slow.world");
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 40, {6, 9, 14, 20, 26});
}

// Each blend type writes its fields on activation and deactivation, the later event winning; the event goes
// on.
TEST(BlendControllerTest, EachTypeWritesItsTimes) {
  EnsureLibraryLoaded();
  struct Case {
    const char *strType;
    TIME CWorldSettingsController::*ptmActivated;
    TIME CWorldSettingsController::*ptmDeactivated; // none: deactivation changes nothing
  };
  using W = CWorldSettingsController;
  const Case acCases[] = {
      {"Appear pyramid plates", &W::m_tmPyramidPlatesAppear, nullptr},
      {"Activate plate 1", &W::m_tmActivatedPlate1, &W::m_tmDeactivatedPlate1},
      {"Activate plate 2", &W::m_tmActivatedPlate2, &W::m_tmDeactivatedPlate2},
      {"Activate plate 3", &W::m_tmActivatedPlate3, &W::m_tmDeactivatedPlate3},
      {"Activate plate 4", &W::m_tmActivatedPlate4, &W::m_tmDeactivatedPlate4},
      {"Pyramid morph room", &W::m_tmPyramidMorphRoomActivated, nullptr},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strType);
    CWorld wo;
    LoadWorldText_t(
        wo,
        "entity \"WorldSettingsController\"\n  name \"Settings\"\n  start\nend\n"
        "entity \"Background Viewer\"\n  \"World settings controller\" = @Settings\n  start\nend\n"
        "entity \"Blend controller\"\n  name \"Blend\"\n  \"Blend type\" = \"" +
            std::string(c.strType) + "\"\n  start\nend\n",
        "blend.world");
    CWorldSettingsController *pwsc =
        static_cast<CWorldSettingsController *>(wo.GetEntityWithName("Settings"));
    CEntity *pen = wo.GetEntityWithName("Blend");
    wo.RunUntil(1.0f);
    EXPECT_FALSE(pen->HandleEvent(EActivate()));
    EXPECT_FLOAT_EQ(pwsc->*c.ptmActivated, 1.0f);
    if (c.ptmDeactivated != nullptr) {
      EXPECT_FLOAT_EQ(pwsc->*c.ptmDeactivated, 1000000.0f);
    }
    wo.RunUntil(2.0f);
    EXPECT_FALSE(pen->HandleEvent(EActivate()));
    EXPECT_FLOAT_EQ(pwsc->*c.ptmActivated, 2.0f);
    wo.RunUntil(3.0f);
    pen->HandleEvent(EDeactivate());
    EXPECT_FLOAT_EQ(pwsc->*c.ptmActivated, 2.0f);
    if (c.ptmDeactivated != nullptr) {
      EXPECT_FLOAT_EQ(pwsc->*c.ptmDeactivated, 3.0f);
    }
    wo.Clear();
  }
  // Without the world's settings, and with no type, nothing is written.
  CWorld wo;
  LoadWorldText_t(wo,
                  "entity \"Blend controller\"\n  name \"Blend\"\n  \"Blend type\" = \"Activate plate 1\"\n"
                  "  start\nend\n",
                  "bare.world");
  EXPECT_FALSE(wo.GetEntityWithName("Blend")->HandleEvent(EActivate()));
  wo.Clear();
}

} // namespace
