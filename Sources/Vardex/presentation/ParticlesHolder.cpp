/*
 * Draws a chosen particle effect at the entity while it is active and keeps the times some effects
 * run by. Main sets up the editor model, then enters the active or the inactive procedure by
 * m_bActive. Activation and deactivation events move the holder between the two, writing
 * m_tmStarted and m_tmStopped on the way; RenderParticles only reads these and the other
 * properties. While active, a timer repeats at random periods, but it changes a property for the
 * erupting lava alone.
 */
#include "presentation/ParticlesHolder.h"

#include "common/ClassNames.h"
#include "common/EntityHelpers.h"
#include "particles/Particles.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>

VX_ENUM_VALUES(ParticlesHolderType){
    {PHT_SPIRAL, "Spiral"},
    {PHT_EMANATE, "Emanate"},
    {PHT_STARDUST, "Stardust"},
    {PHT_ATOMIC, "Atomic"},
    {PHT_RISING, "Rising"},
    {PHT_FOUNTAIN, "Fountain"},
    {PHT_SMOKE, "Smoke"},
    {PHT_BLOOD, "Blood"},
    {PHT_EMANATEPLANE, "EmanatePlane"},
    {PHT_SANDFLOW, "SandFlow"},
    {PHT_WATERFLOW, "WaterFlow"},
    {PHT_LAVAFLOW, "Lava Flow"},
    {PHT_LAVAERUPTING, "Lava Erupting"},
    {PHT_WATERFALLFOAM, "Waterfall foam"},
    {PHT_CHIMNEYSMOKE, "Chimney smoke"},
    {PHT_WATERFALL, "Waterfall"},
    {PHT_TWISTER, "Twister"},
    {PHT_ROCKETMOTOR, "Rocket motor"},
    {PHT_COLLECTENERGY, "Collect energy"},
};
VX_DEFINE_ENUM(ParticlesHolderType);

