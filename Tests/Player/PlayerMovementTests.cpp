// The player's tick on small arenas: packets from peers, speeds, turning, postures, jumping, swimming, step
// sounds and the dead player's respawn presses.
#include "Support/PlayerArena.h"

#include <cmath>
#include <limits>

namespace {

constexpr FLOAT NaN = std::numeric_limits<FLOAT>::quiet_NaN();
constexpr FLOAT Inf = std::numeric_limits<FLOAT>::infinity();

// Length over x and z alone. The vertical component, index 2, is left out so that a jump or a fall
// does not count as walking speed. FLOAT3D counts its components from 1.
FLOAT Horizontal(const FLOAT3D &v) {
  return std::sqrt(v(1) * v(1) + v(3) * v(3));
}

// Runs one tick per case and reads the speed the player asks for, not the distance it covers, so
// acceleration plays no part in the result.
TEST_F(PlayerArenaTest, ADiagonalIsScaledToFullSpeedAndFasterOutsideCooperativePlay) {
  struct Case {
    FLOAT3D vInput;
    BOOL bCoop;
    WeaponType wtInHand;
    FLOAT fHorizontal;
  };
  // (10, -10) is 14.14 long but must give 10, so the vector is shortened as a whole and not axis
  // by axis. Outside cooperative play 10 * 1.35 = 13.5, and the knife adds a further 1.3: 13.5 *
  // 1.3 = 17.55. (-3, 4) has length 5, which is under the limit, and stays 5.
  const Case acases[] = {
      {FLOAT3D(10, 0, -10), TRUE, WEAPON_COLT, 10.0f},
      {FLOAT3D(10, 0, -10), FALSE, WEAPON_COLT, 13.5f},
      {FLOAT3D(0, 0, -10), TRUE, WEAPON_COLT, 10.0f},
      {FLOAT3D(0, 0, -10), FALSE, WEAPON_COLT, 13.5f},
      {FLOAT3D(30, 0, -30), TRUE, WEAPON_COLT, 10.0f},
      {FLOAT3D(-3, 0, 4), TRUE, WEAPON_COLT, 5.0f},
      // The knife runs faster, but not in cooperative play.
      {FLOAT3D(10, 0, -10), TRUE, WEAPON_KNIFE, 10.0f},
      {FLOAT3D(10, 0, -10), FALSE, WEAPON_KNIFE, 17.55f},
  };
  Arena(FLOAT3D(0, 0, 0));
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.vInput(1) << " " << c.vInput(3) << " coop " << c.bCoop << " weapon "
                                    << c.wtInHand);
    SetSession(SessionCoopOffset, c.bCoop);
    // Written straight into the weapons entity, so that no weapon change has to be played before
    // the tick that reads it.
    pen->GetPlayerWeapons()->m_iCurrentWeapon = c.wtInHand;
    Tick(c.vInput);
    EXPECT_NEAR(Horizontal(pen->GetDesiredTranslation()), c.fHorizontal, 1e-3f);
  }
}

TEST_F(PlayerArenaTest, AnUninitialisedPlayerIsLeftAsItWas) {
  Arena(FLOAT3D(0, 0, 0));
  pen->m_ulPlayerFlags &= ~PLF_INITIALISED;
  // Taken after the flag is cleared, because the check below compares with the state that
  // ApplyAction finds.
  const ULONG ulFlags = pen->m_ulPlayerFlags;
  const CPlacement3D plView = pen->en_plViewpoint;
  CPlayerAction pa;
  pa.pa_vTranslation = FLOAT3D(0, 0, -10);
  // Turn, view turn and buttons are all nonzero, so that taking over one of them shows in a check
  // below.
  pa.pa_aRotation = ANGLE3D(30, 10, 0);
  pa.pa_aViewRotation = ANGLE3D(5, 5, 5);
  pa.pa_ulButtons = ButtonFire;
  // Called directly instead of through a world tick, so that nothing else touches the player
  // between the snapshots and the checks.
  pen->ApplyAction(pa, 0.1f);
  EXPECT_EQ(pen->m_aAppliedRotation, ANGLE3D(0, 0, 0));
  EXPECT_EQ(pen->m_aAppliedViewRotation, ANGLE3D(0, 0, 0));
  EXPECT_EQ(pen->m_ulPreviousButtons, 0UL);
  EXPECT_EQ(pen->m_ulPlayerFlags, ulFlags);
  EXPECT_EQ(pen->en_plViewpoint, plView);
}

