// Animation changes on cue: the event, the changer that sends it on each start to a model holder, a light or
// a hub, and the hub that relays it to its targets one after another. Lights without animations show what
// reaches them: each change they take replaces their light source, recorded with its time and colour.
#include "Support/SaveContinue.h"
#include "Support/TestLibrary.h"
#include "level/AnimationChanger.h"
#include "level/AnimationHub.h"
#include "presentation/Light.h"
#include "presentation/ModelHolder2.h"

#include <Engine/Base/Console.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

class AnimationChangeTest : public LibraryTest {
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
  void Load(const std::string &strText) { LoadWorldText_t(wo, strText, "changes.world"); }
  CEntity *Named(const char *strName) const { return wo.GetEntityWithName(strName); }
  // The changes a light took after its start: the times and colours of its replaced light sources.
  std::vector<const CLightHandOver *> Changes(const char *strLight) const {
    std::vector<const CLightHandOver *> aplho;
    const CEntity *pen = Named(strLight);
    for (const CLightHandOver &lho : _pLightRecorder->lr_alhoHandOvers) {
      if (lho.lho_ulEntityID == pen->en_ulID && lho.lho_bDiscarded) aplho.push_back(&lho);
    }
    return aplho;
  }
  static std::string Light(const char *strName) {
    return std::string("entity \"Light\"\n  name \"") + strName + "\"\n  \"Color\" = 0\n  start\nend\n";
  }
  void Start(const char *strName) {
    Named(strName)->SendEvent(EStart());
    wo.HandleSentEvents();
  }
  static std::string HandlerNow(const CEntity *pen) {
    if (pen->GetStateCount() == 0) return "";
    return pen->GetClass()->HandlerNameForState(pen->GetStateAt(pen->GetStateCount() - 1));
  }
};

// The event starts out all zero under the changer's class id; the helpers copy and clear it whole.
TEST_F(AnimationChangeTest, TheEventsFieldsStartAtZero) {
  EChangeAnim e;
  EXPECT_EQ(e.ee_slEvent, (SLONG)0x00DA0000);
  EXPECT_EQ(e.iModelAnim, 0);
  EXPECT_EQ(e.iTextureAnim, 0);
  EXPECT_EQ(e.iLightAnim, 0);
  EXPECT_EQ(e.iAmbientLightAnim, 0);
  EXPECT_FALSE(e.bModelLoop || e.bTextureLoop || e.bLightLoop || e.bAmbientLightLoop);
  EXPECT_EQ(e.colAmbient, 0u);
  EXPECT_EQ(e.colDiffuse, 0u);
  e.iAmbientLightAnim = 3;
  e.colDiffuse = 0x12345678;
  std::unique_ptr<CEntityEvent> peCopy(e.MakeCopy());
  EXPECT_EQ(static_cast<EChangeAnim &>(*peCopy).iAmbientLightAnim, 3);
  EXPECT_EQ(static_cast<EChangeAnim &>(*peCopy).colDiffuse, 0x12345678u);
  ClearToDefault(e);
  EXPECT_EQ(e.iAmbientLightAnim, 0);
  EXPECT_EQ(e.colDiffuse, 0u);
  EXPECT_EQ(ChangeAnimFlags(TRUE), (ULONG)AOF_LOOPING);
  EXPECT_EQ(ChangeAnimFlags(FALSE), 0u);
}

