// The beast: its set-up by size (and of a size it does not know), each size's attack (the small shot's
// spread, the volleys before and after half health, the pause after), the close strike's wind-up and miss,
// the damage filters, own-kind immunity, the large death's shakes and dust; saved mid-volley and dying it
// runs on as straight.
#include "EnemiesFixture.h"
#include "Support/SaveContinue.h"
#include "enemies/Beast.h"
#include "enemies/Demon.h"
#include "presentation/BackgroundViewer.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"
#include "world_fx/WorldSettingsController.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

using namespace EnemiesTestClasses;

// A shot as it first showed: when, its type, where it started in the beast's frame, its heading and pitch.
struct BeastShot {
  TIME bs_tmAt;
  ProjectileType bs_prt;
  FLOAT3D bs_vOffset;
  // Its heading and pitch against the line from where it started to its target's aim spot.
  ANGLE3D bs_aOffAim;
};

class BeastTest : public EnemiesSavedTest {
protected:
  std::map<ULONG, BeastShot> m_mapShots;
  CBeast *NewBeast(BeastType bc, const FLOAT3D &vPos, TIME tmGiveUp = 5.0f, BOOL bBoss = FALSE) {
    return NewOf<CBeast>("Classes\\Beast.ecl", vPos, ANGLE3D(0, 0, 0), [&](CBeast &en) {
      en.m_bcType = bc;
      en.m_tmGiveUp = tmGiveUp;
      en.m_bBeastBoss = bBoss;
    });
  }
  CWorldSettingsController *AddController() {
    auto *penViewer = static_cast<CBackgroundViewer *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\BackgroundViewer.ecl")));
    auto *penWsc = static_cast<CWorldSettingsController *>(
        wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\WorldSettingsController.ecl")));
    penWsc->Initialize();
    penViewer->m_penWorldSettingsController = penWsc;
    penViewer->Initialize();
    wo.SetBackgroundViewer(penViewer);
    return penWsc;
  }
  void Reset() {
    wo.Clear();
    NewFloor();
    m_mapShots.clear();
    _pSound->ClearRecords();
  }
  void TickNoting(const CBeast *pen) {
    const CPlacement3D plBeast = pen->GetPlacement();
    wo.Tick();
    for (CEntity *penAny : wo.wo_apenEntities) {
      const CProjectile *penShot = VX_AS(CProjectile, penAny);
      if (penShot == nullptr || penAny->IsDestroyed() || m_mapShots.contains(penAny->en_ulID)) continue;
      // The debris a shot bursts into when it hits is no shot of the beast's.
      if (penShot->m_prtType == PRT_BEAST_DEBRIS || penShot->m_prtType == PRT_BEAST_BIG_DEBRIS) continue;
      // A shot has flown one tick when it first shows: where it started.
      CPlacement3D pl = penAny->GetPlacement();
      pl.pl_PositionVector -= penShot->en_vCurrentTranslationAbsolute * CTimer::TickQuantum;
      ANGLE3D aOffAim(0, 0, 0);
      if (CEntity *penTarget = wo.GetPlayerEntity(0)) {
        ANGLE3D aAim;
        DirectionVectorToAngles(penTarget->GetPlacement().pl_PositionVector +
                                    FLOAT3D(0, CArenaPlayer::eiBody.vAimSpot[1], 0) - pl.pl_PositionVector,
                                aAim);
        aOffAim = pl.pl_OrientationAngle - aAim;
      }
      pl.AbsoluteToRelative(plBeast);
      m_mapShots[penAny->en_ulID] = {wo.CurrentTime(), penShot->m_prtType, pl.pl_PositionVector, aOffAim};
    }
  }
  // Runs until the beast's first ranged attack has returned, noting its shots in the order fired.
  std::vector<BeastShot> FirstAttack(CBeast *pen, bool &bPaused) {
    bPaused = false;
    bool bBegun = false;
    for (INDEX i = 0; i < 400; i++) {
      TickNoting(pen);
      const bool bIn = InStateRange(pen, CBeast::StateFire, CBeast::StateFire_47);
      bPaused |= InStateRange(pen, CBeast::StateFire_42, CBeast::StateFire_45);
      if (bBegun && !bIn) break;
      bBegun |= bIn;
    }
    EXPECT_TRUE(bBegun);
    std::vector<BeastShot> abs;
    for (const auto &[ulID, bs] : m_mapShots)
      abs.push_back(bs);
    std::sort(abs.begin(), abs.end(),
              [](const BeastShot &a, const BeastShot &b) { return a.bs_tmAt < b.bs_tmAt; });
    return abs;
  }
};

// The set-up by size. A character the tables do not know is set up as huge, has the big body, crushes
// nothing, walks and dies as the small one and sends the small one's message.
TEST_F(BeastTest, SetsUpBySize) {
  struct Case {
    BeastType bc;
    FLOAT fHealth, fStretch, fRunSpeed, fRotate, fAttack, fClose, fStop, fFireTime, fWatch, fBlowUp;
    INDEX ctDebris;
    FLOAT fWound;
    SprayParticlesType spt;
    FLOAT fScore, fMass, fCrush;
    INDEX iWalk, iDeath;
    const char *strMessage;
  } const acCases[] = {
      {BT_SMALL, 400, 2,   6,         3600, 500,  7, 5, 3, 750,
       10000,    4,   250, SPT_SLIME, 5000, 1500, 0, 9, 7, "Data\\Messages\\Enemies\\BeastNormal.txt"},
      {BT_BIG, 3000, 12,  25,        600,   500,  20,  15, 5, 750,
       10000,  6,    650, SPT_BLOOD, 25000, 5000, 100, 10, 8, "Data\\Messages\\Enemies\\BeastBig.txt"},
      {BT_HUGE, 6000, 30,   35,        600,
       1000,    80,   75,   5,         1200,
       100000,  6,    1650, SPT_BLOOD, 40000,
       10000,   200,  10,   8,         "DataZT\\Messages\\Enemies\\BeastBiggest.txt"},
      {BeastType(7), 6000, 30,   35,        600,
       1000,         80,   75,   5,         1200,
       100000,       6,    1650, SPT_BLOOD, 40000,
       5000,         0,    9,    7,         "Data\\Messages\\Enemies\\BeastNormal.txt"},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.bc);
    CBeast *pen = NewBeast(c.bc, FLOAT3D(0, 0, 0));
    EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000207UL);
    EXPECT_FLOAT_EQ(pen->en_fDensity, 1100.0f);
    EXPECT_FLOAT_EQ(pen->GetHealth(), c.fHealth);
    EXPECT_FLOAT_EQ(pen->m_fMaxHealth, c.fHealth);
    EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(2), c.fStretch);
    EXPECT_FLOAT_EQ(pen->m_fAttackRunSpeed, c.fRunSpeed);
    EXPECT_FLOAT_EQ(pen->m_aAttackRotateSpeed, c.fRotate);
    EXPECT_FLOAT_EQ(pen->m_fAttackDistance, c.fAttack);
    EXPECT_FLOAT_EQ(pen->m_fCloseDistance, c.fClose);
    EXPECT_FLOAT_EQ(pen->m_fStopDistance, c.fStop);
    EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, c.fFireTime);
    EXPECT_FLOAT_EQ(pen->m_fCloseFireTime, 1.0f);
    EXPECT_FLOAT_EQ(pen->m_fIgnoreRange, c.fWatch);
    EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, c.fBlowUp);
    EXPECT_EQ(pen->m_iBodyParts, c.ctDebris);
    EXPECT_FLOAT_EQ(pen->m_fDamageWounded, c.fWound);
    EXPECT_EQ(pen->m_sptType, c.spt);
    EXPECT_FLOAT_EQ(pen->m_iScore, c.fScore);
    EXPECT_FLOAT_EQ(static_cast<EntityInfo *>(pen->GetEntityInfo())->fBodyMass, c.fMass);
    EXPECT_FLOAT_EQ(pen->GetCrushHealth(), c.fCrush);
    EXPECT_TRUE(pen->ForcesCannonballToExplode());
    EXPECT_EQ(pen->GetComputerMessageName(), CTFileName(c.strMessage));
    // The shared speeds, each drawn on its own.
    EXPECT_GE(pen->m_fWalkSpeed, 5.0f);
    EXPECT_LT(pen->m_fWalkSpeed, 7.0f);
    EXPECT_GE(pen->m_fCloseRunSpeed, 10.0f);
    EXPECT_LT(pen->m_fCloseRunSpeed, 11.0f);
    EXPECT_GE(pen->m_aCloseRotateSpeed, 900.0f);
    EXPECT_LT(pen->m_aCloseRotateSpeed, 1000.0f);
    pen->WalkingAnim();
    EXPECT_EQ(pen->GetModelObject()->GetAnim(), c.iWalk);
    EXPECT_EQ(pen->AnimForDeath(), c.iDeath);
    EDeath eDeath;
    EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath), CTString("A Reptiloid killed Scout"));
    Reset();
  }
}

