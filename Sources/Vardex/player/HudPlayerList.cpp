// Gathering and sorting the world's players for the heads-up display's list and the statistics pages.
#include "player/HudPlayerList.h"
#include "player/Player.h"

#include <Engine/Math/Functions.h>

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

// Filled by each gathering; the pointers are good until the next one, which every reader makes first.
CPlayer *_apenSortedPlayers[HUD_MAX_PLAYERS] = {};
INDEX _ctSortedPlayers = 0;

// Names compare over their first eight characters, ignoring case.
constexpr size_t NameSortLength = 8;

INDEX ShownHealth(CPlayer *pen) {
  return ClampedCast<INDEX>(std::ceil(pen->GetHealth()));
}

// "a before b" for each key; every key but the name sorts the larger value first.
bool SortsBefore(INDEX iSortKey, CPlayer *penA, CPlayer *penB) {
  switch (iSortKey) {
  case HSK_NAME:
    return strncasecmp(penA->GetPlayerName().c_str(), penB->GetPlayerName().c_str(), NameSortLength) < 0;
  case HSK_HEALTH:
    return ShownHealth(penA) > ShownHealth(penB);
  case HSK_SCORE:
    return penA->m_statsGame.iScore > penB->m_statsGame.iScore;
  case HSK_MANA:
    return penA->m_iMana > penB->m_iMana;
  case HSK_FRAGS:
    // Equal frags: fewer deaths first.
    if (penA->m_statsGame.iKills != penB->m_statsGame.iKills)
      return penA->m_statsGame.iKills > penB->m_statsGame.iKills;
    return penA->m_statsGame.iDeaths < penB->m_statsGame.iDeaths;
  case HSK_DEATHS:
    return penA->m_statsGame.iDeaths > penB->m_statsGame.iDeaths;
  default:
    return false;
  }
}

} // namespace

INDEX GatherSortedPlayers(CEntity &enInWorld, INDEX iSortKey) {
  _ctSortedPlayers = 0;
  for (INDEX iSlot = 0; iSlot < enInWorld.GetMaxPlayers() && _ctSortedPlayers < HUD_MAX_PLAYERS; iSlot++) {
    if (CPlayer *pen = dynamic_cast<CPlayer *>(enInWorld.GetPlayerEntity(iSlot)))
      _apenSortedPlayers[_ctSortedPlayers++] = pen;
  }
  std::fill(std::begin(_apenSortedPlayers) + _ctSortedPlayers, std::end(_apenSortedPlayers), nullptr);
  if (iSortKey >= HSK_NAME && iSortKey <= HSK_DEATHS) {
    std::sort(_apenSortedPlayers, _apenSortedPlayers + _ctSortedPlayers,
              [iSortKey](CPlayer *penA, CPlayer *penB) { return SortsBefore(iSortKey, penA, penB); });
  }
  return _ctSortedPlayers;
}

CPlayer *GetSortedPlayer(INDEX iPlace) {
  return iPlace >= 0 && iPlace < _ctSortedPlayers ? _apenSortedPlayers[iPlace] : nullptr;
}
