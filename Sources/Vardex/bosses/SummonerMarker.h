#pragma once
// The summoner's marker: chained through "Target", the markers are the places the summoner teleports to, and
// one of them the place it dies at. Each names a disc ("Marker Range") around itself the summoner may
// reappear anywhere on.
#include "common/EntityFrame.h"
#include "common/Marker.h"

// Summoner marker states, in table order.
// clang-format off
#define CSummonerMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CSummonerMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x15E01,
    TEXTURE_MARKER = 0x15E02,
  };

  // The marker's own name and description, beside the plain marker's.
  CTString m_strSummonerMarkerName;
  CTString m_strSummonerMarkerDescription;
  RANGE m_fMarkerRange{};

  CSummonerMarker();
  ~CSummonerMarker() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;
  BOOL IsTargetable() const override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  // The chain goes on only to other summoner markers.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;

  VX_STATE_MEMBERS(CSummonerMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CSummonerMarker);
