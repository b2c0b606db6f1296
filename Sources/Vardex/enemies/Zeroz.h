#pragma once
// The zeroz: a small, frail creature that attacks only by leaping at its target. It crouches for a moment,
// leaps, steers in the air toward where the target stood and bursts into slime when it lands on a player;
// every death bursts it, once.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

// Zeroz states, in table order: the attack loop that replaces the framework's, and the leap.
// clang-format off
#define CZeroz_STATES(PROCEDURE, WAIT)                                              \
  PROCEDURE(WRITTEN, 0x014f0000, CEnemyBase::StatePerformAttack, PerformAttack)    \
  WAIT(WRITTEN, 0x014f0001, PerformAttack_01)                                       \
  WAIT(WRITTEN, 0x014f0002, PerformAttack_02)                                       \
  WAIT(RETURNED, 0x014f0003, PerformAttack_03, StatePerformAttack_04)               \
  WAIT(GOTO, 0x014f0004, PerformAttack_04, StatePerformAttack_05)                   \
  WAIT(WRITTEN, 0x014f0005, PerformAttack_05)                                       \
  WAIT(RETURN, 0x014f0006, PerformAttack_06, EReturn)                               \
  PROCEDURE(WRITTEN, 0x014f0007, -1, JumpAtTarget)                                  \
  WAIT(WRITTEN, 0x014f0008, JumpAtTarget_01)                                        \
  WAIT(GOTO, 0x014f0009, JumpAtTarget_02, StateJumpAtTarget_03)                     \
  WAIT(WRITTEN, 0x014f000a, JumpAtTarget_03)                                        \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CZeroz : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 335;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x01),
    CLASS_BLOOD_SPRAY = EnemyComponents::Id(ClassId, 0x02),
    CLASS_BASIC_EFFECT = EnemyComponents::Id(ClassId, 0x03),
    MODEL_ZEROZ = EnemyComponents::Model(ClassId, 0x00),
    TEXTURE_ZEROZ = EnemyComponents::Model(ClassId, 0x0A),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_JUMP = EnemyComponents::Sound(ClassId, 1),
    SOUND_JUMP_DEATH = EnemyComponents::Sound(ClassId, 2),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 3),
  };
  static constexpr INDEX ANIM_LEAP = 2;
  // A target this far off across gravity gets a long leap.
  static constexpr FLOAT LongLeapDistance = 10.0f;
  static constexpr ANGLE LeapCone = 30.0f;
  static constexpr FLOAT LandingDamage = 10.0f;
  static EntityInfo eiZeroz;

  // Properties, in table order.
  // The burst happened: it happens once.
  BOOL m_bBurst{};

  CZeroz();
  ~CZeroz() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void *GetEntityInfo() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  BOOL ShouldBlowUp() override;
  void LeaveStain(BOOL bGrow) override;
  void RunningAnim() override;
  void BlowUpNotify() override;
  void IdleSound() override;
  void SightSound() override;

  // The slime spray and the splash; once.
  void Burst();

  VX_STATE_MEMBERS(CZeroz_STATES);
};
VX_DECLARE_CLASS_RECORD(CZeroz);
