// The larva boss's fight: its damage limits and arm events, the arm procedure, recharging at the charger,
// the plasma salvos, offspring and lasers, and its death.
#include "MechaLarvaFixture.h"
#include "Support/ParticleFixture.h"
#include "bosses/MechaLarvaBattery.h"
#include "common/ClassNames.h"
#include "common/EntityInfo.h"
#include "common/SessionProperties.h"

#include <Engine/World/Brush.h>

#include <algorithm>
#include <vector>

using BossTestClasses::CBossTestPlayer;

namespace {

using ML = CMechaLarva;

constexpr const char *FirePlasmaSound = "ModelsZT\\Enemies\\MechaLarva\\Sounds\\FirePlasma.wav";
constexpr const char *FireTailSound = "ModelsZT\\Enemies\\MechaLarva\\Sounds\\FireTail.wav";
constexpr const char *LaserChargeSound = "ModelsZT\\Enemies\\MechaLarva\\Sounds\\LaserCharge.wav";
constexpr const char *ArmDestroySound = "ModelsZT\\Enemies\\MechaLarva\\Sounds\\ArmDestroy.wav";

class MechaLarvaFightTest : public MechaLarvaTest {
protected:
  void TearDown() override {
    SessionFor().sp_iSkill = 0;
    MechaLarvaTest::TearDown();
  }
  static CSessionProperties &SessionFor() { return *const_cast<CSessionProperties *>(GetSP()); }
  // A larva fighting a player 40 m off, on a single marker it cannot leave.
  CMechaLarva *Fighting(CBossTestPlayer **ppenPlayer = nullptr) {
    CBossTestPlayer *penPlayer = NewPlayer(FLOAT3D(0, 0, -40));
    if (ppenPlayer != nullptr) *ppenPlayer = penPlayer;
    return NewFightingLarva(NewMarker(FLOAT3D(0, LarvaHeight, 0)));
  }
  // The larva's own charger, fed by a battery and triggered.
  CMechaLarvaCharger *PoweredCharger(CMechaLarva *pen) {
    CEntity *penBattery =
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(20, 0, 0), ANGLE3D(0, 0, 0)), &CMechaLarvaBattery_DLLClass);
    penBattery->Initialize();
    auto *penCharger = static_cast<CMechaLarvaCharger *>(pen->m_penRecharger.get());
    penCharger->m_apenBatteries[0] = penBattery;
    Send(penCharger, ETrigger());
    Run(0.1f);
    return penCharger;
  }
  // The arms a hit condemned: each sent its arm's event.
  static INDEX Condemned(const CMechaLarva &en) {
    return INDEX(en.m_bLeftArmCondemned + en.m_bRightArmCondemned);
  }
  static std::vector<const CSoundRecord *> PlaysOn(const char *strFile, const CSoundObject &so) {
    std::vector<const CSoundRecord *> aps;
    for (const CSoundRecord *psr : _pSound->FindPlays(CTFileName(strFile)))
      if (psr->sr_psoObject == &so) aps.push_back(psr);
    return aps;
  }
};

