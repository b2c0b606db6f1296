/*
 * Turns a marker's placement and settings into the parameters of a layered fog. Main does the
 * one-time work: it derives density and graduation from a percentage and a distance where they are
 * not given directly, applies lower limits and rounds the texture sizes. GetFog then copies the
 * stored results and computes only the layer heights from the current placement. It checks nothing
 * itself, so its output is only as sound as what Main left in the fields.
 */
#include "presentation/FogMarker.h"

#include "common/ClassNames.h"
#include "common/Global.h"

#include <Engine/Math/Functions.h>

#include <cmath>

VX_ENUM_VALUES(FogAttenuationType){
    {FA_LINEAR, "Linear"},
    {FA_EXP, "Exp"},
    {FA_EXP2, "Exp2"},
};
VX_DEFINE_ENUM(FogAttenuationType);
VX_ENUM_VALUES(FogGraduationType2){
    {FG_CONSTANT, "Constant"},
    {FG_LINEAR, "Linear"},
    {FG_EXP, "Exp"},
};
VX_DEFINE_ENUM(FogGraduationType2);

VX_PROPERTIES(CFogMarker){
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD701, m_fDepth, "Depth", 'E', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD702, m_fAbove, "Above", 'O', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD703, m_fBelow, "Below", 'B', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD704, m_fFar, "Far", 'F', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &FogAttenuationType_enum, 0xD70A, m_faType, "Attenuation Type", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD70B, m_fDensity, "Density", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_ENUM, &FogGraduationType2_enum, 0xD70C, m_fgType, "Graduation Type", 'G', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD70D, m_fGraduation, "Graduation", 'R', VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD70E, m_bDensityDirect, "Density Direct", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD70F, m_fDensityPercentage, "DensityPercentage", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD710, m_fDensityDistance, "DensityDistance", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD711, m_bGraduationDirect, "Graduation Direct", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD712, m_fGraduationPercentage, "GraduationPercentage", 0,
                VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD713, m_fGraduationDistance, "GraduationDistance", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xD716, m_iSizeL, "Size Distance", 'S', VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xD717, m_iSizeH, "Size Depth", 'I', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD718, m_colColor, "Color", 'C', VISIBLE_COLOR),
};
VX_COMPONENTS(CFogMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_FOG, "EFNMModels\\Editor\\Fog.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_FOG, "EFNMModels\\Editor\\Fog.tex"),
};
VX_STATE_TABLE(CFogMarker);
VX_CLASS_RECORD_PLAIN(CFogMarker, VX_PROPERTY_COUNT(CFogMarker), VX_COMPONENT_COUNT(CFogMarker),
                      CMarker_DLLClass, CLASSNAME_FOG_MARKER, "Thumbnails\\FogMarker.tbn", 215);

// The least density, and the least of the heights and the far distance.
static constexpr FLOAT MIN_DENSITY = 0.000001f;
static constexpr FLOAT MIN_SIZE = 0.001f;
// A percentage is taken below 1, where the logarithm still has a value, and a distance above 0.
static constexpr FLOAT MAX_PERCENTAGE = 0.999999f;
static constexpr FLOAT MIN_DISTANCE = 0.001f;
static constexpr INDEX MIN_TEXTURE_SIZE = 2;
static constexpr INDEX MAX_TEXTURE_SIZE = 256;

INDEX TextureSizeFor(INDEX iSize) {
  if (iSize < 1) return MIN_TEXTURE_SIZE;
  INDEX iPower = 1;
  // Comparing with half the size means a doubling happens only if its result still fits, so the
  // power cannot overflow. For 100 the loop runs while the power is at most 50 and stops at 64;
  // 1000 gives 512, which the clamp lowers to 256, and 1 gives 1, raised to 2.
  while (iPower <= iSize / 2)
    iPower *= 2;
  return Clamp(iPower, MIN_TEXTURE_SIZE, MAX_TEXTURE_SIZE);
}

// Linear: p / d; the exponential laws: the coefficient that reaches p at d. The inputs are taken within
// their sound ranges, and a value that still is not finite becomes the floor.
static FLOAT Coefficient(INDEX iLaw, FLOAT fPercentage, FLOAT fDistance, FLOAT fOld) {
  const FLOAT p = Clamp(fPercentage, 0.0f, MAX_PERCENTAGE);
  const FLOAT d = ClampDn(fDistance, MIN_DISTANCE);
  // A law outside the three below keeps the old coefficient.
  FLOAT f = fOld;
  // For 0.95 at distance 10 the linear law gives 0.095, the exponential one about 0.2996 (2.996 /
  // 10) and the squared one about 0.173 (the root of 2.996, over 10).
  switch (iLaw) {
  case FA_LINEAR:
    f = p / d;
    break;
  case FA_EXP:
    f = -std::log(1.0f - p) / d;
    break;
  case FA_EXP2:
    f = std::sqrt(ClampDn(-std::log(1.0f - p), 0.0f)) / d;
    break;
  default:
    break;
  }
  return std::isfinite(f) ? f : MIN_DENSITY;
}

