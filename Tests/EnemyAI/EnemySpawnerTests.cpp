// The enemy spawner: each discipline's counts and timing, the ring, the settings it repairs, and templates
// that are gone or wrong.
#include "MinimalEnemy.h"
#include "common/SessionProperties.h"

#include "enemy_ai/EnemySpawner.h"
#include "presentation/MusicHolder.h"

#include <Engine/World/Timer.h>

#include <set>

using namespace EnemyTestClasses;

namespace {

CSessionProperties &Session() {
  return *static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties());
}

// The tests fill this by position, as in {EST_SIMPLE, 6, 2, 1.0f, 0.5f, 3.0f}, so the order of the
// fields must stay. Fields left out keep the defaults here: one copy, no initial delay and short
// waits.
struct SpawnerSetup {
  EnemySpawnerType est = EST_SIMPLE;
  INDEX ctTotal = 1;
  INDEX ctGroup = 1;
  TIME tmInitial = 0.0f;
  TIME tmSingle = 0.1f;
  TIME tmGroup = 0.1f;
};

// Runs a spawner tick by tick and logs each living minimal enemy once, by its entity ID. The log
// only grows: a death takes nothing out of it, so the tests compare totals since the start of the
// test.
class EnemySpawnerTest : public MinimalEnemyTest {
protected:
  std::set<ULONG> m_setSpawned;
  // When each copy first showed, from the trigger.
  std::vector<TIME> m_atmSpawned;
  // Runs parallel to m_atmSpawned: the same index in both is the same enemy.
  std::vector<CMinimalEnemy *> m_apenSpawned;
  // Each Trigger moves this, so a logged time counts from the latest trigger before it; adding it
  // back gives world time.
  TIME m_tmTrigger = 0.0f;

  // Extra spawns are switched on for every test here; the game mode test switches them off again
  // to see spawners leave.
  void SetUp() override {
    MinimalEnemyTest::SetUp();
    Session().sp_bExtraSpawns = TRUE;
    NewFloor();
  }
  // The template flag must be set before Initialize, so that the enemy starts as a template. Look
  // skips flagged enemies, so a template never counts as a spawned copy.
  CMinimalEnemy *NewTemplate(const FLOAT3D &vPos) {
    CMinimalEnemy *pen = PlaceMinimal(vPos);
    pen->m_bTemplate = TRUE;
    pen->Initialize();
    return pen;
  }
  // All settings go in before Initialize, because the spawner checks and repairs them as it
  // starts. A test that changes a field afterwards relies on the spawner reading it later, when it
  // spawns.
  CEnemySpawner *NewSpawner(CEntity *penTemplate, const SpawnerSetup &ss,
                            const FLOAT3D &vPos = FLOAT3D(0, 0, 0)) {
    CEnemySpawner *pen = static_cast<CEnemySpawner *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CEnemySpawner_DLLClass));
    pen->m_penTarget = penTemplate;
    pen->m_estType = ss.est;
    pen->m_ctTotal = ss.ctTotal;
    pen->m_ctGroupSize = ss.ctGroup;
    pen->m_tmDelay = ss.tmInitial;
    pen->m_tmSingleWait = ss.tmSingle;
    pen->m_tmGroupWait = ss.tmGroup;
    pen->m_fOuterCircle = 5.0f;
    pen->Initialize();
    // Past its first tick: it listens now.
    Step(0.1f);
    return pen;
  }
  // The time is noted before the event goes out, and Look follows the delivery at once, so a copy
  // made while the event is handled is logged without waiting for a tick.
  void Trigger(CEntity *pen, SLONG slEvent = EVENTCODE_ETrigger) {
    m_tmTrigger = wo.CurrentTime();
    if (slEvent == EVENTCODE_ETrigger) pen->SendEvent(ETrigger());
    if (slEvent == EVENTCODE_EActivate) pen->SendEvent(EActivate());
    if (slEvent == EVENTCODE_EDeactivate) pen->SendEvent(EDeactivate());
    Deliver();
    Look();
  }
  // Notes the copies that came since the last look.
  void Look() {
    for (CEntity *pen : wo.wo_apenEntities) {
      CMinimalEnemy *penEnemy = dynamic_cast<CMinimalEnemy *>(pen);
      if (penEnemy == nullptr || penEnemy->m_bTemplate || penEnemy->IsDestroyed()) continue;
      // The insert succeeds only for an ID not seen before, which keeps an enemy that lives
      // through many ticks from being logged again.
      if (m_setSpawned.insert(penEnemy->en_ulID).second) {
        m_atmSpawned.push_back(wo.CurrentTime() - m_tmTrigger);
        m_apenSpawned.push_back(penEnemy);
      }
    }
  }
  // Looks after every tick, so a logged time is exact to the tick. The end lies a millisecond
  // early, so that rounding in the summed time cannot add a tick beyond those asked for.
  void Step(TIME tm) {
    const TIME tmEnd = wo.CurrentTime() + tm - 0.001f;
    while (wo.CurrentTime() < tmEnd) {
      wo.Tick();
      Look();
    }
  }
  // The damage is far above the 100 health a minimal enemy starts with, so one call is enough.
  // Deliver then handles the events the death sent, before the test goes on.
  void Kill(CMinimalEnemy *pen) {
    pen->InflictDirectDamage(pen, nullptr, DMT_BULLET, 10000.0f, pen->GetPlacement().pl_PositionVector,
                             FLOAT3D(0, 0, -1));
    Deliver();
  }
  INDEX Spawned() const { return (INDEX)m_atmSpawned.size(); }
};

