// Light sources handed over by entities, lens-flare types as data, and the flares the view draws.
#include "RenderWorldFrom.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Lights/LensFlare.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <vector>

namespace LightTestClasses {

// A carried light like the player's: flags 0xA0, hot spot 1, fall-off 2.5, yellow, with a light animation.
class CLamp : public CEntity {
public:
  CLightSource m_lsLight;
  CAnimObject m_aoLight;
  bool m_bLit = true;

  void SetupLightSource(CLensFlareType *plft) {
    CLightSource lsNew;
    lsNew.ls_ulFlags = LSF_NOSHADOWS | LSF_DYNAMIC;
    lsNew.ls_rHotSpot = 1.0f;
    lsNew.ls_rFallOff = 2.5f;
    lsNew.ls_colColor = 0xFFFFFF00;
    lsNew.ls_plftLensFlare = plft;
    lsNew.ls_paoLightAnimation = &m_aoLight;
    lsNew.ls_penEntity = this;
    m_lsLight.SetLightSource(lsNew);
  }
  CLightSource *GetLightSource() override { return m_bLit ? &m_lsLight : nullptr; }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_TEST_DOUBLE_RECORD(CLamp, CEntity_DLLClass, "Lamp", TCI_LAMP);

class LightTest : public ::testing::Test {
protected:
  CWorld m_wo;
  void SetUp() override {
    _pConsole->Clear();
    _pLightRecorder->Clear();
  }
  void TearDown() override {
    m_wo.Clear();
    _pLightRecorder->Clear();
  }
  CLamp *Make() { return static_cast<CLamp *>(m_wo.CreateEntity_t(CPlacement3D(), &CLamp_DLLClass)); }
};

TEST_F(LightTest, AnEntitysLightIsHandedOverWithItsParameters) {
  CLensFlareType lftStar;
  lftStar.NewFlares(1);
  CLamp *penLit = Make();
  CLamp *penDark = Make();
  penDark->m_bLit = false;
  m_wo.RunTicks(3);
  penLit->SetupLightSource(&lftStar);

  const std::vector<CLightSource *> apls = GatherLightSources(m_wo);
  ASSERT_EQ(apls.size(), 1u);
  const CLightSource &ls = *apls[0];
  EXPECT_EQ(&ls, &penLit->m_lsLight);
  EXPECT_EQ(ls.ls_ulFlags, 0xA0u);
  EXPECT_FLOAT_EQ(ls.ls_rHotSpot, 1.0f);
  EXPECT_FLOAT_EQ(ls.ls_rFallOff, 2.5f);
  EXPECT_EQ(ls.ls_colColor, 0xFFFFFF00u);
  EXPECT_EQ(ls.ls_ubPolygonalMask, 0);
  EXPECT_EQ(ls.ls_plftLensFlare, &lftStar);
  EXPECT_EQ(ls.ls_paoLightAnimation, &penLit->m_aoLight);
  EXPECT_EQ(ls.ls_penEntity, penLit);

  ASSERT_EQ(_pLightRecorder->lr_alhoHandOvers.size(), 1u);
  const CLightHandOver &lho = _pLightRecorder->lr_alhoHandOvers[0];
  EXPECT_EQ(lho.lho_ulEntityID, penLit->en_ulID);
  EXPECT_EQ(lho.lho_plsTarget, &penLit->m_lsLight);
  EXPECT_TRUE(lho.lho_bDiscarded);
  EXPECT_NEAR(lho.lho_tmTime, 0.15f, 1e-5f);
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty());

  // A first hand-over discards nothing; the description replaces the old one whole.
  CLightSource lsAmbient;
  lsAmbient.ls_colColor = 0x7F7F7F00;
  lsAmbient.ls_penEntity = penLit;
  penLit->m_lsLight.SetLightSourceWithNoDiscarding(lsAmbient);
  EXPECT_FALSE(_pLightRecorder->lr_alhoHandOvers.back().lho_bDiscarded);
  EXPECT_EQ(penLit->m_lsLight.ls_ulFlags, 0u);
  EXPECT_EQ(penLit->m_lsLight.ls_plftLensFlare, nullptr);
}

TEST_F(LightTest, DescriptionsWithoutEntityOrWithAnEmptyFlareWarn) {
  CLensFlareType lftEmpty;
  CLamp *pen = Make();
  pen->SetupLightSource(&lftEmpty);
  CLightSource lsOrphan;
  pen->m_lsLight.SetLightSource(lsOrphan);
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 2u);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("'Lamp' names a lens flare type that has no elements"),
            -1);
  EXPECT_NE(_pConsole->con_astrWarnings[1].FindSubstr("without its entity"), -1);
}

