// Movement physics: falling and landing, walls, slopes and steps, collision boxes, water, projectiles,
// contacts, platforms, teleports and determinism.
#include "PhysicsFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"

#include <Engine/Math/Functions.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/Timer.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace PhysicsTestClasses;

namespace PhysicsTestClasses {
VX_TEST_DOUBLE_RECORD(CPhysBody, CMovableModelEntity_DLLClass, "Phys Body", TCI_PHYS_BODY);
VX_TEST_DOUBLE_RECORD(CPhysPlatform, CMovableBrushEntity_DLLClass, "Phys Platform", TCI_PHYS_PLATFORM);

// A field that never moves itself, as a touch field stands: it keeps who passed it and whether it was told
// that it moved.
class CPhysField : public CRationalEntity {
public:
  std::vector<CEntity *> m_apenPassedBy;
  INDEX m_ctToldItMoved = 0;
  BOOL HandleEvent(const CEntityEvent &ee) override {
    if (ee.ee_slEvent == EVENTCODE_EPass) {
      m_apenPassedBy.push_back(static_cast<const EPass &>(ee).penOther.get());
      m_ctToldItMoved += static_cast<const EPass &>(ee).bThisMoved ? 1 : 0;
    }
    return TRUE;
  }
  BOOL Main(const CEntityEvent &) { return TRUE; }
};
VX_TEST_DOUBLE_RECORD(CPhysField, CRationalEntity_DLLClass, "Phys Field", TCI_PHYS_FIELD);
} // namespace PhysicsTestClasses

// A collision query with one wall at x = 2, for the step functions alone.
class CWallQuery : public CCollisionQuery {
public:
  CConvexHull ch;
  CWallQuery() { ch.Build(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(2, -10, -10), FLOAT3D(3, 10, 10)))); }
  void SweepBox(const FLOATaabbox3D &box, const FLOAT3D &vMove, CClipHit &hit) const override {
    hit = CClipHit();
    FLOAT f;
    FLOATplane3D pl;
    if (SweepBoxAgainstHull(box, vMove, ch, f, pl)) {
      hit.ch_fFraction = f;
      hit.ch_plPlane = pl;
    }
  }
  bool BoxFits(const FLOATaabbox3D &) const override { return true; }
};

TEST(PhysicsStep, WithoutAWorldAccelerationIsLimitedAndAWallStopsTheBody) {
  CWallQuery cq;
  CPhysicsBody pb;
  pb.pb_boxCollision = FLOATaabbox3D(FLOAT3D(-0.5f, -0.5f, -0.5f), FLOAT3D(0.5f, 0.5f, 0.5f));
  CMoveParams mp;
  mp.mp_bWalker = false;
  mp.mp_vDesired = FLOAT3D(10, 0, 0);
  mp.mp_fAcceleration = 20.0f;
  CMoveResult mr;
  StepBody(pb, mp, 0.05f, cq, mr);
  EXPECT_FLOAT_EQ(mr.mr_pbBody.pb_vVelocity(1), 1.0f);
  for (INDEX i = 0; i < 100; i++) {
    StepBody(mr.mr_pbBody, mp, 0.05f, cq, mr);
  }
  EXPECT_NEAR(mr.mr_pbBody.pb_vPosition(1), 1.5f - PHYSICS_SKIN, 1e-3f);
  EXPECT_FLOAT_EQ(mr.mr_pbBody.pb_vVelocity(1), 0.0f);
}

// A free body bounces off a wall with its speed along the normal reversed and damped by the normal damping,
// and along the wall by the parallel one; a bounce slower than the least speed slides along the wall
// undamped.
TEST(PhysicsStep, AFreeBodyBouncesByTheDampingsOrSlidesWhenTheBounceIsSlow) {
  struct Case {
    FLOAT3D vVelocity;
    FLOAT fQuantum;
    FLOAT3D vAfter;
  } acases[] = {
      {FLOAT3D(20, 0, 5), 0.1f, FLOAT3D(-10, 0, 3.75f)},
      {FLOAT3D(1.5f, 0, 5), 1.0f, FLOAT3D(0, 0, 5)},
  };
  for (const Case &c : acases) {
    CWallQuery cq;
    CPhysicsBody pb;
    pb.pb_boxCollision = FLOATaabbox3D(FLOAT3D(-0.5f, -0.5f, -0.5f), FLOAT3D(0.5f, 0.5f, 0.5f));
    pb.pb_vPosition = FLOAT3D(0.2f, 0, 0);
    pb.pb_vVelocity = c.vVelocity;
    CMoveParams mp;
    mp.mp_bWalker = false;
    mp.mp_bFree = true;
    mp.mp_fBounce = 0.5f;
    mp.mp_fBounceParallel = 0.75f;
    CMoveResult mr;
    StepBody(pb, mp, c.fQuantum, cq, mr);
    ASSERT_EQ(mr.mr_achContacts.size(), 1u) << c.vVelocity(1);
    for (INDEX i = 1; i <= 3; i++)
      EXPECT_NEAR(mr.mr_pbBody.pb_vVelocity(i), c.vAfter(i), 1e-4f) << c.vVelocity(1) << " axis " << i;
    EXPECT_LE(mr.mr_pbBody.pb_vPosition(1), 1.5f);
  }
}

TEST(PhysicsStep, CollisionFlagPairs) {
  struct Case {
    ULONG ulA, ulB;
    bool bBlocks, bPasses;
  } aCases[] = {
      {0x37d02, 0x2f801, true, false},             // living player and brush
      {0x37d02, 0x37d02, true, false},             // two players
      {0x3420, 0x2f801, true, false},              // dead body rests on brushes
      {0x37d02, 0x3420, false, false},             // a player walks through a dead body
      {0x10420, 0x37d02, false, false},            // shells ignore players
      {0x37d02, 0x200810, false, true},            // a pass box lets a player pass
      {0x37d02 & ~0x400UL, 0x2f801, false, false}, // ghost: no brushes
  };
  for (const Case &c : aCases) {
    EXPECT_EQ(CollisionBlocks(c.ulA, c.ulB), c.bBlocks) << std::hex << c.ulA << " " << c.ulB;
    EXPECT_EQ(CollisionPasses(c.ulA, c.ulB), c.bPasses) << std::hex << c.ulA << " " << c.ulB;
  }
}

