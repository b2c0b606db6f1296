// The cannons: the rotating cannon's sweep, its line of fire and sight, the pitch by range and the barrel's
// turn, the shot, damage, activation and death; the static cannon's window, period and muzzle; and both
// classes, which share one class id, saved together in one world.
#include "CannonFixture.h"
#include "Support/SaveContinue.h"
#include "bosses/CannonMachinery.h"
#include "bosses/Shooter.h"
#include "common/EntityHelpers.h"
#include "level/Trigger.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/CannonBall.h"
#include "projectiles/Debris.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <map>

namespace {

using namespace CannonTestClasses;
using namespace CannonMachinery;

// A point at a distance along a heading from the origin, at a height (heading 0 looks along -z).
FLOAT3D AtHeading(ANGLE aHeading, FLOAT fDistance, FLOAT fHeight = 0.0f) {
  return FLOAT3D(-std::sin(RadAngle(aHeading)) * fDistance, fHeight,
                 -std::cos(RadAngle(aHeading)) * fDistance);
}

FLOATmatrix3D Turned(ANGLE aHeading) {
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, ANGLE3D(aHeading, 0, 0));
  return m;
}

TEST_F(CannonTest, TheSweepRunsPastTheArcRestsAtEachReversalAndComesBack) {
  NewFloor();
  CCannonRotating *pen = NewRotating();
  ANGLE aMax = 0.0f, aMin = 0.0f;
  INDEX ctStill = 0, ctLongestStill = 0, ctReversals = 0;
  FLOAT fDirection = pen->m_fSweepDirection;
  // Half the arc is 30 degrees: 1.5 s out, then 3 s across to the other side and back.
  for (INDEX iTick = 0; iTick < 200; iTick++) {
    Run(CTimer::TickQuantum);
    aMax = Max(aMax, pen->m_aMechanism(1));
    aMin = Min(aMin, pen->m_aMechanism(1));
    ctStill = pen->m_aMechanismRotateSpeed(1) == 0.0f && wo.CurrentTime() > 0.5f ? ctStill + 1 : 0;
    ctLongestStill = std::max(ctLongestStill, ctStill);
    if (pen->m_fSweepDirection != fDirection) ctReversals++;
    fDirection = pen->m_fSweepDirection;
  }
  // Corrected once a cycle: it runs past the edge by at most a cycle's travel (0.2 s at 20 degrees a second).
  EXPECT_GT(aMax, 30.0f);
  EXPECT_LE(aMax, 34.0f + 0.01f);
  EXPECT_LT(aMin, -30.0f);
  EXPECT_GE(aMin, -34.0f - 0.01f);
  EXPECT_GE(ctReversals, 2);
  // The rest, then the cycle's wait before the next sweep step sets it going.
  EXPECT_EQ(ctLongestStill, 14);
}

TEST_F(CannonTest, TheLineOfFireIsANarrowVerticalWindowAroundTheSweep) {
  CCannonRotating *pen = NewRotating();
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -20));
  const struct {
    const char *strCase;
    FLOAT3D vPlayer;
    ANGLE aSweep;
    bool bInLine;
  } acCases[] = {
      {"ahead", AtHeading(0.0f, 20.0f), 0.0f, true},
      {"behind", AtHeading(180.0f, 20.0f), 0.0f, false},
      {"2 degrees off", AtHeading(2.0f, 20.0f), 0.0f, true},
      {"3 degrees off", AtHeading(-3.0f, 20.0f), 0.0f, false},
      {"high above, ahead", AtHeading(0.0f, 20.0f, 40.0f), 0.0f, true},
      {"along a turned sweep", AtHeading(30.0f, 20.0f), 30.0f, true},
      {"where the sweep is not", AtHeading(30.0f, 20.0f), 0.0f, false},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.strCase);
    penPlayer->SetPlacement(CPlacement3D(c.vPlayer, ANGLE3D(0, 0, 0)));
    EXPECT_EQ(IsInLineOfFire(*pen, penPlayer, Turned(c.aSweep), pen->m_fViewAngle) != FALSE, c.bInLine);
  }
}