// Turning at 200 degrees per second for a tick of 0.05 s gives 10 degrees. Zoomed in, the turn is
// scaled by the current field of view over the widest one, 45 / 90 = 0.5, which leaves 5.
TEST_F(PlayerArenaTest, TurningWhileZoomedSlowsWithTheFieldOfView) {
  Arena(FLOAT3D(0, 0, 0));
  CPlayerWeapons *penWeapons = pen->GetPlayerWeapons();
  ASSERT_NE(penWeapons, nullptr);
  penWeapons->m_fSniperMaxFOV = 90.0f;
  penWeapons->m_fSniperFOV = 45.0f;
  // The unzoomed pass has to come first, since the flag set for the second pass is not cleared
  // again.
  for (const bool bZoomed : {false, true}) {
    SCOPED_TRACE(bZoomed);
    if (bZoomed) pen->m_ulPlayerFlags |= PLF_SNIPERZOOMED;
    // Pitch adds up from tick to tick; going back to 0 makes the check measure a single tick's
    // turn.
    pen->en_plViewpoint.pl_OrientationAngle = ANGLE3D(0, 0, 0);
    Tick(FLOAT3D(0, 0, 0), 0, ANGLE3D(0, 200, 0));
    EXPECT_NEAR(pen->en_plViewpoint.pl_OrientationAngle(2), bZoomed ? 5.0f : 10.0f, 1e-3f);
  }
}

TEST_F(PlayerArenaTest, PacketsWithNonFiniteOrHugeValuesMoveAndTurnWithinBounds) {
  struct Case {
    const char *strName;
    FLOAT3D vMove;
    ANGLE3D aRotation;
  };
  // Huge values are a case apart from infinite ones because they pass a test for finiteness. 3e38
  // lies just under the largest float, about 3.4e38, so merely doubling it overflows to infinity.
  const Case acases[] = {
      {"NaN translation", FLOAT3D(NaN, NaN, -5), ANGLE3D(0, 0, 0)},
      {"infinite translation", FLOAT3D(Inf, -Inf, -Inf), ANGLE3D(0, 0, 0)},
      {"NaN rotation", FLOAT3D(0, 0, 0), ANGLE3D(NaN, NaN, NaN)},
      {"infinite rotation", FLOAT3D(0, 0, 0), ANGLE3D(Inf, -Inf, Inf)},
      {"huge rotation", FLOAT3D(0, 0, 0), ANGLE3D(1e30f, -1e30f, 3e38f)},
  };
  Arena(FLOAT3D(0, 0, 0));
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strName);
    const ANGLE3D aAppliedBefore = pen->m_aAppliedRotation;
    const ANGLE3D aViewBefore = pen->en_plViewpoint.pl_OrientationAngle;
    CPlayerAction pa;
    pa.pa_vTranslation = c.vMove;
    pa.pa_aRotation = c.aRotation;
    pa.pa_aViewRotation = c.aRotation;
    // The raw packet goes to the world three ticks running, so that a bad value carried over from
    // one tick into the next shows as well.
    for (INDEX i = 0; i < 3; i++) {
      wo.SetPlayerAction(0, pa);
      wo.Tick();
    }
    const FLOAT3D vDesired = pen->GetDesiredTranslation();
    for (INDEX i = 1; i <= 3; i++) {
      EXPECT_TRUE(std::isfinite(vDesired(i)));
      EXPECT_TRUE(std::isfinite(Pos()(i)));
      EXPECT_TRUE(std::isfinite(pen->en_plViewpoint.pl_OrientationAngle(i)));
      EXPECT_TRUE(std::isfinite(pen->GetPlacement().pl_OrientationAngle(i)));
      EXPECT_TRUE(std::isfinite(pen->GetDesiredRotation()(i)));
    }
    // However far the packet asks to turn, pitch stops at 90 degrees and roll at 45.
    EXPECT_LE(Abs(pen->en_plViewpoint.pl_OrientationAngle(2)), 90.0f);
    EXPECT_LE(Abs(pen->en_plViewpoint.pl_OrientationAngle(3)), 45.0f);
    // At most half a turn a tick.
    EXPECT_LE(Abs(NormalizeAngle(pen->en_plViewpoint.pl_OrientationAngle(1) - aViewBefore(1))), 180.0f);
    // 13.5 is full speed outside cooperative play, as in the speed cases above, and 11 is the
    // upward speed of a jump. The small margin allows for rounding.
    EXPECT_LE(Horizontal(vDesired), 13.5f + 1e-3f);
    EXPECT_LE(Abs(vDesired(2)), 11.0f);
    // A value that is not a number turns nothing and is not kept as the applied angle.
    if (std::isnan(c.aRotation(1))) {
      // The snapshot dates from before the first of the three ticks, so none of them may have
      // changed the angle.
      EXPECT_EQ(pen->m_aAppliedRotation, aAppliedBefore);
    }
    // The raw packets went past the fixture's Tick, so its own angles are set to what the player
    // last applied before Tick and Ticks are used again.
    m_aTurned = pen->m_aAppliedRotation;
    m_aLooked = pen->m_aAppliedViewRotation;
    Ticks(2);
  }
  EXPECT_TRUE(pen->IsConnected());
}

