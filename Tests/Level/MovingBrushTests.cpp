// Moving brushes on their marker routes: legs, waits, stops, turns, banking, blocks, touches, damage, the
// blow-up, the teleport order, mirrors, and a door's route saved and continued.
#include "LevelFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/SaveContinue.h"
#include "Support/TestClassIds.h"
#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "level/Damager.h"
#include "level/DestroyableArchitecture.h"
#include "level/MovingBrush.h"
#include "level/MovingBrushMarker.h"
#include "level/Trigger.h"
#include "presentation/MirrorMarker.h"
#include "presentation/SoundHolder.h"

#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Math/Functions.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

namespace LevelTestClasses {

// The bull, known to brushes by its class name: it keeps its speed and the damage it takes.
class CBrushBull : public CMovableModelEntity {
public:
  // One entry for each hit, in order, so a test can require a single impact and nothing else.
  std::vector<DamageType> m_admt;
  void ReceiveDamage(CEntity *, DamageType dmtType, FLOAT fDamage, const FLOAT3D &,
                     const FLOAT3D &) override {
    m_admt.push_back(dmtType);
    // Unlike the level monster, this double loses health, which lets a test see whether a hit was
    // enough to kill it.
    SetHealth(GetHealth() - fDamage);
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_DECLARE_CLASS_RECORD(CBrushBull);
VX_TEST_DOUBLE_RECORD(CBrushBull, CMovableModelEntity_DLLClass, CLASSNAME_ZEVIZIVE, TCI_BRUSH_BULL);

} // namespace LevelTestClasses

namespace {

using namespace LevelTestClasses;

const char *const _strRiderClass = "Classes\\BrushRider.ecl";
// The box is 2 m on each side with its bottom at the brush's origin: a body placed at y = 2 stands
// on its top, and its front face lies at z = 1.
const FLOATaabbox3D _boxDoor(FLOAT3D(-1, 0, -1), FLOAT3D(1, 2, 1));

// The marker is made without Initialize, so a test can still set its properties; StartAll starts
// it later.
CMovingBrushMarker *NewMarker(CWorld &wo, const FLOAT3D &v, const ANGLE3D &a = ANGLE3D()) {
  return static_cast<CMovingBrushMarker *>(
      wo.CreateEntity_t(CPlacement3D(v, a), CTFileName("Classes\\MovingBrushMarker.ecl")));
}

// Markers chained in order, each the next one's predecessor; the last has no next.
std::vector<CMovingBrushMarker *> NewRoute(CWorld &wo, const std::vector<CPlacement3D> &apl) {
  std::vector<CMovingBrushMarker *> apen;
  for (const CPlacement3D &pl : apl)
    apen.push_back(NewMarker(wo, pl.pl_PositionVector, pl.pl_OrientationAngle));
  // Adding 1 on the left keeps an empty list from wrapping size() - 1 to a huge number. A single
  // placement gives one marker with no target.
  for (size_t i = 0; i + 1 < apen.size(); i++)
    apen[i]->m_penTarget = apen[i + 1];
  return apen;
}

// The brush comes back unstarted and without polygons, so its properties can be set before
// StartAll.
CMovingBrush *NewBrush(CWorld &wo, const CPlacement3D &pl, CEntity *penTarget) {
  CMovingBrush *pen =
      static_cast<CMovingBrush *>(wo.CreateEntity_t(pl, CTFileName("Classes\\MovingBrush.ecl")));
  pen->m_penTarget = penTarget;
  return pen;
}

// Starts what is not started yet and gives the brush its box.
void StartAll(CWorld &wo, CMovingBrush *penBrush) {
  // The loop walks a copy of the list, since an Initialize that creates entities would change the
  // list under it.
  for (CEntity *pen : std::vector<CEntity *>(wo.wo_apenEntities)) {
    // An entity must meet both conditions to count as not started. This lets StartAll be called
    // again in a world where other brushes already run, and it passes over bodies that were given
    // RT_MODEL by hand.
    if (pen->en_aslStateStack.empty() && pen->GetRenderType() == RT_NONE) pen->Initialize();
  }
  wo.AddBrush(CBrush::BoxFaces(_boxDoor), penBrush);
}

class MovingBrushTest : public LevelTest {
protected:
  // The world owns the markers and the brush. After wo.Clear() these pointers are stale, so a test
  // that loops over cases must call Door again in each pass.
  std::vector<CMovingBrushMarker *> apenRoute;
  CMovingBrush *penBrush = nullptr;
  // A brush at the first of the placements, on the route through all of them.
  void Door(const std::vector<CPlacement3D> &apl) {
    // The first placement serves twice, for the first marker and for the brush, so the list must
    // not be empty.
    apenRoute = NewRoute(wo, apl);
    penBrush = NewBrush(wo, apl[0], apenRoute[0]);
  }
  void Start() { StartAll(wo, penBrush); }
  const FLOAT3D &Position() const { return penBrush->GetPlacement().pl_PositionVector; }
  const ANGLE3D &Angles() const { return penBrush->GetPlacement().pl_OrientationAngle; }
};

CPlacement3D At(FLOAT x, FLOAT y, FLOAT z, FLOAT h = 0, FLOAT p = 0, FLOAT b = 0) {
  return CPlacement3D(FLOAT3D(x, y, z), ANGLE3D(h, p, b));
}

TEST_F(MovingBrushTest, ALegRunsAtItsSpeedAndLandsOnTheMarkersPlaceAndAngles) {
  // Two angles turn at once, which the engine's turn must add up to exactly.
  Door({At(0, 0, 0), At(10, 0, 0, 90, 30, 0)});
  // This is the leg's time in seconds, not metres per second: 10 m in 2 s is 5 m/s. Steps at 0.10,
  // 0.15 and so on up to 1.05 s make 20 steps of 0.05 s, or 1 s, so the brush is then half way: at
  // 5 m, with 45 of 90 and 15 of 30 degrees turned.
  penBrush->m_fSpeed = 2.0f;
  penBrush->m_bAutoStart = TRUE;
  Start();
  // The route starts at 0.1 s, with a first step in that tick.
  RunTo(1.05f);
  EXPECT_NEAR(Position()(1), 5.0f, 1e-3f);
  EXPECT_NEAR(penBrush->en_vCurrentTranslationAbsolute(1), 5.0f, 1e-3f);
  EXPECT_NEAR(Angles()(1), 45.0f, 1e-3f);
  EXPECT_NEAR(Angles()(2), 15.0f, 1e-3f);
  // The leg's 40th and last step falls at 2.05 s, so 2.3 s leaves a few ticks for the arrival to
  // be handled.
  RunTo(2.3f);
  EXPECT_FLOAT_EQ(Position()(1), 10.0f);
  EXPECT_NEAR(Position()(3), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Angles()(1), 90.0f);
  EXPECT_FLOAT_EQ(Angles()(2), 30.0f);
  EXPECT_FALSE(penBrush->m_bMoving);
  // The last marker ends the route.
  EXPECT_FALSE(penBrush->m_bMoveToMarker);
}

// A leg time of 0 or less is a tick: the brush lands on the next tick, never at an infinite speed or
// backward.
TEST_F(MovingBrushTest, ALegTimeOfZeroOrLessTakesATick) {
  for (FLOAT fSpeed : {0.0f, -2.0f}) {
    SCOPED_TRACE(fSpeed);
    wo.Clear();
    // The time is read after Clear and the later times count from it, so each pass holds whatever
    // the world's clock shows by then.
    const TIME t0 = wo.CurrentTime();
    Door({At(0, 0, 0), At(3, 0, 0)});
    penBrush->m_fSpeed = fSpeed;
    penBrush->m_bAutoStart = TRUE;
    Start();
    RunTo(t0 + 0.15f);
    EXPECT_FLOAT_EQ(Position()(1), 3.0f);
    // The whole 3 m is asked for in one tick, which at 0.05 s a tick is 60 m/s.
    EXPECT_FLOAT_EQ(penBrush->m_vDesiredTranslation(1), 3.0f / CTimer::TickQuantum);
  }
}

TEST_F(MovingBrushTest, AMarkerGivesWhatItSetsAndKeepsTheRest) {
  struct Case {
    const char *strCase;
    void (*pSet)(CMovingBrushMarker &);
    FLOAT fSpeed, fWait, fBlockDamage, fBanking;
    BOOL bMoveOnTouch;
  };
  const Case acCases[] = {
      {"defaults keep the brush's", [](CMovingBrushMarker &) {}, 3.0f, 2.0f, 10.0f, 0.0f, TRUE},
      {"set values are taken",
       [](CMovingBrushMarker &mbm) {
         mbm.m_fSpeed = 4.0f;
         // A wait of 0 replaces the brush's 2, while in the last case a speed of 0 leaves its 3 in
         // place: zero counts as set for a wait and as not set for a speed.
         mbm.m_fWaitTime = 0.0f;
         mbm.m_fBlockDamage = 5.0f;
         mbm.m_fRotationSpeed = 4.0f;
         // Turning this off makes the banking negative, so the marker's 4 reaches the brush as -4.
         mbm.m_bBankingClockwise = FALSE;
         mbm.m_betMoveOnTouch = BET_FALSE;
       },
       4.0f, 0.0f, 5.0f, -4.0f, FALSE},
      {"a speed of 0 is kept, banking 0 taken",
       [](CMovingBrushMarker &mbm) {
         mbm.m_fSpeed = 0.0f;
         mbm.m_fRotationSpeed = 0.0f;
       },
       3.0f, 2.0f, 10.0f, 0.0f, TRUE},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strCase);
    wo.Clear();
    Door({At(0, 0, 0), At(5, 0, 0)});
    c.pSet(*apenRoute[0]);
    penBrush->m_fSpeed = 3.0f;
    penBrush->m_fWaitTime = 2.0f;
    penBrush->m_bMoveOnTouch = TRUE;
    // The marker is read directly, with no start, so no leg has run and the values checked come
    // from the brush and its first marker alone.
    ASSERT_TRUE(penBrush->LoadMarkerParameters());
    EXPECT_EQ(penBrush->m_fSpeed, c.fSpeed);
    EXPECT_EQ(penBrush->m_fWaitTime, c.fWait);
    EXPECT_EQ(penBrush->m_fBlockDamage, c.fBlockDamage);
    EXPECT_EQ(penBrush->m_fRotationSpeed, c.fBanking);
    EXPECT_EQ(penBrush->m_bMoveOnTouch, c.bMoveOnTouch);
  }
}

TEST_F(MovingBrushTest, MarkerEventsAndTheTouchEventComeFromTheMarkersTaken) {
  CLevelReceiver *penReceiver = NewReceiver(FLOAT3D(0, 5, 0));
  CLevelReceiver *penTouched = NewReceiver(FLOAT3D(0, 6, 0));
  Door({At(0, 0, 0), At(1, 0, 0), At(2, 0, 0)});
  for (CMovingBrushMarker *pen : apenRoute) {
    pen->m_eetMarkerEvent = EET_TRIGGER;
    pen->m_penMarkerEvent = penReceiver;
  }
  // A touch event type without a target leaves the brush's touch event as it is.
  apenRoute[0]->m_eetTouchEvent = EET_START;
  // Here both the type and the target are given, so the brush takes the pair once it reaches this
  // marker.
  apenRoute[1]->m_eetTouchEvent = EET_START;
  apenRoute[1]->m_penTouchEvent = penTouched;
  penBrush->m_bAutoStart = TRUE;
  Start();
  // The route starts at 0.1 s, so by now the first marker has been taken and the second has not.
  RunTo(0.15f);
  EXPECT_EQ(penBrush->m_penTouchEvent, nullptr);
  RunTo(3.0f);
  // The first marker's at the start, the second's on arrival; the last marker sends none.
  EXPECT_EQ(penReceiver->m_rec.Count(EVENTCODE_ETrigger), 2);
  // The route began by itself, with nobody to blame for it, so the trigger passes on a null cause.
  EXPECT_EQ(penReceiver->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, nullptr);
  EXPECT_EQ(penBrush->m_penTouchEvent, penTouched);
  EXPECT_EQ(penBrush->m_eetTouchEvent, EET_START);
}

TEST_F(MovingBrushTest, AStopHoldsTheBrushAndTheNextStartWaitsThenGoesOnToTheSameMarker) {
  Door({At(0, 0, 0), At(10, 0, 0)});
  apenRoute[0]->m_fWaitTime = 0.5f;
  penBrush->m_fSpeed = 2.0f;
  penBrush->m_bAutoStart = TRUE;
  Start();
  // It waits at the first marker until 0.6 s.
  RunTo(0.55f);
  EXPECT_FLOAT_EQ(Position()(1), 0.0f);
  RunTo(1.0f);
  Send(penBrush, EStop());
  const FLOAT fStopped = Position()(1);
  // The brush left at 0.6 s and covers 10 m in 2 s, so the 0.4 s up to the stop bring it about 2
  // m. The tolerance of 0.3 is a little more than the 0.25 m of a single tick.
  EXPECT_NEAR(fStopped, 2.0f, 0.3f);
  RunTo(1.5f);
  EXPECT_FLOAT_EQ(Position()(1), fStopped);
  EXPECT_FALSE(penBrush->m_bMoveToMarker);
  Send(penBrush, EStart());
  // The start at 1.5 s plus the wait of 0.5 s gives 2.0 s: the brush still stands at 1.95 s and
  // has moved by 2.3 s.
  RunTo(1.95f);
  EXPECT_FLOAT_EQ(Position()(1), fStopped);
  RunTo(2.3f);
  EXPECT_GT(Position()(1), fStopped);
  RunTo(4.0f);
  EXPECT_FLOAT_EQ(Position()(1), 10.0f);
}

// The start and follow sounds play as a leg starts, the follow sound stops and the stop sound plays at its
// end, each with its holder's ranges, volume and flags; markers give their own.
TEST_F(MovingBrushTest, TheSoundHoldersSoundsPlayAsALegStartsAndEnds) {
  auto newSound = [&](const char *strFile, FLOAT fFallOff, INDEX iFlags) {
    auto *pen = static_cast<CSoundHolder *>(wo.CreateEntity_t(CPlacement3D(), &CSoundHolder_DLLClass));
    pen->m_fnSound = CTFileName(strFile);
    pen->m_rFallOff = fFallOff;
    pen->m_rHotSpot = 2.0f;
    pen->m_fVolume = 0.5f;
    pen->m_iPlayType = iFlags;
    // The flags the holder builds when it starts.
    pen->m_bLoop = (iFlags & SOF_LOOP) != 0;
    pen->m_bVolumetric = FALSE;
    return pen;
  };
  CSoundHolder *penStart = newSound("Sounds\\Door\\Start.wav", 20.0f, 2);
  CSoundHolder *penFollow = newSound("Sounds\\Door\\Move.wav", 30.0f, 3);
  CSoundHolder *penStop = newSound("Sounds\\Door\\Stop.wav", 40.0f, 2);
  CSoundHolder *penLastStop = newSound("Sounds\\Door\\Slam.wav", 50.0f, 2);
  Door({At(0, 0, 0), At(0, 2, 0), At(0, 4, 0)});
  penBrush->m_penSoundStart = penStart;
  penBrush->m_penSoundFollow = penFollow;
  penBrush->m_penSoundStop = penStop;
  apenRoute[1]->m_penSoundStop = penLastStop;
  penBrush->m_bAutoStart = TRUE;
  Start();
  // What was recorded while the entities started is dropped, so the list begins with the route's
  // own sounds.
  _pSound->ClearRecords();
  RunTo(2.5f);
  std::vector<std::string> astrDone;
  for (const CSoundRecord &sr : _pSound->GetRecords()) {
    astrDone.push_back(std::string(CSoundRecord::ActionName(sr.sr_eAction)) + " " + sr.sr_fnmSound.c_str());
    if (sr.sr_eAction == CSoundRecord::SRA_PLAY && sr.sr_fnmSound == CTFileName("Sounds\\Door\\Move.wav")) {
      EXPECT_EQ(sr.sr_fFalloff, 30.0f);
      EXPECT_EQ(sr.sr_fHotSpot, 2.0f);
      EXPECT_EQ(sr.sr_f3DVolume, 0.5f);
      EXPECT_EQ(sr.sr_ulFlags, 3u);
    }
  }
  // Two legs give four records each. The first leg ends with the brush's own stop sound although
  // the marker there names another: the marker's sound is taken on arrival and is first heard at
  // the end of the second leg.
  const std::vector<std::string> astrExpected = {
      "play Sounds\\Door\\Start.wav", "play Sounds\\Door\\Move.wav",  "stop Sounds\\Door\\Move.wav",
      "play Sounds\\Door\\Stop.wav",  "play Sounds\\Door\\Start.wav", "play Sounds\\Door\\Move.wav",
      "stop Sounds\\Door\\Move.wav",  "play Sounds\\Door\\Slam.wav"};
  EXPECT_EQ(astrDone, astrExpected);
}

TEST_F(MovingBrushTest, AVeryBigBrushCollidesOtherwiseWhileOnItsRouteAndFlagsFollowTheSettings) {
  Door({At(0, 0, 0), At(0, 2, 0)});
  penBrush->m_bVeryBigBrush = TRUE;
  penBrush->m_bZoning = TRUE;
  penBrush->m_bDynamicShadows = TRUE;
  Start();
  EXPECT_NE(penBrush->GetFlags() & ENF_ZONING, 0u);
  EXPECT_NE(penBrush->GetFlags() & ENF_DYNAMICSHADOWS, 0u);
  EXPECT_EQ(penBrush->GetPhysicsFlags(), EPF_MOVING_BRUSH);
  EXPECT_EQ(penBrush->GetCollisionFlags(), ECF_MOVING_BRUSH);
  RunTo(0.2f);
  // The collision flags change while the trigger is being delivered, before another tick runs, and
  // they change back when the route ends.
  Send(penBrush, ETrigger());
  EXPECT_EQ(penBrush->GetCollisionFlags(), ECF_VERY_BIG_BRUSH);
  RunTo(2.0f);
  EXPECT_FALSE(penBrush->m_bMoveToMarker);
  EXPECT_EQ(penBrush->GetCollisionFlags(), ECF_MOVING_BRUSH);
}

// A stop during the wait before a leg: the wait runs out, the route ends there, and the next start waits
// again.
TEST_F(MovingBrushTest, AStopDuringTheWaitEndsTheRouteAfterIt) {
  Door({At(0, 0, 0), At(4, 0, 0)});
  apenRoute[0]->m_fWaitTime = 1.0f;
  penBrush->m_bAutoStart = TRUE;
  Start();
  // The wait runs from 0.1 to 1.1 s, so the stop at 0.5 s falls inside it; the route still counts
  // as running until the wait is over.
  RunTo(0.5f);
  Send(penBrush, EStop());
  EXPECT_TRUE(penBrush->m_bMoveToMarker);
  RunTo(1.5f);
  EXPECT_FALSE(penBrush->m_bMoveToMarker);
  EXPECT_EQ(Position(), FLOAT3D(0, 0, 0));
  Send(penBrush, EStart());
  // The second wait of 1 s begins with the start at 1.5 s and ends at 2.5 s, just after this
  // check.
  RunTo(2.45f);
  EXPECT_EQ(Position(), FLOAT3D(0, 0, 0));
  RunTo(4.0f);
  EXPECT_FLOAT_EQ(Position()(1), 4.0f);
}

TEST_F(MovingBrushTest, InverseRotateTurnsTheLongWayRound) {
  Door({At(0, 0, 0), At(0, 0, 0, 90)});
  apenRoute[0]->m_bInverseRotate = TRUE;
  penBrush->m_fSpeed = 1.0f;
  penBrush->m_bAutoStart = TRUE;
  Start();
  RunTo(0.15f);
  // The short way is 90 degrees, so the long way is 90 - 360 = -270, in a leg of 1 s. By 0.55 s
  // ten steps of 0.05 s have run, which gives -135, and the end at -270 is the same heading as 90.
  EXPECT_FLOAT_EQ(penBrush->m_aDesiredRotation(1), -270.0f);
  RunTo(0.55f);
  EXPECT_NEAR(Angles()(1), -135.0f, 1e-3f);
  RunTo(1.5f);
  EXPECT_NEAR(NormalizeAngle(Angles()(1)), 90.0f, 1e-3f);
  EXPECT_FALSE(penBrush->m_bMoving);
  // A leg whose steps do not add up exactly still lands: an angle reached is not turned round once more.
  wo.Clear();
  const TIME t0 = wo.CurrentTime();
  Door({At(0, 0, 0), At(0, 0, 0, -1)});
  apenRoute[0]->m_bInverseRotate = TRUE;
  // A leg of 0.7 s is 14 ticks, a sum that floats do not hold exactly. The long way to -1 degree
  // is 359 degrees, so an end that is slightly off must count as reached, or another almost full
  // turn would follow.
  penBrush->m_fSpeed = 0.7f;
  penBrush->m_bAutoStart = TRUE;
  Start();
  RunTo(t0 + 1.5f);
  EXPECT_NEAR(NormalizeAngle(Angles()(1)), -1.0f, 1e-3f);
  EXPECT_FALSE(penBrush->m_bMoving);
  EXPECT_FALSE(penBrush->m_bMoveToMarker);
}

TEST_F(MovingBrushTest, BankingTurnsAboutTheBankingAngleUntilDeactivated) {
  Door({At(0, 0, 0), At(0, 0, 0)});
  // A full turn takes this many seconds: 360 / 4 = 90 degrees a second, so the second from 0.2 to
  // 1.2 s turns the brush by 90. The brush gets EActivate and no start, so the turning does not
  // depend on a running route.
  penBrush->m_fRotationSpeed = 4.0f;
  Start();
  RunTo(0.2f);
  Send(penBrush, EActivate());
  EXPECT_TRUE(penBrush->m_bBankingActive);
  EXPECT_EQ(penBrush->GetDesiredRotation(), ANGLE3D(0, 0, 90));
  RunTo(1.2f);
  EXPECT_NEAR(Angles()(3), 90.0f, 1e-3f);
  Send(penBrush, EDeactivate());
  RunTo(2.0f);
  EXPECT_NEAR(Angles()(3), 90.0f, 1e-3f);
}

// A body pushed against a wall blocks the brush: it takes the block damage each blocked tick, and the block
// action decides what the brush does.
TEST_F(MovingBrushTest, ABlockedBrushHurtsItsBlockerAndBouncesOrSkipsTheMarker) {
  for (BlockAction eba : {BA_NONE, BA_BOUNCE, BA_SKIPMARKER}) {
    SCOPED_TRACE((INDEX)eba);
    wo.Clear();
    const TIME t0 = wo.CurrentTime();
    Floor();
    // The wall begins at x = 3.2 and the body spans 2 to 3, so it can be pushed 0.2 m. Its near
    // side is then at 2.2, and the brush, which reaches 1 m ahead of its origin, stops at 1.2;
    // hence the limit of 1.3 in the checks below.
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(3.2f, 0, -5), FLOAT3D(4, 5, 5))));
    CLevelMonster *penBlocker = NewMonster(FLOAT3D(2.5f, 0, 0));
    Door({At(0, 0, 0), At(10, 0, 0), At(0, 0, -10)});
    // Skipping goes past even a marker that would stop the route.
    apenRoute[1]->m_bStopMoving = TRUE;
    penBrush->m_ebaAction = eba;
    penBrush->m_fSpeed = 2.0f;
    penBrush->m_bAutoStart = TRUE;
    Start();
    RunTo(t0 + 2.0f);
    ASSERT_FALSE(penBlocker->m_rec.rec_aDamage.empty());
    EXPECT_EQ(penBlocker->m_rec.rec_aDamage[0].dm_dmtType, DMT_SQUASHING);
    EXPECT_EQ(penBlocker->m_rec.rec_aDamage[0].dm_fAmount, 10.0f);
    // Skipping moves the target from the marker ahead to the one after it, while the other two
    // actions keep heading for the same marker.
    EXPECT_EQ(penBrush->m_penTarget, eba == BA_SKIPMARKER ? apenRoute[2] : apenRoute[1]);
    // At 5 m/s the brush needs about 0.2 s to reach the body 1 m ahead, so most of the 2 s are
    // blocked ticks.
    if (eba == BA_NONE) {
      EXPECT_GT(penBlocker->m_rec.rec_aDamage.size(), 10u);
    }
    RunTo(t0 + 6.0f);
    switch (eba) {
    case BA_NONE:
      EXPECT_LT(Position()(1), 1.3f);
      EXPECT_GT(penBlocker->m_rec.rec_aDamage.size(), 50u);
      break;
    case BA_BOUNCE:
      // Back a fifth of a second and on again: it never gets past the body, nor stays pressed against it.
      EXPECT_LT(Position()(1), 1.3f);
      EXPECT_LT(penBlocker->m_rec.rec_aDamage.size(), 25u);
      EXPECT_GT(penBlocker->m_rec.rec_aDamage.size(), 3u);
      break;
    // The third marker lies away from the wall, so the brush gets there although the body still
    // stands where it was pushed.
    default:
      EXPECT_FLOAT_EQ(Position()(3), -10.0f);
      break;
    }
  }
}

