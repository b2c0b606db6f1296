/*
 * Gives the route search its graph: markers placed in the level, the links between them, and the
 * search node each one carries while a search runs. Main makes the links two-way once at start,
 * after which the marker stays passive. The search then reads links through GetLink and obtains
 * nodes through GetPathNode. Marker and node point at each other, so whichever is destroyed first
 * clears the other's pointer.
 */
#include "enemy_ai/NavigationMarker.h"

#include "common/ClassNames.h"
#include "common/EntityInfo.h"

#include <Engine/Models/ModelObject.h>

#define MARKER_COLOR 0x7F0000FF
#define LINK_COLOR 0x00007FFF

// The name "Target 0" is repeated as a string in MovesByTargetedRoute and DropsMarker, so it has
// to be changed in all three places together.
VX_PROPERTIES(CNavigationMarker){
    VX_PROPERTY(EPT_STRING, nullptr, 0x2C001, m_strName, "Name", 'N', MARKER_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x2C002, m_fMarkerRange, "Marker Range", 'M', MARKER_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2C064, m_penTarget0, "Target 0", 'T', LINK_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2C065, m_penTarget1, "Target 1", 0, LINK_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2C066, m_penTarget2, "Target 2", 0, LINK_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2C067, m_penTarget3, "Target 3", 0, LINK_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2C068, m_penTarget4, "Target 4", 0, LINK_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2C069, m_penTarget5, "Target 5", 0, LINK_COLOR),
};
VX_COMPONENTS(CNavigationMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\NavigationMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\NavigationMarker.tex"),
};
VX_STATE_TABLE(CNavigationMarker);
VX_CLASS_RECORD_PLAIN(CNavigationMarker, VX_PROPERTY_COUNT(CNavigationMarker),
                      VX_COMPONENT_COUNT(CNavigationMarker), CEntity_DLLClass, CLASSNAME_NAVIGATION_MARKER,
                      "Thumbnails\\NavigationMarker.tbn", 704);

namespace {
// Every marker is the same small rock to those who ask.
const EntityInfo _eiNavigationMarker = {EIBT_ROCK, 10.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
} // namespace

CNavigationMarker::CNavigationMarker() = default;

// The node may outlive its marker. With its pointer cleared it reports no links, and its own
// destructor does not write into the dead marker.
CNavigationMarker::~CNavigationMarker() {
  if (m_ppnNode != nullptr) m_ppnNode->pn_pnmMarker = nullptr;
}

void CNavigationMarker::SetDefaultProperties() {
  m_strName = "Marker";
  m_fMarkerRange = 1.0f;
  for (INDEX i = 0; i < LinkCount; i++) {
    TargetPointer(i) = nullptr;
  }
  CEntity::SetDefaultProperties();
}

void CNavigationMarker::Read_t(CTStream *pstr) {
  CEntity::Read_t(pstr);
  // The node of the saved marker belonged to a search of another run.
  m_ppnNode = nullptr;
}

void CNavigationMarker::Copy(CEntity &enOther, ULONG ulFlags) {
  CEntity::Copy(enOther, ulFlags);
  m_ppnNode = static_cast<CNavigationMarker &>(enOther).m_ppnNode;
}

const CTString &CNavigationMarker::GetName() const {
  return m_strName;
}

const CTString &CNavigationMarker::GetDescription() const {
  return m_strName;
}

CEntity *CNavigationMarker::GetTarget() const {
  return m_penTarget0;
}

BOOL CNavigationMarker::IsTargetable() const {
  return TRUE;
}

BOOL CNavigationMarker::IsMarker() const {
  return TRUE;
}

BOOL CNavigationMarker::MovesByTargetedRoute(CTString &strTargetProperty) const {
  strTargetProperty = "Target 0";
  return TRUE;
}

BOOL CNavigationMarker::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\NavigationMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target 0";
  return TRUE;
}

// One constant record serves all markers, and the cast only fits the engine's signature: callers
// must not write through the result.
void *CNavigationMarker::GetEntityInfo() {
  return const_cast<EntityInfo *>(&_eiNavigationMarker);
}

// Makes the node on first request, and later requests in the same search get the same one. The
// search owns it and deletes it at its end, which resets m_ppnNode through the node's destructor.
CPathNode *CNavigationMarker::GetPathNode() {
  if (m_ppnNode == nullptr) m_ppnNode = new CPathNode(this);
  return m_ppnNode;
}

// Returns the slot itself, so callers can assign to it. The index is not checked and must be 0 to
// 5.
CEntityPointer &CNavigationMarker::TargetPointer(INDEX i) {
  CEntityPointer *appen[LinkCount] = {&m_penTarget0, &m_penTarget1, &m_penTarget2,
                                      &m_penTarget3, &m_penTarget4, &m_penTarget5};
  return *appen[i];
}

CNavigationMarker *CNavigationMarker::Target(INDEX i) {
  CEntity *pen = TargetPointer(i);
  return VX_AS(CNavigationMarker, pen);
}

// FindPath asks for link 0, 1, 2 and so on until it gets none. The range check ends that loop at 6
// for a marker whose slots are all filled.
CNavigationMarker *CNavigationMarker::GetLink(INDEX i) {
  if (i < 0 || i >= LinkCount) return nullptr;
  return Target(i);
}

BOOL CNavigationMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  if (GetModelObject() != nullptr) GetModelObject()->StretchModel(FLOAT3D(0.25f, 0.25f, 0.25f));
  SetModelMainTexture(TEXTURE_MARKER);

  // Links go both ways: each target names this marker back in its first free slot, when it has one.
  for (INDEX i = 0; i < LinkCount; i++) {
    CEntityPointer &penTarget = TargetPointer(i);
    if (penTarget == nullptr) continue;
    // Target and GetLink rely on a slot holding a marker or nothing, and the cast below needs it
    // too.
    if (!CEntity::IsOfClass(penTarget, CLASSNAME_NAVIGATION_MARKER)) {
      penTarget = nullptr;
      continue;
    }
    CNavigationMarker *pnmTarget = static_cast<CNavigationMarker *>(penTarget.get());
    bool bNamesThis = false;
    for (INDEX j = 0; j < LinkCount; j++) {
      bNamesThis = bNamesThis || pnmTarget->TargetPointer(j).get() == this;
    }
    // Skipping here keeps back links from doubling: if A has named itself in B, B's own Main finds
    // B in A and adds nothing.
    if (bNamesThis) continue;
    for (INDEX j = 0; j < LinkCount; j++) {
      // If B's slot 0 already holds C, A goes into slot 1. With all six taken, the link stays
      // one-way.
      if (pnmTarget->TargetPointer(j) == nullptr) {
        pnmTarget->TargetPointer(j) = this;
        break;
      }
    }
  }
  Return(StateMain, EVoid());
  return TRUE;
}
