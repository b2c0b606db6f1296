#include "SegmentPieces.h"

#include <Engine/Entities/Entity.h>
#include <Engine/World/Damage.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/RangeQuery.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <utility>

CSpatialGrid::~CSpatialGrid() {
  Clear();
}

FLOATaabbox3D CSpatialGrid::FilingBox(const CEntity *pen, FLOATaabbox3D &boxNear,
                                      FLOATaabbox3D &boxCollision) {
  boxNear = pen->GetBoundingBox();
  boxNear |= pen->GetPlacement().pl_PositionVector;
  FLOATaabbox3D box = boxNear;
  // Collision queries take their entities from the grid too.
  boxCollision = pen->GetCollisionBoxAbsolute();
  box |= boxCollision;
  return box;
}

namespace {

bool IsBrushEntity(const CEntity *pen) {
  return pen->GetRenderType() == RT_BRUSH || pen->GetRenderType() == RT_FIELDBRUSH;
}

} // namespace

bool CSpatialGrid::HasOwnShape(const CEntity *pen) {
  // A box list decides the box alone, and tells the grid of its changes.
  return pen->en_aboxCollision.empty() &&
         (pen->GetModelObject() != nullptr || pen->GetModelInstance() != nullptr);
}

void CSpatialGrid::FileInCells(INDEX iSlot) {
  const Entry &ge = gr_aeEntries[(size_t)iSlot];
  gr_fcCells.ForEachCellMutable(ge.ge_crCells, [iSlot](std::vector<INDEX> &ai) { ai.push_back(iSlot); });
  if (ge.ge_bColliding)
    gr_fcColliders.ForEachCellMutable(ge.ge_crCells,
                                      [iSlot](std::vector<INDEX> &ai) { ai.push_back(iSlot); });
}

void CSpatialGrid::File(INDEX iSlot) {
  gr_ulChanges++;
  Entry &ge = gr_aeEntries[(size_t)iSlot];
  if (!ge.ge_bShapedListed && HasOwnShape(ge.ge_pen)) {
    ge.ge_bShapedListed = true;
    gr_aiShaped.push_back(iSlot);
  }
  FLOATaabbox3D &boxFiled = gr_aboxFiled[(size_t)iSlot];
  boxFiled = FilingBox(ge.ge_pen, gr_aboxNear[(size_t)iSlot], gr_aboxCollision[(size_t)iSlot]);
  gr_aulCollisionFlags[(size_t)iSlot] = ge.ge_pen->GetCollisionFlags();
  ge.ge_bColliding = gr_aulCollisionFlags[(size_t)iSlot] != 0;
  ge.ge_bLarge = !CellRangeForBox(boxFiled, CellSize, MaxCellsPerAxis, ge.ge_crCells);
  if (!ge.ge_bLarge && !gr_fcCells.Covers(ge.ge_crCells)) {
    const bool bGrown = gr_fcCells.GrowToCover(ge.ge_crCells, [this, iSlot]() {
      gr_fcColliders.TakeRegionOf(gr_fcCells);
      for (INDEX i = 0; i < (INDEX)gr_aeEntries.size(); i++) {
        const Entry &geOther = gr_aeEntries[(size_t)i];
        if (i != iSlot && geOther.ge_pen != nullptr && !geOther.ge_bLarge) FileInCells(i);
      }
    });
    // Beyond any region the cells can have.
    if (!bGrown) ge.ge_bLarge = true;
  }
  ge.ge_bBrushFiled = IsBrushEntity(ge.ge_pen);
  if (ge.ge_bBrushFiled) gr_ullBrushEntityStamp = ++gr_ullStamp;
  if (gr_aulCollisionFlags[(size_t)iSlot] != 0) StampFiled(boxFiled, ge.ge_bLarge);
  if (ge.ge_bLarge) {
    gr_aiLarge.push_back(iSlot);
    return;
  }
  FileInCells(iSlot);
}

