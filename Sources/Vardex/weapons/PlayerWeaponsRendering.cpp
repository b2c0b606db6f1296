// The weapon in the player's hands as the player sees it: drawn before the eyes in a projection of its own so
// that it never sinks into walls, swaying with the walk, pulled back by the launch power, flashing its muzzle
// flares and fading while the player is invisible.
#include "weapons/PlayerWeapons.h"

#include "common/Rand15.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>

namespace {

// No colour of the weapon's light is darker than this in its darkest channel.
constexpr INDEX MinWeaponLight = 32;
// An invisible player's weapon: faint, pulsing once a second in the last seconds.
constexpr FLOAT InvisibleWeaponAlpha = 85.0f;
constexpr FLOAT InvisibleWeaponPulse = 169.0f;
constexpr TIME InvisibleWeaponWarnTime = 3.0f;
// The weapon's own depth range, in front of everything the world view drew.
constexpr FLOAT WeaponDepthFar = 0.1f;
// The weapon's projection moves a tenth of the eyes' distance for each stereo eye.
constexpr FLOAT WeaponStereoFactor = 0.1f;
// The chainsaw shakes with the view by this much of the view's shake.
constexpr FLOAT ChainsawShake = 0.35f;

// The walking sway and the weapon's vertical lag.
constexpr FLOAT SwayFactor = -0.02f;
constexpr FLOAT WeaponOffsetFactor = 0.15f;
constexpr FLOAT SwayLift = 30.0f;

// Where and how large each weapon's muzzle flare shows; attachment -1 for a weapon without one.
struct FlareSpot {
  INDEX iAttachment;
  FLOAT fSize;
};
FlareSpot MainFlare(INDEX iWeapon) {
  switch (iWeapon) {
  case WEAPON_COLT:
  case WEAPON_DOUBLECOLT:
    return {0, 0.75f};
  case WEAPON_SINGLESHOTGUN:
    return {1, 1.0f};
  case WEAPON_DOUBLESHOTGUN:
    return {1, 1.75f};
  case WEAPON_TOMMYGUN:
  case WEAPON_SNIPER:
    return {0, 0.5f};
  case WEAPON_MINIGUN:
    return {0, 1.25f};
  default:
    return {-1, 0.0f};
  }
}

// The flare states: 2 asked for by a fire state, 1 shown once and hidden from then on, 0 off.
constexpr INDEX FlareAsked = 2;
constexpr INDEX FlareShown = 1;

// Raises every channel by what the darkest one lacks of the floor.
COLOR BrightenUp(COLOR col) {
  UBYTE ubR, ubG, ubB;
  ColorToRGB(col, ubR, ubG, ubB);
  const INDEX iLack = MinWeaponLight - std::min({(INDEX)ubR, (INDEX)ubG, (INDEX)ubB});
  if (iLack <= 0) return col;
  auto Raise = [iLack](UBYTE ub) { return (UBYTE)std::min((INDEX)ub + iLack, (INDEX)255); };
  return RGBAToColor(Raise(ubR), Raise(ubG), Raise(ubB), AlphaOf(col));
}

CPlacement3D TablePlacement(INDEX w) {
  return CPlacement3D(FLOAT3D(WeaponViewX[w], WeaponViewY[w], WeaponViewZ[w]),
                      ANGLE3D(WeaponViewHeading[w], WeaponViewPitch[w], WeaponViewBanking[w]));
}

} // namespace

