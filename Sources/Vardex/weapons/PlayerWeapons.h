#pragma once
// The entity that holds a player's weapons: inventory, ammunition, the weapon in hand, the first-person
// models, the targeting under the crosshair and the state machine that selects, fires and reloads.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTString.h>
#include <Engine/Models/ModelObject.h>

class CBullet;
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

class VARDEX_API CPlayerWeapons : public CRationalEntity {
public:
  // Properties, in table order; their ids are kept in saved games and read by other classes.
  CEntityPointer m_penPlayer;
  BOOL m_bFireWeapon = FALSE;
  BOOL m_bHasAmmo = FALSE;
  WeaponType m_iCurrentWeapon = WEAPON_NONE;
  WeaponType m_iWantedWeapon = WEAPON_NONE;
  WeaponType m_iPreviousWeapon = WEAPON_NONE;
  INDEX m_iAvailableWeapons = 0;
  BOOL m_bChangeWeapon = FALSE;
  BOOL m_bReloadWeapon = FALSE;
  BOOL m_bMirrorFire = FALSE;
  INDEX m_iAnim = 0;
  FLOAT m_fAnimWaitTime = 0.0f;
  TIME m_tmRangeSoundSpawned = 0.0f;
  BOOL m_bSpareFlag = FALSE;
  FLOAT m_fSniperFOV = 0.0f;
  FLOAT m_fSniperLastFOV = 0.0f;
  CTString m_strTargetText;
  TIME m_tmAimStarted = 0.0f;
  TIME m_tmShowNameUntil = 0.0f;
  TIME m_tmSnoopingStarted = 0.0f;
  CEntityPointer m_penSnooped;
  CModelObject m_moWeapon;
  CModelObject m_moWeaponSecond;
  TIME m_tmWeaponSelect = 0.0f;
  CEntityPointer m_penRayHit;
  FLOAT m_fRayHitDistance = 0.0f;
  FLOAT m_fTargetHealth = 0.0f;
  FLOAT3D m_vRayHit = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D m_vRayHitLast = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D m_vBulletSource = FLOAT3D(0.0f, 0.0f, 0.0f);
  FLOAT3D m_vBulletTarget = FLOAT3D(0.0f, 0.0f, 0.0f);
  INDEX m_iBullets = 0;
  INDEX m_iMaxBullets = 0;
  INDEX m_iShells = 0;
  INDEX m_iMaxShells = 0;
  INDEX m_iRockets = 0;
  INDEX m_iMaxRockets = 0;
  INDEX m_iGrenades = 0;
  INDEX m_iMaxGrenades = 0;
  INDEX m_iNapalm = 0;
  INDEX m_iMaxNapalm = 0;
  INDEX m_iCells = 0;
  INDEX m_iMaxCells = 0;
  INDEX m_iCannonballs = 0;
  INDEX m_iMaxCannonballs = 0;
  INDEX m_iSniperBullets = 0;
  INDEX m_iMaxSniperBullets = 0;
  INDEX m_iKnifeStance = 0;
  INDEX m_iColtBullets = 0;
  ANGLE m_aMinigunRotation = 0.0f;
  ANGLE m_aMinigunLastRotation = 0.0f;
  ANGLE m_aMinigunSpeed = 0.0f;
  FLOAT3D m_vFarMark = FLOAT3D(0.0f, 0.0f, 0.0f);
  INDEX m_iBulletsOnFireStart = 0;
  FLOAT m_fSniperMaxFOV = 0.0f;
  FLOAT m_fSniperMinFOV = 0.0f;
  FLOAT m_fSniperZoomStep = 0.0f;
  BOOL m_bSniping = FALSE;
  FLOAT m_fSniperFirstZoomFOV = 0.0f;
  TIME m_tmLastSniperFire = 0.0f;
  CEntityPointer m_penFlame;
  INDEX m_iLaserBarrel = 0;
  INDEX m_iFlare = 0;
  INDEX m_iSecondFlare = 0;
  FLOAT m_fChargePullOld = 0.0f;
  FLOAT m_fChargePull = 0.0f;
  TIME m_tmChargeStart = 0.0f;
  TIME m_tmFlamerStart = 0.0f;
  TIME m_tmFlamerStop = 0.0f;
  TIME m_tmLastChainsawSpray = 0.0f;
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

