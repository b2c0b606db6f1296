// Line effects: wavy beams between two points, a regenerating body's energy lines, electric sparks and a
// branching lightning bolt.
#include "particles/Particles.h"

#include "common/EntityHelpers.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// Sparks read the vector tables at i and 2i.
constexpr INDEX MaxElectricitySparks = RandomTableSize / 2;
// With one line per millisecond this covers births in the first 4.096 s after the start; a longer
// interval gets no new lines beyond that.
constexpr INDEX RegenerationLines = 4096;
// A bolt grows this many units a second.
constexpr FLOAT LightningSpeed = 2000000.0f;
// Enough for any bolt; keeps one with unusable ends (far apart, or not numbers) from running on.
constexpr INDEX MaxLightningSteps = 256;

FLOAT Fraction(FLOAT f) {
  return f - std::floor(f);
}

// Two axes across a direction.
void SideAxes(const FLOAT3D &vU, FLOAT3D &vS, FLOAT3D &vW) {
  // The product of two vectors is the cross product here. The helper axis is the one a steep or a
  // flat direction cannot lie along, so the result never vanishes. vU must have unit length; the
  // two axes are not normalised and come out between 0.5 and 1 long.
  vS = (Abs(vU(2)) > 0.5f ? FLOAT3D(1, 0, 0) : FLOAT3D(0, 1, 0)) * vU;
  vW = vU * vS;
}

// Walks from vFrom to vTo in jittered steps and calls itself for branches. vFrom, fTravelled and k
// are copies, so a branch starts from the parent's state without disturbing it. The same k gives
// the same shape in every frame, and age decides how much of it is drawn.
void LightningBolt(FLOAT3D vFrom, const FLOAT3D &vTo, FLOAT fTravelled, FLOAT tmStart, FLOAT tmNow,
                   FLOAT fPower, SLONG k) {
  // Fixed once at a tenth of the whole distance, so steps do not shrink as the end comes nearer.
  const FLOAT fSegment = (vTo - vFrom).Length() / 10.0f;
  const FLOAT fAge = tmNow - tmStart;
  // Full until 0.2 s, half at 0.3 s and gone at 0.4 s.
  const FLOAT fFade = Clamp(1.0f - 5.0f * (fAge - 0.2f), 0.0f, 1.0f);
  INDEX iJitter = 1, ctBranches = 0, ctSteps = 0;
  for (;;) {
    const FLOAT3D vD = vTo - vFrom;
    const FLOAT fR = vD.Length();
    ctSteps++;
    FLOAT3D vNext;
    // Within one segment of the end the bolt goes straight to it. The negated test is also true
    // for a distance that is not a number, which ends the walk at once.
    const bool bLast = !(fR >= fSegment) || ctSteps >= MaxLightningSteps;
    if (bLast) {
      vNext = vTo;
    } else {
      const FLOAT3D vU = vD / fR;
      FLOAT3D vS, vW;
      SideAxes(vU, vS, vW);
      // The sideways jitter shrinks as 4, 2, 1.33, 1 and so on, so the bolt swings widely at first
      // and then settles towards its end.
      const FLOAT fJ = 4.0f / FLOAT(iJitter);
      iJitter++;
      vNext = vFrom + vU * fSegment + vS * (fJ * RandomVector(k)(1) * fSegment) +
              vW * (fJ * RandomVector(k)(2) * fSegment);
      // Moves on between the jitter and the branch test so that the two do not read the same
      // entry.
      k = (k + 1) % RandomTableSize;
      const FLOAT fQ = FLOAT((1 - ctBranches / 3) * ctSteps);
      // The power limit bounds the recursion: each branch has a third of its parent's power, so
      // the main bolt at 1 and its branches at 1/3 may split, but those at 1/9 may not.
      if (fQ * RandomVector(k)(1) < 2.0f && fPower > 0.25f) {
        ctBranches++;
        // The branch leaves in the direction of the jittered step and aims as far as the distance
        // still left to the parent's end.
        const FLOAT3D vBranch = vFrom + FLOAT3D(vNext - vFrom).SafeNormalize() * fR;
        LightningBolt(vFrom, vBranch, fTravelled, tmStart, tmNow, fPower / 3.0f, k);
      }
    }
    Particle_RenderLine(vFrom, vNext, 2.0f * fPower,
                        WithAlpha(0xFFFFFF00UL, ULONG(INDEX(255.0f * fPower * fFade))));
    fTravelled += (vNext - vFrom).Length();
    // A bolt 0.001 s old has reached 2000 units. The segment that passes the limit is still drawn
    // whole. Branches inherit the distance covered, so they grow in step with their parent.
    if (bLast || fTravelled / LightningSpeed > fAge) return;
    vFrom = vNext;
  }
}
} // namespace

