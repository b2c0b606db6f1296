/*
 * Files brushes by index in a grid of cells so that box and ray queries look at few of them.
 * Brushes carried by an entity, and those that fit no cell range, are kept in a list that queries
 * add to what the cells give. Queries mark indices in a shared mark set and then read them out, so
 * an index met in several cells is given once; the marks must be read out before the next query
 * starts. A caller that asks again and again nearby can keep a neighbourhood, which holds until
 * the grid changes.
 */
#include "SegmentPieces.h"

#include <Engine/World/Brush.h>
#include <Engine/World/BrushGrid.h>

#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Brushes are added in index order from 0: the arrays grow by one each time, and FindTouching
// relies on the moving list being ascending. Whether a brush moves is settled here by its having
// an entity.
void CBrushGrid::Add(INDEX iBrush, const CBrush &br) {
  bg_ctBrushes++;
  bg_ulChanges++;
  bg_msTaken.Resize((size_t)bg_ctBrushes);
  bg_msWalked.Resize((size_t)bg_ctBrushes);
  bg_aboxBounds.resize((size_t)bg_ctBrushes);
  bg_abMoving.resize((size_t)bg_ctBrushes);
  bg_aboxBounds[(size_t)iBrush] = br.GetBounds();
  bg_abMoving[(size_t)iBrush] = br.br_penEntity.get() != nullptr;
  if (br.br_penEntity.get() != nullptr) {
    bg_aiMoving.push_back(iBrush);
  } else {
    bg_boxFixed |= br.GetBounds();
  }
  CCellRange cr;
  // A moving brush would leave its cells behind, and a very large one would fill too many.
  if (br.br_penEntity.get() != nullptr || !CellRangeForBox(br.GetBounds(), CellSize, MaxCellsPerAxis, cr)) {
    bg_aiAlways.push_back(iBrush);
    return;
  }
  if (!bg_fcCells.Covers(cr)) {
    // Growing lays the cells out anew, so the callback files the earlier brushes again. This brush
    // has no range recorded yet and is filed once, below.
    const bool bGrown = bg_fcCells.GrowToCover(cr, nullptr, [this]() {
      for (size_t i = 0; i < bg_acrBrushCells.size(); i++) {
        // An empty range stands for a brush kept in bg_aiAlways, which has no cells.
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
  bg_aboxBounds.clear();
  bg_abMoving.clear();
  bg_aiMoving.clear();
  bg_boxFixed = FLOATaabbox3D();
  bg_ctBrushes = 0;
  // Counted on, not reset: after three brushes, a clear and three more the count has risen by 7,
  // so a neighbourhood from before the clear cannot pass for a current one.
  bg_ulChanges++;
  bg_msTaken.Reset(0);
  bg_msWalked.Reset(0);
}

// Marks what shares a cell with the box, without testing bounds. The marks stay until Finish reads
// them out.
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

// Adds the brushes outside the cells and appends the result; with null the marks are dropped
// instead.
void CBrushGrid::Finish(std::vector<INDEX> *paiBrushes) const {
  if (paiBrushes == nullptr) {
    bg_msTaken.ReadOut([](INDEX) {});
    return;
  }
  for (INDEX iBrush : bg_aiAlways)
    bg_msTaken.Mark(iBrush);
  bg_msTaken.ReadOut([paiBrushes](INDEX iBrush) { paiBrushes->push_back(iBrush); });
}

// A coarse answer: a brush may share a cell with the box and not touch it.
void CBrushGrid::FindCandidates(const FLOATaabbox3D &box, std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  if (box.IsEmpty()) return;
  GatherBox(box);
  Finish(&aiBrushes);
}

// Narrows the cells' brushes by their stored bounds. Those of a moving brush date from when it was
// added, so it is given untested. A box that is not finite gets the coarse answer.
void CBrushGrid::FindTouching(const FLOATaabbox3D &box, std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  CCellRange cr;
  if (!CellRangeForBox(box, CellSize, 0, cr)) {
    FindCandidates(box, aiBrushes);
    return;
  }
  bg_fcCells.ForEachCell(cr, [&](const std::vector<INDEX> &ai) {
    for (INDEX iBrush : ai)
      bg_msTaken.MarkIf(iBrush, bg_aboxBounds[(size_t)iBrush].HasContactWith(box));
  });
  for (INDEX iBrush : bg_aiAlways) {
    bg_msTaken.MarkIf(iBrush,
                      bg_abMoving[(size_t)iBrush] || bg_aboxBounds[(size_t)iBrush].HasContactWith(box));
  }
  bg_msTaken.ReadOut([&aiBrushes](INDEX iBrush) { aiBrushes.push_back(iBrush); });
}

// Makes nb hold the fixed brushes around the box, gathering anew only when needed. A box from 0 to
// 1 is gathered as -4 to 5, so moving it by 3 still finds it covered, while moving it by 5 does
// not. False means that nb cannot be used for this box.
bool CBrushGrid::Cover(const FLOATaabbox3D &box, CNeighbourhood &nb) const {
  // How much wider than the box the neighbourhood is gathered: a walker crosses it in a dozen ticks.
  constexpr FLOAT fReach = 4.0f;
  // Each face of the box on or within those of boxOuter (NaN is within nothing).
  auto bCovers = [&box](const FLOATaabbox3D &boxOuter) {
#if defined(__SSE2__)
    // Lanes min0 min1 min2 max0, and min2 max0 max1 max2.
    const FLOAT *pfBox = &box.minvect.vector[0], *pfOuter = &boxOuter.minvect.vector[0];
    // The loads take the box as six floats in a row, minimum then maximum. Mask 7 keeps the three
    // minimum lanes of the first compare and 14 the three maximum lanes of the second; the lane
    // left over in each is ignored.
    const int iLow = _mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(pfBox), _mm_loadu_ps(pfOuter)));
    const int iHigh = _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(pfBox + 2), _mm_loadu_ps(pfOuter + 2)));
    return (iLow & 7) == 7 && (iHigh & 14) == 14;
#else
    for (int i = 0; i < 3; i++) {
      if (!(box.minvect[i] >= boxOuter.minvect[i] && box.maxvect[i] <= boxOuter.maxvect[i])) return false;
    }
    return true;
#endif
  };
  if (nb.nb_pbg == this && nb.nb_ulChanges == bg_ulChanges && bCovers(nb.nb_box)) return true;
  FLOATaabbox3D boxWide = box;
  boxWide.Expand(fReach);
  CCellRange cr;
  if (!CellRangeForBox(boxWide, CellSize, 0, cr)) {
    // Otherwise the old contents could still be taken for current.
    nb.nb_pbg = nullptr;
    return false;
  }
  // Room for what a crowded neighbourhood holds, so that moving on seldom allocates.
  if (nb.nb_aiFixed.capacity() == 0) {
    nb.nb_aiFixed.reserve(64);
    nb.nb_aboxFixed.reserve(64);
  }
  // The fixed brushes of the wider box: what FindTouching gives less the moving ones.
  FindTouching(boxWide, nb.nb_aiFixed);
  std::erase_if(nb.nb_aiFixed, [this](INDEX iBrush) { return bg_abMoving[(size_t)iBrush]; });
  nb.nb_aboxFixed.clear();
  for (INDEX iBrush : nb.nb_aiFixed)
    nb.nb_aboxFixed.push_back(bg_aboxBounds[(size_t)iBrush]);
  nb.nb_box = boxWide;
  nb.nb_pbg = this;
  nb.nb_ulChanges = bg_ulChanges;
  nb.nb_ulGathers++;
  return true;
}

