// The summoner's effects: a burst of a thousand stars, a puff of glowing smoke balls, the body dissolving
// into twinkling stars, and the blue spiral that winds out of a point.
#include "particles/Particles.h"

#include "common/EntityHelpers.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
constexpr INDEX SummonerStars = 1024;
constexpr INDEX SmokeBalls = 25;
constexpr FLOAT DisappearLength = 4.0f;
constexpr INDEX SwirlSprites = 79;
// The vertices are taken pushed out this far from the model's centre line.
constexpr FLOAT DisappearOffset = 0.05f;

FLOAT Fraction(FLOAT f) {
  return f - std::floor(f);
}

// An angle in degrees wrapped into -180..180.
FLOAT WrapDegrees(FLOAT a) {
  return a - 360.0f * std::floor((a + 180.0f) / 360.0f);
}
} // namespace

void Particles_SummonerExplode(CEntity *, const FLOAT3D &vCentre, FLOAT fSpeed, FLOAT fSize, FLOAT tmStart,
                               FLOAT fDuration) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick() - tmStart;
  // Nothing flies before the burst, and a burst of no duration shows nothing.
  if (t < 0.0f || !(fDuration > 0.0f)) return;
  PrepareParticleTexture(PTK_ITEM_STAR07, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  // Out fast at first, levelling off towards ten times the speed.
  const FLOAT fOut = (10.0f - 10.0f / (t + 1.0f)) * fSpeed;
  for (INDEX i = 0; i < SummonerStars; i++) {
    const FLOAT3D &r = RandomVector(i);
    const UBYTE *pubColor = RandomColor(i);
    FLOAT3D d = r(2) < 0.0f ? -r : r;
    d *= fOut * (r(3) + 1.0f);
    d(2) -= fSpeed / 30.0f * t * t;
    const FLOAT fFadeStart = (r(3) * 0.1f + 0.7f) * fDuration;
    const FLOAT fFadeEnd = (r(2) * 0.2f + 0.9f) * fDuration;
    UBYTE ubAlpha = 0;
    if (t < fFadeStart) {
      ubAlpha = 255;
    } else if (t < fFadeEnd) {
      ubAlpha = UBYTE(INDEX((fFadeEnd - t) / (fFadeEnd - fFadeStart) * 255.0f));
    }
    Particle_RenderSquare(vCentre + d, fSize, FLOAT(pubColor[0]),
                          RGBAToColor(pubColor[0], pubColor[1], pubColor[2], ubAlpha));
  }
  Particle_Flush();
}

void Particles_SummonerProjectileExplode(CEntity *pen, FLOAT fSize, FLOAT tmStart, FLOAT fLife, FLOAT fSeed) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick() - tmStart;
  // The balls rise by a square root of their age: nothing before the start; a puff with no life shows
  // nothing.
  if (t < 0.0f || !(fLife > 0.0f)) return;
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D &vCentre = pl.pl_PositionVector;
  const FLOAT s = 2.0f * fSize;
  const SLONG slOffset = ((TruncLow32(DOUBLE(fSeed * 10.0f)) % 999) + 999) % 999;
  ULONG ulAlpha = 0;
  if (t <= 0.7f * fLife) {
    ulAlpha = 255;
  } else if (t <= fLife) {
    ulAlpha = ULONG(INDEX(255.0f - (t - 0.7f * fLife) / (0.3f * fLife) * 255.0f));
  }
  // The gradient's column runs past its row after a second; the read clamps it to the row's end.
  const COLOR colGradient = ParticleGradient(PTK_LAVA_BOMB_GRADIENT, TruncLow32(DOUBLE(t * 1024.0f)));
  PrepareParticleTexture(PTK_SMOKE06, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  for (INDEX i = 0; i < SmokeBalls; i++) {
    const SLONG j = slOffset + i;
    const FLOAT3D &r = RandomVector(j);
    FLOAT3D v = vCentre + r * s;
    v(1) += (t * r(1)) * (t * r(1));
    v(2) += FLOAT(std::sqrt((r(2) + 0.5f) * t * 4.0f));
    v(3) += (t * r(3)) * (t * r(3));
    Particle_RenderSquare(v, s * t, WrapDegrees((t + RandomFloat(j)) * 5.0f), colGradient | ulAlpha);
  }
  Particle_Flush();
}

