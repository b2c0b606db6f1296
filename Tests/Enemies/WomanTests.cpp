// The woman and her kamikaze: the release on the first tick a visible player is within range, on death and
// blow-up and on landing, where the released headman starts, no air attack while she carries, the
// ground-only carrier that fights as usual, the kicks' reach, her kill texts and her own kind's immunity.
#include "EnemiesFixture.h"
#include "enemies/Headman.h"
#include "enemies/Woman.h"
#include "projectiles/Projectile.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

#include <cmath>

namespace {

using namespace EnemiesTestClasses;

class WomanTest : public EnemiesTest {
protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    NewFloor();
  }
  CWoman *NewWoman(const FLOAT3D &vPos, BOOL bCarrier, FLOAT fDropRange = 40.0f,
                   EnemyFlyType eft = EFT_FLY_GROUND_AIR) {
    return NewOf<CWoman>("Classes\\Woman.ecl", vPos, ANGLE3D(0, 0, 0), [&](CWoman &en) {
      en.m_bKamikazeCarrier = bCarrier;
      en.m_fKamikazeDropRange = fDropRange;
      en.m_EeftType = eft;
    });
  }
  std::vector<CHeadman *> Kamikazes() const {
    std::vector<CHeadman *> apen;
    for (CEntity *pen : wo.wo_apenEntities)
      if (CHeadman *penHeadman = VX_AS(CHeadman, pen); penHeadman != nullptr && !pen->IsDestroyed())
        apen.push_back(penHeadman);
    return apen;
  }
  static FLOAT Height(const CEntity *pen) { return pen->GetPlacement().pl_PositionVector(2); }
  INDEX CountShots() const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      if (const CProjectile *penShot = VX_AS(CProjectile, pen))
        ct += penShot->m_prtType == PRT_WOMAN_FIRE ? 1 : 0;
    return ct;
  }
};

TEST_F(WomanTest, CarrierHoldsItsKamikazeAndCountsForTwo) {
  CWoman *pen = NewWoman(FLOAT3D(0, 0, 0), TRUE);
  EXPECT_TRUE(pen->m_bKamikazeAttached);
  ASSERT_NE(pen->GetModelObject()->GetAttachmentModel(0), nullptr);
  EXPECT_EQ(pen->EnemiesCounted(), 2);
  EXPECT_EQ(NewWoman(FLOAT3D(5, 0, 0), FALSE)->EnemiesCounted(), 1);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 100.0f);
  EXPECT_FLOAT_EQ(pen->m_iScore, 1000.0f);
  EXPECT_EQ(pen->m_sptType, SPT_FEATHER);
  EXPECT_FLOAT_EQ(pen->m_fFlyTakeOffSpeed, pen->m_fFlyCloseRunSpeed);
  EXPECT_GE(pen->m_fFlyCloseRunSpeed, 10.0f);
  EXPECT_LT(pen->m_fFlyCloseRunSpeed, 12.0f);
}

// Out of range, or in range behind a wall, nothing; the first tick a visible player is in range, the
// kamikaze is let go, 0.43 below and 0.28 in front of her, and starts on its own. An empty slot before the
// player's is skipped.
TEST_F(WomanTest, ReleasesOnTheFirstTickAVisiblePlayerIsInRange) {
  NewSolid(FLOATaabbox3D(FLOAT3D(-5, 0, -12), FLOAT3D(5, 10, -11)));
  CArenaPlayer *penPlayer = NewPlayer(1, FLOAT3D(0, 0, -20));
  CWoman *pen = NewWoman(FLOAT3D(0, 0, 0), TRUE, 40.0f, EFT_GROUND_ONLY);
  const FLOAT3D vWoman = pen->GetPlacement().pl_PositionVector;
  pen->PreMoving();
  EXPECT_TRUE(Kamikazes().empty()) << "behind the wall";
  penPlayer->Teleport(CPlacement3D(FLOAT3D(45, 0, 0), ANGLE3D(0, 0, 0)));
  pen->PreMoving();
  EXPECT_TRUE(Kamikazes().empty()) << "out of range";
  penPlayer->Teleport(CPlacement3D(FLOAT3D(30, 0, 0), ANGLE3D(0, 0, 0)));
  pen->PreMoving();
  const std::vector<CHeadman *> apen = Kamikazes();
  ASSERT_EQ(apen.size(), 1U);
  EXPECT_EQ(apen[0]->m_hdtType, HDT_KAMIKAZE);
  EXPECT_FALSE(apen[0]->m_bTemplate);
  const FLOAT3D vAt = apen[0]->GetPlacement().pl_PositionVector - vWoman;
  EXPECT_NEAR(vAt(2), -0.43f, 0.01f);
  EXPECT_NEAR(vAt(3), -0.28f, 0.01f);
  EXPECT_FALSE(pen->m_bKamikazeAttached);
  EXPECT_EQ(pen->GetModelObject()->GetAttachmentModel(0), nullptr);
  Run(0.3f);
  EXPECT_NE(apen[0]->m_penWatcher, nullptr);
  // Once.
  pen->PreMoving();
  EXPECT_EQ(Kamikazes().size(), 1U);
}

