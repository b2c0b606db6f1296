// The player's class hooks: the console variables they declare, the shell's appearance function, the precache
// and the heads-up display's resources.
#include "Support/TestLibrary.h"
#include "player/Player.h"
#include "player/PlayerControls.h"
#include "player/PlayerHooks.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Shell.h>
#include <Engine/Base/Stream.h>
#include <Engine/Models/Resources.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Scans the shell's symbol list from the start and returns a copy of the first entry whose name
// matches, or nullopt when there is none. The copy is a snapshot: call this again after a shell
// command to see a changed value. Test the result before dereferencing it unless the symbol is
// known to exist.
std::optional<CShellSymbolInfo> Info(const char *strName) {
  for (const CShellSymbolInfo &ssi : _pShell->GetSymbols()) {
    if (ssi.ssi_strName == strName) return ssi;
  }
  return std::nullopt;
}

// One-letter aliases keep each table row on a single line. They combine with |, and a plain 0 in a
// row means that the variable carries no flags at all.
constexpr ULONG P = SSF_PERSISTENT;
constexpr ULONG U = SSF_USER;
constexpr ULONG C = SSF_CONST;

struct SymbolCase {
  const char *strName;
  const char *strType;
  ULONG ulFlags;
  // 0 marks a scalar; an array gives its element count, such as 17 for the recoil tables.
  INDEX ctArray;
  // Compared as text with the value the shell reports, so write it as the shell prints it: "0.5",
  // not "0.50". Null skips the comparison, as the array rows do.
  const char *strDefault;
};

// Every variable the hook declares besides the control block's buttons, with its default.
const SymbolCase _ascPlayer[] = {
    {"ctl_tmComputerDoubleClick", "FLOAT", P | U, 0, "0.5"},
    {"ctl_fButtonRotationSpeedH", "FLOAT", P | U, 0, "300"},
    {"ctl_fButtonRotationSpeedP", "FLOAT", P | U, 0, "150"},
    {"ctl_fButtonRotationSpeedB", "FLOAT", P | U, 0, "150"},
    {"ctl_fAxisStrafingModifier", "FLOAT", P | U, 0, "1"},
    {"plr_fSwimSoundDelay", "FLOAT", U, 0, "0.8"},
    {"plr_fDiveSoundDelay", "FLOAT", U, 0, "1.6"},
    {"plr_fWalkSoundDelay", "FLOAT", U, 0, "0.5"},
    {"plr_fRunSoundDelay", "FLOAT", U, 0, "0.3"},
    {"cli_fPredictPlayersRange", "FLOAT", P | U, 0, "0"},
    {"cli_fPredictItemsRange", "FLOAT", P | U, 0, "3"},
    {"cli_tmPredictFoe", "FLOAT", P | U, 0, "10"},
    {"cli_tmPredictAlly", "FLOAT", P | U, 0, "10"},
    {"cli_tmPredictEnemy", "FLOAT", P | U, 0, "10"},
    {"hud_bShowAll", "INDEX", 0, 0, "1"},
    {"hud_bShowInfo", "INDEX", U, 0, "1"},
    {"hud_bShowLatency", "INDEX", P | U, 0, "0"},
    {"hud_iShowPlayers", "INDEX", P | U, 0, "-1"},
    {"hud_iSortPlayers", "INDEX", P | U, 0, "-1"},
    {"hud_bShowWeapon", "INDEX", P | U, 0, "1"},
    {"hud_bShowMessages", "INDEX", P | U, 0, "1"},
    {"hud_bShowMatchInfo", "INDEX", P | U, 0, "1"},
    {"hud_fScaling", "FLOAT", P | U, 0, "1"},
    {"hud_fOpacity", "FLOAT", P | U, 0, "0.9"},
    {"hud_tmWeaponsOnScreen", "FLOAT", P | U, 0, "3"},
    {"hud_tmLatencySnapshot", "FLOAT", P | U, 0, "1"},
    {"net_tmLatencyAvg", "FLOAT", U | C, 0, "0"},
    {"plr_fBreathingStrength", "FLOAT", P | U, 0, "0"},
    {"cht_bKillFinalBoss", "INDEX", 0, 0, "0"},
    {"cht_bDebugFinalBoss", "INDEX", 0, 0, "0"},
    {"cht_bDumpFinalBossData", "INDEX", 0, 0, "0"},
    {"cht_bDebugFinalBossAnimations", "INDEX", 0, 0, "0"},
    {"cht_bDumpPlayerShading", "INDEX", 0, 0, "0"},
    {"hud_bDumpStateStack", "INDEX", 0, 0, "0"},
    {"wpn_fRecoilSpeed", "FLOAT", P | U, 17, nullptr},
    {"wpn_fRecoilLimit", "FLOAT", P | U, 17, nullptr},
    {"wpn_fRecoilDampUp", "FLOAT", P | U, 17, nullptr},
    {"wpn_fRecoilDampDn", "FLOAT", P | U, 17, nullptr},
    {"wpn_fRecoilOffset", "FLOAT", P | U, 17, nullptr},
    {"wpn_fRecoilFactorP", "FLOAT", P | U, 17, nullptr},
    {"wpn_fRecoilFactorZ", "FLOAT", P | U, 17, nullptr},
    {"cht_bGod", "INDEX", U, 0, "0"},
    {"cht_bFly", "INDEX", U, 0, "0"},
    {"cht_bGhost", "INDEX", U, 0, "0"},
    {"cht_bInvisible", "INDEX", U, 0, "0"},
    {"cht_bGiveAll", "INDEX", U, 0, "0"},
    {"cht_bKillAll", "INDEX", U, 0, "0"},
    {"cht_bOpen", "INDEX", U, 0, "0"},
    {"cht_bAllMessages", "INDEX", U, 0, "0"},
    {"cht_bRefresh", "INDEX", U, 0, "0"},
    {"cht_iGoToMarker", "INDEX", U, 0, "-1"},
    {"cht_fTranslationMultiplier", "FLOAT", U, 0, "1"},
    {"cht_bEnable", "INDEX", 0, 0, "0"},
    {"plr_fFOV", "FLOAT", P | U, 0, "90"},
    {"plr_fFrontClipDistance", "FLOAT", P | U, 0, "0.25"},
    {"plr_bRenderPicked", "INDEX", P | U, 0, "0"},
    {"plr_bRenderPickedParticles", "INDEX", P | U, 0, "0"},
    {"plr_bOnlyTarro", "INDEX", P | U, 0, "0"},
    {"ent_bReportBrokenChains", "INDEX", P | U, 0, "0"},
    {"ent_tmZedovaIn", "FLOAT", P | U, 0, "0.5"},
    {"ent_tmZedovaOut", "FLOAT", P | U, 0, "0.75"},
    {"ent_tmZedovaFade", "FLOAT", P | U, 0, "0.5"},
    {"gfx_fEnvParticlesDensity", "FLOAT", P | U, 0, "1"},
    {"gfx_fEnvParticlesRange", "FLOAT", P | U, 0, "1"},
};

