// The final boss's script: the dispatch by each marker's action, the triggers fired on arrival, the end of
// the city phase (by "Stop destroying", a missing marker or a loop within one tick), a forced next action,
// the waits against the animation clock, the blows at buildings and the ground, the weapon grabs and the jump
// and teleport into the pyramid.
#include "BossFixture.h"
#include "Support/DoubleRecord.h"
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "level/ArchitectureEvents.h"
#include "world_fx/Effector.h"

#include <Engine/Base/Console.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace DevilScriptTestClasses {

// Keeps the triggers and the blows it is sent, with their times.
class CScriptRecorder : public CEntity {
public:
  struct Heard {
    SLONG h_slEvent;
    TIME h_tm;
    FLOAT3D h_vDirection;
  };
  std::vector<Heard> m_aHeard;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent != EVENTCODE_ETrigger && ee.ee_slEvent != EVENTCODE_EBrushDestroyedByDevil) return TRUE;
    Heard h{ee.ee_slEvent, _pTimer->CurrentTick(), FLOAT3D(0, 0, 0)};
    if (ee.ee_slEvent == EVENTCODE_EBrushDestroyedByDevil)
      h.h_vDirection = static_cast<const EBrushDestroyedByDevil &>(ee).vDirection;
    m_aHeard.push_back(h);
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_DECLARE_CLASS_RECORD(CScriptRecorder);
VX_TEST_DOUBLE_RECORD(CScriptRecorder, CEntity_DLLClass, "Devil Script Recorder", TCI_DEVIL_SCRIPT_RECORDER);

} // namespace DevilScriptTestClasses

namespace {

using DevilScriptTestClasses::CScriptRecorder;

class DevilScriptTest : public DevilTest {
protected:
  CDevil *pen = nullptr;
  std::vector<CDevilMarker *> apenMarkers;

  CScriptRecorder *NewRecorder() {
    auto *penRecorder =
        static_cast<CScriptRecorder *>(wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 50), ANGLE3D(0, 0, 0)),
                                                         &DevilScriptTestClasses::CScriptRecorder_DLLClass));
    penRecorder->Initialize();
    return penRecorder;
  }
  // A boss waiting for its trigger at the origin, and its markers a step apart in a chain in the order
  // given, the first its "Action"; a player far off.
  void Script(std::initializer_list<DevilActionType> adat) {
    Floor();
    NewPlayer(FLOAT3D(0, 0, -400));
    apenMarkers.clear();
    for (DevilActionType dat : adat) {
      CDevilMarker *penMarker = NewMarker(FLOAT3D(0, 0, -5.0f * FLOAT(apenMarkers.size())), dat);
      if (!apenMarkers.empty()) apenMarkers.back()->m_penTarget = penMarker;
      apenMarkers.push_back(penMarker);
    }
    pen = PlaceDevil();
    pen->m_penAction = apenMarkers.empty() ? nullptr : apenMarkers.front();
    pen->Initialize();
    Run(0.2f);
  }
  void Start() { Send(pen, ETrigger()); }
  bool Fighting() const {
    return StateAt(*pen, 0) == CDevil::StateEventLoop_01 && pen->m_dsDevilState == DS_ENEMY &&
           pen->m_bWasOnceInMainLoop;
  }
  // Runs tick by tick until the city phase has ended, at most the span; the time it took.
  TIME RunUntilFighting(TIME tmSpan) {
    const TIME tmStart = wo.CurrentTime();
    while (pen->m_dsDevilState == DS_DESTROYING_CITY && wo.CurrentTime() < tmStart + tmSpan)
      wo.Tick();
    return wo.CurrentTime() - tmStart;
  }
  INDEX Attachments() const {
    INDEX ct = 0;
    for (INDEX i = 0; i < 4; i++)
      ct += pen->GetModelObject()->GetAttachmentModel(i) != nullptr ? 1 : 0;
    return ct;
  }
};

