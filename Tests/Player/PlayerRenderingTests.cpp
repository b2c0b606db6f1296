// How a player is seen: the body drawn from outside with what it carries.
#include "PlayerArena.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerView.h"

#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Graphics/RenderView.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class PlayerRenderingTest : public PlayerArenaTest {
protected:
  void SetUp() override {
    PlayerArenaTest::SetUp();
    Arena(FLOAT3D(0, 0, 0));
  }
  // The names of the models drawn in a view from the placement.
  std::vector<std::string> ModelsSeenFrom(const CPlacement3D &plViewer, CRaster &ra) {
    CDrawPort dp(&ra);
    CPerspectiveProjection3D pr;
    pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D((FLOAT)ra.ra_pixWidth, (FLOAT)ra.ra_pixHeight));
    pr.ViewerPlacementL() = plViewer;
    CAnyProjection3D apr;
    apr = pr;
    CEntity enViewer;
    dp.Lock();
    RenderView(wo, enViewer, apr, dp);
    dp.Unlock();
    std::vector<std::string> astrModels;
    for (const CDrawCall &dc : ra.ra_adcCalls) {
      if (dc.dc_eKind == DCK_MODEL) astrModels.emplace_back(dc.dc_strText.c_str());
    }
    return astrModels;
  }
};

TEST_F(PlayerRenderingTest, FromOutsideTheBodyIsDrawnWithTheWeaponItCarries) {
  CRaster ra(160, 120);
  // In front of the player, looking back at it.
  const std::vector<std::string> astrModels =
      ModelsSeenFrom(CPlacement3D(FLOAT3D(0, 1.2f, -4), ANGLE3D(180, 0, 0)), ra);
  auto Seen = [&](const char *strPart) {
    for (const std::string &str : astrModels)
      if (str.find(strPart) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(Seen("Player")) << ::testing::PrintToString(astrModels);
  EXPECT_TRUE(Seen("ColtItem.mdl")) << ::testing::PrintToString(astrModels);
  EXPECT_TRUE(Seen("Flare.mdl")) << ::testing::PrintToString(astrModels);
  EXPECT_FALSE(Seen("KnifeItem.mdl")) << ::testing::PrintToString(astrModels);
  EXPECT_GT(ra.CountPixels(0, 0, 159, 119, _colAttachmentMarker), 0);

  // An invisible player's body and weapon fade together for other viewers.
  pen->m_tmInvisibleUntil = _pTimer->CurrentTick() + 10.0f;
  CRaster raFaded(160, 120);
  ModelsSeenFrom(CPlacement3D(FLOAT3D(0, 1.2f, -4), ANGLE3D(180, 0, 0)), raFaded);
  EXPECT_EQ(raFaded.CountPixels(0, 0, 159, 119, _colAttachmentMarker), 0);
}

} // namespace

namespace {

TEST_F(PlayerRenderingTest, TheThirdPersonPictureShowsTheBodyFromBehind) {
  Tick(FLOAT3D(0, 0, 0), ButtonThirdPerson);
  Ticks(20);
  ASSERT_EQ(pen->m_iViewKind, PVT_THIRDPERSON);
  const CPlayerView *penView = static_cast<const CPlayerView *>(pen->m_penThirdPersonView.get());
  ASSERT_NE(penView, nullptr);
  EXPECT_GT(penView->m_fCameraDistance, 2.0f);
  EXPECT_EQ(pen->GetViewEntity(), penView);
  CRaster ra(160, 120);
  CDrawPort dp(&ra);
  dp.Lock();
  pen->RenderGameView(&dp, reinterpret_cast<void *>(std::uintptr_t(1)));
  dp.Unlock();
  bool bBody = false, bColt = false, bViewModel = false;
  for (const CDrawCall &dc : ra.ra_adcCalls) {
    if (dc.dc_eKind != DCK_MODEL) continue;
    const std::string str = dc.dc_strText.c_str();
    bBody |= str == pen->GetName().c_str();
    bColt |= str.find("ColtItem.mdl") != std::string::npos;
    bViewModel |= (dc.dc_iFlags & RMF_WEAPON) != 0;
  }
  EXPECT_TRUE(bBody);
  EXPECT_TRUE(bColt);
  // Seen from outside, the weapon is not held before the eyes.
  EXPECT_FALSE(bViewModel);
}

} // namespace
