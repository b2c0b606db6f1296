#pragma once
// A waypoint for enemies: an enemy whose "Marker" names one walks or runs from marker to marker along their
// targets, waits or patrols at each, and takes on the blind, deaf and tactics settings the marker carries.
#include "common/Global.h"
#include "common/Marker.h"

// Enemy marker states, in table order.
// clang-format off
#define CEnemyMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CEnemyMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x12E01,
    TEXTURE_MARKER = 0x12E02,
  };

  TIME m_fWaitTime{};
  RANGE m_fMarkerRange{};
  RANGE m_fPatrolAreaInner{};
  RANGE m_fPatrolAreaOuter{};
  TIME m_fPatrolTime{};
  BoolEType m_betRunToMarker{};
  BoolEType m_betFly{};
  BoolEType m_betBlind{};
  BoolEType m_betDeaf{};
  BOOL m_bStartTactics{};

  CEnemyMarker();
  ~CEnemyMarker() override;
  void SetDefaultProperties() override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  // The route goes on only to other enemy markers.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;

  VX_STATE_MEMBERS(CEnemyMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CEnemyMarker);
