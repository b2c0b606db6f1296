/*
 * Holds the weapon tables and console settings that the weapon code shares, and asks the engine to
 * load what a set of weapons needs. InitPlayerWeaponsClass binds the settings to shell symbols,
 * copies the view rows into one array per value and precaches the two starting weapons.
 * PrecacheWeaponsByBits can run again later with a larger mask: it goes through the shared list,
 * then the list of each weapon whose bit is set, and hands the same mask to the player animator.
 * The lists hold component numbers, which become full ids just before the engine is called.
 */
#include "weapons/PlayerWeaponsHooks.h"

#include "player/PlayerAnimator.h"

#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>

#include <span>
#include <string>

// Parallel arrays indexed by WeaponType, zero until FillWeaponViewTables runs. The flamer's source
// placement, for one, takes its X and Y from the two fire arrays, so a read before the class is
// initialised would give 0 for both.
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

const FLOAT SniperZoomSteps[1 + 2 * 4] = {4.0f, 90.0f, 1.0f, 53.1f, 2.0f, 28.0f, 4.0f, 14.2f, 6.0f};
// Each number from 0 to 17 stands here once. Read as WeaponType values, the chainsaw (10) comes
// right after the knife (1), and the sniper (13) before the laser (12).
const INDEX WeaponSelectionOrder[18] = {0, 1, 10, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 12, 14, 15, 16, 17};

static CTFileName CrosshairFileName(INDEX iCrosshair) {
  return CTFileName("Textures\\Interface\\Crosshairs\\Crosshair" + std::to_string(iCrosshair) + ".tex");
}
// Index 0 holds crosshair 1, so index i names the texture numbered i + 1; index 2 gives
// Crosshair3.tex.
const CTFileName CrosshairFileNames[CrosshairCount] = {
    CrosshairFileName(1), CrosshairFileName(2), CrosshairFileName(3), CrosshairFileName(4),
    CrosshairFileName(5), CrosshairFileName(6), CrosshairFileName(7),
};
CTextureObject CrosshairTexture;

// The shell gets the addresses of these variables, so each type must match the INDEX or FLOAT in
// its declaration string below. InitializeWeapons also writes wpn_iCurrent, to follow the weapon
// in hand.
INDEX wpn_iCurrent = 0;
INDEX hud_bCrosshairFixed = 0;
INDEX hud_bCrosshairColoring = 1;
FLOAT hud_fCrosshairScale = 1.0f;
FLOAT hud_fCrosshairRatio = 0.5f;
FLOAT hud_fCrosshairOpacity = 1.0f;
INDEX hud_bShowPlayerName = 1;
INDEX hud_bShowCoords = 0;
FLOAT plr_tmSnoopingTime = 1.0f;
FLOAT plr_tmSnoopingDelay = 1.0f;