// The rows with an empty name, the description and the two times, are not offered for editing. Ids
// do not follow the row's position: 0xDF08 is followed by 0xDF0C.
VX_PROPERTIES(CParticlesHolder){
    VX_PROPERTY(EPT_ENUM, &ParticlesHolderType_enum, 0xDF01, m_phtType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &ParticleTexture_enum, 0xDF02, m_ptTexture, "Texture", 'T', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xDF03, m_iCount, "Count", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF04, m_fStretchAll, "StretchAll", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF05, m_fStretchX, "StretchX", 'X', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF06, m_fStretchY, "StretchY", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF07, m_fStretchZ, "StretchZ", 'Z', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xDF08, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xDF0C, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDF0D, m_bBackground, "Background", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDF15, m_bTargetable, "Targetable", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF1E, m_fSize, "Size", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF1F, m_fParam1, "Param1", 'P', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF20, m_fParam2, "Param2", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF21, m_fParam3, "Param3", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xDF22, m_bActive, "Active", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF23, m_tmStarted, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF24, m_tmStopped, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xDF25, m_fMipFactorDisappear, "Disappear mip factor", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CParticlesHolder){
    VX_COMPONENT(ECT_MODEL, MODEL_TELEPORT, "EFNMModels\\Editor\\Teleport.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_BOUNDING_BOX, "EFNMModels\\Editor\\BoundingBox.tex"),
};
VX_STATE_TABLE(CParticlesHolder);
VX_CLASS_RECORD_PLAIN(CParticlesHolder, VX_PROPERTY_COUNT(CParticlesHolder),
                      VX_COMPONENT_COUNT(CParticlesHolder), CMovableModelEntity_DLLClass,
                      CLASSNAME_PARTICLES_HOLDER, "Thumbnails\\ParticlesHolder.tbn", 223);

namespace {
// The start and stop times of a holder never switched.
constexpr FLOAT NeverStarted = 0.0f;
constexpr FLOAT NeverStopped = -10000.0f;
// An activation runs this long unless it is stopped.
constexpr FLOAT ActivationLength = 10000.0f;
// The erupting lava falls under this acceleration, straight down the holder's own axis.
constexpr FLOAT LavaGravity = 30.0f;
// Collected energy is drawn in over this long after the start.
constexpr FLOAT CollectEnergyLength = 2.0f;
// The twister's column: unit stretch and size, from time 0, never fading.
constexpr FLOAT TwisterNeverFades = 1000000.0f;

// 0.005, 0 and -0.005 all become 0.01, so no axis is flattened to nothing; -250 becomes -100 and
// -2 stays -2.
FLOAT ClampedStretch(FLOAT f) {
  if (std::fabs(f) < CParticlesHolder::MinStretch) return CParticlesHolder::MinStretch;
  if (std::fabs(f) > CParticlesHolder::MaxStretch) return std::copysign(CParticlesHolder::MaxStretch, f);
  return f;
}
} // namespace

CParticlesHolder::CParticlesHolder() = default;
CParticlesHolder::~CParticlesHolder() = default;

void CParticlesHolder::SetDefaultProperties() {
  m_phtType = PHT_SPIRAL;
  m_ptTexture = PT_STAR01;
  m_iCount = 16;
  m_fStretchAll = 1.0f;
  m_fStretchX = 1.0f;
  m_fStretchY = 1.0f;
  m_fStretchZ = 1.0f;
  m_strName = "";
  m_strDescription = "";
  m_bBackground = FALSE;
  m_bTargetable = FALSE;
  m_fSize = 0.1f;
  m_fParam1 = 1.0f;
  // Param2 and Param3 also time the active loop: at 1 and 1 each wait lies between 1 and 2
  // seconds.
  m_fParam2 = 1.0f;
  m_fParam3 = 1.0f;
  m_bActive = TRUE;
  m_tmStarted = NeverStarted;
  m_tmStopped = NeverStopped;
  m_fMipFactorDisappear = 8.0f;
  CMovableModelEntity::SetDefaultProperties();
}

SLONG CParticlesHolder::GetUsedMemory() {
  return CMovableModelEntity::GetUsedMemory() + m_strName.Length() + m_strDescription.Length() + 76;
}

void CParticlesHolder::GetLerpedPlacement(CPlacement3D &plLerped) const {
  CEntity::GetLerpedPlacement(plLerped);
}

const CTString &CParticlesHolder::GetName() const {
  return m_strName;
}

const CTString &CParticlesHolder::GetDescription() const {
  return m_strDescription;
}

BOOL CParticlesHolder::IsTargetable() const {
  return m_bTargetable;
}

// The cases differ in the properties they pass: smoke and blood are given none, the flows get
// Param1 but not Param2 or Param3. m_bActive is checked first, so the times matter only while the
// holder is active.
void CParticlesHolder::RenderParticles() {
  if (!m_bActive) return;
  const FLOAT fAll = m_fStretchAll, fX = m_fStretchX, fY = m_fStretchY, fZ = m_fStretchZ;
  switch (m_phtType) {
  // Several effects take half of StretchAll as their next argument: a StretchAll of 3 passes 3 and
  // 1.5.
  case PHT_SPIRAL:
    Particles_Spiral(this, fAll, fAll / 2.0f, m_ptTexture, m_iCount);
    break;
  case PHT_EMANATE:
    Particles_Emanate(this, fAll, fAll / 2.0f, m_ptTexture, m_iCount, m_fMipFactorDisappear);
    break;
  case PHT_STARDUST:
    Particles_Stardust(this, fAll, fAll / 2.0f, m_ptTexture, m_iCount);
    break;
  case PHT_ATOMIC:
    Particles_Atomic(this, fAll, fAll / 2.0f, m_ptTexture, m_iCount);
    break;
  case PHT_RISING:
    Particles_Rising(this, m_tmStarted, m_tmStopped, fAll, fX, fY, fZ, m_fSize, m_ptTexture, m_iCount);
    break;
  case PHT_FOUNTAIN:
    Particles_Fountain(this, fAll, fAll / 2.0f, m_ptTexture, m_iCount);
    break;
  case PHT_SMOKE:
    Particles_GrenadeTrail(this);
    break;
  case PHT_BLOOD:
    Particles_BloodTrail(this);
    break;
  case PHT_EMANATEPLANE:
    Particles_EmanatePlane(this, fX, fY, fZ, m_fSize, m_fParam1, m_fParam2, m_ptTexture, m_iCount,
                           m_fMipFactorDisappear);
    break;
  case PHT_SANDFLOW:
    Particles_SandFlow(this, fAll, m_fSize, m_fParam1, m_tmStarted, m_tmStopped, m_iCount);
    break;
  case PHT_WATERFLOW:
    Particles_WaterFlow(this, fAll, m_fSize, m_fParam1, m_tmStarted, m_tmStopped, m_iCount);
    break;
  case PHT_LAVAFLOW:
    Particles_LavaFlow(this, fAll, m_fSize, m_fParam1, m_tmStarted, m_tmStopped, m_iCount);
    break;
  // The timer in Active_02 renews the start time passed here, and Main gives the holder the
  // gravity for this effect.
  case PHT_LAVAERUPTING:
    Particles_LavaErupting(this, fAll, m_fSize, fX, fY, fZ, m_tmStarted);
    break;
  case PHT_WATERFALLFOAM:
    Particles_WaterfallFoam(this, fX, fY, fZ, m_fSize, m_fParam1, m_fParam2, m_fParam3, m_iCount);
    break;
  case PHT_CHIMNEYSMOKE:
    Particles_ChimneySmoke(this, m_iCount, fAll, m_fMipFactorDisappear);
    break;
  case PHT_WATERFALL:
    Particles_Waterfall(this, m_iCount, fAll, fX, fY, fZ, m_fSize, m_fMipFactorDisappear, m_fParam1);
    break;
  case PHT_TWISTER:
    Particles_Twister(this, 1.0f, 0.0f, TwisterNeverFades, 1.0f);
    break;
  case PHT_ROCKETMOTOR:
    Particles_RocketMotorBurning(this, FLOAT(m_iCount), FLOAT3D(fX, fY, fZ), m_fSize, FLOAT(m_iCount));
    break;
  // A holder activated at 50 passes 50 and 52. Later timer rounds leave the start alone, so this
  // window does not move until the next activation.
  case PHT_COLLECTENERGY:
    Particles_CollectEnergy(this, m_tmStarted, m_tmStarted + CollectEnergyLength);
    break;
  default:
    break;
  }
}

// Multiplies the common stretch, so x, y and z grow together, and mirrors by the sign of x alone.
// Nothing is clamped here; StretchModel does that when it next runs.
void CParticlesHolder::MirrorAndStretch(FLOAT fStretch, BOOL bMirrorX) {
  m_fStretchAll *= fStretch;
  if (bMirrorX) m_fStretchX = -m_fStretchX;
}

// Rewrites the properties themselves, so RenderParticles gets the clamped values too. StretchAll
// goes through a plain Clamp, which turns -2 into 0.01. The factors are limited, not their
// products: 50 for StretchAll and 50 for StretchX stretch the model 2500 times along x.
void CParticlesHolder::StretchModel() {
  m_fStretchX = ClampedStretch(m_fStretchX);
  m_fStretchY = ClampedStretch(m_fStretchY);
  m_fStretchZ = ClampedStretch(m_fStretchZ);
  m_fStretchAll = Clamp(m_fStretchAll, MinStretch, MaxStretch);
  if (CModelObject *pmo = GetModelObject()) {
    pmo->StretchModel(
        FLOAT3D(m_fStretchAll * m_fStretchX, m_fStretchAll * m_fStretchY, m_fStretchAll * m_fStretchZ));
  }
}

BOOL CParticlesHolder::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  // The model comes first, since StretchModel and the texture both act on the model object.
  SetModel(MODEL_TELEPORT);
  StretchModel();
  ModelChangeNotify();
  SetModelMainTexture(TEXTURE_BOUNDING_BOX);
  SetFlags(m_bBackground ? GetFlags() | ENF_BACKGROUND : GetFlags() & ~ENF_BACKGROUND);
  en_fGravityA = LavaGravity;
  en_vGravityDir = GetPitchDirection(-90.0f);
  // Both times are reset before the jump, so a holder active from the beginning has a start of 0,
  // not the current tick, until an eruption or an activation writes it.
  m_tmStarted = NeverStarted;
  m_tmStopped = NeverStopped;
  Jump(StateMain, m_bActive ? StateActive : StateInactive, FALSE, EVoid());
  return TRUE;
}

BOOL CParticlesHolder::Active(const CEntityEvent &) {
  m_bActive = TRUE;
  Jump(StateActive, StateActive_01, FALSE, EInternal());
  return TRUE;
}

// Entered again through Active_03 after a timer, so each period draws a fresh random part. With
// Param2 at 3 and Param3 at 2 a wait lies between 3 and 5 seconds.
BOOL CParticlesHolder::H0x00df0001_Active_01(const CEntityEvent &) {
  SetTimerAfter(m_fParam2 + FRnd() * m_fParam3);
  Jump(StateActive_01, StateActive_02, FALSE, EBegin());
  return TRUE;
}

// An activation event falls to the default here, so a holder that is already active keeps its
// times.
BOOL CParticlesHolder::H0x00df0002_Active_02(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    // For the other types the timer just goes round the loop, and their start stays at the
    // activation.
    if (m_phtType == PHT_LAVAERUPTING) m_tmStarted = _pTimer->CurrentTick();
    Jump(StateActive_02, StateActive_03, FALSE, EInternal());
    return TRUE;
  case EVENTCODE_EDeactivate:
    m_tmStopped = _pTimer->CurrentTick();
    // Ends the wait under way, so its timer event does not follow the holder into the inactive
    // state.
    UnsetTimer();
    Jump(StateActive_02, StateInactive, FALSE, EInternal());
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CParticlesHolder::Inactive(const CEntityEvent &) {
  m_bActive = FALSE;
  Jump(StateInactive, StateInactive_01, FALSE, EBegin());
  return TRUE;
}

BOOL CParticlesHolder::H0x00df0006_Inactive_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_EActivate: {
    const FLOAT tmNow = _pTimer->CurrentTick();
    m_tmStarted = tmNow;
    // A start at 120 gives a stop at 10120, which a deactivation overwrites with its own tick.
    // Both times are written before the jump, so they are in place when Active turns drawing on.
    m_tmStopped = tmNow + ActivationLength;
    Jump(StateInactive_01, StateActive, FALSE, EInternal());
    return TRUE;
  }
  default:
    return FALSE;
  }
}
