/*
 * Builds an input packet from the axis values already in it and from the buttons that the console
 * variables hold in the control block. The axes are folded and scaled first, then the character's
 * player is looked up, and buttons are added only if one is found. Turning is summed in fields of
 * the player entity, so a full packet carries running totals, not one tick's turn. The control
 * block and the time of the last use click are global, so the players composed here share one set
 * of buttons and one click memory.
 */
#include "player/PlayerControls.h"

#include "common/ConsoleVariables.h"
#include "player/Player.h"

#include <Engine/Base/Shell.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cstring>

ControlState _ctlControlState = {};

namespace {
// The buttons of the control block come first; DeclareControlSymbols lists them.
VxConsoleVariables _cvlControls;
} // namespace
// Longest time between two clicks that still makes a double click; 0 turns double clicks off.
VX_CONSOLE_VARIABLE(_cvlControls, CV_PERSISTENT | CV_USER, FLOAT, ctl_tmComputerDoubleClick) = 0.5f;
// Turning speeds per second for heading, pitch and banking; TurnByButtons scales them to one tick.
VX_CONSOLE_VARIABLE(_cvlControls, CV_PERSISTENT | CV_USER, FLOAT, ctl_fButtonRotationSpeedH) = 300.0f;
VX_CONSOLE_VARIABLE(_cvlControls, CV_PERSISTENT | CV_USER, FLOAT, ctl_fButtonRotationSpeedP) = 150.0f;
VX_CONSOLE_VARIABLE(_cvlControls, CV_PERSISTENT | CV_USER, FLOAT, ctl_fButtonRotationSpeedB) = 150.0f;
VX_CONSOLE_VARIABLE(_cvlControls, CV_PERSISTENT | CV_USER, FLOAT, ctl_fAxisStrafingModifier) = 1.0f;

TIME LastUseClickTime = -10.0f;

void *ctl_pvPlayerControls = &_ctlControlState;
const SLONG ctl_slPlayerControlsSize = sizeof(ControlState);

// The buttons are declared without CV_PERSISTENT, unlike the settings, since they hold a momentary
// state. ctl_bUseOrComputerLast is left out because the composer keeps it for itself.
void DeclareControlSymbols() {
  ControlState &cs = _ctlControlState;
  VxConsoleVariables cvlButtons;
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bMoveForward);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bMoveBackward);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bMoveLeft);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bMoveRight);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bMoveUp);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bMoveDown);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bTurnLeft);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bTurnRight);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bTurnUp);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bTurnDown);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bTurnBankingLeft);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bTurnBankingRight);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bCenterView);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bLookLeft);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bLookRight);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bLookUp);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bLookDown);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bLookBankingLeft);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bLookBankingRight);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bWalk);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bStrafe);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bFire);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bReload);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bUse);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bComputer);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bUseOrComputer);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_b3rdPersonView);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bWeaponNext);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bWeaponPrev);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bWeaponFlip);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bSelectWeapon);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bSniperZoomIn);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bSniperZoomOut);
  VX_CONSOLE_FIELD(cvlButtons, CV_USER, cs, ctl_bFireBomb);
  cvlButtons.DeclareAll();
  _cvlControls.DeclareAll();
}

// The view turning is added first, so that strafing and centring act on the whole turn.
// pa_aViewRotation itself is kept, and ComposeForPlayer sums it separately.
void PrepareAxisInput(CPlayerAction &pa) {
  const ControlState &cs = _ctlControlState;
  pa.pa_aRotation += pa.pa_aViewRotation;
  // Strafing turns the axis turning into side movement.
  if (cs.ctl_bStrafe) {
    // A turn to the right is negative and a step to the right positive, hence the sign. With a
    // modifier of 1, a turn of -0.2 becomes 0.2 and, scaled below, a side speed of 2.
    pa.pa_vTranslation(1) = -pa.pa_aRotation(1) * ctl_fAxisStrafingModifier;
    pa.pa_aRotation(1) = 0.0f;
  }
  // Axis pitch is dropped while centring, so that it does not work against the levelling in
  // ButtonsActions.
  if (cs.ctl_bCenterView) pa.pa_aRotation(2) = 0.0f;
  pa.pa_vTranslation(1) *= PlayerSideSpeed;
  pa.pa_vTranslation(2) *= PlayerUpSpeed;
  // Negative is forward on this axis, so the sign picks the speed.
  pa.pa_vTranslation(3) *= pa.pa_vTranslation(3) < 0.0f ? PlayerForwardSpeed : PlayerBackwardSpeed;
}

