/*
 * Supplies a haze whose colour depends on the direction of view. Main brings density, distances
 * and texture size within their limits once, and GetHaze copies them and mixes the colour anew for
 * the direction it is given. The mix is the base colour plus a weighted share of the directional
 * colours on the sides the view points to.
 */
#include "presentation/HazeMarker.h"

#include "common/ClassNames.h"
#include "common/Global.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>

VX_PROPERTIES(CHazeMarker){
    VX_PROPERTY(EPT_ENUM, &FogAttenuationType_enum, 0xD80A, m_faType, "Attenuation Type", 'A', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD80B, m_fDensity, "Density", 'D', VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD80C, m_fNear, "Near", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_FLOAT, nullptr, 0xD80D, m_fFar, "Far", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_BOOL, nullptr, 0xD80E, m_bVisibleFromOutside, "Visible from outside", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_INDEX, nullptr, 0xD816, m_iSize, "Size", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD817, m_colBase, "Base Color", 'C', VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD818, m_colUp, "Color (up)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD819, m_colDown, "Color (down)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD81A, m_colNorth, "Color (north)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD81B, m_colSouth, "Color (south)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD81C, m_colEast, "Color (east)", 0, VISIBLE_COLOR),
    VX_PROPERTY(EPT_COLOR, nullptr, 0xD81D, m_colWest, "Color (west)", 0, VISIBLE_COLOR),
};
VX_COMPONENTS(CHazeMarker){
    VX_COMPONENT(ECT_MODEL, MODEL_HAZE, "EFNMModels\\Editor\\Haze.mdl"),
    VX_COMPONENT(ECT_TEXTURE, TEXTURE_HAZE, "EFNMModels\\Editor\\Haze.tex"),
};
VX_STATE_TABLE(CHazeMarker);
VX_CLASS_RECORD_PLAIN(CHazeMarker, VX_PROPERTY_COUNT(CHazeMarker), VX_COMPONENT_COUNT(CHazeMarker),
                      CMarker_DLLClass, CLASSNAME_HAZE_MARKER, "Thumbnails\\HazeMarker.tbn", 216);

static constexpr FLOAT MIN_DENSITY = 0.000001f;
static constexpr FLOAT MIN_FAR = 0.001f;
// "Near" stays this much short of "Far".
static constexpr FLOAT NEAR_GAP = 0.0005f;

CHazeMarker::CHazeMarker() = default;
CHazeMarker::~CHazeMarker() = default;

void CHazeMarker::SetDefaultProperties() {
  m_faType = FA_EXP;
  m_fDensity = 0.1f;
  m_fNear = 100.0f;
  m_fFar = 1000.0f;
  m_bVisibleFromOutside = FALSE;
  m_iSize = 32;
  m_colBase = 0xFFFFFFFFUL;
  // With all six directional colours at 0 nothing is added to the base, so the default haze looks
  // the same in every direction.
  m_colUp = 0;
  m_colDown = 0;
  m_colNorth = 0;
  m_colSouth = 0;
  m_colEast = 0;
  m_colWest = 0;
  CMarker::SetDefaultProperties();
}

BOOL CHazeMarker::IsImportant() const {
  return TRUE;
}

// The directional colour weighted by w (0 to 255) on every channel, alpha too.
static COLOR Weighted(COLOR col, FLOAT fWeight) {
  // The fraction is cut off and the byte repeated in all four channels: a weight of 127.5 becomes
  // 127, giving 0x7F7F7F7F.
  const ULONG ulW = (ULONG)Clamp(fWeight, 0.0f, 255.0f);
  return MulColors(col, (ulW << 24) | (ulW << 16) | (ulW << 8) | ulW);
}

void CHazeMarker::GetHaze(CHazeParameters &hpHaze, const FLOAT3D &vViewDir) const {
  hpHaze.hp_ulFlags = m_bVisibleFromOutside ? HPF_VISIBLEFROMOUTSIDE : 0;
  hpHaze.hp_fNear = m_fNear;
  hpHaze.hp_fFar = m_fFar;
  hpHaze.hp_iSize = m_iSize;
  hpHaze.hp_atType = (AttenuationType)m_faType;
  hpHaze.hp_fDensity = m_fDensity;
  // The weight 255 shared among the axes by the share of each component.
  const FLOAT fSum = Abs(vViewDir(1)) + Abs(vViewDir(2)) + Abs(vViewDir(3));
  COLOR col = 0;
  // A zero direction would divide by zero below; it skips the mix and gets the base colour alone.
  if (fSum > 0.0f) {
    // Dividing by the sum means the direction need not be of unit length. For 0.6, 0, -0.8 the sum
    // is 1.4 and the scale about 182.1, so east weighs 109 and north 145. Cutting off fractions
    // can leave the total slightly under 255, here 254.
    const FLOAT fScale = 255.0f / fSum;
    const struct {
      FLOAT fComponent;
      COLOR colNegative, colPositive;
    } aAxes[] = {{vViewDir(1), m_colWest, m_colEast},
                 {vViewDir(2), m_colDown, m_colUp},
                 {vViewDir(3), m_colNorth, m_colSouth}};
    for (const auto &axis : aAxes) {
      if (axis.fComponent == 0.0f) continue;
      // The sign picks one colour of each pair, so at most three of the six take part; north is
      // the negative third axis.
      const COLOR colAxis = axis.fComponent < 0.0f ? axis.colNegative : axis.colPositive;
      col = AddColors(col, Weighted(colAxis, Abs(axis.fComponent) * fScale));
    }
  }
  hpHaze.hp_colColor = AddColors(col, m_colBase);
}

BOOL CHazeMarker::Main(const CEntityEvent &) {
  InitAsEditorModel();
  SetPhysicsFlags(0);
  SetCollisionFlags(0);
  SetModel(MODEL_HAZE);
  SetModelMainTexture(TEXTURE_HAZE);
  if (m_strName == "Marker") m_strName = "Haze marker";
  m_fDensity = ClampDn(m_fDensity, MIN_DENSITY);
  // "Far" must be settled before "Near", whose upper limit depends on it. As the least "Far" of
  // 0.001 is larger than the gap of 0.0005, that limit stays above 0 and the clamp's range is
  // never reversed.
  m_fFar = ClampDn(m_fFar, MIN_FAR);
  m_fNear = Clamp(m_fNear, 0.0f, m_fFar - NEAR_GAP);
  // Uses the fog marker's rounding, so a size of 100 is stored as 64.
  m_iSize = TextureSizeFor(m_iSize);
  Return(StateMain, EVoid());
  return TRUE;
}
