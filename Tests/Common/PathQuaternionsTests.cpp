// The quaternion operations of paths: from a rotation matrix on both branches, the component-wise ones, the
// inverse by the length, the logarithm and exponential with their guards at the identity, and squad's ends.
#include "common/PathQuaternions.h"

#include <Engine/Math/Matrix.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace PathQuaternion;

::testing::AssertionResult Near(const FLOATquat3D &q, const FLOATquat3D &qWanted) {
  const FLOATquat3D d = q - qWanted;
  if (std::sqrt(d % d) < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << q.q_w << ", " << q.q_x << ", " << q.q_y << ", " << q.q_z << ") is not (" << qWanted.q_w
         << ", " << qWanted.q_x << ", " << qWanted.q_y << ", " << qWanted.q_z << ")";
}

FLOATquat3D Unit(const ANGLE3D &a) {
  FLOATquat3D q;
  q.FromEuler(a);
  return q;
}

// The trace branch for the identity and a small turn, the diagonal branch for half turns (y is the largest
// diagonal element of a half turn about y); each back to the matrix it came from.
TEST(PathQuaternionsTest, FromRotationMatrixTakesTheTraceOrTheLargestDiagonal) {
  struct Case {
    ANGLE3D a;
    FLOATquat3D qWanted;
  };
  const FLOAT fHalf = FLOAT(std::sqrt(0.5));
  const Case acs[] = {
      {ANGLE3D(0, 0, 0), FLOATquat3D(1, 0, 0, 0)},   {ANGLE3D(90, 0, 0), FLOATquat3D(fHalf, 0, fHalf, 0)},
      {ANGLE3D(180, 0, 0), FLOATquat3D(0, 0, 1, 0)}, {ANGLE3D(0, 180, 0), FLOATquat3D(0, 1, 0, 0)},
      {ANGLE3D(0, 0, 180), FLOATquat3D(0, 0, 0, 1)},
  };
  for (const Case &cs : acs) {
    FLOATmatrix3D m;
    MakeRotationMatrixFast(m, cs.a);
    FLOATquat3D q = FromRotationMatrix(m);
    if (q % cs.qWanted < 0.0f) q = -q;
    EXPECT_TRUE(Near(q, cs.qWanted)) << cs.a(1) << " " << cs.a(2) << " " << cs.a(3);
  }
}

TEST(PathQuaternionsTest, TheComponentWiseOperationsAndTheLength) {
  const FLOATquat3D a(1, 2, 3, 4), b(0.5f, -1, 2, 8);
  EXPECT_TRUE(Near(Difference(a, b), FLOATquat3D(0.5f, 3, 1, -4)));
  EXPECT_TRUE(Near(Divided(a, 2.0f), FLOATquat3D(0.5f, 1, 1.5f, 2)));
  EXPECT_TRUE(Near(Conjugate(a), FLOATquat3D(1, -2, -3, -4)));
  EXPECT_FLOAT_EQ(Length(a), std::sqrt(30.0f));
  // The inverse of a quaternion of length 2 is its conjugate halved, not quartered.
  EXPECT_TRUE(Near(Inverse(FLOATquat3D(0, 0, 2, 0)), FLOATquat3D(0, 0, -1, 0)));
}

TEST(PathQuaternionsTest, LogAndExpAreInversesAndSafeAtTheIdentity) {
  EXPECT_TRUE(Near(Log(FLOATquat3D(1, 0, 0, 0)), FLOATquat3D(0, 0, 0, 0)));
  EXPECT_TRUE(Near(Log(FLOATquat3D(-1, 0, 0, 0)), FLOATquat3D(0, 0, 0, 0)));
  EXPECT_TRUE(Near(Exp(FLOATquat3D(0, 0, 0, 0)), FLOATquat3D(1, 0, 0, 0)));
  // A half turn about y is pi/2 along y.
  EXPECT_TRUE(Near(Log(Unit(ANGLE3D(180, 0, 0))), FLOATquat3D(0, 0, FLOAT(PI / 2), 0)));
  for (const ANGLE3D &a : {ANGLE3D(30, 0, 0), ANGLE3D(-120, 45, 10), ANGLE3D(10, -80, 170)}) {
    const FLOATquat3D q = Unit(a);
    EXPECT_TRUE(Near(Exp(Log(q)), q));
  }
}

TEST(PathQuaternionsTest, TheInverseUndoesAUnitRotationAndDividesByTheLength) {
  const FLOATquat3D q = Unit(ANGLE3D(-120, 45, 10));
  EXPECT_TRUE(Near(Inverse(q) * q, FLOATquat3D(1, 0, 0, 0)));
  EXPECT_TRUE(Near(Inverse(FLOATquat3D(2, 0, 0, 0)), FLOATquat3D(1, 0, 0, 0)));
  EXPECT_TRUE(Near(Inverse(FLOATquat3D(0, 0, 0, 0)), FLOATquat3D(0, 0, 0, 0)));
}

TEST(PathQuaternionsTest, SquadRunsFromTheFirstToTheSecondWhateverItsControls) {
  const FLOATquat3D q1 = Unit(ANGLE3D(10, 0, 0)), q2 = Unit(ANGLE3D(100, 20, 0));
  const FLOATquat3D a = Unit(ANGLE3D(40, -30, 5)), b = Unit(ANGLE3D(70, 50, -5));
  EXPECT_TRUE(Near(Squad(0.0f, q1, q2, a, b), q1));
  EXPECT_TRUE(Near(Squad(1.0f, q1, q2, a, b), q2));
  // With the ends as controls it is the plain slerp.
  EXPECT_TRUE(Near(Squad(0.3f, q1, q2, q1, q2), Slerp(0.3f, q1, q2)));
}

} // namespace
