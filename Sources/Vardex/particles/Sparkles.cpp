// Looping sparkles around pickups and particle holders: twinkling stars, rising sparks, wandering trails,
// emanating sparks, a fountain and orbiting sparks. Each sprite is a function of the clock, the entity's
// lerped placement and the random tables, so nothing is kept between frames.
#include "common/EntityHelpers.h"
#include "particles/Particles.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// Draws looping sparkles whose whole state is a phase worked out from the clock plus a random
// offset per particle; a particle outside the visible part of its loop is skipped. The effects
// pick a texture, read the entity's place and axes into a frame, turn phase into position and
// brightness, and flush once at the end. All but the fountain first check the mip factor and may
// draw nothing. Trails are made by evaluating the same motion at earlier moments, and the two
// orbit effects share one template that differs only in its colour function.
constexpr FLOAT TwoPi = 2.0f * FLOAT(PI);
// Beyond this mip factor the sparkles without a limit of their own are not drawn.
constexpr FLOAT SparkleMipLimit = 7.0f;

FLOAT Frac(FLOAT f) {
  // Rounds down rather than toward zero, so a negative input still lands in the loop: -0.25 gives
  // 0.75.
  return f - std::floor(f);
}

// The brightness byte of a fade.
ULONG Bright(FLOAT fFade) {
  // The clamp stops a fade outside 0 to 1 from wrapping round when callers cut the result down to
  // a byte.
  return ULONG(Clamp(FLOAT(std::lround(255.0f * fFade)), 0.0f, 255.0f));
}
// Fading darkens the colour and leaves alpha to the caller. Blue gets half the brightness with its
// lowest bit cleared, so full brightness is 255, 255, 126.
COLOR Yellow(FLOAT fFade, ULONG ulAlpha = 255) {
  const ULONG b = Bright(fFade);
  return RGBAToColor(UBYTE(b), UBYTE(b), UBYTE((b >> 1) & 0xFE), UBYTE(ulAlpha));
}
COLOR Grey(FLOAT fFade) {
  return GreyColor(Bright(fFade), 255);
}

// How much of a trail low detail leaves: 1 up close, none far away.
FLOAT Detail(FLOAT fMip) {
  // Stays 1 up to mip factor 5 and would reach 0 near 8.3. At the limit of 7 it is still about
  // 0.4, so callers that check that limit first can divide by it.
  return Clamp(2.5f - 0.3f * fMip, 0.0f, 1.0f);
}

// The entity's place and axes as the sparkles read them.
struct SparkleFrame {
  FLOAT3D sf_vPosition;
  FLOAT3D sf_vX, sf_vUp, sf_vZ;
  // The position is the lerped one whichever matrix is passed; only the axes come from the matrix.
  SparkleFrame(CEntity *pen, const FLOATmatrix3D &m) {
    CPlacement3D pl;
    pen->GetLerpedPlacement(pl);
    sf_vPosition = pl.pl_PositionVector;
    sf_vX = m.GetColumn(1);
    sf_vUp = m.GetColumn(2);
    sf_vZ = m.GetColumn(3);
  }
  explicit SparkleFrame(CEntity *pen) : SparkleFrame(pen, pen->GetRotationMatrix()) {}
  // Height is measured along the entity's own up axis, so the centre tilts with the entity.
  FLOAT3D Centre(FLOAT fHeight) const { return sf_vPosition + sf_vUp * fHeight; }
};

void Sprite(const FLOAT3D &vPos, FLOAT fSize, COLOR col) {
  Particle_RenderSquare(vPos, fSize, 0.0f, col, 1.0f);
}

// The fade of a spark that lives w from 0 to 1: quickly in, steady, then out.
FLOAT EmanateFade(FLOAT w) {
  // The three pieces meet at 1: 5 times 0.2 on the way in, and 0.6 times 1.667 on the way out.
  // Expects w within 0 to 1, since beyond 1 the result is negative; callers skip those sparks.
  if (w < 0.2f) return 5.0f * w;
  if (w > 0.39999998f) return (1.0f - w) * 1.6666666f;
  return 1.0f;
}

