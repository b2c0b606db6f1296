/*
 * Holds the settings that a ship reads when it arrives, and does nothing by itself in play.
 * CShip::ArriveAtMarker copies the values and follows the inherited m_penTarget to the next
 * marker, while Main only gives the marker its editor look and ends.
 */
#include "level/ShipMarker.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"

VX_PROPERTIES(CShipMarker){
    VX_PROPERTY(EPT_BOOL, nullptr, 0x6801, m_bHarbor, "Harbor", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6802, m_fSpeed, "Speed [m/s]", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6803, m_fRotation, "Rotation [deg/s]", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6804, m_fAcceleration, "Acceleration", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6805, m_fRockingV, "Rocking V", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6806, m_fRockingA, "Rocking A", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6807, m_tmRockingChange, "Rocking Change Time", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CShipMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\ShipMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\ShipMarker.tex"),
};
VX_STATE_TABLE(CShipMarker);
VX_CLASS_RECORD_PLAIN(CShipMarker, VX_PROPERTY_COUNT(CShipMarker), VX_COMPONENT_COUNT(CShipMarker),
                      CMarker_DLLClass, CLASSNAME_SHIP_MARKER, "Thumbnails\\ShipMarker.tbn", 104);

CShipMarker::CShipMarker() = default;
CShipMarker::~CShipMarker() = default;

void CShipMarker::SetDefaultProperties() {
  m_bHarbor = FALSE;
  m_fSpeed = -1.0f;
  m_fRotation = -1.0f;
  // Unlike the other settings this default is not negative, so an untouched marker sets the ship's
  // acceleration to 10.
  m_fAcceleration = 10.0f;
  m_fRockingV = -1.0f;
  m_fRockingA = -1.0f;
  // Seconds over which the ship blends from its current rocking to the marker's.
  m_tmRockingChange = 3.0f;
  CMarker::SetDefaultProperties();
}

BOOL CShipMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  // Names its own class, so that a route can be extended marker by marker through "Target".
  fnmMarkerClass = CTFileName("EFNMClasses\\ShipMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CShipMarker::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_MARKER, TEXTURE_MARKER);
  Return(StateMain, EVoid());
  return TRUE;
}
