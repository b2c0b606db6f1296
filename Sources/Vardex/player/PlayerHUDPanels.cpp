// The heads-up display over the player's view: the weapon, the crosshair and the screen blend, then the
// status panels of the viewed player (or of a player the viewer snoops on): health, armour and ammunition
// at the bottom, bombs, the ammunition list and power-ups at the bottom right, the weapon strip after a
// selection, oxygen and the boss bar at the top, the player list, score, high score, messages and cheats.
#include "player/PlayerHUD.h"

#include "common/SessionProperties.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/EnemyCounter.h"
#include "player/PlayerHooks.h"
#include "presentation/MusicHolder.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Base/Shell.h>
#include <Engine/Graphics/Font.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

namespace {

// Own eyes is the only view kind that gets the chainsaw particles and the red of a wound. Third
// person only changes where RenderHUD takes the crosshair's placement from.
constexpr INDEX ViewOwnEyes = 0;
constexpr INDEX ViewThirdPerson = 3;
// Colours keep their alpha in the lowest byte, which these leave at zero. Code that puts text on
// the draw port itself, as DrawCheats does, has to add the alpha.
constexpr COLOR White = 0xFFFFFF00;
constexpr COLOR Red = 0xFF000000;
constexpr COLOR Gold = 0xFFD70000;
constexpr COLOR Green = 0x6CFF6C00;
constexpr COLOR Grey = 0xBFBFBF00;
constexpr COLOR SnoopBorder = 0xEE9C0000;
constexpr COLOR SnoopBorderDim = 0x9B4B0000;
constexpr FLOAT SnoopPulse = 0.933f;
// Positions are on a screen 640 units wide, and hfs_fUnit holds the pixels per unit. Rows at the
// right start here and grow to the left.
constexpr FLOAT RightMargin = 634.0f;
constexpr TIME BombFadeTime = 1.5f;
constexpr INDEX MaxBombs = 3;
constexpr TIME OxygenWarning = 30.0f;
constexpr TIME AnnounceTime = 3.0f;
constexpr TIME AnnounceFlyTime = 0.5f;

// Sizes of the panels' pieces at the current scale.
struct HudLayout {
  FLOAT hl_fCharWidth, hl_fUnit, hl_fAdvance, hl_fStep, hl_fHalf;
  // Offset from a panel's icon to the middle of its value frame of ctDigits digits.
  FLOAT ValueOffset(INDEX ctDigits) const {
    // Half the value frame plus the way from the icon's middle to the frame's left edge. At scale
    // 1 that way is 36 - 16 = 20, so icon and frame stand 4 units apart whatever the number of
    // digits.
    return hl_fCharWidth * (FLOAT)ctDigits / 2.0f + hl_fAdvance - hl_fHalf;
  }
};

// At scale 1 a panel is 32 units high, its neighbour in a row is 36 further on and the next row 40
// away. The result is a snapshot with no link to hfs_fScale, so a change of scale needs a new or
// rescaled layout.
HudLayout LayoutFor(FLOAT fScale) {
  const CFontData &fd = GetHudFont();
  const FLOAT fUnit = 32.0f * fScale;
  return HudLayout{(FLOAT)(fd.GetWidth() + fd.GetCharSpacing() + 1) * fScale, fUnit, 36.0f * fScale,
                   40.0f * fScale, fUnit / 2.0f};
}

CTString IntText(SLONG sl) {
  CTString str;
  str.PrintF("%d", (int)sl);
  return str;
}

// The icon's frame (moved by the jitter) and the value's frame of ctDigits digits beside it.
void PutPanelFrames(const HudLayout &hl, FLOAT fX, FLOAT fY, FLOAT fDX, FLOAT fDY, INDEX ctDigits,
                    COLOR colFrame) {
  PutHudFrame(fX + fDX, fY + fDY, hl.hl_fUnit, hl.hl_fUnit, colFrame);
  PutHudFrame(fX + hl.ValueOffset(ctDigits), fY, hl.hl_fCharWidth * (FLOAT)ctDigits, hl.hl_fUnit, colFrame);
}

// A value panel that does not shake: frames, the value in its colour and the icon.
void PutValuePanel(const HudLayout &hl, FLOAT fX, FLOAT fY, INDEX ctDigits, const CTString &strValue,
                   COLOR colFrame, COLOR colText, FLOAT fValue, INDEX iIcon, BOOL bBlink) {
  PutPanelFrames(hl, fX, fY, 0, 0, ctDigits, colFrame);
  PutHudValue(fX + hl.ValueOffset(ctDigits), fY, strValue, colText, fValue);
  PutHudIcon(fX, fY, &GetHudTexture(iIcon), White, fValue, bBlink);
}

// The transition colours are shared state and stay in force for later panels until they are set
// again, so a function that needs others must set them before it draws. The third colour lies
// halfway between gold and red.
void SetBigPanelColours(COLOR colLow) {
  SetTransitionColours(Green, Gold, LerpColor(Gold, Red, 0.5f), colLow, 0.5f, 0.25f);
}

// A whole of zero or less gives 0 instead of a division by zero. The result has no upper limit:
// Ratio(150, 100) is 1.5.
FLOAT Ratio(FLOAT fPart, FLOAT fWhole) {
  return fWhole > 0.0f ? fPart / fWhole : 0.0f;
}

CTextureObject *CurrentAmmoIcon(const CPlayerWeapons &plw) {
  // The index is clamped to the table, so a weapon number out of range reads the nearest entry and
  // not memory outside it. DrawCurrentAmmo and DrawWeaponStrip guard their lookups in the same
  // way.
  const INDEX iAmmo =
      HudWeaponTable[Clamp((INDEX)plw.m_iCurrentWeapon, (INDEX)0, HudWeaponCount - 1)].hwe_iAmmo;
  return iAmmo != HudNoAmmo ? HudAmmoTable[iAmmo].hae_ptoIcon : nullptr;
}

// Values come from pl, the record of what was last shown from plBook; the two differ when a
// predictor is drawn. The jitter moves only the icon and its frame, while the number and its frame
// stay put.
void DrawHealthAndArmour(CPlayer &pl, CPlayer &plBook, const HudLayout &hl, FLOAT fBottom) {
  const COLOR colBorder = _hfsHud.hfs_colBorder;
  const FLOAT fX = hl.hl_fHalf + 6.0f;
  FLOAT fDX, fDY;

  const FLOAT fHealth = std::max(pl.GetHealth(), 0.0f);
  FLOAT fValue = fHealth / 100.0f;
  SetBigPanelColours(Red);
  FLOAT fY = fBottom - hl.hl_fHalf;
  COLOR colText =
      JitterHudPanel(5.0f, (INDEX)fHealth, plBook.m_iShownHealth, plBook.m_tmHealthChanged, fDX, fDY);
  PutPanelFrames(hl, fX, fY, fDX, fDY, 3, colBorder);
  // Rounded up, so any health above zero shows as at least 1: 0.4 reads 1.
  PutHudValue(fX + hl.ValueOffset(3), fY, IntText((SLONG)std::ceil(fHealth)), colText, fValue);
  PutHudIcon(fX + fDX, fY + fDY, &GetHudTexture(HT_HEALTH), White, fValue, TRUE);

  if (pl.m_fArmor <= 0.0f) return;
  const FLOAT fArmour = pl.m_fArmor;
  fValue = fArmour / 100.0f;
  SetBigPanelColours(Grey);
  fY = fBottom - (hl.hl_fStep + hl.hl_fHalf);
  JitterHudPanel(3.0f, (INDEX)fArmour, plBook.m_iShownArmor, plBook.m_tmArmorChanged, fDX, fDY);
  PutPanelFrames(hl, fX, fY, fDX, fDY, 3, colBorder);
  PutHudValue(fX + hl.ValueOffset(3), fY, IntText((SLONG)std::ceil(fArmour)), 0, fValue);
  // The half points leave small fractions above a limit with the lesser icon: 50.4 still gives
  // HT_ARMOR_SMALL, although the number beside it, rounded up, reads 51.
  const INDEX iIcon = fArmour <= 50.5f    ? HT_ARMOR_SMALL
                      : fArmour <= 100.5f ? HT_ARMOR_MEDIUM
                                          : HT_ARMOR_STRONG;
  PutHudIcon(fX + fDX, fY + fDY, &GetHudTexture(iIcon), White, fValue, FALSE);
}

void DrawCurrentAmmo(const CPlayerWeapons &plw, CPlayer &plBook, const HudLayout &hl, FLOAT fBottom) {
  const COLOR colBorder = _hfsHud.hfs_colBorder;
  const HudWeaponEntry &hwe =
      HudWeaponTable[Clamp((INDEX)plw.m_iCurrentWeapon, (INDEX)0, HudWeaponCount - 1)];
  // A weapon that uses ammunition gets its icon, the count and perhaps the ammunition's icon. A
  // weapon without ammunition, or any weapon when ammunition is unlimited, gets its icon alone,
  // since there is no count to show.
  if (hwe.hwe_iAmmo != HudNoAmmo && !GetSP()->sp_bUnlimitedAmmo) {
    const INDEX iAmmo = plw.GetAmmo();
    const FLOAT fValue = Ratio((FLOAT)iAmmo, (FLOAT)plw.GetMaxAmmo());
    SetTransitionColours(Green, Gold, LerpColor(Gold, Red, 0.5f), Red, 0.3f, 0.15f);
    // Above scale 1 the ammunition's icon is dropped and the blink flag goes to the weapon's icon
    // instead, so just one of the two is ever asked to blink.
    const BOOL bAmmoIcon = _hfsHud.hfs_fScale <= 1.0f;
    const FLOAT fX = hl.hl_fHalf + 175.0f, fY = fBottom - hl.hl_fHalf;
    const FLOAT fG = hl.ValueOffset(3);
    FLOAT fDX, fDY;
    JitterHudPanel(4.0f, iAmmo, plBook.m_iShownAmmo, plBook.m_tmAmmoChanged, fDX, fDY);
    PutPanelFrames(hl, fX, fY, fDX, fDY, 3, colBorder);
    if (bAmmoIcon) {
      PutHudFrame(fX + 2.0f * fG, fY, hl.hl_fUnit, hl.hl_fUnit, colBorder);
      PutHudIcon(fX + 2.0f * fG, fY, HudAmmoTable[hwe.hwe_iAmmo].hae_ptoIcon, White, fValue, TRUE);
    }
    PutHudValue(fX + fG, fY, IntText(iAmmo), 0, fValue);
    PutHudIcon(fX + fDX, fY + fDY, hwe.hwe_ptoIcon, White, fValue, !bAmmoIcon);
  } else if (hwe.hwe_ptoIcon != nullptr) {
    const FLOAT fX = 205.0f + hl.hl_fHalf, fY = fBottom - hl.hl_fHalf;
    PutHudFrame(fX, fY, hl.hl_fUnit, hl.hl_fUnit, colBorder);
    PutHudIcon(fX, fY, hwe.hwe_ptoIcon, White, 1.0f, FALSE);
  }
}

// A small panel of the bottom right: frame, icon and an upright bar beside the icon.
void PutSmallPanel(const HudLayout &hlSmall, FLOAT fX, FLOAT fY, CTextureObject *pto, COLOR colFrame,
                   COLOR colIcon, COLOR colBar, FLOAT fValue, BOOL bBlink) {
  PutHudFrame(fX, fY, hlSmall.hl_fUnit, hlSmall.hl_fUnit, colFrame);
  PutHudIcon(fX, fY, pto, colIcon, fValue, bBlink);
  // At full scale the small unit is 25.6 and its half 12.8, so the bar stands 8.96 to the right of
  // the icon's middle, 5 wide and 23 high after truncation, inside the frame.
  PutHudBar(fX + hlSmall.hl_fHalf * 0.7f, fY, (INDEX)(hlSmall.hl_fUnit / 5.0f),
            (INDEX)(hlSmall.hl_fUnit - 2.0f), 4, colBar, fValue);
}

// Each row is filled from the right margin leftwards, and fX moves on only after a panel was
// drawn, so what the player lacks leaves no gap. The scale in _hfsHud is still reduced on return;
// RenderPlayerHud has to put it back.
void DrawSmallPanels(CPlayer &pl, const CPlayerWeapons &plw, const HudLayout &hl, FLOAT fBottom) {
  SetBigPanelColours(Red);
  _hfsHud.hfs_fScale = std::max(_hfsHud.hfs_fScale * 0.8f, 0.5f);
  const HudLayout hlSmall{hl.hl_fCharWidth * 0.8f, hl.hl_fUnit * 0.8f, hl.hl_fAdvance * 0.8f,
                          hl.hl_fStep * 0.8f, hl.hl_fHalf * 0.8f};
  FLOAT fX = RightMargin - hlSmall.hl_fHalf;
  const FLOAT fY = fBottom - hlSmall.hl_fHalf;
  // Has to come before the ammunition loop reads the table. DrawWeaponStrip reads the same tables
  // later in the frame and relies on this call.
  RefreshHudTables();

  // Bombs: for a moment after one went off, the panel shows it still and fades to red.
  const TIME tmLerped = _pTimer->GetLerpedCurrentTick();
  // While a bomb fades it is added back to the count: with one left the panel shows 2 of 3, and
  // with none left it still shows 1 for a second and a half. The cap keeps the bar from passing
  // full.
  INDEX ctBombs = pl.m_iBombs;
  const BOOL bFading = tmLerped < pl.m_tmLastBomb + BombFadeTime;
  if (bFading) ctBombs = std::min(ctBombs + 1, MaxBombs);
  if (ctBombs > 0) {
    const FLOAT fValue = (FLOAT)ctBombs / (FLOAT)MaxBombs;
    COLOR colFrame = _hfsHud.hfs_colBorder, colIcon = White;
    COLOR colBar = ctBombs == 1 ? Red : _hfsHud.hfs_colAccent;
    if (bFading) {
      // Runs from 0 when the bomb went off to 1 at the end of the fade; after 0.75 seconds all
      // three colours are halfway to red.
      const FLOAT fFade = (tmLerped - pl.m_tmLastBomb) / BombFadeTime;
      colFrame = LerpColor(colFrame, Red, fFade);
      colIcon = LerpColor(colIcon, Red, fFade);
      colBar = LerpColor(colBar, Red, fFade);
    }
    PutSmallPanel(hlSmall, fX, fY, &GetHudTexture(HT_BOMB), colFrame, colIcon, colBar, fValue, FALSE);
    fX -= hlSmall.hl_fAdvance;
  }

  if (!GetSP()->sp_bUnlimitedAmmo) {
    const CTextureObject *ptoCurrent = CurrentAmmoIcon(plw);
    // Goes backwards because the panels are placed from right to left, which puts the first entry
    // of HudAmmoOrder leftmost.
    for (INDEX i = HudAmmoCount - 1; i >= 0; i--) {
      HudAmmoEntry &hae = HudAmmoTable[HudAmmoOrder[i]];
      // An empty type disappears only if hae_ulCarried is zero as well. Otherwise its panel stays,
      // with the icon dimmed unless it belongs to the current weapon.
      if (hae.hae_iCount == 0 && hae.hae_ulCarried == 0) continue;
      const COLOR colIcon = hae.hae_iCount == 0 && hae.hae_ptoIcon != ptoCurrent ? 0x5F5F5F00 : White;
      const FLOAT fValue = Ratio((FLOAT)hae.hae_iCount, (FLOAT)hae.hae_iMax);
      FLOAT fDX, fDY;
      const COLOR colBar =
          JitterHudPanel(4.0f, hae.hae_iCount, hae.hae_iLastCount, hae.hae_tmChanged, fDX, fDY);
      // Only the vertical part of the jitter is used, so a shaking panel does not slide into its
      // neighbours in the row.
      PutSmallPanel(hlSmall, fX, fY + fDY, hae.hae_ptoIcon, _hfsHud.hfs_colBorder, colIcon, colBar, fValue,
                    FALSE);
      fX -= hlSmall.hl_fAdvance;
    }
  }

  // Power-ups, a row higher; the warning sounds in step with the icon's blinking.
  SetTransitionColours(Green, Gold, LerpColor(Gold, Red, 0.5f), Red, 0.66f, 0.33f);
  fX = RightMargin - hlSmall.hl_fHalf;
  const FLOAT fPowerY = fBottom - hlSmall.hl_fUnit - hlSmall.hl_fAdvance;
  // Both arrays must keep the order of the textures that follow HT_POWERUP_FIRST, since one index
  // picks the end time, the duration and the icon.
  const TIME atmUntil[4] = {pl.m_tmInvisibleUntil, pl.m_tmInvulnerableUntil, pl.m_tmDamageBoostUntil,
                            pl.m_tmSpeedBoostUntil};
  const TIME atmDuration[4] = {pl.m_tmInvisibleDuration, pl.m_tmInvulnerableDuration,
                               pl.m_tmDamageBoostDuration, pl.m_tmSpeedBoostDuration};
  const TIME tmNow = _hfsHud.hfs_tmNow;
  for (INDEX i = 0; i < 4; i++) {
    const TIME tmLeft = atmUntil[i] - tmNow;
    if (tmLeft <= 0.0f) continue;
    const FLOAT fValue = Ratio(tmLeft, atmDuration[i]);
    PutSmallPanel(hlSmall, fX, fPowerY, &GetHudTexture(HT_POWERUP_FIRST + i), _hfsHud.hfs_colBorder, White, 0,
                  fValue, TRUE);
    // True when the current tick lies in an odd quarter of a second and the last drawn tick did
    // not. Going from 10.20 to 10.25 the truncated products change from 40 to 41 and the sound
    // plays; later frames of that quarter are silent, and the next sound comes at 10.75.
    if (fValue <= _htsHud.hts_fLowMedium / 2.0f && ((SLONG)(tmNow * 4.0f) & 1) &&
        !((SLONG)(_hfsHud.hfs_tmLast * 4.0f) & 1)) {
      pl.PlayPowerUpSound();
    }
    fX -= hlSmall.hl_fAdvance;
  }
}

// The double colt shares the colt's icon and would show it twice. Counting and drawing in
// DrawWeaponStrip must use this same test, or the row would start in the wrong place for its
// length.
BOOL InWeaponStrip(const HudWeaponEntry &hwe) {
  return hwe.hwe_ulCarried != 0 && hwe.hwe_iType != WEAPON_NONE && hwe.hwe_iType != WEAPON_DOUBLECOLT;
}

void DrawWeaponStrip(const CPlayerWeapons &plw, const HudLayout &hl, FLOAT fBottom) {
  // This corrects the setting itself, not a copy. At 0 the test below succeeds from the moment of
  // selection, so the strip stays off.
  hud_tmWeaponsOnScreen = Clamp(hud_tmWeaponsOnScreen, 0.0f, 10.0f);
  if (_hfsHud.hfs_tmNow - plw.m_tmWeaponSelect >= hud_tmWeaponsOnScreen) return;
  INDEX ctSlots = 0;
  for (INDEX i = 1; i < HudWeaponCount; i++)
    if (InWeaponStrip(HudWeaponTable[i])) ctSlots++;
  const FLOAT fY = fBottom - hl.hl_fHalf - 3.0f * hl.hl_fStep;
  // Three weapons at scale 1 give 320 - (3 * 36 - 16) / 2 = 274 for the middle of the first slot;
  // the others follow at 310 and 346.
  FLOAT fX = 320.0f - ((FLOAT)ctSlots * hl.hl_fAdvance - hl.hl_fHalf) / 2.0f;
  const CTextureObject *ptoWanted =
      HudWeaponTable[Clamp((INDEX)plw.m_iWantedWeapon, (INDEX)0, HudWeaponCount - 1)].hwe_ptoIcon;
  for (const INDEX iWeapon : HudWeaponOrder) {
    const HudWeaponEntry &hwe = HudWeaponTable[iWeapon];
    if (!InWeaponStrip(hwe)) continue;
    COLOR colFrame = _hfsHud.hfs_colBorder, colIcon = 0xCCDDFF00;
    // The order of these two tests matters: an empty weapon goes dark, but the wanted one lights
    // up even when it is empty.
    if (hwe.hwe_iAmmo != HudNoAmmo && HudAmmoTable[hwe.hwe_iAmmo].hae_iCount == 0)
      colFrame = colIcon = 0x22334400;
    // The colt's slot lights up for the double colt too: they share the icon.
    if (hwe.hwe_ptoIcon == ptoWanted) colFrame = colIcon = 0xFFCC0000;
    PutHudFrame(fX, fY, hl.hl_fUnit, hl.hl_fUnit, colFrame);
    PutHudIcon(fX, fY, hwe.hwe_ptoIcon, colIcon, 1.0f, FALSE);
    fX += hl.hl_fAdvance;
  }
}

// The long bar of the top row: oxygen or the boss's health.
void PutTopBar(const HudLayout &hl, FLOAT fX, FLOAT fY, FLOAT fLength, FLOAT fFill, INDEX iIcon, FLOAT fValue,
               BOOL bBlink) {
  // Works like HudLayout::ValueOffset, with the frame's width counted in units instead of digits.
  // For a length of 4 at half scale it is 32 + 18 - 8 = 42.
  const FLOAT fG = hl.hl_fUnit * fLength / 2.0f + hl.hl_fAdvance - hl.hl_fHalf;
  PutHudFrame(fX, fY, hl.hl_fUnit, hl.hl_fUnit, _hfsHud.hfs_colBorder);
  PutHudFrame(fX + fG, fY, hl.hl_fUnit * fLength, hl.hl_fUnit, _hfsHud.hfs_colBorder);
  PutHudBar(fX + fG, fY, (INDEX)(hl.hl_fUnit * fLength * fFill), (INDEX)(hl.hl_fUnit * 0.9375f), 1, 0,
            fValue);
  PutHudIcon(fX, fY, &GetHudTexture(iIcon), White, fValue, bBlink);
}

// The boss's health, or the enemies a counter still waits for; 0 for no bar.
FLOAT BossValue(const CEntity *penMusic) {
  FLOAT fValue = 0.0f;
  const CMusicHolder *penHolder = VX_AS(CMusicHolder, penMusic);
  if (penHolder == nullptr) return fValue;
  const CEnemyBase *penBoss = VX_AS(CEnemyBase, penHolder->m_penBoss);
  if (penBoss != nullptr && (penBoss->GetFlags() & ENF_ALIVE))
    fValue = Ratio(penBoss->GetHealth(), penBoss->m_fMaxHealth);
  const CEnemyCounter *penCounter = VX_AS(CEnemyCounter, penHolder->m_penCounter);
  // A counter with enemies left takes precedence over a living boss: with the boss at 0.8 and 5 of
  // 20 enemies to go, the bar shows 0.25.
  if (penCounter != nullptr && penCounter->m_iCount > 0)
    fValue = Ratio((FLOAT)penCounter->m_iCount, (FLOAT)penCounter->m_iCountFrom);
  return fValue;
}

void DrawTopBars(CPlayer &pl, const HudLayout &hl) {
  FLOAT fY = 6.0f + hl.hl_fUnit + hl.hl_fStep;
  // With breath for 60 seconds and the last one taken 40 seconds ago, 20 remain; that is below the
  // warning limit and fills the bar to 20 / 30, about 0.67. Once the air has run out the value
  // turns negative, hence the lower limit on the ratio.
  const TIME tmAir = pl.en_tmMaxHoldBreath - (_hfsHud.hfs_tmNow - pl.en_tmLastBreathed);
  if (pl.IsConnected() && (pl.GetFlags() & ENF_ALIVE) && tmAir < OxygenWarning) {
    SetBigPanelColours(Red);
    PutTopBar(hl, 280.0f, fY, 4.0f, 0.975f, HT_OXYGEN, std::max(tmAir / OxygenWarning, 0.0f), TRUE);
    fY += hl.hl_fStep;
  }
  if (pl.m_penMusic == nullptr) return;
  const FLOAT fValue = BossValue(pl.m_penMusic.get());
  if (!(fValue > 0.0f)) return;
  SetTransitionColours(Green, Green, Gold, Red, 0.5f, 0.25f);
  PutTopBar(hl, 184.0f, fY, 16.0f, 0.995f, HT_HEALTH, fValue, FALSE);
}

void DrawLatency(const CPlayer &pl) {
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  if (hud_bShowLatency) {
    const FLOAT fTextScale = (_hfsHud.hfs_fUnit + 1.0f) / 2.0f;
    _pfdDisplayFont->SetFixedWidth();
    pdp->SetFont(_pfdDisplayFont);
    pdp->SetTextScaling(fTextScale);
    pdp->SetTextCharSpacing((PIX)(-2.0f * fTextScale));
    CTString strLatency;
    strLatency.PrintF("%4.0fms", (double)(pl.m_tmAverageLatency * 1000.0f));
    const PIX pixY = (PIX)_hfsHud.hfs_fHeight -
                     (PIX)((FLOAT)_pfdDisplayFont->GetHeight() * fTextScale + fTextScale + 1.0f);
    pdp->PutTextR(strLatency, (PIX)_hfsHud.hfs_fWidth, pixY, 0xFFFFFFFF);
  }
  // Done even when the latency is hidden: DrawPlayerList leaves the display font selected, and the
  // panels that follow need the HUD's own font and spacing.
  _pfdDisplayFont->SetVariableWidth();
  pdp->SetFont(&GetHudFont());
  pdp->SetTextCharSpacing(1);
}

void DrawTopLeft(const CPlayer &pl, const HudLayout &hl, const HudListResult &hlr) {
  INDEX ctDigits = 8;
  // Score and mana are the starting choice. Frag games replace both, and cooperative games replace
  // the score with the sum DrawPlayerList gathered, so the list has to be handled before this
  // panel.
  SLONG slFirst = pl.m_statsGame.iScore, slSecond = pl.m_iMana;
  if (HudFragGame()) {
    slFirst = pl.m_statsGame.iKills;
    slSecond = pl.m_statsGame.iDeaths;
    if (!hud_bShowMatchInfo) ctDigits = 4;
  } else if (HudCoopGame()) {
    slFirst = hlr.hlr_iCoopScore;
  }
  const FLOAT fX = 6.0f + hl.hl_fHalf;
  PutValuePanel(hl, fX, fX, ctDigits, IntText(slFirst), _hfsHud.hfs_colBorder, hlr.hlr_colLeader1, 1.0f,
                HT_FRAGS, FALSE);
  if (!GetSP()->sp_bCoopGame) {
    PutValuePanel(hl, fX, 6.0f + hl.hl_fStep + hl.hl_fHalf, ctDigits, IntText(slSecond),
                  _hfsHud.hfs_colBorder, hlr.hlr_colLeader2, 1.0f, HT_DEATHS, FALSE);
  }
}

void DrawHighScoreAndMessages(const CPlayer &pl, const HudLayout &hl) {
  if (!HudSoloGame() && !HudCoopGame()) return;
  const INDEX iScore = pl.m_statsGame.iScore;
  const BOOL bBeaten = iScore > pl.m_iHiScoreTarget;
  // Red when beaten, from whichever transition set is in force.
  PutValuePanel(hl, 320.0f - hl.hl_fUnit - hl.hl_fCharWidth * 8.0f / 2.0f, 6.0f + hl.hl_fHalf, 8,
                IntText(std::max(pl.m_iHiScoreTarget, iScore)), _hfsHud.hfs_colBorder,
                PickTransitionColour(bBeaten ? 0.0f : 1.0f), 1.0f, HT_HISCORE, FALSE);

  if (!hud_bShowMessages || pl.m_ctUnreadMessages <= 0) return;
  FLOAT fX = RightMargin - hl.hl_fHalf - hl.hl_fAdvance - hl.hl_fCharWidth * 4.0f;
  FLOAT fY = 6.0f + hl.hl_fHalf;
  COLOR col = _hfsHud.hfs_colBorder;
  if (HudSoloGame()) {
    // A new message flies the panel out from the corner and back.
    const TIME tmSince = _pTimer->GetLerpedCurrentTick() - pl.m_tmAnnounceStarted;
    if (tmSince > 0.0f && tmSince < AnnounceTime) {
      // The panel takes half a second out, holds for two and takes half a second back: the ratio
      // is 0.5 at 0.25 seconds, 1 at 1.5 and 0.5 again at 2.75, from (3 - 2.75) / 0.5.
      FLOAT fRatio = 1.0f;
      if (tmSince < AnnounceFlyTime)
        fRatio = tmSince / AnnounceFlyTime;
      else if (tmSince > AnnounceTime - AnnounceFlyTime)
        fRatio = (AnnounceTime - tmSince) / AnnounceFlyTime;
      fY += hl.hl_fAdvance * 5.0f * fRatio;
      fX -= hl.hl_fAdvance * 15.0f * fRatio;
      // The mask clears the alpha byte, which blending with 0xFFFFFFFF fills.
      col = LerpColor(col, 0xFFFFFFFF, fRatio) & 0xFFFFFF00;
    }
  }
  PutPanelFrames(hl, fX, fY, 0, 0, 4, col);
  PutHudValue(fX + hl.ValueOffset(4), fY, IntText(pl.m_ctUnreadMessages), col, 0.0f);
  PutHudIcon(fX, fY, &GetHudTexture(HT_MESSAGE), White, 0.0f, TRUE);
}

void DrawCheats() {
  if (GetSP()->sp_iSessionKind != 1) return;
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  pdp->SetFont(_pfdConsoleFont);
  pdp->SetTextScaling(1.0f);
  // The sine swings the alpha between 32 and 224, which fits its byte without wrapping, so the
  // text pulses but does not vanish.
  const ULONG ulAlpha = (ULONG)(SLONG)(std::sin(_hfsHud.hfs_tmNow * 16.0f) * 96.0f + 128.0f) & 0xFF;
  const COLOR col = (_hfsHud.hfs_colAccent & 0xFFFFFF00) | ulAlpha;
  const struct {
    BOOL bOn;
    const char *strName;
  } aCheats[] = {{cht_fTranslationMultiplier > 1.0f, "turbo"},
                 {cht_bInvisible != 0, "invisible"},
                 {cht_bGhost != 0, "ghost"},
                 {cht_bFly != 0, "fly"},
                 {cht_bGod != 0, "god"}};
  // Counts only the cheats that are on, upwards from the bottom edge, so the lines leave no gaps.
  INDEX iLine = 1;
  for (const auto &cheat : aCheats) {
    if (!cheat.bOn) continue;
    pdp->PutTextR(cheat.strName, (PIX)_hfsHud.hfs_fWidth - 1,
                  (PIX)_hfsHud.hfs_fHeight - iLine * _pfdConsoleFont->GetHeight(), col);
    iLine++;
  }
}

} // namespace

