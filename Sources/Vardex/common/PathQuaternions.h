#pragma once
// The quaternion operations that paths through oriented markers interpolate with (the camera's path and the
// pyramid space ship's), beyond the engine quaternion's own: conversion from a rotation matrix, difference,
// division, conjugate, length, inverse, logarithm, exponential and squad. Beside them, the segment shape both
// paths share: a tension-continuity-bias spline's tangent weights, its tangents, the squad controls of the
// markers' orientations, the turn the short way and the cubic's Hermite weights.
// Quaternions are (w, x, y, z); each operation is a pure function computed in double and stored as float.
#include "common/EntityFrame.h"

#include <Engine/Math/Quaternion.h>

namespace PathQuaternion {

// The unit quaternion of a rotation matrix (the trace, or the largest diagonal element, picks the component
// divided by).
VARDEX_API FLOATquat3D FromRotationMatrix(const FLOATmatrix3D &m);
// Component-wise a - b, q / s, and (w, -x, -y, -z).
VARDEX_API FLOATquat3D Difference(const FLOATquat3D &a, const FLOATquat3D &b);
VARDEX_API FLOATquat3D Divided(const FLOATquat3D &q, FLOAT s);
VARDEX_API FLOATquat3D Conjugate(const FLOATquat3D &q);
VARDEX_API FLOAT Length(const FLOATquat3D &q);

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

namespace PathSpline {

// How the segment from marker 1 to marker 2 (between markers 0 and 3) shapes its tangents. The tangent that
// leaves marker 1 is (P1 - P0) times fBefore1 plus (P2 - P1) times fAfter1, all times fScale1; the one that
// reaches marker 2 is (P2 - P1) times fBefore2 plus (P3 - P2) times fAfter2, all times fScale2. The scales
// keep the speed running on across markers whose segments take unequal times.
struct TcbWeights {
  FLOAT fBefore1, fAfter1, fScale1;
  FLOAT fBefore2, fAfter2, fScale2;
};

// The weights from the tension, continuity and bias at markers 1 and 2 and the times of the segments that
// start at markers 0, 1 and 2.
VARDEX_API TcbWeights SegmentWeights(FLOAT fTension1, FLOAT fContinuity1, FLOAT fBias1, FLOAT fTension2,
                                     FLOAT fContinuity2, FLOAT fBias2, FLOAT fTime0, FLOAT fTime1,
                                     FLOAT fTime2);

// The two tangents of the segment through the values at markers 0 to 3 (positions, fields of view, speeds).
template <class Type>
void Tangents(const TcbWeights &w, const Type &v0, const Type &v1, const Type &v2, const Type &v3,
              Type &vTangent1, Type &vTangent2) {
  vTangent1 = ((v1 - v0) * w.fBefore1 + (v2 - v1) * w.fAfter1) * w.fScale1;
  vTangent2 = ((v2 - v1) * w.fBefore2 + (v3 - v2) * w.fAfter2) * w.fScale2;
}

// Turns each of q1, q2 and q3 to the near side of the one before it (q and -q are one orientation), so that
// the path turns the short way.
VARDEX_API void TakeShortestArcs(const FLOATquat3D &q0, FLOATquat3D &q1, FLOATquat3D &q2, FLOATquat3D &q3);

// Squad's control quaternions at markers 1 and 2, from the orientations at markers 0 to 3 (on the short
// arcs) with the segment's tangent weights.
VARDEX_API void SquadControls(const TcbWeights &w, const FLOATquat3D &q0, const FLOATquat3D &q1,
                              const FLOATquat3D &q2, const FLOATquat3D &q3, FLOATquat3D &qControl1,
                              FLOATquat3D &qControl2);

// The cubic Hermite weights at u of the segment's start and end values and its two tangents.
struct HermiteWeights {
  FLOAT h1, h2, h3, h4;
};
VARDEX_API HermiteWeights Hermite(FLOAT u);

// The segment's value at the weights' u.
template <class Type>
Type HermiteValue(const HermiteWeights &h, const Type &v1, const Type &v2, const Type &vTangent1,
                  const Type &vTangent2) {
  return v1 * h.h1 + v2 * h.h2 + vTangent1 * h.h3 + vTangent2 * h.h4;
}

} // namespace PathSpline