TEST_F(PhysicsWorldTest, FallsAndLandsOnTheFloor) {
  Floor();
  CPhysBody *pen = Body(FLOAT3D(0, 5, 0));
  wo.RunTicks(10);
  EXPECT_FALSE(pen->IsOnGround());
  EXPECT_LT(Pos(pen)(2), 5.0f);
  EXPECT_LT(pen->en_vCurrentTranslationAbsolute(2), 0.0f);
  wo.RunTicks(30);
  EXPECT_TRUE(pen->IsOnGround());
  EXPECT_NEAR(Pos(pen)(2), PHYSICS_SKIN, 2e-3f);
  EXPECT_FLOAT_EQ(pen->en_vCurrentTranslationAbsolute(2), 0.0f);
  ASSERT_NE(pen->en_pbpoStandOn, nullptr);
  EXPECT_EQ(pen->en_pbpoStandOn->bpo_iSurfaceType, 3);
  EXPECT_FLOAT_EQ(pen->en_vReferencePlane(2), 1.0f);
  // Stays at rest.
  const FLOAT3D vRest = Pos(pen);
  wo.RunTicks(20);
  EXPECT_EQ(Pos(pen), vRest);
}

TEST_F(PhysicsWorldTest, WalkingIntoAWallStopsAndSlidesAlongIt) {
  Floor();
  Box(3, 0, -50, 4, 5, 50);
  CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 0));
  wo.RunTicks(2);
  // Heading -90 turns forward (-z) toward +x.
  pen->SetPlacement(CPlacement3D(Pos(pen), ANGLE3D(-90, 0, 0)));
  pen->SetDesiredTranslation(FLOAT3D(0, 0, -8));
  wo.RunTicks(40);
  EXPECT_NEAR(Pos(pen)(1), 2.5f - PHYSICS_SKIN, 2e-3f);
  // Ownerless world geometry sends no touch.
  EXPECT_EQ(pen->CountEvents(EVENTCODE_ETouch), 0);
  // Diagonal: the part along the wall keeps going.
  pen->SetPlacement(CPlacement3D(Pos(pen), ANGLE3D(-45, 0, 0)));
  const FLOAT fZ = Pos(pen)(3);
  wo.RunTicks(20);
  EXPECT_NEAR(Pos(pen)(1), 2.5f - PHYSICS_SKIN, 2e-3f);
  EXPECT_LT(Pos(pen)(3), fZ - 3.0f);
}

TEST_F(PhysicsWorldTest, WalksUpARampAndAStep) {
  Floor();
  // A ramp rising toward +x from x = 2 to x = 6, 2 m high, then a 0.4 m step at x = -3.
  std::vector<CBrushFace> abfRamp = CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(2, 0, -5), FLOAT3D(6, 2, 5)));
  abfRamp[2].bf_plPlane = FLOATplane3D(FLOAT3D(-2, 4, 0), FLOAT3D(2, 0, 0));
  wo.AddBrush(abfRamp);
  Box(6, 0, -5, 12, 2, 5);
  Box(-10, 0, -5, -3, 0.4f, 5);
  struct Case {
    ANGLE aHeading;
    FLOAT fMinX, fMaxX, fHeight;
  } aCases[] = {{-90, 5.0f, 1e9f, 2.0f}, {90, -1e9f, -4.0f, 0.4f}};
  for (const Case &c : aCases) {
    CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 0));
    wo.RunTicks(2);
    pen->SetPlacement(CPlacement3D(Pos(pen), ANGLE3D(c.aHeading, 0, 0)));
    pen->SetDesiredTranslation(FLOAT3D(0, 0, -4));
    wo.RunTicks(30);
    EXPECT_GT(Pos(pen)(1), c.fMinX) << c.aHeading;
    EXPECT_LT(Pos(pen)(1), c.fMaxX) << c.aHeading;
    EXPECT_TRUE(pen->IsOnGround()) << c.aHeading << " at " << Pos(pen)(1) << " " << Pos(pen)(2);
    EXPECT_GT(Pos(pen)(2), c.fHeight - 0.3f) << c.aHeading;
    pen->Destroy();
  }
}

// Ground is a surface no steeper than 60 degrees: a body set on a 45 degree slope stands on it, one set on a
// 70 degree slope slides down without ground.
TEST_F(PhysicsWorldTest, OnlyASlopeUpToSixtyDegreesIsGround) {
  struct Case {
    ANGLE aSlope;
    BOOL bGround;
  } acases[] = {{45.0f, TRUE}, {55.0f, TRUE}, {65.0f, FALSE}, {70.0f, FALSE}};
  for (const Case &c : acases) {
    SCOPED_TRACE(c.aSlope);
    wo.Clear();
    // A wedge rising toward +x from the origin: below y = x tan(slope).
    std::vector<CBrushFace> abf = CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(0, 0, -5), FLOAT3D(10, 30, 5)));
    abf[2].bf_plPlane = FLOATplane3D(FLOAT3D(-Sin(c.aSlope), Cos(c.aSlope), 0), FLOAT3D(0, 0, 0));
    wo.AddBrush(abf);
    // Its lower corner on the uphill side just above the slope.
    const FLOAT fX = 4.0f;
    CPhysBody *pen = Body(FLOAT3D(fX, (fX + 0.5f) * Tan(c.aSlope) + 0.02f, 0));
    INDEX ctOnGround = 0;
    for (INDEX i = 0; i < 6; i++) {
      wo.Tick();
      ctOnGround += pen->IsOnGround() ? 1 : 0;
    }
    if (c.bGround) {
      EXPECT_GE(ctOnGround, 4);
      EXPECT_TRUE(pen->IsOnGround());
    } else {
      EXPECT_EQ(ctOnGround, 0);
      EXPECT_LT(Pos(pen)(1), fX - 0.1f) << "it slides down";
    }
  }
}