// Each property of the changer goes into its own field of the change; the defaults are the changer's colours.
TEST_F(AnimationChangeTest, TheChangerFillsEveryFieldFromItsProperties) {
  Load("entity \"AnimationChanger\"\n  name \"Plain\"\nend\n"
       "entity \"AnimationChanger\"\n  name \"Set\"\n  \"Model Animation\" = 1\n  \"Model Looping\" = TRUE\n"
       "  \"Texture Animation\" = 2\n  \"Texture Looping\" = TRUE\n  \"Diffuse Light Animation\" = 3\n"
       "  \"Diffuse Light Looping\" = TRUE\n  \"Ambient Light Animation\" = 4\n  \"Ambient Light Looping\" = "
       "TRUE\n"
       "  \"Ambient Light Color\" = 0x01020300\n  \"Diffuse Light Color\" = 0x04050600\nend\n");
  const EChangeAnim ePlain = static_cast<CAnimationChanger *>(Named("Plain"))->MakeChange();
  EXPECT_EQ(ePlain.colAmbient, 0x00007F00u);
  EXPECT_EQ(ePlain.colDiffuse, 0x7F7F7F00u);
  EXPECT_EQ(ePlain.iModelAnim + ePlain.iTextureAnim + ePlain.iLightAnim + ePlain.iAmbientLightAnim, 0);
  const EChangeAnim e = static_cast<CAnimationChanger *>(Named("Set"))->MakeChange();
  EXPECT_EQ(e.iModelAnim, 1);
  EXPECT_EQ(e.iTextureAnim, 2);
  EXPECT_EQ(e.iLightAnim, 3);
  EXPECT_EQ(e.iAmbientLightAnim, 4);
  EXPECT_TRUE(e.bModelLoop && e.bTextureLoop && e.bLightLoop && e.bAmbientLightLoop);
  EXPECT_EQ(e.colAmbient, 0x01020300u);
  EXPECT_EQ(e.colDiffuse, 0x04050600u);
  EXPECT_EQ(std::string(Named("Plain")->GetDescription().c_str()), "-><none>");
}

// One change for each start and none for a trigger: two starts light the lamp twice, alike.
TEST_F(AnimationChangeTest, EachStartSendsOneChangeAndATriggerNone) {
  Load(Light("Lamp") + "entity \"AnimationChanger\"\n  name \"Changer\"\n  \"Target\" = @Lamp\n"
                       "  \"Diffuse Light Color\" = 0xFFC08000\n  start\nend\n");
  EXPECT_EQ(std::string(Named("Changer")->GetDescription().c_str()), "->Lamp");
  Named("Changer")->SendEvent(ETrigger());
  wo.HandleSentEvents();
  EXPECT_TRUE(Changes("Lamp").empty());
  Start("Changer");
  Start("Changer");
  ASSERT_EQ(Changes("Lamp").size(), 2u);
  for (const CLightHandOver *plho : Changes("Lamp")) {
    EXPECT_EQ(plho->lho_lsDescription.ls_colColor, 0xFFC08000u);
    EXPECT_EQ(plho->lho_lsDescription.ls_colAmbient, 0u);
  }
}

// A target of another class is reported and cleared, and the changer, like one without a target, stays inert.
TEST_F(AnimationChangeTest, AChangerAimedAtAnotherClassWarnsAndStaysInert) {
  Load(Light("Lamp") + "entity \"Marker\"\n  name \"Post\"\nend\n"
                       "entity \"AnimationChanger\"\n  name \"Wrong\"\n  \"Target\" = @Post\n  start\nend\n"
                       "entity \"AnimationChanger\"\n  name \"Empty\"\n  start\nend\n");
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  const std::string strWarning = _pConsole->con_astrWarnings[0].c_str();
  EXPECT_NE(strWarning.find("Target must be AnimationHub ModelHolder2 or Light!"), std::string::npos);
  EXPECT_NE(strWarning.find("AnimationChanger 'Wrong'"), std::string::npos) << strWarning;
  EXPECT_NE(strWarning.find("cleared"), std::string::npos);
  CAnimationChanger *penWrong = static_cast<CAnimationChanger *>(Named("Wrong"));
  EXPECT_EQ(penWrong->m_penTarget.get(), nullptr);
  for (const char *strChanger : {"Wrong", "Empty"}) {
    EXPECT_EQ(HandlerNow(Named(strChanger)), "") << strChanger;
    Start(strChanger);
  }
  EXPECT_TRUE(Changes("Lamp").empty());
}

