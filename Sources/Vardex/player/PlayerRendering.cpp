// How a player's view turns into a picture and a listening point: whose eyes the world is seen through (its
// own, its death or third-person view, a scene camera), the projection with its shake, the sound listener,
// the screen layers of the level, the texts over the view, and then the heads-up display or a camera's glare
// and fade.
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "level/Camera.h"
#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "player/PlayerView.h"
#include "presentation/CreditsHolder.h"
#include "presentation/HudPicHolder.h"
#include "presentation/ScrollHolder.h"
#include "presentation/TextFXHolder.h"
#include "weapons/PlayerWeapons.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Font.h>
#include <Engine/Graphics/GfxLibrary.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Math/Quaternion.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

// SetupView overwrites and prepares this at its end, so it holds the projection of the last eye
// that was set up, taken before the stereo shift in RenderEye.
CAnyProjection3D _aprPlayerViewProjection;

namespace {

// Raised for one view placement asked for the weapons' positions while an outside view is used.
BOOL _bForceOwnViewPlacement = FALSE;
// When the last real game view was rendered.
CTimerValue _tvLastGameViewRender;
// Renders closer together than this let the graphics library hurry.
constexpr double CloseRendersTime = 0.1;

// The view's limits.
constexpr FLOAT MinFOV = 1.0f, MaxFOV = 160.0f;
// Outside cooperative games everyone sees with the same field of view.
constexpr FLOAT FixedFOV = 90.0f;
// The player's clip distance is clamped to these before the swimming factor is applied, so at the
// surface it can go below the minimum: 0.05 becomes about 0.033.
constexpr FLOAT MinFrontClip = 0.05f, MaxFrontClip = 0.5f;
// At the surface the eyes come close to the water: the clip plane comes nearer.
constexpr FLOAT SurfaceSwimClipFactor = 0.6666f;
// Under water the view breathes.
constexpr FLOAT DivingFOVAmplitude = 2.0f, DivingFOVSpeed = 0.79f;
// Beyond this the outside views are used; nearer ones render from the player itself.
constexpr FLOAT MinOutsideViewDistance = 2.0f;
// A listener under water hears muffled.
constexpr FLOAT UnderwaterFilter = 20.0f;

// The player's own shake.
constexpr FLOAT ShakeXSpeed = 3300.0f, ShakeZSpeed = 2900.0f, ShakeAmplitudeFactor = 0.03f;

// The texts over the view.
constexpr COLOR OverlayTextColor = 0xFFFFFFDDUL;
// The alpha byte stays zero because RenderPlayerView ORs a pulsing alpha into it; bits set here
// would stay lit through the whole pulse.
constexpr COLOR AnalyzingColor = 0x6097CC00UL;
constexpr COLOR WaitingTextColor = 0x6097CCFFUL;
// Fractions of the port's height, measured from the top: on a port 480 high the overlay text is
// centred at 408 and the pickup text at 393.
constexpr FLOAT OverlayTextHeight = 0.85f, PickupTextHeight = 0.82f, AnalyzingHeight = 0.2f;
constexpr TIME PickupNoticeTime = 2.0f;

// The port's texts are laid out on a screen 640 units wide.
void SetTextLayout(CDrawPort *pdp) {
  // Font, scaling and aspect are set on the port itself, so this has to run on the same port
  // before PutCentred. A port 1280 wide gets a scaling of 2.
  pdp->SetFont(_pfdDisplayFont);
  pdp->SetTextScaling((FLOAT)pdp->GetWidth() / 640.0f);
  pdp->SetTextAspect(1.0f);
}

void PutCentred(CDrawPort *pdp, const CTString &str, FLOAT fHeight, COLOR col) {
  pdp->PutTextCXY(str, pdp->GetWidth() / 2, (PIX)(pdp->GetHeight() * fHeight), col);
}

CTString WithAmount(const CTString &strName, INDEX iAmount) {
  CTString str;
  str.PrintF("%s +%d", strName.c_str(), (int)iAmount);
  return str;
}

// A view entity (death or third person) whose distance the outside view keeps.
CEntity *OutsideView(const CEntityPointer &penView, CEntity *penPlayer) {
  // An empty pointer or an entity of another class fails the cast and falls back to the player, as
  // does a distance of exactly 2.
  const CPlayerView *pen = dynamic_cast<const CPlayerView *>(penView.get());
  if (pen != nullptr && pen->m_fCameraDistance > MinOutsideViewDistance) return penView.get();
  return penPlayer;
}

// One eye's view of the world, set up and rendered while the world knows whose view it is.
struct EyeView {
  // One EyeView serves both eyes in turn. SetupView refills it for each, so after the eye loop it
  // still holds the last eye's viewer, placement and blend colour, which RenderCameraView then
  // uses for its fade.
  CAnyProjection3D ev_apr;
  CEntity *ev_penViewer = nullptr;
  CPlacement3D ev_plViewer;
  COLOR ev_colBlend = 0;
};
// The projection must be set up before the stereo adjustment shifts it for this eye. The rendering
// mask names this player only while the world is drawn and goes back to zero afterwards. A null
// viewer, which GetViewEntity returns for an unknown view kind, skips the world but still fills
// the view data.
void RenderEye(CPlayer &pl, CDrawPort *pdp, INDEX iEye, BOOL bCamera, EyeView &ev) {
  pl.SetupView(pdp, ev.ev_apr, ev.ev_penViewer, ev.ev_plViewer, ev.ev_colBlend, bCamera);
  Stereo_SetBuffer(iEye);
  Stereo_AdjustProjection(ev.ev_apr, iEye, 1.0f);
  _ulPlayerRenderingMask = pl.RenderingBit();
  if (ev.ev_penViewer != nullptr) RenderView(*pl.GetWorld(), *ev.ev_penViewer, ev.ev_apr, *pdp);
  _ulPlayerRenderingMask = 0;
}
INDEX EyesCount() {
  return Stereo_IsEnabled() ? 2 : 1;
}

// The order is the stacking order: the scroll lies lowest and the pictures cover whatever was
// drawn before them.
void RenderScreenLayers(CPlayer &pl, CDrawPort *pdp) {
  pl.RenderScroll(pdp);
  pl.RenderTextFX(pdp);
  pl.RenderCredits(pdp);
  pl.RenderHudPicFX(pdp);
}

} // namespace

