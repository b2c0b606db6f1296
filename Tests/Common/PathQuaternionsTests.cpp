// The quaternion operations of paths: the inverse by the length, the logarithm and exponential with their
// guards at the identity, and squad's ends.
#include "common/PathQuaternions.h"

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
