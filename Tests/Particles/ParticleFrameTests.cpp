// The particle frame: the shared textures, the random tables and their reads, the texture lookups, the
// whole-number helpers.
#include "Support/ParticleFixture.h"
#include "common/EngineFlags.h"

#include <Engine/Base/FileSystem.h>

#include <filesystem>
#include <set>

// Checks the state that the particle effects share: the loaded textures, the random tables with
// their wrapping reads, the texture lookups and two number helpers. Textures and tables are
// global, so a test that closes them, reseeds them or makes loading fail ends by seeding with 1
// and calling InitParticles. Without that ending, later tests would run on missing textures or on
// different random values.
TEST_F(ParticleTest, InitLoadsEveryTextureForcesTheGradientsAndCloseReleasesThem) {
  std::set<CTString> setFiles;
  for (INDEX i = 0; i < PTK_COUNT; i++) {
    const CTextureObject &to = ParticleTextureObject(ParticleTextureKey(i));
    ASSERT_TRUE(to.HasData()) << ParticleTextureFileOf(ParticleTextureKey(i)).ptf_strKey;
    // Names go into a set, so two keys that load the same file would leave it smaller than
    // PTK_COUNT.
    setFiles.insert(to.GetName());
  }
  // Stems repeated in other folders are still distinct files.
  EXPECT_EQ((INDEX)setFiles.size(), INDEX(PTK_COUNT));
  INDEX ctForced = 0;
  for (INDEX i = 0; i < PTK_COUNT; i++) {
    const ULONG ulFlags = ParticleTextureObject(ParticleTextureKey(i)).GetData()->td_ulForcedFlags;
    if (ulFlags != 0) {
      ctForced++;
      EXPECT_EQ(ulFlags, TEX_FORCE_PARTICLES);
    }
  }
  // A fixed total catches a texture that gains or loses the forced flags; the two lookups after it
  // pin one key on each side.
  EXPECT_EQ(ctForced, 21);
  EXPECT_EQ(ParticleTextureObject(PTK_LAVA_TRAIL_GRADIENT).GetData()->td_ulForcedFlags, TEX_FORCE_PARTICLES);
  EXPECT_EQ(ParticleTextureObject(PTK_SMOKE06).GetData()->td_ulForcedFlags, 0u);

  CloseParticles();
  for (INDEX i = 0; i < PTK_COUNT; i++)
    EXPECT_FALSE(ParticleTextureObject(ParticleTextureKey(i)).HasData());
  // The seed has to come before InitParticles, which fills the tables from the C generator.
  std::srand(1);
  InitParticles();
}

TEST_F(ParticleTest, RandomTablesStayInRangeAndEveryReadWraps) {
  for (INDEX i = 0; i < RandomTableSize; i++) {
    EXPECT_GE(RandomFloat(i), 0.0f);
    EXPECT_LE(RandomFloat(i), 10.0f);
    for (INDEX iAxis = 1; iAxis <= 3; iAxis++) {
      EXPECT_GE(RandomVector(i)(iAxis), -0.5f);
      EXPECT_LE(RandomVector(i)(iAxis), 0.5f);
    }
  }
  // Indices past either end read inside the table.
  EXPECT_EQ(&RandomVector(RandomTableSize), &RandomVector(0));
  // Addresses are compared, so the read must reach the same entry and not just an equal value.
  EXPECT_EQ(&RandomVector(RandomTableSize + 5), &RandomVector(5));
  // A plain C++ remainder of -1 stays -1 and would read in front of the table.
  EXPECT_EQ(&RandomVector(-1), &RandomVector(RandomTableSize - 1));
  EXPECT_EQ(RandomColor(-3), RandomColor(RandomTableSize - 3));
  // More than two table lengths ahead, so subtracting the size once would not be enough.
  EXPECT_EQ(RandomFloat(2 * RandomTableSize + 7), RandomFloat(7));
}

TEST_F(ParticleTest, TablesRepeatForAWorldsSeed) {
  // Seeds the C generator through a world, refills the tables and returns copies of them, because
  // the next call overwrites the tables. Only the floats and the second vector axis are sampled.
  auto tablesFor = [](ULONG ulSeed) {
    CWorld woSeeded;
    woSeeded.SetSeed(ulSeed);
    woSeeded.SeedCRand();
    InitParticles();
    std::vector<FLOAT> af;
    for (INDEX i = 0; i < RandomTableSize; i++) {
      af.push_back(RandomFloat(i));
      af.push_back(RandomVector(i)(2));
    }
    return af;
  };
  const std::vector<FLOAT> af1 = tablesFor(77);
  EXPECT_EQ(tablesFor(77), af1);
  EXPECT_NE(tablesFor(78), af1);
  std::srand(1);
  InitParticles();
}

