#pragma once
// The particle frame every Particles_ function draws with: the shared particle textures, the random tables,
// the texture lookups by ParticleTexture and the small helpers the effects share.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "common/Rand15.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Math/Vector.h>
#include <Engine/Models/ModelObject.h>

#include <vector>

// The shared particle textures by key, in the order InitParticles loads them.
enum ParticleTextureKey : INDEX {
  PTK_ROMBOID = 0,
  PTK_WHITE_BUBBLE = 1,
  PTK_FIRE_CRACKER = 2,
  PTK_SMOKE01 = 3,
  PTK_STAR01 = 4,
  PTK_FIREBALL01 = 5,
  PTK_SMOKE02 = 6,
  PTK_CANNON_BALL = 7,
  PTK_SMOKE06 = 8,
  PTK_VERTICAL_GRADIENT = 9,
  PTK_VERTICAL_GRADIENT_ALPHA = 10,
  PTK_BLOOD02 = 11,
  PTK_LAVA_TRAIL_GRADIENT = 12,
  PTK_LAVA_TRAIL_SMOKE = 13,
  PTK_FLAME_THROWER01 = 14,
  PTK_FLAME_THROWER02 = 15,
  PTK_FIRE = 16,
  PTK_BOUBBLE01 = 17,
  PTK_BOUBBLE02 = 18,
  PTK_BOUBBLE03 = 19,
  PTK_ITEM_STAR01 = 20,
  PTK_ITEM_STAR02 = 21,
  PTK_ITEM_STAR03 = 22,
  PTK_ITEM_STAR04 = 23,
  PTK_ITEM_STAR05 = 24,
  PTK_ITEM_STAR06 = 25,
  PTK_ITEM_STAR07 = 26,
  PTK_ITEM_STAR08 = 27,
  PTK_WATERFALL08 = 28,
  PTK_RAY = 29,
  PTK_LIGHTNING = 30,
  PTK_SAND = 31,
  PTK_SAND_FLOW01 = 32,
  PTK_WATER = 33,
  PTK_WATER_FLOW01 = 34,
  PTK_LAVA = 35,
  PTK_LAVA_FLOW01 = 36,
  PTK_BLOOD03 = 37,
  PTK_FLOWERS = 38,
  PTK_BONES_SPILL01 = 39,
  PTK_FEATHER_SPILL01 = 40,
  PTK_STONES_SPILL01 = 41,
  PTK_LAVA_SPILL01 = 42,
  PTK_BEAST_PROJECTILE_SPILL = 43,
  PTK_LAVA_ERUPTING = 44,
  PTK_WOOD_SPILL01 = 45,
  PTK_TREE_SPILL01 = 46,
  PTK_LAVA_BOMB = 47,
  PTK_LAVA_BOMB_GRADIENT = 48,
  PTK_BEAST_DEBRIS_TRAIL_GRADIENT = 49,
  PTK_BEAST_PROJECTILE_TRAIL = 50,
  PTK_BEAST_PROJECTILE_TRAIL_GRADIENT = 51,
  PTK_BEAST_BIG_PROJECTILE_TRAIL = 52,
  PTK_BEAST_BIG_PROJECTILE_TRAIL_GRADIENT = 53,
  PTK_BEAST_DEBRIS_TRAIL = 54,
  PTK_ELECTRICITY_SPARKS = 55,
  PTK_RAINDROP = 56,
  PTK_SNOWDROP = 57,
  PTK_BULLET_SPRAY = 58,
  PTK_BULLET_SPRAY_WATER = 59,
  PTK_BULLET_SPRAY_SAND = 60,
  PTK_BULLET_SPARK = 61,
  PTK_SMOKE_ANIM01 = 62,
  PTK_PLAYER_PARTICLES = 63,
  PTK_WATERFALL_FOAM = 64,
  PTK_METAL_SPILL = 65,
  PTK_BULLET_SPRAY_GRASS = 66,
  PTK_BULLET_SPRAY_WOOD = 67,
  PTK_BULLET_SPRAY_SNOW = 68,
  PTK_AIR_SPRAY = 69,
  PTK_FLAME_THROWER_GRADIENT = 70,
  PTK_FLAME_THROWER_START_GRADIENT = 71,
  PTK_SPAWNER_PROJECTILE = 72,
  PTK_EXPLOSION_DEBRIS = 73,
  PTK_EXPLOSION_DEBRIS_GRADIENT = 74,
  PTK_EXPLOSION_SPARK = 75,
  PTK_CHIMNEY_SMOKE = 76,
  PTK_TWISTER = 77,
  PTK_CHIMNEY_SMOKE_GRADIENT = 78,
  PTK_WATERFALL_FOAM_GRADIENT = 79,
  PTK_AFTER_BURNER = 80,
  PTK_AFTER_BURNER_HEAD = 81,
  PTK_AFTER_BURNER_GRADIENT = 82,
  PTK_AFTER_BURNER_GRADIENT_BLUE = 83,
  PTK_AFTER_BURNER_GRADIENT_METEOR = 84,
  PTK_TWISTER_GRADIENT = 85,
  PTK_WATERFALL_FOAM_ZT = 86,
  PTK_LARVA_LASER = 87,
  PTK_PLASMA_PROJECTILE_SPILL = 88,
  PTK_GROWING_TWIRL = 89,
  PTK_SUMMONER_DISAPPEAR_GRADIENT = 90,
  PTK_SUMMONER_STAFF_GRADIENT = 91,
  PTK_FIREWORKS01_GRADIENT = 92,
  PTK_STAR01_ZT = 93,
  PTK_METEOR_TRAIL = 94,
  PTK_COUNT = 95,
};

