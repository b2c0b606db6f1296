#pragma once
// A jump pad: a brush that throws whoever touches it in its "Direction". It does nothing itself after its
// start; the player and the enemies call JumpFromBouncer when they touch one.
#include "common/EntityFrame.h"

#include <Engine/Base/CTString.h>

// Bouncer states, in table order.
// clang-format off
#define CBouncer_STATES(PROCEDURE, WAIT) \
  PROCEDURE(WRITTEN, 1, -1, Main)
// clang-format on

class VARDEX_API CBouncer : public CRationalEntity {
public:
  CTString m_strName;
  CTString m_strDescription;
  FLOAT m_fSpeed{};
  ANGLE3D m_aDirection;
  FLOAT m_tmControl{};
  // False in bouncers made before the two multipliers: their normal multiplier is taken as 0.
  BOOL m_bEntityMultipliersSet{};
  FLOAT m_fMaxExitSpeed{};
  FLOAT m_fNormalMultiplier{};
  FLOAT m_fParallelMultiplier{};

  CBouncer();
  ~CBouncer() override;
  void SetDefaultProperties() override;
  const CTString &GetName() const override;

  VX_STATE_MEMBERS(CBouncer_STATES);
};
VX_DECLARE_CLASS_RECORD(CBouncer);

// Throws pen by the bouncer's settings (the engine's FakeJump), when pen is a movable model that stands on
// something; anything else is left as it is.
VARDEX_API void JumpFromBouncer(CEntity *pen, CEntity *penBouncer);
