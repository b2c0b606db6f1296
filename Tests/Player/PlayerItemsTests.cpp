// What the player takes of items: health and armour to their caps, keys once, power-ups for their time, and
// the pick-up notice that sums items of a kind.
#include "Support/PlayerArena.h"
#include "items/ArmorItem.h"
#include "items/HealthItem.h"
#include "items/ItemEvents.h"
#include "items/KeyItem.h"
#include "items/MessageItem.h"
#include "items/PowerUpItem.h"

#include <Engine/Base/Console.h>

// Each test hands item events straight to the arena's player through ReceiveItem and checks both
// the answer and the fields it leaves behind. SetUp builds the arena at the origin once the base
// fixture is ready, and the four helpers fill one event each and pass back whether the player took
// it. The power-up and notice tests depend on time, so they move the clock on with Idle between
// pick-ups; skill and cooperative play are set by session offset before the calls they affect.
class PlayerItemsTest : public PlayerArenaTest {
protected:
  void SetUp() override {
    PlayerArenaTest::SetUp();
    Arena(FLOAT3D(0, 0, 0));
  }
  BOOL Health(FLOAT fValue, BOOL bOverTop = FALSE) {
    EHealth eHealth;
    eHealth.fHealth = fValue;
    eHealth.bOverTopHealth = bOverTop;
    return pen->ReceiveItem(eHealth);
  }
  BOOL Armor(FLOAT fValue, BOOL bOverTop = FALSE) {
    EArmor eArmor;
    eArmor.fArmor = fValue;
    eArmor.bOverTopArmor = bOverTop;
    return pen->ReceiveItem(eArmor);
  }
  BOOL Key(KeyItemType kit) {
    EKey eKey;
    eKey.kitType = kit;
    return pen->ReceiveItem(eKey);
  }
  // Takes a plain number, not the enumerator type, so that a test can also pass a value that must
  // be refused.
  BOOL PowerUp(INDEX iType) {
    EPowerUp ePowerUp;
    ePowerUp.puitType = (PowerUpItemType)iType;
    return pen->ReceiveItem(ePowerUp);
  }
};

TEST_F(PlayerItemsTest, HealthAndArmourAreTakenBelowTheirCapsAndRefusedAtThem) {
  struct Case {
    const char *strCase;
    INDEX iSkill;
    BOOL bArmor;
    FLOAT fBefore;
    FLOAT fValue;
    BOOL bOverTop;
    BOOL bTaken;
    FLOAT fAfter;
  };
  // The first row is the odd one: 99.5 counts as 100, so the point is refused and the stored 99.5
  // stays. The other taken rows end at the sum or the cap, so 90 + 25 is cut to 100.
  const Case acases[] = {
      {"a point short of 100 rounds up to it", 1, FALSE, 99.5f, 1.0f, FALSE, FALSE, 99.5f},
      {"99 takes one more", 1, FALSE, 99.0f, 1.0f, FALSE, TRUE, 100.0f},
      {"normal health stops at 100", 1, FALSE, 90.0f, 25.0f, FALSE, TRUE, 100.0f},
      {"easy health stops at 200", 0, FALSE, 190.0f, 50.0f, FALSE, TRUE, 200.0f},
      {"easy over-top health reaches 300", 0, FALSE, 290.0f, 50.0f, TRUE, TRUE, 300.0f},
      {"tourist caps as easy", -1, FALSE, 200.0f, 10.0f, FALSE, FALSE, 200.0f},
      {"normal armour at 100 is refused", 1, TRUE, 100.0f, 25.0f, FALSE, FALSE, 100.0f},
      {"over-top armour goes on to 200", 1, TRUE, 100.0f, 150.0f, TRUE, TRUE, 200.0f},
      {"hard armour below the cap", 2, TRUE, 10.0f, 25.0f, FALSE, TRUE, 35.0f},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strCase);
    SetSession(SessionSkillOffset, c.iSkill);
    if (c.bArmor) {
      pen->m_fArmor = c.fBefore;
    } else {
      pen->SetHealth(c.fBefore);
    }
    // Mana carries over from row to row, so only the gain is compared.
    const INDEX iMana = pen->m_iMana;
    EXPECT_EQ(c.bArmor ? Armor(c.fValue, c.bOverTop) : Health(c.fValue, c.bOverTop), c.bTaken);
    EXPECT_NEAR(c.bArmor ? pen->m_fArmor : pen->GetHealth(), c.fAfter, 1e-4f);
    // Mana rises by the item's full value even when the cap cuts the gain: 90 taking 25 ends at
    // 100, yet mana goes up by 25.
    EXPECT_EQ(pen->m_iMana - iMana, c.bTaken ? (INDEX)c.fValue : 0);
  }
}

