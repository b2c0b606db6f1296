#pragma once
// Shared by the grids: a segment walked as short pieces, so that a long ray visits the cells along it and not
// every cell of its bounding box.
#include <Engine/Math/AABBox.h>

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A margin around each piece that covers the rounding of the exact tests done afterwards.
constexpr FLOAT SEGMENT_PIECE_MARGIN = 0.1f;
// Longer segments (in cells) are not walked; their callers fall back to the segment's bounding box.
constexpr INDEX SEGMENT_MAX_PIECES = 4096;

// Calls fnPiece with the box of each piece of the segment from vFrom to vTo, no piece longer than fCellSize,
// grown by fGrow and the margin. False, without calling it, when the segment is too long or not finite.
template <class Function>
bool ForEachSegmentPiece(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fCellSize, FLOAT fGrow,
                         Function fnPiece) {
  const FLOAT3D vDelta = vTo - vFrom;
  const FLOAT fPieces = std::ceil(vDelta.Length() / fCellSize);
  if (!(fPieces <= (FLOAT)SEGMENT_MAX_PIECES) || !(fGrow >= 0.0f && fGrow < 1e30f)) return false;
  const INDEX ctPieces = fPieces < 1.0f ? 1 : (INDEX)fPieces;
  // Each piece starts exactly where the one before ended, so together they cover the segment.
  FLOAT3D vStart = vFrom;
  for (INDEX i = 1; i <= ctPieces; i++) {
    const FLOAT3D vEnd = i == ctPieces ? vTo : vFrom + vDelta * ((FLOAT)i / (FLOAT)ctPieces);
    FLOATaabbox3D box(vStart, vEnd);
    box.Expand(fGrow + SEGMENT_PIECE_MARGIN);
    fnPiece(box);
    vStart = vEnd;
  }
  return true;
}

