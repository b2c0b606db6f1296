#pragma once
// The level designer's console commands, which every world's start declares (WorldBaseHooks.cpp): the
// world's statistics written to a file, every brush re-optimised, and the common set-up problems listed. Each
// works on the session's world and says so when there is none.
#include "common/EntityFrame.h"

// Sums every entity's statistics row by name, in the order the names first come, into StatisticsFile.
VARDEX_API void MakeWorldStatistics();
VARDEX_API void ReoptimizeAllBrushes();
// Lists model holders without a destruction, sound holders with the default sound and whether the world
// settings controller is connected.
VARDEX_API void DoLevelSafetyChecks();

// In the data folder's writable folder.
inline constexpr const char *StatisticsFile = "Temp\\Statistics.txt";
