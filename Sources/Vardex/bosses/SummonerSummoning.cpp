// The summoner's summoning and its death. Both pass on until their code lands: a stay ends with the order
// to teleport, once, and the death is the enemy base's.
#include "bosses/Summoner.h"

namespace {
// The teleport order comes this long after a summoning, and up to a second later.
constexpr TIME TeleportAfterSummoning = 3.0f;
} // namespace

BOOL CSummoner::Fire(const CEntityEvent &) {
  if (!m_bFired) {
    ESummonerTeleport eTeleport;
    eTeleport.fWait = TeleportAfterSummoning + FRnd();
    SendEvent(eTeleport);
    m_bFired = TRUE;
  }
  Return(StateFire, EReturn());
  return TRUE;
}

BOOL CSummoner::Die(const CEntityEvent &ee) {
  m_bDying = TRUE;
  Jump(StateDie, CEnemyBase::StateDie, FALSE, ee);
  return TRUE;
}