// The small animation procedures the script and the attacks share, called on a boss still waiting for its
// trigger from a given animation: which animations they play in turn, what they sound and how long they take.
// The walk steps to a halt before a roar or a celebration; FinishWalkOrIdle leaves any other animation at
// once.
TEST_F(DevilScriptTest, TheAnimationProceduresPlayOutFromTheRunningAnimation) {
  const struct {
    const char *strWhat;
    SLONG slProcedure, slLast;
    INDEX iFrom;
    ULONG ulFromFlags;
    std::vector<INDEX> aiAnims; // those it starts, in turn
    const char *strSound;       // nullptr for none
    TIME tmTaken;
  } acCases[] = {
      {"stop walking from the walk",
       CDevil::StateStopWalking,
       CDevil::StateStopWalking_06,
       CDevil::ANIM_WALK,
       AOF_LOOPING,
       {CDevil::ANIM_WALK_STOP},
       nullptr,
       3.25f + 1.9f + 0.05f},
      {"stop walking from the idle",
       CDevil::StateStopWalking,
       CDevil::StateStopWalking_06,
       CDevil::ANIM_IDLE,
       AOF_LOOPING,
       {},
       nullptr,
       1.9f},
      {"finish the walk's start",
       CDevil::StateFinishWalkOrIdle,
       CDevil::StateFinishWalkOrIdle_06,
       CDevil::ANIM_WALK_START,
       0,
       {CDevil::ANIM_WALK_STOP},
       nullptr,
       0.9f + 1.9f},
      {"finish the idle",
       CDevil::StateFinishWalkOrIdle,
       CDevil::StateFinishWalkOrIdle_06,
       CDevil::ANIM_IDLE,
       AOF_LOOPING,
       {},
       nullptr,
       1.9f},
      {"finish a wound",
       CDevil::StateFinishWalkOrIdle,
       CDevil::StateFinishWalkOrIdle_06,
       CDevil::ANIM_WOUND,
       0,
       {},
       nullptr,
       0.0f},
      {"celebrate",
       CDevil::StateCelebrate,
       CDevil::StateCelebrate_04,
       CDevil::ANIM_WALK,
       AOF_LOOPING,
       {CDevil::ANIM_WALK_STOP, 5},
       "Sounds\\Celebrate01.wav",
       3.25f + 1.95f + 2.9f},
      {"roar",
       CDevil::StateRoar,
       CDevil::StateRoar_06,
       CDevil::ANIM_IDLE,
       AOF_LOOPING,
       {4},
       "Sounds\\Anger02.wav",
       1.9f + 0.1f + 2.4f},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    Script({});
    pen->m_iAngerAnim = 4;
    pen->m_iAngerSound = CDevil::SOUND_ANGER02;
    pen->StartModelAnim(c.iFrom, c.ulFromFlags);
    wo.wo_bLogSounds = true;
    _pConsole->Clear();
    const TIME tmStart = wo.CurrentTime();
    pen->Call(StateAt(*pen, 0), c.slProcedure, FALSE, EVoid());
    std::vector<INDEX> aiAnims;
    auto Running = [&] { return StateAt(*pen, 1) >= c.slProcedure && StateAt(*pen, 1) <= c.slLast; };
    while (Running() && wo.CurrentTime() < tmStart + 20.0f) {
      wo.Tick();
      const INDEX iAnim = pen->GetModelObject()->GetAnim();
      if (iAnim != c.iFrom && (aiAnims.empty() || aiAnims.back() != iAnim)) aiAnims.push_back(iAnim);
    }
    EXPECT_FALSE(Running());
    EXPECT_EQ(aiAnims, c.aiAnims);
    EXPECT_NEAR(wo.CurrentTime() - tmStart, c.tmTaken, 1e-3f);
    EXPECT_EQ(_pConsole->CountLinesWith("Sounds\\"), c.strSound != nullptr ? 1 : 0);
    if (c.strSound != nullptr) {
      EXPECT_EQ(_pConsole->CountLinesWith(c.strSound), 1);
    }
  }
}

