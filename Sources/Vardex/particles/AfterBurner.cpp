// Jet exhausts: the after-burner's glowing trail along the last 32 positions with a bright head at the front
// (and its running player's variant), a placed rocket motor's steady exhaust, and a meteor's straight streak.
#include "common/ClassNames.h"
#include "particles/Particles.h"

#include "common/EntityHelpers.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
constexpr INDEX AfterBurnerPositions = 32;
// Exhausts are not drawn from further off than this mip factor.
constexpr FLOAT RocketMotorMaxMip = 13.0f;
// A particle per entry of the random tables at most in each pass.
constexpr INDEX MaxRocketMotorParticles = RandomTableSize;
// The run's trail and head fade out over its last seconds.
constexpr FLOAT RunFadeTime = 6.0f;

ParticleTextureKey AfterBurnerGradient(INDEX iGradient) {
  switch (iGradient) {
  case 1:
    return PTK_AFTER_BURNER_GRADIENT_BLUE;
  case 2:
    return PTK_AFTER_BURNER_GRADIENT_METEOR;
  default:
    return PTK_AFTER_BURNER_GRADIENT;
  }
}

// An after-burner gradient read by ratio: colour rows 0 (head), 1 (midpoint sprite) and 2 (drifting sprite);
// size rows 4 (head), 8 (midpoint) and 12 (drifting).
class AfterBurnerRows {
public:
  explicit AfterBurnerRows(ParticleTextureKey ptk)
      : abr_ptk(ptk), abr_rowHeadSize(ptk, 4), abr_rowMidSize(ptk, 8), abr_rowDriftSize(ptk, 12) {}
  static INDEX Column(FLOAT fRatio) {
    return Clamp(ClampedCast<INDEX>(255.0f * fRatio), INDEX(0), INDEX(255));
  }
  COLOR Head(INDEX c) const { return ParticleGradient(abr_ptk, c, 0); }
  COLOR Mid(INDEX c) const { return ParticleGradient(abr_ptk, c, 1); }
  COLOR Drift(INDEX c) const { return ParticleGradient(abr_ptk, c, 2); }
  FLOAT HeadSize(INDEX c) const { return abr_rowHeadSize[c]; }
  FLOAT MidSize(INDEX c) const { return abr_rowMidSize[c]; }
  FLOAT DriftSize(INDEX c) const { return abr_rowDriftSize[c]; }

private:
  ParticleTextureKey abr_ptk;
  ParticleNumberRow abr_rowHeadSize, abr_rowMidSize, abr_rowDriftSize;
};

// The flat run of the vector table from float m on, taken as a vector in the order of the three offsets.
FLOAT3D Drift(SLONG m, INDEX i1, INDEX i2, INDEX i3) {
  return FLOAT3D(RandomVectorFloat(m + i1), RandomVectorFloat(m + i2), RandomVectorFloat(m + i3));
}

// How the two after-burners differ: the plain one fades its head in from the start time; the run's fades
// trail and head out together by one alpha byte, its head plain white.
struct AfterBurnerLook {
  bool abl_bRun;
  ULONG abl_ulAlpha;
};

