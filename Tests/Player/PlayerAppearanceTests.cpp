// How a player looks from outside and the rings its effects are kept in, on a player in a small arena.
#include "PlayerArena.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <cstring>

namespace {

constexpr SLONG SessionSpawnShieldOffset = 132;

class PlayerAppearanceTest : public PlayerArenaTest {
protected:
  void SetUp() override {
    PlayerArenaTest::SetUp();
    Arena(FLOAT3D(0, 0, 0));
  }
  INDEX Alpha() { return (INDEX)(pen->GetModelForRendering()->mo_colBlendColor & 0xFF); }
};

TEST_F(PlayerAppearanceTest, TheThirtyThirdRecordOfARingOverwritesTheOldest) {
  pen->ClearShellLaunchData();
  pen->ClearBulletSprayLaunchData();
  for (INDEX i = 0; i < PLAYER_LAUNCH_RING_SIZE; i++) {
    pen->AddBouble(FLOAT3D((FLOAT)i, 0, 0), FLOAT3D(0, 0, 0));
    pen->AddBulletSpray(FLOAT3D((FLOAT)i, 0, 0), (EffectParticlesType)0, FLOAT3D(0, 1, 0));
  }
  EXPECT_EQ(pen->m_iNextShell, 0);
  EXPECT_EQ(pen->m_iNextBulletSpray, 0);
  pen->AddBouble(FLOAT3D(100, 0, 0), FLOAT3D(0, 0, 0));
  pen->AddBulletSpray(FLOAT3D(100, 0, 0), (EffectParticlesType)0, FLOAT3D(0, 1, 0));
  EXPECT_EQ(pen->m_asldShells[0].sld_vPosition(1), 100.0f);
  EXPECT_EQ(pen->m_asldShells[1].sld_vPosition(1), 1.0f);
  EXPECT_EQ(pen->m_asldShells[0].sld_iKind, 2);
  EXPECT_EQ(pen->m_absldBulletSprays[0].bsl_vPosition(1), 100.0f);
  EXPECT_EQ(pen->m_iNextShell, 1);

  pen->ClearShellLaunchData();
  EXPECT_EQ(pen->m_iNextShell, 0);
  for (const ShellLaunchData &sld : pen->m_asldShells)
    EXPECT_EQ(sld.sld_tmStart, -100.0f);
}

TEST_F(PlayerAppearanceTest, BubblesRiseFromTheMouthWithTheBodysTurn) {
  pen->ClearShellLaunchData();
  pen->SpawnBubbles(5);
  EXPECT_EQ(pen->m_iNextShell, 5);
  for (INDEX i = 0; i < 5; i++) {
    const ShellLaunchData &sld = pen->m_asldShells[i];
    EXPECT_EQ(sld.sld_iKind, 2);
    EXPECT_EQ(sld.sld_tmStart, _pTimer->CurrentTick());
    // Just below the eyes, in front of them.
    EXPECT_NEAR(sld.sld_vPosition(2), Pos()(2) + pen->en_plViewpoint.pl_PositionVector(2) - 0.25f, 1e-4f);
    EXPECT_LE(sld.sld_vPosition(3), -0.4f + 1e-4f);
    EXPECT_LE(sld.sld_vSpeed.Length(), 0.25f);
  }
}

TEST_F(PlayerAppearanceTest, InvisibilityPulsesAtItsEndAndOthersSeeItOnlyAtTheVeryEnd) {
  const TIME tmNow = _pTimer->GetLerpedCurrentTick();
  struct Case {
    TIME tmLeft;
    BOOL bOwnView;
    FLOAT fAlpha;
  };
  // k = 0.5 - 0.5 cos(2 pi left): 0 on whole seconds, 1 on half seconds.
  const Case acases[] = {
      {10.0f, TRUE, 85.0f}, {2.5f, TRUE, 254.0f},  {2.0f, TRUE, 85.0f},  {10.0f, FALSE, 17.0f},
      {2.5f, FALSE, 17.0f}, {0.5f, FALSE, 254.0f}, {1.0f, FALSE, 17.0f},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.tmLeft << " " << c.bOwnView);
    pen->m_tmInvisibleUntil = tmNow + c.tmLeft;
    _ulPlayerRenderingMask = c.bOwnView ? (1UL << pen->GetMyPlayerIndex()) : 0;
    EXPECT_NEAR((FLOAT)Alpha(), c.fAlpha, 1.5f);
  }
  _ulPlayerRenderingMask = 0;
  pen->m_tmInvisibleUntil = 0.0f;
  EXPECT_EQ(Alpha(), 255);
}

