// What the view asks of the entities it does not draw: editor models are prepared (mip factor and shading)
// before any model is drawn, hidden entities are left out whole; and a parent cycle is refused.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ViewPreparationTestClasses {

// Notes every question the view asks it, in the order asked, into a list all probes share.
class CViewProbe : public CEntity {
public:
  static std::vector<std::string> astrAsked;
  void AdjustMipFactor(FLOAT &) override { astrAsked.push_back(std::string(GetName().c_str()) + " mip"); }
  BOOL AdjustShadingParameters(FLOAT3D &, COLOR &, COLOR &) override {
    astrAsked.push_back(std::string(GetName().c_str()) + " shading");
    return FALSE;
  }
  void RenderParticles() override { astrAsked.push_back(std::string(GetName().c_str()) + " particles"); }
  const CTString &GetName() const override { return m_strName; }
  BOOL Main(const CEntityEvent &) { return TRUE; }
  CTString m_strName;
};
std::vector<std::string> CViewProbe::astrAsked;
VX_TEST_DOUBLE_RECORD(CViewProbe, CEntity_DLLClass, "ViewProbe", TCI_VIEW_PROBE);

} // namespace ViewPreparationTestClasses

namespace {

using namespace ViewPreparationTestClasses;

class ViewPreparationTest : public ::testing::Test {
protected:
  CWorld wo;
  CEntity enViewer;
  void SetUp() override {
    _pConsole->Clear();
    CViewProbe::astrAsked.clear();
  }
  void TearDown() override { wo.Clear(); }
  // A probe 5 m in front of the viewer (who looks down -z), drawn as a model or an editor model.
  CViewProbe *Probe(const char *strName, bool bEditor, FLOAT fX = 0.0f) {
    auto *pen = static_cast<CViewProbe *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(fX, 0, -5), ANGLE3D(0, 0, 0)), &CViewProbe_DLLClass));
    pen->m_strName = strName;
    if (bEditor) {
      pen->InitAsEditorModel();
    } else {
      pen->InitAsModel();
    }
    pen->SetModel(CTFileName("Models\\Editor\\Axis.mdl"));
    return pen;
  }
  // The model squares drawn, by entity name.
  std::vector<std::string> Render() {
    CRaster ra(64, 48);
    CDrawPort dp(&ra);
    CPerspectiveProjection3D pr;
    pr.FOVL() = 90.0f;
    pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(64, 48));
    CAnyProjection3D apr;
    apr = pr;
    dp.Lock();
    RenderView(wo, enViewer, apr, dp);
    dp.Unlock();
    std::vector<std::string> astrDrawn;
    for (const CDrawCall &dc : ra.ra_adcCalls) {
      if (dc.dc_eKind == DCK_MODEL) astrDrawn.emplace_back(dc.dc_strText.c_str());
    }
    return astrDrawn;
  }
};

TEST_F(ViewPreparationTest, EditorModelsArePreparedFirstAndNotDrawn) {
  Probe("model", false, -1.0f);
  Probe("editor", true, 1.0f);
  const std::vector<std::string> astrDrawn = Render();
  EXPECT_EQ(astrDrawn, std::vector<std::string>({"model"}));
  EXPECT_EQ(CViewProbe::astrAsked,
            std::vector<std::string>({"editor mip", "editor shading", "model mip", "model shading",
                                      "model particles", "editor particles"}));
}

TEST_F(ViewPreparationTest, AHiddenEntityIsNeitherDrawnNorAskedNorShowsParticles) {
  for (bool bEditor : {false, true}) {
    SCOPED_TRACE(bEditor);
    wo.Clear();
    CViewProbe::astrAsked.clear();
    CViewProbe *pen = Probe("hidden", bEditor);
    pen->SetFlags(pen->GetFlags() | ENF_HIDDEN);
    EXPECT_TRUE(Render().empty());
    EXPECT_TRUE(CViewProbe::astrAsked.empty());
    // Shown again, it is back in the view.
    pen->SetFlags(pen->GetFlags() & ~ENF_HIDDEN);
    Render();
    EXPECT_FALSE(CViewProbe::astrAsked.empty());
  }
}

TEST_F(ViewPreparationTest, AParentCycleIsRefusedWithAWarningNamingBoth) {
  CViewProbe *penA = Probe("A", false);
  CViewProbe *penB = Probe("B", false);
  CViewProbe *penC = Probe("C", false);
  penB->SetParent(penA);
  penC->SetParent(penB);
  // A under its own grandchild, and an entity under itself.
  penA->SetParent(penC);
  EXPECT_EQ(penA->GetParent(), nullptr);
  EXPECT_EQ(_pConsole->CountLinesWith("Cannot make 'C' the parent of 'A'"), 1);
  penB->SetParent(penB);
  EXPECT_EQ(penB->GetParent(), penA);
  EXPECT_EQ(_pConsole->CountLinesWith("Cannot make 'B' the parent of 'B'"), 1);
  // The refused calls left the tree as it was, and placements still follow it.
  penA->SetPlacement(CPlacement3D(FLOAT3D(0, 3, -5), ANGLE3D(0, 0, 0)));
  EXPECT_EQ(penC->GetPlacement().pl_PositionVector, FLOAT3D(0, 3, -5));
}

} // namespace
