#pragma once
// The designers' switchboard for one-shot effects in cut sequences: triggered, it performs the effect its
// "Effect type" names, most of them through an effector on one or two placed model holders (a portal of
// lightnings, a big blue flare, a cross-fade, a model appearing or disappearing); the others act at once:
// hiding or showing "Target", shaking or flashing the screen through the world settings controller,
// teleporting or parenting a holder, a basic effect. It has no states of its own after Main: HandleEvent does
// all its work.
#include "common/EntityFrame.h"
#include "common/Marker.h"
#include "projectiles/BasicEffect.h"
#include "world_fx/Effector.h"

enum EffectMarkerType : INDEX {
  EMT_NONE = 0,
  EMT_PLAYER_APPEAR = 1,
  EMT_APPEAR_BIG_BLUE_FLARE = 2,
  EMT_BLEND_MODELS = 3,
  EMT_DISAPPEAR_MODEL = 4,
  EMT_APPEAR_MODEL = 5,
  EMT_HIDE_ENTITY = 6,
  EMT_SHOW_ENTITY = 7,
  EMT_SHAKE_IT_BABY = 8,
  EMT_APPEAR_OR_DISAPPEAR_MODEL = 9,
  EMT_TELEPORT = 10,
  EMT_SET_PARENT = 11,
  EMT_CLEAR_PARENT = 12,
  EMT_BASIC_EFFECT = 13,
  EMT_GLARE = 14,
};
VX_DECLARE_ENUM(EffectMarkerType);

// Effect marker states, in table order.
// clang-format off
#define CEffectMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CEffectMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x26301,
    TEXTURE_MARKER = 0x26302,
    CLASS_EFFECTOR = 0x26303,
    CLASS_BASIC_EFFECT = 0x26304,
  };

  EffectMarkerType m_emtType{};
  // The model holders the effects work on.
  CEntityPointer m_penModel;
  // How long spawned effectors and the glare last.
  FLOAT m_tmEffectLife{};
  CEntityPointer m_penModel2;
  // The effector of the last blend, disappear or appear trigger, which later triggers start or restart.
  CEntityPointer m_penLastEffector;
  // The shake handed to the world settings controller.
  FLOAT m_fShakeFalloff{};
  FLOAT m_fShakeFade{};
  FLOAT m_fShakeIntensityY{};
  FLOAT m_fShakeFrequencyY{};
  FLOAT m_fShakeIntensityB{};
  FLOAT m_fShakeFrequencyB{};
  FLOAT m_fShakeIntensityZ{};
  FLOAT m_fShakeFrequencyZ{};
  // The basic effect "Basic effect" spawns, stretched the same on all three axes.
  BasicEffectType m_betType{};
  FLOAT m_fStretch{};
  // The glare's colour.
  COLOR m_colColor{};

  CEffectMarker();
  ~CEffectMarker() override;
  void Precache() override;
  void SetDefaultProperties() override;
  // Performs the effects; never consumes the event.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  // "FX Entity 1" and "FX Entity 2" take only model holders of class ModelHolder2.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;

  VX_STATE_MEMBERS(CEffectMarker_STATES);

private:
  void OnTrigger();
  // An effector of the type at the placement, living "FX Life time".
  CEntity *SpawnEffector(const CPlacement3D &pl, EffectorEffectType eType, CEntity *penModel,
                         CEntity *penModel2 = nullptr, FLOAT fSize = 0.0f);
  // Sends the trigger to the remembered effector while it lives; else spawns and remembers a new one with
  // the type, when the holders have their models.
  void StartOrTriggerFade(EffectorEffectType eType, CEntity *penModel, CEntity *penModel2);
  void SetParentOfModel();
};
VX_DECLARE_CLASS_RECORD(CEffectMarker);
