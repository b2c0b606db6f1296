#pragma once
// The history of an entity's last positions, one a tick, that trails are drawn along
// (CEntity::GetLastPositions).
#include <Engine/Math/Vector.h>

#include <vector>

class ENGINE_API CLastPositions {
public:
  // Positions held, newest first through GetPosition; at most the count the history was made with.
  INDEX lp_ctUsed = 0;

  explicit CLastPositions(INDEX ctMax);
  INDEX GetMax() const { return (INDEX)lp_avPositions.size(); }
  // Position i, 0 the newest; i is clamped to the positions held (the oldest for i past them), and a history
  // that holds none reads the origin.
  const FLOAT3D &GetPosition(INDEX i) const;
  // The storage slot (0 .. GetMax() - 1) that position i (clamped as GetPosition clamps it) is kept in. A
  // position keeps its slot while it ages, so what is derived from the slot stays with the position.
  INDEX GetSlot(INDEX i) const;
  // Where the entity stands at a tick. Ticks passed since the last record repeat the position then held (the
  // entity stood there); a second record in the same tick replaces that tick's position.
  void Record(const FLOAT3D &vPosition, INDEX iTick);

private:
  // A ring: lp_iNewest is the slot of the newest position.
  std::vector<FLOAT3D> lp_avPositions;
  INDEX lp_iNewest = 0;
  INDEX lp_iTick = 0;
  void Push(const FLOAT3D &vPosition);
};