// A walker jumps only from ground no steeper than its surface's jump slope: from a 30 degree slope whose
// surface allows 45 degrees, not from one that allows 10, and from level ground of either.
TEST_F(PhysicsWorldTest, AJumpNeedsGroundWithinItsSurfacesJumpSlope) {
  wo.wo_astSurfaceTypes.resize(2);
  wo.wo_astSurfaceTypes[0].st_fJumpSlopeCos = Cos(45.0f);
  wo.wo_astSurfaceTypes[1].st_fJumpSlopeCos = Cos(10.0f);
  struct Case {
    ANGLE aSlope;
    INDEX iSurface;
    bool bJumps;
  } aCases[] = {{30.0f, 0, true}, {30.0f, 1, false}, {0.0f, 1, true}};
  for (const Case &c : aCases) {
    SCOPED_TRACE(testing::Message() << c.aSlope << " degrees, surface " << c.iSurface);
    wo.Clear();
    wo.ClearGeometry();
    std::vector<CBrushFace> abf =
        CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-10, -30, -5), FLOAT3D(10, 30, 5)), c.iSurface);
    abf[2].bf_plPlane = FLOATplane3D(FLOAT3D(-Sin(c.aSlope), Cos(c.aSlope), 0), FLOAT3D(0, 0, 0));
    wo.AddBrush(abf);
    CPhysBody *pen = Body(FLOAT3D(0, 0.5f * Tan(c.aSlope) + 0.02f, 0));
    wo.RunTicks(4);
    ASSERT_TRUE(pen->IsOnGround());
    pen->SetDesiredTranslation(FLOAT3D(0, 5, 0));
    wo.RunTicks(2);
    EXPECT_EQ(pen->en_tmJumped >= 0.0f, c.bJumps);
    EXPECT_EQ(pen->IsOnGround(), !c.bJumps);
  }
}

TEST_F(PhysicsWorldTest, CrouchBoxChangeFitsInTheOpenButNotBackUpUnderALowCeiling) {
  Floor();
  Box(-2, 1.4f, -2, 2, 2, 2);
  CPhysBody *penOpen = Body(FLOAT3D(10, 0.01f, 0));
  EXPECT_TRUE(penOpen->ChangeCollisionBoxIndexNow(1));
  EXPECT_TRUE(penOpen->ChangeCollisionBoxIndexNow(0));
  CPhysBody *penUnder = Body(FLOAT3D(0, 0.01f, 0));
  penUnder->ForceCollisionBoxIndexChange(1);
  EXPECT_FALSE(penUnder->ChangeCollisionBoxIndexNow(0));
  EXPECT_EQ(penUnder->en_iCollisionBox, 1);
  EXPECT_TRUE(penUnder->CheckForCollisionNow(0));
  // Wanted: changes as soon as it fits, after walking out.
  penUnder->ChangeCollisionBoxIndexWhenPossible(0);
  penUnder->SetDesiredTranslation(FLOAT3D(0, 0, -5));
  wo.RunTicks(40);
  EXPECT_EQ(penUnder->en_iCollisionBox, 0);
}

TEST_F(PhysicsWorldTest, SwimmingContentsImmersionAndBuoyancy) {
  wo.wo_actContentTypes = {{"Air", CTF_BREATHABLE},
                           {"Water", CTF_WATER | CTF_SWIMMABLE, 1000.0f, 1.0f, 10.0f, 1.0f}};
  Floor();
  // Water from the floor up to y = 1.
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-5, 0, -5), FLOAT3D(5, 1, 5))), 1);
  CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 0));
  pen->en_fDensity = 5000.0f;
  wo.RunTicks(2);
  EXPECT_EQ(pen->en_iDnContent, 1);
  EXPECT_EQ(pen->en_iUpContent, 0);
  EXPECT_NEAR(pen->en_fImmersionFactor, 1.0f / 1.8f, 0.02f);
  // A light body floats up until about as much of it is under as its density says.
  CPhysBody *penLight = Body(FLOAT3D(3, 0.01f, 0));
  penLight->en_fDensity = 400.0f;
  wo.RunTicks(200);
  EXPECT_GT(Pos(penLight)(2), 0.2f);
  EXPECT_NEAR(penLight->en_fImmersionFactor, 0.4f, 0.1f);
}

