/*
 * Lets an enemy switch between ground and liquid behaviour on one flag, m_bInLiquid.
 * SetEntityPosition sets the flag's starting value before the enemy base's main loop runs, and
 * ChangeMedium updates it after each move from the immersion data. The other overrides read it:
 * GetPropA swaps in the in-liquid speeds, distances and times, SetDesiredMovement adds vertical
 * movement, and Hit and Fire pick the attack procedure for the medium. Concrete divers supply the
 * collision changes and the attacks, which do nothing here.
 */
#include "enemy_ai/EnemyDive.h"

#include "common/SessionProperties.h"

#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

#include <cmath>
#include <utility>

VX_PROPERTIES(CEnemyDive){
    VX_PROPERTY(EPT_ENUM, &EnemyDiveType_enum, 0x13901, m_EedtType, "Type", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x13902, m_bInLiquid, "In liquid", 'Q', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1390A, m_fDiveWalkSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x1390B, m_aDiveWalkRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1390C, m_fDiveAttackRunSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x1390D, m_aDiveAttackRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1390E, m_fDiveCloseRunSpeed, "", 0, 0),
    VX_PROPERTY(EPT_ANGLE, nullptr, 0x1390F, m_aDiveCloseRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13914, m_fDiveAttackDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13915, m_fDiveCloseDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13916, m_fDiveAttackFireTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13917, m_fDiveCloseFireTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13918, m_fDiveStopDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x13919, m_fDiveIgnoreRange, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1391A, m_fDiveLockOnEnemyTime, "", 0, 0),
};
VX_COMPONENTS(CEnemyDive){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
};
VX_STATE_TABLE(CEnemyDive);
VX_CLASS_RECORD_PLAIN(CEnemyDive, VX_PROPERTY_COUNT(CEnemyDive), VX_COMPONENT_COUNT(CEnemyDive),
                      CEnemyBase_DLLClass, "Enemy Dive", "", 313);

VX_ENUM_VALUES(EnemyDiveType){
    {EDT_GROUND_ONLY, "Ground only"},
    {EDT_DIVE_ONLY, "Dive only"},
    {EDT_GROUND_DIVE, "Ground and dive"},
};
VX_DEFINE_ENUM(EnemyDiveType);

namespace {
// The diver enters liquid more than this deep, and leaves it when less than this deep (or wholly immersed,
// standing on ground outside it).
constexpr FLOAT EnterImmersion = 0.9f;
// The gap between the two limits stops a diver at the surface from flickering between media: at an
// immersion of 0.7 it stays in whichever one it is in.
constexpr FLOAT LeaveImmersion = 0.5f;

// The enemy base's properties that have an in-liquid counterpart, with it.
const std::pair<FLOAT CEnemyBase::*, FLOAT CEnemyDive::*> _aInLiquid[] = {
    {&CEnemyBase::m_fWalkSpeed, &CEnemyDive::m_fDiveWalkSpeed},
    {&CEnemyBase::m_aWalkRotateSpeed, &CEnemyDive::m_aDiveWalkRotateSpeed},
    {&CEnemyBase::m_fAttackRunSpeed, &CEnemyDive::m_fDiveAttackRunSpeed},
    {&CEnemyBase::m_aAttackRotateSpeed, &CEnemyDive::m_aDiveAttackRotateSpeed},
    {&CEnemyBase::m_fCloseRunSpeed, &CEnemyDive::m_fDiveCloseRunSpeed},
    {&CEnemyBase::m_aCloseRotateSpeed, &CEnemyDive::m_aDiveCloseRotateSpeed},
    {&CEnemyBase::m_fAttackDistance, &CEnemyDive::m_fDiveAttackDistance},
    {&CEnemyBase::m_fCloseDistance, &CEnemyDive::m_fDiveCloseDistance},
    {&CEnemyBase::m_fAttackFireTime, &CEnemyDive::m_fDiveAttackFireTime},
    {&CEnemyBase::m_fCloseFireTime, &CEnemyDive::m_fDiveCloseFireTime},
    {&CEnemyBase::m_fStopDistance, &CEnemyDive::m_fDiveStopDistance},
    {&CEnemyBase::m_fIgnoreRange, &CEnemyDive::m_fDiveIgnoreRange},
    {&CEnemyBase::m_fLockOnEnemyTime, &CEnemyDive::m_fDiveLockOnEnemyTime},
};
} // namespace

