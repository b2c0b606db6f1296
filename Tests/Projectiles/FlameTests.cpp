// Flames: the burn and its damage cycles, re-ignition and its budget, going out, brush flames and their
// light.
#include "ImpactFixture.h"
#include "common/EntityHelpers.h"
#include "level/MovingBrush.h"
#include "projectiles/Flame.h"

#include <Engine/Base/Stream.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Lights/LightSource.h>

#include <algorithm>
#include <cmath>

using namespace ImpactTestClasses;

namespace {

// The owner stands 20 m from the victim, and neither describes itself. SetUp makes both anew for
// each test.
class FlameTest : public ImpactTest {
protected:
  CTarget *penOwner = nullptr;
  CTarget *penVictim = nullptr;
  void SetUp() override {
    ImpactTest::SetUp();
    penOwner = AddTarget(FLOAT3D(0, 0, 20), nullptr);
    penVictim = AddTarget(FLOAT3D(0, 0, 0), nullptr);
  }
  // Handling the sent events before returning lets the flame start, or take up the new lighting,
  // before the caller looks at it. Lighting a body that already burns adds to the flame it has, so
  // callers that only want to re-ignite drop the result.
  CFlame *Ignite(CEntity *penBurning, const FLOAT3D &vPoint = FLOAT3D()) {
    CEntityPointer penFlame = SpawnFlame(penOwner, penBurning, vPoint);
    wo.HandleSentEvents();
    return static_cast<CFlame *>(penFlame.get());
  }
  INDEX CountFlames() const {
    INDEX ct = 0;
    // Destroyed entities can still be listed in the world, so they are filtered out before the
    // class is asked.
    for (CEntity *pen : wo.wo_apenEntities)
      ct += !pen->IsDestroyed() && CEntity::IsOfClass(pen, "Flame") ? 1 : 0;
    return ct;
  }
  // The light the flame handed over last.
  static const CLightSource *LastLight(const CFlame *pen) {
    // Later hand-overs overwrite earlier ones, and a flame that never handed over a light gives
    // null. The result points into the recorder's own list, so use it before the recorder is
    // cleared or takes more lights.
    const CLightSource *pls = nullptr;
    for (const CLightHandOver &lho : _pLightRecorder->lr_alhoHandOvers) {
      if (lho.lho_lsDescription.ls_penEntity == pen) pls = &lho.lho_lsDescription;
    }
    return pls;
  }
};

TEST_F(FlameTest, AFlameLitOnceBurnsSevenAndAHalfSecondsWithoutDamage) {
  // The entity pointer keeps the flame's object around, so that IsDestroyed can still be asked
  // after it has burnt out.
  CEntityPointer penFlame(Ignite(penVictim));
  EXPECT_EQ(penFlame->GetParent(), penVictim);
  RunTo(7.4f);
  EXPECT_EQ(CountFlames(), 1);
  RunTo(8.0f);
  EXPECT_TRUE(penFlame->IsDestroyed());
  // A cycle every quarter of a second, each doing nothing yet.
  EXPECT_GE(penVictim->m_afDamage.size(), 30u);
  // 7.5 s hold 30 cycles of 0.25 s; up to two more are allowed for the cycles at the start and the
  // end.
  EXPECT_LE(penVictim->m_afDamage.size(), 32u);
  EXPECT_TRUE(std::all_of(penVictim->m_afDamage.begin(), penVictim->m_afDamage.end(),
                          [](FLOAT f) { return f == 0.0f; }));
}

TEST_F(FlameTest, ReIgnitionCarriesTheBudgetOverUpToItsCap) {
  // The step is a thirtieth of the budget, and a cycle deals the step squared: a budget of 50
  // gives 50 / 30 = 1.667 and 2.78 per cycle. Lit every cycle, the budget goes 30, about 59, then
  // about 87, which the cap holds at 80.
  struct Case {
    const char *strWhat;
    std::vector<TIME> atmIgnitions; // after the first, at 0
    FLOAT fBudget, fPerCycle;
  } acases[] = {
      {"lit again at once", {0.0f}, 30.0f, 1.0f},
      // 5 s left of a step of 1: 20 cycles' worth carried over.
      {"lit again 2.5 s later", {0.0f, 2.5f}, 50.0f, 50.0f * 50.0f / 900.0f},
      {"lit again every cycle", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f}, 80.0f, 80.0f * 80.0f / 900.0f},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strWhat);
    // Clearing the world takes the owner and the victim with it, so both are made again before
    // they are used.
    wo.Clear();
    penOwner = AddTarget(FLOAT3D(0, 0, 20), nullptr);
    penVictim = AddTarget(FLOAT3D(0, 0, 0), nullptr);
    // Cases follow each other in one world, so all their times count from here and not from 0.
    const TIME tm0 = wo.CurrentTime();
    CEntityPointer penFlame(Ignite(penVictim));
    for (TIME tm : c.atmIgnitions) {
      RunTo(tm0 + tm);
      Ignite(penVictim);
    }
    // This is the flame of the first ignition: the later ones must have raised its budget, not lit
    // a second flame.
    CFlame &flame = *static_cast<CFlame *>(penFlame.get());
    EXPECT_NEAR(flame.m_fDamageToApply, c.fBudget, 1e-3f);
    EXPECT_NEAR(flame.m_fDamageStep, c.fBudget / 30.0f, 1e-4f);
    // Hits taken between the ignitions came from a smaller step; only those after the last one are
    // compared.
    penVictim->m_afDamage.clear();
    RunTo(wo.CurrentTime() + 1.0f);
    ASSERT_FALSE(penVictim->m_afDamage.empty());
    for (FLOAT f : penVictim->m_afDamage)
      EXPECT_NEAR(f, c.fPerCycle, 1e-3f);
    // The burn runs 7.5 s from the last ignition.
    const TIME tmLast = tm0 + c.atmIgnitions.back();
    RunTo(tmLast + 7.4f);
    EXPECT_FALSE(flame.IsDestroyed());
    RunTo(tmLast + 8.0f);
    EXPECT_TRUE(flame.IsDestroyed());
  }
}

