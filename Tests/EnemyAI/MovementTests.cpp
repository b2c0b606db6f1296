// Enemy steering: the speed choice, the rotation flag, difficulty, path finding to the player, and tactics.
#include "EnemyFixture.h"
#include "common/SessionProperties.h"
#include "enemy_ai/EnemyMarker.h"
#include "enemy_ai/NavigationMarker.h"
#include "enemy_ai/TacticsHolder.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <limits>

using namespace EnemyTestClasses;

namespace {

class MovementTest : public EnemyTest {
protected:
  CTestEnemy *NewWalker(const FLOAT3D &vPos) {
    CTestEnemy *pen = NewEnemy(vPos);
    pen->m_fWalkSpeed = 2.0f;
    pen->m_aWalkRotateSpeed = 90.0f;
    pen->m_fAttackRunSpeed = 8.0f;
    pen->m_aAttackRotateSpeed = 180.0f;
    pen->m_fCloseRunSpeed = 6.0f;
    pen->m_aCloseRotateSpeed = 270.0f;
    pen->m_fCloseDistance = 10.0f;
    pen->m_fStopDistance = 2.0f;
    pen->m_fAttackFireTime = 2.0f;
    pen->m_fCloseFireTime = 1.0f;
    pen->m_fMoveFrequency = 0.25f;
    return pen;
  }
  // A direction in the enemy's plane this many degrees off its facing (-z).
  static FLOAT3D Off(ANGLE a, FLOAT fLength) {
    return FLOAT3D(SinFast(a) * fLength, 0.0f, -CosFast(a) * fLength);
  }
};

// The speed choice by facing, attack radius and whether the target may be chased.
TEST_F(MovementTest, SpeedChoice) {
  struct Case {
    const char *strName;
    FLOAT fAttackRadius;
    bool bTargetInWater;
    ANGLE aOff;
    BOOL bToTarget;
    FLOAT fSpeed;
    ANGLE aRotation;
  } acases[] = {
      {"chasing far", 100.0f, false, 30.0f, TRUE, 8.0f, 180.0f},
      {"no attack radius turns on the spot", 0.0f, false, 20.0f, TRUE, 0.0f, 180.0f},
      {"no attack radius facing the target stands", 0.0f, false, 5.0f, TRUE, 0.0f, 0.0f},
      {"target in water, another destination ahead", 100.0f, true, 5.0f, FALSE, 6.0f, 270.0f},
      {"target in water, 20 degrees off", 100.0f, true, 20.0f, FALSE, 0.0f, 180.0f},
      {"target in water, the target ahead", 100.0f, true, 5.0f, TRUE, 0.0f, 0.0f},
  };
  wo.wo_actContentTypes.resize(2);
  wo.wo_actContentTypes[1].ct_ulFlags = CTF_WATER;
  for (const Case &c : acases) {
    CTestEnemy *pen = NewWalker(FLOAT3D(0, 0, 0));
    CEnemyTestPlayer *penPlayer = NewPlayer(0, Off(c.aOff, 20.0f));
    penPlayer->en_iDnContent = c.bTargetInWater ? 1 : 0;
    pen->SetTargetHard(penPlayer);
    pen->m_fAttackRadius = c.fAttackRadius;
    pen->m_vStartPosition = FLOAT3D(0, 0, 0);
    pen->SetSpeedsToDesiredPosition(Off(c.aOff, 20.0f), 20.0f, c.bToTarget);
    EXPECT_FLOAT_EQ(pen->m_fMoveSpeed, c.fSpeed) << c.strName;
    EXPECT_FLOAT_EQ(pen->m_aRotateSpeed, c.aRotation) << c.strName;
    // An active tactic runs whatever the facing.
    pen->m_bTacticActive = TRUE;
    pen->SetSpeedsToDesiredPosition(Off(c.aOff, 20.0f), 20.0f, c.bToTarget);
    EXPECT_FLOAT_EQ(pen->m_fMoveSpeed, 8.0f) << c.strName;
  }
}

TEST_F(MovementTest, SteeringSetsTheFlagsItMoves) {
  CTestEnemy *pen = NewWalker(FLOAT3D(0, 0, 0));
  pen->m_dtDestination = DT_PLAYERSPOTTED;
  pen->m_vDesiredPosition = Off(10.0f, 20.0f);
  pen->m_fMoveSpeed = 2.0f;
  pen->m_aRotateSpeed = 90.0f;
  // 10 degrees turn within the update: 40 degrees a second.
  EXPECT_EQ(pen->SetDesiredMovement(), 3u);
  EXPECT_NEAR(std::fabs(pen->GetDesiredRotation()(1)), 40.0f, 0.5f);
  EXPECT_EQ(pen->GetDesiredTranslation(), FLOAT3D(0, 0, -2.0f));
  // A far turn is capped at the rotation speed.
  pen->m_vDesiredPosition = Off(120.0f, 20.0f);
  pen->SetDesiredMovement();
  EXPECT_FLOAT_EQ(std::fabs(pen->GetDesiredRotation()(1)), 90.0f);
  // A turn of a degree a second or less does not count as rotating.
  pen->m_vDesiredPosition = Off(0.2f, 20.0f);
  pen->m_fMoveSpeed = 0.0f;
  EXPECT_EQ(pen->SetDesiredMovement(), 0u);
  EXPECT_EQ(pen->GetDesiredTranslation(), FLOAT3D(0, 0, 0));
}

// The session's factor scales the attack speeds and divides the fire times; one that is not a positive
// number leaves them as designed.
TEST_F(MovementTest, DifficultyFactor) {
  const FLOAT afFactors[] = {2.0f, 0.0f, -1.0f, std::numeric_limits<FLOAT>::quiet_NaN(),
                             std::numeric_limits<FLOAT>::infinity()};
  for (FLOAT fFactor : afFactors) {
    static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties())->sp_fEnemySpeedFactor = fFactor;
    CTestEnemy *pen = NewWalker(FLOAT3D(0, 0, 0));
    pen->AdjustDifficulty();
    const FLOAT fUsed = fFactor == 2.0f ? 2.0f : 1.0f;
    EXPECT_FLOAT_EQ(pen->m_fAttackRunSpeed, 8.0f * fUsed) << fFactor;
    EXPECT_FLOAT_EQ(pen->m_aCloseRotateSpeed, 270.0f * fUsed) << fFactor;
    EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, 2.0f / fUsed) << fFactor;
    EXPECT_FLOAT_EQ(pen->m_fCloseFireTime, 1.0f / fUsed) << fFactor;
    EXPECT_FLOAT_EQ(pen->m_fWalkSpeed, 2.0f) << fFactor;
  }
}

