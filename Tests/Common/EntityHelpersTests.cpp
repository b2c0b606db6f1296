// Entity helpers: hit effects by surface and body, flames, kicks, range noises, placement lerps, fade ratios.
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"
#include "Support/TestLibrary.h"
#include "common/EntityHelpers.h"
#include "common/EntityInfo.h"
#include "common/SessionProperties.h"
#include "projectiles/BasicEffect.h"
#include "projectiles/Flame.h"
#include "weapons/PlayerWeapons.h"

#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <cmath>
#include <vector>

namespace EntityHelpersTestClasses {

// A body that describes itself with a given record (or none) and hears noises.
class CHelperBody : public CMovableModelEntity {
public:
  // The pointer is not owned. The tests point it at static records, or leave it null for a body
  // without a description.
  const EntityInfo *m_pei = nullptr;
  std::vector<ESound> m_aeHeard;
  BOOL Main(const CEntityEvent &) { return TRUE; }
  // The base method returns a plain void pointer, so the const has to be cast away. The records
  // behind it are constants and must not be written through it.
  void *GetEntityInfo() override { return const_cast<EntityInfo *>(m_pei); }
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent != EVENTCODE_ESound) return FALSE;
    // The event code checked above makes this cast valid. The event is copied because the
    // reference need not outlive the call.
    m_aeHeard.push_back(static_cast<const ESound &>(ee));
    return TRUE;
  }
};
VX_TEST_DOUBLE_RECORD(CHelperBody, CMovableModelEntity_DLLClass, "Body", TCI_HELPER_BODY);

} // namespace EntityHelpersTestClasses

using namespace EntityHelpersTestClasses;

