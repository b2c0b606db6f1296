/*
 * Keeps the textures and random tables that the particle effects share, and turns keys and loose
 * indices into bounded reads of them. InitParticles must run first: it binds each key's file to
 * its texture object, forces the textures whose texels are read on the CPU, then fills the random
 * tables. Effects then prepare a texture by key or by ParticleTexture value, and sample gradients
 * through ParticleGradient or ParticleNumberRow. CloseParticles detaches the texture data again
 * but leaves the random tables filled. All of this state is global, and the accessors clamp keys
 * and wrap random indices.
 */
#include "particles/ParticleFrame.h"

#include "common/EngineFlags.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>

#include <algorithm>
#include <cmath>

namespace {
// Indexed directly by ParticleTextureKey, so a row's position is its key: a new texture needs its
// enum value and its row at the same place, or every later key loads its neighbour's file. Several
// files share a base name in different folders, and the key names keep them apart: the three
// Star01.tex files are Star01, ItemStar01 and Star01ZT.
const ParticleTextureFile _aptfFiles[PTK_COUNT] = {
    {"EFNMTextures\\Effects\\Particles\\Romboid.tex", "Romboid"},
    {"EFNMTextures\\Effects\\Particles\\WhiteBubble.tex", "WhiteBubble"},
    {"EFNMTextures\\Effects\\Particles\\FireCracker.tex", "FireCracker"},
    {"EFNMTextures\\Effects\\Particles\\Smoke01.tex", "Smoke01"},
    {"EFNMTextures\\Effects\\Particles\\Star01.tex", "Star01"},
    {"EFNMTextures\\Effects\\Particles\\Fireball01.tex", "Fireball01"},
    {"EFNMTextures\\Effects\\Particles\\Smoke02.tex", "Smoke02"},
    {"EFNMTextures\\Effects\\Particles\\CannonBall.tex", "CannonBall"},
    {"EFNMTextures\\Effects\\Particles\\Smoke06.tex", "Smoke06"},
    {"EFNMTextures\\Effects\\Particles\\VerticalGradient.tex", "VerticalGradient"},
    {"EFNMTextures\\Effects\\Particles\\VerticalGradientAlpha.tex", "VerticalGradientAlpha"},
    {"EFNMTextures\\Effects\\Particles\\Blood02.tex", "Blood02"},
    {"EFNMTextures\\Effects\\Particles\\LavaTrailGradient.tex", "LavaTrailGradient"},
    {"EFNMTextures\\Effects\\Particles\\LavaTrailSmoke.tex", "LavaTrailSmoke"},
    {"EFNMTextures\\Effects\\Particles\\FlameThrower01.tex", "FlameThrower01"},
    {"EFNMTexturesZT\\Effects\\Particles\\FlameThrower02.tex", "FlameThrower02"},
    {"EFNMTexturesZT\\Effects\\Particles\\Fire.tex", "Fire"},
    {"EFNMModels\\Items\\Particles\\Boubble01.tex", "Boubble01"},
    {"EFNMModels\\Items\\Particles\\Boubble02.tex", "Boubble02"},
    {"EFNMModels\\Items\\Particles\\Boubble03.tex", "Boubble03"},
    {"EFNMModels\\Items\\Particles\\Star01.tex", "ItemStar01"},
    {"EFNMModels\\Items\\Particles\\Star02.tex", "ItemStar02"},
    {"EFNMModels\\Items\\Particles\\Star03.tex", "ItemStar03"},
    {"EFNMModels\\Items\\Particles\\Star04.tex", "ItemStar04"},
    {"EFNMModels\\Items\\Particles\\Star05.tex", "ItemStar05"},
    {"EFNMModels\\Items\\Particles\\Star06.tex", "ItemStar06"},
    {"EFNMModels\\Items\\Particles\\Star07.tex", "ItemStar07"},
    {"EFNMModels\\Items\\Particles\\Star08.tex", "ItemStar08"},
    {"EFNMModels\\Effects\\Heatmaps\\Waterfall08.tex", "Waterfall08"},
    {"EFNMModels\\Weapons\\SpiritBeam\\Projectile\\Ray.tex", "Ray"},
    {"EFNMTextures\\Effects\\Particles\\Lightning.tex", "Lightning"},
    {"EFNMTextures\\Effects\\Particles\\Sand.tex", "Sand"},
    {"EFNMModels\\Effects\\Heatmaps\\SandFlow01.tex", "SandFlow01"},
    {"EFNMTextures\\Effects\\Particles\\Water.tex", "Water"},
    {"EFNMModels\\Effects\\Heatmaps\\WaterFlow01.tex", "WaterFlow01"},
    {"EFNMTextures\\Effects\\Particles\\Lava.tex", "Lava"},
    {"EFNMModels\\Effects\\Heatmaps\\LavaFlow01.tex", "LavaFlow01"},
    {"EFNMTextures\\Effects\\Particles\\Blood03.tex", "Blood03"},
    {"EFNMTextures\\Effects\\Particles\\Flowers.tex", "Flowers"},
    {"EFNMTextures\\Effects\\Particles\\BonesSpill01.tex", "BonesSpill01"},
    {"EFNMTextures\\Effects\\Particles\\FeatherSpill01.tex", "FeatherSpill01"},
    {"EFNMTextures\\Effects\\Particles\\StonesSpill01.tex", "StonesSpill01"},
    {"EFNMTextures\\Effects\\Particles\\LavaSpill01.tex", "LavaSpill01"},
    {"EFNMTextures\\Effects\\Particles\\BeastProjectileSpill.tex", "BeastProjectileSpill"},
    {"EFNMTextures\\Effects\\Particles\\LavaErupting.tex", "LavaErupting"},
    {"EFNMTextures\\Effects\\Particles\\WoodSpill01.tex", "WoodSpill01"},
    {"EFNMTexturesZT\\Effects\\Particles\\TreeSpill01.tex", "TreeSpill01"},
    {"EFNMTextures\\Effects\\Particles\\LavaBomb.tex", "LavaBomb"},
    {"EFNMTextures\\Effects\\Particles\\LavaBombGradient.tex", "LavaBombGradient"},
    {"EFNMTextures\\Effects\\Particles\\BeastDebrisTrailGradient.tex", "BeastDebrisTrailGradient"},
    {"EFNMTextures\\Effects\\Particles\\BeastProjectileTrail.tex", "BeastProjectileTrail"},
    {"EFNMTextures\\Effects\\Particles\\BeastProjectileTrailGradient.tex", "BeastProjectileTrailGradient"},
    {"EFNMTextures\\Effects\\Particles\\BeastBigProjectileTrail.tex", "BeastBigProjectileTrail"},
    {"EFNMTextures\\Effects\\Particles\\BeastBigProjectileTrailGradient.tex",
     "BeastBigProjectileTrailGradient"},
    {"EFNMTextures\\Effects\\Particles\\BeastDebrisTrail.tex", "BeastDebrisTrail"},
    {"EFNMTextures\\Effects\\Particles\\ElectricitySparks.tex", "ElectricitySparks"},
    {"EFNMTextures\\Effects\\Particles\\Raindrop.tex", "Raindrop"},
    {"EFNMTextures\\Effects\\Particles\\Snowdrop.tex", "Snowdrop"},
    {"EFNMTextures\\Effects\\Particles\\BulletSpray.tex", "BulletSpray"},
    {"EFNMTextures\\Effects\\Particles\\BulletSprayWater.tex", "BulletSprayWater"},
    {"EFNMTextures\\Effects\\Particles\\BulletSpraySand.tex", "BulletSpraySand"},
    {"EFNMTextures\\Effects\\Particles\\BulletSpark.tex", "BulletSpark"},
    {"EFNMTextures\\Effects\\Particles\\SmokeAnim01.tex", "SmokeAnim01"},
    {"EFNMTextures\\Effects\\Particles\\PlayerParticles.tex", "PlayerParticles"},
    {"EFNMTextures\\Effects\\Particles\\WaterfallFoam.tex", "WaterfallFoam"},
    {"EFNMTextures\\Effects\\Particles\\MetalSpill.tex", "MetalSpill"},
    {"EFNMTexturesZT\\Effects\\Particles\\BulletSprayGrass.tex", "BulletSprayGrass"},
    {"EFNMTexturesZT\\Effects\\Particles\\BulletSprayWood.tex", "BulletSprayWood"},
    {"EFNMTexturesZT\\Effects\\Particles\\BulletSpraySnow.tex", "BulletSpraySnow"},
    {"EFNMTexturesZT\\Effects\\Particles\\AirSpray.tex", "AirSpray"},
    {"EFNMTexturesZT\\Effects\\Particles\\FlameThrowerGradient.tex", "FlameThrowerGradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\FlameThrowerStartGradient.tex", "FlameThrowerStartGradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\SpawnerProjectile.tex", "SpawnerProjectile"},
    {"EFNMTexturesZT\\Effects\\Particles\\ExplosionDebris.tex", "ExplosionDebris"},
    {"EFNMTexturesZT\\Effects\\Particles\\ExplosionDebrisGradient.tex", "ExplosionDebrisGradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\ExplosionSpark.tex", "ExplosionSpark"},
    {"EFNMTexturesZT\\Effects\\Particles\\ChimneySmoke.tex", "ChimneySmoke"},
    {"EFNMTexturesZT\\Effects\\Particles\\Twister.tex", "Twister"},
    {"EFNMTexturesZT\\Effects\\Particles\\ChimneySmokeGradient.tex", "ChimneySmokeGradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\WaterfallFoamGradient.tex", "WaterfallFoamGradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\AfterBurner.tex", "AfterBurner"},
    {"EFNMTexturesZT\\Effects\\Particles\\AfterBurnerHead.tex", "AfterBurnerHead"},
    {"EFNMTexturesZT\\Effects\\Particles\\AfterBurnerGradient.tex", "AfterBurnerGradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\AfterBurnerGradientBlue.tex", "AfterBurnerGradientBlue"},
    {"EFNMTexturesZT\\Effects\\Particles\\AfterBurnerGradientMeteor.tex", "AfterBurnerGradientMeteor"},
    {"EFNMTexturesZT\\Effects\\Particles\\TwisterGradient.tex", "TwisterGradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\WaterfallFoam.tex", "WaterfallFoamZT"},
    {"EFNMTexturesZT\\Effects\\Particles\\LarvaLaser.tex", "LarvaLaser"},
    {"EFNMTexturesZT\\Effects\\Particles\\PlasmaProjectileSpill.tex", "PlasmaProjectileSpill"},
    {"EFNMTexturesZT\\Effects\\Particles\\GrowingTwirl.tex", "GrowingTwirl"},
    {"EFNMTexturesZT\\Effects\\Particles\\SummonerDisappearGradient.tex", "SummonerDisappearGradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\SummonerStaffGradient.tex", "SummonerStaffGradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\Fireworks01Gradient.tex", "Fireworks01Gradient"},
    {"EFNMTexturesZT\\Effects\\Particles\\Star01.tex", "Star01ZT"},
    {"EFNMTexturesZT\\Effects\\Particles\\MeteorTrail.tex", "MeteorTrail"},
};

// Runs parallel to _aptfFiles: element i holds the data loaded from row i, from InitParticles
// until CloseParticles.
CTextureObject _atoParticles[PTK_COUNT];

// The three tables are filled together, entry by entry, and share one size, which has to stay a
// power of two because WrapRandomIndex wraps with a bit mask.
FLOAT3D _avRandomVectors[RandomTableSize];
FLOAT _afRandomFloats[RandomTableSize];
UBYTE _aubRandomColors[RandomTableSize][3];

// The blend types of the item-style lookups for values 1..15: plain and glow.
struct ParticleTextureLookup {
  ParticleTextureKey ptl_ptk;
  INDEX ptl_iBlend;
  INDEX ptl_iGlowBlend;
};
// Row n - 1 serves value n. Values 1 to 10 add in the plain look and switch to PBT_ADDALPHA for
// glows; values 11 to 15 blend in both, so glow changes nothing for them. Values 11 and 12
// deliberately read alike here: both rows give PTK_BOUBBLE03.
const ParticleTextureLookup _aptlLookups[15] = {
    {PTK_ITEM_STAR01, PBT_ADD, PBT_ADDALPHA}, {PTK_ITEM_STAR02, PBT_ADD, PBT_ADDALPHA},
    {PTK_ITEM_STAR03, PBT_ADD, PBT_ADDALPHA}, {PTK_ITEM_STAR04, PBT_ADD, PBT_ADDALPHA},
    {PTK_ITEM_STAR05, PBT_ADD, PBT_ADDALPHA}, {PTK_ITEM_STAR06, PBT_ADD, PBT_ADDALPHA},
    {PTK_ITEM_STAR07, PBT_ADD, PBT_ADDALPHA}, {PTK_ITEM_STAR08, PBT_ADD, PBT_ADDALPHA},
    {PTK_BOUBBLE01, PBT_ADD, PBT_ADDALPHA},   {PTK_BOUBBLE02, PBT_ADD, PBT_ADDALPHA},
    {PTK_BOUBBLE03, PBT_BLEND, PBT_BLEND},    {PTK_BOUBBLE03, PBT_BLEND, PBT_BLEND},
    {PTK_SAND, PBT_BLEND, PBT_BLEND},         {PTK_WATER, PBT_BLEND, PBT_BLEND},
    {PTK_LAVA, PBT_BLEND, PBT_BLEND},
};

// Shared body of the two public setup functions, which differ only in the blend column they pick.
// A value outside the table leaves whichever texture was prepared before in effect, yet the
// texture part is still set.
void SetupLookup(ParticleTexture ptTexture, bool bGlow) {
  // The table has no row for 0, so the range starts at 1: value 1 reads row 0 and value 15 reads
  // row 14.
  if (ptTexture >= 1 && ptTexture <= 15) {
    const ParticleTextureLookup &ptl = _aptlLookups[ptTexture - 1];
    PrepareParticleTexture(ptl.ptl_ptk, bGlow ? ptl.ptl_iGlowBlend : ptl.ptl_iBlend);
  }
  Particle_SetTexturePart(512, 512, 0, 0);
}
} // namespace

