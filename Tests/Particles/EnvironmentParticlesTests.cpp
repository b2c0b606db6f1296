// Growth, rain and snow around the viewer: the walk along the holder chain (and its end at a loop or a
// stranger), the growth cache kept per holder and draw port, the ground test of rain and snow, and the
// density, range and designer-data bounds.
#include "Support/ParticleFixture.h"

#include "common/LibraryVariables.h"
#include "presentation/BackgroundViewer.h"
#include "presentation/EnvironmentParticlesHolder.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Graphics/DrawPort.h>
#include <Engine/Models/Resources.h>

#include <algorithm>
#include <memory>

namespace {

// A height map whose every texel is one colour.
std::shared_ptr<CTextureData> FlatMap(COLOR col, INDEX ctSize = 16) {
  auto ptd = std::make_shared<CTextureData>();
  ptd->td_pixWidth = ctSize;
  ptd->td_pixHeight = ctSize;
  ptd->td_acolGradient = {col, col};
  ptd->MakeTexels();
  return ptd;
}
} // namespace

class EnvironmentTest : public ParticleTest {
protected:
  CWorldSettingsController *penWSC = nullptr;
  CMovableModelEntity *penViewer = nullptr;
  std::vector<std::shared_ptr<CTextureData>> aptdMaps;
  std::shared_ptr<CTextureData> ptdGrowth = FlatMap(0xFFFFFFFFUL, 64);
  CRaster ra{64, 48};
  std::unique_ptr<CDrawPort> pdp;
  FLOAT fDensity = 1.0f, fRange = 1.0f;

  void SetUp() override {
    ParticleTest::SetUp();
    fDensity = gfx_fEnvParticlesDensity;
    fRange = gfx_fEnvParticlesRange;
    CBackgroundViewer *penBV = static_cast<CBackgroundViewer *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
    penWSC = static_cast<CWorldSettingsController *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
    penBV->m_penWorldSettingsController = penWSC;
    penBV->m_bActive = TRUE;
    penBV->Initialize();
    penViewer = Spawn(FLOAT3D(0, 0, 0));
    pdp = std::make_unique<CDrawPort>(&ra);
    // Growth takes nothing at tick 0.
    SetTime(10.0f);
    View(FLOAT3D(0, 0, 0));
  }
  void TearDown() override {
    Particle_EndSystem();
    gfx_fEnvParticlesDensity = fDensity;
    gfx_fEnvParticlesRange = fRange;
    ParticleTest::TearDown();
  }

  // The viewer stands at a place, looking along -z, and the particle system is prepared for its view.
  void View(const FLOAT3D &vPosition) {
    penViewer->SetPlacement(CPlacement3D(vPosition, ANGLE3D(0, 0, 0)));
    penViewer->en_plLastPlacement = penViewer->GetPlacement();
    CPerspectiveProjection3D pr;
    pr.ViewerPlacementL() = CPlacement3D(vPosition, ANGLE3D(0, 0, 0));
    CAnyProjection3D apr;
    apr = pr;
    Particle_PrepareSystem(pdp.get(), apr);
  }