// "Give up time" is at least 10; "Boss" makes the beast the framework's boss.
TEST_F(BeastTest, GiveUpTimeHasAFloorAndTheBossIsTheFrameworks) {
  for (const auto &[tmGiven, tmTaken] :
       {std::pair{0.0f, 10.0f}, std::pair{9.9f, 10.0f}, std::pair{25.0f, 25.0f}}) {
    EXPECT_FLOAT_EQ(NewBeast(BT_SMALL, FLOAT3D(0, 0, 0), tmGiven)->m_tmGiveUp, tmTaken) << tmGiven;
  }
  EXPECT_FALSE(NewBeast(BT_BIG, FLOAT3D(20, 0, 0))->m_bBoss);
  EXPECT_TRUE(NewBeast(BT_BIG, FLOAT3D(40, 0, 0), 5.0f, TRUE)->m_bBoss);
}

// Each size's first attack at a far target: the small one's single spit; the large ones' three big shots
// 0.5 s apart while healthy, six 0.34 s apart at half health, after which they wait 7 s between attacks.
// A character the tables do not know fires nothing.
TEST_F(BeastTest, EachSizesAttack) {
  struct Case {
    BeastType bc;
    bool bHalf;
    ProjectileType prt;
    INDEX ctShots;
    FLOAT fHeight;
    TIME tmApart;
    FLOAT fFireTimeAfter;
  } const acCases[] = {
      {BT_SMALL, false, PRT_BEAST_PROJECTILE, 1, 3, 0, 3},
      {BT_BIG, false, PRT_BEAST_BIG_PROJECTILE, 3, 18, 0.5f, 5},
      {BT_BIG, true, PRT_BEAST_BIG_PROJECTILE, 6, 18, 0.34f, 7},
      {BT_HUGE, false, PRT_BEAST_BIG_PROJECTILE, 3, 45, 0.5f, 5},
      {BT_HUGE, true, PRT_BEAST_BIG_PROJECTILE, 6, 45, 0.34f, 7},
      {BeastType(3), false, PRT_BEAST_BIG_PROJECTILE, 0, 0, 0, 5},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.bc) + (c.bHalf ? " at half health" : ""));
    NewPlayer(0, FLOAT3D(0, 0, -300));
    CBeast *pen = NewBeast(c.bc, FLOAT3D(0, 0, 0));
    if (c.bHalf) pen->SetHealth(pen->m_fMaxHealth / 2.0f);
    _pSound->ClearRecords();
    bool bPaused = false;
    const std::vector<BeastShot> abs = FirstAttack(pen, bPaused);
    ASSERT_EQ((INDEX)abs.size(), c.ctShots);
    for (size_t i = 0; i < abs.size(); i++) {
      EXPECT_EQ(abs[i].bs_prt, c.prt) << i;
      EXPECT_NEAR(abs[i].bs_vOffset(1), 0.0f, 0.05f) << i;
      EXPECT_NEAR(abs[i].bs_vOffset(2), c.fHeight, 0.05f) << i;
      if (i > 0) {
        EXPECT_GE(abs[i].bs_tmAt - abs[i - 1].bs_tmAt, c.tmApart - 0.001f) << i;
      }
    }
    EXPECT_EQ((INDEX)PlaysOf("Beast\\Sounds\\Fire.wav").size(), c.ctShots);
    EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, c.fFireTimeAfter);
    // The target stands far beyond the close distance: the beast pauses after its attack.
    EXPECT_TRUE(bPaused);
    Reset();
  }
}