// A world without sectors gives a body the world's gravity, no fluid and content 0 at once: bit for bit what
// the sectors' walk gives with one sector of content 0 that holds no force, wherever that sector is (far off,
// or around the body), for bodies standing, walking, falling, flying far out, with an empty box, and
// breathing what content 0 is.
TEST(PhysicsEnvironment, AWorldWithoutSectorsGivesWhatASectorOfContentZeroGives) {
  struct Body {
    FLOAT3D vPos;
    FLOATaabbox3D box;
    ULONG ulPhysics;
    FLOAT3D vDesired, vLaunch;
  };
  const FLOATaabbox3D boxMan(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f));
  const Body abodies[] = {
      {FLOAT3D(0, 0.01f, 0), boxMan, 0x3, FLOAT3D(), FLOAT3D()},
      {FLOAT3D(-4, 0.01f, 2), boxMan, 0x3 | EPF_BREATHES, FLOAT3D(0, 0, -4), FLOAT3D()},
      {FLOAT3D(10, 5, -7), boxMan, 0x3, FLOAT3D(), FLOAT3D()},
      {FLOAT3D(1e6f, 40, -1e6f), boxMan, 0x3, FLOAT3D(), FLOAT3D(3, 8, -20)},
      {FLOAT3D(2, 3, 2), FLOATaabbox3D(), 0x3 | EPF_BREATHES, FLOAT3D(1, 0, 0), FLOAT3D()},
      {FLOAT3D(-0.0f, 0.01f, -0.0f), boxMan, 0x1, FLOAT3D(0, 2, 0), FLOAT3D()},
  };
  struct World {
    const char *szWhat;
    std::vector<CContentType> actTypes;
    CForceStrength fsGravity;
  };
  const World aworlds[] = {
      {"the default world", {}, CForceStrength{FLOAT3D(0, -1, 0), 30.0f}},
      {"a content 0 that cannot be breathed",
       {{"Vacuum", 0, 0.0f, 0.0f, 5.0f, 0.5f}},
       CForceStrength{FLOAT3D(0, -1, 0), 30.0f}},
      {"a content 0 that can be swum in, and a tilted gravity",
       {{"Shallows", CTF_SWIMMABLE | CTF_BREATHABLE, 0.0f, 2.0f}},
       CForceStrength{FLOAT3D(0.6f, -0.8f, 0.0f), 12.5f, 7.0f}},
  };
  enum Sector { NONE, FAR_OFF, AROUND };
  auto run = [&](const World &w, Sector eSector) {
    CWorld wo;
    wo.wo_actContentTypes = w.actTypes;
    wo.wo_fsGravity = w.fsGravity;
    wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50)), 3));
    if (eSector == FAR_OFF) {
      wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(500, 0, 500), FLOAT3D(510, 10, 510))), 0);
    } else if (eSector == AROUND) {
      wo.AddSector(
          CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-2e6f, -2e6f, -2e6f), FLOAT3D(2e6f, 2e6f, 2e6f))), 0);
    }
    std::vector<CPhysBody *> apen;
    for (const Body &b : abodies) {
      auto *pen = static_cast<CPhysBody *>(
          wo.CreateEntity_t(CPlacement3D(b.vPos, ANGLE3D()), &PhysicsTestClasses::CPhysBody_DLLClass));
      pen->SetPhysicsFlags(b.ulPhysics);
      pen->SetCollisionFlags(ulBodyFlags);
      pen->en_aboxCollision = {b.box};
      pen->en_tmMaxHoldBreath = 0.5f;
      pen->InitAsVoid();
      pen->en_RenderType = RT_MODEL;
      pen->SetDesiredTranslation(b.vDesired);
      if (b.vLaunch != FLOAT3D()) pen->LaunchAsFreeProjectile(b.vLaunch, nullptr);
      apen.push_back(pen);
    }
    std::vector<ULONG> aulLog;
    auto log = [&](const auto &value) {
      ULONG aul[sizeof(value) / sizeof(ULONG)];
      std::memcpy(aul, &value, sizeof(aul));
      aulLog.insert(aulLog.end(), std::begin(aul), std::end(aul));
    };
    for (INDEX iTick = 0; iTick < 40; iTick++) {
      wo.Tick();
      for (CPhysBody *pen : apen) {
        log(pen->en_vGravityDir);
        log(pen->en_fGravityA);
        log(pen->en_fImmersionFactor);
        log(pen->en_iDnContent);
        log(pen->en_iUpContent);
        log(pen->GetPlacement().pl_PositionVector);
        log(pen->en_vCurrentTranslationAbsolute);
        log(pen->m_fDamage);
        for (const LoggedEvent &le : pen->m_aleEvents) {
          log(le.le_slEvent);
          log(le.le_fValue);
        }
        pen->m_aleEvents.clear();
      }
    }
    return aulLog;
  };
  for (const World &w : aworlds) {
    SCOPED_TRACE(w.szWhat);
    const std::vector<ULONG> aulNone = run(w, NONE);
    for (Sector eSector : {FAR_OFF, AROUND}) {
      const std::vector<ULONG> aulWalked = run(w, eSector);
      ASSERT_EQ(aulNone.size(), aulWalked.size());
      for (size_t i = 0; i < aulNone.size(); i++)
        ASSERT_EQ(aulNone[i], aulWalked[i])
            << "sector " << eSector << ", first difference at log entry " << i;
    }
  }
}

TEST_F(PhysicsWorldTest, HoldingBreathDrownsWhatBreathesAndSurfacingSendsTheBreathEvent) {
  wo.wo_actContentTypes = {{"Air", CTF_BREATHABLE},
                           {"Water", CTF_WATER | CTF_SWIMMABLE, 1000.0f, 1.0f, 10.0f, 1.0f}};
  Floor();
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-5, 0, -5), FLOAT3D(5, 5, 5))), 1);
  CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 0), 0x3 | EPF_BREATHES);
  pen->en_tmMaxHoldBreath = 1.0f;
  // One that does not breathe, a piece of debris, neither drowns nor breathes out.
  CPhysBody *penDebris = Body(FLOAT3D(3, 0.01f, 0));
  penDebris->en_tmMaxHoldBreath = 1.0f;
  wo.RunUntil(3.0f);
  EXPECT_EQ(penDebris->m_fDamage, 0.0f);
  EXPECT_EQ(pen->m_iLastDamageType, DMT_DROWNING);
  EXPECT_FLOAT_EQ(pen->m_fDamage, 20.0f);
  pen->Teleport(CPlacement3D(FLOAT3D(20, 0.01f, 0), ANGLE3D()), FALSE);
  wo.RunTicks(2);
  const LoggedEvent *ple = pen->FirstEvent(EVENTCODE_EBreath);
  ASSERT_NE(ple, nullptr);
  EXPECT_FLOAT_EQ(ple->le_fValue, 1.0f);
  penDebris->Teleport(CPlacement3D(FLOAT3D(23, 0.01f, 0), ANGLE3D()), FALSE);
  wo.RunTicks(2);
  EXPECT_EQ(penDebris->CountEvents(EVENTCODE_EBreath), 0);
}

TEST_F(PhysicsWorldTest, FreeProjectileFliesAnArcAndBounces) {
  Floor();
  CPhysBody *pen = Body(FLOAT3D(0, 1, 0));
  pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.1f, -0.1f, -0.1f), FLOAT3D(0.1f, 0.1f, 0.1f))};
  pen->en_fBounceDampNormal = 0.5f;
  pen->LaunchAsFreeProjectile(FLOAT3D(0, 10, -10), nullptr);
  FLOAT fTop = 0.0f, fFallSpeed = 0.0f;
  bool bBounced = false;
  for (INDEX i = 0; i < 100 && !bBounced; i++) {
    const FLOAT fSpeedBefore = pen->en_vCurrentTranslationAbsolute(2);
    wo.Tick();
    fTop = Max(fTop, Pos(pen)(2));
    if (fSpeedBefore < 0.0f && pen->en_vCurrentTranslationAbsolute(2) > 0.0f) {
      bBounced = true;
      fFallSpeed = -fSpeedBefore;
    }
  }
  ASSERT_TRUE(bBounced);
  // v^2 / 2g above the start, within a tick's error; the forward speed is kept in flight.
  EXPECT_NEAR(fTop, 1.0f + 100.0f / 60.0f, 0.3f);
  EXPECT_GT(-Pos(pen)(3), 10.0f * (10.0f / 30.0f));
  // The bounce sends it up again with about half the speed it hit with.
  EXPECT_GT(fFallSpeed, 10.0f);
  EXPECT_NEAR(pen->en_vCurrentTranslationAbsolute(2), fFallSpeed * 0.5f, 2.0f);
  EXPECT_LT(pen->en_vCurrentTranslationAbsolute(3), 0.0f);
}

