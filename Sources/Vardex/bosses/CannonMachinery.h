#pragma once
// What the rotating and the static cannon share: the start, the search for a player in the line of fire, the
// pitch chosen by range, the barrel's turn, the iron ball's launch, the damage filter and the death with its
// credit and its debris. Each cannon keeps its own tables and states and calls these for the common steps.
#include "common/EngineFlags.h"
#include "common/EntityFrame.h"
#include "common/EntityInfo.h"
#include "enemy_ai/EnemyBase.h"

#include <Engine/Math/Matrix.h>

#include <initializer_list>
#include <optional>
#include <span>

namespace CannonMachinery {

// The watch cycle, the start delay and the rest at a reversal of the sweep.
constexpr TIME WatchPeriod = 0.2f;
constexpr TIME StartDelay = 0.05f;
constexpr TIME ReversalRest = 0.5f;
// The barrel always turns at this rate, and not at all for less than the tolerance.
constexpr ANGLE BarrelTurnSpeed = 45.0f;
constexpr ANGLE PitchTolerance = 5.0f;
// Bullet hits above this amount count half.
constexpr FLOAT BulletHalvingThreshold = 100.0f;
// A wooden body, heavy, aimed at a metre up.
inline const EntityInfo eiCannon = {EIBT_WOOD, 10000.0f, {0.0f, 3.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};

// What both cannons answer alike: their wooden body, bullet hits above the threshold at half, staying on the
// movers after each move (their turning parts are drawn between ticks), and the kill text. It holds what
// both keep: the component ids of the parts they share, and the properties of the machine (each cannon's
// own table gives their ids and order) with their defaults.
class VARDEX_API CCannonBody : public CEnemyBase {
public:
  enum CommonComponent : ULONG {
    CLASS_BASE = 0x15901,
    CLASS_BASIC_EFFECT = 0x15902,
    CLASS_PROJECTILE = 0x15903,
    CLASS_CANNON_BALL = 0x15904,
    MODEL_TURRET = 0x1590A,
    TEXTURE_TURRET = 0x15914,
    MODEL_DEBRIS_BALL = 0x15923,
    TEXTURE_DEBRIS_BALL = 0x15924,
    SOUND_FIRE = 0x15932,
  };

  FLOAT m_fHealth{};
  RANGE m_fFiringRangeClose{};
  RANGE m_fFiringRangeFar{};
  FLOAT m_fCannonSize{};
  FLOAT m_fMaxPitch{};
  FLOAT m_fViewAngle{};
  BOOL m_bActive{};
  ANGLE3D m_aBarrelRotateSpeed{};
  FLOAT m_fEnemyDistance{};
  FLOAT m_fWantedPitch{};
  FLOAT3D m_vFiringOffset{};
  FLOAT3D m_vAimPoint{};
  ANGLE3D m_aBarrelLast{};
  ANGLE3D m_aBarrel{};

  // The shared properties' defaults, then the enemy base's.
  void SetDefaultProperties() override;
  // The enemy base's, then the debris models given, the ball's debris texture, the fire sound and the ball.
  void PrecacheCannon(std::initializer_list<ULONG> aidDebrisModels);
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  void PostMoving() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
};

// The ranges and pitch limits of one cannon.
struct PitchRule {
  FLOAT pr_fCloseRange;
  FLOAT pr_fFarRange;
  ANGLE pr_aMaxPitch;
  // The highest pitch between the close and the far range.
  ANGLE pr_aClampHigh;
};
// The barrel's pitch for a player: vToPlayer runs from the muzzle (cannon position plus firing offset) to
// the player, vFront is the barrel's heading as a direction, vUp the cannon's up axis. None beyond the far
// range.
VARDEX_API std::optional<ANGLE> WantedPitch(const FLOAT3D &vToPlayer, const FLOAT3D &vFront,
                                            const FLOAT3D &vUp, FLOAT fDistance, const PitchRule &pr);

// The pitch for the cannon's enemy, seen from the muzzle, and the point the shot is aimed at (the enemy's
// position); none without an enemy or beyond the far range.
VARDEX_API std::optional<ANGLE> AimAt(CEnemyBase &en, FLOAT fEnemyDistance, const FLOAT3D &vFiringOffset,
                                      const FLOATmatrix3D &mSweep, const PitchRule &pr, FLOAT3D &vAimPoint);
// No turn: a fixed cannon's sweep.
VARDEX_API const FLOATmatrix3D &IdentityMatrix();

// Main's common part: the body, flags and framework fields; the health and range fix-ups. fFireTime is the
// pause the cannon keeps between attacks.
VARDEX_API void SetUpCannon(CEnemyBase &en, FLOAT &fHealth, FLOAT fCloseRange, FLOAT &fFarRange,
                            FLOAT fFireTime, FLOAT fScore, FLOAT fSize);

// Whether the player stands in front of the sweep direction and within the view angle of the vertical plane
// through it. mSweep turns the cannon's own axes into the sweep's (the unit matrix for a fixed cannon).
VARDEX_API BOOL IsInLineOfFire(const CEntity &enCannon, CEntity *penPlayer, const FLOATmatrix3D &mSweep,
                               ANGLE aViewAngle);
// The first player slot whose player is nearer than the far range, in the line of fire and in plain sight.
VARDEX_API CEntity *FindPlayerInSight(CEnemyBase &en, FLOAT fFarRange, const FLOATmatrix3D &mSweep,
                                      ANGLE aViewAngle);
// A found player the cannon may attack: alive and not being removed.
VARDEX_API BOOL MayAttack(const CEntity *penPlayer);

// The front of the barrel's heading in absolute space, and the cannon's up axis.
VARDEX_API FLOAT3D SweepFront(const CEntity &enCannon, const FLOATmatrix3D &mSweep);
VARDEX_API FLOAT3D CannonUp(const CEntity &enCannon);

// Starts the barrel toward the wanted pitch: the time the turn takes, or none when it is within the
// tolerance and the barrel stays.
VARDEX_API std::optional<TIME> StartBarrelTurn(ANGLE3D &aBarrelRotateSpeed, ANGLE aWanted,
                                               ANGLE aBarrelPitch);

// The iron ball thrown from the muzzle at the pitch, with the speed that lands it where the player stood.
VARDEX_API CEntity *FireCannonBall(CEnemyBase &en, ULONG idCannonBallClass, CEntity *penPlayer,
                                   const FLOAT3D &vFiringOffset, const FLOAT3D &vAimPoint, ANGLE aPitch);

// Bullet hits above the threshold count half.
VARDEX_API FLOAT ReducedDamage(DamageType dmtType, FLOAT fAmount);

// The death's credit: score, kill and computer message to the killer, the death target and the spawner.
VARDEX_API void CreditDeath(CEnemyBase &en, const CEntityEvent &eeDeath);

// One piece of the blown-up cannon.
struct CannonDebris {
  ULONG cd_idModel;
  ULONG cd_idTexture;
  // The piece's size as a share of the cannon's size.
  FLOAT cd_fSizeShare;
};
// The debris launch speed: the damage's push beyond the blow-up amount, softened, and the upward kick. A
// push that leaves nothing beyond the amount (none at all, or exactly the amount) gives the kick alone.
VARDEX_API FLOAT3D BlowUpSpeed(const FLOAT3D &vDamageSum, FLOAT fBlowUpAmount, FLOAT fUpKick);
// The wooden debris, the two explosions, and the cannon left an editor model without physics.
VARDEX_API void BlowUpCannon(CEnemyBase &en, FLOAT fKickBase, FLOAT fSize, std::span<const CannonDebris> acd,
                             ULONG idBasicEffectClass);

// --- the waits both cannons keep alike ---
// Active: the watch loop is called at the start; a deactivation and the death leave it from wherever it is.
VARDEX_API BOOL ActiveWait(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState, SLONG slMainLoop,
                           SLONG slInactive, SLONG slDie);
// Inactive: only the activation and the death are acted on; every other event is kept.
VARDEX_API BOOL InactiveWait(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState, SLONG slActive,
                             SLONG slDie);
// Calls the procedure at the start and goes on to the next state at the EReturn it ends with.
VARDEX_API BOOL CallThenGoOn(CRationalEntity &en, const CEntityEvent &ee, SLONG slThisState,
                             SLONG slProcedure, SLONG slNextState);

// The orientation of an attachment for this frame, between its last and its current angles.
VARDEX_API void LerpAttachment(CModelObject *pmo, INDEX iAttachment, const ANGLE3D &aLast,
                               const ANGLE3D &aNow);
// Where an attachment hangs on its model: its position's place in the model and its own offset; the origin
// when the model has no such attachment.
VARDEX_API FLOAT3D AttachmentPosition(const CModelObject *pmo, INDEX iAttachment);
// One tick of an attachment's turn: the last angles kept, the speed added.
VARDEX_API void AdvanceAngles(ANGLE3D &aLast, ANGLE3D &aNow, const ANGLE3D &aSpeed);

} // namespace CannonMachinery
