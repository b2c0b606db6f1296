/*
 * Carries out one shot as a series of calls from the shooter. Initialize stores the owner and the
 * damage, one of the CalcTarget methods sets the target and its unscattered base, a jitter method
 * may then move the target, and LaunchBullet casts the ray, deals damage and leaves marks. Jitter
 * and launch can be repeated for several pellets, because each jitter starts from the base again.
 * DestroyBullet comes last, as no state or timer removes the bullet.
 */
#include "projectiles/Bullet.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>

VX_PROPERTIES(CBullet){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1F601, m_penOwner, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F602, m_fDamage, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F603, m_vTarget, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F604, m_vTargetBase, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F606, m_vHitPoint, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1F608, m_iSpare, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, const_cast<CEntityPropertyEnumType *>(&DamageType_enum), 0x1F609, m_eDamageType, "",
                0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F60A, m_fBulletSize, "", 0, 0),
};
VX_COMPONENTS(CBullet){
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
};
VX_STATE_TABLE(CBullet);
VX_CLASS_RECORD(CBullet, VX_PROPERTY_COUNT(CBullet), VX_COMPONENT_COUNT(CBullet), CEntity_DLLClass, "Bullet",
                "", 502, &VxNoHook, &VxNoHook, &PrecacheBullet, &VxNoWorldHook, &VxNoWorldHook);

VX_DEFINE_EVENT(EBulletInit, EVENTCODE_EBulletInit)

namespace {

// A ray stops after this many hits, however many polygons let it through.
constexpr INDEX MaxBulletHits = 10;
// The world's water surface; its splash shows even though the ray goes on.
constexpr INDEX WaterSurface = 12;
// The longest trail, and the shortest distance that has one.
constexpr FLOAT TrailLength = 20.0f;
constexpr FLOAT MinTrailDistance = 1.0f;
const FLOAT3D Zero3D(0.0f, 0.0f, 0.0f);

// Either flag is enough: a polygon that bodies can pass, or one that stops bodies but lets shots
// through.
bool LetsBulletThrough(const CBrushPolygon &bpo) {
  return (bpo.bpo_ulFlags & (BPOF_PASSABLE | BPOF_SHOOTTHRU)) != 0;
}

// Whether the hit polygon lies in water: the sector in front of its face (where the ray came from, for a
// solid face; the water itself for the underside of a water surface).
bool InWaterSector(const CWorld &wo, const CBrushPolygon &bpo, const FLOAT3D &vHit) {
  // The hit point lies exactly on the plane between two sectors, so the test point is moved 0.01
  // along the normal to fall clearly on one side. No sector at that point counts as no water.
  const CBrushSector *pbsc = wo.GetSectorFromPoint(vHit + bpo.bpo_plPlane.Normal() * 0.01f);
  return pbsc != nullptr && (wo.GetContentType(pbsc->bsc_iContentType).ct_ulFlags & CTF_WATER) != 0;
}

} // namespace

CBullet::CBullet() = default;
CBullet::~CBullet() = default;

void CBullet::SetDefaultProperties() {
  m_penOwner = nullptr;
  m_fDamage = 0.0f;
  m_vTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vTargetBase = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vHitPoint = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_iSpare = 0;
  // The damage type and the bullet size are not part of the init event. A shooter that wants
  // another type or a thicker ray sets these fields before launching.
  m_eDamageType = DMT_BULLET;
  m_fBulletSize = 0.0f;
  CEntity::SetDefaultProperties();
}

BOOL CBullet::Main(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EBulletInit) {
    const EBulletInit &eInit = static_cast<const EBulletInit &>(ee);
    m_penOwner = eInit.penOwner;
    m_fDamage = eInit.fDamage;
  }
  InitAsVoid();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  m_iSpare = 0;
  // Idle until the creator is done with it.
  Return(StateMain, EVoid());
  return TRUE;
}

// Replaces the damage for the launches that follow. The owner's multiplier is not part of this
// number; it is applied when the ray hits.
void CBullet::SetDamage(FLOAT fDamage) {
  m_fDamage = fDamage;
}

// Aims along the bullet's own heading. The range is also the reach of the shot, since the ray ends
// at the target.
void CBullet::CalcTarget(FLOAT fRange) {
  FLOAT3D vDirection;
  AnglesToDirectionVector(GetPlacement().pl_OrientationAngle, vDirection);
  m_vTarget = GetPlacement().pl_PositionVector + vDirection * fRange;
  m_vTargetBase = m_vTarget;
}