namespace {

// The comparison is strict and measures the length of the difference, so the tolerance covers all
// three axes together. It also serves for angles, where the tolerance is in degrees.
bool Near(const FLOAT3D &v0, const FLOAT3D &v1, FLOAT fEpsilon = 1e-4f) {
  return (v0 - v1).Length() < fEpsilon;
}

// Both lookups are checked from the same row, so the spray and the bullet hit cannot drift apart
// for a surface. The values 22 and -1 show that a number without an entry of its own falls back to
// stone.
TEST(SurfaceHitTest, SurfaceTypesGiveTheirSprayAndBulletHit) {
  struct Row {
    INDEX iSurface;
    EffectParticlesType epat;
    BulletHitType bht;
  } arows[] = {
      {0, EPAT_STONE, BHT_STONE},  {5, EPAT_STONE, BHT_STONE},      {9, EPAT_SAND, BHT_SAND},
      {12, EPAT_WATER, BHT_WATER}, {13, EPAT_REDSAND, BHT_REDSAND}, {17, EPAT_GRASS, BHT_GRASS},
      {18, EPAT_WOOD, BHT_WOOD},   {19, EPAT_GRASS, BHT_GRASS},     {20, EPAT_GRASS, BHT_GRASS},
      {21, EPAT_SNOW, BHT_SNOW},   {22, EPAT_STONE, BHT_STONE},     {-1, EPAT_STONE, BHT_STONE},
  };
  for (const Row &r : arows) {
    EXPECT_EQ(EffectParticlesForSurface(r.iSurface), r.epat) << r.iSurface;
    EXPECT_EQ(BulletHitForSurface(r.iSurface), r.bht) << r.iSurface;
  }
}

// Each test gets its own world and shooter, but the class registry and the network's session are
// shared with other tests, so TearDown() has to put back whatever a test changed there.
class HitEffectTest : public LibraryTest {
protected:
  CWorld wo;
  CHelperBody *penShooter = nullptr;
  INDEX iBloodKindBefore = 0;
  // It returns a reference into the shared session properties, so the same call reads the setting,
  // changes it and restores it.
  static INDEX &BloodKind() {
    return static_cast<CSessionProperties *>(_pNetwork->GetSessionProperties())->sp_iBloodKind;
  }
  void SetUp() override {
    LibraryTest::SetUp();
    // Spills show only where the session has blood.
    iBloodKindBefore = BloodKind();
    BloodKind() = 2;
    penShooter = MakeBody(CPlacement3D(FLOAT3D(0, 0, 10), ANGLE3D(30, 0, 0)));
  }
  // One test replaces both class records with null, and a failed assertion can leave a test early.
  // Registering the records here restores them in either case.
  void TearDown() override {
    _pClassRegistry->RegisterClass("Classes\\BasicEffect.ecl", &CBasicEffect_DLLClass);
    _pClassRegistry->RegisterClass("Classes\\Flame.ecl", &CFlame_DLLClass);
    BloodKind() = iBloodKindBefore;
    // This is cleared here as well, so that a test which ends early cannot leave the network in a
    // prediction pass.
    _pNetwork->ga_bPredicting = FALSE;
  }
  CHelperBody *MakeBody(const CPlacement3D &pl) {
    CHelperBody *pen = static_cast<CHelperBody *>(wo.CreateEntity_t(pl, &CHelperBody_DLLClass));
    pen->Initialize();
    return pen;
  }
  // Destroyed effects are not filtered out. The tests take the last element as the newest effect,
  // which relies on the world listing its entities in the order of creation.
  std::vector<CBasicEffect *> Effects() const {
    std::vector<CBasicEffect *> apen;
    for (CEntity *pen : wo.wo_apenEntities) {
      if (CEntity::IsOfClass(pen, "BasicEffect")) apen.push_back(static_cast<CBasicEffect *>(pen));
    }
    return apen;
  }
  INDEX CountFlames() const {
    INDEX ct = 0;
    // A destroyed flame can still be listed in the world, so it is skipped here.
    for (CEntity *pen : wo.wo_apenEntities)
      ct += !pen->IsDestroyed() && CEntity::IsOfClass(pen, "Flame") ? 1 : 0;
    return ct;
  }
};

TEST_F(HitEffectTest, StainsBySurfaceKindAndSound) {
  struct Row {
    BulletHitType bht;
    BasicEffectType betSound, betSilent;
  } arows[] = {
      {BHT_STONE, BET_BULLETSTAINSTONE, BET_BULLETSTAINSTONENOSOUND},
      {BHT_SAND, BET_BULLETSTAINSAND, BET_BULLETSTAINSANDNOSOUND},
      {BHT_WATER, BET_BULLETSTAINWATER, BET_BULLETSTAINWATERNOSOUND},
      {BHT_UNDERWATER, BET_BULLETSTAINUNDERWATER, BET_BULLETSTAINUNDERWATERNOSOUND},
      {BHT_REDSAND, BET_BULLETSTAINREDSAND, BET_BULLETSTAINREDSANDNOSOUND},
      {BHT_GRASS, BET_BULLETSTAINGRASS, BET_BULLETSTAINGRASSNOSOUND},
      {BHT_WOOD, BET_BULLETSTAINWOOD, BET_BULLETSTAINWOODNOSOUND},
      {BHT_SNOW, BET_BULLETSTAINSNOW, BET_BULLETSTAINSNOWNOSOUND},
  };
  // The direction has length 1. Mirrored in a floor with normal +y it becomes (0.6, 0.8, 0), and a
  // step of 0.1 back along it from (2, 0, 3) gives the expected position (1.94, 0.08, 3).
  const FLOAT3D vNormal(0, 1, 0), vHit(2, 0, 3), vDirection(0.6f, -0.8f, 0);
  for (const Row &r : arows) {
    for (BOOL bSound : {TRUE, FALSE}) {
      // Effects from earlier rows stay in the world, so each shot is judged by the growth in their
      // number and by the last one listed.
      const size_t ctBefore = Effects().size();
      SpawnBulletHitEffect(penShooter, r.bht, bSound, vNormal, vHit, vDirection, FLOAT3D(0, -10, -7));
      ASSERT_EQ(Effects().size(), ctBefore + 1) << r.bht;
      const CBasicEffect &effect = *Effects().back();
      EXPECT_EQ(effect.m_betType, bSound ? r.betSound : r.betSilent) << r.bht << " " << bSound;
      EXPECT_EQ(effect.m_colColor, 0xFFFFFFFFUL);
      EXPECT_EQ(effect.m_vNormal, vNormal);
      EXPECT_EQ(effect.m_vDirection, FLOAT3D());
      // The ricochet: the travel direction mirrored in the surface.
      EXPECT_TRUE(Near(effect.m_vStretch, FLOAT3D(0.6f, 0.8f, 0)));
      // Just before the hit point, facing along the surface's normal.
      EXPECT_TRUE(Near(effect.GetPlacement().pl_PositionVector, FLOAT3D(1.94f, 0.08f, 3)));
      // The normal points straight up, so the effect is pitched by 90 degrees.
      EXPECT_NEAR(effect.GetPlacement().pl_OrientationAngle(2), 90.0f, 1e-3f);
    }
  }
  // The numbers themselves are pinned too, so a new enumerator placed before these two that shifts
  // them fails here.
  EXPECT_EQ(BET_BULLETSTAINSNOW, 54);
  EXPECT_EQ(BET_BULLETSTAINSNOWNOSOUND, 55);
}

// An unknown kind is ignored quietly: it leaves no effect and raises no fatal error, since an
// exception would fail the test.
TEST_F(HitEffectTest, KindsOutsideTheTableLeaveNothing) {
  for (INDEX i : {-1, 0, 11, 40})
    SpawnBulletHitEffect(penShooter, (BulletHitType)i, TRUE, FLOAT3D(0, 1, 0), FLOAT3D(), FLOAT3D(0, -1, 0),
                         FLOAT3D(0, -5, 0));
  EXPECT_TRUE(Effects().empty());
}

// A spill needs both a distance within range and an even random draw. The rows fix the distance,
// and the draw is predicted for each shot, so the test knows beforehand which shots must leave
// one. The colour and vectors of the two rows out of range are never compared.
TEST_F(HitEffectTest, FleshLeavesASpillOnEveryEvenDrawWithinRange) {
  struct Row {
    BulletHitType bht;
    FLOAT3D vDistance;
    bool bInRange;
    COLOR col;
    FLOAT3D vDirection, vStretch;
  } arows[] = {
      // 5 m at a slant: log10 5 stretches it, the part along the surface (0.6) widens it 1.8 times.
      {BHT_FLESH, FLOAT3D(3, -4, 0), true, 0xFA1414FFUL, FLOAT3D(0.6f, 0, 0),
       FLOAT3D(std::log10(5.0f), 1.8f * std::log10(5.0f), 1)},
      // Flat along the surface at 10 m: stretch 1, widened 3 times.
      {BHT_FLESHGREEN, FLOAT3D(0, 0, -10), true, 0x00FA00FFUL, FLOAT3D(0, 0, -1), FLOAT3D(1, 3, 1)},
      // Straight down at 1 m: the least stretch and width.
      {BHT_FLESH, FLOAT3D(0, -1, 0), true, 0xFA1414FFUL, FLOAT3D(), FLOAT3D(0.5f, 0.5f, 1)},
      {BHT_FLESH, FLOAT3D(0, -25, 0), false, 0, FLOAT3D(), FLOAT3D()},
      {BHT_FLESH, FLOAT3D(0, -0.01f, 0), false, 0, FLOAT3D(), FLOAT3D()},
  };
  const FLOAT3D vNormal(0, 1, 0);
  // In the first row the distance is 5 and its direction (0.6, -0.8, 0), of which (0.6, 0, 0) lies
  // along the floor. The stretch is log10 5, about 0.70, and the width 1.8 times that, about 1.26.
  for (const Row &r : arows) {
    INDEX ctSpills = 0;
    for (INDEX iShot = 0; iShot < 8; iShot++) {
      // The draw the shooter makes, if it makes one.
      CWorld woTwin;
      // A second world with the same seed makes the same next draw, so the parity is learnt
      // without using up a draw of the world under test.
      woTwin.SetSeed(wo.wo_ulRandomSeed);
      const bool bEven = (woTwin.Rnd() & 1) == 0;
      const size_t ctBefore = Effects().size();
      SpawnBulletHitEffect(penShooter, r.bht, TRUE, vNormal, FLOAT3D(0, 0, 0), FLOAT3D(0, -1, 0),
                           r.vDistance);
      const bool bSpill = r.bInRange && bEven;
      // The count has to hold before the last effect is read, or the checks below would look at a
      // spill from an earlier shot.
      ASSERT_EQ(Effects().size(), ctBefore + (bSpill ? 1 : 0)) << r.vDistance.Length() << " shot " << iShot;
      if (!bSpill) continue;
      ctSpills++;
      const CBasicEffect &e = *Effects().back();
      EXPECT_EQ(e.m_betType, BET_BLOODSPILL);
      EXPECT_EQ(e.m_colColor, r.col);
      EXPECT_EQ(e.m_vNormal, vNormal);
      EXPECT_TRUE(Near(e.m_vDirection, r.vDirection));
      EXPECT_TRUE(Near(e.m_vStretch, r.vStretch))
          << r.vStretch(1) << " " << e.m_vStretch(1) << " " << e.m_vStretch(2);
    }
    // The seed gives both parities within eight shots.
    EXPECT_EQ(ctSpills > 0, r.bInRange) << r.vDistance.Length();
  }
}

TEST_F(HitEffectTest, AMissingEffectClassIsFatal) {
  // With a null record registered under its name, the class can no longer be found, so creating
  // the effect has to fail.
  _pClassRegistry->RegisterClass("Classes\\BasicEffect.ecl", nullptr);
  try {
    SpawnBulletHitEffect(penShooter, BHT_STONE, TRUE, FLOAT3D(0, 1, 0), FLOAT3D(), FLOAT3D(0, -1, 0),
                         FLOAT3D(0, -5, 0));
    // This line is reached only if the call returned normally, which is itself the failure.
    ADD_FAILURE() << "no fatal error";
  } catch (const CFatalError &fe) {
    // A position of 0 means that the message begins with this text. What follows it is left open.
    EXPECT_EQ(fe.fe_strMessage.FindSubstr("Cannot create basic effect class: "), 0)
        << fe.fe_strMessage.c_str();
  }
  _pClassRegistry->RegisterClass("Classes\\Flame.ecl", nullptr);
  try {
    // The victim is a fresh body, not the shooter, because a flame on its own owner is refused
    // before any class would be needed.
    SpawnFlame(penShooter, MakeBody(CPlacement3D()), FLOAT3D());
    ADD_FAILURE() << "no fatal error";
  } catch (const CFatalError &fe) {
    EXPECT_EQ(fe.fe_strMessage.FindSubstr("Cannot create flame entity class: "), 0)
        << fe.fe_strMessage.c_str();
  }
  EXPECT_TRUE(Effects().empty());
}

TEST_F(HitEffectTest, ABurningModelKeepsItsOneFlame) {
  CHelperBody *penVictim = MakeBody(CPlacement3D(FLOAT3D(5, 0, 0), ANGLE3D()));
  // Being drawn as a model decides where the flame goes: it burns at the body's position (5, 0,
  // 0), and the point (9, 9, 9) passed below has no effect.
  penVictim->InitAsModel();
  CEntityPointer penFlame = SpawnFlame(penShooter, penVictim, FLOAT3D(9, 9, 9));
  ASSERT_NE(penFlame.get(), nullptr);
  CFlame &flame = *static_cast<CFlame *>(penFlame.get());
  // A model burns at its own position, not at the point given, and carries its flame.
  EXPECT_EQ(flame.GetPlacement().pl_PositionVector, FLOAT3D(5, 0, 0));
  EXPECT_EQ(flame.GetParent(), penVictim);
  EXPECT_EQ(flame.m_penOwner.get(), penShooter);
  EXPECT_EQ(flame.m_penAttachedTo.get(), penVictim);
  EXPECT_EQ(flame.m_fDamageToApply, 0.0f);

  // Set on fire again by someone else: the same flame, lit again in the new owner's name.
  CHelperBody *penSecond = MakeBody(CPlacement3D());
  EXPECT_EQ(SpawnFlame(penSecond, penVictim, FLOAT3D()).get(), penFlame.get());
  // The existing flame is returned at once, but the new owner and the damage reach it through a
  // sent event, so they can be checked only after the events are handled.
  wo.HandleSentEvents();
  EXPECT_EQ(CountFlames(), 1);
  EXPECT_EQ(flame.m_penOwner.get(), penSecond);
  // The first lighting left the damage at 0, so the 30 comes from the second.
  EXPECT_EQ(flame.m_fDamageToApply, 30.0f);
}

TEST_F(HitEffectTest, FlamesOnOtherEntitiesAndNoFlameOnTheOwner) {
  // Not drawn as a model: the flame goes where it was asked, on the entity's brush.
  CHelperBody *penBrush = MakeBody(CPlacement3D(FLOAT3D(5, 0, 0), ANGLE3D()));
  // The body gets a brush in place of a model, which makes the point passed to SpawnFlame() count.
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-5, -1, -5), FLOAT3D(5, 2, 5))), penBrush);
  CEntityPointer penFlame = SpawnFlame(penShooter, penBrush, FLOAT3D(1, 2, 3));
  ASSERT_NE(penFlame.get(), nullptr);
  EXPECT_FALSE(penFlame->IsDestroyed());
  EXPECT_EQ(penFlame->GetParent(), penBrush);
  EXPECT_TRUE(Near(penFlame->GetPlacement().pl_PositionVector, FLOAT3D(1, 2, 3)));
  // An entity cannot set itself on fire, and without a victim there is nothing to burn. Both calls
  // return null, and the count below shows that neither left a flame behind.
  EXPECT_EQ(SpawnFlame(penBrush, penBrush, FLOAT3D()).get(), nullptr);
  EXPECT_EQ(SpawnFlame(penShooter, nullptr, FLOAT3D()).get(), nullptr);
  EXPECT_EQ(CountFlames(), 1);
}

