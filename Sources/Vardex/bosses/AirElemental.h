#pragma once
// The air elemental: a boss made of wind. Its body is never drawn; an attached elemental model carries its
// animations and floats, and a swirl of particles around it is what the player sees. It waits invisible for
// its trigger, then stands in place, turns toward its enemy and attacks by turns with a sweeping volley of
// wind blasts and with three twisters thrown around the enemy. Losing health it fires the designer's ten
// health-mark triggers and grows in three stages; while it grows it cannot be hurt past the next stage.
//
// AirElemental.cpp holds the record, the engine overrides, Main, the loop at the bottom of its stack, the
// damage filter and the death; AirElementalGrowth.cpp the growth, its ratio and the drawing;
// AirElementalAttacks.cpp the volley and the twisters.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "enemy_ai/EnemyBase.h"
#include "particles/Emiter.h"

#include <Engine/Sound/SoundObject.h>

class CAttachmentModelObject;

// The summoner shares the class id, and with it this code: each class reads events only through its own
// tables.
#define EVENTCODE_EElementalGrow 0x015B0000

// The elemental to itself: grow toward the size it has requested.
class VARDEX_API EElementalGrow : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EElementalGrow);
};
VX_DECLARE_EVENT_HELPERS(EElementalGrow);

// Air elemental states, in table order.
// clang-format off
#define CAirElemental_STATES(PROCEDURE, WAIT)                                \
  PROCEDURE(WRITTEN, 0x015b0001, CEnemyBase::StateDie, Die)                  \
  WAIT(TIMER, 0x015b0002, Die_01, StateDie_02)                               \
  WAIT(WRITTEN, 0x015b0003, Die_02)                                          \
  WAIT(TIMER, 0x015b0004, Die_03, StateDie_04)                               \
  WAIT(WRITTEN, 0x015b0005, Die_04)                                          \
  PROCEDURE(WRITTEN, 0x015b0006, CEnemyBase::StateFire, Fire)                \
  WAIT(TIMER, 0x015b0007, Fire_01, StateFire_02)                             \
  WAIT(WRITTEN, 0x015b0008, Fire_02)                                         \
  WAIT(TIMER, 0x015b0009, Fire_03, StateFire_04)                             \
  WAIT(GOTO, 0x015b000a, Fire_04, StateFire_02)                              \
  WAIT(WRITTEN, 0x015b000b, Fire_05)                                         \
  WAIT(TIMER, 0x015b000c, Fire_06, StateFire_07)                             \
  WAIT(WRITTEN, 0x015b000d, Fire_07)                                         \
  WAIT(TIMER, 0x015b000e, Fire_08, StateFire_09)                             \
  WAIT(RETURN, 0x015b000f, Fire_09, EReturn)                                 \
  WAIT(WRITTEN, 0x015b0010, Fire_10)                                         \
  WAIT(TIMER, 0x015b0011, Fire_11, StateFire_12)                             \
  WAIT(WRITTEN, 0x015b0012, Fire_12)                                         \
  WAIT(TIMER, 0x015b0013, Fire_13, StateFire_14)                             \
  WAIT(WRITTEN, 0x015b0014, Fire_14)                                         \
  WAIT(TIMER, 0x015b0015, Fire_15, StateFire_16)                             \
  WAIT(RETURN, 0x015b0016, Fire_16, EReturn)                                 \
  WAIT(PASS_ON, 0x015b0017, Fire_17)                                         \
  PROCEDURE(WRITTEN, 0x015b0018, CEnemyBase::StateHit, Hit)                  \
  PROCEDURE(WRITTEN, 0x015b0019, CEnemyBase::StateDeath, Death)              \
  WAIT(TIMER, 0x015b001a, Death_01, StateDeath_02, EBegin)                   \
  WAIT(CALL, 0x015b001b, Death_02, CEnemyBase::StateDeath, StateDeath_03)    \
  WAIT(RETURN, 0x015b001c, Death_03, EEnd)                                   \
  WAIT(PASS_ON, 0x015b001d, Death_04)                                        \
  PROCEDURE(WRITTEN, 0x015b001e, -1, Grow)                                   \
  WAIT(WRITTEN, 0x015b001f, Grow_01)                                         \
  WAIT(TIMER, 0x015b0020, Grow_02, StateGrow_03)                             \
  WAIT(GOTO, 0x015b0021, Grow_03, StateGrow_01)                              \
  WAIT(WRITTEN, 0x015b0022, Grow_04)                                         \
  PROCEDURE(WRITTEN, 0x015b0023, -1, AirElementalLoop)                       \
  WAIT(WRITTEN, 0x015b0024, AirElementalLoop_01)                             \
  WAIT(PASS_ON, 0x015b0025, AirElementalLoop_02)                             \
  PROCEDURE(WRITTEN, 1, -1, Main)                                            \
  WAIT(TIMER, 0x015b0026, Main_01, StateMain_02)                             \
  WAIT(WRITTEN, 0x015b0027, Main_02)                                         \
  WAIT(WRITTEN, 0x015b0028, Main_03)                                         \
  WAIT(TIMER, 0x015b0029, Main_04, StateMain_05)                             \
  WAIT(WRITTEN, 0x015b002a, Main_05)                                         \
  WAIT(PASS_ON, 0x015b002b, Main_06)
// clang-format on

