#pragma once
// The power-up item's event and kinds. The item class comes with the pickups.
#include "common/EntityFrame.h"

#define EVENTCODE_EPowerUp 0x03280000

enum PowerUpItemType : INDEX {
  PUIT_INVISIB = 0,
  PUIT_INVULNER = 1,
  PUIT_DAMAGE = 2,
  PUIT_SPEED = 3,
  PUIT_BOMB = 4,
};
VX_DECLARE_ENUM(PowerUpItemType);

class VARDEX_API EPowerUp : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EPowerUp);
  PowerUpItemType puitType = PUIT_INVISIB;
};
VX_DECLARE_EVENT_HELPERS(EPowerUp);
