#pragma once
// A level object that watches whether any player is near itself or its target, and sends the designer's
// events when the first player comes near and when the last one goes away.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTString.h>

// Watch-players states, in table order.
// clang-format off
#define CWatchPlayers_STATES(PROCEDURE, WAIT)                                \
  PROCEDURE(WRITTEN, 0x02be0000, -1, WatchActive)                            \
  WAIT(WRITTEN, 0x02be0001, WatchActive_01)                                  \
  WAIT(GOTO_OVERRIDE, 0x02be0002, WatchActive_02, StateWatchInactive, EVoid) \
  PROCEDURE(WRITTEN, 0x02be0003, -1, WatchInactive)                          \
  WAIT(WRITTEN, 0x02be0004, WatchInactive_01)                                \
  WAIT(GOTO_OVERRIDE, 0x02be0005, WatchInactive_02, StateWatchActive, EVoid) \
  PROCEDURE(WRITTEN, 0x02be0006, -1, PlayerNear)                             \
  WAIT(WRITTEN, 0x02be0007, PlayerNear_01)                                   \
  WAIT(GOTO, 0x02be0008, PlayerNear_02, StatePlayerNear_03)                  \
  WAIT(WRITTEN, 0x02be0009, PlayerNear_03)                                   \
  WAIT(WRITTEN, 0x02be000a, PlayerNear_04)                                   \
  PROCEDURE(WRITTEN, 0x02be000b, -1, PlayerAway)                             \
  WAIT(WRITTEN, 0x02be000c, PlayerAway_01)                                   \
  WAIT(GOTO, 0x02be000d, PlayerAway_02, StatePlayerAway_03)                  \
  WAIT(WRITTEN, 0x02be000e, PlayerAway_03)                                   \
  WAIT(WRITTEN, 0x02be000f, PlayerAway_04)                                   \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CWatchPlayers : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_WATCHPLAYERS = 0x2BE01,
    TEXTURE_WATCHPLAYERS = 0x2BE02,
  };

  CEntityPointer m_penOwner;
  CEntityPointer m_penFarTarget;
  TIME m_tmWaitTime{};
  RANGE m_fWatchDistance{};
  BOOL m_bRangeWatcher{};
  EventEType m_eetEventClose{};
  EventEType m_eetEventFar{};
  CEntityPointer m_penCurrentWatch;
  BOOL m_bActive{};
  CTString m_strName;

  CWatchPlayers();
  ~CWatchPlayers() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;

  // Finds the closest live, visible player; true when it is nearer than "Watch distance".
  BOOL IsAnyPlayerClose();
  void SendCloseEvent();
  void SendFarEvent();

  VX_STATE_MEMBERS(CWatchPlayers_STATES);

private:
  // A range watcher without a target has nobody to tell.
  BOOL HasReceiver() const;
};
VX_DECLARE_CLASS_RECORD(CWatchPlayers);
