#pragma once
// Small worlds for the pickups: a floor, players that take or refuse what they are offered and record it,
// a target that records its triggers, a body of another class, and the items of the library.
#include "Support/TestLibrary.h"
#include "common/EntityFrame.h"
#include "common/Global.h"
#include "items/AmmoItem.h"
#include "items/AmmoPack.h"
#include "items/ArmorItem.h"
#include "items/HealthItem.h"
#include "items/KeyItem.h"
#include "items/MessageItem.h"
#include "items/PowerUpItem.h"
#include "items/WeaponItem.h"

#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/World/World.h>

#include <vector>

namespace ItemTestClasses {

// A player, by its display name, that takes every item offered while m_bTakes is set.
class CItemTaker : public CPlayerEntity {
public:
  BOOL m_bTakes = TRUE;
  std::vector<SLONG> m_aslOffered;
  INDEX m_ctTaken = 0;
  // What the last ammunition and message items offered.
  INDEX m_iLastAmmo = -1;
  CTFileName m_fnmLastMessage;
  // What the last weapon item offered.
  INDEX m_iLastWeapon = -1;
  INDEX m_iLastWeaponAmmo = 0;
  BOOL m_bLastWeaponDropped = FALSE;
  BOOL ReceiveItem(const CEntityEvent &ee) override;
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

class CItemTarget : public CEntity {
public:
  std::vector<CEntity *> m_apenTriggerCauses;
  BOOL HandleEvent(const CEntityEvent &ee) override;
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

// A body that is no player.
class CItemBystander : public CMovableModelEntity {
public:
  BOOL Main(const CEntityEvent &) { return TRUE; }
};

VX_DECLARE_CLASS_RECORD(CItemTaker);
VX_DECLARE_CLASS_RECORD(CItemTarget);
VX_DECLARE_CLASS_RECORD(CItemBystander);

} // namespace ItemTestClasses

// Byte offsets of the session fields the items read.

constexpr SLONG SessionPlayModeOffset = 24;
constexpr SLONG SessionWeaponsStayOffset = 60;
constexpr SLONG SessionAmmoStayOffset = 64;
constexpr SLONG SessionHealthArmourStayOffset = 68;
constexpr SLONG SessionHealthItemsOffset = 76;
constexpr SLONG SessionArmourItemsOffset = 80;
constexpr SLONG SessionUnlimitedAmmoOffset = 84;
constexpr SLONG SessionAmmoFactorOffset = 104;

class ItemTest : public LibraryTest {
protected:
  CWorld wo;
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // A session that places health and armour items and gives ammunition as it is, a floor, no sounds or
  // feedback recorded yet.
  void SetUp() override;
  void TearDown() override;

  // An item of the class file with its defaults, where the test set it up, not yet started.
  template <class Item> Item *NewItem(const char *strClassFile, const FLOAT3D &vPos = FLOAT3D(0, 0, 0)) {
    return static_cast<Item *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), CTFileName(strClassFile)));
  }
  CHealthItem *NewHealth(HealthItemType hit, const FLOAT3D &vPos = FLOAT3D(0, 0, 0));
  // Starts the item and runs past its start-up, to where it waits for players.
  void Start(CItem *pen);
  // A player in the slot that stands, or walks by physics when told.
  ItemTestClasses::CItemTaker *NewTaker(INDEX iSlot, const FLOAT3D &vPos = FLOAT3D(0, 0, 5));
  ItemTestClasses::CItemTarget *NewTarget();
  ItemTestClasses::CItemBystander *NewBystander(const FLOAT3D &vPos);
  // What the engine sends an item that a body passes through.
  void Touch(CItem *pen, CEntity *penPasser);
  void RunFor(TIME tm) { wo.RunUntil(wo.CurrentTime() + tm); }
  static void SetSession(SLONG slOffset, SLONG slValue);
  static void SetSessionFloat(SLONG slOffset, FLOAT fValue);
  static INDEX Plays(const char *strFile);
  static INDEX Feedback(const char *strName);
  static bool IsShown(const CEntity *pen) { return pen->GetRenderType() == RT_MODEL; }
};
