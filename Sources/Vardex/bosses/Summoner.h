#pragma once
// The summoner: a boss that never walks. It appears on its trigger, stands in its arena and summons enemies
// from the level's templates, then turns immaterial and reappears on another of its markers. The fuss of the
// live enemies in its control area, against a limit that rises as it loses health, says whether it may
// summon in full.
//
// Summoner.cpp holds the record, the engine overrides, Main, the loop at the bottom of its stack, the damage
// filter and the fuss count; SummonerTeleport.cpp the disappearance, the reappearance and their effects;
// SummonerBody.cpp the staff particles; SummonerSummoning.cpp the summonings; SummonerDeath.cpp the death.
#include "bosses/SummonerMarker.h"
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "enemy_ai/EnemyBase.h"
#include "particles/Emiter.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Sound/SoundObject.h>

#define EVENTCODE_ESummonerTeleport 0x015B0000

// The summoner to itself: teleport after fWait seconds.
class VARDEX_API ESummonerTeleport : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESummonerTeleport);
  FLOAT fWait = 0.0f;
};
VX_DECLARE_EVENT_HELPERS(ESummonerTeleport);

// Summoner states, in table order.
// clang-format off
#define CSummoner_STATES(PROCEDURE, WAIT)                                                 \
  PROCEDURE(WRITTEN, 0x015b0001, -1, Disappear)                                           \
  WAIT(TIMER, 0x015b0002, Disappear_01, StateDisappear_02)                                \
  WAIT(GOTO, 0x015b0003, Disappear_02, StateReappear)                                     \
  PROCEDURE(WRITTEN, 0x015b0004, CEnemyBase::StateFire, Fire)                             \
  WAIT(TIMER, 0x015b0005, Fire_01, StateFire_02)                                          \
  WAIT(WRITTEN, 0x015b0006, Fire_02)                                                      \
  WAIT(TIMER, 0x015b0007, Fire_03, StateFire_04)                                          \
  WAIT(WRITTEN, 0x015b0008, Fire_04)                                                      \
  WAIT(TIMER, 0x015b0009, Fire_05, StateFire_06)                                          \
  WAIT(WRITTEN, 0x015b000a, Fire_06)                                                      \
  WAIT(TIMER, 0x015b000b, Fire_07, StateFire_08)                                          \
  WAIT(WRITTEN, 0x015b000c, Fire_08)                                                      \
  WAIT(TIMER, 0x015b000d, Fire_09, StateFire_10)                                          \
  WAIT(WRITTEN, 0x015b000e, Fire_10)                                                      \
  PROCEDURE(WRITTEN, 0x015b0013, CEnemyBase::StateHit, Hit)                               \
  PROCEDURE(WRITTEN, 0x015b0014, CEnemyBase::StateDie, Die)                               \
  WAIT(TIMER, 0x015b0015, Die_01, StateDie_02)                                            \
  WAIT(WRITTEN, 0x015b0016, Die_02)                                                       \
  WAIT(RETURNED, 0x015b0017, Die_03, StateDie_04)                                         \
  WAIT(WRITTEN, 0x015b0018, Die_04)                                                       \
  WAIT(TIMER, 0x015b0019, Die_05, StateDie_06)                                            \
  WAIT(WRITTEN, 0x015b001a, Die_06)                                                       \
  WAIT(WRITTEN, 0x015b001b, Die_07)                                                       \
  WAIT(TIMER, 0x015b001c, Die_08, StateDie_07)                                            \
  WAIT(TIMER, 0x015b001d, Die_09, StateDie_10)                                            \
  WAIT(WRITTEN, 0x015b001e, Die_10)                                                       \
  PROCEDURE(WRITTEN, 0x015b0021, -1, DeathTeleport)                                       \
  WAIT(TIMER, 0x015b0022, DeathTeleport_01, StateDeathTeleport_02)                        \
  WAIT(WRITTEN, 0x015b0023, DeathTeleport_02)                                             \
  WAIT(TIMER, 0x015b0024, DeathTeleport_03, StateDeathTeleport_04)                        \
  WAIT(WRITTEN, 0x015b0025, DeathTeleport_04)                                             \
  WAIT(TIMER, 0x015b0026, DeathTeleport_05, StateDeathTeleport_06)                        \
  WAIT(WRITTEN, 0x015b0027, DeathTeleport_06)                                             \
  WAIT(TIMER, 0x015b0028, DeathTeleport_07, StateDeathTeleport_08)                        \
  WAIT(RETURN, 0x015b0029, DeathTeleport_08, EReturn)                                     \
  PROCEDURE(WRITTEN, 0x015b002a, -1, Nothing)                                             \
  PROCEDURE(WRITTEN, 0x015b002b, CEnemyBase::StatePreMainLoop, PreMainLoop)               \
  WAIT(RETURNED, 0x015b002c, PreMainLoop_01, StatePreMainLoop_02)                         \
  WAIT(RETURN, 0x015b002d, PreMainLoop_02, EReturn)                                       \
  PROCEDURE(WRITTEN, 0x015b002e, -1, Reappear)                                            \
  WAIT(TIMER, 0x015b002f, Reappear_01, StateReappear_02)                                  \
  WAIT(WRITTEN, 0x015b0030, Reappear_02)                                                  \
  WAIT(TIMER, 0x015b0031, Reappear_03, StateReappear_04)                                  \
  WAIT(WRITTEN, 0x015b0032, Reappear_04)                                                  \
  PROCEDURE(WRITTEN, 0x015b0033, -1, SummonerLoop)                                        \
  WAIT(WRITTEN, 0x015b0034, SummonerLoop_01)                                              \
  WAIT(PASS_ON, 0x015b0035, SummonerLoop_02)                                              \
  PROCEDURE(WRITTEN, 1, -1, Main)                                                         \
  WAIT(TIMER, 0x015b0036, Main_01, StateMain_02)                                          \
  WAIT(WRITTEN, 0x015b0037, Main_02)                                                      \
  WAIT(WRITTEN, 0x015b0038, Main_03)                                                      \
  WAIT(WRITTEN, 0x015b0039, Main_04)                                                      \
  WAIT(WRITTEN, 0x015b003a, Main_05)                                                      \
  WAIT(PASS_ON, 0x015b003b, Main_06)
