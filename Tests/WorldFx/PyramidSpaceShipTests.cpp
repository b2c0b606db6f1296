// The pyramid space ship on its ring of markers: the ring's checks when a path starts, the curve through the
// markers (their positions, the centred tangents, the spin and the orientation), the early switch of segments
// with the trigger of the marker left, the stop at a stop marker, rings that break in flight or are re-routed
// to a broken ring, the markers' own start and re-routing trigger, and a flight saved and continued.
#include "Support/DoubleRecord.h"
#include "Support/SaveContinue.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "world_fx/PyramidSpaceShip.h"
#include "world_fx/PyramidSpaceShipMarker.h"

#include <Engine/Base/Console.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>
#include <string>
#include <vector>

namespace PyramidSpaceShipTestClasses {

// Records when it is triggered.
class CShipTriggerReceiver : public CEntity {
public:
  std::vector<TIME> m_atmTriggered;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent != EVENTCODE_ETrigger) return FALSE;
    m_atmTriggered.push_back(_pTimer->CurrentTick());
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CShipTriggerReceiver, CEntity_DLLClass, "ShipTriggerReceiver",
                      TCI_SHIP_TRIGGER_RECEIVER);

} // namespace PyramidSpaceShipTestClasses

namespace {

using namespace PyramidSpaceShipTestClasses;
using Marker = CPyramidSpaceShipMarker;

const char *const _strTwoMarkers = "Space ship path requires at least 2 markers in order to work!";
const char *const _strBrokenLink = "Space ship path - broken link!";
const char *const _strInvalidLoop = "Space ship path - invalid marker loop!";

class PyramidSpaceShipTest : public ClockedWorldTest {
protected:
  // A marker not yet started.
  Marker *NewMarker(const char *strName, const FLOAT3D &v, FLOAT fDeltaTime = 1.0f,
                    const ANGLE3D &a = ANGLE3D(0, 0, 0)) {
    auto *pen = static_cast<Marker *>(
        wo.CreateEntity_t(CPlacement3D(v, a), CTFileName("Classes\\PyramidSpaceShipMarker.ecl")));
    pen->m_strName = strName;
    pen->m_fDeltaTime = fDeltaTime;
    return pen;
  }
  // Each marker targets the next and the last the first; all started.
  static void CloseRing(const std::vector<Marker *> &apen) {
    for (size_t i = 0; i < apen.size(); i++)
      apen[i]->m_penTarget = apen[(i + 1) % apen.size()];
    for (Marker *pen : apen)
      pen->Initialize();
  }
  // The square A (0, 0, 0), B (10, 0, 0), C (10, 0, 10), D (0, 0, 10), started.
  std::vector<Marker *> Square(FLOAT fDeltaTime = 1.0f) {
    std::vector<Marker *> apen = {
        NewMarker("A", FLOAT3D(0, 0, 0), fDeltaTime), NewMarker("B", FLOAT3D(10, 0, 0), fDeltaTime),
        NewMarker("C", FLOAT3D(10, 0, 10), fDeltaTime), NewMarker("D", FLOAT3D(0, 0, 10), fDeltaTime)};
    CloseRing(apen);
    return apen;
  }
  CPyramidSpaceShip *NewShip() {
    auto *pen = static_cast<CPyramidSpaceShip *>(wo.CreateEntity_t(
        CPlacement3D(FLOAT3D(0, 50, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\PyramidSpaceShip.ecl")));
    pen->Initialize();
    return pen;
  }
  CShipTriggerReceiver *NewReceiver() {
    auto *pen = static_cast<CShipTriggerReceiver *>(
        wo.CreateEntity_t(CPlacement3D(), &CShipTriggerReceiver_DLLClass));
    pen->Initialize();
    return pen;
  }
  // The ship's position after each of the ticks.
  std::vector<FLOAT3D> Fly(const CEntity *pen, INDEX ctTicks) {
    std::vector<FLOAT3D> av;
    for (INDEX i = 0; i < ctTicks; i++) {
      wo.Tick();
      av.push_back(Pos(pen));
    }
    return av;
  }
  static FLOAT3D Pos(const CEntity *pen) { return pen->GetPlacement().pl_PositionVector; }
  static FLOATquat3D Orientation(const CEntity *pen) {
    FLOATquat3D q;
    q.FromEuler(pen->GetPlacement().pl_OrientationAngle);
    return q;
  }
  static INDEX Warnings(const char *str) { return _pConsole->CountLinesWith(str); }
};

::testing::AssertionResult Near(const FLOAT3D &v, const FLOAT3D &vWanted, FLOAT fTolerance = 1e-3f) {
  if ((v - vWanted).Length() <= fTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << v(1) << ", " << v(2) << ", " << v(3) << ") is not ("
                                       << vWanted(1) << ", " << vWanted(2) << ", " << vWanted(3) << ")";
}

// A ring is closed, of 2 to 500 markers, or the path does not start: the warning names the ship and the
// marker, and the ship keeps the target it had.
TEST_F(PyramidSpaceShipTest, APathStartsOnlyOnAClosedRingOfTwoToFiveHundredMarkers) {
  struct Case {
    const char *strCase;
    INDEX ctMarkers;
    // The marker the last one targets: -1 none, or its index.
    INDEX iLastTargets;
    const char *strWarning;
  };
  const Case acCases[] = {
      {"a marker targeting itself", 1, 0, _strTwoMarkers},
      {"a first marker without target", 1, -1, _strTwoMarkers},
      {"a chain that ends", 3, -1, _strBrokenLink},
      {"a loop back to another marker", 3, 1, _strInvalidLoop},
      {"a ring of two", 2, 0, nullptr},
      {"a ring of the most markers", CPyramidSpaceShip::MaxRingMarkers, 0, nullptr},
      {"a ring of one marker more", CPyramidSpaceShip::MaxRingMarkers + 1, 0, _strInvalidLoop},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strCase);
    wo.Clear();
    _pConsole->Clear();
    std::vector<Marker *> apen;
    for (INDEX i = 0; i < c.ctMarkers; i++)
      apen.push_back(NewMarker(("M" + std::to_string(i)).c_str(), FLOAT3D(FLOAT(i), 0, 0)));
    for (INDEX i = 0; i + 1 < c.ctMarkers; i++)
      apen[i]->m_penTarget = apen[i + 1];
    if (c.iLastTargets >= 0) apen.back()->m_penTarget = apen[c.iLastTargets];
    for (Marker *pen : apen)
      pen->Initialize();
    Marker *penBefore = NewMarker("Before", FLOAT3D(0, 0, 0));
    CPyramidSpaceShip *penShip = NewShip();
    penShip->m_penTarget = penBefore;
    penShip->StartPath(apen[0]);
    EXPECT_EQ(penShip->m_eState, PSSS_MOVING);
    if (c.strWarning != nullptr) {
      EXPECT_EQ(Warnings(c.strWarning), 1);
      EXPECT_EQ(Warnings("'Pyramid Space Ship'"), 1);
      EXPECT_EQ(Warnings("the path from 'M0' not started"), 1);
      EXPECT_FALSE(penShip->m_bMoving);
      EXPECT_EQ(penShip->m_penTarget, penBefore);
    } else {
      EXPECT_EQ(Warnings("Space ship path"), 0);
      EXPECT_TRUE(penShip->m_bMoving);
      EXPECT_EQ(penShip->m_penTarget, apen[0]);
      EXPECT_EQ(penShip->m_penPreviousMarker, apen.back());
    }
  }
}

// With tension, continuity and bias 0 and equal times the ship is at each marker when its segment begins,
// moving along the centred difference of its neighbours; its history of last positions follows it.
TEST_F(PyramidSpaceShipTest, OnASquareTheShipPassesEachMarkerAlongItsNeighboursDifference) {
  const std::vector<Marker *> apen = Square(1.0f);
  CPyramidSpaceShip *penShip = NewShip();
  penShip->StartPath(apen[0]);
  const CLastPositions *plp = penShip->GetLastPositions(8);
  // One second a segment: at ticks 20, 40, ... a segment's time is 0.
  const std::vector<FLOAT3D> av = Fly(penShip, 81);
  for (INDEX iMarker = 1; iMarker <= 4; iMarker++) {
    SCOPED_TRACE(iMarker);
    const INDEX iTick = 20 * iMarker;
    const FLOAT3D vPrevious = apen[(iMarker + 3) % 4]->GetPlacement().pl_PositionVector;
    const FLOAT3D vNext = apen[(iMarker + 1) % 4]->GetPlacement().pl_PositionVector;
    EXPECT_TRUE(Near(av[iTick - 1], apen[iMarker % 4]->GetPlacement().pl_PositionVector));
    // Units per second, from the ticks around.
    const FLOAT3D vVelocity = (av[iTick] - av[iTick - 2]) / (2.0f * CTimer::TickQuantum);
    EXPECT_TRUE(Near(vVelocity, (vNext - vPrevious) / 2.0f, 0.05f));
  }
  for (INDEX i = 0; i < 8; i++)
    EXPECT_EQ(plp->GetPosition(i), av[av.size() - 1 - i]) << i;
}

// Two markers: the tangents are 0 at both, so the ship eases out and in along the line between them, halfway
// at half time.
TEST_F(PyramidSpaceShipTest, OnAStraightPairTheShipEasesAlongTheLine) {
  std::vector<Marker *> apen = {NewMarker("A", FLOAT3D(0, 0, 0), 1.0f),
                                NewMarker("B", FLOAT3D(10, 0, 0), 1.0f)};
  CloseRing(apen);
  CPyramidSpaceShip *penShip = NewShip();
  penShip->StartPath(apen[0]);
  const std::vector<FLOAT3D> av = Fly(penShip, 40);
  EXPECT_TRUE(Near(av[9], FLOAT3D(5, 0, 0)));
  EXPECT_TRUE(Near(av[29], FLOAT3D(5, 0, 0)));
  for (size_t i = 0; i < av.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(av[i](2), 0.0f, 1e-4f);
    EXPECT_NEAR(av[i](3), 0.0f, 1e-4f);
    EXPECT_GE(av[i](1), -1e-4f);
    EXPECT_LE(av[i](1), 10.0f + 1e-4f);
  }
  // Slow at the markers, fast between.
  EXPECT_LT(av[1](1) - av[0](1), av[10](1) - av[9](1));
}

// The spin is the rotation speed's cubic through the markers' speeds, added each tick.
TEST_F(PyramidSpaceShipTest, TheSpinStaysWithoutSpeedAndGrowsByTheSpeedEachTick) {
  for (const FLOAT fSpeed : {0.0f, 5.0f}) {
    SCOPED_TRACE(fSpeed);
    wo.Clear();
    const std::vector<Marker *> apen = Square(0.5f);
    for (Marker *pen : apen)
      pen->m_fRotationSpeed = fSpeed;
    CPyramidSpaceShip *penShip = NewShip();
    penShip->StartPath(apen[0]);
    FLOAT fSpin = penShip->m_fSpinAngle;
    for (INDEX i = 0; i < 50; i++) {
      wo.Tick();
      EXPECT_NEAR(penShip->m_fSpinAngle - fSpin, fSpeed, 1e-3f) << i;
      fSpin = penShip->m_fSpinAngle;
    }
  }
}

// Markers turned apart by up to 50 degrees, two of them across heading 0 (350 and 10): the ship turns a
// little each tick, never the long way round, and holds each marker's orientation as its segment begins.
TEST_F(PyramidSpaceShipTest, TheOrientationTurnsTheShortWayWithoutJumpsAcrossSegments) {
  std::vector<Marker *> apen = {NewMarker("A", FLOAT3D(0, 0, 0), 1.0f, ANGLE3D(350, 0, 0)),
                                NewMarker("B", FLOAT3D(10, 0, 0), 1.0f, ANGLE3D(10, 10, 0)),
                                NewMarker("C", FLOAT3D(10, 0, 10), 1.0f, ANGLE3D(60, 0, 15)),
                                NewMarker("D", FLOAT3D(0, 0, 10), 1.0f, ANGLE3D(20, -10, 0))};
  CloseRing(apen);
  CPyramidSpaceShip *penShip = NewShip();
  penShip->StartPath(apen[0]);
  wo.Tick();
  FLOATquat3D qBefore = Orientation(penShip);
  for (INDEX iTick = 2; iTick <= 161; iTick++) {
    wo.Tick();
    const FLOATquat3D q = Orientation(penShip);
    // Within 10 degrees of the tick before.
    EXPECT_GT(std::fabs(q % qBefore), std::cos(5.0 * PI / 180.0)) << iTick;
    qBefore = q;
    if (iTick % 20 == 0) {
      EXPECT_GT(std::fabs(q % Orientation(apen[(iTick / 20) % 4])), 1.0f - 1e-5f) << iTick;
    }
  }
}

// A segment is left up to a tick and a half before its time is up, never less than half a tick: the marker
// it ends at is triggered then, as the ship leaves it, once a round.
TEST_F(PyramidSpaceShipTest, SegmentsSwitchUpToATickAndAHalfEarlyTriggeringTheMarkerLeft) {
  const FLOAT tmQ = CTimer::TickQuantum;
  for (const FLOAT fDeltaTime : {1.0f, 0.52f, 0.13f}) {
    SCOPED_TRACE(fDeltaTime);
    wo.Clear();
    const std::vector<Marker *> apen = Square(fDeltaTime);
    std::vector<CShipTriggerReceiver *> apenReceivers;
    for (Marker *pen : apen) {
      apenReceivers.push_back(NewReceiver());
      pen->m_penTrigger = apenReceivers.back();
    }
    CPyramidSpaceShip *penShip = NewShip();
    penShip->StartPath(apen[0]);
    const TIME tmStart = _pTimer->CurrentTick();
    wo.RunTicks(INDEX(std::ceil(8.0f * fDeltaTime / tmQ)));
    // The first marker is left on the first tick; each later one a segment on.
    ASSERT_EQ(apenReceivers[0]->m_atmTriggered.size(), 3u);
    EXPECT_NEAR(apenReceivers[0]->m_atmTriggered[0] - tmStart, tmQ, 1e-4f);
    for (INDEX iRound = 0; iRound < 2; iRound++) {
      for (INDEX iMarker = 0; iMarker < 4; iMarker++) {
        if (iRound == 0 && iMarker == 0) continue;
        SCOPED_TRACE(iRound * 4 + iMarker);
        ASSERT_GT(apenReceivers[iMarker]->m_atmTriggered.size(), size_t(iRound));
        const TIME tmDue = FLOAT(iRound * 4 + iMarker) * fDeltaTime;
        const TIME tmLeft = apenReceivers[iMarker]->m_atmTriggered[iRound] - tmStart;
        EXPECT_GT(tmLeft, tmDue - 1.5f * tmQ - 1e-4f);
        EXPECT_LE(tmLeft, tmDue - 0.5f * tmQ + 1e-4f);
      }
    }
  }
}

// The ship stops as it leaves a stop marker only when it does not spin; it then stands, off the movers, until
// a new path makes it jump to that path's first marker.
TEST_F(PyramidSpaceShipTest, TheShipStopsOnlyAtAStopMarkerWithoutSpin) {
  for (const FLOAT fSpeed : {0.0f, 5.0f}) {
    SCOPED_TRACE(fSpeed);
    wo.Clear();
    const std::vector<Marker *> apen = Square(0.5f);
    for (Marker *pen : apen)
      pen->m_fRotationSpeed = fSpeed;
    apen[2]->m_bStopMoving = TRUE;
    CPyramidSpaceShip *penShip = NewShip();
    penShip->StartPath(apen[0]);
    // Three rounds.
    wo.RunTicks(120);
    if (fSpeed != 0.0f) {
      EXPECT_TRUE(penShip->m_bMoving);
      EXPECT_EQ(penShip->m_eState, PSSS_MOVING);
      continue;
    }
    EXPECT_FALSE(penShip->m_bMoving);
    EXPECT_EQ(penShip->m_eState, PSSS_REACHED_DESTINATION);
    EXPECT_NE(penShip->GetFlags() & ENF_OFFMOVERS, 0UL);
    EXPECT_TRUE(Near(Pos(penShip), apen[2]->GetPlacement().pl_PositionVector, 2.0f));
    const CPlacement3D plStopped = penShip->GetPlacement();
    const FLOAT fSpin = penShip->m_fSpinAngle;
    wo.RunTicks(20);
    EXPECT_EQ(penShip->GetPlacement().pl_PositionVector, plStopped.pl_PositionVector);
    EXPECT_EQ(penShip->m_fSpinAngle, fSpin);

    penShip->StartPath(apen[3]);
    EXPECT_EQ(penShip->GetFlags() & ENF_OFFMOVERS, 0UL);
    wo.Tick();
    EXPECT_TRUE(Near(Pos(penShip), apen[3]->GetPlacement().pl_PositionVector, 1.0f));
    EXPECT_TRUE(penShip->m_bMoving);
  }
}

// Re-routed in flight to a ring that does not close, the ship keeps the target it flies to and goes on round
// its own ring.
TEST_F(PyramidSpaceShipTest, AReRouteToABrokenRingKeepsTheFlight) {
  const std::vector<Marker *> apen = Square(0.5f);
  Marker *penBroken = NewMarker("Broken", FLOAT3D(50, 0, 0));
  penBroken->m_penTarget = NewMarker("End", FLOAT3D(60, 0, 0));
  penBroken->m_penTarget->Initialize();
  penBroken->Initialize();
  Marker *penRouter = NewMarker("Router", FLOAT3D(0, 0, 0));
  CPyramidSpaceShip *penShip = NewShip();
  penRouter->m_penSpaceShip = penShip;
  penRouter->m_penTarget = penBroken;
  penRouter->Initialize();
  penShip->StartPath(apen[0]);
  // Past the ship's start, where it takes its orders.
  wo.RunTicks(6);
  ASSERT_EQ(penShip->m_penTarget, apen[1]);
  penRouter->SendEvent(ETrigger());
  wo.HandleSentEvents();
  EXPECT_EQ(Warnings(_strBrokenLink), 1);
  EXPECT_EQ(penShip->m_penTarget, apen[1]);
  EXPECT_TRUE(penShip->m_bMoving);
  // B is passed at tick 10 (0.5 s) and C at tick 20.
  const std::vector<FLOAT3D> av = Fly(penShip, 14);
  EXPECT_TRUE(Near(av[10 - 7], apen[1]->GetPlacement().pl_PositionVector));
  EXPECT_TRUE(Near(av[20 - 7], apen[2]->GetPlacement().pl_PositionVector));
  EXPECT_EQ(Warnings(_strBrokenLink), 1);
}

// A ring that loses a marker ahead, or a link, stops the ship where it is at the segment that needs it,
// with the warning once; the marker before the gap is not triggered.
TEST_F(PyramidSpaceShipTest, ARingThatBreaksAheadStopsTheFlightWhereTheShipIs) {
  for (const bool bDestroy : {true, false}) {
    SCOPED_TRACE(bDestroy ? "a marker destroyed" : "a link cleared");
    wo.Clear();
    _pConsole->Clear();
    const std::vector<Marker *> apen = Square(0.5f);
    CShipTriggerReceiver *penReceiver = NewReceiver();
    apen[1]->m_penTrigger = penReceiver;
    CPyramidSpaceShip *penShip = NewShip();
    penShip->StartPath(apen[0]);
    wo.RunTicks(3);
    // Flying A to B; the segment from B needs C and D.
    if (bDestroy) {
      apen[2]->Destroy();
    } else {
      apen[2]->m_penTarget = nullptr;
    }
    wo.RunTicks(20);
    EXPECT_FALSE(penShip->m_bMoving);
    EXPECT_EQ(Warnings(_strBrokenLink), 1);
    EXPECT_EQ(Warnings("flight stopped"), 1);
    EXPECT_TRUE(penReceiver->m_atmTriggered.empty());
    EXPECT_TRUE(Near(Pos(penShip), apen[1]->GetPlacement().pl_PositionVector, 2.0f));
    const FLOAT3D vStopped = Pos(penShip);
    wo.RunTicks(10);
    EXPECT_EQ(Pos(penShip), vStopped);
    EXPECT_EQ(Warnings(_strBrokenLink), 1);
  }
}

// Markers of no time are given the least, so no segment divides by zero: the ship then takes a segment each
// tick, round and round, standing at the marker each ends at, as it is later than their ends.
TEST_F(PyramidSpaceShipTest, ARingOfMinimalTimesTakesASegmentEachTickFromMarkerToMarker) {
  const std::vector<Marker *> apen = Square(0.0f);
  for (Marker *pen : apen)
    EXPECT_FLOAT_EQ(pen->m_fDeltaTime, Marker::MinDeltaTime);
  CShipTriggerReceiver *penReceiver = NewReceiver();
  apen[0]->m_penTrigger = penReceiver;
  CPyramidSpaceShip *penShip = NewShip();
  penShip->StartPath(apen[0]);
  for (INDEX iTick = 1; iTick <= 40; iTick++) {
    wo.Tick();
    ASSERT_EQ(penShip->m_penPreviousMarker, apen[(iTick - 1) % 4]) << iTick;
    ASSERT_EQ(Pos(penShip), apen[iTick % 4]->GetPlacement().pl_PositionVector) << iTick;
  }
  EXPECT_EQ(penReceiver->m_atmTriggered.size(), 10u);
  EXPECT_TRUE(penShip->m_bMoving);
}

// A marker's start puts its segment's parameters in range and clears a target that is not a marker (the ship
// itself, which the editor accepts), with the warning; a marker targeting itself is left to the ship's check.
TEST_F(PyramidSpaceShipTest, AMarkersStartPutsItsParametersInRangeAndKeepsOnlyAMarkerTarget) {
  struct Case {
    FLOAT fDeltaTime, fBias, fTension, fContinuity;
    FLOAT fWantedDeltaTime, fWantedBias, fWantedTension, fWantedContinuity;
  };
  const Case acCases[] = {
      {0.0f, 3.0f, -3.0f, 0.5f, Marker::MinDeltaTime, 1.0f, -1.0f, 0.5f},
      {-2.0f, -1.5f, 1.0f, 7.0f, Marker::MinDeltaTime, -1.0f, 1.0f, 1.0f},
      {2.5f, 0.25f, -0.75f, -1.0f, 2.5f, 0.25f, -0.75f, -1.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.fDeltaTime);
    Marker *pen = NewMarker("M", FLOAT3D(0, 0, 0), c.fDeltaTime);
    pen->m_fBias = c.fBias;
    pen->m_fTension = c.fTension;
    pen->m_fContinuity = c.fContinuity;
    pen->Initialize();
    EXPECT_FLOAT_EQ(pen->m_fDeltaTime, c.fWantedDeltaTime);
    EXPECT_FLOAT_EQ(pen->m_fBias, c.fWantedBias);
    EXPECT_FLOAT_EQ(pen->m_fTension, c.fWantedTension);
    EXPECT_FLOAT_EQ(pen->m_fContinuity, c.fWantedContinuity);
  }
  EXPECT_EQ(Warnings("is not of"), 0);

  CPyramidSpaceShip *penShip = NewShip();
  Marker *penToShip = NewMarker("To ship", FLOAT3D(0, 0, 0));
  EXPECT_TRUE(penToShip->IsTargetValid(offsetof(Marker, m_penTarget), penShip));
  penToShip->m_penTarget = penShip;
  penToShip->Initialize();
  EXPECT_EQ(penToShip->m_penTarget, nullptr);
  EXPECT_EQ(Warnings("Entity 'Pyramid Space Ship' is not of Pyramid Space Ship Marker class! (cleared)"), 1);
  Marker *penSelf = NewMarker("Self", FLOAT3D(0, 0, 0));
  penSelf->m_penTarget = penSelf;
  penSelf->Initialize();
  EXPECT_EQ(penSelf->m_penTarget, penSelf);
  EXPECT_EQ(Warnings("is not of"), 1);
}

// A triggered marker puts its ship onto the ring at its target; without a target the trigger is passed on,
// and a ship that was never started keeps to its start.
TEST_F(PyramidSpaceShipTest, AMarkersTriggerReRoutesItsShip) {
  const std::vector<Marker *> apenFirst = Square(0.5f);
  std::vector<Marker *> apenSecond = {NewMarker("P", FLOAT3D(100, 0, 0), 0.5f),
                                      NewMarker("Q", FLOAT3D(110, 0, 0), 0.5f)};
  CloseRing(apenSecond);
  CPyramidSpaceShip *penShip = NewShip();
  Marker *penRouter = NewMarker("Router", FLOAT3D(0, 0, 0));
  penRouter->m_penSpaceShip = penShip;
  penRouter->m_penTarget = apenSecond[0];
  penRouter->Initialize();
  Marker *penNoTarget = NewMarker("No target", FLOAT3D(0, 0, 0));
  penNoTarget->m_penSpaceShip = penShip;
  penNoTarget->Initialize();

  EXPECT_TRUE(penRouter->HandleEvent(ETrigger()));
  wo.HandleSentEvents();
  EXPECT_FALSE(penShip->m_bMoving);
  EXPECT_EQ(penShip->m_eState, PSSS_IDLE);

  penShip->StartPath(apenFirst[0]);
  wo.RunTicks(6);
  EXPECT_FALSE(penNoTarget->HandleEvent(ETrigger()));
  wo.HandleSentEvents();
  EXPECT_EQ(penShip->m_penTarget, apenFirst[1]);
  penRouter->SendEvent(ETrigger());
  wo.HandleSentEvents();
  EXPECT_EQ(penShip->m_penTarget, apenSecond[0]);
  wo.Tick();
  EXPECT_TRUE(Near(Pos(penShip), apenSecond[0]->GetPlacement().pl_PositionVector, 1.0f));
  EXPECT_EQ(Warnings("Space ship path"), 0);
}

// A ship flying a ring with a stop marker, saved at any tick, loaded and run on, flies and stops as the
// straight run does. It spins on the first half of the ring; C's and D's tension makes the spin 0 up to D,
// where it stops.
const char *const _strRingWorld = R"(
entity "Pyramid Space Ship Marker"
  name "A"
  position 0 0 0
  angles 350 0 0
  "Target" = @B
  "Delta time" = 0.4
  "Rotation speed" = 2
  start
end
entity "Pyramid Space Ship Marker"
  name "B"
  position 10 2 0
  angles 10 20 0
  "Target" = @C
  "Delta time" = 0.55
  "Continuity" = 0.5
  "Rotation speed" = 3
  "Trigger" = @D
  start
end
entity "Pyramid Space Ship Marker"
  name "C"
  position 10 0 10
  angles 100 0 30
  "Target" = @D
  "Delta time" = 0.3
  "Bias" = -0.5
  "Tension" = 1
  start
end
entity "Pyramid Space Ship Marker"
  name "D"
  position 0 -1 10
  "Target" = @A
  "Delta time" = 0.6
  "Tension" = 1
  "Stop moving" = TRUE
  start
end
entity "PyramidSpaceShip"
  name "Ship"
  position 0 50 0
  start
end
)";

TEST_F(PyramidSpaceShipTest, AFlightSavedAndLoadedRunsOnAsStraight) {
  auto MakeRing = [](CWorld &woMake) {
    LoadWorldText_t(woMake, _strRingWorld, "ring.world");
    for (CEntity *pen : woMake.wo_apenEntities) {
      if (auto *penShip = VX_AS(CPyramidSpaceShip, pen)) {
        for (CEntity *penA : woMake.wo_apenEntities) {
          if (penA->GetName() == "A") penShip->StartPath(penA);
        }
      }
    }
  };
  SaveContinue::ExpectContinuesAsStraight(MakeRing, 60, {1, 2, 7, 8, 9, 15, 22, 23, 24, 25, 30, 55});
  // The straight run stops at D.
  CWorld woStraight;
  MakeRing(woStraight);
  woStraight.RunTicks(60);
  for (CEntity *pen : woStraight.wo_apenEntities) {
    if (auto *penShip = VX_AS(CPyramidSpaceShip, pen)) {
      EXPECT_EQ(penShip->m_eState, PSSS_REACHED_DESTINATION);
    }
  }
}

} // namespace
