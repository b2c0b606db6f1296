// The zeroz: its leaps by the target's distance and bearing, landing on a player, the burst on every death
// (once), its stains by height and by the session, and noises that change nothing.
#include "EnemiesFixture.h"
#include "common/SessionProperties.h"
#include "enemies/Zeroz.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/BloodSpray.h"

#include <Engine/Sound/SoundLibrary.h>

#include <cstddef>

namespace {

using namespace EnemiesTestClasses;

class ZerozTest : public EnemiesTest {
protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    _pSound->ClearRecords();
  }
  CZeroz *NewZeroz(const FLOAT3D &vPos, ANGLE aHeading = 0.0f) {
    return NewOf<CZeroz>("Classes\\Zeroz.ecl", vPos, ANGLE3D(aHeading, 0, 0), [](CZeroz &) {});
  }
  INDEX CountEffects(BasicEffectType bet) const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      if (const CBasicEffect *penEffect = VX_AS(CBasicEffect, pen)) ct += penEffect->m_betType == bet ? 1 : 0;
    return ct;
  }
  INDEX CountSprays() const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      ct += VX_AS(CBloodSpray, pen) != nullptr ? 1 : 0;
    return ct;
  }
  static INDEX Plays(const char *strFile) {
    INDEX ct = 0;
    for (const CSoundRecord &sr : _pSound->GetRecords())
      ct += sr.sr_eAction == CSoundRecord::SRA_PLAY && sr.sr_fnmSound == CTFileName(strFile) ? 1 : 0;
    return ct;
  }
  static void SetBlowUps(BOOL bBlowUps) {
    _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_bBlowUps), bBlowUps);
  }
  // Runs until the zeroz takes off; its leap's push then.
  FLOAT3D FirstLeap(CZeroz *pen) {
    for (INDEX i = 0; i < 60; i++) {
      wo.Tick();
      for (INDEX iState = 0; iState < pen->GetStateCount(); iState++)
        if (pen->GetStateAt(iState) == CZeroz::StateJumpAtTarget_01) return pen->GetDesiredTranslation();
    }
    ADD_FAILURE() << "no leap";
    return FLOAT3D(0, 0, 0);
  }
};

// Far across gravity: a long leap, up 5 to 10 and up to 5 to a side; near and ahead: the full leap with the
// death cry; near and more than 30 degrees off: a low hop.
TEST_F(ZerozTest, LeapsByTheTargetsDistanceAndBearing) {
  struct Case {
    FLOAT3D vTarget;
    const char *strWhat;
    const char *strSound;
  } const acCases[] = {
      {FLOAT3D(0, 0, -20), "long", "Models\\Enemies\\Zeroz\\Sounds\\Jump.wav"},
      {FLOAT3D(0, 0, -6), "full", "Models\\Enemies\\Zeroz\\Sounds\\JumpDeath.wav"},
      {FLOAT3D(6, 0, -3), "hop", "Models\\Enemies\\Zeroz\\Sounds\\Jump.wav"},
  };
  for (const Case &c : acCases) {
    SCOPED_TRACE(c.strWhat);
    wo.Clear();
    _pSound->ClearRecords();
    NewFloor();
    NewPlayer(0, c.vTarget);
    CZeroz *pen = NewZeroz(FLOAT3D(0, 0, 0));
    const FLOAT fClose = pen->m_fCloseRunSpeed;
    const FLOAT3D vLeap = FirstLeap(pen);
    if (std::string(c.strWhat) == "long") {
      EXPECT_GE(vLeap(2), 5.0f);
      EXPECT_LT(vLeap(2), 10.0f);
      EXPECT_LE(std::fabs(vLeap(1)), 5.0f);
      EXPECT_LE(-vLeap(3), fClose + 2.5f);
      EXPECT_GE(-vLeap(3), fClose);
    } else if (std::string(c.strWhat) == "full") {
      EXPECT_EQ(vLeap, FLOAT3D(0.0f, 10.0f, -1.5f * fClose));
    } else {
      EXPECT_EQ(vLeap, FLOAT3D(0.0f, 5.0f, -1.5f * fClose / 4.0f));
    }
    EXPECT_EQ(Plays(c.strSound), 1);
  }
}

