// Calls the heads-up display makes into the player's view and the first-person weapon, which come with the
// view's own work; each does the least that keeps the display right until its code lands and takes its place.
#include "player/PlayerHUD.h"

#include "player/PlayerHooks.h"

#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/RenderView.h>

namespace HudPassOns {

// The first-person weapon model is drawn by the weapons' view; until then the view shows none.
void RenderWeaponModel(CPlayerWeapons &, CPerspectiveProjection3D &, CDrawPort *, const FLOAT3D &, COLOR,
                       COLOR, BOOL, INDEX) {}

// No glare until the view reads the world's settings controller.
COLOR WorldGlaring(CPlayer &) {
  return 0;
}

} // namespace HudPassOns

// The view of the player's own eyes, then its display: what the full view (cameras, death and third-person
// views, the screen layers) will do in this order.
void CPlayer::RenderGameView(CDrawPort *pdp, void *pvUserData) {
  if (pdp == nullptr || GetWorld() == nullptr) return;
  CPerspectiveProjection3D pr;
  pr.FOVL() = 90.0f;
  pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D((FLOAT)pdp->GetWidth(), (FLOAT)pdp->GetHeight()));
  pr.AspectRatioL() = 1.0f;
  CPlacement3D plBody;
  GetLerpedPlacement(plBody);
  pr.ViewerPlacementL() = en_plViewpoint;
  pr.ViewerPlacementL().RelativeToAbsolute(plBody);
  CAnyProjection3D apr;
  apr = pr;
  RenderView(*GetWorld(), *this, apr, *pdp);
  const BOOL bShowHud = ((size_t)pvUserData & 1) != 0;
  if (!hud_bShowAll || !bShowHud) return;
  CPlacement3D plLight(_vViewerLightDirection, ANGLE3D(0, 0, 0));
  plLight.AbsoluteToRelative(pr.ViewerPlacementR());
  RenderHUD(pr, pdp, plLight.pl_PositionVector, _colViewerLight, _colViewerAmbient,
            (GetFlags() & ENF_ALIVE) != 0, 0);
}