  // Every state the weapons have, in table order.
  BOOL ChangeWeapon(const CEntityEvent &ee);
  BOOL H0x01920008_ChangeWeapon_01(const CEntityEvent &ee);
  BOOL H0x01920009_ChangeWeapon_02(const CEntityEvent &ee);
  BOOL H0x0192000a_ChangeWeapon_03(const CEntityEvent &ee);
  BOOL H0x0192000b_ChangeWeapon_04(const CEntityEvent &ee);
  BOOL H0x0192000c_ChangeWeapon_05(const CEntityEvent &ee);
  BOOL H0x0192000d_ChangeWeapon_06(const CEntityEvent &ee);
  BOOL H0x0192000e_ChangeWeapon_07(const CEntityEvent &ee);
  BOOL H0x0192000f_ChangeWeapon_08(const CEntityEvent &ee);
  BOOL H0x01920010_ChangeWeapon_09(const CEntityEvent &ee);
  BOOL PutDown(const CEntityEvent &ee);
  BOOL H0x01920012_PutDown_01(const CEntityEvent &ee);
  BOOL H0x01920013_PutDown_02(const CEntityEvent &ee);
  BOOL H0x01920014_PutDown_03(const CEntityEvent &ee);
  BOOL H0x01920015_PutDown_04(const CEntityEvent &ee);
  BOOL H0x01920016_PutDown_05(const CEntityEvent &ee);
  BOOL BringUp(const CEntityEvent &ee);
  BOOL H0x01920018_BringUp_01(const CEntityEvent &ee);
  BOOL H0x01920019_BringUp_02(const CEntityEvent &ee);
  BOOL H0x0192001a_BringUp_03(const CEntityEvent &ee);
  BOOL H0x0192001b_BringUp_04(const CEntityEvent &ee);
  BOOL H0x0192001c_BringUp_05(const CEntityEvent &ee);
  BOOL Fire(const CEntityEvent &ee);
  BOOL H0x0192001e_Fire_01(const CEntityEvent &ee);
  BOOL H0x0192001f_Fire_02(const CEntityEvent &ee);
  BOOL H0x01920020_Fire_03(const CEntityEvent &ee);
  BOOL H0x01920021_Fire_04(const CEntityEvent &ee);
  BOOL H0x01920022_Fire_05(const CEntityEvent &ee);
  BOOL H0x01920023_Fire_06(const CEntityEvent &ee);
  BOOL H0x01920024_Fire_07(const CEntityEvent &ee);
  BOOL H0x01920025_Fire_08(const CEntityEvent &ee);
  BOOL H0x01920026_Fire_09(const CEntityEvent &ee);
  BOOL H0x01920027_Fire_10(const CEntityEvent &ee);
  BOOL H0x01920028_Fire_11(const CEntityEvent &ee);
  BOOL H0x01920029_Fire_12(const CEntityEvent &ee);
  BOOL H0x0192002a_Fire_13(const CEntityEvent &ee);
  BOOL H0x0192002b_Fire_14(const CEntityEvent &ee);
  BOOL H0x0192002c_Fire_15(const CEntityEvent &ee);
  BOOL H0x0192002d_Fire_16(const CEntityEvent &ee);
  BOOL SwingKnife(const CEntityEvent &ee);
  BOOL H0x0192002f_SwingKnife_01(const CEntityEvent &ee);
  BOOL H0x01920030_SwingKnife_02(const CEntityEvent &ee);
  BOOL H0x01920031_SwingKnife_03(const CEntityEvent &ee);
  BOOL H0x01920032_SwingKnife_04(const CEntityEvent &ee);
  BOOL H0x01920033_SwingKnife_05(const CEntityEvent &ee);
  BOOL H0x01920034_SwingKnife_06(const CEntityEvent &ee);
  BOOL H0x01920035_SwingKnife_07(const CEntityEvent &ee);
  BOOL H0x01920036_SwingKnife_08(const CEntityEvent &ee);
  BOOL H0x01920037_SwingKnife_09(const CEntityEvent &ee);
  BOOL H0x01920038_SwingKnife_10(const CEntityEvent &ee);
  BOOL H0x01920039_SwingKnife_11(const CEntityEvent &ee);
  BOOL H0x0192003a_SwingKnife_12(const CEntityEvent &ee);
  BOOL FireColt(const CEntityEvent &ee);
  BOOL H0x0192003c_FireColt_01(const CEntityEvent &ee);
  BOOL H0x0192003d_FireColt_02(const CEntityEvent &ee);
  BOOL ReloadColt(const CEntityEvent &ee);
  BOOL H0x0192003f_ReloadColt_01(const CEntityEvent &ee);
  BOOL H0x01920040_ReloadColt_02(const CEntityEvent &ee);
  BOOL FireDoubleColt(const CEntityEvent &ee);
  BOOL H0x01920042_FireDoubleColt_01(const CEntityEvent &ee);
  BOOL H0x01920043_FireDoubleColt_02(const CEntityEvent &ee);
  BOOL H0x01920044_FireDoubleColt_03(const CEntityEvent &ee);
  BOOL H0x01920045_FireDoubleColt_04(const CEntityEvent &ee);
  BOOL ReloadDoubleColt(const CEntityEvent &ee);
  BOOL H0x01920047_ReloadDoubleColt_01(const CEntityEvent &ee);
  BOOL H0x01920048_ReloadDoubleColt_02(const CEntityEvent &ee);
  BOOL H0x01920049_ReloadDoubleColt_03(const CEntityEvent &ee);
  BOOL H0x0192004a_ReloadDoubleColt_04(const CEntityEvent &ee);
  BOOL FireSingleShotgun(const CEntityEvent &ee);
  BOOL H0x0192004c_FireSingleShotgun_01(const CEntityEvent &ee);
  BOOL H0x0192004d_FireSingleShotgun_02(const CEntityEvent &ee);
  BOOL H0x0192004e_FireSingleShotgun_03(const CEntityEvent &ee);
  BOOL H0x0192004f_FireSingleShotgun_04(const CEntityEvent &ee);
  BOOL H0x01920050_FireSingleShotgun_05(const CEntityEvent &ee);
  BOOL H0x01920051_FireSingleShotgun_06(const CEntityEvent &ee);
  BOOL FireDoubleShotgun(const CEntityEvent &ee);
  BOOL H0x01920053_FireDoubleShotgun_01(const CEntityEvent &ee);
  BOOL H0x01920054_FireDoubleShotgun_02(const CEntityEvent &ee);
  BOOL H0x01920055_FireDoubleShotgun_03(const CEntityEvent &ee);
  BOOL H0x01920056_FireDoubleShotgun_04(const CEntityEvent &ee);
  BOOL H0x01920057_FireDoubleShotgun_05(const CEntityEvent &ee);
  BOOL H0x01920058_FireDoubleShotgun_06(const CEntityEvent &ee);
  BOOL TommyGunStart(const CEntityEvent &ee);
  BOOL TommyGunStop(const CEntityEvent &ee);
  BOOL FireTommyGun(const CEntityEvent &ee);
  BOOL H0x0192005c_FireTommyGun_01(const CEntityEvent &ee);
  BOOL H0x0192005d_FireTommyGun_02(const CEntityEvent &ee);
  BOOL H0x0192005e_FireTommyGun_03(const CEntityEvent &ee);
  BOOL H0x0192005f_FireTommyGun_04(const CEntityEvent &ee);
  BOOL FireSniper(const CEntityEvent &ee);
  BOOL H0x01920061_FireSniper_01(const CEntityEvent &ee);
  BOOL H0x01920062_FireSniper_02(const CEntityEvent &ee);
  BOOL H0x01920063_FireSniper_03(const CEntityEvent &ee);
  BOOL H0x01920064_FireSniper_04(const CEntityEvent &ee);
  BOOL H0x01920065_FireSniper_05(const CEntityEvent &ee);
  BOOL H0x01920066_FireSniper_06(const CEntityEvent &ee);
  BOOL MiniGunSpinUp(const CEntityEvent &ee);
  BOOL H0x01920068_MiniGunSpinUp_01(const CEntityEvent &ee);
  BOOL H0x01920069_MiniGunSpinUp_02(const CEntityEvent &ee);
  BOOL H0x0192006a_MiniGunSpinUp_03(const CEntityEvent &ee);
  BOOL H0x0192006b_MiniGunSpinUp_04(const CEntityEvent &ee);
  BOOL MiniGunFire(const CEntityEvent &ee);
  BOOL H0x0192006d_MiniGunFire_01(const CEntityEvent &ee);
  BOOL H0x0192006e_MiniGunFire_02(const CEntityEvent &ee);
  BOOL H0x0192006f_MiniGunFire_03(const CEntityEvent &ee);
  BOOL H0x01920070_MiniGunFire_04(const CEntityEvent &ee);
  BOOL MiniGunSpinDown(const CEntityEvent &ee);
  BOOL H0x01920072_MiniGunSpinDown_01(const CEntityEvent &ee);
  BOOL H0x01920073_MiniGunSpinDown_02(const CEntityEvent &ee);
  BOOL H0x01920074_MiniGunSpinDown_03(const CEntityEvent &ee);
  BOOL H0x01920075_MiniGunSpinDown_04(const CEntityEvent &ee);
  BOOL H0x01920076_MiniGunSpinDown_05(const CEntityEvent &ee);
  BOOL H0x01920077_MiniGunSpinDown_06(const CEntityEvent &ee);
  BOOL H0x01920078_MiniGunSpinDown_07(const CEntityEvent &ee);
  BOOL H0x01920079_MiniGunSpinDown_08(const CEntityEvent &ee);
  BOOL H0x0192007a_MiniGunSpinDown_09(const CEntityEvent &ee);
  BOOL FireRocketLauncher(const CEntityEvent &ee);
  BOOL H0x0192007c_FireRocketLauncher_01(const CEntityEvent &ee);
  BOOL H0x0192007d_FireRocketLauncher_02(const CEntityEvent &ee);
  BOOL H0x0192007e_FireRocketLauncher_03(const CEntityEvent &ee);
  BOOL H0x0192007f_FireRocketLauncher_04(const CEntityEvent &ee);
  BOOL H0x01920080_FireRocketLauncher_05(const CEntityEvent &ee);
  BOOL H0x01920081_FireRocketLauncher_06(const CEntityEvent &ee);
  BOOL FireGrenadeLauncher(const CEntityEvent &ee);
  BOOL H0x01920083_FireGrenadeLauncher_01(const CEntityEvent &ee);
  BOOL H0x01920084_FireGrenadeLauncher_02(const CEntityEvent &ee);
  BOOL H0x01920085_FireGrenadeLauncher_03(const CEntityEvent &ee);
  BOOL H0x01920086_FireGrenadeLauncher_04(const CEntityEvent &ee);
  BOOL H0x01920087_FireGrenadeLauncher_05(const CEntityEvent &ee);
  BOOL H0x01920088_FireGrenadeLauncher_06(const CEntityEvent &ee);
  BOOL H0x01920089_FireGrenadeLauncher_07(const CEntityEvent &ee);
  BOOL H0x0192008a_FireGrenadeLauncher_08(const CEntityEvent &ee);
  BOOL H0x0192008b_FireGrenadeLauncher_09(const CEntityEvent &ee);
  BOOL H0x0192008c_FireGrenadeLauncher_10(const CEntityEvent &ee);
  BOOL H0x0192008d_FireGrenadeLauncher_11(const CEntityEvent &ee);
  BOOL H0x0192008e_FireGrenadeLauncher_12(const CEntityEvent &ee);
  BOOL H0x0192008f_FireGrenadeLauncher_13(const CEntityEvent &ee);
  BOOL H0x01920090_FireGrenadeLauncher_14(const CEntityEvent &ee);
  BOOL H0x01920091_FireGrenadeLauncher_15(const CEntityEvent &ee);
  BOOL FlamerStart(const CEntityEvent &ee);
  BOOL H0x01920093_FlamerStart_01(const CEntityEvent &ee);
  BOOL H0x01920094_FlamerStart_02(const CEntityEvent &ee);
  BOOL H0x01920095_FlamerStart_03(const CEntityEvent &ee);
  BOOL H0x01920096_FlamerStart_04(const CEntityEvent &ee);
  BOOL FlamerFire(const CEntityEvent &ee);
  BOOL H0x01920098_FlamerFire_01(const CEntityEvent &ee);
  BOOL H0x01920099_FlamerFire_02(const CEntityEvent &ee);
  BOOL H0x0192009a_FlamerFire_03(const CEntityEvent &ee);
  BOOL H0x0192009b_FlamerFire_04(const CEntityEvent &ee);
  BOOL FlamerStop(const CEntityEvent &ee);
  BOOL H0x0192009d_FlamerStop_01(const CEntityEvent &ee);
  BOOL H0x0192009e_FlamerStop_02(const CEntityEvent &ee);
  BOOL ChainsawFire(const CEntityEvent &ee);
  BOOL H0x019200a0_ChainsawFire_01(const CEntityEvent &ee);
  BOOL H0x019200a1_ChainsawFire_02(const CEntityEvent &ee);
  BOOL H0x019200a2_ChainsawFire_03(const CEntityEvent &ee);
  BOOL H0x019200a3_ChainsawFire_04(const CEntityEvent &ee);
  BOOL H0x019200a4_ChainsawFire_05(const CEntityEvent &ee);
  BOOL H0x019200a5_ChainsawFire_06(const CEntityEvent &ee);
  BOOL H0x019200a6_ChainsawFire_07(const CEntityEvent &ee);
  BOOL H0x019200a7_ChainsawFire_08(const CEntityEvent &ee);
  BOOL ChainsawBringUp(const CEntityEvent &ee);
  BOOL H0x019200a9_ChainsawBringUp_01(const CEntityEvent &ee);
  BOOL H0x019200aa_ChainsawBringUp_02(const CEntityEvent &ee);
  BOOL FireLaser(const CEntityEvent &ee);
  BOOL H0x019200ac_FireLaser_01(const CEntityEvent &ee);
  BOOL H0x019200ad_FireLaser_02(const CEntityEvent &ee);
  BOOL H0x019200ae_FireLaser_03(const CEntityEvent &ee);
  BOOL H0x019200af_FireLaser_04(const CEntityEvent &ee);
  BOOL CannonFireStart(const CEntityEvent &ee);
  BOOL H0x019200b1_CannonFireStart_01(const CEntityEvent &ee);
  BOOL H0x019200b2_CannonFireStart_02(const CEntityEvent &ee);
  BOOL H0x019200b3_CannonFireStart_03(const CEntityEvent &ee);
  BOOL H0x019200b4_CannonFireStart_04(const CEntityEvent &ee);
  BOOL H0x019200b5_CannonFireStart_05(const CEntityEvent &ee);
  BOOL H0x019200b6_CannonFireStart_06(const CEntityEvent &ee);
  BOOL H0x019200b7_CannonFireStart_07(const CEntityEvent &ee);
  BOOL H0x019200b8_CannonFireStart_08(const CEntityEvent &ee);
  BOOL H0x019200b9_CannonFireStart_09(const CEntityEvent &ee);
  BOOL H0x019200ba_CannonFireStart_10(const CEntityEvent &ee);
  BOOL Reload(const CEntityEvent &ee);
  BOOL H0x019200bc_Reload_01(const CEntityEvent &ee);
  BOOL H0x019200bd_Reload_02(const CEntityEvent &ee);
  BOOL H0x019200be_Reload_03(const CEntityEvent &ee);
  BOOL H0x019200bf_Reload_04(const CEntityEvent &ee);
  BOOL H0x019200c0_Reload_05(const CEntityEvent &ee);
  BOOL H0x019200c1_Reload_06(const CEntityEvent &ee);
  BOOL H0x019200c2_Reload_07(const CEntityEvent &ee);
  BOOL ChangeKnifeStand(const CEntityEvent &ee);
  BOOL ChangeToIronCannon(const CEntityEvent &ee);
  BOOL BoringWeaponAnimation(const CEntityEvent &ee);
  BOOL H0x019200c6_BoringWeaponAnimation_01(const CEntityEvent &ee);
  BOOL H0x019200c7_BoringWeaponAnimation_02(const CEntityEvent &ee);
  BOOL H0x019200c8_BoringWeaponAnimation_03(const CEntityEvent &ee);
  BOOL Idle(const CEntityEvent &ee);
  BOOL H0x019200ca_Idle_01(const CEntityEvent &ee);
  BOOL H0x019200cb_Idle_02(const CEntityEvent &ee);
  BOOL Stopped(const CEntityEvent &ee);
  BOOL H0x019200cd_Stopped_01(const CEntityEvent &ee);
  BOOL H0x019200ce_Stopped_02(const CEntityEvent &ee);
  BOOL Main(const CEntityEvent &ee);
  BOOL H0x019200cf_Main_01(const CEntityEvent &ee);
  BOOL H0x019200d0_Main_02(const CEntityEvent &ee);
};
VX_DECLARE_CLASS_RECORD(CPlayerWeapons);
