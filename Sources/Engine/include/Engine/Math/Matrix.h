#pragma once
// Matrices act on column vectors: m(i, j) is row i, column j (1-based), and the columns of a
// rotation matrix are the rotated x, y and z axes. Library code writes the product with the vector
// first, so v * m and m * v are the same product m·v; hence v * (mA * mB) == (v * mB) * mA.
#include <Engine/Base/Types.h>
#include <Engine/Math/Vector.h>

#include <limits>

template <class Type, int iRows, int iCols> class Matrix {
  static_assert(iRows > 0 && iCols > 0);

public:
  Type matrix[iRows][iCols];

  Matrix() {
    for (int i = 0; i < iRows; i++) {
      for (int j = 0; j < iCols; j++)
        matrix[i][j] = Type(0);
    }
  }

  Type &operator()(int iRow, int iCol) { return matrix[iRow - 1][iCol - 1]; }
  const Type &operator()(int iRow, int iCol) const { return matrix[iRow - 1][iCol - 1]; }

  // Sets t on the diagonal and zero elsewhere.
  Matrix &Diagonal(Type t) {
    *this = Matrix();
    for (int i = 0; i < iRows && i < iCols; i++)
      matrix[i][i] = t;
    return *this;
  }
  static Matrix Identity() { return Matrix().Diagonal(Type(1)); }

  Vector<Type, iCols> GetRow(int iRow) const {
    Vector<Type, iCols> v;
    for (int j = 0; j < iCols; j++)
      v.vector[j] = matrix[iRow - 1][j];
    return v;
  }
  Vector<Type, iRows> GetColumn(int iCol) const {
    Vector<Type, iRows> v;
    for (int i = 0; i < iRows; i++)
      v.vector[i] = matrix[i][iCol - 1];
    return v;
  }
  void SetColumn(int iCol, const Vector<Type, iRows> &v) {
    for (int i = 0; i < iRows; i++)
      matrix[i][iCol - 1] = v.vector[i];
  }

  // Transposed copy.
  Matrix<Type, iCols, iRows> operator!() const {
    Matrix<Type, iCols, iRows> m;
    for (int i = 0; i < iRows; i++) {
      for (int j = 0; j < iCols; j++)
        m.matrix[j][i] = matrix[i][j];
    }
    return m;
  }
  // Transposes in place.
  Matrix &Transpose() requires(iRows == iCols) { return *this = !*this; }

  Matrix &operator+=(const Matrix &m) {
    for (int i = 0; i < iRows; i++) {
      for (int j = 0; j < iCols; j++)
        matrix[i][j] += m.matrix[i][j];
    }
    return *this;
  }
  Matrix &operator-=(const Matrix &m) {
    for (int i = 0; i < iRows; i++) {
      for (int j = 0; j < iCols; j++)
        matrix[i][j] -= m.matrix[i][j];
    }
    return *this;
  }
  Matrix &operator*=(Type t) {
    for (int i = 0; i < iRows; i++) {
      for (int j = 0; j < iCols; j++)
        matrix[i][j] *= t;
    }
    return *this;
  }
  Matrix operator+(const Matrix &m) const { return Matrix(*this) += m; }
  Matrix operator-(const Matrix &m) const { return Matrix(*this) -= m; }
  Matrix operator*(Type t) const { return Matrix(*this) *= t; }

  template <int iOtherCols>
  Matrix<Type, iRows, iOtherCols> operator*(const Matrix<Type, iCols, iOtherCols> &m) const {
    Matrix<Type, iRows, iOtherCols> mResult;
    for (int i = 0; i < iRows; i++) {
      for (int j = 0; j < iOtherCols; j++) {
        Type t = Type(0);
        for (int k = 0; k < iCols; k++)
          t += matrix[i][k] * m.matrix[k][j];
        mResult.matrix[i][j] = t;
      }
    }
    return mResult;
  }
  // this := this * m.
  Matrix &operator*=(const Matrix &m) requires(iRows == iCols) { return *this = *this * m; }

  Vector<Type, iRows> operator*(const Vector<Type, iCols> &v) const {
    Vector<Type, iRows> vResult;
    for (int i = 0; i < iRows; i++) {
      Type t = Type(0);
      for (int j = 0; j < iCols; j++)
        t += matrix[i][j] * v.vector[j];
      vResult.vector[i] = t;
    }
    return vResult;
  }

  bool operator==(const Matrix &m) const {
    for (int i = 0; i < iRows; i++) {
      for (int j = 0; j < iCols; j++) {
        if (matrix[i][j] != m.matrix[i][j]) return false;
      }
    }
    return true;
  }
  bool operator!=(const Matrix &m) const { return !(*this == m); }
};

