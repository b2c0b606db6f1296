/*
 * Stateless free functions that hand the weapon code's calls on to the player and its animator;
 * they take references, so a caller must have tested its pointers first.
 */
#include "weapons/PlayerWeaponsPassOns.h"

#include "player/Player.h"
#include "player/PlayerAnimator.h"

namespace WeaponsPassOns {

void PlayerItemPicked(CPlayer &pl, const CTString &strName, INDEX iAmount) {
  pl.ItemPicked(strName, (FLOAT)iAmount);
}

void PlayerLerpedWeaponPosition(CPlayer &pl, const FLOAT3D &vRel, CPlacement3D &plWeapon) {
  pl.GetLerpedWeaponPosition(vRel, plWeapon);
}

void AnimatorBodyPushAnimation(CPlayerAnimator &pa) {
  pa.BodyPushAnimation();
}
void AnimatorBodyPullAnimation(CPlayerAnimator &pa) {
  pa.BodyPullAnimation();
}
void AnimatorFireAnimation(CPlayerAnimator &pa, INDEX iAnim, ULONG ulFlags) {
  pa.FireAnimation(iAnim, ulFlags);
}
void AnimatorFireAnimationOff(CPlayerAnimator &pa) {
  pa.FireAnimationOff();
}
void AnimatorSyncWeapon(CPlayerAnimator &pa) {
  pa.SyncWeapon();
}
void AnimatorReattachWeapon(CPlayerAnimator &pa) {
  // Removal has to come first: the other way round, the weapon just attached would be taken off
  // again.
  pa.RemoveWeapon();
  pa.SetWeapon();
}

} // namespace WeaponsPassOns
