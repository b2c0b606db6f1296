#pragma once
// The elemental: the lava golem, small, big or large. It may be placed awake, dormant in a box or hidden in a
// plane, and rises or appears when its attack begins. The large one throws two big lava bombs, the big one a
// lava bomb, the small one a stone; close up each stomps the ground, the larger ones shaking the players'
// views. Once it has fired it splits smaller copies of itself off as it is hurt, and two more as it dies;
// each copy is thrown out of its body in a box, lands and rises when its own attack begins.
// Elemental.cpp holds the record, set-up, look and dormant states; ElementalCombat.cpp the fight, the damage
// filter, the splitting and the death.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

// Only lava has a behaviour: Main turns the others into it.
enum ElementalType : INDEX {
  ELT_AIR = 0,
  ELT_ICE = 1,
  ELT_LAVA = 2,
  ELT_STONE = 3,
  ELT_WATER = 4,
};
VX_DECLARE_ENUM(ElementalType);

enum ElementalCharacter : INDEX {
  ELC_SMALL = 0,
  ELC_BIG = 1,
  ELC_LARGE = 2,
};
VX_DECLARE_ENUM(ElementalCharacter);

enum ElementalState : INDEX {
  ELS_NORMAL = 0,
  ELS_BOX = 1,
  ELS_PLANE = 2,
};
VX_DECLARE_ENUM(ElementalState);

