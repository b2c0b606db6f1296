#pragma once
// The entity that holds a player's weapons: inventory, ammunition, the weapon in hand, the first-person
// models, the targeting under the crosshair and the state machine that selects, fires and reloads.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "items/ItemEvents.h"

#include <Engine/Base/CTString.h>
#include <Engine/Models/ModelObject.h>

class CDrawPort;
class CPerspectiveProjection3D;
class CBullet;
class CSoundObject;
enum ProjectileType : INDEX;
class CDrawPort;
class CProjection3D;
struct ShellLaunchData;
enum ShellKind : INDEX;
class CPlayer;
class CPlayerAnimator;

#define EVENTCODE_EWeaponsInit 0x01920000
#define EVENTCODE_ESelectWeapon 0x01920001
#define EVENTCODE_EBoringWeapon 0x01920002
#define EVENTCODE_EFireWeapon 0x01920003
#define EVENTCODE_EReleaseWeapon 0x01920004
#define EVENTCODE_EReloadWeapon 0x01920005
#define EVENTCODE_EWeaponChanged 0x01920006

// Starts the weapons of a player.
class VARDEX_API EWeaponsInit : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EWeaponsInit);
  CEntityPointer penOwner;
};
VX_DECLARE_EVENT_HELPERS(EWeaponsInit);

// A selection key above 0; 0 puts the weapon away, -1 next, -2 previous, -3 the other weapon of the wanted
// weapon's pair, -4 the best usable weapon.
class VARDEX_API ESelectWeapon : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESelectWeapon);
  INDEX iWeapon = 0;
};
VX_DECLARE_EVENT_HELPERS(ESelectWeapon);

// Play an idle fidget of the weapon.
class VARDEX_API EBoringWeapon : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EBoringWeapon);
};
VX_DECLARE_EVENT_HELPERS(EBoringWeapon);

class VARDEX_API EFireWeapon : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EFireWeapon);
};
VX_DECLARE_EVENT_HELPERS(EFireWeapon);

class VARDEX_API EReleaseWeapon : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EReleaseWeapon);
};
VX_DECLARE_EVENT_HELPERS(EReleaseWeapon);

class VARDEX_API EReloadWeapon : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EReloadWeapon);
};
VX_DECLARE_EVENT_HELPERS(EReloadWeapon);

// Sent to the owner when a change to another weapon begins.
class VARDEX_API EWeaponChanged : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EWeaponChanged);
};
VX_DECLARE_EVENT_HELPERS(EWeaponChanged);

// The weapon numbers used everywhere; weapon w is bit w-1 of a WeaponBits set.
enum WeaponType : INDEX {
  WEAPON_NONE = 0,
  WEAPON_KNIFE = 1,
  WEAPON_COLT = 2,
  WEAPON_DOUBLECOLT = 3,
  WEAPON_SINGLESHOTGUN = 4,
  WEAPON_DOUBLESHOTGUN = 5,
  WEAPON_TOMMYGUN = 6,
  WEAPON_MINIGUN = 7,
  WEAPON_ROCKETLAUNCHER = 8,
  WEAPON_GRENADELAUNCHER = 9,
  WEAPON_CHAINSAW = 10,
  WEAPON_FLAMER = 11,
  WEAPON_LASER = 12,
  WEAPON_SNIPER = 13,
  WEAPON_IRONCANNON = 14,
  // The enumeration's last value, also no weapon.
  WEAPON_LAST = 15,
};
VX_DECLARE_ENUM(WeaponType);

