// Selection requests and the sniper's zoom steps; the change itself is in the state tests.
#include "PlayerWeaponsFixture.h"

namespace {

using PlayerWeaponsSelectionTest = PlayerWeaponsFixture;

TEST_F(PlayerWeaponsSelectionTest, NextAndPreviousWalkTheCycleFromTheWantedWeapon) {
  struct Case {
    INDEX iWeapons;
    INDEX iBullets;
    WeaponType wtWanted;
    INDEX iSelect;
    WeaponType wtResult;
  } aCases[] = {
      // Knife, colt and minigun: next from the colt takes the minigun only with bullets, else wraps to the
      // knife.
      {0x43, 10, WEAPON_COLT, -1, WEAPON_MINIGUN},
      {0x43, 0, WEAPON_COLT, -1, WEAPON_KNIFE},
      // Previous from the knife wraps to the end and walks down to the colt.
      {0x3, 0, WEAPON_KNIFE, -2, WEAPON_COLT},
      // Nothing else usable: the wanted weapon itself.
      {0x1, 0, WEAPON_KNIFE, -1, WEAPON_KNIFE},
      {0x1, 0, WEAPON_KNIFE, -2, WEAPON_KNIFE},
      // Group keys: the stronger weapon, the pair's other one when pressed again, nothing when both lack
      // ammunition.
      {0x63, 10, WEAPON_COLT, 4, WEAPON_MINIGUN},
      {0x63, 10, WEAPON_MINIGUN, 4, WEAPON_TOMMYGUN},
      {0x63, 0, WEAPON_COLT, 4, WEAPON_COLT},
      {0x203, 0, WEAPON_COLT, 1, WEAPON_CHAINSAW},
      {0x3, 0, WEAPON_COLT, 1, WEAPON_KNIFE},
      {0x7, 0, WEAPON_COLT, -3, WEAPON_DOUBLECOLT},
      // Values that name no group select nothing.
      {0x3fff, 10, WEAPON_COLT, 9, WEAPON_COLT},
      {0x3fff, 10, WEAPON_COLT, -5, WEAPON_COLT},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.iWeapons << " " << c.wtWanted << " " << std::dec
                                    << c.iSelect);
    pen->m_iAvailableWeapons = c.iWeapons;
    pen->m_iBullets = c.iBullets;
    pen->m_iCurrentWeapon = c.wtWanted;
    pen->m_iWantedWeapon = c.wtWanted;
    pen->m_bChangeWeapon = FALSE;
    pen->SelectWeaponChange(c.iSelect);
    EXPECT_EQ(pen->m_iWantedWeapon, c.wtResult);
  }
}

// The walk is bounded: with no usable weapon at all (a knife lost to a bad saved game) it ends.
TEST_F(PlayerWeaponsSelectionTest, WalkEndsWithoutAnyUsableWeapon) {
  pen->m_iAvailableWeapons = 0;
  pen->m_iWantedWeapon = WEAPON_NONE;
  EXPECT_EQ(pen->FindWeaponInDirection(+1), WEAPON_NONE);
  EXPECT_EQ(pen->FindWeaponInDirection(-1), WEAPON_NONE);
}

TEST_F(PlayerWeaponsSelectionTest, SniperZoomStepsInAndOut) {
  pen->m_fSniperFOV = 90.0f;
  BOOL bChanged = FALSE;
  for (FLOAT fStep : {53.1f, 28.0f, 14.2f}) {
    EXPECT_TRUE(pen->SniperZoomDiscrete(1, bChanged));
    EXPECT_TRUE(bChanged);
    EXPECT_FLOAT_EQ(pen->m_fSniperFOV, fStep);
    EXPECT_FLOAT_EQ(pen->m_fSniperLastFOV, fStep);
  }
  EXPECT_TRUE(pen->SniperZoomDiscrete(1, bChanged));
  EXPECT_FALSE(bChanged);
  for (FLOAT fStep : {28.0f, 53.1f}) {
    EXPECT_TRUE(pen->SniperZoomDiscrete(0, bChanged));
    EXPECT_FLOAT_EQ(pen->m_fSniperFOV, fStep);
  }
  EXPECT_FALSE(pen->SniperZoomDiscrete(-1, bChanged));
  EXPECT_FLOAT_EQ(pen->m_fSniperFOV, 90.0f);
  EXPECT_FALSE(pen->m_bSniping);
}

} // namespace
