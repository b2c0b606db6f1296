#include "SegmentPieces.h"

#include <Engine/Entities/Entity.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/BoxLanes.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Damage.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/RangeQuery.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

CSpatialGrid::~CSpatialGrid() {
  Clear();
}

namespace {

// CSpatialGrid::FilingBox's work, for Refile to take inline.
[[gnu::always_inline]] inline void FilingBoxOf(const CEntity *pen, FLOATaabbox3D &boxFiled,
                                               FLOATaabbox3D &boxNear, FLOATaabbox3D &boxCollision,
                                               const FLOATaabbox3D *pboxRelative) {
#if defined(__SSE2__)
  // As below, in lanes (BoxLanes.h): the boxes come straight from the calls, and the grid reads what it files
  // at once. ::Min(a, b) is b < a ? b : a, as _mm_min_ps(b, a) takes it, and ::Max(a, b) a < b ? b : a, as
  // _mm_max_ps(b, a).
  const __m128 vPosition = PointLanes(pen->GetPlacement().pl_PositionVector);
  FLOATaabbox3D boxBounding;
  __m128 vCollisionMin, vCollisionMax;
  // The collision box as GetCollisionBoxAbsolute makes it (MovedBox).
  auto collision = [&](const FLOATaabbox3D &boxRelative) {
    vCollisionMin = PointLanes(boxRelative.minvect);
    vCollisionMax = PointLanes(boxRelative.maxvect);
    if (!EmptyLanes(vCollisionMin, vCollisionMax)) {
      vCollisionMin = _mm_add_ps(vCollisionMin, vPosition);
      vCollisionMax = _mm_add_ps(vCollisionMax, vPosition);
    }
    StoreBoxLanes(boxCollision, vCollisionMin, vCollisionMax);
  };
  if (pboxRelative != nullptr) {
    // The bounding box that is the collision box is the one just made.
    collision(*pboxRelative);
    pen->en_pboxFilingCollision = &boxCollision;
    boxBounding = pen->GetBoundingBox();
    pen->en_pboxFilingCollision = nullptr;
  } else {
    boxBounding = pen->GetBoundingBox();
    collision(pen->GetCollisionBoxRelative(pen->en_iCollisionBox));
  }
  const __m128 vNearMin = _mm_min_ps(vPosition, PointLanes(boxBounding.minvect));
  const __m128 vNearMax = _mm_max_ps(vPosition, PointLanes(boxBounding.maxvect));
  StoreBoxLanes(boxNear, vNearMin, vNearMax);
  StoreBoxLanes(boxFiled, _mm_min_ps(vCollisionMin, vNearMin), _mm_max_ps(vCollisionMax, vNearMax));
#else
  if (pboxRelative != nullptr) {
    boxCollision = *pboxRelative + pen->GetPlacement().pl_PositionVector;
    pen->en_pboxFilingCollision = &boxCollision;
  }
  FLOATaabbox3D box = pen->GetBoundingBox();
  pen->en_pboxFilingCollision = nullptr;
  box |= pen->GetPlacement().pl_PositionVector;
  boxNear = box;
  // Collision queries take their entities from the grid too.
  if (pboxRelative == nullptr) boxCollision = pen->GetCollisionBoxAbsolute();
  box |= boxCollision;
  boxFiled = box;
#endif
}

} // namespace

FLOATaabbox3D CSpatialGrid::FilingBox(const CEntity *pen, FLOATaabbox3D &boxNear, FLOATaabbox3D &boxCollision,
                                      const FLOATaabbox3D *pboxRelative) {
  FLOATaabbox3D box;
  FilingBoxOf(pen, box, boxNear, boxCollision, pboxRelative);
  return box;
}

namespace {

bool IsBrushEntity(const CEntity *pen) {
  return pen->GetRenderType() == RT_BRUSH || pen->GetRenderType() == RT_FIELDBRUSH;
}

} // namespace

bool CSpatialGrid::WorldCells(const CEntity *pen, CCellRange &cr) {
  const CWorld *pwo = pen->GetWorld();
  if (pwo == nullptr) return false;
  FLOATaabbox3D box = pwo->wo_bgBrushGrid.FixedBounds();
  if (box.IsEmpty()) return false;
  return CellRangeForBox(box.Expand(WorldMargin), CellSize, 0, cr);
}

bool CSpatialGrid::Within(const CCellRange &cr, const CCellRange &crOuter) {
  for (int i = 0; i < 3; i++) {
    if (cr.cr_aslMin[i] < crOuter.cr_aslMin[i] || cr.cr_aslMax[i] > crOuter.cr_aslMax[i]) return false;
  }
  return true;
}

void CSpatialGrid::CellEdited(const std::vector<INDEX> &aiCell) {
  if (gr_auqCellEdited.size() != gr_fcCells.CellCount()) {
    // The cells were numbered anew.
    gr_auqCellEdited.assign(gr_fcCells.CellCount(), 0);
    gr_ulCellEpoch++;
  }
  gr_auqCellEdited[gr_fcCells.PlaceOf(aiCell)] = ++gr_uqCellEdits;
}

void CSpatialGrid::FileInCells(INDEX iSlot) {
  const Entry &ge = gr_aeEntries[(size_t)iSlot];
  RecordPlace(gr_arfRefiling[(size_t)iSlot], ge.ge_crCells);
  gr_fcCells.ForEachCellMutable(ge.ge_crCells, [this, iSlot](std::vector<INDEX> &ai) {
    ai.push_back(iSlot);
    CellEdited(ai);
  });
  if (ge.ge_bColliding) {
    const FLOATaabbox3D &boxFiled = gr_aboxFiled[(size_t)iSlot];
    gr_fcColliders.ForEachCellMutable(ge.ge_crCells, [&](std::vector<Collider> &aco) {
      aco.push_back(Collider{boxFiled, iSlot});
      ColliderCellChanged(aco);
    });
  }
}

