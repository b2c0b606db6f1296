#pragma once
// Plane as a unit normal n and a distance d: the points p with n % p == d. The normal's side is the front.
#include <Engine/Base/Types.h>
#include <Engine/Math/Vector.h>

template <class Type, int iDim> class Plane : public Vector<Type, iDim> {
public:
  using VectorType = Vector<Type, iDim>;

  Type pl_distance = Type(0);

  Plane() = default;
  // The normal need not be unit length; it is normalised here.
  Plane(const VectorType &vNormal, const VectorType &vPoint) : VectorType(vNormal) {
    this->Normalize();
    pl_distance = Normal() % vPoint;
  }
  Plane(const VectorType &vNormal, Type tDistance) : VectorType(vNormal), pl_distance(tDistance) {
    const Type tLength = this->Length();
    if (tLength != Type(0)) {
      *this /= tLength;
      pl_distance /= tLength;
    }
  }
  // Through three points; they run counter-clockwise when seen from the front. Collinear points
  // give a zero normal.
  Plane(const VectorType &v0, const VectorType &v1, const VectorType &v2) requires(iDim == 3)
      : Plane((v1 - v0) * (v2 - v0), v0) {}

  const VectorType &Normal() const { return *this; }
  VectorType &Normal() { return *this; }

  // Signed: positive in front.
  Type PointDistance(const VectorType &vPoint) const { return Normal() % vPoint - pl_distance; }
  Type PlaneDistance(const Plane &pl) const { return pl_distance - pl.pl_distance; }
  VectorType ProjectPoint(const VectorType &vPoint) const {
    return vPoint - Normal() * PointDistance(vPoint);
  }
  // The part of a direction that runs along the plane.
  VectorType ProjectDirection(const VectorType &vDirection) const {
    return vDirection - Normal() * (Normal() % vDirection);
  }
  // Mirrors a direction off the plane, as a bounce does.
  VectorType ReflectDirection(const VectorType &vDirection) const {
    return vDirection - Normal() * (Type(2) * (Normal() % vDirection));
  }
  // Moves the plane along its normal.
  Plane &Offset(Type tDistance) {
    pl_distance += tDistance;
    return *this;
  }
  // The same plane facing the other way.
  Plane operator-() const {
    Plane pl;
    pl.Normal() = -Normal();
    pl.pl_distance = -pl_distance;
    return pl;
  }

  bool operator==(const Plane &pl) const { return Normal() == pl.Normal() && pl_distance == pl.pl_distance; }
  bool operator!=(const Plane &pl) const { return !(*this == pl); }
};

using FLOATplane3D = Plane<FLOAT, 3>;
using DOUBLEplane3D = Plane<DOUBLE, 3>;