  CEnvironmentParticlesHolder *Holder(EnvironmentParticlesHolderType eptType, const FLOATaabbox3D &box,
                                      COLOR colMap, const FLOAT3D &vPosition = FLOAT3D(0, 0, 0)) {
    CEnvironmentParticlesHolder *pen = static_cast<CEnvironmentParticlesHolder *>(wo.CreateEntity_t(
        CPlacement3D(vPosition, ANGLE3D(0, 0, 0)), CTFileName("Classes\\EnvironmentParticlesHolder.ecl")));
    pen->m_eptType = eptType;
    // The settings these tests draw with: a small radius with a narrow fade, a low-resolution map.
    pen->m_fGrowthRenderingRadius = 10.0f;
    pen->m_fGrowthRenderingRadiusFade = 2.0f;
    pen->m_bGrowthHighresMap = FALSE;
    pen->m_boxHeightMap = box;
    aptdMaps.push_back(FlatMap(colMap));
    pen->m_moHeightMap.mo_toTexture.SetData(aptdMaps.back().get());
    pen->m_moParticleTexture.mo_toTexture.SetData(ptdGrowth.get());
    // Falling at full strength from long ago.
    pen->m_tmRainStart = pen->m_tmSnowStart = -100.0f;
    pen->m_tmRainEnd = pen->m_tmSnowEnd = 1000000.0f;
    return pen;
  }
  // A growth holder over 40 by 40 units of flat ground around the origin, its cells one unit apart.
  CEnvironmentParticlesHolder *Meadow(COLOR colMap = 0x000000C8UL) {
    return Holder(EPTH_GROWTH, FLOATaabbox3D(FLOAT3D(-20, 0, -20), FLOAT3D(20, 10, 20)), colMap);
  }
  void Draw() {
    _aprcParticleCalls.clear();
    Particles_ViewerLocal(penViewer);
  }
  static INDEX Quads() { return CountParticleCalls("Particle_RenderQuad3D"); }
  static std::vector<COLOR> QuadColours() {
    std::vector<COLOR> acol;
    for (const CParticleCall *pc : Calls("Particle_RenderQuad3D"))
      acol.push_back(pc->pc_col);
    return acol;
  }
};

TEST_F(EnvironmentTest, RainStopsAtTheGroundOfItsMapAndFallsWholeOutsideIt) {
  // Ground at 8 over x 0..40; the viewer's rain spans x -20..20.
  Holder(EPTH_RAIN, FLOATaabbox3D(FLOAT3D(0, 0, -40), FLOAT3D(40, 255, 40)), 0x000008FFUL);
  penWSC->m_penEnvPartHolder = wo.wo_apenEntities.back();
  Draw();
  auto apc = Calls("Particle_RenderLine");
  ASSERT_FALSE(apc.empty());
  EXPECT_LT(apc.size(), 32u * 32u);
  INDEX ctOutside = 0, ctCut = 0;
  for (const CParticleCall *pc : apc) {
    const FLOAT3D &vTop = pc->pc_avPoints[0], &vBottom = pc->pc_avPoints[1];
    EXPECT_EQ(vTop(1), vBottom(1));
    EXPECT_GT(vTop(2), vBottom(2));
    // Map cells are 2.5 units wide, and a drop counts in the cell its distance truncates to.
    if (vTop(1) < -2.5f) {
      ctOutside++;
      EXPECT_NEAR(vTop(2) - vBottom(2), 1.75f + RandomVector(0)(2), 1e-4f);
    } else if (vTop(1) >= 0.0f) {
      EXPECT_GT(vTop(2), 8.0f);
      EXPECT_GE(vBottom(2), 8.0f - 1e-4f);
      ctCut += vBottom(2) == 8.0f ? 1 : 0;
    }
    EXPECT_FLOAT_EQ(pc->pc_afValues[0], 0.0125f);
  }
  EXPECT_GT(ctOutside, 0);
  EXPECT_GT(ctCut, 0);
}

TEST_F(EnvironmentTest, SnowLiesOnlyOverItsMapAndAboveItsGround) {
  // 16-bit ground: 0x4141 of 0xFFFF over a box 255 high is 65, amid the lowest layer of flakes.
  Holder(EPTH_SNOW, FLOATaabbox3D(FLOAT3D(0, 0, -40), FLOAT3D(40, 255, 40)), 0x004141FFUL);
  penWSC->m_penEnvPartHolder = wo.wo_apenEntities.back();
  View(FLOAT3D(0, 60, 0));
  Draw();
  auto apc = Calls("Particle_RenderSquare");
  ASSERT_FALSE(apc.empty());
  bool bCut = false;
  for (const CParticleCall *pc : apc) {
    const FLOAT3D &v = pc->pc_avPoints[0];
    // The map's cells are 2.5 units wide; a flake counts in the cell its distance truncates to.
    EXPECT_GT(v(1), -2.5f);
    EXPECT_GT(v(2), 65.0f);
    const FLOAT fFlake = 0.2f + 0.1f * RandomVector(0)(2);
    EXPECT_LE(pc->pc_afValues[0], fFlake);
    EXPECT_GE(v(2) - pc->pc_afValues[0], 65.0f - 1e-3f);
    bCut |= pc->pc_afValues[0] < fFlake - 1e-4f;
    EXPECT_EQ(pc->pc_col, 0xFFFFFFFFUL);
  }
  EXPECT_TRUE(bCut);
}

