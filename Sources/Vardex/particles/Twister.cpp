// The twister look: small wind sprites from the twister texture, coloured from its gradient, swirling about
// an axis of the entity: the twister's column, the air elemental's wind blast, and the elemental's body.
#include "particles/Particles.h"

#include "common/EntityHelpers.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {

constexpr INDEX TwisterParticles = 128;
constexpr INDEX WindblastParticles = 16;
constexpr MEX TwisterPart = 128;
// Frames above this one are the small sprites.
constexpr INDEX LastLargeFrame = 3;

FLOAT Fraction(FLOAT f) {
  return f - std::floor(f);
}

INDEX TwisterFrame(SLONG r) {
  return (INDEX)(r % 7) + 1;
}

// A fixed random colour per particle; its alpha the gradient's fade along the particle's life t, times s.
COLOR TwisterColor(SLONG r, FLOAT t, FLOAT s) {
  const COLOR colRandom =
      ParticleGradient(PTK_TWISTER_GRADIENT, (INDEX)std::trunc((RandomVector(r)(3) + 0.5f) * 1024.0f), 0);
  const COLOR colFade =
      ParticleGradient(PTK_TWISTER_GRADIENT, (INDEX)std::trunc(Min(t * 1024.0f, 1023.0f)), 0);
  const ULONG ulAlpha = (ULONG)std::trunc((FLOAT)(colFade & 0xFF) * 0.75f * s);
  return WithAlpha(colRandom, ulAlpha);
}

// One sprite and its streak: the point of the swirl at t and a little later.
struct Swirl {
  FLOAT3D sw_vBase, sw_vAlong, sw_vSin, sw_vCos;
  FLOAT3D At(FLOAT fClimb, FLOAT t, FLOAT fRadius) const {
    return sw_vBase + sw_vAlong * (fClimb * t) + sw_vSin * (Sin(t * 360.0f * 16.0f) * fRadius) +
           sw_vCos * (Cos(t * 360.0f * 16.0f) * fRadius);
  }
};

void RenderSwirlParticle(const Swirl &sw, SLONG r, FLOAT t, FLOAT fRadius, FLOAT fSpriteSize,
                         FLOAT fLineScale, FLOAT fVanish) {
  const FLOAT3D &vRnd = RandomVector(r);
  Particle_SetTexturePart(TwisterPart, TwisterPart, TwisterFrame(r), 0);
  const FLOAT fClimb = (vRnd(1) + 0.5f) * 2.0f + 25.0f;
  const FLOAT3D vP1 = sw.At(fClimb, t, fRadius);
  const FLOAT t2 = t + (0.5f + t) * 0.05f;
  const FLOAT3D vP2 = sw.At(fClimb, t2, fRadius);
  const ANGLE aAngle = vRnd(1) * 360.0f + (1.0f + vRnd(2)) * 360.0f * t * 32.0f;
  const COLOR col = TwisterColor(r, t, fVanish);
  Particle_RenderSquare(vP1, fSpriteSize, aAngle, col, 1.0f);
  Particle_SetTexturePart(TwisterPart, TwisterPart, 0, 0);
  Particle_RenderLine(vP1, vP2, (2.0f * t + 0.25f) * fLineScale, col);
}

} // namespace

void Particles_Twister(CEntity *pen, FLOAT fStretch, FLOAT tmStart, FLOAT tmFadeStart, FLOAT fSize) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  // Near views draw smaller sprites.
  const FLOAT fMip = Particle_GetMipFactor();
  fSize /= Max(7.0f - fMip, 0.0f) / 2.0f + 1.0f;
  // Growing in over the first second, blowing apart over two from the fade start.
  FLOAT fVanish = 1.0f, fGrow = 1.0f;
  if (tmFadeStart < tmNow) {
    fVanish = TimeFadeRatio(tmNow, tmFadeStart, tmFadeStart + 2.0f, 0.0f, 1.0f);
  } else if (tmNow < tmStart + 1.0f) {
    fGrow = TimeFadeRatio(tmNow, tmStart, tmStart + 1.0f, 1.0f, 0.0f);
  }
  fStretch *= fGrow;
  const FLOAT fSpread = (2.0f - fVanish) * (2.0f - fVanish) * (2.0f - fVanish);

  PrepareParticleTexture(PTK_TWISTER, PBT_BLEND);
  const ParticleNumberRow rowRadius(PTK_TWISTER_GRADIENT, 1);
  const ParticleNumberRow rowSize(PTK_TWISTER_GRADIENT, 2);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  Swirl sw;
  sw.sw_vBase = pl.pl_PositionVector;
  sw.sw_vAlong = m.GetColumn(2) * fStretch;
  sw.sw_vSin = m.GetColumn(1) * (fStretch * fSpread);
  sw.sw_vCos = m.GetColumn(3) * (fStretch * fSpread);

  for (INDEX i = 0; i < TwisterParticles; i++) {
    const SLONG r = WrapRandomIndex((SLONG)pen->en_ulID + i);
    // A ten-second cycle per particle.
    const FLOAT t = Fraction((tmNow + RandomFloat(i)) * 0.1f);
    const INDEX c = (INDEX)std::trunc(255.0f * t);
    FLOAT fSpriteSize = (RandomVector(r)(2) * 0.125f + 1.0f) * rowSize[c] * 8.0f;
    if (TwisterFrame(r) > LastLargeFrame) fSpriteSize /= 8.0f;
    fSpriteSize *= fGrow;
    RenderSwirlParticle(sw, r, t, rowRadius[c] * 8.0f, fSpriteSize * fSize, fSize, fVanish);
  }
  Particle_Flush();
}

