// Energy drawn into a point (sparks streaking in, stars spiralling up around it), for a start time or the
// larva's recharge, and the larva's red laser beam with a flare at each end.
#include "particles/Particles.h"

#include "common/EntityHelpers.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
constexpr INDEX EnergySparks = 128;
constexpr FLOAT SparkPeriod = 0.5f;
constexpr INDEX EnergyStars = 32;
constexpr FLOAT StarPeriod = 0.3f;
// The laser bends toward its target this far before it.
constexpr FLOAT LaserKnee = 2.5f;

// The fractional part, negative for negative values: before the start every phase is below 0.
FLOAT SignedFraction(FLOAT f) {
  return f - std::trunc(f);
}

UBYTE ByteOf(FLOAT f) {
  return UBYTE(Clamp(ClampedCast<INDEX>(f), INDEX(0), INDEX(255)));
}

void EnergyGathering(CEntity *pen, const FLOAT3D &vCentre, FLOAT tmStart) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  PrepareParticleTexture(PTK_ELECTRICITY_SPARKS, PBT_BLEND);
  Particle_SetTexturePart(512, 1024, 0, 0);
  // Each spark runs in from its outer point every half second, the sparks evenly staggered.
  for (INDEX i = 0; i < EnergySparks; i++) {
    const FLOAT q =
        SignedFraction((tmNow - (tmStart + FLOAT(i) * SparkPeriod / FLOAT(EnergySparks))) / SparkPeriod);
    const FLOAT3D vOuter = vCentre + RandomVector(i) * 40.0f;
    const FLOAT3D vInner = vCentre + RandomVector(i) * 2.0f;
    const FLOAT3D vHead = LerpVector(vOuter, vInner, q);
    const FLOAT3D vTail = LerpVector(vOuter, vInner, Clamp(q - 0.125f - 0.125f * q * q, 0.0f, 1.0f));
    // Yellow turning orange as it arrives, fading in over the first 40 % of its run.
    const COLOR col = RGBAToColor(255, ByteOf((1.0f - q) * 128.0f + 128.0f),
                                  ByteOf(RandomVectorFloat(3 * i + 3) * 32.0f + 16.0f + (1.0f - q) * 64.0f),
                                  ByteOf(TimeFadeRatio(q, 0.0f, 1.0f, 0.4f, 0.01f) * 255.0f));
    Particle_RenderLine(vHead, vTail, 0.125f, col);
  }
  Particle_Flush();

  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  const FLOAT3D vX = m.GetColumn(1), vY = m.GetColumn(2), vZ = m.GetColumn(3);
  PrepareParticleTexture(PTK_ITEM_STAR03, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  // One turn of a helix of radius 2, rising 2 units, every 0.3 s.
  for (INDEX i = 0; i < EnergyStars; i++) {
    const FLOAT q = SignedFraction((tmNow - (tmStart + 0.025f * FLOAT(i))) / StarPeriod);
    const FLOAT3D vStar =
        vCentre + vX * (Sin(360.0f * q) * 2.0f) + vY * (2.0f * q) + vZ * (Cos(360.0f * q) * 2.0f);
    const FLOAT fAlpha =
        TimeFadeRatio(q, 0.0f, 1.0f, 0.4f, 0.01f) * (FLOAT(std::sin(q * q / 4.0f)) + 1.0f) / 2.0f * 255.0f;
    Particle_RenderSquare(vStar, 2.0f, 0.0f, RGBAToColor(255, 127, 63, ByteOf(fAlpha)));
  }
  Particle_Flush();
}

FLOAT3D LerpedPosition(CEntity *pen) {
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  return pl.pl_PositionVector;
}
} // namespace

void Particles_CollectEnergy(CEntity *pen, FLOAT tmStart, FLOAT) {
  EnergyGathering(pen, LerpedPosition(pen), tmStart);
}

void Particles_LarvaEnergy(CEntity *pen, const FLOAT3D &vOffset) {
  EnergyGathering(pen, LerpedPosition(pen) + vOffset, 0.0f);
}

void Particles_MechaLarvaLaser(CEntity *, const FLOAT3D &vSource, const FLOAT3D &vTarget) {
  const FLOAT3D vD = vSource - vTarget;
  const FLOAT fLength = vD.Length();
  // Ends that coincide give the beam no direction.
  if (!(fLength > 0.0f)) return;
  const FLOAT3D vKnee = vTarget + vD / fLength * LaserKnee;
  const COLOR colRed = 0xFF0000FFUL;
  PrepareParticleTexture(PTK_LARVA_LASER, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  Particle_RenderLine(vSource, vKnee, 0.5f, colRed);
  Particle_RenderLine(vKnee, vTarget, 0.5f, colRed);
  Particle_Flush();
  PrepareParticleTexture(PTK_WATER, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  Particle_RenderSquare(vSource, 0.5f, 0.0f, colRed);
  Particle_RenderSquare(vTarget, 0.5f, 0.0f, colRed);
  Particle_Flush();
}
