// The larva's flight: from navigation marker to marker along the route toward its goal, turning toward its
// enemy and landing exactly on each marker; the search for a player, the switch to another, and the shake.
#include "bosses/MechaLarva.h"
#include "bosses/MechaLarvaCharger.h"
#include "common/EntityHelpers.h"
#include "common/ScreenShake.h"
#include "enemy_ai/NavigationMarker.h"

#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

namespace {

// A marker this near counts as reached.
constexpr FLOAT MarkerReachedDistance = 0.1f;
// Players farther than this are not taken as the enemy.
constexpr FLOAT PlayerSearchRange = 200.0f;
constexpr TIME PlayerSwitchPeriod = 5.0f;
// The heading turns at twice its difference per second.
constexpr FLOAT HeadingTurnFactor = 2.0f;

// The shake's fixed shape; the strength scales its up-and-down and its rolling.
constexpr FLOAT ShakeFalloff = 450.0f;
constexpr FLOAT ShakeFade = 3.0f;
constexpr FLOAT ShakeFrequencyZ = 5.0f;
constexpr FLOAT ShakeIntensityY = 0.1f;
constexpr FLOAT ShakeFrequencyY = 5.0f;
constexpr FLOAT ShakeIntensityB = 2.5f;
constexpr FLOAT ShakeFrequencyB = 7.2f;

BOOL IsLive(const CEntity *pen) {
  return pen != nullptr && (pen->GetFlags() & ENF_ALIVE) && !(pen->GetFlags() & ENF_DELETED);
}

} // namespace

// --- the step along the grid ---

ULONG CMechaLarva::SetDesiredMovement() {
  CEntity *penGoal = nullptr;
  if (m_ltTarget == LT_ENEMY && m_penEnemy != nullptr) {
    penGoal = m_penEnemy;
  } else if (m_ltTarget == LT_RECHARGER) {
    penGoal = m_penRecharger;
  }
  if (penGoal == nullptr) return 0;

  // On its marker it asks for the next one toward the marker nearest the goal; without one it stays.
  if (IsMarkerReached(m_penMarkerNew)) {
    CEntity *penNext = m_penMarkerNew;
    FLOAT3D vPath;
    PATH_FindNextMarker(penGoal, GetPlacement().pl_PositionVector, penGoal->GetPlacement().pl_PositionVector,
                        penNext, vPath);
    if (penNext != nullptr) {
      m_penMarkerOld = m_penMarkerNew;
      m_penMarkerNew = penNext;
    }
  }
  MoveTowardsMarker();
  if (penGoal == m_penEnemy.get() && CalcDist(m_penEnemy) < m_fMinDistFromPlayer) ForceFullStop();
  return 1;
}

void CMechaLarva::MoveTowardsMarker() {
  if (m_penMarkerNew == nullptr) return;
  FLOAT3D vDelta = m_penMarkerNew->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
  const FLOAT fDistance = vDelta.Length();
  if (fDistance <= 0.0f) return;
  // The engine takes the desired translation in the larva's own frame.
  SetDesiredTranslation(!GetRotationMatrix() * (vDelta / fDistance * m_fAttackRunSpeed));
}

void CMechaLarva::PreMoving() {
  if (!m_bMovementAllowed || m_bLeftLaserOn || m_bRightLaserOn) {
    ForceFullStop();
    CEnemyBase::PreMoving();
    return;
  }
  // Only the heading turns; an enemy where the larva is gives no direction to turn to.
  ANGLE aHeadingSpeed = 0.0f;
  if (m_penEnemy != nullptr) {
    const FLOAT3D vToEnemy = m_penEnemy->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
    const FLOAT fDistance = vToEnemy.Length();
    if (fDistance > 0.0f) {
      ANGLE3D aToEnemy;
      DirectionVectorToAnglesNoSnap(vToEnemy / fDistance, aToEnemy);
      aHeadingSpeed = NormalizeAngle(aToEnemy(1) - GetPlacement().pl_OrientationAngle(1)) * HeadingTurnFactor;
    }
  }
  SetDesiredRotation(ANGLE3D(aHeadingSpeed, 0.0f, 0.0f));

  if (m_penMarkerNew != nullptr) {
    const FLOATmatrix3D mToOwnFrame = !GetRotationMatrix();
    const FLOAT3D vRest = m_penMarkerNew->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
    const FLOAT fRest = vRest.Length();
    // The engine takes the translation in the larva's own frame, which turns with it: a flight under way is
    // aimed at the marker again each tick, so that turning toward the enemy does not bend it.
    const FLOAT fSpeed = GetDesiredTranslation().Length();
    if (fSpeed > 0.0f && fRest > 0.0f) SetDesiredTranslation(mToOwnFrame * (vRest / fRest * fSpeed));
    // Within two ticks' flight of the marker it takes the rest in one tick, so it lands on the marker itself.
    const FLOAT fTickFlight = en_vCurrentTranslationAbsolute.Length() * CTimer::TickQuantum;
    if (fRest < 2.0f * fTickFlight) SetDesiredTranslation(mToOwnFrame * (vRest / CTimer::TickQuantum));
    if (IsMarkerReached(m_penMarkerNew)) ForceStopTranslation();
  }
  CEnemyBase::PreMoving();
}

