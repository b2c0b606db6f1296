#pragma once
// What the weapons' fire procedures share: the play flags of their sounds and whether the game is
// cooperative.
#include "weapons/PlayerWeapons.h"

#include <Engine/Sound/SoundObject.h>

namespace WeaponShots {

BOOL CoopGame();

} // namespace WeaponShots
