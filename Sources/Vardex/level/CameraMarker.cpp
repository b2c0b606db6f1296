/*
 * Supplies the editor properties, the defaults and the start-up of one point of a camera's path.
 * The level's values arrive in the members, Main puts them in range and derives the view ratio
 * from its three parts, and CCamera::SegmentStep then reads them from the four markers around a
 * segment. A marker must therefore have run Main before a shot reaches it; after that it only
 * holds data.
 */
#include "level/CameraMarker.h"

#include "common/ClassNames.h"
#include "common/LevelReports.h"

#include <Engine/Base/CTString.h>

#include <algorithm>

// The view ratio vector has an empty name and no shortcut because Main fills it from the three
// ratios below it; a value set in it directly is overwritten there.
VX_PROPERTIES(CCameraMarker){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xe001, m_fDeltaTime, "Delta time", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xe002, m_fBias, "Bias", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xe003, m_fTension, "Tension", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xe004, m_fContinuity, "Continuity", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xe005, m_bStopMoving, "Stop moving", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xe006, m_fFOV, "FOV", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xe007, m_bSkipToNext, "Skip to next", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xe008, m_colFade, "Fade Color", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xe009, m_penTrigger, "Trigger", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xe00a, m_penViewTarget, "View Target", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0xe00b, m_vPosRatio, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xe00c, m_fRatioX, "View pos ratio X", 'X', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xe00d, m_fRatioY, "View pos ratio Y", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xe00e, m_fRatioZ, "View pos ratio Z", 'Z', VISIBLE_COLOR),
};
VX_COMPONENTS(CCameraMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\CameraMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\CameraMarker.tex"),
};
VX_STATE_TABLE(CCameraMarker);
VX_CLASS_RECORD_PLAIN(CCameraMarker, VX_PROPERTY_COUNT(CCameraMarker), VX_COMPONENT_COUNT(CCameraMarker),
                      CMarker_DLLClass, CLASSNAME_CAMERA_MARKER, "Thumbnails\\CameraMarker.tbn", 224);

namespace {
// What the marker keeps beyond the marker base, as the memory statistics count it.
constexpr SLONG OwnMemory = 64;
} // namespace

CCameraMarker::CCameraMarker() = default;
CCameraMarker::~CCameraMarker() = default;

void CCameraMarker::SetDefaultProperties() {
  m_fDeltaTime = 5.0f;
  m_fBias = 0.0f;
  m_fTension = 0.0f;
  m_fContinuity = 0.0f;
  m_bStopMoving = FALSE;
  m_fFOV = 90.0f;
  m_bSkipToNext = FALSE;
  m_colFade = 0;
  m_penTrigger = nullptr;
  m_penViewTarget = nullptr;
  m_vPosRatio = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_fRatioX = 0.5f;
  m_fRatioY = 0.5f;
  m_fRatioZ = 0.5f;
  CMarker::SetDefaultProperties();
}

SLONG CCameraMarker::GetUsedMemory() {
  return CMarker::GetUsedMemory() + OwnMemory;
}

// Names this same class and the "Target" property, so a marker dropped from this one is linked as
// the next of the path.
BOOL CCameraMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\CameraMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

// The segment's values are put in range where they are stored, so the camera divides by no zero time.
BOOL CCameraMarker::Main(const CEntityEvent &) {
  // A time of 0 or less becomes 0.001, and a tension of 3 becomes 1.
  m_fDeltaTime = std::max(m_fDeltaTime, MinDeltaTime);
  m_fBias = std::clamp(m_fBias, -1.0f, 1.0f);
  m_fTension = std::clamp(m_fTension, -1.0f, 1.0f);
  m_fContinuity = std::clamp(m_fContinuity, -1.0f, 1.0f);
  // The ratios are not clamped: 1.5 on an axis aims beyond the box by half its size.
  m_vPosRatio = FLOAT3D(m_fRatioX, m_fRatioY, m_fRatioZ);
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // An empty target passes without a report here; CheckPath answers it with "broken link" when it
  // walks the loop.
  if (m_penTarget != nullptr && !CEntity::IsOfClass(m_penTarget, CLASSNAME_CAMERA_MARKER)) {
    ReportLevelData(
        this, "Target",
        FormatString("Entity '%s' is not of Camera Marker class!", m_penTarget->GetName().c_str()),
        "cleared");
    m_penTarget = nullptr;
  }
  Return(StateMain, EVoid());
  return TRUE;
}