// Orbits with fading tails: ctOrbits ellipses in planes turned apart, each with a tail of ctTrail sprites.
template <class Colour>
void Orbits(const FLOAT3D &vCentre, const FLOAT3D &vX, const FLOAT3D &vUp, const FLOAT3D &vZ, FLOAT fRadius,
            INDEX ctOrbits, INDEX ctTrail, FLOAT fSpacing, FLOAT fSize, FLOAT t, Colour colour) {
  for (INDEX i = 0; i < ctOrbits; i++) {
    // Four radians a second is a turn in about 1.57 seconds. The offset of a third of a turn per
    // orbit keeps the leading sprites apart.
    const FLOAT fTheta = 4.0f * t + FLOAT(i) * TwoPi / 3.0f;
    const FLOAT fAlpha = TwoPi * FLOAT(i) / FLOAT(ctOrbits);
    const FLOAT fBeta = (TwoPi / 3.0f) * FLOAT(i) / FLOAT(ctOrbits);
    // For orbit 0 these are the up and Z axes, which gives a true circle. For later orbits the two
    // directions are not at right angles, and that is what flattens the path into an ellipse: for
    // the second of three, the angles are 120 and 40 degrees.
    const FLOAT3D vU = vX * std::sin(fAlpha) + vUp * std::cos(fAlpha);
    const FLOAT3D vV = vX * std::sin(fBeta) + vZ * std::cos(fBeta);
    for (INDEX s = 0; s < ctTrail; s++) {
      // Spacing is an angle here, in radians behind the head.
      const FLOAT fPhase = fTheta - FLOAT(s) * fSpacing;
      const FLOAT3D vPos = vCentre + vU * (fRadius * std::cos(fPhase)) + vV * (fRadius * std::sin(fPhase));
      // The head gets 1 and the last sprite 1 / ctTrail, so the tail never reaches full black.
      Sprite(vPos, fSize, colour(FLOAT(ctTrail - s) / FLOAT(ctTrail)));
    }
  }
}
} // namespace

void Particles_Stardust(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture,
                        INDEX ctParticles) {
  if (Particle_GetMipFactor() > SparkleMipLimit) return;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  SetupParticleTexture(ptTexture);
  const SparkleFrame sf(pen);
  const FLOAT3D vCentre = sf.Centre(fHeight);
  // Neighbouring items twinkle differently.
  const SLONG slShift = TruncLow32(DOUBLE(sf.sf_vPosition(1) + sf.sf_vPosition(3))) & 127;
  for (INDEX i = 0; i < ctParticles; i++) {
    const FLOAT fPhase = Frac(0.3f * (t + RandomFloat(i)));
    // Half a second of every 3.33.
    if (fPhase > 0.15f) continue;
    // A triangle over the visible stretch: 0 at phase 0, 1 at 0.075 and 0 again at 0.15.
    const FLOAT fBright = 1.0f - 2.0f * Abs(6.6666665f * fPhase - 0.5f);
    const SLONG k = i + slShift;
    const UBYTE *pubColor = RandomColor(k);
    const COLOR col = RGBAToColor(UBYTE(FLOAT(pubColor[0]) * fBright), UBYTE(FLOAT(pubColor[1]) * fBright),
                                  UBYTE(FLOAT(pubColor[2]) * fBright), 255);
    Sprite(vCentre + RandomVector(k) * fSize, 0.15f, col);
  }
  Particle_Flush();
}

void Particles_Rising(CEntity *pen, FLOAT tmStart, FLOAT tmStop, FLOAT fStretchAll, FLOAT fStretchX,
                      FLOAT fStretchY, FLOAT fStretchZ, FLOAT fSize, ParticleTexture ptTexture,
                      INDEX ctParticles) {
  if (Particle_GetMipFactor() > SparkleMipLimit) return;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  SetupParticleTexture(ptTexture);
  const SparkleFrame sf(pen);
  const FLOAT3D vBase = sf.Centre(fStretchY);
  // Five seconds to fade in after the start and out after the stop.
  const FLOAT fStrength =
      Clamp((t - tmStart) / 5.0f, 0.0f, 1.0f) * Clamp((tmStop - t) / 5.0f + 1.0f, 0.0f, 1.0f);
  const ULONG ulAlpha = ULONG(255.0f * fStrength);
  for (INDEX i = 0; i < ctParticles; i++) {
    // A five-second loop of which the first three seconds are visible.
    const FLOAT w = 1.6666666f * Frac(0.2f * (t + RandomFloat(i)));
    if (w > 1.0f) continue;
    FLOAT fFade = 1.0f;
    // At zero strength this test fails for every w, so the division below it is not reached with a
    // zero divisor.
    if (w < 0.3f * fStrength) {
      fFade = w / (0.3f * fStrength);
    } else if (w > 0.7f) {
      fFade = (1.0f - w) * 3.3333333f;
    }
    const FLOAT3D &r = RandomVector(i);
    // The starting box lies along the world axes, while the climb of half the overall stretch
    // follows the entity's up axis.
    FLOAT3D vPos = vBase + FLOAT3D(fStretchX * r(1), fStretchY * r(2), fStretchZ * r(3)) * fStretchAll +
                   sf.sf_vUp * (0.5f * w * fStretchAll);
    vPos(1) += 0.05f * fStretchAll * std::sin(4.0f * w);
    vPos(3) += 0.05f * fStretchAll * std::cos(4.0f * w);
    Sprite(vPos, fSize * fStrength, Yellow(fFade, ulAlpha));
  }
  Particle_Flush();
}

