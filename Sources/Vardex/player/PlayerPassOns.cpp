// Calls the player's actions make into behaviour that comes with later work: the player's
// computer messages and statistics. Each does the least that keeps its callers right until its own code lands
// and takes its place. The animator's posture calls pass straight on to it.
#include "player/PlayerActions.h"
#include "player/PlayerAnimator.h"
#include "weapons/GravixBomb.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Entities/EntityEvent.h>

// --- the player ---

// The player has no computer messages until it keeps them.
BOOL CPlayer::HasMessage(const CTFileName &) const {
  return FALSE;
}

void CPlayer::ReceiveComputerMessage(const CTFileName &, ULONG) {}

void CPlayer::CheatAllMessages() {}

void CPlayer::CheckHighScore() {}

// True while an enemy fights the player; none does until enemies keep their fuss.
BOOL CPlayer::IsFuss() {
  return FALSE;
}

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
