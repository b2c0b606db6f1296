// The two chargers, the zevizive and the chainsaw freak, side by side where they share a rule: their set-up
// (the session's speed factor left alone, no blow-up, the wound threshold), the head-on touch of the charge
// (damage, push, the mass sum, the repeat guard per body, glancing touches), the charge ending by mass, the
// crush of props and breakable brushes, and the close attack's reach. Then each one's own: the zevizive's
// running dust; the freak's saw sound and its charging animation near the target.
#include "EnemiesFixture.h"
#include "Support/DoubleRecord.h"
#include "common/SessionProperties.h"
#include "enemies/ChainsawFreak.h"
#include "enemies/Zevizive.h"
#include "presentation/ModelDestruction.h"
#include "presentation/ModelHolder2.h"

#include <Engine/Graphics/Particles.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

#include <cstddef>
#include <string>

namespace EnemiesTestClasses {

// A live, movable body of a chosen mass that keeps the damage it takes.
class CChargerBody : public CMovableModelEntity {
public:
  EntityInfo m_ei = {EIBT_FLESH, 100.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  std::vector<FLOAT> m_afDamage;
  std::vector<DamageType> m_admtDamage;
  void *GetEntityInfo() override { return &m_ei; }
  void ReceiveDamage(CEntity *, DamageType dmtType, FLOAT fDamage, const FLOAT3D &,
                     const FLOAT3D &) override {
    m_afDamage.push_back(fDamage);
    m_admtDamage.push_back(dmtType);
  }
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    SetPhysicsFlags(EPF_GRAVITY | EPF_MOVABLE);
    SetFlags(GetFlags() | ENF_ALIVE);
    return TRUE;
  }
};

// A live thing that tells nothing of its body.
class CChargerNoBody : public CMovableModelEntity {
public:
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    SetFlags(GetFlags() | ENF_ALIVE);
    return TRUE;
  }
};

// The enemies' player double that a push moves.
class CChargerPlayer : public CArenaPlayer {
public:
  BOOL Main(const CEntityEvent &ee) {
    CArenaPlayer::Main(ee);
    SetPhysicsFlags(EPF_GRAVITY | EPF_MOVABLE);
    return TRUE;
  }
};

VX_TEST_DOUBLE_RECORD(CChargerBody, CMovableModelEntity_DLLClass, "Charger Body", TCI_CHARGER_BODY);
VX_TEST_DOUBLE_RECORD(CChargerNoBody, CMovableModelEntity_DLLClass, "Charger No Body", TCI_CHARGER_NO_BODY);
VX_TEST_DOUBLE_RECORD(CChargerPlayer, CArenaPlayer_DLLClass, "Player", TCI_CHARGER_PLAYER);

} // namespace EnemiesTestClasses

