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
  TIME m_tmStormStart{};
  CTString m_strName;
  TIME m_tmLightningStart{};
  FLOAT m_fLightningPower{};
  TIME m_tmStormEnd{};
  // Scripted blendings; 1000000 stands for not started (or not stopped) yet.
  TIME m_tmPyramidPlatesAppear{};
  TIME m_tmActivatedPlate1{};
  TIME m_tmDeactivatedPlate1{};
  TIME m_tmActivatedPlate2{};
  TIME m_tmDeactivatedPlate2{};
  TIME m_tmActivatedPlate3{};
  TIME m_tmDeactivatedPlate3{};
  TIME m_tmActivatedPlate4{};
  TIME m_tmDeactivatedPlate4{};
  TIME m_tmPyramidMorphRoomActivated{};
  // The screen shake; a negative start means none.
  TIME m_tmShakeStarted{};
  FLOAT3D m_vShakePos;
  FLOAT m_fShakeFalloff{};
  FLOAT m_fShakeFade{};
  FLOAT m_fShakeIntensityY{};
  FLOAT m_fShakeFrequencyY{};
  FLOAT m_fShakeIntensityB{};
  FLOAT m_fShakeFrequencyB{};
  FLOAT m_fShakeIntensityZ{};
  FLOAT m_fShakeFrequencyZ{};
  BOOL m_bShakeFadeIn{};
  CEntityPointer m_penEnvPartHolder;
  BOOL m_bNoQuickSave{};
  // The screen flash; a negative start means none.
  TIME m_tmGlaringStarted{};
  TIME m_tmGlaringEnded{};
  FLOAT m_fGlaringFadeInRatio{};
  FLOAT m_fGlaringFadeOutRatio{};
  COLOR m_colGlaring{};
  // Storm colours at storm factor 0 and 1.
  COLOR m_colBlendStart{};
  COLOR m_colBlendStop{};
  COLOR m_colShadeStart{};
  COLOR m_colShadeStop{};
  BOOL m_bApplyShadingToModels{};
  TIME m_tmStormAppearTime{};
  TIME m_tmStormDisappearTime{};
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
