#pragma once
// The blood spray: the invisible carrier of a spray of gore or material bits from a hit, drawn around it for
// four seconds.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Math/AABBox.h>
#include <Engine/Math/Vector.h>

#define EVENTCODE_ESpawnSpray 0x025B0000

// Starts a spray of gore or material bits from a hit entity, its owner.
class VARDEX_API ESpawnSpray : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESpawnSpray);
  SprayParticlesType sptType = SPT_NONE;
  FLOAT fDamagePower = 0.0f;
  // Scales the owner's model box, the spray's source.
  FLOAT fSizeMultiplier = 0.0f;
  FLOAT3D vDirection;
  CEntityPointer penOwner;
  // Tints tree leaves and coloured stones.
  COLOR colCentralColor = 0;
  // Tree leaves fly off at the damage power times this.
  FLOAT fLaunchPower = 0.0f;
  COLOR colBurnColor = 0;
};
VX_DECLARE_EVENT_HELPERS(ESpawnSpray);

// Blood spray states, in table order.
// clang-format off
#define CBloodSpray_STATES(PROCEDURE, WAIT)      \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(TIMER, 0x025b0001, Main_01, StateMain_02) \
  WAIT(WRITTEN, 0x025b0002, Main_02)
// clang-format on

class VARDEX_API CBloodSpray : public CRationalEntity {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x25B01,
    TEXTURE_MARKER = 0x25B02,
  };

  SprayParticlesType m_sptType{};
  FLOAT m_tmSpawnTime{};
  FLOAT3D m_vDirection{};
  CEntityPointer m_penOwner;
  FLOAT m_fDamagePower{};
  FLOATaabbox3D m_boxOwnerBox{};
  FLOAT3D m_vGravityDirection{};
  FLOAT m_fGravityAcceleration{};
  FLOAT m_fLaunchFactor{};
  COLOR m_colTintColor{};
  FLOATaabbox3D m_boxModelBox{};
  COLOR m_colSprayColor{};
  CEntityPointer m_penPrediction;

  CBloodSpray();
  ~CBloodSpray() override;
  void SetDefaultProperties() override;
  void RenderParticles() override;
  CEntity *GetPredictionPair() override;
  void SetPredictionPair(CEntity *penPair) override;

  VX_STATE_MEMBERS(CBloodSpray_STATES);
};
VX_DECLARE_CLASS_RECORD(CBloodSpray);
