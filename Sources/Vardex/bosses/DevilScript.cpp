// The final boss's script: the walk through the city along its markers, the destruction on the way, the
// weapon grabs, the celebration and the jump or teleport into the pyramid.
//
// Until the walk and its actions are built, each procedure does the least that keeps the event loop right:
// the script holds at its marker (every event passes on to the loop) and ends at once without one, the grab
// and the celebration return at once, and the pyramid orders land the boss on the ordering marker ready for
// the pyramid fight.
#include "bosses/Devil.h"

#include <Engine/Math/Functions.h>

namespace {
// The pyramid fight: medium power, roaming within a million units of the start, at this run speed.
constexpr FLOAT PyramidAttackRadius = 1000000.0f;
constexpr FLOAT PyramidAttackRunSpeed = 8.0f;
} // namespace

BOOL CDevil::DestroyCity(const CEntityEvent &) {
  if (m_penAction == nullptr) {
    Return(StateDestroyCity, EReturn());
    return TRUE;
  }
  StandingAnim();
  Jump(StateDestroyCity, StateDestroyCity_01, FALSE, EBegin());
  return TRUE;
}

BOOL CDevil::Celebrate(const CEntityEvent &) {
  Return(StateCelebrate, EReturn());
  return TRUE;
}

BOOL CDevil::GrabLowerWeapons(const CEntityEvent &) {
  Return(StateGrabLowerWeapons, EReturn());
  return TRUE;
}

// Both end as the jump and the teleport end: in the pyramid, fighting at medium power.
void CDevil::LandInPyramid() {
  SetTargetNone();
  Teleport(m_plPyramidTarget, FALSE);
  StopMoving();
  m_dsDevilState = DS_PYRAMID_FIGHT;
  m_dapAttackPower = DAP_MEDIUM_POWER_ATTACK;
  m_fAttackRadius = PyramidAttackRadius;
  m_fAttackRunSpeed = PyramidAttackRunSpeed;
}

BOOL CDevil::JumpIntoPyramid(const CEntityEvent &) {
  LandInPyramid();
  Return(StateJumpIntoPyramid, EReturn());
  return TRUE;
}

BOOL CDevil::TeleportIntoPyramid(const CEntityEvent &) {
  LandInPyramid();
  Return(StateTeleportIntoPyramid, EReturn());
  return TRUE;
}
