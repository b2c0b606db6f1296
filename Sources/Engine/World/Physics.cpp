#include <Engine/World/AxisSweep.h>
#include <Engine/World/BoxLanes.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Physics.h>

#include <immintrin.h>

#include <algorithm>
#include <limits>

namespace {

constexpr INDEX ctMaxSlides = 4;

inline FLOAT3D HalfSize(const FLOATaabbox3D &box) {
  return box.Size() * 0.5f;
}

// How far a box's faces reach out along a normal from its centre.
inline FLOAT Support(const FLOAT3D &vHalf, const FLOAT3D &n) {
  return Abs(n(1)) * vHalf(1) + Abs(n(2)) * vHalf(2) + Abs(n(3)) * vHalf(3);
}

// Whether the swept box lies wholly in front of the plane grown by fGrow (then it misses the hull), worked
// out as CPlaneSweep works it out.
inline bool WhollyInFront(const FLOATplane3D &pl, FLOAT fGrow, const FLOAT3D &vCenter, const FLOAT3D &vMove) {
  const FLOAT d0 = pl.PointDistance(vCenter) - fGrow;
  const FLOAT d1 = d0 + pl.Normal() % vMove;
  return d0 > 0.0f && d1 >= 0.0f;
}

// The sweep of a box's centre against planes grown by the box: per plane, d0 and d1 are the distances of the
// start and the end from the grown plane. The sweep enters the hull at the latest entering plane, leaves it
// at the earliest leaving one, and misses it when it lies wholly in front of one. The distances are worked
// out four planes at a time, each lane with the single-precision steps of the plane's own PointDistance, the
// box's reach and Vector's dot product, in their order, so that answers do not depend on how many planes
// there are; the planes are then taken in order.
class CPlaneSweep {
public:
  FLOAT ps_fEnter = -1.0f;
  FLOAT ps_fExit = 1.0f;
  const FLOATplane3D *ps_pplEnter = nullptr;
  FLOAT ps_fDeepest = -3e38f;
  const FLOATplane3D *ps_pplDeepest = nullptr;
  // Index in the run of a plane the sweep lies wholly in front of, when Clip returned false.
  size_t ps_iSeparating = 0;

  CPlaneSweep(const FLOAT3D &vHalf, const FLOAT3D &vCenter, const FLOAT3D &vMove) {
    for (int i = 0; i < 3; i++) {
      ps_av[i] = _mm_set1_ps(vCenter.vector[i]);
      ps_av[3 + i] = _mm_set1_ps(vHalf.vector[i]);
      ps_av[6 + i] = _mm_set1_ps(vMove.vector[i]);
    }
  }
  // False when the sweep lies wholly in front of one of the planes (it then misses the hull). The planes may
  // come as lanes too (CConvexHull::ch_afPlaneLanes).
  bool Clip(const FLOATplane3D *apl, size_t ctPlanes, const FLOAT *pfLanes = nullptr) {
    for (size_t iFirst = 0; iFirst < ctPlanes; iFirst += 4) {
      const size_t ctLanes = std::min<size_t>(4, ctPlanes - iFirst);
      alignas(16) FLOAT afD0[4], afD1[4];
      __m128 nx, ny, nz, d;
      if (pfLanes != nullptr) {
        const FLOAT *pfBatch = pfLanes + 4 * iFirst;
        nx = _mm_loadu_ps(pfBatch);
        ny = _mm_loadu_ps(pfBatch + 4);
        nz = _mm_loadu_ps(pfBatch + 8);
        d = _mm_loadu_ps(pfBatch + 12);
      } else {
        Lanes(apl + iFirst, ctLanes, nx, ny, nz, d);
      }
      const int iFront = Distances(nx, ny, nz, d, afD0, afD1) & ((1 << ctLanes) - 1);
      if (iFront != 0) {
        ps_iSeparating = iFirst + (size_t)__builtin_ctz((unsigned)iFront);
        return false;
      }
      for (size_t i = 0; i < ctLanes; i++)
        Take(apl[iFirst + i], afD0[i], afD1[i]);
    }
    return true;
  }
  bool Finish(const FLOAT3D &vMove, FLOAT &fFraction, FLOATplane3D &plHit) const {
    if (ps_pplEnter != nullptr) {
      if (ps_fEnter > ps_fExit) return false;
      fFraction = ps_fEnter;
      plHit = *ps_pplEnter;
      return true;
    }
    // Started inside: stop only a move that goes deeper through the nearest face (none: a zero normal).
    const FLOATplane3D plDeepest = ps_pplDeepest != nullptr ? *ps_pplDeepest : FLOATplane3D();
    if (plDeepest.Normal() % vMove < 0.0f) {
      fFraction = 0.0f;
      plHit = plDeepest;
      return true;
    }
    return false;
  }

private:
  // Centre, half size and move, each coordinate in every lane.
  __m128 ps_av[9];