void RenderPlayerHud(CPlayer *pen, CDrawPort *pdp, BOOL bSnooping, CPlayer *penOwn) {
  // A null player is a normal case here: RenderHUD passes one when the snooped pointer holds no
  // CPlayer.
  if (pen == nullptr || pdp == nullptr || (pen->GetFlags() & ENF_DELETED)) return;
  if (bSnooping && penOwn == nullptr) return;
  // A predictor draws its own values, but the shaking is the predicted player's.
  CPlayer *penBook = pen;
  if (pen->IsPredictor()) penBook = dynamic_cast<CPlayer *>(pen->GetPredicted());
  if (penBook == nullptr) return;
  // May be null. Then the ammunition, bombs, power-ups and weapon strip are left out, while
  // health, armour and the top of the screen are still drawn.
  CPlayerWeapons *penWeapons = pen->GetPlayerWeapons();

  // Both settings are corrected in place. The lower limit on the scaling also keeps the division
  // for fTop further down away from zero.
  hud_fOpacity = Clamp(hud_fOpacity, 0.1f, 1.0f);
  hud_fScaling = Clamp(hud_fScaling, 0.5f, 1.2f);
  // The drawing functions take the player's draw port, scale, colours and time from _hfsHud, so it
  // must be filled before the first panel is drawn.
  _hfsHud.hfs_penPlayer = pen;
  _hfsHud.hfs_penWeapons = penWeapons;
  _hfsHud.hfs_penOwnWeapons = penOwn != nullptr ? penOwn->GetPlayerWeapons() : nullptr;
  _hfsHud.hfs_pdp = pdp;
  _hfsHud.hfs_fWidth = (FLOAT)pdp->GetWidth();
  _hfsHud.hfs_fHeight = (FLOAT)pdp->GetHeight();
  _hfsHud.hfs_fUnit = _hfsHud.hfs_fWidth / 640.0f;
  _hfsHud.hfs_fScale = hud_fScaling;
  _hfsHud.hfs_ulAlpha = (ULONG)std::lround(hud_fOpacity * 255.0f);
  _hfsHud.hfs_colBorder = HudBorderColour;
  _hfsHud.hfs_colAccent = HudAccentColour;
  _hfsHud.hfs_tmNow = _pTimer->CurrentTick();

  // A snooped display blinks and pulses five times a second.
  if (bSnooping) {
    _hfsHud.hfs_colBorder = SnoopBorder;
    if ((SLONG)(_hfsHud.hfs_tmNow * 5.0f) & 1) {
      _hfsHud.hfs_colBorder = SnoopBorderDim;
      _hfsHud.hfs_fScale *= SnoopPulse;
    }
  }

  // The overlay depends on the viewer's own weapon and not on that of the player shown, so it
  // remains while snooping. Drawn first, it lies under the panels.
  const CPlayerWeapons *penOwnWeapons = _hfsHud.hfs_penOwnWeapons;
  if (penOwnWeapons != nullptr && penOwnWeapons->m_iCurrentWeapon == WEAPON_SNIPER &&
      penOwnWeapons->m_bSniping) {
    DrawSniperOverlay();
  }

  pdp->SetFont(&GetHudFont());
  HudLayout hl = LayoutFor(_hfsHud.hfs_fScale);
  const FLOAT fBottom = (FLOAT)(SLONG)(HudScreenHeight() - 6.0f);

  DrawHealthAndArmour(*pen, *penBook, hl, fBottom);
  if (penWeapons != nullptr) {
    DrawCurrentAmmo(*penWeapons, *penBook, hl, fBottom);
    DrawSmallPanels(*pen, *penWeapons, hl, fBottom);
    // DrawSmallPanels left the scale reduced. It returns to the setting, without the snooping
    // pulse, and the layout is rebuilt so that both agree for the weapon strip.
    _hfsHud.hfs_fScale = hud_fScaling;
    hl = LayoutFor(_hfsHud.hfs_fScale);
    DrawWeaponStrip(*penWeapons, hl, fBottom);
  }

  // The top of the screen is drawn at half the scale, but never below half size.
  _hfsHud.hfs_fScale = hud_fScaling;
  // A factor on the current scale: 0.6 / 1.2 = 0.5 at scale 1.2, 0.5 / 0.8 = 0.625 at 0.8, and 1
  // at 0.5, where nothing is reduced any more.
  const FLOAT fTop = std::max(_hfsHud.hfs_fScale * 0.5f, 0.5f) / _hfsHud.hfs_fScale;
  _hfsHud.hfs_fScale *= fTop;
  hl = HudLayout{hl.hl_fCharWidth * fTop, hl.hl_fUnit * fTop, hl.hl_fAdvance * fTop, hl.hl_fStep * fTop,
                 hl.hl_fHalf * fTop};
  DrawTopBars(*pen, hl);

  HudListResult hlr;
  if (!HudSoloGame()) hlr = DrawPlayerList(*pen, hl.hl_fUnit);
  DrawLatency(*pen);
  DrawTopLeft(*pen, hl, hlr);
  DrawHighScoreAndMessages(*pen, hl);
  DumpStateStack();
  DrawCheats();
  // Must stay last: the power-up sound in DrawSmallPanels compares the current tick with that of
  // the previous drawing.
  _hfsHud.hfs_tmLast = _hfsHud.hfs_tmNow;
}

