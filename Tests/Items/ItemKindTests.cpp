// The kinds of the items, a row each: what each gives, its respawn wait and description, its size, its
// sparkles, its pick-up sound and feedback, and its row of the world statistics. The health, armour, power-up
// and ammunition kinds stand in one table, a case per class.
#include "ItemFixture.h"
#include "Support/ParticleFixture.h"
#include "particles/Particles.h"

#include <Engine/Graphics/Particles.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Timer.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// The sparkles of the kinds: stardust, emanating sparks or a spiral of the size, height and count.
std::function<void(CEntity *)> Stars(FLOAT fSize, FLOAT fHeight, INDEX ct) {
  return [=](CEntity *pen) { Particles_Stardust(pen, fSize, fHeight, PT_STAR08, ct); };
}
std::function<void(CEntity *)> Sparks(FLOAT fSize, FLOAT fHeight, INDEX ct) {
  return [=](CEntity *pen) { Particles_Emanate(pen, fSize, fHeight, PT_STAR04, ct, 7.0f); };
}
std::function<void(CEntity *)> Spiral(FLOAT fSize, FLOAT fHeight, INDEX ct) {
  return [=](CEntity *pen) { Particles_Spiral(pen, fSize, fHeight, PT_STAR04, ct); };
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

// An item class of the kinds: its class file, how an item of it takes a kind, and what it offers (its value,
// and whether that goes over the top).
struct ItemClass {
  const char *strClassFile;
  std::function<void(CItem *, INDEX)> fnSetType;
  std::function<std::pair<FLOAT, BOOL>(CItem *)> fnOffer;
};

// The class whose kind is its type member; it offers its m_fValue, over the top where it has a member for it.
template <class Item, class Type>
ItemClass ClassOf(const char *strClassFile, Type Item::*pmType, BOOL Item::*pmOverTop = nullptr) {
  return {strClassFile, [pmType](CItem *pen, INDEX i) { static_cast<Item *>(pen)->*pmType = (Type)i; },
          [pmOverTop](CItem *pen) {
            return std::make_pair(pen->m_fValue,
                                  pmOverTop != nullptr ? static_cast<Item *>(pen)->*pmOverTop : BOOL(FALSE));
          }};
}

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
  void CheckKinds(const ItemClass &ic, const std::vector<Kind> &akinds) {
    for (const Kind &k : akinds)
      CheckKind(ic.strClassFile, k, ic.fnSetType, ic.fnOffer);
  }
};

// An ammunition kind: it waits 30 s to respawn, does not go over the top, counts its value as its amount, and
// plays the ammunition's sound unless another is given.
Kind AmmoKind(INDEX iType, FLOAT fValue, const char *strDescription, FLOAT fStretch,
              const std::function<void(CEntity *)> &fnSparkles, const char *strStatistics, FLOAT fWorth,
              const char *strSound = "Sounds\\Items\\Ammo.wav") {
  return {iType,     fValue,        FALSE,         30,    strDescription, fStretch, fnSparkles, strSound,
          "PU_Ammo", strStatistics, INDEX(fValue), fWorth};
}

// The item classes whose kinds stand in the table below, a case each.
enum class ItemTable { Health, Armor, PowerUp, Ammo };

ItemClass ClassOf(ItemTable it) {
  switch (it) {
  case ItemTable::Health:
    return ClassOf("Classes\\HealthItem.ecl", &CHealthItem::m_EhitType, &CHealthItem::m_bOverTopHealth);
  case ItemTable::Armor:
    return ClassOf("Classes\\ArmorItem.ecl", &CArmorItem::m_EaitType, &CArmorItem::m_bOverTopArmor);
  case ItemTable::PowerUp:
    return ClassOf("Classes\\PowerUpItem.ecl", &CPowerUpItem::m_puitType);
  case ItemTable::Ammo:
    return ClassOf("Classes\\AmmoItem.ecl", &CAmmoItem::m_EaitType);
  }
  return {};
}

