// Box sweeps: the shortcut for axis-aligned boxes answers as the general plane sweep does, bit for bit; the
// moved boxes the sweeps are given, written in lanes, are those of the box arithmetic.
#include <Engine/Entities/CollisionFlags.h>
#include <Engine/World/BoxLanes.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Physics.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

struct CSweepAnswer {
  bool sa_bHit = false;
  FLOAT sa_fFraction = -7.0f;
  FLOATplane3D sa_plHit;
};

std::string Describe(const CSweepAnswer &sa) {
  return std::to_string(sa.sa_bHit) + " " + std::to_string(sa.sa_fFraction) + " (" +
         std::to_string(sa.sa_plHit(1)) + " " + std::to_string(sa.sa_plHit(2)) + " " +
         std::to_string(sa.sa_plHit(3)) + " " + std::to_string(sa.sa_plHit.pl_distance) + ")";
}

bool SameBits(const CSweepAnswer &a, const CSweepAnswer &b) {
  return a.sa_bHit == b.sa_bHit && std::memcmp(&a.sa_fFraction, &b.sa_fFraction, sizeof(FLOAT)) == 0 &&
         std::memcmp(&a.sa_plHit, &b.sa_plHit, sizeof(FLOATplane3D)) == 0;
}

std::string Describe(const FLOATaabbox3D &box, const FLOAT3D &v) {
  auto f = [](FLOAT x) { return std::to_string(x) + " "; };
  return f(box.minvect(1)) + f(box.minvect(2)) + f(box.minvect(3)) + "- " + f(box.maxvect(1)) +
         f(box.maxvect(2)) + f(box.maxvect(3)) + "move " + f(v(1)) + f(v(2)) + f(v(3));
}

} // namespace