// PlayerWeapons states, in table order.
// clang-format off
#define CPlayerWeapons_STATES(PROCEDURE, WAIT)                                         \
  PROCEDURE(WRITTEN, 0x01920007, -1, ChangeWeapon)                                     \
  WAIT(CALL, 0x01920008, ChangeWeapon_01, StatePutDown, StateChangeWeapon_02)          \
  WAIT(WRITTEN, 0x01920009, ChangeWeapon_02)                                           \
  WAIT(CALL, 0x0192000a, ChangeWeapon_03, StateBringUp, StateChangeWeapon_04)          \
  WAIT(WRITTEN, 0x0192000b, ChangeWeapon_04)                                           \
  WAIT(CALL, 0x0192000c, ChangeWeapon_05, StateChangeKnifeStand, StateChangeWeapon_06) \
  WAIT(GOTO, 0x0192000d, ChangeWeapon_06, StateChangeWeapon_07)                        \
  WAIT(GOTO, 0x0192000e, ChangeWeapon_07, StateChangeWeapon_08)                        \
  WAIT(GOTO, 0x0192000f, ChangeWeapon_08, StateIdle, EVoid)                            \
  WAIT(WRITTEN, 0x01920010, ChangeWeapon_09)                                           \
  PROCEDURE(WRITTEN, 0x01920011, -1, PutDown)                                          \
  WAIT(TIMER, 0x01920012, PutDown_01, StatePutDown_02)                                 \
  WAIT(RETURN, 0x01920013, PutDown_02, EEnd)                                           \
  WAIT(WRITTEN, 0x01920014, PutDown_03)                                                \
  WAIT(TIMER, 0x01920015, PutDown_04, StatePutDown_05)                                 \
  WAIT(RETURN, 0x01920016, PutDown_05, EEnd)                                           \
  PROCEDURE(WRITTEN, 0x01920017, -1, BringUp)                                          \
  WAIT(TIMER, 0x01920018, BringUp_01, StateBringUp_02)                                 \
  WAIT(WRITTEN, 0x01920019, BringUp_02)                                                \
  WAIT(WRITTEN, 0x0192001a, BringUp_03)                                                \
  WAIT(TIMER, 0x0192001b, BringUp_04, StateBringUp_05)                                 \
  WAIT(WRITTEN, 0x0192001c, BringUp_05)                                                \
  PROCEDURE(WRITTEN, 0x0192001d, -1, Fire)                                             \
  WAIT(CALL, 0x0192001e, Fire_01, StateTommyGunStart, StateFire_02, EBegin)            \
  WAIT(GOTO, 0x0192001f, Fire_02, StateFire_12)                                        \
  WAIT(PASS_ON, 0x01920020, Fire_03)                                                   \
  WAIT(PASS_ON, 0x01920021, Fire_04)                                                   \
  WAIT(PASS_ON, 0x01920022, Fire_05)                                                   \
  WAIT(PASS_ON, 0x01920023, Fire_06)                                                   \
  WAIT(PASS_ON, 0x01920024, Fire_07)                                                   \
  WAIT(PASS_ON, 0x01920025, Fire_08)                                                   \
  WAIT(PASS_ON, 0x01920026, Fire_09)                                                   \
  WAIT(PASS_ON, 0x01920027, Fire_10)                                                   \
  WAIT(PASS_ON, 0x01920028, Fire_11)                                                   \
  WAIT(WRITTEN, 0x01920029, Fire_12)                                                   \
  WAIT(WRITTEN, 0x0192002a, Fire_13)                                                   \
  WAIT(GOTO, 0x0192002b, Fire_14, StateFire_15)                                        \
  WAIT(WRITTEN, 0x0192002c, Fire_15)                                                   \
  WAIT(WRITTEN, 0x0192002d, Fire_16)                                                   \
  PROCEDURE(WRITTEN, 0x0192002e, -1, SwingKnife)                                       \
  WAIT(TIMER, 0x0192002f, SwingKnife_01, StateSwingKnife_02)                           \
  WAIT(GOTO, 0x01920030, SwingKnife_02, StateSwingKnife_08)                            \
  WAIT(TIMER, 0x01920031, SwingKnife_03, StateSwingKnife_04)                           \
  WAIT(WRITTEN, 0x01920032, SwingKnife_04)                                             \
  WAIT(TIMER, 0x01920033, SwingKnife_05, StateSwingKnife_06)                           \
  WAIT(GOTO, 0x01920034, SwingKnife_06, StateSwingKnife_07)                            \
  WAIT(GOTO, 0x01920035, SwingKnife_07, StateSwingKnife_08)                            \
  WAIT(WRITTEN, 0x01920036, SwingKnife_08)                                             \
  WAIT(WRITTEN, 0x01920037, SwingKnife_09)                                             \
  WAIT(TIMER, 0x01920038, SwingKnife_10, StateSwingKnife_11)                           \
  WAIT(GOTO, 0x01920039, SwingKnife_11, StateSwingKnife_12)                            \
  WAIT(RETURN, 0x0192003a, SwingKnife_12, EEnd)                                        \
  PROCEDURE(WRITTEN, 0x0192003b, -1, FireColt)                                         \
  WAIT(TIMER, 0x0192003c, FireColt_01, StateFireColt_02)                               \
  WAIT(WRITTEN, 0x0192003d, FireColt_02)                                               \
  PROCEDURE(WRITTEN, 0x0192003e, -1, ReloadColt)                                       \
  WAIT(TIMER, 0x0192003f, ReloadColt_01, StateReloadColt_02)                           \
  WAIT(WRITTEN, 0x01920040, ReloadColt_02)                                             \
  PROCEDURE(WRITTEN, 0x01920041, -1, FireDoubleColt)                                   \
  WAIT(TIMER, 0x01920042, FireDoubleColt_01, StateFireDoubleColt_02)                   \
  WAIT(WRITTEN, 0x01920043, FireDoubleColt_02)                                         \
  WAIT(TIMER, 0x01920044, FireDoubleColt_03, StateFireDoubleColt_04)                   \
  WAIT(WRITTEN, 0x01920045, FireDoubleColt_04)                                         \
  PROCEDURE(WRITTEN, 0x01920046, -1, ReloadDoubleColt)                                 \
  WAIT(TIMER, 0x01920047, ReloadDoubleColt_01, StateReloadDoubleColt_02)               \
  WAIT(WRITTEN, 0x01920048, ReloadDoubleColt_02)                                       \
  WAIT(TIMER, 0x01920049, ReloadDoubleColt_03, StateReloadDoubleColt_04)               \
  WAIT(WRITTEN, 0x0192004a, ReloadDoubleColt_04)                                       \
  PROCEDURE(WRITTEN, 0x0192004b, -1, FireSingleShotgun)                                \
  WAIT(TIMER, 0x0192004c, FireSingleShotgun_01, StateFireSingleShotgun_02)             \
  WAIT(WRITTEN, 0x0192004d, FireSingleShotgun_02)                                      \
  WAIT(TIMER, 0x0192004e, FireSingleShotgun_03, StateFireSingleShotgun_04)             \
  WAIT(WRITTEN, 0x0192004f, FireSingleShotgun_04)                                      \
  WAIT(RETURN, 0x01920050, FireSingleShotgun_05, EEnd)                                 \
  WAIT(WRITTEN, 0x01920051, FireSingleShotgun_06)                                      \
  PROCEDURE(WRITTEN, 0x01920052, -1, FireDoubleShotgun)                                \
  WAIT(TIMER, 0x01920053, FireDoubleShotgun_01, StateFireDoubleShotgun_02)             \
  WAIT(WRITTEN, 0x01920054, FireDoubleShotgun_02)                                      \
  WAIT(TIMER, 0x01920055, FireDoubleShotgun_03, StateFireDoubleShotgun_04)             \
  WAIT(WRITTEN, 0x01920056, FireDoubleShotgun_04)                                      \
  WAIT(RETURN, 0x01920057, FireDoubleShotgun_05, EEnd)                                 \
  WAIT(WRITTEN, 0x01920058, FireDoubleShotgun_06)                                      \
  PROCEDURE(WRITTEN, 0x01920059, -1, TommyGunStart)                                    \
  PROCEDURE(WRITTEN, 0x0192005a, -1, TommyGunStop)                                     \
  PROCEDURE(WRITTEN, 0x0192005b, -1, FireTommyGun)                                     \
  WAIT(TIMER, 0x0192005c, FireTommyGun_01, StateFireTommyGun_02)                       \
  WAIT(WRITTEN, 0x0192005d, FireTommyGun_02)                                           \
  WAIT(RETURN, 0x0192005e, FireTommyGun_03, EEnd)                                      \
  WAIT(WRITTEN, 0x0192005f, FireTommyGun_04)                                           \
  PROCEDURE(WRITTEN, 0x01920060, -1, FireSniper)                                       \
  WAIT(TIMER, 0x01920061, FireSniper_01, StateFireSniper_02)                           \
  WAIT(WRITTEN, 0x01920062, FireSniper_02)                                             \
  WAIT(TIMER, 0x01920063, FireSniper_03, StateFireSniper_04)                           \
  WAIT(WRITTEN, 0x01920064, FireSniper_04)                                             \
  WAIT(RETURN, 0x01920065, FireSniper_05, EEnd)                                        \
  WAIT(WRITTEN, 0x01920066, FireSniper_06)                                             \
  PROCEDURE(WRITTEN, 0x01920067, -1, MiniGunSpinUp)                                    \
  WAIT(TIMER, 0x01920068, MiniGunSpinUp_01, StateMiniGunSpinUp_02)                     \
  WAIT(WRITTEN, 0x01920069, MiniGunSpinUp_02)                                          \
  WAIT(WRITTEN, 0x0192006a, MiniGunSpinUp_03)                                          \
  WAIT(WRITTEN, 0x0192006b, MiniGunSpinUp_04)                                          \
  PROCEDURE(WRITTEN, 0x0192006c, -1, MiniGunFire)                                      \
  WAIT(TIMER, 0x0192006d, MiniGunFire_01, StateMiniGunFire_02)                         \
  WAIT(WRITTEN, 0x0192006e, MiniGunFire_02)                                            \
  WAIT(WRITTEN, 0x0192006f, MiniGunFire_03)                                            \
  WAIT(WRITTEN, 0x01920070, MiniGunFire_04)                                            \
  PROCEDURE(WRITTEN, 0x01920071, -1, MiniGunSpinDown)                                  \
  WAIT(TIMER, 0x01920072, MiniGunSpinDown_01, StateMiniGunSpinDown_02)                 \
  WAIT(WRITTEN, 0x01920073, MiniGunSpinDown_02)                                        \
  WAIT(WRITTEN, 0x01920074, MiniGunSpinDown_03)                                        \
  WAIT(WRITTEN, 0x01920075, MiniGunSpinDown_04)                                        \
  WAIT(TIMER, 0x01920076, MiniGunSpinDown_05, StateMiniGunSpinDown_06)                 \
  WAIT(GOTO, 0x01920077, MiniGunSpinDown_06, StateMiniGunSpinDown_07)                  \
  WAIT(WRITTEN, 0x01920078, MiniGunSpinDown_07)                                        \
  WAIT(WRITTEN, 0x01920079, MiniGunSpinDown_08)                                        \
  WAIT(GOTO, 0x0192007a, MiniGunSpinDown_09, StateIdle, EVoid)                         \
  PROCEDURE(WRITTEN, 0x0192007b, -1, FireRocketLauncher)                               \
  WAIT(TIMER, 0x0192007c, FireRocketLauncher_01, StateFireRocketLauncher_02)           \
  WAIT(WRITTEN, 0x0192007d, FireRocketLauncher_02)                                     \
  WAIT(TIMER, 0x0192007e, FireRocketLauncher_03, StateFireRocketLauncher_04)           \
  WAIT(WRITTEN, 0x0192007f, FireRocketLauncher_04)                                     \
  WAIT(RETURN, 0x01920080, FireRocketLauncher_05, EEnd)                                \
  WAIT(WRITTEN, 0x01920081, FireRocketLauncher_06)                                     \
  PROCEDURE(WRITTEN, 0x01920082, -1, FireGrenadeLauncher)                              \
  WAIT(TIMER, 0x01920083, FireGrenadeLauncher_01, StateFireGrenadeLauncher_02)         \
  WAIT(WRITTEN, 0x01920084, FireGrenadeLauncher_02)                                    \
  WAIT(WRITTEN, 0x01920085, FireGrenadeLauncher_03)                                    \
  WAIT(WRITTEN, 0x01920086, FireGrenadeLauncher_04)                                    \
  WAIT(TIMER, 0x01920087, FireGrenadeLauncher_05, StateFireGrenadeLauncher_06)         \
  WAIT(WRITTEN, 0x01920088, FireGrenadeLauncher_06)                                    \
  WAIT(WRITTEN, 0x01920089, FireGrenadeLauncher_07)                                    \
  WAIT(WRITTEN, 0x0192008a, FireGrenadeLauncher_08)                                    \
  WAIT(TIMER, 0x0192008b, FireGrenadeLauncher_09, StateFireGrenadeLauncher_10)         \
  WAIT(GOTO, 0x0192008c, FireGrenadeLauncher_10, StateFireGrenadeLauncher_11)          \
  WAIT(GOTO, 0x0192008d, FireGrenadeLauncher_11, StateFireGrenadeLauncher_12)          \
  WAIT(GOTO, 0x0192008e, FireGrenadeLauncher_12, StateFireGrenadeLauncher_14)          \
  WAIT(WRITTEN, 0x0192008f, FireGrenadeLauncher_13)                                    \
  WAIT(RETURN, 0x01920090, FireGrenadeLauncher_14, EEnd)                               \
  WAIT(WRITTEN, 0x01920091, FireGrenadeLauncher_15)                                    \
  PROCEDURE(WRITTEN, 0x01920092, -1, FlamerStart)                                      \
  WAIT(TIMER, 0x01920093, FlamerStart_01, StateFlamerStart_02)                         \
  WAIT(WRITTEN, 0x01920094, FlamerStart_02)                                            \
  WAIT(TIMER, 0x01920095, FlamerStart_03, StateFlamerStart_04)                         \
  WAIT(GOTO, 0x01920096, FlamerStart_04, StateFlamerFire, EVoid)                       \
  PROCEDURE(WRITTEN, 0x01920097, -1, FlamerFire)                                       \
  WAIT(TIMER, 0x01920098, FlamerFire_01, StateFlamerFire_02)                           \
  WAIT(GOTO, 0x01920099, FlamerFire_02, StateFlamerFire_03)                            \
  WAIT(WRITTEN, 0x0192009a, FlamerFire_03)                                             \
  WAIT(WRITTEN, 0x0192009b, FlamerFire_04)                                             \
  PROCEDURE(WRITTEN, 0x0192009c, -1, FlamerStop)                                       \
  WAIT(TIMER, 0x0192009d, FlamerStop_01, StateFlamerStop_02)                           \
  WAIT(WRITTEN, 0x0192009e, FlamerStop_02)                                             \
  PROCEDURE(WRITTEN, 0x0192009f, -1, ChainsawFire)                                     \
  WAIT(TIMER, 0x019200a0, ChainsawFire_01, StateChainsawFire_02)                       \
  WAIT(WRITTEN, 0x019200a1, ChainsawFire_02)                                           \
  WAIT(TIMER, 0x019200a2, ChainsawFire_03, StateChainsawFire_04)                       \
  WAIT(WRITTEN, 0x019200a3, ChainsawFire_04)                                           \
  WAIT(WRITTEN, 0x019200a4, ChainsawFire_05)                                           \
  WAIT(WRITTEN, 0x019200a5, ChainsawFire_06)                                           \
  WAIT(TIMER, 0x019200a6, ChainsawFire_07, StateChainsawFire_08)                       \
  WAIT(WRITTEN, 0x019200a7, ChainsawFire_08)                                           \
  PROCEDURE(WRITTEN, 0x019200a8, -1, ChainsawBringUp)                                  \
  WAIT(TIMER, 0x019200a9, ChainsawBringUp_01, StateChainsawBringUp_02)                 \
  WAIT(GOTO, 0x019200aa, ChainsawBringUp_02, StateIdle, EVoid)                         \
  PROCEDURE(WRITTEN, 0x019200ab, -1, FireLaser)                                        \
  WAIT(TIMER, 0x019200ac, FireLaser_01, StateFireLaser_02)                             \
  WAIT(WRITTEN, 0x019200ad, FireLaser_02)                                              \
  WAIT(RETURN, 0x019200ae, FireLaser_03, EEnd)                                         \
  WAIT(WRITTEN, 0x019200af, FireLaser_04)                                              \
  PROCEDURE(WRITTEN, 0x019200b0, -1, CannonFireStart)                                  \
  WAIT(TIMER, 0x019200b1, CannonFireStart_01, StateCannonFireStart_02)                 \
  WAIT(WRITTEN, 0x019200b2, CannonFireStart_02)                                        \
  WAIT(WRITTEN, 0x019200b3, CannonFireStart_03)                                        \
  WAIT(WRITTEN, 0x019200b4, CannonFireStart_04)                                        \
  WAIT(TIMER, 0x019200b5, CannonFireStart_05, StateCannonFireStart_06)                 \
  WAIT(WRITTEN, 0x019200b6, CannonFireStart_06)                                        \
  WAIT(WRITTEN, 0x019200b7, CannonFireStart_07)                                        \
  WAIT(WRITTEN, 0x019200b8, CannonFireStart_08)                                        \
  WAIT(GOTO, 0x019200b9, CannonFireStart_09, StateIdle, EVoid)                         \
  WAIT(WRITTEN, 0x019200ba, CannonFireStart_10)                                        \
  PROCEDURE(WRITTEN, 0x019200bb, -1, Reload)                                           \
  WAIT(CALL, 0x019200bc, Reload_01, StateReloadColt, StateReload_02, EBegin)           \
  WAIT(GOTO, 0x019200bd, Reload_02, StateReload_06)                                    \
  WAIT(CALL, 0x019200be, Reload_03, StateReloadDoubleColt, StateReload_04, EBegin)     \
  WAIT(GOTO, 0x019200bf, Reload_04, StateReload_05)                                    \
  WAIT(GOTO, 0x019200c0, Reload_05, StateReload_06)                                    \
  WAIT(GOTO, 0x019200c1, Reload_06, StateReload_07)                                    \
  WAIT(GOTO, 0x019200c2, Reload_07, StateIdle, EVoid)                                  \
  PROCEDURE(WRITTEN, 0x019200c3, -1, ChangeKnifeStand)                                 \
  PROCEDURE(WRITTEN, 0x019200c4, -1, ChangeToIronCannon)                               \
  PROCEDURE(WRITTEN, 0x019200c5, -1, BoringWeaponAnimation)                            \
  WAIT(TIMER, 0x019200c6, BoringWeaponAnimation_01, StateBoringWeaponAnimation_02)     \
  WAIT(GOTO, 0x019200c7, BoringWeaponAnimation_02, StateBoringWeaponAnimation_03)      \
  WAIT(RETURN, 0x019200c8, BoringWeaponAnimation_03, EBegin)                           \
  PROCEDURE(WRITTEN, 0x019200c9, -1, Idle)                                             \
  WAIT(WRITTEN, 0x019200ca, Idle_01)                                                   \
  WAIT(RETURN, 0x019200cb, Idle_02, EVoid)                                             \
  PROCEDURE(WRITTEN, 0x019200cc, -1, Stopped)                                          \
  WAIT(WRITTEN, 0x019200cd, Stopped_01)                                                \
  WAIT(RETURN, 0x019200ce, Stopped_02, EBegin)                                         \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                      \
  WAIT(WRITTEN, 0x019200cf, Main_01)                                                   \
  WAIT(WRITTEN, 0x019200d0, Main_02)
