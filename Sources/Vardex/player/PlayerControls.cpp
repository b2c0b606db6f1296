#include "player/PlayerControls.h"

#include "player/Player.h"

#include <Engine/Base/Shell.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cstring>

ControlState _ctlControlState = {};

FLOAT ctl_tmComputerDoubleClick = 0.5f;
FLOAT ctl_fButtonRotationSpeedH = 300.0f;
FLOAT ctl_fButtonRotationSpeedP = 150.0f;
FLOAT ctl_fButtonRotationSpeedB = 150.0f;
FLOAT ctl_fAxisStrafingModifier = 1.0f;

TIME LastUseClickTime = -10.0f;

void *ctl_pvPlayerControls = &_ctlControlState;
const SLONG ctl_slPlayerControlsSize = sizeof(ControlState);

void DeclareControlSymbols() {
  ControlState &cs = _ctlControlState;
  struct Button {
    const char *strDeclaration;
    INDEX *piValue;
  };
  const Button abt[] = {
      {"user INDEX ctl_bMoveForward;", &cs.ctl_bMoveForward},
      {"user INDEX ctl_bMoveBackward;", &cs.ctl_bMoveBackward},
      {"user INDEX ctl_bMoveLeft;", &cs.ctl_bMoveLeft},
      {"user INDEX ctl_bMoveRight;", &cs.ctl_bMoveRight},
      {"user INDEX ctl_bMoveUp;", &cs.ctl_bMoveUp},
      {"user INDEX ctl_bMoveDown;", &cs.ctl_bMoveDown},
      {"user INDEX ctl_bTurnLeft;", &cs.ctl_bTurnLeft},
      {"user INDEX ctl_bTurnRight;", &cs.ctl_bTurnRight},
      {"user INDEX ctl_bTurnUp;", &cs.ctl_bTurnUp},
      {"user INDEX ctl_bTurnDown;", &cs.ctl_bTurnDown},
      {"user INDEX ctl_bTurnBankingLeft;", &cs.ctl_bTurnBankingLeft},
      {"user INDEX ctl_bTurnBankingRight;", &cs.ctl_bTurnBankingRight},
      {"user INDEX ctl_bCenterView;", &cs.ctl_bCenterView},
      {"user INDEX ctl_bLookLeft;", &cs.ctl_bLookLeft},
      {"user INDEX ctl_bLookRight;", &cs.ctl_bLookRight},
      {"user INDEX ctl_bLookUp;", &cs.ctl_bLookUp},
      {"user INDEX ctl_bLookDown;", &cs.ctl_bLookDown},
      {"user INDEX ctl_bLookBankingLeft;", &cs.ctl_bLookBankingLeft},
      {"user INDEX ctl_bLookBankingRight;", &cs.ctl_bLookBankingRight},
      {"user INDEX ctl_bWalk;", &cs.ctl_bWalk},
      {"user INDEX ctl_bStrafe;", &cs.ctl_bStrafe},
      {"user INDEX ctl_bFire;", &cs.ctl_bFire},
      {"user INDEX ctl_bReload;", &cs.ctl_bReload},
      {"user INDEX ctl_bUse;", &cs.ctl_bUse},
      {"user INDEX ctl_bComputer;", &cs.ctl_bComputer},
      {"user INDEX ctl_bUseOrComputer;", &cs.ctl_bUseOrComputer},
      {"user INDEX ctl_b3rdPersonView;", &cs.ctl_b3rdPersonView},
      {"user INDEX ctl_bWeaponNext;", &cs.ctl_bWeaponNext},
      {"user INDEX ctl_bWeaponPrev;", &cs.ctl_bWeaponPrev},
      {"user INDEX ctl_bWeaponFlip;", &cs.ctl_bWeaponFlip},
      {"user INDEX ctl_bSelectWeapon[30+1];", cs.ctl_bSelectWeapon},
      {"user INDEX ctl_bSniperZoomIn;", &cs.ctl_bSniperZoomIn},
      {"user INDEX ctl_bSniperZoomOut;", &cs.ctl_bSniperZoomOut},
      {"user INDEX ctl_bFireBomb;", &cs.ctl_bFireBomb},
  };
  for (const Button &bt : abt)
    _pShell->DeclareSymbol(bt.strDeclaration, bt.piValue);

  _pShell->DeclareSymbol("persistent user FLOAT ctl_tmComputerDoubleClick;", &ctl_tmComputerDoubleClick);
  _pShell->DeclareSymbol("persistent user FLOAT ctl_fButtonRotationSpeedH;", &ctl_fButtonRotationSpeedH);
  _pShell->DeclareSymbol("persistent user FLOAT ctl_fButtonRotationSpeedP;", &ctl_fButtonRotationSpeedP);
  _pShell->DeclareSymbol("persistent user FLOAT ctl_fButtonRotationSpeedB;", &ctl_fButtonRotationSpeedB);
  _pShell->DeclareSymbol("persistent user FLOAT ctl_fAxisStrafingModifier;", &ctl_fAxisStrafingModifier);
}

