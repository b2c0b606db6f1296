// World-file sections of the geometry: brush, sector and content (Worlds/README.md).
#include <Engine/World/World.h>
#include <Engine/World/WorldFile.h>

#include <limits>

namespace {

// Reads the brush, sector and content blocks of a world file and puts what they describe into a
// CWorld. Each block's reader steps through the tokens of a line with a CLineReader, which reports
// bad text with the source name and line number. Brush and sector readers first take an optional
// owner from the header, then gather the body lines, and add the result to the world only once the
// whole block has been read. A content block is its header alone and fills one slot of the world's
// content table. A global object registers the three readers by section name.
class CLineReader {
public:
  // Held by reference, as is the line, so the block must outlive the reader.
  const CWorldFileBlock &lr_wfb;
  const CWorldFileLine &lr_wfl;
  // Starts at 1 because token 0 is the line's keyword, which Word() gives. ReadContent also moves
  // it by hand to take a quoted name.
  size_t lr_iToken = 1;

  CLineReader(const CWorldFileBlock &wfb, const CWorldFileLine &wfl) : lr_wfb(wfb), lr_wfl(wfl) {}
  [[noreturn]] void Error(const char *strWhat) const {
    WorldFileError_t(lr_wfb.wfb_strSourceName, lr_wfl.wfl_iLine, "%s", strWhat);
  }
  bool AtEnd() const { return lr_iToken >= lr_wfl.wfl_atokTokens.size(); }
  // Needs a line with at least one token; the count is not checked here.
  const CTString &Word() const { return lr_wfl.wfl_atokTokens[0].wft_strText; }
  // Takes the next token only if it is a number, and steps past it. Optional values are therefore
  // guarded by AtEnd() at the caller.
  const CTString &NumberText(const char *strWhat) {
    if (AtEnd() || lr_wfl.wfl_atokTokens[lr_iToken].wft_eKind != CWorldFileToken::WFT_NUMBER) {
      WorldFileError_t(lr_wfb.wfb_strSourceName, lr_wfl.wfl_iLine, "expected %s", strWhat);
    }
    return lr_wfl.wfl_atokTokens[lr_iToken++].wft_strText;
  }
  FLOAT Number(const char *strWhat) {
    return ReadWorldFileFloat_t(lr_wfb.wfb_strSourceName, lr_wfl.wfl_iLine, NumberText(strWhat), strWhat);
  }
  INDEX Integer(const char *strWhat, INDEX iMin = std::numeric_limits<INDEX>::min(),
                INDEX iMax = std::numeric_limits<INDEX>::max()) {
    return (INDEX)ReadWorldFileInteger_t(lr_wfb.wfb_strSourceName, lr_wfl.wfl_iLine, NumberText(strWhat),
                                         iMin, iMax, strWhat);
  }
  // The lower bound of 0 and the upper bound of ULONG keep the cast from changing the value.
  ULONG Bits(const char *strWhat) {
    return (ULONG)ReadWorldFileInteger_t(lr_wfb.wfb_strSourceName, lr_wfl.wfl_iLine, NumberText(strWhat), 0,
                                         std::numeric_limits<ULONG>::max(), strWhat);
  }
  // The name is looked up at once, so the entity must already be in the world when this line is
  // read.
  CEntity *Reference(CWorld &wo) {
    if (AtEnd() || lr_wfl.wfl_atokTokens[lr_iToken].wft_eKind != CWorldFileToken::WFT_REFERENCE) {
      Error("expected an entity reference @name");
    }
    const CTString &strName = lr_wfl.wfl_atokTokens[lr_iToken++].wft_strText;
    CEntity *pen = wo.GetEntityWithName(strName);
    if (pen == nullptr) {
      WorldFileError_t(lr_wfb.wfb_strSourceName, lr_wfl.wfl_iLine, "no entity is named '%s'",
                       strName.c_str());
    }
    return pen;
  }
  // Called after the last value of a line, so that surplus tokens are an error and not silently
  // dropped.
  void End() const {
    if (!AtEnd()) Error("unexpected text at the end of the line");
  }
  FLOATaabbox3D Box() {
    FLOAT af[6];
    for (FLOAT &f : af)
      f = Number("a box as two corners: x0 y0 z0 x1 y1 z1");
    return FLOATaabbox3D(FLOAT3D(af[0], af[1], af[2]), FLOAT3D(af[3], af[4], af[5]));
  }
  FLOATplane3D Plane() {
    FLOAT af[4];
    for (FLOAT &f : af)
      f = Number("a plane: nx ny nz distance");
    // Only a length of exactly zero is refused; other normals are passed on at the length given.
    if (FLOAT3D(af[0], af[1], af[2]).Length() == 0.0f) Error("a plane needs a normal that is not zero");
    return FLOATplane3D(FLOAT3D(af[0], af[1], af[2]), af[3]);
  }
};

// A header with nothing after its keyword means no owner, returned as null.
CEntity *Owner(CWorld &wo, const CWorldFileBlock &wfb) {
  CLineReader lr(wfb, wfb.wfb_wflHeader);
  if (lr.AtEnd()) return nullptr;
  CEntity *pen = lr.Reference(wo);
  lr.End();
  return pen;
}

void ReadBrush(CWorld &wo, const CWorldFileBlock &wfb) {
  CEntity *penOwner = Owner(wo, wfb);
  std::vector<CBrushFace> abf;
  // Surface and flags are running state: they apply to the faces that follow until set again. With
  // "surface 3", a box, "surface 5" and a plane, the box's faces get 3 and the plane gets 5.
  INDEX iSurface = 0;
  ULONG ulFlags = 0;
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    CLineReader lr(wfb, wfl);
    if (lr.Word() == "surface") {
      iSurface = lr.Integer("a surface type number");
    } else if (lr.Word() == "flags") {
      ulFlags = lr.Bits("polygon flags");
    } else if (lr.Word() == "box") {
      for (const CBrushFace &bf : CBrush::BoxFaces(lr.Box(), iSurface, ulFlags))
        abf.push_back(bf);
    } else if (lr.Word() == "plane") {
      abf.push_back(CBrushFace{lr.Plane(), iSurface, ulFlags});
    } else {
      lr.Error("expected surface, flags, box or plane");
    }
    lr.End();
  }
  try {
    wo.AddBrush(abf, penOwner);
  } catch (const CTString &strError) {
    // The faces are refused as a set, so the error names the block's header line.
    WorldFileError_t(wfb.wfb_strSourceName, wfb.wfb_wflHeader.wfl_iLine, "%s", strError.c_str());
  }
}

