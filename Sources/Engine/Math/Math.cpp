#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>

#include <cmath>

namespace {
// Below this cosine of the pitch, heading and banking turn about the same axis and cannot be told apart.
constexpr DOUBLE kGimbalCosine = 1e-6;
constexpr DOUBLE kSnapTolerance = 1e-3;

DOUBLE DegreesOf(DOUBLE fRadians) {
  return fRadians * (180.0 / PI);
}

ANGLE SnapAngle(ANGLE a) {
  const DOUBLE fWhole = std::round(DOUBLE(a));
  if (std::fabs(DOUBLE(a) - fWhole) < kSnapTolerance) return NormalizeAngle(ANGLE(fWhole));
  return a;
}

void SnapAngles(ANGLE3D &a) {
  for (int i = 1; i <= 3; i++)
    a(i) = SnapAngle(a(i));
}
} // namespace

ANGLE NormalizeAngle(ANGLE a) {
  // Already in range, as most are: fmod would give it back as it is.
  if (a > -180.0f && a <= 180.0f) return a == 0.0f ? 0.0f : a;
  if (!std::isfinite(a)) return 0.0f;
  ANGLE aResult = ANGLE(std::fmod(DOUBLE(a), 360.0));
  if (aResult > 180.0f) aResult -= 360.0f;
  if (aResult <= -180.0f) aResult += 360.0f;
  // No negative zero: equal angles should compare and print the same.
  return aResult == 0.0f ? 0.0f : aResult;
}

namespace {
// The sine and cosine of an angle in degrees; a zero angle (most pitches and bankings) answers without the
// calls, with what they give: the zero itself and 1.
inline void SinCosDegrees(ANGLE a, DOUBLE &fSin, DOUBLE &fCos) {
  const DOUBLE fRadians = a * (PI / 180.0);
  if (a == 0.0f) {
    fSin = fRadians;
    fCos = 1.0;
    return;
  }
  fSin = std::sin(fRadians);
  fCos = std::cos(fRadians);
}
} // namespace

void MakeRotationMatrix(FLOATmatrix3D &m, const ANGLE3D &a) {
  DOUBLE fSinH, fCosH, fSinP, fCosP, fSinB, fCosB;
  SinCosDegrees(a(1), fSinH, fCosH);
  SinCosDegrees(a(2), fSinP, fCosP);
  SinCosDegrees(a(3), fSinB, fCosB);
  m(1, 1) = FLOAT(fCosH * fCosB + fSinH * fSinP * fSinB);
  m(1, 2) = FLOAT(-fCosH * fSinB + fSinH * fSinP * fCosB);
  m(1, 3) = FLOAT(fSinH * fCosP);
  m(2, 1) = FLOAT(fCosP * fSinB);
  m(2, 2) = FLOAT(fCosP * fCosB);
  m(2, 3) = FLOAT(-fSinP);
  m(3, 1) = FLOAT(-fSinH * fCosB + fCosH * fSinP * fSinB);
  m(3, 2) = FLOAT(fSinH * fSinB + fCosH * fSinP * fCosB);
  m(3, 3) = FLOAT(fCosH * fCosP);
}

void MakeRotationMatrixFast(FLOATmatrix3D &m, const ANGLE3D &a) {
  MakeRotationMatrix(m, a);
}

void MakeInverseRotationMatrix(FLOATmatrix3D &m, const ANGLE3D &a) {
  MakeRotationMatrix(m, a);
  m.Transpose();
}

void MakeInverseRotationMatrixFast(FLOATmatrix3D &m, const ANGLE3D &a) {
  MakeInverseRotationMatrix(m, a);
}

