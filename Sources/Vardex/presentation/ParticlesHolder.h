#pragma once
// A placed particle effect: one of nineteen ready-made effects drawn at the holder with the designer's
// texture, count, stretches and parameters while it is active; activation and deactivation set the times the
// growing and fading effects follow, and an erupting lava holder throws a new blob at random periods.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTString.h>

enum ParticlesHolderType : INDEX {
  PHT_SPIRAL = 1,
  PHT_EMANATE = 2,
  PHT_STARDUST = 3,
  PHT_ATOMIC = 4,
  PHT_RISING = 5,
  PHT_FOUNTAIN = 6,
  PHT_SMOKE = 7,
  PHT_BLOOD = 8,
  PHT_EMANATEPLANE = 9,
  PHT_SANDFLOW = 10,
  PHT_WATERFLOW = 11,
  PHT_LAVAFLOW = 12,
  PHT_LAVAERUPTING = 13,
  PHT_WATERFALLFOAM = 14,
  PHT_CHIMNEYSMOKE = 15,
  PHT_WATERFALL = 16,
  PHT_TWISTER = 17,
  PHT_ROCKETMOTOR = 18,
  PHT_COLLECTENERGY = 19,
};
VX_DECLARE_ENUM(ParticlesHolderType);

// Particles holder states, in table order.
// clang-format off
#define CParticlesHolder_STATES(PROCEDURE, WAIT)           \
  PROCEDURE(WRITTEN, 0x00df0000, -1, Active)               \
  WAIT(WRITTEN, 0x00df0001, Active_01)                     \
  WAIT(WRITTEN, 0x00df0002, Active_02)                     \
  WAIT(GOTO, 0x00df0003, Active_03, StateActive_01)        \
  WAIT(PASS_ON, 0x00df0004, Active_04)                     \
  PROCEDURE(WRITTEN, 0x00df0005, -1, Inactive)             \
  WAIT(WRITTEN, 0x00df0006, Inactive_01)                   \
  WAIT(PASS_ON, 0x00df0007, Inactive_02)                   \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CParticlesHolder : public CMovableModelEntity {
public:
  enum Component : ULONG {
    MODEL_TELEPORT = 0xDF01,
    TEXTURE_BOUNDING_BOX = 0xDF02,
  };
  // Stretches are kept within these magnitudes.
  static constexpr FLOAT MinStretch = 0.01f;
  static constexpr FLOAT MaxStretch = 100.0f;

  ParticlesHolderType m_phtType{};
  ParticleTexture m_ptTexture{};
  INDEX m_iCount{};
  FLOAT m_fStretchAll{};
  FLOAT m_fStretchX{};
  FLOAT m_fStretchY{};
  FLOAT m_fStretchZ{};
  CTString m_strName;
  CTString m_strDescription;
  BOOL m_bBackground{};
  BOOL m_bTargetable{};
  FLOAT m_fSize{};
  FLOAT m_fParam1{};
  FLOAT m_fParam2{};
  FLOAT m_fParam3{};
  BOOL m_bActive{};
  FLOAT m_tmStarted{};
  FLOAT m_tmStopped{};
  FLOAT m_fMipFactorDisappear{};

  CParticlesHolder();
  ~CParticlesHolder() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  // The holder's own placement: its effects are not drawn between ticks' placements.
  void GetLerpedPlacement(CPlacement3D &plLerped) const override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  void RenderParticles() override;
  void MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX) override;

  // Clamps the stretches into [MinStretch, MaxStretch] (x, y and z by magnitude, keeping the sign of a large
  // one) and stretches the editor model by them.
  void StretchModel();

  VX_STATE_MEMBERS(CParticlesHolder_STATES);
};
VX_DECLARE_CLASS_RECORD(CParticlesHolder);