// The editor lists an animation property's animations from the target: a holder's model, texture and light
// animation, a light's two animations, a hub's first target; nothing else.
TEST_F(AnimationChangeTest, TheEditorListsTheAnimationsOfTheTarget) {
  _pResourceStock->Describe_t(CTFileName("Animations\\Tests\\Flicker.ani"), {{"anim", "0", "1", "2"}}, "test",
                              1);
  _pResourceStock->Describe_t(CTFileName("Animations\\Tests\\Glow.ani"), {{"anim", "0", "1", "2"}}, "test",
                              1);
  Load("entity \"ModelHolder2\"\n  name \"Torch\"\n"
       "  \"Light animation file\" = \"Animations\\\\Tests\\\\Flicker.ani\"\n  start\nend\n"
       "entity \"Light\"\n  name \"Lamp\"\n  \"Light animation file\" = "
       "\"Animations\\\\Tests\\\\Flicker.ani\"\n"
       "  \"Ambient light animation file\" = \"Animations\\\\Tests\\\\Glow.ani\"\n  start\nend\n"
       "entity \"AnimationHub\"\n  name \"Hub\"\n  \"Target0\" = @Lamp\n  start\nend\n"
       "entity \"AnimationHub\"\n  name \"Bare hub\"\n  start\nend\n"
       "entity \"AnimationChanger\"\n  name \"To torch\"\n  \"Target\" = @Torch\nend\n"
       "entity \"AnimationChanger\"\n  name \"To lamp\"\n  \"Target\" = @Lamp\nend\n"
       "entity \"AnimationChanger\"\n  name \"To hub\"\n  \"Target\" = @Hub\nend\n"
       "entity \"AnimationChanger\"\n  name \"To bare hub\"\n  \"Target\" = @\"Bare hub\"\nend\n"
       "entity \"AnimationChanger\"\n  name \"To nothing\"\nend\n");
  CModelHolder2 *penTorch = static_cast<CModelHolder2 *>(Named("Torch"));
  CLight *penLamp = static_cast<CLight *>(Named("Lamp"));
  ASSERT_TRUE(penTorch->m_aoLightAnimation.HasData());
  ASSERT_TRUE(penLamp->m_aoAmbientLightAnimation.HasData());
  const SLONG slModel = offsetof(CAnimationChanger, m_iModelAnim);
  const SLONG slTexture = offsetof(CAnimationChanger, m_iTextureAnim);
  const SLONG slLight = offsetof(CAnimationChanger, m_iLightAnim);
  const SLONG slAmbient = offsetof(CAnimationChanger, m_iAmbientLightAnim);
  struct Case {
    const char *strChanger;
    SLONG slProperty;
    const CAnimData *pad;
  };
  const Case acCases[] = {
      {"To torch", slModel, penTorch->GetModelObject()->GetData()},
      {"To torch", slTexture, penTorch->GetModelObject()->mo_toTexture.GetData()},
      {"To torch", slLight, penTorch->m_aoLightAnimation.GetData()},
      {"To torch", slAmbient, nullptr},
      {"To lamp", slLight, penLamp->m_aoLightAnimation.GetData()},
      {"To lamp", slAmbient, penLamp->m_aoAmbientLightAnimation.GetData()},
      {"To lamp", slModel, nullptr},
      {"To hub", slAmbient, penLamp->m_aoAmbientLightAnimation.GetData()},
      {"To bare hub", slLight, nullptr},
      {"To nothing", slLight, nullptr},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::string(c.strChanger) + " " + std::to_string(c.slProperty));
    EXPECT_EQ(Named(c.strChanger)->GetAnimData(c.slProperty), c.pad);
  }
  EXPECT_NE(penTorch->GetModelObject()->GetData(), nullptr);
  EXPECT_NE(penLamp->m_aoLightAnimation.GetData(), penLamp->m_aoAmbientLightAnimation.GetData());
}

