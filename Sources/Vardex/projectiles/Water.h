#pragma once
// A drop of water thrown in one of three sizes: the first creature or model it meets takes its damage and is
// pushed back; it also ends on a hard splash against a brush, when killed, or after five seconds.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Lights/LightSource.h>

#define EVENTCODE_EWater 0x01FC0000

// The exported names are empty.
enum WaterSize : INDEX {
  SmallDrop = 0,
  MediumDrop = 1,
  LargeDrop = 2,
};
VX_DECLARE_ENUM(WaterSize);

class VARDEX_API EWater : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EWater);
  CEntityPointer penLauncher;
  WaterSize EwsSize = SmallDrop;
};
VX_DECLARE_EVENT_HELPERS(EWater);

// clang-format off
#define CWater_STATES(PROCEDURE, WAIT)                             \
  PROCEDURE(WRITTEN, 1, -1, Main)                                  \
  PROCEDURE(WRITTEN, 0x01fc0001, -1, Fly)                          \
  WAIT(WRITTEN, 0x01fc0002, Fly_01)                                \
  WAIT(RETURN, 0x01fc0003, Fly_02, EEnd)                           \
  WAIT(CALL_OVERRIDE, 0x01fc0004, Main_01, StateFly, StateMain_02) \
  WAIT(WRITTEN, 0x01fc0005, Main_02)
// clang-format on

class VARDEX_API CWater : public CMovableModelEntity {
public:
  enum Component : ULONG {
    CLASS_LIGHT = 0x1FC01,
    MODEL_DROP = 0x1FC0A,
    TEXTURE_DROP = 0x1FC0B,
    TEXTURE_SPECULAR_WEAK = 0x1FCD2,
    TEXTURE_SPECULAR_MEDIUM = 0x1FCD3,
    TEXTURE_SPECULAR_STRONG = 0x1FCD4,
  };

  CEntityPointer m_penLauncher;
  WaterSize m_EwsSize{};
  FLOAT m_fDamage{};
  TIME m_tmIgnoreLauncherUntil{};
  FLOAT m_fKickStrength{};
  CLightSource m_lsLightSource;

  CWater();
  ~CWater() override;
  void Read_t(CTStream *pstr) override;
  void SetDefaultProperties() override;
  CLightSource *GetLightSource() override;
  void RenderParticles() override;

  void SetupLightSource();
  // Damages the body and kicks it along the drop's heading.
  void HitEntity(CEntity *penHit);

  VX_STATE_MEMBERS(CWater_STATES);
};
VX_DECLARE_CLASS_RECORD(CWater);
