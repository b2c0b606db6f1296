#pragma once
// The zevizive: a heavy charging beast. Its ranged attack is the charger's run at the target and on past it,
// hurting and tossing whatever live body it meets head-on until the bodies it has tossed weigh too much;
// close up it gores the target and throws it upward. It raises running dust, crushes the props, moving
// brushes and breakable architecture it runs into, never blows up and hardly ever flinches.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"
#include "enemy_ai/EnemyRunInto.h"

// Declared for the editor; no property uses it.
enum ZevizivChar : INDEX {
  ZVC_SUMMER = 0,
  ZVC_WINTER = 1,
};
VX_DECLARE_ENUM(ZevizivChar);

// Zevizive states, in table order: the goring in place of the framework's hit.
// clang-format off
#define CZevizive_STATES(PROCEDURE, WAIT)                      \
  PROCEDURE(WRITTEN, 0x01330000, CEnemyBase::StateHit, Hit)    \
  WAIT(TIMER, 0x01330001, Hit_01, StateHit_02)                 \
  WAIT(WRITTEN, 0x01330002, Hit_02)                            \
  WAIT(TIMER, 0x01330003, Hit_03, StateHit_04)                 \
  WAIT(WRITTEN, 0x01330004, Hit_04)                            \
  WAIT(TIMER, 0x01330005, Hit_05, StateHit_06)                 \
  WAIT(WRITTEN, 0x01330006, Hit_06)                            \
  WAIT(WRITTEN, 0x01330007, Hit_07)                            \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CZevizive : public CEnemyRunInto {
public:
  static constexpr ULONG ClassId = 307;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    MODEL_ZEVIZIVE = EnemyComponents::Id(ClassId, 0x01),
    TEXTURE_ZEVIZIVE = EnemyComponents::Id(ClassId, 0x02),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_KICK_HORN = EnemyComponents::Sound(ClassId, 3),
    SOUND_IMPACT = EnemyComponents::Sound(ClassId, 4),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 5),
    SOUND_RUN = EnemyComponents::Sound(ClassId, 6),
  };
  // The animations of the zevizive's model.
  enum Animation : INDEX {
    ANIM_STAND = 1,
    ANIM_RUN = 2,
    ANIM_WALK = 3,
    ANIM_GORE = 4,
    ANIM_DEATH = 5,
    ANIM_DEATH_RUNNING = 6,
  };
  static EntityInfo eiZevizive;

  // Properties, in table order.
  BOOL m_bReserved{};
  BOOL m_bHornHit{};
  // The entity the charge hit last; when is the charger's last touch time.
  CEntityPointer m_penLastHit;
  CSoundObject m_soRunSound;
  BOOL m_bRunSoundPlaying{};

  CZevizive();
  ~CZevizive() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void RenderParticles() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  FLOAT GetCrushHealth() override;
  const CTFileName &GetComputerMessageName() const override;
  void AdjustDifficulty() override;
  void StandingAnim() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDeath() override;
  FLOAT WaitForDust(FLOAT3D &vStretch) override;
  void DeathNotify() override;
  void IdleSound() override;
  void SightSound() override;
  void DeathSound() override;
  void EnemyPostInit() override;
  void LiveEntityTouched(const ETouch &eTouch) override;
  BOOL HigherMass() override;

  void StartRunSound();
  void StopRunSound();

  VX_STATE_MEMBERS(CZevizive_STATES);

private:
  // Sets the horn's hit when the target is within reach of the horns.
  void TestHorns();
};
VX_DECLARE_CLASS_RECORD(CZevizive);
