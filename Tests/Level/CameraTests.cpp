// The cinematic camera: the segment step and the spline at chosen u against hand-computed values (time
// scaling, weights, tangents, hemisphere flips, skips and their triggers, the stop marker), the four path
// refusals, static, moving and orbiting shots as the player sees them, the rendered placement with and
// without a view target, and a moving shot saved at every tick and run on.
#include "LevelFixture.h"
#include "Support/SaveContinue.h"
#include "level/Camera.h"
#include "level/CameraMarker.h"

#include <Engine/Base/Console.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace LevelTestClasses;

::testing::AssertionResult CameraNear(const FLOAT3D &v, const FLOAT3D &vWanted, FLOAT fTolerance = 1e-4f) {
  if ((v - vWanted).Length() <= fTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << v(1) << ", " << v(2) << ", " << v(3) << ") is not ("
                                       << vWanted(1) << ", " << vWanted(2) << ", " << vWanted(3) << ")";
}

class CameraTest : public LevelTest {
protected:
  std::vector<CCameraMarker *> m_apenMarkers;
  CCamera *m_penCamera = nullptr;

  void SetUp() override {
    LevelTest::SetUp();
    Floor();
  }
  // Markers at the positions, each targeting the next and the last the first; not started.
  void Loop(const std::vector<FLOAT3D> &avPositions) {
    for (const FLOAT3D &v : avPositions)
      m_apenMarkers.push_back(New<CCameraMarker>("Classes\\CameraMarker.ecl", v));
    for (size_t i = 0; i < m_apenMarkers.size(); i++)
      m_apenMarkers[i]->m_penTarget = m_apenMarkers[(i + 1) % m_apenMarkers.size()];
  }
  void StartMarkers() {
    for (CCameraMarker *pen : m_apenMarkers)
      pen->Initialize();
  }
  // A started camera; its 0.1 s start wait run through.
  CCamera *Camera(CEntity *penTarget = nullptr, BOOL bAutoRotate = FALSE) {
    m_penCamera = New<CCamera>("Classes\\Camera.ecl", FLOAT3D(0, 10, 0));
    m_penCamera->m_penTarget = penTarget;
    m_penCamera->m_bAutoRotate = bAutoRotate;
    m_penCamera->Initialize();
    RunTo(wo.CurrentTime() + 0.2f);
    return m_penCamera;
  }
  void Trigger(CEntity *penCause) {
    ETrigger eTrigger;
    eTrigger.penCauser = penCause;
    Send(m_penCamera, eTrigger);
  }
  // The camera set up at the first segment's step from marker 0, as a shot at time 0 starts it.
  void FirstStep() {
    CCamera &cam = *New<CCamera>("Classes\\Camera.ecl");
    m_penCamera = &cam;
    cam.m_penTarget = m_apenMarkers[0];
    cam.m_penCurrentMarker = m_apenMarkers.back();
    BOOL bSkipped = TRUE;
    ASSERT_TRUE(cam.SegmentStep(0.0f, bSkipped));
    EXPECT_FALSE(bSkipped);
  }
  FLOAT3D P(size_t i) const {
    return m_apenMarkers[i % m_apenMarkers.size()]->GetPlacement().pl_PositionVector;
  }
  FLOAT3D At(TIME t) const {
    FLOAT3D v;
    FLOATmatrix3D m;
    FLOAT fFOV;
    m_penCamera->EvaluatePath(t, v, m, fFOV);
    return v;
  }
};

// Equal times, no tension, continuity or bias: a Catmull-Rom segment from marker 0 to 1, exactly at its
// markers at u = 0 and 1, between at the Hermite weights; the field of view on the same curve.
TEST_F(CameraTest, TheFirstStepTakesACatmullRomSegmentFromTheFirstMarker) {
  Loop({FLOAT3D(0, 0, 0), FLOAT3D(10, 0, 0), FLOAT3D(10, 0, 10), FLOAT3D(0, 2, 10)});
  m_apenMarkers[1]->m_fFOV = 60.0f;
  StartMarkers();
  FirstStep();
  CCamera &cam = *m_penCamera;
  EXPECT_EQ(cam.m_penTarget, m_apenMarkers[1]);
  EXPECT_EQ(cam.m_penCurrentMarker, m_apenMarkers[0]);
  EXPECT_FLOAT_EQ(cam.m_tmSegmentDuration, 5.0f);
  const FLOAT3D vT1 = (P(1) - P(3)) * 0.5f, vT2 = (P(2) - P(0)) * 0.5f;
  EXPECT_TRUE(CameraNear(cam.m_vTangent1, vT1));
  EXPECT_TRUE(CameraNear(cam.m_vTangent2, vT2));
  EXPECT_TRUE(CameraNear(At(0.0f), P(0)));
  EXPECT_TRUE(CameraNear(At(5.0f), P(1)));
  // u = 0.5: h1 = h2 = 0.5, h3 = 0.125, h4 = -0.125.
  EXPECT_TRUE(CameraNear(At(2.5f), (P(0) + P(1)) * 0.5f + (vT1 - vT2) * 0.125f));
  // The field of view: 90 -> 60 with tangents (60 - 90) / 2 and (90 - 90) / 2.
  FLOAT3D v;
  FLOATmatrix3D m;
  FLOAT fFOV;
  cam.EvaluatePath(2.5f, v, m, fFOV);
  EXPECT_NEAR(fFOV, 75.0f + (-15.0f - 0.0f) * 0.125f, 1e-4f);
  // Overdue, the segment runs on past its end marker: only the view-target blend is clamped.
  EXPECT_FALSE(CameraNear(At(5.5f), P(1), 1e-2f));
}

// The weights and the time scaling of the tangents, against their formulas.
TEST_F(CameraTest, TangentsFollowTensionContinuityBiasAndTheSegmentTimes) {
  struct Case {
    FLOAT fPrevTime, fTime, fNextTime, fTension, fContinuity, fBias, fNextTension;
  };
  const Case acs[] = {
      {6, 2, 2, 0, 0, 0, 0},          // the start factor 2*2/(2+6) = 0.5
      {5, 5, 10, 0, 0, 0, 0},         // the end factor 2*5/(5+10)
      {5, 5, 5, 1, 0, 0, 1},          // tension 1 stops the camera at both markers
      {5, 5, 5, 0, 0.5f, -0.5f, 0.3f} // continuity and bias shift the weights
  };
  for (const Case &cs : acs) {
    m_apenMarkers.clear();
    Loop({FLOAT3D(0, 0, 0), FLOAT3D(10, 0, 0), FLOAT3D(10, 0, 10), FLOAT3D(0, 4, 10)});
    m_apenMarkers[3]->m_fDeltaTime = cs.fPrevTime;
    m_apenMarkers[0]->m_fDeltaTime = cs.fTime;
    m_apenMarkers[1]->m_fDeltaTime = cs.fNextTime;
    m_apenMarkers[0]->m_fTension = cs.fTension;
    m_apenMarkers[0]->m_fContinuity = cs.fContinuity;
    m_apenMarkers[0]->m_fBias = cs.fBias;
    m_apenMarkers[1]->m_fTension = cs.fNextTension;
    StartMarkers();
    FirstStep();
    const FLOAT T = cs.fTension, C = cs.fContinuity, B = cs.fBias, Tn = cs.fNextTension;
    const FLOAT a = (1 - T) * (1 + C) * (1 + B) / 2, b = (1 - T) * (1 - C) * (1 - B) / 2;
    const FLOAT c = (1 - Tn) / 2, d = (1 - Tn) / 2;
    const FLOAT fo = 2 * cs.fTime / (cs.fTime + cs.fPrevTime), fi = 2 * cs.fTime / (cs.fTime + cs.fNextTime);
    SCOPED_TRACE(testing::Message() << "tension " << T << " continuity " << C << " bias " << B);
    EXPECT_TRUE(CameraNear(m_penCamera->m_vTangent1, ((P(0) - P(3)) * a + (P(1) - P(0)) * b) * fo));
    EXPECT_TRUE(CameraNear(m_penCamera->m_vTangent2, ((P(1) - P(0)) * c + (P(2) - P(1)) * d) * fi));
  }
}

// A marker a whole turn round is the same orientation with the opposite sign; it is flipped to the near side.
TEST_F(CameraTest, OppositeSignOrientationsAreTakenTheShortWay) {
  Loop({FLOAT3D(0, 0, 0), FLOAT3D(10, 0, 0), FLOAT3D(10, 0, 10)});
  m_apenMarkers[1]->SetPlacement(CPlacement3D(P(1), ANGLE3D(360, 0, 0)));
  StartMarkers();
  FirstStep();
  EXPECT_GT(m_penCamera->m_qRotation1 % m_penCamera->m_qRotation2, 0.99f);
  FLOAT3D v;
  FLOATmatrix3D m;
  FLOAT fFOV;
  m_penCamera->EvaluatePath(2.5f, v, m, fFOV);
  EXPECT_NEAR(m(1, 1), 1.0f, 1e-4f);
  EXPECT_NEAR(m(3, 3), 1.0f, 1e-4f);
}

// Skipped markers fire their triggers and are cut past; the stop marker fires its trigger and asks to stop.
TEST_F(CameraTest, SkippedMarkersAreCutPastAndAStopMarkerEndsTheShot) {
  Loop({FLOAT3D(0, 0, 0), FLOAT3D(10, 0, 0), FLOAT3D(10, 0, 10), FLOAT3D(0, 0, 10)});
  CLevelReceiver *penSkipped = NewReceiver(FLOAT3D(0, 0, 0));
  CLevelReceiver *penStop = NewReceiver(FLOAT3D(0, 0, 0));
  m_apenMarkers[1]->m_bSkipToNext = TRUE;
  m_apenMarkers[1]->m_fDeltaTime = 100.0f;
  m_apenMarkers[1]->m_penTrigger = penSkipped;
  m_apenMarkers[2]->m_bStopMoving = TRUE;
  m_apenMarkers[2]->m_penTrigger = penStop;
  StartMarkers();
  FirstStep();
  CCamera &cam = *m_penCamera;
  BOOL bSkipped = FALSE;
  // Not yet due.
  ASSERT_TRUE(cam.SegmentStep(4.0f, bSkipped));
  EXPECT_EQ(cam.m_penCurrentMarker, m_apenMarkers[0]);
  ASSERT_TRUE(cam.SegmentStep(5.0f, bSkipped));
  wo.HandleSentEvents();
  EXPECT_TRUE(bSkipped);
  EXPECT_EQ(cam.m_penCurrentMarker, m_apenMarkers[2]);
  EXPECT_EQ(cam.m_penTarget, m_apenMarkers[3]);
  // The skipped marker's time is not the shot's: the segment starts where the last one ended.
  EXPECT_FLOAT_EQ(cam.m_tmSegmentStart, 5.0f);
  EXPECT_FLOAT_EQ(cam.m_tmSegmentDuration, 5.0f);
  EXPECT_TRUE(CameraNear(At(5.0f), P(2)));
  EXPECT_EQ(penSkipped->m_rec.Count(EVENTCODE_ETrigger), 1);
  EXPECT_EQ(penStop->m_rec.Count(EVENTCODE_ETrigger), 1);
  EXPECT_TRUE(cam.m_bStopRequest);
}

// A path that is no closed loop of at least two markers, one of them shown, is refused before the player is
// told: its view stays its own, and the camera waits for the next trigger.
TEST_F(CameraTest, ARefusedPathIsReportedAndLeavesThePlayersView) {
  struct Case {
    const char *strWarning;
    INDEX ctMarkers;
    INDEX iLoopBackTo; // -1: open
    BOOL bAllSkipped;
  };
  const Case acs[] = {
      {"Movable camera requires at least 2 markers in order to work!", 1, 0, FALSE},
      {"Movable camera - broken link!", 3, -1, FALSE},
      {"Movable camera - invalid marker loop!", 3, 1, FALSE},
      {"Movable camera requires at least 1 non-skipped marker!", 3, 0, TRUE},
  };
  CPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 0));
  ASSERT_NE(penPlayer, nullptr);
  for (const Case &cs : acs) {
    SCOPED_TRACE(cs.strWarning);
    m_apenMarkers.clear();
    std::vector<FLOAT3D> av;
    for (INDEX i = 0; i < cs.ctMarkers; i++)
      av.push_back(FLOAT3D(FLOAT(i), 0, 0));
    Loop(av);
    m_apenMarkers.back()->m_penTarget = cs.iLoopBackTo < 0 ? nullptr : m_apenMarkers[cs.iLoopBackTo];
    for (CCameraMarker *pen : m_apenMarkers)
      pen->m_bSkipToNext = cs.bAllSkipped;
    StartMarkers();
    Camera(m_apenMarkers[0]);
    _pConsole->Clear();
    Trigger(penPlayer);
    RunTo(wo.CurrentTime() + 0.2f);
    EXPECT_NE(std::string(_pConsole->con_strLog.c_str()).find(cs.strWarning), std::string::npos)
        << _pConsole->con_strLog.c_str();
    EXPECT_EQ(penPlayer->m_penActiveCamera, nullptr);
    EXPECT_FALSE(m_penCamera->m_bMoving);
    ASSERT_GT(m_penCamera->GetStateCount(), 0);
    EXPECT_EQ(m_penCamera->GetStateAt(m_penCamera->GetStateCount() - 1), CCamera::StateMain_04);
  }
}

