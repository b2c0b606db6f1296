// The attack loop's timing at close and far range, turning to face the target, and the ballistic solvers and
// launch placements on known trajectories.
#include "MinimalEnemy.h"

#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Timer.h>

#include <cmath>

namespace {

using namespace EnemyTestClasses;

class AttackTest : public MinimalEnemyTest {
protected:
  // An enemy that stands where it is and faces -z, awake with the player as target.
  CMinimalEnemy *StandingEnemy() {
    NewFloor();
    CMinimalEnemy *pen = NewMinimal(FLOAT3D(0, 0, 0));
    pen->m_fAttackRunSpeed = 0.0f;
    pen->m_fCloseRunSpeed = 0.0f;
    pen->m_aAttackRotateSpeed = 0.0f;
    pen->m_aCloseRotateSpeed = 0.0f;
    return pen;
  }
  // From the second second on: waking restarts the attack once more when the watcher's report arrives.
  static std::vector<TIME> Gaps(const std::vector<TIME> &atm) {
    std::vector<TIME> atmGaps;
    for (size_t i = 1; i < atm.size(); i++) {
      if (atm[i - 1] > atm[0] + 1.0f) atmGaps.push_back(atm[i] - atm[i - 1]);
    }
    return atmGaps;
  }
};

TEST_F(AttackTest, FarAwayTheEnemyFiresAfterItsAttackFireTimeAndCloseByItHitsAfterItsCloseFireTime) {
  struct Case {
    FLOAT fDistance;
    BOOL bHits;
    TIME tmBase;
    // Decisions come at the attack step: every 0.5 s beyond the close distance, 0.25 s within.
    TIME tmStep;
  } acases[] = {{20.0f, FALSE, 2.0f, 0.5f}, {2.0f, TRUE, 1.0f, 0.25f}};
  for (const Case &c : acases) {
    NewSolidPlayer(0, FLOAT3D(0, 1, -c.fDistance));
    CMinimalEnemy *pen = StandingEnemy();
    Run(12.0f);
    const std::vector<TIME> &atm = c.bHits ? pen->m_atmHit : pen->m_atmFired;
    EXPECT_TRUE((c.bHits ? pen->m_atmFired : pen->m_atmHit).empty()) << c.fDistance;
    ASSERT_GE(Gaps(atm).size(), 3u) << c.fDistance;
    for (TIME tmGap : Gaps(atm)) {
      EXPECT_GE(tmGap, c.tmBase - 0.01f) << c.fDistance;
      EXPECT_LE(tmGap, c.tmBase * 4.0f / 3.0f + c.tmStep + 0.01f) << c.fDistance;
    }
    wo.Clear();
  }
}

// Close by, the hit needs the target in the cone in space and the fire attack only in the plane: a target
// close above gets fired at on the close timing; one hidden behind another body gets neither.
TEST_F(AttackTest, CloseAboveTheEnemyFiresOnTheCloseTimingAndBehindABodyNeitherAttackComes) {
  struct Case {
    FLOAT3D vPlayer;
    BOOL bBlocked;
    BOOL bFires;
  } acases[] = {{FLOAT3D(0, 2.5f, -1.0f), FALSE, TRUE}, {FLOAT3D(0, 1, -2.9f), TRUE, FALSE}};
  for (const Case &c : acases) {
    SCOPED_TRACE(c.bBlocked);
    NewSolidPlayer(0, c.vPlayer);
    if (c.bBlocked) NewBlocker(FLOAT3D(0, 0, -1.6f));
    CMinimalEnemy *pen = StandingEnemy();
    Run(8.0f);
    ASSERT_NE(pen->m_penEnemy, nullptr);
    EXPECT_TRUE(pen->m_atmHit.empty());
    EXPECT_EQ(pen->m_atmFired.empty(), !c.bFires);
    if (c.bFires) {
      ASSERT_GE(Gaps(pen->m_atmFired).size(), 3u);
      for (TIME tmGap : Gaps(pen->m_atmFired))
        EXPECT_LE(tmGap, 1.0f * 4.0f / 3.0f + 0.25f + 0.01f);
    }
    wo.Clear();
  }
}

TEST_F(AttackTest, ATargetComingCloseIsDecidedOnAtOnce) {
  CEnemyTestPlayer *penPlayer = NewSolidPlayer(0, FLOAT3D(0, 1, -20));
  CMinimalEnemy *pen = StandingEnemy();
  Run(3.0f);
  ASSERT_FALSE(pen->m_atmFired.empty());
  const TIME tmNow = wo.CurrentTime();
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 1, -2), ANGLE3D(0, 0, 0)));
  Run(0.6f);
  ASSERT_FALSE(pen->m_atmHit.empty());
  EXPECT_LE(pen->m_atmHit.front() - tmNow, 0.55f);
}