namespace {

using namespace EnemiesTestClasses;

// What a charger class is made of, for the rules both share.
struct Charger {
  const char *c_strClassFile;
  const char *c_strName;
  FLOAT c_fHealth;
  FLOAT c_fMass;
  FLOAT c_fAttackDistance;
  FLOAT c_fWatchRange;
  INDEX c_ctDebris;
  FLOAT c_fScore;
  // The attack run's and the attack turn's draws: base and spread.
  FLOAT c_fRunBase, c_fRunSpread, c_fTurnBase, c_fTurnSpread;
  DamageType c_dmtImpact;
  const char *c_strImpactSound;
  // The push of a touch straight on, aside and up, before the body's mass.
  FLOAT c_fSidePush, c_fUpPush;
  // The close attack: its damage type, a distance within reach and one beyond it but still close, and
  // whether it throws the target on along its way (else straight up).
  DamageType c_dmtClose;
  FLOAT c_fWithinReach, c_fBeyondReach;
  bool c_bThrowsAlong;
  const char *c_strKillText;
  const char *c_strMessage;
};
const Charger _acChargers[] = {
    {"Classes\\Zevizive.ecl",
     "Zevizive",
     250,
     500,
     100,
     250,
     12,
     2000,
     22.5f,
     5,
     100,
     60,
     DMT_CLOSERANGE,
     "Zevizive\\Sounds\\Impact.wav",
     15,
     15,
     DMT_CLOSERANGE,
     4,
     6,
     false,
     "Rireri vevadava sent Scout flying",
     "Data\\Messages\\Enemies\\Bull.txt"},
    {"Classes\\ChainsawFreak.ecl",
     "ChainsawFreak",
     175,
     350,
     50,
     150,
     6,
     1500,
     13,
     2,
     50,
     30,
     DMT_CHAINSAW,
     "ChainsawFreak\\Sounds\\Attack.wav",
     5,
     5,
     DMT_CHAINSAW,
     3,
     5,
     true,
     "Chainsaw freak dismembered Scout",
     "DataZT\\Messages\\Enemies\\ChainsawFreak.txt"},
};

class ChargerTest : public EnemiesTest {
protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    _pSound->ClearRecords();
    NewFloor();
  }
  void Reset() {
    wo.Clear();
    _pNetwork->ResetSession();
    _pSound->ClearRecords();
    NewFloor();
  }
  CEnemyRunInto *NewCharger(const Charger &c, const FLOAT3D &vPos) {
    return NewOf<CEnemyRunInto>(c.c_strClassFile, vPos, ANGLE3D(0, 0, 0), [](CEnemyRunInto &) {});
  }
  CChargerBody *NewBody(const FLOAT3D &vPos, FLOAT fMass) {
    auto *pen = static_cast<CChargerBody *>(
        wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CChargerBody_DLLClass));
    pen->m_ei.fBodyMass = fMass;
    pen->Initialize();
    return pen;
  }
  CChargerPlayer *NewMovablePlayer(const FLOAT3D &vPos) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CChargerPlayer_DLLClass);
    pen->Initialize();
    wo.SetPlayerEntity(0, static_cast<CPlayerEntity *>(pen));
    return static_cast<CChargerPlayer *>(pen);
  }
  // A touch of the body on the charger, through the plane whose normal faces the charger.
  static ETouch TouchBy(CEntity *pen, const FLOAT3D &vNormal) {
    ETouch eTouch;
    eTouch.penOther = pen;
    eTouch.plCollision = FLOATplane3D(vNormal, 0.0f);
    return eTouch;
  }
  static void SetSpeedFactor(FLOAT fFactor) {
    _pNetwork->SetSessionPropertyFLOAT(offsetof(CSessionProperties, sp_fEnemySpeedFactor), fFactor);
  }
  static void SetBlowUps(BOOL bBlowUps) {
    _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), bBlowUps);
  }
  static bool Charging(const CEnemyRunInto *pen) {
    return InStateRange(pen, CEnemyRunInto::StateRunIntoEnemy, CEnemyRunInto::StateRunIntoEnemy_04);
  }
};