TEST(BoxSweep, TheAxisBoxShortcutAnswersAsTheGeneralSweep) {
  // A placed brush's planes have +0 in their normals, a box's own planes -0 where they face down an axis.
  const FLOATaabbox3D boxSolid(FLOAT3D(-1, -2, -3), FLOAT3D(2, 1, 4));
  CBrush br;
  br.SetFaces_t(CBrush::BoxFaces(boxSolid));
  // A thin slab too, for the box against box sweep.
  const FLOATaabbox3D aboxOthers[] = {boxSolid,
                                      FLOATaabbox3D(FLOAT3D(-0.5f, 0.25f, 1), FLOAT3D(0.5f, 0.75f, 1))};
  std::vector<CConvexHull> achShort = {br.br_chWorld};
  for (const FLOATaabbox3D &boxOther : aboxOthers) {
    achShort.emplace_back();
    achShort.back().Build(CConvexHull::BoxPlanes(boxOther));
  }
  for (const CConvexHull &ch : achShort) {
    ASSERT_TRUE(ch.ch_bAxisBox);
    ASSERT_EQ(ch.ch_ubBevelPlanes, 0);
  }
  // Hulls for the general sweep's plane lanes: a slanted face, and a seventh plane cutting off an edge.
  std::vector<FLOATplane3D> apl = CConvexHull::BoxPlanes(boxSolid);
  apl[2] = FLOATplane3D(FLOAT3D(1, 3, 0.5f), FLOAT3D(0, 1, 0));
  achShort.emplace_back();
  achShort.back().Build(apl);
  apl = CConvexHull::BoxPlanes(boxSolid);
  apl.push_back(FLOATplane3D(FLOAT3D(1, 1, 0), FLOAT3D(1.5f, 0.5f, 0)));
  achShort.emplace_back();
  achShort.back().Build(apl);
  ASSERT_NE(achShort[achShort.size() - 2].ch_ubBevelPlanes, 0);
  // The same without the shortcut, the lanes and the bevels kept.
  std::vector<CConvexHull> achGeneral = achShort;
  for (CConvexHull &ch : achGeneral) {
    ch.ch_bAxisBox = false;
    ch.ch_afPlaneLanes.clear();
    ch.ch_aplBevels.clear();
  }

  const FLOAT fInf = std::numeric_limits<FLOAT>::infinity();
  // Starts on the faces, inside, beside and far off; sizes none, flat and solid.
  const FLOAT afMins[] = {-4.0f, -3.5f, -2.5f, -1.5f, -1.0f, -0.5f, 0.0f,
                          0.75f, 1.0f,  1.5f,  2.0f,  2.5f,  3.75f};
  const FLOAT3D avSizes[] = {FLOAT3D(0, 0, 0), FLOAT3D(0.5f, 0, 1), FLOAT3D(1, 1, 1),
                             FLOAT3D(0.5f, 2, 0.25f)};
  const FLOAT3D avMoves[] = {FLOAT3D(0, 0, 0),
                             FLOAT3D(-0.0f, 0, -0.0f),
                             FLOAT3D(1, 0, 0),
                             FLOAT3D(-1, 0, 0),
                             FLOAT3D(0, 3, 0),
                             FLOAT3D(0, 0, -5),
                             FLOAT3D(2, 2, 0),
                             FLOAT3D(-3, 1, 2),
                             FLOAT3D(0.25f, -0.25f, 0.5f),
                             FLOAT3D(1e-7f, 0, 0),
                             FLOAT3D(0, -1e-30f, 0),
                             FLOAT3D(6, 0, 6),
                             FLOAT3D(-2.5f, -2.5f, -2.5f),
                             FLOAT3D(0.5f, 0, -0.5f),
                             FLOAT3D(1e30f, -1e30f, 0),
                             FLOAT3D(fInf, 0, 0),
                             FLOAT3D(0, std::nanf(""), 0)};
  std::vector<FLOATaabbox3D> aboxStarts;
  for (const FLOAT3D &vSize : avSizes) {
    for (FLOAT fX : afMins) {
      for (FLOAT fY : afMins) {
        for (FLOAT fZ : afMins) {
          const FLOAT3D vMin(fX, fY, fZ);
          aboxStarts.emplace_back(vMin, vMin + vSize);
        }
      }
    }
  }
  // Empty boxes, one whose size is -0 on an axis, and one reaching to infinity.
  aboxStarts.emplace_back();
  aboxStarts.emplace_back(FLOAT3D(-3, 0, -0.5f), FLOAT3D(-2, 0.5f, 0.5f));
  std::swap(aboxStarts.back().minvect(1), aboxStarts.back().maxvect(1));
  aboxStarts.emplace_back(FLOAT3D(-3, 0, -0.5f), FLOAT3D(-2, 0, 0.5f));
  aboxStarts.back().maxvect(2) = -0.0f;
  aboxStarts.emplace_back(FLOAT3D(-3, 0, -0.5f), FLOAT3D(-2, fInf, 0.5f));
  INDEX ctHits = 0, ctAtStart = 0, ctMisses = 0;
  for (const FLOATaabbox3D &box : aboxStarts) {
    for (const FLOAT3D &vMove : avMoves) {
      for (size_t i = 0; i < achShort.size(); i++) {
        CSweepAnswer saShort, saGeneral;
        saShort.sa_bHit =
            SweepBoxAgainstHull(box, vMove, achShort[i], saShort.sa_fFraction, saShort.sa_plHit);
        saGeneral.sa_bHit =
            SweepBoxAgainstHull(box, vMove, achGeneral[i], saGeneral.sa_fFraction, saGeneral.sa_plHit);
        ASSERT_TRUE(SameBits(saShort, saGeneral))
            << i << ": " << Describe(box, vMove) << Describe(saShort) << " / " << Describe(saGeneral);
        if (i > 0 && i <= std::size(aboxOthers)) {
          CSweepAnswer saBox;
          saBox.sa_bHit =
              SweepBoxAgainstBox(box, vMove, aboxOthers[i - 1], saBox.sa_fFraction, saBox.sa_plHit);
          ASSERT_TRUE(SameBits(saBox, saGeneral))
              << i << ": " << Describe(box, vMove) << Describe(saBox) << " / " << Describe(saGeneral);
        }
        if (!saGeneral.sa_bHit) {
          ctMisses++;
        } else if (saGeneral.sa_fFraction == 0.0f) {
          ctAtStart++;
        } else {
          ctHits++;
        }
      }
    }
  }
  // The table reaches every way out.
  EXPECT_GT(ctHits, 1000);
  EXPECT_GT(ctAtStart, 1000);
  EXPECT_GT(ctMisses, 1000);
}

TEST(BoxSweep, OnlyAnAxisAlignedBoxInBoxPlaneOrderTakesTheShortcut) {
  const FLOATaabbox3D box(FLOAT3D(0, 0, 0), FLOAT3D(4, 2, 2));
  CConvexHull ch;
  ch.Build(CConvexHull::BoxPlanes(box));
  EXPECT_TRUE(ch.ch_bAxisBox);
  // The planes in another order.
  std::vector<FLOATplane3D> apl = CConvexHull::BoxPlanes(box);
  std::swap(apl[0], apl[2]);
  ch.Build(apl);
  EXPECT_FALSE(ch.ch_bAxisBox);
  // A slanted face.
  apl = CConvexHull::BoxPlanes(box);
  apl[2] = FLOATplane3D(FLOAT3D(-2, 4, 0), FLOAT3D(0, 0, 0));
  ch.Build(apl);
  EXPECT_FALSE(ch.ch_bAxisBox);
  // A face nearly but not exactly square to its axis.
  apl = CConvexHull::BoxPlanes(box);
  apl[4] = FLOATplane3D(FLOAT3D(1e-4f, 0, 1), 2.0f);
  ch.Build(apl);
  EXPECT_FALSE(ch.ch_bAxisBox);
}

