#pragma once
// The world's spatial grid: finds the entities in a region without visiting every entity of the world.
#include <Engine/Base/Types.h>
#include <Engine/Math/AABBox.h>
#include <Engine/World/FlatCells.h>

#include <utility>
#include <vector>

class CEntity;

// Uniform cells of CellSize in one flat array over the filed region. Each entity is filed in the cells its
// bounding box and its collision box (with its position) covered when it was last filed; entities too large
// for a few cells, or beyond the region, go to one list that every query checks. An entity finds its entry
// through CEntity::en_iSpatialEntry. Answers come in creation order.
class ENGINE_API CSpatialGrid {
public:
  static constexpr FLOAT CellSize = 16.0f;
  // Entities spanning more cells than this on any axis are kept in the large list instead.
  static constexpr INDEX MaxCellsPerAxis = 4;

  CSpatialGrid() = default;
  CSpatialGrid(const CSpatialGrid &) = delete;
  CSpatialGrid &operator=(const CSpatialGrid &) = delete;
  ~CSpatialGrid();

  void Add(CEntity *pen);
  // Files the entity again after a move or a change of its box; an entity that is not in the grid is ignored.
  void Update(CEntity *pen);
  void Remove(CEntity *pen);
  void Clear();
  // Boxes can change without a move (a box list set after creation, a model stretched): queries call this
  // first, which files again, once per tick, every entity with a model or a box list of its own, and the
  // entities added since the last call. Other boxes change by moves and by what tells the grid (Update).
  void RefreshBoxes(INDEX iTick);
  INDEX Count() const { return gr_ctEntries; }
  // Counts every change of what the cells hold, so that a gathered candidate list can tell it is still good.
  ULONG Changes() const { return gr_ulChanges; }
  // The entity's place in creation order among the entities filed (the world files them as it makes them).
  ULONG CreationOrder(const CEntity *pen) const;

  // Every entity that may touch the box, each once, in creation order; the caller tests them exactly.
  void FindCandidates(const FLOATaabbox3D &box, std::vector<CEntity *> &apenCandidates) const;
  // Every entity that may come within fRadius (on each axis) of the segment from vFrom to vTo.
  void FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fRadius,
                           std::vector<CEntity *> &apenCandidates) const;
  // The candidates of the box that bKeep(pen, pboxNear) keeps, in creation order. pboxNear is the entity's
  // bounding box joined with its position as last filed when bKnownBoxes and the entity has no model or box
  // list of its own (its box then changes only by what files it again), else null: the caller reads the
  // entity. Deciding by the filed box spares reading the entities a query leaves out.
  template <class Keep>
  void FindMatching(const FLOATaabbox3D &box, bool bKnownBoxes, std::vector<CEntity *> &apenMatching,
                    Keep bKeep) const {
    FindCandidateBits(box);
    ReadOutFound([&](const Entry &ge) {
      if (bKeep(ge.ge_pen, bKnownBoxes && !ge.ge_bShapedListed ? &ge.ge_boxNear : nullptr))
        apenMatching.push_back(ge.ge_pen);
    });
  }

private:
  struct Entry {
    CEntity *ge_pen = nullptr;
    bool ge_bLarge = false;
    // In the list of entries filed again every tick.
    bool ge_bShapedListed = false;
    CCellRange ge_crCells;
    // The bounding box joined with the position, as last filed.
    FLOATaabbox3D ge_boxNear;
  };

  CFlatCells<INDEX> gr_fcCells;
  // Entries in creation order (an entry's slot is its place in it); removed ones stay empty until there are
  // many, then the list is closed up.
  std::vector<Entry> gr_aeEntries;
  INDEX gr_ctEntries = 0;
  std::vector<INDEX> gr_aiLarge;
  // Entries whose boxes can change without a word: a model (stretched, its data swapped) or a box list.
  std::vector<INDEX> gr_aiShaped;
  ULONG gr_ulChanges = 0;
  // Added since the last RefreshBoxes, whose classes may have given them their boxes since.
  std::vector<CEntity *> gr_apenAdded;
  INDEX gr_iRefreshedTick = -1;
  // Scratch of the queries: one bit per slot for what was found, and the words touched; read out in slot
  // order, which is creation order, and left clear.
  mutable CMarkedSet gr_msFound;

  // The box the entity is filed by; boxNear gets its bounding box joined with its position.
  static FLOATaabbox3D FilingBox(const CEntity *pen, FLOATaabbox3D &boxNear);
  static bool HasOwnShape(const CEntity *pen);
  void File(INDEX iSlot);
  void Unfile(INDEX iSlot);
  void FileInCells(INDEX iSlot);
  void CloseUp();
  void StartQuery() const { gr_msFound.Start(); }
  void Found(INDEX iSlot) const { gr_msFound.Mark(iSlot); }
  void GatherCells(const CCellRange &cr) const;
  void GatherAll() const;
  void Finish(std::vector<CEntity *> &apenCandidates) const;
  // Marks the candidates of the box, the large list among them, for ReadOutFound.
  void FindCandidateBits(const FLOATaabbox3D &box) const;
  // Calls fn with the entry of every slot marked, in slot order, and clears the marks.
  template <class Function> void ReadOutFound(Function fn) const {
    // Slots read out in order are creation order; an entity found in several cells is one bit.
    gr_msFound.ReadOut([&](INDEX iSlot) { fn(gr_aeEntries[(size_t)iSlot]); });
  }
};