// Health before, the raw amount and its type, an arm exploding, the game's multiplier: the health after and
// the arm events sent. T2 = 13332 and T1 = 6666 of 20000.
TEST_F(MechaLarvaFightTest, TheLimiterPassesTheArmThresholdsOneAtATime) {
  struct Case {
    const char *strWhat;
    FLOAT fHealth, fAmount;
    DamageType dmt;
    BOOL bExploding;
    INDEX iSkill; // -1 doubles the game's damage
    FLOAT fAfter;
    INDEX ctArmEvents;
  } acCases[] = {
      {"past both from full: held above T2", 20000, 15000, DMT_EXPLOSION, FALSE, 0, 13333, 0},
      {"past both from just above T2", 13400, 7000, DMT_EXPLOSION, FALSE, 0, 13333, 0},
      {"just below T2", 13400, 100, DMT_EXPLOSION, FALSE, 0, 13300, 1},
      {"a killing blow above T1 leaves 1", 7000, 8000, DMT_EXPLOSION, FALSE, 0, 1, 2},
      {"below T1 while an arm explodes: held above T1", 10000, 5000, DMT_EXPLOSION, TRUE, 0, 6667, 1},
      {"a killing blow while an arm explodes leaves 1", 6000, 7000, DMT_EXPLOSION, TRUE, 0, 1, 2},
      {"a killing blow below T1 kills", 6000, 7000, DMT_EXPLOSION, FALSE, 0, -1000, 2},
      {"a bullet of 150 counts 99", 20000, 150, DMT_BULLET, FALSE, 0, 19901, 0},
      {"a cannon ball counts half", 20000, 100, DMT_CANNONBALL, FALSE, 0, 19950, 0},
      {"doubled, in range", 20000, 2000, DMT_EXPLOSION, FALSE, -1, 16000, 0},
      // Tested by the unscaled amount these would pass both thresholds at once, and kill above T1.
      {"doubled, past both", 14000, 4000, DMT_EXPLOSION, FALSE, -1, 13333, 0},
      {"doubled, killing above T1", 7000, 4000, DMT_EXPLOSION, FALSE, -1, 1, 2},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    SessionFor().sp_iSkill = c.iSkill;
    CMechaLarva *pen = Fighting();
    pen->SetHealth(c.fHealth);
    pen->m_bArmExploding = c.bExploding;
    pen->ReceiveDamage(nullptr, c.dmt, c.fAmount, Pos(pen), FLOAT3D(0, 0, -1));
    EXPECT_FLOAT_EQ(pen->GetHealth(), c.fAfter);
    EXPECT_EQ(Condemned(*pen), c.ctArmEvents);
    pen->Destroy();
    wo.HandleSentEvents();
  }
}

TEST_F(MechaLarvaFightTest, NeitherALarvaNorAnythingBeforeItsFightHurtsIt) {
  CMechaLarva *pen = Fighting();
  CEntity *penOther = PlaceLarva(FLOAT3D(50, LarvaHeight, 0), nullptr, nullptr);
  pen->ReceiveDamage(penOther, DMT_EXPLOSION, 500.0f, Pos(pen), FLOAT3D(0, 0, -1));
  pen->ReceiveDamage(pen, DMT_EXPLOSION, 500.0f, Pos(pen), FLOAT3D(0, 0, -1));
  EXPECT_EQ(pen->GetHealth(), 20000.0f);
  EXPECT_EQ(CountOf("Blood Spray"), 0);
  pen->ReceiveDamage(nullptr, DMT_EXPLOSION, 500.0f, Pos(pen), FLOAT3D(0, 0, -1));
  EXPECT_EQ(pen->GetHealth(), 19500.0f);
  EXPECT_EQ(CountOf("Blood Spray"), 1);
}

// Three hits in one tick past the right arm's threshold: one event, one procedure, the designer's target
// triggered once.
TEST_F(MechaLarvaFightTest, HitsInOneTickCondemnAnArmOnce) {
  CMechaLarva *pen = Fighting();
  auto *penTarget = NewRecorder();
  pen->m_penArmBlow1Target = penTarget;
  pen->SetHealth(13400.0f);
  const size_t ctQueued = wo.QueuedEventsCount();
  for (INDEX i = 0; i < 3; i++)
    pen->ReceiveDamage(nullptr, DMT_EXPLOSION, 100.0f, Pos(pen), FLOAT3D(0, 0, -1));
  EXPECT_EQ(wo.QueuedEventsCount() - ctQueued, 1U);
  // One sent from elsewhere for the arm is ignored once the arm is gone.
  Send(pen, Arm(ML::RightArm));
  Send(pen, Arm(ML::RightArm));
  Run(3.0f);
  EXPECT_EQ(penTarget->m_ctTriggers, 1);
  EXPECT_EQ(PlaysOn(ArmDestroySound, pen->m_soArm).size(), 1U);
  EXPECT_FALSE(pen->m_bRightArmActive);
  EXPECT_TRUE(pen->m_bLeftArmActive);
}

