// The player hurt: armour, drowning, what shields and difficulty let through, the push of hits, obituaries
// and the frag score of deaths, and the death that ends in a respawn at a marker.
#include "Support/PlayerArena.h"
#include "common/SessionProperties.h"
#include "level/Camera.h"
#include "projectiles/BasicEffect.h"

#include <Engine/Base/Console.h>
#include <Engine/World/Damage.h>

#include <cmath>

namespace {

// A player in a small arena is hurt through Hit, which inflicts the damage and delivers the
// resulting events, and the tests then read health, armour, sounds, console lines and spawned
// entities. Rules of the match are switched by writing session properties at fixed offsets, so
// these constants must agree with the layout the library reads. Table tests reuse one player and
// restore health, armour and timers before a hit. Deaths need a few ticks to take their course,
// and a respawn needs waiting time followed by a press of fire. The last test checks the caps per
// difficulty without an arena.
constexpr SLONG SessionFragScoringOffset = 20;
constexpr SLONG SessionDamageToPlayersOffset = 100;
constexpr SLONG SessionRespawnWhereDiedOffset = 88;
// Players of a cooperative game hurt each other only with it.
constexpr SLONG SessionTeamDamageOffset = 56;
constexpr SLONG SessionZedovaOffset = 36;
constexpr SLONG SessionBloodKindOffset = 136;
constexpr SLONG SessionBlowUpsOffset = 140;

} // namespace

class PlayerDamageTest : public PlayerArenaTest {
protected:
  void SetUp() override {
    PlayerArenaTest::SetUp();
    // A factor of 1 keeps the amounts in the tests equal to the damage dealt, unless a test sets
    // its own.
    _pNetwork->SetSessionPropertyFLOAT(SessionDamageToPlayersOffset, 1.0f);
  }
  void Hit(CEntity *penInflictor, DamageType dmt, FLOAT fAmount,
           const FLOAT3D &vDirection = FLOAT3D(0, 0, -1)) {
    pen->InflictDirectDamage(pen, penInflictor, dmt, fAmount, Pos() + FLOAT3D(0, 1, 0), vDirection);
    // Delivers the events sent by the damage at once, so that a test can look at the outcome
    // without running a tick.
    wo.HandleSentEvents();
  }
  CPlayer *Other() { return static_cast<CPlayer *>(wo.GetPlayerEntity(1)); }
  // The arena with a second player, which starts at a marker of its own off to the side.
  void TwoPlayerArena() {
    Arena(FLOAT3D(0, 0, 0),
          "entity \"Player Marker\"\n  position 8 0 0\n  start\nend\n"
          "player \"Other\"\n  slot 1\n  position 8 0 0\n"
          "  model \"GravixTarro\"\n  body \"ModelsZT\\\\Player\\\\GravixTarro\\\\Player.mdl\"\nend\n");
    ASSERT_NE(Other(), nullptr);
  }
};

TEST_F(PlayerDamageTest, ArmourTakesTwoThirdsButNeverTheDrowning) {
  struct Case {
    FLOAT fArmor;
    DamageType dmt;
    FLOAT fArmorAfter;
    FLOAT fHealthLost;
  };
  // Of 30 damage armour would take 20. With 10 armour it takes just those 10 and health loses 20;
  // with 50 it drops to 30 and health loses 10. Drowning passes armour by, so health loses the
  // full 30.
  const Case acases[] = {
      {10.0f, DMT_BULLET, 0.0f, 20.0f},
      {50.0f, DMT_BULLET, 30.0f, 10.0f},
      {0.0f, DMT_BULLET, 0.0f, 30.0f},
      {50.0f, DMT_DROWNING, 50.0f, 30.0f},
  };
  Arena(FLOAT3D(0, 0, 0));
  for (const Case &c : acases) {
    SCOPED_TRACE(c.fArmor);
    pen->SetHealth(100.0f);
    pen->m_fArmor = c.fArmor;
    Hit(nullptr, c.dmt, 30.0f);
    EXPECT_NEAR(pen->m_fArmor, c.fArmorAfter, 1e-4f);
    EXPECT_NEAR(100.0f - pen->GetHealth(), c.fHealthLost, 1e-4f);
  }
}

