// The statistics texts the game shows on the player's computer: the short line and the detailed pages of a
// single-player, cooperative or deathmatch session, laid out in columns of the page's line width.
#include "common/SessionProperties.h"
#include "player/HudPlayerList.h"
#include "player/Player.h"
#include "player/PlayerStatistics.h"

#include <Engine/Base/Translation.h>
#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The detailed pages' width in characters, set by each GetStats.
INDEX StatsLineWidth = 20;
// Caps the width the game asks for, so that on a wide screen a label and its value do not drift
// too far apart; a request for 80 gives 60.
constexpr INDEX WidestStatsLine = 60;

// The skill number that picks the first of the two messages on a finished game's page.
constexpr INDEX SkillGravix = 3;

// Least column widths of the deathmatch table.
constexpr INDEX PlaceColumn = 3;
constexpr INDEX ValueColumn = 7;
constexpr INDEX PingColumn = 5;
constexpr INDEX NameColumn = 20;

// The count is raised to 0 before the cast to size_t, because a negative one would turn into a
// huge length. The padding helpers below rely on this and pass differences that may be negative
// when a text is wider than its column.
CTString MakeSpaceString(INDEX ctChars, char ch = ' ') {
  return CTString(std::string((size_t)std::max(ctChars, 0), ch));
}

// LengthNaked leaves the colour codes out, so a coloured text fills the same visible width as a
// plain one. A text wider than the column is not cut; it pushes the rest of its line to the right.
CTString AlignLeft(const CTString &str, INDEX iWidth) {
  return str + MakeSpaceString(iWidth - str.LengthNaked());
}

CTString AlignRight(const CTString &str, INDEX iWidth) {
  return MakeSpaceString(iWidth - str.LengthNaked()) + str;
}

// Pads on the left only, by half of the free width: 10 characters in a line of 40 get 15 spaces.
// An odd rest rounds down, and a text wider than the line starts at its left edge.
CTString CenterString(const CTString &str) {
  return MakeSpaceString((StatsLineWidth - str.LengthNaked()) / 2) + str;
}

// "label\nvalue" as one line of the page's width: the label at the left, the value at the right, and at least
// one space between them.
CTString PadLabelValue(const CTString &strLabelValue) {
  // Only the first line break splits the text. Without one the whole text is the label and the
  // value stays empty.
  const std::string &str = strLabelValue.str_String;
  const size_t iBreak = str.find('\n');
  const CTString strLabel(str.substr(0, iBreak));
  const CTString strValue(iBreak == std::string::npos ? std::string() : str.substr(iBreak + 1));
  // Lengths are taken without colour codes. A label of 8 and a value of 4 in a width of 40 get 28
  // spaces; when both together fill or exceed the line, the one space still parts them and the row
  // runs over the width.
  const INDEX ctSpaces = std::max(StatsLineWidth - strLabel.LengthNaked() - strValue.LengthNaked(), 1);
  return strLabel + MakeSpaceString(ctSpaces) + strValue;
}

// One padded row and its line end.
void AddRow(CTString &strStats, const CTString &strLabelValue) {
  strStats += PadLabelValue(strLabelValue);
  strStats += "\n";
}

// A row of a page's headline block, its label white.
CTString HeadRow(const char *strLabel, const CTString &strValue) {
  // The line break between label and value is what PadLabelValue splits at, so it must stay the
  // first one in the text; a translated label with a break of its own would move the split.
  return FormatString("^cFFFFFF%s:^r\n%s", Translate(strLabel).c_str(), strValue.c_str());
}

// A row of a level or game block, its label indented.
CTString BlockRow(const char *strLabel, const CTString &strValue) {
  // Same layout for PadLabelValue as HeadRow, without colour codes; the two leading spaces count
  // towards the label's length.
  return FormatString("  %s:\n%s", Translate(strLabel).c_str(), strValue.c_str());
}

CTString Number(INDEX i) {
  return FormatString("%d", i);
}

CTString OutOf(INDEX i, INDEX iAvailable) {
  return FormatString("%d/%d", i, iAvailable);
}

CTString WorldName(const CEntity &en) {
  // An entity that is in no world gives an empty name, and the page then shows an empty heading
  // line.
  return en.GetWorld() != nullptr ? CTString(TranslateConst(en.GetWorld()->GetName().c_str())) : CTString();
}

