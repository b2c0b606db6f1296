// The drawing functions of the emitters' types (the summoner's staff sparks, the fireworks' stars, the air
// elemental's wind puffs), and glowing sprites over a model's vertices.
#include "common/EntityHelpers.h"
#include "particles/Emiter.h"
#include "particles/Particles.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// The gradients these functions read are 256 columns wide in use.
constexpr INDEX GradientLastColumn = 255;
// The fireworks' gradient restarts at column 0 after this column's predecessor.
constexpr INDEX FireworksColumns = 255;
// A model glow blinks in its last five seconds, about 0.9 times a second (radians per second).
constexpr TIME GlowBlinkTime = 5.0f;
constexpr FLOAT GlowBlinkRate = 5.654867f;
// Degrees a second the glow's distance from the surface pulses at.
constexpr FLOAT GlowPulseRate = 300.0f;

// Where and how turned a particle is drawn: between its last tick and its current one.
FLOAT3D DrawnPosition(const CEmittedParticle &ep, FLOAT fLerp) {
  return LerpVector(ep.ep_vLastPos, ep.ep_vPos, fLerp);
}
FLOAT DrawnRotation(const CEmittedParticle &ep, FLOAT fLerp) {
  return ep.ep_fLastRot + (ep.ep_fRot - ep.ep_fLastRot) * fLerp;
}

// The part of its life a particle has lived, in 0..1; a particle without a life has lived it.
FLOAT LifeRatio(const CEmittedParticle &ep, TIME tmNow) {
  const FLOAT f = ep.ep_tmLife > 0.0f ? (tmNow - ep.ep_tmEmitted) / ep.ep_tmLife : 1.0f;
  return std::isnan(f) ? 1.0f : Clamp(f, 0.0f, 1.0f);
}
} // namespace

