#pragma once
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Network/PlayerCharacter.h>

class CDrawPort;

// One tick's input of a player: 48 bytes.
struct ENGINE_API CPlayerAction {
  FLOAT3D pa_vTranslation;
  ANGLE3D pa_aRotation;
  ANGLE3D pa_aViewRotation;
  ULONG pa_ulButtons = 0;
  // Reserved for the engine (prediction bookkeeping).
  UBYTE pa_aubEngineData[8] = {};
};
static_assert(sizeof(CPlayerAction) == 48);

// The engine's player: the engine hands it each tick's input.
class ENGINE_API CPlayerEntity : public CMovableModelEntity {
public:
  // The player slot this entity occupies, -1 when none.
  INDEX en_iPlayerSlot = -1;

  CPlayerEntity();
  ~CPlayerEntity() override;

  // --- input (World/PhysicsWorld.cpp) ---
  // Called first in each tick, before the timers and the movers, with the action the world holds for the
  // player's slot.
  virtual void ApplyAction(const CPlayerAction &pa, FLOAT tmLatency);

  // --- network: who plays it (Network/PlayerCharacter.cpp) ---
  CPlayerCharacter en_pcCharacter;
  // Round trip to the player's machine in seconds; 0 on this machine.
  TIME en_tmPing = 0.0f;
  // The character's name for printing.
  CTString GetPlayerName() const;
  // The player slot (a predictor's is the predicted player's), -1 when none.
  INDEX GetMyPlayerIndex() const;
  const CPlayerCharacter &GetCharacter() const { return en_pcCharacter; }

  // --- connection and view (Network/Clients.cpp) ---
  // The engine calls this when the player's client leaves.
  virtual void Disconnect();
  // The engine calls this when the player's client sends a changed character (name, team, settings); the
  // player takes it.
  virtual void CharacterChanged(const CPlayerCharacter &pcNew);
  // Appends the player's fields to the server listing's line; iPlayer is its slot. The engine's own gives
  // nothing.
  virtual void GetGameServerPlayerInfo(INDEX iPlayer, CTString &strOut);
  // --- the game's view (Graphics/RenderView.cpp) ---
  // The engine calls this for each frame it shows of the player's view; a non-null user word marks a real
  // game view (not a preview) and its bit 0 asks for the heads-up display. The engine's own draws the world
  // from the eyes.
  virtual void RenderGameView(CDrawPort *pdp, void *pvUserData);

  // Where the eyes are, relative to the body, and where they were at the previous tick.
  CPlacement3D en_plViewpoint;
  CPlacement3D en_plLastViewpoint;
};
