// The movement variants: a flyer's take-off and landing, a diver's change of medium, and a charge that ends
// at a wall.
#include "MinimalEnemy.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"

#include "enemy_ai/EnemyDive.h"
#include "enemy_ai/EnemyFly.h"
#include "enemy_ai/EnemyRunInto.h"

#include <Engine/World/WorldFile.h>

namespace EnemyTestClasses {

// The least body of each variant; each enters its variant's main loop.
template <class Base> void SetUpVariantBody(Base *pen) {
  pen->InitAsModel();
  // The box is 1 m wide and 2 m high with its bottom at the entity's origin, so a body standing on
  // ground at height 0 has a height of 0 itself.
  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 2.0f, 0.5f))};
  pen->SetPhysicsFlags(MinimalEnemyPhysics);
  pen->SetCollisionFlags(MinimalEnemyCollision);
  pen->SetFlags(pen->GetFlags() | ENF_ALIVE);
  pen->SetHealth(100.0f);
  pen->m_fMaxHealth = 100.0f;
  pen->m_iScore = 100.0f;
}

// A flyer whose airborne attack only counts. Its state table puts MinimalFlyFire in place of the
// base's StateFlyFire, so the count tells how often the base logic chose to attack from the air.
class CMinimalFlyer : public CEnemyFly {
public:
  static constexpr SLONG StateMinimalFlyFire = TestStateId(TCI_MINIMAL_FLYER, 1);
  INDEX m_ctFlyFires = 0;
  void *GetEntityInfo() override { return &CMinimalEnemy::eiBody; }
  BOOL Main(const CEntityEvent &) {
    SetUpVariantBody(this);
    // Jump replaces Main on the state stack, so from here on the base class's loop drives the
    // body.
    Jump(StateMain, CEnemyFly::StateMainLoop, FALSE, EVoid());
    return TRUE;
  }
  BOOL MinimalFlyFire(const CEntityEvent &) {
    m_ctFlyFires++;
    // Returns at once, which hands control back to the base state that called for the attack.
    Return(StateMinimalFlyFire, EReturn());
    return TRUE;
  }
};

// A diver that counts the ERestartAttack events it receives and otherwise behaves as its base
// class does.
class CMinimalDiver : public CEnemyDive {
public:
  INDEX m_ctRestarts = 0;
  void *GetEntityInfo() override { return &CMinimalEnemy::eiBody; }
  BOOL HandleEvent(const CEntityEvent &ee) override {
    // Counted before the base class sees the event, so the count does not depend on what the base
    // does with it.
    if (ee.ee_slEvent == EVENTCODE_ERestartAttack) m_ctRestarts++;
    return CEnemyDive::HandleEvent(ee);
  }
  BOOL Main(const CEntityEvent &) {
    SetUpVariantBody(this);
    Jump(StateMain, CEnemyDive::StateMainLoop, FALSE, EVoid());
    return TRUE;
  }
};

// A charger that counts how often a run gets as far as the state after running away. A charge cut
// short on the way leaves the count at zero.
class CMinimalCharger : public CEnemyRunInto {
public:
  static constexpr SLONG StateMinimalPostRunAway = TestStateId(TCI_MINIMAL_DIVER, 1);
  INDEX m_ctRunAways = 0;
  void *GetEntityInfo() override { return &CMinimalEnemy::eiBody; }
  BOOL Main(const CEntityEvent &) {
    SetUpVariantBody(this);
    m_fAttackRunSpeed = 8.0f;
    m_fCloseDistance = 1.0f;
    Jump(StateMain, CEnemyRunInto::StateMainLoop, FALSE, EVoid());
    return TRUE;
  }
  BOOL MinimalPostRunAway(const CEntityEvent &) {
    m_ctRunAways++;
    Return(StateMinimalPostRunAway, EReturn());
    return TRUE;
  }
};

VX_NO_PROPERTIES(CMinimalFlyer);
VX_NO_COMPONENTS(CMinimalFlyer);
VX_STATES(CMinimalFlyer){
    // The entry gives the state's own id, the id of the base state it overrides and the handler.
    // When the base calls StateFlyFire, the lookup therefore ends in MinimalFlyFire. Main
    // overrides nothing and has -1 there.
    VX_STATE(CMinimalFlyer::StateMinimalFlyFire, CEnemyFly::StateFlyFire, MinimalFlyFire),
    VX_STATE(1, -1, Main),
};
VX_CLASS_RECORD_PLAIN(CMinimalFlyer, 0, 0, CEnemyFly_DLLClass, "Minimal Flyer", "", TCI_MINIMAL_FLYER);

