// The world file's players: the player section, which connects a client, and its scripted input.
#include <Engine/Base/Console.h>
#include <Engine/Network/Clients.h>
#include <Engine/Network/PlayerScript.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <memory>

namespace {

// Slots a world file may name; more players than this is no longer a small test world.
constexpr INDEX MaxScriptedSlot = 31;

// Walks the tokens of one line from left to right. The Peek methods look without moving; the
// reading methods check the next token, step past it and report a mismatch through Error with the
// block's source name and the line's number. It holds references, so the block and line must
// outlive it.
class CScriptLineReader {
public:
  const CWorldFileBlock &slr_wfb;
  const CWorldFileLine &slr_wfl;
  // Token 0 is the word that names the line, so the values start at 1.
  size_t slr_iToken = 1;

  CScriptLineReader(const CWorldFileBlock &wfb, const CWorldFileLine &wfl) : slr_wfb(wfb), slr_wfl(wfl) {}

  // This does not return. The callers rely on that: String, for one, dereferences its token
  // pointer right after the check.
  [[noreturn]] void Error(const CTString &strWhat) const {
    WorldFileError_t(slr_wfb.wfb_strSourceName, slr_wfl.wfl_iLine, "%s", strWhat.c_str());
  }
  const CTString &Word() const { return slr_wfl.wfl_atokTokens[0].wft_strText; }
  bool AtEnd() const { return slr_iToken >= slr_wfl.wfl_atokTokens.size(); }
  // The result is null at the end of the line, which the other Peek methods treat as no match.
  const CWorldFileToken *Peek() const { return AtEnd() ? nullptr : &slr_wfl.wfl_atokTokens[slr_iToken]; }
  bool PeekPunctuation(const char *str) const {
    const CWorldFileToken *ptok = Peek();
    return ptok != nullptr && ptok->wft_eKind == CWorldFileToken::WFT_PUNCTUATION && ptok->wft_strText == str;
  }
  bool PeekNumber() const { return Peek() != nullptr && Peek()->wft_eKind == CWorldFileToken::WFT_NUMBER; }
  void SkipPunctuation(const char *str) {
    if (PeekPunctuation(str)) slr_iToken++;
  }
  // The argument finishes the message "expected ...", so it is worded as what the user should have
  // written.
  const CTString &NumberText(const char *strWhat) {
    if (!PeekNumber()) Error(CTString("expected ") + strWhat);
    return slr_wfl.wfl_atokTokens[slr_iToken++].wft_strText;
  }
  FLOAT Number(const char *strWhat) {
    return ReadWorldFileFloat_t(slr_wfb.wfb_strSourceName, slr_wfl.wfl_iLine, NumberText(strWhat), strWhat);
  }
  INDEX Integer(const char *strWhat, INDEX iMin, INDEX iMax) {
    return (INDEX)ReadWorldFileInteger_t(slr_wfb.wfb_strSourceName, slr_wfl.wfl_iLine, NumberText(strWhat),
                                         iMin, iMax, strWhat);
  }
  // Three numbers, written "1 2 3", "(1 2 3)" or "(1, 2, 3)".
  FLOAT3D Triple(const char *strWhat) {
    // The opening bracket decides the form. Inside brackets each comma is optional and the closing
    // bracket is required; without brackets "1, 2, 3" fails at the first comma, because a number
    // is expected there.
    const bool bParens = PeekPunctuation("(");
    SkipPunctuation("(");
    FLOAT3D v;
    for (INDEX i = 1; i <= 3; i++) {
      // The vector's components are numbered from 1.
      v(i) = Number(strWhat);
      if (bParens && i < 3) SkipPunctuation(",");
    }
    if (bParens) {
      if (!PeekPunctuation(")")) Error("expected ')' after the three numbers");
      slr_iToken++;
    }
    return v;
  }
  CTString String(const char *strWhat) {
    const CWorldFileToken *ptok = Peek();
    if (ptok == nullptr || ptok->wft_eKind != CWorldFileToken::WFT_STRING) {
      Error(CTString("expected ") + strWhat + " in quotes");
    }
    slr_iToken++;
    return ptok->wft_strText;
  }
  // Button bits: numbers, joined by '|'.
  ULONG Buttons() {
    ULONG ulButtons = 0;
    for (;;) {
      if (!PeekNumber()) Error("expected the buttons as a number such as 0x1, or numbers joined by '|'");
      // The parts are combined with OR, so "0x1|0x4" gives 0x5 and a repeated bit changes nothing.
      // After a '|' the loop demands another number, so a trailing '|' is an error. The empty
      // label is never shown, as PeekNumber has already succeeded.
      ulButtons |=
          (ULONG)ReadWorldFileInteger_t(slr_wfb.wfb_strSourceName, slr_wfl.wfl_iLine, NumberText(""), 0,
                                        0xFFFFFFFFll, "a button word (a whole number from 0 to 0xFFFFFFFF)");
      if (!PeekPunctuation("|")) return ulButtons;
      slr_iToken++;
    }
  }
  void End() const {
    if (!AtEnd()) Error("unexpected text at the end of the line");
  }
};

// at <seconds> [move x y z] [turn h p b] [look h p b] [buttons <bits>]; what a line leaves out is zero.
CScriptedAction ReadInputLine(CScriptLineReader &lr) {
  CScriptedAction sa;
  // The reader still stands at token 1, just behind the word 'at'. The parts after the time may
  // come in any order, each at most once.
  sa.sa_tmStart = lr.Number("the time in seconds after 'at'");
  if (sa.sa_tmStart < 0.0f) lr.Error("input times are not negative");
  bool abSeen[4] = {};
  // Call this only after stepping past the keyword, since the message takes the keyword from the
  // token before the current one.
  auto Once = [&](INDEX iPart) {
    if (abSeen[iPart])
      lr.Error("'" + lr.slr_wfl.wfl_atokTokens[lr.slr_iToken - 1].wft_strText + "' is given twice");
    abSeen[iPart] = true;
  };
  while (!lr.AtEnd()) {
    const CWorldFileToken &tok = *lr.Peek();
    lr.slr_iToken++;
    if (tok.wft_eKind == CWorldFileToken::WFT_WORD && tok.wft_strText == "move") {
      Once(0);
      sa.sa_paAction.pa_vTranslation = lr.Triple("move as x y z in metres per second");
    } else if (tok.wft_eKind == CWorldFileToken::WFT_WORD && tok.wft_strText == "turn") {
      Once(1);
      sa.sa_paAction.pa_aRotation = lr.Triple("turn as h p b in degrees per second");
    } else if (tok.wft_eKind == CWorldFileToken::WFT_WORD && tok.wft_strText == "look") {
      Once(2);
      sa.sa_paAction.pa_aViewRotation = lr.Triple("look as h p b in degrees");
    } else if (tok.wft_eKind == CWorldFileToken::WFT_WORD && tok.wft_strText == "buttons") {
      Once(3);
      sa.sa_paAction.pa_ulButtons = lr.Buttons();
    } else {
      lr.slr_iToken--;
      lr.Error("expected move, turn, look or buttons");
    }
  }
  return sa;
}

// player "Name" ... end: who plays in which slot, where the body starts, and the input it gets.
void ReadPlayer(CWorld &wo, const CWorldFileBlock &wfb) {
  // The header's first token is the section word, so the quoted name is the next one and nothing
  // may follow it.
  CScriptLineReader lrHeader(wfb, wfb.wfb_wflHeader);
  const CTString strName = lrHeader.String("the player's name");
  if (strName.IsEmpty()) lrHeader.Error("a player needs a name");
  lrHeader.End();

  CClientJoin cj;
  // Minus one marks a missing 'slot' line and is checked after the loop; the line itself accepts
  // only 0 to 31.
  cj.cj_iSlot = -1;
  CTString strTeam, strModel;
  auto pis = std::make_shared<CPlayerInputScript>();
  pis->pis_strPlayerName = strName;
  bool bInput = false;
  // Connection errors are reported at this line, which moves to the 'slot' line once that is read.
  INDEX iSlotLine = wfb.wfb_wflHeader.wfl_iLine;
  std::vector<CTString> astrSeen;
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    CScriptLineReader lr(wfb, wfl);
    const CTString &strWord = lr.Word();
    if (wfl.wfl_atokTokens[0].wft_eKind != CWorldFileToken::WFT_WORD) {
      lr.Error("expected slot, position, angles, team, model, body, input or at");
    }
    if (strWord == "at") {
      if (!bInput) lr.Error("the 'at' lines follow an 'input' line");
      const CScriptedAction sa = ReadInputLine(lr);
      // ActionAt stops at the first later start, so the list must stay in time order. Equal times
      // are allowed, and then the later line wins.
      if (!pis->pis_asaActions.empty() && sa.sa_tmStart < pis->pis_asaActions.back().sa_tmStart) {
        lr.Error("input times may not go back");
      }
      pis->pis_asaActions.push_back(sa);
      // 'at' lines may repeat, so they skip the check for duplicates. They need no End call
      // either, because ReadInputLine reads until the line is used up.
      continue;
    }
    // This also catches a second 'input' line, before the duplicate check could see it.
    if (bInput) lr.Error("expected an 'at' line: the player's settings come before its input");
    for (const CTString &str : astrSeen) {
      if (str == strWord) lr.Error("'" + strWord + "' is given twice");
    }
    astrSeen.push_back(strWord);
    if (strWord == "slot") {
      cj.cj_iSlot = lr.Integer("a slot from 0 to 31", 0, MaxScriptedSlot);
      iSlotLine = wfl.wfl_iLine;
    } else if (strWord == "position") {
      cj.cj_plStart.pl_PositionVector = lr.Triple("the position as x y z");
    } else if (strWord == "angles") {
      cj.cj_plStart.pl_OrientationAngle = lr.Triple("the angles as h p b");
    } else if (strWord == "team") {
      strTeam = lr.String("the team's name");
    } else if (strWord == "model") {
      strModel = lr.String("the model's name");
      // SetModelName would cut a longer name silently, so it is refused here, where the line is
      // known.
      if (strModel.Length() > CPlayerSettings::ModelNameLength) {
        lr.Error(CTString("a model name has at most ") +
                 std::to_string(CPlayerSettings::ModelNameLength).c_str() + " characters");
      }
    } else if (strWord == "body") {
      cj.cj_fnmBodyModel = CTFileName(lr.String("the body's model file"));
    } else if (strWord == "input") {
      bInput = true;
    } else {
      lr.Error("expected slot, position, angles, team, model, body, input or at");
    }
    lr.End();
  }
  if (cj.cj_iSlot < 0) {
    WorldFileError_t(wfb.wfb_strSourceName, wfb.wfb_wflHeader.wfl_iLine, "player '%s' needs a 'slot' line",
                     strName.c_str());
  }
  pis->pis_iSlot = cj.cj_iSlot;
  // The GUID depends on both name and team, so the character is built only after all lines have
  // been read, whatever their order.
  cj.cj_pcCharacter = CPlayerCharacter(strName, strTeam);
  cj.cj_pcCharacter.GetSettings().SetModelName(strModel);
  // ConnectPlayer_t knows nothing of the file, so its message is thrown again with the source name
  // and line. A taken slot is thus reported at the 'slot' line of the second player.
  try {
    ConnectPlayer_t(wo, cj);
  } catch (const CTString &strError) {
    WorldFileError_t(wfb.wfb_strSourceName, iSlotLine, "%s", strError.c_str());
  }
  // The script is added only once the player has connected, so a failed connection leaves no
  // script behind.
  wo.wo_apisInputScripts.push_back(pis);
}

