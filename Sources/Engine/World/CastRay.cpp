#include "SegmentPieces.h"

#include <Engine/World/CastRay.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/World.h>

#include <algorithm>

namespace {

// Clips a thick segment against planes grown by fRadius; the entering plane and fraction.
bool ClipThick(const FLOATplane3D *apl, size_t ctPlanes, const FLOAT3D &a, const FLOAT3D &b, FLOAT fRadius,
               FLOAT &fFraction, FLOATplane3D &plHit) {
  FLOAT t0 = 0.0f, t1 = 1.0f;
  bool bEntered = false;
  for (size_t i = 0; i < ctPlanes; i++) {
    const FLOATplane3D &pl = apl[i];
    const FLOAT d0 = pl.PointDistance(a) - fRadius, d1 = pl.PointDistance(b) - fRadius;
    if (d0 > 0.0f && d1 > 0.0f) return false;
    if (d0 <= 0.0f && d1 <= 0.0f) continue;
    const FLOAT t = d0 / (d0 - d1);
    if (d0 > 0.0f) {
      if (t >= t0) {
        t0 = t;
        plHit = pl;
        bEntered = true;
      }
    } else {
      t1 = Min(t1, t);
    }
  }
  // A ray starting inside a solid hits nothing there: it sees out of it.
  if (!bEntered || t0 > t1) return false;
  fFraction = t0;
  return true;
}

bool RayHitsEntities(const CCastRay &cr, const CEntity *pen) {
  if (cr.cr_ttHitModels == CCastRay::TT_NONE || !EntityHasShape(pen) || pen == cr.cr_penOrigin) return false;
  // Rays go through see-through entities (the effects that hits leave).
  if (pen->GetFlags() & ENF_SEETHROUGH) return false;
  if ((pen->GetCollisionFlags() & ECF_IS_MASK) != 0) return true;
  if (cr.cr_bPhysical) return false;
  const RenderType rt = pen->GetRenderType();
  return rt == RT_MODEL || rt == RT_MODELINSTANCE;
}

// The brushes (in the world's order) and the entities (in creation order) the ray may hit: the cells along
// it, or everything when the world does not accelerate its queries (then false).
bool RayCandidates(CWorld &wo, const CCastRay &cr, std::vector<CBrush *> &apbr,
                   std::vector<CEntity *> &apen) {
  const FLOAT3D a = cr.cr_vOrigin, b = cr.cr_vTarget;
  const FLOAT fRadius = cr.cr_fTestR;
  const bool bAccelerated = wo.wo_bAcceleratedQueries && fRadius >= 0.0f && fRadius < 1e30f;
  apbr.clear();
  if (bAccelerated && wo.wo_bgBrushGrid.Count() == (INDEX)wo.wo_abrBrushes.size()) {
    static thread_local std::vector<INDEX> aiBrushes;
    if (fRadius == 0.0f) {
      wo.wo_bgBrushGrid.FindCandidatesAlong(a, b, aiBrushes);
    } else {
      // A thick ray can enter a brush's grown planes outside its grown bounds, at a sharp edge: every brush
      // the ray's box touches stays a candidate.
      FLOATaabbox3D boxRay(a, b);
      boxRay.Expand(fRadius);
      wo.wo_bgBrushGrid.FindCandidates(boxRay, aiBrushes);
    }
    for (INDEX iBrush : aiBrushes)
      apbr.push_back(wo.wo_abrBrushes[(size_t)iBrush].get());
  } else {
    for (auto &pbr : wo.wo_abrBrushes)
      apbr.push_back(pbr.get());
  }
  if (bAccelerated) {
    wo.wo_sgGrid.RefreshBoxes(wo.wo_iTick);
    wo.wo_sgGrid.FindCandidatesAlong(a, b, fRadius, apen, !CollisionBoxProviderInstalled());
  } else {
    apen = wo.wo_apenEntities;
  }
  return bAccelerated;
}

void Cast(CWorld &wo, CCastRay &cr) {
  const FLOAT3D a = cr.cr_vOrigin, b = cr.cr_vTarget;
  const FLOAT fLength = (b - a).Length();
  cr.cr_vDirection = b - a;
  cr.cr_vDirection.SafeNormalize();
  cr.cr_penHit = nullptr;
  cr.cr_pbpoBrushPolygon = nullptr;
  cr.cr_fHitDistance = fLength;
  cr.cr_vHit = b;
  cr.cr_ctCasts++;
  if (fLength <= 0.0f) return;
  FLOAT fBest = 1.0f;
  const FLOAT fSkip = cr.cr_fContinueFrom / fLength;
  // A cast calls nothing that casts again, so its candidate lists keep their storage from one cast to the
  // next.
  static thread_local std::vector<CBrush *> apbr;
  static thread_local std::vector<CEntity *> apen;
  const bool bAccelerated = RayCandidates(wo, cr, apbr, apen);
  // A thin ray meets a brush only inside its bounds; most candidates along a long ray are passed by.
  const bool bThin = bAccelerated && cr.cr_fTestR == 0.0f;
  const CSegmentBoxTest sbtThin(a, b, 0.0f);
  if (cr.cr_bHitBrushes) {
    for (CBrush *pbr : apbr) {
      CEntity *penOwner = pbr->br_penEntity.get();
      if (penOwner != nullptr && (penOwner->IsDestroyed() || penOwner == cr.cr_penOrigin)) continue;
      pbr->UpdatePlacement();
      FLOATaabbox3D boxRay(a, b);
      boxRay.Expand(cr.cr_fTestR);
      if (!pbr->GetBounds().HasContactWith(boxRay)) continue;
      if (bThin && !sbtThin.MayTouch(pbr->GetBounds())) continue;
      // Enter faces one by one: a passable face lets the ray into the brush, so it is tested face by face.
      FLOAT fFraction;
      FLOATplane3D pl;
      const std::vector<FLOATplane3D> &aplBrush = pbr->br_chWorld.ch_aplPlanes;
      if (!ClipThick(aplBrush.data(), aplBrush.size(), a, b, cr.cr_fTestR, fFraction, pl)) continue;
      const CBrushPolygon *pbpo = pbr->PolygonByNormal(pl.Normal());
      if (pbpo == nullptr || fFraction < fSkip || fFraction >= fBest) continue;
      if (!cr.cr_bHitPortals && (pbpo->bpo_ulFlags & (BPOF_PASSABLE | BPOF_SHOOTTHRU)) != 0) continue;
      if (std::find(cr.cr_apbpoPassed.begin(), cr.cr_apbpoPassed.end(), pbpo) != cr.cr_apbpoPassed.end())
        continue;
      fBest = fFraction;
      cr.cr_penHit = penOwner;
      cr.cr_pbpoBrushPolygon = const_cast<CBrushPolygon *>(pbpo);
      cr.cr_plHitPlane = pbpo->bpo_plPlane;
    }
  }
  for (CEntity *pen : apen) {
    if (!RayHitsEntities(cr, pen)) continue;
    if (std::find(cr.cr_apenPassed.begin(), cr.cr_apenPassed.end(), pen) != cr.cr_apenPassed.end()) continue;
    FLOATaabbox3D box =
        cr.cr_ttHitModels == CCastRay::TT_FULL ? pen->GetBoundingBox() : pen->GetCollisionBoxAbsolute();
    if (box.IsEmpty() || box.Size() == FLOAT3D()) box = pen->GetCollisionBoxAbsolute();
    FLOAT fRadius = cr.cr_fTestR;
    if (cr.cr_ttHitModels == CCastRay::TT_SIMPLE) {
      // The sphere around the box: a cube of the sphere's radius, widened by the test radius.
      const FLOAT3D vCenter = box.Center();
      const FLOAT fSphere = box.Size().Length() * 0.5f;
      const FLOAT fToLine = ((vCenter - a) - cr.cr_vDirection * ((vCenter - a) % cr.cr_vDirection)).Length();
      if (fToLine > fSphere + fRadius) continue;
    }
    FLOAT fFraction;
    FLOATplane3D pl;
    if (!CastSegmentAgainstBox(a, b, fRadius, box, fFraction, pl)) continue;
    if (fFraction < fSkip || fFraction >= fBest) continue;
    fBest = fFraction;
    cr.cr_penHit = pen;
    cr.cr_pbpoBrushPolygon = nullptr;
    cr.cr_plHitPlane = pl;
  }
  if (cr.HasHit()) {
    cr.cr_fHitDistance = fBest * fLength;
    cr.cr_vHit = a + (b - a) * fBest;
  }
}

} // namespace

