// Bullet sprays, the player's ejected shells, blood and material sprays.
#include "Support/ParticleFixture.h"

#include <set>

#include "common/SessionProperties.h"
#include "player/Player.h"

#include <Engine/Network/Network.h>

namespace {
// Draws bullet sprays, ejected shells and blood or material sprays, and checks textures, piece
// counts, colours and fading in the recorded calls. The clock is set before a draw, since a
// spray's look follows from its age. The log keeps growing until a test clears it. Blood also
// depends on a session setting, which the tests change through a reference to the session's own
// field, so the blood fixture saves and restores it.
INDEX &BloodKind() {
  return static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties())->sp_iBloodKind;
}
void SetBloodKind(INDEX iKind) {
  BloodKind() = iKind;
}

// Draws a spray that hit at time 4, seen fAge seconds later. It leaves the log alone, so a caller
// clears it between two sprays.
void Spray(EffectParticlesType ept, FLOAT fAge) {
  _pTimer->tm_CurrentTick = 4.0f + fAge;
  Particles_BulletSpray(3, FLOAT3D(0, 1, 0), FLOAT3D(0, -1, 0), ept, 4.0f, FLOAT3D(0, 0, 1), 1.0f);
}
} // namespace

TEST_F(ParticleTest, BulletSprayChipsSparksAndSmokeByMaterialAgeAndDistance) {
  Spray(EPAT_STONE, 0.05f);
  // Twelve chips and one smoke puff; the eight sparks are lines and are counted separately.
  EXPECT_EQ(Squares(), 12 + 1);
  EXPECT_EQ(Lines(), 8);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_BULLET_SPRAY), Tex(PTK_BULLET_SPARK),
                                                             Tex(PTK_SMOKE_ANIM01)}));
  // Under water: the stone's chips, no sparks, no smoke.
  _aprcParticleCalls.clear();
  Spray(EPAT_UNDERWATER, 0.05f);
  EXPECT_EQ(Squares(), 12);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_BULLET_SPRAY)}));
  // Water hides the droplets that fall below the hit point.
  _aprcParticleCalls.clear();
  Spray(EPAT_WATER, 1.0f);
  EXPECT_LT(Squares(), 12);
  for (const CParticleCall *pc : Calls("Particle_RenderSquare"))
    EXPECT_GE(pc->pc_avPoints[0](2), 1.0f);
  // Still drawn at 1.25 s, gone after; thinned out past mip factor 6.
  _aprcParticleCalls.clear();
  // 4 + 1.25 is exact in floating point, so this tests the limit itself without rounding.
  Spray(EPAT_SAND, 1.25f);
  EXPECT_EQ(Squares(), 12 + 1);
  _aprcParticleCalls.clear();
  Spray(EPAT_SAND, 1.3f);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
  Particle_SetMipFactor(7.0f);
  Spray(EPAT_WOOD, 0.05f);
  // Chips and sparks are halved, 12 to 6 and 8 to 4, while the single smoke puff stays. The log
  // needed no clearing, as the spray at 1.3 s drew nothing.
  EXPECT_EQ(Squares(), 6 + 1);
  EXPECT_EQ(Lines(), 4);
}

