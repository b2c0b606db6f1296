// The player's statistics records: what a level makes available, how its time and bonus are closed at its
// end, the times the pages show, the high score, and the player's fields in a game server's listing.
#include "player/PlayerStatistics.h"
#include "common/PlayerTotals.h"
#include "common/SessionProperties.h"
#include "player/Player.h"
#include "presentation/MusicHolder.h"

#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

INDEX plr_iHiScore = 0;

namespace {

// Every whole second the level ends before its estimated time is worth this much score.
constexpr DOUBLE TimeBonusPerSecond = 100.0;
// Longer times show as this many hours; no level lasts that long.
constexpr DOUBLE LongestShownTime = 99999.0 * 3600.0;

// The name with nothing in it that could end the listing's line or start a field of its own.
CTString ListingSafeName(const CTString &strName) {
  CTString strSafe;
  for (const char ch : strName.str_String) {
    const unsigned char uch = (unsigned char)ch;
    if (ch == '\\' || uch < 0x20 || uch == 0x7f) continue;
    strSafe += ch;
  }
  return strSafe;
}

} // namespace

CTString TimeToString(FLOAT fSeconds) {
  const DOUBLE dSeconds = fSeconds > 0.0f ? std::min((DOUBLE)fSeconds, LongestShownTime) : 0.0;
  const long lTotal = (long)std::floor(dSeconds);
  const long lHours = lTotal / 3600, lMinutes = lTotal / 60 % 60, lSecs = lTotal % 60;
  if (lHours > 0) return FormatString("%ld:%02ld:%02ld", lHours, lMinutes, lSecs);
  return FormatString("%02ld:%02ld", lMinutes, lSecs);
}

INDEX PingInMilliseconds(TIME tmPing) {
  return ClampedCast<INDEX>(std::ceil(tmPing * 1000.0f));
}

// --- the records ---

void CPlayer::UpdateLevelStats() {
  m_statsLevel = PlayerStats();
  CMusicHolder *penMusic = dynamic_cast<CMusicHolder *>(m_penMusic.get());
  if (penMusic == nullptr) return;
  // A holder that has counted nothing yet counts now; a level without enemies counts again each time.
  if (penMusic->m_ctEnemiesInWorld == 0) penMusic->CountEnemiesAndSecrets();
  m_statsLevelTotal.iKills = penMusic->m_ctEnemiesInWorld;
  m_statsLevelTotal.iSecrets = penMusic->m_ctSecretsInWorld;
  m_statsGameTotal.iKills = ClampedAdd(m_statsGameTotal.iKills, m_statsLevelTotal.iKills);
  m_statsGameTotal.iSecrets = ClampedAdd(m_statsGameTotal.iSecrets, m_statsLevelTotal.iSecrets);
}

void CPlayer::RecordEndOfLevelData() {
  m_tmAnnounceDue = 0.0f;
  m_bAnnounceWaiting = FALSE;
  m_tmUsePrompt = 0.0f;
  m_iRespawnState = 0;
  m_bLevelFinished = TRUE;
  m_iLevelEndRealTime = _pNetwork->GetCalendarTime();

  const TIME tmLevel = _pNetwork->GetGameTime() - m_tmGameStartGameTime;
  m_statsLevel.tmTime = tmLevel;
  m_statsGame.tmTime += tmLevel;
  const DOUBLE dSecondsEarly = std::floor((DOUBLE)m_tmLevelStatTime) - std::floor((DOUBLE)tmLevel);
  m_iLevelStatValue = ClampedCast<INDEX>(std::floor(TimeBonusPerSecond * std::max(dSecondsEarly, 0.0)));
  m_statsLevel.iScore = ClampedAdd(m_statsLevel.iScore, m_iLevelStatValue);
  m_statsGame.iScore = ClampedAdd(m_statsGame.iScore, m_iLevelStatValue);

  const CTString strWorld = GetWorld() != nullptr ? TranslateConst(GetWorld()->GetName().c_str()) : "";
  m_strLastLevelStats += FormatString(
      Translate("ETRS%s\n  Time:   %s\n  Score: %9d\n  Kills:   %03d/%03d\n  Secrets:   %02d/%02d\n"),
      strWorld.c_str(), TimeToString(tmLevel).c_str(), m_statsLevel.iScore, m_statsLevel.iKills,
      m_statsLevelTotal.iKills, m_statsLevel.iSecrets, m_statsLevelTotal.iSecrets);
}