// The procedure: the larva stops, the arm's debris places come from the body's and the arm's attachment
// positions through the larva's turn (the right arm mirrored), blasts follow, the arm and gun fly off as
// debris and the arm goes; then it moves and fights again.
TEST_F(MechaLarvaFightTest, TheArmProcedurePlacesItsDebrisAndEndsInTheMainLoop) {
  CMechaLarva *pen = Fighting();
  Run(1.0f);
  struct Case {
    INDEX iArm;
    FLOAT3D vArmOnBody, vGunOnArm, vArmStretch;
    ANGLE aExtraHeading;
  } acCases[] = {
      {ML::RightArm, FLOAT3D(1.2f, 1.3f, -0.1f), FLOAT3D(0.6f, -0.2f, 0.0f), FLOAT3D(-1, 1, 1), 0.0f},
      {ML::LeftArm, FLOAT3D(-1.2f, 1.3f, -0.1f), FLOAT3D(0.6f, -0.2f, 0.0f), FLOAT3D(1, 1, 1), 180.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.iArm);
    const INDEX ctDebris = CountOf("Debris");
    Send(pen, Arm(c.iArm));
    EXPECT_FALSE(pen->m_bMovementAllowed);
    const FLOAT s = pen->m_fStretch;
    const FLOATmatrix3D &m = pen->GetRotationMatrix();
    const FLOAT3D vArm = Pos(pen) + m * (c.vArmOnBody * s);
    FLOAT3D vGunOffset = c.vGunOnArm * s;
    for (INDEX i = 1; i <= 3; i++)
      vGunOffset(i) *= c.vArmStretch(i);
    EXPECT_NEAR((pen->m_plArmDebris.pl_PositionVector - vArm).Length(), 0.0f, 1e-4f);
    EXPECT_NEAR((pen->m_plGunDebris.pl_PositionVector - (vArm + m * vGunOffset)).Length(), 0.0f, 1e-4f);
    EXPECT_NEAR(NormalizeAngle(pen->m_plArmDebris.pl_OrientationAngle(1) -
                               pen->GetPlacement().pl_OrientationAngle(1) - c.aExtraHeading),
                0.0f, 1e-3f);
    Run(0.8f);
    EXPECT_EQ(CountOf("Debris"), ctDebris + 2);
    EXPECT_EQ(c.iArm == ML::RightArm ? pen->GetRightGunModel() : pen->GetLeftGunModel(), nullptr);
    Run(1.6f);
    EXPECT_TRUE(pen->m_bMovementAllowed);
    EXPECT_FALSE(pen->m_bArmExploding);
    EXPECT_TRUE(IsIn(*pen, CEnemyBase::StateStandardBehavior_01));
  }
}

// Over a charger fed by one battery: the pose, the beam, the first-recharge target once, a hundred a second
// up to the cap; the battery's loss cuts the recharge short for good.
TEST_F(MechaLarvaFightTest, RechargesOverAPoweredChargerUntilItsPowerGoes) {
  NewPlayer(FLOAT3D(0, 0, -40));
  CEntity *penBattery =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(20, 0, 0), ANGLE3D(0, 0, 0)), &CMechaLarvaBattery_DLLClass);
  penBattery->Initialize();
  CMechaLarvaCharger *penCharger = NewCharger(FLOAT3D(0, 0, 0));
  penCharger->m_apenBatteries[0] = penBattery;
  Run(0.1f);
  Send(penCharger, ETrigger());
  Run(0.1f);
  ASSERT_TRUE(penCharger->m_bPowered);
  CNavigationMarker *pnm = NewMarker(FLOAT3D(0, LarvaHeight, 0));
  CMechaLarva *pen = NewLarva(Pos(pnm), pnm, penCharger);
  auto *penFirst = NewRecorder();
  pen->m_penFirstRechargeTarget = penFirst;
  pen->m_fMaxRechargeFactor = 0.7f;
  Send(pen, ETrigger());
  pen->SetHealth(13600.0f);
  Run(1.0f);
  EXPECT_TRUE(pen->m_bRechargeNeeded);
  EXPECT_EQ(pen->m_ltTarget, LT_RECHARGER);
  Run(4.0f);
  EXPECT_TRUE(pen->m_bRechargePose);
  EXPECT_TRUE(penCharger->m_bBeamActive);
  Run(4.0f);
  EXPECT_EQ(penFirst->m_ctTriggers, 1);
  // The cap: 70 per cent of the maximum.
  EXPECT_EQ(pen->GetHealth(), 14000.0f);

  penBattery->InflictDirectDamage(penBattery, nullptr, DMT_BULLET, 1000.0f, Pos(penBattery),
                                  FLOAT3D(0, 0, -1));
  Run(2.0f);
  EXPECT_FALSE(penCharger->m_bBeamActive);
  EXPECT_FALSE(pen->m_bRechargeNeeded);
  EXPECT_EQ(pen->m_ltTarget, LT_ENEMY);
  EXPECT_EQ(RemindersOf(pen, ML::REMINDER_RECHARGE), 0);
  Run(2.0f);
  EXPECT_FALSE(pen->m_bRechargePose);
  EXPECT_EQ(penFirst->m_ctTriggers, 1);
}

