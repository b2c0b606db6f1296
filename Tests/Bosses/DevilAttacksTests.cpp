// The final boss's attacks: the choice by attack power, the weapons' geometry and turns, the laser volley and
// its cone, the lava gun's pitch, the electricity beam, the fire breath, the close hit, the run speeds, and a
// command that ends an attack midway.
#include "BossFixture.h"
#include "common/EngineFlags.h"
#include "projectiles/Projectile.h"
#include "world_fx/Effector.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Base/Console.h>
#include <Engine/Math/Functions.h>
#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace {

constexpr FLOAT Tick = CTimer::TickQuantum;

// The attack procedures by the first and last of their state ids.
struct AttackRange {
  SLONG ar_slFirst, ar_slLast;
};
const AttackRange Attacks[] = {
    {CDevil::StateLaserAttack, CDevil::StateLaserAttack_14},
    {CDevil::StateRocketAttack, CDevil::StateRocketAttack_14},
    {CDevil::StateLavaBombAttack, CDevil::StateLavaBombAttack_14},
    {CDevil::StateElectricityAttack, CDevil::StateElectricityAttack_17},
    {CDevil::StateFireBreathAttack, CDevil::StateFireBreathAttack_14},
};

::testing::AssertionResult Near(const FLOAT3D &v, const FLOAT3D &vWanted, FLOAT fTolerance = 0.01f) {
  if ((v - vWanted).Length() <= fTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << v(1) << ", " << v(2) << ", " << v(3) << ") is not ("
                                       << vWanted(1) << ", " << vWanted(2) << ", " << vWanted(3) << ")";
}

class DevilAttacksTest : public DevilTest {
protected:
  // A boss that waits for its trigger takes no part in anything, so a test runs its attack procedures on top
  // of that wait; their return reaches the wait, which lets it pass. Facing -z at the origin.
  CDevil *IdleDevil(const CPlacement3D &pl = CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0))) {
    auto *pen = static_cast<CDevil *>(wo.CreateEntity_t(pl, &CDevil_DLLClass));
    pen->Initialize();
    Run(0.2f);
    return pen;
  }
  void CallOnTop(CDevil *pen, SLONG slProcedure) {
    pen->Call(pen->GetStateAt(pen->GetStateCount() - 1), slProcedure, FALSE, EVoid());
    wo.HandleSentEvents();
  }
  // The attack procedure running in the boss, 0 for none.
  static SLONG RunningAttack(const CDevil &en) {
    for (INDEX i = 0; i < en.GetStateCount(); i++) {
      for (const AttackRange &ar : Attacks) {
        if (en.GetStateAt(i) >= ar.ar_slFirst && en.GetStateAt(i) <= ar.ar_slLast) return ar.ar_slFirst;
      }
    }
    return 0;
  }
  // Whether a state of the procedure from slFirst to slLast stands in the stack.
  static BOOL Runs(const CDevil &en, SLONG slFirst, SLONG slLast) {
    for (INDEX i = 0; i < en.GetStateCount(); i++) {
      if (en.GetStateAt(i) >= slFirst && en.GetStateAt(i) <= slLast) return TRUE;
    }
    return FALSE;
  }
  // Ticks until the procedures above the idle boss's wait have returned, at most tmMost.
  void RunUntilIdle(CDevil *pen, TIME tmMost = 20.0f) {
    const TIME tmEnd = wo.CurrentTime() + tmMost;
    while (pen->GetStateCount() > 1 && wo.CurrentTime() < tmEnd)
      wo.Tick();
  }
  // A body with a box and health to lose, for the boss to aim at or to hurt.
  CLiveEntity *Body(const FLOAT3D &v) {
    auto *pen = static_cast<CLiveEntity *>(
        wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), &CLiveEntity_DLLClass));
    pen->SetHealth(5000.0f);
    pen->SetCollisionFlags(ECF_ENEMY_BODY);
    pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
    return pen;
  }
  static CAttachmentModelObject &Weapon(CDevil *pen, INDEX iWeapon) {
    CAttachmentModelObject *pamo = pen->GetModelObject()->GetAttachmentModel(iWeapon);
    EXPECT_NE(pamo, nullptr);
    return *pamo;
  }
  static ANGLE3D &WeaponAngles(CDevil *pen, INDEX iWeapon) {
    return Weapon(pen, iWeapon).amo_plRelative.pl_OrientationAngle;
  }
  // Ticks on, handing each projectile of the type to the check in the tick it appears, until the boss is
  // idle again.
  INDEX RunCollecting(CDevil *pen, ProjectileType prt, const std::function<void(CProjectile &)> &pCheck = {},
                      const std::function<void()> &pEachTick = {}) {
    std::set<ULONG> setSeen;
    INDEX ctShots = 0;
    const TIME tmEnd = wo.CurrentTime() + 30.0f;
    while (pen->GetStateCount() > 1 && wo.CurrentTime() < tmEnd) {
      wo.Tick();
      for (CEntity *penAny : wo.wo_apenEntities) {
        CProjectile *penShot = VX_AS(CProjectile, penAny);
        if (penShot == nullptr || penShot->m_prtType != prt || !setSeen.insert(penShot->en_ulID).second)
          continue;
        ctShots++;
        if (pCheck) pCheck(*penShot);
      }
      if (pEachTick) pEachTick();
    }
    return ctShots;
  }
  // The angle in degrees between a projectile's facing and the line from it to a point.
  static FLOAT DegreesOff(const CProjectile &en, const FLOAT3D &vTo) {
    FLOAT3D vFacing;
    AnglesToDirectionVector(en.GetPlacement().pl_OrientationAngle, vFacing);
    const FLOAT3D vLine = FLOAT3D(vTo - en.GetPlacement().pl_PositionVector).SafeNormalize();
    return ACos(Clamp(vFacing % vLine, -1.0f, 1.0f));
  }
};

