/*
 * Defines the architecture's blow event under the code its header gives.
 */
#include "level/ArchitectureEvents.h"

VX_DEFINE_EVENT(EBrushDestroyedByDevil, EVENTCODE_EBrushDestroyedByDevil)
