#pragma once
// One layered fog volume: the marker's up axis is the fog's height direction, its plane the fog's top layer.
// A world base's fog slot names it; the record is made from the properties and placement at every question.
#include "common/Marker.h"

#include <Engine/World/EffectParameters.h>

enum FogAttenuationType : INDEX {
  FA_LINEAR = 0,
  FA_EXP = 1,
  FA_EXP2 = 2,
};
VX_DECLARE_ENUM(FogAttenuationType);
enum FogGraduationType2 : INDEX {
  FG_CONSTANT = 0,
  FG_LINEAR = 1,
  FG_EXP = 2,
};
VX_DECLARE_ENUM(FogGraduationType2);

// Fog marker states, in table order.
// clang-format off
#define CFogMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CFogMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_FOG = 0xD701,
    TEXTURE_FOG = 0xD702,
  };

  FLOAT m_fDepth{};
  FLOAT m_fAbove{};
  FLOAT m_fBelow{};
  FLOAT m_fFar{};
  FogAttenuationType m_faType{};
  FLOAT m_fDensity{};
  FogGraduationType2 m_fgType{};
  FLOAT m_fGraduation{};
  BOOL m_bDensityDirect{};
  FLOAT m_fDensityPercentage{};
  FLOAT m_fDensityDistance{};
  BOOL m_bGraduationDirect{};
  FLOAT m_fGraduationPercentage{};
  FLOAT m_fGraduationDistance{};
  INDEX m_iSizeL{};
  INDEX m_iSizeH{};
  COLOR m_colColor{};

  CFogMarker();
  ~CFogMarker() override;
  void SetDefaultProperties() override;
  BOOL IsImportant() const override;

  const CTString &GetFogName() const { return m_strName; }
  void GetFog(CFogParameters &fpFog) const;

  VX_STATE_MEMBERS(CFogMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CFogMarker);

// Shared by the fog and haze markers: the largest power of two not above the size, within 2 to 256.
INDEX TextureSizeFor(INDEX iSize);