void Particles_Spiral(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture,
                      INDEX ctParticles) {
  const FLOAT fMip = Particle_GetMipFactor();
  if (fMip > SparkleMipLimit) return;
  const FLOAT fDetail = Detail(fMip);
  // Fewer sprites set further apart keep the trail about one second long: mip factor 5.5 gives
  // detail 0.85, so 8 sprites 0.118 seconds apart.
  const INDEX ctTrail = INDEX(10.0f * fDetail);
  if (ctTrail < 1) return;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT fSpacing = 0.1f / fDetail;
  SetupParticleTexture(ptTexture);
  const FLOAT3D vCentre = SparkleFrame(pen).Centre(fHeight);
  for (INDEX i = 0; i < ctParticles; i++) {
    const FLOAT3D &r = RandomVector(i);
    const FLOAT tI = t + RandomFloat(i);
    for (INDEX s = 0; s < ctTrail; s++) {
      // Each sprite of the tail sits where the head was that many seconds ago, which gives a trail
      // with no stored history.
      const FLOAT tau = tI - FLOAT(s) * fSpacing;
      // A different rate on each axis makes the path wander, yet the sines keep it inside a cube
      // of edge fSize round the centre.
      const FLOAT3D vWander(std::sin(12.0f * r(1) * tau + 0.3f), std::sin(12.0f * r(2) * tau + 0.9f),
                            std::sin(12.0f * r(3) * tau + 0.1f));
      Sprite(vCentre + vWander * (0.5f * fSize), 0.2f, Yellow(FLOAT(ctTrail - s) / FLOAT(ctTrail)));
    }
  }
  Particle_Flush();
}

void Particles_Emanate(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture, INDEX ctParticles,
                       FLOAT fMipFactorDisappear) {
  const FLOAT fMip = Particle_GetMipFactor();
  if (fMip > fMipFactorDisappear) return;
  // The mip factor stands in for time here, so the sparks dim toward the limit instead of
  // vanishing at full brightness.
  const FLOAT fMipFade = TimeFadeRatio(fMip, 0.0f, fMipFactorDisappear, 0.0f, 0.1f);
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  SetupParticleTexture(ptTexture);
  const FLOAT3D vCentre = SparkleFrame(pen).Centre(fHeight);
  for (INDEX i = 0; i < ctParticles; i++) {
    // Visible for half of each one-second loop. A spark moves straight out along its random
    // vector, from 0.4 to 1.4 times its scaled length.
    const FLOAT w = 2.0f * Frac(t + RandomFloat(i));
    if (w > 1.0f) continue;
    Sprite(vCentre + RandomVector(i) * (fSize * (w + 0.4f)), 0.1f, Yellow(EmanateFade(w) * fMipFade));
  }
  Particle_Flush();
}

void Particles_EmanatePlane(CEntity *pen, FLOAT fSizeX, FLOAT fSizeY, FLOAT fSizeZ, FLOAT fParticleSize,
                            FLOAT fAway, FLOAT fSpeed, ParticleTexture ptTexture, INDEX ctParticles,
                            FLOAT fMipFactorDisappear) {
  const FLOAT fMip = Particle_GetMipFactor();
  if (fMip > fMipFactorDisappear) return;
  const FLOAT fMipFade = TimeFadeRatio(fMip, 0.0f, fMipFactorDisappear, 0.0f, 0.1f);
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  SetupParticleTexture(ptTexture);
  const SparkleFrame sf(pen);
  for (INDEX i = 0; i < ctParticles; i++) {
    // The divisor is the length of the loop in seconds, so a larger fSpeed makes slower sparks: 2
    // gives a two-second loop, visible for one.
    const FLOAT w = 2.0f * Frac((t + RandomFloat(i)) / fSpeed);
    // Written as a negated test so that a NaN, which a zero fSpeed leads to, is skipped as well.
    if (!(w <= 1.0f)) continue;
    const FLOAT3D &r = RandomVector(i);
    const FLOAT fSpread = w * fAway + 1.0f;
    // Adding 0.5 makes the sheet start at the entity's position and extend along positive X and Z
    // instead of being centred on it. The sheet widens by fAway over the spark's life.
    const FLOAT3D vPos = sf.sf_vPosition + sf.sf_vX * ((r(1) + 0.5f) * fSizeX * fSpread) +
                         sf.sf_vUp * (fSizeY * w) + sf.sf_vZ * ((r(3) + 0.5f) * fSizeZ * fSpread);
    Sprite(vPos, fParticleSize, Grey(EmanateFade(w) * fMipFade));
  }
  Particle_Flush();
}