// Each held button turns by its speed for one tick.
static void TurnByButtons(ANGLE3D &a, INDEX bLeft, INDEX bRight, INDEX bUp, INDEX bDown, INDEX bBankLeft,
                          INDEX bBankRight, bool bHeading) {
  const FLOAT fH = ctl_fButtonRotationSpeedH * CTimer::TickQuantum;
  const FLOAT fP = ctl_fButtonRotationSpeedP * CTimer::TickQuantum;
  const FLOAT fB = ctl_fButtonRotationSpeedB * CTimer::TickQuantum;
  // Heading is skipped while strafing, because ComposeForPlayer has already turned those buttons
  // into side movement.
  if (bHeading) {
    if (bLeft) a(1) += fH;
    if (bRight) a(1) -= fH;
  }
  if (bUp) a(2) += fP;
  if (bDown) a(2) -= fP;
  if (bBankLeft) a(3) += fB;
  if (bBankRight) a(3) -= fB;
}

static ULONG ButtonWord(const ControlState &cs) {
  ULONG ulButtons = 0;
  // The field holds one number, so the lowest held weapon wins. Numbers up to 29 fit its five
  // bits; weapon 3 gives 3 << 14, or 0xC000.
  for (INDEX iWeapon = 1; iWeapon < 30; iWeapon++) {
    if (cs.ctl_bSelectWeapon[iWeapon]) {
      ulButtons = (ULONG)iWeapon << SelectedWeaponShift;
      break;
    }
  }
  if (cs.ctl_bWeaponNext) ulButtons |= ButtonWeaponNext;
  if (cs.ctl_bWeaponPrev) ulButtons |= ButtonWeaponPrev;
  if (cs.ctl_bWeaponFlip) ulButtons |= ButtonWeaponFlip;
  if (cs.ctl_bFire) ulButtons |= ButtonFire;
  if (cs.ctl_bReload) ulButtons |= ButtonReload;
  if (cs.ctl_bUse) ulButtons |= ButtonUse | ButtonZoomHold | ButtonSniperUse;
  if (cs.ctl_bComputer) ulButtons |= ButtonComputer;
  if (cs.ctl_b3rdPersonView) ulButtons |= ButtonThirdPerson;
  if (cs.ctl_bCenterView) ulButtons |= ButtonCenterView;
  // ButtonUse is missing here on purpose: whether the press means use or computer depends on the
  // click timing, which ComposeForPlayer decides.
  if (cs.ctl_bUseOrComputer) ulButtons |= ButtonZoomHold | ButtonSniperUse;
  if (cs.ctl_bSniperZoomIn) ulButtons |= ButtonSniperZoomIn;
  if (cs.ctl_bSniperZoomOut) ulButtons |= ButtonSniperZoomOut;
  if (cs.ctl_bFireBomb) ulButtons |= ButtonFireBomb;
  return ulButtons;
}

