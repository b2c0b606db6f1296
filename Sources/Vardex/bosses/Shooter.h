#pragma once
// The shooter: a placed model (a dart trap, a flame jet, an iron-ball cannon, a fire-ball launcher) that
// fires straight along its own facing, once per trigger or every period while active, with a pre-fire and a
// post-fire animation around each shot and a launch sound taken from a sound holder. It aims at nothing. With
// a destruction it breaks as a model holder does; without positive health it cannot be hurt.
#include "presentation/ModelHolder2.h"

// What a shooter fires.
enum FireType : INDEX {
  FIT_WOODEN_DART = 0,
  FIT_FIRE = 1,
  FIT_NONE = 2,
  FIT_IRONBALL = 3,
  FIT_FIREBALL = 4,
};
VX_DECLARE_ENUM(FireType);

// Shooter states, in table order: one shot with its two animations, continuous firing (the random first wait,
// the shot and the period, the flag's test), the flame burst, the wait that takes the shooter's events, and
// Main's tick before it.
// clang-format off
#define CShooter_STATES(PROCEDURE, WAIT)                                    \
  PROCEDURE(WRITTEN, 0x01590000, -1, FireOnce)                             \
  WAIT(TIMER, 0x01590001, FireOnce_01, StateFireOnce_02)                   \
  WAIT(WRITTEN, 0x01590002, FireOnce_02)                                   \
  WAIT(TIMER, 0x01590003, FireOnce_03, StateFireOnce_04)                   \
  WAIT(RETURN, 0x01590004, FireOnce_04, EEnd)                              \
  PROCEDURE(WRITTEN, 0x01590005, -1, FireLoop)                             \
  WAIT(TIMER, 0x01590006, FireLoop_01, StateFireLoop_02)                   \
  WAIT(GOTO, 0x01590007, FireLoop_02, StateFireLoop_03)                    \
  WAIT(GOTO, 0x01590008, FireLoop_03, StateFireLoop_08)                    \
  WAIT(CALL, 0x01590009, FireLoop_04, StateFireOnce, StateFireLoop_05)     \
  WAIT(WRITTEN, 0x0159000a, FireLoop_05)                                   \
  WAIT(TIMER, 0x0159000b, FireLoop_06, StateFireLoop_07)                   \
  WAIT(GOTO, 0x0159000c, FireLoop_07, StateFireLoop_08)                    \
  WAIT(WRITTEN, 0x0159000d, FireLoop_08)                                   \
  WAIT(RETURN, 0x0159000e, FireLoop_09, EReturn)                           \
  PROCEDURE(WRITTEN, 0x0159000f, -1, FlameBurst)                           \
  WAIT(TIMER, 0x01590010, FlameBurst_01, StateFlameBurst_02)               \
  WAIT(WRITTEN, 0x01590011, FlameBurst_02)                                 \
  WAIT(WRITTEN, 0x01590012, FlameBurst_03)                                 \
  WAIT(WRITTEN, 0x01590013, FlameBurst_04)                                 \
  PROCEDURE(WRITTEN, 0x01590014, -1, ShooterMainLoop)                      \
  WAIT(WRITTEN, 0x01590015, ShooterMainLoop_01)                            \
  WAIT(PASS_ON, 0x01590016, ShooterMainLoop_02)                            \
  PROCEDURE(WRITTEN, 1, -1, Main)                                          \
  WAIT(TIMER, 0x01590017, Main_01, StateMain_02)                           \
  WAIT(GOTO, 0x01590018, Main_02, StateShooterMainLoop)
// clang-format on

class CSoundHolder;

class VARDEX_API CShooter : public CModelHolder2 {
public:
  static constexpr ULONG ClassId = 345;
  enum Component : ULONG {
    CLASS_PROJECTILE = 0x15901,
    CLASS_BLOOD_SPRAY = 0x15902,
    CLASS_CANNON_BALL = 0x15903,
  };
  // A shooter without positive health stands this much, and takes no damage.
  static constexpr FLOAT IndestructibleHealth = 10000.0f;

  // Properties, in table order.
  FLOAT m_fShootingPeriod{};
  FireType m_fitType{};
  FLOAT m_fHealth{};
  FLOAT m_fCannonBallSize{};
  FLOAT m_fCannonBallPower{};
  ANIMATION m_iModelPreFireAnimation{};
  ANIMATION m_iTexturePreFireAnimation{};
  ANIMATION m_iModelPostFireAnimation{};
  ANIMATION m_iTexturePostFireAnimation{};
  FLOAT m_tmFlameBurstDuration{};
  FLOAT m_fRandomBeginWait{};
  CEntityPointer m_penSoundLaunch;
  CSoundObject m_soLaunch;
  CEntityPointer m_penLastFlame;
  BOOL m_bFiring{};
  BOOL m_bIndestructible{};
  FLOAT m_tmFlameStart{};

  CShooter();
  ~CShooter() override;
  void SetDefaultProperties() override;

  void Precache() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;
  void RenderParticles() override;
  // Replaces the holder's damage: sprays at most every eight ticks, and the live entity's health.
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;

  // The sound holder's sound, at its fall-off, hot spot and volume.
  void PlayLaunchSound();
  // One flame of the burst, linked into the jet from the shooter through every flame.
  void LaunchFlame();
  // The shot of a kind other than fire, from the shooter's origin along its facing.
  void Shoot();
  CSoundHolder *GetLaunchSoundHolder() const;

  VX_STATE_MEMBERS(CShooter_STATES);
};
VX_DECLARE_CLASS_RECORD(CShooter);
