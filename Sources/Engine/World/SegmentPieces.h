#pragma once
// Shared by the grids: a segment walked as short pieces, so that a long ray visits the cells along it and not
// every cell of its bounding box.
#include <Engine/Math/AABBox.h>

#include <algorithm>
#include <cmath>
#include <utility>

// A margin around each piece that covers the rounding of the exact tests done afterwards.
constexpr FLOAT SEGMENT_PIECE_MARGIN = 0.1f;
// Longer segments (in cells) are not walked; their callers fall back to the segment's bounding box.
constexpr INDEX SEGMENT_MAX_PIECES = 4096;

// Calls fnPiece with the box of each piece of the segment from vFrom to vTo, no piece longer than fCellSize,
// grown by fGrow and the margin. False, without calling it, when the segment is too long or not finite.
template <class Function>
bool ForEachSegmentPiece(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fCellSize, FLOAT fGrow,
                         Function fnPiece) {
  const FLOAT3D vDelta = vTo - vFrom;
  const FLOAT fPieces = std::ceil(vDelta.Length() / fCellSize);
  if (!(fPieces <= (FLOAT)SEGMENT_MAX_PIECES) || !(fGrow >= 0.0f && fGrow < 1e30f)) return false;
  const INDEX ctPieces = fPieces < 1.0f ? 1 : (INDEX)fPieces;
  // Each piece starts exactly where the one before ended, so together they cover the segment.
  FLOAT3D vStart = vFrom;
  for (INDEX i = 1; i <= ctPieces; i++) {
    const FLOAT3D vEnd = i == ctPieces ? vTo : vFrom + vDelta * ((FLOAT)i / (FLOAT)ctPieces);
    FLOATaabbox3D box(vStart, vEnd);
    box.Expand(fGrow + SEGMENT_PIECE_MARGIN);
    fnPiece(box);
    vStart = vEnd;
  }
  return true;
}

// Tells when the segment from vFrom to vTo plainly stays more than fGrow away from a box on some axis: the
// box is grown by a margin far above the rounding of the exact tests, so a segment that one of them finds
// touching the box is never said to miss it. Made once per segment for the many boxes along it.
class CSegmentBoxTest {
public:
  CSegmentBoxTest(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fGrow) {
    for (int i = 0; i < 3; i++) {
      sbt_adFrom[i] = vFrom[i];
      const DOUBLE dDelta = (DOUBLE)vTo[i] - (DOUBLE)vFrom[i];
      sbt_abAlong[i] = dDelta != 0.0;
      sbt_adInverse[i] = sbt_abAlong[i] ? 1.0 / dDelta : 0.0;
      sbt_adMargin[i] =
          (DOUBLE)fGrow + 1e-2 + 1e-4 * (std::fabs((DOUBLE)vFrom[i]) + std::fabs((DOUBLE)vTo[i]));
    }
  }
  bool MayTouch(const FLOATaabbox3D &box) const {
    if (box.IsEmpty()) return true;
    DOUBLE dEnter = 0.0, dLeave = 1.0;
    for (int i = 0; i < 3; i++) {
      const DOUBLE dBoxMin = box.minvect[i], dBoxMax = box.maxvect[i];
      const DOUBLE dMargin = sbt_adMargin[i] + 1e-4 * (std::fabs(dBoxMin) + std::fabs(dBoxMax));
      const DOUBLE dMin = dBoxMin - dMargin - sbt_adFrom[i], dMax = dBoxMax + dMargin - sbt_adFrom[i];
      if (!sbt_abAlong[i]) {
        if (0.0 < dMin || 0.0 > dMax) return false;
        continue;
      }
      const DOUBLE d0 = dMin * sbt_adInverse[i], d1 = dMax * sbt_adInverse[i];
      dEnter = std::max(dEnter, std::min(d0, d1));
      dLeave = std::min(dLeave, std::max(d0, d1));
    }
    // Not finite (NaN): kept.
    return !(dEnter > dLeave);
  }

private:
  DOUBLE sbt_adFrom[3], sbt_adInverse[3], sbt_adMargin[3];
  bool sbt_abAlong[3];
};
