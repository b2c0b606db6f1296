#pragma once
// Uniform cells held in one flat array over the region of space that has been filed, for the world's grids:
// a cell is found by arithmetic, not by hashing, and emptied cells keep their storage for the next entry.
#include <Engine/Base/Types.h>
#include <Engine/Math/AABBox.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// A box (not empty) tested against many others, the three axes at once: Touches decides as HasContactWith
// does (touching counts, an empty box touches nothing), TouchesFull the same for a box known not to be empty.
class CBoxProbe {
public:
  explicit CBoxProbe(const FLOATaabbox3D &box) {
#if defined(__SSE2__)
    constexpr FLOAT fHuge = std::numeric_limits<FLOAT>::infinity();
    bp_vMax = _mm_setr_ps(box.maxvect.vector[0], box.maxvect.vector[1], box.maxvect.vector[2], fHuge);
    bp_vMin = _mm_setr_ps(-fHuge, box.minvect.vector[0], box.minvect.vector[1], box.minvect.vector[2]);
#else
    bp_box = box;
#endif
  }
#if defined(__SSE2__)
  // The box by lanes: min0 min1 min2 (any) and (any) max0 max1 max2.
  CBoxProbe(__m128 vLow, __m128 vHigh) {
    constexpr FLOAT fHuge = std::numeric_limits<FLOAT>::infinity();
    // max0 max1 max2 +inf, and -inf min0 min1 min2.
    bp_vMax = _mm_shuffle_ps(vHigh, _mm_shuffle_ps(vHigh, _mm_set1_ps(fHuge), _MM_SHUFFLE(0, 0, 3, 3)),
                             _MM_SHUFFLE(2, 0, 2, 1));
    bp_vMin = _mm_shuffle_ps(_mm_shuffle_ps(_mm_set1_ps(-fHuge), vLow, _MM_SHUFFLE(0, 0, 0, 0)), vLow,
                             _MM_SHUFFLE(2, 1, 2, 0));
  }
#endif
  bool TouchesFull(const FLOATaabbox3D &box) const {
#if defined(__SSE2__)
    // Lanes: min0 min1 min2 max0 against this max (the last lane against +inf), and min2 max0 max1 max2
    // against this min (the first against -inf); NaN misses nothing, as in HasContactWith.
    const __m128 vLow = _mm_loadu_ps(&box.minvect.vector[0]);
    const __m128 vHigh = _mm_loadu_ps(&box.minvect.vector[2]);
    return _mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(bp_vMax, vLow), _mm_cmplt_ps(vHigh, bp_vMin))) == 0;
#else
    for (int i = 0; i < 3; i++) {
      if (bp_box.maxvect[i] < box.minvect[i] || box.maxvect[i] < bp_box.minvect[i]) return false;
    }
    return true;
#endif
  }
  bool Touches(const FLOATaabbox3D &box) const {
#if defined(__SSE2__)
    const __m128 vLow = _mm_loadu_ps(&box.minvect.vector[0]);
    const __m128 vHigh = _mm_loadu_ps(&box.minvect.vector[2]);
    const __m128 vMiss = _mm_or_ps(_mm_cmplt_ps(bp_vMax, vLow), _mm_cmplt_ps(vHigh, bp_vMin));
    // Empty: a max below its min (max0 max1 max2 against min0 min1 min2; the last lane left out).
    const __m128 vEmpty = _mm_cmplt_ps(_mm_shuffle_ps(vHigh, vHigh, _MM_SHUFFLE(3, 3, 2, 1)), vLow);
    return (_mm_movemask_ps(vMiss) | (_mm_movemask_ps(vEmpty) & 7)) == 0;
#else
    return bp_box.HasContactWith(box);
#endif
  }

private:
  static_assert(sizeof(FLOATaabbox3D) == 6 * sizeof(FLOAT) &&
                offsetof(FLOATaabbox3D, maxvect) == 3 * sizeof(FLOAT));
#if defined(__SSE2__)
  __m128 bp_vMax, bp_vMin;
#else
  FLOATaabbox3D bp_box;
#endif
};

// The cells a box covers, inclusive, by integer coordinates.
struct CCellRange {
  SLONG cr_aslMin[3] = {0, 0, 0};
  SLONG cr_aslMax[3] = {-1, -1, -1};
  bool operator==(const CCellRange &other) const = default;
};