namespace {
// std::hypot and std::atan2, answering the zeros of unpitched and unbanked turns without the calls, with what
// they give: hypot(+-0, y) is |y|, atan2(+-0, x) is +-0 for x > 0.
inline DOUBLE Hypot(DOUBLE x, DOUBLE y) {
  return x == 0.0 ? std::fabs(y) : std::hypot(x, y);
}
inline DOUBLE Atan2(DOUBLE y, DOUBLE x) {
  return y == 0.0 && x > 0.0 ? y : std::atan2(y, x);
}
} // namespace

void DecomposeRotationMatrixNoSnap(ANGLE3D &a, const FLOATmatrix3D &m) {
  const DOUBLE fCosP = Hypot(DOUBLE(m(2, 1)), DOUBLE(m(2, 2)));
  // atan2 rather than asin keeps the pitch accurate near straight up and down.
  a(2) = ANGLE(DegreesOf(Atan2(-DOUBLE(m(2, 3)), fCosP)));
  if (fCosP > kGimbalCosine) {
    a(1) = ANGLE(DegreesOf(Atan2(DOUBLE(m(1, 3)), DOUBLE(m(3, 3)))));
    a(3) = ANGLE(DegreesOf(Atan2(DOUBLE(m(2, 1)), DOUBLE(m(2, 2)))));
  } else {
    a(1) = ANGLE(DegreesOf(std::atan2(-DOUBLE(m(3, 1)), DOUBLE(m(1, 1)))));
    a(3) = 0.0f;
  }
  for (int i = 1; i <= 3; i++)
    a(i) = NormalizeAngle(a(i));
}

void DecomposeRotationMatrix(ANGLE3D &a, const FLOATmatrix3D &m) {
  DecomposeRotationMatrixNoSnap(a, m);
  SnapAngles(a);
}

void AnglesToDirectionVector(const ANGLE3D &a, FLOAT3D &vDirection) {
  const DOUBLE fSinH = std::sin(a(1) * (PI / 180.0)), fCosH = std::cos(a(1) * (PI / 180.0));
  const DOUBLE fSinP = std::sin(a(2) * (PI / 180.0)), fCosP = std::cos(a(2) * (PI / 180.0));
  vDirection = FLOAT3D(FLOAT(-fSinH * fCosP), FLOAT(fSinP), FLOAT(-fCosH * fCosP));
}

void DirectionVectorToAnglesNoSnap(const FLOAT3D &vDirection, ANGLE3D &a) {
  const DOUBLE fX = vDirection(1), fY = vDirection(2), fZ = vDirection(3);
  const DOUBLE fHorizontal = std::hypot(fX, fZ);
  a(1) = fHorizontal > 0.0 ? NormalizeAngle(ANGLE(DegreesOf(std::atan2(-fX, -fZ)))) : 0.0f;
  a(2) = ANGLE(DegreesOf(std::atan2(fY, fHorizontal)));
  a(3) = 0.0f;
}

void UpVectorToAngles(const FLOAT3D &vUp, ANGLE3D &a) {
  FLOAT3D vY = vUp;
  if (vY.Length() < 1e-6f) {
    a = ANGLE3D(0.0f, 0.0f, 0.0f);
    return;
  }
  vY.Normalize();
  // Back (+z) as near the absolute +z as it can be; straight along z, the absolute -y serves.
  FLOAT3D vZ = FLOAT3D(0.0f, 0.0f, 1.0f) - vY * vY(3);
  if (vZ.Length() < 1e-4f) vZ = FLOAT3D(0.0f, -1.0f, 0.0f) - vY * (-vY(2));
  vZ.Normalize();
  const FLOAT3D vX = vY * vZ;
  FLOATmatrix3D m;
  for (int i = 1; i <= 3; i++) {
    m(i, 1) = vX(i);
    m(i, 2) = vY(i);
    m(i, 3) = vZ(i);
  }
  DecomposeRotationMatrixNoSnap(a, m);
}

void DirectionVectorToAngles(const FLOAT3D &vDirection, ANGLE3D &a) {
  DirectionVectorToAnglesNoSnap(vDirection, a);
  SnapAngles(a);
}
