/*
 * Copies a tactic into the linked tactics holder when a trigger arrives, then stamps the holder
 * with the current tick. Main runs a short pause before the first trigger counts, and the same
 * pause follows each accepted trigger. Both paths meet in Main_06, which clears the timer and
 * returns to the wait in Main_02. The tactic fields and the marker set-up come from
 * CTacticsEntity, shared with the holder.
 */
#include "enemy_ai/TacticsChanger.h"

#include "common/ClassNames.h"
#include "common/LevelReports.h"

#include <Engine/World/Timer.h>

VX_PROPERTIES(CTacticsChanger){
    // The base is class id 236 (0xEC) shifted left by 8, so the shared type row becomes 0xEC0A.
    // The shared rows end at 0xEC0F, below the holder link at 0xEC12.
    TACTICS_PROPERTY_ROWS(0xEC00),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xEC12, m_penTacticsHolder, "Tactics holder", 'H', VISIBLE_COLOR),
};
VX_COMPONENTS(CTacticsChanger){
    VX_COMPONENT(ECT_MODEL, MODEL_CHANGER, "EFNMModelsZT\\Editor\\TacticsChanger.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_CHANGER, "EFNMModelsZT\\Editor\\TacticsChanger.tex"),
};
VX_STATE_TABLE(CTacticsChanger);
VX_CLASS_RECORD_PLAIN(CTacticsChanger, VX_PROPERTY_COUNT(CTacticsChanger),
                      VX_COMPONENT_COUNT(CTacticsChanger), CRationalEntity_DLLClass, "TacticsChanger",
                      "Thumbnails\\TacticsChanger.tbn", 236);

CTacticsChanger::CTacticsChanger() = default;
CTacticsChanger::~CTacticsChanger() = default;

void CTacticsChanger::SetDefaultProperties() {
  SetTacticsDefaults("TacticsChanger");
  m_penTacticsHolder = nullptr;
  CRationalEntity::SetDefaultProperties();
}

void CTacticsChanger::ChangeTactics() {
  CEntity *pen = m_penTacticsHolder.get();
  // An unset link does nothing silently, while a target of the wrong class is reported.
  if (pen == nullptr) return;
  // The editor lets the property name anything; only a holder has the fields written here.
  if (!CEntity::IsOfClass(pen, CLASSNAME_TACTICS_HOLDER)) {
    CTString strProblem;
    strProblem.PrintF("Target '%s' is not of TacticsHolder class!", pen->GetName().c_str());
    ReportLevelData(this, "Tactics holder", strProblem, "ignored");
    return;
  }
  CTacticsHolder *penHolder = static_cast<CTacticsHolder *>(pen);
  CopyTacticTo(*penHolder);
  // The tick replaces the earlier stamp, even TACTICS_CHANGE_TIME_OFF.
  penHolder->m_tmLastActivation = _pTimer->CurrentTick();
}

BOOL CTacticsChanger::Main(const CEntityEvent &) {
  InitAsTacticsMarker(MODEL_CHANGER, TEXTURE_CHANGER);
  SetTimerAfter(TACTICS_TRIGGER_PAUSE);
  Jump(StateMain, StateMain_00, FALSE, EBegin());
  return TRUE;
}

// Waits for a trigger; everything else is swallowed.
BOOL CTacticsChanger::H0x00ec0002_Main_02(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger) {
    ChangeTactics();
    UnsetTimer();
    // The pause follows even when ChangeTactics found no usable holder.
    Jump(StateMain_02, StateMain_03, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CTacticsChanger::H0x00ec0003_Main_03(const CEntityEvent &) {
  SetTimerAfter(TACTICS_TRIGGER_PAUSE);
  Jump(StateMain_03, StateMain_04, FALSE, EBegin());
  return TRUE;
}

BOOL CTacticsChanger::H0x00ec0006_Main_06(const CEntityEvent &) {
  UnsetTimer();
  Jump(StateMain_06, StateMain_02, FALSE, EBegin());
  return TRUE;
}

BOOL CTacticsChanger::H0x00ec0007_Main_07(const CEntityEvent &) {
  return TRUE;
}
