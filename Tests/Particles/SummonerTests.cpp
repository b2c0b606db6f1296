// The summoner's star burst and smoke puff at their phases, its dissolving body and the growing swirl.
#include "Support/ParticleFixture.h"

#include <Engine/Models/Resources.h>

#include <algorithm>
#include <cmath>

TEST_F(ParticleTest, StarBurstsFlyOutFromTheCentreThenSinkAndFadeByDuration) {
  const FLOAT3D vCentre(0, 10, 0);
  // At its start every star is on the centre, opaque, in its table colour.
  SetTime(4.0f);
  Particles_SummonerExplode(nullptr, vCentre, 60.0f, 1.0f, 4.0f, 1.0f);
  auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 1024u);
  for (const CParticleCall *pc : apc) {
    ASSERT_EQ(pc->pc_avPoints[0], vCentre);
    ASSERT_EQ(pc->pc_col & 0xFF, 0xFFu);
  }
  const UBYTE *pub = RandomColor(5);
  EXPECT_EQ(apc[5]->pc_col, RGBAToColor(pub[0], pub[1], pub[2], 255));
  EXPECT_FLOAT_EQ(apc[5]->pc_afValues[1], FLOAT(pub[0]));

  // Half way out they are all above it; late on the fall wins and every one has sunk below.
  auto starsAt = [&](FLOAT fAge, FLOAT fDuration) {
    _aprcParticleCalls.clear();
    SetTime(4.0f + fAge);
    Particles_SummonerExplode(nullptr, vCentre, 60.0f, 1.0f, 4.0f, fDuration);
    return Calls("Particle_RenderSquare");
  };
  apc = starsAt(0.5f, 100.0f);
  EXPECT_TRUE(std::all_of(apc.begin(), apc.end(),
                          [&](auto pc) { return pc->pc_avPoints[0](2) >= vCentre(2) - 1.0f; }));
  apc = starsAt(30.0f, 100.0f);
  EXPECT_TRUE(
      std::all_of(apc.begin(), apc.end(), [&](auto pc) { return pc->pc_avPoints[0](2) < vCentre(2); }));
  // Each star fades between 0.65 and 0.75 of the duration and is gone by 0.8 to 1.0 of it.
  apc = starsAt(0.6f, 1.0f);
  EXPECT_TRUE(std::all_of(apc.begin(), apc.end(), [](auto pc) { return (pc->pc_col & 0xFF) == 0xFF; }));
  apc = starsAt(1.0f, 1.0f);
  EXPECT_TRUE(std::all_of(apc.begin(), apc.end(), [](auto pc) { return (pc->pc_col & 0xFF) == 0; }));
  // A burst of no duration, or one not yet begun, shows nothing.
  EXPECT_TRUE(starsAt(0.5f, 0.0f).empty());
  EXPECT_TRUE(starsAt(-0.5f, 1.0f).empty());
}

TEST_F(ParticleTest, SmokePuffsKeepFullAlphaForSeventyPercentOfTheirLife) {
  CEntity *pen = Spawn(FLOAT3D(2, 0, 0));
  struct Case {
    FLOAT fAge;
    ULONG ulAlpha;
  } acCases[] = {{0.5f, 255}, {1.3f, 255}, {1.7f, 127}, {2.0f, 0}, {2.5f, 0}};
  for (const Case &c : acCases) {
    _aprcParticleCalls.clear();
    SetTime(10.0f + c.fAge);
    Particles_SummonerProjectileExplode(pen, 1.0f, 10.0f, 2.0f, 0.37f);
    const auto apc = Calls("Particle_RenderSquare");
    ASSERT_EQ(apc.size(), 25u);
    // The alpha is OR-ed into the gradient's texel for the age.
    const COLOR colGradient = ParticleGradient(PTK_LAVA_BOMB_GRADIENT, INDEX(c.fAge * 1024.0f));
    EXPECT_EQ(apc[0]->pc_col, colGradient | c.ulAlpha) << c.fAge;
    // The balls grow with their age.
    EXPECT_FLOAT_EQ(apc[0]->pc_afValues[0], 2.0f * c.fAge);
    EXPECT_GE(apc[0]->pc_afValues[1], -180.0f);
    EXPECT_LT(apc[0]->pc_afValues[1], 180.0f);
  }
  // The seed picks the run of the tables the balls take.
  _aprcParticleCalls.clear();
  SetTime(10.5f);
  Particles_SummonerProjectileExplode(pen, 1.0f, 10.0f, 2.0f, 0.37f);
  const FLOAT3D vFirst = Calls("Particle_RenderSquare")[0]->pc_avPoints[0];
  EXPECT_NEAR(vFirst(1) - 2.0f,
              RandomVector(3)(1) * 2.0f + (0.5f * RandomVector(3)(1)) * (0.5f * RandomVector(3)(1)), 1e-5f);
  // No life: nothing.
  _aprcParticleCalls.clear();
  Particles_SummonerProjectileExplode(pen, 1.0f, 10.0f, 0.0f, 0.37f);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
}

