// Gunfire: the burst of chips, sparks and smoke at a bullet's hit, and the player's ring of ejected shells,
// bubbles and barrel smoke.
#include "particles/Particles.h"

#include "common/ShellRing.h"

#include <Engine/Entities/MovableEntity.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// How a spray looks on each material.
struct SprayMaterial {
  ParticleTextureKey sm_ptkTexture;
  // The low byte of both colours is alpha; WithAlpha replaces it at drawing time, so its value in
  // the table has no effect.
  COLOR sm_colSpray;
  COLOR sm_colSmoke;
  FLOAT sm_fSize;
  FLOAT sm_fSpeed;
  // When false, the spray ends after the chips and sm_colSmoke is not read, which is why those
  // rows hold 0 there.
  bool sm_bSparksAndSmoke;
  // The sideways spread (water narrows it) and whether droplets below the hit are hidden.
  FLOAT sm_fSideways;
  bool sm_bHideBelow;
};

constexpr SprayMaterial _smStone = {PTK_BULLET_SPRAY, 0xFFFFFF00, 0xFFFFFF00, 0.05f, 1.5f, true, 1.0f, false};

// Types without a case of their own look like stone. Underwater hits share stone's texture, size
// and speed but drop the sparks and smoke.
const SprayMaterial &MaterialOf(EffectParticlesType ept) {
  static const SprayMaterial _smSand = {
      PTK_BULLET_SPRAY_SAND, 0xFFFFFF00, 0xFFE8C000, 0.15f, 0.75f, true, 1.0f, false};
  static const SprayMaterial _smWater = {
      PTK_BULLET_SPRAY_WATER, 0xFFFFFF00, 0, 0.08f, 1.75f, false, 0.125f, true};
  static const SprayMaterial _smUnderWater = {
      PTK_BULLET_SPRAY, 0xFFFFFF00, 0, 0.05f, 1.5f, false, 1.0f, false};
  static const SprayMaterial _smRedSand = {
      PTK_BULLET_SPRAY_SAND, 0x80503000, 0xA0402000, 0.15f, 0.75f, true, 1.0f, false};
  static const SprayMaterial _smGrass = {
      PTK_BULLET_SPRAY_GRASS, 0xFFFFFF00, 0xFFE8C000, 0.15f, 1.75f, true, 1.0f, false};
  static const SprayMaterial _smWood = {
      PTK_BULLET_SPRAY_WOOD, 0xFFFFFF00, 0xFFE8C000, 0.15f, 1.25f, true, 1.0f, false};
  static const SprayMaterial _smSnow = {
      PTK_BULLET_SPRAY_SNOW, 0xFFFFFF00, 0xFFE8C000, 0.15f, 1.25f, true, 1.0f, false};
  switch (ept) {
  case EPAT_SAND:
    return _smSand;
  case EPAT_WATER:
    return _smWater;
  case EPAT_UNDERWATER:
    return _smUnderWater;
  case EPAT_REDSAND:
    return _smRedSand;
  case EPAT_GRASS:
    return _smGrass;
  case EPAT_WOOD:
    return _smWood;
  case EPAT_SNOW:
    return _smSnow;
  default:
    return _smStone;
  }
}
} // namespace

