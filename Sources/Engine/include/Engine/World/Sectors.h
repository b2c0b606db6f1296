#pragma once
// The relation between entities and the sectors they lie in. An entity is in every sector whose volume its
// bounding box touches; both directions list in the world's order (sectors as added, entities as created).
#include <Engine/Entities/Entity.h>
#include <Engine/World/Brush.h>

#include <vector>

// The sectors that hold the entity; empty outside every sector.
ENGINE_API void GetEntitySectors(const CEntity *pen, std::vector<CBrushSector *> &absSectors);
// The live entities in the sector.
ENGINE_API void GetSectorEntities(const CWorld &wo, const CBrushSector &bsc,
                                  std::vector<CEntity *> &apenInside);
// Whether the box touches the sector's volume.
ENGINE_API bool SectorHoldsBox(const CBrushSector &bsc, const FLOATaabbox3D &box);
