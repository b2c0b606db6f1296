#pragma once
// The library's lens-flare types: sixteen static objects that light sources point at. The light class fills
// them in its class start and empties them in its class end; the objects last from load to unload.
#include "common/EntityFrame.h"

#include <Engine/Lights/LensFlare.h>

// The types in storage order. The light selects twelve of them, the effector two, the projectile lights four.
enum LensFlareIndex : INDEX {
  LFI_WHITE_GLOW_FAR = 0,
  LFI_FLARE12_FAR = 1,
  LFI_SPACE_SHIP_WINDOW = 2,
  LFI_YELLOW_BUBBLE = 3,
  LFI_WHITE_BUBBLE = 4,
  LFI_POWER = 5,
  LFI_BLUE_STAR_BLUE_REFLECTIONS = 6,
  LFI_WHITE_STAR_RED_REFLECTIONS = 7,
  LFI_WHITE_STAR_RED_RING_STREAKS = 8,
  LFI_WHITE_GLOW_STAR_NO_GLARE = 9,
  LFI_WHITE_GLOW_STAR = 10,
  LFI_WHITE_GLOW_STAR_RED_RING = 11,
  LFI_YELLOW_STAR_RED_RING_FAR = 12,
  LFI_YELLOW_STAR_RED_RING = 13,
  LFI_STANDARD_REFLECTIONS = 14,
  LFI_STANDARD = 15,
  LFI_COUNT = 16,
};

// The type object itself, filled or empty; none for an index out of range.
VARDEX_API CLensFlareType *LensFlareTypeObject(INDEX iType);
// The type a light source may point at: none while it is empty (before the light class starts, after it ends,
// or when one of its textures did not load), so that no light is handed an empty type.
VARDEX_API CLensFlareType *LensFlareForLight(INDEX iType);

// Fills all sixteen, from the last to the first. A texture that does not load is a warning naming it; that
// type stays empty and the others are filled.
VARDEX_API void SetupLensFlareTypes();
// Empties all sixteen, the last first.
VARDEX_API void ReleaseLensFlareTypes();