using HooksTest = LibraryTest;

// The loop runs from the table to the shell, so a newly declared variable is covered only once it
// has a row here. The defaults are read from live variables, which is why a test that changes one
// has to put it back.
TEST_F(HooksTest, PlayerVariablesAreDeclaredWithTheirFlagsAndDefaults) {
  for (const SymbolCase &sc : _ascPlayer) {
    const std::optional<CShellSymbolInfo> ossi = Info(sc.strName);
    // Has to be an ASSERT: the checks below dereference the optional, which is undefined behaviour
    // when it is empty.
    ASSERT_TRUE(ossi.has_value()) << sc.strName;
    EXPECT_TRUE(ossi->ssi_bDeclared) << sc.strName;
    EXPECT_EQ(ossi->ssi_strType, sc.strType) << sc.strName;
    // Exact equality, so an extra flag fails as surely as a missing one.
    EXPECT_EQ(ossi->ssi_ulFlags, sc.ulFlags) << sc.strName;
    EXPECT_EQ(ossi->ssi_ctArray, sc.ctArray) << sc.strName;
    if (sc.strDefault != nullptr) {
      EXPECT_EQ(ossi->ssi_strValue, sc.strDefault) << sc.strName;
    }
  }
}

TEST_F(HooksTest, ControlButtonsAreUserVariablesInsideTheBlock) {
  struct Case {
    const char *strName;
    const INDEX *piValue;
  };
  const ControlState &cs = _ctlControlState;
  // Pairs a console name with the address of the field it should drive. The write goes in by name
  // and the read comes back through the pointer, so a name bound to the wrong field shows up.
  const Case acase[] = {
      {"ctl_bMoveForward", &cs.ctl_bMoveForward},
      {"ctl_bTurnBankingRight", &cs.ctl_bTurnBankingRight},
      {"ctl_bLookBankingRight", &cs.ctl_bLookBankingRight},
      {"ctl_bWeaponFlip", &cs.ctl_bWeaponFlip},
      {"ctl_bUseOrComputer", &cs.ctl_bUseOrComputer},
      {"ctl_b3rdPersonView", &cs.ctl_b3rdPersonView},
      {"ctl_bFireBomb", &cs.ctl_bFireBomb},
      {"ctl_bSelectWeapon[30]", &cs.ctl_bSelectWeapon[30]},
  };
  for (const Case &c : acase) {
    // Builds statements such as "ctl_bMoveForward = 1;". The array entry works the same way
    // because its name already contains the index: "ctl_bSelectWeapon[30] = 1;".
    _pShell->Execute(CTString(c.strName) + " = 1;");
    EXPECT_EQ(*c.piValue, 1) << c.strName;
  }
  // With 31 elements the valid indices are 0 to 30, so the entry written above is the last one.
  EXPECT_EQ(Info("ctl_bSelectWeapon")->ssi_ctArray, 31);
  EXPECT_EQ(Info("ctl_bFire")->ssi_ulFlags, SSF_USER);
  // The remembered use-or-computer word is the block's own, not a variable.
  EXPECT_FALSE(_pShell->HasSymbol("ctl_bUseOrComputerLast"));

  // A second class initialisation starts from a zeroed block again.
  CPlayer_ClassInitHook();
  // The loop above left ones in the block, so the zeroes found here must come from the second hook
  // call. Going byte by byte also covers fields that have no console name.
  const UBYTE *pub = reinterpret_cast<const UBYTE *>(&cs);
  for (size_t i = 0; i < sizeof(ControlState); i++)
    ASSERT_EQ(pub[i], 0) << i;
}