void PrepareAxisInput(CPlayerAction &pa) {
  const ControlState &cs = _ctlControlState;
  pa.pa_aRotation += pa.pa_aViewRotation;
  // Strafing turns the axis turning into side movement.
  if (cs.ctl_bStrafe) {
    pa.pa_vTranslation(1) = -pa.pa_aRotation(1) * ctl_fAxisStrafingModifier;
    pa.pa_aRotation(1) = 0.0f;
  }
  if (cs.ctl_bCenterView) pa.pa_aRotation(2) = 0.0f;
  pa.pa_vTranslation(1) *= PlayerSideSpeed;
  pa.pa_vTranslation(2) *= PlayerUpSpeed;
  pa.pa_vTranslation(3) *= pa.pa_vTranslation(3) < 0.0f ? PlayerForwardSpeed : PlayerBackwardSpeed;
}

// Each held button turns by its speed for one tick.
static void TurnByButtons(ANGLE3D &a, INDEX bLeft, INDEX bRight, INDEX bUp, INDEX bDown, INDEX bBankLeft,
                          INDEX bBankRight, bool bHeading) {
  const FLOAT fH = ctl_fButtonRotationSpeedH * CTimer::TickQuantum;
  const FLOAT fP = ctl_fButtonRotationSpeedP * CTimer::TickQuantum;
  const FLOAT fB = ctl_fButtonRotationSpeedB * CTimer::TickQuantum;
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
  if (cs.ctl_bUseOrComputer) ulButtons |= ButtonZoomHold | ButtonSniperUse;
  if (cs.ctl_bSniperZoomIn) ulButtons |= ButtonSniperZoomIn;
  if (cs.ctl_bSniperZoomOut) ulButtons |= ButtonSniperZoomOut;
  if (cs.ctl_bFireBomb) ulButtons |= ButtonFireBomb;
  return ulButtons;
}

void ComposeForPlayer(ComposedMotion cm, const CPlayerSettings &ps, CPlayerAction &pa, INDEX iFlag) {
  ControlState &cs = _ctlControlState;
  cm.cm_aRotation += pa.pa_aRotation;
  cm.cm_aViewRotation += pa.pa_aViewRotation;
  cm.cm_vTranslation += pa.pa_vTranslation;
  if (iFlag) return;

  FLOAT3D &v = pa.pa_vTranslation;
  if (cs.ctl_bMoveForward) v(3) -= PlayerForwardSpeed;
  if (cs.ctl_bMoveBackward) v(3) += PlayerBackwardSpeed;
  if (cs.ctl_bMoveLeft || (cs.ctl_bStrafe && cs.ctl_bTurnLeft)) v(1) -= PlayerSideSpeed;
  if (cs.ctl_bMoveRight || (cs.ctl_bStrafe && cs.ctl_bTurnRight)) v(1) += PlayerSideSpeed;
  if (cs.ctl_bMoveUp) v(2) += PlayerUpSpeed;
  if (cs.ctl_bMoveDown) v(2) -= PlayerUpSpeed;

  TurnByButtons(cm.cm_aRotation, cs.ctl_bTurnLeft, cs.ctl_bTurnRight, cs.ctl_bTurnUp, cs.ctl_bTurnDown,
                cs.ctl_bTurnBankingLeft, cs.ctl_bTurnBankingRight, !cs.ctl_bStrafe);
  TurnByButtons(cm.cm_aViewRotation, cs.ctl_bLookLeft, cs.ctl_bLookRight, cs.ctl_bLookUp, cs.ctl_bLookDown,
                cs.ctl_bLookBankingLeft, cs.ctl_bLookBankingRight, true);
  pa.pa_aRotation = cm.cm_aRotation;
  pa.pa_aViewRotation = cm.cm_aViewRotation;

  if (cs.ctl_bWalk) {
    v(3) *= 0.5f;
    v(1) *= 0.5f;
  }

  pa.pa_ulButtons = ButtonWord(cs);

  // Use-or-computer: one click uses, a double click opens the computer; only when it becomes pressed.
  if (cs.ctl_bUseOrComputer && !cs.ctl_bUseOrComputerLast) {
    const TIME tmNow = _pNetwork->GetRealTime();
    if (ctl_tmComputerDoubleClick == 0.0f || (ps.ps_ulFlags & PSF_SINGLECLICKUSE)) {
      pa.pa_ulButtons |= ButtonUse | ButtonComputer;
    } else if (tmNow <= LastUseClickTime + ctl_tmComputerDoubleClick) {
      pa.pa_ulButtons |= ButtonComputer;
    } else {
      pa.pa_ulButtons |= ButtonUse;
    }
    LastUseClickTime = tmNow;
  }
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
    if (!CEntity::IsDerivedFromClass(pen, "Player")) return nullptr;
    return static_cast<CPlayer *>(pen);
  }
  return nullptr;
}

void ctl_ComposeActionPacket(const CPlayerCharacter &pc, CPlayerAction &paAction, INDEX iFlag) {
  PrepareAxisInput(paAction);
  CPlayer *ppl = FindPlayerOfCharacter(pc);
  if (ppl == nullptr) return;
  ComposeForPlayer({ppl->m_aComposedRotation, ppl->m_aComposedViewRotation, ppl->m_vComposedTranslation},
                   pc.GetSettings(), paAction, iFlag);
}

int CompareFloatsDescending(const void *pv0, const void *pv1) {
  const FLOAT f0 = *static_cast<const FLOAT *>(pv0);
  const FLOAT f1 = *static_cast<const FLOAT *>(pv1);
  if (f0 < f1) return 1;
  if (f0 > f1) return -1;
  return 0;
}
