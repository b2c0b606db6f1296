#pragma once
// The world's spatial grid: finds the entities in a region without visiting every entity of the world.
#include <Engine/Base/Types.h>
#include <Engine/Entities/CollisionFlags.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Math/AABBox.h>
#include <Engine/World/FlatCells.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

class CSegmentBoxTest;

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
  // A move hands over the collision box it read (GetCollisionBoxRelative(en_iCollisionBox)) just before it
  // places the entity, and Placed files the entity with it, as Update would. The box is taken by the next
  // Placed of that entity with the same en_iCollisionBox, and dropped by an Update of it (a change told) or
  // by DropMoveBox, which the move calls once placed.
  void HandMoveBox(const CEntity *pen, const FLOATaabbox3D &boxRelative) {
    gr_penMoving = pen;
    gr_iMovingBox = pen->en_iCollisionBox;
    gr_boxMovingRelative = boxRelative;
  }
  void DropMoveBox() { gr_penMoving = nullptr; }
  // Files the entity again after its placement changed (CEntity::SetPlacement_internal).
  void Placed(CEntity *pen) {
    const FLOATaabbox3D *pboxRelative = nullptr;
    if (gr_penMoving == pen) {
      gr_penMoving = nullptr;
      // Read before anything else can hand over another.
      if (gr_iMovingBox == pen->en_iCollisionBox) pboxRelative = &gr_boxMovingRelative;
    }
    const INDEX iSlot = pen->en_iSpatialEntry;
    if (iSlot < 0 || iSlot >= (INDEX)gr_aeEntries.size() || gr_aeEntries[(size_t)iSlot].ge_pen != pen) return;
    Refile(iSlot, pen, pboxRelative);
  }
  void Remove(CEntity *pen);
  void Clear();
  // Queries call this first, which files again the entities added since the last call (their classes may
  // have given them their boxes since), and every entity with a model after models were described anew. Other
  // boxes change by moves and by what tells the grid (Update): a box list, a model stretched or given other
  // data, a render type or collision flags set.
  void RefreshBoxes();
  INDEX Count() const { return gr_ctEntries; }
  // Counts every change of what the cells hold, so that a gathered candidate list can tell it is still good.
  ULONG Changes() const { return gr_ulChanges; }
  // The entity's place in creation order among the entities filed (the world files them as it makes them).
  ULONG CreationOrder(const CEntity *pen) const;
  // The collision classes that some filed entity lets pass, by its flags as last filed: a mover of none of
  // them that itself lets nothing pass passes nothing. Kept by filing, so a change of what an entity lets
  // pass files it again.
  ULONG PassedClasses() const { return gr_ulPassedClasses; }

  // Change stamps for resting bodies: every filing change that collision queries can see (an entity with
  // collision flags coming, going, or changing its box, flags or render type) stamps the cells of
  // StampCellSize it covers with a count that only grows. Finer than the filing cells, so that a mover wakes
  // only the bodies near it; cells share stamps by a hash, which only ever wakes a body too early.
  static constexpr FLOAT StampCellSize = 4.0f;
  UQUAD Stamp() const { return gr_ullStamp; }
  // The stamp cells of a box (their count; -1 when more than ctMax or not to be told), and the latest stamp
  // over those cells, the large list and whatever changes every cell.
  INDEX StampCellsNear(const FLOATaabbox3D &box, UWORD *aiCells, INDEX ctMax) const;
  UQUAD LastChangeIn(const UWORD *aiCells, INDEX ctCells) const {
    UQUAD ull = std::max(gr_ullLargeStamp, gr_ullAllStamp);
    for (INDEX i = 0; i < ctCells; i++)
      ull = std::max(ull, gr_aullCellStamps[aiCells[i]]);
    return ull;
  }
  // The latest change of a brush entity's filing (a move, a turn, its flags, its end) anywhere: their brushes
  // and sectors move with them.
  UQUAD LastBrushEntityChange() const { return gr_ullBrushEntityStamp; }
  // The latest such change whose brushes could reach the stamp cells, before or after it (a brush entity's
  // brushes stay within a sphere around its position, however it turns), and the latest that could be
  // anywhere (its end, a brush entity made or one that stops being one).
  UQUAD LastBrushEntityChangeNear(const UWORD *aiCells, INDEX ctCells) const {
    UQUAD ull = std::max(gr_ullLargeBrushStamp, gr_ullAllStamp);
    if (gr_aullBrushCellStamps.empty()) return ull;
    for (INDEX i = 0; i < ctCells; i++)
      ull = std::max(ull, gr_aullBrushCellStamps[aiCells[i]]);
    return ull;
  }

  // Every entity that may touch the box, each once, in creation order; the caller tests them exactly.
  void FindCandidates(const FLOATaabbox3D &box, std::vector<CEntity *> &apenCandidates) const;
  // Every entity that may come within fRadius (on each axis) of the segment from vFrom to vTo. With
  // bKnownBoxes, those whose box does not come from a model are left out when the segment plainly misses the
  // box they were last filed by (which holds their bounding and collision boxes).
  void FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fRadius,
                           std::vector<CEntity *> &apenCandidates, bool bKnownBoxes = false) const;
  // A walk along a segment, piece by piece (a ray that stops at its first hit): adds to apenNew the
  // entities of the piece's cells (CellRangeForBox of the piece's box in cells of CellSize; and the large
  // ones, with the first piece) that no earlier piece of the walk took, in creation order, leaving out those
  // FindCandidatesAlong leaves out (sbt tests the segment, not grown). A piece whose cells cannot be told
  // (not finite) gives up the walk. With bCollidersOnly it takes only entities with collision flags (as
  // last filed), all that a physical ray can hit. EndWalk forgets what was taken.
  void TakeAlongPiece(const CCellRange &crPiece, bool bFirst, const CSegmentBoxTest &sbt, bool bKnownBoxes,
                      std::vector<CEntity *> &apenNew, bool bCollidersOnly = false) const;
  void EndWalk() const { gr_msWalked.Forget(); }
  // The live entities that may touch the box and whose near box (bounding box joined with position)
  // bInside(boxNear) keeps, in creation order. The near box is the one last filed when bKnownBoxes and the
  // entity's box does not come from a model (it then changes only by what files it again), else the entity's
  // own, read now. Testing the filed boxes cell by cell spares reading the entities a query leaves out.
  // Where Inside::bCullsCells, bInside.MayHold(boxCell) tells the cells that can hold such a box (within the
  // query's box) from those that cannot.
  template <class Inside>
  void FindMatching(const FLOATaabbox3D &box, bool bKnownBoxes, std::vector<CEntity *> &apenMatching,
                    Inside bInside) const {
    Match(box, bKnownBoxes, apenMatching, bInside);
  }
  // The live entities whose near box lies within fRadius of vCenter (DistanceToBox at most fRadius), in
  // creation order: FindMatching for that test, answered by a walk of the cells within the radius that
  // tests the filed boxes with squared distances.
  void FindWithinSphere(const FLOAT3D &vCenter, FLOAT fRadius, bool bKnownBoxes,
                        std::vector<CEntity *> &apenInside) const;
  // The live entities whose collision box may touch the box and that have collision flags (those without
  // neither block nor pass anything), in creation order: those whose filing box (which holds the collision
  // box) touches it, decided as FindMatching decides. Beside each, its absolute collision box (as last filed
  // where FindMatching takes the filed box, else read now) and its collision flags as told to the grid.
  void FindCollidingBoxes(const FLOATaabbox3D &box, bool bKnownBoxes, std::vector<CEntity *> &apenColliding,
                          std::vector<FLOATaabbox3D> &aboxCollision, std::vector<ULONG> &aulFlags) const;
  // A test of FindMatching: the box touches the query's box.
  struct CTouchesBox {
    const FLOATaabbox3D &tb_box;
    bool operator()(const FLOATaabbox3D &boxEntity) const { return tb_box.HasContactWith(boxEntity); }
    static constexpr bool bCullsCells = false;
    bool MayHold(const FLOATaabbox3D &) const { return true; }
  };

