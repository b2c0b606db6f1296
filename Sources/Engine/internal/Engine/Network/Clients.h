#pragma once
// Clients joining and leaving a world: each gets a player entity of the library's player class in a slot.
#include <Engine/Entities/PlayerEntity.h>

class CWorld;

// The class file the engine makes players from.
ENGINE_API extern const char *const PlayerClassFile;

// Who joins, in which slot, and where the body starts.
struct ENGINE_API CClientJoin {
  CPlayerCharacter cj_pcCharacter;
  INDEX cj_iSlot = 0;
  CPlacement3D cj_plStart;
  // The body's model until the player dresses itself in its character's appearance; none keeps the model the
  // class gives.
  CTFileName cj_fnmBodyModel;
};

// Connects a client: creates the player from PlayerClassFile at the start placement, gives it the character
// and the body model, puts it into the slot, marks the slot local and starts it with EVoid. Throws an error
// text, leaving the world as it was, for a slot below 0 or taken, or a class that is missing or no player.
ENGINE_API CPlayerEntity *ConnectPlayer_t(CWorld &wo, const CClientJoin &cj);
// The slot's client leaves: the player's Disconnect runs and the events it sends are delivered; the player
// takes itself out. The slot's action is cleared. Nothing happens for an empty slot.
ENGINE_API void DisconnectPlayer(CWorld &wo, INDEX iSlot);
// The slot's client changed its character: the player's CharacterChanged takes the new one. Nothing happens
// for an empty slot.
ENGINE_API void ChangePlayerCharacter(CWorld &wo, INDEX iSlot, const CPlayerCharacter &pcNew);
