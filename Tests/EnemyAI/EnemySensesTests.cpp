// How an enemy takes, holds, switches and drops its target, and what it perceives on small worlds: its view
// cone, walls and bodies in the line of sight, and the alarms it sends.
#include "EnemyFixture.h"

#include "common/SessionProperties.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

namespace {

using namespace EnemyTestClasses;

class EnemySensesTest : public EnemyTest {};

TEST_F(EnemySensesTest, OnlyLivePlayersAreTargets) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -5));
  CEnemyTestBlocker *penBlocker = NewBlocker(FLOAT3D(0, 0, -3));
  EXPECT_TRUE(pen->IsValidForEnemy(penPlayer));
  EXPECT_FALSE(pen->IsValidForEnemy(penBlocker));
  EXPECT_FALSE(pen->IsValidForEnemy(nullptr));
  penPlayer->SetFlags(penPlayer->GetFlags() & ~ENF_ALIVE);
  EXPECT_FALSE(pen->IsValidForEnemy(penPlayer));
  EXPECT_FALSE(pen->SetTargetHardForce(penPlayer));
  EXPECT_EQ(pen->m_penEnemy, nullptr);
}

// Each row: the target type held before, which player the call takes (0 the current one, 1 another), the
// call, and what it returns and leaves.
TEST_F(EnemySensesTest, SoftAndHardTargets) {
  enum Call { SOFT, HARD, FORCE };
  struct Case {
    TargetType ttBefore;
    INDEX iPlayer;
    Call call;
    BOOL bChanged;
    TargetType ttAfter;
    INDEX iTargetAfter;
  };
  const Case acCases[] = {
      {TT_NONE, 1, SOFT, TRUE, TT_SOFT, 1},   {TT_SOFT, 1, SOFT, FALSE, TT_SOFT, 0},
      {TT_SOFT, 1, HARD, TRUE, TT_HARD, 1},   {TT_HARD, 0, HARD, FALSE, TT_HARD, 0},
      {TT_HARD, 1, HARD, FALSE, TT_HARD, 0},  {TT_HARD, 1, FORCE, TRUE, TT_HARD, 1},
      {TT_HARD, 0, FORCE, FALSE, TT_HARD, 0}, {TT_SOFT, 0, FORCE, FALSE, TT_HARD, 0},
  };
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  CEntity *apenPlayers[2] = {NewPlayer(0, FLOAT3D(0, 0, -5)), NewPlayer(1, FLOAT3D(0, 0, -8))};
  for (const Case &c : acCases) {
    SCOPED_TRACE(testing::Message() << c.ttBefore << " " << c.iPlayer << " " << c.call);
    pen->m_ttTarget = c.ttBefore;
    pen->m_penEnemy = c.ttBefore == TT_NONE ? nullptr : apenPlayers[0];
    pen->m_dtDestination = DT_PATHPERSISTENT;
    CEntity *penNew = apenPlayers[c.iPlayer];
    const BOOL bChanged = c.call == SOFT   ? pen->SetTargetSoft(penNew)
                          : c.call == HARD ? pen->SetTargetHard(penNew)
                                           : pen->SetTargetHardForce(penNew);
    EXPECT_EQ(bChanged, c.bChanged);
    EXPECT_EQ(pen->m_ttTarget, c.ttAfter);
    EXPECT_EQ(pen->m_penEnemy.get(), apenPlayers[c.iTargetAfter]);
    // A call that took its player, the same one again included, heads for the target itself.
    const bool bTook =
        c.ttAfter != c.ttBefore || c.call == FORCE || (c.call == HARD && c.ttBefore != TT_HARD);
    EXPECT_EQ(pen->m_dtDestination, bTook ? DT_PLAYERCURRENT : DT_PATHPERSISTENT);
  }
  pen->SetTargetNone();
  EXPECT_EQ(pen->m_ttTarget, TT_NONE);
  EXPECT_EQ(pen->m_penEnemy, nullptr);
  EXPECT_EQ(pen->m_dtDestination, DT_PLAYERCURRENT);
}

TEST_F(EnemySensesTest, DistancesInSpaceAndInThePlane) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(3, 12, -4));
  EXPECT_EQ(pen->CalcDelta(penPlayer), FLOAT3D(3, 12, -4));
  EXPECT_FLOAT_EQ(pen->CalcDist(penPlayer), 13.0f);
  EXPECT_EQ(pen->CalcPlaneDelta(penPlayer), FLOAT3D(3, 0, -4));
  EXPECT_FLOAT_EQ(pen->CalcPlaneDist(penPlayer), 5.0f);
}

// The enemy looks along -z; the player stands at each point and the cone is 90 degrees wide.
TEST_F(EnemySensesTest, TheViewCone) {
  struct Case {
    FLOAT3D vPlayer;
    BOOL bInFrustum;
    BOOL bInPlaneFrustum;
  };
  const Case acCases[] = {
      {FLOAT3D(0, 0, -10), TRUE, TRUE},    {FLOAT3D(3, 0, -10), TRUE, TRUE},
      {FLOAT3D(12, 0, -10), FALSE, FALSE}, {FLOAT3D(0, 0, 10), FALSE, FALSE},
      {FLOAT3D(0, 20, -10), FALSE, TRUE},  {FLOAT3D(0, 30, 0), FALSE, TRUE},
  };
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -10));
  const FLOAT fCos = Cos(45.0f);
  for (const Case &c : acCases) {
    SCOPED_TRACE(testing::Message() << c.vPlayer(1) << " " << c.vPlayer(2) << " " << c.vPlayer(3));
    penPlayer->SetPlacement(CPlacement3D(c.vPlayer, ANGLE3D(0, 0, 0)));
    EXPECT_EQ(pen->IsInFrustum(penPlayer, fCos), c.bInFrustum);
    EXPECT_EQ(pen->IsInPlaneFrustum(penPlayer, fCos), c.bInPlaneFrustum);
  }
  // Turned half round, the enemy sees behind it.
  pen->SetPlacement(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(180, 0, 0)));
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, 10), ANGLE3D(0, 0, 0)));
  EXPECT_TRUE(pen->IsInFrustum(penPlayer, fCos));
  EXPECT_FLOAT_EQ(pen->GetFrustumAngle(FLOAT3D(0, 0, 4)), 1.0f);
}

