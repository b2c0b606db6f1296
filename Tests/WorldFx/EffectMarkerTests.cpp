// The effect marker: what each effect type does on a trigger, nothing when what it needs is missing or of
// the wrong class, the basic effect's precache, the two-step fades and the appear-or-disappear activations,
// the parent cycle it refuses, and a cut sequence of markers and their effectors saved and continued.
#include "Support/SaveContinue.h"
#include "Support/TestLibrary.h"
#include "common/EngineFlags.h"
#include "common/Global.h"
#include "common/SessionProperties.h"
#include "presentation/ModelHolder2.h"
#include "projectiles/BasicEffect.h"
#include "world_fx/EffectMarker.h"
#include "world_fx/Effector.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Console.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The controller the background viewer names, two holders, a plain marker for "Target", and the effect
// marker naming them all.
const char *const _strSwitchboard =
    "entity \"WorldSettingsController\"\n  name \"wsc\"\n  start\nend\n"
    "entity \"Background Viewer\"\n  name \"bv\"\n  \"World settings controller\" = @wsc\n  start\nend\n"
    "entity \"ModelHolder2\"\n  name \"One\"\n  start\nend\n"
    "entity \"ModelHolder2\"\n  name \"Two\"\n  position 5 0 -3\n  angles 90 0 0\n  start\nend\n"
    "entity \"Marker\"\n  name \"Thing\"\n  position 8 0 0\n  start\nend\n"
    "entity \"Effect Marker\"\n  name \"FX\"\n  position 3 1 0\n  \"FX Entity 1\" = @One\n"
    "  \"FX Entity 2\" = @Two\n  \"Target\" = @Thing\n  \"FX Life time\" = 4\n  \"Stretch\" = 2.5\n"
    "  \"Basic effect type\" = \"Teleport\"\n  \"FX color\" = 0x11223344\n  start\nend\n";

// The table's cases set the scene and read it through the fixture, so its members are public.
class EffectMarkerSwitchTest : public LibraryTest {
public:
  CWorld wo;
  CEffectMarker *penMarker = nullptr;
  CEntity *penOne = nullptr, *penTwo = nullptr, *penThing = nullptr;
  CWorldSettingsController *penWsc = nullptr;

  void SetUp() override {
    LibraryTest::SetUp();
    Load(_strSwitchboard);
  }
  void TearDown() override { wo.Clear(); }
  void Load(const char *strText) {
    wo.Clear();
    wo.wo_iTick = 0;
    LoadWorldText_t(wo, strText, "switchboard.world");
    penMarker = VX_AS(CEffectMarker, wo.GetEntityWithName("FX"));
    penOne = wo.GetEntityWithName("One");
    penTwo = wo.GetEntityWithName("Two");
    penThing = wo.GetEntityWithName("Thing");
    penWsc = VX_AS(CWorldSettingsController, wo.GetEntityWithName("wsc"));
    wo.RunTicks(3);
  }
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  void Trigger() { Send(penMarker, ETrigger()); }
  std::vector<CEffector *> Effectors() const { return LiveEntities<CEffector>(wo, CEffector_DLLClass); }
  std::vector<CBasicEffect *> BasicEffects() const {
    return LiveEntities<CBasicEffect>(wo, CBasicEffect_DLLClass);
  }
  // The one effector the marker made: its type, where it stands, its models, its life time.
  void ExpectOneEffector(EffectorEffectType eType, const CEntity *penAt, const CEntity *penModel,
                         const CEntity *penModel2 = nullptr, FLOAT fSize = 0.0f) {
    const std::vector<CEffector *> apen = Effectors();
    ASSERT_EQ(apen.size(), 1u);
    EXPECT_EQ(apen[0]->m_eType, eType);
    EXPECT_EQ(apen[0]->GetPlacement(), penAt->GetPlacement());
    EXPECT_EQ(apen[0]->m_penModel.get(), penModel);
    EXPECT_EQ(apen[0]->m_penModel2.get(), penModel2);
    EXPECT_EQ(apen[0]->m_fSize, fSize);
    EXPECT_EQ(apen[0]->m_tmLifeTime, 4.0f);
  }
};

struct TriggerCase {
  EffectMarkerType tc_emtType;
  // Sets the scene up before the trigger, and checks it after.
  std::function<void(EffectMarkerSwitchTest &)> tc_fnBefore;
  std::function<void(EffectMarkerSwitchTest &)> tc_fnAfter;
  bool tc_bRemembers;
};

