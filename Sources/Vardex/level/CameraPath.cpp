// The camera's moving shot: the check of its loop of markers, the segment taken at each marker (tangents and
// squad controls of a tension-continuity-bias spline, scaled for unequal segment times) and the spline's
// value at a time, with the look-at rotation of the markers' view targets.
#include "level/Camera.h"

#include "common/PathQuaternions.h"
#include "common/TargetEvents.h"
#include "level/CameraMarker.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

namespace {
// A segment is taken up to this many ticks before its end, so the next begins on time.
constexpr FLOAT EarlySwitchTicks = 1.5f;

// Gives null for an entity of another class or one already destroyed, so callers need a single
// test for a link they cannot follow.
CCameraMarker *PathMarker(CEntity *pen) {
  CCameraMarker *penMarker = VX_AS(CCameraMarker, pen);
  return penMarker != nullptr && !penMarker->IsDestroyed() ? penMarker : nullptr;
}
// Takes null and passes it on, so steps can be chained and only the last result tested.
CCameraMarker *NextOf(const CCameraMarker *pen) {
  return pen != nullptr ? PathMarker(pen->m_penTarget.get()) : nullptr;
}
FLOATquat3D OrientationOf(const CEntity &en) {
  FLOATquat3D q;
  q.FromEuler(en.GetPlacement().pl_OrientationAngle);
  return q;
}
} // namespace

// Walks the targets from the first marker until one leads back to it. The last marker is set as
// soon as the loop closes, even if one of the two counts below then refuses it, so use it only
// when the result is "".
CTString CCamera::CheckPath(CCameraMarker *&penLast) const {
  CCameraMarker *penFirst = PathMarker(m_penTarget.get());
  if (penFirst == nullptr) return "Movable camera - broken link!";
  INDEX ctMarkers = 0, ctShown = 0;
  for (CCameraMarker *pen = penFirst;;) {
    ctMarkers++;
    if (!pen->m_bSkipToNext) ctShown++;
    CCameraMarker *penNext = NextOf(pen);
    if (penNext == nullptr) return "Movable camera - broken link!";
    if (penNext == penFirst) {
      penLast = pen;
      break;
    }
    // Catches a chain that closes on a later marker, such as A to B to C to B, which never meets
    // the first again. A loop of exactly 500 still passes, as its closing link is tested before
    // this.
    if (ctMarkers >= MaxPathMarkers) return "Movable camera - invalid marker loop!";
    pen = penNext;
  }
  if (ctMarkers < 2) return "Movable camera requires at least 2 markers in order to work!";
  if (ctShown == 0) return "Movable camera requires at least 1 non-skipped marker!";
  return "";
}

// Works on four markers in a row: the new segment runs from penCur to penNext, while penPrev and
// penAfter only shape its ends. The end of the old segment becomes the start of the new one.
BOOL CCamera::SegmentStep(TIME t, BOOL &bSkipped) {
  bSkipped = FALSE;
  // With ticks of 0.05 s the margin is 0.075 s: a segment that starts at 10 and lasts 5 is due
  // once t is above 14.925.
  if (!(t > m_tmSegmentStart + m_tmSegmentDuration - EarlySwitchTicks * _pTimer->TickQuantum)) return TRUE;
  CCameraMarker *penPrev = PathMarker(m_penCurrentMarker.get());
  CCameraMarker *penCur = PathMarker(m_penTarget.get());
  CCameraMarker *penNext = NextOf(penCur);
  CCameraMarker *penAfter = NextOf(penNext);
  // A missing penCur or penNext makes penAfter null too, so these two tests cover all four.
  if (penPrev == nullptr || penAfter == nullptr) return FALSE;

  // Each marker passed fires its trigger; skipped ones are cut past, a loop of them only once round.
  for (INDEX ctPassed = 0;; ctPassed++) {
    if (penCur->m_penTrigger != nullptr)
      SendToTarget(penCur->m_penTrigger.get(), EET_TRIGGER, m_penPlayer.get());
    if (!penCur->m_bSkipToNext) break;
    if (ctPassed >= MaxPathMarkers) return FALSE;
    bSkipped = TRUE;
    // Shifts all four by one: with B skipped, A B C D becomes B C D E. The skipped marker stays as
    // penPrev, so it still bends the curve and lends its time to the weights, though no segment
    // runs from it.
    penPrev = penCur;
    penCur = penNext;
    penNext = penAfter;
    penAfter = NextOf(penAfter);
    if (penAfter == nullptr) return FALSE;
  }
  // Members are written only from here on, after the last failing return. These two become penCur
  // and penPrev of the next step.
  m_penTarget = penNext;
  m_penCurrentMarker = penCur;

  m_colFade1 = penCur->m_colFade;
  m_colFade2 = penNext->m_colFade;
  m_penViewTarget1 = penCur->m_penViewTarget;
  m_penViewTarget2 = penNext->m_penViewTarget;
  m_vViewRatio1 = penCur->m_penViewTarget != nullptr ? penCur->m_vPosRatio : FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vViewRatio2 = penNext->m_penViewTarget != nullptr ? penNext->m_vPosRatio : FLOAT3D(0.0f, 0.0f, 0.0f);

  const FLOATquat3D qPrev = OrientationOf(*penPrev);
  FLOATquat3D qCur = OrientationOf(*penCur);
  FLOATquat3D qNext = OrientationOf(*penNext);
  FLOATquat3D qAfter = OrientationOf(*penAfter);
  // A quaternion and its negative are the same rotation, but blending towards one or the other
  // turns a different way. The last three may change here, so this must come before they are
  // stored and before the squad controls are made.
  PathSpline::TakeShortestArcs(qPrev, qCur, qNext, qAfter);

  // The old duration must be added before it is replaced. From start 10 and duration 5, a marker
  // with time 2 gives start 15, even when the step is taken at 14.95, so early switches do not add
  // up. Skipped markers add no time.
  m_tmSegmentStart += m_tmSegmentDuration;
  m_tmSegmentDuration = penCur->m_fDeltaTime;
  m_vPosition1 = penCur->GetPlacement().pl_PositionVector;
  m_vPosition2 = penNext->GetPlacement().pl_PositionVector;
  m_fFOV1 = penCur->m_fFOV;
  m_fFOV2 = penNext->m_fFOV;
  m_qRotation1 = qCur;
  m_qRotation2 = qNext;

  // One set of weights serves position, field of view and rotation, so all three follow the same
  // tension, continuity, bias and timing.
  const PathSpline::TcbWeights w = PathSpline::SegmentWeights(
      penCur->m_fTension, penCur->m_fContinuity, penCur->m_fBias, penNext->m_fTension, penNext->m_fContinuity,
      penNext->m_fBias, penPrev->m_fDeltaTime, penCur->m_fDeltaTime, penNext->m_fDeltaTime);
  PathSpline::Tangents(w, penPrev->GetPlacement().pl_PositionVector, m_vPosition1, m_vPosition2,
                       penAfter->GetPlacement().pl_PositionVector, m_vTangent1, m_vTangent2);
  PathSpline::Tangents(w, penPrev->m_fFOV, m_fFOV1, m_fFOV2, penAfter->m_fFOV, m_fFOVTangent1,
                       m_fFOVTangent2);
  PathSpline::SquadControls(w, qPrev, qCur, qNext, qAfter, m_qControl1, m_qControl2);

  // Tested on the marker the segment starts at, after the skipping: a marker with both flags set
  // is cut past and does not stop the shot.
  if (penCur->m_bStopMoving) m_bStopRequest = TRUE;
  return TRUE;
}