TEST_F(ParticleTest, TheSummonerDissolvesForFourSecondsUnlessCulled) {
  _pResourceStock->Describe_t(CTFileName("Models\\Test\\Summoner.mdl"),
                              {{"framebox", "-1", "0", "-1", "1", "4", "1"}}, "test", 1);
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  // Without a model there is nothing to dissolve.
  Particles_SummonerDisappear(pen, 0.0f);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
  pen->InitAsModel();
  ASSERT_TRUE(pen->SetModel(CTFileName("Models\\Test\\Summoner.mdl")));

  // At the start every sparkle sits on its vertex, invisible; then they swell out and sink, and fade.
  SetTime(50.0f);
  Particles_SummonerDisappear(pen, 50.0f);
  auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 8u);
  EXPECT_FLOAT_EQ(apc[0]->pc_afValues[0], 0.0f);
  std::vector<FLOAT3D> avVertices;
  pen->GetModelVerticesAbsolute(avVertices, 0.05f, 0.0f);
  EXPECT_NEAR((apc[7]->pc_avPoints[0] - avVertices[7]).Length(), 0.0f, 1e-5f);
  EXPECT_TRUE(StackArray.empty());

  _aprcParticleCalls.clear();
  SetTime(52.0f);
  Particles_SummonerDisappear(pen, 50.0f);
  apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 8u);
  // Half way: the fade is full, the body many times as wide, a little taller, and sunk by 9 units.
  EXPECT_GT(apc[7]->pc_afValues[0], 0.0f);
  const FLOAT fSwell = (std::log(0.3f) * 0.0506f + 0.351f) * 64.0f;
  EXPECT_NEAR(apc[7]->pc_avPoints[0](1), avVertices[7](1) * (1.0f + fSwell), 1e-3f);
  EXPECT_NEAR(apc[7]->pc_avPoints[0](2), avVertices[7](2) * (fSwell / 10.0f + 1.0f) - 9.0f, 1e-3f);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_STAR01_ZT)}));

  _aprcParticleCalls.clear();
  SetTime(54.01f);
  Particles_SummonerDisappear(pen, 50.0f);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
  _pResourceStock->Clear();
}

TEST_F(ParticleTest, TheSwirlWindsOutOfItsCentreWhileItsSpritesLive) {
  CEntity *pen = Spawn(FLOAT3D(0, 1, 0));
  // Sprites are born from two seconds before the start, 0.05 s apart, and live a second.
  SetTime(100.525f);
  Particles_GrowingSwirl(pen, 1.0f, 100.0f);
  auto apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 20u);
  for (const CParticleCall *pc : apc) {
    const FLOAT3D v = pc->pc_avPoints[0] - FLOAT3D(0, 5, 0);
    const FLOAT fAge = pc->pc_afValues[0] / 4.0f - 1.0f;
    EXPECT_NEAR(v.Length(), 64.0f * fAge, 1e-2f);
    EXPECT_NEAR(v(2), 0.0f, 1e-4f);
  }
  EXPECT_EQ(apc[0]->pc_col & 0xFFFFFF00, RGBAToColor(23, 112, 174, 0));

  // No stretch: everything on the entity itself.
  _aprcParticleCalls.clear();
  Particles_GrowingSwirl(pen, 0.0f, 100.0f);
  apc = Calls("Particle_RenderSquare");
  ASSERT_EQ(apc.size(), 20u);
  for (const CParticleCall *pc : apc)
    EXPECT_EQ(pc->pc_avPoints[0], FLOAT3D(0, 1, 0));

  // Long after, none lives; the dust draws nothing at all.
  _aprcParticleCalls.clear();
  SetTime(104.0f);
  Particles_GrowingSwirl(pen, 1.0f, 100.0f);
  EXPECT_EQ(Squares(), 0);
  _aprcParticleCalls.clear();
  Particles_DisappearDust(pen, 1.0f, 100.0f);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
}
