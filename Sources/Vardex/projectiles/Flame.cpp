/*
 * Keeps a fire burning on another entity, run as a state machine with a quarter-second cycle. Main
 * attaches the flame, works out whether its target is a model or a brush, and enters a loop:
 * Main_03 starts a timer, Main_01 deals the cycle's damage and waits, Main_02 checks whether the
 * burn time has run out. m_bBurning is the shared switch: whatever wants the fire out clears it
 * and lets the loop reach Main_04, which destroys the entity. Drawing reads the times, damage step
 * and surface points that Main and later EFlame events set.
 */
#include "projectiles/Flame.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "level/MovingBrush.h"
#include "particles/Particles.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Intersector.h>
#include <Engine/Math/Matrix.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

// The light source has no entry here, so Read_t builds it again after a load. The point array is
// registered slot by slot, all ten, though FindBurningPoints fills at most six.
VX_PROPERTIES(CFlame){
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1F801, m_penOwner, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1F802, m_penAttachedTo, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1F805, m_bBurning, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F808, m_vSpare, "", 0, 0),
    VX_PROPERTY(EPT_SOUNDOBJECT, nullptr, 0x1F80A, m_soBurning, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F814, m_tmStart, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F815, m_fDamageToApply, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F816, m_fDamageStep, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F817, m_fDamageInflicted, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F818, m_tmFirstStart, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x1F81D, m_ctBurningPoints, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F81E, m_avBurningPoints[0], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F81F, m_avBurningPoints[1], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F820, m_avBurningPoints[2], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F821, m_avBurningPoints[3], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F822, m_avBurningPoints[4], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F823, m_avBurningPoints[5], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F824, m_avBurningPoints[6], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F825, m_avBurningPoints[7], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F826, m_avBurningPoints[8], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F827, m_avBurningPoints[9], "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x1F828, m_vBrushNormal, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x1F833, m_bBurningBrush, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x1F834, m_tmStop, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x1F8FF, m_penPrediction, "", 0, 0),
};
VX_COMPONENTS(CFlame){
    VX_COMPONENT(ECT_CLASS, CLASS_LIGHT, "EFNMClasses\\Light.ecl"),
    VX_COMPONENT(ECT_MODEL, MODEL_FLAME, "EFNMModelsZT\\Effects\\Flame\\Flame.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FLAME, "EFNMModelsZT\\Effects\\Flame\\Flame.tex"),
    VX_COMPONENT(ECT_SOUND, SOUND_BURNING, "EFNMSoundsZT\\Fire\\Burning.wav"),
};
VX_STATE_TABLE(CFlame);
VX_CLASS_RECORD(CFlame, VX_PROPERTY_COUNT(CFlame), VX_COMPONENT_COUNT(CFlame), CMovableModelEntity_DLLClass,
                CLASSNAME_FLAME, "", 504, &VxNoHook, &VxNoHook, &PrecacheFlame, &VxNoWorldHook,
                &VxNoWorldHook);

VX_DEFINE_EVENT(EFlame, EVENTCODE_EFlame)
VX_DEFINE_EVENT(EStopFlaming, EVENTCODE_EStopFlaming)

namespace {

// What can carry a model flame: models, skeletal models and skeletal models as the burning effect shows them.
// Everything else burns as a brush.
constexpr INDEX RenderTypeSkaBurning = 10;

// One burn is 7.5 / 0.25 = 30 cycles.
constexpr TIME BurnTime = 7.5f;
constexpr TIME CycleTime = 0.25f;
// The budget a re-ignition starts from, and the most it can grow to; the step is the budget over this.
constexpr FLOAT MinDamageBudget = 30.0f;
constexpr FLOAT MaxDamageBudget = 80.0f;
// Equal to the 30 cycles of a burn, so the step is the budget's share for one cycle: a budget of
// 30 gives 1, the largest, 80, gives about 2.67. The carry-over in the EFlame case multiplies the
// remaining cycles by the step, so this has to change along with BurnTime or CycleTime.
constexpr FLOAT DamageStepDivisor = 30.0f;
// The fade-out an EStopFlaming without bNow starts.
constexpr TIME StopFadeTime = 4.0f;
// Far beyond normal game time, so the comparison in RenderParticles stays false until a stop is
// recorded.
constexpr TIME NeverStopped = 1000000.0f;
// The fade in and out over the burn, as parts of it.
constexpr FLOAT FadeInPart = 0.05f;
constexpr FLOAT FadeOutPart = 0.2f;
// A polygon whose normal points further down than this is a ceiling: it does not hold a flame.
constexpr FLOAT CeilingNormalY = -0.1f;
constexpr INDEX BurningPointTries = 20;
constexpr FLOAT BurningPointRadius = 2.0f;

// Main asks this once about the attached entity; RenderParticles asks it about the parent on each
// call.
bool IsModelLike(RenderType rt) {
  return rt == RT_MODEL || rt == RT_MODELINSTANCE || (INDEX)rt == RenderTypeSkaBurning;
}

// Whether a point on the polygon's plane lies inside it, tested on the two axes the plane shows best.
bool InsidePolygon(const CBrushPolygon &bpo, const FLOAT3D &v) {
  const FLOAT3D n = bpo.bpo_plPlane.Normal();
  // Dropping the axis with the largest normal component keeps the projected polygon from
  // collapsing to a line. For a floor with normal (0, 1, 0) the test runs on axes 3 and 1.
  const FLOAT fX = std::fabs(n(1)), fY = std::fabs(n(2)), fZ = std::fabs(n(3));
  INDEX i0 = 1, i1 = 2;
  if (fX >= fY && fX >= fZ) {
    i0 = 2;
    i1 = 3;
  } else if (fY >= fZ) {
    i0 = 3;
    i1 = 1;
  }
  CIntersector is(v(i0), v(i1));
  const std::vector<FLOAT3D> &av = bpo.bpo_avVertices;
  for (size_t i = 0; i < av.size(); i++) {
    const FLOAT3D &v0 = av[i];
    // The modulo joins the last vertex to the first, which closes the outline.
    const FLOAT3D &v1 = av[(i + 1) % av.size()];
    is.AddEdge(v0(i0), v0(i1), v1(i0), v1(i1));
  }
  return is.IsIntersecting();
}

} // namespace

CFlame::CFlame() = default;
CFlame::~CFlame() = default;

void CFlame::SetDefaultProperties() {
  m_penOwner = nullptr;
  m_penAttachedTo = nullptr;
  m_bBurning = FALSE;
  m_vSpare = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmStart = 0.0f;
  m_fDamageToApply = 0.0f;
  m_fDamageStep = 0.0f;
  m_fDamageInflicted = 0.0f;
  m_tmFirstStart = 0.0f;
  m_ctBurningPoints = 0;
  for (FLOAT3D &v : m_avBurningPoints)
    v = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vBrushNormal = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_bBurningBrush = FALSE;
  // Zero would read as a stop at time 0, and the flames would be drawn faded out.
  m_tmStop = NeverStopped;
  m_penPrediction = nullptr;
  VX_OWN_SOUND_OBJECTS(CFlame);
  CMovableModelEntity::SetDefaultProperties();
}

void CFlame::Read_t(CTStream *pstr) {
  CMovableModelEntity::Read_t(pstr);
  // Has to follow the base read, which restores m_bBurning and the m_bBurningBrush that picks the
  // light's colour.
  if (m_bBurning) SetupLightSource();
}

CLightSource *CFlame::GetLightSource() {
  return IsPredictor() ? nullptr : &m_lsLightSource;
}

CEntity *CFlame::GetPredictionPair() {
  return m_penPrediction.get();
}

void CFlame::SetPredictionPair(CEntity *penPair) {
  m_penPrediction = penPair;
}

void CFlame::AddDependentsToPrediction() {
  if (m_penOwner != nullptr) m_penOwner->AddToPrediction();
}

void CFlame::PostMoving() {
  CMovableModelEntity::PostMoving();
  // Water and lava put the fire out: only contents that can be breathed let it burn.
  const CBrushSector *pbsc = GetWorld()->GetSectorFromPoint(GetPlacement().pl_PositionVector);
  // A point in no sector is treated as content type 0.
  const INDEX iContent = pbsc != nullptr ? pbsc->bsc_iContentType : 0;
  if ((GetWorld()->GetContentType(iContent).ct_ulFlags & CTF_BREATHABLE) == 0) {
    // Handled by Main_01, where bNow ends the current cycle at once.
    EStopFlaming eStop;
    eStop.bNow = TRUE;
    SendEvent(eStop);
  }
  // The flame rides on what burns: it stays on the movers, but the engine never counts it as moved.
  SetFlags(GetFlags() & ~ENF_OFFMOVERS);
  en_plLastPlacement = GetPlacement();
}

// The damage step sets the strength: a step of 1 or less gives 0, a step of 2 gives (2 - 1) / 10 =
// 0.1.
FLOAT CFlame::DrawingPower() const {
  // A flame never lit again has a step of 0; the flames are then drawn at their least, not below it.
  return Clamp(std::min(m_fDamageStep - 1.0f, 10.0f) / 10.0f, 0.0f, 1.0f);
}

void CFlame::RenderParticles() {
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  // The span runs from the first lighting to the end of the latest burn, so lighting the flame
  // again moves the end but not the beginning.
  const FLOAT fTimeRatio =
      TimeFadeRatio(tmNow, m_tmFirstStart, m_tmStart + BurnTime, FadeInPart, FadeOutPart);
  FLOAT fFade = 1.0f;
  // Two seconds after a stop this is 0.5; from four seconds on it is 0.
  if (tmNow > m_tmStop) fFade = 1.0f - Clamp((tmNow - m_tmStop) / StopFadeTime, 0.0f, 1.0f);
  const FLOAT fPower = DrawingPower();
  CEntity *penParent = GetParent();
  if (penParent == nullptr) return;
  // A model that is the current viewer goes to the other branch. Its m_ctBurningPoints is still 0
  // there, because Main looks for points only on brushes.
  if (IsModelLike(penParent->GetRenderType()) && penParent != Particle_GetViewer()) {
    Particles_Burning(penParent, fPower, fTimeRatio * fFade);
  } else {
    Particles_BrushBurning(this, std::span<const FLOAT3D>(m_avBurningPoints), m_ctBurningPoints,
                           m_vBrushNormal, fPower, fTimeRatio * fFade);
  }
}

void CFlame::SetupLightSource() {
  CLightSource lsNew;
  lsNew.ls_ulFlags = LSF_MOVING_NO_SHADOWS;
  if (m_bBurningBrush) {
    // A hue around orange, a little different for every flame.
    const FLOAT fRandom = (FLOAT)std::rand() / (FLOAT)RAND_MAX;
    // Goes from 11 when fRandom is 0 to 39 when it is 1.
    const UBYTE ubHue = (UBYTE)((fRandom - 0.5f) * 28.0f + 25.0f);
    lsNew.ls_colColor = HSVToColor(ubHue, 166, 48);
    lsNew.ls_rHotSpot = 0.2f;
    lsNew.ls_rFallOff = 4.0f;
  } else {
    lsNew.ls_colColor = 0x8F8F5000UL;
    lsNew.ls_rHotSpot = 0.5f;
    lsNew.ls_rFallOff = 6.0f;
  }
  lsNew.ls_fNearClipDistance = 0.0f;
  lsNew.ls_fFarClipDistance = 0.0f;
  lsNew.ls_penEntity = this;
  m_lsLightSource.ls_penEntity = this;
  m_lsLightSource.SetLightSource(lsNew);
}

// --- life ---

BOOL CFlame::Main(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_EFlame) {
    const EFlame &eFlame = static_cast<const EFlame &>(ee);
    m_penOwner = eFlame.penOwner;
    m_penAttachedTo = eFlame.penAttach;
  }
  m_tmStart = _pTimer->CurrentTick();
  m_tmFirstStart = m_tmStart;
  SetParent(m_penAttachedTo.get());

  InitAsEditorModel();
  SetPhysicsFlags(EPF_FLAME);
  SetCollisionFlags(ECF_FLAME);
  SetFlags(GetFlags() | ENF_SEETHROUGH);
  SetModel(MODEL_FLAME);
  SetModelMainTexture(TEXTURE_FLAME);
  m_soBurning.Set3DParameters(10.0f, 1.0f, 1.0f, 1.0f);
  PlaySound(m_soBurning, SOUND_BURNING, SOF_3D | SOF_LOOP);
  AddToMovers();

  m_bBurningBrush = FALSE;
  BOOL bLightWanted = TRUE;
  // With nothing attached this block is skipped and m_bBurning still becomes TRUE; Main_01 then
  // finds the null pointer and ends the flame.
  if (m_penAttachedTo != nullptr && !IsModelLike(m_penAttachedTo->GetRenderType())) {
    m_bBurningBrush = TRUE;
    FLOAT3D vNearest;
    FLOATplane3D plPlane;
    CBrushPolygon *pbpo = GetNearestPolygon(vNearest, plPlane);
    const CEntity *penPolygonOwner =
        pbpo != nullptr && pbpo->bpo_pbrBrush != nullptr ? pbpo->bpo_pbrBrush->br_penEntity.get() : nullptr;
    // A flame burns on its own brush only.
    if (pbpo == nullptr || penPolygonOwner != m_penAttachedTo.get()) bLightWanted = FALSE;
    if (pbpo != nullptr) {
      // FindBurningPoints builds its axes from m_vBrushNormal, so the normal is stored first.
      m_vBrushNormal = plPlane.Normal();
      m_vBrushNormal.SafeNormalize();
      if (m_vBrushNormal(2) < CeilingNormalY) bLightWanted = FALSE;
      FindBurningPoints(*pbpo);
    }
  }
  if (bLightWanted) SetupLightSource();
  // This decides more than the light: a refused polygon leaves it FALSE, so Main_03 goes straight
  // to Main_04 and the flame is destroyed without dealing damage.
  m_bBurning = bLightWanted;
  Jump(StateMain, StateMain_03, FALSE, EInternal());
  return TRUE;
}

