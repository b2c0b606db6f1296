// The display's list of players at the top right, sorted by the chosen key, the leaders' colours it gives the
// top-left panels, the match's remaining time, frags and score, and the debug display of an entity's state
// stack.
#include "player/HudPlayerList.h"
#include "player/PlayerHUD.h"

#include "common/SessionProperties.h"
#include "player/PlayerHooks.h"
#include "player/PlayerStatistics.h"

#include <Engine/Base/Translation.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Graphics/Font.h>
#include <Engine/Math/Functions.h>
#include <Engine/Network/Network.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr COLOR Leading = 0xFFFFFF00;
constexpr COLOR Behind = 0xBFBFBF00;
constexpr COLOR Wounded = 0xFF3F3F00;
// The limit itself counts as low: 25 takes the warning colour, 26 the border colour.
constexpr INDEX WellValue = 25;

CEntityPointer _penStateStack;

// Rounds up and stops at zero, so 0.2 shows as 1 and -12.5 as 0. The clamped cast keeps huge
// values within the integer's range.
INDEX ShownValue(FLOAT f) {
  return std::max(ClampedCast<INDEX>(std::ceil(f)), (INDEX)0);
}

CTString IntText(SLONG sl) {
  CTString str;
  str.PrintF("%d", (int)sl);
  return str;
}

// The key the list sorts by: automatic picks one per game kind, and some make no sense in some games.
INDEX ListSortKey() {
  hud_iSortPlayers = Clamp(hud_iSortPlayers, (INDEX)-1, (INDEX)HSK_DEATHS);
  INDEX iKey = hud_iSortPlayers;
  if (iKey == -1) {
    iKey = HudCoopGame() ? HSK_HEALTH : HudScoreGame() ? HSK_SCORE : HudFragGame() ? HSK_FRAGS : HSK_NAME;
  }
  // By now -1 has been replaced by a real key. A key above HSK_SCORE becomes HSK_SCORE in a
  // cooperative game, and sorting by health falls back to names where players compete.
  if (HudCoopGame()) iKey = Clamp(iKey, (INDEX)HSK_UNSORTED, (INDEX)HSK_SCORE);
  if ((HudScoreGame() || HudFragGame()) && iKey == HSK_HEALTH) iKey = HSK_NAME;
  return iKey;
}

// A line of the match information: its label in white, then the value.
CTString MatchLine(const CTString &strLabel, const CTString &strValue) {
  CTString strLine;
  strLine.PrintF("^cFFFFFF%s: %s\n", strLabel.c_str(), strValue.c_str());
  return strLine;
}

// Gathers the players again under another key, which replaces the list GetSortedPlayer reads.
// DrawPlayerList must therefore call this only after its own loop.
void DrawMatchInfo(CPlayer &plViewed, FLOAT fTextScale) {
  CTString strText;
  const CSessionProperties *psp = GetSP();
  if (psp->sp_iMatchMinutes > 0) {
    // Ten minutes are 600 seconds; at a game time of 615 the difference of -15 is shown as zero.
    const FLOAT fLeft = std::max((FLOAT)psp->sp_iMatchMinutes * 60.0f - _pNetwork->GetGameTime(), 0.0f);
    strText += MatchLine(Translate("ETRSTIME LEFT"), TimeToString(fLeft));
  }
  const INDEX ctPlayers = GatherSortedPlayers(plViewed, HudFragGame() ? HSK_FRAGS : HSK_SCORE);
  SLONG slMostKills = INT_MIN, slMostScore = INT_MIN;
  for (INDEX i = 0; i < ctPlayers; i++) {
    const CPlayer *pen = GetSortedPlayer(i);
    // The goals are measured against the level's statistics, while the player list compares those
    // of the whole game.
    slMostKills = std::max(slMostKills, (SLONG)pen->m_statsLevel.iKills);
    slMostScore = std::max(slMostScore, (SLONG)pen->m_statsLevel.iScore);
  }
  // Wide, so a goal less the smallest integer does not overflow.
  if (psp->sp_iFragGoal > 0) {
    // With a goal of 20 and a best of 23 the difference is -3, which is raised to 0.
    strText += MatchLine(Translate("ETRSFRAGS LEFT"),
                         IntText((SLONG)std::max((SQUAD)psp->sp_iFragGoal - slMostKills, (SQUAD)0)));
  }
  if (psp->sp_iScoreGoal > 0) {
    strText += MatchLine(Translate("ETRSSCORE LEFT"),
                         IntText((SLONG)std::max((SQUAD)psp->sp_iScoreGoal - slMostScore, (SQUAD)0)));
  }
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  _pfdDisplayFont->SetFixedWidth();
  pdp->SetFont(_pfdDisplayFont);
  pdp->SetTextScaling(fTextScale * 0.8f);
  pdp->SetTextCharSpacing((PIX)(-2.0f * fTextScale));
  const FLOAT fW = _hfsHud.hfs_fWidth;
  pdp->PutText(strText, (PIX)(fW * 5.0f / 640.0f), (PIX)(fW * 48.0f / 640.0f), 0xFFFFFFFF);
}

} // namespace

