// The scorpman: its set-up by type, the burst by type and difficulty, a blocked line of fire, turning during
// the burst, the stab, sleeping and waking, the muzzle light and flare (also after a load and without its
// animation file), own-kind immunity and the cannon ball; saved mid-attack and asleep it runs on as straight.
#include "EnemiesFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/SaveContinue.h"
#include "common/SessionProperties.h"
#include "enemies/Scorpman.h"
#include "projectiles/CannonBall.h"

#include <Engine/Base/FileSystem.h>
#include <Engine/Lights/LightSource.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>

namespace ScorpmanTestClasses {

// A death target that counts the triggers it receives.
class CScorpmanRecorder : public CRationalEntity {
public:
  INDEX m_ctTriggers = 0;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_ETrigger) m_ctTriggers++;
    return CRationalEntity::HandleEvent(ee);
  }
  BOOL Main(const CEntityEvent &) {
    InitAsVoid();
    return TRUE;
  }
};
VX_TEST_DOUBLE_RECORD(CScorpmanRecorder, CRationalEntity_DLLClass, "Scorpman Recorder",
                      TCI_SCORPMAN_RECORDER);

// After a while, triggers every sleeping scorpman in the name of the first player.
class CScorpmanWaker : public CRationalEntity {
public:
  static constexpr SLONG StateWait = TestStateId(TCI_SCORPMAN_WAKER, 1);
  BOOL Main(const CEntityEvent &) {
    InitAsVoid();
    SetTimerAfter(2.5f);
    Jump(1, StateWait, FALSE, EBegin());
    return TRUE;
  }
  BOOL Wait(const CEntityEvent &ee) {
    if (ee.ee_slEvent != EVENTCODE_ETimer) return ee.ee_slEvent == EVENTCODE_EBegin;
    for (CEntity *pen : GetWorld()->wo_apenEntities) {
      if (VX_AS(CScorpman, pen) == nullptr || pen->IsDestroyed()) continue;
      ETrigger eTrigger;
      eTrigger.penCauser = GetWorld()->GetPlayerEntity(0);
      pen->SendEvent(eTrigger);
    }
    return TRUE;
  }
};
VX_NO_PROPERTIES(CScorpmanWaker);
VX_NO_COMPONENTS(CScorpmanWaker);
VX_STATES(CScorpmanWaker){VX_STATE(1, -1, Main), VX_STATE(CScorpmanWaker::StateWait, -1, Wait)};
VX_CLASS_RECORD_PLAIN(CScorpmanWaker, 0, 0, CRationalEntity_DLLClass, "Scorpman Waker", "",
                      TCI_SCORPMAN_WAKER);

} // namespace ScorpmanTestClasses