TEST_F(PlayerDamageTest, DrowningPlaysTheDrownSoundAndReleasesBubbles) {
  Arena(FLOAT3D(0, 0, 0));
  pen->SetHealth(100.0f);
  // Resets the launch index, so that its value after the hit reflects the bubbles of this hit
  // alone.
  pen->ClearShellLaunchData();
  Hit(nullptr, DMT_DROWNING, 5.0f);
  EXPECT_EQ(Plays("Sounds\\Player\\Drown.wav"), 1);
  EXPECT_EQ(Plays("Sounds\\Player\\Bubbles.wav"), 1);
  EXPECT_GE(pen->m_iNextShell, 10);
  EXPECT_LE(pen->m_iNextShell, 19);
  // Drowning has its own sound in place of the usual wound sound.
  EXPECT_EQ(Plays("Sounds\\Player\\WoundWeak.wav"), 0);
}

TEST_F(PlayerDamageTest, ShieldsAndDifficultyDecideWhatHurts) {
  struct Case {
    const char *strCase;
    INDEX iSkill;
    BOOL bInvulnerable;
    BOOL bSelf;
    DamageType dmt;
    BOOL bHurts;
  };
  // Invulnerability stops bullets but neither the abyss nor a telefrag. The player's own
  // explosions are harmless below skill 1, and its own knife and chainsaw do no harm even on 2.
  // Its own bullets hurt even on easy, so the exemption depends on the damage type and not just on
  // who dealt it.
  const Case acases[] = {
      {"invulnerable against bullets", 1, TRUE, FALSE, DMT_BULLET, FALSE},
      {"invulnerable over the edge", 1, TRUE, FALSE, DMT_ABYSS, TRUE},
      {"invulnerable and telefragged", 1, TRUE, FALSE, DMT_TELEFRAG, TRUE},
      {"own rocket on tourist", -1, FALSE, TRUE, DMT_EXPLOSION, FALSE},
      {"own rocket on easy", 0, FALSE, TRUE, DMT_EXPLOSION, FALSE},
      {"own rocket on normal", 1, FALSE, TRUE, DMT_EXPLOSION, TRUE},
      {"own nuke on easy", 0, FALSE, TRUE, DMT_NUKE, FALSE},
      {"own knife on hard", 2, FALSE, TRUE, DMT_CLOSERANGE, FALSE},
      {"own chainsaw on hard", 2, FALSE, TRUE, DMT_CHAINSAW, FALSE},
      {"own bullet on easy", 0, FALSE, TRUE, DMT_BULLET, TRUE},
  };
  Arena(FLOAT3D(0, 0, 0));
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strCase);
    SetSession(SessionSkillOffset, c.iSkill);
    pen->SetHealth(100.0f);
    // Without armour a hit that gets through has to show in the health.
    pen->m_fArmor = 0.0f;
    // Invulnerability is stored as the time it ends, so 0 means that it is already over.
    pen->m_tmInvulnerableUntil = c.bInvulnerable ? _pTimer->CurrentTick() + 10.0f : 0.0f;
    Hit(c.bSelf ? pen : nullptr, c.dmt, 10.0f);
    EXPECT_EQ(pen->GetHealth() < 100.0f, (bool)c.bHurts);
  }
}

TEST_F(PlayerDamageTest, TheSpawnShieldAndTheSessionFactorHoldDamageBack) {
  Arena(FLOAT3D(0, 0, 0));
  pen->SetHealth(100.0f);
  // While this property is 5 the player, which has just started, loses nothing; set to 0, it lets
  // the same hit through.
  _pNetwork->SetSessionPropertyFLOAT(132, 5.0f);
  Hit(nullptr, DMT_BULLET, 30.0f);
  EXPECT_EQ(pen->GetHealth(), 100.0f);
  _pNetwork->SetSessionPropertyFLOAT(132, 0.0f);
  _pNetwork->SetSessionPropertyFLOAT(SessionDamageToPlayersOffset, 0.5f);
  Hit(nullptr, DMT_BULLET, 30.0f);
  // The factor halves 30 to 15, and 100 - 15 = 85.
  EXPECT_NEAR(pen->GetHealth(), 85.0f, 1e-4f);
}

