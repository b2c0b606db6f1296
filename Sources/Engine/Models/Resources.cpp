/*
 * Finds, builds and shares the data behind models, textures, animations and skeletal models. The
 * contents come from text descriptions laid over built-in defaults; the named file itself is only
 * tested for existence. The stock keeps weak pointers by kind and name, so users of one file share
 * one object for as long as somebody holds it. A description from a world file can arrive after
 * loading and then changes the shared object in place, which a counter makes visible to caches.
 * The catalogue is read at the first lookup, and again after Clear or when the data folder
 * changes.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/FileSystem.h>
#include <Engine/Graphics/Color.h>
#include <Engine/Math/Functions.h>
#include <Engine/Models/Resources.h>
#include <Engine/World/WorldFile.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

static CResourceStock _rsStock;
// The address of a static object is a constant, so this pointer is set before dynamic
// initialisation starts in other source files.
CResourceStock *_pResourceStock = &_rsStock;

namespace {
// A row of texels running through the stops: the first texel has the first colour, the last texel the last.
void RampTexels(const std::vector<COLOR> &acolStops, INDEX ctTexels, std::vector<COLOR> &acolRow) {
  acolRow.assign((size_t)Max(ctTexels, INDEX(0)), 0xFFFFFFFFUL);
  const INDEX ctStops = (INDEX)acolStops.size();
  if (ctStops == 0) return;
  for (INDEX i = 0; i < ctTexels; i++) {
    // Spreads the stops evenly over the row. With 3 stops and 5 texels, texel 1 lies at 1 * 2 / 4
    // = 0.5, halfway between stops 0 and 1, and texel 4 at exactly 2. A single texel would divide
    // by zero and takes the first stop.
    const FLOAT fAt = ctTexels > 1 ? FLOAT(i) * FLOAT(ctStops - 1) / FLOAT(ctTexels - 1) : 0.0f;
    const INDEX iStop = Min(INDEX(fAt), ctStops - 1);
    const INDEX iNext = Min(iStop + 1, ctStops - 1);
    acolRow[(size_t)i] = LerpColor(acolStops[(size_t)iStop], acolStops[(size_t)iNext], fAt - FLOAT(iStop));
  }
}
} // namespace

// Has to run after a change of width or gradients, since the read methods see only the finished
// rows. A row without a gradient of its own stays empty here, and TexelRow then falls back to the
// common row.
void CTextureData::MakeTexels() {
  RampTexels(td_acolGradient, td_pixWidth, td_acolRow);
  td_aacolRows.assign(td_aacolRowGradients.size(), std::vector<COLOR>());
  for (size_t iRow = 0; iRow < td_aacolRowGradients.size(); iRow++) {
    if (!td_aacolRowGradients[iRow].empty())
      RampTexels(td_aacolRowGradients[iRow], td_pixWidth, td_aacolRows[iRow]);
  }
}

namespace {
// The texels of a row (clamped to the texture); none for a texture without texels.
const std::vector<COLOR> *TexelRow(const CTextureData &td, INDEX iRow) {
  if (td.td_acolRow.empty()) return nullptr;
  iRow = Clamp(iRow, INDEX(0), Max(td.td_pixHeight - 1, INDEX(0)));
  if (iRow < (INDEX)td.td_aacolRows.size() && !td.td_aacolRows[(size_t)iRow].empty()) {
    return &td.td_aacolRows[(size_t)iRow];
  }
  return &td.td_acolRow;
}
} // namespace

COLOR CTextureData::GetTexel(INDEX iColumn, INDEX iRow) const {
  const std::vector<COLOR> *pacol = TexelRow(*this, iRow);
  if (pacol == nullptr) return 0xFFFFFFFFUL;
  return (*pacol)[(size_t)Clamp(iColumn, INDEX(0), (INDEX)pacol->size() - 1)];
}

// The buffer must have room for the full texture width. A texture without texels leaves it
// unwritten.
void CTextureData::FetchRow(INDEX iRow, COLOR *pcolRow) const {
  const std::vector<COLOR> *pacol = TexelRow(*this, iRow);
  if (pacol != nullptr) std::copy(pacol->begin(), pacol->end(), pcolRow);
}

void CTextureData::FetchRow(INDEX iRow, FLOAT *pfRow, INDEX ctChannels, INDEX iChannel,
                            INDEX ctColumns) const {
  // Texels are 0xRRGGBBAA: channel 1 is the top byte.
  const bool bChannel = ctChannels == 4 && iChannel >= 1 && iChannel <= 4;
  // Channel 1 needs a shift of 24 and channel 4 a shift of 0. A byte of 0x80 comes out as 128 /
  // 255, about 0.502. With another channel count or number the row is filled with zeros.
  const INDEX iShift = bChannel ? 8 * (4 - iChannel) : 0;
  for (INDEX i = 0; i < ctColumns; i++) {
    // GetTexel clamps the column, so columns beyond the width repeat the last texel.
    pfRow[i] = bChannel ? FLOAT((GetTexel(i, iRow) >> iShift) & 0xFFUL) / 255.0f : 0.0f;
  }
}

const COLOR *CTextureData::GetRowPointer(INDEX iRow) const {
  const std::vector<COLOR> *pacol = TexelRow(*this, iRow);
  return pacol != nullptr ? pacol->data() : nullptr;
}

const CAnimInfo *CAnimData::GetAnim(INDEX iAnim) const {
  return (iAnim >= 0 && iAnim < GetAnimsCt()) ? &ad_aAnims[(size_t)iAnim] : nullptr;
}

// White is the answer for an unknown animation and for one without a colour for that frame, as
// when only its length and frame count were described.
COLOR CAnimData::GetFrameColor(INDEX iAnim, INDEX iFrame) const {
  const CAnimInfo *pai = GetAnim(iAnim);
  if (pai == nullptr || iFrame < 0 || iFrame >= (INDEX)pai->ai_acolFrames.size()) return 0xFFFFFFFFUL;
  return pai->ai_acolFrames[(size_t)iFrame];
}

namespace {
const FLOATaabbox3D _boxDefault(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 2.0f, 0.5f));
constexpr INDEX ctDefaultAttachments = 16;

// The stand-in contents of a file nothing describes.
std::shared_ptr<CResourceData> NewDefault(CResourceStock::Kind eKind) {
  std::shared_ptr<CAnimData> pad;
  switch (eKind) {
  case CResourceStock::RK_MODEL:
  case CResourceStock::RK_SKA: {
    // Both branches become a pointer to CModelData, but the object keeps its real type, which the
    // dynamic casts in ApplyDescription and AssignData depend on.
    auto pmd =
        eKind == CResourceStock::RK_SKA ? std::make_shared<CSkaModelData>() : std::make_shared<CModelData>();
    pmd->md_aboxCollision.push_back(_boxDefault);
    pmd->md_astrCollisionNames.push_back("Default");
    pmd->md_aplAttachments.resize(ctDefaultAttachments);
    pmd->md_boxFrames = _boxDefault;
    pad = pmd;
    pad->ad_aAnims.push_back(CAnimInfo{"Default", 1.0f, 10, {}});
    break;
  }
  case CResourceStock::RK_TEXTURE: {
    auto ptd = std::make_shared<CTextureData>();
    ptd->MakeTexels();
    pad = ptd;
    pad->ad_aAnims.push_back(CAnimInfo{"Default", 1.0f, 1, {}});
    break;
  }
  default:
    pad = std::make_shared<CAnimData>();
    pad->ad_aAnims.push_back(CAnimInfo{"Default", 1.0f, 1, {0xFFFFFFFFUL}});
    break;
  }
  return pad;
}

// The eight corners of a box, the vertices of a model that has no others.
void BoxVertices(const FLOATaabbox3D &box, std::vector<FLOAT3D> &av) {
  av.clear();
  // The three low bits of i choose minimum or maximum for each axis: i = 5 is binary 101, so
  // maximum on axes 1 and 3 and minimum on axis 2.
  for (INDEX i = 0; i < 8; i++) {
    av.emplace_back((i & 1) ? box.maxvect(1) : box.minvect(1), (i & 2) ? box.maxvect(2) : box.minvect(2),
                    (i & 4) ? box.maxvect(3) : box.minvect(3));
  }
}

// Walks through the words of one line, starting after the keyword. A missing or malformed word
// ends in Fail, which reports source and line and does not return. It holds references, so the
// line and the source name must outlive it.
struct LineReader {
  const std::vector<CTString> &lr_astr;
  const CTString &lr_strSource;
  INDEX lr_iLine;
  size_t lr_iNext = 1;

  [[noreturn]] void Fail(const char *strWhat) const {
    WorldFileError_t(lr_strSource, lr_iLine, "'%s': %s", lr_astr[0].c_str(), strWhat);
  }
  bool More() const { return lr_iNext < lr_astr.size(); }
  const CTString &Word(const char *strWhat) {
    if (!More()) Fail(FormatString("expected %s", strWhat).c_str());
    return lr_astr[lr_iNext++];
  }
  // Numbers follow the world file's rules (WorldFile.h), whether the lines come from a world file or a side
  // file.
  FLOAT Number(const char *strWhat) {
    const CTString &str = Word(strWhat);
    DOUBLE d = 0;
    if (!ScanWorldFileFloat(str, d))
      Fail(FormatString("expected %s, found '%s'", strWhat, str.c_str()).c_str());
    if (!IsWorldFileFloat(d)) Fail(FormatString("number %s is too large", str.c_str()).c_str());
    return (FLOAT)d;
  }
  // Both ends of the range are allowed: a limit of 256 accepts 257 different numbers.
  INDEX Index(const char *strWhat, INDEX iMax = 4096) {
    const CTString &str = Word(strWhat);
    SQUAD sq = -1;
    if (!ScanWorldFileInteger(str, sq) || sq < 0 || sq > iMax) {
      Fail(FormatString("expected %s (0 to %d), found '%s'", strWhat, (int)iMax, str.c_str()).c_str());
    }
    return (INDEX)sq;
  }
  COLOR Color() {
    const CTString &str = Word("a colour");
    SQUAD sq = -1;
    if (!ScanWorldFileInteger(str, sq) || sq < 0 || sq > (SQUAD)0xFFFFFFFFu)
      Fail(FormatString("expected a colour (0 to 0xFFFFFFFF), found '%s'", str.c_str()).c_str());
    return (COLOR)sq;
  }
  FLOAT3D Vector() {
    FLOAT3D v;
    for (INDEX i = 1; i <= 3; i++)
      v(i) = Number("a coordinate");
    return v;
  }
  void End() const {
    if (More()) Fail(FormatString("unexpected '%s'", lr_astr[lr_iNext].c_str()).c_str());
  }
};

// Returns element i, growing the list when needed: i = 3 in a list of one makes it four long, with
// the gap filled by the default. The reference holds until the list grows again.
template <class Type> Type &Slot(std::vector<Type> &a, INDEX i, const Type &tDefault) {
  if ((INDEX)a.size() <= i) a.resize((size_t)i + 1, tDefault);
  return a[(size_t)i];
}

// Applies description lines to data of any kind; keywords that do not fit the kind are errors.
void ApplyDescription(CResourceData &rd, const std::vector<std::vector<CTString>> &aastr,
                      const CTString &strSource, INDEX iFirstLine) {
  // Unchecked cast: the data must come from NewDefault, which makes nothing but animation data and
  // types derived from it.
  CAnimData &ad = static_cast<CAnimData &>(rd);
  CModelData *pmd = dynamic_cast<CModelData *>(&rd);
  CTextureData *ptd = dynamic_cast<CTextureData *>(&rd);
  bool bAttachmentsListed = false, bBoxesListed = false, bVerticesListed = false, bFrameBoxListed = false;
  for (size_t iLine = 0; iLine < aastr.size(); iLine++) {
    const std::vector<CTString> &astr = aastr[iLine];
    if (astr.empty()) continue;
    LineReader lr{astr, strSource, iFirstLine + (INDEX)iLine};
    const CTString &strKey = astr[0];
    if (strKey == "anim") {
      const INDEX iAnim = lr.Index("an animation number");
      CAnimInfo &ai = Slot(ad.ad_aAnims, iAnim, CAnimInfo{"", 1.0f, 10, {}});
      ai.ai_fLength = lr.Number("a length in seconds");
      ai.ai_ctFrames = lr.Index("a frame count", 100000);
      if (ai.ai_fLength <= 0.0f || ai.ai_ctFrames < 1) lr.Fail("length and frame count must be above 0");
      if (lr.More()) ai.ai_strName = lr.Word("a name");
    } else if (strKey == "colors") {
      const INDEX iAnim = lr.Index("an animation number");
      FLOAT fFrameTime = lr.Number("a frame time in seconds");
      if (fFrameTime <= 0.0f) lr.Fail("the frame time must be above 0");
      CAnimInfo &ai = Slot(ad.ad_aAnims, iAnim, CAnimInfo{"", 1.0f, 1, {}});
      ai.ai_acolFrames.clear();
      while (lr.More())
        ai.ai_acolFrames.push_back(lr.Color());
      if (ai.ai_acolFrames.empty()) lr.Fail("expected at least one colour");
      ai.ai_ctFrames = (INDEX)ai.ai_acolFrames.size();
      // The length follows from the colours: a frame time of 0.1 with three colours gives 3 frames
      // and 0.3 s.
      ai.ai_fLength = fFrameTime * (FLOAT)ai.ai_ctFrames;
    } else if (strKey == "box" && pmd != nullptr) {
      const INDEX iBox = lr.Index("a box number", 64);
      // The first box line of a description throws away the boxes that were there, defaults
      // included; later ones add to the new list. The names are cleared along with the boxes so
      // that both lists keep matching indices.
      if (!bBoxesListed) {
        pmd->md_aboxCollision.clear();
        pmd->md_astrCollisionNames.clear();
        bBoxesListed = true;
      }
      const FLOAT3D vMin = lr.Vector();
      const FLOAT3D vMax = lr.Vector();
      Slot(pmd->md_aboxCollision, iBox, _boxDefault) = FLOATaabbox3D(vMin, vMax);
      Slot(pmd->md_astrCollisionNames, iBox, CTString()) = lr.More() ? lr.Word("a name") : CTString();
    } else if (strKey == "framebox" && pmd != nullptr) {
      const FLOAT3D vMin = lr.Vector();
      pmd->md_boxFrames = FLOATaabbox3D(vMin, lr.Vector());
      bFrameBoxListed = true;
    } else if (strKey == "attachment" && pmd != nullptr) {
      const INDEX iPosition = lr.Index("an attachment position", 256);
      if (!bAttachmentsListed) {
        pmd->md_aplAttachments.clear();
        bAttachmentsListed = true;
      }
      CPlacement3D &pl = Slot(pmd->md_aplAttachments, iPosition, CPlacement3D());
      pl.pl_PositionVector = lr.Vector();
      if (lr.More()) pl.pl_OrientationAngle = lr.Vector();
    } else if (strKey == "attachments" && pmd != nullptr) {
      // Resizes without clearing, so positions already there keep their placement up to the new
      // count. Marking them as listed stops a later attachment line from clearing them.
      pmd->md_aplAttachments.resize((size_t)lr.Index("a count", 256));
      bAttachmentsListed = true;
    } else if (strKey == "attach" && pmd != nullptr) {
      const INDEX iPosition = lr.Index("an attachment position", 256);
      Slot(pmd->md_afnmAttachedModels, iPosition, CTFileName()) = CTFileName(lr.Word("a model file name"));
      Slot(pmd->md_afnmAttachedTextures, iPosition, CTFileName()) =
          lr.More() ? CTFileName(lr.Word("a texture file name")) : CTFileName();
    } else if (strKey == "vertex" && pmd != nullptr) {
      if (!bVerticesListed) pmd->md_avVertices.clear();
      bVerticesListed = true;
      pmd->md_avVertices.push_back(lr.Vector());
    } else if (strKey == "texture" && pmd != nullptr) {
      pmd->md_fnmDefaultTexture = CTFileName(lr.Word("a texture file name"));
    } else if (strKey == "size" && ptd != nullptr) {
      ptd->td_pixWidth = lr.Index("a width", 65536);
      ptd->td_pixHeight = lr.Index("a height", 65536);
    } else if (strKey == "gradient" && ptd != nullptr) {
      ptd->td_acolGradient.clear();
      while (lr.More())
        ptd->td_acolGradient.push_back(lr.Color());
      if (ptd->td_acolGradient.empty()) lr.Fail("expected at least one colour");
    } else if (strKey == "row" && ptd != nullptr) {
      const INDEX iRow = lr.Index("a row number", 65535);
      std::vector<COLOR> &acol = Slot(ptd->td_aacolRowGradients, iRow, std::vector<COLOR>());
      acol.clear();
      while (lr.More())
        acol.push_back(lr.Color());
      if (acol.empty()) lr.Fail("expected at least one colour");
    } else {
      lr.Fail("not a description keyword for this kind of file");
    }
    lr.End();
  }
  if (ptd != nullptr) ptd->MakeTexels();
  if (pmd != nullptr) {
    // Box 0 exists here even when only a higher number was listed, because Slot fills the gap with
    // the default box.
    if (bBoxesListed && !bFrameBoxListed) pmd->md_boxFrames = pmd->md_aboxCollision[0];
    if (!bVerticesListed) BoxVertices(pmd->md_boxFrames, pmd->md_avVertices);
  }
}

// A side file's lines: words split at blanks, "quoted text" kept whole, '#' starts a comment.
std::vector<std::vector<CTString>> SplitText(const CTString &strText) {
  // One entry per line, blank and comment lines included, so that index plus one is the line
  // number in error messages. An unclosed quote ends at the line end. Inside quotes '#' and blanks
  // are ordinary characters, while in a bare word they end it.
  std::vector<std::vector<CTString>> aastr(1);
  const char *pch = strText.c_str();
  while (*pch != 0) {
    if (*pch == '\n') {
      aastr.emplace_back();
      pch++;
    } else if (*pch == '#') {
      while (*pch != 0 && *pch != '\n')
        pch++;
    } else if (std::isspace((unsigned char)*pch)) {
      pch++;
    } else if (*pch == '"') {
      const char *pchEnd = ++pch;
      while (*pchEnd != 0 && *pchEnd != '"' && *pchEnd != '\n')
        pchEnd++;
      aastr.back().emplace_back(std::string_view(pch, (size_t)(pchEnd - pch)));
      pch = *pchEnd == '"' ? pchEnd + 1 : pchEnd;
    } else {
      const char *pchEnd = pch;
      while (*pchEnd != 0 && !std::isspace((unsigned char)*pchEnd) && *pchEnd != '#')
        pchEnd++;
      aastr.back().emplace_back(std::string_view(pch, (size_t)(pchEnd - pch)));
      pch = pchEnd;
    }
  }
  return aastr;
}

// Makes one key for the different spellings of a path, ignoring case. When the name cannot be
// normalised it is used as given, so a lookup does not fail at this point.
CTString KeyFor(const CTFileName &fnm) {
  CTString strName = fnm;
  try {
    strName = _pFileSystem->Normalize_t(fnm);
  } catch (const CTString &) {
  }
  std::string str = strName.c_str();
  for (char &ch : str)
    ch = (char)std::tolower((unsigned char)ch);
  return CTString(str);
}

// Copies the contents of one data object into another of the same kind, keeping the target's identity.
void AssignData(CResourceData &rdTarget, const CResourceData &rdSource) {
  // The most derived type has to be tested first: skeletal data is model data too, and the model
  // branch would copy only that part. The source is cast unchecked and must be of the same kind.
  if (auto *p = dynamic_cast<CSkaModelData *>(&rdTarget))
    *p = static_cast<const CSkaModelData &>(rdSource);
  else if (auto *p = dynamic_cast<CModelData *>(&rdTarget))
    *p = static_cast<const CModelData &>(rdSource);
  else if (auto *p = dynamic_cast<CTextureData *>(&rdTarget))
    *p = static_cast<const CTextureData &>(rdSource);
  else if (auto *p = dynamic_cast<CAnimData *>(&rdTarget))
    *p = static_cast<const CAnimData &>(rdSource);
}
} // namespace

CResourceStock::Kind CResourceStock::KindForFile(const CTFileName &fnm) {
  const CTString strExt = KeyFor(fnm.FileExt());
  if (strExt == ".tex") return RK_TEXTURE;
  if (strExt == ".ani") return RK_ANIM;
  if (strExt == ".smc") return RK_SKA;
  return RK_MODEL;
}

const char *CResourceStock::KindName(Kind eKind) {
  switch (eKind) {
  case RK_MODEL:
    return "model";
  case RK_TEXTURE:
    return "texture";
  case RK_ANIM:
    return "animation";
  case RK_SKA:
    return "skeletal model";
  default:
    return "resource";
  }
}

// Runs at the start of each lookup and does nothing while the root stays the same. With a new root
// the loaded entries are forgotten, so names resolve afresh, while objects that hold old data keep
// it. After Clear only the catalogue is read again and the entries stay.
void CResourceStock::CheckDataFolder() {
  if (rs_bCatalogueRead && rs_strCatalogueRoot == _pFileSystem->GetRoot()) return;
  if (rs_bCatalogueRead) {
    for (auto &map : rs_amapLoaded)
      map.clear();
  }
  ReadCatalogue();
}

void CResourceStock::ReadCatalogue() {
  // Set before reading, so a missing or faulty catalogue is not tried again, with its warning, at
  // each lookup.
  rs_bCatalogueRead = true;
  rs_strCatalogueRoot = _pFileSystem->GetRoot();
  rs_mapCatalogue.clear();
  const CTFileName fnmCatalogue = CTFileName(CatalogueFile);
  if (!FileExists(fnmCatalogue)) return;
  const std::vector<std::vector<CTString>> aastrLines = SplitText(LoadStringVar(fnmCatalogue));
  // Blocks of `resource "file"`, description lines, `end`; checked whole before any is taken.
  struct Block {
    CTFileName bl_fnm;
    std::vector<std::vector<CTString>> bl_aastrLines;
    INDEX bl_iFirstLine;
  };
  std::vector<Block> ablBlocks;
  try {
    Block *pbl = nullptr;
    for (size_t iLine = 0; iLine < aastrLines.size(); iLine++) {
      const std::vector<CTString> &astr = aastrLines[iLine];
      const INDEX iLineNumber = (INDEX)iLine + 1;
      if (pbl == nullptr) {
        if (astr.empty()) continue;
        if (astr.size() != 2 || !(astr[0] == "resource")) {
          ThrowF_t("%s:%d: expected resource \"<file name>\"", fnmCatalogue.c_str(), (int)iLineNumber);
        }
        // The pointer into the list stays valid because a block is added only while none is open,
        // so the list does not grow while pbl is in use.
        pbl = &ablBlocks.emplace_back(Block{CTFileName(astr[1]), {}, iLineNumber + 1});
      } else if (astr.size() == 1 && astr[0] == "end") {
        // Applied to a throw-away default just to find errors; the result is dropped.
        std::shared_ptr<CResourceData> prdCheck = NewDefault(KindForFile(pbl->bl_fnm));
        ApplyDescription(*prdCheck, pbl->bl_aastrLines, fnmCatalogue, pbl->bl_iFirstLine);
        pbl = nullptr;
      } else {
        // Blank lines inside a block are kept, since the line number is counted from the position
        // in the list.
        pbl->bl_aastrLines.push_back(astr);
      }
    }
    if (pbl != nullptr) {
      ThrowF_t("%s:%d: missing 'end' of this resource", fnmCatalogue.c_str(), (int)pbl->bl_iFirstLine - 1);
    }
  } catch (const CTString &strError) {
    WarningMessage("%s; the catalogue is skipped", strError.c_str());
    // Nothing has gone into the map yet, so one error leaves out the whole catalogue.
    return;
  }
  for (const Block &bl : ablBlocks) {
    // When a file is listed twice the later block replaces the earlier one.
    rs_mapCatalogue[KeyFor(bl.bl_fnm)] = Description{bl.bl_aastrLines, fnmCatalogue, bl.bl_iFirstLine};
  }
}

std::shared_ptr<CResourceData> CResourceStock::Load(Kind eKind, const CTFileName &fnm, const CTString &strKey,
                                                    bool &bPresent) {
  std::shared_ptr<CResourceData> prd = NewDefault(eKind);
  prd->rd_fnmFileName = fnm;
  bPresent = FileExists(fnm);
  const CTFileName fnmSide = CTFileName(fnm + ".txt");
  if (FileExists(fnmSide)) {
    // A side file is read only now, not checked ahead like the catalogue and world files: a bad one is
    // reported and counts as missing, so the load goes on with the stand-in instead of ending the run.
    std::shared_ptr<CResourceData> prdSide = NewDefault(eKind);
    prdSide->rd_fnmFileName = fnm;
    try {
      ApplyDescription(*prdSide, SplitText(LoadStringVar(fnmSide)), fnmSide, 1);
      prd = prdSide;
      bPresent = true;
    } catch (const CTString &strError) {
      WarningMessage("%s; using a stand-in for %s '%s'", strError.c_str(), KindName(eKind), fnm.c_str());
    }
  }
  auto itCatalogue = rs_mapCatalogue.find(strKey);
  if (itCatalogue != rs_mapCatalogue.end()) {
    const Description &de = itCatalogue->second;
    ApplyDescription(*prd, de.de_aastrLines, de.de_strSource, de.de_iFirstLine);
    bPresent = true;
  }
  auto it = rs_mapDescriptions.find(strKey);
  if (it != rs_mapDescriptions.end()) {
    ApplyDescription(*prd, it->second.de_aastrLines, it->second.de_strSource, it->second.de_iFirstLine);
    bPresent = true;
  }
  // Reached with no vertices when no description was applied, since ApplyDescription fills them
  // itself.
  if (auto *pmd = dynamic_cast<CModelData *>(prd.get()); pmd != nullptr && pmd->md_avVertices.empty()) {
    BoxVertices(pmd->md_boxFrames, pmd->md_avVertices);
  }
  prd->rd_bPresent = bPresent;
  rs_ctLoads++;
  return prd;
}

// Returns the live object for this kind and name or loads a new one. The map holds weak pointers,
// so data that nobody uses is freed and loaded anew next time. The same file under two kinds gives
// two separate objects.
std::shared_ptr<CResourceData> CResourceStock::Lookup(Kind eKind, const CTFileName &fnm, bool &bLoadedNow) {
  CheckDataFolder();
  const CTString strKey = KeyFor(fnm);
  std::shared_ptr<CResourceData> prd = rs_amapLoaded[eKind][strKey].lock();
  bLoadedNow = prd == nullptr;
  if (bLoadedNow) {
    bool bPresent = false;
    prd = Load(eKind, fnm, strKey, bPresent);
    rs_amapLoaded[eKind][strKey] = prd;
  }
  return prd;
}

std::shared_ptr<CResourceData> CResourceStock::Obtain_t(Kind eKind, const CTFileName &fnm) {
  bool bLoadedNow = false;
  std::shared_ptr<CResourceData> prd = Lookup(eKind, fnm, bLoadedNow);
  if (!prd->rd_bPresent) ThrowF_t("Cannot open file '%s'", fnm.c_str());
  return prd;
}

std::shared_ptr<CResourceData> CResourceStock::Obtain(Kind eKind, const CTFileName &fnm) {
  bool bLoadedNow = false;
  std::shared_ptr<CResourceData> prd = Lookup(eKind, fnm, bLoadedNow);
  // The stand-in is shared like a loaded file; the warning comes once per load.
  if (bLoadedNow && !prd->rd_bPresent) {
    WarningMessage("Cannot load %s '%s': using a stand-in", KindName(eKind), fnm.c_str());
  }
  return prd;
}

std::shared_ptr<CModelData> CResourceStock::ObtainModel(const CTFileName &fnm) {
  return std::static_pointer_cast<CModelData>(Obtain(KindForFile(fnm) == RK_SKA ? RK_SKA : RK_MODEL, fnm));
}

std::shared_ptr<CTextureData> CResourceStock::ObtainTexture(const CTFileName &fnm) {
  return std::static_pointer_cast<CTextureData>(Obtain(RK_TEXTURE, fnm));
}

// Keeps a strong pointer, so the data stays loaded until Clear even when nothing else uses it.
// Comparing pointers keeps one resource from being listed twice.
void CResourceStock::Precache(Kind eKind, const CTFileName &fnm) {
  std::shared_ptr<CResourceData> prd = Obtain(eKind, fnm);
  for (const auto &p : rs_apPrecached) {
    if (p == prd) return;
  }
  rs_apPrecached.push_back(prd);
}

void CResourceStock::Describe_t(const CTFileName &fnm, const std::vector<std::vector<CTString>> &aastrLines,
                                const CTString &strSource, INDEX iFirstLine) {
  // Checked on a fresh default first, so a bad description changes nothing.
  const Kind eKind = KindForFile(fnm);
  std::shared_ptr<CResourceData> prdCheck = NewDefault(eKind);
  ApplyDescription(*prdCheck, aastrLines, strSource, iFirstLine);
  const CTString strKey = KeyFor(fnm);
  // Stored before the loop below, because Load takes the description from this map. An earlier one
  // for the same file is replaced.
  rs_mapDescriptions[strKey] = Description{aastrLines, strSource, iFirstLine};
  for (INDEX iKind = 0; iKind < RK_COUNT; iKind++) {
    auto it = rs_amapLoaded[iKind].find(strKey);
    std::shared_ptr<CResourceData> prd = it != rs_amapLoaded[iKind].end() ? it->second.lock() : nullptr;
    if (prd == nullptr) continue;
    bool bPresent = false;
    std::shared_ptr<CResourceData> prdNew = Load((Kind)iKind, prd->rd_fnmFileName, strKey, bPresent);
    // Written into the existing object so that its holders see the new contents. Pointers into its
    // lists, such as those from GetAnim or GetRowPointer, do not survive this.
    AssignData(*prd, *prdNew);
    // StretchBoxes notes this count, so boxes made from the old contents can be recognised.
    rs_ulDataReplaced++;
  }
}

// Drops the world descriptions and precached data and has the catalogue read again at the next
// lookup. Data still in use stays registered and unchanged. Precached pointers go first, so that
// entries only they kept alive have expired when the maps are swept.
void CResourceStock::Clear() {
  rs_mapDescriptions.clear();
  rs_bCatalogueRead = false;
  rs_apPrecached.clear();
  for (auto &map : rs_amapLoaded)
    std::erase_if(map, [](const auto &kv) { return kv.second.expired(); });
}

// Counts live data only; entries whose data has been freed can remain in the map until Clear or a
// new load.
INDEX CResourceStock::GetLoadedCount(Kind eKind) const {
  INDEX ct = 0;
  for (const auto &[strKey, pwrd] : rs_amapLoaded[eKind])
    ct += pwrd.expired() ? 0 : 1;
  return ct;
}

void RegisterResourceWorldFileSection() {
  RegisterWorldFileSection("resource", [](CWorld &, const CWorldFileBlock &wfb) {
    const std::vector<CWorldFileToken> &atok = wfb.wfb_wflHeader.wfl_atokTokens;
    if (atok.size() != 2 || atok[1].wft_eKind != CWorldFileToken::WFT_STRING) {
      WorldFileError_t(wfb.wfb_strSourceName, wfb.wfb_wflHeader.wfl_iLine,
                       "expected resource \"<file name>\"");
    }
    std::vector<std::vector<CTString>> aastr;
    INDEX iFirstLine = wfb.wfb_awflBody.empty() ? wfb.wfb_wflHeader.wfl_iLine : wfb.wfb_awflBody[0].wfl_iLine;
    for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
      // Blank lines are not kept: pad so that line numbers stay right.
      while ((INDEX)aastr.size() < wfl.wfl_iLine - iFirstLine)
        aastr.emplace_back();
      std::vector<CTString> &astr = aastr.emplace_back();
      for (const CWorldFileToken &tok : wfl.wfl_atokTokens) {
        // Only words, numbers and strings fit a description, as in a side file. Other tokens are
        // refused here, because after this point only their text is left.
        if (tok.wft_eKind == CWorldFileToken::WFT_PUNCTUATION ||
            tok.wft_eKind == CWorldFileToken::WFT_REFERENCE) {
          WorldFileError_t(wfb.wfb_strSourceName, wfl.wfl_iLine, "unexpected '%s' in a resource description",
                           tok.wft_strText.c_str());
        }
        astr.push_back(tok.wft_strText);
      }
    }
    _pResourceStock->Describe_t(atok[1].wft_strText, aastr, wfb.wfb_strSourceName, iFirstLine);
  });
}

// The section is known from the start, like the reader's own keywords.
static const bool _bResourceSectionRegistered = (RegisterResourceWorldFileSection(), true);
