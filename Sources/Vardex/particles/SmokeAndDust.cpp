// Puffs that appear, drift, grow and fade: damage smoke and metal parts from a hit box, running dust along
// the entity's last positions, and a ring of dust where something landed.
#include "particles/Particles.h"

#include "common/EntityHelpers.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// Draws short-lived puffs afresh each frame: a sprite's age is the lerped clock minus a start
// time, and its place, size, spin and alpha follow from that age and from random-table entries.
// The entries are picked by start time, entity number or recorded position, which stay the same
// between frames, so a puff keeps its look without being stored. Running dust also needs the
// entity's past positions, so the preparing call and the drawing call ask for this same count. The
// drawing functions set a texture before their sprites and flush after them.
constexpr INDEX RunningDustPositions = 60;

FLOAT3D LerpedPosition(CEntity *pen) {
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  return pl.pl_PositionVector;
}

UBYTE Byte(FLOAT f) {
  // Going through an integer keeps the low eight bits and does not clamp, so 300 would give 44;
  // callers have to stay within 0 to 255.
  return UBYTE(INDEX(f));
}
} // namespace

void Particles_DamageSmoke(CEntity *pen, FLOAT tmStart, const FLOATaabbox3D &box, FLOAT fPower) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT a = t - tmStart;
  const FLOAT3D vSize = box.Size();
  const FLOAT fL = vSize.Length();
  const FLOAT3D vOrigin = LerpedPosition(pen);
  const SLONG slID = SLONG(pen->en_ulID);
  // Depends only on the start time and the entity, so one burst of smoke keeps its picture for its
  // whole life.
  const SLONG slFrame =
      SignedMod(SignedMod(TruncLow32(DOUBLE(1000.0f * tmStart + FLOAT(slID))), RandomTableSize), 3);
  PrepareParticleTexture(PTK_SMOKE_ANIM01, PBT_BLEND);
  Particle_SetTexturePart(512, 512, slFrame, 0);
  // The count rounds up with power: power 1 gives 4 puffs, power 1.2 gives 5.
  for (INDEX i = 0; FLOAT(i) < 2.0f * fPower + 2.0f; i++) {
    const SLONG k = SignedMod(TruncLow32(DOUBLE(12345.0f * tmStart + FLOAT(i) + 10.0f * fPower)), 512);
    // Two to four seconds. The same random number also sets the X offset below, so the puffs
    // furthest along X last longest.
    const FLOAT fLife = 2.0f + 2.0f * (RandomVector(k)(1) + 0.5f);
    const FLOAT fFade = TimeFadeRatio(a, 0.0f, fLife, 0.4f, 0.6f);
    // Offsets are along the world axes from where the entity is now, so the smoke follows a moving
    // entity. A puff climbs 1.5 to 3.5 units a second.
    const FLOAT3D vPuff =
        vOrigin + FLOAT3D(0.125f * fL * RandomVector(k)(1),
                          0.0025f * vSize(2) + a * (1.5f + 2.0f * (RandomVector(k + 4)(2) + 0.5f)),
                          0.125f * fL * RandomVector(k)(3));
    const FLOAT fRotation = 360.0f * RandomVector(k + 5)(1) + 200.0f * a * RandomVector(k + 3)(1);
    const FLOAT fSize = 0.025f * fPower + 0.075f * (RandomVector(k + 6)(3) + 0.5f) +
                        a * (0.15f + 0.075f * fL * (RandomVector(k + 2)(2) + 0.5f));
    // Even at full fade the alpha is only 64 of 255, so overlapping puffs stay translucent.
    Particle_RenderSquare(vPuff, fSize, fRotation, GreyColor(0x3F, ULONG(INDEX(64.0f * fFade))));
  }
  Particle_Flush();
}

