#pragma once
// A level's static world brush: zoning, background or anchored, and the place where the designer connects
// the level's forces and rendering effects. The engine asks it by number for forces (the standard rows, then
// ten gravity slots), fogs (ten slots), hazes (five), mirrors (the standard ones, then five slots) and
// gradients (twenty slots), and for its vis tweaks and opacity.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>
#include <Engine/World/Brush.h>
#include <Engine/World/EffectParameters.h>

// The world's texture blending that the world animation keeps at the world settings controller's shade
// colour ("Wsc shade"); models with their own shading take it too.
inline constexpr INDEX WorldBlendingWscShade = 9;

// World base states, in table order.
// clang-format off
#define CWorldBase_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CWorldBase : public CEntity {
public:
  static constexpr INDEX GRAVITY_SLOTS = 10;
  static constexpr INDEX FOG_SLOTS = 10;
  static constexpr INDEX HAZE_SLOTS = 5;
  static constexpr INDEX MIRROR_SLOTS = 5;
  static constexpr INDEX GRADIENT_SLOTS = 20;
  // The rows of the standard forces table: force numbers below it are rows, the next ten the gravity slots.
  static const INDEX ctStandardForces;
  // Mirror numbers: 0 none, then the standard mirrors, then the slots.
  static constexpr INDEX STANDARD_MIRRORS = 8;

  CTString m_strName;
  CTString m_strDescription;
  BOOL m_bZoning{};
  BOOL m_bBackground{};
  BOOL m_bAnchored{};
  CEntityPointer m_apenGravity[GRAVITY_SLOTS];
  CEntityPointer m_apenFog[FOG_SLOTS];
  CEntityPointer m_apenHaze[HAZE_SLOTS];
  CEntityPointer m_apenMirror[MIRROR_SLOTS];
  CEntityPointer m_apenGradient[GRADIENT_SLOTS];
  ULONG m_cbClassificationBits{};
  ULONG m_vbVisibilityBits{};
  FLOAT m_fOpacity{};

  CWorldBase();
  ~CWorldBase() override;
  void SetDefaultProperties() override;
  FLOAT GetOpacity() override;
  SLONG GetUsedMemory() override;
  // The engine's event ETeleport makes it zoning and anchored.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  // Each slot group takes only its own marker classes.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;
  const CTString &GetForceName(INDEX iForce) override;
  void GetForce(INDEX iForce, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                CForceStrength &fsField) override;
  CEntity *GetForceController(INDEX iForce) override;
  const CTString &GetFogName(INDEX iFog) override;
  BOOL GetFog(INDEX iFog, CFogParameters &fpFog) override;
  const CTString &GetHazeName(INDEX iHaze) override;
  BOOL GetHaze(INDEX iHaze, CHazeParameters &hpHaze, FLOAT3D &vViewDir) override;
  const CTString &GetMirrorName(INDEX iMirror) override;
  BOOL GetMirror(INDEX iMirror, CMirrorParameters &mpMirror) override;
  // Gradient number g is slot g - 1, for names, parameters and uncaching alike; 0 is no gradient.
  const CTString &GetGradientName(INDEX iGradient) override;
  BOOL GetGradient(INDEX iGradient, CGradientParameters &gpGradient) override;
  ULONG GetVisTweaks() override;

  // The engine drops the shadows of every gradient whose slot holds the marker.
  void UncacheShadowsForGradientMarker(CEntity *penMarker);
  // A standard force row into the gravity (the point and the field are not touched); the number when it
  // names a row, else -1 with nothing written.
  static INDEX GetStandardForce(INDEX iForce, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                                CForceStrength &fsField);
  // A mirror number's name and answer with the standard mirrors and the given slots, as the world base gives
  // them with its own; brush entities with mirror slots of their own answer the same way.
  static const CTString &MirrorNameWith(const CEntityPointer (&apenSlots)[MIRROR_SLOTS], INDEX iMirror);
  static BOOL MirrorWith(const CEntityPointer (&apenSlots)[MIRROR_SLOTS], INDEX iMirror,
                         CMirrorParameters &mpMirror);

  VX_STATE_MEMBERS(CWorldBase_STATES);
};
VX_DECLARE_CLASS_RECORD(CWorldBase);

// The class's hooks (WorldBaseHooks.cpp). Class start: the particle textures, the simple-model shadow texture
// and the lightning animation (a failed load is fatal); class end: the particle textures go. The world start
// fills a world's texture transformations, blendings, illumination, surface, content and environment types
// and declares the level commands; the world animation moves the transformations and blendings each frame.
VARDEX_API void CWorldBase_ClassInitHook();
VARDEX_API void CWorldBase_ClassEndHook();
VARDEX_API void CWorldBase_WorldInitHook(CWorld *pwo);
VARDEX_API void CWorldBase_WorldAnimationHook(CWorld *pwo);