// --- the choice of attack ---

// Each power makes its volley, its pause stretch and the base's pause between attacks; an attack starts.
TEST_F(DevilAttacksTest, FireSetsTheVolleyThePausesAndTheFireTimeByPower) {
  const struct Case {
    DevilAttackPower dap;
    INDEX ctVolley;
    FLOAT fFireTime, fPauseStretcher;
  } acCases[] = {
      {DAP_LOW_POWER_ATTACK, 2, 5.0f, 1.0f},
      {DAP_MEDIUM_POWER_ATTACK, 3, 0.1f, 0.5f},
      {DAP_FULL_POWER_ATTACK, 4, 0.1f, 0.1f},
      {DAP_NOT_ATTACKING, 0, 10.0f, 1.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.dap);
    wo.Clear();
    CDevil *pen = IdleDevil();
    pen->m_dapAttackPower = c.dap;
    // No walk pause is due.
    pen->m_fLastWalkTime = wo.CurrentTime();
    pen->m_iToFireProjectiles = 99;
    CallOnTop(pen, CDevil::StateFire);
    EXPECT_EQ(pen->m_iToFireProjectiles, c.ctVolley);
    EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, c.fFireTime);
    EXPECT_FLOAT_EQ(pen->m_fPauseStretcher, c.fPauseStretcher);
    EXPECT_NE(RunningAttack(*pen), 0);
  }
}

// Hunting the player it roars instead of attacking, once in ten seconds; at medium power it skips an attack
// to walk, once in twelve seconds for six.
TEST_F(DevilAttacksTest, FireRoarsWhileHuntingAndPausesForAWalkAtMediumPower) {
  enum Outcome { ROAR, NOTHING, WALK_PAUSE, ATTACK };
  const struct Case {
    const char *strWhat;
    DevilAttackPower dap;
    TIME tmSinceAngry, tmSinceWalkMark;
    Outcome oOutcome;
  } acCases[] = {
      {"hunting, last roar 10.5 s ago", DAP_PLAYER_HUNT, 10.5f, 100.0f, ROAR},
      {"hunting, last roar 9.5 s ago", DAP_PLAYER_HUNT, 9.5f, 100.0f, NOTHING},
      {"medium, walk mark 6.5 s ago", DAP_MEDIUM_POWER_ATTACK, 100.0f, 6.5f, WALK_PAUSE},
      {"medium, walk mark 5.5 s ago", DAP_MEDIUM_POWER_ATTACK, 100.0f, 5.5f, ATTACK},
      // The mark of a walk pause lies six seconds ahead: the next pause comes twelve seconds later at the
      // earliest.
      {"medium, walk mark ahead", DAP_MEDIUM_POWER_ATTACK, 100.0f, -5.0f, ATTACK},
      {"low power walks no pause", DAP_LOW_POWER_ATTACK, 100.0f, 100.0f, ATTACK},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    CDevil *pen = IdleDevil();
    const TIME tmNow = wo.CurrentTime();
    pen->m_dapAttackPower = c.dap;
    pen->m_tmLastAngry = tmNow - c.tmSinceAngry;
    pen->m_fLastWalkTime = tmNow - c.tmSinceWalkMark;
    CallOnTop(pen, CDevil::StateFire);
    EXPECT_EQ(Runs(*pen, CDevil::StateRoar, CDevil::StateRoar_06), c.oOutcome == ROAR);
    EXPECT_EQ(RunningAttack(*pen) != 0, c.oOutcome == ATTACK);
    switch (c.oOutcome) {
    case ROAR:
      EXPECT_FLOAT_EQ(pen->m_tmLastAngry, tmNow);
      EXPECT_GE(pen->m_fAttackFireTime, 7.5f);
      EXPECT_LT(pen->m_fAttackFireTime, 12.5f);
      break;
    case NOTHING:
      EXPECT_EQ(pen->GetStateCount(), 1);
      EXPECT_FLOAT_EQ(pen->m_tmLastAngry, tmNow - c.tmSinceAngry);
      EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, 10.0f);
      break;
    case WALK_PAUSE:
      EXPECT_EQ(pen->GetStateCount(), 1);
      EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, 6.0f);
      EXPECT_FLOAT_EQ(pen->m_fLastWalkTime, tmNow + 6.0f);
      break;
    case ATTACK:
      EXPECT_FLOAT_EQ(pen->m_fLastWalkTime, tmNow - c.tmSinceWalkMark);
      break;
    }
    EXPECT_EQ(pen->m_iToFireProjectiles, c.oOutcome == ATTACK ? (c.dap == DAP_LOW_POWER_ATTACK ? 2 : 3) : 0);
  }
}

