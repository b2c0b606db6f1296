#pragma once
// The big head: a harmless walking figure with an oversized head. It walks up to the player, says its name
// sound, greets and loses interest; half a minute later it may notice the player again. Normal, zombie with
// horns or saint with an aura; it may ignore players, and may be placed asleep until it is triggered.
#include "common/EntityInfo.h"
#include "enemies/RegularEnemy.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

enum BigHeadType : INDEX {
  BHT_NORMAL = 0,
  BHT_ZOMBIE = 1,
  BHT_SAINT = 2,
};
VX_DECLARE_ENUM(BigHeadType);

// Big head states, in table order: the greeting in place of fire, the sleep and the waking, and the sleeping
// start in place of the framework's step before its main loop.
// clang-format off
#define CBigHead_STATES(PROCEDURE, WAIT)                                                \
  PROCEDURE(WRITTEN, 0x01540000, CEnemyBase::StateFire, Greet)                          \
  WAIT(TIMER, 0x01540001, Greet_01, StateGreet_02)                                      \
  WAIT(WRITTEN, 0x01540002, Greet_02)                                                   \
  WAIT(RETURN, 0x01540003, Greet_03, EReconsiderBehavior)                               \
  PROCEDURE(WRITTEN, 0x01540004, -1, Sleep)                                             \
  WAIT(WRITTEN, 0x01540005, Sleep_01)                                                   \
  WAIT(GOTO_OVERRIDE, 0x01540006, Sleep_02, StateWakeUp, EVoid)                         \
  PROCEDURE(WRITTEN, 0x01540007, -1, WakeUp)                                            \
  WAIT(TIMER, 0x01540008, WakeUp_01, StateWakeUp_02)                                    \
  WAIT(RETURN, 0x01540009, WakeUp_02, EReturn)                                          \
  PROCEDURE(WRITTEN, 0x0154000a, CEnemyBase::StatePreMainLoop, SleepingStart)           \
  WAIT(WRITTEN, 0x0154000b, SleepingStart_01)                                           \
  WAIT(WRITTEN, 0x0154000c, SleepingStart_02)                                           \
  WAIT(RETURN, 0x0154000d, SleepingStart_03, EReturn)                                   \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CBigHead : public CEnemyBase {
public:
  static constexpr ULONG ClassId = 340;
  enum Component : ULONG {
    CLASS_BASE = EnemyComponents::Id(ClassId, 0x01),
    CLASS_BLOOD_SPRAY = EnemyComponents::Id(ClassId, 0x02),
    CLASS_BASIC_EFFECT = EnemyComponents::Id(ClassId, 0x03),
    MODEL_BIG_HEAD = EnemyComponents::Model(ClassId, 0),
    TEXTURE_BIG_HEAD = EnemyComponents::Model(ClassId, 1),
    MODEL_HEAD = EnemyComponents::Model(ClassId, 2),
    MODEL_HORNS = EnemyComponents::Model(ClassId, 3),
    TEXTURE_HORNS = EnemyComponents::Model(ClassId, 4),
    MODEL_AURA = EnemyComponents::Model(ClassId, 5),
    TEXTURE_AURA = EnemyComponents::Model(ClassId, 6),
    SOUND_IDLE = EnemyComponents::Sound(ClassId, 0),
    SOUND_SIGHT = EnemyComponents::Sound(ClassId, 1),
    SOUND_WOUND = EnemyComponents::Sound(ClassId, 2),
    SOUND_DEATH = EnemyComponents::Sound(ClassId, 3),
    SOUND_COME_TO_DADDY = EnemyComponents::Sound(ClassId, 4),
    SOUND_PEACE_WITH_YOU = EnemyComponents::Sound(ClassId, 5),
  };
  enum Animation : INDEX {
    ANIM_STAND = 3,
    ANIM_WALK = 4,
    ANIM_WOUND = 6,
    ANIM_DEATH = 7,
    ANIM_GREET = 12,
    ANIM_WALK_ZOMBIE = 44,
    ANIM_WALK_SAINT = 45,
    ANIM_SLEEP = 46,
    ANIM_WAKE_UP = 47,
  };
  static constexpr INDEX HeadAttachment = 0;
  static constexpr INDEX HornsAttachment = 1;
  static constexpr INDEX AuraAttachment = 2;
  static EntityInfo eiBigHead;

  // Properties, in table order.
  CTFileName m_fnmHeadTex;
  CTFileName m_fnmNameSound;
  TIME m_tmLastGreetTime{};
  BigHeadType m_bhtType{};
  BOOL m_bIgnorePlayer{};
  BOOL m_bWalkSoundPlaying{};
  BOOL m_bSleeping{};
  TIME m_tmWalkingSound{};
  FLOAT m_fWalkSoundFrequency{};

  // Keep the name sound and the head texture loaded while the big head lives.
  CAutoPrecacheSound m_apsNameSound;
  CAutoPrecacheTexture m_aptHeadTexture;

  CBigHead();
  ~CBigHead() override;
  void SetDefaultProperties() override;

  void Precache() override;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  void *GetEntityInfo() override;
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

  VX_STATE_MEMBERS(CBigHead_STATES);

private:
  INDEX WalkAnim() const;
  // The kind's walk sound, unless it played less than the frequency ago with no other sound since.
  void WalkSound();
  // One of its own sounds on the main sound object; the next walk sound may then come at once.
  void OwnSound(ULONG idSound);
  // The head with its default texture, or with the designer's texture when that loads.
  void SetUpHead();
};
VX_DECLARE_CLASS_RECORD(CBigHead);
