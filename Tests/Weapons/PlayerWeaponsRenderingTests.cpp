// The weapon in hand as its player sees it: drawn before the eyes in its own projection, mirrored for the
// second colt, lit no darker than a floor, faded while invisible, swaying, and flashing a flare for one
// frame.
#include "Support/PlayerArena.h"
#include "player/PlayerAnimator.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Graphics/RenderView.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

class PlayerWeaponsRenderingTest : public PlayerArenaTest {
protected:
  CPlayerWeapons *penWeapons = nullptr;
  CPlayerAnimator *penAnimator = nullptr;

  void SetUp() override {
    PlayerArenaTest::SetUp();
    Arena(FLOAT3D(0, 0, 0));
    penWeapons = pen->GetPlayerWeapons();
    penAnimator = pen->GetPlayerAnimator();
    _pTimer->tm_fLerpFactor = 1.0f;
    Hold(WEAPON_COLT);
  }
  void TearDown() override {
    // The spawn put its weapon into the shell's variable; other tests read its default.
    wpn_iCurrent = 0;
    PlayerArenaTest::TearDown();
  }
  void Hold(INDEX iWeapon) {
    penWeapons->m_iCurrentWeapon = (WeaponType)iWeapon;
    penWeapons->SetCurrentWeaponModel();
  }
  // The view models drawn in one rendering, with the light and ambient colours given.
  std::vector<CDrawCall> Render(COLOR colLight = 0x80808000, BOOL bRender = TRUE) {
    CRaster ra(320, 240);
    CDrawPort dp(&ra);
    CPerspectiveProjection3D pr;
    pr.FOVL() = 90.0f;
    pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(320, 240));
    dp.Lock();
    penWeapons->RenderWeaponModel(pr, &dp, FLOAT3D(0, -1, 0), colLight, 0x40404000, bRender, 0);
    dp.Unlock();
    EXPECT_FLOAT_EQ(pr.FOVR(), 90.0f);
    std::vector<CDrawCall> adc;
    for (const CDrawCall &dc : ra.ra_adcCalls)
      if (dc.dc_eKind == DCK_MODEL && (dc.dc_iFlags & RMF_WEAPON)) adc.push_back(dc);
    return adc;
  }
  // A view model's placement in the frame of the eyes.
  CPlacement3D InView(const CDrawCall &dc) {
    CPlacement3D plEyes = pen->en_plViewpoint;
    plEyes.RelativeToAbsolute(pen->GetPlacement());
    CPlacement3D pl = dc.dc_plViewer;
    pl.AbsoluteToRelative(plEyes);
    return pl;
  }
  FLOAT FlareStretch() {
    return penWeapons->m_moWeapon.GetAttachmentModel(0)
        ->amo_moModelObject.GetAttachmentModel(0)
        ->amo_moModelObject.GetStretch()(1);
  }
};

TEST_F(PlayerWeaponsRenderingTest, TheColtIsDrawnWhereTheTablesHoldItUnlessHiddenOrNone) {
  std::vector<CDrawCall> adc = Render();
  ASSERT_EQ(adc.size(), 1u);
  EXPECT_EQ(adc[0].dc_strText, CTString("Models\\Weapons\\Colt\\Colt.mdl"));
  const CPlacement3D pl = InView(adc[0]);
  EXPECT_NEAR(pl.pl_PositionVector(1), 0.19f, 1e-3f);
  EXPECT_NEAR(pl.pl_PositionVector(2), -0.21f, 1e-3f);
  EXPECT_NEAR(pl.pl_PositionVector(3), -0.1f, 1e-3f);

  // Hidden by the settings, not asked for, or no weapon: nothing drawn, but an asked-for flare is consumed.
  struct Case {
    ULONG ulSettings;
    BOOL bRender;
    INDEX iWeapon;
  };
  for (const Case &c :
       {Case{PSF_HIDEWEAPON, TRUE, WEAPON_COLT}, Case{0, FALSE, WEAPON_COLT}, Case{0, TRUE, WEAPON_NONE}}) {
    SCOPED_TRACE(testing::Message() << c.ulSettings << " " << c.bRender << " " << c.iWeapon);
    pen->en_pcCharacter.GetSettings().ps_ulFlags = c.ulSettings;
    penWeapons->m_iCurrentWeapon = (WeaponType)c.iWeapon;
    penWeapons->m_iFlare = 2;
    EXPECT_TRUE(Render(0x80808000, c.bRender).empty());
    EXPECT_EQ(penWeapons->m_iFlare, c.iWeapon == WEAPON_COLT ? 1 : 2);
  }
  pen->en_pcCharacter.GetSettings().ps_ulFlags = 0;
}

TEST_F(PlayerWeaponsRenderingTest, TheSecondColtMirrorsTheFirstAndTheShotgunHandSharesItsPlace) {
  Hold(WEAPON_DOUBLECOLT);
  std::vector<CDrawCall> adc = Render();
  ASSERT_EQ(adc.size(), 2u);
  const CPlacement3D plLeft = InView(adc[0]), plRight = InView(adc[1]);
  EXPECT_NEAR(plLeft.pl_PositionVector(1), -plRight.pl_PositionVector(1), 1e-3f);
  EXPECT_NEAR(plLeft.pl_PositionVector(2), plRight.pl_PositionVector(2), 1e-3f);
  EXPECT_NEAR(plLeft.pl_OrientationAngle(1), -plRight.pl_OrientationAngle(1), 1e-2f);
  Hold(WEAPON_DOUBLESHOTGUN);
  adc = Render();
  ASSERT_EQ(adc.size(), 2u);
  EXPECT_EQ(adc[0].dc_strText, CTString("Models\\Weapons\\DoubleShotgun\\HandWithAmmo.mdl"));
  EXPECT_LT((adc[0].dc_plViewer.pl_PositionVector - adc[1].dc_plViewer.pl_PositionVector).Length(), 1e-4f);
}