TEST_F(AttackTest, ATargetOutOfReachIsRecheckedAfterAQuarterSecond) {
  NewSolidPlayer(0, FLOAT3D(0, 1, -80));
  CMinimalEnemy *pen = StandingEnemy();
  Run(3.0f);
  EXPECT_TRUE(pen->m_atmFired.empty());
  EXPECT_TRUE(pen->m_atmHit.empty());
  ASSERT_TRUE(pen->m_penEnemy != nullptr);
  EXPECT_GT(pen->m_fShootTime, wo.CurrentTime() - 0.5f);
  EXPECT_LE(pen->m_fShootTime, wo.CurrentTime() + 0.25f);
}

TEST_F(AttackTest, TheFireAttackLaunchesAProjectileInTheEnemysNameFromTheMuzzle) {
  NewSolidPlayer(0, FLOAT3D(0, 1, -20));
  CMinimalEnemy *pen = StandingEnemy();
  while (pen->m_apenLaunched.empty() && wo.CurrentTime() < 3.0f)
    Run(CTimer::TickQuantum);
  ASSERT_FALSE(pen->m_apenLaunched.empty());
  CProjectile *penProjectile = static_cast<CProjectile *>(pen->m_apenLaunched.front().get());
  ASSERT_TRUE(CEntity::IsOfClass(penProjectile, "Projectile"));
  EXPECT_EQ(penProjectile->m_penLauncher.get(), pen);
  EXPECT_EQ(penProjectile->m_prtType, PRT_WOMAN_FIRE);
  // Launched from 1 m up and 1 m ahead, toward the target's aim spot.
  EXPECT_LT(penProjectile->GetPlacement().pl_PositionVector(3), -0.9f);
}

TEST_F(AttackTest, LockingOnWithNoTimeEndsAtOnceWithRotationStopped) {
  NewSolidPlayer(0, FLOAT3D(0, 1, -20));
  CMinimalEnemy *pen = StandingEnemy();
  Run(0.2f);
  pen->m_fLockOnEnemyTime = 0.0f;
  pen->SetDesiredRotation(ANGLE3D(30, 0, 0));
  pen->Jump(pen->GetStateAt(pen->GetStateCount() - 1), CEnemyBase::StateLockOnEnemy, FALSE, EVoid());
  EXPECT_EQ(pen->en_aDesiredRotationRelative, ANGLE3D(0, 0, 0));
}

// A charge strikes the first live body that touches it in its 60 degree cone, with its damage and a kick
// along its heading, and ends; a touch by a dead body or by one behind passes on and the charge goes on.
TEST_F(AttackTest, AChargeStrikesALiveBodyAheadAndPassesOverTheDeadAndThoseBehind) {
  struct Case {
    FLOAT3D vVictim;
    BOOL bAlive;
    BOOL bStruck;
  } acases[] = {{FLOAT3D(1, 0, -1.5f), TRUE, TRUE},
                {FLOAT3D(0, 0, 1.5f), TRUE, FALSE},
                {FLOAT3D(0, 0, -1.5f), FALSE, FALSE}};
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.vVictim(3) << " " << c.bAlive);
    CMinimalEnemy *penVictim = NewMinimal(c.vVictim);
    Run(0.1f);
    if (!c.bAlive) penVictim->SetFlags(penVictim->GetFlags() & ~ENF_ALIVE);
    penVictim->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, 0);
    CTestEnemy *pen = NewEnemy(FLOAT3D(0, 0, 0));
    pen->m_slStateToCall = CEnemyBase::StateChargeHitEnemy;
    pen->m_fChargeHitDamage = 20.0f;
    pen->m_fChargeHitAngle = 0.0f;
    pen->m_fChargeHitSpeed = 10.0f;
    pen->SendEvent(EDeactivate());
    Deliver();
    ETouch eTouch;
    eTouch.penOther = penVictim;
    pen->SendEvent(eTouch);
    Deliver();
    const FLOAT fDamage = 20.0f * DamageStrength(EIBT_FLESH, DMT_CLOSERANGE);
    EXPECT_FLOAT_EQ(penVictim->GetHealth(), c.bStruck ? 100.0f - fDamage : 100.0f);
    // Kicked ahead, the way the charger heads.
    if (c.bStruck) {
      EXPECT_LT(penVictim->en_vCurrentTranslationAbsolute(3), -5.0f);
    } else {
      EXPECT_EQ(penVictim->en_vCurrentTranslationAbsolute(3), 0.0f);
    }
    // A strike ends the charge's wait for a touch.
    const BOOL bWaiting = pen->GetStateAt(pen->GetStateCount() - 1) == CEnemyBase::StateChargeHitEnemy_01;
    EXPECT_EQ(bWaiting, !c.bStruck);
    wo.Clear();
  }
}

