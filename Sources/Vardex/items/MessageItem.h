#pragma once
// The message item's event: the computer message a touched papyrus hands the player. The item class comes
// with the pickups.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>

#define EVENTCODE_EMessageItem 0x03270000

class VARDEX_API EMessageItem : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EMessageItem);
  CTFileName fnmMessage;
};
VX_DECLARE_EVENT_HELPERS(EMessageItem);
