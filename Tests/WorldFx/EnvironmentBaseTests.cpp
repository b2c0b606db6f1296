// The ambient creature on its route of environment markers: waiting with the marker's animation, walking to
// a point near the next marker and staying at the route's end, the turning limit, the speeds and default
// animation markers hand on, its attachments, the guarded loads of its files, the player watcher that starts
// and stops it, a stop in the middle of an action, and its end.
#include "Support/TestDoubles.h"
#include "Support/TestLibrary.h"
#include "common/Global.h"
#include "enemy_ai/WatchPlayers.h"
#include "world_fx/EnvironmentBase.h"
#include "world_fx/EnvironmentMarker.h"

#include <Engine/Base/Console.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/World.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string>

namespace {

class EnvironmentBaseTest : public LibraryTest {
protected:
  CWorld wo;
  void TearDown() override { wo.Clear(); }

  CEnvironmentMarker *NewMarker(const FLOAT3D &vPos, FLOAT fWait, ANIMATION iAnim,
                                CEntity *penNext = nullptr) {
    CEnvironmentMarker *pen = static_cast<CEnvironmentMarker *>(wo.CreateEntity_t(
        CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName("Classes\\EnvironmentMarker.ecl")));
    pen->m_fWaitTime = fWait;
    pen->m_iAnim = iAnim;
    // Exactly at the marker, unless a test wants a spread.
    pen->m_fMarkerRange = 0.0f;
    pen->m_penTarget = penNext;
    pen->Initialize();
    return pen;
  }
  CEnvironmentBase *NewBase(const FLOAT3D &vPos, CEntity *penTarget) {
    CEnvironmentBase *pen = static_cast<CEnvironmentBase *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName("Classes\\EnvironmentBase.ecl")));
    pen->m_penTarget = penTarget;
    return pen;
  }
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    wo.HandleSentEvents();
  }
  static SLONG Top(const CEntity *pen) { return pen->GetStateAt(pen->GetStateCount() - 1); }
  static bool InStack(const CEntity *pen, SLONG slState) {
    for (INDEX i = 0; i < pen->GetStateCount(); i++)
      if (pen->GetStateAt(i) == slState) return true;
    return false;
  }
  static INDEX Anim(const CEntity *pen) { return pen->GetModelObject()->GetAnim(); }
  static FLOAT DistanceXZ(const CEntity *pen, const FLOAT3D &v) {
    FLOAT3D d = pen->GetPlacement().pl_PositionVector - v;
    d(2) = 0.0f;
    return d.Length();
  }
  static size_t Warnings(const std::string &strWhat) {
    size_t ct = 0;
    for (const CTString &str : _pConsole->con_astrWarnings)
      ct += std::string(str.c_str()).find(strWhat) != std::string::npos ? 1 : 0;
    return ct;
  }
};

// A route of three markers: the first sets the first wait, the base walks to the second, waits there with its
// animation, walks on to the last and stays there with its default animation.
TEST_F(EnvironmentBaseTest, WaitsAtEachMarkerAndWalksToTheNextUntilTheRouteEnds) {
  CEnvironmentMarker *penEnd = NewMarker(FLOAT3D(30, 0, -30), 0.0f, 5);
  CEnvironmentMarker *penMiddle = NewMarker(FLOAT3D(0, 0, -30), 1.0f, 4, penEnd);
  CEnvironmentMarker *penFirst = NewMarker(FLOAT3D(0, 0, 0), 2.0f, 3, penMiddle);
  penFirst->m_fMoveSpeed = 10.0f;
  CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), penFirst);
  pen->m_iAnim = 1;
  pen->Initialize();
  // Stopped until started, after its first wait of 1 to 3 seconds.
  wo.RunUntil(3.0f);
  EXPECT_EQ(Top(pen), CEnvironmentBase::StateStopEnvironment_01);
  Send(pen, EEnvironmentStart());
  EXPECT_EQ(Top(pen), CEnvironmentBase::StateDoAction_02);
  EXPECT_EQ(Anim(pen), 3);
  EXPECT_FLOAT_EQ(pen->m_fWaitTime, 2.0f);
  wo.RunUntil(4.9f);
  EXPECT_LT(DistanceXZ(pen, FLOAT3D(0, 0, 0)), 0.01f);
  // Leaving the first marker it takes its speed and plays its default animation again.
  wo.RunUntil(5.5f);
  EXPECT_EQ(pen->m_fMoveSpeed, 10.0f);
  EXPECT_EQ(Anim(pen), 1);
  EXPECT_TRUE(InStack(pen, CEnvironmentBase::StateMoveToMarker_02));
  EXPECT_EQ(pen->m_penTarget.get(), penMiddle);
  EXPECT_EQ(pen->m_vDesiredPosition, penMiddle->GetPlacement().pl_PositionVector);
  // Within arrival distance of the middle marker it stops and waits with the marker's animation.
  while (Anim(pen) != 4 && wo.CurrentTime() < 12.0f)
    wo.Tick();
  EXPECT_LE(DistanceXZ(pen, FLOAT3D(0, 0, -30)), CEnvironmentBase::ArrivalDistance);
  EXPECT_EQ(Top(pen), CEnvironmentBase::StateDoAction_02);
  EXPECT_EQ(pen->GetDesiredTranslation(), FLOAT3D(0, 0, 0));
  // The last one has no target: the base walks to it and stays, playing its default animation.
  wo.RunUntil(20.0f);
  EXPECT_EQ(pen->m_penTarget.get(), penEnd);
  EXPECT_LE(DistanceXZ(pen, FLOAT3D(30, 0, -30)), CEnvironmentBase::ArrivalDistance + 10.0f * 0.5f);
  EXPECT_EQ(Top(pen), CEnvironmentBase::StateDoAction_07);
  EXPECT_EQ(Anim(pen), 1);
  const FLOAT3D vStayed = pen->GetPlacement().pl_PositionVector;
  wo.RunUntil(25.0f);
  EXPECT_EQ(pen->GetPlacement().pl_PositionVector, vStayed);
}

