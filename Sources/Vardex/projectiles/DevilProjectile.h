#pragma once
// The final boss's glowing flare: it homes in on a point above its target for at most fifteen seconds, and
// the first body it passes through takes its damage.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Lights/LightSource.h>
#include <Engine/Math/Vector.h>
#include <Engine/Sound/SoundObject.h>

#define EVENTCODE_EDevilProjectile 0x01FF0000

class VARDEX_API EDevilProjectile : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EDevilProjectile);
  CEntityPointer penLauncher;
  CEntityPointer penTarget;
};
VX_DECLARE_EVENT_HELPERS(EDevilProjectile);

// clang-format off
#define CDevilProjectile_STATES(PROCEDURE, WAIT)                   \
  PROCEDURE(WRITTEN, 1, -1, Main)                                  \
  PROCEDURE(WRITTEN, 0x01ff0001, -1, Fly)                          \
  WAIT(WRITTEN, 0x01ff0002, Fly_01)                                \
  WAIT(GOTO, 0x01ff0003, Fly_02, StateFly_03)                      \
  WAIT(WRITTEN, 0x01ff0004, Fly_03)                                \
  WAIT(RETURN, 0x01ff0005, Fly_04, EEnd)                           \
  WAIT(CALL_OVERRIDE, 0x01ff0006, Main_01, StateFly, StateMain_02) \
  WAIT(WRITTEN, 0x01ff0007, Main_02)
// clang-format on

class VARDEX_API CDevilProjectile : public CMovableModelEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x1FF01,
    CLASS_LIGHT = 0x1FF02,
    MODEL_FLARE = 0x1FF0A,
    TEXTURE_FLARE = 0x1FF0B,
  };

  CEntityPointer m_penLauncher;
  CEntityPointer m_penTarget;
  TIME m_tmIgnoreLauncherUntil{};
  TIME m_tmStartTime{};
  FLOAT3D m_vAimDirection;
  BOOL m_bFlying{};
  CSoundObject m_soFlare;
  CLightSource m_lsLightSource;

  CDevilProjectile();
  ~CDevilProjectile() override;
  void Read_t(CTStream *pstr) override;
  void SetDefaultProperties() override;
  CLightSource *GetLightSource() override;

  void SetupLightSource();
  // The point two metres above the target along its up axis; false without a target to aim at.
  bool AimPoint(FLOAT3D &vAim) const;
  // Turns toward the aim point and flies at it in the flare's own vertical plane.
  void Steer();

  VX_STATE_MEMBERS(CDevilProjectile_STATES);
};
VX_DECLARE_CLASS_RECORD(CDevilProjectile);
