#pragma once
// The kill totals a player keeps for the level and the game. Defined with the player
// (player/PlayerStatistics.cpp), so that classes below it can move them without knowing it.
#include "common/EntityFrame.h"

// Adds the difference to the kills of the player's level total and game total; an entity that is no player
// is left alone.
VARDEX_API void AdjustPlayerKillTotals(CEntity *penPlayer, INDEX iDifference);
