#pragma once
// One point of the pyramid space ship's flight ring. Each names the next in its target and carries the spline
// parameters of the segment that starts at it: its duration, tension, continuity and bias, the ship's spin
// speed there, whether the ship stops there, and what to trigger when the ship leaves it. Its placement is
// the ship's position and orientation at that point. Triggered, it puts its ship onto the ring at its target.
#include "common/EntityFrame.h"
#include "common/Marker.h"

// Space-ship marker states, in table order.
// clang-format off
#define CPyramidSpaceShipMarker_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CPyramidSpaceShipMarker : public CMarker {
public:
  enum Component : ULONG {
    MODEL_MARKER = 0x26201,
    TEXTURE_MARKER = 0x26202,
  };

  // Seconds the segment from here to the next marker takes; Main keeps it at least MinDeltaTime, so the
  // ship's segment never divides by zero.
  FLOAT m_fDeltaTime{};
  // The spline's shape at this marker, each in -1..1.
  FLOAT m_fBias{};
  FLOAT m_fTension{};
  FLOAT m_fContinuity{};
  // The ship stops when it leaves this marker without spinning.
  BOOL m_bStopMoving{};
  // Triggered when the ship leaves this marker.
  CEntityPointer m_penTrigger;
  // The ship's spin at this marker, in degrees per tick.
  FLOAT m_fRotationSpeed{};
  // The ship a trigger of this marker re-routes.
  CEntityPointer m_penSpaceShip;

  static constexpr FLOAT MinDeltaTime = 0.001f;

  CPyramidSpaceShipMarker();
  ~CPyramidSpaceShipMarker() override;
  void SetDefaultProperties() override;
  // A trigger puts "Space ship" onto the ring at "Target" (EForcePathMarker); without both it is passed on.
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const override;
  // "Target" takes space-ship markers and the ship; the other entity properties take any entity.
  BOOL IsTargetValid(SLONG slPropertyOffset, CEntity *penTarget) const override;

  VX_STATE_MEMBERS(CPyramidSpaceShipMarker_STATES);
};
VX_DECLARE_CLASS_RECORD(CPyramidSpaceShipMarker);
