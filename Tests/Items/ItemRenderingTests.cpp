// How items are drawn: the model and sparkles hidden from the player who took a staying item (and the console
// variables that show them again), the flare brightening with distance, and the renderer asking a model's
// entity for its mip factor.
#include "ItemFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "player/Player.h"
#include "player/PlayerHooks.h"

#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Models/ModelObject.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace ItemTestClasses;

// A model entity that keeps the mip factor the renderer asks it with and may hide itself.
class CMipRecorder : public CMovableModelEntity {
public:
  FLOAT m_fAsked = -1.0f;
  BOOL m_bHide = FALSE;
  void AdjustMipFactor(FLOAT &fMipFactor) override {
    m_fAsked = fMipFactor;
    if (m_bHide) fMipFactor = MipFactorNotDrawn;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CMipRecorder, CMovableModelEntity_DLLClass, "Mip Recorder", TCI_MIP_RECORDER);

class ItemRenderingTest : public ItemTest {
protected:
  CRaster m_ra{160, 120};
  void TearDown() override {
    _ulPlayerRenderingMask = 0;
    plr_bRenderPicked = 0;
    plr_bRenderPickedParticles = 0;
    ItemTest::TearDown();
  }
  // A frame seen from the point, looking along -z, with the rendering-player mask the player view sets.
  void Render(const FLOAT3D &vFrom, ULONG ulRenderingMask) {
    m_ra.ra_adcCalls.clear();
    _aprcParticleCalls.clear();
    CDrawPort dp(&m_ra);
    CPerspectiveProjection3D pr;
    pr.FOVL() = 90.0f;
    pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(160, 120));
    pr.ViewerPlacementL() = CPlacement3D(vFrom, ANGLE3D(0, 0, 0));
    CAnyProjection3D apr;
    apr = pr;
    CEntity enViewer;
    _ulPlayerRenderingMask = ulRenderingMask;
    dp.Lock();
    RenderView(wo, enViewer, apr, dp);
    dp.Unlock();
    _ulPlayerRenderingMask = 0;
  }
  INDEX ModelsNamed(const CTString &strName) const {
    return (INDEX)std::count_if(m_ra.ra_adcCalls.begin(), m_ra.ra_adcCalls.end(), [&](const CDrawCall &dc) {
      return dc.dc_eKind == DCK_MODEL && dc.dc_strText == strName;
    });
  }
  // Only the item draws particles in these worlds.
  static INDEX Sparkles() { return CountParticleCalls("Particle_RenderSquare"); }
};

// The player who took a staying item sees neither its model nor its sparkles, unless its console variables
// ask for them; everyone else sees both.
TEST_F(ItemRenderingTest, TakenStayingItemIsHiddenFromItsTakerOnly) {
  SetSession(SessionHealthArmourStayOffset, 1);
  CHealthItem *pen = NewHealth(HIT_SUPER, FLOAT3D(0, 0, -5));
  pen->m_strName = "Super";
  Start(pen);
  CItemTaker *penTaker = NewTaker(3, FLOAT3D(20, 0, 20));
  Touch(pen, penTaker);
  ASSERT_EQ(penTaker->m_ctTaken, 1);
  struct Case {
    const char *strWho;
    ULONG ulRenderingMask;
    INDEX bRenderPicked;
    INDEX bRenderPickedParticles;
    bool bModel;
    bool bSparkles;
  };
  const Case acases[] = {
      {"the taker", 1UL << 3, 0, 0, false, false},
      {"another player", 1UL << 4, 0, 0, true, true},
      {"no player", 0, 0, 0, true, true},
      {"the taker asking for picked models", 1UL << 3, 1, 0, true, false},
      {"the taker asking for picked sparkles", 1UL << 3, 0, 1, false, true},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWho);
    plr_bRenderPicked = c.bRenderPicked;
    plr_bRenderPickedParticles = c.bRenderPickedParticles;
    Render(FLOAT3D(0, 1, 0), c.ulRenderingMask);
    EXPECT_EQ(ModelsNamed("Super"), c.bModel ? 1 : 0);
    EXPECT_EQ(Sparkles() > 0, c.bSparkles);
  }
}