void Particles_SummonerDisappear(CEntity *pen, FLOAT tmStart) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  const FLOAT fMip = Particle_GetMipFactor();
  const FLOAT t = tmNow - tmStart;
  if (pen->GetModelObject() == nullptr || !pen->GetModelObject()->IsModelVisible(fMip) ||
      !(t <= DisappearLength)) {
    return;
  }
  const FLOAT q = Fraction(t / DisappearLength);
  const INDEX k = INDEX(255.0f * q);
  // From a fifth of the way on the body swells (sideways ten times faster than upward) and sinks.
  FLOAT fSwell = 0.0f, fSink = 0.0f;
  if (q > 0.2f) {
    fSwell = (FLOAT(std::log(q - 0.2f)) * 0.0506f + 0.351f) * 2.0f * 32.0f;
    fSink = 100.0f * (q - 0.2f) * (q - 0.2f);
  }
  pen->GetModelVerticesAbsolute(StackArray, DisappearOffset, fMip);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  const FLOAT3D vX = m.GetColumn(1), vY = m.GetColumn(2), vZ = m.GetColumn(3);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D &vP = pl.pl_PositionVector;
  const FLOAT fAlphaFade = TimeFadeRatio(tmNow, tmStart, tmStart + DisappearLength, 0.25f, 0.1f);
  const FLOAT fSizeFade = 2.0f * fAlphaFade;
  const COLOR colGlow = WithAlpha(ParticleGradient(PTK_SUMMONER_DISAPPEAR_GRADIENT, k, 1), 0);
  PrepareParticleTexture(PTK_STAR01_ZT, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  for (INDEX i = 0; i < INDEX(StackArray.size()); i++) {
    const SLONG r = WrapRandomIndex(i);
    const FLOAT3D &vr = RandomVector(r);
    const FLOAT fTwinkle = 1.0f - (Sin(q * 360.0f * vr(3) * 128.0f + vr(2) * 360.0f) + 1.0f) * q / 2.0f;
    const ULONG ulAlpha = ULONG(INDEX(255.0f * fAlphaFade * fTwinkle));
    const COLOR col =
        AddColors(WithAlpha(ParticleGradient(PTK_SUMMONER_DISAPPEAR_GRADIENT, r % 255, 0), ulAlpha), colGlow);
    const FLOAT3D vRel = StackArray[size_t(i)] - vP;
    const FLOAT3D vSparkle = vP + vX * ((vRel % vX) * (1.0f + fSwell)) +
                             vY * ((vRel % vY) * (fSwell / 10.0f + 1.0f)) +
                             vZ * ((vRel % vZ) * (1.0f + fSwell)) - vY * fSink;
    Particle_RenderSquare(vSparkle, (1.0f + RandomVector(r + 1)(1)) * fSizeFade, 0.0f, col);
  }
  StackArray.clear();
  Particle_Flush();
}

void Particles_GrowingSwirl(CEntity *pen, FLOAT fStretch, FLOAT tmStart) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  const FLOAT fFade = TimeFadeRatio(tmNow, tmStart, tmStart + 4.0f, 0.1f, 0.2f);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  const FLOAT3D vX = m.GetColumn(1) * fStretch, vY = m.GetColumn(2) * fStretch,
                vZ = m.GetColumn(3) * fStretch;
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D vCentre = pl.pl_PositionVector + vY * 4.0f;
  PrepareParticleTexture(PTK_GROWING_TWIRL, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  // The sprites are born from two seconds before the start, 0.05 s apart, and live a second each.
  for (INDEX i = 0; i < SwirlSprites; i++) {
    const FLOAT a = tmNow - (tmStart - 2.0f + 0.05f * FLOAT(i));
    const FLOAT fLife = TimeFadeRatio(a, 0.0f, 1.0f, 0.1f, 0.2f);
    if (fLife == 0.0f) continue;
    const FLOAT fRadius = 64.0f * a;
    const FLOAT fAngle = 600.0f * a;
    const FLOAT3D vSprite = vCentre + vX * (Sin(fAngle) * fRadius) + vZ * (Cos(fAngle) * fRadius);
    Particle_RenderSquare(vSprite, (1.0f + a) * 4.0f, a * 360.0f + RandomFloat(i) * 360.0f,
                          RGBAToColor(23, 112, 174, UBYTE(INDEX(255.0f * fLife * fFade))));
  }
  Particle_Flush();
}

void Particles_DisappearDust(CEntity *, FLOAT, FLOAT) {}
