#pragma once
// The armour item's event: what a touched armour item offers the player. The item class comes with the
// pickups.
#include "common/EntityFrame.h"

#define EVENTCODE_EArmor 0x03240000

class VARDEX_API EArmor : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EArmor);
  FLOAT fArmor = 0.0f;
  // The armour may pass the normal maximum, up to the top limit.
  BOOL bOverTopArmor = FALSE;
};
VX_DECLARE_EVENT_HELPERS(EArmor);
