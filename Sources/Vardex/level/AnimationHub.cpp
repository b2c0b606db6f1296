/*
 * A change that arrives in WaitChange_01 is copied into the hub's own fields, and the relay states
 * then rebuild it from there for one slot at a time. The relay starts at slot 0 and loops: its
 * head picks the delay, a timer waits it out if it is above zero, the send state serves the slot
 * and steps the index, and control goes back to the head. The stored change and the slot index are
 * what the states share, since each state receives a different event. Main runs before all this
 * and empties the slots whose target is of a wrong class.
 */
#include "level/AnimationHub.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/LevelReports.h"
#include "level/AnimationChanger.h"

#include <Engine/Base/Translation.h>

constexpr COLOR TargetColor = 0x00FF00FFUL;

// The named entries are the level's settings. Those with an empty name hold the description, the
// change being relayed and the slot index.
VX_PROPERTIES(CAnimationHub){
    VX_PROPERTY(EPT_STRING, nullptr, 0xE401, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xE402, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE403, m_fDelayEach, "Delay each", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE40A, m_apenTarget[0], "Target0", 'T', TargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE40B, m_apenTarget[1], "Target1", 0, TargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE40C, m_apenTarget[2], "Target2", 0, TargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE40D, m_apenTarget[3], "Target3", 0, TargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE40E, m_apenTarget[4], "Target4", 0, TargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE40F, m_apenTarget[5], "Target5", 0, TargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE410, m_apenTarget[6], "Target6", 0, TargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE411, m_apenTarget[7], "Target7", 0, TargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE412, m_apenTarget[8], "Target8", 0, TargetColor),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE413, m_apenTarget[9], "Target9", 0, TargetColor),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE414, m_afDelay[0], "Delay0", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE415, m_afDelay[1], "Delay1", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE416, m_afDelay[2], "Delay2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE417, m_afDelay[3], "Delay3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE418, m_afDelay[4], "Delay4", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE419, m_afDelay[5], "Delay5", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE41A, m_afDelay[6], "Delay6", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE41B, m_afDelay[7], "Delay7", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE41C, m_afDelay[8], "Delay8", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE41D, m_afDelay[9], "Delay9", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xE464, m_iModelAnim, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE465, m_bModelLoop, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xE466, m_iTextureAnim, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE467, m_bTextureLoop, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xE468, m_iLightAnim, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE469, m_bLightLoop, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xE46A, m_colAmbient, "", 0, 0),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xE46B, m_colDiffuse, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xE46E, m_iNextTarget, "", 0, 0),
};
VX_COMPONENTS(CAnimationHub){
    VX_COMPONENT(ECT_MODEL, MODEL_HUB, "EFNMModels\\Editor\\AnimationHub.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HUB, "EFNMModels\\Editor\\AnimationHub.tex"),
};
VX_STATE_TABLE(CAnimationHub);
VX_CLASS_RECORD_PLAIN(CAnimationHub, VX_PROPERTY_COUNT(CAnimationHub), VX_COMPONENT_COUNT(CAnimationHub),
                      CRationalEntity_DLLClass, CLASSNAME_ANIMATION_HUB, "Thumbnails\\AnimationHub.tbn",
                      CAnimationHub::ClassId);

CAnimationHub::CAnimationHub() = default;
CAnimationHub::~CAnimationHub() = default;

void CAnimationHub::SetDefaultProperties() {
  m_strName = "Animation hub";
  m_strDescription = "";
  m_fDelayEach = 0.0f;
  for (INDEX i = 0; i < TargetCount; i++) {
    m_apenTarget[i] = nullptr;
    m_afDelay[i] = 0.0f;
  }
  m_iModelAnim = 0;
  m_bModelLoop = FALSE;
  m_iTextureAnim = 0;
  m_bTextureLoop = FALSE;
  m_iLightAnim = 0;
  m_bLightLoop = FALSE;
  m_colAmbient = 0;
  m_colDiffuse = 0;
  m_iNextTarget = 0;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CAnimationHub::GetName() const {
  return m_strName;
}

const CTString &CAnimationHub::GetDescription() const {
  // Slot 0 stands for the whole hub here, as a relay that finds it empty serves nobody.
  const CEntity *penFirst = m_apenTarget[0].get();
  m_strDescription = penFirst != nullptr ? FormatString("->%s...", penFirst->GetName().c_str()) : "-><none>";
  return m_strDescription;
}

BOOL CAnimationHub::IsTargetable() const {
  return TRUE;
}

// The states that send the change later are entered with other events, so what they need must be
// kept here. A field added to EChangeAnim reaches the targets only if it is added here, in
// StoredChange and to the properties.
void CAnimationHub::StoreChange(const EChangeAnim &eChange) {
  m_iModelAnim = eChange.iModelAnim;
  m_bModelLoop = eChange.bModelLoop;
  m_iTextureAnim = eChange.iTextureAnim;
  m_bTextureLoop = eChange.bTextureLoop;
  m_iLightAnim = eChange.iLightAnim;
  m_bLightLoop = eChange.bLightLoop;
  m_colAmbient = eChange.colAmbient;
  m_colDiffuse = eChange.colDiffuse;
}

// Builds a fresh event for each send from the fields StoreChange filled; the ambient light
// animation and its loop flag keep the event's defaults.
EChangeAnim CAnimationHub::StoredChange() const {
  return ChangeOfAnimations(m_iModelAnim, m_bModelLoop, m_iTextureAnim, m_bTextureLoop, m_iLightAnim,
                            m_bLightLoop, m_colAmbient, m_colDiffuse);
}

BOOL CAnimationHub::RelayChange(const CEntityEvent &) {
  // The index still stands where the last relay ended, so each relay has to set it back before the
  // loop head reads it.
  m_iNextTarget = 0;
  Jump(StateRelayChange, StateRelayChange_04, FALSE, EInternal());
  return TRUE;
}

// Sends to the slot's target, or ends the relay at an empty slot.
BOOL CAnimationHub::H0x00e40003_RelayChange_03(const CEntityEvent &) {
  // The loop head has checked the index before control comes here, either directly or through the
  // timer, so it is within the slots.
  CEntity *penTarget = m_apenTarget[m_iNextTarget].get();
  if (penTarget == nullptr) {
    Jump(StateRelayChange_03, StateRelayChange_05, FALSE, EInternal());
    return TRUE;
  }
  penTarget->SendEvent(StoredChange());
  // Stepped before the jump, so that the loop head reads the delay of the next slot. After slot 9
  // the index is 10 and the head ends the relay.
  m_iNextTarget++;
  Jump(StateRelayChange_03, StateRelayChange_04, FALSE, EInternal());
  return TRUE;
}

// The loop head: the next slot after its delay, if it has one.
BOOL CAnimationHub::H0x00e40004_RelayChange_04(const CEntityEvent &) {
  // The range is checked before the index is used on the delays below and on the targets in the
  // send state.
  if (m_iNextTarget < 0 || m_iNextTarget >= TargetCount) {
    Jump(StateRelayChange_04, StateRelayChange_05, FALSE, EInternal());
    return TRUE;
  }
  // The delays count from the previous send: with "Delay each" 0.5 and "Delay2" 1.5, slot 2 is
  // served 2 seconds after slot 1. The target is looked at only after the wait, so the delay of an
  // empty slot is waited out too before the relay ends.
  const FLOAT fDelay = m_fDelayEach + m_afDelay[m_iNextTarget];
  // A sum of zero or less sets no timer and goes straight on to the send.
  if (fDelay > 0.0f) {
    SetTimerAfter(fDelay);
    Jump(StateRelayChange_04, StateRelayChange_01, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateRelayChange_04, StateRelayChange_03, FALSE, EInternal());
  return TRUE;
}

BOOL CAnimationHub::WaitChange(const CEntityEvent &) {
  // The wait is entered by way of WaitChange_03, whose table entry passes EBegin on to
  // WaitChange_01.
  Jump(StateWaitChange, StateWaitChange_03, FALSE, EInternal());
  return TRUE;
}

// Takes EBegin, which opens the wait, and the change itself; any other event is reported as not
// handled.
BOOL CAnimationHub::H0x00e40007_WaitChange_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EChangeAnim:
    // The event code just matched tells the type, which makes the cast valid. The change is stored
    // before the jump because the relay gets only an EVoid.
    StoreChange(static_cast<const EChangeAnim &>(ee));
    Jump(StateWaitChange_01, StateRelayChange, FALSE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CAnimationHub::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_HUB, TEXTURE_HUB);
  // Empty slots are passed over without a report. A slot cleared here ends the relay like any
  // empty one: if slot 2 of six targets is cleared, only slots 0 and 1 are served.
  for (INDEX i = 0; i < TargetCount; i++) {
    CEntity *penTarget = m_apenTarget[i].get();
    if (penTarget == nullptr || IsOfClass(penTarget, CLASSNAME_MODEL_HOLDER2) ||
        IsOfClass(penTarget, CLASSNAME_LIGHT)) {
      continue;
    }
    ReportLevelData(this, FormatString("Target%d", (int)i).c_str(),
                    Translate("ETRSAll targets must be ModelHolder2 or Light!"), "cleared");
    m_apenTarget[i] = nullptr;
  }
  Jump(StateMain, StateWaitChange, FALSE, EVoid());
  return TRUE;
}
