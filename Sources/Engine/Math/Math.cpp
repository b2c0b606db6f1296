#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>

#include <bit>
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
inline DOUBLE RadiansOf(ANGLE a) {
  return a * (PI / 180.0);
}

// The sine and cosine of an angle in degrees; a zero angle (most pitches and bankings) answers without the
// calls, with what they give: the zero itself and 1.
inline void SinCosDegrees(ANGLE a, DOUBLE &fSin, DOUBLE &fCos) {
  const DOUBLE fRadians = RadiansOf(a);
  if (a == 0.0f) {
    fSin = fRadians;
    fCos = 1.0;
    return;
  }
  fSin = std::sin(fRadians);
  fCos = std::cos(fRadians);
}

inline void RotationFromSines(FLOATmatrix3D &m, DOUBLE fSinH, DOUBLE fCosH, DOUBLE fSinP, DOUBLE fCosP,
                              DOUBLE fSinB, DOUBLE fCosB) {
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

// The unit roundoff of DOUBLE.
constexpr DOUBLE kRoundoff = 0x1p-53;
// What libm's sin, cos and atan2 are allowed to miss by: 8 units in the last place of results below 4 (the
// documented errors are 1 or 2), for sin and cos together as a distance.
constexpr DOUBLE kLibmError = 0x1p-48;
// Past this sum of two sines' bounds a turn is left to libm, which makes the sines afresh; a turn worked out
// from them adds about 7e-15.
constexpr DOUBLE kMaxSinesError = 1e-11;
} // namespace

void MakeRotationMatrix(FLOATmatrix3D &m, const ANGLE3D &a) {
  DOUBLE fSinH, fCosH, fSinP, fCosP, fSinB, fCosB;
  SinCosDegrees(a(1), fSinH, fCosH);
  SinCosDegrees(a(2), fSinP, fCosP);
  SinCosDegrees(a(3), fSinB, fCosB);
  RotationFromSines(m, fSinH, fCosH, fSinP, fCosP, fSinB, fCosB);
}