TEST_F(CannonTest, AWallHidesThePlayerAndTheFarRangeIsNeverReached) {
  CCannonStatic *pen = NewStatic();
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -30));
  EXPECT_EQ(FindPlayerInSight(*pen, pen->m_fFiringRangeFar, IdentityMatrix(), pen->m_fViewAngle), penPlayer);
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -150), ANGLE3D(0, 0, 0)));
  EXPECT_EQ(FindPlayerInSight(*pen, pen->m_fFiringRangeFar, IdentityMatrix(), pen->m_fViewAngle), nullptr);
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -30), ANGLE3D(0, 0, 0)));
  NewSolid(FLOATaabbox3D(FLOAT3D(-5, -1, -16), FLOAT3D(5, 10, -15)));
  EXPECT_EQ(FindPlayerInSight(*pen, pen->m_fFiringRangeFar, IdentityMatrix(), pen->m_fViewAngle), nullptr);
}

TEST(CannonPitch, ThePitchFollowsTheRangeBelowNearBetweenAndFar) {
  const PitchRule prRotating = {50.0f, 150.0f, 20.0f, 60.0f};
  const PitchRule prStatic = {50.0f, 150.0f, 20.0f, 80.0f};
  const FLOAT3D vFront(0, 0, -1), vUp(0, 1, 0);
  auto Up = [](ANGLE a) { return FLOAT3D(0.0f, std::sin(RadAngle(a)), -std::cos(RadAngle(a))); };
  const struct {
    const char *strCase;
    FLOAT3D vToPlayer;
    FLOAT fDistance;
    const PitchRule *ppr;
    std::optional<ANGLE> oaPitch;
  } acCases[] = {
      {"below the cannon", FLOAT3D(0, -1, -10), 10.0f, &prRotating, 5.0f},
      {"below, far", FLOAT3D(0, -1, -140), 140.0f, &prRotating, 5.0f},
      {"near, level", Up(0.0f), 20.0f, &prRotating, 5.0f},
      {"near and steep: unclamped", Up(70.0f), 30.0f, &prRotating, 75.0f},
      {"at the close range", Up(0.0f), 50.0f, &prRotating, 5.0f},
      {"between, level", Up(0.0f), 100.0f, &prRotating, 10.0f},
      {"between, just past close: the low clamp", Up(0.0f), 50.5f, &prRotating, 1.0f},
      {"between, above the maximum: ten more", Up(30.0f), 100.0f, &prRotating, 50.0f},
      {"far and steep: clamped", Up(50.0f), 150.0f, &prRotating, 60.0f},
      {"far and steep, the static clamp", Up(65.0f), 150.0f, &prStatic, 80.0f},
      {"at the far range", Up(0.0f), 150.0f, &prRotating, 20.0f},
      {"beyond the far range", Up(0.0f), 150.5f, &prRotating, std::nullopt},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.strCase);
    const std::optional<ANGLE> oa = WantedPitch(c.vToPlayer, vFront, vUp, c.fDistance, *c.ppr);
    ASSERT_EQ(oa.has_value(), c.oaPitch.has_value());
    if (oa.has_value()) {
      EXPECT_NEAR(*oa, *c.oaPitch, 0.01f);
    }
  }
}

TEST(CannonPitch, TheBarrelTurnsAtItsRateOrStaysWithinTheTolerance) {
  const struct {
    ANGLE aWanted, aPitch;
    std::optional<TIME> otmTurn;
    ANGLE aSpeed;
  } acCases[] = {
      {10.0f, 0.0f, 10.0f / 45.0f, 45.0f},
      {0.0f, 20.0f, 20.0f / 45.0f, -45.0f},
      {4.9f, 0.0f, std::nullopt, 0.0f},
      {15.0f, 12.0f, std::nullopt, 0.0f},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.aWanted - c.aPitch);
    ANGLE3D aSpeed(0, 0, 0);
    const std::optional<TIME> otm = StartBarrelTurn(aSpeed, c.aWanted, c.aPitch);
    ASSERT_EQ(otm.has_value(), c.otmTurn.has_value());
    if (otm.has_value()) {
      EXPECT_NEAR(*otm, *c.otmTurn, 0.0001f);
    }
    EXPECT_EQ(aSpeed, ANGLE3D(0, c.aSpeed, 0));
  }
}

