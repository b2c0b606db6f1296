#pragma once
// Shared by the grids: a segment walked as short pieces, so that a long ray visits the cells along it and not
// every cell of its bounding box.
#include <Engine/Math/AABBox.h>

#include <cmath>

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
