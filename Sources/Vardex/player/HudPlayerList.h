#pragma once
// The players of the world in the order the heads-up display's list and the statistics pages show them.
#include "common/EntityFrame.h"

class CPlayer;

// Sort keys of the player list.
enum HudSortKey : INDEX {
  HSK_UNSORTED = 0,
  HSK_NAME = 1,
  HSK_HEALTH = 2,
  HSK_SCORE = 3,
  HSK_MANA = 4,
  HSK_FRAGS = 5,
  HSK_DEATHS = 6,
};

// Room in the table for this many players.
#define HUD_MAX_PLAYERS 16

// Gathers the players of the world that enInWorld lives in, in slot order, into the player table (at most
// HUD_MAX_PLAYERS), sorts them by the key (any key but 1 to 6 keeps the slot order) and tells how many there
// are. Players with equal keys keep no defined order.
VARDEX_API INDEX GatherSortedPlayers(CEntity &enInWorld, INDEX iSortKey);
// The player at the place in the table the last gathering filled; none past its count.
VARDEX_API CPlayer *GetSortedPlayer(INDEX iPlace);
