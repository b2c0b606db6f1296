#pragma once
// The state steps both cannons take alike. Each cannon keeps its own state ids, so these are written over the
// cannon's class: they read its State* ids, its components and its properties by name. A cannon's handler
// calls the step and adds what only it does.
#include "bosses/CannonMachinery.h"
#include "common/EntityHelpers.h"

#include <Engine/World/Timer.h>

#include <span>

namespace CannonMachinery {

// Main: the turret with the cannon's own parts on it (AttachParts), the common set-up, then the start delay.
template <class Cannon> BOOL StartCannon(Cannon &c, FLOAT fFireTime, FLOAT fScore) {
  c.InitAsModel();
  c.SetPhysicsFlags(EPF_CANNON);
  c.SetCollisionFlags(ECF_CANNON);
  c.SetFlags(c.GetFlags() | ENF_ALIVE);
  SetComponents(&c, *c.GetModelObject(), Cannon::MODEL_TURRET, Cannon::TEXTURE_TURRET, 0, 0, 0);
  c.AttachParts();
  SetUpCannon(c, c.m_fHealth, c.m_fFiringRangeClose, c.m_fFiringRangeFar, fFireTime, fScore, c.m_fCannonSize);
  c.SetTimerAfter(StartDelay);
  c.Jump(Cannon::StateMain, Cannon::StateMain_01, FALSE, EBegin());
  return TRUE;
}

// After the start delay: standing still, the muzzle placed, active or inactive as set.
template <class Cannon> BOOL EnterStartMode(Cannon &c) {
  c.SetDesiredTranslation(FLOAT3D(0, 0, 0));
  c.UpdateFiringOffset();
  c.Jump(Cannon::StateMain_02, c.m_bActive ? Cannon::StateCannonActive : Cannon::StateCannonInactive, TRUE,
         EVoid());
  return TRUE;
}

template <class Cannon> BOOL EnterActive(Cannon &c) {
  c.Jump(Cannon::StateCannonActive, Cannon::StateCannonActive_01, FALSE, EBegin());
  return TRUE;
}

template <class Cannon> BOOL ActiveWaitStep(Cannon &c, const CEntityEvent &ee) {
  return ActiveWait(c, ee, Cannon::StateCannonActive_01, Cannon::StateCannonMainLoop,
                    Cannon::StateCannonInactive, Cannon::StateCannonDie);
}

// The caller has stopped its turning parts.
template <class Cannon> BOOL EnterInactive(Cannon &c) {
  c.m_aBarrelRotateSpeed = ANGLE3D(0, 0, 0);
  c.Jump(Cannon::StateCannonInactive, Cannon::StateCannonInactive_01, FALSE, EBegin());
  return TRUE;
}

template <class Cannon> BOOL InactiveWaitStep(Cannon &c, const CEntityEvent &ee) {
  return InactiveWait(c, ee, Cannon::StateCannonInactive_01, Cannon::StateCannonActive,
                      Cannon::StateCannonDie);
}

// The death: the credit, the blow-up with the cannon's own kick and debris, and the end of the entity.
template <class Cannon>
BOOL DieStep(Cannon &c, const CEntityEvent &ee, FLOAT fUpKick, std::span<const CannonDebris> acd) {
  CreditDeath(c, ee);
  BlowUpCannon(c, fUpKick, c.m_fCannonSize, acd, Cannon::CLASS_BASIC_EFFECT);
  c.Destroy();
  return TRUE;
}

// The watch loop starts at its head, the cycle's wait.
template <class Cannon> BOOL EnterWatchLoop(Cannon &c) {
  c.Jump(Cannon::StateCannonMainLoop, Cannon::StateWatchHead, FALSE, EInternal());
  return TRUE;
}

template <class Cannon> BOOL WatchHeadStep(Cannon &c) {
  c.SetTimerAfter(WatchPeriod);
  c.Jump(Cannon::StateWatchHead, Cannon::StateCannonMainLoop_01, FALSE, EBegin());
  return TRUE;
}

// The found player becomes the enemy, at its distance now.
template <class Cannon> void TakeTarget(Cannon &c, CEntity *penPlayer) {
  c.m_penEnemy = penPlayer;
  c.m_fEnemyDistance = DistanceTo(&c, penPlayer);
}

template <class Cannon> BOOL StartBarrelTurnStep(Cannon &c) {
  const std::optional<TIME> otmTurn =
      StartBarrelTurn(c.m_aBarrelRotateSpeed, c.m_fWantedPitch, c.m_aBarrelLast(2));
  if (!otmTurn.has_value()) {
    c.Return(Cannon::StateRotateBarrel, EReturn());
    return TRUE;
  }
  c.SetTimerAfter(*otmTurn);
  c.Jump(Cannon::StateRotateBarrel, Cannon::StateRotateBarrel_01, FALSE, EBegin());
  return TRUE;
}

template <class Cannon> BOOL EndBarrelTurn(Cannon &c) {
  c.m_aBarrelRotateSpeed = ANGLE3D(0, 0, 0);
  c.Return(Cannon::StateRotateBarrel_02, EReturn());
  return TRUE;
}

// The pitch for the enemy from the muzzle as it stands; no shot without one.
template <class Cannon> BOOL AimStep(Cannon &c, const FLOATmatrix3D &mSweep, ANGLE aClampHigh) {
  const PitchRule pr = {c.m_fFiringRangeClose, c.m_fFiringRangeFar, c.m_fMaxPitch, aClampHigh};
  const std::optional<ANGLE> oaWanted =
      AimAt(c, c.m_fEnemyDistance, c.m_vFiringOffset, mSweep, pr, c.m_vAimPoint);
  if (!oaWanted.has_value()) {
    c.Return(Cannon::StateAimAndFire, EReturn());
    return TRUE;
  }
  c.m_fWantedPitch = *oaWanted;
  c.Jump(Cannon::StateAimAndFire, Cannon::StateAimAndFire_01, FALSE, EBegin());
  return TRUE;
}

template <class Cannon> BOOL TurnBeforeShotStep(Cannon &c, const CEntityEvent &ee) {
  return CallThenGoOn(c, ee, Cannon::StateAimAndFire_01, Cannon::StateRotateBarrel,
                      Cannon::StateAimAndFire_02);
}

// The shot, then fnAfterShot (what the cannon notes of it) before the aim returns.
template <class Cannon, class AfterShot> BOOL ShotStep(Cannon &c, AfterShot fnAfterShot) {
  FireCannonBall(c, Cannon::CLASS_CANNON_BALL, c.m_penEnemy.get(), c.m_vFiringOffset, c.m_vAimPoint,
                 c.m_fWantedPitch);
  fnAfterShot();
  c.Return(Cannon::StateAimAndFire_02, EReturn());
  return TRUE;
}

} // namespace CannonMachinery
