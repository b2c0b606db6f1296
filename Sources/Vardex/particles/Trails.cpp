// Trails of flying entities: sprites and lines along the entity's last positions, and the beast projectiles'
// sparks around where they are now.
#include "particles/Particles.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
constexpr FLOAT TwoPi = 2.0f * FLOAT(PI);

// The history lengths the trails ask for.
constexpr INDEX BombTrailPositions = 8;
// The drawing code repeats this length as the literal 64, which is 16 positions times four
// sprites, so the two must change together.
constexpr INDEX FirecrackerTrailPositions = 16;
constexpr INDEX Fireball01TrailPositions = 8;
constexpr INDEX GrenadeTrailPositions = 16;
// The line width in Particles_CannonBall counts down from a literal 12, which must match this
// length.
constexpr INDEX CannonBallPositions = 12;
constexpr INDEX LavaTrailPositions = 32;
constexpr INDEX LavaBombTrailPositions = 16;
constexpr INDEX BeastDebrisTrailPositions = 8;
// Both beast Prepare functions ask for this length, but their sparks are placed from the current
// placement and never read the history.
constexpr INDEX BeastTrailPositions = 32;
constexpr INDEX RocketTrailPositions = 16;
// The romboid, spiral and stars trails divide by a literal 16 to spread their effect over this
// length.
constexpr INDEX PlainTrailPositions = 16;
constexpr INDEX WhiteLineTrailPositions = 8;

// The star colours of the coloured stars trail.
constexpr COLOR _acolStars[20] = {
    0xFFFFFF00, 0x7F7F7F00, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x00FFFF00, 0xFF00FF00,
    0xFFFF0000, 0xFF7F3F00, 0x8C271700, 0xC8787800, 0xFF7F7F00, 0x7FFF7F00, 0x7F7FFF00,
    0x7FFFFF00, 0xFF7FFF00, 0xFFFF7F00, 0xFFBF7F00, 0xBF7F1F00, 0xE68C8C00,
};

// f is not clamped: 0 gives v0 and 1 gives v1.
FLOAT3D Lerp(const FLOAT3D &v0, const FLOAT3D &v1, FLOAT f) {
  return v0 + (v1 - v0) * f;
}

// The entity's history; every trail walks the positions it holds, whoever started it.
const CLastPositions &History(CEntity *pen, INDEX ctPositions) {
  // The result is dereferenced at once, so the entity must be able to supply a history. Index 0 is
  // the newest position and higher indices are older.
  return *pen->GetLastPositions(ctPositions);
}

// Sprites walked along the segments from the oldest to the newest, four to a segment, the newest position
// not drawn. The callback gets the sprite's place and the index of the segment's newer end.
template <class Sprite> void WalkSegments(const CLastPositions &lp, Sprite sprite) {
  // The start at ctUsed - 2 keeps i + 1 inside the history, and with fewer than two positions the
  // loop does not run. Eight positions make seven segments and 28 sprites.
  for (INDEX i = lp.lp_ctUsed - 2; i >= 0; i--) {
    const FLOAT3D &v0 = lp.GetPosition(i + 1);
    const FLOAT3D &v1 = lp.GetPosition(i);
    // The fractions stop at 0.75, because the segment's newer end is drawn as the start of the
    // next one. Going on to 1 would draw the joints twice.
    for (INDEX j = 0; j < 4; j++)
      sprite(Lerp(v0, v1, FLOAT(j) / 4.0f), i);
  }
}

// The rising, wobbling puffs of the smoke-like trails, before their size and colour: the puff at its counter.
FLOAT3D RisePuff(FLOAT3D v, FLOAT fC, FLOAT fM, FLOAT t) {
  // The phase joins the place in the trail with the clock, so neighbouring puffs wobble out of
  // step and the trail keeps moving even when the history does not.
  const FLOAT fPhase = fC / fM + t;
  // The lift grows along the trail but stays below one unit, as the callers keep fC under fM.
  v(2) += fC / fM;
  // The three axes swing at different rates, so the wobble does not settle into a straight line to
  // and fro.
  v(1) += FLOAT(std::sin(fPhase * 1.264f * PI)) * 0.05f;
  v(2) += FLOAT(std::sin(fPhase * 0.704f * PI)) * 0.05f;
  v(3) += FLOAT(std::sin(fPhase * 0.964f * PI)) * 0.05f;
  return v;
}

