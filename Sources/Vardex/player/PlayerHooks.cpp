/*
 * Brings the player class up in one pass: CPlayer_ClassInitHook resets the control state, hands
 * the console variables and the SetPlayerAppearance function to the shell, then loads the heads-up
 * display's font and textures and precaches the player's components. The variables are plain
 * globals gathered in one list, and the display resources are static objects that other code
 * reaches through accessors once loading is done. A separate handle table lets shell scripts name
 * model objects by number; the shell function resolves those numbers to pointers before it calls
 * the model configuration reader.
 */
#include "player/PlayerHooks.h"

#include "common/ConsoleVariables.h"
#include "common/EngineFlags.h"
#include "common/LibraryVariables.h"
#include "player/ModelConfig.h"
#include "player/Player.h"
#include "player/PlayerControls.h"
#include "player/PlayerView.h"
#include "projectiles/BasicEffect.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <map>

namespace {
// In the order they are declared: movement sounds, prediction, display, latency, breathing, debugging,
// recoil, cheats, view, item display, appearance; the library-wide ones follow them.
VxConsoleVariables _cvlPlayer;
} // namespace

// Each definition names _cvlPlayer, which therefore has to stand above them; objects in one source
// file are initialised from top to bottom.
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, FLOAT, plr_fSwimSoundDelay) = 0.8f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, FLOAT, plr_fDiveSoundDelay) = 1.6f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, FLOAT, plr_fWalkSoundDelay) = 0.5f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, FLOAT, plr_fRunSoundDelay) = 0.3f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, cli_fPredictPlayersRange) = 0.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, cli_fPredictItemsRange) = 3.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, cli_tmPredictFoe) = 10.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, cli_tmPredictAlly) = 10.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, cli_tmPredictEnemy) = 10.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_NONE, INDEX, hud_bShowAll) = 1;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, hud_bShowInfo) = 1;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, INDEX, hud_bShowLatency) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, INDEX, hud_iShowPlayers) = -1;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, INDEX, hud_iSortPlayers) = -1;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, INDEX, hud_bShowWeapon) = 1;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, INDEX, hud_bShowMessages) = 1;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, INDEX, hud_bShowMatchInfo) = 1;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, hud_fScaling) = 1.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, hud_fOpacity) = 0.9f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, hud_tmWeaponsOnScreen) = 3.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, hud_tmLatencySnapshot) = 1.0f;
// This is the one variable in the list that carries CV_CONST.
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER | CV_CONST, FLOAT, net_tmLatencyAvg) = 0.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, plr_fBreathingStrength) = 0.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_NONE, INDEX, cht_bKillFinalBoss) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_NONE, INDEX, cht_bDebugFinalBoss) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_NONE, INDEX, cht_bDumpFinalBossData) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_NONE, INDEX, cht_bDebugFinalBossAnimations) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_NONE, INDEX, cht_bDumpPlayerShading) = 0;
// The empty braces set all 17 entries of each table to zero; the length comes from RecoilTableSize
// in the header, so it is changed there for the seven tables together.
VX_CONSOLE_ARRAY(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, wpn_fRecoilSpeed, RecoilTableSize) = {};
VX_CONSOLE_ARRAY(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, wpn_fRecoilLimit, RecoilTableSize) = {};
VX_CONSOLE_ARRAY(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, wpn_fRecoilDampUp, RecoilTableSize) = {};
VX_CONSOLE_ARRAY(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, wpn_fRecoilDampDn, RecoilTableSize) = {};
VX_CONSOLE_ARRAY(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, wpn_fRecoilOffset, RecoilTableSize) = {};
VX_CONSOLE_ARRAY(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, wpn_fRecoilFactorP, RecoilTableSize) = {};
VX_CONSOLE_ARRAY(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, wpn_fRecoilFactorZ, RecoilTableSize) = {};
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_bGod) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_bFly) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_bGhost) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_bInvisible) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_bGiveAll) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_bKillAll) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_bOpen) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_bAllMessages) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_bRefresh) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, INDEX, cht_iGoToMarker) = -1;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_USER, FLOAT, cht_fTranslationMultiplier) = 1.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_NONE, INDEX, cht_bEnable) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, plr_fFOV) = 90.0f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, FLOAT, plr_fFrontClipDistance) = 0.25f;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, INDEX, plr_bRenderPicked) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, INDEX, plr_bRenderPickedParticles) = 0;
VX_CONSOLE_VARIABLE(_cvlPlayer, CV_PERSISTENT | CV_USER, INDEX, plr_bOnlyTarro) = 0;

