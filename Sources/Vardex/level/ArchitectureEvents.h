#pragma once
// The blow that knocks destroyable architecture down as a scripted obelisk or pylon. The final boss deals it;
// the architecture takes it, so the event lives here, below both.
#include "common/EntityFrame.h"

#include <Engine/Math/Vector.h>

// The final boss's class id (332) carries the event's code.
#define EVENTCODE_EBrushDestroyedByDevil 0x014C0000

class VARDEX_API EBrushDestroyedByDevil : public CEntityEvent {
public:
  // The direction of the blow, in the architecture's frame.
  FLOAT3D vDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  VX_EVENT_MEMBERS(EBrushDestroyedByDevil);
};
VX_DECLARE_EVENT_HELPERS(EBrushDestroyedByDevil);
