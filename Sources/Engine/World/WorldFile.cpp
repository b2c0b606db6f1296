/*
 * Turns the text of a world file into entities, property values and section data in a CWorld.
 * LoadWorldFile_t reads the bytes and passes them to LoadWorldText_t, which has them split into
 * lines of tokens, lets CWorldFileReader parse those into definitions, and then applies the
 * definitions to the world. Keywords beyond the built-in ones come from a table of handlers, so a
 * section must be registered before a file that uses it is parsed. Errors in the text leave as a
 * thrown CTString that begins with the source name and line.
 */
#include <Engine/World/WorldFile.h>

#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/Entity.h>
#include <Engine/World/World.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

// The reader works in two passes: the whole file is tokenized, parsed and checked (classes, properties,
// values, references) before the first entity is made, so bad input fails without touching the world. Only
// what cannot be known in advance (an entity that fails to allocate, a section handler that rejects its
// block) fails after creation, and then the world is cleared.

namespace {

// What a registered keyword does: the handler to run, and whether its block has lines up to an
// "end" or is the keyword's line alone.
struct Section {
  CWorldFileSectionHandler sec_pHandler;
  bool sec_bHasBody;
};

// The table is a static inside the function, made at the first call, so code that registers a
// section during static initialization finds it ready whatever the order of the source files.
std::map<CTString, Section> &Sections() {
  static std::map<CTString, Section> mapSections;
  return mapSections;
}

// No section can be registered under these words, and inside an entity block they help to notice a
// forgotten "end".
const char *const _astrBuiltInKeywords[] = {"world", "seed", "entity", "start", "end"};

bool IsBuiltInKeyword(const CTString &str) {
  for (const char *strKeyword : _astrBuiltInKeywords) {
    if (str == strKeyword) return true;
  }
  return false;
}

// --- tokens ---

bool IsNameChar(char ch) {
  // The cast matters: std::isalnum is undefined for the negative values that bytes from 0x80 up
  // have where char is signed.
  return std::isalnum((unsigned char)ch) || ch == '_' || ch == '-' || ch == '.';
}

// Shows a token in messages much as it is written in the file: strings in double quotes,
// references with their @, numbers bare, words and punctuation in single quotes.
CTString Describe(const CWorldFileToken &tok) {
  const CTString strText = PrintableText(tok.wft_strText);
  switch (tok.wft_eKind) {
  case CWorldFileToken::WFT_STRING:
    return "\"" + strText + "\"";
  case CWorldFileToken::WFT_REFERENCE:
    return "@" + strText;
  case CWorldFileToken::WFT_NUMBER:
    return strText;
  default:
    return "'" + strText + "'";
  }
}

// Reads one quoted text starting at the opening quote; \\ and \" are the only escapes, any other backslash
// stands for itself so that file names read as they are written ("Models\Axis.mdl").
CTString ReadString_t(const std::string &strLine, size_t &i, const CTString &strSource, INDEX iLine) {
  CTString str;
  // On entry i stands on the opening quote and on return just past the closing one, where
  // TokenizeLine_t goes on.
  for (i++; i < strLine.size(); i++) {
    const char ch = strLine[i];
    if (ch == '"') {
      i++;
      return str;
    }
    // A backslash right before the closing quote must be doubled: in "Models\" the quote is taken
    // as text and the string runs on, while "Models\\" ends with one backslash.
    if (ch == '\\' && i + 1 < strLine.size() && (strLine[i + 1] == '\\' || strLine[i + 1] == '"')) {
      str += strLine[++i];
      continue;
    }
    // Names and texts hold no control bytes; every message that quoted one would be cut at a NUL.
    if ((unsigned char)ch < 0x20 && ch != '\t') {
      WorldFileError_t(strSource, iLine, "control character '%s' in a string",
                       PrintableText(CTString(std::string(1, ch))).c_str());
    }
    str += ch;
  }
  WorldFileError_t(strSource, iLine, "unterminated string (a string ends with '\"' on the line it starts)");
}

// The first character of a token decides its kind, and each branch leaves i just past what it
// took. Comments start at a '#' outside a string and run to the end of the line.
CWorldFileLine TokenizeLine_t(const std::string &strLine, const CTString &strSource, INDEX iLine) {
  CWorldFileLine wfl;
  wfl.wfl_iLine = iLine;
  size_t i = 0;
  while (i < strLine.size()) {
    const char ch = strLine[i];
    const char chNext = i + 1 < strLine.size() ? strLine[i + 1] : 0;
    // The carriage return counts as a blank, so files with CR LF line ends read the same as those
    // with LF alone.
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      i++;
      continue;
    }
    if (ch == '#') break;
    CWorldFileToken tok;
    if (ch == '"') {
      tok.wft_eKind = CWorldFileToken::WFT_STRING;
      tok.wft_strText = ReadString_t(strLine, i, strSource, iLine);
    } else if (ch == '@') {
      tok.wft_eKind = CWorldFileToken::WFT_REFERENCE;
      if (chNext == '"') {
        i++;
        tok.wft_strText = ReadString_t(strLine, i, strSource, iLine);
      } else {
        // A bare reference also takes '-' and '.', so @Door-1.a is one name; a name with a space
        // or another character needs the quoted form @"Big door".
        const size_t iStart = ++i;
        while (i < strLine.size() && IsNameChar(strLine[i]))
          i++;
        tok.wft_strText = CTString(strLine.substr(iStart, i - iStart));
      }
      // Refusing both @ and @"" here keeps the empty text free: in a PropertyValue for an entity
      // pointer it means that nothing is referred to.
      if (tok.wft_strText.IsEmpty()) WorldFileError_t(strSource, iLine, "expected an entity name after '@'");
    } else if (ch != 0 && std::strchr("(),=|", ch) != nullptr) {
      // The test for 0 in the condition is needed because std::strchr also finds the terminating
      // NUL, and a NUL byte in the file would pass as punctuation.
      tok.wft_eKind = CWorldFileToken::WFT_PUNCTUATION;
      tok.wft_strText = CTString(std::string(1, ch));
      i++;
    } else if (std::isdigit((unsigned char)ch) || ((ch == '-' || ch == '+' || ch == '.') &&
                                                   (std::isdigit((unsigned char)chNext) || chNext == '.'))) {
      const size_t iStart = i++;
      while (i < strLine.size()) {
        const char chAt = strLine[i];
        const char chPrev = strLine[i - 1];
        // A sign after e belongs to an exponent unless the number starts as hexadecimal: 1e-3 is
        // one number, but in 0x1E-3 the E is a digit, so the number ends there and -3 is the next
        // one.
        const bool bExponentSign = (chAt == '-' || chAt == '+') && (chPrev == 'e' || chPrev == 'E') &&
                                   strLine.compare(iStart, 2, "0x") != 0 &&
                                   strLine.compare(iStart, 2, "0X") != 0;
        // Letters are taken along even where they cannot belong to a number, so 12abc is reported
        // whole as a bad number and not split into 12 and a word.
        if (!std::isalnum((unsigned char)chAt) && chAt != '.' && !bExponentSign) break;
        i++;
      }
      tok.wft_eKind = CWorldFileToken::WFT_NUMBER;
      tok.wft_strText = CTString(strLine.substr(iStart, i - iStart));
      DOUBLE d = 0;
      // Only the form is checked here; the value is scanned again when it is used. 1e300 passes at
      // this point and is refused later, where it has to fit a FLOAT.
      if (!ScanWorldFileFloat(tok.wft_strText, d))
        WorldFileError_t(strSource, iLine, "bad number '%s'", tok.wft_strText.c_str());
    } else if (std::isalpha((unsigned char)ch) || ch == '_') {
      const size_t iStart = i;
      // Words are narrower than reference names: '-' and '.' end them.
      while (i < strLine.size() && (std::isalnum((unsigned char)strLine[i]) || strLine[i] == '_'))
        i++;
      tok.wft_eKind = CWorldFileToken::WFT_WORD;
      tok.wft_strText = CTString(strLine.substr(iStart, i - iStart));
    } else {
      // Bytes outside plain text (a byte-order mark, a binary file) are shown escaped, as control bytes are.
      size_t iEnd = i + 1;
      // A run of up to eight bytes from 0x80 up is shown together, so that a character of several
      // bytes is not reported in pieces. If the first byte is plain ASCII, it is shown alone.
      while (iEnd < strLine.size() && iEnd < i + 8 && (unsigned char)strLine[iEnd] >= 0x80)
        iEnd++;
      if ((unsigned char)ch < 0x80) iEnd = i + 1;
      CTString strBytes;
      for (size_t iByte = i; iByte < iEnd; iByte++) {
        const unsigned char ub = (unsigned char)strLine[iByte];
        strBytes += ub >= 0x80 ? FormatString("\\x%02X", (unsigned)ub)
                               : PrintableText(CTString(std::string(1, (char)ub)));
      }
      if (iLine == 1 && i == 0 && strLine.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        WorldFileError_t(
            strSource, iLine,
            "the file starts with a byte-order mark '%s': world files are plain text without one",
            strBytes.c_str());
      }
      WorldFileError_t(strSource, iLine, "unexpected character%s '%s'", iEnd - i > 1 ? "s" : "",
                       strBytes.c_str());
    }
    wfl.wfl_atokTokens.push_back(std::move(tok));
  }
  return wfl;
}

