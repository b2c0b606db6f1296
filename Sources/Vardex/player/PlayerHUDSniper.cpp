// The sniper scope over the whole view while the own player zooms: the round mask with black side bars, the
// wheel that turns with the zoom, the ready light, and the distance and zoom read-outs.
#include "player/PlayerHUD.h"

#include "player/PlayerHooks.h"

#include <Engine/Graphics/Font.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {

// Colours are written as red, green, blue and alpha bytes, alpha last, so 0x000000FF below is
// opaque black.
constexpr COLOR MarkColour = 0xFFCC3399;
constexpr COLOR ReadyColour = 0x44FF22BB;
constexpr COLOR FiredColour = 0xFF4422DD;
constexpr COLOR SideColour = 0x000000FF;
constexpr TIME ReloadTime = 1.25f;
// The wheel turns over this range of fields of view.
constexpr FLOAT WheelNarrowFOV = 14.2f;
constexpr FLOAT WheelWideFOV = 53.1f;
constexpr FLOAT MaxDistanceShown = 9999.9f;

COLOR ReadoutColour(ULONG ulAlpha) {
  // The mask clears the alpha byte of the blended colour before ulAlpha goes in. ulAlpha must fit
  // in one byte, as a larger value would spill into blue.
  return (LerpColor(0x64B4FF00, 0xFFFFFF00, 0.25f) & 0xFFFFFF00) | ulAlpha;
}

} // namespace

// fR is half the edge, not the distance to a corner. At angle 0, fM is fR and fN is -fR, giving an
// upright square 2 * fR wide with the texture's V = 0 edge at the bottom.
void PutRotatedQuad(CTextureObject *pto, FLOAT fX, FLOAT fY, FLOAT fR, FLOAT fAngle, COLOR col) {
  const FLOAT fSin = Sin(fAngle), fCos = Cos(fAngle);
  const FLOAT fM = fR * fCos + fR * fSin, fN = fR * fSin - fR * fCos;
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  pdp->InitTexture(pto, FALSE);
  pdp->AddTexture(fX - fM, fY - fN, 0, 0, col, fX + fN, fY - fM, 0, 1, col, fX + fM, fY + fN, 1, 1, col,
                  fX - fN, fY + fM, 1, 0, col);
  pdp->FlushRenderingQueue();
}

void PutCentredQuad(CTextureObject *pto, FLOAT fX, FLOAT fY, FLOAT fW, COLOR col) {
  // The height follows the texture's proportions: a 64 by 32 texture drawn 15 wide is 7.5 high. A
  // texture without width is drawn square.
  const FLOAT fH = pto->GetWidth() > 0 ? fW * (FLOAT)pto->GetHeight() / (FLOAT)pto->GetWidth() : fW;
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  pdp->InitTexture(pto, FALSE);
  pdp->AddTexture(fX - fW / 2, fY - fH / 2, fX + fW / 2, fY + fH / 2, 0, 0, 1, 1, col);
  pdp->FlushRenderingQueue();
}