// The players in the order of the key; the list outlives later gatherings.
std::vector<CPlayer *> SortedPlayers(CPlayer &plViewer, INDEX iSortKey) {
  // The gathering has to run first: it sorts the players and returns their number, which sizes the
  // vector, and GetSortedPlayer then reads from that result by index. Copying the pointers out
  // keeps this order while the page is written.
  std::vector<CPlayer *> apen((size_t)GatherSortedPlayers(plViewer, iSortKey));
  for (size_t i = 0; i < apen.size(); i++)
    apen[i] = GetSortedPlayer((INDEX)i);
  return apen;
}

// Adds field by field with ClampedAdd, so that a squad's sum is not a plain addition that could
// overflow INDEX.
void AddStats(PlayerStats &statsSum, const PlayerStats &stats) {
  statsSum.iScore = ClampedAdd(statsSum.iScore, stats.iScore);
  statsSum.iKills = ClampedAdd(statsSum.iKills, stats.iKills);
  statsSum.iDeaths = ClampedAdd(statsSum.iDeaths, stats.iDeaths);
  statsSum.iSecrets = ClampedAdd(statsSum.iSecrets, stats.iSecrets);
}

// What is left of a goal the leader has reached part of; never below 0.
INDEX LeftOfGoal(INDEX iGoal, INDEX iLeader) {
  // The subtraction is done in DOUBLE because the leader may be the lowest INDEX when no player
  // was found, and a goal minus that does not fit an INDEX. A goal of 20 with a leader at 25 gives
  // 0, with a leader at -2 it gives 22.
  return ClampedCast<INDEX>(std::max((DOUBLE)iGoal - (DOUBLE)iLeader, 0.0));
}

} // namespace

// The short line replaces the text and leaves the page width alone. A detailed page starts from a
// single line break, and the page methods then append to it. The width has to be set before they
// run, since the row helpers read it from StatsLineWidth rather than from a parameter.
void CPlayer::GetStats(CTString &strStats, INDEX iCompStatType, INDEX iLineWidth) {
  if (iCompStatType == CST_SHORT) {
    GetShortStats(strStats);
    return;
  }
  strStats = CTString("\n");
  StatsLineWidth = std::min(iLineWidth, WidestStatsLine);
  // The cooperative flag is tested first, so a solo game gets its own page only when that flag is
  // set as well; without it the deathmatch page is shown.
  if (!GetSP()->sp_bCoopGame) {
    GetDetailStatsDM(strStats);
  } else if (GetSP()->sp_bSoloGame) {
    GetDetailStatsSP(strStats, 0);
  } else {
    GetDetailStatsCoop(strStats);
  }
}

void CPlayer::GetShortStats(CTString &strStats) {
  // The translated text is itself the format, so a translation has to keep the two strings and
  // three numbers in this order and with these types.
  strStats.PrintF(Translate("ETRS%s %s Score: %d Kills: %d/%d"), PlayerDifficultyName().c_str(),
                  TimeToString(GetStatsInGameTimeLevel()).c_str(), m_statsLevel.iScore, m_statsLevel.iKills,
                  m_statsLevelTotal.iKills);
}

