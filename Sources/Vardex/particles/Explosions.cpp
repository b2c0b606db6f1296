// What an explosion throws out: burning chunks, flakes, spark streaks and the smoke that rises after it, each
// particle computed afresh every frame from the start time, the entity and the random tables.
#include "particles/Particles.h"

#include "common/EntityHelpers.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

namespace {
// The stretch works along the world axes: the offsets given to it are already in world space, so
// turning the entity does not turn the stretch.
FLOAT3D Scaled(const FLOAT3D &v, const FLOAT3D &vStretch) {
  return FLOAT3D(v(1) * vStretch(1), v(2) * vStretch(2), v(3) * vStretch(3));
}

// A sprite or line takes a single size, so an uneven stretch is averaged for it: (1, 2, 3) gives
// 2.
FLOAT MeanOf(const FLOAT3D &v) {
  return (v(1) + v(2) + v(3)) / 3.0f;
}

// The table index of a particle: the start time spread by a constant, the entity and the particle number.
SLONG ExplosionIndex(FLOAT tmStart, FLOAT fSpread, SLONG slID, INDEX iParticle) {
  // The same arguments give the same index in every frame, which is what lets a particle keep its
  // path, colour and size with nothing stored. Neighbouring particle numbers land on neighbouring
  // table entries and wrap at the end of the table.
  return SignedMod(TruncLow32(DOUBLE(tmStart * fSpread)) + slID + iParticle, RandomTableSize);
}

enum DebrisShape { DS_CHUNKS, DS_FLAKES, DS_SPARKS };

// What tells the three debris members apart.
struct DebrisKind {
  DebrisShape dk_eShape;
  ParticleTextureKey dk_ptkTexture;
  INDEX dk_iBlend;
  INDEX dk_ctParticles;
  // Two multipliers give each particle two table entries: the first drives path, colour and
  // texture part, the second size and rotation or line width.
  FLOAT dk_fK1, dk_fK2;
  // dk_fSlowest is the floor of the slow-down factor. dk_fGravity multiplies the age squared with
  // no half, so 5 means a drop of 5 units after one second, before the stretch.
  FLOAT dk_fSpeed, dk_fSlowest, dk_fGravity;
  FLOAT dk_fDirectionScale;
};

constexpr DebrisKind _dkChunks = {
    DS_CHUNKS, PTK_LAVA_ERUPTING, PBT_ADDALPHA, 128, 123456.234375f, 653542.129633f, 40.0f, 0.5f, 5.0f, 1.0f};
constexpr DebrisKind _dkFlakes = {
    DS_FLAKES, PTK_EXPLOSION_DEBRIS, PBT_BLEND, 32, 432256.3125f, 631512.125f, 60.0f, 0.5f, 5.0f, 1.0f};
constexpr DebrisKind _dkSparks = {
    DS_SPARKS, PTK_EXPLOSION_SPARK, PBT_ADDALPHA, 64, 317309.15625f, 421852.46875f, 50.0f, 0.75f, 0.0f,
    1.25f};

// The clamp comes before the narrowing to a byte: 240 + 32 * 0.5 is 256, which would wrap to 0
// instead of staying at 255.
UBYTE ClampByte(FLOAT f) {
  return UBYTE(Clamp(INDEX(f), INDEX(0), INDEX(255)));
}

// Draws one kind of debris for the current moment. Age has no upper limit here: once fRatio
// reaches 1 the particles keep the last gradient column and go on moving, so the caller decides
// when to stop.
void ExplosionDebris(CEntity *pen, const DebrisKind &dk, FLOAT tmStart, const FLOAT3D &vStretch,
                     COLOR colTint) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D vU = pen->GetRotationMatrix().GetColumn(2);
  const FLOAT3D vCentre = pl.pl_PositionVector + vU * 0.5f;
  const FLOAT fAge = t - tmStart;
  const FLOAT fMean = MeanOf(vStretch);
  const SLONG slID = SLONG(pen->en_ulID);
  // One second gives 0.75. Without the floor the factor would be 0 at two seconds and negative
  // after that, pulling the particles back through the centre.
  const FLOAT fSlow = Clamp(1.0f - (fAge / 2.0f) * (fAge / 2.0f), dk.dk_fSlowest, 1.0f);
  PrepareParticleTexture(dk.dk_ptkTexture, dk.dk_iBlend);
  if (dk.dk_eShape == DS_SPARKS) Particle_SetTexturePart(1024, 1024, 0, 0);
  for (INDEX i = 0; i < dk.dk_ctParticles; i++) {
    const SLONG r1 = ExplosionIndex(tmStart, dk.dk_fK1, slID, i);
    const SLONG r2 = ExplosionIndex(tmStart, dk.dk_fK2, slID, i);
    const FLOAT3D &p = RandomVector(r1);
    const FLOAT3D &q = RandomVector(r2);
    const FLOAT fSpeed = (p(1) + p(2) + p(3) + 1.5f) / 3.0f * dk.dk_fSpeed * fSlow;
    const FLOAT3D vDirection = p * dk.dk_fDirectionScale;
    // fSpeed already holds this frame's slow-down, so a spark's head and tail are placed with the
    // same speed and differ by the age passed in alone.
    auto place = [&](FLOAT a) {
      return vCentre + Scaled(vDirection * fSpeed * a - vU * dk.dk_fGravity * a * a, vStretch);
    };
    FLOAT fRatio;
    COLOR col;
    if (dk.dk_eShape == DS_CHUNKS) {
      // Each chunk burns out at its own pace: p(3) of 0.5 ends after half a second, -0.5 after one
      // and a half.
      fRatio = Clamp((p(3) + 1.0f) * fAge / 0.75f, 0.0f, 1.0f);
      col = RGBToColor(255, ClampByte(240.0f + 32.0f * p(2)), ClampByte(240.0f + 32.0f * p(3)));
    } else if (dk.dk_eShape == DS_FLAKES) {
      fRatio = Clamp(fAge / 0.85f, 0.0f, 1.0f);
      col = 0xFFFFFF00UL;
    } else {
      fRatio = Clamp(fAge / 0.5f, 0.0f, 1.0f);
      col = RGBToColor(255, ClampByte(200.0f + 32.0f * p(2)), ClampByte(150.0f + 32.0f * p(3)));
    }
    // A ratio of 1 would ask for column 1024, so the index is held at 1023.
    const COLOR colGradient =
        ParticleGradient(PTK_EXPLOSION_DEBRIS_GRADIENT, INDEX(Min(fRatio * 1024.0f, 1023.0f)));
    col = MulColors(WithAlpha(col, colGradient), colTint);
    if (dk.dk_eShape == DS_CHUNKS) {
      Particle_SetTexturePart(512, 512, SignedMod(r1, 3), 0);
      Particle_RenderSquare(place(fAge), (0.2f * q(1) + 0.2f) * fMean, 720.0f * q(2) * fAge, col);
    } else if (dk.dk_eShape == DS_FLAKES) {
      Particle_SetTexturePart(256, 256, SignedMod(r1, 8), 0);
      Particle_RenderSquare(place(fAge), (0.1f * q(1) + 0.15f) * fMean, 2000.0f * q(2) * fAge, col);
    } else {
      const FLOAT3D vHead = place(fAge);
      // The tail is the spark's own position a little earlier, 0.025 s behind at birth and 0.125 s
      // once fRatio is 1, so the streak lengthens as it ages.
      const FLOAT3D vTail = place(fAge - 0.025f - 0.1f * fRatio);
      // A spark with no speed or no direction has both ends in one place and makes no line.
      if (vHead == vTail) continue;
      Particle_RenderLine(vTail, vHead, (0.15f * q(1) + 0.1f) * fMean, col);
    }
  }
  Particle_Flush();
}
} // namespace

