#include "common/PathQuaternions.h"

#include <cmath>

namespace PathQuaternion {

namespace {
// Below this a sine is too small to divide by.
constexpr DOUBLE SineGuard = 0.001;

FLOATquat3D Stored(DOUBLE w, DOUBLE x, DOUBLE y, DOUBLE z) {
  return FLOATquat3D(FLOAT(w), FLOAT(x), FLOAT(y), FLOAT(z));
}
} // namespace

FLOATquat3D Inverse(const FLOATquat3D &q) {
  const DOUBLE fLength = std::sqrt(DOUBLE(q.q_w) * q.q_w + DOUBLE(q.q_x) * q.q_x + DOUBLE(q.q_y) * q.q_y +
                                   DOUBLE(q.q_z) * q.q_z);
  if (fLength == 0.0) return FLOATquat3D();
  return Stored(q.q_w / fLength, -q.q_x / fLength, -q.q_y / fLength, -q.q_z / fLength);
}

FLOATquat3D Log(const FLOATquat3D &q) {
  if (std::fabs(DOUBLE(q.q_w)) < 1.0) {
    const DOUBLE fAngle = std::acos(DOUBLE(q.q_w));
    const DOUBLE fSin = std::sin(fAngle);
    if (std::fabs(fSin) >= SineGuard) {
      const DOUBLE f = fAngle / fSin;
      return Stored(0.0, q.q_x * f, q.q_y * f, q.q_z * f);
    }
  }
  return FLOATquat3D(0.0f, q.q_x, q.q_y, q.q_z);
}

FLOATquat3D Exp(const FLOATquat3D &q) {
  const DOUBLE fAngle = std::sqrt(DOUBLE(q.q_x) * q.q_x + DOUBLE(q.q_y) * q.q_y + DOUBLE(q.q_z) * q.q_z);
  const DOUBLE fSin = std::sin(fAngle);
  if (std::fabs(fSin) >= SineGuard) {
    const DOUBLE f = fSin / fAngle;
    return Stored(std::cos(fAngle), q.q_x * f, q.q_y * f, q.q_z * f);
  }
  return Stored(std::cos(fAngle), q.q_x, q.q_y, q.q_z);
}

FLOATquat3D Squad(FLOAT t, const FLOATquat3D &q1, const FLOATquat3D &q2, const FLOATquat3D &a,
                  const FLOATquat3D &b) {
  return Slerp<FLOAT>(2.0f * t * (1.0f - t), Slerp<FLOAT>(t, q1, q2), Slerp<FLOAT>(t, a, b));
}

} // namespace PathQuaternion