CEnemyDive::CEnemyDive() = default;
CEnemyDive::~CEnemyDive() = default;

void CEnemyDive::SetDefaultProperties() {
  m_EedtType = EDT_DIVE_ONLY;
  m_bInLiquid = TRUE;
  m_fDiveWalkSpeed = 1.0f;
  m_aDiveWalkRotateSpeed = 10.0f;
  m_fDiveAttackRunSpeed = 1.0f;
  m_aDiveAttackRotateSpeed = 10.0f;
  m_fDiveCloseRunSpeed = 1.0f;
  m_aDiveCloseRotateSpeed = 10.0f;
  m_fDiveAttackDistance = 50.0f;
  m_fDiveCloseDistance = 10.0f;
  m_fDiveAttackFireTime = 2.0f;
  m_fDiveCloseFireTime = 1.0f;
  m_fDiveStopDistance = 0.0f;
  m_fDiveIgnoreRange = 200.0f;
  m_fDiveLockOnEnemyTime = 0.0f;
  CEnemyBase::SetDefaultProperties();
}

void CEnemyDive::PostMoving() {
  // Names CMovableModelEntity directly, so a PostMoving in a class between it and this one would
  // not run. The move comes first, so that ChangeMedium judges the position just reached.
  CMovableModelEntity::PostMoving();
  ChangeMedium();
}

void CEnemyDive::ChangeMedium() {
  CWorld *pwo = GetWorld();
  if (pwo == nullptr) return;
  const BOOL bLiquidAtTop = (pwo->GetContentType(en_iUpContent).ct_ulFlags & CTF_SWIMMABLE) != 0;
  // Deep immersion alone is not enough: the content at the diver's top must be swimmable too. A
  // ground-only enemy never gets past this test.
  if (m_EedtType != EDT_GROUND_ONLY && !m_bInLiquid && en_fImmersionFactor > EnterImmersion && bLiquidAtTop) {
    m_bInLiquid = TRUE;
    ChangeCollisionToLiquid();
    // Sent after the flag and the collision have changed, so whoever handles the restart already
    // finds the new medium in GetPropA, Hit and Fire.
    SendEvent(ERestartAttack());
  }
  // Leaving needs ground under the diver: one that jumps out stays in liquid until it lands outside it.
  const BOOL bLiquidUnder = (pwo->GetContentType(en_iDnContent).ct_ulFlags & CTF_SWIMMABLE) != 0;
  const BOOL bShallow = en_fImmersionFactor < LeaveImmersion || en_fImmersionFactor == 1.0f;
  // A null en_penReference means the diver stands on nothing, so it stays in liquid however
  // shallow it is. A dive-only enemy never leaves.
  if (m_EedtType != EDT_DIVE_ONLY && m_bInLiquid && bShallow && en_penReference != nullptr && !bLiquidUnder) {
    m_bInLiquid = FALSE;
    ChangeCollisionToGround();
    SendEvent(ERestartAttack());
  }
}

// --- what the diver changes of the enemy base ---

FLOAT &CEnemyDive::GetPropA(FLOAT &fProperty) {
  // On the ground the base's own property is used unchanged.
  if (!m_bInLiquid) return fProperty;
  for (const auto &[pfBase, pfLiquid] : _aInLiquid) {
    // The match is by address, not value, so the caller must pass the member itself: a copy would
    // never match and would come back unchanged. In liquid, m_fWalkSpeed gives m_fDiveWalkSpeed.
    // The result is a reference, so writing to it changes the counterpart. A new in-liquid
    // property takes effect only once it has a row in the table.
    if (&(this->*pfBase) == &fProperty) return this->*pfLiquid;
  }
  return fProperty;
}

ULONG CEnemyDive::SetDesiredMovement() {
  const ULONG ulFlags = CEnemyBase::SetDesiredMovement();
  // Follows the base call because it adjusts the movement chosen there. A diver with no move speed
  // is left as the base set it.
  if (m_bInLiquid && m_fMoveSpeed > 0.0f) SetTranslationInVerticalPlane();
  return ulFlags;
}

