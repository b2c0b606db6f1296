// The headman in its four types: the set-up by type on the frame, each type's attack, the kamikaze's run and
// blast, the bombs that go off once, blow-ups, the attack sound's guard, kill texts and own-kind immunity.
#include "EnemiesFixture.h"
#include "common/SessionProperties.h"
#include "enemies/Headman.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <string>

namespace {

using namespace EnemiesTestClasses;

// What a run saw come and go: the projectiles and effects by id, with when they came.
struct Spawned {
  TIME s_tmAt;
  INDEX s_iType;
  ANGLE s_aHeading;
  CTString s_strClass;
};

class HeadmanTest : public EnemiesTest {
protected:
  std::map<ULONG, Spawned> m_mapSpawned;
  void SetUp() override {
    EnemiesTest::SetUp();
    _pSound->ClearRecords();
    NewFloor();
  }
  CHeadman *NewHeadman(HeadmanType hdt, const FLOAT3D &vPos, ANGLE aHeading = 0.0f) {
    return NewOf<CHeadman>("Classes\\Headman.ecl", vPos, ANGLE3D(aHeading, 0, 0),
                           [&](CHeadman &en) { en.m_hdtType = hdt; });
  }
  // Runs tick by tick, noting every projectile and basic effect that appears.
  void RunNoting(TIME tm) {
    const TIME tmEnd = wo.CurrentTime() + tm;
    while (wo.CurrentTime() + 0.025f < tmEnd) {
      wo.Tick();
      for (CEntity *pen : wo.wo_apenEntities) {
        if (pen->IsDestroyed() || m_mapSpawned.contains(pen->en_ulID)) continue;
        if (const CProjectile *penShot = VX_AS(CProjectile, pen)) {
          m_mapSpawned[pen->en_ulID] = {wo.CurrentTime(), penShot->m_prtType,
                                        penShot->GetPlacement().pl_OrientationAngle(1), "Projectile"};
        } else if (const CBasicEffect *penEffect = VX_AS(CBasicEffect, pen)) {
          m_mapSpawned[pen->en_ulID] = {wo.CurrentTime(), penEffect->m_betType, 0.0f, "BasicEffect"};
        }
      }
    }
  }
  std::vector<Spawned> SpawnedOf(const char *strClass, INDEX iType) const {
    std::vector<Spawned> as;
    for (const auto &[ulID, s] : m_mapSpawned)
      if (s.s_strClass == strClass && s.s_iType == iType) as.push_back(s);
    std::sort(as.begin(), as.end(), [](const Spawned &a, const Spawned &b) { return a.s_tmAt < b.s_tmAt; });
    return as;
  }
  // When a sound file whose name ends so was played.
  static std::vector<TIME> Plays(const char *strEnd) {
    std::vector<TIME> atm;
    const std::string strWant = strEnd;
    for (const CSoundRecord &sr : _pSound->GetRecords()) {
      const std::string &str = sr.sr_fnmSound.str_String;
      if (sr.sr_eAction == CSoundRecord::SRA_PLAY && str.size() >= strWant.size() &&
          str.compare(str.size() - strWant.size(), strWant.size(), strWant) == 0)
        atm.push_back(sr.sr_tmTime);
    }
    return atm;
  }
  static void SetBlowUps(BOOL bBlowUps) {
    _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), bBlowUps);
  }
};

// --- the frame on the headman's types ---

