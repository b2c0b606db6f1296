/*
 * Runs a turret that sweeps its arc, stops for a player it can hit and throws an iron ball at
 * them. The states set turning speeds; PreMoving adds these to the angles, and
 * AdjustShadingParameters draws the parts between the last and the current angles. The watch loop
 * corrects the sweep, looks for a player along it and calls the aim and shot as a procedure, which
 * places the muzzle before it aims. Sight, aim and muzzle all read the last tick's angles. The
 * active wait lies beneath the loop, so a deactivation or the death can end it from wherever it
 * is.
 */
#include "bosses/CannonRotating.h"

#include "bosses/CannonMachinery.h"
#include "bosses/CannonSteps.h"
#include "common/ClassNames.h"
#include "common/EntityHelpers.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

using namespace CannonMachinery;

// The shared members stand here beside the cannon's own, with ids that hold for this class alone:
// 0x15908 is the scanning angle here but the active flag in the static cannon. The engine matches
// stored values by id and type, so changing either loses what worlds and saved games hold.
VX_PROPERTIES(CCannonRotating){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15901, m_fHealth, "Cannon Health", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x15902, m_fFiringRangeClose, "Cannon Firing Close Range", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x15903, m_fFiringRangeFar, "Cannon Firing Far Range", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15904, m_fWaitAfterFire, "Cannon Wait After Fire", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15905, m_fCannonSize, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15906, m_fMaxPitch, "Cannon Max Pitch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15907, m_fViewAngle, "Cannon View Angle", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15908, m_fScanAngle, "Cannon Scanning Angle", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15909, m_fRotationSpeed, "Cannon Rotation Speed", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1590A, m_bActive, "Cannon Active", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15914, m_aBarrelRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15915, m_aMechanismRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15919, m_fEnemyDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1591A, m_fWantedPitch, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1591B, m_fSweepDirection, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1591C, m_vFiringOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1591D, m_vAimPoint, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1591E, m_tmLastShot, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15928, m_aBarrelLast, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15929, m_aBarrel, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1592A, m_aMechanismLast, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1592B, m_aMechanism, "", 0, 0),
};
// Component ids are looked up apart from property ids, so 0x15901 can be the enemy base class here
// and the health above.
VX_COMPONENTS(CCannonRotating){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_CANNON_BALL, "EFNMClasses\\CannonBall.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_TURRET, "EFNMModelsZT\\Enemies\\CannonRotating\\Turret.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_MECHANISM, "EFNMModelsZT\\Enemies\\CannonRotating\\RotatingMechanism.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BARREL, "EFNMModelsZT\\Enemies\\CannonStatic\\Cannon.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_TURRET, "EFNMModelsZT\\Enemies\\CannonRotating\\Turret.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MECHANISM,
                 "EFNMModelsZT\\Enemies\\CannonRotating\\RotatingMechanism.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BARREL, "EFNMModels\\Weapons\\Cannon\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_BARREL, "EFNMModelsZT\\Enemies\\CannonRotating\\Debris\\Cannon.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_MECHANISM,
                 "EFNMModelsZT\\Enemies\\CannonRotating\\Debris\\RotatingMechanism.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_TURRET, "EFNMModelsZT\\Enemies\\CannonRotating\\Debris\\Turret.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_BALL, "EFNMModels\\Weapons\\Cannon\\Projectile\\CannonBall.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DEBRIS_BALL, "EFNMModels\\Weapons\\Cannon\\Projectile\\IronBall.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModelsZT\\Enemies\\CannonRotating\\Sounds\\Fire.wav"),
};
VX_STATE_TABLE(CCannonRotating);
// The parent named here is the enemy base and not CCannonBody, so the property table above has to
// list the shared members itself.
VX_CLASS_RECORD_PLAIN(CCannonRotating, VX_PROPERTY_COUNT(CCannonRotating),
                      VX_COMPONENT_COUNT(CCannonRotating), CEnemyBase_DLLClass, CLASSNAME_CANNON_ROTATING,
                      "Thumbnails\\CannonRotating.tbn", CCannonRotating::ClassId);