VX_TEST_DOUBLE_RECORD(CMinimalDiver, CEnemyDive_DLLClass, "Minimal Diver", TCI_MINIMAL_DIVER);

VX_NO_PROPERTIES(CMinimalCharger);
VX_NO_COMPONENTS(CMinimalCharger);
VX_STATES(CMinimalCharger){
    VX_STATE(CMinimalCharger::StateMinimalPostRunAway, CEnemyRunInto::StatePostRunAwayFromEnemy,
             MinimalPostRunAway),
    VX_STATE(1, -1, Main),
};
VX_CLASS_RECORD_PLAIN(CMinimalCharger, 0, 0, CEnemyRunInto_DLLClass, "Minimal Charger", "",
                      TCI_MINIMAL_CHARGER);

} // namespace EnemyTestClasses

namespace {

using namespace EnemyTestClasses;

class VariantTest : public MinimalEnemyTest {
protected:
  // Only creates the entity. The caller sets the variant's properties and then calls Initialize,
  // because the starting medium follows from them.
  template <class Class> Class *Place(CDLLEntityClass &dec, const FLOAT3D &vPos) {
    return static_cast<Class *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &dec));
  }
  // Vector components count from 1, so 2 is the vertical axis.
  static FLOAT Height(CEntity *pen) { return pen->GetPlacement().pl_PositionVector(2); }
  // Searches the whole state stack and not just its top, so a state that is waiting for a called
  // sub-state still counts as entered.
  static bool IsIn(CEntity *pen, SLONG slState) {
    for (INDEX i = 0; i < pen->GetStateCount(); i++)
      if (pen->GetStateAt(i) == slState) return true;
    return false;
  }
};

TEST_F(VariantTest, AGroundStarterTakesOffToAttackFromTheAirAndAnAirStarterLandsToAttackOnTheGround) {
  NewFloor();
  NewSolidPlayer(0, FLOAT3D(0, 1, -20));
  CMinimalFlyer *penUp = Place<CMinimalFlyer>(CMinimalFlyer_DLLClass, FLOAT3D(-5, 0, 0));
  // Set before Initialize, since the checks right after it expect m_bInAir and m_bAirAttack to
  // match the type already.
  penUp->m_EeftType = EFT_FLY_GROUND_AIR;
  penUp->Initialize();
  CMinimalFlyer *penDown = Place<CMinimalFlyer>(CMinimalFlyer_DLLClass, FLOAT3D(5, 6, 0));
  penDown->m_EeftType = EFT_FLY_AIR_GROUND;
  penDown->Initialize();
  EXPECT_FALSE(penUp->m_bInAir);
  EXPECT_TRUE(penUp->m_bAirAttack);
  EXPECT_TRUE(penDown->m_bInAir);
  EXPECT_FALSE(penDown->m_bAirAttack);
  // The airborne one floats: no gravity pulls it.
  EXPECT_EQ(penDown->GetPhysicsFlags() & EPF_TRANSLATEDBYGRAVITY, 0u);

  // After one second both are still expected to be on their way: one has left the ground, the
  // other has begun to come down.
  Run(1.0f);
  EXPECT_TRUE(penUp->m_bInAir);
  EXPECT_GT(Height(penUp), 0.5f);
  EXPECT_LT(Height(penDown), 6.0f);
  Run(4.0f);
  // Landed on the floor and standing there; the other climbed and now attacks from the air.
  EXPECT_FALSE(penDown->m_bInAir);
  EXPECT_NEAR(Height(penDown), 0.0f, 0.05f);
  EXPECT_GT(penUp->m_ctFlyFires, 0);
  // The landed flyer attacks with its ground states, so its airborne attack is never called.
  EXPECT_EQ(penDown->m_ctFlyFires, 0);
}

TEST_F(VariantTest, ALandingFlyerOverABottomlessPitKeepsSinking) {
  // No floor is made here, so nothing can end the landing.
  NewSolidPlayer(0, FLOAT3D(0, 1, -20));
  CMinimalFlyer *pen = Place<CMinimalFlyer>(CMinimalFlyer_DLLClass, FLOAT3D(0, 0, 0));
  pen->m_EeftType = EFT_FLY_AIR_GROUND;
  pen->Initialize();
  // The first two seconds let the descent begin and settle. The next two are then measured against
  // the landing speed alone, with half a metre to spare.
  Run(2.0f);
  const FLOAT fHeight = Height(pen);
  Run(2.0f);
  EXPECT_TRUE(pen->m_bInAir);
  EXPECT_NEAR(Height(pen), fHeight - 2.0f * pen->m_fFlyLandingSpeed, 0.5f);
}