CCastRay::CCastRay(CEntity *penOrigin, const FLOAT3D &vOrigin, const FLOAT3D &vTarget)
    : cr_penOrigin(penOrigin), cr_vOrigin(vOrigin), cr_vTarget(vTarget) {
  cr_fMaxDistance = (vTarget - vOrigin).Length();
}

CCastRay::CCastRay(CEntity *penOrigin, const CPlacement3D &plOrigin, FLOAT fMaxTestDistance)
    : cr_penOrigin(penOrigin), cr_vOrigin(plOrigin.pl_PositionVector) {
  FLOAT3D vDirection;
  plOrigin.GetDirectionVector(vDirection);
  cr_vTarget = cr_vOrigin + vDirection * fMaxTestDistance;
  cr_fMaxDistance = fMaxTestDistance;
}

bool CastSegmentAgainstBox(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fRadius, const FLOATaabbox3D &box,
                           FLOAT &fFraction, FLOATplane3D &plHit) {
  FLOATplane3D apl[6];
  CConvexHull::BoxPlanes(box, apl);
  return ClipThick(apl, 6, vFrom, vTo, fRadius, fFraction, plHit);
}

void CWorld::CastRay(CCastRay &crRay) {
  crRay.cr_apenPassed.clear();
  crRay.cr_apbpoPassed.clear();
  crRay.cr_fContinueFrom = 0.0f;
  crRay.cr_ctCasts = 0;
  Cast(*this, crRay);
}

void CWorld::ContinueCast(CCastRay &crRay) {
  if (!crRay.HasHit()) return;
  if (crRay.cr_pbpoBrushPolygon != nullptr) {
    crRay.cr_apbpoPassed.push_back(crRay.cr_pbpoBrushPolygon);
  } else {
    crRay.cr_apenPassed.push_back(crRay.cr_penHit);
  }
  crRay.cr_fContinueFrom = crRay.cr_fHitDistance;
  Cast(*this, crRay);
}
