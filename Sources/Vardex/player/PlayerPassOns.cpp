// Calls the player's actions make into behaviour that comes with later work: the player's automatic actions,
// computer messages, statistics and appearance and the weapon holder's zoom steps and cheats. Each does the
// least that keeps its callers right until its own code lands and takes its place. The animator's posture
// calls pass straight on to it.
#include "player/PlayerActions.h"
#include "player/PlayerAnimator.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Entities/EntityEvent.h>

// --- the player ---

// The automatic actions steer the player along action markers; until they are written a marker freezes it.
void CPlayer::AutoActions(const CPlayerAction &) {
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
}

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

// --- the weapon holder ---

BOOL WeaponsSniperZoomDiscrete(CPlayerWeapons &plw, INDEX iDirection, BOOL &bChanged) {
  bChanged = FALSE;
  const INDEX ctSteps = (INDEX)SniperZoomSteps[0];
  auto StepFOV = [](INDEX iStep) { return SniperZoomSteps[1 + 2 * iStep]; };
  INDEX iFound = -1;
  if (iDirection > 0) {
    for (INDEX i = 0; i < ctSteps && iFound < 0; i++) {
      if (StepFOV(i) < plw.m_fSniperFOV) iFound = i;
    }
  } else {
    for (INDEX i = ctSteps - 1; i >= 0 && iFound < 0; i--) {
      if (StepFOV(i) > plw.m_fSniperFOV) iFound = i;
    }
  }
  if (iFound >= 0) {
    plw.m_fSniperFOV = StepFOV(iFound);
    plw.m_fSniperLastFOV = StepFOV(iFound);
    bChanged = TRUE;
  }
  plw.m_bSniping = plw.m_fSniperFOV < StepFOV(0);
  return plw.m_bSniping;
}

void WeaponsCheatGiveAll(CPlayerWeapons &plw) {
  plw.m_iAvailableWeapons = 0x3fff;
  plw.m_iBullets = plw.m_iMaxBullets;
  plw.m_iShells = plw.m_iMaxShells;
  plw.m_iRockets = plw.m_iMaxRockets;
  plw.m_iGrenades = plw.m_iMaxGrenades;
  plw.m_iNapalm = plw.m_iMaxNapalm;
  plw.m_iCells = plw.m_iMaxCells;
  plw.m_iCannonballs = plw.m_iMaxCannonballs;
  plw.m_iSniperBullets = plw.m_iMaxSniperBullets;
  PrecacheWeaponsByBits((ULONG)plw.m_iAvailableWeapons);
}

void WeaponsCheatOpen(CPlayerWeapons &plw) {
  if (CEntity::IsOfClass(plw.m_penRayHit.get(), "Moving Brush")) plw.m_penRayHit->SendEvent(ETrigger());
}

// --- the bomb ---

// The bomb starts from EGravixBomb naming its owner once its class exists; until then it gets no owner.
void InitializeGravixBomb(CEntity &enBomb, CPlayer &) {
  enBomb.Initialize(EVoid());
}

} // namespace PlayerActions