// The cells of the box for cells of fCellSize; false when the box is empty, not finite, too far out for SLONG
// or (with ctMaxPerAxis above 0) spans more than that on an axis.
inline bool CellRangeForBox(const FLOATaabbox3D &box, FLOAT fCellSize, INDEX ctMaxPerAxis, CCellRange &cr) {
  if (box.IsEmpty()) return false;
  // The floors must lie within a billion cells: floor(d) > -1e9 exactly when d >= -999999999.
  constexpr DOUBLE dFarCell = 1e9;
  for (int i = 0; i < 3; i++) {
    const DOUBLE dMin = (DOUBLE)box.minvect[i] / fCellSize;
    const DOUBLE dMax = (DOUBLE)box.maxvect[i] / fCellSize;
    // Also rejects infinities and NaN, which no cell can hold.
    if (!(dMin >= 1.0 - dFarCell && dMax < dFarCell)) return false;
    // Floors by truncation, within SLONG here.
    const SLONG slMinTruncated = (SLONG)dMin, slMaxTruncated = (SLONG)dMax;
    const SLONG slMin = (DOUBLE)slMinTruncated > dMin ? slMinTruncated - 1 : slMinTruncated;
    const SLONG slMax = (DOUBLE)slMaxTruncated > dMax ? slMaxTruncated - 1 : slMaxTruncated;
    if (ctMaxPerAxis > 0 && !((long long)slMax - (long long)slMin < (long long)ctMaxPerAxis)) return false;
    cr.cr_aslMin[i] = slMin;
    cr.cr_aslMax[i] = slMax;
  }
  return true;
}