namespace {

using namespace EnemiesTestClasses;
using namespace ScorpmanTestClasses;

bool InState(const CEntity *pen, SLONG slState) {
  for (INDEX i = 0; i < pen->GetStateCount(); i++)
    if (pen->GetStateAt(i) == slState) return true;
  return false;
}

class ScorpmanTest : public EnemiesSavedTest {
protected:
  static constexpr const char *WakerClass = "Classes\\ScorpmanWaker.ecl";
  void SetUp() override {
    EnemiesSavedTest::SetUp();
    _pClassRegistry->RegisterClass(WakerClass, &CScorpmanWaker_DLLClass);
  }
  void TearDown() override {
    EnemiesSavedTest::TearDown();
    _pClassRegistry->UnregisterClass(WakerClass);
  }
  CScorpman *NewScorpman(ScorpmanType smt, const FLOAT3D &vPos, BOOL bSleeping = FALSE) {
    return NewOf<CScorpman>("Classes\\Scorpman.ecl", vPos, ANGLE3D(0, 0, 0), [&](CScorpman &en) {
      en.m_smtType = smt;
      en.m_bSleeping = bSleeping;
    });
  }
  // One that only turns, so that its target stays where the test put it.
  CScorpman *NewStandingScorpman(ScorpmanType smt) {
    CScorpman *pen = NewScorpman(smt, FLOAT3D(0, 0, 0));
    pen->m_fWalkSpeed = pen->m_fAttackRunSpeed = pen->m_fCloseRunSpeed = 0.0f;
    return pen;
  }
  CScorpmanRecorder *NewRecorder() {
    CEntity *pen =
        wo.CreateEntity_t(CPlacement3D(FLOAT3D(90, 0, 90), ANGLE3D(0, 0, 0)), &CScorpmanRecorder_DLLClass);
    pen->Initialize();
    return static_cast<CScorpmanRecorder *>(pen);
  }
  // Ticks until the entity is in the state, at most tm; true when it is.
  bool RunUntilIn(const CEntity *pen, SLONG slState, TIME tm) {
    const TIME tmEnd = wo.CurrentTime() + tm;
    while (wo.CurrentTime() < tmEnd) {
      wo.Tick();
      if (InState(pen, slState)) return true;
    }
    return false;
  }
  static const CModelObject *Gun(const CScorpman *pen) {
    return &pen->GetModelObject()->GetAttachmentModel(CScorpman::GunAttachment)->amo_moModelObject;
  }
};

TEST_F(ScorpmanTest, SetsUpByType) {
  struct Case {
    ScorpmanType smtPlaced, smtType;
    FLOAT fHealth, fWound, fFireTime, fScore, fStretch, fMass, fEyes;
    const char *strStatistics;
  } const acCases[] = {
      {SMT_SOLDIER, SMT_SOLDIER, 300, 200, 0.5f, 1000, 2, 1000, 3.2f, "Scorpman Soldier"},
      {SMT_GENERAL, SMT_GENERAL, 600, 400, 2, 5000, 3, 1500, 4.8f, "Scorpman General"},
      // An obsolete one is a general in every respect.
      {SMT_OBSOLETE, SMT_GENERAL, 600, 400, 2, 5000, 3, 1500, 4.8f, "Scorpman General"},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strStatistics);
    CScorpman *pen = NewScorpman(c.smtPlaced, FLOAT3D(0, 0, 0));
    EXPECT_EQ(pen->m_smtType, c.smtType);
    EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000287UL);
    EXPECT_FLOAT_EQ(pen->GetHealth(), c.fHealth);
    EXPECT_FLOAT_EQ(pen->m_fMaxHealth, c.fHealth);
    EXPECT_FLOAT_EQ(pen->m_fDamageWounded, c.fWound);
    EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, c.fFireTime);
    EXPECT_FLOAT_EQ(pen->m_iScore, c.fScore);
    EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, 1e10f);
    EXPECT_FLOAT_EQ(pen->en_fDensity, 3000.0f);
    EXPECT_FLOAT_EQ(pen->en_tmMaxHoldBreath, 25.0f);
    EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(2), c.fStretch);
    EXPECT_GE(pen->m_aWalkRotateSpeed, 550.0f);
    EXPECT_LT(pen->m_aWalkRotateSpeed, 570.0f);
    const EntityInfo *pei = static_cast<const EntityInfo *>(pen->GetEntityInfo());
    EXPECT_FLOAT_EQ(pei->fBodyMass, c.fMass);
    EXPECT_FLOAT_EQ(pei->vEyeSpot[1], c.fEyes);
    CEntityStat es;
    pen->FillEntityStatistics(&es);
    EXPECT_EQ(es.es_strName, CTString(c.strStatistics));
    // Its voice carries farther than the framework's.
    wo.Tick();
    wo.Tick();
    EXPECT_FLOAT_EQ(pen->m_soSound.so_fFalloff, 160.0f);
    wo.Clear();
    NewFloor();
  }
}

