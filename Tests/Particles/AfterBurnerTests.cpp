// After-burners along the last positions (their sprites kept with the positions as these age, coloured and
// sized by the gradient's rows), the head and its fades, the rocket motor's passes and the meteor's streak.
#include "Support/ParticleFixture.h"

#include "common/EntityFrame.h"
#include "world_fx/PyramidSpaceShip.h"

#include <Engine/Models/Resources.h>

#include <cmath>

class AfterBurnerTest : public ParticleTest {
protected:
  bool m_bTexturesChanged = false;

  void TearDown() override {
    ParticleTest::TearDown();
    if (m_bTexturesChanged) {
      // Back to the shared textures as loaded, with the same tables.
      CloseParticles();
      _pResourceStock->Clear();
      std::srand(1);
      InitParticles();
    }
  }
  // A gradient with rows of its own: colour rows 0 blue, 1 green, 2 red; size rows 4 at a half, 8 at a
  // quarter, 12 a ramp from 0 to 1.
  void DescribeRows(ParticleTextureKey ptk) {
    _pResourceStock->Describe_t(CTFileName(ParticleTextureFileOf(ptk).ptf_strFile, MARKER_LENGTH),
                                {{"size", "256", "16"},
                                 {"row", "0", "0x0000FFFF"},
                                 {"row", "1", "0x00FF00FF"},
                                 {"row", "2", "0xFF0000FF"},
                                 {"row", "4", "0x80000000"},
                                 {"row", "8", "0x40000000"},
                                 {"row", "12", "0x000000FF", "0xFF0000FF"}},
                                "test", 1);
    m_bTexturesChanged = true;
  }
  // A body that feels no gravity, moved one unit along x a tick from the origin.
  CEntity *Flyer(INDEX ctTicks, CDLLEntityClass *pdec = &CEntity_DLLClass) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), pdec);
    Particles_AfterBurner_Prepare(pen);
    std::vector<FLOAT3D> av;
    for (INDEX i = 1; i <= ctTicks; i++)
      av.emplace_back(FLOAT(i), 0.0f, 0.0f);
    Walk(pen, av);
    return pen;
  }
};

TEST_F(AfterBurnerTest, TrailSpritesStayWithThePositionsTheyDriftFromAsTheHistoryAges) {
  CEntity *pen = Flyer(10);
  SetTime(5.0f);
  Particles_AfterBurner(pen, 0.0f, 1.0f, 0);
  // Eleven positions: nine trail pairs of two sprites from the oldest, then four pairs of four head sprites.
  auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 2u * 9u + 16u);
  // The pair whose older end is the position recorded at x = 5 is the sixth; its drifting sprite moves away
  // from that position along a direction of its own, five units a second.
  const FLOAT tmQ = CTimer::TickQuantum;
  auto driftOf = [&](const std::vector<const CParticleCall *> &apcAt, size_t iPair, INDEX iAge, FLOAT fX) {
    return (apcAt[2 * iPair]->pc_avPoints[0] - FLOAT3D(fX, 0, 0)) / (5.0f * FLOAT(iAge) * tmQ);
  };
  const FLOAT3D vDrift = driftOf(apc, 5, 5, 5.0f);
  EXPECT_GT(vDrift.Length(), 0.0f);
  // The second sprite sits between the pair's ends.
  EXPECT_NEAR(apc[11]->pc_avPoints[0](1), 5.5f, 3.0f * 5.0f * tmQ * 0.5f + 1e-4f);

  // A tick later that position is one older and its sprite has drifted on the same way.
  Walk(pen, {FLOAT3D(11, 0, 0)});
  _aprcParticleCalls.clear();
  Particles_AfterBurner(pen, 0.0f, 1.0f, 0);
  apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 2u * 10u + 16u);
  EXPECT_NEAR((driftOf(apc, 5, 6, 5.0f) - vDrift).Length(), 0.0f, 1e-4f);
  // Its neighbour drifts another way.
  EXPECT_GT((driftOf(apc, 4, 7, 4.0f) - vDrift).Length(), 1e-3f);
}

