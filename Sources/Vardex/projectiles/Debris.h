#pragma once
// The debris piece: one flying, bouncing bit of something that broke apart; it trails, stains the walls it
// brushes, fades and ends by itself.
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Math/Vector.h>
#include <Engine/Models/Resources.h>

#define EVENTCODE_ESpawnDebris 0x025A0000

// The trail a flying piece draws.
enum DebrisParticlesType : INDEX {
  DebrisNoTrail = 0,
  DebrisBloodTrail = 1,
  DebrisSmokeTrail = 2,
  DebrisStarsTrail = 3,
  DebrisBubbleTrail = 4,
  DebrisAfterBurner = 5,
};
VX_DECLARE_ENUM(DebrisParticlesType);

// Starts a debris piece. The resource pointers do not own: the stock keeps what components hand out.
class VARDEX_API ESpawnDebris : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESpawnDebris);
  EntityInfoBodyType eibtBodyType = (EntityInfoBodyType)0;
  CModelData *pmdModel = nullptr;
  FLOAT fSize = 0.0f;
  CTextureData *ptdTexture = nullptr;
  CTextureData *ptdReflection = nullptr;
  CTextureData *ptdSpecular = nullptr;
  CTextureData *ptdBump = nullptr;
  INDEX iModelAnim = 0;
  DebrisParticlesType dptParticles = DebrisNoTrail;
  BasicEffectType betStain = BET_NONE;
  COLOR colDebris = 0;
  BOOL bCustomShading = FALSE;
  ANGLE3D aShadingDirection;
  COLOR colCustomAmbient = 0;
  COLOR colCustomDiffuse = 0;
  // Every touch turns the piece's collision simple.
  BOOL bImmaterialSoon = FALSE;
  // Above 0: a dust fall of this size at the first landing.
  FLOAT fDustStretch = 0.0f;
  FLOAT3D vStretch;
  // Its child entities are copied at the first landing.
  CEntityPointer penTemplate;
};
VX_DECLARE_EVENT_HELPERS(ESpawnDebris);

// Debris states, in table order.
// clang-format off
#define CDebris_STATES(PROCEDURE, WAIT)          \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(WRITTEN, 0x025a0001, Main_01)             \
  WAIT(WRITTEN, 0x025a0002, Main_02)             \
  WAIT(TIMER, 0x025a0003, Main_03, StateMain_04) \
  WAIT(WRITTEN, 0x025a0004, Main_04)
// clang-format on

class VARDEX_API CDebris : public CMovableModelEntity {
public:
  enum Component : ULONG {
    CLASS_BASIC_EFFECT = 0x25A01,
  };

  DebrisParticlesType m_dptTrailType{};
  INDEX m_iBodyType{};
  BOOL m_bFading{};
  FLOAT m_fFadeStartTime{};
  FLOAT m_fFadeTime{};
  FLOAT3D m_vLastStainPosition{};
  BasicEffectType m_betStainType{};
  INDEX m_iStainCount{};
  FLOAT m_tmSpawnTime{};
  FLOAT m_fSpare{};
  ANGLE3D m_aLightDirection{};
  BOOL m_bCustomShading{};
  COLOR m_colAmbientColor{};
  COLOR m_colLightColor{};
  BOOL m_bSimpleCollisionAfterTouch{};
  FLOAT m_fDustSize{};
  BOOL m_bLanded{};
  CEntityPointer m_penTemplate;

  CDebris();
  ~CDebris() override;
  void SetDefaultProperties() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void RenderParticles() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;

  VX_STATE_MEMBERS(CDebris_STATES);

private:
  void LandOn();
  void LeaveStain();
  void SpawnEffect(const CPlacement3D &pl, const ESpawnEffect &eSpawn);
};
VX_DECLARE_CLASS_RECORD(CDebris);
