// Cut sequences: the player walks a chain of action markers, doing each marker's action, while its own input
// only breaks a camera shot. Every timed step is a wait block that passes the events it does not wait for on
// to the main loop, so damage, scores and messages still reach the player.
#include "player/PlayerAutoActions.h"
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "common/TargetEvents.h"
#include "level/Camera.h"
#include "player/PlayerActionMarker.h"
#include "player/PlayerActions.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerControls.h"
#include "weapons/PlayerWeapons.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Shell.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>

namespace {

// The weapons entity's selection of the best weapon held, and the knife's selection number.
constexpr INDEX SelectBestWeapon = -4;
constexpr INDEX SelectKnife = 1;
// The unarmed still pose of the body and the standing animation of the legs.
constexpr INDEX BodyStill = 48;
constexpr INDEX PlayerStand = 1;

void SelectWeapon(CPlayer &pl, INDEX iWeapon) {
  if (pl.m_penWeaponsEntity == nullptr) return;
  ESelectWeapon eSelect;
  eSelect.iWeapon = iWeapon;
  pl.m_penWeaponsEntity->SendEvent(eSelect);
}

} // namespace

CPlayerActionMarker *CPlayer::GetActionMarker() const {
  return static_cast<CPlayerActionMarker *>(m_penCurrentActionMarker.get());
}

// --- the steering, each tick ---

void CPlayer::AutoActions(const CPlayerAction &pa) {
  // A press of fire, use or computer breaks the camera shot, once per press.
  const CCamera *penCamera = VX_AS(CCamera, m_penActiveCamera.get());
  if ((m_ulNewButtons & (ButtonFire | ButtonUse | ButtonComputer)) && penCamera != nullptr &&
      penCamera->m_penOnBreak != nullptr) {
    SendToTarget(penCamera->m_penOnBreak.get(), EET_TRIGGER, this);
  }

  CPlayerAction paAuto = pa;
  paAuto.pa_vTranslation = FLOAT3D(0.0f, 0.0f, 0.0f);
  paAuto.pa_aRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  paAuto.pa_aViewRotation = ANGLE3D(0.0f, 0.0f, 0.0f);

  // The chain may have reached an entity of another class; the loop head ends the sequence then.
  const CPlayerActionMarker *penMarker = VX_AS(CPlayerActionMarker, m_penCurrentActionMarker);
  const TIME tmQuantum = CTimer::TickQuantum;
  if (m_fAutoMoveSpeed > 0.0f) {
    FLOAT3D vDelta =
        m_penCurrentActionMarker->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
    const FLOAT fDistance = vDelta.Length();
    if (fDistance > 0.1f) {
      vDelta /= fDistance;
      ANGLE aDH = GetRelativeHeading(vDelta);
      FLOAT fSpeed = m_fAutoMoveSpeed;
      // The stopping run never overshoots its marker.
      if (penMarker != nullptr && penMarker->m_eAction == PAA_RUNANDSTOP)
        fSpeed = Min(fSpeed, fDistance / tmQuantum);
      if (Abs(aDH) > 5.0f) {
        if (fSpeed > m_fAutoMoveSpeed - 0.1f) aDH = Clamp(aDH, -30.0f, 30.0f);
        paAuto.pa_aRotation = ANGLE3D(aDH / tmQuantum, 0.0f, 0.0f);
      }
      paAuto.pa_vTranslation = FLOAT3D(0.0f, 0.0f, -fSpeed);
    }
  } else {
    paAuto.pa_vTranslation = m_vAutoTranslation;
  }

  // The logo sequences sweep the view while the minigun fires.
  const INDEX iAction = penMarker != nullptr ? (INDEX)penMarker->m_eAction : 0;
  if ((iAction == PAA_LOGOFIREMINIGUN || iAction == PAA_LOGO_FIRE_MINIGUN) && m_tmAutoMinigunStart != -1.0f) {
    const TIME tm = _pTimer->CurrentTick() - m_tmAutoMinigunStart;
    FLOAT fH = 0.0f, fP = 0.0f;
    if (tm > 0.75f) {
      const FLOAT fU = tm - 0.75f;
      fH = std::cos(fU + PI / 2.0f);
      fP = 0.5f * std::cos(fU);
    }
    if (iAction == PAA_LOGO_FIRE_MINIGUN) {
      const FLOAT fRatio = TimeFadeRatio(tm, 0.25f, 5.0f, 0.1f, 0.1f);
      fP = 2.0f * std::sin(200.0f * tm) * fRatio;
      if (tm > 2.5f) fP += 4.0f * (tm - 2.5f);
    }
    paAuto.pa_aRotation = ANGLE3D(fH / tmQuantum, fP / tmQuantum, 0.0f);
  }

  if (!(m_ulPlayerFlags & PLF_AUTOMOVING)) ActiveActions(paAuto);
}

// --- teleports ---