// A player far enough for the barrel to turn: the shot's arc comes down where the player stands.
TEST_F(CannonTest, TheBallsArcReachesAStandingPlayer) {
  NewFloor();
  NewPlayer(0, FLOAT3D(0, 0, -110));
  CCannonRotating *pen = NewRotating();
  // The nearest the ball comes to the player's body, from its feet to its head.
  auto FromBody = [](const FLOAT3D &v) {
    return (v - FLOAT3D(0.0f, Clamp(v(2), 0.0f, 1.8f), -110.0f)).Length();
  };
  FLOAT fNearest = 1000.0f;
  bool bTurned = false;
  std::map<CEntity *, FLOAT3D> mapLast;
  for (INDEX iTick = 0; iTick < 60; iTick++) {
    Run(CTimer::TickQuantum);
    bTurned = bTurned || pen->m_aBarrelRotateSpeed(2) != 0.0f;
    // Along the tick's flight, not only at its end: the ball travels metres in a tick.
    for (CEntity *penBall : EntitiesOf(CCannonBall_DLLClass)) {
      const FLOAT3D vNow = penBall->GetPlacement().pl_PositionVector;
      const FLOAT3D vLast = mapLast.contains(penBall) ? mapLast[penBall] : vNow;
      for (INDEX iStep = 0; iStep <= 20; iStep++)
        fNearest = Min(fNearest, FromBody(LerpVector(vLast, vNow, iStep / 20.0f)));
      mapLast[penBall] = vNow;
    }
  }
  EXPECT_TRUE(bTurned);
  // 12 degrees for 60 m past the close range and the small angle to the player, turned at 45 a second in
  // whole ticks.
  EXPECT_NEAR(pen->m_fWantedPitch, 12.0f, 1.0f);
  EXPECT_NEAR(pen->m_aBarrel(2), pen->m_fWantedPitch, 45.0f * CTimer::TickQuantum);
  EXPECT_LT(fNearest, 1.0f);
  // The sweep held while the player stood in sight.
  EXPECT_EQ(pen->m_aMechanism(1), 0.0f);
}

// Drawn between the last tick and this one: the mechanism on the turret, the barrel on the mechanism; the
// static cannon's barrel on its base.
TEST_F(CannonTest, TheDrawnAttachmentsStandBetweenTheLastAndTheCurrentAngles) {
  CCannonRotating *penRotating = NewRotating();
  CCannonStatic *penStatic = NewStatic(FLOAT3D(10, 0, 0));
  penRotating->m_aMechanismLast = ANGLE3D(10, 0, 0);
  penRotating->m_aMechanism = ANGLE3D(20, 0, 0);
  penRotating->m_aBarrelLast = ANGLE3D(0, 4, 0);
  penRotating->m_aBarrel = ANGLE3D(0, 8, 0);
  penStatic->m_aBarrelLast = ANGLE3D(0, 10, 0);
  penStatic->m_aBarrel = ANGLE3D(0, 30, 0);
  FLOAT3D vLight;
  COLOR colLight, colAmbient;
  for (FLOAT fLerp : {0.0f, 0.25f, 1.0f}) {
    SCOPED_TRACE(fLerp);
    _pTimer->tm_fLerpFactor = fLerp;
    penRotating->AdjustShadingParameters(vLight, colLight, colAmbient);
    penStatic->AdjustShadingParameters(vLight, colLight, colAmbient);
    CAttachmentModelObject *pamoMechanism = penRotating->GetModelObject()->GetAttachmentModel(0);
    ASSERT_NE(pamoMechanism, nullptr);
    CAttachmentModelObject *pamoBarrel = pamoMechanism->amo_moModelObject.GetAttachmentModel(0);
    ASSERT_NE(pamoBarrel, nullptr);
    EXPECT_EQ(pamoMechanism->amo_plRelative.pl_OrientationAngle, ANGLE3D(10 + 10 * fLerp, 0, 0));
    EXPECT_EQ(pamoBarrel->amo_plRelative.pl_OrientationAngle, ANGLE3D(0, 4 + 4 * fLerp, 0));
    EXPECT_EQ(penStatic->GetModelObject()->GetAttachmentModel(0)->amo_plRelative.pl_OrientationAngle,
              ANGLE3D(0, 10 + 20 * fLerp, 0));
  }
  _pTimer->tm_fLerpFactor = 1.0f;
}

TEST(CannonDamage, OnlyBulletHitsAboveTheThresholdCountHalf) {
  EXPECT_EQ(ReducedDamage(DMT_BULLET, 100.0f), 100.0f);
  EXPECT_EQ(ReducedDamage(DMT_BULLET, 101.0f), 50.5f);
  EXPECT_EQ(ReducedDamage(DMT_EXPLOSION, 300.0f), 300.0f);
}

