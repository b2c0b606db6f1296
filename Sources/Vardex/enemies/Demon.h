#pragma once
// The demon: a large fire caster. At range it gathers energy, holds a fireball in its hand and hurls it at
// its target, or where it last saw the target when it cannot see it; close up it strikes once, hard. Bullets
// of great force hurt it half. It shares the beast's class id without being one.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

// Demon states, in table order: the fireball cast and the blow.
// clang-format off
#define CDemon_STATES(PROCEDURE, WAIT)                              \
  PROCEDURE(WRITTEN, 0x01500000, CEnemyBase::StateFire, Fire)       \
  WAIT(RETURNED, 0x01500001, Fire_01, StateFire_02)                 \
  WAIT(WRITTEN, 0x01500002, Fire_02)                                \
  WAIT(TIMER, 0x01500003, Fire_03, StateFire_04)                    \
  WAIT(WRITTEN, 0x01500004, Fire_04)                                \
  WAIT(TIMER, 0x01500005, Fire_05, StateFire_06)                    \
  WAIT(WRITTEN, 0x01500006, Fire_06)                                \
  WAIT(TIMER, 0x01500007, Fire_07, StateFire_08)                    \
  WAIT(WRITTEN, 0x01500008, Fire_08)                                \
  WAIT(TIMER, 0x01500009, Fire_09, StateFire_10)                    \
  WAIT(RETURN, 0x0150000a, Fire_10, EReturn)                        \
  PROCEDURE(WRITTEN, 0x0150000b, CEnemyBase::StateHit, Hit)         \
  WAIT(TIMER, 0x0150000c, Hit_01, StateHit_02)                      \
  WAIT(WRITTEN, 0x0150000d, Hit_02)                                 \
  WAIT(TIMER, 0x0150000e, Hit_03, StateHit_04)                      \
  WAIT(WRITTEN, 0x0150000f, Hit_04)                                 \
  WAIT(GOTO, 0x01500010, Hit_05, StateHit_06)                       \
  WAIT(RETURN, 0x01500011, Hit_06, EReturn)                         \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CDemon : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 336;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    CLASS_PROJECTILE = EnemyComponents::Id(ClassId, 0x01),
    CLASS_BASIC_EFFECT = EnemyComponents::Id(ClassId, 0x02),
    MODEL_DEMON = EnemyComponents::Model(ClassId, 0),
    TEXTURE_DEMON = EnemyComponents::Model(ClassId, 1),
    MODEL_FIREBALL = EnemyComponents::Model(ClassId, 5),
    TEXTURE_FIREBALL = EnemyComponents::Model(ClassId, 6),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 2),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 5),
    SOUND_CAST = EnemyComponents::Sound(ClassId, 7),
  };
  // The animations of the demon's model.
  enum Animation : INDEX {
    ANIM_STAND = 3,
    ANIM_CAST = 4,
    ANIM_WOUND = 5,
    ANIM_RUN = 6,
    ANIM_DEATH = 7,
  };
  // Where the fireball is held in the hand: the attachment's position on the model.
  static constexpr INDEX FireballAttachment = 0;
  // The reminder's value that takes the fireball from the hand.
  static constexpr INDEX DropFireball = 666;
  // Where the energy gathers and the fireball leaves, in the demon's own frame.
  static const FLOAT3D vHand;
  static EntityInfo eiDemon;

  // Properties, in table order.
  // Saved with the entity; nothing reads it.
  INDEX m_iReserved{};
  // The energy gathering of the cast in progress.
  CEntityPointer m_penCastEffect;

  CDemon();
  ~CDemon() override;
  void SetDefaultProperties() override;

  void Precache() override;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  BOOL ForcesCannonballToExplode() override;
  const CTFileName &GetComputerMessageName() const override;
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
  void EnemyPostInit() override;

  // The hand in the world, turned as the demon is.
  CPlacement3D HandPlacement() const;

  VX_STATE_MEMBERS(CDemon_STATES);

private:
  void DropHeldFireball();
};
VX_DECLARE_CLASS_RECORD(CDemon);
