// The world's brushes in the world view: flat-shaded polygons painted far to near.
#include <Engine/Entities/Entity.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <memory>

// The way the light travels, not the way to its source; y of -1 means it shines down.
// ShadeBrushColor normalises it, so the length does not matter.
FLOAT3D _vBrushLightDirection = FLOAT3D(0.5f, -1.0f, -0.3f);
// The share of light a face gets even when turned away; clamped to 0..1 where it is used.
FLOAT _fBrushAmbient = 0.4f;
// The low byte is alpha: 0x90 is 144 of 255, so water lets what was painted before it show
// through.
COLOR _colBrushWater = 0x2868C090;

namespace {

// How far, in world units, a hull vertex may lie from a plane and still count as a corner of that
// face.
constexpr FLOAT fOnPlaneEpsilon = 4e-3f;

// A polygon ready for painting, with its corners in draw port pixels and rows counted downward.
struct CViewPolygon {
  std::vector<FLOAT2D> vp_avCorners;
  // Farthest view depth of the clipped polygon: the painter's key.
  FLOAT vp_fDepth = 0.0f;
  COLOR vp_col = 0;
};

// Maps geometry placed for an owner's old placement to where the owner stands now, without touching the
// brush's own copy.
struct CMover {
  // While false, the mapping functions return their input and the other members are not used.
  bool mo_bMoved = false;
  FLOATmatrix3D mo_mRotation;
  FLOAT3D mo_vFrom, mo_vTo;

  // With no owner, or an owner still at plPlaced, nothing is mapped.
  CMover(const CEntity *pen, const CPlacement3D &plPlaced) {
    if (pen == nullptr || pen->GetPlacement() == plPlaced) return;
    FLOATmatrix3D mPlacedInverse;
    MakeInverseRotationMatrix(mPlacedInverse, plPlaced.pl_OrientationAngle);
    mo_bMoved = true;
    // Undoes the old rotation, then applies the present one; with equal angles only the shift
    // remains. Placed at (0, 0, 0) and now at (0, 5, 0), the point (1, 1, 1) goes to (1, 6, 1).
    mo_mRotation = pen->GetRotationMatrix() * mPlacedInverse;
    mo_vFrom = plPlaced.pl_PositionVector;
    mo_vTo = pen->GetPlacement().pl_PositionVector;
  }
  FLOAT3D Point(const FLOAT3D &v) const { return mo_bMoved ? mo_vTo + mo_mRotation * (v - mo_vFrom) : v; }
  FLOAT3D Direction(const FLOAT3D &v) const { return mo_bMoved ? mo_mRotation * v : v; }
  // Back from now to the placed frame.
  FLOAT3D PointBack(const FLOAT3D &v) const {
    // The steps of Point in reverse: take off the new position, undo the rotation, add the old
    // position.
    return mo_bMoved ? mo_vFrom + !mo_mRotation * (v - mo_vTo) : v;
  }
};

// Geometry without an owner is shown; any one of the three flags hides the rest.
bool IsShown(const CEntity *pen) {
  return pen == nullptr || (pen->GetFlags() & (ENF_DELETED | ENF_INVISIBLE | ENF_HIDDEN)) == 0;
}

// Cuts a polygon to where fnDistance >= 0 (a plane in view depth), interpolating the world points.
template <class Func>
void ClipPolygon(std::vector<FLOAT3D> &avPoints, std::vector<FLOAT> &afDepths, Func fnDistance) {
  // Walks the edges once, keeping corners inside and adding a point where an edge crosses the
  // limit. Points and depths are pushed in pairs, so they stay in step. If everything is outside,
  // both lists end up empty.
  std::vector<FLOAT3D> avOut;
  std::vector<FLOAT> afOut;
  const size_t ct = avPoints.size();
  for (size_t i = 0; i < ct; i++) {
    const size_t iNext = (i + 1) % ct;
    const FLOAT fA = fnDistance(afDepths[i]), fB = fnDistance(afDepths[iNext]);
    if (fA >= 0.0f) {
      avOut.push_back(avPoints[i]);
      afOut.push_back(afDepths[i]);
    }
    if ((fA >= 0.0f) != (fB >= 0.0f)) {
      // The signs differ here, so the divisor is not zero. Depths 1 and 5 with a near limit of 2
      // give distances -1 and 3, t = -1 / -4 = 0.25 and depth 1 + 4 * 0.25 = 2.
      const FLOAT t = fA / (fA - fB);
      avOut.push_back(avPoints[i] + (avPoints[iNext] - avPoints[i]) * t);
      afOut.push_back(afDepths[i] + (afDepths[iNext] - afDepths[i]) * t);
    }
  }
  avPoints = std::move(avOut);
  afDepths = std::move(afOut);
}

// Culls, clips and projects polygons, and keeps the results for sorting. It holds a reference to
// the projection, which must be prepared beforehand and outlive the collector.
class CPolygonCollector {
public:
  std::vector<CViewPolygon> pc_avpPolygons;

