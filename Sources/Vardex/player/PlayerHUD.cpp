// The heads-up display's tables, colour transitions, panel jitter and the four drawing primitives: frame,
// icon, value text and bar. Positions are in a virtual screen 640 units wide and 480 times the port's aspect
// factor high, so a panel keeps its place and size on any port.
#include "player/PlayerHUD.h"

#include "player/PlayerHooks.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

HudFrameState _hfsHud;
HudTransitionSet _htsHud = {0, 0, 0, 0, 0.5f, 0.25f};

namespace {

// A panel shakes this long after its value changed, and shows white for the first part of it.
constexpr TIME JitterTime = 2.0f;
constexpr TIME JitterWhiteTime = 0.6666667f;
constexpr COLOR JitterWhite = 0xFFFFFF00;
constexpr COLOR BlinkDark = 0x1F1F1F00;
// Change times start this far back, so a fresh library shows no shaking.
constexpr TIME NeverChanged = -9.0f;
// The frame's corner size in virtual units.
constexpr FLOAT FrameEdge = 8.0f;

struct AmmoRow {
  INDEX CPlayerWeapons::*ar_piCount;
  INDEX CPlayerWeapons::*ar_piMax;
};
constexpr AmmoRow AmmoRows[HudAmmoCount] = {
    {&CPlayerWeapons::m_iShells, &CPlayerWeapons::m_iMaxShells},
    {&CPlayerWeapons::m_iBullets, &CPlayerWeapons::m_iMaxBullets},
    {&CPlayerWeapons::m_iRockets, &CPlayerWeapons::m_iMaxRockets},
    {&CPlayerWeapons::m_iGrenades, &CPlayerWeapons::m_iMaxGrenades},
    {&CPlayerWeapons::m_iNapalm, &CPlayerWeapons::m_iMaxNapalm},
    {&CPlayerWeapons::m_iCells, &CPlayerWeapons::m_iMaxCells},
    {&CPlayerWeapons::m_iCannonballs, &CPlayerWeapons::m_iMaxCannonballs},
    {&CPlayerWeapons::m_iSniperBullets, &CPlayerWeapons::m_iMaxSniperBullets},
};

// Per weapon type: icon texture and ammunition entry.
struct WeaponRow {
  INDEX wr_iIcon;
  INDEX wr_iAmmo;
};
constexpr WeaponRow WeaponRows[HudWeaponCount] = {
    {-1, HudNoAmmo},
    {HT_WEAPON_KNIFE, HudNoAmmo},
    {HT_WEAPON_COLT, HudNoAmmo},
    {HT_WEAPON_COLT, HudNoAmmo}, // the double colt shows the colt's icon
    {HT_WEAPON_SINGLESHOTGUN, 0},
    {HT_WEAPON_DOUBLESHOTGUN, 0},
    {HT_WEAPON_TOMMYGUN, 1},
    {HT_WEAPON_MINIGUN, 1},
    {HT_WEAPON_ROCKETLAUNCHER, 2},
    {HT_WEAPON_GRENADELAUNCHER, 3},
    {HT_WEAPON_CHAINSAW, HudNoAmmo},
    {HT_WEAPON_FLAMER, 4},
    {HT_WEAPON_LASER, 5},
    {HT_WEAPON_SNIPER, 7},
    {HT_WEAPON_CANNON, 6},
};

FLOAT HudAspectFactor() {
  return _hfsHud.hfs_pdp != nullptr ? _hfsHud.hfs_pdp->dp_fWideAdjustment : 1.0f;
}

// The low 32 bits of a wide value, as a signed integer; what does not fit wraps instead of overflowing.
SLONG Low32Bits(DOUBLE d) {
  if (!std::isfinite(d)) return 0;
  const DOUBLE dLow = std::fmod(std::trunc(d), 4294967296.0);
  return (SLONG)(ULONG)(SQUAD)dLow;
}

} // namespace

HudAmmoEntry HudAmmoTable[HudAmmoCount];
HudWeaponEntry HudWeaponTable[HudWeaponCount];
const INDEX HudAmmoOrder[HudAmmoCount] = {0, 1, 2, 3, 4, 7, 5, 6};
const INDEX HudWeaponOrder[HudWeaponCount - 1] = {
    WEAPON_KNIFE,         WEAPON_CHAINSAW, WEAPON_COLT,    WEAPON_DOUBLECOLT,     WEAPON_SINGLESHOTGUN,
    WEAPON_DOUBLESHOTGUN, WEAPON_TOMMYGUN, WEAPON_MINIGUN, WEAPON_ROCKETLAUNCHER, WEAPON_GRENADELAUNCHER,
    WEAPON_FLAMER,        WEAPON_SNIPER,   WEAPON_LASER,   WEAPON_IRONCANNON,
};

