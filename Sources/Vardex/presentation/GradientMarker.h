#pragma once
// A colour gradient for the shading of shadows: from "Color 0" at the marker's plane to "Color 1" "Height"
// along its up axis. World bases cache shadows made with it, so the marker has them dropped whenever it may
// have changed: when it starts, moves and ends.
#include "common/Marker.h"

#include <Engine/World/EffectParameters.h>

// Gradient marker states, in table order.
// clang-format off
#define CGradientMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CGradientMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xE601,
    TEXTURE_MARKER = 0xE602,
  };

  FLOAT m_fHeight{};
  BOOL m_bDarkLight{};
  COLOR m_colColor0{};
  COLOR m_colColor1{};

  CGradientMarker();
  ~CGradientMarker() override;
  void SetPlacement_internal(const CPlacement3D &pl, const FLOATmatrix3D &m, BOOL bNear) override;
  void SetDefaultProperties() override;
  void OnEnd() override;
  BOOL IsImportant() const override;
  // The record; the number is not looked at. "Height" is kept off 0 (stored so) so that the two heights
  // never meet.
  BOOL GetGradient(INDEX iGradient, CGradientParameters &gpGradient) override;

  const CTString &GetGradientName() const { return m_strName; }
  // Every world base of the world drops the shadows of the gradients whose slots hold this marker.
  void UncacheShadows();

  VX_STATE_MEMBERS(CGradientMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CGradientMarker);
