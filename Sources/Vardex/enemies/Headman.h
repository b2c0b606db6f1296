#pragma once
// The headman: a foot soldier of four types. The fire cracker fans a volley of five firecrackers at targets
// not too far above it, the rocketman fires single rockets, the bomber lobs a bomb at targets in its wide
// view and explodes when it dies, the kamikaze runs at its target with its attack sound looping and blows
// itself up within reach; it always explodes when killed.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

enum HeadmanType : INDEX {
  HDT_FIRECRACKER = 0,
  HDT_ROCKETMAN = 1,
  HDT_BOMBER = 2,
  HDT_KAMIKAZE = 3,
};
VX_DECLARE_ENUM(HeadmanType);

// Headman states, in table order: the four framework states it replaces with the wait blocks of the fire
// dispatch, its three attacks, and the death that ends in the bomber's explosion.
// clang-format off
#define CHeadman_STATES(PROCEDURE, WAIT)                                                      \
  PROCEDURE(WRITTEN, 0x012f0000, CEnemyBase::StateInitializeAttack, InitializeAttack)         \
  PROCEDURE(WRITTEN, 0x012f0001, CEnemyBase::StateStopAttack, StopAttack)                     \
  PROCEDURE(WRITTEN, 0x012f0002, CEnemyBase::StateFire, Fire)                                 \
  WAIT(CALL_OVERRIDE, 0x012f0003, Fire_01, StateFirecrackerAttack, StateFire_02)              \
  WAIT(GOTO, 0x012f0004, Fire_02, StateFire_12)                                               \
  WAIT(CALL_OVERRIDE, 0x012f0005, Fire_03, StateRocketmanAttack, StateFire_04)                \
  WAIT(GOTO, 0x012f0006, Fire_04, StateFire_11)                                               \
  WAIT(CALL_OVERRIDE, 0x012f0007, Fire_05, StateBomberAttack, StateFire_06)                   \
  WAIT(GOTO, 0x012f0008, Fire_06, StateFire_10)                                               \
  WAIT(GOTO, 0x012f0009, Fire_07, StateFire_08)                                               \
  WAIT(GOTO, 0x012f000a, Fire_08, StateFire_09)                                               \
  WAIT(GOTO, 0x012f000b, Fire_09, StateFire_10)                                               \
  WAIT(GOTO, 0x012f000c, Fire_10, StateFire_11)                                               \
  WAIT(GOTO, 0x012f000d, Fire_11, StateFire_12)                                               \
  WAIT(RETURN, 0x012f000e, Fire_12, EReturn)                                                  \
  PROCEDURE(WRITTEN, 0x012f000f, -1, BomberAttack)                                            \
  WAIT(TIMER, 0x012f0010, BomberAttack_01, StateBomberAttack_02)                              \
  WAIT(WRITTEN, 0x012f0011, BomberAttack_02)                                                  \
  WAIT(TIMER, 0x012f0012, BomberAttack_03, StateBomberAttack_04)                              \
  WAIT(WRITTEN, 0x012f0013, BomberAttack_04)                                                  \
  WAIT(TIMER, 0x012f0014, BomberAttack_05, StateBomberAttack_06)                              \
  WAIT(WRITTEN, 0x012f0015, BomberAttack_06)                                                  \
  WAIT(TIMER, 0x012f0016, BomberAttack_07, StateBomberAttack_08)                              \
  WAIT(RETURN, 0x012f0017, BomberAttack_08, EEnd)                                             \
  PROCEDURE(WRITTEN, 0x012f0018, -1, FirecrackerAttack)                                       \
  WAIT(TIMER, 0x012f0019, FirecrackerAttack_01, StateFirecrackerAttack_02)                    \
  WAIT(WRITTEN, 0x012f001a, FirecrackerAttack_02)                                             \
  WAIT(TIMER, 0x012f001b, FirecrackerAttack_03, StateFirecrackerAttack_04)                    \
  WAIT(WRITTEN, 0x012f001c, FirecrackerAttack_04)                                             \
  WAIT(TIMER, 0x012f001d, FirecrackerAttack_05, StateFirecrackerAttack_06)                    \
  WAIT(WRITTEN, 0x012f001e, FirecrackerAttack_06)                                             \
  WAIT(TIMER, 0x012f001f, FirecrackerAttack_07, StateFirecrackerAttack_08)                    \
  WAIT(WRITTEN, 0x012f0020, FirecrackerAttack_08)                                             \
  WAIT(TIMER, 0x012f0021, FirecrackerAttack_09, StateFirecrackerAttack_10)                    \
  WAIT(WRITTEN, 0x012f0022, FirecrackerAttack_10)                                             \
  WAIT(TIMER, 0x012f0023, FirecrackerAttack_11, StateFirecrackerAttack_12)                    \
  WAIT(WRITTEN, 0x012f0024, FirecrackerAttack_12)                                             \
  WAIT(TIMER, 0x012f0025, FirecrackerAttack_13, StateFirecrackerAttack_14)                    \
  WAIT(WRITTEN, 0x012f0026, FirecrackerAttack_14)                                             \
  WAIT(TIMER, 0x012f0027, FirecrackerAttack_15, StateFirecrackerAttack_16)                    \
  WAIT(RETURN, 0x012f0028, FirecrackerAttack_16, EEnd)                                        \
  PROCEDURE(WRITTEN, 0x012f0029, -1, RocketmanAttack)                                         \
  WAIT(TIMER, 0x012f002a, RocketmanAttack_01, StateRocketmanAttack_02)                        \
  WAIT(WRITTEN, 0x012f002b, RocketmanAttack_02)                                               \
  WAIT(TIMER, 0x012f002c, RocketmanAttack_03, StateRocketmanAttack_04)                        \
  WAIT(RETURN, 0x012f002d, RocketmanAttack_04, EEnd)                                          \
  PROCEDURE(WRITTEN, 0x012f002e, CEnemyBase::StateDeath, Death)                               \
  WAIT(CALL, 0x012f002f, Death_01, CEnemyBase::StateDeath, StateDeath_02)                     \
  WAIT(WRITTEN, 0x012f0030, Death_02)                                                         \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CHeadman : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 303;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x01),
    CLASS_BASIC_EFFECT = EnemyComponents::Id(ClassId, 0x02),
    CLASS_PROJECTILE = EnemyComponents::Id(ClassId, 0x03),
    MODEL_HEADMAN = EnemyComponents::Model(ClassId, 0x00),
    MODEL_HEAD = EnemyComponents::Model(ClassId, 0x01),
    MODEL_FIRECRACKER_HEAD = EnemyComponents::Model(ClassId, 0x02),
    MODEL_CHAINSAW = EnemyComponents::Model(ClassId, 0x03),
    MODEL_ROCKET_LAUNCHER = EnemyComponents::Model(ClassId, 0x05),
    MODEL_BOMB = EnemyComponents::Model(ClassId, 0x07),
    TEXTURE_BOMBER = EnemyComponents::Model(ClassId, 0x0A),
    TEXTURE_FIRECRACKER = EnemyComponents::Model(ClassId, 0x0B),
    TEXTURE_KAMIKAZE = EnemyComponents::Model(ClassId, 0x0C),
    TEXTURE_ROCKETMAN = EnemyComponents::Model(ClassId, 0x0D),
    TEXTURE_HEAD = EnemyComponents::Model(ClassId, 0x0E),
    TEXTURE_FIRECRACKER_HEAD = EnemyComponents::Model(ClassId, 0x0F),
    TEXTURE_CHAINSAW = EnemyComponents::Model(ClassId, 0x10),
    TEXTURE_ROCKET_LAUNCHER = EnemyComponents::Model(ClassId, 0x12),
    TEXTURE_BOMB = EnemyComponents::Model(ClassId, 0x13),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_IDLE_KAMIKAZE = EnemyComponents::Sound(ClassId, 1),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 2),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 3),
    SOUND_FIRE_ROCKETMAN = EnemyComponents::Sound(ClassId, 4),
    SOUND_FIRE_FIRECRACKER = EnemyComponents::Sound(ClassId, 5),
    SOUND_FIRE_BOMBER = EnemyComponents::Sound(ClassId, 6),
    SOUND_ATTACK_KAMIKAZE = EnemyComponents::Sound(ClassId, 7),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 8),
  };
  // The animations of the headman's model.
  enum Animation : INDEX {
    ANIM_FIRE_FIRECRACKER = 3,
    ANIM_FIRE_ROCKETMAN = 4,
    ANIM_THROW_BOMB = 5,
    ANIM_KAMIKAZE_RUN = 6,
    ANIM_DEATH_BACKWARD_FAR = 7,
    ANIM_DEATH_FORWARD_FAR = 8,
    ANIM_DEATH_FORWARD = 9,
    ANIM_DEATH_BACKWARD = 10,
    ANIM_WOUND_1 = 11,
    ANIM_WOUND_2 = 12,
    ANIM_RUN = 13,
    ANIM_STAND_FIGHT = 14,
    ANIM_STAND = 15,
    ANIM_WALK = 16,
  };
  // Where the bombs hang: the bomber's in the hand, the kamikaze's two.
  static constexpr INDEX BombInHand = 3;
  static constexpr INDEX SecondBomb = 4;
  // A kamikaze nearer its target than this blows up.
  static constexpr FLOAT KamikazeReach = 2.5f;
  static EntityInfo eiHeadman;

  // Properties, in table order.
  HeadmanType m_hdtType{};
  // The bomb went off: it goes off once.
  BOOL m_bExploded{};
  // The kamikaze's attack sound plays on the main sound object.
  BOOL m_bAttackSound{};

  CHeadman();
  ~CHeadman() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  FLOAT GetAttackMoveFrequency(FLOAT fEnemyDistance) override;
  void SetSpeedsToDesiredPosition(const FLOAT3D &vPosDelta, FLOAT fPosDist, BOOL bGoingToPlayer) override;
  BOOL ShouldBlowUp() override;
  void StandingAnim() override;
  void StandingAnimFight() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  void BlowUpNotify() override;
  INDEX AnimForDeath() override;
  FLOAT WaitForDust(FLOAT3D &vStretch) override;
  void DeathNotify() override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;

  void StartKamikazeSound();
  void StopKamikazeSound();
  // The bomber's and the kamikaze's bomb: damage to itself and around, and the blast's effects; once.
  void ExplodeBomb();

  VX_STATE_MEMBERS(CHeadman_STATES);

private:
  // One of the main sound object's one-shot sounds, unless the kamikaze's attack sound plays.
  void PlayVoice(ULONG idSound);
  // A firecracker of the volley, then the pause before the next step.
  void FirecrackerShot(ANGLE aHeading, TIME tmAfter, SLONG slThisState, SLONG slNextState);
};
VX_DECLARE_CLASS_RECORD(CHeadman);
