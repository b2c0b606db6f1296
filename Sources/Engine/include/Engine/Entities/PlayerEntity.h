#pragma once
#include <Engine/Entities/MovableEntity.h>

// The engine's player: the engine hands it each tick's input.
class ENGINE_API CPlayerEntity : public CMovableModelEntity {
public:
  // The player slot this entity occupies, -1 when none.
  INDEX en_iPlayerSlot = -1;

  CPlayerEntity();
  ~CPlayerEntity() override;
};
