// The watcher: its delays, the wake and lull events it sends its enemy, what it reports, the questions it
// answers, and its states; and the watch-players level object.
#include "EnemyFixture.h"

#include "common/SessionProperties.h"
#include "enemy_ai/WatchPlayers.h"

#include <Engine/Math/Functions.h>

namespace {

using namespace EnemyTestClasses;

class WatcherTest : public EnemyTest {
protected:
  // An enemy at the origin looking along -z, with its watcher.
  CTestEnemy *m_penEnemy = nullptr;
  CWatcher *m_penWatcher = nullptr;
  void SetUp() override {
    EnemyTest::SetUp();
    m_penEnemy = NewEnemy(FLOAT3D(0, 0, 0));
    m_penWatcher = NewWatcher(m_penEnemy);
    m_penEnemy->m_aslEvents.clear();
  }
  INDEX Events(SLONG slEvent) {
    Deliver();
    const INDEX ct = m_penEnemy->CountEvents(slEvent);
    return ct;
  }
};

// Distance to the closest player, the enemy's stop, close and ignore ranges, and the delay in whole ticks.
TEST_F(WatcherTest, DelaysGrowWithDistance) {
  struct Case {
    FLOAT fDistance, fStop, fClose, fIgnore;
    TIME tmDelay;
  };
  const Case acCases[] = {
      {50, 0, 10, 200, 1.3f},
      {5, 0, 10, 200, 0.2f},
      {0, 0, 10, 200, 0.1f},
      {200, 0, 10, 200, 5.0f},
      {10, 12, 10, 200, 0.1f},
      {400, 0, 10, 200, 9.9f},
      // An ignore range at or inside the near range would divide by nothing or turn the delay negative.
      {50, 20, 20, 20, 0.1f},
      {50, 20, 30, 10, 0.1f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(testing::Message() << c.fDistance << " " << c.fStop << " " << c.fIgnore);
    m_penEnemy->m_fStopDistance = c.fStop;
    m_penEnemy->m_fCloseDistance = c.fClose;
    m_penEnemy->m_fIgnoreRange = c.fIgnore;
    m_penWatcher->m_fClosestPlayer = c.fDistance;
    m_penWatcher->SetWatchDelays();
    EXPECT_NEAR(m_penWatcher->m_tmDelay, c.tmDelay, 0.001f);
  }
}

TEST_F(WatcherTest, WakesWhenAPlayerComesWithinTheLimitAndLullsWhenItLeaves) {
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -250));
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EStart), 1);
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EStart), 1);
  // Exactly at the limit (1.5 times the ignore range) counts as outside.
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -300), ANGLE3D(0, 0, 0)));
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EStop), 1);
  // A larger activity range keeps the enemy awake farther out.
  m_penEnemy->m_fActivityRange = 400.0f;
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -500), ANGLE3D(0, 0, 0)));
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EStop), 2);
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -350), ANGLE3D(0, 0, 0)));
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EStart), 2);
}

// Kept as designed: with no live player the distance is 10, so the enemy is woken (and stays awake over a
// respawn) with nobody to fight, and the next watch comes within a third of a second.
TEST_F(WatcherTest, NoLivePlayerCountsAsNear) {
  EXPECT_EQ(m_penWatcher->FindClosestPlayer(), nullptr);
  EXPECT_EQ(m_penWatcher->m_fClosestPlayer, 10.0f);
  m_penWatcher->m_fClosestPlayer = 3e38f;
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EStart), 1);
  EXPECT_EQ(Events(EVENTCODE_EWatch), 0);
  EXPECT_NEAR(m_penWatcher->m_tmDelay, 0.3f, 0.001f);
  // Dead and invisible players are not watched.
  CEnemyTestPlayer *penDead = NewPlayer(0, FLOAT3D(0, 0, -5));
  penDead->SetFlags(penDead->GetFlags() & ~ENF_ALIVE);
  CEnemyTestPlayer *penInvisible = NewPlayer(1, FLOAT3D(0, 0, -6));
  penInvisible->SetFlags(penInvisible->GetFlags() | ENF_INVISIBLE);
  EXPECT_EQ(m_penWatcher->FindClosestPlayer(), nullptr);
  CEnemyTestPlayer *penLive = NewPlayer(2, FLOAT3D(0, 0, -50));
  EXPECT_EQ(m_penWatcher->FindClosestPlayer(), penLive);
  EXPECT_EQ(m_penWatcher->m_fClosestPlayer, 50.0f);
}

TEST_F(WatcherTest, ReportsPlayersItSeesOrSenses) {
  CEnemyTestPlayer *penBehind = NewPlayer(0, FLOAT3D(0, 0, 20));
  m_penEnemy->m_fViewAngle = 90.0f;
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EWatch), 0);
  // Within the sense range the enemy feels the player without seeing it.
  m_penEnemy->m_fSenseRange = 25.0f;
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EWatch), 1);
  m_penEnemy->m_fSenseRange = 0.0f;
  penBehind->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -20), ANGLE3D(0, 0, 0)));
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EWatch), 2);
  // Blind, it sees nothing; sensing still works.
  m_penEnemy->m_bBlind = TRUE;
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EWatch), 2);
  m_penEnemy->m_fSenseRange = 25.0f;
  m_penWatcher->Watch();
  EXPECT_EQ(Events(EVENTCODE_EWatch), 3);
}