// A static shot holds the player's view for its time.
TEST_F(CameraTest, AStaticShotHoldsThePlayersViewForItsTime) {
  CPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 0));
  ASSERT_NE(penPlayer, nullptr);
  CCamera *pen = Camera();
  pen->m_tmTime = 1.0f;
  const TIME tmStart = wo.CurrentTime();
  Trigger(penPlayer);
  RunTo(tmStart + 0.1f);
  EXPECT_EQ(penPlayer->m_penActiveCamera, pen);
  EXPECT_EQ(pen->FadeColorAt(tmStart + 0.5f), pen->m_colFade1);
  RunTo(tmStart + 0.9f);
  EXPECT_EQ(penPlayer->m_penActiveCamera, pen);
  RunTo(tmStart + 1.2f);
  EXPECT_EQ(penPlayer->m_penActiveCamera, nullptr);
}

// An orbit runs its whole time from its own start, however late in the level and however often; the step
// and the rendered placement read one clock, and its end sends the end event.
TEST_F(CameraTest, AnOrbitRunsItsTimeFromItsOwnStartEveryTime) {
  CPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 0));
  ASSERT_NE(penPlayer, nullptr);
  CLevelReceiver *penEnd = NewReceiver(FLOAT3D(0, 0, 0));
  CCamera *pen = Camera(nullptr, TRUE);
  pen->m_tmRotateTime = 1.0f;
  pen->m_penAutoCameraEndTarget = penEnd;
  pen->m_eetAutoCameraEndEvent = EET_TRIGGER;
  RunTo(3.0f);
  for (INDEX iShot = 0; iShot < 2; iShot++) {
    SCOPED_TRACE(iShot);
    const TIME tmStart = wo.CurrentTime();
    Trigger(penPlayer);
    RunTo(tmStart + 0.5f);
    EXPECT_EQ(penPlayer->m_penActiveCamera, pen);
    EXPECT_TRUE(pen->m_bMoving);
    // On the circle of radius 8 and 4 above the centre, looking down at it.
    const FLOAT3D vPos = pen->GetPlacement().pl_PositionVector;
    EXPECT_NEAR(vPos(2), 4.0f, 1e-4f);
    EXPECT_NEAR(FLOAT3D(vPos(1), 0, vPos(3)).Length(), 8.0f, 1e-3f);
    EXPECT_LT(pen->GetPlacement().pl_OrientationAngle(2), 0.0f);
    _pTimer->tm_fLerpFactor2 = 1.0f;
    CPlacement3D plRendered;
    pen->GetLerpedPlacement(plRendered);
    EXPECT_TRUE(CameraNear(plRendered.pl_PositionVector, vPos));
    RunTo(tmStart + 1.5f);
    EXPECT_EQ(penPlayer->m_penActiveCamera, nullptr);
    EXPECT_EQ(penEnd->m_rec.Count(EVENTCODE_ETrigger), iShot + 1);
  }
}