// Tells when the segment from vFrom to vTo plainly stays more than fGrow away from a box on some axis: the
// box is grown by a margin far above the rounding of the exact tests, so a segment that one of them finds
// touching the box is never said to miss it. Made once per segment for the many boxes along it.
class CSegmentBoxTest {
public:
  CSegmentBoxTest(const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fGrow) {
    for (int i = 0; i < 3; i++) {
      sbt_adFrom[i] = vFrom[i];
      const DOUBLE dDelta = (DOUBLE)vTo[i] - (DOUBLE)vFrom[i];
      sbt_abAlong[i] = dDelta != 0.0;
      sbt_adInverse[i] = sbt_abAlong[i] ? 1.0 / dDelta : 0.0;
      sbt_adMargin[i] =
          (DOUBLE)fGrow + 1e-2 + 1e-4 * (std::fabs((DOUBLE)vFrom[i]) + std::fabs((DOUBLE)vTo[i]));
    }
#if defined(__SSE2__)
    // FLOATs do where the segment is not far out and no inverse is near overflowing: their rounding is then
    // far below the margins.
    FLOAT afFrom[4] = {}, afInverse[4] = {}, afMargin[4] = {};
    SLONG aslAlong[4] = {}, aslFixed[4] = {};
    for (int i = 0; i < 3; i++) {
      const DOUBLE dDelta = (DOUBLE)vTo[i] - (DOUBLE)vFrom[i];
      if (!(std::fabs(vFrom[i]) < 1e7f && std::fabs(vTo[i]) < 1e7f && fGrow < 1e7f) ||
          (sbt_abAlong[i] && !(std::fabs(dDelta) > 1e-20))) {
        sbt_bQuick = false;
      }
      afFrom[i] = vFrom[i];
      afInverse[i] = (FLOAT)sbt_adInverse[i];
      afMargin[i] = (FLOAT)sbt_adMargin[i];
      aslAlong[i] = sbt_abAlong[i] ? -1 : 0;
      aslFixed[i] = sbt_abAlong[i] ? 0 : -1;
    }
    sbt_vFrom = _mm_loadu_ps(afFrom);
    sbt_vInverse = _mm_loadu_ps(afInverse);
    sbt_vMargin = _mm_loadu_ps(afMargin);
    sbt_vAlong = _mm_castsi128_ps(_mm_loadu_si128((const __m128i *)aslAlong));
    sbt_vFixed = _mm_castsi128_ps(_mm_loadu_si128((const __m128i *)aslFixed));
    for (int i = 0; i < 3; i++) {
      sbt_avFrom4[i] = _mm_set1_ps(afFrom[i]);
      sbt_avInverse4[i] = _mm_set1_ps(afInverse[i]);
      sbt_avMargin4[i] = _mm_set1_ps(afMargin[i]);
    }
#endif
  }
  // Whether MayTouchFour can be asked.
  bool TestsFour() const {
#if defined(__SSE2__)
    return sbt_bQuick;
#else
    return false;
#endif
  }
#if defined(__SSE2__)
  // MayTouch for four finite boxes given by axis (afMin[axis][box]): bit j of the answer for box j.
  int MayTouchFour(const FLOAT (&afMin)[3][4], const FLOAT (&afMax)[3][4]) const {
    const __m128 vSign = _mm_set1_ps(-0.0f), vZero = _mm_setzero_ps();
    __m128 vEnter = vZero, vLeave = _mm_set1_ps(1.0f), vOff = vZero;
    for (int i = 0; i < 3; i++) {
      const __m128 vMin = _mm_loadu_ps(afMin[i]), vMax = _mm_loadu_ps(afMax[i]);
      const __m128 vMargin = _mm_add_ps(
          sbt_avMargin4[i],
          _mm_mul_ps(_mm_set1_ps(1e-4f), _mm_add_ps(_mm_andnot_ps(vSign, vMin), _mm_andnot_ps(vSign, vMax))));
      const __m128 vLow = _mm_sub_ps(_mm_sub_ps(vMin, vMargin), sbt_avFrom4[i]);
      const __m128 vHigh = _mm_sub_ps(_mm_add_ps(vMax, vMargin), sbt_avFrom4[i]);
      if (sbt_abAlong[i]) {
        const __m128 v0 = _mm_mul_ps(vLow, sbt_avInverse4[i]), v1 = _mm_mul_ps(vHigh, sbt_avInverse4[i]);
        vEnter = _mm_max_ps(vEnter, _mm_min_ps(v0, v1));
        vLeave = _mm_min_ps(vLeave, _mm_max_ps(v0, v1));
      } else {
        vOff = _mm_or_ps(vOff, _mm_or_ps(_mm_cmplt_ps(vZero, vLow), _mm_cmpgt_ps(vZero, vHigh)));
      }
    }
    return _mm_movemask_ps(
        _mm_andnot_ps(_mm_or_ps(vOff, _mm_cmpgt_ps(vEnter, vLeave)), _mm_castsi128_ps(_mm_set1_epi32(-1))));
  }
#endif
  bool MayTouch(const FLOATaabbox3D &box) const {
#if defined(__SSE2__)
    if (sbt_bQuick) {
      // A box's six FLOATs read as its minimum with one more and, from its third, its maximum with one
      // less.
      static_assert(sizeof(FLOATaabbox3D) == 6 * sizeof(FLOAT));
      const FLOAT *pf = &box.minvect(1);
      const __m128 vMin = _mm_loadu_ps(pf);
      __m128 vMax = _mm_loadu_ps(pf + 2);
      vMax = _mm_shuffle_ps(vMax, vMax, _MM_SHUFFLE(0, 3, 2, 1));
      const __m128 vSign = _mm_set1_ps(-0.0f);
      const __m128 vAbsMin = _mm_andnot_ps(vSign, vMin), vAbsMax = _mm_andnot_ps(vSign, vMax);
      const __m128 vFar = _mm_set1_ps(1e30f);
      // Empty, far out or not finite: the exact reckoning below.
      if (_mm_movemask_ps(_mm_and_ps(_mm_and_ps(_mm_cmplt_ps(vAbsMin, vFar), _mm_cmplt_ps(vAbsMax, vFar)),
                                     _mm_cmple_ps(vMin, vMax))) == 0xF) {
        return QuickMayTouch(vMin, vMax, _mm_add_ps(vAbsMin, vAbsMax));
      }
    }
#endif
    if (box.IsEmpty()) return true;
    DOUBLE dEnter = 0.0, dLeave = 1.0;
    for (int i = 0; i < 3; i++) {
      const DOUBLE dBoxMin = box.minvect[i], dBoxMax = box.maxvect[i];
      const DOUBLE dMargin = sbt_adMargin[i] + 1e-4 * (std::fabs(dBoxMin) + std::fabs(dBoxMax));
      const DOUBLE dMin = dBoxMin - dMargin - sbt_adFrom[i], dMax = dBoxMax + dMargin - sbt_adFrom[i];
      if (!sbt_abAlong[i]) {
        if (0.0 < dMin || 0.0 > dMax) return false;
        continue;
      }
      const DOUBLE d0 = dMin * sbt_adInverse[i], d1 = dMax * sbt_adInverse[i];
      dEnter = std::max(dEnter, std::min(d0, d1));
      dLeave = std::min(dLeave, std::max(d0, d1));
    }
    // Not finite (NaN): kept.
    return !(dEnter > dLeave);
  }

private:
  DOUBLE sbt_adFrom[3], sbt_adInverse[3], sbt_adMargin[3];
  bool sbt_abAlong[3];
#if defined(__SSE2__)
  bool sbt_bQuick = true;
  // By axis in the first three lanes: the start, the inverse of the motion, the margin, and masks of the
  // axes moved along and of those not.
  __m128 sbt_vFrom, sbt_vInverse, sbt_vMargin, sbt_vAlong, sbt_vFixed;
  // The same by axis, in every lane.
  __m128 sbt_avFrom4[3], sbt_avInverse4[3], sbt_avMargin4[3];