// --- the frame ---

void CPlayer::RenderGameView(CDrawPort *pdp, void *pvUserData) {
  // The user data is used as a number: its lowest bit asks for the heads-up display, and any
  // nonzero value marks a real game view for the timing below. So 1 is a game view with the
  // display, 2 one without it, and 0 is neither.
  const BOOL bShowHUD = (reinterpret_cast<std::uintptr_t>(pvUserData) & 1) != 0;
  // The port arrives locked. It is released so that the sub-ports can be locked in turn, and each
  // way out of this method locks it again for the caller.
  pdp->Unlock();
  if (!(m_ulPlayerFlags & PLF_INITIALISED) || (m_ulPlayerFlags & PLF_DUMMYVIEWONLY)) {
    CDrawPort dpView(pdp, TRUE);
    if (dpView.Lock()) {
      RenderDummyView(&dpView);
      dpView.Unlock();
    }
    pdp->Lock();
    return;
  }
  // Only real game views are timed, so other renders neither raise the flag nor move the stored
  // time. Two game views 0.05 seconds apart raise it; 0.2 seconds apart do not. Nothing here
  // lowers it.
  if (pvUserData != nullptr) {
    const CTimerValue tvNow = _pTimer->GetHighPrecisionTimer();
    if ((tvNow - _tvLastGameViewRender).GetSeconds() < CloseRendersTime)
      _pGfx->gl_bFramesCloseTogether = TRUE;
    _tvLastGameViewRender = tvNow;
  }
  // With two heads the player's view and the camera's are both drawn. Otherwise an active camera
  // replaces the player's view. A current action marker rules out the two-headed layout.
  const BOOL bDualHead =
      pdp->IsDualHead() && GetSP()->sp_iPlayMode != -1 && m_penCurrentActionMarker == nullptr;
  if (bDualHead || m_penActiveCamera == nullptr) {
    CDrawPort dpView(pdp, TRUE);
    if (dpView.Lock()) {
      RenderPlayerView(&dpView, bShowHUD);
      dpView.Unlock();
    }
  }
  if (m_penActiveCamera != nullptr) {
    // On two heads this argument is FALSE, because bDualHead requires that there is no current
    // action marker, while the player's view above passes TRUE.
    CDrawPort dpView(pdp, m_penCurrentActionMarker != nullptr);
    if (dpView.Lock()) {
      // On two heads RenderPlayerView has already placed the listener, so the camera must not move
      // it again.
      RenderCameraView(&dpView, !bDualHead);
      dpView.Unlock();
    }
  } else if (bDualHead) {
    cmp_ppenDHPlayer = this;
  }
  pdp->Lock();
}