// Lines without tokens (blank or only a comment) are dropped after being counted, so messages
// carry the file's own line numbers. The lines kept have at least one token, which ReadBody_t,
// ParseSection_t and ParseEntity_t rely on when they take the first token unchecked.
std::vector<CWorldFileLine> Tokenize_t(const CTString &strText, const CTString &strSource) {
  std::vector<CWorldFileLine> awfl;
  const std::string &str = strText.str_String;
  INDEX iLine = 0;
  // The comparison includes the size so that a last line without a newline is read: for "a\nb"
  // (size 3) the second line starts at 2 and ends at 3, and the next start, 4, ends the loop.
  for (size_t iStart = 0; iStart <= str.size();) {
    size_t iEnd = str.find('\n', iStart);
    if (iEnd == std::string::npos) iEnd = str.size();
    iLine++;
    CWorldFileLine wfl = TokenizeLine_t(str.substr(iStart, iEnd - iStart), strSource, iLine);
    if (!wfl.wfl_atokTokens.empty()) awfl.push_back(std::move(wfl));
    iStart = iEnd + 1;
  }
  return awfl;
}

// Walks the tokens of one line.
class CLineCursor {
public:
  // Both arguments are kept as references, so the line and the source name must outlive the
  // cursor.
  CLineCursor(const CWorldFileLine &wfl, const CTString &strSource) : lc_wfl(wfl), lc_strSource(strSource) {}

  bool AtEnd() const { return lc_iToken >= lc_wfl.wfl_atokTokens.size(); }
  const CWorldFileToken *Peek() const { return AtEnd() ? nullptr : &lc_wfl.wfl_atokTokens[lc_iToken]; }
  bool PeekIs(CWorldFileToken::Kind eKind, const char *strText = nullptr) const {
    const CWorldFileToken *ptok = Peek();
    return ptok != nullptr && ptok->wft_eKind == eKind &&
           (strText == nullptr || ptok->wft_strText == strText);
  }
  // Does not check for the end: call it only after a peek, or on the first token of a line from
  // Tokenize_t.
  const CWorldFileToken &Next() { return lc_wfl.wfl_atokTokens[lc_iToken++]; }
  CTString DescribeNext() const { return AtEnd() ? CTString("end of line") : Describe(*Peek()); }
  INDEX Line() const { return lc_wfl.wfl_iLine; }

  // Describes the token still to be read, so it must be called before that token is taken with
  // Next; otherwise the message names the one after it.
  [[noreturn]] void Expected_t(const char *strWhat) const {
    WorldFileError_t(lc_strSource, Line(), "expected %s, found %s", strWhat, DescribeNext().c_str());
  }
  const CWorldFileToken &Expect_t(CWorldFileToken::Kind eKind, const char *strWhat) {
    if (!PeekIs(eKind)) Expected_t(strWhat);
    return Next();
  }
  void ExpectPunctuation_t(const char *strPunctuation) {
    if (!PeekIs(CWorldFileToken::WFT_PUNCTUATION, strPunctuation))
      Expected_t(FormatString("'%s'", strPunctuation));
    Next();
  }
  void ExpectEnd_t(const char *strAfter) const {
    if (!AtEnd()) {
      WorldFileError_t(lc_strSource, Line(), "unexpected %s after %s", DescribeNext().c_str(), strAfter);
    }
  }

  // Numbers to the end of the line, optionally in parentheses and separated by commas: "1 2 3", "(1, 2, 3)",
  // "(1 2 3) (4 5 6)".
  std::vector<FLOAT> ReadFloats_t(size_t ctWanted, const char *strWhat) {
    std::vector<FLOAT> af;
    // The three flags decide what may come next. In "(1, 2, 3)" the 1 sets bAfterNumber, which
    // permits the comma; the comma sets bAfterComma, after which only a number is accepted.
    bool bInParentheses = false;
    bool bAfterNumber = false;
    bool bAfterComma = false;
    while (!AtEnd()) {
      const CWorldFileToken &tok = *Peek();
      const bool bPunctuation = tok.wft_eKind == CWorldFileToken::WFT_PUNCTUATION;
      if (tok.wft_eKind == CWorldFileToken::WFT_NUMBER) {
        af.push_back(ReadWorldFileFloat_t(lc_strSource, Line(), tok.wft_strText, strWhat));
        bAfterNumber = true;
        bAfterComma = false;
      } else if (bPunctuation && tok.wft_strText == "(" && !bInParentheses && !bAfterComma) {
        bInParentheses = true;
        bAfterNumber = false;
      } else if (bPunctuation && tok.wft_strText == ")" && bInParentheses && !bAfterComma) {
        bInParentheses = false;
        bAfterNumber = false;
      } else if (bPunctuation && tok.wft_strText == "," && bAfterNumber) {
        // A comma must follow a number directly, so "(1 2 3) (4 5 6)" is read but "(1 2 3), (4 5
        // 6)" is refused at the comma between the groups.
        bAfterNumber = false;
        bAfterComma = true;
      } else {
        WorldFileError_t(lc_strSource, Line(), "expected %s for %s, found %s", Count(ctWanted).c_str(),
                         strWhat, DescribeNext().c_str());
      }
      Next();
    }
    if (bAfterComma) Expected_t("a number after ','");
    if (bInParentheses) Expected_t("')'");
    // Counted only at the end, so a line with too many numbers is reported with its full count. As
    // the loop has taken the whole line, callers need no ExpectEnd_t.
    if (af.size() != ctWanted) {
      WorldFileError_t(lc_strSource, Line(), "expected %s for %s, found %zu", Count(ctWanted).c_str(),
                       strWhat, af.size());
    }
    return af;
  }

