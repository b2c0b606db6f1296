// The walker: its set-up by character, each character's volley (offsets, alternation, sound channels, the
// easy difficulties), the bullet filter, own-character immunity, the walk sound, the last shot and dust at
// death, and no blow-up; saved mid-volley and while dying it runs on as straight.
#include "EnemiesFixture.h"
#include "Support/SaveContinue.h"
#include "common/SessionProperties.h"
#include "enemies/Walker.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <string>

namespace {

using namespace EnemiesTestClasses;

// A projectile or effect as it first showed: when, its type, where it started in the walker's frame.
struct WalkerSpawn {
  TIME ws_tmAt;
  INDEX ws_iType;
  FLOAT3D ws_vOffset;
  bool ws_bEffect;
};

class WalkerTest : public EnemiesSavedTest {
protected:
  std::map<ULONG, WalkerSpawn> m_mapSpawned;
  CWalker *NewWalker(WalkerChar wlc, const FLOAT3D &vPos) {
    return NewOf<CWalker>("Classes\\Walker.ecl", vPos, ANGLE3D(0, 0, 0),
                          [&](CWalker &en) { en.m_EwcChar = wlc; });
  }
  // Runs tick by tick, noting the projectiles and effects that appear, placed in the walker's frame.
  void RunNoting(const CWalker *pen, TIME tm) {
    const TIME tmEnd = wo.CurrentTime() + tm;
    while (wo.CurrentTime() + 0.025f < tmEnd) {
      const CPlacement3D plWalker = pen->GetPlacement();
      wo.Tick();
      for (CEntity *penAny : wo.wo_apenEntities) {
        if (penAny->IsDestroyed() || m_mapSpawned.contains(penAny->en_ulID)) continue;
        const CProjectile *penShot = VX_AS(CProjectile, penAny);
        const CBasicEffect *penEffect = VX_AS(CBasicEffect, penAny);
        if (penShot == nullptr && penEffect == nullptr) continue;
        // A shot has flown one tick when it first shows: where it started.
        CPlacement3D pl = penAny->GetPlacement();
        if (penShot != nullptr)
          pl.pl_PositionVector -= penShot->en_vCurrentTranslationAbsolute * CTimer::TickQuantum;
        pl.AbsoluteToRelative(plWalker);
        m_mapSpawned[penAny->en_ulID] = {
            wo.CurrentTime(), penShot != nullptr ? INDEX(penShot->m_prtType) : INDEX(penEffect->m_betType),
            pl.pl_PositionVector, penEffect != nullptr};
      }
    }
  }
  std::vector<WalkerSpawn> Shots(ProjectileType prt) const {
    std::vector<WalkerSpawn> aws;
    for (const auto &[ulID, ws] : m_mapSpawned)
      if (!ws.ws_bEffect && ws.ws_iType == prt) aws.push_back(ws);
    return aws;
  }
};

TEST_F(WalkerTest, SetsUpByCharacter) {
  struct Case {
    WalkerChar wlc;
    FLOAT fHealth, fSize, fScore, fThreat, fCrush;
    INDEX aiGuns[2];
    bool bForcesBall;
    const char *strMessage;
  } const acCases[] = {
      {WLC_SOLDIER, 150, 0.5f, 2000, 5, 0, {2, 3}, false, "Data\\Messages\\Enemies\\WalkerSmall.txt"},
      {WLC_SERGEANT, 750, 1, 7500, 15, 100, {0, 1}, true, "Data\\Messages\\Enemies\\WalkerBig.txt"},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strMessage);
    CWalker *pen = NewWalker(c.wlc, FLOAT3D(0, 0, 0));
    EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000207UL);
    EXPECT_FLOAT_EQ(pen->GetHealth(), c.fHealth);
    EXPECT_FLOAT_EQ(pen->m_fMaxHealth, c.fHealth);
    EXPECT_FLOAT_EQ(pen->m_fSize, c.fSize);
    EXPECT_FLOAT_EQ(pen->m_iScore, c.fScore);
    EXPECT_FLOAT_EQ(pen->GetThreatDistance(), c.fThreat);
    EXPECT_FLOAT_EQ(pen->GetCrushHealth(), c.fCrush);
    EXPECT_EQ(pen->ForcesCannonballToExplode() != FALSE, c.bForcesBall);
    EXPECT_EQ(pen->GetComputerMessageName(), CTFileName(c.strMessage));
    EXPECT_EQ(pen->m_sptType, SPT_ELECTRICITYSPARKS);
    EXPECT_FLOAT_EQ(pen->m_fCloseDistance, 0.0f);
    EXPECT_FLOAT_EQ(pen->m_fDamageWounded, 100000.0f);
    EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, 1e10f);
    EXPECT_FLOAT_EQ(pen->m_fStepHeight, 4.0f);
    // One draw gives the run speeds and half of them the walk speed, another the turning speeds.
    EXPECT_FLOAT_EQ(pen->m_fAttackRunSpeed, 2.0f * pen->m_fWalkSpeed);
    EXPECT_FLOAT_EQ(pen->m_fCloseRunSpeed, pen->m_fAttackRunSpeed);
    EXPECT_FLOAT_EQ(pen->m_aAttackRotateSpeed, pen->m_aWalkRotateSpeed / 2.0f);
    EXPECT_GE(pen->m_fAttackRunSpeed, 9.0f);
    EXPECT_LT(pen->m_fAttackRunSpeed, 10.5f);
    EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(1), c.fSize);
    const CAttachmentModelObject *pamoFirst = pen->GetModelObject()->GetAttachmentModel(c.aiGuns[0]);
    const CAttachmentModelObject *pamoSecond = pen->GetModelObject()->GetAttachmentModel(c.aiGuns[1]);
    ASSERT_NE(pamoFirst, nullptr);
    ASSERT_NE(pamoSecond, nullptr);
    EXPECT_FLOAT_EQ(pamoFirst->amo_moModelObject.GetStretch()(1), c.fSize);
    EXPECT_FLOAT_EQ(pamoSecond->amo_moModelObject.GetStretch()(1), -c.fSize);
    EDeath eDeath;
    EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath), CTString("A Davidev blew Scout away"));
    wo.Clear();
    NewFloor();
  }
}

