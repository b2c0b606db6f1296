// The fish: the discharge by its reach with its retry, a miss that still shows the glow, the range damage
// that spares fish, the halved drowning, the glow ended by a wound or death, its land values and sounds, and
// the light and beam factors that stay within range whatever the run time's generator gives.
#include "EnemiesFixture.h"
#include "enemies/Fish.h"

#include <Engine/Graphics/Color.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

#include <cstdlib>

namespace {

using namespace EnemiesTestClasses;

bool IsWindingUp(const CEntity *pen) {
  for (INDEX i = 0; i < pen->GetStateCount(); i++)
    if (pen->GetStateAt(i) == CFish::StateDiveHit_01) return true;
  return false;
}

class FishTest : public EnemiesTest {
protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    _pSound->ClearRecords();
    NewFloor();
  }
  CFish *NewFish(const FLOAT3D &vPos) {
    // Placed on land, as the designer marks it.
    CFish *pen =
        NewOf<CFish>("Classes\\Fish.ecl", vPos, ANGLE3D(0, 0, 0), [](CFish &en) { en.m_bInLiquid = FALSE; });
    // It stays where it is, so that the reach alone decides.
    pen->m_fAttackRunSpeed = pen->m_fCloseRunSpeed = pen->m_fWalkSpeed = 0.0f;
    return pen;
  }
  static INDEX CountSounds(const char *strFile) {
    INDEX ct = 0;
    for (const CSoundRecord &sr : _pSound->GetRecords())
      ct += sr.sr_fnmSound == CTFileName(strFile) && sr.sr_eAction == CSoundRecord::SRA_PLAY ? 1 : 0;
    return ct;
  }
  // Ticks until the fish lights up; false when it does not within the time.
  bool RunUntilElectrifying(CFish *pen, TIME tmMax) {
    const TIME tmEnd = wo.CurrentTime() + tmMax;
    while (wo.CurrentTime() < tmEnd) {
      wo.Tick();
      if (pen->m_bAttackingByElectricity) return true;
    }
    return false;
  }
};

// Within 8 the discharge strikes; between 8 and its close distance it is given up at once and tried again a
// quarter second on.
TEST_F(FishTest, DischargeByItsReachAndRetry) {
  struct Case {
    FLOAT fAhead;
    bool bStrikes;
  } const acCases[] = {{4.0f, true}, {11.0f, false}};
  for (const Case &c : acCases) {
    wo.Clear();
    _pSound->ClearRecords();
    NewFloor();
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -c.fAhead));
    CFish *pen = NewFish(FLOAT3D(0, 0, 0));
    EXPECT_FALSE(pen->m_bInLiquid);
    TIME tmRetry = -1.0f;
    for (INDEX i = 0; i < 60; i++) {
      wo.Tick();
      if (pen->m_fShootTime > wo.CurrentTime() && tmRetry < 0.0f)
        tmRetry = pen->m_fShootTime - wo.CurrentTime();
    }
    EXPECT_EQ(penPlayer->TotalDamage(DMT_CLOSERANGE) > 0.0f, c.bStrikes) << c.fAhead;
    EXPECT_EQ(CountSounds("Models\\Enemies\\Fish\\Sounds\\Attack.wav") > 0, c.bStrikes) << c.fAhead;
    if (!c.bStrikes) {
      EXPECT_NEAR(tmRetry, 0.25f, 0.051f);
    }
    for (FLOAT f : penPlayer->m_afDamage)
      EXPECT_LE(f, 15.0f);
  }
}

// A target gone during the wind-up takes nothing, but the glow, the beams and the light show their half
// second.
TEST_F(FishTest, AMissStillShowsTheGlow) {
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -4));
  CFish *pen = NewFish(FLOAT3D(0, 0, 0));
  bool bWinding = false;
  for (INDEX i = 0; i < 60 && !bWinding; i++) {
    wo.Tick();
    bWinding = IsWindingUp(pen);
  }
  ASSERT_TRUE(bWinding);
  penPlayer->Teleport(CPlacement3D(FLOAT3D(0, 0, -12), ANGLE3D(0, 0, 0)));
  ASSERT_TRUE(RunUntilElectrifying(pen, 1.0f));
  EXPECT_NE(pen->GetModelObject()->GetAttachmentModel(CFish::GlowAttachment), nullptr);
  Run(0.4f);
  EXPECT_TRUE(pen->m_bAttackingByElectricity);
  Run(0.2f);
  EXPECT_FALSE(pen->m_bAttackingByElectricity);
  EXPECT_EQ(pen->GetModelObject()->GetAttachmentModel(CFish::GlowAttachment), nullptr);
  EXPECT_TRUE(penPlayer->m_afDamage.empty());
}

// Everything within 8 is hurt, not only the target; the fish itself and another fish are not.
TEST_F(FishTest, RangeDamageSparesFish) {
  CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -4));
  CArenaPlayer *penBystander = NewPlayer(1, FLOAT3D(4, 0, 3));
  CFish *pen = NewFish(FLOAT3D(0, 0, 0));
  CFish *penOther = NewFish(FLOAT3D(-3, 0, 2));
  ASSERT_TRUE(RunUntilElectrifying(pen, 3.0f));
  Deliver();
  EXPECT_GT(penPlayer->TotalDamage(DMT_CLOSERANGE), 0.0f);
  EXPECT_GT(penBystander->TotalDamage(DMT_CLOSERANGE), 0.0f);
  EXPECT_FLOAT_EQ(pen->GetHealth(), 30.0f);
  EXPECT_FLOAT_EQ(penOther->GetHealth(), 30.0f);
}

