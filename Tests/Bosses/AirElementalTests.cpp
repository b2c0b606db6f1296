// The air elemental: its wait for the trigger and its appearance, the damage filter, the health marks and
// growth stages a hit crosses, the growth with its floors, boxes, speed and ratio, the twister that grows
// with it, its volley and twister throws, its death, and its saved worlds.
#include "AirElementalFixture.h"
#include "SummonerFixture.h"
#include "Support/ParticleFixture.h"
#include "Support/SaveContinue.h"

#include "common/ClassNames.h"
#include "common/EngineFlags.h"
#include "common/GrowthRatio.h"
#include "common/Reminder.h"
#include "projectiles/Projectile.h"
#include "projectiles/Twister.h"

#include <Engine/Base/Stream.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace BossTestClasses;

constexpr FLOAT AirTolerance = 0.001f;
const ANGLE WindBlastHeadings[CAirElemental::WindBlastsPerVolley] = {30.0f, 20.0f, 10.0f, 0.0f, -10.0f};

// --- waiting and appearing ---

TEST_F(AirElementalTest, ItWaitsInvisibleAndImmaterialForItsTriggerThenAppearsUnhurtable) {
  NewArena();
  CAirElemental *pen = NewElemental();
  EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0UL);
  EXPECT_EQ(pen->GetPhysicsFlags(), 0UL);
  EXPECT_FALSE(pen->m_bRenderParticles);
  EXPECT_EQ(pen->m_fAttSizeCurrent, 12.5f);
  EXPECT_EQ(pen->ElementalModel()->amo_moModelObject.GetStretch(), FLOAT3D(12.5f, 12.5f, 12.5f));
  // Deaf to all but its trigger.
  Send(pen, EBegin());
  Send(pen, EStart());
  Send(pen, EElementalGrow());
  Run(2.0f);
  EXPECT_EQ(pen->GetStateAt(0), CAirElemental::StateMain_03);
  EXPECT_EQ(pen->GetStateCount(), 1);
  EXPECT_EQ(pen->m_fAttSizeCurrent, 12.5f);

  const TIME tmTrigger = wo.CurrentTime();
  Send(pen, ETrigger());
  EXPECT_EQ(pen->GetCollisionFlags(), ECF_AIR_ELEMENTAL);
  EXPECT_EQ(pen->GetPhysicsFlags(), EPF_AIR_ELEMENTAL);
  EXPECT_TRUE(pen->m_bRenderParticles);
  EXPECT_EQ(pen->ElementalModel()->amo_moModelObject.GetAnim(), CAirElemental::ANIM_APPEAR);
  // Nothing hurts it while it appears.
  Hurt(pen, m_penPlayer, DMT_EXPLOSION, 1000.0f);
  EXPECT_EQ(pen->GetHealth(), MaxHealth);
  const TIME tmAppear = pen->ElementalModel()->amo_moModelObject.GetAnimLength(CAirElemental::ANIM_APPEAR);
  Run(tmAppear - 0.1f);
  EXPECT_TRUE(pen->m_bInvulnerable);
  EXPECT_FALSE(pen->m_bFloat);
  Run(0.15f);
  EXPECT_FALSE(pen->m_bInvulnerable);
  EXPECT_TRUE(pen->m_bFloat);
  EXPECT_EQ(pen->GetStateAt(0), CAirElemental::StateAirElementalLoop_01);
  EXPECT_TRUE(IsIn(*pen, CEnemyBase::StateStandardBehavior_01)) << "the base's loop runs above its own";
  EXPECT_NEAR(pen->m_tmWindNextFire, tmTrigger + tmAppear + 10.0f, 0.06f);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CAirElemental::BODY_ANIM_APPEARED);
  Hurt(pen, m_penPlayer, DMT_EXPLOSION, 1000.0f);
  EXPECT_EQ(pen->GetHealth(), MaxHealth - 1000.0f);
}

// --- the damage filter ---

