/*
 * Supplies a two-colour gradient along the marker's up axis and keeps cached shadows in step with
 * it. GetGradient builds the record from the current placement and properties. Starting, moving
 * and ending all go through UncacheShadows, which passes the marker to the world bases so that
 * they drop what was made with it.
 */
#include "presentation/GradientMarker.h"

#include "common/ClassNames.h"
#include "common/Global.h"
#include "level/WorldBase.h"

#include <Engine/World/World.h>

VX_PROPERTIES(CGradientMarker){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE601, m_fHeight, "Height", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE602, m_bDarkLight, "Dark light", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xE603, m_colColor0, "Color 0", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xE604, m_colColor1, "Color 1", 'A', VISIBLE_COLOR),
};
VX_COMPONENTS(CGradientMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\GradientMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\GradientMarker.tex"),
};
VX_STATE_TABLE(CGradientMarker);
VX_CLASS_RECORD_PLAIN(CGradientMarker, VX_PROPERTY_COUNT(CGradientMarker),
                      VX_COMPONENT_COUNT(CGradientMarker), CMarker_DLLClass, CLASSNAME_GRADIENT_MARKER,
                      "Thumbnails\\GradientMarker.tbn", 230);

// The least height either side of the marker's plane.
static constexpr FLOAT MIN_HEIGHT = 0.001f;

CGradientMarker::CGradientMarker() = default;
CGradientMarker::~CGradientMarker() = default;

void CGradientMarker::SetPlacement_internal(const CPlacement3D &pl, const FLOATmatrix3D &m, BOOL bNear) {
  // The base class stores the new placement first, so shadows made after the drop use the new
  // position.
  CMarker::SetPlacement_internal(pl, m, bNear);
  UncacheShadows();
}

void CGradientMarker::SetDefaultProperties() {
  m_fHeight = -10.0f;
  m_bDarkLight = TRUE;
  m_colColor0 = 0x7F7F7FFFUL;
  m_colColor1 = 0xFFFFFFFFUL;
  CMarker::SetDefaultProperties();
}

void CGradientMarker::OnEnd() {
  // Done before the base class ends the marker, while its world can still be searched for bases.
  UncacheShadows();
  CMarker::OnEnd();
}

BOOL CGradientMarker::IsImportant() const {
  return TRUE;
}

BOOL CGradientMarker::GetGradient(INDEX, CGradientParameters &gpGradient) {
  // The sign is kept, as it decides the direction: 0.0002 becomes 0.001 and -0.0002 becomes
  // -0.001, while exactly 0 counts as positive.
  if (m_fHeight >= 0.0f && m_fHeight < MIN_HEIGHT) {
    m_fHeight = MIN_HEIGHT;
  } else if (m_fHeight < 0.0f && m_fHeight > -MIN_HEIGHT) {
    m_fHeight = -MIN_HEIGHT;
  }
  const FLOAT3D vUp = GetRotationMatrix().GetColumn(2);
  gpGradient.gp_vGradientDir = vUp;
  gpGradient.gp_fH0 = vUp % GetPlacement().pl_PositionVector;
  // A marker at height 50 with the default -10 runs from 50 down to 40.
  gpGradient.gp_fH1 = gpGradient.gp_fH0 + m_fHeight;
  gpGradient.gp_bDark = m_bDarkLight;
  gpGradient.gp_col0 = m_colColor0;
  gpGradient.gp_col1 = m_colColor1;
  return TRUE;
}

void CGradientMarker::UncacheShadows() {
  CWorld *pwo = GetWorld();
  if (pwo == nullptr) return;
  for (CEntity *pen : pwo->wo_apenEntities) {
    // The class test must come before the cast below, which does no check of its own.
    if (pen->IsDestroyed() || !CEntity::IsOfClass(pen, CLASSNAME_WORLD_BASE)) continue;
    static_cast<CWorldBase *>(pen)->UncacheShadowsForGradientMarker(this);
  }
}

BOOL CGradientMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  if (m_strName == "Marker") m_strName = "Gradient marker";
  UncacheShadows();
  Return(StateMain, EVoid());
  return TRUE;
}
