/*
 * While active, draws at each timer event whether to launch a meteor, and aims it at a random
 * point of a ring round the entity. Active_03 arms a timer of one tick and Active_01 waits for it,
 * makes the draw and moves on. A stop event leads to Inactive, which waits for a start event to
 * begin again. Main repairs the designer's ranges first, because LaunchMeteor interpolates between
 * them as they stand.
 */
#include "world_fx/MeteorShower.h"

#include "common/ClassNames.h"
#include "common/Global.h"

#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Timer.h>

VX_PROPERTIES(CMeteorShower){
    VX_PROPERTY(EPT_STRING, nullptr, 0x26701, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANGLE3D, nullptr, 0x2670a, m_aAngle, "Shoot Angle", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x2670b, m_iPerTickLaunchChance, "Density (1-100)", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2670f, m_fMinStretch, "Min. Stretch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26710, m_fMaxStretch, "Max. Stretch", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x26713, m_rSafeArea, "Safe Area", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_RANGE, nullptr, 0x26714, m_rArea, "Area", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x2671e, m_fSpeed, "Speed", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26728, m_fLaunchDistance, "Launch distance", 'L', VISIBLE_COLOR),
};
VX_COMPONENTS(CMeteorShower){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModelsZT\\Editor\\EffectMarker.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModelsZT\\Editor\\EffectMarker.tex"),
    VX_COMPONENT(ECT_CLASS, CLASS_PROJECTILE, "EFNMClasses\\Projectile.ecl"),
};
VX_STATE_TABLE(CMeteorShower);
VX_CLASS_RECORD_PLAIN(CMeteorShower, VX_PROPERTY_COUNT(CMeteorShower), VX_COMPONENT_COUNT(CMeteorShower),
                      CRationalEntity_DLLClass, CLASSNAME_METEOR_SHOWER, "Thumbnails\\Eruptor.tbn",
                      CMeteorShower::ClassId);

namespace {
constexpr TIME StartDelay = 0.05f;
constexpr INDEX ChanceOutOf = 100;
// A hair above the shower's height, so a ring on its floor is not inside it.
constexpr FLOAT RingHeight = 0.05f;
} // namespace

CMeteorShower::CMeteorShower() = default;
CMeteorShower::~CMeteorShower() = default;

void CMeteorShower::SetDefaultProperties() {
  m_strName = "Meteor Shower";
  m_aAngle = ANGLE3D(0.0f, 0.0f, 0.0f);
  m_iPerTickLaunchChance = 10;
  m_fMinStretch = 1.0f;
  m_fMaxStretch = 1.1f;
  m_rSafeArea = 10.0f;
  m_rArea = 50.0f;
  m_fSpeed = 300.0f;
  m_fLaunchDistance = 500.0f;
  CRationalEntity::SetDefaultProperties();
}

// The projectile class precaches the type it is given.
void CMeteorShower::Precache() {
  GetClass()->PrecacheClass(CLASS_PROJECTILE, PRT_METEOR);
}

const CTString &CMeteorShower::GetName() const {
  return m_strName;
}

BOOL CMeteorShower::IsTargetable() const {
  return TRUE;
}

void CMeteorShower::RepairProperties() {
  // The lower bound gives way and the two are not swapped: a minimum of 3 with a maximum of 2
  // makes both 2. In the same way a safe area as wide as the area puts all targets on one circle.
  if (m_fMinStretch > m_fMaxStretch) m_fMinStretch = m_fMaxStretch;
  if (m_rSafeArea > m_rArea) m_rSafeArea = m_rArea;
}

// Read as the chance in a hundred its name says: 0 (or below) never, 100 (or above) every tick.
BOOL CMeteorShower::DrawLaunch() {
  // The remainder runs from 0 to 99, so the default of 10 launches on 0 to 9, one draw in ten.
  return INDEX(IRnd() % ChanceOutOf) < m_iPerTickLaunchChance;
}

void CMeteorShower::LaunchMeteor() {
  // One statement a draw, so their order is fixed: the distance, then the angle round the ring.
  const FLOAT fDistance = Lerp(m_rSafeArea, m_rArea, FRnd());
  const ANGLE aRound = FRnd() * 360.0f;
  // The angle is in degrees: 90 at a distance of 30 puts the target 30 along z from the shower and
  // 0.05 above it.
  const FLOAT3D vTarget = GetPlacement().pl_PositionVector +
                          FLOAT3D(CosFast(aRound) * fDistance, RingHeight, SinFast(aRound) * fDistance);
  FLOAT3D vDirection;
  AnglesToDirectionVector(m_aAngle, vDirection);
  vDirection.Normalize();
  // The start is found by going back from the target against the flight direction. With angles of
  // zero the flight is along negative z, so the default distance starts the meteor 500 further
  // along positive z.
  const CPlacement3D pl(vTarget - vDirection * m_fLaunchDistance, m_aAngle);
  CEntity *pen = CreateEntity(pl, CLASS_PROJECTILE);
  // If no projectile could be created, this launch is dropped and the stretch below is not drawn.
  if (pen == nullptr) return;
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = this;
  eLaunch.prtType = PRT_METEOR;
  eLaunch.fSpeed = m_fSpeed;
  eLaunch.fStretch = Lerp(m_fMinStretch, m_fMaxStretch, FRnd());
  pen->Initialize(eLaunch);
}

// --- the states ---

BOOL CMeteorShower::Active(const CEntityEvent &) {
  Jump(StateActive, StateActive_03, FALSE, EInternal());
  return TRUE;
}

BOOL CMeteorShower::H0x02670001_Active_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    if (DrawLaunch()) LaunchMeteor();
    // The round goes on in the same way whether or not a meteor was launched.
    Jump(StateActive_01, StateActive_02, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EEnvironmentStop:
    // The timer armed in Active_03 may still be running, and without this it would fire after the
    // shower has stopped.
    UnsetTimer();
    Jump(StateActive_01, StateInactive, FALSE, EVoid());
    return TRUE;
  default:
    return FALSE;
  }
}

// The timer is set before the jump, so Active_01 already has one running when it starts to wait.
BOOL CMeteorShower::H0x02670003_Active_03(const CEntityEvent &) {
  SetTimerAfter(CTimer::TickQuantum);
  Jump(StateActive_03, StateActive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CMeteorShower::Inactive(const CEntityEvent &) {
  Jump(StateInactive, StateInactive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CMeteorShower::H0x02670006_Inactive_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EEnvironmentStart:
    Jump(StateInactive_01, StateActive, FALSE, EVoid());
    return TRUE;
  default:
    // Unlike the start event, other events are reported as not handled here, and that includes a
    // stop while already inactive.
    return FALSE;
  }
}

BOOL CMeteorShower::Main(const CEntityEvent &) {
  // Done before any launch, so the draws work on ordered bounds.
  RepairProperties();
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  SetTimerAfter(StartDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}
