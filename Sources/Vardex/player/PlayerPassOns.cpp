// Calls the player's actions make into behaviour that comes with later work: the character's validation.
// Each does the least that keeps its callers right until its own code lands and takes its place. The
// animator's posture calls pass straight on to it.
#include "common/SessionProperties.h"
#include "player/PlayerActions.h"
#include "player/PlayerAnimator.h"
#include "weapons/GravixBomb.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Base/Translation.h>
#include <Engine/Entities/EntityEvent.h>

#include <algorithm>

// --- the player ---

// The appearance work validates characters as they change; until it does, it is done here.
void CPlayer::ValidateCharacter() {
  if (!GetSP()->sp_bSoloGame) return;
  CPlayerSettings &ps = en_pcCharacter.GetSettings();
  std::fill(std::begin(ps.ps_achModelFile), std::end(ps.ps_achModelFile), '\0');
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
