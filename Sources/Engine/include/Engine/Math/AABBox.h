#pragma once
// Axis-aligned box, closed on every side. An empty box has Min > Max and touches nothing.
#include <Engine/Base/Types.h>
#include <Engine/Math/Vector.h>

#include <limits>

template <class Type, int iDim> class AABBox {
public:
  using VectorType = Vector<Type, iDim>;

  VectorType minvect;
  VectorType maxvect;

  AABBox() { SetToEmpty(); }
  explicit AABBox(const VectorType &vPoint) : minvect(vPoint), maxvect(vPoint) {}
  // The corners may come in any order.
  AABBox(const VectorType &vCorner0, const VectorType &vCorner1) {
    for (int i = 0; i < iDim; i++) {
      minvect[i] = ::Min(vCorner0[i], vCorner1[i]);
      maxvect[i] = ::Max(vCorner0[i], vCorner1[i]);
    }
  }

  void SetToEmpty() {
    for (int i = 0; i < iDim; i++) {
      minvect[i] = std::numeric_limits<Type>::max();
      maxvect[i] = std::numeric_limits<Type>::lowest();
    }
  }

  const VectorType &Min() const { return minvect; }
  const VectorType &Max() const { return maxvect; }
  bool IsEmpty() const {
    for (int i = 0; i < iDim; i++) {
      if (minvect[i] > maxvect[i]) return true;
    }
    return false;
  }
  // An empty box has zero size and its center at the origin.
  VectorType Size() const { return IsEmpty() ? VectorType() : maxvect - minvect; }
  VectorType Center() const { return IsEmpty() ? VectorType() : (minvect + maxvect) / Type(2); }

  // Smallest box holding both.
  AABBox &operator|=(const AABBox &b) {
    for (int i = 0; i < iDim; i++) {
      minvect[i] = ::Min(minvect[i], b.minvect[i]);
      maxvect[i] = ::Max(maxvect[i], b.maxvect[i]);
    }
    return *this;
  }
  AABBox &operator|=(const VectorType &vPoint) { return *this |= AABBox(vPoint); }
  // Intersection; boxes that only touch give a flat box, disjoint ones an empty box.
  AABBox &operator&=(const AABBox &b) {
    for (int i = 0; i < iDim; i++) {
      minvect[i] = ::Max(minvect[i], b.minvect[i]);
      maxvect[i] = ::Min(maxvect[i], b.maxvect[i]);
    }
    if (IsEmpty()) SetToEmpty();
    return *this;
  }
  AABBox operator|(const AABBox &b) const { return AABBox(*this) |= b; }
  AABBox operator&(const AABBox &b) const { return AABBox(*this) &= b; }

  // Touching counts as contact.
  bool HasContactWith(const AABBox &b) const {
    if (IsEmpty() || b.IsEmpty()) return false;
    for (int i = 0; i < iDim; i++) {
      if (maxvect[i] < b.minvect[i] || b.maxvect[i] < minvect[i]) return false;
    }
    return true;
  }
  // Points on the surface count as contact.
  bool HasContactWith(const VectorType &vPoint) const {
    for (int i = 0; i < iDim; i++) {
      if (vPoint[i] < minvect[i] || maxvect[i] < vPoint[i]) return false;
    }
    return true;
  }
  // This box lies wholly within b, faces may coincide. An empty box is inside nothing.
  bool IsInside(const AABBox &b) const {
    if (IsEmpty() || b.IsEmpty()) return false;
    for (int i = 0; i < iDim; i++) {
      if (minvect[i] < b.minvect[i] || b.maxvect[i] < maxvect[i]) return false;
    }
    return true;
  }

  // Moves every face outward by t (inward when negative).
  AABBox &Expand(Type t) {
    if (IsEmpty()) return *this;
    for (int i = 0; i < iDim; i++) {
      minvect[i] -= t;
      maxvect[i] += t;
    }
    if (IsEmpty()) SetToEmpty();
    return *this;
  }
  // Scales the size by f about the center.
  AABBox &StretchByFactor(Type f) {
    if (IsEmpty()) return *this;
    const VectorType vCenter = Center();
    const VectorType vHalf = Size() * (::Abs(f) / Type(2));
    minvect = vCenter - vHalf;
    maxvect = vCenter + vHalf;
    return *this;
  }

  AABBox &operator+=(const VectorType &v) {
    if (IsEmpty()) return *this;
    minvect += v;
    maxvect += v;
    return *this;
  }
  AABBox &operator-=(const VectorType &v) { return *this += -v; }
  AABBox operator+(const VectorType &v) const { return AABBox(*this) += v; }
  AABBox operator-(const VectorType &v) const { return AABBox(*this) -= v; }

  bool operator==(const AABBox &b) const { return minvect == b.minvect && maxvect == b.maxvect; }
  bool operator!=(const AABBox &b) const { return !(*this == b); }
};

using FLOATaabbox2D = AABBox<FLOAT, 2>;
using FLOATaabbox3D = AABBox<FLOAT, 3>;
using DOUBLEaabbox3D = AABBox<DOUBLE, 3>;
