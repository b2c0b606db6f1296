#pragma once
// The effector: a short-lived worker that plays one scripted effect where it is created and then destroys
// itself. Its spawner names the effect and its parameters in ESpawnEffector. It draws stones, lightning rays
// and a portal's rising beams with the particle functions, carries a flare light, drops the power ring, or
// fades other entities' models in and out by writing their blend colours each time it is prepared for a
// frame (the view asks editor models too, so it does even though its own model is never drawn).
#include "common/EntityFrame.h"

#include <Engine/Lights/LightSource.h>
#include <Engine/Math/Vector.h>
#include <Engine/Models/AnimObject.h>

enum EffectorEffectType : INDEX {
  EFT_NONE = 0,
  EFT_DESTROY_OBELISK = 1,
  EFT_DESTROY_PYLON = 2,
  EFT_HIT_GROUND = 3,
  EFT_LIGHTNING = 4,
  EFT_SIZING_BIG_BLUE_FLARE = 5,
  EFT_SIZING_RING_FLARE = 6,
  EFT_MOVING_RING = 7,
  EFT_PORTAL_LIGHTNING = 8,
  EFT_MORPH_MODELS = 9,
  EFT_DISAPPEAR_MODEL = 10,
  EFT_APPEAR_MODEL = 11,
  EFT_DISAPPEAR_MODEL_NOW = 12,
  EFT_APPEAR_MODEL_NOW = 13,
};
VX_DECLARE_ENUM(EffectorEffectType);

// Starts an effector; the fields an effect does not read may stay at their defaults.
#define EVENTCODE_ESpawnEffector 0x02600000
class VARDEX_API ESpawnEffector : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(ESpawnEffector);
  EffectorEffectType eType = EFT_NONE;
  // The direction of a pylon's stone spill.
  FLOAT3D vDirection;
  // The far end of the lightning rays; the height the falling ring falls to.
  FLOAT3D vDestination;
  FLOAT tmLifeTime = 0.0f;
  FLOAT fSize = 0.0f;
  // The number of lightning rays.
  INDEX ctCount = 0;
  // The model a fade or the portal's beams work on, and the second model of a cross-fade.
  CEntityPointer penModel;
  CEntityPointer penModel2;
};
VX_DECLARE_EVENT_HELPERS(ESpawnEffector);

// Effector states, in table order.
// clang-format off
#define CEffector_STATES(PROCEDURE, WAIT)          \
  PROCEDURE(WRITTEN, 1, -1, Main)                  \
  WAIT(TIMER, 0x02600001, Main_01, StateMain_02)   \
  WAIT(WRITTEN, 0x02600002, Main_02)               \
  WAIT(WRITTEN, 0x02600003, Main_03)               \
  WAIT(WRITTEN, 0x02600004, Main_04)               \
  WAIT(WRITTEN, 0x02600005, Main_05)               \
  WAIT(WRITTEN, 0x02600006, Main_06)
// clang-format on

class VARDEX_API CEffector : public CMovableModelEntity {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    MODEL_MARKER = 0x26001,
    TEXTURE_MARKER = 0x26002,
    MODEL_POWER_RING = 0x26003,
    TEXTURE_POWER_RING = 0x26004,
  };

  EffectorEffectType m_eType{};
  // When the effect started; WaitingForTrigger while a fade waits for its trigger.
  TIME m_tmStarted{};
  FLOAT3D m_vDirection;
  FLOAT3D m_vDestination;
  FLOAT m_tmLifeTime{};
  FLOAT m_fSize{};
  INDEX m_ctCount{};
  BOOL m_bLightSource{};
  CAnimObject m_aoLightAnimation;
  // The animation the light plays once; negative for none.
  INDEX m_iLightAnimation{};
  // Cleared when the falling ring has passed its destination.
  BOOL m_bAlive{};
  CEntityPointer m_penModel;
  CEntityPointer m_penModel2;
  BOOL m_bWaitForTrigger{};

  static constexpr TIME WaitingForTrigger = -1.0f;
  // How fast the power ring falls, in metres per second.
  static constexpr FLOAT RingSpeed = 550.0f;

  CEffector();
  ~CEffector() override;
  void SetDefaultProperties() override;
  // The light is not saved: it is built again from the properties.
  void Read_t(CTStream *pstr) override;
  void Copy(CEntity &enOther, ULONG ulFlags) override;
  CLightSource *GetLightSource() override;
  // The falling ring's fade; answers false.
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  // The model fades; the mip factor is left as it is.
  void AdjustMipFactor(FLOAT &fMipFactor) override;
  void RenderParticles() override;

  // The effect's age at the lerped tick, and the fade over its life time with the fade-in and fade-out
  // fractions.
  FLOAT Age() const;
  FLOAT FadeRatio(FLOAT fFadeIn, FLOAT fFadeOut) const;
  // The power of the lightning rays: rising over the first quarter of the life time, falling over the last.
  FLOAT RayFade() const;

  VX_STATE_MEMBERS(CEffector_STATES);

private:
  CLightSource m_lsLightSource;
  void SetupLightSource();
  void BuildLightSource();
  void RenderPortalLightnings();
  // Gives the faded models their colours for how far the fade has come in (0 to 1).
  void WriteFades(FLOAT fIn);
  bool IsFadeType() const;
};
VX_DECLARE_CLASS_RECORD(CEffector);

// The class's precache hook: the falling ring's model and texture for its type, nothing for the others.
VARDEX_API void PrecacheEffector(CDLLEntityClass *pdec, INDEX iUser);
