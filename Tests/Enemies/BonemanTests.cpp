// The boneman: its set-up, what it does by the distance to its target (bones, punches, the leap-kick, the
// gap where it does nothing), the punch's reach per strike, own-kind immunity, the run sound, the four
// pieces it falls apart into, and its kill texts.
#include "EnemiesFixture.h"
#include "common/SessionProperties.h"
#include "enemies/Boneman.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Debris.h"
#include "projectiles/Projectile.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

#include <cstddef>
#include <map>
#include <string>

namespace {

using namespace EnemiesTestClasses;

class BonemanTest : public EnemiesTest {
protected:
  // The bones seen, by id: when and where they first showed, in the thrower's frame.
  std::map<ULONG, std::pair<TIME, FLOAT3D>> m_mapBones;
  std::map<ULONG, CTFileName> m_mapDebris;
  std::vector<BasicEffectType> m_abetEffects;
  void SetUp() override {
    EnemiesTest::SetUp();
    Reset();
  }
  void Reset() {
    wo.Clear();
    m_mapBones.clear();
    m_mapDebris.clear();
    m_abetEffects.clear();
    _pSound->ClearRecords();
    NewFloor();
  }
  CBoneman *NewBoneman(const FLOAT3D &vPos, ANGLE aHeading = 0.0f) {
    return NewOf<CBoneman>("Classes\\Boneman.ecl", vPos, ANGLE3D(aHeading, 0, 0), [](CBoneman &) {});
  }
  void RunNoting(TIME tm) {
    const TIME tmEnd = wo.CurrentTime() + tm;
    std::map<ULONG, bool> mapEffects;
    while (wo.CurrentTime() + 0.025f < tmEnd) {
      wo.Tick();
      for (CEntity *pen : wo.wo_apenEntities) {
        if (pen->IsDestroyed()) continue;
        if (const CProjectile *penBone = VX_AS(CProjectile, pen)) {
          if (penBone->m_prtType != PRT_BONEMAN_FIRE || m_mapBones.contains(pen->en_ulID)) continue;
          const CEntity *penThrower = penBone->m_penLauncher.get();
          m_mapBones[pen->en_ulID] = {wo.CurrentTime(), !penThrower->GetRotationMatrix() *
                                                            (pen->GetPlacement().pl_PositionVector -
                                                             penThrower->GetPlacement().pl_PositionVector)};
        } else if (VX_AS(CDebris, pen) != nullptr && !m_mapDebris.contains(pen->en_ulID)) {
          m_mapDebris[pen->en_ulID] = pen->GetModelObject()->GetName();
        } else if (const CBasicEffect *penEffect = VX_AS(CBasicEffect, pen)) {
          if (!mapEffects.contains(pen->en_ulID)) m_abetEffects.push_back(penEffect->m_betType);
          mapEffects[pen->en_ulID] = true;
        }
      }
    }
  }
  static std::vector<TIME> Plays(const char *strName) {
    std::vector<TIME> atm;
    for (const CSoundRecord &sr : _pSound->GetRecords()) {
      if (sr.sr_eAction == CSoundRecord::SRA_PLAY && sr.sr_fnmSound.FileName() == CTString(strName))
        atm.push_back(sr.sr_tmTime);
    }
    return atm;
  }
  static size_t Stops(const CSoundObject &so) {
    size_t ct = 0;
    for (const CSoundRecord &sr : _pSound->GetRecords())
      ct += sr.sr_eAction == CSoundRecord::SRA_STOP && sr.sr_psoObject == &so;
    return ct;
  }
  static void SetBlowUps(BOOL bBlowUps) {
    _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), bBlowUps);
  }
};

TEST_F(BonemanTest, MainSetsItUp) {
  const CBoneman *pen = NewBoneman(FLOAT3D(0, 0, 0));
  EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000207UL);
  EXPECT_EQ(pen->GetCollisionFlags(), 0x37C02UL);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 125.0f);
  EXPECT_FLOAT_EQ(pen->m_fMaxHealth, 125.0f);
  EXPECT_EQ(pen->m_sptType, SPT_BONES);
  EXPECT_FLOAT_EQ(pen->m_fAttackDistance, 100.0f);
  EXPECT_FLOAT_EQ(pen->m_fCloseDistance, 30.0f);
  EXPECT_FLOAT_EQ(pen->m_fStopDistance, 2.0f);
  EXPECT_FLOAT_EQ(pen->m_fBlowUpAmount, 70.0f);
  EXPECT_FLOAT_EQ(pen->m_fDamageWounded, 80.0f);
  EXPECT_FLOAT_EQ(pen->m_iScore, 1000.0f);
  EXPECT_FLOAT_EQ(pen->m_fStepHeight, 4.0f);
  EXPECT_GE(pen->m_fCloseRunSpeed, 13.0f);
  EXPECT_LT(pen->m_fCloseRunSpeed, 14.0f);
  EXPECT_GE(pen->m_aAttackRotateSpeed, 600.0f);
  EXPECT_LT(pen->m_aAttackRotateSpeed, 800.0f);
  EXPECT_FLOAT_EQ(pen->m_soFeet.so_fFalloff, 80.0f);
  const EntityInfo *pei = static_cast<const EntityInfo *>(const_cast<CBoneman *>(pen)->GetEntityInfo());
  EXPECT_EQ(pei->iBodyType, EIBT_BONES);
  EXPECT_FLOAT_EQ(pei->fBodyMass, 250.0f);
}