// Draw after draw (the world's seed fixes them): all five attacks with the upper weapons, only the lava
// bombs, the laser and the breath without.
TEST_F(DevilAttacksTest, WithoutTheUpperWeaponsOnlyTheLowerAttacksAreDrawn) {
  for (BOOL bUpper : {FALSE, TRUE}) {
    SCOPED_TRACE(bUpper);
    wo.Clear();
    wo.SetSeed(3);
    CDevil *pen = IdleDevil();
    pen->m_bHasUpperWeapons = bUpper;
    pen->m_dapAttackPower = DAP_NOT_ATTACKING;
    std::set<SLONG> setDrawn;
    for (INDEX iDraw = 0; iDraw < 30; iDraw++) {
      CallOnTop(pen, CDevil::StateFire);
      setDrawn.insert(RunningAttack(*pen));
      RunUntilIdle(pen);
      ASSERT_EQ(pen->GetStateCount(), 1);
    }
    const std::set<SLONG> setLower = {CDevil::StateLavaBombAttack, CDevil::StateLaserAttack,
                                      CDevil::StateFireBreathAttack};
    std::set<SLONG> setAll = setLower;
    setAll.insert({CDevil::StateRocketAttack, CDevil::StateElectricityAttack});
    EXPECT_EQ(setDrawn, bUpper ? setAll : setLower);
    // Not attacking, each drawn attack raises, aims and rests its weapon but fires nothing.
    for (CEntity *penAny : wo.wo_apenEntities)
      EXPECT_EQ(VX_AS(CProjectile, penAny), nullptr);
  }
}

// --- weapon geometry ---

// The muzzle of an attachment at rest and turned, worked by hand from the pivot and muzzle offsets (fifty
// model units to the unit): a heading of 90 turns the offset's -z to -x, a pitch of 30 raises it.
TEST_F(DevilAttacksTest, TheMuzzleTurnsWithItsAttachmentAndTheBoss) {
  const struct Case {
    const char *strWhat;
    INDEX iWeapon;
    ANGLE3D aWeapon;
    CPlacement3D plBoss;
    FLOAT3D vPivot, vMuzzle, vMuzzleAbsolute;
  } acCases[] = {
      {"laser at rest", 0, ANGLE3D(0, 0, 0), CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)),
       FLOAT3D(31.813f, 56.9205f, -1.6531f), FLOAT3D(32.67585f, 50.7629f, -13.2645f),
       FLOAT3D(32.67585f, 50.7629f, -13.2645f)},
      {"laser turned left", 0, ANGLE3D(90, 0, 0), CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)),
       FLOAT3D(31.813f, 56.9205f, -1.6531f), FLOAT3D(20.2016f, 50.7629f, -2.51595f),
       FLOAT3D(20.2016f, 50.7629f, -2.51595f)},
      {"projectile gun raised", 1, ANGLE3D(0, 30, 0), CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)),
       FLOAT3D(-35.1772f, 56.291f, -16.4917f), FLOAT3D(-33.3821f, 66.129814f, -33.582139f),
       FLOAT3D(-33.3821f, 66.129814f, -33.582139f)},
      {"laser at rest, boss turned about", 0, ANGLE3D(0, 0, 0),
       CPlacement3D(FLOAT3D(100, 0, 50), ANGLE3D(180, 0, 0)), FLOAT3D(31.813f, 56.9205f, -1.6531f),
       FLOAT3D(32.67585f, 50.7629f, -13.2645f), FLOAT3D(67.32415f, 50.7629f, 63.2645f)},
      {"no such attachment", 7, ANGLE3D(0, 0, 0), CPlacement3D(FLOAT3D(100, 0, 50), ANGLE3D(180, 0, 0)),
       FLOAT3D(0, 0, 0), FLOAT3D(0, 0, 0), FLOAT3D(100, 0, 50)},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    CDevil *pen = IdleDevil(c.plBoss);
    pen->AttachLowerWeapons();
    pen->AttachUpperWeapons();
    pen->m_iWeaponAttachment = c.iWeapon;
    if (c.iWeapon < 4) WeaponAngles(pen, c.iWeapon) = c.aWeapon;
    EXPECT_TRUE(Near(pen->WeaponPivot(), c.vPivot));
    EXPECT_TRUE(Near(pen->MuzzlePosition(), c.vMuzzle));
    EXPECT_TRUE(Near(pen->MuzzlePositionAbsolute(), c.vMuzzleAbsolute));
  }
}

