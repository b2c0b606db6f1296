/*
 * Checks the engine's vectors, angles, rotation matrices, placements, boxes, planes and
 * quaternions against worked values and against each other. Rotation tests send a shared table of
 * angles through one form and back, with the matrix from RotationOf as the common reference, and
 * allow small rounding errors. The fast heading turn is held to a stricter rule: its results must
 * match the general path of matrix product and decomposition bit for bit. Its tests carry angles,
 * matrix and sines together in one struct, which is filled before the first turn and updated by
 * each one. No state passes from one test to another.
 */
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Math/Placement.h>
#include <Engine/Math/Plane.h>
#include <Engine/Math/Quaternion.h>
#include <Engine/Math/Vector.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

namespace {
// Default tolerance for components. Angles in degrees get a looser one of their own in
// ExpectSameAngles.
constexpr FLOAT kEps = 1e-4f;

// Components count from 1 in operator(), so the loop runs 1 to 3. EXPECT rather than ASSERT lets
// one call report all the components that are off.
void ExpectNear(const FLOAT3D &vActual, const FLOAT3D &vExpected, FLOAT fEps = kEps) {
  for (int i = 1; i <= 3; i++)
    EXPECT_NEAR(vActual(i), vExpected(i), fEps) << "component " << i;
}

void ExpectNear(const FLOATmatrix3D &mActual, const FLOATmatrix3D &mExpected) {
  for (int i = 1; i <= 3; i++) {
    for (int j = 1; j <= 3; j++)
      EXPECT_NEAR(mActual(i, j), mExpected(i, j), kEps) << "element " << i << j;
  }
}

// Compares modulo a full turn by normalizing the difference: 180 against -180 differs by 360,
// which normalizes to 0. Comparing the plain values would fail there although the direction is the
// same.
void ExpectSameAngles(const ANGLE3D &aActual, const ANGLE3D &aExpected) {
  for (int i = 1; i <= 3; i++)
    EXPECT_NEAR(NormalizeAngle(aActual(i) - aExpected(i)), 0.0f, 1e-2f) << "angle " << i;
}

FLOATmatrix3D RotationOf(const ANGLE3D &a) {
  FLOATmatrix3D m;
  MakeRotationMatrix(m, a);
  return m;
}

// Angles away from pitch ±90, where heading and banking cannot be told apart.
const ANGLE3D kAngleTable[] = {
    ANGLE3D(0, 0, 0),     ANGLE3D(90, 0, 0),       ANGLE3D(-90, 30, 0),    ANGLE3D(180, -45, 10),
    ANGLE3D(33, 60, -70), ANGLE3D(-150, -89, 179), ANGLE3D(12.5f, 0, 180), ANGLE3D(-179, 1, -120),
};
} // namespace

