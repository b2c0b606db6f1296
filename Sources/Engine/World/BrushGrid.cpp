#include "SegmentPieces.h"

#include <Engine/World/Brush.h>
#include <Engine/World/BrushGrid.h>

#include <algorithm>
#include <cmath>

size_t CBrushGrid::CellKeyHash::operator()(const CellKey &ck) const {
  ULONG ul = (ULONG)ck.ck_x * 73856093u;
  ul ^= (ULONG)ck.ck_y * 19349663u;
  ul ^= (ULONG)ck.ck_z * 83492791u;
  return (size_t)ul;
}

bool CBrushGrid::CellsForBox(const FLOATaabbox3D &box, INDEX ctMaxPerAxis, CellKey &ckMin, CellKey &ckMax) {
  if (box.IsEmpty()) return false;
  SLONG aslMin[3], aslMax[3];
  for (int i = 0; i < 3; i++) {
    const DOUBLE dMin = std::floor((DOUBLE)box.minvect[i] / CellSize);
    const DOUBLE dMax = std::floor((DOUBLE)box.maxvect[i] / CellSize);
    // Also rejects infinities and NaN.
    if (!(dMin > -1e9 && dMax < 1e9 && dMax - dMin < (DOUBLE)ctMaxPerAxis)) return false;
    aslMin[i] = (SLONG)dMin;
    aslMax[i] = (SLONG)dMax;
  }
  ckMin = CellKey{aslMin[0], aslMin[1], aslMin[2]};
  ckMax = CellKey{aslMax[0], aslMax[1], aslMax[2]};
  return true;
}

void CBrushGrid::Add(INDEX iBrush, const CBrush &br) {
  bg_ctBrushes++;
  CellKey ckMin, ckMax;
  if (br.br_penEntity.get() != nullptr || !CellsForBox(br.GetBounds(), MaxCellsPerAxis, ckMin, ckMax)) {
    bg_aiAlways.push_back(iBrush);
    return;
  }
  for (SLONG x = ckMin.ck_x; x <= ckMax.ck_x; x++) {
    for (SLONG y = ckMin.ck_y; y <= ckMax.ck_y; y++) {
      for (SLONG z = ckMin.ck_z; z <= ckMax.ck_z; z++)
        bg_mapCells[CellKey{x, y, z}].push_back(iBrush);
    }
  }
}

void CBrushGrid::Clear() {
  bg_mapCells.clear();
  bg_aiAlways.clear();
  bg_ctBrushes = 0;
}

void CBrushGrid::GatherBox(const FLOATaabbox3D &box, std::vector<INDEX> &aiBrushes) const {
  CellKey ckMin, ckMax;
  // A box over more cells than a few is cheaper answered with every brush.
  constexpr INDEX ctMaxQueryCellsPerAxis = 64;
  if (!CellsForBox(box, ctMaxQueryCellsPerAxis, ckMin, ckMax)) {
    if (box.IsEmpty()) return;
    for (INDEX i = 0; i < bg_ctBrushes; i++)
      aiBrushes.push_back(i);
    return;
  }
  for (SLONG x = ckMin.ck_x; x <= ckMax.ck_x; x++) {
    for (SLONG y = ckMin.ck_y; y <= ckMax.ck_y; y++) {
      for (SLONG z = ckMin.ck_z; z <= ckMax.ck_z; z++) {
        auto it = bg_mapCells.find(CellKey{x, y, z});
        if (it != bg_mapCells.end()) aiBrushes.insert(aiBrushes.end(), it->second.begin(), it->second.end());
      }
    }
  }
}

void CBrushGrid::Finish(std::vector<INDEX> &aiBrushes) const {
  aiBrushes.insert(aiBrushes.end(), bg_aiAlways.begin(), bg_aiAlways.end());
  std::sort(aiBrushes.begin(), aiBrushes.end());
  aiBrushes.erase(std::unique(aiBrushes.begin(), aiBrushes.end()), aiBrushes.end());
}

void CBrushGrid::FindCandidates(const FLOATaabbox3D &box, std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  if (box.IsEmpty()) return;
  GatherBox(box, aiBrushes);
  Finish(aiBrushes);
}

void CBrushGrid::FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo,
                                     std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  const bool bWalked = ForEachSegmentPiece(vFrom, vTo, CellSize, 0.0f,
                                           [&](const FLOATaabbox3D &box) { GatherBox(box, aiBrushes); });
  if (!bWalked) {
    aiBrushes.clear();
    GatherBox(FLOATaabbox3D(vFrom, vTo), aiBrushes);
  }
  Finish(aiBrushes);
}
