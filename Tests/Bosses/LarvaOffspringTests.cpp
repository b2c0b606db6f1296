// The larva's offspring: its guidance step, straight flight without an enemy to home in on, what it passes
// through and what it hits, its damage by the launcher's multiplier, and its explosion.
#include "BossFixture.h"
#include "Support/TestDoubles.h"
#include "bosses/LarvaOffspring.h"
#include "bosses/MechaLarvaBattery.h"
#include "common/ClassNames.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Twister.h"

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Math/Functions.h>
#include <Engine/World/Damage.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace BossTestClasses;

class LarvaOffspringTest : public BossWorldTest {
protected:
  CEntity *Place(CDLLEntityClass *pdec, const FLOAT3D &vPos) {
    return wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), pdec);
  }
  // An enemy that only waits, with the given enemy (none for none).
  CWaitingEnemy *NewEnemy(const FLOAT3D &vPos, CEntity *penEnemy) {
    auto *pen = static_cast<CWaitingEnemy *>(Place(&CWaitingEnemy_DLLClass, vPos));
    pen->m_fStartHealth = 100.0f;
    pen->Initialize();
    pen->m_penEnemy = penEnemy;
    return pen;
  }
  // A body that takes damage as it is dealt.
  CMechaLarvaBattery *NewBody(const FLOAT3D &vPos) {
    auto *pen = static_cast<CMechaLarvaBattery *>(Place(&CMechaLarvaBattery_DLLClass, vPos));
    pen->m_fHealth = 1000.0f;
    pen->Initialize();
    return pen;
  }
  CLarvaOffspring *Launch(CEntity *penLauncher, const FLOAT3D &vPos, ANGLE aHeading = 0.0f) {
    auto *pen = static_cast<CLarvaOffspring *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(aHeading, 0, 0)), &CLarvaOffspring_DLLClass));
    ELaunchLarvaOffspring eLaunch;
    eLaunch.penLauncher = penLauncher;
    pen->Initialize(eLaunch);
    wo.HandleSentEvents();
    return pen;
  }
  void Floor() {
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-500, -1, -500), FLOAT3D(500, 0, 500))));
  }
  // The types of the live basic effects, in creation order.
  std::vector<INDEX> Effects() const {
    std::vector<INDEX> ai;
    for (CEntity *pen : wo.wo_apenEntities) {
      const CBasicEffect *penEffect = VX_AS(CBasicEffect, pen);
      if (penEffect != nullptr && !pen->IsDestroyed()) ai.push_back(penEffect->m_betType);
    }
    return ai;
  }
  static FLOAT3D AtHeading(ANGLE aHeading, FLOAT fDistance) {
    // Heading turns left, toward -x; forward is -z.
    return FLOAT3D(-Sin(aHeading), 0.0f, -Cos(aHeading)) * fDistance;
  }
};

// The first step on a fixed target: forward speed by distance and how far ahead it lies, the turning limit of
// the next step, and the turn: the first step's 275 degrees a second when far off, a wobble when nearly
// ahead.
TEST_F(LarvaOffspringTest, TheGuidanceStepGoesByTheTargetsAngleAndDistance) {
  const struct Case {
    ANGLE aHeading;
    FLOAT fDistance;
    FLOAT fForward;
    FLOAT fNextRotate;
    FLOAT fTurnLow, fTurnHigh;
  } aCases[] = {
      // Ahead: a wobble of up to 90 degrees a second at 50 m.
      {0.0f, 50.0f, 30.0f, 112.5f, -90.0f, 90.0f},
      // 10 off at 300 m: 100 degrees a second and a wobble of up to 360.
      {10.5f, 300.0f, 87.5f, 110.41667f, -260.0f, 460.0f},
      // Far off: the full turn, no wobble.
      {90.5f, 200.0f, 45.0f, 93.75f, 275.0f, 275.0f},
      {-170.5f, 10.0f, 15.833333f, 77.083336f, -275.0f, -275.0f},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.aHeading);
    wo.Clear();
    CEntity *penTarget = Place(&CMovableModelEntity_DLLClass, AtHeading(c.aHeading, c.fDistance));
    CWaitingEnemy *penLauncher = NewEnemy(FLOAT3D(0, 0, 500), penTarget);
    CLarvaOffspring *pen = Launch(penLauncher, FLOAT3D(0, 0, 0));
    EXPECT_EQ(pen->m_penTarget.get(), penTarget);
    EXPECT_NEAR(pen->GetDesiredTranslation()(3), -c.fForward, 1e-3f);
    EXPECT_NEAR(pen->m_aRotateSpeed, c.fNextRotate, 1e-3f);
    EXPECT_GE(pen->GetDesiredRotation()(1), c.fTurnLow);
    EXPECT_LE(pen->GetDesiredRotation()(1), c.fTurnHigh);
    EXPECT_EQ(pen->GetDesiredRotation()(2), 0.0f);
    // The next step turns within the limit the first one set.
    if (Abs(c.aHeading) > 60.0f) {
      const FLOAT fLimit = pen->m_aRotateSpeed;
      Run(0.1f);
      EXPECT_NEAR(Abs(pen->GetDesiredRotation()(1)), fLimit, 1e-3f);
    }
  }
}

