// The weapons' class initialisation: view-model tables, static data, console variables, precache by bits.
#include "Support/TestLibrary.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Base/Shell.h>
#include <Engine/Models/Resources.h>

#include <optional>

namespace {

using WeaponsInitTest = LibraryTest;

TEST_F(WeaponsInitTest, ViewModelTablesHoldEachWeaponsPlacement) {
  struct Case {
    INDEX iWeapon;
    const FLOAT *afTable;
    FLOAT fValue;
  };
  const Case acase[] = {
      {0, WeaponViewX, 0.08f},       {0, WeaponViewHeading, 10.0f}, {0, WeaponViewFOV, 2.0f},
      {0, WeaponViewClip, 0.0f},     {1, WeaponViewZ, -0.44f},      {1, WeaponViewBanking, 6.0f},
      {1, WeaponViewFOV, 41.5f},     {3, WeaponViewY, -0.21f},      {5, WeaponViewZ, -0.364f},
      {6, WeaponViewX, 0.121f},      {7, WeaponViewFOV, 66.9f},     {8, WeaponViewFireX, -0.1f},
      {8, WeaponViewFireY, 0.11f},   {9, WeaponViewZ, -0.335001f},  {10, WeaponViewBanking, -1.0f},
      {11, WeaponViewHeading, 4.6f}, {11, WeaponViewPitch, 2.8f},   {11, WeaponViewFireY, 0.03f},
      {12, WeaponViewFireY, -0.4f},  {13, WeaponViewZ, -0.85f},     {13, WeaponViewBanking, -0.5f},
      {13, WeaponViewFOV, 23.0f},    {14, WeaponViewFireX, 0.25f},  {14, WeaponViewFireY, -0.5f},
      {14, WeaponViewClip, 0.1f},    {15, WeaponViewX, 0.0f},       {30, WeaponViewFOV, 0.0f},
  };
  for (const Case &c : acase)
    EXPECT_EQ(c.afTable[c.iWeapon], c.fValue) << c.iWeapon << " " << c.fValue;
  // The grenade launcher's depth is its own float, not the one nearest to -0.335.
  EXPECT_NE(WeaponViewZ[9], -0.335f);
}

TEST_F(WeaponsInitTest, StaticDataOfTheClass) {
  EXPECT_EQ(SniperZoomSteps[0], 4.0f);
  EXPECT_EQ(SniperZoomSteps[3], 53.1f);
  EXPECT_EQ(SniperZoomSteps[8], 6.0f);
  EXPECT_EQ(WeaponSelectionOrder[2], 10);
  EXPECT_EQ(WeaponSelectionOrder[12], 13);
  EXPECT_EQ(CrosshairFileNames[0], "Textures\\Interface\\Crosshairs\\Crosshair1.tex");
  EXPECT_EQ(CrosshairFileNames[6], "Textures\\Interface\\Crosshairs\\Crosshair7.tex");
}

TEST_F(WeaponsInitTest, ConsoleVariablesAreDeclaredWithTheirFlagsAndDefaults) {
  struct Case {
    const char *strName;
    ULONG ulFlags;
    const char *strDefault;
  };
  const Case acase[] = {
      {"wpn_iCurrent", SSF_USER, "0"},
      {"hud_bCrosshairFixed", SSF_PERSISTENT | SSF_USER, "0"},
      {"hud_bCrosshairColoring", SSF_PERSISTENT | SSF_USER, "1"},
      {"hud_fCrosshairScale", SSF_PERSISTENT | SSF_USER, "1"},
      {"hud_fCrosshairRatio", SSF_PERSISTENT | SSF_USER, "0.5"},
      {"hud_fCrosshairOpacity", SSF_PERSISTENT | SSF_USER, "1"},
      {"hud_bShowPlayerName", SSF_PERSISTENT | SSF_USER, "1"},
      {"hud_bShowCoords", SSF_PERSISTENT | SSF_USER, "0"},
      {"plr_tmSnoopingTime", SSF_PERSISTENT | SSF_USER, "1"},
      {"plr_tmSnoopingDelay", SSF_PERSISTENT | SSF_USER, "1"},
  };
  const std::vector<CShellSymbolInfo> assi = _pShell->GetSymbols();
  for (const Case &c : acase) {
    std::optional<CShellSymbolInfo> ossi;
    for (const CShellSymbolInfo &ssi : assi) {
      if (ssi.ssi_strName == c.strName) ossi = ssi;
    }
    ASSERT_TRUE(ossi.has_value()) << c.strName;
    EXPECT_TRUE(ossi->ssi_bDeclared) << c.strName;
    EXPECT_EQ(ossi->ssi_ulFlags, c.ulFlags) << c.strName;
    EXPECT_EQ(ossi->ssi_strValue, c.strDefault) << c.strName;
  }
  _pShell->Execute("wpn_iCurrent = 5;");
  EXPECT_EQ(wpn_iCurrent, 5);
  wpn_iCurrent = 0;
}

TEST_F(WeaponsInitTest, EveryPrecachedComponentBelongsToTheWeapons) {
  _pResourceStock->ClearPrecached();
  PrecacheWeaponsByBits(0);
  const INDEX ctShared = _pResourceStock->GetPrecachedCount();
  // Eleven textures and the flare model; the sound keeps nothing here. The animator adds what the body
  // carries always: a reflection texture, its flare model and texture, the item's model and texture, and the
  // ejected shells' two models and two textures. The bullet class brings the marks its hits leave: the
  // stains' three models and five textures, the blood spill's model and ten textures, the trail's model and
  // texture.
  EXPECT_EQ(ctShared, 12 + 5 + 4 + 20);
  // The double colt's own bit has nothing to precache; the colt's brings four models and three textures, and
  // the colt the body carries.
  PrecacheWeaponsByBits(0x4);
  EXPECT_EQ(_pResourceStock->GetPrecachedCount(), ctShared);
  PrecacheWeaponsByBits(0x2);
  EXPECT_EQ(_pResourceStock->GetPrecachedCount(), ctShared + 8);
  _pConsole->Clear();
  PrecacheWeaponsByBits(0x3FFF);
  for (const CTString &str : _pConsole->con_astrWarnings) {
    EXPECT_EQ(str.str_String.find("component"), std::string::npos) << str;
  }
  _pResourceStock->ClearPrecached();
}

} // namespace
