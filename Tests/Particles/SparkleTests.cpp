// Sparkles around items and holders: the mip limits and trail lengths, the mip fade of the emanating sparks,
// rising sparks before their start, and a count of nothing.
#include "Support/ParticleFixture.h"

#include <functional>

namespace {
struct Sparkle {
  const char *sp_strName;
  std::function<void(CEntity *, INDEX)> sp_draw;
};
// Each sparkle with a radius of 1 at height 1, star texture 1, for a count.
const Sparkle _asp[] = {
    {"Stardust", [](CEntity *pen, INDEX ct) { Particles_Stardust(pen, 1.0f, 1.0f, PT_STAR01, ct); }},
    {"Rising",
     [](CEntity *pen, INDEX ct) {
       Particles_Rising(pen, 0.0f, 100.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.1f, PT_STAR01, ct);
     }},
    {"Spiral", [](CEntity *pen, INDEX ct) { Particles_Spiral(pen, 1.0f, 1.0f, PT_STAR01, ct); }},
    {"Atomic", [](CEntity *pen, INDEX ct) { Particles_Atomic(pen, 1.0f, 1.0f, PT_STAR01, ct); }},
};
} // namespace

TEST_F(ParticleTest, SparklesShowUpToMipFactorSevenAndDrawNothingBeyond) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  SetTime(20.0f);
  for (const Sparkle &sp : _asp) {
    Particle_SetMipFactor(7.0f);
    _aprcParticleCalls.clear();
    sp.sp_draw(pen, 64);
    EXPECT_GT(Squares(), 0) << sp.sp_strName;
    Particle_SetMipFactor(7.01f);
    _aprcParticleCalls.clear();
    sp.sp_draw(pen, 64);
    EXPECT_TRUE(_aprcParticleCalls.empty()) << sp.sp_strName;
    // No sparkles asked for: nothing drawn, but the batch is flushed.
    Particle_SetMipFactor(0.0f);
    _aprcParticleCalls.clear();
    sp.sp_draw(pen, 0);
    EXPECT_EQ(Squares(), 0) << sp.sp_strName;
    EXPECT_EQ(CountParticleCalls("Particle_Flush"), 1) << sp.sp_strName;
  }
}

TEST_F(ParticleTest, TrailsAreFullUpToMipFactorFiveAndShortenWithDetailBeyond) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  struct Case {
    FLOAT fMip;
    INDEX ctSpiral, ctAtomic, ctIndicator;
  } acases[] = {{0.0f, 10, 32, 10}, {5.0f, 10, 32, 10}, {5.5f, 8, 27, 8}, {6.5f, 5, 17, 5}};
  for (const Case &c : acases) {
    Particle_SetMipFactor(c.fMip);
    _aprcParticleCalls.clear();
    Particles_Spiral(pen, 1.0f, 1.0f, PT_STAR01, 1);
    EXPECT_EQ(Squares(), c.ctSpiral) << c.fMip;
    _aprcParticleCalls.clear();
    Particles_Atomic(pen, 1.0f, 1.0f, PT_STAR01, 1);
    EXPECT_EQ(Squares(), c.ctAtomic) << c.fMip;
    _aprcParticleCalls.clear();
    Particles_PowerUpIndicator(pen, PT_STAR01, 0.3f, 1.0f, 1.0f, 1, 10);
    EXPECT_EQ(Squares(), c.ctIndicator) << c.fMip;
  }
  // The trails fade from their head, dim blue for the atom.
  Particle_SetMipFactor(0.0f);
  _aprcParticleCalls.clear();
  Particles_Atomic(pen, 1.0f, 1.0f, PT_STAR01, 1);
  auto apc = Calls("Particle_RenderSquare");
  EXPECT_EQ(apc[0]->pc_col, RGBAToColor(255 >> 3, 255 >> 3, 255 >> 2, 255));
  EXPECT_EQ(apc[16]->pc_col, RGBAToColor(128 >> 3, 128 >> 3, 128 >> 2, 255));
  // Every orbit point lies on a circle of the radius about the centre one unit up.
  for (const CParticleCall *pc : apc)
    EXPECT_NEAR((pc->pc_avPoints[0] - FLOAT3D(0, 1, 0)).Length(), 1.0f, 1e-4f);
}

TEST_F(ParticleTest, EmanatingSparksFadeOutOverTheLastTenthBeforeTheirMipLimit) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  SetTime(3.0f);
  auto brightest = [&](FLOAT fMip) {
    Particle_SetMipFactor(fMip);
    _aprcParticleCalls.clear();
    Particles_Emanate(pen, 1.0f, 0.0f, PT_STAR01, 256, 2.0f);
    ULONG ulMax = 0;
    for (const CParticleCall *pc : Calls("Particle_RenderSquare"))
      ulMax = Max(ulMax, ULONG(pc->pc_col >> 24));
    return ulMax;
  };
  EXPECT_EQ(brightest(1.0f), 255u);
  EXPECT_EQ(brightest(1.9f), 128u);
  // At or below mip 0 the fade is 0 and the sparks are black.
  EXPECT_EQ(brightest(0.0f), 0u);
  EXPECT_GT(Squares(), 0);
  brightest(2.1f);
  EXPECT_TRUE(_aprcParticleCalls.empty());
}

TEST_F(ParticleTest, RisingSparksBeforeTheirStartAreTransparentAndSizeless) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  SetTime(3.0f);
  Particles_Rising(pen, 10.0f, 20.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.2f, PT_STAR01, 64);
  auto apc = Calls("Particle_RenderSquare");
  ASSERT_FALSE(apc.empty());
  for (const CParticleCall *pc : apc) {
    EXPECT_EQ(pc->pc_col & 0xFF, 0u);
    EXPECT_EQ(pc->pc_afValues[0], 0.0f);
  }
  // Half way into their fade-in they are half opaque and half size.
  _aprcParticleCalls.clear();
  SetTime(12.5f);
  Particles_Rising(pen, 10.0f, 20.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.2f, PT_STAR01, 64);
  apc = Calls("Particle_RenderSquare");
  ASSERT_FALSE(apc.empty());
  EXPECT_EQ(apc[0]->pc_col & 0xFF, 127u);
  EXPECT_FLOAT_EQ(apc[0]->pc_afValues[0], 0.1f);
}
