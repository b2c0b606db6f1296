#pragma once
// The cinematic camera. Triggered by a player (or by a chain whose cause leads to one), it takes that
// player's view with ECameraStart, runs a shot and gives the view back with ECameraStop: a static shot from
// its own placement for "Time" seconds, an orbit around a marker's view target ("Auto rotate (AR)"), or a
// moving shot along a closed loop of camera markers (CameraPath.cpp): a tension-continuity-bias spline
// through their positions and fields of view, their orientations by squad, with look-at targets, fades,
// triggers, markers cut past and a marker that ends the shot. The player renders from GetLerpedPlacement and
// reads the field of view, the letterbox, the fade and "OnBreak" from the members.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTString.h>
#include <Engine/Math/Placement.h>
#include <Engine/Math/Quaternion.h>
#include <Engine/Math/Vector.h>

class CCameraMarker;

// Camera states, in table order.
// clang-format off
#define CCamera_STATES(PROCEDURE, WAIT)                                 \
  PROCEDURE(WRITTEN, 0x00dc0000, -1, PlayStaticCamera)                  \
  WAIT(TIMER, 0x00dc0001, PlayStaticCamera_01, StatePlayStaticCamera_02) \
  WAIT(WRITTEN, 0x00dc0002, PlayStaticCamera_02)                        \
  PROCEDURE(WRITTEN, 0x00dc0003, -1, PlayAutoRotatingCamera)            \
  WAIT(WRITTEN, 0x00dc0004, PlayAutoRotatingCamera_01)                  \
  WAIT(WRITTEN, 0x00dc0005, PlayAutoRotatingCamera_02)                  \
  PROCEDURE(WRITTEN, 0x00dc0006, -1, PlayMovingCamera)                  \
  WAIT(WRITTEN, 0x00dc0007, PlayMovingCamera_01)                        \
  WAIT(WRITTEN, 0x00dc0008, PlayMovingCamera_02)                        \
  PROCEDURE(WRITTEN, 0x00dc0009, -1, PlayCamera)                        \
  PROCEDURE(WRITTEN, 1, -1, Main)                                       \
  WAIT(TIMER, 0x00dc000a, Main_01, StateMain_02)                        \
  WAIT(GOTO, 0x00dc000b, Main_02, StateMain_03)                         \
  WAIT(WRITTEN, 0x00dc000c, Main_03)                                    \
  WAIT(WRITTEN, 0x00dc000d, Main_04)                                    \
  WAIT(GOTO, 0x00dc000e, Main_05, StateMain_06)                         \
  WAIT(GOTO, 0x00dc000f, Main_06, StateMain_04, EBegin)                 \
  WAIT(WRITTEN, 0x00dc0010, Main_07)
// clang-format on

class VARDEX_API CCamera : public CMovableModelEntity {
public:
  enum Component : ULONG {
    MODEL_CAMERA = 0xDC01,
    TEXTURE_CAMERA = 0xDC02,
  };