TEST_F(MovingBrushTest, ATouchHurtsTellsAndStartsTheRoute) {
  CLevelReceiver *penReceiver = NewReceiver(FLOAT3D(0, 5, 0));
  // At z = 2 the body's box begins at 1.5, clear of the door's face at 1, so the touches counted
  // below are the ones sent by hand.
  CLevelMonster *penToucher = NewMonster(FLOAT3D(0, 0, 2));
  penToucher->SetFlags(penToucher->GetFlags() | ENF_ALIVE);
  Door({At(0, 0, 0), At(0, 5, 0)});
  penBrush->m_bPlayersOnly = FALSE;
  penBrush->m_fTouchDamage = 5.0f;
  penBrush->m_eetTouchEvent = EET_TRIGGER;
  penBrush->m_penTouchEvent = penReceiver;
  penBrush->m_bMoveOnTouch = TRUE;
  Start();
  RunTo(0.2f);
  ETouch eTouch;
  eTouch.penOther = penToucher;
  // This is the plane of the door's front face, with its normal along +z and 1 m from the brush's
  // origin.
  eTouch.plCollision = FLOATplane3D(FLOAT3D(0, 0, 1), 1.0f);
  Send(penBrush, eTouch);
  ASSERT_EQ(penToucher->m_rec.rec_aDamage.size(), 1u);
  EXPECT_EQ(penToucher->m_rec.rec_aDamage[0].dm_dmtType, DMT_SPIKES);
  EXPECT_EQ(penReceiver->m_rec.Count(EVENTCODE_ETrigger), 1);
  EXPECT_TRUE(penBrush->m_bMoveToMarker);
  // Players only: the body sets off nothing but the damage.
  penBrush->m_bPlayersOnly = TRUE;
  Send(penBrush, eTouch);
  EXPECT_EQ(penReceiver->m_rec.Count(EVENTCODE_ETrigger), 1);
  EXPECT_EQ(penToucher->m_rec.rec_aDamage.size(), 2u);
}

