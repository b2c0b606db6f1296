#pragma once
// The model level designers place to dress a level: one model with up to four textures, its attachments,
// model, texture and light animations, a stretch with an optional random part, custom shading, shadow and
// background settings and a fade with distance. Pointed at a CModelDestruction ("Destruction") it breaks:
// hits add up to a push, spray where they land, a chain saw cuts it down, fire darkens it, and broken it
// leaves debris, dust, one of the destruction's replacements in its place and a trigger to its "Destruction
// Target".
//
// It is a base class too (the switch, the eruptor, the shooter). A derived class:
//  - calls SetDefaultProperties first in its own, and InitModelHolder first in its Main;
//  - may call GetAnimData, Precache, GetUsedMemory and GetDestruction, and inherits the other overrides
//    (shading, mip factor, stretch by the editor, damage, body, statistics);
//  - replaces none of the states below; one that takes EDeath itself and has a destruction breaks the holder
//    by a jump to StateDie with the override flag set.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Models/ModelObject.h>

#include <cstddef>

class CModelDestruction;
class EChangeAnim;

enum ShadowType : INDEX {
  ST_NONE = 0,
  ST_CLUSTER = 1,
  ST_POLYGONAL = 2,
};
VX_DECLARE_ENUM(ShadowType);

enum CustomShadingType : INDEX {
  CST_NONE = 0,
  // The holder's own light and ambient colours (animated by its light animation) and direction.
  CST_FULL_CUSTOMIZED = 1,
  // Everything ambient: the engine's light added into the ambient colour.
  CST_CONSTANT_SHADING = 2,
};
VX_DECLARE_ENUM(CustomShadingType);

// Model holder states, in table order: Die breaks the holder; Main sets it up and goes into its wait, which
// takes the holder's events for as long as it lives (the state after it is never reached).
// clang-format off
#define CModelHolder2_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 0x00d20000, -1, Die)     \
  PROCEDURE(WRITTEN, 1, -1, Main)             \
  WAIT(WRITTEN, 0x00d20001, Main_01)          \
  WAIT(RETURN, 0x00d20002, Main_02, EVoid)
// clang-format on

class VARDEX_API CModelHolder2 : public CRationalEntity {
public:
  static constexpr ULONG ClassId = 210;
  enum Component : ULONG {
    CLASS_BLOOD_SPRAY = 0xD201,
  };
  // The model a holder without one shows, and the editor's texture that a reflection, specular or bump
  // texture may not keep.
  static constexpr const char *DefaultModel = "Models\\Editor\\Axis.mdl";
  static constexpr const char *DefaultTexture = "Models\\Editor\\Vector.tex";

  // Properties, in table order.
  CTFileName m_fnModel;
  CTFileName m_fnTexture;
  CTFileName m_fnReflection;
  CTFileName m_fnSpecular;
  CTFileName m_fnBump;
  // The stretch: all three axes by "StretchAll", each by its own (a negative x mirrors), each by the
  // random factor drawn last.
  FLOAT m_fStretchAll{};
  FLOAT m_fStretchX{};
  FLOAT m_fStretchY{};
  FLOAT m_fStretchZ{};
  CTString m_strName;
  // Made at set-up: model and texture, and the destruction or "undestroyable".
  CTString m_strDescription;
  BOOL m_bColliding{};
  ANIMATION m_iModelAnimation{};
  ANIMATION m_iTextureAnimation{};
  ShadowType m_stClusterShadows{};
  BOOL m_bBackground{};
  BOOL m_bTargetable{};
  CustomShadingType m_cstCustomShading{};
  ANGLE3D m_aShadingDirection{};
  COLOR m_colLight{};
  COLOR m_colAmbient{};
  CTFileName m_fnmLightAnimation;
  ANIMATION m_iLightAnimation{};
  // Its frames are colours that scale the custom light and ambient colours.
  CAnimObject m_aoLightAnimation;
  BOOL m_bAttachments{};
  // An editor-only model while clear, the real one while set.
  BOOL m_bActive{};
  FLOAT m_fMipAdd{};
  FLOAT m_fMipMul{};
  // The fade's start and length as mip factors, from the two distances below (Main).
  FLOAT m_fMipFadeDistLog{};
  FLOAT m_fMipFadeLenLog{};
  // The fade-out starts at this distance (none when it is not above 0) and takes the length after it.
  FLOAT m_fMipFadeDist{};
  FLOAT m_fMipFadeLen{};
  // A one-shot order: the next set-up draws new random factors and clears it.
  BOOL m_bRandomStretch{};
  FLOAT m_fStretchRndY{};
  FLOAT m_fStretchRndX{};
  FLOAT m_fStretchRndZ{};
  FLOAT m_fStretchRndAll{};
  FLOAT3D m_vRandomStretch{};
  CEntityPointer m_penDestruction;
  // Damage collected as a push; hits three ticks or more apart start it afresh.
  FLOAT3D m_vDamage{};
  FLOAT m_tmLastDamage{};
  CEntityPointer m_penDestroyTarget;
  CEntityPointer m_penLastDamager;
  FLOAT m_tmSpraySpawned{};
  FLOAT m_fSprayDamage{};
  CEntityPointer m_penSpray;
  FLOAT m_fMaxDamageAmmount{};
  FLOAT m_fClassificationStretch{};
  // Greyed by burning; 0xFFFFFFFF while unburnt. Others colour their hit effects on the holder with it.
  COLOR m_colBurning{};
  DamageType m_dmtLastDamageType{};
  // The chain-saw damage it takes before it breaks.
  FLOAT m_fChainSawCutDamage{};
  // The first of the animations it starts with one drawn at random; negative for none.
  INDEX m_iFirstRandomAnimation{};
  FLOAT m_fMaxTessellationLevel{};

