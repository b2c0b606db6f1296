// The weapon holder's inventory: the spawn, the items the player hands on, mana, the queries.
#include "PlayerWeaponsFixture.h"

#include "items/ItemEvents.h"

#include <Engine/Base/Console.h>

#include <array>
#include <limits>

namespace {

using PlayerWeaponsInventoryTest = PlayerWeaponsFixture;

std::array<INDEX, 8> Maxima(const CPlayerWeapons &plw) {
  return {plw.m_iMaxBullets, plw.m_iMaxShells, plw.m_iMaxRockets,     plw.m_iMaxGrenades,
          plw.m_iMaxNapalm,  plw.m_iMaxCells,  plw.m_iMaxCannonballs, plw.m_iMaxSniperBullets};
}

TEST_F(PlayerWeaponsInventoryTest, SpawnScalesMaximaByTheSessionFactorRaisedToOne) {
  struct Case {
    FLOAT fFactor;
    std::array<INDEX, 8> aiMaxima;
  } aCases[] = {
      {0.5f, {500, 100, 50, 50, 500, 400, 30, 50}},
      {1.0f, {500, 100, 50, 50, 500, 400, 30, 50}},
      {3.0f, {999, 300, 150, 150, 999, 999, 90, 150}},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.fFactor);
    sp.sp_fAmmoFactor = c.fFactor;
    pen->InitializeWeapons(0, 0, 0, 0.0f);
    EXPECT_EQ(Maxima(*pen), c.aiMaxima);
  }
}

TEST_F(PlayerWeaponsInventoryTest, SpawnGivesWeaponsWithTheirAmmunitionAndHoldsTheBestAtOnce) {
  pen->ClearWeapons();
  pen->InitializeWeapons(0x10, 0, 0, 0.0f);
  EXPECT_EQ(pen->m_iAvailableWeapons, 0x13);
  EXPECT_EQ(pen->m_iShells, 20);
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_DOUBLESHOTGUN);
  EXPECT_EQ(pen->m_iWantedWeapon, WEAPON_DOUBLESHOTGUN);
  EXPECT_FALSE(pen->m_bChangeWeapon);
  EXPECT_EQ(pen->m_moWeapon.GetName(), CTFileName("Models\\Weapons\\DoubleShotgun\\DoubleShotgun.mdl"));
  // Shells bring 70 mana a unit, a tenth of it counted.
  EXPECT_EQ(penPlayer->m_iMana, 140);

  // A ratio of the maximum gives more than the default; bits above the cannon are dropped; the knife and colt
  // stay whatever the take mask says.
  pen->InitializeWeapons(0x40 | 0x10000, 0x3, 0, 0.5f);
  EXPECT_EQ(pen->m_iAvailableWeapons, 0x53);
  EXPECT_EQ(pen->m_iBullets, 250);
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_MINIGUN);

  // The take-ammunition mask empties its kinds; 0x40 names none.
  pen->InitializeWeapons(0, 0, 0x1 | 0x40, 0.0f);
  EXPECT_EQ(pen->m_iBullets, 0);
  EXPECT_EQ(pen->m_iShells, 20);
  EXPECT_EQ(pen->m_iCurrentWeapon, WEAPON_DOUBLESHOTGUN);
}

TEST_F(PlayerWeaponsInventoryTest, AmmunitionIsRefusedAtItsMaximumAndTakenBelowIt) {
  _pConsole->Clear();
  pen->m_iShells = 95;
  EAmmoItem eShells;
  eShells.EaitType = AIT_SHELLS;
  eShells.iQuantity = 20;
  EXPECT_TRUE(pen->ReceiveAmmo(eShells));
  EXPECT_EQ(pen->m_iShells, 100);
  EXPECT_EQ(penPlayer->m_iMana, 140);
  EXPECT_STREQ(penPlayer->m_strPickupName.c_str(), "Shells");
  EXPECT_EQ(penPlayer->m_fPickupAmount, 20.0f);
  EXPECT_FALSE(pen->ReceiveAmmo(eShells));
  EXPECT_EQ(penPlayer->m_iMana, 140);

  EAmmoItem eRockets;
  eRockets.EaitType = AIT_ROCKETS;
  eRockets.iQuantity = 4;
  EXPECT_TRUE(pen->ReceiveAmmo(eRockets));
  EXPECT_EQ(penPlayer->m_iMana, 200);

  // Unlimited ammunition takes every item and changes nothing.
  sp.sp_bUnlimitedAmmo = TRUE;
  EXPECT_TRUE(pen->ReceiveAmmo(eRockets));
  EXPECT_EQ(pen->m_iRockets, 4);
  INDEX iCount = 5;
  pen->DecrementAmmo(iCount, 1);
  EXPECT_EQ(iCount, 5);
}