TEST_F(EffectMarkerSwitchTest, EachTypeDoesItsEffectOnATrigger) {
  using T = EffectMarkerSwitchTest;
  const auto Nothing = [](T &) {};
  const auto NoEffector = [](T &t) { EXPECT_TRUE(t.Effectors().empty()); };
  const TriggerCase atc[] = {
      {EMT_NONE, Nothing, NoEffector, false},
      {EMT_PLAYER_APPEAR, Nothing,
       [](T &t) { t.ExpectOneEffector(EFT_PORTAL_LIGHTNING, t.penOne, t.penOne); }, false},
      {EMT_APPEAR_BIG_BLUE_FLARE, Nothing,
       [](T &t) { t.ExpectOneEffector(EFT_SIZING_BIG_BLUE_FLARE, t.penMarker, nullptr, nullptr, 1.0f); },
       false},
      {EMT_BLEND_MODELS, Nothing,
       [](T &t) { t.ExpectOneEffector(EFT_MORPH_MODELS, t.penOne, t.penOne, t.penTwo); }, true},
      {EMT_DISAPPEAR_MODEL, Nothing,
       [](T &t) { t.ExpectOneEffector(EFT_DISAPPEAR_MODEL, t.penOne, t.penOne); }, true},
      {EMT_APPEAR_MODEL, Nothing, [](T &t) { t.ExpectOneEffector(EFT_APPEAR_MODEL, t.penOne, t.penOne); },
       true},
      {EMT_HIDE_ENTITY, Nothing, [](T &t) { EXPECT_NE(t.penThing->GetFlags() & ENF_HIDDEN, 0u); }, false},
      {EMT_SHOW_ENTITY,
       [](T &t) { t.penThing->SetFlags(t.penThing->GetFlags() | ENF_HIDDEN | ENF_SELECTED); },
       [](T &t) { EXPECT_EQ(t.penThing->GetFlags() & (ENF_HIDDEN | ENF_SELECTED), (ULONG)ENF_SELECTED); },
       false},
      {EMT_SHAKE_IT_BABY, Nothing,
       [](T &t) {
         const CWorldSettingsController &w = *t.penWsc;
         EXPECT_EQ(w.m_tmShakeStarted, _pTimer->CurrentTick());
         EXPECT_EQ(w.m_vShakePos, FLOAT3D(3, 1, 0));
         EXPECT_EQ(w.m_fShakeFalloff, 250.0f);
         EXPECT_EQ(w.m_fShakeFade, 3.0f);
         EXPECT_EQ(w.m_fShakeIntensityY, 0.1f);
         EXPECT_EQ(w.m_fShakeFrequencyY, 5.0f);
         EXPECT_EQ(w.m_fShakeIntensityB, 2.5f);
         EXPECT_EQ(w.m_fShakeFrequencyB, 7.2f);
         EXPECT_EQ(w.m_fShakeIntensityZ, 0.0f);
         EXPECT_EQ(w.m_fShakeFrequencyZ, 5.0f);
         EXPECT_FALSE(w.m_bShakeFadeIn);
       },
       false},
      {EMT_APPEAR_OR_DISAPPEAR_MODEL, Nothing, NoEffector, false},
      {EMT_TELEPORT, Nothing,
       [](T &t) { EXPECT_EQ(t.penOne->GetPlacement(), CPlacement3D(FLOAT3D(5, 0, -3), ANGLE3D(90, 0, 0))); },
       false},
      {EMT_SET_PARENT, Nothing, [](T &t) { EXPECT_EQ(t.penOne->GetParent(), t.penTwo); }, false},
      {EMT_CLEAR_PARENT, [](T &t) { t.penOne->SetParent(t.penTwo); },
       [](T &t) { EXPECT_EQ(t.penOne->GetParent(), nullptr); }, false},
      {EMT_BASIC_EFFECT, Nothing,
       [](T &t) {
         const std::vector<CBasicEffect *> apen = t.BasicEffects();
         ASSERT_EQ(apen.size(), 1u);
         EXPECT_EQ(apen[0]->m_betType, BET_TELEPORT);
         EXPECT_EQ(apen[0]->m_vStretch, FLOAT3D(2.5f, 2.5f, 2.5f));
         // It turns itself as it starts; it starts where the marker stands.
         EXPECT_EQ(apen[0]->GetPlacement().pl_PositionVector, t.penMarker->GetPlacement().pl_PositionVector);
       },
       false},
      {EMT_GLARE, Nothing,
       [](T &t) {
         const CWorldSettingsController &w = *t.penWsc;
         EXPECT_EQ(w.m_colGlaring, 0x11223344UL);
         EXPECT_EQ(w.m_tmGlaringStarted, _pTimer->CurrentTick());
         EXPECT_EQ(w.m_tmGlaringEnded, _pTimer->CurrentTick() + 4.0f);
         EXPECT_EQ(w.m_fGlaringFadeInRatio, 0.2f);
         EXPECT_EQ(w.m_fGlaringFadeOutRatio, 0.7f);
       },
       false},
  };
  for (const TriggerCase &tc : atc) {
    SCOPED_TRACE(EffectMarkerType_enum.NameForValue(tc.tc_emtType));
    Load(_strSwitchboard);
    penMarker->m_emtType = tc.tc_emtType;
    tc.tc_fnBefore(*this);
    Trigger();
    tc.tc_fnAfter(*this);
    const std::vector<CEffector *> apen = Effectors();
    EXPECT_EQ(penMarker->m_penLastEffector.get(), tc.tc_bRemembers && !apen.empty() ? apen[0] : nullptr);
    // The marker never takes the event from its states.
    EXPECT_FALSE(penMarker->HandleEvent(EVoid()));
  }
}

