/*
 * Turns convex volumes given by planes into corners, bounds and polygons, and keeps them in step
 * with the entity that carries them. A hull is built once in local space; each placement
 * transforms it into a world hull, from which the brush's polygons are cut. Face, plane and
 * polygon with the same index belong together throughout, so no step may reorder or drop one. What
 * FindBevelPlanes derives depends on both planes and bounds, so it runs last whenever a hull is
 * filled.
 */
#include <Engine/Base/Console.h>
#include <Engine/Entities/Entity.h>
#include <Engine/World/Brush.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The tolerance for a corner to count as inside the planes and for two corners to count as one;
// RebuildPolygons allows four times as much.
constexpr FLOAT fVertexEpsilon = 1e-3f;

// The point where three planes meet; false when two of them are parallel.
bool IntersectPlanes(const FLOATplane3D &pl0, const FLOATplane3D &pl1, const FLOATplane3D &pl2, FLOAT3D &v) {
  // Between vectors * is the cross product and % the dot product. The sums are done in double,
  // since nearly parallel planes leave a small determinant to divide by.
  const DOUBLE3D n0(pl0.Normal()), n1(pl1.Normal()), n2(pl2.Normal());
  const DOUBLE3D c12 = n1 * n2;
  const DOUBLE fDet = n0 % c12;
  // The determinant is also near zero when the three normals lie in one plane without being
  // parallel, as with the sides of a prism.
  if (std::fabs(fDet) < 1e-9) return false;
  // Cramer's rule: for the planes x = 2, y = 3 and z = 4 the determinant is 1 and the sum is (2,
  // 3, 4).
  const DOUBLE3D vSum = c12 * DOUBLE(pl0.pl_distance) + (n2 * n0) * DOUBLE(pl1.pl_distance) +
                        (n0 * n1) * DOUBLE(pl2.pl_distance);
  v = FLOAT3D(vSum / fDet);
  return true;
}

// Rotates the normal and moves one point of the plane, from which the new distance follows. Normal
// times distance is a point of the plane only while the normal has unit length.
FLOATplane3D TransformPlane(const FLOATplane3D &pl, const CPlacement3D &plFrame, const FLOATmatrix3D &m) {
  const FLOAT3D vNormal = m * pl.Normal();
  const FLOAT3D vPoint = plFrame.pl_PositionVector + m * (pl.Normal() * pl.pl_distance);
  return FLOATplane3D(vNormal, vPoint);
}

// Planes keep their order, which RebuildPolygons relies on. The bounds are gathered from the moved
// corners, as turning the old box would give a looser one.
CConvexHull TransformHull(const CConvexHull &ch, const CPlacement3D &pl, const FLOATmatrix3D &m) {
  CConvexHull chWorld;
  for (const FLOATplane3D &plLocal : ch.ch_aplPlanes)
    chWorld.ch_aplPlanes.push_back(TransformPlane(plLocal, pl, m));
  for (const FLOAT3D &v : ch.ch_avVertices) {
    chWorld.ch_avVertices.push_back(pl.pl_PositionVector + m * v);
    chWorld.ch_boxBounds |= chWorld.ch_avVertices.back();
  }
  chWorld.FindBevelPlanes();
  return chWorld;
}

// Without an entity the local hull is placed by a default placement and no rotation.
void PlacementMatrix(const CEntity *pen, CPlacement3D &pl, FLOATmatrix3D &m) {
  if (pen == nullptr) {
    pl = CPlacement3D();
    m = FLOATmatrix3D::Identity();
  } else {
    pl = pen->GetPlacement();
    m = pen->GetRotationMatrix();
  }
}

// Planes four at a time as lanes: the normals' x, y and z, then the distances; the lanes past the last zero.
void PlaneLanes(const std::vector<FLOATplane3D> &apl, std::vector<FLOAT> &afLanes) {
  // Rounded up to whole batches of 16 floats: six planes take two batches, 32 floats. Plane 5 then
  // has its x at 17, y at 21, z at 25 and distance at 29.
  afLanes.assign((apl.size() + 3) / 4 * 16, 0.0f);
  for (size_t iPlane = 0; iPlane < apl.size(); iPlane++) {
    FLOAT *pfBatch = &afLanes[iPlane / 4 * 16 + iPlane % 4];
    for (size_t i = 0; i < 3; i++)
      pfBatch[4 * i] = apl[iPlane].vector[i];
    pfBatch[12] = apl[iPlane].pl_distance;
  }
}

} // namespace