void CSpatialGrid::File(INDEX iSlot, bool bBoxesKnown) {
  gr_ulChanges++;
  Entry &ge = gr_aeEntries[(size_t)iSlot];
  // Its model tells of every change of the boxes it gives, so that the boxes filed are the entity's.
  if (CModelObject *pmo = ge.ge_pen->GetModelObject()) pmo->SetBoxOwner(ge.ge_pen);
  FLOATaabbox3D &boxFiled = gr_aboxFiled[(size_t)iSlot];
  if (!bBoxesKnown) {
    boxFiled = FilingBox(ge.ge_pen, gr_aboxNear[(size_t)iSlot], gr_aboxCollision[(size_t)iSlot]);
    gr_aulCollisionFlags[(size_t)iSlot] = ge.ge_pen->GetCollisionFlags();
  }
  ge.ge_bColliding = gr_aulCollisionFlags[(size_t)iSlot] != 0;
  ge.ge_ulPassFiled = (gr_aulCollisionFlags[(size_t)iSlot] >> ECF_PASS_SHIFT) & ECF_IS_MASK;
  if (ge.ge_ulPassFiled != 0) [[unlikely]]
    CountPassed(ge.ge_ulPassFiled, 1);
  ge.ge_bLarge = !CellRangeForBox(boxFiled, CellSize, MaxCellsPerAxis, ge.ge_crCells);
  Refiling &rf = gr_arfRefiling[(size_t)iSlot];
  if (!ge.ge_bLarge) rf.rf_cfCells.Set(ge.ge_crCells, CellSize);
  if (!ge.ge_bLarge && !gr_fcCells.Covers(ge.ge_crCells)) {
    CCellRange crWorld;
    const bool bWorld = WorldCells(ge.ge_pen, crWorld);
    if (bWorld && !Within(ge.ge_crCells, crWorld)) {
      // Beyond the world (a body fallen off it, a shot into the sky): among the large, so that the cells
      // do not grow after it.
      ge.ge_bLarge = true;
    } else {
      const bool bGrown = gr_fcCells.GrowToCover(ge.ge_crCells, bWorld ? &crWorld : nullptr, [this, iSlot]() {
        // The cells are numbered anew.
        gr_ulCellEpoch++;
        gr_auqCellEdited.assign(gr_fcCells.CellCount(), 0);
        gr_fcColliders.TakeRegionOf(gr_fcCells);
        gr_aubColliderCells.assign(gr_fcColliders.CellCount(), 0);
        for (INDEX i = 0; i < (INDEX)gr_aeEntries.size(); i++) {
          const Entry &geOther = gr_aeEntries[(size_t)i];
          if (i != iSlot && geOther.ge_pen != nullptr && !geOther.ge_bLarge) FileInCells(i);
        }
      });
      // Beyond any region the cells can have.
      if (!bGrown) ge.ge_bLarge = true;
    }
  }
  ge.ge_bBrushFiled = IsBrushEntity(ge.ge_pen);
  rf.rf_bStampsKnown = false;
  if (gr_aulCollisionFlags[(size_t)iSlot] != 0) StampFiled(boxFiled, &rf);
  if (ge.ge_bLarge) {
    gr_aiLarge.push_back(iSlot);
    return;
  }
  FileInCells(iSlot);
}

namespace {

constexpr bool IsPowerOfTwo(FLOAT f) {
  return f == 1.0f || (f > 1.0f && IsPowerOfTwo(f / 2.0f));
}
static_assert(IsPowerOfTwo(CSpatialGrid::CellSize) && IsPowerOfTwo(CSpatialGrid::StampCellSize));

} // namespace

void CSpatialGrid::CellFaces::Set(const CCellRange &cr, FLOAT fCellSize) {
  // Near the origin a cell's number is exact in a FLOAT, and so is its face (a power of two times it).
  constexpr SLONG slExact = 1 << 20;
  bool bNear = true;
  for (int i = 0; i < 3; i++)
    bNear &= (std::abs(cr.cr_aslMin[i]) < slExact) & (std::abs(cr.cr_aslMax[i]) < slExact);
  if (bNear) {
    for (int i = 0; i < 3; i++) {
      cf_afLow[i] = (FLOAT)cr.cr_aslMin[i] * fCellSize;
      cf_afHigh[i] = (FLOAT)(cr.cr_aslMin[i] + 1) * fCellSize;
      cf_afLow[3 + i] = (FLOAT)cr.cr_aslMax[i] * fCellSize;
      cf_afHigh[3 + i] = (FLOAT)(cr.cr_aslMax[i] + 1) * fCellSize;
    }
    return;
  }
  auto face = [fCellSize](SLONG sl) {
    const DOUBLE d = (DOUBLE)sl * fCellSize;
    const FLOAT f = (FLOAT)d;
    return (DOUBLE)f == d ? f : std::numeric_limits<FLOAT>::quiet_NaN();
  };
  for (int i = 0; i < 3; i++) {
    cf_afLow[i] = face(cr.cr_aslMin[i]);
    cf_afHigh[i] = face(cr.cr_aslMin[i] + 1);
    cf_afLow[3 + i] = face(cr.cr_aslMax[i]);
    cf_afHigh[3 + i] = face(cr.cr_aslMax[i] + 1);
  }
}

bool CSpatialGrid::CellFaces::Keep(const FLOATaabbox3D &box) const {
  static_assert(sizeof(FLOATaabbox3D) == 6 * sizeof(FLOAT));
  const FLOAT *af = reinterpret_cast<const FLOAT *>(&box);
#if defined(__SSE2__)
  // Sides 0-3 and 2-5, the middle ones tested twice; NaN fails every test.
  const __m128 vA = _mm_loadu_ps(af), vB = _mm_loadu_ps(af + 2);
  const __m128 vIn = _mm_and_ps(
      _mm_and_ps(_mm_cmpge_ps(vA, _mm_loadu_ps(cf_afLow)), _mm_cmplt_ps(vA, _mm_loadu_ps(cf_afHigh))),
      _mm_and_ps(_mm_cmpge_ps(vB, _mm_loadu_ps(cf_afLow + 2)),
                 _mm_cmplt_ps(vB, _mm_loadu_ps(cf_afHigh + 2))));
  // Min against max by axis (the fourth lane compares two maxima).
  const __m128 vMax = _mm_shuffle_ps(vB, vB, _MM_SHUFFLE(3, 3, 2, 1));
  return _mm_movemask_ps(vIn) == 0xF && (_mm_movemask_ps(_mm_cmple_ps(vA, vMax)) & 0x7) == 0x7;
#else
  bool bKeep = true;
  for (int i = 0; i < 6; i++)
    bKeep &= (af[i] >= cf_afLow[i]) & (af[i] < cf_afHigh[i]);
  for (int i = 0; i < 3; i++)
    bKeep &= af[i] <= af[3 + i];
  return bKeep;
#endif
}

