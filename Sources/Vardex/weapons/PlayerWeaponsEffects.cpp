/*
 * Throws a spent cartridge from its owner and removes it after a fixed time. Main takes the owner
 * and the shell type from the init event, and the state table then calls the shotgun or the
 * minigun procedure as a sub-state. That procedure uses LaunchShell to set up the model, the throw
 * and the timer, and waits for the timer before it returns. Both paths meet in the same closing
 * state, which destroys the entity. PrecacheWeaponShells works on the class record and needs no
 * entity.
 */
#include "weapons/PlayerWeaponsEffects.h"

#include "common/EngineFlags.h"

#include <Engine/Models/ModelObject.h>

VX_PROPERTIES(CPlayerWeaponsEffects){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x19501, m_penOwner, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &WeaponEffectType_enum, 0x19502, m_eShellType, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x195FF, m_penPredictionPair, "", 0, 0),
};
VX_COMPONENTS(CPlayerWeaponsEffects){
    VX_COMPONENT(ECT_MODEL, MODEL_SG_SHELL, "EFNMModels\\Weapons\\SingleShotgun\\Shell\\Shell.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SG_SHELL, "EFNMModels\\Weapons\\SingleShotgun\\Shell\\Shell.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_MG_SHELL, "EFNMModels\\Weapons\\Minigun\\Shell\\Shell.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MG_SHELL, "EFNMModels\\Weapons\\Minigun\\Shell\\Shell.tex"),
};
VX_STATE_TABLE(CPlayerWeaponsEffects);
VX_CLASS_RECORD_PLAIN(CPlayerWeaponsEffects, VX_PROPERTY_COUNT(CPlayerWeaponsEffects),
                      VX_COMPONENT_COUNT(CPlayerWeaponsEffects), CMovableEntity_DLLClass,
                      "Player Weapons Effects", "", 405);

VX_DEFINE_EVENT(EWeaponEffectInit, EVENTCODE_EWeaponEffectInit)

VX_ENUM_VALUES(WeaponEffectType){
    {WET_SHOTGUNSHELL, ""},
    {WET_MACHINEGUNSHELL, ""},
};
VX_DEFINE_ENUM(WeaponEffectType);

namespace {

constexpr TIME ShotgunShellLife = 1.5f;
constexpr TIME MachinegunShellLife = 0.5f;

} // namespace

CPlayerWeaponsEffects::CPlayerWeaponsEffects() = default;
CPlayerWeaponsEffects::~CPlayerWeaponsEffects() = default;

void CPlayerWeaponsEffects::SetDefaultProperties() {
  m_penOwner = nullptr;
  m_eShellType = WET_SHOTGUNSHELL;
  m_penPredictionPair = nullptr;
  CMovableEntity::SetDefaultProperties();
}

CEntity *CPlayerWeaponsEffects::GetPredictionPair() {
  return m_penPredictionPair.get();
}

void CPlayerWeaponsEffects::SetPredictionPair(CEntity *penPair) {
  m_penPredictionPair = penPair;
}

void PrecacheWeaponShells() {
  CDLLEntityClass &dec = CPlayerWeaponsEffects_DLLClass;
  dec.PrecacheModel(CPlayerWeaponsEffects::MODEL_SG_SHELL);
  dec.PrecacheTexture(CPlayerWeaponsEffects::TEXTURE_SG_SHELL);
  dec.PrecacheModel(CPlayerWeaponsEffects::MODEL_MG_SHELL);
  dec.PrecacheTexture(CPlayerWeaponsEffects::TEXTURE_MG_SHELL);
}

// Both shell procedures start here and then jump to a state that waits for the timer set at the
// end; without that timer the shell would stay in the world.
void CPlayerWeaponsEffects::LaunchShell(SLONG idModel, SLONG idTexture, TIME tmLife) {
  InitAsModel();
  SetPhysicsFlags(EPF_EJECTED_SHELL);
  SetCollisionFlags(ECF_EJECTED_SHELL);
  SetModel(idModel);
  if (CModelObject *pmo = GetModelObject()) pmo->StretchModel(FLOAT3D(0.5f, 0.5f, 0.5f));
  ModelChangeNotify();
  SetModelMainTexture(idTexture);
  // C++ does not fix the order in which arguments are evaluated, so the draws go into locals
  // first: the first lands on z, the second on y, the third on x. With FRnd between 0 and 1 the
  // speed is 2 to 3 on x, 5 to 6 on y and -2 to -3 on z.
  const FLOAT fR1 = FRnd();
  const FLOAT fR2 = FRnd();
  const FLOAT fR3 = FRnd();
  // An owner that is null or not movable becomes a null launcher.
  LaunchAsFreeProjectile(FLOAT3D(2.0f + fR3, 5.0f + fR2, -2.0f - fR1),
                         dynamic_cast<CMovableEntity *>(m_penOwner.get()));
  SetTimerAfter(tmLife);
}

BOOL CPlayerWeaponsEffects::Main(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EWeaponEffectInit) {
    const EWeaponEffectInit &eInit = static_cast<const EWeaponEffectInit &>(ee);
    m_penOwner = eInit.penOwner;
    m_eShellType = eInit.eShellType;
  }
  SetFlags(GetFlags() | ENF_SEETHROUGH);
  SetPredictable(TRUE);
  if (m_eShellType == WET_SHOTGUNSHELL) {
    Jump(StateMain, StateMain_01, FALSE, EBegin());
  } else {
    Jump(StateMain, StateMain_08, FALSE, EInternal());
  }
  return TRUE;
}

// A type that is neither shell, such as 2, goes through Main_06 and Main_05 to the destroying
// state and throws nothing.
BOOL CPlayerWeaponsEffects::H0x0195000e_Main_08(const CEntityEvent &) {
  if (m_eShellType == WET_MACHINEGUNSHELL) {
    Jump(StateMain_08, StateMain_03, FALSE, EBegin());
  } else {
    Jump(StateMain_08, StateMain_06, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CPlayerWeaponsEffects::H0x0195000d_Main_07(const CEntityEvent &) {
  Destroy();
  Return(StateMain_07, EVoid());
  return TRUE;
}

// --- the shells ---

BOOL CPlayerWeaponsEffects::ShotgunShell(const CEntityEvent &) {
  LaunchShell(MODEL_SG_SHELL, TEXTURE_SG_SHELL, ShotgunShellLife);
  Jump(StateShotgunShell, StateShotgunShell_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeaponsEffects::MachinegunShell(const CEntityEvent &) {
  LaunchShell(MODEL_MG_SHELL, TEXTURE_MG_SHELL, MachinegunShellLife);
  Jump(StateMachinegunShell, StateMachinegunShell_01, FALSE, EBegin());
  return TRUE;
}