TEST_F(AirElementalTest, ImmuneTypesAndOtherElementalsLeaveItsHealthAndCannonBallsCountSixTenths) {
  NewArena();
  CAirElemental *pen = NewAppearedElemental();
  CAirElemental *penOther = NewElemental(FLOAT3D(200, 0, 200));
  struct Case {
    const char *strWhat;
    CEntity *penInflictor;
    DamageType dmt;
    FLOAT fLost;
  };
  const Case acCases[] = {
      {"close range", m_penPlayer, DMT_CLOSERANGE, 0.0f},
      {"bullet", m_penPlayer, DMT_BULLET, 0.0f},
      {"impact", m_penPlayer, DMT_IMPACT, 0.0f},
      {"telefrag", m_penPlayer, DMT_TELEFRAG, 0.0f},
      {"chainsaw", m_penPlayer, DMT_CHAINSAW, 0.0f},
      {"another air elemental", penOther, DMT_EXPLOSION, 0.0f},
      {"cannon ball", m_penPlayer, DMT_CANNONBALL, 60.0f},
      {"explosion", m_penPlayer, DMT_EXPLOSION, 100.0f},
      {"projectile", m_penPlayer, DMT_PROJECTILE, 100.0f},
      {"explosion by nobody", nullptr, DMT_EXPLOSION, 100.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    const FLOAT fBefore = pen->GetHealth();
    Hurt(pen, c.penInflictor, c.dmt, 100.0f);
    EXPECT_NEAR(fBefore - pen->GetHealth(), c.fLost, AirTolerance);
  }
}

// --- health marks and growth stages ---

// Each hit from one health to another: the marks it sets off, in order, the growths it requests, and the
// stage and size the elemental ends at once grown.
TEST_F(AirElementalTest, AHitSetsOffTheMarksItCrossesInOrderAndRequestsTheStagesItReaches) {
  struct Case {
    FLOAT fFrom;
    FLOAT fTo;
    std::vector<INDEX> aiMarks;
    INDEX ctGrowths;
    INDEX iSize;
    FLOAT fSize;
  };
  const Case acCases[] = {
      {1.0f, 0.95f, {}, 0, 0, 12.5f},
      {1.0f, 0.85f, {0}, 0, 0, 12.5f},
      // Down to a mark is not past it; from it, below it is.
      {1.0f, 0.9f, {}, 0, 0, 12.5f},
      {0.9f, 0.8999f, {0}, 0, 0, 12.5f},
      {1.0f, 0.79f, {0, 1}, 1, 0, 25.0f},
      {0.95f, 0.55f, {0, 1, 2, 3}, 2, 1, 50.0f},
      {1.0f, 0.39f, {0, 1, 2, 3, 4, 5}, 3, 2, 100.0f},
      {0.45f, 0.04f, {5, 6, 7, 8, 9}, 1, 2, 100.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.fFrom) + " to " + std::to_string(c.fTo));
    wo.Clear();
    m_aiMarks.clear();
    NewArena();
    CAirElemental *pen = NewAppearedElemental();
    RecordMarks(pen);
    pen->SetHealth(c.fFrom * MaxHealth);
    HurtTo(pen, c.fTo);
    wo.HandleSentEvents();
    EXPECT_EQ(m_aiMarks, c.aiMarks);
    UntilGrown(pen);
    EXPECT_EQ(pen->m_iSize, c.iSize);
    EXPECT_EQ(pen->m_fAttSizeCurrent, c.fSize);
    // The grow speed doubles once for each growth that ran to its end; a later request cut the earlier short.
    EXPECT_EQ(pen->m_fGrowSpeed, c.ctGrowths > 0 ? 4.0f : 2.0f);
  }
}

// While it grows into a stage no blow takes it below the next stage's mark (the last: below 1); a blow that
// leaves it above counts.
TEST_F(AirElementalTest, WhileItGrowsNoBlowTakesItBelowTheNextStage) {
  struct Case {
    FLOAT fTo;
    INDEX iSize;
    FLOAT fFloor;
  };
  for (const Case &c :
       {Case{0.79f, 0, 0.6f * MaxHealth}, Case{0.59f, 1, 0.4f * MaxHealth}, Case{0.39f, 2, 1.0f}}) {
    SCOPED_TRACE(c.iSize);
    wo.Clear();
    NewArena();
    CAirElemental *pen = NewAppearedElemental();
    HurtTo(pen, c.fTo);
    Run(0.5f);
    ASSERT_TRUE(pen->m_bAttGrow);
    ASSERT_EQ(pen->m_iSize, c.iSize);
    const FLOAT fHealth = pen->GetHealth();
    Hurt(pen, m_penPlayer, DMT_EXPLOSION, fHealth - c.fFloor + 0.5f);
    EXPECT_EQ(pen->GetHealth(), fHealth);
    Hurt(pen, m_penPlayer, DMT_EXPLOSION, 100000.0f);
    EXPECT_EQ(pen->GetHealth(), fHealth);
    Run(0.5f);
    EXPECT_TRUE(pen->m_bAttGrow) << "no death while it grows";
    EXPECT_EQ(pen->GetFlags() & ENF_ALIVE, ENF_ALIVE);
    Hurt(pen, m_penPlayer, DMT_EXPLOSION, fHealth - c.fFloor - 0.5f);
    EXPECT_NEAR(pen->GetHealth(), c.fFloor + 0.5f, AirTolerance);
  }
}