// The set-up, with the session's enemy speed factor at 2: the speeds stay within their own draws (the charge
// turning as fast as the attack) and the fire times as given.
TEST_F(ChargerTest, SetsUpAndLeavesTheSessionsSpeedFactorAlone) {
  for (const Charger &c : _acChargers) {
    SCOPED_TRACE(c.c_strName);
    SetSpeedFactor(2.0f);
    CEnemyRunInto *pen = NewCharger(c, FLOAT3D(0, 0, 0));
    Run(0.5f);
    EXPECT_STREQ(pen->GetClass()->dec_strName, c.c_strName);
    EXPECT_EQ(pen->GetPhysicsFlags(), EPF_ENEMY_WALKING);
    EXPECT_EQ(pen->GetCollisionFlags(), ECF_ENEMY_BODY);
    EXPECT_FLOAT_EQ(pen->GetHealth(), c.c_fHealth);
    EXPECT_FLOAT_EQ(pen->m_fMaxHealth, c.c_fHealth);
    EXPECT_FLOAT_EQ(pen->en_fDensity, 2000.0f);
    EXPECT_FLOAT_EQ(static_cast<EntityInfo *>(pen->GetEntityInfo())->fBodyMass, c.c_fMass);
    EXPECT_GE(pen->m_fAttackRunSpeed, c.c_fRunBase);
    EXPECT_LT(pen->m_fAttackRunSpeed, c.c_fRunBase + c.c_fRunSpread);
    EXPECT_GE(pen->m_aAttackRotateSpeed, c.c_fTurnBase);
    EXPECT_LT(pen->m_aAttackRotateSpeed, c.c_fTurnBase + c.c_fTurnSpread);
    EXPECT_EQ(pen->m_fAttackRotateRunInto, pen->m_aAttackRotateSpeed);
    EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, 0.05f);
    EXPECT_FLOAT_EQ(pen->m_fCloseFireTime, 1.0f);
    EXPECT_FLOAT_EQ(pen->m_fAttackDistance, c.c_fAttackDistance);
    EXPECT_FLOAT_EQ(pen->m_fCloseDistance, 7.0f);
    EXPECT_FLOAT_EQ(pen->m_fStopDistance, 0.0f);
    EXPECT_FLOAT_EQ(pen->m_fIgnoreRange, c.c_fWatchRange);
    EXPECT_EQ(pen->m_iBodyParts, c.c_ctDebris);
    EXPECT_FLOAT_EQ(pen->m_iScore, c.c_fScore);
    EXPECT_FLOAT_EQ(pen->m_fStepHeight, 4.0f);
    EXPECT_FLOAT_EQ(pen->GetCrushHealth(), 60.0f);
    EXPECT_EQ(pen->GetComputerMessageName(), CTFileName(c.c_strMessage));
    EXPECT_EQ(pen->GetPlayerKillDescription("Scout", EDeath()), CTString(c.c_strKillText));
    SetSpeedFactor(1.0f);
    Reset();
  }
}

// Hurt hard in an attack, short of death, it does not flinch; killed by a blast where blow-ups are allowed,
// it falls whole and plays its death.
TEST_F(ChargerTest, HardlyFlinchesAndNeverBlowsUp) {
  for (const Charger &c : _acChargers) {
    SCOPED_TRACE(c.c_strName);
    SetBlowUps(TRUE);
    NewPlayer(0, FLOAT3D(0, 0, -90));
    CEnemyRunInto *pen = NewCharger(c, FLOAT3D(0, 0, 0));
    CArenaInflictor *penRock = NewInflictor(FLOAT3D(0, 0, 20));
    Run(0.2f);
    ASSERT_TRUE(InStateRange(pen, CEnemyBase::StateAttackEnemy, CEnemyBase::StateAttackEnemy_08));
    penRock->InflictDirectDamage(pen, penRock, DMT_BULLET, c.c_fHealth - 10.0f, FLOAT3D(0, 1, 0),
                                 FLOAT3D(0, 0, -1));
    Run(0.1f);
    EXPECT_FALSE(InStateRange(pen, CEnemyBase::StateBeWounded, CEnemyBase::StateBeWounded_02));
    EXPECT_TRUE(pen->GetFlags() & ENF_ALIVE);
    penRock->InflictDirectDamage(pen, penRock, DMT_EXPLOSION, 100000.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, -1));
    Run(0.2f);
    EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
    EXPECT_FALSE(pen->IsDestroyed());
    EXPECT_EQ(pen->GetRenderType(), RT_MODEL);
    SetBlowUps(FALSE);
    Reset();
  }
}

