// Damage smoke, metal parts, running dust and dust fall.
#include "Support/ParticleFixture.h"

// Draws damage smoke, metal parts, running dust and falling dust, and reads the outcome from the
// recorded particle calls. Draws append to one shared log, so a test clears it before each draw it
// measures. The clock and the mip factor act as hidden inputs and are set before the draw that
// depends on them.
TEST_F(ParticleTest, SmokeAndPartsCountsGrowWithPower) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  const FLOATaabbox3D box(FLOAT3D(-1, 0, -1), FLOAT3D(1, 2, 1));
  const struct {
    FLOAT fPower;
    INDEX ctSmoke, ctParts;
  } acCases[] = {{0.0f, 2, 6}, {2.0f, 6, 12}, {0.5f, 3, 8}};
  // The counts fit 2 + 2 * power for smoke and 6 + 3 * power for parts: power 0.5 gives 3 puffs,
  // and 7.5 parts come out as 8.
  for (const auto &c : acCases) {
    _aprcParticleCalls.clear();
    Particles_DamageSmoke(pen, 1.0f, box, c.fPower);
    EXPECT_EQ(Squares(), c.ctSmoke) << c.fPower;
    _aprcParticleCalls.clear();
    Particles_MetalParts(pen, 1.0f, box, c.fPower);
    EXPECT_EQ(Squares(), c.ctParts) << c.fPower;
  }
  // Before the start both draw fully faded sprites.
  for (const CParticleCall *pc : Calls("Particle_RenderSquare"))
    EXPECT_EQ(Alpha(pc->pc_col), 0u);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_METAL_SPILL)}));
}

TEST_F(ParticleTest, RunningDustMarksOnlyWhereTheEntityRan) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  Particles_RunningDust_Prepare(pen);
  // Forty equal positions give a history without movement, which must raise no dust.
  Walk(pen, std::vector<FLOAT3D>(40, FLOAT3D(0, 0, 0)));
  _aprcParticleCalls.clear();
  Particles_RunningDust(pen);
  EXPECT_EQ(Squares(), 0);

  std::vector<FLOAT3D> av;
  for (INDEX i = 1; i <= 58; i++)
    av.emplace_back(FLOAT(i) * 1.5f, 0.0f, FLOAT(i) * 0.7f);
  Walk(pen, av);
  // Walking moves the world's time on, so the clock is brought level with it before the dust is
  // drawn.
  SetTime(wo.CurrentTime());
  _aprcParticleCalls.clear();
  Particles_RunningDust(pen);
  const INDEX ctFirst = Squares();
  EXPECT_GT(ctFirst, 0);
  // Rebuilt each frame from the same history, the puffs stay where they were.
  const std::vector<CParticleCall> apcFirst = _aprcParticleCalls;
  _aprcParticleCalls.clear();
  Particles_RunningDust(pen);
  ASSERT_EQ(Squares(), ctFirst);
  // Entry 2 is the first square in the saved log, after two setup calls; another setup call would
  // shift this index.
  EXPECT_EQ(Calls("Particle_RenderSquare")[0]->pc_avPoints, apcFirst[2].pc_avPoints);
}

TEST_F(ParticleTest, DustFallLivesOneAndAHalfSecondsAndShrinksPastMipTwo) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  // At an age of exactly 1.5 s the sprites are still drawn, with alpha 0; at 1.55 s no call is
  // made.
  SetTime(11.5f);
  Particles_DustFall(pen, 10.0f, FLOAT3D(1, 1, 1));
  ASSERT_EQ(Squares(), 32);
  for (const CParticleCall *pc : Calls("Particle_RenderSquare"))
    EXPECT_EQ(Alpha(pc->pc_col), 0u);
  _aprcParticleCalls.clear();
  SetTime(11.55f);
  Particles_DustFall(pen, 10.0f, FLOAT3D(1, 1, 1));
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);

  SetTime(10.5f);
  auto firstSize = [&](FLOAT fMip) {
    _aprcParticleCalls.clear();
    Particle_SetMipFactor(fMip);
    Particles_DustFall(pen, 10.0f, FLOAT3D(1, 1, 1));
    return Calls("Particle_RenderSquare")[0]->pc_afValues[0];
  };
  const FLOAT fNear = firstSize(1.0f);
  EXPECT_EQ(firstSize(2.0f), fNear);
  // The size drops in one step to an eighth just past mip factor 2, so 2.01 already shows it.
  EXPECT_NEAR(firstSize(2.01f) / fNear, 0.125f, 0.01f);
}
