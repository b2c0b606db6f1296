#pragma once
// The walker: a two-legged war machine. The small soldier fires a volley of lasers from its two guns in turn,
// the big sergeant a rocket from each launcher. It stomps with a looping walk sound, bleeds sparks, is hardly
// ever wounded, and dies firing one last projectile before it collapses in dust.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

enum WalkerChar : INDEX {
  WLC_SOLDIER = 0,
  WLC_SERGEANT = 1,
};
VX_DECLARE_ENUM(WalkerChar);

// Walker states, in table order: the attack with the sergeant's pair and the soldier's volley, and the death
// that fires a last shot and raises the dust.
// clang-format off
#define CWalker_STATES(PROCEDURE, WAIT)                                  \
  PROCEDURE(WRITTEN, 0x01440000, CEnemyBase::StateFire, Fire)            \
  WAIT(RETURNED, 0x01440001, Fire_01, StateFire_02)                      \
  WAIT(WRITTEN, 0x01440002, Fire_02)                                     \
  WAIT(RETURNED, 0x01440003, Fire_03, StateFire_04)                      \
  WAIT(WRITTEN, 0x01440004, Fire_04)                                     \
  WAIT(WRITTEN, 0x01440005, Fire_05)                                     \
  WAIT(RETURNED, 0x01440006, Fire_06, StateFire_07)                      \
  WAIT(GOTO, 0x01440007, Fire_07, StateFire_08)                          \
  WAIT(WRITTEN, 0x01440008, Fire_08)                                     \
  WAIT(WRITTEN, 0x01440009, Fire_09)                                     \
  WAIT(GOTO, 0x0144000a, Fire_10, StateFire_11)                          \
  WAIT(WRITTEN, 0x0144000b, Fire_11)                                     \
  WAIT(TIMER, 0x0144000c, Fire_12, StateFire_13)                         \
  WAIT(WRITTEN, 0x0144000d, Fire_13)                                     \
  WAIT(TIMER, 0x0144000e, Fire_14, StateFire_15)                         \
  WAIT(RETURN, 0x0144000f, Fire_15, EReturn)                             \
  PROCEDURE(WRITTEN, 0x01440010, CEnemyBase::StateDeath, Death)          \
  WAIT(TIMER, 0x01440011, Death_01, StateDeath_02)                       \
  WAIT(WRITTEN, 0x01440012, Death_02)                                    \
  WAIT(TIMER, 0x01440013, Death_03, StateDeath_04)                       \
  WAIT(WRITTEN, 0x01440014, Death_04)                                    \
  WAIT(TIMER, 0x01440015, Death_05, StateDeath_06)                       \
  WAIT(RETURN, 0x01440016, Death_06, EEnd)                               \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CWalker : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 324;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    CLASS_PROJECTILE = EnemyComponents::Id(ClassId, 0x01),
    CLASS_BASIC_EFFECT = EnemyComponents::Id(ClassId, 0x02),
    MODEL_WALKER = EnemyComponents::Model(ClassId, 0x00),
    TEXTURE_SOLDIER = EnemyComponents::Model(ClassId, 0x01),
    TEXTURE_SERGEANT = EnemyComponents::Model(ClassId, 0x02),
    MODEL_LASER = EnemyComponents::Model(ClassId, 0x04),
    TEXTURE_LASER = EnemyComponents::Model(ClassId, 0x05),
    MODEL_ROCKET_LAUNCHER = EnemyComponents::Model(ClassId, 0x06),
    TEXTURE_ROCKET_LAUNCHER = EnemyComponents::Model(ClassId, 0x07),
    SOUND_SOLDIER_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SOLDIER_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_SOLDIER_FIRE = EnemyComponents::Sound(ClassId, 3),
    SOUND_SOLDIER_DEATH = EnemyComponents::Sound(ClassId, 4),
    SOUND_SOLDIER_WALK = EnemyComponents::Sound(ClassId, 5),
    // The sergeant's sounds are the soldier's ten on.
    SOUND_SERGEANT_IDLE = EnemyComponents::Sound(ClassId, 10),
    SOUND_SERGEANT_SIGHT = EnemyComponents::Sound(ClassId, 11),
    SOUND_SERGEANT_FIRE = EnemyComponents::Sound(ClassId, 13),
    SOUND_SERGEANT_DEATH = EnemyComponents::Sound(ClassId, 14),
    SOUND_SERGEANT_WALK = EnemyComponents::Sound(ClassId, 15),
  };
  static constexpr ULONG SergeantSounds = SOUND_SERGEANT_IDLE - SOUND_SOLDIER_IDLE;
  // The animations of the walker's model.
  enum Animation : INDEX {
    ANIM_STAND = 1,
    ANIM_STAND_FIGHT = 2,
    ANIM_FIRE_START = 3,
    ANIM_FIRE_END = 4,
    ANIM_FIRE_LEFT = 5,
    ANIM_FIRE_RIGHT = 6,
    ANIM_WALK_SERGEANT = 7,
    ANIM_WALK_SOLDIER = 8,
    ANIM_DEATH = 9,
  };
  static EntityInfo eiWalker;

  // Properties, in table order.
  WalkerChar m_EwcChar{};
  // The soldier's lasers still to fire in the volley.
  INDEX m_iLoopCounter{};
  // Scales every launch offset: 1 sergeant, 0.5 soldier.
  FLOAT m_fSize{};
  BOOL m_bWalkSoundPlaying{};
  FLOAT m_fThreatDistance{};
  CSoundObject m_soFeet;
  CSoundObject m_soFire1;
  CSoundObject m_soFire2;
  CSoundObject m_soFire3;
  CSoundObject m_soFire4;

  CWalker();
  ~CWalker() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  FLOAT GetCrushHealth() override;
  BOOL ForcesCannonballToExplode() override;
  FLOAT GetThreatDistance() override;
  const CTFileName &GetComputerMessageName() const override;
  void StandingAnim() override;
  void StandingAnimFight() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  void IdleSound() override;
  void SightSound() override;
  void DeathSound() override;
  void EnemyPostInit() override;

  void StartWalkSound();
  void StopWalkSound();
  // The character's own sound of the soldier's id.
  ULONG CharSound(ULONG idSoldierSound) const;
  // A gun's muzzle: the +x or the -x one, scaled by the size.
  FLOAT3D GunOffset(BOOL bPlusX) const;
  void LaunchDeathProjectile(const FLOAT3D &vOffset, ProjectileType prt);

  VX_STATE_MEMBERS(CWalker_STATES);

private:
  // One rocket of the sergeant's pair, from the +x launcher first, with the sound on its own channel.
  void FireRocket(BOOL bPlusX, CSoundObject &soChannel);
  CSoundObject &FireChannel(INDEX iShotsLeft);
};
VX_DECLARE_CLASS_RECORD(CWalker);