// Landing on the player: 10 points of impact, the burst, and the player it leapt at credited with the kill
// and 500 points.
TEST_F(ZerozTest, LandingOnAPlayerHurtsItAndBursts) {
  SetBlowUps(FALSE);
  NewFloor();
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -6));
  CEntityPointer penZeroz = NewZeroz(FLOAT3D(0, 0, 0));
  Run(4.0f);
  ASSERT_TRUE(penZeroz->IsDestroyed());
  EXPECT_FLOAT_EQ(penPlayer->TotalDamage(DMT_IMPACT), 10.0f);
  EXPECT_EQ(penPlayer->m_iScore, 500);
  EXPECT_EQ(penPlayer->m_ctKills, 1);
  EXPECT_TRUE(static_cast<CZeroz *>(penZeroz.get())->m_bBurst);
}

// Any death bursts it, with blow-ups off too, without a death sound; a second report bursts nothing more.
TEST_F(ZerozTest, EveryDeathBurstsOnce) {
  SetBlowUps(FALSE);
  NewFloor();
  CEntityPointer penZeroz = NewZeroz(FLOAT3D(0, 0, 0));
  Run(0.3f);
  CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(0, 0, 5));
  penInflictor->InflictDirectDamage(penZeroz, penInflictor, DMT_BULLET, 20.0f, FLOAT3D(0, 1, 0),
                                    FLOAT3D(0, 0, -1));
  Run(0.1f);
  EXPECT_TRUE(penZeroz->IsDestroyed());
  EXPECT_EQ(CountEffects(BET_ZEROZ_SPLASH_FX), 1);
  EXPECT_EQ(CountSprays(), 1);
  static_cast<CZeroz *>(penZeroz.get())->BlowUpNotify();
  EXPECT_EQ(CountEffects(BET_ZEROZ_SPLASH_FX), 1);
  EXPECT_EQ(CountEffects(BET_ZEROZ_STAIN), 0);
}

// A stain where it lies on the floor and the session allows blow-ups; none in the air, none with blow-ups
// off, and none (and no fault) in a world without brushes.
TEST_F(ZerozTest, StainsByHeightAndSession) {
  struct Case {
    bool bFloor;
    FLOAT fHeight;
    BOOL bBlowUps;
    INDEX ctStains;
  } const acCases[] = {
      {true, 0.0f, TRUE, 1}, {true, 3.0f, TRUE, 0}, {true, 0.0f, FALSE, 0}, {false, 0.0f, TRUE, 0}};
  for (const Case &c : acCases) {
    wo.Clear();
    if (c.bFloor) NewFloor();
    SetBlowUps(c.bBlowUps);
    // Stains show only where the session shows blood.
    _pNetwork->SetSessionPropertyLONG(offsetof(CSessionProperties, sp_iBloodKind), 2);
    CZeroz *pen = NewZeroz(FLOAT3D(0, c.fHeight, 0));
    pen->SetPhysicsFlags(0);
    pen->BlowUp();
    EXPECT_EQ(CountEffects(BET_ZEROZ_STAIN), c.ctStains) << c.bFloor << " " << c.fHeight << " " << c.bBlowUps;
    EXPECT_EQ(CountEffects(BET_ZEROZ_SPLASH_FX), 1);
  }
}

// Noises and the watcher in the leap, and the touch of another body in mid-air, leave it where it was: the
// leap goes on and nobody is hurt.
TEST_F(ZerozTest, NoisesAndMidAirTouchesChangeNothing) {
  NewFloor();
  NewPlayer(0, FLOAT3D(0, 0, -20));
  CZeroz *pen = NewZeroz(FLOAT3D(0, 0, 0));
  CZeroz *penOther = NewZeroz(FLOAT3D(30, 0, 30));
  FirstLeap(pen);
  const SLONG slState = pen->GetStateAt(pen->GetStateCount() - 1);
  ASSERT_EQ(slState, CZeroz::StateJumpAtTarget_01);
  ESound eSound;
  pen->SendEvent(eSound);
  ETouch eTouch;
  eTouch.penOther = penOther;
  pen->SendEvent(eTouch);
  Deliver();
  EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), slState);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 9.5f);
  EXPECT_FLOAT_EQ(penOther->GetHealth(), 9.5f);
}

TEST_F(ZerozTest, KillTextAndMessage) {
  CZeroz *pen = NewZeroz(FLOAT3D(0, 0, 0));
  EXPECT_EQ(pen->GetPlayerKillDescription("Scout", EDeath()), CTString("Scout ate a marsh hopper"));
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName("Data\\Messages\\Enemies\\Zeroz.txt"));
  EXPECT_FLOAT_EQ(pen->GetHealth(), 9.5f);
  EXPECT_EQ(pen->m_sptType, SPT_SLIME);
  EXPECT_FLOAT_EQ(pen->en_fDeceleration, 150.0f);
}

} // namespace