template <class Item> class CFlatCells {
public:
  // Regions of more cells than this are not made; what lies outside goes to the owner's list of the large.
  static constexpr INDEX MaxCells = 1 << 17;

  void Clear() {
    fc_aaCells.clear();
    fc_crRegion = CCellRange();
  }
  bool Covers(const CCellRange &cr) const {
    for (int i = 0; i < 3; i++) {
      if (cr.cr_aslMin[i] < fc_crRegion.cr_aslMin[i] || cr.cr_aslMax[i] > fc_crRegion.cr_aslMax[i])
        return false;
    }
    return true;
  }
  // Grows the region (at least doubling what it grows on an axis, so that a run of growing boxes costs
  // little, but not beyond pcrLimit where given, unless the range itself lies beyond it) to cover the range;
  // the items are handed back to fnRefile to be filed again. False when too large.
  template <class Refile>
  bool GrowToCover(const CCellRange &cr, const CCellRange *pcrLimit, Refile fnRefile) {
    CCellRange crNew = cr;
    if (!fc_aaCells.empty()) {
      for (int i = 0; i < 3; i++) {
        const SLONG slOldMin = fc_crRegion.cr_aslMin[i], slOldMax = fc_crRegion.cr_aslMax[i];
        const SLONG slSize = slOldMax - slOldMin + 1;
        crNew.cr_aslMin[i] = std::min(
            slOldMin, cr.cr_aslMin[i] < slOldMin ? std::min(cr.cr_aslMin[i], slOldMin - slSize) : slOldMin);
        crNew.cr_aslMax[i] = std::max(
            slOldMax, cr.cr_aslMax[i] > slOldMax ? std::max(cr.cr_aslMax[i], slOldMax + slSize) : slOldMax);
      }
    } else {
      // A first region with a little room around the first box.
      for (int i = 0; i < 3; i++) {
        crNew.cr_aslMin[i] -= 2;
        crNew.cr_aslMax[i] += 2;
      }
    }
    if (pcrLimit != nullptr) {
      for (int i = 0; i < 3; i++) {
        crNew.cr_aslMin[i] = std::min(
            std::max(crNew.cr_aslMin[i], pcrLimit->cr_aslMin[i]),
            std::min(cr.cr_aslMin[i], fc_aaCells.empty() ? cr.cr_aslMin[i] : fc_crRegion.cr_aslMin[i]));
        crNew.cr_aslMax[i] = std::max(
            std::min(crNew.cr_aslMax[i], pcrLimit->cr_aslMax[i]),
            std::max(cr.cr_aslMax[i], fc_aaCells.empty() ? cr.cr_aslMax[i] : fc_crRegion.cr_aslMax[i]));
      }
    }
    DOUBLE dCells = 1.0;
    for (int i = 0; i < 3; i++)
      dCells *= (DOUBLE)crNew.cr_aslMax[i] - (DOUBLE)crNew.cr_aslMin[i] + 1.0;
    if (dCells > (DOUBLE)MaxCells) {
      // Not doubled, just what is asked.
      crNew = fc_crRegion;
      if (fc_aaCells.empty()) crNew = cr;
      dCells = 1.0;
      for (int i = 0; i < 3; i++) {
        crNew.cr_aslMin[i] = std::min(crNew.cr_aslMin[i], cr.cr_aslMin[i]);
        crNew.cr_aslMax[i] = std::max(crNew.cr_aslMax[i], cr.cr_aslMax[i]);
        dCells *= (DOUBLE)crNew.cr_aslMax[i] - (DOUBLE)crNew.cr_aslMin[i] + 1.0;
      }
      if (dCells > (DOUBLE)MaxCells) return false;
    }
    std::vector<std::vector<Item>> aaOld;
    aaOld.swap(fc_aaCells);
    fc_crRegion = crNew;
    for (int i = 0; i < 3; i++)
      fc_aslSize[i] = crNew.cr_aslMax[i] - crNew.cr_aslMin[i] + 1;
    fc_aaCells.resize((size_t)dCells);
    fnRefile();
    return true;
  }
  // Empties the cells and takes the region of other cells (to be filed as they are).
  template <class OtherItem> void TakeRegionOf(const CFlatCells<OtherItem> &fcOther) {
    fc_aaCells.clear();
    fc_crRegion = fcOther.fc_crRegion;
    for (int i = 0; i < 3; i++)
      fc_aslSize[i] = fcOther.fc_aslSize[i];
    fc_aaCells.resize(fcOther.fc_aaCells.size());
  }
  std::vector<Item> &Cell(SLONG x, SLONG y, SLONG z) { return fc_aaCells[Index(x, y, z)]; }
  // The cells of the region, and a cell's place among them (which growing the region changes).
  size_t CellCount() const { return fc_aaCells.size(); }
  size_t PlaceOf(const std::vector<Item> &aCell) const { return (size_t)(&aCell - fc_aaCells.data()); }
  // Calls fn with every cell of the range that lies in the region.
  template <class Function> void ForEachCell(const CCellRange &cr, Function fn) const {
    ForEachCellAt(cr, [&fn](SLONG, SLONG, SLONG, const std::vector<Item> &a) { fn(a); });
  }
  // The same, with the cell's coordinates: fn(x, y, z, cell).
  template <class Function> void ForEachCellAt(const CCellRange &cr, Function fn) const {
    ForEachRow(cr, [&fn](SLONG x, SLONG y, SLONG zMin, SLONG zMax, const std::vector<Item> *pRow) {
      for (SLONG z = zMin; z <= zMax; z++)
        fn(x, y, z, pRow[z - zMin]);
    });
  }
  // The range's cells in the region row by row: fn(x, y, zMin, zMax, pRow) for each row along z, pRow
  // pointing at the cell (x, y, zMin) and the row's later cells following it.
  template <class Function> void ForEachRow(const CCellRange &cr, Function fn) const {
    if (fc_aaCells.empty()) return;
    SLONG aslMin[3], aslMax[3];
    for (int i = 0; i < 3; i++) {
      aslMin[i] = std::max(cr.cr_aslMin[i], fc_crRegion.cr_aslMin[i]);
      aslMax[i] = std::min(cr.cr_aslMax[i], fc_crRegion.cr_aslMax[i]);
      if (aslMin[i] > aslMax[i]) return;
    }
    for (SLONG x = aslMin[0]; x <= aslMax[0]; x++) {
      for (SLONG y = aslMin[1]; y <= aslMax[1]; y++)
        fn(x, y, aslMin[2], aslMax[2], &fc_aaCells[Index(x, y, aslMin[2])]);
    }
  }
  // Calls fn with every cell of the range, the range lying in the region.
  template <class Function> void ForEachCellMutable(const CCellRange &cr, Function fn) {
    for (SLONG x = cr.cr_aslMin[0]; x <= cr.cr_aslMax[0]; x++) {
      for (SLONG y = cr.cr_aslMin[1]; y <= cr.cr_aslMax[1]; y++) {
        for (SLONG z = cr.cr_aslMin[2]; z <= cr.cr_aslMax[2]; z++)
          fn(fc_aaCells[Index(x, y, z)]);
      }
    }
  }

  // Calls fn with the place of every cell of the range (see PlaceOf), the range lying in the region, in the
  // order of ForEachCellMutable.
  template <class Function> void ForEachPlace(const CCellRange &cr, Function fn) const {
    const size_t ctY = (size_t)fc_aslSize[1], ctZ = (size_t)fc_aslSize[2];
    const SLONG slY = cr.cr_aslMax[1] - cr.cr_aslMin[1], slZ = cr.cr_aslMax[2] - cr.cr_aslMin[2];
    size_t iRow = Index(cr.cr_aslMin[0], cr.cr_aslMin[1], cr.cr_aslMin[2]);
    for (SLONG x = cr.cr_aslMin[0]; x <= cr.cr_aslMax[0]; x++, iRow += ctY * ctZ) {
      for (SLONG y = 0; y <= slY; y++) {
        for (SLONG z = 0; z <= slZ; z++)
          fn(iRow + (size_t)y * ctZ + (size_t)z);
      }
    }
  }
  std::vector<Item> &CellAtPlace(size_t iPlace) { return fc_aaCells[iPlace]; }
  // The place of a cell of the region.
  size_t PlaceAt(SLONG x, SLONG y, SLONG z) const { return Index(x, y, z); }
  // Calls fn with every cell of the region.
  template <class Function> void ForEachStoredCell(Function fn) {
    for (std::vector<Item> &a : fc_aaCells)
      fn(a);
  }

private:
  template <class OtherItem> friend class CFlatCells;
  std::vector<std::vector<Item>> fc_aaCells;
  CCellRange fc_crRegion;
  SLONG fc_aslSize[3] = {0, 0, 0};

  size_t Index(SLONG x, SLONG y, SLONG z) const {
    return ((size_t)(x - fc_crRegion.cr_aslMin[0]) * (size_t)fc_aslSize[1] +
            (size_t)(y - fc_crRegion.cr_aslMin[1])) *
               (size_t)fc_aslSize[2] +
           (size_t)(z - fc_crRegion.cr_aslMin[2]);
  }
};

