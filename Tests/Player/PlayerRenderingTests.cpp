// How a player is seen and what it sees: the body drawn from outside with what it carries, and the player's
// own game view: its projection, shakes, glare, the camera's fade, the outside views and the texts.
#include "Support/PlayerArena.h"
#include "Support/TestClassIds.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerView.h"

#include "common/EntityFrame.h"
#include "common/SessionProperties.h"
#include "level/Camera.h"
#include "presentation/BackgroundViewer.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Shell.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/GfxLibrary.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Graphics/RenderView.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Places the player at the world's origin and lets a test look at it from elsewhere. The checks
// read the list of draw calls that the raster keeps, and in places count its pixels, instead of
// comparing pictures.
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
    // The viewer is a bare entity and not the player, so the body is drawn the way other viewers
    // see it.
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
  // Matches any part of a drawn model's name, so it finds a file name whatever its directory is.
  auto Seen = [&](const char *strPart) {
    for (const std::string &str : astrModels)
      if (str.find(strPart) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(Seen("Player")) << ::testing::PrintToString(astrModels);
  EXPECT_TRUE(Seen("ColtItem.mdl")) << ::testing::PrintToString(astrModels);
  EXPECT_TRUE(Seen("Flare.mdl")) << ::testing::PrintToString(astrModels);
  EXPECT_FALSE(Seen("KnifeItem.mdl")) << ::testing::PrintToString(astrModels);
  // The corners are inclusive, so 0 to 159 by 0 to 119 covers the raster. The marker colour shows
  // that the attached model really reached the pixels and not just the list of calls.
  EXPECT_GT(ra.CountPixels(0, 0, 159, 119, _colAttachmentMarker), 0);

  // An invisible player's body and weapon fade together for other viewers.
  pen->m_tmInvisibleUntil = _pTimer->CurrentTick() + 10.0f;
  CRaster raFaded(160, 120);
  ModelsSeenFrom(CPlacement3D(FLOAT3D(0, 1.2f, -4), ANGLE3D(180, 0, 0)), raFaded);
  EXPECT_EQ(raFaded.CountPixels(0, 0, 159, 119, _colAttachmentMarker), 0);
  pen->m_tmInvisibleUntil = 0.0f;

  // The engine's switch hides every model.
  gfx_bRenderModels = 0;
  CRaster raNone(160, 120);
  EXPECT_TRUE(ModelsSeenFrom(CPlacement3D(FLOAT3D(0, 1.2f, -4), ANGLE3D(180, 0, 0)), raNone).empty());
  gfx_bRenderModels = 1;
}

} // namespace

