// The twister look: the twister's column growing in and blowing apart, the wind blast, and the air
// elemental's body swirl dispersing when it dies.
#include "Support/ParticleFixture.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>

#include <cmath>

namespace {

// Both helpers judge the squares recorded since _aprcParticleCalls was last cleared, so a test
// that draws twice must clear the log in between or it measures both draws together.
class TwisterTest : public ParticleTest {
protected:
  // The farthest a sprite lies from the entity's position.
  static FLOAT Spread(const FLOAT3D &vCentre) {
    FLOAT f = 0.0f;
    for (const CParticleCall *pc : Calls("Particle_RenderSquare")) {
      f = std::max(f, (pc->pc_avPoints[0] - vCentre).Length());
    }
    return f;
  }
  // Also true when no square was recorded at all, so a caller that must rule that out counts the
  // squares as well.
  static bool AllTransparent() {
    for (const CParticleCall *pc : Calls("Particle_RenderSquare")) {
      if (Alpha(pc->pc_col) != 0) return false;
    }
    return true;
  }
};

const FLOAT3D vBase(0, 0, 0);

TEST_F(TwisterTest, ATwisterGrowsInOverItsFirstSecondFromItsBasePoint) {
  CEntity *pen = Spawn(vBase);
  SetTime(10.0f);
  // The start equals the clock, so the age is zero and the whole column is still folded onto the
  // base point. The fade start of 1e6 keeps the fade out of this test.
  Particles_Twister(pen, 1.0f, 10.0f, 1e6f, 1.0f);
  EXPECT_EQ(Squares(), 128);
  EXPECT_EQ(Lines(), 128);
  EXPECT_NEAR(Spread(vBase), 0.0f, 1e-4f);
  _aprcParticleCalls.clear();
  SetTime(11.0f);
  Particles_Twister(pen, 1.0f, 10.0f, 1e6f, 1.0f);
  EXPECT_GT(Spread(vBase), 1.0f);
  EXPECT_FALSE(AllTransparent());
}

TEST_F(TwisterTest, TwistersAndBlastsAreGoneTwoSecondsAfterTheirFadeStart) {
  CEntity *pen = Spawn(vBase);
  SetTime(50.0f);
  Particles_Twister(pen, 1.0f, 0.0f, 48.0f, 1.0f);
  EXPECT_TRUE(AllTransparent());
  _aprcParticleCalls.clear();
  Particles_Windblast(pen, 1.0f, 48.0f);
  EXPECT_EQ(Squares(), 16);
  EXPECT_TRUE(AllTransparent());
  // Halfway through its fade the blast still shows, spread wider.
  _aprcParticleCalls.clear();
  // With the clock left at 50, a fade start of 49 puts the blast one second into its two.
  Particles_Windblast(pen, 1.0f, 49.0f);
  EXPECT_FALSE(AllTransparent());
}

TEST_F(TwisterTest, ThePlacedTwisterNeitherGrowsNorVanishesOnceUnderWay) {
  CEntity *pen = Spawn(vBase);
  std::vector<FLOAT> afSpread;
  // The start is 0, so these are also the twister's ages, and both lie far before the fade start.
  for (TIME tm : {100.0f, 5000.0f}) {
    SetTime(tm);
    _aprcParticleCalls.clear();
    Particles_Twister(pen, 1.0f, 0.0f, 1000000.0f, 1.0f);
    EXPECT_FALSE(AllTransparent());
    afSpread.push_back(Spread(vBase));
  }
  EXPECT_GT(afSpread[0], 1.0f);
  EXPECT_GT(afSpread[1], 1.0f);
}

TEST_F(TwisterTest, ADeadAirElementalsSwirlDoublesAtOnceAndFallsAway) {
  CMovableModelEntity *pen = Spawn(FLOAT3D(0, 10, 0));
  pen->InitAsModel();
  pen->SetModel(CTFileName("Models\\Editor\\Axis.mdl"));
  const FLOAT3D vCentre(0, 10, 0);
  SetTime(5.0f);
  Particles_AirElemental(pen, 1.0f, 1.0f, 1000000.0f, 0xFFFFFFFF);
  const std::vector<const CParticleCall *> apcAlive = Calls("Particle_RenderSquare");
  ASSERT_FALSE(apcAlive.empty());
  // Measured before the log is cleared, because Spread reads whatever is recorded at that moment.
  const FLOAT fAlive = Spread(vCentre);
  auto meanHeight = []() {
    FLOAT f = 0.0f;
    for (const CParticleCall *pc : Calls("Particle_RenderSquare"))
      f += pc->pc_avPoints[0](2);
    return f / (FLOAT)Squares();
  };
  // The entity's own height of 10 is taken off, because the swirl widens about the entity and only
  // this offset is multiplied.
  const FLOAT fRiseAlive = meanHeight() - 10.0f;
  // The instant of dispersal: twice as wide.
  _aprcParticleCalls.clear();
  SetTime(5.0001f);
  Particles_AirElemental(pen, 1.0f, 1.0f, 5.0f, 0xFFFFFFFF);
  EXPECT_NEAR(Spread(vCentre), 2.0f * fAlive, 0.01f * fAlive + 1e-3f);
  // A second later it has spread further and fallen 150 units.
  _aprcParticleCalls.clear();
  SetTime(6.0f);
  Particles_AirElemental(pen, 1.0f, 1.0f, 5.0f, 0xFFFFFFFF);
  // Without the 2.0 the formula gives the factor at the instant of death: ln(0.22313017) is -1.5,
  // and (-1.5 + 2.5) * 2 = 2, the doubling checked above. After one second it is about 6.6.
  const FLOAT fExpansion = (std::log(2.0f + 0.22313017f) + 2.5f) * 2.0f;
  EXPECT_NEAR(meanHeight(), 10.0f + fRiseAlive * fExpansion - 150.0f, 0.01f);
  EXPECT_TRUE(StackArray.empty());
}

TEST_F(TwisterTest, TheBareModelSwirlIsReddishOnly) {
  CModelObject mo;
  mo.SetData(_pResourceStock->ObtainModel(CTFileName("Models\\Editor\\Axis.mdl")).get());
  Particles_AirElemental_Comp(&mo, 1.0f, 1.0f, CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)));
  ASSERT_GT(Squares(), 0);
  for (const CParticleCall *pc : Calls("Particle_RenderSquare")) {
    // The mask covers green and blue, since red is the top byte and alpha the lowest.
    EXPECT_EQ(pc->pc_col & 0x00FFFF00UL, 0UL);
    EXPECT_EQ(Alpha(pc->pc_col), 191UL);
  }
}

} // namespace
