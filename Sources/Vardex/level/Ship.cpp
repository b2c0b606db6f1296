/*
 * Moves a brush along a chain of markers while rocking it. Two parts run side by side: the states
 * decide when a voyage begins and ends and play the sail's animations, while PreMoving steers
 * whatever the state. They meet in m_bMoving, which StartSailing sets and StopSailing clears, and
 * in EHarbor, which ArriveAtMarker sends to move the states on. Main checks the links, waits
 * briefly, and then Main_03 calls SailToHarbor and stays beneath it to handle blocking.
 */
#include "level/Ship.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/LevelReports.h"
#include "level/ShipMarker.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

#include <cstddef>

VX_DEFINE_EVENT(EHarbor, EVENTCODE_EHarbor);

VX_PROPERTIES(CShip){
    VX_PROPERTY(EPT_STRING, nullptr, 0x6701, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0x6702, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6703, m_penTarget, "Target", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6704, m_fSpeed, "Speed [m/s]", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6705, m_fRotation, "Rotation [deg/s]", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6706, m_fRockingV, "Rocking V", 'V', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6707, m_fRockingA, "Rocking A", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6708, m_fAcceleration, "Acceleration", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x670A, m_bMoving, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x670B, m_fRockSign, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x670C, m_tmSpare, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x6714, m_penSail, "Sail", 'L', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x6715, m_iSailUpAnim, "Sail roll-up anim", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x6716, m_iSailDownAnim, "Sail roll-down anim", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x6717, m_iSailSailAnim, "Sail sailing anim", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0x6718, m_iSailWaveingAnim, "Sail wawing anim", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x671E, m_fOriginalRockingV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x671F, m_fOriginalRockingA, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6720, m_fNextRockingV, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6721, m_fNextRockingA, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6722, m_tmRockingChange, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x6723, m_tmRockingChangeStart, "", 0, 0),
};
VX_NO_COMPONENTS(CShip);
VX_STATE_TABLE(CShip);
VX_CLASS_RECORD_PLAIN(CShip, VX_PROPERTY_COUNT(CShip), 0, CMovableBrushEntity_DLLClass, CLASSNAME_SHIP,
                      "Thumbnails\\Ship.tbn", 103);

// Closer to its marker than this many ticks of travel, the ship has arrived.
static constexpr FLOAT ARRIVAL_TICKS = 5.0f;
// The slowest the rocking turns (degrees per second), so that it gets past the ends of its swing.
static constexpr FLOAT MIN_ROCKING_SPEED = 2.0f;
// What the ship does to what blocks it, each time.
static constexpr FLOAT BLOCK_DAMAGE = 10.0f;
static constexpr TIME START_DELAY = 0.1f;

// Wraps an angle into [-180, 180).
static ANGLE WrapAngle180(ANGLE a) {
  // NormalizeAngle gives 0 up to 360, so only the upper half has to move: 340 becomes -20, and 180
  // becomes -180.
  const ANGLE aWrapped = NormalizeAngle(a);
  return aWrapped >= 180.0f ? aWrapped - 360.0f : aWrapped;
}

CShip::CShip() = default;
CShip::~CShip() = default;

void CShip::SetDefaultProperties() {
  m_strName = "Ship";
  m_strDescription = "";
  m_penTarget = nullptr;
  m_fSpeed = 10.0f;
  m_fRotation = 30.0f;
  m_fRockingV = 10.0f;
  m_fRockingA = 10.0f;
  m_fAcceleration = 10.0f;
  // Not sailing until its first start, so that it does not set off toward "Target" before that.
  m_bMoving = FALSE;
  // Must not be zero: the rocking speed is multiplied by it, and a zero sign would never be turned
  // round.
  m_fRockSign = 1.0f;
  m_tmSpare = 3e38f;
  m_penSail = nullptr;
  m_iSailUpAnim = 0;
  m_iSailDownAnim = 0;
  m_iSailSailAnim = 0;
  m_iSailWaveingAnim = 0;
  m_fOriginalRockingV = 0.0f;
  m_fOriginalRockingA = 0.0f;
  m_fNextRockingV = 0.0f;
  m_fNextRockingA = 0.0f;
  m_tmRockingChange = 1.0f;
  // With a change time of 1 and a start at -1, the blend already counts as over at tick 0.
  // Otherwise RockingSpeed would blend between the zeros above and wipe out the rocking set on the
  // ship.
  m_tmRockingChangeStart = -1.0f;
  CMovableBrushEntity::SetDefaultProperties();
}

const CTString &CShip::GetName() const {
  return m_strName;
}

