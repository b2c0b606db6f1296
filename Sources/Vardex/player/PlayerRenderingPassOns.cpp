#include "player/PlayerRenderingPassOns.h"

#include "player/Player.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Shell.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/RenderView.h>

namespace PlayerRenderingPassOns {

namespace {
// The melee sprays of the player's own view are drawn at this mip factor, without fog or haze.
constexpr FLOAT OwnViewParticleMip = 2.0f;
} // namespace

void RenderHUD(CPlayer &pl, CPerspectiveProjection3D &prProjection, CDrawPort *pdp,
               const FLOAT3D &vLightDirection, COLOR colLight, COLOR colAmbient, BOOL bRenderWeapon,
               INDEX iEye) {
  const CPlacement3D plViewer = prProjection.ViewerPlacementR();
  CPlayerWeapons *penWeapons = pl.GetPlayerWeapons();
  const BOOL bSniping = penWeapons != nullptr && penWeapons->m_bSniping;
  if (penWeapons != nullptr && hud_bShowWeapon && _pShell->GetINDEX("gfx_bRenderModels") && !bSniping) {
    penWeapons->RenderWeaponModel(prProjection, pdp, vLightDirection, colLight, colAmbient, bRenderWeapon,
                                  iEye);
  }
  if (pl.m_iViewKind == PVT_OWNEYES) {
    prProjection.ViewerPlacementL() = plViewer;
    prProjection.Prepare();
    CAnyProjection3D apr;
    apr = prProjection;
    Stereo_AdjustProjection(apr, iEye, 1.0f);
    Particle_PrepareSystem(pdp, apr);
    Particle_PrepareEntity(OwnViewParticleMip, FALSE, FALSE, &pl);
    pl.RenderChainsawParticles(FALSE);
    Particle_EndSystem(TRUE);
  }
  if (penWeapons != nullptr && !bSniping) {
    CPlacement3D plCrosshair;
    if (pl.m_iViewKind == PVT_OWNEYES) {
      plCrosshair = pl.en_plViewpoint;
      plCrosshair.RelativeToAbsolute(pl.GetPlacement());
    } else if (pl.m_iViewKind == PVT_THIRDPERSON && pl.m_penThirdPersonView != nullptr) {
      plCrosshair = pl.m_penThirdPersonView->GetPlacement();
    }
    penWeapons->RenderCrosshair(prProjection, pdp, plCrosshair);
  }
  pdp->AddBlend(pl.GetWorldGlaring());
  pdp->BlendScreen();
}

void RenderScrollText(CEntity &, CDrawPort *) {}
void TextFXRender(CEntity &, CDrawPort *) {}
void CreditsRender(CEntity &, CDrawPort *) {}
void DrawHudPicture(CEntity &, CDrawPort *) {}

} // namespace PlayerRenderingPassOns
