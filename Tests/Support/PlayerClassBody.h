#pragma once
// A body of the library's player class for the enemies and bosses to take as their target, and the way a test
// puts a player double into a slot.
#include "Support/TestDoubles.h"
#include "player/Player.h"

#include <Engine/Entities/PlayerEntity.h>
#include <Engine/World/World.h>

// A body of the library's player class that never starts as a player: alive, with the box m_boxBody (the
// standing body unless the double sets another) that rays hit. Each double of it has a record of its own,
// derived from the player's under a name of its own: what looks for a player takes it for one, and nothing
// takes it for the player itself.
class CPlayerClassBody : public CPlayer {
public:
  FLOATaabbox3D m_boxBody = StandingBodyBox();
  // Aimed at and seen from its position, as any entity without a body's record.
  void *GetEntityInfo() override { return nullptr; }
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    en_aboxCollision = {m_boxBody};
    SetFlags(GetFlags() | ENF_ALIVE);
    return TRUE;
  }
};

// A player double of the record, placed facing -z, started and put in the slot.
template <class Class>
Class *NewPlayerInSlot(CWorld &wo, CDLLEntityClass &dec, INDEX iSlot, const FLOAT3D &vPos) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &dec);
  pen->Initialize();
  wo.SetPlayerEntity(iSlot, static_cast<CPlayerEntity *>(pen));
  return static_cast<Class *>(pen);
}
