// The larva boss: its set-up check, the wait and the approach in which nothing reaches it, the flight over
// small marker grids toward its enemy or its charger, the search for a player, and the event loop's
// reminders, poses and lasers.
#include "MechaLarvaFixture.h"

#include <cmath>
#include <vector>

using BossTestClasses::CBossTestPlayer;

namespace {

constexpr FLOAT Height = LarvaHeight;

constexpr const char *DeployLaserSound = "ModelsZT\\Enemies\\MechaLarva\\Sounds\\DeployLaser.wav";
constexpr const char *ChirpSound = "ModelsZT\\Enemies\\MechaLarva\\Sounds\\Chirp.wav";

using L = CMechaLarva;

TEST_F(MechaLarvaTest, SetUpChecksTheMarkerFirstThenTheRechargerAndWarnsOnce) {
  CNavigationMarker *pnm = NewMarker(FLOAT3D(0, Height, 0));
  CMechaLarvaCharger *penCharger = NewCharger(FLOAT3D(0, 0, 0));
  struct Case {
    const char *strWhat;
    CEntity *penMarker, *penRecharger;
    const char *strWarning;
  } acCases[] = {
      {"no marker", nullptr, penCharger, "First MechaLarva marker not set! Destroying Larva..."},
      {"no recharger", pnm, nullptr, "MechaLarva Recharger target not set! Destroying Larva..."},
      {"neither", nullptr, nullptr, "First MechaLarva marker not set! Destroying Larva..."},
      {"both", pnm, penCharger, nullptr},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    _pConsole->Clear();
    CMechaLarva *pen = PlaceLarva(FLOAT3D(0, Height, 0), c.penMarker, c.penRecharger);
    // Held, so that the destroyed entity stays readable.
    const CEntityPointer penHeld(pen);
    pen->Initialize();
    Run(0.1f);
    EXPECT_EQ(pen->IsDestroyed(), c.strWarning != nullptr);
    EXPECT_EQ(_pConsole->CountLinesWith("Destroying Larva"), c.strWarning != nullptr ? 1 : 0)
        << _pConsole->con_strLog.str_String;
    if (c.strWarning != nullptr) {
      EXPECT_EQ(_pConsole->CountLinesWith(c.strWarning), 1);
    }
  }
}

// The model as attachments: both arms with their guns and balls, the right pair mirrored, the back arms,
// the shell with its three; everything stretched by the larva's size. The base's settings follow.
TEST_F(MechaLarvaTest, BuildsItsModelAndWritesTheBaseSettings) {
  CNavigationMarker *pnm = NewMarker(FLOAT3D(0, Height, 0));
  CMechaLarva *pen = NewLarva(FLOAT3D(0, Height, 0), pnm, NewCharger(FLOAT3D(0, 0, 0)));
  CModelObject &mo = *pen->GetModelObject();
  const FLOAT s = pen->m_fStretch;
  EXPECT_EQ(mo.GetStretch(), FLOAT3D(s, s, s));
  ASSERT_NE(pen->GetLeftGunModel(), nullptr);
  ASSERT_NE(pen->GetRightGunModel(), nullptr);
  EXPECT_EQ(mo.GetAttachmentModelList({L::ATTACHMENT_LEFT_ARM})->GetStretch(), FLOAT3D(s, s, s));
  EXPECT_EQ(mo.GetAttachmentModelList({L::ATTACHMENT_RIGHT_ARM})->GetStretch(), FLOAT3D(-s, s, s));
  EXPECT_EQ(pen->GetLeftGunModel()->GetStretch(), FLOAT3D(s, s, s));
  EXPECT_EQ(pen->GetRightGunModel()->GetStretch(), FLOAT3D(-s, s, s));
  for (INDEX iArm : {L::ATTACHMENT_LEFT_ARM, L::ATTACHMENT_RIGHT_ARM})
    EXPECT_NE(mo.GetAttachmentModelList({iArm, L::ARM_PLASMA_GUN, L::GUN_PLASMA_BALL}), nullptr);
  EXPECT_NE(mo.GetAttachmentModel(L::ATTACHMENT_BACK_ARMS), nullptr);
  for (INDEX i : {L::SHELL_CHARGE_BEAM, L::SHELL_ENERGY_BEAMS, L::SHELL_FLARE})
    EXPECT_NE(mo.GetAttachmentModelList({L::ATTACHMENT_SHELL, i}), nullptr);
  EXPECT_EQ(pen->m_vLeftGunPos, FLOAT3D(-3.08f, 3.2f, -0.16f) * s);
  EXPECT_EQ(pen->m_vTailPos, FLOAT3D(0.0f, 1.76f, -0.22f) * s);
  EXPECT_EQ(pen->GetHealth(), 20000.0f);
  EXPECT_EQ(pen->m_fMaxHealth, 20000.0f);
  EXPECT_EQ(pen->m_fStopDistance, 25.0f);
  EXPECT_TRUE(pen->m_bBoss);
  // The base's blow-up is never its way to die.
  EXPECT_TRUE(pen->ShouldBlowUp());
  pen->RemoveArm(L::RightArm);
  EXPECT_EQ(pen->GetRightGunModel(), nullptr);
  EXPECT_NE(pen->GetLeftGunModel(), nullptr);
}

// Before its trigger and on its way to the first marker nothing reaches it; on the marker the fight starts.
TEST_F(MechaLarvaTest, IgnoresEveryEventAndAllDamageUntilItReachesItsFirstMarker) {
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, -100));
  CNavigationMarker *pnm = NewMarker(FLOAT3D(0, Height, 0));
  CMechaLarva *pen = NewLarva(FLOAT3D(0, Height, 30), pnm, NewCharger(FLOAT3D(0, 0, 0)));
  auto Pester = [&] {
    Send(pen, Arm(L::RightArm));
    Send(pen, Pose(TRUE));
    Send(pen, Reminder(L::REMINDER_POSE_TAKEN));
    pen->InflictDirectDamage(pen, penPlayer, DMT_BULLET, 500.0f, Pos(pen), FLOAT3D(0, 0, -1));
    wo.HandleSentEvents();
  };
  Pester();
  Run(1.0f);
  EXPECT_EQ(Pos(pen), FLOAT3D(0, Height, 30));
  Send(pen, ETrigger());
  EXPECT_EQ(_pSound->FindPlays(CTFileName(ChirpSound)).size(), 1U);
  Run(1.0f);
  EXPECT_TRUE(pen->m_bInvulnerable);
  EXPECT_LT(Pos(pen)(3), 30.0f);
  Pester();
  EXPECT_EQ(pen->GetHealth(), 20000.0f);
  EXPECT_FALSE(pen->m_bRechargePose);
  EXPECT_TRUE(pen->m_bRightArmActive);
  EXPECT_FALSE(IsIn(*pen, L::StateStartFight_01));

  Run(4.0f);
  EXPECT_NEAR((Pos(pen) - Pos(pnm)).Length(), 0.0f, 1e-3f);
  EXPECT_FALSE(pen->m_bInvulnerable);
  EXPECT_TRUE(IsIn(*pen, L::StateStartFight_01));
  EXPECT_EQ(pen->m_penEnemy.get(), penPlayer);
  pen->InflictDirectDamage(pen, penPlayer, DMT_BULLET, 50.0f, Pos(pen), FLOAT3D(0, 0, -1));
  wo.HandleSentEvents();
  EXPECT_LT(pen->GetHealth(), 20000.0f);
}