TEST_F(PlayerArenaTest, AConnectedPlayerWalkingForAMinuteKeepsGravityAndCollision) {
  Arena(FLOAT3D(0, 0, 0));
  // 60 * 20 ticks of 0.05 s make the minute. At 60 degrees per second a lap takes 6 s, so the
  // player walks ten laps.
  for (INDEX i = 0; i < 60 * 20; i++) {
    // Round and round, never reaching the walls.
    Tick(FLOAT3D(0, 0, -5), 0, ANGLE3D(60, 0, 0));
    // Asserted inside the loop so that the run ends at the first tick that loses the player, and
    // prints which one it was.
    ASSERT_TRUE(pen->IsConnected()) << i;
  }
  // Both flag words are compared whole, so that a lost bit and an added bit fail alike.
  EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000287UL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0x37d02UL);
  EXPECT_TRUE(pen->IsOnGround());
  EXPECT_NEAR(Pos()(2), 0.0f, 0.02f);
  // Shows that the player is still moving at the end and is not held up by an obstacle.
  EXPECT_GT(Horizontal(pen->en_vCurrentTranslationAbsolute), 5.0f);
  EXPECT_EQ(pen->m_psPosture, PlayerStateStand);
}

TEST_F(PlayerArenaTest, ACrouchingPlayerStaysCrouchedUnderALowCeiling) {
  // The slab spans -2 to 2 in x and z with its underside at 1.4 m: above the crouching eye height
  // of 0.7 and below the standing one of 1.9.
  Arena(FLOAT3D(0, 0, 0), "brush\n  box -2 1.4 -2 2 2 2\nend\n");
  // A negative y in the movement asks for crouching, just as a positive one asks for a jump.
  Ticks(5, FLOAT3D(0, -5, 0));
  EXPECT_EQ(pen->m_psPosture, PlayerStateCrouch);
  // Box 1 goes with crouching and box 0 with standing. Posture, box and eye height have to change
  // together, or the player would see from one height and collide at another.
  EXPECT_EQ(pen->en_iCollisionBox, 1);
  EXPECT_FLOAT_EQ(pen->en_plViewpoint.pl_PositionVector(2), 0.7f);
  // Crouching is no longer asked for, but there is no room to stand.
  Ticks(10);
  EXPECT_EQ(pen->m_psPosture, PlayerStateCrouch);
  EXPECT_EQ(pen->en_iCollisionBox, 1);
  // Crouching walks at a fraction of the speed, and out in the open the player stands.
  Tick(FLOAT3D(0, 0, -10));
  // 13.5 / 2.5 = 5.4 m/s while crouched, although the input asks for 10.
  EXPECT_NEAR(pen->GetDesiredTranslation().Length(), 13.5f / 2.5f, 1e-3f);
  // The slab ends at z = -2; walking on to -2.5 takes the player half a metre past its edge.
  while (Pos()(3) > -2.5f)
    Tick(FLOAT3D(0, 0, -10));
  // Leaves the player two more ticks in the open to change posture before it is checked.
  Ticks(2, FLOAT3D(0, 0, -10));
  EXPECT_EQ(pen->m_psPosture, PlayerStateStand) << Pos()(1) << " " << Pos()(2) << " " << Pos()(3);
  EXPECT_EQ(pen->en_iCollisionBox, 0);
  EXPECT_FLOAT_EQ(pen->en_plViewpoint.pl_PositionVector(2), 1.9f);
}

