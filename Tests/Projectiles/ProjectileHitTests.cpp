// What counts as a hit, by moving type: grenades that slide and bounce, rays and rockets of one type, the
// plasma's rebounds, death by damage, and the flame's ways with bodies, brushes and water.
#include "ProjectileFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "bosses/AirElemental.h"
#include "common/EntityInfo.h"
#include "enemy_ai/EnemyBase.h"

#include <Engine/Math/Matrix.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Sound/SoundLibrary.h>
#include <Engine/World/Brush.h>
#include <Engine/World/World.h>

using namespace ImpactTestClasses;
using namespace ProjectileTestClasses;

namespace ProjectileHitTestClasses {
// An enemy that keeps the damage it takes; Main sees every event, so it sets up only at the start.
class CHitRecordingEnemy : public CEnemyBase {
public:
  std::vector<FLOAT> m_afDamage;
  BOOL Main(const CEntityEvent &ee) {
    if (ee.ee_slEvent != EVENTCODE_EVoid) return FALSE;
    InitAsModel();
    SetModel(CTFileName("Models\\Editor\\Axis.mdl"));
    SetCollisionFlags(CBody::ModelCollision);
    return TRUE;
  }
  void ReceiveDamage(CEntity *, DamageType, FLOAT fAmount, const FLOAT3D &, const FLOAT3D &) override {
    m_afDamage.push_back(fAmount);
  }
};
} // namespace ProjectileHitTestClasses
using namespace ProjectileHitTestClasses;

VX_TEST_DOUBLE_RECORD(CHitRecordingEnemy, CEnemyBase_DLLClass, "Test Enemy", TCI_HIT_RECORDING_ENEMY);

namespace {

INDEX CountSounds(const char *strFile) {
  INDEX ct = 0;
  for (const CSoundRecord &sr : _pSound->GetRecords()) {
    if (sr.sr_eAction == CSoundRecord::SRA_PLAY && sr.sr_fnmSound == CTFileName(strFile)) ct++;
  }
  return ct;
}
const char *const BounceSound = "Models\\Weapons\\GrenadeLauncher\\Sounds\\Bounce.wav";

TEST_F(ProjectileTest, AGrenadeBouncesOffAWallAndBurstsAtItsTimer) {
  AddWall(FLOATaabbox3D(FLOAT3D(-10, -10, -8), FLOAT3D(10, 10, -6)));
  CProjectile *pen = LaunchAt(PRT_GRENADE, FLOAT3D(0, 1, 0), nullptr, 20.0f);
  CEntityPointer penKeep(pen);
  RunFor(0.6f);
  // Off the wall, coming back, heard.
  EXPECT_GT(pen->en_vCurrentTranslationAbsolute(3), 0.0f);
  EXPECT_EQ(CountSounds(BounceSound), 1);
  EXPECT_TRUE(Effects().empty());
  RunTo(2.95f);
  EXPECT_FALSE(pen->IsDestroyed());
  RunTo(3.1f);
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(EffectTypes().front(), BET_GRENADE);
}

TEST_F(ProjectileTest, ASlidingProjectileHitsAWallHeadOnButSlidesAlongItWhenGrazing) {
  struct Case {
    const char *strWhat;
    ANGLE aHeading;
    bool bHit;
  };
  for (const Case &c : {Case{"head-on", 0.0f, true}, Case{"grazing", 80.0f, false}}) {
    SCOPED_TRACE(c.strWhat);
    CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-50, -10, -8), FLOAT3D(50, 10, -6)));
    // Stopped by the wall it is slower than a quarter of its speed; along it, it keeps most of it.
    CProjectile *pen = Launch(PRT_BONEMAN_FIRE, CPlacement3D(FLOAT3D(0, 1, -4), ANGLE3D(c.aHeading, 0, 0)));
    CEntityPointer penKeep(pen);
    RunFor(0.3f);
    EXPECT_EQ(pen->IsDestroyed(), c.bHit);
    // The wall is no body: it takes no direct hit either way.
    EXPECT_TRUE(penWall->m_afDamage.empty());
    pen->Destroy();
    penWall->Destroy();
    wo.ClearGeometry();
  }
}

TEST_F(ProjectileTest, RocketsHitEachOtherButRaysOfOneTypePassThrough) {
  struct Case {
    ProjectileType prt;
    bool bHit;
  };
  for (const Case &c : {Case{PRT_ROCKET, true}, Case{PRT_LASER_RAY, false}}) {
    SCOPED_TRACE(ProjectileType_enum.NameForValue(c.prt));
    CProjectile *penA = LaunchAt(c.prt, FLOAT3D(0, 1, 0));
    CProjectile *penB = Launch(c.prt, CPlacement3D(FLOAT3D(0, 1, -12), ANGLE3D(180, 0, 0)));
    CEntityPointer penKeepA(penA), penKeepB(penB);
    RunFor(0.5f);
    for (CProjectile *pen : {penA, penB}) {
      const bool bFlying = !pen->IsDestroyed() && pen->GetStateCount() > 1;
      EXPECT_EQ(!bFlying, c.bHit);
    }
    penA->Destroy();
    penB->Destroy();
  }
}

