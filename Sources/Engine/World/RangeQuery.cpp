#include "SegmentPieces.h"

#include <Engine/Entities/Entity.h>
#include <Engine/World/Damage.h>
#include <Engine/World/RangeQuery.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <utility>

size_t CSpatialGrid::CellKeyHash::operator()(const CellKey &ck) const {
  ULONG ul = (ULONG)ck.ck_x * 73856093u;
  ul ^= (ULONG)ck.ck_y * 19349663u;
  ul ^= (ULONG)ck.ck_z * 83492791u;
  return (size_t)ul;
}

bool CSpatialGrid::CellsForBox(const FLOATaabbox3D &box, CellRange &cr) {
  if (box.IsEmpty()) return false;
  // Cells further out than this could not be told apart in SLONG.
  constexpr DOUBLE dFarCell = 1e9;
  SLONG aslMin[3], aslMax[3];
  for (int i = 0; i < 3; i++) {
    const DOUBLE dMin = std::floor((DOUBLE)box.minvect[i] / CellSize);
    const DOUBLE dMax = std::floor((DOUBLE)box.maxvect[i] / CellSize);
    // Also rejects infinities and NaN, which no cell can hold.
    if (!(dMin > -dFarCell && dMax < dFarCell && dMax - dMin < (DOUBLE)MaxCellsPerAxis)) return false;
    aslMin[i] = (SLONG)dMin;
    aslMax[i] = (SLONG)dMax;
  }
  cr.cr_ckMin = CellKey{aslMin[0], aslMin[1], aslMin[2]};
  cr.cr_ckMax = CellKey{aslMax[0], aslMax[1], aslMax[2]};
  return true;
}

FLOATaabbox3D CSpatialGrid::FilingBox(const CEntity *pen) {
  FLOATaabbox3D box = pen->GetBoundingBox();
  box |= pen->GetPlacement().pl_PositionVector;
  // Collision queries take their entities from the grid too.
  box |= pen->GetCollisionBoxAbsolute();
  return box;
}

void CSpatialGrid::File(CEntity *pen, Entry &ge) {
  const FLOATaabbox3D box = FilingBox(pen);
  ge.ge_bLarge = !CellsForBox(box, ge.ge_crCells);
  if (ge.ge_bLarge) {
    gr_apenLarge.push_back(pen);
    return;
  }
  const CellRange &cr = ge.ge_crCells;
  for (SLONG x = cr.cr_ckMin.ck_x; x <= cr.cr_ckMax.ck_x; x++) {
    for (SLONG y = cr.cr_ckMin.ck_y; y <= cr.cr_ckMax.ck_y; y++) {
      for (SLONG z = cr.cr_ckMin.ck_z; z <= cr.cr_ckMax.ck_z; z++)
        gr_mapCells[CellKey{x, y, z}].push_back(pen);
    }
  }
}

void CSpatialGrid::Unfile(CEntity *pen, const Entry &ge) {
  auto erase = [pen](std::vector<CEntity *> &apen) { apen.erase(std::find(apen.begin(), apen.end(), pen)); };
  if (ge.ge_bLarge) {
    erase(gr_apenLarge);
    return;
  }
  const CellRange &cr = ge.ge_crCells;
  for (SLONG x = cr.cr_ckMin.ck_x; x <= cr.cr_ckMax.ck_x; x++) {
    for (SLONG y = cr.cr_ckMin.ck_y; y <= cr.cr_ckMax.ck_y; y++) {
      for (SLONG z = cr.cr_ckMin.ck_z; z <= cr.cr_ckMax.ck_z; z++) {
        auto it = gr_mapCells.find(CellKey{x, y, z});
        erase(it->second);
        if (it->second.empty()) gr_mapCells.erase(it);
      }
    }
  }
}

void CSpatialGrid::Add(CEntity *pen) {
  if (pen == nullptr || gr_mapEntries.contains(pen)) return;
  Entry &ge = gr_mapEntries[pen];
  ge.ge_ulOrder = gr_ulNextOrder++;
  File(pen, ge);
  gr_apenAdded.push_back(pen);
}

