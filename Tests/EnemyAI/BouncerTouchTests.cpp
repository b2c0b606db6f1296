// An enemy that lands on a jump pad is thrown by it, as the framework's standard behaviour calls the pad's
// jump.
#include "EnemyFixture.h"

#include "common/EngineFlags.h"
#include "level/Bouncer.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/Brush.h>

namespace {

using namespace EnemyTestClasses;

class EnemyOnBouncerTest : public EnemyTest {};

TEST_F(EnemyOnBouncerTest, AnEnemyLandingOnAPadIsThrownUp) {
  NewWall(FLOATaabbox3D(FLOAT3D(-20, -1, -20), FLOAT3D(20, 0, 20)));
  CBouncer *pbo = static_cast<CBouncer *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D()), CTFileName("Classes\\Bouncer.ecl")));
  pbo->Initialize();
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-2, 0, -2), FLOAT3D(2, 0.2f, 2))), pbo);
  CTestEnemy *pen = NewEnemy(FLOAT3D(0, 4, 0));
  pen->SetPhysicsFlags(EPF_ENEMY_WALKING);
  pen->SetCollisionFlags(ECF_ENEMY_BODY);
  pen->m_slStateToCall = CEnemyBase::StateStandardBehavior;
  pen->SendEvent(EDeactivate());
  Deliver();
  FLOAT fLowest = 10.0f, fHighestAfter = 0.0f;
  bool bLanded = false;
  for (INDEX i = 0; i < 60; i++) {
    wo.RunTicks(1);
    const FLOAT fHeight = pen->GetPlacement().pl_PositionVector(2);
    fLowest = Min(fLowest, fHeight);
    bLanded = bLanded || fHeight < 1.3f;
    if (bLanded) fHighestAfter = Max(fHighestAfter, fHeight);
  }
  // Its box reaches 1 m below it.
  EXPECT_LT(fLowest, 1.3f);
  // 20 m/s up under 30 m/s^2: some 6 m.
  EXPECT_GT(fHighestAfter, 5.0f);
}

} // namespace