// The aim turns the weapon in even steps onto the target as seen from its pivot, taking its time to the tick,
// from wherever it stood; the rest takes it back to zero in a quarter of a second. The lava gun pitches by
// the distance instead: 30 degrees down at the boss's feet, 20 up from 250 units on.
TEST_F(DevilAttacksTest, TheAimReachesItsAnglesInItsTimeAndTheRestReturnsToZero) {
  const FLOAT3D vLaserPivot(31.813f, 56.9205f, -1.6531f);
  const FLOAT3D vGunPivot(-35.1772f, 56.291f, -16.4917f);
  // Heading turns toward -x from -z; pitch up from the horizontal.
  auto HeadingTo = [](const FLOAT3D &vFrom, const FLOAT3D &vTo) {
    return ANGLE(std::atan2(-(vTo(1) - vFrom(1)), -(vTo(3) - vFrom(3))) * 180.0 / PI);
  };
  auto PitchTo = [](const FLOAT3D &vFrom, const FLOAT3D &vTo) {
    const FLOAT3D v = vTo - vFrom;
    return ANGLE(std::atan2(v(2), std::sqrt(v(1) * v(1) + v(3) * v(3))) * 180.0 / PI);
  };
  const struct Case {
    const char *strWhat;
    INDEX iWeapon;
    FLOAT3D vTarget;
    ANGLE3D aFrom;
    TIME tmAdjust;
    ANGLE aHeading, aPitch;
  } acCases[] = {
      {"laser, ahead", 0, FLOAT3D(0, 0, -200), ANGLE3D(0, 0, 0), 0.25f,
       HeadingTo(vLaserPivot, FLOAT3D(0, 0, -200)), PitchTo(vLaserPivot, FLOAT3D(0, 0, -200))},
      {"laser, from a turn the other way", 0, FLOAT3D(-80, 30, -120), ANGLE3D(-40, 10, 0), 0.45f,
       HeadingTo(vLaserPivot, FLOAT3D(-80, 30, -120)), PitchTo(vLaserPivot, FLOAT3D(-80, 30, -120))},
      {"lava gun at the feet", 1, FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), 0.5f,
       HeadingTo(vGunPivot, FLOAT3D(0, 0, 0)), -30.0f},
      {"lava gun halfway", 1, FLOAT3D(0, 0, -125), ANGLE3D(0, 0, 0), 0.5f,
       HeadingTo(vGunPivot, FLOAT3D(0, 0, -125)), -5.0f},
      {"lava gun at 250", 1, FLOAT3D(0, 0, -250), ANGLE3D(0, 0, 0), 0.5f,
       HeadingTo(vGunPivot, FLOAT3D(0, 0, -250)), 20.0f},
      {"lava gun far off", 1, FLOAT3D(0, 0, -400), ANGLE3D(0, 0, 0), 0.45f,
       HeadingTo(vGunPivot, FLOAT3D(0, 0, -400)), 20.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    CDevil *pen = IdleDevil();
    pen->AttachLowerWeapons();
    pen->m_penEnemy = Body(c.vTarget);
    pen->m_iWeaponAttachment = c.iWeapon;
    pen->m_fAdjustWeaponTime = c.tmAdjust;
    ANGLE3D &aWeapon = WeaponAngles(pen, c.iWeapon);
    aWeapon = c.aFrom;
    const INDEX ctSteps = INDEX(std::lround(c.tmAdjust / Tick));
    CallOnTop(pen, CDevil::StateAimWeapon);
    for (INDEX iStep = 1; iStep <= ctSteps; iStep++) {
      EXPECT_EQ(pen->GetStateCount(), 2) << iStep;
      EXPECT_NEAR(aWeapon(1), c.aFrom(1) + (c.aHeading - c.aFrom(1)) * iStep / ctSteps, 0.01f) << iStep;
      EXPECT_NEAR(aWeapon(2), c.aFrom(2) + (c.aPitch - c.aFrom(2)) * iStep / ctSteps, 0.01f) << iStep;
      wo.Tick();
    }
    EXPECT_EQ(pen->GetStateCount(), 1);
    EXPECT_NEAR(aWeapon(1), c.aHeading, 0.01f);
    EXPECT_NEAR(aWeapon(2), c.aPitch, 0.01f);

    CallOnTop(pen, CDevil::StateRestWeapon);
    Run(0.25f);
    EXPECT_EQ(pen->GetStateCount(), 1);
    EXPECT_NEAR(aWeapon(1), 0.0f, 0.01f);
    EXPECT_NEAR(aWeapon(2), 0.0f, 0.01f);
  }
}