  // "Model" at the last set-up, so that a changed model takes its own textures; not saved.
  CTFileName m_fnmPreviousModel;

  CModelHolder2();
  ~CModelHolder2() override;
  void SetDefaultProperties() override;
  void Precache() override;
  SLONG GetUsedMemory() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  FLOAT3D GetClassificationBoxStretch() override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void AdjustMipFactor(FLOAT &fMipFactor) override;
  void MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX) override;
  FLOAT GetMaxTessellationLevel() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  void *GetEntityInfo() override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;

  // Sets the holder up from its properties: model, animation, textures, attachments, stretch, flags, light
  // animation and description. Every Main of the class and of derived classes calls it first.
  void InitModelHolder();
  // Clamps the stretch, draws the random factors when ordered, and stretches the model.
  void ApplyStretch();
  // The holder's destruction, or none: unbreakable.
  CModelDestruction *GetDestruction() const;

  VX_STATE_MEMBERS(CModelHolder2_STATES);

protected:
  // The fade's mip factors from the two distances.
  void SetUpMipFade();
  // Plays what an animation change orders.
  void ChangeAnimations(const EChangeAnim &eChange);

private:
  // The hit spray's particles, power, size and direction, and its bookkeeping.
  void SpawnHitSpray(CModelDestruction &md, FLOAT fDamage, const FLOAT3D &vHitPoint,
                     const FLOAT3D &vDirection);
  // The replacement the destruction picks, put in the holder's place.
  void PutReplacement(CModelDestruction &md);
};
VX_DECLARE_CLASS_RECORD(CModelHolder2);

// Shading and loading the model holders share.
// A designer's stretch factor: at least 0.01 by magnitude (then positive), at most 1000 keeping its sign.
VARDEX_API FLOAT SignedHolderStretch(FLOAT f);
// The custom light and ambient colours scaled by the light animation's current colour, blended between its
// two frames; as they are when it has no data.
VARDEX_API void AnimatedShadingColors(CAnimObject &aoLight, COLOR &colLight, COLOR &colAmbient);
// Everything ambient: the light added into the ambient colour, clamped, and no light.
VARDEX_API void ConstantShading(COLOR &colLight, COLOR &colAmbient);
// Activation shows the real model and, for a colliding holder, gives it collision; deactivation shows the
// editor's model and takes collision away.
VARDEX_API void SwitchHolderActive(CEntity &en, BOOL bActive, BOOL bColliding);
// Loads a light animation from the data folder and plays the animation looping; one that does not load is a
// warning and its file name is emptied.
VARDEX_API void LoadLightAnimation(CAnimObject &aoLight, CTFileName &fnmLight, ANIMATION iAnim);