// The hub serves its targets in order, each "Delay each" plus its own delay after the one before, the first
// after the hub took the change; it stops at the first empty slot.
TEST_F(AnimationChangeTest, TheHubServesItsTargetsAfterTheirDelays) {
  struct Case {
    const char *strName;
    FLOAT fDelayEach;
    std::vector<FLOAT> afDelays;
    std::vector<bool> abTargets;
    // Seconds after the change reached the hub, for each target; negative: never served.
    std::vector<FLOAT> afServed;
  };
  const Case acCases[] = {
      {"every half second", 0.5f, {}, {1, 1, 1, 1, 1}, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f}},
      {"one delayed", 0.0f, {0, 0, 1}, {1, 1, 1, 1, 1}, {0, 0, 1, 1, 1}},
      {"a delay of its own added", 0.25f, {0.5f, 0, -0.25f}, {1, 1, 1}, {0.75f, 1.0f, 1.0f}},
      {"an empty slot", 0.0f, {}, {1, 1, 0, 1}, {0, 0, -1, -1}},
      {"all ten",
       0.1f,
       {},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strName);
    std::string strWorld;
    std::string strHub = "entity \"AnimationHub\"\n  name \"Hub\"\n" +
                         std::string(FormatString("  \"Delay each\" = %g\n", c.fDelayEach).c_str());
    for (size_t i = 0; i < c.abTargets.size(); i++) {
      const std::string strLight = "Torch " + std::to_string(i);
      strWorld += Light(strLight.c_str());
      if (c.abTargets[i]) strHub += "  \"Target" + std::to_string(i) + "\" = @\"" + strLight + "\"\n";
    }
    for (size_t i = 0; i < c.afDelays.size(); i++)
      strHub += FormatString("  \"Delay%d\" = %g\n", (int)i, c.afDelays[i]).c_str();
    Load(strWorld + strHub + "  start\nend\n");
    wo.RunUntil(1.0f);
    const TIME tmSent = _pTimer->CurrentTick();
    EChangeAnim eChange;
    eChange.colDiffuse = 0xFFFFFF00;
    Named("Hub")->SendEvent(eChange);
    wo.RunUntil(tmSent + 4.0f);
    for (size_t i = 0; i < c.afServed.size(); i++) {
      const std::vector<const CLightHandOver *> aplho = Changes(("Torch " + std::to_string(i)).c_str());
      if (c.afServed[i] < 0) {
        EXPECT_TRUE(aplho.empty()) << i;
        continue;
      }
      ASSERT_EQ(aplho.size(), 1u) << i;
      EXPECT_NEAR(aplho[0]->lho_tmTime - tmSent, c.afServed[i], 1e-3f) << i;
      EXPECT_EQ(aplho[0]->lho_lsDescription.ls_colColor, 0xFFFFFF00u);
    }
    EXPECT_EQ(HandlerNow(Named("Hub")), "H0x00e40007_WaitChange_01");
    wo.Clear();
    _pLightRecorder->Clear();
  }
}

// A change that reaches the hub while it relays is lost; one after the relay is relayed. The targets never
// get the ambient light animation or its looping: a light with an ambient animation plays animation 0 once.
TEST_F(AnimationChangeTest, TheHubDropsAChangeDuringARelayAndNeverPassesTheAmbientAnimation) {
  _pResourceStock->Describe_t(CTFileName("Animations\\Tests\\Glow.ani"),
                              {{"anim", "0", "1", "2"}, {"anim", "1", "1", "2"}, {"anim", "2", "1", "2"}},
                              "test", 1);
  Load(Light("Torch 0") + Light("Torch 1") +
       "entity \"Light\"\n  name \"Glow\"\n  \"Ambient light animation file\" = "
       "\"Animations\\\\Tests\\\\Glow.ani\"\n"
       "  \"Ambient light animation\" = 2\n  start\nend\n"
       "entity \"AnimationHub\"\n  name \"Hub\"\n  \"Delay each\" = 0.5\n  \"Target0\" = @\"Torch 0\"\n"
       "  \"Target1\" = @\"Torch 1\"\nend\n"
       "entity \"AnimationHub\"\n  name \"Ambient\"\n  \"Target0\" = @Glow\n  start\nend\n"
       "start @Hub\n");
  EChangeAnim eFirst, eSecond;
  eFirst.colDiffuse = 0x11111100;
  eSecond.colDiffuse = 0x22222200;
  Named("Hub")->SendEvent(eFirst);
  wo.RunUntil(0.6f);
  Named("Hub")->SendEvent(eSecond);
  wo.RunUntil(2.0f);
  for (const char *strTorch : {"Torch 0", "Torch 1"}) {
    ASSERT_EQ(Changes(strTorch).size(), 1u) << strTorch;
    EXPECT_EQ(Changes(strTorch)[0]->lho_lsDescription.ls_colColor, 0x11111100u) << strTorch;
  }
  Named("Hub")->SendEvent(eSecond);
  wo.RunUntil(3.5f);
  ASSERT_EQ(Changes("Torch 1").size(), 2u);
  EXPECT_EQ(Changes("Torch 1")[1]->lho_lsDescription.ls_colColor, 0x22222200u);

  CLight *penGlow = static_cast<CLight *>(Named("Glow"));
  ASSERT_EQ(penGlow->m_aoAmbientLightAnimation.GetAnim(), 2);
  EChangeAnim eAmbient;
  eAmbient.iAmbientLightAnim = 1;
  eAmbient.bAmbientLightLoop = TRUE;
  Named("Ambient")->SendEvent(eAmbient);
  wo.RunUntil(4.0f);
  EXPECT_EQ(penGlow->m_iAmbientLightAnimation, 0);
  EXPECT_EQ(penGlow->m_aoAmbientLightAnimation.GetAnim(), 0);
  EXPECT_EQ(penGlow->m_aoAmbientLightAnimation.ao_ulFlags & AOF_LOOPING, 0u);
}