namespace {

TEST_F(PlayerRenderingTest, TheThirdPersonPictureShowsTheBodyFromBehind) {
  Tick(FLOAT3D(0, 0, 0), ButtonThirdPerson);
  // The camera needs time to draw back. Until it is more than two metres away the scene would
  // still be rendered with the player as the viewer, and the body from behind could not be
  // checked.
  Ticks(20);
  ASSERT_EQ(pen->m_iViewKind, PVT_THIRDPERSON);
  const CPlayerView *penView = static_cast<const CPlayerView *>(pen->m_penThirdPersonView.get());
  ASSERT_NE(penView, nullptr);
  EXPECT_GT(penView->m_fCameraDistance, 2.0f);
  EXPECT_EQ(pen->GetViewEntity(), penView);
  CRaster ra(160, 120);
  CDrawPort dp(&ra);
  dp.Lock();
  // A non-null second argument makes this a real render, null a preview. The 1 is not the address
  // of anything and must not be followed.
  pen->RenderGameView(&dp, reinterpret_cast<void *>(std::uintptr_t(1)));
  dp.Unlock();
  bool bBody = false, bColt = false, bViewModel = false;
  for (const CDrawCall &dc : ra.ra_adcCalls) {
    if (dc.dc_eKind != DCK_MODEL) continue;
    const std::string str = dc.dc_strText.c_str();
    // The body's call carries the player's own name, so it is compared whole. The carried Colt is
    // found by its item model, and a weapon held before the eyes by the RMF_WEAPON flag.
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

namespace {

// Works on the view the player itself gets. View runs only SetupView and returns what it decided,
// while Texts renders a whole frame and returns the words in it. Both use a raster of their own,
// so calls do not mix.
class PlayerGameViewTest : public PlayerRenderingTest {
protected:
  CWorldSettingsController *penWsc = nullptr;
  void SetUp() override {
    PlayerRenderingTest::SetUp();
    // With a factor of 1 an interpolated value equals that of the current tick, so expected
    // numbers need no blending. Tests that check the blending set 0.5 themselves.
    _pTimer->tm_fLerpFactor = 1.0f;
  }
  void TearDown() override {
    // SetupView writes the limited values back into these shell variables, so without this a
    // test's settings would carry over into the next one.
    plr_fFOV = 90.0f;
    plr_fFrontClipDistance = 0.25f;
    PlayerRenderingTest::TearDown();
  }
  // Gives the world a settings controller, linked through the background viewer that the world
  // knows. Shakes and glare need it, and until it is called GetWorldGlaring has nothing to report.
  void AddController() {
    auto *penViewer = static_cast<CBackgroundViewer *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
    penWsc = static_cast<CWorldSettingsController *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
    penViewer->m_penWorldSettingsController = penWsc;
    wo.SetBackgroundViewer(penViewer);
    // Start times before 0 stand for none: the tests look back a few seconds from here.
    Idle(3.0f);
  }
  struct Setup {
    FLOAT fFOV, fClip;
    CEntity *penViewer;
    CPlacement3D plViewer;
    COLOR colBlend;
  };
  // A scene camera counts only when bCamera is TRUE, so by default the result is the player's own
  // or its outside view. The fields start zeroed, and the angle and clip distance are read back
  // from the finished projection.
  Setup View(BOOL bCamera = FALSE) {
    CRaster ra(64, 48);
    CDrawPort dp(&ra);
    CAnyProjection3D apr;
    Setup su{};
    pen->SetupView(&dp, apr, su.penViewer, su.plViewer, su.colBlend, bCamera);
    su.fFOV = apr.GetPerspective()->FOVR();
    su.fClip = apr->FrontClipDistanceR();
    return su;
  }
  // The texts the player's own view draws.
  std::vector<std::string> Texts() {
    CRaster ra(320, 240);
    CDrawPort dp(&ra);
    dp.Lock();
    // Passes null and so renders a preview: asking for the texts does not count as a real frame.
    pen->RenderGameView(&dp, nullptr);
    dp.Unlock();
    std::vector<std::string> astr;
    for (const CDrawCall &dc : ra.ra_adcCalls)
      if (dc.dc_eKind == DCK_TEXT) astr.emplace_back(dc.dc_strText.c_str());
    return astr;
  }
};

TEST_F(PlayerGameViewTest, TheFieldOfViewAndClipAreKeptInTheirLimits) {
  // The first pair after the posture is the angle the projection got and the value left in the
  // shell variable, the second pair the same for the clip distance. They differ when a value is
  // changed for this view only.
  struct Case {
    SLONG slCoop;
    FLOAT fFOVSetting, fClipSetting;
    PlayerState psPosture;
    FLOAT fFOV, fFOVStored, fClip, fClipStored;
  };
  // The angle is held between 1 and 160 and the clip distance between 0.05 and 0.5, and both are
  // stored that way. Swimming shortens only the distance in use: 0.3 becomes about 0.2 while 0.3
  // stays stored.
  const Case acases[] = {
      {1, 500.0f, 0.01f, PlayerStateStand, 160.0f, 160.0f, 0.05f, 0.05f},
      {1, 0.0f, 0.9f, PlayerStateStand, 1.0f, 1.0f, 0.5f, 0.5f},
      {1, 75.0f, 0.3f, PlayerStateSwim, 75.0f, 75.0f, 0.3f * 0.6666f, 0.3f},
      // Outside cooperative games the setting has no effect.
      {0, 75.0f, 0.25f, PlayerStateStand, 90.0f, 75.0f, 0.25f, 0.25f},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.fFOVSetting << " coop " << c.slCoop);
    SetSession(SessionCoopOffset, c.slCoop);
    plr_fFOV = c.fFOVSetting;
    plr_fFrontClipDistance = c.fClipSetting;
    pen->m_psPosture = c.psPosture;
    const Setup su = View();
    EXPECT_FLOAT_EQ(su.fFOV, c.fFOV);
    EXPECT_FLOAT_EQ(plr_fFOV, c.fFOVStored);
    EXPECT_FLOAT_EQ(su.fClip, c.fClip);
    EXPECT_FLOAT_EQ(plr_fFrontClipDistance, c.fClipStored);
  }
  pen->m_psPosture = PlayerStateStand;
  // The sniper rifle's zoom replaces the field of view in every game.
  CPlayerWeapons *penWeapons = pen->GetPlayerWeapons();
  // The last case left a game that is not cooperative, where the setting would give 90. An angle
  // of 40, half way from the last 50 to the present 30, can therefore only come from the zoom.
  penWeapons->m_iCurrentWeapon = WEAPON_SNIPER;
  penWeapons->m_fSniperLastFOV = 50.0f;
  penWeapons->m_fSniperFOV = 30.0f;
  _pTimer->tm_fLerpFactor = 0.5f;
  EXPECT_FLOAT_EQ(View().fFOV, 40.0f);
  penWeapons->m_iCurrentWeapon = WEAPON_COLT;
}

TEST_F(PlayerGameViewTest, TheWorldShakeFadesWithDistanceAndTimeAndNeedsBoth) {
  AddController();
  // The unshaken eyes are taken before any shake is set, as the reference for every lift below.
  const FLOAT3D vEyes = View().plViewer.pl_PositionVector;
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  penWsc->m_vShakePos = vEyes + FLOAT3D(0, 0, 5);
  penWsc->m_fShakeIntensityY = 1.0f;
  penWsc->m_fShakeFrequencyY = 0.25f;
  penWsc->m_fShakeFade = 1.0f;
  struct Case {
    TIME tmAgo;
    FLOAT fFalloff;
    BOOL bRising;
    FLOAT fLift;
  };
  // At a falloff of 4 the source, 5 metres away, is out of reach. The first row gives about 0.37 *
  // 0.5 = 0.18. The rising shake at 2 seconds has its full strength, e^0 = 1, but with 0.25 waves
  // a second it is half a wave in, where the sine is 0.
  const Case acases[] = {
      // One second in, a quarter wave up: faded by e^-1 in time and by half over the 5 of 10 metres.
      {1.0f, 10.0f, FALSE, std::exp(-1.0f) * 0.5f},
      {1.0f, 4.0f, FALSE, 0.0f},
      // A shake without a distance reaches nobody.
      {1.0f, 0.0f, FALSE, 0.0f},
      {1.0f, -3.0f, FALSE, 0.0f},
      // A rising shake grows as e^((T - 2) / T).
      {1.0f, 10.0f, TRUE, std::exp(-1.0f) * 0.5f},
      {2.0f, 10.0f, TRUE, 0.0f},
      // ...and has not risen at all at its very start.
      {0.0f, 10.0f, TRUE, 0.0f},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.tmAgo << " s, falloff " << c.fFalloff << " rising " << c.bRising);
    penWsc->m_tmShakeStarted = tmNow - c.tmAgo;
    penWsc->m_fShakeFalloff = c.fFalloff;
    penWsc->m_bShakeFadeIn = c.bRising;
    const FLOAT fLift = View().plViewer.pl_PositionVector(2) - vEyes(2);
    EXPECT_NEAR(fLift, c.fLift, 1e-3f);
  }
  // No shake before it starts.
  penWsc->m_tmShakeStarted = tmNow + 1.0f;
  EXPECT_NEAR(View().plViewer.pl_PositionVector(2), vEyes(2), 1e-5f);
}

TEST_F(PlayerGameViewTest, TheGlareFadesInAndOutAndTheOwnShakeMovesTheEyes) {
  // Neither a world without a controller nor a controller whose glare times are unset may tint the
  // view.
  EXPECT_EQ(pen->GetWorldGlaring(), 0UL);
  AddController();
  ASSERT_EQ(GetWSC(pen), penWsc);
  EXPECT_EQ(pen->GetWorldGlaring(), 0UL);
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  // Only the alpha is worked out; the colour passes through. The glare lasts 4 seconds with a
  // fade-in over the first 2, so 1 second in gives half of 255, cut to 0x7F.
  penWsc->m_colGlaring = 0xFF804000;
  penWsc->m_tmGlaringStarted = tmNow - 1.0f;
  penWsc->m_tmGlaringEnded = tmNow + 3.0f;
  penWsc->m_fGlaringFadeInRatio = 0.5f;
  penWsc->m_fGlaringFadeOutRatio = 0.25f;
  // Half way through the fade-in of the first half of four seconds.
  EXPECT_EQ(pen->GetWorldGlaring(), 0xFF80407FUL);
  // Two seconds in, the fade-in is over, and the fade-out takes only the last quarter, 1 second,
  // so the alpha is full.
  penWsc->m_tmGlaringStarted = tmNow - 2.0f;
  penWsc->m_tmGlaringEnded = tmNow + 2.0f;
  EXPECT_EQ(pen->GetWorldGlaring(), 0xFF8040FFUL);

  const FLOAT3D vEyes = View().plViewer.pl_PositionVector;
  pen->m_tmShakeEnd = tmNow + 1.0f;
  pen->m_fShakeAmplitude = 1.0f;
  pen->m_fShakeSpeed = 1.0f;
  // This call also stores the new offsets in the player, so it has to come before they are read.
  // With amplitude and speed at 1 the expected offset is the bare sine times 0.03.
  const FLOAT3D vShaken = View().plViewer.pl_PositionVector;
  EXPECT_FLOAT_EQ(pen->m_fShakeOffsetX, SinFast(tmNow * 3300.0f) * 0.03f);
  EXPECT_NEAR(vShaken(1) - vEyes(1), pen->m_fShakeOffsetX, 1e-5f);
  EXPECT_NEAR(vShaken(3) - vEyes(3), pen->m_fShakeOffsetZ, 1e-5f);
}

TEST_F(PlayerGameViewTest, AnOutsideViewCloserThanTwoMetresRendersWithThePlayerFromTheViewsPlace) {
  Tick(FLOAT3D(0, 0, 0), ButtonThirdPerson);
  Ticks(5);
  CPlayerView *penView = static_cast<CPlayerView *>(pen->m_penThirdPersonView.get());
  ASSERT_NE(penView, nullptr);
  CPlacement3D plView;
  penView->GetLerpedPlacement(plView);
  // The distance is set by hand and no tick follows, so the view entity has no chance to move or
  // measure it again. At 1.5 the viewer is the player although the picture is still taken from the
  // view's place; at 2.5 the view entity is the viewer itself.
  penView->m_fCameraDistance = 1.5f;
  Setup su = View();
  EXPECT_EQ(su.penViewer, pen);
  EXPECT_LT((su.plViewer.pl_PositionVector - plView.pl_PositionVector).Length(), 1e-4f);
  penView->m_fCameraDistance = 2.5f;
  EXPECT_EQ(View().penViewer, penView);
  // A zoomed scope looks from the player; weapons fire from its eyes while the outside view is used.
  pen->m_ulPlayerFlags |= PLF_SNIPERZOOMED;
  EXPECT_EQ(View().penViewer, pen);
  pen->m_ulPlayerFlags &= ~PLF_SNIPERZOOMED;
  CPlacement3D plWeapon;
  pen->GetLerpedWeaponPosition(FLOAT3D(0, 0, 0), plWeapon);
  // The viewpoint is kept relative to the player, so it must be turned into world coordinates
  // before it can be compared with the weapon's position.
  CPlacement3D plEyes = pen->en_plViewpoint;
  plEyes.RelativeToAbsolute(pen->GetPlacement());
  EXPECT_LT((plWeapon.pl_PositionVector - plEyes.pl_PositionVector).Length(), 0.05f);
  EXPECT_EQ(pen->GetViewEntity(), penView);
}

TEST_F(PlayerGameViewTest, ASceneCameraFadesBetweenItsColoursOrShowsTheFirstAtOnce) {
  auto *penCamera = static_cast<CCamera *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(3, 2, 1), ANGLE3D(0, 0, 0)), CTFileName("Classes\\Camera.ecl")));
  pen->m_penActiveCamera = penCamera;
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  penCamera->m_fFOV = 60.0f;
  penCamera->m_fLastFOV = 40.0f;
  penCamera->m_bWideScreen = FALSE;
  penCamera->m_colFade1 = 0x000000FF;
  penCamera->m_colFade2 = 0x00000000;
  penCamera->m_tmSegmentStart = tmNow - 1.0f;
  // The segment began a second ago and lasts 0.001 seconds, so it is long over, yet the first
  // colour is expected and not the second: a segment this short is not faded at all.
  penCamera->m_tmSegmentDuration = 0.001f;
  Setup su = View(TRUE);
  EXPECT_EQ(su.colBlend, 0x000000FFUL);
  EXPECT_EQ(su.penViewer, penCamera);
  EXPECT_EQ(su.plViewer.pl_PositionVector, FLOAT3D(3, 2, 1));
  // Half way between the last angle of 40 and the present 60 gives 50. The factor goes back to 1
  // afterwards, because tmNow was taken with it and the fade below is measured from that time.
  _pTimer->tm_fLerpFactor = 0.5f;
  EXPECT_FLOAT_EQ(View(TRUE).fFOV, 50.0f);
  _pTimer->tm_fLerpFactor = 1.0f;
  // One second into four is a quarter of the way from the opaque to the clear colour.
  penCamera->m_tmSegmentDuration = 4.0f;
  EXPECT_EQ(AlphaOf(View(TRUE).colBlend), LerpColor(0x000000FF, 0, 0.25f) & 0xFF);
  // Without the allow flag the camera does not take the view.
  EXPECT_EQ(View(FALSE).penViewer, pen);
  EXPECT_EQ(View(FALSE).colBlend, 0UL);

  // The game view is the camera's: its fade covers the port.
  penCamera->m_tmSegmentDuration = 0.0f;
  CRaster ra(64, 48);
  CDrawPort dp(&ra);
  dp.Lock();
  pen->RenderGameView(&dp, reinterpret_cast<void *>(std::uintptr_t(1)));
  dp.Unlock();
  // The whole port, 64 * 48 = 3072 pixels, must be opaque black, so nothing may be drawn over the
  // fade.
  EXPECT_EQ(ra.CountPixels(0, 0, 63, 47, 0x000000FF), 64 * 48);
  pen->m_penActiveCamera = nullptr;
}