private:
  struct Entry {
    CEntity *ge_pen = nullptr;
    bool ge_bLarge = false;
    // Filed as a brush entity (for LastBrushEntityChange).
    bool ge_bBrushFiled = false;
    CCellRange ge_crCells;
    // Filed in the colliders' cells too (it has collision flags).
    bool ge_bColliding = false;
    // The classes it lets pass, as counted in gr_actPassed when it was filed.
    ULONG ge_ulPassFiled = 0;
  };
  // By collision class, how many filed entries let it pass; the classes counted, at once.
  INDEX gr_actPassed[10] = {};
  ULONG gr_ulPassedClasses = 0;
  void CountPassed(ULONG ulClasses, INDEX iBy);

  CFlatCells<INDEX> gr_fcCells;
  // An entry in the colliders' cells: its filing box beside its slot, so that collision queries test the
  // boxes without reaching into the entries' own.
  struct Collider {
    FLOATaabbox3D co_boxFiled;
    INDEX co_iSlot;
  };
  // The same cells holding only the entries with collision flags, for collision queries, which pass over
  // the others (markers and the like are most entities).
  CFlatCells<Collider> gr_fcColliders;
  // By the colliders' cell (its place in their flat array), whether it holds any: a few bytes for many
  // cells, read before the cell's list, so that the empty cells that most of a query's box covers in a sparse
  // world cost no read of their lists.
  std::vector<UBYTE> gr_aubColliderCells;
  void ColliderCellChanged(const std::vector<Collider> &aco) {
    gr_aubColliderCells[gr_fcColliders.PlaceOf(aco)] = aco.empty() ? 0 : 1;
  }
  // Calls fn with every collider filed in the cells of the range, cell by cell.
  template <class Function> void ForEachColliderIn(const CCellRange &cr, Function fn) const {
    gr_fcColliders.ForEachRow(cr,
                              [&](SLONG, SLONG, SLONG zMin, SLONG zMax, const std::vector<Collider> *pRow) {
                                const UBYTE *pubHolds = &gr_aubColliderCells[gr_fcColliders.PlaceOf(*pRow)];
                                for (SLONG z = 0; z <= zMax - zMin; z++) {
                                  if (pubHolds[z] == 0) continue;
                                  for (const Collider &co : pRow[z])
                                    fn(co);
                                }
                              });
  }
  // Entries in creation order (an entry's slot is its place in it); removed ones stay empty until there are
  // many, then the list is closed up.
  std::vector<Entry> gr_aeEntries;
  // By slot, as last filed: the bounding box joined with the position, and that joined with the collision
  // box. Apart from the entries, so that the queries testing them walk little memory.
  std::vector<FLOATaabbox3D> gr_aboxNear, gr_aboxFiled;
  // By slot, the absolute collision box as last filed.
  std::vector<FLOATaabbox3D> gr_aboxCollision;
  // By slot, the collision flags as last filed.
  std::vector<ULONG> gr_aulCollisionFlags;
  INDEX gr_ctEntries = 0;
  std::vector<INDEX> gr_aiLarge;
  ULONG gr_ulChanges = 0;
  // Added since the last RefreshBoxes, whose classes may have given them their boxes since.
  std::vector<CEntity *> gr_apenAdded;
  // The resource stock's count of data described anew, as last seen.
  ULONG gr_ulDataReplaced = 0;
  // Scratch of the queries: one bit per slot for what was found, and the words touched; read out in slot
  // order, which is creation order, and left clear.
  mutable CMarkedSet gr_msFound;
  // What the pieces of a walk along a segment have taken so far.
  mutable CMarkedSet gr_msWalked;
  // Counts every change of a cell's entries or of their near or filing boxes; by cell (its place in the flat
  // array), the count at its latest change, so that a cell's box copies are made again only when its own
  // entries changed. The epoch changes when the cells or the slots are numbered anew (the region grown, the
  // grid cleared or closed up).
  UQUAD gr_uqCellEdits = 0;
  std::vector<UQUAD> gr_auqCellEdited;
  ULONG gr_ulCellEpoch = 0;
  inline void CellEdited(const std::vector<INDEX> &aiCell);
  // Boxes of four entries by axis (min[axis][entry]), to be tested four at a time.
  struct BoxBlock {
    FLOAT bb_afMin[3][4], bb_afMax[3][4];
    INDEX bb_aiSlot[4];
  };
  // A cell's entries' near boxes and filing boxes in blocks, for sphere queries and rays: made when a query
  // meets the cell and made again once the grid has changed. Cells by their place in the flat array.
  struct CellBoxes {
    bool cb_bMade = false;
    ULONG cb_ulEpoch = 0;
    UQUAD cb_uqEdit = 0;
    // The words of the found bits the cell's entries fall in.
    INDEX cb_iFirstWord = 0, cb_iLastWord = -1;
    std::vector<BoxBlock> cb_abbNear, cb_abbFiled;
  };
  mutable std::vector<CellBoxes> gr_acbCells;
  // The cell's blocks, the region's list of them sized by PrepareCellBoxes first.
  const CellBoxes &CellBoxesOf(const std::vector<INDEX> &aiCell) const;
  void PrepareCellBoxes() const {
    if (gr_acbCells.size() != gr_fcCells.CellCount()) gr_acbCells.resize(gr_fcCells.CellCount());
  }
  // Change stamps (see Stamp): the count, the cells' by hash, the large list's, what every cell shares
  // (a grid cleared or closed up) and the brush entities'.
  static constexpr INDEX CellStampsCount = 1 << 14;
  // A box spanning more stamp cells than this on an axis stamps (and reads) the large list's stamp.
  static constexpr INDEX MaxStampCellsPerAxis = 8;
  UQUAD gr_ullStamp = 0;
  std::vector<UQUAD> gr_aullCellStamps = std::vector<UQUAD>(CellStampsCount, 0);
  UQUAD gr_ullLargeStamp = 0, gr_ullAllStamp = 0, gr_ullBrushEntityStamp = 0;
  // The brush entities' changes by the stamp cells their brushes could reach (made at the first), and those
  // that could reach anywhere.
  std::vector<UQUAD> gr_aullBrushCellStamps;
  UQUAD gr_ullLargeBrushStamp = 0;
  // A brush entity's reach stamps its cells while it spans no more than this on an axis.
  static constexpr INDEX MaxBrushStampCellsPerAxis = 16;
  // Stamps a brush entity's change: the cells its brushes could reach from where it was and where it is
  // (near boxes), or everywhere when that cannot be told or when it is no longer a brush entity.
  void StampBrushEntity(const CEntity *pen, const FLOATaabbox3D &boxWas, const FLOATaabbox3D &boxIs,
                        bool bStillBrush);
  static size_t CellStampIndex(SLONG x, SLONG y, SLONG z) {
    return ((ULONG)x * 73856093u ^ (ULONG)y * 19349663u ^ (ULONG)z * 83492791u) & (CellStampsCount - 1);
  }
  // The helpers declared inline are defined in RangeQuery.cpp, which alone calls them, so that calls there
  // are inlined rather than made through the library's symbol table.
  // The faces between which a box's sides keep it in one range of cells, so that a refiling tells a box
  // that stays in its cells without dividing: by side as the box lays them out (min, then max, by axis). A
  // face not exact in a FLOAT is NaN, which no side keeps to. Cell sizes are powers of two, so a face is
  // exact where the division of CellRangeForBox is.
  struct CellFaces {
    FLOAT cf_afLow[6], cf_afHigh[6];
    void Set(const CCellRange &cr, FLOAT fCellSize);
    // The box lies in the cells of the range (as CellRangeForBox tells them) and is not empty.
    inline bool Keep(const FLOATaabbox3D &box) const;
  };
  static constexpr INDEX MaxRecordedStampCells = 8;
  // By slot, what a refiling compares: the faces of the entry's cells, and while it has collision flags the
  // stamp cells of its filing box (when they can be told), with their faces and, when few, their indices.
  struct Refiling {
    CellFaces rf_cfCells, rf_cfStamps;
    CCellRange rf_crStamps;
    bool rf_bStampsKnown = false;
    INDEX rf_ctStampCells = -1;
    UWORD rf_aiStampCells[MaxRecordedStampCells];
    // As FileInCells filed the entry: whether in one cell alone, and the place of its first cell (in the
    // cells and the colliders' cells, which are numbered alike).
    bool rf_bOneCell = false;
    size_t rf_iPlace = 0;
  };
  std::vector<Refiling> gr_arfRefiling;
  void RecordStamps(Refiling &rf, const CCellRange &cr);
  // Stamps the stamp cells recorded for the entry (RecordStamps).
  inline void StampRecorded(const Refiling &rf, UQUAD ullStamp);
  // Where FileInCells has filed the entry in cells cr (rf_bOneCell, rf_iPlace).
  void RecordPlace(Refiling &rf, const CCellRange &cr) const;
  // Stamps the cells of a box filed or unfiled now, wherever it is filed (the large list's stamp for a box of
  // too many cells); with prf, records the cells stamped there.
  void StampFiled(const FLOATaabbox3D &box, Refiling *prf = nullptr);
  void StampBox(const FLOATaabbox3D &box, UQUAD ullStamp, Refiling *prf);
  // Stamps the stamp cells of a refiling within the same cells: those of the box it leaves joined with those
  // of the box it takes, told from the cells recorded where it can be (bSameCells: the new box keeps to
  // them).
  inline void StampMoved(INDEX iSlot, const FLOATaabbox3D &boxOld, const FLOATaabbox3D &boxNew,
                         bool bSameCells);
  inline void StampCells(const CCellRange &cr, UQUAD ullStamp);
  // The stamp cells of a range, as StampCellsNear tells them.
  static INDEX StampCellsOf(const CCellRange &cr, UWORD *aiCells, INDEX ctMax);

  // The box the entity is filed by; boxNear gets its bounding box joined with its position, boxCollision
  // its absolute collision box (from pboxRelative, the relative one, where it is known).
  static FLOATaabbox3D FilingBox(const CEntity *pen, FLOATaabbox3D &boxNear, FLOATaabbox3D &boxCollision,
                                 const FLOATaabbox3D *pboxRelative = nullptr);
  static FLOATaabbox3D FilingBox(const CEntity *pen, FLOATaabbox3D &boxNear) {
    FLOATaabbox3D boxCollision;
    return FilingBox(pen, boxNear, boxCollision);
  }
  // The cells of the world: its fixed brushes' bounds widened by WorldMargin; false for a world without them
  // (which the cells follow wherever its entities go).
  static constexpr FLOAT WorldMargin = 64.0f;
  static bool WorldCells(const CEntity *pen, CCellRange &cr);
  static bool Within(const CCellRange &cr, const CCellRange &crOuter);
  // Files the entry, its boxes and flags read from the entity unless bBoxesKnown (Refile has just read them).
  void File(INDEX iSlot, bool bBoxesKnown = false);
  void Unfile(INDEX iSlot);
  // Update's work, with the relative collision box where a move handed it over.
  void Refile(INDEX iSlot, CEntity *pen, const FLOATaabbox3D *pboxRelative);
  // Refile's for an entry that leaves its cells, is large or changes whether it collides: its boxes and flags
  // read, the old ones given, and its new cells where Refile has told them.
  void RefileElsewhere(INDEX iSlot, const FLOATaabbox3D &boxOld, ULONG ulOldFlags, const CCellRange *pcrNew);
  // What a move handed over (HandMoveBox).
  const CEntity *gr_penMoving = nullptr;
  INDEX gr_iMovingBox = 0;
  FLOATaabbox3D gr_boxMovingRelative;
  void FileInCells(INDEX iSlot);
  void CloseUp();
  void StartQuery() const { gr_msFound.Start(); }
  void Found(INDEX iSlot) const { gr_msFound.Mark(iSlot); }
  void GatherCells(const CCellRange &cr) const;
  void GatherAll() const;
  // Marks the candidates of the box, the large list among them, for ReadOutFound.
  void FindCandidateBits(const FLOATaabbox3D &box) const;
  // FindMatching's work.
  template <class Inside>
  void Match(const FLOATaabbox3D &box, bool bKnownBoxes, std::vector<CEntity *> &apenMatching,
             Inside bInside) const {
    if (box.IsEmpty()) return;
    StartQuery();
    auto test = [&](INDEX iSlot) {
      bool bMatch;
      if (bKnownBoxes) [[likely]] {
        bMatch = bInside(gr_aboxNear[(size_t)iSlot]);
      } else {
        FLOATaabbox3D boxNear;
        FilingBox(gr_aeEntries[(size_t)iSlot].ge_pen, boxNear);
        bMatch = bInside(boxNear);
      }
      gr_msFound.MarkIf(iSlot, bMatch);
    };
    CCellRange cr;
    if (CellRangeForBox(box, CellSize, 0, cr)) {
      gr_fcCells.ForEachCellAt(cr, [&](SLONG x, SLONG y, SLONG z, const std::vector<INDEX> &ai) {
        if (ai.empty()) return;
        // Near the origin, where a cell's bounds are exact in a FLOAT; a test that culls no cells is spared.
        constexpr SLONG slExact = 1 << 20;
        if (Inside::bCullsCells && std::abs(x) < slExact && std::abs(y) < slExact && std::abs(z) < slExact) {
          const FLOAT3D vCellMin((FLOAT)x * CellSize, (FLOAT)y * CellSize, (FLOAT)z * CellSize);
          const FLOAT3D vCellMax = vCellMin + FLOAT3D(CellSize, CellSize, CellSize);
          if (!bInside.MayHold(FLOATaabbox3D(vCellMin, vCellMax))) return;
        }
        for (INDEX iSlot : ai)
          test(iSlot);
      });
    } else {
      // Not finite: anything may touch it.
      for (INDEX i = 0; i < (INDEX)gr_aeEntries.size(); i++) {
        if (gr_aeEntries[(size_t)i].ge_pen != nullptr) test(i);
      }
    }
    for (INDEX iSlot : gr_aiLarge)
      test(iSlot);
    ReadOutFound([&](const Entry &ge) {
      if (!ge.ge_pen->IsDestroyed()) apenMatching.push_back(ge.ge_pen);
    });
  }
  // Reads out the marked entities whose filed boxes the segment may touch (with bKnownBoxes; all else).
  void ReadOutAlong(const CSegmentBoxTest &sbt, bool bKnownBoxes,
                    std::vector<CEntity *> &apenCandidates) const;
  // Calls fn with the entry of every slot marked, in slot order, and clears the marks.
  template <class Function> void ReadOutFound(Function fn) const {
    // Slots read out in order are creation order; an entity found in several cells is one bit.
    gr_msFound.ReadOut([&](INDEX iSlot) { fn(gr_aeEntries[(size_t)iSlot]); });
  }
};
