#pragma once
// What the player's action files share: the calls into the animator and the bomb whose
// behaviour comes with those classes.
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"

namespace PlayerActions {

// The weapon holder's current weapon, 0 without a holder.
INDEX CurrentWeapon(const CPlayer &pl);

// --- the animator's posture animations and its per-tick animation (built with the animator) ---
void AnimatorRise(CPlayer &pl);
void AnimatorStand(CPlayer &pl);
void AnimatorCrouch(CPlayer &pl);
void AnimatorSwim(CPlayer &pl);
void AnimatorFall(CPlayer &pl);
void AnimatorAnimatePlayer(CPlayer &pl);

// --- the bomb blast entity (built with its class) ---
void InitializeGravixBomb(CEntity &enBomb, CPlayer &plOwner);

} // namespace PlayerActions