TEST_F(EnemySensesTest, WallsBlockTheViewAndBodiesBlockTheAttack) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -10));
  const FLOAT fCos = Cos(45.0f);
  EXPECT_TRUE(pen->SeeEntity(penPlayer, fCos));
  EXPECT_TRUE(pen->IsVisibleCheckAll(penPlayer));
  EXPECT_TRUE(pen->CanAttackEnemy(penPlayer, fCos));
  EXPECT_TRUE(pen->CanHitEnemy(penPlayer, fCos));

  // A body in between: the view is clear, an attack is not.
  CEnemyTestBlocker *penBlocker = NewBlocker(FLOAT3D(0, 0, -5));
  EXPECT_TRUE(pen->IsVisible(penPlayer));
  EXPECT_TRUE(pen->SeeEntityInPlane(penPlayer, fCos));
  EXPECT_FALSE(pen->IsVisibleCheckAll(penPlayer));
  EXPECT_FALSE(pen->CanAttackEnemy(penPlayer, fCos));
  penBlocker->Destroy();
  wo.HandleSentEvents();

  // A wall of the world blocks both.
  NewWall(FLOATaabbox3D(FLOAT3D(-5, -5, -6), FLOAT3D(5, 5, -5)));
  EXPECT_FALSE(pen->IsVisible(penPlayer));
  EXPECT_FALSE(pen->SeeEntity(penPlayer, fCos));
  EXPECT_FALSE(pen->IsVisibleCheckAll(penPlayer));
  EXPECT_FALSE(pen->CanHitEnemy(penPlayer, fCos));
}

// The give-up time counts from the last fuss: still on at exactly that time, over from the next tick.
TEST_F(EnemySensesTest, CeasingTheAttack) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  EXPECT_TRUE(pen->ShouldCeaseAttack());
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -5));
  pen->SetTargetSoft(penPlayer);
  pen->m_tmLastFussTime = 0.0f;
  pen->m_tmGiveUp = 1.0f;
  wo.RunUntil(1.0f);
  ASSERT_FLOAT_EQ(_pTimer->CurrentTick(), 1.0f);
  EXPECT_FALSE(pen->ShouldCeaseAttack());
  wo.RunTicks(1);
  EXPECT_TRUE(pen->ShouldCeaseAttack());
  pen->m_tmLastFussTime = _pTimer->CurrentTick();
  EXPECT_FALSE(pen->ShouldCeaseAttack());
  penPlayer->SetFlags(penPlayer->GetFlags() & ~ENF_ALIVE);
  EXPECT_TRUE(pen->ShouldCeaseAttack());
}

TEST_F(EnemySensesTest, SwitchingToAnotherPlayer) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  CEnemyTestPlayer *penFar = NewPlayer(0, FLOAT3D(0, 0, -20));
  CEnemyTestPlayer *penOther = NewPlayer(1, FLOAT3D(2, 0, -25));
  NewWatcher(pen);
  pen->SetTargetHard(penFar);
  pen->m_aslEvents.clear();
  // The session can hold every enemy to its player.
  static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties())->sp_bSoloGame = TRUE;
  pen->MaybeSwitchToAnotherPlayer();
  EXPECT_EQ(pen->m_penEnemy.get(), penFar);
  static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties())->sp_bSoloGame = FALSE;
  // A target within the threat distance is kept.
  pen->m_fCloseDistance = 30.0f;
  pen->MaybeSwitchToAnotherPlayer();
  EXPECT_EQ(pen->m_penEnemy.get(), penFar);
  // Farther away, the other player seen within 1.5 times the distance is taken; the hold stays hard.
  pen->m_fCloseDistance = 10.0f;
  pen->MaybeSwitchToAnotherPlayer();
  EXPECT_EQ(pen->m_penEnemy.get(), penOther);
  EXPECT_EQ(pen->m_ttTarget, TT_HARD);
  Deliver();
  EXPECT_EQ(pen->CountEvents(EVENTCODE_EReconsiderBehavior), 1);
}

// The alarms name the target and reach boxes of 50 m and 25 m around the enemy.
TEST_F(EnemySensesTest, AlarmsReachTheEnemiesAround) {
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
  CTestEnemy *penNear = NewEnemy(FLOAT3D(20, 0, 20));
  CTestEnemy *penFar = NewEnemy(FLOAT3D(40, 0, 0));
  pen->SeeNotify();
  pen->WoundedNotify(DMT_BULLET);
  Deliver();
  EXPECT_EQ(penNear->CountEvents(EVENTCODE_ESound), 0);

  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -5));
  pen->SetTargetSoft(penPlayer);
  pen->SeeNotify();
  Deliver();
  EXPECT_EQ(penNear->CountEvents(EVENTCODE_ESound), 1);
  EXPECT_EQ(penFar->CountEvents(EVENTCODE_ESound), 1);

  for (DamageType dmt : {DMT_CLOSERANGE, DMT_CHAINSAW, DMT_BULLET})
    pen->WoundedNotify(dmt);
  Deliver();
  EXPECT_EQ(penNear->CountEvents(EVENTCODE_ESound), 2);
  EXPECT_EQ(penFar->CountEvents(EVENTCODE_ESound), 1);
}

} // namespace
