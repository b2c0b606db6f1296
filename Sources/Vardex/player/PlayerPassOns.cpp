// Calls the player's actions make into its other parts: the current weapon, the animator's postures (nothing
// while the player has no animator) and the bomb's start.
#include "common/SessionProperties.h"
#include "player/PlayerActions.h"
#include "player/PlayerAnimator.h"
#include "weapons/GravixBomb.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Translation.h>
#include <Engine/Entities/EntityEvent.h>

#include <algorithm>

namespace PlayerActions {

INDEX CurrentWeapon(const CPlayer &pl) {
  const CPlayerWeapons *penWeapons = pl.GetPlayerWeapons();
  return penWeapons != nullptr ? (INDEX)penWeapons->m_iCurrentWeapon : 0;
}

// --- the animator ---

void AnimatorRise(CPlayer &pl) {
  if (CPlayerAnimator *penAnimator = pl.GetPlayerAnimator()) penAnimator->Rise();
}
void AnimatorStand(CPlayer &pl) {
  if (CPlayerAnimator *penAnimator = pl.GetPlayerAnimator()) penAnimator->Stand();
}
void AnimatorCrouch(CPlayer &pl) {
  if (CPlayerAnimator *penAnimator = pl.GetPlayerAnimator()) penAnimator->Crouch();
}
void AnimatorSwim(CPlayer &pl) {
  if (CPlayerAnimator *penAnimator = pl.GetPlayerAnimator()) penAnimator->Swim();
}
void AnimatorFall(CPlayer &pl) {
  if (CPlayerAnimator *penAnimator = pl.GetPlayerAnimator()) penAnimator->Fall();
}
void AnimatorAnimatePlayer(CPlayer &pl) {
  if (CPlayerAnimator *penAnimator = pl.GetPlayerAnimator()) penAnimator->AnimatePlayer();
}

// --- the bomb ---

// The bomb starts from EGravixBomb naming its owner.
void InitializeGravixBomb(CEntity &enBomb, CPlayer &plOwner) {
  EGravixBomb eBomb;
  eBomb.penOwner = &plOwner;
  enBomb.Initialize(eBomb);
}

} // namespace PlayerActions
