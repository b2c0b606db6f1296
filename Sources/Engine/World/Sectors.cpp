/*
 * Relates entities to world sectors by testing an entity's bounding box against the planes of a
 * sector's hull. SectorHoldsBox does the test for both queries, and each query empties the
 * caller's list before filling it.
 */
#include <Engine/World/Sectors.h>
#include <Engine/World/World.h>

bool SectorHoldsBox(const CBrushSector &bsc, const FLOATaabbox3D &box) {
  if (!bsc.GetBounds().HasContactWith(box)) return false;
  // The box is outside when it lies wholly in front of one of the hull's planes: test its corner nearest
  // each plane's back.
  for (const FLOATplane3D &pl : bsc.bsc_chWorld.ch_aplPlanes) {
    const FLOAT3D vNormal = pl.Normal();
    FLOAT3D vNearest;
    for (INDEX i = 0; i < 3; i++) {
      // With normal (0, 1, 0) and a box from y 2 to y 5 this takes y 2; a distance of exactly 0
      // still counts as held.
      vNearest(i + 1) = vNormal(i + 1) > 0.0f ? box.Min()(i + 1) : box.Max()(i + 1);
    }
    if (pl.PointDistance(vNearest) > 0.0f) return false;
  }
  return true;
}

void GetEntitySectors(const CEntity *pen, std::vector<CBrushSector *> &absSectors) {
  absSectors.clear();
  if (pen == nullptr || pen->GetWorld() == nullptr) return;
  const FLOATaabbox3D box = pen->GetBoundingBox();
  for (const std::unique_ptr<CBrushSector> &pbsc : pen->GetWorld()->wo_absSectors) {
    if (SectorHoldsBox(*pbsc, box)) absSectors.push_back(pbsc.get());
  }
}

void GetSectorEntities(const CWorld &wo, const CBrushSector &bsc, std::vector<CEntity *> &apenInside) {
  apenInside.clear();
  for (CEntity *pen : wo.wo_apenEntities) {
    if (pen->GetFlags() & ENF_DELETED) continue;
    if (SectorHoldsBox(bsc, pen->GetBoundingBox())) apenInside.push_back(pen);
  }
}
