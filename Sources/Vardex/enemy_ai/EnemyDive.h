#pragma once
// The base of enemies that move in liquid as well as (or instead of) on the ground: an in-liquid set of
// speeds, distances and attack times, movement in the enemy's vertical plane while in liquid, and separate
// attacks for the two media. It changes medium in its movement step, from the engine's immersion data.
#include "enemy_ai/EnemyBase.h"

// Where the enemy may be.
enum EnemyDiveType : INDEX {
  EDT_GROUND_ONLY = 0,
  EDT_DIVE_ONLY = 1,
  EDT_GROUND_DIVE = 2,
};
VX_DECLARE_ENUM(EnemyDiveType);

// Diving enemy states, in table order.
// clang-format off
#define CEnemyDive_STATES(PROCEDURE, WAIT)                                 \
  PROCEDURE(WRITTEN, 0x01390000, CEnemyBase::StateHit, Hit)               \
  PROCEDURE(WRITTEN, 0x01390001, CEnemyBase::StateFire, Fire)             \
  PROCEDURE(WRITTEN, 0x01390002, CEnemyBase::StateMainLoop, MainLoop)     \
  PROCEDURE(WRITTEN, 1, -1, Main)                                         \
  PROCEDURE(WRITTEN, 0x01390003, -1, GroundHit)                           \
  PROCEDURE(WRITTEN, 0x01390004, -1, GroundFire)                          \
  PROCEDURE(WRITTEN, 0x01390005, -1, DiveHit)                             \
  PROCEDURE(WRITTEN, 0x01390006, -1, DiveFire)
// clang-format on

class VARDEX_API CEnemyDive : public CEnemyBase {
public:
  enum Component : ULONG {
    CLASS_BASE = 0x13901,
  };

  // Properties, in table order. The in-liquid counterparts carry the number of the enemy base's property
  // they stand in for.
  EnemyDiveType m_EedtType{};
  BOOL m_bInLiquid{};
  FLOAT m_fDiveWalkSpeed{};
  ANGLE m_aDiveWalkRotateSpeed{};
  FLOAT m_fDiveAttackRunSpeed{};
  ANGLE m_aDiveAttackRotateSpeed{};
  FLOAT m_fDiveCloseRunSpeed{};
  ANGLE m_aDiveCloseRotateSpeed{};
  FLOAT m_fDiveAttackDistance{};
  FLOAT m_fDiveCloseDistance{};
  FLOAT m_fDiveAttackFireTime{};
  FLOAT m_fDiveCloseFireTime{};
  FLOAT m_fDiveStopDistance{};
  FLOAT m_fDiveIgnoreRange{};
  FLOAT m_fDiveLockOnEnemyTime{};

  CEnemyDive();
  ~CEnemyDive() override;
  void SetDefaultProperties() override;

  // The engine's move, then the change of medium.
  void PostMoving() override;

  // --- what the diver changes of the enemy base ---
  FLOAT &GetPropA(FLOAT &fProperty) override;
  ULONG SetDesiredMovement() override;
  // A diver never searches markers, in liquid or on the ground.
  void StartPathFinding() override;
  BOOL CanHitEnemy(CEntity *penTarget, FLOAT fCosAngle) override;
  BOOL MayMoveToAttack() override;
  void AdjustDifficulty() override;

  // --- what concrete divers replace ---
  virtual void ChangeCollisionToLiquid();
  virtual void ChangeCollisionToGround();

  // The start state from "Type" and "In liquid".
  void SetEntityPosition();

  VX_STATE_MEMBERS(CEnemyDive_STATES);

private:
  void ChangeMedium();
};
VX_DECLARE_CLASS_RECORD(CEnemyDive);
