// The crate bus: its seats, its figures and heads idling out of step, the designer's head textures (or the
// heads' own when a file does not load), hidden and shown by activation with its figures still idling, the
// trail only behind a parent, the blow-up (children broken, heads thrown, explosions along it, gone after its
// wait, a second stop taking nothing), and a bus saved at many ticks and continued.
#include "Support/DoubleRecord.h"
#include "Support/SaveContinue.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "presentation/ModelDestruction.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Debris.h"
#include "world_fx/CrateBus.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace CrateBusTestClasses {

// A parent or child of the bus: counts the breaks it is told of.
class CCrateBusNeighbour : public CEntity {
public:
  INDEX m_ctDestructions = 0;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent != EVENTCODE_ERangeModelDestruction) return FALSE;
    m_ctDestructions++;
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CCrateBusNeighbour, CEntity_DLLClass, "CrateBusNeighbour", TCI_CRATE_BUS_NEIGHBOUR);

} // namespace CrateBusTestClasses

namespace {

using namespace CrateBusTestClasses;

constexpr INDEX EvenSeatIdlesFirst = 30, EvenSeatIdlesLast = 35;
constexpr INDEX OddSeatIdlesFirst = 36, OddSeatIdlesLast = 43;
const FLOAT3D BusAt(4.0f, 10.0f, -2.0f);

class CrateBusTest : public ClockedWorldTest {
protected:
  void SetUp() override {
    ClockedWorldTest::SetUp();
    _pResourceStock->Describe_t(CTFileName("Models\\Tests\\RedHead.tex"), {{"size", "32", "32"}}, "test", 1);
  }

  // A bus at BusAt with the property lines given.
  CCrateBus *Make(const std::string &strProperties = "") {
    LoadWorldText_t(wo,
                    "seed 7\nentity \"CrateBus\"\n  name \"Bus\"\n  position 4 10 -2\n" + strProperties +
                        "  start\nend\n",
                    "bus.world");
    return VX_AS(CCrateBus, wo.GetEntityWithName("Bus"));
  }
  CCrateBusNeighbour *Neighbour() {
    return static_cast<CCrateBusNeighbour *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CCrateBusNeighbour_DLLClass));
  }
  void Ticks(INDEX ct) {
    for (INDEX i = 0; i < ct; i++)
      wo.Tick();
  }
  static INDEX SquaresDrawn(CCrateBus &en) {
    _aprcParticleCalls.clear();
    en.RenderParticles();
    const INDEX ct = CountParticleCalls("Particle_RenderSquare");
    _aprcParticleCalls.clear();
    return ct;
  }
};

TEST_F(CrateBusTest, SeatsLieInTwoRowsOfTwelveAlongTheBus) {
  struct Case {
    INDEX iFigure;
    FLOAT fX, fZ;
  };
  for (const Case &c : {Case{0, -1.0f, -14.5f}, Case{1, 1.0f, -14.5f}, Case{2, -1.0f, -11.7f},
                        Case{13, 1.0f, 2.3f}, Case{22, -1.0f, 16.3f}, Case{23, 1.0f, 16.3f}}) {
    const FLOAT3D v = CCrateBus::SeatOffset(c.iFigure, 0.5f);
    EXPECT_FLOAT_EQ(v(1), c.fX) << c.iFigure;
    EXPECT_FLOAT_EQ(v(2), 0.5f) << c.iFigure;
    EXPECT_NEAR(v(3), c.fZ, 1e-5f) << c.iFigure;
  }
}

