/*
 * Does the arithmetic for one segment of a path, the one between the middle two of four markers.
 * For orientations, TakeShortestArcs goes first, because it may flip the signs of the quaternions;
 * SquadControls then turns them and the SegmentWeights into two control quaternions, and Squad
 * blends along the segment. Positions and other plain values use the same weights through the
 * header's tangents, then Hermite. Nothing is kept between calls.
 */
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

FLOATquat3D FromRotationMatrix(const FLOATmatrix3D &m) {
  FLOATquat3D q;
  q.FromMatrix(m);
  return q;
}

FLOATquat3D Difference(const FLOATquat3D &a, const FLOATquat3D &b) {
  return a - b;
}

FLOATquat3D Divided(const FLOATquat3D &q, FLOAT s) {
  return q / s;
}

FLOATquat3D Conjugate(const FLOATquat3D &q) {
  return ~q;
}

namespace {
DOUBLE PreciseLength(const FLOATquat3D &q) {
  return std::sqrt(DOUBLE(q.q_w) * q.q_w + DOUBLE(q.q_x) * q.q_x + DOUBLE(q.q_y) * q.q_y +
                   DOUBLE(q.q_z) * q.q_z);
}
} // namespace

FLOAT Length(const FLOATquat3D &q) {
  return FLOAT(PreciseLength(q));
}

FLOATquat3D Inverse(const FLOATquat3D &q) {
  const DOUBLE fLength = PreciseLength(q);
  if (fLength == 0.0) return FLOATquat3D();
  return Stored(q.q_w / fLength, -q.q_x / fLength, -q.q_y / fLength, -q.q_z / fLength);
}

FLOATquat3D Log(const FLOATquat3D &q) {
  // The test keeps acos in its domain when rounding has pushed w past 1. For a quarter turn w is
  // 0.7071, the angle 0.785 and f about 1.11, so the vector part becomes 0.785 long, half the
  // turn.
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
  // Also covers a zero vector, where the division would be 0 / 0; the result is then (1, 0, 0, 0),
  // no turn.
  if (std::fabs(fSin) >= SineGuard) {
    const DOUBLE f = fSin / fAngle;
    return Stored(std::cos(fAngle), q.q_x * f, q.q_y * f, q.q_z * f);
  }
  return Stored(std::cos(fAngle), q.q_x, q.q_y, q.q_z);
}

FLOATquat3D Squad(FLOAT t, const FLOATquat3D &q1, const FLOATquat3D &q2, const FLOATquat3D &a,
                  const FLOATquat3D &b) {
  // The outer factor is 0 at both ends, which leaves q1 and q2 themselves, and peaks at 0.5 for t
  // = 0.5, halfway to the arc between the controls.
  return Slerp<FLOAT>(2.0f * t * (1.0f - t), Slerp<FLOAT>(t, q1, q2), Slerp<FLOAT>(t, a, b));
}

} // namespace PathQuaternion

namespace PathSpline {

TcbWeights SegmentWeights(FLOAT fTension1, FLOAT fContinuity1, FLOAT fBias1, FLOAT fTension2,
                          FLOAT fContinuity2, FLOAT fBias2, FLOAT fTime0, FLOAT fTime1, FLOAT fTime2) {
  TcbWeights w;
  // With tension, continuity and bias all 0 the four weights are 0.5, so each tangent averages its
  // two neighbouring differences; a tension of 1 makes that marker's tangent zero.
  w.fBefore1 = (1.0f - fTension1) * (1.0f + fContinuity1) * (1.0f + fBias1) / 2.0f;
  w.fAfter1 = (1.0f - fTension1) * (1.0f - fContinuity1) * (1.0f - fBias1) / 2.0f;
  w.fBefore2 = (1.0f - fTension2) * (1.0f - fContinuity2) * (1.0f + fBias2) / 2.0f;
  w.fAfter2 = (1.0f - fTension2) * (1.0f + fContinuity2) * (1.0f - fBias2) / 2.0f;
  // Equal times give 1; fTime0 = 1 and fTime1 = 3 give 1.5. Neither sum of times may be 0.
  w.fScale1 = 2.0f * fTime1 / (fTime0 + fTime1);
  w.fScale2 = 2.0f * fTime1 / (fTime1 + fTime2);
  return w;
}

void TakeShortestArcs(const FLOATquat3D &q0, FLOATquat3D &q1, FLOATquat3D &q2, FLOATquat3D &q3) {
  // The order matters: each quaternion is compared with its predecessor as already flipped, and q0
  // stays fixed as the reference.
  if (q0 % q1 < 0.0f) q1 = -q1;
  if (q1 % q2 < 0.0f) q2 = -q2;
  if (q2 % q3 < 0.0f) q3 = -q3;
}

void SquadControls(const TcbWeights &w, const FLOATquat3D &q0, const FLOATquat3D &q1, const FLOATquat3D &q2,
                   const FLOATquat3D &q3, FLOATquat3D &qControl1, FLOATquat3D &qControl2) {
  using namespace PathQuaternion;
  const FLOATquat3D qLog01 = Log(Inverse(q0) * q1);
  const FLOATquat3D qLog12 = Log(Inverse(q1) * q2);
  const FLOATquat3D qLog23 = Log(Inverse(q2) * q3);
  // The logarithms of the turns stand where the tangents take the differences of the values.
  const FLOATquat3D qOut = (qLog01 * w.fBefore1 + qLog12 * w.fAfter1) * w.fScale1;
  const FLOATquat3D qIn = (qLog12 * w.fBefore2 + qLog23 * w.fAfter2) * w.fScale2;
  // In a steady turn with equal times and zero settings all three logarithms are equal, the
  // difference is zero, Exp gives no turn and the controls are the markers' own orientations.
  qControl1 = q1 * Exp(Divided(Difference(qOut, qLog12), 2.0f));
  qControl2 = q2 * Exp(Divided(Difference(qLog12, qIn), 2.0f));
}

HermiteWeights Hermite(FLOAT u) {
  const FLOAT u2 = u * u, u3 = u2 * u;
  HermiteWeights h;
  // The weights are 1, 0, 0, 0 at u = 0 and 0, 1, 0, 0 at u = 1, so the curve meets both markers;
  // at u = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
  h.h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
  h.h2 = -2.0f * u3 + 3.0f * u2;
  h.h3 = u3 - 2.0f * u2 + u;
  h.h4 = u3 - u2;
  return h;
}

} // namespace PathSpline