TEST_F(MovingBrushTest, MoveOnDamageStartsTheRouteAndDamageCanSendTheTouchEvent) {
  CLevelReceiver *penReceiver = NewReceiver(FLOAT3D(0, 5, 0));
  CLevelMonster *penShooter = NewMonster(FLOAT3D(0, 0, 5));
  penShooter->SetFlags(penShooter->GetFlags() | ENF_ALIVE);
  Door({At(0, 0, 0), At(0, 5, 0)});
  penBrush->m_bPlayersOnly = FALSE;
  penBrush->m_tdeSendEventOnDamage = TDE_DAMAGEONLY;
  penBrush->m_eetTouchEvent = EET_TRIGGER;
  penBrush->m_penTouchEvent = penReceiver;
  Start();
  RunTo(0.2f);
  penShooter->InflictDirectDamage(penBrush, penShooter, DMT_BULLET, 1.0f, FLOAT3D(), FLOAT3D());
  // The events that the damage sets off wait in the queue, so the receiver's record is complete
  // only after this call.
  wo.HandleSentEvents();
  EXPECT_EQ(penReceiver->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, penShooter);
  EXPECT_FALSE(penBrush->m_bMoveToMarker);
  penBrush->m_bMoveOnDamage = TRUE;
  penShooter->InflictDirectDamage(penBrush, penShooter, DMT_BULLET, 1.0f, FLOAT3D(), FLOAT3D());
  wo.HandleSentEvents();
  EXPECT_TRUE(penBrush->m_bMoveToMarker);
  // Moving on damage, it sends nothing else.
  EXPECT_EQ(penReceiver->m_rec.Count(EVENTCODE_ETrigger), 1);
}