TEST_F(WatcherTest, CloserAndOtherPlayers) {
  CEnemyTestPlayer *penCurrent = NewPlayer(0, FLOAT3D(0, 0, -20));
  CEnemyTestPlayer *penCloser = NewPlayer(1, FLOAT3D(1, 0, -10));
  CEnemyTestPlayer *penNearest = NewPlayer(2, FLOAT3D(-1, 0, -5));
  EXPECT_EQ(m_penWatcher->CheckCloserPlayer(penCurrent, 100.0f), penNearest);
  EXPECT_EQ(m_penWatcher->CheckCloserPlayer(penCurrent, 7.0f), penNearest);
  EXPECT_EQ(m_penWatcher->CheckCloserPlayer(penCurrent, 4.0f), nullptr);
  // Every other player is within 1.5 times the current one's distance and seen.
  CEntity *penOther = m_penWatcher->CheckAnotherPlayer(penCurrent);
  EXPECT_TRUE(penOther == penCloser || penOther == penNearest);
  // With no better candidate the current player stays, never none.
  penCloser->SetFlags(penCloser->GetFlags() & ~ENF_ALIVE);
  penNearest->SetPlacement(CPlacement3D(FLOAT3D(0, 0, 40), ANGLE3D(0, 0, 0)));
  EXPECT_EQ(m_penWatcher->CheckAnotherPlayer(penCurrent), penCurrent);
  EXPECT_EQ(m_penWatcher->CheckAnotherPlayer(nullptr), nullptr);
  m_penEnemy->m_bBlind = TRUE;
  EXPECT_EQ(m_penWatcher->CheckCloserPlayer(penCurrent, 100.0f), nullptr);
  EXPECT_EQ(m_penWatcher->CheckAnotherPlayer(penCurrent), nullptr);
}

TEST_F(WatcherTest, RandomPlayerIsAnOccupiedSlot) {
  EXPECT_EQ(m_penWatcher->GetRandomPlayer(), 0);
  NewPlayer(1, FLOAT3D(0, 0, -5));
  NewPlayer(3, FLOAT3D(0, 0, -6));
  for (INDEX i = 0; i < 20; i++) {
    const INDEX iSlot = m_penWatcher->GetRandomPlayer();
    EXPECT_TRUE(iSlot == 1 || iSlot == 3) << iSlot;
  }
}

// Inactive until started, then watching at its delay until stopped; EEnd ends it.
TEST_F(WatcherTest, StatesFollowTheEnemysOrders) {
  NewPlayer(0, FLOAT3D(0, 0, -50));
  EXPECT_EQ(m_penWatcher->GetStateAt(m_penWatcher->GetStateCount() - 1), CWatcher::StateInactive_01);
  wo.RunUntil(1.0f);
  EXPECT_EQ(Events(EVENTCODE_EStart), 0);
  m_penWatcher->SendEvent(EStart());
  Deliver();
  // The first watch wakes the enemy and sets the delay for a player 50 m away.
  EXPECT_EQ(Events(EVENTCODE_EStart), 1);
  EXPECT_NEAR(m_penWatcher->m_tmDelay, 1.3f, 0.001f);
  EXPECT_EQ(m_penWatcher->GetStateAt(m_penWatcher->GetStateCount() - 1), CWatcher::StateActive_01);
  const TIME tmNext = m_penWatcher->GetTimerTime();
  EXPECT_NEAR(tmNext, 1.0f + 1.3f, 0.001f);
  m_penWatcher->SendEvent(EStop());
  Deliver();
  EXPECT_EQ(m_penWatcher->GetStateAt(m_penWatcher->GetStateCount() - 1), CWatcher::StateInactive_01);
  EXPECT_LT(m_penWatcher->GetTimerTime(), 0.0f);
  // The engine's watch-now event reaches only a watching watcher.
  m_penWatcher->SendEvent(EStart());
  Deliver();
  m_penWatcher->m_fClosestPlayer = 3e38f;
  CEntityEvent eeWatchNow(EVENTCODE_EWatchNow);
  m_penWatcher->SendEvent(eeWatchNow);
  Deliver();
  EXPECT_EQ(Events(EVENTCODE_EStart), 2);

  CEntityPointer penKeep(m_penWatcher);
  m_penWatcher->SendEvent(EEnd());
  Deliver();
  EXPECT_TRUE(m_penWatcher->IsDestroyed());
}