// The kinds of the health, armour, power-up and ammunition items, in the order of their types.
std::vector<Kind> KindsOf(ItemTable it) {
  const struct {
    ItemTable it;
    Kind k;
  } arows[] = {
      {ItemTable::Health,
       {HIT_PILL, 1, TRUE, 10, "Pill - H:1  T:10", 0.75f, Stars(0.675f, 0.525f, 32),
        "Sounds\\Items\\HealthPill.wav", "PU_HealthPill", "Health pill", 1, 1}},
      {ItemTable::Health,
       {HIT_SMALL, 10, FALSE, 10, "Small - H:10  T:10", 0.75f, Stars(0.75f, 0.5625f, 128),
        "Sounds\\Items\\HealthSmall.wav", "PU_HealthSmall", "Health small", 10, 10}},
      {ItemTable::Health,
       {HIT_MEDIUM, 25, FALSE, 25, "Medium - H:25  T:25", 1.125f, Stars(0.75f, 0.5625f, 128),
        "Sounds\\Items\\HealthMedium.wav", "PU_HealthMedium", "Health medium", 25, 25}},
      {ItemTable::Health,
       {HIT_LARGE, 50, FALSE, 60, "Large - H:50  T:60", 0.9f, Stars(1.5f, 0.75f, 192),
        "Sounds\\Items\\HealthLarge.wav", "PU_HealthLarge", "Health large", 50, 50}},
      {ItemTable::Health,
       {HIT_SUPER, 100, TRUE, 120, "Super - H:100  T:120", 0.75f, Stars(1.725f, 1.125f, 320),
        "Sounds\\Items\\HealthSuper.wav", "PU_HealthSuper", "Health super", 100, 100}},
      {ItemTable::Armor,
       {ARIT_SHARD, 1, TRUE, 10, "Shard - H:1  T:10", 0.5625f, Sparks(0.5625f, 0.5625f, 8),
        "Sounds\\Items\\ArmourShard.wav", "PU_ArmourShard", "Armor shard", 1, 2}},
      {ItemTable::Armor,
       {ARIT_SMALL, 25, FALSE, 10, "Small - H:25  T:10", 2, Sparks(0.75f, 0.75f, 32),
        "Sounds\\Items\\ArmourSmall.wav", "PU_ArmourSmall", "Armor small", 25, 50}},
      {ItemTable::Armor,
       {ARIT_MEDIUM, 50, FALSE, 25, "Medium - H:50  T:25", 2, Sparks(1.125f, 1.125f, 64),
        "Sounds\\Items\\ArmourMedium.wav", "PU_ArmourMedium", "Armor medium", 50, 100}},
      {ItemTable::Armor,
       {ARIT_STRONG, 100, FALSE, 60, "Strong - H:100  T:60", 2.5f, Sparks(1.5f, 0.9375f, 96),
        "Sounds\\Items\\ArmourStrong.wav", "PU_ArmourStrong", "Armor strong", 100, 200}},
      {ItemTable::Armor,
       {ARIT_SUPER, 200, TRUE, 120, "Super - H:200  T:120", 2.5f, Sparks(1.875f, 1.125f, 128),
        "Sounds\\Items\\ArmourSuper.wav", "PU_ArmourSuper", "Armor super", 200, 400}},
      {ItemTable::Armor,
       {ARIT_HELM, 5, FALSE, 10, "Helm - H:5  T:10", 0.65625f, Sparks(0.65625f, 0.65625f, 16),
        "SoundsZT\\Items\\ArmourHelm.wav", "PU_ArmourHelm", "Armor helm", 5, 10}},
      // A power-up gives no value: the player takes its kind.
      {ItemTable::PowerUp,
       {PUIT_INVISIB, 0, FALSE, 40, "Invisibility", 0.75f, Stars(1.5f, 0.75f, 320),
        "SoundsZT\\Items\\PowerUp.wav", "PU_Invulnerability", "PowerUp invisibility", 1, 0}},
      {ItemTable::PowerUp,
       {PUIT_INVULNER, 0, FALSE, 60, "Invulnerability", 0.75f, Stars(1.5f, 0.75f, 192),
        "SoundsZT\\Items\\PowerUp.wav", "PU_Invulnerability", "PowerUp invulnerability", 1, 0}},
      {ItemTable::PowerUp,
       {PUIT_DAMAGE, 0, FALSE, 40, "GravixDamage", 0.75f, Stars(0.75f, 0.5625f, 128),
        "SoundsZT\\Items\\PowerUp.wav", "PU_Invulnerability", "PowerUp gravix damage", 1, 0}},
      {ItemTable::PowerUp,
       {PUIT_SPEED, 0, FALSE, 40, "GravixSpeed", 0.75f, Stars(0.75f, 0.5625f, 128),
        "SoundsZT\\Items\\PowerUp.wav", "PU_FastShoes", "PowerUp gravix speed", 1, 0}},
      {ItemTable::PowerUp,
       {PUIT_BOMB, 0, FALSE, 40, "Gravix Bomb!", 3,
        [](CEntity *pen) { Particles_Atomic(pen, 1.5f, 1.9f, PT_STAR05, 12); },
        "SoundsZT\\Items\\GravixBomb.wav", "PU_GravixBomb", "Gravix Bomb!", 1, 0}},
      // An ammunition item gives its kind's amount as the session's factor of 1 leaves it; the old packs
      // play the default sound.
      {ItemTable::Ammo,
       AmmoKind(AIT_SHELLS, 10, "Shells: 10", 0.75f, Spiral(0.75f, 0.75f, 4), "Shells", 700)},
      {ItemTable::Ammo,
       AmmoKind(AIT_BULLETS, 50, "Bullets: 50", 0.75f, Spiral(1.125f, 0.75f, 6), "Bullets", 500)},
      {ItemTable::Ammo,
       AmmoKind(AIT_ROCKETS, 5, "Rockets: 5", 0.75f, Spiral(1.125f, 0.9375f, 6), "Rockets", 750)},
      {ItemTable::Ammo,
       AmmoKind(AIT_GRENADES, 5, "Grenades: 5", 0.75f, Spiral(1.5f, 0.9375f, 6), "Grenades", 750)},
      {ItemTable::Ammo, AmmoKind(AIT_ELECTRICITY, 50, "Electricity: 50", 0.75f, Spiral(1.125f, 0.84375f, 6),
                                 "Electricity", 12500)},
      {ItemTable::Ammo,
       AmmoKind(AIT_IRONBALLS, 4, "Iron balls: 4", 0.75f, Spiral(1.5f, 0.9375f, 8), "Ironballs", 2800)},
      {ItemTable::Ammo, AmmoKind(AIT_GRAVIXPACK, 1, "GravixPack: 1", 0.5f, Spiral(1.5f, 1.25f, 10),
                                 "GravixPack", 100000, "Sounds\\Default.wav")},
      {ItemTable::Ammo, AmmoKind(AIT_BACKPACK, 1, "BackPack: 1", 0.5f, Spiral(1.5f, 1.25f, 10), "BackPack",
                                 100000, "Sounds\\Default.wav")},
      {ItemTable::Ammo,
       AmmoKind(AIT_NAPALM, 100, "Napalm: 100", 1.25f, Spiral(1.5f, 1.25f, 10), "Napalm", 20000)},
      {ItemTable::Ammo, AmmoKind(AIT_SNIPERBULLETS, 5, "Sniper bullets: 5", 1.25f, Spiral(1.125f, 0.9375f, 6),
                                 "Sniper bullets", 1000)},
  };
  std::vector<Kind> akinds;
  for (const auto &r : arows) {
    if (r.it == it) akinds.push_back(r.k);
  }
  return akinds;
}