// Tries every three planes and keeps the points that no other plane cuts off: a cube has 20 such
// triples, 12 with a parallel pair and 8 that give its corners. The hull is overwritten even when
// the result is false, so callers build into a local one.
bool CConvexHull::Build(const std::vector<FLOATplane3D> &aplPlanes) {
  ch_aplPlanes = aplPlanes;
  // The vertices are found with the new planes, not by the box form of the old ones.
  ch_bAxisBox = false;
  ch_avVertices.clear();
  ch_boxBounds.SetToEmpty();
  const size_t ct = aplPlanes.size();
  for (size_t i = 0; i < ct; i++) {
    for (size_t j = i + 1; j < ct; j++) {
      for (size_t k = j + 1; k < ct; k++) {
        FLOAT3D v;
        if (!IntersectPlanes(aplPlanes[i], aplPlanes[j], aplPlanes[k], v) || !IsInside(v, fVertexEpsilon))
          continue;
        // More than three planes can meet in one corner, as at the tip of a pyramid, and each
        // triple of them finds it again.
        const bool bKnown = std::any_of(ch_avVertices.begin(), ch_avVertices.end(), [&](const FLOAT3D &vOld) {
          return (vOld - v).MaxNorm() < fVertexEpsilon;
        });
        if (bKnown) continue;
        ch_avVertices.push_back(v);
        ch_boxBounds |= v;
      }
    }
  }
  FindBevelPlanes();
  // Fewer than four corners, or bounds flat along an axis, enclose no volume.
  if (ch_avVertices.size() < 4) return false;
  const FLOAT3D vSize = ch_boxBounds.Size();
  return vSize(1) > 0.0f && vSize(2) > 0.0f && vSize(3) > 0.0f;
}

// A positive fEpsilon grows the hull by that much and a point on a plane counts as inside. Without
// planes every point is inside.
bool CConvexHull::IsInside(const FLOAT3D &vPoint, FLOAT fEpsilon) const {
  // An axis-aligned box: with a finite point each plane's distance is the coordinate (negated for a minus
  // plane) less the plane's distance, as the dot product gives it, but for the sign of a zero.
  if (ch_bAxisBox && std::isfinite(vPoint.vector[0]) && std::isfinite(vPoint.vector[1]) &&
      std::isfinite(vPoint.vector[2])) {
    for (int i = 0; i < 3; i++) {
      if (vPoint.vector[i] - ch_afAxisBoxPlus[i] > fEpsilon) return false;
      if (-vPoint.vector[i] - ch_afAxisBoxMinus[i] > fEpsilon) return false;
    }
    return true;
  }
  for (const FLOATplane3D &pl : ch_aplPlanes) {
    if (pl.PointDistance(vPoint) > fEpsilon) return false;
  }
  return true;
}