// A free body sliding along the ground touches it every tick it moves on it, facing it; one lying still on it
// touches it no more once it has landed.
TEST_F(PhysicsWorldTest, AFreeBodySlidingOnTheGroundTouchesItEachTickItMoves) {
  auto *penFloor = static_cast<CPhysPlatform *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(), ANGLE3D()), &CPhysPlatform_DLLClass));
  penFloor->InitAsBrush();
  penFloor->SetCollisionFlags(ulPlatformFlags);
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-50, -1, -50), FLOAT3D(50, 0, 50))), penFloor);
  CPhysBody *penSliding = Body(FLOAT3D(0, 0.05f, 0));
  CPhysBody *penLying = Body(FLOAT3D(0, 0.05f, 10));
  for (CPhysBody *pen : {penSliding, penLying})
    pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.1f, 0.0f, -0.1f), FLOAT3D(0.1f, 0.2f, 0.1f))};
  penSliding->LaunchAsFreeProjectile(FLOAT3D(5, 0, 0), nullptr);
  penLying->LaunchAsFreeProjectile(FLOAT3D(0, 0, 0), nullptr);
  wo.RunTicks(10);
  const INDEX ctSlidingBefore = penSliding->CountEvents(EVENTCODE_ETouch);
  const INDEX ctLyingBefore = penLying->CountEvents(EVENTCODE_ETouch);
  EXPECT_GE(ctLyingBefore, 1);
  wo.RunTicks(10);
  EXPECT_TRUE(penSliding->IsOnGround());
  EXPECT_EQ(penSliding->CountEvents(EVENTCODE_ETouch) - ctSlidingBefore, 10);
  EXPECT_EQ(penLying->CountEvents(EVENTCODE_ETouch), ctLyingBefore);
  const LoggedEvent &leLast = penSliding->m_aleEvents.back();
  EXPECT_EQ(leLast.le_penOther, penFloor);
  EXPECT_EQ(leLast.le_vNormal, FLOAT3D(0, 1, 0));
}

TEST_F(PhysicsWorldTest, TouchAndPassEventsNameThePartnerAndTheNormal) {
  Floor();
  CPhysBody *penMover = Body(FLOAT3D(0, 0.01f, 0));
  CPhysBody *penWall = Body(FLOAT3D(0, 0.01f, -3), 0);
  CPhysBody *penTrigger = Body(FLOAT3D(0, 0.01f, 3), 0);
  penTrigger->SetCollisionFlags(ulTriggerFlags);
  penMover->SetDesiredTranslation(FLOAT3D(0, 0, -5));
  wo.RunTicks(20);
  const LoggedEvent *pleMover = penMover->FirstEvent(EVENTCODE_ETouch);
  const LoggedEvent *pleWall = penWall->FirstEvent(EVENTCODE_ETouch);
  ASSERT_NE(pleMover, nullptr);
  ASSERT_NE(pleWall, nullptr);
  EXPECT_EQ(pleMover->le_penOther, penWall);
  EXPECT_EQ(pleWall->le_penOther, penMover);
  // Out of the touched box, toward the mover.
  EXPECT_EQ(pleMover->le_vNormal, FLOAT3D(0, 0, 1));
  EXPECT_EQ(pleWall->le_vNormal, FLOAT3D(0, 0, 1));
  EXPECT_EQ(penMover->CountEvents(EVENTCODE_EPass), 0);
  penMover->SetDesiredTranslation(FLOAT3D(0, 0, 5));
  wo.RunTicks(30);
  EXPECT_GT(Pos(penMover)(3), 3.0f) << "the trigger does not block";
  const LoggedEvent *plePass = penTrigger->FirstEvent(EVENTCODE_EPass);
  ASSERT_NE(plePass, nullptr);
  EXPECT_EQ(plePass->le_penOther, penMover);
  EXPECT_NE(penMover->FirstEvent(EVENTCODE_EPass), nullptr);
  // Every tick they overlap both hear of it.
  EXPECT_EQ(penTrigger->CountEvents(EVENTCODE_EPass), penMover->CountEvents(EVENTCODE_EPass));
}

// The entity passed need not move to hear of it: a field that never moves gets EPass naming the mover, told
// that it did not move, every tick the mover is in it, and nothing once the mover has left.
TEST_F(PhysicsWorldTest, AFieldThatDoesNotMoveItselfHearsThePass) {
  Floor();
  CPhysBody *penMover = Body(FLOAT3D(0, 0.01f, 0));
  auto *penField = static_cast<CPhysField *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -3), ANGLE3D()), &CPhysField_DLLClass));
  penField->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-1, 0, -1), FLOAT3D(1, 2, 1))};
  penField->InitAsVoid();
  penField->en_RenderType = RT_MODEL;
  penField->SetCollisionFlags(ulTriggerFlags);
  penMover->SetDesiredTranslation(FLOAT3D(0, 0, -5));
  wo.RunTicks(30);
  EXPECT_LT(Pos(penMover)(3), -5.0f) << "the field does not block";
  ASSERT_FALSE(penField->m_apenPassedBy.empty());
  for (CEntity *pen : penField->m_apenPassedBy)
    EXPECT_EQ(pen, penMover);
  EXPECT_EQ(penField->m_ctToldItMoved, 0);
  EXPECT_EQ((INDEX)penField->m_apenPassedBy.size(), penMover->CountEvents(EVENTCODE_EPass));
  for (const LoggedEvent &le : penMover->m_aleEvents) {
    if (le.le_slEvent == EVENTCODE_EPass) {
      EXPECT_EQ(le.le_fValue, 1.0f) << "the mover is told it moved";
    }
  }
}

// Collision queries pass over entities without collision flags: one that does not move, made solid where it
// stands, must block at once, and one made a trigger must be passed.
TEST_F(PhysicsWorldTest, FlagsSetOnAnEntityAtRestTakeEffectAtOnce) {
  Floor();
  CPhysBody *penMover = Body(FLOAT3D(0, 0.01f, 0));
  auto still = [&](FLOAT z) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0.01f, z), ANGLE3D()), &CEntity_DLLClass);
    pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
    return pen;
  };
  CEntity *penWall = still(-3);
  CEntity *penTrigger = still(3);
  wo.RunTicks(2);
  penWall->SetCollisionFlags(ulBodyFlags);
  penTrigger->SetCollisionFlags(ulTriggerFlags);
  penMover->SetDesiredTranslation(FLOAT3D(0, 0, -5));
  wo.RunTicks(20);
  EXPECT_GT(Pos(penMover)(3), -2.5f) << "the wall blocks";
  ASSERT_NE(penMover->FirstEvent(EVENTCODE_ETouch), nullptr);
  EXPECT_EQ(penMover->FirstEvent(EVENTCODE_ETouch)->le_penOther, penWall);
  penMover->SetDesiredTranslation(FLOAT3D(0, 0, 5));
  wo.RunTicks(30);
  ASSERT_NE(penMover->FirstEvent(EVENTCODE_EPass), nullptr);
  EXPECT_EQ(penMover->FirstEvent(EVENTCODE_EPass)->le_penOther, penTrigger);
}