// The first marker's action decides what runs above the script at once: its procedure, the idle cycle of an
// action markers only order by trigger, the wait, or nothing (a jump passes on at once, and the next marker's
// "Stop destroying" ends the script).
TEST_F(DevilScriptTest, TheScriptDispatchesByTheMarkersAction) {
  enum Expect { CALLS, IDLE_CYCLE, WAITS, ENDS };
  const struct {
    DevilActionType dat;
    Expect e;
    SLONG slCalled; // at depth 2, for CALLS
  } acCases[] = {
      {DAT_WALK, CALLS, CDevil::StateWalkToActionMarker_01},
      {DAT_RISE, CALLS, CDevil::StateRiseUp_01},
      {DAT_ROAR, CALLS, CDevil::StateRoar_01},
      {DAT_HIT_GROUND, CALLS, CDevil::StateHitGround_01},
      {DAT_PUNCH, CALLS, CDevil::StatePunch_01},
      {DAT_SMASH, CALLS, CDevil::StateSmash_01},
      {DAT_WAIT, WAITS, 0},
      {DAT_JUMP, ENDS, 0},
      {DAT_STOP_DESTROYING, ENDS, 0},
      {DAT_NONE, IDLE_CYCLE, 0},
      {DAT_PUNCH_LEFT, IDLE_CYCLE, 0},
      {DAT_SMASH_RIGHT, IDLE_CYCLE, 0},
      {DAT_NEXT_ACTION, IDLE_CYCLE, 0},
      {DAT_GRAB_LOWER_WEAPONS, IDLE_CYCLE, 0},
      {DAT_JUMP_INTO_PYRAMID, IDLE_CYCLE, 0},
      {DAT_DECREASE_ATTACK_RADIUS, IDLE_CYCLE, 0},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(DevilActionType_enum.NameForValue(c.dat));
    wo.Clear();
    Script({c.dat, DAT_STOP_DESTROYING});
    Start();
    switch (c.e) {
    case CALLS:
      EXPECT_EQ(StateAt(*pen, 1), CDevil::StateDestroyCity_01);
      EXPECT_EQ(StateAt(*pen, 2), c.slCalled);
      break;
    case IDLE_CYCLE:
      EXPECT_EQ(StateAt(*pen, 1), CDevil::StateDestroyCity_03);
      EXPECT_EQ(pen->GetModelObject()->GetAnim(), CDevil::ANIM_IDLE);
      EXPECT_NEAR(pen->GetTimerTime() - wo.CurrentTime(), 2.0f, 1e-4f);
      break;
    case WAITS:
      EXPECT_EQ(StateAt(*pen, 1), CDevil::StateDestroyCity_04);
      EXPECT_EQ(StateAt(*pen, 2), CDevil::StateWaitCurrentAnimEnd_01);
      break;
    case ENDS:
      EXPECT_EQ(pen->m_dsDevilState, DS_ENEMY);
      break;
    }
    // Every action ends, and the next marker's "Stop destroying" hands over to the fight.
    RunUntilFighting(30.0f);
    Run(0.1f);
    EXPECT_TRUE(Fighting());
    EXPECT_EQ(pen->m_penAction.get(),
              c.dat == DAT_STOP_DESTROYING ? apenMarkers.front() : apenMarkers.back());
  }
}