TEST_F(HooksTest, OnlyPersistentVariablesAreSavedAndTheyLoadBack) {
  CTMemoryStream strm;
  hud_fOpacity = 0.25f;
  cht_bGod = 1;
  wpn_fRecoilSpeed[2] = 1.5f;
  _pShell->SavePersistentSymbols_t(strm);
  // Overwrite the saved values before loading; otherwise a load that did nothing would still pass.
  hud_fOpacity = 0.9f;
  cht_bGod = 0;
  wpn_fRecoilSpeed[2] = 0.0f;
  const CTString strSaved(std::string(strm.GetBytes().begin(), strm.GetBytes().end()));
  EXPECT_NE(strSaved.str_String.find("hud_fOpacity = 0.25;"), std::string::npos);
  // This variable was not touched here, so it shows that persistent values are written even when
  // they still hold their default.
  EXPECT_NE(strSaved.str_String.find("ctl_fButtonRotationSpeedH = 300;"), std::string::npos);
  EXPECT_EQ(strSaved.str_String.find("cht_bGod"), std::string::npos);
  EXPECT_EQ(strSaved.str_String.find("ctl_bFire"), std::string::npos);
  // Saving left the position at the end of the stream; without the rewind, loading would find
  // nothing to read.
  strm.SetPos_t(0);
  _pShell->LoadPersistentSymbols(strm);
  EXPECT_FLOAT_EQ(hud_fOpacity, 0.25f);
  EXPECT_FLOAT_EQ(wpn_fRecoilSpeed[2], 1.5f);
  // Still the 0 assigned after saving: the 1 it held during the save was not written, so loading
  // cannot bring it back.
  EXPECT_EQ(cht_bGod, 0);
  // Back to the default that the variable table expects.
  hud_fOpacity = 0.9f;
  wpn_fRecoilSpeed[2] = 0.0f;
}

TEST_F(HooksTest, ConstantLatencyCannotBeSetFromTheConsole) {
  _pShell->Execute("net_tmLatencyAvg = 3;");
  EXPECT_FLOAT_EQ(net_tmLatencyAvg, 0.0f);
}

TEST_F(HooksTest, ShellAppearanceTakesHandlesNotAddresses) {
  const std::optional<CShellSymbolInfo> ossi = Info("SetPlayerAppearance");
  ASSERT_TRUE(ossi.has_value());
  EXPECT_TRUE(ossi->ssi_bFunction);
  // The signature is reported as text: the return type, then the four argument types.
  EXPECT_EQ(ossi->ssi_strType, "INDEX(INDEX, INDEX, INDEX, INDEX)");
  // Numbers that name nothing, as an address would, are refused without touching memory.
  EXPECT_EQ(SetPlayerAppearance_Shell(0x7ffd1234, -1, 0, 0), 0);
  // The same refusal by way of the console. No result is inspected; the point is that the call
  // returns.
  _pShell->Execute("SetPlayerAppearance(12345678, 0, 12345678, 1);");

  CModelObject mo;
  const INDEX iHandle = RegisterAppearanceModel(mo);
  EXPECT_GT(iHandle, 0);
  // An empty player slot or an unknown name handle is refused too.
  EXPECT_EQ(SetPlayerAppearance_Shell(iHandle, 3, iHandle, 0), 0);
  // The model handle is valid here, and the name handle is one past the only handle this test
  // registered.
  EXPECT_EQ(SetPlayerAppearance_Shell(iHandle, -1, iHandle + 1, 0), 0);
  // The model is a local variable, so its handle is given up before it goes out of scope. Looking
  // the handle up afterwards yields an empty name.
  UnregisterAppearanceModel(iHandle);
  EXPECT_EQ(GetAppearanceName(iHandle), "");
}