void CFlame::FindBurningPoints(const CBrushPolygon &bpo) {
  const FLOAT3D &n = m_vBrushNormal;
  // Two axes in the polygon's plane, made by cross products with the normal. The helper axis
  // switches at 0.5 so that it never comes near parallel to the normal, where the product would
  // vanish.
  FLOAT3D vAxisA = (std::fabs(n(2)) > 0.5f ? FLOAT3D(1.0f, 0.0f, 0.0f) : FLOAT3D(0.0f, 1.0f, 0.0f)) * n;
  vAxisA.SafeNormalize();
  FLOAT3D vAxisB = vAxisA * n;
  vAxisB.SafeNormalize();
  const FLOAT3D vFlame = GetPlacement().pl_PositionVector;
  const FLOAT3D vBrush = m_penAttachedTo->GetPlacement().pl_PositionVector;
  // Points are kept relative to the brush's position and rotation, so they stay on the surface
  // when it moves or turns.
  const FLOATmatrix3D mToBrush = !m_penAttachedTo->GetRotationMatrix();
  m_ctBurningPoints = 0;
  for (INDEX iTry = 0; iTry < BurningPointTries && m_ctBurningPoints < MaxBurningPoints; iTry++) {
    // Both numbers are drawn on the first try too, though it does not use them, so each try takes
    // two values from FRnd.
    const ANGLE aAngle = 360.0f * FRnd();
    const FLOAT fRadius = BurningPointRadius * FRnd();
    // The first try is the flame's own spot.
    FLOAT3D v = vFlame;
    if (iTry > 0) v += vAxisB * (fRadius * Sin(aAngle)) + vAxisA * (fRadius * Cos(aAngle));
    // Drops the point onto the plane, as InsidePolygon expects.
    v -= bpo.bpo_plPlane.Normal() * bpo.bpo_plPlane.PointDistance(v);
    if (!InsidePolygon(bpo, v)) continue;
    m_avBurningPoints[m_ctBurningPoints++] = mToBrush * (v - vBrush);
  }
}