TEST(MathVector, LayoutAndAccess) {
  // Three packed floats without padding and with plain bytes: code that copies vectors as raw
  // memory depends on this.
  static_assert(sizeof(FLOAT3D) == 3 * sizeof(FLOAT) && std::is_trivially_copyable_v<FLOAT3D>);
  FLOAT3D v(1, 2, 3);
  // Round brackets count from 1, square ones from 0, so v(1) and v[0] are the same component.
  EXPECT_EQ(v(1), v[0]);
  EXPECT_EQ(v(3), 3.0f);
  EXPECT_EQ(FLOAT3D(), FLOAT3D(0, 0, 0));
  // Between two vectors * is the cross product and % the dot product: x cross y gives z, and
  // (1,2,3) % (1,1,1) gives 6.
  EXPECT_EQ(FLOAT3D(1, 0, 0) * FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
  EXPECT_EQ(v % FLOAT3D(1, 1, 1), 6.0f);
  EXPECT_EQ(FLOAT3D(3, -4, 0).ManhattanNorm(), 7.0f);
  EXPECT_EQ(FLOAT3D(3, -4, 0).MaxNorm(), 4.0f);
  EXPECT_EQ(FLOAT3D(3, -4, 0).Length(), 5.0f);
}

// A FLOAT vector's length is the root of its squared length taken in DOUBLE and rounded, bit for bit, though
// it is taken in FLOAT: every FLOAT from 1 to 4 (each mantissa at both parities of the exponent, which is
// all that the root of a normal FLOAT depends on), then vectors of every size and the odd values.
TEST(MathVector, LengthIsTheDoubleRootRounded) {
  // Compares representations because == would take -0 for 0.
  auto bits = [](FLOAT f) {
    ULONG ul;
    std::memcpy(&ul, &f, sizeof(ul));
    return ul;
  };
  // Mismatches are counted instead of expected one by one: the loop visits two binades of 2^23
  // values, nearly 17 million floats.
  INDEX ctDiffering = 0;
  for (FLOAT f = 1.0f; f < 4.0f; f = std::nextafter(f, 5.0f))
    ctDiffering += bits(Sqrt(f)) != bits(FLOAT(Sqrt(DOUBLE(f)))) ? 1 : 0;
  EXPECT_EQ(ctDiffering, 0);
  // A fixed seed, so that a failure comes back on the next run.
  std::mt19937 rng(20261227u);
  std::uniform_real_distribution<FLOAT> dMantissa(-1.0f, 1.0f);
  std::uniform_int_distribution<int> dExponent(-60, 60);
  // Values where squaring goes astray: 1e-30 squared is too small for a FLOAT and 3e38 squared too
  // large, so lengths of zero or infinity are right here as long as both ways agree.
  std::vector<FLOAT3D> av = {FLOAT3D(),
                             FLOAT3D(-0.0f, 0.0f, -0.0f),
                             FLOAT3D(1e-30f, 0.0f, 0.0f),
                             FLOAT3D(1e-45f, 1e-45f, 0.0f),
                             FLOAT3D(3e38f, 3e38f, 0.0f),
                             FLOAT3D(std::numeric_limits<FLOAT>::infinity(), 1.0f, 0.0f),
                             FLOAT3D(std::numeric_limits<FLOAT>::quiet_NaN(), 1.0f, 0.0f)};
  for (INDEX i = 0; i < 100000; i++) {
    // The components share a rough size; the third is at most 3 powers of two away, as 60 / 20 is
    // 3. The largest square is then near 2^126, still under the FLOAT limit of 2^128, so these
    // vectors do not overflow.
    const int iExponent = dExponent(rng);
    av.emplace_back(std::ldexp(dMantissa(rng), iExponent), std::ldexp(dMantissa(rng), iExponent),
                    std::ldexp(dMantissa(rng), iExponent + dExponent(rng) / 20));
  }
  for (const FLOAT3D &v : av) {
    // The cast widens the finished dot product, not its terms, so any rounding in the sum is the
    // same on both sides and only the root is compared.
    const FLOAT fDoubleRoot = FLOAT(Sqrt(DOUBLE(v % v)));
    const FLOAT fLength = v.Length();
    // A NaN may carry different payload bits, so only its being a NaN is compared.
    if (std::isnan(fDoubleRoot)) {
      EXPECT_TRUE(std::isnan(fLength));
    } else {
      ASSERT_EQ(bits(fLength), bits(fDoubleRoot)) << v(1) << " " << v(2) << " " << v(3);
    }
  }
}

TEST(MathVector, NormalizeKeepsZeroAndDropsNoise) {
  FLOAT3D vZero;
  // A zero vector has no direction; it has to come back as zero and not as NaN from a division by
  // its length.
  EXPECT_EQ(vZero.Normalize(), FLOAT3D(0, 0, 0));
  FLOAT3D vTiny(1e-9f, 0, 0);
  // SafeNormalize takes a length of 1e-9 for noise and gives zero, where dividing would blow it up
  // to a unit vector.
  EXPECT_EQ(vTiny.SafeNormalize(), FLOAT3D(0, 0, 0));
  FLOAT3D v(0, 3, -4);
  ExpectNear(v.Normalize(), FLOAT3D(0, 0.6f, -0.8f));
}

TEST(MathAngles, NormalizeLerpAndConversions) {
  // The normalized range is open at -180 and closed at 180, so -180 comes out as 180. Several
  // turns are taken off as needed: 720.5 gives 0.5.
  struct Case {
    ANGLE aIn, aOut;
  } aCases[] = {{0, 0}, {180, 180}, {-180, 180}, {190, -170}, {540, 180}, {-350, 10}, {720.5f, 0.5f}};
  for (const Case &c : aCases)
    EXPECT_FLOAT_EQ(NormalizeAngle(c.aIn), c.aOut) << c.aIn;
  // The short way across ±180.
  EXPECT_FLOAT_EQ(NormalizeAngle(LerpAngle(170, -170, 0.5f)), 180.0f);
  // From -170 to 170 the short way is -20 degrees; a quarter of it is -5, which gives -175.
  EXPECT_FLOAT_EQ(NormalizeAngle(LerpAngle(-170, 170, 0.25f)), -175.0f);
  EXPECT_FLOAT_EQ(LerpAngle(10, 30, 0.5f), 20.0f);
  // The trigonometric functions take and return degrees.
  EXPECT_NEAR(Sin(30), 0.5f, 1e-6f);
  EXPECT_NEAR(ATan2(1, 1), 45.0f, 1e-5f);
  // The literal rounds to the next FLOAT above 1, where the library's arcsine gives NaN. The
  // argument must be limited first, since rounding in a dot product can overshoot like this.
  EXPECT_FLOAT_EQ(ASin(1.0000001f), 90.0f);
  EXPECT_NEAR(RadAngle(AngleDeg(180)), PI, 1e-6);
  // Halves go away from zero, not to the even neighbour, which would give 2 and -2.
  EXPECT_EQ(FloatToInt(2.5f), 3);
  EXPECT_EQ(FloatToInt(-2.5f), -3);
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(ClampUp(5, 3), 3);
  EXPECT_EQ(ClampDn(-1, 0), 0);
  // A tiny negative left over from rounding gives 0 instead of NaN.
  EXPECT_EQ(Sqrt(-1e-9f), 0.0f);
}

// Floats that game state carries into integers: not finite gives 0, out of range the nearest limit.
TEST(MathFunctions, ClampedCastAndAddStayInRange) {
  constexpr INDEX iMax = std::numeric_limits<INDEX>::max(), iMin = std::numeric_limits<INDEX>::min();
  const DOUBLE dInf = std::numeric_limits<DOUBLE>::infinity();
  // One source value with its result for each target type. The cast truncates towards zero, so 2.9
  // gives 2. Infinity gives 0 while the finite 1e39 gives the upper limit, and 2147483648 is one
  // too many for INDEX but still fits ULONG.
  struct Case {
    DOUBLE d;
    INDEX i;
    ULONG ul;
    UBYTE ub;
  } aCases[] = {
      {2.9, 2, 2, 2},
      {-2.9, -2, 0, 0},
      {std::nan(""), 0, 0, 0},
      {dInf, 0, 0, 0},
      {-dInf, 0, 0, 0},
      {2147483648.0, iMax, 2147483648u, 255},
      {1e39, iMax, 0xFFFFFFFFu, 255},
      {-1e39, iMin, 0, 0},
      {4294967296.0, iMax, 0xFFFFFFFFu, 255},
      {-2147483649.0, iMin, 0, 0},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.d);
    EXPECT_EQ(ClampedCast<INDEX>(c.d), c.i);
    EXPECT_EQ(ClampedCast<ULONG>(c.d), c.ul);
    EXPECT_EQ(ClampedCast<UBYTE>(c.d), c.ub);
  }
  EXPECT_EQ(ClampedCast<SQUAD>(1e300), std::numeric_limits<SQUAD>::max());
  // FloatToInt rounds where ClampedCast truncates, but handles NaN and values out of range in the
  // same way.
  EXPECT_EQ(FloatToInt(std::numeric_limits<FLOAT>::quiet_NaN()), 0);
  EXPECT_EQ(FloatToInt(3e9f), iMax);
  // A plain signed addition would overflow here, which is undefined behaviour in C++; the sum must
  // stop at the limit.
  EXPECT_EQ(ClampedAdd(iMax - 1, 5), iMax);
  EXPECT_EQ(ClampedAdd(iMin + 1, -5), iMin);
  EXPECT_EQ(ClampedAdd(7, -5), 2);
}

