// The world settings controller: the screen holders it registers, its start, the storm factor and what it
// keeps across a saved game.
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Stream.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cstddef>

namespace WorldSettingsControllerTestClasses {

class WorldSettingsControllerTest : public ClockedWorldTest {
protected:
  CWorldSettingsController *penWsc = nullptr;
  void SetUp() override {
    ClockedWorldTest::SetUp();
    penWsc = static_cast<CWorldSettingsController *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
    penWsc->Initialize();
  }
  CEntity *NewHolder() { return wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl")); }
  FLOAT StormAt(TIME t) {
    _pTimer->tm_CurrentTick = t;
    _pTimer->tm_fLerpFactor = 1.0f;
    return penWsc->GetStormFactor();
  }
};

// Each kind of holder event and the pointer it keeps.
struct HolderKind {
  const char *strName;
  CEntityPointer CWorldSettingsController::*pmpen;
  void (*pSend)(CEntity *penWsc, CEntity *penHolder, BOOL bStart);
};
template <class Event> void SendHolderEvent(CEntity *penWsc, CEntity *penHolder, BOOL bStart) {
  Event ee;
  ee.bStart = bStart;
  ee.penHolder = penHolder;
  penWsc->SendEvent(ee);
}
const HolderKind ahkKinds[] = {
    {"scroll", &CWorldSettingsController::m_penScrollHolder, &SendHolderEvent<EScroll>},
    {"text effect", &CWorldSettingsController::m_penTextFXHolder, &SendHolderEvent<ETextFX>},
    {"picture", &CWorldSettingsController::m_penHudPicFXHolder, &SendHolderEvent<EHudPicFX>},
    {"credits", &CWorldSettingsController::m_penCreditsHolder, &SendHolderEvent<ECredits>},
};

TEST_F(WorldSettingsControllerTest, HoldersRegisterAndOnlyTheActiveOneUnregisters) {
  for (const HolderKind &hk : ahkKinds) {
    SCOPED_TRACE(hk.strName);
    CEntity *penFirst = NewHolder();
    CEntity *penSecond = NewHolder();
    CEntityPointer &penActive = penWsc->*hk.pmpen;
    hk.pSend(penWsc, penFirst, TRUE);
    wo.HandleSentEvents();
    EXPECT_EQ(penActive, penFirst);
    // The latest to start replaces the first, whose later stop changes nothing.
    hk.pSend(penWsc, penSecond, TRUE);
    wo.HandleSentEvents();
    EXPECT_EQ(penActive, penSecond);
    hk.pSend(penWsc, penFirst, FALSE);
    wo.HandleSentEvents();
    EXPECT_EQ(penActive, penSecond);
    hk.pSend(penWsc, penSecond, FALSE);
    wo.HandleSentEvents();
    EXPECT_EQ(penActive, nullptr);
    // The other kinds were not touched.
    for (const HolderKind &hkOther : ahkKinds) {
      if (&hkOther != &hk) {
        EXPECT_EQ(penWsc->*hkOther.pmpen, nullptr) << hkOther.strName;
      }
    }
  }
}

TEST_F(WorldSettingsControllerTest, ConsumesOnlyTheHolderEvents) {
  EXPECT_TRUE(penWsc->HandleEvent(EScroll()));
  EXPECT_TRUE(penWsc->HandleEvent(ETextFX()));
  EXPECT_TRUE(penWsc->HandleEvent(EHudPicFX()));
  EXPECT_TRUE(penWsc->HandleEvent(ECredits()));
  EXPECT_FALSE(penWsc->HandleEvent(EStart()));
  EXPECT_FALSE(penWsc->HandleEvent(EStop()));
  EXPECT_FALSE(penWsc->HandleEvent(ETrigger()));
}

// Main forgets the scroll and text-effect holders but keeps the credits and the picture as loaded, and hides
// the storm until a storm controller writes its times.
TEST_F(WorldSettingsControllerTest, StartClearsTwoHoldersAndPutsTheStormFarAway) {
  CWorldSettingsController *pen = static_cast<CWorldSettingsController *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
  EXPECT_FLOAT_EQ(pen->m_tmStormStart, -1.0f);
  EXPECT_FLOAT_EQ(pen->m_tmShakeStarted, -1.0f);
  EXPECT_FLOAT_EQ(pen->m_tmGlaringStarted, -1.0f);
  EXPECT_EQ(pen->GetName(), "World settings controller");
  CEntity *apenHolders[4] = {NewHolder(), NewHolder(), NewHolder(), NewHolder()};
  pen->m_penScrollHolder = apenHolders[0];
  pen->m_penTextFXHolder = apenHolders[1];
  pen->m_penCreditsHolder = apenHolders[2];
  pen->m_penHudPicFXHolder = apenHolders[3];
  pen->Initialize();
  EXPECT_EQ(pen->m_penScrollHolder, nullptr);
  EXPECT_EQ(pen->m_penTextFXHolder, nullptr);
  EXPECT_EQ(pen->m_penCreditsHolder, apenHolders[2]);
  EXPECT_EQ(pen->m_penHudPicFXHolder, apenHolders[3]);
  EXPECT_FLOAT_EQ(pen->m_tmStormStart, 99999.0f);
  EXPECT_FLOAT_EQ(pen->m_tmStormEnd, 100000.0f);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetStateCount(), 0);
  for (TIME t : {0.0f, 10.0f, 5000.0f, 99998.0f})
    EXPECT_EQ(StormAt(t), 0.0f) << t;
}

TEST_F(WorldSettingsControllerTest, StormRisesHoldsAndFades) {
  struct Case {
    TIME tmStart, tmAppear, tmEnd, tmDisappear, t;
    FLOAT fFactor;
  };
  const Case acases[] = {
      {10, 10, 100, 10, 10, 0.0f},
      {10, 10, 100, 10, 15, 0.5f},
      {10, 10, 100, 10, 50, 1.0f},
      {10, 10, 100, 10, 105, 0.5f},
      {10, 10, 100, 10, 110, 0.0f},
      {10, 10, 100, 10, 5, 0.0f},
      // Stopped before it was full: the rising ramp gives way to the falling one at the end.
      {10, 10, 12, 10, 11.95f, 0.195f},
      {10, 10, 12, 10, 12.05f, 0.995f},
      {10, 10, 12, 10, 22, 0.0f},
      // No appear time: full at once; no disappear time: gone at the end.
      {10, 0, 100, 10, 10.05f, 1.0f},
      {10, 0, 100, 10, 100, 1.0f},
      {10, 10, 100, 0, 100, 0.0f},
      {10, 10, 100, 0, 99.95f, 1.0f},
  };
  for (const Case &c : acases) {
    penWsc->m_tmStormStart = c.tmStart;
    penWsc->m_tmStormAppearTime = c.tmAppear;
    penWsc->m_tmStormEnd = c.tmEnd;
    penWsc->m_tmStormDisappearTime = c.tmDisappear;
    EXPECT_NEAR(StormAt(c.t), c.fFactor, 1e-3f)
        << c.tmStart << " " << c.tmAppear << " " << c.tmEnd << " " << c.tmDisappear << " at " << c.t;
  }
}

// The factor is taken between ticks, where the frame is drawn.
TEST_F(WorldSettingsControllerTest, StormFactorUsesTheLerpedTick) {
  penWsc->m_tmStormStart = 10.0f;
  penWsc->m_tmStormEnd = 100.0f;
  _pTimer->tm_CurrentTick = 15.05f;
  _pTimer->tm_fLerpFactor = 0.0f;
  EXPECT_NEAR(penWsc->GetStormFactor(), 0.5f, 1e-4f);
}

TEST_F(WorldSettingsControllerTest, EnvironmentHolderMustBeOfItsClass) {
  CEntity *penHolder =
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\EnvironmentParticlesHolder.ecl"));
  CEntity *penOther = NewHolder();
  const SLONG slEnv = (SLONG)offsetof(CWorldSettingsController, m_penEnvPartHolder);
  EXPECT_TRUE(penWsc->IsTargetValid(slEnv, penHolder));
  EXPECT_FALSE(penWsc->IsTargetValid(slEnv, penOther));
  EXPECT_FALSE(penWsc->IsTargetValid(slEnv, nullptr));
  EXPECT_TRUE(penWsc->IsTargetable());
  EXPECT_TRUE(penWsc->IsImportant());
}

// The hidden state goes into a saved game like the rest: a registered holder comes back registered.
TEST_F(WorldSettingsControllerTest, RegistrationAndEffectsSurviveASavedGame) {
  CEntity *penHolder = NewHolder();
  SendHolderEvent<ECredits>(penWsc, penHolder, TRUE);
  wo.HandleSentEvents();
  penWsc->m_tmShakeStarted = 3.5f;
  penWsc->m_vShakePos = FLOAT3D(1, 2, 3);
  penWsc->m_colGlaring = 0x12345600;
  CTMemoryStream strm;
  wo.Save_t(strm);
  strm.SetPos_t(0);
  CWorld woLoaded;
  woLoaded.Load_t(strm);
  CWorldSettingsController *penLoaded =
      static_cast<CWorldSettingsController *>(woLoaded.EntityFromID(penWsc->en_ulID));
  ASSERT_NE(penLoaded, nullptr);
  EXPECT_EQ(penLoaded->m_penCreditsHolder, woLoaded.EntityFromID(penHolder->en_ulID));
  EXPECT_FLOAT_EQ(penLoaded->m_tmShakeStarted, 3.5f);
  EXPECT_EQ(penLoaded->m_vShakePos, FLOAT3D(1, 2, 3));
  EXPECT_EQ(penLoaded->m_colGlaring, 0x12345600u);
  EXPECT_FLOAT_EQ(penLoaded->m_tmStormStart, 99999.0f);
}

} // namespace WorldSettingsControllerTestClasses