void Particles_Windblast(CEntity *pen, FLOAT fStretch, FLOAT tmFadeStart) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  const FLOAT fVanish =
      tmFadeStart < tmNow ? TimeFadeRatio(tmNow, tmFadeStart, tmFadeStart + 2.0f, 0.0f, 1.0f) : 1.0f;
  const FLOAT fSpread = (2.0f - fVanish) * (2.0f - fVanish) * (2.0f - fVanish);

  PrepareParticleTexture(PTK_TWISTER, PBT_BLEND);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  // The blast travels along the side axis.
  const FLOAT3D vX = m.GetColumn(1) * (fStretch * fSpread);
  Swirl sw;
  sw.sw_vBase = pl.pl_PositionVector - vX * 12.0f;
  sw.sw_vAlong = vX * 0.75f;
  sw.sw_vSin = m.GetColumn(2) * fStretch;
  sw.sw_vCos = m.GetColumn(3) * (fStretch * fSpread);

  for (INDEX i = 0; i < WindblastParticles; i++) {
    const SLONG r = WrapRandomIndex((SLONG)pen->en_ulID + i);
    // A two-second cycle per particle.
    const FLOAT t = Fraction((tmNow + RandomFloat(i)) * 0.5f);
    const FLOAT fSpriteSize = TwisterFrame(r) > LastLargeFrame ? 0.375f : 3.0f;
    RenderSwirlParticle(sw, r, t, 3.0f, fSpriteSize, 1.0f, fVanish);
  }
  Particle_Flush();
}

namespace {

// The body swirl over the vertices in StackArray, about the centre, pushed out by the expansion and down
// by the fall; the colour tinted, or kept to the gradient's red alone.
void RenderBodySwirl(const FLOAT3D &vCentre, const FLOAT3D &vDown, FLOAT fStretch, FLOAT fExpand, FLOAT fFall,
                     const COLOR *pcolTint) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  PrepareParticleTexture(PTK_TWISTER, PBT_BLEND);
  for (size_t iVertex = 0; iVertex < StackArray.size(); iVertex++) {
    const SLONG r = WrapRandomIndex((SLONG)iVertex);
    const FLOAT3D &vRnd = RandomVector(r);
    Particle_SetTexturePart(TwisterPart, TwisterPart, TwisterFrame(r), 0);
    FLOAT fSize = (vRnd(1) + 1.5f) * 2.0f * fStretch;
    if (TwisterFrame(r) > LastLargeFrame) fSize /= 5.0f;
    const FLOAT3D vPos = vCentre + (StackArray[iVertex] - vCentre) * fExpand + vDown * fFall;
    const COLOR colTexel =
        ParticleGradient(PTK_TWISTER_GRADIENT, (INDEX)std::trunc((vRnd(3) + 0.5f) * 1024.0f), 0);
    COLOR col = pcolTint != nullptr ? MulColors(WithAlpha(colTexel, 191), *pcolTint)
                                    : (colTexel & 0xFF000000UL) | 191UL;
    const FLOAT fSpin = (vRnd(1) < 0.0f   ? -1.0f
                         : vRnd(1) > 0.0f ? 1.0f
                                          : 0.0f) *
                        (Abs(vRnd(2)) + 1.0f) * 720.0f;
    Particle_RenderSquare(vPos, fSize, tmNow * fSpin, col, 1.0f);
  }
  StackArray.clear();
  Particle_Sort(FALSE);
  Particle_Flush();
}

} // namespace

void Particles_AirElemental(CEntity *pen, FLOAT fStretch, FLOAT, FLOAT tmDisperse, COLOR colMultiply) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  StackArray.clear();
  pen->GetModelVerticesAbsolute(StackArray, 0.0f, 0.0f);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D vDown = -pen->GetRotationMatrix().GetColumn(2);
  // Dispersal: the swirl doubles at once and keeps growing as it falls away.
  const FLOAT fAge = Max(tmNow - tmDisperse, 0.0f);
  FLOAT fExpand = 1.0f, fFall = 0.0f;
  if (fAge > 0.0f) {
    fExpand = (std::log(2.0f * fAge + 0.22313017f) + 2.5f) * 2.0f;
    fFall = ((1.0f + fAge) * (1.0f + fAge) - 1.0f) * 50.0f;
  }
  RenderBodySwirl(pl.pl_PositionVector, vDown, fStretch, fExpand, fFall, &colMultiply);
}

void Particles_AirElemental_Comp(CModelObject *pmo, FLOAT fStretch, FLOAT, const CPlacement3D &plPlacement) {
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, plPlacement.pl_OrientationAngle);
  StackArray.clear();
  pmo->GetModelVertices(StackArray);
  for (FLOAT3D &v : StackArray)
    v = plPlacement.pl_PositionVector + m * v;
  RenderBodySwirl(plPlacement.pl_PositionVector, -m.GetColumn(2), fStretch, 1.0f, 0.0f, nullptr);
}