class VARDEX_API CAirElemental : public CEnemyBase {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    CLASS_BASE = 0x15B00,
    CLASS_TWISTER = 0x15B01,
    CLASS_BLOOD_SPRAY = 0x15B02,
    CLASS_PROJECTILE = 0x15B03,
    MODEL_BODY = 0x15B0A,
    MODEL_ELEMENTAL = 0x15B0B,
    TEXTURE_ELEMENTAL = 0x15B0C,
    TEXTURE_DETAIL = 0x15B0D,
    SOUND_BLAST_FIRE = 0x15BC8,
    SOUND_FIRE = 0x15BC9,
    SOUND_ANGER = 0x15BCA,
    SOUND_DEATH = 0x15BCB,
    SOUND_EXPLOSION = 0x15BCC,
  };

  // The body's animations.
  enum BodyAnimation : INDEX {
    BODY_ANIM_APPEARED = 0,
    BODY_ANIM_GROWN = 1,
  };
  // The elemental attachment's animations.
  enum Animation : INDEX {
    ANIM_APPEAR = 1,
    ANIM_IDLE = 2,
    ANIM_WIND_BLAST = 3,
    ANIM_TWISTER = 4,
    ANIM_DEATH = 5,
  };

  static constexpr INDEX ElementalAttachment = 0;
  static constexpr INDEX TriggerCount = 10;
  static constexpr INDEX GrowthStages = 3;
  static constexpr INDEX WindBlastsPerVolley = 5;
  static constexpr INDEX TwistersPerThrow = 3;
  // The health marks, as fractions of the maximum, each with its trigger.
  static const FLOAT afTriggerMarks[TriggerCount];
  // Each growth stage: the health mark that starts it, the size it grows to.
  struct GrowthStage {
    FLOAT gs_fHealthMark;
    FLOAT gs_fSize;
  };
  static const GrowthStage agsStages[GrowthStages];
  // A grow speed at or below zero would never end a growth: it grows at least this fast (size units per
  // second).
  static constexpr FLOAT SlowestGrowSpeed = 0.5f;

  // Properties; their ids are kept in saved games.
  BOOL m_bFloat{};
  FLOAT m_fAttPosY{};
  BOOL m_bInvulnerable{};
  CEntityPointer m_apenTriggers[TriggerCount];
  FLOAT m_fAttSizeCurrent{};
  FLOAT m_fAttSizeBegin{};
  FLOAT m_fAttSizeEnd{};
  FLOAT m_fAttSizeRequested{};
  BOOL m_bAttGrow{};
  INDEX m_iSize{};
  FLOAT m_fLastStretch{};
  FLOAT m_fStretch{};
  FLOAT m_fGrowSpeed{};
  FLOAT m_tmWindNextFire{};
  FLOAT m_fWindFireTimeMin{};
  FLOAT m_fWindFireTimeMax{};
  INDEX m_iWind{};
  BOOL m_bDyingExplosion{};
  FLOAT m_tmDeath{};
  FLOAT m_fDeathWait{};
  FLOAT3D m_vWindBlastFirePosBegin{};
  FLOAT3D m_vWindBlastFirePosEnd{};
  FLOAT m_fSpareValue{};
  CEntityPointer m_penDeathInflictor;
  BOOL m_bRenderParticles{};
  CSoundObject m_soFire;
  CSoundObject m_soExplosion;
  COLOR m_colParticles{};

  // Never filled; saved after the entity's data.
  CEmiter m_emEmiter;

  CAirElemental();
  ~CAirElemental() override;
  void SetDefaultProperties() override;

  // --- engine overrides (AirElemental.cpp) ---
  void Read_t(CTStream *pstr) override;
  void Write_t(CTStream *pstr) override;
  void Precache() override;
  // The engine's own shading: the base's tint and fade do not reach a body that is never drawn.
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  // Immune types and other elementals ignored, cannon balls reduced; during a growth not past the next
  // stage. Each hit fires the triggers of the marks it crosses and requests the stages it reaches.
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  void PreMoving() override;

  // --- the enemy interface ---
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  const CTFileName &GetComputerMessageName() const override;
  void SizeModel() override;
  void BlowUp() override;
  void StandingAnim() override;
  void StandingAnimFight() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  INDEX AnimForDeath() override;
  void IdleSound() override;
  void WoundSound() override;
  void EnemyPostInit() override;

  // --- growth (AirElementalGrowth.cpp) ---
  // How far the drawn elemental has grown from its first size toward its last, 0 to 1; 0 when the sizes
  // leave no room to grow.
  FLOAT GetGrowthRatio();
  // The speed a growth runs at: the designer's, never at or below zero.
  FLOAT EffectiveGrowSpeed() const;
  void RenderParticles() override;

  // --- attacks (AirElementalAttacks.cpp) ---
  // Blast k of a volley: its launch offset and its heading across the enemy.
  FLOAT3D WindBlastOffset(INDEX iBlast) const;
  static ANGLE WindBlastHeading(INDEX iBlast);
  void FireWindBlast(INDEX iBlast);
  // Where the three twisters go, as offsets from the enemy: around it when it stands, on its way when it
  // moves.
  void TwisterOffsets(FLOAT3D avOffsets[TwistersPerThrow]);
  // Throws a twister on an arc that lands at the enemy's position plus the offset.
  CEntity *LaunchTwister(const FLOAT3D &vOffset);

  // The elemental attachment, none when the model has lost it.
  CAttachmentModelObject *ElementalModel() const;

  VX_STATE_MEMBERS(CAirElemental_STATES);
};
VX_DECLARE_CLASS_RECORD(CAirElemental);