// Stands in for the world while the player is not initialised or is marked for the dummy view
// only. A solo game gets plain black, others also the player's name.
void CPlayer::RenderDummyView(CDrawPort *pdp) {
  pdp->Fill(C_BLACK | CT_OPAQUE);
  if (GetSP()->sp_bSoloGame) return;
  CTString strText;
  strText.PrintF(Translate("ETRS%s connected").c_str(), GetPlayerName().c_str());
  SetTextLayout(pdp);
  pdp->PutTextCXY(strText, pdp->GetWidth() / 2, pdp->GetHeight() / 2, WaitingTextColor);
}

void CPlayer::RenderPlayerView(CDrawPort *pdp, BOOL bShowHUD) {
  EyeView ev;
  for (INDEX iEye = 0; iEye < EyesCount(); iEye++) {
    RenderEye(*this, pdp, iEye, FALSE, ev);
    // Sound is placed once per frame, from the first eye. The listening entity is the player even
    // when the placement comes from an outside view.
    if (iEye == 0) ListenFromEntity(this, ev.ev_plViewer);
    RenderScreenLayers(*this, pdp);
    if (hud_bShowAll && bShowHUD) {
      // The viewer's light, as the weapon held before the eyes sees it.
      CPlacement3D plLight(_vViewerLightDirection, ANGLE3D(0.0f, 0.0f, 0.0f));
      plLight.AbsoluteToRelative(ev.ev_plViewer);
      // The viewer is also the player when an outside view is too near for OutsideView to use it,
      // so this compares entities and not the view kind. A dead player shows no weapon.
      const BOOL bRenderWeapon = ev.ev_penViewer == this && (GetFlags() & ENF_ALIVE);
      RenderHUD(*ev.ev_apr.GetPerspective(), pdp, plLight.pl_PositionVector, _colViewerLight,
                _colViewerAmbient, bRenderWeapon, iEye);
    }
  }
  // The eye loop is over: what follows is drawn once and not per eye.
  Stereo_SetBuffer(2);

  SetTextLayout(pdp);
  const TIME tmNow = _pTimer->CurrentTick();
  if (tmNow < m_tmOverlayTextEnd) {
    // The overlay text wins over the pickup notice, as the two would nearly overlap. That also
    // leaves the overlay's height free for the value line below.
    PutCentred(pdp, m_strOverlayText, OverlayTextHeight, OverlayTextColor);
  } else if (tmNow < m_tmPickupNotice + PickupNoticeTime) {
    // A zero amount shows the bare name. The cast drops fractions, so 25.7 reads "+25".
    const CTString strNotice =
        m_fPickupAmount != 0.0f ? WithAmount(m_strPickupName, (INDEX)m_fPickupAmount) : m_strPickupName;
    PutCentred(pdp, strNotice, PickupTextHeight, OverlayTextColor);
    const CSessionProperties *psp = GetSP();
    // A value below 1 would be cut to "+0", so it is left out. Cooperative and frag-scored games
    // show no value at all.
    if (!psp->sp_bCoopGame && !psp->sp_bFragScoring && m_fPickupValue >= 1.0f) {
      PutCentred(pdp, WithAmount(Translate("ETRSValue"), (INDEX)m_fPickupValue), OverlayTextHeight,
                 OverlayTextColor);
    }
  }
  if (tmNow < m_tmAnnounceDue) {
    // The sine swings the alpha between 1 and 255, which keeps it inside a byte. Ten radians a
    // second make one pulse last about 0.63 seconds.
    const UBYTE ubAlpha = (UBYTE)(std::sin(tmNow * 10.0f) * 127.0f + 128.0f);
    PutCentred(pdp, Translate("ETRSAnalyzing..."), AnalyzingHeight, AnalyzingColor | ubAlpha);
  }
}

