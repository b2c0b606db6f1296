#pragma once
// The final boss's script marker. Chained through their targets, markers are the route the boss walks in the
// city, each with the action the boss carries out there; a marker triggered by level logic instead sends the
// boss a command.
#include "common/EntityFrame.h"
#include "common/Marker.h"

// What the boss does at the marker (script actions), or what a trigger orders it (the command actions).
enum DevilActionType : INDEX {
  DAT_NONE = 0,
  DAT_WALK = 1,
  DAT_RISE = 2,
  DAT_ROAR = 3,
  DAT_PUNCH_LEFT = 4,
  DAT_PUNCH_RIGHT = 5,
  DAT_HIT_GROUND = 6,
  DAT_JUMP = 7,
  DAT_WAIT = 8,
  DAT_STOP_DESTROYING = 9,
  DAT_NEXT_ACTION = 10,
  DAT_GRAB_LOWER_WEAPONS = 11,
  DAT_STOP_MOVING = 12,
  DAT_JUMP_INTO_PYRAMID = 13,
  DAT_SMASH_LEFT = 14,
  DAT_SMASH_RIGHT = 15,
  DAT_PUNCH = 16,
  DAT_SMASH = 17,
  DAT_FORCE_ATTACK_RADIUS = 18,
  DAT_TELEPORT_INTO_PYRAMID = 19,
  DAT_DECREASE_ATTACK_RADIUS = 20,
};
VX_DECLARE_ENUM(DevilActionType);

// Devil marker states, in table order.
// clang-format off
#define CDevilMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CDevilMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x15201,
    TEXTURE_MARKER = 0x15202,
  };

  DevilActionType m_datType{};
  INDEX m_ctWaitIdles{};
  CEntityPointer m_penDevil;
  // Triggered when the boss's script moves on to this marker.
  CEntityPointer m_penTrigger;
  CEntityPointer m_penDestroyTarget0;
  CEntityPointer m_penDestroyTarget1;
  RANGE m_fAttackRadius{};

  CDevilMarker();
  ~CDevilMarker() override;
  void SetDefaultProperties() override;
  // A trigger sends the boss this marker's command; nothing else is taken, and neither is a trigger without
  // a command or a boss.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  // The name, the action and the next marker: "Name (Action)->Next".
  const CTString &GetDescription() const override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;

  VX_STATE_MEMBERS(CDevilMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CDevilMarker);