  // MayTouch for a finite box, the three axes at once; vAbsSum holds the sums of its bounds' magnitudes.
  bool QuickMayTouch(__m128 vMin, __m128 vMax, __m128 vAbsSum) const {
    const __m128 vMargin = _mm_add_ps(sbt_vMargin, _mm_mul_ps(_mm_set1_ps(1e-4f), vAbsSum));
    const __m128 vLow = _mm_sub_ps(_mm_sub_ps(vMin, vMargin), sbt_vFrom);
    const __m128 vHigh = _mm_sub_ps(_mm_add_ps(vMax, vMargin), sbt_vFrom);
    const __m128 vZero = _mm_setzero_ps();
    // On an axis it does not move along, the segment lies within the box's span or misses it.
    const __m128 vOff = _mm_or_ps(_mm_cmplt_ps(vZero, vLow), _mm_cmpgt_ps(vZero, vHigh));
    if (_mm_movemask_ps(_mm_and_ps(vOff, sbt_vFixed)) != 0) return false;
    const __m128 v0 = _mm_mul_ps(vLow, sbt_vInverse), v1 = _mm_mul_ps(vHigh, sbt_vInverse);
    // The other axes (and the fourth lane) span every fraction.
    const __m128 vHuge = _mm_set1_ps(1e38f);
    __m128 vEnter = _mm_or_ps(_mm_and_ps(sbt_vAlong, _mm_min_ps(v0, v1)),
                              _mm_andnot_ps(sbt_vAlong, _mm_sub_ps(vZero, vHuge)));
    __m128 vLeave = _mm_or_ps(_mm_and_ps(sbt_vAlong, _mm_max_ps(v0, v1)), _mm_andnot_ps(sbt_vAlong, vHuge));
    vEnter = _mm_max_ps(vEnter, _mm_movehl_ps(vEnter, vEnter));
    vEnter = _mm_max_ss(_mm_max_ss(vEnter, _mm_shuffle_ps(vEnter, vEnter, _MM_SHUFFLE(1, 1, 1, 1))), vZero);
    vLeave = _mm_min_ps(vLeave, _mm_movehl_ps(vLeave, vLeave));
    vLeave = _mm_min_ss(_mm_min_ss(vLeave, _mm_shuffle_ps(vLeave, vLeave, _MM_SHUFFLE(1, 1, 1, 1))),
                        _mm_set_ss(1.0f));
    return !(_mm_cvtss_f32(vEnter) > _mm_cvtss_f32(vLeave));
  }
#endif
};