TEST_F(ProjectileTest, ThePlasmaReboundsOffBrushesUntilItHasNoReboundsLeft) {
  // Two walls facing each other across 16 m.
  AddWall(FLOATaabbox3D(FLOAT3D(-10, -10, -18), FLOAT3D(10, 10, -16)));
  AddWall(FLOATaabbox3D(FLOAT3D(-10, -10, -2), FLOAT3D(10, 10, 0)));
  CProjectile *pen = LaunchAt(PRT_LARVA_PLASMA, FLOAT3D(0, 1, -8));
  CEntityPointer penKeep(pen);
  RunFor(0.15f);
  ASSERT_EQ(pen->m_iBouncesLeft, 3);
  // Mirrored: it flies back, and its nose turned with it, so that its drive keeps it going that way.
  EXPECT_GT(pen->en_vCurrentTranslationAbsolute(3), 0.0f);
  const FLOAT3D vForward = -pen->GetRotationMatrix().GetColumn(3);
  EXPECT_NEAR(vForward(3), 1.0f, 1e-3f);
  RunFor(0.05f);
  EXPECT_GT(pen->en_vCurrentTranslationAbsolute(3), 0.0f);
  RunFor(1.5f);
  EXPECT_EQ(pen->m_iBouncesLeft, 0);
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_EQ(EffectTypes().front(), BET_LIGHT_CANNON);
}

TEST_F(ProjectileTest, KilledByDamageAProjectileHitsOnlyWhenItsTypeSaysSo) {
  struct Case {
    ProjectileType prt;
    bool bHits;
  };
  for (const Case &c : {Case{PRT_ROCKET, true}, Case{PRT_BEAST_BIG_PROJECTILE, false}}) {
    SCOPED_TRACE(ProjectileType_enum.NameForValue(c.prt));
    CBody *penBody = AddBody(FLOAT3D(2, 99, 0), &_eiFlesh);
    CProjectile *pen = LaunchAt(c.prt, FLOAT3D(0, 100, 0));
    CEntityPointer penKeep(pen);
    pen->InflictDirectDamage(pen, penBody, DMT_BULLET, 20000.0f, FLOAT3D(0, 100, 0), FLOAT3D(0, 0, -1));
    RunFor(0.1f);
    EXPECT_EQ(pen->GetStateCount() == 1 || pen->IsDestroyed(), c.bHits);
    EXPECT_EQ(!penBody->m_afDamage.empty(), c.bHits);
    pen->Destroy();
    penBody->Destroy();
  }
}

TEST_F(ProjectileTest, ACannonBallKillsADemonFireballAtOnce) {
  for (DamageType dmt : {DMT_CANNONBALL, DMT_BULLET}) {
    SCOPED_TRACE(dmt);
    CProjectile *pen = LaunchAt(PRT_DEMON_FIREBALL, FLOAT3D(0, 100, 0));
    pen->InflictDirectDamage(pen, penLauncher, dmt, 1.0f, FLOAT3D(0, 100, 0), FLOAT3D(0, 0, -1));
    EXPECT_EQ(pen->GetHealth() <= 0.0f, dmt == DMT_CANNONBALL);
    pen->Destroy();
  }
}

TEST_F(ProjectileTest, AFlameBurnsAndHurtsAnEnemyOnceAndBurnsItsWayThrough) {
  CHitRecordingEnemy *penEnemy = static_cast<CHitRecordingEnemy *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -4), ANGLE3D()), &CHitRecordingEnemy_DLLClass));
  penEnemy->Initialize();
  CBody *penBehind = AddBody(FLOAT3D(0, 0, -12), &_eiFlesh);
  CProjectile *pen = LaunchAt(PRT_FLAME, FLOAT3D(0, 1, 0));
  CEntityPointer penKeep(pen);
  RunFor(0.7f);
  // Passed every tick it was inside, hurt and lit once, in the launcher's name.
  EXPECT_EQ(penEnemy->m_afDamage, std::vector<FLOAT>{10.0f});
  EXPECT_EQ(penBehind->m_adtTypes, std::vector<DamageType>{DMT_BURNING});
  ASSERT_EQ(Flames().size(), 2u);
  EXPECT_EQ(Flames()[0]->m_penAttach.get(), penEnemy);
  EXPECT_EQ(Flames()[0]->m_penOwner.get(), penLauncher);
  EXPECT_EQ(Flames()[0]->m_ctLit, 1);
  // Through the enemy it went on to the next body, which stops it.
  EXPECT_EQ(penBehind->m_afDamage, std::vector<FLOAT>{10.0f});
  EXPECT_EQ(Flames()[1]->m_penAttach.get(), penBehind);
  EXPECT_EQ(pen->GetStateAt(pen->GetStateCount() - 1), CProjectile::StateMain_24);
}