// A marker's trigger fires when the script moves on to it, before its action, with no cause; the first
// marker's never fires, and "Stop destroying" fires its own before the script ends.
TEST_F(DevilScriptTest, TriggersFireOnArrivalButNeverForTheFirstMarker) {
  Script({DAT_NONE, DAT_JUMP, DAT_STOP_DESTROYING});
  CScriptRecorder *apenTriggered[3];
  for (INDEX i = 0; i < 3; i++) {
    apenTriggered[i] = NewRecorder();
    apenMarkers[i]->m_penTrigger = apenTriggered[i];
  }
  Start();
  const TIME tmStart = wo.CurrentTime();
  EXPECT_EQ(RunUntilFighting(5.0f), 2.0f);
  Run(0.1f);
  EXPECT_TRUE(apenTriggered[0]->m_aHeard.empty());
  for (INDEX i : {1, 2}) {
    ASSERT_EQ(apenTriggered[i]->m_aHeard.size(), 1u) << i;
    EXPECT_EQ(apenTriggered[i]->m_aHeard[0].h_slEvent, EVENTCODE_ETrigger);
    EXPECT_NEAR(apenTriggered[i]->m_aHeard[0].h_tm, tmStart + 2.0f, 1e-4f);
  }
}

// The script ends as at "Stop destroying" when the marker is missing: no "Action", or a chain that ends
// before that marker; and when markers that take no time lead it back within one tick, with a report.
// A chain that comes round only through markers that take time goes on walking.
TEST_F(DevilScriptTest, AMissingMarkerOrALoopWithinOneTickEndsTheScript) {
  Script({});
  Start();
  EXPECT_EQ(pen->m_dsDevilState, DS_ENEMY);

  wo.Clear();
  Script({DAT_NONE});
  Start();
  EXPECT_EQ(RunUntilFighting(5.0f), 2.0f);
  EXPECT_EQ(pen->m_penAction.get(), nullptr);

  wo.Clear();
  Script({DAT_JUMP, DAT_JUMP});
  apenMarkers[1]->m_penTarget = apenMarkers[0];
  _pConsole->Clear();
  Start();
  EXPECT_EQ(pen->m_dsDevilState, DS_ENEMY);
  EXPECT_EQ(_pConsole->CountLinesWith("within one tick"), 1) << _pConsole->con_strLog.str_String;
  EXPECT_EQ(_pConsole->CountLinesWith("state changes in one tick"), 0);

  wo.Clear();
  Script({DAT_JUMP, DAT_NONE});
  apenMarkers[1]->m_penTarget = apenMarkers[0];
  _pConsole->Clear();
  Start();
  Run(9.0f);
  EXPECT_EQ(pen->m_dsDevilState, DS_DESTROYING_CITY);
  EXPECT_EQ(_pConsole->CountLinesWith("within one tick"), 0);
}

// "Force next action" ends the script where it stood and starts it at the command's marker, whose trigger
// does not fire: it is the first of the new walk.
TEST_F(DevilScriptTest, AForcedNextActionRestartsTheScriptElsewhere) {
  Script({DAT_NONE, DAT_STOP_DESTROYING});
  CDevilMarker *penElsewhere = NewMarker(FLOAT3D(0, 0, 0), DAT_WAIT);
  penElsewhere->m_ctWaitIdles = 1;
  CScriptRecorder *penTriggered = NewRecorder();
  penElsewhere->m_penTrigger = penTriggered;
  Start();
  Run(1.0f);
  Send(pen, Command(DC_FORCE_ACTION, penElsewhere));
  EXPECT_EQ(pen->m_penAction.get(), penElsewhere);
  EXPECT_EQ(StateAt(*pen, 1), CDevil::StateDestroyCity_04);
  EXPECT_EQ(pen->GetStateCount(), 3);
  EXPECT_TRUE(penTriggered->m_aHeard.empty());
  // Without a next marker the new walk ends after its wait.
  RunUntilFighting(10.0f);
  EXPECT_EQ(pen->m_dsDevilState, DS_ENEMY);
  EXPECT_TRUE(penTriggered->m_aHeard.empty());
}

