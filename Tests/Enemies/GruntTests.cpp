// The grunt on both model kinds: the set-up by type, the soldier's burst and the commander's fan with their
// sound channels, no close attack, death animations and dust by the push, body information by type, blow-up
// limits, and a type outside the enumeration; the skeletal grunt's animations and boxes by name.
#include "EnemiesFixture.h"
#include "common/EntityHelpers.h"
#include "common/SessionProperties.h"
#include "enemies/Grunt.h"
#include "enemies/GruntSka.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <string>

namespace {

using namespace EnemiesTestClasses;

// Read while the test binary starts, before any skeletal grunt has been made.
const INDEX _idRunAtStart = CGruntSka::idRun;

// A shot as it first showed: when, its heading, and where it stood and flew in the frame of the grunt that
// fired it.
struct GruntShot {
  TIME s_tmAt;
  INDEX s_iType;
  ANGLE s_aHeading;
  FLOAT3D s_vRelative;
  FLOAT3D s_vFlight;
};

class GruntTest : public EnemiesTest {
protected:
  std::map<ULONG, GruntShot> m_mapShots;
  std::vector<TIME> m_atmDust;
  // Shots are timed from here.
  TIME m_tmStart = 0.0f;
  void SetUp() override {
    EnemiesTest::SetUp();
    _pSound->ClearRecords();
    NewFloor();
  }
  void Reset() {
    wo.Clear();
    m_mapShots.clear();
    m_atmDust.clear();
    _pSound->ClearRecords();
    NewFloor();
    m_tmStart = wo.CurrentTime();
  }
  // A grunt of either class; bSka picks the skeletal one.
  CGruntCommon *NewGrunt(bool bSka, INDEX iType, const FLOAT3D &vPos, ANGLE aHeading = 0.0f) {
    if (bSka) {
      return NewOf<CGruntSka>("Classes\\GruntSka.ecl", vPos, ANGLE3D(aHeading, 0, 0),
                              [&](CGruntSka &en) { en.m_gstType = GruntSkaType(iType); });
    }
    return NewOf<CGrunt>("Classes\\Grunt.ecl", vPos, ANGLE3D(aHeading, 0, 0),
                         [&](CGrunt &en) { en.m_gtType = GruntType(iType); });
  }
  void RunNoting(TIME tm) {
    const TIME tmEnd = wo.CurrentTime() + tm;
    while (wo.CurrentTime() + 0.025f < tmEnd) {
      wo.Tick();
      for (CEntity *pen : wo.wo_apenEntities) {
        if (pen->IsDestroyed()) continue;
        if (const CProjectile *penShot = VX_AS(CProjectile, pen)) {
          if (m_mapShots.contains(pen->en_ulID)) continue;
          const CEntity *penLauncher = penShot->m_penLauncher.get();
          const FLOATmatrix3D mToLauncher = !penLauncher->GetRotationMatrix();
          FLOAT3D vFlight;
          AnglesToDirectionVector(penShot->GetPlacement().pl_OrientationAngle, vFlight);
          m_mapShots[pen->en_ulID] = {wo.CurrentTime() - m_tmStart, penShot->m_prtType,
                                      penShot->GetPlacement().pl_OrientationAngle(1),
                                      mToLauncher * (penShot->GetPlacement().pl_PositionVector -
                                                     penLauncher->GetPlacement().pl_PositionVector),
                                      mToLauncher * vFlight};
        } else if (const CBasicEffect *penEffect = VX_AS(CBasicEffect, pen)) {
          if (penEffect->m_betType == BET_DUST_FALL && m_atmDust.empty())
            m_atmDust.push_back(wo.CurrentTime());
        }
      }
    }
  }
  std::vector<GruntShot> Shots() const {
    std::vector<GruntShot> as;
    for (const auto &[ulID, s] : m_mapShots)
      as.push_back(s);
    std::sort(as.begin(), as.end(), [](const GruntShot &a, const GruntShot &b) {
      return a.s_tmAt != b.s_tmAt ? a.s_tmAt < b.s_tmAt : a.s_aHeading < b.s_aHeading;
    });
    return as;
  }
  // The sound objects the fire sound played on, in order.
  static std::vector<const CSoundObject *> FireChannels() {
    std::vector<const CSoundObject *> apso;
    for (const CSoundRecord &sr : _pSound->GetRecords()) {
      if (sr.sr_eAction == CSoundRecord::SRA_PLAY && sr.sr_fnmSound.FileName() == CTString("Fire"))
        apso.push_back(sr.sr_psoObject);
    }
    return apso;
  }
  static void SetBlowUps(BOOL bBlowUps) {
    _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), bBlowUps);
  }
};

