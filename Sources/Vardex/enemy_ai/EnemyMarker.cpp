/*
 * Defines a route point that holds settings for enemies and does no work of its own while the
 * level runs. Its start-up routine dresses it as an editor model, settles its name and returns at
 * once. The remaining methods serve level editing: they name the property that links one marker to
 * the next, say which class to drop when a route is extended, and restrict what that link may
 * point to.
 */
#include "enemy_ai/EnemyMarker.h"

#include "common/ClassNames.h"

#include <cstddef>

VX_PROPERTIES(CEnemyMarker){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x12E01, m_fWaitTime, "", 0, 0),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x12E03, m_fMarkerRange, "Marker Range", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x12E0B, m_fPatrolAreaInner, "Patrol Area Inner", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x12E0C, m_fPatrolAreaOuter, "Patrol Area Outer", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x12E0D, m_fPatrolTime, "Patrol Time", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &BoolEType_enum, 0x12E0E, m_betRunToMarker, "Run to marker", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &BoolEType_enum, 0x12E0F, m_betFly, "Fly", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &BoolEType_enum, 0x12E10, m_betBlind, "Blind", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &BoolEType_enum, 0x12E11, m_betDeaf, "Deaf", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x12E12, m_bStartTactics, "Start Tactics", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CEnemyMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\EnemyMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\EnemyMarker.tex"),
};
VX_STATE_TABLE(CEnemyMarker);
VX_CLASS_RECORD_PLAIN(CEnemyMarker, VX_PROPERTY_COUNT(CEnemyMarker), VX_COMPONENT_COUNT(CEnemyMarker),
                      CMarker_DLLClass, CLASSNAME_ENEMY_MARKER, "Thumbnails\\EnemyMarker.tbn", 302);

CEnemyMarker::CEnemyMarker() = default;
CEnemyMarker::~CEnemyMarker() = default;

void CEnemyMarker::SetDefaultProperties() {
  m_fWaitTime = 0.0f;
  m_fMarkerRange = 0.0f;
  m_fPatrolAreaInner = 0.0f;
  m_fPatrolAreaOuter = 0.0f;
  m_fPatrolTime = 0.0f;
  // BET_IGNORE is a third state beside yes and no, so an untouched marker expresses no choice on
  // these four.
  m_betRunToMarker = BET_IGNORE;
  m_betFly = BET_IGNORE;
  m_betBlind = BET_IGNORE;
  m_betDeaf = BET_IGNORE;
  m_bStartTactics = FALSE;
  CMarker::SetDefaultProperties();
}

BOOL CEnemyMarker::MovesByTargetedRoute(CTString &strTargetProperty) const {
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CEnemyMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\EnemyMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CEnemyMarker::IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const {
  // The offset tells which pointer property is being asked about; those other than the route link
  // are left to the base class.
  if (slPropertyOffset == (SLONG)offsetof(CEnemyMarker, m_penTarget)) {
    return CEntity::IsOfClass(penTarget, CLASSNAME_ENEMY_MARKER);
  }
  return CMarker::IsTargetValid(slPropertyOffset, penTarget);
}

BOOL CEnemyMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  // With both flag sets at zero the marker has no physics or collision and cannot block an enemy
  // that walks onto it.
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  // Replaces only the exact name "Marker"; a name the designer typed stays.
  if (m_strName == "Marker") m_strName = "Enemy Marker";
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  Return(StateMain, EVoid());
  return TRUE;
}
