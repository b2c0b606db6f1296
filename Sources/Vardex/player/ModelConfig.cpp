/*
 * Dresses a model object from a line-based text file of nested brace blocks, and picks which file
 * a player gets. The two loaders share one recursive reader: ReadBlock_t passes each line to
 * ReadStatement_t, which may come back to ReadBlock_t for attachments, includes and preview
 * blocks. A single ConfigReading travels by reference through the whole descent, so an error
 * thrown at any depth is reported with the file and line reached. SetPlayerAppearance clears the
 * object first, then tries the character's file and falls back to the default.
 */
#include "player/ModelConfig.h"

#include "player/PlayerHooks.h"

#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Base/Stream.h>
#include <Engine/Base/Translation.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

// The path starts with a marker, so SetPlayerAppearance passes MARKER_LENGTH when it builds the
// file name from it.
const char *const DefaultPlayerModelConfig = "EFNMModelsZT\\Player\\GravixTarro.amc";

namespace {

// What one load keeps for its error message, and how deep it has gone.
struct ConfigReading {
  // The file being read and the number of the last line read from it (every line counts).
  CTFileName cr_fnmFile;
  INDEX cr_iLine = 0;
  BOOL cr_bPreview = 0;
  // Counts the ReadBlock_t calls in progress across all files of the load, so blocks opened by
  // attachments and by includes add up.
  INDEX cr_iBlockDepth = 0;
  INDEX cr_iIncludeDepth = 0;
};

// Holds a depth counter one higher for its own lifetime, so the count also comes back down when an
// exception unwinds the reader.
class DepthGuard {
public:
  explicit DepthGuard(INDEX &iDepth) : dg_iDepth(iDepth) { dg_iDepth++; }
  ~DepthGuard() { dg_iDepth--; }
  DepthGuard(const DepthGuard &) = delete;
  DepthGuard &operator=(const DepthGuard &) = delete;

private:
  INDEX &dg_iDepth;
};

// Throws the translated CTString, the type both loaders catch; a bare char pointer would pass
// their handlers by.
[[noreturn]] void Throw(const char *strError) {
  throw Translate(strError);
}

// The next line that is neither empty nor a comment, without its leading and trailing blanks.
CTString ReadLine_t(CTStream &strm, ConfigReading &cr) {
  for (;;) {
    if (strm.AtEOF()) Throw("ETRSUnexpected end of file");
    CTString strLine;
    strm.GetLine_t(strLine);
    // Counted before blank and comment lines are skipped, so the number matches what a text editor
    // shows.
    cr.cr_iLine++;
    strLine.TrimSpacesLeft();
    if (strLine.IsEmpty() || strLine.HasPrefix("//")) continue;
    strLine.TrimSpacesRight();
    return strLine;
  }
}

void ExpectBlockStart_t(CTStream &strm, ConfigReading &cr) {
  // The whole trimmed line is compared, so the brace must stand on a line of its own.
  if (ReadLine_t(strm, cr) != "{") Throw("ETRSExpected '{'");
}

// Written in two halves so that the text of this file never holds the marker itself.
CTFileName ParseFileName_t(CTString strRest) {
  strRest.TrimSpacesLeft();
  if (!strRest.RemovePrefix(CTString("TF") + "NM ")) {
    ThrowF_t(Translate("ETRSExpected %s%s before filename").c_str(), "TF", "NM");
  }
  return CTFileName(strRest);
}

// The number the rest of the line starts with; -1 when it holds none or one too large for an INDEX.
INDEX ParseNumber(const CTString &strRest) {
  const char *pchStart = strRest.c_str();
  char *pchEnd = nullptr;
  // strtoll sets errno on overflow but never clears it, so an older ERANGE would otherwise reject
  // a good number.
  errno = 0;
  const long long ll = std::strtoll(pchStart, &pchEnd, 10);
  // "12 abc" gives 12 and "abc" gives -1. A written "-3" comes back as -3, which is why callers
  // refuse everything below zero.
  if (pchEnd == pchStart || errno == ERANGE || ll < std::numeric_limits<INDEX>::min() ||
      ll > std::numeric_limits<INDEX>::max()) {
    return -1;
  }
  return (INDEX)ll;
}

void ReadBlock_t(CModelObject &mo, CTStream &strm, ConfigReading &cr);

// Only counts braces, so nothing inside is loaded or checked and the block depth limit does not
// apply. An attachment block nested in the skipped one takes ctOpen through 1, 2, 1, 0.
void SkipBlock_t(CTStream &strm, ConfigReading &cr) {
  ExpectBlockStart_t(strm, cr);
  INDEX ctOpen = 1;
  while (ctOpen > 0) {
    const CTString strLine = ReadLine_t(strm, cr);
    if (strLine == "{") {
      ctOpen++;
    } else if (strLine == "}") {
      ctOpen--;
    }
  }
}

void Include_t(CModelObject &mo, const CTFileName &fnmInclude, ConfigReading &cr) {
  if (cr.cr_iIncludeDepth >= ModelConfigMaxIncludeDepth) {
    ThrowF_t(Translate("ETRSIncludes nested deeper than %d files").c_str(), ModelConfigMaxIncludeDepth);
  }
  // Opened before the kept name changes, so a missing file is reported at the line that names it.
  CTFileStream strm;
  strm.Open_t(fnmInclude, CTStream::OM_READ);
  DepthGuard dg(cr.cr_iIncludeDepth);
  // Restored only on a normal return. When the included block throws, the inner name and line stay
  // in cr, and the loaders report those.
  const CTFileName fnmOuter = cr.cr_fnmFile;
  const INDEX iOuterLine = cr.cr_iLine;
  cr.cr_fnmFile = fnmInclude;
  cr.cr_iLine = 0;
  ReadBlock_t(mo, strm, cr);
  cr.cr_fnmFile = fnmOuter;
  cr.cr_iLine = iOuterLine;
}

void ReadAnimation_t(CModelObject &mo, const CTString &strRest) {
  const INDEX iAnim = ParseNumber(strRest);
  if (iAnim < 0) Throw("ETRSInvalid animation number");
  // Checked against the model mo holds at this moment, so the Model line has to come before the
  // Animation line.
  if (iAnim >= mo.GetAnimsCt()) {
    ThrowF_t(Translate("ETRSAnimation %d does not exist in that model").c_str(), iAnim);
  }
  mo.PlayAnim(iAnim, AOF_LOOPING);
}

void ReadAttachment_t(CModelObject &mo, const CTString &strRest, CTStream &strm, ConfigReading &cr) {
  const INDEX iPosition = ParseNumber(strRest);
  if (iPosition < 0) Throw("ETRSInvalid attachment number");
  CAttachmentModelObject *pamo =
      iPosition < mo.GetAttachmentPositionsCt() ? mo.AddAttachmentModel(iPosition) : nullptr;
  if (pamo == nullptr) {
    ThrowF_t(Translate("ETRSAttachment %d does not exist in that model").c_str(), iPosition);
  }
  // The block that follows dresses the attached model, not mo, with the same statements,
  // attachments of its own included.
  ReadBlock_t(pamo->amo_moModelObject, strm, cr);
}

void ReadStatement_t(CModelObject &mo, CTString strLine, CTStream &strm, ConfigReading &cr) {
  if (strLine.HasPrefix("PreviewOnly")) {
    if (cr.cr_bPreview) {
      ReadBlock_t(mo, strm, cr);
    } else {
      SkipBlock_t(strm, cr);
    }
  } else if (strLine.RemovePrefix("Include:")) {
    Include_t(mo, ParseFileName_t(strLine), cr);
  } else if (strLine.RemovePrefix("Model:")) {
    mo.SetData_t(ParseFileName_t(strLine));
  } else if (strLine.RemovePrefix("Animation:")) {
    ReadAnimation_t(mo, strLine);
  } else if (strLine.RemovePrefix("Texture:")) {
    mo.mo_toTexture.SetData_t(ParseFileName_t(strLine));
  } else if (strLine.RemovePrefix("Specular:")) {
    mo.mo_toSpecular.SetData_t(ParseFileName_t(strLine));
  } else if (strLine.RemovePrefix("Reflection:")) {
    mo.mo_toReflection.SetData_t(ParseFileName_t(strLine));
  } else if (strLine.RemovePrefix("Bump:")) {
    mo.mo_toBump.SetData_t(ParseFileName_t(strLine));
  } else if (strLine.RemovePrefix("Attachment:")) {
    ReadAttachment_t(mo, strLine, strm, cr);
  } else {
    Throw("ETRSExpected texture or attachment");
  }
}

void ReadBlock_t(CModelObject &mo, CTStream &strm, ConfigReading &cr) {
  ExpectBlockStart_t(strm, cr);
  // The depth counts blocks already open, so with a limit of 32 the 32nd nested block is read and
  // the 33rd refused.
  if (cr.cr_iBlockDepth >= ModelConfigMaxBlockDepth) {
    ThrowF_t(Translate("ETRSBlocks nested deeper than %d levels").c_str(), ModelConfigMaxBlockDepth);
  }
  DepthGuard dg(cr.cr_iBlockDepth);
  for (;;) {
    const CTString strLine = ReadLine_t(strm, cr);
    if (strLine == "}") return;
    ReadStatement_t(mo, strLine, strm, cr);
  }
}

// Lines after the block's closing "}" are never read.
void ReadConfig_t(CModelObject &mo, const CTFileName &fnmFile, CTString &strName, ConfigReading &cr) {
  cr.cr_fnmFile = fnmFile;
  cr.cr_iLine = 0;
  CTFileStream strm;
  strm.Open_t(fnmFile, CTStream::OM_READ);
  CTString strLine = ReadLine_t(strm, cr);
  // ReadLine_t has already cut trailing blanks, so a line with nothing after "Name:" lacks the
  // space and fails here.
  if (!strLine.RemovePrefix("Name: ")) Throw("ETRSExpected name");
  strLine.TrimSpacesLeft();
  // Handed out before the block is read, so the caller's name changes even when the rest of the
  // load fails.
  strName = strLine;
  ReadBlock_t(mo, strm, cr);
}

} // namespace

