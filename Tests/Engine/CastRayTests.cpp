// Ray casts: the first brush or box stops the ray, passable polygons let it through, thickness widens it.
#include "PhysicsFixture.h"
#include "Support/DoubleRecord.h"
#include "Support/TestClassIds.h"

#include <Engine/Models/Resources.h>
#include <Engine/World/CastRay.h>

#include <cstring>
#include <limits>

using namespace PhysicsTestClasses;

namespace PhysicsTestClasses {
// A body whose model reaches further than its collision box: 1 m out on every side.
class CWideModelBody : public CPhysBody {
public:
  // Derived from the absolute collision box, so it follows the body when it moves. A collision
  // face at z = -5.5 gives a model face at z = -4.5, and that gap lets a test tell which of the
  // two boxes a ray met.
  FLOATaabbox3D GetBoundingBox() const override {
    FLOATaabbox3D box = GetCollisionBoxAbsolute();
    box.Expand(1.0f);
    return box;
  }
};
VX_TEST_DOUBLE_RECORD(CWideModelBody, CPhysBody_DLLClass, "Wide Model Body", TCI_WIDE_MODEL_BODY);
} // namespace PhysicsTestClasses

// Each test gets this scene anew from SetUp and may reshape or remove the target. Rays mostly run
// straight down -z, so from z = 0 the expected distance is the z of the face met with its sign
// turned.
class CastRayTest : public PhysicsWorldTest {
protected:
  // Stands where most rays start and is passed as their origin, so that it is left out of the
  // cast.
  CPhysBody *penShooter = nullptr;
  // Its box reaches 0.5 m from its centre, so its near face is at z = -4.5 and a thin ray from z =
  // 0 meets it at 4.5.
  CPhysBody *penTarget = nullptr;
  void SetUp() override {
    // Along -z: a target box at z = -5, a wall at z = -10..-11, a passable window at z = -3 off to the side.
    penShooter = Body(FLOAT3D(0, 0, 0), 0);
    penTarget = Body(FLOAT3D(0, 0, -5), 0);
    // The surface type 7 marks the wall: a test that finds it on the polygon hit knows the ray
    // ended there and not on another brush.
    Box(-5, -5, -11, 5, 5, -10, 7);
    // Covers x from 2 to 5, so rays at x = 0 or 0.7 miss it and those at x = 3 cross it.
    Box(2, -5, -3.5f, 5, 5, -3, 0, BPOF_PASSABLE);
  }
};

// The thick case: a ray at x = 0.7 runs 0.2 beside the box's side at 0.5, within its radius of
// 0.3, and it stops a radius early, at 4.5 - 0.3 = 4.2. A ray that meets nothing reports its own
// length, as the 2 m one does.
TEST_F(CastRayTest, StopsAtTheFirstThingHit) {
  struct Case {
    const char *strName;
    FLOAT3D vFrom, vTo;
    INDEX ttModels;
    FLOAT fTestR;
    bool bHitsTarget;
    FLOAT fDistance;
  } aCases[] = {
      {"box first", FLOAT3D(0, 1, 0), FLOAT3D(0, 1, -20), CCastRay::TT_COLLISIONBOX, 0.0f, true, 4.5f},
      {"models off", FLOAT3D(0, 1, 0), FLOAT3D(0, 1, -20), CCastRay::TT_NONE, 0.0f, false, 10.0f},
      {"beside the box", FLOAT3D(0.7f, 1, 0), FLOAT3D(0.7f, 1, -20), CCastRay::TT_COLLISIONBOX, 0.0f, false,
       10.0f},
      {"thick ray", FLOAT3D(0.7f, 1, 0), FLOAT3D(0.7f, 1, -20), CCastRay::TT_COLLISIONBOX, 0.3f, true,
       4.5f - 0.3f},
      {"through the window", FLOAT3D(3, 1, 0), FLOAT3D(3, 1, -20), CCastRay::TT_COLLISIONBOX, 0.0f, false,
       10.0f},
      {"short of everything", FLOAT3D(0, 1, 0), FLOAT3D(0, 1, -2), CCastRay::TT_COLLISIONBOX, 0.0f, false,
       2.0f},
  };
  for (const Case &c : aCases) {
    CCastRay cr(penShooter, c.vFrom, c.vTo);
    cr.cr_ttHitModels = c.ttModels;
    cr.cr_fTestR = c.fTestR;
    wo.CastRay(cr);
    EXPECT_EQ(cr.cr_penHit == penTarget, c.bHitsTarget) << c.strName;
    EXPECT_NEAR(cr.cr_fHitDistance, c.fDistance, 1e-4f) << c.strName;
    // The distance 10 picks out the rows that end on the wall. The exact compare works because
    // both sides are the same literal from the table, not a computed distance.
    if (c.fDistance == 10.0f) {
      ASSERT_NE(cr.cr_pbpoBrushPolygon, nullptr) << c.strName;
      EXPECT_EQ(cr.cr_pbpoBrushPolygon->bpo_iSurfaceType, 7) << c.strName;
      EXPECT_EQ(cr.cr_pbpoBrushPolygon->bpo_plPlane.Normal(), FLOAT3D(0, 0, 1)) << c.strName;
      // The wall belongs to no entity, so a hit on it shows in the polygon while the entity stays
      // null.
      EXPECT_EQ(cr.cr_penHit, nullptr) << c.strName;
    }
  }
}