void Particles_MetalParts(CEntity *pen, FLOAT tmStart, const FLOATaabbox3D &box, FLOAT fPower) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT a = t - tmStart;
  const FLOAT3D vSize = box.Size();
  const FLOAT fL = vSize.Length();
  const FLOAT3D vOrigin = LerpedPosition(pen);
  PrepareParticleTexture(PTK_METAL_SPILL, PBT_BLEND);
  // The start time picks the first of eight pictures and the loop steps on from it, so
  // neighbouring pieces differ.
  const SLONG slColumn0 = SignedMod(TruncLow32(DOUBLE(100.0f * tmStart)), 8);
  for (INDEX i = 0; FLOAT(i) < 3.0f * fPower + 6.0f; i++) {
    const SLONG k = SignedMod(TruncLow32(DOUBLE(12345.0f * tmStart + FLOAT(i))), RandomTableSize);
    const FLOAT3D &r = RandomVector(k);
    const FLOAT fLife = 2.0f + 2.0f * (r(1) + 0.5f);
    const FLOAT fFade = TimeFadeRatio(a, 0.0f, fLife, 0.1f, 0.1f);
    Particle_SetTexturePart(256, 256, SignedMod(slColumn0 + i, 8), 0);
    // Thrown out at up to 7.5 units a second and falling with gravity 30.
    const FLOAT3D vPart =
        vOrigin +
        FLOAT3D(15.0f * a * r(1), 15.0f * a * r(2) - 15.0f * a * a + 0.25f * vSize(2), 15.0f * a * r(3));
    const SLONG m = SignedMod(TruncLow32(DOUBLE(FLOAT(i) + 10.0f * tmStart)), RandomTableSize);
    const COLOR col =
        HSVToColor(Byte(180.0f + 16.0f * RandomVector(m)(1)), Byte(12.0f + 8.0f * RandomVector(m)(2)), 255);
    Particle_RenderSquare(vPart, 0.125f + 0.005f * fL + 0.025f * r(2), 400.0f * a * r(1),
                          WithAlpha(col, ULONG(INDEX(255.0f * fFade))));
  }
  Particle_Flush();
}

void Particles_RunningDust_Prepare(CEntity *pen) {
  // The result is dropped on purpose: the call is made for its effect on the entity, so that there
  // is a record for the dust to read.
  pen->GetLastPositions(RunningDustPositions);
}

void Particles_RunningDust(CEntity *pen) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const CLastPositions &lp = *pen->GetLastPositions(RunningDustPositions);
  const SLONG slID = SLONG(pen->en_ulID);
  PrepareParticleTexture(PTK_SMOKE_ANIM01, PBT_BLEND);
  // Holds the last puff drawn, drift included, and not the last position looked at; positions
  // skipped below leave it alone.
  FLOAT3D vLast = lp.GetPosition(1);
  for (INDEX i = 2; i < lp.lp_ctUsed; i++) {
    const FLOAT3D &q = lp.GetPosition(i);
    // Standing still leaves no dust.
    if ((q - vLast).Length() < 1.0f) continue;
    // Entry i is i ticks old. As a tick passes, the entry's index and the current tick both go up
    // by one, so the time found for a given position does not change.
    const FLOAT tmRecorded = _pTimer->CurrentTick() - FLOAT(i) * CTimer::TickQuantum;
    // The hash is taken from the position and not from i, because i shifts every tick and the
    // puffs would then change their look as the record moves on.
    const FLOAT fHash = 1234.234f * q(1) + 9834.123f * q(2) + 543.532f * q(3) + FLOAT(slID);
    const SLONG c = SignedMod(TruncLow32(std::fabs(DOUBLE(fHash))), 512);
    // Keeps the hashes divisible by four, about one position in four.
    if ((c & 3) != 0) continue;
    const FLOAT3D &r = RandomVector(c);
    Particle_SetTexturePart(512, 512, SignedMod(324561 * c + slID, 3), 0);
    // Between 1.8 and 2.8 seconds. The position record has to reach back at least this far for a
    // puff to fade out before its position drops off the end.
    const FLOAT fLife = 2.8f - (r(2) + 0.5f);
    // The lerped clock against a whole-tick time makes the age grow smoothly between ticks.
    const FLOAT a = t - tmRecorded;
    const FLOAT fFade = TimeFadeRatio(a, 0.0f, fLife, 0.1f, 0.25f);
    const FLOAT3D vPuff = q + FLOAT3D(r(1), (0.5f + 0.5f * (r(2) + 0.5f)) * a, r(3));
    vLast = vPuff;
    const COLOR col =
        HSVToColor(Byte(64.0f * (r(1) + 0.5f)), Byte(32.0f * (r(2) + 0.5f)), Byte(128.0f + 64.0f * r(1)));
    const ULONG ulAlpha = ULONG(INDEX(((RandomVector(2 * c)(2) + 0.5f) * 64.0f + 8.0f) * fFade));
    const FLOAT fRotation = 360.0f * RandomVector(c + 5)(1) + 50.0f * a * RandomVector(c + 3)(1);
    const FLOAT fSize =
        0.75f + 0.25f * (RandomVector(c + 6)(3) + 0.5f) + a * (0.4f + 0.4f * (RandomVector(c + 2)(2) + 0.5f));
    Particle_RenderSquare(vPuff, fSize, fRotation, WithAlpha(col, ulAlpha));
  }
  Particle_Flush();
}

