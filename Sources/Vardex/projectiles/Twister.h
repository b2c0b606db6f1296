#pragma once
// The air elemental's whirlwind: it grows in, wanders over the floor turning slowly, catches the movable
// bodies it passes through and hands each to a spinner, then fades out. It takes no damage.
#include "common/EntityFrame.h"

#include <Engine/Math/Vector.h>
#include <Engine/Sound/SoundObject.h>

// The spawner projectile's class shares the id, and with it this code; each class knows its own event by
// type.
#define EVENTCODE_ETwister 0x01FB0000

class VARDEX_API ETwister : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ETwister);
  CEntityPointer penOwner;
  FLOAT fSize = 0.0f;
  TIME tmLifeTime = 0.0f;
  // +1 or -1; 0 counts as +1.
  INDEX iSpinDirection = 0;
  BOOL bGrowIn = FALSE;
  BOOL bMovesFreely = FALSE;
};
VX_DECLARE_EVENT_HELPERS(ETwister);

// clang-format off
#define CTwister_STATES(PROCEDURE, WAIT)         \
  PROCEDURE(WRITTEN, 1, -1, Main)                \
  WAIT(TIMER, 0x01fb0001, Main_01, StateMain_02) \
  WAIT(WRITTEN, 0x01fb0002, Main_02)             \
  WAIT(TIMER, 0x01fb0003, Main_03, StateMain_04) \
  WAIT(WRITTEN, 0x01fb0004, Main_04)             \
  WAIT(WRITTEN, 0x01fb0005, Main_05)             \
  WAIT(GOTO, 0x01fb0006, Main_06, StateMain_07)  \
  WAIT(WRITTEN, 0x01fb0007, Main_07)             \
  WAIT(WRITTEN, 0x01fb0008, Main_08)             \
  WAIT(TIMER, 0x01fb0009, Main_09, StateMain_10) \
  WAIT(WRITTEN, 0x01fb000a, Main_10)
// clang-format on

class VARDEX_API CTwister : public CMovableModelEntity {
public:
  enum Component : ULONG {
    CLASS_SPINNER = 0x1FB01,
    MODEL_TWISTER = 0x1FB0A,
    TEXTURE_TWISTER = 0x1FB0B,
    SOUND_SPIN = 0x1FBC8,
  };

  CEntityPointer m_penOwner;
  FLOAT m_fSize{};
  FLOAT3D m_vTravelSpeed;
  INDEX m_iDirection{};
  BOOL m_bGrowIn{};
  TIME m_tmLastTurnTime{};
  FLOAT3D m_aTurnSpeed;
  BOOL m_bMoving{};
  BOOL m_bMovesFreely{};
  FLOAT3D m_vSpareVector1;
  FLOAT3D m_vSpareVector2;
  TIME m_tmEndTime{};
  FLOAT m_fReach{};
  FLOAT m_fReach2{};
  FLOAT m_fLiftBase{};
  FLOAT m_fHalfReach{};
  BOOL m_bFading{};
  TIME m_tmFadeStart{};
  TIME m_tmFadeTime{};
  TIME m_tmStartTime{};
  CSoundObject m_soSpinSound;

  CTwister();
  ~CTwister() override;
  void SetDefaultProperties() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void RenderParticles() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  void PreMoving() override;

  // Hands a body it passed through to a spinner and hurts it a little, when the body may be caught.
  void Catch(CEntity *penCaught);

  VX_STATE_MEMBERS(CTwister_STATES);
};
VX_DECLARE_CLASS_RECORD(CTwister);
VARDEX_API void PrecacheTwister(CDLLEntityClass *pdec, INDEX iUser);
