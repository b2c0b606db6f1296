// Endless streams computed afresh each frame from the clock, the entity and the random tables: a chimney's
// smoke, a waterfall's foam, the blood dripping from a flying body part and the final boss's fire breath.
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "particles/Particles.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Entities/LastPositions.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr FLOAT TwoPi = 2.0f * FLOAT(PI);
constexpr INDEX BloodTrailPositions = 15;
// The blood kinds that change the trail: none, red, and flowers instead of blood.
constexpr INDEX BloodNone = 0;
constexpr INDEX BloodRed = 2;
constexpr INDEX BloodFlowers = 3;
constexpr INDEX FireBreathFlames = 32;
constexpr FLOAT FireBreathLife = 2.0f;

FLOAT Frac(FLOAT f) {
  return f - std::floor(f);
}

// A stream's sprite colour: its tone from the gradient by a random column, its alpha from the column of its
// age, faded by the mip factor.
COLOR StreamColour(ParticleTextureKey ptkGradient, const FLOAT3D &v, FLOAT fAge, FLOAT fMipFade) {
  const COLOR colTone = ParticleGradient(ptkGradient, Min(INDEX((v(3) + 0.5f) * 1024.0f), INDEX(1023)));
  const COLOR colAge = ParticleGradient(ptkGradient, INDEX(Min(fAge * 1024.0f, 1023.0f)));
  return WithAlpha(colTone, ULONG(FLOAT(colAge & 0xFF) * 0.75f * fMipFade));
}

// False when the entity is too far away for the stream; else the fade over the last tenth before the limit.
bool StreamMipFade(FLOAT fMipLimit, FLOAT &fFade) {
  const FLOAT fMip = Particle_GetMipFactor();
  if (fMip > fMipLimit) return false;
  fFade = TimeFadeRatio(fMip, 0.0f, fMipLimit, 0.0f, 0.1f);
  return true;
}
} // namespace

void Particles_ChimneySmoke(CEntity *pen, INDEX, FLOAT fSize, FLOAT fMipLimit) {
  FLOAT fMipFade;
  if (!StreamMipFade(fMipLimit, fMipFade)) return;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  PrepareParticleTexture(PTK_CHIMNEY_SMOKE, PBT_BLEND);
  Particle_SetTexturePart(1024, 1024, 0, 0);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D &vCentre = pl.pl_PositionVector;
  // All of the column's randomness comes from the entity's id and place, so a chimney keeps its smoke.
  const SLONG slSeed = TruncLow32(
      DOUBLE(vCentre(1) * 2343.1123046875f + vCentre(2) * 3251.16732f + vCentre(3) * 2761.63232421875f));
  const SLONG slID = SLONG(pen->en_ulID);
  const SLONG slIndex = SLONG(std::llabs(std::int64_t(slID) + std::int64_t(slSeed)) % RandomTableSize);
  const INDEX ctPuffs = INDEX((RandomVector(slIndex)(1) + 0.5f) * 8.0f) + 22;
  for (INDEX i = 0; i < ctPuffs; i++) {
    const FLOAT3D &v = RandomVector(slID + i);
    // Each puff rises for 10 s and starts again, at its own phase.
    const FLOAT f = Frac((t + RandomFloat(i)) * 0.1f);
    const FLOAT k = 1.0f - 0.25f * f;
    const FLOAT3D vDir(0.15f * v(1), (0.1f * v(2) + 0.8f) * k, 0.15f * v(3));
    const FLOAT fSpeed = 2.0f * (v(1) + 0.5f) + 25.0f;
    const FLOAT3D vPos = vCentre + vDir * (fSpeed * f * fSize);
    const FLOAT fPuff = ((v(2) + 0.5f) * 4.0f * f + 0.75f) * fSize;
    Particle_RenderSquare(vPos, fPuff, 360.0f * v(1) + 360.0f * v(2) * f,
                          StreamColour(PTK_CHIMNEY_SMOKE_GRADIENT, v, f, fMipFade), 1.0f);
  }
  Particle_Flush();
}