void CSpatialGrid::Update(CEntity *pen) {
  auto it = gr_mapEntries.find(pen);
  if (it == gr_mapEntries.end()) return;
  Entry &ge = it->second;
  const FLOATaabbox3D box = FilingBox(pen);
  CellRange cr;
  // Most moves stay within the same cells.
  if (!ge.ge_bLarge && CellsForBox(box, cr) && cr.cr_ckMin == ge.ge_crCells.cr_ckMin &&
      cr.cr_ckMax == ge.ge_crCells.cr_ckMax) {
    return;
  }
  Unfile(pen, ge);
  File(pen, ge);
}

void CSpatialGrid::Remove(CEntity *pen) {
  auto it = gr_mapEntries.find(pen);
  if (it == gr_mapEntries.end()) return;
  Unfile(pen, it->second);
  gr_mapEntries.erase(it);
  std::erase(gr_apenAdded, pen);
}

void CSpatialGrid::Clear() {
  gr_mapCells.clear();
  gr_mapEntries.clear();
  gr_apenLarge.clear();
  gr_apenAdded.clear();
  gr_iRefreshedTick = -1;
}

void CSpatialGrid::RefreshBoxes(INDEX iTick) {
  if (iTick != gr_iRefreshedTick) {
    gr_iRefreshedTick = iTick;
    gr_apenAdded.clear();
    // Filing changes the cells only, never the entries walked here.
    for (auto &[pen, ge] : gr_mapEntries)
      Update(const_cast<CEntity *>(pen));
    return;
  }
  std::vector<CEntity *> apenAdded;
  apenAdded.swap(gr_apenAdded);
  for (CEntity *pen : apenAdded)
    Update(pen);
}

bool CSpatialGrid::GatherBox(const FLOATaabbox3D &box, Found &aFound) const {
  DOUBLE dQueryCells = 1.0;
  CellRange cr;
  for (int i = 0; i < 3; i++) {
    const DOUBLE dMin = std::floor((DOUBLE)box.minvect[i] / CellSize);
    const DOUBLE dMax = std::floor((DOUBLE)box.maxvect[i] / CellSize);
    if (!(std::isfinite(dMin) && std::isfinite(dMax) && dMin > -1e9 && dMax < 1e9)) return false;
    dQueryCells *= dMax - dMin + 1.0;
    SLONG &slMin = i == 0 ? cr.cr_ckMin.ck_x : i == 1 ? cr.cr_ckMin.ck_y : cr.cr_ckMin.ck_z;
    SLONG &slMax = i == 0 ? cr.cr_ckMax.ck_x : i == 1 ? cr.cr_ckMax.ck_y : cr.cr_ckMax.ck_z;
    slMin = (SLONG)dMin;
    slMax = (SLONG)dMax;
  }
  // A query over more cells than are filled is cheaper as a walk over every entity.
  if (dQueryCells > (DOUBLE)gr_mapCells.size()) return false;
  for (SLONG x = cr.cr_ckMin.ck_x; x <= cr.cr_ckMax.ck_x; x++) {
    for (SLONG y = cr.cr_ckMin.ck_y; y <= cr.cr_ckMax.ck_y; y++) {
      for (SLONG z = cr.cr_ckMin.ck_z; z <= cr.cr_ckMax.ck_z; z++) {
        auto it = gr_mapCells.find(CellKey{x, y, z});
        if (it == gr_mapCells.end()) continue;
        for (CEntity *pen : it->second)
          aFound.emplace_back(gr_mapEntries.at(pen).ge_ulOrder, pen);
      }
    }
  }
  return true;
}

void CSpatialGrid::GatherAll(Found &aFound) const {
  aFound.clear();
  for (const auto &[pen, ge] : gr_mapEntries)
    aFound.emplace_back(ge.ge_ulOrder, const_cast<CEntity *>(pen));
}