TEST_F(MovingBrushTest, DamageTakesHealthByTypeAndOption) {
  struct Case {
    DamageType dmt;
    BOOL bNonExplosive, bByDamager;
    FLOAT fHealth, fTaken;
  };
  // Each case deals 10 points. With neither option set, explosions, projectiles and cannonballs
  // count and bullets do not. The first option lets bullets in, the second lets the damager's type
  // in and shuts explosions out, and a brush with a health of -1 loses nothing.
  const Case acCases[] = {
      {DMT_BULLET, FALSE, FALSE, 100, 0},      {DMT_EXPLOSION, FALSE, FALSE, 100, 10},
      {DMT_PROJECTILE, FALSE, FALSE, 100, 10}, {DMT_CANNONBALL, FALSE, FALSE, 100, 10},
      {DMT_BULLET, TRUE, FALSE, 100, 10},      {DMT_EXPLOSION, FALSE, TRUE, 100, 0},
      {DMT_DAMAGER, FALSE, TRUE, 100, 10},     {DMT_EXPLOSION, FALSE, FALSE, -1, 0},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(::testing::Message() << c.dmt << " " << c.bNonExplosive << c.bByDamager << " " << c.fHealth);
    wo.Clear();
    Door({At(0, 0, 0), At(0, 5, 0)});
    // It has to be set before Start, which gives it to the brush as its health; the loss is
    // measured from this value.
    penBrush->m_fHealth = c.fHealth;
    penBrush->m_bNonExplosiveDamage = c.bNonExplosive;
    penBrush->m_bBlowupByDamager = c.bByDamager;
    Start();
    penBrush->InflictDirectDamage(penBrush, nullptr, c.dmt, 10.0f, FLOAT3D(), FLOAT3D());
    EXPECT_FLOAT_EQ(c.fHealth - penBrush->GetHealth(), c.fTaken);
  }
}