// The first ray starts in the middle of the target, which is its origin, and runs from z = -5 to
// the wall at -10, hence 5. The second looks through the window, which stops it at 3 because
// portals are asked for.
TEST_F(CastRayTest, TheOriginIsIgnoredAndPortalsAreReportedWhenAskedFor) {
  CCastRay cr(penTarget, FLOAT3D(0, 1, -5), FLOAT3D(0, 1, -20));
  wo.CastRay(cr);
  EXPECT_EQ(cr.cr_penHit, nullptr);
  EXPECT_NEAR(cr.cr_fHitDistance, 5.0f, 1e-4f);

  CCastRay crPortal(penShooter, FLOAT3D(3, 1, 0), FLOAT3D(3, 1, -20));
  crPortal.cr_bHitPortals = TRUE;
  wo.CastRay(crPortal);
  ASSERT_NE(crPortal.cr_pbpoBrushPolygon, nullptr);
  EXPECT_EQ(crPortal.cr_pbpoBrushPolygon->bpo_ulFlags, BPOF_PASSABLE);
  EXPECT_NEAR(crPortal.cr_fHitDistance, 3.0f, 1e-4f);
  // Continuing goes on to the wall behind.
  wo.ContinueCast(crPortal);
  // The distance is still measured from the ray's first start: counted from the window it would be
  // 7.
  EXPECT_NEAR(crPortal.cr_fHitDistance, 10.0f, 1e-4f);
}

TEST_F(CastRayTest, ContinueCastPassesTheEntityHit) {
  CCastRay cr(penShooter, FLOAT3D(0, 1, 0), FLOAT3D(0, 1, -20));
  cr.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
  wo.CastRay(cr);
  EXPECT_EQ(cr.cr_penHit, penTarget);
  // The hit point lies on the box's near face, not at the body's position half a metre behind it.
  EXPECT_EQ(cr.cr_vHit, FLOAT3D(0, 1, -4.5f));
  wo.ContinueCast(cr);
  EXPECT_EQ(cr.cr_penHit, nullptr);
  EXPECT_NEAR(cr.cr_fHitDistance, 10.0f, 1e-4f);
  // The counter covers the first cast and its continuation, so continuing must reuse the same ray
  // object and not reset it.
  EXPECT_EQ(cr.cr_ctCasts, 2);
}