TEST_F(PlayerArenaTest, HoldingJumpJumpsOnceUntilTheInputIsReleased) {
  Arena(FLOAT3D(0, 0, 0));
  const char *strJump = "Sounds\\Player\\Jump.wav";
  const FLOAT3D vJump(0, 11, 0);
  Tick(vJump);
  // The time of the last jump serves as the mark: it changes if and when another jump starts.
  const TIME tmFirstJump = pen->en_tmJumped;
  EXPECT_GT(tmFirstJump, 0.0f);
  // Up, down and standing again, still holding jump: no second jump.
  Ticks(60, vJump);
  EXPECT_TRUE(pen->IsOnGround());
  EXPECT_EQ(pen->en_tmJumped, tmFirstJump);
  EXPECT_EQ(Plays(strJump), 1);
  // Below 0.1 for a tick releases it.
  Tick();
  // The idle tick before this one counts as the release, so this press is a new jump with a later
  // time.
  Tick(vJump);
  EXPECT_GT(pen->en_tmJumped, tmFirstJump);
  // Still held for one more tick, which must not add a third sound.
  Tick(vJump);
  EXPECT_EQ(Plays(strJump), 2);
}

TEST_F(PlayerArenaTest, SwimmingUpWaitsHalfASecondAfterSurfacingAndAfterLeavingTheWater) {
  // Standing in water 0.95 m deep, the player swims at once.
  Arena(FLOAT3D(0, 0, 0),
        "content 1 \"Water\" 0xA 1000 1\nsector\n  box -5 0 -5 5 0.95 5\n  content 1\nend\n");
  // bBlockedEarly starts true and one rising tick turns it false for good. bSwamEarly proves that
  // there were early swimming ticks to judge, without which the check would pass on nothing.
  bool bSwamEarly = false, bBlockedEarly = true, bRoseLater = false;
  // 30 ticks are 1.5 s, enough to see both sides of the half-second wait.
  for (INDEX i = 0; i < 30; i++) {
    Tick(FLOAT3D(0, 10, 0));
    const TIME tmSwimming = _pTimer->CurrentTick() - pen->m_tmSurfaceSwimStart;
    const FLOAT fUp = pen->GetDesiredTranslation()(2);
    // The margin of 0.001 keeps a tick that falls on the half second itself out of both groups,
    // where float rounding would decide.
    if (pen->m_psPosture == PlayerStateSwim && tmSwimming < 0.5f - 0.001f) {
      bSwamEarly = true;
      bBlockedEarly = bBlockedEarly && fUp == 0.0f;
    }
    if (pen->m_psPosture == PlayerStateSwim && tmSwimming > 0.5f + 0.001f)
      bRoseLater = bRoseLater || fUp > 0.0f;
  }
  EXPECT_TRUE(bSwamEarly);
  EXPECT_TRUE(bBlockedEarly);
  EXPECT_TRUE(bRoseLater);

  // On dry land: no jump within half a second of leaving the water.
  wo.Clear();
  Arena(FLOAT3D(0, 0, 0));
  // Leaving the water is simulated by setting its time to now, so the next tick falls well inside
  // the half second.
  pen->m_tmWaterLeft = _pTimer->CurrentTick();
  Tick(FLOAT3D(0, 11, 0));
  EXPECT_FLOAT_EQ(pen->GetDesiredTranslation()(2), 0.0f);
  // Ten idle ticks add 0.5 s to the tick already spent, which ends the wait. They also release the
  // jump input, as a held one would not jump again.
  Ticks(10);
  Tick(FLOAT3D(0, 11, 0));
  EXPECT_FLOAT_EQ(pen->GetDesiredTranslation()(2), 11.0f);
}