// Missing entities, entities of another class, holders without a model and a world without a settings
// controller: nothing happens, and nothing breaks.
TEST_F(EffectMarkerSwitchTest, WhatIsMissingOrOfTheWrongClassDoesNothing) {
  struct Scene {
    const char *strWhat;
    std::function<void(EffectMarkerSwitchTest &)> fnSet;
  };
  const Scene asc[] = {
      {"no entities",
       [](EffectMarkerSwitchTest &t) {
         t.penMarker->m_penModel = nullptr;
         t.penMarker->m_penModel2 = nullptr;
         t.penMarker->m_penTarget = nullptr;
       }},
      {"plain markers for holders",
       [](EffectMarkerSwitchTest &t) {
         t.penMarker->m_penModel = t.penThing;
         t.penMarker->m_penModel2 = t.penThing;
       }},
      {"holders without a model",
       [](EffectMarkerSwitchTest &t) {
         t.penOne->en_pmoModelObject.reset();
         t.penTwo->en_pmoModelObject.reset();
       }},
  };
  const EffectMarkerType aemtHolders[] = {EMT_PLAYER_APPEAR, EMT_BLEND_MODELS, EMT_DISAPPEAR_MODEL,
                                          EMT_APPEAR_MODEL, EMT_APPEAR_OR_DISAPPEAR_MODEL};
  for (const Scene &sc : asc) {
    for (EffectMarkerType emt : aemtHolders) {
      SCOPED_TRACE(std::string(sc.strWhat) + ", " + EffectMarkerType_enum.NameForValue(emt));
      Load(_strSwitchboard);
      sc.fnSet(*this);
      penMarker->m_emtType = emt;
      Trigger();
      Send(penMarker, EActivate());
      Send(penMarker, EDeactivate());
      EXPECT_TRUE(Effectors().empty());
      EXPECT_EQ(penMarker->m_penLastEffector, nullptr);
    }
  }
  // Without entities the direct effects leave everything as it was.
  Load(_strSwitchboard);
  asc[0].fnSet(*this);
  const CPlacement3D plOne = penOne->GetPlacement();
  for (EffectMarkerType emt :
       {EMT_HIDE_ENTITY, EMT_SHOW_ENTITY, EMT_TELEPORT, EMT_SET_PARENT, EMT_CLEAR_PARENT}) {
    penMarker->m_emtType = emt;
    Trigger();
  }
  EXPECT_EQ(penThing->GetFlags() & ENF_HIDDEN, 0u);
  EXPECT_EQ(penOne->GetPlacement(), plOne);
  EXPECT_EQ(penOne->GetParent(), nullptr);
  // Without a controller the shake and the glare go nowhere.
  Load("entity \"Effect Marker\"\n  name \"FX\"\n  start\nend\n");
  for (EffectMarkerType emt : {EMT_SHAKE_IT_BABY, EMT_GLARE}) {
    penMarker->m_emtType = emt;
    Trigger();
  }
  EXPECT_EQ(_pConsole->CountLinesWith("WARNING"), 0);
  // The editor offers only plain model holders of that very class for the two FX entities.
  Load(_strSwitchboard);
  const SLONG slModel = (SLONG)offsetof(CEffectMarker, m_penModel);
  const SLONG slModel2 = (SLONG)offsetof(CEffectMarker, m_penModel2);
  const SLONG slTarget = (SLONG)offsetof(CEffectMarker, m_penTarget);
  EXPECT_TRUE(penMarker->IsTargetValid(slModel, penOne));
  EXPECT_TRUE(penMarker->IsTargetValid(slModel2, penTwo));
  EXPECT_FALSE(penMarker->IsTargetValid(slModel, penThing));
  EXPECT_FALSE(penMarker->IsTargetValid(slModel2, nullptr));
  EXPECT_TRUE(penMarker->IsTargetValid(slTarget, penThing));
  EXPECT_FALSE(penMarker->IsTargetValid(slTarget, nullptr));
}