// An overdue segment runs on past its end marker for the tick (u above 1); only the blend between the view
// targets keeps to the segment.
void CCamera::EvaluatePath(TIME t, FLOAT3D &vPosition, FLOATmatrix3D &mRotation, FLOAT &fFOV) const {
  // Just after an early switch u can be slightly negative: t 14.95 with start 15 and duration 2
  // gives -0.025.
  const FLOAT u = (t - m_tmSegmentStart) / m_tmSegmentDuration;
  const PathSpline::HermiteWeights h = PathSpline::Hermite(u);
  vPosition = PathSpline::HermiteValue(h, m_vPosition1, m_vPosition2, m_vTangent1, m_vTangent2);
  fFOV = PathSpline::HermiteValue(h, m_fFOV1, m_fFOV2, m_fFOVTangent1, m_fFOVTangent2);
  PathQuaternion::Squad(u, m_qRotation1, m_qRotation2, m_qControl1, m_qControl2).ToMatrix(mRotation);
  if (m_penViewTarget1 == nullptr && m_penViewTarget2 == nullptr) return;
  // A side without a view target keeps the spline's rotation. With a target only at the end
  // marker, the view turns from the path's own orientation at u 0 to face the target at u 1.
  FLOATmatrix3D m1 = mRotation, m2 = mRotation;
  if (m_penViewTarget1 != nullptr) LookAt(m_penViewTarget1.get(), m_vViewRatio1, vPosition, FALSE, m1);
  if (m_penViewTarget2 != nullptr) LookAt(m_penViewTarget2.get(), m_vViewRatio2, vPosition, FALSE, m2);
  Slerp<FLOAT>(Clamp(u, 0.0f, 1.0f), PathQuaternion::FromRotationMatrix(m1),
               PathQuaternion::FromRotationMatrix(m2))
      .ToMatrix(mRotation);
}

void CCamera::LookAt(const CEntity *pen, const FLOAT3D &vRatio, const FLOAT3D &vPosition, BOOL bLerped,
                     FLOATmatrix3D &mRotation) {
  FLOAT3D vPoint;
  pen->GetEntityPointRatio(vRatio, vPoint, bLerped);
  FLOAT3D vDirection = vPoint - vPosition;
  // A camera exactly at the point has no direction, and normalizing would divide by zero.
  if (vDirection.Length() > 0.0f) vDirection.Normalize();
  ANGLE3D a(0.0f, 0.0f, 0.0f);
  DirectionVectorToAnglesNoSnap(vDirection, a);
  // Clears the banking, so a look-at view keeps its horizon level whatever the markers' own
  // banking.
  a(3) = 0.0f;
  MakeRotationMatrixFast(mRotation, a);
}
