// Cut sequences: action markers that start chains for the player who triggers them, the steering toward each
// marker, the timed actions, the trigger orders they give and the ends of a sequence.
#include "Support/DoubleRecord.h"
#include "Support/PlayerArena.h"
#include "Support/TestClassIds.h"
#include "common/Global.h"
#include "level/Camera.h"
#include "player/PlayerActionMarker.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerAutoActions.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>

#include <cmath>
#include <vector>

namespace {

// Keeps the events it receives and who passed it.
class CEventLog : public CRationalEntity {
public:
  std::vector<SLONG> m_aslEvents;
  CEntityPointer m_penPassedBy;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    m_aslEvents.push_back(ee.ee_slEvent);
    if (ee.ee_slEvent == EVENTCODE_EPass) m_penPassedBy = static_cast<const EPass &>(ee).penOther;
    return TRUE;
  }
  INDEX Count(SLONG slEvent) const {
    INDEX ct = 0;
    for (SLONG sl : m_aslEvents)
      ct += sl == slEvent;
    return ct;
  }
  BOOL Main(const CEntityEvent &) {
    Return(1, EVoid());
    return TRUE;
  }
};
VX_TEST_DOUBLE_RECORD(CEventLog, CRationalEntity_DLLClass, "Event Log", TCI_EVENT_LOG);

// One action marker in world-file text.
std::string MarkerText(const char *strName, const FLOAT3D &vAt, const char *strAction, const char *strTarget,
                       const std::string &strMore = "") {
  return std::string("entity \"PlayerActionMarker\"\n  name \"") + strName + "\"\n  position " +
         std::to_string(vAt(1)) + " " + std::to_string(vAt(2)) + " " + std::to_string(vAt(3)) +
         "\n  \"Action\" = \"" + strAction + "\"\n  \"Target\" = " +
         (strTarget != nullptr ? std::string("@\"") + strTarget + "\"" : std::string("none")) + "\n" +
         strMore + "  start\nend\n";
}

} // namespace

class PlayerAutoActionsTest : public PlayerArenaTest {
protected:
  CPlayerActionMarker *Marker(const char *strName) {
    return static_cast<CPlayerActionMarker *>(_pNetwork->GetEntityWithName(strName));
  }
  CEventLog *NewLog() {
    return static_cast<CEventLog *>(wo.CreateEntity_t(CPlacement3D(), &CEventLog_DLLClass));
  }
  void Trigger(CEntity *penMarker, CEntity *penCauser) {
    ETrigger eTrigger;
    eTrigger.penCauser = penCauser;
    penMarker->SendEvent(eTrigger);
    wo.HandleSentEvents();
  }
  // Ticks until the sequence ends, at most tmMax seconds; the seconds it took.
  TIME RunSequence(TIME tmMax) {
    const TIME tmStart = wo.CurrentTime();
    while (pen->m_penCurrentActionMarker != nullptr && wo.CurrentTime() - tmStart < tmMax)
      Tick();
    return wo.CurrentTime() - tmStart;
  }
  FLOAT DistanceTo(const char *strMarker) {
    return (Marker(strMarker)->GetPlacement().pl_PositionVector - Pos()).Length();
  }
};

TEST_F(PlayerAutoActionsTest, TheMarkerStartsAChainOnlyForAPlayerAndConsumesEveryTrigger) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Stand", FLOAT3D(0, 0, -5), "Wait", nullptr, "  \"Wait\" = 0\n"));
  CPlayerActionMarker *penMarker = Marker("Stand");
  ASSERT_NE(penMarker, nullptr);
  // A wait saved as 0 is raised when the marker starts.
  EXPECT_FLOAT_EQ(penMarker->m_tmWait, 0.05f);

  CEventLog *penOther = NewLog();
  ETrigger eTrigger;
  for (CEntity *penCauser : {(CEntity *)nullptr, (CEntity *)penOther, (CEntity *)Marker("Stand")}) {
    eTrigger.penCauser = penCauser;
    EXPECT_TRUE(penMarker->HandleEvent(eTrigger));
    Trigger(penMarker, penCauser);
    EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  }
  // Other events go on to the marker's states.
  EXPECT_FALSE(penMarker->HandleEvent(EVoid()));

  Trigger(penMarker, pen);
  EXPECT_EQ(pen->m_penCurrentActionMarker, penMarker);
  EXPECT_TRUE(pen->GetPlayerAnimator()->m_bAnimationFrozen);
  Ticks(3);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_FALSE(pen->GetPlayerAnimator()->m_bAnimationFrozen);
}

