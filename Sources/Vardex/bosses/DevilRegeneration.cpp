// The final boss's regeneration, the space ship's beam that holds it, and its own death sequence.
//
// Until they are built: no healing, the regeneration and the beam's wound return at once (the event loop has
// already noted the hit), and the death is the enemy base's own.
#include "bosses/Devil.h"

#include <Engine/World/Timer.h>

void CDevil::RegenerationTick() {}

void CDevil::StopFireBreath() {
  m_tmFireBreathStop = _pTimer->CurrentTick();
}

void CDevil::StopRegeneration() {
  m_tmRegenerationStop = _pTimer->CurrentTick();
}

BOOL CDevil::Regenerate(const CEntityEvent &) {
  Return(StateRegenerate, EReturn());
  return TRUE;
}

BOOL CDevil::HitBySpaceShipBeam(const CEntityEvent &) {
  Return(StateHitBySpaceShipBeam, EReturn());
  return TRUE;
}

BOOL CDevil::Death(const CEntityEvent &ee) {
  Jump(StateDeath, CEnemyBase::StateDeath, FALSE, ee);
  return TRUE;
}
