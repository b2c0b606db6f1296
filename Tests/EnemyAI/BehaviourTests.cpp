// The behaviour machine: start-up, waking and falling dormant, the reflex pause and death during it, damage
// to a dormant enemy, and templates.
#include "MinimalEnemy.h"

#include <Engine/World/Timer.h>

namespace {

using namespace EnemyTestClasses;

class BehaviourTest : public MinimalEnemyTest {
protected:
  void Send(CEntity *pen, const CEntityEvent &ee) {
    pen->SendEvent(ee);
    Deliver();
  }
  void Kill(CMinimalEnemy *pen, CEntity *penBy) {
    pen->InflictDirectDamage(pen, penBy, DMT_BULLET, 1000.0f, pen->GetPlacement().pl_PositionVector,
                             FLOAT3D(0, 0, 0));
    Deliver();
  }
};

TEST_F(BehaviourTest, APlayerInRangeWakesTheEnemyAndItsLeavingLullsIt) {
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -20));
  CMinimalEnemy *pen = NewMinimal(FLOAT3D(0, 0, 0));
  Run(0.2f);
  ASSERT_NE(pen->m_penWatcher, nullptr);
  EXPECT_EQ(pen->m_vStartPosition, FLOAT3D(0, 0, 0));
  Run(3.0f);
  EXPECT_TRUE(pen->IsIn(CEnemyBase::StateActive_01));
  EXPECT_EQ(pen->m_penEnemy.get(), penPlayer);
  EXPECT_TRUE(pen->IsIn(CEnemyBase::StatePerformAttack_02) || pen->IsIn(CEnemyBase::StatePerformAttack_03));

  // Far beyond the activity range the watcher lulls the enemy.
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -2000), ANGLE3D(0, 0, 0)));
  Run(8.0f);
  EXPECT_TRUE(pen->IsIn(CEnemyBase::StateInactive_01));
  EXPECT_FALSE(pen->IsIn(CEnemyBase::StateActive_01));
}

TEST_F(BehaviourTest, TheReflexPauseStandsStillAndThenPlaysTheSightSound) {
  struct Case {
    TIME tmReflex;
    INDEX ctSoundsAtOnce;
  } acases[] = {{0.0f, 1}, {1.0f, 0}};
  for (const Case &c : acases) {
    CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -20));
    CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, 0, 0));
    pen->m_tmReflexMin = c.tmReflex;
    pen->m_tmReflexMax = c.tmReflex;
    pen->Initialize();
    Run(0.1f);
    Send(pen, EStart());
    EWatch eWatch;
    eWatch.penSeen = penPlayer;
    Send(pen, eWatch);
    EXPECT_EQ(pen->m_ctSightSounds, c.ctSoundsAtOnce) << c.tmReflex;
    Run(c.tmReflex + 0.1f);
    EXPECT_EQ(pen->m_ctSightSounds, 1) << c.tmReflex;
    EXPECT_EQ(pen->m_penEnemy.get(), penPlayer);
    wo.Clear();
  }
}

TEST_F(BehaviourTest, AnEnemyKilledDuringItsReflexPauseDies) {
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -20));
  CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, 0, 0));
  pen->m_tmReflexMin = 2.0f;
  pen->m_tmReflexMax = 2.0f;
  pen->Initialize();
  Run(0.1f);
  Send(pen, EStart());
  EWatch eWatch;
  eWatch.penSeen = penPlayer;
  Send(pen, eWatch);
  ASSERT_TRUE(pen->IsIn(CEnemyBase::StateNewEnemySpotted_01));
  // No wound reaction, which would end the pause by itself.
  pen->m_fDamageLeft = 5000.0f;
  Kill(pen, penPlayer);
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_FALSE(pen->IsIn(CEnemyBase::StateNewEnemySpotted_01));
  EXPECT_TRUE(pen->IsIn(CEnemyBase::StateDie_01));
}

// Deliberately: damage by something that is not a player leaves the enemy dormant, where the watcher and
// triggers can still wake it, rather than stranded outside both behaviours for good.
TEST_F(BehaviourTest, ADormantEnemyDamagedByANonPlayerStaysDormantAndCanStillBeWoken) {
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -2000));
  CEnemyTestBlocker *penRock = NewBlocker(FLOAT3D(10, 0, 10));
  CMinimalEnemy *pen = NewMinimal(FLOAT3D(0, 0, 0));
  Run(0.2f);
  ASSERT_TRUE(pen->IsIn(CEnemyBase::StateInactive_01));
  pen->InflictDirectDamage(pen, penRock, DMT_BULLET, 10.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, -1));
  Deliver();
  EXPECT_TRUE(pen->IsIn(CEnemyBase::StateInactive_01));
  EXPECT_EQ(pen->m_penEnemy, nullptr);

  // A level trigger the player set off wakes it, and it fights.
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -20), ANGLE3D(0, 0, 0)));
  ETrigger eTrigger;
  eTrigger.penCauser = penPlayer;
  Send(pen, eTrigger);
  Run(2.0f);
  EXPECT_EQ(pen->m_penEnemy.get(), penPlayer);
  EXPECT_FALSE(pen->m_atmFired.empty());
}

