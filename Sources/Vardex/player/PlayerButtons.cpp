// A living player's buttons: weapon events, the bomb, use, the computer, the view buttons and the sniper
// zoom; and the game's end by its limits.
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"
#include "level/MovingBrush.h"
#include "level/Switch.h"
#include "player/PlayerActions.h"
#include "player/PlayerControls.h"
#include "player/PlayerView.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

using namespace PlayerActions;

// The local player whose computer was asked for, or null while there is none. OfferComputer fills
// it when it is null, so the first offer stands until the pointer is cleared.
CEntity *cmp_ppenPlayer = nullptr;
INDEX cmp_bInitialStart = FALSE;

namespace {

constexpr TIME BombDelay = 4.0f;
constexpr FLOAT SwitchUseDistance = 2.0f;
constexpr ANGLE CenterViewSpeedLimit = 900.0f;
// Notify flag of a message received by use.
constexpr ULONG MessageNotify = 2;

bool IsLocal(CEntity *pen) {
  return _pNetwork->IsPlayerLocal(pen) != FALSE;
}

void OfferComputer(CEntity *penPlayer) {
  if (cmp_ppenPlayer == nullptr && IsLocal(penPlayer)) cmp_ppenPlayer = penPlayer;
}

} // namespace

// Works from the bits newly set, the bits newly cleared, and the current button word compared with
// the one before. paAction is changed for centring the view alone; the other buttons act through
// events, fields and the methods below.
void CPlayer::ButtonsActions(CPlayerAction &paAction) {
  const ULONG ulPressed = m_ulNewButtons, ulReleased = m_ulReleasedButtons;
  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  auto SendToWeapons = [&](const CEntityEvent &ee) {
    if (m_penWeaponsEntity != nullptr) m_penWeaponsEntity->SendEvent(ee);
  };
  auto Select = [&](INDEX iWeapon) {
    ESelectWeapon eSelect;
    eSelect.iWeapon = iWeapon;
    SendToWeapons(eSelect);
  };
  const BOOL bSniping = penWeapons != nullptr && penWeapons->m_bSniping;

  // The field holds a number, not bits: taken bit by bit, a change from one number to another would select
  // only the newly set bits, and none at all from 7 to 3. Any change to a number selects that number.
  const ULONG ulSelected = m_ulButtonsNow & SelectedWeaponField;
  // Zero means that no weapon button is held, and a button that stays held sends its number once.
  // Weapon 5 travels as 5 << 14, which is 0x14000, and is shifted back to 5 here.
  if (ulSelected != 0 && ulSelected != (m_ulButtonsBefore & SelectedWeaponField)) {
    Select((INDEX)(ulSelected >> SelectedWeaponShift));
  }
  if (ulPressed & ButtonWeaponNext) {
    if (bSniping) {
      ApplySniperZoom(FALSE);
    } else {
      // The composer numbers weapons from 1 up, so negative numbers are free for relative choices:
      // -1 for next, -2 for previous and -3 for flip.
      Select(-1);
    }
  }
  if (ulPressed & ButtonWeaponPrev) {
    if (bSniping) {
      ApplySniperZoom(TRUE);
    } else {
      Select(-2);
    }
  }
  if (ulPressed & ButtonWeaponFlip) Select(-3);
  if (ulPressed & ButtonFire) SendToWeapons(EFireWeapon());
  if (ulReleased & ButtonFire) SendToWeapons(EReleaseWeapon());
  // Reloading is asked for when the button is let go, unlike firing, which starts at the press.
  if (ulReleased & ButtonReload) SendToWeapons(EReloadWeapon());

  const TIME tmNow = _pTimer->CurrentTick();
  // More than BombDelay must have passed: after a bomb at 10.0 the next press counts once the time
  // is past 14.0.
  if ((ulPressed & ButtonFireBomb) && m_iBombs > 0 && tmNow - m_tmLastBomb > BombDelay) {
    m_iBombsBeforeLast = m_iBombs;
    m_iBombs--;
    m_tmLastBomb = tmNow;
    if (CEntity *penBomb = CreateEntity(GetPlacement(), CLASS_GRAVIX_BOMB)) {
      InitializeGravixBomb(*penBomb, *this);
    }
  }

  const bool bSniperInHand = CurrentWeapon(*this) == WEAPON_SNIPER;
  // One branch at most runs in a tick. The plain use control sets ButtonUse and ButtonSniperUse
  // together, so without the else one press would toggle the rifle's zoom twice and leave it
  // unchanged.
  if (ulPressed & ButtonUse) {
    UsePressed(bSniperInHand ? FALSE : (BOOL)((ulPressed & ButtonComputer) != 0));
  } else if ((ulPressed & ButtonSniperUse) && bSniperInHand) {
    // A double click of use-or-computer arrives without ButtonUse. With the rifle in hand it ends
    // here and toggles the zoom, ahead of the computer branch.
    UsePressed(FALSE);
  } else if (ulPressed & ButtonComputer) {
    ComputerPressed();
  }

  if (ulPressed & ButtonZoomHold) m_bZoomHold = TRUE;
  if (ulReleased & ButtonZoomHold) m_bZoomHold = FALSE;
  if (ulPressed & ButtonSniperZoomIn) ApplySniperZoom(TRUE);
  if (ulPressed & ButtonSniperZoomOut) ApplySniperZoom(FALSE);
  if (ulPressed & ButtonThirdPerson) ChangePlayerView();

  // Level again within one tick when the speed allows.
  if (m_ulButtonsNow & ButtonCenterView) {
    // The angle is divided by the tick to get a speed. With a tick of 0.05 s, a pitch of 30 asks
    // for -600 and is level after one tick, while 60 asks for -1200, is cut to -900 and needs a
    // second tick.
    const ANGLE aBack = -en_plViewpoint.pl_OrientationAngle(2) / CTimer::TickQuantum;
    paAction.pa_aRotation(2) += Clamp(aBack, -CenterViewSpeedLimit, CenterViewSpeedLimit);
  }
}