class ItemKindTableTest : public ItemKindTest, public ::testing::WithParamInterface<ItemTable> {};

TEST_P(ItemKindTableTest, EveryKindOfTheClass) {
  CheckKinds(ClassOf(GetParam()), KindsOf(GetParam()));
}

const char *NameOf(ItemTable it) {
  const char *const astrNames[] = {"Health", "Armor", "PowerUp", "Ammo"};
  return astrNames[size_t(it)];
}
void PrintTo(ItemTable it, std::ostream *pos) {
  *pos << NameOf(it);
}
std::string CaseName(const ::testing::TestParamInfo<ItemTable> &info) {
  return NameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Items, ItemKindTableTest,
                         ::testing::Values(ItemTable::Health, ItemTable::Armor, ItemTable::PowerUp,
                                           ItemTable::Ammo),
                         CaseName);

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
  std::vector<Kind> akinds;
  for (const auto &wk : awk) {
    akinds.push_back({wk.wit, 0, FALSE, wk.fRespawn, wk.strDescription, wk.fStretch, atomic, strWeapon,
                      "PU_Weapon", wk.strDescription, 1, 1});
  }
  CheckKinds(ClassOf("Classes\\WeaponItem.ecl", &CWeaponItem::m_EwitType), akinds);
}

TEST_F(ItemKindTest, KeyKinds) {
  const char *strKey = "Sounds\\Items\\Key.wav";
  for (INDEX i = 0; i < 16; i++) {
    const bool bSmall = i == KIT_BOOKOFWISDOM || i == KIT_HOLYGRAIL || i == KIT_CRYSTALSKULL;
    const std::function<void(CEntity *)> fnStars = i == KIT_JAGUARGOLD ? Stars(2, 2, 64)
                                                   : bSmall            ? Stars(1, 0.5f, 64)
                                                                       : Stars(1.5f, 1.1f, 64);
    const CTString strName = GetKeyName((KeyItemType)i);
    Kind k{i, 0, FALSE, 10, strName.c_str(), 1, fnStars, strKey, "PU_Key", strName.c_str(), 1, 1};
    k.bEveryGameMode = true;
    CheckKinds(ClassOf("Classes\\KeyItem.ecl", &CKeyItem::m_kitType), {k});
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
