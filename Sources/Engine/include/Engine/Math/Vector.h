#pragma once
// Fixed-size vectors. Components are reached 1-based with v(i) or 0-based with v[i].
// Coordinate system: x right, y up, forward is -z.
#include <Engine/Base/Types.h>
#include <Engine/Math/Functions.h>

#include <type_traits>

template <class Type, int iDimensions> class Vector {
  static_assert(iDimensions > 0);

public:
  Type vector[iDimensions];

  Vector() {
    for (int i = 0; i < iDimensions; i++)
      vector[i] = Type(0);
  }
  Vector(Type x1, Type x2) requires(iDimensions == 2) : vector{x1, x2} {}
  Vector(Type x1, Type x2, Type x3) requires(iDimensions == 3) : vector{x1, x2, x3} {}
  Vector(Type x1, Type x2, Type x3, Type x4) requires(iDimensions == 4) : vector{x1, x2, x3, x4} {}
  template <class Other> explicit Vector(const Vector<Other, iDimensions> &vOther) {
    for (int i = 0; i < iDimensions; i++)
      vector[i] = Type(vOther.vector[i]);
  }

  Type &operator()(int i) { return vector[i - 1]; }
  const Type &operator()(int i) const { return vector[i - 1]; }
  Type &operator[](int i) { return vector[i]; }
  const Type &operator[](int i) const { return vector[i]; }

  Vector &operator+=(const Vector &v) {
    for (int i = 0; i < iDimensions; i++)
      vector[i] += v.vector[i];
    return *this;
  }
  Vector &operator-=(const Vector &v) {
    for (int i = 0; i < iDimensions; i++)
      vector[i] -= v.vector[i];
    return *this;
  }
  Vector &operator*=(Type t) {
    for (int i = 0; i < iDimensions; i++)
      vector[i] *= t;
    return *this;
  }
  Vector &operator/=(Type t) {
    for (int i = 0; i < iDimensions; i++)
      vector[i] /= t;
    return *this;
  }
  Vector operator+(const Vector &v) const { return Vector(*this) += v; }
  Vector operator-(const Vector &v) const { return Vector(*this) -= v; }
  Vector operator*(Type t) const { return Vector(*this) *= t; }
  Vector operator/(Type t) const { return Vector(*this) /= t; }
  friend Vector operator*(Type t, const Vector &v) { return v * t; }
  Vector operator+() const { return *this; }
  Vector operator-() const {
    Vector v;
    for (int i = 0; i < iDimensions; i++)
      v.vector[i] = -vector[i];
    return v;
  }

  // Dot product.
  Type operator%(const Vector &v) const {
    Type t = Type(0);
    for (int i = 0; i < iDimensions; i++)
      t += vector[i] * v.vector[i];
    return t;
  }
  // Cross product (right-handed).
  Vector operator*(const Vector &v) const requires(iDimensions == 3) {
    return Vector(vector[1] * v.vector[2] - vector[2] * v.vector[1],
                  vector[2] * v.vector[0] - vector[0] * v.vector[2],
                  vector[0] * v.vector[1] - vector[1] * v.vector[0]);
  }
  Vector &operator*=(const Vector &v) requires(iDimensions == 3) { return *this = *this * v; }

  bool operator==(const Vector &v) const {
    for (int i = 0; i < iDimensions; i++) {
      if (vector[i] != v.vector[i]) return false;
    }
    return true;
  }
  bool operator!=(const Vector &v) const { return !(*this == v); }

  // The root taken in DOUBLE and rounded to the type. For a FLOAT, the FLOAT root gives the same bits (a
  // DOUBLE holds more than twice its digits, so rounding twice cannot differ from rounding once) sooner.
  Type Length() const {
    if constexpr (std::is_same_v<Type, FLOAT>) {
      return Sqrt(*this % *this);
    } else {
      return Type(Sqrt(DOUBLE(*this % *this)));
    }
  }
  Type ManhattanNorm() const {
    Type t = Type(0);
    for (int i = 0; i < iDimensions; i++)
      t += Abs(vector[i]);
    return t;
  }
  Type MaxNorm() const {
    Type t = Type(0);
    for (int i = 0; i < iDimensions; i++)
      t = ::Max(t, Abs(vector[i]));
    return t;
  }
  // A zero vector stays zero instead of turning into NaN.
  Vector &Normalize() {
    const Type tLength = Length();
    if (tLength != Type(0)) *this /= tLength;
    return *this;
  }
  // Like Normalize, but a vector too short to have a meaningful direction becomes zero
  // instead of blowing rounding noise up to unit length.
  Vector &SafeNormalize() {
    const Type tLength = Length();
    if (tLength < Type(1e-6)) return *this = Vector();
    return *this /= tLength;
  }
};

using FLOAT2D = Vector<FLOAT, 2>;
using FLOAT3D = Vector<FLOAT, 3>;
using DOUBLE2D = Vector<DOUBLE, 2>;
using DOUBLE3D = Vector<DOUBLE, 3>;
using INDEX2D = Vector<INDEX, 2>;
using INDEX3D = Vector<INDEX, 3>;
// (1) heading, (2) pitch, (3) banking, in degrees. The same type as FLOAT3D, since ANGLE is FLOAT.
using ANGLE3D = Vector<ANGLE, 3>;