TEST_F(VariantTest, InAirTheAimingPointRisesByAFifthOfTheDistanceBeyondTheCloseDistance) {
  CEnemyTestPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -30));
  CMinimalFlyer *pen = Place<CMinimalFlyer>(CMinimalFlyer_DLLClass, FLOAT3D(0, 0, 0));
  // The fields are set by hand and Initialize is not called, so no state runs and the calculation
  // is tested alone.
  pen->m_bInAir = TRUE;
  pen->m_penEnemy = penPlayer;
  // The expected heights fit a base of 2 plus a fifth of the distance: 2 + 30 / 5 = 8. At a
  // distance of 5 the fifth is left out and 2 remains.
  EXPECT_NEAR(pen->PlayerDestinationPos()(2), 8.0f, 0.001f);
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -5), ANGLE3D(0, 0, 0)));
  EXPECT_NEAR(pen->PlayerDestinationPos()(2), 2.0f, 0.001f);
  // The airborne counterparts stand in for the ground values only in the air.
  EXPECT_EQ(&pen->GetPropA(pen->m_fCloseDistance), &pen->m_fFlyCloseDistance);
  pen->m_bInAir = FALSE;
  // Addresses are compared, not values, because two properties that happen to hold the same number
  // would hide a wrong choice.
  EXPECT_EQ(&pen->GetPropA(pen->m_fCloseDistance), &pen->m_fCloseDistance);
}

TEST_F(VariantTest, FlightTowardWhereTheEnemyIsGivesNoTranslationRatherThanNonsense) {
  CMinimalFlyer *pen = Place<CMinimalFlyer>(CMinimalFlyer_DLLClass, FLOAT3D(0, 3, 0));
  pen->m_bInAir = TRUE;
  pen->m_fMoveSpeed = 4.0f;
  // The goal is the flyer's own position, so the direction has no length and dividing by that
  // length would not give a number.
  pen->m_vDesiredPosition = FLOAT3D(0, 3, 0);
  pen->SetTranslationInVerticalPlane();
  EXPECT_EQ(pen->GetDesiredTranslation(), FLOAT3D(0, 0, 0));
  // Ahead and above: forward and up, never sideways or back.
  pen->m_vDesiredPosition = FLOAT3D(2, 6, -3);
  pen->SetTranslationInVerticalPlane();
  const FLOAT3D v = pen->GetDesiredTranslation();
  // The goal lies 2 m to the side, but only the height and the forward part enter the translation.
  EXPECT_EQ(v(1), 0.0f);
  // Climbing does not add speed: the two parts together have the length of m_fMoveSpeed, 4.
  EXPECT_NEAR(v.Length(), 4.0f, 0.001f);
  EXPECT_GT(v(2), 0.0f);
  EXPECT_LT(v(3), 0.0f);
}

TEST_F(VariantTest, ADiverSwitchesMediumByImmersionAndRestartsItsAttack) {
  LoadWorldText_t(wo, "content 1 \"Water\" 0xA 1000 1\nsector\n  box -30 -10 -30 5 -2 30\n  content 1\nend\n",
                  "pool.world");
  // The pool's bottom is at height -10. The shore made next fills x from 5 to 30 and has its top
  // at 0. A diver started at -9 reaches up to -7, well below the top of the water box at -2.
  NewSolid(FLOATaabbox3D(FLOAT3D(-30, -11, -30), FLOAT3D(30, -10, 30)));
  NewSolid(FLOATaabbox3D(FLOAT3D(5, -10, -30), FLOAT3D(30, 0, 30)));
  struct Case {
    EnemyDiveType edt;
    BOOL bStartInLiquid;
    FLOAT3D vStart;
    BOOL bInLiquidAfter;
  } acases[] = {
      // Dropped into the deep water, it starts swimming.
      {EDT_GROUND_DIVE, FALSE, FLOAT3D(-10, -9, 0), TRUE},
      // Standing on the shore it leaves the liquid state.
      {EDT_GROUND_DIVE, TRUE, FLOAT3D(15, 0, 0), FALSE},
      // A diver only ever dives, and a walker only ever walks.
      {EDT_DIVE_ONLY, TRUE, FLOAT3D(15, 0, 0), TRUE},
      {EDT_GROUND_ONLY, FALSE, FLOAT3D(-10, -9, 0), FALSE},
  };
  for (const Case &c : acases) {
    CMinimalDiver *pen = Place<CMinimalDiver>(CMinimalDiver_DLLClass, c.vStart);
    pen->m_EedtType = c.edt;
    pen->m_bInLiquid = c.bStartInLiquid;
    pen->Initialize();
    Run(1.0f);
    EXPECT_EQ(pen->m_bInLiquid, c.bInLiquidAfter) << c.edt << " " << c.vStart(1);
    // A restart comes only with a change of medium: the first case goes from FALSE to TRUE and
    // expects 1, the third stays TRUE and expects 0.
    EXPECT_EQ(pen->m_ctRestarts, c.bInLiquidAfter != c.bStartInLiquid ? 1 : 0) << c.edt;
    // Cases share starting points, so each diver has to go before a later one is placed there.
    pen->Destroy();
  }
}

