#pragma once
// The player class's hooks: library-wide set-up before the first player exists, and its release; the console
// variables that set-up declares, and the heads-up display's resources it loads.
#include "common/EntityFrame.h"

#include <Engine/Graphics/Font.h>
#include <Engine/Models/ModelObject.h>

// Clears the control block, declares the player's console variables and shell functions, initialises the
// weapons' class, loads the heads-up display and precaches the player.
VARDEX_API void CPlayer_ClassInitHook(void);
// Releases the heads-up display's resources.
VARDEX_API void CPlayer_ClassEndHook(void);
// Precaches the player's components on its class record; the class-init hook runs it, the record's precache
// hook is empty.
VARDEX_API void CPlayer_Precache(void);

// --- console variables (the control block and its settings are in PlayerControls.h) ---
VARDEX_API extern FLOAT plr_fSwimSoundDelay;
VARDEX_API extern FLOAT plr_fDiveSoundDelay;
VARDEX_API extern FLOAT plr_fWalkSoundDelay;
VARDEX_API extern FLOAT plr_fRunSoundDelay;

VARDEX_API extern FLOAT cli_fPredictPlayersRange;
VARDEX_API extern FLOAT cli_fPredictItemsRange;
VARDEX_API extern FLOAT cli_tmPredictFoe;
VARDEX_API extern FLOAT cli_tmPredictAlly;
VARDEX_API extern FLOAT cli_tmPredictEnemy;

VARDEX_API extern INDEX hud_bShowAll;
VARDEX_API extern INDEX hud_bShowInfo;
VARDEX_API extern INDEX hud_bShowLatency;
VARDEX_API extern INDEX hud_iShowPlayers;
VARDEX_API extern INDEX hud_iSortPlayers;
VARDEX_API extern INDEX hud_bShowWeapon;
VARDEX_API extern INDEX hud_bShowMessages;
VARDEX_API extern INDEX hud_bShowMatchInfo;
VARDEX_API extern FLOAT hud_fScaling;
VARDEX_API extern FLOAT hud_fOpacity;
VARDEX_API extern FLOAT hud_tmWeaponsOnScreen;
VARDEX_API extern FLOAT hud_tmLatencySnapshot;

VARDEX_API extern FLOAT net_tmLatencyAvg;

VARDEX_API extern FLOAT plr_fBreathingStrength;

VARDEX_API extern INDEX cht_bKillFinalBoss;
VARDEX_API extern INDEX cht_bDebugFinalBoss;
VARDEX_API extern INDEX cht_bDumpFinalBossData;
VARDEX_API extern INDEX cht_bDebugFinalBossAnimations;
VARDEX_API extern INDEX cht_bDumpPlayerShading;

// Kept for the console; the library does not read them.
constexpr INDEX RecoilTableSize = 17;
VARDEX_API extern FLOAT wpn_fRecoilSpeed[RecoilTableSize];
VARDEX_API extern FLOAT wpn_fRecoilLimit[RecoilTableSize];
VARDEX_API extern FLOAT wpn_fRecoilDampUp[RecoilTableSize];
VARDEX_API extern FLOAT wpn_fRecoilDampDn[RecoilTableSize];
VARDEX_API extern FLOAT wpn_fRecoilOffset[RecoilTableSize];
VARDEX_API extern FLOAT wpn_fRecoilFactorP[RecoilTableSize];
VARDEX_API extern FLOAT wpn_fRecoilFactorZ[RecoilTableSize];

VARDEX_API extern INDEX cht_bGod;
VARDEX_API extern INDEX cht_bFly;
VARDEX_API extern INDEX cht_bGhost;
VARDEX_API extern INDEX cht_bInvisible;
VARDEX_API extern INDEX cht_bGiveAll;
VARDEX_API extern INDEX cht_bKillAll;
VARDEX_API extern INDEX cht_bOpen;
VARDEX_API extern INDEX cht_bAllMessages;
VARDEX_API extern INDEX cht_bRefresh;
VARDEX_API extern INDEX cht_iGoToMarker;
VARDEX_API extern FLOAT cht_fTranslationMultiplier;
VARDEX_API extern INDEX cht_bEnable;

VARDEX_API extern FLOAT plr_fFOV;
VARDEX_API extern FLOAT plr_fFrontClipDistance;

VARDEX_API extern INDEX plr_bRenderPicked;
VARDEX_API extern INDEX plr_bRenderPickedParticles;

VARDEX_API extern INDEX plr_bOnlyTarro;

// --- heads-up display resources ---
constexpr INDEX HudTextureCount = 43;
// The texture files in load order; the index is the texture's HUD index.
VARDEX_API extern const char *const HudTextureFiles[HudTextureCount];
VARDEX_API extern const char *const HudFontFile;
// Loads the font and the 43 textures; a resource that cannot be loaded is fatal with the engine's text.
VARDEX_API void LoadHudResources(void);
// Nothing to do: the objects release their data when the library unloads.
VARDEX_API void ReleaseHudResources(void);
VARDEX_API CFontData &GetHudFont(void);
VARDEX_API CTextureObject &GetHudTexture(INDEX iTexture);

// --- the shell's form of SetPlayerAppearance ---
// The console cannot hand over objects, so it names them by handles the game registers: a model object
// (with the name the appearance writes back) and a player slot for the character.
VARDEX_API INDEX RegisterAppearanceModel(CModelObject &mo);
VARDEX_API void UnregisterAppearanceModel(INDEX iHandle);
// The name the last appearance call wrote for the handle; empty for an unknown handle.
VARDEX_API CTString GetAppearanceName(INDEX iHandle);
// "INDEX SetPlayerAppearance(INDEX, INDEX, INDEX, INDEX);": model handle, player slot of the character or -1
// for none, handle whose name receives the configuration's name or 0 for none, preview flag. Unknown handles
// or slots give 0 and change nothing.
VARDEX_API INDEX SetPlayerAppearance_Shell(INDEX iModel, INDEX iPlayerSlot, INDEX iName, INDEX bPreview);
