#pragma once
// A boulder trap: a ball the engine moves, bounces and collides, pushed off by each trigger. It crushes what
// it touches, couples its spin and its speed on every contact as a ball rolling without sliding, spins its
// visible stone by that, rumbles and knocks by its size and speed, and bursts into rock debris when it dies
// (a hard enough hit against a brush kills it).
#include "common/EntityFrame.h"

#include <Engine/Math/Quaternion.h>
#include <Engine/Sound/SoundObject.h>

// Rolling stone states, in table order: Main, its start delay, the armed wait, the end.
// clang-format off
#define CRollingStone_STATES(PROCEDURE, WAIT)            \
  PROCEDURE(WRITTEN, 1, -1, Main)                        \
  WAIT(TIMER, 0x025c0000, Main_01, StateMain_02)         \
  WAIT(WRITTEN, 0x025c0001, Main_02)                     \
  WAIT(WRITTEN, 0x025c0002, Main_03)                     \
  WAIT(WRITTEN, 0x025c0003, Main_04)
// clang-format on

// The blend of a solid ball rolling without sliding: linear speed and spin (radians per second) go to the
// common value at which the ball of that radius rolls.
VARDEX_API void CoupleSpeeds(FLOAT &fLinear, FLOAT &fAngular, FLOAT fRadius);

// The spin a rotation of one second makes: its unit axis ((1, 0, 0) for none) and its speed in degrees.
VARDEX_API void RotationToSpin(const FLOATquat3D &q, FLOAT3D &vAxis, FLOAT &fDegreesPerSecond);

class VARDEX_API CRollingStone : public CMovableModelEntity {
public:
  static constexpr ULONG ClassId = 604;
  static constexpr INDEX BounceChannels = 5;
  // A "Stretch" of 0 (or below) would leave no ball to roll; the coupling divides by the radius.
  static constexpr FLOAT SmallestRadius = 0.01f;
  enum Component : ULONG {
    MODEL_ROLLINGSTONE = 0x25c01,
    MODEL_STONESPHERE = 0x25c02,
    TEXTURE_ROLLINGSTONE = 0x25c03,
    CLASS_BASIC_EFFECT = 0x25c04,
    TEXTURE_DETAIL = 0x25c05,
    MODEL_STONE = 0x25c0e,
    TEXTURE_STONE = 0x25c0f,
    CLASS_DEBRIS = 0x25c10,
    SOUND_BOUNCE = 0x25c14,
    SOUND_ROLL = 0x25c15,
  };

  // Properties, in table order.
  FLOAT m_fBounce{};
  FLOAT m_fHealth{};
  FLOAT m_fDamage{};
  BOOL m_bFixedDamage{};
  FLOAT m_fStretch{};
  FLOAT m_fDeceleration{};
  FLOAT m_fStartSpeed{};
  ANGLE3D m_vStartDir;
  CEntityPointer m_penDeathTarget;
  CSoundObject m_soBounce0;
  CSoundObject m_soBounce1;
  CSoundObject m_soBounce2;
  CSoundObject m_soBounce3;
  CSoundObject m_soBounce4;
  INDEX m_iNextBounceChannel{};
  CSoundObject m_soRoll;
  BOOL m_bRollSoundPlaying{};
  FLOATquat3D m_qRotation;
  FLOATquat3D m_qLastRotation;
  FLOAT m_fRotationSpeed{};
  FLOAT3D m_vRotationAxis;

  CRollingStone();
  ~CRollingStone() override;
  void SetDefaultProperties() override;
  void Precache() override;
  BOOL IsTargetable() const override;
  void AdjustMipFactor(FLOAT &fMipFactor) override;
  void DoMoving() override;
  void PostMoving() override;

  // The rolling radius: 4 m a unit of stretch, never below the smallest.
  FLOAT Radius() const;
  // Brings speed and spin together at a contact with the plane of normal n (unit).
  void RollOnPlane(const FLOAT3D &vNormal);
  void UpdateRollingSound(FLOAT fSpeed);
  void PlayBounceSound(FLOAT fSpeed);
  CSoundObject &BounceChannel(INDEX iChannel);
  // The attachment's rotation between the last tick's and this tick's, by the factor.
  FLOATquat3D LerpedRotation(FLOAT fLerpFactor) const;

  void OnTouch(CEntity *penOther, const FLOAT3D &vNormal);
  void Push();
  void Die(CEntity *penKiller);

  VX_STATE_MEMBERS(CRollingStone_STATES);

private:
  // The speed the stone entered this tick's move with: our engine hands the touches of a move over after it
  // has bounced or slid the speed, so the hit is judged by this one. Set and read within a tick only.
  FLOAT3D m_vHitSpeed;
};
VX_DECLARE_CLASS_RECORD(CRollingStone);