BOOL CPlayer::IsFuss() {
  const CMusicHolder *penMusic = dynamic_cast<const CMusicHolder *>(m_penMusic.get());
  return penMusic != nullptr && !penMusic->m_cenFussMakers.empty();
}

void CPlayer::CheckHighScore() {
  // A recording plays back its own high score.
  if (!_pNetwork->IsPlayingDemo() && m_iHiScoreTarget < plr_iHiScore) m_iHiScoreTarget = plr_iHiScore;
  if (m_statsGame.iScore > m_iHiScoreTarget && m_iHiScoreBeaten < m_iHiScoreTarget) {
    m_iHiScoreBeaten = m_iHiScoreTarget;
    // Ready for a fanfare; none plays.
    m_soFanfare.Set3DParameters(25.0f, 5.0f, 1.0f, 1.0f);
  }
}

// --- times ---

TIME CPlayer::GetStatsInGameTimeLevel() {
  if (m_bLevelFinished) return m_statsLevel.tmTime;
  return _pNetwork->GetGameTime() - m_tmGameStartGameTime;
}

TIME CPlayer::GetStatsInGameTimeGame() {
  if (m_bLevelFinished) return m_statsGame.tmTime;
  return _pNetwork->GetGameTime() - m_tmGameStartGameTime + m_statsGame.tmTime;
}

TIME CPlayer::GetStatsRealWorldTime() {
  const SLONG slEnd = m_bLevelFinished ? m_iLevelEndRealTime : _pNetwork->GetCalendarTime();
  return (TIME)std::difftime((time_t)slEnd, (time_t)m_iLevelStartRealTime);
}

// In the user's own date format, through a stream of its own: the process's locale stays as it is.
CTString CPlayer::GetStatsRealWorldStarted() {
  const time_t tmStarted = (time_t)m_iLevelStartRealTime;
  std::tm tmLocal{};
  if (localtime_r(&tmStarted, &tmLocal) == nullptr) return CTString();
  std::ostringstream ossText;
  try {
    ossText.imbue(std::locale(""));
  } catch (const std::runtime_error &) {
    // The environment names a locale this machine does not have: the classic one formats.
  }
  ossText << std::put_time(&tmLocal, "%a %x %H:%M");
  return CTString(ossText.str());
}

// --- the server listing ---

void CPlayer::GetGameServerPlayerInfo(INDEX iPlayer, CTString &strOut) {
  const INDEX iFrags = GetSP()->sp_bFragScoring ? m_statsLevel.iKills : m_statsLevel.iScore;
  strOut.AppendF("\\player_%d\\%s", iPlayer, ListingSafeName(GetPlayerName()).c_str());
  strOut.AppendF("\\frags_%d\\%d", iPlayer, iFrags);
  strOut.AppendF("\\ping_%d\\%d", iPlayer, PingInMilliseconds(en_tmPing));
}

void AdjustPlayerKillTotals(CEntity *penPlayer, INDEX iDifference) {
  CPlayer *pen = VX_AS(CPlayer, penPlayer);
  if (pen == nullptr) return;
  pen->m_statsLevelTotal.iKills = ClampedAdd(pen->m_statsLevelTotal.iKills, iDifference);
  pen->m_statsGameTotal.iKills = ClampedAdd(pen->m_statsGameTotal.iKills, iDifference);
}