// --- set-up and body ---

TEST_F(GruntTest, MainSetsEachTypeUpOnBothModels) {
  struct Case {
    INDEX iType;
    FLOAT fHealth, fAttack, fStop, fFire, fCloseFire, fBlowUp, fScore, fStretch, fRunBase;
    INDEX ctDebris;
    FLOAT fMass, fEye, fAim;
  } const acCases[] = {
      {GRT_SOLDIER, 40, 80, 8, 2, 1, 80, 500, 1.2f, 6.5f, 4, 200, 2.28f, 1.56f},
      {GRT_COMMANDER, 60, 90, 15, 4, 2, 0, 800, 1.4f, 8, 5, 250, 2.66f, 1.82f},
  };
  for (bool bSka : {false, true}) {
    for (const Case &c : acCases) {
      SCOPED_TRACE(std::string(bSka ? "skeletal " : "") + GruntType_enum.NameForValue(c.iType));
      CGruntCommon *pen = NewGrunt(bSka, c.iType, FLOAT3D(0, 0, 0));
      EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000287UL);
      EXPECT_EQ(pen->GetCollisionFlags(), 0x37C02UL);
      EXPECT_FLOAT_EQ(pen->GetHealth(), c.fHealth);
      EXPECT_FLOAT_EQ(pen->m_fMaxHealth, c.fHealth);
      EXPECT_FLOAT_EQ(pen->en_fDensity, 2000.0f);
      EXPECT_FLOAT_EQ(pen->en_tmMaxHoldBreath, 5.0f);
      EXPECT_FLOAT_EQ(pen->m_fAttackDistance, c.fAttack);
      EXPECT_FLOAT_EQ(pen->m_fCloseDistance, 0.0f);
      EXPECT_FLOAT_EQ(pen->m_fStopDistance, c.fStop);
      EXPECT_FLOAT_EQ(pen->m_fAttackFireTime, c.fFire);
      EXPECT_FLOAT_EQ(pen->m_fCloseFireTime, c.fCloseFire);
      EXPECT_FLOAT_EQ(pen->m_fIgnoreRange, 200.0f);
      EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, c.fBlowUp);
      EXPECT_EQ(pen->m_iBodyParts, c.ctDebris);
      EXPECT_FLOAT_EQ(pen->m_iScore, c.fScore);
      EXPECT_FLOAT_EQ(pen->GetModelStretch()(2), c.fStretch);
      for (FLOAT fRun : {pen->m_fAttackRunSpeed, pen->m_fCloseRunSpeed}) {
        EXPECT_GE(fRun, c.fRunBase);
        EXPECT_LT(fRun, c.fRunBase + 1.0f);
      }
      const EntityInfo *pei = static_cast<const EntityInfo *>(pen->GetEntityInfo());
      ASSERT_NE(pei, nullptr);
      EXPECT_EQ(pei->iBodyType, EIBT_FLESH);
      EXPECT_FLOAT_EQ(pei->fBodyMass, c.fMass);
      EXPECT_FLOAT_EQ(pei->vEyeSpot[1], c.fEye);
      EXPECT_FLOAT_EQ(pei->vAimSpot[1], c.fAim);
      // The body stands as tall as its eyes.
      EXPECT_NEAR(pen->GetCollisionBoxRelative(pen->en_iCollisionBox).Size()(2), c.fEye, 0.001f);
    }
  }
  // The look: a texture and a gun by type on the model, a configuration by type on the skeleton.
  CGrunt *penCommander = static_cast<CGrunt *>(NewGrunt(false, GRT_COMMANDER, FLOAT3D(5, 0, 0)));
  EXPECT_EQ(penCommander->GetModelObject()->mo_toTexture.GetData(),
            penCommander->GetTextureDataForComponent(CGrunt::TEXTURE_COMMANDER));
  ASSERT_NE(penCommander->GetModelObject()->GetAttachmentModel(0), nullptr);
  EXPECT_EQ(penCommander->GetModelObject()->GetAttachmentModel(1), nullptr);
  CGrunt *penSoldier = static_cast<CGrunt *>(NewGrunt(false, GRT_SOLDIER, FLOAT3D(10, 0, 0)));
  EXPECT_NE(penSoldier->GetModelObject()->GetAttachmentModel(1), nullptr);
  for (INDEX iType : {GRS_SOLDIER, GRS_COMMANDER}) {
    CGruntCommon *pen = NewGrunt(true, iType, FLOAT3D(15, 0, 0));
    EXPECT_EQ(pen->GetModelInstance()->GetName(),
              CTFileName(iType == GRS_SOLDIER ? "ModelsSKA\\Enemies\\Grunt\\Grunt.smc"
                                              : "ModelsSKA\\Enemies\\Grunt\\Commander.smc"));
  }
}

