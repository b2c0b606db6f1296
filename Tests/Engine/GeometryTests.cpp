// Brush and sector geometry: convex solids from planes, polygons, sectors, forces and the nearest polygon.
#include "PhysicsFixture.h"

#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/WorldFile.h>

#include <string>

using namespace PhysicsTestClasses;

TEST(BrushGeometry, AWedgeHasTheCornersAndPolygonsOfItsPlanes) {
  std::vector<CBrushFace> abf = CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(4, 2, 2)), 5);
  // The plane -2x + 4y = 0 is the slope y = x / 2, from 0 at x = 0 up to 2 at x = 4. The bounds
  // therefore stay those of the box, while the two top corners at x = 0 fall onto the bottom ones:
  // 8 corners become 6.
  abf[2].bf_plPlane = FLOATplane3D(FLOAT3D(-2, 4, 0), FLOAT3D(0, 0, 0));
  CBrush br;
  br.SetFaces_t(abf);
  EXPECT_EQ(br.br_chWorld.ch_avVertices.size(), 6u);
  EXPECT_EQ(br.GetBounds(), FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(4, 2, 2)));
  ASSERT_EQ(br.br_abpoPolygons.size(), 6u);
  // The face at x = 0 has shrunk to an edge: no polygon area, two corners.
  EXPECT_EQ(br.br_abpoPolygons[1].bpo_avVertices.size(), 2u);
  EXPECT_EQ(br.br_abpoPolygons[2].bpo_avVertices.size(), 4u);
  EXPECT_EQ(br.br_abpoPolygons[2].bpo_iSurfaceType, 5);
}

TEST(BrushGeometry, FacesThatCloseNoVolumeAreAnError) {
  std::vector<CBrushFace> abf = CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(1, 1, 1)));
  // Five faces leave the box open on one side, so no bounded solid exists and SetFaces_t has to
  // refuse the set.
  abf.pop_back();
  CBrush br;
  EXPECT_ANY_THROW(br.SetFaces_t(abf));
}

TEST(BrushGeometry, NearestPointOnAPolygonInsideAndBeyondItsEdges) {
  CBrush br;
  br.SetFaces_t(CBrush::BoxFaces(FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(2, 1, 2))));
  const CBrushPolygon &bpoTop = *br.PolygonByNormal(FLOAT3D(0, 1, 0));
  EXPECT_EQ(bpoTop.NearestPoint(FLOAT3D(1, 5, 1)), FLOAT3D(1, 1, 1));
  // A point beyond the edge x = 2 is pulled back to that edge, not merely dropped onto the plane,
  // which would give (3, 1, 1). DistanceToEdge is not signed: it gives 0 outside, and 1 at the
  // centre of the 2 by 2 face.
  EXPECT_EQ(bpoTop.NearestPoint(FLOAT3D(3, 5, 1)), FLOAT3D(2, 1, 1));
  EXPECT_FLOAT_EQ(bpoTop.DistanceToEdge(FLOAT3D(1, 1, 1)), 1.0f);
  EXPECT_FLOAT_EQ(bpoTop.DistanceToEdge(FLOAT3D(3, 1, 1)), 0.0f);
}

TEST_F(PhysicsWorldTest, SectorsContentsAndForces) {
  wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(-10, -10, -10), FLOAT3D(10, 10, 10))), 0, 2);
  CBrushSector *pbscZeroG =
      wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(2, 2, 2))), 1, 3);
  pbscZeroG->bsc_bOwnForce = true;
  pbscZeroG->bsc_fsForce = {FLOAT3D(1, 0, 0), 5.0f};
  // This point lies in both sectors, and the inner one must be found. At x = 5 only the outer one
  // is left, and at x = 50 there is none, which gives null.
  EXPECT_EQ(wo.GetSectorFromPoint(FLOAT3D(1, 1, 1)), pbscZeroG);
  EXPECT_EQ(wo.GetSectorFromPoint(FLOAT3D(5, 1, 1))->GetEnvironmentType(), 2);
  EXPECT_EQ(wo.GetSectorFromPoint(FLOAT3D(50, 1, 1)), nullptr);
  CForceStrength fsGravity, fsField;
  wo.GetForce(FLOAT3D(1, 1, 1), fsGravity, fsField);
  EXPECT_EQ(fsGravity.fs_vDirection, FLOAT3D(1, 0, 0));
  EXPECT_FLOAT_EQ(fsGravity.fs_fAcceleration, 5.0f);
  // The outer sector sets no force of its own, so the default pull applies there: straight down at
  // 30.
  wo.GetForce(FLOAT3D(5, 1, 1), fsGravity, fsField);
  EXPECT_EQ(fsGravity.fs_vDirection, FLOAT3D(0, -1, 0));
  EXPECT_FLOAT_EQ(fsGravity.fs_fAcceleration, 30.0f);
  // A body in the sideways field falls sideways.
  CPhysBody *pen = Body(FLOAT3D(1, 0.5f, 1));
  wo.RunTicks(4);
  EXPECT_GT(Pos(pen)(1), 1.0f);
  EXPECT_FLOAT_EQ(Pos(pen)(2), 0.5f);
  EXPECT_EQ(pen->en_vGravityDir, FLOAT3D(1, 0, 0));
}