void Particles_SpiritBeam(const FLOAT3D &vFrom, const FLOAT3D &vTo, INDEX ctBeams, FLOAT fAmplitude,
                          FLOAT fBrightness, FLOAT fSegments) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT3D vD = vTo - vFrom;
  const FLOAT fLength = vD.Length();
  // Ends that coincide give no direction, and no segments no step to walk by.
  if (!(fLength > 0.0f) || !(fSegments > 0.0f)) return;
  const FLOAT3D vU = vD / fLength;
  FLOAT3D vS, vW;
  SideAxes(vU, vS, vW);
  const FLOAT fStep = fLength / fSegments;
  PrepareParticleTexture(PTK_RAY, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  for (INDEX i = 0; i < ctBeams; i++) {
    const FLOAT fPhase = Fraction(t / 1.5f) + FLOAT(i) / FLOAT(ctBeams);
    // A beam flashes at full brightness at phase 0, is at half at 0.125 and gone at 0.25, which is
    // 0.375 s of the 1.5 s cycle.
    const FLOAT fE = 1.0f - 4.0f * fPhase;
    if (!(fE > 0.0f && fE <= 1.0f)) continue;
    const COLOR col = GreyColor(ULONG(std::lround(255.0f * fE * fBrightness)), 255);
    FLOAT3D vLast = vFrom;
    // The extra half step keeps rounding in the running sum from losing the last point.
    for (FLOAT fX = fStep; fX < fLength + fStep / 2.0f; fX += fStep) {
      // The index depends on the distance and the beam number but not on time, so a beam holds its
      // shape while it fades. The mask keeps it within 0 to 31, for negative values too.
      const SLONG k = TruncLow32(DOUBLE(1234.5677f * fX + 103.0f * FLOAT(i))) & 31;
      const FLOAT3D vPoint = vFrom + vU * fX + vS * (0.5f * RandomVector(k)(1) * fAmplitude) +
                             vW * (0.5f * RandomVector(k)(2) * fAmplitude);
      Particle_RenderLine(vLast, vPoint, fAmplitude / 8.0f, col);
      vLast = vPoint;
    }
  }
  Particle_Flush();
}