TEST_F(CannonTest, ABulletHitAboveTheThresholdHurtsAsHalfOfIt) {
  auto Tough = [](CCannonRotating &en) {
    en.m_fHealth = 1000.0f;
    en.m_bActive = FALSE;
  };
  CCannonRotating *penHit = NewCannon<CCannonRotating>(CCannonRotating_DLLClass, FLOAT3D(0, 0, 0), Tough);
  CCannonRotating *penHalf = NewCannon<CCannonRotating>(CCannonRotating_DLLClass, FLOAT3D(20, 0, 0), Tough);
  CEntity *penInflictor = NewInflictor();
  Run(0.1f);
  penHit->InflictDirectDamage(penHit, penInflictor, DMT_BULLET, 101.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
  penHalf->InflictDirectDamage(penHalf, penInflictor, DMT_BULLET, 50.5f, FLOAT3D(20, 1, 0), FLOAT3D(0, 0, 1));
  EXPECT_LT(penHit->GetHealth(), 1000.0f);
  EXPECT_EQ(penHit->GetHealth(), penHalf->GetHealth());
}

// Deactivated in the middle of the barrel's turn the cannon stops at once where it is, and fires only once it
// is active again.
TEST_F(CannonTest, DeactivationStopsTheBarrelMidTurnAndActivationResumes) {
  NewFloor();
  NewPlayer(0, FLOAT3D(0, 0, -120));
  CCannonRotating *pen = NewRotating();
  for (INDEX iTick = 0; iTick < 40 && pen->m_aBarrelRotateSpeed(2) == 0.0f; iTick++)
    Run(CTimer::TickQuantum);
  ASSERT_NE(pen->m_aBarrelRotateSpeed(2), 0.0f);
  Run(CTimer::TickQuantum);
  Send(pen, EDeactivate());
  EXPECT_EQ(pen->m_aBarrelRotateSpeed, ANGLE3D(0, 0, 0));
  const ANGLE3D aBarrel = pen->m_aBarrel;
  const ANGLE3D aMechanism = pen->m_aMechanism;
  EXPECT_GT(aBarrel(2), 0.0f);
  EXPECT_LT(aBarrel(2), pen->m_fWantedPitch - PitchTolerance);
  Run(3.0f);
  EXPECT_EQ(pen->m_aBarrel, aBarrel);
  EXPECT_EQ(pen->m_aMechanism, aMechanism);
  EXPECT_TRUE(EntitiesOf(CCannonBall_DLLClass).empty());
  Send(pen, EActivate());
  Run(1.0f);
  EXPECT_EQ(EntitiesOf(CCannonBall_DLLClass).size(), 1u);
}

TEST_F(CannonTest, AnInactiveCannonNeitherLooksNorFiresUntilActivated) {
  NewFloor();
  NewPlayer(0, FLOAT3D(0, 0, -30));
  CCannonStatic *pen = NewCannon<CCannonStatic>(CCannonStatic_DLLClass, FLOAT3D(0, 0, 0),
                                                [](CCannonStatic &en) { en.m_bActive = FALSE; });
  Run(3.0f);
  EXPECT_TRUE(EntitiesOf(CCannonBall_DLLClass).empty());
  EXPECT_EQ(pen->m_penEnemy, nullptr);
  Send(pen, EActivate());
  Run(0.5f);
  EXPECT_EQ(EntitiesOf(CCannonBall_DLLClass).size(), 1u);
}

// Killed by something that is no player while it fought nobody: the credit goes to the player the level's
// rule picks.
TEST_F(CannonTest, ADeathByANonPlayerCreditsThePlayerTheFixupPicks) {
  NewFloor();
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, 30));
  CCannonRotating *pen = NewRotating();
  CEntity *penInflictor = NewInflictor();
  Run(0.5f);
  ASSERT_EQ(pen->m_penEnemy, nullptr);
  pen->InflictDirectDamage(pen, penInflictor, DMT_EXPLOSION, 10000.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
  wo.HandleSentEvents();
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(penPlayer->m_iScore, 1000);
  EXPECT_EQ(penPlayer->m_ctKills, 1);
  ASSERT_EQ(penPlayer->m_afnmMessages.size(), 1u);
  EXPECT_EQ(penPlayer->m_afnmMessages[0], CTFileName("DataZT\\Messages\\Enemies\\CannonRotating.txt"));
  EXPECT_EQ(EntitiesOf(CDebris_DLLClass).size(), 6u);
  EXPECT_EQ(EntitiesOf(CBasicEffect_DLLClass).size(), 2u);
}

