/*
 * Accepts the player view's four holder drawing calls and returns at once, drawing nothing.
 */
#include "player/PlayerRenderingPassOns.h"

namespace PlayerRenderingPassOns {

void RenderScrollText(CEntity &, CDrawPort *) {}
void TextFXRender(CEntity &, CDrawPort *) {}
void CreditsRender(CEntity &, CDrawPort *) {}
void DrawHudPicture(CEntity &, CDrawPort *) {}

} // namespace PlayerRenderingPassOns