// The flare is black up close and at its brightest from mip factor 7; respawning and dropped items have none.
TEST_F(ItemRenderingTest, FlareBrightensWithTheMipFactor) {
  CHealthItem *pen = NewHealth(HIT_MEDIUM);
  Start(pen);
  struct Case {
    FLOAT fMip;
    ULONG ulGrey;
  };
  for (const Case &c : {Case{3, 0}, Case{5, 0}, Case{6, 127}, Case{7, 255}, Case{9, 255}}) {
    SCOPED_TRACE(c.fMip);
    FLOAT fMip = c.fMip;
    pen->AdjustMipFactor(fMip);
    EXPECT_EQ(fMip, c.fMip);
    const CAttachmentModelObject *pamo = pen->GetModelObject()->GetAttachmentModel(CItem::FLARE_POSITION);
    ASSERT_NE(pamo, nullptr);
    EXPECT_EQ(pamo->amo_moModelObject.GetModelColor(),
              (c.ulGrey << 24) | (c.ulGrey << 16) | (c.ulGrey << 8) | 0xFF);
  }
  for (const bool bRespawn : {true, false}) {
    CHealthItem *penBare = NewHealth(HIT_MEDIUM);
    (bRespawn ? penBare->m_bRespawn : penBare->m_bDropped) = TRUE;
    Start(penBare);
    EXPECT_EQ(penBare->GetModelObject()->GetAttachmentModel(CItem::FLARE_POSITION), nullptr);
    EXPECT_NE(penBare->ItemModel(), nullptr);
  }
}

// The renderer asks each model's entity for its mip factor, log2 of its distance x 3.2, and leaves out the
// model whose entity hides it.
TEST_F(ItemRenderingTest, RendererAsksForTheMipFactorAndLeavesHiddenModelsOut) {
  auto *penNear = static_cast<CMipRecorder *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -10), ANGLE3D()), &CMipRecorder_DLLClass));
  auto *penFar = static_cast<CMipRecorder *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -40), ANGLE3D()), &CMipRecorder_DLLClass));
  for (CMipRecorder *pen : {penNear, penFar}) {
    pen->InitAsModel();
    pen->SetModel(CTFileName("Models\\Items\\ItemHolder\\ItemHolder.mdl"));
  }
  penFar->m_bHide = TRUE;
  Render(FLOAT3D(0, 0, 0), 0);
  EXPECT_NEAR(penNear->m_fAsked, 5.0f, 1e-4f);
  EXPECT_NEAR(penFar->m_fAsked, 7.0f, 1e-4f);
  const INDEX ctModels = (INDEX)std::count_if(m_ra.ra_adcCalls.begin(), m_ra.ra_adcCalls.end(),
                                              [](const CDrawCall &dc) { return dc.dc_eKind == DCK_MODEL; });
  EXPECT_EQ(ctModels, 1);
  EXPECT_NEAR(ModelMipFactor(2.5f), 3.0f, 1e-4f);
}

// An item is lit from the same side of itself however it stands.
TEST_F(ItemRenderingTest, ItemIsLitFromItsOwnSide) {
  FLOAT3D avLight[2];
  for (INDEX i = 0; i < 2; i++) {
    CHealthItem *pen = NewHealth(HIT_SMALL);
    pen->SetPlacement(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(90.0f * FLOAT(i), 0, 0)));
    Start(pen);
    COLOR colLight = 0, colAmbient = 0;
    pen->AdjustShadingParameters(avLight[i], colLight, colAmbient);
    EXPECT_EQ(colLight, 0x40404040u);
    EXPECT_EQ(colAmbient, 0x60606060u);
    EXPECT_NEAR(avLight[i].Length(), 1.0f, 1e-5f);
  }
  EXPECT_GT((avLight[0] - avLight[1]).Length(), 0.5f);
}

} // namespace
