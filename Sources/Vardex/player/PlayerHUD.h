#pragma once
// The heads-up display's shared pieces: the state of the frame being drawn, the tables that describe the
// ammunition kinds and the weapons, the colour transitions, the panel jitter and the drawing primitives.
// Only one display is drawn at a time, so its state is file-scope.
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Graphics/DrawPort.h>
#include <Engine/Models/ModelObject.h>

// Indices of the display's textures in the load order of HudTextureFiles.
enum HudTexture : INDEX {
  HT_HEALTH = 0,
  HT_OXYGEN = 1,
  HT_FRAGS = 2,
  HT_DEATHS = 3,
  HT_SCORE = 4,
  HT_HISCORE = 5,
  HT_MESSAGE = 6,
  HT_VALUE = 7,
  HT_ARMOR_SMALL = 8,
  HT_ARMOR_MEDIUM = 9,
  HT_ARMOR_STRONG = 10,
  HT_AMMO_FIRST = 11, // shells, bullets, rockets, grenades, fuel, electricity, cannon balls, sniper bullets
  HT_BOMB = 19,
  HT_WEAPON_KNIFE = 20,
  HT_WEAPON_COLT,
  HT_WEAPON_SINGLESHOTGUN,
  HT_WEAPON_DOUBLESHOTGUN,
  HT_WEAPON_TOMMYGUN,
  HT_WEAPON_MINIGUN,
  HT_WEAPON_ROCKETLAUNCHER,
  HT_WEAPON_GRENADELAUNCHER,
  HT_WEAPON_LASER,
  HT_WEAPON_CANNON,
  HT_WEAPON_CHAINSAW,
  HT_WEAPON_SNIPER,
  HT_WEAPON_FLAMER,
  HT_POWERUP_FIRST = 33, // invisibility, invulnerability, damage, speed
  HT_SNIPER_MASK = 37,
  HT_SNIPER_WHEEL,
  HT_SNIPER_ARROW,
  HT_SNIPER_EYE,
  HT_SNIPER_LED,
  HT_TILE = 42,
};

constexpr COLOR HudBorderColour = 0x4C80BB00;
constexpr COLOR HudAccentColour = 0xFFD70000;
constexpr INDEX HudAmmoCount = 8;
constexpr INDEX HudWeaponCount = 15;
constexpr INDEX HudNoAmmo = -1;

// The frame being drawn: refreshed at the start of every display.
struct HudFrameState {
  CPlayer *hfs_penPlayer = nullptr;
  CPlayerWeapons *hfs_penWeapons = nullptr;
  // The weapons of the player whose view this is: the sniper scope is its own.
  CPlayerWeapons *hfs_penOwnWeapons = nullptr;
  CDrawPort *hfs_pdp = nullptr;
  FLOAT hfs_fWidth = 640.0f, hfs_fHeight = 480.0f;
  // Pixels per unit of the 640-wide virtual screen.
  FLOAT hfs_fUnit = 1.0f;
  FLOAT hfs_fScale = 1.0f;
  ULONG hfs_ulAlpha = 255;
  COLOR hfs_colBorder = HudBorderColour;
  COLOR hfs_colAccent = HudAccentColour;
  TIME hfs_tmNow = -1.0f;
  TIME hfs_tmLast = -1.0f;
};
VARDEX_API extern HudFrameState _hfsHud;

struct HudTransitionSet {
  COLOR hts_colFine, hts_colHigh, hts_colMedium, hts_colLow;
  FLOAT hts_fMediumHigh, hts_fLowMedium;
};
VARDEX_API extern HudTransitionSet _htsHud;

