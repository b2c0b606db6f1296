// The placed light: its set-up from the properties (clamps, flags by type, the strong lights' hot spot, the
// description and editor look), the hand-over of its record, animation changes with and without animations,
// the destruction of what it hangs on, its animation files; and the library's lens-flare types it fills.
#include "Support/TestLibrary.h"
#include "common/LensFlares.h"
#include "level/AnimationChanger.h"
#include "presentation/Light.h"
#include "presentation/ModelDestruction.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Lights/LensFlare.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class PlacedLightTest : public LibraryTest {
protected:
  CWorld wo;
  void SetUp() override {
    LibraryTest::SetUp();
    _pLightRecorder->Clear();
  }
  void TearDown() override {
    wo.Clear();
    _pLightRecorder->Clear();
  }
  // A light with the world file's property lines, started.
  CLight *StartLight(const std::string &strProperties) {
    LoadWorldText_t(wo, "entity \"Light\"\n  name \"Lamp\"\n" + strProperties + "  start\nend\n",
                    "light.world");
    return static_cast<CLight *>(wo.GetEntityWithName("Lamp"));
  }
  // The hand-overs the light made, in order.
  std::vector<const CLightHandOver *> HandOvers(const CLight *pen) const {
    std::vector<const CLightHandOver *> aplho;
    for (const CLightHandOver &lho : _pLightRecorder->lr_alhoHandOvers) {
      if (lho.lho_ulEntityID == pen->en_ulID) aplho.push_back(&lho);
    }
    return aplho;
  }
  static void Describe(const char *strFile, const std::vector<std::vector<CTString>> &aastrLines) {
    _pResourceStock->Describe_t(CTFileName(strFile), aastrLines, "test", 1);
  }
};

