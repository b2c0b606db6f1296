#pragma once
// The beast: a reptiloid in three sizes. The small one spits a single shot with a little spread; the big and
// the huge fire volleys of big shots, three while healthy and six, with a longer pause after, once half their
// health is gone. Every size strikes close up. The large ones die shaking the players' views twice in a fall
// of dust. A beast may be the level's boss.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

enum BeastType : INDEX {
  BT_SMALL = 0,
  BT_BIG = 1,
  BT_HUGE = 2,
};
VX_DECLARE_ENUM(BeastType);

// Beast states, in table order: the big death, the ranged attack (the small shot, then the big and the huge
// volleys, which run the same blocks at their own heights), and the close strike.
// clang-format off
#define CBeast_STATES(PROCEDURE, WAIT)                           \
  PROCEDURE(WRITTEN, 0x01500000, CEnemyBase::StateDeath, Death)  \
  WAIT(TIMER, 0x01500001, Death_01, StateDeath_02)               \
  WAIT(WRITTEN, 0x01500002, Death_02)                            \
  WAIT(TIMER, 0x01500003, Death_03, StateDeath_04)               \
  WAIT(WRITTEN, 0x01500004, Death_04)                            \
  WAIT(TIMER, 0x01500005, Death_05, StateDeath_06)               \
  WAIT(RETURN, 0x01500006, Death_06, EEnd)                       \
  PROCEDURE(WRITTEN, 0x01500007, CEnemyBase::StateFire, Fire)    \
  WAIT(RETURNED, 0x01500008, Fire_01, StateFire_02)              \
  WAIT(WRITTEN, 0x01500009, Fire_02)                             \
  WAIT(WRITTEN, 0x0150000a, Fire_03)                             \
  WAIT(WRITTEN, 0x0150000b, Fire_04)                             \
  WAIT(TIMER, 0x0150000c, Fire_05, StateFire_06)                 \
  WAIT(WRITTEN, 0x0150000d, Fire_06)                             \
  WAIT(TIMER, 0x0150000e, Fire_07, StateFire_08)                 \
  WAIT(GOTO, 0x0150000f, Fire_08, StateFire_24)                  \
  WAIT(WRITTEN, 0x01500010, Fire_09)                             \
  WAIT(WRITTEN, 0x01500011, Fire_10)                             \
  WAIT(WRITTEN, 0x01500012, Fire_11)                             \
  WAIT(TIMER, 0x01500013, Fire_12, StateFire_13)                 \
  WAIT(WRITTEN, 0x01500014, Fire_13)                             \
  WAIT(WRITTEN, 0x01500015, Fire_14)                             \
  WAIT(WRITTEN, 0x01500016, Fire_15)                             \
  WAIT(WRITTEN, 0x01500017, Fire_16)                             \
  WAIT(WRITTEN, 0x01500018, Fire_17)                             \
  WAIT(WRITTEN, 0x01500019, Fire_18)                             \
  WAIT(TIMER, 0x0150001a, Fire_19, StateFire_20)                 \
  WAIT(WRITTEN, 0x0150001b, Fire_20)                             \
  WAIT(WRITTEN, 0x0150001c, Fire_21)                             \
  WAIT(GOTO, 0x0150001d, Fire_22, StateFire_23)                  \
  WAIT(GOTO, 0x0150001e, Fire_23, StateFire_24)                  \
  WAIT(WRITTEN, 0x0150001f, Fire_24)                             \
  WAIT(WRITTEN, 0x01500020, Fire_25)                             \
  WAIT(WRITTEN, 0x01500021, Fire_26)                             \
  WAIT(TIMER, 0x01500022, Fire_27, StateFire_28)                 \
  WAIT(WRITTEN, 0x01500023, Fire_28)                             \
  WAIT(WRITTEN, 0x01500024, Fire_29)                             \
  WAIT(WRITTEN, 0x01500025, Fire_30)                             \
  WAIT(WRITTEN, 0x01500026, Fire_31)                             \
  WAIT(WRITTEN, 0x01500027, Fire_32)                             \
  WAIT(WRITTEN, 0x01500028, Fire_33)                             \
  WAIT(TIMER, 0x01500029, Fire_34, StateFire_35)                 \
  WAIT(WRITTEN, 0x0150002a, Fire_35)                             \
  WAIT(WRITTEN, 0x0150002b, Fire_36)                             \
  WAIT(GOTO, 0x0150002c, Fire_37, StateFire_38)                  \
  WAIT(GOTO, 0x0150002d, Fire_38, StateFire_39)                  \
  WAIT(WRITTEN, 0x0150002e, Fire_39)                             \
  WAIT(TIMER, 0x0150002f, Fire_40, StateFire_41)                 \
  WAIT(WRITTEN, 0x01500030, Fire_41)                             \
  WAIT(WRITTEN, 0x01500031, Fire_42)                             \
  WAIT(RETURNED, 0x01500032, Fire_43, StateFire_44)              \
  WAIT(WRITTEN, 0x01500033, Fire_44)                             \
  WAIT(TIMER, 0x01500034, Fire_45, StateFire_46)                 \
  WAIT(GOTO, 0x01500035, Fire_46, StateFire_47)                  \
  WAIT(RETURN, 0x01500036, Fire_47, EReturn)                     \
  PROCEDURE(WRITTEN, 0x01500037, CEnemyBase::StateHit, Hit)      \
  WAIT(TIMER, 0x01500038, Hit_01, StateHit_02)                   \
  WAIT(WRITTEN, 0x01500039, Hit_02)                              \
  WAIT(TIMER, 0x0150003a, Hit_03, StateHit_04)                   \
  WAIT(WRITTEN, 0x0150003b, Hit_04)                              \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CBeast : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 336;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x00),
    CLASS_PROJECTILE = EnemyComponents::Id(ClassId, 0x01),
    CLASS_BASIC_EFFECT = EnemyComponents::Id(ClassId, 0x02),
    MODEL_BEAST = EnemyComponents::Model(ClassId, 0),
    TEXTURE_SMALL = EnemyComponents::Model(ClassId, 1),
    TEXTURE_BIG = EnemyComponents::Model(ClassId, 2),
    TEXTURE_HUGE = EnemyComponents::Model(ClassId, 3),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 2),
    SOUND_FIRE = EnemyComponents::Sound(ClassId, 3),
    SOUND_KICK = EnemyComponents::Sound(ClassId, 4),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 5),
    SOUND_DEATH_BIG = EnemyComponents::Sound(ClassId, 6),
    SOUND_ANGER = EnemyComponents::Sound(ClassId, 7),
  };
  // The animations of the beast's model.
  enum Animation : INDEX {
    ANIM_ATTACK = 1,
    ANIM_ATTACK_FAST = 2,
    ANIM_STAND = 3,
    ANIM_KICK = 4,
    ANIM_WOUND_ANGRY = 5,
    ANIM_WOUND = 6,
    ANIM_DEATH = 7,
    ANIM_DEATH_BIG = 8,
    ANIM_WALK = 9,
    ANIM_WALK_BIG = 10,
    ANIM_ATTACK_START = 11,
    ANIM_ATTACK_END = 12,
  };
  // Bodies by size: small, big (and any character not known) and huge.
  static EntityInfo eiBeastSmall;
  static EntityInfo eiBeastBig;
  static EntityInfo eiBeastHuge;

  // Properties, in table order.
  BeastType m_bcType{};
  // The shots of the volley in progress.
  INDEX m_iCounter{};
  BOOL m_bBeastBoss{};

  CBeast();
  ~CBeast() override;
  void SetDefaultProperties() override;

  void Precache() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  CTString GetPlayerKillDescription(const CTString &strPlayerName, const EDeath &eDeath) override;
  FLOAT GetCrushHealth() override;
  BOOL ForcesCannonballToExplode() override;
  const CTFileName &GetComputerMessageName() const override;
  void StandingAnim() override;
  void WalkingAnim() override;
  void RunningAnim() override;
  void RotatingAnim() override;
  INDEX AnimForDamage(FLOAT fDamage) override;
  INDEX AnimForDeath() override;
  FLOAT WaitForDust(FLOAT3D &vStretch) override;
  void DeathNotify() override;
  void IdleSound() override;
  void SightSound() override;
  void WoundSound() override;
  void DeathSound() override;
  void EnemyPostInit() override;

  // The big and the huge, which fire volleys and die their own death.
  BOOL IsLarge() const;
  // Health at or below half the maximal health.
  BOOL AtHalfHealth() const;

  VX_STATE_MEMBERS(CBeast_STATES);

  // The states of one large size's volleys, and the height its shots leave from.
  struct VolleyStates;

private:
  // Starts the animation once the playing one ends its cycle, going on in slNext when it has.
  void StartAnimSmoothly(SLONG slNext, INDEX iAnim);
  BOOL VolleyTest(SLONG slThis, const VolleyStates &vs);
  BOOL VolleyFireSound(const CEntityEvent &ee, SLONG slThis, SLONG slWait, TIME tmWait);
  BOOL VolleyShot(SLONG slThis, SLONG slLoop, const VolleyStates &vs);
  BOOL VolleyLoop(SLONG slThis, INDEX ctShots, SLONG slShot, SLONG slAfter);
  BOOL VolleyAfterSix(SLONG slThis, const VolleyStates &vs);
  BOOL VolleyThreeTest(SLONG slThis, const VolleyStates &vs);
  void ShakeViews(FLOAT fStrength);
};
VX_DECLARE_CLASS_RECORD(CBeast);
