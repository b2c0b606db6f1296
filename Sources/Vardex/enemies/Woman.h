#pragma once
// The woman: a winged enemy that walks and flies. On the ground she throws projectiles and leaps with a kick;
// in the air she shoots from above and dives with a flying kick. As a kamikaze carrier she flies in with a
// kamikaze headman hanging from her, makes no attack from the air, and lets it go when a visible player comes
// within her drop range, or when she lands, dies or blows up.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"
#include "enemy_ai/EnemyFly.h"

// Woman states, in table order.
// clang-format off
#define CWoman_STATES(PROCEDURE, WAIT)                                                  \
  PROCEDURE(WRITTEN, 0x01400000, CEnemyFly::StateFlyFire, FlyFire)                      \
  WAIT(TIMER, 0x01400001, FlyFire_01, StateFlyFire_02)                                  \
  WAIT(WRITTEN, 0x01400002, FlyFire_02)                                                 \
  WAIT(TIMER, 0x01400003, FlyFire_03, StateFlyFire_04)                                  \
  WAIT(WRITTEN, 0x01400004, FlyFire_04)                                                 \
  WAIT(TIMER, 0x01400005, FlyFire_05, StateFlyFire_06)                                  \
  WAIT(RETURN, 0x01400006, FlyFire_06, EReturn)                                         \
  PROCEDURE(WRITTEN, 0x01400007, CEnemyFly::StateFlyHit, FlyHit)                        \
  PROCEDURE(WRITTEN, 0x01400008, CEnemyFly::StateDeath, Death)                          \
  PROCEDURE(WRITTEN, 0x01400009, CEnemyFly::StateAirToGround, AirToGround)              \
  PROCEDURE(WRITTEN, 0x0140000a, -1, AirKick)                                           \
  WAIT(RETURNED, 0x0140000b, AirKick_01, StateAirKick_02)                               \
  WAIT(WRITTEN, 0x0140000c, AirKick_02)                                                 \
  WAIT(TIMER, 0x0140000d, AirKick_03, StateAirKick_04)                                  \
  WAIT(RETURN, 0x0140000e, AirKick_04, EReturn)                                         \
  PROCEDURE(WRITTEN, 0x0140000f, CEnemyFly::StateGroundFire, GroundFire)                \
  WAIT(TIMER, 0x01400010, GroundFire_01, StateGroundFire_02)                            \
  WAIT(WRITTEN, 0x01400011, GroundFire_02)                                              \
  WAIT(TIMER, 0x01400012, GroundFire_03, StateGroundFire_04)                            \
  WAIT(WRITTEN, 0x01400013, GroundFire_04)                                              \
  WAIT(TIMER, 0x01400014, GroundFire_05, StateGroundFire_06)                            \
  WAIT(RETURN, 0x01400015, GroundFire_06, EReturn)                                      \
  PROCEDURE(WRITTEN, 0x01400016, CEnemyFly::StateGroundHit, GroundHit)                  \
  WAIT(RETURNED, 0x01400017, GroundHit_01, StateGroundHit_02)                           \
  WAIT(WRITTEN, 0x01400018, GroundHit_02)                                               \
  WAIT(TIMER, 0x01400019, GroundHit_03, StateGroundHit_04)                              \
  WAIT(RETURN, 0x0140001a, GroundHit_04, EReturn)                                       \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                       \
  WAIT(TIMER, 0x0140001b, Main_01, StateMain_02)                                        \
  WAIT(GOTO, 0x0140001c, Main_02, CEnemyFly::StateMainLoop, EVoid)
// clang-format on

class VARDEX_API CWoman : public CEnemyFly {
public:
  static constexpr ULONG ClassId = 320;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    MODEL_WOMAN = EnemyComponents::Id(ClassId, 0x01),
    TEXTURE_WOMAN = EnemyComponents::Id(ClassId, 0x02),
    CLASS_PROJECTILE = EnemyComponents::Id(ClassId, 0x03),
    CLASS_HEADMAN = EnemyComponents::Id(ClassId, 0x05),
    MODEL_HEADMAN = EnemyComponents::Id(ClassId, 0x07),
    TEXTURE_KAMIKAZE = EnemyComponents::Id(ClassId, 0x08),
    MODEL_BOMB = EnemyComponents::Id(ClassId, 0x09),
    TEXTURE_BOMB = EnemyComponents::Id(ClassId, 0x0A),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 2),
    SOUND_FIRE = EnemyComponents::Sound(ClassId, 3),
    SOUND_KICK = EnemyComponents::Sound(ClassId, 4),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 5),
  };
  // Animations in the air, then on the ground.
  enum Animation : INDEX {
    ANIM_AIR_KICK = 0,
    ANIM_AIR_FIRE = 1,
    ANIM_AIR_DEATH = 2,
    ANIM_AIR_FLY = 3,
    ANIM_AIR_STAND = 4,
    ANIM_AIR_WOUND = 5,
    ANIM_GROUND_DEATH = 6,
    ANIM_TAKE_OFF = 8,
    ANIM_LANDING = 9,
    ANIM_GROUND_WALK = 10,
    ANIM_GROUND_RUN = 11,
    ANIM_GROUND_KICK = 12,
    ANIM_GROUND_FIRE = 13,
    ANIM_GROUND_WOUND = 14,
    ANIM_GROUND_STAND = 15,
  };
  // The carried headman's running animation.
  static constexpr INDEX KamikazeRunAnim = 6;
  static EntityInfo eiInAir;
  static EntityInfo eiOnGround;

  // Properties, in table order.
  BOOL m_bKamikazeCarrier{};
  RANGE m_fKamikazeDropRange{};
  BOOL m_bKamikazeAttached{};

  CWoman();
  ~CWoman() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  void PreMoving() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  INDEX EnemiesCounted() const override;
  void BlowUp() override;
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
  FLOAT AirToGroundAnim() override;
  FLOAT GroundToAirAnim() override;
  void ChangeCollisionToAir() override;
  void ChangeCollisionToGround() override;

  void AddKamikaze();
  void RemoveKamikazeModel();
  // Lets the carried headman go, to live on its own; nothing when none hangs from her.
  void DropKamikaze();
  // The drop test: a player in a slot, visible and within the drop range.
  void TestKamikazeDrop();

  VX_STATE_MEMBERS(CWoman_STATES);

private:
  // The kick's push, the reminder that ends it, and the framework's charge that strikes.
  void StartKick(INDEX iAnim, const FLOAT3D &vTranslation, SLONG slThisState, SLONG slCallState);
};
VX_DECLARE_CLASS_RECORD(CWoman);
