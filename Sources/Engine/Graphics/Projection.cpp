/*
 * Carries points from object space to view space and then to screen pixels, in perspective or in
 * parallel. Prepare turns the placements and the screen box into cached values that the other
 * methods read, so it has to run again after one of those changes.
 */
#include <Engine/Graphics/Projection.h>

void CProjection3D::Prepare() {
  // view = Rv^T (Ro v + po - pv)
  FLOATmatrix3D mObject, mViewerInverse;
  MakeRotationMatrix(mObject, pr_ObjectPlacement.pl_OrientationAngle);
  MakeInverseRotationMatrix(mViewerInverse, pr_ViewerPlacement.pl_OrientationAngle);
  pr_mObjectToView = mViewerInverse * mObject;
  pr_vObjectToView =
      mViewerInverse * (pr_ObjectPlacement.pl_PositionVector - pr_ViewerPlacement.pl_PositionVector);
  pr_vScreenCenter = (pr_ScreenBBox.Min() + pr_ScreenBBox.Max()) / 2.0f;
}

FLOAT3D CProjection3D::ObjectToView(const FLOAT3D &vObject) const {
  return pr_mObjectToView * vObject + pr_vObjectToView;
}

BOOL CProjection3D::IsVisible(const FLOAT3D &vObject) const {
  const FLOAT fDepth = -ObjectToView(vObject)(3);
  // Depth alone decides, so a point beside the screen still passes; a negative far distance means
  // no far limit.
  if (fDepth < pr_NearClipDistance) return FALSE;
  return pr_FarClipDistance < 0 || fDepth <= pr_FarClipDistance;
}

void CPerspectiveProjection3D::Prepare() {
  CProjection3D::Prepare();
  const FLOAT fHalfWidth = (pr_ScreenBBox.Max()(1) - pr_ScreenBBox.Min()(1)) / 2.0f;
  // Keeps the tangent finite and above zero. A 640-pixel-wide box at 90 degrees gives 320 /
  // tan(45) = 320.
  const ANGLE aFOV = Clamp(ppr_FOVWidth, 0.01f, 179.99f);
  ppr_fPerspectiveRatio = fHalfWidth / Tan(aFOV / 2.0f);
}

std::unique_ptr<CProjection3D> CPerspectiveProjection3D::Clone() const {
  return std::make_unique<CPerspectiveProjection3D>(*this);
}

void CPerspectiveProjection3D::ProjectCoordinate(const FLOAT3D &vObject, FLOAT3D &vScreen) const {
  const FLOAT3D vView = ObjectToView(vObject);
  // Points at or behind the eye are pushed to a tiny depth so that the result stays finite.
  const FLOAT fDepth = Max(-vView(3), 1e-6f);
  vScreen(1) = pr_vScreenCenter(1) + vView(1) * ppr_fPerspectiveRatio / fDepth;
  vScreen(2) = pr_vScreenCenter(2) + vView(2) * ppr_fPerspectiveRatio / (fDepth * pr_AspectRatio);
  vScreen(3) = vView(3);
}

// Takes view z, negative ahead of the viewer, rather than depth: with a ratio of 320, -4 gives 80
// pixels.
FLOAT CPerspectiveProjection3D::PixelsPerMetreAt(FLOAT fViewZ) const {
  return ppr_fPerspectiveRatio / Max(-fViewZ, 1e-6f);
}

std::unique_ptr<CProjection3D> CParallelProjection3D::Clone() const {
  return std::make_unique<CParallelProjection3D>(*this);
}

void CParallelProjection3D::ProjectCoordinate(const FLOAT3D &vObject, FLOAT3D &vScreen) const {
  const FLOAT3D vView = ObjectToView(vObject);
  vScreen(1) = pr_vScreenCenter(1) + vView(1) * pa_fPixelsPerMetre;
  vScreen(2) = pr_vScreenCenter(2) + vView(2) * pa_fPixelsPerMetre / pr_AspectRatio;
  // Depth has no effect on the screen position here; it is only passed on.
  vScreen(3) = vView(3);
}