TEST_F(PlayerDamageTest, OppositeHitsWithinThreeTicksPushAsOneAndNeverWithNaN) {
  Arena(FLOAT3D(0, 0, 0));
  // Enough health to survive the four hits, since a death would disturb the velocities measured
  // here.
  pen->SetHealth(1000.0f);
  pen->ForceFullStop();
  // One hit, then a second in the same tick: the second push first takes back the first.
  Hit(nullptr, DMT_BULLET, 20.0f, FLOAT3D(1, 0, 0));
  const FLOAT fOne = pen->en_vCurrentTranslationAbsolute(1);
  EXPECT_GT(fOne, 0.0f);
  Hit(nullptr, DMT_BULLET, 20.0f, FLOAT3D(1, 0, 0));
  // The push grows with the square root of the summed damage: 40 instead of 20 gives 1.41 times
  // the speed, not twice.
  EXPECT_NEAR(pen->en_vCurrentTranslationAbsolute(1), fOne * std::sqrt(2.0f), 1e-3f);
  // An equal hit from the other side cancels the summed push: no direction is left, and nothing is NaN.
  pen->ForceFullStop();
  // Three ticks let the earlier hits drop out of the sum, so the next hit starts a new one.
  Tick();
  Tick();
  Tick();
  Hit(nullptr, DMT_BULLET, 20.0f, FLOAT3D(1, 0, 0));
  Hit(nullptr, DMT_BULLET, 20.0f, FLOAT3D(-1, 0, 0));
  const FLOAT3D v = pen->en_vCurrentTranslationAbsolute;
  // Opposite hits add up to a zero vector, and normalising that would divide by zero and spread
  // NaN into the movement.
  EXPECT_FALSE(std::isnan(v(1)) || std::isnan(v(2)) || std::isnan(v(3)));
  EXPECT_NEAR(v(1), 0.0f, 1e-3f);
}

// A hurt player watching a camera triggers its "OnBreak" target and keeps watching; without one it lets go.
TEST_F(PlayerDamageTest, AHurtPlayerBreaksTheCameraShotOrLetsItGo) {
  Arena(FLOAT3D(0, 0, 0), "entity \"Camera\"\n  name \"Cam\"\n  position 0 5 0\n  \"OnBreak\" = @Relay\nend\n"
                          "entity \"Marker\"\n  name \"Relay\"\nend\n"
                          "entity \"Camera\"\n  name \"Plain\"\n  position 0 5 0\nend\n");
  pen->SetHealth(100.0f);
  CCamera *penCamera = VX_AS(CCamera, wo.GetEntityWithName("Cam"));
  ASSERT_NE(penCamera, nullptr);
  // The camera names its target before that marker is declared, so this also makes sure the later
  // entity was linked.
  ASSERT_EQ(penCamera->m_penOnBreak, wo.GetEntityWithName("Relay"));
  pen->m_penActiveCamera = penCamera;
  Hit(nullptr, DMT_BULLET, 30.0f);
  EXPECT_EQ(pen->m_penActiveCamera, penCamera);
  pen->m_penActiveCamera = wo.GetEntityWithName("Plain");
  Hit(nullptr, DMT_BULLET, 30.0f);
  EXPECT_EQ(pen->m_penActiveCamera, nullptr);
}

TEST_F(PlayerDamageTest, DuringAnAutomaticActionHitsWearArmourOnly) {
  Arena(FLOAT3D(0, 0, 0), "entity \"Marker\"\n  name \"Action\"\nend\n");
  pen->SetHealth(100.0f);
  pen->m_fArmor = 60.0f;
  // Having a current action marker is what puts the player into an automatic action.
  pen->m_penCurrentActionMarker = wo.GetEntityWithName("Action");
  Hit(nullptr, DMT_BULLET, 30.0f);
  EXPECT_EQ(pen->GetHealth(), 100.0f);
  // Armour still pays its two thirds, 60 - 20 = 40, while the 10 that health would lose are
  // dropped.
  EXPECT_NEAR(pen->m_fArmor, 40.0f, 1e-4f);
}

