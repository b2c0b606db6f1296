/*
 * Sets up and empties the world of each cannon test: the arena classes are registered before it
 * and unregistered after it, while the helpers create entities straight from the class records.
 */
#include "CannonFixture.h"

using namespace CannonTestClasses;

void CannonTest::SetUp() {
  LibraryTest::SetUp();
  _pNetwork->ResetSession();
  // The save test creates its floor and player by these file names, not by record.
  _pClassRegistry->RegisterClass(PlayerClass, &CArenaPlayer_DLLClass);
  _pClassRegistry->RegisterClass(GeometryClass, &CArenaGeometry_DLLClass);
  _pClassRegistry->RegisterClass(InflictorClass, &CArenaInflictor_DLLClass);
}

void CannonTest::TearDown() {
  // Emptied while the arena classes are still registered, so no entity outlives its class's entry.
  wo.Clear();
  _pNetwork->ResetSession();
  _pClassRegistry->UnregisterClass(PlayerClass);
  _pClassRegistry->UnregisterClass(GeometryClass);
  _pClassRegistry->UnregisterClass(InflictorClass);
  LibraryTest::TearDown();
}

void CannonTest::NewSolid(const FLOATaabbox3D &box) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CArenaGeometry_DLLClass);
  pen->Initialize();
  wo.AddBrush(CBrush::BoxFaces(box), pen);
}

CArenaPlayer *CannonTest::NewPlayer(INDEX iSlot, const FLOAT3D &vPos) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CArenaPlayer_DLLClass);
  pen->Initialize();
  wo.SetPlayerEntity(iSlot, static_cast<CPlayerEntity *>(pen));
  return static_cast<CArenaPlayer *>(pen);
}

CArenaInflictor *CannonTest::NewInflictor() {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CArenaInflictor_DLLClass);
  pen->Initialize();
  return static_cast<CArenaInflictor *>(pen);
}

// Compares the exact class record, so derived classes do not count; null slots and destroyed
// entities are skipped.
std::vector<CEntity *> CannonTest::EntitiesOf(const CDLLEntityClass &dec) const {
  std::vector<CEntity *> apen;
  for (CEntity *pen : wo.wo_apenEntities)
    if (pen != nullptr && !pen->IsDestroyed() && pen->GetClass() == &dec) apen.push_back(pen);
  return apen;
}
