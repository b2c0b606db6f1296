#pragma once
// A field brush that reports entities entering it: its enter event when a player (or, if allowed, anything)
// passes in, and with an "Exit check time" its exit event once nothing touches it any more. It can hold back
// non-players and make projectiles no player launched react as if they had hit it.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTString.h>
#include <Engine/Entities/FieldSettings.h>

// Touch field states, in table order.
// clang-format off
#define CTouchField_STATES(PROCEDURE, WAIT)                            \
  PROCEDURE(WRITTEN, 1, -1, Main)                                      \
  PROCEDURE(WRITTEN, 0x00ce0000, -1, WaitForEntry)                     \
  WAIT(WRITTEN, 0x00ce0001, WaitForEntry_01)                           \
  PROCEDURE(WRITTEN, 0x00ce0003, -1, WaitForExit)          \
  WAIT(WRITTEN, 0x00ce0004, WaitForExit_01)                            \
  WAIT(GOTO, 0x00ce0005, WaitForExit_02, StateWaitForExit_03)          \
  WAIT(WRITTEN, 0x00ce0006, WaitForExit_03)                            \
  PROCEDURE(WRITTEN, 0x00ce0008, -1, Inactive)                         \
  WAIT(WRITTEN, 0x00ce0009, Inactive_01)
// clang-format on

class VARDEX_API CTouchField : public CRationalEntity {
public:
  enum Component : ULONG {
    TEXTURE_FIELD = 0xCE01,
  };

  CTString m_strName;
  CEntityPointer m_penEnter;
  EventEType m_eetEnter{};
  CEntityPointer m_penExit;
  EventEType m_eetExit{};
  BOOL m_bActive{};
  BOOL m_bPlayersOnly{};
  FLOAT m_tmExitCheck{};
  BOOL m_bBlockNonPlayers{};
  // The cause of the exit event.
  CEntityPointer m_penLastIn;

  CFieldSettings m_fsField;
  BOOL m_bFieldSettingsSet = FALSE;

  CTouchField();
  ~CTouchField() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  CFieldSettings *GetFieldSettings() override;

  // What an entity passing in causes while the field waits for an entry.
  void Passed(CEntity *penPasser);
  // Sends a projectile no player launched the pass it reacts to as to a hit.
  void StopProjectile(CEntity *penPasser);

  VX_STATE_MEMBERS(CTouchField_STATES);
};
VX_DECLARE_CLASS_RECORD(CTouchField);
