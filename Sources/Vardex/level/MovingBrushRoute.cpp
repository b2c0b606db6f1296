// The moving brush's route: the markers' parameters, the legs and their steering, waits, stops, bounces,
// banking, sounds and the teleport to the route's end.
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/LevelReports.h"
#include "common/TargetEvents.h"
#include "level/MovingBrush.h"
#include "level/MovingBrushMarker.h"
#include "presentation/SoundHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

namespace {

// Below this speed (units or degrees a second) a component of the steering counts as arrived.
constexpr FLOAT ARRIVED_SPEED = 0.05f;
// How long a bounce runs back before the leg is taken up again.
constexpr TIME BOUNCE_TIME = 0.2f;
// A teleport order walks at most this many markers toward the route's end.
constexpr INDEX TELEPORT_STEPS = 50;

// Toward the marker at the leg's speed, or the last stretch in one tick: the component that would outrun
// the leg's speed takes the leg's, one too small to matter is none.
FLOAT SteerComponent(FLOAT fToMarker, FLOAT fLeg, FLOAT fSign) {
  if (Abs(fToMarker) < ARRIVED_SPEED) return 0.0f;
  if ((fToMarker - fLeg) * fSign > 0.0f) return fLeg;
  return fToMarker;
}

} // namespace

FLOAT CMovingBrush::LegTime() const {
  // A leg time of 0 or less would divide by zero or turn the leg round: a leg takes at least a tick.
  return m_fSpeed >= CTimer::TickQuantum ? m_fSpeed : CTimer::TickQuantum;
}

void CMovingBrush::ForgetDestroyedTarget() {
  // A saved world holds a destroyed entity as none: so does the straight run.
  if (m_penTarget != nullptr && m_penTarget->IsDestroyed()) m_penTarget = nullptr;
}

BOOL CMovingBrush::LoadMarkerParameters() {
  ForgetDestroyedTarget();
  if (m_penTarget == nullptr) return FALSE;
  CMovingBrushMarker *pmbm = nullptr;
  if (IsOfClass(m_penTarget.get(), CLASSNAME_MOVING_BRUSH_MARKER))
    pmbm = VX_AS(CMovingBrushMarker, m_penTarget);
  if (pmbm == nullptr) {
    ReportLevelData(
        this, "Target",
        FormatString("Entity '%s' is not of Moving Brush Marker class!", m_penTarget->GetName().c_str()), "");
    return FALSE;
  }
  // The route's last marker carries nothing: it ends the route.
  if (pmbm->m_penTarget == nullptr) return FALSE;
  if (pmbm->m_fSpeed > 0.0f) m_fSpeed = pmbm->m_fSpeed;
  if (pmbm->m_fWaitTime >= 0.0f) m_fWaitTime = pmbm->m_fWaitTime;
  m_bInverseRotate = pmbm->m_bInverseRotate;
  SetBoolFromBoolEType(m_bMoveOnTouch, pmbm->m_betMoveOnTouch);
  m_bStopMoving = pmbm->m_bStopMoving;
  if (pmbm->m_fBlockDamage >= 0.0f) m_fBlockDamage = pmbm->m_fBlockDamage;
  if (pmbm->m_penTouchEvent != nullptr) {
    m_penTouchEvent = pmbm->m_penTouchEvent;
    m_eetTouchEvent = pmbm->m_eetTouchEvent;
  }
  SendToTarget(pmbm->m_penMarkerEvent.get(), pmbm->m_eetMarkerEvent, nullptr);
  if (pmbm->m_penSoundStart != nullptr) m_penSoundStart = pmbm->m_penSoundStart;
  if (pmbm->m_penSoundStop != nullptr) m_penSoundStop = pmbm->m_penSoundStop;
  if (pmbm->m_penSoundFollow != nullptr) m_penSoundFollow = pmbm->m_penSoundFollow;
  m_bNoRotation = pmbm->m_bNoRotation;
  if (pmbm->m_fRotationSpeed >= 0.0f)
    m_fRotationSpeed = pmbm->m_bBankingClockwise ? pmbm->m_fRotationSpeed : -pmbm->m_fRotationSpeed;
  return TRUE;
}

void CMovingBrush::StartBanking() {
  if (m_fRotationSpeed == 0.0f) {
    m_bBankingActive = FALSE;
    return;
  }
  m_bBankingActive = TRUE;
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 360.0f / m_fRotationSpeed));
}

void CMovingBrush::StopBanking() {
  m_bBankingActive = FALSE;
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
}