// Every type with the switches that its set-up keeps or takes away; the clamps on the ranges, the clip
// distances and the ambient colour; the description and the size of the editor's model.
TEST_F(PlacedLightTest, SetUpFollowsTheTypeAndClampsTheRanges) {
  struct Case {
    const char *strProperties;
    ULONG ulFlags;
    FLOAT fHotSpot; // handed over
    FLOAT fFallOff; // handed over and kept
    const char *strDescription;
    FLOAT fStretch;
    BOOL bDarkAfter;
    BOOL bDiffusionAfter;
    COLOR colAmbient; // handed over
    ULONG ulModel;
  };
  const Case acCases[] = {
      // Hot-spot above fall-off comes down to it; a point light diffuses by default.
      {"  \"Hot-spot\" = 10\n  \"Fall-off\" = 5\n", LSF_POINT | LSF_DIFFUSION, 5, 5, "point:5-5",
       0.5f * std::log2(5.0f), FALSE, TRUE, 0, CLight::MODEL_LIGHT_SOURCE},
      // A negative fall-off is 0 and the model is drawn at its least size.
      {"  \"Fall-off\" = -3\n", LSF_POINT | LSF_DIFFUSION, 0, 0, "point:0-0", 0.5f, FALSE, TRUE, 0,
       CLight::MODEL_LIGHT_SOURCE},
      // The strong point light's hot spot is most of its range.
      {"  \"Type\" = \"Strong point light\"\n  \"Fall-off\" = 20\n  \"Hot-spot\" = 2\n",
       LSF_POINT | LSF_DIFFUSION, 18, 20, "point:2-20", 0.5f * std::log2(20.0f), FALSE, TRUE, 0,
       CLight::MODEL_LIGHT_SOURCE},
      // A directional light cannot darken: the switch goes off for good; it keeps its ambient colour.
      {"  \"Type\" = \"Directional light\"\n  \"Dark light\" = TRUE\n  \"Directional ambient\" = "
       "0x10203000\n",
       LSF_DIRECTIONAL | LSF_POINT | LSF_DIFFUSION, 0, 8, "directional, dark:0-8", 1.0f, FALSE, TRUE,
       0x10203000, CLight::MODEL_SPOT_LIGHT},
      // A dynamic light and an ambient one do not diffuse; a point light's ambient colour is dropped.
      {"  \"Dynamic\" = TRUE\n  \"Directional ambient\" = 0x10203000\n  \"Substract sector ambient\" = "
       "TRUE\n",
       LSF_POINT | LSF_DYNAMIC | LSF_SUBSTRACTSECTORAMBIENT, 0, 8, "point:0-8", 1.5f, FALSE, FALSE, 0,
       CLight::MODEL_LIGHT_SOURCE},
      {"  \"Type\" = \"Ambient light\"\n  \"Lens flare only\" = TRUE\n  \"Render as small\" = TRUE\n",
       LSF_LENSFLAREONLY, 0, 8, "ambient:0-8", 0.25f, FALSE, FALSE, 0, CLight::MODEL_LIGHT_SOURCE},
      // A dark strong ambient light: hot spot 0.9 of the range handed over, the designer's 0 described.
      {"  \"Type\" = \"Strong ambient light\"\n  \"Dark light\" = TRUE\n", LSF_DARKLIGHT, 7.2f, 8,
       "ambient, dark:0-8", 1.5f, TRUE, FALSE, 0, CLight::MODEL_LIGHT_SOURCE},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strProperties);
    CLight *pen = StartLight(c.strProperties);
    const CLightSource *pls = pen->GetLightSource();
    ASSERT_NE(pls, nullptr);
    EXPECT_EQ(pls->ls_ulFlags, c.ulFlags);
    EXPECT_FLOAT_EQ(pls->ls_rHotSpot, c.fHotSpot);
    EXPECT_FLOAT_EQ(pls->ls_rFallOff, c.fFallOff);
    EXPECT_FLOAT_EQ(pen->m_rFallOff, c.fFallOff);
    EXPECT_EQ(pls->ls_colAmbient, c.colAmbient);
    EXPECT_EQ(pls->ls_colColor, 0x7F7F7F00u);
    EXPECT_EQ(pls->ls_penEntity, pen);
    EXPECT_EQ(pls->ls_plftLensFlare, nullptr);
    EXPECT_EQ(std::string(pen->GetDescription().c_str()), c.strDescription);
    EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(1), c.fStretch);
    EXPECT_EQ(pen->m_bDarkLight, c.bDarkAfter);
    EXPECT_EQ(pen->m_bDiffusion, c.bDiffusionAfter);
    EXPECT_EQ(pen->IsImportant(), pen->m_ltType == LT_DIRECTIONAL);
    EXPECT_EQ(pen->GetPhysicsFlags(), 0u);
    EXPECT_EQ(pen->GetCollisionFlags(), 0u);
    EXPECT_EQ(std::string(pen->GetModelObject()->GetName().c_str()),
              pen->GetClass()->ComponentForId(c.ulModel)->FileName().c_str());
    wo.Clear();
  }
}

// The clip distances have their least values, and the background switch sets the entity's flag.
TEST_F(PlacedLightTest, ClipDistancesAndTheBackgroundFlag) {
  CLight *pen = StartLight("  \"Clip near\" = 0.005\n  \"Clip far\" = -2\n  \"Background\" = TRUE\n"
                           "  \"Polygon illumination\" = 3\n");
  const CLightSource *pls = pen->GetLightSource();
  EXPECT_FLOAT_EQ(pls->ls_fNearClipDistance, 0.01f);
  EXPECT_FLOAT_EQ(pls->ls_fFarClipDistance, 0.0f);
  EXPECT_EQ(pls->ls_ubPolygonalMask, 3);
  EXPECT_NE(pen->GetFlags() & ENF_BACKGROUND, 0u);
}

// The start hands the record over once, without discarding; later questions answer the same record. A light
// that was never started (a copy, a loaded one) hands its record over at the first question. A predictor
// gives no light.
TEST_F(PlacedLightTest, TheRecordIsHandedOverOnceAndAPredictorGivesNone) {
  CLight *pen = StartLight("  \"Color\" = 0x20406000\n");
  ASSERT_EQ(HandOvers(pen).size(), 1u);
  EXPECT_FALSE(HandOvers(pen)[0]->lho_bDiscarded);
  EXPECT_EQ(HandOvers(pen)[0]->lho_lsDescription.ls_colColor, 0x20406000u);
  EXPECT_EQ(pen->GetLightSource(), &pen->m_lsLightSource);
  EXPECT_EQ(HandOvers(pen).size(), 1u);

  CLight *penCopy = static_cast<CLight *>(wo.CopyEntity(pen, CPlacement3D()));
  EXPECT_TRUE(HandOvers(penCopy).empty());
  const CLightSource *plsCopy = penCopy->GetLightSource();
  ASSERT_EQ(HandOvers(penCopy).size(), 1u);
  EXPECT_FALSE(HandOvers(penCopy)[0]->lho_bDiscarded);
  EXPECT_EQ(plsCopy->ls_colColor, 0x20406000u);
  EXPECT_EQ(plsCopy->ls_penEntity, penCopy);

  CEntity *penPredictor = _pNetwork->CreatePredictor(pen);
  ASSERT_NE(penPredictor, nullptr);
  EXPECT_EQ(penPredictor->GetLightSource(), nullptr);
  penPredictor->Destroy();
}