TEST(MathRotation, ForwardDirectionConvention) {
  // Heading 0 looks along -z, positive heading turns left towards -x and positive pitch raises the
  // nose. Banking turns about the line of sight, so 77 degrees of it leave the forward direction
  // alone.
  struct Case {
    ANGLE3D a;
    FLOAT3D vForward;
  } aCases[] = {
      {ANGLE3D(0, 0, 0), FLOAT3D(0, 0, -1)},  {ANGLE3D(90, 0, 0), FLOAT3D(-1, 0, 0)},
      {ANGLE3D(-90, 0, 0), FLOAT3D(1, 0, 0)}, {ANGLE3D(180, 0, 0), FLOAT3D(0, 0, 1)},
      {ANGLE3D(0, 90, 0), FLOAT3D(0, 1, 0)},  {ANGLE3D(0, -90, 0), FLOAT3D(0, -1, 0)},
      {ANGLE3D(0, 0, 77), FLOAT3D(0, 0, -1)},
  };
  for (const Case &c : aCases) {
    FLOAT3D vDirection;
    AnglesToDirectionVector(c.a, vDirection);
    ExpectNear(vDirection, c.vForward);
    // The rotation matrix agrees, written either way round.
    ExpectNear(FLOAT3D(0, 0, -1) * RotationOf(c.a), c.vForward);
    // A row vector times a matrix would usually apply the inverse rotation: for heading 90 that
    // gives +x instead of -x. Here both spellings mean the same turn.
    ExpectNear(RotationOf(c.a) * FLOAT3D(0, 0, -1), c.vForward);
  }
  // Positive banking rolls the right side up.
  ExpectNear(FLOAT3D(1, 0, 0) * RotationOf(ANGLE3D(0, 0, 90)), FLOAT3D(0, 1, 0));
  // Columns are the turned axes; v * (mA * mB) applies mB first.
  const FLOATmatrix3D mA = RotationOf(ANGLE3D(90, 0, 0)), mB = RotationOf(ANGLE3D(0, 90, 0));
  ExpectNear(RotationOf(ANGLE3D(30, 20, 10)).GetColumn(2),
             FLOAT3D(0, 1, 0) * RotationOf(ANGLE3D(30, 20, 10)));
  ExpectNear(FLOAT3D(0, 0, -1) * (mA * mB), (FLOAT3D(0, 0, -1) * mB) * mA);
  // The pitch lifts -z to +y and the heading then leaves it there. In the other order the heading
  // would give -x, which the pitch cannot move.
  ExpectNear(FLOAT3D(0, 0, -1) * (mA * mB), FLOAT3D(0, 1, 0));
}

TEST(MathRotation, DirectionVectorToAngles) {
  for (const ANGLE3D &a : kAngleTable) {
    FLOAT3D vDirection;
    AnglesToDirectionVector(a, vDirection);
    ANGLE3D aBack;
    // The factor 7 shows that the direction need not have unit length. Banking cannot be recovered
    // from a direction, so the expected third angle is 0.
    DirectionVectorToAngles(vDirection * 7.0f, aBack);
    ExpectSameAngles(aBack, ANGLE3D(a(1), a(2), 0));
  }
  // Starts with other values, to show that a zero direction writes zero angles rather than leaving
  // the output as it was.
  ANGLE3D aZero(1, 2, 3);
  DirectionVectorToAngles(FLOAT3D(), aZero);
  EXPECT_EQ(aZero, ANGLE3D(0, 0, 0));
}