// Each character's volley: the soldier's lasers from its two guns in turn, +x first, each sound on a channel
// none of the three shots before used; the sergeant's two rockets, +x then -x, on channels 1 and 2. At the
// two easiest difficulties the soldier fires half and both aim longer between shots.
TEST_F(WalkerTest, EachCharactersVolley) {
  struct Case {
    WalkerChar wlc;
    INDEX iSkill;
    ProjectileType prt;
    INDEX ctShots;
    TIME tmLockOn;
  } const acCases[] = {
      {WLC_SOLDIER, 1, PRT_CYBORG_LASER, 8, 0.1f},   {WLC_SOLDIER, 2, PRT_CYBORG_LASER, 8, 0.1f},
      {WLC_SOLDIER, 0, PRT_CYBORG_LASER, 4, 0.4f},   {WLC_SOLDIER, -1, PRT_CYBORG_LASER, 4, 0.4f},
      {WLC_SERGEANT, 1, PRT_WALKER_ROCKET, 2, 0.5f}, {WLC_SERGEANT, 0, PRT_WALKER_ROCKET, 2, 1.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.wlc) + " at skill " + std::to_string(c.iSkill));
    SetSkill(c.iSkill);
    NewPlayer(0, FLOAT3D(0, 0, -60));
    CWalker *pen = NewWalker(c.wlc, FLOAT3D(0, 0, 0));
    // The first volley, and no more.
    const TIME tmEnd = wo.CurrentTime() + 10.0f;
    while (wo.CurrentTime() < tmEnd && !InStateRange(pen, CWalker::StateFire_11, CWalker::StateFire_15)) {
      RunNoting(pen, 0.05f);
    }
    ASSERT_LT(wo.CurrentTime(), tmEnd);
    std::vector<WalkerSpawn> aws = Shots(c.prt);
    std::sort(aws.begin(), aws.end(),
              [](const WalkerSpawn &a, const WalkerSpawn &b) { return a.ws_tmAt < b.ws_tmAt; });
    ASSERT_EQ((INDEX)aws.size(), c.ctShots);
    const FLOAT3D vGun = FLOAT3D(2.5f, 5.0f, 0.0f) * pen->m_fSize;
    for (size_t i = 0; i < aws.size(); i++) {
      const FLOAT fX = i % 2 == 0 ? vGun(1) : -vGun(1);
      EXPECT_NEAR(aws[i].ws_vOffset(1), fX, 0.02f) << i;
      EXPECT_NEAR(aws[i].ws_vOffset(2), vGun(2), 0.02f) << i;
      EXPECT_NEAR(aws[i].ws_vOffset(3), 0.0f, 0.02f) << i;
      if (i > 0) {
        EXPECT_GE(aws[i].ws_tmAt - aws[i - 1].ws_tmAt, c.tmLockOn - 0.001f) << i;
      }
    }
    const std::vector<const CSoundRecord *> apsr =
        PlaysOf(c.wlc == WLC_SOLDIER ? "Soldier\\Fire.wav" : "Sergeant\\Fire.wav");
    ASSERT_EQ((INDEX)apsr.size(), c.ctShots);
    const CSoundObject *apsoChannels[4] = {&pen->m_soFire1, &pen->m_soFire2, &pen->m_soFire3,
                                           &pen->m_soFire4};
    for (size_t i = 0; i < apsr.size(); i++) {
      // The soldier's count runs down from its first shot: channel count % 4; the sergeant's 1 then 2.
      const size_t iChannel = c.wlc == WLC_SOLDIER ? size_t(c.ctShots - INDEX(i)) % 4 : i;
      EXPECT_EQ(apsr[i]->sr_psoObject, apsoChannels[iChannel]) << i;
      for (size_t j = i >= 3 ? i - 3 : 0; j < i; j++)
        EXPECT_NE(apsr[i]->sr_psoObject, apsr[j]->sr_psoObject) << i << " " << j;
    }
    wo.Clear();
    NewFloor();
    m_mapSpawned.clear();
    _pSound->ClearRecords();
  }
}