void CSpatialGrid::StampCells(const CCellRange &cr, UQUAD ullStamp) {
  for (SLONG x = cr.cr_aslMin[0]; x <= cr.cr_aslMax[0]; x++) {
    for (SLONG y = cr.cr_aslMin[1]; y <= cr.cr_aslMax[1]; y++) {
      for (SLONG z = cr.cr_aslMin[2]; z <= cr.cr_aslMax[2]; z++)
        gr_aullCellStamps[CellStampIndex(x, y, z)] = ullStamp;
    }
  }
}

void CSpatialGrid::RecordStamps(Refiling &rf, const CCellRange &cr) {
  rf.rf_crStamps = cr;
  rf.rf_cfStamps.Set(cr, StampCellSize);
  rf.rf_ctStampCells = StampCellsOf(cr, rf.rf_aiStampCells, MaxRecordedStampCells);
  rf.rf_bStampsKnown = true;
}

inline void CSpatialGrid::StampRecorded(const Refiling &rf, UQUAD ullStamp) {
  if (rf.rf_ctStampCells < 0) {
    StampCells(rf.rf_crStamps, ullStamp);
    return;
  }
  for (INDEX i = 0; i < rf.rf_ctStampCells; i++)
    gr_aullCellStamps[rf.rf_aiStampCells[i]] = ullStamp;
}

void CSpatialGrid::RecordPlace(Refiling &rf, const CCellRange &cr) const {
  rf.rf_bOneCell = cr.cr_aslMin[0] == cr.cr_aslMax[0] && cr.cr_aslMin[1] == cr.cr_aslMax[1] &&
                   cr.cr_aslMin[2] == cr.cr_aslMax[2];
  rf.rf_iPlace = gr_fcCells.PlaceAt(cr.cr_aslMin[0], cr.cr_aslMin[1], cr.cr_aslMin[2]);
}

void CSpatialGrid::StampFiled(const FLOATaabbox3D &box, Refiling *prf) {
  StampBox(box, ++gr_ullStamp, prf);
}

void CSpatialGrid::StampBox(const FLOATaabbox3D &box, UQUAD ullStamp, Refiling *prf) {
  // By where the box is, not by how it is filed: a small box beyond the cells stamps its own.
  CCellRange cr;
  if (!CellRangeForBox(box, StampCellSize, MaxStampCellsPerAxis, cr)) {
    gr_ullLargeStamp = ullStamp;
    return;
  }
  StampCells(cr, ullStamp);
  if (prf != nullptr) RecordStamps(*prf, cr);
}

namespace {

// How far from its position the brushes of a brush entity can reach, however it is turned (its brushes keep
// their faces in its frame), with room for rounding; negative when that cannot be told.
DOUBLE BrushReach(const CEntity *pen) {
  const CWorld *pwo = pen->GetWorld();
  if (pwo == nullptr || pwo->wo_bgBrushGrid.Count() != (INDEX)pwo->wo_abrBrushes.size()) return -1.0;
  DOUBLE dReachSquared = 0.0;
  for (INDEX iBrush : pwo->wo_bgBrushGrid.MovingBrushes()) {
    const CBrush &br = *pwo->wo_abrBrushes[(size_t)iBrush];
    if (br.br_penEntity.get() != pen) continue;
    const FLOATaabbox3D &boxLocal = br.br_chLocal.ch_boxBounds;
    DOUBLE d = 0.0;
    for (INDEX i = 1; i <= 3; i++) {
      const DOUBLE dAxis = Max(Abs((DOUBLE)boxLocal.Min()(i)), Abs((DOUBLE)boxLocal.Max()(i)));
      d += dAxis * dAxis;
    }
    dReachSquared = Max(dReachSquared, d);
  }
  return std::sqrt(dReachSquared) * 1.01 + 0.1;
}

} // namespace

void CSpatialGrid::StampBrushEntity(const CEntity *pen, const FLOATaabbox3D &boxWas,
                                    const FLOATaabbox3D &boxIs, bool bStillBrush) {
  const UQUAD ullStamp = ++gr_ullStamp;
  gr_ullBrushEntityStamp = ullStamp;
  // One that stops being a brush entity leaves brushes whose moves are no longer stamped.
  const DOUBLE dReach = bStillBrush ? BrushReach(pen) : -1.0;
  FLOATaabbox3D box = boxWas | boxIs;
  CCellRange cr;
  if (!(dReach >= 0.0 && dReach < 1e6) ||
      !CellRangeForBox(box.Expand((FLOAT)dReach), StampCellSize, MaxBrushStampCellsPerAxis, cr)) {
    gr_ullLargeBrushStamp = ullStamp;
    return;
  }
  if (gr_aullBrushCellStamps.empty()) gr_aullBrushCellStamps.assign(CellStampsCount, 0);
  for (SLONG x = cr.cr_aslMin[0]; x <= cr.cr_aslMax[0]; x++) {
    for (SLONG y = cr.cr_aslMin[1]; y <= cr.cr_aslMax[1]; y++) {
      for (SLONG z = cr.cr_aslMin[2]; z <= cr.cr_aslMax[2]; z++)
        gr_aullBrushCellStamps[CellStampIndex(x, y, z)] = ullStamp;
    }
  }
}

void CSpatialGrid::StampMoved(INDEX iSlot, const FLOATaabbox3D &boxOld, const FLOATaabbox3D &boxNew,
                              bool bSameCells) {
  Refiling &rf = gr_arfRefiling[(size_t)iSlot];
  if (bSameCells) {
    // Those of the two boxes joined are theirs.
    StampRecorded(rf, ++gr_ullStamp);
    return;
  }
  CCellRange crNew;
  const bool bNewTold = CellRangeForBox(boxNew, StampCellSize, MaxStampCellsPerAxis, crNew);
  if (!rf.rf_bStampsKnown || !bNewTold) {
    // Where it was and where it is, each: what lay between saw no change.
    const UQUAD ullStamp = ++gr_ullStamp;
    StampBox(boxOld, ullStamp, nullptr);
    StampBox(boxNew, ullStamp, nullptr);
    rf.rf_bStampsKnown = false;
    if (bNewTold) RecordStamps(rf, crNew);
    return;
  }
  // The cells of two boxes joined are those of each joined (a cell is the floor of a side, which keeps
  // order), and as many per axis as the joined box spans.
  const UQUAD ullStamp = ++gr_ullStamp;
  CCellRange cr;
  bool bTold = true;
  for (int i = 0; i < 3; i++) {
    cr.cr_aslMin[i] = std::min(rf.rf_crStamps.cr_aslMin[i], crNew.cr_aslMin[i]);
    cr.cr_aslMax[i] = std::max(rf.rf_crStamps.cr_aslMax[i], crNew.cr_aslMax[i]);
    bTold &= cr.cr_aslMax[i] - cr.cr_aslMin[i] < MaxStampCellsPerAxis;
  }
  if (bTold) {
    StampCells(cr, ullStamp);
  } else {
    // A long move: the cells it left and those it took, each.
    StampCells(rf.rf_crStamps, ullStamp);
    StampCells(crNew, ullStamp);
  }
  RecordStamps(rf, crNew);
}

