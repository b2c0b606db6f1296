#pragma once
// The events the pickup items send to the player when touched, which the player hands to its weapon holder.
#include "common/EntityFrame.h"

#define EVENTCODE_EWeaponItem 0x03220000
#define EVENTCODE_EAmmoItem 0x03230000
#define EVENTCODE_EAmmoPackItem 0x03260000

// Weapon item kinds; 13, obsolete, becomes the laser when its item starts.
enum WeaponItemType : INDEX {
  WIT_COLT = 1,
  WIT_SINGLESHOTGUN = 2,
  WIT_DOUBLESHOTGUN = 3,
  WIT_TOMMYGUN = 4,
  WIT_MINIGUN = 5,
  WIT_ROCKETLAUNCHER = 6,
  WIT_GRENADELAUNCHER = 7,
  WIT_SNIPER = 8,
  WIT_FLAMER = 9,
  WIT_LASER = 10,
  WIT_CHAINSAW = 11,
  WIT_CANNON = 12,
  WIT_OBSOLETE = 13,
};
VX_DECLARE_ENUM(WeaponItemType);

enum AmmoItemType : INDEX {
  AIT_SHELLS = 1,
  AIT_BULLETS = 2,
  AIT_ROCKETS = 3,
  AIT_GRENADES = 4,
  AIT_ELECTRICITY = 5,
  AIT_NUKEBALL = 6,
  AIT_IRONBALLS = 7,
  AIT_GRAVIXPACK = 8,
  AIT_BACKPACK = 9,
  AIT_NAPALM = 10,
  AIT_SNIPERBULLETS = 11,
};
VX_DECLARE_ENUM(AmmoItemType);

class VARDEX_API EWeaponItem : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EWeaponItem);
  INDEX iWeapon = 0;
  // Weapon items send -1.
  INDEX iAmmo = 0;
  BOOL bDropped = FALSE;
};
VX_DECLARE_EVENT_HELPERS(EWeaponItem);

class VARDEX_API EAmmoItem : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EAmmoItem);
  INDEX EaitType = 0;
  INDEX iQuantity = 0;
};
VX_DECLARE_EVENT_HELPERS(EAmmoItem);

// Counts in the order shells, bullets, rockets, grenades, napalm, cells, cannonballs, sniper bullets.
class VARDEX_API EAmmoPackItem : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EAmmoPackItem);
  INDEX iShells = 0;
  INDEX iBullets = 0;
  INDEX iRockets = 0;
  INDEX iGrenades = 0;
  INDEX iNapalm = 0;
  INDEX iElectricity = 0;
  INDEX iIronBalls = 0;
  INDEX iSniperBullets = 0;
};
VX_DECLARE_EVENT_HELPERS(EAmmoPackItem);
