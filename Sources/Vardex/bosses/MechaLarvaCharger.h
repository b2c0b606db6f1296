#pragma once
// The floor charger of the larva's arena: powered while one of its wall batteries lives, it raises and lowers
// the beam the larva recharges in. It shuts down for good when the last battery dies, and takes no damage.
#include "common/EntityFrame.h"

#include <Engine/Math/Vector.h>
#include <Engine/Sound/SoundObject.h>

// The wall battery shares the class id: this code is also the battery's first state id, and each class reads
// it only as what its own tables make of it.
#define EVENTCODE_EActivateBeam 0x015F0000

// Raise (true) or lower (false) the charging beam.
class VARDEX_API EActivateBeam : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EActivateBeam);
  BOOL bTurnOn = FALSE;
};
VX_DECLARE_EVENT_HELPERS(EActivateBeam);

// Floor charger states, in table order.
// clang-format off
#define CMechaLarvaCharger_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 0x015f0001, -1, BeamUp)       \
  PROCEDURE(WRITTEN, 0x015f0002, -1, BeamDown)     \
  PROCEDURE(WRITTEN, 1, -1, Main)                  \
  WAIT(TIMER, 0x015f0003, Main_01, StateMain_02)   \
  WAIT(WRITTEN, 0x015f0004, Main_02)               \
  WAIT(WRITTEN, 0x015f0005, Main_03)               \
  WAIT(WRITTEN, 0x015f0006, Main_04)               \
  WAIT(WRITTEN, 0x015f0007, Main_05)               \
  WAIT(WRITTEN, 0x015f0008, Main_06)               \
  WAIT(WRITTEN, 0x015f0009, Main_07)               \
  WAIT(PASS_ON, 0x015f000a, Main_08)
// clang-format on

class VARDEX_API CMechaLarvaCharger : public CRationalEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x15F01,
    CLASS_BLOOD_SPRAY = 0x15F02,
    MODEL_FLOOR_CHARGER = 0x15F05,
    TEXTURE_FLOOR_CHARGER = 0x15F06,
    MODEL_BEAM = 0x15F07,
    TEXTURE_BEAM = 0x15F08,
    MODEL_SPARKS = 0x15F09,
    TEXTURE_SPARKS = 0x15F0A,
    SOUND_HUM = 0x15F32,
    SOUND_SHUTDOWN = 0x15F33,
  };
  enum Attachment : INDEX {
    ATTACHMENT_BEAM = 0,
    ATTACHMENT_SPARKS = 1,
  };
  static constexpr INDEX BatteryCount = 6;

  // Properties, in table order; their ids are kept in saved games.
  BOOL m_bPowered{};
  BOOL m_bBeamActive{};
  FLOAT m_fStretch{};
  CTString m_strName;
  RANGE m_rSoundRange{};
  CEntityPointer m_apenBatteries[BatteryCount];
  BOOL m_bCustomShading{};
  ANGLE3D m_aShadingDirection;
  COLOR m_colLight{};
  COLOR m_colAmbient{};
  CSoundObject m_soSound;

  CMechaLarvaCharger();
  ~CMechaLarvaCharger() override;
  void SetDefaultProperties() override;
  void Precache() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  // The battery slots take only wall batteries.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  // While the beam is up: an arc to each live battery and a glow on it.
  void RenderParticles() override;
  // Indestructible.
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;

  // The battery in slot i when it is a wall battery that lives; none otherwise.
  CEntity *LiveBattery(INDEX iSlot) const;
  // Powered while some battery lives; the first time none does, it shuts down.
  void CheckPower();

  VX_STATE_MEMBERS(CMechaLarvaCharger_STATES);
};
VX_DECLARE_CLASS_RECORD(CMechaLarvaCharger);
