#include "CannonFixture.h"

namespace CannonTestClasses {

EntityInfo CCannonPlayer::eiBody = {EIBT_FLESH, 80.0f, {0.0f, 1.7f, 0.0f}, {0.0f, 1.0f, 0.0f}};

VX_NO_PROPERTIES(CCannonPlayer);
VX_NO_COMPONENTS(CCannonPlayer);
VX_STATES(CCannonPlayer){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CCannonPlayer, 0, 0, CPlayerEntity_DLLClass, "Player", "", TCI_CANNON_PLAYER);

VX_NO_PROPERTIES(CCannonGeometry);
VX_NO_COMPONENTS(CCannonGeometry);
VX_STATES(CCannonGeometry){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CCannonGeometry, 0, 0, CEntity_DLLClass, "Cannon Geometry", "", TCI_CANNON_GEOMETRY);

VX_NO_PROPERTIES(CCannonInflictor);
VX_NO_COMPONENTS(CCannonInflictor);
VX_STATES(CCannonInflictor){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CCannonInflictor, 0, 0, CRationalEntity_DLLClass, "Cannon Inflictor", "",
                      TCI_CANNON_INFLICTOR);

} // namespace CannonTestClasses

using namespace CannonTestClasses;

void CannonTest::SetUp() {
  LibraryTest::SetUp();
  _pNetwork->ResetSession();
  _pClassRegistry->RegisterClass(PlayerClass, &CCannonPlayer_DLLClass);
  _pClassRegistry->RegisterClass(GeometryClass, &CCannonGeometry_DLLClass);
  _pClassRegistry->RegisterClass(InflictorClass, &CCannonInflictor_DLLClass);
}

void CannonTest::TearDown() {
  wo.Clear();
  _pNetwork->ResetSession();
  _pClassRegistry->UnregisterClass(PlayerClass);
  _pClassRegistry->UnregisterClass(GeometryClass);
  _pClassRegistry->UnregisterClass(InflictorClass);
  LibraryTest::TearDown();
}

void CannonTest::NewSolid(const FLOATaabbox3D &box) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CCannonGeometry_DLLClass);
  pen->Initialize();
  wo.AddBrush(CBrush::BoxFaces(box), pen);
}

CCannonPlayer *CannonTest::NewPlayer(INDEX iSlot, const FLOAT3D &vPos) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CCannonPlayer_DLLClass);
  pen->Initialize();
  wo.SetPlayerEntity(iSlot, static_cast<CPlayerEntity *>(pen));
  return static_cast<CCannonPlayer *>(pen);
}

CCannonInflictor *CannonTest::NewInflictor() {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CCannonInflictor_DLLClass);
  pen->Initialize();
  return static_cast<CCannonInflictor *>(pen);
}

std::vector<CEntity *> CannonTest::EntitiesOf(const CDLLEntityClass &dec) const {
  std::vector<CEntity *> apen;
  for (CEntity *pen : wo.wo_apenEntities)
    if (pen != nullptr && !pen->IsDestroyed() && pen->GetClass() == &dec) apen.push_back(pen);
  return apen;
}
