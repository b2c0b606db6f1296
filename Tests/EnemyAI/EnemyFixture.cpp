/*
 * Defines the records of the three test classes and builds the small worlds the enemy tests run
 * in. SetUp registers the records under class file names and resets the session, and TearDown
 * undoes this after emptying the world. The entity factories create from a record or a class file
 * and run Initialize before returning, so fields that Main reads cannot be set through them.
 */
#include "EnemyFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"

namespace EnemyTestClasses {

VX_TEST_DOUBLE_RECORD(CEnemyTestPlayer, CPlayer_DLLClass, "Enemy Test Player", TCI_ENEMY_TEST_PLAYER);

VX_TEST_DOUBLE_RECORD(CEnemyTestBlocker, CRationalEntity_DLLClass, "Test Blocker", TCI_ENEMY_TEST_BLOCKER);

VX_NO_PROPERTIES(CTestEnemy);
VX_NO_COMPONENTS(CTestEnemy);
// Each row holds a state's id, the base state it replaces or -1 for none, and its handler.
VX_STATES(CTestEnemy){
    VX_STATE(CTestEnemy::StateTestFire, CEnemyBase::StateFire, TestFire),
    VX_STATE(CTestEnemy::StateTestHit, CEnemyBase::StateHit, TestHit),
    VX_STATE(CTestEnemy::StateTestBeIdle, CEnemyBase::StateBeIdle, TestBeIdle),
    VX_STATE(CTestEnemy::StateTestMain_01, -1, TestMain_01),
    VX_STATE(1, -1, Main),
};
VX_CLASS_RECORD_PLAIN(CTestEnemy, 0, 0, CEnemyBase_DLLClass, "Test Enemy", "", TCI_TEST_ENEMY);

void EnemyTest::SetUp() {
  LibraryTest::SetUp();
  _pClassRegistry->RegisterClass("Classes\\EnemyTestPlayer.ecl", &CEnemyTestPlayer_DLLClass);
  _pClassRegistry->RegisterClass("Classes\\EnemyTestBlocker.ecl", &CEnemyTestBlocker_DLLClass);
  _pClassRegistry->RegisterClass("Classes\\TestEnemy.ecl", &CTestEnemy_DLLClass);
  _pNetwork->ResetSession();
}

void EnemyTest::TearDown() {
  // The entities go first, while their classes are still registered.
  wo.Clear();
  _pNetwork->ResetSession();
  _pClassRegistry->UnregisterClass("Classes\\EnemyTestPlayer.ecl");
  _pClassRegistry->UnregisterClass("Classes\\EnemyTestBlocker.ecl");
  _pClassRegistry->UnregisterClass("Classes\\TestEnemy.ecl");
}

CEnemyTestPlayer *EnemyTest::NewPlayer(INDEX iSlot, const FLOAT3D &vPos) {
  return NewPlayerInSlot<CEnemyTestPlayer>(wo, CEnemyTestPlayer_DLLClass, iSlot, vPos);
}

CEnemyTestBlocker *EnemyTest::NewBlocker(const FLOAT3D &vPos) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, ANGLE3D(0, 0, 0)), &CEnemyTestBlocker_DLLClass);
  pen->Initialize();
  return static_cast<CEnemyTestBlocker *>(pen);
}

CTestEnemy *EnemyTest::NewEnemy(const FLOAT3D &vPos, const ANGLE3D &aAngles) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPos, aAngles), &CTestEnemy_DLLClass);
  pen->Initialize();
  return static_cast<CTestEnemy *>(pen);
}

CWatcher *EnemyTest::NewWatcher(CEnemyBase *penOwner) {
  CEntity *pen = wo.CreateEntity_t(penOwner->GetPlacement(), CTFileName("Classes\\Watcher.ecl"));
  EWatcherInit eInit;
  // The watcher needs its owner during Initialize, so the event carries it; the owner's pointer
  // back is set afterwards.
  eInit.penOwner = penOwner;
  pen->Initialize(eInit);
  penOwner->m_penWatcher = pen;
  return static_cast<CWatcher *>(pen);
}

void EnemyTest::NewWall(const FLOATaabbox3D &box) {
  wo.AddBrush(CBrush::BoxFaces(box));
}

} // namespace EnemyTestClasses