  CPolygonCollector(const CProjection3D &pr, bool bPerspective, PIX pixHeight)
      : pc_pr(pr), pc_bPerspective(bPerspective), pc_fHeight(FLOAT(pixHeight)) {}

  // A polygon in world space with its outward normal; bFromBehind draws it when it faces away instead.
  void Add(const std::vector<FLOAT3D> &avWorld, const FLOAT3D &vNormal, COLOR col, bool bFromBehind) {
    if (avWorld.size() < 3) return;
    // ObjectToView maps points, so the image of the origin is taken off to leave only the turned
    // direction.
    const FLOAT3D vViewNormal = pc_pr.ObjectToView(vNormal) - pc_pr.ObjectToView(FLOAT3D(0, 0, 0));
    // Perspective: toward the eye at the view origin; parallel: toward +z, against the looking direction.
    const FLOAT fFacing = pc_bPerspective ? -(vViewNormal % pc_pr.ObjectToView(avWorld[0])) : vViewNormal(3);
    // For a view normal (0, 0, 1) and a corner at (0, 0, -5), the perspective value is 5, so the
    // polygon faces the eye. One seen exactly edge-on gives 0 and is kept only with bFromBehind.
    if ((fFacing > 0.0f) == bFromBehind) return;

    std::vector<FLOAT3D> avPoints = avWorld;
    std::vector<FLOAT> afDepths;
    afDepths.reserve(avPoints.size());
    // The view looks along -z, so z = -5 is depth 5.
    for (const FLOAT3D &v : avPoints)
      afDepths.push_back(-pc_pr.ObjectToView(v)(3));
    const FLOAT fNear = pc_pr.FrontClipDistanceR(), fFar = pc_pr.FarClipDistanceR();
    // Must come before projecting, as a perspective projection has no usable result for points at
    // or behind the eye.
    ClipPolygon(avPoints, afDepths, [fNear](FLOAT fDepth) { return fDepth - fNear; });
    // A negative far distance means there is no far limit.
    if (fFar >= 0.0f) ClipPolygon(avPoints, afDepths, [fFar](FLOAT fDepth) { return fFar - fDepth; });
    if (avPoints.size() < 3) return;

    CViewPolygon vp;
    vp.vp_col = col;
    vp.vp_fDepth = *std::max_element(afDepths.begin(), afDepths.end());
    vp.vp_avCorners.reserve(avPoints.size());
    for (const FLOAT3D &v : avPoints) {
      FLOAT3D vScreen;
      pc_pr.ProjectCoordinate(v, vScreen);
      // Projected heights grow upward and pixel rows downward: at port height 480, a height of 100
      // is row 380.
      vp.vp_avCorners.emplace_back(vScreen(1), pc_fHeight - vScreen(2));
    }
    pc_avpPolygons.push_back(std::move(vp));
  }

private:
  const CProjection3D &pc_pr;
  bool pc_bPerspective;
  FLOAT pc_fHeight;
};

// The faces of a convex hull as polygons, corners in order around each plane.
void AddHullFaces(CPolygonCollector &pc, const CConvexHull &ch, const CMover &mo, COLOR col,
                  bool bFromBehind) {
  // The hull lists planes and vertices but not which belong together, so each face gathers the
  // vertices lying on its plane.
  for (const FLOATplane3D &pl : ch.ch_aplPlanes) {
    std::vector<FLOAT3D> avCorners;
    FLOAT3D vCenter;
    for (const FLOAT3D &v : ch.ch_avVertices) {
      if (Abs(pl.PointDistance(v)) < fOnPlaneEpsilon) {
        avCorners.push_back(v);
        vCenter += v;
      }
    }
    if (avCorners.size() < 3) continue;
    vCenter /= FLOAT(avCorners.size());
    // Builds two axes in the plane, from the centre to the first corner and at right angles to
    // that. A hull face is convex, so sorting its corners by angle around the centre gives the
    // outline.
    FLOAT3D vAxisU = avCorners[0] - vCenter;
    vAxisU.SafeNormalize();
    const FLOAT3D vAxisV = pl.Normal() * vAxisU;
    std::sort(avCorners.begin(), avCorners.end(), [&](const FLOAT3D &a, const FLOAT3D &b) {
      const FLOAT3D da = a - vCenter, db = b - vCenter;
      return std::atan2(da % vAxisV, da % vAxisU) < std::atan2(db % vAxisV, db % vAxisU);
    });
    // Done after the sorting, because the planes and the centre are in the placed frame.
    for (FLOAT3D &v : avCorners)
      v = mo.Point(v);
    const FLOAT3D vNormal = mo.Direction(pl.Normal());
    pc.Add(avCorners, vNormal, ShadeBrushColor(col, vNormal), bFromBehind);
  }
}

} // namespace