void CSpatialGrid::StampFiled(const FLOATaabbox3D &box, bool bLarge) {
  const UQUAD ullStamp = ++gr_ullStamp;
  CCellRange cr;
  if (bLarge || !CellRangeForBox(box, StampCellSize, MaxStampCellsPerAxis, cr)) {
    gr_ullLargeStamp = ullStamp;
    return;
  }
  for (SLONG x = cr.cr_aslMin[0]; x <= cr.cr_aslMax[0]; x++) {
    for (SLONG y = cr.cr_aslMin[1]; y <= cr.cr_aslMax[1]; y++) {
      for (SLONG z = cr.cr_aslMin[2]; z <= cr.cr_aslMax[2]; z++)
        gr_aullCellStamps[CellStampIndex(x, y, z)] = ullStamp;
    }
  }
}

void CSpatialGrid::Unfile(INDEX iSlot) {
  gr_ulChanges++;
  const Entry &ge = gr_aeEntries[(size_t)iSlot];
  // Order within a cell does not matter: answers are put in creation order.
  auto erase = [iSlot](std::vector<INDEX> &ai) {
    auto it = std::find(ai.begin(), ai.end(), iSlot);
    *it = ai.back();
    ai.pop_back();
  };
  if (ge.ge_bLarge) {
    erase(gr_aiLarge);
    return;
  }
  gr_fcCells.ForEachCellMutable(ge.ge_crCells, erase);
  if (ge.ge_bColliding) gr_fcColliders.ForEachCellMutable(ge.ge_crCells, erase);
}

void CSpatialGrid::Add(CEntity *pen) {
  if (pen == nullptr || pen->en_iSpatialEntry >= 0) return;
  const INDEX iSlot = (INDEX)gr_aeEntries.size();
  gr_aeEntries.emplace_back();
  gr_aboxNear.emplace_back();
  gr_aboxFiled.emplace_back();
  gr_aboxCollision.emplace_back();
  gr_aulCollisionFlags.push_back(0);
  gr_aeEntries.back().ge_pen = pen;
  pen->en_iSpatialEntry = iSlot;
  gr_ctEntries++;
  gr_msFound.Resize(gr_aeEntries.size());
  gr_msWalked.Resize(gr_aeEntries.size());
  File(iSlot);
  gr_apenAdded.push_back(pen);
}

void CSpatialGrid::Update(CEntity *pen) {
  const INDEX iSlot = pen->en_iSpatialEntry;
  if (iSlot < 0 || iSlot >= (INDEX)gr_aeEntries.size() || gr_aeEntries[(size_t)iSlot].ge_pen != pen) return;
  Entry &ge = gr_aeEntries[(size_t)iSlot];
  if (!ge.ge_bShapedListed && HasOwnShape(pen)) {
    ge.ge_bShapedListed = true;
    gr_aiShaped.push_back(iSlot);
  }
  CCellRange cr;
  // Most moves stay within the same cells.
  FLOATaabbox3D &boxFiled = gr_aboxFiled[(size_t)iSlot];
  const FLOATaabbox3D boxOld = boxFiled;
  const ULONG ulOldFlags = gr_aulCollisionFlags[(size_t)iSlot];
  boxFiled = FilingBox(pen, gr_aboxNear[(size_t)iSlot], gr_aboxCollision[(size_t)iSlot]);
  gr_aulCollisionFlags[(size_t)iSlot] = pen->GetCollisionFlags();
  const ULONG ulNewFlags = gr_aulCollisionFlags[(size_t)iSlot];
  const bool bBrush = IsBrushEntity(pen);
  if (bBrush || ge.ge_bBrushFiled) gr_ullBrushEntityStamp = ++gr_ullStamp;
  const bool bSeenChange = (ulOldFlags != 0 || ulNewFlags != 0) &&
                           (ulOldFlags != ulNewFlags || bBrush != ge.ge_bBrushFiled || !(boxOld == boxFiled));
  if (!ge.ge_bLarge && CellRangeForBox(boxFiled, CellSize, MaxCellsPerAxis, cr) && cr == ge.ge_crCells &&
      ge.ge_bColliding == (ulNewFlags != 0)) {
    ge.ge_bBrushFiled = bBrush;
    // Where it was and where it is, in one: a move within the cells spans little more.
    if (bSeenChange) StampFiled(boxOld | boxFiled, false);
    return;
  }
  if (ulOldFlags != 0) StampFiled(boxOld, ge.ge_bLarge);
  Unfile(iSlot);
  File(iSlot);
}

