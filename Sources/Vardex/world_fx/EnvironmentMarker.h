#pragma once
// One stop of an ambient creature's route: how long the creature waits here and what it plays meanwhile, how
// far from the marker it may stop, and optionally its new default animation and speeds from here on. Markers
// chain through "Target"; the creature reads them, the marker does nothing after its start.
#include "common/Marker.h"

#include <Engine/Models/ModelObject.h>

// Environment marker states, in table order.
// clang-format off
#define CEnvironmentMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CEnvironmentMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_ENVIRONMENT_MARKER = 0x38501,
    TEXTURE_ENVIRONMENT_MARKER = 0x38502,
  };
  // The model whose animations the editor offers when "Model" names none that loads.
  static constexpr const char *DefaultModel = "Models\\Editor\\Axis.mdl";

  FLOAT m_fWaitTime{};
  FLOAT m_fRandomTime{};
  RANGE m_fMarkerRange{};
  BOOL m_bFixedAnimLength{};
  BOOL m_bChangeDefaultAnim{};
  FLOAT m_fMoveSpeed{};
  FLOAT m_fRotateSpeed{};
  CTFileName m_fnMdl;
  ANIMATION m_iAnim{};
  CModelObject m_moAnimData;

  CEnvironmentMarker();
  ~CEnvironmentMarker() override;
  void SetDefaultProperties() override;
  BOOL MovesByTargetedRoute(CTString &strTargetProperty) const override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  CAnimData *GetAnimData(SLONG slPropertyOffset) override;

  VX_STATE_MEMBERS(CEnvironmentMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CEnvironmentMarker);
