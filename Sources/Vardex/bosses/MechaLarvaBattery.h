#pragma once
// A destroyable power unit on a wall of the larva's arena. It shows its damage in two steps, burns and
// smokes, and shuts down when its health is gone; it stays in the world. The floor charger reads whether it
// is alive.
#include "common/EntityFrame.h"

#include <Engine/Math/Vector.h>
#include <Engine/Sound/SoundObject.h>

// The light the battery and the charger give the renderer when their "Custom Shading" is set: the direction
// is where the light comes from, so the renderer's vector points the other way. True in every case.
VARDEX_API BOOL LarvaArenaShading(BOOL bCustomShading, const ANGLE3D &aLightDirection, COLOR colLight,
                                  COLOR colAmbient, FLOAT3D &vLightDirection, COLOR &colLightOut,
                                  COLOR &colAmbientOut);

// Wall battery states, in table order. The charger shares the class id, so its event codes and these ids
// coincide: each class reads events by their class and states by its own table only.
// clang-format off
#define CMechaLarvaBattery_STATES(PROCEDURE, WAIT)             \
  PROCEDURE(WRITTEN, 0x015f0000, -1, Shutdown)                 \
  WAIT(WRITTEN, 0x015f0001, Shutdown_01)                       \
  WAIT(TIMER, 0x015f0002, Shutdown_02, StateShutdown_03)       \
  WAIT(GOTO, 0x015f0003, Shutdown_03, StateShutdown_01)        \
  WAIT(PASS_ON, 0x015f0004, Shutdown_04)                       \
  PROCEDURE(WRITTEN, 1, -1, Main)                              \
  WAIT(TIMER, 0x015f0005, Main_01, StateMain_02)               \
  WAIT(WRITTEN, 0x015f0006, Main_02)                           \
  WAIT(WRITTEN, 0x015f0007, Main_03)                           \
  WAIT(PASS_ON, 0x015f0008, Main_04)
// clang-format on

class VARDEX_API CMechaLarvaBattery : public CRationalEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x15F01,
    CLASS_BLOOD_SPRAY = 0x15F02,
    MODEL_WALL_CHARGER = 0x15F05,
    TEXTURE_WALL_CHARGER = 0x15F06,
    MODEL_BEAM = 0x15F07,
    TEXTURE_BEAM = 0x15F08,
    MODEL_PLASMA_BEAM = 0x15F0A,
    TEXTURE_PLASMA_BEAM = 0x15F0B,
    MODEL_ELECTRICITY = 0x15F0C,
    TEXTURE_ELECTRICITY = 0x15F0D,
    SOUND_SHUTDOWN = 0x15F32,
  };

  // The model's attachments, and the animations of the damage steps and the shutdown.
  enum Attachment : INDEX {
    ATTACHMENT_BEAM = 0,
    ATTACHMENT_PLASMA_BEAM = 1,
    ATTACHMENT_ELECTRICITY_1 = 2,
    ATTACHMENT_ELECTRICITY_2 = 3,
  };
  enum Animation : INDEX {
    ANIM_IDLE = 0,
    ANIM_FIRST_DAMAGE = 1,
    ANIM_SECOND_DAMAGE = 2,
    ANIM_SHUTDOWN = 3,
  };

  // Properties, in table order; their ids are kept in saved games.
  BOOL m_bActive{};
  FLOAT m_fHealth{};
  FLOAT m_fStretch{};
  FLOAT m_fBurnThreshold{};
  CEntityPointer m_penSpray;
  FLOAT m_tmSpraySpawned{};
  CTString m_strName;
  BOOL m_bCustomShading{};
  ANGLE3D m_aShadingDirection;
  COLOR m_colLight{};
  COLOR m_colAmbient{};
  CSoundObject m_soSound;

  CMechaLarvaBattery();
  ~CMechaLarvaBattery() override;
  void SetDefaultProperties() override;
  void Precache() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void RenderParticles() override;
  // Sparks, the engine's damage, then the damage step the hit crosses into; nothing once health is below 0.
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;

  // Three blasts around the battery and their range damage.
  void SpawnBatteryExplosions();
  void RemoveBatteryAttachment(INDEX iAttachment);

  VX_STATE_MEMBERS(CMechaLarvaBattery_STATES);

private:
  void SpawnSparks(const FLOAT3D &vHitPoint);
};
VX_DECLARE_CLASS_RECORD(CMechaLarvaBattery);