namespace {

// --- heads-up display resources ---
CFontData _fdHud;
// Runs parallel to HudTextureFiles: entry i holds the texture loaded from file name i.
CTextureObject _atoHud[HudTextureCount];

// --- handles of the shell's SetPlayerAppearance ---
struct AppearanceTarget {
  // Borrowed, not owned. The model has to be unregistered before it is destroyed, because
  // SetPlayerAppearance_Shell dereferences this pointer for as long as the entry exists.
  CModelObject *at_pmo;
  // Empty from registration until a shell call gives this entry's handle as iName.
  CTString at_strName;
};
std::map<INDEX, AppearanceTarget> _mapAppearanceTargets;
// Incremented before use, so the first handle is 1 and 0 stays free to mean "no name" in the shell
// call. Unregistering does not give a number back.
INDEX _iLastAppearanceHandle = 0;

using enum CPlayer::Component;

// Precaches the sounds first to last, every id between them included.
void PrecacheSounds(CDLLEntityClass &dec, CPlayer::Component eFirst, CPlayer::Component eLast) {
  // Relies on the order of the Component enumeration: an id inserted between the two ends is
  // precached without further change, while one added outside them needs its own range.
  for (ULONG ulId = eFirst; ulId <= eLast; ulId++)
    dec.PrecacheSound(ulId);
}

// The player view is precached with its owner: its class comes from the player's class component.
void PrecachePlayerView(CDLLEntityClass &decPlayer) {
  // A missing view component is passed over silently, and the rest of the player's precaching goes
  // on.
  CDLLEntityClass *pdecView = decPlayer.ClassForComponent(CLASS_PLAYER_VIEW);
  if (pdecView == nullptr) return;
  pdecView->PrecacheModel(CPlayerView::MODEL_AXIS);
  pdecView->PrecacheTexture(CPlayerView::TEXTURE_VECTOR);
}

// The model configuration reader's SetPlayerAppearance does the work.
INDEX CallModelConfigReader(CModelObject &mo, CPlayerCharacter *ppc, CTString &strName, INDEX bPreview) {
  return SetPlayerAppearance(&mo, ppc, strName, bPreview);
}

} // namespace

// Asset paths start with the engine's EFNM marker, and LoadHudResources passes MARKER_LENGTH so
// that it is left out of the file name. A path added without the marker would lose its first
// characters.
const char *const HudFontFile = "EFNMFonts\\Numbers3.fnt";
// The position in this list is the index given to GetHudTexture, so HSuper.tex is 0,
// SniperMask.tex is 37 and Tile.tex is 42. Adding or moving a file means changing the texture
// indices and HudTextureCount with it. Too many entries do not compile, but too few do: the
// remaining pointers would be null and reach CTFileName in the loading loop.
const char *const HudTextureFiles[HudTextureCount] = {
    "EFNMTexturesZT\\Interface\\HSuper.tex",
    "EFNMTexturesZT\\Interface\\Oxygen-2.tex",
    "EFNMTexturesZT\\Interface\\IBead.tex",
    "EFNMTexturesZT\\Interface\\ISkull.tex",
    "EFNMTexturesZT\\Interface\\IScore.tex",
    "EFNMTexturesZT\\Interface\\IHiScore.tex",
    "EFNMTexturesZT\\Interface\\IMessage.tex",
    "EFNMTexturesZT\\Interface\\IValue.tex",
    "EFNMTexturesZT\\Interface\\ArSmall.tex",
    "EFNMTexturesZT\\Interface\\ArMedium.tex",
    "EFNMTexturesZT\\Interface\\ArStrong.tex",
    "EFNMTexturesZT\\Interface\\AmShells.tex",
    "EFNMTexturesZT\\Interface\\AmBullets.tex",
    "EFNMTexturesZT\\Interface\\AmRockets.tex",
    "EFNMTexturesZT\\Interface\\AmGrenades.tex",
    "EFNMTexturesZT\\Interface\\AmFuelReservoir.tex",
    "EFNMTexturesZT\\Interface\\AmElectricity.tex",
    "EFNMTexturesZT\\Interface\\AmCannonBall.tex",
    "EFNMTexturesZT\\Interface\\AmSniperBullets.tex",
    "EFNMTexturesZT\\Interface\\AmGravixBomb.tex",
    "EFNMTexturesZT\\Interface\\WKnife.tex",
    "EFNMTexturesZT\\Interface\\WColt.tex",
    "EFNMTexturesZT\\Interface\\WSingleShotgun.tex",
    "EFNMTexturesZT\\Interface\\WDoubleShotgun.tex",
    "EFNMTexturesZT\\Interface\\WTommygun.tex",
    "EFNMTexturesZT\\Interface\\WMinigun.tex",
    "EFNMTexturesZT\\Interface\\WRocketLauncher.tex",
    "EFNMTexturesZT\\Interface\\WGrenadeLauncher.tex",
    "EFNMTexturesZT\\Interface\\WLaser.tex",
    "EFNMTexturesZT\\Interface\\WCannon.tex",
    "EFNMTexturesZT\\Interface\\WChainsaw.tex",
    "EFNMTexturesZT\\Interface\\WSniper.tex",
    "EFNMTexturesZT\\Interface\\WFlamer.tex",
    "EFNMTexturesZT\\Interface\\PInvisibility.tex",
    "EFNMTexturesZT\\Interface\\PInvulnerability.tex",
    "EFNMTexturesZT\\Interface\\PGravixDamage.tex",
    "EFNMTexturesZT\\Interface\\PGravixSpeed.tex",
    "EFNMTexturesZT\\Interface\\SniperMask.tex",
    "EFNMTexturesZT\\Interface\\SniperWheel.tex",
    "EFNMTexturesZT\\Interface\\SniperArrow.tex",
    "EFNMTexturesZT\\Interface\\SniperEye.tex",
    "EFNMTexturesZT\\Interface\\SniperLed.tex",
    "EFNMTextures\\Interface\\Tile.tex",
};

