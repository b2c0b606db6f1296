// Light sources handed over by entities, and lens-flare types as data.
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Lights/LensFlare.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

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

VX_NO_PROPERTIES(CLamp);
VX_NO_COMPONENTS(CLamp);
VX_STATES(CLamp){
    VX_STATE(1, -1, Main),
};
VX_CLASS_RECORD_PLAIN(CLamp, 0, 0, CEntity_DLLClass, "Lamp", "", TCI_LAMP);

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

} // namespace LightTestClasses