// The shared Main steps by type: body, health, distances, times, limits and score, and the drawn speeds
// within their ranges.
TEST_F(HeadmanTest, MainSetsEachTypeUpOnTheFrame) {
  struct Case {
    HeadmanType hdt;
    FLOAT fAttack, fClose, fStop, fFire, fCloseFire, fWatch, fBlowUp, fScore;
    FLOAT fRunBase, fRunSpread, fRotBase, fRotSpread;
    ULONG idTexture;
  } const acCases[] = {
      {HDT_FIRECRACKER, 50, 0, 8, 2, 1, 200, 65, 200, 5, 1, 245, 50, CHeadman::TEXTURE_FIRECRACKER},
      {HDT_ROCKETMAN, 50, 0, 8, 2, 1, 200, 65, 100, 6, 2, 245, 50, CHeadman::TEXTURE_ROCKETMAN},
      {HDT_BOMBER, 45, 0, 20, 2, 1.5f, 150, 65, 500, 4, 1, 245, 50, CHeadman::TEXTURE_BOMBER},
      {HDT_KAMIKAZE, 50, 10, 0, 2, 0.5f, 250, 0, 2500, 10, 2, 600, 100, CHeadman::TEXTURE_KAMIKAZE},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(HeadmanType_enum.NameForValue(c.hdt));
    const CHeadman *pen = NewHeadman(c.hdt, FLOAT3D(0, 0, 0));
    EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000287UL);
    EXPECT_EQ(pen->GetCollisionFlags(), 0x37C02UL);
    EXPECT_NE(pen->GetFlags() & ENF_ALIVE, 0UL);
    EXPECT_FLOAT_EQ(pen->GetHealth(), 19.5f);
    EXPECT_FLOAT_EQ(pen->m_fMaxHealth, 19.5f);
    EXPECT_FLOAT_EQ(pen->en_fDensity, 2000.0f);
    EXPECT_FLOAT_EQ(pen->en_tmMaxHoldBreath, 5.0f);
    EXPECT_FLOAT_EQ(pen->m_fBlowUpStretch, 2.0f);
    EXPECT_EQ(pen->m_iBodyParts, 4);
    EXPECT_FLOAT_EQ(pen->m_fAttackDistance, c.fAttack);
    EXPECT_FLOAT_EQ(pen->m_fCloseDistance, c.fClose);
    EXPECT_FLOAT_EQ(pen->m_fStopDistance, c.fStop);
    EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, c.fFire);
    EXPECT_FLOAT_EQ(pen->m_fCloseFireTime, c.fCloseFire);
    EXPECT_FLOAT_EQ(pen->m_fIgnoreRange, c.fWatch);
    EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, c.fBlowUp);
    EXPECT_FLOAT_EQ(pen->m_fDamageWounded, 0.0f);
    EXPECT_FLOAT_EQ(pen->m_iScore, c.fScore);
    EXPECT_GE(pen->m_fWalkSpeed, 1.5f);
    EXPECT_LT(pen->m_fWalkSpeed, 2.5f);
    EXPECT_GE(pen->m_aWalkRotateSpeed, 500.0f);
    EXPECT_LT(pen->m_aWalkRotateSpeed, 510.0f);
    for (FLOAT fRun : {pen->m_fAttackRunSpeed, pen->m_fCloseRunSpeed}) {
      EXPECT_GE(fRun, c.fRunBase);
      EXPECT_LT(fRun, c.fRunBase + c.fRunSpread);
    }
    for (ANGLE aRot : {pen->m_aAttackRotateSpeed, pen->m_aCloseRotateSpeed}) {
      EXPECT_GE(aRot, c.fRotBase);
      EXPECT_LT(aRot, c.fRotBase + c.fRotSpread);
    }
    EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(2), 1.25f);
    EXPECT_EQ(pen->GetModelObject()->mo_toTexture.GetData(),
              const_cast<CHeadman *>(pen)->GetTextureDataForComponent(c.idTexture));
  }
}

TEST_F(HeadmanTest, TypeOutsideTheEnumerationKeepsTheFrameworksValues) {
  const CHeadman *pen = NewHeadman(HeadmanType(7), FLOAT3D(0, 0, 0));
  EXPECT_FLOAT_EQ(pen->GetHealth(), 19.5f);
  EXPECT_FLOAT_EQ(pen->m_fWalkSpeed, 1.0f);
  EXPECT_FLOAT_EQ(pen->m_fCloseDistance, 10.0f);
  EXPECT_FLOAT_EQ(pen->m_iScore, -100000.0f);
}

TEST_F(HeadmanTest, TwoOfATypeDifferInTheirSpeeds) {
  const CHeadman *pen1 = NewHeadman(HDT_ROCKETMAN, FLOAT3D(0, 0, 0));
  const CHeadman *pen2 = NewHeadman(HDT_ROCKETMAN, FLOAT3D(5, 0, 0));
  EXPECT_NE(pen1->m_fWalkSpeed, pen2->m_fWalkSpeed);
  EXPECT_NE(pen1->m_fAttackRunSpeed, pen2->m_fAttackRunSpeed);
  EXPECT_NE(pen1->m_aCloseRotateSpeed, pen2->m_aCloseRotateSpeed);
}

