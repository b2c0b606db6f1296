// The world base's class and world hooks: what every world shares (the particle textures, the simple shadow,
// the lightning animation), each world's type tables and level commands, and the texture movements and
// blendings animated every frame.
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "level/LevelCommands.h"
#include "level/WorldBase.h"
#include "particles/ParticleFrame.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Shell.h>
#include <Engine/Base/Translation.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/AnimObject.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>

namespace {

// One object serves all worlds. The class start hook loads it, and the animation hook moves its
// start time to the current world's lightning before reading a colour from it.
CAnimObject _aoLightning;

// --- the world's tables ---

const char *const _astrTransformations[] = {
    "None",
    "R Extremly Slow",
    "R Very Slow",
    "R Slow",
    "R Medium",
    "R Fast",
    "R Very Fast",
    "R Extremly Fast",
    "Dummy 1",
    "Dummy 2",
    "Dummy 3",
    "Water movement extremly slow",
    "Water movement very slow",
    "Water movement slow",
    "Water movement normal",
    "Water movement fast",
    "Stormy sky appearing",
    "Rotation Left 1",
    "Rotation Left 2",
    "Rotation Left 3",
    "Rotation Left 4",
    "Rotation Left 5",
    "Rotation Left 6",
    "Rotation Left 7",
    "Rotation Left 8",
    "Rotation Left 9",
    "Rotation Left 10",
    "Rotation Right 1",
    "Rotation Right 2",
    "Rotation Right 3",
    "Rotation Right 4",
    "Rotation Right 5",
    "Rotation Right 6",
    "Rotation Right 7",
    "Rotation Right 8",
    "Rotation Right 9",
    "Rotation Right 10",
    "D Extremly Slow",
    "D Very Slow",
    "D Slow",
    "D Medium",
    "D Fast",
    "D Very Fast",
    "D Extremly Fast",
    "D Super Fast",
    "D Abnormaly Fast",
};
// The first of each family of transformations.
constexpr INDEX TT_SCROLL_RIGHT = 1;
// These constants are indices into the name list above, so inserting a name there moves every
// family after it. Water takes entries 11 to 15, one for each row of the water table in the
// animation hook.
constexpr INDEX TT_WATER = 11;
// The animation hook turns entries 17 to 25.
constexpr INDEX TT_ROTATE_LEFT = 17;
// Each entry driven here mirrors the one ten places earlier, at the same speed the other way.
constexpr INDEX TT_ROTATE_RIGHT = 27;
// Entries 37 to 45, the end of the list.
constexpr INDEX TT_SCROLL_DOWN = 37;

// A row for one texture blending. The colour is only written when br_bColor is true; the zero in
// the other rows is never used.
struct CBlendingRow {
  const char *br_strName;
  UBYTE br_ubType;
  bool br_bColor;
  COLOR br_col;
};
// The row's position is the blending number, and the constants below depend on it. Colours hold
// red, green, blue and alpha from the highest byte down, as Grey and WhiteAlpha build them.
const CBlendingRow _abrBlendings[] = {
    {"Opaque", STXF_BLEND_OPAQUE, false, 0},
    {"Shade", STXF_BLEND_SHADE, false, 0},
    {"Blend", STXF_BLEND_ALPHA, false, 0},
    {"Add", STXF_BLEND_ADD, false, 0},
    {"Shade pulsating", STXF_BLEND_SHADE, true, 0x808080FFUL},
    {"Blend pulsating full", STXF_BLEND_ALPHA, true, 0xFFFFFF80UL},
    {"Add pulsating", STXF_BLEND_ADD, true, 0x808080FFUL},
    {"Blend pulsating half", STXF_BLEND_ALPHA, true, 0xFFFFFFC0UL},
    {"Wsc blend", STXF_BLEND_ALPHA, true, 0xFFFFFF00UL},
    {"Wsc shade", STXF_BLEND_SHADE, true, 0xFFFFFFFFUL},
    {"Pyramid plate appearing", STXF_BLEND_ALPHA, true, 0xFFFFFF00UL},
    {"Activated plate 1", STXF_BLEND_ADD, true, 0x000000FFUL},
    {"Activated plate 2", STXF_BLEND_ADD, true, 0x000000FFUL},
    {"Activated plate 3", STXF_BLEND_ADD, true, 0x000000FFUL},
    {"Activated plate 4", STXF_BLEND_ADD, true, 0x000000FFUL},
    {"Activate pyramid morph room", STXF_BLEND_ALPHA, true, 0xFFFFFF00UL},
};
// Blendings 4 to 7 pulsate. Their order matters: the animation hook gives the first and third a
// grey, the second and fourth a white with changing alpha, to suit their types.
constexpr INDEX TB_PULSATING = 4;
// From here to the end of the table the colours follow the world settings controller, and stay as
// they are in a world without one.
constexpr INDEX TB_WSC_BLEND = 8;
constexpr INDEX TB_WSC_SHADE = WorldBlendingWscShade;
constexpr INDEX TB_PLATES_APPEAR = 10;
// The first of four consecutive blendings, one for each activated plate.
constexpr INDEX TB_ACTIVATED_PLATE = 11;
constexpr INDEX TB_MORPH_ROOM = 15;

const char *const _astrIlluminations[] = {"None",   "Vitraj 1", "Vitraj 2", "Vitraj 3", "Lava 1",
                                          "Lava 2", "Lava 3",   "Misc 1",   "Misc 2",   "Misc 3"};

// Surface flags: the surface slides, it takes no impact damage.
constexpr ULONG STF_SLIDING = 1UL << 0;
constexpr ULONG STF_NOIMPACT = 1UL << 1;
// A row for one surface type. The slopes are angles in degrees and reach the engine as cosines;
// the damage fields count only when the amount is above zero.
struct CSurfaceRow {
  const char *sr_strName;
  FLOAT sr_fFriction, sr_fStairsHeight;
  ANGLE sr_aJumpSlope, sr_aClimbSlope;
  INDEX sr_iDamageType;
  FLOAT sr_fDamageAmount, sr_tmDamageFrequency;
  ULONG sr_ulFlags;
};
// The row's position is the surface type's number. Lava is the only row that deals walking damage.
const CSurfaceRow _asrSurfaces[] = {
    {"Standard", 1.0f, 1.0f, 45, 45, 0, 0, 0, 0},
    {"Ice", 0.045f, 1.0f, 5, 5, 0, 0, 0, 0},
    {"Standard - no step", 1.0f, -0.2f, 10, 10, 0, 0, 0, 0},
    {"Standard - high stairs", 1.0f, 2.0f, 45, 45, 0, 0, 0, 0},
    {"Ice climbable slope", 0.05f, 1.0f, 15, 15, 0, 0, 0, 0},
    {"Ice sliding slope", 0.001f, 0.0f, 5, 5, 0, 0, 0, 0},
    {"Ice less sliding", 0.06f, 1.0f, 5, 5, 0, 0, 0, 0},
    {"Roller coaster", 0.1f, 0.0f, 45, 5, 0, 0, 0, STF_SLIDING},
    {"Lava", 1.0f, 1.0f, 45, 45, DMT_BURNING, 2.0f, 0.5f, 0},
    {"Sand", 1.0f, 1.0f, 45, 45, 0, 0, 0, 0},
    {"Clibamble Slope", 2.0f, 1.0f, 60, 60, 0, 0, 0, 0},
    {"Standard - no impact", 1.0f, 1.0f, 45, 45, 0, 0, 0, STF_NOIMPACT},
    {"Water", 1.0f, 1.0f, 45, 45, 0, 0, 0, 0},
    {"Red sand", 1.0f, 1.0f, 45, 45, 0, 0, 0, 0},
    {"Ice sliding slope no impact", 0.001f, 0.0f, 5, 5, 0, 0, 0, STF_NOIMPACT},
    {"Roller coaster no impact", 0.1f, 0.0f, 45, 5, 0, 0, 0, STF_SLIDING | STF_NOIMPACT},
    {"Standard - high stairs no impact", 1.0f, 2.0f, 45, 45, 0, 0, 0, STF_NOIMPACT},
    {"Grass", 1.0f, 1.0f, 45, 45, 0, 0, 0, 0},
    {"Wood", 1.0f, 1.0f, 45, 45, 0, 0, 0, 0},
    {"Grass sliding", 0.1f, 0.0f, 45, 5, 0, 0, 0, STF_SLIDING},
    {"Grass no impact", 1.0f, 1.0f, 45, 45, 0, 0, 0, STF_NOIMPACT},
    {"Snow", 1.0f, 1.0f, 45, 45, 0, 0, 0, 0},
};

// A field the row leaves as the engine has it.
constexpr FLOAT NOT_SET = -1e30f;
// A row for one content type. Two marks mean "leave the engine's value": NOT_SET in the damage and
// immersion amounts and times, and -1 in the damage types. A zero is a real value and is written.
struct CContentRow {
  const char *cr_strName;
  ULONG cr_ulFlags;
  FLOAT cr_fDensity, cr_fFluidFriction, cr_fControl, cr_fSpeed;
  INDEX cr_iSwimDamageType;
  FLOAT cr_fSwimDamageAmount, cr_tmSwimDamageDelay, cr_tmSwimDamageFrequency;
  FLOAT cr_fDrowningDamageAmount, cr_tmDrowningDamageDelay;
  FLOAT cr_fKillImmersion;
  INDEX cr_iKillDamageType;
};
// The row's position is the content type's number. The last row shows how amount and frequency
// combine: 5 points every 0.5 seconds make the 10 per second in its name.
const CContentRow _acrContents[] = {
    {"Air", 5, 0, 0, 1, 1, -1, NOT_SET, NOT_SET, NOT_SET, 10, 1, NOT_SET, -1},
    {"Water", 26, 1000, 0, 2, 0.75f, -1, NOT_SET, NOT_SET, NOT_SET, 10, 1, NOT_SET, -1},
    {"Lava", 16, 800, 1, 2, 0.5f, DMT_BURNING, 50, NOT_SET, 0.25f, 0, 1, NOT_SET, -1},
    {"Cold Water", 26, 1000, 0, 2, 0.75f, DMT_FREEZING, 1, 5, 1, 10, 1, NOT_SET, -1},
    {"Spikes", 17, 500, 0.5f, 1, 0.75f, -1, NOT_SET, NOT_SET, NOT_SET, NOT_SET, NOT_SET, 0.5f, DMT_SPIKES},
    {"Desert heat", 5, 0, 0, 1, 1, DMT_HEAT, 10, 10, 2, NOT_SET, NOT_SET, NOT_SET, -1},
    {"Lava (-10HP/SEC)", 24, 1000, 0, 2, 0.75f, DMT_BURNING, 5, NOT_SET, 0.5f, 0, 1, NOT_SET, -1},
};

struct CEnvironmentRow {
  const char *er_strName;
  INDEX er_iType;
  FLOAT er_fSize;
};
const CEnvironmentRow _aerEnvironments[] = {
    {"Normal", 1, 1.4f},        {"Generic", 0, 7.5f},         {"Small room", 4, 2.5f},
    {"Medium room", 5, 11.6f},  {"Big room", 6, 21.6f},       {"Corridor", 12, 1.8f},
    {"Arena", 9, 36.2f},        {"Long corridor", 13, 13.5f}, {"Small canyon", 18, 17.5f},
    {"Big canyon", 17, 100.0f}, {"Open space", 19, 42.5f},    {"Cave", 8, 14.6f},
    {"Sewers", 21, 1.7f},       {"Underwater", 22, 1.8f},
};

// Grows the table just enough to hold the index and never shrinks it. Growing may move the
// elements, so a returned reference must not be kept across another call on the same table.
template <class Type> Type &Row(std::vector<Type> &aRows, INDEX i) {
  if ((INDEX)aRows.size() <= i) aRows.resize((size_t)i + 1);
  return aRows[(size_t)i];
}
void SetIf(FLOAT &f, FLOAT fValue) {
  // An exact comparison works because the mark is copied unchanged from the constant, never
  // calculated.
  if (fValue != NOT_SET) f = fValue;
}
void SetIf(INDEX &i, INDEX iValue) {
  // Any negative index means "not set"; 0 is written.
  if (iValue >= 0) i = iValue;
}

// --- the animation ---

// The four bytes of an opaque grey.
COLOR Grey(ULONG ul) {
  // The value must fit in a byte, or it would spill into the neighbouring channels. 0x80 gives
  // 0x808080FF.
  return (ul << 24) | (ul << 16) | (ul << 8) | 0xFFUL;
}
// Alpha-blended white with the byte as its alpha.
COLOR WhiteAlpha(ULONG ul) {
  // The mask keeps the alpha from touching the white: 0x80 gives 0xFFFFFF80.
  return 0xFFFFFF00UL | (ul & 0xFFUL);
}

// Turns a fade from 0 to 1 into the multiply colour that suits the blending's type, and does
// nothing when the world's table is too short.
void SetFade(CWorld &wo, INDEX iBlending, FLOAT fFade) {
  if ((INDEX)wo.wo_atbTextureBlendings.size() <= iBlending) return;
  CTextureBlending &tb = wo.wo_atbTextureBlendings[(size_t)iBlending];
  // A fade of 0.5 gives 127 and 1.0 gives 255. The mask keeps the result to one byte for Grey.
  const ULONG ul = ULONG(SLONG(fFade * 255.0f)) & 0xFFUL;
  // Both forms vanish at zero: alpha blending becomes fully transparent, and additive blending
  // adds black. Other types keep their colour.
  if (tb.tb_ubBlendingType == STXF_BLEND_ALPHA) {
    tb.tb_colMultiply = WhiteAlpha(ul);
  } else if (tb.tb_ubBlendingType == STXF_BLEND_ADD) {
    tb.tb_colMultiply = Grey(ul);
  }
}

// Fades a blending in over two seconds from its appear time, holds it, and fades it out over two
// seconds from its disappear time. With times 10 and 20 it is full at 15 and gone after 22.
void AnimatePlateBlending(CWorld &wo, INDEX iBlending, TIME tmAppear, TIME tmDisappear, bool bPulse) {
  const TIME t = _pTimer->CurrentTick();
  FLOAT fFade;
  // Disappearing is tested first, so once that time has passed it wins whatever the appear time
  // is.
  if (t > tmDisappear) {
    fFade = t > tmDisappear + 2.0f ? 0.0f : TimeFadeRatio(t, tmDisappear, tmDisappear + 2.0f, 0.0f, 1.0f);
  } else if (t <= tmAppear) {
    fFade = 0.0f;
  } else {
    fFade = t > tmAppear + 2.0f ? 1.0f : TimeFadeRatio(t, tmAppear, tmAppear + 2.0f, 1.0f, 0.0f);
  }
  // Sin takes degrees, so 720 per second gives two pulses a second, shifted from the range -1 to 1
  // into 0 to 1. The pulse scales the fade, so it can't show a plate that has faded out.
  const FLOAT fPulse = bPulse ? Sin((t - tmAppear) * 720.0f) * 0.5f + 0.5f : 1.0f;
  SetFade(wo, iBlending, fFade * fPulse);
}

void AnimateMorphRoomBlending(CWorld &wo, INDEX iBlending, TIME tmActivated) {
  const TIME t = _pTimer->CurrentTick();
  // Before activation the colour isn't written at all, so it keeps the zero alpha from the
  // blending table.
  if (t <= tmActivated) return;
  // A ramp over ten seconds, after which the blending stays fully visible.
  const FLOAT fFade =
      t < tmActivated + 10.0f ? TimeFadeRatio(t, tmActivated, tmActivated + 10.0f, 1.0f, 0.0f) : 1.0f;
  const FLOAT u = t - tmActivated;
  // The phase grows with the square of the time, so the pulses come faster and faster. At u = 0
  // the angle is -90 degrees and the pulse is 0; at u = 1 it is 36 degrees and the pulse about
  // 0.79.
  const FLOAT fPulse = Sin(90.0f * u * (0.4f * u + 1.0f) - 90.0f) * 0.5f + 0.5f;
  // The pulse only fills what the ramp leaves open: a ramp and pulse of 0.5 each give 0.75, and as
  // the ramp nears 1 the flicker dies away.
  SetFade(wo, iBlending, fFade + (1.0f - fFade) * fPulse);
}

} // namespace

