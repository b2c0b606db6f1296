#pragma once
// The larva boss: a huge flyer that fights in one arena, moving only from navigation marker to marker toward
// its enemy or its floor charger. It fires plasma from the guns on its two arms and launches offspring, loses
// an arm at each third of its health, then fights with two lasers, and recharges at the charger while the
// charger's batteries live.
//
// MechaLarva.cpp holds the record, the engine overrides, Main with its set-up check and approach, the event
// loop at the bottom of its stack and the base states it replaces; MechaLarvaMovement.cpp the flight over the
// marker grid, the search for a player and the shake; MechaLarvaAttacks.cpp the attacks and their drawing;
// MechaLarvaDamage.cpp damage, the arms, recharging and death.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "enemy_ai/EnemyBase.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Sound/SoundObject.h>

#define EVENTCODE_ELarvaArmDestroyed 0x015A0000
#define EVENTCODE_ELarvaRechargePose 0x015A0001

// The larva to itself: an arm is condemned (1 left, 2 right).
class VARDEX_API ELarvaArmDestroyed : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ELarvaArmDestroyed);
  INDEX iArm = 0;
};
VX_DECLARE_EVENT_HELPERS(ELarvaArmDestroyed);

// The larva to itself: take (true) or leave (false) the recharge pose.
class VARDEX_API ELarvaRechargePose : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ELarvaRechargePose);
  BOOL bStart = FALSE;
};
VX_DECLARE_EVENT_HELPERS(ELarvaRechargePose);

// What the larva flies toward.
enum LarvaTarget : INDEX {
  LT_NONE = 0,
  LT_ENEMY = 1,
  LT_RECHARGER = 2,
};
VX_DECLARE_ENUM(LarvaTarget);

// Larva states, in table order.
// clang-format off
#define CMechaLarva_STATES(PROCEDURE, WAIT)                                               \
  PROCEDURE(WRITTEN, 0x015a0002, CEnemyBase::StateBeWounded, BeWounded)                   \
  PROCEDURE(WRITTEN, 0x015a0003, -1, ArmExplosion)                                        \
  WAIT(TIMER, 0x015a0004, ArmExplosion_01, StateArmExplosion_02)                          \
  WAIT(WRITTEN, 0x015a0005, ArmExplosion_02)                                              \
  WAIT(TIMER, 0x015a0006, ArmExplosion_03, StateArmExplosion_04)                          \
  WAIT(WRITTEN, 0x015a0007, ArmExplosion_04)                                              \
  WAIT(TIMER, 0x015a0008, ArmExplosion_05, StateArmExplosion_06)                          \
  WAIT(WRITTEN, 0x015a0009, ArmExplosion_06)                                              \
  PROCEDURE(WRITTEN, 0x015a000a, CEnemyBase::StateDie, Die)                               \
  WAIT(TIMER, 0x015a000b, Die_01, StateDie_02)                                            \
  WAIT(GOTO, 0x015a000c, Die_02, StateDie_03)                                             \
  WAIT(WRITTEN, 0x015a000d, Die_03)                                                       \
  WAIT(WRITTEN, 0x015a000e, Die_04)                                                       \
  PROCEDURE(WRITTEN, 0x015a000f, CEnemyBase::StateFire, Fire)                             \
  WAIT(TIMER, 0x015a0010, Fire_01, StateFire_02)                                          \
  WAIT(WRITTEN, 0x015a0011, Fire_02)                                                      \
  WAIT(TIMER, 0x015a0012, Fire_03, StateFire_04)                                          \
  WAIT(WRITTEN, 0x015a0013, Fire_04)                                                      \
  WAIT(WRITTEN, 0x015a0014, Fire_05)                                                      \
  WAIT(TIMER, 0x015a0015, Fire_06, StateFire_07)                                          \
  WAIT(WRITTEN, 0x015a0016, Fire_07)                                                      \
  WAIT(TIMER, 0x015a0017, Fire_08, StateFire_09)                                          \
  WAIT(WRITTEN, 0x015a0018, Fire_09)                                                      \
  WAIT(WRITTEN, 0x015a0019, Fire_10)                                                      \
  WAIT(WRITTEN, 0x015a001a, Fire_11)                                                      \
  WAIT(WRITTEN, 0x015a001b, Fire_12)                                                      \
  WAIT(RETURN, 0x015a001c, Fire_13, EReturn)                                              \
  WAIT(WRITTEN, 0x015a001d, Fire_14)                                                      \
  PROCEDURE(WRITTEN, 0x015a001e, CEnemyBase::StateHit, Hit)                               \
  PROCEDURE(WRITTEN, 0x015a001f, CEnemyBase::StateBeIdle, BeIdle)                         \
  WAIT(GOTO, 0x015a0020, BeIdle_01, StateBeIdle_02)                                       \
  WAIT(WRITTEN, 0x015a0021, BeIdle_02)                                                    \
  WAIT(TIMER, 0x015a0022, BeIdle_03, StateBeIdle_04)                                      \
  WAIT(WRITTEN, 0x015a0023, BeIdle_04)                                                    \
  WAIT(GOTO, 0x015a0024, BeIdle_05, StateBeIdle_01)                                       \
  WAIT(PASS_ON, 0x015a0025, BeIdle_06)                                                    \
  PROCEDURE(WRITTEN, 0x015a0026, -1, StartFight)                                          \
  WAIT(WRITTEN, 0x015a0027, StartFight_01)                                                \
  WAIT(PASS_ON, 0x015a0028, StartFight_02)                                                \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                         \
  WAIT(TIMER, 0x015a0029, Main_01, StateMain_02)                                          \
  WAIT(WRITTEN, 0x015a002a, Main_02)                                                      \
  WAIT(WRITTEN, 0x015a002b, Main_03)                                                      \
  WAIT(WRITTEN, 0x015a002c, Main_04)                                                      \
  WAIT(WRITTEN, 0x015a002d, Main_05)                                                      \
  WAIT(TIMER, 0x015a002e, Main_06, StateMain_07)                                          \
  WAIT(WRITTEN, 0x015a002f, Main_07)                                                      \
  WAIT(WRITTEN, 0x015a0030, Main_08)
