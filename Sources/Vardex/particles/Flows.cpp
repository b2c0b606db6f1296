// Level streams a particle holder pours: sand, water and lava flowing out along the holder's x axis, foam at
// a waterfall's foot, and lava blobs thrown up and falling back. Stateless, like the sparkles.
#include "common/EntityHelpers.h"
#include "particles/Particles.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// Rounding down keeps the result from going negative: -0.25 gives 0.75. Flow needs this where a
// copy's time offset takes the sum below zero.
FLOAT Frac(FLOAT f) {
  return f - std::floor(f);
}

// What tells the three flows apart.
struct FlowKind {
  ParticleTexture fk_ptTexture;
  ParticleTextureKey fk_ptkHeatMap;
  // Copies of each stream trailing behind it, and their spacing in seconds.
  INDEX fk_ctCopies;
  FLOAT fk_fCopySpacing;
  // Cycles per second; phase divided by this is the age in seconds, so 0.8 makes a particle live
  // 1.25 s.
  FLOAT fk_fCycleRate;
  // The drop at the end of a cycle, growing with the square of the phase: 5 gives 1.25 units at
  // half phase.
  FLOAT fk_fFall;
  // The highest heat-map column read.
  INDEX fk_iLastColumn;
  // One over the number of copies, so the leading copy is at full strength and the others step
  // down evenly: 1, 2/3, 1/3 for sand. Change it together with fk_ctCopies.
  FLOAT fk_fCopyFade;
};
// The phase stays below 1, so rounding 2048 times it gives 2048 at most and this limit cuts
// nothing off.
constexpr INDEX NoColumnLimit = 2048;
constexpr FlowKind SandFlow{PT_SANDFLOW, PTK_SAND_FLOW01, 3, 0.075f, 1.0f, 5.0f, NoColumnLimit, 0.33333334f};
constexpr FlowKind WaterFlow{PT_WATERFLOW, PTK_WATER_FLOW01, 10, 0.025f, 1.0f, 5.0f, NoColumnLimit, 0.1f};
constexpr FlowKind LavaFlow{PT_LAVAFLOW, PTK_LAVA_FLOW01, 8, 0.035f, 0.8f, 4.0f, 2047, 0.125f};

// Draws the whole flow from the current time alone. Strength scales the number of streams, their
// length and their spread together, so a flow grows out of the holder and shrinks back into it.
void Flow(const FlowKind &fk, CEntity *pen, FLOAT fSpread, FLOAT fSize, FLOAT fLength, FLOAT tmStart,
          FLOAT tmStop, INDEX ctParticles) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  SetupParticleTexture(fk.fk_ptTexture);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  const FLOAT3D vX = m.GetColumn(1), vUp = m.GetColumn(2), vZ = m.GetColumn(3);
  // Two seconds to build up after the start, two to die out after the stop.
  const FLOAT fStrength =
      Clamp((t - tmStart) / 2.0f, 0.0f, 1.0f) * Clamp((tmStop - t) / 2.0f + 1.0f, 0.0f, 1.0f);
  // A negative count becomes 0. At half strength 100 particles give 50 streams, and since the
  // lowest numbers are kept, the same streams come first and go last.
  const INDEX ctStreams = INDEX(FLOAT(Max(ctParticles, INDEX(0))) * fStrength);
  const FLOAT fStreamLength = fLength * fStrength;
  for (INDEX i = 0; i < ctStreams; i++) {
    const FLOAT3D &r = RandomVector(i);
    for (INDEX j = 0; j < fk.fk_ctCopies; j++) {
      const FLOAT fPhase =
          Frac(fk.fk_fCycleRate * (RandomFloat(i) / 10.0f + t - FLOAT(j) * fk.fk_fCopySpacing));
      // Only what was emitted while the flow ran.
      const FLOAT tmEmitted = t - fPhase / fk.fk_fCycleRate;
      // The two extra seconds match the time the strength takes to reach zero after the stop;
      // without them the flow would be cut off while it is still dying out.
      if (tmEmitted < tmStart || tmEmitted > tmStop + 2.0f) continue;
      // Fades over the last quarter of the cycle, so the jump back to the start is not seen: phase
      // 0.9 gives 0.4.
      FLOAT fFade = fPhase > 0.75f ? 4.0f * (1.0f - fPhase) : 1.0f;
      fFade *= FLOAT(fk.fk_ctCopies - j) * fk.fk_fCopyFade;
      // The sideways spread grows with the phase, so streams leave close together and fan out,
      // while the spread along x is there from the start.
      const FLOAT3D vPos = pl.pl_PositionVector + vX * (fSpread * r(1) * fStrength + fStreamLength * fPhase) +
                           vUp * (-fk.fk_fFall * fPhase * fPhase + 0.1f * fStrength * r(2)) +
                           vZ * (fSpread * fStrength * r(3) * fPhase);
      const INDEX iColumn = Min(INDEX(std::lround(2048.0f * fPhase)), fk.fk_iLastColumn);
      const COLOR colHeat = ParticleGradient(fk.fk_ptkHeatMap, iColumn);
      const COLOR col = WithAlpha(colHeat, ULONG(std::lround(FLOAT(colHeat & 0xFF) * fFade)));
      Particle_RenderSquare(vPos, fSize, 0.0f, col, 1.0f);
    }
  }
  Particle_Flush();
}
} // namespace