TEST_F(ProjectileTest, FlamesSpareIceAndDoNotSetTheAirElementalOnFire) {
  struct Case {
    const EntityInfo *pei;
    bool bHurt;
    bool bLit;
  };
  for (const Case &c : {Case{&_eiIce, false, false}, Case{&_eiFlesh, true, true}}) {
    SCOPED_TRACE(c.bLit);
    CBody *penBody = AddBody(FLOAT3D(0, 0, -3), c.pei);
    CProjectile *pen = LaunchAt(PRT_FLAME, FLOAT3D(0, 1, 0));
    CEntityPointer penKeep(pen);
    RunFor(0.5f);
    EXPECT_EQ(!penBody->m_afDamage.empty(), c.bHurt);
    EXPECT_EQ(!Flames().empty(), c.bLit);
    for (CEntity *penFlame : Flames())
      penFlame->Destroy();
    pen->Destroy();
    penBody->Destroy();
    RunFor(0.1f);
  }
  // The air elemental burns, but no flame takes hold of wind. It stands on a floor once it has appeared.
  AddWall(FLOATaabbox3D(FLOAT3D(-20, -2, -20), FLOAT3D(20, 0, 20)));
  auto *penElemental = static_cast<CAirElemental *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -5), ANGLE3D(0, 0, 0)), &CAirElemental_DLLClass));
  penElemental->Initialize();
  RunFor(0.1f);
  penElemental->SendEvent(ETrigger());
  RunFor(penElemental->ElementalModel()->amo_moModelObject.GetAnimLength(CAirElemental::ANIM_APPEAR) + 0.2f);
  ASSERT_TRUE(penElemental->m_bFloat);
  CProjectile *pen = LaunchAt(PRT_FLAME, FLOAT3D(0, 1, 0));
  CEntityPointer penKeep(pen);
  RunFor(0.5f);
  EXPECT_LT(penElemental->GetHealth(), penElemental->m_fMaxHealth);
  EXPECT_TRUE(Flames().empty());
}

TEST_F(ProjectileTest, APlayerFlameSetsOnlyTheFirstBrushItTouchesOnFire) {
  CWall *penFloor = AddWall(FLOATaabbox3D(FLOAT3D(-10, -2, -30), FLOAT3D(10, 0, 10)));
  CWall *penWall = AddWall(FLOATaabbox3D(FLOAT3D(-10, 0, -12), FLOAT3D(10, 10, -10)));
  // Thrown down at the floor ahead, it slides on into the wall.
  CProjectile *pen = Launch(PRT_FLAME, CPlacement3D(FLOAT3D(0, 1, 0), ANGLE3D(0, -10, 0)));
  CEntityPointer penKeep(pen);
  RunFor(1.0f);
  ASSERT_EQ(Flames().size(), 1u);
  EXPECT_EQ(Flames()[0]->m_penAttach.get(), penFloor);
  EXPECT_TRUE(pen->m_bBrushBurned);
  (void)penWall;
}

TEST_F(ProjectileTest, AFlameGoesOutInWaterWithoutLingering) {
  wo.wo_actContentTypes.resize(2);
  wo.wo_actContentTypes[1].ct_ulFlags = CTF_WATER | CTF_SWIMMABLE;
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-5, -5, -10), FLOAT3D(5, 5, -5))), 1);
  CProjectile *pen = LaunchAt(PRT_FLAME, FLOAT3D(0, 1, 0));
  CEntityPointer penKeep(pen);
  RunFor(0.4f);
  EXPECT_TRUE(pen->IsDestroyed());
  EXPECT_FLOAT_EQ(pen->m_fLingerTime, 0.0f);
}

TEST_F(ProjectileTest, AMovingBrushThatHurtsAFlameDestroysIt) {
  CEntity *penBrush =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(40, 0, 40), ANGLE3D()), CTFileName("Classes\\MovingBrush.ecl"));
  CProjectile *pen = LaunchAt(PRT_FLAME, FLOAT3D(0, 100, 0));
  CEntityPointer penKeep(pen);
  pen->InflictDirectDamage(pen, penBrush, DMT_SQUASHING, 1.0f, FLOAT3D(0, 100, 0), FLOAT3D(0, -1, 0));
  EXPECT_TRUE(pen->IsDestroyed());
}

} // namespace
