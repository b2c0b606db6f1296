#pragma once
// How a designer's choice of event reaches a target or every entity in a box, and whom a chain of triggers is
// credited to.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Math/AABBox.h>

// Sends the event of the type to the target; nothing for no target. Start and trigger carry the cause as
// given.
VARDEX_API void SendToTarget(CEntity *penSendEvent, EventEType eetEventType, CEntity *penCaused);
// Sends the event of the type to every entity whose position is in the box; never with a cause.
VARDEX_API void SendInRange(CEntity *penSource, EventEType eetEventType, const FLOATaabbox3D &boxRange);
// True sets the flag, false clears it, anything else leaves it.
VARDEX_API void SetBoolFromBoolEType(BOOL &bSet, BoolEType bet);
// The player an action caused by penCaused is credited to: the cause when it is a player, else the player
// nearest to penThis (the lower slot on a tie), else none. With bWarning a broken chain may be reported.
VARDEX_API CEntity *FixupCausedToPlayer(CEntity *penThis, CEntity *penCaused, BOOL bWarning);
