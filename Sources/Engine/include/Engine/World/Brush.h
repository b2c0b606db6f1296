#pragma once
// World geometry: brushes are convex solids bounded by planes, each face a polygon with a surface type and
// flags; sectors are convex volumes of space with a content type (air, water...), an environment type and a
// force field. A brush or sector either stands still in the world or belongs to an entity and moves with it.
#include <Engine/Base/CTString.h>
#include <Engine/Entities/EntityPointer.h>
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Placement.h>
#include <Engine/Math/Plane.h>

#include <vector>

class CBrush;
class CEntity;

// Polygon flags. Rays go through polygons with either flag unless the ray asks for them.
#define BPOF_PASSABLE (1UL << 4)
#define BPOF_SHOOTTHRU (1UL << 11)

// Content-type flags.
#define CTF_BREATHABLE (1UL << 0)
#define CTF_WATER (1UL << 1)
#define CTF_SWIMMABLE (1UL << 3)

// What a surface is made of; the index into the world's table is what polygons store.
struct ENGINE_API CSurfaceType {
  CTString st_strName;
  FLOAT st_fFriction = 1.0f;
  // Highest step an entity walks up on this surface.
  FLOAT st_fStairsHeight = 0.5f;
  // Cosine of the steepest slope an entity can still stand on.
  FLOAT st_fClimbSlopeCos = 0.5f;
  // Cosine of the steepest slope an entity can still jump from.
  FLOAT st_fJumpSlopeCos = 0.5f;
  // Damage to what walks on it: type, amount, delay before the first and period between the others (no
  // damage with an amount of 0).
  INDEX st_iWalkDamageType = 0;
  FLOAT st_fWalkDamageAmount = 0.0f;
  FLOAT st_tmWalkDamageDelay = 0.0f;
  FLOAT st_tmWalkDamageFrequency = 0.0f;
  ULONG st_ulFlags = 0;
};

// What fills a sector.
struct ENGINE_API CContentType {
  CTString ct_strName;
  ULONG ct_ulFlags = CTF_BREATHABLE;
  FLOAT ct_fDensity = 0.0f;
  FLOAT ct_fFluidFriction = 0.0f;
  // Damage per second to an entity whose head is in it and who has run out of breath.
  FLOAT ct_fDrowningDamageAmount = 10.0f;
  FLOAT ct_tmDrowningDamageDelay = 1.0f;
  // How much more the controls and how much less the speed of what moves in it count.
  FLOAT ct_fControlMultiplier = 1.0f;
  FLOAT ct_fSpeedMultiplier = 1.0f;
  // Damage to what swims in it: type, amount, delay before the first and period between the others (no
  // damage with an amount of 0).
  INDEX ct_iSwimDamageType = 0;
  FLOAT ct_fSwimDamageAmount = 0.0f;
  FLOAT ct_tmSwimDamageDelay = 0.0f;
  FLOAT ct_tmSwimDamageFrequency = 0.0f;
  // What is in it deeper than this share of its height is killed by damage of the type (never with 0).
  FLOAT ct_fKillImmersion = 0.0f;
  INDEX ct_iKillDamageType = 0;
};

struct ENGINE_API CEnvironmentType {
  CTString et_strName;
  INDEX et_iType = 0;
  FLOAT et_fSize = 0.0f;
};

// A force at a point: unit direction, acceleration in m/s^2, and the speed along the direction up to which it
// accelerates a body (0: no limit).
struct ENGINE_API CForceStrength {
  FLOAT3D fs_vDirection = FLOAT3D(0.0f, -1.0f, 0.0f);
  FLOAT fs_fAcceleration = 0.0f;
  FLOAT fs_fVelocity = 0.0f;
};

// One face of a brush as it is built: plane (normal pointing out of the solid), surface type and flags.
struct ENGINE_API CBrushFace {
  FLOATplane3D bf_plPlane;
  INDEX bf_iSurfaceType = 0;
  ULONG bf_ulFlags = 0;
};

// A face of a placed brush: its plane and its vertices in order, in world space.
class ENGINE_API CBrushPolygon {
public:
  FLOATplane3D bpo_plPlane;
  INDEX bpo_iSurfaceType = 0;
  ULONG bpo_ulFlags = 0;
  CBrush *bpo_pbrBrush = nullptr;
  // Counter-clockwise seen from the front.
  std::vector<FLOAT3D> bpo_avVertices;

  // The point of the polygon nearest to vPoint.
  FLOAT3D NearestPoint(const FLOAT3D &vPoint) const;
  // Distance from a point on the polygon's plane to the nearest edge (0 outside the polygon).
  FLOAT DistanceToEdge(const FLOAT3D &vOnPlane) const;
};