TEST_F(BehaviourTest, ADormantEnemyHurtByAPlayerTakesItAsTargetAndWakes) {
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -1000));
  CMinimalEnemy *pen = NewMinimal(FLOAT3D(0, 0, 0));
  Run(0.2f);
  pen->InflictDirectDamage(pen, penPlayer, DMT_BULLET, 10.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, -1));
  Deliver();
  EXPECT_EQ(pen->m_penEnemy.get(), penPlayer);
  EXPECT_EQ(pen->m_ttTarget, TT_HARD);
  EXPECT_EQ(pen->m_ctWoundSounds, 1);
  Run(0.2f);
  EXPECT_TRUE(pen->IsIn(CEnemyBase::StateActive_01));
}

TEST_F(BehaviourTest, ATemplateHasNoWatcherNeverWakesAndTakesNoDamage) {
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -5));
  CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, 0, 0));
  pen->m_bTemplate = TRUE;
  pen->Initialize();
  Run(2.0f);
  EXPECT_EQ(pen->m_penWatcher, nullptr);
  EXPECT_EQ(pen->m_penEnemy, nullptr);
  pen->InflictDirectDamage(pen, penPlayer, DMT_BULLET, 50.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, -1));
  Deliver();
  EXPECT_EQ(pen->GetHealth(), 100.0f);
}

TEST_F(BehaviourTest, StartUpSettlesReflexesStepHeightAndTheRandomStretchOnce) {
  CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, 0, 0));
  pen->m_tmReflexMin = -1.0f;
  pen->m_tmReflexMax = -2.0f;
  pen->m_bApplyRandomStretch = TRUE;
  pen->m_fRandomStretchFactor = 0.5f;
  pen->Initialize();
  Run(0.2f);
  EXPECT_EQ(pen->m_tmReflexMin, 0.0f);
  EXPECT_EQ(pen->m_tmReflexMax, 0.0f);
  EXPECT_EQ(pen->m_fStepHeight, 2.0f);
  EXPECT_FLOAT_EQ(pen->en_fStepUpHeight, 2.01f);
  EXPECT_FLOAT_EQ(pen->en_fStepDnHeight, 8.01f);
  EXPECT_FALSE(pen->m_bApplyRandomStretch);
  EXPECT_GE(pen->m_fRandomStretchMultiplier, 0.75f);
  EXPECT_LE(pen->m_fRandomStretchMultiplier, 1.25f);
  EXPECT_FLOAT_EQ(pen->GetModelStretch()(1), pen->m_fRandomStretchMultiplier);
}

TEST_F(BehaviourTest, WithoutTargetOrMarkerTheEnemyIdlesFirstThenReturnsWhichForTheBaseIsIdlingAgain) {
  CMinimalEnemy *pen = NewMinimal(FLOAT3D(0, 0, 0));
  Run(0.2f);
  Send(pen, EStart());
  EXPECT_TRUE(pen->IsIn(CEnemyBase::StateBeIdle_02));
  EXPECT_FALSE(pen->m_bOnStartPosition);
  Send(pen, EReconsiderBehavior());
  EXPECT_TRUE(pen->IsIn(CEnemyBase::StateBeIdle_02));
  // Start and stop of an attack mean nothing to an awake enemy.
  Send(pen, EStartAttack());
  Send(pen, EStopAttack());
  EXPECT_TRUE(pen->IsIn(CEnemyBase::StateBeIdle_02));
}

// An alarm names the alarmed enemy's target: an awake enemy that hears it takes that player, unless it is
// deaf or cannot see the player.
TEST_F(BehaviourTest, AnEnemyThatHearsAnAlarmTakesTheAlarmsPlayer) {
  struct Case {
    BOOL bDeaf;
    BOOL bWall;
    BOOL bTaken;
  } acases[] = {{FALSE, FALSE, TRUE}, {TRUE, FALSE, FALSE}, {FALSE, TRUE, FALSE}};
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.bDeaf << " " << c.bWall);
    // Far behind the listener, where its watcher would not find the player by itself.
    CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 200));
    CTestEnemy *penAlarmed = NewEnemy(FLOAT3D(10, 0, 0));
    if (c.bWall) NewWall(FLOATaabbox3D(FLOAT3D(-5, -1, 10), FLOAT3D(5, 5, 11)));
    CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(0, 0, 0));
    pen->m_bDeaf = c.bDeaf;
    pen->Initialize();
    Run(0.2f);
    Send(pen, EStart());
    ASSERT_TRUE(pen->IsIn(CEnemyBase::StateActive_01));
    ASSERT_EQ(pen->m_penEnemy, nullptr);
    penAlarmed->SetTargetSoft(penPlayer);
    penAlarmed->SeeNotify();
    Deliver();
    EXPECT_EQ(pen->m_penEnemy.get(), c.bTaken ? penPlayer : nullptr);
    EXPECT_EQ(pen->m_ttTarget, c.bTaken ? TT_SOFT : TT_NONE);
    wo.Clear();
  }
}

} // namespace
