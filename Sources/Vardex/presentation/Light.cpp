/*
 * Turns a designer's light properties into the light-source record the engine lights with, and
 * shows the light in the editor as a model. Main brings the properties into range, picks the
 * model, loads both animations and hands the record over; GetLightSource does the first hand-over
 * itself if it is asked earlier. Each path builds a fresh record with SetupLightSource, sets its
 * entity and passes it to m_lsLightSource, with m_bLightSourceReady telling a first hand-over from
 * a replacement. Later events either play the loaded animations, which the record points to, or
 * change the colours and replace the record.
 */
#include "presentation/Light.h"

#include "common/ClassNames.h"
#include "common/LensFlares.h"
#include "level/AnimationChanger.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder2.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>

#include <cmath>

VX_ENUM_VALUES(LightType){
    {LT_POINT, "Point light"},
    {LT_AMBIENT, "Ambient light"},
    {LT_STRONG_AMBIENT, "Strong ambient light"},
    {LT_DIRECTIONAL, "Directional light"},
    {LT_STRONG_POINT, "Strong point light"},
};
VX_DEFINE_ENUM(LightType);

VX_ENUM_VALUES(LensFlareType){
    {LFT_NONE, "None"},
    {LFT_STANDARD, "Standard"},
    {LFT_STANDARD_REFLECTIONS, "Standard reflections"},
    {LFT_YELLOW_STAR_RED_RING, "Yellow star with red ring"},
    {LFT_WHITE_GLOW_STAR_RED_RING, "White glow star with red ring"},
    {LFT_WHITE_GLOW_STAR, "White glow star"},
    {LFT_WHITE_STAR_RED_RING_STREAKS, "White star with red ring and streaks"},
    {LFT_WHITE_STAR_RED_REFLECTIONS, "White star with red reflections"},
    {LFT_BLUE_STAR_BLUE_REFLECTIONS, "Blue star with blue reflections"},
    {LFT_PV_SPACE_SHIP_WINDOW_FLARE, "Pyramid valley space ship window flare"},
    {LFT_YELLOW_STAR_RED_RING_FAR, "Yellow star with red ring far"},
    {LFT_WHITE_GLOW_FAR, "White glow far"},
    {LFT_WHITE_GLOW_STAR_NO_GLARE, "White glow star no glare"},
};
VX_DEFINE_ENUM(LensFlareType);

// The float ranges carry the editor's range flag.
constexpr ULONG RangeRowFlags = 1;