// clang-format on

class VARDEX_API CPlayerWeapons : public CRationalEntity {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    CLASS_PROJECTILE = 0x19201,
    CLASS_BULLET = 0x19202,
    CLASS_PLAYER_WEAPONS_EFFECTS = 0x19203,
    CLASS_PIPEBOMB = 0x19204,
    CLASS_SPIRIT_BEAM_RAY = 0x19205,
    CLASS_CANNON_BALL = 0x19206,
    CLASS_WEAPON_ITEM = 0x19207,
    CLASS_BASIC_EFFECT = 0x19208,
    TEXTURE_HAND = 0x1920A,
    MODEL_KNIFE_ITEM = 0x19214,
    TEXTURE_KNIFE_ITEM = 0x19215,
    MODEL_KNIFE = 0x19216,
    SOUND_KNIFE_BACK = 0x19217,
    SOUND_KNIFE_HIGH = 0x19218,
    SOUND_KNIFE_LONG = 0x19219,
    SOUND_KNIFE_LOW = 0x1921A,
    MODEL_COLT = 0x1921E,
    MODEL_COLT_COCK = 0x1921F,
    MODEL_COLT_MAIN = 0x19220,
    MODEL_COLT_BULLETS = 0x19221,
    TEXTURE_COLT_MAIN = 0x19222,
    TEXTURE_COLT_COCK = 0x19223,
    TEXTURE_COLT_BULLETS = 0x19224,
    SOUND_COLT_FIRE = 0x19225,
    SOUND_COLT_RELOAD = 0x19226,
    MODEL_SINGLE_SHOTGUN = 0x19228,
    MODEL_SINGLE_SHOTGUN_SLIDER = 0x19229,
    MODEL_SINGLE_SHOTGUN_HANDLE = 0x1922A,
    MODEL_SINGLE_SHOTGUN_BARRELS = 0x1922B,
    TEXTURE_SINGLE_SHOTGUN_HANDLE = 0x1922C,
    TEXTURE_SINGLE_SHOTGUN_BARRELS = 0x1922D,
    SOUND_SINGLE_SHOTGUN_FIRE = 0x1922E,
    MODEL_DOUBLE_SHOTGUN = 0x19232,
    MODEL_DOUBLE_SHOTGUN_HANDLE = 0x19233,
    MODEL_DOUBLE_SHOTGUN_BARRELS = 0x19234,
    MODEL_DOUBLE_SHOTGUN_AMMO = 0x19235,
    MODEL_DOUBLE_SHOTGUN_SWITCH = 0x19236,
    MODEL_DOUBLE_SHOTGUN_HAND_WITH_AMMO = 0x19237,
    TEXTURE_DOUBLE_SHOTGUN_HANDLE = 0x19238,
    TEXTURE_DOUBLE_SHOTGUN_BARRELS = 0x19239,
    TEXTURE_DOUBLE_SHOTGUN_AMMO = 0x1923A,
    TEXTURE_DOUBLE_SHOTGUN_SWITCH = 0x1923B,
    SOUND_DOUBLE_SHOTGUN_FIRE = 0x1923C,
    SOUND_DOUBLE_SHOTGUN_RELOAD = 0x1923D,
    MODEL_TOMMY_GUN = 0x19246,
    MODEL_TOMMY_GUN_BODY = 0x19247,
    MODEL_TOMMY_GUN_SLIDER = 0x19248,
    TEXTURE_TOMMY_GUN_BODY = 0x19249,
    SOUND_TOMMY_GUN_FIRE = 0x1924A,
    MODEL_MINI_GUN = 0x19250,
    MODEL_MINI_GUN_BARRELS = 0x19251,
    MODEL_MINI_GUN_BODY = 0x19252,
    MODEL_MINI_GUN_ENGINE = 0x19253,
    TEXTURE_MINI_GUN_BODY = 0x19254,
    TEXTURE_MINI_GUN_BARRELS = 0x19263,
    SOUND_MINI_GUN_FIRE = 0x19255,
    SOUND_MINI_GUN_ROTATE = 0x19256,
    SOUND_MINI_GUN_ROTATE_UP = 0x19257,
    SOUND_MINI_GUN_ROTATE_DOWN = 0x19258,
    SOUND_MINI_GUN_CLICK = 0x19259,
    MODEL_ROCKET_LAUNCHER = 0x1925A,
    MODEL_ROCKET_LAUNCHER_BODY = 0x1925B,
    TEXTURE_ROCKET_LAUNCHER_BODY = 0x1925C,
    MODEL_ROCKET_LAUNCHER_ROTATING_PART = 0x1925D,
    TEXTURE_ROCKET_LAUNCHER_ROTATING_PART = 0x1925E,
    MODEL_ROCKET_LAUNCHER_ROCKET = 0x1925F,
    TEXTURE_ROCKET_LAUNCHER_ROCKET = 0x19260,
    SOUND_ROCKET_LAUNCHER_FIRE = 0x19261,
    MODEL_GRENADE_LAUNCHER = 0x19264,
    MODEL_GRENADE_LAUNCHER_BODY = 0x19265,
    MODEL_GRENADE_LAUNCHER_MOVING_PIPE = 0x19266,
    MODEL_GRENADE_LAUNCHER_GRENADE_BACK = 0x19267,
    TEXTURE_GRENADE_LAUNCHER_BODY = 0x19268,
    TEXTURE_GRENADE_LAUNCHER_MOVING_PIPE = 0x19269,
    SOUND_GRENADE_LAUNCHER_FIRE = 0x1926A,
    MODEL_SNIPER = 0x1926E,
    MODEL_SNIPER_BODY = 0x1926F,
    TEXTURE_SNIPER_BODY = 0x19270,
    SOUND_SNIPER_FIRE = 0x19271,
    MODEL_FLAMER = 0x19282,
    MODEL_FLAMER_BODY = 0x19283,
    MODEL_FLAMER_FUEL_RESERVOIR = 0x19284,
    MODEL_FLAMER_FLAME = 0x19285,
    TEXTURE_FLAMER_BODY = 0x19286,
    TEXTURE_FLAME = 0x19287,
    SOUND_FLAMER_FIRE = 0x19288,
    SOUND_FLAMER_START = 0x19289,
    SOUND_FLAMER_STOP = 0x1928A,
    TEXTURE_FLAMER_FUEL_RESERVOIR = 0x1928B,
    MODEL_LASER = 0x1928C,
    MODEL_LASER_BODY = 0x1928D,
    MODEL_LASER_BARREL = 0x1928E,
    TEXTURE_LASER_BODY = 0x19290,
    TEXTURE_LASER_BARREL = 0x19291,
    SOUND_LASER_FIRE = 0x19292,
    MODEL_CHAINSAW = 0x19296,
    MODEL_CHAINSAW_BODY = 0x19297,
    MODEL_CHAINSAW_BLADE = 0x19298,
    MODEL_CHAINSAW_TEETH = 0x192A0,
    TEXTURE_CHAINSAW_BODY = 0x19299,
    TEXTURE_CHAINSAW_BLADE = 0x1929A,
    TEXTURE_CHAINSAW_TEETH = 0x192A1,
    SOUND_CHAINSAW_FIRE = 0x1929B,
    SOUND_CHAINSAW_BEGIN_FIRE = 0x1929C,
    SOUND_CHAINSAW_END_FIRE = 0x1929D,
    SOUND_CHAINSAW_BRING_UP = 0x1929E,
    SOUND_CHAINSAW_IDLE = 0x1929F,
    SOUND_CHAINSAW_BRING_DOWN = 0x192A2,
    MODEL_CANNON = 0x192AA,
    MODEL_CANNON_BODY = 0x192AB,
    TEXTURE_CANNON_BODY = 0x192AD,
    SOUND_CANNON_FIRE = 0x192AE,
    SOUND_CANNON_PREPARE = 0x192AF,
    TEXTURE_REFLECTION_BW_RIPLES01 = 0x192C8,
    TEXTURE_REFLECTION_BW_RIPLES02 = 0x192C9,
    TEXTURE_REFLECTION_LIGHT_METAL01 = 0x192CA,
    TEXTURE_REFLECTION_LIGHT_BLUE_METAL01 = 0x192CB,
    TEXTURE_REFLECTION_DARK_METAL = 0x192CC,
    TEXTURE_REFLECTION_PURPLE01 = 0x192CD,
    TEXTURE_SPECULAR_WEAK = 0x192D2,
    TEXTURE_SPECULAR_MEDIUM = 0x192D3,
    TEXTURE_SPECULAR_STRONG = 0x192D4,
    MODEL_FLARE = 0x192FA,
    TEXTURE_FLARE = 0x192FB,
    SOUND_SILENCE = 0x19318,
  };

  // Properties, in table order; their ids are kept in saved games and read by other classes. Their defaults
  // are set by SetDefaultProperties alone.
  CEntityPointer m_penPlayer;
  BOOL m_bFireWeapon{};
  BOOL m_bHasAmmo{};
  WeaponType m_iCurrentWeapon{};
  WeaponType m_iWantedWeapon{};
  WeaponType m_iPreviousWeapon{};
  INDEX m_iAvailableWeapons{};
  BOOL m_bChangeWeapon{};
  BOOL m_bReloadWeapon{};
  BOOL m_bMirrorFire{};
  INDEX m_iAnim{};
  FLOAT m_fAnimWaitTime{};
  TIME m_tmRangeSoundSpawned{};
  BOOL m_bSpareFlag{};
  FLOAT m_fSniperFOV{};
  FLOAT m_fSniperLastFOV{};
  CTString m_strTargetText;
  TIME m_tmAimStarted{};
  TIME m_tmShowNameUntil{};
  TIME m_tmSnoopingStarted{};
  CEntityPointer m_penSnooped;
  CModelObject m_moWeapon;
  CModelObject m_moWeaponSecond;
  TIME m_tmWeaponSelect{};
  CEntityPointer m_penRayHit;
  FLOAT m_fRayHitDistance{};
  FLOAT m_fTargetHealth{};
  FLOAT3D m_vRayHit{};
  FLOAT3D m_vRayHitLast{};
  FLOAT3D m_vBulletSource{};
  FLOAT3D m_vBulletTarget{};
  INDEX m_iBullets{};
  INDEX m_iMaxBullets{};
  INDEX m_iShells{};
  INDEX m_iMaxShells{};
  INDEX m_iRockets{};
  INDEX m_iMaxRockets{};
  INDEX m_iGrenades{};
  INDEX m_iMaxGrenades{};
  INDEX m_iNapalm{};
  INDEX m_iMaxNapalm{};
  INDEX m_iCells{};
  INDEX m_iMaxCells{};
  INDEX m_iCannonballs{};
  INDEX m_iMaxCannonballs{};
  INDEX m_iSniperBullets{};
  INDEX m_iMaxSniperBullets{};
  INDEX m_iKnifeStance{};
  INDEX m_iColtBullets{};
  ANGLE m_aMinigunRotation{};
  ANGLE m_aMinigunLastRotation{};
  ANGLE m_aMinigunSpeed{};
  FLOAT3D m_vFarMark{};
  INDEX m_iBulletsOnFireStart{};
  FLOAT m_fSniperMaxFOV{};
  FLOAT m_fSniperMinFOV{};
  FLOAT m_fSniperZoomStep{};
  BOOL m_bSniping{};
  FLOAT m_fSniperFirstZoomFOV{};
  TIME m_tmLastSniperFire{};
  CEntityPointer m_penFlame;
  INDEX m_iLaserBarrel{};
  INDEX m_iFlare{};
  INDEX m_iSecondFlare{};
  FLOAT m_fChargePullOld{};
  FLOAT m_fChargePull{};
  TIME m_tmChargeStart{};
  TIME m_tmFlamerStart{};
  TIME m_tmFlamerStop{};
  TIME m_tmLastChainsawSpray{};
  CEntityPointer m_penPrediction;

  // Not saved: the bullet the bullet weapons are firing and where they create it.
  CBullet *m_penBullet = nullptr;
  CPlacement3D m_plBullet;

  CPlayerWeapons();
  ~CPlayerWeapons() override;
  void SetDefaultProperties() override;

  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;
  void AddDependentsToPrediction() override;

  // The owner and its animator; null when the pointers name an entity of another class.
  CPlayer *GetPlayer() const;
  CPlayerAnimator *GetAnimator() const;

  // --- inventory and ammunition (PlayerWeaponsInventory.cpp) ---
  // The inventory at a spawn: weapons given and taken by the masks, maxima by the session's factor, counts
  // of the take-ammunition mask zeroed, and the best weapon in hand at once.
  void InitializeWeapons(INDEX iGiveWeapons, INDEX iTakeWeapons, INDEX iTakeAmmo, FLOAT fMaxAmmoRatio);
  void ClearWeapons();
  void AddDefaultAmmoForWeapon(INDEX iWeapon, FLOAT fMaxAmmoRatio);
  void ClampAllAmmo();
  // Saturates: the back pack's mana would overflow the owner's count.
  void AddManaToPlayer(INDEX iMana);
  void DecrementAmmo(INDEX &iCounter, INDEX iCount);
  BOOL HasAmmo(INDEX iWeapon) const;
  BOOL WeaponSelectOk(INDEX iWeapon);
  void SelectNewWeapon();
  static INDEX GetSelectedWeapon(INDEX iWeapon);
  static INDEX GetStrongerWeapon(INDEX iGroup);
  static INDEX GetAltWeapon(INDEX iWeapon);
  INDEX GetAmmo() const;
  INDEX GetMaxAmmo() const;
  BOOL ReceiveWeapon(const EWeaponItem &ee);
  BOOL ReceiveAmmo(const EAmmoItem &ee);
  BOOL ReceivePackAmmo(const EAmmoPackItem &ee);
  void DropWeapon();
  void CheatOpen();
  void CheatGiveAll();
  void ResetWeaponMovingOffset();
  // Precaches the carried weapons.
  void Precache() override;

  // --- selection (PlayerWeaponsSelection.cpp) ---
  static INDEX FindRemapedPos(INDEX iWeapon);
  INDEX FindWeaponInDirection(INDEX iDirection) const;
  static INDEX PrimaryToSecondary(INDEX iWeapon);
  static INDEX SecondaryToPrimary(INDEX iWeapon);
  void SelectWeaponChange(INDEX iSelect);
  // One discrete sniper zoom step; bChanged tells whether the field of view changed. Returns whether the
  // rifle stays zoomed.
  BOOL SniperZoomDiscrete(INDEX iDirection, BOOL &bChanged);

  // --- the state machine's animations (PlayerWeaponsStates.cpp) ---
  void PlayDefaultAnim();
  // Fidgets: each plays one animation and gives its length.
  FLOAT KnifeBoring();
  FLOAT ColtBoring();
  FLOAT DoubleColtBoring();
  FLOAT SingleShotgunBoring();
  FLOAT DoubleShotgunBoring();
  FLOAT TommyGunBoring();
  FLOAT MiniGunBoring();
  FLOAT RocketLauncherBoring();
  FLOAT GrenadeLauncherBoring();
  FLOAT ChainsawBoring();
  FLOAT FlamerBoring();
  FLOAT LaserBoring();
  FLOAT SniperBoring();
  FLOAT CannonBoring();

  // --- models and firing placement (PlayerWeaponsPlacement.cpp) ---
  void SetCurrentWeaponModel();
  void CalcWeaponPosition(FLOAT3D vPos, CPlacement3D &plPos, BOOL bResetZ);
  void CalcWeaponPosition3rdPersonView(FLOAT3D vPos, CPlacement3D &plPos, BOOL bResetZ);
  void CalcLerpedWeaponPosition(FLOAT3D vPos, CPlacement3D &plPos, BOOL bResetZ);
  // The flamer's nozzle in the lerped view and the point 1 m beyond it, for the flame stream's drawing
  // (PlayerWeaponsFlameSource.cpp).
  void GetFlamerSourcePlacement(CPlacement3D &plSource, CPlacement3D &plInFrontOfPipe);
  void CalcWeaponPositionImprecise(FLOAT3D vPos, CPlacement3D &plPos, BOOL bResetZ, FLOAT fImprecision);
  BOOL HoldingFire() const;
  void DoRecoil() {}
  void SetFlare(INDEX iFlare, INDEX iAction);
  void PlayLightAnim(INDEX iAnim, ULONG ulFlags);
  void Setup3DSoundParameters();

  // --- the first-person weapon (PlayerWeaponsRendering.cpp) ---
  // Draws the weapon in hand (and the second gun or hand) before the eyes in its own projection; the flares
  // advance even when nothing is drawn.
  void RenderWeaponModel(CPerspectiveProjection3D &prProjection, CDrawPort *pdp,
                         FLOAT3D vViewerLightDirection, COLOR colViewerLight, COLOR colViewerAmbient,
                         BOOL bRender, INDEX iEye);
  // Adds the walking sway and the launch power's pull and tremor to a view-model position.
  void WeaponMovingOffset(FLOAT3D &vPos);
  // Shows a flare asked for by a fire state for one rendered frame, then hides it.
  void ControlFlareAttachment();
  void ShowFlare(CModelObject &mo, INDEX iAttachment, INDEX iFlare, FLOAT fSize);
  void HideFlare(CModelObject &mo, INDEX iAttachment, INDEX iFlare);

  // --- the hit-scan weapons (PlayerWeaponsBullets.cpp) ---
  // The bullet at m_plBullet, owned by the player; none when it cannot be made.
  void CreateBullet(FLOAT fDamage);
  // The prepared bullet, if any, aimed at the range with its ray width, launched by fnLaunch, and then gone.
  template <class Launch> void ShootPreparedBullet(FLOAT fRange, FLOAT fSize, Launch fnLaunch);
  void PrepareBullet(FLOAT fX, FLOAT fY, FLOAT fDamage);
  void FireOneBullet(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fDamage);
  void PrepareSniperBullet(FLOAT fX, FLOAT fY, FLOAT fDamage, FLOAT fImprecision);
  void FireSniperBullet(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fDamage, FLOAT fImprecision);
  // Pellet i is aimed at afPellets[i] (across, up) times range and stretch from the centre.
  void FireBullets(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fDamage, INDEX ctPellets,
                   const FLOAT (*afPellets)[2], FLOAT fStretch, FLOAT fJitter);
  void FireMachineBullet(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fDamage, FLOAT fJitter, FLOAT fBulletSize);
  void SpawnRangeSound(FLOAT fRange);
  // One record in the owner's shell ring at an offset in the weapon's frame, moving at a speed in that frame;
  // none (null) while weapons are hidden.
  ShellLaunchData *LaunchShell(ShellKind shkKind, const FLOAT3D &vOffset, const FLOAT3D &vSpeed,
                               BOOL bPlayerUp);
  BOOL PlayerDiving() const;
  FLOAT3D EjectSpeed();
  void LaunchBulletCase(const FLOAT3D &vOffset);
  // The colts' shot: the body's and the gun's animations, the bullet, the noise, the round spent, the flare,
  // light and sound; it answers the fire animation it drew at random.
  INDEX ColtShot(INDEX iWeapon, FLOAT fDamage, FLOAT fNoiseRange);
  // A reload's start with a full magazine returns at once, and answers TRUE.
  BOOL MagazineFull(SLONG slReload);
  // A reload's end: the magazine full again, and the reload returns.
  BOOL RefillMagazine(SLONG slThisState);
  // After a colt's shot: an empty magazine goes on to the reload, else the fire state returns.
  BOOL ReloadIfEmpty(SLONG slThisState, SLONG slReload);
  // The fire procedures' common steps. At the start: with fewer than iNeeded rounds it goes on to the empty
  // state and answers TRUE, firing nothing. After the shot: another weapon is chosen when bSpent, then it
  // goes on to the end. The empty state: the fire loop stops without a shot, then it goes on to the end.
  BOOL ShortOfAmmo(INDEX iAmmo, INDEX iNeeded, SLONG slProcedure, SLONG slEmpty);
  BOOL EndShot(BOOL bSpent, SLONG slThisState, SLONG slEnd);
  BOOL EndEmpty(SLONG slThisState, SLONG slEnd);
  ShellLaunchData *LaunchShellAt(ShellKind shkKind, const CPlacement3D &plShell, const FLOAT3D &vSpeed,
                                 BOOL bPlayerUp);

  // --- the minigun (PlayerWeaponsMinigun.cpp) ---
  // Turns the barrels between the last two ticks' angles; called by the first-person rendering.
  void RotateMinigun();
  void MinigunBarrelStep();
  BOOL MinigunThirdPerson() const;
  void MinigunStartFiring();
  void MinigunSmoke();
  void LaunchMinigunCase();
  // Force feedback for the local player only.
  void PlayLocalEffect(const char *strEffect);
  void BodyFireAnimation(INDEX iAnim, ULONG ulFlags);
  void StopLocalEffect(const char *strEffect);

  // --- targeting and the crosshair (PlayerWeaponsTargeting.cpp) ---
  // What the player aims at, once a tick after moving.
  void UpdateTargetingInfo();
  void CheckTargetPrediction(CEntity *penTarget);
  // Draws the crosshair, the target's text and the aimed point's coordinates from the HUD's view placement.
  void RenderCrosshair(CProjection3D &prProjection, CDrawPort *pdp, CPlacement3D &plViewSource);

  // --- the projectile weapons (PlayerWeaponsLaunchers.cpp) ---
  // The entity of a class component at the firing offset on the eye plane.
  CEntity *CreateFromWeapon(const FLOAT3D &vOffset, SLONG idClass);
  // A projectile launched by the player; a speed of 0 keeps the type's own.
  CEntity *LaunchProjectile(const FLOAT3D &vOffset, ProjectileType prtType, FLOAT fSpeed);
  void FireRocket();
  // Power is whole tick quanta of charge.
  void FireGrenade(INDEX iPower);
  void FireFlame();
  void FireLaserRay();
  void FireCannonBall(INDEX iPower);
  // A charge tick draws the weapon back by fStep / (k + 2); a spring tick brings it forward by the last step,
  // which grows by fFactor.
  void ChargeStep(FLOAT fStep);
  void SpringStep(FLOAT fFactor);
  CSoundObject *CannonChargeSound();

  // --- the knife and the chainsaw (PlayerWeaponsMelee.cpp) ---
  // Each cut returns whether it hit something; the arguments are offsets, range, fan width, ray thickness
  // and damage.
  BOOL CutWithKnife(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fWide, FLOAT fThickness, FLOAT fDamage);
  BOOL CutWithChainsaw(FLOAT fX, FLOAT fY, FLOAT fRange, FLOAT fWide, FLOAT fThickness, FLOAT fDamage);
  FLOAT KnifeDamage() const;
  // The player's own view shake of a chainsaw cut.
  void ShakePlayerView(FLOAT fAmplitude);
  // The chainsaw teeth on the player's third-person model, or none when a link is missing.
  CModelObject *GetChainSawTeeth();
  // The teeth on the first-person chainsaw's blade.
  CModelObject *GetBladeTeeth();

  // Every state the weapons have, in table order.
  VX_STATE_MEMBERS(CPlayerWeapons_STATES);
};
VX_DECLARE_CLASS_RECORD(CPlayerWeapons);