// With its aim point on itself there is no direction to steer by: it flies on as launched.
TEST_F(LarvaOffspringTest, AnAimPointOnTheOffspringItselfSkipsTheStep) {
  CEntity *penTarget = Place(&CMovableModelEntity_DLLClass, FLOAT3D(0, 0, 0));
  CLarvaOffspring *pen = Launch(NewEnemy(FLOAT3D(0, 0, 500), penTarget), FLOAT3D(0, 0, 0));
  const FLOAT3D vTranslation = pen->GetDesiredTranslation();
  const ANGLE3D aRotation = pen->GetDesiredRotation();
  EXPECT_EQ(vTranslation, FLOAT3D(0, 0, -30));
  EXPECT_EQ(aRotation, ANGLE3D(0, 0, 0));
  EXPECT_EQ(pen->m_aRotateSpeed, 275.0f);
  Run(0.3f);
  EXPECT_TRUE(std::isfinite(pen->GetPlacement().pl_OrientationAngle(1)));
  EXPECT_TRUE(std::isfinite(pen->GetPlacement().pl_PositionVector(3)));
}

// Launched by something that is not an enemy, or by an enemy without one, it has nothing to home in on: it
// slides straight on for its twelve seconds, then explodes.
TEST_F(LarvaOffspringTest, WithoutAnEnemyToHomeInOnItFliesStraightTwelveSeconds) {
  enum Launcher { PLAYER, ENEMY_WITHOUT_ENEMY };
  for (Launcher l : {PLAYER, ENEMY_WITHOUT_ENEMY}) {
    SCOPED_TRACE(l);
    wo.Clear();
    Floor();
    CEntity *penLauncher = nullptr;
    if (l == PLAYER) {
      penLauncher = Place(&CBossTestPlayer_DLLClass, FLOAT3D(0, 0, 480));
      penLauncher->Initialize();
    } else {
      penLauncher = NewEnemy(FLOAT3D(0, 0, 480), nullptr);
    }
    CEntityPointer pen = Launch(penLauncher, FLOAT3D(0, 0.5f, 0));
    auto *penOffspring = static_cast<CLarvaOffspring *>(pen.get());
    EXPECT_EQ(penOffspring->m_penTarget, nullptr);
    Run(11.9f);
    ASSERT_FALSE(pen->IsDestroyed());
    EXPECT_EQ(pen->GetPlacement().pl_OrientationAngle(1), 0.0f);
    EXPECT_NEAR(pen->GetPlacement().pl_PositionVector(1), 0.0f, 1e-3f);
    EXPECT_LT(pen->GetPlacement().pl_PositionVector(3), -300.0f);
    Run(0.15f);
    EXPECT_TRUE(pen->IsDestroyed());
    const std::vector<INDEX> aiEffects = Effects();
    EXPECT_EQ(std::count(aiEffects.begin(), aiEffects.end(), BET_ROCKET), 1);
  }
}

