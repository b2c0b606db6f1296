#pragma once
// The quaternion operations that paths through oriented markers interpolate with (the camera's path and the
// pyramid space ship's), beyond the engine quaternion's own: inverse, logarithm, exponential and squad.
// Quaternions are (w, x, y, z); each operation is a pure function computed in double and stored as float.
#include "common/EntityFrame.h"

#include <Engine/Math/Quaternion.h>

namespace PathQuaternion {

// The conjugate divided by the length (not its square): the true inverse of the unit quaternions of
// orientations, which is all a path passes. A zero quaternion gives zero.
VARDEX_API FLOATquat3D Inverse(const FLOATquat3D &q);
// The pure quaternion (0, v acos(w) / sin(acos w)) of a unit q, v its vector part; (0, v) where that would
// divide by almost nothing (|w| at least 1, or |sin(acos w)| below 0.001).
VARDEX_API FLOATquat3D Log(const FLOATquat3D &q);
// The unit quaternion (cos a, v sin(a) / a) of the pure quaternion (0, v), a = |v| (w is ignored); (cos a, v)
// where |sin a| is below 0.001.
VARDEX_API FLOATquat3D Exp(const FLOATquat3D &q);
// Spherical quadrangle interpolation: q1 at 0, q2 at 1, bent towards the control quaternions a and b between.
VARDEX_API FLOATquat3D Squad(FLOAT t, const FLOATquat3D &q1, const FLOATquat3D &q2, const FLOATquat3D &a,
                             const FLOATquat3D &b);

} // namespace PathQuaternion
