// The eyeman: its characters' set-up, the bite in the air and the two punches on the ground by their reach,
// a target that steps away during the wind-up, its own kind's immunity, the invisible ones' shading, the kill
// text by where it is, and the mumble that goes with its walking.
#include "EnemiesFixture.h"
#include "enemies/Eyeman.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>

namespace {

using namespace EnemiesTestClasses;

const CTFileName _fnmBite("Models\\Enemies\\Eyeman\\Sounds\\Bite.wav");
const CTFileName _fnmPunch("Models\\Enemies\\Eyeman\\Sounds\\Punch.wav");
const CTFileName _fnmMumble("Models\\Enemies\\Eyeman\\Sounds\\Mumble.wav");

class EyemanTest : public EnemiesTest {
protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    _pSound->ClearRecords();
    NewFloor();
  }
  CEyeman *NewEyeman(const FLOAT3D &vPos, EnemyFlyType eft, EyemanChar eec = EMC_SOLDIER,
                     EyemanEnv eme = EME_NORMAL, BOOL bInvisible = FALSE) {
    return NewOf<CEyeman>("Classes\\Eyeman.ecl", vPos, ANGLE3D(0, 0, 0), [&](CEyeman &en) {
      en.m_EeftType = eft;
      en.m_EecChar = eec;
      en.m_iaEnvironment = eme;
      en.m_bInvisible = bInvisible;
    });
  }
  // A fresh world for the next case.
  void Restart() {
    wo.Clear();
    _pSound->ClearRecords();
    NewFloor();
  }
  // It stays where it is, so that the reach alone decides.
  static void Hold(CEyeman *pen) {
    pen->m_fAttackRunSpeed = pen->m_fCloseRunSpeed = pen->m_fWalkSpeed = 0.0f;
    pen->m_fFlyAttackRunSpeed = pen->m_fFlyCloseRunSpeed = pen->m_fFlyWalkSpeed = 0.0f;
  }
  static INDEX CountSounds(const CTFileName &fnm, CSoundRecord::Action sra = CSoundRecord::SRA_PLAY) {
    INDEX ct = 0;
    for (const CSoundRecord &sr : _pSound->GetRecords())
      ct += sr.sr_fnmSound == fnm && sr.sr_eAction == sra ? 1 : 0;
    return ct;
  }
  INDEX CountBlood() const {
    INDEX ct = 0;
    for (CEntity *pen : wo.wo_apenEntities)
      if (const CBasicEffect *penEffect = VX_AS(CBasicEffect, pen))
        ct += penEffect->m_betType == BET_BLOODEXPLODE ? 1 : 0;
    return ct;
  }
};

TEST_F(EyemanTest, CharactersEnvironmentsAndInvisibility) {
  struct Case {
    EyemanChar eec;
    EyemanEnv eme;
    BOOL bInvisible;
    const char *strTexture;
    FLOAT fScore, fHealth, fStretch;
  } const acCases[] = {
      {EMC_SOLDIER, EME_NORMAL, FALSE, "Models\\Enemies\\Eyeman\\Eyeman4.tex", 500.0f, 60.0f, 1.0f},
      {EMC_SOLDIER, EME_LAVA, FALSE, "Models\\Enemies\\Eyeman\\Eyeman6.tex", 500.0f, 60.0f, 1.0f},
      {EMC_SERGEANT, EME_LAVA, FALSE, "Models\\Enemies\\Eyeman\\Eyeman5.tex", 1000.0f, 90.0f, 1.3f},
      {EMC_SOLDIER, EME_NORMAL, TRUE, "Models\\Enemies\\Eyeman\\Eyeman4.tex", 1000.0f, 60.0f, 1.0f},
      {EMC_SERGEANT, EME_NORMAL, TRUE, "Models\\Enemies\\Eyeman\\Eyeman5.tex", 2000.0f, 90.0f, 1.3f},
  };
  for (const Case &c : acCases) {
    CEyeman *pen = NewEyeman(FLOAT3D(0, 0, 0), EFT_GROUND_ONLY, c.eec, c.eme, c.bInvisible);
    const CModelObject *pmo = pen->GetModelObject();
    ASSERT_NE(pmo, nullptr);
    EXPECT_EQ(pmo->mo_toTexture.GetName(), CTFileName(c.strTexture)) << c.eec << " " << c.eme;
    EXPECT_FLOAT_EQ(pen->m_iScore, c.fScore) << c.eec << " " << c.bInvisible;
    EXPECT_FLOAT_EQ(pen->GetHealth(), c.fHealth);
    EXPECT_FLOAT_EQ(pmo->GetStretch()(1), c.fStretch);
    EXPECT_FLOAT_EQ(pen->en_tmMaxHoldBreath, 5.0f);
    FLOAT3D vLight(1, 2, 3);
    COLOR colLight = 0x10203040UL;
    COLOR colAmbient = 0x50607080UL;
    const BOOL bLit = pen->AdjustShadingParameters(vLight, colLight, colAmbient);
    if (c.bInvisible) {
      EXPECT_EQ(pmo->GetModelColor(), 0xFFFFFF25UL);
      EXPECT_FALSE(bLit);
      EXPECT_EQ(colAmbient, 0xFFFFFF00UL);
      EXPECT_EQ(colLight, 0x10203040UL);
      EXPECT_EQ(vLight, FLOAT3D(1, 2, 3));
    } else {
      EXPECT_EQ(pmo->GetModelColor(), 0xFFFFFFFFUL);
    }
    pen->Destroy();
  }
  EXPECT_FLOAT_EQ(NewEyeman(FLOAT3D(0, 0, 0), EFT_FLY_ONLY)->en_tmMaxHoldBreath, 30.0f);
}

