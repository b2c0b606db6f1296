#pragma once
// A passable box that moves what passes into it at once to its target's placement with a teleport flash;
// it can take players only, stop the arrival dead, and be switched off and on.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// Teleport states, in table order.
// clang-format off
#define CTeleport_STATES(PROCEDURE, WAIT)                     \
  PROCEDURE(WRITTEN, 1, -1, Main)                             \
  WAIT(WRITTEN, 0x00db0000, Main_01)                          \
  WAIT(WRITTEN, 0x00db0001, Main_02)                          \
  WAIT(TIMER, 0x00db0002, Main_03, StateMain_04)              \
  WAIT(GOTO, 0x00db0003, Main_04, StateMain_05)               \
  WAIT(GOTO, 0x00db0004, Main_05, StateMain_01, EBegin)
// clang-format on

class VARDEX_API CTeleport : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_TELEPORT = 0xDB01,
    TEXTURE_TELEPORT = 0xDB02,
    CLASS_BASIC_EFFECT = 0xDB03,
  };

  CTString m_strName;
  mutable CTString m_strDescription;
  CEntityPointer m_penTarget;
  FLOAT m_fWidth{};
  FLOAT m_fHeight{};
  BOOL m_bActive{};
  BOOL m_bPlayersOnly{};
  BOOL m_bForceStop{};

  CTeleport();
  ~CTeleport() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;

  // Moves the entity to the placement and spawns the flash there, sized by the entity as it arrived.
  void TeleportEntity(CEntity *pen, const CPlacement3D &pl);
  // Whether a pass of the entity teleports it.
  BOOL Takes(CEntity *pen) const;

  VX_STATE_MEMBERS(CTeleport_STATES);
};
VX_DECLARE_CLASS_RECORD(CTeleport);