TEST_F(PlayerItemsTest, KeysAreTakenOnceExceptThoseOnlyAnnounced) {
  EXPECT_TRUE(Key(KIT_CROSSSILVER));
  EXPECT_EQ(pen->m_ulHeldKeys, 1UL << KIT_CROSSSILVER);
  EXPECT_STREQ(pen->m_strPickupName.c_str(), "Silver cross");
  EXPECT_FALSE(Key(KIT_CROSSSILVER));
  // This key sets no bit, so nothing marks it as held and the third call succeeds like the first.
  for (INDEX i = 0; i < 3; i++)
    EXPECT_TRUE(Key(KIT_JAGUARGOLD));
  EXPECT_EQ(pen->m_ulHeldKeys, 1UL << KIT_CROSSSILVER);
  // No key while an automatic action runs; a cooperative game tells everyone of a key.
  pen->m_penCurrentActionMarker = pen;
  EXPECT_FALSE(Key(KIT_CRYSTALSKULL));
  EXPECT_FALSE(Key(KIT_TABLET));
  // The same crystal skull is offered again below, which also shows that the refusal did not
  // record it as held.
  pen->m_penCurrentActionMarker = nullptr;
  SetSession(SessionCoopOffset, TRUE);
  _pConsole->Clear();
  EXPECT_TRUE(Key(KIT_CRYSTALSKULL));
  EXPECT_EQ(_pConsole->CountLinesWith("^cFFFFFFTester^r - Crystal Skull^r"), 1);
  EXPECT_STREQ(GetKeyName((KeyItemType)16).c_str(), "unknown item");
}

TEST_F(PlayerItemsTest, PowerUpsRestartTheirTimeFromNow) {
  const TIME tmStart = _pTimer->CurrentTick();
  EXPECT_TRUE(PowerUp(PUIT_INVULNER));
  EXPECT_FLOAT_EQ(pen->m_tmInvulnerableUntil, tmStart + 30.0f);
  Idle(15.0f);
  EXPECT_TRUE(PowerUp(PUIT_INVULNER));
  // Taken again after 15 s, the time ends at 15 + 30 = 45 and not at 60: what was left of the
  // first is not added.
  EXPECT_FLOAT_EQ(pen->m_tmInvulnerableUntil, tmStart + 45.0f);
  EXPECT_TRUE(PowerUp(PUIT_INVISIB));
  EXPECT_TRUE(PowerUp(PUIT_DAMAGE));
  EXPECT_TRUE(PowerUp(PUIT_SPEED));
  const TIME tmNow = _pTimer->CurrentTick();
  EXPECT_FLOAT_EQ(pen->m_tmInvisibleUntil, tmNow + 30.0f);
  EXPECT_FLOAT_EQ(pen->m_tmDamageBoostUntil, tmNow + 40.0f);
  EXPECT_FLOAT_EQ(pen->m_tmSpeedBoostUntil, tmNow + 20.0f);
  // Bombs are counted, not timed, so repeated pick-ups add up.
  for (INDEX i = 0; i < 4; i++)
    EXPECT_TRUE(PowerUp(PUIT_BOMB));
  EXPECT_EQ(pen->m_iBombs, 4);
  EXPECT_FALSE(PowerUp(5));
}

TEST_F(PlayerItemsTest, NoticesOfOneKindAddUpWithinTwoSeconds) {
  // On skill 1 health stops at 100, and 10 + 3 x 25 = 85 stays below it, so no pick-up is refused
  // or cut.
  SetSession(SessionSkillOffset, 1);
  pen->SetHealth(10.0f);
  EXPECT_TRUE(Health(25.0f));
  Idle(1.0f);
  EXPECT_TRUE(Health(25.0f));
  EXPECT_STREQ(pen->m_strPickupName.c_str(), "Health");
  EXPECT_EQ(pen->m_fPickupAmount, 50.0f);
  EXPECT_EQ(pen->m_fPickupValue, 50.0f);
  Idle(3.0f);
  EXPECT_TRUE(Health(25.0f));
  EXPECT_EQ(pen->m_fPickupAmount, 25.0f);
  EXPECT_EQ(pen->m_fPickupValue, 25.0f);
  // Another kind starts its own notice.
  EXPECT_TRUE(Armor(5.0f));
  EXPECT_STREQ(pen->m_strPickupName.c_str(), "Armor");
  EXPECT_EQ(pen->m_fPickupAmount, 5.0f);
}

TEST_F(PlayerItemsTest, WeaponsAndAmmunitionGoToTheWeaponsAndMessagesAreAlwaysTaken) {
  EWeaponItem eWeapon;
  eWeapon.iWeapon = WIT_SNIPER;
  eWeapon.iAmmo = -1;
  EXPECT_TRUE(pen->ReceiveItem(eWeapon));
  // The weapons are a bit set in which each weapon has the bit of its number less one.
  EXPECT_TRUE(pen->GetPlayerWeapons()->m_iAvailableWeapons & (1 << (WEAPON_SNIPER - 1)));
  EMessageItem eMessage;
  eMessage.fnmMessage = CTFileName("Data\\Messages\\Information\\Papyrus.txt");
  EXPECT_TRUE(pen->ReceiveItem(eMessage));
  EXPECT_TRUE(pen->ReceiveItem(eMessage));
  EXPECT_STREQ(pen->m_strPickupName.c_str(), "Ancient papyrus");
  // An event that is no item gets FALSE.
  EXPECT_FALSE(pen->ReceiveItem(EVoid()));
}
