// What the particle effects read of the engine: texels of textures, the history of an entity's last
// positions, and the view's particle pass.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/EntityFrame.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <cmath>

namespace ParticleSupportTestClasses {

// Draws a red square where it stands and remembers the mip factor it was drawn at.
class CSparkler : public CEntity {
public:
  FLOAT m_fMipFactor = -100.0f;
  INDEX m_ctDrawn = 0;
  void RenderParticles() override {
    m_fMipFactor = Particle_GetMipFactor();
    m_ctDrawn++;
    Particle_PrepareTexture(nullptr, PBT_BLEND);
    Particle_RenderSquare(GetPlacement().pl_PositionVector, 0.5f, 0.0f, 0xFF0000FF);
    Particle_Flush();
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CSparkler, CEntity_DLLClass, "Sparkler", TCI_SPARKLER);

} // namespace ParticleSupportTestClasses
using namespace ParticleSupportTestClasses;

TEST(TextureTexels, GradientRowsClampEveryRead) {
  const CTFileName fnm("Textures\\Test\\Ramp.tex");
  _pResourceStock->Describe_t(fnm, {{"size", "5", "3"}, {"gradient", "0x000000FF", "0xFF000000"}}, "test", 1);
  std::shared_ptr<CTextureData> ptd = _pResourceStock->ObtainTexture(fnm);
  EXPECT_EQ(ptd->GetTexel(0, 0), 0x000000FFu);
  EXPECT_EQ(ptd->GetTexel(4, 2), 0xFF000000u);
  EXPECT_EQ(ptd->GetTexel(2, 1), LerpColor(0x000000FF, 0xFF000000, 0.5f));
  // Columns and rows past either edge read the edge.
  EXPECT_EQ(ptd->GetTexel(-7, -1), ptd->GetTexel(0, 0));
  EXPECT_EQ(ptd->GetTexel(8191, 99), ptd->GetTexel(4, 2));
  COLOR acolRow[5] = {};
  ptd->FetchRow(-3, acolRow);
  EXPECT_EQ(acolRow[4], 0xFF000000u);
  ASSERT_NE(ptd->GetRowPointer(1000), nullptr);
  EXPECT_EQ(ptd->GetRowPointer(1000)[1], ptd->GetTexel(1, 0));
  // Without a gradient every texel is opaque white; a texture 0 wide has no row to point at.
  std::shared_ptr<CTextureData> ptdPlain =
      _pResourceStock->ObtainTexture(CTFileName("Textures\\Test\\Plain.tex"));
  EXPECT_EQ(ptdPlain->GetTexel(300, 300), 0xFFFFFFFFu);
  _pResourceStock->Describe_t(fnm, {{"size", "0", "0"}}, "test", 1);
  EXPECT_EQ(ptd->GetRowPointer(0), nullptr);
  EXPECT_EQ(ptd->GetTexel(3, 3), 0xFFFFFFFFu);
  CTString strError;
  try {
    _pResourceStock->Describe_t(fnm, {{"gradient"}}, "w.world", 4);
  } catch (const CTString &str) {
    strError = str;
  }
  EXPECT_EQ(strError, CTString("w.world:4: 'gradient': expected at least one colour"));
  _pResourceStock->Clear();
  _pConsole->Clear();
}

TEST(TextureTexels, RowsOfTheirOwnAndDataRowsReadAsNumbers) {
  const CTFileName fnm("Textures\\Test\\Data.tex");
  _pResourceStock->Describe_t(
      fnm, {{"size", "3", "6"}, {"gradient", "0x202020FF"}, {"row", "4", "0x000000FF", "0xFF00FF00"}}, "test",
      1);
  std::shared_ptr<CTextureData> ptd = _pResourceStock->ObtainTexture(fnm);
  // Row 4 has its own ramp; the rest keep the texture's gradient, also rows past the height's end.
  EXPECT_EQ(ptd->GetTexel(0, 4), 0x000000FFu);
  EXPECT_EQ(ptd->GetTexel(2, 4), 0xFF00FF00u);
  EXPECT_EQ(ptd->GetRowPointer(4)[2], 0xFF00FF00u);
  EXPECT_EQ(ptd->GetTexel(2, 3), 0x202020FFu);
  EXPECT_EQ(ptd->GetTexel(2, 99), 0x202020FFu);
  // As numbers: one channel of each texel as 0..1; columns past the width repeat the last texel.
  FLOAT afRed[5] = {}, afAlpha[5] = {}, afNone[2] = {7, 7};
  ptd->FetchRow(4, afRed, 4, 1, 5);
  ptd->FetchRow(4, afAlpha, 4, 4, 5);
  ptd->FetchRow(4, afNone, 4, 5, 2);
  EXPECT_FLOAT_EQ(afRed[0], 0.0f);
  EXPECT_NEAR(afRed[1], 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(afRed[4], 1.0f);
  EXPECT_FLOAT_EQ(afAlpha[0], 1.0f);
  EXPECT_FLOAT_EQ(afAlpha[4], 0.0f);
  EXPECT_FLOAT_EQ(afNone[1], 0.0f);
  CTString strError;
  try {
    _pResourceStock->Describe_t(fnm, {{"row", "2"}}, "w.world", 9);
  } catch (const CTString &str) {
    strError = str;
  }
  EXPECT_EQ(strError, CTString("w.world:9: 'row': expected at least one colour"));
  _pResourceStock->Clear();
}

TEST(LastPositions, APositionKeepsItsSlotAsItAges) {
  CWorld wo;
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D()), &CEntity_DLLClass);
  CLastPositions *plp = pen->GetLastPositions(4);
  for (INDEX i = 1; i <= 2; i++) {
    wo.wo_iTick = i;
    pen->SetPlacement(CPlacement3D(FLOAT3D(FLOAT(i), 0, 0), ANGLE3D()));
  }
  const INDEX iSlot = plp->GetSlot(1);
  wo.wo_iTick = 3;
  pen->SetPlacement(CPlacement3D(FLOAT3D(3, 0, 0), ANGLE3D()));
  EXPECT_EQ(plp->GetPosition(2), FLOAT3D(1, 0, 0));
  EXPECT_EQ(plp->GetSlot(2), iSlot);
  // Every slot lies in the ring; reads past what it holds clamp like positions.
  for (INDEX i = -2; i < 8; i++) {
    EXPECT_GE(plp->GetSlot(i), 0);
    EXPECT_LT(plp->GetSlot(i), plp->GetMax());
  }
  EXPECT_EQ(plp->GetSlot(99), plp->GetSlot(3));
  wo.Clear();
}