// A wait marker waits for the running animation to end (one tick, then up to two ticks before its end), then
// its count of idle cycles: none with a count of 0. An animation about to end costs the one tick only.
TEST_F(DevilScriptTest, AWaitMarkerWaitsOutTheAnimationThenItsIdles) {
  const struct {
    INDEX ctIdles;
    TIME tmAnimPassed;  // of the 3 s rise when the script starts
    TIME tmNextTrigger; // after the start
  } acCases[] = {
      {0, 0.0f, 2.9f},
      {2, 0.0f, 2.9f + 4.0f},
      {0, 2.95f, 0.05f},
      {0, 5.0f, 0.05f},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(testing::Message() << c.ctIdles << " " << c.tmAnimPassed);
    wo.Clear();
    Script({DAT_WAIT, DAT_STOP_DESTROYING});
    apenMarkers[0]->m_ctWaitIdles = c.ctIdles;
    CScriptRecorder *penTriggered = NewRecorder();
    apenMarkers[1]->m_penTrigger = penTriggered;
    pen->StartModelAnim(2, 0);
    Run(c.tmAnimPassed);
    Start();
    const TIME tmStart = wo.CurrentTime();
    Run(12.0f);
    ASSERT_EQ(penTriggered->m_aHeard.size(), 1u);
    EXPECT_NEAR(penTriggered->m_aHeard[0].h_tm - tmStart, c.tmNextTrigger, 1e-3f);
  }
}

// A walk marker: the boss walks (the walk's start, then its loop) until it is within 15 units of the marker.
TEST_F(DevilScriptTest, AWalkMarkerWalksTheBossToIt) {
  Script({DAT_WALK, DAT_WAIT, DAT_STOP_DESTROYING});
  apenMarkers[0]->Teleport(CPlacement3D(FLOAT3D(0, 0, -60), ANGLE3D(0, 0, 0)), FALSE);
  apenMarkers[1]->m_ctWaitIdles = 10;
  Start();
  Run(2.5f);
  EXPECT_EQ(StateAt(*pen, 2), CDevil::StateWalkToActionMarker_04);
  const INDEX iAnim = pen->GetModelObject()->GetAnim();
  EXPECT_TRUE(iAnim == CDevil::ANIM_WALK_START || iAnim == CDevil::ANIM_WALK) << iAnim;
  Run(8.0f);
  EXPECT_EQ(pen->m_penAction.get(), apenMarkers[1]);
  const FLOAT fLeft = -60.0f - pen->GetPlacement().pl_PositionVector(3);
  EXPECT_LE(std::abs(fLeft), 15.0f);
  EXPECT_LT(pen->GetPlacement().pl_PositionVector(3), -40.0f);
}

// The smash and the punch knock the marker's destroy targets down in their directions after their waits,
// with their sounds; a marker without targets only plays the blow.
TEST_F(DevilScriptTest, BlowsKnockTheDestroyTargetsDownInTurn) {
  const struct {
    DevilActionType dat;
    const char *strSound;
    TIME tmFirst, tmSecond; // after the blow's animation has started
    FLOAT fSecondX;
  } acCases[] = {
      {DAT_SMASH, "Sounds\\Smash.wav", 0.75f, 2.55f, -0.125f},
      {DAT_PUNCH, "Sounds\\Punch.wav", 0.85f, 2.55f, 0.125f},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.strSound);
    wo.Clear();
    Script({c.dat, c.dat, DAT_STOP_DESTROYING});
    CScriptRecorder *penFirst = NewRecorder();
    CScriptRecorder *penSecond = NewRecorder();
    apenMarkers[0]->m_penDestroyTarget0 = penFirst;
    apenMarkers[0]->m_penDestroyTarget1 = penSecond;
    wo.wo_bLogSounds = true;
    _pConsole->Clear();
    Start();
    TIME tmBlow = -1.0f;
    while (tmBlow < 0.0f && wo.CurrentTime() < 10.0f) {
      wo.Tick();
      if (pen->GetModelObject()->GetAnim() != CDevil::ANIM_WALK_STOP &&
          pen->GetModelObject()->GetPassedTime() >= 0.0f && StateAt(*pen, 2) != CDevil::StateSmash_01 &&
          StateAt(*pen, 2) != CDevil::StatePunch_01 && StateAt(*pen, 3) == 0)
        tmBlow = pen->GetModelObject()->ao_tmAnimStart;
    }
    RunUntilFighting(20.0f);
    ASSERT_EQ(penFirst->m_aHeard.size(), 1u);
    ASSERT_EQ(penSecond->m_aHeard.size(), 1u);
    EXPECT_EQ(penFirst->m_aHeard[0].h_slEvent, EVENTCODE_EBrushDestroyedByDevil);
    EXPECT_EQ(penFirst->m_aHeard[0].h_vDirection, FLOAT3D(-0.125f, 0.0f, -0.5f));
    EXPECT_EQ(penSecond->m_aHeard[0].h_vDirection, FLOAT3D(c.fSecondX, 0.0f, -0.5f));
    EXPECT_NEAR(penSecond->m_aHeard[0].h_tm - penFirst->m_aHeard[0].h_tm, c.tmSecond - c.tmFirst, 1e-3f);
    // Both blows sounded; only the first marker had targets.
    EXPECT_EQ(_pConsole->CountLinesWith(c.strSound), 2);
  }
}

