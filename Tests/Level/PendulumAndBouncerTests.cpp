// Pendulums swinging by their step, pushed by triggers and damage, and jump pads: what JumpFromBouncer hands
// the engine, what it refuses, and a player thrown onto a ledge.
#include "LevelFixture.h"
#include "common/ClassNames.h"
#include "common/Global.h"
#include "level/Bouncer.h"
#include "level/Pendulum.h"

#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Timer.h>

#include <vector>

namespace {

using namespace LevelTestClasses;

const FLOATaabbox3D _boxBlade(FLOAT3D(-0.2f, -4, -1), FLOAT3D(0.2f, 0, 1));

class PendulumTest : public LevelTest {
protected:
  CPendulum *NewPendulum(const CPlacement3D &pl = CPlacement3D(FLOAT3D(0, 10, 0), ANGLE3D())) {
    CPendulum *pen = static_cast<CPendulum *>(wo.CreateEntity_t(pl, CTFileName("Classes\\Pendulum.ecl")));
    pen->Initialize();
    wo.AddBrush(CBrush::BoxFaces(_boxBlade), pen);
    return pen;
  }
  static ANGLE Banking(const CEntity *pen) { return pen->GetPlacement().pl_OrientationAngle(3); }
};

// w = speed x damp - banking x pull; past the maximum angle an outward w is cut to 0.
TEST_F(PendulumTest, TheSwingStepDampsPullsAndCutsPastTheMaximum) {
  struct Case {
    FLOAT fSpeed;
    ANGLE aBanking;
    FLOAT fDamp, fPull;
    FLOAT fAfter;
  };
  const Case ac[] = {
      {10, 0, 0.9f, 1, 9},    {10, 20, 0.9f, 1, -11},   {0, -30, 0.9f, 1, 30},
      {100, 61, 0.9f, 1, 0},  {5, 61, 0.9f, 1, -56.5f}, {-100, -61, 0.9f, 1, 0},
      {100, 59, 0.9f, 1, 31}, {10, 30, 1, 0, 10},       {10, 70, 1, 0, 0},
  };
  CPendulum *pen = NewPendulum();
  for (const Case &c : ac) {
    SCOPED_TRACE(testing::Message() << c.fSpeed << " at " << c.aBanking);
    pen->m_fSpeed = c.fSpeed;
    pen->m_fDampFactor = c.fDamp;
    pen->m_fPendulumFactor = c.fPull;
    pen->SetPlacement(CPlacement3D(FLOAT3D(0, 10, 0), ANGLE3D(0, 0, c.aBanking)));
    pen->PostMoving();
    EXPECT_NEAR(pen->m_fSpeed, c.fAfter, 1e-4f);
    EXPECT_NEAR(pen->en_aDesiredRotationRelative(3), c.fAfter, 1e-4f);
  }
}

// A trigger pushes it by "Impulse on trigger"; left alone it swings back and forth ever less; a damp factor
// of 1 or more does not carry it far past the maximum angle.
TEST_F(PendulumTest, ATriggeredPendulumSwingsWithinItsMaximumAngle) {
  struct Case {
    FLOAT fDamp, fPull;
  };
  for (const Case &c : {Case{0.9f, 1}, Case{1, 0}, Case{1, 1}, Case{1.2f, 1}}) {
    SCOPED_TRACE(testing::Message() << c.fDamp << " " << c.fPull);
    CPendulum *pen = NewPendulum();
    pen->m_fDampFactor = c.fDamp;
    pen->m_fPendulumFactor = c.fPull;
    pen->m_fTriggerImpulse = 200;
    Send(pen, ETrigger());
    EXPECT_EQ(pen->m_fSpeed, 200.0f);
    ANGLE aMost = 0;
    bool bBack = false;
    for (INDEX i = 0; i < 400; i++) {
      wo.RunTicks(1);
      aMost = Max(aMost, Abs(Banking(pen)));
      bBack = bBack || Banking(pen) < 0;
    }
    EXPECT_GT(aMost, 5.0f);
    EXPECT_LT(aMost, 180.0f);
    EXPECT_EQ(bBack, c.fPull > 0);
    wo.Clear();
  }
}

// Damage along its side pushes it by amount x "Damage impulse factor"; along its facing not at all; from the
// other side backward. A push swings it also when it was never triggered and stood off the movers.
TEST_F(PendulumTest, DamagePushesByTheSideItStrikes) {
  struct Case {
    ANGLE aFrom;
    FLOAT fPush;
  };
  for (const Case &c : {Case{-90, 1}, Case{0, 0}, Case{90, -1}, Case{180, 0}}) {
    SCOPED_TRACE(c.aFrom);
    CPendulum *pen = NewPendulum(CPlacement3D(FLOAT3D(0, 10, 0), ANGLE3D(30, 0, 0)));
    pen->SetFlags(pen->GetFlags() | ENF_OFFMOVERS);
    FLOAT3D vDirection;
    AnglesToDirectionVector(ANGLE3D(30 + c.aFrom, 0, 0), vDirection);
    pen->ReceiveDamage(nullptr, DMT_EXPLOSION, 100, FLOAT3D(0, 8, 0), vDirection);
    EXPECT_NEAR(pen->m_fSpeed, c.fPush, 1e-5f);
    EXPECT_NEAR(pen->en_aDesiredRotationRelative(3), c.fPush, 1e-5f);
    EXPECT_EQ(pen->GetFlags() & ENF_OFFMOVERS, 0u);
    wo.RunTicks(5);
    if (c.fPush != 0) {
      EXPECT_NE(Banking(pen), 0.0f);
    }
    EXPECT_EQ(pen->GetHealth(), 0.0f);
    wo.Clear();
  }
}

TEST_F(PendulumTest, ADeactivatedPendulumIgnoresPushesButSwingsOn) {
  CPendulum *pen = NewPendulum();
  Send(pen, ETrigger());
  wo.RunTicks(3);
  Send(pen, EDeactivate());
  const FLOAT fSpeed = pen->m_fSpeed;
  Send(pen, ETrigger());
  pen->ReceiveDamage(nullptr, DMT_EXPLOSION, 1000, FLOAT3D(0, 8, 0), pen->GetHeadingDirection(-90));
  EXPECT_EQ(pen->m_fSpeed, fSpeed);
  const ANGLE aBefore = Banking(pen);
  wo.RunTicks(3);
  EXPECT_NE(Banking(pen), aBefore);
  Send(pen, EActivate());
  const FLOAT fSpeedActive = pen->m_fSpeed;
  Send(pen, ETrigger());
  EXPECT_EQ(pen->m_fSpeed, fSpeedActive + 10.0f);
}

class BouncerTest : public LevelTest {
protected:
  CBouncer *NewBouncer(const FLOAT3D &v = FLOAT3D(), const FLOATaabbox3D &box = FLOATaabbox3D()) {
    CBouncer *pen = static_cast<CBouncer *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D()), CTFileName("Classes\\Bouncer.ecl")));
    pen->Initialize();
    if (!box.IsEmpty()) wo.AddBrush(CBrush::BoxFaces(box), pen);
    return pen;
  }
  // A movable model standing on the bouncer, moving at the speed.
  CLevelMonster *Standing(CBouncer *penOn, const FLOAT3D &vSpeed) {
    CLevelMonster *pen = NewMonster(FLOAT3D(0, 5, 0));
    pen->SetPhysicsFlags(pen->GetPhysicsFlags() | EPF_MOVABLE);
    pen->en_penReference = penOn;
    pen->en_vCurrentTranslationAbsolute = vSpeed;
    return pen;
  }
};