// Nothing is stored between frames: each position is worked out from the burst's age, so a caller
// must pass the same seed and start time for as long as the burst shows. Chips, sparks and smoke
// each set their own texture and blend mode and are flushed before the next begins.
void Particles_BulletSpray(INDEX iSeed, const FLOAT3D &vHit, const FLOAT3D &vGravityDir,
                           EffectParticlesType eptType, FLOAT tmStart, const FLOAT3D &vDirection,
                           FLOAT fSize) {
  const FLOAT fMip = Particle_GetMipFactor();
  if (fMip > 8.0f) return;
  // Detail falls from 1 at mip 6 to 0 at mip 8. At mip 7 it is 0.5, which leaves 6 of the 12 chips
  // and 4 of the 8 sparks and halves the smoke's alpha.
  const FLOAT fDetail = fMip > 6.0f ? 1.0f - (fMip - 6.0f) / 2.0f : 1.0f;
  const FLOAT a = _pTimer->GetLerpedCurrentTick() - tmStart;
  if (a > 1.25f) return;
  // The mask keeps k in 0..63, so the largest table index used below is 3 * 63 + 2 * 11 = 211. A
  // start of 2.5 with seed 7 gives 2507 & 63 = 11, and the burst keeps that value in each frame;
  // without this its chips would jump about.
  const SLONG k = TruncLow32(DOUBLE(1000.0f * tmStart + FLOAT(iSeed))) & 63;
  const SprayMaterial &sm = MaterialOf(eptType);

  PrepareParticleTexture(sm.sm_ptkTexture, PBT_BLEND);
  // Chips stay opaque for half a second, then fade to 0.4375 (alpha 111) at age 1.25, where the
  // whole burst stops.
  const FLOAT fFade = a <= 0.5f ? 1.0f : 1.0f - 0.75f * (a - 0.5f);
  for (INDEX i = 0; FLOAT(i) < 12.0f * fDetail; i++) {
    Particle_SetTexturePart(512, 512, i & 3, 0);
    const FLOAT3D &r = RandomVector(k + i);
    // The 1 added to the second component biases the chips upward along the y axis; sm_fSideways
    // scales only the other two.
    const FLOAT3D v(3.0f * sm.sm_fSideways * r(1), 3.0f * (r(2) + 1.0f), 3.0f * sm.sm_fSideways * r(3));
    const FLOAT fSpeed = sm.sm_fSpeed + RandomVector(2 * k + i + 1)(1);
    const FLOAT3D vChip = vHit + (vDirection + v) * a * fSpeed + vGravityDir * 10.0f * a * a;
    // Height is measured against gravity.
    if (sm.sm_bHideBelow && (vChip - vHit) % vGravityDir > 0.0f) continue;
    const FLOAT fHalf = (RandomVector(3 * k + 2 * i)(1) / 20.0f + sm.sm_fSize) * fSize;
    Particle_RenderSquare(vChip, fHalf, 500.0f * a, WithAlpha(sm.sm_colSpray, ULONG(INDEX(255.0f * fFade))));
  }
  Particle_Flush();

  if (!sm.sm_bSparksAndSmoke) return;
  if (a < 0.125f) {
    PrepareParticleTexture(PTK_BULLET_SPARK, PBT_ADD);
    Particle_SetTexturePart(512, 512, 0, 0);
    const FLOAT fBright = a <= 0.05f ? 1.0f : 1.0f - 0.075f * (a - 0.05f);
    for (INDEX i = 0; FLOAT(i) < 8.0f * fDetail; i++) {
      // Spark i uses the same random vector as chip i. Its streak keeps a constant length while
      // moving outward: at age 0.1 it spans 1.2 to 1.8 times vRay.
      const FLOAT3D vRay = vDirection + RandomVector(k + i) * 0.75f;
      Particle_RenderLine(vHit + vRay * 12.0f * a, vHit + vRay * 12.0f * (a + 0.05f), 0.05f,
                          GreyColor(ULONG(INDEX(255.0f * fBright)), 255));
    }
    Particle_Flush();
  }
  if (a < 1.5f) {
    PrepareParticleTexture(PTK_SMOKE_ANIM01, PBT_BLEND);
    Particle_SetTexturePart(512, 512, k % 3, 0);
    const FLOAT3D &r = RandomVector(k);
    const FLOAT3D vPuff = vHit - vGravityDir * (1.5f + 2.0f * r(1)) * a;
    // Distance dims the smoke instead of thinning it out. With full detail, age 0 and a random
    // value of 0, the alpha is 255 / 4, cut to 63.
    const FLOAT fAlpha = 255.0f * fDetail * ((1.5f - a) / 1.5f) / (4.0f + 2.0f * RandomVector(k + 1)(1));
    Particle_RenderSquare(vPuff, 0.25f + a * (r(3) + 0.5f), 300.0f * a * r(2),
                          WithAlpha(sm.sm_colSmoke, ULONG(INDEX(fAlpha))));
    Particle_Flush();
  }
}

