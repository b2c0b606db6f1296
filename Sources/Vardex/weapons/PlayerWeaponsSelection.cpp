// Selection requests turn into a wanted weapon; the change puts the old weapon away and brings the new one
// up with their animations. The sniper's discrete zoom shares the selection buttons.
#include "weapons/PlayerWeapons.h"

#include "player/Player.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Timer.h>

namespace {

// The positions weapons are cycled through.
constexpr INDEX FirstCyclePos = 1;
// Position 0 lies outside the cycle, and it is also what FindRemapedPos returns for a weapon
// missing from the order table.
constexpr INDEX LastCyclePos = 14;

// Animations of the weapon models.
struct ChangeAnims {
  INDEX iPutDown;
  INDEX iBringUp;
};
// Indexed by the weapon's number, with entry 0 for empty hands. PutDown and BringUp check the
// range first and fall back to animation 0.
constexpr ChangeAnims _acaChangeAnims[WEAPON_IRONCANNON + 1] = {
    {0, 0}, {2, 1}, {6, 5},  {6, 5}, {5, 4}, {8, 7}, {6, 5}, {6, 5},
    {7, 6}, {5, 4}, {9, 10}, {4, 3}, {3, 2}, {2, 1}, {3, 2},
};

BOOL IsColt(INDEX iWeapon) {
  return iWeapon == WEAPON_COLT || iWeapon == WEAPON_DOUBLECOLT;
}

} // namespace

// The first match wins. A weapon missing from the table gets 0, the same answer as the weapon at
// position 0, so a caller cannot tell the two apart.
INDEX CPlayerWeapons::FindRemapedPos(INDEX iWeapon) {
  for (INDEX iPos = 0; iPos < (INDEX)ARRAYCOUNT(WeaponSelectionOrder); iPos++) {
    if (WeaponSelectionOrder[iPos] == iWeapon) return iPos;
  }
  return 0;
}

// The walk takes at most one round of the cycle, so it ends even when the knife is missing.
INDEX CPlayerWeapons::FindWeaponInDirection(INDEX iDirection) const {
  // The walk starts from the wanted weapon, not the one in hand, so quick presses during a change
  // keep stepping onward.
  const INDEX iStart = FindRemapedPos(m_iWantedWeapon);
  INDEX iPos = iStart;
  for (INDEX iStep = 0; iStep < LastCyclePos; iStep++) {
    iPos += iDirection;
    // Wraps at both ends: from 14 a step forward gives 15 and becomes 1, from 1 a step back gives
    // 0 and becomes 14.
    if (iPos < FirstCyclePos) iPos = LastCyclePos;
    if (iPos > LastCyclePos) iPos = FirstCyclePos;
    // From position 5 this ends the walk after the 13 others. A start at 0 is not met again, so
    // there the step count ends it after all 14.
    if (iPos == iStart) break;
    const INDEX iWeapon = WeaponSelectionOrder[iPos];
    // Weapon n owns bit n - 1, so weapon 5 is mask 16. A weapon that is owned but has no
    // ammunition is passed over.
    if ((m_iAvailableWeapons & (1 << (iWeapon - 1))) && HasAmmo(iWeapon)) return iWeapon;
  }
  return m_iWantedWeapon;
}

// A weapon that is already the secondary of its pair, or has no partner here, comes back
// unchanged.
INDEX CPlayerWeapons::PrimaryToSecondary(INDEX iWeapon) {
  switch (iWeapon) {
  case WEAPON_DOUBLECOLT:
    return WEAPON_COLT;
  case WEAPON_DOUBLESHOTGUN:
    return WEAPON_SINGLESHOTGUN;
  case WEAPON_MINIGUN:
    return WEAPON_TOMMYGUN;
  case WEAPON_ROCKETLAUNCHER:
    return WEAPON_GRENADELAUNCHER;
  case WEAPON_CHAINSAW:
    return WEAPON_KNIFE;
  case WEAPON_SNIPER:
    return WEAPON_FLAMER;
  default:
    return iWeapon;
  }
}

// The inverse of PrimaryToSecondary for the six pairs; the two switches have to stay in step.
INDEX CPlayerWeapons::SecondaryToPrimary(INDEX iWeapon) {
  switch (iWeapon) {
  case WEAPON_KNIFE:
    return WEAPON_CHAINSAW;
  case WEAPON_COLT:
    return WEAPON_DOUBLECOLT;
  case WEAPON_SINGLESHOTGUN:
    return WEAPON_DOUBLESHOTGUN;
  case WEAPON_TOMMYGUN:
    return WEAPON_MINIGUN;
  case WEAPON_GRENADELAUNCHER:
    return WEAPON_ROCKETLAUNCHER;
  case WEAPON_FLAMER:
    return WEAPON_SNIPER;
  default:
    return iWeapon;
  }
}