TEST(ModelVertices, SkeletalModelsGiveTheVerticesOfTheirConfiguration) {
  const CTFileName fnm("Models\\Test\\Vertices.smc");
  _pResourceStock->Describe_t(fnm, {{"vertex", "0", "1", "0"}, {"vertex", "0", "2", "0"}}, "test", 1);
  CWorld wo;
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(5, 0, 0), ANGLE3D()), &CEntity_DLLClass);
  pen->InitAsSkaModel();
  ASSERT_TRUE(pen->SetSkaModel(fnm));
  pen->GetModelInstance()->StretchModel(FLOAT3D(1, 2, 1));
  std::vector<FLOAT3D> av;
  pen->GetModelVerticesAbsolute(av, 0.0f, 0.0f);
  EXPECT_EQ(av, (std::vector<FLOAT3D>{FLOAT3D(5, 2, 0), FLOAT3D(5, 4, 0)}));
  wo.Clear();
  _pResourceStock->Clear();
}

TEST(LastPositions, OneATickFromTheFirstAsk) {
  CWorld wo;
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(1, 0, 0), ANGLE3D()), &CEntity_DLLClass);
  // Nothing is kept until asked for; then the history starts where the entity stands.
  EXPECT_EQ(pen->en_plpLastPositions, nullptr);
  CLastPositions *plp = pen->GetLastPositions(4);
  EXPECT_EQ(plp->lp_ctUsed, 1);
  EXPECT_EQ(plp->GetPosition(0), FLOAT3D(1, 0, 0));
  // Later asks return the same history whatever count they give.
  EXPECT_EQ(pen->GetLastPositions(60), plp);
  EXPECT_EQ(plp->GetMax(), 4);

  auto moveTo = [&](INDEX iTick, FLOAT fX) {
    wo.wo_iTick = iTick;
    pen->SetPlacement(CPlacement3D(FLOAT3D(fX, 0, 0), ANGLE3D()));
  };
  moveTo(1, 2.0f);
  // Twice in one tick: the tick keeps the last.
  moveTo(2, 2.5f);
  moveTo(2, 3.0f);
  EXPECT_EQ(plp->lp_ctUsed, 3);
  EXPECT_EQ(plp->GetPosition(0), FLOAT3D(3, 0, 0));
  EXPECT_EQ(plp->GetPosition(1), FLOAT3D(2, 0, 0));
  // Ticks it stood still repeat where it stood, also when it is only asked.
  wo.wo_iTick = 4;
  pen->GetLastPositions(4);
  EXPECT_EQ(plp->lp_ctUsed, 4);
  EXPECT_EQ(plp->GetPosition(0), FLOAT3D(3, 0, 0));
  EXPECT_EQ(plp->GetPosition(1), FLOAT3D(3, 0, 0));
  EXPECT_EQ(plp->GetPosition(2), FLOAT3D(3, 0, 0));
  EXPECT_EQ(plp->GetPosition(3), FLOAT3D(2, 0, 0));
  // Reads past what it holds give the oldest; a long stand fills it whole.
  EXPECT_EQ(plp->GetPosition(99), plp->GetPosition(3));
  EXPECT_EQ(plp->GetPosition(-1), plp->GetPosition(0));
  moveTo(1000, 7.0f);
  EXPECT_EQ(plp->lp_ctUsed, 4);
  EXPECT_EQ(plp->GetPosition(0), FLOAT3D(7, 0, 0));
  EXPECT_EQ(plp->GetPosition(1), FLOAT3D(3, 0, 0));
  EXPECT_EQ(plp->GetPosition(3), FLOAT3D(3, 0, 0));
  wo.Clear();
}

