/*
 * Keeps one tactic with the time of its last activation, and implements the defaults, copying and
 * marker set-up that the changer uses too. Main goes through Main_04 to the wait in Main_00, where
 * a trigger stamps m_tmLastActivation. Main_01 then starts a pause, whose end leads through
 * Main_04 back to the wait. The stamp can also be written from outside, as CTacticsChanger does
 * after copying its tactic in.
 */
#include "enemy_ai/TacticsHolder.h"

#include "common/ClassNames.h"

#include <Engine/World/Timer.h>

VX_PROPERTIES(CTacticsHolder){
    TACTICS_PROPERTY_ROWS(0xEB00),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xEB14, m_tmLastActivation, "", 0, 0),
};
VX_COMPONENTS(CTacticsHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_MANAGER, "EFNMModelsZT\\Editor\\TacticsHolder.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MANAGER, "EFNMModelsZT\\Editor\\TacticsHolder.tex"),
};
VX_STATE_TABLE(CTacticsHolder);
VX_CLASS_RECORD_PLAIN(CTacticsHolder, VX_PROPERTY_COUNT(CTacticsHolder), VX_COMPONENT_COUNT(CTacticsHolder),
                      CRationalEntity_DLLClass, CLASSNAME_TACTICS_HOLDER, "Thumbnails\\TacticsHolder.tbn",
                      235);

VX_ENUM_VALUES(TacticType){
    {TCT_NONE, "None"},
    {TCT_DAMP_ANGLE_STRAFE, "Damp angle strafe"},
    {TCT_PARALLEL_RANDOM_DISTANCE, "Parallel random distance"},
    {TCT_STATIC_RANDOM_V_DISTANCE, "Static random V distance"},
};
VX_DEFINE_ENUM(TacticType);

CTacticsHolder::CTacticsHolder() = default;
CTacticsHolder::~CTacticsHolder() = default;

const CTString &CTacticsEntity::GetName() const {
  return m_strName;
}

const CTString &CTacticsEntity::GetDescription() const {
  return m_strDescription;
}

BOOL CTacticsEntity::IsTargetable() const {
  return TRUE;
}

void CTacticsEntity::SetTacticsDefaults(const char *strName) {
  m_strName = strName;
  m_strDescription = "";
  m_tctType = TCT_NONE;
  m_fParam1 = 0.0f;
  m_fParam2 = 0.0f;
  m_fParam3 = 0.0f;
  m_fParam4 = 0.0f;
  m_fParam5 = 0.0f;
}

// Name and description stay as they are in the target. The activation time is not among the shared
// fields, so a caller that wants the copied tactic to start must stamp the holder itself, as
// ChangeTactics does.
void CTacticsEntity::CopyTacticTo(CTacticsEntity &enOther) const {
  enOther.m_tctType = m_tctType;
  enOther.m_fParam1 = m_fParam1;
  enOther.m_fParam2 = m_fParam2;
  enOther.m_fParam3 = m_fParam3;
  enOther.m_fParam4 = m_fParam4;
  enOther.m_fParam5 = m_fParam5;
}

// The ids must come from the calling class's own component table, which is why each Main passes
// its own pair.
void CTacticsEntity::InitAsTacticsMarker(SLONG idModel, SLONG idTexture) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(idModel);
  SetModelMainTexture(idTexture);
}

void CTacticsHolder::SetDefaultProperties() {
  SetTacticsDefaults("TacticsHolder");
  m_tmLastActivation = 0.0f;
  CRationalEntity::SetDefaultProperties();
}

BOOL CTacticsHolder::Main(const CEntityEvent &) {
  InitAsTacticsMarker(MODEL_MANAGER, TEXTURE_MANAGER);
  Jump(StateMain, StateMain_04, FALSE, EInternal());
  return TRUE;
}

// Waits for a trigger; everything else is swallowed.
BOOL CTacticsHolder::H0x00eb0000_Main_00(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger) {
    m_tmLastActivation = _pTimer->CurrentTick();
    UnsetTimer();
    Jump(StateMain_00, StateMain_01, FALSE, EInternal());
  }
  return TRUE;
}

// Only Main_00 reacts to triggers, so after one at 5.0 seconds the next that can renew the stamp
// comes at about 5.1.
BOOL CTacticsHolder::H0x00eb0001_Main_01(const CEntityEvent &) {
  SetTimerAfter(TACTICS_TRIGGER_PAUSE);
  Jump(StateMain_01, StateMain_02, FALSE, EBegin());
  return TRUE;
}

BOOL CTacticsHolder::H0x00eb0004_Main_04(const CEntityEvent &) {
  UnsetTimer();
  Jump(StateMain_04, StateMain_00, FALSE, EBegin());
  return TRUE;
}

BOOL CTacticsHolder::H0x00eb0005_Main_05(const CEntityEvent &) {
  return TRUE;
}