void CPlayer::RenderCameraView(CDrawPort *pdp, BOOL bListen) {
  CDrawPort dpWide(nullptr);
  CDrawPort *pdpView = pdp;
  const CCamera *penCamera = VX_AS(CCamera, m_penActiveCamera.get());
  // An active camera entity that is not a CCamera has no wide-screen setting and uses the full
  // port.
  if (penCamera != nullptr && penCamera->m_bWideScreen) {
    pdp->MakeWideScreen(&dpWide);
    pdpView = &dpWide;
  }
  // The lock moves from the full port to the one drawn on, and moves back before the fade. With no
  // wide screen both are the same port, and the pair simply relocks it.
  pdp->Unlock();
  pdpView->Lock();

  EyeView ev;
  for (INDEX iEye = 0; iEye < EyesCount(); iEye++) {
    RenderEye(*this, pdpView, iEye, TRUE, ev);
    if (bListen && iEye == 0 && ev.ev_penViewer != nullptr) ListenFromEntity(ev.ev_penViewer, ev.ev_plViewer);
  }
  Stereo_SetBuffer(2);
  // Here the layers are drawn once after both eyes, unlike in RenderPlayerView, which draws them
  // for each eye.
  RenderScreenLayers(*this, pdpView);
  pdpView->AddBlend(GetWorldGlaring());
  pdpView->BlendScreen();

  pdpView->Unlock();
  pdp->Lock();
  // The fade fills the full port, so it also covers the area outside the wide-screen picture. The
  // overlay text comes after it and stays readable on a faded screen.
  if (AlphaOf(ev.ev_colBlend) != 0) pdp->Fill(ev.ev_colBlend);
  if (_pTimer->CurrentTick() < m_tmOverlayTextEnd) {
    SetTextLayout(pdp);
    PutCentred(pdp, m_strOverlayText, OverlayTextHeight, OverlayTextColor);
  }
}

// --- the projection ---

