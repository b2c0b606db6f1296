#pragma once
// Stands in a world base's gravity slot for a gravity marker and passes every force question on to the marker
// it points to now; a triggered gravity marker points it to itself (EChangeGravity), so a level switches a
// sector's gravity while it runs.
#include "common/Marker.h"

#define EVENTCODE_EChangeGravity 0x00e30000
// Sent by a gravity marker to its router: route to this marker from now on.
class VARDEX_API EChangeGravity : public CEntityEvent {
public:
  CEntityPointer penNewGravity;
  VX_EVENT_MEMBERS(EChangeGravity);
};
VX_DECLARE_EVENT_HELPERS(EChangeGravity);

// Gravity router states, in table order.
// clang-format off
#define CGravityRouter_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CGravityRouter : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0xE301,
    TEXTURE_MARKER = 0xE302,
  };

  CGravityRouter();
  ~CGravityRouter() override;
  void SetDefaultProperties() override;
  // EChangeGravity switches the route (the marker is taken as it comes) and tells the engine.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL IsImportant() const override;
  const CTString &GetForceName(INDEX iForce) override;
  // The routed marker's answer; nothing written without a gravity marker to route to.
  void GetForce(INDEX iForce, const FLOAT3D &vPoint, CForceStrength &fsGravity,
                CForceStrength &fsField) override;
  CEntity *GetForceController(INDEX iForce) override;

  VX_STATE_MEMBERS(CGravityRouter_STATES);
};
VX_DECLARE_CLASS_RECORD(CGravityRouter);