// A type outside the enumeration: no body information, no look and no model on the skeleton, and every
// reader of the body information copes with none: pushes and kicks, the rays of seeing and being seen,
// shots aimed at it, statistics, and its own attack loop, which fires nothing.
TEST_F(GruntTest, TypeOutsideTheEnumerationHasNoBodyAndEveryReaderCopes) {
  for (bool bSka : {false, true}) {
    SCOPED_TRACE(bSka ? "skeletal" : "model");
    Reset();
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -20));
    CGruntCommon *pen = NewGrunt(bSka, 7, FLOAT3D(0, 0, 0));
    EXPECT_EQ(pen->GetEntityInfo(), nullptr);
    if (bSka) {
      EXPECT_EQ(pen->GetModelInstance()->GetData(), nullptr);
    } else {
      EXPECT_EQ(pen->GetModelObject()->GetAttachmentModel(0), nullptr);
      EXPECT_EQ(pen->GetModelObject()->GetAttachmentModel(1), nullptr);
    }
    RunNoting(4.0f);
    EXPECT_TRUE(m_mapShots.empty());
    FLOAT3D vFrom, vTo;
    GetPositionCastRay(pen, penPlayer, vFrom, vTo);
    EXPECT_EQ(vFrom, pen->GetPlacement().pl_PositionVector);
    GetPositionCastRay(penPlayer, pen, vFrom, vTo);
    EXPECT_EQ(vTo, pen->GetPlacement().pl_PositionVector);
    KickEntity(pen, FLOAT3D(0, 0, 10));
    CEntityStat es;
    pen->FillEntityStatistics(&es);
    EXPECT_EQ(es.es_iScore, -100000);
    // A shot of the player's kind strikes it, pushes it and kills it.
    CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
    penInflictor->InflictDirectDamage(pen, penPlayer, DMT_BULLET, 1000.0f, FLOAT3D(0, 1, 0),
                                      FLOAT3D(0, 0, -1));
    RunNoting(0.5f);
    EXPECT_LE(pen->GetHealth(), 0.0f);
  }
}

// --- the attacks ---

