#pragma once
// The eyeman: a small one-eyed flyer that fights only at close range, biting in the air and punching twice on
// the ground. A soldier or a larger sergeant, with a lava skin for the soldier or nearly invisible; it
// mumbles while it walks or runs.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"
#include "enemy_ai/EnemyFly.h"

enum EyemanChar : INDEX {
  EMC_SOLDIER = 0,
  EMC_SERGEANT = 1,
};
VX_DECLARE_ENUM(EyemanChar);

enum EyemanEnv : INDEX {
  EME_NORMAL = 0,
  EME_LAVA = 1,
};
VX_DECLARE_ENUM(EyemanEnv);

// Eyeman states, in table order: the bite in the air and the two punches on the ground.
// clang-format off
#define CEyeman_STATES(PROCEDURE, WAIT)                                                 \
  PROCEDURE(WRITTEN, 0x01430000, CEnemyFly::StateFlyHit, FlyHit)                        \
  WAIT(TIMER, 0x01430001, FlyHit_01, StateFlyHit_02)                                    \
  WAIT(WRITTEN, 0x01430002, FlyHit_02)                                                  \
  WAIT(TIMER, 0x01430003, FlyHit_03, StateFlyHit_04)                                    \
  WAIT(WRITTEN, 0x01430004, FlyHit_04)                                                  \
  PROCEDURE(WRITTEN, 0x01430005, CEnemyFly::StateGroundHit, GroundHit)                  \
  WAIT(TIMER, 0x01430006, GroundHit_01, StateGroundHit_02)                              \
  WAIT(WRITTEN, 0x01430007, GroundHit_02)                                               \
  WAIT(TIMER, 0x01430008, GroundHit_03, StateGroundHit_04)                              \
  WAIT(WRITTEN, 0x01430009, GroundHit_04)                                               \
  WAIT(TIMER, 0x0143000a, GroundHit_05, StateGroundHit_06)                              \
  WAIT(WRITTEN, 0x0143000b, GroundHit_06)                                               \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CEyeman : public CEnemyFly {
public:
  static constexpr ULONG ClassId = 323;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    MODEL_EYEMAN = EnemyComponents::Id(ClassId, 0x01),
    TEXTURE_SOLDIER = EnemyComponents::Id(ClassId, 0x02),
    TEXTURE_SERGEANT = EnemyComponents::Id(ClassId, 0x03),
    CLASS_BASIC_EFFECT = EnemyComponents::Id(ClassId, 0x04),
    TEXTURE_LAVA = EnemyComponents::Id(ClassId, 0x05),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 2),
    SOUND_BITE = EnemyComponents::Sound(ClassId, 3),
    SOUND_PUNCH = EnemyComponents::Sound(ClassId, 4),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 5),
    SOUND_MUMBLE = EnemyComponents::Sound(ClassId, 6),
  };
  enum Animation : INDEX {
    ANIM_LANDING = 1,
    ANIM_TAKE_OFF = 2,
    ANIM_PUNCH = 3,
    ANIM_AIR = 4,
    ANIM_BITE = 5,
    ANIM_DEATH_FORWARD = 6,
    ANIM_DEATH_BACKWARD = 7,
    ANIM_AIR_DEATH = 8,
    ANIM_WOUND_BACKWARD = 9,
    ANIM_WOUND_FORWARD = 10,
    ANIM_GROUND_STAND = 11,
    ANIM_GROUND_WOUND_1 = 12,
    ANIM_GROUND_WOUND_2 = 13,
    ANIM_GROUND_WOUND_3 = 14,
    ANIM_AIR_WOUND_1 = 15,
    ANIM_AIR_WOUND_2 = 16,
    ANIM_GROUND_WALK = 17,
    ANIM_GROUND_RUN = 18,
  };
  static EntityInfo eiSoldier;
  static EntityInfo eiSergeant;

  // Properties, in table order.
  EyemanChar m_EecChar{};
  BOOL m_bInvisible{};
  EyemanEnv m_iaEnvironment{};
  BOOL m_bMumbleSoundPlaying{};
  CSoundObject m_soMumble;

  CEyeman();
  ~CEyeman() override;
  void SetDefaultProperties() override;

  void Precache() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  BOOL CanHitEnemy(CEntity *penTarget, FLOAT fCosAngle) override;
  BOOL MayMoveToAttack() override;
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

  void StartMumble();
  void StopMumble();

  VX_STATE_MEMBERS(CEyeman_STATES);

private:
  // One close-range strike on the target when it is still within the reach; whether it struck.
  BOOL Strike(FLOAT fReach);
  // The component of the damage push along the heading, which picks the wound and death by their side.
  FLOAT PushAlongHeading() const;
};
VX_DECLARE_CLASS_RECORD(CEyeman);