  SQUAD ReadInteger_t(SQUAD sqMin, SQUAD sqMax, const char *strWhat) {
    if (!PeekIs(CWorldFileToken::WFT_NUMBER)) Expected_t(strWhat);
    return ReadWorldFileInteger_t(lc_strSource, Line(), Next().wft_strText, sqMin, sqMax, strWhat);
  }

private:
  static CTString Count(size_t ctNumbers) {
    return ctNumbers == 1 ? CTString("a number") : FormatString("%zu numbers", ctNumbers);
  }

  const CWorldFileLine &lc_wfl;
  const CTString &lc_strSource;
  size_t lc_iToken = 0;
};

// Bounds are held as SQUAD so that one integer reader can check both the signed range of INDEX and
// the unsigned range of ULONG without a cast losing anything first.
constexpr SQUAD _sqIndexMin = std::numeric_limits<INDEX>::min();
constexpr SQUAD _sqIndexMax = std::numeric_limits<INDEX>::max();
constexpr SQUAD _sqUlongMax = std::numeric_limits<ULONG>::max();

// A property value read from the file, applied once the entities exist.
struct PropertyValue {
  // Not owned; it must stay valid until Apply_t has run. The type of this property decides which
  // of the fields below holds the value, and ReadValue_t and SetValue must agree on that.
  const CEntityProperty *pv_pep = nullptr;
  INDEX pv_iLine = 0;
  // Booleans, whole numbers, enumeration values, colours and flags. The last two are unsigned and
  // travel here as the same bits.
  SLONG pv_slInteger = 0;
  std::vector<FLOAT> pv_afFloats;
  CTString pv_strText;
  // Entity pointers: the name referred to (empty for none) and, once resolved, the entity's place in the
  // file.
  INDEX pv_iTarget = -1;
};

// One entity block as parsed. Its index in wfr_aedEntities is also the index of its entity in
// Apply_t's list, and that is what pv_iTarget holds.
struct EntityDefinition {
  INDEX ed_iLine = 0;
  CTFileName ed_fnmClass;
  CDLLEntityClass *ed_pdec = nullptr;
  CTString ed_strName;
  CPlacement3D ed_plPlacement;
  bool ed_bStart = false;
  std::vector<PropertyValue> ed_apvValues;
};

// A "start" line may name an entity that comes further down, so the name is kept with its line
// until ResolveReferences_t has all of them.
struct StartReference {
  CTString sr_strName;
  INDEX sr_iLine;
};

// A hidden property is labelled by its id in hexadecimal, which can be used in an "id" line.
CTString PropertyLabel(const CEntityProperty &ep) {
  return ep.IsHidden() ? FormatString("0x%X", (unsigned)ep.ep_ulId) : FormatString("\"%s\"", ep.ep_strName);
}

// Parse_t must run to its end before Apply_t. It copies what it needs from the tokens into
// definitions and leaves the world alone; Apply_t then works from those definitions and no longer
// looks at the lines.
class CWorldFileReader {
public:
  CWorldFileReader(const CTString &strSource, std::vector<CWorldFileLine> awfl)
      : wfr_strSource(strSource), wfr_awflLines(std::move(awfl)) {}

  // Each turn takes one keyword line. Blocks move wfr_iLine past their own "end" through
  // ReadBody_t, so the next turn is at a keyword again. Registered sections are looked up after
  // the built-in words.
  void Parse_t() {
    while (wfr_iLine < wfr_awflLines.size()) {
      const CWorldFileLine &wfl = wfr_awflLines[wfr_iLine++];
      CLineCursor lc(wfl, wfr_strSource);
      if (!lc.PeekIs(CWorldFileToken::WFT_WORD)) lc.Expected_t("a keyword");
      const CTString strKeyword = lc.Next().wft_strText;
      if (strKeyword == "world") {
        CheckOnce_t(wfr_iWorldLine, wfl.wfl_iLine, "world");
        wfr_strWorldName = lc.Expect_t(CWorldFileToken::WFT_STRING, "the world's name in quotes").wft_strText;
        lc.ExpectEnd_t("the world's name");
      } else if (strKeyword == "seed") {
        CheckOnce_t(wfr_iSeedLine, wfl.wfl_iLine, "seed");
        wfr_ulSeed = (ULONG)lc.ReadInteger_t(0, _sqUlongMax, "a seed (a whole number from 0 to 0xFFFFFFFF)");
        lc.ExpectEnd_t("the seed");
      } else if (strKeyword == "entity") {
        ParseEntity_t(wfl, lc);
      } else if (strKeyword == "start") {
        if (lc.AtEnd()) lc.Expected_t("@name of an entity to start");
        while (!lc.AtEnd()) {
          wfr_asrStarts.push_back(
              {lc.Expect_t(CWorldFileToken::WFT_REFERENCE, "@name").wft_strText, wfl.wfl_iLine});
        }
      } else if (strKeyword == "end") {
        WorldFileError_t(wfr_strSource, wfl.wfl_iLine, "'end' without a block to end");
      } else if (auto it = Sections().find(strKeyword); it != Sections().end()) {
        ParseSection_t(wfl, it->second);
      } else {
        WorldFileError_t(wfr_strSource, wfl.wfl_iLine, "unknown keyword '%s' (expected %s)",
                         strKeyword.c_str(), KnownKeywords().c_str());
      }
    }
    // Left until all lines are read, because a property or a "start" line may refer to an entity
    // defined later.
    ResolveReferences_t();
  }