// Within reach a bite in the air and two punches on the ground, each 3.5 close-range points; a target beyond
// the reach is not struck, and the try comes again a quarter second on.
TEST_F(EyemanTest, BiteAndPunchesByTheirReach) {
  struct Case {
    EnemyFlyType eft;
    FLOAT fAhead;
    FLOAT fDamage;
    const CTFileName *pfnmStrike;
  } const acCases[] = {
      {EFT_FLY_ONLY, 2.0f, 3.5f, &_fnmBite},
      {EFT_FLY_ONLY, 5.0f, 0.0f, &_fnmBite},
      {EFT_GROUND_ONLY, 1.6f, 7.0f, &_fnmPunch},
      {EFT_GROUND_ONLY, 2.8f, 0.0f, &_fnmPunch},
  };
  for (const Case &c : acCases) {
    Restart();
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -c.fAhead));
    CEyeman *pen = NewEyeman(FLOAT3D(0, 0, 0), c.eft);
    Hold(pen);
    TIME tmRetry = -1.0f;
    for (INDEX i = 0; i < 60; i++) {
      wo.Tick();
      if (pen->m_fShootTime > wo.CurrentTime() && tmRetry < 0.0f)
        tmRetry = pen->m_fShootTime - wo.CurrentTime();
    }
    EXPECT_GE(penPlayer->TotalDamage(DMT_CLOSERANGE), c.fDamage) << c.eft << " " << c.fAhead;
    if (c.fDamage == 0.0f) {
      EXPECT_FLOAT_EQ(penPlayer->TotalDamage(DMT_CLOSERANGE), 0.0f) << c.eft << " " << c.fAhead;
      EXPECT_EQ(CountSounds(*c.pfnmStrike), 0);
      EXPECT_NEAR(tmRetry, 0.25f, 0.051f) << c.eft;
    } else {
      EXPECT_GT(CountSounds(*c.pfnmStrike), 0);
      for (FLOAT f : penPlayer->m_afDamage)
        EXPECT_FLOAT_EQ(f, 3.5f);
    }
  }
}

// The target steps away during the wind-up: no damage, no blood from the bite, no sound from the punch.
TEST_F(EyemanTest, ATargetGoneDuringTheWindUpIsMissed) {
  struct Case {
    EnemyFlyType eft;
    FLOAT fAhead;
  } const acCases[] = {{EFT_FLY_ONLY, 2.0f}, {EFT_GROUND_ONLY, 1.6f}};
  for (const Case &c : acCases) {
    Restart();
    CArenaPlayer *penPlayer = NewPlayer(0, FLOAT3D(0, 0, -c.fAhead));
    CEyeman *pen = NewEyeman(FLOAT3D(0, 0, 0), c.eft);
    Hold(pen);
    bool bStarted = false;
    for (INDEX i = 0; i < 60 && !bStarted; i++) {
      wo.Tick();
      bStarted = pen->GetModelObject()->GetAnim() ==
                 (c.eft == EFT_FLY_ONLY ? CEyeman::ANIM_BITE : CEyeman::ANIM_PUNCH);
    }
    ASSERT_TRUE(bStarted) << c.eft;
    penPlayer->Teleport(CPlacement3D(FLOAT3D(0, 0, -30), ANGLE3D(0, 0, 0)));
    Run(1.0f);
    EXPECT_TRUE(penPlayer->m_afDamage.empty()) << c.eft;
    EXPECT_EQ(CountBlood(), 0);
    EXPECT_EQ(CountSounds(_fnmPunch), 0);
  }
}