void CPlayer::SetupView(CDrawPort *pdp, CAnyProjection3D &apr, CEntity *&penViewer, CPlacement3D &plViewer,
                        COLOR &colBlend, BOOL bCamera) {
  // The player's own view is worked out first, and a scene camera then overrides placement, viewer
  // and kind. The kind is changed in a local copy, so m_iViewKind stays as it was for the player's
  // view on the other head.
  GetLerpedAbsoluteViewPlacement(plViewer);
  penViewer = GetViewEntity();
  INDEX iViewKind = m_iViewKind;
  CEntity *penCamera = m_penActiveCamera.get();
  if (penCamera != nullptr && bCamera) {
    iViewKind = PVT_SCENECAMERA;
    penCamera->GetLerpedPlacement(plViewer);
    penViewer = penCamera;
  }

  // The clamp writes back to the player's setting, so a value out of range is corrected for good
  // and not just for this frame.
  plr_fFOV = Clamp(plr_fFOV, MinFOV, MaxFOV);
  FLOAT fFOV = GetSP()->sp_bCoopGame ? plr_fFOV : FixedFOV;
  const FLOAT fLerp = _pTimer->GetLerpFactor();
  const TIME tmLerped = _pTimer->GetLerpedCurrentTick();
  if (const CPlayerWeapons *penWeapons = GetPlayerWeapons()) {
    // The sniper's field of view replaces even the fixed one. It is blended between ticks: from 90
    // to 50 at a lerp factor of 0.5 gives 70. A CCamera shot replaces it again further down.
    if (penWeapons->m_iCurrentWeapon == WEAPON_SNIPER) {
      fFOV = Lerp(penWeapons->m_fSniperLastFOV, penWeapons->m_fSniperFOV, fLerp);
    }
  }
  if (m_psPosture == PlayerStateDive && iViewKind == PVT_OWNEYES) {
    // Swings the field of view by 2 degrees either way, with a full breath about every 8 seconds.
    // It is added after the clamp, so the result may pass the limits a little.
    fFOV += DivingFOVAmplitude * std::sin(DivingFOVSpeed * tmLerped);
  }
  // Runs after the placement is final, so scene cameras and outside views shake as well as the
  // player's eyes.
  ApplyShaking(plViewer);

  CPerspectiveProjection3D prPerspective;
  colBlend = 0;
  if (iViewKind == PVT_SCENECAMERA) {
    const CCamera *penShot = VX_AS(CCamera, penCamera);
    if (penShot != nullptr) {
      // A shot blends its own field of view between ticks, so a zoom moves smoothly at any frame
      // rate. Only this branch sets a fade colour; other views keep zero, meaning no fade.
      prPerspective.FOVL() = Lerp(penShot->m_fLastFOV, penShot->m_fFOV, fLerp);
      colBlend = penShot->FadeColorAt(tmLerped);
    } else {
      prPerspective.FOVL() = fFOV;
    }
  } else {
    prPerspective.FOVL() = fFOV;
  }
  prPerspective.ScreenBBoxL() =
      FLOATaabbox2D(FLOAT2D(0.0f, 0.0f), FLOAT2D((FLOAT)pdp->GetWidth(), (FLOAT)pdp->GetHeight()));
  plr_fFrontClipDistance = Clamp(plr_fFrontClipDistance, MinFrontClip, MaxFrontClip);
  FLOAT fFrontClip = plr_fFrontClipDistance;
  if (m_psPosture == PlayerStateSwim && iViewKind == PVT_OWNEYES) fFrontClip *= SurfaceSwimClipFactor;
  prPerspective.FrontClipDistanceL() = fFrontClip;
  prPerspective.AspectRatioL() = 1.0f;
  apr = prPerspective;
  apr->ViewerPlacementL() = plViewer;
  apr->ObjectPlacementL() = CPlacement3D(FLOAT3D(0.0f, 0.0f, 0.0f), ANGLE3D(0.0f, 0.0f, 0.0f));
  _aprPlayerViewProjection = apr;
  _aprPlayerViewProjection->Prepare();
}