TEST_F(EnvironmentBaseTest, AStopInTheMiddleOfAnActionStopsItAndARestartWaitsAgain) {
  CEnvironmentMarker *penEnd = NewMarker(FLOAT3D(40, 0, -40), 0.0f, 0);
  CEnvironmentMarker *penNext = NewMarker(FLOAT3D(0, 0, -40), 2.0f, 7, penEnd);
  CEnvironmentMarker *penFirst = NewMarker(FLOAT3D(0, 0, 0), 1.0f, 3, penNext);
  CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), penFirst);
  pen->Initialize();
  wo.RunUntil(3.0f);
  Send(pen, EEnvironmentStart());
  wo.RunUntil(5.0f);
  ASSERT_TRUE(InStack(pen, CEnvironmentBase::StateMoveToMarker_02));
  EXPECT_NE(pen->GetDesiredTranslation(), FLOAT3D(0, 0, 0));
  // Stopped while walking: it stands, with nothing of the action left on its stack.
  Send(pen, EEnvironmentStop());
  EXPECT_EQ(Top(pen), CEnvironmentBase::StateStopEnvironment_01);
  EXPECT_FALSE(InStack(pen, CEnvironmentBase::StateDoAction_05));
  EXPECT_EQ(pen->GetDesiredTranslation(), FLOAT3D(0, 0, 0));
  EXPECT_EQ(pen->GetDesiredRotation(), ANGLE3D(0, 0, 0));
  const FLOAT3D vStopped = pen->GetPlacement().pl_PositionVector;
  wo.RunUntil(8.0f);
  EXPECT_LT((pen->GetPlacement().pl_PositionVector - vStopped).Length(), 0.5f);
  // Started again it waits where it stands, as at its current marker (the one it was heading for), then
  // walks on to the next.
  Send(pen, EEnvironmentStart());
  EXPECT_EQ(Top(pen), CEnvironmentBase::StateDoAction_02);
  EXPECT_EQ(Anim(pen), 7);
  wo.RunUntil(9.9f);
  EXPECT_LT((pen->GetPlacement().pl_PositionVector - vStopped).Length(), 0.5f);
  wo.RunUntil(40.0f);
  EXPECT_EQ(Top(pen), CEnvironmentBase::StateDoAction_07);
  EXPECT_LE(DistanceXZ(pen, FLOAT3D(40, 0, -40)), CEnvironmentBase::ArrivalDistance);
  // A stop while it stays at the route's end.
  Send(pen, EEnvironmentStop());
  EXPECT_EQ(Top(pen), CEnvironmentBase::StateStopEnvironment_01);
}

struct HeadingCase {
  ANGLE hc_aHeading;
  FLOAT hc_fFrequency;
  FLOAT hc_fRotate;
  FLOAT hc_fSpeed;
};

