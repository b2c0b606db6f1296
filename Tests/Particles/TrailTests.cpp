// Projectile trails: what each draws along the entity's last positions, and the beast sparks.
#include "Support/ParticleFixture.h"

#include <functional>

namespace {
struct TrailCase {
  const char *strName;
  std::function<void(CEntity *)> pDraw;
  // Primitives drawn for a history of one position.
  INDEX ctAtOnePosition;
};

const TrailCase _atcTrails[] = {
    {"Bomb", Particles_BombTrail, 0},
    {"Firecracker", Particles_FirecrackerTrail, 0},
    {"Fireball01", Particles_Fireball01Trail, 0},
    {"Grenade", Particles_GrenadeTrail, 0},
    {"Lava", Particles_LavaTrail, 0},
    {"LavaBomb", [](CEntity *pen) { Particles_LavaBombTrail(pen, 1.0f); }, 0},
    {"BeastDebris", [](CEntity *pen) { Particles_BeastProjectileDebrisTrail(pen, 0.2f); }, 0},
    {"CannonBall", [](CEntity *pen) { Particles_CannonBall(pen, 1.0f); }, 0},
    {"WhiteLine", Particles_WhiteLineTrail, 0},
    {"Rocket", [](CEntity *pen) { Particles_RocketTrail(pen, 1.0f); }, 0},
    {"Romboid", Particles_RomboidTrail, 1},
    {"Spiral", Particles_SpiralTrail, 1},
    {"ColoredStars", Particles_ColoredStarsTrail, 1},
};
} // namespace

TEST_F(ParticleTest, AHistoryOfOnePositionDrawsOnlyThePerPositionSprites) {
  for (const TrailCase &tc : _atcTrails) {
    CEntity *pen = Spawn(FLOAT3D(0, 1, 0));
    _aprcParticleCalls.clear();
    tc.pDraw(pen);
    EXPECT_EQ(Squares() + Lines(), tc.ctAtOnePosition) << tc.strName;
    pen->Destroy();
  }
}

TEST_F(ParticleTest, SegmentTrailsWalkFromTheOldestPositionWithTheirRamps) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  Particles_FirecrackerTrail_Prepare(pen);
  std::vector<FLOAT3D> av;
  for (INDEX i = 1; i < 20; i++)
    av.emplace_back(FLOAT(i), 0.0f, 0.0f);
  Walk(pen, av);
  _aprcParticleCalls.clear();
  Particles_FirecrackerTrail(pen);
  const auto apc = Calls("Particle_RenderSquare");
  // Sixteen positions, four sprites on each of 15 segments; the first at the oldest position, black and
  // sizeless, the last one a quarter short of the newest.
  ASSERT_EQ(apc.size(), 60u);
  EXPECT_EQ(apc.front()->pc_avPoints[0], FLOAT3D(4, 0, 0));
  EXPECT_FLOAT_EQ(apc.front()->pc_afValues[0], 0.0f);
  EXPECT_EQ(apc.front()->pc_col, 0x000000FFu);
  EXPECT_EQ(apc.back()->pc_avPoints[0], FLOAT3D(18.75f, 0, 0));
  EXPECT_FLOAT_EQ(apc.back()->pc_afValues[0], 59.0f * 0.25f / 128.0f);
  EXPECT_EQ(apc.back()->pc_col, GreyColor(255 - 19, 255));
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_FIRE_CRACKER)}));
}

TEST_F(ParticleTest, TrailsWalkThePositionsTheHistoryHolds) {
  // The grenade's history is 16 long though its streak asks for 12.
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  Particles_GrenadeTrail_Prepare(pen);
  std::vector<FLOAT3D> av;
  for (INDEX i = 1; i < 30; i++)
    av.emplace_back(0.0f, 0.0f, -FLOAT(i));
  Walk(pen, av);
  _aprcParticleCalls.clear();
  Particles_CannonBall(pen, 1.0f);
  const auto apc = Calls("Particle_RenderLine");
  ASSERT_EQ(apc.size(), 14u);
  // From the third newest back to the oldest, each to the one before it.
  EXPECT_EQ(apc[0]->pc_avPoints[0], FLOAT3D(0, 0, -27));
  EXPECT_EQ(apc[0]->pc_avPoints[1], FLOAT3D(0, 0, -28));
  const ULONG ulG = ULONG(255 - INDEX(256.0f * 2.0f / 16.0f));
  EXPECT_EQ(apc[0]->pc_col, GreyColor(ulG, ulG));
  // A factor that pushes the grey past 255 keeps its low byte.
  _aprcParticleCalls.clear();
  Particles_CannonBall(pen, 2.0f);
  const ULONG ulBright = ULONG(INDEX(FLOAT(ulG) * 2.0f)) & 0xFF;
  EXPECT_EQ(Calls("Particle_RenderLine")[0]->pc_col, GreyColor(ulBright, ulBright));
}

TEST_F(ParticleTest, TrailsOfEntitiesThatStoodStillDrawNothing) {
  CEntity *pen = Spawn(FLOAT3D(3, 1, 3));
  Particles_RocketTrail_Prepare(pen);
  Walk(pen, std::vector<FLOAT3D>(10, FLOAT3D(3, 1, 3)));
  _aprcParticleCalls.clear();
  Particles_RocketTrail(pen, 1.0f);
  EXPECT_EQ(Squares() + Lines(), 0);
  Particles_LavaBombTrail(pen, 1.0f);
  EXPECT_EQ(Squares(), 0);
  // Standing still counts as positions: the ticks it stood are in the history.
  EXPECT_EQ(pen->GetLastPositions(16)->lp_ctUsed, 11);

  // Once it moves, the rocket draws three puffs a segment and a streak line per segment from P(1) on.
  Walk(pen, {FLOAT3D(3, 1, 2), FLOAT3D(3, 1, 1), FLOAT3D(3, 1, 0)});
  _aprcParticleCalls.clear();
  Particles_RocketTrail(pen, 1.0f);
  EXPECT_EQ(Squares(), 3 * 2);
  EXPECT_EQ(Lines(), 2);
}

TEST_F(ParticleTest, BeastSparksFountainAroundTheEntityAndAlwaysFlush) {
  CEntity *pen = Spawn(FLOAT3D(0, 2, 0));
  Particles_BeastProjectileTrail(pen, 2.0f, 0.25f, 0);
  EXPECT_EQ(Squares() + Lines(), 0);
  EXPECT_EQ(CountParticleCalls("Particle_PrepareTexture"), 1);
  EXPECT_EQ(CountParticleCalls("Particle_Flush"), 1);

  // Young sparks are squares, older ones lines; more than the tables hold are not drawn.
  _aprcParticleCalls.clear();
  SetTime(3.3f);
  Particles_BeastBigProjectileTrail(pen, 4.0f, 0.25f, 0.0f, 5000);
  EXPECT_EQ(Squares() + Lines(), RandomTableSize);
  EXPECT_GT(Squares(), 0);
  EXPECT_GT(Lines(), 0);
  EXPECT_EQ(Calls("Particle_SetTexturePart")[0]->pc_aiValues, (std::vector<INDEX>{512, 2048, 0, 0}));
  for (const CParticleCall *pc : Calls("Particle_RenderSquare"))
    EXPECT_LT((pc->pc_avPoints[0] - FLOAT3D(0, 2, 0)).Length(), 10.0f);
}
