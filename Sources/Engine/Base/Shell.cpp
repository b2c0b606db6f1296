/*
 * Keeps a table of named variables and functions, either bound to real C++ storage or held inside
 * the table, and runs short text statements against it. Text goes through Tokenize_t, Run cuts it
 * at semicolons, and RunStatement_t reads each piece through a CReader to call, assign or print.
 * Declarations share the tokenizer and reader but end in ParseDeclaration_t. Failures travel as
 * thrown CTString messages, which the entry points without the _t suffix turn into console or
 * warning text. A setting must be declared before its saved value is loaded, because loading
 * refuses undeclared names.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Shell.h>
#include <Engine/Base/Stream.h>
#include <Engine/Math/Functions.h>

#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <string_view>

static CShell _shDefault;
CShell *_pShell = &_shDefault;

// The engine's own settings, declared with the shell itself so that they are there before any library loads.
INDEX gfx_bRenderModels = 1;
// Statics of one source file are initialised from top to bottom, so this must stay below
// _shDefault and gfx_bRenderModels. The comma expression exists to run the declaration during that
// phase; DeclareSymbol reports errors instead of throwing, as an exception leaving a static
// initialiser would end the program.
static const bool _bEngineSymbolsDeclared =
    (_shDefault.DeclareSymbol("persistent user INDEX gfx_bRenderModels;", &gfx_bRenderModels), true);

// Bigger arrays are surely a typing error in a declaration.
static constexpr SQUAD ctMaxArrayElements = 1 << 16;

// A declared symbol lives at the address given by its declarer, while an undeclared one lives in
// the member matching its type. Such a held symbol has room for one value, so only element 0 may
// be used on it.
void *CShellSymbol::ValueAddress() {
  if (ss_bDeclared) return ss_pvBound;
  switch (ss_svtType) {
  case SVT_INDEX:
    return &ss_iHeld;
  case SVT_FLOAT:
    return &ss_fHeld;
  case SVT_STRING:
    return &ss_strHeld;
  default:
    return nullptr;
  }
}

// A literal of a statement or an argument of a call.
struct CShell::CValue {
  ShellValueType val_svt = SVT_VOID;
  INDEX val_i = 0;
  // For an INDEX value this is filled as well as val_i, so that the value can go into a FLOAT
  // variable or parameter without a conversion at that point.
  FLOAT val_f = 0.0f;
  CTString val_str;
};

namespace {

enum TokenKind { TK_NAME, TK_INTEGER, TK_FLOAT, TK_STRING, TK_PUNCT, TK_END };

struct CToken {
  TokenKind tk_kind = TK_END;
  std::string tk_str; // a name, a punctuation character or a string's contents
  SQUAD tk_i = 0;
  FLOAT tk_f = 0.0f;
  // Offsets into the tokenized text, end exclusive; Run uses them to quote the failing statement
  // in its report.
  size_t tk_iStart = 0;
  size_t tk_iEnd = 0;
};

// The cast matters: the cctype functions are undefined for negative values, which a plain char can
// hold for bytes above 127.
bool IsNameStart(char ch) {
  return std::isalpha((unsigned char)ch) || ch == '_';
}
bool IsNameChar(char ch) {
  return std::isalnum((unsigned char)ch) || ch == '_';
}

// Splits the whole text before anything is run, and throws at the first piece it cannot read. The
// result ends with a TK_END token even for empty text, and both CReader and Run rely on that to
// stop.
std::vector<CToken> Tokenize_t(const std::string &str) {
  std::vector<CToken> atk;
  size_t i = 0;
  const size_t ct = str.size();
  while (i < ct) {
    const char ch = str[i];
    if (std::isspace((unsigned char)ch)) {
      i++;
      continue;
    }
    // A comment runs to the end of its line. Slashes inside quotes do not get here, because the
    // text branch below consumes a quoted text as a whole.
    if (ch == '/' && i + 1 < ct && str[i + 1] == '/') {
      while (i < ct && str[i] != '\n')
        i++;
      continue;
    }
    CToken tk;
    tk.tk_iStart = i;
    if (IsNameStart(ch)) {
      while (i < ct && IsNameChar(str[i]))
        i++;
      tk.tk_kind = TK_NAME;
      tk.tk_str = str.substr(tk.tk_iStart, i - tk.tk_iStart);
    } else if (std::isdigit((unsigned char)ch) ||
               (ch == '.' && i + 1 < ct && std::isdigit((unsigned char)str[i + 1]))) {
      bool bFloat = false;
      while (i < ct && std::isdigit((unsigned char)str[i]))
        i++;
      if (i < ct && str[i] == '.') {
        bFloat = true;
        i++;
        while (i < ct && std::isdigit((unsigned char)str[i]))
          i++;
      }
      if (i < ct && (str[i] == 'e' || str[i] == 'E')) {
        bFloat = true;
        i++;
        if (i < ct && (str[i] == '+' || str[i] == '-')) i++;
        while (i < ct && std::isdigit((unsigned char)str[i]))
          i++;
      }
      // The f suffix is kept out of the range given to from_chars, which does not know it: for
      // \"1.5f\" the digits end after \"1.5\", while strNumber keeps all four characters for
      // messages.
      const size_t iNumberEnd = i;
      if (i < ct && (str[i] == 'f' || str[i] == 'F')) {
        bFloat = true;
        i++;
      }
      const std::string strNumber = str.substr(tk.tk_iStart, i - tk.tk_iStart);
      // A number running straight into a name is refused rather than split in two, so \"12abc\"
      // reports '12...'.
      if (i < ct && IsNameChar(str[i])) ThrowF_t("malformed number '%s...'", strNumber.c_str());
      const char *pchBegin = str.data() + tk.tk_iStart;
      const char *pchEnd = str.data() + iNumberEnd;
      tk.tk_str = strNumber;
      std::from_chars_result res;
      if (bFloat) {
        tk.tk_kind = TK_FLOAT;
        res = std::from_chars(pchBegin, pchEnd, tk.tk_f);
      } else {
        tk.tk_kind = TK_INTEGER;
        res = std::from_chars(pchBegin, pchEnd, tk.tk_i);
      }
      // Catches overflow as well as an incomplete exponent: for \"2e\" the parser stops after the
      // 2, short of pchEnd.
      if (res.ec != std::errc() || res.ptr != pchEnd) ThrowF_t("malformed number '%s'", strNumber.c_str());
    } else if (ch == '"') {
      i++;
      tk.tk_kind = TK_STRING;
      bool bClosed = false;
      while (i < ct) {
        char chIn = str[i++];
        if (chIn == '"') {
          bClosed = true;
          break;
        }
        // The escaped character is consumed here, so a quote after a backslash becomes part of the
        // text and does not close it.
        if (chIn == '\\' && i < ct) {
          const char chEscaped = str[i++];
          switch (chEscaped) {
          case 'n':
            chIn = '\n';
            break;
          case 't':
            chIn = '\t';
            break;
          case 'r':
            chIn = '\r';
            break;
          case 'x':
            // \xNN, as control bytes are written; without two hex digits the x stands for itself.
            if (i + 1 < ct && std::isxdigit((unsigned char)str[i]) &&
                std::isxdigit((unsigned char)str[i + 1])) {
              auto Digit = [](char chDigit) {
                return std::isdigit((unsigned char)chDigit) ? chDigit - '0'
                                                            : std::tolower((unsigned char)chDigit) - 'a' + 10;
              };
              // The two hex digits make one byte: \"\\x41\" gives 4 * 16 + 1 = 65, the letter A.
              chIn = (char)(Digit(str[i]) * 16 + Digit(str[i + 1]));
              i += 2;
            } else {
              chIn = 'x';
            }
            break;
          default:
            // A quote or backslash stands for itself, and any escape letter not listed above just
            // loses its backslash.
            chIn = chEscaped;
            break;
          }
        }
        tk.tk_str += chIn;
      }
      if (!bClosed) ThrowF_t("unterminated text");
    } else if (std::string_view("()[]=,;+-*").find(ch) != std::string_view::npos) {
      // Signs are tokens of their own and not part of a number. That lets \"30-1\" reach
      // SizeExpression_t as three tokens, while Value_t joins a leading sign to its number.
      i++;
      tk.tk_kind = TK_PUNCT;
      tk.tk_str = std::string(1, ch);
    } else {
      ThrowF_t("unexpected character '%c'", std::isprint((unsigned char)ch) ? ch : '?');
    }
    tk.tk_iEnd = i;
    atk.push_back(std::move(tk));
  }
  // The closing token is what CReader hands out once its range is used up, so it has to stay last
  // in the vector.
  CToken tkEnd;
  tkEnd.tk_iStart = tkEnd.tk_iEnd = ct;
  atk.push_back(tkEnd);
  return atk;
}

const char *TypeName(ShellValueType svt) {
  switch (svt) {
  case SVT_INDEX:
    return "INDEX";
  case SVT_FLOAT:
    return "FLOAT";
  case SVT_STRING:
    return "CTString";
  default:
    return "void";
  }
}

// The shortest text that reads back as the same float.
CTString FloatText(FLOAT f) {
  // A whole number comes out without a point, 2.0f as \"2\", and is read back as an integer token.
  // Value_t sets val_f for integers too, so such text can still be stored into a FLOAT.
  std::array<char, 32> ach;
  const std::to_chars_result res = std::to_chars(ach.data(), ach.data() + ach.size(), f);
  return CTString(std::string_view(ach.data(), (size_t)(res.ptr - ach.data())));
}

// The reverse of the escape handling in Tokenize_t; the two must change together. Line breaks have
// to be escaped because LoadPersistentSymbols reads line by line, and a raw one would cut a saved
// text in half.
CTString QuotedText(const CTString &str) {
  CTString strQuoted = "\"";
  for (char ch : str.str_String) {
    switch (ch) {
    case '"':
      strQuoted += "\\\"";
      break;
    case '\\':
      strQuoted += "\\\\";
      break;
    case '\n':
      strQuoted += "\\n";
      break;
    case '\t':
      strQuoted += "\\t";
      break;
    case '\r':
      strQuoted += "\\r";
      break;
    default:
      // Other control bytes (a NUL would end a message that shows the text) as \xNN.
      strQuoted += PrintableText(CTString(std::string(1, ch)));
      break;
    }
  }
  return strQuoted + "\"";
}

// The element is not range-checked here, so callers must do it first. Quoted text is for printing
// and saving, where it must read as a literal; GetString asks for the bare contents.
CTString ElementText(const CShellSymbol &sym, INDEX iElement, bool bQuoted) {
  const void *pv = sym.ValueAddress();
  switch (sym.ss_svtType) {
  case SVT_INDEX:
    return FormatString("%d", static_cast<const INDEX *>(pv)[iElement]);
  case SVT_FLOAT:
    return FloatText(static_cast<const FLOAT *>(pv)[iElement]);
  case SVT_STRING: {
    const CTString &str = static_cast<const CTString *>(pv)[iElement];
    return bQuoted ? QuotedText(str) : str;
  }
  default:
    return CTString();
  }
}

// The braces are for display. Tokenize_t does not accept them, which is why saving writes an array
// element by element instead of using this text.
CTString ValueText(const CShellSymbol &sym) {
  if (sym.ss_bFunction) return CTString();
  if (!sym.IsArray()) return ElementText(sym, 0, true);
  CTString str = "{";
  for (INDEX i = 0; i < sym.ss_ctElements; i++) {
    if (i > 0) str += ", ";
    str += ElementText(sym, i, true);
  }
  return str + "}";
}

// A function shows its parameter types, as in \"INDEX(FLOAT, INDEX)\", or \"void(void)\" when it
// takes none. An array shows its element type alone; GetSymbols passes the size separately.
CTString TypeText(const CShellSymbol &sym) {
  CTString str = TypeName(sym.ss_svtType);
  if (!sym.ss_bFunction) return str;
  str += "(";
  if (sym.ss_asvtArguments.empty()) str += "void";
  for (size_t i = 0; i < sym.ss_asvtArguments.size(); i++) {
    if (i > 0) str += ", ";
    str += TypeName(sym.ss_asvtArguments[i]);
  }
  return str + ")";
}

// "name[3]" -> "name", 3; a plain name gives -1. False for text that is neither.
bool SplitName(const CTString &strName, CTString &strBase, INDEX &iElement) {
  const std::string &str = strName.str_String;
  const size_t iBracket = str.find('[');
  if (iBracket == std::string::npos) {
    strBase = strName;
    iElement = -1;
    return true;
  }
  if (str.back() != ']') return false;
  const char *pchBegin = str.data() + iBracket + 1;
  const char *pchEnd = str.data() + str.size() - 1;
  const std::from_chars_result res = std::from_chars(pchBegin, pchEnd, iElement);
  // The number must fill the brackets exactly. \"a[]\", \"a[ 3]\", \"a[-1]\", \"a[1][2]\" and an
  // index too big for INDEX all fail here.
  if (res.ec != std::errc() || res.ptr != pchEnd || iElement < 0) return false;
  strBase = CTString(str.substr(0, iBracket));
  return true;
}

} // namespace

// Reads the tokens of one statement or declaration.
class CShell::CReader {
public:
  // The range excludes iEnd. Run passes the position of the semicolon, so a statement ends just
  // before it, while ParseDeclaration_t passes all tokens and demands the semicolon itself. The
  // vector is held by reference and must outlive the reader.
  CReader(const std::vector<CToken> &atk, size_t iBegin, size_t iEnd)
      : rd_atk(atk), rd_i(iBegin), rd_iEnd(iEnd) {}

  bool AtEnd() const { return rd_i >= rd_iEnd || rd_atk[rd_i].tk_kind == TK_END; }
  // Past the range this gives the vector's closing token and not the next statement's first one,
  // so a missing part is reported as \"end of text\".
  const CToken &Peek() const { return AtEnd() ? rd_atk.back() : rd_atk[rd_i]; }
  const CToken &Next() { return AtEnd() ? rd_atk.back() : rd_atk[rd_i++]; }
  bool IsPunct(char ch) const { return Peek().tk_kind == TK_PUNCT && Peek().tk_str[0] == ch; }
  bool IsName(const char *strName) const { return Peek().tk_kind == TK_NAME && Peek().tk_str == strName; }
  bool AcceptPunct(char ch) {
    if (!IsPunct(ch)) return false;
    rd_i++;
    return true;
  }
  void ExpectPunct_t(char ch) {
    if (!AcceptPunct(ch)) ThrowF_t("expected '%c' but found %s", ch, Describe(Peek()).c_str());
  }
  CTString ExpectName_t(const char *strWhat) {
    if (Peek().tk_kind != TK_NAME) ThrowF_t("expected %s but found %s", strWhat, Describe(Peek()).c_str());
    return CTString(Next().tk_str);
  }
  void ExpectEnd_t() {
    if (!AtEnd()) ThrowF_t("unexpected %s", Describe(Peek()).c_str());
  }

  static CTString Describe(const CToken &tk) {
    switch (tk.tk_kind) {
    case TK_END:
      return "end of text";
    case TK_STRING:
      return "text " + QuotedText(tk.tk_str);
    default:
      return "'" + CTString(tk.tk_str) + "'";
    }
  }

  // A literal: an optionally signed number or a quoted text.
  CValue Value_t() {
    CValue val;
    bool bNegative = false;
    bool bSigned = false;
    if (IsPunct('-') || IsPunct('+')) {
      bNegative = Next().tk_str[0] == '-';
      bSigned = true;
    }
    const CToken &tk = Next();
    if (tk.tk_kind == TK_INTEGER) {
      // The sign is applied in the wider type before the range check, which lets \"-2147483648\"
      // through although 2147483648 alone is too big for INDEX.
      const SQUAD llValue = bNegative ? -tk.tk_i : tk.tk_i;
      if (llValue < INT_MIN || llValue > INT_MAX) ThrowF_t("number %lld is out of range", (long long)llValue);
      val.val_svt = SVT_INDEX;
      val.val_i = (INDEX)llValue;
      val.val_f = (FLOAT)llValue;
    } else if (tk.tk_kind == TK_FLOAT) {
      val.val_svt = SVT_FLOAT;
      val.val_f = bNegative ? -tk.tk_f : tk.tk_f;
    } else if (tk.tk_kind == TK_STRING && !bSigned) {
      // A signed text such as -\"a\" misses this branch because of bSigned and ends in the error
      // below.
      val.val_svt = SVT_STRING;
      val.val_str = tk.tk_str;
    } else {
      ThrowF_t("expected a value but found %s", Describe(tk).c_str());
    }
    return val;
  }

  // Array sizes are sums and products of integers, "30+1" or "2*8".
  SQUAD SizeTerm_t() {
    SQUAD llValue = IntegerLiteral_t();
    while (AcceptPunct('*')) {
      llValue *= IntegerLiteral_t();
      // Checking after every factor keeps the product from overflowing: both operands are at most
      // 65536 in size, so one multiplication reaches 2^32 at most before it is refused.
      CheckSize_t(llValue);
    }
    return llValue;
  }
  // Products bind tighter than sums and sums run from left to right: \"2+3*4\" gives 14 and
  // \"10-2-3\" gives 5. The result may be zero or negative, which the caller has to reject.
  SQUAD SizeExpression_t() {
    SQUAD llValue = SizeTerm_t();
    while (IsPunct('+') || IsPunct('-')) {
      const bool bAdd = Next().tk_str[0] == '+';
      llValue += bAdd ? SizeTerm_t() : -SizeTerm_t();
      CheckSize_t(llValue);
    }
    return llValue;
  }

private:
  SQUAD IntegerLiteral_t() {
    const CToken &tk = Next();
    if (tk.tk_kind != TK_INTEGER) ThrowF_t("expected a whole number but found %s", Describe(tk).c_str());
    CheckSize_t(tk.tk_i);
    return tk.tk_i;
  }
  // Applies to literals and intermediate results alike, so \"65536+1-1\" is refused although it
  // would end within the limit.
  static void CheckSize_t(SQUAD llValue) {
    if (llValue > ctMaxArrayElements || llValue < -ctMaxArrayElements) ThrowF_t("array size is too large");
  }

  const std::vector<CToken> &rd_atk;
  size_t rd_i;
  size_t rd_iEnd;
};

namespace {

// Names are case-sensitive. void is accepted here, and the caller decides whether it makes sense
// in that place.
ShellValueType TypeFromName_t(const CTString &strType) {
  if (strType == "INDEX") return SVT_INDEX;
  if (strType == "FLOAT") return SVT_FLOAT;
  if (strType == "CTString") return SVT_STRING;
  if (strType == "void") return SVT_VOID;
  ThrowF_t("unknown type '%s'", strType.c_str());
}

// A declaration, parsed into the symbol it declares (not yet bound).
CShellSymbol ParseDeclaration_t(const CTString &strDeclaration) {
  const std::vector<CToken> atk = Tokenize_t(strDeclaration.str_String);
  CShell::CReader rd(atk, 0, atk.size());
  CShellSymbol sym;
  // Qualifiers may come in any order and may repeat, since each just sets a bit. \"persistent user
  // FLOAT a[2*8];\" collects two flags here, then the type FLOAT, the name a and 16 elements
  // below.
  for (;;) {
    if (rd.IsName("persistent")) {
      sym.ss_ulFlags |= SSF_PERSISTENT;
    } else if (rd.IsName("user")) {
      sym.ss_ulFlags |= SSF_USER;
    } else if (rd.IsName("const")) {
      sym.ss_ulFlags |= SSF_CONST;
    } else {
      break;
    }
    rd.Next();
  }
  sym.ss_svtType = TypeFromName_t(rd.ExpectName_t("a type"));
  sym.ss_strName = rd.ExpectName_t("a name");
  if (rd.AcceptPunct('(')) {
    sym.ss_bFunction = true;
    // Call_t can only receive INDEX, FLOAT or nothing from a function, so other result types are
    // stopped at declaration.
    if (sym.ss_svtType == SVT_STRING) ThrowF_t("a function cannot return CTString");
    if (sym.ss_ulFlags & (SSF_PERSISTENT | SSF_CONST)) ThrowF_t("a function cannot be persistent or const");
    if (rd.IsName("void")) {
      rd.Next();
    } else if (!rd.IsPunct(')')) {
      do {
        const ShellValueType svt = TypeFromName_t(rd.ExpectName_t("an argument type"));
        // CallShape builds its function types from these two alone.
        if (svt != SVT_INDEX && svt != SVT_FLOAT) ThrowF_t("arguments can only be INDEX or FLOAT");
        sym.ss_asvtArguments.push_back(svt);
        // An argument may be named, as in a prototype.
        if (rd.Peek().tk_kind == TK_NAME) rd.Next();
      } while (rd.AcceptPunct(','));
    }
    rd.ExpectPunct_t(')');
    // CallShape stops adding parameters at this count, so a longer list must not get into the
    // table.
    if (sym.ss_asvtArguments.size() > SHELL_MAX_ARGUMENTS) {
      ThrowF_t("a function can take at most %d arguments", SHELL_MAX_ARGUMENTS);
    }
  } else {
    if (sym.ss_svtType == SVT_VOID) ThrowF_t("a variable cannot be void");
    if (rd.AcceptPunct('[')) {
      const SQUAD llSize = rd.SizeExpression_t();
      if (llSize <= 0) ThrowF_t("array size %lld is not positive", (long long)llSize);
      sym.ss_ctElements = (INDEX)llSize;
      rd.ExpectPunct_t(']');
    }
  }
  rd.ExpectPunct_t(';');
  // One string declares exactly one symbol; anything after the semicolon is an error.
  rd.ExpectEnd_t();
  return sym;
}

// Flags are left out on purpose of the comparison: a repeated declaration may change them, but not
// the type, size or parameters.
bool SameShape(const CShellSymbol &symA, const CShellSymbol &symB) {
  return symA.ss_svtType == symB.ss_svtType && symA.ss_bFunction == symB.ss_bFunction &&
         symA.ss_ctElements == symB.ss_ctElements && symA.ss_asvtArguments == symB.ss_asvtArguments;
}

// Writes straight to the variable's storage, so the caller must have checked the element. Types
// are checked before the write, and a refused value leaves the variable as it was.
void StoreElement_t(CShellSymbol &sym, INDEX iElement, const CShell::CValue &val) {
  void *pv = sym.ValueAddress();
  switch (sym.ss_svtType) {
  case SVT_INDEX:
    // A fraction would be lost silently; a whole number stored as FLOAT is fine the other way round.
    if (val.val_svt != SVT_INDEX) {
      ThrowF_t("'%s' is INDEX and cannot take %s", sym.ss_strName.c_str(), TypeName(val.val_svt));
    }
    static_cast<INDEX *>(pv)[iElement] = val.val_i;
    break;
  case SVT_FLOAT:
    if (val.val_svt == SVT_STRING) ThrowF_t("'%s' is FLOAT and cannot take CTString", sym.ss_strName.c_str());
    static_cast<FLOAT *>(pv)[iElement] = val.val_f;
    break;
  case SVT_STRING:
    if (val.val_svt != SVT_STRING) {
      ThrowF_t("'%s' is CTString and cannot take %s", sym.ss_strName.c_str(), TypeName(val.val_svt));
    }
    static_cast<CTString *>(pv)[iElement] = val.val_str;
    break;
  default:
    break;
  }
}

// An INDEX fills val_f too, so it can be stored into or read as a FLOAT. A FLOAT leaves val_i at
// 0, and GetINDEX therefore converts val_f itself. The element must already be in range.
CShell::CValue ElementValue(const CShellSymbol &sym, INDEX iElement) {
  CShell::CValue val;
  val.val_svt = sym.ss_svtType;
  const void *pv = sym.ValueAddress();
  switch (sym.ss_svtType) {
  case SVT_INDEX:
    val.val_i = static_cast<const INDEX *>(pv)[iElement];
    val.val_f = (FLOAT)val.val_i;
    break;
  case SVT_FLOAT:
    val.val_f = static_cast<const FLOAT *>(pv)[iElement];
    break;
  case SVT_STRING:
    val.val_str = static_cast<const CTString *>(pv)[iElement];
    break;
  default:
    break;
  }
  return val;
}

// Calls through the declared shape: each argument's type picks the next parameter type, so every
// combination of INDEX and FLOAT up to the maximum count is instantiated once, from this one template.
template <class Result, class... Args>
Result CallShape(void *pvFunction, const std::vector<CShell::CValue> &aval, Args... args) {
  constexpr size_t iNext = sizeof...(Args);
  // For the values INDEX 3 and FLOAT 0.5 the recursion goes from no arguments to (3) to (3, 0.5f),
  // then calls through Result (*)(INDEX, FLOAT). Nothing can compare that type with the real
  // function, so the declaration must match it exactly; calling through a wrong type is undefined
  // behaviour.
  if (iNext == aval.size()) return reinterpret_cast<Result (*)(Args...)>(pvFunction)(args...);
  // Must be a compile-time test, or the template would instantiate itself with ever longer
  // argument lists.
  if constexpr (iNext < SHELL_MAX_ARGUMENTS) {
    if (aval[iNext].val_svt == SVT_INDEX)
      return CallShape<Result>(pvFunction, aval, args..., aval[iNext].val_i);
    return CallShape<Result>(pvFunction, aval, args..., aval[iNext].val_f);
  } else {
    return Result();
  }
}

} // namespace

CShellSymbol *CShell::Find(const CTString &strName) {
  auto it = sh_mapSymbols.find(strName);
  return it == sh_mapSymbols.end() ? nullptr : &it->second;
}

const CShellSymbol *CShell::Find(const CTString &strName) const {
  auto it = sh_mapSymbols.find(strName);
  return it == sh_mapSymbols.end() ? nullptr : &it->second;
}

bool CShell::HasSymbol(const CTString &strName) const {
  return Find(strName) != nullptr;
}

// operator[] creates a missing entry, and the empty name marks it as new. An existing entry keeps
// its type, so after x = 1 the statement x = 1.5 is refused by StoreElement_t.
CShellSymbol &CShell::Hold(const CTString &strName, ShellValueType svt) {
  CShellSymbol &sym = sh_mapSymbols[strName];
  if (sym.ss_strName.IsEmpty()) {
    sym.ss_strName = strName;
    sym.ss_svtType = svt;
  }
  return sym;
}

// Parsing and the address check come before the table is touched, so a bad declaration leaves it
// unchanged. The address is not copied from: it must stay valid for as long as the symbol is in
// use.
void CShell::DeclareSymbol_t(const CTString &strDeclaration, void *pvValue) {
  try {
    CShellSymbol symNew = ParseDeclaration_t(strDeclaration);
    if (pvValue == nullptr) ThrowF_t("no address to bind");
    symNew.ss_bDeclared = true;
    symNew.ss_pvBound = pvValue;
    CShellSymbol *psymOld = Find(symNew.ss_strName);
    if (psymOld != nullptr && psymOld->ss_bDeclared) {
      // A library loaded again binds its new addresses; the type must not change under other users.
      if (!SameShape(*psymOld, symNew)) {
        ThrowF_t("'%s' is already declared as %s", symNew.ss_strName.c_str(), TypeText(*psymOld).c_str());
      }
      // Updated in place, so pointers to this entry stay valid.
      psymOld->ss_pvBound = pvValue;
      psymOld->ss_ulFlags = symNew.ss_ulFlags;
      return;
    }
    if (psymOld != nullptr) {
      // The engine held a value before the library declared the name (set by the game, or loaded):
      // the library's variable takes it over, when the types allow.
      const CValue valHeld = ElementValue(*psymOld, 0);
      // A held symbol is a single value, so there is nothing sensible to hand to an array or a
      // function.
      if (!symNew.ss_bFunction && !symNew.IsArray()) {
        try {
          // symNew is already marked as declared and bound, so this writes into the library's own
          // variable. With x held as INDEX 3, declaring \"FLOAT x;\" sets that variable to 3.0.
          StoreElement_t(symNew, 0, valHeld);
        } catch (const CTString &) {
          // An engine-held value of another type is not carried over: the library's default stays.
        }
      }
    }
    // Replaces a held entry, if there was one; from here on reads and writes go to the bound
    // variable.
    sh_mapSymbols[symNew.ss_strName] = std::move(symNew);
  } catch (const CTString &strError) {
    ThrowF_t("Cannot declare symbol: %s (%s)", strDeclaration.c_str(), strError.c_str());
  }
}

void CShell::DeclareSymbol(const CTString &strDeclaration, void *pvValue) {
  try {
    DeclareSymbol_t(strDeclaration, pvValue);
  } catch (const CTString &strError) {
    WarningMessage("%s", strError.c_str());
  }
}

// An element of -1 means none was given, which leaves room for an index inside the name, as in
// \"a[2]\".
INDEX CShell::GetINDEX(const CTString &strName) const {
  return GetINDEX(strName, -1);
}
FLOAT CShell::GetFLOAT(const CTString &strName) const {
  return GetFLOAT(strName, -1);
}
CTString CShell::GetString(const CTString &strName) const {
  return GetString(strName, -1);
}

// The symbol and element a lookup names, or none.
static const CShellSymbol *Resolve(const std::map<CTString, CShellSymbol> &mapSymbols,
                                   const CTString &strName, INDEX &iElement) {
  CTString strBase;
  INDEX iInName = -1;
  if (!SplitName(strName, strBase, iInName)) return nullptr;
  // An explicit element wins over one in the name: \"a[2]\" with element 5 reads element 5. With
  // neither, element 0 is used.
  if (iElement < 0) iElement = iInName;
  auto it = mapSymbols.find(strBase);
  if (it == mapSymbols.end() || it->second.ss_bFunction) return nullptr;
  if (iElement < 0) iElement = 0;
  // ElementText and ElementValue do not check the range, so this test protects every getter. The
  // getters answer a failed lookup with 0 or an empty text and no message.
  if (iElement >= it->second.ElementCount()) return nullptr;
  return &it->second;
}

INDEX CShell::GetINDEX(const CTString &strName, INDEX iElement) const {
  const CShellSymbol *psym = Resolve(sh_mapSymbols, strName, iElement);
  if (psym == nullptr) return 0;
  const CValue val = ElementValue(*psym, iElement);
  // A FLOAT asked for as a whole number is converted only now, and checked: it may hold anything.
  return val.val_svt == SVT_FLOAT ? ClampedCast<INDEX>(val.val_f) : val.val_i;
}

// A text variable reads as 0, because ElementValue leaves val_f at its default for it.
FLOAT CShell::GetFLOAT(const CTString &strName, INDEX iElement) const {
  const CShellSymbol *psym = Resolve(sh_mapSymbols, strName, iElement);
  return psym == nullptr ? 0.0f : ElementValue(*psym, iElement).val_f;
}

CTString CShell::GetString(const CTString &strName, INDEX iElement) const {
  const CShellSymbol *psym = Resolve(sh_mapSymbols, strName, iElement);
  return psym == nullptr ? CTString() : ElementText(*psym, iElement, false);
}

void CShell::Set(const CTString &strName, INDEX iElement, const CValue &val) {
  try {
    CTString strBase;
    INDEX iInName = -1;
    if (!SplitName(strName, strBase, iInName)) ThrowF_t("malformed name");
    if (iElement < 0) iElement = iInName;
    const CShellSymbol *psym = Find(strBase);
    // Engine code may name an array without an element and gets the first one. A typed statement
    // does not pass through here, so Assign_t insists on an element there.
    if (psym != nullptr && psym->IsArray() && iElement < 0) iElement = 0;
    // Passing false for bByUser lets the engine write symbols that are const to the user.
    Assign_t(strBase, iElement, val, false);
  } catch (const CTString &strError) {
    CPrintF("Cannot set '%s': %s\n", strName.c_str(), strError.c_str());
  }
}

void CShell::SetINDEX(const CTString &strName, INDEX iValue) {
  SetINDEX(strName, -1, iValue);
}
void CShell::SetFLOAT(const CTString &strName, FLOAT fValue) {
  SetFLOAT(strName, -1, fValue);
}
void CShell::SetString(const CTString &strName, const CTString &strValue) {
  SetString(strName, -1, strValue);
}

void CShell::SetINDEX(const CTString &strName, INDEX iElement, INDEX iValue) {
  CValue val;
  val.val_svt = SVT_INDEX;
  val.val_i = iValue;
  val.val_f = (FLOAT)iValue;
  Set(strName, iElement, val);
}

void CShell::SetFLOAT(const CTString &strName, INDEX iElement, FLOAT fValue) {
  // The symbol is looked up before the value is built, since its type decides which kind of value
  // to make. An unknown name stays FLOAT and will be held as such.
  CTString strBase;
  INDEX iInName = -1;
  const CShellSymbol *psym = SplitName(strName, strBase, iInName) ? Find(strBase) : nullptr;
  CValue val;
  val.val_svt = SVT_FLOAT;
  val.val_f = fValue;
  // The engine setting an INDEX through SetFLOAT means the number, not a type error.
  if (psym != nullptr && psym->ss_svtType == SVT_INDEX) {
    val.val_svt = SVT_INDEX;
    val.val_i = ClampedCast<INDEX>(fValue);
  }
  Set(strName, iElement, val);
}

void CShell::SetString(const CTString &strName, INDEX iElement, const CTString &strValue) {
  CValue val;
  val.val_svt = SVT_STRING;
  val.val_str = strValue;
  Set(strName, iElement, val);
}

// Shared by the engine's setters, typed statements and loading. An iElement below 0 means none was
// named. All checks precede the store, so a refused assignment does not alter an existing
// variable.
void CShell::Assign_t(const CTString &strName, INDEX iElement, const CValue &val, bool bByUser) {
  CShellSymbol *psym = Find(strName);
  if (psym == nullptr) {
    // Held symbols have a single value, so an unknown name cannot be created through an index.
    if (iElement >= 0) ThrowF_t("unknown array '%s'", strName.c_str());
    // The game's own variables are not declared by the library; the engine keeps them.
    psym = &Hold(strName, val.val_svt);
  }
  if (psym->ss_bFunction) ThrowF_t("'%s' is a function", strName.c_str());
  // Loading also passes false for bByUser, so a symbol that is both const and persistent can still
  // be restored from file.
  if (bByUser && (psym->ss_ulFlags & SSF_CONST)) ThrowF_t("'%s' is read-only", strName.c_str());
  if (iElement >= 0 && !psym->IsArray()) ThrowF_t("'%s' is not an array", strName.c_str());
  if (iElement < 0 && psym->IsArray()) ThrowF_t("'%s' is an array; name an element", strName.c_str());
  if (iElement >= psym->ss_ctElements && psym->IsArray()) {
    ThrowF_t("index %d is outside '%s[%d]'", iElement, strName.c_str(), psym->ss_ctElements);
  }
  StoreElement_t(*psym, iElement < 0 ? 0 : iElement, val);
}

void CShell::Print_t(const CTString &strName, INDEX iElement) const {
  const CShellSymbol *psym = Find(strName);
  if (psym == nullptr) ThrowF_t("unknown symbol '%s'", strName.c_str());
  if (psym->ss_bFunction) {
    CPrintF("%s is a function: %s\n", strName.c_str(), TypeText(*psym).c_str());
    return;
  }
  if (iElement < 0) {
    CPrintF("%s = %s\n", strName.c_str(), ValueText(*psym).c_str());
    return;
  }
  if (!psym->IsArray()) ThrowF_t("'%s' is not an array", strName.c_str());
  // ElementText does not check the index, so it is checked before the call.
  if (iElement >= psym->ss_ctElements) {
    ThrowF_t("index %d is outside '%s[%d]'", iElement, strName.c_str(), psym->ss_ctElements);
  }
  CPrintF("%s[%d] = %s\n", strName.c_str(), iElement, ElementText(*psym, iElement, true).c_str());
}

void CShell::Call_t(const CTString &strName, const std::vector<CValue> &aval) const {
  const CShellSymbol *psym = Find(strName);
  if (psym == nullptr) ThrowF_t("unknown function '%s'", strName.c_str());
  if (!psym->ss_bFunction) ThrowF_t("'%s' is not a function", strName.c_str());
  if (aval.size() != psym->ss_asvtArguments.size()) {
    ThrowF_t("'%s' takes %d arguments, not %d", strName.c_str(), (int)psym->ss_asvtArguments.size(),
             (int)aval.size());
  }
  std::vector<CValue> avalArguments;
  for (size_t i = 0; i < aval.size(); i++) {
    const ShellValueType svt = psym->ss_asvtArguments[i];
    // A whole number may go to a FLOAT parameter, but 1.5 to an INDEX one is refused, as a
    // fraction would be lost. Text fits neither.
    if (aval[i].val_svt == SVT_STRING || (svt == SVT_INDEX && aval[i].val_svt != SVT_INDEX)) {
      ThrowF_t("argument %d of '%s' must be %s", (int)i + 1, strName.c_str(), TypeName(svt));
    }
    CValue val = aval[i];
    // Changing the type is enough to convert INDEX to FLOAT, because val_f is already filled;
    // CallShape reads this field to choose both the parameter type and the value passed.
    val.val_svt = svt;
    avalArguments.push_back(val);
  }
  switch (psym->ss_svtType) {
  case SVT_INDEX:
    CPrintF("%d\n", CallShape<INDEX>(psym->ss_pvBound, avalArguments));
    break;
  case SVT_FLOAT:
    CPrintF("%s\n", FloatText(CallShape<FLOAT>(psym->ss_pvBound, avalArguments)).c_str());
    break;
  default:
    CallShape<void>(psym->ss_pvBound, avalArguments);
    break;
  }
}

// A statement is a call \"f(1, 2)\", an assignment \"a[1] = 2\" or a bare name, which prints its
// value. While loading, only assignments are accepted, so a settings file cannot call functions.
void CShell::RunStatement_t(CReader &rd, bool bLoading) {
  const CTString strName = rd.ExpectName_t("a name");
  if (!bLoading && rd.AcceptPunct('(')) {
    std::vector<CValue> aval;
    if (!rd.IsPunct(')')) {
      do {
        aval.push_back(rd.Value_t());
      } while (rd.AcceptPunct(','));
    }
    rd.ExpectPunct_t(')');
    // Checked before the call, so that \"f(1) 2\" fails without having run f.
    rd.ExpectEnd_t();
    Call_t(strName, aval);
    return;
  }
  INDEX iElement = -1;
  if (rd.AcceptPunct('[')) {
    const CValue valIndex = rd.Value_t();
    if (valIndex.val_svt != SVT_INDEX || valIndex.val_i < 0)
      ThrowF_t("an index must be a whole number from 0");
    iElement = valIndex.val_i;
    rd.ExpectPunct_t(']');
  }
  if (rd.AcceptPunct('=')) {
    const CValue val = rd.Value_t();
    rd.ExpectEnd_t();
    if (bLoading) {
      const CShellSymbol *psym = Find(strName);
      // Without this test Assign_t would create a held symbol for any unknown name in the file.
      if (psym == nullptr || !psym->ss_bDeclared) ThrowF_t("unknown symbol '%s'", strName.c_str());
      if (!(psym->ss_ulFlags & SSF_PERSISTENT)) ThrowF_t("'%s' is not persistent", strName.c_str());
    }
    Assign_t(strName, iElement, val, !bLoading);
    return;
  }
  if (bLoading) ThrowF_t("expected '=' but found %s", CReader::Describe(rd.Peek()).c_str());
  rd.ExpectEnd_t();
  Print_t(strName, iElement);
}

// Reports errors through fnReport and goes on with the next statement. In \"a = 1; b =; c = 2\"
// both a and c are set, and \"b =\" is reported as lacking a value. Text that cannot be tokenized
// is reported whole, and none of it runs.
void CShell::Run(const CTString &strText, bool bLoading,
                 const std::function<void(const CTString &)> &fnReport) {
  std::vector<CToken> atk;
  try {
    atk = Tokenize_t(strText.str_String);
  } catch (const CTString &strError) {
    fnReport(FormatString("\"%s\": %s", strText.c_str(), strError.c_str()));
    return;
  }
  size_t iBegin = 0;
  while (atk[iBegin].tk_kind != TK_END) {
    size_t iEnd = iBegin;
    // The kind is compared as well as the character, since a quoted text may consist of a single
    // semicolon.
    while (atk[iEnd].tk_kind != TK_END && !(atk[iEnd].tk_kind == TK_PUNCT && atk[iEnd].tk_str == ";"))
      iEnd++;
    // Empty statements, as in \";;\", are skipped; the report below also needs at least one token
    // before iEnd.
    if (iEnd > iBegin) {
      try {
        CReader rd(atk, iBegin, iEnd);
        RunStatement_t(rd, bLoading);
      } catch (const CTString &strError) {
        const size_t iTextEnd = atk[iEnd - 1].tk_iEnd;
        const CTString strStatement(
            strText.str_String.substr(atk[iBegin].tk_iStart, iTextEnd - atk[iBegin].tk_iStart));
        fnReport(FormatString("\"%s\": %s", strStatement.c_str(), strError.c_str()));
      }
    }
    // The closing token is not stepped over, so a last statement without a semicolon still ends
    // the loop inside the vector.
    iBegin = atk[iEnd].tk_kind == TK_END ? iEnd : iEnd + 1;
  }
}

void CShell::Execute(const CTString &strCommand) {
  // Recorded before running, so failed commands are in the list too.
  sh_astrExecuted.push_back(strCommand);
  Run(strCommand, false, [](const CTString &strError) { CPrintF("Shell error: %s\n", strError.c_str()); });
}

std::vector<CShellSymbolInfo> CShell::GetSymbols() const {
  std::vector<CShellSymbolInfo> assi;
  for (const auto &[strName, sym] : sh_mapSymbols) {
    CShellSymbolInfo ssi;
    ssi.ssi_strName = strName;
    ssi.ssi_strType = TypeText(sym);
    ssi.ssi_ulFlags = sym.ss_ulFlags;
    ssi.ssi_ctArray = sym.ss_ctElements;
    ssi.ssi_bFunction = sym.ss_bFunction;
    ssi.ssi_bDeclared = sym.ss_bDeclared;
    ssi.ssi_strValue = ValueText(sym);
    assi.push_back(std::move(ssi));
  }
  return assi;
}

void CShell::SavePersistentSymbols_t(CTStream &strm) const {
  for (const auto &[strName, sym] : sh_mapSymbols) {
    // Held values are left out because loading would refuse an undeclared name.
    if (!sym.ss_bDeclared || sym.ss_bFunction || !(sym.ss_ulFlags & SSF_PERSISTENT)) continue;
    if (!sym.IsArray()) {
      strm.FPrintF_t("%s = %s;\n", strName.c_str(), ElementText(sym, 0, true).c_str());
      continue;
    }
    // One assignment per element and line, the form RunStatement_t reads back, for example \"a[0]
    // = 1;\".
    for (INDEX i = 0; i < sym.ss_ctElements; i++) {
      strm.FPrintF_t("%s[%d] = %s;\n", strName.c_str(), i, ElementText(sym, i, true).c_str());
    }
  }
}

void CShell::LoadPersistentSymbols(CTStream &strm) {
  try {
    while (!strm.AtEOF()) {
      CTString strLine;
      strm.GetLine_t(strLine);
      const INDEX iLine = strm.GetLineNumber();
      // Each line is run by itself, so a statement cannot span two lines. A bad one gives a
      // warning with its place and the following lines still load; a failure while reading the
      // stream ends the loop, and values already assigned stay.
      Run(strLine, true, [&](const CTString &strError) {
        WarningMessage("%s(%d): %s", strm.GetDescription().c_str(), iLine, strError.c_str());
      });
    }
  } catch (const CTString &strError) {
    WarningMessage("Cannot load persistent symbols: %s", strError.c_str());
  }
}

void CShell::SavePersistentSymbols(const CTFileName &fnm) const {
  // The text is built in memory first, so an error while writing it out returns before the file is
  // handed to SaveStringVar.
  CTMemoryStream strm;
  try {
    SavePersistentSymbols_t(strm);
  } catch (const CTString &strError) {
    CPrintF("Cannot save persistent symbols to \"%s\": %s\n", fnm.c_str(), strError.c_str());
    return;
  }
  const std::vector<UBYTE> &aub = strm.GetBytes();
  SaveStringVar(fnm, CTString(std::string_view(reinterpret_cast<const char *>(aub.data()), aub.size())));
}

bool CShell::LoadPersistentSymbols(const CTFileName &fnm) {
  // False means just that there is no such file. Once it exists the result is true, even if
  // opening it or some of its lines led to warnings.
  if (!FileExists(fnm)) return false;
  try {
    CTFileStream strm;
    strm.Open_t(fnm);
    LoadPersistentSymbols(strm);
  } catch (const CTString &strError) {
    WarningMessage("Cannot load persistent symbols: %s", strError.c_str());
  }
  return true;
}

// Drops declarations together with held values, so names must be declared again before loading
// accepts them. Bound variables keep their values, since the table does not own them.
void CShell::Clear() {
  sh_mapSymbols.clear();
  sh_astrExecuted.clear();
}