// clang-format on

class VARDEX_API CSummoner : public CEnemyBase {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    CLASS_BASE = 0x15B00,
    CLASS_BLOOD_SPRAY = 0x15B01,
    CLASS_SPAWNER_PROJECTILE = 0x15B02,
    CLASS_BASIC_EFFECT = 0x15B03,
    CLASS_EFFECTOR = 0x15B04,
    MODEL_SUMMONER = 0x15B0A,
    TEXTURE_SUMMONER = 0x15B0B,
    MODEL_STAFF = 0x15B0C,
    TEXTURE_STAFF = 0x15B0D,
    MODEL_DEBRIS01 = 0x15B10,
    MODEL_DEBRIS02 = 0x15B11,
    MODEL_DEBRIS03 = 0x15B12,
    MODEL_DEBRIS_FLESH = 0x15B13,
    TEXTURE_DEBRIS_FLESH = 0x15B14,
    SOUND_LAUGH = 0x15B65,
    SOUND_EXPLODE = 0x15B66,
    SOUND_TREMORS = 0x15B67,
    SOUND_DEATH = 0x15B68,
    SOUND_LASTWORDS = 0x15B69,
    SOUND_FIRE = 0x15B6A,
    SOUND_MATERIALIZE = 0x15B6B,
    SOUND_CHIMES = 0x15B6C,
    SOUND_TELEPORT = 0x15B6D,
    SOUND_QUOTE01 = 0x15B96,
    SOUND_QUOTE02 = 0x15B97,
    SOUND_QUOTE03 = 0x15B98,
    SOUND_QUOTE04 = 0x15B99,
    SOUND_QUOTE05 = 0x15B9A,
    SOUND_QUOTE06 = 0x15B9B,
    SOUND_QUOTE07 = 0x15B9C,
    SOUND_QUOTE08 = 0x15B9D,
    SOUND_QUOTE09 = 0x15B9E,
  };

  // The model's animations.
  enum Animation : INDEX {
    ANIM_STAND = 1,
    ANIM_SUMMON = 2,
    ANIM_DISAPPEAR = 3,
    ANIM_APPEAR = 4,
    ANIM_DEATH = 5,
    ANIM_LAST_WORDS = 6,
  };

  static constexpr INDEX GroupCount = 3;
  static constexpr INDEX TemplatesPerGroup = 6;
  static constexpr INDEX SpawnSchemeCount = 6;
  static constexpr INDEX StaffAttachment = 0;
  // The reminders' values: the fuss count, and the teleport the summoner ordered itself.
  static constexpr INDEX ReminderFuss = 128;
  static constexpr INDEX ReminderTeleport = 129;

  // Properties; their ids are kept in saved games.
  BOOL m_bInvulnerable{};
  CEntityPointer m_penBeginDeathTarget;
  CEntityPointer m_penEndDeathTarget;
  CEntityPointer m_penExplodeTarget;
  BOOL m_bShouldTeleport{};
  FLOAT m_fFireTime{};
  FLOAT m_fImmaterialDuration{};
  FLOAT m_fCorporealDuration{};
  FLOAT m_tmMaterialized{};
  FLOAT m_fStretch{};
  INDEX m_iSpareCount{};
  CEntityPointer m_penControlArea;
  // The number of set templates of each group, counted in Main.
  INDEX m_aiGroupCount[GroupCount]{};
  CEntityPointer m_apenTemplates[GroupCount][TemplatesPerGroup];
  CEntityPointer m_penTeleportMarker;
  INDEX m_iTeleportMarkersCount{};
  CEntityPointer m_penSpawnMarker;
  INDEX m_iSpawnMarkersCount{};
  FLOAT m_fSpareRatio{};
  FLOAT m_fFuss{};
  INDEX m_iCrowdIndex{};
  FLOAT m_fMaxCurrentFuss{};
  FLOAT m_fMaxBeginFuss{};
  FLOAT m_fMaxEndFuss{};
  INDEX m_iSpawnScheme{};
  BOOL m_bFireOK{};
  BOOL m_bFired{};
  FLOAT m_fDamageSinceLastSpawn{};
  BOOL m_bExploded{};
  BOOL m_bDying{};
  FLOAT m_tmExplosion{};
  FLOAT m_fCorpseWait{};
  CEntityPointer m_penDeathInflictor;
  CEntityPointer m_penKiller;
  FLOAT3D m_vDeathPosition{};
  CEntityPointer m_penDeathMarker;
  INDEX m_iExplosionsLeft{};
  INDEX m_iQuoteCounter{};
  FLOAT m_tmDisappearStart{};
  FLOAT m_tmLastEmission{};
  CSoundObject m_soVoice;
  CSoundObject m_soEffect;
  CSoundObject m_soQuote;
  CSoundObject m_soMaterialize;

  // The staff's sparkles, saved after the entity's data.
  CEmiter m_emEmiter;

  // The rows of the summoning table: the health percentage whose crossing selects the row, then each
  // group's least and most enemies summoned.
  struct SpawnScheme {
    INDEX ss_iHealthPercent;
    INDEX ss_aiMin[GroupCount];
    INDEX ss_aiMax[GroupCount];
  };
  static const SpawnScheme aSpawnSchemes[SpawnSchemeCount];

  CSummoner();
  ~CSummoner() override;
  void SetDefaultProperties() override;

  // --- engine overrides (Summoner.cpp) ---
  void Read_t(CTStream *pstr) override;
  void Write_t(CTStream *pstr) override;
  void Precache() override;
  // Templates only of enemies marked as templates, the area only an area marker, the markers only of their
  // classes.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;
  // Only players hurt it, never while immaterial, never by telefrag; cannon balls count half. Each hit picks
  // the summoning row by the health marks it crosses and raises the fuss limit.
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;

  // --- the enemy interface ---
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  void StandingAnim() override;
  void StandingAnimFight() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  void IdleSound() override;

  // --- the fuss (Summoner.cpp) ---
  // 0.995 + 0.005 k^2.8, the crowd's weight on the fuss.
  static FLOAT CrowdFactor(INDEX ctEnemies);
  // A live enemy of the arena: of the enemy base, no summoner, no template, alive.
  static const CEnemyBase *LiveArenaEnemy(const CEntity *pen);
  // The live enemies inside the control area and their summed score.
  void CountEnemiesInArea(INDEX &ctEnemies, FLOAT &fScore);
  // Counts the fuss and decides whether full groups may be summoned.
  void CountFuss();
  // The marker n steps along a chain of targets from its first.
  static CEntity *MarkerAlongChain(CEntity *penFirst, INDEX iSteps);

  // --- teleports (SummonerTeleport.cpp) ---
  // A point on a marker's disc, raised a little off the ground.
  FLOAT3D PointOnMarkerDisc(CEntity *penMarker, FLOAT fRange);
  // A point on a teleport marker's disc that no player stands on, when one is found in eleven draws.
  FLOAT3D DrawTeleportPoint();
  // Teleports to the point, facing the enemy or where a player was last seen.
  void TeleportTo(const FLOAT3D &vPoint);
  void DisappearEffects();
  void AppearEffects();
  // Where an appearance's lightning strikes: up into the sky, within a few degrees of the vertical.
  FLOAT3D LightningStrokeEnd(const FLOAT3D &vFrom);

  // --- summonings (SummonerSummoning.cpp) ---
  // The k-th live template of a group, k drawn over the group's live templates; none when all are gone.
  CEntity *PickTemplate(INDEX iGroup);
  // A point on the disc of a spawn marker drawn along the chain.
  FLOAT3D RandomSpawnPoint();
  // Throws the template as a spawner projectile on an arc that lands on the point.
  void LaunchSpawner(const FLOAT3D &vPoint, CEntity *penTemplate);
  // Throws one template of the group; the music holder's count and the players' totals rise with it. None
  // (and nothing counted) when the group has no live template.
  CEntity *ThrowFromGroup(INDEX iGroup);
  // Groups by the summoning row, each stopped once the fuss with its enemies would pass the limit.
  void FullSummoning();
  // A few enemies of the last group the row uses.
  void SmallSummoning();
  // How many the small summoning throws with this many enemies present, under this row.
  static INDEX SmallSummoningCount(INDEX ctPresent, INDEX iSpawnScheme);
  // The last group the row throws any enemy of.
  static INDEX LastGroupInUse(INDEX iSpawnScheme);
  void PlayNextQuote();
  // The music holder's enemy count and every player's kill totals moved by the difference.
  void AdjustEnemyCounts(INDEX iDifference);

  // --- the death (SummonerDeath.cpp) ---
  // Live enemies in the control area die, spawner projectiles flying there turn into flashes.
  void KillEnemiesInArea(CEntity *penInflictor);
  void ShakeScreen(TIME tmStart, FLOAT fStrength, BOOL bFadeIn);
  void ExplosionDebris();
  // The killer the death's score goes to: the inflictor, the enemy, or the nearest player.
  CEntity *ChooseKiller(CEntity *penInflictor);

  // --- the body (SummonerBody.cpp) ---
  void RenderParticles() override;

  VX_STATE_MEMBERS(CSummoner_STATES);

  // Material it stands on the floor and blocks; immaterial nothing touches it, and it hangs where it is
  // rather than fall through the floor.
  void SetMaterial(BOOL bMaterial);

private:
  // Main's checks of the level data; false (and the warning) at the first that fails.
  BOOL ValidateLevelData();
  // The length of a marker chain, stopping at a marker met before or one of another class.
  INDEX CountMarkerChain(CEntity *penFirst, const char *strProperty, const char *strClass);
  void SpawnBasicEffect(const CPlacement3D &pl, const ESpawnEffect &eSpawn);
  // An upright effect of the type, stretched and coloured.
  static ESpawnEffect MakeEffect(BasicEffectType bet, const FLOAT3D &vStretch, COLOR col);
};
VX_DECLARE_CLASS_RECORD(CSummoner);
