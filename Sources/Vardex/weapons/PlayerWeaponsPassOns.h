#pragma once
// The weapon holder's calls into the player and its animator: the pick-up notice, and behaviour that comes
// with later work: the body animations of putting away, drawing and firing, the third-person weapon and the
// lerped weapon position. Each of those does the least that keeps the weapons right until its own code lands.
#include "weapons/PlayerWeapons.h"

namespace WeaponsPassOns {

// The notice of a picked item on the owner's screen (CPlayer::ItemPicked).
void PlayerItemPicked(CPlayer &pl, const CTString &strName, INDEX iAmount);
// The player's lerped weapon position: the placement relative to the player made absolute.
void PlayerLerpedWeaponPosition(CPlayer &pl, const FLOAT3D &vRel, CPlacement3D &plWeapon);

void AnimatorBodyPushAnimation(CPlayerAnimator &pa);
void AnimatorBodyPullAnimation(CPlayerAnimator &pa);
void AnimatorFireAnimation(CPlayerAnimator &pa, INDEX iAnim, ULONG ulFlags);
void AnimatorFireAnimationOff(CPlayerAnimator &pa);
// Mirrors the body's weapon attachments into the render body.
void AnimatorSyncWeapon(CPlayerAnimator &pa);
// Removes the third-person weapon and attaches the current one again.
void AnimatorReattachWeapon(CPlayerAnimator &pa);

} // namespace WeaponsPassOns
