// The summoner's death: who the killer is, the sequence's order and length to the score at its end, its
// debris and bursts, and a death blow that lands while it appears or reappears.
#include "SummonerFixture.h"

#include "projectiles/Debris.h"

#include <Engine/World/Damage.h>
#include <Engine/World/World.h>

#include <set>

namespace {

using namespace BossTestClasses;

void Kill(CEntity *pen, CEntity *penInflictor) {
  pen->InflictDirectDamage(pen, penInflictor, DMT_BULLET, 1e6f, pen->GetPlacement().pl_PositionVector,
                           FLOAT3D(0, 0, 1));
}

// The inflictor when it is a player, else the enemy it fought when that is one, else the nearest player.
TEST_F(SummonerTest, TheKillerIsTheInflictingPlayerElseItsEnemyElseTheNearestPlayer) {
  NewArena();
  CBossTestPlayer *penNear = NewPlayer(FLOAT3D(0, 0, 10));
  auto *penFar = Place<CBossTestPlayer>(CBossTestPlayer_DLLClass, FLOAT3D(0, 0, 80));
  penFar->Initialize();
  wo.SetPlayerEntity(1, penFar);
  CSummonerTestEnemy *penEnemy = NewEnemy(FLOAT3D(300, 0, 300), 100.0f);
  CSummoner *pen = NewSummoner();
  const struct {
    const char *strWhat;
    CEntity *penInflictor;
    CEntity *penEnemy;
    CEntity *penKiller;
  } acCases[] = {
      {"a player's blow", penFar, penNear, penFar},
      {"an enemy's blow, fighting a player", penEnemy, penFar, penFar},
      {"an enemy's blow, fighting an enemy", penEnemy, penEnemy, penNear},
      {"nobody's blow, fighting nobody", nullptr, nullptr, penNear},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    pen->m_penEnemy = c.penEnemy;
    EXPECT_EQ(pen->ChooseKiller(c.penInflictor), c.penKiller);
  }
}

// Last words for 4 s, the death teleport (disappearing, 2 s hidden, 0.5 s shown, appearing) to the death
// marker, the begin-death target, the death animation less 0.25 s, the explosion target with 30 pieces of
// debris, 19 bursts of falling size, 12 s of corpse, the end-death target, and the score at once.
TEST_F(SummonerTest, TheDeathRunsInOrderAndGivesTheScoreAtItsEnd) {
  NewArena();
  CSummonerScoredPlayer *penPlayer = NewScoredPlayer(FLOAT3D(0, 0, 40));
  CSummoner *pen = PlaceSummoner();
  CSummonerTriggerRecorder *apenTargets[3];
  for (CSummonerTriggerRecorder *&penTarget : apenTargets) {
    penTarget = Place<CSummonerTriggerRecorder>(CSummonerTriggerRecorder_DLLClass, FLOAT3D(0, 0, 90));
    penTarget->Initialize();
  }
  pen->m_penBeginDeathTarget = apenTargets[0];
  pen->m_penExplodeTarget = apenTargets[1];
  pen->m_penEndDeathTarget = apenTargets[2];
  pen->Initialize();
  Run(0.2f);
  Send(pen, ETrigger());
  Run(pen->GetAnimLength(CSummoner::ANIM_APPEAR) + 0.1f);
  const CEntityPointer penHeld(pen);

  Kill(pen, penPlayer);
  wo.HandleSentEvents();
  const TIME tmDeath = wo.CurrentTime();
  EXPECT_TRUE(pen->m_bDying);
  EXPECT_EQ(pen->m_penKiller.get(), penPlayer);
  TIME tmAtMarker = -1.0f;
  TIME tmExploded = -1.0f;
  INDEX ctDebris = -1;
  std::set<INDEX> setBursts;
  const FLOAT3D vDeathMarker = m_penDeath->GetPlacement().pl_PositionVector;
  while (penPlayer->m_tmScoreReceived < 0.0f && wo.CurrentTime() < tmDeath + 60.0f) {
    Run(CTimer::TickQuantum);
    if (tmAtMarker < 0.0f && (pen->GetPlacement().pl_PositionVector - vDeathMarker).Length() < 0.1f)
      tmAtMarker = wo.CurrentTime();
    if (tmExploded < 0.0f && pen->m_bExploded) {
      tmExploded = wo.CurrentTime();
      ctDebris = 0;
      for (CEntity *penAny : wo.wo_apenEntities)
        if (VX_AS(CDebris, penAny) != nullptr && !penAny->IsDestroyed()) ctDebris++;
    }
    if (pen->m_iExplosionsLeft > 0) setBursts.insert(pen->m_iExplosionsLeft);
  }
  const FLOAT fTick = CTimer::TickQuantum;
  const TIME tmDisappear = pen->GetAnimLength(CSummoner::ANIM_DISAPPEAR);
  const TIME tmAppear = pen->GetAnimLength(CSummoner::ANIM_APPEAR);
  const TIME tmDying = pen->GetAnimLength(CSummoner::ANIM_DEATH);
  EXPECT_NEAR(tmAtMarker, tmDeath + 4.0f + tmDisappear + 2.0f, fTick + 1e-3f);
  ASSERT_EQ(apenTargets[0]->m_atmTriggers.size(), 1u);
  const TIME tmBegin = apenTargets[0]->m_atmTriggers[0];
  EXPECT_NEAR(tmBegin, tmAtMarker + 0.5f + tmAppear, 2.0f * fTick + 1e-3f);
  EXPECT_NEAR(tmExploded, tmBegin + tmDying - 0.25f, 2.0f * fTick + 1e-3f);
  ASSERT_EQ(apenTargets[1]->m_atmTriggers.size(), 1u);
  EXPECT_NEAR(apenTargets[1]->m_atmTriggers[0], tmExploded, fTick + 1e-3f);
  EXPECT_EQ(ctDebris, 30);
  EXPECT_EQ(setBursts.size(), 19u);
  ASSERT_EQ(apenTargets[2]->m_atmTriggers.size(), 1u);
  const TIME tmEnd = apenTargets[2]->m_atmTriggers[0];
  // The bursts take 0.05 to 0.25 s each.
  EXPECT_GT(tmEnd, tmExploded + 12.0f + 19.0f * 0.05f - fTick);
  EXPECT_LT(tmEnd, tmExploded + 12.0f + 19.0f * 0.25f + fTick);
  for (CSummonerTriggerRecorder *penTarget : apenTargets)
    EXPECT_EQ(penTarget->m_penLastCaused, penPlayer);
  EXPECT_EQ(penPlayer->m_iScoreReceived, 1000000);
  EXPECT_NEAR(penPlayer->m_tmScoreReceived, tmEnd, fTick + 1e-3f);
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
}

// A death blow as it reappears, while the base's loop is not above its own, still starts its death.
TEST_F(SummonerTest, ADeathBlowWhileItReappearsIsNotLost) {
  NewArena();
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, 40));
  CSummoner *pen = NewTriggeredSummoner();
  pen->m_bFired = TRUE;
  ESummonerTeleport eTeleport;
  eTeleport.fWait = 0.1f;
  Send(pen, eTeleport);
  for (INDEX iTick = 0; iTick < 400 && !IsIn(*pen, CSummoner::StateReappear_03); iTick++)
    Run(CTimer::TickQuantum);
  ASSERT_TRUE(IsIn(*pen, CSummoner::StateReappear_03));
  Kill(pen, penPlayer);
  Run(CTimer::TickQuantum);
  EXPECT_TRUE(pen->m_bDying);
  EXPECT_TRUE(IsIn(*pen, CSummoner::StateDie_01));
}

// The same blow while it first appears, before its loop has started.
TEST_F(SummonerTest, ADeathBlowWhileItFirstAppearsIsNotLost) {
  NewArena();
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, 40));
  CSummoner *pen = NewSummoner();
  Send(pen, ETrigger());
  Run(CTimer::TickQuantum);
  ASSERT_TRUE(IsIn(*pen, CSummoner::StateMain_04));
  Kill(pen, penPlayer);
  Run(CTimer::TickQuantum);
  EXPECT_TRUE(pen->m_bDying);
  EXPECT_TRUE(IsIn(*pen, CSummoner::StateDie_01));
  // The appearance's own end no longer starts the loop.
  Run(pen->GetAnimLength(CSummoner::ANIM_APPEAR));
  EXPECT_FALSE(IsIn(*pen, CSummoner::StateSummonerLoop_01));
}

} // namespace
