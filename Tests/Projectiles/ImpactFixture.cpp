/*
 * Builds the small world the impact tests run in: walls and bodies that record their damage, and
 * effects spawned directly. Each maker creates an entity, fills in what its start needs and then
 * initializes it, so it is ready on return. SetUp must run the library's own set-up first.
 */
#include "ImpactFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"

using namespace ImpactTestClasses;

VX_TEST_DOUBLE_RECORD(CWall, CRationalEntity_DLLClass, "Test Wall", TCI_WALL);

VX_TEST_DOUBLE_RECORD(CTarget, CMovableModelEntity_DLLClass, "Test Target", TCI_TARGET);

void ImpactTest::SetUp() {
  LibraryTest::SetUp();
  // Kept before it is overwritten, for TearDown to put back.
  iBloodKindBefore = BloodKind();
  BloodKind() = 2;
  _pSound->ClearRecords();
}

CWall *ImpactTest::AddWall(const FLOATaabbox3D &box, INDEX iSurface, ULONG ulFlags) {
  CWall *pen = static_cast<CWall *>(wo.CreateEntity_t(CPlacement3D(), &CWall_DLLClass));
  pen->Initialize();
  wo.AddBrush(CBrush::BoxFaces(box, iSurface, ulFlags), pen);
  return pen;
}

CTarget *ImpactTest::AddTarget(const FLOAT3D &vPosition, const EntityInfo *pei, CDLLEntityClass *pdec) {
  CTarget *pen = static_cast<CTarget *>(
      wo.CreateEntity_t(CPlacement3D(vPosition, ANGLE3D()), pdec != nullptr ? pdec : &CTarget_DLLClass));
  // Set before Initialize, so that the body can already describe itself while it starts.
  pen->m_pei = pei;
  pen->Initialize();
  return pen;
}

CBasicEffect *ImpactTest::Spawn(BasicEffectType bet, const FLOAT3D &vPosition, const FLOAT3D &vNormal,
                                const FLOAT3D &vStretch, COLOR col) {
  CEntity *pen = wo.CreateEntity_t(CPlacement3D(vPosition, ANGLE3D()), &CBasicEffect_DLLClass);
  ESpawnEffect eSpawn;
  eSpawn.betType = bet;
  eSpawn.vNormal = vNormal;
  eSpawn.vStretch = vStretch;
  eSpawn.colMultiplier = col;
  pen->Initialize(eSpawn);
  return static_cast<CBasicEffect *>(pen);
}

std::vector<CBasicEffect *> ImpactTest::Effects() const {
  std::vector<CBasicEffect *> apen;
  for (CEntity *pen : wo.wo_apenEntities) {
    // Entities keep the world's order, which tests comparing whole lists of effects rely on.
    if (!pen->IsDestroyed() && CEntity::IsOfClass(pen, "BasicEffect"))
      apen.push_back(static_cast<CBasicEffect *>(pen));
  }
  return apen;
}
