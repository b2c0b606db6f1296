// How a player looks from outside and the rings its effects are kept in, on a player in a small arena.
#include "Support/PlayerArena.h"

#include <Engine/Base/Console.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Graphics/Particles.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Clients.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Reads a player's looks back from what it hands the renderer: the alpha of its model, its light
// source, the ambient light it returns and the particle calls it makes. The tests write fields of
// the player or the session directly and ask again, since the alpha is worked out anew on each
// request. Session values go in as raw SLONGs at an offset such as this one, where the spawn
// shield's seconds are kept as a float's bits.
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
  // The 32 additions use slots 0 to 31 and bring the next index back to 0, so the 33rd replaces
  // record 0 and leaves record 1 alone.
  EXPECT_EQ(pen->m_iNextShell, 0);
  EXPECT_EQ(pen->m_iNextBulletSpray, 0);
  pen->AddBouble(FLOAT3D(100, 0, 0), FLOAT3D(0, 0, 0));
  pen->AddBulletSpray(FLOAT3D(100, 0, 0), (EffectParticlesType)0, FLOAT3D(0, 1, 0));
  EXPECT_EQ(pen->m_asldShells[0].sld_vPosition(1), 100.0f);
  EXPECT_EQ(pen->m_asldShells[1].sld_vPosition(1), 1.0f);
  EXPECT_EQ(pen->m_asldShells[0].sld_shkKind, SHK_BUBBLE);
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
    EXPECT_EQ(sld.sld_shkKind, SHK_BUBBLE);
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
  // The player's own view expects 85 + (254 - 85)k: 2.5 s left give k = 1 and 254, while 2 s give
  // k = 0 and 85. For others the base is 17, and 2.5 s left still give 17 although k is 1; with
  // 0.5 s left they see 254.
  for (const Case &c : acases) {
    SCOPED_TRACE(testing::Message() << c.tmLeft << " " << c.bOwnView);
    pen->m_tmInvisibleUntil = tmNow + c.tmLeft;
    // The mask has one bit per player whose view is being drawn; without this player's bit the
    // view is someone else's. It is global, so it is cleared after the loop.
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
  // SetSession takes an integer, so the float's bits are copied; a cast would store the integer 3,
  // which read as a float is almost 0.
  std::memcpy(&slShield, &fShield, sizeof(slShield));
  SetSession(SessionSpawnShieldOffset, slShield);
  // A quarter of the blink: 0.75 + 0.25 sin(90).
  EXPECT_EQ(Alpha(), 255);
  // At 0.125 s the sine is 1 and the alpha full, the same as without a shield. At 0.375 s it is
  // -1, giving 0.75 - 0.25 = 0.5, which tells a blinking shield from none.
  pen->m_tmLastSpawn = _pTimer->GetLerpedCurrentTick() - 0.375f;
  EXPECT_NEAR((FLOAT)Alpha(), 0.5f * 255.0f, 1.5f);
  // Past the shield.
  pen->m_tmLastSpawn = _pTimer->GetLerpedCurrentTick() - 3.375f;
  // 3.375 s falls on the same point of the half-second blink as 0.375 s, so full alpha here means
  // that the shield's 3 s are over, not that the blink is at its top.
  EXPECT_EQ(Alpha(), 255);
}

TEST_F(PlayerAppearanceTest, AnUnconnectedPlayerPulsesAndIgnoresInvisibility) {
  pen->m_ulPlayerFlags |= PLF_UNCONNECTED;
  pen->m_tmInvisibleUntil = _pTimer->GetLerpedCurrentTick() + 10.0f;
  const FLOAT t = _pTimer->GetLerpedCurrentTick();
  const FLOAT fExpected = (0.25f + 0.25f * std::sin(t / 2.0f * 2.0f * 3.14159265f)) * 255.0f;
  EXPECT_NEAR((FLOAT)Alpha(), fExpected, 1.5f);
  // 0.25 + 0.25 sin stays between 0 and 0.5, so the alpha is at most 127.5 whatever the time.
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
  // The light points at the player's own animation object, so PlayLightAnim changes it without
  // setting the light up again.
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
  // The marker matches in lower case only: #Female#Di keeps its marker and counts as 0, like a
  // name without one.
  const Case acases[] = {
      {"#female#Ava", 1, "Ava"},       {"#male#Bo", 0, "Bo"}, {"Cy", 0, "Cy"},
      {"#Female#Di", 0, "#Female#Di"}, {"", 0, ""},
  };
  for (const Case &c : acases) {
    // Starts from the other value, so ParseGender must write the index even for names without a
    // marker.
    pen->m_iGenderIndex = 1 - c.iGender;
    CTString strName(c.strName);
    pen->ParseGender(strName);
    EXPECT_EQ(pen->m_iGenderIndex, c.iGender) << c.strName;
    EXPECT_EQ(strName, CTString(c.strLeft)) << c.strName;
  }
}