// An enemy follows markers round a wall to the player, marker by marker, and heads for the player's
// last position when the next marker is out of sight.
TEST_F(MovementTest, PathFindingLeadsRoundAWall) {
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-100, -10, -100), FLOAT3D(100, 10, 100))), 0);
  NewWall(FLOATaabbox3D(FLOAT3D(-5, -2, -12), FLOAT3D(5, 5, -8)));
  auto Marker = [&](const FLOAT3D &v, std::vector<CEntity *> apen) {
    CNavigationMarker *pnm = static_cast<CNavigationMarker *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), &CNavigationMarker_DLLClass));
    for (size_t i = 0; i < apen.size(); i++)
      pnm->TargetPointer((INDEX)i) = apen[i];
    return pnm;
  };
  CNavigationMarker *pnmGoal = Marker(FLOAT3D(0, 0, -20), {});
  CNavigationMarker *pnmSide = Marker(FLOAT3D(10, 0, -10), {pnmGoal});
  CNavigationMarker *pnmStart = Marker(FLOAT3D(1, 0, -1), {pnmSide});
  for (CNavigationMarker *pnm : {pnmGoal, pnmSide, pnmStart})
    pnm->Initialize();
  CTestEnemy *pen = NewWalker(FLOAT3D(0, 0, 0));
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -21));
  pen->SetTargetHard(penPlayer);

  pen->m_dtDestination = DT_PATHTEMPORARY;
  pen->StartPathFinding();
  EXPECT_EQ(pen->m_penPathMarker.get(), pnmStart);
  EXPECT_EQ(pen->m_vDesiredPosition, FLOAT3D(1, 0, -1));
  pen->Teleport(CPlacement3D(FLOAT3D(1, 0, -1), ANGLE3D(0, 0, 0)));
  pen->FindNextPathMarker();
  EXPECT_EQ(pen->m_penPathMarker.get(), pnmSide);
  pen->Teleport(CPlacement3D(FLOAT3D(10, 0, -10), ANGLE3D(0, 0, 0)));
  pen->FindNextPathMarker();
  EXPECT_EQ(pen->m_penPathMarker.get(), pnmGoal);
  EXPECT_EQ(pen->m_dtDestination, DT_PATHTEMPORARY);

  // Back at the start with the side marker hidden behind a second wall: the enemy heads for the player.
  NewWall(FLOATaabbox3D(FLOAT3D(4, -2, -7), FLOAT3D(6, 5, -3)));
  pen->Teleport(CPlacement3D(FLOAT3D(1, 0, -1), ANGLE3D(0, 0, 0)));
  pen->m_penPathMarker = pnmStart;
  pen->FindNextPathMarker();
  EXPECT_EQ(pen->m_dtDestination, DT_PLAYERSPOTTED);
  EXPECT_EQ(pen->m_vPlayerSpotted, FLOAT3D(0, 0, -21));
  // Without a path marker the enemy heads for the target.
  pen->m_penPathMarker = nullptr;
  pen->FindNextPathMarker();
  EXPECT_EQ(pen->m_dtDestination, DT_PLAYERCURRENT);
}