const CTString &CShip::GetDescription() const {
  // The text is rebuilt on each call into the mutable member, so the returned reference shows the
  // latest target.
  m_strDescription = TargetDescription(m_penTarget.get());
  return m_strDescription;
}

BOOL CShip::IsTargetable() const {
  return TRUE;
}

BOOL CShip::MovesByTargetedRoute(CTString &strTargetProperty) const {
  strTargetProperty = "Target";
  return TRUE;
}

BOOL CShip::DropsMarker(CTFileName &fnmMarkerClass, CTString &strTargetProperty) const {
  fnmMarkerClass = CTFileName("EFNMClasses\\ShipMarker.ecl", MARKER_LENGTH);
  strTargetProperty = "Target";
  return TRUE;
}

CModelObject *CShip::SailModel() const {
  CEntity *penSail = ExistingEntity(m_penSail);
  return penSail != nullptr ? penSail->GetModelObject() : nullptr;
}

CAnimData *CShip::GetAnimData(SLONG slPropertyOffset) {
  // The ship itself is a brush, so for its four sail properties the animation data must come from
  // the sail's model. Without such a model the base class answers.
  const bool bSailAnim = slPropertyOffset == (SLONG)offsetof(CShip, m_iSailUpAnim) ||
                         slPropertyOffset == (SLONG)offsetof(CShip, m_iSailDownAnim) ||
                         slPropertyOffset == (SLONG)offsetof(CShip, m_iSailSailAnim) ||
                         slPropertyOffset == (SLONG)offsetof(CShip, m_iSailWaveingAnim);
  CModelObject *pmo = SailModel();
  if (bSailAnim && pmo != nullptr) return pmo->GetData();
  return CMovableBrushEntity::GetAnimData(slPropertyOffset);
}

void CShip::PlaySailAnim(INDEX iAnim, ULONG ulFlags) {
  CModelObject *pmo = SailModel();
  if (pmo != nullptr) pmo->PlayAnim(iAnim, ulFlags);
}

void CShip::PreMoving() {
  // Steering comes before the base class's step, so that the new desired speeds are in place when
  // the move is prepared.
  SteerToTarget();
  CMovableBrushEntity::PreMoving();
}

FLOAT CShip::RockingSpeed() {
  const TIME tmElapsed = _pTimer->CurrentTick() - m_tmRockingChangeStart;
  if (tmElapsed < m_tmRockingChange) {
    const FLOAT fRatio = tmElapsed / m_tmRockingChange;
    // Halfway through a 3 second change from 10 to 4, the value is 7. The ship's own fields are
    // overwritten, so they hold the current rocking and not a fixed setting.
    m_fRockingV = Lerp(m_fOriginalRockingV, m_fNextRockingV, fRatio);
    m_fRockingA = Lerp(m_fOriginalRockingA, m_fNextRockingA, fRatio);
  }
  // Without this exit the minimum speed below would keep a ship rocking whose rocking is set to
  // zero.
  if (m_fRockingV == 0.0f) return 0.0f;
  const ANGLE aBanking = GetPlacement().pl_OrientationAngle(3);
  // This is the speed of a harmonic swing with amplitude A in degrees and angular frequency V.
  // With both at 10, it is 100 degrees per second when level, 80 at 6 degrees and 0 at 10. Max
  // keeps the root valid when the banking exceeds A, as it can after A has been blended down.
  const FLOAT fSpeed = m_fRockingV * Sqrt(Max(m_fRockingA * m_fRockingA - aBanking * aBanking, 0.0f));
  // Slow near an end of the swing and still going outward: it turns back.
  if (fSpeed < MIN_ROCKING_SPEED && aBanking * m_fRockSign > 0.0f) m_fRockSign = -m_fRockSign;
  return m_fRockSign * Max(fSpeed, MIN_ROCKING_SPEED);
}