TEST_F(PlayerWeaponsRenderingTest, TheWeaponsLightHasAFloorAndInvisibilityFadesIt) {
  struct Case {
    COLOR colLight, colSeen;
  };
  for (const Case &c :
       {Case{0x00000000, RGBToColor(32, 32, 32)}, Case{RGBToColor(255, 10, 10), RGBToColor(255, 32, 32)},
        Case{RGBToColor(40, 50, 60), RGBToColor(40, 50, 60)}}) {
    const std::vector<CDrawCall> adc = Render(c.colLight);
    ASSERT_EQ(adc.size(), 1u);
    EXPECT_EQ(adc[0].dc_col, MulColors(_colModelMarker, c.colSeen | CT_OPAQUE)) << std::hex << c.colLight;
  }
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  struct Fade {
    TIME tmLeft;
    UBYTE ubAlpha;
  };
  for (const Fade &f : {Fade{10.0f, 85}, Fade{2.5f, 254}, Fade{2.0f, 85}, Fade{-1.0f, 255}}) {
    pen->m_tmInvisibleUntil = tmNow + f.tmLeft;
    const std::vector<CDrawCall> adc = Render();
    ASSERT_EQ(adc.size(), 1u);
    EXPECT_NEAR(AlphaOf(adc[0].dc_col), f.ubAlpha, 1) << f.tmLeft;
  }
  pen->m_tmInvisibleUntil = 0.0f;
}

TEST_F(PlayerWeaponsRenderingTest, AFlareShowsForOneFrameAfterAFireStateAsksForIt) {
  penWeapons->SetFlare(0, 2);
  EXPECT_EQ(penAnimator->m_iFlareState, 2);
  Render();
  EXPECT_FLOAT_EQ(FlareStretch(), 0.75f);
  EXPECT_EQ(penWeapons->m_iFlare, 1);
  Render();
  EXPECT_FLOAT_EQ(FlareStretch(), 0.0f);
  Render();
  EXPECT_FLOAT_EQ(FlareStretch(), 0.0f);
}

TEST_F(PlayerWeaponsRenderingTest, TheWeaponSwaysWithTheWalkAndALauncherPullsBackAsItCharges) {
  FLOAT3D v(0, 0, 0);
  penAnimator->m_fLastSway = penAnimator->m_fSway = 1.0f;
  penAnimator->m_fLastWeaponOffset = penAnimator->m_fWeaponOffset = 0.1f;
  penWeapons->WeaponMovingOffset(v);
  EXPECT_NEAR(v(1), -0.02f, 1e-6f);
  EXPECT_NEAR(v(2), 0.015f + 30.0f * 0.0004f, 1e-6f);
  EXPECT_FLOAT_EQ(v(3), 0.0f);

  penAnimator->m_fLastSway = penAnimator->m_fSway = 0.0f;
  penAnimator->m_fLastWeaponOffset = penAnimator->m_fWeaponOffset = 0.0f;
  Hold(WEAPON_GRENADELAUNCHER);
  penWeapons->m_fChargePullOld = 0.2f;
  penWeapons->m_fChargePull = 0.4f;
  penWeapons->m_tmChargeStart = 0.0f;
  _pTimer->tm_fLerpFactor = 0.5f;
  v = FLOAT3D(0, 0, 0);
  penWeapons->WeaponMovingOffset(v);
  EXPECT_NEAR(v(3), 0.15f, 1e-6f);
  EXPECT_NEAR(penWeapons->m_moWeapon.GetAttachmentModel(2)->amo_plRelative.pl_PositionVector(3), 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(v(1), 0.0f);
  // The tremor grows while the power builds: a quarter cycle in, x is a whole swing of t / 6.
  _pTimer->tm_fLerpFactor = 1.0f;
  const TIME t = 0.025f;
  penWeapons->m_tmChargeStart = _pTimer->GetLerpedCurrentTick() - t;
  v = FLOAT3D(0, 0, 0);
  penWeapons->WeaponMovingOffset(v);
  EXPECT_NEAR(v(1), 0.0125f * t / 6.0f, 1e-6f);
  penWeapons->m_tmChargeStart = 0.0f;
}

// Each flash turns the flare to an angle of its own, always within a circle (the C library's rand() here
// goes far beyond the fifteen bits the angle is scaled from).
TEST_F(PlayerWeaponsRenderingTest, EachFlareFlashTurnsWithinACircle) {
  std::set<FLOAT> setAngles;
  for (INDEX i = 0; i < 32; i++) {
    penWeapons->SetFlare(0, 2);
    Render();
    const FLOAT fAngle = penWeapons->m_moWeapon.GetAttachmentModel(0)
                             ->amo_moModelObject.GetAttachmentModel(0)
                             ->amo_plRelative.pl_OrientationAngle(3);
    EXPECT_GE(fAngle, 0.0f) << i;
    EXPECT_LE(fAngle, 360.0f) << i;
    setAngles.insert(fAngle);
    Render();
  }
  EXPECT_GT(setAngles.size(), 16u);
}

} // namespace
