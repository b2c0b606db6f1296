#pragma once
// A passable box in a doorway that opens its door leaves (its one or two targets) for who walks through:
// always ("Auto"), once after it was itself triggered ("Triggered"), for a player who carries its key, which
// it takes ("Locked"), or always once it was triggered ("Triggered Auto"). A refused passer gets the locked
// message and the locked target a trigger.
#include "common/EntityFrame.h"
#include "items/KeyItem.h"

#include <Engine/Base/CTString.h>

enum DoorType : INDEX {
  DT_AUTO = 0,
  DT_TRIGGERED = 1,
  DT_LOCKED = 2,
  DT_TRIGGEREDAUTO = 3,
};
VX_DECLARE_ENUM(DoorType);

// Door controller states, in table order: the automatic door's active and inactive waits, the spent door,
// the triggered, locked and triggered-auto doors' waits, and Main with its tenth of a second.
// clang-format off
#define CDoorController_STATES(PROCEDURE, WAIT)                         \
  PROCEDURE(WRITTEN, 0x00dd0000, -1, AutoDoor)                          \
  WAIT(WRITTEN, 0x00dd0001, AutoDoor_01)                                \
  WAIT(WRITTEN, 0x00dd0002, AutoDoor_02)                                \
  WAIT(GOTO, 0x00dd0006, AutoDoor_03, StateAutoDoor_04)                 \
  WAIT(WRITTEN, 0x00dd0008, AutoDoor_04)                                \
  WAIT(WRITTEN, 0x00dd0009, AutoDoor_05)                                \
  WAIT(GOTO, 0x00dd000d, AutoDoor_06, StateAutoDoor_01)                 \
  PROCEDURE(WRITTEN, 0x00dd000f, -1, Spent)                             \
  WAIT(WRITTEN, 0x00dd0010, Spent_01)                                   \
  PROCEDURE(WRITTEN, 0x00dd0012, -1, TriggeredDoor)                     \
  WAIT(WRITTEN, 0x00dd0013, TriggeredDoor_01)                           \
  WAIT(GOTO, 0x00dd0017, TriggeredDoor_02, StateTriggeredDoor_01, EBegin) \
  PROCEDURE(WRITTEN, 0x00dd0019, -1, LockedDoor)                        \
  WAIT(WRITTEN, 0x00dd001a, LockedDoor_01)                              \
  WAIT(GOTO, 0x00dd001e, LockedDoor_02, StateLockedDoor_01, EBegin)     \
  PROCEDURE(WRITTEN, 0x00dd0020, -1, TriggeredAutoDoor)                 \
  WAIT(WRITTEN, 0x00dd0021, TriggeredAutoDoor_01)                       \
  WAIT(GOTO, 0x00dd0025, TriggeredAutoDoor_02, StateTriggeredAutoDoor_01, EBegin) \
  PROCEDURE(WRITTEN, 1, -1, Main)                                       \
  WAIT(TIMER, 0x00dd0027, Main_01, StateMain_02)                        \
  WAIT(WRITTEN, 0x00dd0028, Main_02)
// clang-format on

class VARDEX_API CDoorController : public CRationalEntity {
public:
  static constexpr ULONG ClassId = 221;
  enum Component : ULONG {
    MODEL_DOOR_CONTROLLER = 0xDD01,
    TEXTURE_DOOR_CONTROLLER = 0xDD02,
  };
  // How long a refused passer sees the locked message.
  static constexpr TIME LockedMessageTime = 3.0f;

  // Properties, in table order.
  CTString m_strName;
  mutable CTString m_strDescription;
  CEntityPointer m_penTarget1;
  CEntityPointer m_penTarget2;
  FLOAT m_fWidth{};
  FLOAT m_fHeight{};
  BOOL m_bPlayersOnly{};
  DoorType m_dtType{};
  CTString m_strLockedMessage;
  CEntityPointer m_penLockedTarget;
  KeyItemType m_kitKey{};
  // Kept and shown, but no door type consults it.
  BOOL m_bTriggerOnAnything{};
  BOOL m_bActive{};
  // Kept with the world; nothing reads it.
  BOOL m_bLocked{};
  // Who opened the door last: the cause the leaves are triggered with.
  CEntityPointer m_penCaused;

  CDoorController();
  ~CDoorController() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;
  void MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX) override;

  // A living passer, and a player unless any may pass.
  BOOL CanReact(CEntity *pen) const;
  // The pass test that "Trigger on anything" widens; no door type applies it.
  BOOL CanReactOnEntity(CEntity *pen) const;
  // Triggers both targets with the last cause.
  void TriggerTargets();
  // The locked message to the passer and a trigger to the locked target.
  void Refuse(CEntity *penPasser);
  // The key test of a locked door: true when the passer held the key, which it then lost.
  BOOL TakeKey(CEntity *penPasser);
  // The wait of the doors a trigger unlocks: passers are refused; the trigger opens the targets (or not) and
  // goes on to the next state.
  BOOL WaitForTrigger(const CEntityEvent &ee, SLONG slThisState, BOOL bOpenNow, SLONG slNext);

  VX_STATE_MEMBERS(CDoorController_STATES);
};
VX_DECLARE_CLASS_RECORD(CDoorController);