// In a cooperative game the whole party moves, each player by its own offset, and respawns there.
void CPlayer::TeleportToAutoMarker(const CEntity *penMarker) {
  const CSessionProperties &sp = *GetSP();
  const CPlacement3D &plMarker = penMarker->GetPlacement();
  auto PlacementFor = [&](CPlayer &pl) {
    CPlacement3D plTo(pl.GetTeleportingOffset(), ANGLE3D(0.0f, 0.0f, 0.0f));
    plTo.RelativeToAbsolute(plMarker);
    return plTo;
  };

  if (sp.sp_bCoopGame && !sp.sp_bSoloGame) {
    for (INDEX iPlayer = 0; iPlayer < GetMaxPlayers(); iPlayer++) {
      CPlayer *pen = VX_AS(CPlayer, GetPlayerEntity(iPlayer));
      if (pen == nullptr) continue;
      const CPlacement3D plTo = PlacementFor(*pen);
      pen->Teleport(plTo, FALSE);
      pen->m_vDeathPosition = plTo.pl_PositionVector;
      pen->m_aDeathOrientation = plTo.pl_OrientationAngle;
    }
  } else {
    Teleport(PlacementFor(*this), FALSE);
  }
}

// --- walking the chain ---

BOOL CPlayer::DoAutoActions(const CEntityEvent &) {
  en_plViewpoint.pl_OrientationAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->m_bAnimationFrozen = TRUE;
  Jump(StateDoAutoActions, StateDoAutoActions_84, FALSE, EInternal());
  return TRUE;
}

// The loop head: the current marker's action.
BOOL CPlayer::H0x019100a2_DoAutoActions_84(const CEntityEvent &) {
  const SLONG slHere = StateDoAutoActions_84;
  if (!IsOfClass(m_penCurrentActionMarker.get(), CLASSNAME_PLAYER_ACTION_MARKER)) {
    Jump(slHere, StateDoAutoActions_85, FALSE, EInternal());
    return TRUE;
  }
  CPlayerActionMarker &am = *GetActionMarker();
  CPlayerWeapons *penWeapons = GetPlayerWeapons();
  const CSessionProperties &sp = *GetSP();
  // An action that takes time is a procedure of its own, returning to the loop tail.
  auto CallAction = [&](SLONG slProcedure) { Call(StateDoAutoActions_01, slProcedure, FALSE, EVoid()); };
  auto WaitFor = [&](TIME tm) {
    SetTimerAfter(tm);
    Jump(slHere, StateDoAutoActions_02, FALSE, EBegin());
  };
  switch (am.m_eAction) {
  case PAA_RUN:
    m_fAutoMoveSpeed = PlayerForwardSpeed * am.m_fSpeed;
    CallAction(StateAutoGoToMarker);
    return TRUE;
  case PAA_WAIT:
    AutoBodyAnimation(*this, BodyStill, 6);
    WaitFor(am.m_tmWait);
    return TRUE;
  case PAA_USEITEM:
    CallAction(StateAutoUseItem);
    return TRUE;
  case PAA_STOREWEAPON:
    CallAction(StateAutoStoreWeapon);
    return TRUE;
  case PAA_DRAWWEAPON:
    SelectWeapon(*this, SelectBestWeapon);
    break;
  case PAA_LOOKAROUND:
    CallAction(StateAutoLookAround);
    return TRUE;
  case PAA_RUNANDSTOP:
    m_fAutoMoveSpeed = PlayerForwardSpeed * am.m_fSpeed;
    CallAction(StateAutoGoToMarkerAndStop);
    return TRUE;
  case PAA_RECORDSTATS:
    if (sp.sp_bSoloGame || sp.sp_bWholeGame) {
      m_tmLevelStatTime = am.m_tmWait;
      RecordEndOfLevelData();
    } else {
      SetGameEnd();
    }
    break;
  case PAA_ENDOFGAME:
    // The sequence hands over to the end of the game and does not come back.
    Jump(slHere, StateTheEnd, FALSE, EVoid());
    return TRUE;
  case PAA_SHOWSTATS:
    if (cmp_ppenPlayer == nullptr && _pNetwork->IsPlayerLocal(this) && sp.sp_bSoloGame) {
      m_bLevelFinished = TRUE;
      cmp_ppenPlayer = this;
      m_ulPlayerFlags |= PLF_DUMMYVIEWONLY;
      SetTimerAfter(CTimer::TickQuantum);
      Jump(slHere, StateDoAutoActions_04, FALSE, EBegin());
      return TRUE;
    }
    break;
  case PAA_APPEARING:
    CallAction(StateAutoAppear);
    return TRUE;
  case PAA_WAITFOREVER:
    SetTimerAt(-1.0f);
    Jump(slHere, StateDoAutoActions_03, FALSE, EBegin());
    return TRUE;
  case PAA_TELEPORT:
    CallAction(StateAutoTeleport);
    return TRUE;
  case PAA_PICKITEM:
    CallAction(StateAutoPickItem);
    return TRUE;
  case PAA_FALLDOWN:
    CallAction(StateAutoFallDown);
    return TRUE;
  case PAA_FALLTOABYSS:
    CallAction(StateAutoFallToAbys);
    return TRUE;
  case PAA_RELEASEPLAYER:
    if (CCamera *penCamera = VX_AS(CCamera, m_penActiveCamera.get()); penCamera != nullptr)
      penCamera->m_bStopRequest = TRUE;
    m_penActiveCamera = nullptr;
    if (penWeapons != nullptr && penWeapons->m_iCurrentWeapon == WEAPON_NONE)
      SelectWeapon(*this, SelectBestWeapon);
    m_ulPlayerFlags |= PLF_RESYNCWEAPON;
    m_tmAppearStart = 0.0f;
    break;
  case PAA_STARTCOMPUTER:
    if (_pNetwork->IsPlayerLocal(this) && sp.sp_bSoloGame) {
      cmp_ppenPlayer = this;
      cmp_bInitialStart = TRUE;
    }
    break;
  case PAA_TRAVELINGINBEAM:
    CallAction(StateTravellingInBeam);
    return TRUE;
  case PAA_LOGOFIREMINIGUN:
  case PAA_LOGO_FIRE_MINIGUN:
    CallAction(StateLogoFireMinigun);
    return TRUE;
  case PAA_STARTCREDITS:
    _pShell->Execute("tarro_iStartCredits=2;");
    break;
  case PAA_STARTINTROSCROLL:
    _pShell->Execute("tarro_iStartCredits=1;");
    break;
  case PAA_STOPSCROLLER:
    _pShell->Execute("tarro_iStartCredits=-1;");
    break;
  case PAA_NOGRAVITY:
    SetPhysicsFlags(GetPhysicsFlags() & ~EPF_GRAVITY);
    if (am.GetParent() != nullptr) SetParent(am.GetParent());
    break;
  case PAA_TURNONGRAVITY:
    SetPhysicsFlags(GetPhysicsFlags() | EPF_GRAVITY);
    SetParent(nullptr);
    break;
  case PAA_LOGO_DRAW_WEAPON:
    SelectWeapon(*this, SelectKnife);
    break;
  case PAA_STOPANDWAIT:
    StartModelAnim(PlayerStand, 0);
    AutoBodyAnimation(*this, BodyStill, 6);
    WaitFor(am.m_tmWait);
    return TRUE;
  default:
    break;
  }
  Jump(slHere, StateDoAutoActions_82, FALSE, EInternal());
  return TRUE;
}