ANGLE CMovingBrush::AdjustInverseRotation(ANGLE a) const {
  if (!m_bInverseRotate) return a;
  if (a > 0.0f) return a - 360.0f;
  if (a < 0.0f) return a + 360.0f;
  return a;
}

// Plays the sound holder's sound on the brush's own sound object, with the holder's ranges, volume and flags.
static void PlayHolderSound(CSoundObject &so, CEntity *penHolder) {
  const CSoundHolder *psh = VX_AS(CSoundHolder, penHolder);
  if (psh == nullptr || psh->m_fnSound == "") return;
  so.Set3DParameters(psh->m_rFallOff, psh->m_rHotSpot, psh->m_fVolume, 1.0f);
  so.Play(psh->m_fnSound, (ULONG)psh->m_iPlayType);
}

void CMovingBrush::PlayStartSound() {
  PlayHolderSound(m_soStart, m_penSoundStart.get());
}

void CMovingBrush::PlayStopSound() {
  PlayHolderSound(m_soStop, m_penSoundStop.get());
}

void CMovingBrush::PlayFollowSound() {
  PlayHolderSound(m_soFollow, m_penSoundFollow.get());
}

void CMovingBrush::SteerAbsolute(const FLOAT3D &vTranslation) {
  // The engine takes the translation in the brush's own frame.
  SetDesiredTranslation(!GetRotationMatrix() * vTranslation);
}

void CMovingBrush::PreMoving() {
  ForgetDestroyedTarget();
  CEntity *penMarker = m_penTarget.get();
  // While a bounce runs back, the steering toward the marker would take it straight into the blocker again.
  const bool bBouncing = !en_aslStateStack.empty() && en_aslStateStack.back() == StateBounceObstructed_01;
  if (m_bMoving && penMarker != nullptr && !bBouncing) {
    const FLOAT fQuantum = CTimer::TickQuantum;
    const CPlacement3D &plBrush = GetPlacement();
    const CPlacement3D &plMarker = penMarker->GetPlacement();
    FLOAT3D v = (plMarker.pl_PositionVector - plBrush.pl_PositionVector) / fQuantum;
    const FLOAT afSigns[3] = {m_fXSign, m_fYSign, m_fZSign};
    for (INDEX i = 1; i <= 3; i++)
      v(i) = SteerComponent(v(i), m_vDesiredTranslation(i), afSigns[i - 1]);
    ANGLE3D r;
    const ANGLE aaSigns[3] = {m_aHSign, m_aPSign, m_aBSign};
    for (INDEX i = 1; i <= 3; i++) {
      ANGLE a = NormalizeAngle(plMarker.pl_OrientationAngle(i) - plBrush.pl_OrientationAngle(i));
      // An angle already reached is not turned the long way round again.
      if (Abs(a) / fQuantum >= ARRIVED_SPEED) a = AdjustInverseRotation(a);
      r(i) = SteerComponent(Abs(a) * aaSigns[i - 1] / fQuantum, m_aDesiredRotation(i), aaSigns[i - 1]);
    }
    const bool bTurnsToMarker = m_fRotationSpeed == 0.0f && !m_bNoRotation;
    if (v != FLOAT3D(0.0f, 0.0f, 0.0f) || (bTurnsToMarker && r != ANGLE3D(0.0f, 0.0f, 0.0f))) {
      SteerAbsolute(v);
      if (m_bBankingActive) {
        StartBanking();
      } else {
        SetDesiredRotation(bTurnsToMarker ? r : ANGLE3D(0.0f, 0.0f, 0.0f));
      }
    } else {
      ForceFullStop();
      m_bMoving = FALSE;
      SendEvent(EEnd());
    }
  } else if (m_bMoving && penMarker == nullptr) {
    // The marker it was heading for is gone: the leg ends where the brush is, rather than run on for ever.
    ForceFullStop();
    m_bMoving = FALSE;
    SendEvent(EEnd());
  }
  CMovableBrushEntity::PreMoving();
}

void CMovingBrush::HurtBlocker(const CEntityEvent &ee) {
  const EBlock &eBlock = static_cast<const EBlock &>(ee);
  InflictDirectDamage(eBlock.penOther.get(), this, DMT_SQUASHING, m_fBlockDamage, FLOAT3D(0.0f, 0.0f, 0.0f),
                      eBlock.plCollision.Normal());
}

void CMovingBrush::ReverseLeg(BOOL bReverseBanking) {
  SteerAbsolute(-m_vDesiredTranslation);
  if (m_bBankingActive) {
    if (bReverseBanking) {
      SetDesiredRotation(ANGLE3D(0.0f, 0.0f, -360.0f / m_fRotationSpeed));
    } else {
      StartBanking();
    }
  } else if (m_fRotationSpeed == 0.0f) {
    SetDesiredRotation(-m_aDesiredRotation);
  }
}