// The soldier: two lasers of type 60 straight at the target, 0.15 to 0.25 s apart, on the first channel then
// the second; the commander: five of type 64 from -20 to +20 degrees, a tick apart, on alternating channels
// but for the last, which takes the second again. Both grunts fire so, from the offsets scaled by their
// type's stretch.
TEST_F(GruntTest, EachTypeFiresItsVolleyOnBothModels) {
  struct Case {
    INDEX iType;
    ProjectileType prt;
    size_t ctShots;
    ANGLE aFirst, aStep;
    FLOAT3D vMuzzle;
  } const acCases[] = {
      {GRT_SOLDIER, PRT_GRUNT_PROJECTILE_SOL, 2, 0.0f, 0.0f, FLOAT3D(0.084f, 1.632f, -0.936f)},
      {GRT_COMMANDER, PRT_GRUNT_PROJECTILE_COM, 5, -20.0f, 10.0f, FLOAT3D(0.14f, 1.82f, -0.84f)},
  };
  for (const Case &c : acCases) {
    for (bool bSka : {false, true}) {
      SCOPED_TRACE(std::string(bSka ? "skeletal " : "") + GruntType_enum.NameForValue(c.iType));
      Reset();
      NewPlayer(0, FLOAT3D(0, 0, -40));
      CGruntCommon *pen = NewGrunt(bSka, c.iType, FLOAT3D(0, 0, 0));
      RunNoting(2.5f);
      const std::vector<GruntShot> asShots = Shots();
      ASSERT_GE(asShots.size(), c.ctShots);
      for (const GruntShot &s : asShots)
        EXPECT_EQ(s.s_iType, c.prt);
      const std::vector<GruntShot> asVolley(asShots.begin(), asShots.begin() + (std::ptrdiff_t)c.ctShots);
      for (size_t i = 0; i < c.ctShots; i++) {
        EXPECT_NEAR(asVolley[i].s_aHeading, c.aFirst + c.aStep * (FLOAT)i, 0.5f) << i;
        if (i > 0 && c.ctShots == 2) {
          EXPECT_GE(asVolley[i].s_tmAt - asVolley[i - 1].s_tmAt, 0.15f - 0.001f);
          EXPECT_LE(asVolley[i].s_tmAt - asVolley[i - 1].s_tmAt, 0.25f + 0.05f);
        } else if (i > 0) {
          EXPECT_NEAR(asVolley[i].s_tmAt - asVolley[i - 1].s_tmAt, 0.05f, 0.001f) << i;
        }
      }
      // Each shot stands at the muzzle, or along its line of flight from it.
      for (const GruntShot &s : asVolley) {
        const FLOAT3D vOff = s.s_vRelative - c.vMuzzle;
        EXPECT_LT((vOff - s.s_vFlight * (vOff % s.s_vFlight)).Length(), 0.01f) << vOff(1) << " " << vOff(3);
      }
      // The channels, and the fire sound's reach on them.
      const std::vector<const CSoundObject *> apso = FireChannels();
      ASSERT_GE(apso.size(), c.ctShots);
      const CSoundObject *psoFirst = &pen->m_soFire1, *psoSecond = &pen->m_soFire2;
      const std::vector<const CSoundObject *> apsoWant =
          c.ctShots == 2
              ? std::vector<const CSoundObject *>{psoFirst, psoSecond}
              : std::vector<const CSoundObject *>{psoFirst, psoSecond, psoFirst, psoSecond, psoSecond};
      EXPECT_EQ(std::vector<const CSoundObject *>(apso.begin(), apso.begin() + (std::ptrdiff_t)c.ctShots),
                apsoWant);
      EXPECT_FLOAT_EQ(pen->m_soFire1.so_fFalloff, 160.0f);
    }
  }
}

// With the target at arm's length a grunt still only fires: its close distance is 0.
TEST_F(GruntTest, NeverStrikesCloseUp) {
  for (bool bSka : {false, true}) {
    Reset();
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -2.0f));
    NewGrunt(bSka, GRT_COMMANDER, FLOAT3D(0, 0, 0));
    RunNoting(4.0f);
    EXPECT_GT(penPlayer->TotalDamage(DMT_PROJECTILE), 0.0f) << bSka;
    EXPECT_EQ(penPlayer->TotalDamage(DMT_CLOSERANGE), 0.0f) << bSka;
  }
}