// A small beast's spit turns aside by up to 15 degrees either way and up to 10 upward of its aim. The shot
// is guided and steers from its first tick, so it is seen a little turned back toward its target.
TEST_F(BeastTest, TheSmallShotSpreads) {
  FLOAT fMinHeading = 360.0f, fMaxHeading = -360.0f;
  for (INDEX iBeast = 0; iBeast < 8; iBeast++) {
    NewPlayer(0, FLOAT3D(0, 0, -300));
    CBeast *pen = NewBeast(BT_SMALL, FLOAT3D(0, 0, 0));
    bool bPaused = false;
    const std::vector<BeastShot> abs = FirstAttack(pen, bPaused);
    ASSERT_EQ(abs.size(), 1U);
    const ANGLE3D &a = abs[0].bs_aOffAim;
    const FLOAT fHeading = a(1);
    EXPECT_LE(std::fabs(fHeading), 20.0f);
    EXPECT_GE(a(2), -5.0f);
    EXPECT_LE(a(2), 11.0f);
    fMinHeading = std::min(fMinHeading, fHeading);
    fMaxHeading = std::max(fMaxHeading, fHeading);
    Reset();
  }
  EXPECT_GT(fMaxHeading - fMinHeading, 3.0f);
}

// After the attack's short wait, a target farther than 1.25 close distances sees the beast play its closing
// animation; one at that distance or nearer does not.
TEST_F(BeastTest, PausesAfterTheAttackOnlyForAFarTarget) {
  for (const auto &[fDistance, bPause] : {std::pair{8.7f, false}, std::pair{8.8f, true}}) {
    SCOPED_TRACE(fDistance);
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -300));
    CBeast *pen = NewBeast(BT_SMALL, FLOAT3D(0, 0, 0));
    INDEX i = 0;
    for (; i < 400 && !InStateRange(pen, CBeast::StateFire_40, CBeast::StateFire_40); i++)
      wo.Tick();
    ASSERT_LT(i, 400);
    penPlayer->SetPlacement(
        CPlacement3D(pen->GetPlacement().pl_PositionVector + FLOAT3D(0, 0, -fDistance), ANGLE3D(0, 0, 0)));
    bool bPaused = false, bClosing = false;
    for (i = 0; i < 100 && InStateRange(pen, CBeast::StateFire, CBeast::StateFire_47); i++) {
      wo.Tick();
      bPaused |= InStateRange(pen, CBeast::StateFire_42, CBeast::StateFire_45);
      bClosing |= pen->GetModelObject()->GetAnim() == CBeast::ANIM_ATTACK_END;
    }
    EXPECT_EQ(bPaused, bPause);
    EXPECT_EQ(bClosing, bPause);
    Reset();
  }
}

