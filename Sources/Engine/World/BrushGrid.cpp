#include "SegmentPieces.h"

#include <Engine/World/Brush.h>
#include <Engine/World/BrushGrid.h>

#include <cmath>

void CBrushGrid::Add(INDEX iBrush, const CBrush &br) {
  bg_ctBrushes++;
  bg_ulChanges++;
  bg_msTaken.Resize((size_t)bg_ctBrushes);
  bg_msWalked.Resize((size_t)bg_ctBrushes);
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
  bg_msTaken.Reset(0);
  bg_msWalked.Reset(0);
}

void CBrushGrid::GatherBox(const FLOATaabbox3D &box) const {
  CCellRange cr;
  if (!CellRangeForBox(box, CellSize, 0, cr)) {
    if (box.IsEmpty()) return;
    // Not finite: every brush may touch it.
    for (INDEX i = 0; i < bg_ctBrushes; i++)
      bg_msTaken.Mark(i);
    return;
  }
  bg_fcCells.ForEachCell(cr, [&](const std::vector<INDEX> &ai) {
    for (INDEX iBrush : ai)
      bg_msTaken.Mark(iBrush);
  });
}

void CBrushGrid::Finish(std::vector<INDEX> *paiBrushes) const {
  if (paiBrushes == nullptr) {
    bg_msTaken.ReadOut([](INDEX) {});
    return;
  }
  for (INDEX iBrush : bg_aiAlways)
    bg_msTaken.Mark(iBrush);
  bg_msTaken.ReadOut([paiBrushes](INDEX iBrush) { paiBrushes->push_back(iBrush); });
}

void CBrushGrid::FindCandidates(const FLOATaabbox3D &box, std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  if (box.IsEmpty()) return;
  GatherBox(box);
  Finish(&aiBrushes);
}

void CBrushGrid::FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo,
                                     std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  const bool bWalked =
      ForEachSegmentPiece(vFrom, vTo, CellSize, 0.0f, [&](const FLOATaabbox3D &box) { GatherBox(box); });
  if (!bWalked) {
    Finish(nullptr);
    GatherBox(FLOATaabbox3D(vFrom, vTo));
  }
  Finish(&aiBrushes);
}

bool CBrushGrid::TakeAlongPiece(const FLOATaabbox3D &boxPiece, bool bFirst, std::vector<INDEX> &aiNew) const {
  CCellRange cr;
  if (!CellRangeForBox(boxPiece, CellSize, 0, cr)) return false;
  TakeNewIndices(bg_fcCells, cr, bFirst, bg_aiAlways, bg_msWalked, bg_msTaken);
  bg_msTaken.ReadOut([&aiNew](INDEX iBrush) { aiNew.push_back(iBrush); });
  return true;
}
