#pragma once
// Projections from 3-D space to a port's pixels. Points are placed by the object placement (their own frame),
// seen from the viewer placement (x right, y up, looking along -z), and mapped into the screen box. Screen
// coordinates count x from the left and y from the BOTTOM of the screen box; the third coordinate is the
// view-space z (negative in front of the viewer).
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Placement.h>

#include <memory>

using FLOATaabbox2D = AABBox<FLOAT, 2>;

class ENGINE_API CProjection3D {
public:
  CPlacement3D pr_ViewerPlacement;
  CPlacement3D pr_ObjectPlacement;
  FLOATaabbox2D pr_ScreenBBox = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(640, 480));
  // Height of a pixel over its width; 1 for square pixels.
  FLOAT pr_AspectRatio = 1.0f;
  FLOAT pr_NearClipDistance = 0.25f;
  // Negative: no far clip.
  FLOAT pr_FarClipDistance = -1.0f;
  FLOAT pr_fDepthBufferNear = 0.0f;
  FLOAT pr_fDepthBufferFar = 1.0f;

  // The first virtual operation: computes what ProjectCoordinate uses from the settings.
  virtual void Prepare();
  virtual ~CProjection3D() = default;
  virtual std::unique_ptr<CProjection3D> Clone() const = 0;
  // Whether the point (in the object frame) lies in front of the near clip plane (and before the far one).
  BOOL IsVisible(const FLOAT3D &vObject) const;
  // The point (in the object frame) in the viewer's frame.
  FLOAT3D ObjectToView(const FLOAT3D &vObject) const;
  // Screen x, screen y from the bottom, view-space z; uses the state of the last Prepare.
  virtual void ProjectCoordinate(const FLOAT3D &vObject, FLOAT3D &vScreen) const = 0;
  // Pixels per metre at a view-space depth (for sizes of sprites).
  virtual FLOAT PixelsPerMetreAt(FLOAT fViewZ) const = 0;

  CPlacement3D &ViewerPlacementL() { return pr_ViewerPlacement; }
  const CPlacement3D &ViewerPlacementR() const { return pr_ViewerPlacement; }
  CPlacement3D &ObjectPlacementL() { return pr_ObjectPlacement; }
  const CPlacement3D &ObjectPlacementR() const { return pr_ObjectPlacement; }
  FLOATaabbox2D &ScreenBBoxL() { return pr_ScreenBBox; }
  const FLOATaabbox2D &ScreenBBoxR() const { return pr_ScreenBBox; }
  FLOAT &AspectRatioL() { return pr_AspectRatio; }
  FLOAT AspectRatioR() const { return pr_AspectRatio; }
  FLOAT &FrontClipDistanceL() { return pr_NearClipDistance; }
  FLOAT FrontClipDistanceR() const { return pr_NearClipDistance; }
  FLOAT &FarClipDistanceL() { return pr_FarClipDistance; }
  FLOAT FarClipDistanceR() const { return pr_FarClipDistance; }
  FLOAT &DepthBufferNearL() { return pr_fDepthBufferNear; }
  FLOAT &DepthBufferFarL() { return pr_fDepthBufferFar; }

protected:
  // Object frame to viewer frame, set by Prepare.
  FLOATmatrix3D pr_mObjectToView;
  FLOAT3D pr_vObjectToView;
  FLOAT2D pr_vScreenCenter;
};

class ENGINE_API CPerspectiveProjection3D : public CProjection3D {
public:
  // Horizontal field of view in degrees, across the screen box's width.
  ANGLE ppr_FOVWidth = 90.0f;

  void Prepare() override;
  std::unique_ptr<CProjection3D> Clone() const override;
  void ProjectCoordinate(const FLOAT3D &vObject, FLOAT3D &vScreen) const override;
  FLOAT PixelsPerMetreAt(FLOAT fViewZ) const override;

  ANGLE &FOVL() { return ppr_FOVWidth; }
  ANGLE FOVR() const { return ppr_FOVWidth; }

private:
  FLOAT ppr_fPerspectiveRatio = 1.0f;
};

// Parallel projection: a metre is a fixed number of pixels at any depth.
class ENGINE_API CParallelProjection3D : public CProjection3D {
public:
  FLOAT pa_fPixelsPerMetre = 32.0f;

  std::unique_ptr<CProjection3D> Clone() const override;
  void ProjectCoordinate(const FLOAT3D &vObject, FLOAT3D &vScreen) const override;
  FLOAT PixelsPerMetreAt(FLOAT) const override { return pa_fPixelsPerMetre; }
};

// Holds a copy of any projection; assigning one copies it in. Reached like a pointer.
class ENGINE_API CAnyProjection3D {
public:
  CAnyProjection3D() = default;
  CAnyProjection3D(const CAnyProjection3D &apr) { *this = apr; }
  CAnyProjection3D &operator=(const CAnyProjection3D &apr) {
    if (this != &apr) ap_ppr = apr.ap_ppr ? apr.ap_ppr->Clone() : nullptr;
    return *this;
  }
  CAnyProjection3D &operator=(const CProjection3D &pr) {
    ap_ppr = pr.Clone();
    return *this;
  }

  bool IsEmpty() const { return ap_ppr == nullptr; }
  BOOL IsPerspective() const {
    return dynamic_cast<const CPerspectiveProjection3D *>(ap_ppr.get()) != nullptr;
  }
  CProjection3D *operator->() const { return ap_ppr.get(); }
  CProjection3D &operator*() const { return *ap_ppr; }
  operator CProjection3D *() const { return ap_ppr.get(); }
  // The perspective projection held, or none.
  CPerspectiveProjection3D *GetPerspective() const {
    return dynamic_cast<CPerspectiveProjection3D *>(ap_ppr.get());
  }

private:
  std::unique_ptr<CProjection3D> ap_ppr;
};
