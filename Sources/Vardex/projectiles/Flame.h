#pragma once
// The flame's events; the class itself comes with the impact effects.
#include "common/EntityFrame.h"

#define EVENTCODE_EFlame 0x01F80000
#define EVENTCODE_EStopFlaming 0x01F80001

// Sets an entity on fire, or lights a burning one again.
class VARDEX_API EFlame : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EFlame);
  // Who set the fire: the damage is done in its name.
  CEntityPointer penOwner;
  CEntityPointer penAttach;
};
VX_DECLARE_EVENT_HELPERS(EFlame);

// Puts a flame out at once, or starts its fade-out.
class VARDEX_API EStopFlaming : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EStopFlaming);
  BOOL bNow = FALSE;
};
VX_DECLARE_EVENT_HELPERS(EStopFlaming);