// A mover passes an entity when either side lets a class of the other pass, whatever the flags were when the
// entity was filed: changed in place, let pass by the mover, or let pass by one of two entities of which the
// other is gone. The entity passed stands still (it sends no passes of its own).
TEST_F(PhysicsWorldTest, PassesFollowWhatEitherSideLetsPassAsItChanges) {
  struct Case {
    const char *szWhat;
    ULONG ulMover, ulOther, ulOtherLater;
    bool bTwinDestroyed, bPassed;
  };
  constexpr ULONG ulClass4 = ECF_CLASS(4) | ECF_TEST(1);
  const Case acases[] = {
      {"a wall that starts letting bodies pass where it stands", ulBodyFlags, ulBodyFlags,
       ulBodyFlags | ECF_PASS(1), false, true},
      {"a mover that lets the other's class pass", ulBodyFlags | ECF_PASS(4), ulClass4, ulClass4, false,
       true},
      {"a trigger whose twin elsewhere is destroyed", ulBodyFlags, ulTriggerFlags, ulTriggerFlags, true,
       true},
      {"a trigger that stops letting bodies pass", ulBodyFlags, ulTriggerFlags, ulClass4, false, false},
  };
  for (const Case &c : acases) {
    SCOPED_TRACE(c.szWhat);
    wo.Clear();
    Floor();
    CPhysBody *penMover = Body(FLOAT3D(0, 0.01f, 0));
    penMover->SetCollisionFlags(c.ulMover);
    auto still = [&](FLOAT z) {
      CEntity *pen = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0.01f, z), ANGLE3D()), &CEntity_DLLClass);
      pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
      pen->SetCollisionFlags(c.ulOther);
      return pen;
    };
    CEntity *penOther = still(3);
    CEntity *penTwin = still(-20);
    wo.RunTicks(2);
    penOther->SetCollisionFlags(c.ulOtherLater);
    if (c.bTwinDestroyed) penTwin->Destroy();
    penMover->SetDesiredTranslation(FLOAT3D(0, 0, 5));
    wo.RunTicks(30);
    EXPECT_GT(Pos(penMover)(3), 4.0f) << "nothing blocks";
    EXPECT_EQ(penMover->CountEvents(EVENTCODE_EPass) > 0, c.bPassed);
    for (const LoggedEvent &le : penMover->m_aleEvents) {
      if (le.le_slEvent == EVENTCODE_EPass) {
        EXPECT_EQ(le.le_penOther, penOther);
      }
    }
  }
}

TEST_F(PhysicsWorldTest, AnEntityAtRestWhoseFlagsAreClearedNoLongerBlocks) {
  Floor();
  CPhysBody *penMover = Body(FLOAT3D(0, 0.01f, 0));
  CEntity *penWall = wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0.01f, -3), ANGLE3D()), &CEntity_DLLClass);
  penWall->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
  penWall->SetCollisionFlags(ulBodyFlags);
  penMover->SetDesiredTranslation(FLOAT3D(0, 0, -5));
  wo.RunTicks(20);
  EXPECT_GT(Pos(penMover)(3), -2.5f) << "the wall blocks";
  penWall->SetCollisionFlags(0);
  wo.RunTicks(20);
  EXPECT_LT(Pos(penMover)(3), -4.0f) << "without flags it is passed through";
}

// A walker keeps the fixed brushes around it from one move to the next: a brush added meanwhile, near or far,
// still stops it, and so does one it reaches long after.
TEST_F(PhysicsWorldTest, BrushesAddedWhileAWalkerMovesBlockIt) {
  Floor();
  CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 0));
  pen->SetDesiredTranslation(FLOAT3D(0, 0, -5));
  wo.RunTicks(10);
  const FLOAT zNear = Pos(pen)(3) - 1.5f;
  Box(-5, 0, zNear - 1, 5, 3, zNear);
  wo.RunTicks(20);
  EXPECT_NEAR(Pos(pen)(3), zNear + 0.5f, 0.05f) << "the wall added just ahead";
  pen->SetDesiredTranslation(FLOAT3D(0, 0, 5));
  wo.RunTicks(2);
  Box(-5, 0, 20, 5, 3, 21);
  wo.RunTicks(140);
  EXPECT_NEAR(Pos(pen)(3), 20.0f - 0.5f, 0.05f) << "the wall added far ahead";
}

TEST_F(PhysicsWorldTest, MovingPlatformCarriesABoxAndIsBlockedByACeiling) {
  Floor();
  Box(-10, 6, -10, 10, 7, 10);
  auto *penPlatform = static_cast<CPhysPlatform *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, 0), ANGLE3D()), &CPhysPlatform_DLLClass));
  penPlatform->InitAsBrush();
  penPlatform->SetCollisionFlags(ulPlatformFlags);
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-2, 0, -2), FLOAT3D(2, 0.5f, 2))), penPlatform);
  CPhysBody *pen = Body(FLOAT3D(0, 1, 0));
  wo.RunTicks(10);
  EXPECT_EQ(pen->en_penReference.get(), penPlatform);
  EXPECT_NEAR(Pos(pen)(2), 0.5f + PHYSICS_SKIN, 2e-3f);
  penPlatform->SetDesiredTranslation(FLOAT3D(2, 2, 0));
  wo.RunTicks(20);
  EXPECT_NEAR(Pos(penPlatform)(2), 2.0f, 1e-3f);
  EXPECT_NEAR(Pos(pen)(1), 2.0f, 1e-2f);
  EXPECT_NEAR(Pos(pen)(2), 2.5f + PHYSICS_SKIN, 1e-2f);
  EXPECT_EQ(pen->en_penReference.get(), penPlatform);
  // The box hits the ceiling: the platform stops and hears who blocks it.
  wo.RunTicks(40);
  EXPECT_LT(Pos(penPlatform)(2), 6.0f - 1.8f - 0.5f + 0.01f);
  EXPECT_NE(std::find(penPlatform->m_aslEvents.begin(), penPlatform->m_aslEvents.end(), EVENTCODE_EBlock),
            penPlatform->m_aslEvents.end());
  // The blocking plane faces back against the platform's motion.
  const FLOAT fHalf = std::sqrt(0.5f);
  EXPECT_NEAR(penPlatform->m_plBlock.Normal()(1), -fHalf, 1e-5f);
  EXPECT_NEAR(penPlatform->m_plBlock.Normal()(2), -fHalf, 1e-5f);
  EXPECT_NEAR(penPlatform->m_plBlock.Normal()(3), 0.0f, 1e-5f);
}

