// The world base's class and world hooks: the tables a world gets, the commands it declares, what the
// animation moves at chosen times, and the loads of the class start with their fatal messages.
#include "LevelFixture.h"
#include "Support/TestLibrary.h"
#include "level/WorldBase.h"
#include "presentation/BackgroundViewer.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Shell.h>
#include <Engine/Base/Stream.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class WorldBaseHooksTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override {
    LibraryTest::SetUp();
    CWorldBase_WorldInitHook(&wo);
  }
  void TearDown() override {
    _pTimer->tm_CurrentTick = 0.0f;
    _pTimer->tm_fLerpFactor = 1.0f;
  }
  void AnimateAt(TIME t) {
    _pTimer->tm_CurrentTick = t;
    _pTimer->tm_fLerpFactor = 1.0f;
    CWorldBase_WorldAnimationHook(&wo);
  }
  const CMappingDefinition &Mapping(INDEX i) const {
    return wo.wo_attTextureTransformations[(size_t)i].tt_mdTransformation;
  }
  COLOR Blending(INDEX i) const { return wo.wo_atbTextureBlendings[(size_t)i].tb_colMultiply; }
  CWorldSettingsController *NewController() {
    auto *penWsc = static_cast<CWorldSettingsController *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
    penWsc->Initialize();
    auto *penViewer = static_cast<CBackgroundViewer *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
    penViewer->m_penWorldSettingsController = penWsc;
    penViewer->Initialize();
    return penWsc;
  }
};

TEST_F(WorldBaseHooksTest, TheTextureTablesAndIlluminations) {
  ASSERT_EQ(wo.wo_attTextureTransformations.size(), 46u);
  struct Name {
    INDEX i;
    const char *str;
  };
  for (const Name &n : {Name{0, "None"}, Name{7, "R Extremly Fast"}, Name{10, "Dummy 3"},
                        Name{11, "Water movement extremly slow"}, Name{16, "Stormy sky appearing"},
                        Name{17, "Rotation Left 1"}, Name{36, "Rotation Right 10"},
                        Name{37, "D Extremly Slow"}, Name{45, "D Abnormaly Fast"}})
    EXPECT_EQ(std::string(wo.wo_attTextureTransformations[(size_t)n.i].tt_strName.c_str()), n.str) << n.i;
  struct Blending {
    INDEX i;
    const char *str;
    UBYTE ubType;
    COLOR col;
  };
  ASSERT_EQ(wo.wo_atbTextureBlendings.size(), 16u);
  // Rows without a colour keep the engine's white.
  for (const Blending &b :
       {Blending{0, "Opaque", 0, 0xFFFFFFFFu}, Blending{1, "Shade", 48, 0xFFFFFFFFu},
        Blending{3, "Add", 32, 0xFFFFFFFFu}, Blending{5, "Blend pulsating full", 16, 0xFFFFFF80u},
        Blending{7, "Blend pulsating half", 16, 0xFFFFFFC0u}, Blending{8, "Wsc blend", 16, 0xFFFFFF00u},
        Blending{9, "Wsc shade", 48, 0xFFFFFFFFu}, Blending{12, "Activated plate 2", 32, 0x000000FFu},
        Blending{15, "Activate pyramid morph room", 16, 0xFFFFFF00u}}) {
    SCOPED_TRACE(b.str);
    const CTextureBlending &tb = wo.wo_atbTextureBlendings[(size_t)b.i];
    EXPECT_EQ(std::string(tb.tb_strName.c_str()), b.str);
    EXPECT_EQ(tb.tb_ubBlendingType, b.ubType);
    EXPECT_EQ(tb.tb_colMultiply, b.col);
  }
  ASSERT_EQ(wo.wo_aitIlluminationTypes.size(), 10u);
  EXPECT_EQ(std::string(wo.wo_aitIlluminationTypes[4].it_strName.c_str()), "Lava 1");
  EXPECT_EQ(std::string(wo.wo_aitIlluminationTypes[9].it_strName.c_str()), "Misc 3");
}

