// The demon: its set-up, the cast with its energy and the fireball in hand, the throw at the target or at
// where it was last seen, a wound or death during the cast, the blow's range checks, the bullet filter and
// own-kind immunity; saved mid-cast it runs on as straight.
#include "EnemiesFixture.h"
#include "Support/SaveContinue.h"
#include "common/EntityHelpers.h"
#include "common/Global.h"
#include "enemies/Beast.h"
#include "enemies/Demon.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Projectile.h"

#include <Engine/Math/Functions.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <string>

namespace {

using namespace EnemiesTestClasses;

class DemonTest : public EnemiesSavedTest {
protected:
  CDemon *NewDemon(const FLOAT3D &vPos, TIME tmGiveUp = 5.0f) {
    return NewOf<CDemon>("Classes\\Demon.ecl", vPos, ANGLE3D(0, 0, 0),
                         [&](CDemon &en) { en.m_tmGiveUp = tmGiveUp; });
  }
  void Reset() {
    wo.Clear();
    NewFloor();
    _pSound->ClearRecords();
  }
  // Ticks until the demon is in one of the states, at most a number of ticks; true when it came there.
  bool RunUntilIn(CDemon *pen, SLONG slFirst, SLONG slLast, INDEX ctTicks = 400) {
    for (INDEX i = 0; i < ctTicks; i++) {
      if (InStateRange(pen, slFirst, slLast)) return true;
      wo.Tick();
    }
    return InStateRange(pen, slFirst, slLast);
  }
  bool HoldsFireball(CDemon *pen) {
    return pen->GetModelObject()->GetAttachmentModel(CDemon::FireballAttachment) != nullptr;
  }
  std::vector<CProjectile *> Fireballs() {
    std::vector<CProjectile *> apen;
    for (CEntity *penAny : wo.wo_apenEntities) {
      CProjectile *penShot = VX_AS(CProjectile, penAny);
      if (penShot != nullptr && !penAny->IsDestroyed() && penShot->m_prtType == PRT_DEMON_FIREBALL)
        apen.push_back(penShot);
    }
    return apen;
  }
  std::vector<CBasicEffect *> Energies() {
    std::vector<CBasicEffect *> apen;
    for (CEntity *penAny : wo.wo_apenEntities) {
      CBasicEffect *penEffect = VX_AS(CBasicEffect, penAny);
      if (penEffect != nullptr && !penAny->IsDestroyed() && penEffect->m_betType == BET_COLLECT_ENERGY)
        apen.push_back(penEffect);
    }
    return apen;
  }
};

TEST_F(DemonTest, SetsUp) {
  CDemon *pen = NewDemon(FLOAT3D(0, 0, 0), 3.0f);
  EXPECT_EQ(pen->GetPhysicsFlags(), 0x40000207UL);
  EXPECT_FLOAT_EQ(pen->en_fDensity, 1100.0f);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 500.0f);
  EXPECT_FLOAT_EQ(pen->m_fMaxHealth, 500.0f);
  EXPECT_FLOAT_EQ(pen->m_tmGiveUp, 10.0f);
  EXPECT_FLOAT_EQ(pen->m_fLockOnEnemyTime, 3.0f);
  EXPECT_FLOAT_EQ(pen->m_fAttackDistance, 650.0f);
  EXPECT_FLOAT_EQ(pen->m_fCloseDistance, 12.0f);
  EXPECT_FLOAT_EQ(pen->m_fStopDistance, 5.0f);
  EXPECT_FLOAT_EQ(pen->m_fIgnoreRange, 800.0f);
  EXPECT_FLOAT_EQ(pen->m_fDamageWounded, 1000.0f);
  EXPECT_FLOAT_EQ(pen->m_iScore, 5000.0f);
  EXPECT_GE(pen->m_fWalkSpeed, 12.0f);
  EXPECT_LT(pen->m_fWalkSpeed, 13.0f);
  EXPECT_GE(pen->m_aAttackRotateSpeed, 900.0f);
  EXPECT_LT(pen->m_aAttackRotateSpeed, 1000.0f);
  EXPECT_FLOAT_EQ(pen->GetModelObject()->GetStretch()(1), 4.2f);
  EXPECT_FLOAT_EQ(static_cast<EntityInfo *>(pen->GetEntityInfo())->fBodyMass, 1600.0f);
  EXPECT_TRUE(pen->ForcesCannonballToExplode());
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName("DataZT\\Messages\\Enemies\\Demon.txt"));
  EDeath eDeath;
  EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath), CTString("A Demon executed Scout"));
  EXPECT_FLOAT_EQ(NewDemon(FLOAT3D(20, 0, 0), 30.0f)->m_tmGiveUp, 30.0f);
}

