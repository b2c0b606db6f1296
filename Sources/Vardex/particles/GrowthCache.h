#pragma once
// The growth sprites the viewer-local pass builds for one draw port of one environment-particle holder; the
// holder keeps its caches, so they end with it.
#include <Engine/Base/Types.h>
#include <Engine/Math/Vector.h>

#include <list>
#include <vector>

struct CGrowthItem {
  FLOAT3D gi_vPosition;
  FLOAT gi_fDepth = 0.0f;
  FLOAT gi_fSize = 0.0f;
  INDEX gi_iTileX = 0;
  INDEX gi_iTileY = 0;
  // 0 marks an empty item, never drawn.
  UBYTE gi_ubShade = 0;
  UBYTE gi_ubAlpha = 0;
};

// The items one draw port shows of one holder, built for a snapped viewer position and a density step.
struct CGrowthCache {
  ULONG gc_ulDrawPortID = 0;
  FLOAT3D gc_vPosition;
  FLOAT gc_fStep = 0.0f;
  std::vector<CGrowthItem> gc_agiItems;
};

using CGrowthCacheList = std::list<CGrowthCache>;