// Defined outside the unnamed namespace because the header declares it extern. It is one buffer
// for all its users, so its contents mean something only to the effect that filled it;
// CloseParticles does not empty it.
std::vector<FLOAT3D> StackArray;

// An out-of-range key gives the nearest end of the table rather than failing: PTK_COUNT yields the
// MeteorTrail row and a negative key the Romboid row.
const ParticleTextureFile &ParticleTextureFileOf(ParticleTextureKey ptk) {
  return _aptfFiles[Clamp(INDEX(ptk), INDEX(0), INDEX(PTK_COUNT - 1))];
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A texture read through ParticleGradient or ParticleNumberRow belongs here. Names
// alone do not decide it: PTK_VERTICAL_GRADIENT and PTK_VERTICAL_GRADIENT_ALPHA are not in the
// list.
const std::vector<ParticleTextureKey> &ForcedParticleTextures() {
  static const std::vector<ParticleTextureKey> aptk = {PTK_LAVA_TRAIL_GRADIENT,
                                                       PTK_LAVA_BOMB_GRADIENT,
                                                       PTK_BEAST_DEBRIS_TRAIL_GRADIENT,
                                                       PTK_BEAST_PROJECTILE_TRAIL_GRADIENT,
                                                       PTK_BEAST_BIG_PROJECTILE_TRAIL_GRADIENT,
                                                       PTK_WATERFALL08,
                                                       PTK_SAND_FLOW01,
                                                       PTK_WATER_FLOW01,
                                                       PTK_LAVA_FLOW01,
                                                       PTK_FLAME_THROWER_GRADIENT,
                                                       PTK_FLAME_THROWER_START_GRADIENT,
                                                       PTK_EXPLOSION_DEBRIS_GRADIENT,
                                                       PTK_CHIMNEY_SMOKE_GRADIENT,
                                                       PTK_WATERFALL_FOAM_GRADIENT,
                                                       PTK_AFTER_BURNER_GRADIENT,
                                                       PTK_AFTER_BURNER_GRADIENT_BLUE,
                                                       PTK_AFTER_BURNER_GRADIENT_METEOR,
                                                       PTK_TWISTER_GRADIENT,
                                                       PTK_SUMMONER_DISAPPEAR_GRADIENT,
                                                       PTK_SUMMONER_STAFF_GRADIENT,
                                                       PTK_FIREWORKS01_GRADIENT};
  return aptk;
}

// Clamps like ParticleTextureFileOf, so one key always leads to matching file and object. The
// reference is to the shared object itself: changing its data changes it for every effect.
CTextureObject &ParticleTextureObject(ParticleTextureKey ptk) {
  return _atoParticles[Clamp(INDEX(ptk), INDEX(0), INDEX(PTK_COUNT - 1))];
}

void InitParticles() {
  try {
    // All files are loaded before any is forced, since the next loop calls through GetData()
    // without a null check and relies on each object having its data by then.
    for (INDEX i = 0; i < PTK_COUNT; i++)
      _atoParticles[i].SetData_t(CTFileName(_aptfFiles[i].ptf_strFile, MARKER_LENGTH));
    for (ParticleTextureKey ptk : ForcedParticleTextures())
      ParticleTextureObject(ptk).GetData()->Force(TEX_FORCE_PARTICLES);
  } catch (const CTString &strError) {
    // The handler takes only CTString, the type it expects from the texture calls; an exception of
    // another type passes through to the caller.
    FatalError(Translate("ETRSUnable to obtain texture: %s"), strError.c_str());
  }
  // Each entry takes seven Rand15 values in a fixed order: the float, three vector axes, three
  // colour channels. Reordering these draws, or adding one, changes the contents of every table
  // for a given seed and so the look of the effects.
  for (INDEX i = 0; i < RandomTableSize; i++) {
    // The scaling takes 32767 as the largest draw, so both ends are reachable: 0 gives 0 and 32767
    // gives 10.
    _afRandomFloats[i] = FLOAT(Rand15()) / 32767.0f * 10.0f;
    // Vector components are numbered from 1, unlike the colour channels below, which are plain
    // array indices from 0.
    for (INDEX iAxis = 1; iAxis <= 3; iAxis++)
      _avRandomVectors[i](iAxis) = FLOAT(Rand15()) / 32767.0f - 0.5f;
    // The conversion drops the fraction, so 255 comes only from a draw of 32767; 32766 gives about
    // 254.99 and is stored as 254.
    for (INDEX iChannel = 0; iChannel < 3; iChannel++)
      _aubRandomColors[i][iChannel] = UBYTE(FLOAT(Rand15()) / 32767.0f * 255.0f);
  }
}

// The environment caches go first, while the shared textures still have their data. Afterwards
// ParticleGradient and ParticleNumberRow find no data and fall back to white and 1.0.
void CloseParticles() {
  CloseEnvironmentParticles();
  for (CTextureObject &to : _atoParticles)
    to.SetData(nullptr);
}

// Equal indices give equal vectors, which lets an effect recompute the same particle each frame
// without storing it. Index 1024 wraps to entry 0 and -1 to entry 1023.
const FLOAT3D &RandomVector(SLONG i) {
  return _avRandomVectors[WrapRandomIndex(i)];
}

FLOAT RandomFloat(SLONG i) {
  return _afRandomFloats[WrapRandomIndex(i)];
}

// Points at three consecutive bytes inside the table, with no terminator, so read only elements 0
// to 2.
const UBYTE *RandomColor(SLONG i) {
  return _aubRandomColors[WrapRandomIndex(i)];
}

// Float 5 is component 3 of vector 1: 5 / 3 = 1 and 5 % 3 + 1 = 3.
FLOAT RandomVectorFloat(SLONG m) {
  constexpr SLONG ctFloats = 3 * RandomTableSize;
  // The run of 3072 floats is not a power of two, so a bit mask cannot wrap it. The first
  // remainder may be negative; adding the length and taking the remainder again brings it into
  // range: -1 becomes 3071, the last component of vector 1023.
  const SLONG iFloat = ((m % ctFloats) + ctFloats) % ctFloats;
  return _avRandomVectors[iFloat / 3](iFloat % 3 + 1);
}

// Infinities and NaN give 0, since they have no whole number to convert. Other values drop their
// fraction towards zero, so -1.5 gives -1, and then wrap to 32 bits: 4294967301.7 gives 5.
SLONG TruncLow32(DOUBLE d) {
  if (!std::isfinite(d)) return 0;
  // Taking whole multiples of 2^32 away first is exact and keeps the low 32 bits of the truncation.
  const DOUBLE dReduced = std::fmod(d, 4294967296.0);
  // After the reduction the value lies strictly between -2^32 and 2^32, so the 64-bit conversion
  // cannot overflow. Going through ULONG keeps the low bits and SLONG reads them as signed:
  // 3000000000 becomes -1294967296.
  return SLONG(ULONG(std::int64_t(dReduced)));
}

void PrepareParticleTexture(ParticleTextureKey ptk, INDEX iBlendType) {
  Particle_PrepareTexture(&ParticleTextureObject(ptk), iBlendType);
}

// Without texture data the result is white with full alpha.
COLOR ParticleGradient(ParticleTextureKey ptk, INDEX iColumn, INDEX iRow) {
  const CTextureData *ptd = ParticleTextureObject(ptk).GetData();
  return ptd != nullptr ? ptd->GetTexel(iColumn, iRow) : 0xFFFFFFFFUL;
}

// The values land in the object's own array and the texture pointer is not kept, so build one per
// draw and index it freely instead of looking up the texture for each particle.
ParticleNumberRow::ParticleNumberRow(ParticleTextureKey ptk, INDEX iRow) {
  const CTextureData *ptd = ParticleTextureObject(ptk).GetData();
  if (ptd != nullptr) {
    ptd->FetchRow(iRow, pnr_afValues, 4, 1, ParticleRowColumns);
  } else {
    // With no texture data every column reads as 1.0, the top of the 0..1 range, matching the
    // white that ParticleGradient returns.
    std::fill(std::begin(pnr_afValues), std::end(pnr_afValues), 1.0f);
  }
}

// Column -3 reads element 0 and column 300 reads element 255.
FLOAT ParticleNumberRow::operator[](INDEX iColumn) const {
  return pnr_afValues[Clamp(iColumn, INDEX(0), ParticleRowColumns - 1)];
}

void SetupParticleTexture(ParticleTexture ptTexture) {
  SetupLookup(ptTexture, false);
}

// Differs from SetupParticleTexture only for values 1 to 10; the others have the same blend type
// in both columns.
void SetupParticleTextureGlow(ParticleTexture ptTexture) {
  SetupLookup(ptTexture, true);
}

// With step 2, 7.3 gives 3.65 + 0.5 = 4.15, floored to 4, so the value becomes 8. Flooring rather
// than truncating keeps negatives right: -2.7 with step 1 gives floor(-2.2) = -3, where truncation
// would give -2. A zero step makes the quotient infinite or NaN, which TruncLow32 turns into 0, so
// the value becomes 0.
void SnapToGrid(FLOAT &fValue, FLOAT fStep) {
  fValue = fStep * FLOAT(TruncLow32(std::floor(DOUBLE(fValue / fStep + 0.5f))));
}