TEST(CannonBlowUp, TheDebrisSpeedIsTheKickAloneWhenNothingLiesBeyondTheAmount) {
  const struct {
    const char *strCase;
    FLOAT3D vDamageSum;
    FLOAT3D vSpeed;
  } acCases[] = {
      {"no damage at all", FLOAT3D(0, 0, 0), FLOAT3D(0, 15, 0)},
      {"exactly the blow-up amount", FLOAT3D(0, 0, -100), FLOAT3D(0, 15, 0)},
      {"beyond it", FLOAT3D(0, 0, -200), FLOAT3D(0, 15, -7.5f)},
  };
  for (const auto &c : acCases) {
    SCOPED_TRACE(c.strCase);
    const FLOAT3D v = BlowUpSpeed(c.vDamageSum, 100.0f, 15.0f);
    for (INDEX i = 1; i <= 3; i++) {
      EXPECT_NEAR(v(i), c.vSpeed(i), 0.001f);
    }
  }
}

// The summoner's clearing of its arena kills with a bare death, no damage summed; a hit whose push is
// exactly the blow-up amount leaves nothing beyond it either. Both throw debris that fly.
TEST_F(CannonTest, ADeathWithNothingBeyondTheBlowUpAmountThrowsDebrisThatFly) {
  NewFloor();
  for (const FLOAT3D &vDamageSum : {FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -100)}) {
    SCOPED_TRACE(vDamageSum(3));
    CCannonStatic *pen = NewStatic();
    Run(0.5f);
    pen->m_vDamageSum = vDamageSum;
    ASSERT_EQ(pen->m_fBlowUpAmount, 100.0f);
    Send(pen, EDeath());
    EXPECT_TRUE(pen->IsDestroyed());
    const std::vector<CEntity *> apenDebris = EntitiesOf(CDebris_DLLClass);
    ASSERT_EQ(apenDebris.size(), 6u);
    for (CEntity *penDebris : apenDebris) {
      const FLOAT3D v = static_cast<CMovableEntity *>(penDebris)->en_vCurrentTranslationAbsolute;
      EXPECT_TRUE(std::isfinite(v(1)) && std::isfinite(v(2)) && std::isfinite(v(3)));
      // The upward kick: 10 to 20 on top of the burst's own upward speed.
      EXPECT_GT(v(2), 10.0f);
      penDebris->Destroy();
    }
    wo.HandleSentEvents();
  }
}

// The static cannon cannot turn: a player beside its window is never attacked; one in it is fired at every
// period plus the cycle's wait (the barrel stays after the first turn).
TEST_F(CannonTest, TheStaticCannonFiresOnlyInItsWindowEveryPeriod) {
  NewFloor();
  CArenaPlayer *penPlayer = NewPlayer(0, AtHeading(3.0f, 40.0f));
  NewStatic();
  Run(6.0f);
  EXPECT_TRUE(EntitiesOf(CCannonBall_DLLClass).empty());

  penPlayer->SetPlacement(CPlacement3D(AtHeading(2.0f, 40.0f), ANGLE3D(0, 0, 0)));
  std::vector<TIME> atmShots;
  size_t ctBalls = 0;
  for (INDEX iTick = 0; iTick < 260; iTick++) {
    Run(CTimer::TickQuantum);
    const size_t ct = EntitiesOf(CCannonBall_DLLClass).size();
    if (ct > ctBalls) atmShots.push_back(wo.CurrentTime());
    ctBalls = ct;
  }
  ASSERT_GE(atmShots.size(), 2u);
  EXPECT_NEAR(atmShots[1] - atmShots[0], 5.2f, 0.001f);
}

// The muzzle is taken at the end of a turn that is made: a shot whose pitch lies within the tolerance leaves
// from where the last real turn put it.
TEST_F(CannonTest, TheStaticMuzzleIsTheOneAfterTheLastRealTurn) {
  NewFloor();
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -120));
  CCannonStatic *pen = NewStatic();
  Run(0.1f);
  const FLOAT3D vStart = pen->m_vFiringOffset;
  Run(1.0f);
  ASSERT_EQ(EntitiesOf(CCannonBall_DLLClass).size(), 1u);
  const FLOAT3D vAfterTurn = pen->m_vFiringOffset;
  EXPECT_GT((vAfterTurn - vStart).Length(), 0.01f);
  const ANGLE3D aBarrel = pen->m_aBarrel;
  // A few metres nearer: a pitch within the tolerance of the barrel's.
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -110), ANGLE3D(0, 0, 0)));
  Run(5.5f);
  EXPECT_EQ(pen->m_aBarrel, aBarrel);
  EXPECT_EQ(pen->m_vFiringOffset, vAfterTurn);
}

