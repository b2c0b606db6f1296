#pragma once
// A box swept against axis-aligned boxes by their planes' distances, in lanes: the shortcut of
// SweepBoxAgainstHull and SweepBoxAgainstBox (World/Physics.cpp), for the sweeps that test many boxes in
// turn.
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Functions.h>

#include <emmintrin.h>
#include <xmmintrin.h>

#include <limits>

// The sweep against the six planes of an axis-aligned box in BoxPlanes order (+x, -x, +y, -y, +z, -z), from
// their distances: vPlus those of +x, +y, +z, vMinus those of -x, -y, -z (the fourth lanes unused). For a
// normal of one +-1 and two zeros of either sign, the dot product from 0 that CPlaneSweep works out comes to
// 0 + v or 0 - v of that coordinate when every coordinate is finite: the zero products are zeros, and adding
// a zero changes neither a nonzero sum nor +0. The box's reach comes to that coordinate's half size likewise,
// unless that is -0. So the distances are CPlaneSweep's bit for bit, and the planes are taken as it takes
// them in order: the first of the latest entering planes, the earliest exit, the first of the deepest planes.
// The index of the plane hit (fFraction set), iAxisMiss, or iAxisUnsure when the box is empty, a half size
// is -0 or a distance is not finite (as one is when any input is not): the general sweep decides those.
constexpr int iAxisMiss = -1;
constexpr int iAxisUnsure = -2;

// The index in BoxPlanes order of the first plane whose bit is set, from the bits of +x, +y, +z (iPlus) and
// of -x, -y, -z (iMinus); 6 for none.
inline int FirstAxisPlane(int iPlus, int iMinus) {
  return Min(2 * __builtin_ctz((unsigned)iPlus | 8u), 2 * __builtin_ctz((unsigned)iMinus | 8u) + 1);
}