// A moving shot takes the player's view, flies the loop (its view cut past the skipped marker, turned
// towards a marker's view target) and gives the view back at its stop marker.
TEST_F(CameraTest, AMovingShotFliesTheLoopAndGivesTheViewBackAtItsStop) {
  CPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 0));
  ASSERT_NE(penPlayer, nullptr);
  CLevelReceiver *penLook = NewReceiver(FLOAT3D(5, 0, 5));
  Loop({FLOAT3D(0, 5, 0), FLOAT3D(10, 5, 0), FLOAT3D(10, 5, 10), FLOAT3D(0, 5, 10)});
  for (CCameraMarker *penMarker : m_apenMarkers)
    penMarker->m_fDeltaTime = 1.0f;
  m_apenMarkers[1]->m_bSkipToNext = TRUE;
  m_apenMarkers[2]->m_penViewTarget = penLook;
  m_apenMarkers[3]->m_bStopMoving = TRUE;
  StartMarkers();
  CCamera *pen = Camera(m_apenMarkers[0]);
  Trigger(penPlayer);
  const TIME tmStart = wo.CurrentTime();
  RunTo(tmStart + 0.1f);
  EXPECT_EQ(penPlayer->m_penActiveCamera, pen);
  EXPECT_TRUE(pen->m_bMoving);
  RunTo(tmStart + 1.1f);
  // Past the cut the camera starts at marker 2 and looks at the target from there.
  EXPECT_EQ(pen->m_penCurrentMarker, m_apenMarkers[2]);
  EXPECT_EQ(pen->m_penViewTarget1, penLook);
  _pTimer->tm_fLerpFactor2 = 1.0f;
  CPlacement3D plRendered;
  pen->GetLerpedPlacement(plRendered);
  FLOAT3D vPoint;
  penLook->GetEntityPointRatio(FLOAT3D(0.5f, 0.5f, 0.5f), vPoint, TRUE);
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, plRendered.pl_OrientationAngle);
  const FLOAT3D vLook(-m(1, 3), -m(2, 3), -m(3, 3));
  EXPECT_TRUE(CameraNear(vLook, (vPoint - plRendered.pl_PositionVector).Normalize(), 1e-3f));
  RunTo(tmStart + 2.5f);
  EXPECT_EQ(penPlayer->m_penActiveCamera, nullptr);
  EXPECT_FALSE(pen->m_bMoving);
  EXPECT_EQ(pen->m_penCurrentMarker, m_apenMarkers[3]);
}

