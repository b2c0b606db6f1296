// The final boss's attacks: the volley chosen by its attack power (lasers, rockets, lava bombs, the
// electricity beam, the fire breath) and the close hit.
//
// Until they are built the replacements hand over to the enemy base's own, which attack with nothing, and the
// speeds are the base's.
#include "bosses/Devil.h"

BOOL CDevil::Fire(const CEntityEvent &ee) {
  Jump(StateFire, CEnemyBase::StateFire, FALSE, ee);
  return TRUE;
}

BOOL CDevil::Hit(const CEntityEvent &ee) {
  Jump(StateHit, CEnemyBase::StateHit, FALSE, ee);
  return TRUE;
}

void CDevil::SetSpeedsToDesiredPosition(const FLOAT3D &vPosDelta, FLOAT fPosDist, BOOL bGoingToPlayer) {
  CEnemyBase::SetSpeedsToDesiredPosition(vPosDelta, fPosDist, bGoingToPlayer);
}