void Particles_SummonerStaff(CEmiter &em) {
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  const FLOAT fLerp = _pTimer->GetLerpFactor();
  PrepareParticleTexture(PTK_ITEM_STAR01, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  for (const CEmittedParticle &ep : em.em_aepParticles) {
    if (ep.ep_tmEmitted < 0.0f) continue;
    const INDEX iColumn = INDEX(LifeRatio(ep, tmNow) * FLOAT(GradientLastColumn));
    const COLOR col = ParticleGradient(PTK_SUMMONER_STAFF_GRADIENT, iColumn);
    Particle_RenderSquare(DrawnPosition(ep, fLerp), ep.ep_fStretch, DrawnRotation(ep, fLerp), col, 1.0f);
  }
  Particle_Flush();
}

void Particles_AirElementalBlow(CEmiter &em) {
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  const FLOAT fLerp = _pTimer->GetLerpFactor();
  PrepareParticleTexture(PTK_TWISTER, PBT_BLEND);
  for (const CEmittedParticle &ep : em.em_aepParticles) {
    if (ep.ep_tmEmitted < 0.0f) continue;
    const FLOAT fRatio = LifeRatio(ep, tmNow);
    const SLONG r = WrapRandomIndex(TruncLow32(DOUBLE(ep.ep_tmEmitted) * 123345.0));
    Particle_SetTexturePart(128, 128, r % 3 + 1, 0);
    const COLOR colTone =
        ParticleGradient(PTK_TWISTER_GRADIENT, INDEX((RandomVector(r)(3) + 0.5f) * 1024.0f));
    const COLOR colLife = ParticleGradient(PTK_TWISTER_GRADIENT, INDEX(Min(fRatio * 1024.0f, 1023.0f)));
    const COLOR col = WithAlpha(colTone, ULONG(FLOAT(colLife & 0xFF) * 0.75f));
    // The puff grows to twice its starting size over its life.
    Particle_RenderSquare(DrawnPosition(ep, fLerp), (1.5f * fRatio + 1.5f) * ep.ep_fStretch,
                          DrawnRotation(ep, fLerp), col, 1.0f);
  }
  Particle_Flush();
}

void Particles_Fireworks01(CEmiter &em) {
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  const FLOAT fLerp = _pTimer->GetLerpFactor();
  // The row comes with the emitter (and from saved games): it is kept inside the gradient.
  const INDEX ctRows = Max(ParticleTextureObject(PTK_FIREWORKS01_GRADIENT).GetHeight(), INDEX(1));
  const INDEX iRow = Clamp(em.em_iGlobal, INDEX(0), ctRows - 1);
  PrepareParticleTexture(PTK_ITEM_STAR01, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  const COLOR colTint = em.em_colGlobal;
  for (const CEmittedParticle &ep : em.em_aepParticles) {
    if (ep.ep_tmEmitted < 0.0f) continue;
    // The gradient runs through twice in a particle's life.
    const FLOAT fAge = Max(tmNow - ep.ep_tmEmitted, 0.0f);
    const DOUBLE dColumn = ep.ep_tmLife > 0.0f ? DOUBLE(fAge) * 2.0 / DOUBLE(ep.ep_tmLife) * 255.0 : 0.0;
    const INDEX iColumn = INDEX(ULONG(TruncLow32(dColumn)) % ULONG(FireworksColumns));
    const COLOR col = MulColors(ParticleGradient(PTK_FIREWORKS01_GRADIENT, iColumn, iRow),
                                MulColors(ep.ep_colColor, colTint));
    Particle_RenderSquare(DrawnPosition(ep, fLerp), ep.ep_fStretch, DrawnRotation(ep, fLerp), col, 1.0f);
  }
  Particle_Flush();
}

namespace {
// The glow's sprites over the vertices in StackArray, from the first on by the step (the last vertex is never
// drawn); empties the buffer. A step below 1 would never advance: it counts as 1.
void GlowOnVertices(TIME tmNow, TIME tmEnd, FLOAT fSize, FLOAT fStep, COLOR col) {
  ULONG ulAlpha = 255;
  if (tmEnd - tmNow < GlowBlinkTime) {
    const FLOAT fBlink = 0.5f - FLOAT(std::cos((tmEnd - tmNow) * GlowBlinkRate)) * 0.5f;
    ulAlpha = ULONG(std::lround(fBlink * 255.0f));
  }
  const DOUBLE dStep = std::isnan(fStep) ? 1.0 : Max(DOUBLE(fStep), 1.0);
  const INDEX ctVertices = INDEX(StackArray.size());
  for (DOUBLE dVertex = 0.0; dVertex < DOUBLE(ctVertices - 1); dVertex = std::trunc(dVertex + dStep)) {
    const INDEX i = INDEX(dVertex);
    const INDEX r = i % RandomTableSize;
    const FLOAT fSprite = (1.0f + RandomVector(r + 1)(1)) * fSize;
    Particle_RenderSquare(StackArray[size_t(i)], fSprite, 0.0f, col | ulAlpha, 1.0f);
  }
  StackArray.clear();
  Particle_Flush();
}

// The distance from the surface pulses between half and one and a half times the offset.
FLOAT PulsingOffset(TIME tmNow, FLOAT fOffset) {
  return (1.0f - Sin(tmNow * GlowPulseRate) * 0.5f) * fOffset;
}
} // namespace

void Particles_ModelGlow(CEntity *pen, TIME tmEnd, ParticleTexture ptTexture, FLOAT fSize, FLOAT fStep,
                         FLOAT fOffset, COLOR col) {
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  const FLOAT fMip = Particle_GetMipFactor();
  const CModelObject *pmo = pen->GetModelObject();
  if (pmo == nullptr || !pmo->IsModelVisible(fMip)) return;
  SetupParticleTextureGlow(ptTexture);
  pen->GetModelVerticesAbsolute(StackArray, PulsingOffset(tmNow, fOffset), fMip);
  GlowOnVertices(tmNow, tmEnd, fSize, fStep, col);
}

void Particles_ModelGlow2(CModelObject *pmo, const CPlacement3D &pl, TIME tmEnd, ParticleTexture ptTexture,
                          FLOAT fSize, FLOAT fStep, FLOAT fOffset, COLOR col) {
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  SetupParticleTextureGlow(ptTexture);
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  pmo->GetModelVertices(StackArray, m, pl.pl_PositionVector, PulsingOffset(tmNow, fOffset), 0.0f);
  GlowOnVertices(tmNow, tmEnd, fSize, fStep, col);
}