// A corridor A - B - C toward the player: the larva lands on each marker and only then asks for the next.
TEST_F(MechaLarvaTest, FliesMarkerByMarkerLandingOnEach) {
  CNavigationMarker *pnmC = NewMarker(FLOAT3D(20, Height, 0));
  CNavigationMarker *pnmB = NewMarker(FLOAT3D(10, Height, 0), {pnmC});
  CNavigationMarker *pnmA = NewMarker(FLOAT3D(0, Height, 0), {pnmB});
  NewPlayer(FLOAT3D(60, 0, 0));
  CMechaLarva *pen = NewFightingLarva(pnmA);
  std::vector<const CEntity *> apenLanded;
  for (INDEX iTick = 0; iTick < 200; iTick++) {
    Run(CTimer::TickQuantum);
    for (const CEntity *pnm : {pnmA, pnmB, pnmC}) {
      if ((Pos(pen) - Pos(pnm)).Length() < 1e-3f && (apenLanded.empty() || apenLanded.back() != pnm))
        apenLanded.push_back(pnm);
    }
    // Never past the corridor's end nor off its line.
    EXPECT_LE(Pos(pen)(1), 20.0f + 1e-3f);
    EXPECT_NEAR(Pos(pen)(3), 0.0f, 1e-3f);
  }
  EXPECT_EQ(apenLanded, (std::vector<const CEntity *>{pnmB, pnmC}));
  EXPECT_EQ(pen->m_penMarkerNew.get(), pnmC);
  EXPECT_EQ(pen->m_penMarkerOld.get(), pnmB);
}