// Back from an action's procedure; everything else goes on to the main loop.
BOOL CPlayer::H0x0191004f_DoAutoActions_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent != EVENTCODE_EReturn) return FALSE;
  Jump(StateDoAutoActions_01, StateDoAutoActions_82, FALSE, EInternal());
  return TRUE;
}

// Waiting for ever: only the start is consumed.
BOOL CPlayer::H0x01910051_DoAutoActions_03(const CEntityEvent &ee) {
  return ee.ee_slEvent == EVENTCODE_EBegin;
}

// The statistics screen stays up until the game lets the level finish; the level's change goes on to the
// main loop, and only the score and messages pass besides.
BOOL CPlayer::H0x01910052_DoAutoActions_04(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ETimer:
    if (m_bLevelFinished) {
      SetTimerAfter(CTimer::TickQuantum);
    } else {
      m_ulPlayerFlags = 0;
      Jump(StateDoAutoActions_04, StateDoAutoActions_82, FALSE, EInternal());
    }
    return TRUE;
  case EVENTCODE_EPostLevelChange:
    m_ulPlayerFlags = 0;
    m_bLevelFinished = FALSE;
    return FALSE;
  case EVENTCODE_EReceiveScore:
  case EVENTCODE_EKilledEnemy:
  case EVENTCODE_ECenterMessage:
    return FALSE;
  default:
    return TRUE;
  }
}

// The loop tail: the marker's trigger, then the next marker.
BOOL CPlayer::H0x019100a0_DoAutoActions_82(const CEntityEvent &) {
  if (CPlayerActionMarker *penMarker = GetActionMarker()) {
    if (penMarker->m_penTrigger != nullptr && penMarker->m_eAction != PAA_PICKITEM)
      SendToTarget(penMarker->m_penTrigger.get(), EET_TRIGGER, this);
    m_penCurrentActionMarker = penMarker->m_penTarget;
  }
  Jump(StateDoAutoActions_82, StateDoAutoActions_84, FALSE, EInternal());
  return TRUE;
}

BOOL CPlayer::H0x019100a3_DoAutoActions_85(const CEntityEvent &) {
  m_fAutoMoveSpeed = 0.0f;
  m_penCurrentActionMarker = nullptr;
  if (CPlayerAnimator *penAnimator = GetPlayerAnimator()) penAnimator->m_bAnimationFrozen = FALSE;
  Return(StateDoAutoActions_85, EVoid());
  return TRUE;
}