// Without animations a change takes its colours (the record replaced) and is consumed; a light with
// animations plays them, looping or once by the change's flags, keeps its colours and passes the event on.
TEST_F(PlacedLightTest, AnAnimationChangeTakesColoursOrPlaysTheAnimations) {
  EChangeAnim eChange;
  eChange.iLightAnim = 2;
  eChange.bLightLoop = TRUE;
  eChange.iAmbientLightAnim = 1;
  eChange.bAmbientLightLoop = FALSE;
  eChange.colDiffuse = 0xFF800000;
  eChange.colAmbient = 0x00004000;

  CLight *penPlain = StartLight("  \"Type\" = \"Directional light\"\n");
  EXPECT_TRUE(penPlain->HandleEvent(eChange));
  EXPECT_EQ(penPlain->m_colColor, 0xFF800000u);
  EXPECT_EQ(penPlain->m_colAmbient, 0x00004000u);
  ASSERT_EQ(HandOvers(penPlain).size(), 2u);
  EXPECT_TRUE(HandOvers(penPlain)[1]->lho_bDiscarded);
  EXPECT_EQ(HandOvers(penPlain)[1]->lho_lsDescription.ls_colColor, 0xFF800000u);
  EXPECT_EQ(HandOvers(penPlain)[1]->lho_lsDescription.ls_colAmbient, 0x00004000u);
  wo.Clear();
  _pLightRecorder->Clear();

  Describe("Animations\\Tests\\Torch.ani",
           {{"anim", "0", "1", "2"}, {"anim", "1", "1", "2"}, {"anim", "2", "2", "4"}});
  CLight *penAnimated =
      StartLight("  \"Light animation file\" = \"Animations\\\\Tests\\\\Torch.ani\"\n"
                 "  \"Ambient light animation file\" = \"Animations\\\\Tests\\\\Torch.ani\"\n");
  ASSERT_TRUE(penAnimated->m_aoLightAnimation.HasData());
  EXPECT_EQ(penAnimated->GetLightSource()->ls_paoLightAnimation, &penAnimated->m_aoLightAnimation);
  EXPECT_EQ(penAnimated->GetLightSource()->ls_paoAmbientLightAnimation,
            &penAnimated->m_aoAmbientLightAnimation);
  EXPECT_FALSE(penAnimated->HandleEvent(eChange));
  EXPECT_EQ(penAnimated->m_iLightAnimation, 2);
  EXPECT_EQ(penAnimated->m_aoLightAnimation.GetAnim(), 2);
  EXPECT_NE(penAnimated->m_aoLightAnimation.ao_ulFlags & AOF_LOOPING, 0u);
  EXPECT_EQ(penAnimated->m_iAmbientLightAnimation, 1);
  EXPECT_EQ(penAnimated->m_aoAmbientLightAnimation.GetAnim(), 1);
  EXPECT_EQ(penAnimated->m_aoAmbientLightAnimation.ao_ulFlags & AOF_LOOPING, 0u);
  EXPECT_EQ(penAnimated->m_colColor, 0x7F7F7F00u);
  EXPECT_EQ(HandOvers(penAnimated).size(), 1u);
  // The editor lists each animation property's animations from its own object.
  EXPECT_EQ(penAnimated->GetAnimData((SLONG)offsetof(CLight, m_iLightAnimation)),
            penAnimated->m_aoLightAnimation.GetData());
  EXPECT_EQ(penAnimated->GetAnimData((SLONG)offsetof(CLight, m_iAmbientLightAnimation)),
            penAnimated->m_aoAmbientLightAnimation.GetData());
}