// The target is placed on the line through the aim spot at the full range, not on the spot itself:
// for a victim 10 away and a range of 100 it lies 90 behind, so a shot that misses flies on.
void CBullet::CalcTarget(CEntity *penTarget, FLOAT fRange) {
  // The spot shooters aim at, or the target's position when it describes no body.
  FLOAT3D vAim = penTarget->GetPlacement().pl_PositionVector;
  const EntityInfo *pei = static_cast<const EntityInfo *>(penTarget->GetEntityInfo());
  if (pei != nullptr) GetEntityInfoPosition(penTarget, pei->vAimSpot, vAim);
  FLOAT3D vDirection = vAim - GetPlacement().pl_PositionVector;
  // The safe form copes with an aim spot that coincides with the muzzle, where the direction has
  // no length to divide by.
  vDirection.SafeNormalize();
  m_vTarget = GetPlacement().pl_PositionVector + vDirection * fRange;
  m_vTargetBase = m_vTarget;
}

void CBullet::CalcJitterTarget(FLOAT fR) {
  const FLOAT fZ = 2.0f * FRnd() - 1.0f;
  const ANGLE aAzimuth = 360.0f * FRnd();
  // Rounding could push the difference slightly below zero near the poles, and the root of that is
  // not a number.
  const FLOAT fRadius = std::sqrt(std::max(1.0f - fZ * fZ, 0.0f));
  const FLOAT3D vJitter =
      FLOAT3D(CosFast(aAzimuth) * fRadius, SinFast(aAzimuth) * fRadius, fZ) * (fR * FRnd());
  m_vTarget = m_vTargetBase + vJitter;
}

// Places a pellet of a fixed pattern. The offsets run along the bullet's own right and up axes, so
// the pattern turns with the shooter: an fX of 2 with a jitter of 0.5 lands between 1.5 and 2.5 to
// the right.
void CBullet::CalcJitterTargetFixed(FLOAT fX, FLOAT fY, FLOAT fJitter) {
  const FLOAT fRndX = 2.0f * FRnd() - 1.0f;
  const FLOAT fRndY = 2.0f * FRnd() - 1.0f;
  const FLOATmatrix3D &m = GetRotationMatrix();
  const FLOAT3D vX(m(1, 1), m(2, 1), m(3, 1));
  const FLOAT3D vY(m(1, 2), m(2, 2), m(3, 2));
  m_vTarget = m_vTargetBase + vX * (fX + fJitter * fRndX) + vY * (fY + fJitter * fRndY);
}

void CBullet::LaunchBullet(BOOL bSound, BOOL bTrail, BOOL) {
  // The owner is given as the ray's origin, which keeps a shooter from hitting himself at the
  // muzzle.
  CCastRay crRay(m_penOwner.get(), GetPlacement().pl_PositionVector, m_vTarget);
  // Passable polygons are hits (the bullet decides whether to go on), models by their collision boxes.
  crRay.cr_bHitBrushes = TRUE;
  crRay.cr_bHitPortals = TRUE;
  crRay.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
  crRay.cr_bPhysical = FALSE;
  crRay.cr_fTestR = m_fBulletSize;

  // The shot's own direction, not the jittered target's: damage and hit marks go along it.
  FLOAT3D vDirection;
  AnglesToDirectionVector(GetPlacement().pl_OrientationAngle, vDirection);
  CWorld &wo = *GetWorld();
  // Cleared for each launch, since one bullet can be launched several times and the trail must not
  // run to an earlier launch's hit.
  m_bLaunchHit = FALSE;

  for (INDEX iHit = 0; iHit < MaxBulletHits; iHit++) {
    if (iHit == 0)
      wo.CastRay(crRay);
    else
      wo.ContinueCast(crRay);
    if (!crRay.HasHit()) break;
    m_bLaunchHit = TRUE;

    CEntity *penHit = crRay.cr_penHit;
    if (penHit != nullptr) {
      InflictDirectDamage(penHit, m_penOwner.get(), m_eDamageType,
                          m_fDamage * GetGravixDamageMultiplier(m_penOwner.get()), crRay.cr_vHit, vDirection);
    }
    // Overwritten at each polygon the bullet goes through, so the trail ends at the last hit and
    // not at the first.
    m_vHitPoint = crRay.cr_vHit;

    // World brushes have no entity; they are brushes all the same.
    const CBrushPolygon *pbpo = crRay.cr_pbpoBrushPolygon;
    if ((penHit == nullptr || penHit->GetRenderType() == RT_BRUSH) && pbpo != nullptr) {
      const INDEX iSurface = pbpo->bpo_iSurfaceType;
      FLOAT3D vNormal = pbpo->bpo_plPlane.Normal();
      BulletHitType bhtType = BulletHitForSurface(iSurface);
      if (InWaterSector(wo, *pbpo, crRay.cr_vHit)) {
        if (iSurface == WaterSurface) {
          bhtType = BHT_WATER;
          // The normal of this polygon points into the water here, so it is turned round to let
          // the splash rise out of it.
          vNormal = -vNormal;
        } else {
          bhtType = BHT_UNDERWATER;
        }
      }
      // Marks appear where the bullet stops. Of the polygons it goes through, only the water
      // surface gets one.
      const bool bThrough = LetsBulletThrough(*pbpo);
      if (!bThrough || iSurface == WaterSurface)
        SpawnBulletHitEffect(this, bhtType, bSound, vNormal, crRay.cr_vHit, vDirection, Zero3D);
      if (bThrough) continue;
      break;
    }

    // A model is never shot through; a body of flesh bleeds onto the wall behind it.
    const EntityInfo *pei =
        penHit != nullptr ? static_cast<const EntityInfo *>(penHit->GetEntityInfo()) : nullptr;
    if (pei != nullptr && pei->iBodyType == EIBT_FLESH) {
      // Kept before the ray goes on, because ContinueCast overwrites the hit data with that of the
      // wall.
      const FLOAT3D vEntry = crRay.cr_vHit;
      wo.ContinueCast(crRay);
      // Both stay zero when no wall lies behind the body within the ray's reach. Otherwise the
      // distance runs from the entry point to the wall.
      FLOAT3D vDistance = Zero3D, vNormal = Zero3D;
      if (crRay.HasHit() && crRay.cr_pbpoBrushPolygon != nullptr &&
          (crRay.cr_penHit == nullptr || crRay.cr_penHit->GetRenderType() == RT_BRUSH)) {
        vDistance = crRay.cr_vHit - vEntry;
        vNormal = crRay.cr_pbpoBrushPolygon->bpo_plPlane.Normal();
      }
      const BulletHitType bhtBlood =
          (IsOfClass(penHit, CLASSNAME_ZEROZ) || IsOfClass(penHit, CLASSNAME_BEAST)) ? BHT_FLESHGREEN
                                                                                     : BHT_FLESH;
      SpawnBulletHitEffect(this, bhtBlood, bSound, vNormal, crRay.cr_vHit, vDirection, vDistance);
    }
    break;
  }

  if (bTrail) SpawnTrail();
}

