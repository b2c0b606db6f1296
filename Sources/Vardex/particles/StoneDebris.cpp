// Impacts and destruction: stones out of a collapsing building or a heavy landing, rising smoke puffs from a
// point of an entity, leaves out of a hit box and the line of a sniper shot.
#include "particles/Particles.h"

#include "common/EntityHelpers.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// A remainder in 0..n-1, whatever the sign.
SLONG PositiveMod(SLONG a, SLONG n) {
  // The C++ remainder takes the sign of a, so -3 % 8 gives -3 and one added n turns it into 5.
  const SLONG r = a % n;
  return r < 0 ? r + n : r;
}

// The index and the effect's start time pick the entry, not the current time, so a particle gets
// the same vector in each frame of its flight. Different multipliers give one particle several
// vectors that differ unless tmStart is 0.
const FLOAT3D &TableVector(INDEX i, FLOAT tmStart, FLOAT fTimes) {
  return RandomVector(PositiveMod(TruncLow32(DOUBLE(FLOAT(i) + tmStart * fTimes)), RandomTableSize));
}

// The sheet cell, 0..7, stays fixed for a particle. A start at 12.5 s gives 1250, remainder 2, so
// particle 7 takes cell 9 % 8 = 1. The inner remainder keeps the sum small before i is added.
SLONG FrameOf(INDEX i, FLOAT tmStart) {
  return PositiveMod(PositiveMod(TruncLow32(DOUBLE(tmStart * 100.0f)), 8) + i, 8);
}

// The fraction is cut off and the result held at the ends, so 260 gives 255 and -3 gives 0 instead
// of wrapping round.
UBYTE Byte(FLOAT f) {
  return UBYTE(Clamp(INDEX(f), INDEX(0), INDEX(255)));
}

enum StoneMotion { SM_OBELISK, SM_PYLON, SM_GROUND };

// Nothing is stored between frames: a stone's place, size and colour are computed from its index
// and the time since tmStart. The callers must therefore pass the same tmStart for the whole
// effect.
void StoneDebris(CEntity *pen, StoneMotion sm, const FLOAT3D &vDirection, FLOAT tmStart, FLOAT fStretch) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick() - tmStart;
  PrepareParticleTexture(PTK_STONES_SPILL01, PBT_BLEND);
  const FLOAT3D &vO = pen->GetPlacement().pl_PositionVector;
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  // The gravity term has no half: the stones fall with twice the acceleration it names.
  const FLOAT3D vG(0.0f, sm == SM_GROUND ? -30.0f : -20.0f, 0.0f);
  // Full strength up to 7.5 s, then a straight fade to nothing at 10 s: at 8.75 s the factor is
  // 0.5 and the alpha 127. Past 10 s the clamp holds it at 0, though the stones are still
  // submitted.
  const FLOAT fFade = t <= 7.5f ? 1.0f : Clamp((10.0f - t) / 2.5f, 0.0f, 1.0f);
  const ULONG ulAlpha = ULONG(INDEX(255.0f * fFade));
  const INDEX ctStones = sm == SM_GROUND ? 64 : 128;
  for (INDEX i = 0; i < ctStones; i++) {
    Particle_SetTexturePart(256, 256, FrameOf(i, tmStart), 0);
    const FLOAT3D &v1 = TableVector(i, tmStart, 33.0f);
    const FLOAT3D &v2 = TableVector(i, tmStart, 100.0f);
    const FLOAT3D &v3 = TableVector(i, tmStart, 10.0f);
    FLOAT3D vStone;
    FLOAT fSize = (v2(3) + 1.0f) * 1.5f;
    switch (sm) {
    case SM_OBELISK: {
      // The added 0.25 tilts the random directions upward, so more stones are thrown up than down.
      const FLOAT3D v = FLOAT3D(v1(1), v1(2) + 0.25f, v1(3)) * 50.0f;
      vStone = vO + v * t + vG * t * t;
      // The stones start spread over the height of the building, not at its foot: a component of 0
      // starts one 58 above the entity's position.
      vStone(2) += (v2(2) + 0.5f) * 116.0f;
      break;
    }
    case SM_PYLON: {
      // This velocity is in the entity's own axes and is turned by m below, so vDirection must be
      // relative to the entity. Gravity is added unturned and keeps pulling along the world's y.
      const FLOAT3D v = (vDirection + v1) * 50.0f;
      vStone = vO + m * (v * t) + vG * t * t + m * FLOAT3D(v2(2) * 32.0f, (v2(3) + 0.5f) * 56.0f, 0.0f);
      break;
    }
    default: {
      // Stretch raises the speed about half as strongly as the size: 1 leaves the speed as it is,
      // and 2.95 doubles it while the stones grow 2.95 times.
      const FLOAT3D v = FLOAT3D(v1(1) * 1.5f, (v1(2) + 0.5f) * 3.0f, v1(3) * 1.5f) * 50.0f *
                        (1.0f + (fStretch - 1.0f) * 0.5f / 0.975f);
      vStone = vO + v * t + vG * t * t;
      fSize = (v2(3) + 1.0f) * 4.0f * fStretch;
      break;
    }
    }
    // Components of 0 give hue 16, saturation 128 and value 128; the random vector varies the
    // stones around that.
    const COLOR col = HSVToColor(Byte(v3(1) * 8.0f + 16.0f), Byte((v3(2) + 0.5f) * 64.0f + 96.0f),
                                 Byte(v3(3) * 64.0f + 128.0f));
    Particle_RenderSquare(vStone, fSize, t * 200.0f, WithAlpha(col, ulAlpha), 1.0f);
  }
  Particle_Flush();
}
} // namespace