// Without a route it hovers on its marker and still turns toward its enemy; an enemy where it is gives no
// turn at all.
TEST_F(MechaLarvaTest, HoversWithoutARouteAndStillTurnsTowardItsEnemy) {
  CNavigationMarker *pnmA = NewMarker(FLOAT3D(0, Height, 0));
  NewMarker(FLOAT3D(-50, Height, -50));
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(-60, 0, -50));
  CMechaLarva *pen = NewFightingLarva(pnmA);
  Run(3.0f);
  EXPECT_NEAR((Pos(pen) - Pos(pnmA)).Length(), 0.0f, 1e-3f);
  ANGLE3D aToPlayer;
  DirectionVectorToAnglesNoSnap((Pos(penPlayer) - Pos(pen)).SafeNormalize(), aToPlayer);
  EXPECT_NEAR(NormalizeAngle(pen->GetPlacement().pl_OrientationAngle(1) - aToPlayer(1)), 0.0f, 1.0f);
  EXPECT_EQ(pen->GetPlacement().pl_OrientationAngle(2), 0.0f);

  penPlayer->SetPlacement(pen->GetPlacement());
  Run(0.5f);
  const ANGLE3D aRotation = pen->en_aCurrentRotationAbsolute;
  EXPECT_EQ(aRotation, ANGLE3D(0, 0, 0));
  EXPECT_FALSE(std::isnan(pen->GetPlacement().pl_OrientationAngle(1)));
}

// One step from the middle of a line of markers: toward the player, toward the charger, or nowhere.
TEST_F(MechaLarvaTest, ThePathStepGoesTowardTheGoalItsTargetNames) {
  CNavigationMarker *pnmWest = NewMarker(FLOAT3D(-30, Height, 0));
  CNavigationMarker *pnmEast = NewMarker(FLOAT3D(30, Height, 0));
  CNavigationMarker *pnmMiddle = NewMarker(FLOAT3D(0, Height, 0), {pnmWest, pnmEast});
  CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(90, 0, 0));
  CMechaLarva *pen = NewFightingLarva(pnmMiddle);
  pen->m_penRecharger = NewCharger(FLOAT3D(-90, 0, 0));
  struct Case {
    const char *strWhat;
    LarvaTarget lt;
    CEntity *penEnemy;
    ULONG ulFlags;
    CEntity *penNext;
  } acCases[] = {
      {"enemy", LT_ENEMY, penPlayer, 1, pnmEast},
      {"recharger", LT_RECHARGER, penPlayer, 1, pnmWest},
      {"enemy, but none", LT_ENEMY, nullptr, 0, pnmMiddle},
      {"no goal", LT_NONE, penPlayer, 0, pnmMiddle},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    pen->SetPlacement(pnmMiddle->GetPlacement());
    pen->m_penMarkerNew = pnmMiddle;
    pen->m_penMarkerOld = nullptr;
    pen->m_ltTarget = c.lt;
    pen->m_penEnemy = c.penEnemy;
    pen->SetDesiredTranslation(FLOAT3D(0, 0, 0));
    EXPECT_EQ(pen->SetDesiredMovement(), c.ulFlags);
    EXPECT_EQ(pen->m_penMarkerNew.get(), c.penNext);
    EXPECT_EQ(pen->m_penMarkerOld.get(), c.ulFlags != 0 ? pnmMiddle : nullptr);
    // Toward the next marker at the attack speed, in the larva's own frame.
    const FLOAT3D vWorld = pen->GetRotationMatrix() * pen->GetDesiredTranslation();
    const FLOAT3D vExpected =
        c.ulFlags != 0 ? (Pos(c.penNext) - Pos(pen)).SafeNormalize() * 7.5f : FLOAT3D(0, 0, 0);
    EXPECT_NEAR((vWorld - vExpected).Length(), 0.0f, 1e-4f);
  }
  // Nearer to the enemy than its least distance, it stops.
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(10, 0, 0), ANGLE3D(0, 0, 0)));
  pen->m_ltTarget = LT_ENEMY;
  pen->m_penEnemy = penPlayer;
  pen->SetPlacement(pnmMiddle->GetPlacement());
  pen->m_penMarkerNew = pnmMiddle;
  EXPECT_EQ(pen->SetDesiredMovement(), 1UL);
  EXPECT_EQ(pen->GetDesiredTranslation(), FLOAT3D(0, 0, 0));
}