// Killed or blown up, she lets it go first.
TEST_F(WomanTest, ReleasesOnDeathAndBlowUp) {
  for (bool bBlowUp : {false, true}) {
    CWoman *pen = NewWoman(FLOAT3D(bBlowUp ? 10.0f : 0.0f, 0, 0), TRUE, 0.0f);
    Run(0.2f);
    const size_t ctBefore = Kamikazes().size();
    if (bBlowUp) {
      pen->BlowUp();
    } else {
      CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
      penInflictor->InflictDirectDamage(pen, penInflictor, DMT_BULLET, 500.0f, FLOAT3D(0, 1, 0),
                                        FLOAT3D(0, 0, -1));
      Run(0.2f);
    }
    EXPECT_EQ(Kamikazes().size(), ctBefore + 1) << bBlowUp;
  }
}

// A carrier in the air never fires; a carrier that stays on the ground fires as usual.
TEST_F(WomanTest, CarrierMakesNoAirAttackButFightsOnTheGround) {
  struct Case {
    EnemyFlyType eft;
    BOOL bCarrier;
    bool bFires;
  } const acCases[] = {
      {EFT_FLY_ONLY, TRUE, false}, {EFT_FLY_ONLY, FALSE, true}, {EFT_GROUND_ONLY, TRUE, true}};
  for (const Case &c : acCases) {
    wo.Clear();
    NewFloor();
    NewPlayer(0, FLOAT3D(0, 0, -30));
    NewWoman(FLOAT3D(0, 3, 0), c.bCarrier, 0.0f, c.eft);
    INDEX ctShots = 0;
    for (INDEX i = 0; i < 160; i++) {
      wo.Tick();
      ctShots = std::max(ctShots, CountShots());
    }
    EXPECT_EQ(ctShots > 0, c.bFires) << c.eft << " " << c.bCarrier;
    EXPECT_TRUE(Kamikazes().empty());
  }
}

// In the air she kicks a target within 5 m in the air, shoots one standing in water instead, and neither
// kicks nor shoots one farther off within her close distance.
TEST_F(WomanTest, AirKickByReachAndWhereTheTargetStands) {
  struct Case {
    FLOAT fAhead;
    bool bInWater;
    bool bKicks, bShoots;
  } const acCases[] = {{3.0f, false, true, false}, {3.0f, true, false, true}, {8.0f, false, false, false}};
  for (const Case &c : acCases) {
    wo.Clear();
    _pSound->ClearRecords();
    NewFloor();
    wo.wo_actContentTypes.resize(2);
    wo.wo_actContentTypes[1].ct_ulFlags = CTF_WATER | CTF_SWIMMABLE;
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -c.fAhead));
    if (c.bInWater) penPlayer->en_iDnContent = 1;
    // She hovers where she is, so that the far target stays out of her kick's reach.
    CWoman *pen = NewWoman(FLOAT3D(0, 2, 0), FALSE, 40.0f, EFT_FLY_ONLY);
    pen->m_fFlyAttackRunSpeed = 0.0f;
    pen->m_fFlyCloseRunSpeed = 0.0f;
    INDEX ctShots = 0;
    for (INDEX i = 0; i < 60; i++) {
      wo.Tick();
      if (c.bInWater) penPlayer->en_iDnContent = 1;
      ctShots = std::max(ctShots, CountShots());
    }
    INDEX ctKicks = 0;
    for (const CSoundRecord &sr : _pSound->GetRecords())
      ctKicks += sr.sr_fnmSound == CTFileName("Models\\Enemies\\Woman\\Sounds\\Kick.wav") ? 1 : 0;
    EXPECT_EQ(ctKicks > 0, c.bKicks) << c.fAhead << " " << c.bInWater;
    EXPECT_EQ(ctShots > 0, c.bShoots) << c.fAhead << " " << c.bInWater;
  }
}

