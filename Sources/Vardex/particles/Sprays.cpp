// The sixteen flying pieces of a blood or material spray, by the kind of body that was hit.
#include "particles/Particles.h"

#include "common/SessionProperties.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

namespace {
// Draws one spray by looking up its kind in a table and running a single loop over the pieces. The
// table gives the texture, multipliers and a colour rule; age since the start then gives fade,
// position and size, and the rule gives the colour, which is tinted last. Random picks depend on
// the start time and piece number, so nothing is stored between frames. Feather sprays are the
// special case: halfway through the loop they change texture and power, so the order of the pieces
// matters.
constexpr INDEX SprayPieces = 16;

// How the colour of a piece is made.
enum SprayColorRule : INDEX {
  SCR_BLOOD,
  SCR_BONES,
  SCR_FEATHER,
  SCR_STONES,
  SCR_WOOD,
  SCR_SLIME,
  SCR_WHITE,
  SCR_SPARKS,
  SCR_AIR,
  SCR_PLASMA,
  SCR_GOO,
  SCR_COLORED,
};

struct SprayKind {
  // PTK_COUNT for the texture of the session's blood kind.
  ParticleTextureKey sk_ptkTexture;
  // The first three multiply the caller's power and gravity and the piece size; the last is the
  // turn per second of age.
  FLOAT sk_fPower, sk_fGravity, sk_fSize, sk_fRotation;
  SprayColorRule sk_scr;
};

// A marker and not a real texture: it has to be swapped for the session's blood texture before
// use.
constexpr ParticleTextureKey BloodTexture = PTK_COUNT;

// By SprayParticlesType 1..16; 12 draws nothing.
constexpr SprayKind _askKinds[16] = {
    {BloodTexture, 1.0f, 1.0f, 1.0f, 0.0f, SCR_BLOOD},
    {PTK_BONES_SPILL01, 1.0f, 1.0f, 1.0f / 1.5f, 0.0f, SCR_BONES},
    {PTK_FEATHER_SPILL01, 2.0f, 1.0f, 1.0f / 2.0f, 200.0f, SCR_FEATHER},
    {PTK_STONES_SPILL01, 3.0f, 1.0f, 0.1f, 200.0f, SCR_STONES},
    {PTK_WOOD_SPILL01, 6.0f, 3.0f, 0.15f, 300.0f, SCR_WOOD},
    {BloodTexture, 1.0f, 1.0f, 1.0f, 0.0f, SCR_SLIME},
    {PTK_LAVA_SPILL01, 3.0f, 1.0f, 1.0f / 12.0f, 200.0f, SCR_WHITE},
    {PTK_METAL_SPILL, 1.0f, 1.0f, 1.0f / 32.0f, 200.0f, SCR_SPARKS},
    {PTK_BEAST_PROJECTILE_SPILL, 3.0f, 1.0f, 1.0f / 12.0f, 200.0f, SCR_WHITE},
    {PTK_LAVA_SPILL01, 0.75f, 1.0f, 1.0f / 12.0f, 200.0f, SCR_WHITE},
    {PTK_AIR_SPRAY, 1.0f, 1.0f, 1.0f, 0.0f, SCR_AIR},
    {PTK_COUNT, 0.0f, 0.0f, 0.0f, 0.0f, SCR_WHITE},
    {PTK_PLASMA_PROJECTILE_SPILL, 2.0f, 1.0f, 1.0f, 0.0f, SCR_PLASMA},
    {BloodTexture, 1.0f, 1.0f, 1.0f, 0.0f, SCR_GOO},
    {PTK_WOOD_SPILL01, 1.0f, 4.0f, 0.2f, 1000.0f, SCR_WOOD},
    {PTK_STONES_SPILL01, 2.0f, 2.0f, 0.05f, 50.0f, SCR_COLORED},
};

constexpr INDEX BloodKindFlowers = 3;
constexpr COLOR OpaqueWhite = 0xFFFFFFFF;

UBYTE Byte(FLOAT f) {
  // Clamps instead of wrapping, which the wide random ranges below rely on: feather brightness is
  // 159 plus or minus 96, and at its top it just reaches 255.
  return UBYTE(Clamp(INDEX(f), INDEX(0), INDEX(255)));
}

SLONG TimeIndex(INDEX i, FLOAT fTimes, FLOAT tmStart) {
  // Different multipliers of the start time give one piece separate random picks for colour, size
  // and tint.
  return SignedMod(TruncLow32(DOUBLE(FLOAT(i) + fTimes * tmStart)), RandomTableSize);
}

// The colour of blood by the session's blood kind: green, red, or white flowers (opaque).
COLOR BloodColor(INDEX iBloodKind, UBYTE ubG) {
  if (iBloodKind == BloodKindFlowers) return OpaqueWhite;
  return iBloodKind == 1 ? RGBToColor(0, ubG, 0) : RGBToColor(ubG, 0, 0);
}
} // namespace

