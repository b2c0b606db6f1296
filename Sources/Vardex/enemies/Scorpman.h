#pragma once
// The scorpman: an arachnid gunner, soldier or general. At range it sprays hit-scan bullets for a burst while
// it turns on the spot to keep its target ahead, its muzzle lit by a flickering light and a flare; close up
// it stabs. Placed asleep it stays curled up, deaf to all but a trigger or damage, until it wakes.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

#include <Engine/Lights/LightSource.h>
#include <Engine/Models/AnimObject.h>

// "Obsolete" scorpmen are generals: Main turns the one into the other.
enum ScorpmanType : INDEX {
  SMT_SOLDIER = 0,
  SMT_GENERAL = 1,
  SMT_OBSOLETE = 2,
};
VX_DECLARE_ENUM(ScorpmanType);

class CBullet;

// Scorpman states, in table order: the burst, the stab, the sleep and the waking, and the framework's
// PreMainLoop that puts a sleeper to sleep.
// clang-format off
#define CScorpman_STATES(PROCEDURE, WAIT)                                       \
  PROCEDURE(WRITTEN, 0x01320000, CEnemyBase::StateFire, Fire)                   \
  WAIT(RETURNED, 0x01320001, Fire_01, StateFire_02)                             \
  WAIT(WRITTEN, 0x01320002, Fire_02)                                            \
  WAIT(WRITTEN, 0x01320003, Fire_03)                                            \
  WAIT(GOTO, 0x01320004, Fire_04, StateFire_05)                                 \
  WAIT(WRITTEN, 0x01320005, Fire_05)                                            \
  WAIT(WRITTEN, 0x01320006, Fire_06)                                            \
  WAIT(TIMER, 0x01320007, Fire_07, StateFire_08)                                \
  WAIT(WRITTEN, 0x01320008, Fire_08)                                            \
  PROCEDURE(WRITTEN, 0x01320009, CEnemyBase::StateHit, Hit)                     \
  WAIT(TIMER, 0x0132000a, Hit_01, StateHit_02)                                  \
  WAIT(WRITTEN, 0x0132000b, Hit_02)                                             \
  WAIT(TIMER, 0x0132000c, Hit_03, StateHit_04)                                  \
  WAIT(WRITTEN, 0x0132000d, Hit_04)                                             \
  PROCEDURE(WRITTEN, 0x0132000e, -1, Sleep)                                     \
  WAIT(WRITTEN, 0x0132000f, Sleep_01)                                           \
  WAIT(RETURN, 0x01320010, Sleep_02, EReturn)                                   \
  PROCEDURE(WRITTEN, 0x01320011, -1, WakeUp)                                    \
  WAIT(TIMER, 0x01320012, WakeUp_01, StateWakeUp_02)                            \
  WAIT(WRITTEN, 0x01320013, WakeUp_02)                                          \
  PROCEDURE(WRITTEN, 0x01320014, CEnemyBase::StatePreMainLoop, PreMainLoop)     \
  WAIT(WRITTEN, 0x01320015, PreMainLoop_01)                                     \
  WAIT(GOTO, 0x01320016, PreMainLoop_02, StatePreMainLoop_03)                   \
  WAIT(RETURN, 0x01320017, PreMainLoop_03, EReturn)                             \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CScorpman : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 306;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    CLASS_BULLET = EnemyComponents::Id(ClassId, 0x01),
    MODEL_SCORPMAN = EnemyComponents::Id(ClassId, 0x05),
    TEXTURE_SOLDIER = EnemyComponents::Id(ClassId, 0x06),
    TEXTURE_GENERAL = EnemyComponents::Id(ClassId, 0x07),
    MODEL_GUN = EnemyComponents::Id(ClassId, 0x09),
    MODEL_FLARE = EnemyComponents::Id(ClassId, 0x0A),
    TEXTURE_GUN = EnemyComponents::Id(ClassId, 0x0B),
    TEXTURE_SPECULAR = EnemyComponents::Id(ClassId, 0x0C),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 2),
    SOUND_FIRE = EnemyComponents::Sound(ClassId, 3),
    SOUND_KICK = EnemyComponents::Sound(ClassId, 4),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 5),
  };
  // The animations of the scorpman's model.
  enum Animation : INDEX {
    ANIM_WALK = 1,
    ANIM_FIRE_TURNING = 2,
    ANIM_FIRE = 3,
    ANIM_STAB = 4,
    ANIM_DEATH = 5,
    ANIM_STAND = 6,
    ANIM_SLEEP = 7,
    ANIM_WAKE_UP = 8,
    ANIM_FIRE_START = 9,
    ANIM_FIRE_END = 10,
    ANIM_WOUND_1 = 11,
  };
  // The gun's animations, and the muzzle light's in the basic effects' animation file.
  enum GunAnimation : INDEX {
    GUN_ANIM_REST = 1,
    GUN_ANIM_FIRE = 2,
  };
  enum LightAnimation : INDEX {
    LIGHT_ANIM_FIRE = 3,
    LIGHT_ANIM_OFF = 5,
  };
  // The gun's attachment on the body, and the flare's on the gun.
  static constexpr INDEX GunAttachment = 0;
  static constexpr INDEX FlareAttachment = 0;
  // One bullet for every second pass of the burst, its reach and spread.
  static constexpr FLOAT BulletDamage = 3.0f;
  static constexpr FLOAT BulletRange = 250.0f;
  static constexpr FLOAT BulletJitter = 10.0f;
  static constexpr TIME BurstStep = 0.1f;
  // Within this angle of its heading the target needs no turning during the burst.
  static constexpr ANGLE BurstTurnThreshold = 5.0f;
  static constexpr ANGLE BurstTurnSpeed = 4000.0f;
  static EntityInfo eiSoldier;
  static EntityInfo eiGeneral;

  // Properties, in table order.
  ScorpmanType m_smtType{};
  // Every second pass of the burst fires.
  INDEX m_iShotToggle{};
  // Set to 0 at each burst, read by nothing.
  INDEX m_iBurstCounter{};
  // The burst's length, then its end.
  TIME m_tmBurstEnd{};
  CAnimObject m_aoLightAnimation;
  BOOL m_bSleeping{};

  // Not saved: the muzzle light, rebuilt after a load; the bullet of one shot.
  CLightSource m_lsLightSource;
  CBullet *m_penBullet = nullptr;

  CScorpman();
  ~CScorpman() override;
  void SetDefaultProperties() override;

  void Read_t(CTStream *pstr) override;
  void Precache() override;
  CLightSource *GetLightSource() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;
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

  // The type's size: the stretch of the body and of the gun, and the scale of the muzzle's offset.
  FLOAT MuzzleScale() const;
  CPlacement3D MuzzlePlacement() const;
  void SetupLightSource();
  void PlayLightAnim(INDEX iAnim, ULONG ulFlags);
  void ShowFlare();
  void HideFlare();
  // The line from the muzzle to the target is free of brushes.
  BOOL CanFireAtTarget();
  void PrepareBullet(FLOAT fDamage);
  void FireBullet();

  VX_STATE_MEMBERS(CScorpman_STATES);

private:
  CModelObject *GunModel() const;
};
VX_DECLARE_CLASS_RECORD(CScorpman);