// Mode 0 is the solo page, 1 the viewer's own part of the cooperative page, 2 the part of another
// player. Modes 0 and 1 show the headline block, the finish messages and the times; modes 1 and 2
// add the deaths; mode 0 alone ends with the statistics of earlier levels.
void CPlayer::GetDetailStatsSP(CTString &strStats, INDEX iMode) {
  const CSessionProperties *psp = GetSP();
  const BOOL bOwnPage = iMode != 2;
  const BOOL bWithDeaths = iMode != 0;

  if (bOwnPage && m_bGameFinished) {
    // The skill is tested before the mode flag, so a game finished at this skill shows the first
    // message even when sp_bZedovaMode is already set.
    if (psp->sp_iSkill == SkillGravix) {
      strStats += Translate("ETRS^f4GRAVIX GAME FINISHED,\nZEDOVA MODE IS NOW ENABLED!^F\n\n");
    } else if (psp->sp_bZedovaMode) {
      strStats += Translate("ETRS^f4YOU HAVE MASTERED THE GAME!^F\n\n");
    }
  }
  if (bOwnPage) {
    AddRow(strStats, HeadRow("ETRSTOTAL SCORE", Number(m_statsGame.iScore)));
    AddRow(strStats, HeadRow("ETRSDIFFICULTY", PlayerDifficultyName()));
    AddRow(strStats, HeadRow("ETRSSTARTED", GetStatsRealWorldStarted()));
    AddRow(strStats, HeadRow("ETRSPLAYING TIME", TimeToString(GetStatsRealWorldTime())));
    // The score has to be above the high score; an equal one still shows the high score as a row.
    // The message goes in directly, not through AddRow, as it has no value to align.
    if (plr_iHiScore < m_statsGame.iScore) {
      strStats += Translate("ETRSYOU BEAT THE HI-SCORE!");
    } else {
      AddRow(strStats, HeadRow("ETRSHI-SCORE", Number(plr_iHiScore)));
    }
    strStats += "\n\n";
  }

  strStats.AppendF("^cFFFFFF%s^r", WorldName(*this).c_str());
  strStats += "\n";
  // These two rows belong to a level just finished and stay out while it is still being played.
  if (bOwnPage && m_bLevelFinished) {
    AddRow(strStats, BlockRow("ETRSESTIMATED TIME", TimeToString(m_tmLevelStatTime)));
    AddRow(strStats, BlockRow("ETRSTIME BONUS", Number(m_iLevelStatValue)));
    strStats += "\n";
  }
  // The level's block and the game's, each with its time once the page is the player's own.
  auto AddBlock = [&](const PlayerStats &stats, const PlayerStats &statsAvailable, const char *strTimeLabel,
                      TIME tmTime) {
    AddRow(strStats, BlockRow("ETRSSCORE", Number(stats.iScore)));
    AddRow(strStats, BlockRow("ETRSKILLS", OutOf(stats.iKills, statsAvailable.iKills)));
    if (bWithDeaths) AddRow(strStats, BlockRow("ETRSDEATHS", Number(stats.iDeaths)));
    AddRow(strStats, BlockRow("ETRSSECRETS", OutOf(stats.iSecrets, statsAvailable.iSecrets)));
    if (bOwnPage) AddRow(strStats, BlockRow(strTimeLabel, TimeToString(tmTime)));
    strStats += "\n";
  };
  AddBlock(m_statsLevel, m_statsLevelTotal, "ETRSTIME", GetStatsInGameTimeLevel());
  strStats += CTString("^cFFFFFF") + Translate("ETRSTOTAL") + "^r";
  strStats += "\n";
  AddBlock(m_statsGame, m_statsGameTotal, "ETRSGAME TIME", GetStatsInGameTimeGame());

  // The stored text is appended as it is, so its rows keep the line width they were made with.
  if (iMode == 0 && !m_strLastLevelStats.IsEmpty()) {
    strStats += CTString("^cFFFFFF") + Translate("ETRSPer level statistics") + "^r\n\n";
    strStats += m_strLastLevelStats;
  }
}

// Builds three parts: the viewer's own page, the sums over the gathered players, the viewer
// included, and then one page for each other player. The list is gathered once, so the sums and
// the pages cover the same players in the same order of score.
void CPlayer::GetDetailStatsCoop(CTString &strStats) {
  strStats += CTString("^b") + CenterString(Translate("ETRSYOUR STATS")) + "^r\n";
  strStats += "\n";
  GetDetailStatsSP(strStats, 1);

  const std::vector<CPlayer *> apenPlayers = SortedPlayers(*this, HSK_SCORE);
  PlayerStats statsLevelSum, statsGameSum;
  for (CPlayer *pen : apenPlayers) {
    AddStats(statsLevelSum, pen->m_statsLevel);
    AddStats(statsGameSum, pen->m_statsGame);
  }
  // The reached values are sums over the squad, but the available kills and secrets come from the
  // viewer's own totals and are not added up: with 30 and 20 kills out of 100 the row reads
  // 50/100.
  auto AddSquadRows = [&](const PlayerStats &statsSum, const PlayerStats &statsAvailable) {
    AddRow(strStats, BlockRow("ETRSSCORE", Number(statsSum.iScore)));
    AddRow(strStats, BlockRow("ETRSDEATHS", Number(statsSum.iDeaths)));
    AddRow(strStats, BlockRow("ETRSKILLS", OutOf(statsSum.iKills, statsAvailable.iKills)));
    AddRow(strStats, BlockRow("ETRSSECRETS", OutOf(statsSum.iSecrets, statsAvailable.iSecrets)));
  };

  strStats += "\n";
  strStats += CTString("^b") + CenterString(Translate("ETRSSQUAD TOTAL")) + "^r\n";
  strStats += "\n";
  strStats.AppendF("^cFFFFFF%s^r", WorldName(*this).c_str());
  strStats += "\n";
  AddSquadRows(statsLevelSum, m_statsLevelTotal);
  strStats += "\n";
  strStats += CTString("^cFFFFFF") + Translate("ETRSTOTAL") + "^r\n";
  AddSquadRows(statsGameSum, m_statsGameTotal);
  strStats += "\n";
  strStats += "\n";

  strStats += CTString("^b") + CenterString(Translate("ETRSOTHER PLAYERS")) + "^r\n";
  strStats += "\n";
  for (CPlayer *pen : apenPlayers) {
    if (pen == this) continue;
    strStats += CTString("^cFFFFFF") + CenterString(pen->GetPlayerName()) + "^r\n\n";
    // The other player's object writes into the viewer's text, using the same StatsLineWidth that
    // GetStats set for this page.
    pen->GetDetailStatsSP(strStats, 2);
    strStats += "\n";
  }
}