// The cast: the cast sound, 1 s later the energy gathering at the hand, 1.4 s later the fireball in the
// hand, 0.54 s later the fireball gone from the hand and thrown from it at the target.
TEST_F(DemonTest, TheCastGathersEnergyAndThrowsAtTheTarget) {
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -100));
  CDemon *pen = NewDemon(FLOAT3D(0, 0, 0));
  ASSERT_TRUE(RunUntilIn(pen, CDemon::StateFire_02, CDemon::StateFire_03));
  ASSERT_EQ(PlaysOf("Demon\\Sounds\\Cast.wav").size(), 1U);
  const TIME tmCast = wo.CurrentTime();
  ASSERT_TRUE(Energies().empty());
  ASSERT_TRUE(RunUntilIn(pen, CDemon::StateFire_05, CDemon::StateFire_05));
  EXPECT_NEAR(wo.CurrentTime() - tmCast, 1.0f, 0.051f);
  ASSERT_EQ(Energies().size(), 1U);
  EXPECT_EQ(pen->m_penCastEffect.get(), Energies()[0]);
  const FLOAT3D vHandAt = pen->HandPlacement().pl_PositionVector;
  EXPECT_NEAR((Energies()[0]->GetPlacement().pl_PositionVector - vHandAt).Length(), 0.0f, 0.01f);
  EXPECT_FALSE(HoldsFireball(pen));
  ASSERT_TRUE(RunUntilIn(pen, CDemon::StateFire_07, CDemon::StateFire_07));
  EXPECT_NEAR(wo.CurrentTime() - tmCast, 2.4f, 0.051f);
  ASSERT_TRUE(HoldsFireball(pen));
  EXPECT_FLOAT_EQ(pen->GetModelObject()->GetAttachmentModel(0)->amo_moModelObject.GetStretch()(1), 2.5f);
  EXPECT_TRUE(Fireballs().empty());
  const CPlacement3D plDemon = pen->GetPlacement();
  ASSERT_TRUE(RunUntilIn(pen, CDemon::StateFire_09, CDemon::StateFire_09));
  EXPECT_NEAR(wo.CurrentTime() - tmCast, 2.94f, 0.051f);
  EXPECT_FALSE(HoldsFireball(pen));
  ASSERT_EQ(Fireballs().size(), 1U);
  // Where it started, in the demon's frame, and toward the target's aim spot.
  CProjectile *penBall = Fireballs()[0];
  CPlacement3D plBall = penBall->GetPlacement();
  plBall.pl_PositionVector -= penBall->en_vCurrentTranslationAbsolute * CTimer::TickQuantum;
  const FLOAT3D vTarget = penPlayer->GetPlacement().pl_PositionVector + FLOAT3D(0, 1, 0);
  const FLOAT3D vToTarget = (vTarget - plBall.pl_PositionVector).SafeNormalize();
  const FLOAT3D vFlight = FLOAT3D(penBall->en_vCurrentTranslationAbsolute).SafeNormalize();
  EXPECT_GT(vFlight % vToTarget, 0.99f);
  plBall.AbsoluteToRelative(plDemon);
  EXPECT_NEAR((plBall.pl_PositionVector - CDemon::vHand).Length(), 0.0f, 0.05f);
  // The reminder of the cast comes 3 s after its start: the demon takes it and nothing else comes of it.
  Run(0.2f);
  EXPECT_FALSE(HoldsFireball(pen));
}