// cm comes by value but holds references, so the sums reach the player's own fields.
void ComposeForPlayer(ComposedMotion cm, const CPlayerSettings &ps, CPlayerAction &pa, INDEX iFlag) {
  ControlState &cs = _ctlControlState;
  cm.cm_aRotation += pa.pa_aRotation;
  cm.cm_aViewRotation += pa.pa_aViewRotation;
  cm.cm_vTranslation += pa.pa_vTranslation;
  // The buttons and ctl_bUseOrComputerLast are not touched on this path, so a new press is still
  // seen by the next full composition.
  if (iFlag) return;

  FLOAT3D &v = pa.pa_vTranslation;
  if (cs.ctl_bMoveForward) v(3) -= PlayerForwardSpeed;
  if (cs.ctl_bMoveBackward) v(3) += PlayerBackwardSpeed;
  if (cs.ctl_bMoveLeft || (cs.ctl_bStrafe && cs.ctl_bTurnLeft)) v(1) -= PlayerSideSpeed;
  if (cs.ctl_bMoveRight || (cs.ctl_bStrafe && cs.ctl_bTurnRight)) v(1) += PlayerSideSpeed;
  if (cs.ctl_bMoveUp) v(2) += PlayerUpSpeed;
  if (cs.ctl_bMoveDown) v(2) -= PlayerUpSpeed;

  // The held buttons must be added to the totals before these are copied into the packet.
  TurnByButtons(cm.cm_aRotation, cs.ctl_bTurnLeft, cs.ctl_bTurnRight, cs.ctl_bTurnUp, cs.ctl_bTurnDown,
                cs.ctl_bTurnBankingLeft, cs.ctl_bTurnBankingRight, !cs.ctl_bStrafe);
  TurnByButtons(cm.cm_aViewRotation, cs.ctl_bLookLeft, cs.ctl_bLookRight, cs.ctl_bLookUp, cs.ctl_bLookDown,
                cs.ctl_bLookBankingLeft, cs.ctl_bLookBankingRight, true);
  pa.pa_aRotation = cm.cm_aRotation;
  pa.pa_aViewRotation = cm.cm_aViewRotation;

  if (cs.ctl_bWalk) {
    // Walking halves forward and side movement from axes and buttons alike, 10 to 5, and leaves
    // vertical movement at full speed.
    v(3) *= 0.5f;
    v(1) *= 0.5f;
  }

  pa.pa_ulButtons = ButtonWord(cs);

  // Use-or-computer: one click uses, a double click opens the computer; only when it becomes pressed.
  if (cs.ctl_bUseOrComputer && !cs.ctl_bUseOrComputerLast) {
    const TIME tmNow = _pNetwork->GetRealTime();
    // Both bits together make UsePressed open the computer when there is nothing to use.
    if (ctl_tmComputerDoubleClick == 0.0f || (ps.ps_ulFlags & PSF_SINGLECLICKUSE)) {
      pa.pa_ulButtons |= ButtonUse | ButtonComputer;
    } else if (tmNow <= LastUseClickTime + ctl_tmComputerDoubleClick) {
      pa.pa_ulButtons |= ButtonComputer;
    } else {
      pa.pa_ulButtons |= ButtonUse;
    }
    LastUseClickTime = tmNow;
  }
  // Stored after the test above, and also while the button is up, so that a release makes the next
  // press count.
  cs.ctl_bUseOrComputerLast = cs.ctl_bUseOrComputer;
}

// The session world's player entity that plays the character, if it is one of ours.
static CPlayer *FindPlayerOfCharacter(const CPlayerCharacter &pc) {
  CWorld *pwo = _pNetwork->ga_pwoWorld;
  if (pwo == nullptr) return nullptr;
  for (INDEX iPlayer = 0; iPlayer < pwo->GetMaxPlayers(); iPlayer++) {
    CPlayerEntity *pen = pwo->GetPlayerEntity(iPlayer);
    if (pen == nullptr || !(pen->GetCharacter() == pc)) continue;
    // A slot may hold an engine player that is not ours; such a character has no player here.
    return VX_AS(CPlayer, pen);
  }
  return nullptr;
}

void ctl_ComposeActionPacket(const CPlayerCharacter &pc, CPlayerAction &paAction, INDEX iFlag) {
  // This runs before the lookup, so without a player the packet still holds scaled axes, but no
  // buttons from here.
  PrepareAxisInput(paAction);
  CPlayer *ppl = FindPlayerOfCharacter(pc);
  if (ppl == nullptr) return;
  ComposeForPlayer({ppl->m_aComposedRotation, ppl->m_aComposedViewRotation, ppl->m_vComposedTranslation},
                   pc.GetSettings(), paAction, iFlag);
}

int CompareFloatsDescending(const void *pv0, const void *pv1) {
  const FLOAT f0 = *static_cast<const FLOAT *>(pv0);
  const FLOAT f1 = *static_cast<const FLOAT *>(pv1);
  // Compared, not subtracted: a difference turned into an int would make 0.5 and 0.2 equal.
  if (f0 < f1) return 1;
  if (f0 > f1) return -1;
  return 0;
}
