/*
 * Plays one shot for each trigger that leads to a player: an orbit, a path over markers or a still
 * view. The main loop calls PlayCamera, which picks the shot, and the shot brackets itself with
 * ECameraStart and ECameraStop to the player. Orbit and path run in the movement steps: DoMoving
 * places the camera and raises m_bStopRequest at the end, PostMoving turns that into an EStop, and
 * the shot's waiting state answers it by ending. Between ticks, GetLerpedPlacement and FadeColorAt
 * blend from the times and placements the steps left behind.
 */
#include "level/Camera.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "common/TargetEvents.h"
#include "level/CameraMarker.h"
#include "particles/Particles.h"
#include "player/Player.h"

#include <Engine/Base/CTString.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>

namespace {
// The editor's colours of the path and of the break target.
constexpr COLOR CameraColor = 0x7F0000FFUL;
constexpr COLOR TargetColor = 0x7F7FFFFFUL;
constexpr COLOR OnBreakColor = 0xFF7F7FFFUL;
// The editor model is this much larger than the file's.
constexpr FLOAT ModelStretch = 5.0f;
// Before the first trigger the camera waits this long, so that its markers have started.
constexpr TIME StartDelay = 0.1f;
} // namespace

// The named entries are the level's settings; those with an empty name hold the state of the
// running shot, apart from a spare string.
VX_PROPERTIES(CCamera){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc01, m_tmTime, "Time", 'E', CameraColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc02, m_fFOV, "FOV", 'F', CameraColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc05, m_fLastFOV, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xdc03, m_penTarget, "Target", 'T', TargetColor),
    VX_PROPERTY(EPT_STRING, nullptr, 0xdc04, m_strName, "Name", 'N', CameraColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xdc06, m_penOnBreak, "OnBreak", 'B', OnBreakColor),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xdc07, m_bWideScreen, "WideScreen", 'W', CameraColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc0a, m_tmSegmentStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc0b, m_tmSegmentDuration, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xdc0d, m_vPosition1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xdc0e, m_vPosition2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xdc0f, m_vTangent1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xdc10, m_vTangent2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc11, m_fFOV1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc12, m_fFOV2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc13, m_fFOVTangent1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc14, m_fFOVTangent2, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0xdc1f, m_qRotation1, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0xdc20, m_qRotation2, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0xdc21, m_qControl1, "", 0, 0),
    VX_PROPERTY(EPT_FLOATQUAT3D, nullptr, 0xdc22, m_qControl2, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xdc28, m_penCurrentMarker, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xdc29, m_penPlayer, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0xdc2a, m_strSpare, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xdc2b, m_bStopRequest, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xdc32, m_colFade1, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xdc33, m_colFade2, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xdc34, m_bMoving, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xdc35, m_penViewTarget1, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xdc36, m_penViewTarget2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xdc37, m_vViewRatio1, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xdc38, m_vViewRatio2, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc3c, m_tmClock, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc3d, m_tmLastClock, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xdc3e, m_bIgnoreTimeStretch, "Ignore time stretch", 0, CameraColor),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xdc3f, m_bAutoRotate, "Auto rotate (AR)", 'A', CameraColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc40, m_fStartHeading, "AR start heading", 'D', CameraColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc41, m_fRotateSpeed, "AR Rotate speed", 'S', CameraColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc42, m_tmRotateTime, "AR Rotate time", 'I', CameraColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc43, m_fRadiusX, "AR Radius X", 'X', CameraColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc44, m_fHeight, "AR Height (controlls pitch)", 'H', CameraColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xdc45, m_fRadiusZ, "AR Radius Z", 'Z', CameraColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xdc46, m_penAutoCameraEndTarget, "Auto camera end target", 0,
                CameraColor),
    VX_PROPERTY(EPT_ENUM, &EventEType_enum, 0xdc47, m_eetAutoCameraEndEvent, "Auto camera end event", 0,
                CameraColor),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xdc48, m_vOrbitOffset, "", 0, 0),
};
VX_COMPONENTS(CCamera){
    VX_COMPONENT(ECT_MODEL, MODEL_CAMERA, "EFNMModels\\Editor\\Camera.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CAMERA, "EFNMModels\\Editor\\Camera.tex"),
};
VX_STATE_TABLE(CCamera);
VX_CLASS_RECORD_PLAIN(CCamera, VX_PROPERTY_COUNT(CCamera), VX_COMPONENT_COUNT(CCamera),
                      CMovableModelEntity_DLLClass, CLASSNAME_CAMERA, "Thumbnails\\Camera.tbn", 220);

CCamera::CCamera() = default;
CCamera::~CCamera() = default;

void CCamera::SetDefaultProperties() {
  m_tmTime = 5.0f;
  m_fFOV = 90.0f;
  m_fLastFOV = 90.0f;
  m_penTarget = nullptr;
  m_strName = "Camera";
  m_penOnBreak = nullptr;
  m_bWideScreen = TRUE;
  m_tmSegmentStart = 0.0f;
  m_tmSegmentDuration = 0.0f;
  m_vPosition1 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vPosition2 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vTangent1 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vTangent2 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fFOV1 = 0.0f;
  m_fFOV2 = 0.0f;
  m_fFOVTangent1 = 0.0f;
  m_fFOVTangent2 = 0.0f;
  m_qRotation1 = FLOATquat3D();
  m_qRotation2 = FLOATquat3D();
  m_qControl1 = FLOATquat3D();
  m_qControl2 = FLOATquat3D();
  m_penCurrentMarker = nullptr;
  m_penPlayer = nullptr;
  m_strSpare = "";
  m_bStopRequest = FALSE;
  m_colFade1 = 0;
  m_colFade2 = 0;
  m_bMoving = FALSE;
  m_penViewTarget1 = nullptr;
  m_penViewTarget2 = nullptr;
  m_vViewRatio1 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vViewRatio2 = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmClock = 0.0f;
  m_tmLastClock = 0.0f;
  m_bIgnoreTimeStretch = FALSE;
  m_bAutoRotate = FALSE;
  m_fStartHeading = 0.0f;
  m_fRotateSpeed = 180.0f;
  m_tmRotateTime = 8.0f;
  m_fRadiusX = 8.0f;
  m_fHeight = 4.0f;
  m_fRadiusZ = 8.0f;
  m_penAutoCameraEndTarget = nullptr;
  m_eetAutoCameraEndEvent = EET_STOP;
  m_vOrbitOffset = FLOAT3D(0.0f, 0.0f, 0.0f);
  CMovableModelEntity::SetDefaultProperties();
}

const CTString &CCamera::GetName() const {
  return m_strName;
}

const CTString &CCamera::GetDescription() const {
  if (m_penTarget != nullptr) {
    m_strDescription.PrintF("->%s", m_penTarget->GetName().c_str());
  } else {
    m_strDescription = "-><none>";
  }
  return m_strDescription;
}

BOOL CCamera::IsTargetable() const {
  return TRUE;
}

BOOL CCamera::IsImportant() const {
  return TRUE;
}

// The name must be the one m_penTarget has in the property table. DropsMarker gives the same one,
// so route and dropped markers use one link.
BOOL CCamera::MovesByTargetedRoute(CTString &strTargetProperty) const {
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CCamera::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\CameraMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

void CCamera::RenderParticles() {
  // The viewer's own particles are drawn only while the view is through this camera, not when
  // another view merely sees it.
  if (Particle_GetViewer() == this) Particles_ViewerLocal(this);
}

// A shot on its own clock times its segments on it, so the fade reads that clock too.
COLOR CCamera::FadeColorAt(TIME tm) const {
  // A segment too short to fade shows its first colour. PlayMovingCamera opens with a duration of
  // 0, which must not reach the division below.
  if (m_tmSegmentDuration <= MinFadeTime) return m_colFade1;
  const TIME tmShot = m_bIgnoreTimeStretch ? Lerp(m_tmLastClock, m_tmClock, LerpFactor()) : tm;
  // In a segment that starts at 10 and lasts 4, time 11 gives a quarter of the way to the second
  // colour. The clamp holds the end colours when the time falls outside the segment.
  return LerpColor(m_colFade1, m_colFade2,
                   Clamp((tmShot - m_tmSegmentStart) / m_tmSegmentDuration, 0.0f, 1.0f));
}

FLOAT CCamera::LerpFactor() const {
  // Predictors are drawn with one of the timer's two factors and other entities with the other.
  // Placement and fade both ask here, so they stay in step.
  return IsPredictor() ? _pTimer->GetLerpFactor() : _pTimer->GetLerpFactor2();
}

// --- the shots' movement ---

CPlacement3D CCamera::OrbitPlacement(TIME t, const FLOAT3D &vCentre) const {
  // The angle is in degrees: at the default 180 a second the camera makes a full turn in 2
  // seconds, four in the default 8. The offset points from the camera to the centre. With the
  // defaults it is (0, -4, 8) at time 0, which puts the camera 4 above the centre and 8 to its
  // negative Z side, looking down at it.
  const ANGLE a = t * m_fRotateSpeed + m_fStartHeading;
  const FLOAT3D vOffset(Sin(a) * m_fRadiusX, -m_fHeight, Cos(a) * m_fRadiusZ);
  CPlacement3D pl;
  pl.pl_PositionVector = vCentre - vOffset;
  FLOAT3D vDirection = vOffset;
  // With both radii and the height at 0 the offset has no length and can't be normalized.
  if (vDirection.Length() > 0.0f) vDirection.Normalize();
  DirectionVectorToAngles(vDirection, pl.pl_OrientationAngle);
  return pl;
}

FLOAT3D CCamera::OrbitCentre(BOOL bLerped) const {
  const CCameraMarker *penMarker = VX_AS(CCameraMarker, m_penTarget.get());
  // Without a marker or its view target the orbit runs around the world's origin.
  if (penMarker == nullptr || penMarker->m_penViewTarget == nullptr) return FLOAT3D(0.0f, 0.0f, 0.0f);
  const CEntity *penCentre = penMarker->m_penViewTarget.get();
  CPlacement3D pl = penCentre->GetPlacement();
  // Rendering asks for the blended position, so that the orbit follows a moving centre smoothly;
  // the movement step takes the centre's placement at the tick.
  if (bLerped) penCentre->GetLerpedPlacement(pl);
  return pl.pl_PositionVector + m_vOrbitOffset;
}

// An orbit always runs on the shot's clock, which it starts from 0, so the step and the rendered placement
// read one time and a later or repeated orbit runs its whole "AR Rotate time". A moving shot reads the
// shot's clock only with "Ignore time stretch", else the game's tick.
TIME CCamera::AdvanceClock() {
  if (!m_bAutoRotate && !m_bIgnoreTimeStretch) return _pTimer->CurrentTick();
  // The previous reading is kept because rendering blends between the two.
  m_tmLastClock = m_tmClock;
  // Dividing by the real time factor undoes the stretch: at a factor of 0.5 each tick adds two
  // quanta, so the shot keeps its pace while the game runs at half speed.
  m_tmClock +=
      m_bIgnoreTimeStretch ? _pTimer->TickQuantum / _pNetwork->GetRealTimeFactor() : _pTimer->TickQuantum;
  return m_tmClock;
}

void CCamera::PreMoving() {
  // Kept before the step moves the camera, as the start of the blend in GetLerpedPlacement.
  en_plLastPlacement = GetPlacement();
}

void CCamera::DoMoving() {
  // Between shots the camera may still be called here, and its clock must then stand still.
  if (!m_bMoving) return;
  const TIME t = AdvanceClock();
  if (m_bAutoRotate) {
    // The orbit's last step places nothing: the camera stays where the step before left it, and
    // PostMoving ends the shot.
    if (t > m_tmRotateTime) {
      m_bStopRequest = TRUE;
      return;
    }
    const CPlacement3D pl = OrbitPlacement(t, OrbitCentre(FALSE));
    en_vNextPosition = pl.pl_PositionVector;
    MakeRotationMatrix(en_mNextRotation, pl.pl_OrientationAngle);
    CacheNearPolygons();
    SetPlacement_internal(pl, en_mNextRotation, TRUE);
    return;
  }
  BOOL bSkipped = FALSE;
  // A path that breaks while the shot runs ends it the same way as an orbit's time running out, so
  // the player still gets the ECameraStop.
  if (!SegmentStep(t, bSkipped)) {
    ReportLevelData(this, "Target", "Movable camera - broken link!", "shot stopped");
    m_bStopRequest = TRUE;
    return;
  }
  // The new angle is worked out in a local, so that m_fLastFOV can take the old one below before
  // m_fFOV is replaced.
  FLOAT fFOV = m_fFOV;
  EvaluatePath(t, en_vNextPosition, en_mNextRotation, fFOV);
  CacheNearPolygons();
  CPlacement3D pl;
  pl.pl_PositionVector = en_vNextPosition;
  DecomposeRotationMatrixNoSnap(pl.pl_OrientationAngle, en_mNextRotation);
  SetPlacement_internal(pl, en_mNextRotation, TRUE);
  // Past skipped markers the view cuts rather than sweeps.
  if (bSkipped) en_plLastPlacement = GetPlacement();
  m_fLastFOV = m_fFOV;
  m_fFOV = fFOV;
}

void CCamera::PostMoving() {
  if (!m_bMoving || !m_bStopRequest) return;
  // Cleared before the EStop is sent, so that one stop request sends a single EStop and no further
  // step moves the camera.
  m_bMoving = FALSE;
  // Takes the camera off the movers; the next orbit or path puts it back with AddToMovers.
  SetFlags(GetFlags() | ENF_OFFMOVERS);
  SendEvent(EStop());
}

void CCamera::GetLerpedPlacement(CPlacement3D &plLerped) const {
  const FLOAT fLerp = LerpFactor();
  // The orbit is computed again for the time between the ticks. A straight blend of two placements
  // would cut across the curve.
  if (m_bAutoRotate && m_bMoving) {
    plLerped = OrbitPlacement(Lerp(m_tmLastClock, m_tmClock, fLerp), OrbitCentre(TRUE));
    return;
  }
  plLerped = LerpPlacementsPrecise(en_plLastPlacement, GetPlacement(), fLerp);
  // With a view target the blended angles are replaced: the camera is turned to the target from
  // its blended position, so that the target stays in place in the view between ticks too.
  if (m_penViewTarget1 != nullptr) {
    FLOATmatrix3D m;
    LookAt(m_penViewTarget1.get(), m_vViewRatio1, plLerped.pl_PositionVector, TRUE, m);
    DecomposeRotationMatrixNoSnap(plLerped.pl_OrientationAngle, m);
  }
}

void CCamera::SendToPlayer(const CEntityEvent &ee) {
  // Without a player the event is dropped.
  if (m_penPlayer != nullptr) m_penPlayer->SendEvent(ee);
}

// --- the shots ---

BOOL CCamera::PlayStaticCamera(const CEntityEvent &) {
  // No movement step drives a still shot; its length is "Time", counted by the timer set below.
  m_bMoving = FALSE;
  ECameraStart eStart;
  eStart.penCameraEntity = this;
  SendToPlayer(eStart);
  SetTimerAfter(m_tmTime);
  Jump(StatePlayStaticCamera, StatePlayStaticCamera_01, FALSE, EBegin());
  return TRUE;
}

BOOL CCamera::H0x00dc0002_PlayStaticCamera_02(const CEntityEvent &) {
  ECameraStop eStop;
  eStop.penCameraEntity = this;
  SendToPlayer(eStop);
  Return(StatePlayStaticCamera_02, EReturn());
  return TRUE;
}

BOOL CCamera::PlayAutoRotatingCamera(const CEntityEvent &) {
  // Both readings go back to 0, or the time of an earlier orbit would end this one at its first
  // step. A stop request left over from the last shot would do the same.
  m_tmClock = 0.0f;
  m_tmLastClock = 0.0f;
  m_bStopRequest = FALSE;
  AddToMovers();
  m_bMoving = TRUE;
  ECameraStart eStart;
  eStart.penCameraEntity = this;
  SendToPlayer(eStart);
  Jump(StatePlayAutoRotatingCamera, StatePlayAutoRotatingCamera_01, FALSE, EBegin());
  return TRUE;
}

// Waits for the EStop from PostMoving. Other events count as handled and do nothing, so a trigger
// during the shot does not start another.
BOOL CCamera::H0x00dc0004_PlayAutoRotatingCamera_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EStop) {
    Jump(StatePlayAutoRotatingCamera_01, StatePlayAutoRotatingCamera_02, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CCamera::H0x00dc0005_PlayAutoRotatingCamera_02(const CEntityEvent &) {
  ECameraStop eStop;
  eStop.penCameraEntity = this;
  SendToPlayer(eStop);
  // The end target hears of the end after the player has been told to leave the camera, and the
  // event names that player as its causer.
  if (m_penAutoCameraEndTarget != nullptr) {
    SendToTarget(m_penAutoCameraEndTarget.get(), m_eetAutoCameraEndEvent, m_penPlayer.get());
  }
  Return(StatePlayAutoRotatingCamera_02, EReturn());
  return TRUE;
}

// The path is checked before the player is told, so a refused path leaves the player's view as it was.
BOOL CCamera::PlayMovingCamera(const CEntityEvent &) {
  CCameraMarker *penLast = nullptr;
  const CTString strProblem = CheckPath(penLast);
  if (strProblem != "") {
    ReportLevelData(this, "Target", strProblem, "shot not started");
    Return(StatePlayMovingCamera, EReturn());
    return TRUE;
  }
  ECameraStart eStart;
  eStart.penCameraEntity = this;
  SendToPlayer(eStart);
  // PlayCamera comes here only with a target, and Main has cleared one that is no camera marker,
  // so the cast finds the first marker.
  const CCameraMarker *penFirst = VX_AS(CCameraMarker, m_penTarget.get());
  // The shot opens with a segment of zero length at the present time of the clock DoMoving will
  // read. The shot's own clock need not go back to 0 here, because a segment's time is counted
  // from its start.
  m_tmSegmentStart = m_bIgnoreTimeStretch ? m_tmClock : _pTimer->CurrentTick();
  m_tmSegmentDuration = 0.0f;
  m_bStopRequest = FALSE;
  // The path is entered from the marker CheckPath handed out, not from the first one.
  m_penCurrentMarker = penLast;
  // Both ends take the first marker's colour, so the fade shows that colour from the start.
  m_colFade1 = penFirst->m_colFade;
  m_colFade2 = penFirst->m_colFade;
  AddToMovers();
  m_bMoving = TRUE;
  Jump(StatePlayMovingCamera, StatePlayMovingCamera_01, FALSE, EBegin());
  return TRUE;
}

// The counterpart of the orbit's wait: only the EStop ends it, and other events are swallowed.
BOOL CCamera::H0x00dc0007_PlayMovingCamera_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EStop) {
    Jump(StatePlayMovingCamera_01, StatePlayMovingCamera_02, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CCamera::H0x00dc0008_PlayMovingCamera_02(const CEntityEvent &) {
  ECameraStop eStop;
  eStop.penCameraEntity = this;
  SendToPlayer(eStop);
  Return(StatePlayMovingCamera_02, EReturn());
  return TRUE;
}

BOOL CCamera::PlayCamera(const CEntityEvent &) {
  // Auto rotation comes first because an orbit may have a target too, whose marker then only gives
  // the centre. The shots are entered by Jump and not by Call, so their EReturn goes straight back
  // to Main_04.
  if (m_bAutoRotate) {
    Jump(StatePlayCamera, StatePlayAutoRotatingCamera, FALSE, EVoid());
  } else if (m_penTarget != nullptr) {
    Jump(StatePlayCamera, StatePlayMovingCamera, FALSE, EVoid());
  } else {
    Jump(StatePlayCamera, StatePlayStaticCamera, FALSE, EVoid());
  }
  return TRUE;
}

// --- the main loop ---

BOOL CCamera::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(EPF_CAMERA);
  SetCollisionFlags(ECF_CAMERA);
  GetModelObject()->StretchModel(FLOAT3D(ModelStretch, ModelStretch, ModelStretch));
  SetModel(MODEL_CAMERA);
  SetModelMainTexture(TEXTURE_CAMERA);
  ModelChangeNotify();
  // The level may have set "FOV" to something other than the default, so the previous angle is
  // made equal before anything blends the two.
  m_fLastFOV = m_fFOV;
  // Checked before the choice below, so that a camera whose target is cleared here counts as a
  // still one, unless it rotates.
  if (m_penTarget != nullptr && !CEntity::IsOfClass(m_penTarget, CLASSNAME_CAMERA_MARKER)) {
    ReportLevelData(
        this, "Target",
        FormatString("Entity '%s' is not of Camera Marker class!", m_penTarget->GetName().c_str()),
        "cleared");
    m_penTarget = nullptr;
  }
  if (m_bAutoRotate || m_penTarget != nullptr) {
    SetTimerAfter(StartDelay);
    Jump(StateMain, StateMain_01, FALSE, EBegin());
  } else {
    // A still camera has no markers to wait for and goes on without the delay.
    Jump(StateMain, StateMain_03, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CCamera::H0x00dc000c_Main_03(const CEntityEvent &) {
  // The offset leads from the view target's position to the marker's chosen point on it, for
  // instance (0, 2, 0) for a point 2 above. It is measured once, before the loop, and OrbitCentre
  // adds it to wherever the target is later, without turning it.
  m_vOrbitOffset = FLOAT3D(0.0f, 0.0f, 0.0f);
  const CCameraMarker *penMarker = VX_AS(CCameraMarker, m_penTarget.get());
  if (penMarker != nullptr && penMarker->m_penViewTarget != nullptr) {
    const CEntity *penCentre = penMarker->m_penViewTarget.get();
    FLOAT3D vPoint;
    penCentre->GetEntityPointRatio(penMarker->m_vPosRatio, vPoint, FALSE);
    m_vOrbitOffset = vPoint - penCentre->GetPlacement().pl_PositionVector;
  }
  Jump(StateMain_03, StateMain_06, FALSE, EInternal());
  return TRUE;
}

// The loop waits here for the trigger of each shot.
BOOL CCamera::H0x00dc000d_Main_04(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETrigger: {
    // The causer may be something other than a player, so it is first traced to one. If that
    // fails, the trigger is used up without a shot, as nobody could see it.
    CEntity *penCaused = FixupCausedToPlayer(this, static_cast<const ETrigger &>(ee).penCauser.get(), FALSE);
    if (penCaused != nullptr && CEntity::IsDerivedFromClass(penCaused, CLASSNAME_PLAYER)) {
      // Set before the call, because the shots send their start and stop to this player.
      m_penPlayer = penCaused;
      // A call keeps this state waiting underneath; the shot's end comes back to it as the EReturn
      // below, which moves the loop on.
      Call(StateMain_04, StatePlayCamera, FALSE, EVoid());
    }
    return TRUE;
  }
  case EVENTCODE_EReturn:
    Jump(StateMain_04, StateMain_05, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CCamera::H0x00dc0010_Main_07(const CEntityEvent &) {
  // The entity ends here, so no jump or return follows.
  Destroy();
  return TRUE;
}