void Particles_Fountain(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture,
                        INDEX ctParticles) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  SetupParticleTexture(ptTexture);
  const SparkleFrame sf(pen);
  const FLOAT3D vCentre = sf.Centre(fHeight);
  for (INDEX i = 0; i < ctParticles; i++) {
    const FLOAT3D &r = RandomVector(i);
    for (INDEX j = 0; j < 3; j++) {
      // A 0.6 s arc, with two fainter copies following it.
      const FLOAT fPhase = Frac(1.6666666f * (t + RandomFloat(i) - 0.075f * FLOAT(j)));
      FLOAT fFade = fPhase > 0.6f ? (1.0f - fPhase) * 2.5f : 1.0f;
      fFade *= FLOAT(3 - j) * 0.33333334f;
      // Only the sideways throw scales with fSize. With r(2) at 0 the height is 4.8p - 5p²: about
      // 1.15 at its top near phase 0.48 and -0.2 at the end.
      const FLOAT3D vPos = vCentre + sf.sf_vX * (fSize * fPhase * r(1)) +
                           sf.sf_vUp * (-5.0f * fPhase * fPhase + 1.2f * fPhase * (4.0f + 2.0f * r(2))) +
                           sf.sf_vZ * (fSize * fPhase * r(3));
      // The fade is used twice, to choose the place in the gradient and then to scale the alpha
      // found there.
      const COLOR colHeat = ParticleGradient(PTK_WATERFALL08, INDEX(std::lround(2048.0f * fFade)));
      const ULONG ulAlpha = ULONG(std::lround(FLOAT(colHeat & 0xFF) * fFade));
      Sprite(vPos, 0.05f, WithAlpha(colHeat, ulAlpha));
    }
  }
  Particle_Flush();
}

void Particles_Atomic(CEntity *pen, FLOAT fSize, FLOAT fHeight, ParticleTexture ptTexture, INDEX ctEllipses) {
  const FLOAT fMip = Particle_GetMipFactor();
  if (fMip > SparkleMipLimit) return;
  const FLOAT fDetail = Detail(fMip);
  // At mip factor 6 the detail is 0.7: 22 sprites about 0.107 radians apart, close to the 2.4
  // radians that the full 32 cover.
  const INDEX ctTrail = INDEX(32.0f * fDetail);
  if (ctTrail < 1) return;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  SetupParticleTexture(ptTexture);
  const SparkleFrame sf(pen);
  // Dim blue tails.
  Orbits(sf.Centre(fHeight), sf.sf_vX, sf.sf_vUp, sf.sf_vZ, fSize, ctEllipses, ctTrail, 0.075f / fDetail,
         0.2f, t, [](FLOAT fFade) {
           const ULONG b = Bright(fFade);
           return RGBAToColor(UBYTE(b >> 3), UBYTE(b >> 3), UBYTE(b >> 2), 255);
         });
  Particle_Flush();
}

void Particles_PowerUpIndicator(CEntity *pen, ParticleTexture ptTexture, FLOAT fSize, FLOAT fRadius,
                                FLOAT fHeight, INDEX ctEllipses, INDEX iTrailCount) {
  const FLOAT fMip = Particle_GetMipFactor();
  if (fMip > SparkleMipLimit) return;
  const FLOAT fDetail = Detail(fMip);
  const INDEX ctTrail = INDEX(FLOAT(iTrailCount) * fDetail);
  // Truncation can leave nothing even inside the limit: a trail count of 1 at mip factor 6 comes
  // to 0.7 and draws nothing.
  if (ctTrail < 1) return;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  SetupParticleTexture(ptTexture);
  // Turned with the lerped angles rather than the entity's current rotation.
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  const SparkleFrame sf(pen, m);
  Orbits(sf.Centre(fHeight), sf.sf_vX, sf.sf_vUp, sf.sf_vZ, fRadius, ctEllipses, ctTrail, 0.075f / fDetail,
         fSize, t, Grey);
  Particle_Flush();
}