TEST_F(HitEffectTest, KickSetsTheSpeedOfKickableBodiesByTheirMass) {
  // With a mass of 50, the kick (1, 0, -2) becomes a speed of (2, 0, -4).
  static const EntityInfo eiHeavy = {EIBT_FLESH, 50.0f, {0, 1, 0}, {0, 1, 0}};
  struct Case {
    const EntityInfo *pei;
    ULONG ulPhysics;
    BOOL bPredicting;
    FLOAT3D vExpected;
  } acases[] = {
      {&eiHeavy, EPF_MOVABLE, FALSE, FLOAT3D(2, 0, -4)},
      {&eiHeavy, 0, FALSE, FLOAT3D(7, 7, 7)},
      {nullptr, EPF_MOVABLE, FALSE, FLOAT3D(7, 7, 7)},
      // The standard records weigh nothing: no push rather than an unbounded one.
      {GetStdEntityInfo(EIBT_FLESH), EPF_MOVABLE, FALSE, FLOAT3D(7, 7, 7)},
      // Only predictors change during a prediction pass.
      {&eiHeavy, EPF_MOVABLE, TRUE, FLOAT3D(7, 7, 7)},
  };
  for (const Case &c : acases) {
    CHelperBody *pen = MakeBody(CPlacement3D());
    pen->m_pei = c.pei;
    pen->SetPhysicsFlags(c.ulPhysics);
    // A starting speed other than zero tells the outcomes apart: it stays (7, 7, 7) when the kick
    // is refused, and is replaced, not added to, when the kick works.
    pen->en_vCurrentTranslationAbsolute = FLOAT3D(7, 7, 7);
    _pNetwork->ga_bPredicting = c.bPredicting;
    KickEntity(pen, FLOAT3D(1, 0, -2));
    // The flag is cleared before the next body is made, so that it covers the kick alone.
    _pNetwork->ga_bPredicting = FALSE;
    EXPECT_EQ(pen->en_vCurrentTranslationAbsolute, c.vExpected);
  }
  // A null entity is accepted and ignored. Returning without a crash is all that is checked.
  KickEntity(nullptr, FLOAT3D(1, 0, 0));
}