void Particles_ExplosionDebris1(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch, COLOR col) {
  ExplosionDebris(pen, _dkChunks, tmStart, vStretch, col);
}

void Particles_ExplosionDebris2(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch, COLOR col) {
  ExplosionDebris(pen, _dkFlakes, tmStart, vStretch, col);
}

void Particles_ExplosionDebris3(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch, COLOR col) {
  ExplosionDebris(pen, _dkSparks, tmStart, vStretch, col);
}

void Particles_ExplosionSmoke(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch, COLOR colTint) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D vCentre = pl.pl_PositionVector + pen->GetRotationMatrix().GetColumn(2) * 1.25f;
  const FLOAT fMean = MeanOf(vStretch);
  const SLONG slID = SLONG(pen->en_ulID);
  PrepareParticleTexture(PTK_SMOKE_ANIM01, PBT_BLEND);
  // The seed leaves out the puff number, so the count drawn from it stays the same in every frame
  // of one explosion.
  const SLONG r0 = SignedMod(TruncLow32(DOUBLE(tmStart * 5311234.12531f)) + 2 * slID, RandomTableSize);
  const INDEX ctPuffs = INDEX((RandomVector(r0)(1) + 0.5f) * 2.0f) + 6;
  for (INDEX i = 0; i < ctPuffs; i++) {
    // Runs from 1 for the first puff down towards 0, making later puffs slower, smaller and
    // fainter. Six puffs end at 1/6, with a fade factor of about 0.42.
    const FLOAT k = 1.0f - FLOAT(i) / FLOAT(ctPuffs);
    const SLONG r1 = ExplosionIndex(tmStart, 317309.15625f, slID, i);
    const SLONG r2 =
        SignedMod(TruncLow32(DOUBLE(tmStart * 125187.83754f)) + slID + r1 + i * i, RandomTableSize);
    const FLOAT3D &p = RandomVector(r1);
    const FLOAT3D &q = RandomVector(r2);
    Particle_SetTexturePart(512, 512, SignedMod(r1 * 324561 + slID, 3), 0);
    // Puffs start 0.4 s apart, shifted by a random part, and one whose age is not yet positive is
    // skipped.
    const FLOAT a = t - (tmStart + 0.4f * FLOAT(i) + 0.2f * p(1));
    if (a <= 0.0f) continue;
    // Smoke rises along the world's y axis however the entity is tilted; the entity's own up axis
    // is used just for the starting point.
    const FLOAT3D vDirection(0.15f * p(1), 0.2f * p(2) + 1.0f, 0.15f * p(3));
    const FLOAT fSpeed = k + 0.5f * (p(1) + 0.5f) + 1.5f;
    const FLOAT3D vPlace = vCentre + Scaled(vDirection * fSpeed * a, vStretch);
    const FLOAT fSize = ((p(2) + 0.5f) * a + 2.0f * k + 0.25f) * fMean;
    const FLOAT fFade = TimeFadeRatio(a, 0.0f, 4.0f, 0.1f, 0.4f) * Min(k + 0.25f, 1.0f);
    const UBYTE ubValue = UBYTE(INDEX(64.0f * p(1) + 96.0f));
    const ULONG ulAlpha = ULONG(INDEX(((p(3) + 0.5f) * 32.0f + 64.0f) * fFade));
    const COLOR col = MulColors(WithAlpha(HSVToColor(255, 0, ubValue), ulAlpha), colTint);
    Particle_RenderSquare(vPlace, fSize, 360.0f * q(1) + 90.0f * q(2) * a, col);
  }
  Particle_Flush();
}
