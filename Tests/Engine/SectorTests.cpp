// The relation between entities and the sectors whose volume their box touches.
#include <Engine/Entities/Entity.h>
#include <Engine/World/Sectors.h>
#include <Engine/World/World.h>

#include <gtest/gtest.h>

#include <vector>

// Builds two sectors that meet at the plane x = 10 and checks the relation between entities and
// sectors from both ends: the sectors of an entity, then the entities of a sector. The result
// vectors are reused between queries, so each answer must replace what the vector held before.
TEST(SectorTest, EntitiesLieInTheSectorsTheirBoxTouches) {
  CWorld wo;
  CBrushSector *pbscA =
      wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(0, 0, 0), FLOAT3D(10, 4, 10))), 0);
  CBrushSector *pbscB =
      wo.AddSector(CConvexHull::BoxPlanes(FLOATaabbox3D(FLOAT3D(10, 0, 0), FLOAT3D(20, 4, 10))), 0);
  auto New = [&](const FLOAT3D &v) {
    CEntity *pen = wo.CreateEntity_t(CPlacement3D(v, ANGLE3D(0, 0, 0)), &CEntity_DLLClass);
    pen->en_aboxCollision = {FLOATaabbox3D(FLOAT3D(-0.5f, -0.5f, -0.5f), FLOAT3D(0.5f, 0.5f, 0.5f))};
    return pen;
  };
  CEntity *penInA = New(FLOAT3D(5, 2, 5));
  CEntity *penOnBorder = New(FLOAT3D(10, 2, 5));
  CEntity *penOutside = New(FLOAT3D(50, 2, 5));

  std::vector<CBrushSector *> absSectors;
  GetEntitySectors(penInA, absSectors);
  EXPECT_EQ(absSectors, std::vector<CBrushSector *>({pbscA}));
  GetEntitySectors(penOnBorder, absSectors);
  // The box spans x 9.5 to 10.5 and so reaches into both sectors; comparing vectors also fixes the
  // order, the sector added first coming first.
  EXPECT_EQ(absSectors, std::vector<CBrushSector *>({pbscA, pbscB}));
  GetEntitySectors(penOutside, absSectors);
  EXPECT_TRUE(absSectors.empty());

  std::vector<CEntity *> apenInside;
  GetSectorEntities(wo, *pbscB, apenInside);
  EXPECT_EQ(apenInside, std::vector<CEntity *>({penOnBorder}));
  penOnBorder->Destroy();
  GetSectorEntities(wo, *pbscB, apenInside);
  EXPECT_TRUE(apenInside.empty());
}