// The viewpoint is kept relative to the body. It is blended between ticks, adjusted by the
// animator, and then carried into the world by the body's placement, unless an outside view
// supplies its own placement instead.
void CPlayer::GetLerpedAbsoluteViewPlacement(CPlacement3D &plView) {
  if (!(m_ulPlayerFlags & PLF_INITIALISED)) {
    plView = GetPlacement();
    _bForceOwnViewPlacement = FALSE;
    return;
  }
  // A local player's own view may run ahead of the simulation on the predictor's turning.
  CPlayer *penTail = static_cast<CPlayer *>(GetPredictionTail());
  // The setting is read from this player's character, but whether it is local is asked of the
  // prediction tail, which also supplies the predicted angles below.
  const BOOL bPredictedLocal =
      (en_pcCharacter.GetSettings().ps_ulFlags & PSF_PREDICTLOCALVIEW) && _pNetwork->IsPlayerLocal(penTail);
  const FLOAT fLerp = _pTimer->GetLerpFactor();
  plView.Lerp(en_plLastViewpoint, en_plViewpoint, fLerp);
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) {
    penAnimator->ChangeView(plView);
    penAnimator->BodyAndHeadOrientation(plView);
  }

  if (m_iViewKind == PVT_OWNEYES || _bForceOwnViewPlacement) {
    CPlacement3D plBody;
    GetLerpedPlacement(plBody);
    if (bPredictedLocal) {
      // The view turns by what the predictor composed beyond what it applied, slowed by a zoomed scope.
      ANGLE3D aTurn = penTail->m_aComposedRotation - penTail->m_aAppliedRotation;
      const CPlayerWeapons *penWeapons = GetPlayerWeapons();
      if ((m_ulPlayerFlags & PLF_SNIPERZOOMED) && penWeapons != nullptr &&
          penWeapons->m_fSniperMaxFOV != 0.0f) {
        // With a field of view of 30 out of a maximum of 90 the extra turn is cut to a third. The
        // zero check above guards this division.
        aTurn *= penWeapons->m_fSniperFOV / penWeapons->m_fSniperMaxFOV;
      }
      ANGLE3D aView = penTail->en_plViewpoint.pl_OrientationAngle + aTurn;
      RoundViewAngle(aView(2), 90.0f);
      RoundViewAngle(aView(3), 45.0f);
      plView.pl_OrientationAngle = aView;

      // The body turns from where the predictor was at the end of the last tick by its turning speed, and
      // what the predictor turned beyond that comes in with the lerp factor.
      FLOATmatrix3D mNow, mLast, mSpeed;
      MakeRotationMatrixFast(mNow, penTail->GetPlacement().pl_OrientationAngle);
      MakeRotationMatrixFast(mLast, penTail->en_plLastPlacement.pl_OrientationAngle);
      MakeRotationMatrixFast(mSpeed, penTail->en_aCurrentRotationAbsolute * CTimer::TickQuantum);
      const FLOATmatrix3D &mOwn = GetRotationMatrix();
      // The turning speed is given in the body's own axes; wrapping it in the body's rotation and
      // its inverse expresses the same turn in world axes, so it can be combined with the other
      // two matrices.
      mSpeed = mOwn * mSpeed * !mOwn;
      const FLOATmatrix3D mRest = !mSpeed * mNow * !mLast;
      ANGLE3D aRest;
      DecomposeRotationMatrixNoSnap(aRest, mRest);
      // A remainder this small on all three axes is treated as none, so tiny leftovers of the
      // matrix arithmetic do not turn the body.
      if (std::max({std::abs(aRest(1)), std::abs(aRest(2)), std::abs(aRest(3))}) < 0.01f) {
        aRest = ANGLE3D(0.0f, 0.0f, 0.0f);
      }
      // Blending starts from no rotation: at a lerp factor of 0 none of the remainder is added, at
      // 1 all of it.
      FLOATquat3D qIdentity, qRest;
      qIdentity.Unit();
      qRest.FromEuler(aRest);
      FLOATmatrix3D mLerped;
      Slerp(fLerp, qIdentity, qRest).ToMatrix(mLerped);
      DecomposeRotationMatrixNoSnap(plBody.pl_OrientationAngle, mLerped * mSpeed * mLast);
    }
    // Needs plView still relative to the body. The outside views below skip this step because they
    // already give world placements.
    plView.RelativeToAbsoluteSmooth(plBody);
  } else if (m_iViewKind == PVT_THIRDPERSON && m_penThirdPersonView != nullptr) {
    m_penThirdPersonView->GetLerpedPlacement(plView);
  } else if (m_iViewKind == PVT_DEATHVIEW && m_penViewEntity != nullptr) {
    m_penViewEntity->GetLerpedPlacement(plView);
  }
  // The flag serves one call only; leaving it set would make the next outside view render from the
  // player's eyes.
  _bForceOwnViewPlacement = FALSE;
}

CEntity *CPlayer::GetViewEntity() {
  switch (m_iViewKind) {
  case PVT_OWNEYES:
    return this;
  case PVT_THIRDPERSON:
    // A zoomed scope looks from the player.
    if (m_ulPlayerFlags & PLF_SNIPERZOOMED) return this;
    return OutsideView(m_penThirdPersonView, this);
  case PVT_DEATHVIEW:
    return OutsideView(m_penViewEntity, this);
  // Any other kind has no viewer, and RenderEye then draws no world.
  default:
    return nullptr;
  }
}