// The frag flag decides the sort key, the goal row, the header and the value column together, so
// the table is sorted by the number it shows.
void CPlayer::GetDetailStatsDM(CTString &strStats) {
  const CSessionProperties *psp = GetSP();
  const BOOL bFragGame = psp->sp_bFragScoring;
  const std::vector<CPlayer *> apenPlayers = SortedPlayers(*this, bFragGame ? HSK_FRAGS : HSK_SCORE);
  const TIME tmGame = _pNetwork->GetGameTime();

  AddRow(strStats, HeadRow("ETRSTIME", TimeToString(tmGame)));
  if (psp->sp_iMatchMinutes > 0) {
    // Ten minutes are 600 seconds; at a game time of 570 this leaves 30, and once the match has
    // run over it stays at 0.
    const TIME tmLeft = std::max((TIME)psp->sp_iMatchMinutes * 60.0f - tmGame, 0.0f);
    AddRow(strStats, HeadRow("ETRSTIME LEFT", TimeToString(tmLeft)));
  }
  // The search starts at the lowest INDEX and not at 0, so that a leader below zero counts as he
  // is: with -2 as the best frag count and a goal of 10, 12 are left.
  INDEX iMostKills = std::numeric_limits<INDEX>::min(), iMostScore = std::numeric_limits<INDEX>::min();
  for (CPlayer *pen : apenPlayers) {
    iMostKills = std::max(iMostKills, pen->m_statsLevel.iKills);
    iMostScore = std::max(iMostScore, pen->m_statsLevel.iScore);
  }
  // A goal of 0 or less means there is none, and the row is left out.
  if (bFragGame && psp->sp_iFragGoal > 0) {
    AddRow(strStats, HeadRow("ETRSFRAGS LEFT", Number(LeftOfGoal(psp->sp_iFragGoal, iMostKills))));
  } else if (!bFragGame && psp->sp_iScoreGoal > 0) {
    AddRow(strStats, HeadRow("ETRSSCORE LEFT", Number(LeftOfGoal(psp->sp_iScoreGoal, iMostScore))));
  }
  strStats += "\n";

  // The headers' own lengths, codes counted, widen the columns.
  const CTString strPlace = Translate("ETRSNO.");
  const CTString strValue = bFragGame ? Translate("ETRSFRAGS") : Translate("ETRSSCORE");
  const CTString strPing = Translate("ETRSPING");
  const CTString strName = Translate("ETRSPLAYER");
  const INDEX ctPlace = std::max(PlaceColumn, strPlace.Length());
  const INDEX ctValue = std::max(ValueColumn, strValue.Length());
  const INDEX ctPing = std::max(PingColumn, strPing.Length());
  const INDEX ctName = std::max(NameColumn, strName.Length());
  // Used for the header and for the player rows, so both share the same widths. It adds no line
  // end; the header has to close its colour code first.
  auto AddTableLine = [&](const CTString &strA, const CTString &strB, const CTString &strC,
                          const CTString &strD) {
    strStats += AlignLeft(strA, ctPlace) + " ";
    strStats += AlignRight(strB, ctValue) + " ";
    strStats += AlignRight(strC, ctPing) + " ";
    strStats += AlignLeft(strD, ctName) + " ";
  };

  strStats += "^cFFFFFF";
  AddTableLine(strPlace, strValue, strPing, strName);
  strStats += "^r";
  strStats += "\n\n";
  for (size_t i = 0; i < apenPlayers.size(); i++) {
    CPlayer *pen = apenPlayers[i];
    // Both come from the level's statistics, the same ones the goal row above was worked out from.
    const INDEX iValue = bFragGame ? pen->m_statsLevel.iKills : pen->m_statsLevel.iScore;
    AddTableLine(Number((INDEX)i + 1), Number(iValue), Number(PingInMilliseconds(pen->en_tmPing)),
                 pen->GetPlayerName());
    strStats += "\n";
  }
}