// A start inside a box gives no hit on that box, whoever owns it, so both rays from z = -5 reach
// the wall after 5. From z = -1 the owner matters: the origin is passed and the wall is 9 away,
// while another's box is met at 4.5 - 1 = 3.5.
TEST_F(CastRayTest, ARayFromInsideABoxSeesOutOfItAndOnlyTheOriginIsLeftOut) {
  struct Case {
    const char *strWhat;
    CEntity *penOrigin;
    FLOAT3D vFrom;
    CEntity *penHit;
    FLOAT fDistance;
  } aCases[] = {
      {"inside the origin's box", penTarget, FLOAT3D(0, 1, -5), nullptr, 5.0f},
      {"inside another's box", penShooter, FLOAT3D(0, 1, -5), nullptr, 5.0f},
      {"through the origin's box from outside", penTarget, FLOAT3D(0, 1, -1), nullptr, 9.0f},
      {"through another's box from outside", penShooter, FLOAT3D(0, 1, -1), penTarget, 3.5f},
  };
  for (const Case &c : aCases) {
    CCastRay cr(c.penOrigin, c.vFrom, FLOAT3D(0, 1, -20));
    cr.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
    wo.CastRay(cr);
    EXPECT_EQ(cr.cr_penHit, c.penHit) << c.strWhat;
    EXPECT_NEAR(cr.cr_fHitDistance, c.fDistance, 1e-4f) << c.strWhat;
  }
}

TEST_F(CastRayTest, AShootThroughFaceLetsTheRayPassUnlessPortalsAreAskedFor) {
  Box(-5, -5, -8, 5, 5, -7.5f, 0, BPOF_SHOOTTHRU);
  // The target stands before the new slab and could stop the ray at 4.5, so it is taken out of the
  // world first.
  penTarget->Destroy();
  wo.Tick();
  for (BOOL bPortals : {FALSE, TRUE}) {
    CCastRay cr(penShooter, FLOAT3D(0, 1, 0), FLOAT3D(0, 1, -20));
    cr.cr_bHitPortals = bPortals;
    wo.CastRay(cr);
    EXPECT_NEAR(cr.cr_fHitDistance, bPortals ? 7.5f : 10.0f, 1e-4f) << "portals " << bPortals;
  }
}

// The body at x = -3 is clear of both the target and the window, so nothing else lies before the
// wall. Its collision face is at -6 + 0.5 = -5.5, and the model box reaches one metre nearer, to
// -4.5.
TEST_F(CastRayTest, TheModelBoxAndTheCollisionBoxAreHitAtTheirOwnDistances) {
  auto *penWide = static_cast<CPhysBody *>(
      wo.CreateEntity_t(CPlacement3D(FLOAT3D(-3, 0, -6), ANGLE3D()), &CWideModelBody_DLLClass));
  penWide->SetCollisionFlags(ulBodyFlags);
  penWide->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.8f, 0.5f))};
  penWide->en_RenderType = RT_MODEL;
  // The box was assigned directly to the entity, so the grid has to be told of the new extent
  // before a ray looks for it.
  wo.wo_sgGrid.Update(penWide);
  for (INDEX tt : {CCastRay::TT_COLLISIONBOX, CCastRay::TT_FULL}) {
    CCastRay cr(penShooter, FLOAT3D(-3, 1, 0), FLOAT3D(-3, 1, -20));
    cr.cr_ttHitModels = tt;
    wo.CastRay(cr);
    EXPECT_EQ(cr.cr_penHit, penWide) << "mode " << tt;
    EXPECT_NEAR(cr.cr_fHitDistance, tt == CCastRay::TT_FULL ? 4.5f : 5.5f, 1e-4f) << "mode " << tt;
  }
}

TEST_F(CastRayTest, TheNearerOfTwoBoxesWinsWhateverTheirCreationOrder) {
  for (bool bNearFirst : {true, false}) {
    // A fresh world for each order, so that the fixture's own target and wall cannot stop the ray
    // and the order of creation is the one difference between the passes.
    CWorld woCase;
    auto body = [&](FLOAT z) {
      auto *pen = static_cast<CPhysBody *>(
          woCase.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, z), ANGLE3D()), &CPhysBody_DLLClass));
      pen->SetCollisionFlags(ulBodyFlags);
      pen->en_RenderType = RT_MODEL;
      return pen;
    };
    CPhysBody *penNear = nullptr, *penFar = nullptr;
    if (bNearFirst) {
      penNear = body(-4);
      penFar = body(-8);
    } else {
      penFar = body(-8);
      penNear = body(-4);
    }
    // With no origin given, no body is left out of the cast.
    CCastRay cr(nullptr, FLOAT3D(0, 0.25f, 0), FLOAT3D(0, 0.25f, -20));
    cr.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
    woCase.CastRay(cr);
    EXPECT_EQ(cr.cr_penHit, penNear) << "near made first " << bNearFirst;
    (void)penFar;
  }
}

