/*
 * Sets up a marker as the viewpoint of its world's background. It registers itself with the world
 * in Main when it is active, or later when it receives EStart, which works for an inactive one
 * too. Its link to a settings controller is checked by class.
 */
#include "presentation/BackgroundViewer.h"

#include "common/ClassNames.h"
#include "common/Global.h"

#include <Engine/World/World.h>

#include <cstddef>

VX_PROPERTIES(CBackgroundViewer){
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD301, m_bActive, "Active", 'A', 0x7F0000FF),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xD302, m_penWorldSettingsController, "World settings controller",
                'W', 0x7F0000FF),
};
VX_COMPONENTS(CBackgroundViewer){
    VX_COMPONENT(ECT_MODEL, MODEL_AXIS, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_VECTOR, "EFNMModels\\Editor\\Vector.tex"),
};
VX_STATE_TABLE(CBackgroundViewer);
VX_CLASS_RECORD_PLAIN(CBackgroundViewer, VX_PROPERTY_COUNT(CBackgroundViewer),
                      VX_COMPONENT_COUNT(CBackgroundViewer), CMarker_DLLClass, "Background Viewer",
                      "Thumbnails\\BackgroundViewer.tbn", 211);

CBackgroundViewer::CBackgroundViewer() = default;
CBackgroundViewer::~CBackgroundViewer() = default;

void CBackgroundViewer::SetDefaultProperties() {
  m_bActive = TRUE;
  m_penWorldSettingsController = nullptr;
  CMarker::SetDefaultProperties();
}

// Does not look at m_bActive, so a trigger can switch the background to a viewer that was off at
// the start. Other events are reported as not handled.
BOOL CBackgroundViewer::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EStart) {
    GetWorld()->SetBackgroundViewer(this);
    return TRUE;
  }
  return FALSE;
}

BOOL CBackgroundViewer::IsImportant() const {
  return TRUE;
}

BOOL CBackgroundViewer::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  if (penTarget == nullptr) return FALSE;
  // The offset tells the properties apart: the controller link takes only entities of that class,
  // while other links accept whatever is not null.
  if (slPropertyOffset == (SLONG)offsetof(CBackgroundViewer, m_penWorldSettingsController)) {
    return CEntity::IsOfClass(penTarget, CLASSNAME_WORLD_SETTINGS_CONTROLLER);
  }
  return TRUE;
}

BOOL CBackgroundViewer::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_AXIS);
  SetModelMainTexture(TEXTURE_VECTOR);
  // Replaces only the general marker name; a name given in the editor stays.
  if (m_strName == "Marker") m_strName = "Background Viewer";
  if (m_bActive) GetWorld()->SetBackgroundViewer(this);
  // The procedure ends at once and no state waits here; EStart is taken by HandleEvent instead.
  Return(StateMain, EVoid());
  return TRUE;
}