// Gives the same list as the search through the cells, but mostly from the kept neighbourhood.
void CBrushGrid::FindTouching(const FLOATaabbox3D &box, CNeighbourhood &nb,
                              std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  if (box.IsEmpty()) return;
  if (!Cover(box, nb)) {
    FindTouching(box, aiBrushes);
    return;
  }
  // What the cells would give: the fixed brushes touching the box and every moving one, in index order. The
  // kept bounds touched the wider box, so are not empty, nor is the box.
  const CBoxProbe bpBox(box);
  // Merges two ascending lists: fixed brushes 2 and 7 with moving ones 0, 5 and 9 give 0, 2, 5, 7,
  // 9.
  auto itMoving = bg_aiMoving.begin();
  for (size_t i = 0; i < nb.nb_aiFixed.size(); i++) {
    if (!bpBox.TouchesFull(nb.nb_aboxFixed[i])) continue;
    const INDEX iBrush = nb.nb_aiFixed[i];
    for (; itMoving != bg_aiMoving.end() && *itMoving < iBrush; ++itMoving)
      aiBrushes.push_back(*itMoving);
    aiBrushes.push_back(iBrush);
  }
  aiBrushes.insert(aiBrushes.end(), itMoving, bg_aiMoving.end());
}

void CBrushGrid::FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo,
                                     std::vector<INDEX> &aiBrushes) const {
  aiBrushes.clear();
  const bool bWalked =
      ForEachSegmentPiece(vFrom, vTo, CellSize, 0.0f, [&](const FLOATaabbox3D &box) { GatherBox(box); });
  // A walk that fails may have left marks, which are dropped before the box of the whole segment
  // is gathered.
  if (!bWalked) {
    Finish(nullptr);
    GatherBox(FLOATaabbox3D(vFrom, vTo));
  }
  Finish(&aiBrushes);
}

// One step of a walk along a ray. The caller sets bFirst for the first piece and calls EndWalk
// after the last; aiNew is appended to, so the caller clears it between pieces.
void CBrushGrid::TakeAlongPiece(const CCellRange &crPiece, bool bFirst, std::vector<INDEX> &aiNew) const {
  TakeNewIndices(bg_fcCells, crPiece, bFirst, bg_aiAlways, bg_msWalked, bg_msTaken);
  bg_msTaken.ReadOut([&aiNew](INDEX iBrush) { aiNew.push_back(iBrush); });
}