TEST_F(EnvironmentTest, TheChainIsWalkedInOrderPastNoneAndEndsAtALoopOrAStranger) {
  const FLOATaabbox3D boxAround(FLOAT3D(-50, -50, -50), FLOAT3D(50, 50, 50));
  CEnvironmentParticlesHolder *penRain = Holder(EPTH_RAIN, boxAround, 0x000000FFUL);
  CEnvironmentParticlesHolder *penNone = Holder(EPTH_NONE, boxAround, 0x000000FFUL);
  CEnvironmentParticlesHolder *penSnow = Holder(EPTH_SNOW, boxAround, 0x000000FFUL);
  // Without height maps rain and snow fall everywhere.
  for (CEnvironmentParticlesHolder *pen : {penRain, penSnow})
    pen->m_moHeightMap.mo_toTexture.SetData(nullptr);
  penWSC->m_penEnvPartHolder = penRain;
  penRain->m_penNextHolder = penNone;
  penNone->m_penNextHolder = penSnow;
  // Back to the first: the walk ends there instead of going round for ever.
  penSnow->m_penNextHolder = penRain;
  Draw();
  EXPECT_EQ(Lines(), 32 * 32);
  EXPECT_EQ(Squares(), 3 * 32 * 32);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_RAINDROP), Tex(PTK_SNOWDROP)}));

  // A holder that links to itself is drawn once.
  penRain->m_penNextHolder = penRain;
  Draw();
  EXPECT_EQ(Lines(), 32 * 32);
  EXPECT_EQ(Squares(), 0);

  // A link to another class ends the walk; so does a first holder of another class.
  penRain->m_penNextHolder = penViewer;
  Draw();
  EXPECT_EQ(Lines(), 32 * 32);
  penWSC->m_penEnvPartHolder = penViewer;
  Draw();
  EXPECT_TRUE(_aprcParticleCalls.empty());

  // Rain that has not started, or stopped longer ago than it fades, draws nothing; half way through its
  // fade it is drawn at half strength.
  penWSC->m_penEnvPartHolder = penRain;
  penRain->m_penNextHolder = nullptr;
  penRain->m_tmRainStart = 99999.0f;
  Draw();
  EXPECT_EQ(Lines(), 0);
  penRain->m_tmRainStart = 5.0f;
  Draw();
  ASSERT_EQ(Lines(), 32 * 32);
  EXPECT_EQ(Calls("Particle_RenderLine")[0]->pc_col & 0xFF, 127u);
}