// On the ground she leaps at a target within her close distance and kicks it, 20 points at close range a
// kick; one farther off, which she does not come nearer (her runs held), is never kicked.
TEST_F(WomanTest, GroundKickByReach) {
  struct Case {
    FLOAT fAhead;
    bool bKicks;
  } const acCases[] = {{3.0f, true}, {8.0f, false}};
  for (const Case &c : acCases) {
    wo.Clear();
    NewFloor();
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -c.fAhead));
    // A step too low to climb onto the player.
    CWoman *pen = NewOf<CWoman>("Classes\\Woman.ecl", FLOAT3D(0, 0, 0), ANGLE3D(0, 0, 0), [](CWoman &en) {
      en.m_EeftType = EFT_GROUND_ONLY;
      en.m_fStepHeight = 0.5f;
    });
    pen->m_fWalkSpeed = pen->m_fAttackRunSpeed = 0.0f;
    if (!c.bKicks) pen->m_fCloseRunSpeed = 0.0f;
    for (INDEX i = 0; i < 100; i++)
      wo.Tick();
    const FLOAT fKicked = penPlayer->TotalDamage(DMT_CLOSERANGE);
    EXPECT_EQ(fKicked > 0.0f, c.bKicks) << c.fAhead;
    EXPECT_FLOAT_EQ(std::fmod(fKicked, 20.0f), 0.0f) << c.fAhead;
  }
}

// Carrying her kamikaze down to fight on the ground, she lets it go as she starts to land, in the air; one
// that stays in the air keeps it.
TEST_F(WomanTest, ReleasesOnLanding) {
  struct Case {
    EnemyFlyType eft;
    bool bLands;
  } const acCases[] = {{EFT_FLY_AIR_GROUND, true}, {EFT_FLY_ONLY, false}};
  for (const Case &c : acCases) {
    wo.Clear();
    NewFloor();
    NewPlayer(0, FLOAT3D(0, 0, -20));
    CWoman *pen = NewWoman(FLOAT3D(0, 6, 0), TRUE, 0.0f, c.eft);
    FLOAT fReleasedAt = -1.0f;
    for (INDEX i = 0; i < 100; i++) {
      wo.Tick();
      if (fReleasedAt < 0.0f && !Kamikazes().empty()) fReleasedAt = Height(pen);
    }
    EXPECT_EQ(!pen->m_bInAir, c.bLands) << c.eft;
    EXPECT_EQ(fReleasedAt >= 0.0f, c.bLands) << c.eft;
    EXPECT_EQ(pen->m_bKamikazeAttached, !c.bLands) << c.eft;
    if (c.bLands) {
      EXPECT_GT(fReleasedAt, 5.0f);
    }
  }
}

TEST_F(WomanTest, KillTextsAndOwnKind) {
  CWoman *penShooter = NewWoman(FLOAT3D(10, 0, 0), FALSE);
  CWoman *pen = NewWoman(FLOAT3D(0, 0, 0), FALSE);
  penShooter->InflictDirectDamage(pen, penShooter, DMT_PROJECTILE, 30.0f, FLOAT3D(0, 1, 0),
                                  FLOAT3D(-1, 0, 0));
  EXPECT_FLOAT_EQ(pen->GetHealth(), 100.0f);
  penShooter->InflictDirectDamage(pen, nullptr, DMT_PROJECTILE, 30.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
  EXPECT_LT(pen->GetHealth(), 100.0f);
  struct Case {
    DamageType dmt;
    const char *strWant;
  } const acCases[] = {{DMT_CLOSERANGE, "Scout was beaten by a Vovadodo Zuved"},
                       {DMT_PROJECTILE, "A Vovadodo Zuved got Scout spellbound"}};
  for (const Case &c : acCases) {
    EDeath eDeath;
    eDeath.eLastDamage.dmtType = c.dmt;
    EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath), CTString(c.strWant));
  }
}

} // namespace
