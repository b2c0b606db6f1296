// The flame-thrower stream: each flame of a chain lays its sprites along a curve toward its neighbour into
// one queue, which the viewer-local pass draws in a single batch; the nozzle's burst and the shooter's short
// flame draw at once.
#include "particles/Particles.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Math/Placement.h>
#include <Engine/World/Timer.h>

#include <array>
#include <cmath>

namespace {

struct FlameRecord {
  INDEX fr_iFrameColumn;
  INDEX fr_iFrameRow;
  FLOAT3D fr_vPosition;
  FLOAT fr_fSize;
  ANGLE fr_aRotation;
  COLOR fr_col;
};

// One frame's flame sprites; what no longer fits is dropped, as it would not be drawn.
constexpr INDEX FlameQueueSize = 1024;
std::array<FlameRecord, FlameQueueSize> _afrFlameQueue;
INDEX _ctFlameQueue = 0;

// A sprite every this many seconds of age along a segment.
constexpr FLOAT FlameSpriteStep = 0.01f;
constexpr INDEX FlameFrames = 4;

COLOR RGBA(ULONG ulR, ULONG ulG, ULONG ulB, ULONG ulA) {
  return ((ulR & 0xFF) << 24) | ((ulG & 0xFF) << 16) | ((ulB & 0xFF) << 8) | (ulA & 0xFF);
}

FLOAT Fraction(FLOAT f) {
  return f - std::floor(f);
}

} // namespace

void Particles_FlameThrower(const CPlacement3D &plFar, const CPlacement3D &plNear,
                            const FLOAT3D &vFarDirection, const FLOAT3D &, FLOAT tmFrom, FLOAT tmTo,
                            INDEX iSeed, BOOL) {
  const FLOAT3D &vA = plFar.pl_PositionVector;
  const FLOAT3D &vB = plNear.pl_PositionVector;
  const FLOAT3D &vV = vFarDirection;
  // The cubic from the near end (0) to the far end (1), leaving and arriving along the far direction.
  const FLOAT3D vCubic = vV * 2.0f + vB * 2.0f - vA * 2.0f;
  const FLOAT3D vSquare = -vV * 3.0f - (vB - vA) * 3.0f;
  const FLOAT fSpan = tmFrom - tmTo;

  INDEX ctWritten = 0;
  for (INDEX i = 0;; i++) {
    const FLOAT t = tmFrom - FlameSpriteStep * (FLOAT)i;
    if (t < tmTo) break;
    // Oldest at the far end, youngest at the near one; a segment of no span is its far end.
    const FLOAT s = fSpan > 0.0f ? 1.0f - (tmFrom - t) / fSpan : 1.0f;
    const INDEX iFrame = Clamp((INDEX)std::trunc(16.0f * t), (INDEX)0, (INDEX)15);
    FLOAT3D vPos = vCubic * (s * s * s) + vSquare * (s * s) + vV * s + vB;
    vPos += RandomVector(i + iSeed) * t;
    vPos(2) += 2.0f * t * t * t;
    if (_ctFlameQueue + ctWritten >= FlameQueueSize) break;
    FlameRecord &fr = _afrFlameQueue[(size_t)(_ctFlameQueue + ctWritten)];
    fr.fr_iFrameColumn = iFrame % FlameFrames;
    fr.fr_iFrameRow = iFrame / FlameFrames;
    fr.fr_vPosition = vPos;
    fr.fr_fSize = 0.075f + t * (0.4f * t + 0.6f * (6.0f - 0.075f));
    fr.fr_aRotation = 180.0f * t * RandomVector(i)(1);
    fr.fr_col = ParticleGradient(PTK_FLAME_THROWER_GRADIENT, (INDEX)Clamp(1024.0f * t, 0.0f, 1023.0f), 0);
    ctWritten++;
  }
  _ctFlameQueue += ctWritten;
}

INDEX Particles_FlameThrowerQueueCount() {
  return _ctFlameQueue;
}