TEST_F(PlayerAppearanceTest, TheSpawnShieldBlinksOnlyWhenTheSessionHasOne) {
  pen->m_tmLastSpawn = _pTimer->GetLerpedCurrentTick() - 0.125f;
  SetSession(SessionSpawnShieldOffset, 0);
  EXPECT_EQ(Alpha(), 255);
  FLOAT fShield = 3.0f;
  SLONG slShield;
  std::memcpy(&slShield, &fShield, sizeof(slShield));
  SetSession(SessionSpawnShieldOffset, slShield);
  // A quarter of the blink: 0.75 + 0.25 sin(90).
  EXPECT_EQ(Alpha(), 255);
  pen->m_tmLastSpawn = _pTimer->GetLerpedCurrentTick() - 0.375f;
  EXPECT_NEAR((FLOAT)Alpha(), 0.5f * 255.0f, 1.5f);
  // Past the shield.
  pen->m_tmLastSpawn = _pTimer->GetLerpedCurrentTick() - 3.375f;
  EXPECT_EQ(Alpha(), 255);
}

TEST_F(PlayerAppearanceTest, AnUnconnectedPlayerPulsesAndIgnoresInvisibility) {
  pen->m_ulPlayerFlags |= PLF_UNCONNECTED;
  pen->m_tmInvisibleUntil = _pTimer->GetLerpedCurrentTick() + 10.0f;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT fExpected = (0.25f + 0.25f * std::sin(t / 2.0f * 2.0f * 3.14159265f)) * 255.0f;
  EXPECT_NEAR((FLOAT)Alpha(), fExpected, 1.5f);
  EXPECT_LE(Alpha(), 128);
}

TEST_F(PlayerAppearanceTest, TheLightBelongsToThePlayerAndFollowsItsAnimation) {
  pen->SetupLightSource();
  CLightSource *pls = pen->GetLightSource();
  ASSERT_NE(pls, nullptr);
  EXPECT_EQ(pls->ls_penEntity, pen);
  EXPECT_EQ(pls->ls_ulFlags, 0xA0UL);
  EXPECT_EQ(pls->ls_rHotSpot, 1.0f);
  EXPECT_EQ(pls->ls_rFallOff, 2.5f);
  EXPECT_EQ(pls->ls_colColor, 0xFFFFFF00UL);
  EXPECT_EQ(pls->ls_paoLightAnimation, &pen->m_aoLight);
  pen->PlayLightAnim(3, 0);
  EXPECT_EQ(pen->m_aoLight.GetAnim(), 3);
}

TEST_F(PlayerAppearanceTest, TheAppearanceNameGivesTheVoiceAndLosesItsMarker) {
  struct Case {
    const char *strName;
    INDEX iGender;
    const char *strLeft;
  };
  const Case acases[] = {
      {"#female#Ava", 1, "Ava"},       {"#male#Bo", 0, "Bo"}, {"Cy", 0, "Cy"},
      {"#Female#Di", 0, "#Female#Di"}, {"", 0, ""},
  };
  for (const Case &c : acases) {
    pen->m_iGenderIndex = 1 - c.iGender;
    CTString strName(c.strName);
    pen->ParseGender(strName);
    EXPECT_EQ(pen->m_iGenderIndex, c.iGender) << c.strName;
    EXPECT_EQ(strName, CTString(c.strLeft)) << c.strName;
  }
}

} // namespace