void ReadSector(CWorld &wo, const CWorldFileBlock &wfb) {
  CEntity *penOwner = Owner(wo, wfb);
  std::vector<FLOATplane3D> apl;
  // Unlike a brush's surface and flags, these hold for the whole sector wherever they stand in the
  // block, and a repeated line replaces the earlier value. Boxes and planes add up.
  INDEX iContent = 0, iEnvironment = 0, iForce = 0;
  CEntity *penForce = nullptr;
  bool bOwnForce = false;
  CForceStrength fs;
  for (const CWorldFileLine &wfl : wfb.wfb_awflBody) {
    CLineReader lr(wfb, wfl);
    if (lr.Word() == "box") {
      for (const FLOATplane3D &pl : CConvexHull::BoxPlanes(lr.Box()))
        apl.push_back(pl);
    } else if (lr.Word() == "plane") {
      apl.push_back(lr.Plane());
    } else if (lr.Word() == "content") {
      iContent = lr.Integer("a content type number");
    } else if (lr.Word() == "environment") {
      iEnvironment = lr.Integer("an environment type number");
    } else if (lr.Word() == "gravity") {
      FLOAT3D vDir;
      for (INDEX i = 1; i <= 3; i++)
        vDir(i) = lr.Number("gravity as dx dy dz acceleration");
      fs.fs_vDirection = vDir.SafeNormalize();
      fs.fs_fAcceleration = lr.Number("gravity as dx dy dz acceleration");
      // The fifth number may be left out, and fs_fVelocity is then left as it was.
      if (!lr.AtEnd()) fs.fs_fVelocity = lr.Number("the speed gravity accelerates to");
      bOwnForce = true;
    } else if (lr.Word() == "force") {
      penForce = lr.Reference(wo);
      iForce = lr.Integer("a force type number");
    } else {
      lr.Error("expected box, plane, content, environment, gravity or force");
    }
    lr.End();
  }
  try {
    CBrushSector *pbsc = wo.AddSector(apl, iContent, iEnvironment, penOwner);
    // The force fields are set on the sector AddSector returns, so they are skipped if it throws.
    // bsc_bOwnForce tells whether a gravity line was given, since fs is copied either way.
    pbsc->bsc_bOwnForce = bOwnForce;
    pbsc->bsc_fsForce = fs;
    pbsc->bsc_penForce = penForce;
    pbsc->bsc_iForceType = iForce;
  } catch (const CTString &strError) {
    WorldFileError_t(wfb.wfb_strSourceName, wfb.wfb_wflHeader.wfl_iLine, "%s", strError.c_str());
  }
}

// content <index> "Name" <flags> [density [fluid friction]]
void ReadContent(CWorld &wo, const CWorldFileBlock &wfb) {
  CLineReader lr(wfb, wfb.wfb_wflHeader);
  const INDEX iContent = lr.Integer("a content type number (0 to 255)", 0, 255);
  if (lr.AtEnd() || wfb.wfb_wflHeader.wfl_atokTokens[lr.lr_iToken].wft_eKind != CWorldFileToken::WFT_STRING) {
    lr.Error("expected the content type's name in quotes");
  }
  // Starts from a fresh CContentType, so a block for an index already described replaces the whole
  // entry, and an omitted density or friction does not keep the earlier one.
  CContentType ct;
  ct.ct_strName = wfb.wfb_wflHeader.wfl_atokTokens[lr.lr_iToken++].wft_strText;
  ct.ct_ulFlags = lr.Bits("content flags");
  if (!lr.AtEnd()) ct.ct_fDensity = lr.Number("a density");
  if (!lr.AtEnd()) ct.ct_fFluidFriction = lr.Number("a fluid friction");
  lr.End();
  // The table grows to reach the index, with breathable air in the gap. With 2 entries and index 5
  // it is resized to 6: slots 2 to 4 stay air and slot 5 is overwritten below.
  if ((INDEX)wo.wo_actContentTypes.size() <= iContent) {
    wo.wo_actContentTypes.resize((size_t)iContent + 1, CContentType{"Air", CTF_BREATHABLE});
  }
  wo.wo_actContentTypes[(size_t)iContent] = ct;
}

// The constructor runs during static initialization, whose order across source files the language
// does not fix, so registration must not rely on another file's globals being ready.
struct CGeometrySections {
  CGeometrySections() {
    RegisterWorldFileSection("brush", ReadBrush, true);
    RegisterWorldFileSection("sector", ReadSector, true);
    RegisterWorldFileSection("content", ReadContent, false);
  }
} _gsGeometrySections;

} // namespace