// Usable only while Main_01 is the current state, since the jump names it as the source. The timer
// is cancelled first; otherwise a cycle cut short by a stop would leave its ETimer to arrive
// later.
void CFlame::EndCycle() {
  UnsetTimer();
  Jump(StateMain_01, StateMain_02, FALSE, EInternal());
}

BOOL CFlame::H0x01f80002_Main_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin: {
    if (m_penAttachedTo == nullptr || m_penAttachedTo->IsDestroyed()) {
      m_bBurning = FALSE;
      EndCycle();
      return TRUE;
    }
    // With a multiplier of 1, a budget of 30 and step 1 give 30 / 7.5 * 0.25 * 1 = 1 per cycle; a
    // budget of 60 and step 2 give 4. Before the first re-ignition both are 0, and so is the
    // damage.
    const FLOAT fDamage =
        m_fDamageToApply / BurnTime * CycleTime * GetGravixDamageMultiplier(m_penOwner.get()) * m_fDamageStep;
    InflictDirectDamage(m_penAttachedTo.get(), m_penOwner.get(), DMT_BURNING, fDamage,
                        GetPlacement().pl_PositionVector, -en_vGravityDir);
    m_fDamageInflicted += fDamage;
    return TRUE;
  }
  case EVENTCODE_ETimer:
    EndCycle();
    return TRUE;
  case EVENTCODE_EBrushDestroyed:
    m_bBurning = FALSE;
    EndCycle();
    return TRUE;
  case EVENTCODE_EFlame: {
    // Lit again: what is left of the budget carries over, on top of a fresh minimum.
    m_penOwner = static_cast<const EFlame &>(ee).penOwner;
    const TIME tmNow = _pTimer->CurrentTick();
    // Worked out from the old start and step before both are replaced. With 3 s left at step 1, 12
    // cycles carry over: 12 + 30 = 42 becomes the budget and 1.4 the step. The running timer is
    // left alone, so the new values count from the next cycle.
    const TIME tmRemaining = m_tmStart + BurnTime - tmNow;
    m_fDamageToApply = std::min(tmRemaining / CycleTime * m_fDamageStep + MinDamageBudget, MaxDamageBudget);
    m_tmStart = tmNow;
    m_fDamageStep = m_fDamageToApply / DamageStepDivisor;
    return TRUE;
  }
  case EVENTCODE_EStopFlaming:
    if (static_cast<const EStopFlaming &>(ee).bNow) {
      m_bBurning = FALSE;
      EndCycle();
    } else {
      // Only the drawing fades from this time; the cycles go on until the burn time is over.
      m_tmStop = _pTimer->CurrentTick();
    }
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CFlame::H0x01f80003_Main_02(const CEntityEvent &) {
  // Looked at once per cycle, so the end can come a little after the 7.5 seconds.
  if (_pTimer->CurrentTick() > m_tmStart + BurnTime) m_bBurning = FALSE;
  Jump(StateMain_02, StateMain_03, FALSE, EInternal());
  return TRUE;
}

BOOL CFlame::H0x01f80004_Main_03(const CEntityEvent &) {
  if (m_bBurning) {
    // The timer is set before EBegin is passed on, so the damage falls at the start of a cycle and
    // the wait for ETimer follows it.
    SetTimerAfter(CycleTime);
    Jump(StateMain_03, StateMain_01, FALSE, EBegin());
  } else {
    Jump(StateMain_03, StateMain_04, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CFlame::H0x01f80005_Main_04(const CEntityEvent &) {
  Destroy();
  Return(StateMain_04, EVoid());
  return TRUE;
}

void PrecacheFlame(CDLLEntityClass *pdec, INDEX) {
  pdec->PrecacheModel(CFlame::MODEL_FLAME);
  pdec->PrecacheTexture(CFlame::TEXTURE_FLAME);
  pdec->PrecacheSound(CFlame::SOUND_BURNING);
}
