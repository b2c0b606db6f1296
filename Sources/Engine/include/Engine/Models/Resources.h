#pragma once
// Resource files as the engine knows them: named by data file name, loaded once, shared, counted.
// Their contents are stand-ins (Sources/Engine/Models/README.md lists the defaults and the description text).
#include <Engine/Base/CTFileName.h>
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Placement.h>

#include <map>
#include <memory>
#include <vector>

// One animation: a length, a frame count and, for animation files, the frames' values as colours.
struct CAnimInfo {
  CTString ai_strName;
  FLOAT ai_fLength = 1.0f;
  INDEX ai_ctFrames = 10;
  std::vector<COLOR> ai_acolFrames;
};

// Base of every resource's data.
class ENGINE_API CResourceData : public std::enable_shared_from_this<CResourceData> {
public:
  CTFileName rd_fnmFileName;
  // The file was found in the data folder or described; false for the stand-in of a missing file.
  bool rd_bPresent = false;
  virtual ~CResourceData() = default;
  const CTFileName &GetName() const { return rd_fnmFileName; }
};

// Data with numbered animations: animation files (.ani), and the base of models and textures.
class ENGINE_API CAnimData : public CResourceData {
public:
  std::vector<CAnimInfo> ad_aAnims;
  INDEX GetAnimsCt() const { return (INDEX)ad_aAnims.size(); }
  // None for an index out of range.
  const CAnimInfo *GetAnim(INDEX iAnim) const;
  // The value of a frame as a colour (opaque white where the animation gives none).
  COLOR GetFrameColor(INDEX iAnim, INDEX iFrame) const;
};

// Model data (.mdl): animations, collision boxes (index 0 stand, 1 crouch, 2 and 3 swim for the player),
// attachment positions, the box of all frames and the vertices.
class ENGINE_API CModelData : public CAnimData {
public:
  std::vector<FLOATaabbox3D> md_aboxCollision;
  std::vector<CTString> md_astrCollisionNames;
  std::vector<CPlacement3D> md_aplAttachments;
  FLOATaabbox3D md_boxFrames;
  std::vector<FLOAT3D> md_avVertices;
  // Texture the model is shown with by default (AutoSetTextures), empty for none.
  CTFileName md_fnmDefaultTexture;
  // The model and its texture a description names at each attachment position (AutoSetAttachments), by
  // position; empty where it names none.
  std::vector<CTFileName> md_afnmAttachedModels;
  std::vector<CTFileName> md_afnmAttachedTextures;
  INDEX GetAttachmentPositionsCt() const { return (INDEX)md_aplAttachments.size(); }
};

// Texture data (.tex): size in texels, its animations (frames of a texture animation) and its texels. The
// stand-in's rows are opaque white, or the ramp a "gradient" line describes (colours 0xRRGGBBAA); a "row"
// line gives one row a ramp of its own (data textures keep different ramps in different rows).
class ENGINE_API CTextureData : public CAnimData {
public:
  INDEX td_pixWidth = 256;
  INDEX td_pixHeight = 256;
  ULONG td_ulForcedFlags = 0;
  // The colours a row runs through from its first texel to its last; empty for opaque white.
  std::vector<COLOR> td_acolGradient;
  // The ramps of rows described on their own, by row; an empty one (or a row past them) takes the gradient.
  std::vector<std::vector<COLOR>> td_aacolRowGradients;
  // One row of texels (td_pixWidth of them), built from the gradient by MakeTexels.
  std::vector<COLOR> td_acolRow;
  // The rows described on their own, built by MakeTexels; empty where a row takes td_acolRow.
  std::vector<std::vector<COLOR>> td_aacolRows;
  INDEX GetPixWidth() const { return td_pixWidth; }
  INDEX GetPixHeight() const { return td_pixHeight; }
  // Asks the texture to be kept in a given form; the stand-in only remembers the request.
  void Force(ULONG ulFlags) { td_ulForcedFlags |= ulFlags; }
  // Rebuilds the texels after the size or the gradients changed.
  void MakeTexels();
  // Texel reads clamp the column and row to the texture, so no read leaves it; a texture without texels
  // (0 wide) reads opaque white.
  COLOR GetTexel(INDEX iColumn, INDEX iRow) const;
  // Copies row iRow (clamped) into the buffer, GetPixWidth() texels.
  void FetchRow(INDEX iRow, COLOR *pcolRow) const;
  // Row iRow (clamped) as numbers for a data texture: channel iChannel (1 red, 2 green, 3 blue, 4 alpha) of
  // each of the ctChannels channels a texel has, as 0..1, into ctColumns floats. Columns past the texture's
  // width repeat its last texel, as GetTexel reads them; a channel the texels lack reads 0.
  void FetchRow(INDEX iRow, FLOAT *pfRow, INDEX ctChannels, INDEX iChannel, INDEX ctColumns) const;
  // The texels of row iRow (clamped), GetPixWidth() of them; none for a texture 0 wide.
  const COLOR *GetRowPointer(INDEX iRow) const;
};