TEST_F(PlayerDamageTest, ObituariesByKillerAndDamageType) {
  struct Case {
    int iKiller; // 0 none, 1 itself, 2 the other player, 3 a marker
    DamageType dmt;
    const char *strLine;
  };
  // The wording depends on the killer first and the damage type second. Types without a line of
  // their own fall back to a general one: burning by another player reads as killed, a bullet from
  // a marker as passed away.
  const Case acases[] = {
      {0, DMT_BULLET, "Tester^r is missing in action\n"},
      {1, DMT_EXPLOSION, "Tester^r blew himself away\n"},
      {1, DMT_DROWNING, "Tester^r drowned\n"},
      {1, DMT_SPIKES, "Tester^r fell into a spike-hole\n"},
      {1, DMT_BULLET, "Tester^r has committed suicide\n"},
      {2, DMT_TELEFRAG, "Other^r telefragged Tester^r\n"},
      {2, DMT_CHAINSAW, "Other^r cut Tester^r into pieces\n"},
      {2, DMT_BULLET, "Other^r poured lead into Tester^r\n"},
      {2, DMT_NUKE, "Other^r nuked Tester^r\n"},
      {2, DMT_BURNING, "Other^r killed Tester^r\n"},
      {3, DMT_SQUASHING, "Tester^r was squashed\n"},
      {3, DMT_ABYSS, "Tester^r went over the edge\n"},
      {3, DMT_HEAT, "Tester^r stood in the sun for too long\n"},
      {3, DMT_BULLET, "Tester^r passed away\n"},
  };
  TwoPlayerArena();
  // A marker serves as a killer that exists but is not a player.
  CEntity *penMarker = wo.CreateEntity_t(CPlacement3D(), CTFileName("Classes\\Marker.ecl"));
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strLine);
    CEntity *apenKillers[] = {nullptr, pen, Other(), penMarker};
    // The death event is built by hand and printed directly, so nobody dies and the same player
    // serves for the whole table.
    EDeath eDeath;
    eDeath.eLastDamage.penInflictor = apenKillers[c.iKiller];
    eDeath.eLastDamage.dmtType = c.dmt;
    // The log is compared as a whole, so lines of the previous case must be gone.
    _pConsole->Clear();
    PrintDeathMessage(pen, eDeath);
    EXPECT_STREQ(_pConsole->con_strLog.c_str(), c.strLine);
  }
}