void AfterBurner(CEntity *pen, FLOAT fSize, INDEX iGradient, const AfterBurnerLook &abl) {
  const FLOAT fLerp = _pTimer->GetLerpFactor();
  const FLOAT tmQuantum = CTimer::TickQuantum;
  const CLastPositions &lp = *pen->GetLastPositions(AfterBurnerPositions);
  // A history another trail made longer is walked as far as the gradients' ratios reach.
  const INDEX n = Min(lp.lp_ctUsed, AfterBurnerPositions);
  FLOAT3D vG(0.0f, 0.0f, 0.0f);
  if (const CMovableEntity *penMovable = dynamic_cast<const CMovableEntity *>(pen)) {
    vG = penMovable->en_vGravityDir * penMovable->en_fGravityA;
  }
  const AfterBurnerRows abr(AfterBurnerGradient(iGradient));
  auto trailColor = [&](COLOR col) {
    return abl.abl_bRun ? WithAlpha(col, (col & 0xFFUL) * abl.abl_ulAlpha / 255UL) : col;
  };
  // The pair's random offsets come from where the older position is kept, so they stay with it as it ages.
  const SLONG slOwner = SLONG(pen->en_ulID);

  PrepareParticleTexture(PTK_AFTER_BURNER, PBT_BLEND);
  for (INDEX k = n - 2; k >= 1; k--) {
    const FLOAT3D &vA = lp.GetPosition(k + 1);
    const FLOAT3D &vB = lp.GetPosition(k);
    if (vA == vB) continue;
    const FLOAT t = (FLOAT(k) + fLerp) * tmQuantum;
    const INDEX c = AfterBurnerRows::Column(t / (FLOAT(AfterBurnerPositions) * tmQuantum));
    // A multiple of 4 in 0..1020, as a record's address in memory would be.
    const SLONG r = 4 * ((3 * lp.GetSlot(k + 1) + slOwner) & 255);
    const FLOAT3D vFall = vG / 2.0f * t * t / 32.0f;
    Particle_SetTexturePart(512, 512, 1, 0);
    Particle_RenderSquare(vA + Drift(3 * r, 2, 3, 1) * (5.0f * t) + vFall,
                          (abr.DriftSize(c) * 2.5f + 0.5f) * fSize,
                          RandomVectorFloat(3 * r + 2) * 360.0f + t * 120.0f * RandomVectorFloat(3 * r + 3),
                          trailColor(abr.Drift(c)));
    Particle_SetTexturePart(512, 512, 0, 0);
    Particle_RenderSquare((vA + vB) / 2.0f + Drift(3 * r, 0, 1, 2) * (3.0f * t) + vFall,
                          (abr.MidSize(c) * 2.0f + 0.5f) * fSize, RandomVectorFloat(3 * r) * 360.0f,
                          trailColor(abr.Mid(c)));
  }
  Particle_Flush();

  // The space ship's exhaust has no head.
  if (CEntity::IsOfClass(pen, CLASSNAME_PYRAMID_SPACE_SHIP)) return;
  PrepareParticleTexture(PTK_AFTER_BURNER_HEAD, PBT_ADDALPHA);
  Particle_SetTexturePart(1024, 1024, 0, 0);
  const COLOR colHead =
      abl.abl_bRun ? WithAlpha(0xFFFFFF00UL, abl.abl_ulAlpha) : abl.abl_ulAlpha * 0x01010101UL;
  for (INDEX i = 3; i >= 0; i--) {
    const FLOAT3D &vP = lp.GetPosition(i);
    const FLOAT3D &vQ = lp.GetPosition(i + 1);
    if (vP == vQ) continue;
    for (INDEX j = 3; j >= 0; j--) {
      const FLOAT fJ = FLOAT(j) / 4.0f;
      const FLOAT q = (FLOAT(i) + fLerp + fJ) / 5.0f;
      const INDEX c = AfterBurnerRows::Column(q);
      const COLOR col = abl.abl_bRun ? colHead : MulColors(abr.Head(c), colHead);
      Particle_RenderSquare(LerpVector(vP, vQ, fJ), abr.HeadSize(c) * 2.0f * fSize,
                            RandomVector(j)(1) * 360.0f + q * 360.0f, col);
    }
  }
  Particle_Flush();
}
} // namespace

void Particles_AfterBurner_Prepare(CEntity *pen) {
  pen->GetLastPositions(AfterBurnerPositions);
}

void Particles_AfterBurner(CEntity *pen, FLOAT tmStart, FLOAT fSize, INDEX iGradient) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  const FLOAT fFade = tmNow - tmStart < 1.0f ? TimeFadeRatio(tmNow - tmStart, 0.0f, 1.0f, 0.5f, 0.0f) : 1.0f;
  AfterBurner(pen, fSize, iGradient, {false, ULONG(INDEX(255.0f * fFade))});
}

void Particles_RunAfterBurner(CEntity *pen, FLOAT tmEnd, FLOAT fSize, INDEX iGradient) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  // Past the end nothing shows (callers stop drawing it there).
  const FLOAT fAlpha = tmEnd - tmNow < RunFadeTime ? Clamp((tmEnd - tmNow) / RunFadeTime, 0.0f, 1.0f) : 1.0f;
  AfterBurner(pen, fSize, iGradient, {true, ULONG(INDEX(255.0f * fAlpha))});
}