// A weapon turned far round to one side, aimed at a target just past the back on the other: it turns the
// short way, through the back, not the long way round through the front.
TEST_F(DevilAttacksTest, TheAimTurnsTheShortWayRound) {
  CDevil *pen = IdleDevil();
  pen->AttachLowerWeapons();
  const FLOAT3D vPivot(31.813f, 56.9205f, -1.6531f);
  // At a heading of -160 from the pivot, level with it.
  pen->m_penEnemy = Body(vPivot + FLOAT3D(Sin(160.0f), 0.0f, -Cos(160.0f)) * 100.0f);
  pen->m_iWeaponAttachment = CDevil::WEAPON_LASER;
  pen->m_fAdjustWeaponTime = 0.25f;
  ANGLE3D &aWeapon = WeaponAngles(pen, CDevil::WEAPON_LASER);
  aWeapon = ANGLE3D(170, 0, 0);
  CallOnTop(pen, CDevil::StateAimWeapon);
  EXPECT_NEAR(aWeapon(1), 176.0f, 0.01f);
  Run(0.25f);
  EXPECT_EQ(pen->GetStateCount(), 1);
  EXPECT_NEAR(NormalizeAngle(aWeapon(1)), -160.0f, 0.01f);
  EXPECT_NEAR(aWeapon(2), 0.0f, 0.01f);
}

// --- the laser volley ---

// A target standing still: every shot of the volley is fired at the target itself, whatever lead it takes,
// from the muzzle, with only the small random pitch offset.
TEST_F(DevilAttacksTest, EveryLaserShotAtATargetStandingStillAimsAtIt) {
  Floor();
  CDevil *pen = IdleDevil();
  pen->AttachLowerWeapons();
  CLiveEntity *penTarget = Body(FLOAT3D(-20, 0, -150));
  pen->m_penEnemy = penTarget;
  pen->m_iToFireProjectiles = 1;
  pen->m_fPauseStretcher = 1.0f;
  wo.wo_bLogSounds = true;
  _pConsole->Clear();
  CallOnTop(pen, CDevil::StateLaserAttack);
  const INDEX ctShots = RunCollecting(pen, PRT_DEVIL_LASER, [&](CProjectile &enShot) {
    EXPECT_LT(DegreesOff(enShot, penTarget->GetPlacement().pl_PositionVector), 0.6f);
    EXPECT_EQ(enShot.m_penLauncher.get(), pen);
  });
  EXPECT_EQ(ctShots, 10);
  EXPECT_EQ(_pConsole->CountLinesWith("Sounds\\Laser.wav"), 10);
  // The weapon is back at rest.
  EXPECT_NEAR(WeaponAngles(pen, CDevil::WEAPON_LASER)(1), 0.0f, 0.01f);
}

// At low power a volley is twenty shots; a target that leaves the cone of 30 degrees ends it after the shot
// that finds it gone, and one already beyond it is shot at once.
TEST_F(DevilAttacksTest, ALaserVolleyEndsWhenItsTargetLeavesTheCone) {
  const struct Case {
    const char *strWhat;
    FLOAT3D vStart;
    BOOL bLeavesAfterFirstShot;
    INDEX ctShots;
  } acCases[] = {
      {"stays ahead", FLOAT3D(0, 0, -150), FALSE, 20},
      {"steps aside after the first shot", FLOAT3D(0, 0, -150), TRUE, 2},
      {"40 degrees off from the start", FLOAT3D(-96.4f, 0, -114.9f), FALSE, 1},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    Floor();
    CDevil *pen = IdleDevil();
    pen->AttachLowerWeapons();
    CLiveEntity *penTarget = Body(c.vStart);
    pen->m_penEnemy = penTarget;
    pen->m_iToFireProjectiles = 2;
    pen->m_fPauseStretcher = 1.0f;
    CallOnTop(pen, CDevil::StateLaserAttack);
    const INDEX ctShots = RunCollecting(pen, PRT_DEVIL_LASER, [&](CProjectile &) {
      if (c.bLeavesAfterFirstShot)
        penTarget->Teleport(CPlacement3D(FLOAT3D(150, 0, 0), ANGLE3D(0, 0, 0)), FALSE);
    });
    EXPECT_EQ(ctShots, c.ctShots);
    EXPECT_EQ(pen->GetStateCount(), 1);
  }
}

// --- the electricity beam ---