TEST_F(EnvironmentBaseTest, TurningIsTheHeadingOverTheSteeringPeriodWithinTheRotateSpeed) {
  CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), nullptr);
  const HeadingCase ahc[] = {
      {90.0f, 0.5f, 60.0f, 60.0f},   {-90.0f, 0.5f, 60.0f, -60.0f}, {10.0f, 0.5f, 60.0f, 20.0f},
      {-10.0f, 0.5f, 60.0f, -20.0f}, {350.0f, 0.5f, 60.0f, -20.0f}, {180.0f, 0.5f, 60.0f, -60.0f},
      {30.0f, 1.0f, 60.0f, 30.0f},   {90.0f, 0.5f, 200.0f, 180.0f}, {0.0f, 0.0f, 60.0f, 0.0f},
      {45.0f, 0.0f, 60.0f, 60.0f},
  };
  for (const HeadingCase &hc : ahc) {
    pen->m_fMoveFrequency = hc.hc_fFrequency;
    pen->m_fRotateSpeed = hc.hc_fRotate;
    EXPECT_FLOAT_EQ(pen->HeadingSpeed(hc.hc_aHeading), hc.hc_fSpeed)
        << hc.hc_aHeading << " " << hc.hc_fFrequency;
  }
  // Steering onto a point to its right at full speed: turning right, never faster than allowed; a flyer
  // climbs toward a point above it at a tenth of its speed.
  pen->Initialize();
  pen->m_fMoveFrequency = 0.5f;
  pen->m_fRotateSpeed = 60.0f;
  pen->m_vDesiredPosition = FLOAT3D(20, 5, 0);
  pen->MoveToPosition();
  EXPECT_FLOAT_EQ(pen->GetDesiredRotation()(1), -60.0f);
  EXPECT_EQ(pen->GetDesiredTranslation(), FLOAT3D(0, 0, -2));
  pen->m_bFlying = TRUE;
  pen->MoveToPosition();
  EXPECT_FLOAT_EQ(pen->GetDesiredTranslation()(2), 0.2f);
  pen->m_vDesiredPosition = FLOAT3D(0, -5, -20);
  pen->MoveToPosition();
  EXPECT_FLOAT_EQ(pen->GetDesiredTranslation()(2), -0.2f);
  EXPECT_FLOAT_EQ(pen->GetDesiredRotation()(1), 0.0f);
}

TEST_F(EnvironmentBaseTest, AFixedAnimationLengthWaitsWholeSeconds) {
  CEnvironmentMarker *penMarker = NewMarker(FLOAT3D(0, 0, 0), 2.0f, 0);
  penMarker->m_fRandomTime = 1.0f;
  CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), penMarker);
  std::set<FLOAT> setFixed;
  bool bFraction = false;
  for (INDEX i = 0; i < 200; i++) {
    penMarker->m_bFixedAnimLength = TRUE;
    pen->CalcWaitTime();
    setFixed.insert(pen->m_fWaitTime);
    penMarker->m_bFixedAnimLength = FALSE;
    pen->CalcWaitTime();
    EXPECT_GE(pen->m_fWaitTime, 2.0f);
    EXPECT_LE(pen->m_fWaitTime, 3.0f);
    bFraction |= pen->m_fWaitTime != std::floor(pen->m_fWaitTime);
  }
  EXPECT_EQ(setFixed, (std::set<FLOAT>{2.0f, 3.0f}));
  EXPECT_TRUE(bFraction);
  // Halves go up.
  penMarker->m_fWaitTime = 2.5f;
  penMarker->m_fRandomTime = 0.0f;
  penMarker->m_bFixedAnimLength = TRUE;
  pen->CalcWaitTime();
  EXPECT_EQ(pen->m_fWaitTime, 3.0f);
}

struct SpeedCase {
  FLOAT sc_fMarker;
  FLOAT sc_fBase;
};