// Without a view target the rendered placement lies between the last placement and this one.
TEST_F(CameraTest, TheRenderedPlacementLerpsWithoutAViewTarget) {
  CCamera *pen = Camera();
  pen->en_plLastPlacement = CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0));
  pen->SetPlacement(CPlacement3D(FLOAT3D(4, 0, 0), ANGLE3D(40, 0, 0)));
  _pTimer->tm_fLerpFactor2 = 0.25f;
  CPlacement3D pl;
  pen->GetLerpedPlacement(pl);
  _pTimer->tm_fLerpFactor2 = 1.0f;
  EXPECT_TRUE(CameraNear(pl.pl_PositionVector, FLOAT3D(1, 0, 0)));
  EXPECT_NEAR(pl.pl_OrientationAngle(1), 10.0f, 1e-3f);
}

const char *const _strShotWorld = R"(
brush
  box -50 -1 -50 50 0 50
end
entity "Camera Marker"
  name "A"
  position 0 5 0
  "Target" = @B
  "Delta time" = 0.7
  "Fade Color" = 0xFF000080
  start
end
entity "Camera Marker"
  name "B"
  position 10 5 0
  angles 90 0 0
  "Target" = @C
  "Delta time" = 0.4
  "Skip to next" = TRUE
  start
end
entity "Camera Marker"
  name "C"
  position 10 6 10
  angles 180 -20 0
  "Target" = @D
  "Delta time" = 0.9
  "View Target" = @A
  start
