#pragma once
// What the player's view calls that comes with later work: the four screen holders.
// Each does the least that keeps the view right until its own code lands and takes its place.
#include "common/Global.h"

class CDrawPort;
class CEntity;

namespace PlayerRenderingPassOns {

// The drawing of the world settings controller's current scroll, text effect, credits and picture holders;
// their classes come with the level's presentation, and until then nothing is drawn.
void RenderScrollText(CEntity &enHolder, CDrawPort *pdp);
void TextFXRender(CEntity &enHolder, CDrawPort *pdp);
void CreditsRender(CEntity &enHolder, CDrawPort *pdp);
void DrawHudPicture(CEntity &enHolder, CDrawPort *pdp);

} // namespace PlayerRenderingPassOns