// Above 95 per cent the recharge is done: back to the enemy, the beam down, the pose left.
TEST_F(MechaLarvaFightTest, ARechargeEndsAboveNineteenTwentieths) {
  CMechaLarva *pen = Fighting();
  CEntity *penBattery =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(20, 0, 0), ANGLE3D(0, 0, 0)), &CMechaLarvaBattery_DLLClass);
  penBattery->Initialize();
  auto *penCharger = PoweredCharger(pen);
  Run(0.1f);
  penCharger->SetPlacement(CPlacement3D(Pos(pen) - FLOAT3D(0, LarvaHeight, 0), ANGLE3D(0, 0, 0)));
  pen->m_bRechargeNeeded = TRUE;
  pen->m_ltTarget = LT_RECHARGER;
  pen->m_bRechargePose = TRUE;
  Send(penCharger, Beam(TRUE));
  pen->SetHealth(18950.0f);
  Run(1.05f);
  EXPECT_EQ(pen->GetHealth(), 19050.0f);
  EXPECT_EQ(pen->m_ltTarget, LT_ENEMY);
  EXPECT_FALSE(pen->m_bRechargeNeeded);
  EXPECT_FALSE(penCharger->m_bBeamActive);
}

// Salvos: with both arms each fires both guns, each gun taking its ball off and putting it back; with one
// arm only that gun fires. No offspring at a tenth of its health or below.
TEST_F(MechaLarvaFightTest, SalvosFireTheGunsOfTheArmsItHas) {
  struct Case {
    const char *strWhat;
    BOOL bRightArm;
    FLOAT fHealth;
  } acCases[] = {
      {"both arms", TRUE, 20000},
      {"left arm only", FALSE, 20000},
      {"both arms, weak", TRUE, 2000},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    NewArena();
    _pSound->ClearRecords();
    wo.SetSeed(3);
    CMechaLarva *pen = Fighting();
    pen->SetHealth(c.fHealth);
    if (!c.bRightArm) {
      pen->m_bRightArmActive = FALSE;
      pen->RemoveArm(ML::RightArm);
    }
    Run(20.0f);
    const size_t ctLeft = PlaysOn(FirePlasmaSound, pen->m_soFire1).size();
    const size_t ctRight = PlaysOn(FirePlasmaSound, pen->m_soFire2).size();
    EXPECT_GT(ctLeft, 3U);
    EXPECT_EQ(ctRight, c.bRightArm ? ctLeft : 0U);
    const size_t ctOffspring = PlaysOn(FireTailSound, pen->m_soFire3).size();
    EXPECT_EQ(ctOffspring > 0, c.fHealth > 2000);
    // Between salvos the balls are back on the guns.
    for (CModelObject *pmo : {pen->GetLeftGunModel(), pen->GetRightGunModel()}) {
      if (pmo != nullptr && !IsIn(*pen, ML::StateFire_01) && !IsIn(*pen, ML::StateFire_02) &&
          !IsIn(*pen, ML::StateFire_06) && !IsIn(*pen, ML::StateFire_07)) {
        EXPECT_NE(pmo->GetAttachmentModel(ML::GUN_PLASMA_BALL), nullptr);
      }
    }
    // The left gun's shots of one salvo come a whole second apart when the right gun fires between.
    const auto aps = PlaysOn(FirePlasmaSound, pen->m_soFire1);
    for (size_t i = 1; i < aps.size(); i++)
      EXPECT_GE(aps[i]->sr_tmTime - aps[i - 1]->sr_tmTime, (c.bRightArm ? 1.0f : 0.5f) - 0.001f);
    pen->Destroy();
    wo.HandleSentEvents();
  }
}