// The destruction of what the light hangs on darkens it and leaves it there; a later change lights it again.
TEST_F(PlacedLightTest, TheDestructionOfItsParentDarkensItUntilAChange) {
  CLight *pen = StartLight("  \"Type\" = \"Directional light\"\n  \"Directional ambient\" = 0x10101000\n");
  pen->SendEvent(ERangeModelDestruction());
  wo.HandleSentEvents();
  EXPECT_FALSE(pen->IsDestroyed());
  EXPECT_EQ(pen->m_colColor, 0u);
  EXPECT_EQ(pen->GetLightSource()->ls_colColor, 0u);
  EXPECT_EQ(pen->GetLightSource()->ls_colAmbient, 0u);
  ASSERT_EQ(HandOvers(pen).size(), 2u);
  EXPECT_TRUE(HandOvers(pen)[1]->lho_bDiscarded);

  EChangeAnim eChange;
  eChange.colDiffuse = 0x40404000;
  pen->SendEvent(eChange);
  wo.HandleSentEvents();
  EXPECT_EQ(pen->GetLightSource()->ls_colColor, 0x40404000u);
}

// Designer-named animation files load from the data folder only: a missing one, one outside the folder and
// an absolute one are each a warning with the file and the reason, their name is emptied, and the light
// shines without that animation. A good one starts at its offset into its length.
TEST_F(PlacedLightTest, AnimationFilesLoadFromTheDataFolderOnly) {
  for (const char *strFile : {"Animations\\Tests\\Missing.ani", "..\\..\\etc\\passwd", "/etc/passwd"}) {
    SCOPED_TRACE(strFile);
    _pConsole->Clear();
    std::string strEscaped;
    for (const char *pch = strFile; *pch != 0; pch++)
      strEscaped += *pch == '\\' ? std::string("\\\\") : std::string(1, *pch);
    CLight *pen = StartLight("  \"Light animation file\" = \"" + strEscaped + "\"\n" +
                             "  \"Ambient light animation file\" = \"" + strEscaped + "\"\n");
    EXPECT_TRUE(pen->m_fnmLightAnimation.IsEmpty());
    EXPECT_TRUE(pen->m_fnmAmbientLightAnimation.IsEmpty());
    EXPECT_FALSE(pen->m_aoLightAnimation.HasData());
    EXPECT_EQ(pen->GetLightSource()->ls_paoLightAnimation, nullptr);
    ASSERT_EQ(_pConsole->con_astrWarnings.size(), 2u);
    const std::string strWarning = _pConsole->con_astrWarnings[0].c_str();
    EXPECT_EQ(strWarning.rfind(std::string("Cannot load '") + strFile + "': ", 0), 0u) << strWarning;
    wo.Clear();
  }
  Describe("Animations\\Tests\\Slow.ani", {{"anim", "0", "4", "8"}});
  wo.RunUntil(1.0f);
  CLight *pen = StartLight("  \"Light animation file\" = \"Animations\\\\Tests\\\\Slow.ani\"\n"
                           "  \"Light animation offset\" = 0.25\n");
  EXPECT_NE(pen->m_aoLightAnimation.ao_ulFlags & AOF_LOOPING, 0u);
  EXPECT_FLOAT_EQ(pen->m_aoLightAnimation.GetPassedTime(), 1.0f);
}

// Stretching a light scales its ranges and clip distances; mirroring leaves it alone.
TEST_F(PlacedLightTest, StretchScalesTheRanges) {
  CLight *pen = StartLight("  \"Fall-off\" = 4\n  \"Hot-spot\" = 2\n  \"Clip far\" = 3\n");
  pen->MirrorAndStretch(2.0f, TRUE);
  EXPECT_FLOAT_EQ(pen->m_rFallOff, 8.0f);
  EXPECT_FLOAT_EQ(pen->m_rHotSpot, 4.0f);
  EXPECT_FLOAT_EQ(pen->m_fNearClipDistance, 0.2f);
  EXPECT_FLOAT_EQ(pen->m_fFarClipDistance, 6.0f);
}