void CPlayerWeapons::RenderWeaponModel(CPerspectiveProjection3D &prProjection, CDrawPort *pdp,
                                       FLOAT3D vViewerLightDirection, COLOR colViewerLight,
                                       COLOR colViewerAmbient, BOOL bRender, INDEX iEye) {
  _mrpModelRenderPrefs.SetRenderType(MRP_TEXTURED | MRP_SHADED);
  ControlFlareAttachment();
  CPlayer *penPlayer = GetPlayer();
  if (!bRender || m_iCurrentWeapon == WEAPON_NONE || penPlayer == nullptr) return;
  if (penPlayer->en_pcCharacter.GetSettings().ps_ulFlags & PSF_HIDEWEAPON) return;
  const INDEX w = WeaponViewIndex(m_iCurrentWeapon);
  const ANGLE aFOV = prProjection.FOVR();

  CPlacement3D plView = penPlayer->en_plViewpoint;
  plView.RelativeToAbsolute(penPlayer->GetPlacement());
  CPlacement3D plWeapon = TablePlacement(w);
  if (m_iCurrentWeapon == WEAPON_CHAINSAW) {
    plWeapon.pl_PositionVector(1) += ChainsawShake * penPlayer->m_fShakeOffsetX;
    plWeapon.pl_PositionVector(2) += ChainsawShake * penPlayer->m_fShakeOffsetZ;
  }

  const COLOR colLight = BrightenUp(colViewerLight);
  const COLOR colAmbient = BrightenUp(colViewerAmbient);
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  const TIME tmInvisibleLeft = penPlayer->m_tmInvisibleUntil - tmNow;
  FLOAT fAlpha = InvisibleWeaponAlpha;
  if (tmInvisibleLeft < InvisibleWeaponWarnTime) {
    fAlpha += InvisibleWeaponPulse * (0.5f - 0.5f * std::cos(tmInvisibleLeft * 2.0f * PI));
  }
  const BOOL bInvisible = tmInvisibleLeft > 0.0f;

  auto Render = [&](CModelObject &mo, CPlacement3D plModel, CPerspectiveProjection3D &pr) {
    pr.ViewerPlacementL() = plView;
    pr.FrontClipDistanceL() = WeaponViewClip[w];
    pr.DepthBufferNearL() = 0.0f;
    pr.DepthBufferFarL() = WeaponDepthFar;
    pr.FOVL() = WeaponViewFOV[w];
    CAnyProjection3D apr;
    apr = pr;
    Stereo_AdjustProjection(apr, iEye, WeaponStereoFactor);
    BeginModelRenderingView(apr, pdp);
    WeaponMovingOffset(plModel.pl_PositionVector);
    plModel.RelativeToAbsoluteSmooth(plView);
    CRenderModel rm;
    rm.SetObjectPlacement(plModel);
    rm.rm_colLight = colLight;
    rm.rm_colAmbient = colAmbient;
    rm.rm_vLightDirection = vViewerLightDirection;
    rm.rm_ulFlags |= RMF_WEAPON;
    if (bInvisible) rm.rm_colBlend = (rm.rm_colBlend & 0xFFFFFF00UL) | (ULONG)fAlpha;
    mo.SetupModelRendering(rm);
    mo.RenderModel(rm);
    EndModelRenderingView(TRUE);
  };

  if (m_iCurrentWeapon == WEAPON_DOUBLECOLT || m_iCurrentWeapon == WEAPON_DOUBLESHOTGUN) {
    CPerspectiveProjection3D prSecond = prProjection;
    CPlacement3D plSecond = TablePlacement(w);
    if (m_iCurrentWeapon == WEAPON_DOUBLECOLT) {
      // The left gun mirrors the right.
      plSecond.pl_PositionVector(1) = -plSecond.pl_PositionVector(1);
      plSecond.pl_OrientationAngle(1) = -plSecond.pl_OrientationAngle(1);
      plSecond.pl_OrientationAngle(3) = -plSecond.pl_OrientationAngle(3);
    }
    Render(m_moWeaponSecond, plSecond, prSecond);
  }
  if (m_iCurrentWeapon == WEAPON_MINIGUN) RotateMinigun();
  Render(m_moWeapon, plWeapon, prProjection);
  prProjection.FOVL() = aFOV;
}

