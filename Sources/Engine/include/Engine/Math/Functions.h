#pragma once
// Scalar helpers and angle arithmetic. An ANGLE is in degrees everywhere.
#include <Engine/Base/Types.h>

#include <cmath>
#include <limits>
#include <type_traits>

constexpr DOUBLE PI = 3.14159265358979323846;

template <class Type> inline Type Abs(Type x) {
  return x < Type(0) ? -x : x;
}
template <class Type> inline Type Sgn(Type x) {
  return x > Type(0) ? Type(1) : (x < Type(0) ? Type(-1) : Type(0));
}
template <class Type> inline Type Min(Type a, Type b) {
  return b < a ? b : a;
}
template <class Type> inline Type Max(Type a, Type b) {
  return a < b ? b : a;
}
// ClampUp limits from above, ClampDn from below.
template <class Type> inline Type ClampUp(Type x, Type tHigh) {
  return tHigh < x ? tHigh : x;
}
template <class Type> inline Type ClampDn(Type x, Type tLow) {
  return x < tLow ? tLow : x;
}
template <class Type> inline Type Clamp(Type x, Type tLow, Type tHigh) {
  return ClampUp(ClampDn(x, tLow), tHigh);
}
template <class Type> inline Type Lerp(const Type &a, const Type &b, FLOAT fFactor) {
  return a + (b - a) * fFactor;
}

// Rounding noise can push a squared length a hair below zero; that must not become NaN.
inline FLOAT Sqrt(FLOAT x) {
  return std::sqrt(Max(x, 0.0f));
}
inline DOUBLE Sqrt(DOUBLE x) {
  return std::sqrt(Max(x, 0.0));
}

// Game state carried into an integer, truncated toward zero like a cast. A plain cast of a value that is not
// finite or does not fit is undefined; here the first gives 0 and the second the nearest limit, so a damaged
// number cannot take the integer anywhere a cast could not.
template <class Int> constexpr Int ClampedCast(DOUBLE d) {
  static_assert(std::is_integral_v<Int>);
  // NaN is not equal to itself, and an infinity less itself is NaN: neither is a number to carry over.
  if (!(d == d) || d - d != 0.0) return Int(0);
  if (d <= (DOUBLE)std::numeric_limits<Int>::min()) return std::numeric_limits<Int>::min();
  if (d >= (DOUBLE)std::numeric_limits<Int>::max()) return std::numeric_limits<Int>::max();
  return (Int)d;
}

// Rounds to the nearest integer, halves away from zero, independent of the FPU rounding mode; checked as
// ClampedCast is.
inline SLONG FloatToInt(FLOAT f) {
  return ClampedCast<SLONG>(std::round(DOUBLE(f)));
}

// Adds without overflowing: the sum stops at the type's limits.
template <class Int> constexpr Int ClampedAdd(Int a, Int b) {
  static_assert(std::is_integral_v<Int>);
  Int iSum;
  if (__builtin_add_overflow(a, b, &iSum))
    return b < Int(0) ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
  return iSum;
}

// AngleXxx makes an angle from Xxx units; XxxAngle gives an angle in Xxx units.
inline ANGLE AngleDeg(FLOAT fDegrees) {
  return ANGLE(fDegrees);
}
inline FLOAT DegAngle(ANGLE a) {
  return FLOAT(a);
}
inline ANGLE AngleRad(FLOAT fRadians) {
  return ANGLE(fRadians * (180.0 / PI));
}
inline FLOAT RadAngle(ANGLE a) {
  return FLOAT(a * (PI / 180.0));
}

inline FLOAT Sin(ANGLE a) {
  return FLOAT(std::sin(a * (PI / 180.0)));
}
inline FLOAT Cos(ANGLE a) {
  return FLOAT(std::cos(a * (PI / 180.0)));
}
inline FLOAT Tan(ANGLE a) {
  return FLOAT(std::tan(a * (PI / 180.0)));
}
inline FLOAT SinFast(ANGLE a) {
  return Sin(a);
}
inline FLOAT CosFast(ANGLE a) {
  return Cos(a);
}
inline FLOAT TanFast(ANGLE a) {
  return Tan(a);
}
// Arguments a little outside [-1, 1] come from rounding and are clamped rather than giving NaN.
inline ANGLE ASin(FLOAT x) {
  return ANGLE(std::asin(Clamp(DOUBLE(x), -1.0, 1.0)) * (180.0 / PI));
}
inline ANGLE ACos(FLOAT x) {
  return ANGLE(std::acos(Clamp(DOUBLE(x), -1.0, 1.0)) * (180.0 / PI));
}
inline ANGLE ATan(FLOAT x) {
  return ANGLE(std::atan(DOUBLE(x)) * (180.0 / PI));
}
inline ANGLE ATan2(FLOAT y, FLOAT x) {
  return ANGLE(std::atan2(DOUBLE(y), DOUBLE(x)) * (180.0 / PI));
}

// Wraps into (-180, 180].
ENGINE_API ANGLE NormalizeAngle(ANGLE a);
// Interpolates the shortest way round; the result is not normalised.
inline ANGLE LerpAngle(ANGLE a0, ANGLE a1, FLOAT fFactor) {
  return a0 + NormalizeAngle(a1 - a0) * fFactor;
}
