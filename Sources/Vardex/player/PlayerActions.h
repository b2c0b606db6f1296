#pragma once
// What the player's action files share: the sounds they play, and the calls into the animator and the
// weapon holder whose behaviour comes with those classes.
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"

namespace PlayerActions {

// Sound component n of the player; a male voice sound goes through CPlayer::GenderSound first.
constexpr SLONG SoundComponent(INDEX iSound) {
  return 0x19100 + iSound;
}
// Voices (male numbers).
constexpr INDEX SoundWaterEnter = 50;
constexpr INDEX SoundWaterLeave = 51;
constexpr INDEX SoundWalkLeft = 52;
constexpr INDEX SoundSwimLeft = 54;
constexpr INDEX SoundDiveLeft = 56;
constexpr INDEX SoundDiveIn = 58;
constexpr INDEX SoundDiveOut = 59;
constexpr INDEX SoundDrown = 60;
constexpr INDEX SoundJump = 62;
constexpr INDEX SoundLand = 63;
constexpr INDEX SoundWalkWaterLeft = 70;
constexpr INDEX SoundWalkSandLeft = 75;
constexpr INDEX SoundWalkGrassLeft = 86;
constexpr INDEX SoundWalkWoodLeft = 88;
constexpr INDEX SoundWalkSnowLeft = 90;
// Sounds without a female variant.
constexpr INDEX SoundSilence = 200;
constexpr INDEX SoundZoom = 201;
constexpr INDEX SoundUnderwater = 203;
constexpr INDEX SoundBubbles = 204;
constexpr INDEX SoundPowerUpBeep = 205;
constexpr INDEX SoundQuickZoom = 206;

// The weapon holder's current weapon, 0 without a holder.
INDEX CurrentWeapon(const CPlayer &pl);

// --- the animator's posture animations and its per-tick animation (built with the animator) ---
void AnimatorRise(CPlayer &pl);
void AnimatorStand(CPlayer &pl);
void AnimatorCrouch(CPlayer &pl);
void AnimatorSwim(CPlayer &pl);
void AnimatorFall(CPlayer &pl);
void AnimatorAnimatePlayer(CPlayer &pl);

// --- the weapon holder's zoom steps and cheats (built with its inventory and selection) ---
// One discrete sniper zoom step; bChanged tells whether the field of view changed. Returns whether the
// rifle stays zoomed.
BOOL WeaponsSniperZoomDiscrete(CPlayerWeapons &plw, INDEX iDirection, BOOL &bChanged);
void WeaponsCheatGiveAll(CPlayerWeapons &plw);
void WeaponsCheatOpen(CPlayerWeapons &plw);

// --- the bomb blast entity (built with its class) ---
void InitializeGravixBomb(CEntity &enBomb, CPlayer &plOwner);

} // namespace PlayerActions