TEST(MathRotation, MakeDecomposeRoundTrip) {
  for (const ANGLE3D &a : kAngleTable) {
    SCOPED_TRACE(testing::Message() << a(1) << " " << a(2) << " " << a(3));
    const FLOATmatrix3D m = RotationOf(a);
    FLOATmatrix3D mFast, mInverse;
    MakeRotationMatrixFast(mFast, a);
    // Exact equality: the fast variant may not differ even in rounding.
    EXPECT_EQ(mFast, m);
    MakeInverseRotationMatrix(mInverse, a);
    ExpectNear(m * mInverse, FLOATmatrix3D::Identity());
    ANGLE3D aSnapped, aExact;
    DecomposeRotationMatrix(aSnapped, m);
    DecomposeRotationMatrixNoSnap(aExact, m);
    ExpectSameAngles(aSnapped, a);
    ExpectSameAngles(aExact, a);
    for (int i = 1; i <= 3; i++)
      // Whole degrees come back exact once snapped.
      for (int i = 1; i <= 3; i++) {
        // Only whole degrees are held to exact equality; 12.5 is the one angle in the table that
        // this leaves out.
        if (a(i) == std::round(a(i))) {
          EXPECT_EQ(aSnapped(i), NormalizeAngle(a(i))) << "snapped " << i;
        }
      }
  }
}

// At pitch 90 or -90 heading and banking turn about the same axis, so only their combination
// survives. The decomposition puts it all into the heading: (30, 90, 20) becomes about (10, 90,
// 0), and (-60, -90, 45) about (-15, -90, 0). Hence the matrices are compared and not the angles.
TEST(MathRotation, DecomposeAtGimbalLockKeepsTheMatrix) {
  for (const ANGLE3D &a : {ANGLE3D(30, 90, 20), ANGLE3D(-60, -90, 45)}) {
    ANGLE3D aBack;
    DecomposeRotationMatrixNoSnap(aBack, RotationOf(a));
    EXPECT_EQ(aBack(3), 0.0f);
    ExpectNear(RotationOf(aBack), RotationOf(a));
  }
}

TEST(MathPlacement, RelativeAbsoluteRoundTrip) {
  const CPlacement3D plFrame(FLOAT3D(10, -2, 5), ANGLE3D(90, 20, -15));
  for (const ANGLE3D &a : kAngleTable) {
    const CPlacement3D plRelative(FLOAT3D(1, 2, -3), a);
    CPlacement3D pl = plRelative;
    pl.RelativeToAbsolute(plFrame);
    pl.AbsoluteToRelative(plFrame);
    ExpectNear(pl.pl_PositionVector, plRelative.pl_PositionVector);
    ExpectSameAngles(pl.pl_OrientationAngle, a);
  }
  // A point straight ahead of a frame turned left lies on -x.
  CPlacement3D plAhead(FLOAT3D(0, 0, -2), ANGLE3D(0, 0, 0));
  // Two metres ahead in a frame turned 90 to the left is -2 on x; added to the frame's position of
  // 1 this gives -1.
  plAhead.RelativeToAbsoluteSmooth(CPlacement3D(FLOAT3D(1, 0, 0), ANGLE3D(90, 0, 0)));
  ExpectNear(plAhead.pl_PositionVector, FLOAT3D(-1, 0, 0));
  ExpectSameAngles(plAhead.pl_OrientationAngle, ANGLE3D(90, 0, 0));
}

TEST(MathPlacement, RotateTranslateAndLerp) {
  CPlacement3D pl(FLOAT3D(0, 0, 0), ANGLE3D(170, 30, 0));
  // Rotate_HPB adds angle by angle and normalizes: 170 + 20 is 190, which becomes -170.
  pl.Rotate_HPB(ANGLE3D(20, 10, 0));
  EXPECT_EQ(pl.pl_OrientationAngle, ANGLE3D(-170, 40, 0));

  CPlacement3D plPlane(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 90));
  // Pitching up while rolled onto the side turns the nose about the absolute vertical.
  plPlane.Rotate_Airplane(ANGLE3D(0, 90, 0));
  FLOAT3D vDirection;
  plPlane.GetDirectionVector(vDirection);
  ExpectNear(vDirection, FLOAT3D(-1, 0, 0));

  // The same roll and pitch as above, but about the absolute axes: the roll no longer matters and
  // the nose goes straight up.
  CPlacement3D plBall(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 90));
  plBall.Rotate_TrackBall(ANGLE3D(0, 90, 0));
  plBall.GetDirectionVector(vDirection);
  ExpectNear(vDirection, FLOAT3D(0, 1, 0));

  CPlacement3D plWalk(FLOAT3D(1, 1, 1), ANGLE3D(90, 0, 0));
  // With heading 90 the body's own -z is absolute -x, so x goes from 1 to -1. The absolute move
  // after it changes z instead.
  plWalk.Translate_OwnSystem(FLOAT3D(0, 0, -2));
  ExpectNear(plWalk.pl_PositionVector, FLOAT3D(-1, 1, 1));
  plWalk.Translate_AbsoluteSystem(FLOAT3D(0, 0, -2));
  ExpectNear(plWalk.pl_PositionVector, FLOAT3D(-1, 1, -1));

  CPlacement3D plLerp;
  // A quarter of the way: x is 4 * 0.25 = 1, the heading goes 5 of the 20 degrees across 180 to
  // 175, and the pitch goes from -10 to -5.
  plLerp.Lerp(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(170, -10, 0)),
              CPlacement3D(FLOAT3D(4, 0, 0), ANGLE3D(-170, 10, 0)), 0.25f);
  EXPECT_EQ(plLerp, CPlacement3D(FLOAT3D(1, 0, 0), ANGLE3D(175, -5, 0)));
}

