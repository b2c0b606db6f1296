// A world with pickups saved at any tick, and loaded, runs on as the straight run: the item taken, hidden
// awaiting its respawn, touched while hidden, back and taken again.
#include "Support/SaveContinue.h"
#include "items/WeaponItem.h"
#include "player/Player.h"
#include "weapons/PlayerWeapons.h"

namespace {

using namespace SaveContinue;

// A player walks through a respawning health item, back through it while it is hidden, and through it
// again once it is back; a staying armour beside it is taken once.
void MakeRespawnWalk(CWorld &wo) {
  LoadWorldText_t(wo, CTString(R"(
session
  sp_bHealthItems 1
  sp_bArmourItems 1
  sp_bHealthArmourItemsRemain 1
end
brush
  box -20 -3 -20 20 0 20
end
entity "Player Marker"
  position 0 0 5
  "Health" = 50
  start
end
entity "Health Item"
  name "Respawning"
  position 0 0 2
  "Type" = "Small"
  "Respawn" = TRUE
  "Respawn Time" = 3
  start
end
entity "Armor Item"
  name "Staying"
  position 0 0 1
  "Type" = "Shard"
  start
end
player "Walker"
  slot 0
  position 0 0 5
  model "GravixTarro"
  body "ModelsZT\Player\GravixTarro\Player.mdl"
  input
  at 0.5 move 0 0 -5
  at 1.5 move 0 0 5
  at 2.5 move 0 0 0
  at 4.5 move 0 0 -5
  at 5.3 move 0 0 0
end
)"),
                  "respawn.world");
}

// A player walks into spikes and drops its colt as it dies; the other player walks through the dropped weapon
// and takes it.
void MakeDropAndFind(CWorld &wo) {
  LoadWorldText_t(wo, CTString(R"(session
  sp_fDamageToPlayers 1
end
brush
  box -20 -3 -20 20 0 20
end
entity "Player Marker"
  name "A"
  position 0 0 5
  start
end
entity "Player Marker"
  name "B"
  position 0.25 0 9
  start
end
entity "Touch Field"
  name "Field"
  "Enter Target" = @Trap
  start
end
brush @Field
  box -1 0 1 1 2 3
end
entity "Trigger"
  name "Trap"
  position 0 1 0
  "Target 01" = @Spikes
  "Max trigs" = 1
  start
end
entity "Damager"
  name "Spikes"
  position 0 0 0
  "Type" = "Spikes"
  "Ammount" = 500
  start
end
player "Victim"
  slot 0
  position 0 0 5
  model "GravixTarro"
  body "ModelsZT\Player\GravixTarro\Player.mdl"
  input
  at 0.5 move 0 0 -5
  at 1.2 move 0 0 0
end
player "Finder"
  slot 1
  position 0.25 0 9
  model "GravixTarro"
  body "ModelsZT\Player\GravixTarro\Player.mdl"
  input
  at 1.5 move 0 0 -5
  at 2.4 move 0 0 0
end
)"),
                  "drop.world");
}

class ItemSaveContinueTest : public LibraryTest {
protected:
  CHostSections hs;
  void TearDown() override { _pNetwork->ResetSession(); }
};

TEST_F(ItemSaveContinueTest, RespawningItemRunsOnAsStraight) {
  // The scene does what it should: taken, hidden at 2 s, back and taken again by 6 s.
  {
    _pNetwork->ResetSession();
    CWorld wo;
    MakeRespawnWalk(wo);
    const CItem *pen = static_cast<const CItem *>(wo.GetEntityWithName("Respawning"));
    ASSERT_NE(pen, nullptr);
    wo.RunTicks(40);
    EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
    const FLOAT fHealth = static_cast<const CLiveEntity *>(wo.GetPlayerEntity(0))->GetHealth();
    wo.RunTicks(80);
    EXPECT_EQ(pen->GetRenderType(), RT_EDITORMODEL);
    EXPECT_GT(static_cast<const CLiveEntity *>(wo.GetPlayerEntity(0))->GetHealth(), fHealth);
    wo.Clear();
  }
  ExpectContinuesAsStraight(&MakeRespawnWalk, 130, {1, 3, 18, 20, 30, 42, 60, 77, 79, 85, 98, 100, 110});
}

// The dying player's colt lands by it as a dropped weapon item; the other player walks through it and takes
// it as its second colt, and the item goes once its pick-up sound has played.
TEST_F(ItemSaveContinueTest, DroppedWeaponRunsOnAsStraight) {
  {
    _pNetwork->ResetSession();
    CWorld wo;
    MakeDropAndFind(wo);
    wo.RunTicks(20);
    const CWeaponItem *penItem = nullptr;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (VX_AS(CWeaponItem, pen) != nullptr) penItem = VX_AS(CWeaponItem, pen);
    }
    ASSERT_NE(penItem, nullptr);
    const CEntityPointer penHeld = const_cast<CWeaponItem *>(penItem);
    EXPECT_EQ(penItem->m_EwitType, WIT_COLT);
    EXPECT_TRUE(penItem->m_bDropped);
    const CPlayer *penFinder = static_cast<const CPlayer *>(wo.GetPlayerEntity(1));
    EXPECT_FALSE(penFinder->GetPlayerWeapons()->m_iAvailableWeapons & WeaponBit(WB_DOUBLECOLT));
    wo.RunTicks(60);
    EXPECT_TRUE(penFinder->GetPlayerWeapons()->m_iAvailableWeapons & WeaponBit(WB_DOUBLECOLT));
    EXPECT_TRUE(penItem->IsDestroyed());
    wo.Clear();
  }
  ExpectContinuesAsStraight(&MakeDropAndFind, 90, {10, 15, 16, 25, 40, 46, 47, 60, 75, 77});
}

} // namespace