TEST_F(EffectMarkerSwitchTest, OnlyABasicEffectMarkerPrecachesItsEffect) {
  auto PrecachedBy = [](const std::function<void()> &fn) {
    _pResourceStock->ClearPrecached();
    fn();
    return _pResourceStock->GetPrecachedCount();
  };
  penMarker->m_betType = BET_CANNON;
  const INDEX ctCannon = PrecachedBy([] { PrecacheBasicEffect(&CBasicEffect_DLLClass, BET_CANNON); });
  ASSERT_GT(ctCannon, 0);
  for (INDEX iType = EMT_NONE; iType <= EMT_GLARE; iType++) {
    penMarker->m_emtType = (EffectMarkerType)iType;
    EXPECT_EQ(PrecachedBy([&] { penMarker->Precache(); }), iType == EMT_BASIC_EFFECT ? ctCannon : 0) << iType;
  }
  _pResourceStock->ClearPrecached();
}

// The first trigger makes a waiting effector, the second starts its fade, the third starts it again; once
// the effector has ended, the next trigger plays the effect anew with a new one. Activations of an appear-or-
// disappear marker each make an effector of their own; an activation of any other marker does nothing.
TEST_F(EffectMarkerSwitchTest, FadesGoInTwoStepsAndPlayAgainOnceOver) {
  struct Fade {
    EffectMarkerType emt;
    EffectorEffectType eType;
  };
  for (const Fade &f :
       {Fade{EMT_BLEND_MODELS, EFT_MORPH_MODELS}, Fade{EMT_DISAPPEAR_MODEL, EFT_DISAPPEAR_MODEL},
        Fade{EMT_APPEAR_MODEL, EFT_APPEAR_MODEL}}) {
    SCOPED_TRACE(f.eType);
    Load(_strSwitchboard);
    penMarker->m_emtType = f.emt;
    Trigger();
    ASSERT_EQ(Effectors().size(), 1u);
    CEntityPointer penFirst = Effectors()[0];
    EXPECT_EQ(Effectors()[0]->m_eType, f.eType);
    wo.RunTicks(4);
    EXPECT_EQ(static_cast<CEffector *>(penFirst.get())->m_tmStarted, CEffector::WaitingForTrigger);
    Trigger();
    EXPECT_EQ(static_cast<CEffector *>(penFirst.get())->m_tmStarted, _pTimer->CurrentTick());
    wo.RunTicks(10);
    Trigger();
    EXPECT_EQ(static_cast<CEffector *>(penFirst.get())->m_tmStarted, _pTimer->CurrentTick());
    EXPECT_EQ(Effectors().size(), 1u);
    Send(penMarker, EActivate());
    EXPECT_EQ(Effectors().size(), 1u);
    wo.RunTicks(100);
    ASSERT_TRUE(penFirst->IsDestroyed());
    Trigger();
    const std::vector<CEffector *> apenAgain = Effectors();
    ASSERT_EQ(apenAgain.size(), 1u);
    EXPECT_NE(apenAgain[0], penFirst.get());
    EXPECT_EQ(penMarker->m_penLastEffector.get(), apenAgain[0]);
    EXPECT_EQ(apenAgain[0]->m_eType, f.eType);
  }

  Load(_strSwitchboard);
  penMarker->m_emtType = EMT_APPEAR_OR_DISAPPEAR_MODEL;
  Send(penMarker, EActivate());
  Send(penMarker, EDeactivate());
  Send(penMarker, EActivate());
  std::vector<EffectorEffectType> aeTypes;
  for (const CEffector *pen : Effectors())
    aeTypes.push_back(pen->m_eType);
  EXPECT_EQ(aeTypes, std::vector<EffectorEffectType>(
                         {EFT_APPEAR_MODEL_NOW, EFT_DISAPPEAR_MODEL_NOW, EFT_APPEAR_MODEL_NOW}));
  EXPECT_EQ(penMarker->m_penLastEffector.get(), Effectors().back());
}

