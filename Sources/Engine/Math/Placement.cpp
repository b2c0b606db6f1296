/*
 * Moves placements between a frame's coordinates and absolute ones, and turns, shifts and blends
 * them. Orientations are stored as three angles, so composing two rotations means building
 * matrices, multiplying them and decomposing the product back into angles. The order of the
 * factors decides whose axes a turn follows.
 */
#include <Engine/Math/Placement.h>

namespace {
FLOATmatrix3D RotationOf(const ANGLE3D &a) {
  FLOATmatrix3D m;
  MakeRotationMatrix(m, a);
  return m;
}

// The frame's matrix turns the position before the frame's origin is added. With a frame at (10,
// 0, 0) and heading 90, the point (0, 0, -1) turns to (-1, 0, 0) and ends at (9, 0, 0). Snapping
// pulls angles very near a whole degree onto it; smooth callers avoid that small jump.
void RelativeToAbsoluteImpl(CPlacement3D &pl, const CPlacement3D &plFrame, bool bSnap) {
  const FLOATmatrix3D mFrame = RotationOf(plFrame.pl_OrientationAngle);
  pl.pl_PositionVector = plFrame.pl_PositionVector + mFrame * pl.pl_PositionVector;
  const FLOATmatrix3D mAbsolute = mFrame * RotationOf(pl.pl_OrientationAngle);
  if (bSnap) {
    DecomposeRotationMatrix(pl.pl_OrientationAngle, mAbsolute);
  } else {
    DecomposeRotationMatrixNoSnap(pl.pl_OrientationAngle, mAbsolute);
  }
}
} // namespace

void CPlacement3D::RelativeToAbsolute(const CPlacement3D &plFrame) {
  RelativeToAbsoluteImpl(*this, plFrame, true);
}

void CPlacement3D::RelativeToAbsoluteSmooth(const CPlacement3D &plFrame) {
  RelativeToAbsoluteImpl(*this, plFrame, false);
}

void CPlacement3D::AbsoluteToRelative(const CPlacement3D &plFrame) {
  // A rotation's transpose is its inverse. The origin is subtracted before turning, undoing
  // RelativeToAbsolute's steps in reverse.
  const FLOATmatrix3D mFrameInverse = !RotationOf(plFrame.pl_OrientationAngle);
  pl_PositionVector = mFrameInverse * (pl_PositionVector - plFrame.pl_PositionVector);
  DecomposeRotationMatrix(pl_OrientationAngle, mFrameInverse * RotationOf(pl_OrientationAngle));
}

// Adds angle by angle without composing rotations; a heading of 170 turned by 20 wraps to -170.
void CPlacement3D::Rotate_HPB(const ANGLE3D &aRotation) {
  for (int i = 1; i <= 3; i++)
    pl_OrientationAngle(i) = NormalizeAngle(pl_OrientationAngle(i) + aRotation(i));
}

// The new rotation is the right factor, so it turns about the placement's own axes.
void CPlacement3D::Rotate_Airplane(const ANGLE3D &aRotation) {
  DecomposeRotationMatrixNoSnap(pl_OrientationAngle, RotationOf(pl_OrientationAngle) * RotationOf(aRotation));
}

// With the new rotation as the left factor, the turn is about the absolute axes; the position
// stays put.
void CPlacement3D::Rotate_TrackBall(const ANGLE3D &aRotation) {
  DecomposeRotationMatrixNoSnap(pl_OrientationAngle, RotationOf(aRotation) * RotationOf(pl_OrientationAngle));
}

void CPlacement3D::Translate_OwnSystem(const FLOAT3D &vTranslation) {
  pl_PositionVector += RotationOf(pl_OrientationAngle) * vTranslation;
}

void CPlacement3D::Translate_AbsoluteSystem(const FLOAT3D &vTranslation) {
  pl_PositionVector += vTranslation;
}

void CPlacement3D::Lerp(const CPlacement3D &pl0, const CPlacement3D &pl1, FLOAT fFactor) {
  pl_PositionVector = ::Lerp(pl0.pl_PositionVector, pl1.pl_PositionVector, fFactor);
  for (int i = 1; i <= 3; i++) {
    pl_OrientationAngle(i) =
        NormalizeAngle(LerpAngle(pl0.pl_OrientationAngle(i), pl1.pl_OrientationAngle(i), fFactor));
  }
}

void CPlacement3D::GetDirectionVector(FLOAT3D &vDirection) const {
  AnglesToDirectionVector(pl_OrientationAngle, vDirection);
}