end
entity "Camera Marker"
  name "D"
  position 0 5 10
  "Target" = @A
  "Delta time" = 0.5
  "Stop moving" = TRUE
  start
end
entity "Camera"
  name "Shot"
  position 0 5 0
  "Target" = @A
  start
end
entity "Trigger"
  name "Go"
  "Target 01" = @Shot
  "Auto start" = TRUE
  "Wait" = 0.3
  start
end
entity "Player Marker"
  position 0 0 0
  start
end
player "Watcher"
  slot 0
  position 0 0 0
  model "GravixTarro"
  body "ModelsZT\Player\GravixTarro\Player.mdl"
end
)";

void MakeShotWorld(CWorld &woMake) {
  LoadWorldText_t(woMake, _strShotWorld, "shot.world");
}

TEST_F(CameraTest, AMovingShotSavedAtAnyTickRunsOnAsStraight) {
  {
    CWorld woCheck;
    MakeShotWorld(woCheck);
    woCheck.RunTicks(20);
    const CCamera *pen = VX_AS(CCamera, woCheck.GetEntityWithName("Shot"));
    ASSERT_NE(pen, nullptr);
    EXPECT_TRUE(pen->m_bMoving);
    woCheck.RunTicks(30);
    EXPECT_FALSE(pen->m_bMoving);
    woCheck.Clear();
  }
  std::vector<INDEX> aiSaveAt(45);
  std::iota(aiSaveAt.begin(), aiSaveAt.end(), 2);
  SaveContinue::ExpectContinuesAsStraight(&MakeShotWorld, 50, aiSaveAt);
}

} // namespace
