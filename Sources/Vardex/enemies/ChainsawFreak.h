#pragma once
// The chainsaw freak: a charger with a chainsaw. Its ranged attack is the charger's run, never broken off by
// distance, switching to its charging animation near the target; whatever live body it meets head-on is sawn
// and tossed aside. Close up it lunges and saws. From two seconds into an attack its saw runs with a looping
// sound until it goes idle or dies.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"
#include "enemy_ai/EnemyRunInto.h"

// Chainsaw freak states, in table order: the sawing lunge in place of the framework's hit, the attack's and
// the idling's prologues, and the short stop after a charge.
// clang-format off
#define CChainsawFreak_STATES(PROCEDURE, WAIT)                                              \
  PROCEDURE(WRITTEN, 0x01560000, CEnemyBase::StateHit, Hit)                                 \
  WAIT(TIMER, 0x01560001, Hit_01, StateHit_02)                                              \
  WAIT(WRITTEN, 0x01560002, Hit_02)                                                         \
  WAIT(TIMER, 0x01560003, Hit_03, StateHit_04)                                              \
  WAIT(WRITTEN, 0x01560004, Hit_04)                                                         \
  WAIT(TIMER, 0x01560005, Hit_05, StateHit_06)                                              \
  WAIT(WRITTEN, 0x01560006, Hit_06)                                                         \
  WAIT(TIMER, 0x01560007, Hit_07, StateHit_08)                                              \
  WAIT(GOTO, 0x01560008, Hit_08, StateHit_09)                                               \
  WAIT(WRITTEN, 0x01560009, Hit_09)                                                         \
  PROCEDURE(WRITTEN, 0x0156000a, CEnemyBase::StateAttackEnemy, StartAttack)                 \
  PROCEDURE(WRITTEN, 0x0156000b, CEnemyBase::StateBeIdle, StartIdling)                      \
  PROCEDURE(WRITTEN, 0x0156000c, CEnemyRunInto::StatePostRunAwayFromEnemy, StopAfterCharge) \
  WAIT(TIMER, 0x0156000d, StopAfterCharge_01, StateStopAfterCharge_02)                      \
  WAIT(WRITTEN, 0x0156000e, StopAfterCharge_02)                                             \
  WAIT(TIMER, 0x0156000f, StopAfterCharge_03, StateStopAfterCharge_04)                      \
  WAIT(RETURN, 0x01560010, StopAfterCharge_04, EReturn)                                     \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CChainsawFreak : public CEnemyRunInto {
public:
  static constexpr ULONG ClassId = 342;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    MODEL_FREAK = EnemyComponents::Id(ClassId, 0x01),
    MODEL_SAW = EnemyComponents::Id(ClassId, 0x02),
    TEXTURE_FREAK = EnemyComponents::Id(ClassId, 0x03),
    TEXTURE_SAW = EnemyComponents::Id(ClassId, 0x04),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_RUN = EnemyComponents::Sound(ClassId, 1),
    SOUND_ATTACK = EnemyComponents::Sound(ClassId, 4),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 5),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 6),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 7),
  };
  // The animations of the freak's model.
  enum Animation : INDEX {
    ANIM_STAND = 2,
    ANIM_WALK = 3,
    ANIM_ROTATE = 4,
    ANIM_RUN_1 = 5,
    ANIM_RUN_2 = 6,
    ANIM_RUN_3 = 7,
    ANIM_LUNGE = 8,
    ANIM_DEATH = 9,
    ANIM_DEATH_RUNNING = 10,
    ANIM_CHARGE = 11,
  };
  static constexpr INDEX SawAttachment = 0;
  static constexpr INDEX RunningVariants = 3;
  static EntityInfo eiFreak;

  // Properties, in table order.
  BOOL m_bReserved{};
  BOOL m_bSawHit{};
  // The entity the charge hit last; when is the charger's last touch time.
  CEntityPointer m_penLastHit;
  CSoundObject m_soRunSound;
  BOOL m_bRunSoundPlaying{};
  INDEX m_iRunningVariant{};
  BOOL m_bAttacking{};
  TIME m_tmSightTime{};

  CChainsawFreak();
  ~CChainsawFreak() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  void PreMoving() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  FLOAT GetCrushHealth() override;
  const CTFileName &GetComputerMessageName() const override;
  void AdjustDifficulty() override;
  void StandingAnim() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  void ChargeAnim() override;
  INDEX AnimForDeath() override;
  FLOAT WaitForDust(FLOAT3D &vStretch) override;
  void DeathNotify() override;
  void IdleSound() override;
  // Silent: the sight sound comes as an attack begins.
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;
  void EnemyPostInit() override;
  void LiveEntityTouched(const ETouch &eTouch) override;
  BOOL HigherMass() override;

  void StartRunSound();
  void StopRunSound();

  VX_STATE_MEMBERS(CChainsawFreak_STATES);

private:
  // Sets the saw's hit when the target is within reach of the saw.
  void TestSaw();
};
VX_DECLARE_CLASS_RECORD(CChainsawFreak);