TEST_F(HeadmanTest, TemplateSetsUpAndStops) {
  NewPlayer(0, FLOAT3D(0, 0, -15));
  CHeadman *pen =
      NewOf<CHeadman>("Classes\\Headman.ecl", FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), [](CHeadman &en) {
        en.m_hdtType = HDT_BOMBER;
        en.m_bTemplate = TRUE;
      });
  RunNoting(4.0f);
  EXPECT_FLOAT_EQ(pen->m_iScore, 500.0f);
  EXPECT_EQ(pen->m_penWatcher, nullptr);
  EXPECT_EQ(pen->GetStateCount(), 0);
  EXPECT_TRUE(m_mapSpawned.empty());
  EXPECT_TRUE(Plays("FireBomber.wav").empty());
}

// --- the attacks ---

// Five firecrackers 0.05 s apart, 0.52 s after the fire sound, fanned 8 degrees apart from the left.
TEST_F(HeadmanTest, FireCrackerFansAVolleyOfFive) {
  NewPlayer(0, FLOAT3D(0, 0, -20));
  NewHeadman(HDT_FIRECRACKER, FLOAT3D(0, 0, 0));
  RunNoting(6.0f);
  const std::vector<TIME> atmSound = Plays("FireFirecracker.wav");
  ASSERT_FALSE(atmSound.empty());
  const std::vector<Spawned> asShots = SpawnedOf("Projectile", PRT_HEADMAN_FIRECRACKER);
  ASSERT_GE(asShots.size(), 5U);
  EXPECT_EQ(asShots.size() % 5, 0U);
  EXPECT_NEAR(asShots[0].s_tmAt - atmSound[0], 0.55f, 0.051f);
  for (size_t i = 1; i < 5; i++) {
    EXPECT_NEAR(asShots[i].s_tmAt - asShots[i - 1].s_tmAt, 0.05f, 0.001f) << i;
    EXPECT_NEAR(asShots[i].s_aHeading - asShots[i - 1].s_aHeading, 8.0f, 0.5f) << i;
  }
  EXPECT_TRUE(SpawnedOf("Projectile", PRT_HEADMAN_ROCKETMAN).empty());
}

TEST_F(HeadmanTest, RocketmanFiresOneRocketWithItsSound) {
  NewPlayer(0, FLOAT3D(0, 0, -20));
  NewHeadman(HDT_ROCKETMAN, FLOAT3D(0, 0, 0));
  RunNoting(3.5f);
  const std::vector<TIME> atmSound = Plays("FireRocketman.wav");
  const std::vector<Spawned> asShots = SpawnedOf("Projectile", PRT_HEADMAN_ROCKETMAN);
  ASSERT_FALSE(asShots.empty());
  ASSERT_EQ(atmSound.size(), asShots.size());
  for (size_t i = 0; i < asShots.size(); i++)
    EXPECT_NEAR(asShots[i].s_tmAt, atmSound[i], 0.001f);
  // One shot an attack: at least the attack's pause apart.
  for (size_t i = 1; i < asShots.size(); i++)
    EXPECT_GE(asShots[i].s_tmAt - asShots[i - 1].s_tmAt, 1.0f);
}

// The bomb leaves the hand 0.45 s after the throw's sound and lands where the target stands.
TEST_F(HeadmanTest, BomberLobsABombThatLandsAtTheTarget) {
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -25));
  NewHeadman(HDT_BOMBER, FLOAT3D(0, 0, 0));
  RunNoting(5.0f);
  const std::vector<TIME> atmSound = Plays("FireBomber.wav");
  const std::vector<Spawned> asBombs = SpawnedOf("Projectile", PRT_HEADMAN_BOMBER);
  ASSERT_FALSE(asBombs.empty());
  ASSERT_FALSE(atmSound.empty());
  EXPECT_NEAR(asBombs[0].s_tmAt - atmSound[0], 0.45f, 0.051f);
  EXPECT_GT(penPlayer->TotalDamage(DMT_EXPLOSION) + penPlayer->TotalDamage(DMT_PROJECTILE), 0.0f);
}