// What a boneman held where it stands does by the distance to its target: bones at range, nothing from 10
// m to its close distance, a leap-kick nearer, two punches within 2.8 m.
TEST_F(BonemanTest, AttackByDistance) {
  struct Case {
    FLOAT fDistance;
    size_t ctBones, ctPunches, ctKicks;
    FLOAT fCloseDamage;
  } const acCases[] = {
      {40.0f, 2, 0, 0, 0.0f},
      {15.0f, 0, 0, 0, 0.0f},
      {6.0f, 0, 0, 1, 20.0f},
      {2.0f, 0, 2, 0, 20.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.fDistance);
    Reset();
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -c.fDistance));
    CBoneman *pen = NewBoneman(FLOAT3D(0, 0, 0));
    // It does not walk up to its target.
    pen->m_fStopDistance = 50.0f;
    RunNoting(2.2f);
    EXPECT_EQ(m_mapBones.size(), c.ctBones);
    EXPECT_EQ(Plays("Punch").size(), c.ctPunches);
    // The attack the framework starts twice in the tick it first sees a close target plays its kick twice
    // then: the kicks are counted by the ticks they come at.
    const std::vector<TIME> atmKicks = Plays("Kick");
    EXPECT_EQ(std::set<TIME>(atmKicks.begin(), atmKicks.end()).size(), c.ctKicks);
    EXPECT_FLOAT_EQ(penPlayer->TotalDamage(DMT_CLOSERANGE), c.fCloseDamage);
    if (c.fDistance == 15.0f) {
      // Each try only puts the next one off by half a second.
      EXPECT_LE(pen->m_fShootTime, wo.CurrentTime() + 0.5f + 0.001f);
    }
  }
}

// The two bones: from the right shoulder, then 0.45 s later from the left, each with the throw's sound.
TEST_F(BonemanTest, ThrowsTwoBones) {
  NewPlayer(0, FLOAT3D(0, 0, -40));
  CBoneman *pen = NewBoneman(FLOAT3D(0, 0, 0));
  pen->m_fStopDistance = 50.0f;
  RunNoting(2.0f);
  ASSERT_EQ(m_mapBones.size(), 2U);
  std::vector<std::pair<TIME, FLOAT3D>> aBones;
  for (const auto &[ulID, b] : m_mapBones)
    aBones.push_back(b);
  std::sort(aBones.begin(), aBones.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  EXPECT_NEAR(aBones[1].first - aBones[0].first, 0.45f, 0.051f);
  EXPECT_NEAR(aBones[0].second(1), 0.25f, 0.05f);
  EXPECT_NEAR(aBones[1].second(1), -0.25f, 0.05f);
  const std::vector<TIME> atmFire = Plays("Fire");
  ASSERT_EQ(atmFire.size(), 2U);
  EXPECT_NEAR(atmFire[1] - atmFire[0], 0.45f, 0.051f);
}

// A punch lands when the target was within reach at its sound or at its blow; the flag is cleared after the
// first blow, so a target gone after it takes only the first.
TEST_F(BonemanTest, EachPunchNeedsTheTargetInReach) {
  struct Case {
    const char *strWhat;
    SLONG slLeaveAfter;
    FLOAT fDamage;
  } const acCases[] = {
      {"stays", -1, 20.0f},
      {"leaves after the first sound", CBoneman::StatePunch_03, 10.0f},
      {"leaves after the first blow", CBoneman::StatePunch_05, 10.0f},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    Reset();
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -2));
    CBoneman *pen = NewBoneman(FLOAT3D(0, 0, 0));
    pen->m_fStopDistance = 50.0f;
    bool bLeft = false;
    for (INDEX i = 0; i < 40 && !(bLeft && pen->GetStateAt(pen->GetStateCount() - 1) != c.slLeaveAfter);
         i++) {
      wo.Tick();
      if (!bLeft && c.slLeaveAfter >= 0 && pen->GetStateAt(pen->GetStateCount() - 1) == c.slLeaveAfter) {
        penPlayer->SetPlacement(CPlacement3D(FLOAT3D(0, 0, -5), ANGLE3D(0, 0, 0)));
        bLeft = true;
      }
      if (c.slLeaveAfter < 0 && Plays("Punch").size() == 2) bLeft = true;
    }
    Run(0.5f);
    EXPECT_FLOAT_EQ(penPlayer->TotalDamage(DMT_CLOSERANGE), c.fDamage);
  }
}