void CSpatialGrid::Remove(CEntity *pen) {
  const INDEX iSlot = pen->en_iSpatialEntry;
  if (iSlot < 0 || iSlot >= (INDEX)gr_aeEntries.size() || gr_aeEntries[(size_t)iSlot].ge_pen != pen) return;
  if (gr_aeEntries[(size_t)iSlot].ge_bBrushFiled) gr_ullBrushEntityStamp = ++gr_ullStamp;
  if (gr_aulCollisionFlags[(size_t)iSlot] != 0)
    StampFiled(gr_aboxFiled[(size_t)iSlot], gr_aeEntries[(size_t)iSlot].ge_bLarge);
  Unfile(iSlot);
  gr_aeEntries[(size_t)iSlot] = Entry();
  gr_ctEntries--;
  pen->en_iSpatialEntry = -1;
  std::erase(gr_apenAdded, pen);
  // Many empty slots: close up, so that queries and the list stay as long as the entities.
  const INDEX ctEmpty = (INDEX)gr_aeEntries.size() - gr_ctEntries;
  if (ctEmpty > 64 && ctEmpty > gr_ctEntries) CloseUp();
}

void CSpatialGrid::CloseUp() {
  gr_ulChanges++;
  gr_ullAllStamp = ++gr_ullStamp;
  std::vector<Entry> aeOld;
  std::vector<FLOATaabbox3D> aboxOldNear, aboxOldFiled, aboxOldCollision;
  std::vector<ULONG> aulOldFlags;
  aeOld.swap(gr_aeEntries);
  aboxOldNear.swap(gr_aboxNear);
  aboxOldFiled.swap(gr_aboxFiled);
  aboxOldCollision.swap(gr_aboxCollision);
  aulOldFlags.swap(gr_aulCollisionFlags);
  for (size_t i = 0; i < aeOld.size(); i++) {
    Entry &ge = aeOld[i];
    if (ge.ge_pen == nullptr) continue;
    ge.ge_pen->en_iSpatialEntry = (INDEX)gr_aeEntries.size();
    gr_aeEntries.push_back(ge);
    gr_aboxNear.push_back(aboxOldNear[i]);
    gr_aboxFiled.push_back(aboxOldFiled[i]);
    gr_aboxCollision.push_back(aboxOldCollision[i]);
    gr_aulCollisionFlags.push_back(aulOldFlags[i]);
  }
  // The cells and the large list hold slots: fill them again.
  gr_fcCells.ForEachStoredCell([](std::vector<INDEX> &ai) { ai.clear(); });
  gr_fcColliders.ForEachStoredCell([](std::vector<INDEX> &ai) { ai.clear(); });
  gr_aiLarge.clear();
  gr_aiShaped.clear();
  for (INDEX i = 0; i < (INDEX)gr_aeEntries.size(); i++) {
    if (gr_aeEntries[(size_t)i].ge_bShapedListed) gr_aiShaped.push_back(i);
    if (gr_aeEntries[(size_t)i].ge_bLarge) {
      gr_aiLarge.push_back(i);
    } else {
      FileInCells(i);
    }
  }
  gr_msFound.Reset(gr_aeEntries.size());
  gr_msWalked.Reset(gr_aeEntries.size());
}

void CSpatialGrid::Clear() {
  for (Entry &ge : gr_aeEntries) {
    if (ge.ge_pen != nullptr) ge.ge_pen->en_iSpatialEntry = -1;
  }
  gr_fcCells.Clear();
  gr_fcColliders.Clear();
  gr_aeEntries.clear();
  gr_aboxNear.clear();
  gr_aboxFiled.clear();
  gr_aboxCollision.clear();
  gr_aulCollisionFlags.clear();
  gr_ctEntries = 0;
  gr_aiLarge.clear();
  gr_aiShaped.clear();
  gr_apenAdded.clear();
  gr_iRefreshedTick = -1;
  gr_ulChanges++;
  gr_ullAllStamp = gr_ullBrushEntityStamp = ++gr_ullStamp;
  gr_msFound.Reset(0);
  gr_msWalked.Reset(0);
}

