// The ammunition item's amount under the session's factor and in an infinite-ammunition session, its obsolete
// kinds; the pack's counts and its description; the key's size; the message's file name and the refusal of
// names from outside the data folder.
#include "ItemFixture.h"

#include <Engine/Base/Console.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/Haptics.h>

#include <cmath>
#include <limits>

namespace {

using namespace ItemTestClasses;

class ItemKindsTest : public ItemTest {
protected:
  CAmmoItem *NewAmmo(AmmoItemType ait) {
    CAmmoItem *pen = NewItem<CAmmoItem>("Classes\\AmmoItem.ecl");
    pen->m_EaitType = ait;
    return pen;
  }
};

// The amount is the kind's times the factor, up to the next whole unit; a factor past reason gives a defined
// amount. The description keeps the amount before the factor.
TEST_F(ItemKindsTest, AmmoFactorRoundsUpAndStaysDefined) {
  struct Case {
    FLOAT fFactor;
    INDEX iAmount;
  };
  const Case acases[] = {
      {1.5f, 8},
      {0.1f, 1},
      {1e30f, std::numeric_limits<INDEX>::max()},
      {std::numeric_limits<FLOAT>::infinity(), 0},
      {std::numeric_limits<FLOAT>::quiet_NaN(), 0},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.fFactor);
    SetSessionFloat(SessionAmmoFactorOffset, c.fFactor);
    CAmmoItem *pen = NewAmmo(AIT_ROCKETS);
    Start(pen);
    EXPECT_EQ(pen->m_strDescription, "Rockets: 5");
    CItemTaker *penTaker = NewTaker(0);
    Touch(pen, penTaker);
    EXPECT_EQ(penTaker->m_iLastAmmo, c.iAmount);
    CEntityStat es;
    pen->FillEntityStatistics(&es);
    EXPECT_EQ(es.es_ctAmmount, c.iAmount);
    wo.Clear();
  }
}

// With ammunition that never runs out, ammunition and packs go at the start unless level logic needs them.
TEST_F(ItemKindsTest, InfiniteAmmunitionRemovesItemsWithoutTarget) {
  SetSession(SessionUnlimitedAmmoOffset, 1);
  for (const char *strClassFile : {"Classes\\AmmoItem.ecl", "Classes\\AmmoPack.ecl"}) {
    for (const bool bTarget : {false, true}) {
      SCOPED_TRACE(std::string(strClassFile) + (bTarget ? " with a target" : ""));
      CItem *pen = NewItem<CItem>(strClassFile);
      const CEntityPointer penHeld = pen;
      if (bTarget) pen->m_penTarget = NewTarget();
      Start(pen);
      EXPECT_EQ(pen->IsDestroyed(), !bTarget);
      wo.Clear();
    }
  }
}

// The obsolete kind becomes shells at the start; the old packs, when taken, say that they should be replaced.
TEST_F(ItemKindsTest, ObsoleteAmmoKinds) {
  CAmmoItem *penObsolete = NewAmmo(AIT_NUKEBALL);
  Start(penObsolete);
  EXPECT_EQ(penObsolete->m_EaitType, AIT_SHELLS);
  EXPECT_EQ(penObsolete->m_fValue, 10.0f);
  for (const AmmoItemType ait : {AIT_GRAVIXPACK, AIT_BACKPACK}) {
    _pConsole->Clear();
    CAmmoItem *pen = NewAmmo(ait);
    Start(pen);
    Touch(pen, NewTaker(0));
    EXPECT_NE(_pConsole->con_strLog.str_String.find(
                  "^cFF0000^f5Warning!!! Replace old gravix pack with new, BackPack entity!^r\n"),
              std::string::npos);
    // The item stays for the length of the usual ammunition sound.
    EXPECT_EQ(pen->m_fPickSoundLen, pen->GetSoundLength(CAmmoItem::SOUND_PICK));
    wo.Clear();
  }
}

// A kind outside the table answers the statistics with a row of its own, worth nothing.
TEST_F(ItemKindsTest, UnknownAmmoKindHasADefinedStatisticsRow) {
  CAmmoItem *pen = NewAmmo((AmmoItemType)0);
  Start(pen);
  CEntityStat es;
  EXPECT_TRUE(pen->FillEntityStatistics(&es));
  EXPECT_EQ(es.es_strName, "Ammo");
  EXPECT_EQ(es.es_fValue, 0.0f);
}

// Counts are clamped into what a pack holds; a count of none is left out of the description, which is data
// and never a format.
TEST_F(ItemKindsTest, PackCountsAreClampedAndDescribed) {
  struct Case {
    AmmoPackType apt;
    const char *strOldDescription;
    const char *strDescription;
  };
  const Case acases[] = {
      {APT_CUSTOM, "", "Custom:: Shells (100): Rockets (50)"},
      {APT_GRAVIX, "", "Gravix:: Shells (100): Rockets (50)"},
      {(AmmoPackType)3, "100%s%n%d", "100%s%n%d: Shells (100): Rockets (50)"},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strDescription);
    CAmmoPack *pen = NewItem<CAmmoPack>("Classes\\AmmoPack.ecl");
    pen->m_aptPackType = c.apt;
    pen->m_strDescription = c.strOldDescription;
    pen->m_iShells = 100;
    pen->m_iRockets = 80;
    pen->m_iBullets = -5;
    pen->m_iGrenades = pen->m_iNapalm = pen->m_iElectricity = pen->m_iIronBalls = pen->m_iSniperBullets = 0;
    Start(pen);
    EXPECT_EQ(pen->m_iRockets, 50);
    EXPECT_EQ(pen->m_iBullets, 0);
    EXPECT_EQ(pen->m_strDescription, c.strDescription);
    EXPECT_EQ(pen->ItemModel() != nullptr, c.apt != 3);
    wo.Clear();
  }
}

