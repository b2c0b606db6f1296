/*
 * Holds the constant tables and console variables behind the player's weapons and runs their
 * one-time set-up. InitPlayerWeaponsClass declares the variables, copies one row of placement data
 * per weapon into parallel global arrays, then precaches a starting set. Precaching is
 * table-driven: each weapon has a list of steps, each step names a component and its kind, and a
 * bit mask picks which lists run. PrecacheWeaponsByBits can be called again with another mask for
 * further weapons. The view arrays hold zeros until the set-up has run, so it must come before any
 * code that reads them.
 */
#include "weapons/PlayerWeaponsClass.h"

#include "common/ConsoleVariables.h"

#include "player/PlayerAnimator.h"

#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>

#include <span>
#include <string>

// These ten arrays are parallel: one index means the same weapon in each of them. Having static
// storage they start as zeros, and FillWeaponViewTables writes entries 0 to 14 only, so entries 15
// to 30 stay zero unless other code sets them.
FLOAT WeaponViewX[WeaponViewTableSize];
FLOAT WeaponViewY[WeaponViewTableSize];
FLOAT WeaponViewZ[WeaponViewTableSize];
FLOAT WeaponViewHeading[WeaponViewTableSize];
FLOAT WeaponViewPitch[WeaponViewTableSize];
FLOAT WeaponViewBanking[WeaponViewTableSize];
FLOAT WeaponViewFOV[WeaponViewTableSize];
FLOAT WeaponViewClip[WeaponViewTableSize];
FLOAT WeaponViewFireX[WeaponViewTableSize];
FLOAT WeaponViewFireY[WeaponViewTableSize];

// Element 0 is the count, 4, and step i, counted from 0, has its field of view at 1 + 2 * i and
// its zoom factor at 2 + 2 * i. Step 2 therefore reads elements 5 and 6: 28 degrees at factor 4. A
// namespace-scope const is private to its source file by default; the extern declaration in the
// included header is what makes this one linkable from elsewhere.
const FLOAT SniperZoomSteps[1 + 2 * 4] = {4.0f, 90.0f, 1.0f, 53.1f, 2.0f, 28.0f, 4.0f, 14.2f, 6.0f};
// Each value from 0 to 17 occurs exactly once, so a search for a weapon's position has one answer.
// Position 2 gives weapon 10, which pushes weapons 2 to 9 one place on, to positions 3 to 10;
// weapons 12 and 13 are swapped. Keep it a permutation when reordering, or a weapon is listed
// twice and another not at all.
const INDEX WeaponSelectionOrder[18] = {0, 1, 10, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 12, 14, 15, 16, 17};

static CTFileName CrosshairFileName(INDEX iCrosshair) {
  return CTFileName("Textures\\Interface\\Crosshairs\\Crosshair" + std::to_string(iCrosshair) + ".tex");
}
// The size comes from CrosshairCount, so raising that constant without adding an entry here still
// compiles and leaves a default-constructed file name at the end.
const CTFileName CrosshairFileNames[CrosshairCount] = {
    CrosshairFileName(1), CrosshairFileName(2), CrosshairFileName(3), CrosshairFileName(4),
    CrosshairFileName(5), CrosshairFileName(6), CrosshairFileName(7),
};
CTextureObject CrosshairTexture;

namespace {
// Defined ahead of the variables that name it, because objects in one source file are initialised
// in the order they are defined. InitPlayerWeaponsClass later declares the whole list with one
// call.
VxConsoleVariables _cvlWeapons;
} // namespace

// The only variable here without CV_PERSISTENT; the rest carry both flags.
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_USER, INDEX, wpn_iCurrent) = 0;
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_PERSISTENT | CV_USER, INDEX, hud_bCrosshairFixed) = 0;
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_PERSISTENT | CV_USER, INDEX, hud_bCrosshairColoring) = 1;
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_PERSISTENT | CV_USER, FLOAT, hud_fCrosshairScale) = 1.0f;
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_PERSISTENT | CV_USER, FLOAT, hud_fCrosshairRatio) = 0.5f;
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_PERSISTENT | CV_USER, FLOAT, hud_fCrosshairOpacity) = 1.0f;
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_PERSISTENT | CV_USER, INDEX, hud_bShowPlayerName) = 1;
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_PERSISTENT | CV_USER, INDEX, hud_bShowCoords) = 0;
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_PERSISTENT | CV_USER, FLOAT, plr_tmSnoopingTime) = 1.0f;
VX_CONSOLE_VARIABLE(_cvlWeapons, CV_PERSISTENT | CV_USER, FLOAT, plr_tmSnoopingDelay) = 1.0f;