TEST_F(FlameTest, DrawingPowerIsNeverNegative) {
  CFlame &flame = *Ignite(penVictim);
  // The power is (step - 1) / 10, held between 0 and 1. A step of 0 would give -0.1 and one of 20
  // would give 1.9, so the first and last rows test the two limits.
  struct Row {
    FLOAT fStep, fPower;
  } arows[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {80.0f / 30.0f, (80.0f / 30.0f - 1.0f) / 10.0f}, {20.0f, 1.0f}};
  for (const Row &r : arows) {
    flame.m_fDamageStep = r.fStep;
    EXPECT_NEAR(flame.DrawingPower(), r.fPower, 1e-6f) << r.fStep;
  }
}

TEST_F(FlameTest, StoppingPutsItOutOrFadesIt) {
  CFlame &flame = *Ignite(penVictim);
  // A second lighting is needed for the flame to hurt at all; without it the last hit below would
  // be 0.
  Ignite(penVictim);
  RunTo(1.0f);
  EStopFlaming eFade;
  // Sent without bNow, the event only notes the time of the stop, here 1 s, and the flame lives
  // on.
  flame.SendEvent(eFade);
  wo.HandleSentEvents();
  EXPECT_NEAR(flame.m_tmStop, 1.0f, 1e-5f);
  // A fade-out does not shorten the burn: it still hurts until 7.5 s after the last ignition.
  RunTo(7.0f);
  ASSERT_FALSE(flame.IsDestroyed());
  const size_t ctHits = penVictim->m_afDamage.size();
  // 0.3 s is longer than a cycle, so at least one more hit must land, still before the end at 7.5
  // s.
  RunTo(7.3f);
  EXPECT_GT(penVictim->m_afDamage.size(), ctHits);
  EXPECT_GT(penVictim->m_afDamage.back(), 0.0f);

  EStopFlaming eNow;
  // With bNow set the flame goes as soon as the event is handled, without waiting for its next
  // cycle.
  eNow.bNow = TRUE;
  flame.SendEvent(eNow);
  wo.HandleSentEvents();
  EXPECT_TRUE(flame.IsDestroyed());
}

TEST_F(FlameTest, AModelWalkingIntoWaterOrLavaLosesItsFlame) {
  // The sectors below name their content by index into this table, 1 for the water and 2 for the
  // lava.
  wo.wo_actContentTypes.resize(3);
  wo.wo_actContentTypes[1].ct_ulFlags = CTF_WATER | CTF_SWIMMABLE;
  // Lava: neither breathable nor water.
  wo.wo_actContentTypes[2].ct_ulFlags = 0;
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(10, -1, -5), FLOAT3D(20, 2, 5))), 1);
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-20, -1, -5), FLOAT3D(-10, 2, 5))), 2);
  // 15 lies in the water sector and -15 in the lava, while the start at 0 is in neither.
  for (FLOAT fX : {15.0f, -15.0f}) {
    CTarget *pen = AddTarget(FLOAT3D(0, 0, 0), nullptr);
    CEntityPointer penFlame(Ignite(pen));
    // The flame must outlast a few ticks in the open first, so that its end can be put down to the
    // move.
    wo.RunTicks(3);
    ASSERT_FALSE(penFlame->IsDestroyed());
    // The flame rides along on its burning model.
    pen->SetPlacement(CPlacement3D(FLOAT3D(fX, 0, 0), ANGLE3D()));
    EXPECT_LT((penFlame->GetPlacement().pl_PositionVector - FLOAT3D(fX, 0, 0)).Length(), 1e-4f);
    wo.RunTicks(1);
    EXPECT_TRUE(penFlame->IsDestroyed()) << fX;
  }
}