// A scan meets brushes first, then entities in creation order, and keeps the first of equal hits; a ray that
// meets its candidates in another order (the widest first) must choose the same.
TEST_F(CastRayTest, OfEquallyNearHitsTheOneAScanMeetsFirstWins) {
  for (bool bBrush : {false, true}) {
    CWorld woCase;
    auto body = [&](FLOAT fHalfWidth) {
      auto *pen = static_cast<CPhysBody *>(
          woCase.CreateEntity_t(CPlacement3D(FLOAT3D(0, 0, -40), ANGLE3D()), &CPhysBody_DLLClass));
      pen->SetCollisionFlags(ulBodyFlags);
      pen->en_RenderType = RT_MODEL;
      // The box runs from -1 to 0 in z, which puts its near face exactly on the body's position,
      // 40 m from the ray's start.
      pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-fHalfWidth, 0, -1), FLOAT3D(fHalfWidth, 1, 0))};
      return pen;
    };
    // What a scan meets first, its face 40 m down the ray.
    CPhysBody *penSmall = nullptr;
    if (bBrush) {
      woCase.AddBrush(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(-0.5f, 0, -41), FLOAT3D(0.5f, 1, -40))));
    } else {
      penSmall = body(0.5f);
    }
    // Its face just as far, and so wide that every query looks at it from the ray's first cells on.
    CPhysBody *penWide = body(60.0f);
    CCastRay cr(nullptr, FLOAT3D(0, 0.5f, 0), FLOAT3D(0, 0.5f, -60));
    cr.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
    woCase.CastRay(cr);
    // In the brush pass penSmall stays null, which is also what a hit on an ownerless brush
    // reports, so one check serves both passes. The polygon check below tells that hit from a
    // miss.
    EXPECT_EQ(cr.cr_penHit, penSmall) << "brush " << bBrush;
    EXPECT_EQ(cr.cr_pbpoBrushPolygon != nullptr, bBrush);
    EXPECT_FLOAT_EQ(cr.cr_fHitDistance, 40.0f);
    (void)penWide;
  }
}

TEST_F(CastRayTest, AThickRayJustOutsideASmallBoxStillHitsIt) {
  // The box is centred on the ray's height of 1, so the sideways gap alone decides the hit.
  // Measuring to the centre would give 0.3 against a radius of 0.25 and miss; measuring to the box
  // gives 0.2 and hits.
  penTarget->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.1f, 0.9f, -0.1f), FLOAT3D(0.1f, 1.1f, 0.1f))};
  wo.wo_sgGrid.Update(penTarget);
  for (INDEX tt : {CCastRay::TT_SIMPLE, CCastRay::TT_COLLISIONBOX}) {
    // 0.3 m beside the centre, 0.2 m beside the box, with a radius of 0.25 m.
    CCastRay cr(penShooter, FLOAT3D(0.3f, 1, 0), FLOAT3D(0.3f, 1, -20));
    cr.cr_ttHitModels = tt;
    cr.cr_fTestR = 0.25f;
    wo.CastRay(cr);
    EXPECT_EQ(cr.cr_penHit, penTarget) << "mode " << tt;
  }
}

