// Fire over bodies: flames on a burning model's vertices (thinned by its density and size, climbing with its
// height, running through their frames), on a bare model object, and at a burning brush's points.
#include "Support/ParticleFixture.h"

#include "common/EntityFrame.h"
#include "enemies/Zevizive.h"

#include <Engine/Math/Matrix.h>
#include <Engine/Models/Resources.h>

#include <cmath>
#include <span>

namespace {
// A model description: a box and that many vertices spread up its height (the box's corners when none).
std::vector<std::vector<CTString>> ModelLines(const FLOAT3D &vMin, const FLOAT3D &vMax, INDEX ctVertices) {
  auto num = [](FLOAT f) { return CTString(std::to_string(f).c_str()); };
  std::vector<std::vector<CTString>> aastr = {
      {"box", "0", num(vMin(1)), num(vMin(2)), num(vMin(3)), num(vMax(1)), num(vMax(2)), num(vMax(3))}};
  for (INDEX i = 0; i < ctVertices; i++) {
    const FLOAT f = ctVertices > 1 ? FLOAT(i) / FLOAT(ctVertices - 1) : 0.0f;
    aastr.push_back({"vertex", num(vMin(1)), num(vMin(2) + (vMax(2) - vMin(2)) * f), num(vMin(3))});
  }
  return aastr;
}
} // namespace

class BurningTest : public ParticleTest {
protected:
  void TearDown() override {
    ParticleTest::TearDown();
    _pResourceStock->Clear();
  }
  // A skeletal body (measured through its instance's collision box) at the origin.
  CEntity *SkaBody(const char *strFile, const FLOAT3D &vMin, const FLOAT3D &vMax, INDEX ctVertices,
                   CDLLEntityClass *pdec = &CMovableModelEntity_DLLClass) {
    _pResourceStock->Describe_t(CTFileName(strFile), ModelLines(vMin, vMax, ctVertices), "test", 1);
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), pdec);
    pen->InitAsSkaModel();
    EXPECT_TRUE(pen->SetSkaModel(CTFileName(strFile)));
    return pen;
  }
};

TEST_F(BurningTest, DenseModelsAndSmallBoxesTakeFewerVertices) {
  struct Case {
    INDEX ctVertices;
    FLOAT fHalfSide;
    INDEX iStride;
  } acCases[] = {
      // Diagonals of sqrt(3) and 12.1: a small and a large box.
      {400, 0.5f, 8},
      {400, 3.5f, 2},
      {1000, 0.5f, 14},
      {1200, 3.5f, 8},
  };
  for (const Case &c : acCases) {
    CEntity *pen = SkaBody("Models\\Test\\Burning.smc", FLOAT3D(-c.fHalfSide, 0, -c.fHalfSide),
                           FLOAT3D(c.fHalfSide, 2.0f * c.fHalfSide, c.fHalfSide), c.ctVertices);
    _aprcParticleCalls.clear();
    Particles_Burning(pen, 1.0f, 1.0f);
    EXPECT_EQ(Squares(), (c.ctVertices + c.iStride - 1) / c.iStride) << c.ctVertices << " " << c.fHalfSide;
    EXPECT_TRUE(StackArray.empty());
    pen->Destroy();
  }
  // The one enemy whose flames always take every second vertex.
  CEntity *pen = SkaBody("Models\\Test\\Zevizive.smc", FLOAT3D(-0.5f, 0, -0.5f), FLOAT3D(0.5f, 1, 0.5f), 1000,
                         &CZevizive_DLLClass);
  _aprcParticleCalls.clear();
  Particles_Burning(pen, 1.0f, 1.0f);
  EXPECT_EQ(Squares(), 500);
}