void CBullet::SpawnTrail() {
  const FLOAT3D vSource = GetPlacement().pl_PositionVector;
  // A launch that hit nothing runs its trail to where it was aimed.
  const FLOAT3D vEnd = m_bLaunchHit ? m_vHitPoint : m_vTarget;
  const FLOAT3D vDelta = vEnd - vSource;
  const FLOAT fDistance = vDelta.Length();
  // Also guards the divisions by the distance below.
  if (fDistance < MinTrailDistance) return;

  const FLOAT fLength = std::min(TrailLength, fDistance);
  FLOAT3D vStart = vSource;
  // The start is drawn so that the whole trail fits into the path: over a distance of 100 a trail
  // of 20 starts between 0 and 80. A path of 20 or less is covered from the muzzle on.
  if (fLength < fDistance) vStart = LerpVector(vSource, vEnd, FRnd() * (fDistance - fLength) / fDistance);

  ESpawnEffect eTrail;
  eTrail.betType = BET_BULLETTRAIL;
  eTrail.vNormal = vDelta / fDistance;
  eTrail.vStretch = FLOAT3D(0.1f, fLength, 1.0f);
  // Low saturation and high brightness make a pale streak, and the random values keep a burst from
  // looking uniform.
  const UBYTE ubH = (UBYTE)(FRnd() * 32.0f + 8.0f);
  const UBYTE ubS = (UBYTE)(FRnd() * 32.0f + 8.0f);
  const UBYTE ubV = (UBYTE)(FRnd() * 32.0f + 224.0f);
  const UBYTE ubA = (UBYTE)(FRnd() * 128.0f + 32.0f);
  eTrail.colMultiplier = HSVToColor(ubH, ubS, ubV) | ubA;

  FLOAT3D vAim = m_vTarget - vSource;
  vAim.SafeNormalize();
  CEntity *penTrail = CreateEntity(CPlacement3D(vStart - vAim * 0.1f, GetPlacement().pl_OrientationAngle),
                                   CLASS_BASIC_EFFECT);
  if (penTrail != nullptr) penTrail->Initialize(eTrail);
}

void CBullet::DestroyBullet() {
  Destroy();
}

void PrecacheBullet(CDLLEntityClass *pdec, INDEX) {
  // The effect type goes along as the user value, so that the effect class can load the resources
  // of that type alone.
  for (BasicEffectType bet :
       {BET_BULLETSTAINSTONE, BET_BULLETSTAINSAND, BET_BULLETSTAINREDSAND, BET_BULLETSTAINWATER,
        BET_BULLETSTAINSTONENOSOUND, BET_BULLETSTAINSANDNOSOUND, BET_BULLETSTAINREDSANDNOSOUND,
        BET_BULLETSTAINWATERNOSOUND, BET_BLOODSPILL, BET_BULLETTRAIL})
    pdec->PrecacheClass(CBullet::CLASS_BASIC_EFFECT, bet);
}