TEST(MathAABBox, ConstructionUnionAndIntersection) {
  const FLOATaabbox3D boxEmpty;
  EXPECT_TRUE(boxEmpty.IsEmpty());
  // An empty box reports size zero, as a box around a single point does, so emptiness has to be
  // asked for with IsEmpty.
  EXPECT_EQ(boxEmpty.Size(), FLOAT3D(0, 0, 0));
  // The corners may come in any order; they are sorted on each axis.
  const FLOATaabbox3D box(FLOAT3D(2, 0, 4), FLOAT3D(0, 2, 0));
  EXPECT_EQ(box.Min(), FLOAT3D(0, 0, 0));
  EXPECT_EQ(box.Max(), FLOAT3D(2, 2, 4));
  EXPECT_EQ(box.Center(), FLOAT3D(1, 1, 2));

  FLOATaabbox3D boxUnion;
  boxUnion |= FLOAT3D(1, 1, 1);
  EXPECT_FALSE(boxUnion.IsEmpty());
  EXPECT_EQ(boxUnion.Size(), FLOAT3D(0, 0, 0));
  boxUnion |= box;
  // Joining an empty box changes nothing; its limits must not pull the union outwards.
  boxUnion |= boxEmpty;
  EXPECT_EQ(boxUnion, box);

  FLOATaabbox3D boxCut = box;
  boxCut &= FLOATaabbox3D(FLOAT3D(1, 1, 1), FLOAT3D(5, 5, 5));
  EXPECT_EQ(boxCut, FLOATaabbox3D(FLOAT3D(1, 1, 1), FLOAT3D(2, 2, 4)));
  // The point lies beyond the box's upper x of 2, so nothing is left. The result equals a default
  // box: empty boxes compare equal however they arose.
  boxCut &= FLOATaabbox3D(FLOAT3D(3, 3, 3));
  EXPECT_TRUE(boxCut.IsEmpty());
  EXPECT_EQ(boxCut, boxEmpty);
}

TEST(MathAABBox, ContactIsClosed) {
  const FLOATaabbox3D box(FLOAT3D(0, 0, 0), FLOAT3D(1, 1, 1));
  struct Case {
    FLOATaabbox3D boxOther;
    bool bContact;
  } aCases[] = {
      {FLOATaabbox3D(FLOAT3D(1, 0, 0), FLOAT3D(2, 1, 1)), true},       // face to face
      {FLOATaabbox3D(FLOAT3D(1, 1, 1), FLOAT3D(2, 2, 2)), true},       // corner to corner
      {FLOATaabbox3D(FLOAT3D(1.001f, 0, 0), FLOAT3D(2, 1, 1)), false}, // a gap
      {FLOATaabbox3D(FLOAT3D(0.2f, 0.2f, 0.2f)), true},                // a point inside
      {FLOATaabbox3D(FLOAT3D(-1, -1, -1), FLOAT3D(2, 2, 2)), true},    // around it
      {FLOATaabbox3D(), false},                                        // empty
  };
  for (const Case &c : aCases) {
    // Asked both ways round, since contact must not depend on which box is the receiver.
    EXPECT_EQ(box.HasContactWith(c.boxOther), c.bContact) << c.boxOther.Min()(1);
    EXPECT_EQ(c.boxOther.HasContactWith(box), c.bContact) << c.boxOther.Min()(1);
  }
  EXPECT_TRUE(box.HasContactWith(FLOAT3D(1, 0.5f, 0)));
  EXPECT_FALSE(box.HasContactWith(FLOAT3D(1, 0.5f, -0.001f)));
  // The receiver is the inner box and the argument the outer one; shared faces still count as
  // inside.
  EXPECT_TRUE(box.IsInside(FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(1, 1, 2))));
  EXPECT_FALSE(box.IsInside(FLOATaabbox3D(FLOAT3D(0.5f, 0, 0), FLOAT3D(1, 1, 1))));
}

TEST(MathAABBox, ExpandStretchTranslate) {
  FLOATaabbox3D box(FLOAT3D(0, 0, 0), FLOAT3D(2, 2, 2));
  box.Expand(1);
  EXPECT_EQ(box, FLOATaabbox3D(FLOAT3D(-1, -1, -1), FLOAT3D(3, 3, 3)));
  // Stretching scales about the centre (1,1,1): half the extent of 2 leaves 1 on each side, so the
  // box is 0 to 2 again.
  box.StretchByFactor(0.5f);
  EXPECT_EQ(box, FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(2, 2, 2)));
  box += FLOAT3D(1, 0, 0);
  box -= FLOAT3D(0, 1, 0);
  EXPECT_EQ(box, FLOATaabbox3D(FLOAT3D(1, -1, 0), FLOAT3D(3, 1, 2)));
  // Each side is 2 long and both of its faces move in by 2, so they pass each other and the box
  // becomes empty.
  box.Expand(-2);
  EXPECT_TRUE(box.IsEmpty());
}