TEST_F(CastRayTest, APhysicalRayPassesAModelWithoutACollisionClass) {
  // Small, and so wide that the grid keeps it among the large entries.
  const FLOATaabbox3D boxSmall = penTarget->GetCollisionBoxRelative(0);
  // Height and depth stay those of the small box, so the near face is at 4.5 in both passes and
  // one expected distance fits both.
  const FLOATaabbox3D boxWide(FLOAT3D(-60, boxSmall.Min()(2), boxSmall.Min()(3)),
                              FLOAT3D(60, boxSmall.Max()(2), boxSmall.Max()(3)));
  // Kept before the loops because they overwrite the flags, and the wide pass needs the original
  // value again.
  const ULONG ulFlags = penTarget->GetCollisionFlags();
  for (bool bWide : {false, true}) {
    for (ULONG ulTargetFlags : {ulFlags, (ULONG)0}) {
      penTarget->en_aboxCollision = {bWide ? boxWide : boxSmall};
      penTarget->SetCollisionFlags(ulTargetFlags);
      // Needed on each pass, after both box and flags are set, so that the grid files the target
      // by its present size.
      wo.wo_sgGrid.Update(penTarget);
      for (BOOL bPhysical : {FALSE, TRUE}) {
        CCastRay cr(penShooter, FLOAT3D(0, 1, 0), FLOAT3D(0, 1, -20));
        cr.cr_ttHitModels = CCastRay::TT_COLLISIONBOX;
        cr.cr_bPhysical = bPhysical;
        wo.CastRay(cr);
        // Flags of 0 hide the target from a physical ray alone; an ordinary ray still hits it.
        // When it is passed, the ray goes on to the wall at 10.
        const bool bHits = ulTargetFlags != 0 || !bPhysical;
        EXPECT_EQ(cr.cr_penHit, bHits ? penTarget : nullptr)
            << "wide " << bWide << ", flags " << ulTargetFlags << ", physical " << bPhysical;
        EXPECT_NEAR(cr.cr_fHitDistance, bHits ? 4.5f : 10.0f, 1e-4f)
            << "wide " << bWide << ", flags " << ulTargetFlags << ", physical " << bPhysical;
      }
    }
  }
}

// The full test takes a model's frame box, which may reach beyond its collision box: here a model 3 tall that
// collides only up to 1.8.
TEST_F(CastRayTest, TheFullTestHitsTheModelsFrameBox) {
  _pResourceStock->Describe_t(CTFileName("Models\\Test\\Tall.mdl"),
                              {{"box", "0", "-0.4", "0", "-0.4", "0.4", "1.8", "0.4"},
                               {"framebox", "-0.5", "0", "-0.5", "0.5", "3", "0.5"}},
                              "test", 1);
  // The body's own box is emptied so that its shape comes from the model described above.
  penTarget->en_aboxCollision.clear();
  ASSERT_TRUE(penTarget->SetModel(CTFileName("Models\\Test\\Tall.mdl")));
  penTarget->en_RenderType = RT_MODEL;
  wo.wo_sgGrid.Update(penTarget);
  // The frame box moved by the target's position: -0.5 and 0.5 in z become -5.5 and -4.5.
  EXPECT_EQ(penTarget->GetBoundingBox(), FLOATaabbox3D(FLOAT3D(-0.5f, 0, -5.5f), FLOAT3D(0.5f, 3, -4.5f)));
  // A height of 2.5 lies between the collision top at 1.8 and the frame top at 3, so there the two
  // modes must differ. At 3.5 the ray is above both.
  struct Case {
    INDEX ttModels;
    FLOAT fHeight;
    bool bHitsTarget;
  } aCases[] = {
      {CCastRay::TT_FULL, 2.5f, true},
      {CCastRay::TT_COLLISIONBOX, 2.5f, false},
      {CCastRay::TT_FULL, 1.0f, true},
      {CCastRay::TT_FULL, 3.5f, false},
  };
  for (const Case &c : aCases) {
    SCOPED_TRACE(testing::Message() << "test " << c.ttModels << " at " << c.fHeight);
    CCastRay cr(penShooter, FLOAT3D(0, c.fHeight, 0), FLOAT3D(0, c.fHeight, -20));
    cr.cr_ttHitModels = c.ttModels;
    wo.CastRay(cr);
    EXPECT_EQ(cr.cr_penHit == penTarget, c.bHitsTarget);
    if (c.bHitsTarget) {
      EXPECT_NEAR(cr.cr_fHitDistance, 4.5f, 1e-4f);
    }
  }
}

