// Items and the real player: a staying health it refused at full health is taken once it is hurt, and the
// bomb a player already holding three walks through is neither given nor marked.
#include "ItemFixture.h"
#include "Support/PlayerArena.h"

#include <Engine/Base/Console.h>
#include <Engine/Sound/SoundLibrary.h>

namespace {

class ItemPlayerTest : public PlayerArenaTest {
protected:
  void SetUp() override {
    PlayerArenaTest::SetUp();
    SetSession(SessionHealthItemsOffset, 1);
    SetSession(SessionArmourItemsOffset, 1);
  }
  // The player starts at the origin facing -z; the item stands 3 m ahead.
  CItem *ArenaWithItem(const std::string &strItem) {
    Arena(FLOAT3D(0, 0, 0), "entity " + strItem + "\n  name \"Ahead\"\n  position 0 0 -3\n  start\nend\n");
    return static_cast<CItem *>(wo.GetEntityWithName("Ahead"));
  }
  // Walks through the item and back out beyond it, ahead (-z) or back (+z).
  void WalkThrough(FLOAT fDirection) {
    for (INDEX i = 0; i < 25; i++)
      Tick(FLOAT3D(0, 0, -5.0f * fDirection));
    Idle(0.5f);
  }
};

TEST_F(ItemPlayerTest, StayingHealthRefusedAtFullHealthIsTakenOnceHurt) {
  SetSession(SessionHealthArmourStayOffset, 1);
  CItem *penItem = ArenaWithItem("\"Health Item\"\n  \"Type\" = \"Small\"");
  ASSERT_NE(penItem, nullptr);
  pen->SetHealth(MaxHealth());
  WalkThrough(1.0f);
  ASSERT_LT(Pos()(3), -4.0f);
  EXPECT_EQ(pen->GetHealth(), MaxHealth());
  EXPECT_EQ(Plays("Sounds\\Items\\HealthSmall.wav"), 0);
  pen->SetHealth(50.0f);
  WalkThrough(-1.0f);
  ASSERT_GT(Pos()(3), -2.0f);
  EXPECT_EQ(pen->GetHealth(), 60.0f);
  EXPECT_EQ(Plays("Sounds\\Items\\HealthSmall.wav"), 1);
  // It stays, for the others.
  EXPECT_FALSE(penItem->IsDestroyed());
  EXPECT_EQ(penItem->GetRenderType(), RT_MODEL);
}

TEST_F(ItemPlayerTest, BombIsRefusedToAPlayerHoldingThreeWhoMayTakeItLater) {
  CItem *penItem = ArenaWithItem("\"PowerUp Item\"\n  \"Type\" = \"GravixBomb\"");
  ASSERT_NE(penItem, nullptr);
  pen->m_iBombs = CPowerUpItem::MAX_BOMBS;
  WalkThrough(1.0f);
  ASSERT_LT(Pos()(3), -4.0f);
  EXPECT_EQ(pen->m_iBombs, 3);
  EXPECT_EQ(Plays("SoundsZT\\Items\\GravixBomb.wav"), 0);
  EXPECT_EQ(penItem->m_iPickedMask, 0);
  pen->m_iBombs = 2;
  WalkThrough(-1.0f);
  EXPECT_EQ(pen->m_iBombs, 3);
  EXPECT_EQ(Plays("SoundsZT\\Items\\GravixBomb.wav"), 1);
  EXPECT_EQ(penItem->m_iPickedMask, (INDEX)pen->RenderingBit());
  EXPECT_EQ(penItem->GetRenderType(), RT_MODEL);
}

// A second wooden cross is refused while the player holds one, and stays; the tablet of wisdom, never
// entered among the held keys, is taken every time. In a cooperative game the console tells who took what.
TEST_F(ItemPlayerTest, KeysHeldAreRefusedAndTheKindsNeverEnteredAreTakenAgain) {
  SetSession(SessionCoopOffset, 1);
  Arena(FLOAT3D(0, 0, 0),
        "entity \"KeyItem\"\n  name \"Cross 1\"\n  position 0 0 -2\n  \"Type\" = 1\n  start\nend\n"
        "entity \"KeyItem\"\n  name \"Cross 2\"\n  position 0 0 -4\n  \"Type\" = 1\n  start\nend\n"
        "entity \"KeyItem\"\n  name \"Tablet 1\"\n  position 3 0 -2\n  \"Type\" = 8\n  start\nend\n"
        "entity \"KeyItem\"\n  name \"Tablet 2\"\n  position 3 0 -4\n  \"Type\" = 8\n  start\nend\n");
  // A taken key is hidden, then gone.
  auto shown = [&](const char *strName) {
    const CEntity *penKey = wo.GetEntityWithName(strName);
    return penKey != nullptr && penKey->GetRenderType() == RT_MODEL;
  };
  const FLOAT3D vStart = Pos();
  WalkThrough(1.0f);
  EXPECT_FALSE(shown("Cross 1"));
  EXPECT_TRUE(shown("Cross 2"));
  EXPECT_EQ(Plays("Sounds\\Items\\Key.wav"), 1);
  EXPECT_NE(_pConsole->con_strLog.str_String.find(" - Wooden cross"), std::string::npos);
  Place(0, FLOAT3D(3, vStart(2), vStart(3)));
  WalkThrough(1.0f);
  EXPECT_FALSE(shown("Tablet 1"));
  EXPECT_FALSE(shown("Tablet 2"));
  EXPECT_EQ(Plays("Sounds\\Items\\Key.wav"), 3);
}

// A pack that would add to nothing the player carries is refused by the player's weapons and stays.
TEST_F(ItemPlayerTest, EmptyPackIsRefused) {
  _pNetwork->SetSessionPropertyFLOAT(SessionAmmoFactorOffset, 1.0f);
  CItem *penItem = ArenaWithItem(
      "\"Ammo Pack\"\n  \"Shells\" = 0\n  \"Bullets\" = 0\n  \"Rockets\" = 0\n  \"Grenades\" = 0\n"
      "  \"Napalm\" = 0\n  \"Electricity\" = 0\n  \"Iron balls\" = 0\n  \"Sniper bullets\" = 0");
  ASSERT_NE(penItem, nullptr);
  WalkThrough(1.0f);
  ASSERT_LT(Pos()(3), -4.0f);
  EXPECT_EQ(Plays("Sounds\\Items\\Ammo.wav"), 0);
  EXPECT_EQ(penItem->GetRenderType(), RT_MODEL);
}

} // namespace