  // Up to four planes as lanes (the lanes past ctLanes hold nothing).
  static void Lanes(const FLOATplane3D *apl, size_t ctLanes, __m128 &nx, __m128 &ny, __m128 &nz, __m128 &d) {
    // A plane is its normal and its distance, four floats.
    static_assert(sizeof(FLOATplane3D) == 4 * sizeof(FLOAT));
    const FLOAT *pfPlanes = &apl[0].vector[0];
    alignas(16) FLOAT afTail[16] = {};
    if (ctLanes < 4) {
      // Not reading past the last plane.
      std::copy(pfPlanes, pfPlanes + 4 * ctLanes, afTail);
      pfPlanes = afTail;
    }
    nx = _mm_loadu_ps(pfPlanes);
    ny = _mm_loadu_ps(pfPlanes + 4);
    nz = _mm_loadu_ps(pfPlanes + 8);
    d = _mm_loadu_ps(pfPlanes + 12);
    _MM_TRANSPOSE4_PS(nx, ny, nz, d);
  }
  // afD0 and afD1 of four planes' lanes; the lanes whose plane the sweep lies wholly in front of, as bits.
  int Distances(__m128 nx, __m128 ny, __m128 nz, __m128 d, FLOAT *afD0, FLOAT *afD1) const {
    const __m128 zero = _mm_setzero_ps();
    // Abs as the scalar helper has it: x < 0 ? -x : x.
    const __m128 sign = _mm_set1_ps(-0.0f);
    auto abs = [&](__m128 x) {
      const __m128 mNegative = _mm_cmplt_ps(x, zero);
      return _mm_or_ps(_mm_and_ps(mNegative, _mm_xor_ps(x, sign)), _mm_andnot_ps(mNegative, x));
    };
    // Dot products start from 0, as Vector's does.
    auto dot = [&](const __m128 *av) {
      __m128 t = _mm_add_ps(zero, _mm_mul_ps(nx, av[0]));
      t = _mm_add_ps(t, _mm_mul_ps(ny, av[1]));
      return _mm_add_ps(t, _mm_mul_ps(nz, av[2]));
    };
    const __m128 grow = _mm_add_ps(_mm_add_ps(_mm_mul_ps(abs(nx), ps_av[3]), _mm_mul_ps(abs(ny), ps_av[4])),
                                   _mm_mul_ps(abs(nz), ps_av[5]));
    const __m128 d0 = _mm_sub_ps(_mm_sub_ps(dot(&ps_av[0]), d), grow);
    const __m128 d1 = _mm_add_ps(d0, dot(&ps_av[6]));
    _mm_store_ps(afD0, d0);
    _mm_store_ps(afD1, d1);
    return _mm_movemask_ps(_mm_and_ps(_mm_cmpgt_ps(d0, zero), _mm_cmpge_ps(d1, zero)));
  }
  // A plane the sweep does not lie wholly in front of.
  void Take(const FLOATplane3D &pl, FLOAT d0, FLOAT d1) {
    if (d0 <= 0.0f && d1 <= 0.0f) {
      if (d0 > ps_fDeepest) {
        ps_fDeepest = d0;
        ps_pplDeepest = &pl;
      }
      return;
    }
    const FLOAT t = d0 / (d0 - d1);
    if (d0 > 0.0f) {
      if (t > ps_fEnter) {
        ps_fEnter = t;
        ps_pplEnter = &pl;
      }
    } else {
      ps_fExit = Min(ps_fExit, t);
      // A start on or in this plane that leaves through it: it is as near a face as any for a start inside.
      if (d0 > ps_fDeepest) {
        ps_fDeepest = d0;
        ps_pplDeepest = &pl;
      }
    }
  }
};

// The general sweeps, kept out of line so that the shortcuts' callers stay light.
[[gnu::noinline]] bool SweepBoxAgainstPlanes(const FLOATaabbox3D &boxStart, const FLOAT3D &vMove,
                                             const CConvexHull &ch, FLOAT &fFraction, FLOATplane3D &plHit) {
  const FLOAT3D vHalf = HalfSize(boxStart);
  const FLOAT3D vCenter = boxStart.Center();
  // Any plane the sweep lies wholly in front of decides a miss, whichever is found first.
  const std::vector<FLOATplane3D> &apl = ch.ch_aplPlanes;
  if (ch.ch_iLastSeparating < apl.size()) {
    const FLOATplane3D &pl = apl[ch.ch_iLastSeparating];
    if (WhollyInFront(pl, Support(vHalf, pl.Normal()), vCenter, vMove)) return false;
  }
  CPlaneSweep ps(vHalf, vCenter, vMove);
  // The lanes, when they were made for the planes.
  auto lanes = [](const std::vector<FLOATplane3D> &aplMade, const std::vector<FLOAT> &afLanes) {
    return afLanes.size() == (aplMade.size() + 3) / 4 * 16 ? afLanes.data() : nullptr;
  };
  if (!ps.Clip(apl.data(), apl.size(), lanes(apl, ch.ch_afPlaneLanes))) {
    ch.ch_iLastSeparating = (ULONG)ps.ps_iSeparating;
    return false;
  }
  // The hull's bounds bevel the grown hull at its edges and corners; the hull keeps them when it was placed.
  // The sweep may end on a bevel: it lives to the end.
  FLOATplane3D aplBevels[6];
  if (ch.ch_aplBevels.size() == (size_t)__builtin_popcount(ch.ch_ubBevelPlanes)) {
    if (!ps.Clip(ch.ch_aplBevels.data(), ch.ch_aplBevels.size(), lanes(ch.ch_aplBevels, ch.ch_afBevelLanes)))
      return false;
  } else if (ch.ch_ubBevelPlanes != 0) {
    FLOATplane3D aplBounds[6];
    CConvexHull::BoxPlanes(ch.ch_boxBounds, aplBounds);
    size_t ctBevels = 0;
    for (int i = 0; i < 6; i++) {
      if ((ch.ch_ubBevelPlanes & (1u << i)) != 0) aplBevels[ctBevels++] = aplBounds[i];
    }
    if (!ps.Clip(aplBevels, ctBevels)) return false;
  }
  return ps.Finish(vMove, fFraction, plHit);
}

[[gnu::noinline]] bool SweepBoxAgainstBoxPlanes(const FLOATaabbox3D &boxStart, const FLOAT3D &vMove,
                                                const FLOATaabbox3D &boxOther, FLOAT &fFraction,
                                                FLOATplane3D &plHit) {
  FLOATplane3D aplOther[6];
  CConvexHull::BoxPlanes(boxOther, aplOther);
  CPlaneSweep ps(HalfSize(boxStart), boxStart.Center(), vMove);
  return ps.Clip(aplOther, 6) && ps.Finish(vMove, fFraction, plHit);
}

// Part of v across the direction n (unit or zero).
inline FLOAT3D Across(const FLOAT3D &v, const FLOAT3D &n) {
  return v - n * (v % n);
}

[[gnu::always_inline]] inline void MoveToward(FLOAT3D &v, const FLOAT3D &vTarget, FLOAT fMaxChange) {
  const FLOAT3D vDelta = vTarget - v;
  const FLOAT fDelta = vDelta.Length();
  if (fDelta <= fMaxChange || fDelta == 0.0f) {
    v = vTarget;
  } else {
    v += vDelta * (fMaxChange / fDelta);
  }
}

// Exactly one coordinate 1 or -1 and the others zero.
bool IsAxisUnit(const FLOAT3D &v) {
  INDEX ctZero = 0, ctUnit = 0;
  for (int i = 0; i < 3; i++) {
    ctZero += v.vector[i] == 0.0f;
    ctUnit += v.vector[i] == 1.0f || v.vector[i] == -1.0f;
  }
  return ctZero == 2 && ctUnit == 1;
}

// Probes below the body for ground within fDistance; chGround (a fresh hit) gets it, or stays fresh.
bool FindGround(const CPhysicsBody &pb, const FLOAT3D &vDown, FLOAT fDistance, FLOAT fGroundCos,
                const CCollisionQuery &cq, CClipHit &chGround) {
  cq.SweepBox(MovedBox(pb.pb_boxCollision, pb.pb_vPosition), vDown * fDistance, chGround);
  if (chGround.Hit() && !(-(chGround.ch_plPlane.Normal() % vDown) < fGroundCos)) return true;
  chGround.Reset();
  return false;
}

} // namespace

