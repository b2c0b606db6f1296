// The twister and its spinners, the boss flare and the water drop, in a world of bodies that keep their
// damage.
#include "ProjectileFixture.h"
#include "Support/PlayerArena.h"
#include "projectiles/DevilProjectile.h"
#include "projectiles/Spinner.h"
#include "projectiles/Twister.h"
#include "projectiles/Water.h"

#include <Engine/Base/Console.h>

#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/ModelObject.h>

#include <cmath>
#include <string>

using namespace ProjectileTestClasses;

namespace {

// Puts twisters, flares and water drops into a test world and checks whom they hurt, whom they
// spare and when they end. Most tests build an entity with a factory helper, then hand it a pass
// or touch event directly, so a contact needs no real collision and no time goes by. The results
// are read from the damage lists of the bodies, from the console log for players, and from the
// spinner attached to a caught entity. A twister has to be run until it wanders before it catches
// anything. Lifetimes are checked by running the world to just before and just after the expected
// moment.
const EntityInfo _eiHeavy = {EIBT_FLESH, 100.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};

} // namespace

namespace {

class SpecialProjectileTest : public ProjectileTest {
protected:
  // The library's player in slot 0, its damage logged.
  CPlayer *JoinPlayer(const FLOAT3D &vAt) {
    CPlayer *pen = JoinPlayerAt(wo, 0, vAt);
    // DamageTo counts lines of the damage log, so a hit on the player before this flag is set
    // would go uncounted.
    wo.wo_bLogDamage = true;
    return pen;
  }
  // The damage the player was dealt, as the world logs it.
  INDEX DamageTo(const CPlayer *pen) const {
    const std::string &strLog = _pConsole->con_strLog.str_String;
    // The text on both sides of the number keeps player 1 from also matching player 12.
    const std::string strTo = " to Player " + std::to_string(pen->en_ulID) + " from ";
    INDEX ct = 0;
    // Each search starts one character past the last match, or the loop would find the same line
    // forever. The count covers the whole log, so it adds up over a test.
    for (size_t i = strLog.find(strTo); i != std::string::npos; i = strLog.find(strTo, i + 1))
      ct++;
    return ct;
  }
  // The flag is added to those the body already has. Without it a twister passes the body over,
  // even with the same mass of 100, as the still body in a later test shows.
  CBody *AddMovable(const FLOAT3D &vAt) {
    CBody *pen = AddBody(vAt, &_eiHeavy);
    pen->SetPhysicsFlags(pen->GetPhysicsFlags() | EPF_MOVABLE);
    return pen;
  }
  // The twister comes back initialized but still growing in, so a pass sent straight away catches
  // nothing. Call UntilWandering first.
  CTwister *NewTwister(const FLOAT3D &vAt, FLOAT fSize = 1.0f, TIME tmLife = 20.0f, INDEX iDirection = 1) {
    CTwister *pen =
        static_cast<CTwister *>(wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D()), &CTwister_DLLClass));
    ETwister eInit;
    eInit.penOwner = penLauncher;
    eInit.fSize = fSize;
    eInit.tmLifeTime = tmLife;
    eInit.iSpinDirection = iDirection;
    eInit.bGrowIn = TRUE;
    eInit.bMovesFreely = FALSE;
    pen->Initialize(eInit);
    return pen;
  }
  // Runs until the twister wanders.
  void UntilWandering(CTwister *pen) {
    // The newest state is the last on the stack. The limit of 200 ticks keeps a twister that never
    // wanders from hanging the test; the helper then returns without failing, and the checks that
    // follow have to show it.
    for (INDEX i = 0; i < 200 && pen->GetStateAt(pen->GetStateCount() - 1) != CTwister::StateMain_05; i++)
      wo.Tick();
  }
  void Pass(CEntity *pen, CEntity *penOther) {
    EPass ePass;
    ePass.penOther = penOther;
    pen->SendEvent(ePass);
    // Sending only queues the event. Handling the queue here lets the caller check the effect on
    // its next line, without a tick.
    wo.HandleSentEvents();
  }
  void Touch(CEntity *pen, CEntity *penOther) {
    ETouch eTouch;
    eTouch.penOther = penOther;
    pen->SendEvent(eTouch);
    wo.HandleSentEvents();
  }
  // Gives null when the entity has no spinner, which the tests use to tell that it was not caught.
  static CSpinner *SpinnerOf(CEntity *pen) {
    return static_cast<CSpinner *>(pen->GetChildOfClass("Spinner"));
  }
};

// --- twister ---