TEST_F(EnvironmentTest, GrowthIsReusedWhileTheViewerStaysInItsCellAndRebuiltWhenItCrossesOne) {
  CEnvironmentParticlesHolder *pen = Meadow(0x000000C8UL);
  penWSC->m_penEnvPartHolder = pen;
  View(FLOAT3D(0.1f, 1, 0.1f));
  Draw();
  ASSERT_GT(Quads(), 0);
  const std::vector<COLOR> acolFirst = QuadColours();
  EXPECT_EQ(acolFirst.front() >> 8, 0xC8C8C8UL);
  // The map changes under a viewer that stays in its cell: the items are not rebuilt.
  aptdMaps.back()->td_acolGradient = {0x00000064UL, 0x00000064UL};
  aptdMaps.back()->MakeTexels();
  View(FLOAT3D(0.4f, 1, 0.3f));
  Draw();
  EXPECT_EQ(QuadColours().front() >> 8, 0xC8C8C8UL);
  // Half a cell further the snapped position changes and the items are built again from the map.
  View(FLOAT3D(0.9f, 1, 0.3f));
  Draw();
  ASSERT_GT(Quads(), 0);
  EXPECT_EQ(QuadColours().front() >> 8, 0x646464UL);
  // A second draw port keeps its own cache.
  aptdMaps.back()->td_acolGradient = {0x00000032UL, 0x00000032UL};
  aptdMaps.back()->MakeTexels();
  CDrawPort dpMirror(&ra);
  CPerspectiveProjection3D pr;
  pr.ViewerPlacementL() = CPlacement3D(FLOAT3D(0.9f, 1, 0.3f), ANGLE3D(0, 0, 0));
  CAnyProjection3D apr;
  apr = pr;
  Particle_PrepareSystem(&dpMirror, apr);
  Draw();
  EXPECT_EQ(QuadColours().front() >> 8, 0x323232UL);
  View(FLOAT3D(0.9f, 1, 0.3f));
  Draw();
  EXPECT_EQ(QuadColours().front() >> 8, 0x646464UL);
  // The holder keeps them.
  EXPECT_EQ(pen->m_lhGrowthCaches.size(), 2u);

  // Leaving the holder's area frees the cache: coming back builds it anew.
  View(FLOAT3D(500, 1, 0.3f));
  Draw();
  EXPECT_EQ(Quads(), 0);
  EXPECT_EQ(pen->m_lhGrowthCaches.size(), 1u);
  View(FLOAT3D(0.9f, 1, 0.3f));
  Draw();
  EXPECT_EQ(QuadColours().front() >> 8, 0x323232UL);
}

TEST_F(EnvironmentTest, GrowthFadesWithDepthAndIsDrawnFarToNearAsCrossedQuads) {
  CEnvironmentParticlesHolder *pen = Meadow(0x000000FFUL);
  penWSC->m_penEnvPartHolder = pen;
  Draw();
  auto apc = Calls("Particle_RenderQuad3D");
  ASSERT_GT(apc.size(), 2u);
  ASSERT_EQ(apc.size() % 2, 0u);
  FLOAT fLastDepth = 1e9f;
  for (size_t i = 0; i < apc.size(); i += 2) {
    const FLOAT3D vCentre = (apc[i]->pc_avPoints[0] + apc[i]->pc_avPoints[2]) / 2.0f;
    // In front of the viewer (looking along -z), within the radius, and never nearer than the last.
    const FLOAT fDepth = -vCentre(3);
    EXPECT_GT(fDepth, 0.0f);
    EXPECT_LT(fDepth, 10.0f);
    EXPECT_LE(fDepth, fLastDepth + 1e-3f);
    fLastDepth = fDepth;
    const ULONG ulAlpha = apc[i]->pc_col & 0xFF;
    if (fDepth < 8.0f - 1e-3f) {
      EXPECT_EQ(ulAlpha, 255u) << fDepth;
    } else if (fDepth > 8.0f + 1e-3f) {
      EXPECT_NEAR(FLOAT(ulAlpha), (10.0f - fDepth) / 2.0f * 255.0f, 1.0f) << fDepth;
    }
    EXPECT_EQ(apc[i + 1]->pc_col, apc[i]->pc_col);
  }
}