BOOL HudSoloGame(void) {
  return GetSP()->sp_bSoloGame;
}
BOOL HudCoopGame(void) {
  return GetSP()->sp_bCoopGame && !GetSP()->sp_bSoloGame;
}
// With sp_bCoopGame off, exactly one of this and HudFragGame holds, decided by sp_bFragScoring;
// with it on, neither does. Both ignore sp_bSoloGame.
BOOL HudScoreGame(void) {
  return !GetSP()->sp_bCoopGame && !GetSP()->sp_bFragScoring;
}
BOOL HudFragGame(void) {
  return GetSP()->sp_bFragScoring && !GetSP()->sp_bCoopGame;
}

// One loop both draws the rows and works out the score sum and leaders' colours for the top-left
// panels. The loop therefore visits every gathered player even when the rows are switched off.
HudListResult DrawPlayerList(CPlayer &plViewed, FLOAT fTopUnit) {
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  const ULONG ulAlpha = _hfsHud.hfs_ulAlpha;
  const COLOR colBorder = _hfsHud.hfs_colBorder;
  _pfdDisplayFont->SetVariableWidth();
  pdp->SetFont(_pfdDisplayFont);
  // Text grows half as fast as the screen: the scale is 1 at a width of 640 pixels and 1.5 at
  // 1280.
  const FLOAT fTextScale = (_hfsHud.hfs_fUnit + 1.0f) / 2.0f;
  pdp->SetTextScaling(fTextScale);
  const FLOAT fRowHeight = (FLOAT)(_pfdDisplayFont->GetHeight() - 2) * fTextScale;
  // Each flag holds until some player has strictly more than the viewed one, so a tie still counts
  // as leading. Deaths follow the same rule: the highest number leads.
  BOOL bLeadScore = TRUE, bLeadMana = TRUE, bLeadFrags = TRUE, bLeadDeaths = TRUE;
  HudListResult hlr;

  const INDEX ctPlayers = GatherSortedPlayers(plViewed, ListSortKey());
  const BOOL bDraw = hud_iShowPlayers == 1 || hud_iShowPlayers == -1;
  const PIX pixW = (PIX)_hfsHud.hfs_fWidth;
  const PIX pixCharW = (PIX)((FLOAT)(_pfdDisplayFont->GetWidth() - 2) * fTextScale);
  for (INDEX i = 0; i < ctPlayers; i++) {
    CPlayer *pen = GetSortedPlayer(i);
    const INDEX iHealth = ShownValue(pen->GetHealth());
    const INDEX iArmour = ShownValue(pen->m_fArmor);
    const COLOR colHealth = iHealth > WellValue ? colBorder : Wounded;
    const COLOR colArmour = iArmour > WellValue ? colBorder : Behind;
    COLOR colScore = Behind, colMana = Behind, colFrags = Behind, colDeaths = Behind;
    if (pen->m_statsGame.iScore > plViewed.m_statsGame.iScore) colScore = Leading, bLeadScore = FALSE;
    if (pen->m_iMana > plViewed.m_iMana) colMana = Leading, bLeadMana = FALSE;
    if (pen->m_statsGame.iKills > plViewed.m_statsGame.iKills) colFrags = Leading, bLeadFrags = FALSE;
    if (pen->m_statsGame.iDeaths > plViewed.m_statsGame.iDeaths) colDeaths = Leading, bLeadDeaths = FALSE;
    // Has to follow the comparisons, because it replaces the Behind colours the viewed player
    // would otherwise get in their own row.
    if (pen == &plViewed) colScore = colMana = colFrags = colDeaths = colBorder;
    hlr.hlr_iCoopScore += pen->m_statsGame.iScore;
    if (!bDraw) continue;

    const PIX pixY = (PIX)((FLOAT)i * fRowHeight + 2.0f * fTopUnit);
    const CTString strName = pen->GetPlayerName() + ":";
    // Columns are counted in character widths back from the right edge. The name ends at its
    // column, the slash starts at its own and the two values are centred on theirs. With 8 and
    // 10-pixel characters on a 640-pixel screen, the name ends at 560.
    struct Column {
      INDEX iNameAt, iSlashAt, iFirstAt, iSecondAt;
      COLOR colName, colFirst, colSecond;
      SLONG slFirst, slSecond;
    } col;
    if (HudCoopGame()) {
      col = {8, 4, 6, 2, colScore, colHealth, colArmour, iHealth, iArmour};
    } else if (HudScoreGame()) {
      col = {12, 5, 8, 2, colBorder, colScore, colMana, pen->m_statsGame.iScore, pen->m_iMana};
    } else {
      col = {8, 4, 6, 2, colBorder, colFrags, colDeaths, pen->m_statsGame.iKills, pen->m_statsGame.iDeaths};
    }
    pdp->PutTextR(strName, pixW - col.iNameAt * pixCharW, pixY, col.colName | ulAlpha);
    pdp->PutText("/", pixW - col.iSlashAt * pixCharW, pixY, colBorder | ulAlpha);
    pdp->PutTextC(IntText(col.slFirst), pixW - col.iFirstAt * pixCharW, pixY, col.colFirst | ulAlpha);
    pdp->PutTextC(IntText(col.slSecond), pixW - col.iSecondAt * pixCharW, pixY, col.colSecond | ulAlpha);
  }

  if ((HudScoreGame() || HudFragGame()) && hud_bShowMatchInfo) DrawMatchInfo(plViewed, fTextScale);

  const BOOL bFrags = HudFragGame();
  // These colours describe the viewed player, with kills and deaths deciding in frag games and
  // score and mana in the others.
  hlr.hlr_colLeader1 = (bFrags ? bLeadFrags : bLeadScore) ? Leading : Behind;
  hlr.hlr_colLeader2 = (bFrags ? bLeadDeaths : bLeadMana) ? Leading : Behind;
  return hlr;
}