void CPlayer::GetLerpedWeaponPosition(const FLOAT3D &vRel, CPlacement3D &pl) {
  pl = CPlacement3D(vRel, ANGLE3D(0.0f, 0.0f, 0.0f));
  // The flag must be raised right before the placement call, which consumes it. Without it a
  // weapon position would be measured from the death or third-person view and not from the
  // player's eyes.
  if (GetViewEntity() != this) _bForceOwnViewPlacement = TRUE;
  CPlacement3D plView;
  GetLerpedAbsoluteViewPlacement(plView);
  pl.RelativeToAbsolute(plView);
}

void CPlayer::ApplyShaking(CPlacement3D &plViewer) {
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  if (tmNow < m_tmShakeEnd) {
    // SinFast takes degrees, so at speed 1 the view swings about 9 times a second along X and 8
    // along Z. The unequal rates keep it from moving along one straight line. An amplitude of 1
    // moves it by at most 0.03.
    m_fShakeOffsetX =
        SinFast(tmNow * m_fShakeSpeed * ShakeXSpeed) * (m_fShakeAmplitude * ShakeAmplitudeFactor);
    m_fShakeOffsetZ =
        SinFast(tmNow * m_fShakeSpeed * ShakeZSpeed) * (m_fShakeAmplitude * ShakeAmplitudeFactor);
    plViewer.pl_PositionVector(1) += m_fShakeOffsetX;
    plViewer.pl_PositionVector(3) += m_fShakeOffsetZ;
  }

  const CWorldSettingsController *pwsc = GetWSC(this);
  // A negative start time means the world has no shake.
  if (pwsc == nullptr || pwsc->m_tmShakeStarted < 0.0f) return;
  const TIME tmShake = tmNow - pwsc->m_tmShakeStarted;
  if (tmShake < 0.0f) return;
  // A shake reaches nothing without a distance, and a rising one has not risen yet at its very start.
  const FLOAT fDistance = (plViewer.pl_PositionVector - pwsc->m_vShakePos).Length();
  const FLOAT fFalloff = pwsc->m_fShakeFalloff;
  // The strength falls off linearly: with a falloff of 100, a viewer 25 away gets 0.75 and one at
  // 100 or beyond gets nothing.
  const FLOAT fFade = fFalloff > 0.0f && fDistance <= fFalloff ? (fFalloff - fDistance) / fFalloff : 0.0f;
  FLOAT fEnvelope;
  if (pwsc->m_bShakeFadeIn) {
    // With a fade of 1 the rising envelope is about 0.37 after one second and exactly 1 after two.
    // It keeps growing after that, towards e to the power of the fade.
    fEnvelope = tmShake > 0.0f ? std::exp(((tmShake - 2.0f) / tmShake) * pwsc->m_fShakeFade) : 0.0f;
  } else {
    // Starts at full strength and decays: a fade of 2 leaves about 0.14 after one second.
    fEnvelope = std::exp(-tmShake * pwsc->m_fShakeFade);
  }
  const FLOAT fStrength = fEnvelope * fFade;
  plViewer.pl_PositionVector(2) +=
      SinFast(tmShake * pwsc->m_fShakeFrequencyY * 360.0f) * fStrength * pwsc->m_fShakeIntensityY;
  plViewer.pl_OrientationAngle(3) +=
      SinFast(tmShake * pwsc->m_fShakeFrequencyB * 360.0f) * fStrength * pwsc->m_fShakeIntensityB;
  plViewer.pl_PositionVector(3) +=
      SinFast(tmShake * pwsc->m_fShakeFrequencyZ * 360.0f) * fStrength * pwsc->m_fShakeIntensityZ;
}