// --- death ---

// Pushed along its heading a grunt falls forward and raises dust after 1 s, pushed against it backward and
// after 0.5 s; on both models, with the dead body's box.
TEST_F(GruntTest, DeathAnimationAndDustFollowThePush) {
  SetBlowUps(FALSE);
  struct Case {
    FLOAT fPushZ;
    bool bForward;
    TIME tmDust;
  } const acCases[] = {{-1.0f, true, 1.0f}, {1.0f, false, 0.5f}};
  for (bool bSka : {false, true}) {
    for (const Case &c : acCases) {
      SCOPED_TRACE(std::string(bSka ? "skeletal, " : "") + (c.bForward ? "forward" : "backward"));
      Reset();
      CEntityPointer penGrunt = NewGrunt(bSka, GRT_SOLDIER, FLOAT3D(0, 0, 0));
      CGruntCommon *pen = static_cast<CGruntCommon *>(penGrunt.get());
      CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
      RunNoting(0.3f);
      const TIME tmKilled = wo.CurrentTime();
      penInflictor->InflictDirectDamage(pen, penInflictor, DMT_BULLET, 45.0f, FLOAT3D(0, 1, 0),
                                        FLOAT3D(0, 0, c.fPushZ));
      RunNoting(0.1f);
      if (bSka) {
        const CModelInstance *pmi = pen->GetModelInstance();
        EXPECT_TRUE(
            pmi->IsAnimationPlaying(c.bForward ? CGruntSka::idDeathForward : CGruntSka::idDeathBackward));
        EXPECT_FALSE(
            pmi->IsAnimationPlaying(c.bForward ? CGruntSka::idDeathBackward : CGruntSka::idDeathForward));
        EXPECT_EQ(pmi->mi_iCurrentBBox, pmi->GetColisionBoxIndex(CGruntSka::idDeathBox));
      } else {
        EXPECT_EQ(pen->GetModelObject()->GetAnim(),
                  c.bForward ? CGrunt::ANIM_DEATH_FORWARD : CGrunt::ANIM_DEATH_BACKWARD);
      }
      EXPECT_EQ(pen->en_iCollisionBox, 1);
      EXPECT_FLOAT_EQ(pen->en_fDensity, 500.0f);
      RunNoting(2.0f);
      ASSERT_EQ(m_atmDust.size(), 1U);
      EXPECT_NEAR(m_atmDust[0] - tmKilled, c.tmDust, 0.051f);
    }
  }
}

// While both falls play on the skeleton, the backward fall's dust comes.
TEST_F(GruntTest, BothFallsPlayingGiveTheBackwardDust) {
  CGruntSka *pen = static_cast<CGruntSka *>(NewGrunt(true, GRS_SOLDIER, FLOAT3D(0, 0, 0)));
  pen->GetModelInstance()->AddAnimation(CGruntSka::idDeathForward, AN_BLEND, 1.0f, 0);
  pen->GetModelInstance()->AddAnimation(CGruntSka::idDeathBackward, AN_BLEND, 1.0f, 0);
  FLOAT3D vStretch;
  EXPECT_FLOAT_EQ(pen->WaitForDust(vStretch), 0.5f);
  EXPECT_EQ(vStretch, FLOAT3D(1, 1, 2));
}

// A commander bursts from any kill where the session allows blow-ups; a soldier only from a push longer than
// 80.
TEST_F(GruntTest, BlowUpLimitsByType) {
  SetBlowUps(TRUE);
  struct Case {
    INDEX iType;
    FLOAT fDamage;
    bool bBursts;
  } const acCases[] = {
      {GRT_COMMANDER, 65.0f, true},
      {GRT_SOLDIER, 45.0f, false},
      {GRT_SOLDIER, 300.0f, true},
  };
  for (bool bSka : {false, true}) {
    for (const Case &c : acCases) {
      Reset();
      CEntityPointer pen = NewGrunt(bSka, c.iType, FLOAT3D(0, 0, 0));
      CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
      RunNoting(0.3f);
      penInflictor->InflictDirectDamage(pen, penInflictor, DMT_BULLET, c.fDamage, FLOAT3D(0, 1, 0),
                                        FLOAT3D(0, 0, -1));
      RunNoting(0.2f);
      EXPECT_EQ(pen->IsDestroyed() != FALSE, c.bBursts) << bSka << " " << c.iType << " " << c.fDamage;
    }
  }
}