// A frag game counts the victim's death whoever killed it; the killer earns the victim's worth, a suicide
// costs it.
TEST_F(PlayerDamageTest, FragScoringAndTheDeathCount) {
  TwoPlayerArena();
  // What the victim is worth to its killer, in points.
  pen->m_iMana = 300;
  pen->SetHealth(10.0f);
  _pConsole->Clear();
  Hit(Other(), DMT_BULLET, 100.0f);
  Ticks(2);
  EXPECT_EQ(_pConsole->CountLinesWith("Other^r poured lead into Tester^r"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("  Other^r: +300 points"), 1);
  EXPECT_EQ(Other()->m_statsLevel.iScore, 300);
  EXPECT_EQ(Other()->m_statsGame.iKills, 1);
  EXPECT_EQ(pen->m_statsLevel.iDeaths, 1);
  EXPECT_EQ(pen->m_statsGame.iDeaths, 1);

  // A suicide, with the frag count shown instead of points.
  Other()->m_iMana = 50;
  Other()->SetHealth(10.0f);
  SetSession(SessionFragScoringOffset, TRUE);
  _pConsole->Clear();
  // No client drives the other player: it takes damage only while it counts as connected.
  Other()->SetConnected();
  // Hit strikes the first player, so the other one is damaged directly, at its own place 8 m to
  // the side.
  Other()->InflictDirectDamage(Other(), Other(), DMT_BULLET, 100.0f, FLOAT3D(8, 1, 0), FLOAT3D(0, 0, -1));
  wo.HandleSentEvents();
  EXPECT_EQ(_pConsole->CountLinesWith("Other^r has committed suicide"), 1);
  EXPECT_EQ(_pConsole->CountLinesWith("points"), 0);
  // The suicide takes the victim's worth from its own score: 300 - 50 = 250.
  EXPECT_EQ(Other()->m_statsLevel.iScore, 250);
  // The frag earned above is taken back as well: 1 - 1 = 0.
  EXPECT_EQ(Other()->m_statsGame.iKills, 0);
  EXPECT_EQ(Other()->m_statsLevel.iDeaths, 1);
}

TEST_F(PlayerDamageTest, ASinglePlayerDeathPrintsNoObituary) {
  Arena(FLOAT3D(0, 0, 0));
  SetSession(SessionSoloOffset, TRUE);
  pen->SetHealth(10.0f);
  _pConsole->Clear();
  Hit(nullptr, DMT_BULLET, 100.0f);
  Ticks(2);
  // Shows that the player really died; otherwise the missing obituary would prove nothing.
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_EQ(_pConsole->CountLinesWith("missing in action"), 0);
  EXPECT_EQ(pen->m_statsLevel.iDeaths, 0);
}

TEST_F(PlayerDamageTest, ADeadPlayerRespawnsAtItsMarkerWithTheMarkersHealth) {
  Arena(FLOAT3D(0, 0, 0), "entity \"Player Marker\"\n  name \"Far\"\n  position 10 0 10\n  angles 90 0 0\n"
                          "  \"Health\" = 50\n  \"Shield\" = 25\n  \"Group\" = \"B\"\n  start\nend\n");
  SetSession(SessionCoopOffset, TRUE);
  SetSession(SessionCreditsOffset, -1);
  SetSession(SessionSkillOffset, 1);
  // Matches the group of the marker named Far, so that the respawn chooses it over the arena's own
  // start.
  pen->m_strLinkGroup = "B";
  pen->SetHealth(10.0f);
  Hit(nullptr, DMT_BULLET, 100.0f);
  Ticks(2);
  EXPECT_FALSE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_EQ(Plays("Sounds\\Player\\Death.wav"), 1);
  EXPECT_NE(pen->m_penViewEntity, nullptr);
  EXPECT_EQ(pen->m_iViewKind, PVT_DEATHVIEW);
  // Not before 1.2 s, then with fire released once and clicked.
  Idle(1.0f);
  EXPECT_EQ(pen->m_iRespawnState, 0);
  Idle(0.3f);
  // By now more than 1.2 s have passed with fire up, so the state has moved on to where a press
  // respawns.
  EXPECT_EQ(pen->m_iRespawnState, 2);
  Tick(FLOAT3D(0, 0, 0), ButtonFire);
  // The rebirth takes some ticks after the press before the player is alive and placed.
  Ticks(3);
  EXPECT_TRUE(pen->GetFlags() & ENF_ALIVE);
  // Its group's marker would top the health up; a reborn player takes the marker's health instead.
  EXPECT_NEAR(pen->GetHealth(), 50.0f, 1e-4f);
  EXPECT_NEAR(pen->m_fArmor, 25.0f, 1e-4f);
  // A cooperative player stands on the grid around the marker, turned with it: slot 0 is 3 m off each way.
  const FLOAT3D vOffset(-3.0f, 0.1f, -3.0f);
  // A heading of 90 degrees maps x to the old z and z to the negated old x, so (-3, -3) becomes
  // (-3, 3). Added to the marker at (10, 10), that puts the player at x = 7 and z = 13.
  const FLOAT3D vTurned(vOffset(3), vOffset(2), -vOffset(1));
  EXPECT_NEAR(Pos()(1), 10.0f + vTurned(1), 0.05f);
  EXPECT_NEAR(Pos()(3), 10.0f + vTurned(3), 0.05f);
  EXPECT_NEAR(pen->GetPlacement().pl_OrientationAngle(1), 90.0f, 1e-3f);
}

TEST_F(PlayerDamageTest, ARespawnInPlaceKeepsTheWeaponsAtFullHealthWithoutArmour) {
  TwoPlayerArena();
  SetSession(SessionCoopOffset, TRUE);
  SetSession(SessionCreditsOffset, -1);
  SetSession(SessionSkillOffset, 1);
  SetSession(SessionRespawnWhereDiedOffset, TRUE);
  SetSession(SessionTeamDamageOffset, TRUE);
  // Weapon numbers start at 1 and bits at 0, hence the minus one. The added sniper rifle shows
  // later whether the weapons survived the death.
  pen->GetPlayerWeapons()->m_iAvailableWeapons |= 1 << (WEAPON_SNIPER - 1);
  // Walk off the marker, then die there.
  Ticks(20, FLOAT3D(0, 0, -5));
  const FLOAT3D vDied = Pos();
  pen->m_fArmor = 40.0f;
  pen->SetHealth(5.0f);
  pen->m_fArmor = 0.0f;
  Hit(Other(), DMT_BULLET, 100.0f);
  Ticks(2);
  // Death sets this flag when the player is to come back in place; without it the position check
  // below would be pointless.
  ASSERT_TRUE(pen->m_ulPlayerFlags & PLF_RESPAWNWHEREDIED);
  Idle(1.3f);
  Tick(FLOAT3D(0, 0, 0), ButtonFire);
  Ticks(3);
  EXPECT_TRUE(pen->GetFlags() & ENF_ALIVE);
  EXPECT_EQ(pen->GetHealth(), 100.0f);
  EXPECT_EQ(pen->m_fArmor, 0.0f);
  EXPECT_NEAR((Pos() - vDied).Length(), 0.0f, 0.1f);
  EXPECT_TRUE(pen->GetPlayerWeapons()->m_iAvailableWeapons & (1 << (WEAPON_SNIPER - 1)));
}

TEST_F(PlayerDamageTest, TheWoundSoundGrowsWithTheDamageTakenLately) {
  struct Case {
    FLOAT fDamage;
    BOOL bDiving;
    const char *strSound;
  };
  // The damage picks one of three strengths, but a diving player gets the water sound even for the
  // 30 that would otherwise be strong.
  const Case acases[] = {
      {3.0f, FALSE, "Sounds\\Player\\WoundWeak.wav"},
      {10.0f, FALSE, "Sounds\\Player\\WoundMedium.wav"},
      {30.0f, FALSE, "Sounds\\Player\\WoundStrong.wav"},
      {30.0f, TRUE, "Sounds\\Player\\WoundWater.wav"},
  };
  Arena(FLOAT3D(0, 0, 0));
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strSound);
    pen->SetHealth(1000.0f);
    // Wound strength builds up over successive hits, so without the reset an earlier case would
    // push a later one into a stronger sound.
    pen->m_fWoundStrength = 0.0f;
    // Puts the last wound sound far enough back that the one-second silence does not swallow the
    // first hit.
    pen->m_tmWoundSound = -10.0f;
    pen->m_psPosture = c.bDiving ? PlayerStateDive : PlayerStateStand;
    _pSound->ClearRecords();
    Hit(nullptr, DMT_BULLET, c.fDamage);
    EXPECT_EQ(Plays(c.strSound), 1);
    // Another hit within a second stays silent.
    Hit(nullptr, DMT_BULLET, c.fDamage);
    EXPECT_EQ(Plays(c.strSound), 1);
  }
}