// With its target out of sight when it throws, the fireball flies to where the demon last saw it.
TEST_F(DemonTest, AThrowOutOfSightGoesToTheLastSeenPlace) {
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -100));
  CDemon *pen = NewDemon(FLOAT3D(0, 0, 0));
  ASSERT_TRUE(RunUntilIn(pen, CDemon::StateFire_07, CDemon::StateFire_07));
  // The target steps aside behind a wall; it was last seen a little to the other side.
  NewSolid(FLOATaabbox3D(FLOAT3D(30, 0, -60), FLOAT3D(32, 20, -40)));
  penPlayer->SetPlacement(CPlacement3D(FLOAT3D(60, 0, -100), ANGLE3D(0, 0, 0)));
  const FLOAT3D vLastSeen(-20, 1, -100);
  pen->m_vPlayerSpotted = vLastSeen;
  ASSERT_FALSE(pen->IsVisible(penPlayer));
  ASSERT_TRUE(RunUntilIn(pen, CDemon::StateFire_09, CDemon::StateFire_09));
  ASSERT_EQ(Fireballs().size(), 1U);
  CProjectile *penBall = Fireballs()[0];
  const FLOAT3D vStart = penBall->GetPlacement().pl_PositionVector -
                         penBall->en_vCurrentTranslationAbsolute * CTimer::TickQuantum;
  const FLOAT3D vFlight = FLOAT3D(penBall->en_vCurrentTranslationAbsolute).SafeNormalize();
  EXPECT_GT(vFlight % (vLastSeen - vStart).SafeNormalize(), 0.99f);
  EXPECT_LT(vFlight % (penPlayer->GetPlacement().pl_PositionVector - vStart).SafeNormalize(), 0.95f);
}

// A wound during the cast takes the fireball from the hand; death does too and stops the energy it gathers.
// Any reminder is the demon's: the cast's takes the fireball from the hand, others do nothing.
TEST_F(DemonTest, AWoundOrDeathDuringTheCastDropsTheFireball) {
  for (const bool bDeath : {false, true}) {
    SCOPED_TRACE(bDeath ? "death" : "wound");
    NewPlayer(0, FLOAT3D(0, 0, -100));
    CDemon *pen = NewDemon(FLOAT3D(0, 0, 0));
    ASSERT_TRUE(RunUntilIn(pen, CDemon::StateFire_07, CDemon::StateFire_07));
    ASSERT_TRUE(HoldsFireball(pen));
    CEntityPointer penEnergy = pen->m_penCastEffect;
    ASSERT_NE(penEnergy.get(), nullptr);
    CArenaInflictor *penOther = NewInflictor(FLOAT3D(0, 0, -30));
    if (bDeath) {
      penOther->InflictDirectDamage(pen, penOther, DMT_EXPLOSION, 1000.0f, FLOAT3D(0, 1, 0),
                                    FLOAT3D(0, 0, 1));
    } else {
      // A wound reaction by force, as when the wound threshold is used up.
      pen->SendEvent(EForceWound());
    }
    Run(0.1f);
    EXPECT_FALSE(HoldsFireball(pen));
    EXPECT_TRUE(Fireballs().empty());
    EXPECT_EQ(pen->m_penCastEffect.get() == nullptr, bDeath);
    EXPECT_EQ(InStateRange(pen, CDemon::StateFire, CDemon::StateFire_10), false);
    Reset();
  }
  CDemon *pen = NewDemon(FLOAT3D(0, 0, 0));
  AddAttachmentToModel(pen, *pen->GetModelObject(), 0, CDemon::MODEL_FIREBALL, CDemon::TEXTURE_FIREBALL, 0, 0,
                       0);
  EReminder eOther;
  eOther.iValue = 7;
  pen->SendEvent(eOther);
  Deliver();
  EXPECT_TRUE(HoldsFireball(pen));
  EReminder eDrop;
  eDrop.iValue = CDemon::DropFireball;
  pen->SendEvent(eDrop);
  Deliver();
  EXPECT_FALSE(HoldsFireball(pen));
}

