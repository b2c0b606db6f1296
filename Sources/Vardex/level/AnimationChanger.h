#pragma once
// The order to change animations on cue, and the changer that gives it: pointed at a model holder, a light or
// an animation hub, the changer sends one EChangeAnim with its model, texture and light animations, their
// looping and its light colours each time it is started. Model holders and lights play what it names.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>
#include <Engine/Models/AnimObject.h>

// The changer's class id (218) carries the event's code.
#define EVENTCODE_EChangeAnim 0x00DA0000

class VARDEX_API EChangeAnim : public CEntityEvent {
public:
  VX_EVENT_MEMBERS(EChangeAnim);
  INDEX iModelAnim = 0;
  // A loop flag plays its animation looping; clear, the animation plays once.
  BOOL bModelLoop = FALSE;
  INDEX iTextureAnim = 0;
  BOOL bTextureLoop = FALSE;
  INDEX iLightAnim = 0;
  INDEX iAmbientLightAnim = 0;
  BOOL bLightLoop = FALSE;
  BOOL bAmbientLightLoop = FALSE;
  COLOR colAmbient = 0;
  COLOR colDiffuse = 0;
};
VX_DECLARE_EVENT_HELPERS(EChangeAnim);

// A change of the model, texture and light animations with their looping and the two colours; its ambient
// light animation is the default.
VARDEX_API EChangeAnim ChangeOfAnimations(INDEX iModelAnim, BOOL bModelLoop, INDEX iTextureAnim,
                                          BOOL bTextureLoop, INDEX iLightAnim, BOOL bLightLoop,
                                          COLOR colAmbient, COLOR colDiffuse);

// The animation flags a loop flag of the event stands for.
inline ULONG ChangeAnimFlags(BOOL bLoop) {
  return bLoop ? AOF_LOOPING : 0;
}

// Animation changer states, in table order. The mirror marker has the same class id: each entity's states,
// properties and components are looked up in its own class's tables.
// clang-format off
#define CAnimationChanger_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)                 \
  WAIT(WRITTEN, 0x00da0001, Main_01)              \
  WAIT(RETURN, 0x00da0002, Main_02, EVoid)
// clang-format on

class VARDEX_API CAnimationChanger : public CRationalEntity {
public:
  static constexpr ULONG ClassId = 218;
  enum Component : ULONG {
    MODEL_CHANGER = 0xDA01,
    TEXTURE_CHANGER = 0xDA02,
  };

  CTString m_strName;
  // "->" and the target's name, made when asked.
  mutable CTString m_strDescription;
  CEntityPointer m_penTarget;
  ANIMATION m_iModelAnim{};
  BOOL m_bModelLoop{};
  ANIMATION m_iTextureAnim{};
  BOOL m_bTextureLoop{};
  ANIMATION m_iLightAnim{};
  BOOL m_bLightLoop{};
  ANIMATION m_iAmbientLightAnim{};
  BOOL m_bAmbientLightLoop{};
  COLOR m_colAmbient{};
  COLOR m_colDiffuse{};

  CAnimationChanger();
  ~CAnimationChanger() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  CEntity *GetTarget() const override;
  BOOL IsTargetable() const override;
  // The editor lists an animation property's animations from the target: a hub's first target stands for
  // the hub.
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;

  // The change the changer orders.
  EChangeAnim MakeChange() const;

  VX_STATE_MEMBERS(CAnimationChanger_STATES);
};
VX_DECLARE_CLASS_RECORD(CAnimationChanger);