// Nothing but a player is told to start a chain, whatever else set the marker off.
TEST_F(PlayerAutoActionsTest, ATriggerFromANonPlayerSendsNoOneTheChain) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Stand", FLOAT3D(0, 0, -5), "Wait", nullptr));
  CPlayerActionMarker *penMarker = Marker("Stand");
  CEventLog *penOther = NewLog();
  Trigger(penMarker, penOther);
  EXPECT_EQ(penOther->Count(EVENTCODE_EAutoAction), 0);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
}

TEST_F(PlayerAutoActionsTest, TheMarkerDescribesItselfWithItsActionAndTarget) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("First", FLOAT3D(0, 0, -5), "LookAround", "Second") +
                              MarkerText("Second", FLOAT3D(0, 0, -9), "GX Logo Fire", nullptr));
  EXPECT_STREQ(Marker("First")->GetDescription().c_str(), "First (LookAround)->Second");
  EXPECT_STREQ(Marker("Second")->GetDescription().c_str(), "Second (GX Logo Fire)-><none>");
  CTFileName fnmClass;
  CTString strProperty;
  EXPECT_TRUE(Marker("First")->DropsMarker(fnmClass, strProperty));
  EXPECT_STREQ(fnmClass.c_str(), "Classes\\PlayerActionMarker.ecl");
  EXPECT_STREQ(strProperty.c_str(), "Target");
}

TEST_F(PlayerAutoActionsTest, RunCountsAMarkerReachedWithinAMetreAndRunsOnAtSpeed) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Go", FLOAT3D(0, 0, -10), "Run", "Hold") +
                              MarkerText("Hold", FLOAT3D(6, 0, -10), "Wait", nullptr, "  \"Wait\" = 0.5\n"));
  Trigger(Marker("Go"), pen);
  while (pen->m_penCurrentActionMarker == Marker("Go") && wo.CurrentTime() < 5.0f)
    Tick();
  ASSERT_EQ(pen->m_penCurrentActionMarker, Marker("Hold"));
  EXPECT_LE(DistanceTo("Go"), 1.0f);
  // Running speed 10 m/s, the running animation; during the wait the player keeps closing in.
  EXPECT_FLOAT_EQ(pen->m_fAutoMoveSpeed, 10.0f);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), 8);
  // It steers for the new marker from the next tick on, turning first.
  const FLOAT fBefore = DistanceTo("Hold");
  Ticks(6);
  EXPECT_LT(DistanceTo("Hold"), fBefore - 1.0f);
  RunSequence(2.0f);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_FLOAT_EQ(pen->m_fAutoMoveSpeed, 0.0f);
}

// A Run marker's speed scales the forward speed of 10 m/s, and the player covers the ground by it.
TEST_F(PlayerAutoActionsTest, ARunMarkersSpeedScalesTheRun) {
  for (FLOAT fSpeed : {0.5f, 1.5f}) {
    Arena(FLOAT3D(0, 0, 0), MarkerText("Go", FLOAT3D(0, 0, -18), "Run", nullptr,
                                       "  \"Speed\" = " + std::to_string(fSpeed) + "\n"));
    Trigger(Marker("Go"), pen);
    Ticks(5);
    EXPECT_FLOAT_EQ(pen->m_fAutoMoveSpeed, 10.0f * fSpeed);
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), fSpeed > 0.5f ? 8 : 9) << fSpeed;
    const FLOAT fBefore = DistanceTo("Go");
    Ticks(4);
    // Outside a cooperative game the player moves 1.35 times as fast as asked.
    EXPECT_NEAR(fBefore - DistanceTo("Go"), 1.35f * 10.0f * fSpeed * 4 * CTimer::TickQuantum, 0.05f)
        << fSpeed;
    wo.Clear();
  }
}

