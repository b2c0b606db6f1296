#pragma once
// The base of enemies whose ranged attack is a charge: they turn to the target, run at it re-aiming ten times
// a second with a slow turn, carry on past it for a moment, and stop early at a surface that fails the
// running step's angle test or at a mass they cannot push.
#include "enemy_ai/EnemyBase.h"

// Charging enemy states, in table order.
// clang-format off
#define CEnemyRunInto_STATES(PROCEDURE, WAIT)                                    \
  PROCEDURE(WRITTEN, 0x01380000, CEnemyBase::StateFire, Fire)                    \
  PROCEDURE(WRITTEN, 0x01380001, -1, RotateToEnemy)                              \
  WAIT(WRITTEN, 0x01380002, RotateToEnemy_01)                                    \
  WAIT(GOTO, 0x01380003, RotateToEnemy_02, StateRotateToEnemy_03)                \
  WAIT(WRITTEN, 0x01380004, RotateToEnemy_03)                                    \
  WAIT(GOTO_OVERRIDE, 0x01380005, RotateToEnemy_04, StateRunIntoEnemy, EVoid)    \
  PROCEDURE(WRITTEN, 0x01380006, -1, RunIntoEnemy)                               \
  WAIT(WRITTEN, 0x01380007, RunIntoEnemy_01)                                     \
  WAIT(GOTO, 0x01380008, RunIntoEnemy_02, StateRunIntoEnemy_03)                  \
  WAIT(WRITTEN, 0x01380009, RunIntoEnemy_03)                                     \
  WAIT(GOTO_OVERRIDE, 0x0138000a, RunIntoEnemy_04, StateRunAwayFromEnemy, EVoid) \
  PROCEDURE(WRITTEN, 0x0138000b, -1, RunAwayFromEnemy)                           \
  WAIT(WRITTEN, 0x0138000c, RunAwayFromEnemy_01)                                 \
  WAIT(WRITTEN, 0x0138000d, RunAwayFromEnemy_02)                                 \
  WAIT(WRITTEN, 0x0138000e, RunAwayFromEnemy_03)                                 \
  WAIT(RETURN, 0x0138000f, RunAwayFromEnemy_04, EReturn)                         \
  PROCEDURE(WRITTEN, 0x01380010, -1, PostRunAwayFromEnemy)                       \
  PROCEDURE(WRITTEN, 0x01380011, CEnemyBase::StateMainLoop, MainLoop)            \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CEnemyRunInto : public CEnemyBase {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x13801,
  };

  // Properties, in table order.
  // Slots for concrete enemies: the entity last hit and when.
  CEntityPointer m_penLastTouched;
  TIME m_fLastTouchedTime{};
  // The turning or running loop goes on while set.
  BOOL m_bWhileKicking{};
  // The body masses pushed in this attack.
  FLOAT m_fMassKicked{};
  TIME m_fInertionRunTime{};
  FLOAT m_fStopApproachDistance{};
  FLOAT m_fChargeDistance{};
  BOOL m_bUseChargeAnimation{};
  ANGLE m_fAttackRotateRunInto{};

  CEnemyRunInto();
  ~CEnemyRunInto() override;
  void SetDefaultProperties() override;

  void AdjustDifficulty() override;
  // Concrete chargers replace it.
  void ChargeAnim() override;

  // --- what concrete chargers decide ---
  // Told of every touch by a live entity during the charge and the run-away.
  virtual void LiveEntityTouched(const ETouch &etouch);
  // True when the pushed mass is too much and the charge must end.
  virtual BOOL HigherMass();

  // Adds the entity's body mass, when it has a body, to what this attack pushed.
  void IncreaseKickedMass(CEntity *pen);

  VX_STATE_MEMBERS(CEnemyRunInto_STATES);

private:
  // True when the target is gone: the enemy then gives it up.
  BOOL TargetGone();
  // The touches of the run and the run-away; true when they end the attack (the procedure has returned).
  BOOL RunTouch(SLONG slThisState, SLONG slOnTarget, const ETouch &eTouch);
};
VX_DECLARE_CLASS_RECORD(CEnemyRunInto);
