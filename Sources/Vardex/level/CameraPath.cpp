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

CCameraMarker *PathMarker(CEntity *pen) {
  CCameraMarker *penMarker = VX_AS(CCameraMarker, pen);
  return penMarker != nullptr && !penMarker->IsDestroyed() ? penMarker : nullptr;
}
CCameraMarker *NextOf(const CCameraMarker *pen) {
  return pen != nullptr ? PathMarker(pen->m_penTarget.get()) : nullptr;
}
FLOATquat3D OrientationOf(const CEntity &en) {
  FLOATquat3D q;
  q.FromEuler(en.GetPlacement().pl_OrientationAngle);
  return q;
}
} // namespace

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
    if (ctMarkers >= MaxPathMarkers) return "Movable camera - invalid marker loop!";
    pen = penNext;
  }
  if (ctMarkers < 2) return "Movable camera requires at least 2 markers in order to work!";
  if (ctShown == 0) return "Movable camera requires at least 1 non-skipped marker!";
  return "";
}

BOOL CCamera::SegmentStep(TIME t, BOOL &bSkipped) {
  bSkipped = FALSE;
  if (!(t > m_tmSegmentStart + m_tmSegmentDuration - EarlySwitchTicks * _pTimer->TickQuantum)) return TRUE;
  CCameraMarker *penPrev = PathMarker(m_penCurrentMarker.get());
  CCameraMarker *penCur = PathMarker(m_penTarget.get());
  CCameraMarker *penNext = NextOf(penCur);
  CCameraMarker *penAfter = NextOf(penNext);
  if (penPrev == nullptr || penAfter == nullptr) return FALSE;

  // Each marker passed fires its trigger; skipped ones are cut past, a loop of them only once round.
  for (INDEX ctPassed = 0;; ctPassed++) {
    if (penCur->m_penTrigger != nullptr)
      SendToTarget(penCur->m_penTrigger.get(), EET_TRIGGER, m_penPlayer.get());
    if (!penCur->m_bSkipToNext) break;
    if (ctPassed >= MaxPathMarkers) return FALSE;
    bSkipped = TRUE;
    penPrev = penCur;
    penCur = penNext;
    penNext = penAfter;
    penAfter = NextOf(penAfter);
    if (penAfter == nullptr) return FALSE;
  }
  m_penTarget = penNext;
  m_penCurrentMarker = penCur;

  m_colFade1 = penCur->m_colFade;
  m_colFade2 = penNext->m_colFade;
  m_penViewTarget1 = penCur->m_penViewTarget;
  m_penViewTarget2 = penNext->m_penViewTarget;
  m_vViewRatio1 = penCur->m_penViewTarget != nullptr ? penCur->m_vPosRatio : FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vViewRatio2 = penNext->m_penViewTarget != nullptr ? penNext->m_vPosRatio : FLOAT3D(0.0f, 0.0f, 0.0f);

  // Each orientation on the near side of the one before, so that the camera turns the short way.
  const FLOATquat3D qPrev = OrientationOf(*penPrev);
  FLOATquat3D qCur = OrientationOf(*penCur);
  FLOATquat3D qNext = OrientationOf(*penNext);
  FLOATquat3D qAfter = OrientationOf(*penAfter);
  if (qPrev % qCur < 0.0f) qCur = -qCur;
  if (qCur % qNext < 0.0f) qNext = -qNext;
  if (qNext % qAfter < 0.0f) qAfter = -qAfter;

  m_tmSegmentStart += m_tmSegmentDuration;
  m_tmSegmentDuration = penCur->m_fDeltaTime;
  const FLOAT3D &vPrev = penPrev->GetPlacement().pl_PositionVector;
  const FLOAT3D &vCur = penCur->GetPlacement().pl_PositionVector;
  const FLOAT3D &vNext = penNext->GetPlacement().pl_PositionVector;
  const FLOAT3D &vAfter = penAfter->GetPlacement().pl_PositionVector;
  m_vPosition1 = vCur;
  m_vPosition2 = vNext;
  m_fFOV1 = penCur->m_fFOV;
  m_fFOV2 = penNext->m_fFOV;
  m_qRotation1 = qCur;
  m_qRotation2 = qNext;

  // The tangents are scaled to the neighbouring segments' times, so the speed runs on across markers.
  const FLOAT fOut = 2.0f * penCur->m_fDeltaTime / (penCur->m_fDeltaTime + penPrev->m_fDeltaTime);
  const FLOAT fIn = 2.0f * penCur->m_fDeltaTime / (penCur->m_fDeltaTime + penNext->m_fDeltaTime);
  const FLOAT T = penCur->m_fTension, C = penCur->m_fContinuity, B = penCur->m_fBias;
  const FLOAT Tn = penNext->m_fTension, Cn = penNext->m_fContinuity, Bn = penNext->m_fBias;
  const FLOAT a = (1.0f - T) * (1.0f + C) * (1.0f + B) / 2.0f;
  const FLOAT b = (1.0f - T) * (1.0f - C) * (1.0f - B) / 2.0f;
  const FLOAT c = (1.0f - Tn) * (1.0f - Cn) * (1.0f + Bn) / 2.0f;
  const FLOAT d = (1.0f - Tn) * (1.0f + Cn) * (1.0f - Bn) / 2.0f;
  m_vTangent1 = ((vCur - vPrev) * a + (vNext - vCur) * b) * fOut;
  m_vTangent2 = ((vNext - vCur) * c + (vAfter - vNext) * d) * fIn;
  m_fFOVTangent1 = ((penCur->m_fFOV - penPrev->m_fFOV) * a + (penNext->m_fFOV - penCur->m_fFOV) * b) * fOut;
  m_fFOVTangent2 = ((penNext->m_fFOV - penCur->m_fFOV) * c + (penAfter->m_fFOV - penNext->m_fFOV) * d) * fIn;

  using namespace PathQuaternion;
  const FLOATquat3D qLogCur = Log(Inverse(qCur) * qNext);
  const FLOATquat3D qOut = (Log(Inverse(qPrev) * qCur) * a + qLogCur * b) * fOut;
  const FLOATquat3D qIn = (qLogCur * c + Log(Inverse(qNext) * qAfter) * d) * fIn;
  m_qControl1 = qCur * Exp(Divided(Difference(qOut, qLogCur), 2.0f));
  m_qControl2 = qNext * Exp(Divided(Difference(qLogCur, qIn), 2.0f));

  if (penCur->m_bStopMoving) m_bStopRequest = TRUE;
  return TRUE;
}