// Tries the thing under the weapons' ray first, then the computer if bOrComputer allows it, then
// the rifle's zoom. One press can both trigger a switch and receive its message.
void CPlayer::UsePressed(BOOL bOrComputer) {
  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  CEntity *penUsed = penWeapons != nullptr ? penWeapons->m_penRayHit.get() : nullptr;
  const FLOAT fDistance = penWeapons != nullptr ? penWeapons->m_fRayHitDistance : 0.0f;
  // A moving brush that has a switch stands in for it. The distance tested below is still the one
  // to the brush that the ray hit.
  if (const CMovingBrush *penBrush = VX_AS(CMovingBrush, penUsed)) {
    if (penBrush->m_penSwitch != nullptr) penUsed = penBrush->m_penSwitch.get();
  }

  BOOL bUsed = FALSE;
  const CSwitch *penSwitch = VX_AS(CSwitch, penUsed);
  if (penSwitch != nullptr && fDistance < SwitchUseDistance && penSwitch->m_bUseable) {
    SendToTarget(penUsed, EET_TRIGGER, this);
    bUsed = TRUE;
  }
  if (const CTFileName *pfnmOffered = AnalysableMessage(penUsed, fDistance)) {
    ReceiveComputerMessage(*pfnmOffered, MessageNotify);
    bUsed = TRUE;
  }
  if (!bUsed && bOrComputer) {
    ComputerPressed();
    return;
  }
  if (bUsed) return;

  // Nothing to use: use toggles the rifle's zoom.
  if (penWeapons == nullptr || penWeapons->m_iCurrentWeapon != WEAPON_SNIPER ||
      penWeapons->m_iWantedWeapon != WEAPON_SNIPER) {
    // Both the current and the wanted weapon must be the rifle, so the zoom does not toggle during
    // a weapon change.
    return;
  }
  // The player's flag and the weapons' m_bSniping describe one state and change together, along
  // with both fields of view. Silence played on m_soZoom replaces the looping sound that zooming
  // in starts on it.
  if (m_ulPlayerFlags & PLF_SNIPERZOOMED) {
    m_ulPlayerFlags &= ~PLF_SNIPERZOOMED;
    penWeapons->m_bSniping = FALSE;
    penWeapons->m_fSniperFOV = penWeapons->m_fSniperMaxFOV;
    penWeapons->m_fSniperLastFOV = penWeapons->m_fSniperMaxFOV;
    PlaySound(m_soZoom, SOUND_SILENCE, SOF_3D);
    if (IsLocal(this)) Haptic_StopEffect("SniperZoom");
  } else {
    penWeapons->m_bSniping = TRUE;
    m_ulPlayerFlags |= PLF_SNIPERZOOMED;
    penWeapons->m_fSniperFOV = penWeapons->m_fSniperFirstZoomFOV;
    penWeapons->m_fSniperLastFOV = penWeapons->m_fSniperFirstZoomFOV;
    PlaySound(m_soZoom, SOUND_SNIPER_ZOOM, SOF_3D | SOF_LOOP);
    if (IsLocal(this)) Haptic_PlayEffect("SniperZoom");
  }
}