// Records the wish in m_iWantedWeapon and m_bChangeWeapon; the states carry it out later. The
// selection time is stamped even when the request comes to nothing.
void CPlayerWeapons::SelectWeaponChange(INDEX iSelect) {
  m_tmWeaponSelect = _pTimer->CurrentTick();
  auto Usable = [&](INDEX iWeapon) {
    // The range is tested before the shift, because WEAPON_NONE would shift by -1.
    return iWeapon > WEAPON_NONE && iWeapon <= WEAPON_IRONCANNON &&
           (m_iAvailableWeapons & (1 << (iWeapon - 1))) && HasAmmo(iWeapon);
  };
  INDEX iCandidate = WEAPON_NONE;
  switch (iSelect) {
  case 0:
    // Empty hands would fail Usable, so this request sets the wish itself and returns.
    m_bChangeWeapon = TRUE;
    m_iWantedWeapon = WEAPON_NONE;
    return;
  case -4:
    SelectNewWeapon();
    return;
  case -3:
    iCandidate = GetAltWeapon(m_iWantedWeapon);
    break;
  case -2:
    iCandidate = FindWeaponInDirection(-1);
    break;
  case -1:
    iCandidate = FindWeaponInDirection(+1);
    break;
  default:
    // The key of the group in hand toggles between its two weapons.
    if (iSelect == GetSelectedWeapon(m_iWantedWeapon)) {
      iCandidate = GetAltWeapon(m_iWantedWeapon);
    } else {
      iCandidate = GetStrongerWeapon(iSelect);
      // When the group's stronger weapon cannot be used its partner is tried. If that fails too,
      // the wanted weapon stays as it was.
      if (!Usable(iCandidate)) iCandidate = GetAltWeapon(iCandidate);
    }
  }
  if (Usable(iCandidate)) {
    m_iWantedWeapon = (WeaponType)iCandidate;
    m_bChangeWeapon = TRUE;
  }
}

// Moves to the nearest table step beyond the current view angle: a narrower one for a positive
// direction, otherwise a wider one. This relies on the angles falling as the step number rises. At
// either end nothing is found and bChanged stays FALSE.
BOOL CPlayerWeapons::SniperZoomDiscrete(INDEX iDirection, BOOL &bChanged) {
  bChanged = FALSE;
  const INDEX ctSteps = (INDEX)SniperZoomSteps[0];
  // Entry 0 holds the number of steps and two entries follow for each, so step 0 reads index 1 and
  // step 2 reads index 5.
  auto StepFOV = [](INDEX iStep) { return SniperZoomSteps[1 + 2 * iStep]; };
  INDEX iFound = -1;
  if (iDirection > 0) {
    for (INDEX i = 0; i < ctSteps && iFound < 0; i++) {
      if (StepFOV(i) < m_fSniperFOV) iFound = i;
    }
  } else {
    for (INDEX i = ctSteps - 1; i >= 0 && iFound < 0; i--) {
      if (StepFOV(i) > m_fSniperFOV) iFound = i;
    }
  }
  if (iFound >= 0) {
    m_fSniperFOV = StepFOV(iFound);
    // The last angle is set along with the current one, leaving no difference to interpolate over.
    m_fSniperLastFOV = StepFOV(iFound);
    bChanged = TRUE;
  }
  // The widest step counts as not zoomed, so stepping back out to it ends the sniping.
  m_bSniping = m_fSniperFOV < StepFOV(0);
  return m_bSniping;
}

// --- the change ---