void CShip::SteerToTarget(BOOL bMayArrive) {
  CEntity *penTarget = ExistingEntity(m_penTarget);
  if (m_bMoving && penTarget == nullptr) {
    // The marker it sailed for is gone: it stops where it is rather than sail on straight for ever.
    StopSailing();
  }
  if (!m_bMoving || penTarget == nullptr) {
    // Translation is left alone here, because StopSailing has already zeroed it.
    SetDesiredRotation(ANGLE3D(0.0f, 0.0f, RockingSpeed()));
    return;
  }
  const FLOAT3D vToTarget = penTarget->GetPlacement().pl_PositionVector - GetPlacement().pl_PositionVector;
  // Height counts in this distance although the ship sails level, so a marker should lie near the
  // height of the ship's own position.
  const FLOAT fDistance = vToTarget.Length();
  // At 10 m/s and a tick of 0.05 s the ship arrives within 2.5 m. The radius grows with the speed,
  // so that a fast ship does not step over its marker between two ticks.
  if (bMayArrive && m_fSpeed * ARRIVAL_TICKS * CTimer::TickQuantum > fDistance) {
    ArriveAtMarker();
    return;
  }
  ANGLE3D aHeading(0.0f, 0.0f, 0.0f);
  // Exactly on the marker there is no direction to divide out, and the heading falls back to 0.
  if (fDistance > 0.0f) DirectionVectorToAngles(vToTarget / fDistance, aHeading);
  // The angle still to turn serves directly as the turning rate. With a limit of 30, an error of
  // 90 degrees turns the ship at 30 degrees per second, and one of 4 at only 4, so it eases onto
  // its course. Wrapping makes it take the shorter way round: from heading 350 to 10 it turns by
  // 20, not by -340.
  const ANGLE aTurn =
      Clamp(WrapAngle180(aHeading(1) - GetPlacement().pl_OrientationAngle(1)), -m_fRotation, m_fRotation);
  SetDesiredRotation(ANGLE3D(aTurn, 0.0f, RockingSpeed()));
  // Forward is the negative Z axis of the ship, so it sails where it faces and curves toward the
  // marker instead of sliding sideways to it.
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, -m_fSpeed));
  // Brush entities take their desired speed at once: the engine keeps these limits but does not apply them.
  en_fAcceleration = m_fAcceleration;
  en_fDeceleration = m_fAcceleration;
}

// Ends one leg and prepares the next. Values are taken over only when a valid next marker exists;
// on the early exits the ship stops and m_penTarget keeps its old value.
void CShip::ArriveAtMarker() {
  CShipMarker *psm = VX_AS(CShipMarker, ExistingEntity(m_penTarget));
  if (psm == nullptr) {
    StopSailing();
    return;
  }
  // A harbour does not end the method: the next leg is still loaded, so the ship already points
  // past the harbour when it sets out again. As m_bMoving is now off, the final SteerToTarget only
  // rocks.
  if (psm->m_bHarbor) {
    StopSailing();
    SendEvent(EHarbor());
  }
  CEntity *penNext = ExistingEntity(psm->m_penTarget);
  // A route that ends at a plain marker stops without EHarbor. The states then stay in
  // SailToHarbor_05, where a trigger is not handled.
  if (penNext == nullptr) {
    StopSailing();
    return;
  }
  if (VX_AS(CShipMarker, penNext) == nullptr) {
    ReportLevelData(psm, "Target",
                    FormatString("Target '%s' is not of ShipMarker class!", penNext->GetName().c_str()),
                    "the ship's route ends here");
    StopSailing();
    return;
  }
  // Zero counts as a real setting; only negative values keep what the ship has.
  if (psm->m_fSpeed >= 0.0f) m_fSpeed = psm->m_fSpeed;
  if (psm->m_fRotation >= 0.0f) m_fRotation = psm->m_fRotation;
  if (psm->m_fAcceleration >= 0.0f) m_fAcceleration = psm->m_fAcceleration;
  // The blend starts from the current values, so a marker reached in the middle of an earlier
  // change causes no jump in the rocking.
  m_fOriginalRockingV = m_fRockingV;
  m_fOriginalRockingA = m_fRockingA;
  m_fNextRockingV = psm->m_fRockingV >= 0.0f ? psm->m_fRockingV : m_fRockingV;
  m_fNextRockingA = psm->m_fRockingA >= 0.0f ? psm->m_fRockingA : m_fRockingA;
  m_tmRockingChange = psm->m_tmRockingChange;
  m_tmRockingChangeStart = _pTimer->CurrentTick();
  m_penTarget = penNext;
  SteerToTarget(FALSE);
}

void CShip::StopSailing() {
  m_bMoving = FALSE;
  // The banking rate is kept, so the ship goes on rocking through the stop; only turning and
  // forward motion end.
  SetDesiredRotation(ANGLE3D(0.0f, 0.0f, en_aDesiredRotationRelative(3)));
  SetDesiredTranslation(FLOAT3D(0.0f, 0.0f, 0.0f));
}

void CShip::StartSailing() {
  m_bMoving = TRUE;
  // Steering at once also covers a missing target, in which case m_bMoving is cleared again right
  // here.
  SteerToTarget();
}

// --- start ---

