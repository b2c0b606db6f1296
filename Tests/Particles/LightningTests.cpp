// Beams, regeneration lines, electric sparks and lightning bolts.
#include "Support/ParticleFixture.h"

TEST_F(ParticleTest, BeamsDrawTheirSegmentsInPlaceWhileVisible) {
  // The first beam shows for the first quarter of every 1.5 s.
  SetTime(3.0f + 0.05f);
  Particles_SpiritBeam(FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -8), 1, 1.0f, 1.0f, 4.0f);
  ASSERT_EQ(Lines(), 4);
  const std::vector<CParticleCall> apcFirst = _aprcParticleCalls;
  _aprcParticleCalls.clear();
  SetTime(3.0f + 0.3f);
  Particles_SpiritBeam(FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -8), 1, 1.0f, 1.0f, 4.0f);
  ASSERT_EQ(Lines(), 4);
  auto linesOf = [](const std::vector<CParticleCall> &apc) {
    std::vector<std::vector<FLOAT3D>> aav;
    for (const CParticleCall &pc : apc) {
      if (pc.pc_strName == "Particle_RenderLine") aav.push_back(pc.pc_avPoints);
    }
    return aav;
  };
  EXPECT_EQ(linesOf(_aprcParticleCalls), linesOf(apcFirst));
  _aprcParticleCalls.clear();
  SetTime(3.0f + 0.5f);
  Particles_SpiritBeam(FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -8), 1, 1.0f, 1.0f, 4.0f);
  EXPECT_EQ(Lines(), 0);
}

TEST_F(ParticleTest, LinesBetweenCoincidingEndsDrawNothing) {
  Particles_SpiritBeam(FLOAT3D(1, 2, 3), FLOAT3D(1, 2, 3), 4, 1.0f, 1.0f, 4.0f);
  Particles_SpiritBeam(FLOAT3D(0, 0, 0), FLOAT3D(0, 0, 5), 4, 1.0f, 1.0f, 0.0f);
  Particles_Lightning(FLOAT3D(1, 2, 3), FLOAT3D(1, 2, 3), 0.0f);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
}

TEST_F(ParticleTest, LightningFadesFromTwoTenthsAndBranches) {
  const FLOAT3D vFrom(0, 20, 0), vTo(3, 0, -4);
  struct {
    FLOAT fAge;
    ULONG ulAlpha;
  } acCases[] = {{0.1f, 255}, {0.3f, 127}, {0.4f, 0}};
  for (const auto &c : acCases) {
    _aprcParticleCalls.clear();
    SetTime(7.0f + c.fAge);
    Particles_Lightning(vFrom, vTo, 7.0f);
    // The main bolt's lines are the widest; a branch is drawn before the step it leaves from.
    std::vector<const CParticleCall *> apcMain;
    for (const CParticleCall *pc : Calls("Particle_RenderLine")) {
      if (pc->pc_afValues[0] == 2.0f) apcMain.push_back(pc);
    }
    ASSERT_FALSE(apcMain.empty());
    EXPECT_NEAR(FLOAT(Alpha(apcMain[0]->pc_col)), FLOAT(c.ulAlpha), 1.0f) << c.fAge;
    EXPECT_EQ(apcMain[0]->pc_avPoints[0], vFrom);
  }
  // The main bolt reaches its end; branches are thinner.
  const auto apc = Calls("Particle_RenderLine");
  EXPECT_TRUE(std::any_of(apc.begin(), apc.end(),
                          [&](const CParticleCall *pc) { return pc->pc_avPoints[1] == vTo; }));
  EXPECT_TRUE(
      std::any_of(apc.begin(), apc.end(), [](const CParticleCall *pc) { return pc->pc_afValues[0] < 1.0f; }));
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_LIGHTNING)}));
}

TEST_F(ParticleTest, SparksFadeOutByOneSecond) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  SetTime(1.2f);
  Particles_ElectricitySparks(pen, 1.0f, 1.0f, 0.5f, 32);
  ASSERT_EQ(Lines(), 32);
  EXPECT_EQ(Alpha(Calls("Particle_RenderLine")[0]->pc_col), 255u);
  _aprcParticleCalls.clear();
  SetTime(2.0f);
  Particles_ElectricitySparks(pen, 1.0f, 1.0f, 0.5f, 2000);
  // Sparks read the tables at i and 2i: at most 512.
  ASSERT_EQ(Lines(), 512);
  for (const CParticleCall *pc : Calls("Particle_RenderLine"))
    EXPECT_EQ(Alpha(pc->pc_col), 0u);
}

TEST_F(ParticleTest, RegenerationCountsItsLiveLines) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  SetTime(5.5f);
  EXPECT_EQ(Particles_Regeneration(pen, 5.0f, 5.0f, 1.0f, FALSE), 1);
  EXPECT_EQ(Lines(), 1);
  // One line a millisecond of the interval, each for 1.5 s.
  EXPECT_EQ(Particles_Regeneration(pen, 5.0f, 6.0f, 1.0f, TRUE), 501);
  SetTime(7.6f);
  EXPECT_EQ(Particles_Regeneration(pen, 5.0f, 6.0f, 1.0f, FALSE), 0);
}