TEST_F(AfterBurnerTest, ShortOrStillHistoriesLeaveGapsAndLongOnesAreReadAsFarAsTheRows) {
  // Two positions: no trail pair (the newest is the head's), one head pair.
  CEntity *pen = Flyer(1);
  Particles_AfterBurner(pen, 0.0f, 1.0f, 0);
  EXPECT_EQ(Squares(), 4);
  EXPECT_EQ(CountParticleCalls("Particle_Flush"), 2);

  // Standing still for a tick leaves a gap at that pair; the next pair chains from the newer position.
  CEntity *penStill = Flyer(4);
  Walk(penStill, {FLOAT3D(4, 0, 0), FLOAT3D(5, 0, 0), FLOAT3D(6, 0, 0), FLOAT3D(7, 0, 0), FLOAT3D(8, 0, 0)});
  _aprcParticleCalls.clear();
  Particles_AfterBurner(penStill, 0.0f, 1.0f, 0);
  // Ten positions, eight trail pairs, one of them still; the head's pairs all move.
  EXPECT_EQ(Squares(), 2 * 7 + 16);

  // A history another effect made 60 long is walked over its newest 32 positions only.
  CEntity *penLong = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CEntity_DLLClass);
  Particles_RunningDust_Prepare(penLong);
  std::vector<FLOAT3D> av;
  for (INDEX i = 1; i < 70; i++)
    av.emplace_back(FLOAT(i), 0.0f, 0.0f);
  Walk(penLong, av);
  ASSERT_EQ(penLong->GetLastPositions(32)->lp_ctUsed, 60);
  _aprcParticleCalls.clear();
  Particles_AfterBurner(penLong, 0.0f, 1.0f, 0);
  EXPECT_EQ(Squares(), 2 * 30 + 16);
}

TEST_F(AfterBurnerTest, TheGradientsRowsColourAndSizeTheSpritesByAge) {
  DescribeRows(PTK_AFTER_BURNER_GRADIENT_BLUE);
  CEntity *pen = Flyer(10);
  SetTime(5.0f);
  Particles_AfterBurner(pen, 0.0f, 2.0f, 1);
  const auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 2u * 9u + 16u);
  for (INDEX iPair = 0; iPair < 9; iPair++) {
    // Pair k from 9 down; its age (k + 1) ticks of the 32 the rows span.
    const INDEX k = 9 - iPair;
    const INDEX c = INDEX(255.0f * FLOAT(k + 1) / 32.0f);
    const FLOAT fRamp = FLOAT(c) / 255.0f;
    EXPECT_EQ(apc[2 * iPair]->pc_col, 0xFF0000FFu);
    EXPECT_NEAR(apc[2 * iPair]->pc_afValues[0], (fRamp * 2.5f + 0.5f) * 2.0f, 0.02f) << k;
    EXPECT_EQ(apc[2 * iPair + 1]->pc_col, 0x00FF00FFu);
    EXPECT_NEAR(apc[2 * iPair + 1]->pc_afValues[0], (64.0f / 255.0f * 2.0f + 0.5f) * 2.0f, 1e-5f);
  }
  // The sizes grow along the trail from the newest pair to the oldest.
  EXPECT_GT(apc[0]->pc_afValues[0], apc[16]->pc_afValues[0]);
  // The head: the blue row at full strength, half-size row, the four sprites of a pair from the older end.
  const CParticleCall &pcHead = *apc[18];
  EXPECT_EQ(pcHead.pc_col, MulColors(0x0000FFFF, 0xFFFFFFFF));
  EXPECT_NEAR(pcHead.pc_afValues[0], 128.0f / 255.0f * 2.0f * 2.0f, 1e-5f);
  EXPECT_EQ(Textures(),
            (std::vector<const CTextureObject *>{Tex(PTK_AFTER_BURNER), Tex(PTK_AFTER_BURNER_HEAD)}));
  EXPECT_EQ(Calls("Particle_PrepareTexture")[1]->pc_aiValues[0], INDEX(PBT_ADDALPHA));

  // Another selector reads another gradient: the plain one is white.
  _aprcParticleCalls.clear();
  Particles_AfterBurner(pen, 0.0f, 2.0f, 7);
  EXPECT_EQ(Calls("Particle_RenderSquare")[0]->pc_col, 0xFFFFFFFFu);
}

TEST_F(AfterBurnerTest, TheHeadFadesInAndTheRunFadesOutByItsAlpha) {
  CEntity *pen = Flyer(10);
  struct Case {
    FLOAT fSinceStart;
    ULONG ulHead;
  } acStarts[] = {{0.0f, 0}, {-1.0f, 0}, {0.25f, 127}, {0.5f, 255}, {1.0f, 255}, {100.0f, 255}};
  for (const Case &c : acStarts) {
    _aprcParticleCalls.clear();
    SetTime(200.0f);
    Particles_AfterBurner(pen, 200.0f - c.fSinceStart, 1.0f, 0);
    const auto apc = Calls("Particle_RenderSquare");
    ASSERT_EQ(apc.size(), 2u * 9u + 16u);
    EXPECT_EQ(apc.back()->pc_col, c.ulHead * 0x01010101u) << c.fSinceStart;
    EXPECT_EQ(apc.front()->pc_col, 0xFFFFFFFFu);
  }
  // A start of 0 is long past: full at once.
  _aprcParticleCalls.clear();
  Particles_AfterBurner(pen, 0.0f, 1.0f, 0);
  EXPECT_EQ(Calls("Particle_RenderSquare").back()->pc_col, 0xFFFFFFFFu);

  struct RunCase {
    FLOAT fLeft;
    ULONG ulAlpha;
  } acRuns[] = {{10.0f, 255}, {6.0f, 255}, {3.0f, 127}, {-1.0f, 0}};
  for (const RunCase &c : acRuns) {
    _aprcParticleCalls.clear();
    Particles_RunAfterBurner(pen, 200.0f + c.fLeft, 1.0f, 0);
    const auto apc = Calls("Particle_RenderSquare");
    ASSERT_EQ(apc.size(), 2u * 9u + 16u);
    EXPECT_EQ(apc.front()->pc_col, 0xFFFFFF00u | (255u * c.ulAlpha / 255u)) << c.fLeft;
    EXPECT_EQ(apc.back()->pc_col, 0xFFFFFF00u | c.ulAlpha) << c.fLeft;
  }
}

