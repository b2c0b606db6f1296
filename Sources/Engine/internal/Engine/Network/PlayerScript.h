#pragma once
// Scripted player input: a world file's players play from a list of timed actions (Worlds/README.md).
#include <Engine/Entities/PlayerEntity.h>

#include <vector>

class CWorld;

// One line of a script: from its time on, until the next line's, the slot gets this action.
struct ENGINE_API CScriptedAction {
  TIME sa_tmStart = 0.0f;
  CPlayerAction sa_paAction;
};

class ENGINE_API CPlayerInputScript {
public:
  INDEX pis_iSlot = 0;
  // The player's name for the console lines.
  CTString pis_strPlayerName;
  // In order of time; times do not decrease.
  std::vector<CScriptedAction> pis_asaActions;
  // The line in force at the last tick, to see a change.
  CPlayerAction pis_paLast;
  // The turning so far: a line's turn and look are speeds in degrees per second, and the packet carries
  // the angles they add up to, as the game's composer fills it.
  ANGLE3D pis_aRotation = ANGLE3D(0.0f, 0.0f, 0.0f);
  ANGLE3D pis_aViewRotation = ANGLE3D(0.0f, 0.0f, 0.0f);

  // The last line at or before the time (within a hair of it, as timers are); an empty action before the
  // first line.
  CPlayerAction ActionAt(TIME tm) const;
  // Sets the slot's action for the world's current tick: the line's translation and buttons, and the angles
  // turned so far. Prints "Player '<name>' input at <time>: move (x, y, z) turn (h, p, b) look (h, p, b)
  // buttons 0x<8 hex digits>" with the line's values when the line differs from the last tick's.
  void Apply(CWorld &wo);
};

// Two actions give the same input: the engine's reserved bytes do not count.
ENGINE_API bool SameInput(const CPlayerAction &pa0, const CPlayerAction &pa1);
// The console line's text of an action, from "move" on.
ENGINE_API CTString DescribeInput(const CPlayerAction &pa);