// Targets out of the attack's reach: the fire cracker's above 45 degrees, the bomber's outside its 80
// degrees; the same attacker fires at a target on the ground.
TEST_F(HeadmanTest, FireCrackerRefusesALedgeAndBomberATargetOutsideItsCone) {
  struct Case {
    HeadmanType hdt;
    FLOAT fHeight;
    const char *strSound;
    ProjectileType prt;
    bool bFires;
  } const acCases[] = {
      {HDT_FIRECRACKER, 0.0f, "FireFirecracker.wav", PRT_HEADMAN_FIRECRACKER, true},
      {HDT_FIRECRACKER, 14.0f, "FireFirecracker.wav", PRT_HEADMAN_FIRECRACKER, false},
      {HDT_BOMBER, 0.0f, "FireBomber.wav", PRT_HEADMAN_BOMBER, true},
      {HDT_BOMBER, 40.0f, "FireBomber.wav", PRT_HEADMAN_BOMBER, false},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::string(HeadmanType_enum.NameForValue(c.hdt)) + " at " + std::to_string(c.fHeight));
    wo.Clear();
    m_mapSpawned.clear();
    _pSound->ClearRecords();
    NewFloor();
    // The ledge: a pillar right in front of the headman, the player on top.
    const FLOAT fAhead = c.fHeight > 20.0f ? 4.0f : 10.0f;
    if (c.fHeight > 0.0f)
      NewSolid(FLOATaabbox3D(FLOAT3D(-1, 0, -fAhead - 1), FLOAT3D(1, c.fHeight, -fAhead + 1)));
    NewPlayer(0, FLOAT3D(0, c.fHeight, -fAhead));
    NewHeadman(c.hdt, FLOAT3D(0, 0, 0));
    RunNoting(5.0f);
    EXPECT_EQ(!Plays(c.strSound).empty(), c.bFires);
    EXPECT_EQ(!SpawnedOf("Projectile", c.prt).empty(), c.bFires);
  }
}

// --- the kamikaze ---

// It runs with its attack sound looping, dies within 2.5 m with health -10000, hurts itself and the target,
// spawns the blast's three effects, and the target it ran at is credited with the kill and its score.
TEST_F(HeadmanTest, KamikazeRunsAndBlowsUpAtItsTarget) {
  SetBlowUps(FALSE);
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -25));
  CEntityPointer penKamikaze = NewHeadman(HDT_KAMIKAZE, FLOAT3D(0, 0, 0));
  CHeadman *pen = static_cast<CHeadman *>(penKamikaze.get());
  RunNoting(1.5f);
  EXPECT_TRUE(pen->m_bAttackSound);
  EXPECT_FALSE(Plays("AttackKamikaze.wav").empty());
  RunNoting(6.0f);
  ASSERT_TRUE(pen->IsDestroyed());
  EXPECT_TRUE(pen->m_bExploded);
  EXPECT_LT(pen->GetHealth(), -10000.0f);
  EXPECT_LT((pen->GetPlacement().pl_PositionVector - penPlayer->GetPlacement().pl_PositionVector).Length(),
            2.5f + 0.6f);
  EXPECT_GT(penPlayer->TotalDamage(DMT_EXPLOSION), 0.0f);
  EXPECT_LE(penPlayer->TotalDamage(DMT_EXPLOSION), 30.0f);
  for (BasicEffectType bet : {BET_BOMB, BET_EXPLOSION_DEBRIS, BET_EXPLOSION_SMOKE})
    EXPECT_EQ(SpawnedOf("BasicEffect", bet).size(), 1U) << bet;
  EXPECT_EQ(penPlayer->m_iScore, 2500);
  EXPECT_EQ(penPlayer->m_ctKills, 1);
}

// Killed by anything, a kamikaze bursts whatever the session says; the other types burst only where the
// session allows it.
TEST_F(HeadmanTest, KamikazeBurstsEvenWithBlowUpsOff) {
  struct Case {
    HeadmanType hdt;
    BOOL bBlowUps;
    bool bBursts;
  } const acCases[] = {
      {HDT_KAMIKAZE, FALSE, true},
      {HDT_ROCKETMAN, FALSE, false},
      {HDT_ROCKETMAN, TRUE, true},
  };
  for (const Case &c : acCases) {
    SetBlowUps(c.bBlowUps);
    CEntityPointer penHeadman = NewHeadman(c.hdt, FLOAT3D(0, 0, 0));
    CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
    RunNoting(0.3f);
    penInflictor->InflictDirectDamage(penHeadman, penInflictor, DMT_EXPLOSION, 500.0f, FLOAT3D(0, 1, 0),
                                      FLOAT3D(0, 0, -1));
    RunNoting(0.2f);
    EXPECT_EQ(penHeadman->IsDestroyed() != FALSE, c.bBursts) << c.hdt << " " << c.bBlowUps;
    wo.Clear();
    NewFloor();
  }
}

