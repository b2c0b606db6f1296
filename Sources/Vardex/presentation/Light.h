#pragma once
// The light designers place: a point, ambient, strong ambient, directional or strong point light with its
// colour, ranges, light and ambient animations (files whose frames are colours) and lens flare. It is an
// editor-only model; what it gives the engine is its light source. An animation change plays its animations,
// or, when it has none, takes the change's colours; the destruction of what it hangs on darkens it. Its class
// start fills the library's lens-flare types and its class end empties them.
#include "common/EntityFrame.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/AnimObject.h>

class EChangeAnim;

enum LightType : INDEX {
  LT_POINT = 0,
  LT_AMBIENT = 1,
  LT_STRONG_AMBIENT = 2,
  LT_DIRECTIONAL = 3,
  LT_STRONG_POINT = 4,
};
VX_DECLARE_ENUM(LightType);

// The lens flare a light shows; each value but "None" selects the library type of its name.
enum LensFlareType : INDEX {
  LFT_NONE = 0,
  LFT_STANDARD = 1,
  LFT_STANDARD_REFLECTIONS = 2,
  LFT_YELLOW_STAR_RED_RING = 3,
  LFT_WHITE_GLOW_STAR_RED_RING = 4,
  LFT_WHITE_GLOW_STAR = 5,
  LFT_WHITE_STAR_RED_RING_STREAKS = 6,
  LFT_WHITE_STAR_RED_REFLECTIONS = 7,
  LFT_BLUE_STAR_BLUE_REFLECTIONS = 8,
  LFT_PV_SPACE_SHIP_WINDOW_FLARE = 9,
  LFT_YELLOW_STAR_RED_RING_FAR = 10,
  LFT_WHITE_GLOW_FAR = 11,
  LFT_WHITE_GLOW_STAR_NO_GLARE = 12,
};
VX_DECLARE_ENUM(LensFlareType);

// The library type a light's lens-flare choice selects (a LensFlareIndex), or -1 for none.
VARDEX_API INDEX LensFlareIndexForLight(LensFlareType lft);

// clang-format off
#define CLight_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CLight : public CEntity {
public:
  static constexpr ULONG ClassId = 200;
  enum Component : ULONG {
    MODEL_LIGHT_SOURCE = 0xC801,
    TEXTURE_POINT_LIGHT = 0xC802,
    TEXTURE_AMBIENT_LIGHT = 0xC803,
    TEXTURE_REAL_AMBIENT_LIGHT = 0xC804,
    MODEL_SPOT_LIGHT = 0xC805,
    TEXTURE_SPOT_LIGHT = 0xC806,
  };

  // Properties, in table order.
  COLOR m_colColor{};
  // The ambient colour of a directional light; every other type has none.
  COLOR m_colAmbient{};
  RANGE m_rFallOff{};
  RANGE m_rHotSpot{};
  // Handed to the light source as its polygonal mask (one byte).
  ILLUMINATIONTYPE m_iPolygonIllumination{};
  LightType m_ltType{};
  // "type:hot-spot-fall-off", made at the start.
  CTString m_strDescription;
  CTString m_strName;
  BOOL m_bDarkLight{};
  FLOAT m_fNearClipDistance{};
  FLOAT m_fFarClipDistance{};
  BOOL m_bSubstractSectorAmbient{};
  BOOL m_bRenderAsSmall{};
  LensFlareType m_lftLensFlare{};
  BOOL m_bBackground{};
  BOOL m_bLensFlareOnly{};
  CTFileName m_fnmLightAnimation;
  ANIMATION m_iLightAnimation{};
  // The start phase of both animations, as a fraction of the animation's length.
  FLOAT m_fLightAnimationOffset{};
  // Their frames are colours: the light's and the ambient light's.
  CAnimObject m_aoLightAnimation;
  BOOL m_bTargetable{};
  BOOL m_bDynamic{};
  BOOL m_bDiffusion{};
  CTFileName m_fnmAmbientLightAnimation;
  ANIMATION m_iAmbientLightAnimation{};
  CAnimObject m_aoAmbientLightAnimation;

  // The record the engine lights with; filled from the properties, its entity this light.
  CLightSource m_lsLightSource;
  // Set once the record has been handed to the engine for the first time.
  BOOL m_bLightSourceReady = FALSE;

  CLight();
  ~CLight() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;
  CLightSource *GetLightSource() override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;
  void MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX) override;

  // Fills a light-source record from the properties; a directional dark light and the diffusion of a dynamic
  // or ambient light are switched off in the properties too.
  void SetupLightSource(CLightSource &lsNew);

  VX_STATE_MEMBERS(CLight_STATES);

private:
  // Hands a record built from the properties over in place of the light.
  void ReplaceLightSource();
  // Plays what an animation change orders; false when the light has neither animation.
  BOOL ChangeAnimations(const EChangeAnim &eChange);
};
VX_DECLARE_CLASS_RECORD(CLight);

// The class hooks: the lens-flare types.
VARDEX_API void CLight_ClassInitHook();
VARDEX_API void CLight_ClassEndHook();
