#pragma once
// A fire burning on a model or a brush: it rides on what burns, hurts it in cycles while its budget lasts,
// draws its flames, lights its surroundings and goes out in water, when told, or when what burns is gone.
#include "common/EntityFrame.h"

#include <Engine/Lights/LightSource.h>
#include <Engine/Math/Vector.h>
#include <Engine/Sound/SoundObject.h>

#define EVENTCODE_EFlame 0x01F80000
#define EVENTCODE_EStopFlaming 0x01F80001

// Sets an entity on fire, or lights a burning one again.
class VARDEX_API EFlame : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EFlame);
  // Who set the fire: the damage is done in its name.
  CEntityPointer penOwner;
  CEntityPointer penAttach;
};
VX_DECLARE_EVENT_HELPERS(EFlame);

// Puts a flame out at once, or starts its fade-out.
class VARDEX_API EStopFlaming : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EStopFlaming);
  BOOL bNow = FALSE;
};
VX_DECLARE_EVENT_HELPERS(EStopFlaming);

// Flame states, in table order.
// clang-format off
#define CFlame_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)      \
  WAIT(WRITTEN, 0x01f80002, Main_01)   \
  WAIT(WRITTEN, 0x01f80003, Main_02)   \
  WAIT(WRITTEN, 0x01f80004, Main_03)   \
  WAIT(WRITTEN, 0x01f80005, Main_04)
// clang-format on

class VARDEX_API CFlame : public CMovableModelEntity {
public:
  enum Component : ULONG {
    CLASS_LIGHT = 0x1F801,
    MODEL_FLAME = 0x1F80A,
    TEXTURE_FLAME = 0x1F80B,
    SOUND_BURNING = 0x1F80C,
  };
  // Burning points found on a brush polygon, and the slots kept for them.
  static constexpr INDEX MaxBurningPoints = 6;
  static constexpr INDEX BurningPointSlots = 10;

  CEntityPointer m_penOwner;
  CEntityPointer m_penAttachedTo;
  BOOL m_bBurning{};
  FLOAT3D m_vSpare{};
  CSoundObject m_soBurning;
  TIME m_tmStart{};
  FLOAT m_fDamageToApply{};
  FLOAT m_fDamageStep{};
  FLOAT m_fDamageInflicted{};
  TIME m_tmFirstStart{};
  INDEX m_ctBurningPoints{};
  FLOAT3D m_avBurningPoints[BurningPointSlots]{};
  FLOAT3D m_vBrushNormal{};
  BOOL m_bBurningBrush{};
  TIME m_tmStop{};
  CEntityPointer m_penPrediction;

  // Not saved: rebuilt from the properties after a load.
  CLightSource m_lsLightSource;

  CFlame();
  ~CFlame() override;
  void Read_t(CTStream *pstr) override;
  void SetDefaultProperties() override;
  CLightSource *GetLightSource() override;
  void RenderParticles() override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;
  void AddDependentsToPrediction() override;
  void PostMoving() override;

  // The power the flames are drawn with: 0 before the first re-ignition, up to 1.
  FLOAT DrawingPower() const;

  VX_STATE_MEMBERS(CFlame_STATES);

private:
  void FindBurningPoints(const CBrushPolygon &bpo);
  void SetupLightSource();
  // Ends the cycle being waited for and goes on after it.
  void EndCycle();
};
VX_DECLARE_CLASS_RECORD(CFlame);
VARDEX_API void PrecacheFlame(CDLLEntityClass *pdec, INDEX iUser);
