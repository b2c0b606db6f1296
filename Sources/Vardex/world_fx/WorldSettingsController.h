#pragma once
// The per-world blackboard of world-wide effects: storm, lightning, scripted blendings, screen shake and
// flash, and the screen holders that draw over the players' views. Writers find it with GetWSC.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>
#include <Engine/Math/Vector.h>

// WorldSettingsController states, in table order.
// clang-format off
#define CWorldSettingsController_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CWorldSettingsController : public CEntity {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    MODEL_WORLD_SETTINGS_CONTROLLER = 0x25D01,
    TEXTURE_WORLD_SETTINGS_CONTROLLER = 0x25D02,
  };

  // Storm and lightning: the storm controller and the lightning write them, the world animation reads them.
  TIME m_tmStormStart = -1.0f;
  CTString m_strName;
  TIME m_tmLightningStart = -1.0f;
  FLOAT m_fLightningPower = 1.0f;
  TIME m_tmStormEnd = -1.0f;
  // Scripted blendings; 1000000 stands for not started (or not stopped) yet.
  TIME m_tmPyramidPlatesAppear = 1e6f;
  TIME m_tmActivatedPlate1 = 1e6f;
  TIME m_tmDeactivatedPlate1 = 1e6f;
  TIME m_tmActivatedPlate2 = 1e6f;
  TIME m_tmDeactivatedPlate2 = 1e6f;
  TIME m_tmActivatedPlate3 = 1e6f;
  TIME m_tmDeactivatedPlate3 = 1e6f;
  TIME m_tmActivatedPlate4 = 1e6f;
  TIME m_tmDeactivatedPlate4 = 1e6f;
  TIME m_tmPyramidMorphRoomActivated = 1e6f;
  // The screen shake; a negative start means none.
  TIME m_tmShakeStarted = -1.0f;
  FLOAT3D m_vShakePos;
  FLOAT m_fShakeFalloff = 100.0f;
  FLOAT m_fShakeFade = 1.0f;
  FLOAT m_fShakeIntensityY = 1.0f;
  FLOAT m_fShakeFrequencyY = 1.0f;
  FLOAT m_fShakeIntensityB = 1.0f;
  FLOAT m_fShakeFrequencyB = 1.0f;
  FLOAT m_fShakeIntensityZ = 1.0f;
  FLOAT m_fShakeFrequencyZ = 1.0f;
  BOOL m_bShakeFadeIn = FALSE;
  CEntityPointer m_penEnvPartHolder;
  BOOL m_bNoQuickSave = FALSE;
  // The screen flash; a negative start means none.
  TIME m_tmGlaringStarted = -1.0f;
  TIME m_tmGlaringEnded = -1.0f;
  FLOAT m_fGlaringFadeInRatio = 0.1f;
  FLOAT m_fGlaringFadeOutRatio = 0.1f;
  COLOR m_colGlaring = 0xFFFFFF00;
  // Storm colours at storm factor 0 and 1.
  COLOR m_colBlendStart = 0xFFFFFF00;
  COLOR m_colBlendStop = 0xFFFFFFFF;
  COLOR m_colShadeStart = 0xFFFFFFFF;
  COLOR m_colShadeStop = 0x7F7F7FFF;
  BOOL m_bApplyShadingToModels = FALSE;
  TIME m_tmStormAppearTime = 10.0f;
  TIME m_tmStormDisappearTime = 10.0f;
  // The active screen holder of each kind, none when nothing is to be drawn.
  CEntityPointer m_penScrollHolder;
  CEntityPointer m_penTextFXHolder;
  CEntityPointer m_penCreditsHolder;
  CEntityPointer m_penHudPicFXHolder;

  CWorldSettingsController();
  ~CWorldSettingsController() override;
  void SetDefaultProperties() override;
  // Registers and unregisters the screen holders; consumes only their four events.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  BOOL IsImportant() const override;
  // What the editor accepts for an entity property, by the property's offset in the entity.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;

  // The storm's strength at the lerped current tick: 0 before and after it, 1 while it is full.
  FLOAT GetStormFactor();

  VX_STATE_MEMBERS(CWorldSettingsController_STATES);
};
VX_DECLARE_CLASS_RECORD(CWorldSettingsController);
