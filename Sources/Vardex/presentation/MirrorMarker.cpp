/*
 * Computes the view that is shown through a warp mirror. Main dresses the marker for the editor as
 * an entrance or an exit, depending on whether it has a target, and then ends. After that the work
 * is done on request in GetMirror, which fills the caller's parameters from the current placements
 * and the lerped time. It stores nothing in the marker, so the rotation depends on the time alone.
 */
#include "presentation/MirrorMarker.h"

#include "common/ClassNames.h"
#include "common/Global.h"

#include <Engine/World/Timer.h>

#include <cmath>

VX_ENUM_VALUES(WarpRotation){
    {WR_NONE, "none"},
    {WR_BANKING, "banking"},
    {WR_TWIRLING, "twirling"},
};
VX_DEFINE_ENUM(WarpRotation);

VX_PROPERTIES(CMirrorMarker){
    VX_PROPERTY(EPT_ENUM, &WarpRotation_enum, 0xDA01, m_wrRotation, "Rotation Type", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDA02, m_fRotationSpeed, "Rotation Speed", 'S', VISIBLE_COLOR),
};
VX_COMPONENTS(CMirrorMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_WARP_ENTRANCE, "EFNMModels\\Editor\\WarpEntrance.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WARP_ENTRANCE, "EFNMModels\\Editor\\Warp.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_WARP_EXIT, "EFNMModels\\Editor\\WarpExit.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_WARP_EXIT, "EFNMModels\\Editor\\Warp.tex"),
};
VX_STATE_TABLE(CMirrorMarker);
VX_CLASS_RECORD_PLAIN(CMirrorMarker, VX_PROPERTY_COUNT(CMirrorMarker), VX_COMPONENT_COUNT(CMirrorMarker),
                      CMarker_DLLClass, CLASSNAME_MIRROR_MARKER, "Thumbnails\\WarpMarker.tbn", 218);

// The twirl: wobble amplitude in degrees and the frequencies (radians per second) of heading, pitch,
// banking and the field of view around its middle.
static constexpr FLOAT TWIRL_DEGREES = 5.0f;
// The four frequencies differ, so the swings drift against each other instead of moving as one.
static constexpr FLOAT TWIRL_HEADING = 3.9f;
static constexpr FLOAT TWIRL_PITCH = 2.7f;
static constexpr FLOAT TWIRL_BANKING = 4.5f;
static constexpr FLOAT TWIRL_FOV = 7.79f;
static constexpr FLOAT TWIRL_FOV_MIDDLE = 90.0f;

CMirrorMarker::CMirrorMarker() = default;
CMirrorMarker::~CMirrorMarker() = default;

void CMirrorMarker::SetDefaultProperties() {
  m_wrRotation = WR_NONE;
  m_fRotationSpeed = 90.0f;
  CMarker::SetDefaultProperties();
}

BOOL CMirrorMarker::IsImportant() const {
  return TRUE;
}

void CMirrorMarker::GetMirror(CMirrorParameters &mpMirror) const {
  // Without a target the marker is its own exit: both placements below are then the same, and only
  // the rotation sets them apart.
  const CEntity *penExit = m_penTarget != nullptr ? m_penTarget.get() : this;
  mpMirror.mp_ulMirrorType = WRT_WARP;
  GetLerpedPlacement(mpMirror.mp_plWarpIn);
  penExit->GetLerpedPlacement(mpMirror.mp_plWarpOut);
  mpMirror.mp_penWarpViewer = const_cast<CEntity *>(penExit);
  // Stays at -1 unless the twirl below puts an angle in its place.
  mpMirror.mp_fWarpFOV = -1.0f;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  switch (m_wrRotation) {
  case WR_BANKING:
    // Only the copied placement is turned, the exit entity itself stays put. At 90 degrees per
    // second, t = 2 gives a banking of 180 degrees.
    mpMirror.mp_plWarpOut.Rotate_Airplane(ANGLE3D(0.0f, 0.0f, t * m_fRotationSpeed));
    break;
  case WR_TWIRLING:
    mpMirror.mp_plWarpOut.Rotate_Airplane(ANGLE3D(TWIRL_DEGREES * std::sin(TWIRL_HEADING * t),
                                                  TWIRL_DEGREES * std::sin(TWIRL_PITCH * t),
                                                  TWIRL_DEGREES * std::sin(TWIRL_BANKING * t)));
    // Swings between 85 and 95 degrees.
    mpMirror.mp_fWarpFOV = TWIRL_FOV_MIDDLE + TWIRL_DEGREES * std::sin(TWIRL_FOV * t);
    break;
  default:
    break;
  }
}

BOOL CMirrorMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  // An entrance shows where it leads to; the exit has its own look.
  if (m_penTarget != nullptr) {
    SetModel(MODEL_WARP_ENTRANCE);
    SetModelMainTexture(TEXTURE_WARP_ENTRANCE);
  } else {
    SetModel(MODEL_WARP_EXIT);
    SetModelMainTexture(TEXTURE_WARP_EXIT);
  }
  // GetMirrorName hands this name out, so a marker still called "Marker" gets a more telling one;
  // other names are kept.
  if (m_strName == "Marker") m_strName = "Mirror marker";
  Return(StateMain, EVoid());
  return TRUE;
}