// Hitting the ground: after the blow lands the screen shakes near the boss with strength 5, and an effector
// plays the ground hit for six seconds.
TEST_F(DevilScriptTest, HittingTheGroundShakesAndLeavesTheEffect) {
  Controller();
  Script({DAT_HIT_GROUND, DAT_WAIT, DAT_STOP_DESTROYING});
  apenMarkers[1]->m_ctWaitIdles = 5;
  Start();
  const TIME tmStart = wo.CurrentTime();
  TIME tmBlow = -1.0f;
  CEntity *penEffector = nullptr;
  while (penEffector == nullptr && wo.CurrentTime() < tmStart + 10.0f) {
    wo.Tick();
    if (tmBlow < 0.0f && StateAt(*pen, 2) == CDevil::StateHitGround_03) tmBlow = wo.CurrentTime();
    for (CEntity *penAny : wo.wo_apenEntities)
      if (CEntity::IsOfClass(penAny, CLASSNAME_EFFECTOR) && !penAny->IsDestroyed()) penEffector = penAny;
  }
  ASSERT_NE(penEffector, nullptr);
  EXPECT_EQ(penWsc->m_tmShakeStarted, wo.CurrentTime());
  EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityB, 12.5f);
  EXPECT_EQ(penWsc->m_fShakeFalloff, 400.0f);
  EXPECT_EQ(penEffector->GetPlacement().pl_PositionVector, pen->GetPlacement().pl_PositionVector);
  // The blow lands 1.44 s after its animation was asked for.
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), 16);
  EXPECT_NEAR(wo.CurrentTime() - tmBlow, 1.44f, 0.051f);
}

// The lower grab takes the laser and the projectile gun; the jump and the teleport into the pyramid take all
// four, turn the upper-weapon flag on, and fight at medium power within a million units.
TEST_F(DevilScriptTest, GrabsAttachTheWeapons) {
  Script({DAT_WAIT});
  apenMarkers[0]->m_ctWaitIdles = 100;
  Start();
  Run(0.5f);
  Send(pen, Command(DC_GRAB_LOWER_WEAPONS));
  EXPECT_EQ(Attachments(), 0);
  Run(8.0f);
  CModelObject *pmo = pen->GetModelObject();
  ASSERT_NE(pmo->GetAttachmentModel(0), nullptr);
  ASSERT_NE(pmo->GetAttachmentModel(1), nullptr);
  EXPECT_EQ(pmo->GetAttachmentModel(0)->amo_moModelObject.GetName(),
            "Models\\Enemies\\Devil\\Weapons\\Laser.mdl");
  EXPECT_EQ(pmo->GetAttachmentModel(1)->amo_moModelObject.GetName(),
            "Models\\Enemies\\Devil\\Weapons\\ProjectileGun.mdl");
  EXPECT_EQ(Attachments(), 2);
  EXPECT_FALSE(pen->m_bHasUpperWeapons);
  EXPECT_EQ(pen->m_dapAttackPower, DAP_LOW_POWER_ATTACK);
  EXPECT_EQ(pmo->GetStretch(), FLOAT3D(50, 50, 50));
}