// The burst stands, lasts the type's length (half below normal) and fires a bullet of 3 every 0.2 s from 0.1
// s on; the next attack waits the type's fire time and up to a third more.
TEST_F(ScorpmanTest, BurstByTypeAndDifficulty) {
  struct Case {
    ScorpmanType smt;
    INDEX iSkill;
    TIME tmBurst;
    INDEX ctBullets;
  } const acCases[] = {{SMT_SOLDIER, 1, 2.0f, 10},
                       {SMT_SOLDIER, 0, 1.0f, 5},
                       {SMT_SOLDIER, -1, 1.0f, 5},
                       {SMT_GENERAL, 2, 4.0f, 20},
                       {SMT_GENERAL, 0, 2.0f, 10}};
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.smt) + " at skill " + std::to_string(c.iSkill));
    SetSkill(c.iSkill);
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -9));
    CScorpman *pen = NewStandingScorpman(c.smt);
    ASSERT_TRUE(RunUntilIn(pen, CScorpman::StateFire_03, 10.0f));
    const TIME tmStart = wo.CurrentTime();
    const FLOAT3D vAt = pen->GetPlacement().pl_PositionVector;
    EXPECT_FLOAT_EQ(pen->m_fDamageLeft, c.smt == SMT_SOLDIER ? 50.0f : 100.0f);
    std::vector<TIME> atmHits;
    while (!InState(pen, CScorpman::StateFire_07) && wo.CurrentTime() < tmStart + 10.0f) {
      const size_t ct = penPlayer->m_afDamage.size();
      wo.Tick();
      for (size_t i = ct; i < penPlayer->m_afDamage.size(); i++) {
        EXPECT_EQ(penPlayer->m_admtDamage[i], DMT_BULLET);
        EXPECT_FLOAT_EQ(penPlayer->m_afDamage[i], 3.0f);
        atmHits.push_back(wo.CurrentTime());
      }
    }
    EXPECT_NEAR(wo.CurrentTime() - tmStart, c.tmBurst, 0.001f);
    ASSERT_EQ((INDEX)atmHits.size(), c.ctBullets);
    for (size_t i = 0; i < atmHits.size(); i++)
      EXPECT_NEAR(atmHits[i] - tmStart, 0.1f + 0.2f * i, 0.001f) << i;
    EXPECT_EQ(pen->GetPlacement().pl_PositionVector, vAt);
    const TIME tmWait = pen->m_fShootTime - wo.CurrentTime();
    EXPECT_GE(tmWait, pen->m_fAttackFireTime - 0.001f);
    EXPECT_LE(tmWait, pen->m_fAttackFireTime * 4.0f / 3.0f + 0.001f);
    EXPECT_EQ(PlaysOf("Scorpman\\Sounds\\Fire.wav").size(), 1U);
    wo.Clear();
    NewFloor();
    _pSound->ClearRecords();
  }
}

// Seen over a low wall that blocks its muzzle, it does not open fire at all.
TEST_F(ScorpmanTest, ABlockedLineOfFireEndsTheAttackAtOnce) {
  NewSolid(FLOATaabbox3D(FLOAT3D(-5, 0, -4.5f), FLOAT3D(5, 2.2f, -4)));
  NewPlayer(0, FLOAT3D(0, 0, -16));
  CScorpman *pen = NewStandingScorpman(SMT_SOLDIER);
  EXPECT_FALSE(RunUntilIn(pen, CScorpman::StateFire_01, 8.0f));
  EXPECT_TRUE(PlaysOf("Scorpman\\Sounds\\Fire.wav").empty());
  EXPECT_NE(pen->GetModelObject()->GetAnim(), CScorpman::ANIM_FIRE_START);
  // It did mean to attack: the framework set its next attack time again and again.
  EXPECT_GT(pen->m_fShootTime, 0.0f);
  EXPECT_FALSE(pen->CanFireAtTarget());
}

// During the burst it stands and turns only when the target is more than 5 degrees off its heading.
TEST_F(ScorpmanTest, TurnsInTheBurstOnlyPastItsThreshold) {
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -9));
  CScorpman *pen = NewStandingScorpman(SMT_GENERAL);
  SetSkill(1);
  ASSERT_TRUE(RunUntilIn(pen, CScorpman::StateFire_03, 10.0f));
  struct Case {
    ANGLE aOff;
    bool bTurns;
  } const acCases[] = {{3.0f, false}, {-4.0f, false}, {8.0f, true}, {-30.0f, true}};
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.aOff);
    const ANGLE aHeading = pen->GetPlacement().pl_OrientationAngle(1) + c.aOff;
    const FLOAT3D vAt = pen->GetPlacement().pl_PositionVector;
    penPlayer->SetPlacement(CPlacement3D(
        vAt + FLOAT3D(-std::sin(aHeading * PI / 180.0f), 0, -std::cos(aHeading * PI / 180.0f)) * 9.0f,
        ANGLE3D(0, 0, 0)));
    // The next pass looks again.
    Run(0.1f);
    ASSERT_TRUE(InState(pen, CScorpman::StateFire_03));
    EXPECT_FLOAT_EQ(pen->m_fMoveSpeed, 0.0f);
    EXPECT_FLOAT_EQ(pen->m_aRotateSpeed, c.bTurns ? 4000.0f : 0.0f);
    EXPECT_EQ(pen->GetModelObject()->GetAnim(),
              c.bTurns ? CScorpman::ANIM_FIRE_TURNING : CScorpman::ANIM_FIRE);
  }
}

