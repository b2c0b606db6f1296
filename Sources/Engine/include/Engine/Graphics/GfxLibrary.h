#pragma once
// The graphics library's state that the game's views set.
#include <Engine/Base/Types.h>

class ENGINE_API CGfxLibrary {
public:
  // Raised by a game view rendered less than a tenth of a second after the one before it: the frames come
  // fast enough that the library may skip waiting for the display between them. Only the views set it.
  BOOL gl_bFramesCloseTogether = FALSE;
};

ENGINE_API extern CGfxLibrary *_pGfx;
