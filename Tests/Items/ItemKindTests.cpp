// The kinds of the health, armour and power-up items, one table each: what each gives, its respawn wait and
// description, its size, its sparkles, its pick-up sound and feedback, and its row of the world statistics.
#include "ItemFixture.h"
#include "Support/ParticleFixture.h"
#include "particles/Particles.h"

#include <Engine/Graphics/Particles.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

#include <functional>

namespace {

using namespace ItemTestClasses;

// The particle calls a drawing makes, at the same time and mip factor.
std::vector<CParticleCall> CallsOf(const std::function<void()> &fnDraw) {
  _pTimer->tm_CurrentTick = 1.25f;
  _pTimer->tm_fLerpFactor = 1.0f;
  Particle_SetMipFactor(2.0f);
  _aprcParticleCalls.clear();
  fnDraw();
  std::vector<CParticleCall> apc = _aprcParticleCalls;
  _aprcParticleCalls.clear();
  return apc;
}

// What a kind's row of the tables below says of an item.
struct Kind {
  INDEX iType;
  FLOAT fValue;
  BOOL bOverTop;
  FLOAT fRespawn;
  const char *strDescription;
  FLOAT fStretch;
  std::function<void(CEntity *)> fnSparkles;
  const char *strSound;
  const char *strFeedback;
  const char *strStatistics;
  INDEX ctAmount;
  FLOAT fWorth;
  // Keys and messages sparkle in every game mode.
  bool bEveryGameMode = false;
};

class ItemKindTest : public ItemTest {
protected:
  // Starts an item of the kind (with the designer's "Respawn Time" when given), checks it against the row,
  // then lets a player take it.
  void CheckKind(const char *strClassFile, const Kind &k,
                 const std::function<void(CItem *, INDEX)> &fnSetType,
                 const std::function<std::pair<FLOAT, BOOL>(CItem *)> &fnOffer) {
    SCOPED_TRACE(k.strDescription);
    for (const FLOAT fRespawnTime : {0.0f, 7.0f}) {
      CItem *pen = NewItem<CItem>(strClassFile);
      fnSetType(pen, k.iType);
      pen->m_fCustomRespawnTime = fRespawnTime;
      Start(pen);
      EXPECT_EQ(pen->m_fRespawnTime, fRespawnTime > 0.0f ? fRespawnTime : k.fRespawn);
      if (fRespawnTime > 0.0f) {
        wo.Clear();
        continue;
      }
      EXPECT_EQ(pen->m_strDescription, k.strDescription);
      ASSERT_NE(pen->ItemModel(), nullptr);
      EXPECT_EQ(pen->ItemModel()->GetStretch(), FLOAT3D(k.fStretch, k.fStretch, k.fStretch));
      const std::pair<FLOAT, BOOL> offer = fnOffer(pen);
      EXPECT_EQ(offer.first, k.fValue);
      EXPECT_EQ(offer.second, k.bOverTop);
      const std::vector<CParticleCall> apcItem = CallsOf([&] { pen->RenderParticles(); });
      EXPECT_FALSE(apcItem.empty());
      EXPECT_TRUE(SameParticleCalls(apcItem, CallsOf([&] { k.fnSparkles(pen); })));
      // A session in another game mode draws no sparkles, but of keys and messages.
      SetSession(SessionPlayModeOffset, 1);
      EXPECT_EQ(CallsOf([&] { pen->RenderParticles(); }).empty(), !k.bEveryGameMode);
      SetSession(SessionPlayModeOffset, 0);
      CEntityStat es;
      EXPECT_TRUE(pen->FillEntityStatistics(&es));
      EXPECT_EQ(es.es_strName, k.strStatistics);
      EXPECT_EQ(es.es_ctCount, 1);
      EXPECT_EQ(es.es_ctAmmount, k.ctAmount);
      EXPECT_EQ(es.es_fValue, k.fWorth);
      EXPECT_EQ(es.es_iScore, 0);
      _pSound->ClearRecords();
      _pHaptics->Clear();
      CItemTaker *penTaker = NewTaker(0);
      Touch(pen, penTaker);
      ASSERT_EQ(penTaker->m_ctTaken, 1);
      EXPECT_EQ(Plays(k.strSound), 1);
      if (*k.strFeedback != 0) {
        EXPECT_EQ(Feedback(k.strFeedback), 1);
      } else {
        EXPECT_TRUE(_pHaptics->hap_ahrRecords.empty());
      }
      wo.Clear();
    }
  }
};

TEST_F(ItemKindTest, HealthKinds) {
  auto stars = [](FLOAT fSize, FLOAT fHeight, INDEX ct) {
    return [=](CEntity *pen) { Particles_Stardust(pen, fSize, fHeight, PT_STAR08, ct); };
  };
  const Kind akinds[] = {
      {HIT_PILL, 1, TRUE, 10, "Pill - H:1  T:10", 0.75f, stars(0.675f, 0.525f, 32),
       "Sounds\\Items\\HealthPill.wav", "PU_HealthPill", "Health pill", 1, 1},
      {HIT_SMALL, 10, FALSE, 10, "Small - H:10  T:10", 0.75f, stars(0.75f, 0.5625f, 128),
       "Sounds\\Items\\HealthSmall.wav", "PU_HealthSmall", "Health small", 10, 10},
      {HIT_MEDIUM, 25, FALSE, 25, "Medium - H:25  T:25", 1.125f, stars(0.75f, 0.5625f, 128),
       "Sounds\\Items\\HealthMedium.wav", "PU_HealthMedium", "Health medium", 25, 25},
      {HIT_LARGE, 50, FALSE, 60, "Large - H:50  T:60", 0.9f, stars(1.5f, 0.75f, 192),
       "Sounds\\Items\\HealthLarge.wav", "PU_HealthLarge", "Health large", 50, 50},
      {HIT_SUPER, 100, TRUE, 120, "Super - H:100  T:120", 0.75f, stars(1.725f, 1.125f, 320),
       "Sounds\\Items\\HealthSuper.wav", "PU_HealthSuper", "Health super", 100, 100},
  };
  for (const Kind &k : akinds) {
    CheckKind(
        "Classes\\HealthItem.ecl", k,
        [](CItem *pen, INDEX i) { static_cast<CHealthItem *>(pen)->m_EhitType = (HealthItemType)i; },
        [](CItem *pen) {
          return std::make_pair(pen->m_fValue, static_cast<CHealthItem *>(pen)->m_bOverTopHealth);
        });
  }
}

TEST_F(ItemKindTest, ArmorKinds) {
  auto sparks = [](FLOAT fSize, FLOAT fHeight, INDEX ct) {
    return [=](CEntity *pen) { Particles_Emanate(pen, fSize, fHeight, PT_STAR04, ct, 7.0f); };
  };
  const Kind akinds[] = {
      {ARIT_SHARD, 1, TRUE, 10, "Shard - H:1  T:10", 0.5625f, sparks(0.5625f, 0.5625f, 8),
       "Sounds\\Items\\ArmourShard.wav", "PU_ArmourShard", "Armor shard", 1, 2},
      {ARIT_SMALL, 25, FALSE, 10, "Small - H:25  T:10", 2, sparks(0.75f, 0.75f, 32),
       "Sounds\\Items\\ArmourSmall.wav", "PU_ArmourSmall", "Armor small", 25, 50},
      {ARIT_MEDIUM, 50, FALSE, 25, "Medium - H:50  T:25", 2, sparks(1.125f, 1.125f, 64),
       "Sounds\\Items\\ArmourMedium.wav", "PU_ArmourMedium", "Armor medium", 50, 100},
      {ARIT_STRONG, 100, FALSE, 60, "Strong - H:100  T:60", 2.5f, sparks(1.5f, 0.9375f, 96),
       "Sounds\\Items\\ArmourStrong.wav", "PU_ArmourStrong", "Armor strong", 100, 200},
      {ARIT_SUPER, 200, TRUE, 120, "Super - H:200  T:120", 2.5f, sparks(1.875f, 1.125f, 128),
       "Sounds\\Items\\ArmourSuper.wav", "PU_ArmourSuper", "Armor super", 200, 400},
      {ARIT_HELM, 5, FALSE, 10, "Helm - H:5  T:10", 0.65625f, sparks(0.65625f, 0.65625f, 16),
       "SoundsZT\\Items\\ArmourHelm.wav", "PU_ArmourHelm", "Armor helm", 5, 10},
  };
  for (const Kind &k : akinds) {
    CheckKind(
        "Classes\\ArmorItem.ecl", k,
        [](CItem *pen, INDEX i) { static_cast<CArmorItem *>(pen)->m_EaitType = (ArmorItemType)i; },
        [](CItem *pen) {
          return std::make_pair(pen->m_fValue, static_cast<CArmorItem *>(pen)->m_bOverTopArmor);
        });
  }
}

// A power-up gives no value: the player takes its kind.
TEST_F(ItemKindTest, PowerUpKinds) {
  auto stars = [](FLOAT fSize, FLOAT fHeight, INDEX ct) {
    return [=](CEntity *pen) { Particles_Stardust(pen, fSize, fHeight, PT_STAR08, ct); };
  };
  const Kind akinds[] = {
      {PUIT_INVISIB, 0, FALSE, 40, "Invisibility", 0.75f, stars(1.5f, 0.75f, 320),
       "SoundsZT\\Items\\PowerUp.wav", "PU_Invulnerability", "PowerUp invisibility", 1, 0},
      {PUIT_INVULNER, 0, FALSE, 60, "Invulnerability", 0.75f, stars(1.5f, 0.75f, 192),
       "SoundsZT\\Items\\PowerUp.wav", "PU_Invulnerability", "PowerUp invulnerability", 1, 0},
      {PUIT_DAMAGE, 0, FALSE, 40, "GravixDamage", 0.75f, stars(0.75f, 0.5625f, 128),
       "SoundsZT\\Items\\PowerUp.wav", "PU_Invulnerability", "PowerUp gravix damage", 1, 0},
      {PUIT_SPEED, 0, FALSE, 40, "GravixSpeed", 0.75f, stars(0.75f, 0.5625f, 128),
       "SoundsZT\\Items\\PowerUp.wav", "PU_FastShoes", "PowerUp gravix speed", 1, 0},
      {PUIT_BOMB, 0, FALSE, 40, "Gravix Bomb!", 3,
       [](CEntity *pen) { Particles_Atomic(pen, 1.5f, 1.9f, PT_STAR05, 12); },
       "SoundsZT\\Items\\GravixBomb.wav", "PU_GravixBomb", "Gravix Bomb!", 1, 0},
  };
  for (const Kind &k : akinds) {
    CheckKind(
        "Classes\\PowerUpItem.ecl", k,
        [](CItem *pen, INDEX i) { static_cast<CPowerUpItem *>(pen)->m_puitType = (PowerUpItemType)i; },
        [](CItem *pen) { return std::make_pair(pen->m_fValue, FALSE); });
  }
}

// A weapon item gives no value; the obsolete kind is the laser. Every kind sparkles alike and counts once.
TEST_F(ItemKindTest, WeaponKinds) {
  auto atomic = [](CEntity *pen) { Particles_Atomic(pen, 1.5f, 1.5f, PT_STAR07, 12); };
  const char *strWeapon = "Sounds\\Items\\Weapon.wav";
  const struct {
    WeaponItemType wit;
    const char *strDescription;
    FLOAT fStretch;
    FLOAT fRespawn;
  } awk[] = {
      {WIT_COLT, "Colt", 4.5f, 10},
      {WIT_SINGLESHOTGUN, "Single Shotgun", 3.5f, 10},
      {WIT_DOUBLESHOTGUN, "Double Shotgun", 3, 10},
      {WIT_TOMMYGUN, "Tommygun", 3, 10},
      {WIT_MINIGUN, "Minigun", 1.75f, 10},
      {WIT_ROCKETLAUNCHER, "Rocket launcher", 2.5f, 10},
      {WIT_GRENADELAUNCHER, "Grenade launcher", 2.5f, 10},
      {WIT_SNIPER, "Sniper", 3, 10},
      {WIT_FLAMER, "Flamer", 2.5f, 10},
      {WIT_LASER, "Laser", 2.5f, 10},
      {WIT_CHAINSAW, "Chainsaw", 2, 10},
      {WIT_CANNON, "Cannon", 3, 30},
      {WIT_OBSOLETE, "Laser", 2.5f, 10},
  };
  for (const auto &wk : awk) {
    const Kind k{wk.wit,      0,      FALSE,     wk.fRespawn, wk.strDescription,
                 wk.fStretch, atomic, strWeapon, "PU_Weapon", wk.strDescription,
                 1,           1};
    CheckKind(
        "Classes\\WeaponItem.ecl", k,
        [](CItem *pen, INDEX i) { static_cast<CWeaponItem *>(pen)->m_EwitType = (WeaponItemType)i; },
        [](CItem *pen) { return std::make_pair(pen->m_fValue, FALSE); });
  }
}

// An ammunition item gives its kind's amount as the session's factor of 1 leaves it; the old packs play the
// default sound.
TEST_F(ItemKindTest, AmmoKinds) {
  auto spiral = [](FLOAT fSize, FLOAT fHeight, INDEX ct) {
    return [=](CEntity *pen) { Particles_Spiral(pen, fSize, fHeight, PT_STAR04, ct); };
  };
  const char *strAmmo = "Sounds\\Items\\Ammo.wav";
  const Kind akinds[] = {
      {AIT_SHELLS, 10, FALSE, 30, "Shells: 10", 0.75f, spiral(0.75f, 0.75f, 4), strAmmo, "PU_Ammo", "Shells",
       10, 700},
      {AIT_BULLETS, 50, FALSE, 30, "Bullets: 50", 0.75f, spiral(1.125f, 0.75f, 6), strAmmo, "PU_Ammo",
       "Bullets", 50, 500},
      {AIT_ROCKETS, 5, FALSE, 30, "Rockets: 5", 0.75f, spiral(1.125f, 0.9375f, 6), strAmmo, "PU_Ammo",
       "Rockets", 5, 750},
      {AIT_GRENADES, 5, FALSE, 30, "Grenades: 5", 0.75f, spiral(1.5f, 0.9375f, 6), strAmmo, "PU_Ammo",
       "Grenades", 5, 750},
      {AIT_ELECTRICITY, 50, FALSE, 30, "Electricity: 50", 0.75f, spiral(1.125f, 0.84375f, 6), strAmmo,
       "PU_Ammo", "Electricity", 50, 12500},
      {AIT_IRONBALLS, 4, FALSE, 30, "Iron balls: 4", 0.75f, spiral(1.5f, 0.9375f, 8), strAmmo, "PU_Ammo",
       "Ironballs", 4, 2800},
      {AIT_GRAVIXPACK, 1, FALSE, 30, "GravixPack: 1", 0.5f, spiral(1.5f, 1.25f, 10), "Sounds\\Default.wav",
       "PU_Ammo", "GravixPack", 1, 100000},
      {AIT_BACKPACK, 1, FALSE, 30, "BackPack: 1", 0.5f, spiral(1.5f, 1.25f, 10), "Sounds\\Default.wav",
       "PU_Ammo", "BackPack", 1, 100000},
      {AIT_NAPALM, 100, FALSE, 30, "Napalm: 100", 1.25f, spiral(1.5f, 1.25f, 10), strAmmo, "PU_Ammo",
       "Napalm", 100, 20000},
      {AIT_SNIPERBULLETS, 5, FALSE, 30, "Sniper bullets: 5", 1.25f, spiral(1.125f, 0.9375f, 6), strAmmo,
       "PU_Ammo", "Sniper bullets", 5, 1000},
  };
  for (const Kind &k : akinds) {
    CheckKind(
        "Classes\\AmmoItem.ecl", k,
        [](CItem *pen, INDEX i) { static_cast<CAmmoItem *>(pen)->m_EaitType = (AmmoItemType)i; },
        [](CItem *pen) { return std::make_pair(pen->m_fValue, FALSE); });
  }
}

TEST_F(ItemKindTest, KeyKinds) {
  auto stars = [](FLOAT fSize, FLOAT fHeight) {
    return [=](CEntity *pen) { Particles_Stardust(pen, fSize, fHeight, PT_STAR08, 64); };
  };
  const char *strKey = "Sounds\\Items\\Key.wav";
  for (INDEX i = 0; i < 16; i++) {
    const bool bSmall = i == KIT_BOOKOFWISDOM || i == KIT_HOLYGRAIL || i == KIT_CRYSTALSKULL;
    const std::function<void(CEntity *)> fnStars = i == KIT_JAGUARGOLD ? stars(2, 2)
                                                   : bSmall            ? stars(1, 0.5f)
                                                                       : stars(1.5f, 1.1f);
    const CTString strName = GetKeyName((KeyItemType)i);
    Kind k{i, 0, FALSE, 10, strName.c_str(), 1, fnStars, strKey, "PU_Key", strName.c_str(), 1, 1};
    k.bEveryGameMode = true;
    CheckKind(
        "Classes\\KeyItem.ecl", k,
        [](CItem *pen, INDEX i) { static_cast<CKeyItem *>(pen)->m_kitType = (KeyItemType)i; },
        [](CItem *pen) { return std::make_pair(pen->m_fValue, FALSE); });
  }
  EXPECT_EQ(GetKeyName((KeyItemType)-1), "unknown item");
  EXPECT_EQ(GetKeyName((KeyItemType)16), "unknown item");
}

TEST_F(ItemKindTest, MessageItem) {
  Kind k{0,
         0,
         FALSE,
         10,
         "",
         1,
         [](CEntity *pen) { Particles_Stardust(pen, 0.9f, 0.7f, PT_STAR08, 32); },
         "Sounds\\Items\\Key.wav",
         "",
         "Pergament",
         1,
         1};
  k.bEveryGameMode = true;
  CheckKind(
      "Classes\\MessageItem.ecl", k, [](CItem *, INDEX) {},
      [](CItem *pen) { return std::make_pair(pen->m_fValue, FALSE); });
}

// A kind the tables do not know leaves the item holder empty.
TEST_F(ItemKindTest, UnknownKindKeepsTheHolderAlone) {
  CHealthItem *pen = NewHealth((HealthItemType)7);
  Start(pen);
  EXPECT_EQ(pen->ItemModel(), nullptr);
  EXPECT_EQ(pen->m_fValue, 0.0f);
  EXPECT_TRUE(CallsOf([&] { pen->RenderParticles(); }).empty());
}

} // namespace
