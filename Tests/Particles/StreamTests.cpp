// Chimney smoke, waterfalls, blood trails and fire breath.
#include "Support/ParticleFixture.h"

#include "common/SessionProperties.h"

#include <Engine/Network/Network.h>

namespace {
INDEX &BloodKind() {
  return static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties())->sp_iBloodKind;
}
} // namespace

TEST_F(ParticleTest, SmokeAndWaterfallsBeyondTheirMipLimitDrawNothingAndSmokeIgnoresItsCount) {
  CEntity *pen = Spawn(FLOAT3D(10, 2, -4));
  SetTime(30.0f);
  Particle_SetMipFactor(4.5f);
  Particles_ChimneySmoke(pen, 5, 1.0f, 4.0f);
  Particles_Waterfall(pen, 20, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 4.0f, 2.0f);
  EXPECT_TRUE(_aprcParticleCalls.empty());

  Particle_SetMipFactor(1.0f);
  Particles_ChimneySmoke(pen, 5, 1.0f, 4.0f);
  const INDEX ctPuffs = Squares();
  EXPECT_GE(ctPuffs, 22);
  EXPECT_LE(ctPuffs, 30);
  _aprcParticleCalls.clear();
  Particles_ChimneySmoke(pen, 500, 1.0f, 4.0f);
  EXPECT_EQ(Squares(), ctPuffs);
  // Every puff rises from the chimney.
  for (const CParticleCall *pc : Calls("Particle_RenderSquare"))
    EXPECT_GE(pc->pc_avPoints[0](2), 2.0f);

  _aprcParticleCalls.clear();
  Particles_Waterfall(pen, 20, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 4.0f, 2.0f);
  EXPECT_EQ(Squares(), 20);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_WATERFALL_FOAM_ZT)}));
}

TEST_F(ParticleTest, BloodTrailsFollowTheBloodKind) {
  const INDEX iKind = BloodKind();
  CEntity *pen = Spawn(FLOAT3D(0, 5, 0));
  pen->GetLastPositions(15);
  Walk(pen, {FLOAT3D(0, 5, 1), FLOAT3D(0, 5, 2), FLOAT3D(0, 5, 3)});
  struct Case {
    INDEX iKind;
    ParticleTextureKey ptk;
    COLOR colNewest;
  } acases[] = {{3, PTK_FLOWERS, 0xFFFFFFFFUL},
                {2, PTK_BLOOD03, RGBAToColor(255, 20, 20, 255)},
                {1, PTK_BLOOD03, RGBAToColor(0, 255, 0, 255)}};
  for (const Case &c : acases) {
    BloodKind() = c.iKind;
    _aprcParticleCalls.clear();
    Particles_BloodTrail(pen);
    auto apc = Calls("Particle_RenderSquare");
    ASSERT_EQ(apc.size(), 4u);
    EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(c.ptk)}));
    EXPECT_EQ(apc[0]->pc_col, c.colNewest);
    EXPECT_EQ(apc[0]->pc_avPoints[0], FLOAT3D(0, 5, 3));
    // Older drops are smaller, fainter and have sagged.
    EXPECT_LT(apc[3]->pc_afValues[0], apc[0]->pc_afValues[0]);
    EXPECT_LT(apc[3]->pc_col & 0xFF, 255u);
    EXPECT_LT(apc[3]->pc_avPoints[0](2), 5.0f);
  }
  BloodKind() = 0;
  _aprcParticleCalls.clear();
  Particles_BloodTrail(pen);
  EXPECT_TRUE(_aprcParticleCalls.empty());
  BloodKind() = iKind;
}

TEST_F(ParticleTest, FireBreathStartsAFlameEveryQuarterSecondUntilItsStop) {
  const FLOAT3D vSource(0, 0, 0), vTarget(0, 0, -40);
  struct Case {
    TIME tmNow, tmStart, tmStop;
    INDEX ctFlames;
  } acases[] = {
      // Five seconds after the start only the flames of the last two seconds burn: about eight.
      {5.0f, 0.0f, 100.0f, -1},
      // The last flame is born about 7.75 s after the start and has burnt out 2 s later.
      {20.0f, 0.0f, 100.0f, 0},
      // A stop more than 0.125 s before the start lets no flame be born.
      {1.0f, 1.0f, 0.87f, 0},
      {1.5f, 1.0f, 0.87f, 0},
      {9.0f, 1.0f, 100.0f, -2},
  };
  for (const Case &c : acases) {
    _aprcParticleCalls.clear();
    SetTime(c.tmNow);
    const INDEX ct = Particles_FireBreath(nullptr, vSource, vTarget, c.tmStart, c.tmStop);
    EXPECT_EQ(ct, Squares());
    if (c.ctFlames >= 0) {
      EXPECT_EQ(ct, c.ctFlames) << c.tmNow;
    } else {
      EXPECT_GE(ct, 7);
      EXPECT_LE(ct, 9);
    }
    EXPECT_LE(ct, 32);
  }
  // The first flame at its birth sits on the source, small and dark.
  SetTime(5.0f + 0.25f * RandomVector(0)(1));
  _aprcParticleCalls.clear();
  ASSERT_GE(Particles_FireBreath(nullptr, vSource, vTarget, 5.0f, 100.0f), 1);
  auto apc = Calls("Particle_RenderSquare");
  EXPECT_EQ(apc[0]->pc_avPoints[0], vSource);
  EXPECT_FLOAT_EQ(apc[0]->pc_afValues[0], 5.0f);
  EXPECT_EQ(apc[0]->pc_col, GreyColor(0, 255));
}