TEST_F(PlayerAutoActionsTest, RunAndStopEndsWithinTwoTicksOfTravelAndStandsStill) {
  // Half speed walks, and turns toward a marker off to the side.
  Arena(FLOAT3D(0, 0, 0),
        MarkerText("Stop", FLOAT3D(4, 0, -8), "RunAndStop", nullptr, "  \"Speed\" = 0.5\n"));
  Trigger(Marker("Stop"), pen);
  Tick();
  EXPECT_FLOAT_EQ(pen->m_fAutoMoveSpeed, 5.0f);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), 9);
  RunSequence(6.0f);
  ASSERT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_LE(DistanceTo("Stop"), 2.0f * 5.0f * CTimer::TickQuantum);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), 1);
  const FLOAT3D vStopped = Pos();
  Ticks(5);
  EXPECT_LT((Pos() - vStopped).Length(), 0.01f);
}

TEST_F(PlayerAutoActionsTest, SteeringTurnsAtMostThirtyDegreesATickAndNotWithinFive) {
  // A marker behind the player, one 30 degrees off and one 4 degrees off straight ahead (-z).
  struct Case {
    FLOAT3D vMarker;
    ANGLE aTurn;
  } acCases[] = {
      {FLOAT3D(0, 0, 15), 30.0f},
      {FLOAT3D(-10.0f * std::sin(30.0f * PI / 180.0f), 0, -10.0f * std::cos(30.0f * PI / 180.0f)), 30.0f},
      {FLOAT3D(-10.0f * std::sin(4.0f * PI / 180.0f), 0, -10.0f * std::cos(4.0f * PI / 180.0f)), 0.0f},
  };
  for (const Case &c : acCases) {
    Arena(FLOAT3D(0, 0, 0), MarkerText("Go", c.vMarker, "Run", nullptr));
    Trigger(Marker("Go"), pen);
    const ANGLE aStart = pen->GetPlacement().pl_OrientationAngle(1);
    Tick();
    EXPECT_NEAR(Abs(NormalizeAngle(pen->GetPlacement().pl_OrientationAngle(1) - aStart)), c.aTurn, 0.5f);
    wo.Clear();
    _pNetwork->ResetSession();
  }
}

TEST_F(PlayerAutoActionsTest, LookAroundStepsBackThenStands) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Look", FLOAT3D(0, 0, -5), "LookAround", nullptr));
  Trigger(Marker("Look"), pen);
  Tick();
  EXPECT_NEAR(pen->m_vAutoTranslation(3), 10.0f / 4.0f / 0.75f, 1e-4f);
  Tick();
  // Backwards is +z for a player facing -z, at the set speed once under way; outside a cooperative game the
  // movement speeds every translation up by 1.35.
  const FLOAT fFrom = Pos()(3);
  Ticks(4);
  EXPECT_NEAR((Pos()(3) - fFrom) / (4.0f * CTimer::TickQuantum), 10.0f / 4.0f / 0.75f * 1.35f, 0.2f);
  RunSequence(10.0f);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_EQ(pen->m_vAutoTranslation, FLOAT3D(0, 0, 0));
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), 1);
}