  // The order of the steps matters: all entities are made first so that pointer properties can
  // refer to any of them, properties are set before the section handlers run, and starting comes
  // last, when handlers have put their data in place.
  void Apply_t(CWorld &wo) {
    std::vector<CEntity *> apen;
    for (const EntityDefinition &ed : wfr_aedEntities) {
      try {
        // A text thrown here is given the line of the entity block; an exception of another type
        // goes through unchanged to LoadWorldText_t, which restores the world.
        apen.push_back(wo.CreateEntity_t(ed.ed_plPlacement, ed.ed_pdec));
      } catch (const CTString &strError) {
        WorldFileError_t(wfr_strSource, ed.ed_iLine, "%s", strError.c_str());
      }
    }
    for (size_t i = 0; i < wfr_aedEntities.size(); i++) {
      for (const PropertyValue &pv : wfr_aedEntities[i].ed_apvValues)
        SetValue(apen[i], pv, apen);
    }
    // A line of 0 means the keyword was not in the file, and the world then keeps the name or seed
    // it had.
    if (wfr_iWorldLine != 0) wo.wo_strName = wfr_strWorldName;
    if (wfr_iSeedLine != 0) wo.SetSeed(wfr_ulSeed);
    for (const auto &[wfb, sec] : wfr_ablkSections)
      sec.sec_pHandler(wo, wfb);
    // Every entity starts before any event is delivered, so what one sends at its start finds the others
    // running.
    for (size_t i = 0; i < wfr_aedEntities.size(); i++) {
      // A section handler or an earlier entity's start may have destroyed this one. The pointer
      // can still be asked, since the world holds its reference to a destroyed entity until
      // ReleaseDestroyed, which runs at the end of a tick or when the world is cleared.
      if (wfr_aedEntities[i].ed_bStart && !apen[i]->IsDestroyed()) apen[i]->Initialize(EVoid());
    }
    wo.HandleSentEvents();
  }

private:
  const CTString wfr_strSource;
  const std::vector<CWorldFileLine> wfr_awflLines;
  // The next line to read, shared by Parse_t and ReadBody_t.
  size_t wfr_iLine = 0;

  CTString wfr_strWorldName;
  INDEX wfr_iWorldLine = 0;
  ULONG wfr_ulSeed = 0;
  INDEX wfr_iSeedLine = 0;
  std::vector<EntityDefinition> wfr_aedEntities;
  std::vector<StartReference> wfr_asrStarts;
  // Kept in file order, which is the order in which Apply_t runs the handlers.
  std::vector<std::pair<CWorldFileBlock, Section>> wfr_ablkSections;

  // Lines count from 1, so 0 in iFirstLine stands for not seen yet. Parse_t passes members for
  // keywords of the whole file, ParseEntity_t passes locals that start at 0 again for each entity.
  void CheckOnce_t(INDEX &iFirstLine, INDEX iLine, const char *strKeyword) {
    if (iFirstLine != 0) {
      WorldFileError_t(wfr_strSource, iLine, "'%s' given twice (first at line %d)", strKeyword,
                       (int)iFirstLine);
    }
    iFirstLine = iLine;
  }

  static CTString KnownKeywords() {
    CTString str = "world, seed, entity, start";
    for (const auto &[strKeyword, sec] : Sections())
      str += ", " + strKeyword;
    return str;
  }

  // The lines of a block up to its "end"; the cursor stands after the "end" line afterwards.
  std::vector<const CWorldFileLine *> ReadBody_t(const CWorldFileLine &wflHeader, const char *strWhat) {
    // The pointers go into wfr_awflLines, which is const and so does not move its lines while the
    // reader lives.
    std::vector<const CWorldFileLine *> apwfl;
    while (wfr_iLine < wfr_awflLines.size()) {
      const CWorldFileLine &wfl = wfr_awflLines[wfr_iLine++];
      const std::vector<CWorldFileToken> &atok = wfl.wfl_atokTokens;
      // Blocks do not nest: the first line that begins with the bare word ends the block. A line
      // that begins with "end" in quotes is a string and stays in the body.
      if (atok[0].wft_eKind == CWorldFileToken::WFT_WORD && atok[0].wft_strText == "end") {
        CLineCursor lc(wfl, wfr_strSource);
        lc.Next();
        lc.ExpectEnd_t("'end'");
        return apwfl;
      }
      apwfl.push_back(&wfl);
    }
    WorldFileError_t(wfr_strSource, wflHeader.wfl_iLine,
                     "missing 'end' of the %s block that starts here (the file ends first)", strWhat);
  }

  // Only collects: the handler gets its own copy of the header and body later, from Apply_t. What
  // follows the keyword on the header line is not checked here, so that is left to the handler.
  // The Section is copied too, so unregistering the keyword after parsing does not affect this
  // block.
  void ParseSection_t(const CWorldFileLine &wfl, const Section &sec) {
    CWorldFileBlock wfb;
    wfb.wfb_strSourceName = wfr_strSource;
    wfb.wfb_wflHeader = wfl;
    if (sec.sec_bHasBody) {
      for (const CWorldFileLine *pwfl : ReadBody_t(wfl, wfl.wfl_atokTokens[0].wft_strText.c_str())) {
        wfb.wfb_awflBody.push_back(*pwfl);
      }
    }
    wfr_ablkSections.emplace_back(std::move(wfb), sec);
  }

  CDLLEntityClass *FindClass_t(const CTString &strClass, INDEX iLine, CTFileName &fnmClass) {
    // A slash, a backslash or the extension .ecl makes the text a class file: "Classes\Door.ecl"
    // is looked up as a file, "Door" as a display name.
    const bool bClassFile = strClass.FindSubstr("\\") >= 0 || strClass.FindSubstr("/") >= 0 ||
                            CTFileName(strClass).FileExt().Matches(".ecl");
    if (bClassFile) {
      fnmClass = CTFileName(strClass);
      CDLLEntityClass *pdec = _pClassRegistry->FindClass(fnmClass);
      if (pdec == nullptr)
        WorldFileError_t(wfr_strSource, iLine, "unknown class file \"%s\"", strClass.c_str());
      return pdec;
    }
    // By display name: a registered record hides the library's record of the same class file.
    std::vector<const CClassRegistry::Entry *> apceFound;
    auto pConsider = [&](const CClassRegistry::Entry &e) {
      if (std::strcmp(e.cre_pdec->dec_strName, strClass.c_str()) != 0) return;
      // Looking the class file up again tells whether this record is the one in force; a library
      // record replaced by a registered one fails here and cannot make the name ambiguous.
      if (_pClassRegistry->FindClass(e.cre_fnmClass) != e.cre_pdec) return;
      for (const CClassRegistry::Entry *pce : apceFound) {
        // The same record can come up in both lists and must count once, or its name would be
        // reported as shared by several classes.
        if (pce->cre_pdec == e.cre_pdec) return;
      }
      apceFound.push_back(&e);
    };
    for (const CClassRegistry::Entry &e : _pClassRegistry->RegisteredClasses())
      pConsider(e);
    for (const CClassRegistry::Entry &e : _pClassRegistry->LibraryClasses())
      pConsider(e);
    if (apceFound.empty()) {
      WorldFileError_t(wfr_strSource, iLine, "unknown class \"%s\" (no class has this display name)",
                       strClass.c_str());
    }
    // Several different records are left, and picking one would make the result depend on the
    // order of registration.
    if (apceFound.size() > 1) {
      CTString strFiles;
      for (const CClassRegistry::Entry *pce : apceFound) {
        strFiles += (strFiles.IsEmpty() ? "\"" : ", \"") + pce->cre_fnmClass + "\"";
      }
      WorldFileError_t(wfr_strSource, iLine,
                       "several classes are named \"%s\" (%s); give the class file instead", strClass.c_str(),
                       strFiles.c_str());
    }
    fnmClass = apceFound[0]->cre_fnmClass;
    return apceFound[0]->cre_pdec;
  }