TEST_F(HitEffectTest, EyeAndAimSpotsTurnWithTheEntity) {
  // The eye is 1.5 m up, while the aim spot is 1 m up and 1 m forward, so a mix-up of the two
  // would show in the results.
  static const EntityInfo eiTall = {EIBT_FLESH, 80.0f, {0, 1.5f, 0}, {0, 1.0f, -1.0f}};
  CHelperBody *penEye = MakeBody(CPlacement3D(FLOAT3D(1, 0, 0), ANGLE3D(0, 0, 0)));
  CHelperBody *penAim = MakeBody(CPlacement3D(FLOAT3D(0, 0, -10), ANGLE3D(90, 0, 0)));
  CHelperBody *penPlain = MakeBody(CPlacement3D(FLOAT3D(4, 5, 6), ANGLE3D(90, 0, 0)));
  penEye->m_pei = &eiTall;
  penAim->m_pei = &eiTall;
  FLOAT3D vSource, vTarget;
  // The ray runs from the first entity's eye to the second one's aim spot, and each offset is
  // turned by its own entity's heading.
  GetPositionCastRay(penEye, penAim, vSource, vTarget);
  EXPECT_TRUE(Near(vSource, FLOAT3D(1, 1.5f, 0)));
  // The aim spot's forward offset turned with the heading: -z becomes -x.
  EXPECT_TRUE(Near(vTarget, FLOAT3D(-1, 1, -10)));
  // This body has no description, so its plain position serves for both ends.
  GetPositionCastRay(penPlain, penPlain, vSource, vTarget);
  EXPECT_EQ(vSource, FLOAT3D(4, 5, 6));
  EXPECT_EQ(vTarget, FLOAT3D(4, 5, 6));
  // The distance is taken between the placements, not the eye and aim spots: 1 m in x and 10 m in
  // z give the root of 101.
  EXPECT_FLOAT_EQ(DistanceTo(penEye, penAim), std::sqrt(101.0f));
}

