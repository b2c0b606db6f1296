/*
 * Keeps a box relative to the marker and hands it out moved to where the marker stands. Main only
 * gives the marker its editor look and ends, so the box is worked out anew whenever GetAreaBox is
 * called, from the placement at that moment.
 */
#include "level/AreaMarker.h"

VX_PROPERTIES(CAreaMarker){
    VX_PROPERTY(EPT_STRING, nullptr, 0xCA01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xCA02, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FLOATAABBOX3D, nullptr, 0xCA03, m_boxArea, "Area box", 'B', VISIBLE_COLOR),
};
VX_COMPONENTS(CAreaMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Vector.tex"),
};
VX_STATE_TABLE(CAreaMarker);
// The marker's class id, on the engine's entity.
VX_CLASS_RECORD_PLAIN(CAreaMarker, VX_PROPERTY_COUNT(CAreaMarker), VX_COMPONENT_COUNT(CAreaMarker),
                      CEntity_DLLClass, "AreaMarker", "Thumbnails\\AreaMarker.tbn", 202);

CAreaMarker::CAreaMarker() = default;
CAreaMarker::~CAreaMarker() = default;

void CAreaMarker::SetDefaultProperties() {
  m_strName = "AreaMarker";
  m_strDescription = "";
  // Built from its two corners, the smaller coordinate of each axis below.
  m_boxArea = FLOATaabbox3D(FLOAT3D(0.0f, 0.0f, 0.0f), FLOAT3D(10.0f, 10.0f, 10.0f));
  CEntity::SetDefaultProperties();
}

const CTString &CAreaMarker::GetName() const {
  return m_strName;
}

BOOL CAreaMarker::IsTargetable() const {
  return TRUE;
}

void CAreaMarker::GetAreaBox(FLOATaabbox3D &box) const {
  box = m_boxArea;
  // The stored box stays relative, and the shift is made on the caller's copy: the default box of
  // a marker at (100, 5, 20) runs from there to (110, 15, 30).
  box += GetPlacement().pl_PositionVector;
}

BOOL CAreaMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  // Without physics and collision flags the marker takes no part in movement.
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  Return(StateMain, EVoid());
  return TRUE;
}