  void ParseEntity_t(const CWorldFileLine &wflHeader, CLineCursor &lcHeader) {
    EntityDefinition ed;
    ed.ed_iLine = wflHeader.wfl_iLine;
    const CTString strClass =
        lcHeader.Expect_t(CWorldFileToken::WFT_STRING, "a class in quotes (display name or class file)")
            .wft_strText;
    lcHeader.ExpectEnd_t("the class");
    if (strClass.IsEmpty()) WorldFileError_t(wfr_strSource, ed.ed_iLine, "expected a class name, found \"\"");
    // The class has to be known before the body is read, since property names and ids are looked
    // up in it line by line.
    ed.ed_pdec = FindClass_t(strClass, ed.ed_iLine, ed.ed_fnmClass);
    INDEX iNameLine = 0;
    INDEX iPositionLine = 0;
    INDEX iAnglesLine = 0;

    for (const CWorldFileLine *pwfl : ReadBody_t(wflHeader, "entity")) {
      CLineCursor lc(*pwfl, wfr_strSource);
      const CWorldFileToken &tok = lc.Next();
      // Quotes separate the two name spaces: a quoted first token is a property of the class, a
      // bare word is a keyword. A property called "start" can thus be set without clashing with
      // the keyword.
      if (tok.wft_eKind == CWorldFileToken::WFT_STRING) {
        const CEntityProperty *pep = ed.ed_pdec->PropertyForName(tok.wft_strText.c_str());
        if (pep == nullptr) {
          WorldFileError_t(wfr_strSource, lc.Line(), "class \"%s\" has no property \"%s\"",
                           ed.ed_pdec->dec_strName, tok.wft_strText.c_str());
        }
        ReadAssignment_t(ed, *pep, lc);
      } else if (tok.wft_eKind != CWorldFileToken::WFT_WORD) {
        WorldFileError_t(wfr_strSource, lc.Line(),
                         "expected a property name in quotes or a keyword, found %s", Describe(tok).c_str());
      } else if (tok.wft_strText == "id") {
        const ULONG ulId = (ULONG)lc.ReadInteger_t(0, _sqUlongMax, "a property id");
        const CEntityProperty *pep = ed.ed_pdec->PropertyForId(ulId);
        if (pep == nullptr) {
          WorldFileError_t(wfr_strSource, lc.Line(), "class \"%s\" has no property with id 0x%X",
                           ed.ed_pdec->dec_strName, (unsigned)ulId);
        }
        ReadAssignment_t(ed, *pep, lc);
      } else if (tok.wft_strText == "name") {
        CheckOnce_t(iNameLine, lc.Line(), "name");
        ed.ed_strName = lc.Expect_t(CWorldFileToken::WFT_STRING, "the entity's name in quotes").wft_strText;
        lc.ExpectEnd_t("the name");
      } else if (tok.wft_strText == "position") {
        CheckOnce_t(iPositionLine, lc.Line(), "position");
        const std::vector<FLOAT> af = lc.ReadFloats_t(3, "a position");
        ed.ed_plPlacement.pl_PositionVector = FLOAT3D(af[0], af[1], af[2]);
      } else if (tok.wft_strText == "angles") {
        CheckOnce_t(iAnglesLine, lc.Line(), "angles");
        const std::vector<FLOAT> af = lc.ReadFloats_t(3, "angles (heading, pitch, banking)");
        ed.ed_plPlacement.pl_OrientationAngle = ANGLE3D(af[0], af[1], af[2]);
      } else if (tok.wft_strText == "start") {
        lc.ExpectEnd_t("'start'");
        ed.ed_bStart = true;
      } else if (IsBuiltInKeyword(tok.wft_strText) || Sections().contains(tok.wft_strText)) {
        // The block's "end" is missing: the body ran into the next section.
        WorldFileError_t(wfr_strSource, lc.Line(),
                         "expected 'end' of the entity block that starts at line %d before '%s'",
                         (int)ed.ed_iLine, tok.wft_strText.c_str());
      } else {
        WorldFileError_t(wfr_strSource, lc.Line(),
                         "unknown keyword '%s' in an entity block (expected name, position, angles, start, "
                         "\"Property\" = value, id <number> = value or end)",
                         tok.wft_strText.c_str());
      }
    }

    // The name line sets the class's "Name"; without one, a "Name" value names the entity for references.
    const CEntityProperty *pepName = ed.ed_pdec->PropertyForName("Name");
    // If the class has no "Name" of type string, a name line still names the entity for references
    // within the file, but no property of the entity receives it.
    if (pepName != nullptr && pepName->ep_eptType != CEntityProperty::EPT_STRING) pepName = nullptr;
    if (pepName != nullptr) {
      for (const PropertyValue &pv : ed.ed_apvValues) {
        // This may overwrite the text of a name line, but only where the loop below then throws
        // because both were given.
        if (pv.pv_pep == pepName) ed.ed_strName = pv.pv_strText;
      }
      if (iNameLine != 0) {
        for (const PropertyValue &pv : ed.ed_apvValues) {
          if (pv.pv_pep == pepName) {
            WorldFileError_t(wfr_strSource, pv.pv_iLine, "the name is already given by 'name' at line %d",
                             (int)iNameLine);
          }
        }
        PropertyValue pv;
        pv.pv_pep = pepName;
        pv.pv_iLine = iNameLine;
        pv.pv_strText = ed.ed_strName;
        // From here the name is a value like the others: name "Gate" has the same effect as "Name"
        // = "Gate".
        ed.ed_apvValues.push_back(std::move(pv));
      }
    }
    wfr_aedEntities.push_back(std::move(ed));
  }

  void ReadAssignment_t(EntityDefinition &ed, const CEntityProperty &ep, CLineCursor &lc) {
    for (const PropertyValue &pv : ed.ed_apvValues) {
      // Compares the property records, not the way they were written, so setting a property once
      // by name and once by id is caught as well.
      if (pv.pv_pep == &ep) {
        WorldFileError_t(wfr_strSource, lc.Line(), "property %s set twice (first at line %d)",
                         PropertyLabel(ep).c_str(), (int)pv.pv_iLine);
      }
    }
    lc.ExpectPunctuation_t("=");
    PropertyValue pv;
    pv.pv_pep = &ep;
    pv.pv_iLine = lc.Line();
    ReadValue_t(pv, ep, lc, ed.ed_pdec->dec_strName);
    ed.ed_apvValues.push_back(std::move(pv));
  }

