#pragma once
// The common base of every enemy and boss: the data all enemies share, their senses, and the virtual
// interface and replaceable states through which a concrete enemy gives its animations, sounds and attacks.
// The record, lifecycle and engine overrides are in EnemyBase.cpp, the senses in EnemyBaseSenses.cpp, the
// fuss list in EnemyBaseFuss.cpp, crushing in EnemyBaseCrush.cpp, a regular enemy's set-up in
// EnemyBaseSetup.cpp, the attack loop and ballistics in EnemyBaseAttack.cpp, damage and death in
// EnemyBaseDamage.cpp and the behaviour machine in EnemyBaseBehaviour.cpp.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "enemy_ai/EnemySetup.h"
#include "projectiles/Projectile.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Sound/SoundObject.h>
#include <Engine/World/Damage.h>

class CWatcher;
class CMusicHolder;

#define EVENTCODE_ERestartAttack 0x01360000
#define EVENTCODE_EReconsiderBehavior 0x01360001
#define EVENTCODE_EForceWound 0x01360002

// Restart the current attack; the enemy answers with EReconsiderBehavior to itself.
class VARDEX_API ERestartAttack : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ERestartAttack);
};
VX_DECLARE_EVENT_HELPERS(ERestartAttack);

// Choose the behaviour again from scratch.
class VARDEX_API EReconsiderBehavior : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EReconsiderBehavior);
};
VX_DECLARE_EVENT_HELPERS(EReconsiderBehavior);

// Play the wound reaction now, as if damaged by nothing.
class VARDEX_API EForceWound : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EForceWound);
};
VX_DECLARE_EVENT_HELPERS(EForceWound);

// How firmly the target is held: a hard target (from a touch or damage) replaces a soft one (from a trigger,
// a sound or the watcher), and only a forced switch replaces a hard one.
enum TargetType : INDEX {
  TT_NONE = 0,
  TT_SOFT = 1,
  TT_HARD = 2,
};
VX_DECLARE_ENUM(TargetType);

// What the destination stands for.
enum DestinationType : INDEX {
  DT_PLAYERCURRENT = 0,
  DT_PLAYERSPOTTED = 1,
  DT_PATHTEMPORARY = 2,
  DT_PATHPERSISTENT = 3,
};
VX_DECLARE_ENUM(DestinationType);