// clang-format on

class VARDEX_API CMechaLarva : public CEnemyBase {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    CLASS_BASE = 0x15A01,
    CLASS_BASIC_EFFECT = 0x15A02,
    CLASS_PROJECTILE = 0x15A03,
    CLASS_BLOOD_SPRAY = 0x15A04,
    CLASS_LARVA_OFFSPRING = 0x15A05,
    MODEL_SHELL = 0x15A0A,
    TEXTURE_SHELL = 0x15A0B,
    MODEL_BODY = 0x15A0C,
    TEXTURE_BODY = 0x15A0D,
    MODEL_CHARGE_BEAM = 0x15A0E,
    TEXTURE_CHARGE_BEAM = 0x15A0F,
    MODEL_ENERGY_BEAMS = 0x15A10,
    TEXTURE_ENERGY_BEAMS = 0x15A11,
    MODEL_FLARE = 0x15A12,
    TEXTURE_FLARE = 0x15A13,
    MODEL_ARM = 0x15A1E,
    TEXTURE_ARM = 0x15A1F,
    MODEL_PLASMA_GUN = 0x15A20,
    TEXTURE_PLASMA_GUN = 0x15A21,
    MODEL_BACK_ARMS = 0x15A22,
    MODEL_DEBRIS_BODY = 0x15A24,
    MODEL_DEBRIS_TAIL01 = 0x15A25,
    MODEL_DEBRIS_TAIL02 = 0x15A26,
    MODEL_DEBRIS_FLESH = 0x15A27,
    TEXTURE_DEBRIS_FLESH = 0x15A28,
    MODEL_PLASMA_BALL = 0x15A29,
    TEXTURE_PLASMA_BALL = 0x15A2A,
    SOUND_FIRE_PLASMA = 0x15A32,
    SOUND_FIRE_TAIL = 0x15A33,
    SOUND_LASER_CHARGE = 0x15A34,
    SOUND_DEATH = 0x15A35,
    SOUND_ARM_DESTROY = 0x15A36,
    SOUND_CHIRP = 0x15A37,
    SOUND_DEPLOY_LASER = 0x15A38,
  };

  // The body model's attachment positions; the shell's, the arm's and the gun's.
  enum Attachment : INDEX {
    ATTACHMENT_RIGHT_ARM = 0,
    ATTACHMENT_LEFT_ARM = 1,
    ATTACHMENT_SHELL = 2,
    ATTACHMENT_BACK_ARMS = 3,
    SHELL_CHARGE_BEAM = 0,
    SHELL_ENERGY_BEAMS = 1,
    SHELL_FLARE = 2,
    ARM_PLASMA_GUN = 0,
    GUN_PLASMA_BALL = 1,
  };

  // The animations of the body, the back arms and the plasma gun.
  enum Animation : INDEX {
    ANIM_FLY = 2,
    ANIM_POSE_TAKE = 5,
    ANIM_POSE = 6,
    ANIM_POSE_LEAVE = 7,
    BACK_ARMS_UNFOLD = 1,
    BACK_ARMS_DEPLOYED = 2,
    GUN_RELOAD = 1,
  };

  // The arm numbers of ELarvaArmDestroyed and m_iExplodingArm.
  static constexpr INDEX LeftArm = 1;
  static constexpr INDEX RightArm = 2;

  // The values of the reminders the event loop takes.
  enum ReminderValue : INDEX {
    REMINDER_RECHARGE = 128,
    REMINDER_LASER_SHOT = 129,
    REMINDER_LASER_IMPACTS = 130,
    REMINDER_LASERS_OFF = 131,
    REMINDER_OFFSPRING = 145,
    REMINDER_POSE_TAKEN = 156,
    REMINDER_POSE_LEFT = 157,
    REMINDER_LASERS_DEPLOYED = 160,
  };

  // Properties, in table order; their ids are kept in saved games.
  CEntityPointer m_penMarkerNew;
  CEntityPointer m_penMarkerOld;
  FLOAT m_fMinDistFromPlayer{};
  FLOAT m_fStretch{};
  FLOAT m_fLarvaHealth{};
  FLOAT m_fRechargePerSecond{};
  LarvaTarget m_ltTarget{};
  CEntityPointer m_penFirstRechargeTarget;
  BOOL m_bFirstRechargeDone{};
  FLOAT3D m_vLeftGunPos{};
  FLOAT3D m_vRightGunPos{};
  FLOAT3D m_vTailPos{};
  FLOAT3D m_vLeftLaserPos{};
  FLOAT3D m_vRightLaserPos{};
  BOOL m_bLeftArmActive{};
  BOOL m_bRightArmActive{};
  INDEX m_iExplodingArm{};
  // An arm event has been sent for the arm: one is sent per arm, however many hits pass its threshold.
  BOOL m_bLeftArmCondemned{};
  BOOL m_bRightArmCondemned{};
  FLOAT m_fMaxRechargeFactor{};
  BOOL m_bArmExploding{};
  BOOL m_bMovementAllowed{};
  BOOL m_bRechargePose{};
  BOOL m_bLasersDeployed{};
  BOOL m_bFlag51{};
  CEntityPointer m_penRecharger;
  FLOAT m_tmLastPlayerSwitch{};
  CPlacement3D m_plArmDebris;
  FLOAT3D m_aArmDebrisRotation{};
  CPlacement3D m_plGunDebris;
  FLOAT3D m_aGunDebrisRotation{};
  FLOAT3D m_vDebrisSpeed{};
  INDEX m_iExplosionsLeft{};
  INDEX m_iShotsLeft{};
  BOOL m_bRechargeNeeded{};
  CEntityPointer m_penDeathInflictor;
  FLOAT m_tmNextLaser{};
  FLOAT m_fMinLaserInterval{};
  BOOL m_bLeftLaserOn{};
  BOOL m_bRightLaserOn{};
  FLOAT3D m_vLeftLaserTarget{};
  FLOAT3D m_vRightLaserTarget{};
  BOOL m_bInvulnerable{};
  CEntityPointer m_penArmBlow1Target;
  CEntityPointer m_penArmBlow2Target;
  CEntityPointer m_penLarvaDeathTarget;
  CSoundObject m_soFire1;
  CSoundObject m_soFire2;
  CSoundObject m_soFire3;
  CSoundObject m_soArm;
  CSoundObject m_soVoice;
  CSoundObject m_soLaser;

  CMechaLarva();
  ~CMechaLarva() override;
  void SetDefaultProperties() override;

  // --- engine overrides (MechaLarva.cpp) ---
  void Precache() override;
  // The first grid marker takes only a navigation marker, the recharger only a floor charger.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;
  void *GetEntityInfo() override;
  // Turns toward the enemy and lands exactly on the marker it flies to (MechaLarvaMovement.cpp).
  void PreMoving() override;
  // Its own health, limited at the arm thresholds (MechaLarvaDamage.cpp).
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  // The lasers and the charging energy (MechaLarvaAttacks.cpp).
  void RenderParticles() override;

  // --- the enemy interface (MechaLarva.cpp) ---
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  // The larva stretches itself; the base's resizing is not applied.
  void SizeModel() override;
  // Never through the base: its own death sequence blows it up.
  void BlowUp() override;
  void EnemyPostInit() override;
  // The step along the marker grid toward the goal (MechaLarvaMovement.cpp).
  ULONG SetDesiredMovement() override;

  // --- flight and senses (MechaLarvaMovement.cpp) ---
  // Writes a shake of the players' views into the world settings controller, when there is one.
  void LarvaShake(TIME tmStart, FLOAT fStrength, BOOL bFadeIn);
  // Keeps a live enemy; else takes the last live player in slot order within reach.
  void FindPlayer();
  BOOL AnyPlayerCloserThan(FLOAT fDistance);
  // Lets the base switch to another player at most every few seconds.
  void CheckPlayerSwitch();
  BOOL IsMarkerReached(CEntity *penMarker) const;
  static FLOAT HorizontalDistance(CEntity *penA, CEntity *penB);
  // The desired translation toward the current grid marker at the attack speed.
  void MoveTowardsMarker();
  // Some battery of the recharger lives; a recharger of another class has none.
  BOOL ChargerHasPower() const;
  // Takes the arm (LeftArm, RightArm) off the body.
  void RemoveArm(INDEX iArm);
  CModelObject *GetLeftGunModel() const;
  CModelObject *GetRightGunModel() const;

  // --- attacks (MechaLarvaAttacks.cpp) ---
  // The emitters' world positions from the current placement.
  void CalcLaserPositions();
  // An offspring from the tail toward the enemy's aim spot; none without an enemy.
  void LaunchOffspring();
  // The launch as an attack: its sound, then the offspring.
  void FireOffspring();
  // Rays from both emitters toward the enemy: what they hit is burnt, and each beam runs on through models to
  // the architecture behind them.
  void CastLasers();
  // Blasts and range damage where the beams that are on end.
  void LaserImpacts();
  // The gun model of an arm (LeftArm, RightArm), none when the arm is gone.
  CModelObject *GunModel(INDEX iArm) const;
  // Fires one plasma shot from an arm's gun and takes its loaded ball off; the reload puts it back.
  void FireGun(INDEX iArm);
  void ReloadGun(INDEX iArm);

  // --- damage, the arms and death (MechaLarvaDamage.cpp) ---
  // The damage a hit applies once it is kept from passing both arm thresholds at once, from killing the larva
  // above the left arm's threshold, and, while an arm explodes, from taking it below that threshold or
  // killing it. Health, damage and thresholds are compared as scaled damage.
  static FLOAT LimitedDamage(FLOAT fHealth, FLOAT fDamage, FLOAT fMaxHealth, BOOL bArmExploding);
  // Sends the arm's event once, when its threshold is passed.
  void CondemnArms();
  void SpawnArmDebris();
  void SpawnEffect(const CPlacement3D &pl, BasicEffectType bet, FLOAT fStretch);

  // --- the reminders of the event loop that the attacks and recharging own ---
  void RechargeStep();  // MechaLarvaDamage.cpp
  void OffspringStep(); // MechaLarvaAttacks.cpp
  void LaserShotStep();
  void LaserImpactsStep();
  void LasersOffStep();

  VX_STATE_MEMBERS(CMechaLarva_STATES);

private:
  // The set-up check of the level data: false (and the warning) when the first marker or the recharger is
  // missing.
  BOOL CheckMarkers();
  // Plays a model animation of an attachment of the body, when it is there.
  void AnimateAttachment(INDEX iAttachment, INDEX iAnim, ULONG ulFlags);
  void OnEventLoopBegin();
  void OnRechargePose(BOOL bStart);
  void OnReminder(INDEX iValue);
};
VX_DECLARE_CLASS_RECORD(CMechaLarva);