void CWorldBase_ClassInitHook() {
  InitParticles();
  try {
    _toSimpleModelShadow.SetData_t(
        CTFileName("EFNMTextures\\Effects\\Shadow\\SimpleModelShadow.tex", MARKER_LENGTH));
  } catch (const CTString &strError) {
    FatalError(Translate("ETRSCannot load shadow texture: \n%s"), strError.c_str());
  }
  // A separate try block, so the message names the resource that failed.
  try {
    _aoLightning.SetData_t(CTFileName("EFNMAnimations\\Lightning.ani", MARKER_LENGTH));
    _aoLightning.PlayAnim(0, AOF_NORESTART);
  } catch (const CTString &strError) {
    FatalError(Translate("ETRSCannot load lightning animation: \n%s"), strError.c_str());
  }
}

void CWorldBase_ClassEndHook() {
  CloseParticles();
}

// Fills the tables by position, overwriting entries that exist and adding those that don't. The
// animation hook relies on the transformation and blending tables being at least this long.
void CWorldBase_WorldInitHook(CWorld *pwo) {
  CWorld &wo = *pwo;
  for (INDEX i = 0; i < (INDEX)ARRAYCOUNT(_astrTransformations); i++)
    Row(wo.wo_attTextureTransformations, i).tt_strName = _astrTransformations[i];
  for (INDEX i = 0; i < (INDEX)ARRAYCOUNT(_abrBlendings); i++) {
    CTextureBlending &tb = Row(wo.wo_atbTextureBlendings, i);
    tb.tb_strName = _abrBlendings[i].br_strName;
    tb.tb_ubBlendingType = _abrBlendings[i].br_ubType;
    // Rows without a colour of their own leave the blending's current one alone.
    if (_abrBlendings[i].br_bColor) tb.tb_colMultiply = _abrBlendings[i].br_col;
  }
  for (INDEX i = 0; i < (INDEX)ARRAYCOUNT(_astrIlluminations); i++)
    Row(wo.wo_aitIlluminationTypes, i).it_strName = _astrIlluminations[i];
  for (INDEX i = 0; i < (INDEX)ARRAYCOUNT(_asrSurfaces); i++) {
    const CSurfaceRow &sr = _asrSurfaces[i];
    CSurfaceType &st = Row(wo.wo_astSurfaceTypes, i);
    st.st_fFriction = sr.sr_fFriction;
    st.st_fStairsHeight = sr.sr_fStairsHeight;
    // A steeper limit gives a smaller cosine: 45 degrees is about 0.707, while the 5 degrees of
    // ice is about 0.996.
    st.st_fJumpSlopeCos = Cos(sr.sr_aJumpSlope);
    st.st_fClimbSlopeCos = Cos(sr.sr_aClimbSlope);
    // Rows without damage leave the engine's walking damage fields as they are.
    if (sr.sr_fDamageAmount > 0.0f) {
      st.st_iWalkDamageType = sr.sr_iDamageType;
      st.st_fWalkDamageAmount = sr.sr_fDamageAmount;
      st.st_tmWalkDamageFrequency = sr.sr_tmDamageFrequency;
    }
    st.st_ulFlags = sr.sr_ulFlags;
    st.st_strName = sr.sr_strName;
  }
  for (INDEX i = 0; i < (INDEX)ARRAYCOUNT(_acrContents); i++) {
    const CContentRow &cr = _acrContents[i];
    CContentType &ct = Row(wo.wo_actContentTypes, i);
    ct.ct_strName = cr.cr_strName;
    ct.ct_ulFlags = cr.cr_ulFlags;
    ct.ct_fDensity = cr.cr_fDensity;
    ct.ct_fFluidFriction = cr.cr_fFluidFriction;
    ct.ct_fControlMultiplier = cr.cr_fControl;
    ct.ct_fSpeedMultiplier = cr.cr_fSpeed;
    // The field's type picks the overload: damage types go by the sign, amounts and times by
    // NOT_SET.
    SetIf(ct.ct_iSwimDamageType, cr.cr_iSwimDamageType);
    SetIf(ct.ct_fSwimDamageAmount, cr.cr_fSwimDamageAmount);
    SetIf(ct.ct_tmSwimDamageDelay, cr.cr_tmSwimDamageDelay);
    SetIf(ct.ct_tmSwimDamageFrequency, cr.cr_tmSwimDamageFrequency);
    SetIf(ct.ct_fDrowningDamageAmount, cr.cr_fDrowningDamageAmount);
    SetIf(ct.ct_tmDrowningDamageDelay, cr.cr_tmDrowningDamageDelay);
    SetIf(ct.ct_fKillImmersion, cr.cr_fKillImmersion);
    SetIf(ct.ct_iKillDamageType, cr.cr_iKillDamageType);
  }
  for (INDEX i = 0; i < (INDEX)ARRAYCOUNT(_aerEnvironments); i++) {
    CEnvironmentType &et = Row(wo.wo_aetEnvironmentTypes, i);
    et.et_strName = _aerEnvironments[i].er_strName;
    et.et_iType = _aerEnvironments[i].er_iType;
    et.et_fSize = _aerEnvironments[i].er_fSize;
  }
  // The function goes in as a bare pointer, so nothing checks it against the declaration text; the
  // two must be kept in agreement by hand.
  _pShell->DeclareSymbol("user void MakeWorldStatistics(void);", (void *)&MakeWorldStatistics);
  _pShell->DeclareSymbol("user void ReoptimizeAllBrushes(void);", (void *)&ReoptimizeAllBrushes);
  _pShell->DeclareSymbol("user void DoLevelSafetyChecks(void);", (void *)&DoLevelSafetyChecks);
}

