// Stone debris, smoke puffs, leaves and the sniper's residue.
#include "Support/ParticleFixture.h"

#include <set>

// Draws stone debris, ground hits, leaves, smoke puffs and the sniper's residue, and checks
// counts, places and colours in the recorded calls. Where pieces are scattered, the tests avoid
// fixed coordinates: they compare two draws with the same start time, or accept a range of counts.
// The shared log is cleared before a draw that is compared or counted after another one.
TEST_F(ParticleTest, StoneDebrisFadesFromSevenAndAHalfSeconds) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  const struct {
    FLOAT fAge;
    ULONG ulAlpha;
  } acCases[] = {{1.0f, 255}, {8.75f, 127}, {10.0f, 0}, {12.0f, 0}};
  // Alpha falls in a straight line from 7.5 s to 10 s: at 8.75 s half is left, 127. At 12 s the
  // line would be below zero, so the result has to be held at 0; the 128 stones are still drawn.
  for (const auto &c : acCases) {
    _aprcParticleCalls.clear();
    SetTime(2.0f + c.fAge);
    Particles_DestroyingObelisk(pen, 2.0f);
    ASSERT_EQ(Squares(), 128);
    EXPECT_EQ(Alpha(Calls("Particle_RenderSquare")[0]->pc_col), c.ulAlpha) << c.fAge;
  }
  _aprcParticleCalls.clear();
  Particles_DestroyingPylon(pen, FLOAT3D(1, 0, 0), 2.0f);
  EXPECT_EQ(Squares(), 128);
}

TEST_F(ParticleTest, AGroundHitStretchedToNearlyThreeThrowsTwiceAsFast) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  // Returns how far the first stone has moved along x half a second after the hit. The entity
  // stands at the origin and the start time is the same in both calls, so only the stretch changes
  // the result.
  auto firstStoneX = [&](FLOAT fStretch) {
    _aprcParticleCalls.clear();
    SetTime(3.5f);
    Particles_HitGround(pen, 3.0f, fStretch);
    EXPECT_EQ(Squares(), 64);
    return Calls("Particle_RenderSquare")[0]->pc_avPoints[0](1);
  };
  EXPECT_NEAR(firstStoneX(2.95f), 2.0f * firstStoneX(1.0f), 1e-3f);
}

TEST_F(ParticleTest, LeavesCountByDamageAndRepeatForTheirStartTime) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  const FLOATaabbox3D box(FLOAT3D(-1, 0, -1), FLOAT3D(1, 4, 1));
  auto leaves = [&](FLOAT fDamage) {
    _aprcParticleCalls.clear();
    Particles_Leaves(pen, box, FLOAT3D(0, 0, 0), fDamage, 5.0f, FLOAT3D(0, -1, 0), 15.0f, 0.5f, 0x40C040FF);
  };
  const struct {
    FLOAT fDamage;
    INDEX ctLeaves;
  } acCases[] = {{-1.0f, 32}, {0.0f, 32}, {1.5f, 80}, {3.0f, 128}, {9.0f, 128}};
  SetTime(1.0f);
  // The counts fit 32 + 32 * damage with the damage held between 0 and 3: 1.5 gives 80, while 9
  // gives the same 128 as 3.
  for (const auto &c : acCases) {
    leaves(c.fDamage);
    EXPECT_EQ(Squares(), c.ctLeaves) << c.fDamage;
  }
  leaves(1.5f);
  const std::vector<CParticleCall> apcFirst = _aprcParticleCalls;
  leaves(1.5f);
  // Equal sizes are required first, as the loop indexes both logs by the first one's length.
  ASSERT_EQ(apcFirst.size(), _aprcParticleCalls.size());
  for (size_t i = 0; i < apcFirst.size(); i++)
    EXPECT_EQ(apcFirst[i].pc_avPoints, _aprcParticleCalls[i].pc_avPoints);
  // An entity that is gone leaves nothing to place them around.
  _aprcParticleCalls.clear();
  Particles_Leaves(nullptr, box, FLOAT3D(0, 0, 0), 1.0f, 5.0f, FLOAT3D(0, -1, 0), 15.0f, 0.5f, 0x40C040FF);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
}

TEST_F(ParticleTest, SmokePuffCountDependsOnWhereTheSourceStands) {
  std::set<INDEX> setCounts;
  for (INDEX i = 0; i < 40; i++) {
    CEntity *pen = Spawn(FLOAT3D(FLOAT(i) * 1.37f, 0.0f, 0.0f));
    _aprcParticleCalls.clear();
    Particles_Smoke(pen, FLOAT3D(0, 0, 0.25f), 100, 6.0f, 0.4f, 4.0f, 2.5f);
    const INDEX ct = Squares();
    EXPECT_GE(ct, 22);
    EXPECT_LE(ct, 29);
    setCounts.insert(ct);
  }
  // Only the position differs between the sources, so at least two counts must turn up among the
  // forty.
  EXPECT_GT(setCounts.size(), 1u);
}

TEST_F(ParticleTest, SniperResidueRunsBackFromTheTarget) {
  const FLOAT3D vSource(0, 0, 0), vTarget(0, 0, -24);
  Particles_SniperResidue(nullptr, vSource, vTarget);
  const auto apc = Calls("Particle_RenderLine");
  ASSERT_EQ(apc.size(), 46u);
  // The first two lines both cover the whole shot; the third is the first to start at the target.
  EXPECT_EQ(apc[0]->pc_avPoints, (std::vector<FLOAT3D>{vSource, vTarget}));
  EXPECT_EQ(apc[1]->pc_avPoints, apc[0]->pc_avPoints);
  EXPECT_EQ(apc[2]->pc_avPoints[0], vTarget);
  // Full red, green and alpha without blue, an opaque yellow.
  EXPECT_EQ(apc[0]->pc_col, 0xFFFF00FFu);
}