TEST_F(EyemanTest, NeverHurtByAnotherEyeman) {
  CEyeman *penOther = NewEyeman(FLOAT3D(10, 0, 0), EFT_GROUND_ONLY);
  CEyeman *pen = NewEyeman(FLOAT3D(0, 0, 0), EFT_GROUND_ONLY);
  penOther->InflictDirectDamage(pen, penOther, DMT_CLOSERANGE, 30.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
  EXPECT_FLOAT_EQ(pen->GetHealth(), 60.0f);
  penOther->InflictDirectDamage(pen, nullptr, DMT_CLOSERANGE, 10.0f, FLOAT3D(0, 1, 0), FLOAT3D(-1, 0, 0));
  EXPECT_FLOAT_EQ(pen->GetHealth(), 50.0f);
  CArenaInflictor *penInflictor = NewInflictor(FLOAT3D(5, 0, 0));
  penInflictor->InflictDirectDamage(pen, penInflictor, DMT_CLOSERANGE, 10.0f, FLOAT3D(0, 1, 0),
                                    FLOAT3D(-1, 0, 0));
  EXPECT_FLOAT_EQ(pen->GetHealth(), 40.0f);
}

// By where it is when asked: a bite made in the air that kills after the landing reads as a beating.
TEST_F(EyemanTest, KillTextByWhereItIsWhenAsked) {
  CEyeman *pen = NewEyeman(FLOAT3D(0, 0, 0), EFT_GROUND_ONLY);
  EDeath eDeath;
  eDeath.eLastDamage.dmtType = DMT_CLOSERANGE;
  pen->m_bInAir = TRUE;
  EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath), CTString("A Varez bit Scout to death"));
  pen->m_bInAir = FALSE;
  EXPECT_EQ(pen->GetPlayerKillDescription("Scout", eDeath), CTString("Scout was beaten up by a Varez"));
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName("Data\\Messages\\Enemies\\EyemanPurple.txt"));
  pen->m_EecChar = EMC_SERGEANT;
  EXPECT_EQ(pen->GetComputerMessageName(), CTFileName("Data\\Messages\\Enemies\\EyemanGreen.txt"));
}

// Started by walking or running once, carried through turning, stopped by standing, a wound and death.
TEST_F(EyemanTest, MumbleStartsCarriesOnAndStops) {
  CEyeman *pen = NewEyeman(FLOAT3D(0, 0, 0), EFT_GROUND_ONLY);
  _pSound->ClearRecords();
  pen->WalkingAnim();
  pen->RunningAnim();
  EXPECT_EQ(CountSounds(_fnmMumble), 1);
  EXPECT_TRUE(pen->m_bMumbleSoundPlaying);
  EXPECT_TRUE(pen->m_soMumble.IsPlaying());
  pen->RotatingAnim();
  EXPECT_TRUE(pen->m_soMumble.IsPlaying());
  pen->StandingAnim();
  EXPECT_FALSE(pen->m_bMumbleSoundPlaying);
  EXPECT_FALSE(pen->m_soMumble.IsPlaying());
  using StopBy = void (*)(CEyeman *);
  const StopBy apStops[] = {[](CEyeman *p) { p->AnimForDamage(10.0f); },
                            [](CEyeman *p) { p->AnimForDeath(); }};
  for (StopBy pStop : apStops) {
    pen->RunningAnim();
    ASSERT_TRUE(pen->m_soMumble.IsPlaying());
    pStop(pen);
    EXPECT_FALSE(pen->m_bMumbleSoundPlaying);
    EXPECT_FALSE(pen->m_soMumble.IsPlaying());
  }
}

} // namespace