TEST_F(PlayerDamageTest, ABigBlastBlowsTheDeadUpIntoFruitOrFlesh) {
  struct Case {
    INDEX iBloodKind;
    const char *strFolder;
  };
  const Case acases[] = {{3, "Fruits"}, {2, "Flesh"}};
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strFolder);
    // Removes the previous round's player and debris, which would otherwise be counted again
    // below.
    wo.Clear();
    _pSound->ClearRecords();
    Arena(FLOAT3D(0, 0, 0));
    SetSession(SessionBlowUpsOffset, TRUE);
    SetSession(SessionBloodKindOffset, c.iBloodKind);
    pen->SetHealth(10.0f);
    // 200 damage against 10 health is far more than is needed to kill, which is what makes this a
    // blow-up and not an ordinary death.
    Hit(nullptr, DMT_EXPLOSION, 200.0f, FLOAT3D(0, 0, -1));
    EXPECT_EQ(Plays("SoundsZT\\Player\\BlowUp.wav"), 1);
    // An editor model is not drawn during play, so the body disappears and the pieces take its
    // place.
    EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
    INDEX ctPieces = 0;
    for (CEntity *penDebris : wo.wo_apenEntities) {
      // Destroyed entities can still be in the world's list, so they are skipped in the count.
      if (!CEntity::IsOfClass(penDebris, "Debris") || penDebris->IsDestroyed()) continue;
      ctPieces++;
      const std::string strModel = penDebris->GetModelObject()->GetData()->GetName().c_str();
      EXPECT_NE(strModel.find(c.strFolder), std::string::npos) << strModel;
    }
    EXPECT_EQ(ctPieces, 4);
  }
}

