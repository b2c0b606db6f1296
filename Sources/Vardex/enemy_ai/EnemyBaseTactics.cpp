// Tactics: a tactics holder's tactic bends the enemy's approach to its target along a curve.
#include "common/ClassNames.h"
#include "enemy_ai/EnemyBase.h"
#include "enemy_ai/TacticsHolder.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {
// The narrowest band a parallel approach keeps.
constexpr FLOAT MinBandWidth = 2.0f;

CTacticsHolder *GetTacticsHolder(CEntity *penHolder) {
  return VX_AS(CTacticsHolder, penHolder);
}
} // namespace

void CEnemyBase::StartTacticsNow() {
  m_tmTacticsActivation = -1.0f;
}

void CEnemyBase::InitializeTactics() {
  CTacticsHolder *penHolder = GetTacticsHolder(m_penTacticsHolder);
  if (penHolder == nullptr || m_penEnemy == nullptr) return;
  m_tmTacticsActivation = _pTimer->CurrentTick();
  m_vTacticsStartPosition = GetPlacement().pl_PositionVector;

  const FLOAT fP1 = penHolder->m_fParam1, fP2 = penHolder->m_fParam2, fP3 = penHolder->m_fParam3;
  const FLOAT fP4 = penHolder->m_fParam4, fP5 = penHolder->m_fParam5;
  // An angle between the two parameters' sizes, turning the way both point, or either way when they disagree.
  auto DrawAngle = [&]() {
    FLOAT fSign;
    if (fP1 > 0.0f && fP2 > 0.0f) {
      fSign = 1.0f;
    } else if (fP1 < 0.0f && fP2 < 0.0f) {
      fSign = -1.0f;
    } else {
      fSign = FRnd() - 0.5f < 0.0f ? -1.0f : 1.0f;
    }
    return Lerp(std::fabs(fP1), std::fabs(fP2), FRnd()) * fSign;
  };
  const FLOAT3D vTarget = m_penEnemy->GetPlacement().pl_PositionVector;
  switch (penHolder->m_tctType) {
  case TCT_DAMP_ANGLE_STRAFE:
    m_fTacticVar1 = DrawAngle();
    m_fTacticVar2 = fP4;
    m_fTacticVar3 = fP3;
    m_fTacticVar4 = (vTarget - m_vTacticsStartPosition).Length();
    m_fTacticVar5 = fP5;
    break;
  case TCT_PARALLEL_RANDOM_DISTANCE: {
    m_fTacticVar1 = Lerp(fP4, fP5, FRnd());
    m_fTacticVar4 = DrawAngle();
    // A band the enemy can turn back into at its own attack speeds; without a rotation the narrowest.
    const FLOAT fRotation = m_aAttackRotateSpeed;
    FLOAT fBand = fRotation > 0.0f ? m_fAttackRunSpeed * 2.0f * 90.0f / fRotation : MinBandWidth;
    if (!(fBand >= MinBandWidth)) fBand = MinBandWidth;
    m_fTacticVar2 = fBand;
    m_fTacticVar3 = fP3;
    m_fTacticVar5 = CalcDist(m_penEnemy);
    break;
  }
  case TCT_STATIC_RANDOM_V_DISTANCE:
    m_fTacticVar1 = DrawAngle();
    m_fTacticVar2 = Lerp(fP3, fP4, FRnd());
    break;
  default:
    break;
  }
}

void CEnemyBase::ApplyTactics(FLOAT3D &vDesiredPos) {
  CTacticsHolder *penHolder = GetTacticsHolder(m_penTacticsHolder);
  if (penHolder == nullptr || m_penEnemy == nullptr) return;
  if (penHolder->m_tmLastActivation == -1.0f || penHolder->m_tctType == TCT_NONE) {
    m_bTacticActive = FALSE;
  } else if (penHolder->m_tmLastActivation > m_tmTacticsActivation) {
    InitializeTactics();
    m_bTacticActive = TRUE;
  }
  if (!m_bTacticActive) return;

  const TIME tmNow = _pTimer->CurrentTick();
  const FLOAT3D &vPosition = GetPlacement().pl_PositionVector;
  const FLOAT3D vTarget = m_penEnemy->GetPlacement().pl_PositionVector;
  ANGLE aTurn = 0.0f;
  switch (penHolder->m_tctType) {
  case TCT_DAMP_ANGLE_STRAFE: {
    const FLOAT fDistance = CalcDist(m_penEnemy);
    // This update still turns.
    if (fDistance < m_fTacticVar5) m_bTacticActive = FALSE;
    FLOAT fByDistance = 1.0f;
    const FLOAT fDivisor = (1.0f - m_fTacticVar3) * m_fTacticVar4;
    // A start at the target or a share of 1 leaves nothing to damp over.
    if (m_fTacticVar3 > 0.0f && fDivisor > 0.0f) {
      fByDistance = Clamp(fDistance - m_fTacticVar4 * m_fTacticVar3, 0.0f, m_fTacticVar4) / fDivisor;
    }
    FLOAT fByTime = 1.0f;
    if (m_fTacticVar2 > 0.0f) fByTime = 1.0f - Min((tmNow - m_tmTacticsActivation) / m_fTacticVar2, 1.0f);
    aTurn = fByDistance * m_fTacticVar1 * fByTime;
    break;
  }
  case TCT_PARALLEL_RANDOM_DISTANCE: {
    const FLOAT3D vLine = m_vTacticsStartPosition - vTarget;
    const FLOAT fLineLength = vLine.Length();
    // Started at the target: there is no line to run along.
    if (fLineLength <= 0.0f || CalcDist(m_penEnemy) < m_fTacticVar1) {
      m_bTacticActive = FALSE;
      return;
    }
    const FLOAT3D vLineDir = vLine / fLineLength;
    const FLOAT3D vFromTarget = vPosition - vTarget;
    const FLOAT fOffLine = (vFromTarget - vLineDir * (vFromTarget % vLineDir)).Length();
    if (fOffLine < m_fTacticVar1) {
      aTurn = m_fTacticVar4 / Max(fOffLine, 1.0f);
    } else if (fOffLine > m_fTacticVar1 + m_fTacticVar2) {
      aTurn = -m_fTacticVar4 / Max(fOffLine, 1.0f);
    } else {
      vDesiredPos = -vLineDir;
      return;
    }
    break;
  }
  case TCT_STATIC_RANDOM_V_DISTANCE:
    if (tmNow < m_tmTacticsActivation + m_fTacticVar2) {
      aTurn = m_fTacticVar1;
    } else {
      m_bTacticActive = FALSE;
    }
    break;
  default:
    return;
  }

  // Turn about the enemy's own vertical axis.
  FLOATmatrix3D mTurn;
  MakeRotationMatrixFast(mTurn, ANGLE3D(aTurn, 0, 0));
  const FLOATmatrix3D &mRotation = GetRotationMatrix();
  vDesiredPos = mRotation * (mTurn * (!mRotation * vDesiredPos));
}