// Loads in two passes: first the font and every texture, then the HUD flags on the loaded data.
// The second pass calls GetData() without a check, which holds because a failed load ends in
// FatalError and does not get that far.
void LoadHudResources(void) {
  try {
    _fdHud.Load_t(CTFileName(HudFontFile, MARKER_LENGTH));
    for (INDEX i = 0; i < HudTextureCount; i++)
      _atoHud[i].SetData_t(CTFileName(HudTextureFiles[i], MARKER_LENGTH));
  } catch (const CTString &strError) {
    // The text goes through "%s" so that a percent sign in a file name or message is not read as a
    // format.
    FatalError("%s", strError.c_str());
  }
  for (CTextureObject &to : _atoHud)
    to.GetData()->Force(TEX_FORCE_HUD);
}

void ReleaseHudResources(void) {}

CFontData &GetHudFont(void) {
  return _fdHud;
}
// iTexture has to lie in 0 to 42, as it indexes the array directly. The object exists from the
// start but has texture data only after LoadHudResources.
CTextureObject &GetHudTexture(INDEX iTexture) {
  return _atoHud[iTexture];
}

// Keeps the address of mo, not a copy. Registering the same model twice gives two handles, each
// with its own name.
INDEX RegisterAppearanceModel(CModelObject &mo) {
  const INDEX iHandle = ++_iLastAppearanceHandle;
  _mapAppearanceTargets[iHandle] = AppearanceTarget{&mo, CTString()};
  return iHandle;
}

void UnregisterAppearanceModel(INDEX iHandle) {
  // Erasing an unknown handle does nothing, so a second call for the same handle is harmless.
  _mapAppearanceTargets.erase(iHandle);
}

CTString GetAppearanceName(INDEX iHandle) {
  auto it = _mapAppearanceTargets.find(iHandle);
  return it != _mapAppearanceTargets.end() ? it->second.at_strName : CTString();
}

// Every handle and slot is resolved before the reader is called, which is why a bad argument can
// return 0 with nothing changed.
INDEX SetPlayerAppearance_Shell(INDEX iModel, INDEX iPlayerSlot, INDEX iName, INDEX bPreview) {
  auto itModel = _mapAppearanceTargets.find(iModel);
  if (itModel == _mapAppearanceTargets.end()) return 0;
  // The end iterator stands for "no name wanted" and is tested again after the call.
  auto itName = _mapAppearanceTargets.end();
  // iName may equal iModel, which stores the name beside the model itself: with handle 3 for both,
  // GetAppearanceName(3) returns it afterwards. With iName 0 the name is dropped, even for the
  // model's own entry.
  if (iName != 0) {
    itName = _mapAppearanceTargets.find(iName);
    if (itName == _mapAppearanceTargets.end()) return 0;
  }
  CPlayerCharacter *ppc = nullptr;
  // Any negative slot means no character, and the reader then gets a null pointer. That form also
  // works without a world, whereas a slot of 0 or more needs a world and a player in that slot.
  if (iPlayerSlot >= 0) {
    CWorld *pwo = _pNetwork->ga_pwoWorld;
    CPlayerEntity *pen = pwo != nullptr ? pwo->GetPlayerEntity(iPlayerSlot) : nullptr;
    if (pen == nullptr) return 0;
    ppc = &pen->en_pcCharacter;
  }
  CTString strName;
  const INDEX iResult = CallModelConfigReader(*itModel->second.at_pmo, ppc, strName, bPreview);
  // The name is stored whatever iResult is, replacing the one from an earlier call.
  if (itName != _mapAppearanceTargets.end()) itName->second.at_strName = strName;
  return iResult;
}