CCollisionQuery::~CCollisionQuery() = default;

bool SweepBoxAgainstHull(const FLOATaabbox3D &boxStart, const FLOAT3D &vMove, const CConvexHull &ch,
                         FLOAT &fFraction, FLOATplane3D &plHit) {
  if (ch.ch_bAxisBox) {
    const int iHit =
        CAxisSweep(boxStart, vMove)
            .Against(_mm_load_ps(ch.ch_afAxisBoxPlus), _mm_load_ps(ch.ch_afAxisBoxMinus), fFraction);
    if (iHit != iAxisUnsure) {
      if (iHit == iAxisMiss) return false;
      plHit = ch.ch_aplPlanes[(size_t)iHit];
      return true;
    }
  }
  return SweepBoxAgainstPlanes(boxStart, vMove, ch, fFraction, plHit);
}

bool SweepBoxAgainstBox(const FLOATaabbox3D &boxStart, const FLOAT3D &vMove, const FLOATaabbox3D &boxOther,
                        FLOAT &fFraction, FLOATplane3D &plHit) {
  // The box's planes' distances are its maximum and its minimum negated.
  const FLOAT *pfOther = &boxOther.minvect.vector[0];
  const __m128 vOtherUpper = _mm_loadu_ps(pfOther + 2);
  const int iHit = CAxisSweep(boxStart, vMove)
                       .Against(_mm_shuffle_ps(vOtherUpper, vOtherUpper, _MM_SHUFFLE(3, 3, 2, 1)),
                                _mm_xor_ps(_mm_loadu_ps(pfOther), _mm_set1_ps(-0.0f)), fFraction);
  if (iHit != iAxisUnsure) {
    if (iHit == iAxisMiss) return false;
    plHit = CConvexHull::BoxPlane(boxOther, iHit);
    return true;
  }
  return SweepBoxAgainstBoxPlanes(boxStart, vMove, boxOther, fFraction, plHit);
}

