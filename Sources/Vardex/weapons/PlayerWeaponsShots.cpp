#include "weapons/PlayerWeaponsShots.h"

#include "common/SessionProperties.h"

namespace WeaponShots {

BOOL CoopGame() {
  const CSessionProperties *psp = GetSP();
  return psp != nullptr && psp->sp_bCoopGame;
}

BOOL TimedWait(CPlayerWeapons &plw, SLONG slThis, SLONG slNext, const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    plw.Jump(slThis, slNext, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

} // namespace WeaponShots
