#pragma once
#include <Engine/Models/ModelObject.h>

#include <vector>

// One element of a lens flare: a texture placed along the axis from the light through the screen centre.
class ENGINE_API COneLensFlare {
public:
  CTextureObject olf_toTexture;
  // Position on the flare axis: 0 at the light, 1 at the screen centre.
  FLOAT olf_fPosition = 0.0f;
  // Size across and down as fractions of the screen width.
  FLOAT olf_fSizeAcross = 0.0f;
  FLOAT olf_fSizeDown = 0.0f;
  // How the element brightens and fades with the light's visibility.
  FLOAT olf_fTuning1 = 0.0f;
  FLOAT olf_fTuning2 = 0.0f;
  FLOAT olf_fTuning3 = 0.0f;
  // Degrees the element turns as the light crosses the screen.
  FLOAT olf_fRotationFactor = 0.0f;
  ULONG olf_ulFlags = 0;
};

// Flare element flags.
#define OLF_ATLIGHT (1UL << 0)
#define OLF_REFLECTION (1UL << 1)
#define OLF_FADEWITHDISTANCE (1UL << 2)

// A kind of lens flare a light source points at: its elements and how strongly it glares the screen.
class ENGINE_API CLensFlareType {
public:
  std::vector<COneLensFlare> lft_aolfFlares;
  // Glare: none unless set (a size of 0 glares nothing).
  FLOAT lft_fGlareSize = 0.0f;
  FLOAT lft_fGlareIntensity = 0.0f;
  FLOAT lft_fGlareCompression = 1.0f;
  FLOAT lft_fGlareDesaturation = 0.0f;

  CLensFlareType() = default;
  CLensFlareType(const CLensFlareType &) = delete;
  CLensFlareType &operator=(const CLensFlareType &) = delete;

  // Makes the element list hold ctFlares default elements, in place of what it held.
  void NewFlares(INDEX ctFlares) { lft_aolfFlares = std::vector<COneLensFlare>((size_t)ctFlares); }
  void ClearFlares() { lft_aolfFlares.clear(); }
  INDEX FlaresCount() const { return (INDEX)lft_aolfFlares.size(); }
  COneLensFlare &Flare(INDEX i) { return lft_aolfFlares.at((size_t)i); }
  const COneLensFlare &Flare(INDEX i) const { return lft_aolfFlares.at((size_t)i); }
};
