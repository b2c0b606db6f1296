#pragma once
// The weapon holder's class-level data and set-up: the view-model tables, the sniper zoom steps, the
// selection order, the crosshair files, the weapons' console variables and the precache by weapon bits.
#include "common/EntityFrame.h"

#include <Engine/Models/ModelObject.h>

// Entries 0 to 14 are the weapons by WeaponType; 15 to 30 belong to no weapon.
constexpr INDEX WeaponViewTableSize = 31;

// The tables' row of a weapon number; one outside the tables reads row 0.
constexpr INDEX WeaponViewIndex(INDEX iWeapon) {
  return iWeapon >= 0 && iWeapon < WeaponViewTableSize ? iWeapon : 0;
}

// Weapon model placement relative to the viewer, metres (x right, y up, z backwards).
VARDEX_API extern FLOAT WeaponViewX[WeaponViewTableSize];
VARDEX_API extern FLOAT WeaponViewY[WeaponViewTableSize];
VARDEX_API extern FLOAT WeaponViewZ[WeaponViewTableSize];
// Weapon model orientation, degrees.
VARDEX_API extern FLOAT WeaponViewHeading[WeaponViewTableSize];
VARDEX_API extern FLOAT WeaponViewPitch[WeaponViewTableSize];
VARDEX_API extern FLOAT WeaponViewBanking[WeaponViewTableSize];
// The projection the weapon model is drawn in.
VARDEX_API extern FLOAT WeaponViewFOV[WeaponViewTableSize];
VARDEX_API extern FLOAT WeaponViewClip[WeaponViewTableSize];
// Offset of the firing point from the weapon position.
VARDEX_API extern FLOAT WeaponViewFireX[WeaponViewTableSize];
VARDEX_API extern FLOAT WeaponViewFireY[WeaponViewTableSize];

// The step count, then (field of view, zoom factor) per step.
VARDEX_API extern const FLOAT SniperZoomSteps[1 + 2 * 4];
// Position to WeaponType; positions 1 to 14 are the cycling and listing order.
VARDEX_API extern const INDEX WeaponSelectionOrder[18];

constexpr INDEX CrosshairCount = 7;
VARDEX_API extern const CTFileName CrosshairFileNames[CrosshairCount];
VARDEX_API extern CTextureObject CrosshairTexture;

// Console variables of the weapons.
VARDEX_API extern INDEX wpn_iCurrent;
VARDEX_API extern INDEX hud_bCrosshairFixed;
VARDEX_API extern INDEX hud_bCrosshairColoring;
VARDEX_API extern FLOAT hud_fCrosshairScale;
VARDEX_API extern FLOAT hud_fCrosshairRatio;
VARDEX_API extern FLOAT hud_fCrosshairOpacity;
VARDEX_API extern INDEX hud_bShowPlayerName;
VARDEX_API extern INDEX hud_bShowCoords;
VARDEX_API extern FLOAT plr_tmSnoopingTime;
VARDEX_API extern FLOAT plr_tmSnoopingDelay;

// Declares the weapons' console variables, fills the view-model tables and precaches knife and colt; run once
// by the player's class initialisation.
VARDEX_API void InitPlayerWeaponsClass(void);
// Precaches what every weapon needs and the components of the weapons whose bits are set (WeaponBits).
VARDEX_API void PrecacheWeaponsByBits(ULONG ulWeaponBits);
// The bit of the weapon a weapon item kind gives; none for a kind outside the colt to the cannon.
VARDEX_API ULONG WeaponBitsOfItem(INDEX iWeaponItemType);
