#pragma once
// The guffy: a heavy gunner with two guns, one mirrored. Its attack is a pair of shots at one moment, one
// straight at the target and the other turned 9 degrees aside by the side the target stands on, then a long
// pause. It is hard to wound and never hurts another guffy.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

// Guffy states, in table order.
// clang-format off
#define CGuffy_STATES(PROCEDURE, WAIT)                                 \
  PROCEDURE(WRITTEN, 0x01580000, CEnemyBase::StateFire, Fire)          \
  WAIT(TIMER, 0x01580001, Fire_01, StateFire_02)                       \
  WAIT(WRITTEN, 0x01580002, Fire_02)                                   \
  WAIT(TIMER, 0x01580003, Fire_03, StateFire_04)                       \
  WAIT(WRITTEN, 0x01580004, Fire_04)                                   \
  WAIT(TIMER, 0x01580005, Fire_05, StateFire_06)                       \
  WAIT(RETURN, 0x01580006, Fire_06, EReturn)                           \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CGuffy : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 344;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    CLASS_PROJECTILE = EnemyComponents::Id(ClassId, 0x01),
    MODEL_GUFFY = EnemyComponents::Model(ClassId, 0x00),
    TEXTURE_GUFFY = EnemyComponents::Model(ClassId, 0x01),
    MODEL_GUN = EnemyComponents::Model(ClassId, 0x02),
    TEXTURE_GUN = EnemyComponents::Model(ClassId, 0x03),
    // The guffy's sounds start at 40.
    SOUND_IDLE = EnemyComponents::Id(ClassId, 0x28),
    SOUND_SIGHT = EnemyComponents::Id(ClassId, 0x29),
    SOUND_FIRE = EnemyComponents::Id(ClassId, 0x2B),
    SOUND_WOUND = EnemyComponents::Id(ClassId, 0x2C),
    SOUND_DEATH = EnemyComponents::Id(ClassId, 0x2D),
  };
  enum Animation : INDEX {
    ANIM_STAND = 1,
    ANIM_FIRE = 3,
    ANIM_WOUND = 4,
    ANIM_DEATH_BACKWARD = 5,
    ANIM_DEATH_FORWARD = 6,
    ANIM_RUN = 7,
  };
  // The side a shot leaves the gun at.
  static constexpr ANGLE SideTurn = 9.0f;
  static EntityInfo eiGuffy;

  // Properties, in table order. The spare values are kept in saved games and read by nothing.
  INDEX m_iSpareCount{};
  // Stretches the model and scales the guns' launch offsets.
  FLOAT m_fSize{};
  BOOL m_bSpare{};
  FLOAT m_fSpare{};
  BOOL m_bSecondSpare{};
  CSoundObject m_soFire1;
  CSoundObject m_soFire2;

  CGuffy();
  ~CGuffy() override;
  void SetDefaultProperties() override;

  void Precache() override;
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
  FLOAT WaitForDust(FLOAT3D &vStretch) override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;
  void EnemyPostInit() override;

  // The pair of shots: true when the target stands on the guffy's +x side, or less than a metre off it.
  BOOL TargetOnRight() const;
  void FireTwinShot();

  VX_STATE_MEMBERS(CGuffy_STATES);
};
VX_DECLARE_CLASS_RECORD(CGuffy);