void CEnemyDive::StartPathFinding() {
  // The destination kind and the point are set together: the diver heads straight for the position
  // its target has now.
  m_dtDestination = DT_PLAYERSPOTTED;
  m_vPlayerSpotted = PlayerDestinationPos();
}

BOOL CEnemyDive::CanHitEnemy(CEntity *penTarget, FLOAT fCosAngle) {
  // The visibility check runs only for a target already inside the frustum.
  return IsInPlaneFrustum(penTarget, fCosAngle) && IsVisibleCheckAll(penTarget);
}

// The target's surroundings do not matter to a swimmer.
BOOL CEnemyDive::MayMoveToAttack() {
  return WouldNotLeaveAttackRadius();
}

void CEnemyDive::AdjustDifficulty() {
  FLOAT fFactor = GetSP()->sp_fEnemySpeedFactor;
  // The negated comparison also catches NaN, which fails every comparison. Zero, a negative
  // number, NaN and infinity all become 1, so the divisions below cannot divide by zero.
  if (!(fFactor > 0.0f) || !std::isfinite(fFactor)) fFactor = 1.0f;
  // Speeds are multiplied and times divided: a factor of 2 turns a run speed of 1 into 2 and a
  // fire time of 2 into 1. Walk speeds and distances are not scaled. The values change in place,
  // so a second call would scale them again.
  m_fDiveAttackRunSpeed *= fFactor;
  m_aDiveAttackRotateSpeed *= fFactor;
  m_fDiveCloseRunSpeed *= fFactor;
  m_aDiveCloseRotateSpeed *= fFactor;
  m_fDiveAttackFireTime /= fFactor;
  m_fDiveCloseFireTime /= fFactor;
  m_fDiveLockOnEnemyTime /= fFactor;
  CEnemyBase::AdjustDifficulty();
}

void CEnemyDive::ChangeCollisionToLiquid() {}
void CEnemyDive::ChangeCollisionToGround() {}

void CEnemyDive::SetEntityPosition() {
  // The two single-medium types override the "In liquid" setting; only EDT_GROUND_DIVE keeps what
  // the level gave it.
  if (m_EedtType == EDT_GROUND_ONLY) m_bInLiquid = FALSE;
  if (m_EedtType == EDT_DIVE_ONLY) m_bInLiquid = TRUE;
  // The collision hook runs even if the flag did not change, so the collision agrees with the
  // medium from the start.
  if (m_bInLiquid) {
    ChangeCollisionToLiquid();
  } else {
    ChangeCollisionToGround();
  }
  StandingAnim();
}

// --- states ---

BOOL CEnemyDive::Hit(const CEntityEvent &) {
  // The medium is read as each attack begins, so one enemy can use different attacks from one hit
  // to the next.
  Jump(StateHit, m_bInLiquid ? StateDiveHit : StateGroundHit, TRUE, EVoid());
  return TRUE;
}

BOOL CEnemyDive::Fire(const CEntityEvent &) {
  Jump(StateFire, m_bInLiquid ? StateDiveFire : StateGroundFire, TRUE, EVoid());
  return TRUE;
}

BOOL CEnemyDive::MainLoop(const CEntityEvent &) {
  // Must come before the base's loop, which would otherwise start with the medium and collision
  // not yet settled.
  SetEntityPosition();
  Jump(StateMainLoop, CEnemyBase::StateMainLoop, FALSE, EVoid());
  return TRUE;
}

BOOL CEnemyDive::Main(const CEntityEvent &) {
  Return(StateMain, EVoid());
  return TRUE;
}

BOOL CEnemyDive::GroundHit(const CEntityEvent &) {
  // The four default attacks return at once, so a diver that lacks an attack for a medium hands
  // control straight back to the caller instead of getting stuck.
  Return(StateGroundHit, EReturn());
  return TRUE;
}

BOOL CEnemyDive::GroundFire(const CEntityEvent &) {
  Return(StateGroundFire, EReturn());
  return TRUE;
}

BOOL CEnemyDive::DiveHit(const CEntityEvent &) {
  Return(StateDiveHit, EReturn());
  return TRUE;
}

BOOL CEnemyDive::DiveFire(const CEntityEvent &) {
  Return(StateDiveFire, EReturn());
  return TRUE;
}