TEST_F(PhysicsWorldTest, TeleportMovesAtOnceAndTelefragsWhatIsInTheWay) {
  Floor();
  CPhysBody *penVictim = Body(FLOAT3D(5, 0.01f, 0));
  CPhysBody *penBystander = Body(FLOAT3D(9, 0.01f, 0));
  CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 0));
  pen->Teleport(CPlacement3D(FLOAT3D(5, 0.01f, 0), ANGLE3D(90, 0, 0)), TRUE);
  EXPECT_EQ(Pos(pen), FLOAT3D(5, 0.01f, 0));
  EXPECT_EQ(pen->en_plLastPlacement, pen->GetPlacement());
  EXPECT_EQ(penVictim->m_iLastDamageType, DMT_TELEFRAG);
  EXPECT_GT(penVictim->m_fDamage, 0.0f);
  EXPECT_EQ(penBystander->m_fDamage, 0.0f);
  pen->Teleport(CPlacement3D(FLOAT3D(9, 0.01f, 0), ANGLE3D()), FALSE);
  EXPECT_EQ(penBystander->m_fDamage, 0.0f);
}

// Positions after a busy run, as bits.
static std::vector<ULONG> RunBusyWorld() {
  CWorld wo;
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-20, -1, -20), FLOAT3D(20, 0, 20))));
  wo.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(4, 0, -20), FLOAT3D(5, 3, 20))));
  std::vector<CPhysBody *> apen;
  for (INDEX i = 0; i < 12; i++) {
    auto *pen = static_cast<CPhysBody *>(wo.CreateEntity_t(
        CPlacement3D(FLOAT3D(i * 0.7f - 4, 2.0f + i * 0.3f, (i % 3) * 1.1f), ANGLE3D(i * 30.0f, 0, 0)),
        &CPhysBody_DLLClass));
    pen->SetPhysicsFlags(0x3);
    pen->SetCollisionFlags(ulBodyFlags);
    pen->SetDesiredTranslation(FLOAT3D(0.5f, 0, -3));
    pen->SetDesiredRotation(ANGLE3D(20, 0, 0));
    apen.push_back(pen);
  }
  wo.RunTicks(100);
  std::vector<ULONG> aul;
  for (CPhysBody *pen : apen) {
    for (INDEX i = 1; i <= 3; i++) {
      ULONG ul;
      std::memcpy(&ul, &pen->GetPlacement().pl_PositionVector(i), sizeof(ul));
      aul.push_back(ul);
    }
  }
  return aul;
}

TEST(PhysicsDeterminism, TheSameWorldGivesTheSamePositionsBitForBit) {
  const std::vector<ULONG> aul0 = RunBusyWorld();
  EXPECT_EQ(aul0, RunBusyWorld());
}

TEST_F(PhysicsWorldTest, AnUpwardWishOnGroundJumpsAndRecordsTheTime) {
  Floor();
  CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 0));
  wo.RunTicks(2);
  ASSERT_TRUE(pen->IsOnGround());
  pen->SetDesiredTranslation(FLOAT3D(0, 6, 0));
  wo.Tick();
  EXPECT_FALSE(pen->IsOnGround());
  EXPECT_FLOAT_EQ(pen->en_tmJumped, wo.CurrentTime());
  EXPECT_EQ(pen->en_penReference.get(), nullptr);
  EXPECT_EQ(pen->en_pbpoStandOn, nullptr);
  pen->SetDesiredTranslation(FLOAT3D());
  FLOAT fTop = 0.0f;
  for (INDEX i = 0; i < 20; i++) {
    wo.Tick();
    fTop = Max(fTop, Pos(pen)(2));
  }
  EXPECT_NEAR(fTop, 36.0f / 60.0f, 0.15f);
  EXPECT_TRUE(pen->IsOnGround());
}

TEST_F(PhysicsWorldTest, AWalkerThatStaysOnEdgesGetsWouldFall) {
  Box(-5, -1, -5, 5, 0, 5);
  CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 0), 0x3 | EPF_STAYONEDGES);
  wo.RunTicks(2);
  pen->SetDesiredTranslation(FLOAT3D(0, 0, -5));
  wo.RunTicks(40);
  EXPECT_TRUE(pen->IsOnGround());
  EXPECT_GT(Pos(pen)(3), -5.6f);
  EXPECT_GT(pen->CountEvents(EVENTCODE_EWouldFall), 0);
}

// A negative step-down height follows no ground down: the walker keeps to flat ground every tick but leaves a
// ledge at once, where a positive height carries it down the step.
TEST_F(PhysicsWorldTest, ANegativeStepDownKeepsFlatGroundAndLeavesLedges) {
  Box(-5, -1, -5, 5, 0, 5);
  Box(-5, -2, -15, 5, -1, -5);
  for (const FLOAT fStepDown : {-1.0f, 1.5f}) {
    SCOPED_TRACE(fStepDown);
    CPhysBody *pen = Body(FLOAT3D(0, 0.01f, 4));
    pen->en_fStepDnHeight = fStepDown;
    wo.RunTicks(2);
    pen->SetDesiredTranslation(FLOAT3D(0, 0, -5));
    bool bAlwaysOnGround = true;
    while (Pos(pen)(3) > -5.0f) {
      wo.RunTicks(1);
      bAlwaysOnGround = bAlwaysOnGround && pen->IsOnGround();
    }
    EXPECT_TRUE(bAlwaysOnGround);
    // The first tick with the whole box past the edge.
    while (Pos(pen)(3) > -5.6f)
      wo.RunTicks(1);
    EXPECT_EQ(pen->IsOnGround(), fStepDown > 0.0f);
    pen->Destroy();
    wo.RunTicks(1);
  }
}