TEST_F(PlayerGameViewTest, TheCentreMessageHidesThePickupNoticeWhoseValueShowsOnlyFromOne) {
  const TIME tmNow = _pTimer->CurrentTick();
  pen->m_strPickupName = "Shells";
  pen->m_tmPickupNotice = tmNow;
  // An amount of 0 leaves the bare name, and a value of 0.5 is below 1, so its line is left out.
  // Later 10 and 3 bring both, and a cooperative session drops the value line again.
  pen->m_fPickupAmount = 0.0f;
  pen->m_fPickupValue = 0.5f;
  EXPECT_EQ(Texts(), std::vector<std::string>{"Shells"});
  pen->m_fPickupAmount = 10.0f;
  pen->m_fPickupValue = 3.0f;
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Shells +10", "Value +3"}));
  SetSession(SessionCoopOffset, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Shells +10"});
  pen->m_strOverlayText = "Go!";
  pen->m_tmOverlayTextEnd = tmNow + 1.0f;
  EXPECT_EQ(Texts(), std::vector<std::string>{"Go!"});
}

TEST_F(PlayerGameViewTest, APlayerNotYetInPlayShowsTheWaitingScreen) {
  pen->m_ulPlayerFlags |= PLF_DUMMYVIEWONLY;
  CRaster ra(64, 48);
  // The raster is painted white first, so that black pixels counted below can only come from the
  // render. The 64 * 40 asked for out of 64 * 48 leaves room for the text.
  ra.ra_acolPixels.assign(ra.ra_acolPixels.size(), 0xFFFFFFFF);
  CDrawPort dp(&ra);
  dp.Lock();
  pen->RenderGameView(&dp, nullptr);
  dp.Unlock();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Tester^r connected"});
  EXPECT_GT(ra.CountPixels(0, 0, 63, 47, 0x000000FF), 64 * 40);
  SetSession(SessionSoloOffset, 1);
  EXPECT_TRUE(Texts().empty());
  pen->m_ulPlayerFlags &= ~PLF_DUMMYVIEWONLY;
}

TEST_F(PlayerGameViewTest, RealRendersCloseTogetherRaiseTheGraphicsFlag) {
  _pGfx->gl_bFramesCloseTogether = FALSE;
  CRaster ra(32, 24);
  CDrawPort dp(&ra);
  void *pvGameView = reinterpret_cast<void *>(std::uintptr_t(1));
  dp.Lock();
  // Freezes the real clock so that the gaps are exact. Frames at 100.0 and 100.5 are too far apart
  // to raise the flag. The one at 100.55 comes 0.05 after the last real one and raises it.
  _pTimer->tm_dFixedRealTime = 100.0;
  pen->RenderGameView(&dp, pvGameView);
  _pTimer->tm_dFixedRealTime = 100.5;
  pen->RenderGameView(&dp, pvGameView);
  EXPECT_FALSE(_pGfx->gl_bFramesCloseTogether);
  // A preview does not count.
  _pTimer->tm_dFixedRealTime = 100.52;
  pen->RenderGameView(&dp, nullptr);
  EXPECT_FALSE(_pGfx->gl_bFramesCloseTogether);
  _pTimer->tm_dFixedRealTime = 100.55;
  pen->RenderGameView(&dp, pvGameView);
  EXPECT_TRUE(_pGfx->gl_bFramesCloseTogether);
  dp.Unlock();
  // Clock and flag are global, so both are reset before another test runs.
  _pTimer->tm_dFixedRealTime = -1.0;
  _pGfx->gl_bFramesCloseTogether = FALSE;
}

TEST_F(PlayerGameViewTest, ALocalPredictedViewTurnsByWhatThePredictorComposed) {
  const ANGLE3D aPlain = View().plViewer.pl_OrientationAngle;
  CPlayer *penPredictor = static_cast<CPlayer *>(_pNetwork->CreatePredictor(pen));
  ASSERT_NE(penPredictor, nullptr);
  // The view is turned by the composed rotation less the applied one: heading 30 - 20 = 10 and
  // pitch 10 - 0 = 10. Only the part the simulation has not yet used is added.
  penPredictor->m_aComposedRotation = ANGLE3D(30, 10, 0);
  penPredictor->m_aAppliedRotation = ANGLE3D(20, 0, 0);
  // Without the setting the view keeps to the simulation.
  EXPECT_NEAR(View().plViewer.pl_OrientationAngle(1), aPlain(1), 1e-3f);
  pen->en_pcCharacter.GetSettings().ps_ulFlags |= PSF_PREDICTLOCALVIEW;
  const ANGLE3D aPredicted = View().plViewer.pl_OrientationAngle;
  // The heading wraps around, so the difference is normalised before it is compared.
  EXPECT_NEAR(NormalizeAngle(aPredicted(1) - aPlain(1)), 10.0f, 1e-2f);
  EXPECT_NEAR(aPredicted(2) - aPlain(2), 10.0f, 1e-2f);
  // Looking up past the limit stops at it.
  penPredictor->m_aComposedRotation = ANGLE3D(20, 200, 0);
  EXPECT_NEAR(View().plViewer.pl_OrientationAngle(2), 90.0f, 1e-2f);
  // A remote player's view is not predicted.
  _pNetwork->SetSlotLocal(0, FALSE);
  EXPECT_NEAR(View().plViewer.pl_OrientationAngle(1), aPlain(1), 1e-3f);
  _pNetwork->SetSlotLocal(0, TRUE);
  pen->en_pcCharacter.GetSettings().ps_ulFlags &= ~PSF_PREDICTLOCALVIEW;
  _pNetwork->DeletePredictors();
}

TEST_F(PlayerGameViewTest, TheOwnViewRendersTheWorldListensAndDrawsTheWeapon) {
  // Drops the listeners of earlier frames, so the last one in the list is this render's.
  _pSound->ClearRecords();
  CRaster ra(160, 120);
  CDrawPort dp(&ra);
  dp.Lock();
  pen->RenderGameView(&dp, reinterpret_cast<void *>(std::uintptr_t(1)));
  dp.Unlock();
  ASSERT_FALSE(ra.ra_adcCalls.empty());
  const CDrawCall &dcView = ra.ra_adcCalls.front();
  EXPECT_EQ(dcView.dc_eKind, DCK_VIEW);
  EXPECT_EQ(dcView.dc_penViewer, pen);
  EXPECT_FLOAT_EQ(dcView.dc_fFOV, 90.0f);
  // Both the flag and the exact file are asked for: the item model shown to others is a different
  // file and must not pass as the weapon in view.
  bool bWeapon = false;
  for (const CDrawCall &dc : ra.ra_adcCalls)
    bWeapon |= dc.dc_eKind == DCK_MODEL && (dc.dc_iFlags & RMF_WEAPON) &&
               dc.dc_strText.c_str() == std::string("Models\\Weapons\\Colt\\Colt.mdl");
  EXPECT_TRUE(bWeapon);
  // The mask is global and has to be back at 0 once the frame is done, or it would affect the next
  // one.
  EXPECT_EQ(_ulPlayerRenderingMask, 0UL);
  ASSERT_FALSE(_pSound->GetListeners().empty());
  EXPECT_EQ(_pSound->GetListeners().back().sli_penEntity, pen);
  CPlacement3D plEyes = pen->en_plViewpoint;
  plEyes.RelativeToAbsolute(pen->GetPlacement());
  EXPECT_LT((_pSound->GetListeners().back().sli_vPosition - plEyes.pl_PositionVector).Length(), 0.05f);
}

} // namespace