// The growth stretches on by the grow speed each tick, turning toward the enemy; a third of the way it takes
// the next collision box, and its end doubles the speed. The second growth starts the body's grown
// animation.
TEST_F(AirElementalTest, TheGrowthTakesTheNextBoxAThirdOfTheWayAndDoublesItsSpeed) {
  NewArena();
  CAirElemental *pen = NewAppearedElemental();
  EXPECT_EQ(pen->en_iCollisionBox, 0);
  HurtTo(pen, 0.79f);
  wo.HandleSentEvents();
  ASSERT_TRUE(pen->m_bAttGrow);
  // 12.5 to 25 at 2 a second; the box changes past 12.5 + 0.33 x 12.5.
  INDEX ctTicks = 0;
  FLOAT fBoxAt = -1.0f;
  while (pen->m_bAttGrow && ctTicks < 200) {
    wo.Tick();
    ctTicks++;
    if (fBoxAt < 0.0f && pen->en_iCollisionBox == 1) fBoxAt = pen->m_fStretch;
  }
  EXPECT_FALSE(pen->m_bAttGrow);
  EXPECT_NEAR(FLOAT(ctTicks), 12.5f / 2.0f / _pTimer->TickQuantum, 2.0f);
  EXPECT_NEAR(fBoxAt, 12.5f + 0.33f * 12.5f, 2.0f * _pTimer->TickQuantum + AirTolerance);
  EXPECT_EQ(pen->m_fGrowSpeed, 4.0f);
  EXPECT_NE(pen->GetModelObject()->GetAnim(), CAirElemental::BODY_ANIM_GROWN);
  HurtTo(pen, 0.59f);
  UntilGrown(pen);
  EXPECT_EQ(pen->en_iCollisionBox, 2);
  EXPECT_EQ(pen->m_fGrowSpeed, 8.0f);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CAirElemental::BODY_ANIM_GROWN);
  HurtTo(pen, 0.39f);
  UntilGrown(pen);
  EXPECT_EQ(pen->en_iCollisionBox, 3);
  EXPECT_EQ(pen->m_fAttSizeCurrent, 100.0f);
  // Back in the base's loop, with a single watcher.
  Run(0.5f);
  EXPECT_TRUE(IsIn(*pen, CEnemyBase::StateStandardBehavior_01));
  INDEX ctWatchers = 0;
  for (CEntity *penAny : wo.wo_apenEntities)
    if (!penAny->IsDestroyed() && CEntity::IsOfClass(penAny, CLASSNAME_WATCHER)) ctWatchers++;
  EXPECT_EQ(ctWatchers, 1);
}

// A grow speed of 0 or less would never end a growth: it grows at the slowest speed instead.
TEST_F(AirElementalTest, AGrowSpeedOfZeroOrLessStillEndsTheGrowth) {
  for (FLOAT fSpeed : {0.0f, -3.0f}) {
    SCOPED_TRACE(fSpeed);
    wo.Clear();
    NewArena();
    CAirElemental *pen = NewAppearedElemental();
    pen->m_fGrowSpeed = fSpeed;
    HurtTo(pen, 0.79f);
    const TIME tmSlowest = 12.5f / CAirElemental::SlowestGrowSpeed;
    Run(tmSlowest - 0.5f);
    EXPECT_TRUE(pen->m_bAttGrow);
    Run(1.0f);
    EXPECT_FALSE(pen->m_bAttGrow);
    EXPECT_EQ(pen->m_fAttSizeCurrent, 25.0f);
  }
}

// --- the growth ratio ---

// Drawn each tick, the elemental's stretch follows the growth smoothly and its ratio rises from 0 to the
// stage's share of the whole growth; the swirl is drawn bigger with it.
TEST_F(AirElementalTest, TheGrowthRatioRisesThroughAGrowthAsItIsDrawn) {
  NewArena();
  CAirElemental *pen = NewAppearedElemental();
  EXPECT_EQ(pen->GetGrowthRatio(), 0.0f);
  HurtTo(pen, 0.79f);
  wo.HandleSentEvents();
  FLOAT fLast = 0.0f;
  while (pen->m_bAttGrow) {
    wo.Tick();
    pen->RenderParticles();
    const FLOAT fRatio = pen->GetGrowthRatio();
    EXPECT_GE(fRatio, fLast);
    fLast = fRatio;
  }
  EXPECT_NEAR(fLast, (25.0f - 12.5f) / (100.0f - 12.5f), 0.01f);
  EXPECT_EQ(AirElementalGrowthRatio(pen), pen->GetGrowthRatio());
  EXPECT_EQ(AirElementalGrowthRatio(m_penPlayer), 0.0f);
  EXPECT_EQ(AirElementalGrowthRatio(nullptr), 0.0f);
}