// Elemental states, in id order: a copy's flight, the ranged and the close attack, the wound that splits, the
// rise from the box and the appearance from the plane, the attack's start, the Fire and Hit dispatch, the
// death that splits, the large one's show of anger and the framework's PreMainLoop that runs them.
// clang-format off
#define CElemental_STATES(PROCEDURE, WAIT)                                                 \
  PROCEDURE(WRITTEN, 0x01420000, -1, WaitForLanding)                                       \
  WAIT(WRITTEN, 0x01420001, WaitForLanding_01)                                             \
  WAIT(WRITTEN, 0x01420002, WaitForLanding_02)                                             \
  PROCEDURE(WRITTEN, 0x01420003, -1, LavaFire)                                             \
  WAIT(TIMER, 0x01420004, LavaFire_01, StateLavaFire_02)                                   \
  WAIT(WRITTEN, 0x01420005, LavaFire_02)                                                   \
  WAIT(TIMER, 0x01420006, LavaFire_03, StateLavaFire_04)                                   \
  WAIT(WRITTEN, 0x01420007, LavaFire_04)                                                   \
  WAIT(RETURNED, 0x01420008, LavaFire_05, StateLavaFire_06)                                \
  WAIT(WRITTEN, 0x01420009, LavaFire_06)                                                   \
  WAIT(TIMER, 0x0142000a, LavaFire_07, StateLavaFire_08)                                   \
  WAIT(WRITTEN, 0x0142000b, LavaFire_08)                                                   \
  WAIT(TIMER, 0x0142000c, LavaFire_09, StateLavaFire_10)                                   \
  WAIT(WRITTEN, 0x0142000d, LavaFire_10)                                                   \
  WAIT(GOTO, 0x0142000e, LavaFire_11, StateLavaFire_12)                                    \
  WAIT(GOTO, 0x0142000f, LavaFire_12, StateLavaFire_14)                                    \
  WAIT(WRITTEN, 0x01420010, LavaFire_13)                                                   \
  WAIT(WRITTEN, 0x01420011, LavaFire_14)                                                   \
  WAIT(WRITTEN, 0x01420012, LavaFire_15)                                                   \
  WAIT(TIMER, 0x01420013, LavaFire_16, StateLavaFire_17)                                   \
  WAIT(WRITTEN, 0x01420014, LavaFire_17)                                                   \
  WAIT(TIMER, 0x01420015, LavaFire_18, StateLavaFire_19)                                   \
  WAIT(WRITTEN, 0x01420016, LavaFire_19)                                                   \
  PROCEDURE(WRITTEN, 0x0142001e, -1, LavaHit)                                              \
  WAIT(TIMER, 0x0142001f, LavaHit_01, StateLavaHit_02)                                     \
  WAIT(WRITTEN, 0x01420020, LavaHit_02)                                                    \
  WAIT(RETURNED, 0x01420021, LavaHit_03, StateLavaHit_04)                                  \
  WAIT(RETURN, 0x01420022, LavaHit_04, EReturn)                                            \
  PROCEDURE(WRITTEN, 0x01420023, CEnemyBase::StateBeWounded, BeWounded)                    \
  PROCEDURE(WRITTEN, 0x01420024, -1, RiseFromBox)                                          \
  WAIT(TIMER, 0x01420025, RiseFromBox_01, StateRiseFromBox_02)                             \
  WAIT(RETURN, 0x01420026, RiseFromBox_02, EReturn)                                        \
  PROCEDURE(WRITTEN, 0x01420027, -1, AppearFromPlane)                                      \
  WAIT(TIMER, 0x01420028, AppearFromPlane_01, StateAppearFromPlane_02)                     \
  WAIT(RETURN, 0x01420029, AppearFromPlane_02, EReturn)                                    \
  PROCEDURE(WRITTEN, 0x0142002a, CEnemyBase::StateInitializeAttack, InitializeAttack)      \
  WAIT(WRITTEN, 0x0142002b, InitializeAttack_01)                                           \
  WAIT(GOTO, 0x0142002c, InitializeAttack_02, StateInitializeAttack_07)                    \
  WAIT(WRITTEN, 0x0142002d, InitializeAttack_03)                                           \
  WAIT(GOTO, 0x0142002e, InitializeAttack_04, StateInitializeAttack_05)                    \
  WAIT(GOTO, 0x0142002f, InitializeAttack_05, StateInitializeAttack_06)                    \
  WAIT(GOTO, 0x01420030, InitializeAttack_06, CEnemyBase::StateInitializeAttack, EVoid)    \
  WAIT(WRITTEN, 0x01420031, InitializeAttack_07)                                           \
  PROCEDURE(WRITTEN, 0x01420032, CEnemyBase::StateFire, Fire)                              \
  PROCEDURE(WRITTEN, 0x01420033, CEnemyBase::StateHit, Hit)                                \
  PROCEDURE(WRITTEN, 0x01420034, CEnemyBase::StateDeath, Death)                            \
  WAIT(CALL, 0x01420037, Death_01, CEnemyBase::StateDeath, StateDeath_02)                  \
  WAIT(WRITTEN, 0x01420038, Death_02)                                                      \
  WAIT(RETURN, 0x01420039, Death_03, EEnd)                                                 \
  PROCEDURE(WRITTEN, 0x0142003a, -1, ShowAnger)                                            \
  WAIT(TIMER, 0x0142003b, ShowAnger_01, StateShowAnger_02)                                 \
  WAIT(WRITTEN, 0x0142003c, ShowAnger_02)                                                  \
  WAIT(TIMER, 0x0142003d, ShowAnger_03, StateShowAnger_04)                                 \
  WAIT(WRITTEN, 0x0142003e, ShowAnger_04)                                                  \
  WAIT(TIMER, 0x0142003f, ShowAnger_05, StateShowAnger_06)                                 \
  WAIT(WRITTEN, 0x01420040, ShowAnger_06)                                                  \
  WAIT(TIMER, 0x01420041, ShowAnger_07, StateShowAnger_08)                                 \
  WAIT(WRITTEN, 0x01420042, ShowAnger_08)                                                  \
  WAIT(TIMER, 0x01420043, ShowAnger_09, StateShowAnger_10)                                 \
  WAIT(WRITTEN, 0x01420044, ShowAnger_10)                                                  \
  WAIT(TIMER, 0x01420045, ShowAnger_11, StateShowAnger_12)                                 \
  WAIT(RETURN, 0x01420046, ShowAnger_12, EReturn)                                          \
  PROCEDURE(WRITTEN, 0x01420047, CEnemyBase::StatePreMainLoop, PreMainLoop)                \
  WAIT(WRITTEN, 0x01420048, PreMainLoop_01)                                                \
  WAIT(GOTO, 0x01420049, PreMainLoop_02, StatePreMainLoop_03)                              \
  WAIT(WRITTEN, 0x0142004a, PreMainLoop_03)                                                \
  WAIT(WRITTEN, 0x0142004b, PreMainLoop_04)                                                \
  WAIT(GOTO, 0x0142004c, PreMainLoop_05, StatePreMainLoop_06)                              \
  WAIT(RETURN, 0x0142004d, PreMainLoop_06, EReturn)                                        \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CElemental : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 322;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    CLASS_TWISTER = EnemyComponents::Id(ClassId, 0x01),
    CLASS_WATER = EnemyComponents::Id(ClassId, 0x02),
    CLASS_PROJECTILE = EnemyComponents::Id(ClassId, 0x03),
    CLASS_BLOOD_SPRAY = EnemyComponents::Id(ClassId, 0x04),
    CLASS_BASIC_EFFECT = EnemyComponents::Id(ClassId, 0x05),
    MODEL_LAVA = EnemyComponents::Id(ClassId, 0x1E),
    MODEL_BODY_FLARE = EnemyComponents::Id(ClassId, 0x1F),
    MODEL_HAND_FLARE = EnemyComponents::Id(ClassId, 0x20),
    TEXTURE_LAVA = EnemyComponents::Id(ClassId, 0x21),
    TEXTURE_LAVA_DETAIL = EnemyComponents::Id(ClassId, 0x22),
    TEXTURE_FLARE = EnemyComponents::Id(ClassId, 0x23),
    SOUND_IDLE = EnemyComponents::Id(ClassId, 0xFA),
    SOUND_WOUND = EnemyComponents::Id(ClassId, 0xFC),
    SOUND_FIRE = EnemyComponents::Id(ClassId, 0xFD),
    SOUND_KICK = EnemyComponents::Id(ClassId, 0xFE),
    SOUND_DEATH = EnemyComponents::Id(ClassId, 0xFF),
    SOUND_LAVA_BURN = EnemyComponents::Id(ClassId, 0xDC),
    SOUND_ANGER = EnemyComponents::Id(ClassId, 0xDD),
    SOUND_GROW = EnemyComponents::Id(ClassId, 0xDE),
  };
  // The animations of the lava elemental's model.
  enum Animation : INDEX {
    ANIM_STAND_FIGHT = 1,
    ANIM_PLANE = 2,
    ANIM_FIRE = 3,
    ANIM_STOMP = 4,
    ANIM_FIRE_LARGE = 5,
    ANIM_WOUND_1 = 6,
    ANIM_WOUND_2 = 7,
    ANIM_WOUND_3 = 8,
    // The Normal stand and the large one's walk.
    ANIM_STAND = 9,
    ANIM_WALK_SMALL = 10,
    // The big one's walk, and the rise from the box.
    ANIM_WALK_BIG = 11,
    ANIM_ANGER = 12,
    ANIM_DEATH = 13,
    ANIM_BOX = 14,
    // The appearance from the plane, and the landing of a copy.
    ANIM_APPEAR = 15,
  };
  // The flares' attachment positions on the body.
  static constexpr INDEX BodyFlare = 0;
  static constexpr INDEX LeftHandFlare = 1;
  static constexpr INDEX RightHandFlare = 2;
  // A split never counts more than this many steps of damage.
  static constexpr INDEX MaxSplitSteps = 10;
  // Its death splits off this many more.
  static constexpr INDEX DeathSplits = 2;
  // The movable model entity's procedure that returns once an animation started with a smooth change plays.
  static constexpr SLONG StateWaitUntilScheduledAnimStarts = 0x00020001;

  // Properties, in table order.
  ElementalType m_EetType{};
  ElementalCharacter m_EecChar{};
  // As placed; the current state is what it is now.
  ElementalState m_EesState{};
  BOOL m_bSpawnWhenHarmed{};
  BOOL m_bSpawnOnBlowUp{};
  ElementalState m_EesCurrentState{};
  // Set on a copy until it has landed.
  BOOL m_bSplitCopy{};
  BOOL m_bMovable{};
  // Saved, read by nothing.
  RANGE m_fLookRange{};
  INDEX m_iFireCount{};
  FLOAT m_fSpareFloat{};
  INDEX m_iSpareIndex{};
  FLOAT m_fDensity{};
  CEntityPointer m_penPosition1;
  CEntityPointer m_penPosition2;
  CEntityPointer m_penPosition3;
  CEntityPointer m_penPosition4;
  CEntityPointer m_penPosition5;
  CEntityPointer m_penPosition6;
  CSoundObject m_soBurning;
  INDEX m_ctSplits{};
  FLOAT m_fDamagePerSplit{};
  BOOL m_bHasFired{};
  CSoundObject m_soSecond;
  CSoundObject m_soThird;
  INDEX m_iCountsAsKill{};

  CElemental();
  ~CElemental() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void RenderParticles() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  BOOL CountAsKill() override;
  const CTFileName &GetComputerMessageName() const override;
  void BlowUp() override;
  void LeaveStain(BOOL bGrow) override;
  void StandingAnim() override;
  void StandingAnimFight() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  INDEX AnimForDeath() override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;
  void EnemyPostInit() override;

  BOOL IsLava() const { return m_EetType == ELT_LAVA; }
  BOOL IsLarge() const { return m_EecChar == ELC_LARGE; }
  BOOL IsBig() const { return m_EecChar == ELC_BIG; }
  // The uniform stretch of the body by character; 0 for a character outside the three.
  FLOAT CharacterStretch() const;
  void AddFlares();
  void RemoveFlares();
  // The damage steps the health has fallen by: (maximal health - health) / damage per split, truncated and
  // held to 0..MaxSplitSteps, defined for any damage per split.
  INDEX SplitSteps() const;
  // One copy when the count allows it (ElementalCombat.cpp).
  void SpawnNewElemental();
  void ThrowBigBomb(const FLOAT3D &vOffset);
  void ThrowBomb();
  void LaunchBomb(const FLOAT3D &vShooter, FLOAT fShootHeight, ANGLE aPitch, const FLOAT3D &vOffset,
                  ProjectileType prt);
  void StompDamage();
  void StartScreenShake(TIME tmStart, FLOAT fStrength);
  void SpawnShockwave(FLOAT fStretch);
  // The next attack after a ranged one: at least the attack fire time away, less than 1.2 times it.
  void SetNextAttackTime();

  VX_STATE_MEMBERS(CElemental_STATES);

private:
  // The time the animation started before the last one still plays, when the last waits for it to end.
  FLOAT TimeLeftInPreviousAnim();
  // At EBegin calls a procedure of the class (its override), at its EReturn goes on to the next state.
  BOOL CallThenGoOnAtReturn(const CEntityEvent &ee, SLONG slThisState, SLONG slProcedure, SLONG slNextState);
};
VX_DECLARE_CLASS_RECORD(CElemental);