void CSpatialGrid::CountPassed(ULONG ulClasses, INDEX iBy) {
  for (INDEX i = 0; i < (INDEX)std::size(gr_actPassed); i++) {
    if ((ulClasses & ECF_CLASS(i)) == 0) continue;
    gr_actPassed[i] += iBy;
    if (gr_actPassed[i] > 0) {
      gr_ulPassedClasses |= ECF_CLASS(i);
    } else {
      gr_ulPassedClasses &= ~ECF_CLASS(i);
    }
  }
}

void CSpatialGrid::Unfile(INDEX iSlot) {
  gr_ulChanges++;
  Entry &ge = gr_aeEntries[(size_t)iSlot];
  if (ge.ge_ulPassFiled != 0) [[unlikely]] {
    CountPassed(ge.ge_ulPassFiled, -1);
    ge.ge_ulPassFiled = 0;
  }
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
  gr_fcCells.ForEachCellMutable(ge.ge_crCells, [&](std::vector<INDEX> &ai) {
    erase(ai);
    CellEdited(ai);
  });
  if (ge.ge_bColliding) {
    gr_fcColliders.ForEachCellMutable(ge.ge_crCells, [&](std::vector<Collider> &aco) {
      auto it =
          std::find_if(aco.begin(), aco.end(), [iSlot](const Collider &co) { return co.co_iSlot == iSlot; });
      *it = aco.back();
      aco.pop_back();
      ColliderCellChanged(aco);
    });
  }
}

void CSpatialGrid::Add(CEntity *pen) {
  if (pen == nullptr || pen->en_iSpatialEntry >= 0) return;
  const INDEX iSlot = (INDEX)gr_aeEntries.size();
  gr_aeEntries.emplace_back();
  gr_aboxNear.emplace_back();
  gr_aboxFiled.emplace_back();
  gr_aboxCollision.emplace_back();
  gr_aulCollisionFlags.push_back(0);
  gr_arfRefiling.emplace_back();
  gr_aeEntries.back().ge_pen = pen;
  pen->en_iSpatialEntry = iSlot;
  gr_ctEntries++;
  gr_msFound.Resize(gr_aeEntries.size());
  gr_msWalked.Resize(gr_aeEntries.size());
  File(iSlot);
  if (gr_aeEntries[(size_t)iSlot].ge_bBrushFiled)
    gr_ullBrushEntityStamp = gr_ullLargeBrushStamp = ++gr_ullStamp;
  gr_apenAdded.push_back(pen);
}

void CSpatialGrid::Update(CEntity *pen) {
  // A change told: what a move handed over may be stale.
  if (gr_penMoving == pen) gr_penMoving = nullptr;
  const INDEX iSlot = pen->en_iSpatialEntry;
  if (iSlot < 0 || iSlot >= (INDEX)gr_aeEntries.size() || gr_aeEntries[(size_t)iSlot].ge_pen != pen) return;
  Refile(iSlot, pen, nullptr);
}

void CSpatialGrid::Refile(INDEX iSlot, CEntity *pen, const FLOATaabbox3D *pboxRelative) {
  Entry &ge = gr_aeEntries[(size_t)iSlot];
  // Most moves stay within the same cells.
  FLOATaabbox3D &boxFiled = gr_aboxFiled[(size_t)iSlot];
  FLOATaabbox3D &boxNear = gr_aboxNear[(size_t)iSlot];
  const FLOATaabbox3D boxOld = boxFiled, boxOldNear = boxNear;
  const ULONG ulOldFlags = gr_aulCollisionFlags[(size_t)iSlot];
  FilingBoxOf(pen, boxFiled, boxNear, gr_aboxCollision[(size_t)iSlot], pboxRelative);
  const ULONG ulNewFlags = pen->GetCollisionFlags();
  gr_aulCollisionFlags[(size_t)iSlot] = ulNewFlags;
  const bool bBrush = IsBrushEntity(pen);
  if (bBrush || ge.ge_bBrushFiled) [[unlikely]]
    StampBrushEntity(pen, boxOldNear, boxNear, bBrush);
  const bool bSeenChange = (ulOldFlags != 0 || ulNewFlags != 0) &&
                           (ulOldFlags != ulNewFlags || bBrush != ge.ge_bBrushFiled || !(boxOld == boxFiled));
  // A box that keeps to its stamp cells keeps to its cells, which are whole stamp cells.
  static_assert(CellSize == 4 * StampCellSize);
  const Refiling &rf = gr_arfRefiling[(size_t)iSlot];
  const bool bSameStamps = !ge.ge_bLarge && rf.rf_bStampsKnown && rf.rf_cfStamps.Keep(boxFiled);
  CCellRange cr;
  bool bCellsTold = false;
  // What it lets pass is counted by filing: a change of it files it again.
  if (ge.ge_bLarge || ge.ge_bColliding != (ulNewFlags != 0) ||
      ((ulNewFlags >> ECF_PASS_SHIFT) & ECF_IS_MASK) != ge.ge_ulPassFiled ||
      !(bSameStamps || rf.rf_cfCells.Keep(boxFiled) ||
        ((bCellsTold = CellRangeForBox(boxFiled, CellSize, MaxCellsPerAxis, cr)) && cr == ge.ge_crCells)))
      [[unlikely]] {
    RefileElsewhere(iSlot, boxOld, ulOldFlags, bCellsTold ? &cr : nullptr);
    return;
  }
  ge.ge_bBrushFiled = bBrush;
  // Where it was and where it is, in one: a move within the cells spans little more.
  if (bSeenChange) {
    if (bSameStamps) [[likely]] {
      // The cells recorded are those of the two boxes joined.
      StampRecorded(rf, ++gr_ullStamp);
    } else {
      StampMoved(iSlot, boxOld, boxFiled, bSameStamps);
    }
  }
  // The cells' box copies hold the near and filing boxes: they stay good while those keep their bits (a body
  // at rest filed again).
  const bool bFiledMoved = std::memcmp(&boxOld, &boxFiled, sizeof(FLOATaabbox3D)) != 0;
  if (!bFiledMoved && std::memcmp(&boxOldNear, &boxNear, sizeof(FLOATaabbox3D)) == 0) return;
  // Numbered as the cells are since they were last numbered (File).
  UQUAD *auqEdited = gr_auqCellEdited.data();
  // The colliders' cells hold the entry's filing box once each.
  auto copyFiled = [&](size_t iPlace) {
    Collider *pco = gr_fcColliders.CellAtPlace(iPlace).data();
    while (pco->co_iSlot != iSlot)
      pco++;
    pco->co_boxFiled = boxFiled;
  };
  const bool bCopies = ge.ge_bColliding && bFiledMoved;
  if (rf.rf_bOneCell) [[likely]] {
    auqEdited[rf.rf_iPlace] = ++gr_uqCellEdits;
    if (bCopies) copyFiled(rf.rf_iPlace);
  } else if (bCopies) {
    gr_fcCells.ForEachPlace(ge.ge_crCells, [&](size_t iPlace) {
      auqEdited[iPlace] = ++gr_uqCellEdits;
      copyFiled(iPlace);
    });
  } else {
    gr_fcCells.ForEachPlace(ge.ge_crCells, [&](size_t iPlace) { auqEdited[iPlace] = ++gr_uqCellEdits; });
  }
}