// Skeletal model configuration (.smc): animations and collision boxes by name.
class ENGINE_API CSkaModelData : public CModelData {};

// The engine's stock of resources. A file counts as present when it exists in the data folder or is described
// (a side file "<file>.txt" in the data folder, or a "resource" section of a world file); a missing one loads
// as the stand-in with a warning, except through the throwing loads (SetData_t), which throw an error text.
class ENGINE_API CResourceStock {
public:
  enum Kind : INDEX { RK_MODEL = 0, RK_TEXTURE = 1, RK_ANIM = 2, RK_SKA = 3, RK_COUNT = 4 };

  // Throws "Cannot open file '<name>'" for a missing file.
  std::shared_ptr<CResourceData> Obtain_t(Kind eKind, const CTFileName &fnm);
  // Warns "Cannot load <kind> '<name>'" for a missing file and gives its stand-in.
  std::shared_ptr<CResourceData> Obtain(Kind eKind, const CTFileName &fnm);
  std::shared_ptr<CModelData> ObtainModel(const CTFileName &fnm);
  std::shared_ptr<CTextureData> ObtainTexture(const CTFileName &fnm);
  // Loads the resource and keeps it until ClearPrecached (precaching of class components).
  void Precache(Kind eKind, const CTFileName &fnm);
  void ClearPrecached() { rs_apPrecached.clear(); }

  // A description text for a file (the lines of Sources/Engine/Models/README.md); replaces an earlier one and
  // updates the data of the file if it is loaded. Throws "<source>:<line>: <what>" for a bad line.
  void Describe_t(const CTFileName &fnm, const std::vector<std::vector<CTString>> &aastrLines,
                  const CTString &strSource, INDEX iFirstLine);
  // Forgets every description and every loaded resource that nothing uses any more.
  void Clear();
  // The catalogue of the data folder: "Resources.txt" at its root describes the stand-in resources the data
  // folder holds, in the form of world-file resource sections. Read at the first load from a root; a bad
  // catalogue is reported (file and line) and skipped.
  static constexpr const char *CatalogueFile = "Resources.txt";
  void ReadCatalogue();

  // Resources loaded now, of one kind; files read since the start (a resource loaded once counts once).
  INDEX GetLoadedCount(Kind eKind) const;
  // Counts the times loaded data was described anew in place (Describe_t), so that what keeps boxes read
  // from models can tell they may have changed.
  ULONG GetDataReplacedCount() const { return rs_ulDataReplaced; }
  INDEX GetLoadsCount() const { return rs_ctLoads; }
  INDEX GetPrecachedCount() const { return (INDEX)rs_apPrecached.size(); }
  static Kind KindForFile(const CTFileName &fnm);
  static const char *KindName(Kind eKind);

private:
  struct Description {
    std::vector<std::vector<CTString>> de_aastrLines;
    CTString de_strSource;
    INDEX de_iFirstLine = 0;
  };
  std::map<CTString, std::weak_ptr<CResourceData>> rs_amapLoaded[RK_COUNT];
  std::map<CTString, Description> rs_mapDescriptions;
  ULONG rs_ulDataReplaced = 0;
  // Descriptions from the data folder's catalogue; replaced when the folder changes.
  std::map<CTString, Description> rs_mapCatalogue;
  std::vector<std::shared_ptr<CResourceData>> rs_apPrecached;
  INDEX rs_ctLoads = 0;
  // The root whose catalogue was read; none read yet while it is not the file system's root.
  CTString rs_strCatalogueRoot;
  bool rs_bCatalogueRead = false;
  std::shared_ptr<CResourceData> Load(Kind eKind, const CTFileName &fnm, const CTString &strKey,
                                      bool &bPresent);
  // The loaded resource, loading it first when nothing holds it; tells whether it was loaded now.
  std::shared_ptr<CResourceData> Lookup(Kind eKind, const CTFileName &fnm, bool &bLoadedNow);
  // Another data folder: its catalogue is read, and files loaded from the old one are not reused.
  void CheckDataFolder();
};

ENGINE_API extern CResourceStock *_pResourceStock;

// The world-file section "resource "<file>" ... end" describes a file (registered with the world-file
// reader).
ENGINE_API void RegisterResourceWorldFileSection();