// An overdue segment runs on past its end marker for the tick (u above 1); only the blend between the view
// targets keeps to the segment.
void CCamera::EvaluatePath(TIME t, FLOAT3D &vPosition, FLOATmatrix3D &mRotation, FLOAT &fFOV) const {
  const FLOAT u = (t - m_tmSegmentStart) / m_tmSegmentDuration;
  const FLOAT u2 = u * u, u3 = u2 * u;
  const FLOAT h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
  const FLOAT h2 = -2.0f * u3 + 3.0f * u2;
  const FLOAT h3 = u3 - 2.0f * u2 + u;
  const FLOAT h4 = u3 - u2;
  vPosition = m_vPosition1 * h1 + m_vPosition2 * h2 + m_vTangent1 * h3 + m_vTangent2 * h4;
  fFOV = m_fFOV1 * h1 + m_fFOV2 * h2 + m_fFOVTangent1 * h3 + m_fFOVTangent2 * h4;
  PathQuaternion::Squad(u, m_qRotation1, m_qRotation2, m_qControl1, m_qControl2).ToMatrix(mRotation);
  if (m_penViewTarget1 == nullptr && m_penViewTarget2 == nullptr) return;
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
  if (vDirection.Length() > 0.0f) vDirection.Normalize();
  ANGLE3D a(0.0f, 0.0f, 0.0f);
  DirectionVectorToAnglesNoSnap(vDirection, a);
  a(3) = 0.0f;
  MakeRotationMatrixFast(mRotation, a);
}