// Each lens-flare choice of a light selects its type, filled by the class start: elements, the first
// element's texture and size, the glare; the types no light selects are filled too, sixty-one elements in
// all.
TEST_F(PlacedLightTest, EachLensFlareChoiceSelectsItsFilledType) {
  struct Case {
    LensFlareType lft;
    INDEX iType;
    INDEX ctElements;
    bool bGlare;
    const char *strFirstTexture;
    FLOAT fFirstSize;
  };
  const Case acCases[] = {
      {LFT_STANDARD, LFI_STANDARD, 1, true, "01\\WhiteRedRing2.tex", 0.2f},
      {LFT_STANDARD_REFLECTIONS, LFI_STANDARD_REFLECTIONS, 15, true, "01\\WhiteRedRing2.tex", 1.36f},
      {LFT_YELLOW_STAR_RED_RING, LFI_YELLOW_STAR_RED_RING, 1, true, "02\\Flare05.tex", 0.2f},
      {LFT_WHITE_GLOW_STAR_RED_RING, LFI_WHITE_GLOW_STAR_RED_RING, 1, true, "03\\Flare06.tex", 0.2f},
      {LFT_WHITE_GLOW_STAR, LFI_WHITE_GLOW_STAR, 1, true, "04\\Flare07.tex", 0.2f},
      {LFT_WHITE_STAR_RED_RING_STREAKS, LFI_WHITE_STAR_RED_RING_STREAKS, 1, true, "05\\Flare09.tex", 0.2f},
      {LFT_WHITE_STAR_RED_REFLECTIONS, LFI_WHITE_STAR_RED_REFLECTIONS, 12, true,
       "06\\WhiteStarManyStreaks.tex", 0.20625f},
      {LFT_BLUE_STAR_BLUE_REFLECTIONS, LFI_BLUE_STAR_BLUE_REFLECTIONS, 21, true,
       "07\\BlueStarManyStreaks.tex", 0.4f},
      {LFT_PV_SPACE_SHIP_WINDOW_FLARE, LFI_SPACE_SHIP_WINDOW, 1, false, "05\\Flare09.tex", 0.1f},
      {LFT_YELLOW_STAR_RED_RING_FAR, LFI_YELLOW_STAR_RED_RING_FAR, 1, true, "02\\Flare05.tex", 1.0f / 12.0f},
      {LFT_WHITE_GLOW_FAR, LFI_WHITE_GLOW_FAR, 1, false, "13\\Flare13.tex", 0.0625f},
      {LFT_WHITE_GLOW_STAR_NO_GLARE, LFI_WHITE_GLOW_STAR_NO_GLARE, 1, false, "04\\Flare07.tex", 0.2f},
      // Selected by no light.
      {LFT_NONE, LFI_FLARE12_FAR, 1, false, "12\\Flare12.tex", 1.0f / 12.0f},
      {LFT_NONE, LFI_YELLOW_BUBBLE, 1, true, "10\\FlareYellowBubble.tex", 0.1f},
      {LFT_NONE, LFI_WHITE_BUBBLE, 1, true, "09\\FlareWhiteBubble.tex", 0.2f},
      {LFT_NONE, LFI_POWER, 1, true, "08\\FlarePower.tex", 0.2f},
  };
  INDEX ctElements = 0;
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.iType);
    const CLensFlareType *plft = LensFlareTypeObject(c.iType);
    ASSERT_NE(plft, nullptr);
    ASSERT_EQ(plft->FlaresCount(), c.ctElements);
    ctElements += plft->FlaresCount();
    const COneLensFlare &olf = plft->Flare(0);
    EXPECT_EQ(std::string(olf.olf_toTexture.GetName().c_str()),
              std::string("Textures\\Effects\\Flares\\") + c.strFirstTexture);
    EXPECT_FLOAT_EQ(olf.olf_fSizeAcross, c.fFirstSize);
    EXPECT_FLOAT_EQ(olf.olf_fSizeDown, c.fFirstSize);
    EXPECT_FLOAT_EQ(olf.olf_fPosition, 0.0f);
    EXPECT_EQ(olf.olf_ulFlags, (ULONG)OLF_ATLIGHT);
    for (INDEX i = 1; i < plft->FlaresCount(); i++) {
      EXPECT_EQ(plft->Flare(i).olf_ulFlags, (ULONG)(OLF_REFLECTION | OLF_FADEWITHDISTANCE));
      EXPECT_FLOAT_EQ(plft->Flare(i).olf_fRotationFactor, 0.0f);
    }
    EXPECT_FLOAT_EQ(plft->lft_fGlareSize, c.bGlare ? 20.0f : 0.0f);
    EXPECT_FLOAT_EQ(plft->lft_fGlareIntensity, c.bGlare ? 0.3f : 0.0f);
    EXPECT_FLOAT_EQ(plft->lft_fGlareDesaturation, c.bGlare ? 0.8f : 0.0f);
    if (c.lft != LFT_NONE) {
      EXPECT_EQ(LensFlareIndexForLight(c.lft), c.iType);
      CLight *pen = StartLight(FormatString("  \"Lens flare\" = %d\n", (int)c.lft).str_String);
      EXPECT_EQ(pen->GetLightSource()->ls_plftLensFlare, plft);
      wo.Clear();
    }
  }
  EXPECT_EQ(ctElements, 61);
  EXPECT_EQ(LensFlareIndexForLight(LFT_NONE), -1);
  // One of the reflections, in 132ths of the axis and 320ths of the screen.
  EXPECT_FLOAT_EQ(LensFlareTypeObject(LFI_WHITE_STAR_RED_REFLECTIONS)->Flare(1).olf_fPosition,
                  -122.0f / 132.0f);
  EXPECT_FLOAT_EQ(LensFlareTypeObject(LFI_WHITE_STAR_RED_REFLECTIONS)->Flare(1).olf_fSizeAcross,
                  22.0f / 320.0f);
}