// Close up it stabs with the type's damage; the kill text names the stab only for close-range damage.
TEST_F(ScorpmanTest, StabsCloseUpAndTellsOfIt) {
  for (ScorpmanType smt : {SMT_SOLDIER, SMT_GENERAL}) {
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -3));
    CScorpman *pen = NewStandingScorpman(smt);
    Run(4.0f);
    ASSERT_FALSE(penPlayer->m_afDamage.empty());
    EXPECT_EQ(penPlayer->m_admtDamage[0], DMT_CLOSERANGE);
    EXPECT_FLOAT_EQ(penPlayer->m_afDamage[0], smt == SMT_SOLDIER ? 20.0f : 40.0f);
    EXPECT_FLOAT_EQ(penPlayer->TotalDamage(DMT_BULLET), 0.0f);
    EXPECT_FALSE(PlaysOf("Scorpman\\Sounds\\Kick.wav").empty());
    EDeath eDeath;
    eDeath.eLastDamage.dmtType = DMT_CLOSERANGE;
    EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath), CTString("Scout was stabbed by an Arachnoid"));
    eDeath.eLastDamage.dmtType = DMT_BULLET;
    EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath),
              CTString("An Arachnoid poured lead into Scout"));
    wo.Clear();
    NewFloor();
  }
}

// Asleep it ignores sightings, sounds, start and stop orders; a trigger wakes it with the trigger's cause as
// its target when that is a player, damage without one. Awake, it tells its death target, which hears from
// it again when it dies.
TEST_F(ScorpmanTest, WhatWakesItAndWhomItTargets) {
  enum Waker { WK_TRIGGER_BY_PLAYER, WK_TRIGGER_BY_OTHER, WK_DAMAGE };
  for (Waker wk : {WK_TRIGGER_BY_PLAYER, WK_TRIGGER_BY_OTHER, WK_DAMAGE}) {
    SCOPED_TRACE(wk);
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -20));
    CArenaInflictor *penOther = NewInflictor(FLOAT3D(30, 0, 30));
    CScorpmanRecorder *penRecorder = NewRecorder();
    CScorpman *pen =
        NewOf<CScorpman>("Classes\\Scorpman.ecl", FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), [&](CScorpman &en) {
          en.m_bSleeping = TRUE;
          en.m_penDeathTarget = penRecorder;
          en.m_eetDeathType = EET_TRIGGER;
        });
    Run(2.0f);
    // The player stands in plain view; orders and noises change nothing.
    pen->SendEvent(EStart());
    pen->SendEvent(EStop());
    pen->SendEvent(ESound());
    Run(1.0f);
    ASSERT_TRUE(InState(pen, CScorpman::StateSleep_01));
    EXPECT_FALSE(pen->m_bSleeping);
    EXPECT_EQ(pen->m_penEnemy.get(), nullptr);
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), CScorpman::ANIM_SLEEP);
    EXPECT_EQ(penRecorder->m_ctTriggers, 0);
    EXPECT_TRUE(PlaysOf("Scorpman\\Sounds\\Sight.wav").empty());

    if (wk == WK_DAMAGE) {
      penOther->InflictDirectDamage(pen, penPlayer, DMT_BULLET, 10.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
    } else {
      ETrigger eTrigger;
      eTrigger.penCauser = wk == WK_TRIGGER_BY_PLAYER ? static_cast<CEntity *>(penPlayer) : penOther;
      pen->SendEvent(eTrigger);
    }
    Deliver();
    EXPECT_TRUE(InState(pen, CScorpman::StateWakeUp_01));
    EXPECT_EQ(pen->m_penEnemy.get(), wk == WK_TRIGGER_BY_PLAYER ? penPlayer : nullptr);
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), CScorpman::ANIM_WAKE_UP);
    EXPECT_EQ(PlaysOf("Scorpman\\Sounds\\Sight.wav").size(), 1U);
    Run(1.6f);
    EXPECT_FALSE(InState(pen, CScorpman::StatePreMainLoop_01));
    EXPECT_EQ(penRecorder->m_ctTriggers, 1);

    penOther->InflictDirectDamage(pen, penOther, DMT_BULLET, 10000.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
    Run(0.1f);
    EXPECT_EQ(penRecorder->m_ctTriggers, 2);
    wo.Clear();
    NewFloor();
    _pSound->ClearRecords();
  }
}

