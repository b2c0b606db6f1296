/*
 * Runs the spawning as a state machine laid out in one macro table, from which the class gets its
 * state members. EnemySpawnerType names the disciplines, and the table holds the procedures that
 * carry them out, beside Main and the SpawnGroup procedure for a group. A procedure is cut into
 * short handlers that end at a wait, so its progress has to live in the entity's fields.
 * SpawnEntity and SpawnPlacement deal with a single enemy, while WaitForStart and WaitIfPositive
 * carry control from one state to the next.
 */
#pragma once
// A level object that brings enemies in while the level is played: it copies a template enemy to random
// points of a ring around itself, in groups, with delays, up to a total count, by one of several trigger
// disciplines.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>
#include <Engine/Math/Placement.h>
#include <Engine/Sound/SoundObject.h>

// m_estType holds one of these as an INDEX, so the number, not the name, is what a spawner
// carries. Changing a number gives another discipline to spawners that already hold it; a new
// discipline takes 8, the next free one.
enum EnemySpawnerType : INDEX {
  EST_SIMPLE = 0,
  EST_RESPAWNER = 1,
  EST_DESTROYABLE = 2,
  EST_TRIGGERED = 3,
  EST_TELEPORTER = 4,
  // Keeps 5 occupied, so that no new discipline picks up a number that already had a meaning.
  EST_OBSOLETE = 5,
  EST_MAINTAINGROUP = 6,
  EST_RESPAWNERBYGROUP = 7,
};
VX_DECLARE_ENUM(EnemySpawnerType);