// A flare texture that does not load leaves only the types that use it empty, each reported; a light that
// chooses one of them shines without a lens flare, and no light is handed an empty type. The class end
// empties every type, and a new start fills them again.
TEST_F(PlacedLightTest, AFlareTextureThatDoesNotLoadLeavesOnlyItsTypesEmpty) {
  std::stringstream ss;
  ss << std::ifstream(std::string(VARDEX_SOURCE_DIR) + "/Resources.txt").rdbuf();
  std::string strCatalogue = ss.str();
  const std::string strEntry = "resource \"Textures\\Effects\\Flares\\05\\Flare09.tex\"\nend\n";
  const size_t i = strCatalogue.find(strEntry);
  ASSERT_NE(i, std::string::npos);
  strCatalogue.erase(i, strEntry.size());
  const std::filesystem::path pathRoot =
      std::filesystem::temp_directory_path() / ("vardex_flares_" + std::to_string(getpid()));
  std::filesystem::create_directories(pathRoot);
  std::ofstream(pathRoot / "Resources.txt") << strCatalogue;

  CLight_ClassEndHook();
  for (INDEX iType = 0; iType < LFI_COUNT; iType++)
    EXPECT_EQ(LensFlareTypeObject(iType)->FlaresCount(), 0) << iType;
  _pFileSystem->SetRoot(pathRoot.string().c_str());
  CLight_ClassInitHook();
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 2u);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("05\\Flare09.tex"), -1);
  for (INDEX iType = 0; iType < LFI_COUNT; iType++) {
    const bool bMissing = iType == LFI_WHITE_STAR_RED_RING_STREAKS || iType == LFI_SPACE_SHIP_WINDOW;
    EXPECT_EQ(LensFlareTypeObject(iType)->FlaresCount() == 0, bMissing) << iType;
    EXPECT_EQ(LensFlareForLight(iType) == nullptr, bMissing) << iType;
  }
  _pConsole->Clear();
  CLight *pen = StartLight("  \"Lens flare\" = \"White star with red ring and streaks\"\n");
  EXPECT_EQ(pen->GetLightSource()->ls_plftLensFlare, nullptr);
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty());
  wo.Clear();

  _pFileSystem->SetRoot(VARDEX_SOURCE_DIR);
  std::filesystem::remove_all(pathRoot);
  CLight_ClassEndHook();
  CLight_ClassInitHook();
  EXPECT_EQ(LensFlareTypeObject(LFI_WHITE_STAR_RED_RING_STREAKS)->FlaresCount(), 1);
  EXPECT_EQ(LensFlareTypeObject(LFI_SPACE_SHIP_WINDOW)->FlaresCount(), 1);
}

} // namespace