namespace {

using C = CCannonRotating;

// The barrel, two halves of the mechanism, the turret and two balls.
const CannonDebris _acdDebris[] = {
    {C::MODEL_DEBRIS_BARREL, C::TEXTURE_BARREL, 1.0f},
    {C::MODEL_DEBRIS_MECHANISM, C::TEXTURE_MECHANISM, 1.0f},
    {C::MODEL_DEBRIS_MECHANISM, C::TEXTURE_MECHANISM, 1.0f},
    {C::MODEL_DEBRIS_TURRET, C::TEXTURE_TURRET, 1.0f},
    {C::MODEL_DEBRIS_BALL, C::TEXTURE_DEBRIS_BALL, 0.5f},
    {C::MODEL_DEBRIS_BALL, C::TEXTURE_DEBRIS_BALL, 0.5f},
};
constexpr FLOAT UpKick = 15.0f;
constexpr FLOAT Score = 1000.0f;
// The pitch cap between the close and the far range, 20 degrees lower than the static cannon's.
constexpr ANGLE ClampHigh = 60.0f;
// Long ago, so that the first shot is never held back.
constexpr TIME NeverShot = -1000.0f;

} // namespace

CCannonRotating::CCannonRotating() = default;
CCannonRotating::~CCannonRotating() = default;

void CCannonRotating::SetDefaultProperties() {
  m_fWaitAfterFire = 3.0f;
  // The whole arc: 60 lets the mechanism swing 30 degrees to either side of the turret's own
  // heading.
  m_fScanAngle = 60.0f;
  m_fRotationSpeed = 20.0f;
  m_aMechanismRotateSpeed = ANGLE3D(0, 0, 0);
  // Has to be 1 or -1. It is multiplied by the rotation speed, and a 0 would leave the mechanism
  // standing inside its arc with nothing to start it.
  m_fSweepDirection = 1.0f;
  m_tmLastShot = NeverShot;
  m_aMechanismLast = ANGLE3D(0, 0, 0);
  m_aMechanism = ANGLE3D(0, 0, 0);
  CCannonBody::SetDefaultProperties();
}

void CCannonRotating::Precache() {
  // The barrel, mechanism and turret pieces wear the textures of the live parts, so only models
  // are listed. A model added to the debris table belongs here too, or it is first loaded at the
  // moment of death.
  PrecacheCannon({MODEL_DEBRIS_BARREL, MODEL_DEBRIS_MECHANISM, MODEL_DEBRIS_TURRET, MODEL_DEBRIS_BALL});
}

BOOL CCannonRotating::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  CModelObject *pmo = GetModelObject();
  LerpAttachment(pmo, MechanismAttachment, m_aMechanismLast, m_aMechanism);
  // The barrel's attachment belongs to the mechanism's model, not to the turret's, so it is
  // reached through the mechanism. Both indices are 0, but on different models.
  if (CAttachmentModelObject *pamo = pmo != nullptr ? pmo->GetAttachmentModel(MechanismAttachment) : nullptr)
    LerpAttachment(&pamo->amo_moModelObject, BarrelAttachment, m_aBarrelLast, m_aBarrel);
  return CEnemyBase::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

// Both parts turn here whatever state the cannon is in, so a speed left set keeps turning its part
// until some state clears it.
void CCannonRotating::PreMoving() {
  AdvanceAngles(m_aMechanismLast, m_aMechanism, m_aMechanismRotateSpeed);
  AdvanceAngles(m_aBarrelLast, m_aBarrel, m_aBarrelRotateSpeed);
  CMovableModelEntity::PreMoving();
}

const CTFileName &CCannonRotating::GetComputerMessageName() const {
  // Built once at the first call and kept, so the returned reference stays valid.
  static const CTFileName fnm("DataZT\\Messages\\Enemies\\CannonRotating.txt");
  return fnm;
}

// While the mechanism turns, this lags the current angles by one tick's travel; once it has stood
// still for a tick, the two agree.
FLOATmatrix3D CCannonRotating::SweepMatrix() const {
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, m_aMechanismLast);
  return m;
}