// Finds which sides of the bounds are not already planes of the hull (the bevels), lays both sets
// out in lanes and tells whether the hull is a plain box. Planes and bounds must be final before
// the call.
void CConvexHull::FindBevelPlanes() {
  // Bit i stands for side i in the order of BoxPlanes. Empty bounds leave all six bits set.
  ch_ubBevelPlanes = 0x3F;
  ch_bAxisBox = false;
  PlaneLanes(ch_aplPlanes, ch_afPlaneLanes);
  FLOATplane3D aplBounds[6];
  BoxPlanes(ch_boxBounds, aplBounds);
  for (int i = 0; i < 6 && !ch_boxBounds.IsEmpty(); i++) {
    // Clipping by a plane a second time changes nothing.
    if (std::find(ch_aplPlanes.begin(), ch_aplPlanes.end(), aplBounds[i]) != ch_aplPlanes.end())
      ch_ubBevelPlanes &= (UBYTE) ~(1u << i);
  }
  ch_aplBevels.clear();
  for (int i = 0; i < 6; i++) {
    if ((ch_ubBevelPlanes & (1u << i)) != 0) ch_aplBevels.push_back(aplBounds[i]);
  }
  PlaneLanes(ch_aplBevels, ch_afBevelLanes);
  if (ch_boxBounds.IsEmpty()) return;
  // The box form needs the six planes in the order of BoxPlanes too, since ClipThickAxisBox turns
  // its side index straight into a plane index. Plane 3, for example, must be minus y: axis 1,
  // sign -1.
  ch_bAxisBox = ch_ubBevelPlanes == 0 && ch_aplPlanes.size() == 6;
  for (size_t iPlane = 0; iPlane < ch_aplPlanes.size() && ch_bAxisBox; iPlane++) {
    const FLOATplane3D &pl = ch_aplPlanes[iPlane];
    const size_t iAxis = iPlane / 2;
    const FLOAT fSign = (iPlane & 1) == 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < 3; i++) {
      // Either zero will do.
      if (pl.vector[i] != (i == iAxis ? fSign : 0.0f)) ch_bAxisBox = false;
    }
    ((iPlane & 1) == 0 ? ch_afAxisBoxPlus : ch_afAxisBoxMinus)[iAxis] = pl.pl_distance;
  }
}

// iPlane runs from 0 to 5 in the order of BoxPlanes and is not checked.
FLOATplane3D CConvexHull::BoxPlane(const FLOATaabbox3D &box, INDEX iPlane) {
  FLOATplane3D apl[6];
  BoxPlanes(box, apl);
  return apl[iPlane];
}

// Plus and minus side of x, then y, then z. A box from -2 to 5 along y gives normal (0, 1, 0) with
// distance 5 and normal (0, -1, 0) with distance 2.
void CConvexHull::BoxPlanes(const FLOATaabbox3D &box, FLOATplane3D (&aplPlanes)[6]) {
  for (int i = 0; i < 3; i++) {
    FLOAT3D n;
    n[i] = 1.0f;
    aplPlanes[2 * i] = FLOATplane3D(n, box.Max()[i]);
    aplPlanes[2 * i + 1] = FLOATplane3D(-n, -box.Min()[i]);
  }
}

std::vector<FLOATplane3D> CConvexHull::BoxPlanes(const FLOATaabbox3D &box) {
  FLOATplane3D apl[6];
  BoxPlanes(box, apl);
  return std::vector<FLOATplane3D>(std::begin(apl), std::end(apl));
}

FLOAT3D CBrushPolygon::NearestPoint(const FLOAT3D &vPoint) const {
  const FLOAT3D vOnPlane = bpo_plPlane.ProjectPoint(vPoint);
  // DistanceToEdge gives 0 outside and on an edge alike; the edge search below serves both. Fewer
  // than three corners leave just the plane to go by.
  if (DistanceToEdge(vOnPlane) > 0.0f || bpo_avVertices.size() < 3) return vOnPlane;
  // Outside: the nearest point lies on one of the edges.
  FLOAT3D vBest = bpo_avVertices[0];
  FLOAT fBest = (vBest - vPoint).Length();
  for (size_t i = 0; i < bpo_avVertices.size(); i++) {
    const FLOAT3D &v0 = bpo_avVertices[i];
    const FLOAT3D &v1 = bpo_avVertices[(i + 1) % bpo_avVertices.size()];
    const FLOAT3D vEdge = v1 - v0;
    const FLOAT fLen2 = vEdge % vEdge;
    // Clamped to the edge's ends: a point at 6 beside an edge from 0 to 4 gives 1.5, so the end at
    // 4 is taken. An edge without length gives its first corner.
    const FLOAT t = fLen2 > 0.0f ? Clamp(((vPoint - v0) % vEdge) / fLen2, 0.0f, 1.0f) : 0.0f;
    const FLOAT3D vOnEdge = v0 + vEdge * t;
    const FLOAT f = (vOnEdge - vPoint).Length();
    if (f < fBest) {
      fBest = f;
      vBest = vOnEdge;
    }
  }
  return vBest;
}