void LoadModelConfig_t(CModelObject &mo, const CTFileName &fnmFile, CTString &strName, BOOL bPreview) {
  ConfigReading cr;
  cr.cr_bPreview = bPreview;
  try {
    ReadConfig_t(mo, fnmFile, strName, cr);
  } catch (const CTString &strError) {
    ThrowF_t("%s (%d) : %s", cr.cr_fnmFile.c_str(), cr.cr_iLine, strError.c_str());
  }
}

// Prints the error and returns 0 instead of throwing; whatever was set on mo before the failure
// stays there.
INDEX LoadModelConfig(CModelObject &mo, const CTFileName &fnmFile, CTString &strName, BOOL bPreview) {
  ConfigReading cr;
  cr.cr_bPreview = bPreview;
  try {
    ReadConfig_t(mo, fnmFile, strName, cr);
  } catch (const CTString &strError) {
    CPrintF(Translate("ETRSCannot load player model:\n%s (%d) : %s\n").c_str(), cr.cr_fnmFile.c_str(),
            cr.cr_iLine, strError.c_str());
    return 0;
  }
  return 1;
}

bool IsSafeModelName(const CTString &strName) {
  if (strName.FindSubstr("..") >= 0) return false;
  for (const char ch : strName.str_String) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be refused
    // as control characters.
    if (ch == '\\' || ch == '/' || ch == ':' || (unsigned char)ch < 0x20) return false;
  }
  return true;
}