TEST_F(ParticleTest, ShellsSpinEightTimesAndFreeRecordsDrawNothing) {
  CEntity *pen = Spawn(FLOAT3D(0, 0, 0));
  ShellLaunchData asld[PLAYER_LAUNCH_RING_SIZE];
  Particles_EmptyShells(pen, asld);
  EXPECT_EQ(Squares(), 0);

  // The start time and kind turn the first record into a live shell; the rest of the ring stays
  // free, hence one square per step.
  asld[0].sld_tmStart = 1.0f;
  asld[0].sld_shkKind = SHK_BULLET_CASE;
  asld[0].sld_vUp = FLOAT3D(0, 1, 0);
  std::set<std::vector<INDEX>> setParts;
  INDEX ctWraps = 0;
  INDEX iLastFrame = -1;
  // Steps of 10 ms cover ages 0 to 1.49 s. A frame lasts 1.5 / 128 s, about 11.7 ms, so the
  // samples are close enough to see each restart.
  for (INDEX iStep = 0; iStep < 150; iStep++) {
    _aprcParticleCalls.clear();
    SetTime(1.0f + FLOAT(iStep) * 0.01f);
    Particles_EmptyShells(pen, asld);
    ASSERT_EQ(Squares(), 1);
    const std::vector<INDEX> &aiPart = Calls("Particle_SetTexturePart")[0]->pc_aiValues;
    // Turns the column and row of the four-wide sheet into one frame number: column 2 in row 3 is
    // frame 14.
    const INDEX iFrame = aiPart[2] + 4 * aiPart[3];
    // A smaller number than before means the run has started again. Eight runs have seven
    // restarts, and the initial -1 keeps the first sample from counting.
    if (iFrame < iLastFrame) ctWraps++;
    iLastFrame = iFrame;
  }
  // Eight runs through the sixteen frames in 1.5 s.
  EXPECT_EQ(ctWraps, 7);
  _aprcParticleCalls.clear();
  SetTime(2.6f);
  Particles_EmptyShells(pen, asld);
  EXPECT_EQ(Squares(), 0);
}

// The session's blood kind is put back after each test.
class BloodSprayTest : public ParticleTest {
protected:
  INDEX m_iBloodKindBefore = 0;
  void SetUp() override {
    // The base is set up first and torn down last, so the setting is read and put back while the
    // base fixture is in place.
    ParticleTest::SetUp();
    m_iBloodKindBefore = BloodKind();
  }
  void TearDown() override {
    // Google Test runs this even when an ASSERT leaves the test early, so a failure does not pass
    // its blood kind on.
    BloodKind() = m_iBloodKindBefore;
    ParticleTest::TearDown();
  }
};

namespace {
struct SprayCase {
  SprayParticlesType spt;
  // Only the first texture is compared, because a spray can use several: feathers are followed by
  // blood.
  ParticleTextureKey ptkFirst;
  INDEX ctPieces;
};
} // namespace

TEST_F(BloodSprayTest, TexturesByType) {
  // The blood, slime and goo rows expect the blood texture, so a kind that draws it has to be set.
  SetBloodKind(2);
  const SprayCase ascCases[] = {
      {SPT_BLOOD, PTK_BLOOD03, 16},
      {SPT_BONES, PTK_BONES_SPILL01, 16},
      {SPT_FEATHER, PTK_FEATHER_SPILL01, 16},
      {SPT_STONES, PTK_STONES_SPILL01, 16},
      {SPT_WOOD, PTK_WOOD_SPILL01, 16},
      {SPT_SLIME, PTK_BLOOD03, 16},
      {SPT_LAVASTONES, PTK_LAVA_SPILL01, 16},
      {SPT_ELECTRICITYSPARKS, PTK_METAL_SPILL, 16},
      {SPT_BEASTPROJECTILESPRAY, PTK_BEAST_PROJECTILE_SPILL, 16},
      {SPT_SMALLLAVASTONES, PTK_LAVA_SPILL01, 16},
      {SPT_AIR, PTK_AIR_SPRAY, 16},
      {SPT_PLASMA, PTK_PLASMA_PROJECTILE_SPILL, 16},
      {SPT_GOO, PTK_BLOOD03, 16},
      {SPT_TREE01, PTK_WOOD_SPILL01, 16},
      {SPT_COLOREDSTONE, PTK_STONES_SPILL01, 16},
  };
  SetTime(0.15f);
  for (const SprayCase &sc : ascCases) {
    _aprcParticleCalls.clear();
    Particles_BloodSpray(sc.spt, FLOAT3D(0, 1, 0), FLOAT3D(0, -1, 0), 30.0f,
                         FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(1, 2, 1)), FLOAT3D(0, 0, -1), 0.0f, 1.0f,
                         0xFFFFFFFF);
    ASSERT_FALSE(Textures().empty()) << sc.spt;
    EXPECT_EQ(Textures()[0], Tex(sc.ptkFirst)) << sc.spt;
    EXPECT_EQ(Squares(), sc.ctPieces) << sc.spt;
  }
  // These type values must leave the log empty, without even a texture being prepared.
  for (INDEX iType : {0, 12, 17}) {
    _aprcParticleCalls.clear();
    Particles_BloodSpray(SprayParticlesType(iType), FLOAT3D(0, 1, 0), FLOAT3D(0, -1, 0), 30.0f,
                         FLOATaabbox3D(), FLOAT3D(0, 0, -1), 0.0f, 1.0f, 0xFFFFFFFF);
    EXPECT_EQ(_aprcParticleCalls.size(), 0u) << iType;
  }
}

