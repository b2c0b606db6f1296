/*
 * Moves the network's real-time factor to a target speed and back through nested procedures. Main
 * waits for starts and stops; a start stores the two ends of the fade and calls ApplyTimeStretch,
 * which runs FadeTimeFactor and then, if an automatic clear is set, waits and calls
 * ClearTimeStretch, a second fade to 1. The fade takes no arguments, so m_fFactorStart and
 * m_fFactorTarget must be set before it is called. Changes during play go through SetFactor, which
 * also keeps the value that Read_t gives back after loading.
 */
#include "world_fx/TimeController.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"

#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>

VX_PROPERTIES(CTimeController){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26501, m_fTimeStretch, "Time speed", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26502, m_fFadeTime, "Fade in time", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26503, m_tmAutoClear, "Auto clear stretch after...", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x26504, m_bAbsolute, "Absolute", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26505, m_fFadeElapsed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26506, m_fNotUsed6, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0x26507, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26508, m_fFactorStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26509, m_fFactorTarget, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2650A, m_fFactorSet, "", 0, 0),
};
VX_COMPONENTS(CTimeController){
    VX_COMPONENT(ECT_MODEL, MODEL_TIME_CONTROLLER, "EFNMModelsZT\\Editor\\TimeControler.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_TIME_CONTROLLER, "EFNMModelsZT\\Editor\\TimeController.tex"),
};
VX_STATE_TABLE(CTimeController);
VX_CLASS_RECORD_PLAIN(CTimeController, VX_PROPERTY_COUNT(CTimeController),
                      VX_COMPONENT_COUNT(CTimeController), CRationalEntity_DLLClass,
                      CLASSNAME_TIME_CONTROLLER, "Thumbnails\\TimeController.tbn", CTimeController::ClassId);

namespace {
constexpr TIME Quantum = CTimer::TickQuantum;

FLOAT Factor() {
  return _pNetwork->GetRealTimeFactor();
}
} // namespace

CTimeController::CTimeController() = default;
CTimeController::~CTimeController() = default;

void CTimeController::SetDefaultProperties() {
  m_fTimeStretch = 1.0f;
  m_fFadeTime = 0.25f;
  // Zero or less means no automatic clear: the speed then holds until the next start or stop.
  m_tmAutoClear = -1.0f;
  m_bAbsolute = TRUE;
  m_fFadeElapsed = 0.0f;
  m_fNotUsed6 = 0.0f;
  m_strName = "Time controller";
  m_fFactorStart = 0.0f;
  m_fFactorTarget = 0.0f;
  // Zero stands for no factor given yet, and Read_t then leaves the game's speed alone.
  m_fFactorSet = 0.0f;
  CRationalEntity::SetDefaultProperties();
}

const CTString &CTimeController::GetName() const {
  return m_strName;
}

BOOL CTimeController::IsTargetable() const {
  return TRUE;
}

BOOL CTimeController::IsImportant() const {
  return TRUE;
}

void CTimeController::Read_t(CTStream *pstr) {
  CRationalEntity::Read_t(pstr);
  // The factor is the session's, not the world's: a loaded slow motion slows the game again.
  if (m_fFactorSet > 0.0f) _pNetwork->SetRealTimeFactor(m_fFactorSet);
}

FLOAT CTimeController::TimeSpeed() const {
  // A speed that is not a number is normal speed.
  if (!(m_fTimeStretch == m_fTimeStretch)) return 1.0f;
  // A speed of 0 gives 0.01 and one of 500 gives 100. The fade's target thus stays above zero, and
  // the game time that its timers count keeps moving.
  return Clamp(m_fTimeStretch, MinTimeSpeed, MaxTimeSpeed);
}

void CTimeController::SetFactor(FLOAT fFactor) {
  _pNetwork->SetRealTimeFactor(fFactor);
  // Keeps the factor as the network reports it, not as it was asked for, so a loaded world gets
  // the speed that was really in force.
  m_fFactorSet = Factor();
}

BOOL CTimeController::FadeTimeFactor(const CEntityEvent &) {
  m_fFadeElapsed = 0.0f;
  Jump(StateFadeTimeFactor, StateFadeTimeFactor_01, FALSE, EInternal());
  return TRUE;
}

// The fade's loop head: a tick of game time per step, counted as the real time it took.
BOOL CTimeController::H0x02650001_FadeTimeFactor_01(const CEntityEvent &) {
  // The half tick of slack keeps a rounding error from adding one more step. A fade time of 0
  // fails the test at once, so the factor goes straight to the target.
  if (m_fFadeTime - Quantum / 2.0f > m_fFadeElapsed) {
    SetTimerAfter(Quantum);
    Jump(StateFadeTimeFactor_01, StateFadeTimeFactor_02, FALSE, EBegin());
    return TRUE;
  }
  // The loop may end up to half a tick short of the fade time, so the exact target is set here.
  SetFactor(m_fFactorTarget);
  Return(StateFadeTimeFactor_01, EReturn());
  return TRUE;
}

BOOL CTimeController::H0x02650003_FadeTimeFactor_03(const CEntityEvent &) {
  // At factor 0.5 a tick counts as two quanta of real time, at factor 2 as half of one. This must
  // come before SetFactor, while the factor is still the one the tick ran at; the lower bound
  // keeps the divisor above zero.
  m_fFadeElapsed += Quantum / Max(Factor(), MinTimeSpeed);
  const FLOAT fRatio = m_fFadeTime > 0.0f ? Clamp(m_fFadeElapsed / m_fFadeTime, 0.0f, 1.0f) : 1.0f;
  // Halfway through a fade from 1 to 0.2 this gives 1 + (0.2 - 1) * 0.5 = 0.6.
  SetFactor(m_fFactorStart + (m_fFactorTarget - m_fFactorStart) * fRatio);
  Jump(StateFadeTimeFactor_03, StateFadeTimeFactor_01, FALSE, EInternal());
  return TRUE;
}

BOOL CTimeController::ApplyTimeStretch(const CEntityEvent &) {
  Call(StateApplyTimeStretch_01, StateFadeTimeFactor, FALSE, EVoid());
  return TRUE;
}

// After the fade: the automatic clear's wait, when there is one.
BOOL CTimeController::H0x02650006_ApplyTimeStretch_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EBegin) return TRUE;
  // Other events are turned away, so a start or stop that comes during the fade is left to
  // Main_02.
  if (ee.ee_slEvent != EVENTCODE_EReturn) return FALSE;
  if (m_tmAutoClear > 0.0f) {
    // The timer runs on game time: at speed 0.5, a setting of 2 lasts 4 real seconds.
    SetTimerAfter(m_tmAutoClear);
    Jump(StateApplyTimeStretch_01, StateApplyTimeStretch_02, FALSE, EBegin());
  } else {
    Return(StateApplyTimeStretch_01, EReturn());
  }
  return TRUE;
}

