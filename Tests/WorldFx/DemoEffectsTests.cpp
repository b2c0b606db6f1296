// The demo world's effect markers as the host runs them: the portal's lightnings over its holder, the flash
// that fills the demo player's view at its peak, the shake that rolls it, and the crate that fades out and
// back in as the player's view is drawn.
#include "Support/HostSections.h"
#include "Support/TestLibrary.h"
#include "common/SessionProperties.h"
#include "particles/Particles.h"
#include "player/Player.h"
#include "world_fx/EffectMarker.h"
#include "world_fx/Effector.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cmath>
#include <vector>

namespace {

class DemoEffectsTest : public LibraryTest {
protected:
  CWorld wo;
  static void SetUpTestSuite() {
    EnsureLibraryLoaded();
    InitParticles();
  }
  static void TearDownTestSuite() { CloseParticles(); }
  void TearDown() override { wo.Clear(); }
  void RunTo(TIME tm) {
    while (wo.CurrentTime() < tm - CTimer::TickQuantum / 2) {
      wo.Tick();
    }
  }
  // The demo player's view as the host draws its picture, with the heads-up display, whose last step
  // flashes the screen.
  CRaster View(CPlayer *penPlayer) {
    CRaster ra(160, 120);
    CDrawPort dp(&ra);
    dp.Lock();
    penPlayer->RenderGameView(&dp, reinterpret_cast<void *>(1));
    dp.Unlock();
    return ra;
  }
};

TEST_F(DemoEffectsTest, TheMarkersRaiseAPortalFlashAndShakeTheViewAndFadeACrate) {
  const HostSections::CHostSections hs;
  LoadWorldFile_t(wo, CTFileName("Worlds\\Demo.world"));
  CEntity *penFrame = wo.GetEntityWithName("Portal Frame");
  CEntity *penCrate = wo.GetEntityWithName("Fading Crate");
  ASSERT_NE(penFrame, nullptr);
  ASSERT_NE(penCrate, nullptr);
  CWorldSettingsController *penWsc = GetWSC(penFrame);
  ASSERT_NE(penWsc, nullptr);

  RunTo(24.0f);
  CPlayer *penPlayer = dynamic_cast<CPlayer *>(wo.GetPlayerEntity(0));
  ASSERT_NE(penPlayer, nullptr);
  std::vector<CEffector *> apen = LiveEntities<CEffector>(wo, CEffector_DLLClass);
  ASSERT_EQ(apen.size(), 1u);
  EXPECT_EQ(apen[0]->m_eType, EFT_PORTAL_LIGHTNING);
  EXPECT_EQ(apen[0]->m_penModel.get(), penFrame);
  _aprcParticleCalls.clear();
  apen[0]->RenderParticles();
  EXPECT_GT(CountParticleCalls("Particle_RenderLine"), 0);

  // At the flash's peak the view is its colour all over but for the panels drawn over it; the same frame
  // without it is the arena's.
  RunTo(24.35f);
  EXPECT_EQ(penWsc->m_colGlaring, 0xFFF0C000UL);
  EXPECT_NEAR(penWsc->m_tmGlaringStarted, 24.1f, 1e-3f);
  EXPECT_NEAR(penWsc->m_tmGlaringEnded, 25.1f, 1e-3f);
  const CRaster raFlash = View(penPlayer);
  const TIME tmStarted = penWsc->m_tmGlaringStarted;
  penWsc->m_tmGlaringStarted = -1.0f;
  const CRaster raPlain = View(penPlayer);
  penWsc->m_tmGlaringStarted = tmStarted;
  INDEX ctFlash = 0, ctPlain = 0;
  for (INDEX j = 0; j < raFlash.ra_pixHeight; j++) {
    for (INDEX i = 0; i < raFlash.ra_pixWidth; i++) {
      ctFlash += (raFlash.GetPixel(i, j) | 0xFF) == 0xFFF0C0FFUL ? 1 : 0;
      ctPlain += (raPlain.GetPixel(i, j) | 0xFF) == 0xFFF0C0FFUL ? 1 : 0;
    }
  }
  EXPECT_GT(ctFlash, raFlash.ra_pixWidth * raFlash.ra_pixHeight * 3 / 4);
  EXPECT_EQ(ctPlain, 0);

  // The shake from by the arena rolls the player's view.
  RunTo(25.2f);
  EXPECT_NEAR(penWsc->m_tmShakeStarted, 25.1f, 1e-3f);
  EXPECT_EQ(penWsc->m_vShakePos, FLOAT3D(0, 0, 10));
  CPlacement3D plView = penPlayer->GetPlacement();
  const ANGLE aBanking = plView.pl_OrientationAngle(3);
  penPlayer->ApplyShaking(plView);
  EXPECT_GT(std::fabs(plView.pl_OrientationAngle(3) - aBanking), 0.1f);

  // The crate goes from whole to gone as the view is drawn, and comes back whole.
  const auto CrateAlpha = [&] { return AlphaOf(penCrate->GetModelObject()->GetModelColor()); };
  RunTo(26.0f);
  View(penPlayer);
  EXPECT_EQ(CrateAlpha(), 255);
  RunTo(27.0f);
  View(penPlayer);
  EXPECT_GT(CrateAlpha(), 0);
  EXPECT_LT(CrateAlpha(), 255);
  RunTo(27.7f);
  View(penPlayer);
  EXPECT_EQ(CrateAlpha(), 0);
  RunTo(28.5f);
  View(penPlayer);
  EXPECT_GT(CrateAlpha(), 0);
  EXPECT_LT(CrateAlpha(), 255);
  RunTo(29.5f);
  View(penPlayer);
  EXPECT_EQ(CrateAlpha(), 255);
  EXPECT_TRUE(LiveEntities<CEffector>(wo, CEffector_DLLClass).empty());
}

} // namespace