BOOL CShip::Main(const CEntityEvent &) {
  InitAsBrush();
  SetPhysicsFlags(EPF_SHIP);
  SetCollisionFlags(ECF_SHIP);
  ForceFullStop();
  // Checked before the first voyage, since steering would otherwise head for an entity that
  // carries no route.
  if (m_penTarget != nullptr && !IsOfClass(m_penTarget.get(), CLASSNAME_SHIP_MARKER)) {
    ReportLevelData(this, "Target",
                    FormatString("Target '%s' is not of ShipMarker class!", m_penTarget->GetName().c_str()),
                    "cleared");
    m_penTarget = nullptr;
  }
  if (m_penSail != nullptr && m_penSail->GetRenderType() != RT_MODEL) {
    ReportLevelData(this, "Sail", FormatString("Sail '%s' is not a model!", m_penSail->GetName().c_str()),
                    "cleared");
    m_penSail = nullptr;
  }
  SetTimerAfter(START_DELAY);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CShip::H0x0067000c_Main_02(const CEntityEvent &) {
  // Also reached when Main has cleared a sail that was not a model. Returning here ends the
  // states, so StartSailing is never called and the ship only rocks.
  if (m_penSail == nullptr) {
    ReportLevelData(this, "Sail", "Ship will not work without a valid sail!", "");
    Return(StateMain_02, EVoid());
    return TRUE;
  }
  UnsetTimer();
  Jump(StateMain_02, StateMain_03, FALSE, EBegin());
  return TRUE;
}

BOOL CShip::H0x0067000d_Main_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    // The call puts the voyage on top of this state. Events it leaves unhandled, such as EBlock,
    // come down here, which is why blocking hurts both under way and in harbour.
    Call(StateMain_03, StateSailToHarbor, FALSE, EVoid());
    return TRUE;
  case EVENTCODE_EBlock: {
    const EBlock &eBlock = static_cast<const EBlock &>(ee);
    InflictDirectDamage(eBlock.penOther.get(), this, DMT_SQUASHING, BLOCK_DAMAGE, FLOAT3D(0.0f, 0.0f, 0.0f),
                        eBlock.plCollision.Normal());
    return TRUE;
  }
  default:
    return FALSE;
  }
}

// --- a voyage ---

BOOL CShip::SailToHarbor(const CEntityEvent &) {
  PlaySailAnim(m_iSailDownAnim, 0);
  const CModelObject *pmo = SailModel();
  // The next state follows when the sail has finished rolling down, or after a zero delay when
  // there is no sail model.
  SetTimerAfter(pmo != nullptr ? pmo->GetAnimLength(m_iSailDownAnim) : 0.0f);
  Jump(StateSailToHarbor, StateSailToHarbor_01, FALSE, EBegin());
  return TRUE;
}

BOOL CShip::H0x00670003_SailToHarbor_02(const CEntityEvent &) {
  PlaySailAnim(m_iSailWaveingAnim, AOF_LOOPING);
  UnsetTimer();
  Jump(StateSailToHarbor_02, StateSailToHarbor_03, FALSE, EBegin());
  return TRUE;
}

// Every voyage passes through this wait, also after a harbour. The trigger there only rolls the
// sail down again; EStart or a player's touch is still needed to cast off.
BOOL CShip::H0x00670004_SailToHarbor_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EStart:
    Jump(StateSailToHarbor_03, StateSailToHarbor_04, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_ETouch:
    if (IsDerivedFromClass(static_cast<const ETouch &>(ee).penOther.get(), CLASSNAME_PLAYER_ENTITY))
      Jump(StateSailToHarbor_03, StateSailToHarbor_04, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CShip::H0x00670005_SailToHarbor_04(const CEntityEvent &) {
  PlaySailAnim(m_iSailSailAnim, 0);
  // The ship may arrive within this very call. EHarbor is queued and not handled on the spot, so
  // the state entered below still receives it.
  StartSailing();
  Jump(StateSailToHarbor_04, StateSailToHarbor_05, FALSE, EBegin());
  return TRUE;
}

BOOL CShip::H0x00670006_SailToHarbor_05(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EHarbor:
    Jump(StateSailToHarbor_05, StateSailToHarbor_06, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CShip::WaitInHarbor(const CEntityEvent &) {
  // No timer is set for rolling up, so a trigger can cut that animation short.
  PlaySailAnim(m_iSailUpAnim, 0);
  Jump(StateWaitInHarbor, StateWaitInHarbor_01, FALSE, EBegin());
  return TRUE;
}

BOOL CShip::H0x00670009_WaitInHarbor_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETrigger:
    Jump(StateWaitInHarbor_01, StateWaitInHarbor_02, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}