// Draws each ring slot from its launch record alone. A slot past its kind's lifetime is skipped,
// not cleared, so old entries may stay in the ring until they are overwritten. The kinds share one
// texture and blend mode, which lets a single flush at the end serve them all.
void Particles_EmptyShells(CEntity *penPlayer, const ShellLaunchData *asldShells) {
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  // These values stand in for gravity when the player is not a movable entity.
  FLOAT3D vG(0.0f, -1.0f, 0.0f);
  FLOAT fGA = 30.0f;
  if (const CMovableEntity *penMovable = dynamic_cast<const CMovableEntity *>(penPlayer)) {
    vG = penMovable->en_vGravityDir;
    fGA = penMovable->en_fGravityA;
  }
  PrepareParticleTexture(PTK_PLAYER_PARTICLES, PBT_BLEND);
  for (INDEX iShell = 0; iShell < PLAYER_LAUNCH_RING_SIZE; iShell++) {
    const ShellLaunchData &sld = asldShells[iShell];
    const FLOAT a = t - sld.sld_tmStart;
    // Taken from the launch time alone, so an item's random choices hold still while it lives.
    const SLONG k = SignedMod(TruncLow32(DOUBLE(1234.0f * sld.sld_tmStart)), RandomTableSize);
    const FLOAT3D &vU = sld.sld_vUp;
    switch (sld.sld_shkKind) {
    case SHK_BULLET_CASE:
    case SHK_SHOTGUN_SHELL: {
      // This break leaves only the switch; the loop goes on to the next slot.
      if (a > 1.5f) break;
      // The spin frame cycles eight times in the shell's life.
      const SLONG slFrame = SignedMod(TruncLow32(DOUBLE(128.0f * a / 1.5f)), 16);
      // The 16 frames fill four rows of four, with shotgun shells four rows further down. At age
      // 0.54 the count is 46, so the frame is 14: column 2, row 3, or row 7 for a shotgun shell.
      Particle_SetTexturePart(256, 256, slFrame % 4,
                              slFrame / 4 + (sld.sld_shkKind == SHK_SHOTGUN_SHELL ? 4 : 0));
      const FLOAT3D vShell = sld.sld_vPosition + sld.sld_vSpeed * a + vG * (fGA * a * a / 2.0f);
      Particle_RenderSquare(vShell, 0.05f, 0.0f, 0xFFFFFFFF);
      break;
    }
    case SHK_BUBBLE: {
      if (a > 4.0f) break;
      Particle_SetTexturePart(512, 512, 2, 0);
      // vP and vQ span the plane across vU, in which the bubble wobbles. The helper axis switches
      // to x when vU leans towards y, because a cross product of near-parallel vectors would give
      // no usable direction.
      const FLOAT3D vP = ((Abs(vU(2)) > 0.5f ? FLOAT3D(1, 0, 0) : FLOAT3D(0, 1, 0)) * vU).SafeNormalize();
      const FLOAT3D vQ = FLOAT3D(vP * vU).SafeNormalize();
      const FLOAT fRadius = Min(a + RandomVector(k + 1)(2) + 0.5f, 2.0f) / 64.0f;
      const FLOAT fWobble = fRadius * FLOAT(std::sin(2.0f * a * RandomVector(k + 1)(1) + RandomVector(k)(3)));
      const FLOAT fTheta = FLOAT(PI) * RandomVector(k + 2)(1);
      // The launch speed's share a / (a * a + 1) peaks at 0.5 at age 1 and shrinks to 4/17 at age
      // 4, so the rise along vU takes over.
      const FLOAT3D vBubble = sld.sld_vPosition + sld.sld_vSpeed * a / (a * a + 1.0f) +
                              vU * a * (0.8f + RandomVector(k)(2) / 8.0f) / 4.0f +
                              vP * fWobble * FLOAT(std::cos(fTheta)) + vQ * fWobble * FLOAT(std::sin(fTheta));
      Particle_RenderSquare(vBubble, 0.02f + 0.01f * RandomVector(k + 3)(2), 0.0f, 0xFFFFFFFF);
      break;
    }
    case SHK_SMOKE_TRAIL:
    case SHK_SMOKE_PUFF: {
      // A trail whose start time is still ahead stays hidden until then; a puff has no such lower
      // limit.
      if (!(a < 1.0f) || (sld.sld_shkKind == SHK_SMOKE_TRAIL && !(a > 0.0f))) break;
      Particle_SetTexturePart(256, 256, 4 + iShell % 4, 2);
      const FLOAT fDivisor = 4.0f + 2.0f * RandomVector(k + 1)(1);
      const FLOAT3D vDrift = sld.sld_vPosition + sld.sld_vSpeed * a / (a * a + 1.0f);
      if (sld.sld_shkKind == SHK_SMOKE_TRAIL) {
        const FLOAT fScale = sld.sld_fParameter;
        // The scale enlarges the sprite as well as its alpha, so the ratio is capped: scale 8 over
        // divisor 4 gives 2 at age 0, and without Min the alpha would exceed 255.
        const ULONG ulAlpha = ULONG(INDEX(255.0f * Min(fScale * (1.0f - a) / fDivisor, 1.0f)));
        Particle_RenderSquare(vDrift + vU * a * (0.5f + RandomVector(k)(1) / 2.0f),
                              (a / (5.0f + 2.0f * RandomVector(k + 1)(1)) + 0.0125f) * fScale,
                              200.0f * a * RandomVector(iShell)(2), WithAlpha(0xFFFFFF00, ulAlpha));
      } else {
        const ULONG ulAlpha = ULONG(INDEX(255.0f * (1.0f - a) / fDivisor));
        Particle_RenderSquare(vDrift + vU * a * (1.5f + 2.0f * RandomVector(k)(1)), a + 0.25f,
                              300.0f * a * RandomVector(iShell)(2), WithAlpha(0xFFFFFF00, ulAlpha));
      }
      break;
    }
    default:
      break;
    }
  }
  Particle_Flush();
}