TEST_F(PlayerAutoActionsTest, UseItemTriggersTwiceAndPassesTheDoorPickItemTriggersOnce) {
  Arena(FLOAT3D(0, 0, 0),
        MarkerText("Use", FLOAT3D(0, 0, 0), "UseItem", "Pick") +
            MarkerText("Pick", FLOAT3D(0, 0, 0), "PickItem", nullptr, "  \"Wait\" = 0.1\n"));
  CEventLog *penUseTrigger = NewLog();
  CEventLog *penDoor = NewLog();
  CEventLog *penPickTrigger = NewLog();
  Marker("Use")->m_penTrigger = penUseTrigger;
  Marker("Use")->m_penDoorForItem = penDoor;
  Marker("Pick")->m_penTrigger = penPickTrigger;
  Trigger(Marker("Use"), pen);
  // The door is passed 0.2 + 2.0 s in, together with the first trigger.
  Idle(2.1f);
  EXPECT_EQ(penDoor->Count(EVENTCODE_EPass), 0);
  Idle(0.2f);
  EXPECT_EQ(penDoor->Count(EVENTCODE_EPass), 1);
  EXPECT_EQ(penDoor->m_penPassedBy, pen);
  EXPECT_EQ(penUseTrigger->Count(EVENTCODE_ETrigger), 1);
  const TIME tmUsed = RunSequence(10.0f);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_EQ(penUseTrigger->Count(EVENTCODE_ETrigger), 2);
  EXPECT_EQ(penPickTrigger->Count(EVENTCODE_ETrigger), 1);
  // The rest of the use (1.05 s) and the pick (1.2 + 0.1 + 2.4 s).
  EXPECT_NEAR(tmUsed, 1.05f + 3.7f, 0.2f);
}

// NoGravity lifts the gravity and hangs the player on the marker's parent; TurnOnGravity gives both back. A
// marker with an action beyond the list only gives its trigger and passes on.
TEST_F(PlayerAutoActionsTest, NoGravityHangsThePlayerOnTheMarkersParentAndAnUnknownActionOnlyTriggers) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Odd", FLOAT3D(0, 0, -1), "Wait", "Lift") +
                              MarkerText("Lift", FLOAT3D(0, 0, -1), "NoGravity", "Hold") +
                              MarkerText("Hold", FLOAT3D(0, 0, -1), "Wait", "Drop", "  \"Wait\" = 0.5\n") +
                              MarkerText("Drop", FLOAT3D(0, 0, -1), "TurnOnGravity", nullptr));
  const ULONG ulGravity = EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY;
  ASSERT_EQ(pen->GetPhysicsFlags() & ulGravity, ulGravity);
  CEventLog *penCarrier = NewLog();
  CEventLog *penTold = NewLog();
  Marker("Lift")->SetParent(penCarrier);
  Marker("Odd")->m_eAction = (PlayerAutoAction)29;
  Marker("Odd")->m_penTrigger = penTold;
  Trigger(Marker("Odd"), pen);
  Tick();
  ASSERT_EQ(pen->m_penCurrentActionMarker, Marker("Hold"));
  EXPECT_EQ(penTold->Count(EVENTCODE_ETrigger), 1);
  EXPECT_EQ(pen->GetPhysicsFlags() & ulGravity, 0u);
  EXPECT_EQ(pen->GetParent(), penCarrier);
  RunSequence(2.0f);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_EQ(pen->GetPhysicsFlags() & ulGravity, ulGravity);
  EXPECT_EQ(pen->GetParent(), nullptr);
}

TEST_F(PlayerAutoActionsTest, StoreWeaponPutsTheWeaponAwayAndDrawWeaponBringsTheBestBack) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Store", FLOAT3D(0, 0, -3), "StoreWeapon", "Hold") +
                              MarkerText("Hold", FLOAT3D(0, 0, -3), "WaitForever", nullptr) +
                              MarkerText("Draw", FLOAT3D(0, 0, -3), "DrawWeapon", nullptr));
  Trigger(Marker("Store"), pen);
  while (pen->m_penCurrentActionMarker == Marker("Store") && wo.CurrentTime() < 10.0f)
    Tick();
  EXPECT_EQ(pen->m_iStoredWeapon, WEAPON_COLT);
  EXPECT_EQ(pen->GetPlayerWeapons()->m_iCurrentWeapon, WEAPON_NONE);
  EXPECT_EQ(pen->GetPlayerWeapons()->m_iWantedWeapon, WEAPON_NONE);
  Trigger(Marker("Draw"), pen);
  Idle(2.0f);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_NE(pen->GetPlayerWeapons()->m_iCurrentWeapon, WEAPON_NONE);
}

