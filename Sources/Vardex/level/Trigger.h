#pragma once
// The relay of level logic: when triggered (after its "Count" of triggers, and its "Wait") it sends each of
// its ten targets the event chosen for it, optionally an event into a box around itself, gives the causing
// player its score and a found secret once, shows its message, and runs out after "Max trigs" firings.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTString.h>

// Trigger states, in table order.
// clang-format off
#define CTrigger_STATES(PROCEDURE, WAIT)                        \
  PROCEDURE(WRITTEN, 0x00cd0000, -1, FireTargets)               \
  WAIT(WRITTEN, 0x00cd0001, FireTargets_01)                     \
  WAIT(GOTO, 0x00cd0002, FireTargets_02, StateFireTargets_03)   \
  WAIT(WRITTEN, 0x00cd0003, FireTargets_03)                     \
  PROCEDURE(WRITTEN, 0x00cd0004, -1, Active)                    \
  WAIT(WRITTEN, 0x00cd0005, Active_01)                          \
  PROCEDURE(WRITTEN, 0x00cd0007, -1, Inactive)                  \
  WAIT(WRITTEN, 0x00cd0008, Inactive_01)                        \
  WAIT(GOTO, 0x00cd000c, Inactive_02, StateInactive_01, EBegin) \
  PROCEDURE(WRITTEN, 1, -1, Main)                               \
  WAIT(TIMER, 0x00cd000e, Main_01, StateMain_02)                \
  WAIT(WRITTEN, 0x00cd000f, Main_02)
// clang-format on

class VARDEX_API CTrigger : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xCD01,
    TEXTURE_MARKER = 0xCD02,
  };
  static constexpr INDEX TARGET_COUNT = 10;

  CTString m_strName;
  CEntityPointer m_apenTarget[TARGET_COUNT];
  EventEType m_aeetEvent[TARGET_COUNT]{};
  CTString m_strMessage;
  FLOAT m_fMessageTime{};
  MessageSound m_mssMessageSound{};
  FLOAT m_fScore{};
  FLOAT m_fWaitTime{};
  BOOL m_bAutoStart{};
  INDEX m_iCount{};
  BOOL m_bUseCount{};
  BOOL m_bReuseCount{};
  BOOL m_bTellCount{};
  BOOL m_bActive{};
  FLOAT m_fSendRange{};
  EventEType m_eetRange{};
  // Triggers still needed before it fires, with "Count use".
  INDEX m_iCountTmp{};
  // The cause of the latest trigger: the cause of all it sends and shows.
  CEntityPointer m_penCaused;
  INDEX m_ctMaxTrigs{};

  CTrigger();
  ~CTrigger() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;

  // The firing's work after its wait: targets, range, score, message, the firing limit.
  void SendToTargets();
  // One trigger counted; true when it fires.
  BOOL CountTrigger();

  VX_STATE_MEMBERS(CTrigger_STATES);
};
VX_DECLARE_CLASS_RECORD(CTrigger);