TEST_F(HitEffectTest, OnlyPlayersMakeRangeNoises) {
  // The shooter stands at z = 10 and the range is 5, so this body, 3 m away, is within reach and
  // the next one, 6 m away, is not.
  CHelperBody *penNear = MakeBody(CPlacement3D(FLOAT3D(0, 0, 13), ANGLE3D()));
  CHelperBody *penFar = MakeBody(CPlacement3D(FLOAT3D(0, 0, 16), ANGLE3D()));
  // An entity that is not a player makes no noise.
  SpawnRangeSound(penShooter, penShooter, SOUND_WOUNDED, 5.0f);
  SpawnRangeSound(nullptr, penShooter, SOUND_WOUNDED, 5.0f);
  wo.HandleSentEvents();
  EXPECT_TRUE(penNear->m_aeHeard.empty());
  EXPECT_TRUE(penFar->m_aeHeard.empty());

  // A player's noise reaches what lies within the range of the sender on every axis.
  CEntity *penPlayer =
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(100, 0, 0), ANGLE3D()), CTFileName("Classes\\Player.ecl"));
  // The player stands 100 m off, so the noise can reach the near body only if it is centred on the
  // second argument. The player is still reported as its owner.
  SpawnRangeSound(penPlayer, penShooter, SOUND_PLAYERNOISE, 5.0f);
  wo.HandleSentEvents();
  ASSERT_EQ(penNear->m_aeHeard.size(), 1u);
  EXPECT_EQ(penNear->m_aeHeard[0].stSound, SOUND_PLAYERNOISE);
  EXPECT_EQ(penNear->m_aeHeard[0].penOwner.get(), penPlayer);
  // The entity at the centre of the noise hears it too.
  EXPECT_EQ(penShooter->m_aeHeard.size(), 1u);
  EXPECT_TRUE(penFar->m_aeHeard.empty());
}