namespace {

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
// A missing row would shift the views of the weapons after it, so a new WeaponType needs its own
// row, in enum order, and a new count here.
static_assert(ARRAYCOUNT(_awvWeaponViews) == 15);

// Turns the rows into the per-value arrays. The loop runs over the rows, so WeaponViewTableSize
// must be at least 15; entries past the last row, if there are some, stay zero.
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

// Component ids of the weapon holder are its class id 402 shifted by 8, plus the number.
constexpr ULONG WeaponsComponent(INDEX iNumber) {
  // 402 is 0x192, so the base is 0x19200 and texture 200 becomes 0x192C8. The number may pass the
  // low byte: sound 280 is 0x118 and becomes 0x19318.
  return (ULONG)(0x19200 + iNumber);
}

enum PrecacheKind { PK_MODEL, PK_TEXTURE, PK_SOUND, PK_CLASS };
struct PrecacheStep {
  PrecacheKind eKind;
  INDEX iNumber;
  // A class component's user value.
  INDEX iUser = -1;
};

constexpr PrecacheStep _apsShared[] = {
    {PK_TEXTURE, 200}, {PK_TEXTURE, 201}, {PK_TEXTURE, 202}, {PK_TEXTURE, 203}, {PK_TEXTURE, 204},
    {PK_TEXTURE, 205}, {PK_TEXTURE, 210}, {PK_TEXTURE, 211}, {PK_TEXTURE, 212}, {PK_TEXTURE, 10},
    {PK_TEXTURE, 251}, {PK_MODEL, 250},   {PK_CLASS, 2, -1}, {PK_SOUND, 280},
};
constexpr PrecacheStep _apsKnife[] = {
    {PK_MODEL, 22}, {PK_MODEL, 20}, {PK_TEXTURE, 21}, {PK_SOUND, 23},
    {PK_SOUND, 24}, {PK_SOUND, 25}, {PK_SOUND, 26},
};
// Serves the double colt too: its own bit 0x4 precaches nothing.
constexpr PrecacheStep _apsColt[] = {
    {PK_MODEL, 30},   {PK_MODEL, 31},   {PK_MODEL, 32}, {PK_MODEL, 33}, {PK_TEXTURE, 34},
    {PK_TEXTURE, 35}, {PK_TEXTURE, 36}, {PK_SOUND, 37}, {PK_SOUND, 38},
};
constexpr PrecacheStep _apsSingleShotgun[] = {
    {PK_MODEL, 40},   {PK_MODEL, 41},   {PK_MODEL, 42}, {PK_MODEL, 43},
    {PK_TEXTURE, 44}, {PK_TEXTURE, 45}, {PK_SOUND, 46},
};
constexpr PrecacheStep _apsDoubleShotgun[] = {
    {PK_MODEL, 50},   {PK_MODEL, 51},   {PK_MODEL, 52},   {PK_MODEL, 53},   {PK_MODEL, 54}, {PK_MODEL, 55},
    {PK_TEXTURE, 56}, {PK_TEXTURE, 57}, {PK_TEXTURE, 58}, {PK_TEXTURE, 59}, {PK_SOUND, 60}, {PK_SOUND, 61},
};
constexpr PrecacheStep _apsTommygun[] = {
    {PK_MODEL, 70}, {PK_MODEL, 71}, {PK_MODEL, 72}, {PK_TEXTURE, 73}, {PK_SOUND, 74},
};
constexpr PrecacheStep _apsSniper[] = {
    {PK_MODEL, 110},
    {PK_MODEL, 111},
    {PK_TEXTURE, 112},
    {PK_SOUND, 113},
};
constexpr PrecacheStep _apsMinigun[] = {
    {PK_MODEL, 80}, {PK_MODEL, 81}, {PK_MODEL, 82}, {PK_MODEL, 83}, {PK_TEXTURE, 84}, {PK_TEXTURE, 99},
    {PK_SOUND, 85}, {PK_SOUND, 86}, {PK_SOUND, 87}, {PK_SOUND, 88}, {PK_SOUND, 89},
};
// The class user values are the projectile types: rocket 0, grenade 1, flame 2, laser ray 3.
constexpr PrecacheStep _apsRocketLauncher[] = {
    {PK_MODEL, 90},   {PK_MODEL, 91},   {PK_MODEL, 93}, {PK_MODEL, 95},
    {PK_TEXTURE, 92}, {PK_TEXTURE, 96}, {PK_SOUND, 97}, {PK_CLASS, 1, 0},
};
constexpr PrecacheStep _apsGrenadeLauncher[] = {
    {PK_MODEL, 100},   {PK_MODEL, 101},   {PK_MODEL, 102}, {PK_MODEL, 103},
    {PK_TEXTURE, 104}, {PK_TEXTURE, 105}, {PK_SOUND, 106}, {PK_CLASS, 1, 1},
};
constexpr PrecacheStep _apsChainsaw[] = {
    {PK_MODEL, 150},   {PK_MODEL, 151},   {PK_MODEL, 152}, {PK_MODEL, 160}, {PK_TEXTURE, 153},
    {PK_TEXTURE, 154}, {PK_TEXTURE, 161}, {PK_SOUND, 155}, {PK_SOUND, 156}, {PK_SOUND, 157},
    {PK_SOUND, 158},   {PK_SOUND, 162},   {PK_SOUND, 159},
};
constexpr PrecacheStep _apsFlamer[] = {
    {PK_MODEL, 130},   {PK_MODEL, 131},   {PK_MODEL, 132},   {PK_MODEL, 133},
    {PK_TEXTURE, 134}, {PK_TEXTURE, 135}, {PK_TEXTURE, 139}, {PK_SOUND, 136},
    {PK_SOUND, 137},   {PK_SOUND, 138},   {PK_CLASS, 1, 2},
};
constexpr PrecacheStep _apsLaser[] = {
    {PK_MODEL, 140},   {PK_MODEL, 141}, {PK_MODEL, 142},  {PK_TEXTURE, 144},
    {PK_TEXTURE, 145}, {PK_SOUND, 146}, {PK_CLASS, 1, 3},
};
// Class component 6 takes no projectile type, so its user value stays -1; the four weapons that
// use component 1 differ by that value.
constexpr PrecacheStep _apsCannon[] = {
    {PK_MODEL, 170}, {PK_MODEL, 171}, {PK_TEXTURE, 173}, {PK_SOUND, 174}, {PK_SOUND, 175}, {PK_CLASS, 6, -1},
};

struct WeaponPrecache {
  ULONG ulBit;
  // A view that owns nothing; it stays valid because the step lists live as long as the program.
  std::span<const PrecacheStep> aps;
};
// In the order the weapons are precached, which is not the order of their bits.
const WeaponPrecache _awpWeapons[] = {
    {0x1, _apsKnife},
    {0x2, _apsColt},
    {0x8, _apsSingleShotgun},
    {0x10, _apsDoubleShotgun},
    {0x20, _apsTommygun},
    {0x1000, _apsSniper},
    {0x40, _apsMinigun},
    {0x80, _apsRocketLauncher},
    {0x100, _apsGrenadeLauncher},
    {0x200, _apsChainsaw},
    {0x400, _apsFlamer},
    {0x800, _apsLaser},
    {0x2000, _apsCannon},
};

// Works through the list in its order. The user value goes along with a class step and is ignored
// for the other kinds.
void Precache(CDLLEntityClass &dec, std::span<const PrecacheStep> aps) {
  for (const PrecacheStep &ps : aps) {
    const ULONG ulId = WeaponsComponent(ps.iNumber);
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

// Keeps no record of earlier calls, so a later call repeats the shared steps and those of weapons
// already held. A mask of 0x9 runs the shared list, the knife's and the single shotgun's. Bit 0x4
// matches no entry, so the double colt relies on the colt's bit being set with it.
void PrecacheWeaponsByBits(ULONG ulWeaponBits) {
  CDLLEntityClass &dec = CPlayerWeapons_DLLClass;
  Precache(dec, _apsShared);
  for (const WeaponPrecache &wp : _awpWeapons) {
    if (ulWeaponBits & wp.ulBit) Precache(dec, wp.aps);
  }
  // What the player's body carries in the third-person view.
  CPlayerAnimator::PrecacheWeaponAttachments(ulWeaponBits);
}

void InitPlayerWeaponsClass(void) {
  _pShell->DeclareSymbol("user INDEX wpn_iCurrent;", &wpn_iCurrent);
  FillWeaponViewTables();
  _pShell->DeclareSymbol("persistent user INDEX hud_bCrosshairFixed;", &hud_bCrosshairFixed);
  _pShell->DeclareSymbol("persistent user INDEX hud_bCrosshairColoring;", &hud_bCrosshairColoring);
  _pShell->DeclareSymbol("persistent user FLOAT hud_fCrosshairScale;", &hud_fCrosshairScale);
  _pShell->DeclareSymbol("persistent user FLOAT hud_fCrosshairRatio;", &hud_fCrosshairRatio);
  _pShell->DeclareSymbol("persistent user FLOAT hud_fCrosshairOpacity;", &hud_fCrosshairOpacity);
  _pShell->DeclareSymbol("persistent user INDEX hud_bShowPlayerName;", &hud_bShowPlayerName);
  _pShell->DeclareSymbol("persistent user INDEX hud_bShowCoords;", &hud_bShowCoords);
  _pShell->DeclareSymbol("persistent user FLOAT plr_tmSnoopingTime;", &plr_tmSnoopingTime);
  _pShell->DeclareSymbol("persistent user FLOAT plr_tmSnoopingDelay;", &plr_tmSnoopingDelay);
  // The knife (0x1) and the colt (0x2), the two weapons that InitializeWeapons gives at each
  // spawn.
  PrecacheWeaponsByBits(0x3);
}