  // Checks the value by the property's type and stores it in the field that SetValue will read.
  // Cases that end with break still need the check for leftover tokens at the bottom; those that
  // return have used ReadFloats_t, which reads to the end of the line. A type added here needs a
  // case in SetValue too, whose default does nothing.
  void ReadValue_t(PropertyValue &pv, const CEntityProperty &ep, CLineCursor &lc, const char *strClass) {
    const CTString strLabel = PropertyLabel(ep);
    const CTString strAfter = "the value of " + strLabel;
    // Must be called while the unwanted token is still unread. It throws, so the code after a call
    // runs only if the value was accepted.
    auto pExpected = [&](const char *strWhat) {
      WorldFileError_t(wfr_strSource, lc.Line(), "expected %s for %s, found %s", strWhat, strLabel.c_str(),
                       lc.DescribeNext().c_str());
    };
    switch (ep.ep_eptType) {
    case CEntityProperty::EPT_BOOL:
      if (lc.PeekIs(CWorldFileToken::WFT_WORD, "TRUE") || lc.PeekIs(CWorldFileToken::WFT_WORD, "FALSE")) {
        pv.pv_slInteger = lc.Next().wft_strText == "TRUE";
      } else if (lc.PeekIs(CWorldFileToken::WFT_NUMBER, "1") || lc.PeekIs(CWorldFileToken::WFT_NUMBER, "0")) {
        // The number is compared as text, so 1.0, +1 or 0x1 are not taken as booleans.
        pv.pv_slInteger = lc.Next().wft_strText == "1";
      } else {
        pExpected("TRUE, FALSE, 1 or 0");
      }
      break;
    case CEntityProperty::EPT_FLOAT:
    case CEntityProperty::EPT_RANGE:
    case CEntityProperty::EPT_ANGLE:
      pv.pv_afFloats = lc.ReadFloats_t(1, strLabel.c_str());
      return;
    case CEntityProperty::EPT_INDEX:
    case CEntityProperty::EPT_ANIMATION:
    case CEntityProperty::EPT_ILLUMINATIONTYPE:
      pv.pv_slInteger = (SLONG)lc.ReadInteger_t(_sqIndexMin, _sqIndexMax,
                                                FormatString("a whole number for %s", strLabel.c_str()));
      break;
    case CEntityProperty::EPT_COLOR:
      // Read as unsigned and stored as the same bits: 0xFF0000FF becomes -16776961 here, and
      // SetValue's cast to ULONG gives 0xFF0000FF back.
      pv.pv_slInteger = (SLONG)(ULONG)lc.ReadInteger_t(
          0, _sqUlongMax, FormatString("a colour (0xRRGGBBAA) for %s", strLabel.c_str()));
      break;
    case CEntityProperty::EPT_STRING:
    case CEntityProperty::EPT_STRINGTRANS:
    case CEntityProperty::EPT_FILENAME:
    case CEntityProperty::EPT_FILENAMENODEP:
      if (!lc.PeekIs(CWorldFileToken::WFT_STRING)) pExpected("a text in quotes");
      pv.pv_strText = lc.Next().wft_strText;
      break;
    case CEntityProperty::EPT_ENUM:
      ReadEnum_t(pv, ep, lc, strLabel);
      break;
    case CEntityProperty::EPT_FLAGS:
      ReadFlags_t(pv, ep, lc, strLabel);
      break;
    case CEntityProperty::EPT_ENTITYPTR:
      if (lc.PeekIs(CWorldFileToken::WFT_WORD, "none")) {
        // The text stays empty, so ResolveReferences_t passes over this value and the pointer
        // becomes null. The bare word is meant here; @none refers to an entity with that name.
        lc.Next();
      } else if (lc.PeekIs(CWorldFileToken::WFT_REFERENCE)) {
        pv.pv_strText = lc.Next().wft_strText;
      } else {
        pExpected("@name or none");
      }
      break;
    case CEntityProperty::EPT_FLOAT3D:
    case CEntityProperty::EPT_ANGLE3D:
      pv.pv_afFloats = lc.ReadFloats_t(3, strLabel.c_str());
      return;
    case CEntityProperty::EPT_FLOATQUAT3D:
      pv.pv_afFloats = lc.ReadFloats_t(4, strLabel.c_str());
      return;
    case CEntityProperty::EPT_FLOATAABBOX3D:
    case CEntityProperty::EPT_PLACEMENT3D:
      pv.pv_afFloats = lc.ReadFloats_t(6, strLabel.c_str());
      return;
    default:
      WorldFileError_t(wfr_strSource, lc.Line(),
                       "property %s of class \"%s\" is of type %s, which a world file cannot set",
                       strLabel.c_str(), strClass, CEntityProperty::TypeName(ep.ep_eptType));
    }
    lc.ExpectEnd_t(strAfter);
  }

  static CTString ValueNames(const CEntityPropertyEnumType &epet) {
    CTString str;
    for (INDEX i = 0; i < epet.epet_ctValues; i++) {
      const char *strName = epet.epet_aepevValues[i].epev_strName;
      if (strName == nullptr || strName[0] == 0) continue;
      str += (str.IsEmpty() ? "\"" : ", \"") + CTString(strName) + "\"";
    }
    return str;
  }

  // A value name, a number, or both as the editor lists them (1 "Stop event").
  void ReadEnum_t(PropertyValue &pv, const CEntityProperty &ep, CLineCursor &lc, const CTString &strLabel) {
    const CEntityPropertyEnumType *pepet = ep.ep_pepetEnum;
    // Remembers whether a number came first. For 1 "Stop event" it holds 1, and the name must then
    // stand for 1 as well; a number alone must be a value of the enumeration if that lists values.
    std::optional<SLONG> oslNumber;
    if (lc.PeekIs(CWorldFileToken::WFT_NUMBER)) {
      oslNumber =
          (SLONG)lc.ReadInteger_t(_sqIndexMin, _sqIndexMax, FormatString("a value of %s", strLabel.c_str()));
      if (pepet != nullptr && pepet->epet_ctValues > 0 && pepet->NameForValue(*oslNumber) == nullptr) {
        WorldFileError_t(wfr_strSource, lc.Line(), "%d is not a value of %s (values: %s)", (int)*oslNumber,
                         strLabel.c_str(), ValueNames(*pepet).c_str());
      }
      pv.pv_slInteger = *oslNumber;
    }
    if (lc.PeekIs(CWorldFileToken::WFT_STRING) && pepet != nullptr) {
      const CTString &strName = lc.Next().wft_strText;
      SLONG slValue = 0;
      if (strName.IsEmpty() || !pepet->ValueForName(strName.c_str(), slValue)) {
        WorldFileError_t(wfr_strSource, lc.Line(), "%s has no value \"%s\" (values: %s)", strLabel.c_str(),
                         strName.c_str(), ValueNames(*pepet).c_str());
      }
      if (oslNumber && *oslNumber != slValue) {
        WorldFileError_t(wfr_strSource, lc.Line(), "value %d and name \"%s\" of %s disagree", (int)*oslNumber,
                         strName.c_str(), strLabel.c_str());
      }
      pv.pv_slInteger = slValue;
    } else if (!oslNumber) {
      WorldFileError_t(wfr_strSource, lc.Line(),
                       "expected a value name in quotes or a number for %s, found %s", strLabel.c_str(),
                       lc.DescribeNext().c_str());
    }
  }

