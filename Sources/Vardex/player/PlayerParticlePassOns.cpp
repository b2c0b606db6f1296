/*
 * Gives both particle calls empty bodies, so calling them draws nothing.
 */
#include "player/PlayerParticlePassOns.h"

namespace PlayerParticlePassOns {

void ViewerLocal(CEntity *) {}

void ModelGlow(CEntity *, FLOAT, ParticleTexture, FLOAT, FLOAT, FLOAT, COLOR) {}

} // namespace PlayerParticlePassOns