// Killed while it wakes, it dies at once: its death target hears from it only once.
TEST_F(ScorpmanTest, DeathWhileWakingGoesStraightToDie) {
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -20));
  CScorpmanRecorder *penRecorder = NewRecorder();
  CScorpman *pen =
      NewOf<CScorpman>("Classes\\Scorpman.ecl", FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), [&](CScorpman &en) {
        en.m_bSleeping = TRUE;
        en.m_penDeathTarget = penRecorder;
        en.m_eetDeathType = EET_TRIGGER;
      });
  Run(1.0f);
  penPlayer->InflictDirectDamage(pen, penPlayer, DMT_BULLET, 1000.0f, FLOAT3D(0, 1, 0), FLOAT3D(0, 0, 1));
  Run(0.1f);
  EXPECT_FALSE(InState(pen, CScorpman::StateWakeUp_01));
  EXPECT_TRUE(InState(pen, CEnemyBase::StateDie_01));
  EXPECT_EQ(pen->GetModelObject()->GetAnim(), CScorpman::ANIM_DEATH);
  EXPECT_EQ(penPlayer->m_iScore, 1000);
  Run(3.0f);
  EXPECT_EQ(penRecorder->m_ctTriggers, 1);
}

// The muzzle light is handed over once set up; during the burst it flickers and the gun carries its flare.
TEST_F(ScorpmanTest, TheLightAndFlareShowDuringTheBurst) {
  NewPlayer(0, FLOAT3D(0, 0, -9));
  CScorpman *pen = NewStandingScorpman(SMT_GENERAL);
  CLightSource *pls = pen->GetLightSource();
  ASSERT_EQ(pls, &pen->m_lsLightSource);
  EXPECT_EQ(pls->ls_ulFlags, 0xA0UL);
  EXPECT_FLOAT_EQ(pls->ls_rHotSpot, 2.0f);
  EXPECT_FLOAT_EQ(pls->ls_rFallOff, 8.0f);
  EXPECT_EQ(pls->ls_colColor, 0x80808000UL);
  EXPECT_EQ(pls->ls_penEntity, pen);
  EXPECT_EQ(pls->ls_paoLightAnimation, &pen->m_aoLightAnimation);
  ASSERT_TRUE(pen->m_aoLightAnimation.HasData());
  EXPECT_EQ(pen->m_aoLightAnimation.GetAnim(), CScorpman::LIGHT_ANIM_OFF);
  EXPECT_EQ(Gun(pen)->GetAttachmentModel(CScorpman::FlareAttachment), nullptr);

  ASSERT_TRUE(RunUntilIn(pen, CScorpman::StateFire_03, 10.0f));
  EXPECT_EQ(pen->m_aoLightAnimation.GetAnim(), CScorpman::LIGHT_ANIM_FIRE);
  EXPECT_EQ(Gun(pen)->GetAnim(), CScorpman::GUN_ANIM_FIRE);
  ASSERT_NE(Gun(pen)->GetAttachmentModel(CScorpman::FlareAttachment), nullptr);
  EXPECT_FLOAT_EQ(Gun(pen)->GetStretch()(1), 3.0f);

  ASSERT_TRUE(RunUntilIn(pen, CScorpman::StateFire_07, 10.0f));
  EXPECT_EQ(pen->m_aoLightAnimation.GetAnim(), CScorpman::LIGHT_ANIM_OFF);
  EXPECT_EQ(Gun(pen)->GetAnim(), CScorpman::GUN_ANIM_REST);
  EXPECT_EQ(Gun(pen)->GetAttachmentModel(CScorpman::FlareAttachment), nullptr);
}