// Zero means no glare, since its alpha is zero too. Otherwise the colour's own alpha is dropped
// and the time fade takes its place: a ratio of 0.5 gives an alpha of 127.
COLOR CPlayer::GetWorldGlaring() {
  const CWorldSettingsController *pwsc = GetWSC(this);
  if (pwsc == nullptr || pwsc->m_tmGlaringStarted < 0.0f) return 0;
  const FLOAT fRatio =
      TimeFadeRatio(_pTimer->GetLerpedCurrentTick(), pwsc->m_tmGlaringStarted, pwsc->m_tmGlaringEnded,
                    pwsc->m_fGlaringFadeInRatio, pwsc->m_fGlaringFadeOutRatio);
  return (pwsc->m_colGlaring & 0xFFFFFF00UL) | (ULONG)(UBYTE)(fRatio * 255.0f);
}

// --- the listener ---

void CPlayer::ListenFromEntity(CEntity *penListener, const CPlacement3D &plSound) {
  CSoundListener &sli = m_slListener;
  sli.sli_vPosition = plSound.pl_PositionVector;
  MakeRotationMatrixFast(sli.sli_mRotation, plSound.pl_OrientationAngle);
  sli.sli_fVolume = 1.0f;
  // Speed and the muffling below come from the player even when a camera listens, so a diving
  // player hears muffled during a scene too.
  sli.sli_vSpeed = en_vCurrentTranslationAbsolute;
  sli.sli_fFilter = m_psPosture == PlayerStateDive ? UnderwaterFilter : 0.0f;
  sli.sli_penEntity = penListener;
  sli.sli_iEnvironmentType = 0;
  sli.sli_fEnvironmentSize = 0.0f;
  if (CWorld *pwo = penListener->GetWorld()) {
    const CBrushSector *pbsc = pwo->GetSectorFromPoint(plSound.pl_PositionVector);
    // A point outside every sector uses entry 0 of the world's environment list. If the list is
    // empty, the zeros set above stay.
    const INDEX iEnvironment = pbsc != nullptr ? pbsc->GetEnvironmentType() : 0;
    // A sector may name an environment the world does not have: it is heard as none.
    if (iEnvironment >= 0 && iEnvironment < (INDEX)pwo->wo_aetEnvironmentTypes.size()) {
      sli.sli_iEnvironmentType = pwo->wo_aetEnvironmentTypes[iEnvironment].et_iType;
      sli.sli_fEnvironmentSize = pwo->wo_aetEnvironmentTypes[iEnvironment].et_fSize;
    }
  }
  _pSound->Listen(sli);
}

// --- the screen layers ---

void CPlayer::RenderScroll(CDrawPort *pdp) {
  // The holder is looked up through the world settings each time, so a level can swap it while
  // playing. With no controller or no fitting holder nothing is drawn; the other three layers work
  // the same way.
  const CWorldSettingsController *pwsc = GetWSC(this);
  if (pwsc == nullptr) return;
  if (CScrollHolder *penHolder = VX_AS(CScrollHolder, pwsc->m_penScrollHolder.get())) {
    penHolder->RenderScrollText(penHolder, pdp);
  }
}

void CPlayer::RenderTextFX(CDrawPort *pdp) {
  const CWorldSettingsController *pwsc = GetWSC(this);
  if (pwsc == nullptr) return;
  if (CTextFXHolder *penHolder = VX_AS(CTextFXHolder, pwsc->m_penTextFXHolder.get())) {
    penHolder->TextFX_Render(penHolder, pdp);
  }
}

void CPlayer::RenderCredits(CDrawPort *pdp) {
  const CWorldSettingsController *pwsc = GetWSC(this);
  if (pwsc == nullptr) return;
  if (CCreditsHolder *penHolder = VX_AS(CCreditsHolder, pwsc->m_penCreditsHolder.get())) {
    penHolder->Credits_Render(penHolder, pdp);
  }
}

void CPlayer::RenderHudPicFX(CDrawPort *pdp) {
  const CWorldSettingsController *pwsc = GetWSC(this);
  if (pwsc == nullptr) return;
  if (CHudPicHolder *penHolder = VX_AS(CHudPicHolder, pwsc->m_penHudPicFXHolder.get())) {
    penHolder->DrawPicture(penHolder, pdp);
  }
}