// Two full turns are spread over the trail: puff 8 of 32 stands at 180 degrees.
FLOAT PuffRotation(FLOAT fC, FLOAT fM) {
  return fC * 4.0f * 180.0f / fM;
}

// Lava and beast debris: one puff per position but the oldest, coloured from a gradient by its counter.
template <class Size>
void GradientPuffs(CEntity *pen, INDEX ctPositions, ParticleTextureKey ptkTexture,
                   ParticleTextureKey ptkGradient, bool bSkipStill, Size size) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const CLastPositions &lp = History(pen, ctPositions);
  const INDEX n = lp.lp_ctUsed;
  // The oldest position is not drawn, so a single one leaves nothing to show.
  if (n < 2) return;
  PrepareParticleTexture(ptkTexture, PBT_BLEND);
  Particle_SetTexturePart(512, 512, 0, 0);
  const FLOAT fM = FLOAT(n);
  // Counts the puffs drawn, not the positions passed. Skipped positions leave no gap in size, rise
  // or colour.
  INDEX c = 0;
  for (INDEX i = 1; i < n; i++) {
    const FLOAT3D &vPuff = lp.GetPosition(i - 1);
    // An entity at rest stores the same place repeatedly; with bSkipStill these do not pile up as
    // overlapping puffs.
    if (bSkipStill && vPuff == lp.GetPosition(i)) continue;
    const FLOAT fC = FLOAT(c);
    // The trail is spread over 8192 gradient columns: puff 8 of 32 reads column 2048. The counter
    // ends at n - 2 at the latest, so the column stays below 8192.
    const COLOR col = ParticleGradient(ptkGradient, INDEX(fC / fM * 8.0f * 1024.0f));
    Particle_RenderSquare(RisePuff(vPuff, fC, fM, t), size(fC, fM, t, i), PuffRotation(fC, fM), col);
    c++;
  }
  Particle_Flush();
}
} // namespace

// The Prepare functions call for the side effect and drop the result. They ask for the history
// ahead of drawing, with the same length the matching trail uses.
void Particles_BombTrail_Prepare(CEntity *pen) {
  pen->GetLastPositions(BombTrailPositions);
}
void Particles_FirecrackerTrail_Prepare(CEntity *pen) {
  pen->GetLastPositions(FirecrackerTrailPositions);
}
void Particles_Fireball01Trail_Prepare(CEntity *pen) {
  pen->GetLastPositions(Fireball01TrailPositions);
}
void Particles_GrenadeTrail_Prepare(CEntity *pen) {
  pen->GetLastPositions(GrenadeTrailPositions);
}
void Particles_CannonBall_Prepare(CEntity *pen) {
  pen->GetLastPositions(CannonBallPositions);
}
void Particles_LavaTrail_Prepare(CEntity *pen) {
  pen->GetLastPositions(LavaTrailPositions);
}
void Particles_LavaBombTrail_Prepare(CEntity *pen) {
  pen->GetLastPositions(LavaBombTrailPositions);
}
void Particles_BeastProjectileDebrisTrail_Prepare(CEntity *pen) {
  pen->GetLastPositions(BeastDebrisTrailPositions);
}
void Particles_BeastProjectileTrail_Prepare(CEntity *pen) {
  pen->GetLastPositions(BeastTrailPositions);
}
void Particles_BeastBigProjectileTrail_Prepare(CEntity *pen) {
  pen->GetLastPositions(BeastTrailPositions);
}
void Particles_RocketTrail_Prepare(CEntity *pen) {
  pen->GetLastPositions(RocketTrailPositions);
}

