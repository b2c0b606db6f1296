// The weapon item placed and dropped: the stay rule of a weapons-stay session, the dropped item's end after
// its wait, its missing flare, what the offer carries, and the weapon it precaches.
#include "ItemFixture.h"
#include "weapons/PlayerWeaponsClass.h"

#include <Engine/Models/ModelObject.h>
#include <Engine/Models/Resources.h>
#include <Engine/Sound/SoundLibrary.h>

#include <functional>

namespace {

using namespace ItemTestClasses;

class WeaponItemTest : public ItemTest {
protected:
  CWeaponItem *NewWeapon(WeaponItemType wit, BOOL bDropped) {
    CWeaponItem *pen = NewItem<CWeaponItem>("Classes\\WeaponItem.ecl");
    pen->m_EwitType = wit;
    pen->m_bDropped = bDropped;
    return pen;
  }
  static bool HasFlare(const CItem *pen) {
    return pen->GetModelObject()->GetAttachmentModel(CItem::FLARE_POSITION) != nullptr;
  }
};

// In a weapons-stay session a placed weapon is taken once by each player and stays; a dropped one is taken
// by the first player only and goes. Only the placed one has a flare.
TEST_F(WeaponItemTest, PlacedStaysForEachPlayerDroppedGoesWithTheFirst) {
  SetSession(SessionWeaponsStayOffset, 1);
  CWeaponItem *penPlaced = NewWeapon(WIT_MINIGUN, FALSE);
  CWeaponItem *penDropped = NewWeapon(WIT_MINIGUN, TRUE);
  const CEntityPointer penHeld = penDropped;
  Start(penPlaced);
  Start(penDropped);
  EXPECT_TRUE(HasFlare(penPlaced));
  EXPECT_FALSE(HasFlare(penDropped));
  CItemTaker *penFirst = NewTaker(0);
  CItemTaker *penSecond = NewTaker(1);
  for (CItemTaker *pen : {penFirst, penFirst, penSecond, penSecond}) {
    Touch(penPlaced, pen);
    Touch(penDropped, pen);
  }
  EXPECT_EQ(penFirst->m_ctTaken, 2);
  EXPECT_EQ(penSecond->m_ctTaken, 1);
  EXPECT_EQ(Plays("Sounds\\Items\\Weapon.wav"), 3);
  EXPECT_FALSE(IsShown(penDropped));
  RunFor(penDropped->m_fPickSoundLen + 0.6f);
  EXPECT_TRUE(penDropped->IsDestroyed());
  RunFor(40.0f);
  EXPECT_TRUE(IsShown(penPlaced));
}

// A dropped weapon nobody takes goes after its wait, the pick-up sound's length (none) and half a second,
// silently; the cannon waits 30 s.
TEST_F(WeaponItemTest, DroppedWeaponGoesAfterItsWait) {
  for (const auto &[wit, tmWait] : {std::pair{WIT_COLT, 10.0f}, std::pair{WIT_CANNON, 30.0f}}) {
    SCOPED_TRACE(tmWait);
    CWeaponItem *pen = NewWeapon(wit, TRUE);
    const CEntityPointer penHeld = pen;
    pen->Initialize();
    RunFor(tmWait + 0.45f);
    EXPECT_FALSE(pen->IsDestroyed());
    EXPECT_TRUE(IsShown(pen));
    RunFor(0.1f);
    EXPECT_TRUE(pen->IsDestroyed());
    EXPECT_TRUE(_pSound->FindPlays().empty());
    wo.Clear();
  }
}

// The offer names the kind, the weapon's own ammunition and whether the weapon was dropped.
TEST_F(WeaponItemTest, OfferCarriesKindDefaultAmmoAndDroppedFlag) {
  for (const BOOL bDropped : {FALSE, TRUE}) {
    CWeaponItem *pen = NewWeapon(WIT_OBSOLETE, bDropped);
    Start(pen);
    CItemTaker *penTaker = NewTaker(0);
    penTaker->m_bTakes = FALSE;
    Touch(pen, penTaker);
    ASSERT_EQ(penTaker->m_aslOffered.size(), 1u);
    EXPECT_EQ(penTaker->m_aslOffered[0], EVENTCODE_EWeaponItem);
    EXPECT_EQ(penTaker->m_iLastWeapon, WIT_LASER);
    EXPECT_EQ(penTaker->m_iLastWeaponAmmo, -1);
    EXPECT_EQ(penTaker->m_bLastWeaponDropped, bDropped);
    wo.Clear();
  }
}

// A kind outside the table shows only the flare, and precaches no weapon.
TEST_F(WeaponItemTest, UnknownKindHasOnlyTheFlare) {
  CWeaponItem *pen = NewWeapon((WeaponItemType)40, FALSE);
  Start(pen);
  EXPECT_EQ(pen->ItemModel(), nullptr);
  EXPECT_TRUE(HasFlare(pen));
}

// The item precaches its weapon as the weapons do for its bit: the colt's parts beyond what all weapons
// share, and the obsolete kind the laser's.
TEST_F(WeaponItemTest, PrecachesItsWeaponByItsBit) {
  auto precached = [&](const std::function<void()> &fnPrecache) {
    _pResourceStock->ClearPrecached();
    fnPrecache();
    return _pResourceStock->GetPrecachedCount();
  };
  for (const auto &[wit, ulBits] : {std::pair{WIT_COLT, 0x2UL}, std::pair{WIT_SNIPER, 0x1000UL},
                                    std::pair{WIT_OBSOLETE, 0x800UL}, std::pair{(WeaponItemType)40, 0x0UL}}) {
    SCOPED_TRACE(wit);
    CWeaponItem *pen = NewWeapon(wit, FALSE);
    EXPECT_EQ(precached([&] { pen->Precache(); }), precached([&] { PrecacheWeaponsByBits(ulBits); }));
    wo.Clear();
  }
  EXPECT_NE(precached([] { PrecacheWeaponsByBits(0x2); }), precached([] { PrecacheWeaponsByBits(0); }));
  _pResourceStock->ClearPrecached();
}

} // namespace