void CSpatialGrid::RefreshBoxes(INDEX iTick) {
  if (iTick != gr_iRefreshedTick) {
    gr_iRefreshedTick = iTick;
    // New entities first: filing them may list them among the shaped.
    for (CEntity *pen : gr_apenAdded)
      Update(pen);
    gr_apenAdded.clear();
    // Filing changes the cells only, never the entries walked here; removed entries and those that lost
    // their shape leave the list.
    for (size_t i = 0; i < gr_aiShaped.size();) {
      Entry &ge = gr_aeEntries[(size_t)gr_aiShaped[i]];
      if (ge.ge_pen == nullptr || !HasOwnShape(ge.ge_pen)) {
        ge.ge_bShapedListed = false;
        gr_aiShaped[i] = gr_aiShaped.back();
        gr_aiShaped.pop_back();
        continue;
      }
      Update(ge.ge_pen);
      i++;
    }
    return;
  }
  // Filing does not add to the list, so it can be walked in place.
  for (CEntity *pen : gr_apenAdded)
    Update(pen);
  gr_apenAdded.clear();
}

INDEX CSpatialGrid::StampCellsNear(const FLOATaabbox3D &box, UWORD *aiCells, INDEX ctMax) const {
  CCellRange cr;
  if (!CellRangeForBox(box, StampCellSize, MaxStampCellsPerAxis, cr)) return -1;
  INDEX ct = 0;
  for (SLONG x = cr.cr_aslMin[0]; x <= cr.cr_aslMax[0]; x++) {
    for (SLONG y = cr.cr_aslMin[1]; y <= cr.cr_aslMax[1]; y++) {
      for (SLONG z = cr.cr_aslMin[2]; z <= cr.cr_aslMax[2]; z++) {
        if (ct == ctMax) return -1;
        aiCells[ct++] = (UWORD)CellStampIndex(x, y, z);
      }
    }
  }
  return ct;
}

void CSpatialGrid::ShapedCollidersNear(const FLOATaabbox3D &box, const CEntity *pen,
                                       std::vector<CEntity *> &apen) const {
  apen.clear();
  StartQuery();
  auto take = [&](INDEX iSlot) {
    const Entry &ge = gr_aeEntries[(size_t)iSlot];
    if (ge.ge_pen == pen || gr_aulCollisionFlags[(size_t)iSlot] == 0) return;
    if (ge.ge_bShapedListed || HasOwnShape(ge.ge_pen)) Found(iSlot);
  };
  CCellRange cr;
  if (CellRangeForBox(box, CellSize, 0, cr)) {
    gr_fcCells.ForEachCell(cr, [&](const std::vector<INDEX> &ai) {
      for (INDEX iSlot : ai)
        take(iSlot);
    });
  }
  for (INDEX iSlot : gr_aiLarge)
    take(iSlot);
  ReadOutFound([&](const Entry &ge) { apen.push_back(ge.ge_pen); });
}

ULONG CSpatialGrid::CreationOrder(const CEntity *pen) const {
  const INDEX iSlot = pen->en_iSpatialEntry;
  if (iSlot < 0 || iSlot >= (INDEX)gr_aeEntries.size() || gr_aeEntries[(size_t)iSlot].ge_pen != pen) return 0;
  return (ULONG)iSlot;
}

void CSpatialGrid::GatherCells(const CCellRange &cr) const {
  gr_fcCells.ForEachCell(cr, [this](const std::vector<INDEX> &ai) {
    for (INDEX iSlot : ai)
      Found(iSlot);
  });
}

void CSpatialGrid::GatherAll() const {
  for (INDEX i = 0; i < (INDEX)gr_aeEntries.size(); i++) {
    if (gr_aeEntries[(size_t)i].ge_pen != nullptr) Found(i);
  }
}

void CSpatialGrid::FindCandidateBits(const FLOATaabbox3D &box) const {
  StartQuery();
  if (box.IsEmpty()) return;
  CCellRange cr;
  if (CellRangeForBox(box, CellSize, 0, cr)) {
    GatherCells(cr);
  } else {
    // Not finite: anything may touch it.
    GatherAll();
  }
  for (INDEX iSlot : gr_aiLarge)
    Found(iSlot);
}

void CSpatialGrid::FindCandidates(const FLOATaabbox3D &box, std::vector<CEntity *> &apenCandidates) const {
  apenCandidates.clear();
  if (box.IsEmpty()) return;
  FindCandidateBits(box);
  ReadOutFound([&](const Entry &ge) { apenCandidates.push_back(ge.ge_pen); });
}