// A live enemy is kept; otherwise the last live player in slot order within 200 m becomes the enemy.
TEST_F(MechaLarvaTest, FindPlayerKeepsALiveEnemyElseTakesTheLastLivePlayerInReach) {
  CNavigationMarker *pnm = NewMarker(FLOAT3D(0, Height, 0));
  CMechaLarva *pen = NewLarva(FLOAT3D(0, Height, 0), pnm, NewCharger(FLOAT3D(0, 0, 0)));
  CBossTestPlayer *penFar = NewPlayer(FLOAT3D(0, 0, 250), 0);
  CBossTestPlayer *penNear1 = NewPlayer(FLOAT3D(0, 0, 50), 1);
  CBossTestPlayer *penNear2 = NewPlayer(FLOAT3D(0, 0, 150), 2);
  CBossTestPlayer *penDead = NewPlayer(FLOAT3D(0, 0, 10), 3);
  penDead->SetFlags(penDead->GetFlags() & ~ENF_ALIVE);
  struct Case {
    const char *strWhat;
    CEntity *penBefore;
    CEntity *penAfter;
  } acCases[] = {
      {"a live enemy, even far", penFar, penFar},
      {"none: the higher slot of two in reach", nullptr, penNear2},
      {"a dead enemy", penDead, penNear2},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    pen->m_penEnemy = c.penBefore;
    pen->FindPlayer();
    EXPECT_EQ(pen->m_penEnemy.get(), c.penAfter);
  }
  // With nobody in reach the enemy stays as it was.
  for (CBossTestPlayer *penPlayer : {penNear1, penNear2})
    penPlayer->SetFlags(penPlayer->GetFlags() & ~ENF_ALIVE);
  pen->m_penEnemy = penDead;
  pen->FindPlayer();
  EXPECT_EQ(pen->m_penEnemy.get(), penDead);
  EXPECT_TRUE(pen->AnyPlayerCloserThan(251.0f));
  EXPECT_FALSE(pen->AnyPlayerCloserThan(249.0f));
}

// Each reminder value of the event loop, and one it does not know, which changes nothing.
TEST_F(MechaLarvaTest, TheEventLoopTakesEachReminderByItsValue) {
  CNavigationMarker *pnm = NewMarker(FLOAT3D(0, Height, 0));
  NewPlayer(FLOAT3D(0, 0, -60));
  struct Case {
    INDEX iValue;
    void (*fnPrepare)(CMechaLarva &);
    void (*fnCheck)(const CMechaLarva &);
    INDEX ctRemindersAfter; // the reminders of the same value it spawns
  } acCases[] = {
      {L::REMINDER_POSE_TAKEN, [](CMechaLarva &) {},
       [](const CMechaLarva &en) {
         EXPECT_TRUE(en.m_bRechargePose);
         EXPECT_EQ(en.GetModelObject()->GetAnim(), L::ANIM_POSE);
       },
       0},
      {L::REMINDER_POSE_LEFT, [](CMechaLarva &en) { en.m_bRechargePose = TRUE; },
       [](const CMechaLarva &en) {
         EXPECT_FALSE(en.m_bRechargePose);
         EXPECT_EQ(en.GetModelObject()->GetAnim(), L::ANIM_FLY);
       },
       0},
      {L::REMINDER_LASERS_DEPLOYED, [](CMechaLarva &) {},
       [](const CMechaLarva &en) {
         EXPECT_TRUE(en.m_bLasersDeployed);
         EXPECT_EQ(
             en.GetModelObject()->GetAttachmentModel(L::ATTACHMENT_BACK_ARMS)->amo_moModelObject.GetAnim(),
             L::BACK_ARMS_DEPLOYED);
       },
       0},
      {L::REMINDER_LASERS_OFF, [](CMechaLarva &en) { en.m_bLeftLaserOn = en.m_bRightLaserOn = TRUE; },
       [](const CMechaLarva &en) { EXPECT_FALSE(en.m_bLeftLaserOn || en.m_bRightLaserOn); }, 0},
      {L::REMINDER_OFFSPRING, [](CMechaLarva &) {}, [](const CMechaLarva &) {}, 1},
      // The charger of the fixture was never triggered: it has no power, and the checks end for good.
      {L::REMINDER_RECHARGE, [](CMechaLarva &en) { en.m_ltTarget = LT_RECHARGER; },
       [](const CMechaLarva &en) { EXPECT_EQ(en.m_ltTarget, LT_ENEMY); }, 0},
      {999, [](CMechaLarva &) {}, [](const CMechaLarva &) {}, 0},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.iValue);
    CMechaLarva *pen = NewFightingLarva(pnm);
    Run(1.0f);
    c.fnPrepare(*pen);
    const INDEX ctBefore = RemindersOf(pen, c.iValue);
    const SLONG slTop = pen->GetStateAt(pen->GetStateCount() - 1);
    Send(pen, Reminder(c.iValue));
    c.fnCheck(*pen);
    EXPECT_EQ(RemindersOf(pen, c.iValue) - ctBefore, c.ctRemindersAfter);
    EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), slTop);
    pen->Destroy();
  }
}