// Loaded mid-burst, the light is handed over again, from the loaded scorpman and its animation.
TEST_F(ScorpmanTest, TheLightWorksAgainAfterALoad) {
  NewPlayer(0, FLOAT3D(0, 0, -9));
  CScorpman *pen = NewStandingScorpman(SMT_SOLDIER);
  ASSERT_TRUE(RunUntilIn(pen, CScorpman::StateFire_03, 10.0f));
  const std::vector<UBYTE> aub = SaveContinue::Save(wo);
  CWorld woLoaded;
  SaveContinue::Load(woLoaded, aub);
  CScorpman *penLoaded = nullptr;
  for (CEntity *penAny : woLoaded.wo_apenEntities)
    if (VX_AS(CScorpman, penAny) != nullptr) penLoaded = static_cast<CScorpman *>(penAny);
  ASSERT_NE(penLoaded, nullptr);
  CLightSource *pls = penLoaded->GetLightSource();
  ASSERT_NE(pls, nullptr);
  EXPECT_EQ(pls->ls_penEntity, penLoaded);
  EXPECT_EQ(pls->ls_paoLightAnimation, &penLoaded->m_aoLightAnimation);
  EXPECT_EQ(pls->ls_ulFlags, 0xA0UL);
  EXPECT_TRUE(penLoaded->m_aoLightAnimation.HasData());
  EXPECT_EQ(penLoaded->m_aoLightAnimation.GetAnim(), CScorpman::LIGHT_ANIM_FIRE);
  woLoaded.Clear();
}

// Without the light's animation file it says so with the engine's text, word for word, and fights on with an
// unanimated light.
TEST_F(ScorpmanTest, AMissingLightAnimationIsReportedAndTheLightStaysStill) {
  const std::filesystem::path pathRoot = std::filesystem::temp_directory_path() / "vardex_scorpman_noani";
  std::filesystem::remove_all(pathRoot);
  std::filesystem::create_directories(pathRoot);
  const CTString strOldRoot = _pFileSystem->GetRoot();
  _pFileSystem->SetRoot(pathRoot.string());
  _pConsole->Clear();
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -9));
  CScorpman *pen = NewStandingScorpman(SMT_SOLDIER);
  INDEX ctWarnings = 0;
  for (const CTString &str : _pConsole->con_astrWarnings)
    ctWarnings +=
        str == "Cannot load Animations\\BasicEffects.ani: Cannot open file 'Animations\\BasicEffects.ani'"
            ? 1
            : 0;
  EXPECT_EQ(ctWarnings, 1) << _pConsole->con_strLog;
  EXPECT_FALSE(pen->m_aoLightAnimation.HasData());
  EXPECT_EQ(pen->GetLightSource()->ls_paoLightAnimation, &pen->m_aoLightAnimation);
  Run(6.0f);
  EXPECT_GT(penPlayer->TotalDamage(DMT_BULLET), 0.0f);
  wo.Clear();
  _pFileSystem->SetRoot(strOldRoot);
  std::filesystem::remove_all(pathRoot);
}

TEST_F(ScorpmanTest, NothingOfAScorpmansHurtsAnother) {
  CScorpman *penShooter = NewScorpman(SMT_GENERAL, FLOAT3D(10, 0, 0));
  CScorpman *penVictim = NewScorpman(SMT_SOLDIER, FLOAT3D(0, 0, 0));
  for (DamageType dmt : {DMT_BULLET, DMT_CLOSERANGE, DMT_EXPLOSION}) {
    penShooter->InflictDirectDamage(penVictim, penShooter, dmt, 50.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
  }
  EXPECT_FLOAT_EQ(penVictim->GetHealth(), 300.0f);
  // Damage from nobody, or from something else, hurts.
  penShooter->InflictDirectDamage(penVictim, nullptr, DMT_BULLET, 50.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
  EXPECT_LT(penVictim->GetHealth(), 300.0f);
  const FLOAT fHealth = penVictim->GetHealth();
  CArenaInflictor *penOther = NewInflictor(FLOAT3D(5, 0, 0));
  penOther->InflictDirectDamage(penVictim, penOther, DMT_BULLET, 50.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
  EXPECT_LT(penVictim->GetHealth(), fHealth);
}

// A cannon ball that would crush through explodes on a general at once; a soldier it crushes like any enemy.
TEST_F(ScorpmanTest, ACannonBallExplodesOnAGeneral) {
  for (ScorpmanType smt : {SMT_SOLDIER, SMT_GENERAL}) {
    CScorpman *pen = NewScorpman(smt, FLOAT3D(0, 0, 0));
    pen->SetHealth(1.0f);
    CEntity *penBall = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 50, 0), ANGLE3D()), &CCannonBall_DLLClass);
    ELaunchCannonBall eLaunch;
    eLaunch.cbtType = IronBall;
    eLaunch.fLaunchSpeed = 140.0f;
    eLaunch.fSize = 1.0f;
    penBall->Initialize(eLaunch);
    CCannonBall *penCannonBall = static_cast<CCannonBall *>(penBall);
    penCannonBall->en_vCurrentTranslationAbsolute = FLOAT3D(0, 0, -140.0f);
    EXPECT_EQ(penCannonBall->BallTouchExplode(pen) != FALSE, smt == SMT_GENERAL) << smt;
    wo.Clear();
    NewFloor();
  }
}

