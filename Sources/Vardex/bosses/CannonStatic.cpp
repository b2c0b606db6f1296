#include "bosses/CannonStatic.h"

#include "bosses/CannonMachinery.h"
#include "common/ClassNames.h"
#include "common/EntityHelpers.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

using namespace CannonMachinery;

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
constexpr ANGLE ClampHigh = 80.0f;
// The muzzle sits a little above the barrel's axis.
const FLOAT3D _vMuzzle(0.0f, 0.4f, -1.0f);

} // namespace

CCannonStatic::CCannonStatic() = default;
CCannonStatic::~CCannonStatic() = default;

void CCannonStatic::SetDefaultProperties() {
  m_fHealth = 100.0f;
  m_fFiringRangeClose = 50.0f;
  m_fFiringRangeFar = 150.0f;
  m_fShootingPeriod = 5.0f;
  m_fCannonSize = 2.0f;
  m_fMaxPitch = 20.0f;
  m_fViewAngle = 2.5f;
  m_bActive = TRUE;
  m_aBarrelRotateSpeed = ANGLE3D(0, 0, 0);
  m_fEnemyDistance = 0.0f;
  m_fWantedPitch = 0.0f;
  m_iReserved = 1;
  m_vFiringOffset = FLOAT3D(0, 0, 0);
  m_vAimPoint = FLOAT3D(0, 0, 0);
  m_aBarrelLast = ANGLE3D(0, 0, 0);
  m_aBarrel = ANGLE3D(0, 0, 0);
  CEnemyBase::SetDefaultProperties();
}

void CCannonStatic::Precache() {
  CEnemyBase::Precache();
  CDLLEntityClass *pdec = GetClass();
  for (ULONG idModel : {MODEL_DEBRIS_BARREL, MODEL_DEBRIS_WHEEL, MODEL_DEBRIS_WOOD, MODEL_DEBRIS_BALL})
    pdec->PrecacheModel(idModel);
  pdec->PrecacheTexture(TEXTURE_DEBRIS_BALL);
  pdec->PrecacheSound(SOUND_FIRE);
  pdec->PrecacheClass(CLASS_CANNON_BALL);
}

BOOL CCannonStatic::AdjustShadingParameters(FLOAT3D &vLightDirection, COLOR &colLight, COLOR &colAmbient) {
  LerpAttachment(GetModelObject(), BarrelAttachment, m_aBarrelLast, m_aBarrel);
  return CEnemyBase::AdjustShadingParameters(vLightDirection, colLight, colAmbient);
}

void CCannonStatic::PreMoving() {
  AdvanceAngles(m_aBarrelLast, m_aBarrel, m_aBarrelRotateSpeed);
  CMovableModelEntity::PreMoving();
}

const CTFileName &CCannonStatic::GetComputerMessageName() const {
  static const CTFileName fnm("DataZT\\Messages\\Enemies\\CannonStatic.txt");
  return fnm;
}

void CCannonStatic::UpdateFiringOffset() {
  FLOATmatrix3D mBarrel;
  MakeRotationMatrixFast(mBarrel, m_aBarrelLast);
  FLOAT3D v = mBarrel * (_vMuzzle * m_fCannonSize);
  v += AttachmentPosition(GetModelObject(), BarrelAttachment);
  m_vFiringOffset = v;
}

// --- start ---

