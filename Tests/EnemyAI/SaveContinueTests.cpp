// A small world saved at many ticks and loaded runs on as the straight run, bit for bit: an enemy chasing a
// player and firing at it, a grenade flying, bouncing and bursting, and a pile of bodies that falls and comes
// to rest.
#include "MinimalEnemy.h"
#include "Support/DoubleRecord.h"
#include "Support/SaveContinue.h"
#include "projectiles/Projectile.h"

#include <Engine/World/Physics.h>

namespace EnemyTestClasses {

// A crate that falls under gravity and rests on what is below it.
class CPileBody : public CMovableModelEntity {
public:
  BOOL Main(const CEntityEvent &) {
    InitAsModel();
    en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.0f, 0.5f))};
    SetPhysicsFlags(EPF_TRANSLATEDBYGRAVITY | EPF_ORIENTEDBYGRAVITY | EPF_MOVABLE);
    SetCollisionFlags(MinimalEnemyCollision);
    en_fDensity = 500.0f;
    return TRUE;
  }
};

VX_TEST_DOUBLE_RECORD(CPileBody, CMovableModelEntity_DLLClass, "Pile Body", TCI_PILE_BODY);

} // namespace EnemyTestClasses

namespace {

using namespace EnemyTestClasses;

const char *const _strPileClass = "Classes\\PileBody.ecl";

class SaveContinueTest : public MinimalEnemyTest {
protected:
  void SetUp() override {
    MinimalEnemyTest::SetUp();
    _pClassRegistry->RegisterClass(_strPileClass, &CPileBody_DLLClass);
  }
  void TearDown() override {
    MinimalEnemyTest::TearDown();
    _pClassRegistry->UnregisterClass(_strPileClass);
  }
};

void MakeChaseAndPile(CWorld &woMake) {
  woMake.wo_fsGravity = CForceStrength{FLOAT3D(0.0f, -1.0f, 0.0f), 30.0f};
  CEntity *penFloor = woMake.CreateEntity_t(CPlacement3D(), &CWorldBase_DLLClass);
  penFloor->Initialize();
  woMake.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-60, -1, -60), FLOAT3D(60, 0, 60))), penFloor);

  CEntity *penPlayer =
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 1, -20), ANGLE3D(0, 0, 0)), &CEnemyTestPlayer_DLLClass);
  penPlayer->Initialize();
  penPlayer->SetCollisionFlags(SolidPlayerCollision);
  woMake.SetPlayerEntity(0, static_cast<CPlayerEntity *>(penPlayer));

  CEntity *penEnemy =
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 10), ANGLE3D(0, 0, 0)), &CMinimalEnemy_DLLClass);
  penEnemy->Initialize();

  // Crates dropped on each other, a little apart, so that they tip and settle.
  for (INDEX i = 0; i < 4; i++) {
    CEntity *pen = woMake.CreateEntity_t(
        CPlacement3D(FLOAT3D(8.0f + 0.15f * (FLOAT)i, 0.5f + 1.2f * (FLOAT)i, 4.0f), ANGLE3D(0, 0, 0)),
        &CPileBody_DLLClass);
    pen->Initialize();
  }

  // A grenade the enemy throws toward the pile as it sets off. Not the body of the player class: the grenade
  // would count as a player's.
  CEntity *penGrenade =
      woMake.CreateEntity_t(CPlacement3D(FLOAT3D(1, 2, -18), ANGLE3D(-30, 20, 0)), &CProjectile_DLLClass);
  ELaunchProjectile eLaunch;
  eLaunch.penLauncher = penEnemy;
  eLaunch.prtType = PRT_GRENADE;
  eLaunch.fSpeed = 14.0f;
  penGrenade->Initialize(eLaunch);
}

// What the straight run shows at a tick.
struct CScene {
  INDEX sc_ctProjectiles = 0;
  INDEX sc_ctEffects = 0;
  INDEX sc_ctPileAtRest = 0;
  FLOAT sc_fEnemySpeed = 0.0f;
};

CScene SceneOf(const CWorld &wo) {
  CScene sc;
  for (CEntity *pen : wo.wo_apenEntities) {
    if (CEntity::IsOfClass(pen, "Projectile")) sc.sc_ctProjectiles++;
    if (CEntity::IsOfClass(pen, "BasicEffect")) sc.sc_ctEffects++;
    const auto *penMovable = dynamic_cast<const CMovableEntity *>(pen);
    if (penMovable == nullptr) continue;
    const FLOAT fSpeed = penMovable->en_vCurrentTranslationAbsolute.Length();
    if (CEntity::IsOfClass(pen, "Pile Body") && fSpeed == 0.0f) sc.sc_ctPileAtRest++;
    if (CEntity::IsOfClass(pen, "Minimal Enemy")) sc.sc_fEnemySpeed = fSpeed;
  }
  return sc;
}

TEST_F(SaveContinueTest, ChaseGrenadeAndPileRunOnAsStraight) {
  // The scene does what it should: the grenade flies at first and has burst by 4 s, the enemy runs at the
  // player and fires at it, the pile lies still from 0.5 s on.
  {
    CWorld woScene;
    MakeChaseAndPile(woScene);
    woScene.RunTicks(14);
    const CScene scFlying = SceneOf(woScene);
    EXPECT_EQ(scFlying.sc_ctProjectiles, 2);
    EXPECT_EQ(scFlying.sc_ctPileAtRest, 4);
    EXPECT_GT(scFlying.sc_fEnemySpeed, 1.0f);
    woScene.RunTicks(66);
    const CScene scBurst = SceneOf(woScene);
    EXPECT_GT(scBurst.sc_ctEffects, 0);
    EXPECT_GT(scBurst.sc_fEnemySpeed, 1.0f);
    woScene.Clear();
  }
  SaveContinue::ExpectContinuesAsStraight(&MakeChaseAndPile, 200,
                                          {1, 4, 10, 14, 18, 30, 45, 60, 80, 110, 150});
}

} // namespace
