// The demo world's beast and Santa as the host runs them: the big beast's death beyond the ledge shakes the
// demo player's view, and Santa, hurt in its yard, drops a small health just above itself.
#include "EnemiesFixture.h"
#include "Support/HostSections.h"
#include "common/SessionProperties.h"
#include "enemies/Beast.h"
#include "enemies/Santa.h"
#include "items/HealthItem.h"
#include "player/Player.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/World/Timer.h>

namespace {

class DemoEnemiesTest : public EnemiesTestClasses::EnemiesTest {
protected:
  void RunTo(TIME tm) {
    while (wo.CurrentTime() < tm - CTimer::TickQuantum / 2) {
      wo.Tick();
    }
  }
};

TEST_F(DemoEnemiesTest, TheBeastsDeathShakesTheViewAndSantaDropsItsGift) {
  const HostSections::CHostSections hs;
  LoadWorldFile_t(wo, CTFileName("Worlds\\Demo.world"));
  CSanta *penSanta = VX_AS(CSanta, wo.GetEntityWithName("Santa"));
  CEntity *penGift = wo.GetEntityWithName("Santa Gift");
  CBeast *penBeast = VX_AS(CBeast, wo.GetEntityWithName("Beast"));
  ASSERT_NE(penSanta, nullptr);
  ASSERT_NE(penGift, nullptr);
  ASSERT_NE(penBeast, nullptr);
  EXPECT_EQ(penBeast->m_bcType, BT_BIG);

  RunTo(12.1f);
  std::vector<CHealthItem *> apenCopies;
  for (CEntity *pen : wo.wo_apenEntities) {
    CHealthItem *penItem = VX_AS(CHealthItem, pen);
    if (penItem != nullptr && pen != penGift && !pen->IsDestroyed() &&
        (pen->GetPlacement().pl_PositionVector - penSanta->GetPlacement().pl_PositionVector).Length() < 3.0f)
      apenCopies.push_back(penItem);
  }
  ASSERT_EQ(apenCopies.size(), 1U);
  EXPECT_EQ(apenCopies[0]->m_EhitType, static_cast<CHealthItem *>(penGift)->m_EhitType);

  CWorldSettingsController *penWsc = GetWSC(penBeast);
  ASSERT_NE(penWsc, nullptr);
  CPlayer *penPlayer = dynamic_cast<CPlayer *>(wo.GetPlayerEntity(0));
  ASSERT_NE(penPlayer, nullptr);
  // The shakes from where the beast lies, 0.9 s and 2.3 s after it is felled at 20 s; 0.1 s into each the
  // player's view rolls.
  for (const auto &[tmShake, fStrength] : {std::pair{20.9f, 2.0f}, std::pair{22.3f, 5.0f}}) {
    RunTo(tmShake + 0.1f);
    EXPECT_NEAR(penWsc->m_tmShakeStarted, tmShake, 0.051f);
    EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityY, 0.1f * fStrength);
    EXPECT_EQ(penWsc->m_vShakePos, penBeast->GetPlacement().pl_PositionVector);
    CPlacement3D plView = penPlayer->GetPlacement();
    ASSERT_LT((plView.pl_PositionVector - penWsc->m_vShakePos).Length(), penWsc->m_fShakeFalloff);
    const ANGLE aBanking = plView.pl_OrientationAngle(3);
    penPlayer->ApplyShaking(plView);
    EXPECT_GT(std::fabs(plView.pl_OrientationAngle(3) - aBanking), 0.1f) << tmShake;
  }
}

} // namespace