TEST_F(PlayerDamageTest, ADeathOnTheFloorLeavesAGrowingStain) {
  // Away from the origin, where the last stain is taken to lie before the first; with red blood.
  Arena(FLOAT3D(5, 0, 5));
  SetSession(SessionBloodKindOffset, 2);
  pen->SetHealth(10.0f);
  Hit(nullptr, DMT_BULLET, 20.0f);
  INDEX ctStains = 0;
  for (CEntity *penEffect : wo.wo_apenEntities) {
    if (CEntity::IsOfClass(penEffect, "BasicEffect") &&
        static_cast<CBasicEffect *>(penEffect)->m_betType == BET_BLOODSTAINGROW) {
      ctStains++;
      // The stain has to lie on the floor at height 0, not at the height where the bullet struck.
      EXPECT_NEAR(penEffect->GetPlacement().pl_PositionVector(2), 0.0f, 0.05f);
    }
  }
  EXPECT_EQ(ctStains, 1);
}

TEST(PlayerCapsTest, CapsAndTheDifficultysNameFollowTheSkill) {
  // There is no fixture here to load the library, so the test does it before touching the session.
  EnsureLibraryLoaded();
  struct Case {
    INDEX iSkill;
    BOOL bZedova;
    FLOAT fMaxHealth;
    FLOAT fTopArmor;
    const char *strName;
  };
  // Skills below 1 get the higher caps, 200 and 300, and the others 100 and 200. The unknown skill
  // 7 is treated as normal, and the extra session flag changes the name of skill 3 but not its
  // caps.
  const Case acases[] = {
      {-1, FALSE, 200.0f, 300.0f, "Tourist"}, {0, FALSE, 200.0f, 300.0f, "Easy"},
      {1, FALSE, 100.0f, 200.0f, "Normal"},   {2, FALSE, 100.0f, 200.0f, "Hard"},
      {3, FALSE, 100.0f, 200.0f, "Gravix"},   {7, FALSE, 100.0f, 200.0f, "Normal"},
      {3, TRUE, 100.0f, 200.0f, "Zedova"},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strName);
    _pNetwork->SetSessionPropertyLONG(SessionSkillOffset, c.iSkill);
    _pNetwork->SetSessionPropertyLONG(SessionZedovaOffset, c.bZedova);
    EXPECT_EQ(MaxHealth(), c.fMaxHealth);
    EXPECT_EQ(MaxArmor(), c.fMaxHealth);
    // The top values lie 100 above the normal maximum in both groups, and health and armour share
    // them.
    EXPECT_EQ(TopHealth(), c.fTopArmor);
    EXPECT_EQ(TopArmor(), c.fTopArmor);
    EXPECT_STREQ(PlayerDifficultyName().c_str(), c.strName);
  }
  // The session is shared by the whole test program, so the skill set last must not leak into
  // later tests.
  _pNetwork->ResetSession();
}
