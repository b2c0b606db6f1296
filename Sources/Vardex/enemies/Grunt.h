#pragma once
// The grunt: a laser-armed foot soldier. The soldier fires a burst of two lasers straight at its target, the
// bigger commander a fan of five over 40 degrees; neither ever strikes close up. CGrunt wears a model with a
// texture and a gun by type; CGruntSka (GruntSka.h) is the same soldier on a skeletal model. What both are
// lives once in CGruntCommon: the set-up values, the two attacks, the body information, the sounds and texts.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

enum GruntType : INDEX {
  GRT_SOLDIER = 0,
  GRT_COMMANDER = 1,
};
VX_DECLARE_ENUM(GruntType);

// The states both grunts have, in table order: the framework's Fire replaced by a dispatch on the type, and
// the two attacks. The class's Main follows them in each table.
// clang-format off
#define CGruntCommon_STATES(PROCEDURE, WAIT)                                                 \
  PROCEDURE(WRITTEN, 0x01570000, CEnemyBase::StateFire, Fire)                                \
  WAIT(CALL_OVERRIDE, 0x01570001, Fire_01, StateSoldierAttack, StateFire_02)                 \
  WAIT(GOTO, 0x01570002, Fire_02, StateFire_06)                                              \
  WAIT(CALL_OVERRIDE, 0x01570003, Fire_03, StateCommanderAttack, StateFire_04)               \
  WAIT(GOTO, 0x01570004, Fire_04, StateFire_05)                                              \
  WAIT(GOTO, 0x01570005, Fire_05, StateFire_06)                                              \
  WAIT(GOTO, 0x01570006, Fire_06, StateFire_07)                                              \
  WAIT(RETURN, 0x01570007, Fire_07, EReturn)                                                 \
  WAIT(WRITTEN, 0x01570008, Fire_08)                                                         \
  PROCEDURE(WRITTEN, 0x01570009, -1, SoldierAttack)                                          \
  WAIT(TIMER, 0x0157000a, SoldierAttack_01, StateSoldierAttack_02)                           \
  WAIT(WRITTEN, 0x0157000b, SoldierAttack_02)                                                \
  WAIT(TIMER, 0x0157000c, SoldierAttack_03, StateSoldierAttack_04)                           \
  WAIT(WRITTEN, 0x0157000d, SoldierAttack_04)                                                \
  WAIT(TIMER, 0x0157000e, SoldierAttack_05, StateSoldierAttack_06)                           \
  WAIT(RETURN, 0x0157000f, SoldierAttack_06, EEnd)                                           \
  PROCEDURE(WRITTEN, 0x01570010, -1, CommanderAttack)                                        \
  WAIT(TIMER, 0x01570011, CommanderAttack_01, StateCommanderAttack_02)                       \
  WAIT(WRITTEN, 0x01570012, CommanderAttack_02)                                              \
  WAIT(TIMER, 0x01570013, CommanderAttack_03, StateCommanderAttack_04)                       \
  WAIT(WRITTEN, 0x01570014, CommanderAttack_04)                                              \
  WAIT(TIMER, 0x01570015, CommanderAttack_05, StateCommanderAttack_06)                       \
  WAIT(WRITTEN, 0x01570016, CommanderAttack_06)                                              \
  WAIT(TIMER, 0x01570017, CommanderAttack_07, StateCommanderAttack_08)                       \
  WAIT(WRITTEN, 0x01570018, CommanderAttack_08)                                              \
  WAIT(TIMER, 0x01570019, CommanderAttack_09, StateCommanderAttack_10)                       \
  WAIT(WRITTEN, 0x0157001a, CommanderAttack_10)                                              \
  WAIT(TIMER, 0x0157001b, CommanderAttack_11, StateCommanderAttack_12)                       \
  WAIT(RETURN, 0x0157001c, CommanderAttack_12, EEnd)
#define CGrunt_OWN_STATES(PROCEDURE, WAIT)                                                   \
  PROCEDURE(WRITTEN, 1, -1, Main)
#define CGrunt_STATES(PROCEDURE, WAIT)                                                       \
  CGruntCommon_STATES(PROCEDURE, WAIT)                                                       \
  CGrunt_OWN_STATES(PROCEDURE, WAIT)
// clang-format on