// Sizes that leave no room to grow give no ratio, never a division by zero.
TEST_F(AirElementalTest, EqualOrReversedSizesGiveNoGrowthRatio) {
  NewArena();
  CAirElemental *pen = NewAppearedElemental();
  pen->ElementalModel()->amo_moModelObject.StretchModel(FLOAT3D(30, 30, 30));
  struct Case {
    FLOAT fBegin;
    FLOAT fEnd;
    FLOAT fRatio;
  };
  for (const Case &c : {Case{12.5f, 12.5f, 0.0f}, Case{50.0f, 12.5f, 0.0f}, Case{10.0f, 50.0f, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.fBegin) + " to " + std::to_string(c.fEnd));
    pen->m_fAttSizeBegin = c.fBegin;
    pen->m_fAttSizeEnd = c.fEnd;
    EXPECT_EQ(pen->GetGrowthRatio(), c.fRatio);
  }
}

// A twister the elemental carries draws its swirl bigger as the elemental grows; one thrown free keeps its
// size.
TEST_F(AirElementalTest, ACarriedTwisterGrowsWithTheElementalAndAFreeOneDoesNot) {
  NewArena();
  CAirElemental *pen = NewAppearedElemental();
  auto newTwister = [&](BOOL bFree) {
    auto *penTwister = static_cast<CTwister *>(
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CTwister_DLLClass));
    ETwister eInit;
    eInit.penOwner = pen;
    eInit.fSize = 3.0f;
    eInit.tmLifeTime = 100.0f;
    eInit.bMovesFreely = bFree;
    penTwister->Initialize(eInit);
    penTwister->SetParent(pen);
    return penTwister;
  };
  CTwister *penCarried = newTwister(FALSE);
  CTwister *penFree = newTwister(TRUE);
  // Past their grow-in.
  Run(1.5f);
  // The largest square each draws.
  auto largest = [](CTwister *penTwister) {
    FLOAT fLargest = 0.0f;
    for (const CParticleCall &pc : CallsOf([&] { penTwister->RenderParticles(); }))
      if (pc.pc_strName == "Particle_RenderSquare") fLargest = std::max(fLargest, pc.pc_afValues[0]);
    return fLargest;
  };
  const FLOAT fCarriedBefore = largest(penCarried);
  const FLOAT fFreeBefore = largest(penFree);
  ASSERT_GT(fCarriedBefore, 0.0f);
  pen->ElementalModel()->amo_moModelObject.StretchModel(FLOAT3D(56.25f, 56.25f, 56.25f));
  ASSERT_NEAR(pen->GetGrowthRatio(), 0.5f, AirTolerance);
  EXPECT_NEAR(largest(penCarried), 4.0f * fCarriedBefore, 0.01f * fCarriedBefore);
  EXPECT_EQ(largest(penFree), fFreeBefore);
}

// --- attacks ---