// The fades are shares of the span, not seconds: 12.5 within 10 to 20 is a quarter of the way,
// which is half of a rise of 0.5. Both ends give 0 even without fades, and so does an empty span,
// where a division by its length must not spoil the result.
TEST(TimeFadeRatioTest, RisesHoldsAndFallsWithinTheSpan) {
  struct Row {
    TIME tm, tmStart, tmEnd;
    FLOAT fIn, fOut, fExpected;
  } arows[] = {
      {0.0f, 0, 1, 0.25f, 0.25f, 0},
      {0.1f, 0, 1, 0.25f, 0.25f, 0.4f},
      {0.25f, 0, 1, 0.25f, 0.25f, 1},
      {0.5f, 0, 1, 0.25f, 0.25f, 1},
      {0.9f, 0, 1, 0.25f, 0.25f, 0.4f},
      {1.0f, 0, 1, 0.25f, 0.25f, 0},
      {-1.0f, 0, 1, 0.25f, 0.25f, 0},
      {2.0f, 0, 1, 0.25f, 0.25f, 0},
      {0.001f, 0, 1, 0, 0, 1},
      {0.999f, 0, 1, 0, 0, 1},
      {0.0f, 0, 1, 0, 0, 0},
      {1.0f, 0, 1, 0, 0, 0},
      {15.0f, 10, 20, 0.5f, 0.5f, 1},
      {12.5f, 10, 20, 0.5f, 0.1f, 0.5f},
      {5.0f, 5, 5, 0.5f, 0.5f, 0},
      // Fades that overlap: the rise wins where both apply.
      {0.6f, 0, 1, 0.8f, 0.8f, 0.75f},
  };
  // In the row with overlapping fades, the rise gives 0.6 / 0.8 = 0.75 and the fall would give 0.4
  // / 0.8 = 0.5. The expected value is the first.
  for (const Row &r : arows) {
    EXPECT_NEAR(TimeFadeRatio(r.tm, r.tmStart, r.tmEnd, r.fIn, r.fOut), r.fExpected, 1e-5f)
        << r.tm << " in " << r.tmStart << ".." << r.tmEnd;
  }
}