// The poses held for the marker's wait: each shows its leg and body animations, also after a run, and lasts
// the wait.
TEST_F(PlayerAutoActionsTest, FallingAndStoppingHoldTheirPosesForTheMarkersWait) {
  struct Case {
    const char *strAction;
    INDEX iLegs;
    INDEX iBody;
  } acases[] = {{"FallDown", 28, 54}, {"FallToAbyss", 30, 56}, {"StopAndWait", 1, 48}};
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strAction);
    // Run in: the pose replaces the running animation.
    Arena(FLOAT3D(0, 0, 0),
          MarkerText("Go", FLOAT3D(0, 0, -1.5f), "Run", "Pose") +
              MarkerText("Pose", FLOAT3D(0, 0, -3), c.strAction, nullptr, "  \"Wait\" = 0.7\n"));
    Trigger(Marker("Go"), pen);
    while (pen->m_penCurrentActionMarker == Marker("Go") && wo.CurrentTime() < 5.0f)
      Tick();
    ASSERT_EQ(pen->m_penCurrentActionMarker, Marker("Pose"));
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), c.iLegs);
    ASSERT_NE(AutoBodyModel(*pen), nullptr);
    EXPECT_EQ(AutoBodyModel(*pen)->GetAnim(), c.iBody);
    EXPECT_NEAR(RunSequence(3.0f), 0.7f, CTimer::TickQuantum + 0.001f);
    wo.Clear();
  }
}

// The scroller actions tell the game through its shell variable, and the logo's weapon is the knife.
TEST_F(PlayerAutoActionsTest, TheScrollerActionsSetTheGamesVariableAndTheLogoDrawsTheKnife) {
  struct Case {
    const char *strAction;
    INDEX iCredits;
  } acases[] = {{"StartCredits", 2}, {"StartIntroScroll", 1}, {"StopScroller", -1}};
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strAction);
    _pShell->Execute("tarro_iStartCredits=0;");
    Arena(FLOAT3D(0, 0, 0), MarkerText("Tell", FLOAT3D(0, 0, -3), c.strAction, nullptr));
    Trigger(Marker("Tell"), pen);
    EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
    EXPECT_EQ(_pShell->GetINDEX("tarro_iStartCredits"), c.iCredits);
    wo.Clear();
  }
  Arena(FLOAT3D(0, 0, 0), MarkerText("Logo", FLOAT3D(0, 0, -3), "GX Logo draw weapon", nullptr));
  Trigger(Marker("Logo"), pen);
  Idle(2.0f);
  EXPECT_EQ(pen->GetPlayerWeapons()->m_iCurrentWeapon, WEAPON_KNIFE);
}

// Appearing: unseen and weightless at the marker, spinning, for 5 s; seen and fading in for 5 s more; then
// weighted again, standing up. The appearing effect's start stays for a later release.
TEST_F(PlayerAutoActionsTest, AppearingSpinsUnseenAtTheMarkerThenFadesInAndStands) {
  const ULONG ulGravity = EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY;
  Arena(FLOAT3D(0, 0, 0), MarkerText("Appear", FLOAT3D(5, 0, -5), "Appearing", nullptr));
  Trigger(Marker("Appear"), pen);
  const TIME tmStart = wo.CurrentTime();
  EXPECT_EQ(Pos(), FLOAT3D(5, 0, -5));
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetPhysicsFlags() & ulGravity, 0u);
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_AUTOMOVING);
  EXPECT_FLOAT_EQ(pen->m_tmAppearStart, tmStart);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), 27);
  // A model left faded out is made opaque when the player stands.
  pen->GetModelObject()->SetModelColor(pen->GetModelObject()->GetModelColor() & ~0xFFUL);
  const ANGLE aHeading = pen->GetPlacement().pl_OrientationAngle(1);
  Idle(1.0f);
  EXPECT_NEAR(std::fabs(NormalizeAngle(pen->GetPlacement().pl_OrientationAngle(1) - aHeading)), 60.0f, 3.1f);
  Idle(4.1f);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  EXPECT_NEAR(pen->m_tmAppearFade, tmStart + 5.0f, 0.01f);
  EXPECT_EQ(pen->GetPhysicsFlags() & ulGravity, 0u);
  while ((pen->GetPhysicsFlags() & ulGravity) == 0 && wo.CurrentTime() < tmStart + 12.0f)
    Tick();
  EXPECT_NEAR(wo.CurrentTime(), tmStart + 10.0f, 0.01f);
  EXPECT_FALSE(pen->m_ulPlayerFlags & PLF_AUTOMOVING);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), 31);
  EXPECT_EQ(pen->GetModelObject()->GetModelColor() & 0xFF, 0xFFu);
  RunSequence(10.0f);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_FLOAT_EQ(pen->m_tmAppearStart, tmStart);
}