TEST_F(EnvironmentBaseTest, MarkersHandOnSpeedsAboveZeroAndTheirDefaultAnimationWhenAsked) {
  CEnvironmentMarker *penMarker = NewMarker(FLOAT3D(0, 0, 0), 0.0f, 6);
  CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), penMarker);
  const SpeedCase asc[] = {{0.0f, 2.0f}, {-1.0f, 2.0f}, {4.0f, 4.0f}, {0.5f, 0.5f}};
  for (const SpeedCase &sc : asc) {
    pen->m_fMoveSpeed = 2.0f;
    pen->m_fRotateSpeed = 2.0f;
    penMarker->m_fMoveSpeed = sc.sc_fMarker;
    penMarker->m_fRotateSpeed = sc.sc_fMarker;
    pen->ChangeBaseParameters();
    EXPECT_EQ(pen->m_fMoveSpeed, sc.sc_fBase) << sc.sc_fMarker;
    EXPECT_EQ(pen->m_fRotateSpeed, sc.sc_fBase) << sc.sc_fMarker;
  }
  pen->m_iAnim = 1;
  pen->ChangeDefaultAnim();
  EXPECT_EQ(pen->m_iAnim, 1);
  penMarker->m_bChangeDefaultAnim = TRUE;
  pen->ChangeDefaultAnim();
  EXPECT_EQ(pen->m_iAnim, 6);
}

struct AttachmentCase {
  INDEX ac_aiPositions[3];
  const char *ac_astrModels[3];
  std::vector<INDEX> ac_aiAttached;
};

TEST_F(EnvironmentBaseTest, AttachmentsSharingAPositionOrAModelWithAnEarlierOneAreLeftOut) {
  const char *strA = "Models\\Editor\\Teleport.mdl", *strB = "Models\\Editor\\Copier.mdl",
             *strC = "Models\\Editor\\Axis.mdl";
  const AttachmentCase aac[] = {
      {{0, 0, 5}, {strA, strB, ""}, {0}},      {{0, 1, 5}, {strA, strA, ""}, {0}},
      {{0, 1, 1}, {strA, strB, strC}, {0, 1}}, {{0, 1, 2}, {strA, strB, strC}, {0, 1, 2}},
      {{0, 1, 2}, {strA, strB, strA}, {0, 1}}, {{3, 1, 2}, {"", strB, strC}, {1, 2}},
  };
  for (const AttachmentCase &ac : aac) {
    CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), nullptr);
    pen->m_fStretch = 2.0f;
    pen->m_iAtt1Position = ac.ac_aiPositions[0];
    pen->m_iAtt2Position = ac.ac_aiPositions[1];
    pen->m_iAtt3Position = ac.ac_aiPositions[2];
    pen->m_fnAtt1Mdl = CTFileName(ac.ac_astrModels[0]);
    pen->m_fnAtt2Mdl = CTFileName(ac.ac_astrModels[1]);
    pen->m_fnAtt3Mdl = CTFileName(ac.ac_astrModels[2]);
    pen->m_iAtt1Anim = 1;
    pen->m_iAtt2Anim = 2;
    pen->m_iAtt3Anim = 3;
    pen->Initialize();
    std::vector<INDEX> aiAttached;
    for (const auto &pamo : pen->GetModelObject()->mo_aamoAttachments) {
      aiAttached.push_back(pamo->amo_iAttachedPosition);
      // Each plays its animation, stretched with the model.
      const INDEX iSlot = pamo->amo_iAttachedPosition == ac.ac_aiPositions[0]   ? 1
                          : pamo->amo_iAttachedPosition == ac.ac_aiPositions[1] ? 2
                                                                                : 3;
      EXPECT_EQ(pamo->amo_moModelObject.GetAnim(), iSlot);
      EXPECT_EQ(pamo->amo_moModelObject.GetStretch(), FLOAT3D(2, 2, 2));
    }
    EXPECT_EQ(aiAttached, ac.ac_aiAttached)
        << ac.ac_aiPositions[0] << ac.ac_aiPositions[1] << ac.ac_aiPositions[2];
    // The editor's animation lists: the model's, and each attachment's at its position.
    EXPECT_EQ(pen->GetAnimData((SLONG)offsetof(CEnvironmentBase, m_iAnim)), pen->GetModelObject()->GetData());
    CAttachmentModelObject *pamo = pen->GetModelObject()->GetAttachmentModel(ac.ac_aiAttached[0]);
    const SLONG slFirst = ac.ac_aiAttached[0] == ac.ac_aiPositions[0]
                              ? (SLONG)offsetof(CEnvironmentBase, m_iAtt1Anim)
                              : (SLONG)offsetof(CEnvironmentBase, m_iAtt2Anim);
    EXPECT_EQ(pen->GetAnimData(slFirst), pamo->amo_moModelObject.GetData());
  }
}

struct LoadCase {
  const char *lc_strWhat;
  CTFileName CEnvironmentBase::*lc_pfnm;
};