TEST(LerpPlacementsTest, EndsAreExactAndTurnsTakeTheShorterWay) {
  const CPlacement3D pl0(FLOAT3D(0.1f, 0.2f, 0.3f), ANGLE3D(170, 10, 0));
  const CPlacement3D pl1(FLOAT3D(1.7f, -3.3f, 9.1f), ANGLE3D(-170, -20, 5));
  // Positions must match exactly at both ends, while the angles are allowed a small error.
  EXPECT_EQ(LerpPlacementsPrecise(pl0, pl1, 0.0f).pl_PositionVector, pl0.pl_PositionVector);
  EXPECT_EQ(LerpPlacementsPrecise(pl0, pl1, 1.0f).pl_PositionVector, pl1.pl_PositionVector);
  EXPECT_TRUE(
      Near(LerpPlacementsPrecise(pl0, pl1, 0.0f).pl_OrientationAngle, pl0.pl_OrientationAngle, 1e-3f));
  EXPECT_TRUE(
      Near(LerpPlacementsPrecise(pl0, pl1, 1.0f).pl_OrientationAngle, pl1.pl_OrientationAngle, 1e-3f));
  // At a quarter of the way, x is 0.1 + 0.25 * 1.6 = 0.5, y is 0.2 - 0.25 * 3.5 = -0.675 and z is
  // 0.3 + 0.25 * 8.8 = 2.5.
  EXPECT_TRUE(Near(LerpPlacementsPrecise(pl0, pl1, 0.25f).pl_PositionVector, FLOAT3D(0.5f, -0.675f, 2.5f)));

  const CPlacement3D plA(FLOAT3D(), ANGLE3D(170, 0, 0));
  const CPlacement3D plB(FLOAT3D(2, 0, 0), ANGLE3D(-170, 0, 0));
  const CPlacement3D plHalf = LerpPlacementsPrecise(plA, plB, 0.5f);
  // From 170 to -170 the shorter way is 20 degrees through 180, so the middle is 180, where a
  // plain average would give 0. Either sign names the same heading, hence the absolute value.
  EXPECT_NEAR(std::fabs(plHalf.pl_OrientationAngle(1)), 180.0f, 1e-3f);
  EXPECT_NEAR(plHalf.pl_OrientationAngle(2), 0.0f, 1e-3f);
  EXPECT_TRUE(Near(plHalf.pl_PositionVector, FLOAT3D(1, 0, 0)));
  // Nearly equal orientations blend linearly.
  const CPlacement3D plC(FLOAT3D(), ANGLE3D(10.01f, 0, 0));
  EXPECT_NEAR(
      LerpPlacementsPrecise(CPlacement3D(FLOAT3D(), ANGLE3D(10, 0, 0)), plC, 0.5f).pl_OrientationAngle(1),
      10.005f, 1e-3f);
}