// The head-on rule: a touch against the way the charger moves hurts by up to 40, straight on most, and
// pushes the body out of the touch and aside (to the right unless it lies to the left), and up; a touch
// along or behind the charger's way does nothing.
TEST_F(ChargerTest, TheChargeHurtsAndPushesWhatItMeetsHeadOn) {
  struct Case {
    FLOAT3D vNormal;
    FLOAT fDamage;
    // The push out of the touch in the charger's frame (x aside, z along), before the charger's own shove.
    FLOAT fOutSide, fOutAlong;
  } const acCases[] = {
      {FLOAT3D(0, 0, 1), 40.0f, 0.0f, -10.0f},
      {FLOAT3D(-0.6f, 0, 0.8f), 32.0f, 6.0f, -8.0f},
      {FLOAT3D(0.6f, 0, 0.8f), 32.0f, -6.0f, -8.0f},
      {FLOAT3D(1, 0, 0), 0.0f, 0, 0},
      {FLOAT3D(0, 0, -1), 0.0f, 0, 0},
  };
  for (const Charger &c : _acChargers) {
    for (const Case &k : acCases) {
      SCOPED_TRACE(std::string(c.c_strName) + " " + std::to_string(k.vNormal(1)) + " " +
                   std::to_string(k.vNormal(3)));
      CEnemyRunInto *pen = NewCharger(c, FLOAT3D(0, 0, 0));
      CChargerBody *penBody = NewBody(FLOAT3D(0, 0, -2), 100.0f);
      _pSound->ClearRecords();
      pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -20);
      pen->LiveEntityTouched(TouchBy(penBody, k.vNormal));
      if (k.fDamage == 0.0f) {
        EXPECT_TRUE(penBody->m_afDamage.empty());
        EXPECT_EQ(penBody->en_vCurrentTranslationAbsolute, FLOAT3D(0, 0, 0));
        EXPECT_EQ(pen->m_fMassKicked, 0.0f);
        EXPECT_TRUE(PlaysOf(c.c_strImpactSound).empty());
      } else {
        ASSERT_EQ(penBody->m_afDamage.size(), 1U);
        EXPECT_NEAR(penBody->m_afDamage[0], k.fDamage, 0.001f);
        EXPECT_EQ(penBody->m_admtDamage[0], c.c_dmtImpact);
        const FLOAT fSide = k.fOutSide + (k.fOutSide >= -0.1f ? c.c_fSidePush : -c.c_fSidePush);
        const FLOAT3D vPush = penBody->en_vCurrentTranslationAbsolute;
        EXPECT_NEAR(vPush(1), fSide, 0.001f);
        EXPECT_NEAR(vPush(2), c.c_fUpPush, 0.001f);
        EXPECT_NEAR(vPush(3), k.fOutAlong, 0.001f);
        EXPECT_FLOAT_EQ(pen->m_fMassKicked, 100.0f);
        EXPECT_EQ(PlaysOf(c.c_strImpactSound).size(), 1U);
      }
      Reset();
    }
  }
}

// The body last hit is not hit again within a quarter of a second, another body at once is, and the last
// again once the quarter has passed. The masses add up, except for a body of the charger's own class and a
// body that tells nothing of itself; past 500 the charger has had enough.
TEST_F(ChargerTest, RepeatedTouchesAndTheMassSum) {
  for (const Charger &c : _acChargers) {
    SCOPED_TRACE(c.c_strName);
    CEnemyRunInto *pen = NewCharger(c, FLOAT3D(0, 0, 0));
    CChargerBody *penFirst = NewBody(FLOAT3D(0, 0, -2), 150.0f);
    CChargerBody *penSecond = NewBody(FLOAT3D(2, 0, -2), 150.0f);
    CEnemyRunInto *penKin = NewCharger(c, FLOAT3D(-3, 0, -2));
    CEntity *penNoBody =
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(3, 0, -3), ANGLE3D(0, 0, 0)), &CChargerNoBody_DLLClass);
    penNoBody->Initialize();
    const auto Touch = [&](CEntity *penOther) {
      pen->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -20);
      pen->LiveEntityTouched(TouchBy(penOther, FLOAT3D(0, 0, 1)));
    };
    Touch(penFirst);
    Touch(penFirst);
    EXPECT_EQ(penFirst->m_afDamage.size(), 1U);
    Touch(penSecond);
    EXPECT_EQ(penSecond->m_afDamage.size(), 1U);
    EXPECT_FLOAT_EQ(pen->m_fMassKicked, 300.0f);
    wo.RunTicks(4);
    Touch(penSecond);
    EXPECT_EQ(penSecond->m_afDamage.size(), 1U);
    wo.RunTicks(2);
    Touch(penSecond);
    EXPECT_EQ(penSecond->m_afDamage.size(), 2U);
    Touch(penKin);
    Touch(penNoBody);
    // A charger is not hurt by its own kind.
    EXPECT_FLOAT_EQ(penKin->GetHealth(), c.c_fHealth);
    EXPECT_FLOAT_EQ(pen->m_fMassKicked, 450.0f);
    EXPECT_FALSE(pen->HigherMass());
    Touch(penFirst);
    EXPECT_FLOAT_EQ(pen->m_fMassKicked, 600.0f);
    EXPECT_TRUE(pen->HigherMass());
    Reset();
  }
}