TEST(BoxSweep, TheAxisBoxShortcutTellsInsideAsThePlanesDo) {
  const FLOATaabbox3D boxSolid(FLOAT3D(-1, -2, -3), FLOAT3D(2, 1, 4));
  CBrush br;
  br.SetFaces_t(CBrush::BoxFaces(boxSolid));
  CConvexHull chBuilt;
  chBuilt.Build(CConvexHull::BoxPlanes(boxSolid));
  // A hull built again from other planes finds its vertices by them, not by the box it was.
  CConvexHull chRebuilt;
  chRebuilt.Build(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-9, -9, -9), FLOAT3D(9, 9, 9))));
  std::vector<FLOATplane3D> aplSlanted = CConvexHull::BoxPlanes(boxSolid);
  aplSlanted[0] = FLOATplane3D(FLOAT3D(1, 1, 0), FLOAT3D(2, 0, 0));
  chRebuilt.Build(aplSlanted);
  CConvexHull chSlanted;
  chSlanted.Build(aplSlanted);
  EXPECT_EQ(chRebuilt.ch_avVertices.size(), chSlanted.ch_avVertices.size());
  for (const CConvexHull *pch : {&br.br_chWorld, &chBuilt}) {
    ASSERT_TRUE(pch->ch_bAxisBox);
    CConvexHull chGeneral = *pch;
    chGeneral.ch_bAxisBox = false;
    const FLOAT fInf = std::numeric_limits<FLOAT>::infinity(), fNaN = std::nanf("");
    const FLOAT afCoords[] = {-3.0f, -2.0f, -1.0f, -0.0f, 0.0f, 1.0f, 2.0f, 4.0f, 4.5f, fInf, -fInf, fNaN};
    for (FLOAT x : afCoords) {
      for (FLOAT y : afCoords) {
        for (FLOAT z : afCoords) {
          for (FLOAT fEpsilon : {0.0f, 0.01f, -0.01f}) {
            const FLOAT3D v(x, y, z);
            ASSERT_EQ(pch->IsInside(v, fEpsilon), chGeneral.IsInside(v, fEpsilon))
                << x << " " << y << " " << z << " within " << fEpsilon;
          }
        }
      }
    }
  }
}

