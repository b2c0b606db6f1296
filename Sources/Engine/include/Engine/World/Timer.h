#pragma once
#include <Engine/Base/Types.h>

// A reading of the real-time clock, in seconds.
struct ENGINE_API CTimerValue {
  double tv_dSeconds = 0.0;
  double GetSeconds() const { return tv_dSeconds; }
  CTimerValue operator-(const CTimerValue &tv) const { return CTimerValue{tv_dSeconds - tv.tv_dSeconds}; }
};

// The simulation clock: a fixed tick quantum, no wall-clock time. The real-time clock beside it serves only
// rendering, never the simulation.
class ENGINE_API CTimer {
public:
  static constexpr TIME TickQuantum = 1.0f / 20.0f;
  // Time of the tick being simulated (or last simulated).
  TIME tm_CurrentTick = 0.0f;
  // How far rendering stands between the last tick and the next, 0..1.
  FLOAT tm_fLerpFactor = 1.0f;
  // The same for entities that are not predicted: with prediction on they lag the predicted ones.
  FLOAT tm_fLerpFactor2 = 1.0f;
  // Real time scale of the simulation (1 = normal).
  FLOAT tm_fRealTimeFactor = 1.0f;

  TIME CurrentTick() const { return tm_CurrentTick; }
  TIME GetLerpedCurrentTick() const { return tm_CurrentTick + (tm_fLerpFactor - 1.0f) * TickQuantum; }
  FLOAT GetLerpFactor() const { return tm_fLerpFactor; }
  FLOAT GetLerpFactor2() const { return tm_fLerpFactor2; }

  // Real seconds since the engine started; a non-negative tm_dFixedRealTime stands in for the clock (tests).
  double tm_dFixedRealTime = -1.0;
  CTimerValue GetHighPrecisionTimer() const;
};

ENGINE_API extern CTimer *_pTimer;