// Constructing the static object below registers ReadPlayer as the handler of "player" sections
// during static initialisation; no other call is needed.
struct CPlayerSections {
  CPlayerSections() { RegisterWorldFileSection("player", ReadPlayer, true); }
} _psPlayerSections;

} // namespace

// Values are compared exactly, with no tolerance. That suits Apply, which compares actions copied
// from the script and not computed ones.
bool SameInput(const CPlayerAction &pa0, const CPlayerAction &pa1) {
  return pa0.pa_vTranslation == pa1.pa_vTranslation && pa0.pa_aRotation == pa1.pa_aRotation &&
         pa0.pa_aViewRotation == pa1.pa_aViewRotation && pa0.pa_ulButtons == pa1.pa_ulButtons;
}

// A forward move with a turn reads, for example, "move (0, 0, -5) turn (90, 0, 0) look (0, 0, 0)
// buttons 0x00000001".
CTString DescribeInput(const CPlayerAction &pa) {
  CTString str;
  auto Triple = [&](const char *strPart, const FLOAT3D &v) {
    CTString strTriple;
    strTriple.PrintF("%s (%g, %g, %g) ", strPart, v(1), v(2), v(3));
    str += strTriple;
  };
  Triple("move", pa.pa_vTranslation);
  Triple("turn", pa.pa_aRotation);
  Triple("look", pa.pa_aViewRotation);
  CTString strButtons;
  strButtons.PrintF("buttons 0x%08X", (unsigned)pa.pa_ulButtons);
  return str + strButtons;
}

