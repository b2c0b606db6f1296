#pragma once
// Santa: a harmless runner for cut sequences and bonus moments, placed, woken, walked and hunted like any
// enemy but never striking. A model configuration file dresses it. It takes damage by the plain live-entity
// rule, so no wound, push or blood comes of it, and it never blows up; each time it is hurt, at most once a
// "Min spawn interval", it cries out and drops a copy of one of its item templates just above itself.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

// Santa states, in table order: the replaced attacks, which do nothing.
// clang-format off
#define CSanta_STATES(PROCEDURE, WAIT)                         \
  PROCEDURE(WRITTEN, 0x01630000, CEnemyBase::StateFire, Fire)  \
  PROCEDURE(WRITTEN, 0x01630001, CEnemyBase::StateHit, Hit)    \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CSanta : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 355;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    SOUND_RUNNING = EnemyComponents::Sound(ClassId, 0),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 1),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 2),
  };
  static constexpr INDEX ItemTemplates = 5;
  static constexpr const char *ModelConfigFile = "ModelsZT\\CutSequences\\Santa\\Santa.amc";
  static EntityInfo eiSanta;

  // Properties, in table order.
  TIME m_tmLastDrop{};
  TIME m_tmMinSpawnInterval{};
  FLOAT m_fSantaHealth{};
  CSoundObject m_soRunning;
  BOOL m_bRunningPlaying{};
  CEntityPointer m_penTemplate0;
  CEntityPointer m_penTemplate1;
  CEntityPointer m_penTemplate2;
  CEntityPointer m_penTemplate3;
  CEntityPointer m_penTemplate4;

  CSanta();
  ~CSanta() override;
  void SetDefaultProperties() override;

  void Precache() override;
  // Touches and damage never reach the framework's states: Santa does not turn on whoever it meets.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  const CTFileName &GetComputerMessageName() const override;
  void LeaveStain(BOOL bGrow) override;
  void StandingAnim() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  INDEX AnimForDeath() override;
  void DeathNotify() override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;
  void EnemyPostInit() override;

  void StartRunningSound();
  void StopRunningSound();
  // The template slot k, 0 to 4.
  CEntityPointer &Template(INDEX iSlot);
  // Drops a copy of a template drawn among the filled slots, when it may be copied.
  void DropItem();

  VX_STATE_MEMBERS(CSanta_STATES);
};
VX_DECLARE_CLASS_RECORD(CSanta);