TEST_F(FishTest, DrowningHurtsHalfAndOwnKindNotAtAll) {
  CFish *pen = NewFish(FLOAT3D(0, 0, 0));
  CFish *penOther = NewFish(FLOAT3D(10, 0, 0));
  CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(5, 0, 0));
  struct Case {
    CEntity *penInflictor;
    DamageType dmt;
    FLOAT fLost;
  } const acCases[] = {{penInflictor, DMT_DROWNING, 2.0f},   {nullptr, DMT_DROWNING, 2.0f},
                       {penInflictor, DMT_CLOSERANGE, 4.0f}, {nullptr, DMT_CLOSERANGE, 4.0f},
                       {penOther, DMT_CLOSERANGE, 0.0f},     {penOther, DMT_DROWNING, 0.0f}};
  for (const Case &c : acCases) {
    const FLOAT fBefore = pen->GetHealth();
    pen->ReceiveDamage(c.penInflictor, c.dmt, 4.0f, FLOAT3D(0, 0, 0), FLOAT3D(0, 0, -1));
    EXPECT_FLOAT_EQ(fBefore - pen->GetHealth(), c.fLost) << c.dmt;
  }
}

TEST_F(FishTest, AWoundOrDeathEndsTheGlow) {
  CFish *pen = NewFish(FLOAT3D(0, 0, 0));
  pen->m_bAttackingByElectricity = TRUE;
  EXPECT_EQ(pen->AnimForDamage(5.0f), CFish::ANIM_FLAP);
  EXPECT_FALSE(pen->m_bAttackingByElectricity);
  pen->m_bAttackingByElectricity = TRUE;
  pen->DeathNotify();
  EXPECT_FALSE(pen->m_bAttackingByElectricity);
  EXPECT_FLOAT_EQ(pen->en_fDensity, 500.0f);
}

// On land the base fields, the air variants of its wound and death sounds and the wound for its death; in
// liquid the dive fields, its own sounds and one of its three deaths.
TEST_F(FishTest, LandAndLiquidValuesAndSounds) {
  CFish *pen = NewFish(FLOAT3D(0, 0, 0));
  pen->m_fAttackRunSpeed = 10.0f;
  pen->m_fCloseRunSpeed = 12.0f;
  EXPECT_FALSE(pen->m_bInLiquid);
  EXPECT_FLOAT_EQ(pen->GetPropA(pen->m_fAttackRunSpeed), 10.0f);
  EXPECT_FLOAT_EQ(pen->GetPropA(pen->m_fCloseRunSpeed), 12.0f);
  pen->WoundSound();
  pen->DeathSound();
  EXPECT_EQ(CountSounds("Models\\Enemies\\Fish\\Sounds\\WoundAir.wav"), 1);
  EXPECT_EQ(CountSounds("Models\\Enemies\\Fish\\Sounds\\DeathAir.wav"), 1);
  EXPECT_EQ(pen->AnimForDeath(), CFish::ANIM_FLAP);
  pen->m_bInLiquid = TRUE;
  EXPECT_FLOAT_EQ(pen->GetPropA(pen->m_fAttackRunSpeed), 20.0f);
  EXPECT_FLOAT_EQ(pen->GetPropA(pen->m_fCloseRunSpeed), 25.0f);
  pen->WoundSound();
  pen->DeathSound();
  EXPECT_EQ(CountSounds("Models\\Enemies\\Fish\\Sounds\\Wound.wav"), 1);
  EXPECT_EQ(CountSounds("Models\\Enemies\\Fish\\Sounds\\Death.wav"), 1);
  for (INDEX i = 0; i < 10; i++) {
    const INDEX iAnim = pen->AnimForDeath();
    EXPECT_TRUE(iAnim == CFish::ANIM_DEATH_1 || iAnim == CFish::ANIM_DEATH_2 || iAnim == CFish::ANIM_DEATH_3);
  }
  EXPECT_EQ(pen->GetPlayerKillDescription("Scout", EDeath()), CTString("Scout was electrocuted by a fish"));
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName("Data\\Messages\\Enemies\\Fish.txt"));
}

// The run time's generator gives up to 2^31 - 1 here: the factor takes its low 15 bits, so the beams' offsets
// stay within 4 and the light's channels within a byte, under a fixed seed as under any.
TEST_F(FishTest, LightAndBeamFactorsStayInRange) {
  std::srand(12345U);
  FLOAT fMin = 1.0f, fMax = 0.0f;
  for (INDEX i = 0; i < 2000; i++) {
    const FLOAT f = CFish::RandomFactor();
    fMin = std::min(fMin, f);
    fMax = std::max(fMax, f);
    EXPECT_LE(std::abs((f - 0.5f) * 8.0f), 4.0f);
  }
  EXPECT_GE(fMin, 0.0f);
  EXPECT_LE(fMax, 1.0f);
  EXPECT_GT(fMax - fMin, 0.9f);
  CFish *pen = NewFish(FLOAT3D(0, 0, 0));
  pen->m_bAttackingByElectricity = TRUE;
  pen->m_tmElectricityTimeStart = wo.CurrentTime() - 0.1f;
  for (INDEX i = 0; i < 50; i++) {
    FLOAT3D vLight(0, -1, 0);
    COLOR colLight = 0, colAmbient = 0;
    pen->AdjustShadingParameters(vLight, colLight, colAmbient);
    UBYTE ubR, ubG, ubB;
    ColorToRGB(colAmbient, ubR, ubG, ubB);
    // Full strength: 128 times 0.7 to 1 on each channel.
    for (UBYTE ub : {ubR, ubG, ubB}) {
      EXPECT_GE(ub, 89);
      EXPECT_LE(ub, 128);
    }
  }
}

} // namespace