void Particles_BloodSpray(SprayParticlesType sptType, const FLOAT3D &vSource, const FLOAT3D &vGravityDir,
                          FLOAT fGravityAcc, const FLOATaabbox3D &boxHit, const FLOAT3D &vSpill,
                          FLOAT tmStart, FLOAT fPower, COLOR colTint) {
  // Keeps the table index below within 0 to 15.
  if (sptType < 1 || sptType > 16 || sptType == SPT_ELECTRICITYNOBLOOD) return;
  const SprayKind &sk = _askKinds[sptType - 1];
  const INDEX iBloodKind = GetSP()->sp_iBloodKind;
  const bool bBloodLike = sk.sk_scr == SCR_BLOOD || sk.sk_scr == SCR_SLIME || sk.sk_scr == SCR_GOO;
  // With no blood kind set, the blood-like sprays vanish, while feathers still fly and their
  // second half turns white.
  if (bBloodLike && iBloodKind <= 0) return;
  const ParticleTextureKey ptkBlood = iBloodKind == BloodKindFlowers ? PTK_FLOWERS : PTK_BLOOD03;

  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT a = t - tmStart;
  FLOAT fP = fPower * sk.sk_fPower;
  const FLOAT fGamma = fGravityAcc * sk.sk_fGravity;
  // The box diagonal scales the pieces.
  const FLOAT fBox = 0.1f * boxHit.Size().Length() + 0.8f;
  FLOAT fSideways = sptType == SPT_TREE01 ? 20.0f : 0.0f;
  // Pieces shrink as the mip factor falls below 4, down to a twentieth of their size.
  const FLOAT fMipSize = Clamp(Particle_GetMipFactor() / 4.0f, 0.05f, 1.0f);
  const SLONG slColumn0 = SignedMod(TruncLow32(DOUBLE(100.0f * tmStart)), 8);
  UBYTE ubTintH = 0, ubTintS = 0, ubTintV = 0;
  ColorToHSV(colTint, ubTintH, ubTintS, ubTintV);

  PrepareParticleTexture(sk.sk_ptkTexture == BloodTexture ? ptkBlood : sk.sk_ptkTexture, PBT_BLEND);
  for (INDEX i = 0; i < SprayPieces; i++) {
    const bool bFeather = sk.sk_scr == SCR_FEATHER && i < 8;
    // The first eight pieces are feathers and the rest blood. The flush has to come before the
    // texture change so that the feathers already queued are drawn with their own. Halving the
    // power also makes the blood pieces smaller, slower and shorter-lived.
    if (sk.sk_scr == SCR_FEATHER && i == 8) {
      Particle_Flush();
      PrepareParticleTexture(ptkBlood, PBT_BLEND);
      fP /= 2.0f;
    }
    Particle_SetTexturePart(256, 256, SignedMod(slColumn0 + i, 8), 0);
    FLOAT fAlpha, fFade;
    if (a < 0.1f) {
      // Only the size fade ramps up here; alpha is full at once, so pieces pop out by growing.
      fFade = a / 0.1f;
      fAlpha = 1.0f;
    } else if (a <= 0.2f) {
      fFade = fAlpha = 1.0f;
    } else {
      // Starts at 1 when the age is 0.2 and reaches 0 at fP + 0.6. With fP at 1, an age of 0.9
      // gives 0.5.
      fFade = fAlpha = (fP + 0.6f - a) / (fP + 0.4f);
    }
    const SLONG k = SignedMod(TruncLow32(DOUBLE(123.456f * tmStart)) + i, RandomTableSize);
    const FLOAT3D &r = RandomVector(k);
    // The spread leans upward, as the middle component stays positive, and is as long as the spill
    // itself. A zero spill gives no throw, and the pieces just fall.
    const FLOAT3D v = FLOAT3D(1.75f * r(1), r(2) + 1.0f, 1.75f * r(3)).SafeNormalize() * vSpill.Length();
    // A running sum, so each piece's value builds on those before it. It is added to the speed
    // along the piece's own path.
    fSideways += 0.5f * RandomVector(16 + i)(1);
    // Gone once the pieces have faded out.
    if (a >= fP + 0.6f) continue;
    // Falls from fP + 1 at the start to fP at the end of life.
    const FLOAT fSpeed = fP + (fP + 0.6f - a) / (fP + 0.6f);
    const FLOAT3D vPiece =
        vSource + (vSpill + v) * (fSpeed + fSideways) * a + vGravityDir * (a * a * fGamma / 4.0f);

    const ULONG ulAlpha = ULONG(INDEX(255.0f * fAlpha)) & 0xFF;
    const FLOAT3D &rm = RandomVector(TimeIndex(i, 10.0f, tmStart));
    const UBYTE ubG = Byte(128.0f + 64.0f * rm(1));
    COLOR col;
    switch (sk.sk_scr) {
    case SCR_BLOOD:
      col = BloodColor(iBloodKind, ubG);
      break;
    case SCR_BONES:
      col = HSVToColor(Byte(8.0f + 16.0f * rm(1)), Byte(96.0f + 64.0f * (rm(2) + 0.5f)),
                       Byte(64.0f + 64.0f * rm(3)));
      break;
    case SCR_FEATHER:
      if (bFeather) {
        col = HSVToColor(Byte(32.0f + 16.0f * rm(1)), 0, Byte(159.0f + 192.0f * rm(3)));
      } else if (iBloodKind <= 0) {
        col = OpaqueWhite;
      } else {
        col = BloodColor(iBloodKind, ubG);
      }
      break;
    case SCR_STONES:
      col = HSVToColor(Byte(24.0f + 16.0f * rm(1)), Byte(32.0f + 64.0f * (rm(2) + 0.5f)),
                       Byte(Min(196.0f + 128.0f * rm(3), 255.0f)));
      break;
    case SCR_WOOD:
      col = HSVToColor(Byte(16.0f + 16.0f * rm(1)), Byte(96.0f + 32.0f * (rm(2) + 0.5f)),
                       Byte(96.0f + 96.0f * rm(3)));
      break;
    case SCR_SLIME:
      col = iBloodKind == BloodKindFlowers ? OpaqueWhite : RGBToColor(0, ubG, 0);
      break;
    case SCR_GOO:
      col = iBloodKind == BloodKindFlowers ? OpaqueWhite : RGBToColor(ubG, 128, 12);
      break;
    case SCR_SPARKS:
      col = HSVToColor(Byte(180.0f + 16.0f * rm(1)), 0, 255);
      break;
    case SCR_AIR:
      // Takes half the piece's alpha here, so the general step after the switch has to leave air
      // out: a half that rounds down to 0 would otherwise be replaced by the whole.
      col = WithAlpha(0xFFFFFF00, ulAlpha / 2);
      break;
    case SCR_PLASMA:
      col = OpaqueWhite;
      break;
    case SCR_COLORED: {
      // Hue moves by up to 8 and the other two by up to 32. The sums are made in integers so that
      // they can pass the byte range and be clamped: hue 250 plus 8 ends at 255.
      const INDEX iH = INDEX(ubTintH) + INDEX(16.0f * RandomVector(TimeIndex(i, 6.0f, tmStart))(1));
      const INDEX iS = INDEX(ubTintS) + INDEX(64.0f * RandomVector(TimeIndex(i, 7.0f, tmStart))(2));
      const INDEX iV = INDEX(ubTintV) + INDEX(64.0f * RandomVector(TimeIndex(i, 8.0f, tmStart))(3));
      col = HSVToColor(Byte(FLOAT(iH)), Byte(FLOAT(iS)), Byte(FLOAT(iV)));
      break;
    }
    default:
      col = 0xFFFFFF00;
      break;
    }
    // The colours above carry no alpha but where they are opaque (alpha 255) or air's own half: the others
    // take the piece's.
    if ((col & 0xFF) == 0 && sk.sk_scr != SCR_AIR) col = WithAlpha(col, ulAlpha);
    col = MulColors(col, colTint);

    // The blood half of a feather spray is drawn at normal size, not at the feathers' half size.
    const FLOAT fSizeMul = bFeather || sk.sk_scr != SCR_FEATHER ? sk.sk_fSize : 1.0f;
    const FLOAT fHalf = fMipSize * fP * fBox * fFade * fSizeMul * 0.25f *
                        (1.0f + 0.5f * RandomVector(TimeIndex(i, 50.0f, tmStart))(2));
    Particle_RenderSquare(vPiece, fHalf, sk.sk_fRotation * a, col);
  }
  Particle_Flush();
}
