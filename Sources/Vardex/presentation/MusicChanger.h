#pragma once
// The music changer's event, which orders the level's music holder to put a track on one of its types; the
// class itself comes with the level's other presentation.
#include "presentation/MusicHolder.h"

#define EVENTCODE_EChangeMusic 0x00DE0000

class VARDEX_API EChangeMusic : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EChangeMusic);
  MusicType mtType = MT_LIGHT;
  CTFileName fnMusic;
  FLOAT fVolume = 0.0f;
  // Non-zero: the type becomes current at once.
  INDEX iForceStart = 0;
};
VX_DECLARE_EVENT_HELPERS(EChangeMusic);