// In the recharge pose the offspring draws become three-salvo volleys.
TEST_F(MechaLarvaFightTest, InTheRechargePoseItFiresVolleysInsteadOfOffspring) {
  wo.SetSeed(3);
  CMechaLarva *pen = Fighting();
  PoweredCharger(pen);
  pen->m_bRechargePose = TRUE;
  Run(20.0f);
  EXPECT_EQ(PlaysOn(FireTailSound, pen->m_soFire3).size(), 0U);
  EXPECT_GT(PlaysOn(FirePlasmaSound, pen->m_soFire1).size(), 3U);
}

// Without arms: a warning, then three seconds later the rays; warnings at least the laser interval apart, and
// no plasma.
TEST_F(MechaLarvaFightTest, LaserWarningsComeAnIntervalApartAndEachIsFollowedByItsRays) {
  CMechaLarva *pen = Fighting();
  pen->m_bLeftArmActive = pen->m_bRightArmActive = FALSE;
  pen->m_bLasersDeployed = TRUE;
  std::vector<TIME> atmOn;
  BOOL bWasOn = FALSE;
  for (INDEX iTick = 0; iTick < 400; iTick++) {
    Run(CTimer::TickQuantum);
    if (pen->m_bLeftLaserOn && !bWasOn) atmOn.push_back(wo.CurrentTime());
    bWasOn = pen->m_bLeftLaserOn;
  }
  const auto aps = PlaysOn(LaserChargeSound, pen->m_soLaser);
  ASSERT_GE(aps.size(), 2U);
  for (size_t i = 1; i < aps.size(); i++)
    EXPECT_GE(aps[i]->sr_tmTime - aps[i - 1]->sr_tmTime, pen->m_fMinLaserInterval - 0.001f);
  // Each warning but one still running at the end is followed by its rays 3 s on.
  ASSERT_GE(atmOn.size(), aps.size() - 1);
  for (size_t i = 0; i < atmOn.size(); i++)
    EXPECT_NEAR(atmOn[i] - aps[i]->sr_tmTime, 3.0f, 0.06f);
  EXPECT_EQ(PlaysOn(FirePlasmaSound, pen->m_soFire1).size(), 0U);
  // While a ray is on the larva holds still.
}

// The rays burn the model they hit and run on to the wall behind it, short of the enemy they aim at; the
// impacts blast where they end. Without an enemy no ray is cast.
TEST_F(MechaLarvaFightTest, LaserRaysRunThroughModelsToTheWallBehind) {
  CBossTestPlayer *penPlayer = nullptr;
  CMechaLarva *pen = Fighting(&penPlayer);
  pen->m_bLasersDeployed = TRUE;
  pen->m_vPlayerSpotted = Pos(penPlayer);
  // A wide body halfway, then a wall just before the player.
  CBossTestPlayer *penBlocker = NewPlayer(FLOAT3D(0, 3, -15), 1);
  penBlocker->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-8, 0, -1), FLOAT3D(8, 12, 1))};
  ModelBoxChanged(*penBlocker);
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-50, -10, -31), FLOAT3D(50, 40, -30))));
  pen->CalcLaserPositions();
  Send(pen, Reminder(ML::REMINDER_LASER_SHOT));
  ASSERT_TRUE(pen->m_bLeftLaserOn && pen->m_bRightLaserOn);
  EXPECT_NEAR(pen->m_vLeftLaserTarget(3), -30.0f, 0.2f);
  EXPECT_NEAR(pen->m_vRightLaserTarget(3), -30.0f, 0.2f);
  const INDEX ctEffects = CountOf("BasicEffect");
  Send(pen, Reminder(ML::REMINDER_LASER_IMPACTS));
  EXPECT_EQ(CountOf("BasicEffect"), ctEffects + 6);
  Run(0.8f);
  EXPECT_FALSE(pen->m_bLeftLaserOn || pen->m_bRightLaserOn);

  pen->m_penEnemy = nullptr;
  penPlayer->SetFlags(penPlayer->GetFlags() & ~ENF_ALIVE);
  penBlocker->SetFlags(penBlocker->GetFlags() & ~ENF_ALIVE);
  Send(pen, Reminder(ML::REMINDER_LASER_SHOT));
  EXPECT_FALSE(pen->m_bLeftLaserOn || pen->m_bRightLaserOn);
}