// --- texts ---

TEST_F(GruntTest, KillTextAndMessagesByType) {
  struct Case {
    INDEX iType;
    const char *strMessage;
  } const acCases[] = {
      {GRT_SOLDIER, "DataZT\\Messages\\Enemies\\GruntSoldier.txt"},
      {GRT_COMMANDER, "DataZT\\Messages\\Enemies\\GruntCommander.txt"},
      {5, "DataZT\\Messages\\Enemies\\GruntSoldier.txt"},
  };
  for (bool bSka : {false, true}) {
    for (const Case &c : acCases) {
      CGruntCommon *pen = NewGrunt(bSka, c.iType, FLOAT3D(0, 0, 0));
      EXPECT_EQ(pen->GetComputerMessageName(), CTFileName(c.strMessage));
      for (DamageType dmt : {DMT_BULLET, DMT_CLOSERANGE, DMT_EXPLOSION}) {
        EDeath eDeath;
        eDeath.eLastDamage.dmtType = dmt;
        EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath),
                  CTString("A Grunt sent Scout into the halls of Valhalla"));
      }
    }
  }
}

// --- the skeleton's names ---

// The ids are -1 until the first skeletal grunt is made, then name the animations and the dead body's box.
TEST_F(GruntTest, SkeletalNamesAreLookedUpWhenAGruntIsMade) {
  EXPECT_EQ(_idRunAtStart, -1);
  NewGrunt(true, GRS_SOLDIER, FLOAT3D(0, 0, 0));
  const std::pair<INDEX, const char *> aNames[] = {
      {CGruntSka::idIdleAttack, "Grunt_IdleAttack"},
      {CGruntSka::idRun, "Grunt_Run"},
      {CGruntSka::idWound, "Grunt_Wound"},
      {CGruntSka::idFire, "Grunt_Fire"},
      {CGruntSka::idDeathForward, "Grunt_DeathForward"},
      {CGruntSka::idDeathBackward, "Grunt_DeathBackward"},
      {CGruntSka::idDeathBox, "Death"},
  };
  for (const auto &[id, strName] : aNames)
    EXPECT_EQ(ska_GetStringFromTable(id), CTString(strName));
}

// The skeletal grunt starts its animations on the instance by name: standing loops, a shot blends in and
// ends, running replaces standing, a wound gives its id.
TEST_F(GruntTest, SkeletalAnimationsAreStartedByName) {
  NewPlayer(0, FLOAT3D(0, 0, -40));
  CGruntSka *pen = static_cast<CGruntSka *>(NewGrunt(true, GRS_SOLDIER, FLOAT3D(0, 0, 0)));
  const CModelInstance *pmi = pen->GetModelInstance();
  EXPECT_TRUE(pmi->IsAnimationPlaying(CGruntSka::idIdleAttack));
  bool bFired = false;
  for (INDEX i = 0; i < 60 && !bFired; i++) {
    wo.Tick();
    bFired = pmi->IsAnimationPlaying(CGruntSka::idFire);
  }
  ASSERT_TRUE(bFired);
  Run(1.0f);
  pen->RunningAnim();
  EXPECT_TRUE(pmi->IsAnimationPlaying(CGruntSka::idRun));
  EXPECT_FALSE(pmi->IsAnimationPlaying(CGruntSka::idIdleAttack));
  EXPECT_EQ(pen->AnimForDamage(10.0f), CGruntSka::idWound);
  EXPECT_FLOAT_EQ(pen->GetAnimLength(CGruntSka::idWound), 0.6f);
}

} // namespace
