#pragma once
#include <Engine/Base/CTFileName.h>
#include <Engine/Entities/Entity.h>

#include <deque>
#include <memory>
#include <vector>

class CTStream;

// The world: its entities in creation order, the queue of sent events, the timers and the tick loop.
class ENGINE_API CWorld {
public:
  // The most state changes one entity may make in one tick before the engine stops it and reports a loop.
  static constexpr INDEX MaxStateChangesPerTick = 512;

  CTString wo_strName;
  CTFileName wo_fnmFileName;
  // Entities in creation order; the world holds a reference on each.
  std::vector<CEntity *> wo_apenEntities;
  // Index of the tick that runs next; the world's time is wo_iTick * quantum.
  INDEX wo_iTick = 0;
  ULONG wo_ulRandomSeed = 0x2A7E9F13;
  ULONG wo_ulNextEntityID = 1;
  // Player slots; empty slots hold none.
  std::vector<CPlayerEntity *> wo_apenPlayers;

  CWorld();
  ~CWorld();
  CWorld(const CWorld &) = delete;
  CWorld &operator=(const CWorld &) = delete;

  // --- creation and destruction ---
  // By class file ("Classes\Reminder.ecl"); throws an error text when the class cannot be found or made.
  CEntity *CreateEntity_t(const CPlacement3D &pl, const CTFileName &fnmClass);
  CEntity *CreateEntity_t(const CPlacement3D &pl, CDLLEntityClass *pdec);
  // Removes every entity.
  void Clear();

  // --- lookups ---
  CEntity *GetEntityWithName(const CTString &strName, INDEX iEntityWithThatName = 0) const;
  INDEX GetNumberOfEntitiesWithName(const CTString &strName) const;
  CEntity *EntityFromID(ULONG ulID) const;
  INDEX GetEntitiesCount() const { return (INDEX)wo_apenEntities.size(); }

  // --- player slots ---
  void SetMaxPlayers(INDEX ctSlots);
  INDEX GetMaxPlayers() const { return (INDEX)wo_apenPlayers.size(); }
  void SetPlayerEntity(INDEX iSlot, CPlayerEntity *pen);
  CPlayerEntity *GetPlayerEntity(INDEX iSlot) const;

  // --- events ---
  void QueueEvent(CEntity *penTarget, const CEntityEvent &ee);
  // Delivers queued events until none is left (events sent meanwhile are delivered too).
  void HandleSentEvents();

  // --- time ---
  TIME CurrentTime() const;
  // Runs one tick: timers due by its time fire, then movers move; queued events are delivered after each step.
  void Tick();
  void RunTicks(INDEX ctTicks);
  // Runs ticks until the world's time reaches tmUntil.
  void RunUntil(TIME tmUntil);

  // --- random numbers: a seeded generator, the same sequence for the same world ---
  ULONG Rnd();
  void SetSeed(ULONG ulSeed) { wo_ulRandomSeed = ulSeed; }

  // --- persistence: every entity's class, placement, flags, properties, states and timer ---
  void Save_t(CTStream &strm);
  // Loads into an empty world; throws an error text on malformed data and leaves the world empty.
  void Load_t(CTStream &strm);
  // A copy of an entity in this world (properties copied by the class's table); not initialised.
  CEntity *CopyEntity(CEntity *penOriginal, const CPlacement3D &plNew);

private:
  struct SentEvent {
    CEntityPointer se_penTarget;
    std::unique_ptr<CEntityEvent> se_pee;
  };
  std::deque<SentEvent> wo_aseSentEvents;
  bool wo_bHandlingEvents = false;
  // Destroyed entities, released when no handler can still be running on them.
  std::vector<CEntity *> wo_apenDestroyed;
  friend class CEntity;
  void RemoveDestroyed(CEntity *pen);
  void ReleaseDestroyed();
  void FireTimers();
};