TEST_F(SpecialProjectileTest, TwisterCatchesEachKindItsOwnWay) {
  CTwister *penTwister = NewTwister(FLOAT3D(0, 0, 0), 4.0f, 20.0f, -1);
  UntilWandering(penTwister);
  CBody *penBody = AddMovable(FLOAT3D(5, 0, 0));
  CPlayer *penPlayer = JoinPlayer(FLOAT3D(-5, 0, 0));
  ASSERT_NE(penPlayer, nullptr);
  CProjectile *penGrenade = LaunchAt(PRT_GRENADE, FLOAT3D(0, 5, 5));
  CProjectile *penRocket = LaunchAt(PRT_ROCKET, FLOAT3D(0, 5, -5));
  // The two spin numbers are compared only for entries outside player mode, so the zeros in the
  // player's row are placeholders and not expectations.
  struct Case {
    CEntity *pen;
    FLOAT fSpin;
    TIME tmSpin;
    BOOL bPlayerMode;
  };
  // The twister turns one way; what it catches spins the other.
  const Case acCases[] = {
      {penBody, 180.0f, 0.5f, FALSE},
      {penGrenade, 250.0f, 2.5f, FALSE},
      {penRocket, 180.0f, 1.5f, FALSE},
      {penPlayer, 0.0f, 0.0f, TRUE},
  };
  for (const Case &c : acCases) {
    const TIME tmNow = wo.CurrentTime();
    Pass(penTwister, c.pen);
    CSpinner *penSpinner = SpinnerOf(c.pen);
    ASSERT_NE(penSpinner, nullptr) << c.pen->GetClass()->dec_strName;
    EXPECT_EQ(penSpinner->m_bPlayerMode, c.bPlayerMode);
    if (c.bPlayerMode) {
      // The player's spin may end anywhere from 1.4 to 1.9 seconds after the catch, but immunity
      // fills up the rest of three seconds: a spin of 1.4 leaves 1.6, one of 1.9 leaves 1.1.
      EXPECT_GE(penSpinner->m_tmEndTime - tmNow, 1.4f - 0.001f);
      EXPECT_LE(penSpinner->m_tmEndTime - tmNow, 1.9f + 0.001f);
      EXPECT_NEAR(penSpinner->m_tmEndTime + penSpinner->m_tmImmunityTime - tmNow, 3.0f, 0.001f);
    } else {
      EXPECT_EQ(penSpinner->m_aSpinSpeed(1), c.fSpin);
      EXPECT_NEAR(penSpinner->m_tmEndTime - tmNow, c.tmSpin, 0.001f);
    }
  }
  EXPECT_EQ(penBody->m_afDamage, std::vector<FLOAT>{2.0f});
  EXPECT_EQ(penBody->m_adtTypes, std::vector<DamageType>{DMT_IMPACT});
}

TEST_F(SpecialProjectileTest, TwisterPassesOverWhatItMayNotCatch) {
  CTwister *penTwister = NewTwister(FLOAT3D(0, 0, 0));
  CTwister *penOther = NewTwister(FLOAT3D(10, 0, 0));
  CBody *penEarly = AddMovable(FLOAT3D(5, 0, 0));
  Pass(penTwister, penEarly);
  EXPECT_EQ(SpinnerOf(penEarly), nullptr) << "not during the grow-in";
  UntilWandering(penTwister);
  UntilWandering(penOther);
  CProjectile *penWind = LaunchAt(PRT_AIRELEMENTAL_WIND, FLOAT3D(0, 5, 5));
  CBody *penStill = AddBody(FLOAT3D(-5, 0, 0), &_eiHeavy);
  // The casts give the list a single element type. The three are a wind projectile, another
  // twister and a body without the movable flag.
  for (CEntity *pen : {(CEntity *)penWind, (CEntity *)penOther, (CEntity *)penStill}) {
    Pass(penTwister, pen);
    EXPECT_EQ(SpinnerOf(pen), nullptr) << pen->GetClass()->dec_strName;
  }
  // A body one twister spins, another leaves alone.
  Pass(penTwister, penEarly);
  Pass(penOther, penEarly);
  // One entry after three passes: the one during the grow-in and the one from the second twister
  // both left no damage.
  EXPECT_EQ(penEarly->m_afDamage.size(), 1u);
}