BOOL CTimeController::H0x02650008_ApplyTimeStretch_03(const CEntityEvent &) {
  Call(StateApplyTimeStretch_04, StateClearTimeStretch, FALSE, EVoid());
  return TRUE;
}

BOOL CTimeController::H0x02650009_ApplyTimeStretch_04(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EBegin) return TRUE;
  if (ee.ee_slEvent != EVENTCODE_EReturn) return FALSE;
  Return(StateApplyTimeStretch_04, EReturn());
  return TRUE;
}

BOOL CTimeController::ClearTimeStretch(const CEntityEvent &) {
  // A fade from 1 to 1 would change nothing and only delay the return.
  if (Factor() == 1.0f) {
    Return(StateClearTimeStretch, EReturn());
    return TRUE;
  }
  // The fade starts from the factor now in force, which need not be the one this controller set
  // last.
  m_fFactorStart = Factor();
  m_fFactorTarget = 1.0f;
  Call(StateClearTimeStretch_01, StateFadeTimeFactor, FALSE, EVoid());
  return TRUE;
}

BOOL CTimeController::H0x0265000e_ClearTimeStretch_01(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EBegin) return TRUE;
  if (ee.ee_slEvent != EVENTCODE_EReturn) return FALSE;
  Return(StateClearTimeStretch_01, EReturn());
  return TRUE;
}

BOOL CTimeController::Main(const CEntityEvent &) {
  InitAsEditorMarker(this, MODEL_TIME_CONTROLLER, TEXTURE_TIME_CONTROLLER);
  SetTimerAfter(0.1f);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

// A stop is normal speed at once and ends the running stretch, its fade and its automatic clear.
BOOL CTimeController::H0x02650011_Main_02(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EStop:
    SetFactor(1.0f);
    // A fade step or the automatic clear may still have its timer pending, and the states that
    // wanted it are being left.
    UnsetTimer();
    Jump(StateMain_02, StateMain_02, FALSE, EBegin());
    return TRUE;
  case EVENTCODE_EStart:
    // Taking the present factor lets a start in the middle of a fade carry on from the speed
    // reached, without a jump.
    m_fFactorStart = Factor();
    m_fFactorTarget = TimeSpeed();
    Call(StateMain_02, StateApplyTimeStretch, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EBegin:
  case EVENTCODE_EReturn:
    return TRUE;
  default:
    return FALSE;
  }
}