void Particles_DestroyingObelisk(CEntity *pen, FLOAT tmStart) {
  StoneDebris(pen, SM_OBELISK, FLOAT3D(0, 0, 0), tmStart, 1.0f);
}

void Particles_DestroyingPylon(CEntity *pen, const FLOAT3D &vDirection, FLOAT tmStart) {
  StoneDebris(pen, SM_PYLON, vDirection, tmStart, 1.0f);
}

void Particles_HitGround(CEntity *pen, FLOAT tmStart, FLOAT fStretch) {
  StoneDebris(pen, SM_GROUND, FLOAT3D(0, 0, 0), tmStart, fStretch);
}

void Particles_Smoke(CEntity *pen, const FLOAT3D &vOffset, INDEX, FLOAT fLife, FLOAT fSpread, FLOAT fSize,
                     FLOAT fSpeedScale) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  // A puff cycles once per life; without one there is no cycle to draw.
  if (!(fLife > 0.0f)) return;
  PrepareParticleTexture(PTK_CHIMNEY_SMOKE, PBT_BLEND);
  Particle_SetTexturePart(1024, 1024, 0, 0);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  CPlacement3D pl;
  // The position is interpolated for the render time, so the puffs follow a moving entity smoothly
  // between ticks.
  pen->GetLerpedPlacement(pl);
  const FLOAT3D vTurned = m * vOffset;
  const FLOAT3D vBase = pl.pl_PositionVector + vTurned;
  const SLONG slID = SLONG(pen->en_ulID);
  // The puff count is fixed for a smoke source at a given place.
  const SLONG slPlace =
      TruncLow32(DOUBLE(vBase(1) * 2343.1123f + vBase(2) * 3251.16732f + vBase(3) * 2761.6323f));
  // A component of 0 gives 22 + 4 = 26 puffs. The place is part of the seed, so a source that
  // moves can change its count between frames.
  const INDEX ctPuffs =
      22 + INDEX((RandomVector(PositiveMod(slID + slPlace, RandomTableSize))(1) + 0.5f) * 8.0f);
  for (INDEX i = 0; i < ctPuffs; i++) {
    const FLOAT3D &r = RandomVector(PositiveMod(slID + i, RandomTableSize));
    // The random phase keeps the puffs from starting together. With a life of 10 s and a phase of
    // 0, time 12.5 gives 1.25 cycles, so f is 0.25.
    const FLOAT fCycle = (tmNow + RandomFloat(i)) * (1.0f / fLife);
    const FLOAT f = fCycle - std::floor(fCycle);
    const FLOAT3D vDrift(fSpread * r(1), (r(2) * 0.1f + 0.8f) * (1.0f - 0.25f * f), fSpread * r(3));
    const FLOAT fSpeed = (r(1) + 0.5f) * fSpeedScale + 25.0f;
    // The offset counts twice: once in the base and once here.
    const FLOAT3D vPuff = vBase + vDrift * fSpeed * f + vTurned;
    const COLOR colTone = ParticleGradient(PTK_CHIMNEY_SMOKE_GRADIENT, INDEX((r(3) + 0.5f) * 1024.0f));
    // The age selects a second column of the gradient, and only its alpha is used; the tone comes
    // from the random column. The limit of 1023 keeps the column inside the row when rounding
    // brings f up to 1.
    const COLOR colLife = ParticleGradient(PTK_CHIMNEY_SMOKE_GRADIENT, INDEX(Min(f * 1024.0f, 1023.0f)));
    const ULONG ulAlpha = ULONG(FLOAT(colLife & 0xFF) * 0.75f);
    Particle_RenderSquare(vPuff, (0.25f + (r(2) + 0.5f) * f) * fSize, r(1) * 360.0f + r(2) * 360.0f * f,
                          WithAlpha(colTone, ulAlpha), 1.0f);
  }
  Particle_Flush();
}