// What the two grunts share; not a class of its own in the library (each grunt's record names CEnemyBase as
// its base). The grunts share one class id, so every id here is both classes'.
class VARDEX_API CGruntCommon : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 343;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x01),
    CLASS_PROJECTILE = EnemyComponents::Id(ClassId, 0x03),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 2),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 3),
    SOUND_FIRE = EnemyComponents::Sound(ClassId, 7),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 8),
  };
  // Where the shots leave, in the unstretched model's frame; the type's stretch scales them.
  static const FLOAT3D vSoldierMuzzle;
  static const FLOAT3D vCommanderMuzzle;
  static EntityInfo eiSoldier;
  static EntityInfo eiCommander;

  // Consecutive shots sound on alternate channels (properties of each grunt's table).
  CSoundObject m_soFire1;
  CSoundObject m_soFire2;

  CGruntCommon();
  ~CGruntCommon() override;

  // The type, the same values in both grunts' enumerations; outside them for a designer's stray value.
  virtual GruntType GetGruntType() const = 0;
  // The type's model stretch, and the one muzzle offsets scale by; 1 outside the enumeration.
  FLOAT GetTypeStretch() const;

  void Precache() override;
  // None for a type outside the enumeration.
  void *GetEntityInfo() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  void WalkingAnim() override;
  void RotatingAnim() override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;
  void EnemyPostInit() override;

  // The set-up by type that both Mains share (speeds, distances, limits, score, health); nothing for a type
  // outside the enumeration.
  void SetUpGrunt();

  // The grunt's animations, each model kind starting them its own way.
  enum GruntAnim : INDEX {
    GA_STAND,
    GA_RUN,
    GA_WOUND,
    GA_FIRE,
    GA_DEATH_FORWARD,
    GA_DEATH_BACKWARD,
  };
  // Starts the animation (the standing and running ones looping) and gives the model's number or id for it.
  virtual INDEX StartGruntAnim(GruntAnim ga) = 0;
  virtual BOOL PlaysGruntAnim(GruntAnim ga) = 0;
  // The dead body's collision box.
  virtual INDEX DeadBoxIndex() = 0;

  void StandingAnim() override;
  void RunningAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  // Falls forward when the push runs along its heading, else backward.
  INDEX AnimForDeath() override;
  FLOAT WaitForDust(FLOAT3D &vStretch) override;
  void DeathNotify() override;

  VX_STATE_MEMBERS(CGruntCommon_STATES);

private:
  // A shot of either attack: the animation, the laser and its sound, then the pause to the next state.
  void Shot(ProjectileType prt, const FLOAT3D &vMuzzle, ANGLE aHeading, CSoundObject &so, TIME tmAfter,
            SLONG slThisState, SLONG slNextState);
};

class VARDEX_API CGrunt : public CGruntCommon {
public:
  enum Component : ULONG {
    MODEL_GRUNT = EnemyComponents::Model(ClassId, 0x00),
    MODEL_GUN_COMMANDER = EnemyComponents::Model(ClassId, 0x01),
    MODEL_GUN = EnemyComponents::Model(ClassId, 0x02),
    TEXTURE_SOLDIER = EnemyComponents::Model(ClassId, 0x0A),
    TEXTURE_COMMANDER = EnemyComponents::Model(ClassId, 0x0B),
    TEXTURE_GUN_COMMANDER = EnemyComponents::Model(ClassId, 0x0C),
    TEXTURE_GUN = EnemyComponents::Model(ClassId, 0x0D),
  };
  // The animations of the grunt's model.
  enum Animation : INDEX {
    ANIM_STAND = 1,
    ANIM_FIRE = 3,
    ANIM_RUN = 4,
    ANIM_WOUND = 5,
    ANIM_DEATH_FORWARD = 6,
    ANIM_DEATH_BACKWARD = 7,
  };

  // Properties, in table order (the fire channels are CGruntCommon's).
  GruntType m_gtType{};

  CGrunt();
  ~CGrunt() override;
  void SetDefaultProperties() override;
  GruntType GetGruntType() const override { return m_gtType; }

  INDEX StartGruntAnim(GruntAnim ga) override;
  BOOL PlaysGruntAnim(GruntAnim ga) override;
  INDEX DeadBoxIndex() override { return 1; }

  VX_STATE_MEMBERS(CGrunt_OWN_STATES);
};
VX_DECLARE_CLASS_RECORD(CGrunt);