TEST_F(SpecialProjectileTest, PlayerStaysImmuneForThreeSecondsAndIsNotTurned) {
  CTwister *penTwister = NewTwister(FLOAT3D(0, 0, 0));
  UntilWandering(penTwister);
  CPlayer *penPlayer = JoinPlayer(FLOAT3D(5, 0, 0));
  ASSERT_NE(penPlayer, nullptr);
  Pass(penTwister, penPlayer);
  ASSERT_NE(SpinnerOf(penPlayer), nullptr);
  EXPECT_EQ(DamageTo(penPlayer), 1);
  // One second is less than the shortest player spin of 1.4 seconds in the catch test, so the zero
  // rotation is seen while the spinner is still at work.
  RunFor(1.0f);
  EXPECT_EQ(penPlayer->en_aDesiredRotationRelative, ANGLE3D(0, 0, 0));
  // This brings the time since the catch to 2.9 seconds, just inside the immunity. The 0.2 seconds
  // run later make it 3.1, just past it.
  RunFor(1.9f);
  Pass(penTwister, penPlayer);
  EXPECT_EQ(DamageTo(penPlayer), 1) << "still immune";
  RunFor(0.2f);
  EXPECT_EQ(SpinnerOf(penPlayer), nullptr);
  Pass(penTwister, penPlayer);
  EXPECT_EQ(DamageTo(penPlayer), 2);
}

TEST_F(SpecialProjectileTest, SpinnerEndsWithItsBody) {
  CTwister *penTwister = NewTwister(FLOAT3D(0, 0, 0));
  UntilWandering(penTwister);
  CBody *penBody = AddMovable(FLOAT3D(5, 0, 0));
  Pass(penTwister, penBody);
  // The counted pointer keeps the spinner readable after it is destroyed, so the last check
  // doesn't touch freed memory.
  CEntityPointer penSpinner = SpinnerOf(penBody);
  ASSERT_NE(penSpinner, nullptr);
  wo.Tick();
  penBody->Destroy();
  wo.Tick();
  wo.Tick();
  EXPECT_TRUE(penSpinner->IsDestroyed());
}

TEST_F(SpecialProjectileTest, TwisterLivesGrowsWandersAndFades) {
  CEntityPointer penHold = NewTwister(FLOAT3D(0, 0, 0), 1.0f, 5.0f);
  CTwister *penTwister = static_cast<CTwister *>(penHold.get());
  const TIME tmStart = wo.CurrentTime();
  // Read now because the twister is gone by the time the value is compared, at the end of the
  // test.
  const TIME tmGrow = penTwister->GetModelObject()->GetAnimLength(0);
  RunTo(tmStart + 4.9f);
  EXPECT_FALSE(penTwister->m_bFading);
  // The fade needn't start the moment the five seconds are up; up to 4.1 more are allowed. The
  // twister must still exist here, since the fade itself takes two seconds.
  RunTo(tmStart + 5.0f + 4.1f);
  ASSERT_TRUE(penTwister->m_bFading);
  EXPECT_FALSE(penTwister->IsDestroyed());
  const TIME tmFade = penTwister->m_tmFadeStart;
  RunTo(tmFade + 1.0f);
  FLOAT3D vLight;
  COLOR colLight = 0, colAmbient = 0;
  // The fade reaches the model's colour through this call, so it has to come before the alpha is
  // read from the low byte.
  penTwister->AdjustShadingParameters(vLight, colLight, colAmbient);
  // Alpha falls in a straight line from 255 to 0 over two seconds. One second in, it is 255 * 1 /
  // 2, about 127.
  const FLOAT fAlpha = 255.0f * (tmFade + 2.0f - _pTimer->CurrentTick()) / 2.0f;
  EXPECT_GT(fAlpha, 0.0f);
  EXPECT_LT(fAlpha, 255.0f);
  EXPECT_NEAR((FLOAT)(penTwister->GetModelObject()->GetModelColor() & 0xFF), fAlpha, 1.0f);
  RunTo(tmFade + 2.1f);
  EXPECT_TRUE(penTwister->IsDestroyed());
  EXPECT_LE(tmGrow, 5.0f);
}

TEST_F(SpecialProjectileTest, TwisterSizeStaysAboveZero) {
  for (FLOAT fSize : {0.0f, -4.0f}) {
    CTwister *pen = NewTwister(FLOAT3D(0, 0, 0), fSize);
    EXPECT_GT(pen->m_fSize, 0.0f) << fSize;
    // A size of zero used as a divisor would give infinity or NaN, and isfinite rejects both.
    EXPECT_TRUE(std::isfinite(pen->m_fLiftBase) && std::isfinite(pen->m_fReach)) << fSize;
  }
}

// --- boss flare ---