VX_PROPERTIES(CLight){
    VX_PROPERTY(EPT_COLOR, nullptr, 0xC802, m_colColor, "Color", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xC809, m_colAmbient, "Directional ambient", 'E', VISIBLE_COLOR),
    VX_PROPERTY_FLAGS(EPT_RANGE, nullptr, 0xC801, m_rFallOff, "Fall-off", 'F', VISIBLE_COLOR, RangeRowFlags),
    VX_PROPERTY_FLAGS(EPT_RANGE, nullptr, 0xC804, m_rHotSpot, "Hot-spot", 'H', VISIBLE_COLOR, RangeRowFlags),
    VX_PROPERTY(EPT_ILLUMINATIONTYPE, nullptr, 0xC807, m_iPolygonIllumination, "Polygon illumination", 'I',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &LightType_enum, 0xC808, m_ltType, "Type", 'Y', VISIBLE_COLOR),
    VX_PROPERTY(EPT_STRING, nullptr, 0xC80A, m_strDescription, "", 0, 0),
    VX_PROPERTY(EPT_STRING, nullptr, 0xC80B, m_strName, "Name", 'N', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xC80C, m_bDarkLight, "Dark light", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xC80D, m_fNearClipDistance, "Clip near", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xC80E, m_fFarClipDistance, "Clip far", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xC80F, m_bSubstractSectorAmbient, "Substract sector ambient", 'S',
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xC810, m_bRenderAsSmall, "Render as small", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &LensFlareType_enum, 0xC811, m_lftLensFlare, "Lens flare", 'L', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xC812, m_bBackground, "Background", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xC813, m_bLensFlareOnly, "Lens flare only", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xC814, m_fnmLightAnimation, "Light animation file", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xC815, m_iLightAnimation, "Light animation", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xC819, m_fLightAnimationOffset, "Light animation offset", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMOBJECT, nullptr, 0xC816, m_aoLightAnimation, "", 0, 0),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xC818, m_bTargetable, "Targetable", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xC81A, m_bDynamic, "Dynamic", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xC81B, m_bDiffusion, "Diffusion", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FILENAME, nullptr, 0xC81E, m_fnmAmbientLightAnimation, "Ambient light animation file", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMATION, nullptr, 0xC81F, m_iAmbientLightAnimation, "Ambient light animation", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_ANIMOBJECT, nullptr, 0xC820, m_aoAmbientLightAnimation, "", 0, 0),
};
VX_COMPONENTS(CLight){
    VX_COMPONENT(ECT_MODEL, MODEL_LIGHT_SOURCE, "EFNMModels\\Editor\\LightSource.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_POINT_LIGHT, "EFNMModels\\Editor\\PointLight.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_AMBIENT_LIGHT, "EFNMModels\\Editor\\AmbientLight.tex"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_REAL_AMBIENT_LIGHT, "EFNMModels\\Editor\\RealAmbientLight.tex"),
    VX_COMPONENT(ECT_MODEL, MODEL_SPOT_LIGHT, "EFNMModels\\Editor\\SpotLight.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_SPOT_LIGHT, "EFNMModels\\Editor\\SpotLight.tex"),
};
VX_STATE_TABLE(CLight);
VX_CLASS_RECORD(CLight, VX_PROPERTY_COUNT(CLight), VX_COMPONENT_COUNT(CLight), CEntity_DLLClass,
                CLASSNAME_LIGHT, "Thumbnails\\Light.tbn", CLight::ClassId, &CLight_ClassInitHook,
                &CLight_ClassEndHook, &VxNoPrecache, &VxNoWorldHook, &VxNoWorldHook);

void CLight_ClassInitHook() {
  SetupLensFlareTypes();
}

void CLight_ClassEndHook() {
  ReleaseLensFlareTypes();
}

// Maps by name, not by number, so the property's values and the library's indices can be ordered
// independently. LFT_NONE and any value outside the enum fall to the default and give -1. A new
// flare type needs a case here, or lights that choose it get none.
INDEX LensFlareIndexForLight(LensFlareType lft) {
  switch (lft) {
  case LFT_STANDARD:
    return LFI_STANDARD;
  case LFT_STANDARD_REFLECTIONS:
    return LFI_STANDARD_REFLECTIONS;
  case LFT_YELLOW_STAR_RED_RING:
    return LFI_YELLOW_STAR_RED_RING;
  case LFT_WHITE_GLOW_STAR_RED_RING:
    return LFI_WHITE_GLOW_STAR_RED_RING;
  case LFT_WHITE_GLOW_STAR:
    return LFI_WHITE_GLOW_STAR;
  case LFT_WHITE_STAR_RED_RING_STREAKS:
    return LFI_WHITE_STAR_RED_RING_STREAKS;
  case LFT_WHITE_STAR_RED_REFLECTIONS:
    return LFI_WHITE_STAR_RED_REFLECTIONS;
  case LFT_BLUE_STAR_BLUE_REFLECTIONS:
    return LFI_BLUE_STAR_BLUE_REFLECTIONS;
  case LFT_PV_SPACE_SHIP_WINDOW_FLARE:
    return LFI_SPACE_SHIP_WINDOW;
  case LFT_YELLOW_STAR_RED_RING_FAR:
    return LFI_YELLOW_STAR_RED_RING_FAR;
  case LFT_WHITE_GLOW_FAR:
    return LFI_WHITE_GLOW_FAR;
  case LFT_WHITE_GLOW_STAR_NO_GLARE:
    return LFI_WHITE_GLOW_STAR_NO_GLARE;
  default:
    return -1;
  }
}

namespace {

// The strong lights are at full intensity over most of their range.
constexpr FLOAT StrongHotSpotRatio = 0.9f;
// Editor model sizes: the fixed size for "Render as small", and the least size a light that scales
// with its range can have.
constexpr FLOAT SmallStretch = 0.25f;
constexpr FLOAT MinimalStretch = 0.5f;
// Lowest near clip distance Main accepts; zero and negative values are raised to it.
constexpr FLOAT MinimalNearClip = 0.01f;

// Groups the two types that get neither the point nor the directional flag and that cannot have
// diffusion.
bool IsAmbient(LightType lt) {
  return lt == LT_AMBIENT || lt == LT_STRONG_AMBIENT;
}

// Loads one of the light's animations, plays it looping and moves it to its start phase.
void LoadAnimation(CAnimObject &ao, CTFileName &fnm, ANIMATION iAnim, FLOAT fOffset) {
  // The offset is a fraction of the animation's length, so 0.25 on a two-second animation starts
  // it half a second in. The phase can only be moved after loading, since the length comes from
  // the loaded data, and a light without an animation file has none to ask.
  LoadLightAnimation(ao, fnm, iAnim);
  if (ao.HasData()) ao.OffsetPhase(ao.GetCurrentAnimLength() * fOffset);
}

} // namespace

CLight::CLight() = default;
CLight::~CLight() = default;

void CLight::SetDefaultProperties() {
  m_colColor = 0x7F7F7F00UL;
  m_colAmbient = 0x00000000UL;
  m_rFallOff = 8.0f;
  m_rHotSpot = 0.0f;
  m_iPolygonIllumination = 0;
  m_ltType = LT_POINT;
  m_strDescription = "";
  m_strName = "Light";
  m_bDarkLight = FALSE;
  m_fNearClipDistance = 0.1f;
  m_fFarClipDistance = 0.01f;
  m_bSubstractSectorAmbient = FALSE;
  m_bRenderAsSmall = FALSE;
  m_lftLensFlare = LFT_NONE;
  m_bBackground = FALSE;
  m_bLensFlareOnly = FALSE;
  m_fnmLightAnimation = CTFileName();
  m_iLightAnimation = 0;
  m_fLightAnimationOffset = 0.0f;
  m_aoLightAnimation = CAnimObject();
  m_bTargetable = FALSE;
  m_bDynamic = FALSE;
  // On by default for the default static point light; SetupLightSource clears it for dynamic and
  // ambient lights.
  m_bDiffusion = TRUE;
  m_fnmAmbientLightAnimation = CTFileName();
  m_iAmbientLightAnimation = 0;
  m_aoAmbientLightAnimation = CAnimObject();
  CEntity::SetDefaultProperties();
}

SLONG CLight::GetUsedMemory() {
  // The base class accounts for its own part, so only the bytes CLight adds to CEntity are counted
  // here, plus the characters of the four strings. A new string property has to be added to this
  // sum.
  const SLONG slStrings = m_strDescription.Length() + m_strName.Length() + m_fnmLightAnimation.Length() +
                          m_fnmAmbientLightAnimation.Length();
  return CEntity::GetUsedMemory() + SLONG(sizeof(CLight) - sizeof(CEntity)) + slStrings;
}

const CTString &CLight::GetName() const {
  return m_strName;
}

const CTString &CLight::GetDescription() const {
  return m_strDescription;
}

BOOL CLight::IsTargetable() const {
  return m_bTargetable;
}

BOOL CLight::IsImportant() const {
  // Only a directional light counts as important; the other types do not, whatever their range.
  return m_ltType == LT_DIRECTIONAL;
}

CLightSource *CLight::GetLightSource() {
  // The engine may ask before Main has run, so the record is built on demand. The flag set here
  // makes Main replace this record instead of handing over a first one. Animations that are not
  // loaded yet are left out until Main builds the record again.
  if (!m_bLightSourceReady) {
    CLightSource lsNew;
    SetupLightSource(lsNew);
    lsNew.ls_penEntity = this;
    m_lsLightSource.SetLightSourceWithNoDiscarding(lsNew);
    m_bLightSourceReady = TRUE;
  }
  // A predictor gives no light source, so the light is not added a second time for the predicted
  // copy. The record is still filled above.
  return IsPredictor() ? nullptr : &m_lsLightSource;
}

CAnimData *CLight::GetAnimData(SLONG slPropertyOffset) {
  // The property's offset in the class tells which of the two animation choices is being asked
  // about, and each is answered with the data of its own file. Other offsets belong to the base
  // class.
  if (slPropertyOffset == (SLONG)offsetof(CLight, m_iLightAnimation)) return m_aoLightAnimation.GetData();
  if (slPropertyOffset == (SLONG)offsetof(CLight, m_iAmbientLightAnimation)) {
    return m_aoAmbientLightAnimation.GetData();
  }
  return CEntity::GetAnimData(slPropertyOffset);
}

void CLight::MirrorAndStretch(FLOAT fStretch, BOOL) {
  // All four distances scale together, which keeps the hot spot inside the fall-off: at stretch 2,
  // ranges of 3 and 8 become 6 and 16. The mirror flag is not used, as distances have no side.
  // Only the properties change here; the record takes the new values the next time it is built.
  m_rFallOff *= fStretch;
  m_rHotSpot *= fStretch;
  m_fNearClipDistance *= fStretch;
  m_fFarClipDistance *= fStretch;
}

// Fills every field below but not ls_penEntity, which each caller sets before handing the record
// over. It can also write to m_bDarkLight and m_bDiffusion, so it is not a plain read of the
// properties.
void CLight::SetupLightSource(CLightSource &lsNew) {
  ULONG ulFlags = 0;
  if (m_ltType == LT_POINT || m_ltType == LT_STRONG_POINT) ulFlags = LSF_POINT;
  // A directional light carries the point flag as well, so code that tests LSF_POINT alone also
  // matches it. The ambient types carry neither.
  if (m_ltType == LT_DIRECTIONAL) ulFlags = LSF_DIRECTIONAL | LSF_POINT;
  if (m_bSubstractSectorAmbient) ulFlags |= LSF_SUBSTRACTSECTORAMBIENT;
  if (m_bLensFlareOnly) ulFlags |= LSF_LENSFLAREONLY;
  if (m_bDynamic) ulFlags |= LSF_DYNAMIC;
  // A directional light cannot darken.
  if (m_bDarkLight) {
    // The property is cleared along with the flag, so the light's stored settings agree with what
    // the record says.
    if (m_ltType == LT_DIRECTIONAL) {
      ulFlags &= ~LSF_DARKLIGHT;
      m_bDarkLight = FALSE;
    } else {
      ulFlags |= LSF_DARKLIGHT;
    }
  }
  // Diffusion is for static lights that are not ambient.
  if (m_bDiffusion) {
    // A dynamic point light with diffusion ticked, for example, leaves here with m_bDiffusion
    // FALSE. Making it static later does not bring diffusion back; it has to be set again.
    if (m_bDynamic || IsAmbient(m_ltType)) {
      ulFlags &= ~LSF_DIFFUSION;
      m_bDiffusion = FALSE;
    } else {
      ulFlags |= LSF_DIFFUSION;
    }
  }
  lsNew.ls_ulFlags = ulFlags;
  lsNew.ls_rHotSpot = m_rHotSpot;
  lsNew.ls_rFallOff = m_rFallOff;
  // The strong types ignore the designer's hot spot: a fall-off of 10 gives a hot spot of 9 in the
  // record. The property keeps its own value, and the description shows that one.
  if (m_ltType == LT_STRONG_AMBIENT || m_ltType == LT_STRONG_POINT) {
    lsNew.ls_rHotSpot = m_rFallOff * StrongHotSpotRatio;
  }
  lsNew.ls_fNearClipDistance = m_fNearClipDistance;
  lsNew.ls_fFarClipDistance = m_fFarClipDistance;
  lsNew.ls_colColor = m_colColor;
  // Colour from an animation change can be left in m_colAmbient on other types, so the type's flag
  // decides here whether it reaches the record.
  lsNew.ls_colAmbient = (ulFlags & LSF_DIRECTIONAL) ? m_colAmbient : 0;
  // The mask is one byte, so only the low eight bits of the property are kept.
  lsNew.ls_ubPolygonalMask = UBYTE(m_iPolygonIllumination);
  lsNew.ls_plftLensFlare = LensFlareForLight(LensFlareIndexForLight(m_lftLensFlare));
  // The record points at this light's own animation objects and does not copy them. A change
  // played on them therefore reaches the record without a new hand-over, and the light must
  // outlive any use of the record. Null marks a light without that animation.
  lsNew.ls_paoLightAnimation = m_aoLightAnimation.HasData() ? &m_aoLightAnimation : nullptr;
  lsNew.ls_paoAmbientLightAnimation =
      m_aoAmbientLightAnimation.HasData() ? &m_aoAmbientLightAnimation : nullptr;
}

// For changes after set-up: the whole record is rebuilt, so every property is taken again, not
// just the one that changed.
void CLight::ReplaceLightSource() {
  CLightSource lsNew;
  SetupLightSource(lsNew);
  lsNew.ls_penEntity = this;
  m_lsLightSource.SetLightSource(lsNew);
}

BOOL CLight::ChangeAnimations(const EChangeAnim &eChange) {
  // The choices are stored even when there is nothing to play, so the properties show the last
  // order received.
  m_iLightAnimation = eChange.iLightAnim;
  if (m_aoLightAnimation.HasData()) {
    m_aoLightAnimation.PlayAnim(m_iLightAnimation, ChangeAnimFlags(eChange.bLightLoop));
  }
  m_iAmbientLightAnimation = eChange.iAmbientLightAnim;
  if (m_aoAmbientLightAnimation.HasData()) {
    m_aoAmbientLightAnimation.PlayAnim(m_iAmbientLightAnimation, ChangeAnimFlags(eChange.bAmbientLightLoop));
  }
  // One loaded animation is enough for TRUE. A light with only an ambient animation therefore
  // plays that one and does not take the event's colours.
  return m_aoLightAnimation.HasData() || m_aoAmbientLightAnimation.HasData();
}

BOOL CLight::HandleEvent(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_ERangeModelDestruction:
    // The colour properties themselves go to black, so the former colours are not kept for a later
    // restore.
    m_colColor = 0;
    m_colAmbient = 0;
    ReplaceLightSource();
    return TRUE;
  case EVENTCODE_EChangeAnim: {
    const EChangeAnim &eChange = static_cast<const EChangeAnim &>(ee);
    // An animated light plays the change; the engine animates its colours from there.
    if (ChangeAnimations(eChange)) return FALSE;
    // Reached only when neither animation is loaded. The ambient colour is stored for every type,
    // but SetupLightSource passes it on only for a directional light.
    m_colColor = eChange.colDiffuse;
    m_colAmbient = eChange.colAmbient;
    ReplaceLightSource();
    return TRUE;
  }
  default:
    return CEntity::HandleEvent(ee);
  }
}