void Particles_Leaves(CEntity *pen, const FLOATaabbox3D &box, const FLOAT3D &, FLOAT fDamage, FLOAT fSpeed,
                      const FLOAT3D &vGravityDir, FLOAT fGravityAcc, FLOAT tmStart, COLOR col) {
  // Leaves fall around their entity; without one there is nowhere to put them.
  if (pen == nullptr) return;
  const FLOAT t = _pTimer->GetLerpedCurrentTick() - tmStart;
  PrepareParticleTexture(PTK_TREE_SPILL01, PBT_BLEND);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D vSize = box.Size();
  UBYTE ubH = 0, ubS = 0, ubV = 0;
  ColorToHSV(col, ubH, ubS, ubV);
  // The leaves live five seconds and fade over the last one.
  const ULONG ulAlpha = ULONG(INDEX(255.0f * TimeFadeRatio(t / 5.0f, 0.0f, 1.0f, 0.0f, 0.2f)));
  // Damage sets the count between 32 and 128: 3 or more gives 128, 1 gives 64, and 0 or less gives
  // 32.
  const INDEX ctLeaves = INDEX(128.0f - Clamp(3.0f - fDamage, 0.0f, 3.0f) * 32.0f);
  for (INDEX i = 0; i < ctLeaves; i++) {
    Particle_SetTexturePart(256, 256, FrameOf(i, tmStart), 0);
    const FLOAT3D &va = TableVector(i, tmStart, 12356.789f);
    const FLOAT3D &vb = TableVector(i, tmStart, 21341.789f);
    const FLOAT3D &vc = TableVector(i, tmStart, 52672.789f);
    const FLOAT3D &vd = TableVector(i, tmStart, 83652.458f);
    // Normalizing keeps only the direction, which leans upward; the length then comes from fSpeed,
    // varied by vc.
    const FLOAT3D vVelocity = FLOAT3D(va(1) * 2.0f, (va(2) + 1.0f) * 3.0f, va(3) * 2.0f).SafeNormalize() *
                              (vc(1) * 0.25f + 1.0f) * fSpeed;
    // Only the size of the box is used, laid along the world's axes from the entity's position. A
    // vertical component of 0 starts the leaf at 0.6 of the height, in the crown rather than at
    // the root.
    const FLOAT3D vStart(vSize(1) * vb(1) * 0.6f, vSize(2) * (vb(2) * 0.4f + 0.6f), vSize(3) * vb(3) * 0.6f);
    const FLOAT3D vLeaf = pl.pl_PositionVector + vStart + vVelocity * t + vGravityDir * (t * t * fGravityAcc);
    // Hue and saturation vary both ways around the given colour, but the value is scaled by 0.875
    // for a component of 0 and so mostly darkens.
    const COLOR colLeaf =
        HSVToColor(Byte(FLOAT(ubH) * (vd(2) * 0.125f + 1.0f)), Byte(FLOAT(ubS) * (vd(3) * 0.125f + 1.0f)),
                   Byte(FLOAT(ubV) * (1.0f - (vd(3) + 0.5f) * 0.25f)));
    // The sign of vc(2) decides which way a leaf spins. Size and speed share vc(1), so the larger
    // leaves are also the faster ones.
    Particle_RenderSquare(vLeaf, (vc(1) + 1.0f) * 0.5f, t * vc(2) * 600.0f, WithAlpha(colLeaf, ulAlpha),
                          1.0f);
  }
  Particle_Flush();
}

void Particles_SniperResidue(CEntity *, const FLOAT3D &vSource, const FLOAT3D &vTarget) {
  PrepareParticleTexture(PTK_LIGHTNING, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  const COLOR colYellow = RGBAToColor(255, 255, 0, 255);
  FLOAT3D vA = vSource, vB = vTarget;
  for (INDEX i = 1; i <= 23; i++) {
    Particle_RenderLine(vA, vB, 0.05f, colYellow);
    Particle_RenderLine(vA, vB, 0.05f, colYellow);
    vA = vB;
    // The fraction is cut to whole 255ths: i = 1 gives 10.625, hence 10/255.
    vB = LerpVector(vSource, vTarget, FLOAT(INDEX(FLOAT(i) * 255.0f / 24.0f)) / 255.0f);
  }
  Particle_Flush();
}