void CPlayer_Precache(void) {
  CDLLEntityClass &dec = CPlayer_DLLClass;
  PrecachePlayerView(dec);
  // The sounds are listed as ranges of neighbouring ids, both ends included; ids that fall between
  // two ranges are not precached here. The female ranges follow the order of the first six, but
  // their last one runs on to SOUND_FEMALE_WALK_SNOW_R.
  PrecacheSounds(dec, SOUND_WATER_ENTER, SOUND_LAND);
  PrecacheSounds(dec, SOUND_DEATH, SOUND_DEATH_WATER);
  PrecacheSounds(dec, SOUND_WALK_WATER_L, SOUND_INHALE02);
  PrecacheSounds(dec, SOUND_WALK_SAND_L, SOUND_WALK_SAND_R);
  PrecacheSounds(dec, SOUND_WOUND_WEAK, SOUND_WOUND_STRONG);
  PrecacheSounds(dec, SOUND_WOUND_WATER, SOUND_BLOW_UP);
  PrecacheSounds(dec, SOUND_FEMALE_WATER_ENTER, SOUND_FEMALE_LAND);
  PrecacheSounds(dec, SOUND_FEMALE_DEATH, SOUND_FEMALE_DEATH_WATER);
  PrecacheSounds(dec, SOUND_FEMALE_WALK_WATER_L, SOUND_FEMALE_INHALE02);
  PrecacheSounds(dec, SOUND_FEMALE_WALK_SAND_L, SOUND_FEMALE_WALK_SAND_R);
  PrecacheSounds(dec, SOUND_FEMALE_WOUND_WEAK, SOUND_FEMALE_WOUND_STRONG);
  PrecacheSounds(dec, SOUND_FEMALE_WOUND_WATER, SOUND_FEMALE_WALK_SNOW_R);
  PrecacheSounds(dec, SOUND_SILENCE, SOUND_SNIPER_QUICK_ZOOM);
  // Basic effects are precached one type at a time, so an effect the player newly spawns needs its
  // own call here or an entry in the list at the end.
  dec.PrecacheClass(CLASS_BASIC_EFFECT, BET_TELEPORT);
  dec.PrecacheClass(CLASS_GRAVIX_BOMB, -1);
  // Models and textures are walked by id as the sounds are, so the order of the enumeration
  // decides what these two loops cover.
  for (ULONG ulId = MODEL_FLESH; ulId <= MODEL_CHEESE_BURGER; ulId++)
    dec.PrecacheModel(ulId);
  for (ULONG ulId = TEXTURE_FLESH_RED; ulId <= TEXTURE_ORANGE; ulId++)
    dec.PrecacheTexture(ulId);
  // The basic effects the player spawns: its blood, bubbles and the like.
  for (BasicEffectType betEffect : {BET_BLOODSPILL, BET_BLOODSTAIN, BET_BLOODSTAINGROW, BET_BLOODEXPLODE})
    dec.PrecacheClass(CLASS_BASIC_EFFECT, betEffect);
}

void CPlayer_ClassInitHook(void) {
  // The reset comes before the symbols are declared; placed later, it would overwrite whatever had
  // been set in the control state by then.
  _ctlControlState = ControlState{};
  DeclareControlSymbols();
  _cvlPlayer.DeclareAll();
  DeclareLibraryVariables();
  // The shell knows the function only by this text, and the cast to void * removes the compiler's
  // check, so the text and the signature of SetPlayerAppearance_Shell have to be changed together.
  // The shell's name leaves out the suffix, which the C++ function needs to stay apart from the
  // reader's SetPlayerAppearance.
  _pShell->DeclareSymbol("INDEX SetPlayerAppearance(INDEX, INDEX, INDEX, INDEX);",
                         (void *)&SetPlayerAppearance_Shell);

  InitPlayerWeaponsClass();
  LoadHudResources();
  CPlayer_Precache();
}

// ReleaseHudResources has an empty body, so this hook does no work of its own; the console
// variables, the shell function and the appearance handles are not touched here.
void CPlayer_ClassEndHook(void) {
  ReleaseHudResources();
}