TEST(MathPlane, DistancesProjectionsAndReflection) {
  // The normal is (second - first) x (third - first), so the order of the points decides which
  // side is the front: (1,0,0) x (0,0,-1) is +y.
  const FLOATplane3D plFloor(FLOAT3D(0, 0, 0), FLOAT3D(1, 0, 0), FLOAT3D(0, 0, -1));
  ExpectNear(plFloor.Normal(), FLOAT3D(0, 1, 0));
  // The normal given has length 2 and is normalized, so the distance is 3 and not 6.
  const FLOATplane3D pl(FLOAT3D(0, 2, 0), FLOAT3D(5, 3, 5));
  EXPECT_FLOAT_EQ(pl.pl_distance, 3.0f);
  EXPECT_FLOAT_EQ(pl.PointDistance(FLOAT3D(7, 1, -7)), -2.0f);
  ExpectNear(pl.ProjectPoint(FLOAT3D(7, 1, -7)), FLOAT3D(7, 3, -7));
  // Projection drops the part along the normal and reflection negates it: (1,-1,0) becomes (1,0,0)
  // and (1,1,0).
  ExpectNear(pl.ProjectDirection(FLOAT3D(1, -1, 0)), FLOAT3D(1, 0, 0));
  ExpectNear(pl.ReflectDirection(FLOAT3D(1, -1, 0)), FLOAT3D(1, 1, 0));
  EXPECT_FLOAT_EQ((-pl).PointDistance(FLOAT3D(7, 1, -7)), 2.0f);
}

TEST(MathQuaternion, MatchesRotationMatrices) {
  for (const ANGLE3D &a : kAngleTable) {
    SCOPED_TRACE(testing::Message() << a(1) << " " << a(2) << " " << a(3));
    FLOATquat3D q;
    q.FromEuler(a);
    EXPECT_NEAR(q.Length(), 1.0f, kEps);
    FLOATmatrix3D m;
    q.ToMatrix(m);
    ExpectNear(m, RotationOf(a));
    FLOATquat3D qBack;
    qBack.FromMatrix(m);
    // A quaternion and its negative are the same rotation, and FromMatrix may return either, so
    // the dot product may be 1 or -1.
    EXPECT_NEAR(Abs(qBack % q), 1.0f, kEps);
    ANGLE3D aBack;
    q.ToEuler(aBack);
    ExpectSameAngles(aBack, a);
  }
  // Composing quaternions composes rotations in the same order as matrices.
  FLOATquat3D qA, qB;
  qA.FromEuler(ANGLE3D(40, 0, 0));
  qB.FromEuler(ANGLE3D(0, 25, 0));
  FLOATmatrix3D m;
  (qA * qB).ToMatrix(m);
  ExpectNear(m, RotationOf(ANGLE3D(40, 25, 0)));
  // The trace is -1 here: the diagonal branch.
  FLOATquat3D qHalfTurn;
  qHalfTurn.FromMatrix(RotationOf(ANGLE3D(180, 0, 0)));
  EXPECT_NEAR(Abs(qHalfTurn.q_y), 1.0f, kEps);
}

TEST(MathQuaternion, SlerpEndpointsAndShortWay) {
  FLOATquat3D q0, q1;
  // Quaternions hold half angles, here 85 and -85 degrees, so their dot product is cos 170, about
  // -0.98. Slerp has to flip one of them to take the short way.
  q0.FromEuler(ANGLE3D(170, 0, 0));
  q1.FromEuler(ANGLE3D(-170, 0, 0));
  // The two lie on opposite hemispheres; the short way is through 180, not through 0.
  ASSERT_LT(q0 % q1, 0.0f);
  ANGLE3D a;
  Slerp(0.0f, q0, q1).ToEuler(a);
  ExpectSameAngles(a, ANGLE3D(170, 0, 0));
  Slerp(1.0f, q0, q1).ToEuler(a);
  ExpectSameAngles(a, ANGLE3D(-170, 0, 0));
  Slerp(0.5f, q0, q1).ToEuler(a);
  ExpectSameAngles(a, ANGLE3D(180, 0, 0));
  // With no angle between the two, weights divided by its sine would be 0 / 0.
  FLOATquat3D qSame = q0;
  EXPECT_NEAR(Slerp(0.3f, q0, qSame) % q0, 1.0f, kEps);
  FLOATquat3D qZero;
  EXPECT_EQ(qZero.Normalize(), FLOATquat3D(1, 0, 0, 0));
}