TEST_F(WatcherTest, TheSessionCanIdleEveryWatcher) {
  static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties())->sp_iPlayMode = -1;
  CWatcher *penIdle = NewWatcher(m_penEnemy);
  NewPlayer(0, FLOAT3D(0, 0, -5));
  ASSERT_EQ(penIdle->GetStateCount(), 1);
  EXPECT_EQ(penIdle->GetStateAt(0), CWatcher::StateDummy_01);
  penIdle->SendEvent(EStart());
  penIdle->SendEvent(EEnd());
  wo.RunUntil(1.0f);
  EXPECT_FALSE(penIdle->IsDestroyed());
  EXPECT_EQ(penIdle->GetStateAt(0), CWatcher::StateDummy_01);
}

class WatchPlayersTest : public EnemyTest {
protected:
  CWatchPlayers *NewWatchPlayers(const FLOAT3D &vPos, CEntity *penOwner, BOOL bRangeWatcher) {
    CWatchPlayers *pen = static_cast<CWatchPlayers *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName("Classes\\WatchPlayers.ecl")));
    pen->m_penOwner = penOwner;
    pen->m_bRangeWatcher = bRangeWatcher;
    pen->m_fWatchDistance = 10.0f;
    pen->Initialize();
    return pen;
  }
};

// The close event once when the first player comes near, the far event once when the last one leaves.
TEST_F(WatchPlayersTest, CloseAndFarEventsAlternate) {
  CTestEnemy *penTarget = NewEnemy(FLOAT3D(100, 0, 0));
  CWatchPlayers *pen = NewWatchPlayers(FLOAT3D(0, 0, 0), penTarget, TRUE);
  pen->m_eetEventClose = EET_START;
  pen->m_eetEventFar = EET_STOP;
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -20));
  wo.RunUntil(0.5f);
  EXPECT_EQ(penTarget->CountEvents(EVENTCODE_EStart), 0);
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -5), ANGLE3D(0, 0, 0)));
  wo.RunUntil(1.0f);
  EXPECT_EQ(penTarget->CountEvents(EVENTCODE_EStart), 1);
  EXPECT_EQ(pen->m_penCurrentWatch.get(), penPlayer);
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -15), ANGLE3D(0, 0, 0)));
  wo.RunUntil(1.5f);
  EXPECT_EQ(penTarget->CountEvents(EVENTCODE_EStart), 1);
  EXPECT_EQ(penTarget->CountEvents(EVENTCODE_EStop), 1);
  // Deactivated it checks no more; activated it starts from "away".
  pen->SendEvent(EDeactivate());
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -5), ANGLE3D(0, 0, 0)));
  wo.RunUntil(2.0f);
  EXPECT_EQ(penTarget->CountEvents(EVENTCODE_EStart), 1);
  pen->SendEvent(EActivate());
  wo.RunUntil(2.5f);
  EXPECT_EQ(penTarget->CountEvents(EVENTCODE_EStart), 2);
}

TEST_F(WatchPlayersTest, WhoIsMeasuredAndTold) {
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -5));
  // A range watcher without a target measures from itself but tells nobody.
  CWatchPlayers *penAlone = NewWatchPlayers(FLOAT3D(0, 0, 0), nullptr, TRUE);
  EXPECT_TRUE(penAlone->IsAnyPlayerClose());
  EXPECT_EQ(penAlone->m_penCurrentWatch.get(), penPlayer);
  // Without it and without a target every player is 100000 away.
  CWatchPlayers *penNowhere = NewWatchPlayers(FLOAT3D(0, 0, 0), nullptr, FALSE);
  EXPECT_FALSE(penNowhere->IsAnyPlayerClose());
  EXPECT_EQ(penNowhere->m_penCurrentWatch.get(), penPlayer);
  // Measured from the target when not a range watcher.
  CTestEnemy *penTarget = NewEnemy(FLOAT3D(0, 0, -8));
  CWatchPlayers *penFromTarget = NewWatchPlayers(FLOAT3D(100, 0, 0), penTarget, FALSE);
  EXPECT_TRUE(penFromTarget->IsAnyPlayerClose());
  // The far event goes to the far target when there is one.
  CTestEnemy *penFar = NewEnemy(FLOAT3D(0, 0, 50));
  penFromTarget->m_penFarTarget = penFar;
  penFromTarget->SendFarEvent();
  Deliver();
  EXPECT_EQ(penFar->CountEvents(EVENTCODE_EEnvironmentStop), 1);
  EXPECT_EQ(penTarget->CountEvents(EVENTCODE_EEnvironmentStop), 0);
}

TEST_F(WatchPlayersTest, AWaitTimeBelowATickStepBecomesOne) {
  CWatchPlayers *pen = static_cast<CWatchPlayers *>(
      wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WatchPlayers.ecl")));
  pen->m_tmWaitTime = 0.0f;
  pen->m_bActive = FALSE;
  pen->Initialize();
  EXPECT_FLOAT_EQ(pen->m_tmWaitTime, 0.1f);
  EXPECT_EQ(pen->GetStateAt(0), CWatchPlayers::StateWatchInactive_01);
}

} // namespace
