#pragma once
// One distance haze: a base colour tinted by six directional colours by where the viewer looks. A world
// base's haze slot names it.
#include "common/Marker.h"
#include "presentation/FogMarker.h"

#include <Engine/World/EffectParameters.h>

// Haze marker states, in table order.
// clang-format off
#define CHazeMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CHazeMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_HAZE = 0xD801,
    TEXTURE_HAZE = 0xD802,
  };

  FogAttenuationType m_faType{};
  FLOAT m_fDensity{};
  FLOAT m_fNear{};
  FLOAT m_fFar{};
  BOOL m_bVisibleFromOutside{};
  INDEX m_iSize{};
  COLOR m_colBase{};
  COLOR m_colUp{};
  COLOR m_colDown{};
  COLOR m_colNorth{};
  COLOR m_colSouth{};
  COLOR m_colEast{};
  COLOR m_colWest{};

  CHazeMarker();
  ~CHazeMarker() override;
  void SetDefaultProperties() override;
  BOOL IsImportant() const override;

  const CTString &GetHazeName() const { return m_strName; }
  // The record for a view direction (need not be normalised).
  void GetHaze(CHazeParameters &hpHaze, const FLOAT3D &vViewDir) const;

  VX_STATE_MEMBERS(CHazeMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CHazeMarker);
