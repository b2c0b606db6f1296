// Explosion debris and smoke: where the particles are at the start, how long they slow, when puffs are born.
#include "Support/ParticleFixture.h"

TEST_F(ParticleTest, DebrisStartsAtTheCentreWithTheGradientsFirstAlpha) {
  CEntity *pen = Spawn(FLOAT3D(2, 0, 4));
  SetTime(5.0f);
  Particles_ExplosionDebris1(pen, 5.0f, FLOAT3D(1, 1, 1), 0xFFFFFFFF);
  const auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 128u);
  const COLOR colFirst = ParticleGradient(PTK_EXPLOSION_DEBRIS_GRADIENT, 0);
  for (const CParticleCall *pc : apc) {
    EXPECT_EQ(pc->pc_avPoints[0], FLOAT3D(2, 0.5f, 4));
    EXPECT_EQ(Alpha(pc->pc_col), Alpha(colFirst));
  }
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_LAVA_ERUPTING)}));

  _aprcParticleCalls.clear();
  Particles_ExplosionDebris2(pen, 5.0f, FLOAT3D(1, 1, 1), 0xFFFFFFFF);
  EXPECT_EQ(Squares(), 32);
  _aprcParticleCalls.clear();
  Particles_ExplosionDebris3(pen, 5.0f, FLOAT3D(1, 1, 1), 0xFFFFFFFF);
  EXPECT_EQ(Lines(), 64);
}

TEST_F(ParticleTest, DebrisSlowsToItsLowerBoundAfterTwoSeconds) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  // At ages 2 and 3 the speed factor holds at 0.5, so the sideways offset grows in proportion to the age
  // (gravity pulls along y only).
  auto sideways = [&](FLOAT fAge) {
    _aprcParticleCalls.clear();
    SetTime(10.0f + fAge);
    Particles_ExplosionDebris1(pen, 10.0f, FLOAT3D(1, 1, 1), 0xFFFFFFFF);
    return Calls("Particle_RenderSquare")[3]->pc_avPoints[0](1);
  };
  const FLOAT fAt2 = sideways(2.0f), fAt3 = sideways(3.0f);
  ASSERT_NE(fAt2, 0.0f);
  EXPECT_NEAR(fAt3 / fAt2, 1.5f, 1e-4f);
  // A stretch scales the cloud per axis.
  _aprcParticleCalls.clear();
  Particles_ExplosionDebris1(pen, 10.0f, FLOAT3D(2, 1, 1), 0xFFFFFFFF);
  EXPECT_NEAR(Calls("Particle_RenderSquare")[3]->pc_avPoints[0](1), 2.0f * fAt3, 1e-3f);
}

TEST_F(ParticleTest, SmokePuffsAreBornFourTenthsApartAndLiveFourSeconds) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  Particles_ExplosionSmoke(pen, 20.0f, FLOAT3D(1, 1, 1), 0xFFFFFFFF);
  EXPECT_EQ(Squares(), 0);
  // Every puff is born by 2.5 s; 6 or 7 of them.
  _aprcParticleCalls.clear();
  SetTime(23.0f);
  Particles_ExplosionSmoke(pen, 20.0f, FLOAT3D(1, 1, 1), 0xFFFFFFFF);
  const INDEX ctPuffs = Squares();
  EXPECT_GE(ctPuffs, 6);
  EXPECT_LE(ctPuffs, 7);
  EXPECT_EQ(CountParticleCalls("Particle_SetTexturePart"), ctPuffs);
  // A second after its start only the first two or three puffs are out.
  _aprcParticleCalls.clear();
  SetTime(21.0f);
  Particles_ExplosionSmoke(pen, 20.0f, FLOAT3D(1, 1, 1), 0xFFFFFFFF);
  EXPECT_GE(Squares(), 2);
  EXPECT_LE(Squares(), 3);
  // Long after, the puffs are still placed but fully faded.
  _aprcParticleCalls.clear();
  SetTime(40.0f);
  Particles_ExplosionSmoke(pen, 20.0f, FLOAT3D(1, 1, 1), 0xFFFFFFFF);
  for (const CParticleCall *pc : Calls("Particle_RenderSquare"))
    EXPECT_EQ(Alpha(pc->pc_col), 0u);
}