// Enemy base states, in table order. The wait blocks a procedure does not use pass every event on.
// clang-format off
#define CEnemyBase_STATES(PROCEDURE, WAIT)                                                      \
  PROCEDURE(WRITTEN, 0x01360003, -1, MoveToDestination)                                         \
  WAIT(WRITTEN, 0x01360004, MoveToDestination_01)                                               \
  WAIT(WRITTEN, 0x01360005, MoveToDestination_02)                                               \
  WAIT(GOTO, 0x01360006, MoveToDestination_03, StateMoveToDestination_01)                       \
  WAIT(RETURN, 0x01360007, MoveToDestination_04, EReturn)                                       \
  PROCEDURE(WRITTEN, 0x01360008, -1, MoveToRandomPatrolPosition)                                \
  WAIT(RETURNED, 0x01360009, MoveToRandomPatrolPosition_01, StateMoveToRandomPatrolPosition_02) \
  WAIT(RETURN, 0x0136000a, MoveToRandomPatrolPosition_02, EReturn)                              \
  PROCEDURE(WRITTEN, 0x0136000b, -1, DoPatrolling)                                              \
  WAIT(WRITTEN, 0x0136000c, DoPatrolling_01)                                                    \
  WAIT(TIMER, 0x0136000d, DoPatrolling_02, StateDoPatrolling_03)                                \
  WAIT(WRITTEN, 0x0136000e, DoPatrolling_03)                                                    \
  WAIT(RETURNED, 0x0136000f, DoPatrolling_04, StateDoPatrolling_05)                             \
  WAIT(GOTO, 0x01360010, DoPatrolling_05, StateDoPatrolling_01)                                 \
  WAIT(RETURN, 0x01360011, DoPatrolling_06, EReturn)                                            \
  PROCEDURE(WRITTEN, 0x01360012, -1, BeIdle)                                                    \
  WAIT(WRITTEN, 0x01360013, BeIdle_01)                                                          \
  WAIT(TIMER, 0x01360014, BeIdle_02, StateBeIdle_03)                                            \
  WAIT(WRITTEN, 0x01360015, BeIdle_03)                                                          \
  WAIT(PASS_ON, 0x01360016, BeIdle_04)                                                          \
  PROCEDURE(WRITTEN, 0x01360017, -1, ReturnToStartPosition)                                     \
  PROCEDURE(WRITTEN, 0x01360018, -1, MoveThroughMarkers)                                        \
  WAIT(WRITTEN, 0x01360019, MoveThroughMarkers_01)                                              \
  WAIT(RETURNED, 0x0136001a, MoveThroughMarkers_02, StateMoveThroughMarkers_03)                 \
  WAIT(WRITTEN, 0x0136001b, MoveThroughMarkers_03)                                              \
  WAIT(WRITTEN, 0x0136001c, MoveThroughMarkers_04)                                              \
  WAIT(GOTO, 0x0136001d, MoveThroughMarkers_05, StateMoveThroughMarkers_06)                     \
  WAIT(WRITTEN, 0x0136001e, MoveThroughMarkers_06)                                              \
  WAIT(TIMER, 0x0136001f, MoveThroughMarkers_07, StateMoveThroughMarkers_08)                    \
  WAIT(WRITTEN, 0x01360020, MoveThroughMarkers_08)                                              \
  WAIT(TIMER, 0x01360021, MoveThroughMarkers_09, StateMoveThroughMarkers_10)                    \
  WAIT(WRITTEN, 0x01360022, MoveThroughMarkers_10)                                              \
  WAIT(GOTO, 0x01360023, MoveThroughMarkers_11, StateMoveThroughMarkers_01)                     \
  WAIT(RETURN, 0x01360024, MoveThroughMarkers_12, EReturn)                                      \
  PROCEDURE(WRITTEN, 0x01360025, -1, NewEnemySpotted)                                           \
  WAIT(WRITTEN, 0x01360026, NewEnemySpotted_01)                                                 \
  WAIT(WRITTEN, 0x01360027, NewEnemySpotted_02)                                                 \
  WAIT(PASS_ON, 0x01360028, NewEnemySpotted_03)                                                 \
  PROCEDURE(WRITTEN, 0x01360029, -1, StopAttack)                                                \
  PROCEDURE(WRITTEN, 0x0136002a, -1, InitializeAttack)                                          \
  PROCEDURE(WRITTEN, 0x0136002b, -1, AttackEnemy)                                               \
  WAIT(RETURNED, 0x0136002c, AttackEnemy_01, StateAttackEnemy_02)                               \
  WAIT(WRITTEN, 0x0136002d, AttackEnemy_02)                                                     \
  WAIT(RETURNED, 0x0136002e, AttackEnemy_03, StateAttackEnemy_02)                               \
  WAIT(WRITTEN, 0x0136002f, AttackEnemy_04)                                                     \
  WAIT(WRITTEN, 0x01360030, AttackEnemy_05)                                                     \
  WAIT(PASS_ON, 0x01360031, AttackEnemy_06)                                                     \
  WAIT(PASS_ON, 0x01360032, AttackEnemy_07)                                                     \
  WAIT(PASS_ON, 0x01360033, AttackEnemy_08)                                                     \
  PROCEDURE(WRITTEN, 0x01360034, -1, PerformAttack)                                             \
  WAIT(WRITTEN, 0x01360035, PerformAttack_01)                                                   \
  WAIT(WRITTEN, 0x01360036, PerformAttack_02)                                                   \
  WAIT(RETURNED, 0x01360037, PerformAttack_03, StatePerformAttack_01)                           \
  WAIT(PASS_ON, 0x01360038, PerformAttack_04)                                                   \
  PROCEDURE(WRITTEN, 0x01360039, -1, FireOrHit)                                                 \
  WAIT(WRITTEN, 0x0136003a, FireOrHit_01)                                                       \
  WAIT(WRITTEN, 0x0136003b, FireOrHit_02)                                                       \
  WAIT(PASS_ON, 0x0136003c, FireOrHit_03)                                                       \
  WAIT(PASS_ON, 0x0136003d, FireOrHit_04)                                                       \
  WAIT(PASS_ON, 0x0136003e, FireOrHit_05)                                                       \
  WAIT(PASS_ON, 0x0136003f, FireOrHit_06)                                                       \
  WAIT(PASS_ON, 0x01360040, FireOrHit_07)                                                       \
  WAIT(PASS_ON, 0x01360041, FireOrHit_08)                                                       \
  PROCEDURE(WRITTEN, 0x01360042, -1, Hit)                                                       \
  PROCEDURE(WRITTEN, 0x01360043, -1, Fire)                                                      \
  PROCEDURE(WRITTEN, 0x01360044, -1, LockOnEnemy)                                               \
  WAIT(WRITTEN, 0x01360045, LockOnEnemy_01)                                                     \
  WAIT(WRITTEN, 0x01360046, LockOnEnemy_02)                                                     \
  WAIT(PASS_ON, 0x01360047, LockOnEnemy_03)                                                     \
  WAIT(PASS_ON, 0x01360048, LockOnEnemy_04)                                                     \
  PROCEDURE(WRITTEN, 0x01360049, -1, ChargeHitEnemy)                                            \
  WAIT(WRITTEN, 0x0136004a, ChargeHitEnemy_01)                                                  \
  WAIT(WRITTEN, 0x0136004b, ChargeHitEnemy_02)                                                  \
  WAIT(WRITTEN, 0x0136004c, ChargeHitEnemy_03)                                                  \
  WAIT(PASS_ON, 0x0136004d, ChargeHitEnemy_04)                                                  \
  WAIT(PASS_ON, 0x0136004e, ChargeHitEnemy_05)                                                  \
  PROCEDURE(WRITTEN, 0x0136004f, -1, BeWounded)                                                 \
  WAIT(TIMER, 0x01360050, BeWounded_01, StateBeWounded_02)                                      \
  WAIT(RETURN, 0x01360051, BeWounded_02, EReturn)                                               \
  PROCEDURE(WRITTEN, 0x01360052, -1, Die)                                                       \
  WAIT(WRITTEN, 0x01360053, Die_01)                                                             \
  WAIT(WRITTEN, 0x01360054, Die_02)                                                             \
  PROCEDURE(WRITTEN, 0x01360055, -1, Death)                                                     \
  WAIT(TIMER, 0x01360056, Death_01, StateDeath_02)                                              \
  WAIT(RETURN, 0x01360057, Death_02, EEnd)                                                      \
  WAIT(WRITTEN, 0x01360058, Death_03)                                                           \
  WAIT(WRITTEN, 0x01360059, Death_04)                                                           \
  WAIT(PASS_ON, 0x0136005a, Death_05)                                                           \
  WAIT(PASS_ON, 0x0136005b, Death_06)                                                           \
  WAIT(PASS_ON, 0x0136005c, Death_07)                                                           \
  WAIT(PASS_ON, 0x0136005d, Death_08)                                                           \
  WAIT(PASS_ON, 0x0136005e, Death_09)                                                           \
  PROCEDURE(WRITTEN, 0x0136005f, -1, DeathSequence)                                             \
  WAIT(WRITTEN, 0x01360060, DeathSequence_01)                                                   \
  WAIT(WRITTEN, 0x01360061, DeathSequence_02)                                                   \
  WAIT(TIMER, 0x01360062, DeathSequence_03, StateDeathSequence_04)                              \
  WAIT(WRITTEN, 0x01360063, DeathSequence_04)                                                   \
  WAIT(TIMER, 0x01360064, DeathSequence_05, StateDeathSequence_06)                              \
  WAIT(WRITTEN, 0x01360065, DeathSequence_06)                                                   \
  WAIT(TIMER, 0x01360066, DeathSequence_07, StateDeathSequence_08)                              \
  WAIT(RETURN, 0x01360067, DeathSequence_08, EEnd)                                              \
  PROCEDURE(WRITTEN, 0x01360068, -1, Active)                                                    \
  WAIT(WRITTEN, 0x01360069, Active_01)                                                          \
  WAIT(PASS_ON, 0x0136006a, Active_02)                                                          \
  PROCEDURE(WRITTEN, 0x0136006b, -1, Inactive)                                                  \
  WAIT(WRITTEN, 0x0136006c, Inactive_01)                                                        \
  WAIT(PASS_ON, 0x0136006d, Inactive_02)                                                        \
  PROCEDURE(WRITTEN, 0x0136006e, -1, PreMainLoop)                                               \
  PROCEDURE(WRITTEN, 0x0136006f, -1, MainLoop)                                                  \
  WAIT(WRITTEN, 0x01360070, MainLoop_01)                                                        \
  WAIT(WRITTEN, 0x01360071, MainLoop_02)                                                        \
  WAIT(WRITTEN, 0x01360072, MainLoop_03)                                                        \
  WAIT(PASS_ON, 0x01360073, MainLoop_04)                                                        \
  PROCEDURE(WRITTEN, 0x01360074, -1, StandardBehavior)                                          \
  WAIT(WRITTEN, 0x01360075, StandardBehavior_01)                                                \
  WAIT(PASS_ON, 0x01360076, StandardBehavior_02)                                                \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CEnemyBase : public CMovableModelEntity {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    CLASS_WATCHER = 0x13601,
    CLASS_PROJECTILE = 0x13602,
    CLASS_DEBRIS = 0x13603,
    CLASS_BASIC_EFFECT = 0x13604,
    CLASS_BLOOD_SPRAY = 0x13605,
    MODEL_FLESH = 0x1360A,
    MODEL_FLESH_APPLE = 0x1360B,
    MODEL_FLESH_BANANA = 0x1360C,
    MODEL_FLESH_BURGER = 0x1360D,
    MODEL_FLESH_LOLLY = 0x1360E,
    MODEL_FLESH_ORANGE = 0x1360F,
    TEXTURE_FLESH_RED = 0x13614,
    TEXTURE_FLESH_GREEN = 0x13615,
    TEXTURE_FLESH_APPLE = 0x13616,
    TEXTURE_FLESH_BANANA = 0x13617,
    TEXTURE_FLESH_BURGER = 0x13618,
    TEXTURE_FLESH_LOLLY = 0x13619,
    TEXTURE_FLESH_ORANGE = 0x1361A,
    MODEL_MACHINE = 0x1361F,
    TEXTURE_MACHINE = 0x13620,
  };

  // Properties, in table order; their ids are kept in saved games and read by other classes. Their defaults
  // are set by SetDefaultProperties alone.
  CEntityPointer m_penWatcher;
  FLOAT3D m_vStartPosition{};
  CEntityPointer m_penEnemy;
  TargetType m_ttTarget{};
  // Rebuilt from the marker by every GetDescription.
  mutable CTString m_strDescription;
  CTString m_strName;
  CSoundObject m_soSound;
  FLOAT3D m_vStartDirection{};
  BOOL m_bOnStartPosition{};
  FLOAT m_fFallHeight{};
  FLOAT m_fStepHeight{};
  RANGE m_fSenseRange{};
  FLOAT m_fViewAngle{};
  FLOAT m_fWalkSpeed{};
  ANGLE m_aWalkRotateSpeed{};
  FLOAT m_fAttackRunSpeed{};
  ANGLE m_aAttackRotateSpeed{};
  FLOAT m_fCloseRunSpeed{};
  ANGLE m_aCloseRotateSpeed{};
  FLOAT m_fAttackDistance{};
  FLOAT m_fCloseDistance{};
  FLOAT m_fAttackFireTime{};
  FLOAT m_fCloseFireTime{};
  FLOAT m_fStopDistance{};
  FLOAT m_fIgnoreRange{};
  FLOAT m_fLockOnEnemyTime{};
  FLOAT m_fBlowUpAmount{};
  INDEX m_iBodyParts{};
  FLOAT m_fDamageWounded{};
  FLOAT3D m_vDamageSum{};
  TIME m_tmLastDamage{};
  BOOL m_bStoneDebris{};
  FLOAT m_fBlowUpStretch{};
  TIME m_fMoveTime{};
  FLOAT3D m_vDesiredPosition{};
  DestinationType m_dtDestination{};
  CEntityPointer m_penPathMarker;
  FLOAT3D m_vPlayerSpotted{};
  TIME m_fMoveFrequency{};
  FLOAT m_fMoveSpeed{};
  ANGLE m_aRotateSpeed{};
  TIME m_fLockStartTime{};
  FLOAT m_fLastEnemyDistance{};
  BOOL m_bFadeOut{};
  TIME m_fFadeStartTime{};
  TIME m_fFadeTime{};
  TIME m_fShootTime{};
  FLOAT m_fDamageLeft{};
  INDEX m_iChargeHitAnimation{};
  FLOAT m_fChargeHitDamage{};
  FLOAT m_fChargeHitAngle{};
  FLOAT m_fChargeHitSpeed{};
  CEntityPointer m_penSpawner;
  CEntityPointer m_penDeathTarget;
  EventEType m_eetDeathType{};
  BOOL m_bTemplate{};
  RANGE m_fAttackRadius{};
  COLOR m_colColor{};
  BOOL m_bDeaf{};
  BOOL m_bBlind{};
  TIME m_tmGiveUp{};
  TIME m_tmReflexMin{};
  TIME m_tmReflexMax{};
  FLOAT m_fActivityRange{};
  BOOL m_bApplyRandomStretch{};
  FLOAT m_fRandomStretchFactor{};
  FLOAT m_fStretchMultiplier{};
  FLOAT m_fRandomStretchMultiplier{};
  CEntityPointer m_penMarker;
  CEntityPointer m_penMainMusicHolder;
  TIME m_tmLastFussTime{};
  // A float despite its prefix: the points the killer receives.
  FLOAT m_iScore{};
  FLOAT m_fMaxHealth{};
  BOOL m_bBoss{};
  TIME m_fSpiritStartTime{};
  TIME m_tmSpraySpawned{};
  FLOAT m_fSprayDamage{};
  CEntityPointer m_penSpray;
  FLOAT m_fMaxDamageAmmount{};
  FLOAT3D m_vLastStain{};
  SprayParticlesType m_sptType{};
  CEntityPointer m_penTacticsHolder;
  BOOL m_bTacticActive{};
  TIME m_tmTacticsActivation{};
  FLOAT3D m_vTacticsStartPosition{};
  FLOAT m_fTacticVar1{};
  FLOAT m_fTacticVar2{};
  FLOAT m_fTacticVar3{};
  FLOAT m_fTacticVar4{};
  FLOAT m_fTacticVar5{};
  BOOL m_bTacticsStartOnSense{};
  COLOR m_colBurning{};
  BOOL m_bResizeAttachments{};
  CEntityPointer m_penPredictionPair;

  // Not saved: the time the prediction runs to.
  TIME m_tmPredictionTime = 0.0f;

  CEnemyBase();
  ~CEnemyBase() override;
  void SetDefaultProperties() override;

  // --- engine overrides (EnemyBase.cpp, EnemyBaseFuss.cpp) ---
  void Copy(CEntity &enOther, ULONG ulFlags) override;
  // Re-joins the music holder's fuss list, which is not saved.
  void Read_t(CTStream *pstr) override;
  // Debris, effects and classes every enemy may spawn; a derived class calls it first.
  void Precache() override;
  void ChecksumForSync(ULONG &ulCRC, INDEX iExtensiveSyncCheck) override;
  void DumpSync_t(CTStream &strm, INDEX iExtensiveSyncCheck) override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  // "->" and the marker's name, or "-><none>"; kept in the description property too.
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;
  void SetPredictionTime(TIME tmAdvance) override;
  TIME GetPredictionTime() override;
  void AddDependentsToPrediction() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;
  // Crushes the props it touches, then hands every event on (EnemyBaseCrush.cpp).
  BOOL HandleEvent(const CEntityEvent &ee) override;
  // Scaled by body and session, with blood, knock-back and the blow-up share (EnemyBaseDamage.cpp).
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  // The designer's colour, the fade of a dead body, the pulsing opacity, burn darkening
  // (EnemyBaseDamage.cpp).
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void RenderParticles() override;

  // --- the enemy interface: what concrete enemies override ---
  virtual CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath);
  // Health of what the enemy crushes by touching it; 0 crushes nothing.
  virtual FLOAT GetCrushHealth();
  virtual BOOL CountAsKill();
  // The enemies the level's count holds for this one: itself, and what it carries.
  virtual INDEX EnemiesCounted() const;
  virtual BOOL ForcesCannonballToExplode();
  // The property itself; the flying and diving variants give their airborne or in-liquid counterpart.
  virtual FLOAT &GetPropA(FLOAT &fProperty);
  // Within this distance the enemy keeps its target rather than switch to another player.
  virtual FLOAT GetThreatDistance();
  virtual FLOAT3D PlayerDestinationPos();
  // The computer message the killer receives when the game asks for one; none in the base.
  virtual const CTFileName &GetComputerMessageName() const;
  virtual void SizeModel();
  virtual FLOAT GetAttackMoveFrequency(FLOAT fEnemyDistance);
  virtual void SetSpeedsToDesiredPosition(const FLOAT3D &vPosDelta, FLOAT fPosDist, BOOL bGoingToPlayer);
  virtual void MovementAnimation(ULONG ulFlags);
  virtual ULONG SetDesiredMovement();
  virtual void StartPathFinding();
  virtual void FindNextPathMarker();
  virtual void ApplyTactics(FLOAT3D &vDesiredPos);
  virtual BOOL CanHitEnemy(CEntity *penTarget, FLOAT fCosAngle);
  virtual BOOL MayMoveToAttack();
  virtual BOOL ShouldBlowUp();
  virtual void BlowUp();
  virtual void LeaveStain(BOOL bGrow);
  virtual void AdjustDifficulty();
  virtual void StandingAnim();
  virtual void StandingAnimFight();
  virtual void WalkingAnim();
  virtual void RunningAnim();
  virtual void RotatingAnim();
  virtual void ChargeAnim();
  // Start a wound or death animation and give its number, whose length the base waits.
  virtual INDEX AnimForDamage(FLOAT fDamage);
  virtual void BlowUpNotify();
  virtual INDEX AnimForDeath();
  // The dust cloud's size and delay at death; -1: no dust.
  virtual FLOAT WaitForDust(FLOAT3D &vStretch);
  virtual void DeathNotify();
  virtual void IdleSound();
  virtual void SightSound();
  virtual void WoundSound();
  virtual void DeathSound();
  virtual FLOAT GetLockRotationSpeed();
  virtual void EnemyPostInit();

  // --- targets and senses (EnemyBaseSenses.cpp) ---
  CWatcher *GetWatcher() const;
  // A live entity derived from the player class.
  BOOL IsValidForEnemy(CEntity *penPlayer) const;
  void SetTargetNone();
  // Each returns true when the target changed; taking the same entity again still sets the type.
  BOOL SetTargetSoft(CEntity *penPlayer);
  BOOL SetTargetHard(CEntity *penPlayer);
  BOOL SetTargetHardForce(CEntity *penPlayer);
  // Switches to another player the watcher sees, unless the session or the nearness of the target forbids.
  void MaybeSwitchToAnotherPlayer();
  FLOAT3D CalcDelta(CEntity *penEntity) const;
  FLOAT CalcDist(CEntity *penEntity) const;
  // The same in the plane across gravity.
  FLOAT3D CalcPlaneDelta(CEntity *penEntity) const;
  FLOAT CalcPlaneDist(CEntity *penEntity) const;
  // Cosine of the angle between a direction and the enemy's facing, in space and in the plane across gravity.
  FLOAT GetFrustumAngle(const FLOAT3D &vDir) const;
  FLOAT GetPlaneFrustumAngle(const FLOAT3D &vDir) const;
  BOOL IsInFrustum(CEntity *penEntity, FLOAT fCosHalfFrustum) const;
  BOOL IsInPlaneFrustum(CEntity *penEntity, FLOAT fCosHalfFrustum) const;
  // Only brushes block the view / any body in between blocks it.
  BOOL IsVisible(CEntity *penEntity);
  BOOL IsVisibleCheckAll(CEntity *penEntity);
  BOOL SeeEntity(CEntity *penEntity, FLOAT fCosAngle);
  BOOL SeeEntityInPlane(CEntity *penEntity, FLOAT fCosAngle);
  BOOL CanAttackEnemy(CEntity *penTarget, FLOAT fCosAngle);
  // No target, a dead or deleted target, or "Give up time" passed since the last fuss.
  BOOL ShouldCeaseAttack();
  // Alarm sounds for the enemies around: the target seen, the enemy wounded.
  void SeeNotify();
  void WoundedNotify(DamageType dmtType);

  // --- crushing props on contact (EnemyBaseCrush.cpp) ---
  // A model holder weaker than the enemy's crush health takes that much damage; true when it did.
  BOOL IfTargetCrushed(CEntity *penOther, const FLOAT3D &vDirection);

  // --- movement and path finding (EnemyBaseMovement.cpp) ---
  void StopRotating();
  void StopTranslating();
  void StopMoving();
  // The distance to the destination in the plane across gravity.
  FLOAT CalcDistanceInPlaneToDestination() const;
  // Without a positive attack radius false; else whether the enemy or its target is near the start.
  BOOL WouldNotLeaveAttackRadius();
  // Start path finding when the chase walks into a wall or would fall; true when a marker is now set.
  BOOL CheckTouchForPathFinding(const ETouch &eTouch);
  BOOL CheckFallForPathFinding(const EWouldFall &eFall);
  // Flyers and swimmers: the translation toward the destination in the enemy's vertical plane, never
  // backward, at the move speed; none when the destination is where the enemy is.
  void SetTranslationInVerticalPlane();

  // --- the attack loop, ballistics and launching (EnemyBaseAttack.cpp) ---
  // The launch speed and the further turn that make a projectile thrown at a fixed angle meet a moving
  // target. Without a solution (no gravity, a target straight above or below) both are 0.
  void CalculateAngularLaunchParams(FLOAT3D vShooting, FLOAT fShootHeight, FLOAT3D vTarget, FLOAT3D vSpeed,
                                    ANGLE aAngle, FLOAT &fLaunchSpeed, FLOAT &fRelativeHdg);
  // Where a projectile of that speed meets a moving target, sunk along gravity by the flight, never below
  // the world height fClampY.
  FLOAT3D CalculatePredictedPosition(FLOAT3D vShootPos, FLOAT3D vTarget, FLOAT fSpeedPrj, FLOAT3D vSpeedDst,
                                     FLOAT fClampY);
  // The launch placement from the muzzle (offset in the enemy's frame) toward a point, turned by aRotation;
  // a propelled projectile points at the target, a free one starts level.
  void PreparePropelledProjectile(CPlacement3D &plProjectile, FLOAT3D vShootTarget, FLOAT3D &vOffset,
                                  ANGLE3D &aOffset);
  void PrepareFreeFlyingProjectile(CPlacement3D &plProjectile, FLOAT3D vShootTarget, FLOAT3D &vOffset,
                                   ANGLE3D &aOffset);
  CEntity *ShootProjectile(ProjectileType pt, FLOAT3D vOffset, ANGLE3D aOffset);
  CEntity *ShootProjectileAt(FLOAT3D vShootTarget, ProjectileType pt, FLOAT3D vOffset, ANGLE3D aOffset);
  CEntity *ShootPredictedProjectile(ProjectileType pt, FLOAT3D vPredicted, FLOAT3D vOffset, ANGLE3D aOffset);
  // One step of the chase between attack decisions: the destination follows the target, its last seen
  // position or the route.
  void ChaseStep();

  // --- damage and death (EnemyBaseDamage.cpp) ---
  void BlowUpBase();
  // Where a damage spray flies: the shot's direction mirrored at the body's side, and raised.
  FLOAT3D DamageSprayDirection(const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) const;

  // --- animation utilities (EnemyBaseBehaviour.cpp); a skeletal model answers from its instance ---
  FLOAT GetAnimLength(INDEX iAnim);
  FLOAT GetCurrentAnimLength();
  BOOL IsAnimFinished();
  FLOAT GetPassedTime();
  FLOAT3D GetModelStretch();
  // With the attachments / the main model alone.
  void StretchModel(const FLOAT3D &vStretch);
  void StretchSingleModel(const FLOAT3D &vStretch);

  // --- a regular enemy's set-up (EnemyBaseSetup.cpp) ---
  // Applies what the record sets, in the order a Main sets it up; the speeds draw their random parts in the
  // record's order.
  void SetUpEnemy(const EnemySetup &es);

  // --- tactics (EnemyBaseTactics.cpp) ---
  void InitializeTactics();
  // The next ApplyTactics starts the tactic afresh.
  void StartTacticsNow();

  // --- the music holder's fuss list (EnemyBaseFuss.cpp) ---
  void AddToFuss();
  void RemoveFromFuss();

  // Every state the enemy base has, in table order.
  VX_STATE_MEMBERS(CEnemyBase_STATES);

private:
  // The ray's first hit from the enemy's eyes to the entity's aim spot, with models tested as asked.
  CEntity *CastSightRay(CEntity *penEntity, INDEX iModelTest, BOOL &bHitBrush);
  // The music holder the enemy is registered with, when it is one.
  CMusicHolder *GetMusicHolder() const;
};
VX_DECLARE_CLASS_RECORD(CEnemyBase);
