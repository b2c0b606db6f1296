// How an enemy takes, holds and drops its target, and what it perceives: distances, its view cone, lines of
// sight and the alarm sounds by which enemies alert each other.
#include "enemy_ai/EnemyBase.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "enemy_ai/Watcher.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/CastRay.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

// Half the edge of the box the alarms reach.
static constexpr FLOAT SEE_NOTIFY_RANGE = 50.0f;
static constexpr FLOAT WOUNDED_NOTIFY_RANGE = 25.0f;

CWatcher *CEnemyBase::GetWatcher() const {
  CEntity *pen = m_penWatcher.get();
  return VX_AS(CWatcher, pen);
}

BOOL CEnemyBase::IsValidForEnemy(CEntity *penPlayer) const {
  return penPlayer != nullptr && CEntity::IsDerivedFromClass(penPlayer, CLASSNAME_PLAYER) &&
         (penPlayer->GetFlags() & ENF_ALIVE);
}

void CEnemyBase::SetTargetNone() {
  m_ttTarget = TT_NONE;
  m_dtDestination = DT_PLAYERCURRENT;
  m_penEnemy = nullptr;
}

BOOL CEnemyBase::SetTargetSoft(CEntity *penPlayer) {
  if (!IsValidForEnemy(penPlayer) || m_ttTarget != TT_NONE) return FALSE;
  const BOOL bChanged = penPlayer != m_penEnemy.get();
  m_ttTarget = TT_SOFT;
  m_dtDestination = DT_PLAYERCURRENT;
  m_penEnemy = penPlayer;
  return bChanged;
}

BOOL CEnemyBase::SetTargetHard(CEntity *penPlayer) {
  if (!IsValidForEnemy(penPlayer) || m_ttTarget == TT_HARD) return FALSE;
  const BOOL bChanged = penPlayer != m_penEnemy.get();
  m_ttTarget = TT_HARD;
  m_dtDestination = DT_PLAYERCURRENT;
  m_penEnemy = penPlayer;
  return bChanged;
}

BOOL CEnemyBase::SetTargetHardForce(CEntity *penPlayer) {
  if (!IsValidForEnemy(penPlayer)) return FALSE;
  const BOOL bChanged = penPlayer != m_penEnemy.get();
  m_ttTarget = TT_HARD;
  m_dtDestination = DT_PLAYERCURRENT;
  m_penEnemy = penPlayer;
  return bChanged;
}

void CEnemyBase::MaybeSwitchToAnotherPlayer() {
  // The session can hold every enemy to the player it took.
  if (GetSP()->sp_bSoloGame) return;
  if (m_penEnemy == nullptr || GetThreatDistance() > CalcDist(m_penEnemy)) return;
  CWatcher *penWatcher = GetWatcher();
  if (penWatcher == nullptr) return;
  CEntity *penOther = penWatcher->CheckAnotherPlayer(m_penEnemy);
  if (penOther != nullptr && penOther != m_penEnemy.get()) {
    m_penEnemy = penOther;
    SendEvent(EReconsiderBehavior());
  }
}

FLOAT3D CEnemyBase::CalcDelta(CEntity *penEntity) const {
  return penEntity->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
}

FLOAT CEnemyBase::CalcDist(CEntity *penEntity) const {
  return CalcDelta(penEntity).Length();
}

FLOAT3D CEnemyBase::CalcPlaneDelta(CEntity *penEntity) const {
  const FLOAT3D vDelta = CalcDelta(penEntity);
  return vDelta - en_vGravityDir * (vDelta % en_vGravityDir);
}

FLOAT CEnemyBase::CalcPlaneDist(CEntity *penEntity) const {
  return CalcPlaneDelta(penEntity).Length();
}

// The facing is the negated third column of the rotation.
static FLOAT3D Facing(const FLOATmatrix3D &m) {
  return FLOAT3D(-m(1, 3), -m(2, 3), -m(3, 3));
}

FLOAT CEnemyBase::GetFrustumAngle(const FLOAT3D &vDir) const {
  const FLOAT fLength = vDir.Length();
  if (fLength <= 0.0f) return 1.0f;
  return (vDir / fLength) % Facing(GetRotationMatrix());
}

// A vector in the plane across gravity, of unit length; a vanishing one looks ahead.
static FLOAT3D PlaneDirection(const FLOAT3D &v, const FLOAT3D &vGravity) {
  const FLOAT3D vPlane = v - vGravity * (v % vGravity);
  const FLOAT fLength = vPlane.Length();
  if (fLength < 0.000001f) return FLOAT3D(0.0f, 0.0f, -1.0f);
  return vPlane / fLength;
}