TEST_F(CastRayTest, BoxBrushesAnswerRaysAsTheirPlanesDo) {
  // Rays thin and thick, through, along and off the faces of box brushes (one passable), from inside and
  // from far off: the same hits, bit for bit, with the box shortcut as by the planes one by one.
  Box(-2, -1, -20, 3, 4, -18, 2);
  // Infinite and huge ends are included because the arithmetic may overflow or give NaN there, and
  // both ways must still agree.
  const FLOAT fInf = std::numeric_limits<FLOAT>::infinity();
  const FLOAT3D avFrom[] = {FLOAT3D(0, 0, 0),  FLOAT3D(0.5f, 1, -19), FLOAT3D(5, 5, -10), FLOAT3D(-5, 4, -30),
                            FLOAT3D(3, -1, 2), FLOAT3D(0, 0, 1e30f),  FLOAT3D(fInf, 0, 0)};
  const FLOAT3D avTo[] = {FLOAT3D(0, 0, -30),    FLOAT3D(3, 4, -25),    FLOAT3D(-2, -1, -20),
                          FLOAT3D(5, 5, -10.5f), FLOAT3D(0, 0, -1e30f), FLOAT3D(4, 0.25f, -3.25f)};
  // FindBevelPlanes sets the box flag again before each cast, since a general cast before it has
  // cleared the flag. Clearing it afterwards sends the ray through the planes one by one.
  auto cast = [&](bool bShortcut, const FLOAT3D &vFrom, const FLOAT3D &vTo, FLOAT fRadius) {
    for (const auto &pbr : wo.wo_abrBrushes) {
      pbr->br_chWorld.FindBevelPlanes();
      if (!bShortcut) pbr->br_chWorld.ch_bAxisBox = false;
    }
    CCastRay cr(penShooter, vFrom, vTo);
    cr.cr_fTestR = fRadius;
    // Ties portals to thickness: the thick rays also test the passable window as something that
    // stops them, the thin ones pass it.
    cr.cr_bHitPortals = fRadius > 0.0f;
    wo.CastRay(cr);
    return cr;
  };
  INDEX ctHits = 0;
  for (const FLOAT3D &vFrom : avFrom) {
    for (const FLOAT3D &vTo : avTo) {
      for (FLOAT fRadius : {0.0f, 0.5f}) {
        const CCastRay crShort = cast(true, vFrom, vTo, fRadius),
                       crGeneral = cast(false, vFrom, vTo, fRadius);
        SCOPED_TRACE(testing::Message() << vFrom(1) << " " << vFrom(2) << " " << vFrom(3) << " to " << vTo(1)
                                        << " " << vTo(2) << " " << vTo(3) << " radius " << fRadius);
        EXPECT_EQ(crShort.cr_penHit, crGeneral.cr_penHit);
        EXPECT_EQ(crShort.cr_pbpoBrushPolygon, crGeneral.cr_pbpoBrushPolygon);
        // Bytes are compared because NaN never equals itself, and because == would take 0 and -0
        // as the same.
        EXPECT_EQ(std::memcmp(&crShort.cr_fHitDistance, &crGeneral.cr_fHitDistance, sizeof(FLOAT)), 0);
        EXPECT_EQ(std::memcmp(&crShort.cr_plHitPlane, &crGeneral.cr_plHitPlane, sizeof(FLOATplane3D)), 0);
        ctHits += crShort.cr_pbpoBrushPolygon != nullptr ? 1 : 0;
      }
    }
  }
  // Guards against an empty comparison: if nearly all of the 84 pairs missed, they would agree
  // without testing the shortcut.
  EXPECT_GT(ctHits, 10);
  // The comma expression works out the flag again, then reads it. It must be true for every brush
  // here, or the shortcut casts above would have run the general way too and proved nothing.
  for (const auto &pbr : wo.wo_abrBrushes)
    EXPECT_TRUE((pbr->br_chWorld.FindBevelPlanes(), pbr->br_chWorld.ch_bAxisBox));
}
