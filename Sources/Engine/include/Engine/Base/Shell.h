#pragma once
#include <Engine/Base/CTFileName.h>

#include <functional>
#include <map>
#include <vector>

class CTStream;

// Declaration flags.
#define SSF_PERSISTENT (1UL << 0) // saved with the persistent symbols
#define SSF_USER (1UL << 1)       // shown to the user
#define SSF_CONST (1UL << 2)      // read-only for shell commands; the engine may still set it

enum ShellValueType { SVT_VOID, SVT_INDEX, SVT_FLOAT, SVT_STRING };

// Functions are called through a cast to their declared shape; this many arguments are supported.
#define SHELL_MAX_ARGUMENTS 6

// A console variable or function. Declared ones are bound to the library's own variable or function;
// the others are variables the engine holds itself, made by a Set or an assignment of an unknown name.
struct ENGINE_API CShellSymbol {
  CTString ss_strName;
  ShellValueType ss_svtType = SVT_VOID; // the value type, or a function's return type
  ULONG ss_ulFlags = 0;
  INDEX ss_ctElements = 0; // 0 for a scalar
  bool ss_bFunction = false;
  bool ss_bDeclared = false;
  std::vector<ShellValueType> ss_asvtArguments;
  void *ss_pvBound = nullptr;
  // Storage of an engine-held scalar.
  INDEX ss_iHeld = 0;
  FLOAT ss_fHeld = 0.0f;
  CTString ss_strHeld;

  void *ValueAddress();
  const void *ValueAddress() const { return const_cast<CShellSymbol *>(this)->ValueAddress(); }
  bool IsArray() const { return ss_ctElements > 0; }
  INDEX ElementCount() const { return ss_ctElements > 0 ? ss_ctElements : 1; }
};

// What the host lists of a symbol.
struct ENGINE_API CShellSymbolInfo {
  CTString ssi_strName;
  // "INDEX", "FLOAT", "CTString"; functions "INDEX(INDEX, FLOAT)", "void(void)".
  CTString ssi_strType;
  ULONG ssi_ulFlags = 0;
  INDEX ssi_ctArray = 0; // 0 for a scalar
  bool ssi_bFunction = false;
  bool ssi_bDeclared = false;
  // As an assignment would write it: 1, 0.5, "text"; arrays {1, 2, 3}; empty for functions.
  CTString ssi_strValue;
};

class ENGINE_API CShell {
public:
  // Parses a declaration ("persistent user FLOAT hud_fOpacity;", "user INDEX ctl_bSelectWeapon[30+1];",
  // "INDEX SetPlayerAppearance(INDEX, INDEX, INDEX, INDEX);") and binds the name to the address: a
  // variable (an array's first element) or a function of the declared shape. Declaring a name again with
  // the same type rebinds it. A bad declaration is reported as a warning and declares nothing.
  void DeclareSymbol(const CTString &strDeclaration, void *pvValue);
  // The same, throwing the error text instead.
  void DeclareSymbol_t(const CTString &strDeclaration, void *pvValue);
  bool HasSymbol(const CTString &strName) const;

  // Names may carry an element index ("ctl_bSelectWeapon[3]"); an array without one means its first
  // element. Unknown names read as 0 or the empty text. INDEX and FLOAT values convert to each other.
  INDEX GetINDEX(const CTString &strName) const;
  INDEX GetINDEX(const CTString &strName, INDEX iElement) const;
  FLOAT GetFLOAT(const CTString &strName) const;
  FLOAT GetFLOAT(const CTString &strName, INDEX iElement) const;
  // Texts as they are; numbers as printed.
  CTString GetString(const CTString &strName) const;
  CTString GetString(const CTString &strName, INDEX iElement) const;
  // Setting an unknown scalar name makes an engine-held variable of that type.
  void SetINDEX(const CTString &strName, INDEX iValue);
  void SetINDEX(const CTString &strName, INDEX iElement, INDEX iValue);
  void SetFLOAT(const CTString &strName, FLOAT fValue);
  void SetFLOAT(const CTString &strName, INDEX iElement, FLOAT fValue);
  void SetString(const CTString &strName, const CTString &strValue);
  void SetString(const CTString &strName, INDEX iElement, const CTString &strValue);

  // Runs statements separated by ';': "name = value", "name[3] = value", "Function(1, 2.5)", and a bare
  // name, which prints the value. Errors are printed on the console; nothing throws.
  void Execute(const CTString &strCommand);
  // Every command text given to Execute, in order.
  std::vector<CTString> sh_astrExecuted;

  // Sorted by name.
  std::vector<CShellSymbolInfo> GetSymbols() const;

  // Persistent variables as text, one "name = value;" line each (arrays one line per element), which
  // Execute reads back too. Loading reports a bad or unknown line with the stream name and line number,
  // and still loads the other lines.
  void SavePersistentSymbols_t(CTStream &strm) const;
  void LoadPersistentSymbols(CTStream &strm);
  // Through the file system; a failed save is printed on the console and leaves the old file.
  void SavePersistentSymbols(const CTFileName &fnm) const;
  // False when the file does not exist (a first run); read errors are reported.
  bool LoadPersistentSymbols(const CTFileName &fnm);

  // Forgets every symbol and the executed commands.
  void Clear();

  // The shell's own literal values and token reader, defined where they are used.
  struct CValue;
  class CReader;

private:
  CShellSymbol *Find(const CTString &strName);
  const CShellSymbol *Find(const CTString &strName) const;
  // The engine-held variable of that name, made when it is missing.
  CShellSymbol &Hold(const CTString &strName, ShellValueType svt);
  // Runs the statements of a text; each failing statement goes to fnReport, the others still run.
  void Run(const CTString &strText, bool bLoading, const std::function<void(const CTString &)> &fnReport);
  void RunStatement_t(CReader &rd, bool bLoading);
  void Assign_t(const CTString &strName, INDEX iElement, const CValue &val, bool bByUser);
  void Set(const CTString &strName, INDEX iElement, const CValue &val);
  void Print_t(const CTString &strName, INDEX iElement) const;
  void Call_t(const CTString &strName, const std::vector<CValue> &aval) const;

  std::map<CTString, CShellSymbol> sh_mapSymbols;
};

ENGINE_API extern CShell *_pShell;
// The engine's settings in the shell: models are drawn (0 hides every model, the first-person weapon too).
ENGINE_API extern INDEX gfx_bRenderModels;