void CPlayer::ApplySniperZoom(BOOL bZoomIn) {
  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  if (penWeapons == nullptr || penWeapons->m_iCurrentWeapon != WEAPON_SNIPER || !penWeapons->m_bSniping)
    return;
  BOOL bChanged = FALSE;
  // The result decides whether the zoomed flag stays. bChanged limits the sound to steps that
  // altered the zoom.
  if (penWeapons->SniperZoomDiscrete(bZoomIn ? 1 : 0, bChanged)) {
    m_ulPlayerFlags |= PLF_SNIPERZOOMED;
    if (bChanged) PlaySound(m_soZoom, SOUND_SNIPER_QUICK_ZOOM, SOF_3D);
  } else {
    m_ulPlayerFlags &= ~PLF_SNIPERZOOMED;
    PlaySound(m_soZoom, SOUND_SILENCE, SOF_3D);
    if (IsLocal(this)) Haptic_StopEffect("SniperZoom");
  }
}

void CPlayer::ComputerPressed() {
  // The computer is offered to a local player alone, but the fields below change for remote
  // players too.
  OfferComputer(this);
  m_bComputerOpened = TRUE;
  // A pending "Press USE" prompt is dropped.
  m_tmAnnounceDue = 0.0f;
  m_bAnnounceWaiting = FALSE;
  m_tmUsePrompt = 0.0f;
}

// A limit of 0 is switched off. With 15 match minutes the game ends at tick time 900; kills and
// score are taken from this player's level statistics.
void CPlayer::CheckGameEnd() {
  const CSessionProperties &sp = *GetSP();
  const bool bTimeUp = sp.sp_iMatchMinutes > 0 && _pTimer->CurrentTick() >= sp.sp_iMatchMinutes * 60.0f;
  const bool bFragsReached = sp.sp_iFragGoal > 0 && m_statsLevel.iKills >= sp.sp_iFragGoal;
  const bool bScoreReached = sp.sp_iScoreGoal > 0 && m_statsLevel.iScore >= sp.sp_iScoreGoal;
  if (bTimeUp || bFragsReached || bScoreReached) SetGameEnd();
}

void CPlayer::SetGameEnd() {
  _pNetwork->SetGameFinished();
  // Slots are walked in order, so the lowest local player gets the computer unless someone already
  // holds it.
  for (INDEX iPlayer = 0; iPlayer < GetMaxPlayers(); iPlayer++) {
    if (CEntity *penPlayer = GetPlayerEntity(iPlayer)) OfferComputer(penPlayer);
  }
}

void CPlayer::PlayPowerUpSound() {
  m_soPowerUpWarning.Set3DParameters(50.0f, 10.0f, 4.0f, 1.0f);
  PlaySound(m_soPowerUpWarning, SOUND_POWER_UP_BEEP, SoundLocal);
}

// Toggles the own eyes and the third-person view; a death view or a scene camera is left as it is.
void CPlayer::ChangePlayerView() {
  if (m_iViewKind == PVT_OWNEYES) {
    if (m_penThirdPersonView == nullptr) {
      m_penThirdPersonView = CreateEntity(GetPlacement(), CLASS_PLAYER_VIEW);
      EViewInit eInit;
      eInit.penOwner = this;
      eInit.penCamera = nullptr;
      eInit.vtViewType = VT_3RDPERSONVIEW;
      eInit.bFrozen = FALSE;
      m_penThirdPersonView->Initialize(eInit);
    }
    m_iViewKind = PVT_THIRDPERSON;
  } else if (m_iViewKind == PVT_THIRDPERSON) {
    // The view entity is told to end and forgotten, so the next switch to third person creates a
    // new one.
    m_iViewKind = PVT_OWNEYES;
    if (m_penThirdPersonView != nullptr) {
      m_penThirdPersonView->SendEvent(EEnd());
      m_penThirdPersonView = nullptr;
    }
  }
}