// A strong bullet loses a third before the framework takes it; weaker bullets and other damage pass whole.
TEST_F(WalkerTest, StrongBulletsAreFiltered) {
  struct Case {
    DamageType dmt;
    FLOAT fDamage, fTaken;
  } const acCases[] = {{DMT_BULLET, 150.0f, 99.9f},
                       {DMT_BULLET, 100.0f, 100.0f},
                       {DMT_BULLET, 30.0f, 30.0f},
                       {DMT_EXPLOSION, 150.0f, 150.0f}};
  for (const Case &c : acCases) {
    CWalker *pen = NewWalker(WLC_SERGEANT, FLOAT3D(0, 0, 0));
    CArenaInflictor *penOther = NewInflictor(FLOAT3D(10, 0, 0));
    penOther->InflictDirectDamage(pen, penOther, c.dmt, c.fDamage, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
    EXPECT_NEAR(750.0f - pen->GetHealth(), c.fTaken, 0.01f) << c.fDamage;
    wo.Clear();
    NewFloor();
  }
}

// Walkers of one character never hurt each other; of different characters they do, and so does nobody.
TEST_F(WalkerTest, OwnCharacterIsImmune) {
  struct Case {
    WalkerChar wlcShooter, wlcVictim;
    bool bHurts;
  } const acCases[] = {{WLC_SOLDIER, WLC_SOLDIER, false},
                       {WLC_SERGEANT, WLC_SERGEANT, false},
                       {WLC_SOLDIER, WLC_SERGEANT, true},
                       {WLC_SERGEANT, WLC_SOLDIER, true}};
  for (const Case &c : acCases) {
    CWalker *penShooter = NewWalker(c.wlcShooter, FLOAT3D(20, 0, 0));
    CWalker *penVictim = NewWalker(c.wlcVictim, FLOAT3D(0, 0, 0));
    const FLOAT fHealth = penVictim->GetHealth();
    penShooter->InflictDirectDamage(penVictim, penShooter, DMT_PROJECTILE, 20.0f, FLOAT3D(0, 1, 0),
                                    FLOAT3D(-1, 0, 0));
    EXPECT_EQ(penVictim->GetHealth() < fHealth, c.bHurts) << c.wlcShooter << " " << c.wlcVictim;
    const FLOAT fAfter = penVictim->GetHealth();
    penShooter->InflictDirectDamage(penVictim, nullptr, DMT_PROJECTILE, 20.0f, FLOAT3D(0, 1, 0),
                                    FLOAT3D(-1, 0, 0));
    EXPECT_LT(penVictim->GetHealth(), fAfter);
    wo.Clear();
    NewFloor();
  }
}

// The walk sound starts once as it walks, runs or turns, is not restarted meanwhile, and stops as it stands,
// attacks or dies.
TEST_F(WalkerTest, TheWalkSoundStartsOnceAndStops) {
  CWalker *pen = NewWalker(WLC_SERGEANT, FLOAT3D(0, 0, 0));
  _pSound->ClearRecords();
  pen->WalkingAnim();
  pen->RunningAnim();
  pen->RotatingAnim();
  EXPECT_EQ(PlaysOf("Sergeant\\Walk.wav").size(), 1U);
  EXPECT_TRUE(pen->m_bWalkSoundPlaying);
  EXPECT_EQ(PlaysOf("Sergeant\\Walk.wav")[0]->sr_psoObject, &pen->m_soFeet);
  pen->StandingAnim();
  EXPECT_FALSE(pen->m_bWalkSoundPlaying);
  EXPECT_FALSE(pen->m_soFeet.IsPlaying());
  pen->RotatingAnim();
  EXPECT_EQ(PlaysOf("Sergeant\\Walk.wav").size(), 2U);
  pen->StandingAnimFight();
  EXPECT_FALSE(pen->m_soFeet.IsPlaying());
  wo.Clear();
  NewFloor();

  // Walking toward its target it stomps; as it attacks the sound stops; killed while walking it falls silent.
  NewPlayer(0, FLOAT3D(0, 0, -60));
  pen = NewWalker(WLC_SOLDIER, FLOAT3D(0, 0, 0));
  _pSound->ClearRecords();
  Run(0.3f);
  EXPECT_TRUE(pen->m_soFeet.IsPlaying());
  ASSERT_TRUE([&] {
    for (INDEX i = 0; i < 200 && !InStateRange(pen, CWalker::StateFire, CWalker::StateFire_15); i++)
      wo.Tick();
    return InStateRange(pen, CWalker::StateFire, CWalker::StateFire_15);
  }());
  EXPECT_FALSE(pen->m_soFeet.IsPlaying());
  for (INDEX i = 0; i < 200 && !pen->m_soFeet.IsPlaying(); i++)
    wo.Tick();
  ASSERT_TRUE(pen->m_soFeet.IsPlaying());
  CArenaInflictor *penOther = NewInflictor(FLOAT3D(10, 0, 0));
  penOther->InflictDirectDamage(pen, penOther, DMT_EXPLOSION, 1000.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
  Run(0.1f);
  EXPECT_FALSE(pen->m_soFeet.IsPlaying());
  EXPECT_FALSE(pen->m_bWalkSoundPlaying);
}

// Dying, it fires one last projectile of its own kind from one of its two death offsets 0.9 s in and raises
// dust 0.25 s later; however hard it is hit and whatever the session allows, it is never blown up.
TEST_F(WalkerTest, DiesFiringALastShotInACloudOfDust) {
  _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), TRUE);
  struct Case {
    WalkerChar wlc;
    ProjectileType prt;
    FLOAT fDust;
  } const acCases[] = {{WLC_SOLDIER, PRT_CYBORG_LASER, 2.0f}, {WLC_SERGEANT, PRT_WALKER_ROCKET, 4.0f}};
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.wlc);
    CWalker *pen = NewWalker(c.wlc, FLOAT3D(0, 0, 0));
    Run(0.2f);
    _pSound->ClearRecords();
    CArenaInflictor *penOther = NewInflictor(FLOAT3D(10, 0, 0));
    penOther->InflictDirectDamage(pen, penOther, DMT_EXPLOSION, 100000.0f, FLOAT3D(0, 1, 0),
                                  FLOAT3D(-1, 0, 0));
    const TIME tmDeath = wo.CurrentTime();
    RunNoting(pen, 2.0f);
    ASSERT_FALSE(pen->IsDestroyed());
    EXPECT_TRUE(InStateRange(pen, CEnemyBase::StateDeathSequence, CEnemyBase::StateDeathSequence_08));
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), CWalker::ANIM_DEATH);
    EXPECT_TRUE(pen->GetFlags() & ENF_DEAD_BODY);
    EXPECT_EQ(PlaysOf(c.wlc == WLC_SOLDIER ? "Soldier\\Death.wav" : "Sergeant\\Death.wav").size(), 1U);
    const std::vector<WalkerSpawn> aws = Shots(c.prt);
    ASSERT_EQ(aws.size(), 1U);
    EXPECT_NEAR(aws[0].ws_tmAt - tmDeath, 0.9f, 0.06f);
    const std::vector<const CSoundRecord *> apsr =
        PlaysOf(c.wlc == WLC_SOLDIER ? "Soldier\\Fire.wav" : "Sergeant\\Fire.wav");
    ASSERT_EQ(apsr.size(), 1U);
    EXPECT_EQ(apsr[0]->sr_psoObject, c.wlc == WLC_SOLDIER ? &pen->m_soFire2 : &pen->m_soSound);
    INDEX ctDust = 0;
    for (CEntity *penAny : wo.wo_apenEntities) {
      const CBasicEffect *penDust = VX_AS(CBasicEffect, penAny);
      if (penDust == nullptr || penDust->m_betType != BET_DUST_FALL) continue;
      ctDust++;
      EXPECT_EQ(penDust->m_vStretch, FLOAT3D(1.5f, 1.0f, 1.0f) * c.fDust);
    }
    EXPECT_EQ(ctDust, 1);
    for (const auto &[ulID, ws] : m_mapSpawned)
      if (ws.ws_bEffect && ws.ws_iType == BET_DUST_FALL) {
        EXPECT_NEAR(ws.ws_tmAt - tmDeath, 1.15f, 0.06f);
        EXPECT_NEAR(ws.ws_vOffset(2), 0.35f * c.fDust, 0.01f);
      }
    wo.Clear();
    NewFloor();
    m_mapSpawned.clear();
  }
  _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), FALSE);
}