void Particles_SandFlow(CEntity *pen, FLOAT fSpread, FLOAT fSize, FLOAT fLength, FLOAT tmStart, FLOAT tmStop,
                        INDEX ctParticles) {
  Flow(SandFlow, pen, fSpread, fSize, fLength, tmStart, tmStop, ctParticles);
}

void Particles_WaterFlow(CEntity *pen, FLOAT fSpread, FLOAT fSize, FLOAT fLength, FLOAT tmStart, FLOAT tmStop,
                         INDEX ctParticles) {
  Flow(WaterFlow, pen, fSpread, fSize, fLength, tmStart, tmStop, ctParticles);
}

void Particles_LavaFlow(CEntity *pen, FLOAT fSpread, FLOAT fSize, FLOAT fLength, FLOAT tmStart, FLOAT tmStop,
                        INDEX ctParticles) {
  Flow(LavaFlow, pen, fSpread, fSize, fLength, tmStart, tmStop, ctParticles);
}

void Particles_WaterfallFoam(CEntity *pen, FLOAT fSizeX, FLOAT, FLOAT fSizeZ, FLOAT fParticleSize,
                             FLOAT fSpeed, FLOAT fSpeedY, FLOAT fLife, INDEX ctParticles) {
  // The life is a divisor below. Written as a negation, the test also turns away a value that is
  // not a number.
  if (!(fLife > 0.0f)) return;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  PrepareParticleTexture(PTK_WATERFALL_FOAM, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  const FLOAT3D vX = m.GetColumn(1), vUp = m.GetColumn(2), vZ = m.GetColumn(3);
  for (INDEX i = 0; i < ctParticles; i++) {
    const FLOAT3D &r = RandomVector(i);
    // Each sprite loops with a period of its own, 0.875 to 1.125 lives.
    const FLOAT fPhase =
        Frac((fLife * RandomFloat(i) + t) / (fLife * (1.0f + 0.25f * RandomVector(2 * i)(1))));
    // Falls from 1 to 0.5 over the life, so a sprite ends at half the drift it would have without
    // it.
    const FLOAT fDamp = 1.0f - fPhase * fPhase / 2.0f;
    // The area starts at the holder's origin and extends along its positive axis. The drift keeps
    // the sign of r(1), so sprites move away from the middle: with a size of 10, r(1) of 0.3
    // starts at 8 and drifts on outwards.
    const FLOAT fX = (r(1) + 0.5f) * fSizeX + fPhase * r(1) * fSpeed * fDamp;
    const FLOAT fUp = fSpeedY * fPhase - 1.0f;
    const FLOAT fZ = (r(3) + 0.5f) * fSizeZ + fPhase * r(3) * fSpeed * fDamp;
    const FLOAT fBright = TimeFadeRatio(fPhase, 0.0f, 1.0f, 0.1f, 0.4f);
    // Under additive blending black adds nothing, so the sprite fades through its grey level while
    // alpha stays at 255.
    const COLOR col = GreyColor(ULONG(std::lround(255.0f * fBright)), 255);
    Particle_RenderSquare(pl.pl_PositionVector + vX * fX + vUp * fUp + vZ * fZ,
                          fParticleSize * (1.0f + 0.25f * r(2)), 300.0f * fPhase * RandomVector(3 * i)(2),
                          col, 1.0f);
  }
  Particle_Flush();
}

// Draws a single blob per call, on a ballistic path worked out from its age; nothing is drawn past
// ten seconds.
void Particles_LavaErupting(CEntity *pen, FLOAT fArea, FLOAT fSize, FLOAT fSpeedX, FLOAT fSpeedY,
                            FLOAT fSpeedZ, FLOAT tmStart) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT fAge = t - tmStart;
  if (fAge > 10.0f) return;
  // The blob is known by its start time.
  const ULONG ulStart = ULONG(TruncLow32(DOUBLE(tmStart)));
  const SLONG k = SLONG(ulStart % ULONG(RandomTableSize));
  // The inverted bits pick a second table entry, so place, spin and size do not follow the
  // direction of flight. The value is unsigned so that the remainder cannot be negative.
  const SLONG kNot = SLONG(~ulStart % ULONG(RandomTableSize));
  PrepareParticleTexture(PTK_LAVA_ERUPTING, PBT_ADD);
  Particle_SetTexturePart(512, 512, INDEX(ulStart % 3), 0);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const CMovableEntity *penMovable = dynamic_cast<const CMovableEntity *>(pen);
  // A holder that is not movable has no gravity to read, and its blob keeps rising or falling in a
  // straight line.
  const FLOAT fGravity = penMovable != nullptr ? penMovable->en_fGravityA : 0.0f;
  const FLOAT3D &r = RandomVector(k);
  const FLOAT3D &rNot = RandomVector(kNot);
  // The offset is in world axes, not turned with the holder. With fSpeedY 20, r(2) 0 and gravity
  // 10 the blob is 20 units up after two seconds and back at its starting height after four.
  const FLOAT3D vOffset(fAge * r(1) * fSpeedX * 10.0f + fArea * rNot(1),
                        (fSpeedY + 0.25f * fSpeedY * r(2)) * fAge - fGravity * fAge * fAge / 2.0f,
                        fAge * r(3) * fSpeedZ * 10.0f + fArea * rNot(2));
  Particle_RenderSquare(pl.pl_PositionVector + vOffset, fSize * (1.0f + 0.5f * RandomVector(kNot + 1)(1)),
                        300.0f * fAge * rNot(3), 0xFFFFFFFFUL, 1.0f);
  Particle_Flush();
}
