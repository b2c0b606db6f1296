/*
 * Looks up body records and damage factors in two constant tables, and works out a damage
 * multiplier from the session's settings. Both tables are indexed by body type counted from flesh,
 * behind the same range test. The session multiplier is computed anew on each call, so it follows
 * changes in settings and player count.
 */
#include "common/EntityInfo.h"

#include "common/SessionProperties.h"

#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>

namespace {

// clang-format off
const EntityInfo _aeiStandard[] = {
    {EIBT_FLESH, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {EIBT_WATER, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {EIBT_ROCK,  0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {EIBT_FIRE,  0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {EIBT_AIR,   0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {EIBT_BONES, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {EIBT_WOOD,  0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {EIBT_METAL, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {EIBT_ROBOT, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {EIBT_ICE,   0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
};

// The factors of the four damage kinds that bodies resist, per body type 1 to 10; every other pair is 1.
struct BodyStrength {
  FLOAT bs_fCloseRange;
  FLOAT bs_fDrowning;
  FLOAT bs_fBurning;
  FLOAT bs_fFreezing;
};
// Rows must stay in the order of the body types, as in _aeiStandard. A factor of 0 cancels the
// damage and one above 1 increases it: ice, type 10, is row 9 and takes burning threefold but no
// freezing.
const BodyStrength _absBodies[] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, // flesh
    {0.0f, 0.0f, 0.0f, 1.0f}, // water
    {0.0f, 1.0f, 0.0f, 0.0f}, // rock
    {0.5f, 1.0f, 0.0f, 1.0f}, // fire
    {0.0f, 1.0f, 0.5f, 1.0f}, // air
    {1.0f, 1.0f, 1.0f, 0.0f}, // bones
    {1.0f, 1.0f, 1.0f, 0.0f}, // wood
    {0.0f, 1.0f, 0.0f, 0.0f}, // metal
    {0.5f, 1.0f, 0.5f, 0.5f}, // robot
    {0.5f, 1.0f, 3.0f, 0.0f}, // ice
};
// clang-format on

bool IsBodyType(EntityInfoBodyType eibt) {
  // A body type added past ice needs this bound moved and a row in both tables.
  return eibt >= EIBT_FLESH && eibt <= EIBT_ICE;
}

} // namespace

// The record is shared static data that callers must not free. Its mass of 0 means KickEntity
// leaves such a body alone.
const EntityInfo *GetStdEntityInfo(EntityInfoBodyType eibt) {
  return IsBodyType(eibt) ? &_aeiStandard[eibt - EIBT_FLESH] : nullptr;
}

FLOAT DamageStrength(EntityInfoBodyType eibt, DamageType dmtType) {
  if (!IsBodyType(eibt)) return 1.0f;
  const BodyStrength &bs = _absBodies[eibt - EIBT_FLESH];
  switch (dmtType) {
  case DMT_CLOSERANGE:
    return bs.bs_fCloseRange;
  case DMT_DROWNING:
    return bs.bs_fDrowning;
  case DMT_BURNING:
    return bs.bs_fBurning;
  case DMT_FREEZING:
    return bs.bs_fFreezing;
  default:
    return 1.0f;
  }
}

FLOAT GetGameDamageMultiplier() {
  const CSessionProperties *psp = GetSP();
  FLOAT fMultiplier = 1.0f;
  // A toughness of 1 halves the damage. Zero and negative settings are skipped, which keeps the
  // divisor above 1.
  if (psp->sp_fEnemyToughness > 0.0f) fMultiplier /= 1.0f + psp->sp_fEnemyToughness;
  if (psp->sp_fEnemyToughnessPerPlayer > 0.0f) {
    const INDEX ctPlayers = _pNetwork->ga_sesSessionState.GetPlayersCount();
    // The first player is free: at 0.5 per player, three players give 1 / (1 + 0.5 * 2) = 0.5. Max
    // keeps a count of 0 from turning into a negative share.
    fMultiplier /= 1.0f + psp->sp_fEnemyToughnessPerPlayer * (FLOAT)Max(ctPlayers - 1, 0);
  }
  if (psp->sp_iSkill == -1) fMultiplier *= 2.0f;
  return fMultiplier;
}