// What the placed models (CModelHolder, CModelHolder2 and CModelHolder3) share of their rows, read through
// the members of the same names.
// The defaults of the stretch, name, collision, background and custom light rows all three have.
template <class Holder> void SetHolderRowDefaults(Holder &en) {
  en.m_fStretchAll = 1.0f;
  en.m_strName = "";
  en.m_strDescription = "";
  en.m_bColliding = FALSE;
  en.m_bBackground = FALSE;
  en.m_aShadingDirection = ANGLE3D(45.0f, 45.0f, 45.0f);
  en.m_colLight = C_WHITE;
  en.m_colAmbient = C_BLACK;
}
// The defaults of the model, texture, stretch, name, collision, animation, background and custom light rows
// of CModelHolder and CModelHolder2.
template <class Holder> void SetPlacedModelDefaults(Holder &en) {
  SetHolderRowDefaults(en);
  en.m_fnModel = CTFileName(CModelHolder2::DefaultModel);
  en.m_fnTexture = CTFileName(CModelHolder2::DefaultTexture);
  en.m_fStretchX = 1.0f;
  en.m_fStretchY = 1.0f;
  en.m_fStretchZ = 1.0f;
  en.m_iModelAnimation = 0;
  en.m_iTextureAnimation = 0;
  en.m_fnmLightAnimation = CTFileName();
  en.m_iLightAnimation = 0;
  en.m_aoLightAnimation = CAnimObject();
}
// The animation data behind the "Model animation", "Texture animation" and "Light animation" rows (none where
// the model or its texture has none); FALSE for any other property.
template <class Holder> BOOL PlacedModelAnimData(Holder &en, SLONG slPropertyOffset, CAnimData *&pad) {
  CModelObject *pmo = en.GetModelObject();
  if (slPropertyOffset == (SLONG)offsetof(Holder, m_iModelAnimation)) {
    pad = pmo != nullptr ? pmo->GetData() : nullptr;
  } else if (slPropertyOffset == (SLONG)offsetof(Holder, m_iTextureAnimation)) {
    pad = pmo != nullptr ? pmo->mo_toTexture.GetData() : nullptr;
  } else if (slPropertyOffset == (SLONG)offsetof(Holder, m_iLightAnimation)) {
    pad = en.m_aoLightAnimation.GetData();
  } else {
    return FALSE;
  }
  return TRUE;
}
// The two runs of property rows CModelHolder2 and CModelHolder3 share, each class with its own first id byte
// (Base, 0xD200 or 0xF200: the rows' ids are Base plus the same last byte), its own enumerations and the
// names that differ: the name, description and collision rows, then the shadow, background, target and
// custom shading rows, whose light rows are named after the prefix.
// clang-format off
#define VX_HOLDER_NAME_ROWS(Base, CollisionName)                                                             \
  VX_PROPERTY(EPT_STRING, nullptr, (Base) + 0x07, m_strName, "Name", 'N', VISIBLE_COLOR),                    \
  VX_PROPERTY(EPT_STRING, nullptr, (Base) + 0x0C, m_strDescription, "", 0, 0),                               \
  VX_PROPERTY(EPT_BOOL, nullptr, (Base) + 0x08, m_bColliding, CollisionName, 'L', VISIBLE_COLOR)
#define VX_HOLDER_SHADING_ROWS(Base, ShadowEnum, ShadingEnum, ShadingName, LightPrefix)                      \
  VX_PROPERTY(EPT_ENUM, &ShadowEnum, (Base) + 0x0B, m_stClusterShadows, "Shadows", 'W', VISIBLE_COLOR),      \
  VX_PROPERTY(EPT_BOOL, nullptr, (Base) + 0x0D, m_bBackground, "Background", 'B', VISIBLE_COLOR),            \
  VX_PROPERTY(EPT_BOOL, nullptr, (Base) + 0x15, m_bTargetable, "Targetable", 0, VISIBLE_COLOR),              \
  VX_PROPERTY(EPT_ENUM, &ShadingEnum, (Base) + 0x0E, m_cstCustomShading, ShadingName, 'H', VISIBLE_COLOR),   \
  VX_PROPERTY(EPT_ANGLE3D, nullptr, (Base) + 0x0F, m_aShadingDirection, LightPrefix "Light direction", 'D',  \
              VISIBLE_COLOR),                                                                                \
  VX_PROPERTY(EPT_COLOR, nullptr, (Base) + 0x10, m_colLight, LightPrefix "Light color", 'O', VISIBLE_COLOR), \
  VX_PROPERTY(EPT_COLOR, nullptr, (Base) + 0x11, m_colAmbient, LightPrefix "Ambient color", 'A',             \
              VISIBLE_COLOR)
// clang-format on