BOOL CPlayerWeapons::ChangeWeapon(const CEntityEvent &) {
  // The zoom is dropped before the sniper can leave the hand, so the next weapon does not inherit
  // its narrow view.
  if (m_iWantedWeapon != m_iCurrentWeapon) {
    m_fSniperLastFOV = m_fSniperMaxFOV;
    m_fSniperFOV = m_fSniperMaxFOV;
    m_bSniping = FALSE;
    if (m_penPlayer != nullptr) m_penPlayer->SendEvent(EWeaponChanged());
  }
  // Cleared at the start, so a selection that arrives during the change can raise it again.
  m_bChangeWeapon = FALSE;
  if (m_iWantedWeapon == m_iCurrentWeapon) {
    Jump(StateChangeWeapon, StateChangeWeapon_09, FALSE, EInternal());
    return TRUE;
  }
  // BringUp compares this with the new weapon to see whether one colt is already in hand.
  m_iPreviousWeapon = m_iCurrentWeapon;
  Jump(StateChangeWeapon, StateChangeWeapon_01, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920009_ChangeWeapon_02(const CEntityEvent &) {
  // Read now, so that a selection made while the old weapon went away counts.
  m_iCurrentWeapon = m_iWantedWeapon;
  // PutDown needs the old weapon in m_iCurrentWeapon and BringUp the new one, so the switch has to
  // fall between them.
  wpn_iCurrent = m_iCurrentWeapon;
  Jump(StateChangeWeapon_02, StateChangeWeapon_03, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192000b_ChangeWeapon_04(const CEntityEvent &) {
  CPlayer *penPlayer = GetPlayer();
  if (m_iCurrentWeapon == WEAPON_CHAINSAW && penPlayer != nullptr) {
    penPlayer->m_soAction.Set3DParameters(30.0f, 3.0f, 1.0f, 1.0f);
    // Replaces the bring-up sound, which BringUp starts as a loop on the same sound object.
    PlaySound(penPlayer->m_soAction, SOUND_CHAINSAW_IDLE, SoundLoop | SOF_REPLACE);
    if (_pNetwork->IsPlayerLocal(penPlayer)) Haptic_PlayEffect("ChainsawIdle");
  }
  Jump(StateChangeWeapon_04, StateChangeWeapon_07, FALSE, EInternal());
  return TRUE;
}

// Knife again: the stance is changed once more (ChangeWeapon_05).
BOOL CPlayerWeapons::H0x01920010_ChangeWeapon_09(const CEntityEvent &) {
  if (m_iWantedWeapon == WEAPON_KNIFE) {
    m_tmWeaponSelect = 0.0f;
    Jump(StateChangeWeapon_09, StateChangeWeapon_05, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateChangeWeapon_09, StateChangeWeapon_07, FALSE, EInternal());
  return TRUE;
}

// --- putting the weapon away ---

BOOL CPlayerWeapons::PutDown(const CEntityEvent &) {
  const INDEX iWeapon = m_iCurrentWeapon;
  // Kept in a member because PutDown_03 plays it after the jump, when locals are gone.
  m_iAnim = iWeapon >= 0 && iWeapon <= WEAPON_IRONCANNON ? _acaChangeAnims[iWeapon].iPutDown : 0;
  CPlayer *penPlayer = GetPlayer();
  if (iWeapon == WEAPON_CHAINSAW && penPlayer != nullptr) {
    PlaySound(penPlayer->m_soAction, SOUND_CHAINSAW_BRING_DOWN, SoundSingle | SOF_REPLACE);
    if (_pNetwork->IsPlayerLocal(penPlayer)) Haptic_StopEffect("ChainsawIdle");
  }
  if (CPlayerAnimator *penAnimator = GetAnimator()) penAnimator->BodyPushAnimation();
  // The colt stays in hand when a second one joins it.
  if (iWeapon == WEAPON_NONE || (iWeapon == WEAPON_COLT && m_iWantedWeapon == WEAPON_DOUBLECOLT)) {
    Return(StatePutDown, EEnd());
    return TRUE;
  }
  // The second gun starts here and the first in PutDown_03, unless one colt is to stay in hand.
  if (iWeapon == WEAPON_DOUBLECOLT) m_moWeaponSecond.PlayAnim(m_iAnim, 0);
  // Back to one colt: only the second gun goes away.
  if (iWeapon == WEAPON_DOUBLECOLT && m_iWantedWeapon == WEAPON_COLT) {
    SetTimerAfter(m_moWeapon.GetAnimLength(m_iAnim));
    Jump(StatePutDown, StatePutDown_01, FALSE, EBegin());
    return TRUE;
  }
  Jump(StatePutDown, StatePutDown_03, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920014_PutDown_03(const CEntityEvent &) {
  // Leaving the colts altogether refills the six rounds; going between one colt and two keeps the
  // count.
  if (IsColt(m_iCurrentWeapon) && !IsColt(m_iWantedWeapon)) m_iColtBullets = 6;
  m_moWeapon.PlayAnim(m_iAnim, 0);
  SetTimerAfter(m_moWeapon.GetAnimLength(m_iAnim));
  Jump(StatePutDown_03, StatePutDown_04, FALSE, EBegin());
  return TRUE;
}

// --- bringing the new weapon up ---

BOOL CPlayerWeapons::BringUp(const CEntityEvent &) {
  ResetWeaponMovingOffset();
  SetCurrentWeaponModel();
  const INDEX iWeapon = m_iCurrentWeapon;
  m_iAnim = iWeapon >= 0 && iWeapon <= WEAPON_IRONCANNON ? _acaChangeAnims[iWeapon].iBringUp : 0;
  switch (iWeapon) {
  case WEAPON_KNIFE:
    m_iKnifeStance = 1;
    break;
  case WEAPON_COLT:
  case WEAPON_DOUBLECOLT:
    // Flare state 1 makes the next ControlFlareAttachment hide the flare, so the new model does
    // not come up flashing.
    SetFlare(0, 1);
    SetFlare(1, 1);
    break;
  case WEAPON_SINGLESHOTGUN:
  case WEAPON_DOUBLESHOTGUN:
  case WEAPON_TOMMYGUN:
  case WEAPON_SNIPER:
    SetFlare(0, 1);
    break;
  case WEAPON_MINIGUN: {
    SetFlare(0, 1);
    const CAttachmentModelObject *pamoBarrels = m_moWeapon.GetAttachmentModel(1);
    const ANGLE aBanking = pamoBarrels != nullptr ? pamoBarrels->amo_plRelative.pl_OrientationAngle(3) : 0.0f;
    // Both angles start where the model's barrels stand, so the first frame shows no jump.
    m_aMinigunRotation = aBanking;
    m_aMinigunLastRotation = aBanking;
    // The grenade launcher and the cannon keep their charge in the barrels' speed; the minigun starts still.
    m_aMinigunSpeed = 0.0f;
    break;
  }
  case WEAPON_CHAINSAW:
    if (CPlayer *penPlayer = GetPlayer()) {
      penPlayer->m_soAction.Set3DParameters(30.0f, 3.0f, 1.0f, 1.0f);
      PlaySound(penPlayer->m_soAction, SOUND_CHAINSAW_BRING_UP, SoundLoop);
    }
    break;
  default:
    break;
  }
  if (CPlayerAnimator *penAnimator = GetAnimator()) {
    penAnimator->SyncWeapon();
    penAnimator->BodyPullAnimation();
  }
  // The weapon strip leaves the screen sooner once the weapon is up.
  const TIME tmStripBack = hud_tmWeaponsOnScreen / 2.0f;
  // The remaining colt was not put away, so there is nothing to play or wait for.
  if (iWeapon == WEAPON_COLT && m_iPreviousWeapon == WEAPON_DOUBLECOLT) {
    // Moves the selection time back: with hud_tmWeaponsOnScreen at 3, a selection at 20 becomes
    // 18.5. The other ways out, BringUp_02 and BringUp_05, do the same.
    m_tmWeaponSelect -= tmStripBack;
    Return(StateBringUp, EEnd());
    return TRUE;
  }
  if (iWeapon == WEAPON_DOUBLECOLT) m_moWeaponSecond.PlayAnim(m_iAnim, 0);
  // The first colt is already up, so just the second one moves, and its wait skips BringUp_03.
  if (iWeapon == WEAPON_DOUBLECOLT && m_iPreviousWeapon == WEAPON_COLT) {
    SetTimerAfter(m_moWeapon.GetAnimLength(m_iAnim));
    Jump(StateBringUp, StateBringUp_01, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateBringUp, StateBringUp_03, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayerWeapons::H0x01920019_BringUp_02(const CEntityEvent &) {
  m_tmWeaponSelect -= hud_tmWeaponsOnScreen / 2.0f;
  Return(StateBringUp_02, EEnd());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192001a_BringUp_03(const CEntityEvent &) {
  m_moWeapon.PlayAnim(m_iAnim, 0);
  // The wait lasts as long as the animation just started, and the jump leads to the state that
  // sits it out.
  SetTimerAfter(m_moWeapon.GetAnimLength(m_iAnim));
  Jump(StateBringUp_03, StateBringUp_04, FALSE, EBegin());
  return TRUE;
}

BOOL CPlayerWeapons::H0x0192001c_BringUp_05(const CEntityEvent &) {
  m_tmWeaponSelect -= hud_tmWeaponsOnScreen / 2.0f;
  Return(StateBringUp_05, EEnd());
  return TRUE;
}
