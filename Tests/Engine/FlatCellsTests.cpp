// The box test and the cell arithmetic the world's grids walk with: both must decide exactly as the plain
// forms do, at touching faces, empty boxes, NaN, infinities and the far cells.
#include <Engine/World/FlatCells.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr FLOAT fNaN = std::numeric_limits<FLOAT>::quiet_NaN();
constexpr FLOAT fInf = std::numeric_limits<FLOAT>::infinity();

FLOATaabbox3D Box(FLOAT x0, FLOAT y0, FLOAT z0, FLOAT x1, FLOAT y1, FLOAT z1) {
  FLOATaabbox3D box;
  box.minvect = FLOAT3D(x0, y0, z0);
  box.maxvect = FLOAT3D(x1, y1, z1);
  return box;
}

} // namespace

TEST(FlatCells, ABoxProbeDecidesAsHasContactWith) {
  const std::vector<FLOATaabbox3D> aboxProbes = {Box(0, 0, 0, 1, 1, 1), Box(-2, 5, -0.0f, 3, 5, 0.0f),
                                                 Box(-fInf, -1, -1, fInf, 1, 1)};
  std::vector<FLOATaabbox3D> aboxOthers;
  // Touching, overlapping and missing on each axis in turn, from either side.
  for (int i = 0; i < 3; i++) {
    for (FLOAT fLow : {-3.0f, -1.0f, 0.0f, 0.5f, 1.0f, 1.5f, 5.0f}) {
      FLOATaabbox3D box = Box(-10, -10, -10, 10, 10, 10);
      box.minvect.vector[i] = fLow;
      box.maxvect.vector[i] = fLow + 1.0f;
      aboxOthers.push_back(box);
    }
    // Empty on one axis only, NaN on one side, infinite.
    FLOATaabbox3D box = Box(-10, -10, -10, 10, 10, 10);
    box.minvect.vector[i] = 0.6f;
    box.maxvect.vector[i] = 0.4f;
    aboxOthers.push_back(box);
    box = Box(-10, -10, -10, 10, 10, 10);
    box.minvect.vector[i] = fNaN;
    aboxOthers.push_back(box);
    box.minvect.vector[i] = 20.0f;
    box.maxvect.vector[i] = fNaN;
    aboxOthers.push_back(box);
    box = Box(-10, -10, -10, 10, 10, 10);
    box.maxvect.vector[i] = fInf;
    aboxOthers.push_back(box);
  }
  aboxOthers.push_back(FLOATaabbox3D());
  aboxOthers.push_back(Box(-0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f));
  for (const FLOATaabbox3D &boxProbe : aboxProbes) {
    const CBoxProbe bp(boxProbe);
    for (size_t i = 0; i < aboxOthers.size(); i++) {
      const FLOATaabbox3D &box = aboxOthers[i];
      EXPECT_EQ(bp.Touches(box), boxProbe.HasContactWith(box)) << "box " << i;
      if (!box.IsEmpty()) {
        EXPECT_EQ(bp.TouchesFull(box), boxProbe.HasContactWith(box)) << "box " << i;
      }
    }
  }
}

TEST(FlatCells, CellRangesAreTheFloorsOfTheBoxOverTheCellSize) {
  const std::vector<FLOAT> afValues = {
      0.0f,  -0.0f,   1e-45f,   -1e-45f,     15.999999f,         16.0f, -16.0f, -16.0001f, 31.5f,
      -0.5f, 1.6e10f, -1.6e10f, 1.59999e10f, -1.6e10f + 4096.0f, fInf,  -fInf,  fNaN};
  for (INDEX ctMax : {0, 2}) {
    for (FLOAT fMin : afValues) {
      for (FLOAT fMax : afValues) {
        const FLOATaabbox3D box = Box(fMin, 0, 0, fMax, 1, 1);
        // The plain form: floors in DOUBLE, more than a billion cells out (or NaN) refused.
        bool bExpected = !box.IsEmpty();
        const DOUBLE dMin = std::floor((DOUBLE)fMin / 16.0), dMax = std::floor((DOUBLE)fMax / 16.0);
        if (!(dMin > -1e9 && dMax < 1e9)) bExpected = false;
        if (ctMax > 0 && !(dMax - dMin < ctMax)) bExpected = false;
        CCellRange cr;
        ASSERT_EQ(CellRangeForBox(box, 16.0f, ctMax, cr), bExpected) << fMin << " " << fMax << " " << ctMax;
        if (!bExpected) continue;
        EXPECT_EQ(cr.cr_aslMin[0], (SLONG)dMin) << fMin;
        EXPECT_EQ(cr.cr_aslMax[0], (SLONG)dMax) << fMax;
        EXPECT_EQ(cr.cr_aslMin[1], 0);
        EXPECT_EQ(cr.cr_aslMax[2], 0);
      }
    }
  }
}