TEST_F(AfterBurnerTest, TheSpaceShipsExhaustHasNoHead) {
  CEntity *pen = Flyer(10, &CPyramidSpaceShip_DLLClass);
  Particles_AfterBurner(pen, 0.0f, 1.0f, 0);
  EXPECT_EQ(Squares(), 2 * 9);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_AFTER_BURNER)}));
  _aprcParticleCalls.clear();
  Particles_RunAfterBurner(pen, 1000.0f, 1.0f, 0);
  EXPECT_EQ(Squares(), 2 * 9);
}

TEST_F(AfterBurnerTest, TheRocketMotorDrawsTwoPassesOfItsCountUpItsAxis) {
  CEntity *pen = Spawn(FLOAT3D(0, 5, 0));
  SetTime(3.0f);
  // A fractional count rounds up: three particles, two sprites each, in each pass.
  Particles_RocketMotorBurning(pen, 2.5f, FLOAT3D(1, 1, 1), 1.0f, 2.5f);
  const auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 12u);
  const auto apcPrepare = Calls("Particle_PrepareTexture");
  ASSERT_EQ(apcPrepare.size(), 2u);
  EXPECT_EQ(apcPrepare[0]->pc_aiValues[0], INDEX(PBT_BLEND));
  EXPECT_EQ(apcPrepare[1]->pc_aiValues[0], INDEX(PBT_ADDALPHA));
  EXPECT_EQ(CountParticleCalls("Particle_Flush"), 2);
  // Each second sprite sits a tenth below the first; the core's sprites stay near the axis.
  for (size_t i = 0; i < apc.size(); i += 2)
    EXPECT_NEAR((apc[i]->pc_avPoints[0] - apc[i + 1]->pc_avPoints[0] - FLOAT3D(0, 0.1f, 0)).Length(), 0.0f,
                1e-4f);
  for (size_t i = 6; i < apc.size(); i++) {
    const FLOAT3D &v = apc[i]->pc_avPoints[0];
    EXPECT_LT(std::sqrt(v(1) * v(1) + v(3) * v(3)), 2.1f);
  }

  // A count past the tables' entries draws one particle per entry.
  _aprcParticleCalls.clear();
  Particles_RocketMotorBurning(pen, 0.0f, FLOAT3D(1, 1, 1), 1.0f, 1.0e9f);
  EXPECT_EQ(Squares(), 2 * 2 * RandomTableSize);

  // No count, or too far off, draws nothing.
  _aprcParticleCalls.clear();
  Particles_RocketMotorBurning(pen, 0.0f, FLOAT3D(1, 1, 1), 1.0f, 0.0f);
  Particle_SetMipFactor(13.5f);
  Particles_RocketMotorBurning(pen, 2.0f, FLOAT3D(1, 1, 1), 1.0f, 2.0f);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
}

TEST_F(AfterBurnerTest, TheMeteorsStreakRunsFromBehindToJustAhead) {
  CEntity *pen = Spawn(FLOAT3D(0, 100, 0));
  Particles_MeteorTrail(pen, 1.0f, 1.0f, FLOAT3D(0, -40, 0));
  const auto apc = Calls("Particle_RenderLine");
  ASSERT_EQ(apc.size(), 1u);
  EXPECT_NEAR((apc[0]->pc_avPoints[0] - FLOAT3D(0, 103, 0)).Length(), 0.0f, 1e-4f);
  EXPECT_NEAR((apc[0]->pc_avPoints[1] - FLOAT3D(0, 98, 0)).Length(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(apc[0]->pc_afValues[0], 3.0f);
  EXPECT_EQ(apc[0]->pc_col, 0xFFFFFFFFu);
  EXPECT_EQ(Calls("Particle_SetTexturePart")[0]->pc_aiValues, (std::vector<INDEX>{1024, 2048, 0, 0}));
  // A meteor at rest has no streak.
  _aprcParticleCalls.clear();
  Particles_MeteorTrail(pen, 1.0f, 1.0f, FLOAT3D(0, 0, 0));
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
}