namespace {
// Unlike ==, this tells 0 from -0 and accepts a NaN with the same bits, both of which occur among
// the edge cases.
bool SameBits(FLOAT f0, FLOAT f1) {
  return std::memcmp(&f0, &f1, sizeof(FLOAT)) == 0;
}

// Where TurnHeading answers, what it wrote must equal bit for bit what the product decomposed and the new
// angles' matrix give; where it does not, nothing may change.
struct CTurnCheck {
  ANGLE3D tc_a;
  // Must be the matrix of tc_a when a turn starts, as tc_hs must hold the sines of its heading.
  FLOATmatrix3D tc_m;
  CHeadingSines tc_hs;
};

// Turns tc by aStep and returns how far the fast path got: HT_NONE means nothing was written,
// HT_MATRIX that angles, matrix and sines are new, and any other answer that only the angles are.
// In the last case the caller must rebuild matrix and sines before turning again.
HeadingTurn CheckTurn(CTurnCheck &tc, const ANGLE3D &aStep) {
  FLOATmatrix3D mStep;
  CHeadingSines hsStep;
  MakeRotationMatrix(mStep, aStep, hsStep);
  ANGLE3D aGeneral;
  // The general path's answer has to be taken first, because TurnHeading overwrites the matrix it
  // starts from.
  DecomposeRotationMatrixNoSnap(aGeneral, tc.tc_m * mStep);
  FLOATmatrix3D mGeneral;
  MakeRotationMatrix(mGeneral, aGeneral);

  const CTurnCheck tcBefore = tc;
  const HeadingTurn ht = TurnHeading(tc.tc_a, tc.tc_m, tc.tc_hs, mStep, hsStep);
  for (int i = 1; i <= 3; i++) {
    EXPECT_TRUE(SameBits(tc.tc_a(i), ht == HT_NONE ? tcBefore.tc_a(i) : aGeneral(i)))
        << "angle " << i << ": " << tc.tc_a(i) << " against " << aGeneral(i) << ", turn " << ht;
  }
  for (int i = 1; i <= 3; i++) {
    for (int j = 1; j <= 3; j++) {
      EXPECT_TRUE(SameBits(tc.tc_m(i, j), ht == HT_MATRIX ? mGeneral(i, j) : tcBefore.tc_m(i, j)))
          << "element " << i << j << ": " << tc.tc_m(i, j) << " against " << mGeneral(i, j);
    }
  }
  if (ht == HT_MATRIX) {
    // The sines carried on: the new heading's radians, and sines within their bound of libm's.
    const DOUBLE fRadians = DOUBLE(tc.tc_a(1)) * (PI / 180.0);
    EXPECT_EQ(tc.tc_hs.hs_fRadians, fRadians);
    EXPECT_LE(std::fabs(tc.tc_hs.hs_fSin - std::sin(fRadians)), 2.0 * tc.tc_hs.hs_fError);
    EXPECT_LE(std::fabs(tc.tc_hs.hs_fCos - std::cos(fRadians)), 2.0 * tc.tc_hs.hs_fError);
  } else {
    // Left to the caller to make afresh.
    EXPECT_EQ(std::memcmp(&tc.tc_hs, &tcBefore.tc_hs, sizeof(CHeadingSines)), 0);
  }
  return ht;
}

// Makes a consistent start for CheckTurn: matrix and sines come from the same angles in one call.
CTurnCheck TurnCheckAt(const ANGLE3D &a) {
  CTurnCheck tc;
  tc.tc_a = a;
  MakeRotationMatrix(tc.tc_m, a, tc.tc_hs);
  return tc;
}
} // namespace

TEST(MathHeadingTurn, MakeRotationMatrixWithSines) {
  const FLOAT fNaN = std::numeric_limits<FLOAT>::quiet_NaN();
  const FLOAT fInf = std::numeric_limits<FLOAT>::infinity();
  // Sines are usable only for a pure heading within a limit between 229 and 230 degrees. Any pitch
  // or banking rules them out, even 1e-30, while -0 counts as zero. An error bound that is not
  // finite marks sines that may not be used.
  struct {
    ANGLE3D a;
    bool bSines;
  } aCases[] = {
      {ANGLE3D(0, 0, 0), true},        {ANGLE3D(-0.0f, -0.0f, -0.0f), true}, {ANGLE3D(37.5f, 0, 0), true},
      {ANGLE3D(229, 0, 0), true},      {ANGLE3D(-229, 0, 0), true},          {ANGLE3D(230, 0, 0), false},
      {ANGLE3D(1e30f, 0, 0), false},   {ANGLE3D(fNaN, 0, 0), false},         {ANGLE3D(fInf, 0, 0), false},
      {ANGLE3D(10, 1e-30f, 0), false}, {ANGLE3D(10, 0, -5), false},          {ANGLE3D(10, 90, 0), false},
  };
  for (const auto &c : aCases) {
    SCOPED_TRACE(testing::Message() << c.a(1) << " " << c.a(2) << " " << c.a(3));
    FLOATmatrix3D m, mPlain;
    CHeadingSines hs;
    MakeRotationMatrix(m, c.a, hs);
    MakeRotationMatrix(mPlain, c.a);
    // Asking for the sines as well must not change a single bit of the matrix.
    EXPECT_EQ(std::memcmp(&m, &mPlain, sizeof(m)), 0);
    EXPECT_EQ(std::isfinite(hs.hs_fError), c.bSines);
    if (c.bSines) {
      const DOUBLE fRadians = DOUBLE(c.a(1)) * (PI / 180.0);
      EXPECT_EQ(hs.hs_fRadians, fRadians);
      // Heading zero is exact: the sine is the radians themselves, the cosine 1 and the error
      // bound 0. Other headings get a bound above zero.
      EXPECT_EQ(hs.hs_fSin, c.a(1) == 0.0f ? fRadians : std::sin(fRadians));
      EXPECT_EQ(hs.hs_fCos, c.a(1) == 0.0f ? 1.0 : std::cos(fRadians));
      EXPECT_EQ(hs.hs_fError == 0.0, c.a(1) == 0.0f);
    }
  }
}

