// Calls the player's actions make into behaviour that comes with later work: the player's automatic actions,
// view switching, computer messages, statistics and appearance, and the animator's animations. Each does the
// least that keeps its callers right until its own code lands and takes its place.
#include "player/PlayerActions.h"
#include "weapons/GravixBomb.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Entities/EntityEvent.h>

// --- the player ---

// The automatic actions steer the player along action markers; until they are written a marker freezes it.
void CPlayer::AutoActions(const CPlayerAction &) {
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
}

// Toggles the own eyes and the third-person view.
void CPlayer::ChangePlayerView() {}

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

void CPlayer::SetDefaultMouthPitch() {}

void CPlayer::SetRandomMouthPitch(FLOAT, FLOAT) {}

void CPlayer::SpawnBubbles(INDEX) {}

namespace PlayerActions {

INDEX CurrentWeapon(const CPlayer &pl) {
  const CPlayerWeapons *penWeapons = pl.GetPlayerWeapons();
  return penWeapons != nullptr ? (INDEX)penWeapons->m_iCurrentWeapon : 0;
}

// --- the animator ---

void AnimatorRise(CPlayer &) {}
void AnimatorStand(CPlayer &) {}
void AnimatorCrouch(CPlayer &) {}
void AnimatorSwim(CPlayer &) {}
void AnimatorFall(CPlayer &) {}
void AnimatorAnimatePlayer(CPlayer &) {}

// --- the bomb ---

// The bomb starts from EGravixBomb naming its owner.
void InitializeGravixBomb(CEntity &enBomb, CPlayer &plOwner) {
  EGravixBomb eBomb;
  eBomb.penOwner = &plOwner;
  enBomb.Initialize(eBomb);
}

} // namespace PlayerActions