// Enemy spawner states, in table order: the group, then one procedure per discipline, then Main. The rows
// that nothing enters consume every event.
// clang-format off
#define CEnemySpawner_STATES(PROCEDURE, WAIT)                                    \
  PROCEDURE(WRITTEN, 0x01300000, -1, SpawnGroup)                                 \
  WAIT(WRITTEN, 0x01300001, SpawnGroup_01)                                       \
  WAIT(TIMER, 0x01300002, SpawnGroup_02, StateSpawnGroup_01, EBegin)             \
  WAIT(PASS_ON, 0x01300003, SpawnGroup_03)                                       \
  WAIT(WRITTEN, 0x01300004, Unused_01)                                           \
  PROCEDURE(WRITTEN, 0x01300005, -1, SpawnSimple)                                \
  WAIT(WRITTEN, 0x01300006, SpawnSimple_01)                                      \
  WAIT(WRITTEN, 0x01300007, SpawnSimple_02)                                      \
  WAIT(TIMER, 0x01300008, SpawnSimple_03, StateSpawnSimple_04, EBegin)           \
  WAIT(WRITTEN, 0x01300009, SpawnSimple_04)                                      \
  WAIT(TIMER, 0x0130000a, SpawnSimple_05, StateSpawnSimple_04, EBegin)           \
  WAIT(PASS_ON, 0x0130000b, SpawnSimple_06)                                      \
  WAIT(PASS_ON, 0x0130000c, SpawnSimple_07)                                      \
  WAIT(PASS_ON, 0x0130000d, SpawnSimple_08)                                      \
  WAIT(PASS_ON, 0x0130000e, SpawnSimple_09)                                      \
  WAIT(PASS_ON, 0x0130000f, SpawnSimple_10)                                      \
  WAIT(WRITTEN, 0x01300010, Unused_02)                                           \
  PROCEDURE(WRITTEN, 0x01300011, -1, SpawnTeleporter)                            \
  WAIT(WRITTEN, 0x01300012, SpawnTeleporter_01)                                  \
  WAIT(WRITTEN, 0x01300013, SpawnTeleporter_02)                                  \
  WAIT(TIMER, 0x01300014, SpawnTeleporter_03, StateSpawnTeleporter_04, EBegin)   \
  WAIT(WRITTEN, 0x01300015, SpawnTeleporter_04)                                  \
  WAIT(PASS_ON, 0x01300016, SpawnTeleporter_05)                                  \
  PROCEDURE(WRITTEN, 0x01300017, -1, SpawnRespawner)                             \
  WAIT(WRITTEN, 0x01300018, SpawnRespawner_01)                                   \
  WAIT(WRITTEN, 0x01300019, SpawnRespawner_02)                                   \
  WAIT(TIMER, 0x0130001a, SpawnRespawner_03, StateSpawnRespawner_04, EBegin)     \
  WAIT(WRITTEN, 0x0130001b, SpawnRespawner_04)                                   \
  WAIT(TIMER, 0x0130001c, SpawnRespawner_05, StateSpawnRespawner_06, EBegin)     \
  WAIT(WRITTEN, 0x0130001d, SpawnRespawner_06)                                   \
  WAIT(WRITTEN, 0x0130001e, SpawnRespawner_07)                                   \
  WAIT(TIMER, 0x0130001f, SpawnRespawner_08, StateSpawnRespawner_01, EBegin)     \
  WAIT(PASS_ON, 0x01300020, SpawnRespawner_09)                                   \
  WAIT(PASS_ON, 0x01300021, SpawnRespawner_10)                                   \
  WAIT(PASS_ON, 0x01300022, SpawnRespawner_11)                                   \
  WAIT(PASS_ON, 0x01300023, SpawnRespawner_12)                                   \
  WAIT(PASS_ON, 0x01300024, SpawnRespawner_13)                                   \
  WAIT(PASS_ON, 0x01300025, SpawnRespawner_14)                                   \
  WAIT(PASS_ON, 0x01300026, SpawnRespawner_15)                                   \
  WAIT(PASS_ON, 0x01300027, SpawnRespawner_16)                                   \
  WAIT(PASS_ON, 0x01300028, SpawnRespawner_17)                                   \
  WAIT(PASS_ON, 0x01300029, SpawnRespawner_18)                                   \
  WAIT(PASS_ON, 0x0130002a, SpawnRespawner_19)                                   \
  WAIT(PASS_ON, 0x0130002b, SpawnRespawner_20)                                   \
  WAIT(PASS_ON, 0x0130002c, SpawnRespawner_21)                                   \
  WAIT(PASS_ON, 0x0130002d, SpawnRespawner_22)                                   \
  WAIT(PASS_ON, 0x0130002e, SpawnRespawner_23)                                   \
  WAIT(PASS_ON, 0x0130002f, SpawnRespawner_24)                                   \
  WAIT(PASS_ON, 0x01300030, SpawnRespawner_25)                                   \
  WAIT(PASS_ON, 0x01300031, SpawnRespawner_26)                                   \
  WAIT(WRITTEN, 0x01300032, Unused_03)                                           \
  PROCEDURE(WRITTEN, 0x01300033, -1, WaitActivation)                             \
  WAIT(WRITTEN, 0x01300034, WaitActivation_01)                                   \
  WAIT(WRITTEN, 0x01300035, WaitActivation_02)                                   \
  PROCEDURE(WRITTEN, 0x01300036, -1, SpawnWhileActive)                           \
  WAIT(WRITTEN, 0x01300037, SpawnWhileActive_01)                                 \
  WAIT(TIMER, 0x01300038, SpawnWhileActive_02, StateSpawnWhileActive_01, EBegin) \
  WAIT(PASS_ON, 0x01300039, SpawnWhileActive_03)                                 \
  WAIT(PASS_ON, 0x0130003a, SpawnWhileActive_04)                                 \
  WAIT(PASS_ON, 0x0130003b, SpawnWhileActive_05)                                 \
  WAIT(WRITTEN, 0x0130003c, Unused_04)                                           \
  WAIT(PASS_ON, 0x0130003d, WaitActivation_03)                                   \
  WAIT(PASS_ON, 0x0130003e, WaitActivation_04)                                   \
  WAIT(PASS_ON, 0x0130003f, WaitActivation_05)                                   \
  PROCEDURE(WRITTEN, 0x01300040, -1, SpawnDestroyable)                           \
  WAIT(WRITTEN, 0x01300041, SpawnDestroyable_01)                                 \
  WAIT(PASS_ON, 0x01300042, SpawnDestroyable_02)                                 \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                \
  WAIT(TIMER, 0x01300043, Main_01, StateMain_02)                                 \
  WAIT(WRITTEN, 0x01300044, Main_02)                                             \
  WAIT(WRITTEN, 0x01300045, Main_03)                                             \
  WAIT(PASS_ON, 0x01300046, Main_04)