struct HudAmmoEntry {
  CTextureObject *hae_ptoIcon;
  INDEX hae_iCount;
  INDEX hae_iMax;
  INDEX hae_iLastCount;
  TIME hae_tmChanged;
  ULONG hae_ulCarried;
};
struct HudWeaponEntry {
  INDEX hwe_iType;
  CTextureObject *hwe_ptoIcon;
  INDEX hwe_iAmmo;
  ULONG hwe_ulCarried;
};
VARDEX_API extern HudAmmoEntry HudAmmoTable[HudAmmoCount];
VARDEX_API extern HudWeaponEntry HudWeaponTable[HudWeaponCount];
// The ammunition list's order and the weapon strip's order.
VARDEX_API extern const INDEX HudAmmoOrder[HudAmmoCount];
VARDEX_API extern const INDEX HudWeaponOrder[HudWeaponCount - 1];

// The pixel position of a virtual-screen point.
FLOAT HudPixelX(FLOAT fX);
FLOAT HudPixelY(FLOAT fY);
// The virtual screen's height: 480 times the port's aspect factor.
FLOAT HudScreenHeight(void);

// Points the tables' icons at the textures and clears their bookkeeping, as at library load.
VARDEX_API void ResetHudTables(void);
VARDEX_API void RefreshHudTables(void);
VARDEX_API void SetTransitionColours(COLOR colFine, COLOR colHigh, COLOR colMedium, COLOR colLow,
                                     FLOAT fMediumHigh, FLOAT fLowMedium);
VARDEX_API COLOR PickTransitionColour(FLOAT fValue);
// Shakes a panel for 2 s after its value changed; returns white for the first 2/3 s, else 0.
VARDEX_API COLOR JitterHudPanel(FLOAT fAmount, INDEX iValue, INDEX &iLastValue, TIME &tmChanged, FLOAT &fDX,
                                FLOAT &fDY);
VARDEX_API void PutHudFrame(FLOAT fX, FLOAT fY, FLOAT fW, FLOAT fH, COLOR col);
VARDEX_API void PutHudIcon(FLOAT fX, FLOAT fY, CTextureObject *pto, COLOR col, FLOAT fValue, BOOL bBlink);
VARDEX_API void PutHudValue(FLOAT fX, FLOAT fY, const CTString &strText, COLOR col, FLOAT fValue);
// Directions: 1 grows from the left, 2 from the right, 3 from the top, 4 from the bottom; else full.
VARDEX_API void PutHudBar(FLOAT fX, FLOAT fY, INDEX iW, INDEX iH, INDEX iDirection, COLOR col, FLOAT fValue);

// The panels of one player; penOwn is the player whose view this is.
VARDEX_API void RenderPlayerHud(CPlayer *pen, CDrawPort *pdp, BOOL bSnooping, CPlayer *penOwn);
VARDEX_API void DrawSniperOverlay(void);
VARDEX_API void PutRotatedQuad(CTextureObject *pto, FLOAT fX, FLOAT fY, FLOAT fR, FLOAT fAngle, COLOR col);
VARDEX_API void PutCentredQuad(CTextureObject *pto, FLOAT fX, FLOAT fY, FLOAT fW, COLOR col);

// What the player list gives the top-left panels.
struct HudListResult {
  COLOR hlr_colLeader1 = HudBorderColour;
  COLOR hlr_colLeader2 = HudBorderColour;
  INDEX hlr_iCoopScore = 0;
};
// The player list and the match information, for the viewed player (not drawn in a solo game).
HudListResult DrawPlayerList(CPlayer &plViewed, FLOAT fTopUnit);
// The entity whose state stack the debug display shows; none for none.
VARDEX_API void SetStateStackEntity(CEntity *pen);
// The entity SetStateStackEntity named last; none for none.
VARDEX_API CEntity *GetStateStackEntity(void);
VARDEX_API void DumpStateStack(void);
// Set to show the state stack of the entity SetStateStackEntity named.
VARDEX_API extern INDEX hud_bDumpStateStack;

// Game kinds as the display tells them.
BOOL HudSoloGame(void);
BOOL HudCoopGame(void);
BOOL HudFragGame(void);
BOOL HudScoreGame(void);