// --- ballistics ---

class BallisticsTest : public MinimalEnemyTest {
protected:
  CMinimalEnemy *pen = nullptr;
  void SetUp() override {
    MinimalEnemyTest::SetUp();
    pen = PlaceMinimal(FLOAT3D(0, 0, 0));
    pen->en_vGravityDir = FLOAT3D(0, -1, 0);
    pen->en_fGravityA = 30.0f;
  }
};

TEST_F(BallisticsTest, APredictedPositionSinksAlongGravityByHalfTheSquaredFlightTimeUnlessLifted) {
  const FLOAT3D vTarget(0, 0, -20);
  const FLOAT3D vStill =
      pen->CalculatePredictedPosition(FLOAT3D(0, 0, 0), vTarget, 20.0f, FLOAT3D(0, 0, 0), -100);
  const FLOAT tm = vStill.Length() / 20.0f;
  EXPECT_NEAR(vStill(2), -tm * tm / 2.0f, 0.03f);
  EXPECT_NEAR(vStill(3), -20.0f, 0.001f);
  const FLOAT3D vLifted =
      pen->CalculatePredictedPosition(FLOAT3D(0, 0, 0), vTarget, 20.0f, FLOAT3D(0, 0, 0), 3);
  EXPECT_EQ(vLifted(2), 3.0f);
  // A moving target is led by its speed times the flight.
  const FLOAT3D vLed =
      pen->CalculatePredictedPosition(FLOAT3D(0, 0, 0), vTarget, 20.0f, FLOAT3D(5, 0, 0), -100);
  EXPECT_NEAR(vLed(1), 5.0f * vLed.Length() / 20.0f, 0.1f);
  // A projectile with no speed never arrives: the target itself.
  EXPECT_EQ(pen->CalculatePredictedPosition(FLOAT3D(0, 0, 0), vTarget, 0.0f, FLOAT3D(5, 0, 0), -100),
            vTarget);
}

TEST_F(BallisticsTest, TheAngularLaunchMeetsAStillTargetOnItsArcWithNoFurtherTurn) {
  struct Case {
    FLOAT3D vTarget;
    FLOAT fShootHeight;
    ANGLE aAngle;
  } acases[] = {
      {FLOAT3D(0, 0, -20), 0.0f, 45.0f},
      {FLOAT3D(10, -5, -10), 1.0f, 30.0f},
      {FLOAT3D(-8, 4, -25), 1.5f, 60.0f},
  };
  for (const Case &c : acases) {
    FLOAT fSpeed = 0.0f;
    FLOAT fHeading = 99.0f;
    pen->CalculateAngularLaunchParams(FLOAT3D(0, 0, 0), c.fShootHeight, c.vTarget, FLOAT3D(0, 0, 0), c.aAngle,
                                      fSpeed, fHeading);
    EXPECT_NEAR(fHeading, 0.0f, 0.001f);
    ASSERT_GT(fSpeed, 0.0f);
    // Along the arc: across the width W in W / (v cos a), rising by v sin a t - G t^2 / 2 from the muzzle.
    const FLOAT fWidth = FLOAT3D(c.vTarget(1), 0, c.vTarget(3)).Length();
    const FLOAT tm = fWidth / (fSpeed * Cos(c.aAngle));
    const FLOAT fRise = c.fShootHeight + fSpeed * Sin(c.aAngle) * tm - 30.0f * tm * tm / 2.0f;
    EXPECT_NEAR(fRise, c.vTarget(2), 0.01f);
  }
}

