#pragma once
// Test support for the view: a world drawn as a viewer at a placement sees it.
#include <Engine/Entities/Entity.h>
#include <Engine/Graphics/DrawPort.h>
#include <Engine/Graphics/Projection.h>
#include <Engine/Graphics/Raster.h>
#include <Engine/Graphics/RenderView.h>
#include <Engine/World/World.h>

// Draws the world into a 160x120 picture through a 90-degree perspective from the placement.
inline CRaster RenderWorldFrom(CWorld &wo, const CPlacement3D &plViewer) {
  CRaster ra(160, 120);
  CDrawPort dp(&ra);
  CPerspectiveProjection3D pr;
  pr.FOVL() = 90.0f;
  pr.ScreenBBoxL() = FLOATaabbox2D(FLOAT2D(0, 0), FLOAT2D(160, 120));
  pr.ViewerPlacementL() = plViewer;
  CAnyProjection3D apr;
  apr = pr;
  CEntity enViewer;
  dp.Lock();
  RenderView(wo, enViewer, apr, dp);
  dp.Unlock();
  return ra;
}