// Its launcher is spared for its first second; other offspring and twisters never are hit; anything else is.
TEST_F(LarvaOffspringTest, WhatItPassesThroughAndWhatItHits) {
  enum Other { LAUNCHER, OFFSPRING, TWISTER, BODY };
  const struct Case {
    const char *strWhat;
    Other oOther;
    TIME tmAt;
    bool bHit;
  } aCases[] = {
      {"its launcher in the first second", LAUNCHER, 0.5f, false},
      {"its launcher later", LAUNCHER, 1.5f, true},
      {"another offspring", OFFSPRING, 1.5f, false},
      {"a twister", TWISTER, 1.5f, false},
      {"a body", BODY, 0.5f, true},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    Floor();
    CWaitingEnemy *penLauncher = NewEnemy(FLOAT3D(0, 0, 100), nullptr);
    CEntity *penOther = penLauncher;
    if (c.oOther == OFFSPRING) penOther = Place(&CLarvaOffspring_DLLClass, FLOAT3D(0, 0, 50));
    if (c.oOther == TWISTER) penOther = Place(&CTwister_DLLClass, FLOAT3D(0, 0, 50));
    if (c.oOther == BODY) penOther = NewEnemy(FLOAT3D(0, 0, 50), nullptr);
    CEntityPointer pen = Launch(penLauncher, FLOAT3D(0, 0.5f, 0));
    Run(c.tmAt);
    EPass ePass;
    ePass.penOther = penOther;
    Send(pen.get(), ePass);
    EXPECT_EQ(pen->IsDestroyed(), c.bHit);
    if (c.oOther == LAUNCHER || c.oOther == BODY) {
      EXPECT_EQ(static_cast<CLiveEntity *>(penOther)->GetHealth() < 100.0f, c.bHit);
    }
  }
}

// Flying into a body it deals ten, times four from a player under the damage power-up.
TEST_F(LarvaOffspringTest, ItsTouchDamageGoesByTheLaunchersMultiplier) {
  for (bool bBoosted : {false, true}) {
    SCOPED_TRACE(bBoosted);
    wo.Clear();
    Floor();
    auto *penPlayer = static_cast<CBossTestPlayer *>(Place(&CBossTestPlayer_DLLClass, FLOAT3D(0, 0, 400)));
    penPlayer->Initialize();
    if (bBoosted) penPlayer->m_tmDamageBoostUntil = 100.0f;
    CMechaLarvaBattery *penBody = NewBody(FLOAT3D(0, 0, -10));
    CEntityPointer pen = Launch(penPlayer, FLOAT3D(0, 0.5f, 0));
    Run(1.0f);
    EXPECT_TRUE(pen->IsDestroyed());
    EXPECT_FLOAT_EQ(penBody->GetHealth(), bBoosted ? 960.0f : 990.0f);
  }
}

// Shot down it explodes at once: the blast, debris and smoke, and on a wall within reach a stain, a shock
// wave and the plane effect; in the open nothing more.
TEST_F(LarvaOffspringTest, ShotDownItExplodesMarkingAWallNearby) {
  for (bool bWall : {false, true}) {
    SCOPED_TRACE(bWall);
    wo.Clear();
    if (bWall) wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(2, -10, -10), FLOAT3D(3, 10, 10))));
    CEntityPointer pen = Launch(nullptr, FLOAT3D(0, 0, 0));
    pen->InflictDirectDamage(pen.get(), nullptr, DMT_BULLET, 9.0f, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -1));
    wo.HandleSentEvents();
    EXPECT_FALSE(pen->IsDestroyed());
    pen->InflictDirectDamage(pen.get(), nullptr, DMT_BULLET, 1.0f, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -1));
    wo.HandleSentEvents();
    EXPECT_TRUE(pen->IsDestroyed());
    const std::vector<INDEX> aiOpen = {BET_ROCKET, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE};
    std::vector<INDEX> aiExpected = aiOpen;
    if (bWall) aiExpected.insert(aiExpected.end(), {BET_EXPLOSIONSTAIN, BET_SHOCKWAVE, BET_ROCKET_PLANE});
    EXPECT_EQ(Effects(), aiExpected);
  }
}

} // namespace
