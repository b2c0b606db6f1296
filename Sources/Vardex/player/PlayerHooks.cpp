#include "player/PlayerHooks.h"

#include "player/ModelConfig.h"
#include "player/Player.h"
#include "player/PlayerControls.h"
#include "player/PlayerView.h"
#include "weapons/PlayerWeaponsHooks.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <map>

FLOAT plr_fSwimSoundDelay = 0.8f;
FLOAT plr_fDiveSoundDelay = 1.6f;
FLOAT plr_fWalkSoundDelay = 0.5f;
FLOAT plr_fRunSoundDelay = 0.3f;

FLOAT cli_fPredictPlayersRange = 0.0f;
FLOAT cli_fPredictItemsRange = 3.0f;
FLOAT cli_tmPredictFoe = 10.0f;
FLOAT cli_tmPredictAlly = 10.0f;
FLOAT cli_tmPredictEnemy = 10.0f;

INDEX hud_bShowAll = 1;
INDEX hud_bShowInfo = 1;
INDEX hud_bShowLatency = 0;
INDEX hud_iShowPlayers = -1;
INDEX hud_iSortPlayers = -1;
INDEX hud_bShowWeapon = 1;
INDEX hud_bShowMessages = 1;
INDEX hud_bShowMatchInfo = 1;
FLOAT hud_fScaling = 1.0f;
FLOAT hud_fOpacity = 0.9f;
FLOAT hud_tmWeaponsOnScreen = 3.0f;
FLOAT hud_tmLatencySnapshot = 1.0f;

FLOAT net_tmLatencyAvg = 0.0f;

FLOAT plr_fBreathingStrength = 0.0f;

INDEX cht_bKillFinalBoss = 0;
INDEX cht_bDebugFinalBoss = 0;
INDEX cht_bDumpFinalBossData = 0;
INDEX cht_bDebugFinalBossAnimations = 0;
INDEX cht_bDumpPlayerShading = 0;

FLOAT wpn_fRecoilSpeed[RecoilTableSize] = {};
FLOAT wpn_fRecoilLimit[RecoilTableSize] = {};
FLOAT wpn_fRecoilDampUp[RecoilTableSize] = {};
FLOAT wpn_fRecoilDampDn[RecoilTableSize] = {};
FLOAT wpn_fRecoilOffset[RecoilTableSize] = {};
FLOAT wpn_fRecoilFactorP[RecoilTableSize] = {};
FLOAT wpn_fRecoilFactorZ[RecoilTableSize] = {};

INDEX cht_bGod = 0;
INDEX cht_bFly = 0;
INDEX cht_bGhost = 0;
INDEX cht_bInvisible = 0;
INDEX cht_bGiveAll = 0;
INDEX cht_bKillAll = 0;
INDEX cht_bOpen = 0;
INDEX cht_bAllMessages = 0;
INDEX cht_bRefresh = 0;
INDEX cht_iGoToMarker = -1;
FLOAT cht_fTranslationMultiplier = 1.0f;
INDEX cht_bEnable = 0;

FLOAT plr_fFOV = 90.0f;
FLOAT plr_fFrontClipDistance = 0.25f;

INDEX plr_bRenderPicked = 0;
INDEX plr_bRenderPickedParticles = 0;

INDEX plr_bOnlyTarro = 0;

INDEX ent_bReportBrokenChains = 0;
FLOAT ent_tmZedovaIn = 0.5f;
FLOAT ent_tmZedovaOut = 0.75f;
FLOAT ent_tmZedovaFade = 0.5f;

FLOAT gfx_fEnvParticlesDensity = 1.0f;
FLOAT gfx_fEnvParticlesRange = 1.0f;