class AttachmentTest : public LibraryTest {};

// The attachment takes its model and texture from the entity's components; a position the model lacks takes
// nothing and reports nothing.
TEST_F(AttachmentTest, AnAttachmentIsBuiltOnlyAtAPositionTheModelHas) {
  CWorld wo;
  // The weapons entity is used only as the source of the components and is never initialized.
  CEntity *penComponents = wo.CreateEntity_t(CPlacement3D(), &CPlayerWeapons_DLLClass);
  CModelObject mo;
  mo.SetData_t(CTFileName("ModelsZT\\Player\\GravixTarro\\Player.mdl"));
  // The only valid position is 0. This is asserted because the refusals below rely on 1 and -1
  // both being outside the model's range.
  ASSERT_EQ(mo.GetAttachmentPositionsCt(), 1);

  AddAttachmentToModel(penComponents, mo, 0, CPlayerWeapons::MODEL_COLT, CPlayerWeapons::TEXTURE_COLT_MAIN, 0,
                       0, 0);
  const CAttachmentModelObject *pamo = mo.GetAttachmentModel(0);
  ASSERT_NE(pamo, nullptr);
  // The attachment must use the very model data that the entity holds for the component.
  EXPECT_EQ(pamo->amo_moModelObject.GetData(),
            penComponents->GetModelDataForComponent(CPlayerWeapons::MODEL_COLT));

  // The log is emptied after the successful call, so the last two checks cover the two refused
  // positions alone.
  _pConsole->Clear();
  AddAttachmentToModel(penComponents, mo, 1, CPlayerWeapons::MODEL_COLT, CPlayerWeapons::TEXTURE_COLT_MAIN, 0,
                       0, 0);
  AddAttachmentToModel(penComponents, mo, -1, CPlayerWeapons::MODEL_COLT, CPlayerWeapons::TEXTURE_COLT_MAIN,
                       0, 0, 0);
  EXPECT_EQ(mo.GetAttachmentModel(1), nullptr);
  EXPECT_TRUE(_pConsole->con_astrWarnings.empty());
  EXPECT_TRUE(_pConsole->con_strLog.IsEmpty());
}

} // namespace