TEST_F(EnemySpawnerTest, SimpleSpawnsItsGroupsOnTimeAndEnds) {
  CEnemySpawner *pen = NewSpawner(NewTemplate(FLOAT3D(20, 0, 20)), {EST_SIMPLE, 6, 2, 1.0f, 0.5f, 3.0f});
  // The pointer holds a reference, so the spawner can still be asked whether it is destroyed after
  // it has ended.
  CEntityPointer penSpawner = pen;
  Step(1.0f);
  EXPECT_EQ(Spawned(), 0) << "nothing before the trigger";
  Trigger(pen);
  Step(10.0f);
  // The first copy waits the initial 1 s, its partner 0.5 s more, and the next group 3 s after
  // that: 1.5 + 3 = 4.5, then 5, then 5 + 3 = 8 and 8.5.
  const TIME atmExpected[] = {1.0f, 1.5f, 4.5f, 5.0f, 8.0f, 8.5f};
  ASSERT_EQ(Spawned(), 6);
  for (INDEX i = 0; i < 6; i++)
    EXPECT_NEAR(m_atmSpawned[(size_t)i], atmExpected[i], CTimer::TickQuantum + 0.001f) << "enemy " << i;
  EXPECT_TRUE(penSpawner->IsDestroyed());
  for (CMinimalEnemy *penEnemy : m_apenSpawned) {
    EXPECT_FALSE(penEnemy->m_bTemplate);
    EXPECT_EQ(penEnemy->m_penSpawner, nullptr) << "a simple spawner hears of no deaths";
    // The spawner stands at the origin, so the length of the position is the distance from it; the
    // ring set by NewSpawner ends at 5 m.
    EXPECT_LE(penEnemy->GetPlacement().pl_PositionVector.Length(), 5.1f) << "inside the ring";
  }
}