// Eight explosions about 0.35 s apart, then the final blast with the charger's beam ordered off, the death
// target, and the base's death, which credits the player and removes the larva.
TEST_F(MechaLarvaFightTest, DiesInEightExplosionsThenThroughTheBase) {
  CEntity *penPlayerEntity = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -40), ANGLE3D(0, 0, 0)),
                                               &BossTestClasses::CLarvaScoredPlayer_DLLClass);
  penPlayerEntity->Initialize();
  wo.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayerEntity));
  auto *penPlayer = static_cast<BossTestClasses::CLarvaScoredPlayer *>(penPlayerEntity);
  CMechaLarva *pen = NewFightingLarva(NewMarker(FLOAT3D(0, LarvaHeight, 0)));
  const CEntityPointer penHeld(pen);
  auto *penTarget = NewRecorder();
  pen->m_penLarvaDeathTarget = penTarget;
  // Its arms are long gone when it comes to die.
  pen->m_bLeftArmActive = pen->m_bRightArmActive = FALSE;
  pen->SetHealth(100.0f);
  pen->ReceiveDamage(penPlayer, DMT_EXPLOSION, 1000.0f, Pos(pen), FLOAT3D(0, 0, -1));
  wo.HandleSentEvents();
  ASSERT_TRUE(IsIn(*pen, ML::StateDie_01));
  const TIME tmDeath = wo.CurrentTime();
  Run(2.7f);
  EXPECT_EQ(penTarget->m_ctTriggers, 0);
  EXPECT_FALSE(pen->IsDestroyed());
  while (penTarget->m_ctTriggers == 0 && wo.CurrentTime() < tmDeath + 4.0f)
    Run(CTimer::TickQuantum);
  EXPECT_EQ(penTarget->m_ctTriggers, 1);
  const TIME tmSequence = wo.CurrentTime() - tmDeath;
  EXPECT_GE(tmSequence, 2.8f);
  EXPECT_LE(tmSequence, 3.3f);
  // The base's death has credited the player the larva fought.
  EXPECT_EQ(penPlayer->m_iPoints, 750000);
  Run(0.5f);
  EXPECT_TRUE(pen->IsDestroyed());
}

// The drawing: a beam from each emitter whose laser is on, and the charging energy in the recharge pose
// while the charger's beam is up.
class MechaLarvaDrawingTest : public ParticleTest {};

TEST_F(MechaLarvaDrawingTest, DrawsTheLasersThatAreOnAndTheEnergyWhileCharging) {
  auto *penCharger = static_cast<CMechaLarvaCharger *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), &CMechaLarvaCharger_DLLClass));
  penCharger->Initialize();
  CEntity *penMarker =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 5, 0), ANGLE3D(0, 0, 0)), &CNavigationMarker_DLLClass);
  penMarker->Initialize();
  auto *pen = static_cast<CMechaLarva *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 5, 0), ANGLE3D(0, 0, 0)), &CMechaLarva_DLLClass));
  pen->m_penMarkerNew = penMarker;
  pen->m_penRecharger = penCharger;
  pen->Initialize();
  wo.RunUntil(0.2f);
  auto Count = [&](ParticleTextureKey ptk) {
    _aprcParticleCalls.clear();
    pen->RenderParticles();
    const auto apto = Textures();
    return std::count(apto.begin(), apto.end(), Tex(ptk));
  };
  EXPECT_EQ(Count(PTK_LARVA_LASER), 0);
  pen->m_bLeftLaserOn = TRUE;
  pen->m_vLeftLaserTarget = FLOAT3D(0, 0, -30);
  EXPECT_EQ(Count(PTK_LARVA_LASER), 1);
  pen->m_bRightLaserOn = TRUE;
  pen->m_vRightLaserTarget = FLOAT3D(5, 0, -30);
  EXPECT_EQ(Count(PTK_LARVA_LASER), 2);

  pen->m_bLeftLaserOn = pen->m_bRightLaserOn = FALSE;
  pen->m_bRechargePose = TRUE;
  EXPECT_EQ(Count(PTK_ELECTRICITY_SPARKS), 0);
  penCharger->m_bBeamActive = TRUE;
  EXPECT_GT(Count(PTK_ELECTRICITY_SPARKS), 0);
}

} // namespace