void CSpatialGrid::Finish(Found &aFound, std::vector<CEntity *> &apenCandidates) {
  std::sort(aFound.begin(), aFound.end());
  aFound.erase(std::unique(aFound.begin(), aFound.end()), aFound.end());
  apenCandidates.reserve(aFound.size());
  for (const auto &found : aFound)
    apenCandidates.push_back(found.second);
}

void CSpatialGrid::FindCandidates(const FLOATaabbox3D &box, std::vector<CEntity *> &apenCandidates) const {
  apenCandidates.clear();
  if (box.IsEmpty()) return;
  Found aFound;
  if (GatherBox(box, aFound)) {
    for (CEntity *pen : gr_apenLarge)
      aFound.emplace_back(gr_mapEntries.at(pen).ge_ulOrder, pen);
  } else {
    GatherAll(aFound);
  }
  Finish(aFound, apenCandidates);
}

void CSpatialGrid::FindCandidatesAlong(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fRadius,
                                       std::vector<CEntity *> &apenCandidates) const {
  apenCandidates.clear();
  Found aFound;
  bool bCells = true;
  const bool bWalked = ForEachSegmentPiece(vFrom, vTo, CellSize, fRadius, [&](const FLOATaabbox3D &box) {
    if (bCells) bCells = GatherBox(box, aFound);
  });
  if (!bWalked) {
    FLOATaabbox3D box(vFrom, vTo);
    box.Expand(fRadius + SEGMENT_PIECE_MARGIN);
    FindCandidates(box, apenCandidates);
    return;
  }
  if (bCells) {
    for (CEntity *pen : gr_apenLarge)
      aFound.emplace_back(gr_mapEntries.at(pen).ge_ulOrder, pen);
  } else {
    GatherAll(aFound);
  }
  Finish(aFound, apenCandidates);
}

namespace {

// Range queries leave the world as it is; only its grid is brought up to date (new entities' boxes).
const CSpatialGrid &RefreshedGrid(const CWorld &wo) {
  CSpatialGrid &sg = const_cast<CSpatialGrid &>(wo.wo_sgGrid);
  sg.RefreshBoxes(wo.wo_iTick);
  return sg;
}

} // namespace

void CWorld::FindEntitiesInBox(const FLOATaabbox3D &box, std::vector<CEntity *> &apenInside) const {
  RefreshedGrid(*this).FindCandidates(box, apenInside);
  std::erase_if(apenInside, [&](CEntity *pen) {
    return pen->IsDestroyed() || !box.HasContactWith(pen->GetPlacement().pl_PositionVector);
  });
}

void CWorld::FindEntitiesNearBox(const FLOATaabbox3D &box, std::vector<CEntity *> &apenNear) const {
  RefreshedGrid(*this).FindCandidates(box, apenNear);
  std::erase_if(apenNear, [&](CEntity *pen) {
    FLOATaabbox3D boxEntity = pen->GetBoundingBox();
    boxEntity |= pen->GetPlacement().pl_PositionVector;
    return pen->IsDestroyed() || !box.HasContactWith(boxEntity);
  });
}

void CWorld::FindEntitiesInSphere(const FLOAT3D &vCenter, FLOAT fRadius,
                                  std::vector<CEntity *> &apenInside) const {
  apenInside.clear();
  if (!(fRadius >= 0.0f)) return;
  FLOATaabbox3D boxQuery(vCenter);
  boxQuery.Expand(fRadius);
  RefreshedGrid(*this).FindCandidates(boxQuery, apenInside);
  std::erase_if(apenInside, [&](CEntity *pen) {
    FLOATaabbox3D boxEntity = pen->GetBoundingBox();
    boxEntity |= pen->GetPlacement().pl_PositionVector;
    FLOAT3D vNearest;
    return pen->IsDestroyed() || DistanceToBox(vCenter, boxEntity, vNearest) > fRadius;
  });
}