TEST_F(PlayerArenaTest, StepsSoundByTheSurfaceUnderfoot) {
  struct Case {
    INDEX iSurface;
    bool bShallowWater;
    const char *strLeft;
    const char *strRight;
  };
  // Several surfaces share a pair of sounds: 9 and 13 use sand, while 17, 19 and 20 use grass.
  // Surface 18 appears twice to show that shallow water takes precedence over the wood beneath it.
  const Case acases[] = {
      {0, false, "Sounds\\Player\\WalkL.wav", "Sounds\\Player\\WalkR.wav"},
      {9, false, "Sounds\\Player\\WalkSandL.wav", "Sounds\\Player\\WalkSandR.wav"},
      {13, false, "Sounds\\Player\\WalkSandL.wav", "Sounds\\Player\\WalkSandR.wav"},
      {17, false, "SoundsZT\\Player\\WalkGrassL.wav", "SoundsZT\\Player\\WalkGrassR.wav"},
      {19, false, "SoundsZT\\Player\\WalkGrassL.wav", "SoundsZT\\Player\\WalkGrassR.wav"},
      {20, false, "SoundsZT\\Player\\WalkGrassL.wav", "SoundsZT\\Player\\WalkGrassR.wav"},
      {18, false, "SoundsZT\\Player\\WalkWoodL.wav", "SoundsZT\\Player\\WalkWoodR.wav"},
      {21, false, "SoundsZT\\Player\\WalkSnowL.wav", "SoundsZT\\Player\\WalkSnowR.wav"},
      {18, true, "Sounds\\Player\\WalkWaterL.wav", "Sounds\\Player\\WalkWaterR.wav"},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << "surface " << c.iSurface << (c.bShallowWater ? " in water" : ""));
    wo.Clear();
    // Sounds recorded in the previous case would otherwise count towards this one, since several
    // cases expect the same files.
    _pSound->ClearRecords();
    Arena(FLOAT3D(0, 0, 10),
          c.bShallowWater
              ? "content 1 \"Water\" 0xA 1000 1\nsector\n  box -20 0 -20 20 0.4 20\n  content 1\nend\n"
              : "",
          c.iSurface);
    // Walking, then running: both step sounds alternate.
    Ticks(30, FLOAT3D(0, 0, -2.5f));
    Ticks(20, FLOAT3D(0, 0, -5));
    // At least one play of each foot is asked for, not an exact number, which would tie the test
    // to the stride.
    EXPECT_GE(Plays(c.strLeft), 1);
    EXPECT_GE(Plays(c.strRight), 1);
  }
}

TEST_F(PlayerArenaTest, TheCentreViewButtonLevelsTheViewAtALimitedSpeed) {
  struct Case {
    ANGLE aPitch;
    ANGLE aAfterOneTick;
  };
  // 900 degrees per second at most: 45 degrees in a tick.
  const Case acases[] = {{60.0f, 15.0f}, {-60.0f, -15.0f}, {10.0f, 0.0f}, {-30.0f, 0.0f}};
  Arena(FLOAT3D(0, 0, 0));
  for (const Case &c : acases) {
    SCOPED_TRACE(c.aPitch);
    pen->en_plViewpoint.pl_OrientationAngle(2) = c.aPitch;
    Tick(FLOAT3D(0, 0, 0), ButtonCenterView);
    EXPECT_NEAR(pen->en_plViewpoint.pl_OrientationAngle(2), c.aAfterOneTick, 1e-3f);
  }
}

// --- the dead player's presses ---

class PlayerRespawnTest : public PlayerArenaTest {
protected:
  void SetUp() override {
    PlayerArenaTest::SetUp();
    Arena(FLOAT3D(0, 0, 0));
    // Has events to the player written to the console, which is where Respawns counts them.
    wo.wo_astrLogEventClasses.push_back("Player");
  }
  // Puts the player in the dead state by hand, without damage or a death sequence, with the
  // respawn presses at their first state. Clearing the console makes Respawns count from this
  // death on.
  void Die() {
    pen->SetFlags(pen->GetFlags() & ~ENF_ALIVE);
    pen->m_iRespawnState = 1;
    _pConsole->Clear();
  }
  // Press and release fire.
  void Click() {
    Tick(FLOAT3D(0, 0, 0), ButtonFire);
    Tick();
  }
  INDEX Respawns() const { return _pConsole->CountLinesWith("Event EEnd to Player"); }
};