TEST_F(MovingBrushTest, TheBullBreaksABullBrushAtSpeedAndDies) {
  Door({At(0, 0, 0), At(0, 5, 0)});
  // The explosion below deals 100, twice this health, so a brush that survives it must owe that to
  // the bull setting.
  penBrush->m_fHealth = 50.0f;
  penBrush->m_bBlowupByBull = TRUE;
  Start();
  CBrushBull *penBull = static_cast<CBrushBull *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 3), ANGLE3D()), &CBrushBull_DLLClass));
  penBull->SetHealth(200.0f);
  RunTo(0.2f);
  ETouch eTouch;
  eTouch.penOther = penBull;
  eTouch.plCollision = FLOATplane3D(FLOAT3D(0, 0, 1), 1.0f);
  // Too slow: nothing; an explosion does nothing either.
  penBull->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -40);
  Send(penBrush, eTouch);
  penBrush->InflictDirectDamage(penBrush, nullptr, DMT_EXPLOSION, 100.0f, FLOAT3D(), FLOAT3D());
  wo.HandleSentEvents();
  EXPECT_EQ(penBrush->GetCollisionFlags(), ECF_MOVING_BRUSH);
  penBull->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -60);
  Send(penBrush, eTouch);
  EXPECT_EQ(penBrush->GetCollisionFlags(), 0u);
  EXPECT_NE(penBrush->GetFlags() & ENF_HIDDEN, 0u);
  // One impact is all the bull takes, and it costs at least its whole health of 200.
  EXPECT_EQ(penBull->m_admt, std::vector<DamageType>{DMT_IMPACT});
  EXPECT_LE(penBull->GetHealth(), 0.0f);
}

