#pragma once
// The health item's event: what a touched health item offers the player. The item class comes with the
// pickups.
#include "common/EntityFrame.h"

#define EVENTCODE_EHealth 0x03210000

class VARDEX_API EHealth : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EHealth);
  FLOAT fHealth = 0.0f;
  // The health may pass the normal maximum, up to the top limit.
  BOOL bOverTopHealth = FALSE;
};
VX_DECLARE_EVENT_HELPERS(EHealth);
