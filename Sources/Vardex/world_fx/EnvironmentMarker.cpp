/*
 * Holds the data of one route stop and works only once, at its start. Main gives the entity its
 * editor look, loads the animation data of the chosen model into m_moAnimData and ends.
 * GetAnimData later hands that data out for the animation property, so it has nothing to offer
 * until Main has run.
 */
#include "world_fx/EnvironmentMarker.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"

#include <Engine/Base/Console.h>

VX_PROPERTIES(CEnvironmentMarker){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x38501, m_fWaitTime, "Wait time", 'W', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x38502, m_fRandomTime, "Random time", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x38503, m_fMarkerRange, "Marker range", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x38504, m_bFixedAnimLength, "Fixed anim length", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x38505, m_bChangeDefaultAnim, "Change default anim", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x38506, m_fMoveSpeed, "Move speed", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x38507, m_fRotateSpeed, "Rotate speed", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0x38514, m_fnMdl, "Model", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x38515, m_iAnim, "Animation", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_MODELOBJECT, nullptr, 0x38516, m_moAnimData, "", 0, 0),
};
VX_COMPONENTS(CEnvironmentMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_ENVIRONMENT_MARKER, "EFNMModels\\Editor\\EnvironmentMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_ENVIRONMENT_MARKER, "EFNMModels\\Editor\\EnvironmentMarker.tex"),
};
VX_STATE_TABLE(CEnvironmentMarker);
VX_CLASS_RECORD_PLAIN(CEnvironmentMarker, VX_PROPERTY_COUNT(CEnvironmentMarker),
                      VX_COMPONENT_COUNT(CEnvironmentMarker), CMarker_DLLClass, CLASSNAME_ENVIRONMENT_MARKER,
                      "Thumbnails\\EnvironmentMarker.tbn", 901);

CEnvironmentMarker::CEnvironmentMarker() = default;
CEnvironmentMarker::~CEnvironmentMarker() = default;

void CEnvironmentMarker::SetDefaultProperties() {
  m_fWaitTime = 0.0f;
  m_fRandomTime = 0.0f;
  m_fMarkerRange = 5.0f;
  m_bFixedAnimLength = FALSE;
  m_bChangeDefaultAnim = FALSE;
  m_fMoveSpeed = -1.0f;
  m_fRotateSpeed = -1.0f;
  m_fnMdl = CTFileName(DefaultModel);
  m_iAnim = 0;
  // Model and texture data are emptied here, so no animations are offered until Main loads a
  // model.
  m_moAnimData.SetData(nullptr);
  m_moAnimData.mo_toTexture.SetData(nullptr);
  CMarker::SetDefaultProperties();
}

BOOL CEnvironmentMarker::MovesByTargetedRoute(CTString &strTargetProperty) const {
  strTargetProperty = "Target";
  return TRUE;
}

// A dropped marker is of this same class and is linked through the property that
// MovesByTargetedRoute names, so both methods must keep the same name.
BOOL CEnvironmentMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\EnvironmentMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

CAnimData *CEnvironmentMarker::GetAnimData(SLONG slPropertyOffset) {
  // A property is recognised by its byte offset in the class, so only m_iAnim gets the marker's
  // own data and other offsets go to the base class.
  if (slPropertyOffset == (SLONG)offsetof(CEnvironmentMarker, m_iAnim)) return m_moAnimData.GetData();
  return CMarker::GetAnimData(slPropertyOffset);
}

BOOL CEnvironmentMarker::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_ENVIRONMENT_MARKER, TEXTURE_ENVIRONMENT_MARKER);
  // The designer's model falls back quietly (no name too: the data folder itself is no model); only the
  // library's own default missing is fatal.
  bool bLoaded = false;
  if (!m_fnMdl.IsEmpty()) {
    try {
      m_moAnimData.SetData_t(m_fnMdl);
      // Reached only when SetData_t did not throw, so a failed load, like an empty name, leaves
      // the flag false and leads to the default model below.
      bLoaded = true;
    } catch (const CTString &) {
    }
  }
  if (!bLoaded) {
    try {
      m_moAnimData.SetData_t(CTFileName(DefaultModel));
    } catch (const CTString &strError) {
      FatalError("Cannot load default model '%s':\n%s", DefaultModel, strError.c_str());
    }
  }
  // The state ends at once, since the marker waits for no event afterwards.
  Return(StateMain, EVoid());
  return TRUE;
}
