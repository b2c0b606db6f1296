// The item base: the target a plain item triggers once, "PickupOnce" and "Respawn", the end after the pick-up
// sound, the stay rule and its marks, who may take an item, and the session's allowed flags.
#include "ItemFixture.h"

#include <Engine/Sound/SoundLibrary.h>

namespace {

using namespace ItemTestClasses;

constexpr SLONG EHealthCode = EVENTCODE_EHealth;

// A plain item tells its target of the first player to touch it, whether that one takes it or not, and
// never again: a later pick-up by another player triggers nothing.
TEST_F(ItemTest, PlainItemTriggersItsTargetOnceTakenOrRefused) {
  for (const BOOL bFirstTakes : {TRUE, FALSE}) {
    SCOPED_TRACE(bFirstTakes ? "taken" : "refused");
    CItemTarget *penTarget = NewTarget();
    CHealthItem *pen = NewHealth(HIT_SMALL);
    pen->m_penTarget = penTarget;
    Start(pen);
    CItemTaker *penFirst = NewTaker(0);
    penFirst->m_bTakes = bFirstTakes;
    CItemTaker *penSecond = NewTaker(1);
    Touch(pen, penFirst);
    ASSERT_EQ(penTarget->m_apenTriggerCauses.size(), 1u);
    EXPECT_EQ(penTarget->m_apenTriggerCauses[0], penFirst);
    EXPECT_EQ(pen->m_penTarget, nullptr);
    EXPECT_EQ(IsShown(pen), !bFirstTakes);
    if (!bFirstTakes) {
      Touch(pen, penSecond);
      EXPECT_EQ(penSecond->m_ctTaken, 1);
    }
    EXPECT_EQ(penTarget->m_apenTriggerCauses.size(), 1u);
    EXPECT_FALSE(IsShown(pen));
    wo.Clear();
  }
}

// With "PickupOnce" or "Respawn" the target hears of every item taken, without a cause, and of no refusal;
// "PickupOnce" ends the item even in a session where items stay.
TEST_F(ItemTest, PickupOnceAndRespawnTriggerOnEveryPickupWithoutCause) {
  SetSession(SessionHealthArmourStayOffset, 1);
  for (const BOOL bRespawn : {FALSE, TRUE}) {
    SCOPED_TRACE(bRespawn ? "Respawn" : "PickupOnce");
    CItemTarget *penTarget = NewTarget();
    CHealthItem *pen = NewHealth(HIT_SMALL);
    pen->m_penTarget = penTarget;
    (bRespawn ? pen->m_bRespawn : pen->m_bPickupOnce) = TRUE;
    const CEntityPointer penHeld = pen;
    Start(pen);
    CItemTaker *penTaker = NewTaker(0);
    penTaker->m_bTakes = FALSE;
    Touch(pen, penTaker);
    EXPECT_TRUE(penTarget->m_apenTriggerCauses.empty());
    penTaker->m_bTakes = TRUE;
    Touch(pen, penTaker);
    ASSERT_EQ(penTarget->m_apenTriggerCauses.size(), 1u);
    EXPECT_EQ(penTarget->m_apenTriggerCauses[0], nullptr);
    EXPECT_FALSE(IsShown(pen));
    RunFor(pen->m_fRespawnTime + 0.1f);
    EXPECT_EQ(pen->IsDestroyed(), !bRespawn);
    if (bRespawn) {
      Touch(pen, penTaker);
      EXPECT_EQ(penTarget->m_apenTriggerCauses.size(), 2u);
      EXPECT_EQ(pen->m_penTarget, penTarget);
    }
    wo.Clear();
  }
}

// A respawning item ignores touches while hidden and comes back after its kind's wait or its "Respawn Time".
TEST_F(ItemTest, RespawningItemComesBackAfterItsWait) {
  struct Case {
    HealthItemType hit;
    FLOAT fRespawnTime;
    TIME tmBack;
  };
  const Case acases[] = {{HIT_SMALL, 0.0f, 10.0f},
                         {HIT_LARGE, 0.0f, 60.0f},
                         {HIT_LARGE, 7.0f, 7.0f},
                         {HIT_SUPER, -3.0f, 120.0f}};
  for (const Case &c : acases) {
    SCOPED_TRACE(c.tmBack);
    CHealthItem *pen = NewHealth(c.hit);
    pen->m_bRespawn = TRUE;
    pen->m_fCustomRespawnTime = c.fRespawnTime;
    Start(pen);
    CItemTaker *penTaker = NewTaker(0);
    Touch(pen, penTaker);
    ASSERT_EQ(penTaker->m_ctTaken, 1);
    RunFor(c.tmBack - 0.1f);
    Touch(pen, penTaker);
    EXPECT_FALSE(IsShown(pen));
    EXPECT_EQ(penTaker->m_aslOffered.size(), 1u);
    RunFor(0.15f);
    EXPECT_TRUE(IsShown(pen));
    Touch(pen, penTaker);
    EXPECT_EQ(penTaker->m_ctTaken, 2);
    // A negative "Respawn Time" is kept as 0 once the item runs.
    EXPECT_GE(pen->m_fCustomRespawnTime, 0.0f);
    wo.Clear();
  }
}

// A used item lives on hidden while its pick-up sound plays, and half a second more.
TEST_F(ItemTest, UsedItemEndsHalfASecondAfterItsPickupSound) {
  _pSound->SetSoundLength(CTFileName("Sounds\\Items\\HealthMedium.wav"), 2.0f);
  CHealthItem *pen = NewHealth(HIT_MEDIUM);
  const CEntityPointer penHeld = pen;
  Start(pen);
  Touch(pen, NewTaker(0));
  EXPECT_EQ(Plays("Sounds\\Items\\HealthMedium.wav"), 1);
  EXPECT_EQ(pen->m_fPickSoundLen, 2.0f);
  RunFor(2.4f);
  EXPECT_FALSE(pen->IsDestroyed());
  EXPECT_FALSE(IsShown(pen));
  RunFor(0.2f);
  EXPECT_TRUE(pen->IsDestroyed());
}

// In a session where health and armour stay, each player takes a staying item once, with its sound each
// time, and the item never goes.
TEST_F(ItemTest, StayingItemIsTakenOnceByEachPlayer) {
  SetSession(SessionHealthArmourStayOffset, 1);
  CArmorItem *pen = NewItem<CArmorItem>("Classes\\ArmorItem.ecl");
  pen->m_EaitType = ARIT_SMALL;
  Start(pen);
  CItemTaker *penFirst = NewTaker(0);
  CItemTaker *penSecond = NewTaker(1);
  Touch(pen, penFirst);
  Touch(pen, penFirst);
  Touch(pen, penSecond);
  Touch(pen, penSecond);
  EXPECT_EQ(penFirst->m_aslOffered.size(), 1u);
  EXPECT_EQ(penSecond->m_aslOffered.size(), 1u);
  EXPECT_EQ(Plays("Sounds\\Items\\ArmourSmall.wav"), 2);
  EXPECT_EQ(Feedback("PU_ArmourSmall"), 2);
  EXPECT_EQ(pen->m_iPickedMask, 0x3);
  RunFor(30.0f);
  EXPECT_TRUE(IsShown(pen));
}

// A player refused a staying item (it needed nothing then) is not marked: it takes the item once it can.
TEST_F(ItemTest, RefusalLeavesNoMarkOnAStayingItem) {
  SetSession(SessionHealthArmourStayOffset, 1);
  CHealthItem *pen = NewHealth(HIT_SMALL);
  Start(pen);
  CItemTaker *penTaker = NewTaker(0);
  penTaker->m_bTakes = FALSE;
  Touch(pen, penTaker);
  EXPECT_EQ(pen->m_iPickedMask, 0);
  EXPECT_EQ(Plays("Sounds\\Items\\HealthSmall.wav"), 0);
  penTaker->m_bTakes = TRUE;
  Touch(pen, penTaker);
  EXPECT_EQ(penTaker->m_ctTaken, 1);
  EXPECT_EQ(Plays("Sounds\\Items\\HealthSmall.wav"), 1);
  EXPECT_EQ(pen->m_iPickedMask, 0x1);
}

// The bit of a player past index 31 wraps to the bottom, as the rendering-player mask's does.
TEST_F(ItemTest, PlayerIndexPast31MarksItsBitModulo32) {
  CPowerUpItem *pen = NewItem<CPowerUpItem>("Classes\\PowerUpItem.ecl");
  pen->m_puitType = PUIT_INVISIB;
  Start(pen);
  CItemTaker *penFar = NewTaker(33);
  Touch(pen, penFar);
  EXPECT_EQ(penFar->m_ctTaken, 1);
  EXPECT_EQ(pen->m_iPickedMask, 0x2);
  // The player sharing the bit counts as having taken it.
  CItemTaker *penNear = NewTaker(1);
  Touch(pen, penNear);
  EXPECT_TRUE(penNear->m_aslOffered.empty());
}

// Only players take items: another body passing through is offered nothing and triggers nothing; a player
// walking through by physics passes it and takes it.
TEST_F(ItemTest, OnlyAPlayerPassingThroughTakesTheItem) {
  CItemTarget *penTarget = NewTarget();
  CHealthItem *pen = NewHealth(HIT_SMALL);
  pen->m_penTarget = penTarget;
  Start(pen);
  CItemBystander *penBody = NewBystander(FLOAT3D(-3, 0, 0));
  penBody->SetDesiredTranslation(FLOAT3D(5, 0, 0));
  RunFor(1.5f);
  ASSERT_GT(penBody->GetPlacement().pl_PositionVector(1), 2.0f);
  EXPECT_TRUE(IsShown(pen));
  EXPECT_TRUE(penTarget->m_apenTriggerCauses.empty());
  CItemTaker *penTaker = NewTaker(0, FLOAT3D(0, 0, -3));
  penTaker->SetDesiredTranslation(FLOAT3D(0, 0, 5));
  RunFor(1.5f);
  EXPECT_EQ(penTaker->m_ctTaken, 1);
  EXPECT_EQ(penTaker->m_aslOffered, std::vector<SLONG>{EHealthCode});
  EXPECT_EQ(penTarget->m_apenTriggerCauses.size(), 1u);
  EXPECT_FALSE(IsShown(pen));
}

// An item falls to the floor unless it floats where it was placed.
TEST_F(ItemTest, ItemFallsUnlessFloating) {
  for (const BOOL bFloating : {FALSE, TRUE}) {
    CHealthItem *pen = NewHealth(HIT_SMALL, FLOAT3D(0, 2, 0));
    pen->m_bFloating = bFloating;
    Start(pen);
    RunFor(1.5f);
    EXPECT_NEAR(pen->GetPlacement().pl_PositionVector(2), bFloating ? 2.0f : 0.0f, 0.05f)
        << (bFloating ? "floating" : "falling");
    wo.Clear();
  }
}

// An item pushed along the floor (a dropped one is thrown) brakes at 60 m/s^2: from 6 m/s it loses 3 m/s a
// tick and rests after 0.15 m, where a body braking as the engine's movers do by default slides 0.3 m.
TEST_F(ItemTest, ItemSlidingOnTheFloorComesToRestSoon) {
  CHealthItem *pen = NewHealth(HIT_SMALL);
  Start(pen);
  pen->en_vCurrentTranslationAbsolute = FLOAT3D(6, 0, 0);
  RunFor(1.0f);
  EXPECT_EQ(pen->en_vCurrentTranslationAbsolute, FLOAT3D(0, 0, 0));
  EXPECT_NEAR(pen->GetPlacement().pl_PositionVector(1), 0.15f, 0.01f);
}

// A session without health or armour items removes those items that no level logic needs at the start;
// power-ups know no such flag.
TEST_F(ItemTest, AllowedFlagsRemoveItemsWithoutTarget) {
  struct Case {
    const char *strClassFile;
    SLONG slAllowedOffset;
    bool bTarget;
    bool bRemoved;
  };
  const Case acases[] = {
      {"Classes\\HealthItem.ecl", SessionHealthItemsOffset, false, true},
      {"Classes\\HealthItem.ecl", SessionHealthItemsOffset, true, false},
      {"Classes\\ArmorItem.ecl", SessionArmourItemsOffset, false, true},
      {"Classes\\ArmorItem.ecl", SessionArmourItemsOffset, true, false},
      {"Classes\\PowerUpItem.ecl", SessionHealthItemsOffset, false, false},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(std::string(c.strClassFile) + (c.bTarget ? " with a target" : ""));
    SetSession(SessionHealthItemsOffset, 1);
    SetSession(SessionArmourItemsOffset, 1);
    SetSession(c.slAllowedOffset, 0);
    CItem *pen = NewItem<CItem>(c.strClassFile);
    const CEntityPointer penHeld = pen;
    if (c.bTarget) pen->m_penTarget = NewTarget();
    pen->Initialize();
    RunFor(0.05f);
    EXPECT_FALSE(pen->IsDestroyed());
    RunFor(0.1f);
    EXPECT_EQ(pen->IsDestroyed(), c.bRemoved);
    wo.Clear();
  }
}

} // namespace
