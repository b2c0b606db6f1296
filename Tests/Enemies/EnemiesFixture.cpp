#include "EnemiesFixture.h"

namespace EnemiesTestClasses {

EntityInfo CEnemiesPlayer::eiBody = {EIBT_FLESH, 80.0f, {0.0f, 1.7f, 0.0f}, {0.0f, 1.0f, 0.0f}};

VX_NO_PROPERTIES(CEnemiesPlayer);
VX_NO_COMPONENTS(CEnemiesPlayer);
VX_STATES(CEnemiesPlayer){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CEnemiesPlayer, 0, 0, CPlayerEntity_DLLClass, "Player", "", TCI_ENEMIES_PLAYER);

VX_NO_PROPERTIES(CEnemiesGeometry);
VX_NO_COMPONENTS(CEnemiesGeometry);
VX_STATES(CEnemiesGeometry){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CEnemiesGeometry, 0, 0, CEntity_DLLClass, "Enemies Geometry", "", TCI_ENEMIES_GEOMETRY);

VX_NO_PROPERTIES(CEnemiesInflictor);
VX_NO_COMPONENTS(CEnemiesInflictor);
VX_STATES(CEnemiesInflictor){VX_STATE(1, -1, Main)};
VX_CLASS_RECORD_PLAIN(CEnemiesInflictor, 0, 0, CRationalEntity_DLLClass, "Enemies Inflictor", "",
                      TCI_ENEMIES_INFLICTOR);

void EnemiesTest::SetUp() {
  LibraryTest::SetUp();
  _pNetwork->ResetSession();
}

void EnemiesTest::TearDown() {
  wo.Clear();
  _pNetwork->ResetSession();
}

void EnemiesTest::NewSolid(const FLOATaabbox3D &box) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CEnemiesGeometry_DLLClass);
  pen->Initialize();
  wo.AddBrush(CBrush::BoxFaces(box), pen);
}

void EnemiesTest::NewFloor() {
  NewSolid(FLOATaabbox3D(FLOAT3D(-100.0f, -1.0f, -100.0f), FLOAT3D(100.0f, 0.0f, 100.0f)));
}

CEnemiesPlayer *EnemiesTest::NewPlayer(INDEX iSlot, const FLOAT3D &vPos, const ANGLE3D &aAngles) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, aAngles), &CEnemiesPlayer_DLLClass);
  pen->Initialize();
  wo.SetPlayerEntity(iSlot, static_cast<CPlayerEntity *>(pen));
  return static_cast<CEnemiesPlayer *>(pen);
}

CEnemiesInflictor *EnemiesTest::NewInflictor(const FLOAT3D &vPos) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CEnemiesInflictor_DLLClass);
  pen->Initialize();
  return static_cast<CEnemiesInflictor *>(pen);
}

} // namespace EnemiesTestClasses