// Charging at a far target, it runs on through what it meets head-on until the bodies weigh more than 500;
// then the charge ends at once, without running on.
TEST_F(ChargerTest, TheChargeEndsOnceTheTossedBodiesWeighTooMuch) {
  for (const Charger &c : _acChargers) {
    SCOPED_TRACE(c.c_strName);
    NewPlayer(0, FLOAT3D(0, 0, -45));
    CEnemyRunInto *pen = NewCharger(c, FLOAT3D(0, 0, 0));
    INDEX i = 0;
    for (; i < 200 && !Charging(pen); i++)
      wo.Tick();
    ASSERT_LT(i, 200);
    wo.RunTicks(2);
    ASSERT_TRUE(Charging(pen));
    for (INDEX iBody = 0; iBody < 3; iBody++) {
      CChargerBody *penBody =
          NewBody(pen->GetPlacement().pl_PositionVector + FLOAT3D(4 * iBody - 4, 0, -2), 200);
      FLOAT3D vNormal = -pen->en_vCurrentTranslationAbsolute;
      vNormal.SafeNormalize();
      pen->SendEvent(TouchBy(penBody, vNormal));
      Deliver();
      EXPECT_EQ(penBody->m_afDamage.size(), 1U) << iBody;
      EXPECT_EQ(Charging(pen), iBody < 2) << iBody;
    }
    EXPECT_FALSE(
        InStateRange(pen, CEnemyRunInto::StateRunAwayFromEnemy, CEnemyRunInto::StateRunAwayFromEnemy_04));
    Reset();
  }
}

// Every touch on a placed model, a moving brush or a breakable piece of architecture crushes it with 60.
TEST_F(ChargerTest, CrushesPropsAndBreakableBrushes) {
  for (const Charger &c : _acChargers) {
    SCOPED_TRACE(c.c_strName);
    CEnemyRunInto *pen = NewCharger(c, FLOAT3D(0, 0, 0));
    for (const char *strClass : {"Classes\\MovingBrush.ecl", "Classes\\DestroyableArchitecture.ecl"}) {
      SCOPED_TRACE(strClass);
      CEntity *penBrush = wo.CreateEntity_t(CPlacement3D(), CTFileName(strClass));
      penBrush->GetClass()->PropertyForName("Health")->ValueIn<FLOAT>(penBrush) = 100.0f;
      penBrush->Initialize();
      pen->HandleEvent(TouchBy(penBrush, FLOAT3D(0, 0, 1)));
      EXPECT_FLOAT_EQ(static_cast<CLiveEntity *>(penBrush)->GetHealth(), 40.0f);
    }
    CModelDestruction *penDestruction =
        static_cast<CModelDestruction *>(wo.CreateEntity_t(CPlacement3D(), &CModelDestruction_DLLClass));
    penDestruction->m_fHealth = 1000.0f;
    penDestruction->Initialize();
    CModelHolder2 *penHolder =
        static_cast<CModelHolder2 *>(wo.CreateEntity_t(CPlacement3D(), &CModelHolder2_DLLClass));
    penHolder->m_penDestruction = penDestruction;
    penHolder->Initialize();
    Deliver();
    pen->HandleEvent(TouchBy(penHolder, FLOAT3D(0, 0, 1)));
    EXPECT_EQ(penHolder->m_penLastDamager.get(), pen);
    Reset();
  }
}