void CMovingBrush::EndRoute() {
  if (m_bMoveToMarker && m_bVeryBigBrush) SetCollisionFlags(ECF_MOVING_BRUSH);
  m_bMoveToMarker = FALSE;
}

// Stops where the brush is, to go on toward the same marker at the next start.
void CMovingBrush::StopOnOrder() {
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
  if (m_fRotationSpeed == 0.0f) SetDesiredRotation(ANGLE3D(0.0f, 0.0f, 0.0f));
  m_bResumeMovement = TRUE;
  m_bStopMoving = TRUE;
  m_bMoving = FALSE;
}

BOOL CMovingBrush::MoveToMarker(const CEntityEvent &) {
  // The marker went while the brush waited to leave for it.
  ForgetDestroyedTarget();
  if (m_penTarget == nullptr) {
    Return(StateMoveToMarker, EEnd());
    return TRUE;
  }
  const TIME tmLeg = LegTime();
  const CPlacement3D &plBrush = GetPlacement();
  const CPlacement3D &plMarker = m_penTarget->GetPlacement();
  const FLOAT3D vDelta = plMarker.pl_PositionVector - plBrush.pl_PositionVector;
  m_vDesiredTranslation = vDelta / tmLeg;
  m_fXSign = Sgn(vDelta(1));
  m_fYSign = Sgn(vDelta(2));
  m_fZSign = Sgn(vDelta(3));
  ANGLE3D aDelta;
  for (INDEX i = 1; i <= 3; i++) {
    aDelta(i) = AdjustInverseRotation(
        NormalizeAngle(plMarker.pl_OrientationAngle(i) - plBrush.pl_OrientationAngle(i)));
  }
  m_aDesiredRotation = aDelta / tmLeg;
  m_aHSign = Sgn(aDelta(1));
  m_aPSign = Sgn(aDelta(2));
  m_aBSign = Sgn(aDelta(3));
  m_bMoving = TRUE;
  SteerAbsolute(m_vDesiredTranslation);
  if (m_bBankingActive) {
    StartBanking();
  } else if (m_fRotationSpeed == 0.0f) {
    SetDesiredRotation(m_aDesiredRotation);
  }
  UnsetTimer();
  Jump(StateMoveToMarker, StateMoveToMarker_01, FALSE, EBegin());
  return TRUE;
}

