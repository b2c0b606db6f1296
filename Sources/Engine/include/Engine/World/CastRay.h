#pragma once
// A ray cast through the world: from a point to a point (or along a placement), against brush polygons and
// entity boxes, ignoring the origin entity; a test radius makes the ray a thick one.
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Placement.h>
#include <Engine/Math/Plane.h>

#include <vector>

class CBrushPolygon;
class CEntity;

class ENGINE_API CCastRay {
public:
  // How entities are tested.
  enum TestType : INDEX {
    TT_NONE = 0,         // entities are not hit, only brushes
    TT_SIMPLE = 1,       // the sphere around the collision box
    TT_COLLISIONBOX = 2, // the collision box
    TT_FULL = 3,         // the model's bounding box
  };

  CEntity *cr_penOrigin = nullptr;
  FLOAT3D cr_vOrigin;
  FLOAT3D cr_vTarget;
  // Results: the hit entity (a brush's owner, none for ownerless world brushes and when nothing is hit), the
  // hit point and its distance from the origin, and for a brush the polygon.
  CEntity *cr_penHit = nullptr;
  FLOAT3D cr_vHit;
  FLOAT cr_fHitDistance = 0.0f;
  CBrushPolygon *cr_pbpoBrushPolygon = nullptr;
  // Plane of the surface hit, normal toward the origin.
  FLOATplane3D cr_plHitPlane;
  FLOAT3D cr_vDirection;
  // Brushes stop the ray.
  BOOL cr_bHitBrushes = TRUE;
  // Passable and shoot-through polygons (BPOF_PASSABLE, BPOF_SHOOTTHRU) are hits too; else the ray goes
  // through.
  BOOL cr_bHitPortals = FALSE;
  INDEX cr_ttHitModels = TT_SIMPLE;
  // Distance up to which ContinueCast skips what was hit already.
  FLOAT cr_fContinueFrom = 0.0f;
  INDEX cr_ctCasts = 0;
  FLOAT cr_fMaxDistance = 0.0f;
  // Only entities that collide (any collision class) are hit; else every entity with a model or a box.
  BOOL cr_bPhysical = FALSE;
  FLOAT cr_fTestR = 0.0f;
  // What ContinueCast passes by.
  std::vector<CEntity *> cr_apenPassed;
  std::vector<const CBrushPolygon *> cr_apbpoPassed;

  CCastRay(CEntity *penOrigin, const FLOAT3D &vOrigin, const FLOAT3D &vTarget);
  // Along the placement's forward direction for fMaxTestDistance.
  CCastRay(CEntity *penOrigin, const CPlacement3D &plOrigin, FLOAT fMaxTestDistance = 1000.0f);
  // Nothing hit: cr_penHit and cr_pbpoBrushPolygon are none and the distance is the whole length.
  bool HasHit() const { return cr_penHit != nullptr || cr_pbpoBrushPolygon != nullptr; }
};

// Thick segment against a box: fraction along the segment where a sphere of fRadius first touches the box.
ENGINE_API bool CastSegmentAgainstBox(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fRadius,
                                      const FLOATaabbox3D &box, FLOAT &fFraction, FLOATplane3D &plHit);