CFogMarker::CFogMarker() = default;
CFogMarker::~CFogMarker() = default;

void CFogMarker::SetDefaultProperties() {
  m_fDepth = 10.0f;
  m_fAbove = 20.0f;
  m_fBelow = 20.0f;
  m_fFar = 100.0f;
  m_faType = FA_EXP;
  m_fDensity = 0.1f;
  m_fgType = FG_CONSTANT;
  m_fGraduation = 0.1f;
  // While this is set, the percentage and distance below are not used and the density above stands
  // as given.
  m_bDensityDirect = TRUE;
  m_fDensityPercentage = 0.95f;
  m_fDensityDistance = 10.0f;
  m_bGraduationDirect = TRUE;
  m_fGraduationPercentage = 0.95f;
  m_fGraduationDistance = 10.0f;
  m_iSizeL = 32;
  m_iSizeH = 16;
  m_colColor = 0xFFFFFFFFUL;
  CMarker::SetDefaultProperties();
}

BOOL CFogMarker::IsImportant() const {
  return TRUE;
}

// Fills the record with four heights measured along the marker's up axis. With the default
// distances and the marker at height 50, they are 20, 40, 50 and 70. The limits set in Main keep
// the three distances positive, so the heights never come out of order.
void CFogMarker::GetFog(CFogParameters &fpFog) const {
  const FLOAT3D vUp = GetRotationMatrix().GetColumn(2);
  // The dot product gives the marker's height along its own up axis, so a tilted marker yields
  // tilted layers.
  const FLOAT fH = vUp % GetPlacement().pl_PositionVector;
  fpFog.fp_vFogDir = vUp;
  fpFog.fp_fH0 = fH - m_fDepth - m_fBelow;
  fpFog.fp_fH1 = fH - m_fDepth;
  fpFog.fp_fH2 = fH;
  fpFog.fp_fH3 = fH + m_fAbove;
  fpFog.fp_fFar = m_fFar;
  fpFog.fp_iSizeL = m_iSizeL;
  fpFog.fp_iSizeH = m_iSizeH;
  fpFog.fp_colColor = m_colColor;
  // The casts pass the numbers on unchanged, so the marker's enums must keep the same values as
  // the engine's types.
  fpFog.fp_atType = (AttenuationType)m_faType;
  fpFog.fp_fDensity = m_fDensity;
  fpFog.fp_gtType = (GraduationType)m_fgType;
  fpFog.fp_fGraduation = m_fGraduation;
}

BOOL CFogMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_FOG);
  SetModelMainTexture(TEXTURE_FOG);
  // Only this exact name is replaced; any other name is kept.
  if (m_strName == "Marker") m_strName = "Fog marker";
  if (!m_bDensityDirect)
    m_fDensity = Coefficient(m_faType, m_fDensityPercentage, m_fDensityDistance, m_fDensity);
  // The graduation's laws are numbered apart: constant keeps the value, linear and exponential map onto the
  // density's.
  if (!m_bGraduationDirect && (m_fgType == FG_LINEAR || m_fgType == FG_EXP)) {
    m_fGraduation = Coefficient(m_fgType == FG_LINEAR ? FA_LINEAR : FA_EXP, m_fGraduationPercentage,
                                m_fGraduationDistance, m_fGraduation);
  }
  // This has to follow the derivation above: a percentage of 0 yields a density of 0, which is
  // raised here to the least one.
  m_fDensity = ClampDn(m_fDensity, MIN_DENSITY);
  m_fDepth = ClampDn(m_fDepth, MIN_SIZE);
  m_fAbove = ClampDn(m_fAbove, MIN_SIZE);
  m_fBelow = ClampDn(m_fBelow, MIN_SIZE);
  m_fFar = ClampDn(m_fFar, MIN_SIZE);
  m_iSizeL = TextureSizeFor(m_iSizeL);
  m_iSizeH = TextureSizeFor(m_iSizeH);
  Return(StateMain, EVoid());
  return TRUE;
}