// A total at or below zero spawns nothing at all; a total of one ends a group of three at one.
TEST_F(EnemySpawnerTest, TotalBoundsTheGroup) {
  struct Case {
    INDEX ctTotal;
    INDEX ctExpected;
  };
  for (Case c : {Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
    // The log runs on through all three cases, so each one counts only what came after this point.
    const INDEX ctBefore = Spawned();
    CEntityPointer penSpawner = NewSpawner(NewTemplate(FLOAT3D(20, 0, 20)), {EST_SIMPLE, c.ctTotal, 3});
    Trigger(penSpawner);
    Step(2.0f);
    EXPECT_EQ(Spawned() - ctBefore, c.ctExpected) << "total " << c.ctTotal;
    EXPECT_TRUE(penSpawner->IsDestroyed()) << "total " << c.ctTotal;
  }
}

TEST_F(EnemySpawnerTest, MaintainGroupReplacesEachDeath) {
  CEnemySpawner *pen =
      NewSpawner(NewTemplate(FLOAT3D(20, 0, 20)), {EST_MAINTAINGROUP, 10, 4, 0.0f, 0.5f, 1.0f});
  Trigger(pen);
  // Four copies 0.5 s apart are out after about 1.5 s; the rest of the 3 s shows that no fifth
  // comes while all four live.
  Step(3.0f);
  ASSERT_EQ(Spawned(), 4);
  for (INDEX i = 1; i < 4; i++)
    EXPECT_NEAR(m_atmSpawned[(size_t)i] - m_atmSpawned[(size_t)i - 1], 0.5f, 0.051f);
  EXPECT_EQ(m_apenSpawned[0]->m_penSpawner, pen);
  Kill(m_apenSpawned[0]);
  const TIME tmDeath = wo.CurrentTime();
  Step(3.0f);
  ASSERT_EQ(Spawned(), 5) << "one replacement";
  // The logged time counts from the trigger, so the trigger time is added back before the time of
  // death is taken off.
  EXPECT_NEAR(m_atmSpawned[4] + m_tmTrigger - tmDeath, 1.0f, 0.101f) << "after the group delay";
  // Each copy takes one off the total: 10 less the four first and the one replacement leaves 5.
  EXPECT_EQ(pen->m_ctTotal, 5);
}

TEST_F(EnemySpawnerTest, RespawnerByGroupWaitsForTheWholeGroupToDie) {
  CEnemySpawner *pen = NewSpawner(NewTemplate(FLOAT3D(20, 0, 20)), {EST_RESPAWNERBYGROUP, 10, 3});
  Trigger(pen);
  Step(2.0f);
  ASSERT_EQ(Spawned(), 3);
  Kill(m_apenSpawned[0]);
  // A second is ten times the 0.1 s waits, so a count still at 3 comes from the living enemy and
  // not from a delay still running.
  Step(1.0f);
  Kill(m_apenSpawned[1]);
  Step(1.0f);
  EXPECT_EQ(Spawned(), 3) << "two of three dead";
  Kill(m_apenSpawned[2]);
  Step(2.0f);
  EXPECT_EQ(Spawned(), 6);
}

TEST_F(EnemySpawnerTest, RespawnerSpawnsAGroupPerTrigger) {
  CEnemySpawner *pen = NewSpawner(NewTemplate(FLOAT3D(20, 0, 20)), {EST_TRIGGERED, 10, 2});
  Trigger(pen);
  Step(1.0f);
  EXPECT_EQ(Spawned(), 2);
  // This type spawns on triggers alone, so its copies carry no link back to report a death
  // through.
  EXPECT_EQ(m_apenSpawned[0]->m_penSpawner, nullptr);
  Trigger(pen);
  Step(1.0f);
  EXPECT_EQ(Spawned(), 4);
}

TEST_F(EnemySpawnerTest, DestroyableSpawnsWhileActive) {
  CEnemySpawner *pen =
      NewSpawner(NewTemplate(FLOAT3D(20, 0, 20)), {EST_DESTROYABLE, 100, 1, 0.0f, 0.1f, 1.0f});
  Trigger(pen);
  Step(1.0f);
  EXPECT_EQ(Spawned(), 0) << "a trigger does not activate it";
  Trigger(pen, EVENTCODE_EActivate);
  // With single copies 1 s apart, the three come near 0, 1 and 2 s; stopping at 2.95 s stays short
  // of the fourth.
  Step(2.95f);
  EXPECT_EQ(Spawned(), 3);
  Trigger(pen, EVENTCODE_EActivate);
  // Sent with no step after the second activation, so the spawner must stop before another copy
  // comes out.
  pen->SendEvent(EDeactivate());
  Deliver();
  Step(3.0f);
  EXPECT_EQ(Spawned(), 3);
  EXPECT_FALSE(pen->IsDestroyed()) << "it waits to be activated again";
}

TEST_F(EnemySpawnerTest, TeleporterMovesTheNamedEnemyOnce) {
  CMinimalEnemy *penEnemy = NewMinimal(FLOAT3D(20, 0, 20));
  CEnemySpawner *pen = NewSpawner(penEnemy, {EST_TELEPORTER});
  Trigger(pen);
  Step(0.5f);
  EXPECT_LE(penEnemy->GetPlacement().pl_PositionVector.Length(), 5.1f);
  // The target is cleared once the enemy has moved, which leaves the second trigger nothing to
  // move.
  EXPECT_EQ(pen->m_penTarget, nullptr);
  Trigger(pen);
  Step(0.5f);
  EXPECT_FALSE(pen->IsDestroyed());
  // The one logged enemy is the placed one itself, since Look takes any living minimal enemy that
  // is no template.
  EXPECT_EQ(Spawned(), 1) << "no copy is made";
}

TEST_F(EnemySpawnerTest, EditorTestsTemplatesByType) {
  CMinimalEnemy *penTemplate = NewTemplate(FLOAT3D(20, 0, 20));
  CMinimalEnemy *penLiving = NewMinimal(FLOAT3D(-20, 0, 20));
  CEnemySpawner *pen = NewSpawner(nullptr, {EST_SIMPLE});
  const SLONG slTarget = (SLONG)offsetof(CEnemySpawner, m_penTarget);
  EXPECT_TRUE(pen->IsTargetValid(slTarget, penTemplate));
  EXPECT_FALSE(pen->IsTargetValid(slTarget, penLiving));
  EXPECT_FALSE(pen->IsTargetValid(slTarget, pen));
  // The type is read at each call, so changing it alone turns the rule round: a teleporter takes a
  // living enemy and refuses a template.
  pen->m_estType = EST_TELEPORTER;
  EXPECT_FALSE(pen->IsTargetValid(slTarget, penTemplate));
  EXPECT_TRUE(pen->IsTargetValid(slTarget, penLiving));
}

TEST_F(EnemySpawnerTest, TemplateDestroyedMeanwhileSpawnsNothing) {
  CMinimalEnemy *penTemplate = NewTemplate(FLOAT3D(20, 0, 20));
  CEnemySpawner *pen = NewSpawner(penTemplate, {EST_TRIGGERED, 5, 2});
  // The spawner has already started with a valid template, so this tests the loss at spawning time
  // and not the check at the start.
  penTemplate->Destroy();
  Trigger(pen);
  Step(1.0f);
  EXPECT_EQ(Spawned(), 0);
  // One trigger takes its group of 2 off the total of 5, though no copy was made.
  EXPECT_EQ(pen->m_ctTotal, 3) << "the count still runs down";
}

TEST_F(EnemySpawnerTest, WrongClassTemplateIsReportedAndCleared) {
  CEnemySpawner *pen = NewSpawner(NewBlocker(FLOAT3D(20, 0, 20)), {EST_SIMPLE});
  EXPECT_EQ(pen->m_penTarget, nullptr);
  INDEX ctReports = 0;
  // Only warnings with this phrase count, so others on the console do no harm; FindSubstr gives -1
  // where it is absent.
  for (const CTString &str : _pConsole->con_astrWarnings)
    ctReports += str.FindSubstr("is of wrong class!") != -1 ? 1 : 0;
  EXPECT_EQ(ctReports, 1);
}

TEST_F(EnemySpawnerTest, StartRepairsItsSettings) {
  // Made by hand, because NewSpawner would write its own circle and waits over the bad ones. The
  // repairs happen inside Initialize, so no tick is run before the checks.
  CEnemySpawner *pen =
      static_cast<CEnemySpawner *>(wo.CreateEntity_t(CPlacement3D(), &CEnemySpawner_DLLClass));
  pen->m_fInnerCircle = 5.0f;
  pen->m_fOuterCircle = 3.0f;
  pen->m_tmSingleWait = 0.0f;
  pen->m_tmGroupWait = -1.0f;
  pen->m_estType = EST_OBSOLETE;
  pen->Initialize();
  EXPECT_EQ(pen->m_fInnerCircle, 3.0f);
  EXPECT_EQ(pen->m_tmSingleWait, 0.05f);
  EXPECT_EQ(pen->m_tmGroupWait, 0.05f);
  EXPECT_EQ(pen->m_estType, EST_MAINTAINGROUP);
}

// An enemy wider than the ring stands on the spawner, just above it, turned as the spawner is.
TEST_F(EnemySpawnerTest, NarrowRingCollapsesOntoTheSpawner) {
  CMinimalEnemy *penTemplate = NewTemplate(FLOAT3D(20, 0, 20));
  CEnemySpawner *pen = NewSpawner(penTemplate, {EST_SIMPLE}, FLOAT3D(3, 1, 4));
  // The ring is read when the copy is placed, so it can shrink after the start. At 0.3 m it is
  // narrower than the minimal enemy, whose box reaches 0.5 m to each side.
  pen->m_fOuterCircle = 0.3f;
  Trigger(pen);
  Step(0.2f);
  ASSERT_EQ(Spawned(), 1);
  const FLOAT3D vPos = m_apenSpawned[0]->GetPlacement().pl_PositionVector;
  EXPECT_NEAR(vPos(1), 3.0f, 0.001f);
  EXPECT_NEAR(vPos(3), 4.0f, 0.001f);
}

TEST_F(EnemySpawnerTest, HardestDifficultyDoublesAndSwapsTemplates) {
  Session().sp_iSkill = 3;
  CMinimalEnemy *penGravix = NewTemplate(FLOAT3D(-20, 0, 20));
  CEnemySpawner *pen =
      static_cast<CEnemySpawner *>(wo.CreateEntity_t(CPlacement3D(), &CEnemySpawner_DLLClass));
  // The ordinary target is a different template, so that the swap to the Gravix one shows below.
  pen->m_penTarget = NewTemplate(FLOAT3D(20, 0, 20));
  pen->m_penGravixTemplate = penGravix;
  pen->m_bDoubleInGravixMode = TRUE;
  pen->m_ctGroupSize = 2;
  pen->m_ctTotal = 5;
  pen->Initialize();
  // The checks come after the first ticks: the group goes from 2 to 4 and the total from 5 to 10.
  Step(0.1f);
  EXPECT_EQ(pen->m_ctGroupSize, 4);
  EXPECT_EQ(pen->m_ctTotal, 10);
  EXPECT_EQ(pen->m_penTarget, penGravix);
}

TEST_F(EnemySpawnerTest, LeavesGameModesItIsNotPlacedFor) {
  Session().sp_bExtraSpawns = FALSE;
  Session().sp_bSoloGame = FALSE;
  struct Case {
    ULONG ulSpawnFlags;
    bool bKept;
  };
  for (Case c : {Case{0x0000FFFFUL, false}, Case{0x10000UL, true}}) {
    CEntityPointer pen = wo.CreateEntity_t(CPlacement3D(), &CEnemySpawner_DLLClass);
    pen->en_ulSpawnFlags = c.ulSpawnFlags;
    pen->Initialize();
    // The spawner outlasts Initialize whatever its flags; one that does not fit the game mode goes
    // in the ticks that follow.
    EXPECT_FALSE(pen->IsDestroyed());
    Step(0.1f);
    EXPECT_EQ(!pen->IsDestroyed(), c.bKept) << std::hex << c.ulSpawnFlags;
  }
}

} // namespace