TEST_F(EnvironmentTest, SteepGroundAndGroundOutsideTheMapGrowNothing) {
  CEnvironmentParticlesHolder *pen = Meadow(0x000000FFUL);
  penWSC->m_penEnvPartHolder = pen;
  // A ramp rising 255 units over 16 texels of a 40-unit box: far steeper than 1.5.
  CTextureData &td = *aptdMaps.back();
  td.td_acolGradient = {0x000000FFUL, 0x0000FFFFUL};
  td.MakeTexels();
  pen->m_boxHeightMap = FLOATaabbox3D(FLOAT3D(-20, 0, -20), FLOAT3D(20, 255, 20));
  Draw();
  EXPECT_EQ(Quads(), 0);
  // A map that lies beside the viewer's cells grows nothing where they fall outside it.
  td.td_acolGradient = {0x000000FFUL, 0x000000FFUL};
  td.MakeTexels();
  pen->m_boxHeightMap = FLOATaabbox3D(FLOAT3D(3, 0, -20), FLOAT3D(43, 10, 20));
  View(FLOAT3D(1.4f, 1, 0));
  Draw();
  auto apc = Calls("Particle_RenderQuad3D");
  ASSERT_FALSE(apc.empty());
  for (const CParticleCall *pc : apc)
    EXPECT_GT((pc->pc_avPoints[0](1) + pc->pc_avPoints[2](1)) / 2.0f, 3.0f);
}

TEST_F(EnvironmentTest, DensityIsClampedInTheVariableAndRangeOnlyOnUse) {
  CEnvironmentParticlesHolder *pen = Meadow();
  penWSC->m_penEnvPartHolder = pen;
  gfx_fEnvParticlesDensity = 0.0f;
  Draw();
  EXPECT_EQ(Quads(), 0);
  gfx_fEnvParticlesDensity = 3.0f;
  Draw();
  EXPECT_EQ(gfx_fEnvParticlesDensity, 1.0f);
  const INDEX ctFull = Quads();
  EXPECT_GT(ctFull, 0);
  // A quarter keeps every second cell on each axis.
  gfx_fEnvParticlesDensity = 0.25f;
  Draw();
  EXPECT_GT(Quads(), ctFull / 6);
  EXPECT_LT(Quads(), ctFull / 3);

  // Range 5 acts as 2: the growth box (radius 10) is widened by 25, not 55, and the variable keeps 5.
  gfx_fEnvParticlesDensity = 1.0f;
  gfx_fEnvParticlesRange = 5.0f;
  View(FLOAT3D(0, 1, 60));
  Draw();
  EXPECT_EQ(Quads(), 0);
  View(FLOAT3D(0, 1, 25));
  Draw();
  EXPECT_GT(Quads(), 0);
  EXPECT_EQ(gfx_fEnvParticlesRange, 5.0f);
}

TEST_F(EnvironmentTest, DesignerDataCannotStallOrBreakTheGrowth) {
  CEnvironmentParticlesHolder *pen = Meadow(0x000000FFUL);
  penWSC->m_penEnvPartHolder = pen;
  // No grid spacing: no growth.
  pen->m_fGrowthRenderingStep = 0.0f;
  Draw();
  EXPECT_EQ(Quads(), 0);
  // Tiles of 0 count as one tile: the whole texture.
  pen->m_fGrowthRenderingStep = 1.0f;
  pen->m_iGrowthMapX = 0;
  pen->m_iGrowthMapY = -3;
  Draw();
  ASSERT_GT(Quads(), 0);
  for (const CParticleCall *pc : Calls("Particle_SetTexturePart"))
    EXPECT_EQ(pc->pc_aiValues, (std::vector<INDEX>{64, 64, 0, 0}));
  // A grid of millions of cells a side is cut to a bounded reach; the map grows nothing visible (alpha 0).
  aptdMaps.back()->td_acolGradient = {0x00000000UL, 0x00000000UL};
  aptdMaps.back()->MakeTexels();
  pen->m_fGrowthRenderingStep = 0.001f;
  pen->m_fGrowthRenderingRadius = 1e6f;
  pen->m_boxHeightMap = FLOATaabbox3D(FLOAT3D(-1e7f, 0, -1e7f), FLOAT3D(1e7f, 10, 1e7f));
  View(FLOAT3D(0.3f, 1, 0.3f));
  Draw();
  EXPECT_EQ(Quads(), 0);
}