class TacticsSteeringTest : public MovementTest {
protected:
  CTacticsHolder *NewHolder(TacticType tct, FLOAT fP1, FLOAT fP2, FLOAT fP3, FLOAT fP4, FLOAT fP5) {
    CTacticsHolder *pen = static_cast<CTacticsHolder *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\TacticsHolder.ecl")));
    pen->Initialize();
    pen->m_tctType = tct;
    pen->m_fParam1 = fP1;
    pen->m_fParam2 = fP2;
    pen->m_fParam3 = fP3;
    pen->m_fParam4 = fP4;
    pen->m_fParam5 = fP5;
    pen->m_tmLastActivation = 0.5f;
    return pen;
  }
  // The angle by which the tactic turns a straight approach, positive to the left.
  static ANGLE Turned(const FLOAT3D &vBefore, const FLOAT3D &vAfter) {
    return ATan2(vBefore(1) * vAfter(3) - vBefore(3) * vAfter(1), vBefore % vAfter) * -1.0f;
  }
};

TEST_F(TacticsSteeringTest, StaticAngleTurnsForItsDuration) {
  wo.RunUntil(1.0f);
  CTestEnemy *pen = NewWalker(FLOAT3D(0, 0, 0));
  pen->SetTargetHard(NewPlayer(0, FLOAT3D(0, 0, -40)));
  pen->m_penTacticsHolder = NewHolder(TCT_STATIC_RANDOM_V_DISTANCE, 30.0f, 30.0f, 2.0f, 2.0f, 0.0f);
  FLOAT3D vDelta(0, 0, -40);
  pen->ApplyTactics(vDelta);
  EXPECT_TRUE(pen->m_bTacticActive);
  EXPECT_NEAR(std::fabs(Turned(FLOAT3D(0, 0, -40), vDelta)), 30.0f, 0.5f);
  wo.RunUntil(2.9f);
  vDelta = FLOAT3D(0, 0, -40);
  pen->ApplyTactics(vDelta);
  EXPECT_NEAR(std::fabs(Turned(FLOAT3D(0, 0, -40), vDelta)), 30.0f, 0.5f);
  wo.RunUntil(3.0f);
  vDelta = FLOAT3D(0, 0, -40);
  pen->ApplyTactics(vDelta);
  EXPECT_FALSE(pen->m_bTacticActive);
  EXPECT_EQ(vDelta, FLOAT3D(0, 0, -40));
}