// A file that does not load is reported with the engine's reason and left out; the base starts all the same.
TEST_F(EnvironmentBaseTest, FilesThatDoNotLoadAreReportedAndTheBaseGoesOnWithout) {
  const LoadCase alc[] = {{"model", &CEnvironmentBase::m_fnMdl},
                          {"texture", &CEnvironmentBase::m_fnTex},
                          {"attachment model", &CEnvironmentBase::m_fnAtt1Mdl},
                          {"attachment texture", &CEnvironmentBase::m_fnAtt1Tex}};
  for (const LoadCase &lc : alc) {
    SCOPED_TRACE(lc.lc_strWhat);
    _pConsole->Clear();
    CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), nullptr);
    pen->m_fnMdl = CTFileName("Models\\Editor\\Teleport.mdl");
    pen->m_fnTex = CTFileName("Models\\Editor\\Teleport.tex");
    pen->m_fnAtt1Mdl = CTFileName("Models\\Editor\\Copier.mdl");
    pen->m_fnAtt1Tex = CTFileName("Models\\Editor\\Teleport.tex");
    pen->*lc.lc_pfnm = CTFileName("Models\\Nowhere\\Missing.xyz");
    EXPECT_NO_THROW(pen->Initialize());
    EXPECT_EQ(Warnings("Cannot open file 'Models\\Nowhere\\Missing.xyz'"), 1u);
    EXPECT_EQ(_pConsole->con_astrWarnings.size(), 1u);
    CModelObject &mo = *pen->GetModelObject();
    const bool bModel = lc.lc_pfnm == &CEnvironmentBase::m_fnMdl;
    EXPECT_EQ(std::string(mo.GetData()->GetName().c_str()),
              bModel ? CEnvironmentBase::DefaultModel : "Models\\Editor\\Teleport.mdl");
    EXPECT_EQ(mo.mo_toTexture.GetData() == nullptr, lc.lc_pfnm == &CEnvironmentBase::m_fnTex);
    const bool bAttachment =
        lc.lc_pfnm == &CEnvironmentBase::m_fnAtt1Mdl || lc.lc_pfnm == &CEnvironmentBase::m_fnAtt1Tex;
    EXPECT_EQ(mo.GetAttachmentModel(0) == nullptr, bAttachment);
    // It runs on as usual.
    wo.RunUntil(wo.CurrentTime() + 3.5f);
    EXPECT_EQ(Top(pen), CEnvironmentBase::StateStopEnvironment_01);
  }
}

TEST_F(EnvironmentBaseTest, ARouteMarkerOfAnotherClassIsReportedAndCleared) {
  CEntity *penStranger = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl"));
  penStranger->Initialize();
  CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), penStranger);
  pen->Initialize();
  EXPECT_EQ(pen->m_penTarget, nullptr);
  EXPECT_EQ(Warnings("Target 'Marker' is not of Environment Marker class!"), 1u);
  // Met on the way: the base stays where it is.
  CEnvironmentMarker *penMarker = NewMarker(FLOAT3D(0, 0, -20), 0.0f, 0, penStranger);
  pen->m_penTarget = penMarker;
  EXPECT_TRUE(pen->NextMarker());
  EXPECT_FALSE(pen->NextMarker());
  EXPECT_EQ(pen->m_penTarget, nullptr);
  EXPECT_EQ(Warnings("Target 'Marker' is not of Environment Marker class!"), 2u);
  EXPECT_FALSE(pen->NextMarker());
  EXPECT_EQ(std::string(pen->GetDescription().c_str()), "-><none>");
}

