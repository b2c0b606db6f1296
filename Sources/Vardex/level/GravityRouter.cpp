/*
 * Answers questions about gravity by handing them to whichever gravity marker m_penTarget holds at
 * that moment. Main prepares the editor model and drops a target of the wrong class, then the
 * entity rests and reacts to EChangeGravity alone. That event replaces the pointer GetForce reads,
 * so the next query already follows the new route.
 */
#include "level/GravityRouter.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/LevelReports.h"
#include "level/GravityMarker.h"

VX_DEFINE_EVENT(EChangeGravity, EVENTCODE_EChangeGravity)

VX_NO_PROPERTIES(CGravityRouter);
VX_COMPONENTS(CGravityRouter){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\GravityRouter.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\GravityRouter.tex"),
};
VX_STATE_TABLE(CGravityRouter);
VX_CLASS_RECORD_PLAIN(CGravityRouter, 0, VX_COMPONENT_COUNT(CGravityRouter), CMarker_DLLClass,
                      CLASSNAME_GRAVITY_ROUTER, "Thumbnails\\GravityRouter.tbn", 227);

CGravityRouter::CGravityRouter() = default;
CGravityRouter::~CGravityRouter() = default;

void CGravityRouter::SetDefaultProperties() {
  CMarker::SetDefaultProperties();
}

BOOL CGravityRouter::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_EChangeGravity) return FALSE;
  // The pointer changes before the notification goes out, so a force query made in response
  // already reaches the new marker.
  m_penTarget = static_cast<const EChangeGravity &>(ee).penNewGravity;
  NotifyGravityChanged();
  return TRUE;
}

BOOL CGravityRouter::IsImportant() const {
  return TRUE;
}

const CTString &CGravityRouter::GetForceName(INDEX) {
  return m_strName;
}

void CGravityRouter::GetForce(INDEX iForce, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                              CForceStrength &fsField) {
  if (CGravityMarker *penMarker = VX_AS(CGravityMarker, m_penTarget))
    penMarker->GetForce(iForce, vPoint, fsGravity, fsField);
}

// Naming the router instead of its marker keeps the controller the same entity when the route
// changes.
CEntity *CGravityRouter::GetForceController(INDEX) {
  return this;
}

BOOL CGravityRouter::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  if (m_strName == "Marker") m_strName = "Gravity Router";
  // An empty target is accepted: GetForce then leaves both strengths as the caller set them.
  if (m_penTarget != nullptr && !CEntity::IsOfClass(m_penTarget, CLASSNAME_GRAVITY_MARKER)) {
    ReportLevelData(
        this, "Target",
        FormatString("Entity '%s' is not of Gravity Marker class!", m_penTarget->GetName().c_str()),
        "cleared");
    m_penTarget = nullptr;
  }
  Return(StateMain, EVoid());
  return TRUE;
}
