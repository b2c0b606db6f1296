/*
 * Supplies the default timer and its clock: the fixed time when that is not negative, else seconds
 * since the first real reading.
 */
#include <Engine/World/Timer.h>

#include <chrono>

static CTimer _timDefault;
CTimer *_pTimer = &_timDefault;

CTimerValue CTimer::GetHighPrecisionTimer() const {
  if (tm_dFixedRealTime >= 0.0) return CTimerValue{tm_dFixedRealTime};
  static const std::chrono::steady_clock::time_point tpStart = std::chrono::steady_clock::now();
  return CTimerValue{std::chrono::duration<double>(std::chrono::steady_clock::now() - tpStart).count()};
}