BOOL CMechaLarva::IsMarkerReached(CEntity *penMarker) const {
  if (penMarker == nullptr) return FALSE;
  const FLOAT3D vDelta = penMarker->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
  return vDelta.Length() < MarkerReachedDistance;
}

FLOAT CMechaLarva::HorizontalDistance(CEntity *penA, CEntity *penB) {
  FLOAT3D vA = penA->GetPlacement().pl_PositionVector;
  FLOAT3D vB = penB->GetPlacement().pl_PositionVector;
  vA(2) = 0.0f;
  vB(2) = 0.0f;
  return (vA - vB).Length();
}

// --- the players ---

void CMechaLarva::FindPlayer() {
  if (IsLive(m_penEnemy.get())) return;
  for (INDEX iSlot = 0; iSlot < GetMaxPlayers(); iSlot++) {
    CEntity *penPlayer = GetPlayerEntity(iSlot);
    if (IsLive(penPlayer) && DistanceTo(this, penPlayer) < PlayerSearchRange) m_penEnemy = penPlayer;
  }
}

BOOL CMechaLarva::AnyPlayerCloserThan(FLOAT fDistance) {
  for (INDEX iSlot = 0; iSlot < GetMaxPlayers(); iSlot++) {
    CEntity *penPlayer = GetPlayerEntity(iSlot);
    if (IsLive(penPlayer) && DistanceTo(this, penPlayer) < fDistance) return TRUE;
  }
  return FALSE;
}

void CMechaLarva::CheckPlayerSwitch() {
  if (m_penEnemy == nullptr) return;
  const TIME tmNow = _pTimer->CurrentTick();
  if (tmNow <= m_tmLastPlayerSwitch + PlayerSwitchPeriod) return;
  MaybeSwitchToAnotherPlayer();
  m_tmLastPlayerSwitch = tmNow;
}

// --- the charger and the body ---

BOOL CMechaLarva::ChargerHasPower() const {
  const CMechaLarvaCharger *penCharger = VX_AS(CMechaLarvaCharger, m_penRecharger);
  return penCharger != nullptr && penCharger->m_bPowered;
}

void CMechaLarva::RemoveArm(INDEX iArm) {
  RemoveAttachmentFromModel(*GetModelObject(), iArm == RightArm ? ATTACHMENT_RIGHT_ARM : ATTACHMENT_LEFT_ARM);
}

CModelObject *CMechaLarva::GetLeftGunModel() const {
  return GetModelObject()->GetAttachmentModelList({ATTACHMENT_LEFT_ARM, ARM_PLASMA_GUN});
}

CModelObject *CMechaLarva::GetRightGunModel() const {
  return GetModelObject()->GetAttachmentModelList({ATTACHMENT_RIGHT_ARM, ARM_PLASMA_GUN});
}

// --- the shake ---

void CMechaLarva::LarvaShake(TIME tmStart, FLOAT fStrength, BOOL bFadeIn) {
  ScreenShake ss;
  ss.ss_tmStart = tmStart;
  ss.ss_vPos = GetPlacement().pl_PositionVector;
  ss.ss_fFalloff = ShakeFalloff;
  ss.ss_fFade = ShakeFade;
  ss.ss_fIntensityZ = 0.0f;
  ss.ss_fFrequencyZ = ShakeFrequencyZ;
  ss.ss_fIntensityY = ShakeIntensityY * fStrength;
  ss.ss_fFrequencyY = ShakeFrequencyY;
  ss.ss_fIntensityB = ShakeIntensityB * fStrength;
  ss.ss_fFrequencyB = ShakeFrequencyB;
  ss.ss_bFadeIn = bFadeIn;
  StartScreenShake(this, ss);
}
