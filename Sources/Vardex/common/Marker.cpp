/*
 * Describes the marker to the engine through its property, component and class tables, and answers
 * the editor's questions about name, target and routes. Main is its single state: it dresses the
 * entity as an editor model with no physics or collision flags and returns at once. The target
 * pointer drives the rest, since both the description and the route lead from it.
 */
#include "common/Marker.h"

#include "common/ClassNames.h"

#include "common/EntityHelpers.h"
#include "common/Global.h"

VX_PROPERTIES(CMarker){
    VX_PROPERTY(EPT_STRING, nullptr, 0xCA01, m_strName, "Name", 'N', 0x7F0000FF),
    VX_PROPERTY(EPT_STRING, nullptr, 0xCA03, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xCA02, m_penTarget, "Target", 'T', 0x007F00FF),
};
VX_COMPONENTS(CMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_AXIS, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_VECTOR, "EFNMModels\\Editor\\Vector.tex"),
};
VX_STATE_TABLE(CMarker);
VX_CLASS_RECORD_PLAIN(CMarker, VX_PROPERTY_COUNT(CMarker), VX_COMPONENT_COUNT(CMarker), CEntity_DLLClass,
                      CLASSNAME_MARKER, "Thumbnails\\Marker.tbn", 202);

CMarker::CMarker() = default;
CMarker::~CMarker() = default;

void CMarker::SetDefaultProperties() {
  m_strName = "Marker";
  m_strDescription = "";
  m_penTarget = nullptr;
  CEntity::SetDefaultProperties();
}

SLONG CMarker::GetUsedMemory() {
  SLONG slUsed = CEntity::GetUsedMemory();
  // sizeof covers just the string objects, so the text they hold is added by length.
  slUsed += (SLONG)(sizeof(m_strName) + sizeof(m_strDescription) + sizeof(m_penTarget));
  slUsed += m_strName.Length() + m_strDescription.Length();
  return slUsed;
}

const CTString &CMarker::GetName() const {
  return m_strName;
}

const CTString &CMarker::GetDescription() const {
  // The text is stored in the member because the method returns a reference; the next call
  // rewrites what an earlier caller still refers to.
  m_strDescription = TargetDescription(m_penTarget.get());
  return m_strDescription;
}

CEntity *CMarker::GetTarget() const {
  return m_penTarget;
}
BOOL CMarker::IsTargetable() const {
  return TRUE;
}
BOOL CMarker::IsMarker() const {
  return TRUE;
}

BOOL CMarker::MovesByTargetedRoute(CTString &strTargetProperty) const {
  // Must match the name given to m_penTarget in the property table.
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\Marker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_AXIS);
  SetModelMainTexture(TEXTURE_VECTOR);
  Return(StateMain, EVoid());
  return TRUE;
}
