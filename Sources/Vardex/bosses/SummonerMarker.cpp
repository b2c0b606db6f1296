/*
 * Gives the level an entity that does nothing but mark a disc and point to the next of its kind.
 * Its only state dresses it as an editor model without physics or collision and returns at once.
 * The editor overrides all serve the chain: the route and a newly dropped marker both link through
 * "Target", and the target check keeps other classes out of that link, so code that walks the
 * chain can expect one type.
 */
#include "bosses/SummonerMarker.h"

#include "common/ClassNames.h"

#include <cstddef>

VX_PROPERTIES(CSummonerMarker){
    VX_PROPERTY(EPT_STRING, nullptr, 0x15E01, m_strSummonerMarkerName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x15E02, m_strSummonerMarkerDescription, "", 0, 0),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x15E03, m_fMarkerRange, "Marker Range", 'M', VISIBLE_COLOR),
};
VX_COMPONENTS(CSummonerMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\EnemyMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\BoundingBox.tex"),
};
VX_STATE_TABLE(CSummonerMarker);
VX_CLASS_RECORD_PLAIN(CSummonerMarker, VX_PROPERTY_COUNT(CSummonerMarker),
                      VX_COMPONENT_COUNT(CSummonerMarker), CMarker_DLLClass, CLASSNAME_SUMMONER_MARKER,
                      "Thumbnails\\EnemyMarker.tbn", 350);

CSummonerMarker::CSummonerMarker() = default;
CSummonerMarker::~CSummonerMarker() = default;

void CSummonerMarker::SetDefaultProperties() {
  m_strSummonerMarkerName = "SummonerMarker";
  m_strSummonerMarkerDescription = "SummonerMarker";
  // A range of 0 leaves a disc without extent, just the marker's own position.
  m_fMarkerRange = 0.0f;
  CMarker::SetDefaultProperties();
}

const CTString &CSummonerMarker::GetName() const {
  return m_strSummonerMarkerName;
}

BOOL CSummonerMarker::IsTargetable() const {
  return TRUE;
}

BOOL CSummonerMarker::MovesByTargetedRoute(CTString &strTargetProperty) const {
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CSummonerMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\SummonerMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CSummonerMarker::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  // The offset tells which property is being set; any but the chain's link gets the plain marker's
  // answer.
  if (slPropertyOffset == (SLONG)offsetof(CSummonerMarker, m_penTarget)) {
    return CEntity::IsOfClass(penTarget, CLASSNAME_SUMMONER_MARKER);
  }
  return CMarker::IsTargetValid(slPropertyOffset, penTarget);
}

BOOL CSummonerMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  Return(StateMain, EVoid());
  return TRUE;
}