TEST(ParticlePass, TheViewDrawsEveryEntitysParticlesWithItsMipFactor) {
  CWorld wo;
  CEntity *penViewer = wo.CreateEntity_t(CPlacement3D(), &CEntity_DLLClass);
  auto *penNear = static_cast<CSparkler *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -8), ANGLE3D()), &CSparkler_DLLClass));
  auto *penFar = static_cast<CSparkler *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -64), ANGLE3D()), &CSparkler_DLLClass));
  auto *penGone = static_cast<CSparkler *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -4), ANGLE3D()), &CSparkler_DLLClass));
  CEntityPointer penKept(penGone);
  penGone->Destroy();
  CRaster ra(640, 480);
  CDrawPort dp(&ra);
  CPerspectiveProjection3D pr;
  pr.FOVL() = 90.0f;
  pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(640, 480));
  CAnyProjection3D apr;
  apr = pr;
  _aprcParticleCalls.clear();
  dp.Lock();
  RenderView(wo, *penViewer, apr, dp);
  dp.Unlock();
  EXPECT_EQ(penNear->m_ctDrawn, 1);
  EXPECT_EQ(penFar->m_ctDrawn, 1);
  EXPECT_EQ(penGone->m_ctDrawn, 0);
  EXPECT_NEAR(penNear->m_fMipFactor, 3.0f, 1e-4f);
  EXPECT_NEAR(penFar->m_fMipFactor, 6.0f, 1e-4f);
  // A system for each entity, the viewer too.
  EXPECT_EQ(CountParticleCalls("Particle_PrepareSystem"), 3);
  EXPECT_EQ(CountParticleCalls("Particle_EndSystem"), 3);
  // The near square: half a metre at 8 m in a 640-pixel view is 20 pixels each side of the centre.
  EXPECT_EQ(ra.GetPixel(320, 240), C_RED | 0xFF);
  EXPECT_EQ(ra.CountPixels(300, 220, 339, 259, C_RED | 0xFF), 40 * 40);
  _aprcParticleCalls.clear();
  wo.Clear();
}

TEST(ParticlePass, BlendTypesMixIntoThePixels) {
  const struct {
    CRaster::PixelMix pm;
    COLOR colSource, colResult;
  } acCases[] = {
      {CRaster::PM_BLEND, 0xFF000080, 0xC04040FF},    {CRaster::PM_ADD, 0x40404000, 0xC0C0C0FF},
      {CRaster::PM_ADD, 0xFFFFFFFF, 0xFFFFFFFF},      {CRaster::PM_ADDALPHA, 0xFF000080, 0xFF8080FF},
      {CRaster::PM_MULTIPLY, 0x000000FF, 0x000000FF}, {CRaster::PM_MULTIPLY, 0x00000000, 0x808080FF},
      {CRaster::PM_MULTIPLY, 0x80808080, 0x606060FF},
  };
  for (const auto &c : acCases) {
    CRaster ra(1, 1);
    ra.SetPixel(0, 0, 0x808080FF);
    ra.MixPixel(0, 0, c.colSource, c.pm);
    EXPECT_EQ(ra.GetPixel(0, 0), c.colResult) << c.pm << " " << std::hex << c.colSource;
  }
  // A quad with a corner that is not a number, or far beyond the port, cannot break the raster.
  CRaster ra(8, 8);
  CDrawPort dp(&ra);
  dp.Lock();
  const FLOAT afNaN[4] = {0, NAN, 4, 0}, afJ[4] = {0, 0, 4, 4};
  dp.RasterQuad(afNaN, afJ, 0xFFFFFFFF);
  EXPECT_EQ(ra.CountPixels(0, 0, 7, 7, 0xFFFFFFFF), 0);
  const FLOAT afFarI[4] = {-1e30f, 1e30f, 1e30f, -1e30f}, afFarJ[4] = {-1e30f, -1e30f, 1e30f, 1e30f};
  dp.RasterQuad(afFarI, afFarJ, 0xFFFFFFFF, CRaster::PM_ADD);
  EXPECT_EQ(ra.CountPixels(0, 0, 7, 7, 0xFFFFFFFF), 64);
  dp.Unlock();
}