namespace {

// The level's enemy count holds what its spawners will still bring.
TEST_F(EnemySpawnerTest, MusicHolderCountsTheEnemiesStillToCome) {
  NewMinimal(FLOAT3D(-20, 0, 20));
  NewSpawner(NewTemplate(FLOAT3D(20, 0, 20)), {EST_TRIGGERED, 5, 2});
  CMusicHolder *penHolder =
      static_cast<CMusicHolder *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\MusicHolder.ecl")));
  penHolder->CountEnemiesAndSecrets();
  // The living enemy is 1 and the spawner's whole total is 5, though it was never triggered; the
  // template itself adds nothing.
  EXPECT_EQ(penHolder->m_ctEnemiesInWorld, 6);
}

} // namespace

namespace {

// A tactics holder goes to the copies only when it is one.
TEST_F(EnemySpawnerTest, CopiesTakeOnlyATacticsHolder) {
  CEntity *penHolder = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\TacticsHolder.ecl"));
  penHolder->Initialize();
  CEntity *penWrong = NewBlocker(FLOAT3D(-20, 0, -20));
  for (CEntity *pen : {penHolder, penWrong}) {
    CEnemySpawner *penSpawner = NewSpawner(NewTemplate(FLOAT3D(20, 0, 20)), {EST_SIMPLE});
    // Set after the start, so the holder's class is judged when the copy gets it: the blocker
    // reaches the copy as null.
    penSpawner->m_penTacticsHolder = pen;
    Trigger(penSpawner);
    Step(0.2f);
    ASSERT_FALSE(m_apenSpawned.empty());
    // Look appends, so the last entry is the copy from this round's spawner.
    EXPECT_EQ(m_apenSpawned.back()->m_penTacticsHolder, pen == penHolder ? pen : nullptr);
  }
}

} // namespace

namespace {

// A respawner's own enemies report their deaths: each death brings a new group.
TEST_F(EnemySpawnerTest, RespawnerReplacesADeadEnemyWithAGroup) {
  CEnemySpawner *pen = NewSpawner(NewTemplate(FLOAT3D(20, 0, 20)), {EST_RESPAWNER, 10, 2, 0.0f, 0.1f, 0.5f});
  Trigger(pen);
  Step(1.0f);
  ASSERT_EQ(Spawned(), 2);
  EXPECT_EQ(m_apenSpawned[0]->m_penSpawner, pen);
  Kill(m_apenSpawned[0]);
  // One death is enough here although the second enemy still lives, unlike the type that waits for
  // its whole group; the new pair comes after the 0.5 s group wait.
  Step(1.0f);
  EXPECT_EQ(Spawned(), 4);
}

} // namespace