// The distance to the nearest edge line for a point within the polygon, 0 for one outside. The
// corners must run counter-clockwise about the normal, as RebuildPolygons leaves them, or the
// inward directions would point outward.
FLOAT CBrushPolygon::DistanceToEdge(const FLOAT3D &vOnPlane) const {
  if (bpo_avVertices.size() < 3) return 0.0f;
  FLOAT fMin = 3e38f;
  for (size_t i = 0; i < bpo_avVertices.size(); i++) {
    const FLOAT3D &v0 = bpo_avVertices[i];
    const FLOAT3D &v1 = bpo_avVertices[(i + 1) % bpo_avVertices.size()];
    // The inward direction of the edge within the plane.
    FLOAT3D vIn = bpo_plPlane.Normal() * (v1 - v0);
    vIn.SafeNormalize();
    const FLOAT f = (vOnPlane - v0) % vIn;
    if (f < 0.0f) return 0.0f;
    fMin = Min(fMin, f);
  }
  return fMin;
}

// The hull is built aside, so faces that fail leave the brush as it was. The local faces and hull
// must both be set before Place, which reads them.
void CBrush::SetFaces_t(const std::vector<CBrushFace> &abfFaces) {
  std::vector<FLOATplane3D> apl;
  for (const CBrushFace &bf : abfFaces)
    apl.push_back(bf.bf_plPlane);
  CConvexHull ch;
  if (!ch.Build(apl)) ThrowF_t("Brush faces do not close a convex volume");
  br_abfLocalFaces = abfFaces;
  br_chLocal = ch;
  CPlacement3D pl;
  FLOATmatrix3D m;
  PlacementMatrix(br_penEntity.get(), pl, m);
  Place(pl, m);
}

std::vector<CBrushFace> CBrush::BoxFaces(const FLOATaabbox3D &box, INDEX iSurfaceType, ULONG ulFlags) {
  std::vector<CBrushFace> abf;
  for (const FLOATplane3D &pl : CConvexHull::BoxPlanes(box))
    abf.push_back(CBrushFace{pl, iSurfaceType, ulFlags});
  return abf;
}

// Remembers the placement, by which UpdatePlacement tells whether the entity has moved since.
void CBrush::Place(const CPlacement3D &pl, const FLOATmatrix3D &m) {
  br_plPlaced = pl;
  br_chWorld = TransformHull(br_chLocal, pl, m);
  // In place, so that what points at a polygon (a body standing on it) still points at it after the move.
  RebuildPolygons();
}

void CBrush::RebuildPolygons() {
  // The remembered polygon of PolygonByNormal was found with the old normals.
  br_iLastPolygon = -1;
  // Rebuilt where they are, keeping their storage: a moving brush is placed again every tick.
  if (br_abpoPolygons.size() != br_abfLocalFaces.size())
    br_abpoPolygons = std::vector<CBrushPolygon>(br_abfLocalFaces.size());
  // The corners with their angles about the centre, each worked out once.
  static thread_local std::vector<std::pair<FLOAT, FLOAT3D>> _aCorners;
  for (size_t i = 0; i < br_abfLocalFaces.size(); i++) {
    CBrushPolygon &bpo = br_abpoPolygons[i];
    bpo.bpo_plPlane = br_chWorld.ch_aplPlanes[i];
    bpo.bpo_iSurfaceType = br_abfLocalFaces[i].bf_iSurfaceType;
    bpo.bpo_ulFlags = br_abfLocalFaces[i].bf_ulFlags;
    bpo.bpo_pbrBrush = this;
    std::vector<FLOAT3D> &avVertices = bpo.bpo_avVertices;
    avVertices.clear();
    FLOAT3D vCenter;
    for (const FLOAT3D &v : br_chWorld.ch_avVertices) {
      // Wider than the tolerance of Build, since the transform adds rounding of its own. A plane
      // that touches no corner leaves a polygon without corners, which keeps its index.
      if (Abs(bpo.bpo_plPlane.PointDistance(v)) < fVertexEpsilon * 4.0f) avVertices.push_back(v);
    }
    for (const FLOAT3D &v : avVertices)
      vCenter += v;
    if (!avVertices.empty()) vCenter /= (FLOAT)avVertices.size();
    // Order the corners counter-clockwise about the normal.
    FLOAT3D vAxisU = avVertices.empty() ? FLOAT3D(1, 0, 0) : avVertices[0] - vCenter;
    vAxisU.SafeNormalize();
    // Normal, U and V are right-handed, so growing angles run counter-clockwise seen from the
    // front. Corners at 0, 90, 180 and -90 degrees are sorted to -90, 0, 90, 180: the first may
    // change, the round does not.
    const FLOAT3D vAxisV = bpo.bpo_plPlane.Normal() * vAxisU;
    _aCorners.clear();
    for (const FLOAT3D &v : avVertices) {
      const FLOAT3D d = v - vCenter;
      _aCorners.emplace_back(std::atan2(d % vAxisV, d % vAxisU), v);
    }
    std::sort(_aCorners.begin(), _aCorners.end(),
              [](const std::pair<FLOAT, FLOAT3D> &a, const std::pair<FLOAT, FLOAT3D> &b) {
                return a.first < b.first;
              });
    for (size_t j = 0; j < avVertices.size(); j++)
      avVertices[j] = _aCorners[j].second;
  }
}