// The beam hurts the first thing its ray meets, a hundred a second for its three quarters of a second: a body
// that stands between boss and target takes it all, the target none. A target that walks out of it is trailed
// at ten units a second, and is hurt no more. The beam's end throws sparks as it burns.
TEST_F(DevilAttacksTest, TheBeamHurtsWhatItMeetsFirstAndTrailsAMovingTarget) {
  for (BOOL bMoves : {FALSE, TRUE}) {
    SCOPED_TRACE(bMoves);
    wo.Clear();
    Floor();
    CDevil *pen = IdleDevil();
    pen->AttachUpperWeapons();
    CLiveEntity *penTarget = Body(FLOAT3D(0, 0, -200));
    CLiveEntity *penBetween = nullptr;
    pen->m_penEnemy = penTarget;
    pen->m_iToFireProjectiles = 1;
    CallOnTop(pen, CDevil::StateElectricityAttack);
    std::vector<FLOAT3D> avBeamEnds;
    FLOAT3D vStart(0, 0, 0);
    const TIME tmEnd = wo.CurrentTime() + 10.0f;
    while (pen->GetStateCount() > 1 && wo.CurrentTime() < tmEnd) {
      wo.Tick();
      // The beam's line is fixed as the build-up starts: a body steps onto it then.
      if (!bMoves && penBetween == nullptr && pen->m_vBeamSource.Length() > 0.0f) {
        const FLOAT3D vMiddle = (pen->m_vBeamSource + pen->m_vBeamTarget) / 2.0f;
        penBetween = Body(vMiddle - FLOAT3D(0, 0.9f, 0));
      }
      if (pen->m_bRenderBeam) {
        if (avBeamEnds.empty()) {
          vStart = pen->m_vBeamTarget;
          if (bMoves) penTarget->Teleport(CPlacement3D(FLOAT3D(20, 0, -200), ANGLE3D(0, 0, 0)), FALSE);
        }
        avBeamEnds.push_back(pen->m_vBeamTarget);
      }
    }
    EXPECT_EQ(pen->GetStateCount(), 1);
    ASSERT_EQ(avBeamEnds.size(), 15U);
    EXPECT_FALSE(pen->m_bRenderBeam);
    if (bMoves) {
      // Hit once, in the first tick, before it stepped aside.
      EXPECT_FLOAT_EQ(penTarget->GetHealth(), 4995.0f);
      for (size_t i = 0; i < avBeamEnds.size(); i++)
        EXPECT_TRUE(Near(avBeamEnds[i], vStart + FLOAT3D(0.5f * i, 0, 0), 0.001f)) << i;
    } else {
      EXPECT_FLOAT_EQ(penTarget->GetHealth(), 5000.0f);
      ASSERT_NE(penBetween, nullptr);
      EXPECT_NEAR(penBetween->GetHealth(), 5000.0f - 75.0f, 0.01f);
    }
    INDEX ctSparks = 0;
    for (CEntity *penAny : wo.wo_apenEntities) {
      const CEffector *penEffector = VX_AS(CEffector, penAny);
      if (penEffector != nullptr && penEffector->m_eType == EFT_HIT_GROUND) ctSparks++;
    }
    // Every eighth to fourth of a second, from the first tick on.
    EXPECT_GE(ctSparks, 3);
    EXPECT_LE(ctSparks, 6);
  }
}

// --- the fire breath ---

// Four guided shots from the mouth, turned off the line to the target in the weaving pattern (10 cos 60n
// degrees of heading, -20 sin 30n of pitch), whatever the cone; the breath's particles run from the start of
// the shots to their end, from the mouth to below the target. Each shot is looked at as it leaves, before its
// guidance turns it: the test ends each pause itself.
TEST_F(DevilAttacksTest, TheBreathWeavesItsShotsAroundTheTarget) {
  Floor();
  CDevil *pen = IdleDevil();
  CLiveEntity *penTarget = Body(FLOAT3D(-100, 0, -100));
  pen->m_penEnemy = penTarget;
  pen->m_iToFireProjectiles = 4;
  const FLOAT3D vMouth = FLOAT3D(0.035866f, 1.4f, -0.792264f) * 50.0f;
  const ANGLE3D aaWanted[] = {ANGLE3D(10, 0, 0), ANGLE3D(5, -10, 0), ANGLE3D(-5, -17.3205f, 0),
                              ANGLE3D(-10, -20, 0)};
  std::vector<ANGLE3D> aaShots;
  std::set<ULONG> setSeen;
  CallOnTop(pen, CDevil::StateFireBreathAttack);
  const TIME tmEnd = wo.CurrentTime() + 20.0f;
  while (pen->GetStateCount() > 1 && wo.CurrentTime() < tmEnd) {
    if (pen->GetStateAt(pen->GetStateCount() - 1) != CDevil::StateFireBreathAttack_08) {
      wo.Tick();
      continue;
    }
    EXPECT_FLOAT_EQ(pen->m_tmFireBreathStop, CDevil::EffectOff);
    Send(pen, ETimer());
    for (CEntity *penAny : wo.wo_apenEntities) {
      CProjectile *penShot = VX_AS(CProjectile, penAny);
      if (penShot == nullptr || penShot->m_prtType != PRT_DEVIL_GUIDED_PROJECTILE ||
          !setSeen.insert(penShot->en_ulID).second)
        continue;
      // Seen from the mouth, looking at the target.
      CPlacement3D plLine(vMouth, ANGLE3D(0, 0, 0));
      DirectionVectorToAnglesNoSnap(penTarget->GetPlacement().pl_PositionVector - vMouth,
                                    plLine.pl_OrientationAngle);
      CPlacement3D plShot = penShot->GetPlacement();
      EXPECT_TRUE(Near(plShot.pl_PositionVector, vMouth));
      plShot.AbsoluteToRelative(plLine);
      aaShots.push_back(plShot.pl_OrientationAngle);
    }
  }
  EXPECT_EQ(pen->GetStateCount(), 1);
  ASSERT_EQ(aaShots.size(), 4U);
  for (size_t i = 0; i < aaShots.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(aaShots[i](1), aaWanted[i](1), 0.01f);
    EXPECT_NEAR(aaShots[i](2), aaWanted[i](2), 0.01f);
  }
  EXPECT_LT(pen->m_tmFireBreathStart, pen->m_tmFireBreathStop);
  EXPECT_LT(pen->m_tmFireBreathStop, wo.CurrentTime());
  EXPECT_TRUE(Near(pen->m_vFireBreathSource, vMouth));
  EXPECT_TRUE(Near(pen->m_vFireBreathTarget, FLOAT3D(-100, -20, -100)));
  EXPECT_FALSE(pen->m_soFootR.IsPlaying());
}

