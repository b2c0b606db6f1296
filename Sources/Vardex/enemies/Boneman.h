#pragma once
// The boneman: a walking skeleton. At range it throws two bones, close up it punches twice or leaps at its
// target with a kick. Made of bones, it is not hurt by other bonemen, sprays splinters for blood, leaves no
// stain and falls apart into four pieces when it bursts.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

// Boneman states, in table order: the replaced Fire and Hit, the leap-kick and the punches.
// clang-format off
#define CBoneman_STATES(PROCEDURE, WAIT)                                                      \
  PROCEDURE(WRITTEN, 0x01310000, CEnemyBase::StateFire, Fire)                                 \
  WAIT(TIMER, 0x01310001, Fire_01, StateFire_02)                                              \
  WAIT(WRITTEN, 0x01310002, Fire_02)                                                          \
  WAIT(TIMER, 0x01310003, Fire_03, StateFire_04)                                              \
  WAIT(WRITTEN, 0x01310004, Fire_04)                                                          \
  WAIT(TIMER, 0x01310005, Fire_05, StateFire_06)                                              \
  WAIT(RETURN, 0x01310006, Fire_06, EReturn)                                                  \
  PROCEDURE(WRITTEN, 0x01310007, CEnemyBase::StateHit, Hit)                                   \
  PROCEDURE(WRITTEN, 0x01310008, -1, JumpKick)                                                \
  WAIT(RETURNED, 0x01310009, JumpKick_01, StateJumpKick_02)                                   \
  WAIT(WRITTEN, 0x0131000a, JumpKick_02)                                                      \
  WAIT(TIMER, 0x0131000b, JumpKick_03, StateJumpKick_04)                                      \
  WAIT(RETURN, 0x0131000c, JumpKick_04, EReturn)                                              \
  PROCEDURE(WRITTEN, 0x0131000d, -1, Punch)                                                   \
  WAIT(TIMER, 0x0131000e, Punch_01, StatePunch_02)                                            \
  WAIT(WRITTEN, 0x0131000f, Punch_02)                                                         \
  WAIT(TIMER, 0x01310010, Punch_03, StatePunch_04)                                            \
  WAIT(WRITTEN, 0x01310011, Punch_04)                                                         \
  WAIT(TIMER, 0x01310012, Punch_05, StatePunch_06)                                            \
  WAIT(WRITTEN, 0x01310013, Punch_06)                                                         \
  WAIT(TIMER, 0x01310014, Punch_07, StatePunch_08)                                            \
  WAIT(WRITTEN, 0x01310015, Punch_08)                                                         \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CBoneman : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 305;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    MODEL_BONEMAN = EnemyComponents::Id(ClassId, 0x01),
    TEXTURE_BONEMAN = EnemyComponents::Id(ClassId, 0x02),
    CLASS_PROJECTILE = EnemyComponents::Id(ClassId, 0x03),
    MODEL_BODY = EnemyComponents::Model(ClassId, 0),
    MODEL_HAND = EnemyComponents::Model(ClassId, 1),
    MODEL_LEGS = EnemyComponents::Model(ClassId, 2),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 2),
    SOUND_FIRE = EnemyComponents::Sound(ClassId, 3),
    SOUND_KICK = EnemyComponents::Sound(ClassId, 4),
    SOUND_PUNCH = EnemyComponents::Sound(ClassId, 5),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 6),
    SOUND_RUN = EnemyComponents::Sound(ClassId, 7),
  };
  // The animations of the boneman's model.
  enum Animation : INDEX {
    ANIM_ATTACK = 1,
    ANIM_JUMP_KICK = 2,
    ANIM_DEATH_FORWARD = 3,
    ANIM_DEATH_BACKWARD = 4,
    ANIM_WOUND_BACK = 5,
    ANIM_WOUND_SIDE = 6,
    ANIM_RUN = 7,
    ANIM_STAND = 8,
    ANIM_WALK = 10,
    ANIM_WOUND_CRITICAL_1 = 11,
    ANIM_WOUND_CRITICAL_2 = 12,
    ANIM_WOUND_CRITICAL_3 = 13,
  };
  // A punch reaches this far; beyond it up to KickReach the boneman leaps, further on it does not strike.
  static constexpr FLOAT PunchReach = 2.8f;
  static constexpr FLOAT KickReach = 10.0f;
  static EntityInfo eiBoneman;

  // Properties, in table order.
  // Set while a punch finds the target within reach; the punch's damage is dealt only then.
  BOOL m_bFistHit{};
  // Saved with the entity; nothing reads it.
  BOOL m_bReserved{};
  CSoundObject m_soFeet;
  BOOL m_bRunSoundPlaying{};

  CBoneman();
  ~CBoneman() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  void BlowUp() override;
  void LeaveStain(BOOL bGrow) override;
  void StandingAnim() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  INDEX AnimForDeath() override;
  FLOAT WaitForDust(FLOAT3D &vStretch) override;
  void DeathNotify() override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;

  void StartRunSound();
  void StopRunSound();

  VX_STATE_MEMBERS(CBoneman_STATES);

private:
  // Notes whether the target is within a punch's reach now.
  void CheckFistReach();
  // A punch's strike when it connected, pushing the target sideways by the turn of the heading.
  void Strike(ANGLE aPush);
};
VX_DECLARE_CLASS_RECORD(CBoneman);