// Once its pause has passed it sweeps a volley of five blasts 0.1 s apart across its enemy, headed 30, 20,
// 10, 0 and -10 degrees off the line to it, from launch points stepping from the first offset to the last.
TEST_F(AirElementalTest, AVolleyFiresFiveBlastsSweepingAcrossTheEnemy) {
  NewArena();
  CAirElemental *pen = NewAppearedElemental();
  pen->m_tmWindNextFire = 0.0f;
  struct Blast {
    CProjectile *pen;
    TIME tmSeen;
    CPlacement3D plSeen;
  };
  std::vector<Blast> aBlasts;
  // Where the elemental stood as it fired each: it turns toward its enemy between blasts.
  std::vector<CPlacement3D> aplElemental;
  for (INDEX i = 0; i < 200 && aBlasts.size() < 6; i++) {
    const CPlacement3D plBefore = pen->GetPlacement();
    wo.Tick();
    for (CProjectile *penBlast : All<CProjectile>(CProjectile_DLLClass)) {
      bool bKnown = false;
      for (const Blast &b : aBlasts)
        bKnown = bKnown || b.pen == penBlast;
      if (bKnown) continue;
      aBlasts.push_back({penBlast, wo.CurrentTime(), penBlast->GetPlacement()});
      aplElemental.push_back(plBefore);
    }
  }
  ASSERT_EQ(aBlasts.size(), 5u);
  // The next volley waits the designer's pause.
  EXPECT_GE(pen->m_tmWindNextFire, aBlasts[4].tmSeen + 10.0f - 0.5f);
  EXPECT_LE(pen->m_tmWindNextFire, aBlasts[4].tmSeen + 20.0f);
  for (INDEX k = 0; k < 5; k++) {
    SCOPED_TRACE(k);
    const Blast &b = aBlasts[k];
    EXPECT_EQ(b.pen->m_prtType, PRT_AIRELEMENTAL_WIND);
    EXPECT_EQ(b.pen->m_penLauncher.get(), pen);
    if (k > 0) {
      EXPECT_NEAR(b.tmSeen - aBlasts[k - 1].tmSeen, 0.1f, AirTolerance);
    }
    FLOATmatrix3D mElemental;
    MakeRotationMatrix(mElemental, aplElemental[k].pl_OrientationAngle);
    const FLOAT3D vMuzzle = aplElemental[k].pl_PositionVector + mElemental * pen->WindBlastOffset(k);
    // Turned off the line to the enemy by the heading, about the blast's own up: to the left (against the
    // enemy's right hand) first.
    const FLOAT3D vToEnemy = FLOAT3D(m_penPlayer->GetPlacement().pl_PositionVector - vMuzzle).SafeNormalize();
    FLOAT3D vForward;
    AnglesToDirectionVector(b.plSeen.pl_OrientationAngle, vForward);
    // Seen a tick on from its muzzle, near its way (its flight bends a little).
    EXPECT_LT(FLOAT3D((b.plSeen.pl_PositionVector - vMuzzle) * vForward).Length(), 0.1f);
    const ANGLE aHeading = WindBlastHeadings[k];
    EXPECT_NEAR(ACos(vForward % vToEnemy), std::fabs(aHeading), 0.01f);
    const FLOAT3D vRight = FLOAT3D(vToEnemy * FLOAT3D(0, 1, 0)).SafeNormalize();
    if (aHeading != 0.0f) {
      EXPECT_EQ(vForward % vRight<0.0f, aHeading> 0.0f);
    }
  }
  // The offsets step evenly from the first to the last, times the size.
  EXPECT_EQ(pen->WindBlastOffset(0), FLOAT3D(-0.44f, 0.7f, -0.94f) * 12.5f);
  EXPECT_EQ(pen->WindBlastOffset(4), FLOAT3D(0.64f, 0.37f, -0.52f) * 12.5f);
  EXPECT_LT((pen->WindBlastOffset(2) - FLOAT3D(0.1f, 0.535f, -0.73f) * 12.5f).Length(), AirTolerance);
}

// Against a standing enemy one twister goes between it and the elemental and one to each side in the
// enemy's own frame; against a moving one the first goes on its way, the second at it, the third beside the
// first.
TEST_F(AirElementalTest, TwistersGoAroundAStandingEnemyAndOntoTheWayOfAMovingOne) {
  NewArena();
  CAirElemental *pen = NewAppearedElemental(FLOAT3D(0, 0, 0));
  pen->m_penEnemy = m_penPlayer;
  // The player 60 m ahead (along -z), turned a quarter to the left.
  m_penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -60), ANGLE3D(90, 0, 0)));
  FLOATmatrix3D mToPlayer = !m_penPlayer->GetRotationMatrix();
  for (INDEX iDraw = 0; iDraw < 20; iDraw++) {
    FLOAT3D av[CAirElemental::TwistersPerThrow];
    pen->TwisterOffsets(av);
    // Toward the elemental, 5 to 15 m.
    EXPECT_NEAR(av[0](1), 0.0f, AirTolerance);
    EXPECT_GE(av[0](3), 5.0f - AirTolerance);
    EXPECT_LE(av[0](3), 15.0f + AirTolerance);
    const FLOAT3D vLeft = mToPlayer * av[1];
    EXPECT_GE(vLeft(1), -20.0f - AirTolerance);
    EXPECT_LE(vLeft(1), -15.0f + AirTolerance);
    EXPECT_GE(vLeft(3), -10.0f - AirTolerance);
    EXPECT_LE(vLeft(3), 10.0f + AirTolerance);
    const FLOAT3D vRight = mToPlayer * av[2];
    EXPECT_GE(vRight(1), 15.0f - AirTolerance);
    EXPECT_LE(vRight(1), 20.0f + AirTolerance);
    EXPECT_NEAR(vRight(3), 20.0f, AirTolerance);
  }
  // Moving sideways at 30 m/s, taken as 15.
  m_penPlayer->en_vCurrentTranslationAbsolute = FLOAT3D(30, 0, 0);
  for (INDEX iDraw = 0; iDraw < 20; iDraw++) {
    FLOAT3D av[CAirElemental::TwistersPerThrow];
    pen->TwisterOffsets(av);
    // 2 to 3 s of its way, and 15 to 20 m back toward the elemental.
    EXPECT_GE(av[0](1), 30.0f - AirTolerance);
    EXPECT_LE(av[0](1), 45.0f + AirTolerance);
    EXPECT_GE(av[0](3), 15.0f - AirTolerance);
    EXPECT_LE(av[0](3), 20.0f + AirTolerance);
    EXPECT_EQ(av[1], FLOAT3D(0, 0, 0));
    const FLOAT3D vBeside = av[2] - av[0];
    EXPECT_GE(vBeside(1), 5.0f - AirTolerance);
    EXPECT_LE(vBeside(1), 10.0f + AirTolerance);
    EXPECT_NEAR(vBeside(2), 0.0f, AirTolerance);
    EXPECT_GE(vBeside(3), -20.0f - AirTolerance);
    EXPECT_LE(vBeside(3), -15.0f + AirTolerance);
  }
}