TEST_F(WorldBaseHooksTest, SurfaceContentAndEnvironmentTypes) {
  ASSERT_EQ(wo.wo_astSurfaceTypes.size(), 22u);
  struct Surface {
    INDEX i;
    const char *str;
    FLOAT fFriction, fStairs;
    ANGLE aJump, aClimb;
    INDEX iDamageType;
    FLOAT fDamage, tmPeriod;
    ULONG ulFlags;
  };
  for (const Surface &c :
       {Surface{0, "Standard", 1, 1, 45, 45, 0, 0, 0, 0}, Surface{1, "Ice", 0.045f, 1, 5, 5, 0, 0, 0, 0},
        Surface{2, "Standard - no step", 1, -0.2f, 10, 10, 0, 0, 0, 0},
        Surface{7, "Roller coaster", 0.1f, 0, 45, 5, 0, 0, 0, 1},
        Surface{8, "Lava", 1, 1, 45, 45, 8, 2, 0.5f, 0},
        Surface{10, "Clibamble Slope", 2, 1, 60, 60, 0, 0, 0, 0},
        Surface{15, "Roller coaster no impact", 0.1f, 0, 45, 5, 0, 0, 0, 3},
        Surface{21, "Snow", 1, 1, 45, 45, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.str);
    const CSurfaceType &st = wo.wo_astSurfaceTypes[(size_t)c.i];
    EXPECT_EQ(std::string(st.st_strName.c_str()), c.str);
    EXPECT_FLOAT_EQ(st.st_fFriction, c.fFriction);
    EXPECT_FLOAT_EQ(st.st_fStairsHeight, c.fStairs);
    EXPECT_FLOAT_EQ(st.st_fJumpSlopeCos, Cos(c.aJump));
    EXPECT_FLOAT_EQ(st.st_fClimbSlopeCos, Cos(c.aClimb));
    EXPECT_EQ(st.st_iWalkDamageType, c.iDamageType);
    EXPECT_FLOAT_EQ(st.st_fWalkDamageAmount, c.fDamage);
    EXPECT_FLOAT_EQ(st.st_tmWalkDamageFrequency, c.tmPeriod);
    EXPECT_EQ(st.st_ulFlags, c.ulFlags);
  }
  ASSERT_EQ(wo.wo_actContentTypes.size(), 7u);
  // Unwritten fields keep the engine's defaults: no swim damage, drowning 10 a second, no kill.
  struct Content {
    INDEX i;
    const char *str;
    ULONG ulFlags;
    FLOAT fDensity, fFriction, fControl, fSpeed;
    INDEX iSwimType;
    FLOAT fSwim, tmSwimDelay, tmSwimPeriod, fDrown, tmDrown, fKill;
    INDEX iKillType;
  };
  for (const Content &c :
       {Content{0, "Air", 5, 0, 0, 1, 1, 0, 0, 0, 0, 10, 1, 0, 0},
        Content{1, "Water", 26, 1000, 0, 2, 0.75f, 0, 0, 0, 0, 10, 1, 0, 0},
        Content{2, "Lava", 16, 800, 1, 2, 0.5f, 8, 50, 0, 0.25f, 0, 1, 0, 0},
        Content{3, "Cold Water", 26, 1000, 0, 2, 0.75f, 11, 1, 5, 1, 10, 1, 0, 0},
        Content{4, "Spikes", 17, 500, 0.5f, 1, 0.75f, 0, 0, 0, 0, 10, 1, 0.5f, 14},
        Content{5, "Desert heat", 5, 0, 0, 1, 1, 16, 10, 10, 2, 10, 1, 0, 0},
        Content{6, "Lava (-10HP/SEC)", 24, 1000, 0, 2, 0.75f, 8, 5, 0, 0.5f, 0, 1, 0, 0}}) {
    SCOPED_TRACE(c.str);
    const CContentType &ct = wo.wo_actContentTypes[(size_t)c.i];
    EXPECT_EQ(std::string(ct.ct_strName.c_str()), c.str);
    EXPECT_EQ(ct.ct_ulFlags, c.ulFlags);
    EXPECT_FLOAT_EQ(ct.ct_fDensity, c.fDensity);
    EXPECT_FLOAT_EQ(ct.ct_fFluidFriction, c.fFriction);
    EXPECT_FLOAT_EQ(ct.ct_fControlMultiplier, c.fControl);
    EXPECT_FLOAT_EQ(ct.ct_fSpeedMultiplier, c.fSpeed);
    EXPECT_EQ(ct.ct_iSwimDamageType, c.iSwimType);
    EXPECT_FLOAT_EQ(ct.ct_fSwimDamageAmount, c.fSwim);
    EXPECT_FLOAT_EQ(ct.ct_tmSwimDamageDelay, c.tmSwimDelay);
    EXPECT_FLOAT_EQ(ct.ct_tmSwimDamageFrequency, c.tmSwimPeriod);
    EXPECT_FLOAT_EQ(ct.ct_fDrowningDamageAmount, c.fDrown);
    EXPECT_FLOAT_EQ(ct.ct_tmDrowningDamageDelay, c.tmDrown);
    EXPECT_FLOAT_EQ(ct.ct_fKillImmersion, c.fKill);
    EXPECT_EQ(ct.ct_iKillDamageType, c.iKillType);
  }
  ASSERT_EQ(wo.wo_aetEnvironmentTypes.size(), 14u);
  EXPECT_EQ(std::string(wo.wo_aetEnvironmentTypes[6].et_strName.c_str()), "Arena");
  EXPECT_EQ(wo.wo_aetEnvironmentTypes[6].et_iType, 9);
  EXPECT_FLOAT_EQ(wo.wo_aetEnvironmentTypes[6].et_fSize, 36.2f);
  EXPECT_EQ(wo.wo_aetEnvironmentTypes[13].et_iType, 22);
}

// The console keeps its symbols by name, so the order they are declared in shows nowhere; each is a user
// function.
TEST_F(WorldBaseHooksTest, TheLevelCommandsAreDeclared) {
  for (const char *str : {"MakeWorldStatistics", "ReoptimizeAllBrushes", "DoLevelSafetyChecks"}) {
    SCOPED_TRACE(str);
    bool bFound = false;
    for (const CShellSymbolInfo &ssi : _pShell->GetSymbols()) {
      if (ssi.ssi_strName != CTString(str)) continue;
      bFound = true;
      EXPECT_TRUE(ssi.ssi_bDeclared);
      EXPECT_TRUE(ssi.ssi_bFunction);
      EXPECT_TRUE((ssi.ssi_ulFlags & SSF_USER) != 0);
    }
    EXPECT_TRUE(bFound);
  }
}

// The transformations at t = 2 s: scrolling by its rate, turning through the editor's description, the
// water's sway; at 602 s they are as at 2 s.
TEST_F(WorldBaseHooksTest, TheTransformationsMoveWithTime) {
  for (TIME t : {2.0f, 602.0f}) {
    SCOPED_TRACE(t);
    AnimateAt(t);
    EXPECT_FLOAT_EQ(Mapping(1).md_fUOffset, 0.25f);
    EXPECT_FLOAT_EQ(Mapping(7).md_fUOffset, 16.0f);
    EXPECT_FLOAT_EQ(Mapping(37).md_fVOffset, 0.25f);
    EXPECT_FLOAT_EQ(Mapping(45).md_fVOffset, 64.0f);
    // Rotation Left 2 turns 16 degrees a second (32 by 2 s), Right 2 the other way.
    EXPECT_NEAR(Mapping(18).md_fUoS, Cos(32.0f), 1e-4f);
    EXPECT_NEAR(Mapping(18).md_fUoT, Sin(32.0f), 1e-4f);
    EXPECT_NEAR(Mapping(18).md_fVoS, -Sin(32.0f), 1e-4f);
    EXPECT_NEAR(Mapping(28).md_fUoT, Sin(-32.0f), 1e-4f);
    EXPECT_NEAR(Mapping(14).md_fUOffset, Sin(64.0f) / 3.0f, 1e-4f);
    EXPECT_NEAR(Mapping(14).md_fVOffset, Cos(44.0f) / 3.0f, 1e-4f);
  }
  // Never animated.
  for (INDEX i : {8, 16, 26, 36}) {
    EXPECT_EQ(Mapping(i).md_fUOffset, 0.0f) << i;
    EXPECT_EQ(Mapping(i).md_fUoS, 1.0f) << i;
  }
}

// Without a controller the pulsating blendings move and the controller's keep their first colours.
TEST_F(WorldBaseHooksTest, PulsatingBlendingsWithoutAController) {
  AnimateAt(0.25f);
  const ULONG ul = ULONG(Abs(Sin(45.0f)) * 255.0f);
  EXPECT_EQ(Blending(4), (ul << 24) | (ul << 16) | (ul << 8) | 0xFFu);
  EXPECT_EQ(Blending(5), 0xFFFFFF00u | ul);
  EXPECT_EQ(Blending(7), 0xFFFFFF00u | ULONG((0.5f + 0.5f * Abs(Sin(45.0f))) * 255.0f));
  EXPECT_EQ(Blending(8), 0xFFFFFF00u);
  EXPECT_EQ(Blending(9), 0xFFFFFFFFu);
  EXPECT_EQ(Blending(11), 0x000000FFu);
  EXPECT_EQ(Blending(15), 0xFFFFFF00u);
}

// A plate activated at 100 fades in over two seconds as it pulses twice a second, and out after it is
// deactivated; the storm's shade gets the lightning's flash only while a strike is set.
TEST_F(WorldBaseHooksTest, ThePlatesTheMorphRoomAndTheStorm) {
  CWorldSettingsController *penWsc = NewController();
  penWsc->m_tmActivatedPlate1 = 100.0f;
  penWsc->m_tmDeactivatedPlate1 = 1000000.0f;
  penWsc->m_tmActivatedPlate2 = 100.0f;
  penWsc->m_tmDeactivatedPlate2 = 200.0f;
  penWsc->m_tmPyramidPlatesAppear = 100.0f;
  penWsc->m_tmPyramidMorphRoomActivated = 250.0f;
  penWsc->m_colShadeStart = 0x10203040u;
  penWsc->m_colShadeStop = 0x10203040u;
  struct Case {
    TIME t;
    COLOR colPlate1, colPlate2;
    COLOR colAppear;
  };
  for (const Case &c : {Case{99.0f, 0x000000FFu, 0x000000FFu, 0xFFFFFF00u},
                        Case{101.0f, 0x3F3F3FFFu, 0x3F3F3FFFu, 0xFFFFFF7Fu},
                        Case{103.0f, 0x7F7F7FFFu, 0x7F7F7FFFu, 0xFFFFFFFFu},
                        Case{202.5f, 0x7F7F7FFFu, 0x000000FFu, 0xFFFFFFFFu}}) {
    SCOPED_TRACE(c.t);
    AnimateAt(c.t);
    EXPECT_EQ(Blending(11), c.colPlate1);
    EXPECT_EQ(Blending(12), c.colPlate2);
    EXPECT_EQ(Blending(10), c.colAppear);
    EXPECT_EQ(Blending(9), 0x10203040u);
  }
  // The morph room: nothing before its time, full from ten seconds after it.
  AnimateAt(249.0f);
  EXPECT_EQ(Blending(15), 0xFFFFFF00u);
  AnimateAt(261.0f);
  EXPECT_EQ(Blending(15), 0xFFFFFFFFu);
  // A strike adds the flash to the shade.
  penWsc->m_tmLightningStart = 260.0f;
  AnimateAt(261.0f);
  EXPECT_NE(Blending(9), 0x10203040u);
}

// The engine runs the world start for every world it makes; a world file's own content rows and a saved
// game's tables stand over its rows, the rest stays. Tables too short for the animation are not touched.
TEST(WorldBaseWorldHooksTest, EveryWorldMadeOrLoadedHasTheTables) {
  EnsureLibraryLoaded();
  CWorld wo;
  EXPECT_EQ(wo.wo_attTextureTransformations.size(), 46u);
  EXPECT_EQ(std::string(wo.wo_astSurfaceTypes[8].st_strName.c_str()), "Lava");
  LoadWorldText_t(wo, "content 2 \"Mud\" 0x1 300\n", "mud.world");
  EXPECT_EQ(std::string(wo.wo_actContentTypes[2].ct_strName.c_str()), "Mud");
  EXPECT_EQ(std::string(wo.wo_actContentTypes[1].ct_strName.c_str()), "Water");
  CTMemoryStream strm("hooks");
  wo.Save_t(strm);
  CWorld woLoaded;
  strm.SetBytes(strm.GetBytes());
  woLoaded.Load_t(strm);
  EXPECT_EQ(std::string(woLoaded.wo_actContentTypes[2].ct_strName.c_str()), "Mud");
  EXPECT_EQ(woLoaded.wo_atbTextureBlendings.size(), 16u);
  EXPECT_FLOAT_EQ(woLoaded.wo_actContentTypes[3].ct_fSwimDamageAmount, 1.0f);

  CWorld woBare;
  woBare.wo_attTextureTransformations.clear();
  woBare.wo_atbTextureBlendings.resize(3);
  CWorldBase_WorldAnimationHook(&woBare);
  EXPECT_TRUE(woBare.wo_attTextureTransformations.empty());
  EXPECT_EQ(woBare.wo_atbTextureBlendings[2].tb_colMultiply, 0xFFFFFFFFu);
}

// A data folder whose catalogue lacks one of the class start's files: the start is fatal, naming that file.
TEST(WorldBaseClassStartTest, AFailedLoadIsFatalWithItsOwnMessage) {
  EnsureLibraryLoaded();
  std::stringstream ss;
  ss << std::ifstream(std::string(VARDEX_SOURCE_DIR) + "/Resources.txt").rdbuf();
  const std::string strCatalogue = ss.str();
  struct Case {
    const char *strFile;
    const char *strNamed;
    const char *strMessage;
  };
  INDEX iCase = 0;
  for (const Case &c :
       {Case{"Textures\\Effects\\Shadow\\SimpleModelShadow.tex", "SimpleModelShadow.tex",
             "Cannot load shadow texture: \n"},
        Case{"Animations\\Lightning.ani", "Lightning.ani", "Cannot load lightning animation: \n"}}) {
    SCOPED_TRACE(c.strFile);
    const std::filesystem::path pathRoot =
        std::filesystem::temp_directory_path() /
        ("vardex_world_base_" + std::to_string(::getpid()) + "_" + std::to_string(iCase++));
    std::filesystem::create_directories(pathRoot);
    std::string strWithout = strCatalogue;
    const std::string strEntry = std::string("resource \"") + c.strFile + "\"\nend\n";
    const size_t i = strWithout.find(strEntry);
    ASSERT_NE(i, std::string::npos);
    strWithout.erase(i, strEntry.size());
    std::ofstream(pathRoot / "Resources.txt") << strWithout;
    _pFileSystem->SetRoot(pathRoot.string().c_str());
    CTString strFatal;
    try {
      CWorldBase_ClassInitHook();
    } catch (const CFatalError &fe) {
      strFatal = fe.fe_strMessage;
    }
    _pFileSystem->SetRoot(VARDEX_SOURCE_DIR);
    EXPECT_TRUE(strFatal.HasPrefix(c.strMessage)) << strFatal.c_str();
    EXPECT_NE(strFatal.FindSubstr(c.strNamed), -1) << strFatal.c_str();
  }
  CWorldBase_ClassInitHook();
  EXPECT_TRUE(_toSimpleModelShadow.HasData());
}

} // namespace