// Starts from a point one cannon size ahead along -Z, turns it by the angles of both parts, then
// adds the places where the mechanism and the barrel hang. The result is in the cannon's own axes,
// and the cannon's position is not in it.
void CCannonRotating::UpdateFiringOffset() {
  FLOATmatrix3D mBarrel;
  MakeRotationMatrixFast(mBarrel, m_aBarrelLast);
  FLOAT3D v = FLOAT3D(0.0f, 0.0f, -1.0f) * m_fCannonSize;
  v = SweepMatrix() * v;
  v = mBarrel * v;
  const CModelObject *pmo = GetModelObject();
  v += AttachmentPosition(pmo, MechanismAttachment);
  if (const CAttachmentModelObject *pamo =
          pmo != nullptr ? pmo->GetAttachmentModel(MechanismAttachment) : nullptr)
    v += AttachmentPosition(&pamo->amo_moModelObject, BarrelAttachment);
  m_vFiringOffset = v;
}

// --- start ---

void CCannonRotating::AttachParts() {
  // The mechanism has to come first: the barrel is attached to the mechanism's model, which can be
  // fetched only once it hangs on the turret.
  AddAttachmentToModel(this, *GetModelObject(), MechanismAttachment, MODEL_MECHANISM, TEXTURE_MECHANISM, 0, 0,
                       0);
  if (CAttachmentModelObject *pamo = GetModelObject()->GetAttachmentModel(MechanismAttachment))
    AddAttachmentToModel(this, pamo->amo_moModelObject, BarrelAttachment, MODEL_BARREL, TEXTURE_BARREL, 0, 0,
                         0);
}

BOOL CCannonRotating::Main(const CEntityEvent &) {
  // The pause between shots is handed over because each cannon keeps it in a property of its own,
  // here m_fWaitAfterFire.
  return StartCannon(*this, m_fWaitAfterFire, Score);
}

BOOL CCannonRotating::H0x0159001b_Main_02(const CEntityEvent &) {
  return EnterStartMode(*this);
}

// --- active: the watch loop runs until a deactivation or the death ---

BOOL CCannonRotating::CannonActive(const CEntityEvent &) {
  return EnterActive(*this);
}

BOOL CCannonRotating::H0x01590001_CannonActive_01(const CEntityEvent &ee) {
  // The watch loop is called from this wait and runs above it on the state stack, so events its
  // states leave unhandled come down to here.
  return ActiveWaitStep(*this, ee);
}

// State numbers do not follow the running order. A cycle goes from the head, 11, through the wait
// in 01 to the sweep step 02, then to the target check 05, by way of the rest in 03 and 04 after a
// reversal. An attack passes through 06, and 07 to 10 lead back to 11.
BOOL CCannonRotating::CannonMainLoop(const CEntityEvent &) {
  return EnterWatchLoop(*this);
}

// The sweep is corrected once a cycle, so the mechanism runs past the arc's edge by up to a cycle's travel; a
// reversal stops it for a rest before it looks again.
BOOL CCannonRotating::H0x01590005_CannonMainLoop_02(const CEntityEvent &) {
  const ANGLE aHeading = m_aMechanismLast(1);
  const ANGLE aHalf = m_fScanAngle / 2.0f;
  FLOAT fDirection = m_fSweepDirection;
  // Inside the arc the direction stays as it was. With a scan angle of 60, a heading of 32 gives
  // -1, -32 gives 1, and 10 or exactly 30 changes nothing.
  if (aHalf < aHeading) {
    fDirection = -1.0f;
  } else if (-aHalf > aHeading) {
    fDirection = 1.0f;
  }
  m_aMechanismRotateSpeed = ANGLE3D(fDirection * m_fRotationSpeed, 0.0f, 0.0f);
  // True only in the cycle that first finds the heading past the edge. If the next sweep step
  // still finds it at 31, the direction is already -1, so the mechanism moves on back without a
  // second rest.
  if (fDirection != m_fSweepDirection) {
    m_fSweepDirection = fDirection;
    // Undoes the speed set above for the rest. The target check that follows does not set it
    // again, so the mechanism stays still until the next cycle's sweep step.
    m_aMechanismRotateSpeed = ANGLE3D(0, 0, 0);
    SetTimerAfter(ReversalRest);
    Jump(StateCannonMainLoop_02, StateCannonMainLoop_03, FALSE, EBegin());
    return TRUE;
  }
  Jump(StateCannonMainLoop_02, StateCannonMainLoop_05, FALSE, EInternal());
  return TRUE;
}

