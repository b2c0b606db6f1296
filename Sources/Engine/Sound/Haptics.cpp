/*
 * Logs requests to play and stop haptic effects with their tick, and keeps the set of effects now
 * running. An effect leaves that set only through a stop request or Clear, not by running out.
 */
#include <Engine/Sound/Haptics.h>
#include <Engine/World/Timer.h>

#include <algorithm>

static CHaptics _hapDefault;
CHaptics *_pHaptics = &_hapDefault;

void Haptic_PlayEffect(const char *strName) {
  const CTString strEffect(strName);
  if (strEffect.IsEmpty()) return;
  _pHaptics->hap_ahrRecords.push_back({CHapticRecord::HRA_PLAY, _pTimer->CurrentTick(), strEffect});
  _pHaptics->hap_setRunning.insert(strEffect);
}

// An empty name stops all effects, whereas Haptic_PlayEffect ignores one.
void Haptic_StopEffect(const char *strName) {
  const CTString strEffect(strName);
  if (strEffect.IsEmpty()) {
    _pHaptics->hap_ahrRecords.push_back({CHapticRecord::HRA_STOPALL, _pTimer->CurrentTick(), CTString()});
    _pHaptics->hap_setRunning.clear();
    return;
  }
  // Logged even if the effect was not running; erasing an absent name changes nothing.
  _pHaptics->hap_ahrRecords.push_back({CHapticRecord::HRA_STOP, _pTimer->CurrentTick(), strEffect});
  _pHaptics->hap_setRunning.erase(strEffect);
}

// Counts over the whole log, so plays stopped since then still count until Clear.
INDEX CHaptics::CountPlays(const char *strName) const {
  const CTString strEffect(strName);
  return (INDEX)std::count_if(hap_ahrRecords.begin(), hap_ahrRecords.end(), [&](const CHapticRecord &hr) {
    return hr.hr_eAction == CHapticRecord::HRA_PLAY && hr.hr_strName == strEffect;
  });
}

void CHaptics::Clear() {
  hap_ahrRecords.clear();
  hap_setRunning.clear();
}