void Particles_RocketMotorBurning(CEntity *pen, FLOAT, const FLOAT3D &vStretch, FLOAT fSize, FLOAT fCount) {
  const FLOAT tmNow = _pTimer->GetLerpedCurrentTick();
  if (Particle_GetMipFactor() > RocketMotorMaxMip || !(fCount > 0.0f)) return;
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D &vO = pl.pl_PositionVector;
  const FLOAT3D vU = pen->GetRotationMatrix().GetColumn(2);
  const AfterBurnerRows abr(PTK_AFTER_BURNER_GRADIENT);
  const SLONG slID = SLONG(pen->en_ulID);
  const INDEX ctParticles = INDEX(Min(std::ceil(fCount), FLOAT(MaxRocketMotorParticles)));
  auto fraction = [](FLOAT f) { return f - std::floor(f); };

  // The wide slow plume, then the narrow bright core.
  for (INDEX iPass = 0; iPass < 2; iPass++) {
    const bool bPlume = iPass == 0;
    PrepareParticleTexture(PTK_AFTER_BURNER, bPlume ? PBT_BLEND : PBT_ADDALPHA);
    const FLOAT s = (bPlume ? 1.5f : 1.0f) / fCount;
    for (INDEX i = 0; i < ctParticles; i++) {
      const SLONG r = WrapRandomIndex(slID + i + (bPlume ? 0 : 3));
      const FLOAT3D &v = RandomVector(r);
      const FLOAT fPhase = FLOAT(i) * s + tmNow + s * RandomFloat(i) * 0.1f;
      const FLOAT t = bPlume ? fraction(fPhase * 0.6666667f) : fraction(fPhase);
      const FLOAT fLog = FLOAT(std::log(t + 0.01f)) * 0.202f + 0.926f;
      FLOAT3D vDrift;
      FLOAT fRise, fSpeed, fSize1, fSize2;
      const INDEX c = AfterBurnerRows::Column(t);
      if (bPlume) {
        vDrift = FLOAT3D(v(1) * 0.75f * vStretch(1), v(2) * 0.5f * vStretch(2), v(3) * 0.75f) * vStretch(3);
        fRise = (fLog + 0.2f) * 60.0f;
        fSpeed = (v(1) + 0.5f) * 10.0f + 25.0f;
        fSize1 = (t * 4.5f + 3.0f) * fSize;
        fSize2 = (t * 4.0f + 2.5f) * fSize;
      } else {
        vDrift = FLOAT3D(v(1) * 0.15f, v(2) * 0.01f, v(3) * 0.15f);
        fRise = fLog * 60.0f / 1.75f;
        fSpeed = (v(1) + 0.5f) * 2.0f + 25.0f;
        fSize1 = (abr.DriftSize(c) * 2.5f + 1.5f) * fSize * 0.6f;
        fSize2 = (abr.MidSize(c) * 2.0f + 1.5f) * fSize * 0.6f;
      }
      const FLOAT3D vP1 = vO + vDrift * (fSpeed * t) + vU * fRise;
      Particle_SetTexturePart(512, 512, 1, 0);
      Particle_RenderSquare(vP1, fSize1,
                            RandomVectorFloat(3 * r + 2) * 360.0f + t * 120.0f * RandomVectorFloat(3 * r + 3),
                            abr.Drift(c));
      Particle_SetTexturePart(512, 512, 0, 0);
      Particle_RenderSquare(vP1 - vU * 0.1f, fSize2, v(1) * 360.0f, abr.Mid(c));
    }
    Particle_Flush();
  }
}

void Particles_MeteorTrail(CEntity *pen, FLOAT, FLOAT, const FLOAT3D &vSpeed) {
  // A meteor at rest leaves no streak.
  if (!(vSpeed.Length() > 0.0f)) return;
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  const FLOAT3D vHead = pl.pl_PositionVector + vSpeed * 0.05f;
  PrepareParticleTexture(PTK_METEOR_TRAIL, PBT_ADD);
  Particle_SetTexturePart(1024, 2048, 0, 0);
  Particle_RenderLine(vHead - vSpeed * 0.125f, vHead, 3.0f, 0xFFFFFFFFUL);
  Particle_Flush();
}
