#pragma once
// The placed skeletal model: a stretch (a negative x mirrors), collision while active, shadows, background,
// targetability and three shading modes; activated and deactivated by events. It takes no damage and does
// not break, but goes, with what hangs on it, when what it hangs on breaks.
#include "common/EntityFrame.h"
#include "common/Global.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/CTString.h>

enum SkaShadowType : INDEX {
  SST_NONE = 0,
  SST_CLUSTER = 1,
  SST_POLYGONAL = 2,
};
VX_DECLARE_ENUM(SkaShadowType);

enum SkaCustomShadingType : INDEX {
  SCST_NONE = 0,
  // Everything ambient: the engine's light added into the ambient colour.
  SCST_CONSTANT_SHADING = 1,
  // The holder's own light, ambient colour and direction.
  SCST_FULL_CUSTOMIZED = 2,
};
VX_DECLARE_ENUM(SkaCustomShadingType);

// Skeletal holder states, in table order: Die removes the holder and what hangs on it (no event leads there);
// Main sets it up and goes into its wait, which takes every event for as long as it lives.
// clang-format off
#define CModelHolder3_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 0x00f20000, -1, Die)     \
  PROCEDURE(WRITTEN, 1, -1, Main)             \
  WAIT(WRITTEN, 0x00f20001, Main_01)          \
  WAIT(RETURN, 0x00f20002, Main_02, EVoid)
// clang-format on

class VARDEX_API CModelHolder3 : public CRationalEntity {
public:
  static constexpr ULONG ClassId = 242;
  // What a holder without a model, or with one that does not load, shows.
  static constexpr const char *AxisModel = "Models\\Editor\\Ska\\Axis.smc";

  // Properties, in table order.
  CTFileName m_fnModel;
  FLOAT m_fStretchAll{};
  // Edited as an angle triple, used as a vector.
  ANGLE3D m_vStretchXYZ{};
  CTString m_strName;
  // Made at set-up: the model's name.
  CTString m_strDescription;
  BOOL m_bColliding{};
  SkaShadowType m_stClusterShadows{};
  BOOL m_bBackground{};
  BOOL m_bTargetable{};
  SkaCustomShadingType m_cstCustomShading{};
  ANGLE3D m_aShadingDirection{};
  COLOR m_colLight{};
  COLOR m_colAmbient{};
  // The real model while set, an editor-only one while clear.
  BOOL m_bActive{};
  FLOAT m_fClassificationStretch{};
  FLOAT m_fMaxTessellationLevel{};

  CModelHolder3();
  ~CModelHolder3() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  const CTString &GetDescription() const override;
  BOOL IsTargetable() const override;
  FLOAT3D GetClassificationBoxStretch() override;
  BOOL AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) override;
  void MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX) override;
  FLOAT GetMaxTessellationLevel() override;
  void ReceiveDamage(CEntity *penInflictor, DamageType dmtType, FLOAT fDamageAmmount,
                     const FLOAT3D &vHitPoint, const FLOAT3D &vDirection) override;
  BOOL FillEntityStatistics(CEntityStat *pes) override;

  // Sets the holder up from its properties (Main).
  void InitModelHolder();

  VX_STATE_MEMBERS(CModelHolder3_STATES);
};
VX_DECLARE_CLASS_RECORD(CModelHolder3);
