/*
 * Ties the minimal enemy into the engine's class and state tables and gives its tests their
 * set-up. The fixture registers the class under its file name for the length of a test, while its
 * own helpers create enemies straight from the class record.
 */
#include "MinimalEnemy.h"
#include "Support/TestClassIds.h"

namespace EnemyTestClasses {

EntityInfo CMinimalEnemy::eiBody = {EIBT_FLESH, 100.0f, {0.0f, 1.8f, 0.0f}, {0.0f, 1.0f, 0.0f}};

VX_NO_PROPERTIES(CMinimalEnemy);
VX_NO_COMPONENTS(CMinimalEnemy);
// The fire and hit states name the enemy base's states as the ones they replace, so an attack
// begun by the base's main loop runs the handlers here.
VX_STATES(CMinimalEnemy){
    VX_STATE(CMinimalEnemy::StateMinimalFire, CEnemyBase::StateFire, MinimalFire),
    VX_STATE(CMinimalEnemy::StateMinimalHit, CEnemyBase::StateHit, MinimalHit),
    VX_STATE(1, -1, Main),
};
VX_CLASS_RECORD_PLAIN(CMinimalEnemy, 0, 0, CEnemyBase_DLLClass, "Minimal Enemy", "", TCI_MINIMAL_ENEMY);


void MinimalEnemyTest::SetUp() {
  EnemyTest::SetUp();
  _pClassRegistry->RegisterClass("Classes\\MinimalEnemy.ecl", &CMinimalEnemy_DLLClass);
}

void MinimalEnemyTest::TearDown() {
  EnemyTest::TearDown();
  _pClassRegistry->UnregisterClass("Classes\\MinimalEnemy.ecl");
}

// Returned before Initialize, so the caller can still set fields that Main reads, such as
// m_fStartHealth.
CMinimalEnemy *MinimalEnemyTest::PlaceMinimal(const FLOAT3D &vPos, const ANGLE3D &aAngles) {
  return static_cast<CMinimalEnemy *>(
      wo.CreateEntity_t(CPlacement3D(vPos, aAngles), &CMinimalEnemy_DLLClass));
}

CMinimalEnemy *MinimalEnemyTest::NewMinimal(const FLOAT3D &vPos, const ANGLE3D &aAngles) {
  CMinimalEnemy *pen = PlaceMinimal(vPos, aAngles);
  pen->Initialize();
  return pen;
}

void MinimalEnemyTest::NewSolid(const FLOATaabbox3D &box) {
  // Level geometry as a level has it: the brushes of a world base.
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(), &CWorldBase_DLLClass);
  pen->Initialize();
  wo.AddBrush(CBrush::BoxFaces(box), pen);
}

void MinimalEnemyTest::NewFloor() {
  NewSolid(FLOATaabbox3D(FLOAT3D(-30.0f, -1.0f, -30.0f), FLOAT3D(30.0f, 0.0f, 30.0f)));
}

} // namespace EnemyTestClasses
