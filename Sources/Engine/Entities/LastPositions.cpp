/*
 * Keeps an entity's recent positions in a ring, one for each tick. Ticks without a record count as
 * standing still and are filled in at the next one, so an entity at rest needs no calls.
 */
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/LastPositions.h>
#include <Engine/World/World.h>

// At least one slot, since Record writes slot 0 at once.
CLastPositions::CLastPositions(INDEX ctMax) : lp_avPositions((size_t)Max(ctMax, INDEX(1))) {}

const FLOAT3D &CLastPositions::GetPosition(INDEX i) const {
  static const FLOAT3D vNone(0.0f, 0.0f, 0.0f);
  if (lp_ctUsed <= 0) return vNone;
  return lp_avPositions[(size_t)GetSlot(i)];
}

INDEX CLastPositions::GetSlot(INDEX i) const {
  if (lp_ctUsed <= 0) return 0;
  i = Clamp(i, INDEX(0), lp_ctUsed - 1);
  const INDEX ctMax = GetMax();
  // Adding ctMax keeps the sum from going negative: with 4 slots and the newest in 1, i = 3 gives
  // (1 - 3 + 4) % 4 = 2.
  return (lp_iNewest - i + ctMax) % ctMax;
}

void CLastPositions::Push(const FLOAT3D &vPosition) {
  lp_iNewest = (lp_iNewest + 1) % GetMax();
  lp_avPositions[(size_t)lp_iNewest] = vPosition;
  lp_ctUsed = Min(lp_ctUsed + 1, GetMax());
}

void CLastPositions::Record(const FLOAT3D &vPosition, INDEX iTick) {
  if (lp_ctUsed == 0) {
    lp_avPositions[0] = vPosition;
    lp_iNewest = 0;
    lp_ctUsed = 1;
  } else if (iTick == lp_iTick) {
    lp_avPositions[(size_t)lp_iNewest] = vPosition;
  } else {
    // A whole history's worth of standing still is as far back as it can show.
    const INDEX ctStood = Min(iTick - lp_iTick - 1, GetMax());
    // From tick 10 to 14 this position is pushed 3 times, for 11 to 13.
    const FLOAT3D vStood = GetPosition(0);
    for (INDEX i = 0; i < ctStood; i++)
      Push(vStood);
    Push(vPosition);
  }
  lp_iTick = iTick;
}

namespace {
INDEX TickOf(const CEntity &en) {
  return en.GetWorld() != nullptr ? en.GetWorld()->wo_iTick : 0;
}
} // namespace

CLastPositions *CEntity::GetLastPositions(INDEX ctPositions) {
  if (en_plpLastPositions == nullptr) en_plpLastPositions = std::make_unique<CLastPositions>(ctPositions);
  // Brought up to now: the ticks it stood still since it last moved.
  en_plpLastPositions->Record(en_plPlacement.pl_PositionVector, TickOf(*this));
  return en_plpLastPositions.get();
}

// GetLastPositions must have created the history first.
void CEntity::RecordLastPosition() {
  en_plpLastPositions->Record(en_plPlacement.pl_PositionVector, TickOf(*this));
}