// --- the close hit ---

// The fist comes down 1.4 s after the hit's sound: the screen shakes from the boss, a target within the close
// distance takes 1000 where it stands, and whatever is under the fist 1000 more.
TEST_F(DevilAttacksTest, TheCloseHitShakesAndHurtsTheTargetAndWhatIsUnderTheFist) {
  const FLOAT3D vFist = FLOAT3D(-0.149021f, 0.084463f, -0.294425f) * 50.0f;
  const struct Case {
    const char *strWhat;
    FLOAT3D vTarget;
    FLOAT fTargetHealth;
  } acCases[] = {
      {"target near", FLOAT3D(0, 0, -40), 4000.0f},
      {"target under the fist", vFist, 3000.0f},
      {"target beyond the close distance", FLOAT3D(0, 0, -60), 5000.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    LoadWorldText_t(wo,
                    "entity \"WorldSettingsController\"\n  name \"wsc\"\n  start\nend\n"
                    "entity \"Background Viewer\"\n  \"World settings controller\" = @wsc\n  start\nend\n",
                    "devil.world");
    auto *penWsc = VX_AS(CWorldSettingsController, wo.GetEntityWithName("wsc"));
    CDevil *pen = IdleDevil();
    CLiveEntity *penTarget = Body(c.vTarget);
    CLiveEntity *penBystander = Body(FLOAT3D(0, 0, 40));
    pen->m_penEnemy = penTarget;
    penWsc->m_tmShakeStarted = -100.0f;
    wo.wo_bLogSounds = true;
    _pConsole->Clear();
    CallOnTop(pen, CDevil::StateHit);
    TIME tmSound = -1.0f, tmHurt = -1.0f;
    const TIME tmEnd = wo.CurrentTime() + 10.0f;
    while (pen->GetStateCount() > 1 && wo.CurrentTime() < tmEnd) {
      if (tmSound < 0.0f && _pConsole->CountLinesWith("Sounds\\AttackClose.wav") > 0)
        tmSound = wo.CurrentTime();
      if (tmHurt < 0.0f && penWsc->m_tmShakeStarted > 0.0f) tmHurt = wo.CurrentTime();
      wo.Tick();
    }
    EXPECT_EQ(pen->GetStateCount(), 1);
    ASSERT_GT(tmSound, 0.0f);
    EXPECT_NEAR(tmHurt - tmSound, 1.4f, 0.001f);
    EXPECT_FLOAT_EQ(penWsc->m_tmShakeStarted, tmHurt);
    EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityB, 12.5f);
    EXPECT_FLOAT_EQ(penTarget->GetHealth(), c.fTargetHealth);
    EXPECT_FLOAT_EQ(penBystander->GetHealth(), 5000.0f);
  }
}

// --- the run speeds ---

