// The animator on a player in a small arena: the legs by posture and speed, the reminders that end the
// animations played once, boredom, firing, and the view's small motions.
#include "Support/PlayerArena.h"
#include "player/PlayerAnimator.h"

#include <Engine/Base/Console.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/PlayerCharacter.h>

namespace {

// Checks the animator of a real player in two ways: some tests write the player's movement by hand
// and call the animator directly, others let ticks pass so that its timed reminders arrive. Either
// way the outcome is read back as animation numbers, the legs from the player's own model and the
// body from the model GetBody returns.
class PlayerAnimatorTest : public PlayerArenaTest {
protected:
  CPlayerAnimator *pan = nullptr;

  void SetUp() override {
    PlayerArenaTest::SetUp();
    Arena(FLOAT3D(0, 0, 0));
    pan = pen->GetPlayerAnimator();
    ASSERT_NE(pan, nullptr);
  }
  INDEX Legs() const { return pen->GetModelObject()->GetAnim(); }
  INDEX Body() const { return pan->GetBody()->GetAnim(); }
  // What the player wants and does this tick, as its movement would leave them.
  void Moving(const FLOAT3D &vDesired, const FLOAT3D &vSpeed, ANGLE aHeading = 0.0f) {
    pen->en_vDesiredTranslationRelative = vDesired;
    pen->en_vCurrentTranslationAbsolute = vSpeed;
    pen->en_aDesiredRotationRelative = ANGLE3D(aHeading, 0.0f, 0.0f);
  }
};

TEST_F(PlayerAnimatorTest, TheLegsFollowPostureSpeedAndTurning) {
  struct Case {
    BOOL bCrouching;
    FLOAT fDesired;
    FLOAT fSpeedZ;
    ANGLE aHeading;
    INDEX iLegs;
  };
  const Case acases[] = {
      {FALSE, 0, 0, 0, 1},   {FALSE, -3, -3, 0, 9}, {FALSE, 3, 3, 0, 2},  {FALSE, -6, -6, 0, 8},
      {FALSE, 6, 6, 0, 3},   {FALSE, -6, -1, 0, 1}, {FALSE, 0, 0, 10, 6}, {FALSE, 0, 0, -10, 7},
      {TRUE, 0, 0, 0, 12},   {TRUE, -3, -3, 0, 15}, {TRUE, 3, 3, 0, 16},  {TRUE, 0, 0, 10, 13},
      {TRUE, 0, 0, -10, 14},
  };
  // The row that wishes -6 but moves at only -1 expects the standing legs, 1: the real speed must
  // back the wish.
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.bCrouching << " " << c.fDesired << " " << c.fSpeedZ << " "
                                    << c.aHeading);
    // Set directly, because Crouch() would start the crouching-down animation and hold the legs
    // until its reminder.
    pan->m_bCrouching = c.bCrouching;
    Moving(FLOAT3D(0, 0, c.fDesired), FLOAT3D(0, 0, c.fSpeedZ), c.aHeading);
    pan->AnimatePlayer();
    EXPECT_EQ(Legs(), c.iLegs);
    EXPECT_TRUE(pan->m_bOnGround);
  }
  // Swimming: the stroke only while moving.
  pan->m_bSwimming = TRUE;
  // The last row left m_bCrouching set, so 17 also shows that swimming goes before crouching.
  Moving(FLOAT3D(0, 0, -3), FLOAT3D(0, 0, -3));
  pan->AnimatePlayer();
  EXPECT_EQ(Legs(), 17);
  Moving(FLOAT3D(0, 0, -3), FLOAT3D(0, 0, 0));
  pan->AnimatePlayer();
  EXPECT_EQ(Legs(), 18);
}

TEST_F(PlayerAnimatorTest, AJumpAndItsLandingHoldTheGroundAnimationsUntilTheLandingReminder) {
  Tick(FLOAT3D(0, 11, 0));
  Tick();
  EXPECT_FALSE(pan->m_bOnGround);
  EXPECT_EQ(Legs(), 4);
  // Up and down again.
  INDEX ct = 0;
  // Sixty ticks of 0.05 s bound the loop, so a landing that never comes fails the assertion below
  // instead of hanging the test.
  while (!pan->m_bWaitLanding && ct++ < 60)
    Tick();
  ASSERT_TRUE(pan->m_bWaitLanding);
  EXPECT_EQ(Legs(), 5);
  // Walking while the landing plays changes nothing; after its half second the legs walk.
  Ticks(5, FLOAT3D(0, 0, -3));
  EXPECT_EQ(Legs(), 5);
  Ticks(6, FLOAT3D(0, 0, -3));
  EXPECT_FALSE(pan->m_bWaitLanding);
  EXPECT_EQ(Legs(), 9);
}