TEST_F(MovingBrushTest, ABlownUpBrushThrowsStonesTellsWhatHangsOnItAndLiesInert) {
  // With a count of 0 the blow-up must add no entity and still do all the rest: the events, the
  // hiding and the release of the rider.
  for (INDEX ctDebris : {3, 0}) {
    SCOPED_TRACE(ctDebris);
    wo.Clear();
    const TIME t0 = wo.CurrentTime();
    Floor();
    CLevelReceiver *penHanging = NewReceiver(FLOAT3D(0, 1, 1));
    CLevelReceiver *penBlowupTarget = NewReceiver(FLOAT3D(0, 6, 0));
    CLevelMonster *penRider = NewMonster(FLOAT3D(0, 2, 0));
    CLevelMonster *penKiller = NewMonster(FLOAT3D(0, 0, 20));
    Door({At(0, 0, 0), At(0, 5, 0)});
    penBrush->m_fHealth = 10.0f;
    penBrush->m_ctDebrises = ctDebris;
    penBrush->m_eetBlowupEvent = EET_TRIGGER;
    penBrush->m_penBlowupEvent = penBlowupTarget;
    Start();
    // As a child of the brush, the receiver is told when the brush blows up.
    penHanging->SetParent(penBrush);
    RunTo(t0 + 0.5f);
    // The rider must already stand on the brush, or its fall later would not show that the brush
    // stopped carrying it.
    ASSERT_EQ(penRider->en_penReference, penBrush);
    // The count is taken right before the damage, so the difference afterwards is the debris
    // alone.
    const INDEX ctBefore = (INDEX)wo.wo_apenEntities.size();
    penKiller->InflictDirectDamage(penBrush, penKiller, DMT_EXPLOSION, 20.0f, FLOAT3D(), FLOAT3D());
    wo.HandleSentEvents();
    EXPECT_EQ((INDEX)wo.wo_apenEntities.size() - ctBefore, ctDebris);
    // The two events must come in this order, with no third.
    ASSERT_EQ(penHanging->m_rec.rec_aReceived.size(), 2u);
    EXPECT_EQ(penHanging->m_rec.rec_aReceived[0].re_slEvent, EVENTCODE_EBrushDestroyed);
    EXPECT_EQ(penHanging->m_rec.rec_aReceived[1].re_slEvent, EVENTCODE_ERangeModelDestruction);
    EXPECT_EQ(penBlowupTarget->m_rec.Last(EVENTCODE_ETrigger)->re_penCause, penKiller);
    // Without collision, hidden, its properties back to their defaults, and deaf to orders.
    EXPECT_EQ(penBrush->GetCollisionFlags(), 0u);
    EXPECT_NE(penBrush->GetFlags() & ENF_HIDDEN, 0u);
    EXPECT_EQ(penBrush->m_penTarget, nullptr);
    EXPECT_TRUE(penBrush->en_aslStateStack.empty());
    // What stood on it falls.
    RunTo(t0 + 1.0f);
    // The rider stood at y = 2 and the floor's top is at 0, so half a second after the blast it
    // must be well on its way down.
    EXPECT_LT(penRider->GetPlacement().pl_PositionVector(2), 1.5f);
  }
}