namespace {

class EnvironmentDamageTest : public LevelTest {
protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The fixture's world may be older than the library.
    wo.RunWorldInitHooks();
  }
};

// A breathing body on the world start's "Lava" surface burns 2 every half second; in its "Lava" content 50
// every quarter; in "Spikes" deeper than half its height it is killed by spikes.
TEST_F(EnvironmentDamageTest, SurfacesAndContentsHurtWhatIsInThem) {
  struct Case {
    const char *strCase;
    INDEX iSurface, iContent;
    DamageType dmt;
    FLOAT fAmount;
    INDEX ctDamages; // in the first second
  };
  const Case aCases[] = {
      {"lava floor", 8, -1, DMT_BURNING, 2.0f, 2},
      {"lava pool", 0, 2, DMT_BURNING, 50.0f, 4},
      {"spikes", 0, 4, DMT_SPIKES, 100000.0f, 20},
      {"standard floor, air", 0, 0, DMT_NONE, 0.0f, 0},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strCase);
    wo.Clear();
    wo.ClearGeometry();
    CWorldBase *penBase =
        static_cast<CWorldBase *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldBase.ecl")));
    penBase->Initialize();
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-10, -1, -10), FLOAT3D(10, 0, 10)), c.iSurface),
                penBase);
    if (c.iContent >= 0)
      wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-10, 0, -10), FLOAT3D(10, 3, 10))),
                   c.iContent, 0, penBase);
    LevelTestClasses::CLevelMonster *pen = NewMonster(FLOAT3D(0, 0.01f, 0));
    pen->SetPhysicsFlags(pen->GetPhysicsFlags() | EPF_BREATHES);
    pen->en_tmMaxHoldBreath = 100.0f;
    pen->SetFlags(pen->GetFlags() | ENF_ALIVE);
    RunTo(wo.CurrentTime() + 1.0f);
    INDEX ct = 0;
    for (const auto &dm : pen->m_rec.rec_aDamage) {
      EXPECT_EQ(dm.dm_dmtType, c.dmt);
      EXPECT_EQ(dm.dm_fAmount, c.fAmount);
      ct++;
    }
    EXPECT_EQ(ct, c.ctDamages);
  }
}

} // namespace