void Particles_BombTrail(CEntity *pen) {
  const CLastPositions &lp = History(pen, BombTrailPositions);
  if (lp.lp_ctUsed < 2) return;
  PrepareParticleTexture(PTK_WHITE_BUBBLE, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  WalkSegments(lp, [](const FLOAT3D &v, INDEX i) {
    // The newest segment is brightest at 255 and the oldest of a full history, i = 6, gets 63. The
    // formula stays within a byte for i up to 7.
    const ULONG ulA = ULONG(255 - 32 * i);
    // The rotation is drawn afresh for each sprite in each frame, so the trail flickers while its
    // places stay put.
    Particle_RenderSquare(v, FLOAT(8 - i) * 0.05f / 8.0f, RandUnit() * TwoPi, GreyColor(ulA, ulA));
  });
  Particle_Flush();
}

void Particles_FirecrackerTrail(CEntity *pen) {
  const CLastPositions &lp = History(pen, FirecrackerTrailPositions);
  if (lp.lp_ctUsed < 2) return;
  PrepareParticleTexture(PTK_FIRE_CRACKER, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  // Counting down from the length held ties brightness to the distance from the newest end. A full
  // history starts at 64 with grey 0 and size 0 and ends at 5 with grey 236; one of four positions
  // starts at 16, already at grey 192.
  INDEX k = 4 * lp.lp_ctUsed;
  WalkSegments(lp, [&](const FLOAT3D &v, INDEX) {
    const ULONG ulG = ULONG(255 - INDEX(FLOAT(k) * 255.0f / 64.0f));
    Particle_RenderSquare(v, FLOAT(64 - k) * 0.25f / 64.0f / 2.0f, 0.0f, GreyColor(ulG, 255));
    k--;
  });
  Particle_Flush();
}

void Particles_Fireball01Trail(CEntity *pen) {
  const CLastPositions &lp = History(pen, Fireball01TrailPositions);
  if (lp.lp_ctUsed < 2) return;
  PrepareParticleTexture(PTK_FIREBALL01, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  // The scale is the length actually held, so even a short trail begins at size 0 and black at its
  // oldest end. With eight positions the last sprite has k = 27 and grey 215.
  const FLOAT fM = FLOAT(4 * lp.lp_ctUsed);
  INDEX k = 0;
  WalkSegments(lp, [&](const FLOAT3D &v, INDEX) {
    const ULONG ulG = ULONG(INDEX(FLOAT(k) * 255.0f / fM));
    Particle_RenderSquare(v, FLOAT(k) * 0.3f / fM, 0.0f, GreyColor(ulG, 255));
    k++;
  });
  Particle_Flush();
}

void Particles_GrenadeTrail(CEntity *pen) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const CLastPositions &lp = History(pen, GrenadeTrailPositions);
  const INDEX n = lp.lp_ctUsed;
  if (n < 2) return;
  PrepareParticleTexture(PTK_SMOKE02, PBT_MULTIPLY);
  Particle_SetTexturePart(512, 512, 0, 0);
  // Two puffs per segment make 2 * (n - 1) in all, so the counter stays below fM. With 16
  // positions the last has c = 29, grey 24 and size about 0.37.
  const FLOAT fM = FLOAT(2 * n);
  INDEX c = 0;
  for (INDEX i = 1; i < n; i++) {
    for (INDEX j = 0; j < 2; j++) {
      const FLOAT fC = FLOAT(c);
      const FLOAT3D v = Lerp(lp.GetPosition(i - 1), lp.GetPosition(i), FLOAT(j) / 2.0f);
      const ULONG ulG = ULONG(255 - INDEX(fC * 255.0f / fM));
      Particle_RenderSquare(RisePuff(v, fC, fM, t), fC * 0.3f / fM + 0.1f, PuffRotation(fC, fM),
                            GreyColor(ulG, ulG));
      c++;
    }
  }
  Particle_Flush();
}

void Particles_LavaTrail(CEntity *pen) {
  // The puffs widen from 0.5 at the newest position towards 3.5 at the tail.
  GradientPuffs(pen, LavaTrailPositions, PTK_LAVA_TRAIL_SMOKE, PTK_LAVA_TRAIL_GRADIENT, false,
                [](FLOAT fC, FLOAT fM, FLOAT, INDEX) { return fC * 3.0f / fM + 0.5f; });
}

void Particles_LavaBombTrail(CEntity *pen, FLOAT fSize) {
  GradientPuffs(pen, LavaBombTrailPositions, PTK_LAVA_BOMB, PTK_LAVA_BOMB_GRADIENT, true,
                [fSize](FLOAT fC, FLOAT fM, FLOAT t, INDEX i) {
                  // Time is cut to whole seconds, so the random part of the sizes holds for a
                  // second and then moves on by one table entry. Using the fraction as well would
                  // make the puffs jitter from frame to frame.
                  const SLONG r = SignedMod(TruncLow32(DOUBLE(t)) + i, RandomTableSize);
                  return (fC / fM + 1.0f) * fSize + 0.75f * fSize * RandomVector(r)(1);
                });
}

void Particles_BeastProjectileDebrisTrail(CEntity *pen, FLOAT fSize) {
  // The size grows with the square of the counter: with eight positions and fSize 1 it goes from
  // 2.125 at the newest puff to 6.625 at the last, c = 6.
  GradientPuffs(pen, BeastDebrisTrailPositions, PTK_BEAST_DEBRIS_TRAIL, PTK_BEAST_DEBRIS_TRAIL_GRADIENT,
                false,
                [fSize](FLOAT fC, FLOAT fM, FLOAT, INDEX) { return ((fC * fC + 1.0f) / fM + 2.0f) * fSize; });
}

namespace {
// One sprite at each position the history holds, from the newest; the callback gets the position index, the
// render time and the sprite's place to move.
template <class Sprite> void PerPositionSprites(CEntity *pen, ParticleTextureKey ptk, Sprite sprite) {
  // This helper handles the texture and the flush; the callback must render its own sprite. One
  // position is enough here, as nothing is drawn between positions.
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const CLastPositions &lp = History(pen, PlainTrailPositions);
  PrepareParticleTexture(ptk, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  for (INDEX i = 0; i < lp.lp_ctUsed; i++) {
    // A copy, so the callback can shift the sprite without altering the stored history.
    FLOAT3D v = lp.GetPosition(i);
    sprite(i, t, v);
  }
  Particle_Flush();
}
} // namespace

void Particles_RomboidTrail(CEntity *pen) {
  PerPositionSprites(pen, PTK_ROMBOID, [](INDEX i, FLOAT t, FLOAT3D &v) {
    const FLOAT fAngle = t * 256.0f + FLOAT(i) * TwoPi / 16.0f;
    // The swing is scaled by the index: the newest sprite stays on the path and the older ones
    // sway further, up to 15/16 of a unit.
    v(2) += FLOAT(i) * FLOAT(std::sin(fAngle)) / 16.0f;
    const ULONG ulA = ULONG(255 - INDEX(FLOAT(i) * 255.0f / 16.0f)) & 0xFF;
    // The newest sprite is opaque green; towards the tail it turns to faint magenta, with ulA = 16
    // and colour 239, 16, 239 at i = 15.
    const COLOR col = RGBAToColor(UBYTE(255 - ulA), UBYTE(ulA), UBYTE(255 - ulA), UBYTE(ulA));
    Particle_RenderSquare(v, FLOAT(16 - i) * 0.5f / 16.0f + 0.1f, fAngle, col);
  });
}

void Particles_SpiralTrail(CEntity *pen) {
  PerPositionSprites(pen, PTK_SMOKE01, [](INDEX i, FLOAT t, FLOAT3D &v) {
    const FLOAT fAngle = FLOAT(i) * TwoPi / 16.0f + t * 32.0f;
    // Sine on x and cosine on y turn the sprite about the path, on a circle whose radius grows
    // from 0 at the newest position to 15/16 at the sixteenth.
    v(1) += FLOAT(i) * FLOAT(std::sin(fAngle)) / 16.0f;
    v(2) += FLOAT(i) * FLOAT(std::cos(fAngle)) / 16.0f;
    // The brightness runs the other way from the other trails: 0 at the newest position, which
    // adds nothing to the picture, and 240 at i = 15.
    const ULONG ulG = ULONG(16 * i);
    Particle_RenderSquare(v, 0.2f, fAngle, GreyColor(ulG, ulG));
  });
}

void Particles_ColoredStarsTrail(CEntity *pen) {
  PerPositionSprites(pen, PTK_STAR01, [](INDEX i, FLOAT t, FLOAT3D &v) {
    const FLOAT fAngle = FLOAT(i) * TwoPi / 16.0f + t * 64.0f;
    v(2) += FLOAT(std::sin(fAngle)) / 2.0f;
    // rand() at its top gives 20, which takes the last colour.
    const INDEX iColor = Min(INDEX(RandUnit() * 20.0f), INDEX(19));
    Particle_RenderSquare(v, 0.4f, fAngle, _acolStars[iColor]);
  });
}

void Particles_CannonBall(CEntity *pen, FLOAT fBrightness) {
  const CLastPositions &lp = History(pen, CannonBallPositions);
  const INDEX n = lp.lp_ctUsed;
  // The lines begin at position 1, which must exist. With exactly two positions nothing is drawn,
  // so the line stays clear of the ball's newest places.
  if (n < 2) return;
  PrepareParticleTexture(PTK_CANNON_BALL, PBT_BLEND);
  Particle_SetTexturePart(512, 512, 0, 0);
  FLOAT3D vLast = lp.GetPosition(1);
  for (INDEX i = 2; i < n; i++) {
    const FLOAT3D &v = lp.GetPosition(i);
    // A factor that pushes the grey past 255 keeps its low byte.
    const INDEX iBase = 255 - INDEX(256.0f * FLOAT(i) / FLOAT(n));
    // With 12 positions, i = 2 gives a base of 255 - 42 = 213; a brightness of 0.5 makes that 106.
    const ULONG ulG = ULONG(TruncLow32(DOUBLE(FLOAT(iBase) * fBrightness))) & 0xFF;
    // The line tapers from 0.44 at i = 2 to 0.08 at i = 11.
    Particle_RenderLine(v, vLast, FLOAT(12 - i) * 0.04f + 0.04f, GreyColor(ulG, ulG));
    vLast = v;
  }
  Particle_Flush();
}

void Particles_WhiteLineTrail(CEntity *pen) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const CLastPositions &lp = History(pen, WhiteLineTrailPositions);
  if (lp.lp_ctUsed < 2) return;
  PrepareParticleTexture(PTK_SMOKE01, PBT_ADD);
  Particle_SetTexturePart(1, 1, 256, 256);
  FLOAT3D vLast = lp.GetPosition(0);
  for (INDEX i = 1; i < lp.lp_ctUsed; i++) {
    const FLOAT fAngle = FLOAT(i) * FLOAT(PI) / 8.0f + t * 4.0f;
    FLOAT3D v = lp.GetPosition(i);
    // The twist grows with the index, so the line starts exactly at the newest position and winds
    // wider towards its tail.
    v(1) += FLOAT(i) * FLOAT(std::sin(fAngle)) / 8.0f;
    v(2) += FLOAT(i) * FLOAT(std::cos(fAngle)) / 8.0f;
    Particle_RenderLine(v, vLast, 0.05f, LerpColor(0xFFFF0000, 0x7F000000, FLOAT(i) / 8.0f));
    // Keeping the displaced point, not the stored one, makes the next piece start where this one
    // ended.
    vLast = v;
  }
  Particle_Flush();
}

void Particles_RocketTrail(CEntity *pen, FLOAT fSize) {
  const CLastPositions &lp = History(pen, RocketTrailPositions);
  const INDEX n = lp.lp_ctUsed;
  if (n < 2) return;
  PrepareParticleTexture(PTK_SMOKE06, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  // The scale allows three sprites for each position held, more than are drawn, so the alpha does
  // not reach 0: with 16 positions the last sprite has c = 41 and alpha 38.
  const FLOAT fM = FLOAT(3 * n);
  INDEX c = 0;
  // Starting at 2 leaves the stretch between the two newest positions free of smoke, next to the
  // rocket itself.
  for (INDEX i = 2; i < n; i++) {
    const FLOAT3D &v0 = lp.GetPosition(i - 1);
    const FLOAT3D &v1 = lp.GetPosition(i);
    if (v0 == v1) continue;
    for (INDEX j = 0; j < 3; j++) {
      const FLOAT fC = FLOAT(c);
      const ULONG ulA = ULONG(255 - INDEX(fC * 255.0f / fM)) & 0xFF;
      // Both end colours have a zero low byte, so the OR puts the alpha in without mixing it with
      // anything.
      const COLOR col = LerpColor(0xFFFFFF00, 0x00000000, FLOAT(i) / 16.0f) | ulA;
      Particle_RenderSquare(Lerp(v0, v1, FLOAT(j) / 3.0f), (fC * 0.5f / fM) * fSize + 0.25f, 0.0f, col);
      c++;
    }
  }
  // The sprites are flushed before the second pass selects another texture for the lines.
  Particle_Flush();

  PrepareParticleTexture(PTK_VERTICAL_GRADIENT, PBT_ADD);
  Particle_SetTexturePart(512, 512, 0, 0);
  FLOAT3D vLast = lp.GetPosition(1);
  for (INDEX i = 2; i < n; i++) {
    const FLOAT3D &v = lp.GetPosition(i);
    // A repeated position would give a line of no length; vLast stays valid, since the two points
    // are equal.
    if (v == vLast) continue;
    const ULONG ulG = ULONG(255 - INDEX(256.0f * FLOAT(i) / FLOAT(n)));
    // The line widens towards the tail while its grey drops, with 16 positions from 223 at i = 2
    // to 15 at i = 15.
    Particle_RenderLine(v, vLast, FLOAT(i) * 0.01f * fSize + 0.005f, GreyColor(ulG, ulG));
    vLast = v;
  }
  Particle_Flush();
}

namespace {
// What tells the two beast trails apart.
struct BeastTrail {
  ParticleTextureKey bt_ptkTexture;
  ParticleTextureKey bt_ptkGradient;
  // Added to a spark's random forward part; a larger value throws it further ahead before it turns
  // back.
  FLOAT bt_fForwardBase;
  // The pull grows with the square of the age and acts backwards along the flight direction, not
  // down in the world.
  FLOAT bt_fFall;
  // How much younger the tail end of a spark's line is than its head, as a fraction of the cycle.
  // It must stay below 0.4, the age at which lines begin, or the tail would get a negative age.
  FLOAT bt_fTailAge;
  // Affects the line width only: constant when false, narrowing at the end of the cycle when true.
  bool bt_bBig;
};

void BeastSparks(CEntity *pen, const BeastTrail &bt, FLOAT fSpread, FLOAT fForward, FLOAT fUp,
                 INDEX ctSparks) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  FLOATmatrix3D m;
  // The axes are built from the interpolated angles, so the sparks turn in step with the
  // interpolated position.
  MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  // Forward is the negative z axis.
  const FLOAT3D vX = m.GetColumn(1), vU = m.GetColumn(2), vF = -m.GetColumn(3);
  const FLOAT3D vCentre = pl.pl_PositionVector + vF * fForward + vU * fUp;
  PrepareParticleTexture(bt.bt_ptkTexture, PBT_BLEND);
  Particle_SetTexturePart(512, 2048, 0, 0);
  // A spark per entry of the random tables at most.
  ctSparks = Min(ctSparks, RandomTableSize);
  for (INDEX i = 0; i < ctSparks; i++) {
    // A cycle lasts 0.6 s, and the random phase spreads the sparks over it, so the stream has no
    // visible beat.
    const FLOAT fRaw = (t + RandomFloat(i)) * 1.6666666f;
    const FLOAT f = fRaw - std::floor(fRaw);
    const FLOAT3D &v = RandomVector(i);
    // A spark's path as a function of its age alone, so that both ends of a line can be computed
    // from it. With a base of 2, a pull of 10 and v(2) = 0, it gets 0.144 ahead at age 0.12 and is
    // 7.6 behind at age 1.
    auto place = [&](FLOAT fAge) {
      return vCentre + vX * (fAge * v(1) * fSpread * 1.5f) + vU * (fAge * v(3) * fSpread * 1.5f) +
             vF * ((2.0f * v(2) + bt.bt_fForwardBase) * 1.2f * fAge - bt.bt_fFall * fAge * fAge);
    };
    // Rounding can reach 8192 when f is close to 1, so the column is held at 8191.
    const COLOR col = ParticleGradient(bt.bt_ptkGradient, Min(INDEX(std::lround(f * 8192.0f)), INDEX(8191)));
    if (f <= 0.4f) {
      Particle_RenderSquare(place(f), 0.5f, f * 360.0f, col);
    } else {
      // The big trail keeps 0.6 up to age 0.6 and then narrows to nothing: 0.3 at 0.8. The factor
      // is 1 at age 0.6, so the width does not jump there.
      const FLOAT fWidth = !bt.bt_bBig ? 0.4f : 0.6f * (f <= 0.6f ? 1.0f : (1.0f - f) * 2.5f);
      Particle_RenderLine(place(f - bt.bt_fTailAge), place(f), fWidth, col);
    }
  }
  Particle_Flush();
}
} // namespace

void Particles_BeastProjectileTrail(CEntity *pen, FLOAT fSpread, FLOAT fForward, INDEX ctSparks) {
  static const BeastTrail bt = {
      PTK_BEAST_PROJECTILE_TRAIL, PTK_BEAST_PROJECTILE_TRAIL_GRADIENT, 2.0f, 10.0f, 0.25f, false};
  // This trail has no height setting, so its sparks start level with the entity's position.
  BeastSparks(pen, bt, fSpread, fForward, 0.0f, ctSparks);
}

void Particles_BeastBigProjectileTrail(CEntity *pen, FLOAT fSpread, FLOAT fForward, FLOAT fUp,
                                       INDEX ctSparks) {
  static const BeastTrail bt = {
      PTK_BEAST_BIG_PROJECTILE_TRAIL, PTK_BEAST_BIG_PROJECTILE_TRAIL_GRADIENT, 3.0f, 15.0f, 0.125f, true};
  BeastSparks(pen, bt, fSpread, fForward, fUp, ctSparks);
}