void ResetHudTables(void) {
  for (INDEX i = 0; i < HudAmmoCount; i++) {
    HudAmmoTable[i] = HudAmmoEntry{&GetHudTexture(HT_AMMO_FIRST + i), 0, 0, 0, NeverChanged, 0};
  }
  for (INDEX i = 0; i < HudWeaponCount; i++) {
    const WeaponRow &wr = WeaponRows[i];
    HudWeaponTable[i] =
        HudWeaponEntry{i, wr.wr_iIcon >= 0 ? &GetHudTexture(wr.wr_iIcon) : nullptr, wr.wr_iAmmo, 0};
  }
}

namespace {
// The tables are ready from library load on, as static data would be.
[[maybe_unused]] const bool _bTablesReady = (ResetHudTables(), true);
} // namespace

FLOAT HudPixelX(FLOAT fX) {
  return _hfsHud.hfs_fWidth * fX / 640.0f;
}

FLOAT HudPixelY(FLOAT fY) {
  return _hfsHud.hfs_fHeight * fY / (480.0f * HudAspectFactor());
}

FLOAT HudScreenHeight(void) {
  return 480.0f * HudAspectFactor();
}

void RefreshHudTables(void) {
  const CPlayerWeapons *penWeapons = _hfsHud.hfs_penWeapons;
  if (penWeapons == nullptr) return;
  for (INDEX i = 0; i < HudAmmoCount; i++) {
    HudAmmoTable[i].hae_iCount = penWeapons->*AmmoRows[i].ar_piCount;
    HudAmmoTable[i].hae_iMax = penWeapons->*AmmoRows[i].ar_piMax;
    HudAmmoTable[i].hae_ulCarried = 0;
  }
  for (INDEX i = 1; i < HudWeaponCount; i++) {
    HudWeaponEntry &hwe = HudWeaponTable[i];
    if (hwe.hwe_iType == 0) continue;
    hwe.hwe_ulCarried = (ULONG)penWeapons->m_iAvailableWeapons & (1UL << (hwe.hwe_iType - 1));
    if (hwe.hwe_iAmmo != HudNoAmmo) HudAmmoTable[hwe.hwe_iAmmo].hae_ulCarried |= hwe.hwe_ulCarried;
  }
}

void SetTransitionColours(COLOR colFine, COLOR colHigh, COLOR colMedium, COLOR colLow, FLOAT fMediumHigh,
                          FLOAT fLowMedium) {
  _htsHud = HudTransitionSet{colFine, colHigh, colMedium, colLow, fMediumHigh, fLowMedium};
}

COLOR PickTransitionColour(FLOAT fValue) {
  COLOR col;
  if (fValue < _htsHud.hts_fLowMedium) {
    col = _htsHud.hts_colLow;
  } else if (fValue > 1.0f) {
    col = _htsHud.hts_colFine;
  } else if (fValue > _htsHud.hts_fMediumHigh) {
    col = _htsHud.hts_colHigh;
  } else {
    col = _htsHud.hts_colMedium;
  }
  return col & 0xFFFFFF00;
}

COLOR JitterHudPanel(FLOAT fAmount, INDEX iValue, INDEX &iLastValue, TIME &tmChanged, FLOAT &fDX,
                     FLOAT &fDY) {
  fDX = fDY = 0.0f;
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  if (iValue != iLastValue) {
    iLastValue = iValue;
    tmChanged = tmNow;
  } else {
    // A tick time that went backwards restarts the shake from there.
    tmChanged = std::min(tmChanged, tmNow);
  }
  const TIME tmSince = tmNow - tmChanged;
  if (tmSince > JitterTime) return 0;
  const FLOAT fMost = _hfsHud.hfs_fUnit * _hfsHud.hfs_fScale * fAmount;
  const FLOAT fShake = fMost * (JitterTime - tmSince) / JitterTime;
  // The seed grows with play time; after an hour it passes 32 bits, so it is made wide and wrapped.
  const DOUBLE dTicks = std::trunc((DOUBLE)(tmNow * 511.0f));
  const SLONG slSeed = Low32Bits(dTicks * (DOUBLE)fMost * (DOUBLE)iValue);
  const FLOAT fX = (FLOAT)((slSeed ^ (slSeed >> 9)) & 0x3FF) * 0.0009775f - 0.5f;
  const FLOAT fY = (FLOAT)((slSeed ^ (slSeed >> 7)) & 0x3FF) * 0.0009775f - 0.5f;
  fDX = Clamp(fX * fShake, -fMost, fMost);
  fDY = Clamp(fY * fShake, -fMost, fMost);
  return tmSince < JitterWhiteTime ? JitterWhite : 0;
}