// Travelling in the beam: from the marker the player rises at 20 m/s, spinning, and after 8 s vanishes; the
// weightlessness outlives the sequence.
TEST_F(PlayerAutoActionsTest, TravellingInTheBeamRisesSpinningAndVanishes) {
  const ULONG ulGravity = EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY;
  Arena(FLOAT3D(0, 0, 0), MarkerText("Beam", FLOAT3D(3, 0, 3), "TravelingInBeam", nullptr));
  Trigger(Marker("Beam"), pen);
  EXPECT_EQ(Pos(), FLOAT3D(3, 0, 3));
  Idle(1.0f);
  EXPECT_NEAR(Pos()(2), 20.0f, 1.5f);
  EXPECT_NEAR(Pos()(1), 3.0f, 0.01f);
  EXPECT_NEAR(Pos()(3), 3.0f, 0.01f);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  Idle(6.8f);
  EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
  Idle(0.3f);
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  RunSequence(1.0f);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_EQ(pen->GetPhysicsFlags() & ulGravity, 0u);
}

// The logo's minigun: placed a hair above the marker looking 20 degrees aside, it fires for 2.5 s while, from
// 0.75 s on, the view sweeps by -sin of the time past that each tick; the sweep ends at 3 s, the sequence at
// 13 s.
TEST_F(PlayerAutoActionsTest, TheLogoMinigunSweepsTheViewWhileItFiresAndEndsAfterThirteenSeconds) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Logo", FLOAT3D(2, 0, -2), "LogoFireMinigun", nullptr));
  Trigger(Marker("Logo"), pen);
  const TIME tmStart = wo.CurrentTime();
  EXPECT_NEAR(Pos()(2), 0.01f, 1e-5f);
  EXPECT_FLOAT_EQ(pen->en_plViewpoint.pl_OrientationAngle(1), 20.0f);
  EXPECT_FLOAT_EQ(pen->m_tmAutoMinigunStart, tmStart);
  // Where the eyes look: the body's heading and the view's on it.
  auto Heading = [&]() {
    return pen->GetPlacement().pl_OrientationAngle(1) + pen->en_plViewpoint.pl_OrientationAngle(1);
  };
  const ANGLE aStart = Heading();
  Idle(0.75f);
  EXPECT_NEAR(Heading(), aStart, 0.01f);
  Idle(0.25f);
  const ANGLE aAtOne = Heading();
  Idle(0.5f);
  // From 1 s to 1.5 s the sweep adds up to -(cos 0.25 - cos 0.75) per tick quantum, within a tick's share.
  const FLOAT fSwept = -(std::cos(0.25f) - std::cos(0.75f)) / CTimer::TickQuantum;
  EXPECT_NEAR(NormalizeAngle(Heading() - aAtOne), fSwept, 0.7f);
  Idle(1.55f);
  EXPECT_FLOAT_EQ(pen->m_tmAutoMinigunStart, -1.0f);
  const ANGLE aStill = Heading();
  Idle(1.0f);
  EXPECT_NEAR(Heading(), aStill, 0.01f);
  EXPECT_NEAR(wo.CurrentTime() - tmStart + RunSequence(15.0f), 13.0f, CTimer::TickQuantum + 0.001f);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
}

