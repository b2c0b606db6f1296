/*
 * Runs a fixed cannon that watches the space straight ahead of it, turns its barrel to the pitch
 * the range asks for and throws an iron ball at the player it found. The watch loop looks for a
 * target once a cycle and calls the aim and shot as a procedure; when that returns, a timer holds
 * the next look back for the shooting period. The attack sets the barrel's speed, PreMoving turns
 * it and AdjustShadingParameters draws it between ticks. The muzzle offset is kept from one attack
 * to the next and placed anew after a finished turn.
 */
#include "bosses/CannonStatic.h"

#include "bosses/CannonMachinery.h"
#include "bosses/CannonSteps.h"
#include "common/ClassNames.h"
#include "common/EntityHelpers.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

using namespace CannonMachinery;

// The ids from 0x15908 on do not all match the rotating cannon's: that one is the active flag here
// and the scanning angle there. Stored values are matched by id and type, so neither table can
// stand in for the other, and an id once used in a world should keep its meaning.
VX_PROPERTIES(CCannonStatic){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15901, m_fHealth, "Cannon Health", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x15902, m_fFiringRangeClose, "Cannon Firing Close Range", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x15903, m_fFiringRangeFar, "Cannon Firing Far Range", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15904, m_fShootingPeriod, "Cannon Shooting Period", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15905, m_fCannonSize, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15906, m_fMaxPitch, "Cannon Max Pitch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15907, m_fViewAngle, "Cannon View Angle", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x15908, m_bActive, "Cannon Active", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15914, m_aBarrelRotateSpeed, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x15919, m_fEnemyDistance, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1591A, m_fWantedPitch, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1591B, m_iReserved, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1591C, m_vFiringOffset, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1591D, m_vAimPoint, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15928, m_aBarrelLast, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x15929, m_aBarrel, "", 0, 0),
};
// The wheels and planks have no textures of their own: the debris table dresses them in the
// turret's.
VX_COMPONENTS(CCannonStatic){
    VX_COMPONENT(ECT_CLASS, CLASS_BASE, "EFNMClasses\\EnemyBase.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_BASIC_EFFECT, "EFNMClasses\\BasicEffect.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
    VX_COMPONENT(ECT_CLASS, CLASS_CANNON_BALL, "EFNMClasses\\CannonBall.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_TURRET, "EFNMModelsZT\\Enemies\\CannonStatic\\Turret.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_BARREL, "EFNMModelsZT\\Enemies\\CannonStatic\\Cannon.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_TURRET, "EFNMModelsZT\\Enemies\\CannonStatic\\Turret.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BARREL, "EFNMModels\\Weapons\\Cannon\\Body.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_BARREL, "EFNMModelsZT\\Enemies\\CannonStatic\\Debris\\Cannon.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_WHEEL, "EFNMModelsZT\\Enemies\\CannonStatic\\Debris\\Wheel.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_WOOD, "EFNMModelsZT\\Enemies\\CannonStatic\\Debris\\Wood.mdl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DEBRIS_BALL, "EFNMModels\\Weapons\\Cannon\\Projectile\\CannonBall.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DEBRIS_BALL, "EFNMModels\\Weapons\\Cannon\\Projectile\\IronBall.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_FIRE, "EFNMModelsZT\\Enemies\\CannonStatic\\Sounds\\Fire.wav"),
};
VX_STATE_TABLE(CCannonStatic);
// As the record's parent is the enemy base and not CCannonBody, the shared members have to be
// listed in this class's own property table.
VX_CLASS_RECORD_PLAIN(CCannonStatic, VX_PROPERTY_COUNT(CCannonStatic), VX_COMPONENT_COUNT(CCannonStatic),
                      CEnemyBase_DLLClass, CLASSNAME_CANNON_STATIC, "Thumbnails\\CannonStatic.tbn",
                      CCannonStatic::ClassId);

namespace {

using C = CCannonStatic;

// The barrel, two wheels, two planks and a ball.
const CannonDebris _acdDebris[] = {
    {C::MODEL_DEBRIS_BARREL, C::TEXTURE_BARREL, 1.0f}, {C::MODEL_DEBRIS_WHEEL, C::TEXTURE_TURRET, 1.0f},
    {C::MODEL_DEBRIS_WHEEL, C::TEXTURE_TURRET, 1.0f},  {C::MODEL_DEBRIS_WOOD, C::TEXTURE_TURRET, 1.0f},
    {C::MODEL_DEBRIS_WOOD, C::TEXTURE_TURRET, 1.0f},   {C::MODEL_DEBRIS_BALL, C::TEXTURE_DEBRIS_BALL, 0.5f},
};
constexpr FLOAT UpKick = 10.0f;
constexpr FLOAT Score = 750.0f;
// Between the close and the far range this cannon may raise its barrel 20 degrees higher than the
// rotating one.
constexpr ANGLE ClampHigh = 80.0f;
// The muzzle sits a little above the barrel's axis.
const FLOAT3D _vMuzzle(0.0f, 0.4f, -1.0f);

} // namespace

CCannonStatic::CCannonStatic() = default;
CCannonStatic::~CCannonStatic() = default;

void CCannonStatic::SetDefaultProperties() {
  // Counted from the end of an attack, not from the shot.
  m_fShootingPeriod = 5.0f;
  m_iReserved = 1;
  CCannonBody::SetDefaultProperties();
}

void CCannonStatic::Precache() {
  // The barrel, wheels and planks reuse the live parts' textures, so their models are enough. Keep
  // this list in step with the debris table, or a new piece is first loaded when the cannon blows
  // up.
  PrecacheCannon({MODEL_DEBRIS_BARREL, MODEL_DEBRIS_WHEEL, MODEL_DEBRIS_WOOD, MODEL_DEBRIS_BALL});
}

BOOL CCannonStatic::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  // The barrel hangs directly on the turret here, so one attachment is all there is to turn.
  LerpAttachment(GetModelObject(), BarrelAttachment, m_aBarrelLast, m_aBarrel);
  return CEnemyBase::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

void CCannonStatic::PreMoving() {
  // The only place in this class where the barrel's angles move; the last angles kept here also
  // feed the muzzle's place.
  AdvanceAngles(m_aBarrelLast, m_aBarrel, m_aBarrelRotateSpeed);
  CMovableModelEntity::PreMoving();
}

const CTFileName &CCannonStatic::GetComputerMessageName() const {
  static const CTFileName fnm("DataZT\\Messages\\Enemies\\CannonStatic.txt");
  return fnm;
}

// Scales the muzzle point by the cannon's size, turns it by the barrel's last angles and adds the
// barrel's hanging place. At size 2 and a level barrel the point is (0, 0.8, -2) before that place
// is added. No sweep enters, as the turret does not turn.
void CCannonStatic::UpdateFiringOffset() {
  FLOATmatrix3D mBarrel;
  MakeRotationMatrixFast(mBarrel, m_aBarrelLast);
  FLOAT3D v = mBarrel * (_vMuzzle * m_fCannonSize);
  v += AttachmentPosition(GetModelObject(), BarrelAttachment);
  m_vFiringOffset = v;
}

// --- start ---

void CCannonStatic::AttachParts() {
  AddAttachmentToModel(this, *GetModelObject(), BarrelAttachment, MODEL_BARREL, TEXTURE_BARREL, 0, 0, 0);
}

BOOL CCannonStatic::Main(const CEntityEvent &) {
  // The shooting period stands in for the pause between attacks that the shared start asks for.
  return StartCannon(*this, m_fShootingPeriod, Score);
}

BOOL CCannonStatic::H0x01590019_Main_02(const CEntityEvent &) {
  return EnterStartMode(*this);
}

// --- active: the watch loop runs until a deactivation or the death ---

BOOL CCannonStatic::CannonActive(const CEntityEvent &) {
  return EnterActive(*this);
}

BOOL CCannonStatic::H0x01590001_CannonActive_01(const CEntityEvent &ee) {
  // The watch loop is called from here, so an event that it leaves unhandled, such as a
  // deactivation during the shooting period, is answered by this wait.
  return ActiveWaitStep(*this, ee);
}

// --- death ---

BOOL CCannonStatic::CannonDie(const CEntityEvent &ee) {
  return DieStep(*this, ee, UpKick, _acdDebris);
}

// --- the barrel's turn; the muzzle moves only with a turn that is made ---

BOOL CCannonStatic::RotateBarrel(const CEntityEvent &) {
  return StartBarrelTurnStep(*this);
}

BOOL CCannonStatic::H0x01590006_RotateBarrel_02(const CEntityEvent &) {
  // Done before the turn ends, because ending it hands control back to the attack, and the ball
  // leaves from this offset. A turn skipped as within the tolerance does not come through here,
  // and the earlier offset goes on serving.
  UpdateFiringOffset();
  return EndBarrelTurn(*this);
}

// --- aim and shot ---

BOOL CCannonStatic::AimAndFire(const CEntityEvent &) {
  // The unit matrix makes the cannon's own front the direction that is aimed along.
  return AimStep(*this, IdentityMatrix(), ClampHigh);
}

BOOL CCannonStatic::H0x01590008_AimAndFire_01(const CEntityEvent &ee) {
  return TurnBeforeShotStep(*this, ee);
}

BOOL CCannonStatic::H0x01590009_AimAndFire_02(const CEntityEvent &) {
  // Nothing to note at the shot: the period's timer in the watch loop spaces the attacks, so no
  // shot time is kept.
  return ShotStep(*this, [] {});
}

// --- the watch loop ---

BOOL CCannonStatic::CannonMainLoop(const CEntityEvent &) {
  return EnterWatchLoop(*this);
}

BOOL CCannonStatic::H0x0159000c_CannonMainLoop_02(const CEntityEvent &) {
  // The search takes the same unit matrix as the aim, so the line of fire is fixed to the cannon's
  // own front.
  CEntity *penPlayer = FindPlayerInSight(*this, m_fFiringRangeFar, IdentityMatrix(), m_fViewAngle);
  if (!MayAttack(penPlayer)) {
    // With nobody to attack, both the attack and the shooting period are left out, and the cannon
    // looks again after the head's short wait.
    Jump(StateCannonMainLoop_02, StateCannonMainLoop_06, FALSE, EInternal());
    return TRUE;
  }
  TakeTarget(*this, penPlayer);
  // EBegin is the event at which the next state makes its call; another event would leave the
  // attack unstarted.
  Jump(StateCannonMainLoop_02, StateCannonMainLoop_03, FALSE, EBegin());
  return TRUE;
}

// The period follows every attack, also one that ended without a shot.
BOOL CCannonStatic::H0x0159000d_CannonMainLoop_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateCannonMainLoop_03, StateAimAndFire, TRUE, EVoid());
    return TRUE;
  // Reached when the aim and shot procedure ends, however it ended. With the default period of 5
  // and the watch cycle of 0.2, the next look comes about 5.2 seconds later. No player is sought
  // in between, unlike in the rotating cannon, which goes on tracking while it reloads.
  case EVENTCODE_EReturn:
    SetTimerAfter(m_fShootingPeriod);
    Jump(StateCannonMainLoop_03, StateCannonMainLoop_04, FALSE, EBegin());
    return TRUE;
  // Refusing the event passes it down to the active wait, which is how a deactivation or the death
  // gets through during an attack.
  default:
    return FALSE;
  }
}

// The loop's head: the cycle's wait.
BOOL CCannonStatic::H0x01590013_CannonMainLoop_09(const CEntityEvent &) {
  return WatchHeadStep(*this);
}

// --- inactive: it neither looks nor fires, and takes nothing but the activation and the death ---

BOOL CCannonStatic::CannonInactive(const CEntityEvent &) {
  // There is no sweep to stop here, so the shared step is enough.
  return EnterInactive(*this);
}

BOOL CCannonStatic::H0x01590016_CannonInactive_01(const CEntityEvent &ee) {
  return InactiveWaitStep(*this, ee);
}
