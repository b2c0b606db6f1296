// The weapon holder's record: what the registry-wide test cannot see (exact rows and their order, defaults,
// event codes, state ids and names, the weapon numbers).
#include "Support/RecordChecks.h"
#include "Support/TestLibrary.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/World/World.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Pins down the static class record of the weapon holder and the values a newly created holder
// starts with. Some tests read the record's property, component and handler tables by row, so
// inserting or moving a row breaks them even when its content is right; others read members of the
// one holder that SetUp creates. The numbers hang together: class id 402 is 0x192, which leads the
// property and component ids (0x192xx) as well as the event and state codes (0x0192xxxx).
class PlayerWeaponsRecordTest : public LibraryTest {
protected:
  CWorld wo;
  CPlayerWeapons *penWeapons = nullptr;
  void SetUp() override {
    LibraryTest::SetUp();
    // The holder is created but never initialized, so the tests see the plain defaults before any
    // owner or start-up code has changed them.
    penWeapons = static_cast<CPlayerWeapons *>(wo.CreateEntity_t(CPlacement3D(), &CPlayerWeapons_DLLClass));
  }
  // Neither this nor Component checks the index: it must stay below 71 for properties and 125 for
  // components.
  static const CEntityProperty &Row(INDEX i) { return CPlayerWeapons_DLLClass.dec_aepProperties[i]; }
  static const CEntityComponent &Component(INDEX i) { return CPlayerWeapons_DLLClass.dec_aecComponents[i]; }
};

// The class-level set-up runs from the player's hook instead.
TEST_F(PlayerWeaponsRecordTest, RecordNamesItsBaseEmptyHooksAndCounts) {
  // The three counts are properties, components and handlers. They agree with the last rows
  // checked further down: 70, 124 and 202.
  RecordChecks::ExpectRecord(CPlayerWeapons_DLLClass,
                             {"Player Weapons", 402, &CRationalEntity_DLLClass, 71, 125, 203, &VxNoHook,
                              &VxNoHook, "Classes\\PlayerWeapons.ecl"});
}

TEST_F(PlayerWeaponsRecordTest, RowsKeepTheirUnsortedOrderAndIds) {
  // A sample of rows, with places where the ids step backwards: row 15 has 0x1921c but row 16 has
  // 0x19212, and the last row's 0x192ff follows 0x19310. Sorting the table by id would therefore
  // fail here.
  const std::vector<RecordChecks::Row> arows = {
      {0, 0x19201, CEntityProperty::EPT_ENTITYPTR},  {3, 0x19204, CEntityProperty::EPT_ENUM},
      {6, 0x1920b, CEntityProperty::EPT_INDEX},      {15, 0x1921c, CEntityProperty::EPT_FLOAT},
      {16, 0x19212, CEntityProperty::EPT_STRING},    {21, 0x19219, CEntityProperty::EPT_MODELOBJECT},
      {27, 0x19221, CEntityProperty::EPT_FLOAT3D},   {59, 0x192ee, CEntityProperty::EPT_FLOAT},
      {64, 0x19304, CEntityProperty::EPT_FLOAT},     {69, 0x19310, CEntityProperty::EPT_FLOAT},
      {70, 0x192ff, CEntityProperty::EPT_ENTITYPTR},
  };
  RecordChecks::ExpectRows(CPlayerWeapons_DLLClass, arows);
  // Compares addresses: the three rows must point at this very enum table, not at an equal copy.
  for (INDEX i = 3; i <= 5; i++)
    EXPECT_EQ(Row(i).ep_pepetEnum, &WeaponType_enum);
  for (INDEX i = 0; i < CPlayerWeapons_DLLClass.dec_ctProperties; i++) {
    // The id is printed in hex on failure, so that it can be looked up as the tables write it.
    EXPECT_TRUE(Row(i).IsHidden()) << std::hex << Row(i).ep_ulId;
    EXPECT_EQ(Row(i).ep_chShortcut, 0);
    EXPECT_EQ(Row(i).ep_colColor, 0u);
    EXPECT_EQ(Row(i).ep_ulFlags, 0u);
  }
}