TEST_F(VariantTest, AChargeEndsAtAWallWithoutRunningAway) {
  NewFloor();
  NewSolid(FLOATaabbox3D(FLOAT3D(-5, 0, -8), FLOAT3D(5, 4, -7)));
  CEnemyTestPlayer *penPlayer = NewSolidPlayer(0, FLOAT3D(0, 1, -20));
  CMinimalCharger *pen = Place<CMinimalCharger>(CMinimalCharger_DLLClass, FLOAT3D(0, 0, 0));
  pen->Initialize();
  // Seen over the wall's top from a raised eye, the target draws the charge.
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 12, -20), ANGLE3D(0, 0, 0)));
  // The wall is about 6.5 m away and the run speed is 8, so three seconds leave ample time to
  // notice the target and arrive.
  Run(3.0f);
  EXPECT_LT(pen->GetPlacement().pl_PositionVector(3), -5.0f);
  // The wall's near face is at -7 and the body reaches 0.5 m forward, so its centre should come to
  // rest near -6.5.
  EXPECT_GT(pen->GetPlacement().pl_PositionVector(3), -7.0f);
  EXPECT_EQ(pen->m_ctRunAways, 0);
  EXPECT_EQ(pen->m_penLastTouched, nullptr);
  EXPECT_FALSE(IsIn(pen, CEnemyRunInto::StateRunIntoEnemy_01));
}

// The touch's plane faces the charger: a floor under it lets the run go on, a wall or a ceiling ends it.
TEST_F(VariantTest, AChargeRunsOnOverAFloorAndEndsAtAWallOrACeiling) {
  struct Case {
    const char *strSurface;
    FLOAT3D vFacing;
    bool bRunsOn;
  };
  for (const Case &c : {Case{"floor", FLOAT3D(0, 1, 0), true}, Case{"wall", FLOAT3D(0, 0, 1), false},
                        Case{"ceiling", FLOAT3D(0, -1, 0), false}}) {
    SCOPED_TRACE(c.strSurface);
    // The three cases share one test, so the world is emptied and built anew for each.
    wo.Clear();
    NewFloor();
    // This entity gets no brush. It serves only as the other party of a touch sent by hand, so the
    // plane is all that differs between the cases.
    CEntity *penSurface = wo.CreateEntity_t(CPlacement3D(), &CWorldBase_DLLClass);
    penSurface->Initialize();
    NewSolidPlayer(0, FLOAT3D(0, 1, -25));
    CMinimalCharger *pen = Place<CMinimalCharger>(CMinimalCharger_DLLClass, FLOAT3D(0, 0, 0));
    pen->Initialize();
    // Waits for the charge to begin, for at most 100 ticks. The assertion after the loop stops the
    // test if it never did, as the touch would then prove nothing.
    for (INDEX i = 0; i < 100 && !IsIn(pen, CEnemyRunInto::StateRunIntoEnemy_01); i++)
      wo.Tick();
    ASSERT_TRUE(IsIn(pen, CEnemyRunInto::StateRunIntoEnemy_01));
    ETouch eTouch;
    eTouch.penOther = penSurface;
    eTouch.plCollision = FLOATplane3D(c.vFacing, 0.0f);
    pen->SendEvent(eTouch);
    // Handles the touch without running another tick, so no movement or timer can end the charge
    // in its place.
    wo.HandleSentEvents();
    EXPECT_EQ(IsIn(pen, CEnemyRunInto::StateRunIntoEnemy_01), c.bRunsOn);
  }
}

TEST_F(VariantTest, AChargeAtATargetPastTheStopDistanceRunsOnAndRunsAway) {
  NewFloor();
  NewSolidPlayer(0, FLOAT3D(0, 1, -12));
  CMinimalCharger *pen = Place<CMinimalCharger>(CMinimalCharger_DLLClass, FLOAT3D(0, 0, 0));
  pen->Initialize();
  // At a run speed of 8, six seconds are more than enough to cover the 12 m to the player and go
  // through the run-away that follows.
  Run(6.0f);
  EXPECT_GT(pen->m_ctRunAways, 0);
  EXPECT_EQ(pen->m_fMassKicked, 0.0f);
}

} // namespace