// A set of small indices marked during one query and read out in increasing order, each once, at a cost
// that follows the words touched; reading out leaves it clear for the next query.
class CMarkedSet {
public:
  void Resize(size_t ctIndices) { ms_auq.resize((ctIndices + 63) / 64, 0); }
  void Reset(size_t ctIndices) {
    ms_auq.assign((ctIndices + 63) / 64, 0);
    Start();
  }
  void Start() {
    ms_iFirstWord = (INDEX)ms_auq.size();
    ms_iLastWord = -1;
  }
  void Mark(INDEX i) {
    const INDEX iWord = i >> 6;
    ms_auq[(size_t)iWord] |= UQUAD(1) << (i & 63);
    if (iWord < ms_iFirstWord) ms_iFirstWord = iWord;
    if (iWord > ms_iLastWord) ms_iLastWord = iWord;
  }
  bool IsMarked(INDEX i) const { return (ms_auq[(size_t)(i >> 6)] >> (i & 63)) & 1u; }
  // Clears the marks without reading them out.
  void Forget() {
    for (INDEX iWord = ms_iFirstWord; iWord <= ms_iLastWord; iWord++)
      ms_auq[(size_t)iWord] = 0;
    Start();
  }
  // Marks i when bMark, without a branch on it.
  void MarkIf(INDEX i, bool bMark) {
    const INDEX iWord = i >> 6;
    ms_auq[(size_t)iWord] |= UQUAD(bMark) << (i & 63);
    ms_iFirstWord = std::min(ms_iFirstWord, iWord);
    ms_iLastWord = std::max(ms_iLastWord, iWord);
  }
  // For a query marking many at once, branch-free: the words, marked directly, then the span of words the
  // marks lie in told by Touched.
  UQUAD *Words() { return ms_auq.data(); }
  void Touched(INDEX iFirstWord, INDEX iLastWord) {
    ms_iFirstWord = std::min(ms_iFirstWord, iFirstWord);
    ms_iLastWord = std::max(ms_iLastWord, iLastWord);
  }
  // Calls fn with every marked index in order and clears the marks.
  template <class Function> void ReadOut(Function fn) {
    for (INDEX iWord = ms_iFirstWord; iWord <= ms_iLastWord; iWord++) {
      UQUAD uq = ms_auq[(size_t)iWord];
      ms_auq[(size_t)iWord] = 0;
      while (uq != 0) {
        fn(iWord * 64 + (INDEX)__builtin_ctzll(uq));
        uq &= uq - 1;
      }
    }
    Start();
  }

private:
  std::vector<UQUAD> ms_auq;
  INDEX ms_iFirstWord = 0, ms_iLastWord = -1;
};

// One piece of a walk along a segment through the cells: marks in msNew each index the cells of the range
// hold (and those of aiEvery, with the first piece) that msWalked has not marked yet, and marks it there too.
inline void TakeNewIndices(const CFlatCells<INDEX> &fc, const CCellRange &cr, bool bFirst,
                           const std::vector<INDEX> &aiEvery, CMarkedSet &msWalked, CMarkedSet &msNew) {
  auto take = [&](INDEX i) {
    if (msWalked.IsMarked(i)) return;
    msWalked.Mark(i);
    msNew.Mark(i);
  };
  fc.ForEachCell(cr, [&](const std::vector<INDEX> &ai) {
    for (INDEX i : ai)
      take(i);
  });
  if (bFirst) {
    for (INDEX i : aiEvery)
      take(i);
  }
}