// A body resting right on the floor (no skin below it) and pressed against a wall still jumps: leaving the
// floor through its top face is no move deeper into it.
TEST_F(PhysicsWorldTest, ABodyOnTheFloorAgainstAWallJumpsUpAlongIt) {
  Floor();
  Box(-3, 0, -6, 3, 0.8f, -0.51f);
  CPhysBody *pen = Body(FLOAT3D(0, 0, 0));
  pen->en_bOnGround = true;
  pen->SetDesiredTranslation(FLOAT3D(0, 11, -5));
  wo.RunTicks(1);
  EXPECT_FALSE(pen->IsOnGround());
  EXPECT_GT(Pos(pen)(2), 0.3f);
  EXPECT_NEAR(Pos(pen)(3), 0.0f, 0.02f);
}

namespace {
std::vector<std::string> _astrOrder;
class COrderPlayer : public CPlayerEntity {
public:
  void ApplyAction(const CPlayerAction &pa, FLOAT) override {
    _astrOrder.push_back("action " + std::to_string((int)pa.pa_ulButtons));
  }
  void PreMoving() override {
    _astrOrder.push_back("premoving " + std::to_string((int)en_iPlayerSlot));
    CPlayerEntity::PreMoving();
  }
};
} // namespace

TEST(PlayerActions, PlayersGetTheirSlotsActionBeforeTheMoversMove) {
  CWorld wo;
  CDLLEntityClass decPlayer = CPlayerEntity_DLLClass;
  decPlayer.dec_New = &NewEntityOfClass<COrderPlayer>;
  CPlayerEntity *pen1 = static_cast<CPlayerEntity *>(wo.CreateEntity_t(CPlacement3D(), &decPlayer));
  CPlayerEntity *pen0 = static_cast<CPlayerEntity *>(wo.CreateEntity_t(CPlacement3D(), &decPlayer));
  wo.SetPlayerEntity(1, pen1);
  wo.SetPlayerEntity(0, pen0);
  CPlayerAction pa;
  pa.pa_ulButtons = 7;
  wo.SetPlayerAction(0, pa);
  pa.pa_ulButtons = 9;
  wo.SetPlayerAction(1, pa);
  _astrOrder.clear();
  wo.Tick();
  const std::vector<std::string> astrExpected = {"action 7", "action 9", "premoving 1", "premoving 0"};
  EXPECT_EQ(_astrOrder, astrExpected);
}

TEST_F(PhysicsWorldTest, RelativeHeadingAndHeadingDirection) {
  CPhysBody *pen = Body(FLOAT3D(), 0);
  pen->SetPlacement(CPlacement3D(FLOAT3D(), ANGLE3D(90, 0, 0)));
  struct Case {
    FLOAT3D vDirection;
    ANGLE aRelative;
  } aCases[] = {{FLOAT3D(-1, 0, 0), 0.0f}, {FLOAT3D(0, 0, 1), 90.0f}, {FLOAT3D(0, 0, -1), -90.0f}};
  for (const Case &c : aCases)
    EXPECT_NEAR(pen->GetRelativeHeading(c.vDirection), c.aRelative, 1e-3f);
  const FLOAT3D vLeft = pen->GetHeadingDirection(90.0f);
  EXPECT_NEAR(vLeft(3), 1.0f, 1e-5f);
  EXPECT_NEAR(vLeft(1), 0.0f, 1e-5f);
}

TEST_F(PhysicsWorldTest, AChildRidesOnItsParentAndLearnsWhatItIsIn) {
  wo.wo_actContentTypes = {{"Air", CTF_BREATHABLE}, {"Water", CTF_WATER | CTF_SWIMMABLE, 1000.0f, 1.0f}};
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(10, -5, -5), FLOAT3D(20, 5, 5))), 1);
  // Parent and child both under gravity, in the air: only the parent falls, and the child goes with it.
  CPhysBody *penParent = Body(FLOAT3D(0, 3, 0));
  CPhysBody *penChild = Body(FLOAT3D(0, 4, 0));
  penChild->SetParent(penParent);
  wo.RunTicks(5);
  EXPECT_LT(Pos(penParent)(2), 3.0f);
  EXPECT_NEAR(Pos(penChild)(2) - Pos(penParent)(2), 1.0f, 1e-4f);
  // Carried into water, the child's contents say so.
  penParent->SetPhysicsFlags(0);
  penParent->SetPlacement(CPlacement3D(FLOAT3D(15, 0, 0), ANGLE3D()));
  wo.RunTicks(1);
  EXPECT_EQ(penChild->en_iDnContent, 1);
  EXPECT_NEAR(Pos(penChild)(1), 15.0f, 1e-4f);
}

// A body off the movers is neither moved nor interpolated until AddToMovers puts it back; the physics step
// tells where it takes the body before it places it.
TEST_F(PhysicsWorldTest, ABodyOffTheMoversStandsUntilPutBack) {
  CPhysBody *pen = Body(FLOAT3D(0, 5, 0), 0);
  pen->SetDesiredTranslation(FLOAT3D(0, 0, -10));
  wo.RunTicks(2);
  const FLOAT3D vMoved = Pos(pen);
  EXPECT_LT(vMoved(3), 0.0f);
  EXPECT_EQ(pen->en_vNextPosition, vMoved);
  pen->SetFlags(pen->GetFlags() | ENF_OFFMOVERS);
  wo.RunTicks(5);
  EXPECT_EQ(Pos(pen), vMoved);
  // The last placement is what it was two ticks in, before the body stood: no interpolation shows that.
  pen->en_plLastPlacement.pl_PositionVector = FLOAT3D(0, 5, 0);
  _pTimer->tm_fLerpFactor = 0.5f;
  CPlacement3D plLerped;
  pen->GetLerpedPlacement(plLerped);
  _pTimer->tm_fLerpFactor = 1.0f;
  EXPECT_EQ(plLerped.pl_PositionVector, vMoved);
  pen->AddToMovers();
  EXPECT_EQ(pen->GetFlags() & ENF_OFFMOVERS, 0UL);
  wo.RunTicks(1);
  EXPECT_LT(Pos(pen)(3), vMoved(3));
}
