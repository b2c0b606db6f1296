#include "SegmentPieces.h"

#include <Engine/World/Brush.h>
#include <Engine/World/BrushGrid.h>

#include <algorithm>
#include <cmath>

void CBrushGrid::Add(INDEX iBrush, const CBrush &br) {
  bg_ctBrushes++;
  bg_ulChanges++;
  bg_aulStamps.resize((size_t)bg_ctBrushes, 0);
  CCellRange cr;
  if (br.br_penEntity.get() != nullptr || !CellRangeForBox(br.GetBounds(), CellSize, MaxCellsPerAxis, cr)) {
    bg_aiAlways.push_back(iBrush);
    return;
  }
  if (!bg_fcCells.Covers(cr)) {
    const bool bGrown = bg_fcCells.GrowToCover(cr, [this]() {
      for (size_t i = 0; i < bg_acrBrushCells.size(); i++) {
        if (bg_acrBrushCells[i].cr_aslMin[0] > bg_acrBrushCells[i].cr_aslMax[0]) continue;
        bg_fcCells.ForEachCellMutable(bg_acrBrushCells[i],
                                      [i](std::vector<INDEX> &ai) { ai.push_back((INDEX)i); });
      }
    });
    if (!bGrown) {
      bg_aiAlways.push_back(iBrush);
      return;
    }
  }
  bg_acrBrushCells.resize((size_t)iBrush + 1);
  bg_acrBrushCells[(size_t)iBrush] = cr;
  bg_fcCells.ForEachCellMutable(cr, [iBrush](std::vector<INDEX> &ai) { ai.push_back(iBrush); });
}

void CBrushGrid::Clear() {
  bg_fcCells.Clear();
  bg_acrBrushCells.clear();
  bg_aiAlways.clear();
  bg_ctBrushes = 0;
  bg_ulChanges++;
  bg_aulStamps.clear();
}

ULONG CBrushGrid::NextStamp() const {
  if (++bg_ulStamp == 0) {
    std::fill(bg_aulStamps.begin(), bg_aulStamps.end(), 0);
    bg_ulStamp = 1;
  }
  return bg_ulStamp;
}

void CBrushGrid::GatherBox(const FLOATaabbox3D &box, std::vector<INDEX> &aiBrushes) const {
  CCellRange cr;
  if (!CellRangeForBox(box, CellSize, 0, cr)) {
    if (box.IsEmpty()) return;
    // Not finite: every brush may touch it.
    for (INDEX i = 0; i < bg_ctBrushes; i++) {
      if (bg_aulStamps[(size_t)i] == bg_ulStamp) continue;
      bg_aulStamps[(size_t)i] = bg_ulStamp;
      aiBrushes.push_back(i);
    }
    return;
  }
  bg_fcCells.ForEachCell(cr, [&](const std::vector<INDEX> &ai) {
    for (INDEX iBrush : ai) {
      if (bg_aulStamps[(size_t)iBrush] == bg_ulStamp) continue;
      bg_aulStamps[(size_t)iBrush] = bg_ulStamp;
      aiBrushes.push_back(iBrush);
    }
  });
}

void CBrushGrid::Finish(std::vector<INDEX> &aiBrushes) const {
  for (INDEX iBrush : bg_aiAlways) {
    if (bg_aulStamps[(size_t)iBrush] == bg_ulStamp) continue;
    bg_aulStamps[(size_t)iBrush] = bg_ulStamp;
    aiBrushes.push_back(iBrush);
  }
  std::sort(aiBrushes.begin(), aiBrushes.end());
}

void CBrushGrid::FindCandidates(const FLOATaabbox3D &box, std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  if (box.IsEmpty()) return;
  NextStamp();
  GatherBox(box, aiBrushes);
  Finish(aiBrushes);
}

void CBrushGrid::FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo,
                                     std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  NextStamp();
  const bool bWalked = ForEachSegmentPiece(vFrom, vTo, CellSize, 0.0f,
                                           [&](const FLOATaabbox3D &box) { GatherBox(box, aiBrushes); });
  if (!bWalked) {
    aiBrushes.clear();
    NextStamp();
    GatherBox(FLOATaabbox3D(vFrom, vTo), aiBrushes);
  }
  Finish(aiBrushes);
}
