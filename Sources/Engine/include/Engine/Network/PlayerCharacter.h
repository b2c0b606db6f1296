#pragma once
#include <Engine/Base/CTString.h>

// Bits of the settings flags word.
#define PSF_HIDEWEAPON (1UL << 0)
#define PSF_THIRDPERSONSTART (1UL << 1)
#define PSF_NOVOICEMESSAGES (1UL << 2)
#define PSF_SAVEATCHECKPOINTS (1UL << 3)
#define PSF_SINGLECLICKUSE (1UL << 4)
#define PSF_PREDICTLOCALVIEW (1UL << 5)
#define PSF_NOSWAY (1UL << 6)

// A player's own choices, kept as raw bytes inside the character so that every machine sees the same block.
struct ENGINE_API CPlayerSettings {
  static constexpr INDEX ModelNameLength = 16;
  // The model configuration's name, padded with zero bytes; a name of 16 characters has no terminator.
  char ps_achModelFile[ModelNameLength];
  SBYTE ps_iWeaponAutoSelect;
  SBYTE ps_iCrossHairType;
  UBYTE ps_aubUnused[2];
  ULONG ps_ulFlags;

  CTString GetModelName() const;
  // Longer names are cut to 16 characters.
  void SetModelName(const CTString &strName);
};

// Who a player is: identity, name, team and the settings block. The settings start at byte 24, where the
// library reads them.
class ENGINE_API CPlayerCharacter {
public:
  static constexpr INDEX GUIDSize = 16;
  static constexpr INDEX SettingsOffset = 24;
  static constexpr INDEX SettingsSize = 32;

  UBYTE pc_aubGUID[GUIDSize];
  // Keeps the settings block at its offset.
  UBYTE pc_aubUnused[SettingsOffset - GUIDSize];
  alignas(4) UBYTE pc_aubAppearance[SettingsSize];
  CTString pc_strName;
  CTString pc_strTeam;

  CPlayerCharacter();
  // The identity is made from the two texts, so the same name and team give the same character.
  CPlayerCharacter(const CTString &strName, const CTString &strTeam);

  // Characters are the same player when their identities match; names may change during a game.
  bool operator==(const CPlayerCharacter &pc) const;
  // Name and team followed by "^r", so that the text after them loses their colour codes.
  CTString GetNameForPrinting() const;
  CTString GetTeamForPrinting() const;

  CPlayerSettings &GetSettings() { return *reinterpret_cast<CPlayerSettings *>(pc_aubAppearance); }
  const CPlayerSettings &GetSettings() const {
    return *reinterpret_cast<const CPlayerSettings *>(pc_aubAppearance);
  }
};

static_assert(sizeof(CPlayerSettings) <= CPlayerCharacter::SettingsSize, "settings outgrow their block");