// The close strike: Kick 0.45 s after the strike begins, damage by size when the target is still nearer than
// the close distance, none (but the sound) when it stands at it or beyond.
TEST_F(BeastTest, TheCloseStrikeWindsUpAndMayMiss) {
  struct Case {
    BeastType bc;
    FLOAT fBackTo;
    FLOAT fDamage;
  } const acCases[] = {{BT_SMALL, 0, 40}, {BT_SMALL, 7, 0}, {BT_BIG, 0, 80}, {BT_BIG, 20, 0}};
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.bc) + " " + std::to_string(c.fBackTo));
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -3));
    CBeast *pen = NewBeast(c.bc, FLOAT3D(0, 0, 0));
    INDEX i = 0;
    for (; i < 200 && !InStateRange(pen, CBeast::StateHit, CBeast::StateHit_01); i++)
      wo.Tick();
    ASSERT_LT(i, 200);
    const TIME tmBegun = wo.CurrentTime();
    if (c.fBackTo > 0.0f) {
      penPlayer->SetPlacement(
          CPlacement3D(pen->GetPlacement().pl_PositionVector + FLOAT3D(0, 0, -c.fBackTo), ANGLE3D(0, 0, 0)));
    }
    _pSound->ClearRecords();
    penPlayer->m_afDamage.clear();
    penPlayer->m_admtDamage.clear();
    Run(0.4f);
    EXPECT_TRUE(PlaysOf("Beast\\Sounds\\Kick.wav").empty());
    for (i = 0; i < 20 && PlaysOf("Beast\\Sounds\\Kick.wav").empty(); i++)
      wo.Tick();
    ASSERT_EQ(PlaysOf("Beast\\Sounds\\Kick.wav").size(), 1U);
    EXPECT_NEAR(wo.CurrentTime() - tmBegun, 0.45f, 0.051f);
    EXPECT_FLOAT_EQ(penPlayer->TotalDamage(DMT_CLOSERANGE), c.fDamage);
    Reset();
  }
}

