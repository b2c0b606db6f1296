#include "weapons/PlayerWeaponsPassOns.h"

#include "player/Player.h"
#include "player/PlayerAnimator.h"

#include <Engine/Base/Console.h>

namespace WeaponsPassOns {

// Until the heads-up display shows it, the notice goes to the console.
void PlayerItemPicked(CPlayer &pl, const CTString &strName, INDEX iAmount) {
  if (iAmount != 0) {
    CPrintF("%s picked %s %d\n", pl.GetPlayerName().c_str(), strName.c_str(), (int)iAmount);
  } else {
    CPrintF("%s picked %s\n", pl.GetPlayerName().c_str(), strName.c_str());
  }
}

void PlayerLerpedWeaponPosition(CPlayer &pl, const FLOAT3D &vRel, CPlacement3D &plWeapon) {
  plWeapon = CPlacement3D(vRel, ANGLE3D(0.0f, 0.0f, 0.0f));
  CPlacement3D plPlayer;
  pl.GetLerpedPlacement(plPlayer);
  plWeapon.RelativeToAbsolute(plPlayer);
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

void InitializeDroppedWeaponItem(CEntity &enItem, INDEX) {
  enItem.Initialize(EVoid());
}

// Until model holders exist, none has a destruction.
BOOL ModelHolderSpray(CEntity &, BOOL, SprayParticlesType &, COLOR &) {
  return FALSE;
}

} // namespace WeaponsPassOns