TEST_F(BurningTest, FlamesClimbTheBoxAndRunThroughTheirFrames) {
  // Seven vertices up a box 1 wide and 4 tall: the stride of 6 takes the bottom and the top one.
  CEntity *pen = SkaBody("Models\\Test\\Tall.smc", FLOAT3D(-0.5f, 0, -0.5f), FLOAT3D(0.5f, 4, 0.5f), 7);
  const FLOAT fLarge = (std::sqrt(18.0f) - 2.0f) / 10.0f;
  const FLOAT fSize =
      std::pow(4.0f, 0.25f) * 2.0f / 5.0f + 0.125f + 0.125f * (fLarge + 1.0f) * (fLarge + 1.0f);
  SetTime(2.0f);
  Particles_Burning(pen, 2.0f, 0.5f);
  const auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 2u);
  // The bottom vertex burns an eighth of full height; the top one at full, lifted twice its size.
  EXPECT_NEAR(apc[0]->pc_afValues[0], fSize * 0.125f * 0.5f, 1e-5f);
  EXPECT_NEAR(apc[1]->pc_afValues[0], fSize * 0.5f, 1e-5f);
  EXPECT_NEAR(apc[1]->pc_avPoints[0](2), 4.0f + 2.0f * fSize * 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(apc[1]->pc_afValues[2], 2.0f);
  EXPECT_EQ(apc[1]->pc_col, GreyColor(127, 255));
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_FIRE)}));
  EXPECT_EQ(Calls("Particle_PrepareTexture")[0]->pc_aiValues[0], INDEX(PBT_ADD));

  // Each sprite steps one frame of the 8 x 4 sheet every sixteenth of a second, from its own offset.
  auto framesAt = [&](TIME tm) {
    _aprcParticleCalls.clear();
    SetTime(tm);
    Particles_Burning(pen, 2.0f, 0.5f);
    std::vector<INDEX> aiFrames;
    for (const CParticleCall *pc : Calls("Particle_SetTexturePart")) {
      EXPECT_EQ(pc->pc_aiValues[0], 128);
      EXPECT_EQ(pc->pc_aiValues[1], 256);
      aiFrames.push_back(pc->pc_aiValues[2] + 8 * pc->pc_aiValues[3]);
    }
    return aiFrames;
  };
  const std::vector<INDEX> aiAt0 = framesAt(10.0f);
  const std::vector<INDEX> aiLater = framesAt(10.0f + 1.0f / 16.0f);
  ASSERT_EQ(aiAt0.size(), 2u);
  const INDEX aiVertex[2] = {0, 6};
  for (size_t i = 0; i < aiAt0.size(); i++) {
    EXPECT_EQ(aiLater[i], (aiAt0[i] + 1) % 32);
    EXPECT_EQ(aiAt0[i], INDEX(32.0f * (RandomVector(aiVertex[i])(1) + 0.5f) + 160.0f) % 32);
  }
  EXPECT_EQ(framesAt(12.0f), aiAt0);
}

TEST_F(BurningTest, AFlatBoxBurnsAsIfOneUnitTall) {
  CEntity *pen = SkaBody("Models\\Test\\Flat.smc", FLOAT3D(-1, 0, -1), FLOAT3D(1, 0, 1), 0);
  _pResourceStock->Describe_t(CTFileName("Models\\Test\\Flat.smc"),
                              {{"box", "0", "-1", "0", "-1", "1", "0", "1"},
                               {"vertex", "0", "0.5", "0"},
                               {"vertex", "0", "0.5", "0"}},
                              "test", 1);
  Particles_Burning(pen, 1.0f, 1.0f);
  const auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 1u);
  // Half a unit above a box of no height is half way up a box one unit tall.
  const FLOAT fLarge = (std::sqrt(8.0f) - 2.0f) / 10.0f;
  const FLOAT fSize = 1.0f / 5.0f + 0.125f + 0.125f * (fLarge + 1.0f) * (fLarge + 1.0f);
  EXPECT_NEAR(apc[0]->pc_afValues[0], fSize * (0.125f + 0.875f * 0.5f), 1e-5f);
  EXPECT_NEAR(apc[0]->pc_avPoints[0](2), 0.5f + 2.0f * apc[0]->pc_afValues[0], 1e-5f);
}