// What depends only on the swept box and the move is worked out once, for a run of boxes swept against.
class CAxisSweep {
public:
  [[gnu::always_inline]] CAxisSweep(const FLOATaabbox3D &boxStart, const FLOAT3D &vMove) : as_vMove(vMove) {
    static_assert(sizeof(FLOATaabbox3D) == 6 * sizeof(FLOAT));
    const FLOAT *pfBox = &boxStart.minvect.vector[0];
    const __m128 vMin = _mm_loadu_ps(pfBox);
    const __m128 vUpper = _mm_loadu_ps(pfBox + 2);
    const __m128 vMax = _mm_shuffle_ps(vUpper, vUpper, _MM_SHUFFLE(3, 3, 2, 1));
    const __m128 zero = _mm_setzero_ps();
    const __m128 half = _mm_set1_ps(0.5f);
    // Center() and HalfSize() of a box that is not empty, halving as dividing by 2 does.
    as_c = _mm_mul_ps(_mm_add_ps(vMin, vMax), half);
    as_h = _mm_mul_ps(_mm_sub_ps(vMax, vMin), half);
    as_m = _mm_movelh_ps(_mm_loadl_pi(zero, reinterpret_cast<const __m64 *>(&vMove.vector[0])),
                         _mm_load_ss(&vMove.vector[2]));
  }
  // The box whose planes' distances are vPlus and vMinus.
  [[gnu::always_inline]] int Against(__m128 vPlus, __m128 vMinus, FLOAT &fFraction) const {
    const __m128 zero = _mm_setzero_ps();
    const __m128 c = as_c, h = as_h, m = as_m;
    const FLOAT3D &vMove = as_vMove;
    // Lanes 0 to 2 for the three axes; the fourth lanes hold nothing.
    const __m128 d0Plus = _mm_sub_ps(_mm_sub_ps(_mm_add_ps(zero, c), vPlus), h);
    const __m128 d0Minus = _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(zero, c), vMinus), h);
    const __m128 d1Plus = _mm_add_ps(d0Plus, _mm_add_ps(zero, m));
    const __m128 d1Minus = _mm_add_ps(d0Minus, _mm_sub_ps(zero, m));
    // A sum of them is finite when every one is (or it overflowed: the general sweep will do).
    const __m128 vSum = _mm_add_ps(_mm_add_ps(d0Plus, d1Plus), _mm_add_ps(d0Minus, d1Minus));
    const __m128 vNotFinite = _mm_cmpunord_ps(_mm_sub_ps(vSum, vSum), zero);
    // A half size with its sign set is -0 or one of an empty box.
    if ((_mm_movemask_ps(_mm_or_ps(vNotFinite, h)) & 7) != 0) return iAxisUnsure;

    // Wholly in front of a plane: a miss.
    const int iFront = _mm_movemask_ps(_mm_and_ps(_mm_cmpgt_ps(d0Plus, zero), _mm_cmpge_ps(d1Plus, zero))) |
                       _mm_movemask_ps(_mm_and_ps(_mm_cmpgt_ps(d0Minus, zero), _mm_cmpge_ps(d1Minus, zero)));
    if ((iFront & 7) != 0) return iAxisMiss;

    const __m128 vAxes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    auto select = [](__m128 mask, __m128 a, __m128 b) {
      return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    };
    // Every lane the greatest (least) of the four.
    auto spreadMax = [](__m128 x) {
      x = _mm_max_ps(x, _mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 0, 3, 2)));
      return _mm_max_ps(x, _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1)));
    };
    auto spreadMin = [](__m128 x) {
      x = _mm_min_ps(x, _mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 0, 3, 2)));
      return _mm_min_ps(x, _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1)));
    };
    const __m128 vLowest = _mm_set1_ps(-std::numeric_limits<FLOAT>::infinity());
    const __m128 vEnterPlus = _mm_and_ps(_mm_cmpgt_ps(d0Plus, zero), vAxes);
    const __m128 vEnterMinus = _mm_and_ps(_mm_cmpgt_ps(d0Minus, zero), vAxes);
    if (_mm_movemask_ps(_mm_or_ps(vEnterPlus, vEnterMinus)) != 0) {
      // Entering planes have d0 > 0 > d1, so t lies in [+0, 1] and the equal ones are equal bit for bit.
      const __m128 tPlus = _mm_div_ps(d0Plus, _mm_sub_ps(d0Plus, d1Plus));
      const __m128 tMinus = _mm_div_ps(d0Minus, _mm_sub_ps(d0Minus, d1Minus));
      const __m128 ePlus = select(vEnterPlus, tPlus, vLowest), eMinus = select(vEnterMinus, tMinus, vLowest);
      const __m128 vEnter = spreadMax(_mm_max_ps(ePlus, eMinus));
      // The leaving planes: d0 <= 0 < d1. Only the exit's value counts, not which zero it is.
      const __m128 vHighest = _mm_set1_ps(std::numeric_limits<FLOAT>::infinity());
      const __m128 xPlus = _mm_andnot_ps(vEnterPlus, _mm_and_ps(_mm_cmpgt_ps(d1Plus, zero), vAxes));
      const __m128 xMinus = _mm_andnot_ps(vEnterMinus, _mm_and_ps(_mm_cmpgt_ps(d1Minus, zero), vAxes));
      const __m128 vExit =
          spreadMin(_mm_min_ps(select(xPlus, tPlus, vHighest), select(xMinus, tMinus, vHighest)));
      const FLOAT fEnter = _mm_cvtss_f32(vEnter);
      if (fEnter > Min(1.0f, _mm_cvtss_f32(vExit))) return iAxisMiss;
      fFraction = fEnter;
      return FirstAxisPlane(_mm_movemask_ps(_mm_cmpeq_ps(ePlus, vEnter)),
                            _mm_movemask_ps(_mm_cmpeq_ps(eMinus, vEnter)));
    }
    // Started inside: the first of the deepest planes, if any lies deeper than -3e38, stops a move that goes
    // deeper through it (its normal's dot product with the move is that coordinate of the move, or minus it).
    const __m128 dPlus = select(vAxes, d0Plus, vLowest), dMinus = select(vAxes, d0Minus, vLowest);
    const __m128 vDeepest = spreadMax(_mm_max_ps(dPlus, dMinus));
    if (!(_mm_cvtss_f32(vDeepest) > -3e38f)) return iAxisMiss;
    const int iDeepest = FirstAxisPlane(_mm_movemask_ps(_mm_cmpeq_ps(dPlus, vDeepest)),
                                        _mm_movemask_ps(_mm_cmpeq_ps(dMinus, vDeepest)));
    const FLOAT fMove = vMove.vector[iDeepest / 2];
    if (!((iDeepest & 1) == 0 ? fMove < 0.0f : fMove > 0.0f)) return iAxisMiss;
    fFraction = 0.0f;
    return iDeepest;
  }

private:
  __m128 as_c, as_h, as_m;
  const FLOAT3D &as_vMove;
};