BOOL CLight::Main(const CEntityEvent &) {
  // The fall-off must be limited first because it is the upper bound of the hot spot. A fall-off
  // of 5 with a hot spot of 8 gives 5 and 5; a fall-off of -1 gives 0 and 0.
  m_rFallOff = Max(m_rFallOff, 0.0f);
  m_rHotSpot = Clamp(m_rHotSpot, 0.0f, m_rFallOff);
  if (m_fNearClipDistance <= MinimalNearClip) m_fNearClipDistance = MinimalNearClip;
  if (m_fFarClipDistance <= 0.0f) m_fFarClipDistance = 0.0f;
  if (m_ltType != LT_DIRECTIONAL) m_colAmbient = 0;

  InitAsEditorModel();
  // The light takes no part in physics or collisions; its model is only there for the editor.
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  CTString strType;
  switch (m_ltType) {
  case LT_AMBIENT:
    strType = "ambient";
    SetModel(MODEL_LIGHT_SOURCE);
    SetModelMainTexture(TEXTURE_AMBIENT_LIGHT);
    break;
  // Shares the word "ambient" with the plain type in the description; only the texture tells the
  // two apart.
  case LT_STRONG_AMBIENT:
    strType = "ambient";
    SetModel(MODEL_LIGHT_SOURCE);
    SetModelMainTexture(TEXTURE_REAL_AMBIENT_LIGHT);
    break;
  case LT_DIRECTIONAL:
    strType = "directional";
    SetModel(MODEL_SPOT_LIGHT);
    SetModelMainTexture(TEXTURE_SPOT_LIGHT);
    break;
  // Covers both point types, and any value outside the enum.
  default:
    strType = "point";
    SetModel(MODEL_LIGHT_SOURCE);
    SetModelMainTexture(TEXTURE_POINT_LIGHT);
    break;
  }
  // The editor's model grows with the range; a directional light keeps the designer's stretch.
  if (CModelObject *pmo = GetModelObject()) {
    // Tested first, so "Render as small" also applies to a directional light.
    if (m_bRenderAsSmall) {
      pmo->StretchModel(FLOAT3D(SmallStretch, SmallStretch, SmallStretch));
    } else if (m_ltType != LT_DIRECTIONAL) {
      // Half the base-2 logarithm keeps large ranges from giving huge models: a fall-off of 8
      // gives 1.5 and 64 gives 3. From 2 downwards the minimum of 0.5 holds, and a fall-off of 0
      // skips the logarithm, which has no finite value there.
      const FLOAT fStretch =
          m_rFallOff > 0.0f ? Max(0.5f * FLOAT(std::log2(m_rFallOff)), MinimalStretch) : MinimalStretch;
      pmo->StretchModel(FLOAT3D(fStretch, fStretch, fStretch));
    }
  }
  if (m_bDarkLight) strType += ", dark";

  // Both animations must be loaded before SetupLightSource, which stores a pointer only to an
  // animation that has data. Loaded later, they would be missing from the record. The two share
  // one offset, each applied to its own length.
  LoadAnimation(m_aoLightAnimation, m_fnmLightAnimation, m_iLightAnimation, m_fLightAnimationOffset);
  LoadAnimation(m_aoAmbientLightAnimation, m_fnmAmbientLightAnimation, m_iAmbientLightAnimation,
                m_fLightAnimationOffset);

  CLightSource lsNew;
  SetupLightSource(lsNew);
  // Clears the flag as well as setting it, so unticking "Background" takes effect when Main runs
  // again.
  SetFlags(m_bBackground ? GetFlags() | ENF_BACKGROUND : GetFlags() & ~ENF_BACKGROUND);
  lsNew.ls_penEntity = this;
  // A record may already be in place from GetLightSource or an earlier run of Main; it is then
  // replaced, while a first one goes in without discarding.
  if (m_bLightSourceReady) {
    m_lsLightSource.SetLightSource(lsNew);
  } else {
    m_lsLightSource.SetLightSourceWithNoDiscarding(lsNew);
    m_bLightSourceReady = TRUE;
  }
  // Uses the limited ranges, so it comes after the clamping above: the default light reads
  // "point:0-8".
  m_strDescription = FormatString("%s:%g-%g", strType.c_str(), (double)m_rHotSpot, (double)m_rFallOff);
  // Set-up is all this procedure does; there is no state that waits, and later events go through
  // HandleEvent.
  Return(StateMain, EVoid());
  return TRUE;
}