// The two cannons and the shooter carry the class id and the same state ids; each entity's states are looked
// up in its own class, also after a load.
class CannonSaveContinueTest : public CannonTest {};

void MakeAllThree(CWorld &woMake) {
  CEntity *penFloor = woMake.CreateEntity_t(CPlacement3D(), &CArenaGeometry_DLLClass);
  penFloor->Initialize();
  woMake.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-200, -1, -200), FLOAT3D(200, 0, 200))), penFloor);
  CEntity *penPlayer =
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -110), ANGLE3D(0, 0, 0)), CTFileName(PlayerClass));
  penPlayer->Initialize();
  woMake.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));
  for (const char *strClass : {"Classes\\CannonRotating.ecl", "Classes\\CannonStatic.ecl"}) {
    const FLOAT fX = strClass[9] == 'R' ? -4.0f : 4.0f;
    CEntity *pen =
        woMake.CreateEntity_t(CPlacement3D(FLOAT3D(fX, 0, 0), ANGLE3D(0, 0, 0)), CTFileName(strClass));
    pen->Initialize();
  }
  // A flame shooter set firing by a trigger as the world starts, its bursts a little shorter than its period.
  auto *penShooter = static_cast<CShooter *>(woMake.CreateEntity_t(
      CPlacement3D(FLOAT3D(0, 1, 10), ANGLE3D(90, 0, 0)), CTFileName("Classes\\Shooter.ecl")));
  penShooter->m_fitType = FIT_FIRE;
  penShooter->m_tmFlameBurstDuration = 0.3f;
  penShooter->m_fShootingPeriod = 0.5f;
  penShooter->Initialize();
  auto *penTrigger = static_cast<CTrigger *>(woMake.CreateEntity_t(
      CPlacement3D(FLOAT3D(0, 1, 12), ANGLE3D(0, 0, 0)), CTFileName("Classes\\Trigger.ecl")));
  penTrigger->m_bAutoStart = TRUE;
  penTrigger->m_fWaitTime = 0.5f;
  penTrigger->m_apenTarget[0] = penShooter;
  penTrigger->m_aeetEvent[0] = EET_ACTIVATE;
  penTrigger->Initialize();
}

TEST_F(CannonSaveContinueTest, TheCannonsAndTheShooterRunOnAsStraightFromAnyTick) {
  EXPECT_EQ(CShooter_DLLClass.dec_iID, CCannonStatic_DLLClass.dec_iID);
  EXPECT_EQ(CCannonRotating_DLLClass.dec_iID, CCannonStatic_DLLClass.dec_iID);
  const SLONG slShared = CCannonRotating::StateCannonMainLoop;
  EXPECT_STREQ(CCannonRotating_DLLClass.HandlerForState(slShared)->ehe_strHandler, "CannonMainLoop");
  EXPECT_STREQ(CCannonStatic_DLLClass.HandlerForState(slShared)->ehe_strHandler, "CannonDie");
  EXPECT_EQ(CShooter::StateFireOnce, CCannonRotating::StateCannonActive);
  EXPECT_STREQ(CShooter_DLLClass.HandlerForState(CShooter::StateFireOnce)->ehe_strHandler, "FireOnce");
  EXPECT_STREQ(CCannonRotating_DLLClass.HandlerForState(CShooter::StateFireOnce)->ehe_strHandler,
               "CannonActive");
  // The shooter does fire in this world.
  MakeAllThree(wo);
  Run(1.5f);
  bool bFlame = false;
  for (CEntity *pen : EntitiesOf(CProjectile_DLLClass))
    bFlame = bFlame || static_cast<CProjectile *>(pen)->m_prtType == PRT_SHOOTER_FLAME;
  EXPECT_TRUE(bFlame);
  wo.Clear();
  SaveContinue::ExpectContinuesAsStraight(&MakeAllThree, 160, {1, 2, 5, 6, 8, 12, 40, 70, 100, 130});
}

} // namespace
