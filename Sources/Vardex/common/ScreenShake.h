#pragma once
// A shake of the players' views, written into the world settings controller, which the player's view
// applies. Defined with the controller (world_fx/WorldSettingsController.cpp), so that classes below it can
// shake without knowing it.
#include "common/EntityFrame.h"

#include <Engine/Math/Vector.h>

struct ScreenShake {
  TIME ss_tmStart = 0.0f;
  // Where it starts; a view farther than the fall-off feels nothing.
  FLOAT3D ss_vPos{};
  FLOAT ss_fFalloff = 0.0f;
  // How fast it dies down.
  FLOAT ss_fFade = 0.0f;
  // Up and down, rolling, and forward and back: strength and frequency each.
  FLOAT ss_fIntensityY = 0.0f;
  FLOAT ss_fFrequencyY = 0.0f;
  FLOAT ss_fIntensityB = 0.0f;
  FLOAT ss_fFrequencyB = 0.0f;
  FLOAT ss_fIntensityZ = 0.0f;
  FLOAT ss_fFrequencyZ = 0.0f;
  // Rising to its strength rather than starting at it.
  BOOL ss_bFadeIn = FALSE;
};

// Replaces the shake of the entity's world; false (and nothing shakes) when the world has no controller.
VARDEX_API BOOL StartScreenShake(CEntity *pen, const ScreenShake &ss);