// A player in sight holds the sweep, also while the cannon reloads.
BOOL CCannonRotating::H0x01590008_CannonMainLoop_05(const CEntityEvent &) {
  CEntity *penPlayer = FindPlayerInSight(*this, m_fFiringRangeFar, SweepMatrix(), m_fViewAngle);
  if (!MayAttack(penPlayer)) {
    Jump(StateCannonMainLoop_05, StateCannonMainLoop_07, FALSE, EInternal());
    return TRUE;
  }
  // The sweep step sets the speed anew each cycle, so it has to be cleared here each time for the
  // mechanism to stay on the player.
  m_aMechanismRotateSpeed = ANGLE3D(0, 0, 0);
  TakeTarget(*this, penPlayer);
  // With a wait of 3 and a shot at 10, the cannon still holds at exactly 13 and attacks at the
  // first check after that. The starting value of -1000 gives -997, which any game time exceeds.
  if (_pTimer->CurrentTick() > m_tmLastShot + m_fWaitAfterFire) {
    // The attack state makes its call at EBegin, so this jump sends that event and not EInternal.
    Jump(StateCannonMainLoop_05, StateCannonMainLoop_06, FALSE, EBegin());
  } else {
    Jump(StateCannonMainLoop_05, StateCannonMainLoop_07, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CCannonRotating::H0x01590009_CannonMainLoop_06(const CEntityEvent &ee) {
  return CallThenGoOn(*this, ee, StateCannonMainLoop_06, StateAimAndFire, StateCannonMainLoop_07);
}

// The loop's head: the cycle's wait.
BOOL CCannonRotating::H0x0159000e_CannonMainLoop_11(const CEntityEvent &) {
  return WatchHeadStep(*this);
}

// --- death ---

BOOL CCannonRotating::CannonDie(const CEntityEvent &ee) {
  // The kick and the debris table are what this cannon's death has of its own; the event goes
  // along for the credit.
  return DieStep(*this, ee, UpKick, _acdDebris);
}

// --- the barrel's turn: always at the same rate, so it ends near the wanted pitch ---

BOOL CCannonRotating::RotateBarrel(const CEntityEvent &) {
  // A turn from 0 to 30 degrees at 45 degrees a second takes about 0.67 seconds; one from 28 to 30
  // lies within the tolerance of 5 and is not made.
  return StartBarrelTurnStep(*this);
}

BOOL CCannonRotating::H0x01590013_RotateBarrel_02(const CEntityEvent &) {
  return EndBarrelTurn(*this);
}

// --- aim and shot: the muzzle is placed afresh for each aim ---

BOOL CCannonRotating::AimAndFire(const CEntityEvent &) {
  // Has to come before the aim, which measures the pitch from the muzzle: the mechanism may have
  // swept on since the last attack, and the old offset would point elsewhere.
  UpdateFiringOffset();
  return AimStep(*this, SweepMatrix(), ClampHigh);
}

BOOL CCannonRotating::H0x01590015_AimAndFire_01(const CEntityEvent &ee) {
  return TurnBeforeShotStep(*this, ee);
}

BOOL CCannonRotating::H0x01590016_AimAndFire_02(const CEntityEvent &) {
  // The time kept here is what the target check measures the reload from.
  return ShotStep(*this, [this] { m_tmLastShot = _pTimer->CurrentTick(); });
}

// --- inactive: it neither sweeps nor fires, and takes nothing but the activation and the death ---

BOOL CCannonRotating::CannonInactive(const CEntityEvent &) {
  // A deactivation can come in the middle of a sweep, and PreMoving would go on turning the
  // mechanism with no loop left to reverse it. The sweep direction is kept, so the sweep later
  // resumes the same way.
  m_aMechanismRotateSpeed = ANGLE3D(0, 0, 0);
  return EnterInactive(*this);
}

BOOL CCannonRotating::H0x01590018_CannonInactive_01(const CEntityEvent &ee) {
  return InactiveWaitStep(*this, ee);
}
