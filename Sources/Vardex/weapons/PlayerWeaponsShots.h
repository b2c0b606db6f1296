#pragma once
// What the weapons' fire procedures share: the play flags of their sounds, whether the game is cooperative
// and the wait block that ends a step of a shot.
#include "weapons/PlayerWeapons.h"

#include <Engine/Sound/SoundObject.h>

namespace WeaponShots {

BOOL CoopGame();
// A wait block of a shot: the timer set before it goes on to the next step, other events pass on down.
BOOL TimedWait(CPlayerWeapons &plw, SLONG slThis, SLONG slNext, const CEntityEvent &ee);

} // namespace WeaponShots
