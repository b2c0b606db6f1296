#pragma once
// A position with an orientation (heading, pitch, banking in degrees).
#include <Engine/Base/Types.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Math/Vector.h>

class ENGINE_API CPlacement3D {
public:
  FLOAT3D pl_PositionVector;
  ANGLE3D pl_OrientationAngle;

  CPlacement3D() = default;
  CPlacement3D(const FLOAT3D &vPosition, const ANGLE3D &aOrientation)
      : pl_PositionVector(vPosition), pl_OrientationAngle(aOrientation) {}

  // *this is given in plFrame's own system; make it absolute.
  void RelativeToAbsolute(const CPlacement3D &plFrame);
  // Like RelativeToAbsolute, but the angles are not snapped, so a placement recomputed every
  // frame turns smoothly.
  void RelativeToAbsoluteSmooth(const CPlacement3D &plFrame);
  // *this is absolute; express it in plFrame's own system.
  void AbsoluteToRelative(const CPlacement3D &plFrame);

  // Adds the angles to the orientation, as mouse look does: heading stays about the vertical
  // whatever the pitch. Each angle is normalised afterwards.
  void Rotate_HPB(const ANGLE3D &aRotation);
  // Turns by the angles about the placement's own axes, as an aircraft yaws, pitches and rolls.
  void Rotate_Airplane(const ANGLE3D &aRotation);
  // Turns by the angles about the absolute axes.
  void Rotate_TrackBall(const ANGLE3D &aRotation);

  // Moves along the placement's own axes.
  void Translate_OwnSystem(const FLOAT3D &vTranslation);
  void Translate_AbsoluteSystem(const FLOAT3D &vTranslation);

  // Position linear; each angle the shortest way round, normalised.
  void Lerp(const CPlacement3D &pl0, const CPlacement3D &pl1, FLOAT fFactor);

  // Unit forward direction of the orientation.
  void GetDirectionVector(FLOAT3D &vDirection) const;

  bool operator==(const CPlacement3D &pl) const {
    return pl_PositionVector == pl.pl_PositionVector && pl_OrientationAngle == pl.pl_OrientationAngle;
  }
  bool operator!=(const CPlacement3D &pl) const { return !(*this == pl); }
};