namespace {

// The rows below are filled by position, and since every field is a FLOAT, swapping two columns
// would compile without complaint. Change the field order and all the rows together.
struct WeaponView {
  FLOAT fX, fY, fZ, fHeading, fPitch, fBanking, fFOV, fClip, fFireX, fFireY;
};

// One row per WeaponType, 0 (no weapon) to 14.
constexpr WeaponView _awvWeaponViews[] = {
    {0.08f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f},
    {0.23f, -0.28f, -0.44f, -1.0f, 10.0f, 6.0f, 41.5f, 0.1f, 0.0f, 0.0f},
    {0.19f, -0.21f, -0.1f, -1.0f, 0.0f, 0.0f, 57.0f, 0.1f, 0.0f, 0.0f},
    {0.19f, -0.21f, -0.1f, -1.0f, 0.0f, 0.0f, 57.0f, 0.1f, 0.0f, 0.0f},
    {0.12f, -0.22f, -0.34f, 2.0f, 2.0f, 0.0f, 41.0f, 0.1f, 0.0f, 0.0f},
    {0.13f, -0.21f, -0.364f, 2.0f, 1.0f, 0.0f, 52.5f, 0.1f, 0.0f, 0.0f},
    {0.121f, -0.213f, -0.285f, 4.0f, 3.0f, 0.0f, 49.0f, 0.1f, 0.0f, 0.0f},
    {0.137f, -0.24f, -0.328f, 2.0f, 0.0f, 0.0f, 66.9f, 0.1f, 0.0f, 0.0f},
    {0.17f, -0.325f, -0.24f, 2.0f, 1.0f, 0.0f, 66.0f, 0.1f, -0.1f, 0.11f},
    {0.14f, -0.41f, -0.335001f, 2.0f, 6.0f, 0.0f, 44.5f, 0.1f, 0.0f, 0.0f},
    {0.125f, -0.29f, -0.405f, 5.0f, 6.0f, -1.0f, 73.5f, 0.1f, 0.0f, 0.0f},
    {0.204f, -0.306f, -0.57f, 4.6f, 2.8f, 0.0f, 50.0f, 0.1f, 0.05f, 0.03f},
    {0.141f, -0.174f, -0.175f, 1.0f, 3.0f, 0.0f, 70.5f, 0.1f, -0.1f, -0.4f},
    {0.095f, -0.26f, -0.85f, 4.0f, 2.5f, -0.5f, 23.0f, 0.1f, 0.0f, 0.0f},
    {0.17f, -0.3f, -0.625f, 2.5f, 6.0f, 0.0f, 50.0f, 0.1f, 0.25f, -0.5f},
};
// A row's position is its weapon number, so a missing or extra row would shift or misplace
// weapons. The check also keeps the copy loop, which is bounded by the row count, within the 31
// entries of the target arrays.
static_assert(ARRAYCOUNT(_awvWeaponViews) == 15);

// Turns rows into columns: row 13, for example, puts 0.095 in WeaponViewX[13] and 23 in
// WeaponViewFOV[13]. Running it again restores these values over any changes made to entries 0 to
// 14.
void FillWeaponViewTables() {
  for (INDEX iWeapon = 0; iWeapon < (INDEX)ARRAYCOUNT(_awvWeaponViews); iWeapon++) {
    const WeaponView &wv = _awvWeaponViews[iWeapon];
    WeaponViewX[iWeapon] = wv.fX;
    WeaponViewY[iWeapon] = wv.fY;
    WeaponViewZ[iWeapon] = wv.fZ;
    WeaponViewHeading[iWeapon] = wv.fHeading;
    WeaponViewPitch[iWeapon] = wv.fPitch;
    WeaponViewBanking[iWeapon] = wv.fBanking;
    WeaponViewFOV[iWeapon] = wv.fFOV;
    WeaponViewClip[iWeapon] = wv.fClip;
    WeaponViewFireX[iWeapon] = wv.fFireX;
    WeaponViewFireY[iWeapon] = wv.fFireY;
  }
}

using enum CPlayerWeapons::Component;

// Selects which precache call a step gets. The kind has to agree with the component named beside
// it; the tables state it by hand and nothing here cross-checks the two.
enum PrecacheKind { PK_MODEL, PK_TEXTURE, PK_SOUND, PK_CLASS };
// iUser is read for PK_CLASS steps alone, so the other kinds leave it at its default of -1.
struct PrecacheStep {
  PrecacheKind eKind;
  CPlayerWeapons::Component eComponent;
  // A class component's user value.
  INDEX iUser = -1;
};

// Run on every call whatever the mask, even for a mask of zero.
constexpr PrecacheStep _apsShared[] = {
    {PK_TEXTURE, TEXTURE_REFLECTION_BW_RIPLES01},
    {PK_TEXTURE, TEXTURE_REFLECTION_BW_RIPLES02},
    {PK_TEXTURE, TEXTURE_REFLECTION_LIGHT_METAL01},
    {PK_TEXTURE, TEXTURE_REFLECTION_LIGHT_BLUE_METAL01},
    {PK_TEXTURE, TEXTURE_REFLECTION_DARK_METAL},
    {PK_TEXTURE, TEXTURE_REFLECTION_PURPLE01},
    {PK_TEXTURE, TEXTURE_SPECULAR_WEAK},
    {PK_TEXTURE, TEXTURE_SPECULAR_MEDIUM},
    {PK_TEXTURE, TEXTURE_SPECULAR_STRONG},
    {PK_TEXTURE, TEXTURE_HAND},
    {PK_TEXTURE, TEXTURE_FLARE},
    {PK_MODEL, MODEL_FLARE},
    {PK_CLASS, CLASS_BULLET, -1},
    {PK_SOUND, SOUND_SILENCE},
};
constexpr PrecacheStep _apsKnife[] = {
    {PK_MODEL, MODEL_KNIFE},      {PK_MODEL, MODEL_KNIFE_ITEM}, {PK_TEXTURE, TEXTURE_KNIFE_ITEM},
    {PK_SOUND, SOUND_KNIFE_BACK}, {PK_SOUND, SOUND_KNIFE_HIGH}, {PK_SOUND, SOUND_KNIFE_LONG},
    {PK_SOUND, SOUND_KNIFE_LOW},
};
// Serves the double colt too: its own bit 0x4 precaches nothing.
constexpr PrecacheStep _apsColt[] = {
    {PK_MODEL, MODEL_COLT},
    {PK_MODEL, MODEL_COLT_COCK},
    {PK_MODEL, MODEL_COLT_MAIN},
    {PK_MODEL, MODEL_COLT_BULLETS},
    {PK_TEXTURE, TEXTURE_COLT_MAIN},
    {PK_TEXTURE, TEXTURE_COLT_COCK},
    {PK_TEXTURE, TEXTURE_COLT_BULLETS},
    {PK_SOUND, SOUND_COLT_FIRE},
    {PK_SOUND, SOUND_COLT_RELOAD},
};
constexpr PrecacheStep _apsSingleShotgun[] = {
    {PK_MODEL, MODEL_SINGLE_SHOTGUN},
    {PK_MODEL, MODEL_SINGLE_SHOTGUN_SLIDER},
    {PK_MODEL, MODEL_SINGLE_SHOTGUN_HANDLE},
    {PK_MODEL, MODEL_SINGLE_SHOTGUN_BARRELS},
    {PK_TEXTURE, TEXTURE_SINGLE_SHOTGUN_HANDLE},
    {PK_TEXTURE, TEXTURE_SINGLE_SHOTGUN_BARRELS},
    {PK_SOUND, SOUND_SINGLE_SHOTGUN_FIRE},
};
constexpr PrecacheStep _apsDoubleShotgun[] = {
    {PK_MODEL, MODEL_DOUBLE_SHOTGUN},
    {PK_MODEL, MODEL_DOUBLE_SHOTGUN_HANDLE},
    {PK_MODEL, MODEL_DOUBLE_SHOTGUN_BARRELS},
    {PK_MODEL, MODEL_DOUBLE_SHOTGUN_AMMO},
    {PK_MODEL, MODEL_DOUBLE_SHOTGUN_SWITCH},
    {PK_MODEL, MODEL_DOUBLE_SHOTGUN_HAND_WITH_AMMO},
    {PK_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_HANDLE},
    {PK_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_BARRELS},
    {PK_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_AMMO},
    {PK_TEXTURE, TEXTURE_DOUBLE_SHOTGUN_SWITCH},
    {PK_SOUND, SOUND_DOUBLE_SHOTGUN_FIRE},
    {PK_SOUND, SOUND_DOUBLE_SHOTGUN_RELOAD},
};
constexpr PrecacheStep _apsTommygun[] = {
    {PK_MODEL, MODEL_TOMMY_GUN},        {PK_MODEL, MODEL_TOMMY_GUN_BODY},
    {PK_MODEL, MODEL_TOMMY_GUN_SLIDER}, {PK_TEXTURE, TEXTURE_TOMMY_GUN_BODY},
    {PK_SOUND, SOUND_TOMMY_GUN_FIRE},
};
constexpr PrecacheStep _apsSniper[] = {
    {PK_MODEL, MODEL_SNIPER},
    {PK_MODEL, MODEL_SNIPER_BODY},
    {PK_TEXTURE, TEXTURE_SNIPER_BODY},
    {PK_SOUND, SOUND_SNIPER_FIRE},
};
constexpr PrecacheStep _apsMinigun[] = {
    {PK_MODEL, MODEL_MINI_GUN},           {PK_MODEL, MODEL_MINI_GUN_BARRELS},
    {PK_MODEL, MODEL_MINI_GUN_BODY},      {PK_MODEL, MODEL_MINI_GUN_ENGINE},
    {PK_TEXTURE, TEXTURE_MINI_GUN_BODY},  {PK_TEXTURE, TEXTURE_MINI_GUN_BARRELS},
    {PK_SOUND, SOUND_MINI_GUN_FIRE},      {PK_SOUND, SOUND_MINI_GUN_ROTATE},
    {PK_SOUND, SOUND_MINI_GUN_ROTATE_UP}, {PK_SOUND, SOUND_MINI_GUN_ROTATE_DOWN},
    {PK_SOUND, SOUND_MINI_GUN_CLICK},
};
// The class user values are the projectile types: rocket 0, grenade 1, flame 2, laser ray 3.
constexpr PrecacheStep _apsRocketLauncher[] = {
    {PK_MODEL, MODEL_ROCKET_LAUNCHER},
    {PK_MODEL, MODEL_ROCKET_LAUNCHER_BODY},
    {PK_MODEL, MODEL_ROCKET_LAUNCHER_ROTATING_PART},
    {PK_MODEL, MODEL_ROCKET_LAUNCHER_ROCKET},
    {PK_TEXTURE, TEXTURE_ROCKET_LAUNCHER_BODY},
    {PK_TEXTURE, TEXTURE_ROCKET_LAUNCHER_ROCKET},
    {PK_SOUND, SOUND_ROCKET_LAUNCHER_FIRE},
    {PK_CLASS, CLASS_PROJECTILE, 0},
};
constexpr PrecacheStep _apsGrenadeLauncher[] = {
    {PK_MODEL, MODEL_GRENADE_LAUNCHER},
    {PK_MODEL, MODEL_GRENADE_LAUNCHER_BODY},
    {PK_MODEL, MODEL_GRENADE_LAUNCHER_MOVING_PIPE},
    {PK_MODEL, MODEL_GRENADE_LAUNCHER_GRENADE_BACK},
    {PK_TEXTURE, TEXTURE_GRENADE_LAUNCHER_BODY},
    {PK_TEXTURE, TEXTURE_GRENADE_LAUNCHER_MOVING_PIPE},
    {PK_SOUND, SOUND_GRENADE_LAUNCHER_FIRE},
    {PK_CLASS, CLASS_PROJECTILE, 1},
};
constexpr PrecacheStep _apsChainsaw[] = {
    {PK_MODEL, MODEL_CHAINSAW},
    {PK_MODEL, MODEL_CHAINSAW_BODY},
    {PK_MODEL, MODEL_CHAINSAW_BLADE},
    {PK_MODEL, MODEL_CHAINSAW_TEETH},
    {PK_TEXTURE, TEXTURE_CHAINSAW_BODY},
    {PK_TEXTURE, TEXTURE_CHAINSAW_BLADE},
    {PK_TEXTURE, TEXTURE_CHAINSAW_TEETH},
    {PK_SOUND, SOUND_CHAINSAW_FIRE},
    {PK_SOUND, SOUND_CHAINSAW_BEGIN_FIRE},
    {PK_SOUND, SOUND_CHAINSAW_END_FIRE},
    {PK_SOUND, SOUND_CHAINSAW_BRING_UP},
    {PK_SOUND, SOUND_CHAINSAW_BRING_DOWN},
    {PK_SOUND, SOUND_CHAINSAW_IDLE},
};
constexpr PrecacheStep _apsFlamer[] = {
    {PK_MODEL, MODEL_FLAMER},
    {PK_MODEL, MODEL_FLAMER_BODY},
    {PK_MODEL, MODEL_FLAMER_FUEL_RESERVOIR},
    {PK_MODEL, MODEL_FLAMER_FLAME},
    {PK_TEXTURE, TEXTURE_FLAMER_BODY},
    {PK_TEXTURE, TEXTURE_FLAME},
    {PK_TEXTURE, TEXTURE_FLAMER_FUEL_RESERVOIR},
    {PK_SOUND, SOUND_FLAMER_FIRE},
    {PK_SOUND, SOUND_FLAMER_START},
    {PK_SOUND, SOUND_FLAMER_STOP},
    {PK_CLASS, CLASS_PROJECTILE, 2},
};
constexpr PrecacheStep _apsLaser[] = {
    {PK_MODEL, MODEL_LASER},          {PK_MODEL, MODEL_LASER_BODY},       {PK_MODEL, MODEL_LASER_BARREL},
    {PK_TEXTURE, TEXTURE_LASER_BODY}, {PK_TEXTURE, TEXTURE_LASER_BARREL}, {PK_SOUND, SOUND_LASER_FIRE},
    {PK_CLASS, CLASS_PROJECTILE, 3},
};
// The cannon's shot is a class component of its own rather than CLASS_PROJECTILE, so it needs no
// projectile type and passes -1, as CLASS_BULLET does.
constexpr PrecacheStep _apsCannon[] = {
    {PK_MODEL, MODEL_CANNON},      {PK_MODEL, MODEL_CANNON_BODY},    {PK_TEXTURE, TEXTURE_CANNON_BODY},
    {PK_SOUND, SOUND_CANNON_FIRE}, {PK_SOUND, SOUND_CANNON_PREPARE}, {PK_CLASS, CLASS_CANNON_BALL, -1},
};

// The span only points at a step table and does not own it, which works because those tables are
// constants that live as long as the program. A new weapon needs a step table and a row in the
// list below; without the row its bit is ignored.
struct WeaponPrecache {
  ULONG ulBit;
  std::span<const PrecacheStep> aps;
};
// In the order the weapons are precached, which is not the order of their bits.
const WeaponPrecache _awpWeapons[] = {
    {WeaponBit(WB_KNIFE), _apsKnife},
    {WeaponBit(WB_COLT), _apsColt},
    {WeaponBit(WB_SINGLESHOTGUN), _apsSingleShotgun},
    {WeaponBit(WB_DOUBLESHOTGUN), _apsDoubleShotgun},
    {WeaponBit(WB_TOMMYGUN), _apsTommygun},
    {WeaponBit(WB_SNIPER), _apsSniper},
    {WeaponBit(WB_MINIGUN), _apsMinigun},
    {WeaponBit(WB_ROCKETLAUNCHER), _apsRocketLauncher},
    {WeaponBit(WB_GRENADELAUNCHER), _apsGrenadeLauncher},
    {WeaponBit(WB_CHAINSAW), _apsChainsaw},
    {WeaponBit(WB_FLAMER), _apsFlamer},
    {WeaponBit(WB_LASER), _apsLaser},
    {WeaponBit(WB_IRONCANNON), _apsCannon},
};

// Runs the steps in table order. The ids are component numbers of CPlayerWeapons, so dec has to be
// that class.
void Precache(CDLLEntityClass &dec, std::span<const PrecacheStep> aps) {
  for (const PrecacheStep &ps : aps) {
    const ULONG ulId = ps.eComponent;
    // There is no default branch: a kind added to PrecacheKind without a case here would be
    // skipped silently.
    switch (ps.eKind) {
    case PK_MODEL:
      dec.PrecacheModel(ulId);
      break;
    case PK_TEXTURE:
      dec.PrecacheTexture(ulId);
      break;
    case PK_SOUND:
      dec.PrecacheSound(ulId);
      break;
    case PK_CLASS:
      dec.PrecacheClass(ulId, ps.iUser);
      break;
    }
  }
}

} // namespace

// Walks the whole weapon list and tests each bit separately, so the order of precaching follows
// the list and bits without a row have no effect in the loop. The full mask still goes on to the
// player animator. Nothing records earlier calls, so each call repeats the shared steps.
void PrecacheWeaponsByBits(ULONG ulWeaponBits) {
  CDLLEntityClass &dec = CPlayerWeapons_DLLClass;
  Precache(dec, _apsShared);
  for (const WeaponPrecache &wp : _awpWeapons) {
    if (ulWeaponBits & wp.ulBit) Precache(dec, wp.aps);
  }
  // What the player's body carries in the third-person view.
  CPlayerAnimator::PrecacheWeaponAttachments(ulWeaponBits);
}

// Knife and colt together come to 30 steps: 14 shared, 7 for the knife and 9 for the colt,
// followed by the body attachments. Any other weapon's components wait for a later
// PrecacheWeaponsByBits call with its bit set.
void InitPlayerWeaponsClass(void) {
  _cvlWeapons.DeclareAll();
  FillWeaponViewTables();
  PrecacheWeaponsByBits(WeaponBit(WB_KNIFE) | WeaponBit(WB_COLT));
}