// A convex set of planes with its corner points. Points with every plane distance <= 0 are inside.
class ENGINE_API CConvexHull {
public:
  std::vector<FLOATplane3D> ch_aplPlanes;
  std::vector<FLOAT3D> ch_avVertices;
  FLOATaabbox3D ch_boxBounds;
  // Which of the bounds' six planes (in BoxPlanes order) are not already among the hull's own planes, so that
  // a box swept against the hull need not clip them twice; every bit set unless worked out.
  UBYTE ch_ubBevelPlanes = 0x3F;
  // The plane that last had a swept box wholly in front of it: sweeps near the hull tend to miss it by the
  // same face, so it is tried first.
  mutable ULONG ch_iLastSeparating = 0;
  // Whether the planes are those of an axis-aligned box in BoxPlanes order, each normal exactly one +-1 and
  // two zeros, with no bevel planes; then a box sweep takes a shortcut with the distances of the +x, +y, +z
  // planes and of the -x, -y, -z planes (the fourth of each unused).
  bool ch_bAxisBox = false;
  // The planes four at a time as lanes, for the box sweep: the normals' x, y and z, then the distances; the
  // lanes past the last plane zero.
  std::vector<FLOAT> ch_afPlaneLanes;
  // The bounds' planes that ch_ubBevelPlanes names, in BoxPlanes order, and their lanes.
  std::vector<FLOATplane3D> ch_aplBevels;
  std::vector<FLOAT> ch_afBevelLanes;
  alignas(16) FLOAT ch_afAxisBoxPlus[4] = {};
  alignas(16) FLOAT ch_afAxisBoxMinus[4] = {};

  // Computes vertices and bounds of the planes. False when the planes do not close a volume.
  bool Build(const std::vector<FLOATplane3D> &aplPlanes);
  bool IsInside(const FLOAT3D &vPoint, FLOAT fEpsilon = 0.0f) const;
  // Works out ch_ubBevelPlanes and the bevels, the axis-aligned box form and the lanes from the planes and
  // the bounds.
  void FindBevelPlanes();
  // The six planes of a box, normals out (+x, -x, +y, -y, +z, -z).
  static std::vector<FLOATplane3D> BoxPlanes(const FLOATaabbox3D &box);
  static void BoxPlanes(const FLOATaabbox3D &box, FLOATplane3D (&aplPlanes)[6]);
  // One of them, by its index in that order.
  static FLOATplane3D BoxPlane(const FLOATaabbox3D &box, INDEX iPlane);
};

// One level of detail of a brush; the stand-in's brushes have one, the whole brush.
class ENGINE_API CBrushMip {
public:
  CBrush *bm_pbrBrush = nullptr;
  // Rebuilds the brush's polygons from its faces where it stands. The polygons keep their places in memory,
  // so what points at one (a body standing on it, a stain) still does.
  void Reoptimize();
};

// A convex solid. Its faces are kept in its own frame and placed in the world by the owner's placement.
class ENGINE_API CBrush {
public:
  // The entity the brush belongs to and moves with; none for fixed world geometry.
  CEntityPointer br_penEntity;
  std::vector<CBrushFace> br_abfLocalFaces;
  CConvexHull br_chLocal;
  // Placed in the world.
  CConvexHull br_chWorld;
  std::vector<CBrushPolygon> br_abpoPolygons;
  // The owner's placement the world copy was made for.
  CPlacement3D br_plPlaced;

  // A convex solid from its faces; throws an error text when the faces do not close a volume.
  void SetFaces_t(const std::vector<CBrushFace> &abfFaces);
  // An axis-aligned box with one surface type and flags on every face.
  static std::vector<CBrushFace> BoxFaces(const FLOATaabbox3D &box, INDEX iSurfaceType = 0,
                                          ULONG ulFlags = 0);
  // Places the brush at a placement (identity for fixed brushes).
  void Place(const CPlacement3D &pl, const FLOATmatrix3D &m);
  // Refreshes the world copy when the owner has moved.
  void UpdatePlacement();
  const FLOATaabbox3D &GetBounds() const { return br_chWorld.ch_boxBounds; }
  // The face whose plane is nearest in direction to vNormal.
  const CBrushPolygon *PolygonByNormal(const FLOAT3D &vNormal) const;
  // The brush's levels of detail, the finest first.
  std::vector<CBrushMip> GetBrushMips() { return {CBrushMip{this}}; }
  // The polygons of the placed faces, made anew in place.
  void RebuildPolygons();

private:
  // The last answer of PolygonByNormal, by the normal asked about (bit for bit), until the brush is placed
  // again: bodies standing on a face ask about it every move.
  mutable FLOAT3D br_vLastNormal;
  mutable INDEX br_iLastPolygon = -1;

public:
};

// A convex volume of space with what fills it.
class ENGINE_API CBrushSector {
public:
  CEntityPointer bsc_penEntity;
  CConvexHull bsc_chLocal;
  CConvexHull bsc_chWorld;
  CPlacement3D bsc_plPlaced;
  CTString bsc_strName;
  INDEX bsc_iContentType = 0;
  INDEX bsc_iEnvironmentType = 0;
  // Force: asked of bsc_penForce's GetForce with bsc_iForceType when set, else the sector's own field when it
  // has one, else the world's gravity.
  INDEX bsc_iForceType = 0;
  CEntityPointer bsc_penForce;
  bool bsc_bOwnForce = false;
  CForceStrength bsc_fsForce;

  void SetVolume_t(const std::vector<FLOATplane3D> &aplPlanes);
  void UpdatePlacement();
  const FLOATaabbox3D &GetBounds() const { return bsc_chWorld.ch_boxBounds; }
  INDEX GetForceType() const { return bsc_iForceType; }
  // The environment type index; the world's environment table names it.
  INDEX GetEnvironmentType() const { return bsc_iEnvironmentType; }
};