TEST_F(TacticsSteeringTest, DampedStrafeShrinksWithDistance) {
  wo.RunUntil(1.0f);
  CTestEnemy *pen = NewWalker(FLOAT3D(0, 0, 0));
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -40));
  pen->SetTargetHard(penPlayer);
  pen->m_penTacticsHolder = NewHolder(TCT_DAMP_ANGLE_STRAFE, 20.0f, 20.0f, 0.5f, 0.0f, 1.0f);
  struct {
    FLOAT fDistance;
    FLOAT fShare;
  } acases[] = {{40.0f, 1.0f}, {30.0f, 0.5f}, {20.0f, 0.0f}, {15.0f, 0.0f}, {60.0f, 2.0f}};
  for (auto &c : acases) {
    penPlayer->Teleport(CPlacement3D(FLOAT3D(0, 0, -c.fDistance), ANGLE3D(0, 0, 0)));
    FLOAT3D vDelta(0, 0, -10);
    pen->ApplyTactics(vDelta);
    EXPECT_NEAR(std::fabs(Turned(FLOAT3D(0, 0, -10), vDelta)), 20.0f * c.fShare, 0.5f) << c.fDistance;
  }
}

// Designer values that would divide by zero leave the tactic finite, and a parallel approach without a
// line to run along ends.
TEST_F(TacticsSteeringTest, ZeroDesignerValuesAreGuarded) {
  wo.RunUntil(1.0f);
  CTestEnemy *pen = NewWalker(FLOAT3D(0, 0, 0));
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -40));
  pen->SetTargetHard(penPlayer);
  pen->m_aAttackRotateSpeed = 0.0f;
  pen->m_penTacticsHolder = NewHolder(TCT_PARALLEL_RANDOM_DISTANCE, 0.0f, 0.0f, 0.0f, 5.0f, 5.0f);
  FLOAT3D vDelta(0, 0, -40);
  pen->ApplyTactics(vDelta);
  EXPECT_FLOAT_EQ(pen->m_fTacticVar2, 2.0f);
  EXPECT_TRUE(std::isfinite(vDelta(1)) && std::isfinite(vDelta(3)));

  // Already nearer than the kept distance: ends at once, the movement unchanged.
  static_cast<CTacticsHolder *>(pen->m_penTacticsHolder.get())->m_tmLastActivation = 1.5f;
  penPlayer->Teleport(CPlacement3D(FLOAT3D(0, 0, -3), ANGLE3D(0, 0, 0)));
  vDelta = FLOAT3D(0, 0, -3);
  pen->ApplyTactics(vDelta);
  EXPECT_FALSE(pen->m_bTacticActive);
  EXPECT_EQ(vDelta, FLOAT3D(0, 0, -3));

  // A damped strafe that starts at its target.
  CTestEnemy *penAtTarget = NewWalker(FLOAT3D(0, 0, -3));
  penAtTarget->SetTargetHard(penPlayer);
  penAtTarget->m_penTacticsHolder = NewHolder(TCT_DAMP_ANGLE_STRAFE, 20.0f, 20.0f, 0.5f, 0.0f, 0.0f);
  vDelta = FLOAT3D(0, 0, -1);
  penAtTarget->ApplyTactics(vDelta);
  EXPECT_TRUE(std::isfinite(vDelta(1)) && std::isfinite(vDelta(3)));
}

} // namespace