void DrawSniperOverlay(void) {
  const CPlayerWeapons *penWeapons = _hfsHud.hfs_penOwnWeapons;
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  if (penWeapons == nullptr || pdp == nullptr) return;
  const FLOAT fW = _hfsHud.hfs_fWidth, fH = _hfsHud.hfs_fHeight;
  // The scope is a centred square as high as the view. At 1920 by 1080, fSide is 420.
  const FLOAT fCX = fW / 2, fCY = fH / 2, fSide = (fW - fH) / 2;

  // The mask texture holds one quarter of the scope, its centre at the texture's corner (0, 1).
  pdp->InitTexture(&GetHudTexture(HT_SNIPER_MASK), FALSE);
  // The four quads mirror that one quarter by running U and V backwards where needed, so the
  // texture corner (0, 1) meets at the centre of the view in each of them.
  pdp->AddTexture(fSide, 0, fCX, fCY, 0.98f, 0.02f, 0.0f, 1.0f, 0xFFFFFFFF);
  pdp->AddTexture(fCX, 0, fW - fSide, fCY, 0.0f, 0.02f, 0.98f, 1.0f, 0xFFFFFFFF);
  pdp->AddTexture(fSide, fCY, fCX, fH, 0.98f, 1.0f, 0.0f, 0.02f, 0xFFFFFFFF);
  pdp->AddTexture(fCX, fCY, fW - fSide, fH, 0.0f, 1.0f, 0.98f, 0.02f, 0xFFFFFFFF);
  pdp->FlushRenderingQueue();
  // Each bar reaches one pixel into the mask, so no seam shows between them.
  pdp->Fill(0, 0, (PIX)(fSide + 1), (PIX)fH, SideColour);
  pdp->Fill((PIX)(fW - fSide - 1), 0, (PIX)(fSide + 1), (PIX)fH, SideColour);

  // Sizes and offsets below are given for a view 480 high; at 1080 they grow by 2.25.
  const FLOAT fK = fH / 480.0f;
  const FLOAT fFOV = Lerp(penWeapons->m_fSniperLastFOV, penWeapons->m_fSniperFOV, _pTimer->GetLerpFactor());
  FLOAT fFOVTurn = std::fmod(fFOV, 360.0f);
  if (fFOVTurn < 0) fFOVTurn += 360.0f;
  // This is 1 / tan(half the field of view), with PI / 360 halving and converting to radians at
  // once: 90 degrees gives 1.0x, 53.1 gives 2.0x and 14.2 gives 8.0x.
  const FLOAT fZoom = 1.0f / std::tan(fFOVTurn * (FLOAT)PI / 360.0f);

  // 14.2 maps to 314 degrees, 33.65 to 460 and 53.1 to 606; the clamp holds the wheel at either
  // end outside that range.
  const FLOAT fWheel = (Clamp(fFOV, WheelNarrowFOV, WheelWideFOV) - WheelNarrowFOV) /
                           (WheelWideFOV - WheelNarrowFOV) * 292.0f +
                       314.0f;
  PutRotatedQuad(&GetHudTexture(HT_SNIPER_WHEEL), fCX, fCY, 40.0f * fK, fWheel, ReadoutColour(0x44));
  const BOOL bReloading = _pTimer->GetLerpedCurrentTick() <= penWeapons->m_tmLastSniperFire + ReloadTime;
  PutCentredQuad(&GetHudTexture(HT_SNIPER_LED), fCX - 37.0f * fK, fCY + 36.0f * fK, 15.0f * fK,
                 bReloading ? FiredColour : ReadyColour);

  // Read-outs only where there is room for them.
  if (_hfsHud.hfs_fUnit < 1.0f) return;
  FLOAT fIconSize = 22.8f, fOffset = 159.0f;
  // The display font scales with the view, while the console font keeps its own size, so icon size
  // and offset change with the font.
  if (_hfsHud.hfs_fUnit > 1.3f) {
    pdp->SetFont(_pfdDisplayFont);
    pdp->SetTextScaling(0.7f * fK);
    fIconSize = 19.0f;
    fOffset = 162.0f;
  } else {
    pdp->SetFont(_pfdConsoleFont);
    pdp->SetTextScaling(1.0f);
  }
  pdp->SetTextAspect(1.0f);

  PutCentredQuad(&GetHudTexture(HT_SNIPER_ARROW), fCX - fOffset * fK, fCY - 8.0f * fK, fIconSize * fK,
                 MarkColour);
  CTString strDistance = "---.-";
  // A distance above 9999.9 keeps the placeholder, which bounds the width of the text.
  if (!(penWeapons->m_fRayHitDistance > MaxDistanceShown)) {
    strDistance.PrintF("%.1f", (double)penWeapons->m_fRayHitDistance);
  }
  pdp->PutTextC(strDistance, (PIX)(fCX - fOffset * fK), (PIX)(fCY + 6.0f * fK), ReadoutColour(0xAA));

  PutCentredQuad(&GetHudTexture(HT_SNIPER_EYE), fCX + fOffset * fK, fCY - 11.0f * fK, fIconSize * fK,
                 MarkColour);
  CTString strZoom;
  strZoom.PrintF("%.1fx", (double)fZoom);
  pdp->PutTextC(strZoom, (PIX)(fCX + fOffset * fK), (PIX)(fCY + 6.0f * fK), ReadoutColour(0xAA));
}