TEST_F(ParticleTest, TextureLookupsPickTextureAndBlendAndAlwaysSetThePart) {
  struct Case {
    INDEX iValue;
    ParticleTextureKey ptk;
    // The blend expected from the plain setup and from the glow setup; glow turns 1 into 3 and
    // leaves 0 alone.
    INDEX iBlend, iGlowBlend;
  };
  const Case acCases[] = {
      {1, PTK_ITEM_STAR01, 1, 3}, {8, PTK_ITEM_STAR08, 1, 3}, {9, PTK_BOUBBLE01, 1, 3},
      {10, PTK_BOUBBLE02, 1, 3},  {11, PTK_BOUBBLE03, 0, 0},  {12, PTK_BOUBBLE03, 0, 0},
      {13, PTK_SAND, 0, 0},       {14, PTK_WATER, 0, 0},      {15, PTK_LAVA, 0, 0},
  };
  for (const Case &c : acCases) {
    for (bool bGlow : {false, true}) {
      _aprcParticleCalls.clear();
      bGlow ? SetupParticleTextureGlow(ParticleTexture(c.iValue))
            : SetupParticleTexture(ParticleTexture(c.iValue));
      ASSERT_EQ(_aprcParticleCalls.size(), 2u) << c.iValue;
      EXPECT_EQ(_aprcParticleCalls[0].pc_ptoTexture, Tex(c.ptk)) << c.iValue;
      EXPECT_EQ(_aprcParticleCalls[0].pc_aiValues[0], bGlow ? c.iGlowBlend : c.iBlend) << c.iValue;
      EXPECT_EQ(_aprcParticleCalls[1].pc_aiValues, (std::vector<INDEX>{512, 512, 0, 0}));
    }
  }
  // No texture for 0 or past 15: the one prepared before stays, the part is still set.
  for (INDEX iValue : {0, 16}) {
    _aprcParticleCalls.clear();
    SetupParticleTexture(ParticleTexture(iValue));
    EXPECT_EQ(CountParticleCalls("Particle_PrepareTexture"), 0);
    ASSERT_EQ(Calls("Particle_SetTexturePart").size(), 1u);
    EXPECT_EQ(Calls("Particle_SetTexturePart")[0]->pc_aiValues, (std::vector<INDEX>{512, 512, 0, 0}));
  }
}

TEST(ParticleNumbers, SnapToGridRoundsHalvesUp) {
  const struct {
    FLOAT fValue, fStep, fSnapped;
  } acCases[] = {{2.5f, 1.0f, 3.0f}, {-2.5f, 1.0f, -2.0f}, {7.4f, 2.0f, 8.0f}, {-0.2f, 0.5f, 0.0f}};
  // Halves go towards plus infinity: -2.5 becomes -2, where rounding away from zero would give -3.
  // With step 2, 7.4 is 3.7 steps, which rounds to 4 and gives 8.
  for (const auto &c : acCases) {
    FLOAT f = c.fValue;
    SnapToGrid(f, c.fStep);
    EXPECT_EQ(f, c.fSnapped) << c.fValue;
  }
}

TEST(ParticleNumbers, HashTruncationKeepsTheLow32BitsOfLargeValues) {
  EXPECT_EQ(TruncLow32(123456.75), 123456);
  EXPECT_EQ(TruncLow32(-5.5), -5);
  // Hours of game time times a large spreading constant lie far outside 32 bits.
  EXPECT_EQ(TruncLow32(4294967296.0 + 17.9), 17);
  // 1e12 less 232 times 2^32 leaves 3567587328, which reads as -727379968 when signed.
  EXPECT_EQ(TruncLow32(1e12), SLONG(ULONG(1000000000000ULL & 0xFFFFFFFFULL)));
  EXPECT_EQ(TruncLow32(-4294967296.0 * 3 - 2.5), -2);
  // 1e300 does not fit in 64 bits either, so the remainder has to be taken before the conversion
  // to an integer.
  EXPECT_EQ(TruncLow32(1e300), SLONG(ULONG(std::int64_t(std::fmod(1e300, 4294967296.0)))));
  // Converting NaN to an integer is undefined in C++, so it needs a result of its own.
  EXPECT_EQ(TruncLow32(std::nan("")), 0);
}

TEST_F(ParticleTest, AMissingTextureIsFatal) {
  const std::filesystem::path pathEmpty = std::filesystem::temp_directory_path() / "vardex_particles_empty";
  std::filesystem::create_directories(pathEmpty);
  _pFileSystem->SetRoot(pathEmpty.string().c_str());
  CTString strFatal;
  try {
    InitParticles();
  } catch (const CFatalError &fe) {
    strFatal = fe.fe_strMessage;
  }
  // The root goes back before the closing InitParticles, which would otherwise fail in the empty
  // folder too.
  _pFileSystem->SetRoot(VARDEX_SOURCE_DIR);
  // If nothing was thrown the string is still empty and the prefix check fails.
  EXPECT_TRUE(strFatal.HasPrefix("Unable to obtain texture: ")) << strFatal.c_str();
  EXPECT_NE(strFatal.FindSubstr("Romboid.tex"), -1) << strFatal.c_str();
  std::srand(1);
  InitParticles();
}