void Particles_Waterfall(CEntity *pen, INDEX ctCount, FLOAT fSize, FLOAT fStretchX, FLOAT fStretchY,
                         FLOAT fStretchZ, FLOAT fParticleSize, FLOAT fMipLimit, FLOAT fPeriod) {
  // The particles' phase is the time over the period.
  if (fPeriod == 0.0f) return;
  FLOAT fMipFade;
  if (!StreamMipFade(fMipLimit, fMipFade)) return;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  PrepareParticleTexture(PTK_WATERFALL_FOAM_ZT, PBT_ADDALPHA);
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOATmatrix3D &m = pen->GetRotationMatrix();
  const FLOAT3D vUp = m.GetColumn(2);
  const FLOAT3D vX = m.GetColumn(1) * (fStretchX * fSize);
  const FLOAT3D vU = vUp * (fStretchY * fSize);
  const FLOAT3D vZ = m.GetColumn(3) * (fStretchZ * fSize);
  const SLONG slID = SLONG(pen->en_ulID);
  for (INDEX i = 0; i < ctCount; i++) {
    const SLONG r = WrapRandomIndex(slID + i);
    const FLOAT3D &v = RandomVector(r);
    const INDEX iCell = INDEX(r % 4);
    Particle_SetTexturePart(256, 256, iCell, 0);
    // Each particle falls for one period and starts again.
    const FLOAT f = Frac((t + RandomFloat(i)) / fPeriod);
    // Thrown forward along -z, spread along x and up, all three by the vector's x.
    const FLOAT3D vDir = vX * (0.25f * v(1)) + vU * (0.25f * v(1)) - vZ * (0.25f * v(1) + 1.5f);
    const FLOAT fSpeed = 2.0f * (v(1) + 0.5f) + 20.0f;
    const FLOAT fFall = f * fPeriod;
    const FLOAT3D vPos = pl.pl_PositionVector + vDir * (fSpeed * f) - vUp * (5.0f * fFall * fFall);
    const FLOAT fSprite = (2.0f * (v(2) + 1.0f) * f + 3.5f) * fParticleSize;
    // The last two cells of the sheet are drawn upright.
    const FLOAT fRotation = iCell >= 2 ? 0.0f : 360.0f * v(1) + 360.0f * v(2) * f * fPeriod / 2.0f;
    Particle_RenderSquare(vPos, fSprite, fRotation, StreamColour(PTK_WATERFALL_FOAM_GRADIENT, v, f, fMipFade),
                          1.0f);
  }
  Particle_Flush();
}

void Particles_BloodTrail(CEntity *pen) {
  const CSessionProperties *psp = GetSP();
  const INDEX iBlood = psp != nullptr ? psp->sp_iBloodKind : BloodRed;
  if (iBlood == BloodNone) return;
  PrepareParticleTexture(iBlood == BloodFlowers ? PTK_FLOWERS : PTK_BLOOD03, PBT_BLEND);
  const CLastPositions &lp = *pen->GetLastPositions(BloodTrailPositions);
  FLOAT3D vGravity(0.0f, 0.0f, 0.0f);
  if (const CMovableEntity *penMovable = dynamic_cast<const CMovableEntity *>(pen)) {
    vGravity = penMovable->en_vGravityDir * penMovable->en_fGravityA;
  }
  const INDEX ctDrops = Min(lp.lp_ctUsed, BloodTrailPositions);
  for (INDEX i = 0; i < ctDrops; i++) {
    Particle_SetTexturePart(256, 256, i % 8, 0);
    // The older a drop, the further it has sagged.
    const FLOAT a = FLOAT(i) * CTimer::TickQuantum;
    const FLOAT3D vPos = lp.GetPosition(i) + vGravity * (a * a / 8.0f);
    const FLOAT fRatio = FLOAT(i) / FLOAT(BloodTrailPositions);
    const ULONG b = ULONG(255 - INDEX(255.0f * fRatio));
    COLOR col;
    if (iBlood == BloodFlowers) {
      col = 0xFFFFFF00UL | b;
    } else if (iBlood == BloodRed) {
      col = RGBAToColor(UBYTE(b), 20, 20, UBYTE(b));
    } else {
      col = RGBAToColor(0, UBYTE(b), 0, UBYTE(b));
    }
    Particle_RenderSquare(vPos, 0.2f - 0.15f * fRatio, FLOAT(i) * TwoPi / FLOAT(BloodTrailPositions), col,
                          1.0f);
  }
  Particle_Flush();
}

INDEX Particles_FireBreath(CEntity *, const FLOAT3D &vSource, const FLOAT3D &vTarget, FLOAT tmStart,
                           FLOAT tmStop) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  PrepareParticleTexture(PTK_FLAME_THROWER01, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  // The flames spread about a point a quarter of the way to the target.
  const FLOAT3D vAim = LerpVector(vSource, vTarget, 0.25f);
  INDEX ctDrawn = 0;
  for (INDEX i = 0; i < FireBreathFlames; i++) {
    // One flame every 0.25 s from the start (up to 0.125 s early) until the stop; each lives 2 s.
    const FLOAT tmBirth = tmStart + 0.25f * FLOAT(i) + 0.25f * RandomVector(2 * i)(1);
    const FLOAT fAge = t - tmBirth;
    if (fAge < 0.0f || fAge > FireBreathLife || tmBirth > tmStop) continue;
    const FLOAT f = Frac(fAge / FireBreathLife);
    const FLOAT3D vPos = LerpVector(vSource, vAim + RandomVector(i) * 10.0f, f);
    const ULONG ulGrey = ULONG(TimeFadeRatio(f, 0.0f, 1.0f, 0.1f, 0.2f) * 255.0f);
    Particle_RenderSquare(vPos, 5.0f * f + 5.0f, (RandomVector(3 * i)(2) + 1.0f) * f * 360.0f,
                          GreyColor(ulGrey, 255), 1.0f);
    ctDrawn++;
  }
  Particle_Flush();
  return ctDrawn;
}