void CWorldBase_WorldAnimationHook(CWorld *pwo) {
  CWorld &wo = *pwo;
  // The interpolated time lets textures move between ticks, and the wrap at 600 keeps the value
  // small enough for a FLOAT to hold fine steps.
  const FLOAT t = FLOAT(std::fmod(_pTimer->GetLerpedCurrentTick(), 600.0f));
  // Tables shorter than the initialisation hook makes are left alone.
  if ((INDEX)wo.wo_attTextureTransformations.size() >= (INDEX)ARRAYCOUNT(_astrTransformations)) {
    auto md = [&](INDEX i) -> CMappingDefinition & {
      return wo.wo_attTextureTransformations[(size_t)i].tt_mdTransformation;
    };
    // Each entry is twice as fast as the one before, from 0.125 per second at entry 1 to 8 at
    // entry 7.
    for (INDEX i = 0; i < 7; i++)
      md(TT_SCROLL_RIGHT + i).md_fUOffset = t * 0.125f * FLOAT(1 << i);
    // The same doubling along V, reaching 32 per second at the ninth entry.
    for (INDEX i = 0; i < 9; i++)
      md(TT_SCROLL_DOWN + i).md_fVOffset = t * 0.125f * FLOAT(1 << i);
    for (INDEX i = 0; i < 9; i++) {
      // From 8 degrees per second up to 2048.
      const FLOAT fRate = 8.0f * FLOAT(1 << i);
      CMappingDefinitionUI mdui;
      // Both axes get the same angle, so the texture turns without being skewed.
      mdui.mdui_aURotation = mdui.mdui_aVRotation = t * fRate;
      md(TT_ROTATE_LEFT + i).FromUI(mdui);
      mdui.mdui_aURotation = mdui.mdui_aVRotation = -t * fRate;
      md(TT_ROTATE_RIGHT + i).FromUI(mdui);
    }
    // Each row holds the U rate in degrees per second, the U divisor, then the V rate and divisor.
    // A smaller divisor means a wider swing: the first row moves U by up to 1/30, the last by up
    // to 1.
    const FLOAT afWater[5][4] = {
        {22, 30, 26, 35}, {32, 10, 22, 15}, {15, 7, 25, 8}, {32, 3, 22, 3}, {15, 1, 25, 1}};
    for (INDEX i = 0; i < 5; i++) {
      const FLOAT *af = afWater[i];
      md(TT_WATER + i).md_fUOffset = Sin(af[0] * t) / af[1];
      md(TT_WATER + i).md_fVOffset = Cos(af[2] * t) / af[3];
    }
  }
  if ((INDEX)wo.wo_atbTextureBlendings.size() < (INDEX)ARRAYCOUNT(_abrBlendings)) return;
  auto col = [&](INDEX i) -> COLOR & { return wo.wo_atbTextureBlendings[(size_t)i].tb_colMultiply; };
  // The absolute value makes one pulse a second: 0 at the whole second, 1 at the half.
  const FLOAT fPulse = Abs(Sin(180.0f * t));
  const ULONG ulPulse = ULONG(fPulse * 255.0f);
  col(TB_PULSATING) = Grey(ulPulse);
  col(TB_PULSATING + 1) = WhiteAlpha(ulPulse);
  col(TB_PULSATING + 2) = Grey(ulPulse);
  // This one swings between half and full, so its alpha runs from 127 to 255 and never vanishes.
  col(TB_PULSATING + 3) = WhiteAlpha(ULONG((0.5f + 0.5f * fPulse) * 255.0f));

  CWorldSettingsController *penWSC = GetWSC(wo.GetBackgroundViewer());
  // The pulsating colours above need no controller and are already set; everything below does.
  if (penWSC == nullptr) return;
  const FLOAT fStorm = penWSC->GetStormFactor();
  col(TB_WSC_BLEND) = LerpColor(penWSC->m_colBlendStart, penWSC->m_colBlendStop, fStorm);
  COLOR colShade = LerpColor(penWSC->m_colShadeStart, penWSC->m_colShadeStop, fStorm);
  // A start time of -1 means there is no lightning, and the shade is then the storm colour alone.
  if (penWSC->m_tmLightningStart != -1.0f) {
    _aoLightning.ao_tmAnimStart = penWSC->m_tmLightningStart;
    const ULONG ulPower = ULONG(SLONG(penWSC->m_fLightningPower * 255.0f)) & 0xFFUL;
    // The animation's colour is scaled by the power and added, so a flash can only brighten the
    // shade. A power of 0.5 scales by 127 out of 255.
    colShade = AddColors(colShade, MulColors(_aoLightning.GetFrameColor(), Grey(ulPower)));
  }
  col(TB_WSC_SHADE) = colShade;
  // The disappear time lies so far ahead that these plates in effect only fade in, and they don't
  // pulse.
  AnimatePlateBlending(wo, TB_PLATES_APPEAR, penWSC->m_tmPyramidPlatesAppear, 1000000.0f, false);
  // Each pair is the appear time, then the disappear time, in the order AnimatePlateBlending takes
  // them.
  const TIME atmPlates[4][2] = {{penWSC->m_tmActivatedPlate1, penWSC->m_tmDeactivatedPlate1},
                                {penWSC->m_tmActivatedPlate2, penWSC->m_tmDeactivatedPlate2},
                                {penWSC->m_tmActivatedPlate3, penWSC->m_tmDeactivatedPlate3},
                                {penWSC->m_tmActivatedPlate4, penWSC->m_tmDeactivatedPlate4}};
  for (INDEX i = 0; i < 4; i++)
    AnimatePlateBlending(wo, TB_ACTIVATED_PLATE + i, atmPlates[i][0], atmPlates[i][1], true);
  AnimateMorphRoomBlending(wo, TB_MORPH_ROOM, penWSC->m_tmPyramidMorphRoomActivated);
}