FLOAT3D SlideMove(const FLOATaabbox3D &boxRelative, const FLOAT3D &vStart, const FLOAT3D &vMove,
                  const CCollisionQuery &cq, std::vector<CClipHit> &achHits, std::vector<FLOAT3D> *pavPath) {
  FLOAT3D vPos = vStart;
  FLOAT3D vLeft = vMove;
  FLOAT3D avNormals[ctMaxSlides];
  INDEX ctNormals = 0;
  for (INDEX i = 0; i < ctMaxSlides && vLeft.Length() > 1e-6f; i++) {
    CClipHit ch;
    cq.SweepBox(MovedBox(boxRelative, vPos), vLeft, ch);
    if (!ch.Hit()) {
      vPos += vLeft;
      if (pavPath != nullptr) pavPath->push_back(vPos);
      break;
    }
    // Stop short of the surface by the skin, measured along its normal.
    const FLOAT fLen = vLeft.Length();
    const FLOAT fInto = -(ch.ch_plPlane.Normal() % vLeft) / fLen;
    const FLOAT fBack = fInto > 1e-4f ? PHYSICS_SKIN / fInto : 0.0f;
    const FLOAT fGo = ClampDn(ch.ch_fFraction * fLen - fBack, 0.0f);
    vPos += vLeft * (fGo / fLen);
    if (pavPath != nullptr) pavPath->push_back(vPos);
    achHits.push_back(ch);
    vLeft = vLeft * ((fLen - fGo) / fLen);
    // Slide along every surface hit so far; two surfaces make a crease to follow.
    avNormals[ctNormals++] = ch.ch_plPlane.Normal();
    vLeft = Across(vLeft, ch.ch_plPlane.Normal());
    for (INDEX iNormal = 0; iNormal < ctNormals; iNormal++) {
      const FLOAT3D &n = avNormals[iNormal];
      if (vLeft % n < 0.0f) {
        FLOAT3D vCrease = n * ch.ch_plPlane.Normal();
        vCrease.SafeNormalize();
        vLeft = vCrease * (vLeft % vCrease);
        break;
      }
    }
  }
  return vPos;
}