void CPlayerWeapons::WeaponMovingOffset(FLOAT3D &vPos) {
  const CPlayerAnimator *penAnimator = GetAnimator();
  if (penAnimator == nullptr) return;
  const FLOAT fLerp = _pTimer->GetLerpFactor();
  const FLOAT fSway = Lerp(penAnimator->m_fLastSway, penAnimator->m_fSway, fLerp) * SwayFactor;
  const FLOAT fLift =
      Lerp(penAnimator->m_fLastWeaponOffset, penAnimator->m_fWeaponOffset, fLerp) * WeaponOffsetFactor +
      SwayLift * fSway * fSway;
  vPos(1) += fSway;
  vPos(2) += fLift;

  // Launchers that charge pull back as their power builds, and tremble more the longer it builds.
  FLOAT fDivisor;
  const FLOAT fPull = Lerp(m_fChargePullOld, m_fChargePull, fLerp);
  if (m_iCurrentWeapon == WEAPON_GRENADELAUNCHER) {
    if (CAttachmentModelObject *pamoPipe = m_moWeapon.GetAttachmentModel(2)) {
      pamoPipe->amo_plRelative.pl_PositionVector(3) = fPull;
    }
    vPos(3) += fPull / 2.0f;
    fDivisor = 6.0f;
  } else if (m_iCurrentWeapon == WEAPON_IRONCANNON) {
    vPos(3) += fPull;
    fDivisor = 2.0f;
  } else {
    return;
  }
  if (m_tmChargeStart != 0.0f) {
    const TIME t = _pTimer->GetLerpedCurrentTick() - m_tmChargeStart;
    vPos(1) += Sin(t * 3600.0f) * 0.0125f * t / fDivisor;
    vPos(2) += Sin(t * 2160.0f) * 0.01f * t / fDivisor;
  }
}

void CPlayerWeapons::ControlFlareAttachment() {
  CPlayerWeapons *penTail = static_cast<CPlayerWeapons *>(GetPredictionTail());
  if (m_iCurrentWeapon == WEAPON_DOUBLECOLT) {
    if (penTail->m_iSecondFlare == FlareAsked) {
      penTail->m_iSecondFlare = FlareShown;
      ShowFlare(m_moWeaponSecond, 0, 0, 1.0f);
    } else if (penTail->m_iSecondFlare == FlareShown) {
      HideFlare(m_moWeaponSecond, 0, 0);
    }
  }
  const FlareSpot fs = MainFlare(m_iCurrentWeapon);
  if (fs.iAttachment < 0) return;
  if (penTail->m_iFlare == FlareAsked) {
    penTail->m_iFlare = FlareShown;
    ShowFlare(m_moWeapon, fs.iAttachment, 0, fs.fSize);
  } else if (penTail->m_iFlare == FlareShown) {
    HideFlare(m_moWeapon, fs.iAttachment, 0);
  }
}

void CPlayerWeapons::ShowFlare(CModelObject &mo, INDEX iAttachment, INDEX iFlare, FLOAT fSize) {
  CAttachmentModelObject *pamo = mo.GetAttachmentModel(iAttachment);
  if (pamo == nullptr) return;
  CAttachmentModelObject *pamoFlare = pamo->amo_moModelObject.GetAttachmentModel(iFlare);
  if (pamoFlare == nullptr) return;
  pamoFlare->amo_plRelative.pl_OrientationAngle(3) = RandUnit() * 360.0f;
  pamoFlare->amo_moModelObject.StretchModel(FLOAT3D(fSize, fSize, fSize));
}

void CPlayerWeapons::HideFlare(CModelObject &mo, INDEX iAttachment, INDEX iFlare) {
  CAttachmentModelObject *pamo = mo.GetAttachmentModel(iAttachment);
  if (pamo == nullptr) return;
  CAttachmentModelObject *pamoFlare = pamo->amo_moModelObject.GetAttachmentModel(iFlare);
  if (pamoFlare == nullptr) return;
  pamoFlare->amo_moModelObject.StretchModel(FLOAT3D(0.0f, 0.0f, 0.0f));
}
