// Guided flight: homing on a moving target, flying straight without one, the fast kind's grazing touches and
// the big beast projectile's burst near its target; steering that stays defined where the aim is not.
#include "ProjectileFixture.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/World.h>

#include <cmath>

using namespace ImpactTestClasses;
using namespace ProjectileTestClasses;

namespace {

// Both vectors are indexed from 1, so the loop covers x, y, z and the three angles in one pass.
// NaN and infinity both fail, so a single bad component is enough to return false.
bool IsFinite(const CPlacement3D &pl) {
  for (INDEX i = 1; i <= 3; i++) {
    if (!std::isfinite(pl.pl_PositionVector(i)) || !std::isfinite(pl.pl_OrientationAngle(i))) return false;
  }
  return true;
}

// The launcher of the fixture gives the projectile no target, so the test sets one by hand. The
// prey starts at x = 15 and moves 5 m/s further out, reaching x = 35 after 4 s. A projectile that
// did not steer would stay at x = 0.
TEST_F(ProjectileTest, AGuidedProjectileHomesOnAMovingTargetWithOrWithoutABodyDescription) {
  for (const EntityInfo *pei : {&_eiFlesh, (const EntityInfo *)nullptr}) {
    SCOPED_TRACE(pei != nullptr);
    // Off to the side, running further aside.
    CBody *penPrey = AddBody(FLOAT3D(15, 0, -40), pei);
    penPrey->SetDesiredTranslation(FLOAT3D(5, 0, 0));
    penPrey->en_vCurrentTranslationAbsolute = FLOAT3D(5, 0, 0);
    CProjectile *pen = LaunchAt(PRT_BEAST_PROJECTILE, FLOAT3D(0, 1, 0));
    // The counted pointer keeps the object readable after the projectile has destroyed itself.
    CEntityPointer penKeep(pen);
    pen->m_penTarget = penPrey;
    RunFor(4.0f);
    // The direct hit; the pieces it splits into do no damage.
    EXPECT_FLOAT_EQ(penPrey->TotalDamage(), 10.0f);
    EXPECT_GT(pen->GetPlacement().pl_PositionVector(1), 10.0f);
    pen->Destroy();
    penPrey->Destroy();
    RunFor(0.1f);
  }
}

// The set-up table gives this type 60 m/s and 10 s of flight. At 9.9 s it has covered about 594 m,
// well past the 500 m asked for, and at 10.2 s its time has run out.
TEST_F(ProjectileTest, AGuidedProjectileWithoutATargetFliesStraightUntilItsTimeIsUp) {
  CProjectile *pen = LaunchAt(PRT_BEAST_PROJECTILE, FLOAT3D(0, 1, 0));
  CEntityPointer penKeep(pen);
  RunTo(9.9f);
  EXPECT_NEAR(pen->GetPlacement().pl_PositionVector(1), 0.0f, 1e-3f);
  EXPECT_NEAR(pen->GetPlacement().pl_PositionVector(2), 1.0f, 1e-3f);
  EXPECT_LT(pen->GetPlacement().pl_PositionVector(3), -500.0f);
  EXPECT_FALSE(pen->IsDestroyed());
  RunTo(10.2f);
  EXPECT_TRUE(pen->IsDestroyed());
}

TEST_F(ProjectileTest, SteeringAtATargetWhereTheProjectileStandsChangesNothing) {
  // One type for each guided way of moving: plain, fast and sliding.
  for (ProjectileType prt : {PRT_BEAST_PROJECTILE, PRT_BEAST_BIG_PROJECTILE, PRT_LARVA_TAIL_PROJECTILE}) {
    SCOPED_TRACE(ProjectileType_enum.NameForValue(prt));
    CProjectile *pen = LaunchAt(prt, FLOAT3D(0, 100, 0));
    CEntityPointer penKeep(pen);
    // Something that collides with nothing, held where the projectile is at each step.
    CBody *penGhost = AddBody(FLOAT3D(0, 100, 0), nullptr);
    penGhost->SetCollisionFlags(0);
    pen->m_penTarget = penGhost;
    for (INDEX i = 0; i < 10; i++) {
      // The projectile moves on in each step, so the target is put back on it before the next one.
      // The direction to aim along then has no length, and dividing by that length would give NaN
      // in the placement or the speed.
      penGhost->SetPlacement(pen->GetPlacement());
      RunFor(0.05f);
    }
    EXPECT_TRUE(IsFinite(pen->GetPlacement()));
    EXPECT_TRUE(std::isfinite(pen->GetDesiredTranslation().Length()));
    pen->Destroy();
    penGhost->Destroy();
  }
}

TEST_F(ProjectileTest, TheFastKindHitsAWallHeadOnButNotWhenItGrazesIt) {
  struct Case {
    const char *strWhat;
    ANGLE aHeading;
    bool bHit;
  };
  for (const Case &c : {Case{"head-on", 0.0f, true}, Case{"grazing", 82.0f, false}}) {
    SCOPED_TRACE(c.strWhat);
    AddWall(FLOATaabbox3D(FLOAT3D(-100, -10, -12), FLOAT3D(100, 10, -10)));
    CProjectile *pen = Launch(PRT_DEMON_FIREBALL, CPlacement3D(FLOAT3D(0, 1, -4), ANGLE3D(c.aHeading, 0, 0)));
    CEntityPointer penKeep(pen);
    RunFor(0.3f);
    EXPECT_EQ(pen->IsDestroyed(), c.bHit);
    pen->Destroy();
    // Without this the second case would run with the first case's wall still in the world.
    wo.ClearGeometry();
  }
}

// The loop lasts at most 5 s, half of the type's 10 s flight time, so a projectile that is gone by
// then did not just run out of time.
TEST_F(ProjectileTest, ABigBeastProjectileNearItsTargetBurstsWithinOneAndAHalfSeconds) {
  // Out of its way: it never touches the target, it only comes near.
  CBody *penPrey = AddBody(FLOAT3D(0, 12, -30), nullptr);
  penPrey->SetCollisionFlags(0);
  CProjectile *pen = LaunchAt(PRT_BEAST_BIG_PROJECTILE, FLOAT3D(0, 1, 0));
  CEntityPointer penKeep(pen);
  pen->m_penTarget = penPrey;
  TIME tmNear = -1.0f;
  for (INDEX i = 0; i < 100 && !pen->IsDestroyed(); i++) {
    RunFor(0.05f);
    // Only the first step under 20 m is kept; the negative start value means "not yet near". The
    // two begin about 32 m apart.
    if (tmNear < 0.0f && DistanceTo(pen, penPrey) < 20.0f) tmNear = wo.CurrentTime();
  }
  ASSERT_GE(tmNear, 0.0f);
  EXPECT_TRUE(pen->IsDestroyed());
  // The loop stops at the burst, so the current time is the burst's, to within a step. The extra
  // 0.15 s allows for three steps of 0.05 s.
  EXPECT_LE(wo.CurrentTime(), tmNear + 1.5f + 0.15f);
}

// The target is 29 m higher, so steering in pitch would show at once in the second angle. The last
// check asks for a turn in heading, or a projectile that does not steer at all would pass.
TEST_F(ProjectileTest, TheLarvaTailTurnsInHeadingOnly) {
  CBody *penPrey = AddBody(FLOAT3D(10, 30, -30), nullptr);
  penPrey->SetCollisionFlags(0);
  CProjectile *pen = LaunchAt(PRT_LARVA_TAIL_PROJECTILE, FLOAT3D(0, 100, 0));
  CEntityPointer penKeep(pen);
  pen->SetPlacement(CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D(0, 0, 0)));
  pen->m_penTarget = penPrey;
  for (INDEX i = 0; i < 10; i++) {
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(pen->GetDesiredRotation()(2), 0.0f);
  }
  EXPECT_NE(pen->GetDesiredRotation()(1), 0.0f);
}

} // namespace
