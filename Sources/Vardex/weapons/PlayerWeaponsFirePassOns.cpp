// The weapons' own fire procedures come with each weapon's firing. Until then each stands for a shot that
// fires nothing and takes one tick, so that a held trigger does not spin the fire loop within a tick: the
// called ones end with EEnd, the fire cycles jumped to go back to Idle.
#include "weapons/PlayerWeapons.h"

#include <Engine/World/Timer.h>

namespace {

enum class ShotEnd { Return, Idle };

} // namespace

// A procedure that waits one tick and ends; every other event goes on down the stack.
static BOOL StandInShot(CPlayerWeapons &plw, SLONG slState, ShotEnd seEnd, const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    plw.SetTimerAfter(CTimer::TickQuantum);
    return TRUE;
  case EVENTCODE_ETimer:
    if (seEnd == ShotEnd::Return) {
      plw.Return(slState, EEnd());
    } else {
      plw.Jump(slState, CPlayerWeapons::StateIdle, FALSE, EVoid());
    }
    return TRUE;
  default:
    return FALSE;
  }
}

#define VX_STAND_IN_SHOT(Name, End)                                                                          \
  BOOL CPlayerWeapons::Name(const CEntityEvent &ee) {                                                        \
    return StandInShot(*this, State##Name, ShotEnd::End, ee);                                                \
  }

VX_STAND_IN_SHOT(FireRocketLauncher, Return)
VX_STAND_IN_SHOT(FireGrenadeLauncher, Return)
VX_STAND_IN_SHOT(FlamerStart, Idle)
VX_STAND_IN_SHOT(FlamerFire, Idle)
VX_STAND_IN_SHOT(FlamerStop, Idle)
VX_STAND_IN_SHOT(FireLaser, Return)
VX_STAND_IN_SHOT(CannonFireStart, Idle)