namespace {

template <class T> bool SameBytes(const T &a, const T &b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

// The boxes the moves work out in lanes and write whole come out as the box arithmetic makes them, bit for
// bit: a box moved by a point (ordinary, empty, flat, with zeros of either sign, NaN or infinite corners),
// and six floats written as two overlapping halves.
TEST(BoxLanes, LanesGiveTheBoxArithmeticsBits) {
  const FLOAT fNaN = std::numeric_limits<FLOAT>::quiet_NaN(), fInf = std::numeric_limits<FLOAT>::infinity();
  const std::vector<FLOATaabbox3D> aboxCases = {
      FLOATaabbox3D(FLOAT3D(-0.4f, 0.0f, -0.4f), FLOAT3D(0.4f, 1.8f, 0.4f)),
      FLOATaabbox3D(),
      FLOATaabbox3D(FLOAT3D(1.0f, 2.0f, 3.0f)),
      FLOATaabbox3D(FLOAT3D(-0.0f, 0.0f, -0.0f), FLOAT3D(0.0f, -0.0f, 0.0f)),
      FLOATaabbox3D(FLOAT3D(fNaN, 0.0f, 1.0f), FLOAT3D(2.0f, fNaN, 3.0f)),
      FLOATaabbox3D(FLOAT3D(-fInf, 1e30f, -1e-30f), FLOAT3D(fInf, 3e38f, 1e-30f)),
  };
  // An empty box of the constructor's own making and one empty on a single axis.
  FLOATaabbox3D boxEmptyOnY(FLOAT3D(0, 0, 0), FLOAT3D(1, 1, 1));
  boxEmptyOnY.minvect(2) = 2.0f;
  std::vector<FLOATaabbox3D> aboxAll = aboxCases;
  aboxAll.push_back(boxEmptyOnY);
  const std::vector<FLOAT3D> avCases = {FLOAT3D(12.5f, -3.25f, 400.0f), FLOAT3D(-0.0f, 0.0f, -0.0f),
                                        FLOAT3D(fNaN, 1.0f, -1.0f), FLOAT3D(fInf, -fInf, 3e38f)};
  for (size_t iBox = 0; iBox < aboxAll.size(); iBox++) {
    for (size_t iPoint = 0; iPoint < avCases.size(); iPoint++) {
      SCOPED_TRACE(testing::Message() << "box " << iBox << ", point " << iPoint);
      EXPECT_TRUE(SameBytes(MovedBox(aboxAll[iBox], avCases[iPoint]), aboxAll[iBox] + avCases[iPoint]));
    }
  }
#if defined(__SSE2__)
  FLOAT afSix[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  StoreSixLanes(&afSix[1], _mm_setr_ps(1, 2, 3, 99), _mm_setr_ps(4, 5, 6, 99));
  const FLOAT afExpected[8] = {-1, 1, 2, 3, 4, 5, 6, -1};
  EXPECT_TRUE(SameBytes(afSix, afExpected));
  FLOAT3D vPoint(-1, -1, -1);
  StorePointLanes(vPoint, _mm_setr_ps(7, 8, 9, 99));
  EXPECT_TRUE(SameBytes(vPoint, FLOAT3D(7, 8, 9)));
#endif
}

// A world's sweeps, whose candidates a mover keeps from its neighbourhood of fixed brushes from one sweep to
// the next, answer as the hull sweeps of every brush do (the nearest hit, the first of equals); a box empty
// on any axis hits nothing.
TEST(WorldSweep, AMoverSweepsAsAgainstEveryBrush) {
  const FLOAT fNaN = std::numeric_limits<FLOAT>::quiet_NaN();
  CWorld wo;
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-200, -1, -200), FLOAT3D(200, 0, 200))));
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(2, 0, -1), FLOAT3D(3, 2, 1))));
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(2.5f, 0, 1.5f), FLOAT3D(3.5f, 1, 2.5f))));
  // A ramp: not an axis box.
  std::vector<CBrushFace> abfRamp = CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-4, 0, -1), FLOAT3D(-2, 1, 1)));
  FLOAT3D vSlope(1.0f, 1.0f, 0.0f);
  vSlope.SafeNormalize();
  abfRamp.push_back(CBrushFace{FLOATplane3D(vSlope, FLOAT3D(-3, 0.5f, 0)), 0, 0});
  wo.AddBrush(abfRamp);
  CBrushGrid::CNeighbourhood nb;
  CWorldCollisionQuery cq(wo, nullptr, ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1));
  cq.wcq_pnbBrushes = &nb;
  cq.ExpectProbe(FLOAT3D(0, -0.52f, 0));
  const FLOAT3D avMoves[] = {FLOAT3D(3, 0, 0),   FLOAT3D(3, -0.3f, 0.5f), FLOAT3D(0, -0.52f, 0),
                             FLOAT3D(-3, 0, 0),  FLOAT3D(0.5f, 0, 3),     FLOAT3D(0, 0, 0),
                             FLOAT3D(40, -1, 30)};
  std::vector<FLOATaabbox3D> aboxStarts;
  for (FLOAT fX : {-1.0f, 0.0f, 1.1f, 1.59f, 20.0f}) {
    for (FLOAT fY : {0.0f, 0.01f, 0.5f})
      aboxStarts.emplace_back(FLOAT3D(fX - 0.4f, fY, -0.4f), FLOAT3D(fX + 0.4f, fY + 1.8f, 0.4f));
  }
  // Empty on each axis, and NaN.
  for (INDEX i = 1; i <= 3; i++) {
    FLOATaabbox3D box(FLOAT3D(0.6f, 0.01f, -0.4f), FLOAT3D(1.4f, 1.8f, 0.4f));
    std::swap(box.minvect(i), box.maxvect(i));
    aboxStarts.push_back(box);
  }
  aboxStarts.emplace_back(FLOAT3D(0.6f, 0.01f, -0.4f), FLOAT3D(1.4f, fNaN, 0.4f));
  INDEX ctHits = 0;
  for (const FLOATaabbox3D &box : aboxStarts) {
    for (const FLOAT3D &vMove : avMoves) {
      CClipHit ch;
      cq.SweepBox(box, vMove, ch);
      CSweepAnswer saWorld{ch.Hit(), ch.ch_fFraction, ch.ch_plPlane};
      CSweepAnswer saEvery{false, 1.0f, FLOATplane3D()};
      for (size_t i = 0; !box.IsEmpty() && i < wo.wo_abrBrushes.size(); i++) {
        CSweepAnswer sa;
        sa.sa_bHit =
            SweepBoxAgainstHull(box, vMove, wo.wo_abrBrushes[i]->br_chWorld, sa.sa_fFraction, sa.sa_plHit);
        if (sa.sa_bHit && sa.sa_fFraction < saEvery.sa_fFraction) saEvery = sa;
      }
      ASSERT_TRUE(SameBits(saWorld, saEvery))
          << Describe(box, vMove) << Describe(saWorld) << " / " << Describe(saEvery);
      ctHits += saWorld.sa_bHit ? 1 : 0;
    }
  }
  EXPECT_GT(ctHits, 20);
}
