#pragma once
// A spent cartridge thrown out of a weapon: a shotgun or a minigun shell that flies for its lifetime.
#include "common/EntityFrame.h"
#include "common/Global.h"

#define EVENTCODE_EWeaponEffectInit 0x01950000

// Which shell; the editor shows the values by number.
enum WeaponEffectType : INDEX {
  WET_SHOTGUNSHELL = 0,
  WET_MACHINEGUNSHELL = 1,
};
VX_DECLARE_ENUM(WeaponEffectType);

class VARDEX_API EWeaponEffectInit : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EWeaponEffectInit);
  CEntityPointer penOwner;
  WeaponEffectType eShellType = WET_SHOTGUNSHELL;
};
VX_DECLARE_EVENT_HELPERS(EWeaponEffectInit);

// PlayerWeaponsEffects states, in table order.
// clang-format off
#define CPlayerWeaponsEffects_STATES(PROCEDURE, WAIT)                  \
  PROCEDURE(WRITTEN, 0x01950001, -1, ShotgunShell)                     \
  WAIT(TIMER, 0x01950002, ShotgunShell_01, StateShotgunShell_02)       \
  WAIT(RETURN, 0x01950003, ShotgunShell_02, EEnd)                      \
  PROCEDURE(WRITTEN, 0x01950004, -1, MachinegunShell)                  \
  WAIT(TIMER, 0x01950005, MachinegunShell_01, StateMachinegunShell_02) \
  WAIT(RETURN, 0x01950006, MachinegunShell_02, EEnd)                   \
  PROCEDURE(WRITTEN, 1, -1, Main)                                      \
  WAIT(CALL, 0x01950007, Main_01, StateShotgunShell, StateMain_02)     \
  WAIT(GOTO, 0x01950008, Main_02, StateMain_07)                        \
  WAIT(CALL, 0x01950009, Main_03, StateMachinegunShell, StateMain_04)  \
  WAIT(GOTO, 0x0195000a, Main_04, StateMain_05)                        \
  WAIT(GOTO, 0x0195000b, Main_05, StateMain_07)                        \
  WAIT(GOTO, 0x0195000c, Main_06, StateMain_05)                        \
  WAIT(WRITTEN, 0x0195000d, Main_07)                                   \
  WAIT(WRITTEN, 0x0195000e, Main_08)
// clang-format on

class VARDEX_API CPlayerWeaponsEffects : public CMovableEntity {
public:
  enum Component : ULONG {
    MODEL_SG_SHELL = 0x19501,
    TEXTURE_SG_SHELL = 0x19502,
    MODEL_MG_SHELL = 0x19503,
    TEXTURE_MG_SHELL = 0x19504,
  };

  // Properties, in table order.
  CEntityPointer m_penOwner;
  WeaponEffectType m_eShellType{};
  CEntityPointer m_penPredictionPair;

  CPlayerWeaponsEffects();
  ~CPlayerWeaponsEffects() override;
  void SetDefaultProperties() override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;

  VX_STATE_MEMBERS(CPlayerWeaponsEffects_STATES);

private:
  // Shows the shell's model and throws it from its owner; it ends after its lifetime.
  void LaunchShell(SLONG idModel, SLONG idTexture, TIME tmLife);
};
VX_DECLARE_CLASS_RECORD(CPlayerWeaponsEffects);

// Precaches both shells' models and textures; the player animator's precache calls it.
VARDEX_API void PrecacheWeaponShells();