BOOL CMovingBrush::H0x00650003_MoveToMarker_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
  case EVENTCODE_EReturn:
    return TRUE;
  case EVENTCODE_EStop:
    StopOnOrder();
    Return(StateMoveToMarker_01, EEnd());
    return TRUE;
  case EVENTCODE_EBlock:
    HurtBlocker(ee);
    if (m_ebaAction == BA_BOUNCE) {
      ReverseLeg(FALSE);
      Call(StateMoveToMarker_01, StateBounceObstructed, FALSE, EVoid());
    } else if (m_ebaAction == BA_SKIPMARKER) {
      ForceFullStop();
      m_bMoving = FALSE;
      m_bSkipMarker = TRUE;
      Return(StateMoveToMarker_01, EEnd());
    }
    return TRUE;
  case EVENTCODE_EEnd:
    Jump(StateMoveToMarker_01, StateMoveToMarker_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CMovingBrush::BounceObstructed(const CEntityEvent &) {
  SetTimerAfter(BOUNCE_TIME);
  Jump(StateBounceObstructed, StateBounceObstructed_01, FALSE, EBegin());
  return TRUE;
}

BOOL CMovingBrush::H0x00650007_BounceObstructed_02(const CEntityEvent &) {
  SteerAbsolute(m_vDesiredTranslation);
  if (m_bBankingActive) {
    StartBanking();
  } else if (m_fRotationSpeed == 0.0f) {
    SetDesiredRotation(m_aDesiredRotation);
  }
  Return(StateBounceObstructed_02, EReturn());
  return TRUE;
}

BOOL CMovingBrush::MoveBrush(const CEntityEvent &) {
  if (m_penTarget == nullptr) {
    Jump(StateMoveBrush, StateMoveBrush_10, FALSE, EInternal());
    return TRUE;
  }
  if (!m_bMoveToMarker && m_bVeryBigBrush) SetCollisionFlags(ECF_VERY_BIG_BRUSH);
  m_bMoveToMarker = TRUE;
  Jump(StateMoveBrush, StateMoveBrush_09, FALSE, EInternal());
  return TRUE;
}

BOOL CMovingBrush::H0x00650009_MoveBrush_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStop:
    StopOnOrder();
    return TRUE;
  case EVENTCODE_ETimer:
    Jump(StateMoveBrush_01, StateMoveBrush_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CMovingBrush::H0x0065000c_MoveBrush_04(const CEntityEvent &) {
  if (m_bResumeMovement) {
    Jump(StateMoveBrush_04, StateMoveBrush_07, FALSE, EInternal());
    return TRUE;
  }
  StartBanking();
  PlayStartSound();
  PlayFollowSound();
  Jump(StateMoveBrush_04, StateMoveBrush_06, FALSE, EBegin());
  return TRUE;
}

BOOL CMovingBrush::H0x0065000d_MoveBrush_05(const CEntityEvent &) {
  if (m_fWaitTime > 0.0f) {
    SetTimerAfter(m_fWaitTime);
    Jump(StateMoveBrush_05, StateMoveBrush_01, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateMoveBrush_05, StateMoveBrush_03, FALSE, EInternal());
  return TRUE;
}

BOOL CMovingBrush::H0x0065000f_MoveBrush_07(const CEntityEvent &) {
  m_soFollow.Stop();
  PlayStopSound();
  Jump(StateMoveBrush_07, StateMoveBrush_08, FALSE, EInternal());
  return TRUE;
}

BOOL CMovingBrush::H0x00650010_MoveBrush_08(const CEntityEvent &) {
  if (!m_bResumeMovement) m_bValidMarker = LoadMarkerParameters();
  // A skipped marker's stop does not hold the brush.
  if (m_bSkipMarker) m_bStopMoving = FALSE;
  if (m_bStopMoving || !m_bValidMarker || m_bResumeMovement) {
    Jump(StateMoveBrush_08, StateMoveBrush_10, FALSE, EInternal());
    return TRUE;
  }
  Jump(StateMoveBrush_08, StateMoveBrush_09, FALSE, EInternal());
  return TRUE;
}

BOOL CMovingBrush::H0x00650011_MoveBrush_09(const CEntityEvent &) {
  if (m_bResumeMovement) {
    m_bResumeMovement = FALSE;
  } else {
    CMarker *penMarker = VX_AS(CMarker, m_penTarget);
    m_penTarget = penMarker != nullptr ? penMarker->m_penTarget.get() : nullptr;
  }
  ForgetDestroyedTarget();
  if (m_penTarget == nullptr) {
    Jump(StateMoveBrush_09, StateMoveBrush_10, FALSE, EInternal());
    return TRUE;
  }
  if (m_bSkipMarker) {
    m_bSkipMarker = FALSE;
    Jump(StateMoveBrush_09, StateMoveBrush_04, FALSE, EInternal());
    return TRUE;
  }
  Jump(StateMoveBrush_09, StateMoveBrush_05, FALSE, EInternal());
  return TRUE;
}

BOOL CMovingBrush::H0x00650012_MoveBrush_10(const CEntityEvent &) {
  EndRoute();
  Return(StateMoveBrush_10, EReturn());
  return TRUE;
}

BOOL CMovingBrush::TeleportToStopMarker(const CEntityEvent &) {
  ForgetDestroyedTarget();
  if (!m_bMoveToMarker && m_bVeryBigBrush) SetCollisionFlags(ECF_VERY_BIG_BRUSH);
  CMovingBrushMarker *pmbm = nullptr;
  if (IsOfClass(m_penTarget.get(), CLASSNAME_MOVING_BRUSH_MARKER))
    pmbm = VX_AS(CMovingBrushMarker, m_penTarget);
  INDEX ctSteps = 0;
  while (pmbm != nullptr && ctSteps < TELEPORT_STEPS && !pmbm->m_bStopMoving &&
         IsOfClass(pmbm->m_penTarget.get(), CLASSNAME_MOVING_BRUSH_MARKER)) {
    pmbm = VX_AS(CMovingBrushMarker, pmbm->m_penTarget);
    ctSteps++;
  }
  // A chain that runs on past the bound (a loop without a stop) leaves the brush where it is.
  if (pmbm != nullptr && ctSteps < TELEPORT_STEPS) {
    const CPlacement3D pl = pmbm->GetPlacement();
    SetPlacement(pl);
    en_plLastPlacement = pl;
    ForceFullStop();
    m_soStart.Stop();
    m_soStop.Stop();
    m_soFollow.Stop();
  }
  m_bMoving = FALSE;
  EndRoute();
  Return(StateTeleportToStopMarker, EReturn());
  return TRUE;
}