TEST_F(PlayerAnimatorTest, QuickCrouchAndRiseEachWaitForTheirOwnReminder) {
  pan->Crouch();
  EXPECT_EQ(Legs(), 10);
  Ticks(2);
  pan->Rise();
  EXPECT_EQ(Legs(), 11);
  // Both counters are 1 because the rise starts before the crouch's reminder has come. With one
  // shared flag, the crouch's reminder would free the legs in the middle of the rise.
  EXPECT_EQ(pan->m_ctCrouchDownWaits, 1);
  EXPECT_EQ(pan->m_ctRiseWaits, 1);
  EXPECT_FALSE(pan->m_bCrouching);
  // The crouch's reminder comes first; the rise still plays.
  Ticks(7);
  EXPECT_EQ(pan->m_ctCrouchDownWaits, 0);
  EXPECT_EQ(pan->m_ctRiseWaits, 1);
  Moving(FLOAT3D(0, 0, -3), FLOAT3D(0, 0, -3));
  pan->AnimatePlayer();
  EXPECT_EQ(Legs(), 11);
  Ticks(3);
  EXPECT_EQ(pan->m_ctRiseWaits, 0);
  Moving(FLOAT3D(0, 0, -3), FLOAT3D(0, 0, -3));
  pan->AnimatePlayer();
  EXPECT_EQ(Legs(), 9);
}

TEST_F(PlayerAnimatorTest, TenQuietSecondsBoreTheWeaponsOnce) {
  wo.wo_astrLogEventClasses.push_back("Player Weapons");
  const INDEX ctBefore = _pConsole->CountLinesWith("Event EBoringWeapon");
  Idle(9.5f);
  EXPECT_EQ(_pConsole->CountLinesWith("Event EBoringWeapon"), ctBefore);
  // Now 11 quiet seconds in all, past the ten; the 9.5 before fell short.
  Idle(1.5f);
  EXPECT_EQ(_pConsole->CountLinesWith("Event EBoringWeapon"), ctBefore + 1);
  Idle(5.0f);
  EXPECT_EQ(_pConsole->CountLinesWith("Event EBoringWeapon"), ctBefore + 1);
}

TEST_F(PlayerAnimatorTest, AnOldFiringReminderLeavesANewerFiringAnimationOn) {
  pan->FireAnimation(20, 0);
  EXPECT_TRUE(pan->m_bFiring);
  EXPECT_EQ(Body(), 20);
  Ticks(10);
  // Half way through, a second shot starts the animation again: the first reminder does not end it.
  pan->FireAnimation(20, 0);
  // Tick 21 after the first shot, so its reminder has come, but only 11 after the second. Ten more
  // make 21 for the second, whose reminder then ends the firing.
  Ticks(11);
  EXPECT_TRUE(pan->m_bFiring);
  Ticks(10);
  EXPECT_FALSE(pan->m_bFiring);
  // While firing, other body animations wait.
  pan->FireAnimation(21, AOF_LOOPING);
  pan->BodyStillAnimation();
  EXPECT_EQ(Body(), 21);
  // The call ends the loop at once, without a tick, and the body takes the still animation it
  // refused before.
  pan->FireAnimationOff();
  pan->BodyStillAnimation();
  EXPECT_EQ(Body(), 1);
}

TEST_F(PlayerAnimatorTest, TheEyesStayWithinTheirLimits) {
  struct Case {
    BOOL bSwimming;
    FLOAT fRise;
    FLOAT fOffset;
  };
  for (const Case &c : {Case{FALSE, 5.0f, -0.4f}, Case{FALSE, -5.0f, 0.1f}, Case{TRUE, 5.0f, -0.1f},
                        Case{TRUE, -5.0f, 0.1f}}) {
    SCOPED_TRACE(c.fRise);
    pan->m_bSwimming = c.bSwimming;
    pen->en_tmJumped = -10.0f;
    pan->m_fEyesOffset = pan->m_fEyesSpeed = 0.0f;
    // A last position 5 m lower makes the player seem to have risen 5 m since, far beyond the
    // limits, so the offset lands exactly on one: down for a rise, up for a fall.
    pan->m_vLastPlayerPosition = Pos() - FLOAT3D(0.0f, c.fRise, 0.0f);
    pan->AnimateSoftEyes();
    EXPECT_FLOAT_EQ(pan->m_fEyesOffset, c.fOffset);
  }
}

TEST_F(PlayerAnimatorTest, TheNoSwaySettingTakesSwayAndLeanOutOfTheView) {
  pan->m_bSwaying = TRUE;
  pan->m_bStrafingLeft = TRUE;
  pan->AnimateBanking();
  EXPECT_FLOAT_EQ(pan->m_fSway, 0.35f);
  EXPECT_FLOAT_EQ(pan->m_fLean, 0.4f);
  // ChangeView blends the last and current values; once they are equal, the result does not depend
  // on the moment within the tick.
  pan->StoreLast();
  CPlacement3D pl(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0));
  pan->ChangeView(pl);
  EXPECT_GT(pl.pl_OrientationAngle(3), 0.4f);

  // m_bSwaying and m_bStrafingLeft stay set, so the zeros below come from the setting alone.
  pen->en_pcCharacter.GetSettings().ps_ulFlags |= PSF_NOSWAY;
  pan->AnimateBanking();
  EXPECT_EQ(pan->m_fSway, 0.0f);
  EXPECT_EQ(pan->m_fLean, 0.0f);
  pan->StoreLast();
  pan->m_fEyesOffset = pan->m_fLastEyesOffset = -0.2f;
  pl = CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0));
  pan->ChangeView(pl);
  EXPECT_EQ(pl.pl_OrientationAngle(3), 0.0f);
  // The eyes' offset stays.
  EXPECT_NEAR(pl.pl_PositionVector(2), -0.2f, 1e-5f);
}

} // namespace