TEST_F(ItemKindsTest, DefaultPackInTheStatistics) {
  CAmmoPack *pen = NewItem<CAmmoPack>("Classes\\AmmoPack.ecl");
  Start(pen);
  CEntityStat es;
  EXPECT_TRUE(pen->FillEntityStatistics(&es));
  EXPECT_EQ(es.es_strName, "Back pack: 100 Shells, 500 Bullets, 50 Rockets, 50 Grenades, 500 Napalm, 400 "
                           "Electricity, 30 Iron balls, 50 Sniper bullets");
  EXPECT_EQ(es.es_fValue, 258000.0f);
  CItemTaker *penTaker = NewTaker(0);
  Touch(pen, penTaker);
  EXPECT_EQ(penTaker->m_aslOffered, std::vector<SLONG>{EVENTCODE_EAmmoPackItem});
  EXPECT_EQ(Plays("Sounds\\Items\\Ammo.wav"), 1);
  EXPECT_TRUE(_pHaptics->hap_ahrRecords.empty());
}

// "Size" stretches the whole holder, key and flare with it; the key's own stretch stays 1.
TEST_F(ItemKindsTest, KeySizeStretchesTheWholeHolder) {
  CKeyItem *pen = NewItem<CKeyItem>("Classes\\KeyItem.ecl");
  pen->m_kitType = KIT_CROSSWOODEN;
  pen->m_fSize = 2.0f;
  Start(pen);
  EXPECT_EQ(pen->GetModelObject()->GetStretch(), FLOAT3D(2, 2, 2));
  EXPECT_EQ(pen->ItemModel()->GetStretch(), FLOAT3D(1, 1, 1));
  EXPECT_TRUE(pen->IsImportant());
}

// Keys and messages stay for nobody, whatever the session: the first player takes them.
TEST_F(ItemKindsTest, KeysAndMessagesNeverStay) {
  SetSession(SessionHealthArmourStayOffset, 1);
  SetSession(SessionAmmoStayOffset, 1);
  for (const char *strClassFile : {"Classes\\KeyItem.ecl", "Classes\\MessageItem.ecl"}) {
    SCOPED_TRACE(strClassFile);
    CItem *pen = NewItem<CItem>(strClassFile);
    Start(pen);
    CItemTaker *penFirst = NewTaker(0);
    CItemTaker *penSecond = NewTaker(1);
    Touch(pen, penFirst);
    Touch(pen, penSecond);
    EXPECT_EQ(penFirst->m_ctTaken, 1);
    EXPECT_TRUE(penSecond->m_aslOffered.empty());
    EXPECT_FALSE(IsShown(pen));
    wo.Clear();
  }
}

// A parchment delivers a text file of the data folder, or an empty name; any other name is refused at the
// start with a report naming the entity, and the parchment delivers an empty name.
TEST_F(ItemKindsTest, MessageNamesOnlyATextFileOfTheDataFolder) {
  struct Case {
    const char *strMessage;
    const char *strDelivered;
  };
  const Case acases[] = {
      {"DataZT\\Messages\\Weapons\\gravixbomb.txt", "DataZT\\Messages\\Weapons\\gravixbomb.txt"},
      {"Data/Messages/Info.TXT", "Data/Messages/Info.TXT"},
      {"", ""},
      {"\\etc\\passwd.txt", ""},
      {"/etc/passwd", ""},
      {"C:\\Windows\\notes.txt", ""},
      {"Data\\..\\..\\secret.txt", ""},
      {"Data\\Messages\\Info.exe", ""},
      {"Data\\\\Info.txt", ""},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.strMessage);
    _pConsole->Clear();
    CMessageItem *pen = NewItem<CMessageItem>("Classes\\MessageItem.ecl");
    pen->m_fnmMessage = CTFileName(c.strMessage);
    Start(pen);
    const bool bRefused = *c.strMessage != 0 && *c.strDelivered == 0;
    EXPECT_EQ(_pConsole->con_strLog.str_String.find("is not a text file of the data folder") !=
                  std::string::npos,
              bRefused);
    EXPECT_EQ(pen->m_strMessageName, CTFileName(c.strDelivered).FileName());
    CItemTaker *penTaker = NewTaker(0);
    Touch(pen, penTaker);
    EXPECT_EQ(penTaker->m_ctTaken, 1);
    EXPECT_EQ(penTaker->m_fnmLastMessage, CTFileName(c.strDelivered));
    wo.Clear();
  }
}

} // namespace
