#pragma once
// The base of enemies that fly as well as walk: an airborne set of speeds, distances and attack times,
// take-off and landing, an aiming point above the target, flight in the enemy's vertical plane, and the rule
// that an air attacker takes off before it attacks and a ground attacker lands first.
#include "enemy_ai/EnemyBase.h"

// Where the enemy starts (in brackets) and whether it attacks from the air.
enum EnemyFlyType : INDEX {
  EFT_GROUND_ONLY = 0,
  EFT_FLY_ONLY = 1,
  EFT_FLY_GROUND_GROUND = 2,
  EFT_FLY_GROUND_AIR = 3,
  EFT_FLY_AIR_GROUND = 4,
  EFT_FLY_AIR_AIR = 5,
};
VX_DECLARE_ENUM(EnemyFlyType);

// Flying enemy states, in table order.
// clang-format off
#define CEnemyFly_STATES(PROCEDURE, WAIT)                                                       \
  PROCEDURE(WRITTEN, 0x01370000, CEnemyBase::StateReturnToStartPosition, ReturnToStartPosition) \
  PROCEDURE(WRITTEN, 0x01370001, CEnemyBase::StateBeWounded, BeWounded)                         \
  WAIT(WRITTEN, 0x01370002, BeWounded_01)                                                       \
  WAIT(GOTO, 0x01370003, BeWounded_02, StateBeWounded_03)                                       \
  WAIT(GOTO, 0x01370004, BeWounded_03, StateBeWounded_04)                                       \
  WAIT(RETURN, 0x01370005, BeWounded_04, EReturn)                                               \
  WAIT(WRITTEN, 0x01370006, BeWounded_05)                                                       \
  PROCEDURE(WRITTEN, 0x01370007, -1, AirToGround)                                               \
  WAIT(WRITTEN, 0x01370008, AirToGround_01)                                                     \
  WAIT(WRITTEN, 0x01370009, AirToGround_02)                                                     \
  WAIT(WRITTEN, 0x0137000a, AirToGround_03)                                                     \
  WAIT(RETURN, 0x0137000b, AirToGround_04, EReturn)                                             \
  PROCEDURE(WRITTEN, 0x0137000c, -1, GroundToAir)                                               \
  WAIT(WRITTEN, 0x0137000d, GroundToAir_01)                                                     \
  WAIT(WRITTEN, 0x0137000e, GroundToAir_02)                                                     \
  WAIT(WRITTEN, 0x0137000f, GroundToAir_03)                                                     \
  WAIT(RETURN, 0x01370010, GroundToAir_04, EReturn)                                             \
  PROCEDURE(WRITTEN, 0x01370011, CEnemyBase::StateAttackEnemy, AttackEnemy)                     \
  WAIT(RETURNED, 0x01370012, AttackEnemy_01, StateAttackEnemy_09)                               \
  WAIT(RETURNED, 0x01370013, AttackEnemy_02, StateAttackEnemy_09)                               \
  WAIT(PASS_ON, 0x01370014, AttackEnemy_03)                                                     \
  WAIT(PASS_ON, 0x01370015, AttackEnemy_04)                                                     \
  WAIT(PASS_ON, 0x01370016, AttackEnemy_05)                                                     \
  WAIT(PASS_ON, 0x01370017, AttackEnemy_06)                                                     \
  WAIT(PASS_ON, 0x01370018, AttackEnemy_07)                                                     \
  WAIT(PASS_ON, 0x01370019, AttackEnemy_08)                                                     \
  WAIT(GOTO, 0x0137001a, AttackEnemy_09, CEnemyBase::StateAttackEnemy, EVoid)                   \
  PROCEDURE(WRITTEN, 0x0137001b, CEnemyBase::StateHit, Hit)                                     \
  PROCEDURE(WRITTEN, 0x0137001c, CEnemyBase::StateFire, Fire)                                   \
  PROCEDURE(WRITTEN, 0x0137001d, CEnemyBase::StateDeath, Death)                                 \
  PROCEDURE(WRITTEN, 0x0137001e, CEnemyBase::StateMainLoop, MainLoop)                           \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                               \
  PROCEDURE(WRITTEN, 0x0137001f, -1, GroundHit)                                                 \
  PROCEDURE(WRITTEN, 0x01370020, -1, GroundFire)                                                \
  PROCEDURE(WRITTEN, 0x01370021, -1, FlyHit)                                                    \
  PROCEDURE(WRITTEN, 0x01370022, -1, FlyFire)
// clang-format on

class VARDEX_API CEnemyFly : public CEnemyBase {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x13701,
  };

  // Properties, in table order. The airborne counterparts carry the number of the enemy base's property they
  // stand in for.
  EnemyFlyType m_EeftType{};
  BOOL m_bInAir{};
  BOOL m_bAirAttack{};
  BOOL m_bStartInAir{};
  FLOAT m_fFlyTakeOffSpeed{};
  FLOAT m_fFlyLandingSpeed{};
  FLOAT m_fFlyClimbMin{};
  FLOAT m_fFlyClimbMax{};
  FLOAT m_fFlyHeight{};
  FLOAT m_fFlyWalkSpeed{};
  ANGLE m_aFlyWalkRotateSpeed{};
  FLOAT m_fFlyAttackRunSpeed{};
  ANGLE m_aFlyAttackRotateSpeed{};
  FLOAT m_fFlyCloseRunSpeed{};
  ANGLE m_aFlyCloseRotateSpeed{};
  FLOAT m_fFlyAttackDistance{};
  FLOAT m_fFlyCloseDistance{};
  FLOAT m_fFlyAttackFireTime{};
  FLOAT m_fFlyCloseFireTime{};
  FLOAT m_fFlyStopDistance{};
  FLOAT m_fFlyIgnoreRange{};
  FLOAT m_fFlyLockOnEnemyTime{};
  BOOL m_bInitInAir{};

  CEnemyFly();
  ~CEnemyFly() override;
  void SetDefaultProperties() override;

  // --- what the flyer changes of the enemy base ---
  FLOAT &GetPropA(FLOAT &fProperty) override;
  FLOAT3D PlayerDestinationPos() override;
  ULONG SetDesiredMovement() override;
  void StartPathFinding() override;
  BOOL CanHitEnemy(CEntity *penTarget, FLOAT fCosAngle) override;
  void AdjustDifficulty() override;

  // --- what concrete flyers replace: the landing and take-off animations give how long to wait for them ---
  virtual FLOAT AirToGroundAnim();
  virtual FLOAT GroundToAirAnim();
  virtual void ChangeCollisionToAir();
  virtual void ChangeCollisionToGround();

  // The start state from "Type".
  void SetEntityPosition();

  VX_STATE_MEMBERS(CEnemyFly_STATES);

private:
  void SetGroundPhysics();
  void SetAirPhysics();
};
VX_DECLARE_CLASS_RECORD(CEnemyFly);