// Damage from a boneman does nothing to a boneman; from anything else it hurts.
TEST_F(BonemanTest, BonemenDoNotHurtBonemen) {
  CBoneman *penOther = NewBoneman(FLOAT3D(10, 0, 0));
  CBoneman *pen = NewBoneman(FLOAT3D(0, 0, 0));
  penOther->InflictDirectDamage(pen, penOther, DMT_PROJECTILE, 30.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
  EXPECT_FLOAT_EQ(pen->GetHealth(), 125.0f);
  CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
  penInflictor->InflictDirectDamage(pen, penInflictor, DMT_PROJECTILE, 30.0f, FLOAT3D(0, 1, 0),
                                    FLOAT3D(0, 0, -1));
  EXPECT_LT(pen->GetHealth(), 125.0f);
}

// The run sound starts once while running and stops with any other animation.
TEST_F(BonemanTest, RunSoundStartsOnceAndStopsWithAnyOtherAnimation) {
  CBoneman *pen = NewBoneman(FLOAT3D(0, 0, 0));
  const std::pair<const char *, void (*)(CBoneman &)> aStoppers[] = {
      {"stand", [](CBoneman &en) { en.StandingAnim(); }},
      {"walk", [](CBoneman &en) { en.WalkingAnim(); }},
      {"turn", [](CBoneman &en) { en.RotatingAnim(); }},
      {"wound", [](CBoneman &en) { en.AnimForDamage(10.0f); }},
      {"death", [](CBoneman &en) { en.AnimForDeath(); }},
  };
  for (const auto &[strWhat, pStop] : aStoppers) {
    SCOPED_TRACE(strWhat);
    _pSound->ClearRecords();
    pen->RunningAnim();
    pen->RunningAnim();
    EXPECT_EQ(Plays("Run").size(), 1U);
    EXPECT_TRUE(pen->m_bRunSoundPlaying);
    pStop(*pen);
    EXPECT_FALSE(pen->m_bRunSoundPlaying);
    EXPECT_EQ(Stops(pen->m_soFeet), 1U);
  }
}

// Burst, it falls apart into its body, two hands and its legs; burst or fallen, it leaves no blood stain.
TEST_F(BonemanTest, FallsApartIntoFourPiecesAndLeavesNoStain) {
  for (BOOL bBlowUps : {TRUE, FALSE}) {
    SCOPED_TRACE(bBlowUps ? "burst" : "fallen");
    Reset();
    SetBlowUps(bBlowUps);
    CEntityPointer pen = NewBoneman(FLOAT3D(0, 0, 0));
    CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
    Run(0.3f);
    penInflictor->InflictDirectDamage(pen, penInflictor, DMT_EXPLOSION, 400.0f, FLOAT3D(0, 1, 0),
                                      FLOAT3D(0, 0, -1));
    RunNoting(3.0f);
    std::multiset<std::string> setPieces;
    for (const auto &[ulID, fnm] : m_mapDebris)
      setPieces.insert(fnm.str_String);
    const std::multiset<std::string> setWant = {
        "Models\\Enemies\\Boneman\\Debris\\Body.mdl", "Models\\Enemies\\Boneman\\Debris\\Hand.mdl",
        "Models\\Enemies\\Boneman\\Debris\\Hand.mdl", "Models\\Enemies\\Boneman\\Debris\\Legs.mdl"};
    EXPECT_EQ(setPieces, bBlowUps ? setWant : std::multiset<std::string>());
    // Fallen, it raises its dust.
    if (!bBlowUps) {
      EXPECT_FALSE(m_abetEffects.empty());
    }
    for (BasicEffectType bet : m_abetEffects) {
      EXPECT_NE(bet, BET_BLOODSTAIN);
      EXPECT_NE(bet, BET_BLOODSTAINGROW);
    }
  }
}

TEST_F(BonemanTest, KillTextsByDamageType) {
  CBoneman *pen = NewBoneman(FLOAT3D(0, 0, 0));
  const std::pair<DamageType, const char *> aCases[] = {
      {DMT_CLOSERANGE, "Scout was ripped apart by a Dezir"},
      {DMT_PROJECTILE, "Scout was killed by a Dezir"},
      {DMT_EXPLOSION, "Scout was killed by a Dezir"},
  };
  for (const auto &[dmt, strWant] : aCases) {
    EDeath eDeath;
    eDeath.eLastDamage.dmtType = dmt;
    EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath), CTString(strWant)) << dmt;
  }
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName("Data\\Messages\\Enemies\\Boneman.txt"));
}

} // namespace