// The close attack strikes a target within reach of the horns or the saw; one beyond it, though close
// enough to be attacked, is not struck, and each attack waits half a second before the next.
TEST_F(ChargerTest, TheCloseAttackReachesOnlySoFar) {
  for (const Charger &c : _acChargers) {
    for (const FLOAT fAhead : {c.c_fWithinReach, c.c_fBeyondReach}) {
      SCOPED_TRACE(std::string(c.c_strName) + " " + std::to_string(fAhead));
      CChargerPlayer *penPlayer = NewMovablePlayer(FLOAT3D(0, 0, -fAhead));
      CEnemyRunInto *pen = NewCharger(c, FLOAT3D(0, 0, 0));
      pen->m_fWalkSpeed = pen->m_fAttackRunSpeed = pen->m_fCloseRunSpeed = 0.0f;
      // The target's speed as the blow lands, and the waits before the next attack as each is set.
      FLOAT3D vThrown(0, 0, 0);
      TIME tmShot = pen->m_fShootTime;
      std::vector<TIME> atmWaits;
      for (INDEX i = 0; i < 60; i++) {
        wo.Tick();
        if (vThrown == FLOAT3D(0, 0, 0) && !penPlayer->m_afDamage.empty())
          vThrown = penPlayer->en_vCurrentTranslationAbsolute;
        if (pen->m_fShootTime != tmShot) atmWaits.push_back(pen->m_fShootTime - wo.CurrentTime());
        tmShot = pen->m_fShootTime;
      }
      if (fAhead == c.c_fWithinReach) {
        ASSERT_FALSE(penPlayer->m_afDamage.empty());
        EXPECT_FLOAT_EQ(penPlayer->m_afDamage[0], 20.0f);
        EXPECT_EQ(penPlayer->m_admtDamage[0], c.c_dmtClose);
        EXPECT_GT(vThrown(2), 1.0f);
        if (c.c_bThrowsAlong) {
          EXPECT_LT(vThrown(3), -1.0f);
        } else {
          EXPECT_NEAR(vThrown(3), 0.0f, 0.01f);
        }
      } else {
        EXPECT_TRUE(penPlayer->m_afDamage.empty());
        ASSERT_FALSE(atmWaits.empty());
        for (TIME tmWait : atmWaits)
          EXPECT_NEAR(tmWait, 0.5f, 0.001f);
      }
      Reset();
    }
  }
}

// The zevizive raises dust where it has run, none where it has stood.
TEST_F(ChargerTest, TheZevizivesRunningDust) {
  NewPlayer(0, FLOAT3D(0, 0, -60));
  CZevizive *pen =
      NewOf<CZevizive>("Classes\\Zevizive.ecl", FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), [](CZevizive &) {});
  _aprcParticleCalls.clear();
  pen->RenderParticles();
  INDEX ctStanding = 0;
  for (const CParticleCall &pc : _aprcParticleCalls)
    ctStanding += pc.pc_strName == "Particle_RenderSquare" ? 1 : 0;
  EXPECT_EQ(ctStanding, 0);
  Run(2.0f);
  _aprcParticleCalls.clear();
  pen->RenderParticles();
  INDEX ctRun = 0;
  for (const CParticleCall &pc : _aprcParticleCalls)
    ctRun += pc.pc_strName == "Particle_RenderSquare" ? 1 : 0;
  EXPECT_GT(ctRun, 0);
}

} // namespace

