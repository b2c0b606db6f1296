#include "world_fx/Effector.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "common/LensFlares.h"
#include "particles/Particles.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <vector>

VX_ENUM_VALUES(EffectorEffectType){
    {EFT_NONE, "None"},
    {EFT_DESTROY_OBELISK, "Destroy obelisk"},
    {EFT_DESTROY_PYLON, "Destroy pylon"},
    {EFT_HIT_GROUND, "Hit ground"},
    {EFT_LIGHTNING, "Lightning"},
    {EFT_SIZING_BIG_BLUE_FLARE, "Sizing big blue flare"},
    {EFT_SIZING_RING_FLARE, "Sizing ring flare"},
    {EFT_MOVING_RING, "Moving ring"},
    {EFT_PORTAL_LIGHTNING, "Portal lightnings"},
    {EFT_MORPH_MODELS, "Morph two models"},
    {EFT_DISAPPEAR_MODEL, "Disappear model"},
    {EFT_APPEAR_MODEL, "Appear model"},
    {EFT_DISAPPEAR_MODEL_NOW, "Disappear model now"},
    {EFT_APPEAR_MODEL_NOW, "Appear model now"},
};
VX_DEFINE_ENUM(EffectorEffectType);

VX_DEFINE_EVENT(ESpawnEffector, EVENTCODE_ESpawnEffector)