TEST_F(FlameTest, TheFlameEndsWithWhatBurns) {
  CFlame &flameModel = *Ignite(penVictim);
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-5, -1, -5), FLOAT3D(5, 0, 5)));
  CFlame &flameBrush = *Ignite(penWall, FLOAT3D(1, 0, 1));
  ASSERT_FALSE(flameBrush.IsDestroyed());
  CEntityPointer penKeep(&flameModel);
  penVictim->Destroy();
  flameBrush.SendEvent(EBrushDestroyed());
  // The brush flame goes as soon as its event is handled. The model's flame is checked only after
  // 0.3 s, when a quarter-second cycle has passed.
  wo.HandleSentEvents();
  EXPECT_TRUE(flameBrush.IsDestroyed());
  RunTo(0.3f);
  EXPECT_TRUE(flameModel.IsDestroyed());
}

TEST_F(FlameTest, BrushFlamesFindPointsOnTheirPolygonAndLightUpFacingUp) {
  // The floor's top is at height 0 and reaches 50 m each way, so no point within 2 m of (3, 0, 4)
  // can miss it.
  CWall *penFloor = AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  CFlame &flame = *Ignite(penFloor, FLOAT3D(3, 0, 4));
  ASSERT_FALSE(flame.IsDestroyed());
  EXPECT_TRUE(flame.m_bBurningBrush);
  EXPECT_EQ(flame.m_vBrushNormal, FLOAT3D(0, 1, 0));
  // A wide floor holds every try: six points, the first where the flame is, all within 2 m of it.
  ASSERT_EQ(flame.m_ctBurningPoints, 6);
  EXPECT_LT((flame.m_avBurningPoints[0] - FLOAT3D(3, 0, 4)).Length(), 1e-4f);
  for (INDEX i = 0; i < flame.m_ctBurningPoints; i++) {
    EXPECT_NEAR(flame.m_avBurningPoints[i](2), 0.0f, 1e-4f);
    EXPECT_LE((flame.m_avBurningPoints[i] - FLOAT3D(3, 0, 4)).Length(), 2.0f + 1e-4f);
  }
  const CLightSource *pls = LastLight(&flame);
  ASSERT_NE(pls, nullptr);
  EXPECT_EQ(pls->ls_rFallOff, 4.0f);
  EXPECT_EQ(pls->ls_rHotSpot, 0.2f);
}

TEST_F(FlameTest, BrushFlameLightsAreOrangeWhateverTheRandomDraw) {
  CWall *penFloor = AddWall(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)));
  // The colour is drawn at random, so twenty flames are lit, each at its own point 1 m from the
  // last.
  for (INDEX i = 0; i < 20; i++) {
    CFlame &flame = *Ignite(penFloor, FLOAT3D(FLOAT(i), 0, 0));
    const CLightSource *pls = LastLight(&flame);
    ASSERT_NE(pls, nullptr);
    UBYTE ubH, ubS, ubV;
    ColorToHSV(pls->ls_colColor, ubH, ubS, ubV);
    // 25 give or take 14, on the hue's byte turn.
    EXPECT_GE(ubH, 10) << i;
    // The draw spans 11 to 39; one more on each side allows for rounding when the colour is turned
    // back into a hue.
    EXPECT_LE(ubH, 40) << i;
  }
}

TEST_F(FlameTest, CeilingsAndOtherBrushesHoldNoFlame) {
  CWall *penCeiling = AddWall(FLOATaabbox3D(FLOAT3D(-5, 3, -5), FLOAT3D(5, 4, 5)));
  AddWall(FLOATaabbox3D(FLOAT3D(-5, -1, -5), FLOAT3D(5, 0, 5)));
  CWall *penFar = AddWall(FLOATaabbox3D(FLOAT3D(40, -1, -5), FLOAT3D(50, 0, 5)));
  // With the recorder emptied here, the last check shows that neither refused flame handed over a
  // light.
  _pLightRecorder->Clear();
  // Under the ceiling: its face points down. Over the other floor: the nearest polygon is not the far one's.
  CEntityPointer penUnder(Ignite(penCeiling, FLOAT3D(0, 3, 0)));
  CEntityPointer penElsewhere(Ignite(penFar, FLOAT3D(0, 0, 0)));
  EXPECT_TRUE(penUnder->IsDestroyed());
  EXPECT_TRUE(penElsewhere->IsDestroyed());
  EXPECT_TRUE(_pLightRecorder->lr_alhoHandOvers.empty());
}

TEST_F(FlameTest, TheLightComesBackAfterALoad) {
  CFlame &flame = *Ignite(penVictim);
  flame.m_lsLightSource = CLightSource();
  CTMemoryStream strm;
  // Nothing was written to the stream, so the colour and fall-off checked below must be set up by
  // the reading itself.
  flame.Read_t(&strm);
  EXPECT_EQ(flame.m_lsLightSource.ls_colColor, 0x8F8F5000UL);
  EXPECT_EQ(flame.m_lsLightSource.ls_rFallOff, 6.0f);
  EXPECT_EQ(flame.GetLightSource(), &flame.m_lsLightSource);
}

} // namespace
