#pragma once
#include <Engine/Base/CTString.h>

// A resource file name, relative to the data folder, with backslashes as the library writes them.
class ENGINE_API CTFileName : public CTString {
public:
  CTFileName() = default;
  CTFileName(const char *pch) : CTString(pch) {}
  CTFileName(const CTString &s) : CTString(s) {}
  // The library stores file names with the four-character "EFNM" marker in front; iSkip skips it.
  CTFileName(const char *pch, INDEX iSkip) : CTString(iSkip, pch) {}

  CTFileName &operator=(const char *pch) {
    CTString::operator=(pch);
    return *this;
  }

  // "Models\Player\Body.mdl" -> "Models\Player\"
  CTFileName FileDir() const;
  // "Models\Player\Body.mdl" -> "Body"
  CTFileName FileName() const;
  // "Models\Player\Body.mdl" -> ".mdl"
  CTFileName FileExt() const;
  // The name without its extension: "Models\Player\Body"
  CTFileName NoExt() const;
  // The same name with another extension.
  CTFileName ChangeExt(const char *strExt) const { return CTFileName(NoExt() + strExt); }
};

// Markers that stand in front of stored user texts and file names.
#define TRANSLATION_MARKER "ETRS"
#define FILENAME_MARKER "EFNM"
#define MARKER_LENGTH 4