// "FX Entity 2" already hangs under "FX Entity 1", or is it: the marker refuses the parent and says so.
TEST_F(EffectMarkerSwitchTest, AParentCycleIsRefusedAndReported) {
  penMarker->m_emtType = EMT_SET_PARENT;
  penTwo->SetParent(penOne);
  Trigger();
  EXPECT_EQ(penOne->GetParent(), nullptr);
  EXPECT_EQ(penTwo->GetParent(), penOne);
  EXPECT_EQ(_pConsole->CountLinesWith("FX Entity 2: Entity 'Two' is 'One' itself or hangs under it"), 1);
  penMarker->m_penModel2 = penOne;
  Trigger();
  EXPECT_EQ(penOne->GetParent(), nullptr);
  EXPECT_EQ(_pConsole->CountLinesWith("Entity 'One' is 'One' itself"), 1);
  // Moving the holders still ends.
  penOne->SetPlacement(CPlacement3D(FLOAT3D(1, 0, 0), ANGLE3D(0, 0, 0)));
  EXPECT_EQ(penTwo->GetPlacement().pl_PositionVector, FLOAT3D(6, 0, -3));
}

// A cut sequence: a portal of lightnings and a flare, a holder fading out in two steps and another appearing
// on activation, a glare and a shake, all on timed triggers; saved at its moments and continued.
TEST_F(EffectMarkerSwitchTest, ACutSequenceRunsOnAsStraight) {
  SaveContinue::CHostSections hs;
  auto pMake = [](CWorld &woMake) {
    const std::string strWorld =
        std::string(_strSwitchboard) +
        "entity \"Effect Marker\"\n  name \"Portal\"\n  \"Effect type\" = \"Player appear\"\n"
        "  \"FX Entity 1\" = @One\n  \"FX Life time\" = 3\n  start\nend\n"
        "entity \"Effect Marker\"\n  name \"Flare\"\n  \"Effect type\" = \"Appear big blue flare\"\n"
        "  \"FX Life time\" = 2\n  start\nend\n"
        "entity \"Effect Marker\"\n  name \"Fade\"\n  \"Effect type\" = \"Disappear model\"\n"
        "  \"FX Entity 1\" = @Two\n  \"FX Life time\" = 1.5\n  start\nend\n"
        "entity \"Effect Marker\"\n  name \"Glare\"\n  \"Effect type\" = \"Glare\"\n  start\nend\n"
        "entity \"Effect Marker\"\n  name \"Shake\"\n  \"Effect type\" = \"Shake it baby\"\n  start\nend\n"
        "entity \"Trigger\"\n  name \"First\"\n  \"Target 01\" = @Portal\n  \"Target 02\" = @Flare\n"
        "  \"Target 03\" = @Fade\n  \"Target 04\" = @Glare\n  \"Target 05\" = @FX\n"
        "  \"Event type Target 05\" = \"Activate event\"\n  \"Auto start\" = TRUE\n  \"Wait\" = 0.5\n"
        "  start\nend\n"
        "entity \"Trigger\"\n  name \"Second\"\n  \"Target 01\" = @Fade\n  \"Target 02\" = @Shake\n"
        "  \"Auto start\" = TRUE\n  \"Wait\" = 1.5\n  start\nend\n"
        "log lives \"Effector\"\n";
    LoadWorldText_t(woMake, CTString(strWorld.c_str()), "cut.world");
    VX_AS(CEffectMarker, woMake.GetEntityWithName("FX"))->m_emtType = EMT_APPEAR_OR_DISAPPEAR_MODEL;
  };
  SaveContinue::ExpectContinuesAsStraight(pMake, 100, {12, 25, 35, 50});
}

} // namespace