  // Seconds of a static shot.
  FLOAT m_tmTime{};
  // The field of view of this tick and of the one before, which the player lerps between.
  FLOAT m_fFOV{};
  FLOAT m_fLastFOV{};
  // The marker the moving shot travels towards (rewritten as it passes markers); for an orbit, the marker
  // whose view target is the centre.
  CEntityPointer m_penTarget;
  CTString m_strName;
  // Triggered when the player is hurt or breaks the shot; without it the player simply lets go.
  CEntityPointer m_penOnBreak;
  BOOL m_bWideScreen{};
  // The segment now run, on the shot's clock: its start and time, end points and tangents of position and
  // field of view, end rotations and their squad controls.
  TIME m_tmSegmentStart{};
  TIME m_tmSegmentDuration{};
  FLOAT3D m_vPosition1;
  FLOAT3D m_vPosition2;
  FLOAT3D m_vTangent1;
  FLOAT3D m_vTangent2;
  FLOAT m_fFOV1{};
  FLOAT m_fFOV2{};
  FLOAT m_fFOVTangent1{};
  FLOAT m_fFOVTangent2{};
  FLOATquat3D m_qRotation1;
  FLOATquat3D m_qRotation2;
  FLOATquat3D m_qControl1;
  FLOATquat3D m_qControl2;
  // The marker the segment starts at.
  CEntityPointer m_penCurrentMarker;
  // The player that holds the view and causes what the camera sends.
  CEntityPointer m_penPlayer;
  CTString m_strSpare;
  // The next movement step ends the shot (set by a stop marker, the orbit's end or the player's action).
  BOOL m_bStopRequest{};
  COLOR m_colFade1{};
  COLOR m_colFade2{};
  // A moving or orbiting shot runs.
  BOOL m_bMoving{};
  CEntityPointer m_penViewTarget1;
  CEntityPointer m_penViewTarget2;
  FLOAT3D m_vViewRatio1;
  FLOAT3D m_vViewRatio2;
  // The shot's own clock (an orbit's always; a moving shot's with "Ignore time stretch") and its value a
  // tick before, for the rendered placement.
  TIME m_tmClock{};
  TIME m_tmLastClock{};
  BOOL m_bIgnoreTimeStretch{};
  BOOL m_bAutoRotate{};
  FLOAT m_fStartHeading{};
  FLOAT m_fRotateSpeed{};
  TIME m_tmRotateTime{};
  FLOAT m_fRadiusX{};
  FLOAT m_fHeight{};
  FLOAT m_fRadiusZ{};
  CEntityPointer m_penAutoCameraEndTarget;
  EventEType m_eetAutoCameraEndEvent{};
  // The orbit's centre from its object's position.
  FLOAT3D m_vOrbitOffset;

  // At most this many markers make a moving shot's loop.
  static constexpr INDEX MaxPathMarkers = 500;
  // A fade runs only over a segment longer than this.
  static constexpr TIME MinFadeTime = 0.001f;

  CCamera();
  ~CCamera() override;
  void SetDefaultProperties() override;
  // The placement the player renders from this frame.
  void GetLerpedPlacement(CPlacement3D &plLerped) const override;
  const CTString &GetName() const override;
  // "->" and the name of "Target", or "-><none>".
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  // The rain, snow and growth around the viewer, while the player sees through this camera.
  void RenderParticles() override;
  void PreMoving() override;
  // One tick of the shot: the orbit's or the path's placement; the engine's movement is not used.
  void DoMoving() override;
  // The end of a shot that was asked to stop.
  void PostMoving() override;

  // The fade colour a player sees at the (lerped) game time: the segment's start colour blended towards its
  // end colour.
  COLOR FadeColorAt(TIME tm) const;

  // --- the path (CameraPath.cpp) ---
  // The problem of the loop that starts at "Target", "" when it makes a path; with its last marker.
  CTString CheckPath(CCameraMarker *&penLast) const;
  // Takes the next segment when the current one is due at t, noting whether markers were cut past; false,
  // with nothing changed, when the loop has lost a marker since the shot began.
  BOOL SegmentStep(TIME t, BOOL &bSkipped);
  // The spline's position, rotation and field of view at t.
  void EvaluatePath(TIME t, FLOAT3D &vPosition, FLOATmatrix3D &mRotation, FLOAT &fFOV) const;
  // The rotation that looks from the position at the point of the entity at the ratio of its box.
  static void LookAt(const CEntity *pen, const FLOAT3D &vRatio, const FLOAT3D &vPosition, BOOL bLerped,
                     FLOATmatrix3D &mRotation);

  VX_STATE_MEMBERS(CCamera_STATES);

private:
  mutable CTString m_strDescription;
  // The engine's lerp factor for this entity: the predictors' own, else the one of entities not predicted.
  FLOAT LerpFactor() const;
  // The orbit's placement at time t around the centre.
  CPlacement3D OrbitPlacement(TIME t, const FLOAT3D &vCentre) const;
  // The orbit's centre: the view target of "Target"'s marker (lerped or not) plus the offset, else the
  // origin.
  FLOAT3D OrbitCentre(BOOL bLerped) const;
  // The time the shot's step reads now, advancing the shot's clock where it runs on it.
  TIME AdvanceClock();
  void SendToPlayer(const CEntityEvent &ee);
};
VX_DECLARE_CLASS_RECORD(CCamera);
