#pragma once
// The world's brushes by where they are: finds the brushes a box or a ray may touch without visiting every
// brush of the world.
#include <Engine/Base/Types.h>
#include <Engine/Math/AABBox.h>
#include <Engine/World/FlatCells.h>

#include <utility>
#include <vector>

class CBrush;

// Fixed brushes are filed once, in uniform cells (one flat array over the filed region) of CellSize by their
// bounds; those spanning more than MaxCellsPerAxis cells on an axis go to a list every query returns. Brushes
// that belong to an entity move with it and are placed only when looked at, so every query returns them too.
// Answers are indices into the world's brushes in ascending order, the order a scan of every brush visits
// them; the caller tests them exactly.
class ENGINE_API CBrushGrid {
public:
  static constexpr FLOAT CellSize = 16.0f;
  static constexpr INDEX MaxCellsPerAxis = 8;

  // Files the brush that has just been added as the world's brush iBrush (AddBrush does this).
  void Add(INDEX iBrush, const CBrush &br);
  void Clear();
  // How many brushes are filed; a world whose brush list does not match is scanned whole.
  INDEX Count() const { return bg_ctBrushes; }
  // Counts every change of the filed brushes (adding, clearing).
  ULONG Changes() const { return bg_ulChanges; }
  // The brushes that move with an entity, in index order.
  const std::vector<INDEX> &MovingBrushes() const { return bg_aiMoving; }
  // The bounds of every fixed brush filed, joined (empty without any): the world's extent.
  const FLOATaabbox3D &FixedBounds() const { return bg_boxFixed; }

  // Every brush whose bounds may touch the box.
  void FindCandidates(const FLOATaabbox3D &box, std::vector<INDEX> &aiBrushes) const;
  // The same, leaving out the fixed brushes whose bounds do not touch the box (they never move); brushes of
  // entities are all returned.
  void FindTouching(const FLOATaabbox3D &box, std::vector<INDEX> &aiBrushes) const;

  // The fixed brushes near a mover, gathered for a box wider than its moves and kept from one move to the
  // next while they still cover it and the grid holds the same: a step takes them from here instead of from
  // the cells.
  struct CNeighbourhood {
    std::vector<INDEX> nb_aiFixed;
    // Their bounds, beside them.
    std::vector<FLOATaabbox3D> nb_aboxFixed;
    FLOATaabbox3D nb_box;
    const CBrushGrid *nb_pbg = nullptr;
    ULONG nb_ulChanges = 0;
    // Counts its gathers, so that what its user keeps made from them can tell it is still theirs.
    ULONG nb_ulGathers = 0;
    // Kept for the user: the fixed brushes with their bounds, made from the gather nb_ulBrushesOf counts.
    std::vector<std::pair<CBrush *, FLOATaabbox3D>> nb_aBrushes;
    ULONG nb_ulBrushesOf = 0;
  };
  // FindTouching by way of the mover's neighbourhood, which is gathered again when it does not cover the box.
  void FindTouching(const FLOATaabbox3D &box, CNeighbourhood &nb, std::vector<INDEX> &aiBrushes) const;
  // Makes the neighbourhood cover the box (not empty), gathering it again where it does not; false when it
  // cannot (the box not finite).
  bool Cover(const FLOATaabbox3D &box, CNeighbourhood &nb) const;
  // Every brush whose bounds may touch the segment from vFrom to vTo (a thin ray hits only within bounds).
  void FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo, std::vector<INDEX> &aiBrushes) const;

  // A walk along a segment, piece by piece (a ray that stops at its first hit): adds to aiNew the brushes
  // of the piece's cells (CellRangeForBox of the piece's box in cells of CellSize; and those every query
  // returns, with the first piece) that no earlier piece of the walk took, in index order. A piece whose
  // cells cannot be told (not finite) gives up the walk. EndWalk forgets what was taken.
  void TakeAlongPiece(const CCellRange &crPiece, bool bFirst, std::vector<INDEX> &aiNew) const;
  void EndWalk() const { bg_msWalked.Forget(); }

private:
  CFlatCells<INDEX> bg_fcCells;
  // The bounds' cells of every fixed brush filed by cell, by brush index.
  std::vector<CCellRange> bg_acrBrushCells;
  // Too large for the cells, or moving with an entity.
  std::vector<INDEX> bg_aiAlways;
  // By brush index, the bounds of fixed brushes as filed, and whether the brush moves with an entity.
  std::vector<FLOATaabbox3D> bg_aboxBounds;
  std::vector<bool> bg_abMoving;
  // The brushes that move with an entity, in index order.
  std::vector<INDEX> bg_aiMoving;
  INDEX bg_ctBrushes = 0;
  ULONG bg_ulChanges = 0;
  FLOATaabbox3D bg_boxFixed;
  // Scratch of the queries: the brushes taken, so that a brush in many cells is taken once, read out in
  // index order.
  mutable CMarkedSet bg_msTaken;
  mutable CMarkedSet bg_msWalked;

  void GatherBox(const FLOATaabbox3D &box) const;
  // Takes the brushes every query returns and reads out what was taken; aiBrushes null only clears.
  void Finish(std::vector<INDEX> *paiBrushes) const;
};