// The blow: a target 6 or more away when it begins is not struck and the next attack comes 0.5 s later; a
// nearer one is struck 0.45 s on, when it is still nearer than 10 and within 60 degrees ahead.
TEST_F(DemonTest, TheBlowChecksItsRange) {
  struct Case {
    FLOAT fStart;
    FLOAT3D vThen; // where the target stands after the wind-up, in the demon's frame; 0: it stays
    FLOAT fDamage;
  } const acCases[] = {
      {3, FLOAT3D(0, 0, 0), 50},     {3, FLOAT3D(0, 0, -8), 50}, {3, FLOAT3D(6.5f, 0, -6), 50},
      {3, FLOAT3D(0, 0, -10.5f), 0}, {3, FLOAT3D(0, 0, 8), 0},   {3, FLOAT3D(8, 0, -3), 0},
      {8, FLOAT3D(0, 0, 0), 0},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(std::to_string(c.fStart) + " then " + std::to_string(c.vThen(1)) + " " +
                 std::to_string(c.vThen(3)));
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -c.fStart));
    CDemon *pen = NewDemon(FLOAT3D(0, 0, 0));
    if (c.fStart >= 6.0f) {
      // Too far: the blow is given up at once, and the next attack put off by half a second.
      INDEX i = 0;
      for (; i < 200 && std::fabs(pen->m_fShootTime - (wo.CurrentTime() + 0.5f)) > 0.06f; i++)
        wo.Tick();
      ASSERT_LT(i, 200);
    } else {
      ASSERT_TRUE(RunUntilIn(pen, CDemon::StateHit_01, CDemon::StateHit_01));
    }
    const CPlacement3D plDemon = pen->GetPlacement();
    if (c.vThen.Length() > 0.0f) {
      CPlacement3D plThen(c.vThen, ANGLE3D(0, 0, 0));
      plThen.RelativeToAbsolute(plDemon);
      plThen.pl_OrientationAngle = ANGLE3D(0, 0, 0);
      penPlayer->SetPlacement(plThen);
    }
    penPlayer->m_afDamage.clear();
    penPlayer->m_admtDamage.clear();
    _pSound->ClearRecords();
    Run(0.35f);
    EXPECT_FLOAT_EQ(penPlayer->TotalDamage(DMT_CLOSERANGE), 0.0f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(penPlayer->TotalDamage(DMT_CLOSERANGE), c.fDamage);
    EXPECT_EQ(PlaysOf("Demon\\Sounds\\Wound.wav").size(), c.fStart < 6.0f ? 1U : 0U);
    Reset();
  }
}

// Bullets above 100 are halved; a demon's damage is dropped, a beast's (of the same class id) is not.
TEST_F(DemonTest, StrongBulletsAreHalvedAndDemonsSpareEachOther) {
  struct Case {
    DamageType dmt;
    FLOAT fDamage, fPassed;
  } const acCases[] = {{DMT_BULLET, 100, 100}, {DMT_BULLET, 100.5f, 50.25f}, {DMT_EXPLOSION, 300, 300}};
  for (const Case &c : acCases) {
    CDemon *pen = NewDemon(FLOAT3D(0, 0, 0));
    CArenaInflictor *penOther = NewInflictor(FLOAT3D(30, 0, 0));
    penOther->InflictDirectDamage(pen, penOther, c.dmt, c.fDamage, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
    EXPECT_NEAR(500.0f - pen->GetHealth(),
                c.fPassed * DamageStrength(EIBT_FLESH, c.dmt) * GetGameDamageMultiplier(), 0.01f)
        << c.fDamage;
    Reset();
  }
  CDemon *penVictim = NewDemon(FLOAT3D(0, 0, 0));
  CDemon *penDemon = NewDemon(FLOAT3D(30, 0, 0));
  penDemon->InflictDirectDamage(penVictim, penDemon, DMT_PROJECTILE, 50.0f, FLOAT3D(0, 1, 0),
                                FLOAT3D(-1, 0, 0));
  EXPECT_FLOAT_EQ(penVictim->GetHealth(), 500.0f);
  CEntity *penBeast =
      NewOf<CBeast>("Classes\\Beast.ecl", FLOAT3D(-30, 0, 0), ANGLE3D(0, 0, 0), [](CBeast &) {});
  penBeast->InflictDirectDamage(penVictim, penBeast, DMT_PROJECTILE, 50.0f, FLOAT3D(0, 1, 0),
                                FLOAT3D(1, 0, 0));
  EXPECT_LT(penVictim->GetHealth(), 500.0f);
}

// --- saved and continued ---

void MakeCasts(CWorld &woMake) {
  MakeFloorAndPlayer(woMake, 200.0f, FLOAT3D(0, 0, -100));
  woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0)), CTFileName("Classes\\Demon.ecl"))
      ->Initialize();
}

TEST_F(DemonTest, SavedMidCastItRunsOnAsStraight) {
  const std::vector<INDEX> aiSaveAt = SaveTicksWhere(&MakeCasts, 140, 3, [](const CEntity *pen) {
    return VX_AS(CDemon, pen) != nullptr && InStateRange(pen, CDemon::StateFire_01, CDemon::StateFire_09);
  });
  ASSERT_GE(aiSaveAt.size(), 5U);
  SaveContinue::ExpectContinuesAsStraight(&MakeCasts, 140, aiSaveAt);
}

} // namespace