// Thrown with the speed and the further turn it gives, a projectile lands where a moving target will be when
// it lands, within the target's travel in the tick the solver allows.
TEST_F(BallisticsTest, TheAngularLaunchLeadsAMovingTargetToWhereTheThrowLands) {
  const FLOAT3D vTarget(0, 0, -20);
  const ANGLE aAngle = 45.0f;
  for (const FLOAT3D &vSpeed : {FLOAT3D(5, 0, 0), FLOAT3D(-5, 0, 0), FLOAT3D(0, 0, -5), FLOAT3D(3, 0, 4)}) {
    FLOAT fSpeed = 0.0f;
    FLOAT fHeading = 0.0f;
    pen->CalculateAngularLaunchParams(FLOAT3D(0, 0, 0), 0.0f, vTarget, vSpeed, aAngle, fSpeed, fHeading);
    ASSERT_GT(fSpeed, 0.0f);
    // Facing the target (straight ahead, -z), turned further; a positive heading turns toward -x.
    const FLOAT3D vThrow(-Sin(fHeading), 0, -Cos(fHeading));
    const FLOAT tmLanding = 2.0f * fSpeed * Sin(aAngle) / 30.0f;
    const FLOAT3D vLanding = vThrow * (fSpeed * Cos(aAngle) * tmLanding);
    const FLOAT3D vMet = vTarget + vSpeed * tmLanding;
    EXPECT_LT((vLanding - vMet).Length(), 0.5f) << vSpeed(1) << " " << vSpeed(3);
    EXPECT_GT((vMet - vTarget).Length(), 2.0f);
  }
}

TEST_F(BallisticsTest, ALaunchWithoutAPlaneOrGravityGivesNoSpeedRatherThanNonsense) {
  struct Case {
    FLOAT3D vTarget;
    FLOAT fGravity;
    ANGLE aAngle;
  } acases[] = {
      {FLOAT3D(0, 10, 0), 30.0f, 45.0f},
      {FLOAT3D(0, -10, 0), 30.0f, 45.0f},
      {FLOAT3D(0, 0, -20), 0.0f, 45.0f},
      // Straight up is no throwing angle: it is held short of the vertical.
      {FLOAT3D(0, 0, -20), 30.0f, 90.0f},
  };
  for (const Case &c : acases) {
    pen->en_fGravityA = c.fGravity;
    FLOAT fSpeed = -1.0f;
    FLOAT fHeading = -1.0f;
    pen->CalculateAngularLaunchParams(FLOAT3D(0, 0, 0), 0.0f, c.vTarget, FLOAT3D(0, 0, 0), c.aAngle, fSpeed,
                                      fHeading);
    EXPECT_TRUE(std::isfinite(fSpeed) && std::isfinite(fHeading));
    if (c.aAngle < 90.0f) {
      EXPECT_EQ(fSpeed, 0.0f);
      EXPECT_EQ(fHeading, 0.0f);
    }
  }
}

TEST_F(BallisticsTest, LaunchPlacementsPointAtTheTargetOrStartLevelAndStayFiniteStraightUp) {
  FLOAT3D vOffset(0, 1, 0);
  ANGLE3D aNone(0, 0, 0);
  CPlacement3D pl;
  pen->PreparePropelledProjectile(pl, FLOAT3D(0, 1, -10), vOffset, aNone);
  EXPECT_EQ(pl.pl_PositionVector, FLOAT3D(0, 1, 0));
  EXPECT_NEAR(pl.pl_OrientationAngle(1), 0.0f, 0.01f);
  EXPECT_NEAR(pl.pl_OrientationAngle(2), 0.0f, 0.01f);
  // Propelled toward a target above and ahead pitches up; a free one starts level.
  pen->PreparePropelledProjectile(pl, FLOAT3D(0, 11, -10), vOffset, aNone);
  EXPECT_NEAR(pl.pl_OrientationAngle(2), 45.0f, 0.01f);
  pen->PrepareFreeFlyingProjectile(pl, FLOAT3D(0, 11, -10), vOffset, aNone);
  EXPECT_NEAR(pl.pl_OrientationAngle(2), 0.0f, 0.01f);
  ANGLE3D aPitch(0, 30, 0);
  pen->PrepareFreeFlyingProjectile(pl, FLOAT3D(0, 11, -10), vOffset, aPitch);
  EXPECT_NEAR(pl.pl_OrientationAngle(2), 30.0f, 0.01f);
  for (const FLOAT3D &vTarget : {FLOAT3D(0, 20, 0), FLOAT3D(0, -20, 0)}) {
    pen->PreparePropelledProjectile(pl, vTarget, vOffset, aNone);
    EXPECT_TRUE(std::isfinite(pl.pl_OrientationAngle(1)) && std::isfinite(pl.pl_OrientationAngle(2)));
    EXPECT_NEAR(std::fabs(pl.pl_OrientationAngle(2)), 90.0f, 0.01f);
    pen->PrepareFreeFlyingProjectile(pl, vTarget, vOffset, aNone);
    EXPECT_TRUE(std::isfinite(pl.pl_OrientationAngle(1)) && std::isfinite(pl.pl_OrientationAngle(2)));
  }
}

} // namespace
