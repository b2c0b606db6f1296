#pragma once
// One point of a camera's moving shot. Each names the next in its target and carries the segment that starts
// at it: its time, the spline's tension, continuity and bias, the field of view there, the screen's fade
// colour, whether the camera cuts past it or stops at it, what it triggers, and what the camera looks at.
#include "common/EntityFrame.h"
#include "common/Marker.h"

#include <Engine/Math/Vector.h>

// Camera marker states, in table order.
// clang-format off
#define CCameraMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CCameraMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xE001,
    TEXTURE_MARKER = 0xE002,
  };

  // Seconds from this marker to the next; Main keeps it at least MinDeltaTime.
  FLOAT m_fDeltaTime{};
  // The spline's shape at this marker, each in -1..1.
  FLOAT m_fBias{};
  FLOAT m_fTension{};
  FLOAT m_fContinuity{};
  BOOL m_bStopMoving{};
  FLOAT m_fFOV{};
  // The camera cuts past this marker to the next.
  BOOL m_bSkipToNext{};
  COLOR m_colFade{};
  CEntityPointer m_penTrigger;
  CEntityPointer m_penViewTarget;
  // The point of the view target looked at, as fractions of its box per axis; set from the three ratios.
  FLOAT3D m_vPosRatio;
  FLOAT m_fRatioX{};
  FLOAT m_fRatioY{};
  FLOAT m_fRatioZ{};

  static constexpr FLOAT MinDeltaTime = 0.001f;

  CCameraMarker();
  ~CCameraMarker() override;
  void SetDefaultProperties() override;
  SLONG GetUsedMemory() override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;

  VX_STATE_MEMBERS(CCameraMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CCameraMarker);