// The jump sets the boss on the marker, turns it about 35 degrees to the right once landed, and after the
// roar and the grab of both weapon pairs it fights in the pyramid; the teleport does the same without the
// flight and the turn. Both take the weapons it held off first.
TEST_F(DevilScriptTest, TheJumpAndTheTeleportIntoThePyramid) {
  const struct {
    DevilCommandType dc;
    ANGLE aTurn;
    TIME tmAtLeast; // before it fights
  } acCases[] = {
      {DC_JUMP_INTO_PYRAMID, -35.0f, 10.3f},
      {DC_TELEPORT_INTO_PYRAMID, 0.0f, 2.4f},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(DevilCommandType_enum.NameForValue(c.dc));
    wo.Clear();
    Controller();
    Script({DAT_WAIT});
    apenMarkers[0]->m_ctWaitIdles = 100;
    CDevilMarker *penPyramid = NewMarker(FLOAT3D(200, 0, 30), DAT_JUMP_INTO_PYRAMID);
    penPyramid->Teleport(CPlacement3D(FLOAT3D(200, 0, 30), ANGLE3D(90, 0, 0)), FALSE);
    Start();
    Run(0.5f);
    Send(pen, Command(DC_GRAB_LOWER_WEAPONS));
    Run(8.0f);
    ASSERT_EQ(Attachments(), 2);
    Send(pen, Command(c.dc, penPyramid));
    EXPECT_EQ(Attachments(), 0);
    EXPECT_EQ(pen->m_dsDevilState, DS_JUMPING_INTO_PYRAMID);
    EXPECT_EQ(pen->m_penEnemy, nullptr);
    EXPECT_EQ(pen->GetPlacement().pl_PositionVector, FLOAT3D(200, 0, 30));
    const TIME tmOrder = wo.CurrentTime();
    const TIME tmShakeBefore = penWsc->m_tmShakeStarted;
    TIME tmFighting = -1.0f;
    ANGLE aLanded = 0.0f;
    while (tmFighting < 0.0f && wo.CurrentTime() < tmOrder + 30.0f) {
      wo.Tick();
      if (pen->m_bHasUpperWeapons && aLanded == 0.0f) aLanded = pen->GetPlacement().pl_OrientationAngle(1);
      if (pen->m_dsDevilState == DS_PYRAMID_FIGHT) tmFighting = wo.CurrentTime();
    }
    ASSERT_GT(tmFighting, 0.0f);
    EXPECT_GE(tmFighting - tmOrder, c.tmAtLeast);
    EXPECT_NEAR(aLanded, 90.0f + c.aTurn, 0.01f);
    EXPECT_EQ(Attachments(), 4);
    EXPECT_TRUE(pen->m_bHasUpperWeapons);
    EXPECT_EQ(pen->m_dapAttackPower, DAP_MEDIUM_POWER_ATTACK);
    EXPECT_EQ(pen->m_fAttackRadius, 1000000.0f);
    EXPECT_EQ(pen->GetPhysicsFlags(), EPF_BOSS_FIGHT);
    // Only the jump's landing shakes the ground, far around.
    if (c.dc == DC_JUMP_INTO_PYRAMID) {
      EXPECT_NEAR(penWsc->m_tmShakeStarted, tmOrder + 7.7f, 0.051f);
      EXPECT_EQ(penWsc->m_fShakeFalloff, 2048.0f);
      EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityB, 2.5f * 1.5f);
    } else {
      EXPECT_EQ(penWsc->m_tmShakeStarted, tmShakeBefore);
    }
    Run(0.2f);
    EXPECT_EQ(StateAt(*pen, 1), CEnemyBase::StateStandardBehavior_01);
  }
}

} // namespace
