/*
 * Flies a drop that damages and kicks what it meets. Main takes launcher and size from an EWater
 * event, reads damage, kick, stretch and speed from a table and launches the drop, then hands over
 * to Fly. Fly sets one timer for the whole flight and waits in Fly_01, where touches, passes,
 * death and the timer decide whether the flight is over. Its return leads to Main_02, which
 * destroys the drop.
 */
#include "projectiles/Water.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

VX_PROPERTIES(CWater){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1FC01, m_penLauncher, "", 0, 0),
    VX_PROPERTY(EPT_ENUM, &WaterSize_enum, 0x1FC02, m_EwsSize, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FC0A, m_fDamage, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FC0B, m_tmIgnoreLauncherUntil, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1FC0C, m_fKickStrength, "", 0, 0),
};
VX_COMPONENTS(CWater){
    VX_COMPONENT(ECT_CLASS, CLASS_LIGHT, "EFNMClasses\\Light.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_DROP, "EFNMModels\\Enemies\\Elementals\\Projectile\\WaterDrop.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_DROP, "EFNMModels\\Enemies\\Elementals\\WaterManFX.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR_WEAK, "EFNMModels\\SpecularTextures\\Weak.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR_MEDIUM, "EFNMModels\\SpecularTextures\\Medium.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPECULAR_STRONG, "EFNMModels\\SpecularTextures\\Strong.tex"),
};
VX_STATE_TABLE(CWater);
VX_CLASS_RECORD_PLAIN(CWater, VX_PROPERTY_COUNT(CWater), VX_COMPONENT_COUNT(CWater),
                      CMovableModelEntity_DLLClass, CLASSNAME_WATER, "", 508);

VX_DEFINE_EVENT(EWater, EVENTCODE_EWater)

VX_ENUM_VALUES(WaterSize){
    {SmallDrop, ""},
    {MediumDrop, ""},
    {LargeDrop, ""},
};
VX_DEFINE_ENUM(WaterSize);

namespace {

constexpr COLOR DropLightColor = 0x7F7FFF00UL;
constexpr TIME IgnoreLauncherTime = 1.0f;
constexpr TIME LongestFlight = 5.0f;
// A splash that leaves less of the desired speed than this ends the drop.
constexpr FLOAT SplashSpeedShare = 0.25f;

struct DropRow {
  FLOAT dr_fDamage;
  FLOAT dr_fKick;
  // 0 keeps the model as modelled.
  FLOAT dr_fStretch;
  FLOAT dr_fSpeed;
};
// Indexed directly by WaterSize, so the order and number of rows must follow the enum.
constexpr DropRow _adrDrops[] = {
    {10.0f, 10.0f, 0.0f, 30.0f},
    {20.0f, 20.0f, 4.0f, 50.0f},
    {40.0f, 40.0f, 16.0f, 80.0f},
};

} // namespace

CWater::CWater() = default;
CWater::~CWater() = default;

void CWater::SetDefaultProperties() {
  m_penLauncher = nullptr;
  m_EwsSize = SmallDrop;
  m_fDamage = 0.0f;
  m_tmIgnoreLauncherUntil = 0.0f;
  m_fKickStrength = 0.0f;
  CMovableModelEntity::SetDefaultProperties();
}

// The light is not among the properties listed above and holds a pointer to this entity, so it is
// built again once the base class has been read.
void CWater::Read_t(CTStream *pstr) {
  CMovableModelEntity::Read_t(pstr);
  SetupLightSource();
}

// A predictor is a temporary copy of the entity; giving it no light keeps the same drop from
// lighting the scene twice.
CLightSource *CWater::GetLightSource() {
  return IsPredictor() ? nullptr : &m_lsLightSource;
}

void CWater::RenderParticles() {}

void CWater::SetupLightSource() {
  CLightSource lsNew;
  lsNew.ls_ulFlags = LSF_MOVING_NO_SHADOWS;
  lsNew.ls_rHotSpot = 0.2f;
  lsNew.ls_rFallOff = 1.0f;
  lsNew.ls_colColor = DropLightColor;
  lsNew.ls_penEntity = this;
  m_lsLightSource.SetLightSource(lsNew);
}

// Damage comes first, then the kick, whose strength comes from the size's row: a medium drop deals
// 20 and kicks with 20.
void CWater::HitEntity(CEntity *penHit) {
  FLOAT3D vDirection;
  AnglesToDirectionVector(GetPlacement().pl_OrientationAngle, vDirection);
  InflictDirectDamage(penHit, ExistingEntity(m_penLauncher), DMT_PROJECTILE, m_fDamage,
                      GetPlacement().pl_PositionVector, vDirection);
  KickEntity(penHit, GetHeadingDirection(0.0f) * m_fKickStrength);
}

BOOL CWater::Main(const CEntityEvent &ee) {
  if (const EWater *peInit = dynamic_cast<const EWater *>(&ee)) {
    m_penLauncher = peInit->penLauncher;
    m_EwsSize = peInit->EwsSize;
  }
  InitAsModel();
  SetPhysicsFlags(EPF_PROJECTILE_PROPELLED_SLIDING);
  SetCollisionFlags(ECF_ENERGY_SHOT);
  SetComponents(this, *GetModelObject(), MODEL_DROP, TEXTURE_DROP, 0, TEXTURE_SPECULAR_STRONG, 0);
  // Guards the table against a size outside the enum. Such a drop has no damage and no kick and is
  // not launched, but still enters the flight and ends there by the timer at the latest.
  if (m_EwsSize >= SmallDrop && m_EwsSize <= LargeDrop) {
    const DropRow &dr = _adrDrops[m_EwsSize];
    m_fDamage = dr.dr_fDamage;
    m_fKickStrength = dr.dr_fKick;
    if (dr.dr_fStretch > 0.0f)
      GetModelObject()->StretchModel(FLOAT3D(dr.dr_fStretch, dr.dr_fStretch, dr.dr_fStretch));
    // Forward is negative Z, hence the minus sign.
    LaunchAsPropelledProjectile(FLOAT3D(0.0f, 0.0f, -dr.dr_fSpeed),
                                dynamic_cast<CMovableEntity *>(m_penLauncher.get()));
  }
  ModelChangeNotify();
  SetupLightSource();
  // For one second the drop may pass through its launcher, inside whose body it may start.
  m_tmIgnoreLauncherUntil = _pTimer->CurrentTick() + IgnoreLauncherTime;
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWater::H0x01fc0005_Main_02(const CEntityEvent &) {
  Destroy();
  return TRUE;
}

// The timer is set once, on entry; a bounce does not restart it, so the five seconds hold for the
// whole flight.
BOOL CWater::Fly(const CEntityEvent &) {
  SetTimerAfter(LongestFlight);
  Jump(StateFly, StateFly_01, FALSE, EBegin());
  return TRUE;
}

BOOL CWater::H0x01fc0002_Fly_01(const CEntityEvent &ee) {
  bool bEnd = false;
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
  case EVENTCODE_EDeath:
    bEnd = true;
    break;
  case EVENTCODE_ETouch: {
    CEntity *penOther = static_cast<const ETouch &>(ee).penOther.get();
    // A touch ends the launcher's grace early: a drop that has bounced off a wall can hit its own
    // launcher at once.
    m_tmIgnoreLauncherUntil = 0.0f;
    if (penOther != nullptr && !(penOther->GetRenderType() & RT_BRUSH) &&
        !CEntity::IsOfClass(penOther, CLASSNAME_WATER)) {
      HitEntity(penOther);
      bEnd = true;
    } else {
      // Reached for brushes, other drops and an empty pointer. The drop flies on while it keeps a
      // quarter of its desired speed: a medium one, at 50, ends below 12.5 and a large one, at 80,
      // below 20.
      bEnd = en_vCurrentTranslationAbsolute.Length() <
             SplashSpeedShare * en_vDesiredTranslationRelative.Length();
    }
    break;
  }
  case EVENTCODE_EPass: {
    CEntity *penOther = static_cast<const EPass &>(ee).penOther.get();
    // The launcher counts as hit only after the grace time, anyone else from the start; other
    // drops are passed through.
    const bool bHit = (penOther == m_penLauncher ? _pTimer->CurrentTick() > m_tmIgnoreLauncherUntil : true) &&
                      !CEntity::IsOfClass(penOther, CLASSNAME_WATER);
    if (bHit && penOther != nullptr) {
      HitEntity(penOther);
      bEnd = true;
    }
    break;
  }
  default:
    return FALSE;
  }
  if (bEnd) {
    // A hit can end the flight with the timer still running, and it must not fire into a later
    // state.
    UnsetTimer();
    Jump(StateFly_01, StateFly_02, FALSE, EInternal());
  }
  return TRUE;
}
