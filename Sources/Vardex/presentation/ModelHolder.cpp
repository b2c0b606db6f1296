/*
 * Sets a placed model up from its properties and then answers the engine's questions about shading
 * and animations. Main runs InitModelHolder once and ends. That method corrects the properties
 * first, then builds the model from them and loads the light animation last.
 * AdjustShadingParameters later reads the same properties and that animation object, so it depends
 * on the set-up having run.
 */
#include "presentation/ModelHolder.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "presentation/ModelHolder2.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>

namespace {
constexpr FLOAT MinStretch = 0.01f;
constexpr FLOAT MaxStretch = 100.0f;
} // namespace

VX_PROPERTIES(CModelHolder){
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xCB01, m_fnModel, "Model", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xCB02, m_fnTexture, "Texture", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xCB03, m_fStretchAll, "StretchAll", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xCB04, m_fStretchX, "StretchX", 'X', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xCB05, m_fStretchY, "StretchY", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xCB06, m_fStretchZ, "StretchZ", 'Z', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xCB07, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xCB0C, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCB08, m_bColliding, "Colliding", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xCB09, m_iModelAnimation, "Model animation", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xCB0A, m_iTextureAnimation, "Texture animation", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCB0B, m_bClusterShadows, "Cluster shadows", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCB0D, m_bBackground, "Background", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xCB0E, m_bCustomShading, "Custom shading", 'H', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0xCB0F, m_aShadingDirection, "Light direction", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xCB10, m_colLight, "Light color", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xCB11, m_colAmbient, "Ambient color", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xCB12, m_fnmLightAnimation, "Light animation file", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xCB13, m_iLightAnimation, "Light animation", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMOBJECT, nullptr, 0xCB14, m_aoLightAnimation, "", 0, 0),
};
VX_NO_COMPONENTS(CModelHolder);
VX_STATE_TABLE(CModelHolder);
VX_CLASS_RECORD_PLAIN(CModelHolder, VX_PROPERTY_COUNT(CModelHolder), 0, CEntity_DLLClass,
                      CLASSNAME_MODEL_HOLDER, "", CModelHolder::ClassId);

CModelHolder::CModelHolder() = default;
CModelHolder::~CModelHolder() = default;

void CModelHolder::SetDefaultProperties() {
  SetPlacedModelDefaults(*this);
  // Set after the shared defaults, so these two values hold whatever the helper put there.
  m_bClusterShadows = FALSE;
  m_bCustomShading = FALSE;
  CEntity::SetDefaultProperties();
}

const CTString &CModelHolder::GetName() const {
  return m_strName;
}

const CTString &CModelHolder::GetDescription() const {
  return m_strDescription;
}

CAnimData *CModelHolder::GetAnimData(SLONG slPropertyOffset) {
  CAnimData *pad = nullptr;
  // The shared helper reports whether the offset is one of the placed model properties; its answer
  // counts even when it is null. Other offsets go to the base class.
  if (PlacedModelAnimData(*this, slPropertyOffset, pad)) return pad;
  return CEntity::GetAnimData(slPropertyOffset);
}

void CModelHolder::InitModelHolder() {
  // The corrected values are written back to the properties. Zero and negative stretches become
  // 0.01, so the model can neither collapse nor mirror.
  for (FLOAT *pf : {&m_fStretchX, &m_fStretchY, &m_fStretchZ, &m_fStretchAll})
    *pf = Clamp(*pf, MinStretch, MaxStretch);

  // A designer who changes the model gets the texture of the same name beside it; a holder just placed or
  // loaded keeps its own.
  if (m_fnmPreviousModel.IsEmpty()) m_fnmPreviousModel = m_fnModel;
  if (m_fnmPreviousModel != m_fnModel) {
    // Changing the model from Tree.mdl to Rock.mdl picks Rock.tex from the folder of Rock.mdl.
    m_fnTexture = CTFileName(m_fnModel.FileDir() + m_fnModel.FileName() + ".tex");
    m_fnmPreviousModel = m_fnModel;
  }

  InitAsModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(m_bColliding ? ECF_MODEL_HOLDER : 0);
  ULONG ulFlags = GetFlags();
  // Each flag is set or cleared explicitly, so switching a property off takes effect at a repeated
  // set-up, and the entity's other flags are kept.
  ulFlags = m_bClusterShadows ? ulFlags | ENF_CLUSTERSHADOWS : ulFlags & ~ENF_CLUSTERSHADOWS;
  ulFlags = m_bBackground ? ulFlags | ENF_BACKGROUND : ulFlags & ~ENF_BACKGROUND;
  SetFlags(ulFlags);

  // A model that is missing or outside the data folder shows as the engine's stand-in, with its warning.
  SetModel(m_fnModel);
  CModelObject &mo = *GetModelObject();
  // The overall stretch multiplies each axis: 0.5 overall with 2 on X gives 1. Clamping was done
  // per factor, so the product may lie outside 0.01 to 100.
  mo.StretchModel(
      FLOAT3D(m_fStretchAll * m_fStretchX, m_fStretchAll * m_fStretchY, m_fStretchAll * m_fStretchZ));
  try {
    if (m_fnTexture.IsEmpty()) {
      // Drops a texture left from an earlier set-up once the property is emptied.
      mo.mo_toTexture.SetData(nullptr);
    } else {
      mo.mo_toTexture.SetData_t(m_fnTexture);
    }
  } catch (const CTString &strError) {
    // A texture that fails to load costs only a warning; the set-up goes on with the animations.
    WarningMessage("%s", strError.c_str());
  }
  mo.PlayAnim(m_iModelAnimation, AOF_LOOPING);
  mo.mo_toTexture.PlayAnim(m_iTextureAnimation, AOF_LOOPING);
  // Comes after the model and its stretch are in place, since what the engine derives from the
  // model depends on both.
  ModelChangeNotify();

  LoadLightAnimation(m_aoLightAnimation, m_fnmLightAnimation, m_iLightAnimation);

  // Made last, after the texture name may have been replaced above.
  m_strDescription = FormatString("%s,%s", m_fnModel.FileName().c_str(), m_fnTexture.FileName().c_str());
}

// Without custom shading the engine's light passes through unchanged.
BOOL CModelHolder::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  if (m_bCustomShading) {
    colLight = m_colLight;
    colAmbient = m_colAmbient;
    // Scales the two colours in place, so both must be filled in before it. Working on the output
    // values leaves the properties as the designer set them.
    AnimatedShadingColors(m_aoLightAnimation, colLight, colAmbient);
    AnglesToDirectionVector(m_aShadingDirection, vLightDirection);
    // The angles are turned into a direction and then reversed: a pitch of 90 degrees points up,
    // and the result points straight down.
    vLightDirection = -vLightDirection;
  }
  return TRUE;
}

BOOL CModelHolder::Main(const CEntityEvent &) {
  InitModelHolder();
  Return(StateMain, EVoid());
  return TRUE;
}