void MakeRotationMatrix(FLOATmatrix3D &m, const ANGLE3D &a, CHeadingSines &hs) {
  DOUBLE fSinH, fCosH, fSinP, fCosP, fSinB, fCosB;
  SinCosDegrees(a(1), fSinH, fCosH);
  SinCosDegrees(a(2), fSinP, fCosP);
  SinCosDegrees(a(3), fSinB, fCosB);
  RotationFromSines(m, fSinH, fCosH, fSinP, fCosP, fSinB, fCosB);
  hs.hs_fRadians = RadiansOf(a(1));
  hs.hs_fSin = fSinH;
  hs.hs_fCos = fCosH;
  if (!(a(2) == 0.0f && a(3) == 0.0f && std::fabs(hs.hs_fRadians) <= 4.0)) {
    hs.hs_fError = std::numeric_limits<DOUBLE>::infinity();
  } else {
    // A zero heading's are exact.
    hs.hs_fError = a(1) == 0.0f ? 0.0 : kLibmError;
  }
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

// Why the angles and the matrix are the ones the general path gives (u = 2^-53, all headings within 4
// radians, |(sine, cosine) - exact| <= E1 and E2 for the two sines):
// - Without pitch and banking the product's pitch and banking come out as signed zeros, which the general
//   path normalizes to +0, and its heading is atan2(y, x) of the product's (1, 3) and (3, 3), summed here as
//   the product sums them.
// - (s, c) below lies within Es = E1 + E2 + 5u (to first order) of the sum's exact sines, so it is some
//   rho * (sin p, cos p) with |p - (t1 + t2)| <= 1.01 Es. Turning (x, y) back by it gives u, v with
//   atan2(y, x) = p + atan2(u, v); with v > 0 and |u / v| <= 1e-6, atan(u / v) is u / v within 5u + 4e-19.
//   Rounding the two sums adds 6u, so the exact atan2 lies within 1.01 Es + 12u of fAtan, away from the
//   cut at +-pi, and libm's within kLibmError more. Degrees and FLOAT rounding are monotonic: when both ends
//   of that range round to one FLOAT heading, so does libm's value.
// - The new heading's radians r are taken as the general path takes them, and e = r - (t1 + t2) within 4u;
//   its sine and cosine are (s, c) turned by e, with cos e and sin e to second and first order (|e| <= 1e-6
//   leaves 2e-19). They lie within E1 + E2 + 17u (first order) of the exact ones and within kLibmError more
//   of libm's; where both ends of each range round to one nonzero FLOAT, each entry of the matrix (the
//   sine, the cosine, their negatives and signed zeros of their signs, as pitch and banking +0 make them)
//   is the one libm's would give.
HeadingTurn TurnHeading(ANGLE3D &a, FLOATmatrix3D &m, CHeadingSines &hs, const FLOATmatrix3D &mStep,
                        const CHeadingSines &hsStep) {
  const DOUBLE fErrors = hs.hs_fError + hsStep.hs_fError;
  if (!(fErrors <= kMaxSinesError)) return HT_NONE;
  // The product's (1, 3) and (3, 3) as the product sums them, less its start at +0 and its terms with the
  // zero (1, 2) and (2, 3): that changes at most the sign of a zero sum, and a zero y or x gives the same
  // heading (atan2 of a zero x is that of +-0) or fails the checks below.
  const FLOAT fY = m(1, 1) * mStep(1, 3) + m(1, 3) * mStep(3, 3);
  const FLOAT fX = m(3, 1) * mStep(1, 3) + m(3, 3) * mStep(3, 3);
  const DOUBLE fSin = hs.hs_fSin * hsStep.hs_fCos + hs.hs_fCos * hsStep.hs_fSin;
  const DOUBLE fCos = hs.hs_fCos * hsStep.hs_fCos - hs.hs_fSin * hsStep.hs_fSin;
  const DOUBLE fU = DOUBLE(fY) * fCos - DOUBLE(fX) * fSin;
  const DOUBLE fV = DOUBLE(fX) * fCos + DOUBLE(fY) * fSin;
  const DOUBLE fW = fU / fV;
  const DOUBLE fAtan = (hs.hs_fRadians + hsStep.hs_fRadians) + fW;
  if (!(fV > 0.0 && std::fabs(fW) <= 1e-6 && std::fabs(fAtan) <= PI - 1e-3)) return HT_NONE;
  // 1.01 Es + 12u with Es <= 1.0000001 (E1 + E2) + 5u, and 2u for rounding the range's ends, rounded up.
  const DOUBLE fAtanBound = fErrors * 1.03 + (25.0 * kRoundoff + kLibmError);
  const ANGLE aHeading = ANGLE(DegreesOf(fAtan - fAtanBound));
  if (aHeading != ANGLE(DegreesOf(fAtan + fAtanBound))) return HT_NONE;
  // Within +-180, where NormalizeAngle only makes a zero +0, and never zero: the range is far wider than the
  // least FLOAT.
  a(1) = aHeading;
  a(2) = 0.0f;
  a(3) = 0.0f;

  const DOUBLE fRadians = RadiansOf(a(1));
  const DOUBLE fE = (fRadians - hs.hs_fRadians) - hsStep.hs_fRadians;
  if (!(std::fabs(fE) <= 1e-6)) return HT_ANGLES;
  const DOUBLE fCosE = 1.0 - 0.5 * fE * fE;
  const DOUBLE fSinNew = fSin * fCosE + fCos * fE;
  const DOUBLE fCosNew = fCos * fCosE - fSin * fE;
  const DOUBLE fErrorNew = fErrors * (1.0 + 1e-9) + 32.0 * kRoundoff;
  const DOUBLE fBound = fErrorNew + (kLibmError + 2.0 * kRoundoff);
  // A range whose ends round to one nonzero FLOAT holds no zero, so libm's sine and cosine have its signs.
  // Compared as bits, which for the finite values here is comparing them as FLOATs but for zeros.
  const FLOAT fSinH = FLOAT(fSinNew - fBound), fCosH = FLOAT(fCosNew - fBound);
  const ULONG ulSin = std::bit_cast<ULONG>(fSinH), ulCos = std::bit_cast<ULONG>(fCosH);
  if (((ulSin ^ std::bit_cast<ULONG>(FLOAT(fSinNew + fBound))) |
       (ulCos ^ std::bit_cast<ULONG>(FLOAT(fCosNew + fBound)))) != 0 ||
      (ulSin << 1) == 0 || (ulCos << 1) == 0)
    return HT_ANGLES;
  // RotationFromSines with pitch and banking +0: the products with their cosines 1 are exact, those with
  // their sines zeros of the products' signs, and sums with such zeros leave a nonzero term as it is.
  const FLOAT fSinZero = fSinH * 0.0f, fCosZero = fCosH * 0.0f;
  m(1, 1) = fCosH;
  m(1, 2) = fSinZero - fCosZero;
  m(1, 3) = fSinH;
  m(2, 1) = 0.0f;
  m(2, 2) = 1.0f;
  m(2, 3) = -0.0f;
  m(3, 1) = -fSinH;
  m(3, 2) = fSinZero + fCosZero;
  m(3, 3) = fCosH;
  hs.hs_fRadians = fRadians;
  hs.hs_fSin = fSinNew;
  hs.hs_fCos = fCosNew;
  hs.hs_fError = fErrorNew;
  return HT_MATRIX;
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