// A pose request is carried out only when it changes the pose; the pose is held once its animation ends.
TEST_F(MechaLarvaTest, RechargePoseRequestsForThePoseItHasChangeNothing) {
  CNavigationMarker *pnm = NewMarker(FLOAT3D(0, Height, 0));
  NewPlayer(FLOAT3D(0, 0, -60));
  CMechaLarva *pen = NewFightingLarva(pnm);
  Send(pen, Pose(FALSE));
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), L::ANIM_FLY);
  EXPECT_EQ(RemindersOf(pen, L::REMINDER_POSE_LEFT), 0);

  Send(pen, Pose(TRUE));
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), L::ANIM_POSE_TAKE);
  EXPECT_EQ(RemindersOf(pen, L::REMINDER_POSE_TAKEN), 1);
  Run(pen->GetAnimLength(L::ANIM_POSE_TAKE) + 0.1f);
  EXPECT_TRUE(pen->m_bRechargePose);
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), L::ANIM_POSE);

  Send(pen, Pose(TRUE));
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), L::ANIM_POSE);
  EXPECT_EQ(RemindersOf(pen, L::REMINDER_POSE_TAKEN), 0);
  Send(pen, Pose(FALSE));
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), L::ANIM_POSE_LEAVE);
  EXPECT_EQ(RemindersOf(pen, L::REMINDER_POSE_LEFT), 1);
}

// The EBegin that ends an arm's procedure restarts the main loop; after the second arm's it first unfolds the
// lasers.
TEST_F(MechaLarvaTest, LasersUnfoldWhenTheSecondArmsProcedureEnds) {
  CNavigationMarker *pnm = NewMarker(FLOAT3D(0, Height, 0));
  NewPlayer(FLOAT3D(0, 0, -60));
  CMechaLarva *pen = NewFightingLarva(pnm);
  const CModelObject &moBackArms =
      pen->GetModelObject()->GetAttachmentModel(L::ATTACHMENT_BACK_ARMS)->amo_moModelObject;
  Send(pen, Arm(L::RightArm));
  EXPECT_FALSE(IsIn(*pen, CEnemyBase::StateMainLoop_01));
  Run(2.5f);
  EXPECT_EQ(_pSound->FindPlays(CTFileName(DeployLaserSound)).size(), 0U);
  EXPECT_EQ(RemindersOf(pen, L::REMINDER_LASERS_DEPLOYED), 0);
  EXPECT_TRUE(IsIn(*pen, CEnemyBase::StateStandardBehavior_01));

  Send(pen, Arm(L::LeftArm));
  Run(2.5f);
  const auto aps = _pSound->FindPlays(CTFileName(DeployLaserSound));
  ASSERT_EQ(aps.size(), 1U);
  EXPECT_EQ(aps[0]->sr_psoObject, &pen->m_soFire1);
  EXPECT_EQ(moBackArms.GetAnim(), L::BACK_ARMS_UNFOLD);
  Run(moBackArms.GetAnimLength(L::BACK_ARMS_UNFOLD));
  EXPECT_TRUE(pen->m_bLasersDeployed);
  EXPECT_EQ(moBackArms.GetAnim(), L::BACK_ARMS_DEPLOYED);
}

} // namespace