// Every figure sits at its own attachment with its head, idles with an animation of its seat's table, and
// started a different while ago: none holds still waiting for a start ahead of now.
TEST_F(CrateBusTest, FiguresWearTheirHeadsAndIdleOutOfStep) {
  CCrateBus *pen = Make("  \"Stretch\" = 2\n");
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  EXPECT_EQ(pen->GetModelObject()->GetData(), pen->GetModelDataForComponent(CCrateBus::MODEL_BUS));
  EXPECT_EQ(pen->GetModelObject()->GetStretch(), FLOAT3D(2, 2, 2));
  EXPECT_EQ(pen->GetPhysicsFlags(), 0UL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0UL);
  Ticks(3);
  std::set<TIME> setStarts;
  for (INDEX i = 0; i < CCrateBus::Figures; i++) {
    SCOPED_TRACE(i);
    CModelObject *pmoFigure = pen->GetFigure(i);
    ASSERT_NE(pmoFigure, nullptr);
    EXPECT_EQ(pmoFigure->GetData(), pen->GetModelDataForComponent(CCrateBus::MODEL_FIGURE));
    EXPECT_EQ(pmoFigure->mo_toTexture.GetData(), pen->GetTextureDataForComponent(CCrateBus::TEXTURE_FIGURE));
    CModelObject *pmoHead = pen->GetHead(i);
    ASSERT_NE(pmoHead, nullptr);
    EXPECT_EQ(pmoHead->GetData(), pen->GetModelDataForComponent(CCrateBus::MODEL_HEAD));
    EXPECT_EQ(pmoHead->mo_toTexture.GetData(), pen->GetTextureDataForComponent(CCrateBus::TEXTURE_HEAD));
    const INDEX iAnim = pmoFigure->GetAnim();
    if (i % 2 == 0) {
      EXPECT_GE(iAnim, EvenSeatIdlesFirst);
      EXPECT_LE(iAnim, EvenSeatIdlesLast);
    } else {
      EXPECT_GE(iAnim, OddSeatIdlesFirst);
      EXPECT_LE(iAnim, OddSeatIdlesLast);
    }
    EXPECT_TRUE(pmoFigure->ao_ulFlags & AOF_LOOPING);
    EXPECT_GE(pmoFigure->GetPassedTime(), 0.0f);
    EXPECT_LE(pmoFigure->GetPassedTime(), 10.0f + 3.0f * CTimer::TickQuantum);
    setStarts.insert(pmoFigure->ao_tmAnimStart);
  }
  EXPECT_EQ(setStarts.size(), size_t(CCrateBus::Figures));
  // Not all from one table row.
  std::set<INDEX> setAnims;
  for (INDEX i = 0; i < CCrateBus::Figures; i++)
    setAnims.insert(pen->GetFigure(i)->GetAnim());
  EXPECT_GT(setAnims.size(), 2u);
}

// A head takes the designer's texture when it loads; else (none named, missing, outside the data folder, a
// name full of format marks) it keeps its own, and a file that does not load says why on the console.
TEST_F(CrateBusTest, HeadsWearTheDesignersTexturesOrTheirOwn) {
  struct Case {
    const char *strProperty;
    INDEX iFigure;
    const char *strFile;
    bool bWorn;
    const char *strPrinted;
  } const acCases[] = {
      {"Head texture 01", 0, "Models\\Tests\\RedHead.tex", true, nullptr},
      {"Head texture 24", 23, "Models\\Tests\\RedHead.tex", true, nullptr},
      {"Head texture 10", 9, "", false, nullptr},
      {"Head texture 02", 1, "Models\\NoSuchHead.tex", false, "Cannot open file"},
      {"Head texture 03", 2, "..\\..\\etc\\passwd", false, "Cannot open file"},
      {"Head texture 04", 3, "%s%n%s.tex", false, "Cannot open file"},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strProperty);
    _pConsole->Clear();
    CCrateBus *pen = Make(std::string("  \"") + c.strProperty + "\" = \"" + c.strFile + "\"\n");
    ASSERT_NE(pen, nullptr);
    CTextureData *ptdOwn = pen->GetTextureDataForComponent(CCrateBus::TEXTURE_HEAD);
    for (INDEX i = 0; i < CCrateBus::Figures; i++) {
      ASSERT_NE(pen->GetHead(i), nullptr) << i;
      CTextureData *ptdWorn = pen->GetHead(i)->mo_toTexture.GetData();
      ASSERT_NE(ptdWorn, nullptr) << i;
      if (i == c.iFigure && c.bWorn) {
        EXPECT_EQ(ptdWorn->GetName(), CTFileName(c.strFile));
      } else {
        EXPECT_EQ(ptdWorn, ptdOwn) << i;
      }
    }
    const std::string strLog = _pConsole->con_strLog.str_String;
    if (c.strPrinted != nullptr) {
      EXPECT_NE(strLog.find(c.strPrinted), std::string::npos) << strLog;
    } else {
      EXPECT_EQ(strLog.find("Cannot"), std::string::npos) << strLog;
    }
    wo.Clear();
  }
}