namespace {

// Built on the arena directly and not on the rendering tests, whose SetUp already makes an arena
// without sectors; this one needs its own sector text.
class PlayerListenerTest : public PlayerArenaTest {};

// The listener takes the environment of the sector it stands in; one the world does not have is none.
TEST_F(PlayerListenerTest, TheListenerHearsTheEnvironmentOfItsSector) {
  Arena(FLOAT3D(0, 0, 0), "sector\n  box -5 0 -5 5 3 5\n  environment 3\nend\n");
  CPlacement3D plEar(FLOAT3D(0, 1.5f, 0), ANGLE3D(0, 0, 0));
  // The sector names environment 3 before the world has such an entry, so type and size must fall
  // back to 0 instead of reading past the table.
  pen->ListenFromEntity(pen, plEar);
  EXPECT_EQ(pen->m_slListener.sli_iEnvironmentType, 0);
  EXPECT_EQ(pen->m_slListener.sli_fEnvironmentSize, 0.0f);
  // Four entries make 3 a valid index, and the same call now finds type and size. Diving then
  // changes the filter from 0 to 20.
  wo.wo_aetEnvironmentTypes.resize(4);
  wo.wo_aetEnvironmentTypes[3].et_iType = 12;
  wo.wo_aetEnvironmentTypes[3].et_fSize = 8.0f;
  pen->ListenFromEntity(pen, plEar);
  EXPECT_EQ(pen->m_slListener.sli_iEnvironmentType, 12);
  EXPECT_EQ(pen->m_slListener.sli_fEnvironmentSize, 8.0f);
  EXPECT_EQ(pen->m_slListener.sli_fFilter, 0.0f);
  pen->m_psPosture = PlayerStateDive;
  pen->ListenFromEntity(pen, plEar);
  EXPECT_EQ(pen->m_slListener.sli_fFilter, 20.0f);
  pen->m_psPosture = PlayerStateStand;
}

} // namespace