// The jump the engine is given: the speed along the direction becomes "Speed", the body's own speed is kept
// split by the multipliers (the parallel one negated), limited to "Max exit speed", with "Control time".
TEST_F(BouncerTest, TheJumpTakesTheBouncersValuesInTheirOrder) {
  struct Case {
    ANGLE3D aDirection;
    FLOAT fParallel, fNormal, fMaxExit;
    FLOAT3D vExpected;
  };
  const Case ac[] = {
      // The defaults: straight up at 20, the fall kept, the run dropped (-0).
      {ANGLE3D(0, 90, 0), 0, 1, 200, FLOAT3D(0, 16, 0)},
      {ANGLE3D(0, 90, 0), 0.5f, 2, 200, FLOAT3D(-1.5f, 12, 0)},
      {ANGLE3D(0, 90, 0), 0, 1, 2, FLOAT3D(0, 18, 0)},
      // Forward (-z): the run across it is what the parallel multiplier takes.
      {ANGLE3D(0, 0, 0), -1, 0, 200, FLOAT3D(3, -4, -20)},
  };
  for (const Case &c : ac) {
    SCOPED_TRACE(testing::Message() << c.fParallel << " " << c.fNormal << " " << c.fMaxExit);
    CBouncer *pbo = NewBouncer();
    pbo->m_aDirection = c.aDirection;
    pbo->m_fParallelMultiplier = c.fParallel;
    pbo->m_fNormalMultiplier = c.fNormal;
    pbo->m_fMaxExitSpeed = c.fMaxExit;
    pbo->m_tmControl = 2.5f;
    CLevelMonster *pen = Standing(pbo, FLOAT3D(3, -4, 0));
    JumpFromBouncer(pen, pbo);
    const FLOAT3D v = pen->en_vCurrentTranslationAbsolute;
    for (INDEX i = 1; i <= 3; i++)
      EXPECT_NEAR(v(i), c.vExpected(i), 1e-4f) << i;
    EXPECT_EQ(pen->en_tmFakeJumpControlUntil, wo.CurrentTime() + 2.5f);
    EXPECT_EQ(pen->en_penReference.get(), nullptr);
    wo.Clear();
  }
}