BOOL CCannonStatic::Main(const CEntityEvent &) {
  InitAsModel();
  SetPhysicsFlags(EPF_CANNON);
  SetCollisionFlags(ECF_CANNON);
  SetFlags(GetFlags() | ENF_ALIVE);
  SetComponents(this, *GetModelObject(), MODEL_TURRET, TEXTURE_TURRET, 0, 0, 0);
  AddAttachmentToModel(this, *GetModelObject(), BarrelAttachment, MODEL_BARREL, TEXTURE_BARREL, 0, 0, 0);
  SetUpCannon(*this, m_fHealth, m_fFiringRangeClose, m_fFiringRangeFar, m_fShootingPeriod, Score,
              m_fCannonSize);
  SetTimerAfter(StartDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CCannonStatic::H0x01590019_Main_02(const CEntityEvent &) {
  SetDesiredTranslation(FLOAT3D(0, 0, 0));
  UpdateFiringOffset();
  Jump(StateMain_02, m_bActive ? StateCannonActive : StateCannonInactive, TRUE, EVoid());
  return TRUE;
}

// --- active: the watch loop runs until a deactivation or the death ---

BOOL CCannonStatic::CannonActive(const CEntityEvent &) {
  Jump(StateCannonActive, StateCannonActive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CCannonStatic::H0x01590001_CannonActive_01(const CEntityEvent &ee) {
  return ActiveWait(*this, ee, StateCannonActive_01, StateCannonMainLoop, StateCannonInactive,
                    StateCannonDie);
}

// --- death ---

BOOL CCannonStatic::CannonDie(const CEntityEvent &ee) {
  CreditDeath(*this, ee);
  BlowUpCannon(*this, UpKick, m_fCannonSize, _acdDebris, CLASS_BASIC_EFFECT);
  Destroy();
  return TRUE;
}

// --- the barrel's turn; the muzzle moves only with a turn that is made ---

BOOL CCannonStatic::RotateBarrel(const CEntityEvent &) {
  const std::optional<TIME> otmTurn = StartBarrelTurn(m_aBarrelRotateSpeed, m_fWantedPitch, m_aBarrelLast(2));
  if (!otmTurn.has_value()) {
    Return(StateRotateBarrel, EReturn());
    return TRUE;
  }
  SetTimerAfter(*otmTurn);
  Jump(StateRotateBarrel, StateRotateBarrel_01, FALSE, EBegin());
  return TRUE;
}

BOOL CCannonStatic::H0x01590006_RotateBarrel_02(const CEntityEvent &) {
  m_aBarrelRotateSpeed = ANGLE3D(0, 0, 0);
  UpdateFiringOffset();
  Return(StateRotateBarrel_02, EReturn());
  return TRUE;
}

// --- aim and shot ---

BOOL CCannonStatic::AimAndFire(const CEntityEvent &) {
  const PitchRule pr = {m_fFiringRangeClose, m_fFiringRangeFar, m_fMaxPitch, ClampHigh};
  const std::optional<ANGLE> oaWanted =
      AimAt(*this, m_fEnemyDistance, m_vFiringOffset, IdentityMatrix(), pr, m_vAimPoint);
  if (!oaWanted.has_value()) {
    Return(StateAimAndFire, EReturn());
    return TRUE;
  }
  m_fWantedPitch = *oaWanted;
  Jump(StateAimAndFire, StateAimAndFire_01, FALSE, EBegin());
  return TRUE;
}

BOOL CCannonStatic::H0x01590008_AimAndFire_01(const CEntityEvent &ee) {
  return CallThenGoOn(*this, ee, StateAimAndFire_01, StateRotateBarrel, StateAimAndFire_02);
}

BOOL CCannonStatic::H0x01590009_AimAndFire_02(const CEntityEvent &) {
  FireCannonBall(*this, CLASS_CANNON_BALL, m_penEnemy.get(), m_vFiringOffset, m_vAimPoint, m_fWantedPitch);
  Return(StateAimAndFire_02, EReturn());
  return TRUE;
}

// --- the watch loop ---

BOOL CCannonStatic::CannonMainLoop(const CEntityEvent &) {
  Jump(StateCannonMainLoop, StateCannonMainLoop_09, FALSE, EInternal());
  return TRUE;
}

BOOL CCannonStatic::H0x0159000c_CannonMainLoop_02(const CEntityEvent &) {
  CEntity *penPlayer = FindPlayerInSight(*this, m_fFiringRangeFar, IdentityMatrix(), m_fViewAngle);
  if (!MayAttack(penPlayer)) {
    Jump(StateCannonMainLoop_02, StateCannonMainLoop_06, FALSE, EInternal());
    return TRUE;
  }
  m_penEnemy = penPlayer;
  m_fEnemyDistance = DistanceTo(this, penPlayer);
  Jump(StateCannonMainLoop_02, StateCannonMainLoop_03, FALSE, EBegin());
  return TRUE;
}

// The period follows every attack, also one that ended without a shot.
BOOL CCannonStatic::H0x0159000d_CannonMainLoop_03(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    Call(StateCannonMainLoop_03, StateAimAndFire, TRUE, EVoid());
    return TRUE;
  case EVENTCODE_EReturn:
    SetTimerAfter(m_fShootingPeriod);
    Jump(StateCannonMainLoop_03, StateCannonMainLoop_04, FALSE, EBegin());
    return TRUE;
  default:
    return FALSE;
  }
}

// The loop's head: the cycle's wait.
BOOL CCannonStatic::H0x01590013_CannonMainLoop_09(const CEntityEvent &) {
  SetTimerAfter(WatchPeriod);
  Jump(StateCannonMainLoop_09, StateCannonMainLoop_01, FALSE, EBegin());
  return TRUE;
}

// --- inactive: it neither looks nor fires, and takes nothing but the activation and the death ---

BOOL CCannonStatic::CannonInactive(const CEntityEvent &) {
  m_aBarrelRotateSpeed = ANGLE3D(0, 0, 0);
  Jump(StateCannonInactive, StateCannonInactive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CCannonStatic::H0x01590016_CannonInactive_01(const CEntityEvent &ee) {
  return InactiveWait(*this, ee, StateCannonInactive_01, StateCannonActive, StateCannonDie);
}
