#pragma once
#include <Engine/Base/CTString.h>

#include <set>
#include <vector>

// Force feedback. There is no device: effects are kept as running from play until stopped, and every call
// is recorded with its game time.
ENGINE_API void Haptic_PlayEffect(const char *strName);
// Stops the named effect; with no name every running effect stops.
ENGINE_API void Haptic_StopEffect(const char *strName = nullptr);

struct ENGINE_API CHapticRecord {
  enum Action : INDEX { HRA_PLAY = 0, HRA_STOP = 1, HRA_STOPALL = 2 };
  Action hr_eAction = HRA_PLAY;
  TIME hr_tmTime = 0.0f;
  // Empty for a stop of all effects.
  CTString hr_strName;
};

class ENGINE_API CHaptics {
public:
  std::vector<CHapticRecord> hap_ahrRecords;
  std::set<CTString> hap_setRunning;

  bool IsEffectRunning(const char *strName) const { return hap_setRunning.contains(CTString(strName)); }
  // Plays of the effect recorded so far.
  INDEX CountPlays(const char *strName) const;
  void Clear();
};

ENGINE_API extern CHaptics *_pHaptics;