void Particles_DustFall(CEntity *pen, FLOAT tmStart, const FLOAT3D &vStretch) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT a = t - tmStart;
  const FLOAT fPhase = a / 1.5f;
  // The dust lives 1.5 s from its start; before it there is nothing to place (the spread's logarithm needs a
  // phase above zero).
  if (fPhase > 1.0f || a < 0.0f) return;
  const FLOAT fMip = Clamp(Particle_GetMipFactor(), 2.0f, 6.0f);
  const FLOAT fDetail = (fMip == 2.0f || fMip == 6.0f) ? 1.0f : 0.125f + 0.875f * (fMip - 2.0f) / 4.0f;
  const FLOAT fL = vStretch.Length();
  const FLOAT3D vUp = pen->GetRotationMatrix().GetColumn(2);
  const FLOAT3D vOrigin = LerpedPosition(pen);
  const FLOAT fFade = TimeFadeRatio(a, 0.0f, 1.5f, 0.1f, 0.4f);
  // Shoots out fast and then slows: about 0.0015 at phase 0, 0.235 at phase 0.1 and 0.351 at phase
  // 1. The added 0.001 keeps the logarithm finite when the age is exactly zero.
  const FLOAT fSpread = 0.351f + 0.0506f * FLOAT(std::log(DOUBLE(fPhase) + 0.001));
  PrepareParticleTexture(PTK_SMOKE_ANIM01, PBT_BLEND);
  for (INDEX i = 0; i < 32; i++) {
    // The start time plays no part here, so an entity raises the same pattern at each landing.
    // Unsigned arithmetic keeps the index from going negative.
    const SLONG k = SLONG((12345UL * pen->en_ulID + ULONG(i)) % ULONG(RandomTableSize));
    const FLOAT3D &r = RandomVector(k);
    Particle_SetTexturePart(512, 512, k % 3, 0);
    // Unit length in the horizontal plane puts the puffs on a ring instead of filling a disc.
    const FLOAT3D vDirection = FLOAT3D(r(2), 0.0f, RandomVector(k + 1)(1)).SafeNormalize();
    // The ring ends at about 1.05 times the stretch length. Only in the second half does it lift
    // along the entity's own up axis, by at most 0.125.
    const FLOAT3D vPuff = vOrigin + vDirection * 3.0f * fSpread * fL + vUp * 0.25f * Max(fPhase - 0.5f, 0.0f);
    const COLOR col =
        HSVToColor(Byte(64.0f * (r(1) + 0.5f)), Byte(32.0f * (r(2) + 0.5f)), Byte(128.0f + 64.0f * r(3)));
    const ULONG ulAlpha = ULONG(INDEX(((r(3) + 0.5f) * 64.0f + 8.0f) * fFade));
    const FLOAT fSize =
        (0.75f + 0.25f * (r(3) + 0.5f) + a * (0.4f + 0.4f * (r(2) + 0.5f))) * fDetail * fL * 0.2f;
    Particle_RenderSquare(vPuff, fSize, 360.0f * r(1) * (1.0f + a * fSpread), WithAlpha(col, ulAlpha));
  }
  Particle_Flush();
}