TEST_F(BurningTest, ABareModelBurnsWhiteWhereItIsPlaced) {
  _pResourceStock->Describe_t(
      CTFileName("Models\\Test\\Torch.mdl"),
      {{"framebox", "-0.5", "0", "-0.5", "0.5", "2", "0.5"}, {"vertex", "1", "2", "0"}}, "test", 1);
  CModelObject mo;
  mo.SetData_t(CTFileName("Models\\Test\\Torch.mdl"));
  // Turned a quarter about the vertical; the top vertex burns at full size, lifted twice that.
  const CPlacement3D pl(FLOAT3D(10, 0, 0), ANGLE3D(90, 0, 0));
  Particles_Burning_Comp(&mo, 0.5f, pl);
  const auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 1u);
  EXPECT_FLOAT_EQ(apc[0]->pc_afValues[0], 0.5f);
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  const FLOAT3D vExpected = pl.pl_PositionVector + m * FLOAT3D(1, 2, 0) + FLOAT3D(0, 1, 0);
  EXPECT_NEAR((apc[0]->pc_avPoints[0] - vExpected).Length(), 0.0f, 1e-4f);
  EXPECT_EQ(apc[0]->pc_col, 0xFFFFFFFFu);
}

TEST_F(BurningTest, BrushFlamesBurnAtTheBrushsPointsOnFacesThatLookUp) {
  CEntity *penBrush = Spawn(FLOAT3D(5, 0, 0), ANGLE3D(90, 0, 0));
  CEntity *penFlame = wo.CreateEntity_t(CPlacement3D(FLOAT3D(5, 0, 0), ANGLE3D(0, 0, 0)), &CEntity_DLLClass);
  const FLOAT3D avPoints[3] = {FLOAT3D(1, 0, 0), FLOAT3D(0, 0, 1), FLOAT3D(0, 0, 0)};

  // Without a brush to burn on there is nothing to draw.
  Particles_BrushBurning(penFlame, avPoints, 3, FLOAT3D(0, 1, 0), 1.0f, 1.0f);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);

  penFlame->SetParent(penBrush);
  // A count past the points given draws only those.
  Particles_BrushBurning(penFlame, avPoints, 99, FLOAT3D(0, 1, 0), 1.0f, 2.0f);
  const auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 3u);
  const SLONG c = WrapRandomIndex(SLONG(penFlame->en_ulID));
  const FLOAT fU = 0.25f + 0.3f * RandomVector(c)(1);
  // The points turn and move with the brush; on a floor the flame rises by twice its size.
  const FLOAT3D vPoint =
      penBrush->GetPlacement().pl_PositionVector + penBrush->GetRotationMatrix() * avPoints[0];
  EXPECT_NEAR((apc[0]->pc_avPoints[0] - (vPoint + FLOAT3D(0, 2.0f * fU, 0))).Length(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(apc[0]->pc_afValues[0], fU);
  EXPECT_FLOAT_EQ(apc[0]->pc_afValues[2], 2.0f);
  EXPECT_EQ(apc[0]->pc_col >> 24, 255u);

  // A face turned down, along gravity, does not burn; on a wall the flames lean out from it.
  _aprcParticleCalls.clear();
  Particles_BrushBurning(penFlame, avPoints, 3, FLOAT3D(0, -1, 0), 1.0f, 1.0f);
  EXPECT_EQ(Squares(), 0);
  _aprcParticleCalls.clear();
  Particles_BrushBurning(penFlame, avPoints, 1, FLOAT3D(1, 0, 0), 1.0f, 1.0f);
  ASSERT_EQ(Squares(), 1);
  EXPECT_NEAR(
      (Calls("Particle_RenderSquare")[0]->pc_avPoints[0] - (vPoint + FLOAT3D(fU, 2.0f * fU, 0))).Length(),
      0.0f, 1e-4f);
  EXPECT_TRUE(StackArray.empty());
}

TEST_F(BurningTest, ADyingBodySwirlsAwayAndFadesOverItsTime) {
  CEntity *pen = SkaBody("Models\\Test\\Dying.smc", FLOAT3D(-0.5f, 0, -0.5f), FLOAT3D(0.5f, 2, 0.5f), 6);
  struct Case {
    FLOAT fAge;
    INDEX ctSquares;
    FLOAT fFade;
  } acCases[] = {{-0.1f, 0, 0},   {0.5f, 6, 0.5f},  {1.5f, 6, 1.0f},
                 {2.5f, 6, 0.5f}, {3.25f, 6, 0.0f}, {3.3f, 0, 0}};
  for (const Case &c : acCases) {
    _aprcParticleCalls.clear();
    SetTime(20.0f + c.fAge);
    Particles_Death(pen, 20.0f);
    ASSERT_EQ(Squares(), c.ctSquares) << c.fAge;
    if (c.ctSquares == 0) continue;
    const CParticleCall &pc = *Calls("Particle_RenderSquare")[0];
    EXPECT_NEAR(pc.pc_afValues[0], 0.1f * c.fFade, 1e-5f) << c.fAge;
    EXPECT_EQ(pc.pc_col, GreyColor(ULONG(INDEX(255.0f * c.fFade)), 255)) << c.fAge;
  }
  // In its first second the sparkles sit on the vertices; later the body spreads, rises and turns.
  std::vector<FLOAT3D> avVertices;
  pen->GetModelVerticesAbsolute(avVertices, 0.05f, 0.0f);
  _aprcParticleCalls.clear();
  SetTime(20.5f);
  Particles_Death(pen, 20.0f);
  EXPECT_NEAR((Calls("Particle_RenderSquare")[5]->pc_avPoints[0] - avVertices[5]).Length(), 0.0f, 1e-5f);
  _aprcParticleCalls.clear();
  SetTime(22.0f);
  Particles_Death(pen, 20.0f);
  EXPECT_GT(Calls("Particle_RenderSquare")[5]->pc_avPoints[0](2), avVertices[5](2));
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_ITEM_STAR07)}));

  // Further off, every mip-factor-th vertex; a body without a model shows nothing.
  _aprcParticleCalls.clear();
  Particle_SetMipFactor(2.5f);
  Particles_Death(pen, 20.0f);
  EXPECT_EQ(Squares(), 3);
  CEntity *penNone = Spawn(FLOAT3D(0, 0, 0));
  _aprcParticleCalls.clear();
  Particles_Death(penNone, 20.0f);
  Particles_Appearing(penNone, 20.0f);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
}