// --- saved and continued ---

void MakeVolleyAndDeath(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, 80.0f, FLOAT3D(0, 0, -50));
  // A soldier firing its volleys, and a sergeant beside it that is felled while it fights.
  for (const auto &[wlc, vPos] :
       {std::pair{WLC_SOLDIER, FLOAT3D(0, 0, 0)}, std::pair{WLC_SERGEANT, FLOAT3D(30, 0, 0)}}) {
    CWalker *pen = static_cast<CWalker *>(
        woMake.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName("Classes\\Walker.ecl")));
    pen->m_EwcChar = wlc;
    pen->Initialize();
  }
  woMake.CreateEntity_t(CPlacement3D(), &CEnemiesFeller_DLLClass)->Initialize();
}

TEST_F(WalkerTest, SavedMidVolleyAndDyingItRunsOnAsStraight) {
  // After 3 s the sergeant is felled with a blast of its own.
  CEnemiesFeller::s_tmWait = 3.0f;
  CEnemiesFeller::s_fBlast = 10000.0f;
  CEnemiesFeller::s_pChoose = [](const CEntity *pen) {
    const CWalker *penWalker = VX_AS(CWalker, pen);
    return penWalker != nullptr && penWalker->m_EwcChar == WLC_SERGEANT;
  };
  ExpectSavedMidVolleyAndDyingRunsOn(&MakeVolleyAndDeath, 160, 2, CWalker_DLLClass, CWalker::StateFire_06,
                                     CWalker::StateFire_09, CWalker::StateDeath, CWalker::StateDeath_06);
}

} // namespace