void PutHudFrame(FLOAT fX, FLOAT fY, FLOAT fW, FLOAT fH, COLOR col) {
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  const FLOAT fUnit = _hfsHud.hfs_fUnit;
  const FLOAT fCX = HudPixelX(fX), fCY = HudPixelY(fY);
  const FLOAT fHalfW = fUnit * fW / 2.0f, fHalfH = fUnit * fH / 2.0f;
  const FLOAT fL = fCX - fHalfW - 1, fR = fCX + fHalfW + 1, fT = fCY - fHalfH - 1, fB = fCY + fHalfH + 1;
  const FLOAT fEdge = FrameEdge * fUnit * _hfsHud.hfs_fScale;
  const FLOAT fLi = fL + fEdge, fRi = fR - fEdge, fTi = fT + fEdge, fBi = fB - fEdge;
  col |= _hfsHud.hfs_ulAlpha;
  pdp->InitTexture(&GetHudTexture(HT_TILE), TRUE);
  // Corners take the whole tile; the right and bottom ones mirror it.
  pdp->AddTexture(fL, fT, fLi, fTi, col);
  pdp->AddTexture(fR, fT, fRi, fTi, col);
  pdp->AddTexture(fR, fB, fRi, fBi, col);
  pdp->AddTexture(fL, fB, fLi, fBi, col);
  // Edges and the centre stretch the tile's middle strip.
  pdp->AddTexture(fLi, fT, fRi, fTi, 0.4f, 0.0f, 0.6f, 1.0f, col);
  pdp->AddTexture(fLi, fB, fRi, fBi, 0.4f, 0.0f, 0.6f, 1.0f, col);
  pdp->AddTexture(fL, fTi, fLi, fBi, 0.0f, 0.4f, 1.0f, 0.6f, col);
  pdp->AddTexture(fR, fTi, fRi, fBi, 0.0f, 0.4f, 1.0f, 0.6f, col);
  pdp->AddTexture(fLi, fTi, fRi, fBi, 0.4f, 0.4f, 0.6f, 0.6f, col);
  pdp->FlushRenderingQueue();
}

void PutHudIcon(FLOAT fX, FLOAT fY, CTextureObject *pto, COLOR col, FLOAT fValue, BOOL bBlink) {
  if (pto == nullptr) return;
  if (col == 0) col = PickTransitionColour(fValue);
  // Low values flash dark every other quarter second.
  if (bBlink && fValue <= _htsHud.hts_fLowMedium / 2.0f && ((SLONG)(_hfsHud.hfs_tmNow * 4.0f) & 1)) {
    col = BlinkDark;
  }
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  const FLOAT fSize = _hfsHud.hfs_fUnit * _hfsHud.hfs_fScale * 0.5f;
  const FLOAT fHalfW = (FLOAT)pto->GetWidth() * fSize, fHalfH = (FLOAT)pto->GetHeight() * fSize;
  const FLOAT fCX = HudPixelX(fX), fCY = HudPixelY(fY);
  pdp->InitTexture(pto, FALSE);
  pdp->AddTexture(fCX - fHalfW, fCY - fHalfH, fCX + fHalfW, fCY + fHalfH, col | _hfsHud.hfs_ulAlpha);
  pdp->FlushRenderingQueue();
}

void PutHudValue(FLOAT fX, FLOAT fY, const CTString &strText, COLOR col, FLOAT fValue) {
  if (col == 0) col = PickTransitionColour(fValue);
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  pdp->SetTextScaling(_hfsHud.hfs_fUnit * _hfsHud.hfs_fScale);
  pdp->PutTextCXY(strText, (PIX)HudPixelX(fX), (PIX)HudPixelY(fY), col | _hfsHud.hfs_ulAlpha);
}

void PutHudBar(FLOAT fX, FLOAT fY, INDEX iW, INDEX iH, INDEX iDirection, COLOR col, FLOAT fValue) {
  if (col == 0) col = PickTransitionColour(fValue);
  // A value out of the box (or not a number) would draw past the bar's frame.
  fValue = std::isnan(fValue) ? 0.0f : Clamp(fValue, 0.0f, 1.0f);
  const FLOAT fUnit = _hfsHud.hfs_fUnit;
  const PIX pixX = (PIX)HudPixelX(fX), pixY = (PIX)HudPixelY(fY);
  PIX pixW = (PIX)((FLOAT)iW * fUnit), pixH = (PIX)((FLOAT)iH * fUnit);
  PIX pixLeft = pixX - pixW / 2, pixTop = pixY - pixH / 2;
  switch (iDirection) {
  case 1:
    pixW = (PIX)((FLOAT)pixW * fValue);
    break;
  case 2:
    pixLeft += (PIX)std::ceil((FLOAT)pixW * (1.0f - fValue));
    pixW = (PIX)((FLOAT)pixW * fValue);
    break;
  case 3:
    pixH = (PIX)((FLOAT)pixH * fValue);
    break;
  case 4:
    pixTop += (PIX)std::ceil((FLOAT)pixH * (1.0f - fValue));
    pixH = (PIX)((FLOAT)pixH * fValue);
    break;
  default:
    break;
  }
  _hfsHud.hfs_pdp->Fill(pixLeft, pixTop, pixW, pixH, col | _hfsHud.hfs_ulAlpha);
}