VX_PROPERTIES(CEffector){
    VX_PROPERTY(EPT_ENUM, &EffectorEffectType_enum, 0x26001, m_eType, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26002, m_tmStarted, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x26003, m_vDirection, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT3D, nullptr, 0x26004, m_vDestination, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26005, m_tmLifeTime, "", 0, 0),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0x26006, m_fSize, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x26008, m_ctCount, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x2600A, m_bLightSource, "", 0, 0),
    VX_PROPERTY(EPT_ANIMOBJECT, nullptr, 0x2600B, m_aoLightAnimation, "", 0, 0),
    VX_PROPERTY(EPT_INDEX, nullptr, 0x2600C, m_iLightAnimation, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x2600D, m_bAlive, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2600E, m_penModel, "", 0, 0),
    VX_PROPERTY(EPT_ENTITYPTR, nullptr, 0x2600F, m_penModel2, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0x26010, m_bWaitForTrigger, "", 0, 0),
};
VX_COMPONENTS(CEffector){
    VX_COMPONENT(ECT_MODEL, MODEL_MARKER, "EFNMModels\\Editor\\Axis.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_MARKER, "EFNMModels\\Editor\\Vector.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_POWER_RING, "EFNMModels\\CutSequences\\SpaceShip\\PowerRing.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_POWER_RING, "EFNMModels\\CutSequences\\SpaceShip\\PowerRing.tex"),
};
VX_STATE_TABLE(CEffector);
VX_CLASS_RECORD(CEffector, VX_PROPERTY_COUNT(CEffector), VX_COMPONENT_COUNT(CEffector),
                CMovableModelEntity_DLLClass, CLASSNAME_EFFECTOR, "", 608, &VxNoHook, &VxNoHook,
                &PrecacheEffector, &VxNoWorldHook, &VxNoWorldHook);

namespace {

// The vertices of the portal's model, filled and emptied within one drawing of its beams.
std::vector<FLOAT3D> EffectorVertexArray;

// The wait before an effect is set up, and the beat of the life loop.
constexpr TIME SetupDelay = 0.1f;
constexpr TIME LifeBeat = 0.25f;
// The falling ring goes at once to its speed, and its model is stretched to the ring's size.
constexpr FLOAT RingAcceleration = 1000000.0f;
const FLOAT3D RingStretch(36.0f, 72.0f, 36.0f);

// The lightning rays: their knees per ray, and the quarter of the life time they fade in and out over.
constexpr FLOAT RayKnees = 33.333332f;
constexpr FLOAT RayFadeFraction = 0.25f;

// The portal's beams: one is born at the bottom every BeamInterval seconds and rises BeamRiseSpeed metres a
// second to BeamTopHeight, fading in over the lowest tenth; each is BeamRays rays of BeamSize.
constexpr FLOAT BeamInterval = 0.75f;
constexpr FLOAT BeamRiseSpeed = 2.0f;
constexpr FLOAT BeamTopHeight = 6.0f;
constexpr INDEX BeamRays = 16;
constexpr FLOAT BeamSize = 0.325f;
constexpr FLOAT BeamKnees = 5.0f;
// The portal's vertices are taken pushed out a little from its centre line.
constexpr FLOAT PortalVertexOffset = 0.05f;
constexpr FLOAT NoVertexAbove = 1000000.0f;
constexpr FLOAT NoVertexBelow = -1000000.0f;

// The flare lights' ranges: the big blue flare's grow with the size.
constexpr FLOAT BigBlueFlareHotSpot = 500.0f;
constexpr FLOAT BigBlueFlareFallOff = 1000.0f;
constexpr FLOAT RingFlareHotSpot = 100.0f;
constexpr FLOAT RingFlareFallOff = 300.0f;
constexpr COLOR FlareColor = 0xFFFFFFFFUL;
constexpr INDEX RingFlareAnimation = 0;
constexpr INDEX BigBlueFlareAnimation = 1;
const char *const LightAnimationFile = "Animations\\Effector.ani";

// The library's lens-flare types the two flares point at (none while the types are empty).
CLensFlareType *EffectorLensFlare(EffectorEffectType eType) {
  return LensFlareForLight(eType == EFT_SIZING_BIG_BLUE_FLARE ? LFI_BLUE_STAR_BLUE_REFLECTIONS
                                                              : LFI_WHITE_GLOW_STAR_NO_GLARE);
}

// White with the ratio as its alpha; a ratio becomes a byte by truncation.
UBYTE RatioByte(FLOAT fRatio) {
  return UBYTE(INDEX(fRatio * 255.0f));
}
COLOR WhiteWithAlpha(UBYTE ubAlpha) {
  return SetAlpha(C_WHITE, ubAlpha);
}
void SetModelAlpha(CEntity *pen, UBYTE ubAlpha) {
  if (CModelObject *pmo = pen->GetModelObject()) pmo->SetModelColor(WhiteWithAlpha(ubAlpha));
}

} // namespace

CEffector::CEffector() = default;
CEffector::~CEffector() = default;

void CEffector::SetDefaultProperties() {
  m_eType = EFT_NONE;
  m_tmStarted = 0.0f;
  m_vDirection = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_vDestination = FLOAT3D(0.0f, 0.0f, 0.0f);
  m_tmLifeTime = 5.0f;
  m_fSize = 1.0f;
  m_ctCount = 0;
  m_bLightSource = FALSE;
  m_aoLightAnimation = CAnimObject();
  m_iLightAnimation = -1;
  m_bAlive = TRUE;
  m_penModel = nullptr;
  m_penModel2 = nullptr;
  m_bWaitForTrigger = FALSE;
  CMovableModelEntity::SetDefaultProperties();
}

void PrecacheEffector(CDLLEntityClass *pdec, INDEX iUser) {
  if (iUser != EFT_MOVING_RING) return;
  pdec->PrecacheModel(CEffector::MODEL_POWER_RING);
  pdec->PrecacheTexture(CEffector::TEXTURE_POWER_RING);
}

// --- the light ---

void CEffector::Read_t(CTStream *pstr) {
  CMovableModelEntity::Read_t(pstr);
  // The animation object was saved with its clock; only the description is made anew, so the light goes on
  // where it was rather than starting its animation again.
  if (m_bLightSource) BuildLightSource();
}

void CEffector::Copy(CEntity &enOther, ULONG ulFlags) {
  CMovableModelEntity::Copy(enOther, ulFlags);
  if (m_bLightSource) BuildLightSource();
}

CLightSource *CEffector::GetLightSource() {
  if (!m_bLightSource || IsPredictor()) return nullptr;
  return &m_lsLightSource;
}

void CEffector::SetupLightSource() {
  if (m_iLightAnimation >= 0) {
    try {
      m_aoLightAnimation.SetData_t(CTFileName(LightAnimationFile));
    } catch (const CTString &strError) {
      WarningMessage(Translate("ETRSCannot load Animations\\Effector.ani: %s").c_str(), strError.c_str());
    }
    if (m_aoLightAnimation.HasData()) m_aoLightAnimation.PlayAnim(m_iLightAnimation, 0);
  }
  BuildLightSource();
}

void CEffector::BuildLightSource() {
  CLightSource lsNew;
  lsNew.ls_ulFlags = LSF_EFFECTOR_FLARE;
  lsNew.ls_ubPolygonalMask = 0;
  lsNew.ls_rHotSpot = 0.0f;
  lsNew.ls_plftLensFlare = nullptr;
  switch (m_eType) {
  case EFT_SIZING_BIG_BLUE_FLARE:
    lsNew.ls_colColor = FlareColor;
    lsNew.ls_rHotSpot = m_fSize * BigBlueFlareHotSpot;
    lsNew.ls_rFallOff = m_fSize * BigBlueFlareFallOff;
    lsNew.ls_plftLensFlare = EffectorLensFlare(m_eType);
    break;
  case EFT_SIZING_RING_FLARE:
    lsNew.ls_colColor = FlareColor;
    lsNew.ls_rHotSpot = RingFlareHotSpot;
    lsNew.ls_rFallOff = RingFlareFallOff;
    lsNew.ls_plftLensFlare = EffectorLensFlare(m_eType);
    break;
  default:
    break;
  }
  lsNew.ls_paoLightAnimation = m_aoLightAnimation.HasData() ? &m_aoLightAnimation : nullptr;
  lsNew.ls_penEntity = this;
  m_lsLightSource.SetLightSource(lsNew);
}

// --- fades ---

FLOAT CEffector::Age() const {
  return _pTimer->GetLerpedCurrentTick() - m_tmStarted;
}

FLOAT CEffector::FadeRatio(FLOAT fFadeIn, FLOAT fFadeOut) const {
  return TimeFadeRatio(Age(), 0.0f, m_tmLifeTime, fFadeIn, fFadeOut);
}

FLOAT CEffector::RayFade() const {
  // Without a life time there is no span to fade over, and no ray is drawn.
  if (!(m_tmLifeTime > 0.0f)) return 0.0f;
  const FLOAT t = Age() / m_tmLifeTime;
  if (t < RayFadeFraction) return Clamp(t / RayFadeFraction, 0.0f, 1.0f);
  if (t > 1.0f - RayFadeFraction) return Clamp((1.0f - t) / RayFadeFraction, 0.0f, 1.0f);
  return 1.0f;
}

bool CEffector::IsFadeType() const {
  return m_eType == EFT_MORPH_MODELS || m_eType == EFT_DISAPPEAR_MODEL || m_eType == EFT_APPEAR_MODEL;
}

void CEffector::AdjustMipFactor(FLOAT &) {
  // How far a model has come in: none while waiting, all once the life time is over. A disappearing model
  // goes the other way, so at its start (the lerped tick may lie just before it) it is still whole rather
  // than blinking out for a frame.
  const bool bWaiting = m_tmStarted == WaitingForTrigger;
  WriteFades(bWaiting ? 0.0f : Age() >= m_tmLifeTime ? 1.0f : FadeRatio(1.0f, 0.0f));
}

void CEffector::WriteFades(FLOAT fIn) {
  switch (m_eType) {
  case EFT_DISAPPEAR_MODEL:
  case EFT_DISAPPEAR_MODEL_NOW:
    if (m_penModel == nullptr) return;
    SetModelAlpha(m_penModel.get(), RatioByte(1.0f - fIn));
    break;
  case EFT_APPEAR_MODEL:
  case EFT_APPEAR_MODEL_NOW:
    if (m_penModel == nullptr) return;
    SetModelAlpha(m_penModel.get(), RatioByte(fIn));
    break;
  case EFT_MORPH_MODELS: {
    if (m_penModel == nullptr || m_penModel2 == nullptr) return;
    const UBYTE ubOut = RatioByte(1.0f - fIn);
    SetModelAlpha(m_penModel.get(), ubOut);
    SetModelAlpha(m_penModel2.get(), UBYTE(255 - ubOut));
    break;
  }
  default:
    break;
  }
}

BOOL CEffector::AdjustShadingParameters(FLOAT3D &, COLOR &, COLOR &) {
  if (m_eType == EFT_MOVING_RING) {
    if (CModelObject *pmo = GetModelObject()) {
      const UBYTE c = RatioByte(FadeRatio(0.2f, 0.1f));
      pmo->SetModelColor(RGBAToColor(c, c, c, c));
    }
  }
  return FALSE;
}

// --- particles ---

void CEffector::RenderParticles() {
  switch (m_eType) {
  case EFT_DESTROY_OBELISK:
    Particles_DestroyingObelisk(this, m_tmStarted);
    break;
  case EFT_DESTROY_PYLON:
    Particles_DestroyingPylon(this, m_vDirection, m_tmStarted);
    break;
  case EFT_HIT_GROUND:
    Particles_HitGround(this, m_tmStarted, m_fSize);
    break;
  case EFT_LIGHTNING:
    if (m_tmLifeTime > 0.0f) {
      Particles_SpiritBeam(GetPlacement().pl_PositionVector, m_vDestination, m_ctCount, m_fSize, RayFade(),
                           RayKnees);
    }
    break;
  case EFT_PORTAL_LIGHTNING:
    RenderPortalLightnings();
    break;
  default:
    break;
  }
}

void CEffector::RenderPortalLightnings() {
  if (m_penModel == nullptr) return;
  const FLOAT fLifeFade = FadeRatio(0.1f, 0.1f);
  m_penModel->GetModelVerticesAbsolute(EffectorVertexArray, PortalVertexOffset, 0.0f);
  const FLOAT3D vCentre = m_penModel->GetPlacement().pl_PositionVector;
  const FLOATmatrix3D &mRotation = m_penModel->GetRotationMatrix();
  const FLOATmatrix3D mBack = !mRotation;
  // The vertices in the model's own frame.
  for (FLOAT3D &v : EffectorVertexArray)
    v = mBack * (v - vCentre);
  for (FLOAT fAge = Age(); fAge > 0.0f; fAge -= BeamInterval) {
    const FLOAT fHeight = fAge * BeamRiseSpeed;
    if (fHeight > BeamTopHeight) continue;
    const FLOAT fHeightFade = TimeFadeRatio(fHeight, 0.0f, BeamTopHeight, 0.1f, 0.0f);
    // On the model's left side: the nearest vertex above the beam's height and the nearest at or below it.
    const FLOAT3D *pvAbove = nullptr, *pvBelow = nullptr;
    FLOAT fAbove = NoVertexAbove, fBelow = NoVertexBelow;
    for (const FLOAT3D &v : EffectorVertexArray) {
      if (!(v(1) < 0.0f)) continue;
      if (v(2) > fHeight && v(2) < fAbove) {
        fAbove = v(2);
        pvAbove = &v;
      }
      if (v(2) <= fHeight && v(2) > fBelow) {
        fBelow = v(2);
        pvBelow = &v;
      }
    }
    if (pvAbove == nullptr || pvBelow == nullptr) continue;
    const FLOAT f = (fHeight - fAbove) / (fBelow - fAbove);
    FLOAT3D vLeft = *pvAbove + (*pvBelow - *pvAbove) * f;
    vLeft(2) = fHeight;
    // The beam runs across to the mirror image on the right side.
    FLOAT3D vRight = vLeft;
    vRight(1) = -vRight(1);
    Particles_SpiritBeam(vCentre + mRotation * vLeft, vCentre + mRotation * vRight, BeamRays, BeamSize,
                         fHeightFade * fLifeFade, BeamKnees);
  }
  EffectorVertexArray.clear();
}

// --- states ---

BOOL CEffector::Main(const CEntityEvent &ee) {
  InitAsEditorModel();
  SetPhysicsFlags(EPF_EFFECTOR);
  SetCollisionFlags(ECF_EFFECTOR);
  SetFlags(GetFlags() | ENF_EFFECTOR);
  SetModel(MODEL_MARKER);
  SetModelMainTexture(TEXTURE_MARKER);
  // Placed by hand rather than spawned, it plays what its properties say.
  if (ee.ee_slEvent == EVENTCODE_ESpawnEffector) {
    const ESpawnEffector &eSpawn = static_cast<const ESpawnEffector &>(ee);
    m_eType = eSpawn.eType;
    m_vDirection = eSpawn.vDirection;
    m_vDestination = eSpawn.vDestination;
    m_tmLifeTime = eSpawn.tmLifeTime;
    m_fSize = eSpawn.fSize;
    m_ctCount = eSpawn.ctCount;
    m_penModel = eSpawn.penModel;
    m_penModel2 = eSpawn.penModel2;
  }
  m_tmStarted = _pTimer->CurrentTick();
  m_bAlive = TRUE;
  m_bWaitForTrigger = FALSE;
  SetTimerAfter(SetupDelay);
  Jump(StateMain, StateMain_01, FALSE, EBegin());
  return TRUE;
}

BOOL CEffector::H0x02600002_Main_02(const CEntityEvent &) {
  switch (m_eType) {
  case EFT_MOVING_RING:
    SetModel(MODEL_POWER_RING);
    SetModelMainTexture(TEXTURE_POWER_RING);
    en_fAcceleration = RingAcceleration;
    SetDesiredTranslation(FLOAT3D(0.0f, -RingSpeed, 0.0f));
    // A ring that starts at or below its destination gets no life time and ends at the first look.
    m_tmLifeTime = (GetPlacement().pl_PositionVector(2) - m_vDestination(2)) / RingSpeed;
    SwitchToModel();
    GetModelObject()->StretchModel(RingStretch);
    ModelChangeNotify();
    break;
  case EFT_SIZING_RING_FLARE:
    m_bLightSource = TRUE;
    m_iLightAnimation = RingFlareAnimation;
    break;
  case EFT_SIZING_BIG_BLUE_FLARE:
    m_bLightSource = TRUE;
    m_iLightAnimation = BigBlueFlareAnimation;
    break;
  case EFT_MORPH_MODELS:
  case EFT_DISAPPEAR_MODEL:
  case EFT_APPEAR_MODEL:
    m_bWaitForTrigger = TRUE;
    m_tmStarted = WaitingForTrigger;
    break;
  case EFT_DISAPPEAR_MODEL_NOW:
  case EFT_APPEAR_MODEL_NOW:
    m_bWaitForTrigger = FALSE;
    m_tmStarted = _pTimer->CurrentTick();
    break;
  default:
    break;
  }
  if (m_bLightSource) SetupLightSource();
  Jump(StateMain_02, StateMain_05, FALSE, EInternal());
  return TRUE;
}

// The life loop's wait: a trigger starts a waiting fade, or starts a running one again from its beginning.
BOOL CEffector::H0x02600003_Main_03(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger) {
    if (IsFadeType()) {
      m_tmStarted = _pTimer->CurrentTick();
      m_bWaitForTrigger = FALSE;
      m_bAlive = TRUE;
    }
    return TRUE;
  }
  return VxGoOnAt(*this, ee, StateMain_03, EVENTCODE_ETimer, StateMain_04, EInternal());
}

BOOL CEffector::H0x02600004_Main_04(const CEntityEvent &) {
  if (m_eType == EFT_MOVING_RING && GetPlacement().pl_PositionVector(2) < m_vDestination(2)) m_bAlive = FALSE;
  Jump(StateMain_04, StateMain_05, FALSE, EInternal());
  return TRUE;
}

BOOL CEffector::H0x02600005_Main_05(const CEntityEvent &) {
  const bool bLives = _pTimer->CurrentTick() < m_tmStarted + m_tmLifeTime && m_bAlive;
  if (bLives || m_bWaitForTrigger) {
    SetTimerAfter(LifeBeat);
    Jump(StateMain_05, StateMain_03, FALSE, EBegin());
  } else {
    Jump(StateMain_05, StateMain_06, FALSE, EInternal());
  }
  return TRUE;
}

BOOL CEffector::H0x02600006_Main_06(const CEntityEvent &) {
  // The life loop may end in the very tick the fade does, before a frame has shown its end: the models
  // keep their last colours, so they get their final ones now.
  if (!m_bWaitForTrigger) WriteFades(1.0f);
  Destroy();
  Return(StateMain_06, EVoid());
  return TRUE;
}