  // A number, or bit names of the row's enumeration joined by '|' ("Knife" | "Colt").
  void ReadFlags_t(PropertyValue &pv, const CEntityProperty &ep, CLineCursor &lc, const CTString &strLabel) {
    // A number is the finished set of bits, taken whole with no check against the enumeration's
    // names.
    if (lc.PeekIs(CWorldFileToken::WFT_NUMBER)) {
      pv.pv_slInteger =
          (SLONG)(ULONG)lc.ReadInteger_t(0, _sqUlongMax, FormatString("a bit set for %s", strLabel.c_str()));
      return;
    }
    if (!lc.PeekIs(CWorldFileToken::WFT_STRING) || ep.ep_pepetEnum == nullptr) {
      lc.Expected_t(FormatString("a number or bit names in quotes for %s", strLabel.c_str()));
    }
    ULONG ulBits = 0;
    for (;;) {
      const CTString &strName = lc.Expect_t(CWorldFileToken::WFT_STRING, "a bit name in quotes").wft_strText;
      SLONG slBit = 0;
      // The enumeration gives bit positions, not masks, so they must lie from 0 to 31 to be
      // shifted within 32 bits. Names with the values 0 and 3 joined by '|' give 1 | 8 = 9.
      if (strName.IsEmpty() || !ep.ep_pepetEnum->ValueForName(strName.c_str(), slBit) || slBit < 0 ||
          slBit > 31) {
        WorldFileError_t(wfr_strSource, lc.Line(), "%s has no bit \"%s\" (bits: %s)", strLabel.c_str(),
                         strName.c_str(), ValueNames(*ep.ep_pepetEnum).c_str());
      }
      ulBits |= 1UL << slBit;
      if (!lc.PeekIs(CWorldFileToken::WFT_PUNCTUATION, "|")) break;
      // After a '|' the loop demands another name, so one at the end of the line is an error.
      lc.Next();
    }
    pv.pv_slInteger = (SLONG)ulBits;
  }

  void ResolveReferences_t() {
    // Duplicate names: references take the first entity of the file with that name.
    std::unordered_map<CTString, INDEX> mapNames;
    for (size_t i = 0; i < wfr_aedEntities.size(); i++) {
      // emplace leaves an existing key alone, which is what makes the first entity with a name
      // win. Entities without a name are left out and cannot be referred to.
      if (!wfr_aedEntities[i].ed_strName.IsEmpty()) mapNames.emplace(wfr_aedEntities[i].ed_strName, (INDEX)i);
    }
    auto pFind = [&](const CTString &strName, INDEX iLine) {
      auto it = mapNames.find(strName);
      if (it == mapNames.end())
        WorldFileError_t(wfr_strSource, iLine, "no entity is named \"%s\"", strName.c_str());
      // Reached only with a valid iterator, because WorldFileError_t throws.
      return it->second;
    };
    for (EntityDefinition &ed : wfr_aedEntities) {
      for (PropertyValue &pv : ed.ed_apvValues) {
        if (pv.pv_pep->ep_eptType == CEntityProperty::EPT_ENTITYPTR && !pv.pv_strText.IsEmpty()) {
          pv.pv_iTarget = pFind(pv.pv_strText, pv.pv_iLine);
        }
      }
    }
    // Uses the same lookup, so where several entities share a name a "start" line starts just the
    // first; the others need "start" in their own blocks.
    for (const StartReference &sr : wfr_asrStarts)
      wfr_aedEntities[(size_t)pFind(sr.sr_strName, sr.sr_iLine)].ed_bStart = true;
  }

  // Writes straight into the entity's member, so the type given to ValueIn must be the member's
  // real type for that kind of property. The indexes into af need no check, as ReadValue_t has
  // made sure of the count for each type.
  static void SetValue(CEntity *pen, const PropertyValue &pv, const std::vector<CEntity *> &apen) {
    const CEntityProperty &ep = *pv.pv_pep;
    const std::vector<FLOAT> &af = pv.pv_afFloats;
    switch (ep.ep_eptType) {
    case CEntityProperty::EPT_BOOL:
    case CEntityProperty::EPT_ENUM:
    case CEntityProperty::EPT_INDEX:
    case CEntityProperty::EPT_ANIMATION:
    case CEntityProperty::EPT_ILLUMINATIONTYPE:
      ep.ValueIn<SLONG>(pen) = pv.pv_slInteger;
      break;
    case CEntityProperty::EPT_COLOR:
    case CEntityProperty::EPT_FLAGS:
      ep.ValueIn<ULONG>(pen) = (ULONG)pv.pv_slInteger;
      break;
    case CEntityProperty::EPT_FLOAT:
    case CEntityProperty::EPT_RANGE:
    case CEntityProperty::EPT_ANGLE:
      ep.ValueIn<FLOAT>(pen) = af[0];
      break;
    case CEntityProperty::EPT_STRING:
    case CEntityProperty::EPT_STRINGTRANS:
      ep.ValueIn<CTString>(pen) = pv.pv_strText;
      break;
    case CEntityProperty::EPT_FILENAME:
    case CEntityProperty::EPT_FILENAMENODEP:
      ep.ValueIn<CTFileName>(pen) = CTFileName(pv.pv_strText);
      break;
    case CEntityProperty::EPT_ENTITYPTR:
      ep.ValueIn<CEntityPointer>(pen) = pv.pv_iTarget < 0 ? nullptr : apen[(size_t)pv.pv_iTarget];
      break;
    case CEntityProperty::EPT_FLOAT3D:
    case CEntityProperty::EPT_ANGLE3D:
      ep.ValueIn<FLOAT3D>(pen) = FLOAT3D(af[0], af[1], af[2]);
      break;
    case CEntityProperty::EPT_FLOATQUAT3D:
      // The four numbers are copied as raw bytes, so the file must give them in the order in which
      // the member stores its components.
      std::memcpy((UBYTE *)pen + ep.ep_slOffset, af.data(), 4 * sizeof(FLOAT));
      break;
    case CEntityProperty::EPT_FLOATAABBOX3D:
      // The first three numbers are one corner of the box, the last three the other.
      ep.ValueIn<FLOATaabbox3D>(pen) =
          FLOATaabbox3D(FLOAT3D(af[0], af[1], af[2]), FLOAT3D(af[3], af[4], af[5]));
      break;
    case CEntityProperty::EPT_PLACEMENT3D:
      // Position first, then the angles in the same order as in an "angles" line.
      ep.ValueIn<CPlacement3D>(pen) =
          CPlacement3D(FLOAT3D(af[0], af[1], af[2]), ANGLE3D(af[3], af[4], af[5]));
      break;
    default:
      break;
    }
  }
};

} // namespace