CDevilProjectile *NewFlare(CWorld &wo, CEntity *penLauncher, CEntity *penTarget, const FLOAT3D &vAt) {
  CDevilProjectile *pen = static_cast<CDevilProjectile *>(
      wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D()), &CDevilProjectile_DLLClass));
  EDevilProjectile eInit;
  eInit.penLauncher = penLauncher;
  eInit.penTarget = penTarget;
  pen->Initialize(eInit);
  return pen;
}

// Whatever it homes in on, or nothing at all, the flare is gone after fifteen seconds.
TEST_F(SpecialProjectileTest, FlareLivesFifteenSecondsAtMost) {
  CBody *penFar = AddBody(FLOAT3D(0, 0, -2000), nullptr);
  CBody *penGone = AddBody(FLOAT3D(0, 0, 20), nullptr);
  CEntityPointer apenFlares[] = {NewFlare(wo, penLauncher, penFar, FLOAT3D(0, 1, 0)),
                                 NewFlare(wo, penLauncher, penGone, FLOAT3D(10, 1, 0)),
                                 NewFlare(wo, penLauncher, nullptr, FLOAT3D(-10, 1, 0))};
  // Destroyed only after its flare was initialized, so that flare is left with a target that no
  // longer exists.
  penGone->Destroy();
  const TIME tmStart = wo.CurrentTime();
  RunTo(tmStart + 14.8f);
  for (CEntityPointer &pen : apenFlares)
    EXPECT_FALSE(pen->IsDestroyed());
  RunTo(tmStart + 15.2f);
  for (CEntityPointer &pen : apenFlares)
    EXPECT_TRUE(pen->IsDestroyed());
  // Shows that the flare ended by its time limit and not by reaching the far body.
  EXPECT_TRUE(penFar->m_afDamage.empty());
}

TEST_F(SpecialProjectileTest, FlareHomesInOnItsTarget) {
  CBody *penTarget = AddBody(FLOAT3D(20, 0, -20), nullptr);
  CDevilProjectile *pen = NewFlare(wo, penLauncher, penTarget, FLOAT3D(0, 2, 0));
  // Measured to a point at the flare's own height, about 28.3 away. After half a second less than
  // 18.3 must remain, so the flare has to close in at more than 20 a second.
  const FLOAT fBefore = (pen->GetPlacement().pl_PositionVector - FLOAT3D(20, 2, -20)).Length();
  RunFor(0.5f);
  EXPECT_LT((pen->GetPlacement().pl_PositionVector - FLOAT3D(20, 2, -20)).Length(), fBefore - 10.0f);
}

TEST_F(SpecialProjectileTest, FlareSparesItsLauncherAndTwistersThenHits) {
  CBody *penBoss = AddBody(FLOAT3D(0, 0, 0), nullptr);
  CTwister *penTwister = NewTwister(FLOAT3D(30, 0, 0));
  CEntityPointer pen = NewFlare(wo, penBoss, nullptr, FLOAT3D(0, 1, 0));
  wo.Tick();
  Pass(pen, penBoss);
  Pass(pen, penTwister);
  EXPECT_TRUE(penBoss->m_afDamage.empty());
  EXPECT_FALSE(pen->IsDestroyed());
  // A touch, even with no other entity, ends the launcher's protection, so the same pass that did
  // nothing before now hurts the boss and uses up the flare.
  Touch(pen, nullptr);
  Pass(pen, penBoss);
  EXPECT_EQ(penBoss->m_afDamage, std::vector<FLOAT>{15.0f});
  EXPECT_EQ(penBoss->m_adtTypes, std::vector<DamageType>{DMT_PROJECTILE});
  EXPECT_TRUE(pen->IsDestroyed());
}

// --- water drop ---

CWater *NewDrop(CWorld &wo, CEntity *penLauncher, WaterSize ws, const FLOAT3D &vAt) {
  CWater *pen = static_cast<CWater *>(wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D()), &CWater_DLLClass));
  EWater eInit;
  eInit.penLauncher = penLauncher;
  eInit.EwsSize = ws;
  pen->Initialize(eInit);
  return pen;
}