void SetStateStackEntity(CEntity *pen) {
  _penStateStack = pen;
}

CEntity *GetStateStackEntity(void) {
  return _penStateStack.get();
}

// Draws the stack of the entity last given to SetStateStackEntity, whichever player is on view. It
// uses the alpha, border colour and draw port in _hfsHud, so it works only within a display being
// drawn.
void DumpStateStack(void) {
  CEntity *pen = _penStateStack.get();
  if (!hud_bDumpStateStack || pen == nullptr) return;
  CDrawPort *pdp = _hfsHud.hfs_pdp;
  pdp->SetFont(_pfdConsoleFont);
  pdp->SetTextScaling(1.0f);
  const PIX pixLine = _pfdConsoleFont->GetHeight();
  const PIX pixBase = (PIX)(_hfsHud.hfs_fHeight * 0.83f);
  const INDEX ctStates = pen->GetStateCount();
  const COLOR col = _hfsHud.hfs_colBorder | _hfsHud.hfs_ulAlpha;
  const CDLLEntityClass *pdec = pen->GetClass();
  CTString strLine;
  strLine.PrintF("-- stack of '%s'(%s)@%gs\n", pen->GetName().c_str(),
                 pdec != nullptr ? pdec->dec_strName : "", (double)_pTimer->CurrentTick());
  // With three states the heading stands four lines above the base and the states three, two and
  // one, so the lower end stays in place as the stack grows.
  pdp->PutText(strLine, 1, pixBase - (ctStates + 1) * pixLine, col);
  // The outermost state lowest.
  for (INDEX j = ctStates - 1; j >= 0; j--) {
    const SLONG slState = pen->GetStateAt(j);
    // A state without a known handler name still gets its line, with the number alone.
    const char *strHandler = pdec != nullptr ? pdec->HandlerNameForState(slState) : nullptr;
    strLine.PrintF("0x%08x %s\n", (unsigned)slState, strHandler != nullptr ? strHandler : "");
    pdp->PutText(strLine, 1, pixBase - (j + 1) * pixLine, col);
  }
}
