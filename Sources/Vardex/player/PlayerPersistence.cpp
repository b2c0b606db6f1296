// What the player saves beyond its properties: the chunk "MSGS" with its computer messages and its four
// statistics records, after the engine's own data; and what a loaded player rebuilds.
#include "player/ModelConfig.h"
#include "player/Player.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>

#include <array>
#include <vector>

namespace {

constexpr const char *MessagesChunkID = "MSGS";
// The least an entry takes: an empty file name's length, the kind and the read flag.
constexpr SLONG SmallestEntryBytes = 3 * 4;
constexpr SLONG StatsRecordBytes = 5 * 4;
constexpr SLONG StatsRecordCount = 4;

void WriteStats_t(CTStream &strm, const PlayerStats &stats) {
  strm << (SLONG)stats.iScore << (SLONG)stats.iKills << (SLONG)stats.iDeaths << (SLONG)stats.iSecrets
       << stats.tmTime;
}

void ReadStats_t(CTStream &strm, PlayerStats &stats) {
  SLONG slScore = 0, slKills = 0, slDeaths = 0, slSecrets = 0;
  strm >> slScore >> slKills >> slDeaths >> slSecrets >> stats.tmTime;
  stats.iScore = slScore;
  stats.iKills = slKills;
  stats.iDeaths = slDeaths;
  stats.iSecrets = slSecrets;
}

} // namespace

void CPlayer::Write_t(CTStream *pstr) {
  CPlayerEntity::Write_t(pstr);
  pstr->WriteID_t(MessagesChunkID);
  *pstr << (SLONG)m_acmMessages.size();
  for (const CCompMessageID &cmi : m_acmMessages)
    cmi.Write_t(*pstr);
  for (const PlayerStats *pstats : {&m_statsLevel, &m_statsLevelTotal, &m_statsGame, &m_statsGameTotal})
    WriteStats_t(*pstr, *pstats);
}

void CPlayer::Read_t(CTStream *pstr) {
  CPlayerEntity::Read_t(pstr);
  ClearShellLaunchData();
  ClearBulletSprayLaunchData();
  ClearGoreSprayLaunchData();

  // Everything is read before anything is taken, so that a bad chunk leaves the player as it was.
  pstr->ExpectID_t(MessagesChunkID);
  SLONG ctMessages = 0;
  *pstr >> ctMessages;
  // A count the rest of the chunk cannot hold is damage, not a reason to reserve memory for it.
  const SLONG slRoom = pstr->GetStreamSize() - pstr->GetPos_t() - StatsRecordCount * StatsRecordBytes;
  if (ctMessages < 0 || (ctMessages > 0 && ctMessages > slRoom / SmallestEntryBytes)) {
    ThrowF_t("Bad message count %d in %s", (int)ctMessages, pstr->GetDescription().c_str());
  }
  std::vector<CCompMessageID> acmMessages((size_t)ctMessages);
  INDEX ctUnread = 0;
  for (CCompMessageID &cmi : acmMessages) {
    cmi.Read_t(*pstr);
    if (!cmi.cmi_bRead) ctUnread++;
  }
  std::array<PlayerStats, StatsRecordCount> astats;
  for (PlayerStats &stats : astats)
    ReadStats_t(*pstr, stats);

  m_acmMessages = std::move(acmMessages);
  m_ctUnreadMessages = ctUnread;
  m_statsLevel = astats[0];
  m_statsLevelTotal = astats[1];
  m_statsGame = astats[2];
  m_statsGameTotal = astats[3];

  // Not saved: the appearance, the voice, the weapon on the body and the light.
  ValidateCharacter();
  CTString strAppearance;
  SetPlayerAppearance(&m_moRender, &en_pcCharacter, strAppearance, FALSE);
  ParseGender(strAppearance);
  m_bResyncWeaponAfterLoad = true;
  SetupLightSource();
}