TEST(MathHeadingTurn, EdgesGiveWhatTheProductGives) {
  const FLOAT fNaN = std::numeric_limits<FLOAT>::quiet_NaN();
  const FLOAT fInf = std::numeric_limits<FLOAT>::infinity();
  const FLOAT afHeadings[] = {0.0f,   -0.0f,  180.0f, -180.0f, 360.0f,  -360.0f, 179.99f, -179.99f, 179.9999f,
                              90.0f,  -90.0f, 45.0f,  1e-30f,  -1e-30f, 1e-10f,  0.001f,  228.0f,   -228.0f,
                              230.0f, 1e30f,  fNaN,   fInf,    -fInf,   1e-45f,  33.3f,   -120.25f};
  const ANGLE3D aOthers[] = {ANGLE3D(0, 0, 0),      ANGLE3D(0, -0.0f, -0.0f), ANGLE3D(0, 1e-30f, 0),
                             ANGLE3D(0, 0, 1e-30f), ANGLE3D(0, 90, 0),        ANGLE3D(0, -90, 0),
                             ANGLE3D(0, 30, -40)};
  // There are 26 * 26 * 7 * 2 = 9464 cases, and 19 of the 26 headings are in range. With the two
  // level entries of aOthers, that leaves 19 * 19 * 4 = 1444 cases which may take the fast path.
  // The final check asks for more than 9464 / 14 / 4 = 169.
  INDEX ctMatrices = 0, ctCases = 0;
  for (FLOAT fHeading : afHeadings) {
    for (FLOAT fStep : afHeadings) {
      for (const ANGLE3D &aOther : aOthers) {
        // Puts the pitch and banking either on the starting orientation or on the step, as each
        // alone must keep the fast path from answering.
        for (bool bStepPitches : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << fHeading << " by " << fStep << ", pitch and banking " << aOther(2) << " "
                       << aOther(3) << (bStepPitches ? " on the step" : ""));
          const ANGLE3D aHeading(fHeading, bStepPitches ? 0.0f : aOther(2), bStepPitches ? 0.0f : aOther(3));
          const ANGLE3D aStep(fStep, bStepPitches ? aOther(2) : 0.0f, bStepPitches ? aOther(3) : 0.0f);
          // Made anew for each case, because CheckTurn changes it.
          CTurnCheck tc = TurnCheckAt(aHeading);
          const HeadingTurn ht = CheckTurn(tc, aStep);
          // Pitching, banking or a heading beyond the range is left to the general path.
          if ((aOther(2) != 0.0f || aOther(3) != 0.0f) || !std::isfinite(fHeading) || !std::isfinite(fStep) ||
              std::fabs(fHeading) > 229.0f || std::fabs(fStep) > 229.0f) {
            EXPECT_EQ(ht, HT_NONE);
          }
          ctMatrices += ht == HT_MATRIX;
          ctCases++;
        }
      }
    }
  }
  // Most turns about the vertical alone are worked out fast: the comparison above is not an empty one.
  EXPECT_GT(ctMatrices, ctCases / 14 / 4);
}

TEST(MathHeadingTurn, RandomTurnsGiveWhatTheProductGives) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<FLOAT> dHeading(-180.0f, 180.0f), dStep(-20.0f, 20.0f);
  std::uniform_int_distribution<int> dExponent(-40, 7);
  INDEX ctMatrices = 0;
  const INDEX ctTurns = 200000;
  for (INDEX i = 0; i < ctTurns; i++) {
    // Steps from tiny to large, turning either way.
    FLOAT fStep = dStep(rng);
    // Every other step is scaled to between -1 and 1 and then by a power of two from 2^-40 to 2^7,
    // so steps reach from almost nothing to 128 degrees. An even spread over 20 degrees would
    // hardly ever give tiny ones.
    if (i % 2 == 0) fStep = std::ldexp(fStep / 20.0f, dExponent(rng));
    const ANGLE3D aHeading(dHeading(rng), 0, 0), aStep(fStep, 0, 0);
    CTurnCheck tc = TurnCheckAt(aHeading);
    const HeadingTurn ht = CheckTurn(tc, aStep);
    ctMatrices += ht == HT_MATRIX;
    // Stops at the first failing turn and names it, instead of flooding the log from 200000 turns.
    if (HasFailure()) {
      ADD_FAILURE() << "turning " << aHeading(1) << " by " << fStep;
      break;
    }
  }
  EXPECT_GT(ctMatrices, ctTurns * 9 / 10);
}

TEST(MathHeadingTurn, LongTurnsCarryTheSines) {
  // As a body turns tick after tick, each turn starting from the sines the last one left; the bound grows
  // until libm makes them afresh.
  for (FLOAT fStep : {0.75f, -3.0f, 45.0f, 1e-4f, -170.0f}) {
    SCOPED_TRACE(testing::Message() << "step " << fStep);
    CTurnCheck tc = TurnCheckAt(ANGLE3D(12.0f, 0, 0));
    // A step of 1e-4 adds only 0.6 degrees in 6000 ticks, so its fresh starts cannot come from
    // crossing 180. A step of -170 crosses on nearly half of its ticks, which is why no more than
    // 2000 fast turns are asked for.
    INDEX ctMatrices = 0, ctFresh = 0;
    for (INDEX iTick = 0; iTick < 6000 && !HasFailure(); iTick++) {
      const HeadingTurn ht = CheckTurn(tc, ANGLE3D(fStep, 0, 0));
      ctMatrices += ht == HT_MATRIX;
      // After HT_NONE the old angles and matrix still stand, so the turn is made here by the
      // general path.
      if (ht == HT_NONE) DecomposeRotationMatrixNoSnap(tc.tc_a, tc.tc_m * RotationOf(ANGLE3D(fStep, 0, 0)));
      if (ht != HT_MATRIX) {
        // Comes after the angles are settled, whether TurnHeading or the line above wrote them,
        // since matrix and sines are both made from them. Without it the next turn would start
        // from a stale matrix.
        MakeRotationMatrix(tc.tc_m, tc.tc_a, tc.tc_hs);
        ctFresh++;
      }
    }
    // Turns across +-180 are left to the general path.
    EXPECT_GT(ctMatrices, 2000);
    EXPECT_GT(ctFresh, 0);
  }
}