TEST_F(MovingBrushTest, TheTeleportOrderJumpsToTheRoutesStopUnlessTheChainRunsOn) {
  Door({At(0, 0, 0), At(5, 0, 0), At(5, 0, 5, 90), At(9, 9, 9)});
  apenRoute[2]->m_bStopMoving = TRUE;
  Start();
  RunTo(0.2f);
  // The order follows the chain from the first marker to the third, which is marked as a stop, so
  // the fourth at (9, 9, 9) plays no part. The brush takes the marker's angles too, and its last
  // placement moves along, so no movement from the old place is left over.
  Send(penBrush, ETeleportMovingBrush());
  EXPECT_EQ(penBrush->GetPlacement(), apenRoute[2]->GetPlacement());
  EXPECT_EQ(penBrush->en_plLastPlacement, apenRoute[2]->GetPlacement());
  // The jump does not count as progress on the route: the target is still the first marker.
  EXPECT_EQ(penBrush->m_penTarget, apenRoute[0]);
  EXPECT_FALSE(penBrush->m_bMoveToMarker);

  // A looping chain without a stop gives up at its bound and leaves the brush where it is.
  wo.Clear();
  const TIME t0 = wo.CurrentTime();
  Door({At(0, 0, 0), At(5, 0, 0)});
  // The first marker leads to the second and the second back to the first, so following the
  // targets never meets an end.
  apenRoute[1]->m_penTarget = apenRoute[0];
  Start();
  RunTo(t0 + 0.2f);
  Send(penBrush, ETeleportMovingBrush());
  EXPECT_EQ(Position(), FLOAT3D(0, 0, 0));
}

// A marker that is its own target makes a route that never ends and never leaves the marker.
TEST_F(MovingBrushTest, AMarkerThatIsItsOwnTargetKeepsTheBrushThere) {
  CLevelReceiver *penReceiver = NewReceiver(FLOAT3D(0, 5, 0));
  Door({At(2, 0, 0)});
  apenRoute[0]->m_penTarget = apenRoute[0];
  apenRoute[0]->m_eetMarkerEvent = EET_TRIGGER;
  apenRoute[0]->m_penMarkerEvent = penReceiver;
  penBrush->m_bAutoStart = TRUE;
  Start();
  RunTo(1.0f);
  EXPECT_EQ(Position(), FLOAT3D(2, 0, 0));
  EXPECT_TRUE(penBrush->m_bMoveToMarker);
  // A trigger goes out each time the marker is taken again. More than five by 1 s show that the
  // route repeats, and that RunTo came back at all shows that it does not loop within a single
  // tick.
  EXPECT_GT(penReceiver->m_rec.Count(EVENTCODE_ETrigger), 5);
}

// A marker destroyed while the brush heads for it, or waits to leave for it, ends the route where the brush
// is.
TEST_F(MovingBrushTest, AMarkerThatGoesEndsTheRouteWhereTheBrushIs) {
  for (BOOL bDuringWait : {FALSE, TRUE}) {
    SCOPED_TRACE(bDuringWait);
    wo.Clear();
    const TIME t0 = wo.CurrentTime();
    Door({At(0, 0, 0), At(8, 0, 0)});
    apenRoute[0]->m_fWaitTime = bDuringWait ? 1.0f : 0.0f;
    penBrush->m_fSpeed = 2.0f;
    penBrush->m_bAutoStart = TRUE;
    Start();
    RunTo(t0 + 0.5f);
    // Without a wait the brush runs 8 m in 2 s, so the nine steps from 0.1 to 0.5 s have brought
    // it to 1.8 m, under the bound of 3. With the wait, which would last until 1.1 s, it has not
    // left yet.
    apenRoute[1]->Destroy();
    RunTo(t0 + 3.0f);
    const FLOAT fStopped = Position()(1);
    EXPECT_LT(fStopped, bDuringWait ? 0.01f : 3.0f);
    EXPECT_FALSE(penBrush->m_bMoving);
    EXPECT_FALSE(penBrush->m_bMoveToMarker);
    RunTo(t0 + 4.0f);
    // The comparison is exact, since a brush whose route has ended must not drift at all in
    // another second.
    EXPECT_EQ(Position()(1), fStopped);
  }
}

TEST_F(MovingBrushTest, AWrongTargetIsReportedAndTheBrushStaysIdle) {
  CEntity *penPlain =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(5, 0, 0), ANGLE3D()), CTFileName("Classes\\Marker.ecl"));
  penBrush = NewBrush(wo, At(0, 0, 0), penPlain);
  penBrush->m_bAutoStart = TRUE;
  Start();
  // Output from the start itself is dropped, so the one warning counted comes from the attempt to
  // run the route.
  _pConsole->Clear();
  RunTo(1.0f);
  ASSERT_EQ(_pConsole->con_astrWarnings.size(), 1u);
  EXPECT_NE(std::string(_pConsole->con_astrWarnings[0].c_str()).find("is not of Moving Brush Marker class!"),
            std::string::npos);
  EXPECT_EQ(Position(), FLOAT3D(0, 0, 0));
}

TEST_F(MovingBrushTest, MirrorsByNumberAreTheStandardOnesThenTheBrushsSlots) {
  Door({At(0, 0, 0), At(0, 5, 0)});
  CMirrorMarker *penMirror = static_cast<CMirrorMarker *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\MirrorMarker.ecl")));
  penMirror->m_strName = "Pool";
  // Slot 4 answers to number 13, so a number is its slot plus 9: 9 is slot 0 and 12 is slot 3,
  // both without a marker here, and 14 lies past the last slot.
  penBrush->m_apenMirror[4] = penMirror;
  EXPECT_STREQ(penBrush->GetMirrorName(1).c_str(), "std mirror 1");
  EXPECT_STREQ(penBrush->GetMirrorName(13).c_str(), "Pool");
  EXPECT_STREQ(penBrush->GetMirrorName(9).c_str(), "Marker not set");
  EXPECT_STREQ(penBrush->GetMirrorName(14).c_str(), "");
  CMirrorParameters mp;
  EXPECT_TRUE(penBrush->GetMirror(13, mp));
  EXPECT_FALSE(penBrush->GetMirror(12, mp));
}