COLOR BrushSurfaceColor(INDEX iSurfaceType) {
  struct SurfaceColor {
    INDEX sc_iSurfaceType;
    COLOR sc_col;
  };
  // Types not listed fall through to the grey below. The alpha of FF keeps solid brushes opaque.
  static constexpr SurfaceColor ascTints[] = {
      {9, 0xC8B078FF},  // sand
      {12, 0x5888B8FF}, // water
      {13, 0xB86848FF}, // red sand
      {17, 0x6A9A48FF}, // grass
      {18, 0x8C6238FF}, // wood
      {19, 0x6A9A48FF}, // grass, sliding
      {20, 0x6A9A48FF}, // grass, no impact
      {21, 0xE8ECF0FF}, // snow
  };
  for (const SurfaceColor &sc : ascTints) {
    if (sc.sc_iSurfaceType == iSurfaceType) return sc.sc_col;
  }
  return 0xA0A0A0FF; // standard, and stone for the rest
}

// Scales the colour by ambient light plus a part that grows as the face turns to the light. With
// the default settings a face pointing up gets about 0.4 + 0.6 * 0.86 = 0.92, so a channel of 160
// becomes 147; one pointing down gets 0.4 and becomes 64.
COLOR ShadeBrushColor(COLOR col, const FLOAT3D &vNormal) {
  FLOAT3D vLight = _vBrushLightDirection;
  vLight.SafeNormalize();
  FLOAT3D vUnitNormal = vNormal;
  vUnitNormal.SafeNormalize();
  const FLOAT fAmbient = Clamp(_fBrushAmbient, 0.0f, 1.0f);
  const FLOAT fLight = fAmbient + (1.0f - fAmbient) * Max(-(vUnitNormal % vLight), 0.0f);
  COLOR colResult = AlphaOf(col);
  // Starts at bit 8 so that alpha passes unshaded.
  for (int iShift = 8; iShift < 32; iShift += 8) {
    const FLOAT fChannel = FLOAT((col >> iShift) & 0xFF) * fLight;
    colResult |= COLOR(Clamp(ClampedCast<INDEX>(fChannel + 0.5f), 0, 255)) << iShift;
  }
  return colResult;
}

void RenderBrushes(CWorld &woWorld, const CProjection3D &prProjection, CDrawPort &dpDrawPort) {
  if (woWorld.wo_abrBrushes.empty() && woWorld.wo_absSectors.empty()) return;
  std::unique_ptr<CProjection3D> ppr = prProjection.Clone();
  // Points are handed over in world space, so the clone's object placement is reset. Prepare must
  // follow, for the projection to take this in.
  ppr->ObjectPlacementL() = CPlacement3D();
  ppr->Prepare();
  const bool bPerspective = dynamic_cast<const CPerspectiveProjection3D *>(ppr.get()) != nullptr;
  CPolygonCollector pc(*ppr, bPerspective, dpDrawPort.GetHeight());

  for (const std::unique_ptr<CBrush> &pbr : woWorld.wo_abrBrushes) {
    const CEntity *penOwner = pbr->br_penEntity.get();
    if (!IsShown(penOwner)) continue;
    const CMover mo(penOwner, pbr->br_plPlaced);
    for (const CBrushPolygon &bpo : pbr->br_abpoPolygons) {
      std::vector<FLOAT3D> avCorners = bpo.bpo_avVertices;
      for (FLOAT3D &v : avCorners)
        v = mo.Point(v);
      const FLOAT3D vNormal = mo.Direction(bpo.bpo_plPlane.Normal());
      pc.Add(avCorners, vNormal, ShadeBrushColor(BrushSurfaceColor(bpo.bpo_iSurfaceType), vNormal), false);
    }
  }
  const FLOAT3D vEye = ppr->ViewerPlacementR().pl_PositionVector;
  for (const std::unique_ptr<CBrushSector> &pbsc : woWorld.wo_absSectors) {
    const CEntity *penOwner = pbsc->bsc_penEntity.get();
    if (!IsShown(penOwner)) continue;
    if (!(woWorld.GetContentType(pbsc->bsc_iContentType).ct_ulFlags & CTF_SWIMMABLE)) continue;
    const CMover mo(penOwner, pbsc->bsc_plPlaced);
    // The eye is moved back to the hull's frame instead of moving the hull. From inside, the faces
    // all point away and would be culled, so they are drawn from behind; from outside only the
    // near ones are drawn.
    const bool bInside = pbsc->bsc_chWorld.IsInside(mo.PointBack(vEye));
    AddHullFaces(pc, pbsc->bsc_chWorld, mo, _colBrushWater, bInside);
  }

  // Stable, so polygons at the same depth keep the world's order.
  std::stable_sort(pc.pc_avpPolygons.begin(), pc.pc_avpPolygons.end(),
                   [](const CViewPolygon &a, const CViewPolygon &b) { return a.vp_fDepth > b.vp_fDepth; });
  // Far polygons go first, so nearer ones cover them and water blends over what lies behind it.
  for (const CViewPolygon &vp : pc.pc_avpPolygons)
    dpDrawPort.FillPolygon(vp.vp_avCorners, vp.vp_col);
}
