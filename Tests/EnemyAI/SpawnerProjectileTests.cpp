// The spawner projectile: a touch brings a living copy of its template to the landing spot; a template that
// is gone brings none; nothing else ends the flight. It shares its class id and init code with the twister.
#include "MinimalEnemy.h"
#include "projectiles/SpawnerProjectile.h"
#include "projectiles/Twister.h"

#include <Engine/Entities/PhysicsEvents.h>

using namespace EnemyTestClasses;

namespace {

// Drives the projectile by hand: Launch starts one with an event naming its template, and Touch
// sends it a touch event, so no test needs a real collision. Results are read from the world's
// entity list, where Copies picks out the living enemies that are not templates. Two tests compare
// what a touch leaves behind with and without a usable template. The last one starts two classes
// with each other's events and follows their state stacks.
class SpawnerProjectileTest : public MinimalEnemyTest {
protected:
  CSpawnerProjectile *Launch(CEntity *penTemplate, const FLOAT3D &vAt) {
    CSpawnerProjectile *pen = static_cast<CSpawnerProjectile *>(
        wo.CreateEntity_t(CPlacement3D(vAt, ANGLE3D(0, 0, 0)), &CSpawnerProjectile_DLLClass));
    ESpawnerProjectile eInit;
    eInit.penTemplate = penTemplate;
    pen->Initialize(eInit);
    return pen;
  }
  // Sent as a plain event with its fields at their defaults; Deliver handles it before returning,
  // so callers can check the outcome at once.
  void Touch(CEntity *pen) {
    ETouch eTouch;
    pen->SendEvent(eTouch);
    Deliver();
  }
  std::vector<CMinimalEnemy *> Copies() const {
    std::vector<CMinimalEnemy *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      CMinimalEnemy *penEnemy = dynamic_cast<CMinimalEnemy *>(pen);
      // A copy counts only if its template flag is off, so one that kept the flag of its source
      // would be missed here.
      if (penEnemy != nullptr && !penEnemy->m_bTemplate && !penEnemy->IsDestroyed()) apen.push_back(penEnemy);
    }
    return apen;
  }
  CMinimalEnemy *NewTemplate() {
    CMinimalEnemy *pen = PlaceMinimal(FLOAT3D(20, 0, 20));
    // Set before Initialize, so the enemy already starts as a template.
    pen->m_bTemplate = TRUE;
    pen->Initialize();
    return pen;
  }
};

TEST_F(SpawnerProjectileTest, TouchBringsALivingCopyToTheLandingSpot) {
  NewFloor();
  CEntityPointer penProjectile = Launch(NewTemplate(), FLOAT3D(3, 0.5f, -4));
  // Heavy damage and a trigger both come before the touch, so a copy found at this point could
  // only come from one of them.
  penProjectile->InflictDirectDamage(penProjectile, nullptr, DMT_BULLET, 1000.0f, FLOAT3D(3, 0.5f, -4),
                                     FLOAT3D(0, 0, -1));
  penProjectile->SendEvent(ETrigger());
  Deliver();
  EXPECT_TRUE(Copies().empty()) << "only a touch ends the flight";
  Touch(penProjectile);
  const std::vector<CMinimalEnemy *> apenCopies = Copies();
  ASSERT_EQ(apenCopies.size(), 1u);
  const FLOAT3D vAt = apenCopies[0]->GetPlacement().pl_PositionVector;
  // The template stands at (20, 0, 20), so this also shows that the copy did not keep its source's
  // place.
  EXPECT_NEAR((vAt - FLOAT3D(3, 0.5f, -4)).Length(), 0.0f, 0.001f);
  EXPECT_GT(apenCopies[0]->GetStateCount(), 0) << "started again after the copy";
  // 3.9 s and then 0.2 s more bracket the fade: still there at 3.9 s after the touch, gone by 4.1
  // s.
  wo.RunUntil(wo.CurrentTime() + 3.9f);
  EXPECT_FALSE(penProjectile->IsDestroyed()) << "the trail fades for four seconds";
  wo.RunUntil(wo.CurrentTime() + 0.2f);
  EXPECT_TRUE(penProjectile->IsDestroyed());
}

TEST_F(SpawnerProjectileTest, MissingTemplateLandsWithTheBlastAlone) {
  CMinimalEnemy *penTemplate = NewTemplate();
  CEntityPointer penGone = Launch(penTemplate, FLOAT3D(0, 1, 0));
  CEntityPointer penNone = Launch(nullptr, FLOAT3D(5, 1, 0));
  CEntityPointer penWrong = Launch(NewBlocker(FLOAT3D(-20, 0, 0)), FLOAT3D(-5, 1, 0));
  // Destroyed only after the launch, so the projectile was started with a template that was still
  // alive.
  penTemplate->Destroy();
  // Counted after the template is destroyed, so the difference is only what the touches add: 3
  // projectiles with 3 effects each make 9.
  const INDEX ctBefore = wo.GetEntitiesCount();
  for (CEntity *pen : {penGone.get(), penNone.get(), penWrong.get()})
    Touch(pen);
  EXPECT_TRUE(Copies().empty());
  EXPECT_EQ(wo.GetEntitiesCount(), ctBefore + 9) << "three effects each";
}

// One class id, one init code: each class reads only its own event, and its states run in its own table.
TEST_F(SpawnerProjectileTest, TwisterAndSpawnerProjectileKeepTheirOwnEvents) {
  CMinimalEnemy *penTemplate = NewTemplate();
  CTwister *penTwister = static_cast<CTwister *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(10, 0, 0), ANGLE3D(0, 0, 0)), &CTwister_DLLClass));
  ESpawnerProjectile eWrong;
  eWrong.penOwner = penTemplate;
  eWrong.penTemplate = penTemplate;
  // With equal event ids, the id alone cannot tell the two events apart; the checks below depend
  // on this.
  ASSERT_EQ(eWrong.ee_slEvent, ETwister().ee_slEvent);
  penTwister->Initialize(eWrong);
  EXPECT_EQ(penTwister->m_penOwner, nullptr) << "a spawner projectile's event is no twister's";
  EXPECT_EQ(penTwister->m_fSize, 1.0f);

  CSpawnerProjectile *penProjectile = static_cast<CSpawnerProjectile *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(-10, 0, 0), ANGLE3D(0, 0, 0)), &CSpawnerProjectile_DLLClass));
  ETwister eTwister;
  eTwister.penOwner = penTemplate;
  eTwister.fSize = 3.0f;
  penProjectile->Initialize(eTwister);
  EXPECT_EQ(penProjectile->m_penTemplate, nullptr);
  EXPECT_EQ(penProjectile->m_penOwner, nullptr);

  wo.RunUntil(wo.CurrentTime() + 0.3f);
  // The last index is the top of the state stack, the state now running.
  EXPECT_EQ(penTwister->GetStateAt(penTwister->GetStateCount() - 1), CTwister::StateMain_03);
  EXPECT_EQ(penProjectile->GetStateAt(penProjectile->GetStateCount() - 1), CSpawnerProjectile::StateMain_01);
  Touch(penProjectile);
  EXPECT_EQ(penProjectile->GetStateAt(penProjectile->GetStateCount() - 1), CSpawnerProjectile::StateMain_03);
  // Only the projectile was touched, so the twister must still be in the state it had before.
  EXPECT_EQ(penTwister->GetStateAt(penTwister->GetStateCount() - 1), CTwister::StateMain_03);
}

} // namespace