// The same product as m * v; see the note at the top.
template <class Type, int iRows, int iCols>
Vector<Type, iRows> operator*(const Vector<Type, iCols> &v, const Matrix<Type, iRows, iCols> &m) {
  return m * v;
}
template <class Type, int iDim>
Vector<Type, iDim> &operator*=(Vector<Type, iDim> &v, const Matrix<Type, iDim, iDim> &m) {
  return v = m * v;
}

using FLOATmatrix3D = Matrix<FLOAT, 3, 3>;
using DOUBLEmatrix3D = Matrix<DOUBLE, 3, 3>;

// Rotation matrix of angles (heading, pitch, banking): m = H * P * B, so banking turns first and
// heading last. Heading turns about +y (positive turns left, -z toward -x), pitch about +x
// (positive looks up), banking about +z (positive rolls the right side up). The matrix maps an
// object's own axes to absolute space.
ENGINE_API void MakeRotationMatrix(FLOATmatrix3D &m, const ANGLE3D &a);
// The same result as MakeRotationMatrix; the name is kept for callers written against it.
ENGINE_API void MakeRotationMatrixFast(FLOATmatrix3D &m, const ANGLE3D &a);
// The heading sines a rotation matrix was made from, kept so that it can be turned about the vertical again
// without recomputing them (TurnHeading): the heading in radians as MakeRotationMatrix takes it, its sine
// and cosine, and a bound on the distance of (sine, cosine) from the exact ones. The bound is infinite for a
// rotation that pitches or banks, and for a heading beyond 4 radians either way or not finite.
struct CHeadingSines {
  DOUBLE hs_fRadians = 0.0;
  DOUBLE hs_fSin = 0.0;
  DOUBLE hs_fCos = 1.0;
  DOUBLE hs_fError = std::numeric_limits<DOUBLE>::infinity();
};
// MakeRotationMatrix, also giving the heading sines.
ENGINE_API void MakeRotationMatrix(FLOATmatrix3D &m, const ANGLE3D &a, CHeadingSines &hs);
// Turns angles a (matrix m, sines hs) by a step (matrix mStep, sines hsStep) about the vertical, where both
// neither pitch nor bank, as DecomposeRotationMatrixNoSnap(a, m * mStep) and then MakeRotationMatrix(m, a,
// hs) do, bit for bit. Where that cannot be proved from the sines it leaves the rest to them: HT_NONE wrote
// nothing, HT_ANGLES wrote a alone, HT_MATRIX wrote a, m and hs.
enum HeadingTurn { HT_NONE, HT_ANGLES, HT_MATRIX };
ENGINE_API HeadingTurn TurnHeading(ANGLE3D &a, FLOATmatrix3D &m, CHeadingSines &hs,
                                   const FLOATmatrix3D &mStep, const CHeadingSines &hsStep);
// The transpose: maps absolute space to the object's own axes.
ENGINE_API void MakeInverseRotationMatrix(FLOATmatrix3D &m, const ANGLE3D &a);
ENGINE_API void MakeInverseRotationMatrixFast(FLOATmatrix3D &m, const ANGLE3D &a);
// Angles of a rotation matrix, each in (-180, 180] and pitch in [-90, 90]. Straight up or down,
// banking is 0 and heading takes the whole turn about the vertical. The snapping variants round
// angles that lie within a thousandth of a degree of a whole degree to it, so matrix noise does not
// turn 90 into 89.99997 in placements written back to level data.
ENGINE_API void DecomposeRotationMatrix(ANGLE3D &a, const FLOATmatrix3D &m);
ENGINE_API void DecomposeRotationMatrixNoSnap(ANGLE3D &a, const FLOATmatrix3D &m);
// Unit forward direction (-z turned by the angles); banking does not change it.
ENGINE_API void AnglesToDirectionVector(const ANGLE3D &a, FLOAT3D &vDirection);
// Heading and pitch that look along the direction (any length); banking 0. A zero vector gives 0, 0, 0.
ENGINE_API void DirectionVectorToAngles(const FLOAT3D &vDirection, ANGLE3D &a);
ENGINE_API void DirectionVectorToAnglesNoSnap(const FLOAT3D &vDirection, ANGLE3D &a);
// Angles whose up axis (the matrix's second column) is the direction (any length); the forward axis is kept
// as near the absolute -z as the up axis allows. A zero vector gives 0, 0, 0.
ENGINE_API void UpVectorToAngles(const FLOAT3D &vUp, ANGLE3D &a);