// A hub's slot that holds another class is reported and cleared, which also ends every relay there.
TEST_F(AnimationChangeTest, AHubSlotOfAnotherClassIsClearedAndEndsTheRelay) {
  Load(Light("Torch 0") + Light("Torch 2") +
       "entity \"AnimationChanger\"\n  name \"Changer\"\nend\n"
       "entity \"AnimationHub\"\n  name \"Hub\"\n  \"Target0\" = @\"Torch 0\"\n  \"Target1\" = @Changer\n"
       "  \"Target2\" = @\"Torch 2\"\n  start\nend\n");
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("All targets must be ModelHolder2 or Light!"), -1);
  EXPECT_NE(_pConsole->con_astrWarnings[0].FindSubstr("Target1"), -1);
  EXPECT_EQ(static_cast<CAnimationHub *>(Named("Hub"))->m_apenTarget[1].get(), nullptr);
  EXPECT_EQ(std::string(Named("Hub")->GetDescription().c_str()), "->Torch 0...");
  Named("Hub")->SendEvent(EChangeAnim());
  wo.RunUntil(1.0f);
  EXPECT_EQ(Changes("Torch 0").size(), 1u);
  EXPECT_TRUE(Changes("Torch 2").empty());
}

// A trigger starts a changer aimed at a hub that lights a holder and two lights in turn; saved during the
// relay, at its delays and sends, and run on, the world goes on as the straight run.
TEST_F(AnimationChangeTest, ARelaySavedAndContinuedRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    LoadWorldText_t(
        woMake,
        "entity \"ModelHolder2\"\n  name \"Torch\"\n  start\nend\n"
        "entity \"Light\"\n  name \"Flame 1\"\n  \"Color\" = 0\n  start\nend\n"
        "entity \"Light\"\n  name \"Flame 2\"\n  \"Color\" = 0\n  start\nend\n"
        "entity \"AnimationHub\"\n  name \"Hub\"\n  \"Delay each\" = 0.3\n  \"Target0\" = @Torch\n"
        "  \"Target1\" = @\"Flame 1\"\n  \"Target2\" = @\"Flame 2\"\n  start\nend\n"
        "entity \"AnimationChanger\"\n  name \"Changer\"\n  \"Target\" = @Hub\n"
        "  \"Diffuse Light Color\" = 0xFFA04000\n  start\nend\n"
        "entity \"Trigger\"\n  \"Target 01\" = @Changer\n  \"Event type Target 01\" = \"Start event\"\n"
        "  \"Auto start\" = TRUE\n  \"Wait\" = 0.2\n  start\nend\n",
        "relay.world");
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 30, {3, 5, 8, 10, 11, 14, 17});
  CWorld woRun;
  pMake(woRun);
  for (INDEX i = 0; i < 30; i++) {
    woRun.Tick();
  }
  for (const char *strFlame : {"Flame 1", "Flame 2"}) {
    EXPECT_EQ(static_cast<CLight *>(woRun.GetEntityWithName(strFlame))->m_colColor, 0xFFA04000u) << strFlame;
  }
  woRun.Clear();
}

} // namespace