// clang-format on

class VARDEX_API CEnemySpawner : public CRationalEntity {
public:
  // Ids by which code asks for the spawner's model, texture and effect class; an id has to stay
  // unique among the components of its kind.
  enum Component : ULONG {
    MODEL_SPAWNER = 0x13001,
    TEXTURE_SPAWNER = 0x13002,
    CLASS_BASIC_EFFECT = 0x13003,
  };

  // The enemy to work from: SpawnEntity copies it as a template or, without bCopy, brings in this
  // very entity. UsableTemplate tells whether it can be used at the moment, so code should go
  // through that rather than read the pointer directly.
  CEntityPointer m_penTarget;
  CTString m_strDescription;
  CTString m_strName;
  // Inner and outer radius of the ring that SpawnPlacement draws its points from, with the spawner
  // at the centre.
  RANGE m_fInnerCircle{};
  RANGE m_fOuterCircle{};
  // Waits in seconds of game time. Where a time goes through WaitIfPositive, zero means no wait:
  // control jumps directly to the following state and no timer is armed.
  TIME m_tmDelay{};
  TIME m_tmSingleWait{};
  TIME m_tmGroupWait{};
  // Two limits that work together: a total of 12 in groups of 4 takes three groups.
  INDEX m_ctGroupSize{};
  INDEX m_ctTotal{};
  CEntityPointer m_penPatrol;
  EnemySpawnerType m_estType{};
  BOOL m_bTelefrag{};
  BOOL m_bSpawnEffect{};
  BOOL m_bDoubleInGravixMode{};
  CEntityPointer m_penGravixTemplate;
  BOOL m_bFirstSpawn{};
  // A member, because a CSoundObject has to exist for as long as its sound plays; a local one
  // would end the sound when the handler returns.
  CSoundObject m_soSpawn;
  // Progress within a group has to be a field: a handler returns to the engine at a wait, and its
  // local variables are gone when the timer of SpawnGroup_02 leads back into SpawnGroup_01.
  INDEX m_iInGroup{};
  INDEX m_iEnemiesTriggered{};
  CEntityPointer m_penTacticsHolder;
  BOOL m_bTacticsAutostart{};

  CEnemySpawner();
  ~CEnemySpawner() override;
  // Loads what spawning will need ahead of time, so that the first enemy does not cause a load in
  // the middle of play.
  void Precache() override;
  // The braces above only zero the fields; the values a newly created spawner starts with are set
  // here.
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  // Sees an event before the states do, since CRationalEntity hands events to its state stack from
  // its own HandleEvent. An event that is consumed here without calling the base never reaches a
  // state.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;
  // slPropertyOffset tells which pointer property is being set, so the template, the patrol target
  // and the tactics holder can each be held to a rule of their own.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;

  // Brings one enemy in: a copy of the template, or (without bCopy) the named enemy itself.
  void SpawnEntity(BOOL bCopy);
  // The random point of the ring where an enemy of that floor radius stands, in the world.
  CPlacement3D SpawnPlacement(FLOAT fFloorRadius);

  // Turns the rows into members: a row X gives a handler X and a state number StateX, so a handler
  // exists only if it has a row. A TIMER row also names where its time-out leads. SpawnSimple_03
  // and SpawnSimple_05 both go on to StateSpawnSimple_04, the second closing a loop, and
  // SpawnRespawner_08 goes back to StateSpawnRespawner_01 for another round.
  VX_STATE_MEMBERS(CEnemySpawner_STATES);

private:
  // The template or teleported enemy the property names, when it may be used now.
  CEntity *UsableTemplate() const;
  // A wait without time-out that goes on at EStart or ETrigger.
  BOOL WaitForStart(const CEntityEvent &ee, SLONG slThisState, SLONG slNextState);
  // Waits tm in slWaitState, whose timer goes on to the state after it; with no wait, straight there.
  void WaitIfPositive(SLONG slThisState, TIME tm, SLONG slWaitState, SLONG slNextState);
};
VX_DECLARE_CLASS_RECORD(CEnemySpawner);
