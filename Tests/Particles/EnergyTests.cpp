// Energy drawn into a point: the sparks' runs and the ring of stars around it; the larva's energy and laser.
#include "Support/ParticleFixture.h"

#include <Engine/Models/Resources.h>

#include <cmath>

TEST_F(ParticleTest, SparksRunInFromTheirOuterPointsAndStarsRingTheCentre) {
  CEntity *pen = Spawn(FLOAT3D(1, 2, 3));
  const FLOAT3D vCentre(1, 2, 3);
  // At the start the first spark sits on its outer point, still transparent.
  SetTime(8.0f);
  Particles_CollectEnergy(pen, 8.0f, 10.0f);
  auto apcLines = Calls("Particle_RenderLine");
  ASSERT_EQ(apcLines.size(), 128u);
  EXPECT_NEAR((apcLines[0]->pc_avPoints[0] - (vCentre + RandomVector(0) * 40.0f)).Length(), 0.0f, 1e-4f);
  EXPECT_EQ(Alpha(apcLines[0]->pc_col), 0u);
  EXPECT_FLOAT_EQ(apcLines[0]->pc_afValues[0], 0.125f);
  // The stars: 32 sprites of size 2 on a ring of radius 2 about the entity's up axis, rising as they turn
  // (those not yet started a turn below).
  auto apcStars = Calls("Particle_RenderSquare");
  ASSERT_EQ(apcStars.size(), 32u);
  for (const CParticleCall *pc : apcStars) {
    const FLOAT3D v = pc->pc_avPoints[0] - vCentre;
    EXPECT_NEAR(std::sqrt(v(1) * v(1) + v(3) * v(3)), 2.0f, 1e-4f);
    EXPECT_LE(std::fabs(v(2)), 2.0f);
    EXPECT_FLOAT_EQ(pc->pc_afValues[0], 2.0f);
    EXPECT_EQ(pc->pc_col & 0xFFFFFF00, 0xFF7F3F00u);
  }
  EXPECT_EQ(Textures(),
            (std::vector<const CTextureObject *>{Tex(PTK_ELECTRICITY_SPARKS), Tex(PTK_ITEM_STAR03)}));

  // Near the end of its half-second run the first spark's head reaches the inner point, a twentieth out.
  _aprcParticleCalls.clear();
  SetTime(8.0f + 0.499f);
  Particles_CollectEnergy(pen, 8.0f, 10.0f);
  apcLines = Calls("Particle_RenderLine");
  EXPECT_NEAR((apcLines[0]->pc_avPoints[0] - (vCentre + RandomVector(0) * 2.0f)).Length(), 0.0f, 0.1f);
  EXPECT_GT(Alpha(apcLines[0]->pc_col), 0u);
  // The picture repeats every half second whatever the stop time says.
  const std::vector<CParticleCall> apcAt = _aprcParticleCalls;
  _aprcParticleCalls.clear();
  SetTime(8.0f + 0.499f + 60.0f);
  Particles_CollectEnergy(pen, 8.0f, 10.0f);
  EXPECT_NEAR((Calls("Particle_RenderLine")[0]->pc_avPoints[0] - apcAt[2].pc_avPoints[0]).Length(), 0.0f,
              0.05f);

  // Before the start every phase is negative: all is sent, nothing shows.
  _aprcParticleCalls.clear();
  SetTime(7.0f);
  Particles_CollectEnergy(pen, 8.0f, 10.0f);
  EXPECT_EQ(Lines() + Squares(), 128 + 32);
  for (const CParticleCall &pc : _aprcParticleCalls) {
    if (pc.pc_strName == "Particle_RenderLine" || pc.pc_strName == "Particle_RenderSquare") {
      EXPECT_EQ(Alpha(pc.pc_col), 0u);
    }
  }
}

TEST_F(ParticleTest, TheLarvasEnergyGathersAtAnOffsetThatDoesNotTurn) {
  CEntity *pen = Spawn(FLOAT3D(1, 2, 3), ANGLE3D(90, 0, 0));
  SetTime(0.0f);
  Particles_LarvaEnergy(pen, FLOAT3D(0, 4.4f, 0));
  const auto apc = Calls("Particle_RenderLine");
  ASSERT_EQ(apc.size(), 128u);
  EXPECT_NEAR((apc[0]->pc_avPoints[0] - (FLOAT3D(1, 6.4f, 3) + RandomVector(0) * 40.0f)).Length(), 0.0f,
              1e-4f);
}

TEST_F(ParticleTest, TheLaserBendsBeforeItsTargetAndFlaresAtBothEnds) {
  const FLOAT3D vSource(0, 5, 0), vTarget(0, 5, -10);
  Particles_MechaLarvaLaser(nullptr, vSource, vTarget);
  const auto apcLines = Calls("Particle_RenderLine");
  ASSERT_EQ(apcLines.size(), 2u);
  const FLOAT3D vKnee(0, 5, -7.5f);
  EXPECT_EQ(apcLines[0]->pc_avPoints, (std::vector<FLOAT3D>{vSource, vKnee}));
  EXPECT_EQ(apcLines[1]->pc_avPoints, (std::vector<FLOAT3D>{vKnee, vTarget}));
  EXPECT_EQ(apcLines[0]->pc_col, 0xFF0000FFu);
  const auto apcFlares = Calls("Particle_RenderSquare");
  ASSERT_EQ(apcFlares.size(), 2u);
  EXPECT_EQ(apcFlares[0]->pc_avPoints[0], vSource);
  EXPECT_EQ(apcFlares[1]->pc_avPoints[0], vTarget);
  EXPECT_FLOAT_EQ(apcFlares[1]->pc_afValues[0], 0.5f);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_LARVA_LASER), Tex(PTK_WATER)}));
  // A beam with no length has no direction to bend along.
  _aprcParticleCalls.clear();
  Particles_MechaLarvaLaser(nullptr, vSource, vSource);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
}

TEST_F(ParticleTest, TimesThatAreNotNumbersDrawSafely) {
  // A damaged start time reaches the effects' integer conversions only through checked ones.
  const FLOAT fNaN = std::nanf("");
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  Particles_CollectEnergy(pen, fNaN, fNaN);
  EXPECT_EQ(Lines(), 128);
  Particles_Burning(pen, 1.0f, fNaN);
  Particles_AfterBurner(pen, fNaN, 1.0f, 0);
  Particles_RunAfterBurner(pen, fNaN, 1.0f, 0);
  Particles_SummonerProjectileExplode(pen, 1.0f, fNaN, 1.0f, fNaN);
  Particles_GrowingSwirl(pen, 1.0f, fNaN);
  _pResourceStock->Describe_t(CTFileName("Models\\Test\\Damaged.mdl"),
                              {{"framebox", "0", "0", "0", "1", "1", "1"}}, "test", 1);
  pen->InitAsModel();
  ASSERT_TRUE(pen->SetModel(CTFileName("Models\\Test\\Damaged.mdl")));
  _aprcParticleCalls.clear();
  Particles_SummonerDisappear(pen, fNaN);
  Particles_Death(pen, fNaN);
  Particles_Appearing(pen, fNaN);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
  _pResourceStock->Clear();
}
