/*
 * Tells whether the session is cooperative, answering no without session properties.
 */
#include "weapons/PlayerWeaponsShots.h"

#include "common/SessionProperties.h"

namespace WeaponShots {

BOOL CoopGame() {
  const CSessionProperties *psp = GetSP();
  return psp != nullptr && psp->sp_bCoopGame;
}

} // namespace WeaponShots
