#pragma once
// Rotation quaternion (w, x, y, z), w the scalar part. Its rotations match MakeRotationMatrix:
// FromEuler(a).ToMatrix() equals the rotation matrix of a.
#include <Engine/Base/Types.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Math/Vector.h>

#include <cmath>

template <class Type> class Quaternion {
public:
  Type q_w = Type(0);
  Type q_x = Type(0);
  Type q_y = Type(0);
  Type q_z = Type(0);

  Quaternion() = default;
  Quaternion(Type w, Type x, Type y, Type z) : q_w(w), q_x(x), q_y(y), q_z(z) {}

  // The identity rotation.
  Quaternion &Unit() { return *this = Quaternion(Type(1), Type(0), Type(0), Type(0)); }

  Quaternion operator+(const Quaternion &q) const {
    return Quaternion(q_w + q.q_w, q_x + q.q_x, q_y + q.q_y, q_z + q.q_z);
  }
  Quaternion operator-(const Quaternion &q) const {
    return Quaternion(q_w - q.q_w, q_x - q.q_x, q_y - q.q_y, q_z - q.q_z);
  }
  Quaternion operator-() const { return Quaternion(-q_w, -q_x, -q_y, -q_z); }
  Quaternion operator*(Type t) const { return Quaternion(q_w * t, q_x * t, q_y * t, q_z * t); }
  Quaternion operator/(Type t) const { return Quaternion(q_w / t, q_x / t, q_y / t, q_z / t); }
  // Hamilton product: (a * b) rotates by b first, then by a.
  Quaternion operator*(const Quaternion &q) const {
    return Quaternion(q_w * q.q_w - q_x * q.q_x - q_y * q.q_y - q_z * q.q_z,
                      q_w * q.q_x + q_x * q.q_w + q_y * q.q_z - q_z * q.q_y,
                      q_w * q.q_y - q_x * q.q_z + q_y * q.q_w + q_z * q.q_x,
                      q_w * q.q_z + q_x * q.q_y - q_y * q.q_x + q_z * q.q_w);
  }
  Quaternion &operator*=(const Quaternion &q) { return *this = *this * q; }
  // Dot product.
  Type operator%(const Quaternion &q) const { return q_w * q.q_w + q_x * q.q_x + q_y * q.q_y + q_z * q.q_z; }
  Quaternion operator~() const { return Quaternion(q_w, -q_x, -q_y, -q_z); }

  bool operator==(const Quaternion &q) const {
    return q_w == q.q_w && q_x == q.q_x && q_y == q.q_y && q_z == q.q_z;
  }
  bool operator!=(const Quaternion &q) const { return !(*this == q); }

  Type Length() const { return Type(std::sqrt(DOUBLE(*this % *this))); }
  // A zero quaternion becomes the identity rather than NaN.
  Quaternion &Normalize() {
    const Type tLength = Length();
    if (tLength == Type(0)) return Unit();
    return *this = *this / tLength;
  }
  Quaternion Inverse() const {
    const Type tLength2 = *this % *this;
    return tLength2 == Type(0) ? Quaternion() : ~*this / tLength2;
  }

  // Heading about y, then pitch about x, then banking about z, as in MakeRotationMatrix.
  void FromEuler(const ANGLE3D &a) {
    const Type h = Type(a(1) * (PI / 360.0)), p = Type(a(2) * (PI / 360.0)), b = Type(a(3) * (PI / 360.0));
    *this = Quaternion(Type(std::cos(h)), Type(0), Type(std::sin(h)), Type(0)) *
            Quaternion(Type(std::cos(p)), Type(std::sin(p)), Type(0), Type(0)) *
            Quaternion(Type(std::cos(b)), Type(0), Type(0), Type(std::sin(b)));
  }
  void ToEuler(ANGLE3D &a) const {
    FLOATmatrix3D m;
    ToMatrix(m);
    DecomposeRotationMatrixNoSnap(a, m);
  }

  // From a rotation matrix; the trace picks the best-conditioned component to divide by.
  template <class MType> void FromMatrix(const Matrix<MType, 3, 3> &m) {
    const DOUBLE fTrace = DOUBLE(m(1, 1)) + m(2, 2) + m(3, 3);
    DOUBLE f[4]; // w, x, y, z
    if (fTrace > 0.0) {
      const DOUBLE s = std::sqrt(fTrace + 1.0);
      f[0] = s * 0.5;
      const DOUBLE r = 0.5 / s;
      f[1] = (m(3, 2) - m(2, 3)) * r;
      f[2] = (m(1, 3) - m(3, 1)) * r;
      f[3] = (m(2, 1) - m(1, 2)) * r;
    } else {
      int i = 1;
      if (m(2, 2) > m(1, 1)) i = 2;
      if (m(3, 3) > m(i, i)) i = 3;
      const int j = i % 3 + 1, k = j % 3 + 1;
      const DOUBLE s = std::sqrt(DOUBLE(m(i, i)) - m(j, j) - m(k, k) + 1.0);
      f[i] = s * 0.5;
      const DOUBLE r = 0.5 / s;
      f[0] = (m(k, j) - m(j, k)) * r;
      f[j] = (m(j, i) + m(i, j)) * r;
      f[k] = (m(k, i) + m(i, k)) * r;
    }
    *this = Quaternion(Type(f[0]), Type(f[1]), Type(f[2]), Type(f[3]));
  }
  template <class MType> void ToMatrix(Matrix<MType, 3, 3> &m) const {
    const DOUBLE w = q_w, x = q_x, y = q_y, z = q_z;
    m(1, 1) = MType(1 - 2 * (y * y + z * z));
    m(1, 2) = MType(2 * (x * y - w * z));
    m(1, 3) = MType(2 * (x * z + w * y));
    m(2, 1) = MType(2 * (x * y + w * z));
    m(2, 2) = MType(1 - 2 * (x * x + z * z));
    m(2, 3) = MType(2 * (y * z - w * x));
    m(3, 1) = MType(2 * (x * z - w * y));
    m(3, 2) = MType(2 * (y * z + w * x));
    m(3, 3) = MType(1 - 2 * (x * x + y * y));
  }
};

// Spherical interpolation the shorter way round: q0 at 0, q1 (or -q1) at 1. Nearly equal
// rotations blend linearly, where the sine weights would divide by almost zero.
template <class Type>
Quaternion<Type> Slerp(Type fFactor, const Quaternion<Type> &q0, const Quaternion<Type> &q1) {
  Type fCos = q0 % q1;
  Quaternion<Type> q1Near = q1;
  if (fCos < Type(0)) {
    fCos = -fCos;
    q1Near = -q1;
  }
  if (Type(1) - fCos <= Type(0.001)) return q0 * (Type(1) - fFactor) + q1Near * fFactor;
  const DOUBLE fAngle = std::acos(DOUBLE(fCos));
  const DOUBLE fSin = std::sin(fAngle);
  return q0 * Type(std::sin((1.0 - fFactor) * fAngle) / fSin) +
         q1Near * Type(std::sin(fFactor * fAngle) / fSin);
}

using FLOATquat3D = Quaternion<FLOAT>;
using DOUBLEquat3D = Quaternion<DOUBLE>;