TEST_F(HooksTest, PrecacheNamesOnlyComponentsThePlayerHas) {
  // Drop warnings left by earlier work, so that those found below come from the precache.
  _pConsole->Clear();
  CPlayer_Precache();
  // Only warnings that mention a component count as failures; others are tolerated.
  for (const CTString &str : _pConsole->con_astrWarnings) {
    EXPECT_EQ(str.str_String.find("component"), std::string::npos) << str;
  }
}

// A data folder of its own that holds the heads-up display's files.
class HudResourcesTest : public LibraryTest {
protected:
  std::filesystem::path m_pathRoot;
  CTString m_strOldRoot;
  void SetUp() override {
    LibraryTest::SetUp();
    m_pathRoot = std::filesystem::temp_directory_path() /
                 ("vardex_hud_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an interrupted run left under the same name.
    std::filesystem::remove_all(m_pathRoot);
    // Empty files are enough for the textures to load. The font is not created here, so each test
    // writes its own.
    for (const char *strFile : HudTextureFiles)
      Write(CTFileName(strFile, MARKER_LENGTH), "");
    m_strOldRoot = _pFileSystem->GetRoot();
    _pFileSystem->SetRoot(m_pathRoot.string());
  }
  void TearDown() override {
    // Loaded textures stay in the engine's stock while the HUD holds them; let the next test read files
    // again.
    for (INDEX i = 0; i < HudTextureCount; i++)
      GetHudTexture(i).SetData(nullptr);
    // Point the engine back at its old root before the temporary folder disappears.
    _pFileSystem->SetRoot(m_strOldRoot);
    std::filesystem::remove_all(m_pathRoot);
  }
  // Takes an engine name with backslashes and creates the file below the temporary root:
  // "Fonts\\Numbers3.fnt" ends up as Fonts/Numbers3.fnt. Missing folders are created, and an
  // existing file is replaced, which lets a test swap contents midway.
  void Write(const CTFileName &fnm, const char *strText) const {
    std::string strPath = fnm.str_String;
    for (char &ch : strPath)
      ch = ch == '\\' ? '/' : ch;
    const std::filesystem::path path = m_pathRoot / strPath;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    std::ofstream(path) << strText;
  }
  // Turns the outcome of a load into a string: empty for success, otherwise the fatal error's
  // text. Exceptions of other types pass through and fail the test.
  static CTString FatalMessage() {
    try {
      LoadHudResources();
    } catch (const CFatalError &fe) {
      return fe.fe_strMessage;
    }
    return "";
  }
};

TEST_F(HudResourcesTest, FontAndTexturesLoadInOrderAndAreForced) {
  Write("Fonts\\Numbers3.fnt", "CharWidth 20\n");
  EXPECT_EQ(FatalMessage(), "");
  EXPECT_EQ(GetHudFont().GetWidth(), 20);
  // The order is checked at both ends of the list, the first and the last texture.
  EXPECT_EQ(GetHudTexture(0).GetName(), "TexturesZT\\Interface\\HSuper.tex");
  EXPECT_EQ(GetHudTexture(HudTextureCount - 1).GetName(), "Textures\\Interface\\Tile.tex");
  for (INDEX i = 0; i < HudTextureCount; i++)
    EXPECT_EQ(GetHudTexture(i).GetData()->td_ulForcedFlags & 0x40, 0x40u);
}

TEST_F(HudResourcesTest, AResourceThatCannotBeLoadedIsFatalWithTheEnginesText) {
  Write("Fonts\\Numbers3.fnt", "CharWidth 20\n");
  // The path is given in host form because it goes straight to the file system, while the expected
  // message below carries the engine's backslashes.
  std::filesystem::remove(m_pathRoot / "TexturesZT/Interface/WLaser.tex");
  EXPECT_EQ(FatalMessage(), "Cannot open file 'TexturesZT\\Interface\\WLaser.tex'");

  // Restore the texture first, so that the font is the only thing left to fail.
  Write("TexturesZT\\Interface\\WLaser.tex", "");
  // The first line is valid and the second has a word where a number belongs, hence the "(2)" in
  // the message.
  Write("Fonts\\Numbers3.fnt", "CharWidth 20\nCharHeight tall\n");
  EXPECT_EQ(FatalMessage(), "Fonts\\Numbers3.fnt(2): expected 'CharHeight' followed by one whole number");
}

} // namespace
