// The fireworks: burst centres within the radius whatever the C library's rand() range, the sparks' birth
// spread, life and boost law, one advance a tick and only while drawn, bursts adding up, and sparks in flight
// kept by a saved game.
#include "Support/SaveContinue.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "world_fx/Fireworks.h"

#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class FireworksTest : public ClockedWorldTest {
protected:
  CFireworks *Make(CWorld &woIn, FLOAT fRadius) {
    LoadWorldText_t(woIn,
                    "seed 5\nentity \"Fireworks\"\n  name \"Rockets\"\n  position 10 20 30\n"
                    "  \"Random radius\" = " +
                        std::to_string(fRadius) + "\n  start\nend\n",
                    "fireworks.world");
    return VX_AS(CFireworks, woIn.GetEntityWithName("Rockets"));
  }
  void Ticks(CWorld &woIn, INDEX ct, CFireworks *penDraw = nullptr) {
    for (INDEX i = 0; i < ct; i++) {
      woIn.Tick();
      if (penDraw != nullptr) penDraw->RenderParticles();
    }
  }
  // Triggers a burst and waits out the whizz.
  void Burst(CFireworks &en) {
    en.SendEvent(ETrigger());
    Ticks(wo, INDEX(std::lround(en.GetSoundLength(CFireworks::SOUND_WHIZZ) / CTimer::TickQuantum)) + 2);
  }
};

TEST_F(FireworksTest, BurstCentresLieWithinTheRadius) {
  for (const FLOAT fRadius : {20.0f, 0.0f}) {
    SCOPED_TRACE(fRadius);
    CFireworks *pen = Make(wo, fRadius);
    ASSERT_NE(pen, nullptr);
    Ticks(wo, 2);
    const FLOAT3D vAt = pen->GetPlacement().pl_PositionVector;
    for (INDEX iBurst = 0; iBurst < 12; iBurst++) {
      Burst(*pen);
      const auto &aep = pen->m_emParticles.em_aepParticles;
      ASSERT_EQ(aep.size(), size_t(CFireworks::SparksPerBurst) * (iBurst + 1));
      // Not drawn, the newest sparks still sit at their burst's centre.
      const FLOAT3D vCentre = aep.back().ep_vPos;
      for (INDEX iAxis = 1; iAxis <= 3; iAxis++)
        EXPECT_LE(std::fabs(vCentre(iAxis) - vAt(iAxis)), fRadius / 2.0f + 1e-3f) << iBurst;
    }
    wo.Clear();
  }
}

TEST_F(FireworksTest, SparksAreBornOverTwoTicksAndLiveThreeToFiveSeconds) {
  CFireworks *pen = Make(wo, 10.0f);
  ASSERT_NE(pen, nullptr);
  Ticks(wo, 2);
  Burst(*pen);
  const TIME tmBurst = pen->m_tmExplosion;
  const auto &aep = pen->m_emParticles.em_aepParticles;
  for (const CEmittedParticle &ep : aep) {
    EXPECT_GE(ep.ep_tmEmitted, tmBurst - CTimer::TickQuantum / 128.0f);
    EXPECT_LE(ep.ep_tmEmitted, tmBurst + 2.0f * CTimer::TickQuantum + 1e-4f);
    EXPECT_GE(ep.ep_tmLife, 3.0f);
    EXPECT_LE(ep.ep_tmLife, 5.0f);
    EXPECT_NEAR(ep.ep_vSpeed.Length(), 32.0f, 1e-3f);
  }
  // In birth order, the spread covers both ticks.
  EXPECT_LT(aep.front().ep_tmEmitted, tmBurst + 0.1f * CTimer::TickQuantum);
  EXPECT_GT(aep.back().ep_tmEmitted, tmBurst + 1.9f * CTimer::TickQuantum);
}

TEST_F(FireworksTest, BoostLawSlowsTheSparksToADrift) {
  struct Case {
    TIME tmAge;
    FLOAT fSpeed;
  };
  for (const Case &c : {Case{0.0f, 60.64f}, Case{1.0f, 27.85f}, Case{3.0f, 8.226f}, Case{5.99f, 4.319f},
                        Case{6.0f, 4.0f}, Case{10.0f, 4.0f}})
    EXPECT_NEAR(CFireworks::SparkSpeed(c.tmAge), c.fSpeed, 0.01f) << c.tmAge;
}

TEST_F(FireworksTest, SparksAdvanceOnceATickAndOnlyWhileDrawn) {
  CFireworks *pen = Make(wo, 0.0f);
  ASSERT_NE(pen, nullptr);
  Ticks(wo, 2);
  Burst(*pen);
  Ticks(wo, 3);
  const FLOAT3D vBefore = pen->m_emParticles.em_aepParticles.front().ep_vPos;
  // Undrawn ticks leave them where they are.
  EXPECT_EQ(vBefore, pen->GetPlacement().pl_PositionVector);
  pen->RenderParticles();
  const FLOAT3D vOnce = pen->m_emParticles.em_aepParticles.front().ep_vPos;
  EXPECT_NE(vOnce, vBefore);
  // More frames in the same tick draw but do not move them.
  pen->RenderParticles();
  pen->RenderParticles();
  EXPECT_EQ(pen->m_emParticles.em_aepParticles.front().ep_vPos, vOnce);
  Ticks(wo, 1, pen);
  EXPECT_NE(pen->m_emParticles.em_aepParticles.front().ep_vPos, vOnce);
  // Past their life they are dropped at the next advance.
  Ticks(wo, INDEX(6.0f / CTimer::TickQuantum));
  EXPECT_EQ(pen->m_emParticles.em_aepParticles.size(), size_t(CFireworks::SparksPerBurst));
  pen->RenderParticles();
  EXPECT_TRUE(pen->m_emParticles.em_aepParticles.empty());
}

TEST_F(FireworksTest, SavedWithSparksInFlightFliesOnAsStraight) {
  CFireworks *pen = Make(wo, 15.0f);
  ASSERT_NE(pen, nullptr);
  Ticks(wo, 2);
  Burst(*pen);
  Ticks(wo, 10, pen);
  pen->SendEvent(ETrigger());
  Ticks(wo, 30, pen);
  const std::vector<UBYTE> aub = SaveContinue::Save(wo);
  CWorld woLoaded;
  SaveContinue::Load(woLoaded, aub);
  CFireworks *penLoaded = VX_AS(CFireworks, woLoaded.GetEntityWithName("Rockets"));
  ASSERT_NE(penLoaded, nullptr);
  ASSERT_EQ(penLoaded->m_emParticles.em_aepParticles.size(), pen->m_emParticles.em_aepParticles.size());
  EXPECT_EQ(SaveContinue::Save(woLoaded), aub);
  // Both fly on the same, the loaded one first (the timer is shared), then the straight one.
  const TIME tmSaved = _pTimer->CurrentTick();
  Ticks(woLoaded, 20, penLoaded);
  std::vector<CEmittedParticle> aepLoaded = penLoaded->m_emParticles.em_aepParticles;
  _pTimer->tm_CurrentTick = tmSaved;
  Ticks(wo, 20, pen);
  const auto &aep = pen->m_emParticles.em_aepParticles;
  ASSERT_EQ(aep.size(), aepLoaded.size());
  ASSERT_FALSE(aep.empty());
  for (size_t i = 0; i < aep.size(); i++) {
    EXPECT_EQ(aep[i].ep_vPos, aepLoaded[i].ep_vPos) << i;
    EXPECT_EQ(aep[i].ep_vSpeed, aepLoaded[i].ep_vSpeed) << i;
  }
  woLoaded.Clear();
}

} // namespace