TEST_F(PlayerRespawnTest, ARespawnNeedsFireUpOnceAfterDeathThenAPressAndRelease) {
  // Fire must already be down in the tick before death, so that the next tick without it is seen
  // as a release.
  Tick(FLOAT3D(0, 0, 0), ButtonFire);
  Die();
  // Fire was held at death: letting it go only arms the respawn.
  Tick();
  EXPECT_EQ(pen->m_iRespawnState, 2);
  EXPECT_EQ(Respawns(), 0);
  Click();
  EXPECT_EQ(Respawns(), 1);
}

TEST_F(PlayerRespawnTest, ASinglePlayerGameQuickLoads) {
  SetSession(SessionSoloOffset, TRUE);
  Die();
  // A tick with fire up arms the respawn; without it the click would be used up on arming.
  Tick();
  // Counted after arming, so that only commands run by the click itself are compared.
  const size_t ctExecuted = _pShell->sh_astrExecuted.size();
  Click();
  ASSERT_EQ(_pShell->sh_astrExecuted.size(), ctExecuted + 1);
  EXPECT_STREQ(_pShell->sh_astrExecuted.back().c_str(), "gam_bQuickLoad=1;");
  EXPECT_EQ(Respawns(), 0);
}

TEST_F(PlayerRespawnTest, CreditsInCooperativePlay) {
  struct Case {
    INDEX iCredits;
    INDEX iRemaining;
    INDEX ctRespawns;
    INDEX iRemainingAfter;
    const char *strLines;
  };
  // With a limit of 3, a respawn takes one of the remaining credits: 2 becomes 1, and the new
  // count is printed. A limit of -1 respawns without touching or printing the count, and a limit
  // of 0 neither respawns nor prints.
  const Case acases[] = {
      {3, 2, 1, 1, "Tester^r is riding the gun again\n  1 credits left\n"},
      {3, 1, 1, 0, "Tester^r is riding the gun again\n  no more credits left!\n"},
      {3, 0, 0, 0, "Tester^r rests in peace - out of credits\n"},
      // A count below 0 is no credit at all.
      {3, -5, 0, -5, "Tester^r rests in peace - out of credits\n"},
      {-1, 0, 1, 0, "Tester^r is riding the gun again\n"},
      {0, 0, 0, 0, ""},
  };
  SetSession(SessionCoopOffset, TRUE);
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.iCredits << " credits, " << c.iRemaining << " left");
    SetSession(SessionCreditsOffset, c.iCredits);
    SetSession(SessionCreditsRemainingOffset, c.iRemaining);
    Die();
    Tick();
    Click();
    EXPECT_EQ(Respawns(), c.ctRespawns);
    EXPECT_EQ(_pNetwork->GetSessionPropertyLONG(SessionCreditsRemainingOffset), c.iRemainingAfter);
    std::string strLog = _pConsole->con_strLog.c_str();
    std::string strPrinted;
    for (size_t i = 0; i < strLog.size();) {
      const size_t iEnd = strLog.find('\n', i);
      // The + 1 keeps the newline, so that the joined lines can be compared with the expected text
      // as they stand.
      const std::string strLine = strLog.substr(i, iEnd - i + 1);
      // Leaves out the lines of the event log switched on in SetUp, which share the console with
      // the messages to the players.
      if (strLine.find("Event ") != 0) strPrinted += strLine;
      i = iEnd + 1;
    }
    EXPECT_EQ(strPrinted, c.strLines);
  }
}

TEST_F(PlayerRespawnTest, ReloadHeldAtTheRespawnGivesUpRespawningWhereDied) {
  SetSession(SessionCoopOffset, TRUE);
  // With -1 no credit is needed, so the respawn cannot be refused for lack of one.
  SetSession(SessionCreditsOffset, -1);
  pen->m_ulPlayerFlags |= PLF_RESPAWNWHEREDIED;
  Die();
  // Reload alone leaves fire up and so arms the respawn. Reload then stays down through the press
  // and the release of fire, so it is held whichever of the two respawns the player.
  Tick(FLOAT3D(0, 0, 0), ButtonReload);
  Tick(FLOAT3D(0, 0, 0), ButtonReload | ButtonFire);
  Tick(FLOAT3D(0, 0, 0), ButtonReload);
  EXPECT_EQ(Respawns(), 1);
  EXPECT_FALSE(pen->m_ulPlayerFlags & PLF_RESPAWNWHEREDIED);
}

} // namespace