// Before the pause has passed it throws: three twisters four seconds after the throw's sound, its own,
// thrown free and keeping their size, sized and timed by its size.
TEST_F(AirElementalTest, AThrowLaunchesThreeFreeTwistersAfterItsWindUp) {
  NewArena();
  CAirElemental *pen = NewAppearedElemental();
  TIME tmSound = -1.0f;
  for (INDEX i = 0; i < 200 && tmSound < 0.0f; i++) {
    wo.Tick();
    for (const CSoundRecord &sr : _pSound->GetRecords())
      if (sr.sr_fnmSound == CTFileName("ModelsZT\\Enemies\\AirElemental\\Sounds\\Fire.wav"))
        tmSound = sr.sr_tmTime;
  }
  ASSERT_GE(tmSound, 0.0f);
  wo.RunUntil(tmSound + 4.0f - 0.1f);
  EXPECT_TRUE(All<CTwister>(CTwister_DLLClass).empty());
  wo.RunUntil(tmSound + 4.0f);
  const std::vector<CTwister *> apenTwisters = All<CTwister>(CTwister_DLLClass);
  ASSERT_EQ(apenTwisters.size(), 3u);
  for (CTwister *penTwister : apenTwisters) {
    EXPECT_EQ(penTwister->m_penOwner.get(), pen);
    EXPECT_TRUE(penTwister->m_bMovesFreely);
    EXPECT_GE(penTwister->m_fSize, 12.5f / 5.0f + 3.0f - AirTolerance);
    EXPECT_LE(penTwister->m_fSize, 12.5f / 5.0f + 13.0f + AirTolerance);
    EXPECT_GE(penTwister->m_tmEndTime - wo.CurrentTime(), 20.0f - 0.1f);
    EXPECT_LE(penTwister->m_tmEndTime - wo.CurrentTime(), 21.0f);
    // Launched from high on the elemental, toward the player.
    EXPECT_GT(penTwister->GetPlacement().pl_PositionVector(2), 5.0f);
    EXPECT_LT(penTwister->en_vCurrentTranslationAbsolute(3), 0.0f);
  }
}

// --- death ---