FLOAT CEnemyBase::GetPlaneFrustumAngle(const FLOAT3D &vDir) const {
  return PlaneDirection(vDir, en_vGravityDir) % PlaneDirection(Facing(GetRotationMatrix()), en_vGravityDir);
}

BOOL CEnemyBase::IsInFrustum(CEntity *penEntity, FLOAT fCosHalfFrustum) const {
  return GetFrustumAngle(CalcDelta(penEntity)) >= fCosHalfFrustum;
}

BOOL CEnemyBase::IsInPlaneFrustum(CEntity *penEntity, FLOAT fCosHalfFrustum) const {
  return GetPlaneFrustumAngle(CalcDelta(penEntity)) >= fCosHalfFrustum;
}

CEntity *CEnemyBase::CastSightRay(CEntity *penEntity, INDEX iModelTest, BOOL &bHitBrush) {
  FLOAT3D vSource, vTarget;
  GetPositionCastRay(this, penEntity, vSource, vTarget);
  CCastRay crRay(this, vSource, vTarget);
  crRay.cr_bHitPortals = FALSE;
  crRay.cr_ttHitModels = iModelTest;
  GetWorld()->CastRay(crRay);
  bHitBrush = crRay.cr_pbpoBrushPolygon != nullptr;
  return crRay.cr_penHit;
}

// A level's brushes belong to its world base, which the ray then hits; a brush without an owner (a world file
// or a test arena without a world base) hits no entity, so a brush hit counts as blocking whoever owns it.
BOOL CEnemyBase::IsVisible(CEntity *penEntity) {
  BOOL bHitBrush = FALSE;
  CEntity *penHit = CastSightRay(penEntity, CCastRay::TT_NONE, bHitBrush);
  return penHit == nullptr && !bHitBrush;
}

BOOL CEnemyBase::IsVisibleCheckAll(CEntity *penEntity) {
  BOOL bHitBrush = FALSE;
  return CastSightRay(penEntity, CCastRay::TT_COLLISIONBOX, bHitBrush) == penEntity;
}

BOOL CEnemyBase::SeeEntity(CEntity *penEntity, FLOAT fCosAngle) {
  return IsInFrustum(penEntity, fCosAngle) && IsVisible(penEntity);
}

BOOL CEnemyBase::SeeEntityInPlane(CEntity *penEntity, FLOAT fCosAngle) {
  return IsInPlaneFrustum(penEntity, fCosAngle) && IsVisible(penEntity);
}

BOOL CEnemyBase::CanAttackEnemy(CEntity *penTarget, FLOAT fCosAngle) {
  return IsInPlaneFrustum(penTarget, fCosAngle) && IsVisibleCheckAll(penTarget);
}

BOOL CEnemyBase::CanHitEnemy(CEntity *penTarget, FLOAT fCosAngle) {
  return IsInFrustum(penTarget, fCosAngle) && IsVisibleCheckAll(penTarget);
}

BOOL CEnemyBase::ShouldCeaseAttack() {
  if (m_penEnemy == nullptr) return TRUE;
  const ULONG ulFlags = m_penEnemy->GetFlags();
  if (!(ulFlags & ENF_ALIVE) || (ulFlags & ENF_DELETED)) return TRUE;
  return _pTimer->CurrentTick() > m_tmLastFussTime + m_tmGiveUp;
}

// The sound names the target, not the enemy: whoever hears it takes that player.
static void SendAlarm(CEnemyBase *pen, SoundType stType, FLOAT fRange) {
  ESound eSound;
  eSound.stSound = stType;
  eSound.penOwner = pen->m_penEnemy;
  const FLOAT3D &vPos = pen->GetPlacement().pl_PositionVector;
  const FLOAT3D vReach(fRange, fRange, fRange);
  pen->SendEventInRange(eSound, FLOATaabbox3D(vPos - vReach, vPos + vReach));
}

void CEnemyBase::SeeNotify() {
  if (m_penEnemy != nullptr) SendAlarm(this, SOUND_SAWENEMY, SEE_NOTIFY_RANGE);
}

// Cutting damage makes no alarm.
void CEnemyBase::WoundedNotify(DamageType dmtType) {
  if (m_penEnemy == nullptr || dmtType == DMT_CLOSERANGE || dmtType == DMT_CHAINSAW) return;
  SendAlarm(this, SOUND_WOUNDED, WOUNDED_NOTIFY_RANGE);
}
