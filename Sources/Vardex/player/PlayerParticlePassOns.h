#pragma once
// Particle effects the player and its views call that come with the environment particles and model glows.
// Each draws nothing until its effect lands and takes its place.
#include "common/Global.h"

class CEntity;

namespace PlayerParticlePassOns {

// Growth, rain and snow around the viewing entity, and the frame's flame queue.
void ViewerLocal(CEntity *penViewer);
// Glowing sprites at the entity's model vertices until the end time.
void ModelGlow(CEntity *pen, FLOAT tmEnd, ParticleTexture ptTexture, FLOAT fSize, FLOAT fVertexStep,
               FLOAT fOffset, COLOR colGlow);

} // namespace PlayerParticlePassOns