// Bullets above 100 are halved for every size; the big one takes 0.3333 of a cannon ball, the others all of
// it; the rest passes whole. What the framework then makes of it by body and session comes on top.
TEST_F(BeastTest, DamageIsFilteredByTypeAndSize) {
  struct Case {
    BeastType bc;
    DamageType dmt;
    FLOAT fDamage, fPassed;
  } const acCases[] = {
      {BT_SMALL, DMT_BULLET, 150, 75},       {BT_SMALL, DMT_BULLET, 100, 100},
      {BT_BIG, DMT_BULLET, 100.5f, 50.25f},  {BT_HUGE, DMT_BULLET, 300, 150},
      {BT_BIG, DMT_CANNONBALL, 300, 99.99f}, {BT_SMALL, DMT_CANNONBALL, 300, 300},
      {BT_HUGE, DMT_CANNONBALL, 300, 300},   {BT_BIG, DMT_EXPLOSION, 300, 300},
  };
  for (const Case &c : acCases) {
    CBeast *pen = NewBeast(c.bc, FLOAT3D(0, 0, 0));
    CArenaInflictor *penOther = NewInflictor(FLOAT3D(30, 0, 0));
    const FLOAT fBefore = pen->GetHealth();
    penOther->InflictDirectDamage(pen, penOther, c.dmt, c.fDamage, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
    const FLOAT fExpected = c.fPassed * DamageStrength(EIBT_FLESH, c.dmt) * GetGameDamageMultiplier();
    EXPECT_NEAR(fBefore - pen->GetHealth(), fExpected, 0.01f) << c.bc << " " << c.dmt << " " << c.fDamage;
    Reset();
  }
}

// No beast hurts another, of whatever size and weapon; a demon, which shares the class id, does, and so
// does nobody.
TEST_F(BeastTest, BeastsNeverHurtEachOther) {
  for (BeastType bcShooter : {BT_SMALL, BT_BIG, BT_HUGE}) {
    for (DamageType dmt : {DMT_PROJECTILE, DMT_CLOSERANGE, DMT_EXPLOSION}) {
      CBeast *penShooter = NewBeast(bcShooter, FLOAT3D(40, 0, 0));
      CBeast *penVictim = NewBeast(BT_SMALL, FLOAT3D(0, 0, 0));
      const FLOAT fHealth = penVictim->GetHealth();
      penShooter->InflictDirectDamage(penVictim, penShooter, dmt, 50.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
      EXPECT_FLOAT_EQ(penVictim->GetHealth(), fHealth) << bcShooter << " " << dmt;
      Reset();
    }
  }
  CBeast *penVictim = NewBeast(BT_SMALL, FLOAT3D(0, 0, 0));
  CEntity *penDemon =
      NewOf<CDemon>("Classes\\Demon.ecl", FLOAT3D(40, 0, 0), ANGLE3D(0, 0, 0), [](CDemon &) {});
  const FLOAT fHealth = penVictim->GetHealth();
  penDemon->InflictDirectDamage(penVictim, penDemon, DMT_PROJECTILE, 50.0f, FLOAT3D(0, 1, 0),
                                FLOAT3D(-1, 0, 0));
  EXPECT_LT(penVictim->GetHealth(), fHealth);
  const FLOAT fAfter = penVictim->GetHealth();
  penDemon->InflictDirectDamage(penVictim, nullptr, DMT_PROJECTILE, 50.0f, FLOAT3D(0, 1, 0),
                                FLOAT3D(-1, 0, 0));
  EXPECT_LT(penVictim->GetHealth(), fAfter);
}

// A large beast dies its own death: the big death sound, a shake of the views from where it lies 0.9 s in
// and a stronger one 1.4 s later with a fall of dust above it; the framework raises none. A small beast,
// and one of a size the tables do not know, die the framework's way with its small dust and shake nothing.
// Without a world settings controller the large death shakes nothing and the rest happens.
TEST_F(BeastTest, TheLargeDeathShakesTheViewsTwiceInDust) {
  struct Case {
    BeastType bc;
    bool bController;
    const char *strSound;
    FLOAT fFirst, fSecond;
    FLOAT3D vDust;
    FLOAT fDustLift;
    TIME tmDust;
  } const acCases[] = {
      {BT_BIG, true, "DeathBig.wav", 2, 5, FLOAT3D(15, 15, 30), 5.25f, 2.3f},
      {BT_HUGE, true, "DeathBig.wav", 3, 7, FLOAT3D(15, 15, 30), 5.25f, 2.3f},
      {BT_BIG, false, "DeathBig.wav", 0, 0, FLOAT3D(15, 15, 30), 5.25f, 2.3f},
      {BT_SMALL, true, "Sounds\\Death.wav", 0, 0, FLOAT3D(2, 2, 4), 0.7f, 0.3f},
      {BeastType(5), true, "Sounds\\Death.wav", 0, 0, FLOAT3D(2, 2, 4), 0.7f, 0.3f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.bc) + (c.bController ? "" : " without a controller"));
    CWorldSettingsController *penWsc = c.bController ? AddController() : nullptr;
    if (penWsc != nullptr) penWsc->m_tmShakeStarted = -1.0f;
    CBeast *pen = NewBeast(c.bc, FLOAT3D(5, 0, 0));
    Run(0.2f);
    _pSound->ClearRecords();
    // Killed by a light blow, so that the body is hardly pushed and lies on the floor.
    pen->SetHealth(1.0f);
    CArenaInflictor *penOther = NewInflictor(FLOAT3D(30, 0, 0));
    penOther->InflictDirectDamage(pen, penOther, DMT_EXPLOSION, 2.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
    const TIME tmDeath = wo.CurrentTime();
    std::vector<std::pair<TIME, FLOAT>> aShakes;
    TIME tmDust = -1.0f;
    for (INDEX i = 0; i < 60; i++) {
      wo.Tick();
      if (penWsc != nullptr && penWsc->m_tmShakeStarted >= 0.0f &&
          (aShakes.empty() || aShakes.back().first != penWsc->m_tmShakeStarted)) {
        aShakes.emplace_back(penWsc->m_tmShakeStarted, penWsc->m_fShakeIntensityY / 0.1f);
        EXPECT_FLOAT_EQ(penWsc->m_fShakeIntensityB, aShakes.back().second * 2.5f);
        EXPECT_FLOAT_EQ(penWsc->m_fShakeFalloff, 400.0f);
        EXPECT_FLOAT_EQ(penWsc->m_fShakeFade, 3.0f);
        EXPECT_FLOAT_EQ(penWsc->m_fShakeFrequencyB, 7.2f);
        EXPECT_EQ(penWsc->m_vShakePos, pen->GetPlacement().pl_PositionVector);
      }
      for (CEntity *penAny : wo.wo_apenEntities) {
        const CBasicEffect *penDust = VX_AS(CBasicEffect, penAny);
        if (penDust == nullptr || penDust->m_betType != BET_DUST_FALL || tmDust >= 0.0f) continue;
        tmDust = wo.CurrentTime() - tmDeath;
        EXPECT_EQ(penDust->m_vStretch, c.vDust);
        EXPECT_NEAR(penDust->GetPlacement().pl_PositionVector(2) - pen->GetPlacement().pl_PositionVector(2),
                    c.fDustLift, 0.01f);
      }
    }
    EXPECT_EQ(PlaysOf(c.strSound).size(), 1U);
    EXPECT_NEAR(tmDust, c.tmDust, 0.06f);
    INDEX ctDust = 0;
    for (CEntity *penAny : wo.wo_apenEntities) {
      const CBasicEffect *penDust = VX_AS(CBasicEffect, penAny);
      ctDust += penDust != nullptr && penDust->m_betType == BET_DUST_FALL ? 1 : 0;
    }
    EXPECT_EQ(ctDust, 1);
    if (c.fFirst > 0.0f) {
      ASSERT_EQ(aShakes.size(), 2U);
      EXPECT_NEAR(aShakes[0].first - tmDeath, 0.9f, 0.06f);
      EXPECT_NEAR(aShakes[1].first - aShakes[0].first, 1.4f, 0.001f);
      EXPECT_NEAR(aShakes[0].second, c.fFirst, 1e-4f);
      EXPECT_NEAR(aShakes[1].second, c.fSecond, 1e-4f);
    } else {
      EXPECT_TRUE(aShakes.empty());
    }
    EXPECT_TRUE(pen->GetFlags() & ENF_DEAD_BODY);
    Reset();
  }
}

// --- saved and continued ---

void MakeVolleysAndDeath(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, 300.0f, FLOAT3D(0, 0, -200));
  // A small beast spitting, and a big one at half health firing its six before it is felled.
  for (const auto &[bc, vPos] :
       {std::pair{BT_SMALL, FLOAT3D(0, 0, 0)}, std::pair{BT_BIG, FLOAT3D(60, 0, 0)}}) {
    CBeast *pen = static_cast<CBeast *>(
        woMake.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), CTFileName("Classes\\Beast.ecl")));
    pen->m_bcType = bc;
    pen->Initialize();
    if (bc == BT_BIG) pen->SetHealth(1000.0f);
  }
  woMake.CreateEntity_t(CPlacement3D(), &CEnemiesFeller_DLLClass)->Initialize();
}