// The back pack's ten million mana a pickup saturates instead of wrapping round.
TEST_F(PlayerWeaponsInventoryTest, BackPackManaSaturates) {
  EAmmoItem ePack;
  ePack.EaitType = AIT_BACKPACK;
  // Packs scale by the session's factor as it stands.
  sp.sp_fAmmoFactor = 1.0f;
  penPlayer->m_iMana = std::numeric_limits<INDEX>::max() - 5;
  EXPECT_TRUE(pen->ReceiveAmmo(ePack));
  EXPECT_EQ(penPlayer->m_iMana, std::numeric_limits<INDEX>::max());
  EXPECT_EQ(pen->m_iShells, 20);
  EXPECT_EQ(pen->m_iBullets, 200);
  EXPECT_EQ(pen->m_iRockets, 5);
}

TEST_F(PlayerWeaponsInventoryTest, PacksAreRefusedWhenNothingFitsAndListWhatTheyHold) {
  pen->m_iSniperBullets = pen->m_iMaxSniperBullets;
  EAmmoPackItem eFull;
  eFull.iSniperBullets = 5;
  EXPECT_FALSE(pen->ReceivePackAmmo(eFull));

  _pConsole->Clear();
  EAmmoPackItem eTwo;
  eTwo.iShells = 10;
  eTwo.iBullets = 50;
  EXPECT_TRUE(pen->ReceivePackAmmo(eTwo));
  EXPECT_STREQ(penPlayer->m_strPickupName.c_str(), " 10 Shells, 50 Bullets");
  EXPECT_EQ(penPlayer->m_iMana, 0);

  _pConsole->Clear();
  EAmmoPackItem eFive;
  eFive.iShells = eFive.iBullets = eFive.iRockets = eFive.iGrenades = eFive.iNapalm = 1;
  EXPECT_TRUE(pen->ReceivePackAmmo(eFive));
  EXPECT_STREQ(penPlayer->m_strPickupName.c_str(), "Ammo pack");
}

TEST_F(PlayerWeaponsInventoryTest, WeaponItemsWhileCarried) {
  pen->InitializeWeapons(0, 0, 0, 0.0f);
  _pConsole->Clear();
  EWeaponItem eColt;
  eColt.iWeapon = WIT_COLT;
  // A colt taken with the colt in hand is the second one: new, so mode 0 switches to it.
  EXPECT_TRUE(pen->ReceiveWeapon(eColt));
  EXPECT_TRUE(pen->m_iAvailableWeapons & 0x4);
  EXPECT_EQ(pen->m_iWantedWeapon, WEAPON_DOUBLECOLT);
  EXPECT_TRUE(pen->m_bChangeWeapon);
  EXPECT_STREQ(penPlayer->m_strPickupName.c_str(), "Shofield .45 w/ TMAR");
  // A further colt adds nothing new and does not switch.
  pen->m_bChangeWeapon = FALSE;
  pen->m_iWantedWeapon = WEAPON_COLT;
  EXPECT_TRUE(pen->ReceiveWeapon(eColt));
  EXPECT_FALSE(pen->m_bChangeWeapon);

  // A grenade launcher brings 5 grenades and 50 mana each time it is taken.
  EWeaponItem eLauncher;
  eLauncher.iWeapon = WIT_GRENADELAUNCHER;
  const INDEX iMana = penPlayer->m_iMana;
  pen->ReceiveWeapon(eLauncher);
  pen->ReceiveWeapon(eLauncher);
  EXPECT_EQ(pen->m_iGrenades, 10);
  EXPECT_EQ(penPlayer->m_iMana, iMana + 100);
  // Kinds outside the table set no bit.
  EWeaponItem eBad;
  eBad.iWeapon = 40;
  EXPECT_TRUE(pen->ReceiveWeapon(eBad));
  EXPECT_EQ(pen->m_iAvailableWeapons & ~0x3fff, 0);
}

TEST_F(PlayerWeaponsInventoryTest, AmmunitionDecidesWhatCanFire) {
  pen->CheatGiveAll();
  EXPECT_EQ(pen->m_iAvailableWeapons, 0x3fff);
  EXPECT_EQ(pen->m_iCannonballs, pen->m_iMaxCannonballs);
  pen->m_iShells = 1;
  EXPECT_TRUE(pen->HasAmmo(WEAPON_SINGLESHOTGUN));
  EXPECT_FALSE(pen->HasAmmo(WEAPON_DOUBLESHOTGUN));
  EXPECT_FALSE(pen->HasAmmo(WEAPON_LAST));
  EXPECT_FALSE(pen->WeaponSelectOk(WEAPON_DOUBLESHOTGUN));
  pen->ClearWeapons();
  EXPECT_EQ(pen->m_iAvailableWeapons, 0x3);
  EXPECT_EQ(pen->m_iShells, 0);
  EXPECT_FALSE(pen->WeaponSelectOk(WEAPON_MINIGUN));
}

} // namespace