// Placed inactive it shows only its editor model, its figures idling all the same; activation shows it and
// deactivation hides it again; other events do nothing.
TEST_F(CrateBusTest, AHiddenBusIdlesOnAndShowsOnActivation) {
  CCrateBus *pen = Make("  \"Active\" = FALSE\n");
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  Ticks(4);
  for (INDEX i = 0; i < CCrateBus::Figures; i++) {
    ASSERT_NE(pen->GetFigure(i), nullptr) << i;
    EXPECT_GE(pen->GetFigure(i)->GetAnim(), EvenSeatIdlesFirst) << i;
    EXPECT_GT(pen->GetFigure(i)->GetPassedTime(), 0.0f) << i;
    EXPECT_NE(pen->GetHead(i), nullptr) << i;
  }
  const ETrigger eTrigger;
  const EActivate eActivate;
  const EStart eStart;
  const EDeactivate eDeactivate;
  struct Step {
    const CEntityEvent *pee;
    RenderType rt;
    BOOL bActive;
  };
  for (const Step &s : {Step{&eTrigger, RT_EDITORMODEL, FALSE}, Step{&eActivate, RT_MODEL, TRUE},
                        Step{&eStart, RT_MODEL, TRUE}, Step{&eDeactivate, RT_EDITORMODEL, FALSE},
                        Step{&eActivate, RT_MODEL, TRUE}}) {
    SCOPED_TRACE(s.pee->ee_slEvent);
    pen->SendEvent(*s.pee);
    Ticks(1);
    EXPECT_EQ(pen->GetRenderType(), s.rt);
    EXPECT_EQ(pen->m_bActive, s.bActive);
    EXPECT_FALSE(pen->IsDestroyed());
  }
}

