/*
 * Passes the chosen target to the state stack print again and again for as long as the display
 * exists. Main sets up the editor model and enters a loop: Main_03 starts the timer, Main_01 hands
 * the target over and waits, and Main_02 leads back to Main_03. OnEnd and the destructor both
 * withdraw the entity by passing null.
 */
#include "level/EntityStateDisplay.h"

#include "player/PlayerHUD.h"

#include <Engine/Models/ModelObject.h>

#define NAME_COLOR 0x7F0000FF
#define TARGET_COLOR 0x007F00FF

VX_PROPERTIES(CEntityStateDisplay){
    VX_PROPERTY(EPT_STRING, nullptr, 0xE901, m_strName, "Name", 'N', NAME_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE902, m_penTarget, "Target", 'T', TARGET_COLOR),
};
VX_COMPONENTS(CEntityStateDisplay){
    VX_COMPONENT(ECT_MODEL, MODEL_STACK, "EFNMModelsZT\\Editor\\Debug_EntityStack.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_STACK, "EFNMModelsZT\\Editor\\Debug_EntityStack.tex"),
};
VX_STATE_TABLE(CEntityStateDisplay);
VX_CLASS_RECORD_PLAIN(CEntityStateDisplay, VX_PROPERTY_COUNT(CEntityStateDisplay),
                      VX_COMPONENT_COUNT(CEntityStateDisplay), CRationalEntity_DLLClass, "EntityStateDisplay",
                      "Thumbnails\\EntityStateDisplay.tbn", 233);

static constexpr TIME HAND_OVER_PERIOD = 0.1f;
static constexpr FLOAT MODEL_STRETCH = 0.4f;

CEntityStateDisplay::CEntityStateDisplay() = default;

CEntityStateDisplay::~CEntityStateDisplay() {
  // Repeated here for a display that is destructed without having gone through OnEnd.
  SetStateStackEntity(nullptr);
}

void CEntityStateDisplay::SetDefaultProperties() {
  m_strName = "EntityStateDisplay";
  m_penTarget = nullptr;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CEntityStateDisplay::GetName() const {
  return m_strName;
}

CEntity *CEntityStateDisplay::GetTarget() const {
  return m_penTarget.get();
}

// A destroyed display may live on while something still points at it; the print stops at once.
void CEntityStateDisplay::OnEnd() {
  SetStateStackEntity(nullptr);
  CRationalEntity::OnEnd();
}

BOOL CEntityStateDisplay::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_STACK);
  SetModelMainTexture(TEXTURE_STACK);
  if (CModelObject *pmo = GetModelObject())
    pmo->StretchModel(FLOAT3D(MODEL_STRETCH, MODEL_STRETCH, MODEL_STRETCH));
  Jump(StateMain, StateMain_03, FALSE, EInternal());
  return TRUE;
}

BOOL CEntityStateDisplay::H0x00e90002_Main_03(const CEntityEvent &) {
  // Started before the jump, since Main_01 leaves its wait only on the timer event.
  SetTimerAfter(HAND_OVER_PERIOD);
  Jump(StateMain_03, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEntityStateDisplay::H0x00e90000_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // The target is read afresh on each round, so a changed or cleared one takes effect within 0.1
    // second.
    SetStateStackEntity(m_penTarget.get());
    return TRUE;
  case EVENTCODE_ETimer:
    UnsetTimer();
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
    return TRUE;
  default:
    // Other events are left unhandled here, unlike the two above.
    return FALSE;
  }
}