TEST_F(BouncerTest, OnlyAMovableModelThatStandsOnSomethingIsThrown) {
  enum Refusal { NOT_A_MODEL, NOT_MOVABLE, ON_NOTHING, NOT_A_BOUNCER };
  for (Refusal r : {NOT_A_MODEL, NOT_MOVABLE, ON_NOTHING, NOT_A_BOUNCER}) {
    SCOPED_TRACE(r);
    CBouncer *pbo = NewBouncer();
    CLevelMonster *pen = Standing(pbo, FLOAT3D(1, 0, 0));
    if (r == NOT_A_MODEL) pen->en_RenderType = RT_VOID;
    if (r == NOT_MOVABLE) pen->SetPhysicsFlags(pen->GetPhysicsFlags() & ~EPF_MOVABLE);
    if (r == ON_NOTHING) pen->en_penReference = nullptr;
    JumpFromBouncer(pen, r == NOT_A_BOUNCER ? static_cast<CEntity *>(NewReceiver(FLOAT3D())) : pbo);
    EXPECT_EQ(pen->en_vCurrentTranslationAbsolute, FLOAT3D(1, 0, 0));
    EXPECT_LT(pen->en_tmFakeJumpControlUntil, 0.0f);
    wo.Clear();
  }
  // A receiver carries the movable flag without being a movable entity: nothing is given to it.
  CBouncer *pbo = NewBouncer();
  CLevelReceiver *penStill = NewReceiver(FLOAT3D());
  penStill->en_RenderType = RT_MODEL;
  penStill->SetPhysicsFlags(EPF_MOVABLE);
  JumpFromBouncer(penStill, pbo);
  JumpFromBouncer(nullptr, pbo);
}

// A bouncer made before the multipliers starts with a normal multiplier of 0, whatever it held.
TEST_F(BouncerTest, ABouncerWithoutItsMultipliersSetTakesNoNormalComponent) {
  CBouncer *pbo =
      static_cast<CBouncer *>(wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Bouncer.ecl")));
  pbo->m_bEntityMultipliersSet = FALSE;
  pbo->m_fNormalMultiplier = 0.7f;
  pbo->Initialize();
  EXPECT_EQ(pbo->m_fNormalMultiplier, 0.0f);
  EXPECT_TRUE(pbo->m_bEntityMultipliersSet);
  CBouncer *pboNew = NewBouncer();
  EXPECT_EQ(pboNew->m_fNormalMultiplier, 1.0f);
}

// A player dropping onto a pad is thrown up and forward onto a ledge.
TEST_F(BouncerTest, APlayerLandingOnAPadIsThrownOntoTheLedge) {
  Floor();
  CBouncer *pbo = NewBouncer(FLOAT3D(0, 0, -3), FLOATaabbox3D(FLOAT3D(-1, 0, -1), FLOAT3D(1, 0.1f, 1)));
  pbo->m_aDirection = ANGLE3D(0, 60, 0);
  pbo->m_tmControl = 1;
  // The ledge: 3 m up, beyond the pad.
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-5, 0, -20), FLOAT3D(5, 3, -9))));
  CPlayer *pen = NewPlayer(0, FLOAT3D(0, 4, -3));
  FLOAT fHighest = 0;
  bool bThrown = false;
  for (INDEX i = 0; i < 80; i++) {
    wo.RunTicks(1);
    fHighest = Max(fHighest, pen->GetPlacement().pl_PositionVector(2));
    bThrown = bThrown || pen->en_tmFakeJumpControlUntil > 0;
  }
  EXPECT_TRUE(bThrown);
  EXPECT_GT(fHighest, 3.0f);
  EXPECT_NEAR(pen->GetPlacement().pl_PositionVector(2), 3.0f, 0.05f);
  EXPECT_LT(pen->GetPlacement().pl_PositionVector(3), -9.0f);
}

} // namespace