[[gnu::noinline]] void CSpatialGrid::RefileElsewhere(INDEX iSlot, const FLOATaabbox3D &boxOld,
                                                     ULONG ulOldFlags, const CCellRange *pcrNew) {
  Refiling &rf = gr_arfRefiling[(size_t)iSlot];
  if (ulOldFlags != 0) {
    if (rf.rf_bStampsKnown) {
      // The stamp cells recorded are those of the box it leaves: StampFiled(boxOld) in effect.
      StampRecorded(rf, ++gr_ullStamp);
    } else {
      StampFiled(boxOld);
    }
  }
  Entry &ge = gr_aeEntries[(size_t)iSlot];
  const bool bColliding = gr_aulCollisionFlags[(size_t)iSlot] != 0;
  CCellRange cr;
  if (pcrNew != nullptr) cr = *pcrNew;
  if (ge.ge_bLarge || ge.ge_bColliding != bColliding ||
      ((gr_aulCollisionFlags[(size_t)iSlot] >> ECF_PASS_SHIFT) & ECF_IS_MASK) != ge.ge_ulPassFiled ||
      (pcrNew == nullptr && !CellRangeForBox(gr_aboxFiled[(size_t)iSlot], CellSize, MaxCellsPerAxis, cr)) ||
      !gr_fcCells.Covers(cr)) {
    Unfile(iSlot);
    File(iSlot, true);
    return;
  }
  // Into other cells of the region: as Unfile and File would, but only the cells it leaves and those it
  // takes change their lists (order within a cell does not matter), and the rest their copies of its box.
  gr_ulChanges += 2;
  const CCellRange crOld = ge.ge_crCells;
  const FLOATaabbox3D &boxFiled = gr_aboxFiled[(size_t)iSlot];
  auto within = [](const CCellRange &crIn, SLONG x, SLONG y, SLONG z) {
    return x >= crIn.cr_aslMin[0] && x <= crIn.cr_aslMax[0] && y >= crIn.cr_aslMin[1] &&
           y <= crIn.cr_aslMax[1] && z >= crIn.cr_aslMin[2] && z <= crIn.cr_aslMax[2];
  };
  auto forEachCell = [](const CCellRange &crOf, auto fn) {
    for (SLONG x = crOf.cr_aslMin[0]; x <= crOf.cr_aslMax[0]; x++) {
      for (SLONG y = crOf.cr_aslMin[1]; y <= crOf.cr_aslMax[1]; y++) {
        for (SLONG z = crOf.cr_aslMin[2]; z <= crOf.cr_aslMax[2]; z++)
          fn(x, y, z);
      }
    }
  };
  forEachCell(crOld, [&](SLONG x, SLONG y, SLONG z) {
    const size_t iPlace = gr_fcCells.PlaceAt(x, y, z);
    std::vector<INDEX> &ai = gr_fcCells.CellAtPlace(iPlace);
    std::vector<Collider> &aco = gr_fcColliders.CellAtPlace(iPlace);
    auto itCollider = aco.begin();
    if (bColliding) {
      while (itCollider->co_iSlot != iSlot)
        ++itCollider;
    }
    if (within(cr, x, y, z)) {
      if (bColliding) itCollider->co_boxFiled = boxFiled;
    } else {
      auto it = std::find(ai.begin(), ai.end(), iSlot);
      *it = ai.back();
      ai.pop_back();
      if (bColliding) {
        *itCollider = aco.back();
        aco.pop_back();
        ColliderCellChanged(aco);
      }
    }
    // The cells keep their numbers: the region did not grow.
    gr_auqCellEdited[iPlace] = ++gr_uqCellEdits;
  });
  forEachCell(cr, [&](SLONG x, SLONG y, SLONG z) {
    if (within(crOld, x, y, z)) return;
    const size_t iPlace = gr_fcCells.PlaceAt(x, y, z);
    std::vector<INDEX> &ai = gr_fcCells.CellAtPlace(iPlace);
    ai.push_back(iSlot);
    gr_auqCellEdited[iPlace] = ++gr_uqCellEdits;
    if (bColliding) {
      std::vector<Collider> &aco = gr_fcColliders.CellAtPlace(iPlace);
      aco.push_back(Collider{boxFiled, iSlot});
      ColliderCellChanged(aco);
    }
  });
  ge.ge_crCells = cr;
  rf.rf_cfCells.Set(cr, CellSize);
  RecordPlace(rf, cr);
  ge.ge_bBrushFiled = IsBrushEntity(ge.ge_pen);
  rf.rf_bStampsKnown = false;
  if (bColliding) StampFiled(boxFiled, &rf);
}