// The trail is switched on at any time, but drawn only behind a parent; a parent the bus has 0.1 s after its
// start gets its history of positions then, one given later only when the trail is first drawn.
TEST_F(CrateBusTest, TheTrailIsDrawnOnlyBehindAParentPreparedOnce) {
  struct Case {
    bool bParentAtStart;
    bool bParentLater;
    bool bSwitchedOn;
    bool bDrawn;
  };
  for (const Case &c : {Case{true, false, true, true}, Case{true, false, false, false},
                        Case{false, false, true, false}, Case{false, true, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.bParentAtStart << c.bParentLater << c.bSwitchedOn);
    CCrateBus *pen = Make();
    ASSERT_NE(pen, nullptr);
    CCrateBusNeighbour *penParent = Neighbour();
    if (c.bParentAtStart) pen->SetParent(penParent);
    Ticks(3);
    EXPECT_EQ(penParent->en_plpLastPositions != nullptr, c.bParentAtStart);
    if (c.bParentLater) pen->SetParent(penParent);
    if (c.bSwitchedOn) pen->SendEvent(EEnvironmentStart());
    // The parent flies along x.
    for (INDEX i = 1; i <= 6; i++) {
      penParent->SetPlacement(CPlacement3D(FLOAT3D(FLOAT(i), 0, 0), ANGLE3D(0, 0, 0)));
      Ticks(1);
      if (i == 1) {
        EXPECT_EQ(penParent->en_plpLastPositions != nullptr, c.bParentAtStart);
      }
      // Drawn every tick, as a view would: a history begun at the first drawing fills from there.
      SquaresDrawn(*pen);
    }
    EXPECT_EQ(pen->m_bAfterBurner, c.bSwitchedOn);
    EXPECT_EQ(SquaresDrawn(*pen) > 0, c.bDrawn);
    wo.Clear();
  }
}

// A stop tells the children to break, throws the 24 heads as flesh debris flying up and spinning, sets off
// three effects at every third seat, and leaves the bus an editor model that is gone 2 s later; while it
// waits, a second stop throws nothing more and an activation shows nothing.
TEST_F(CrateBusTest, AStopBreaksTheChildrenThrowsTheHeadsAndBlowsUp) {
  CCrateBus *pen = Make("  \"Stretch\" = 2\n  \"Explosion Stretch\" = 3\n");
  ASSERT_NE(pen, nullptr);
  CCrateBusNeighbour *penChild = Neighbour();
  penChild->SetParent(pen);
  Ticks(4);
  pen->SendEvent(EStop());
  Ticks(1);
  EXPECT_EQ(penChild->m_ctDestructions, 1);

  const std::vector<CDebris *> apenHeads = LiveEntities<CDebris>(wo, CDebris_DLLClass);
  ASSERT_EQ(apenHeads.size(), size_t(CCrateBus::Figures));
  for (CDebris *penHead : apenHeads) {
    EXPECT_EQ(penHead->m_iBodyType, INDEX(EIBT_FLESH));
    EXPECT_EQ(penHead->GetModelObject()->GetData(), pen->GetModelDataForComponent(CCrateBus::MODEL_HEAD));
    EXPECT_EQ(penHead->GetModelObject()->mo_toTexture.GetData(),
              pen->GetTextureDataForComponent(CCrateBus::TEXTURE_HEAD));
    EXPECT_EQ(penHead->m_dptTrailType, DebrisAfterBurner);
    EXPECT_EQ(penHead->m_betStainType, BET_BLOODSTAINGROW);
    EXPECT_FLOAT_EQ(penHead->m_fDustSize, 4.0f);
    // Thrown up from above the bus.
    EXPECT_GT(penHead->GetPlacement().pl_PositionVector(2), BusAt(2) + 2.0f * 5.0f - 1e-3f);
  }

  const std::vector<CBasicEffect *> apenEffects = LiveEntities<CBasicEffect>(wo, CBasicEffect_DLLClass);
  ASSERT_EQ(apenEffects.size(), size_t(8 * CCrateBus::EffectsPerExplosion));
  const BasicEffectType abet[] = {BET_BOMB, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE};
  for (size_t iEffect = 0; iEffect < apenEffects.size(); iEffect++) {
    SCOPED_TRACE(iEffect);
    const CBasicEffect &enEffect = *apenEffects[iEffect];
    const INDEX iSeat = INDEX(iEffect / 3) * CCrateBus::ExplosionSeatStep;
    EXPECT_EQ(enEffect.m_betType, abet[iEffect % 3]);
    EXPECT_EQ(enEffect.m_vStretch, FLOAT3D(3, 3, 3));
    const FLOAT3D vSeat = CCrateBus::SeatOffset(iSeat, 0.0f) * 2.0f;
    const FLOAT3D vAt = enEffect.GetPlacement().pl_PositionVector - BusAt;
    EXPECT_NEAR(vAt(1), vSeat(1), 1e-4f);
    EXPECT_NEAR(vAt(3), vSeat(3), 1e-4f);
    EXPECT_GE(vAt(2), 2.0f);
    EXPECT_LE(vAt(2), 4.0f);
  }
  for (INDEX i = 0; i < CCrateBus::Figures; i++)
    EXPECT_EQ(pen->GetFigure(i), nullptr) << i;
  EXPECT_EQ(pen->m_iHeadsLeft, -8);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);

  pen->SendEvent(EStop());
  pen->SendEvent(EActivate());
  Ticks(1);
  EXPECT_EQ(LiveEntities<CDebris>(wo, CDebris_DLLClass).size(), size_t(CCrateBus::Figures));
  EXPECT_EQ(penChild->m_ctDestructions, 1);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  // Gone when its two seconds end, not before: the ticks counted from the one the stop came in.
  INDEX ctTicks = 2;
  for (; !pen->IsDestroyed() && ctTicks < 100; ctTicks++)
    Ticks(1);
  EXPECT_EQ(ctTicks, INDEX(std::lround(2.0f / CTimer::TickQuantum)));
  EXPECT_TRUE(pen->IsDestroyed());
}

// A bus riding a parent with its trail on, stopped mid-way: saved at many ticks (idling, flying, just blown
// up, waiting to go, gone) and loaded, it runs on as the straight run.
TEST_F(CrateBusTest, SavedAtManyTicksRunsOnAsStraight) {
  SaveContinue::ExpectContinuesAsStraight(
      [](CWorld &woIn) {
        LoadWorldText_t(woIn,
                        "seed 3\n"
                        "entity \"CrateBus\"\n  name \"Bus\"\n  position 0 5 0\n"
                        "  \"Head texture 05\" = \"Models\\Tests\\RedHead.tex\"\n  start\nend\n"
                        "entity \"Trigger\"\n  name \"Go\"\n  \"Target 01\" = @Bus\n"
                        "  \"Event type Target 01\" = \"Start environment event\"\n"
                        "  \"Target 02\" = @Bus\n  \"Event type Target 02\" = \"Stop event\"\n"
                        "  \"Auto start\" = TRUE\n  \"Wait\" = 0.6\n  start\nend\n",
                        "bus.world");
      },
      80, {1, 2, 3, 10, 13, 14, 20, 50, 53, 54, 70});
}

} // namespace