void CPlayer::RenderHUD(CPerspectiveProjection3D &prProjection, CDrawPort *pdp, FLOAT3D vViewerLightDirection,
                        COLOR colViewerLight, COLOR colViewerAmbient, BOOL bRenderWeapon, INDEX iEye) {
  if (pdp == nullptr) return;
  // Saved before the projection is handed to RenderWeaponModel, so that the particles are drawn
  // from the original viewpoint even if that call moves the viewer.
  const CPlacement3D plViewOld = prProjection.ViewerPlacementR();
  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  const BOOL bSniping = penWeapons != nullptr && penWeapons->m_bSniping;

  if (penWeapons != nullptr && hud_bShowWeapon && _pShell->GetINDEX("gfx_bRenderModels") && !bSniping) {
    penWeapons->RenderWeaponModel(prProjection, pdp, vViewerLightDirection, colViewerLight, colViewerAmbient,
                                  bRenderWeapon, iEye);
  }

  if (m_iViewKind == ViewOwnEyes) {
    prProjection.ViewerPlacementL() = plViewOld;
    prProjection.Prepare();
    CAnyProjection3D apr;
    apr = prProjection;
    Stereo_AdjustProjection(apr, iEye, 1.0f);
    Particle_PrepareSystem(pdp, apr);
    Particle_PrepareEntity(2.0f, FALSE, FALSE, this);
    RenderChainsawParticles(FALSE);
    Particle_EndSystem(TRUE);
  }

  CPlacement3D plCrosshair;
  if (m_iViewKind == ViewOwnEyes) {
    plCrosshair = en_plViewpoint;
    plCrosshair.RelativeToAbsolute(GetPlacement());
  } else if (m_iViewKind == ViewThirdPerson && m_penThirdPersonView != nullptr) {
    plCrosshair = m_penThirdPersonView->GetPlacement();
  }
  if (penWeapons != nullptr && !bSniping) penWeapons->RenderCrosshair(prProjection, pdp, plCrosshair);

  // The wound flashes the screen red; the blend goes on the view as seen from the newest prediction.
  const CPlayer *penTail = dynamic_cast<const CPlayer *>(GetPredictionTail());
  if (penTail == nullptr) penTail = this;
  // A strength of 10 gives 50. On the tick of the wound itself the value is averaged with 64, to
  // 57, which lifts weak hits and softens strong ones; the limit of 224 keeps the view from
  // turning solid red.
  ULONG ulWound = (ULONG)ClampedCast<SLONG>(penTail->m_fWoundStrength * 5.0f);
  if (_pTimer->CurrentTick() - penTail->m_tmLastWound < 0.001f) ulWound = (ulWound + 64) / 2;
  ulWound = std::min(ulWound, (ULONG)224);
  if (m_iViewKind == ViewOwnEyes) {
    // Red is added weighted by its alpha, and both sums are added to rather than set, so other
    // contributions to this frame's blend survive.
    pdp->dp_ulBlendingRA += 255 * ulWound;
    pdp->dp_ulBlendingA += ulWound;
  }
  pdp->AddBlend(GetWorldGlaring());
  pdp->BlendScreen();

  // Comes after the blend, so wounds and glare still show with the panels switched off.
  if (!hud_bShowInfo) return;
  CPlayer *penShown = this;
  if (IsPredicted()) {
    if (CPlayer *penPredictor = dynamic_cast<CPlayer *>(GetPredictor())) penShown = penPredictor;
  }
  BOOL bSnooping = FALSE;
  // Snooping is read from the weapons of the predictor if there is one. The viewer is still passed
  // on as the last argument, since the sniper overlay depends on the viewer's own weapon.
  const CPlayerWeapons *penShownWeapons = penShown->GetPlayerWeapons();
  if (penShownWeapons != nullptr &&
      _pTimer->CurrentTick() - penShownWeapons->m_tmSnoopingStarted < plr_tmSnoopingTime) {
    penShown = dynamic_cast<CPlayer *>(penShownWeapons->m_penSnooped.get());
    bSnooping = TRUE;
  }
  RenderPlayerHud(penShown, pdp, bSnooping, this);
}
