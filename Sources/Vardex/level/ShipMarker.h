#pragma once
// A point of a ship's route. Markers chain through "Target"; a ship that reaches one takes over its speed,
// turning rate, acceleration and rocking for the next leg (a negative value keeps the ship's own), and stops
// there when it is a harbour.
#include "common/Marker.h"

// Ship marker states, in table order.
// clang-format off
#define CShipMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CShipMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x6801,
    TEXTURE_MARKER = 0x6802,
  };

  BOOL m_bHarbor{};
  FLOAT m_fSpeed{};
  FLOAT m_fRotation{};
  FLOAT m_fAcceleration{};
  FLOAT m_fRockingV{};
  FLOAT m_fRockingA{};
  FLOAT m_tmRockingChange{};

  CShipMarker();
  ~CShipMarker() override;
  void SetDefaultProperties() override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;

  VX_STATE_MEMBERS(CShipMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CShipMarker);
