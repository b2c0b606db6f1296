#pragma once
// A placed model (a vent, a lava source) that throws projectiles: while active it erupts one every "Er Spawn
// time" in a random direction within a cone around its facing, and each trigger shoots one at the cause,
// straight or on a ballistic arc that leads a moving target. Each projectile's model takes the eruptor's
// stretch, with an optional random part per axis.
#include "presentation/ModelHolder2.h"
#include "projectiles/Projectile.h"

// Eruptor states, in table order: the active wait that runs the loop, the inactive wait, the loop (the
// spawn time, a random eruption, the extra wait), and Main with the wait that takes triggers.
// clang-format off
#define CEruptor_STATES(PROCEDURE, WAIT)                      \
  PROCEDURE(WRITTEN, 0x00d50000, -1, Active)                  \
  WAIT(WRITTEN, 0x00d50001, Active_01)                        \
  WAIT(RETURN, 0x00d50002, Active_02, EReturn)                \
  PROCEDURE(WRITTEN, 0x00d50003, -1, Inactive)                \
  WAIT(WRITTEN, 0x00d50004, Inactive_01)                      \
  WAIT(RETURN, 0x00d50005, Inactive_02, EReturn)              \
  PROCEDURE(WRITTEN, 0x00d50006, -1, EruptLoop)               \
  WAIT(TIMER, 0x00d50007, EruptLoop_01, StateEruptLoop_02)    \
  WAIT(WRITTEN, 0x00d50008, EruptLoop_02)                     \
  WAIT(TIMER, 0x00d50009, EruptLoop_03, StateEruptLoop_04)    \
  WAIT(GOTO, 0x00d5000a, EruptLoop_04, StateEruptLoop_05)     \
  WAIT(GOTO, 0x00d5000b, EruptLoop_05, StateEruptLoop_06)     \
  WAIT(WRITTEN, 0x00d5000c, EruptLoop_06)                     \
  WAIT(RETURN, 0x00d5000d, EruptLoop_07, EReturn)             \
  PROCEDURE(WRITTEN, 1, -1, Main)                             \
  WAIT(WRITTEN, 0x00d5000e, Main_01)                          \
  WAIT(GOTO, 0x00d5000f, Main_02, StateMain_03)               \
  WAIT(WRITTEN, 0x00d50010, Main_03)
// clang-format on

// A shot on a ballistic arc: the heading and speed that reach a target moving at a constant velocity under
// its own gravity, launched at a fixed pitch.
struct EruptorArcShot {
  ANGLE as_aHeading;
  FLOAT as_fSpeed;
};
// Launched from vFrom at the pitch (degrees) at a target at vTarget moving with vVelocity, pulled along
// vGravityDir with fGravity. None when no finite speed reaches it: the target too high for the pitch (or the
// pitch not upward), or no pull.
VARDEX_API bool SolveArcShot(const FLOAT3D &vFrom, ANGLE aPitch, const FLOAT3D &vTarget,
                             const FLOAT3D &vVelocity, const FLOAT3D &vGravityDir, FLOAT fGravity,
                             EruptorArcShot &as);

class VARDEX_API CEruptor : public CModelHolder2 {
public:
  static constexpr ULONG ClassId = 213;
  enum Component : ULONG {
    CLASS_PROJECTILE = 0xD501,
  };

  // Properties, in table order.
  FLOAT m_fStretchAllErupt{};
  FLOAT m_fStretchXErupt{};
  FLOAT m_fStretchYErupt{};
  FLOAT m_fStretchZErupt{};
  BOOL m_bRandomStretchErupt{};
  FLOAT m_fStretchHeightErupt{};
  FLOAT m_fStretchWidthErupt{};
  FLOAT m_fStretchDepthErupt{};
  FLOAT m_fAngle{};
  FLOAT m_fMaxSpeed{};
  FLOAT m_fMinSpeed{};
  FLOAT m_fTime{};
  FLOAT m_fRandomWait{};
  ProjectileType m_ptType{};
  BOOL m_bShootInArc{};
  FLOAT m_fProjectileStretch{};

  CEruptor();
  ~CEruptor() override;
  void SetDefaultProperties() override;
  void Precache() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;

  // Keeps the designer's values where they make sense.
  void RepairProperties();
  // One projectile at the placement and speed, stretched as the eruptor says.
  void LaunchEruption(const CPlacement3D &pl, FLOAT fSpeed);
  // One projectile in a random direction within the cone, at a random speed.
  void EruptRandom();
  // One projectile at the target, straight or on an arc, when the cone lets it.
  void ShootAtTarget(CEntity *penTarget);

  VX_STATE_MEMBERS(CEruptor_STATES);

private:
  // A speed between the least and the most, drawn.
  FLOAT RandomSpeed();
};
VX_DECLARE_CLASS_RECORD(CEruptor);