CTFileName ModelConfigPath(const CPlayerSettings &ps) {
  const CTString strName = ps.GetModelName();
  if (!IsSafeModelName(strName)) return CTFileName();
  const CTFileName fnmPreferred("ModelsZT\\Player\\" + strName + ".amc");
  if (FileExists(fnmPreferred)) return fnmPreferred;
  return CTFileName("Models\\Player\\" + strName + ".amc");
}

INDEX SetPlayerAppearance(CModelObject *pmo, CPlayerCharacter *ppc, CTString &strName, BOOL bPreview) {
  if (pmo == nullptr) return 0;
  CModelObject &mo = *pmo;
  // The only clearing: a failed attempt below leaves what it set for the next attempt to overwrite.
  mo.SetData(nullptr);
  mo.mo_toTexture.SetData(nullptr);
  mo.mo_toSpecular.SetData(nullptr);
  mo.mo_toReflection.SetData(nullptr);
  mo.mo_toBump.SetData(nullptr);
  mo.RemoveAllAttachmentModels();

  const CTFileName fnmDefault(DefaultPlayerModelConfig, MARKER_LENGTH);
  if (ppc != nullptr) {
    CTFileName fnmConfig = ModelConfigPath(ppc->GetSettings());
    // An empty file name is how ModelConfigPath reports a refused model name.
    if (fnmConfig.FileName().IsEmpty()) fnmConfig = fnmDefault;
    if (!plr_bOnlyTarro && LoadModelConfig(mo, fnmConfig, strName, bPreview)) return 1;
    // With a character, a default that fails to load gives 0 and is not fatal, unlike the case
    // below.
    return LoadModelConfig(mo, fnmDefault, strName, bPreview) ? 1 : 0;
  }
  if (!LoadModelConfig(mo, fnmDefault, strName, bPreview)) {
    FatalError("%s", Translate("ETRSCannot load default player model!").c_str());
  }
  return 0;
}