// Its death: the death sound and animation, the explosion 0.1 s before the animation's end, four seconds on
// the base's death with the score and the fade of two seconds, then the base's own death sequence.
TEST_F(AirElementalTest, ItDiesWithItsAnimationThenTheExplosionThenTheBasesDeathAndFade) {
  NewArena();
  CAirElemental *pen = NewAppearedElemental();
  const CEntityPointer penHeld(pen);
  const TIME tmDeathAnim = pen->ElementalModel()->amo_moModelObject.GetAnimLength(CAirElemental::ANIM_DEATH);
  _pSound->ClearRecords();
  const TIME tmDeath = wo.CurrentTime();
  Hurt(pen, m_penPlayer, DMT_EXPLOSION, 100000.0f);
  EXPECT_FALSE(pen->m_bAttGrow);
  wo.HandleSentEvents();
  EXPECT_TRUE(IsIn(*pen, CAirElemental::StateDie_01));
  EXPECT_NEAR(pen->m_tmDeath, tmDeath + tmDeathAnim, AirTolerance);
  EXPECT_FALSE(pen->m_bFloat);
  EXPECT_EQ(pen->ElementalModel()->amo_moModelObject.GetAnim(), CAirElemental::ANIM_DEATH);
  auto soundAt = [](const char *strFile) {
    for (const CSoundRecord &sr : _pSound->GetRecords())
      if (sr.sr_eAction == CSoundRecord::SRA_PLAY && sr.sr_fnmSound == CTFileName(strFile))
        return sr.sr_tmTime;
    return -1.0f;
  };
  EXPECT_NEAR(soundAt("ModelsZT\\Enemies\\AirElemental\\Sounds\\Death.wav"), tmDeath, AirTolerance);
  Run(tmDeathAnim - 0.1f - 0.05f);
  EXPECT_LT(soundAt("ModelsZT\\Enemies\\AirElemental\\Sounds\\Explosion.wav"), 0.0f);
  Run(0.1f);
  EXPECT_NEAR(soundAt("ModelsZT\\Enemies\\AirElemental\\Sounds\\Explosion.wav"), tmDeath + tmDeathAnim - 0.1f,
              AirTolerance);
  EXPECT_TRUE(pen->m_bDyingExplosion);
  EXPECT_EQ(pen->m_fDeathWait, 4.0f);
  EXPECT_EQ(pen->GetFlags() & ENF_ALIVE, ENF_ALIVE) << "the base's death is still to come";
  Run(4.0f);
  EXPECT_EQ(pen->GetFlags() & ENF_ALIVE, 0UL);
  EXPECT_TRUE(pen->m_bFadeOut);
  EXPECT_NEAR(pen->m_fFadeStartTime, tmDeath + tmDeathAnim - 0.1f + 4.0f, 0.06f);
  EXPECT_EQ(pen->m_fFadeTime, 2.0f);
  EXPECT_TRUE(IsIn(*pen, CAirElemental::StateDeath_01));
  Run(2.1f);
  EXPECT_FALSE(IsIn(*pen, CAirElemental::StateDeath_01));
  EXPECT_EQ(pen->GetPhysicsFlags(), EPF_DEAD_BODY);
}

// A blow that kills it starts its death, whether it crosses growth marks on the way or comes in the tick a
// growth is asked.
TEST_F(AirElementalTest, AKillingBlowIsNeverLostToAGrowth) {
  struct Case {
    const char *strWhat;
    FLOAT fFirstTo;
  };
  for (const Case &c : {Case{"from full health", 1.0f}, Case{"as a growth is asked", 0.79f}}) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    NewArena();
    CAirElemental *pen = NewAppearedElemental();
    const CEntityPointer penHeld(pen);
    if (c.fFirstTo < 1.0f) HurtTo(pen, c.fFirstTo);
    Hurt(pen, m_penPlayer, DMT_EXPLOSION, 100000.0f);
    Run(0.5f);
    EXPECT_TRUE(IsIn(*pen, CAirElemental::StateDie_01));
    EXPECT_FALSE(pen->m_bAttGrow);
    EXPECT_EQ(pen->m_fAttSizeCurrent, 12.5f);
  }
}

// --- saving ---

// A saved elemental keeps its emitter, never filled, after its data; one saved while growing grows on.
TEST_F(AirElementalTest, ASavedWorldKeepsItsEmptyEmitterAndItsGrowth) {
  // No player: a test's player cannot be saved.
  Floor();
  CAirElemental *pen = NewAppearedElemental();
  HurtTo(pen, 0.79f);
  Run(2.0f);
  ASSERT_TRUE(pen->m_bAttGrow);
  CTMemoryStream strm("air elemental");
  CWorld woLoaded;
  try {
    wo.Save_t(strm);
    CTMemoryStream strmIn("air elemental");
    strmIn.SetBytes(strm.GetBytes());
    woLoaded.Load_t(strmIn);
  } catch (const CTString &strError) {
    FAIL() << strError.c_str();
  }
  const std::vector<UBYTE> aubSaved = strm.GetBytes();
  EXPECT_NE(std::string(aubSaved.begin(), aubSaved.end()).find("EMT0"), std::string::npos);
  CAirElemental *penLoaded = nullptr;
  for (CEntity *penAny : woLoaded.wo_apenEntities)
    if (CAirElemental *penElemental = VX_AS(CAirElemental, penAny)) penLoaded = penElemental;
  ASSERT_NE(penLoaded, nullptr);
  EXPECT_EQ(penLoaded->m_emEmiter.em_iEmiterType, ET_AIR_ELEMENTAL);
  EXPECT_TRUE(penLoaded->m_emEmiter.em_aepParticles.empty());
  EXPECT_EQ(penLoaded->m_fStretch, pen->m_fStretch);
  EXPECT_EQ(penLoaded->GetHealth(), pen->GetHealth());
  woLoaded.RunUntil(woLoaded.CurrentTime() + 5.0f);
  EXPECT_FALSE(penLoaded->m_bAttGrow);
  EXPECT_EQ(penLoaded->m_fAttSizeCurrent, 25.0f);
  woLoaded.Clear();
}

} // namespace