TEST_F(PlayerAutoActionsTest, ShowStatsHoldsTheSequenceUntilTheLevelIsLetGo) {
  SetSession(SessionSoloOffset, 1);
  Arena(FLOAT3D(0, 0, 0), MarkerText("Show", FLOAT3D(0, 0, -3), "ShowStats", nullptr));
  cmp_ppenPlayer = nullptr;
  Trigger(Marker("Show"), pen);
  Ticks(10);
  EXPECT_EQ(pen->m_penCurrentActionMarker, Marker("Show"));
  EXPECT_EQ(cmp_ppenPlayer, pen);
  EXPECT_TRUE(pen->m_bLevelFinished);
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_DUMMYVIEWONLY);
  // The game closes the statistics.
  pen->m_bLevelFinished = FALSE;
  Ticks(2);
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  // The whole flag word is cleared, so the player waits for the level's change.
  EXPECT_FALSE(pen->m_ulPlayerFlags & (PLF_DUMMYVIEWONLY | PLF_INITIALISED));
  cmp_ppenPlayer = nullptr;
}

// The computer opens for the local player of a single-player game only.
TEST_F(PlayerAutoActionsTest, StartComputerOpensTheComputerOnlyInASinglePlayerGame) {
  for (SLONG slSolo : {1, 0}) {
    SCOPED_TRACE(slSolo);
    SetSession(SessionSoloOffset, slSolo);
    Arena(FLOAT3D(0, 0, 0), MarkerText("Open", FLOAT3D(0, 0, -3), "StartComputer", nullptr));
    cmp_ppenPlayer = nullptr;
    cmp_bInitialStart = FALSE;
    Trigger(Marker("Open"), pen);
    EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
    EXPECT_EQ(cmp_ppenPlayer, slSolo ? pen : nullptr);
    EXPECT_EQ(cmp_bInitialStart, slSolo ? TRUE : FALSE);
    cmp_ppenPlayer = nullptr;
    cmp_bInitialStart = FALSE;
    wo.Clear();
  }
}

TEST_F(PlayerAutoActionsTest, RecordStatsSetsTheLevelTimeInASinglePlayerGame) {
  SetSession(SessionSoloOffset, 1);
  Arena(FLOAT3D(0, 0, 0),
        MarkerText("Stats", FLOAT3D(0, 0, -3), "RecordStats", nullptr, "  \"Wait\" = 120\n"));
  Trigger(Marker("Stats"), pen);
  Tick();
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_FLOAT_EQ(pen->m_tmLevelStatTime, 120.0f);
  EXPECT_TRUE(pen->m_bLevelFinished);
}

TEST_F(PlayerAutoActionsTest, EndOfGameLeavesTheSequenceForTheEndAndKeepsTheMarker) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("End", FLOAT3D(0, 0, -3), "EndOfGame", nullptr));
  Trigger(Marker("End"), pen);
  Ticks(2);
  EXPECT_EQ(pen->m_penCurrentActionMarker, Marker("End"));
  EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), CPlayer::StateTheEnd_01);
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_TRUE(pen->m_bGameFinished);
}

TEST_F(PlayerAutoActionsTest, ACooperativeTeleportMovesEveryPlayerByItsOffset) {
  SetSession(SessionCoopOffset, 1);
  SetSession(SessionSoloOffset, 0);
  const std::string strSecond = "player \"Second\"\n  slot 1\n  position 6 0 6\n  model \"GravixTarro\"\n"
                                "  body \"ModelsZT\\\\Player\\\\GravixTarro\\\\Player.mdl\"\nend\n";
  // The marker faces +z: each player's offset turns with it.
  Arena(FLOAT3D(0, 0, 0),
        MarkerText("Away", FLOAT3D(10, 0, -10), "Teleport", nullptr, "  angles 180 0 0\n") + strSecond);
  CPlayer *penSecond = static_cast<CPlayer *>(wo.GetPlayerEntity(1));
  ASSERT_NE(penSecond, nullptr);
  Trigger(Marker("Away"), pen);
  Tick();
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  const FLOAT3D vMarker = Marker("Away")->GetPlacement().pl_PositionVector;
  for (CPlayer *penPlayer : {pen, penSecond}) {
    const FLOAT3D vOffset = penPlayer->GetTeleportingOffset();
    const FLOAT3D vExpected = vMarker + FLOAT3D(-vOffset(1), vOffset(2), -vOffset(3));
    EXPECT_LT((penPlayer->m_vDeathPosition - vExpected).Length(), 1e-3f);
    EXPECT_LT(FLOAT2D(penPlayer->GetPlacement().pl_PositionVector(1) - vExpected(1),
                      penPlayer->GetPlacement().pl_PositionVector(3) - vExpected(3))
                  .Length(),
              0.5f);
  }
  EXPECT_GT((pen->m_vDeathPosition - penSecond->m_vDeathPosition).Length(), 1.0f);
}

