/*
 * Changes the animations and light colours of a target each time it is started. The properties
 * hold the wanted animations, loop flags and colours; GetAnimData supplies the animation data of
 * the target so that a property can be matched with the right list. Main checks the target's class
 * once and then waits in Main_01, where an EStart packs the properties into an EChangeAnim with
 * MakeChange and sends it. The target may be a model holder, a light or an animation hub that
 * stands before them.
 */
#include "level/AnimationChanger.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "level/AnimationHub.h"
#include "presentation/Light.h"
#include "presentation/ModelHolder2.h"

#include <Engine/Base/Translation.h>
#include <Engine/Models/ModelObject.h>

#include <cstddef>

constexpr COLOR TargetColor = 0x00FF00FFUL;

VX_PROPERTIES(CAnimationChanger){
    VX_PROPERTY(EPT_STRING, nullptr, 0xDA01, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xDA02, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xDA03, m_penTarget, "Target", 'T', TargetColor),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xDA04, m_iModelAnim, "Model Animation", 'M', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDA05, m_bModelLoop, "Model Looping", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xDA06, m_iTextureAnim, "Texture Animation", 'X', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDA07, m_bTextureLoop, "Texture Looping", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xDA08, m_iLightAnim, "Diffuse Light Animation", 'L', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDA09, m_bLightLoop, "Diffuse Light Looping", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xDA0A, m_iAmbientLightAnim, "Ambient Light Animation", 'B',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDA0B, m_bAmbientLightLoop, "Ambient Light Looping", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xDA0C, m_colAmbient, "Ambient Light Color", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xDA0D, m_colDiffuse, "Diffuse Light Color", 'C', VISIBLE_COLOR),
};
VX_COMPONENTS(CAnimationChanger){
    VX_COMPONENT(ECT_MODEL, MODEL_CHANGER, "EFNMModels\\Editor\\AnimationChanger.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHANGER, "EFNMModels\\Editor\\AnimationChanger.tex"),
};
VX_STATE_TABLE(CAnimationChanger);
VX_CLASS_RECORD_PLAIN(CAnimationChanger, VX_PROPERTY_COUNT(CAnimationChanger),
                      VX_COMPONENT_COUNT(CAnimationChanger), CRationalEntity_DLLClass,
                      CLASSNAME_ANIMATION_CHANGER, "Thumbnails\\AnimationChanger.tbn",
                      CAnimationChanger::ClassId);

VX_DEFINE_EVENT(EChangeAnim, EVENTCODE_EChangeAnim)

CAnimationChanger::CAnimationChanger() = default;
CAnimationChanger::~CAnimationChanger() = default;

// No target, animation 0 everywhere and no looping, so a fresh changer does nothing until a target
// is set.
void CAnimationChanger::SetDefaultProperties() {
  m_strName = "Animation changer";
  m_strDescription = "";
  m_penTarget = nullptr;
  m_iModelAnim = 0;
  m_bModelLoop = FALSE;
  m_iTextureAnim = 0;
  m_bTextureLoop = FALSE;
  m_iLightAnim = 0;
  m_bLightLoop = FALSE;
  m_iAmbientLightAnim = 0;
  m_bAmbientLightLoop = FALSE;
  m_colAmbient = 0x00007F00UL;
  m_colDiffuse = 0x7F7F7F00UL;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CAnimationChanger::GetName() const {
  return m_strName;
}

// Rebuilt from the current target on each call and kept in a member, so the returned reference
// shows the new text after the next call.
const CTString &CAnimationChanger::GetDescription() const {
  m_strDescription = TargetDescription(m_penTarget.get());
  return m_strDescription;
}

CEntity *CAnimationChanger::GetTarget() const {
  return m_penTarget.get();
}

// Lets other entities choose the changer as their target.
BOOL CAnimationChanger::IsTargetable() const {
  return TRUE;
}

// Tells the animation properties apart by their offset in the class, and answers with the data of
// the matching animation object in the target. A property the target has no use for, such as the
// ambient light of a model holder, goes to the base class.
CAnimData *CAnimationChanger::GetAnimData(SLONG slPropertyOffset) {
  CEntity *pen = m_penTarget.get();
  if (pen == nullptr) return nullptr;
  if (CAnimationHub *penHub = VX_AS(CAnimationHub, pen);
      penHub != nullptr && IsOfClass(pen, CLASSNAME_ANIMATION_HUB)) {
    // A hub has no animations of its own, so its first target speaks for the whole group; with
    // that slot empty there is no data, even if later slots are filled.
    pen = penHub->m_apenTarget[0].get();
    if (pen == nullptr) return nullptr;
  }
  if (CModelHolder2 *penHolder = VX_AS(CModelHolder2, pen);
      penHolder != nullptr && IsOfClass(pen, CLASSNAME_MODEL_HOLDER2)) {
    // May be null; model and texture then have no data, while the light animation is still found
    // because it belongs to the holder itself.
    CModelObject *pmo = penHolder->GetModelObject();
    if (slPropertyOffset == (SLONG)offsetof(CAnimationChanger, m_iModelAnim)) {
      return pmo != nullptr ? pmo->GetData() : nullptr;
    }
    if (slPropertyOffset == (SLONG)offsetof(CAnimationChanger, m_iTextureAnim)) {
      return pmo != nullptr ? pmo->mo_toTexture.GetData() : nullptr;
    }
    if (slPropertyOffset == (SLONG)offsetof(CAnimationChanger, m_iLightAnim)) {
      return penHolder->m_aoLightAnimation.GetData();
    }
  } else if (CLight *penLight = VX_AS(CLight, pen); penLight != nullptr && IsOfClass(pen, CLASSNAME_LIGHT)) {
    // A light offers its diffuse and ambient animations; the model and texture properties fall
    // through to the base class.
    if (slPropertyOffset == (SLONG)offsetof(CAnimationChanger, m_iLightAnim)) {
      return penLight->m_aoLightAnimation.GetData();
    }
    if (slPropertyOffset == (SLONG)offsetof(CAnimationChanger, m_iAmbientLightAnim)) {
      return penLight->m_aoAmbientLightAnimation.GetData();
    }
  }
  return CRationalEntity::GetAnimData(slPropertyOffset);
}

// Fills an event without having a changer at hand. The ambient light animation and its loop flag
// are not among the parameters and keep the event's initial values; MakeChange adds them.
EChangeAnim ChangeOfAnimations(INDEX iModelAnim, BOOL bModelLoop, INDEX iTextureAnim, BOOL bTextureLoop,
                               INDEX iLightAnim, BOOL bLightLoop, COLOR colAmbient, COLOR colDiffuse) {
  EChangeAnim eChange;
  eChange.iModelAnim = iModelAnim;
  eChange.bModelLoop = bModelLoop;
  eChange.iTextureAnim = iTextureAnim;
  eChange.bTextureLoop = bTextureLoop;
  eChange.iLightAnim = iLightAnim;
  eChange.bLightLoop = bLightLoop;
  eChange.colAmbient = colAmbient;
  eChange.colDiffuse = colDiffuse;
  return eChange;
}

// Takes a fresh copy of the properties, so the event reflects their values at the moment of the
// start.
EChangeAnim CAnimationChanger::MakeChange() const {
  EChangeAnim eChange = ChangeOfAnimations(m_iModelAnim, m_bModelLoop, m_iTextureAnim, m_bTextureLoop,
                                           m_iLightAnim, m_bLightLoop, m_colAmbient, m_colDiffuse);
  eChange.iAmbientLightAnim = m_iAmbientLightAnim;
  eChange.bAmbientLightLoop = m_bAmbientLightLoop;
  return eChange;
}

BOOL CAnimationChanger::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_CHANGER, TEXTURE_CHANGER);
  CEntity *penTarget = m_penTarget.get();
  // A missing target is not reported, just one of a wrong class.
  if (penTarget != nullptr && !IsOfClass(penTarget, CLASSNAME_ANIMATION_HUB) &&
      !IsOfClass(penTarget, CLASSNAME_MODEL_HOLDER2) && !IsOfClass(penTarget, CLASSNAME_LIGHT)) {
    ReportLevelData(this, "Target", Translate("ETRSTarget must be AnimationHub ModelHolder2 or Light!"),
                    "cleared");
    // Clearing it makes the next test treat a refused target like a missing one, and keeps the
    // change from being sent to an entity of another class.
    m_penTarget = nullptr;
  }
  // Without a target there is nothing to change: the changer stays inert.
  if (m_penTarget == nullptr) {
    // Ends the main state without entering Main_01, so a later EStart finds no handler there.
    Return(StateMain, EVoid());
    return TRUE;
  }
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// Each start sends the change; triggers are not taken.
BOOL CAnimationChanger::H0x00da0001_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStart:
    // The target is read again at each start; if it is gone by then, nothing is sent but the event
    // still counts as handled. The state does not change, so the changer can be started
    // repeatedly.
    if (CEntity *penTarget = m_penTarget.get()) penTarget->SendEvent(MakeChange());
    return TRUE;
  default:
    return FALSE;
  }
}
