#pragma once
// Point-in-polygon on a plane of two coordinates: a ray from the point along +x crosses the polygon's edges
// an odd number of times when the point lies inside. Edges are added one by one, in any order.
#include <Engine/Base/Types.h>

class CIntersector {
public:
  CIntersector(FLOAT fX, FLOAT fY) : in_fX(fX), in_fY(fY) {}

  void AddEdge(FLOAT fX0, FLOAT fY0, FLOAT fX1, FLOAT fY1) {
    // Half-open in y, so that a vertex on the ray's line is crossed once, not twice.
    if ((fY0 > in_fY) == (fY1 > in_fY)) return;
    const FLOAT fCrossX = fX0 + (in_fY - fY0) * (fX1 - fX0) / (fY1 - fY0);
    if (fCrossX > in_fX) in_ctCrossings++;
  }
  BOOL IsIntersecting() const { return (in_ctCrossings & 1) != 0; }

private:
  FLOAT in_fX;
  FLOAT in_fY;
  INDEX in_ctCrossings = 0;
};