TEST_F(PlayerWeaponsRecordTest, NewHolderHasTheKnifeNoAmmunitionAndUnscaledMaxima) {
  EXPECT_EQ(penWeapons->m_iCurrentWeapon, WEAPON_KNIFE);
  EXPECT_EQ(penWeapons->m_iWantedWeapon, WEAPON_KNIFE);
  EXPECT_EQ(penWeapons->m_iPreviousWeapon, WEAPON_KNIFE);
  // A bit mask in which weapon n owns bit n - 1: the value 1 is the first weapon alone, and the
  // sniper, number 13, would add 1 << 12.
  EXPECT_EQ(penWeapons->m_iAvailableWeapons, 1);
  // The Colt's loaded rounds are counted apart from the shared bullets, so they start at 6 while
  // m_iBullets below starts at 0.
  EXPECT_EQ(penWeapons->m_iColtBullets, 6);
  const INDEX aiCounts[] = {penWeapons->m_iBullets,     penWeapons->m_iShells,       penWeapons->m_iRockets,
                            penWeapons->m_iGrenades,    penWeapons->m_iNapalm,       penWeapons->m_iCells,
                            penWeapons->m_iCannonballs, penWeapons->m_iSniperBullets};
  for (INDEX iCount : aiCounts)
    EXPECT_EQ(iCount, 0);
  const INDEX aiMaxima[] = {penWeapons->m_iMaxBullets,     penWeapons->m_iMaxShells,
                            penWeapons->m_iMaxRockets,     penWeapons->m_iMaxGrenades,
                            penWeapons->m_iMaxNapalm,      penWeapons->m_iMaxCells,
                            penWeapons->m_iMaxCannonballs, penWeapons->m_iMaxSniperBullets};
  // Runs parallel to aiMaxima, so both lists must change together: index 6, for example, pairs the
  // cannonballs with 30.
  const INDEX aiExpected[] = {500, 100, 50, 50, 500, 400, 30, 50};
  for (size_t i = 0; i < ARRAYCOUNT(aiMaxima); i++)
    EXPECT_EQ(aiMaxima[i], aiExpected[i]) << i;
}

TEST_F(PlayerWeaponsRecordTest, OtherDefaultsThatAreNotZero) {
  // Looked up by property id instead of by member, which also ties each id to its default:
  // 0x1921c, row 15 of the table above, must start at 90.
  const std::vector<RecordChecks::FloatDefault> adefaults = {
      {0x19218, 90.0f},  {0x1921c, 90.0f},  {0x19213, -99.0f},     {0x19214, -99.0f},
      {0x19215, -99.0f}, {0x1921f, 100.0f}, {0x192e9, 90.0f},      {0x192ea, 14.2f},
      {0x192eb, 2.0f},   {0x192ed, 53.1f},  {0x1930e, 1000000.0f}, {0x1930f, 1000000000.0f},
  };
  RecordChecks::ExpectFloatDefaults(CPlayerWeapons_DLLClass, penWeapons, adefaults);
  EXPECT_EQ(penWeapons->m_iKnifeStance, 1);
  EXPECT_EQ(penWeapons->m_iFlare, 1);
  EXPECT_EQ(penWeapons->m_iSecondFlare, 1);
  EXPECT_EQ(penWeapons->m_vFarMark, FLOAT3D(32000.0f, 32000.0f, 32000.0f));
  // No weapon model is set up at creation; both model objects stay empty until later code fills
  // them.
  EXPECT_FALSE(penWeapons->m_moWeapon.HasData());
  EXPECT_FALSE(penWeapons->m_moWeaponSecond.HasData());
  EXPECT_EQ(penWeapons->m_penBullet, nullptr);
}

