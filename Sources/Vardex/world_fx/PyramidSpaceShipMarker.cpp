/*
 * Lets a level designer string markers into a flight path and have a triggered marker send a ship
 * onto it. In the editor, DropsMarker and IsTargetValid govern how markers are chained and what
 * they may point at. When the entity starts, Main brings the values into range, shows the marker
 * model and drops a target of the wrong class. From then on the marker works through HandleEvent,
 * which forwards a trigger to the ship as an EForcePathMarker.
 */
#include "world_fx/PyramidSpaceShipMarker.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "common/LevelReports.h"
#include "world_fx/PyramidSpaceShip.h"

#include <Engine/Base/CTString.h>
#include <Engine/Models/ModelObject.h>

#include <algorithm>
#include <cstddef>

VX_PROPERTIES(CPyramidSpaceShipMarker){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26201, m_fDeltaTime, "Delta time", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26202, m_fBias, "Bias", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26203, m_fTension, "Tension", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26204, m_fContinuity, "Continuity", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x26205, m_bStopMoving, "Stop moving", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26206, m_penTrigger, "Trigger", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26207, m_fRotationSpeed, "Rotation speed", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x26208, m_penSpaceShip, "Space ship", 'S', VISIBLE_COLOR),
};
VX_COMPONENTS(CPyramidSpaceShipMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Vector.tex"),
};
VX_STATE_TABLE(CPyramidSpaceShipMarker);
VX_CLASS_RECORD_PLAIN(CPyramidSpaceShipMarker, VX_PROPERTY_COUNT(CPyramidSpaceShipMarker),
                      VX_COMPONENT_COUNT(CPyramidSpaceShipMarker), CMarker_DLLClass,
                      CLASSNAME_PYRAMID_SPACE_SHIP_MARKER, "Thumbnails\\PyramidSpaceShipMarker.tbn", 610);

CPyramidSpaceShipMarker::CPyramidSpaceShipMarker() = default;
CPyramidSpaceShipMarker::~CPyramidSpaceShipMarker() = default;

void CPyramidSpaceShipMarker::SetDefaultProperties() {
  m_fDeltaTime = 5.0f;
  m_fBias = 0.0f;
  m_fTension = 0.0f;
  m_fContinuity = 0.0f;
  m_bStopMoving = FALSE;
  m_penTrigger = nullptr;
  m_fRotationSpeed = 0.0f;
  m_penSpaceShip = nullptr;
  CMarker::SetDefaultProperties();
}

BOOL CPyramidSpaceShipMarker::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_ETrigger || m_penSpaceShip == nullptr || m_penTarget == nullptr) {
    return FALSE;
  }
  EForcePathMarker eForce;
  // The ship is sent to the marker this one targets, not to this marker itself, so a marker can
  // stand off the ring and serve as an entry to it.
  eForce.penForcedPath = m_penTarget;
  m_penSpaceShip->SendEvent(eForce);
  return TRUE;
}

BOOL CPyramidSpaceShipMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\PyramidSpaceShipMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CPyramidSpaceShipMarker::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  if (penTarget == nullptr) return FALSE;
  // The property being set is identified by its byte offset in the object, so this must keep
  // naming the member that holds the target.
  if (slPropertyOffset == (SLONG)offsetof(CPyramidSpaceShipMarker, m_penTarget)) {
    return CEntity::IsDerivedFromClass(penTarget, CLASSNAME_PYRAMID_SPACE_SHIP_MARKER) ||
           CEntity::IsDerivedFromClass(penTarget, CLASSNAME_PYRAMID_SPACE_SHIP);
  }
  return TRUE;
}

// The segment's parameters are put in range where they are stored, so every reader sees them sound.
BOOL CPyramidSpaceShipMarker::Main(const CEntityEvent &) {
  // There is no upper limit: 0 or a negative time becomes 0.001 s, while 5 s stays as it is.
  m_fDeltaTime = std::max(m_fDeltaTime, MinDeltaTime);
  // A value outside the range goes to the nearer end, so a bias of 1.5 is stored as 1 and -3 as
  // -1.
  m_fBias = std::clamp(m_fBias, -1.0f, 1.0f);
  m_fTension = std::clamp(m_fTension, -1.0f, 1.0f);
  m_fContinuity = std::clamp(m_fContinuity, -1.0f, 1.0f);
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  GetModelObject()->StretchModel(FLOAT3D(4.0f, 4.0f, 4.0f));
  ModelChangeNotify();
  // The editor lets the ship be a target; the ring takes only markers.
  if (m_penTarget != nullptr && !CEntity::IsOfClass(m_penTarget, CLASSNAME_PYRAMID_SPACE_SHIP_MARKER)) {
    ReportLevelData(this, "Target",
                    FormatString("Entity '%s' is not of Pyramid Space Ship Marker class!",
                                 m_penTarget->GetName().c_str()),
                    "cleared");
    // With no target left HandleEvent returns FALSE, so this marker no longer re-routes the ship.
    m_penTarget = nullptr;
  }
  Return(StateMain, EVoid());
  return TRUE;
}