// The file a key names (stored with its file-name marker) and the key's own name.
struct ParticleTextureFile {
  const char *ptf_strFile;
  const char *ptf_strKey;
};
VARDEX_API const ParticleTextureFile &ParticleTextureFileOf(ParticleTextureKey ptk);
// The keys InitParticles forces (the gradients and heat maps whose texels the effects read), in its order.
VARDEX_API const std::vector<ParticleTextureKey> &ForcedParticleTextures();

VARDEX_API CTextureObject &ParticleTextureObject(ParticleTextureKey ptk);

// Loads and forces every shared particle texture and fills the random tables; a texture that cannot be
// obtained is fatal ("Unable to obtain texture: ..."). The world base's class hook calls it.
VARDEX_API void InitParticles();
// Returns every shared particle texture to the engine's stock.
VARDEX_API void CloseParticles();
// Releases the growth caches the environment particles keep (CloseParticles calls it).
VARDEX_API void CloseEnvironmentParticles();

// The random tables: 1024 entries each, filled by InitParticles from rand() and only read afterwards. Every
// read goes through these, which wrap the index into the table (negative ones too), so no index reads past
// it.
constexpr INDEX RandomTableSize = 1024;
inline INDEX WrapRandomIndex(SLONG i) {
  return INDEX(i & (RandomTableSize - 1));
}
// Components in -0.5..+0.5.
VARDEX_API const FLOAT3D &RandomVector(SLONG i);
// In 0..10.
VARDEX_API FLOAT RandomFloat(SLONG i);
// Red, green and blue, each 0..255.
VARDEX_API const UBYTE *RandomColor(SLONG i);
// Float m of the vector table read as one run of 3 * 1024 floats (vector m / 3, component m % 3); the index
// wraps into the run.
VARDEX_API FLOAT RandomVectorFloat(SLONG m);

// A float truncated to a whole number as the hash indices take it: computed wide, keeping the low 32 bits, so
// it equals the plain conversion wherever that is defined and stays defined after hours of game time.
VARDEX_API SLONG TruncLow32(DOUBLE d);
// The remainder of a by b with the sign of a, as the effects' index rules take it.
inline SLONG SignedMod(SLONG a, SLONG b) {
  return a % b;
}

// Prepares one of the shared textures (Particle_PrepareTexture with its blend type).
VARDEX_API void PrepareParticleTexture(ParticleTextureKey ptk, INDEX iBlendType);
// The colour of a gradient texture at a column of row 0; the engine clamps the column to the texture.
VARDEX_API COLOR ParticleGradient(ParticleTextureKey ptk, INDEX iColumn, INDEX iRow = 0);

// A number row of a gradient texture (sizes kept beside the colour rows): each texel's red channel as 0..1,
// fetched once for ParticleRowColumns columns (past the texture's width its last texel repeats). Reads clamp
// the column into the row, so no ratio reads past it.
constexpr INDEX ParticleRowColumns = 256;
class VARDEX_API ParticleNumberRow {
public:
  ParticleNumberRow(ParticleTextureKey ptk, INDEX iRow);
  FLOAT operator[](INDEX iColumn) const;

private:
  FLOAT pnr_afValues[ParticleRowColumns];
};

// Prepares the texture of an item-style particle texture value (1..15; anything else prepares none) with its
// blend type, then sets the texture part (512, 512, 0, 0) either way.
VARDEX_API void SetupParticleTexture(ParticleTexture ptTexture);
// The same with the glow blend types of model glows.
VARDEX_API void SetupParticleTextureGlow(ParticleTexture ptTexture);

// Sets the value to step times the whole number nearest to value / step (halves round up).
VARDEX_API void SnapToGrid(FLOAT &fValue, FLOAT fStep);

// The vertex buffer the model-vertex effects fill with a model's vertices.
VARDEX_API extern std::vector<FLOAT3D> StackArray;

// The alpha byte of a colour replaced.
inline COLOR WithAlpha(COLOR col, ULONG ulAlpha) {
  return (col & 0xFFFFFF00UL) | (ulAlpha & 0xFFUL);
}
// A grey of value g with alpha a.
inline COLOR GreyColor(ULONG ulGrey, ULONG ulAlpha) {
  ulGrey &= 0xFFUL;
  return (ulGrey << 24) | (ulGrey << 16) | (ulGrey << 8) | (ulAlpha & 0xFFUL);
}