// A bomber's bomb goes off once whether its body bursts, its death sequence ends, or both.
TEST_F(HeadmanTest, BomberExplodesOnceByBurstOrDeathOrBoth) {
  struct Case {
    const char *strWhat;
    BOOL bBlowUps;
    FLOAT fDamage;
  } const acCases[] = {
      {"death sequence, blow-ups off", FALSE, 25.0f},
      {"burst", TRUE, 500.0f},
      {"death sequence, then the body bursts", TRUE, 25.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    m_mapSpawned.clear();
    NewFloor();
    SetBlowUps(c.bBlowUps);
    CArenaPlayer *penPlayer = NewPlayer(1, FLOAT3D(3, 0, 0), ANGLE3D(0, 0, 0));
    penPlayer->SetFlags(penPlayer->GetFlags() & ~ENF_ALIVE);
    CEntityPointer penBomber = NewHeadman(HDT_BOMBER, FLOAT3D(0, 0, 0));
    CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
    RunNoting(0.3f);
    penInflictor->InflictDirectDamage(penBomber, penInflictor, DMT_BULLET, c.fDamage, FLOAT3D(0, 1, 0),
                                      FLOAT3D(0, 0, -1));
    RunNoting(15.0f);
    EXPECT_TRUE(penBomber->IsDestroyed());
    EXPECT_EQ(SpawnedOf("BasicEffect", BET_BOMB).size(), 1U);
    EXPECT_EQ(SpawnedOf("BasicEffect", BET_EXPLOSION_SMOKE).size(), 1U);
    EXPECT_EQ(std::count(penPlayer->m_admtDamage.begin(), penPlayer->m_admtDamage.end(), DMT_EXPLOSION), 1);
  }
}

// A light blow of the chainsaw bursts a headman where the session allows blow-ups.
TEST_F(HeadmanTest, ChainsawKillBurstsTheBody) {
  SetBlowUps(TRUE);
  for (DamageType dmt : {DMT_CHAINSAW, DMT_BULLET}) {
    CEntityPointer penHeadman = NewHeadman(HDT_ROCKETMAN, FLOAT3D(0, 0, 0));
    CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
    RunNoting(0.3f);
    penInflictor->InflictDirectDamage(penHeadman, penInflictor, dmt, 20.0f, FLOAT3D(0, 1, 0),
                                      FLOAT3D(0, 0, -1));
    RunNoting(0.2f);
    EXPECT_EQ(penHeadman->IsDestroyed() != FALSE, dmt == DMT_CHAINSAW) << dmt;
    wo.Clear();
    NewFloor();
  }
}

// While the kamikaze's attack sound plays, no idle, sight, wound or death sound cuts it; without it they
// play.
TEST_F(HeadmanTest, AttackSoundIsNotCutByTheVoice) {
  CHeadman *pen = NewHeadman(HDT_KAMIKAZE, FLOAT3D(0, 0, 0));
  for (BOOL bAttack : {TRUE, FALSE}) {
    _pSound->ClearRecords();
    if (bAttack) {
      pen->StartKamikazeSound();
      pen->StartKamikazeSound();
    } else {
      pen->StopKamikazeSound();
    }
    pen->IdleSound();
    pen->SightSound();
    pen->WoundSound();
    pen->DeathSound();
    const size_t ctVoices = Plays("IdleKamikaze.wav").size() + Plays("Sight.wav").size() +
                            Plays("Wound.wav").size() + Plays("Death.wav").size();
    EXPECT_EQ(ctVoices, bAttack ? 0U : 4U);
    EXPECT_EQ(Plays("AttackKamikaze.wav").size(), bAttack ? 1U : 0U);
    EXPECT_EQ(pen->m_soSound.IsPlaying() != FALSE, bAttack || ctVoices > 0);
  }
}

// --- damage filter and kill texts ---

// Rockets and firecrackers of headmen hurt no headman; bombs and blasts do; damage from nobody passes.
TEST_F(HeadmanTest, OwnKindIsImmuneToFireCrackersAndRockets) {
  struct Case {
    HeadmanType hdtInflictor;
    bool bHurts;
  } const acCases[] = {
      {HDT_FIRECRACKER, false}, {HDT_ROCKETMAN, false}, {HDT_BOMBER, true}, {HDT_KAMIKAZE, true}};
  for (const Case &c : acCases) {
    CHeadman *penInflictor = NewHeadman(c.hdtInflictor, FLOAT3D(10, 0, 0));
    CHeadman *penVictim = NewHeadman(HDT_BOMBER, FLOAT3D(0, 0, 0));
    penInflictor->InflictDirectDamage(penVictim, penInflictor, DMT_PROJECTILE, 5.0f, FLOAT3D(0, 1, 0),
                                      FLOAT3D(-1, 0, 0));
    EXPECT_EQ(penVictim->GetHealth() < 19.5f, c.bHurts) << c.hdtInflictor;
  }
  CHeadman *penVictim = NewHeadman(HDT_FIRECRACKER, FLOAT3D(0, 0, 5));
  penVictim->InflictDirectDamage(penVictim, nullptr, DMT_DAMAGER, 5.0f, FLOAT3D(0, 1, 5), FLOAT3D(0, -1, 0));
  EXPECT_LT(penVictim->GetHealth(), 19.5f);
}

// A bomber's or kamikaze's kill by other than its blast falls back on the framework's text rather than an
// empty line.
TEST_F(HeadmanTest, KillTextsByTypeAndDamage) {
  struct Case {
    HeadmanType hdt;
    DamageType dmt;
    const char *strWant;
  } const acCases[] = {
      {HDT_BOMBER, DMT_EXPLOSION, "Scout was bombed by a Bomber"},
      {HDT_KAMIKAZE, DMT_EXPLOSION, "Scout fell victim of a Kamikaze"},
      {HDT_ROCKETMAN, DMT_EXPLOSION, "Scout fell victim of a Kamikaze"},
      {HDT_ROCKETMAN, DMT_PROJECTILE, "A Rocketeer tickled Scout to death"},
      {HDT_FIRECRACKER, DMT_BULLET, "A Firecracker tickled Scout to death"},
      {HDT_BOMBER, DMT_PROJECTILE, "Headman killed Scout"},
      {HDT_KAMIKAZE, DMT_CLOSERANGE, "Headman killed Scout"},
  };
  for (const Case &c : acCases) {
    CHeadman *pen = NewHeadman(c.hdt, FLOAT3D(0, 0, 0));
    EDeath eDeath;
    eDeath.eLastDamage.dmtType = c.dmt;
    EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath), CTString(c.strWant)) << c.hdt << " " << c.dmt;
  }
}

TEST_F(HeadmanTest, ComputerMessagesAndStatisticsNameTheType) {
  struct Case {
    HeadmanType hdt;
    const char *strMessage;
    const char *strStatistics;
  } const acCases[] = {
      {HDT_FIRECRACKER, "Data\\Messages\\Enemies\\Firecracker.txt", "Headman Firecracker"},
      {HDT_ROCKETMAN, "Data\\Messages\\Enemies\\Rocketman.txt", "Headman Rocketman"},
      {HDT_BOMBER, "Data\\Messages\\Enemies\\Bomber.txt", "Headman Bomber"},
      {HDT_KAMIKAZE, "Data\\Messages\\Enemies\\Kamikaze.txt", "Headman Kamikaze"},
      {HeadmanType(9), "Data\\Messages\\Enemies\\Rocketman.txt", "Headman"},
  };
  for (const Case &c : acCases) {
    CHeadman *pen = NewHeadman(c.hdt, FLOAT3D(0, 0, 0));
    EXPECT_EQ(pen->GetComputerMessageName(), CTFileName(c.strMessage));
    CEntityStat es;
    pen->FillEntityStatistics(&es);
    EXPECT_EQ(es.es_strName, CTString(c.strStatistics));
  }
}

} // namespace
