#pragma once
// The world's spatial grid: finds the entities in a region without visiting every entity of the world.
#include <Engine/Base/Types.h>
#include <Engine/Math/AABBox.h>

#include <unordered_map>
#include <utility>
#include <vector>

class CEntity;

// Uniform cells of CellSize, keyed by integer coordinates. Each entity is filed in the cells its bounding box
// and its collision box (with its position) covered when it was last filed; entities too large for a few
// cells go to one list that every query checks. Answers come in creation order.
class ENGINE_API CSpatialGrid {
public:
  static constexpr FLOAT CellSize = 16.0f;
  // Entities spanning more cells than this on any axis are kept in the large list instead.
  static constexpr INDEX MaxCellsPerAxis = 4;

  void Add(CEntity *pen);
  // Files the entity again after a move or a change of its box; an entity that is not in the grid is ignored.
  void Update(CEntity *pen);
  void Remove(CEntity *pen);
  void Clear();
  // Boxes can change without a move (a box list set after creation, a model stretched): collision queries
  // call this first, which files again every entity once per tick and those added since the last call.
  void RefreshBoxes(INDEX iTick);
  INDEX Count() const { return (INDEX)gr_mapEntries.size(); }

  // Every entity that may touch the box, each once, in creation order; the caller tests them exactly.
  void FindCandidates(const FLOATaabbox3D &box, std::vector<CEntity *> &apenCandidates) const;
  // Every entity that may come within fRadius (on each axis) of the segment from vFrom to vTo.
  void FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fRadius,
                           std::vector<CEntity *> &apenCandidates) const;

private:
  struct CellKey {
    SLONG ck_x, ck_y, ck_z;
    bool operator==(const CellKey &other) const = default;
  };
  struct CellKeyHash {
    size_t operator()(const CellKey &ck) const;
  };
  struct CellRange {
    CellKey cr_ckMin, cr_ckMax;
  };
  struct Entry {
    ULONG ge_ulOrder;
    bool ge_bLarge;
    CellRange ge_crCells;
  };

  std::unordered_map<CellKey, std::vector<CEntity *>, CellKeyHash> gr_mapCells;
  std::unordered_map<const CEntity *, Entry> gr_mapEntries;
  std::vector<CEntity *> gr_apenLarge;
  ULONG gr_ulNextOrder = 0;
  // Added since the last RefreshBoxes, whose classes may have given them their boxes since.
  std::vector<CEntity *> gr_apenAdded;
  INDEX gr_iRefreshedTick = -1;

  // False when the box is empty, not finite or too large for the cells.
  static bool CellsForBox(const FLOATaabbox3D &box, CellRange &cr);
  static FLOATaabbox3D FilingBox(const CEntity *pen);
  void File(CEntity *pen, Entry &ge);
  void Unfile(CEntity *pen, const Entry &ge);
  using Found = std::vector<std::pair<ULONG, CEntity *>>;
  // Appends what the cells of the box hold; false when the box covers more cells than are filled.
  bool GatherBox(const FLOATaabbox3D &box, Found &aFound) const;
  void GatherAll(Found &aFound) const;
  static void Finish(Found &aFound, std::vector<CEntity *> &apenCandidates);
};