namespace {

class MovementStateTest : public MovementTest {
protected:
  CTestEnemy *Walking(const FLOAT3D &vDestination, SLONG slState) {
    CTestEnemy *pen = NewWalker(FLOAT3D(0, 0, 0));
    wo.RunTicks(1);
    pen->m_vDesiredPosition = vDestination;
    pen->m_fMoveSpeed = 2.0f;
    pen->m_aRotateSpeed = 90.0f;
    pen->m_slStateToCall = slState;
    pen->SendEvent(EDeactivate());
    Deliver();
    return pen;
  }
  static INDEX Returned(const CTestEnemy *pen) {
    INDEX ct = 0;
    for (const CTString &str : pen->m_astrRan)
      ct += str == "returned" ? 1 : 0;
    return ct;
  }
};

TEST_F(MovementStateTest, MoveToDestinationEndsNearOrAfterItsTimeout) {
  // Nearer than two updates at 2 m/s: at once.
  CTestEnemy *penNear = Walking(FLOAT3D(0, 0, -0.9f), CEnemyBase::StateMoveToDestination);
  EXPECT_EQ(Returned(penNear), 1);
  // Out of reach in 45 s: after 45 s, not before.
  CTestEnemy *penFar = Walking(FLOAT3D(0, 0, -1000), CEnemyBase::StateMoveToDestination);
  const TIME tmStart = _pTimer->CurrentTick();
  wo.RunUntil(tmStart + 44.5f);
  EXPECT_EQ(Returned(penFar), 0);
  EXPECT_EQ(penFar->GetDesiredTranslation(), FLOAT3D(0, 0, -2.0f));
  wo.RunUntil(tmStart + 45.5f);
  EXPECT_EQ(Returned(penFar), 1);
}

TEST_F(MovementStateTest, MarkersWithoutAnEnemyMarkerEndStanding) {
  CTestEnemy *pen = Walking(FLOAT3D(0, 0, -30), CEnemyBase::StateMoveThroughMarkers);
  wo.RunTicks(2);
  EXPECT_EQ(Returned(pen), 1);
  EXPECT_EQ(pen->GetDesiredTranslation(), FLOAT3D(0, 0, 0));
  // A patrol without a marker returns at once from each patrol walk and goes on standing and waiting.
  CTestEnemy *penPatrol = Walking(FLOAT3D(0, 0, -30), CEnemyBase::StateDoPatrolling);
  wo.RunTicks(40);
  EXPECT_EQ(Returned(penPatrol), 0);
  EXPECT_EQ(penPatrol->GetDesiredTranslation(), FLOAT3D(0, 0, 0));
}

// A chain of enemy markers walked to its end: the enemy takes each marker's senses and stops standing
// at the last.
TEST_F(MovementStateTest, WalkingAChainOfEnemyMarkers) {
  auto Marker = [&](const FLOAT3D &v) {
    CEnemyMarker *pem = static_cast<CEnemyMarker *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), CTFileName("Classes\\EnemyMarker.ecl")));
    pem->Initialize();
    return pem;
  };
  CEnemyMarker *pemLast = Marker(FLOAT3D(0, 0, -8));
  CEnemyMarker *pemFirst = Marker(FLOAT3D(0, 0, -4));
  pemFirst->m_penTarget = pemLast;
  pemFirst->m_betBlind = BET_TRUE;
  CTestEnemy *pen = NewWalker(FLOAT3D(0, 0, 0));
  wo.RunTicks(1);
  pen->m_penMarker = pemFirst;
  pen->m_slStateToCall = CEnemyBase::StateMoveThroughMarkers;
  pen->SendEvent(EDeactivate());
  Deliver();
  wo.RunTicks(200);
  EXPECT_EQ(Returned(pen), 1);
  EXPECT_TRUE(pen->m_bBlind);
  EXPECT_EQ(pen->m_penMarker.get(), nullptr);
  EXPECT_LT((pen->GetPlacement().pl_PositionVector - FLOAT3D(0, 0, -8)).Length(), 1.5f);
  EXPECT_EQ(pen->GetDesiredTranslation(), FLOAT3D(0, 0, 0));
}

} // namespace
