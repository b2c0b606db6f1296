#pragma once
// What the player's statistics share with the heads-up display and the game: the kinds of statistics page,
// the one time format every statistics text uses, and the high score the game hands in.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// The statistics the game asks a player for (CPlayer::GetStats).
enum CompStatType : INDEX {
  CST_SHORT = 1,
  CST_DETAIL = 2,
};

// Whole seconds as "MM:SS", with hours in front once there are any ("H:MM:SS"); a negative or undefined time
// shows as "00:00".
VARDEX_API CTString TimeToString(FLOAT fSeconds);

// A ping in seconds as the listings show it: whole milliseconds, rounded up.
VARDEX_API INDEX PingInMilliseconds(TIME tmPing);

extern "C" {
// The game's high score, written by the game; the player compares its game score against it.
VARDEX_API extern INDEX plr_iHiScore;
}