// Accepts a sign and decimal or 0x digits, and the whole text must be used up: -0x10 gives -16,
// while 12a and 1.5 are refused. sq is written only on success.
bool ScanWorldFileInteger(const CTString &strNumber, SQUAD &sq) {
  const char *pch = strNumber.c_str();
  const char *pchEnd = pch + strNumber.Length();
  bool bNegative = false;
  if (pch < pchEnd && (*pch == '-' || *pch == '+')) bNegative = *pch++ == '-';
  int iBase = 10;
  // Requires a digit after the prefix: for a bare 0x the base stays 10, the scan stops at the x,
  // and the text is refused because it was not read to its end.
  if (pchEnd - pch > 2 && pch[0] == '0' && (pch[1] == 'x' || pch[1] == 'X')) {
    iBase = 16;
    pch += 2;
  }
  if (pch == pchEnd || *pch == '-' || *pch == '+') return false;
  UQUAD uq = 0;
  const auto res = std::from_chars(pch, pchEnd, uq, iBase);
  // The digits are read without their sign and may not exceed the largest SQUAD, so the negation
  // below cannot overflow. The price is that the lowest SQUAD itself is refused.
  if (res.ec != std::errc() || res.ptr != pchEnd || uq > (UQUAD)std::numeric_limits<SQUAD>::max())
    return false;
  sq = bNegative ? -(SQUAD)uq : (SQUAD)uq;
  return true;
}

// Whole numbers are tried first, which also lets hexadecimal stand for a float: 0x10 gives 16.
// Decimal ones too large for SQUAD go on to the floating-point scan. On failure d may have been
// changed, as for 1.5x, where the 1.5 is read before the x is noticed.
bool ScanWorldFileFloat(const CTString &strNumber, DOUBLE &d) {
  SQUAD sq = 0;
  if (ScanWorldFileInteger(strNumber, sq)) {
    d = (DOUBLE)sq;
    return true;
  }
  const char *pch = strNumber.c_str();
  const char *pchEnd = pch + strNumber.Length();
  bool bNegative = false;
  if (pch < pchEnd && (*pch == '-' || *pch == '+')) bNegative = *pch++ == '-';
  // std::from_chars takes a minus itself, so without this test --5.5 would lose one sign above, be
  // read as -5.5 and come out as 5.5.
  if (pch == pchEnd || *pch == '-' || *pch == '+') return false;
  const auto res = std::from_chars(pch, pchEnd, d, std::chars_format::general);
  // std::from_chars also reads inf and nan as values, so these are turned away here. It ignores
  // the locale, and the decimal sign is the point on any machine.
  if (res.ec != std::errc() || res.ptr != pchEnd || !std::isfinite(d)) return false;
  if (bNegative) d = -d;
  return true;
}

void RegisterWorldFileSection(const char *strKeyword, CWorldFileSectionHandler pHandler, bool bHasBody) {
  // Parse_t compares the built-in words first, so a handler under one of them would never run.
  if (IsBuiltInKeyword(strKeyword)) FatalError("World-file keyword '%s' is built in", strKeyword);
  // A second registration of a keyword replaces the first. The keyword has to read as one word
  // token: letters, digits and underscores, not starting with a digit.
  Sections()[CTString(strKeyword)] = Section{std::move(pHandler), bHasBody};
}

void UnregisterWorldFileSection(const char *strKeyword) {
  // Does nothing if the keyword is not registered.
  Sections().erase(CTString(strKeyword));
}

// Always throws; callers count on that and carry on below a call as if the failed condition could
// not hold. Text from the file belongs in the arguments, not in strFormat.
void WorldFileError_t(const CTString &strSourceName, INDEX iLine, const char *strFormat, ...) {
  CTString str;
  va_list arg;
  va_start(arg, strFormat);
  str.VPrintF(strFormat, arg);
  va_end(arg);
  // The finished message is appended and not formatted a second time, so a '%' that came from the
  // file stays as it is.
  throw FormatString("%s:%d: ", strSourceName.c_str(), (int)iLine) + str;
}

bool IsWorldFileFloat(DOUBLE d) {
  // NaN fails the comparison too, so true also means that d is a number.
  return std::fabs(d) <= std::numeric_limits<FLOAT>::max();
}

FLOAT ReadWorldFileFloat_t(const CTString &strSourceName, INDEX iLine, const CTString &strNumber,
                           const char *strWhat) {
  DOUBLE d = 0;
  if (!ScanWorldFileFloat(strNumber, d))
    WorldFileError_t(strSourceName, iLine, "expected %s, found %s", strWhat, strNumber.c_str());
  // Has to come before the cast, because converting a DOUBLE outside FLOAT's range is undefined.
  // 1e39 is refused here; a tiny value such as 1e-60 passes and becomes 0.
  if (!IsWorldFileFloat(d))
    WorldFileError_t(strSourceName, iLine, "number %s is too large", strNumber.c_str());
  return (FLOAT)d;
}

SQUAD ReadWorldFileInteger_t(const CTString &strSourceName, INDEX iLine, const CTString &strNumber,
                             SQUAD sqMin, SQUAD sqMax, const char *strWhat) {
  SQUAD sq = 0;
  if (!ScanWorldFileInteger(strNumber, sq))
    WorldFileError_t(strSourceName, iLine, "expected %s, found %s", strWhat, strNumber.c_str());
  // Both bounds are allowed values. Text that is no whole number, such as 1.5, has already been
  // reported above with a message of its own.
  if (sq < sqMin || sq > sqMax)
    WorldFileError_t(strSourceName, iLine, "number %s is out of range for %s", strNumber.c_str(), strWhat);
  return sq;
}

void LoadWorldText_t(CWorld &wo, const CTString &strText, const CTString &strSourceName) {
  // A failed load clears the world, so entities that were already there would be lost with the new
  // ones.
  if (!wo.wo_apenEntities.empty())
    ThrowF_t("%s: cannot load into a world that is not empty", strSourceName.c_str());
  CWorldFileReader wfr(strSourceName, Tokenize_t(strText, strSourceName));
  // Tokenizing and parsing come before the restore point on purpose: an error in them leaves the
  // world as it was, and there is nothing to restore.
  wfr.Parse_t();

  // Sections write into the world as they go (brushes, content types, player slots): a failure takes all of
  // it back.
  const CWorld::CRestorePoint rp(wo);
  try {
    wfr.Apply_t(wo);
  } catch (...) {
    rp.Restore(wo);
    // Passes the original exception on, with its type and message, once the world is back at its
    // restore point.
    throw;
  }
}

void LoadWorldFile_t(CWorld &wo, const CTFileName &fnmWorld) {
  CTString strText;
  {
    // The stream lives in its own block, so it is gone before parsing starts and before any
    // section handler runs.
    CTFileStream strm;
    strm.Open_t(fnmWorld);
    strText.str_String.resize((size_t)strm.GetStreamSize());
    strm.Read_t(strText.str_String.data(), (SLONG)strText.str_String.size());
  }
  LoadWorldText_t(wo, strText, fnmWorld);
  // Set only after the load has succeeded; when it throws, the world keeps its previous file name.
  wo.wo_fnmFileName = fnmWorld;
}