// A door that opens on a trigger and a lift with a body on it, saved at many ticks and loaded, run on as the
// straight run.
void MakeDoorAndLift(CWorld &wo) {
  CEntity *penBase = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldBase.ecl"));
  penBase->Initialize();
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-20, -1, -20), FLOAT3D(20, 0, 20))), penBase);
  std::vector<CMovingBrushMarker *> apenDoor = NewRoute(wo, {At(0, 0, 0), At(0, 0, 3, 90)});
  apenDoor[0]->m_fWaitTime = 0.3f;
  CMovingBrush *penDoor = NewBrush(wo, At(0, 0, 0), apenDoor[0]);
  penDoor->m_fSpeed = 1.5f;
  StartAll(wo, penDoor);
  std::vector<CMovingBrushMarker *> apenLift = NewRoute(wo, {At(8, 0, 0), At(8, 4, 0), At(8, 0, 0)});
  CMovingBrush *penLift = NewBrush(wo, At(8, 0, 0), apenLift[0]);
  penLift->m_bAutoStart = TRUE;
  penLift->m_fSpeed = 2.0f;
  StartAll(wo, penLift);
  // The rider is made by its class file name, which must be registered first; the fixture's SetUp
  // does that. It stands at y = 2, on top of the lift, and the lift climbs 4 m, so its highest
  // point is 6 m.
  CEntity *penRider = wo.CreateEntity_t(At(8, 2, 0), CTFileName(_strRiderClass));
  penRider->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
  penRider->SetCollisionFlags(ulMonsterFlags);
  penRider->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
  penRider->InitAsVoid();
  penRider->en_RenderType = RT_MODEL;
  // The trigger is only queued here and is delivered once the world runs, so the scene is handed
  // over before the door has moved.
  penDoor->SendEvent(ETrigger());
  // A wall that a timed damager blows up at 2 s, with what hangs on it, and the architecture beside it.
  CMovingBrush *penWall = NewBrush(wo, At(-6, 0, 0), nullptr);
  penWall->m_fHealth = 30.0f;
  penWall->m_ctDebrises = 4;
  penWall->m_fRotationSpeed = 8.0f;
  StartAll(wo, penWall);
  penWall->SendEvent(EActivate());
  CEntity *penStain = wo.CreateEntity_t(At(-6, 1, 1), CTFileName(_strRiderClass));
  penStain->SetParent(penWall);
  auto *penArch = static_cast<CDestroyableArchitecture *>(
      wo.CreateEntity_t(At(-12, 0, 0), CTFileName("Classes\\DestroyableArchitecture.ecl")));
  penArch->m_fHealth = 30.0f;
  penArch->Initialize();
  wo.AddBrush(CBrush::BoxFaces(_boxDoor), penArch);
  for (CEntity *penVictim : {(CEntity *)penWall, (CEntity *)penArch}) {
    auto *penDamager =
        static_cast<CDamager *>(wo.CreateEntity_t(At(0, 9, 0), CTFileName("Classes\\Damager.ecl")));
    penDamager->m_penToDamage = penVictim;
    penDamager->m_dmtType = DMT_EXPLOSION;
    // More than the 30 points of health that the wall and the architecture each have, so one hit
    // is enough for either.
    penDamager->m_fAmmount = 100.0f;
    auto *penTimer =
        static_cast<CTrigger *>(wo.CreateEntity_t(At(0, 9, 1), CTFileName("Classes\\Trigger.ecl")));
    penTimer->m_apenTarget[0] = penDamager;
    penTimer->m_bAutoStart = TRUE;
    // The timers start at 0.1 s, so the wall goes at 2.0 s and the architecture at 3.5 s. Both
    // fall within the 80 ticks, or 4 s, that the test watches.
    penTimer->m_fWaitTime = penVictim == penWall ? 1.9f : 3.4f;
    penDamager->Initialize();
    penTimer->Initialize();
  }
}

// There is no world in this fixture, because the scene is built afresh in a world of its own for
// each run.
class MovingBrushSaveContinueTest : public LibraryTest {
protected:
  void SetUp() override {
    LibraryTest::SetUp();
    _pClassRegistry->RegisterClass(_strRiderClass, &CLevelMonster_DLLClass);
  }
  void TearDown() override {
    // The registry is shared by the tests of a process, so the name is taken out again when the
    // test is over.
    _pClassRegistry->UnregisterClass(_strRiderClass);
    LibraryTest::TearDown();
  }
};

TEST_F(MovingBrushSaveContinueTest, ADoorAndALiftRunOnAsStraight) {
  // The scene does what it should: at the top the lift carries its rider 4 m up; by 4 s both walls are blown
  // up.
  {
    CWorld wo;
    MakeDoorAndLift(wo);
    CEntity *penRider = nullptr;
    for (CEntity *pen : wo.wo_apenEntities) {
      // The body that hangs on the wall has the same class as the rider, so having no parent is
      // what tells the rider apart.
      if (CEntity::IsOfClass(pen, "Level Monster") && pen->GetParent() == nullptr) penRider = pen;
    }
    ASSERT_NE(penRider, nullptr);
    FLOAT fHighest = 0.0f;
    for (INDEX i = 0; i < 80; i++) {
      // The world runs one tick at a time because the lift comes down again: the height at the end
      // would not show the peak.
      wo.RunTicks(1);
      fHighest = Max(fHighest, penRider->GetPlacement().pl_PositionVector(2));
    }
    EXPECT_NEAR(fHighest, 6.0f, 0.05f);
    INDEX ctHidden = 0, ctDebris = 0;
    for (CEntity *pen : wo.wo_apenEntities) {
      ctHidden += (pen->GetFlags() & ENF_HIDDEN) != 0;
      ctDebris += CEntity::IsOfClass(pen, "Debris");
    }
    EXPECT_EQ(ctHidden, 2);
    // The wall throws the 4 that the scene gives it, which leaves 12 for the architecture.
    EXPECT_EQ(ctDebris, 16);
    wo.Clear();
  }
  // At 20 ticks a second the two blasts fall at ticks 40 and 70, so the saves at 30, 55 and 80 lie
  // before, between and after them.
  SaveContinue::ExpectContinuesAsStraight(MakeDoorAndLift, 120, {1, 2, 3, 8, 14, 30, 55, 80, 100});
}

} // namespace