TEST_F(BloodSprayTest, BloodFollowsTheSessionsBloodKindAndFadesByItsPower) {
  auto spray = [](SprayParticlesType spt) {
    _aprcParticleCalls.clear();
    Particles_BloodSpray(spt, FLOAT3D(0, 1, 0), FLOAT3D(0, -1, 0), 30.0f, FLOATaabbox3D(), FLOAT3D(0, 0, -1),
                         0.0f, 1.0f, 0xFFFFFFFF);
  };
  SetTime(0.15f);
  const struct {
    INDEX iKind;
    ParticleTextureKey ptk;
    // Bits that must be clear in a red, green, blue, alpha colour. Kind 2 may hold only red and
    // kind 1 only green besides alpha; the zero mask checks nothing, so kind 3 is compared with
    // white in full.
    COLOR colMask;
  } acCases[] = {{2, PTK_BLOOD03, 0x00FFFF00}, {1, PTK_BLOOD03, 0xFF00FF00}, {3, PTK_FLOWERS, 0}};
  for (const auto &c : acCases) {
    SetBloodKind(c.iKind);
    spray(SPT_BLOOD);
    ASSERT_EQ(Squares(), 16);
    EXPECT_EQ(Textures()[0], Tex(c.ptk));
    for (const CParticleCall *pc : Calls("Particle_RenderSquare")) {
      EXPECT_EQ(pc->pc_col & c.colMask, 0u) << c.iKind;
      if (c.iKind == 3) {
        EXPECT_EQ(pc->pc_col, 0xFFFFFFFFu);
      }
    }
  }
  SetBloodKind(0);
  spray(SPT_BLOOD);
  EXPECT_EQ(_aprcParticleCalls.size(), 0u);
  // Feathers still come with eight pieces of blood at half the power, in opaque white.
  spray(SPT_FEATHER);
  EXPECT_EQ(Squares(), 16);
  EXPECT_EQ(Textures(), (std::vector<const CTextureObject *>{Tex(PTK_FEATHER_SPILL01), Tex(PTK_BLOOD03)}));
  // Squares 0 to 7 are the feathers, so index 8 is the first piece of blood.
  EXPECT_EQ(Calls("Particle_RenderSquare")[8]->pc_col, 0xFFFFFFFFu);

  SetBloodKind(2);
  SetTime(0.2f);
  spray(SPT_BLOOD);
  EXPECT_EQ(Alpha(Calls("Particle_RenderSquare")[0]->pc_col), 255u);
  SetTime(1.1f);
  spray(SPT_BLOOD);
  // The fade runs from 0.2 s to 1.6 s: at 1.1 s, 0.5 of 1.4 s is left, which gives an alpha of
  // about 91.
  EXPECT_NEAR(FLOAT(Alpha(Calls("Particle_RenderSquare")[0]->pc_col)), 255.0f * 0.5f / 1.4f, 1.0f);
  SetTime(1.6f);
  spray(SPT_BLOOD);
  EXPECT_EQ(Squares(), 0);
  // Plasma keeps its alpha while it shrinks.
  SetTime(1.1f);
  spray(SPT_PLASMA);
  EXPECT_EQ(Alpha(Calls("Particle_RenderSquare")[0]->pc_col), 255u);
}