TEST_F(LightTest, LensFlareTypesHoldTheirElementsUntilCleared) {
  CLensFlareType lft;
  EXPECT_FLOAT_EQ(lft.lft_fGlareSize, 0.0f);
  lft.NewFlares(3);
  ASSERT_EQ(lft.FlaresCount(), 3);
  COneLensFlare &olf = lft.Flare(2);
  olf.olf_fPosition = 0.5f;
  olf.olf_fSizeAcross = olf.olf_fSizeDown = 0.2f;
  olf.olf_ulFlags = OLF_REFLECTION | OLF_FADEWITHDISTANCE;
  EXPECT_EQ(lft.Flare(2).olf_ulFlags, 6u);
  EXPECT_FLOAT_EQ(lft.Flare(0).olf_fPosition, 0.0f);
  // Making the list again starts from default elements.
  lft.NewFlares(1);
  EXPECT_EQ(lft.FlaresCount(), 1);
  EXPECT_FLOAT_EQ(lft.Flare(0).olf_fSizeAcross, 0.0f);
  lft.ClearFlares();
  EXPECT_EQ(lft.FlaresCount(), 0);
  EXPECT_THROW(lft.Flare(0), std::out_of_range);
}

// The view draws each element of a seen light's flare along the axis from the light to the screen's centre,
// added in the light's colour; a black light and one behind a brush show none.
TEST_F(LightTest, TheViewDrawsTheFlaresOfTheLightsItSees) {
  CLensFlareType lftTwo;
  lftTwo.NewFlares(2);
  lftTwo.Flare(0).olf_fSizeAcross = lftTwo.Flare(0).olf_fSizeDown = 0.1f;
  lftTwo.Flare(1).olf_fPosition = 1.0f;
  lftTwo.Flare(1).olf_fSizeAcross = lftTwo.Flare(1).olf_fSizeDown = 0.05f;
  CLamp *pen = Make();
  pen->SetPlacement(CPlacement3D(FLOAT3D(5, 0, -10), ANGLE3D(0, 0, 0)));
  pen->SetupLightSource(&lftTwo);
  auto flares = [](const CRaster &ra) {
    std::vector<CDrawCall> adc;
    for (const CDrawCall &dc : ra.ra_adcCalls) {
      if (dc.dc_eKind == DCK_LENS_FLARE) adc.push_back(dc);
    }
    return adc;
  };
  const CPlacement3D plViewer(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0));
  const CRaster ra = RenderWorldFrom(m_wo, plViewer);
  const std::vector<CDrawCall> adc = flares(ra);
  ASSERT_EQ(adc.size(), 2u);
  // 5 m to the right at 10 m in a 90-degree view: a quarter of the half-width right of the centre.
  EXPECT_NEAR((adc[0].dc_fI0 + adc[0].dc_fI1) / 2.0f, 120.0f, 0.01f);
  EXPECT_NEAR(adc[0].dc_fI1 - adc[0].dc_fI0, 16.0f, 0.01f);
  EXPECT_NEAR((adc[1].dc_fI0 + adc[1].dc_fI1) / 2.0f, 80.0f, 0.01f);
  EXPECT_NEAR((adc[1].dc_fJ0 + adc[1].dc_fJ1) / 2.0f, 60.0f, 0.01f);
  // White added to the sky saturates it.
  EXPECT_EQ(ra.GetPixel(120, 60) & 0xFFFFFF00u, 0xFFFFFF00u);

  // The same light made black shows nothing.
  CLightSource lsBlack = pen->m_lsLight;
  lsBlack.ls_colColor = 0;
  pen->m_lsLight.SetLightSource(lsBlack);
  const CRaster raBlack = RenderWorldFrom(m_wo, plViewer);
  EXPECT_TRUE(flares(raBlack).empty());
  EXPECT_NE(raBlack.GetPixel(120, 60) & 0xFFFFFF00u, 0xFFFFFF00u);

  // Lit again, behind a wall.
  pen->SetupLightSource(&lftTwo);
  m_wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-20, -5, -6), FLOAT3D(20, 5, -5))));
  const CRaster raHidden = RenderWorldFrom(m_wo, plViewer);
  EXPECT_TRUE(flares(raHidden).empty());
}

} // namespace LightTestClasses