// --- the summoner beside it ---

namespace {

// The summoner shares the elemental's class id: its teleport and the elemental's growth have one code, and
// each boss reads an event only as its own class knows it.
class AirElementalBesideSummonerTest : public SummonerTest {};

// Without a player neither attacks, and what they are sent reaches the loops at the bottom of their stacks.
TEST_F(AirElementalBesideSummonerTest, EachBossSentTheOthersEventCodeIgnoresIt) {
  NewArena();
  CSummoner *penSummoner = NewTriggeredSummoner();
  auto *penElemental = static_cast<CAirElemental *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -60), ANGLE3D(0, 0, 0)), &CAirElemental_DLLClass));
  penElemental->Initialize();
  Run(0.1f);
  Send(penElemental, ETrigger());
  Run(penElemental->ElementalModel()->amo_moModelObject.GetAnimLength(CAirElemental::ANIM_APPEAR) + 0.1f);
  ASSERT_EQ(penElemental->GetStateAt(0), CAirElemental::StateAirElementalLoop_01);
  ASSERT_EQ(penSummoner->GetStateAt(0), CSummoner::StateSummonerLoop_01);
  ASSERT_EQ(EElementalGrow().ee_slEvent, ESummonerTeleport().ee_slEvent);

  auto teleportOrders = [&]() {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities) {
      const CReminder *penReminder = VX_AS(CReminder, pen);
      if (penReminder != nullptr && !pen->IsDestroyed() && penReminder->m_penOwner == penSummoner &&
          penReminder->m_iValue == CSummoner::ReminderTeleport)
        ct++;
    }
    return ct;
  };
  ESummonerTeleport eTeleport;
  eTeleport.fWait = 0.0f;
  Send(penElemental, eTeleport);
  const INDEX ctOrders = teleportOrders();
  Send(penSummoner, EElementalGrow());
  // The summoner has ordered itself no teleport, the elemental has not grown.
  EXPECT_EQ(teleportOrders(), ctOrders);
  Run(0.5f);
  for (SLONG slState :
       {CSummoner::StateDisappear, CSummoner::StateDisappear_01, CSummoner::StateDisappear_02})
    EXPECT_FALSE(IsIn(*penSummoner, slState));
  EXPECT_EQ(penElemental->m_fAttSizeCurrent, 12.5f);
  EXPECT_EQ(penElemental->m_fGrowSpeed, 2.0f);
  // Each still takes its own.
  penElemental->m_fAttSizeRequested = 25.0f;
  Send(penElemental, EElementalGrow());
  EXPECT_TRUE(IsIn(*penElemental, CAirElemental::StateGrow_02));
  eTeleport.fWait = 0.5f;
  Send(penSummoner, eTeleport);
  Run(0.6f);
  EXPECT_TRUE(IsIn(*penSummoner, CSummoner::StateDisappear_01));
}

} // namespace

namespace {

class AirElementalSaveContinueTest : public LibraryTest {
protected:
  SaveContinue::CHostSections hs;
  void TearDown() override { _pNetwork->ResetSession(); }
};

// Its arena saved and loaded runs on as the straight run: waiting for its trigger, appearing, as a throw
// winds up and its twisters fly, growing (a blow held back by the floor among it), in a volley, in its second
// and third growths, dying and in the base's death with its fade.
TEST_F(AirElementalSaveContinueTest, ItsArenaRunsOnAsStraight) {
  SaveContinue::ExpectContinuesAsStraight(
      [](CWorld &wo) { LoadWorldFile_t(wo, CTFileName("Worlds\\AirElemental.world")); }, 1240,
      {10, 40, 110, 190, 260, 305, 428, 470, 600, 730, 860, 1030, 1110, 1185, 1200});
}

} // namespace