TEST_F(BurningTest, AnAppearingBodyBrightensInTwoSecondsAndFadesFromFiveToTen) {
  // A model of its box's eight corners.
  _pResourceStock->Describe_t(CTFileName("Models\\Test\\Appearing.mdl"),
                              {{"framebox", "-0.5", "0", "-0.5", "0.5", "2", "0.5"}}, "test", 1);
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  pen->InitAsModel();
  EXPECT_TRUE(pen->SetModel(CTFileName("Models\\Test\\Appearing.mdl")));
  struct Case {
    FLOAT fAge;
    INDEX ctSquares;
    FLOAT fFade;
  } acCases[] = {{1.0f, 8, 0.5f}, {2.0f, 8, 1.0f},  {5.0f, 8, 1.0f},
                 {7.5f, 8, 0.5f}, {10.0f, 8, 0.0f}, {10.5f, 0, 0}};
  for (const Case &c : acCases) {
    _aprcParticleCalls.clear();
    SetTime(30.0f + c.fAge);
    Particles_Appearing(pen, 30.0f);
    ASSERT_EQ(Squares(), c.ctSquares) << c.fAge;
    if (c.ctSquares == 0) continue;
    EXPECT_NEAR(Calls("Particle_RenderSquare")[0]->pc_afValues[0], 0.1f * c.fFade, 1e-5f) << c.fAge;
    EXPECT_EQ(Calls("Particle_RenderSquare")[0]->pc_col, GreyColor(ULONG(INDEX(255.0f * c.fFade)), 255));
  }
}
