#include "SegmentPieces.h"

#include <Engine/World/CastRay.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>

namespace {

// One plane of a clip by the distances of the segment's ends (grown by the radius): whether the segment lies
// wholly in front of it, enters through it (raising t0) or neither (an exit lowers t1).
enum class EClip { Out, Keep, Enter };
inline EClip ClipByPlane(FLOAT d0, FLOAT d1, FLOAT &t0, FLOAT &t1) {
  if (d0 > 0.0f && d1 > 0.0f) return EClip::Out;
  if (d0 <= 0.0f && d1 <= 0.0f) return EClip::Keep;
  const FLOAT t = d0 / (d0 - d1);
  if (d0 > 0.0f) {
    if (t < t0) return EClip::Keep;
    t0 = t;
    return EClip::Enter;
  }
  t1 = Min(t1, t);
  return EClip::Keep;
}

// Clips a thick segment against planes grown by fRadius; the entering plane and fraction.
bool ClipThick(const FLOATplane3D *apl, size_t ctPlanes, const FLOAT3D &a, const FLOAT3D &b, FLOAT fRadius,
               FLOAT &fFraction, FLOATplane3D &plHit) {
  FLOAT t0 = 0.0f, t1 = 1.0f;
  bool bEntered = false;
  for (size_t i = 0; i < ctPlanes; i++) {
    const FLOATplane3D &pl = apl[i];
    const EClip ec = ClipByPlane(pl.PointDistance(a) - fRadius, pl.PointDistance(b) - fRadius, t0, t1);
    if (ec == EClip::Out) return false;
    if (ec == EClip::Enter) {
      plHit = pl;
      bEntered = true;
    }
  }
  // A ray starting inside a solid hits nothing there: it sees out of it.
  if (!bEntered || t0 > t1) return false;
  fFraction = t0;
  return true;
}

// ClipThick against an axis-aligned box hull (CConvexHull::ch_bAxisBox) with finite ends: each plane's
// distance is a coordinate (negated for a minus plane) less the plane's distance, as the dot product gives
// it but for the sign of a zero, so the planes are taken in the same order with the same values.
bool ClipThickAxisBox(const CConvexHull &ch, const FLOAT3D &a, const FLOAT3D &b, FLOAT fRadius,
                      FLOAT &fFraction, FLOATplane3D &plHit) {
  FLOAT t0 = 0.0f, t1 = 1.0f;
  INDEX iEntered = -1;
  for (INDEX i = 0; i < 6; i++) {
    const INDEX iAxis = i / 2;
    const bool bPlus = (i & 1) == 0;
    const FLOAT fPlane = bPlus ? ch.ch_afAxisBoxPlus[iAxis] : ch.ch_afAxisBoxMinus[iAxis];
    const FLOAT fA = bPlus ? a.vector[iAxis] : -a.vector[iAxis];
    const FLOAT fB = bPlus ? b.vector[iAxis] : -b.vector[iAxis];
    const EClip ec = ClipByPlane((fA - fPlane) - fRadius, (fB - fPlane) - fRadius, t0, t1);
    if (ec == EClip::Out) return false;
    if (ec == EClip::Enter) iEntered = i;
  }
  if (iEntered < 0 || t0 > t1) return false;
  fFraction = t0;
  plHit = ch.ch_aplPlanes[(size_t)iEntered];
  return true;
}

bool AllFinite(const FLOAT3D &v) {
  return std::isfinite(v.vector[0]) && std::isfinite(v.vector[1]) && std::isfinite(v.vector[2]);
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

// The nearest hit so far. A scan meets brushes in the world's order, then entities in creation order, and
// keeps the first of equally near hits: so a brush wins over an entity, and a lower index or creation order
// over a higher one, whatever order the candidates are tested in.
struct CRayBest {
  FLOAT rb_fFraction = 1.0f;
  // 0 for a brush, 1 for an entity, 2 for none.
  INDEX rb_iKind = 2;
  ULONG rb_ulOrder = 0;
  CEntity *rb_penHit = nullptr;
  const CBrushPolygon *rb_pbpoHit = nullptr;
  FLOATplane3D rb_plHit;

  bool Beats(FLOAT fFraction, INDEX iKind, ULONG ulOrder) const {
    // Nothing at the ray's end or beyond is hit.
    if (fFraction != rb_fFraction || rb_iKind == 2) return fFraction < rb_fFraction;
    if (iKind != rb_iKind) return iKind < rb_iKind;
    return ulOrder < rb_ulOrder;
  }
  void Take(FLOAT fFraction, INDEX iKind, ULONG ulOrder, CEntity *pen, const CBrushPolygon *pbpo,
            const FLOATplane3D &pl) {
    rb_fFraction = fFraction;
    rb_iKind = iKind;
    rb_ulOrder = ulOrder;
    rb_penHit = pen;
    rb_pbpoHit = pbpo;
    rb_plHit = pl;
  }
};

// What one ray tests each candidate with.
struct CRayTest {
  const CCastRay &rt_cr;
  FLOAT3D rt_vFrom, rt_vTo;
  // Fractions below this are passed (a continued cast).
  FLOAT rt_fSkip;
  FLOATaabbox3D rt_boxRay;
  // Set when the candidates came from the grids: a thin ray then leaves out brushes it plainly misses.
  bool rt_bThin;
  CSegmentBoxTest rt_sbtThin;
  // Both ends finite: brushes that are axis-aligned boxes take the shortcut.
  bool rt_bFiniteEnds;

  CRayTest(const CCastRay &cr, FLOAT fSkip, bool bAccelerated)
      : rt_cr(cr), rt_vFrom(cr.cr_vOrigin), rt_vTo(cr.cr_vTarget), rt_fSkip(fSkip),
        rt_boxRay(cr.cr_vOrigin, cr.cr_vTarget), rt_bThin(bAccelerated && cr.cr_fTestR == 0.0f),
        rt_sbtThin(cr.cr_vOrigin, cr.cr_vTarget, 0.0f),
        rt_bFiniteEnds(AllFinite(cr.cr_vOrigin) && AllFinite(cr.cr_vTarget)) {
    rt_boxRay.Expand(cr.cr_fTestR);
  }

  void Brush(CBrush *pbr, ULONG ulIndex, CRayBest &rb) const {
    CEntity *penOwner = pbr->br_penEntity.get();
    if (penOwner != nullptr && (penOwner->IsDestroyed() || penOwner == rt_cr.cr_penOrigin)) return;
    // The remains of a blown-up brush are not there for rays.
    if (penOwner != nullptr && (penOwner->GetFlags() & ENF_HIDDEN) != 0) return;
    // Field brushes are volumes that rays do not see.
    if (penOwner != nullptr && penOwner->GetRenderType() == RT_FIELDBRUSH) return;
    pbr->UpdatePlacement();
    if (!pbr->GetBounds().HasContactWith(rt_boxRay)) return;
    // A thin ray meets a brush only inside its bounds; most candidates along a long ray are passed by.
    if (rt_bThin && !rt_sbtThin.MayTouch(pbr->GetBounds())) return;
    // Enter faces one by one: a passable face lets the ray into the brush, so it is tested face by face.
    FLOAT fFraction;
    FLOATplane3D pl;
    const CConvexHull &ch = pbr->br_chWorld;
    if (ch.ch_bAxisBox && rt_bFiniteEnds) {
      if (!ClipThickAxisBox(ch, rt_vFrom, rt_vTo, rt_cr.cr_fTestR, fFraction, pl)) return;
    } else if (!ClipThick(ch.ch_aplPlanes.data(), ch.ch_aplPlanes.size(), rt_vFrom, rt_vTo, rt_cr.cr_fTestR,
                          fFraction, pl)) {
      return;
    }
    const CBrushPolygon *pbpo = pbr->PolygonByNormal(pl.Normal());
    if (pbpo == nullptr || fFraction < rt_fSkip || !rb.Beats(fFraction, 0, ulIndex)) return;
    if (!rt_cr.cr_bHitPortals && (pbpo->bpo_ulFlags & (BPOF_PASSABLE | BPOF_SHOOTTHRU)) != 0) return;
    const auto &apbpoPassed = rt_cr.cr_apbpoPassed;
    if (std::find(apbpoPassed.begin(), apbpoPassed.end(), pbpo) != apbpoPassed.end()) return;
    rb.Take(fFraction, 0, ulIndex, penOwner, pbpo, pbpo->bpo_plPlane);
  }

  void Entity(CEntity *pen, ULONG ulOrder, CRayBest &rb) const {
    const CCastRay &cr = rt_cr;
    if (!RayHitsEntities(cr, pen)) return;
    if (std::find(cr.cr_apenPassed.begin(), cr.cr_apenPassed.end(), pen) != cr.cr_apenPassed.end()) return;
    FLOATaabbox3D box =
        cr.cr_ttHitModels == CCastRay::TT_FULL ? pen->GetBoundingBox() : pen->GetCollisionBoxAbsolute();
    if (box.IsEmpty() || box.Size() == FLOAT3D()) box = pen->GetCollisionBoxAbsolute();
    const FLOAT fRadius = cr.cr_fTestR;
    if (cr.cr_ttHitModels == CCastRay::TT_SIMPLE) {
      // The sphere around the box: a cube of the sphere's radius, widened by the test radius.
      const FLOAT3D vCenter = box.Center();
      const FLOAT fSphere = box.Size().Length() * 0.5f;
      const FLOAT fToLine =
          ((vCenter - rt_vFrom) - cr.cr_vDirection * ((vCenter - rt_vFrom) % cr.cr_vDirection)).Length();
      if (fToLine > fSphere + fRadius) return;
    }
    FLOAT fFraction;
    FLOATplane3D pl;
    if (!CastSegmentAgainstBox(rt_vFrom, rt_vTo, fRadius, box, fFraction, pl)) return;
    if (fFraction < rt_fSkip || !rb.Beats(fFraction, 1, ulOrder)) return;
    rb.Take(fFraction, 1, ulOrder, pen, nullptr, pl);
  }
};

// A thin ray walked through the grids piece by piece from its origin, testing what each piece meets first.
// Whatever a ray hits lies in the cells of the piece where it hits, so once the nearest hit lies before a
// piece's end nothing met later can come nearer, and the walk stops. False, with nothing tested, when the
// ray cannot be walked.
bool CastAlongPieces(CWorld &wo, const CRayTest &rt, CRayBest &rb) {
  const CCastRay &cr = rt.rt_cr;
  const FLOAT3D vDelta = rt.rt_vTo - rt.rt_vFrom;
  const FLOAT fLength = vDelta.Length();
  // A hit this far before a piece's end is surely met by then: the pieces' margin, less the rounding.
  const FLOAT fSureFraction = SEGMENT_PIECE_MARGIN * 0.5f / fLength;
  static thread_local std::vector<FLOATaabbox3D> aboxPieces;
  aboxPieces.clear();
  if (!ForEachSegmentPiece(rt.rt_vFrom, rt.rt_vTo, CSpatialGrid::CellSize, 0.0f,
                           [](const FLOATaabbox3D &box) { aboxPieces.push_back(box); })) {
    return false;
  }
  // Both grids take a piece's cells in cells of one size, told once for both.
  static_assert(CSpatialGrid::CellSize == CBrushGrid::CellSize);
  static thread_local std::vector<CCellRange> acrPieces;
  acrPieces.resize(aboxPieces.size());
  for (size_t i = 0; i < aboxPieces.size(); i++) {
    if (!CellRangeForBox(aboxPieces[i], CSpatialGrid::CellSize, 0, acrPieces[i])) return false;
  }
  wo.wo_sgGrid.RefreshBoxes();
  const bool bKnownBoxes = !CollisionBoxProviderInstalled();
  // The walk takes only the entities the ray can hit (RayHitsEntities): none when it tests no models, those
  // with collision classes when it is physical.
  const bool bEntities = cr.cr_ttHitModels != CCastRay::TT_NONE;
  const bool bCollidersOnly = cr.cr_bPhysical != FALSE;
  static thread_local std::vector<INDEX> aiBrushes;
  static thread_local std::vector<CEntity *> apen;
  const INDEX ctPieces = (INDEX)aboxPieces.size();
  for (INDEX iPiece = 0; iPiece < ctPieces; iPiece++) {
    const CCellRange &crPiece = acrPieces[(size_t)iPiece];
    aiBrushes.clear();
    apen.clear();
    wo.wo_bgBrushGrid.TakeAlongPiece(crPiece, iPiece == 0, aiBrushes);
    if (bEntities)
      wo.wo_sgGrid.TakeAlongPiece(crPiece, iPiece == 0, rt.rt_sbtThin, bKnownBoxes, apen, bCollidersOnly);
    if (cr.cr_bHitBrushes) {
      for (INDEX iBrush : aiBrushes)
        rt.Brush(wo.wo_abrBrushes[(size_t)iBrush].get(), (ULONG)iBrush, rb);
    }
    for (CEntity *pen : apen)
      rt.Entity(pen, wo.wo_sgGrid.CreationOrder(pen), rb);
    if (rb.rb_fFraction < (FLOAT)(iPiece + 1) / (FLOAT)ctPieces - fSureFraction) break;
  }
  wo.wo_bgBrushGrid.EndWalk();
  wo.wo_sgGrid.EndWalk();
  return true;
}

// The brushes (in the world's order, by index) and the entities (in creation order) the ray may hit: the
// cells along it, or everything when the world does not accelerate its queries (then false).
bool RayCandidates(CWorld &wo, const CCastRay &cr, std::vector<INDEX> &aiBrushes,
                   std::vector<CEntity *> &apen) {
  const FLOAT3D a = cr.cr_vOrigin, b = cr.cr_vTarget;
  const FLOAT fRadius = cr.cr_fTestR;
  const bool bAccelerated = wo.wo_bAcceleratedQueries && fRadius >= 0.0f && fRadius < 1e30f;
  aiBrushes.clear();
  if (bAccelerated && wo.wo_bgBrushGrid.Count() == (INDEX)wo.wo_abrBrushes.size()) {
    if (fRadius == 0.0f) {
      wo.wo_bgBrushGrid.FindCandidatesAlong(a, b, aiBrushes);
    } else {
      // A thick ray can enter a brush's grown planes outside its grown bounds, at a sharp edge: every brush
      // the ray's box touches stays a candidate.
      FLOATaabbox3D boxRay(a, b);
      boxRay.Expand(fRadius);
      wo.wo_bgBrushGrid.FindCandidates(boxRay, aiBrushes);
    }
  } else {
    for (INDEX i = 0; i < (INDEX)wo.wo_abrBrushes.size(); i++)
      aiBrushes.push_back(i);
  }
  if (bAccelerated) {
    wo.wo_sgGrid.RefreshBoxes();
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
  const FLOAT fSkip = cr.cr_fContinueFrom / fLength;
  CRayBest rb;
  const bool bWalkable = wo.wo_bAcceleratedQueries && cr.cr_fTestR == 0.0f &&
                         wo.wo_bgBrushGrid.Count() == (INDEX)wo.wo_abrBrushes.size();
  if (!bWalkable || !CastAlongPieces(wo, CRayTest(cr, fSkip, true), rb)) {
    // A cast calls nothing that casts again, so its candidate lists keep their storage from one cast to the
    // next.
    static thread_local std::vector<INDEX> aiBrushes;
    static thread_local std::vector<CEntity *> apen;
    const bool bAccelerated = RayCandidates(wo, cr, aiBrushes, apen);
    const CRayTest rt(cr, fSkip, bAccelerated);
    if (cr.cr_bHitBrushes) {
      for (INDEX iBrush : aiBrushes)
        rt.Brush(wo.wo_abrBrushes[(size_t)iBrush].get(), (ULONG)iBrush, rb);
    }
    for (size_t i = 0; i < apen.size(); i++)
      rt.Entity(apen[i], (ULONG)i, rb);
  }
  if (rb.rb_iKind != 2) {
    cr.cr_penHit = rb.rb_penHit;
    cr.cr_pbpoBrushPolygon = const_cast<CBrushPolygon *>(rb.rb_pbpoHit);
    cr.cr_plHitPlane = rb.rb_plHit;
    cr.cr_fHitDistance = rb.rb_fFraction * fLength;
    cr.cr_vHit = a + (b - a) * rb.rb_fFraction;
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
