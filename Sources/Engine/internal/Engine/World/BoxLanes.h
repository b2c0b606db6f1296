#pragma once
// Boxes and points as SSE lanes x y z (0), read and written so that a read soon after a write takes its value
// straight from the write. A read that spans parts of several earlier writes waits until they reach the
// cache, and boxes the moves have just worked out are read at once: so a box is read here a coordinate at a
// time, which any write covers, and written whole as two overlapping halves, its first four floats and its
// last four, which cover every read of it that anything makes (a coordinate, a pair, the four from its start
// or the four from its third).
#include <Engine/Math/AABBox.h>

#if defined(__SSE2__)
#include <xmmintrin.h>

// x y z 0, a coordinate at a time.
inline __m128 PointLanes(const FLOAT3D &v) {
  const __m128 vXY = _mm_unpacklo_ps(_mm_load_ss(&v.vector[0]), _mm_load_ss(&v.vector[1]));
  return _mm_movelh_ps(vXY, _mm_load_ss(&v.vector[2]));
}

// Six floats, the first three of vFirst and then of vSecond, as two overlapping halves.
inline void StoreSixLanes(FLOAT *pf, __m128 vFirst, __m128 vSecond) {
  // f2 f2 s0 s0, then f0 f1 f2 s0 and f2 s0 s1 s2.
  const __m128 vMiddle = _mm_shuffle_ps(vFirst, vSecond, _MM_SHUFFLE(0, 0, 2, 2));
  _mm_storeu_ps(pf, _mm_shuffle_ps(vFirst, vMiddle, _MM_SHUFFLE(2, 0, 1, 0)));
  _mm_storeu_ps(pf + 2, _mm_shuffle_ps(vMiddle, vSecond, _MM_SHUFFLE(2, 1, 2, 0)));
}

inline void StoreBoxLanes(FLOATaabbox3D &box, __m128 vMin, __m128 vMax) {
  static_assert(sizeof(FLOATaabbox3D) == 6 * sizeof(FLOAT));
  StoreSixLanes(&box.minvect.vector[0], vMin, vMax);
}

// A point from its lanes, as a pair and a coordinate (as most reads of points take them).
inline void StorePointLanes(FLOAT3D &v, __m128 vLanes) {
  _mm_storel_pi(reinterpret_cast<__m64 *>(&v.vector[0]), vLanes);
  _mm_store_ss(&v.vector[2], _mm_movehl_ps(vLanes, vLanes));
}

// Whether a box given by its corners' lanes is empty (a min above its max), as AABBox::IsEmpty.
inline bool EmptyLanes(__m128 vMin, __m128 vMax) {
  return (_mm_movemask_ps(_mm_cmpgt_ps(vMin, vMax)) & 7) != 0;
}
#endif

// box + v (AABBox::operator+), read a coordinate at a time and written whole: for boxes that come straight
// from a call and are read at once.
inline FLOATaabbox3D MovedBox(const FLOATaabbox3D &box, const FLOAT3D &v) {
#if defined(__SSE2__)
  __m128 vMin = PointLanes(box.minvect), vMax = PointLanes(box.maxvect);
  if (!EmptyLanes(vMin, vMax)) {
    const __m128 vBy = PointLanes(v);
    vMin = _mm_add_ps(vMin, vBy);
    vMax = _mm_add_ps(vMax, vBy);
  }
  FLOATaabbox3D boxMoved;
  StoreBoxLanes(boxMoved, vMin, vMax);
  return boxMoved;
#else
  return box + v;
#endif
}