void Particles_FlameThrowerQueue() {
  if (_ctFlameQueue == 0) return;
  PrepareParticleTexture(PTK_FLAME_THROWER02, PBT_ADDALPHA);
  const INDEX ctRecords = Min(_ctFlameQueue, FlameQueueSize);
  for (INDEX i = 0; i < ctRecords; i++) {
    const FlameRecord &fr = _afrFlameQueue[(size_t)i];
    Particle_SetTexturePart(1024 / FlameFrames, 1024 / FlameFrames, fr.fr_iFrameColumn, fr.fr_iFrameRow);
    Particle_RenderSquare(fr.fr_vPosition, fr.fr_fSize, fr.fr_aRotation, fr.fr_col, 1.0f);
  }
  _ctFlameQueue = 0;
  Particle_Flush();
}

void Particles_FlameThrowerStart(const CPlacement3D &plPipe, FLOAT tmStart, FLOAT tmStop) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  PrepareParticleTexture(PTK_LAVA_TRAIL_SMOKE, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, plPipe.pl_OrientationAngle);
  const FLOAT3D vX = m.GetColumn(1), vY = m.GetColumn(2), vZ = m.GetColumn(3);
  // Two seconds to build up after the start, two to die out after the stop.
  const FLOAT fStrength =
      Clamp((tmNow - tmStart) / 2.0f, 0.0f, 1.0f) * Clamp((tmStop - tmNow) / 2.0f + 1.0f, 0.0f, 1.0f);
  const INDEX ctSprites = (INDEX)std::trunc(64.0f * fStrength);
  for (INDEX i = 0; i < ctSprites; i++) {
    // Each sprite lives 0.2 s and starts again with its own offset.
    const FLOAT fPhase = Fraction(5.0f * (RandomFloat(i) / 10.0f + tmNow));
    const FLOAT tmBirth = tmNow - 0.2f * fPhase;
    if (tmBirth < tmStart || tmBirth > tmStop + 2.0f) continue;
    const FLOAT3D &vRnd = RandomVector(i);
    const FLOAT3D vPos = plPipe.pl_PositionVector + vX * (0.15f * fPhase * vRnd(1)) +
                         vY * (0.15f * fPhase * vRnd(2)) - vZ * (1.5f * fPhase);
    const FLOAT fSize = 0.04f * (RandomVector(i + 16)(1) + 0.5f);
    const ANGLE aRotation = 360.0f * fPhase * RandomVector(i + 8)(1);
    const COLOR col =
        ParticleGradient(PTK_FLAME_THROWER_START_GRADIENT, (INDEX)Min(1024.0f * fPhase, 1023.0f), 0);
    Particle_RenderSquare(vPos, fSize, aRotation, col, 1.0f);
  }
  Particle_Flush();
}

void Particles_ShooterFlame(const CPlacement3D &plFar, const CPlacement3D &plNear, FLOAT tmFar,
                            FLOAT tmNear) {
  PrepareParticleTexture(PTK_FLAME_THROWER02, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  const FLOAT3D &vA = plFar.pl_PositionVector;
  const FLOAT3D &vB = plNear.pl_PositionVector;
  for (INDEX i = 0; i < 10; i++) {
    const FLOAT s = (FLOAT)i / 10.0f;
    FLOAT3D vPos = vB + (vA - vB) * s;
    const FLOAT fAge = tmNear + (tmFar - tmNear) * s;
    // Grows with the age; the random table wraps the index, which passes its end in old flames.
    const SLONG k = 2 * i * (SLONG)std::lround(8.0f * fAge) + 2;
    const FLOAT3D &vRnd = RandomVector(k);
    const FLOAT fSize = fAge + 0.05f;
    const ANGLE aRotation = 180.0f * fAge * vRnd(1);
    ULONG ulAlpha = 255;
    if (fAge > 1.0f) {
      ulAlpha = 0;
    } else if (fAge > 0.6f) {
      ulAlpha = (ULONG)std::trunc((1.0f - fAge) * 2.5f * 255.0f);
    }
    COLOR col = RGBA(192, 192, 192, ulAlpha);
    if (fAge > 0.95f) {
      col = RGBA(192, 0, 0, ulAlpha);
    } else if (fAge > 0.4f) {
      const FLOAT m = (1.0f - fAge) * 1.6666666666666667f;
      col = RGBA(192, (ULONG)std::trunc(m * 100.0f + 92.0f), (ULONG)std::trunc(m * 112.0f + 80.0f), ulAlpha);
    }
    vPos += vRnd * fAge;
    vPos(2) += 0.25f * fAge * fAge;
    Particle_RenderSquare(vPos, fSize, aRotation, col, 1.0f);
  }
  Particle_Flush();
}