CPlayerAction CPlayerInputScript::ActionAt(TIME tm) const {
  // A thousandth of a tick is added so that a start is not missed by a whole tick when rounding
  // leaves the world time just below it.
  const TIME tmDue = tm + CTimer::TickQuantum * 0.001f;
  CPlayerAction pa;
  for (const CScriptedAction &sa : pis_asaActions) {
    // The last action already due stays in force until the next one starts. With starts at 1 and
    // 3, time 2 gives the first action, time 3 the second, and time 0 a default action.
    if (sa.sa_tmStart > tmDue) break;
    pa = sa.sa_paAction;
  }
  return pa;
}

void CPlayerInputScript::Apply(CWorld &wo) {
  const TIME tmNow = wo.CurrentTime();
  const CPlayerAction paLine = ActionAt(tmNow);
  // As the game's composer does, the packet carries the angles turned so far.
  pis_aRotation += paLine.pa_aRotation * CTimer::TickQuantum;
  pis_aViewRotation += paLine.pa_aViewRotation * CTimer::TickQuantum;
  // The packet is a copy, because paLine must keep the script's own values for the comparison
  // below. The running sums would differ on every tick of a turn.
  CPlayerAction pa = paLine;
  pa.pa_aRotation = pis_aRotation;
  pa.pa_aViewRotation = pis_aViewRotation;
  // The action is set on each call, even when the line has not changed, since the summed angles
  // may have moved on. A turn of 90 degrees per second reaches 180 after two seconds of ticks.
  wo.SetPlayerAction(pis_iSlot, pa);
  // Only a change of input is printed, so a line held for many ticks gives one message.
  if (SameInput(paLine, pis_paLast)) return;
  pis_paLast = paLine;
  CPrintF("Player '%s' input at %.2f: %s\n", pis_strPlayerName.c_str(), tmNow, DescribeInput(paLine).c_str());
}

// Each call advances the turned angles by one TickQuantum, so it belongs once in a tick; a second
// call would turn the players twice as far.
void CWorld::ApplyInputScripts() {
  for (const std::shared_ptr<CPlayerInputScript> &pis : wo_apisInputScripts) {
    // A player who left plays no more.
    if (GetPlayerEntity(pis->pis_iSlot) != nullptr) pis->Apply(*this);
  }
}