TEST_F(PlayerAppearanceTest, AChangedCharacterIsAnnouncedRedressedAndSwitchesTheView) {
  auto Changed = [this](const char *strName, const char *strTeam, const char *strModel, ULONG ulFlags) {
    CPlayerCharacter pc(strName, strTeam);
    pc.GetSettings().SetModelName(strModel);
    pc.GetSettings().ps_ulFlags = ulFlags;
    _pConsole->con_strLog = CTString();
    ChangePlayerCharacter(wo, 0, pc);
    return std::string(_pConsole->con_strLog.c_str());
  };
  // Only what changed is told.
  std::string strLog = Changed("Tester", "", "GravixTarro", 0);
  EXPECT_EQ(strLog, "");
  strLog = Changed("Neo", "Red", "GravixTarro", 0);
  EXPECT_NE(strLog.find("Tester^r is now known as Neo^r"), std::string::npos) << strLog;
  EXPECT_NE(strLog.find("Neo^r switched to team Red^r"), std::string::npos) << strLog;
  EXPECT_EQ(strLog.find("appears"), std::string::npos) << strLog;
  EXPECT_EQ(pen->GetPlayerName(), CTString("Neo^r"));
  // A model this machine lacks dresses the player in the default one.
  strLog = Changed("Neo", "Red", "Nobody", 0);
  EXPECT_NE(strLog.find("Neo^r now appears as"), std::string::npos) << strLog;
  EXPECT_NE(pen->m_moRender.GetData(), nullptr);

  // The third-person setting switches the view both ways, and only from the matching view.
  Changed("Neo", "Red", "Nobody", PSF_THIRDPERSONSTART);
  EXPECT_EQ(pen->m_iViewKind, PVT_THIRDPERSON);
  EXPECT_NE(pen->m_penThirdPersonView, nullptr);
  Changed("Neo", "Red", "Nobody", 0);
  EXPECT_EQ(pen->m_iViewKind, PVT_OWNEYES);
  EXPECT_EQ(pen->m_penThirdPersonView, nullptr);
  // The setting asks for third person below, but it switches only from the player's own eyes, so
  // the death view stays.
  pen->m_iViewKind = PVT_DEATHVIEW;
  Changed("Neo", "Red", "Nobody", PSF_THIRDPERSONSTART);
  EXPECT_EQ(pen->m_iViewKind, PVT_DEATHVIEW);
  pen->m_iViewKind = PVT_OWNEYES;
}

TEST_F(PlayerAppearanceTest, ASinglePlayersAppearanceNameIsAlwaysEmpty) {
  SetSession(SessionSoloOffset, 1);
  pen->ValidateCharacter();
  EXPECT_EQ(pen->en_pcCharacter.GetSettings().GetModelName(), CTString(""));
  // The request comes through CharacterChanged this time; the name is emptied there too, and no
  // change of appearance is announced.
  CPlayerCharacter pc("Tester", "");
  pc.GetSettings().SetModelName("Elsewho");
  _pConsole->con_strLog = CTString();
  pen->CharacterChanged(pc);
  EXPECT_EQ(pen->en_pcCharacter.GetSettings().GetModelName(), CTString(""));
  EXPECT_EQ(std::string(_pConsole->con_strLog.c_str()).find("appears"), std::string::npos);
}

TEST_F(PlayerAppearanceTest, OutsideCooperativeGamesThePlayersAmbientLightHasAFloor) {
  struct Case {
    SLONG slCoop;
    COLOR colAmbient;
    UBYTE ubValue;
  };
  // Below the floor the value is raised to 22; 0x40 is 64, above it, and stays. In a cooperative
  // game even 8 is left as it is.
  const Case acases[] = {{0, 0x00000000, 22}, {0, 0x08080800, 22}, {0, 0x40404000, 0x40}, {1, 0x08080800, 8}};
  for (const Case &c : acases) {
    SetSession(SessionCoopOffset, c.slCoop);
    FLOAT3D vLight(0, -1, 0);
    COLOR colLight = 0x80808000, colAmbient = c.colAmbient;
    pen->AdjustShadingParameters(vLight, colLight, colAmbient);
    UBYTE ubH, ubS, ubV;
    ColorToHSV(colAmbient, ubH, ubS, ubV);
    EXPECT_EQ(ubV, c.ubValue) << std::hex << c.colAmbient << " coop " << c.slCoop;
    EXPECT_EQ(colLight, 0x80808000UL);
  }
}

// Others see the sniper's trail in the very tick of its shot, outside cooperative games; the player's own
// view draws none of the outside effects.
TEST_F(PlayerAppearanceTest, OthersSeeTheSniperTrailOnlyInTheTickOfTheShot) {
  CPlayerWeapons *penWeapons = pen->GetPlayerWeapons();
  penWeapons->m_vBulletSource = FLOAT3D(0, 1.5f, 0);
  penWeapons->m_vBulletTarget = FLOAT3D(0, 1.5f, -30);
  CEntity *penOther = penWeapons;
  // The viewer and the list of calls are global: the list is emptied before drawing, and the
  // viewer is reset afterwards so that it does not outlast the player.
  auto Lines = [&](TIME tmShot, SLONG slCoop, CEntity *penViewer) {
    SetSession(SessionCoopOffset, slCoop);
    penWeapons->m_tmLastSniperFire = tmShot;
    Particle_SetViewer(penViewer);
    _aprcParticleCalls.clear();
    pen->RenderParticles();
    Particle_SetViewer(nullptr);
    return CountParticleCalls("Particle_RenderLine");
  };
  const TIME tmNow = _pTimer->CurrentTick();
  // The trail is 46 line calls here; each row below changes one thing, the shot's tick, the game
  // or the viewer, and expects none at all.
  EXPECT_EQ(Lines(tmNow, 0, penOther), 46);
  EXPECT_EQ(Lines(tmNow - CTimer::TickQuantum, 0, penOther), 0);
  EXPECT_EQ(Lines(tmNow, 1, penOther), 0);
  EXPECT_EQ(Lines(tmNow, 0, pen), 0);
}

} // namespace
