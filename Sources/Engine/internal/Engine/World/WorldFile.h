#pragma once
// World files: the engine's own text format for worlds (Worlds/README.md describes it).
#include <Engine/Base/CTFileName.h>

#include <functional>
#include <vector>

class CWorld;

// One token of a world-file line.
struct CWorldFileToken {
  enum Kind : INDEX {
    WFT_WORD = 0,        // keyword or bare word: entity, end, TRUE, none
    WFT_NUMBER = 1,      // as written: "12", "-1.5e3", "0xFF0000FF"
    WFT_STRING = 2,      // a quoted text, escapes already resolved
    WFT_REFERENCE = 3,   // @name or @"name": the name without the @
    WFT_PUNCTUATION = 4, // one of ( ) , = |
  };
  Kind wft_eKind = WFT_WORD;
  CTString wft_strText;
};

// One line of a world file, comment removed and split into tokens; blank lines are not kept.
struct CWorldFileLine {
  INDEX wfl_iLine = 0;
  std::vector<CWorldFileToken> wfl_atokTokens;
};

// A section of a world file: its keyword line (the keyword is its first token) and, for a section with a
// body, the lines up to its "end".
struct CWorldFileBlock {
  CTString wfb_strSourceName;
  CWorldFileLine wfb_wflHeader;
  std::vector<CWorldFileLine> wfb_awflBody;

  const CTString &Keyword() const { return wfb_wflHeader.wfl_atokTokens[0].wft_strText; }
};

// Reads a section of a registered keyword. Runs after every entity of the file is created and has its
// properties, before any is started, in file order. Throws an error text (WorldFileError_t) for bad input;
// the reader then clears the world, so a handler must not leave anything outside the world's entities.
using CWorldFileSectionHandler = std::function<void(CWorld &wo, const CWorldFileBlock &wfb)>;

// Adds a top-level keyword (brush, sector, input, ...); a section with a body ends with "end". A keyword
// registered again gets the new handler. The built-in keywords cannot be taken.
ENGINE_API void RegisterWorldFileSection(const char *strKeyword, CWorldFileSectionHandler pHandler,
                                         bool bHasBody = true);
ENGINE_API void UnregisterWorldFileSection(const char *strKeyword);

// Throws "<source>:<line>: <what>", the form of every world-file error.
[[noreturn]] ENGINE_API void WorldFileError_t(const CTString &strSourceName, INDEX iLine,
                                              const char *strFormat, ...)
    __attribute__((format(printf, 3, 4)));

// Numbers as world files and resource descriptions write them: decimal or 0x-hexadecimal with an optional
// sign. A whole number must be written whole and fit SQUAD; a float must be finite as a DOUBLE and, to be a
// FLOAT value, pass IsWorldFileFloat.
ENGINE_API bool ScanWorldFileInteger(const CTString &strNumber, SQUAD &sq);
ENGINE_API bool ScanWorldFileFloat(const CTString &strNumber, DOUBLE &d);
ENGINE_API bool IsWorldFileFloat(DOUBLE d);

// The numbers of every section, read alike. A float is decimal or 0x-hexadecimal and must fit a FLOAT; a
// whole number must be written whole and lie from sqMin to sqMax. Anything else throws a world-file error
// naming strWhat, the expected value.
ENGINE_API FLOAT ReadWorldFileFloat_t(const CTString &strSourceName, INDEX iLine, const CTString &strNumber,
                                      const char *strWhat);
ENGINE_API SQUAD ReadWorldFileInteger_t(const CTString &strSourceName, INDEX iLine, const CTString &strNumber,
                                        SQUAD sqMin, SQUAD sqMax, const char *strWhat);

// Loads a world file through the file system into an empty world. On bad input throws
// "<file>:<line>: <what>" and leaves the world as it was (CWorld::CRestorePoint).
ENGINE_API void LoadWorldFile_t(CWorld &wo, const CTFileName &fnmWorld);
// The same for a text in memory; strSourceName names it in errors.
ENGINE_API void LoadWorldText_t(CWorld &wo, const CTString &strText, const CTString &strSourceName);