void CSpatialGrid::Remove(CEntity *pen) {
  const INDEX iSlot = pen->en_iSpatialEntry;
  if (iSlot < 0 || iSlot >= (INDEX)gr_aeEntries.size() || gr_aeEntries[(size_t)iSlot].ge_pen != pen) return;
  if (gr_aeEntries[(size_t)iSlot].ge_bBrushFiled)
    gr_ullBrushEntityStamp = gr_ullLargeBrushStamp = ++gr_ullStamp;
  if (gr_aulCollisionFlags[(size_t)iSlot] != 0) StampFiled(gr_aboxFiled[(size_t)iSlot]);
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
  gr_ulCellEpoch++;
  gr_ullAllStamp = ++gr_ullStamp;
  std::vector<Entry> aeOld;
  std::vector<FLOATaabbox3D> aboxOldNear, aboxOldFiled, aboxOldCollision;
  std::vector<ULONG> aulOldFlags;
  std::vector<Refiling> arfOld;
  aeOld.swap(gr_aeEntries);
  aboxOldNear.swap(gr_aboxNear);
  aboxOldFiled.swap(gr_aboxFiled);
  aboxOldCollision.swap(gr_aboxCollision);
  aulOldFlags.swap(gr_aulCollisionFlags);
  arfOld.swap(gr_arfRefiling);
  for (size_t i = 0; i < aeOld.size(); i++) {
    Entry &ge = aeOld[i];
    if (ge.ge_pen == nullptr) continue;
    ge.ge_pen->en_iSpatialEntry = (INDEX)gr_aeEntries.size();
    gr_aeEntries.push_back(ge);
    gr_aboxNear.push_back(aboxOldNear[i]);
    gr_aboxFiled.push_back(aboxOldFiled[i]);
    gr_aboxCollision.push_back(aboxOldCollision[i]);
    gr_aulCollisionFlags.push_back(aulOldFlags[i]);
    gr_arfRefiling.push_back(arfOld[i]);
  }
  // The cells and the large list hold slots: fill them again.
  gr_fcCells.ForEachStoredCell([](std::vector<INDEX> &ai) { ai.clear(); });
  gr_fcColliders.ForEachStoredCell([](std::vector<Collider> &aco) { aco.clear(); });
  std::fill(gr_aubColliderCells.begin(), gr_aubColliderCells.end(), 0);
  gr_aiLarge.clear();
  for (INDEX i = 0; i < (INDEX)gr_aeEntries.size(); i++) {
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
  gr_aubColliderCells.clear();
  gr_aeEntries.clear();
  gr_aboxNear.clear();
  gr_aboxFiled.clear();
  gr_aboxCollision.clear();
  gr_aulCollisionFlags.clear();
  gr_arfRefiling.clear();
  gr_ctEntries = 0;
  std::fill(std::begin(gr_actPassed), std::end(gr_actPassed), 0);
  gr_ulPassedClasses = 0;
  gr_aiLarge.clear();
  gr_apenAdded.clear();
  gr_ulChanges++;
  gr_ulCellEpoch++;
  gr_ullAllStamp = gr_ullBrushEntityStamp = ++gr_ullStamp;
  gr_msFound.Reset(0);
  gr_msWalked.Reset(0);
}

void CSpatialGrid::RefreshBoxes() {
  const ULONG ulDataReplaced = _pResourceStock->GetDataReplacedCount();
  if (ulDataReplaced != gr_ulDataReplaced) [[unlikely]] {
    // Models described anew tell nobody: every entity with a model is filed again.
    gr_ulDataReplaced = ulDataReplaced;
    for (const Entry &ge : gr_aeEntries) {
      if (ge.ge_pen != nullptr && ge.ge_pen->GetModelObject() != nullptr) Update(ge.ge_pen);
    }
  }
  if (gr_apenAdded.empty()) [[likely]]
    return;
  // Filing does not add to the list, so it can be walked in place.
  for (CEntity *pen : gr_apenAdded)
    Update(pen);
  gr_apenAdded.clear();
}

INDEX CSpatialGrid::StampCellsNear(const FLOATaabbox3D &box, UWORD *aiCells, INDEX ctMax) const {
  CCellRange cr;
  if (!CellRangeForBox(box, StampCellSize, MaxStampCellsPerAxis, cr)) return -1;
  return StampCellsOf(cr, aiCells, ctMax);
}

INDEX CSpatialGrid::StampCellsOf(const CCellRange &cr, UWORD *aiCells, INDEX ctMax) {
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
  const bool bAllKnown = bKnownBoxes;
  const CBoxProbe bpBox(box);
  auto test = [&](INDEX iSlot) {
    bool bTouches;
    if (bAllKnown) [[likely]] {
      bTouches = bpBox.Touches(gr_aboxFiled[(size_t)iSlot]);
    } else {
      FLOATaabbox3D boxNear;
      bTouches = box.HasContactWith(FilingBox(gr_aeEntries[(size_t)iSlot].ge_pen, boxNear));
    }
    // Few of the colliders in the cells touch a mover's box: marking only those keeps the read-out short.
    if (bTouches) gr_msFound.Mark(iSlot);
  };
  CCellRange cr;
  if (CellRangeForBox(box, CellSize, 0, cr)) {
    // The colliders' cells hold only entries with collision flags.
    if (bAllKnown) {
      ForEachColliderIn(cr, [&](const Collider &co) {
        if (bpBox.Touches(co.co_boxFiled)) gr_msFound.Mark(co.co_iSlot);
      });
    } else {
      ForEachColliderIn(cr, [&](const Collider &co) { test(co.co_iSlot); });
    }
  } else {
    // Not finite: anything may touch it. Without collision flags an entity neither blocks nor passes
    // anything.
    for (INDEX i = 0; i < (INDEX)gr_aeEntries.size(); i++) {
      if (gr_aeEntries[(size_t)i].ge_pen != nullptr && gr_aulCollisionFlags[(size_t)i] != 0) test(i);
    }
  }
  for (INDEX iSlot : gr_aiLarge) {
    if (gr_aulCollisionFlags[(size_t)iSlot] != 0) test(iSlot);
  }
  gr_msFound.ReadOut([&](INDEX iSlot) {
    CEntity *pen = gr_aeEntries[(size_t)iSlot].ge_pen;
    if (pen->IsDestroyed()) return;
    apenColliding.push_back(pen);
    aboxCollision.push_back(bAllKnown ? gr_aboxCollision[(size_t)iSlot] : pen->GetCollisionBoxAbsolute());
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
    if (!bKnownBoxes || sbt.MayTouch(gr_aboxFiled[(size_t)iSlot])) apenCandidates.push_back(ge.ge_pen);
  });
}

void CSpatialGrid::TakeAlongPiece(const CCellRange &cr, bool bFirst, const CSegmentBoxTest &sbt,
                                  bool bKnownBoxes, std::vector<CEntity *> &apenNew,
                                  bool bCollidersOnly) const {
  StartQuery();
  // Each entity is looked at once in a walk, by the first piece that meets it: those its segment plainly
  // misses are passed over then, the rest marked for reading out.
  auto take = [&](INDEX iSlot) {
    if (gr_msWalked.IsMarked(iSlot)) return;
    gr_msWalked.Mark(iSlot);
    if (!bKnownBoxes || sbt.MayTouch(gr_aboxFiled[(size_t)iSlot])) {
      Found(iSlot);
    }
  };
  if (bCollidersOnly) {
    // The colliders' cells keep their filing boxes beside them.
    ForEachColliderIn(cr, [&](const Collider &co) {
      const INDEX iSlot = co.co_iSlot;
      if (gr_msWalked.IsMarked(iSlot)) return;
      gr_msWalked.Mark(iSlot);
      if (!bKnownBoxes || sbt.MayTouch(co.co_boxFiled)) Found(iSlot);
    });
  } else
#if defined(__SSE2__)
    // Four filed boxes at a time from the cell's blocks: a box the segment misses is missed by every piece,
    // so only those it may touch need the mark of the walk.
    if (bKnownBoxes && sbt.TestsFour()) {
      PrepareCellBoxes();
      gr_fcCells.ForEachCell(cr, [&](const std::vector<INDEX> &ai) {
        if (ai.empty()) return;
        for (const BoxBlock &bb : CellBoxesOf(ai).cb_abbFiled) {
          for (int iMask = sbt.MayTouchFour(bb.bb_afMin, bb.bb_afMax); iMask != 0; iMask &= iMask - 1) {
            const INDEX iSlot = bb.bb_aiSlot[__builtin_ctz((unsigned)iMask)];
            if (gr_msWalked.IsMarked(iSlot)) continue;
            gr_msWalked.Mark(iSlot);
            Found(iSlot);
          }
        }
      });
    } else
#endif
    {
      gr_fcCells.ForEachCell(cr, [&](const std::vector<INDEX> &ai) {
        for (INDEX iSlot : ai)
          take(iSlot);
      });
    }
  if (bFirst) {
    for (INDEX iSlot : gr_aiLarge) {
      if (!bCollidersOnly || gr_aulCollisionFlags[(size_t)iSlot] != 0) take(iSlot);
    }
  }
  ReadOutFound([&](const Entry &ge) { apenNew.push_back(ge.ge_pen); });
}

namespace {

// Range queries leave the world as it is; only its grid is brought up to date (new entities' boxes).
const CSpatialGrid &RefreshedGrid(const CWorld &wo) {
  CSpatialGrid &sg = const_cast<CSpatialGrid &>(wo.wo_sgGrid);
  sg.RefreshBoxes();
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

const CSpatialGrid::CellBoxes &CSpatialGrid::CellBoxesOf(const std::vector<INDEX> &aiCell) const {
  const size_t iPlace = gr_fcCells.PlaceOf(aiCell);
  CellBoxes &cb = gr_acbCells[iPlace];
  // A cell holding entries was edited when they were filed, in this epoch or a later one.
  const UQUAD uqEdit = iPlace < gr_auqCellEdited.size() ? gr_auqCellEdited[iPlace] : 0;
  if (cb.cb_bMade && cb.cb_ulEpoch == gr_ulCellEpoch && cb.cb_uqEdit == uqEdit) return cb;
  cb.cb_bMade = true;
  cb.cb_ulEpoch = gr_ulCellEpoch;
  cb.cb_uqEdit = uqEdit;
  cb.cb_iFirstWord = (INDEX)gr_aeEntries.size();
  cb.cb_iLastWord = -1;
  cb.cb_abbNear.clear();
  cb.cb_abbFiled.clear();
  for (size_t i = 0; i < aiCell.size(); i += 4) {
    BoxBlock &bbNear = cb.cb_abbNear.emplace_back();
    BoxBlock &bbFiled = cb.cb_abbFiled.emplace_back();
    for (size_t j = 0; j < 4; j++) {
      // The last block is filled up with boxes far beyond any query, standing for its first entry.
      const bool bEntry = i + j < aiCell.size();
      const INDEX iSlot = aiCell[bEntry ? i + j : i];
      bbNear.bb_aiSlot[j] = bbFiled.bb_aiSlot[j] = iSlot;
      const FLOATaabbox3D &boxNear = gr_aboxNear[(size_t)iSlot], &boxFiled = gr_aboxFiled[(size_t)iSlot];
      for (int iAxis = 0; iAxis < 3; iAxis++) {
        bbNear.bb_afMin[iAxis][j] = bEntry ? boxNear.minvect(iAxis + 1) : 1e30f;
        bbNear.bb_afMax[iAxis][j] = bEntry ? boxNear.maxvect(iAxis + 1) : 1e30f;
        bbFiled.bb_afMin[iAxis][j] = bEntry ? boxFiled.minvect(iAxis + 1) : 1e30f;
        bbFiled.bb_afMax[iAxis][j] = bEntry ? boxFiled.maxvect(iAxis + 1) : 1e30f;
      }
      cb.cb_iFirstWord = std::min(cb.cb_iFirstWord, iSlot >> 6);
      cb.cb_iLastWord = std::max(cb.cb_iLastWord, iSlot >> 6);
    }
  }
  return cb;
}

void CSpatialGrid::FindWithinSphere(const FLOAT3D &vCenter, FLOAT fRadius, bool bKnownBoxes,
                                    std::vector<CEntity *> &apenInside) const {
  FLOATaabbox3D boxQuery(vCenter);
  boxQuery.Expand(fRadius);
  const CWithinRadius wr(vCenter, fRadius);
  // The walk below tests filed boxes only, near the origin, where cell bounds are exact and squared
  // distances stay well inside a FLOAT's range; the rest goes the general way.
  constexpr SLONG slExact = 1 << 20;
  CCellRange cr;
  bool bWalk =
      bKnownBoxes && fRadius >= 1e-10f && fRadius <= 1e15f && CellRangeForBox(boxQuery, CellSize, 0, cr);
  for (int i = 0; bWalk && i < 3; i++)
    bWalk = cr.cr_aslMin[i] > -slExact && cr.cr_aslMax[i] < slExact;
  if (!bWalk) {
    Match(boxQuery, bKnownBoxes, apenInside, wr);
    return;
  }
  StartQuery();
  // Squared distances in FLOATs decide a box at once unless they lie this near the radius, where wr (and
  // its rounding) decides: the band is far wider than the rounding of either.
  const DOUBLE dRadiusSquared = (DOUBLE)fRadius * (DOUBLE)fRadius;
  const FLOAT fInside = (FLOAT)(dRadiusSquared * (1.0 - 1e-5));
  const FLOAT fOutside = (FLOAT)(dRadiusSquared * (1.0 + 1e-5));
  const FLOAT fx = vCenter(1), fy = vCenter(2), fz = vCenter(3);
  UQUAD *auqFound = gr_msFound.Words();
  INDEX iFirstWord = (INDEX)gr_aeEntries.size(), iLastWord = -1;
  auto mark = [auqFound](INDEX iSlot, bool bMark) {
    auqFound[(size_t)(iSlot >> 6)] |= UQUAD(bMark) << (iSlot & 63);
  };
  // The test FindMatching makes, by the box as filed.
  auto exact = [&](INDEX iSlot) { return wr(gr_aboxNear[(size_t)iSlot]); };
  // Four entries at a time: bits 0-3 of the masks for those inside and those near the radius.
#if defined(__SSE2__)
  const __m128 avCenter[3] = {_mm_set1_ps(vCenter(1)), _mm_set1_ps(vCenter(2)), _mm_set1_ps(vCenter(3))};
  const __m128 vInside = _mm_set1_ps(fInside), vOutside = _mm_set1_ps(fOutside);
  auto testBlock = [&](const BoxBlock &nb, int &iInsideMask, int &iNearMask) {
    __m128 vSquared = _mm_setzero_ps();
    for (int i = 0; i < 3; i++) {
      // Clamp on the axis (the boxes are finite and not empty), less the centre.
      const __m128 vDelta = _mm_sub_ps(
          _mm_min_ps(_mm_max_ps(avCenter[i], _mm_loadu_ps(nb.bb_afMin[i])), _mm_loadu_ps(nb.bb_afMax[i])),
          avCenter[i]);
      vSquared = _mm_add_ps(vSquared, _mm_mul_ps(vDelta, vDelta));
    }
    iInsideMask = _mm_movemask_ps(_mm_cmple_ps(vSquared, vInside));
    iNearMask = ~(iInsideMask | _mm_movemask_ps(_mm_cmpge_ps(vSquared, vOutside))) & 0xF;
  };
#else
  auto testBlock = [&](const BoxBlock &nb, int &iInsideMask, int &iNearMask) {
    iInsideMask = iNearMask = 0;
    for (int j = 0; j < 4; j++) {
      FLOAT fSquared = 0.0f;
      for (int i = 0; i < 3; i++) {
        const FLOAT fDelta = Clamp(vCenter(i + 1), nb.bb_afMin[i][j], nb.bb_afMax[i][j]) - vCenter(i + 1);
        fSquared += fDelta * fDelta;
      }
      iInsideMask |= (int)(fSquared <= fInside) << j;
      iNearMask |= (int)(!(fSquared <= fInside) && !(fSquared >= fOutside)) << j;
    }
  };
#endif
  PrepareCellBoxes();
  auto testCell = [&](const std::vector<INDEX> &ai) {
    if (ai.empty()) return;
    const CellBoxes &cb = CellBoxesOf(ai);
    iFirstWord = std::min(iFirstWord, cb.cb_iFirstWord);
    iLastWord = std::max(iLastWord, cb.cb_iLastWord);
    for (const BoxBlock &nb : cb.cb_abbNear) {
      int iInsideMask, iNearMask;
      testBlock(nb, iInsideMask, iNearMask);
      for (int j = 0; j < 4; j++)
        mark(nb.bb_aiSlot[j], (iInsideMask >> j) & 1);
      if (iNearMask != 0) [[unlikely]] {
        for (int j = 0; j < 4; j++) {
          if ((iNearMask >> j) & 1) mark(nb.bb_aiSlot[j], exact(nb.bb_aiSlot[j]));
        }
      }
    }
  };
  // Row by row, only the cells the radius can reach: a box within it has its nearest point in one of the
  // cells it is filed in. The reach is that of CWithinRadius::MayHold, with room for the rounding.
  const DOUBLE dReachSquared = wr.wr_dOutside * (1.0 + 1e-3) + 1e-2;
  auto axisSquared = [](DOUBLE dCenter, SLONG slCell) {
    const DOUBLE dMin = (DOUBLE)slCell * CellSize, dMax = dMin + CellSize;
    const DOUBLE d = dCenter < dMin ? dMin - dCenter : dCenter > dMax ? dCenter - dMax : 0.0;
    return d * d;
  };
  gr_fcCells.ForEachRow(cr, [&](SLONG x, SLONG y, SLONG zMin, SLONG zMax, const std::vector<INDEX> *paiRow) {
    const DOUBLE dRest = dReachSquared - axisSquared(fx, x) - axisSquared(fy, y);
    if (!(dRest >= 0.0)) return;
    const DOUBLE dReach = std::sqrt(dRest) * (1.0 + 1e-6) + 1e-3;
    const DOUBLE dFirst = std::floor(((DOUBLE)fz - dReach) / CellSize);
    const DOUBLE dLast = std::floor(((DOUBLE)fz + dReach) / CellSize);
    const SLONG zFirst = dFirst > (DOUBLE)zMin ? (SLONG)dFirst : zMin;
    const SLONG zLast = dLast < (DOUBLE)zMax ? (SLONG)dLast : zMax;
    for (SLONG z = zFirst; z <= zLast; z++)
      testCell(paiRow[z - zMin]);
  });
  if (iLastWord >= 0) gr_msFound.Touched(iFirstWord, iLastWord);
  for (INDEX iSlot : gr_aiLarge)
    gr_msFound.MarkIf(iSlot, exact(iSlot));
  ReadOutFound([&](const Entry &ge) {
    if (!ge.ge_pen->IsDestroyed()) apenInside.push_back(ge.ge_pen);
  });
}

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
  RefreshedGrid(*this).FindWithinSphere(vCenter, fRadius, !CollisionBoxProviderInstalled(), apenInside);
}
