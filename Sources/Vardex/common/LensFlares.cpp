/*
 * Keeps a fixed array of flare types and fills it from a constant table of textures, positions and
 * sizes. SetupLensFlareTypes walks the table and SetupType copies each row into the array slot its
 * index names, loading textures on the way. Lights then ask LensFlareForLight, which hands out a
 * slot only while it holds flares. Releasing empties the slots but leaves the array in place, so a
 * pointer to a slot keeps its address throughout.
 */
#include "common/LensFlares.h"

#include <Engine/Base/CTFileName.h>
#include <Engine/Base/Console.h>

#include <vector>

namespace {

// Indexed by LensFlareIndex. A slot without flares counts as unavailable to lights, so emptiness
// is the only state mark needed.
CLensFlareType _alftTypes[LFI_COUNT];

constexpr const char *FlareFolder = "Textures\\Effects\\Flares\\";
// The element at the light turns with the light's place on screen; reflections along the axis do not, and
// fade with distance.
constexpr ULONG FlagsAtLight = OLF_ATLIGHT;
constexpr ULONG FlagsReflection = OLF_REFLECTION | OLF_FADEWITHDISTANCE;
// Used as the rotation factor of the one-element types and of LFI_STANDARD_REFLECTIONS. The blue
// and white stars with reflections pass 0 for their element at the light instead.
constexpr FLOAT RotationAtLight = 180.0f;

// One textured element of a flare. The table fills it by position, so a change in field order must
// be matched in Single, Reflection and the rows written out in full.
struct FlareElement {
  // Path below FlareFolder, starting with the numbered subfolder, as in 13\Flare13.tex.
  const char *fe_strTexture;
  // Place along the flare axis: 0 for the elements at the light, and from about -0.92 to 2.8 for
  // the reflections.
  FLOAT fe_fPosition;
  // One size serves both directions, so elements are set up equally large across and down. For
  // example, 22/320 gives 0.06875.
  FLOAT fe_fSize;
  FLOAT fe_fTuning1;
  FLOAT fe_fTuning2;
  FLOAT fe_fTuning3;
  FLOAT fe_fRotation;
  ULONG fe_ulFlags;
};

struct FlareType {
  // The slot to fill. It is the index, not the row's place in the table, that decides where a type
  // is stored.
  LensFlareIndex ft_iType;
  bool ft_bGlare;
  std::vector<FlareElement> ft_afeElements;
};

// A one-element type: its element at the light.
FlareType Single(LensFlareIndex iType, bool bGlare, const char *strTexture, FLOAT fSize, FLOAT fTuning1,
                 FLOAT fTuning2, FLOAT fTuning3) {
  return {iType,
          bGlare,
          {{strTexture, 0.0f, fSize, fTuning1, fTuning2, fTuning3, RotationAtLight, FlagsAtLight}}};
}
// A reflection along the flare axis.
FlareElement Reflection(const char *strTexture, FLOAT fPosition, FLOAT fSize) {
  // Reflections share their tuning values and have no rotation, so only texture, position and size
  // vary between them.
  return {strTexture, fPosition, fSize, 7.0f, 0.5f, 5.0f, 0.0f, FlagsReflection};
}

const std::vector<FlareType> &FlareTypes() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<FlareType> aft = {
      Single(LFI_WHITE_GLOW_FAR, false, "13\\Flare13.tex", 0.0625f, 7.0f, 0.5f, 128.0f),
      Single(LFI_FLARE12_FAR, false, "12\\Flare12.tex", 1.0f / 12.0f, 7.0f, 0.5f, 128.0f),
      Single(LFI_SPACE_SHIP_WINDOW, false, "05\\Flare09.tex", 0.1f, 1.0f, 0.0f, 10.0f),
      Single(LFI_YELLOW_BUBBLE, true, "10\\FlareYellowBubble.tex", 0.1f, 7.0f, 0.5f, 10.0f),
      Single(LFI_WHITE_BUBBLE, true, "09\\FlareWhiteBubble.tex", 0.2f, 7.0f, 0.5f, 10.0f),
      Single(LFI_POWER, true, "08\\FlarePower.tex", 0.2f, 7.0f, 0.5f, 10.0f),
      {LFI_BLUE_STAR_BLUE_REFLECTIONS,
       true,
       {{"07\\BlueStarManyStreaks.tex", 0.0f, 0.4f, 7.0f, 0.5f, 5.0f, 0.0f, FlagsAtLight},
        Reflection("07\\BlueGlow.tex", -0.5f, 0.05f),
        Reflection("07\\BluePentagram.tex", -0.25f, 0.03f),
        Reflection("07\\GreenGlow.tex", -0.05f, 0.04f),
        Reflection("07\\GreenGlow.tex", 0.3f, 0.02f),
        Reflection("07\\BluePentagram.tex", 0.5f, 0.05f),
        Reflection("07\\DarkBluePentagram.tex", 0.8f, 0.04f),
        Reflection("07\\LittleBluePentagram.tex", 1.2f, 0.02f),
        Reflection("07\\MagentaPentagram.tex", 1.13f, 0.08f),
        Reflection("07\\DarkBluePentagram.tex", 1.24f, 0.03f),
        Reflection("07\\BlueGlow.tex", 1.4f, 0.06f),
        Reflection("07\\GreenGlow.tex", 1.5f, 0.02f),
        Reflection("07\\BluePentagram.tex", 1.64f, 0.05f),
        Reflection("07\\LittleBluePentagram.tex", 1.7f, 0.05f),
        Reflection("07\\BluePentagram.tex", 1.8f, 0.06f),
        Reflection("07\\MagentaPentagram.tex", 2.0f, 0.01f),
        Reflection("07\\BlueGlow.tex", 2.0f, 0.06f),
        Reflection("07\\MagentaPentagram.tex", 2.0f, 0.02f),
        Reflection("07\\GreenGlow.tex", 2.1f, 0.015f),
        Reflection("07\\BluePentagram.tex", 2.4f, 0.05f),
        Reflection("07\\DarkBluePentagram.tex", 2.8f, 0.03f)}},
      // Positions in 132ths of the axis, sizes in 320ths of the screen.
      {LFI_WHITE_STAR_RED_REFLECTIONS,
       true,
       {{"06\\WhiteStarManyStreaks.tex", 0.0f, 0.20625f, 7.0f, 0.5f, 5.0f, 0.0f, FlagsAtLight},
        Reflection("06\\DarkRedPentagram.tex", -122.0f / 132.0f, 22.0f / 320.0f),
        Reflection("06\\LillaPentagram.tex", 38.0f / 132.0f, 9.5f / 320.0f),
        Reflection("06\\MagentaPentagram.tex", 58.0f / 132.0f, 16.0f / 320.0f),
        Reflection("06\\MagentaGlow.tex", 201.0f / 132.0f, 3.0f / 320.0f),
        Reflection("06\\DarkRedPentagram.tex", 257.0f / 132.0f, 22.0f / 320.0f),
        Reflection("06\\MagentaGlow.tex", 259.0f / 132.0f, 16.0f / 320.0f),
        Reflection("06\\DarkRedPentagram.tex", 143.0f / 132.0f, 22.0f / 320.0f),
        Reflection("06\\DarkRedPentagram.tex", 211.0f / 132.0f, 22.0f / 320.0f),
        Reflection("06\\DarkRedPentagram.tex", 221.0f / 132.0f, 22.0f / 320.0f),
        Reflection("06\\DarkRedPentagram.tex", -17.0f / 132.0f, 10.0f / 320.0f),
        Reflection("06\\BrownPentagram.tex", 4.0f / 132.0f, 7.0f / 320.0f)}},
      Single(LFI_WHITE_STAR_RED_RING_STREAKS, true, "05\\Flare09.tex", 0.2f, 7.0f, 0.5f, 5.0f),
      Single(LFI_WHITE_GLOW_STAR_NO_GLARE, false, "04\\Flare07.tex", 0.2f, 7.0f, 0.5f, 5.0f),
      Single(LFI_WHITE_GLOW_STAR, true, "04\\Flare07.tex", 0.2f, 7.0f, 0.5f, 5.0f),
      Single(LFI_WHITE_GLOW_STAR_RED_RING, true, "03\\Flare06.tex", 0.2f, 7.0f, 0.5f, 5.0f),
      Single(LFI_YELLOW_STAR_RED_RING_FAR, true, "02\\Flare05.tex", 1.0f / 12.0f, 0.25f, 0.5f, 128.0f),
      Single(LFI_YELLOW_STAR_RED_RING, true, "02\\Flare05.tex", 0.2f, 7.0f, 0.5f, 5.0f),
      {LFI_STANDARD_REFLECTIONS,
       true,
       {{"01\\WhiteRedRing2.tex", 0.0f, 1.36f, 7.0f, 0.5f, 5.0f, RotationAtLight, FlagsAtLight},
        Reflection("01\\WhiteRing.tex", -0.3f, 0.1f),
        Reflection("01\\BlueDisc.tex", 0.5f, 0.047f),
        Reflection("01\\BlueDisc.tex", 0.59f, 0.078f),
        Reflection("01\\BlueDiscWeak.tex", 0.55f, 0.15f),
        Reflection("01\\BrownDisc.tex", 0.8f, 0.05f),
        Reflection("01\\WhiteGradient.tex", 0.9f, 0.016f),
        Reflection("01\\WhiteGradient.tex", 1.29f, 0.027f),
        Reflection("01\\BrownDisc.tex", 1.5f, 0.05f),
        Reflection("01\\BrownDisc.tex", 1.43f, 0.11f),
        Reflection("01\\BrownRing.tex", 1.49f, 0.19f),
        Reflection("01\\BlueDisc.tex", 1.68f, 0.08f),
        Reflection("01\\BlueGradient.tex", 1.7f, 0.043f),
        Reflection("01\\GreenRing.tex", 2.04f, 0.27f),
        Reflection("01\\RainbowRing.tex", 2.35f, 0.53f)}},
      Single(LFI_STANDARD, true, "01\\WhiteRedRing2.tex", 0.2f, 7.0f, 0.5f, 5.0f),
  };
  return aft;
}