TEST_F(SpecialProjectileTest, DropHurtsAndPushesBySize) {
  struct Case {
    WaterSize ws;
    FLOAT fDamage;
    FLOAT fKick;
    FLOAT fSpeed;
  };
  // Damage and kick are equal in each row, but speed is not in proportion: a large drop does four
  // times the damage of a small one at 80 against 30.
  for (Case c : {Case{SmallDrop, 10, 10, 30}, Case{MediumDrop, 20, 20, 50}, Case{LargeDrop, 40, 40, 80}}) {
    CBody *penBody = AddMovable(FLOAT3D(0, 0, -100));
    CEntityPointer pen = NewDrop(wo, penLauncher, c.ws, FLOAT3D(0, 1, 0));
    EXPECT_NEAR(static_cast<CWater *>(pen.get())->en_vDesiredTranslationRelative.Length(), c.fSpeed, 0.001f);
    Pass(pen, penBody);
    EXPECT_EQ(penBody->m_afDamage, std::vector<FLOAT>{c.fDamage}) << c.ws;
    // The push is along the drop's heading, scaled by the body's mass of 100.
    EXPECT_NEAR(penBody->en_vCurrentTranslationAbsolute(3), -c.fKick, 0.001f) << c.ws;
    EXPECT_TRUE(pen->IsDestroyed());
    // Clears the spot, since the next round puts its own body in the same place.
    penBody->Destroy();
  }
}

TEST_F(SpecialProjectileTest, DropSparesItsLauncherAndOtherDrops) {
  wo.Tick();
  CBody *penThrower = AddMovable(FLOAT3D(0, 0, 0));
  CEntityPointer pen = NewDrop(wo, penThrower, SmallDrop, FLOAT3D(0, 1, 0));
  CEntityPointer penOther = NewDrop(wo, penThrower, SmallDrop, FLOAT3D(5, 1, 0));
  Pass(pen, penThrower);
  Pass(pen, penOther);
  // The other drop survives this and so does this one, yet it still counts as the touch that ends
  // the thrower's protection.
  Touch(pen, penOther);
  EXPECT_TRUE(penThrower->m_afDamage.empty());
  EXPECT_FALSE(pen->IsDestroyed());
  EXPECT_FALSE(penOther->IsDestroyed());
  Pass(pen, penThrower);
  EXPECT_EQ(penThrower->m_afDamage.size(), 1u) << "after a touch the launcher is fair game";
}

TEST_F(SpecialProjectileTest, DropLivesFiveSecondsAtMost) {
  CEntityPointer pen = NewDrop(wo, penLauncher, MediumDrop, FLOAT3D(0, 1, 0));
  const TIME tmStart = wo.CurrentTime();
  RunTo(tmStart + 4.9f);
  EXPECT_FALSE(pen->IsDestroyed());
  RunTo(tmStart + 5.1f);
  EXPECT_TRUE(pen->IsDestroyed());
}

} // namespace

namespace {

// A drop grazing a wall flies on while it keeps a quarter of its speed; a hard splash ends it.
TEST_F(SpecialProjectileTest, DropSplashesOnlyWhenItLosesItsSpeed) {
  ImpactTestClasses::CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-10, -1, -30), FLOAT3D(10, 0, -29)));
  CWater *pen = NewDrop(wo, penLauncher, LargeDrop, FLOAT3D(0, 1, 0));
  CEntityPointer penHold = pen;
  // The speed is set by hand because the touch event alone doesn't slow the drop. A quarter of 80
  // is 20, so 25 flies on and 15 splashes.
  pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -25);
  Touch(pen, penWall);
  EXPECT_FALSE(pen->IsDestroyed()) << "25 of 80 m/s";
  pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -15);
  Touch(pen, penWall);
  EXPECT_TRUE(pen->IsDestroyed()) << "15 of 80 m/s";
  EXPECT_TRUE(penWall->m_afDamage.empty());
}

// Damage does nothing to a twister; while it wanders its course bends at its turning speed.
TEST_F(SpecialProjectileTest, TwisterTakesNoDamageAndTurnsAsItWanders) {
  CTwister *pen = NewTwister(FLOAT3D(0, 0, 0));
  // The factory turns free movement off, so it is switched on here before the twister starts to
  // wander.
  pen->m_bMovesFreely = TRUE;
  UntilWandering(pen);
  pen->InflictDirectDamage(pen, penLauncher, DMT_EXPLOSION, 1000.0f, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -1));
  EXPECT_FALSE(pen->IsDestroyed());
  const FLOAT3D vBefore = pen->m_vTravelSpeed;
  EXPECT_GE(vBefore.Length(), 5.0f - 0.001f);
  EXPECT_LE(vBefore.Length(), 10.0f + 0.001f);
  wo.Tick();
  EXPECT_EQ(pen->GetDesiredTranslation(), pen->m_vTravelSpeed);
  EXPECT_NEAR(pen->m_vTravelSpeed.Length(), vBefore.Length(), 0.001f) << "turned, not sped up";
  // Equal length but a different vector means that the course was only rotated during the tick.
  EXPECT_NE(pen->m_vTravelSpeed, vBefore);
}

} // namespace