TEST_F(PlayerWeaponsRecordTest, ComponentsKeepTheirPlaces) {
  // Row and id are checked together because neither follows from the other. Row 54 has id 0x19263
  // while row 55 has the lower 0x19255, and the neighbouring ids 0x192a0, 0x192a1 and 0x192a2 sit
  // in rows 98, 101 and 107.
  struct Case {
    INDEX iRow;
    ULONG ulId;
    CEntityComponent::ComponentType ect;
    const char *strFile;
  } aCases[] = {
      {0, 0x19201, CEntityComponent::ECT_CLASS, "EFNMClasses\\Projectile.ecl"},
      {8, 0x1920a, CEntityComponent::ECT_TEXTURE, "EFNMModels\\Weapons\\Hand.tex"},
      // The minigun's barrel texture follows its body texture; the chainsaw's teeth follow blade model and
      // texture.
      {54, 0x19263, CEntityComponent::ECT_TEXTURE, "EFNMModels\\Weapons\\MiniGun\\Barrels.tex"},
      {55, 0x19255, CEntityComponent::ECT_SOUND, "EFNMModels\\Weapons\\MiniGun\\Sounds\\Fire.wav"},
      {98, 0x192a0, CEntityComponent::ECT_MODEL, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.mdl"},
      {101, 0x192a1, CEntityComponent::ECT_TEXTURE, "EFNMModelsZT\\Weapons\\Chainsaw\\Teeth.tex"},
      {107, 0x192a2, CEntityComponent::ECT_SOUND, "EFNMModelsZT\\Weapons\\Chainsaw\\Sounds\\BringDown.wav"},
      {124, 0x19318, CEntityComponent::ECT_SOUND, "EFNMSounds\\Misc\\Silence.wav"},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(c.iRow);
    EXPECT_EQ(Component(c.iRow).ec_ulId, c.ulId);
    EXPECT_EQ(Component(c.iRow).ec_ectType, c.ect);
    EXPECT_STREQ(Component(c.iRow).ec_strFileName, c.strFile);
  }
}

TEST_F(PlayerWeaponsRecordTest, EventCodesAndWeaponNumbers) {
  // Event codes count up from the class id shifted left by 16 bits, 402 << 16 = 0x01920000. The
  // seven events use up 0 to 6, which is why the state numbers in the last test begin at
  // 0x01920007.
  EXPECT_EQ(EWeaponsInit().ee_slEvent, 0x01920000);
  EXPECT_EQ(ESelectWeapon().ee_slEvent, 0x01920001);
  EXPECT_EQ(EBoringWeapon().ee_slEvent, 0x01920002);
  EXPECT_EQ(EFireWeapon().ee_slEvent, 0x01920003);
  EXPECT_EQ(EReleaseWeapon().ee_slEvent, 0x01920004);
  EXPECT_EQ(EReloadWeapon().ee_slEvent, 0x01920005);
  EXPECT_EQ(EWeaponChanged().ee_slEvent, 0x01920006);
  ESelectWeapon eSelect;
  EXPECT_EQ(eSelect.iWeapon, 0);
  eSelect.iWeapon = -4;
  // The copy is a new object that the caller must delete, hence the unique_ptr. Reading -4 back
  // shows that the event's own field was copied along with its code.
  std::unique_ptr<CEntityEvent> peeCopy(eSelect.MakeCopy());
  EXPECT_EQ(static_cast<ESelectWeapon &>(*peeCopy).iWeapon, -4);

  EXPECT_EQ(WEAPON_SNIPER, 13);
  EXPECT_EQ(WEAPON_IRONCANNON, 14);
  // Stops the test on a wrong count, since the loop below takes its bound from the same field.
  ASSERT_EQ(WeaponType_enum.epet_ctValues, 16);
  for (INDEX i = 0; i < WeaponType_enum.epet_ctValues; i++) {
    // Each value equals its place in the table, so a weapon number can serve as the index: 13 is
    // both the sniper's value and its row.
    EXPECT_EQ(WeaponType_enum.epet_aepevValues[i].epev_slValue, i);
    EXPECT_STREQ(WeaponType_enum.epet_aepevValues[i].epev_strName, "");
  }
}

// Handler rows follow the order of the procedures, and a state's number follows from its row. A
// block added to one procedure therefore shifts the rows and numbers of everything after it, and
// the table below has to move with it.
TEST_F(PlayerWeaponsRecordTest, StatesStandInSourceOrderWithMainBeforeItsBlocks) {
  // A procedure's first row; the rows up to the next procedure are its blocks, numbered from 01.
  const struct {
    INDEX iRow;
    const char *strName;
  } aNamed[] = {
      {0, "ChangeWeapon"},
      {10, "PutDown"},
      {16, "BringUp"},
      {22, "Fire"},
      {39, "SwingKnife"},
      {52, "FireColt"},
      {55, "ReloadColt"},
      {58, "FireDoubleColt"},
      {63, "ReloadDoubleColt"},
      {68, "FireSingleShotgun"},
      {75, "FireDoubleShotgun"},
      {82, "TommyGunStart"},
      {83, "TommyGunStop"},
      {84, "FireTommyGun"},
      {89, "FireSniper"},
      {96, "MiniGunSpinUp"},
      {101, "MiniGunFire"},
      {106, "MiniGunSpinDown"},
      {116, "FireRocketLauncher"},
      {123, "FireGrenadeLauncher"},
      {139, "FlamerStart"},
      {144, "FlamerFire"},
      {149, "FlamerStop"},
      {152, "ChainsawFire"},
      {161, "ChainsawBringUp"},
      {164, "FireLaser"},
      {169, "CannonFireStart"},
      {180, "Reload"},
      {188, "ChangeKnifeStand"},
      {189, "ChangeToIronCannon"},
      {190, "BoringWeaponAnimation"},
      {194, "Idle"},
      {197, "Stopped"},
      {200, "Main"},
  };
  // Each procedure's state counts on by row, Main's is 1.
  std::vector<RecordChecks::Procedure> aProcedures;
  // Before Main the number is 0x01920007 plus the row: Idle in row 194 (0xc2) gets 0x019200c9.
  // Main takes the fixed number 1 and uses none of the running count.
  for (const auto &p : aNamed)
    aProcedures.push_back({p.iRow, p.iRow == 200 ? 1 : 0x01920007 + p.iRow, p.strName});
  RecordChecks::ExpectHandlersInSourceOrder(CPlayerWeapons_DLLClass, aProcedures, 0x01920007, 200);
  // Because Main is left out of the count, rows after it lag by one: row 202 gets 0x01920007 + 201
  // = 0x019200d0. This also pins the last row of the table.
  EXPECT_EQ(CPlayerWeapons_DLLClass.dec_aeheHandlers[202].ehe_slState, 0x019200d0);
}

} // namespace
