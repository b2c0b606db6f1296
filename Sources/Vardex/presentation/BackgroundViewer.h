#pragma once
// The marker the world's background is viewed from; every entity finds the world settings controller through
// it.
#include "common/Marker.h"

// BackgroundViewer states, in table order.
// clang-format off
#define CBackgroundViewer_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CBackgroundViewer : public CMarker {
public:
  // Components, in table order; code names a component only by these ids.
  enum Component : ULONG {
    MODEL_AXIS = 0xD301,
    TEXTURE_VECTOR = 0xD302,
  };

  BOOL m_bActive{};
  CEntityPointer m_penWorldSettingsController;

  CBackgroundViewer();
  ~CBackgroundViewer() override;
  void SetDefaultProperties() override;
  // EStart makes this the world's background viewer.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL IsImportant() const override;
  // What the editor accepts for an entity property, by the property's offset in the entity.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;

  VX_STATE_MEMBERS(CBackgroundViewer_STATES);
};
VX_DECLARE_CLASS_RECORD(CBackgroundViewer);
