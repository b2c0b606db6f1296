#pragma once
// The fish: a fast swimmer that also flaps about on land. Within reach of its target it charges up and
// discharges electricity around itself, hurting everything near but fish and knocking its target away, while
// a glow, lightning beams and a flickering light show on it.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"
#include "enemy_ai/EnemyDive.h"

// Fish states, in table order: the discharge with its wait blocks, and the hit that leads to it on land and
// in liquid alike.
// clang-format off
#define CFish_STATES(PROCEDURE, WAIT)                                                   \
  PROCEDURE(WRITTEN, 0x01510000, CEnemyDive::StateDiveHit, DiveHit)                     \
  WAIT(TIMER, 0x01510001, DiveHit_01, StateDiveHit_02)                                  \
  WAIT(WRITTEN, 0x01510002, DiveHit_02)                                                 \
  WAIT(TIMER, 0x01510003, DiveHit_03, StateDiveHit_04)                                  \
  WAIT(WRITTEN, 0x01510004, DiveHit_04)                                                 \
  WAIT(TIMER, 0x01510005, DiveHit_05, StateDiveHit_06)                                  \
  WAIT(RETURN, 0x01510006, DiveHit_06, EReturn)                                         \
  PROCEDURE(WRITTEN, 0x01510007, CEnemyBase::StateHit, Hit)                             \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CFish : public CEnemyDive {
public:
  static constexpr ULONG ClassId = 337;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    MODEL_FISH = EnemyComponents::Id(ClassId, 0x01),
    TEXTURE_FISH = EnemyComponents::Id(ClassId, 0x02),
    MODEL_GLOW = EnemyComponents::Id(ClassId, 0x03),
    TEXTURE_GLOW = EnemyComponents::Id(ClassId, 0x04),
    TEXTURE_SPECULAR = EnemyComponents::Id(ClassId, 0x05),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 2),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 3),
    SOUND_ATTACK = EnemyComponents::Sound(ClassId, 4),
    SOUND_WOUND_AIR = EnemyComponents::Sound(ClassId, 5),
    SOUND_DEATH_AIR = EnemyComponents::Sound(ClassId, 6),
  };
  enum Animation : INDEX {
    ANIM_ATTACK = 1,
    ANIM_DEATH_1 = 2,
    ANIM_SWIM = 3,
    ANIM_FLAP = 4,
    ANIM_STAND = 5,
    ANIM_DEATH_2 = 6,
    ANIM_DEATH_3 = 7,
  };
  static constexpr INDEX GlowAttachment = 0;
  static EntityInfo eiFish;

  // Properties, in table order.
  BOOL m_bAttackingByElectricity{};
  TIME m_tmElectricityTimeStart{};

  CFish();
  ~CFish() override;
  void SetDefaultProperties() override;

  void Precache() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void RenderParticles() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  void StandingAnim() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  INDEX AnimForDeath() override;
  void DeathNotify() override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;

  // A factor in [0, 1] from the run time's generator, from its low 15 bits whatever its range.
  static FLOAT RandomFactor();

  VX_STATE_MEMBERS(CFish_STATES);

private:
  void StopElectrifying();
};
VX_DECLARE_CLASS_RECORD(CFish);