namespace {

struct Symbol {
  const char *strDeclaration;
  void *pvValue;
};

// In the order they are declared: movement sounds, prediction, display, latency, breathing, debugging,
// recoil, cheats, view, item display, appearance, entities, environment particles.
const Symbol _asymPlayer[] = {
    {"user FLOAT plr_fSwimSoundDelay;", &plr_fSwimSoundDelay},
    {"user FLOAT plr_fDiveSoundDelay;", &plr_fDiveSoundDelay},
    {"user FLOAT plr_fWalkSoundDelay;", &plr_fWalkSoundDelay},
    {"user FLOAT plr_fRunSoundDelay;", &plr_fRunSoundDelay},
    {"persistent user FLOAT cli_fPredictPlayersRange;", &cli_fPredictPlayersRange},
    {"persistent user FLOAT cli_fPredictItemsRange;", &cli_fPredictItemsRange},
    {"persistent user FLOAT cli_tmPredictFoe;", &cli_tmPredictFoe},
    {"persistent user FLOAT cli_tmPredictAlly;", &cli_tmPredictAlly},
    {"persistent user FLOAT cli_tmPredictEnemy;", &cli_tmPredictEnemy},
    {"INDEX hud_bShowAll;", &hud_bShowAll},
    {"user INDEX hud_bShowInfo;", &hud_bShowInfo},
    {"persistent user INDEX hud_bShowLatency;", &hud_bShowLatency},
    {"persistent user INDEX hud_iShowPlayers;", &hud_iShowPlayers},
    {"persistent user INDEX hud_iSortPlayers;", &hud_iSortPlayers},
    {"persistent user INDEX hud_bShowWeapon;", &hud_bShowWeapon},
    {"persistent user INDEX hud_bShowMessages;", &hud_bShowMessages},
    {"persistent user INDEX hud_bShowMatchInfo;", &hud_bShowMatchInfo},
    {"persistent user FLOAT hud_fScaling;", &hud_fScaling},
    {"persistent user FLOAT hud_fOpacity;", &hud_fOpacity},
    {"persistent user FLOAT hud_tmWeaponsOnScreen;", &hud_tmWeaponsOnScreen},
    {"persistent user FLOAT hud_tmLatencySnapshot;", &hud_tmLatencySnapshot},
    {"user const FLOAT net_tmLatencyAvg;", &net_tmLatencyAvg},
    {"persistent user FLOAT plr_fBreathingStrength;", &plr_fBreathingStrength},
    {"INDEX cht_bKillFinalBoss;", &cht_bKillFinalBoss},
    {"INDEX cht_bDebugFinalBoss;", &cht_bDebugFinalBoss},
    {"INDEX cht_bDumpFinalBossData;", &cht_bDumpFinalBossData},
    {"INDEX cht_bDebugFinalBossAnimations;", &cht_bDebugFinalBossAnimations},
    {"INDEX cht_bDumpPlayerShading;", &cht_bDumpPlayerShading},
    {"persistent user FLOAT wpn_fRecoilSpeed[17];", wpn_fRecoilSpeed},
    {"persistent user FLOAT wpn_fRecoilLimit[17];", wpn_fRecoilLimit},
    {"persistent user FLOAT wpn_fRecoilDampUp[17];", wpn_fRecoilDampUp},
    {"persistent user FLOAT wpn_fRecoilDampDn[17];", wpn_fRecoilDampDn},
    {"persistent user FLOAT wpn_fRecoilOffset[17];", wpn_fRecoilOffset},
    {"persistent user FLOAT wpn_fRecoilFactorP[17];", wpn_fRecoilFactorP},
    {"persistent user FLOAT wpn_fRecoilFactorZ[17];", wpn_fRecoilFactorZ},
    {"user INDEX cht_bGod;", &cht_bGod},
    {"user INDEX cht_bFly;", &cht_bFly},
    {"user INDEX cht_bGhost;", &cht_bGhost},
    {"user INDEX cht_bInvisible;", &cht_bInvisible},
    {"user INDEX cht_bGiveAll;", &cht_bGiveAll},
    {"user INDEX cht_bKillAll;", &cht_bKillAll},
    {"user INDEX cht_bOpen;", &cht_bOpen},
    {"user INDEX cht_bAllMessages;", &cht_bAllMessages},
    {"user INDEX cht_bRefresh;", &cht_bRefresh},
    {"user INDEX cht_iGoToMarker;", &cht_iGoToMarker},
    {"user FLOAT cht_fTranslationMultiplier;", &cht_fTranslationMultiplier},
    {"INDEX cht_bEnable;", &cht_bEnable},
    {"persistent user FLOAT plr_fFOV;", &plr_fFOV},
    {"persistent user FLOAT plr_fFrontClipDistance;", &plr_fFrontClipDistance},
    {"persistent user INDEX plr_bRenderPicked;", &plr_bRenderPicked},
    {"persistent user INDEX plr_bRenderPickedParticles;", &plr_bRenderPickedParticles},
    {"persistent user INDEX plr_bOnlyTarro;", &plr_bOnlyTarro},
    {"persistent user INDEX ent_bReportBrokenChains;", &ent_bReportBrokenChains},
    {"persistent user FLOAT ent_tmZedovaIn;", &ent_tmZedovaIn},
    {"persistent user FLOAT ent_tmZedovaOut;", &ent_tmZedovaOut},
    {"persistent user FLOAT ent_tmZedovaFade;", &ent_tmZedovaFade},
    {"persistent user FLOAT gfx_fEnvParticlesDensity;", &gfx_fEnvParticlesDensity},
    {"persistent user FLOAT gfx_fEnvParticlesRange;", &gfx_fEnvParticlesRange},
};

// --- heads-up display resources ---
CFontData _fdHud;
CTextureObject _atoHud[HudTextureCount];

// --- handles of the shell's SetPlayerAppearance ---
struct AppearanceTarget {
  CModelObject *at_pmo;
  CTString at_strName;
};
std::map<INDEX, AppearanceTarget> _mapAppearanceTargets;
INDEX _iLastAppearanceHandle = 0;

using enum CPlayer::Component;

// Precaches the sounds first to last, every id between them included.
void PrecacheSounds(CDLLEntityClass &dec, CPlayer::Component eFirst, CPlayer::Component eLast) {
  for (ULONG ulId = eFirst; ulId <= eLast; ulId++)
    dec.PrecacheSound(ulId);
}

// The player view is precached with its owner: its class comes from the player's class component.
void PrecachePlayerView(CDLLEntityClass &decPlayer) {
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

const char *const HudFontFile = "EFNMFonts\\Numbers3.fnt";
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

void LoadHudResources(void) {
  try {
    _fdHud.Load_t(CTFileName(HudFontFile, MARKER_LENGTH));
    for (INDEX i = 0; i < HudTextureCount; i++)
      _atoHud[i].SetData_t(CTFileName(HudTextureFiles[i], MARKER_LENGTH));
  } catch (const CTString &strError) {
    FatalError("%s", strError.c_str());
  }
  for (CTextureObject &to : _atoHud)
    to.GetData()->Force(0x40);
}

void ReleaseHudResources(void) {}

CFontData &GetHudFont(void) {
  return _fdHud;
}
CTextureObject &GetHudTexture(INDEX iTexture) {
  return _atoHud[iTexture];
}

INDEX RegisterAppearanceModel(CModelObject &mo) {
  const INDEX iHandle = ++_iLastAppearanceHandle;
  _mapAppearanceTargets[iHandle] = AppearanceTarget{&mo, CTString()};
  return iHandle;
}

void UnregisterAppearanceModel(INDEX iHandle) {
  _mapAppearanceTargets.erase(iHandle);
}

CTString GetAppearanceName(INDEX iHandle) {
  auto it = _mapAppearanceTargets.find(iHandle);
  return it != _mapAppearanceTargets.end() ? it->second.at_strName : CTString();
}

INDEX SetPlayerAppearance_Shell(INDEX iModel, INDEX iPlayerSlot, INDEX iName, INDEX bPreview) {
  auto itModel = _mapAppearanceTargets.find(iModel);
  if (itModel == _mapAppearanceTargets.end()) return 0;
  auto itName = _mapAppearanceTargets.end();
  if (iName != 0) {
    itName = _mapAppearanceTargets.find(iName);
    if (itName == _mapAppearanceTargets.end()) return 0;
  }
  CPlayerCharacter *ppc = nullptr;
  if (iPlayerSlot >= 0) {
    CWorld *pwo = _pNetwork->ga_pwoWorld;
    CPlayerEntity *pen = pwo != nullptr ? pwo->GetPlayerEntity(iPlayerSlot) : nullptr;
    if (pen == nullptr) return 0;
    ppc = &pen->en_pcCharacter;
  }
  CTString strName;
  const INDEX iResult = CallModelConfigReader(*itModel->second.at_pmo, ppc, strName, bPreview);
  if (itName != _mapAppearanceTargets.end()) itName->second.at_strName = strName;
  return iResult;
}

void CPlayer_Precache(void) {
  CDLLEntityClass &dec = CPlayer_DLLClass;
  PrecachePlayerView(dec);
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
  dec.PrecacheClass(CLASS_BASIC_EFFECT, 17);
  dec.PrecacheClass(CLASS_GRAVIX_BOMB, -1);
  for (ULONG ulId = MODEL_FLESH; ulId <= MODEL_CHEESE_BURGER; ulId++)
    dec.PrecacheModel(ulId);
  for (ULONG ulId = TEXTURE_FLESH_RED; ulId <= TEXTURE_ORANGE; ulId++)
    dec.PrecacheTexture(ulId);
  // The basic effects the player spawns: its blood, bubbles and the like.
  for (INDEX iEffect : {10, 11, 19, 12})
    dec.PrecacheClass(CLASS_BASIC_EFFECT, iEffect);
}

void CPlayer_ClassInitHook(void) {
  _ctlControlState = ControlState{};
  DeclareControlSymbols();
  for (const Symbol &sym : _asymPlayer)
    _pShell->DeclareSymbol(sym.strDeclaration, sym.pvValue);
  _pShell->DeclareSymbol("INDEX SetPlayerAppearance(INDEX, INDEX, INDEX, INDEX);",
                         (void *)&SetPlayerAppearance_Shell);

  InitPlayerWeaponsClass();
  LoadHudResources();
  CPlayer_Precache();
}

void CPlayer_ClassEndHook(void) {
  ReleaseHudResources();
}