// Without the watcher only the events start it; with it, a player coming within range starts it and the last
// one leaving stops it.
TEST_F(EnvironmentBaseTest, ThePlayerWatcherStartsAndStopsIt) {
  CEnvironmentMarker *penNext = NewMarker(FLOAT3D(0, 0, -100), 0.0f, 0);
  CEnvironmentMarker *penFirst = NewMarker(FLOAT3D(0, 0, 0), 0.0f, 0, penNext);
  CSlotPlayer *penPlayer = static_cast<CSlotPlayer *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(3, 0, 3), ANGLE3D()), &CSlotPlayer_DLLClass));
  penPlayer->SetFlags(penPlayer->GetFlags() | ENF_ALIVE);
  wo.SetPlayerEntity(0, penPlayer);
  CEnvironmentBase *penUnwatched = NewBase(FLOAT3D(0, 0, 0), penFirst);
  penUnwatched->Initialize();
  CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), penFirst);
  pen->m_bUseWatcher = TRUE;
  pen->m_fDistance = 10.0f;
  pen->m_fWatcherFrequency = 0.5f;
  pen->Initialize();
  wo.RunUntil(4.0f);
  CWatchPlayers *penWatcher = VX_AS(CWatchPlayers, pen->m_penWatcher);
  ASSERT_NE(penWatcher, nullptr);
  EXPECT_EQ(penWatcher->m_penOwner.get(), pen);
  EXPECT_EQ(penWatcher->m_fWatchDistance, 10.0f);
  EXPECT_EQ(penWatcher->m_tmWaitTime, 0.5f);
  EXPECT_EQ(penWatcher->m_eetEventClose, EET_ENVIRONMENTSTART);
  EXPECT_EQ(penWatcher->m_eetEventFar, EET_ENVIRONMENTSTOP);
  EXPECT_TRUE(InStack(pen, CEnvironmentBase::StateActiveEnvironment_01));
  EXPECT_EQ(Top(penUnwatched), CEnvironmentBase::StateStopEnvironment_01);
  // The player falls behind as the base walks away: the base stops.
  wo.RunUntil(15.0f);
  EXPECT_EQ(Top(pen), CEnvironmentBase::StateStopEnvironment_01);
  EXPECT_GT(DistanceXZ(pen, FLOAT3D(3, 0, 3)), 10.0f);
  // It comes after it: the base goes on.
  penPlayer->SetPlacement(CPlacement3D(pen->GetPlacement().pl_PositionVector + FLOAT3D(2, 0, 0), ANGLE3D()));
  wo.RunUntil(16.0f);
  EXPECT_TRUE(InStack(pen, CEnvironmentBase::StateActiveEnvironment_01));
  EXPECT_EQ(Top(penUnwatched), CEnvironmentBase::StateStopEnvironment_01);
}

TEST_F(EnvironmentBaseTest, AnEndEndsTheBaseAndItsWatcher) {
  CEnvironmentMarker *penFirst = NewMarker(FLOAT3D(0, 0, 0), 5.0f, 0);
  CEnvironmentBase *pen = NewBase(FLOAT3D(0, 0, 0), penFirst);
  pen->m_bUseWatcher = TRUE;
  pen->Initialize();
  wo.RunUntil(3.0f);
  Send(pen, EEnvironmentStart());
  CEntityPointer penWatcher = pen->m_penWatcher;
  ASSERT_NE(penWatcher, nullptr);
  // While it waits at its marker, deep in its action.
  Send(pen, EEnd());
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_TRUE(penWatcher->IsDestroyed());
  wo.RunUntil(10.0f);
}

// The marker keeps the designer's model for the editor's animation list; one that does not load falls back
// to the default model without a word.
TEST_F(EnvironmentBaseTest, AMarkersModelFallsBackQuietly) {
  const char *astrModels[] = {"", "Models\\Nowhere\\Missing.mdl", "..\\Outside.mdl"};
  for (const char *strModel : astrModels) {
    _pConsole->Clear();
    CEnvironmentMarker *pen = static_cast<CEnvironmentMarker *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\EnvironmentMarker.ecl")));
    pen->m_fnMdl = CTFileName(strModel);
    EXPECT_NO_THROW(pen->Initialize());
    EXPECT_TRUE(_pConsole->con_astrWarnings.empty()) << strModel;
    ASSERT_NE(pen->m_moAnimData.GetData(), nullptr);
    EXPECT_EQ(std::string(pen->m_moAnimData.GetData()->GetName().c_str()), CEnvironmentMarker::DefaultModel);
    EXPECT_EQ(pen->GetAnimData((SLONG)offsetof(CEnvironmentMarker, m_iAnim)), pen->m_moAnimData.GetData());
  }
  CEnvironmentMarker *pen = NewMarker(FLOAT3D(), 0.0f, 0);
  pen->m_fnMdl = CTFileName("Models\\Editor\\Teleport.mdl");
  pen->Initialize();
  EXPECT_EQ(std::string(pen->m_moAnimData.GetData()->GetName().c_str()), "Models\\Editor\\Teleport.mdl");
  CTFileName fnmClass;
  CTString strProperty;
  EXPECT_TRUE(pen->DropsMarker(fnmClass, strProperty));
  EXPECT_EQ(std::string(fnmClass.c_str()), "Classes\\EnvironmentMarker.ecl");
  EXPECT_EQ(std::string(strProperty.c_str()), "Target");
}

} // namespace
