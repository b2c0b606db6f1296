#pragma once
// What the player's view calls that comes with later work: the heads-up display and the four screen holders.
// Each does the least that keeps the view right until its own code lands and takes its place.
#include "common/Global.h"

#include <Engine/Math/Vector.h>

class CDrawPort;
class CEntity;
class CPerspectiveProjection3D;
class CPlayer;

namespace PlayerRenderingPassOns {

// The heads-up display over the player's own view. Until it lands: the first-person weapon, the melee sprays
// seen from the eyes, the crosshair and the world's glare; no wound flash or panels.
void RenderHUD(CPlayer &pl, CPerspectiveProjection3D &prProjection, CDrawPort *pdp,
               const FLOAT3D &vLightDirection, COLOR colLight, COLOR colAmbient, BOOL bRenderWeapon,
               INDEX iEye);

// The drawing of the world settings controller's current scroll, text effect, credits and picture holders;
// their classes come with the level's presentation, and until then nothing is drawn.
void RenderScrollText(CEntity &enHolder, CDrawPort *pdp);
void TextFXRender(CEntity &enHolder, CDrawPort *pdp);
void CreditsRender(CEntity &enHolder, CDrawPort *pdp);
void DrawHudPicture(CEntity &enHolder, CDrawPort *pdp);

} // namespace PlayerRenderingPassOns