void StepBody(const CPhysicsBody &pbStart, const CMoveParams &mp, FLOAT fQuantum, const CCollisionQuery &cq,
              CMoveResult &mr) {
  // The body may live in mr, whose body is set at the end only.
  CPhysicsBody pb = pbStart;
  const bool bStartedOnGround = pb.pb_bOnGround;
  // A fresh result, keeping the storage of its lists.
  mr.mr_achContacts.clear();
  mr.mr_achStepTouches.clear();
  mr.mr_avPath.clear();
  mr.mr_chGround.Reset();
  mr.mr_bJumped = false;
  mr.mr_bWouldFall = false;
  const FLOAT fGravity = mp.mp_vGravity.Length();
  const bool bGravity = fGravity > 0.0f;
  FLOAT3D vDown = mp.mp_vGravity;
  vDown.SafeNormalize();

  // Steering toward the desired velocity.
  if (!mp.mp_bFree) {
    if (mp.mp_bWalker && bGravity) {
      const FLOAT3D vWantedAcross = Across(mp.mp_vDesired, vDown);
      FLOAT3D vAcross = Across(pb.pb_vVelocity, vDown);
      const FLOAT3D vAlong = pb.pb_vVelocity - vAcross;
      const FLOAT fRate =
          vWantedAcross.Length() >= vAcross.Length() ? mp.mp_fAcceleration : mp.mp_fDeceleration;
      MoveToward(vAcross, vWantedAcross, fRate * fQuantum);
      pb.pb_vVelocity = vAcross + vAlong;
      const FLOAT fWantedUp = -(mp.mp_vDesired % vDown);
      if (pb.pb_bOnGround && fWantedUp > 0.0f && mp.mp_bMayJump) {
        pb.pb_vVelocity = vAcross - vDown * fWantedUp;
        pb.pb_bOnGround = false;
        mr.mr_bJumped = true;
      }
    } else {
      const FLOAT fRate =
          mp.mp_vDesired.Length() >= pb.pb_vVelocity.Length() ? mp.mp_fAcceleration : mp.mp_fDeceleration;
      MoveToward(pb.pb_vVelocity, mp.mp_vDesired, fRate * fQuantum);
    }
  }
  if (mp.mp_fFluidFriction > 0.0f) pb.pb_vVelocity *= ClampDn(1.0f - mp.mp_fFluidFriction * fQuantum, 0.0f);
  // Gravity; a body on ground does not press into it.
  if (bGravity) {
    if (mp.mp_fGravitySpeed > 0.0f) {
      // Up to the force's speed, and never slowing a body that is faster already.
      const FLOAT fAlong = pb.pb_vVelocity % vDown;
      if (fAlong < mp.mp_fGravitySpeed) {
        pb.pb_vVelocity += vDown * Min(fGravity * fQuantum, mp.mp_fGravitySpeed - fAlong);
      }
    } else {
      pb.pb_vVelocity += mp.mp_vGravity * fQuantum;
    }
    if (pb.pb_bOnGround && pb.pb_vVelocity % vDown > 0.0f) pb.pb_vVelocity = Across(pb.pb_vVelocity, vDown);
  }

  const FLOAT3D vStart = pb.pb_vPosition;
  const FLOAT3D vMove = pb.pb_vVelocity * fQuantum;
  const size_t ctHitsBefore = mr.mr_achContacts.size();
  mr.mr_avPath.push_back(vStart);
  if (mp.mp_bFree) {
    // Ballistic: each hit bounces or slides the rest of the move.
    FLOAT3D vLeft = vMove;
    for (INDEX i = 0; i < ctMaxSlides && vLeft.Length() > 1e-6f; i++) {
      CClipHit ch;
      cq.SweepBox(MovedBox(pb.pb_boxCollision, pb.pb_vPosition), vLeft, ch);
      if (!ch.Hit()) {
        pb.pb_vPosition += vLeft;
        mr.mr_avPath.push_back(pb.pb_vPosition);
        break;
      }
      const FLOAT fLen = vLeft.Length();
      const FLOAT3D n = ch.ch_plPlane.Normal();
      const FLOAT fInto = -(n % vLeft) / fLen;
      const FLOAT fGo = ClampDn(ch.ch_fFraction * fLen - (fInto > 1e-4f ? PHYSICS_SKIN / fInto : 0.0f), 0.0f);
      pb.pb_vPosition += vLeft * (fGo / fLen);
      mr.mr_avPath.push_back(pb.pb_vPosition);
      mr.mr_achContacts.push_back(ch);
      const FLOAT fRest = (fLen - fGo) / fLen;
      const FLOAT fNormalSpeed = -(pb.pb_vVelocity % n);
      const FLOAT3D vParallel = Across(pb.pb_vVelocity, n);
      if (fNormalSpeed * mp.mp_fBounce > mp.mp_fBounceMinSpeed) {
        pb.pb_vVelocity = vParallel * mp.mp_fBounceParallel + n * (fNormalSpeed * mp.mp_fBounce);
      } else {
        pb.pb_vVelocity = vParallel;
      }
      vLeft = pb.pb_vVelocity * (fQuantum * fRest);
    }
  } else {
    // A walker's ground probe after the move, so that a query gathers once for both.
    if (bGravity && bStartedOnGround && mp.mp_bWalker)
      cq.ExpectProbe(vDown * (PHYSICS_SKIN * 2.0f + ClampDn(mp.mp_fStepDown, 0.0f)));
    pb.pb_vPosition = SlideMove(pb.pb_boxCollision, vStart, vMove, cq, mr.mr_achContacts, &mr.mr_avPath);
    // A walker on ground blocked by something too steep tries to step over it.
    if (mp.mp_bWalker && bGravity && bStartedOnGround && mp.mp_fStepUp > 0.0f) {
      // Nor over a body it may not step onto: what only such bodies block stays blocked.
      bool bBlockedBySteep = false;
      for (size_t i = ctHitsBefore; i < mr.mr_achContacts.size(); i++) {
        const CClipHit &ch = mr.mr_achContacts[i];
        if (-(ch.ch_plPlane.Normal() % vDown) < mp.mp_fGroundCos &&
            (ch.ch_penHit == nullptr || cq.MayStepOnto(ch)))
          bBlockedBySteep = true;
      }
      if (bBlockedBySteep) {
        static thread_local std::vector<CClipHit> achStep;
        static thread_local std::vector<FLOAT3D> avStepPath;
        achStep.clear();
        avStepPath.clear();
        FLOAT3D vUp = SlideMove(pb.pb_boxCollision, vStart, -vDown * mp.mp_fStepUp, cq, achStep, &avStepPath);
        FLOAT3D vAcross = SlideMove(pb.pb_boxCollision, vUp, Across(vMove, vDown), cq, achStep, &avStepPath);
        const FLOAT fRise = -((vAcross - vStart) % vDown);
        const FLOAT fBlockedAcross = Across(pb.pb_vPosition - vStart, vDown).Length() + 1e-4f;
        // Down along an axis, landing leaves the other coordinates as they are (but for the sign of a zero),
        // so a step that leads no further across is refused without the probe; most blocked walkers face a
        // wall or a body too high to step onto.
        const bool bLeadsFurther =
            !IsAxisUnit(vDown) || Across(vAcross - vStart, vDown).Length() > fBlockedAcross;
        CClipHit chLand;
        CPhysicsBody pbProbe = pb;
        pbProbe.pb_vPosition = vAcross;
        if (bLeadsFurther &&
            FindGround(pbProbe, vDown, fRise + PHYSICS_SKIN * 2.0f, mp.mp_fGroundCos, cq, chLand)) {
          const FLOAT3D vLanded =
              vAcross +
              vDown * ClampDn(chLand.ch_fFraction * (fRise + PHYSICS_SKIN * 2.0f) - PHYSICS_SKIN, 0.0f);
          if (Across(vLanded - vStart, vDown).Length() > fBlockedAcross && cq.MayStepOnto(chLand)) {
            pb.pb_vPosition = vLanded;
            // The step's own faces that blocked the walk were met on the way up onto it.
            for (size_t i = ctHitsBefore; i < mr.mr_achContacts.size(); i++) {
              if (mr.mr_achContacts[i].ch_penHit == chLand.ch_penHit)
                mr.mr_achStepTouches.push_back(mr.mr_achContacts[i]);
            }
            mr.mr_achContacts.resize(ctHitsBefore);
            mr.mr_avPath.resize(1);
            mr.mr_avPath.insert(mr.mr_avPath.end(), avStepPath.begin(), avStepPath.end());
            mr.mr_avPath.push_back(vLanded);
          }
        }
      }
    }
    // Velocity keeps only what the surfaces let through.
    for (size_t i = ctHitsBefore; i < mr.mr_achContacts.size(); i++) {
      const FLOAT3D n = mr.mr_achContacts[i].ch_plPlane.Normal();
      if (pb.pb_vVelocity % n < 0.0f) pb.pb_vVelocity = Across(pb.pb_vVelocity, n);
    }
  }

  // Ground after the move: a walker that stood on ground and did not jump follows it down steps and slopes.
  pb.pb_bOnGround = false;
  // Rising along a slope keeps a walker on ground; rising freely does not.
  if (bGravity && !mr.mr_bJumped &&
      ((bStartedOnGround && !mp.mp_bFree) || -(pb.pb_vVelocity % vDown) <= 1e-3f)) {
    const bool bFollow = bStartedOnGround && !mr.mr_bJumped && mp.mp_bWalker && !mp.mp_bFree;
    const FLOAT fProbe = PHYSICS_SKIN * 2.0f + (bFollow ? ClampDn(mp.mp_fStepDown, 0.0f) : 0.0f);
    const CClipHit &chGround = mr.mr_chGround;
    if (FindGround(pb, vDown, fProbe, mp.mp_fGroundCos, cq, mr.mr_chGround)) {
      pb.pb_bOnGround = true;
      const FLOAT fDrop = chGround.ch_fFraction * fProbe - PHYSICS_SKIN;
      if (fDrop > 0.0f) {
        pb.pb_vPosition += vDown * fDrop;
        mr.mr_avPath.push_back(pb.pb_vPosition);
      }
      if (pb.pb_vVelocity % vDown > 0.0f) pb.pb_vVelocity = Across(pb.pb_vVelocity, vDown);
    } else if (bFollow && mp.mp_bMustNotFall) {
      // Would walk off an edge: stay where it was.
      pb.pb_vPosition = vStart;
      mr.mr_avPath.resize(1);
      pb.pb_vVelocity = FLOAT3D();
      pb.pb_bOnGround = true;
      mr.mr_bWouldFall = true;
      FindGround(pb, vDown, PHYSICS_SKIN * 2.0f + ClampDn(mp.mp_fStepDown, 0.0f), mp.mp_fGroundCos, cq,
                 mr.mr_chGround);
    }
  }
  // A free body sliding along the ground touches it, as it would hop along it: each tick it moves on it, the
  // ground is a contact of the step. Lying still, it touches nothing.
  if (mp.mp_bFree && bStartedOnGround && pb.pb_bOnGround &&
      Across(pb.pb_vPosition - vStart, vDown).Length() > 0.0f)
    mr.mr_achContacts.push_back(mr.mr_chGround);
  mr.mr_pbBody = pb;
}