// --- saved and continued ---

void MakeBurstAndStab(CWorld &woMake) {
  CEntity *penFloor = woMake.CreateEntity_t(CPlacement3D(), &CArenaGeometry_DLLClass);
  penFloor->Initialize();
  woMake.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-60, -1, -60), FLOAT3D(60, 0, 60))), penFloor);
  CEntity *penPlayer =
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -12), ANGLE3D(0, 0, 0)), &CArenaPlayer_DLLClass);
  penPlayer->Initialize();
  woMake.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));
  // One that runs in to stab, one that sleeps until the waker triggers it.
  for (const auto &[vPos, bSleeping] :
       {std::pair{FLOAT3D(0, 0, 0), FALSE}, std::pair{FLOAT3D(8, 0, -14), TRUE}}) {
    CScorpman *pen = static_cast<CScorpman *>(
        woMake.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName("Classes\\Scorpman.ecl")));
    pen->m_bSleeping = bSleeping;
    pen->Initialize();
  }
  woMake.CreateEntity_t(CPlacement3D(), &CScorpmanWaker_DLLClass)->Initialize();
}

TEST_F(ScorpmanTest, SavedMidAttackAndAsleepItRunsOnAsStraight) {
  std::vector<INDEX> aiSaveAt;
  bool bBurst = false, bStab = false, bAsleep = false, bWaking = false;
  {
    _pNetwork->ResetSession();
    CWorld woStraight;
    MakeBurstAndStab(woStraight);
    for (INDEX iTick = 1; iTick <= 200; iTick++) {
      woStraight.Tick();
      for (CEntity *pen : woStraight.wo_apenEntities) {
        if (VX_AS(CScorpman, pen) == nullptr || pen->IsDestroyed()) continue;
        const bool bInBurst = InState(pen, CScorpman::StateFire_03) || InState(pen, CScorpman::StateFire_07);
        const bool bInStab = InState(pen, CScorpman::StateHit_01) || InState(pen, CScorpman::StateHit_03);
        const bool bInSleep = InState(pen, CScorpman::StateSleep_01);
        const bool bInWaking = InState(pen, CScorpman::StateWakeUp_01);
        bBurst |= bInBurst;
        bStab |= bInStab;
        bAsleep |= bInSleep;
        bWaking |= bInWaking;
        if ((bInBurst || bInStab || bInWaking || bInSleep) && iTick % 3 == 0) aiSaveAt.push_back(iTick);
      }
    }
    woStraight.Clear();
  }
  EXPECT_TRUE(bBurst);
  EXPECT_TRUE(bStab);
  EXPECT_TRUE(bAsleep);
  EXPECT_TRUE(bWaking);
  std::sort(aiSaveAt.begin(), aiSaveAt.end());
  aiSaveAt.erase(std::unique(aiSaveAt.begin(), aiSaveAt.end()), aiSaveAt.end());
  ASSERT_FALSE(aiSaveAt.empty());
  SaveContinue::ExpectContinuesAsStraight(&MakeBurstAndStab, 200, aiSaveAt);
}

} // namespace