// Draws short lines running from far points in towards the body, or the other way if bOutward is
// set, and returns how many were drawn. Lines born before the stop live on for up to 1.5 s, so the
// count falls to 0 some time after tmStop.
INDEX Particles_Regeneration(CEntity *pen, FLOAT tmStart, FLOAT tmStop, FLOAT fHeightScale, BOOL bOutward) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  StackArray.clear();
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D &vPosition = pl.pl_PositionVector;
  PrepareParticleTexture(PTK_ELECTRICITY_SPARKS, PBT_BLEND);
  Particle_SetTexturePart(512, 1024, 0, 0);
  INDEX ctDrawn = 0;
  // One line is born each millisecond of the interval.
  for (INDEX i = 0; i < RegenerationLines; i++) {
    const FLOAT tmBirth = tmStart + 0.001f * FLOAT(i);
    const FLOAT a = t - tmBirth;
    if (!(a >= 0.0f && a <= 1.5f && tmBirth <= tmStop)) continue;
    const FLOAT f = Fraction(a / 1.5f);
    const SLONG k = i % RandomTableSize;
    const FLOAT3D &r = RandomVector(k);
    const FLOAT3D v(800.0f * r(1), 400.0f * (r(2) + 0.5f), 800.0f * r(3));
    const FLOAT3D vFar = vPosition + v;
    // The inner end lies at a twentieth of the far offset, then is raised by an amount that grows
    // with the far point's height.
    FLOAT3D vNear = vPosition + v * 0.05f;
    vNear(2) += fHeightScale * (40.0f + v(2) / 8.0f);
    // The tail trails the head by 0.025 to 0.05 of the path; the clamp holds it at the far point
    // until the line has fully emerged.
    FLOAT fHead = f, fTail = Clamp(f - 0.025f - 0.025f * f * f, 0.0f, 1.0f);
    if (bOutward) {
      fHead = 1.0f - fHead;
      fTail = 1.0f - fTail;
    }
    const COLOR col = RGBAToColor(UBYTE(INDEX(192.0f + 64.0f * r(2))), UBYTE(INDEX(192.0f + 64.0f * r(3))),
                                  UBYTE(INDEX(192.0f + 64.0f * RandomVector(k + 1)(1))),
                                  UBYTE(INDEX(255.0f * TimeFadeRatio(f, 0.0f, 1.0f, 0.4f, 0.01f))));
    Particle_RenderLine(vFar + (vNear - vFar) * fTail, vFar + (vNear - vFar) * fHead, 1.0f, col);
    ctDrawn++;
  }
  Particle_Flush();
  return ctDrawn;
}

void Particles_ElectricitySparks(CEntity *pen, FLOAT tmStart, FLOAT fSpread, FLOAT fHeight, INDEX ctSparks) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT a = t - tmStart;
  // Full for 0.4 s, then dropping to 0 at one second: 0.7 s gives about 0.5.
  const FLOAT fFade = a <= 0.4f ? 1.0f : (a <= 1.0f ? (1.0f - a) * 1.6666666f : 0.0f);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  const FLOAT3D vX = m.GetColumn(1), vUp = m.GetColumn(2), vZ = m.GetColumn(3);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D vCentre = pl.pl_PositionVector + vUp * fHeight;
  PrepareParticleTexture(PTK_ELECTRICITY_SPARKS, PBT_BLEND);
  Particle_SetTexturePart(512, 1024, 0, 0);
  ctSparks = Min(ctSparks, MaxElectricitySparks);
  for (INDEX i = 0; i < ctSparks; i++) {
    const FLOAT3D &r = RandomVector(i);
    const FLOAT fFall = 15.0f + 15.0f * RandomVector(2 * i)(2);
    // Offsets follow the entity's own axes, so the sparks turn with it, and the fall is along its
    // down axis. Called twice per spark, 0.05 s apart, to get the two ends of the line.
    auto place = [&](FLOAT tau) {
      return vCentre + vX * (3.0f * fSpread * tau * r(1)) + vUp * (10.0f * tau * r(2) - tau * tau * fFall) +
             vZ * (3.0f * fSpread * tau * r(3));
    };
    // r(3) of 0.5 gives 256, which would wrap to 0 in a byte.
    const UBYTE ubC = UBYTE(Min(INDEX(224.0f + 32.0f * (r(3) + 0.5f)), INDEX(255)));
    const COLOR col = RGBAToColor(ubC, ubC, 160, UBYTE(std::lround(255.0f * fFade)));
    Particle_RenderLine(place(a - 0.05f), place(a), 0.075f, col);
  }
  Particle_Flush();
}

void Particles_Lightning(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT tmStart) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  // Ends that coincide give the bolt no direction.
  if (!((vTo - vFrom).Length() > 0.0f)) return;
  PrepareParticleTexture(PTK_LIGHTNING, PBT_ADDALPHA);
  Particle_SetTexturePart(512, 512, 0, 0);
  // The main bolt starts with full power and no distance covered. The table index comes from the
  // start time in hundredths of a second, so bolts started within the same hundredth share their
  // random sequence.
  LightningBolt(vFrom, vTo, 0.0f, tmStart, t, 1.0f,
                SignedMod(TruncLow32(DOUBLE(100.0f * tmStart)), RandomTableSize));
  Particle_Flush();
}