void CBrushMip::Reoptimize() {
  if (bm_pbrBrush != nullptr) bm_pbrBrush->RebuildPolygons();
}

// Cheap when nothing moved, so it can be called before each use of the world hull, as rays do. A
// brush without an entity stays where SetFaces_t put it.
void CBrush::UpdatePlacement() {
  if (br_penEntity.get() == nullptr || br_penEntity->GetPlacement() == br_plPlaced) return;
  Place(br_penEntity->GetPlacement(), br_penEntity->GetRotationMatrix());
}

// The polygon that faces most nearly along vNormal, the first of equals, or null when there is
// none. Though const it writes the remembered normal and index, so threads must not share a brush
// here without a lock.
const CBrushPolygon *CBrush::PolygonByNormal(const FLOAT3D &vNormal) const {
  if (br_iLastPolygon >= 0 && std::memcmp(&br_vLastNormal, &vNormal, sizeof(vNormal)) == 0)
    return &br_abpoPolygons[(size_t)br_iLastPolygon];
  const CBrushPolygon *pbpoBest = nullptr;
  // Below -1, the least dot product of unit vectors, so even a polygon facing the other way is
  // taken.
  FLOAT fBest = -2.0f;
  for (const CBrushPolygon &bpo : br_abpoPolygons) {
    const FLOAT f = bpo.bpo_plPlane.Normal() % vNormal;
    if (f > fBest) {
      fBest = f;
      pbpoBest = &bpo;
    }
  }
  if (pbpoBest != nullptr) {
    br_vLastNormal = vNormal;
    br_iLastPolygon = (INDEX)(pbpoBest - br_abpoPolygons.data());
  }
  return pbpoBest;
}

// Built aside like a brush's faces, so planes that fail leave the old volume in place.
void CBrushSector::SetVolume_t(const std::vector<FLOATplane3D> &aplPlanes) {
  CConvexHull ch;
  if (!ch.Build(aplPlanes)) ThrowF_t("Sector planes do not close a convex volume");
  bsc_chLocal = ch;
  CPlacement3D pl;
  FLOATmatrix3D m;
  PlacementMatrix(bsc_penEntity.get(), pl, m);
  bsc_plPlaced = pl;
  bsc_chWorld = TransformHull(bsc_chLocal, pl, m);
}

// As for a brush, the hull is transformed anew only after the entity's placement has changed.
void CBrushSector::UpdatePlacement() {
  if (bsc_penEntity.get() == nullptr || bsc_penEntity->GetPlacement() == bsc_plPlaced) return;
  bsc_plPlaced = bsc_penEntity->GetPlacement();
  bsc_chWorld = TransformHull(bsc_chLocal, bsc_plPlaced, bsc_penEntity->GetRotationMatrix());
}