namespace {

using namespace EnemiesTestClasses;

class ChainsawFreakTest : public ChargerTest {
protected:
  CChainsawFreak *NewFreak(const FLOAT3D &vPos) {
    return NewOf<CChainsawFreak>("Classes\\ChainsawFreak.ecl", vPos, ANGLE3D(0, 0, 0),
                                 [](CChainsawFreak &) {});
  }
  static INDEX RunSoundPlays() { return (INDEX)PlaysOf("ChainsawFreak\\Sounds\\Run.wav").size(); }
};

// The saw starts on the first movement step more than 2 s after the attack began (with its sight sound), runs
// on without a restart through the attack's animations, and stops when the freak goes idle or dies.
TEST_F(ChainsawFreakTest, TheSawRunsFromTwoSecondsIntoAnAttackUntilIdleOrDeath) {
  for (const bool bDies : {false, true}) {
    SCOPED_TRACE(bDies ? "dies" : "goes idle");
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -40));
    CChainsawFreak *pen = NewFreak(FLOAT3D(0, 0, 0));
    INDEX i = 0;
    for (; i < 100 && !pen->m_bAttacking; i++)
      wo.Tick();
    ASSERT_TRUE(pen->m_bAttacking);
    const TIME tmSight = pen->m_tmSightTime;
    EXPECT_FALSE(PlaysOf("ChainsawFreak\\Sounds\\Sight.wav").empty());
    TIME tmStarted = -1.0f;
    for (i = 0; i < 100 && tmStarted < 0.0f; i++) {
      wo.Tick();
      if (RunSoundPlays() > 0) tmStarted = wo.CurrentTime();
    }
    EXPECT_GT(tmStarted, tmSight + 2.0f);
    EXPECT_LE(tmStarted, tmSight + 2.0f + CTimer::TickQuantum + 0.001f);
    Run(3.0f);
    EXPECT_EQ(RunSoundPlays(), 1);
    EXPECT_TRUE(pen->m_soRunSound.IsPlaying());
    if (bDies) {
      penPlayer->InflictDirectDamage(pen, penPlayer, DMT_EXPLOSION, 1000.0f, FLOAT3D(0, 1, 0),
                                     FLOAT3D(0, 0, 1));
    } else {
      penPlayer->Destroy();
    }
    Run(1.0f);
    EXPECT_FALSE(pen->m_bAttacking);
    EXPECT_FALSE(pen->m_soRunSound.IsPlaying());
    EXPECT_FALSE(pen->m_bRunSoundPlaying);
    EXPECT_EQ(RunSoundPlays(), 1);
    Reset();
  }
}

// Within 20 of its target the charging freak changes to its charging animation; farther it runs.
TEST_F(ChainsawFreakTest, ChargesWithItsChargingAnimationNearTheTarget) {
  NewPlayer(0, FLOAT3D(0, 0, -48));
  CChainsawFreak *pen = NewFreak(FLOAT3D(0, 0, 0));
  INDEX ctFar = 0, ctNear = 0;
  for (INDEX i = 0; i < 200; i++) {
    wo.Tick();
    // The animation is chosen at each step of the run, a tenth of a second apart; a margin covers the way
    // run since.
    if (!InStateRange(pen, CEnemyRunInto::StateRunIntoEnemy_01, CEnemyRunInto::StateRunIntoEnemy_01))
      continue;
    const FLOAT fDistance = pen->CalcDist(wo.GetPlayerEntity(0));
    const INDEX iAnim = pen->GetModelObject()->GetAnim();
    if (fDistance > 22.0f) {
      EXPECT_TRUE(iAnim >= CChainsawFreak::ANIM_RUN_1 && iAnim <= CChainsawFreak::ANIM_RUN_3) << fDistance;
      ctFar++;
    } else if (fDistance < 18.0f) {
      EXPECT_EQ(iAnim, CChainsawFreak::ANIM_CHARGE) << fDistance;
      ctNear++;
    }
  }
  EXPECT_GT(ctFar, 0);
  EXPECT_GT(ctNear, 0);
}

} // namespace