TEST_F(DevilAttacksTest, TheRunSpeedsGrowWithTheDistanceToTheTarget) {
  const struct Case {
    FLOAT fDistance, fSpeed;
  } acCases[] = {{30, 6}, {75, 6}, {137.5f, 10}, {200, 14}, {500, 14}};
  CDevil *pen = IdleDevil();
  _pShell->SetINDEX("cht_bDebugFinalBoss", 1);
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.fDistance);
    pen->m_penEnemy = Body(FLOAT3D(0, 0, -c.fDistance));
    _pConsole->Clear();
    pen->SetSpeedsToDesiredPosition(FLOAT3D(0, 0, -c.fDistance), c.fDistance, TRUE);
    EXPECT_FLOAT_EQ(pen->m_fAttackRunSpeed, c.fSpeed);
    EXPECT_FLOAT_EQ(pen->m_fCloseRunSpeed, c.fSpeed);
    CTString strLine;
    strLine.PrintF("Enm dist:%g, Speed=%g\n", c.fDistance, c.fSpeed);
    EXPECT_EQ(_pConsole->con_strLog.str_String, strLine.str_String);
  }
  // Without a target the speeds stay.
  pen->m_penEnemy = nullptr;
  pen->SetSpeedsToDesiredPosition(FLOAT3D(0, 0, -10), 10.0f, FALSE);
  EXPECT_FLOAT_EQ(pen->m_fAttackRunSpeed, 14.0f);
}

// --- an attack ended from the event loop ---

// A command that starts a procedure ends the running attack: the weapon keeps its angles until the next aim,
// the breath stops with its sound. An order to stop attacking midway leaves the attack to run on without a
// target, and it ends its volley.
TEST_F(DevilAttacksTest, ACommandMidwayEndsTheAttack) {
  enum Midway { LASER_VOLLEY, BREATH };
  const struct Case {
    const char *strWhat;
    Midway mWhat;
    DevilCommandType dcCommand;
    BOOL bEnds;
  } acCases[] = {
      {"next action mid-volley", LASER_VOLLEY, DC_FORCE_ACTION, TRUE},
      {"next action mid-breath", BREATH, DC_FORCE_ACTION, TRUE},
      {"stop attacking mid-volley", LASER_VOLLEY, DC_STOP_ATTACK, FALSE},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    Floor();
    NewPlayer(FLOAT3D(0, 0, -150));
    CDevilMarker *penMarker = NewMarker(FLOAT3D(0, 0, 100), DAT_WAIT);
    CDevil *pen = NewDevil();
    Run(0.2f);
    Send(pen, ETrigger());
    Send(pen, Command(DC_STOP_MOVING));
    Run(0.5f);
    ASSERT_EQ(pen->m_penEnemy.get(), wo.GetPlayerEntity(0));
    pen->AttachLowerWeapons();
    pen->m_iToFireProjectiles = 4;
    CallOnTop(pen, c.mWhat == LASER_VOLLEY ? CDevil::StateLaserAttack : CDevil::StateFireBreathAttack);
    // Into the volley, or into the breath's shots.
    const TIME tmEnd = wo.CurrentTime() + 10.0f;
    while (wo.CurrentTime() < tmEnd && pen->m_iFiredProjectiles < 2)
      wo.Tick();
    ASSERT_EQ(pen->m_iFiredProjectiles, 2);
    const ANGLE3D aAimed = WeaponAngles(pen, CDevil::WEAPON_LASER);
    if (c.mWhat == LASER_VOLLEY) {
      ASSERT_GT(std::fabs(aAimed(1)) + std::fabs(aAimed(2)), 1.0f);
    }
    auto NewestLaser = [&] {
      ULONG ulNewest = 0;
      for (CEntity *penAny : wo.wo_apenEntities) {
        const CProjectile *penShot = VX_AS(CProjectile, penAny);
        if (penShot != nullptr && penShot->m_prtType == PRT_DEVIL_LASER)
          ulNewest = Max(ulNewest, penAny->en_ulID);
      }
      return ulNewest;
    };
    const ULONG ulLaserBefore = NewestLaser();
    Send(pen, Command(c.dcCommand, penMarker));
    const TIME tmCommand = wo.CurrentTime();
    EXPECT_EQ(RunningAttack(*pen) == 0, c.bEnds);
    Run(1.0f);
    EXPECT_EQ(RunningAttack(*pen), 0);
    if (c.bEnds) {
      // The script walks again above the event loop.
      ASSERT_GE(pen->GetStateCount(), 2);
      EXPECT_GE(pen->GetStateAt(1), SLONG(CDevil::StateDestroyCity));
      EXPECT_LE(pen->GetStateAt(1), SLONG(CDevil::StateDestroyCity_05));
      EXPECT_TRUE(Near(WeaponAngles(pen, CDevil::WEAPON_LASER), aAimed, 0.0f));
    } else {
      // Without a target the next step finds it gone and ends the volley, shooting nothing.
      EXPECT_EQ(pen->m_penEnemy, nullptr);
      EXPECT_EQ(NewestLaser(), ulLaserBefore);
    }
    if (c.mWhat == BREATH) {
      EXPECT_FLOAT_EQ(pen->m_tmFireBreathStop, tmCommand);
      EXPECT_FALSE(pen->m_soFootR.IsPlaying());
    }
  }
}

} // namespace