TEST_F(PhysicsWorldTest, NearestPolygonOrNone) {
  CPhysBody *pen = Body(FLOAT3D(0, 2, 0), 0);
  FLOAT3D vPoint;
  FLOATplane3D plPlane;
  EXPECT_EQ(pen->GetNearestPolygon(vPoint, plPlane), nullptr);
  Floor();
  // The side of this box is 3 m from the body's position and the floor 2 m below it, so the floor
  // with surface type 3 must win over type 9.
  Box(3, 0, -1, 4, 5, 1, 9);
  FLOAT fToEdge;
  CBrushPolygon *pbpo = pen->GetNearestPolygon(vPoint, plPlane, fToEdge);
  ASSERT_NE(pbpo, nullptr);
  EXPECT_EQ(pbpo->bpo_iSurfaceType, 3);
  EXPECT_EQ(vPoint, FLOAT3D(0, 0, 0));
  EXPECT_EQ(plPlane.Normal(), FLOAT3D(0, 1, 0));
  EXPECT_FLOAT_EQ(fToEdge, 50.0f);
}

TEST(GeometryWorldFile, BrushSectorAndContentSections) {
  CWorld wo;
  // The sector names content 1, which the first line defines. Its gravity line points up, so the
  // last check can tell the sector's own force from the default one.
  LoadWorldText_t(wo,
                  "content 1 \"Water\" 0xA 1000 1\n"
                  "brush\n  surface 4\n  box -5 -1 -5 5 0 5\nend\n"
                  "brush\n  flags 0x10\n  box 0 0 0 1 1 1\nend\n"
                  "sector\n  box -2 0 -2 2 1 2\n  content 1\n  environment 3\n  gravity 0 1 0 10\nend\n",
                  "test.world");
  ASSERT_EQ(wo.wo_abrBrushes.size(), 2u);
  EXPECT_EQ(wo.wo_abrBrushes[0]->br_abpoPolygons[0].bpo_iSurfaceType, 4);
  EXPECT_EQ(wo.wo_abrBrushes[1]->br_abpoPolygons[0].bpo_ulFlags, BPOF_PASSABLE);
  const CBrushSector *pbsc = wo.GetSectorFromPoint(FLOAT3D(0, 0.5f, 0));
  ASSERT_NE(pbsc, nullptr);
  EXPECT_EQ(pbsc->bsc_iContentType, 1);
  EXPECT_EQ(pbsc->GetEnvironmentType(), 3);
  EXPECT_EQ(wo.GetContentType(1).ct_strName, CTString("Water"));
  EXPECT_EQ(wo.GetContentType(1).ct_ulFlags, CTF_WATER | CTF_SWIMMABLE);
  CForceStrength fsGravity, fsField;
  wo.GetForce(FLOAT3D(0, 0.5f, 0), fsGravity, fsField);
  EXPECT_EQ(fsGravity.fs_vDirection, FLOAT3D(0, 1, 0));
}

TEST(GeometryWorldFile, BadGeometryNamesFileAndLineAndLoadsNothing) {
  struct Case {
    const char *strText;
    const char *strError;
  } aCases[] = {
      {"brush\n  box 0 0 0 1 1\nend\n", "bad.world:2: expected a box"},
      {"brush\n  plane 0 1 0 0\nend\n", "bad.world:1: Brush faces do not close"},
      {"sector\n  box 0 0 0 1 1 1\n  water 1\nend\n", "bad.world:3: expected box, plane"},
      {"brush @nobody\n  box 0 0 0 1 1 1\nend\n", "bad.world:1: no entity is named 'nobody'"},
  };
  // A bad line is reported by its own number, but a fault of a whole section, such as faces that
  // do not close or an unknown owner, by the line that opens it. The last case has sound geometry,
  // so it shows that a brush is not left behind when its owner cannot be found.
  for (const Case &c : aCases) {
    CWorld wo;
    try {
      LoadWorldText_t(wo, c.strText, "bad.world");
      ADD_FAILURE() << c.strText;
    } catch (const CTString &strError) {
      // Searching backwards from position 0 can match only at the start, so this tests a prefix
      // and leaves the rest of the message free.
      EXPECT_EQ(std::string(strError.c_str()).rfind(c.strError, 0), 0u) << strError.c_str();
    }
    EXPECT_TRUE(wo.wo_abrBrushes.empty());
  }
}
