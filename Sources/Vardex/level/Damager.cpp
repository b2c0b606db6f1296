/*
 * Turns a trigger into one direct hit on a chosen victim. The states form a loop: Main_01 waits
 * for a trigger and hands its causer to DamageOnce, then Main_02 and Main_03 lead back to the
 * wait. The last victim and the time of its damage are kept between triggers to hold off quick
 * repeats.
 */
#include "level/Damager.h"

#include "common/Global.h"

#include <Engine/World/Timer.h>

VX_PROPERTIES(CDamager){
    VX_PROPERTY(EPT_STRING, nullptr, 0xE501, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xE502, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, const_cast<CEntityPropertyEnumType *>(&DamageType_enum), 0xE503, m_dmtType, "Type",
                'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE504, m_fAmmount, "Ammount", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE505, m_penToDamage, "Entity to Damage", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xE506, m_bDamageFromTriggerer, "DamageFromTriggerer", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0xE50A, m_penLastDamaged, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xE50B, m_tmLastDamage, "", 0, 0),
};
VX_COMPONENTS(CDamager){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Copier.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Copier.tex"),
};
VX_STATE_TABLE(CDamager);
VX_CLASS_RECORD_PLAIN(CDamager, VX_PROPERTY_COUNT(CDamager), VX_COMPONENT_COUNT(CDamager),
                      CRationalEntity_DLLClass, "Damager", "Thumbnails\\Damager.tbn", 229);

// The same victim is spared for this long after its damage.
static constexpr TIME REPEAT_GUARD = 0.1f;

CDamager::CDamager() = default;
CDamager::~CDamager() = default;

void CDamager::SetDefaultProperties() {
  m_strName = "Damager";
  m_strDescription = "";
  m_dmtType = DMT_ABYSS;
  m_fAmmount = 1000.0f;
  m_penToDamage = nullptr;
  m_bDamageFromTriggerer = FALSE;
  m_penLastDamaged = nullptr;
  m_tmLastDamage = 0.0f;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CDamager::GetName() const {
  return m_strName;
}

const CTString &CDamager::GetDescription() const {
  return m_strDescription;
}

BOOL CDamager::IsTargetable() const {
  return TRUE;
}

// A set m_penToDamage wins over the causer as victim. With neither, or with a victim already
// destroyed, the trigger does nothing.
void CDamager::DamageOnce(CEntity *penCause) {
  CEntity *penInflictor = m_bDamageFromTriggerer ? penCause : this;
  CEntity *penVictim = m_penToDamage.get() != nullptr ? m_penToDamage.get() : penCause;
  if (penVictim == nullptr || penVictim->IsDestroyed()) return;
  const TIME tmNow = _pTimer->CurrentTick();
  // After damage at 10.00 the same victim is spared at 10.05 and hit again at 10.15. A spared
  // trigger leaves the stored time alone, so rapid triggers cannot extend the guard. One victim is
  // remembered, so damage to another in between lifts it.
  if (penVictim == m_penLastDamaged.get() && tmNow - m_tmLastDamage < REPEAT_GUARD) return;
  // The hit point is the victim's own position and the direction is straight up, so the damager's
  // placement has no influence on the hit.
  InflictDirectDamage(penVictim, penInflictor, m_dmtType, m_fAmmount,
                      penVictim->GetPlacement().pl_PositionVector, FLOAT3D(0.0f, 1.0f, 0.0f));
  m_penLastDamaged = penVictim;
  m_tmLastDamage = tmNow;
}

BOOL CDamager::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // Built from type and amount when Main runs; an amount of 1000 ends the text in ":1000".
  m_strDescription = FormatString("%s:%g", DamageType_enum.NameForValue(m_dmtType), (double)m_fAmmount);
  Jump(StateMain, StateMain_03, FALSE, EInternal());
  return TRUE;
}

// Events other than a trigger, the opening EBegin among them, are accepted without effect and the
// wait goes on.
BOOL CDamager::H0x00e50000_Main_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger) {
    DamageOnce(static_cast<const ETrigger &>(ee).penCauser.get());
    Jump(StateMain_01, StateMain_02, FALSE, EInternal());
  }
  return TRUE;
}