// Fills one type; a texture that does not load leaves it empty and says which.
void SetupType(const FlareType &ft) {
  CLensFlareType &lft = _alftTypes[ft.ft_iType];
  // The elements must exist before Flare(i) can reach them. The count comes from the row: 1 for a
  // Single, 21 for the blue star.
  lft.NewFlares((INDEX)ft.ft_afeElements.size());
  try {
    for (size_t i = 0; i < ft.ft_afeElements.size(); i++) {
      const FlareElement &fe = ft.ft_afeElements[i];
      COneLensFlare &olf = lft.Flare((INDEX)i);
      // Loading can throw, and the first failure ends the loop, leaving the remaining elements
      // unset.
      olf.olf_toTexture.SetData_t(CTFileName(CTString(FlareFolder) + fe.fe_strTexture));
      olf.olf_fPosition = fe.fe_fPosition;
      olf.olf_fRotationFactor = fe.fe_fRotation;
      olf.olf_fSizeAcross = fe.fe_fSize;
      olf.olf_fSizeDown = fe.fe_fSize;
      olf.olf_ulFlags = fe.fe_ulFlags;
      olf.olf_fTuning1 = fe.fe_fTuning1;
      olf.olf_fTuning2 = fe.fe_fTuning2;
      olf.olf_fTuning3 = fe.fe_fTuning3;
    }
  } catch (const CTString &strError) {
    WarningMessage("Lens flare type %d is left out: %s", (int)ft.ft_iType, strError.c_str());
    // Drops the elements already filled as well, so a type is either complete or empty and
    // LensFlareForLight returns none for it.
    lft.ClearFlares();
    return;
  }
  // Types without glare leave these four members untouched; those with glare all get the same
  // values.
  if (ft.ft_bGlare) {
    lft.lft_fGlareSize = 20.0f;
    lft.lft_fGlareIntensity = 0.3f;
    lft.lft_fGlareCompression = 1.0f;
    lft.lft_fGlareDesaturation = 0.8f;
  }
}

} // namespace

CLensFlareType *LensFlareTypeObject(INDEX iType) {
  // The range is tested before the array is indexed: -1 and 16 both give null, while 15 gives the
  // last slot.
  return iType >= 0 && iType < LFI_COUNT ? &_alftTypes[iType] : nullptr;
}

CLensFlareType *LensFlareForLight(INDEX iType) {
  CLensFlareType *plft = LensFlareTypeObject(iType);
  // The null test must come first, since an index out of range has no object to count flares on.
  return plft != nullptr && plft->FlaresCount() > 0 ? plft : nullptr;
}

void SetupLensFlareTypes() {
  const std::vector<FlareType> &aft = FlareTypes();
  // The rows stand in index order, so walking them backwards fills slot 15 first and slot 0 last.
  for (auto it = aft.rbegin(); it != aft.rend(); ++it)
    SetupType(*it);
}

void ReleaseLensFlareTypes() {
  // The loop ends when i drops to -1, so the counter must be signed.
  for (INDEX i = LFI_COUNT - 1; i >= 0; i--)
    _alftTypes[i].ClearFlares();
}
