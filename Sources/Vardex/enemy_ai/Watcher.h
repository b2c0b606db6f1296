#pragma once
// The private companion of every enemy: while its enemy is not attacking it polls the players at a rate that
// falls off with distance, wakes the enemy (EStart) when a player comes within its activity range and lulls
// it (EStop) when all leave, reports players it sees or senses (EWatch), and answers the enemy's questions
// about a closer or another player.
#include "common/EntityFrame.h"
#include "common/Global.h"

class CEnemyBase;

#define EVENTCODE_EWatcherInit 0x02BC0000
#define EVENTCODE_EWatch 0x02BC0001
// An engine event the enemy hands on to its watcher: watch now.
#define EVENTCODE_EWatchNow 0x00050009

// Starts a watcher for the enemy named.
class VARDEX_API EWatcherInit : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EWatcherInit);
  CEntityPointer penOwner;
};
VX_DECLARE_EVENT_HELPERS(EWatcherInit);

// The watcher sees or senses this player.
class VARDEX_API EWatch : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EWatch);
  CEntityPointer penSeen;
};
VX_DECLARE_EVENT_HELPERS(EWatch);

// Watcher states, in table order.
// clang-format off
#define CWatcher_STATES(PROCEDURE, WAIT)                                \
  PROCEDURE(WRITTEN, 0x02bc0002, -1, Active)                            \
  WAIT(WRITTEN, 0x02bc0003, Active_01)                                  \
  WAIT(GOTO, 0x02bc0004, Active_02, StateActive_03)                     \
  WAIT(WRITTEN, 0x02bc0005, Active_03)                                  \
  WAIT(WRITTEN, 0x02bc0006, Active_04)                                  \
  PROCEDURE(WRITTEN, 0x02bc0007, -1, Inactive)                          \
  WAIT(WRITTEN, 0x02bc0008, Inactive_01)                                \
  WAIT(WRITTEN, 0x02bc0009, Inactive_02)                                \
  PROCEDURE(WRITTEN, 0x02bc000a, -1, Dummy)                             \
  WAIT(WRITTEN, 0x02bc000b, Dummy_01)                                   \
  WAIT(WRITTEN, 0x02bc000c, Dummy_02)                                   \
  PROCEDURE(WRITTEN, 1, -1, Main)                                       \
  WAIT(CALL_OVERRIDE, 0x02bc000d, Main_01, StateInactive, StateMain_02) \
  WAIT(WRITTEN, 0x02bc000e, Main_02)
// clang-format on

class VARDEX_API CWatcher : public CRationalEntity {
public:
  CEntityPointer m_penOwner;
  TIME m_tmDelay{};
  FLOAT m_fClosestPlayer{};
  INDEX m_iPlayerToCheck{};
  CEntityPointer m_penPredictionPair;

  CWatcher();
  ~CWatcher() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;

  // The owner as an enemy; none when the owner is not one.
  CEnemyBase *GetOwner() const;
  // The slot of a random existing player; 0 when there is none.
  INDEX GetRandomPlayer();
  // The nearest live, visible player; its distance (or 10 when there is none) is kept.
  CEntity *FindClosestPlayer();
  void SendWatchEvent(CEntity *penPlayer);
  // Looks at the next player slot in turn and reports that player when the owner sees it.
  void CheckIfPlayerVisible();
  // The delay grows from 0.1 s at the owner's close range to 5 s at its ignore range.
  void SetWatchDelays();
  void Watch();
  // A player nearer than both the current one and the range that the owner sees; none when there is none.
  CEntity *CheckCloserPlayer(CEntity *penCurrent, FLOAT fRange);
  // A random other player the owner sees within 1.5 times the current one's distance, else the current one.
  CEntity *CheckAnotherPlayer(CEntity *penCurrent);

  VX_STATE_MEMBERS(CWatcher_STATES);

private:
  // Alive and not invisible.
  static BOOL IsWatchable(CEntity *penPlayer);
  FLOAT DistanceFromOwner(CEntity *pen) const;
  BOOL OwnerSees(CEntity *penPlayer);
};
VX_DECLARE_CLASS_RECORD(CWatcher);
