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

// The shared segment shape: with no tension, continuity or bias and equal times, the tangents are those of a
// Catmull-Rom curve, half the difference of the neighbours; full tension flattens them; a bias leans them to
// one side; a segment twice as long as its neighbours scales them by 4/3; the cubic runs from start to end.
TEST(PathSplineTest, TangentsByTensionContinuityBiasAndTheSegmentTimes) {
  using namespace PathSpline;
  struct Case {
    const char *strName;
    FLOAT fTension, fContinuity, fBias, fTime1;
    FLOAT fTangent1, fTangent2;
  };
  // Values 0, 1, 4, 9 at markers 0 to 3.
  const Case acs[] = {
      {"Catmull-Rom", 0, 0, 0, 1, 2.0f, 4.0f},
      {"full tension", 1, 0, 0, 1, 0.0f, 0.0f},
      {"bias towards the segment before", 0, 0, 1, 1, 1.0f, 3.0f},
      {"continuity", 0, 1, 0, 1, 1.0f, 5.0f},
      {"a long segment", 0, 0, 0, 2, 2.0f * 4.0f / 3.0f, 4.0f * 4.0f / 3.0f},
  };
  for (const Case &cs : acs) {
    const TcbWeights w = SegmentWeights(cs.fTension, cs.fContinuity, cs.fBias, cs.fTension, cs.fContinuity,
                                        cs.fBias, 1.0f, cs.fTime1, 1.0f);
    FLOAT fTangent1 = 0, fTangent2 = 0;
    Tangents(w, 0.0f, 1.0f, 4.0f, 9.0f, fTangent1, fTangent2);
    EXPECT_FLOAT_EQ(fTangent1, cs.fTangent1) << cs.strName;
    EXPECT_FLOAT_EQ(fTangent2, cs.fTangent2) << cs.strName;
  }
  for (const FLOAT u : {0.0f, 1.0f}) {
    EXPECT_FLOAT_EQ(HermiteValue(Hermite(u), 1.0f, 4.0f, 2.0f, 4.0f), u == 0.0f ? 1.0f : 4.0f);
  }
  // Halfway: the mean of the ends plus an eighth of the tangents' difference.
  EXPECT_FLOAT_EQ(HermiteValue(Hermite(0.5f), 1.0f, 4.0f, 2.0f, 4.0f), 2.5f + (2.0f - 4.0f) / 8.0f);
}

// The controls of orientations about one axis turning evenly lie on the slerp between their markers, so squad
// runs as the even turn; a marker on the far hemisphere is brought to the near side first.
TEST(PathSplineTest, SquadControlsOfAnEvenTurnKeepItEven) {
  using namespace PathSpline;
  const FLOATquat3D q0 = Unit(ANGLE3D(0, 0, 0));
  FLOATquat3D q1 = Unit(ANGLE3D(30, 0, 0));
  FLOATquat3D q2 = -Unit(ANGLE3D(60, 0, 0)), q3 = Unit(ANGLE3D(90, 0, 0));
  TakeShortestArcs(q0, q1, q2, q3);
  EXPECT_TRUE(Near(q2, Unit(ANGLE3D(60, 0, 0))));
  FLOATquat3D qControl1, qControl2;
  SquadControls(SegmentWeights(0, 0, 0, 0, 0, 0, 1, 1, 1), q0, q1, q2, q3, qControl1, qControl2);
  EXPECT_TRUE(Near(qControl1, q1));
  EXPECT_TRUE(Near(qControl2, q2));
  EXPECT_TRUE(Near(Squad(0.5f, q1, q2, qControl1, qControl2), Unit(ANGLE3D(45, 0, 0))));
}

} // namespace