void CSpatialGrid::FindCollidingBoxes(const FLOATaabbox3D &box, bool bKnownBoxes,
                                      std::vector<CEntity *> &apenColliding,
                                      std::vector<FLOATaabbox3D> &aboxCollision,
                                      std::vector<ULONG> &aulFlags) const {
  apenColliding.clear();
  aboxCollision.clear();
  aulFlags.clear();
  if (box.IsEmpty()) return;
  StartQuery();
  const bool bAllKnown = bKnownBoxes && gr_aiShaped.empty();
  auto bKnown = [&](INDEX iSlot) {
    return bAllKnown || (bKnownBoxes && !gr_aeEntries[(size_t)iSlot].ge_bShapedListed);
  };
  auto test = [&](INDEX iSlot) {
    // Without collision flags an entity neither blocks nor passes anything.
    if (gr_aulCollisionFlags[(size_t)iSlot] == 0) return;
    bool bTouches;
    if (bKnown(iSlot)) [[likely]] {
      bTouches = box.HasContactWith(gr_aboxFiled[(size_t)iSlot]);
    } else {
      FLOATaabbox3D boxNear;
      bTouches = box.HasContactWith(FilingBox(gr_aeEntries[(size_t)iSlot].ge_pen, boxNear));
    }
    // Few of the colliders in the cells touch a mover's box: marking only those keeps the read-out short.
    if (bTouches) gr_msFound.Mark(iSlot);
  };
  CCellRange cr;
  if (CellRangeForBox(box, CellSize, 0, cr)) {
    gr_fcColliders.ForEachCell(cr, [&](const std::vector<INDEX> &ai) {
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
  gr_msFound.ReadOut([&](INDEX iSlot) {
    CEntity *pen = gr_aeEntries[(size_t)iSlot].ge_pen;
    if (pen->IsDestroyed()) return;
    apenColliding.push_back(pen);
    aboxCollision.push_back(bKnown(iSlot) ? gr_aboxCollision[(size_t)iSlot] : pen->GetCollisionBoxAbsolute());
    aulFlags.push_back(gr_aulCollisionFlags[(size_t)iSlot]);
  });
}

void CSpatialGrid::FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fRadius,
                                       std::vector<CEntity *> &apenCandidates, bool bKnownBoxes) const {
  apenCandidates.clear();
  StartQuery();
  bool bAll = false;
  const bool bWalked = ForEachSegmentPiece(vFrom, vTo, CellSize, fRadius, [&](const FLOATaabbox3D &box) {
    CCellRange cr;
    if (bAll) return;
    if (CellRangeForBox(box, CellSize, 0, cr)) {
      GatherCells(cr);
    } else {
      bAll = true;
    }
  });
  if (!bWalked) {
    // Nothing was gathered.
    FLOATaabbox3D box(vFrom, vTo);
    box.Expand(fRadius + SEGMENT_PIECE_MARGIN);
    FindCandidates(box, apenCandidates);
    return;
  }
  if (bAll) GatherAll();
  for (INDEX iSlot : gr_aiLarge)
    Found(iSlot);
  ReadOutAlong(CSegmentBoxTest(vFrom, vTo, fRadius), bKnownBoxes, apenCandidates);
}

void CSpatialGrid::ReadOutAlong(const CSegmentBoxTest &sbt, bool bKnownBoxes,
                                std::vector<CEntity *> &apenCandidates) const {
  gr_msFound.ReadOut([&](INDEX iSlot) {
    const Entry &ge = gr_aeEntries[(size_t)iSlot];
    if (!bKnownBoxes || ge.ge_bShapedListed || sbt.MayTouch(gr_aboxFiled[(size_t)iSlot]))
      apenCandidates.push_back(ge.ge_pen);
  });
}

bool CSpatialGrid::TakeAlongPiece(const FLOATaabbox3D &boxPiece, bool bFirst, const FLOAT3D &vFrom,
                                  const FLOAT3D &vTo, bool bKnownBoxes,
                                  std::vector<CEntity *> &apenNew) const {
  CCellRange cr;
  if (!CellRangeForBox(boxPiece, CellSize, 0, cr)) return false;
  StartQuery();
  TakeNewIndices(gr_fcCells, cr, bFirst, gr_aiLarge, gr_msWalked, gr_msFound);
  ReadOutAlong(CSegmentBoxTest(vFrom, vTo, 0.0f), bKnownBoxes, apenNew);
  return true;
}

namespace {

// Range queries leave the world as it is; only its grid is brought up to date (new entities' boxes).
const CSpatialGrid &RefreshedGrid(const CWorld &wo) {
  CSpatialGrid &sg = const_cast<CSpatialGrid &>(wo.wo_sgGrid);
  sg.RefreshBoxes(wo.wo_iTick);
  return sg;
}

// DistanceToBox(vCenter, box) <= fRadius, answered without the square root when the squared distance is
// clearly on one side: the root rounded to a FLOAT can cross the radius only within a millionth of it. Most
// answers are decided without a branch on them, which a query's mix of inside and outside would mispredict.
struct CWithinRadius {
  FLOAT3D wr_vCenter;
  FLOAT wr_fRadius;
  DOUBLE wr_dInside, wr_dOutside;

  CWithinRadius(const FLOAT3D &vCenter, FLOAT fRadius) : wr_vCenter(vCenter), wr_fRadius(fRadius) {
    const DOUBLE dRadiusSquared = (DOUBLE)fRadius * (DOUBLE)fRadius;
    wr_dInside = dRadiusSquared * (1.0 - 1e-6);
    wr_dOutside = dRadiusSquared * (1.0 + 1e-6);
  }
  // The box is a near box, never empty: it holds the entity's position.
  bool operator()(const FLOATaabbox3D &box) const {
    FLOAT3D vDelta;
    for (int i = 0; i < 3; i++)
      vDelta[i] = Clamp(wr_vCenter[i], box.minvect[i], box.maxvect[i]) - wr_vCenter[i];
    const DOUBLE dSquared = (DOUBLE)(vDelta % vDelta);
    const bool bInside = dSquared <= wr_dInside;
    // Both compared, then joined without a jump between them.
    const bool bNearTheRadius = !bInside & !(dSquared >= wr_dOutside);
    if (bNearTheRadius) [[unlikely]] {
      FLOAT3D vNearestExact;
      return !(DistanceToBox(wr_vCenter, box, vNearestExact) > wr_fRadius);
    }
    return bInside;
  }
  static constexpr bool bCullsCells = true;
  // Whether a box filed in the cell can lie within the radius: a box within it has its nearest point in one
  // of the cells it is filed in, so a cell plainly beyond the radius holds none.
  bool MayHold(const FLOATaabbox3D &boxCell) const {
    FLOAT3D vDelta;
    for (int i = 0; i < 3; i++)
      vDelta[i] = Clamp(wr_vCenter[i], boxCell.minvect[i], boxCell.maxvect[i]) - wr_vCenter[i];
    return (DOUBLE)(vDelta % vDelta) <= wr_dOutside * (1.0 + 1e-3) + 1e-2;
  }
};

} // namespace

void CWorld::FindEntitiesInBox(const FLOATaabbox3D &box, std::vector<CEntity *> &apenInside) const {
  RefreshedGrid(*this).FindCandidates(box, apenInside);
  std::erase_if(apenInside, [&](CEntity *pen) {
    return pen->IsDestroyed() || !box.HasContactWith(pen->GetPlacement().pl_PositionVector);
  });
}

void CWorld::FindEntitiesNearBox(const FLOATaabbox3D &box, std::vector<CEntity *> &apenNear) const {
  apenNear.clear();
  RefreshedGrid(*this).FindMatching(box, !CollisionBoxProviderInstalled(), apenNear,
                                    CSpatialGrid::CTouchesBox{box});
}

void CWorld::FindEntitiesInSphere(const FLOAT3D &vCenter, FLOAT fRadius,
                                  std::vector<CEntity *> &apenInside) const {
  apenInside.clear();
  if (!(fRadius >= 0.0f)) return;
  FLOATaabbox3D boxQuery(vCenter);
  boxQuery.Expand(fRadius);
  RefreshedGrid(*this).FindMatching(boxQuery, !CollisionBoxProviderInstalled(), apenInside,
                                    CWithinRadius(vCenter, fRadius));
}
