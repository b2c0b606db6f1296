// Sparkles on a model's vertices: the swirl that lifts off a dying body, and the outline of an appearing one.
#include "particles/Particles.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
constexpr FLOAT DeathLength = 3.25f;
constexpr FLOAT AppearLength = 10.0f;
// The vertices are taken pushed out this far from the model's centre line.
constexpr FLOAT SparkleOffset = 0.05f;

// The model the entity is drawn with, as the mip factor sees it; skeletal models through their instance.
bool ModelVisible(CEntity *pen, FLOAT fMip, bool bSkaCounts) {
  if (bSkaCounts && pen->GetRenderType() == RT_MODELINSTANCE) {
    return pen->GetModelInstance() != nullptr && pen->GetModelInstance()->IsModelVisible(fMip);
  }
  return pen->GetModelObject() != nullptr && pen->GetModelObject()->IsModelVisible(fMip);
}

// Star sprites on every step-th vertex of the buffer (steps of the mip factor, at least 1); the callback
// places each (given its share of the way through the buffer) and gives its size. Empties the buffer.
template <class Place> void SparklesOnVertices(FLOAT fMip, COLOR col, Place place) {
  SetupParticleTexture(PT_STAR07);
  const FLOAT fN = FLOAT(StackArray.size());
  const FLOAT fStep = Max(fMip, 1.0f);
  for (FLOAT fJ = 0.0f; fJ < fN; fJ += fStep) {
    FLOAT fSize = 0.0f;
    const FLOAT3D vSparkle = place(StackArray[size_t(fJ)], fJ / fN, fSize);
    Particle_RenderSquare(vSparkle, fSize, 0.0f, col);
  }
  StackArray.clear();
  Particle_Flush();
}
} // namespace

void Particles_Death(CEntity *pen, FLOAT tmDeath) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT fMip = Particle_GetMipFactor();
  const FLOAT a = t - tmDeath;
  if (!ModelVisible(pen, fMip, true) || !(a >= 0.0f && a <= DeathLength)) return;
  pen->GetModelVerticesAbsolute(StackArray, SparkleOffset, fMip);
  FLOATaabbox3D box;
  if (pen->GetRenderType() == RT_MODELINSTANCE) {
    pen->GetModelInstance()->GetCurrentColisionBox(box);
  } else {
    pen->GetModelObject()->GetCurrentFrameBBox(box);
  }
  const FLOAT fH = box.Size()(2);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  const FLOAT3D vX = m.GetColumn(1), vUp = m.GetColumn(2), vZ = m.GetColumn(3);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D vP0 = pl.pl_PositionVector;
  const FLOAT fFade = a <= 1.0f ? a : (a >= 1.75f ? (DeathLength - a) / 1.5f : 1.0f);
  const ULONG ulGrey = ULONG(INDEX(255.0f * fFade));
  SparklesOnVertices(fMip, GreyColor(ulGrey, 255), [&](const FLOAT3D &v, FLOAT fShare, FLOAT &fSize) {
    // From a second on the body spreads, those higher in the buffer the more, and turns about its up axis.
    const FLOAT fSpread = a < 1.0f ? 0.0f : 4.0f * (fShare + 1.0f) * FLOAT(std::pow(a - 1.0f, 2.5f));
    const FLOAT k = 1.0f / Max(0.2f * fSpread, 1.0f);
    const FLOAT3D vRel = v - vP0;
    const FLOAT lx = (vRel % vX) * k, ly = (vRel % vUp) * k, lz = (vRel % vZ) * k;
    const FLOAT fTurn = 2.0f * fSpread;
    const FLOAT fCos = FLOAT(std::cos(fTurn)), fSin = FLOAT(std::sin(fTurn));
    fSize = 0.1f * fFade;
    return vP0 + vX * (lx * fCos - lz * fSin) + vZ * (lz * fCos + lx * fSin) +
           vUp * (ly + 0.075f * fSpread * fH);
  });
}

void Particles_Appearing(CEntity *pen, FLOAT tmAppear) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT fMip = Particle_GetMipFactor();
  const FLOAT a = t - tmAppear;
  if (!ModelVisible(pen, fMip, false) || !(a >= 0.0f && a <= AppearLength)) return;
  pen->GetModelVerticesAbsolute(StackArray, SparkleOffset, fMip);
  const FLOAT fFade = a <= 2.0f ? a / 2.0f : (a >= 5.0f ? (AppearLength - a) * 0.2f : 1.0f);
  const ULONG ulGrey = ULONG(INDEX(255.0f * fFade));
  SparklesOnVertices(fMip, GreyColor(ulGrey, 255), [&](const FLOAT3D &v, FLOAT, FLOAT &fSize) {
    fSize = 0.1f * fFade;
    return v;
  });
}
