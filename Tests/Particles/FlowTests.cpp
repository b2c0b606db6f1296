// Flows, waterfall foam and erupting lava: the copies each stream trails, their build-up and dying out around
// the start and stop, the lava blob's age and place, and foam without a life.
#include "Support/ParticleFixture.h"

TEST_F(ParticleTest, FlowsDrawTheirCopiesPerStreamAndThinOutAfterTheirStop) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  using FlowFunction = void (*)(CEntity *, FLOAT, FLOAT, FLOAT, FLOAT, FLOAT, INDEX);
  struct Case {
    FlowFunction pFlow;
    ParticleTextureKey ptkTexture;
    INDEX ctCopies;
  } acases[] = {{&Particles_SandFlow, PTK_SAND, 3},
                {&Particles_WaterFlow, PTK_WATER, 10},
                {&Particles_LavaFlow, PTK_LAVA, 8}};
  for (const Case &c : acases) {
    // At full strength every stream draws all its copies.
    SetTime(50.0f);
    _aprcParticleCalls.clear();
    c.pFlow(pen, 1.0f, 0.1f, 4.0f, 10.0f, 100.0f, 20);
    EXPECT_EQ(Squares(), 20 * c.ctCopies);
    EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(c.ptkTexture)}));
    // Before the start, and more than two seconds after the stop, nothing.
    for (TIME tm : {5.0f, 102.5f}) {
      SetTime(tm);
      _aprcParticleCalls.clear();
      c.pFlow(pen, 1.0f, 0.1f, 4.0f, 10.0f, 100.0f, 20);
      EXPECT_EQ(Squares(), 0) << tm;
    }
  }
  // One second after the stop half the streams flow, each half as long: the copies stay within 2 units.
  SetTime(101.0f);
  _aprcParticleCalls.clear();
  Particles_WaterFlow(pen, 0.0f, 0.1f, 4.0f, 10.0f, 100.0f, 20);
  auto apc = Calls("Particle_RenderSquare");
  EXPECT_LE(apc.size(), 10u * 10u);
  EXPECT_GT(apc.size(), 0u);
  for (const CParticleCall *pc : apc) {
    EXPECT_GE(pc->pc_avPoints[0](1), 0.0f);
    EXPECT_LE(pc->pc_avPoints[0](1), 2.0f);
  }
}

TEST_F(ParticleTest, ALavaBlobFliesFromItsAreaOffsetForTenSeconds) {
  CMovableModelEntity *pen = Spawn(FLOAT3D(1, 2, 3));
  pen->en_fGravityA = 10.0f;
  const FLOAT tmStart = 7.0f;
  SetTime(tmStart);
  Particles_LavaErupting(pen, 2.0f, 0.5f, 1.0f, 5.0f, 1.0f, tmStart);
  auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 1u);
  const FLOAT3D &rNot = RandomVector(SLONG(~7UL % 1024));
  EXPECT_EQ(apc[0]->pc_avPoints[0], FLOAT3D(1, 2, 3) + FLOAT3D(2.0f * rNot(1), 0, 2.0f * rNot(2)));
  EXPECT_EQ(apc[0]->pc_col, 0xFFFFFFFFUL);
  EXPECT_EQ(Calls("Particle_SetTexturePart")[0]->pc_aiValues, (std::vector<INDEX>{512, 512, 7 % 3, 0}));
  // It rises and falls back under gravity: after twice its rise time it is back below its start.
  const FLOAT fUp = 5.0f + 0.25f * 5.0f * RandomVector(7)(2);
  _aprcParticleCalls.clear();
  SetTime(tmStart + 2.0f * fUp / 10.0f + 0.1f);
  Particles_LavaErupting(pen, 2.0f, 0.5f, 1.0f, 5.0f, 1.0f, tmStart);
  EXPECT_LT(Calls("Particle_RenderSquare")[0]->pc_avPoints[0](2), 2.0f);
  _aprcParticleCalls.clear();
  SetTime(tmStart + 10.01f);
  Particles_LavaErupting(pen, 2.0f, 0.5f, 1.0f, 5.0f, 1.0f, tmStart);
  EXPECT_TRUE(_aprcParticleCalls.empty());
}

TEST_F(ParticleTest, WaterfallFoamLoopsItsSpritesAndNeedsALife) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  SetTime(5.0f);
  Particles_WaterfallFoam(pen, 4.0f, 99.0f, 2.0f, 0.3f, 1.0f, 2.0f, 0.0f, 50);
  EXPECT_TRUE(_aprcParticleCalls.empty());
  Particles_WaterfallFoam(pen, 4.0f, 99.0f, 2.0f, 0.3f, 1.0f, 2.0f, 1.5f, 50);
  auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 50u);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_WATERFALL_FOAM)}));
  // The foam stays over its area: within the size plus the spread, from a unit below to the rise above.
  for (const CParticleCall *pc : apc) {
    const FLOAT3D &v = pc->pc_avPoints[0];
    EXPECT_GE(v(1), -0.5f);
    EXPECT_LE(v(1), 4.5f);
    EXPECT_GE(v(2), -1.0f);
    EXPECT_LE(v(2), 1.0f);
    EXPECT_GE(v(3), -0.5f);
    EXPECT_LE(v(3), 2.5f);
  }
}
