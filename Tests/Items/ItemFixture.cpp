/*
 * Builds a small world for each item test and lets the test drive an item by hand. A test creates
 * an item, runs it through Start, then uses Touch to deliver a pass event, after which the player
 * double records what it was offered. The session and the sound and haptic records are shared
 * through global pointers, so SetUp puts them in a known state before each test.
 */
#include "ItemFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "common/ClassNames.h"
#include "particles/ParticleFrame.h"

#include <Engine/Entities/CollisionFlags.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Network/Network.h>
#include <Engine/Sound/Haptics.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Brush.h>

namespace ItemTestClasses {

// The offer is recorded before the answer is given, so a refused item still shows in m_aslOffered
// and the m_iLast fields, while m_ctTaken grows just for accepted ones.
BOOL CItemTaker::ReceiveItem(const CEntityEvent &ee) {
  m_aslOffered.push_back(ee.ee_slEvent);
  if (ee.ee_slEvent == EVENTCODE_EAmmoItem) m_iLastAmmo = static_cast<const EAmmoItem &>(ee).iQuantity;
  if (ee.ee_slEvent == EVENTCODE_EWeaponItem) {
    const EWeaponItem &eWeapon = static_cast<const EWeaponItem &>(ee);
    m_iLastWeapon = eWeapon.iWeapon;
    m_iLastWeaponAmmo = eWeapon.iAmmo;
    m_bLastWeaponDropped = eWeapon.bDropped;
  }
  if (ee.ee_slEvent == EVENTCODE_EMessageItem)
    m_fnmLastMessage = static_cast<const EMessageItem &>(ee).fnmMessage;
  if (m_bTakes) m_ctTaken++;
  return m_bTakes;
}

// Every event is reported as handled, but just triggers leave a trace, in order of arrival and
// with repeats kept.
BOOL CItemTarget::HandleEvent(const CEntityEvent &ee) {
  if (ee.ee_slEvent == EVENTCODE_ETrigger)
    m_apenTriggerCauses.push_back(static_cast<const ETrigger &>(ee).penCauser.get());
  return TRUE;
}

VX_TEST_DOUBLE_RECORD(CItemTaker, CPlayerEntity_DLLClass, CLASSNAME_PLAYER, TCI_ITEM_TAKER);

VX_TEST_DOUBLE_RECORD(CItemTarget, CEntity_DLLClass, "Item Target", TCI_ITEM_TARGET);

VX_TEST_DOUBLE_RECORD(CItemBystander, CMovableModelEntity_DLLClass, "Item Bystander", TCI_ITEM_BYSTANDER);

} // namespace ItemTestClasses

using namespace ItemTestClasses;

void ItemTest::SetUpTestSuite() {
  EnsureLibraryLoaded();
  InitParticles();
}

void ItemTest::TearDownTestSuite() {
  CloseParticles();
}

void ItemTest::SetUp() {
  LibraryTest::SetUp();
  _pNetwork->ResetSession();
  // These values follow the reset so that it cannot undo them.
  SetSession(SessionHealthItemsOffset, 1);
  SetSession(SessionArmourItemsOffset, 1);
  SetSessionFloat(SessionAmmoFactorOffset, 1.0f);
  _pSound->ClearRecords();
  _pHaptics->Clear();
  // The top of the floor lies at y = 0, so bodies and items placed at height 0 rest on it.
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50))));
}

void ItemTest::TearDown() {
  wo.Clear();
  _pNetwork->ResetSession();
  _pSound->ForgetSoundLengths();
}

CHealthItem *ItemTest::NewHealth(HealthItemType hit, const FLOAT3D &vPos) {
  CHealthItem *pen = NewItem<CHealthItem>("Classes\\HealthItem.ecl", vPos);
  pen->m_EhitType = hit;
  return pen;
}

void ItemTest::Start(CItem *pen) {
  pen->Initialize();
  RunFor(0.15f);
}

CItemTaker *ItemTest::NewTaker(INDEX iSlot, const FLOAT3D &vPos) {
  auto *pen =
      static_cast<CItemTaker *>(wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CItemTaker_DLLClass));
  pen->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
  // A body (class 1) and a player (class 8) that brushes and bodies stop.
  pen->SetCollisionFlags(ECF_CLASS(1) | ECF_CLASS(8) | ECF_TEST(0) | ECF_TEST(1));
  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.4f, 0.0f, -0.4f), FLOAT3D(0.4f, 1.8f, 0.4f))};
  pen->InitAsVoid();
  // Set after InitAsVoid, which would otherwise leave the player with the void render type.
  pen->en_RenderType = RT_MODEL;
  wo.SetPlayerEntity(iSlot, pen);
  return pen;
}

CItemTarget *ItemTest::NewTarget() {
  // Stands 40 m from the origin, away from the default places of items and players but still above
  // the floor, which ends at 50.
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 40), ANGLE3D()), &CItemTarget_DLLClass);
  pen->Initialize();
  return static_cast<CItemTarget *>(pen);
}

CItemBystander *ItemTest::NewBystander(const FLOAT3D &vPos) {
  auto *pen = static_cast<CItemBystander *>(
      wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D()), &CItemBystander_DLLClass));
  pen->SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY);
  // Unlike the taker, it lacks class 8, so it collides as a body but not as a player.
  pen->SetCollisionFlags(ECF_CLASS(1) | ECF_TEST(0) | ECF_TEST(1));
  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.4f, 0.0f, -0.4f), FLOAT3D(0.4f, 1.8f, 0.4f))};
  pen->InitAsVoid();
  return pen;
}

// The passer's position does not matter, and the sent events are handled before returning, so a
// test can check the outcome at once.
void ItemTest::Touch(CItem *pen, CEntity *penPasser) {
  EPass ePass;
  ePass.penOther = penPasser;
  pen->SendEvent(ePass);
  wo.HandleSentEvents();
}

void ItemTest::SetSession(SLONG slOffset, SLONG slValue) {
  _pNetwork->SetSessionPropertyLONG(slOffset, slValue);
}

void ItemTest::SetSessionFloat(SLONG slOffset, FLOAT fValue) {
  _pNetwork->SetSessionPropertyFLOAT(slOffset, fValue);
}

// Counts from the last ClearRecords, so a test that clears midway sees just later plays.
INDEX ItemTest::Plays(const char *strFile) {
  return (INDEX)_pSound->FindPlays(CTFileName(strFile)).size();
}

INDEX ItemTest::Feedback(const char *strName) {
  return _pHaptics->CountPlays(strName);
}