TEST_F(BeastTest, SavedMidVolleyAndDyingItRunsOnAsStraight) {
  // After 4 s the big one is felled.
  CEnemiesFeller::s_tmWait = 4.0f;
  CEnemiesFeller::s_fBlast = 100000.0f;
  CEnemiesFeller::s_pChoose = [](const CEntity *pen) {
    const CBeast *penBeast = VX_AS(CBeast, pen);
    return penBeast != nullptr && penBeast->IsLarge();
  };
  bool bVolley = false, bDying = false;
  const std::vector<INDEX> aiSaveAt = SaveTicksWhere(&MakeVolleysAndDeath, 160, 3, [&](const CEntity *pen) {
    if (VX_AS(CBeast, pen) == nullptr) return false;
    const bool bInVolley = InStateRange(pen, CBeast::StateFire_10, CBeast::StateFire_15);
    const bool bInDeath = InStateRange(pen, CBeast::StateDeath, CBeast::StateDeath_06);
    bVolley |= bInVolley;
    bDying |= bInDeath;
    return bInVolley || bInDeath;
  });
  EXPECT_TRUE(bVolley);
  EXPECT_TRUE(bDying);
  ASSERT_FALSE(aiSaveAt.empty());
  SaveContinue::ExpectContinuesAsStraight(&MakeVolleysAndDeath, 160, aiSaveAt);
}

} // namespace