TEST_F(PlayerAutoActionsTest, ASingleTeleportMovesOnlyThePlayerAndKeepsItsRespawnPlace) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Away", FLOAT3D(10, 0, -10), "Teleport", nullptr));
  const FLOAT3D vDeath = pen->m_vDeathPosition;
  Trigger(Marker("Away"), pen);
  Tick();
  EXPECT_LT((Pos() - FLOAT3D(10, 0.1f, -10)).Length(), 0.5f);
  EXPECT_EQ(pen->m_vDeathPosition, vDeath);
}

TEST_F(PlayerAutoActionsTest, FirePressesDuringACameraShotTriggerTheBreakOncePerPress) {
  Arena(FLOAT3D(0, 0, 0), MarkerText("Hold", FLOAT3D(0, 0, -3), "WaitForever", nullptr) +
                              MarkerText("Free", FLOAT3D(0, 0, -3), "ReleasePlayer", nullptr));
  Trigger(Marker("Hold"), pen);
  Tick();
  auto *penCamera =
      static_cast<CCamera *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Camera.ecl")));
  CEventLog *penBreak = NewLog();
  penCamera->m_penOnBreak = penBreak;
  pen->m_penActiveCamera = penCamera;
  // Held fire is one press; use and computer break too.
  Ticks(3, FLOAT3D(0, 0, 0), ButtonFire);
  Tick();
  Tick(FLOAT3D(0, 0, 0), ButtonUse);
  Tick(FLOAT3D(0, 0, 0), ButtonComputer);
  EXPECT_EQ(penBreak->Count(EVENTCODE_ETrigger), 3);
  // The player's own movement is ignored while the sequence holds it.
  const FLOAT3D vHeld = Pos();
  Ticks(5, FLOAT3D(0, 0, -10));
  EXPECT_LT((Pos() - vHeld).Length(), 0.01f);
  EXPECT_EQ(pen->m_penCurrentActionMarker, Marker("Hold"));

  // A new chain takes over; releasing the player ends the camera's shot.
  Trigger(Marker("Free"), pen);
  Tick();
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_TRUE(penCamera->m_bStopRequest);
  EXPECT_EQ(pen->m_penActiveCamera, nullptr);
  EXPECT_TRUE(pen->m_ulPlayerFlags & PLF_RESYNCWEAPON);
}

TEST_F(PlayerAutoActionsTest, AFullSequenceWalksLooksPicksAndRecords) {
  SetSession(SessionSoloOffset, 1);
  Arena(FLOAT3D(0, 0, 0),
        MarkerText("Walk", FLOAT3D(0, 0, -8), "RunAndStop", "Look") +
            MarkerText("Look", FLOAT3D(0, 0, -8), "LookAround", "Pick") +
            MarkerText("Pick", FLOAT3D(0, 0, -8), "PickItem", "Stats") +
            MarkerText("Stats", FLOAT3D(0, 0, -8), "RecordStats", "Gone", "  \"Wait\" = 90\n") +
            "entity \"Player Marker\"\n  name \"Gone\"\nend\n");
  CEventLog *penPicked = NewLog();
  Marker("Pick")->m_penTrigger = penPicked;
  Trigger(Marker("Walk"), pen);
  RunSequence(20.0f);
  // The chain ends at an entity of another class.
  EXPECT_EQ(pen->m_penCurrentActionMarker, nullptr);
  EXPECT_EQ(penPicked->Count(EVENTCODE_ETrigger), 1);
  EXPECT_FLOAT_EQ(pen->m_tmLevelStatTime, 90.0f);
  EXPECT_LT(Pos()(3), -5.0f);
  EXPECT_FALSE(pen->GetPlayerAnimator()->m_bAnimationFrozen);
  EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), CPlayer::StateMain_03);
}
