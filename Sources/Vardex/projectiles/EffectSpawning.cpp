// The effect spawning helpers of common/EntityHelpers.h: bullet hit marks and fire. They create the basic
// effect and the flame, so they live with those classes.
#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Flame.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/World.h>

#include <cmath>

namespace {

// The stain of each bullet hit kind, with and without its sound.
struct StainTypes {
  BulletHitType st_bhtHit;
  BasicEffectType st_betSound;
  BasicEffectType st_betSilent;
};
// clang-format off
const StainTypes _astStains[] = {
    {BHT_STONE,      BET_BULLETSTAINSTONE,       BET_BULLETSTAINSTONENOSOUND},
    {BHT_SAND,       BET_BULLETSTAINSAND,        BET_BULLETSTAINSANDNOSOUND},
    {BHT_WATER,      BET_BULLETSTAINWATER,       BET_BULLETSTAINWATERNOSOUND},
    {BHT_UNDERWATER, BET_BULLETSTAINUNDERWATER,  BET_BULLETSTAINUNDERWATERNOSOUND},
    {BHT_REDSAND,    BET_BULLETSTAINREDSAND,     BET_BULLETSTAINREDSANDNOSOUND},
    {BHT_GRASS,      BET_BULLETSTAINGRASS,       BET_BULLETSTAINGRASSNOSOUND},
    {BHT_WOOD,       BET_BULLETSTAINWOOD,        BET_BULLETSTAINWOODNOSOUND},
    {BHT_SNOW,       BET_BULLETSTAINSNOW,        BET_BULLETSTAINSNOWNOSOUND},
};
// clang-format on

BasicEffectType StainForHit(BulletHitType bhtType, BOOL bSound) {
  for (const StainTypes &st : _astStains) {
    if (st.st_bhtHit == bhtType) return bSound ? st.st_betSound : st.st_betSilent;
  }
  return BET_NONE;
}

// A spill is only left by hits nearer than this, in metres.
constexpr FLOAT BloodSpillRange = 25.0f;

} // namespace

void SpawnBulletHitEffect(CEntity *pen, BulletHitType bhtType, BOOL bSound, const FLOAT3D &vHitNormal,
                          const FLOAT3D &vHitPoint, const FLOAT3D &vDirection, const FLOAT3D &vDistance) {
  if (bhtType < BHT_FLESH || bhtType > BHT_SNOW) return;
  ESpawnEffect eSpawn;
  if (bhtType == BHT_FLESH || bhtType == BHT_FLESHGREEN) {
    const FLOAT fDistance = vDistance.Length();
    if (fDistance <= 0.01f) return;
    // One hit in two leaves nothing.
    if (pen->IRnd() & 1) return;
    if (fDistance >= BloodSpillRange) return;
    eSpawn.betType = BET_BLOODSPILL;
    eSpawn.colMultiplier =
        bhtType == BHT_FLESHGREEN ? RGBAToColor(0, 250, 0, 255) : RGBAToColor(250, 20, 20, 255);
    eSpawn.vNormal = vHitNormal;
    // The spill runs along the surface in the direction of the shot, longer the flatter the shot.
    const FLOAT3D vUnit = vDistance / fDistance;
    const FLOAT3D vAlong = vUnit - vHitNormal * (vUnit % vHitNormal);
    eSpawn.vDirection = vAlong;
    const FLOAT fStretch = Clamp((FLOAT)std::log10(fDistance), 0.5f, 2.0f);
    const FLOAT fSide = Clamp(vAlong.Length() * 3.0f, 1.0f, 3.0f);
    eSpawn.vStretch = FLOAT3D(fStretch, fSide * fStretch, 1.0f);
  } else {
    eSpawn.betType = StainForHit(bhtType, bSound);
    eSpawn.colMultiplier = C_WHITE | CT_OPAQUE;
    eSpawn.vNormal = vHitNormal;
    // The ricochet direction.
    eSpawn.vStretch = vDirection - vHitNormal * (2.0f * (vHitNormal % vDirection));
  }

  const CPlacement3D plEffect(vHitPoint - vDirection * 0.1f, pen->GetPlacement().pl_OrientationAngle);
  CEntity *penEffect = nullptr;
  try {
    penEffect =
        pen->GetWorld()->CreateEntity_t(plEffect, CTFileName("EFNMClasses\\BasicEffect.ecl", MARKER_LENGTH));
  } catch (const CTString &strError) {
    FatalError(Translate("ETRSCannot create basic effect class: %s"), strError.c_str());
  }
  penEffect->Initialize(eSpawn);
}

CEntityPointer SpawnFlame(CEntity *penOwner, CEntity *penAttach, const FLOAT3D &vPosition) {
  if (penOwner == penAttach || penAttach == nullptr) return CEntityPointer();
  EFlame eFlame;
  eFlame.penOwner = penOwner;
  eFlame.penAttach = penAttach;

  FLOAT3D vFlame = vPosition;
  const RenderType rt = penAttach->GetRenderType();
  if (rt == RT_MODEL || rt == RT_MODELINSTANCE) {
    vFlame = penAttach->GetPlacement().pl_PositionVector;
    // A burning model keeps its one flame: light it again.
    CEntity *penBurning = penAttach->GetChildOfClass(CLASSNAME_FLAME);
    if (penBurning != nullptr) {
      penBurning->SendEvent(eFlame);
      return penBurning;
    }
  }

  CEntity *penFlame = nullptr;
  try {
    penFlame = penAttach->GetWorld()->CreateEntity_t(CPlacement3D(vFlame, ANGLE3D()),
                                                     CTFileName("EFNMClasses\\Flame.ecl", MARKER_LENGTH));
  } catch (const CTString &strError) {
    FatalError(Translate("ETRSCannot create flame entity class: %s"), strError.c_str());
  }
  CEntityPointer penResult(penFlame);
  penFlame->Initialize(eFlame);
  return penResult;
}
