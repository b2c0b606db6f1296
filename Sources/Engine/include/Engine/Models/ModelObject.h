#pragma once
// Texture and model objects, attachments, and the model instance of skeletal models.
#include <Engine/Models/AnimObject.h>

#include <memory>
#include <vector>

class ENGINE_API CTextureObject : public CAnimObject {
public:
  // Throws its error text when the texture is missing.
  void SetData_t(const CTFileName &fnm);
  void SetData(CTextureData *ptd) { CAnimObject::SetData(ptd); }
  CTextureData *GetData() const { return static_cast<CTextureData *>(ao_pAnimData.get()); }
  // Size in texels; 0 without data.
  INDEX GetWidth() const { return GetData() != nullptr ? GetData()->td_pixWidth : 0; }
  INDEX GetHeight() const { return GetData() != nullptr ? GetData()->td_pixHeight : 0; }
};

class CAttachmentModelObject;
class CEntity;
class CRenderModel;

class ENGINE_API CModelObject : public CAnimObject {
public:
  CTextureObject mo_toTexture;
  CTextureObject mo_toReflection;
  CTextureObject mo_toSpecular;
  CTextureObject mo_toBump;
  // Blend colour; its alpha byte fades the model.
  COLOR mo_colBlendColor = 0xFFFFFFFFUL;
  // Attachments ordered by position.
  std::vector<std::unique_ptr<CAttachmentModelObject>> mo_aamoAttachments;

  CModelObject();
  CModelObject(const CModelObject &mo);
  CModelObject &operator=(const CModelObject &mo);
  ~CModelObject() override;

  // Throws its error text when the model is missing.
  void SetData_t(const CTFileName &fnm);
  void SetData(CModelData *pmd) { CAnimObject::SetData(pmd); }
  CModelData *GetData() const { return static_cast<CModelData *>(ao_pAnimData.get()); }
  // Sets the main texture from the model's default texture, when it names one.
  void AutoSetTextures();
  // Sets the main texture from texture data (a component's), or clears it with none.
  void SetTextureData(CTextureData *ptd) { mo_toTexture.SetData(ptd); }
  // Replaces the attachments with the models the model's description names at its attachment positions, each
  // with its named texture (else its own default) and, in turn, its own named attachments, at most
  // MaxAutoAttachmentDepth deep (a model that names itself stops there).
  void AutoSetAttachments();
  static constexpr INDEX MaxAutoAttachmentDepth = 16;

  // --- attachments: none when the position is absent ---
  // Attaches an empty model object at a position of the model data (replacing one there); none when the data
  // has no such position.
  CAttachmentModelObject *AddAttachmentModel(INDEX iAttachedPosition);
  void RemoveAttachmentModel(INDEX iAttachedPosition);
  void RemoveAllAttachmentModels() { mo_aamoAttachments.clear(); }
  CAttachmentModelObject *GetAttachmentModel(INDEX iAttachedPosition) const;
  // The model attached at a chain of positions ({0, 0}: the head on the body), none when a link is absent.
  CModelObject *GetAttachmentModelList(std::initializer_list<INDEX> aiPositions);
  // Carries a model's frame on to the frame of its attachment at a position: in, where this model lies in the
  // entity's frame (the main model: no rotation at the origin); out, where the attached model lies. The
  // position's placement on this model is stretched by this model's stretch, then the attachment's relative
  // placement is applied; calling it again on the attached model goes down a chain. False, and the frame left
  // as it was, when nothing is attached there or the data has no such position.
  BOOL GetAttachmentTransformations(INDEX iAttachedPosition, FLOATmatrix3D &mRotation,
                                    FLOAT3D &vPosition) const;
  INDEX GetAttachmentPositionsCt() const {
    return GetData() != nullptr ? GetData()->GetAttachmentPositionsCt() : 0;
  }

  // --- shape ---
  // Absolute stretch of this model and its attachments.
  void StretchModel(const FLOAT3D &vStretch);
  void StretchModelRelative(const FLOAT3D &vStretch);
  void StretchSingleModel(const FLOAT3D &vStretch);
  const FLOAT3D &GetStretch() const { return mo_Stretch; }
  void GetCurrentFrameBBox(FLOATaabbox3D &box) const {
    Stretched();
    box = mo_boxFrameStretched;
  }
  void GetAllFramesBBox(FLOATaabbox3D &box) const { GetCurrentFrameBBox(box); }
  // The data's collision boxes, stretched; none without data.
  std::vector<FLOATaabbox3D> GetCollisionBoxes() const;
  // One of them, stretched; the data must have it.
  FLOATaabbox3D GetCollisionBox(INDEX iBox) const {
    Stretched();
    return mo_aboxStretched[(size_t)iBox];
  }
  INDEX GetCollisionBoxesCt() const {
    return GetData() != nullptr ? (INDEX)GetData()->md_aboxCollision.size() : 0;
  }
  // The vertices in the model's frame, stretched.
  void GetModelVertices(std::vector<FLOAT3D> &avVertices) const;
  // The vertices placed by a rotation and a position, each pushed out from the model's centre line by the
  // offset first (as CEntity::GetModelVerticesAbsolute places an entity's).
  void GetModelVertices(std::vector<FLOAT3D> &avVertices, const FLOATmatrix3D &mRotation,
                        const FLOAT3D &vPosition, FLOAT fNormalOffset, FLOAT fMipFactor) const;
  BOOL IsModelVisible(FLOAT /*fMipFactor*/) const { return GetData() != nullptr; }

  COLOR GetModelColor() const { return mo_colBlendColor; }
  void SetModelColor(COLOR col) { mo_colBlendColor = col; }

  // --- drawing in the current model-rendering view (Graphics/RenderView.h) ---
  // Takes the model's own colour into the render model's blend colour.
  void SetupModelRendering(CRenderModel &rm) const;
  // Draws the model and its attachments at the render model's placement.
  void RenderModel(const CRenderModel &rm) const;

  // Everything: data, textures, animation state, stretch, colour and attachments.
  void Copy(const CAnimObject &aoOther) override;
  // Takes the other's animation state, and that of each attachment both have, all the way down.
  using CAnimObject::Synchronize;
  void Synchronize(const CModelObject &moOther);
  void Write_t(CTStream &strm) const;
  // A file that is missing now loads as its stand-in with the engine's warning.
  void Read_t(CTStream &strm);
  CTString GetText() const;

  // The entity whose boxes come from this model (none for others): told whenever they may change, by a
  // stretch or new data. Neither copied nor saved.
  void SetBoxOwner(CEntity *pen) { mo_penBoxOwner = pen; }
  CEntity *GetBoxOwner() const { return mo_penBoxOwner; }

private:
  // What the boxes depend on beside the data, so that changes cannot go untold.
  FLOAT3D mo_Stretch = FLOAT3D(1.0f, 1.0f, 1.0f);
  CEntity *mo_penBoxOwner = nullptr;
  // The data's collision boxes and frame box stretched, made when first asked for after a change of either
  // (or after models were described anew: mo_ulDescribed is the stock's count they were made at).
  mutable std::vector<FLOATaabbox3D> mo_aboxStretched;
  mutable FLOATaabbox3D mo_boxFrameStretched;
  mutable bool mo_bStretched = false;
  mutable ULONG mo_ulDescribed = 0;
  void DataChanged() override { BoxChanged(); }
  void BoxChanged();
  void Stretched() const {
    if (!mo_bStretched || mo_ulDescribed != _pResourceStock->GetDataReplacedCount()) [[unlikely]]
      StretchBoxes();
  }
  void StretchBoxes() const;
};

// Files the entity again after its model's boxes may have changed (Models/EntityModel.cpp).
ENGINE_API void ModelBoxChanged(CEntity &en);

class ENGINE_API CAttachmentModelObject {
public:
  INDEX amo_iAttachedPosition = 0;
  // Placement relative to the attachment position.
  CPlacement3D amo_plRelative;
  CModelObject amo_moModelObject;
};

// How a skeletal model's animation is added (CModelInstance::AddAnimation).
// Clears every animation the instance plays, of every group.
#define AN_CLEAR (1UL << 0)
// Plays on until replaced; without it the animation plays once.
#define AN_LOOPING (1UL << 1)
// The same animation already playing in its group goes on rather than start again.
#define AN_NORESTART (1UL << 2)
// Blends in over what plays: the animations of its group go on (a one-shot to its end) beside it.
#define AN_BLEND (1UL << 3)

// The instance of a skeletal model: its configuration, playing animations, stretch and colour.
class ENGINE_API CModelInstance {
public:
  struct PlayingAnim {
    INDEX pa_iAnimID;
    ULONG pa_ulFlags;
    FLOAT pa_fStrength;
    INDEX pa_iGroupID;
    TIME pa_tmStart;
    FLOAT pa_fSpeedMul;
  };
  std::shared_ptr<CSkaModelData> mi_pData;
  std::vector<PlayingAnim> mi_apaPlaying;
  FLOAT3D mi_vStretch = FLOAT3D(1.0f, 1.0f, 1.0f);
  COLOR mi_colModelColor = 0xFFFFFFFFUL;
  INDEX mi_iCurrentBBox = 0;

  // Throws its error text when the configuration is missing.
  void SetData_t(const CTFileName &fnm);
  CSkaModelData *GetData() const { return mi_pData.get(); }
  CTFileName GetName() const { return mi_pData != nullptr ? mi_pData->GetName() : CTFileName(); }

  // Animations are named by their string-table id (ska_GetIDFromStringTable), added with the AN_ flags. A
  // one-shot that has ended is dropped when the next animation comes.
  void AddAnimation(INDEX iAnimID, ULONG ulFlags, FLOAT fStrength, INDEX iGroupID, FLOAT fSpeedMul = 1.0f);
  // A looping animation until it is replaced, a one-shot until its length has passed.
  BOOL IsAnimationPlaying(INDEX iAnimID) const;
  FLOAT GetAnimLength(INDEX iAnimID) const;
  // Of the animation added last (0, or finished, when none plays): its length at its speed, the time since
  // it started, and whether a one-shot has run its length.
  FLOAT GetCurrentAnimLength() const;
  FLOAT GetPassedTime() const;
  BOOL IsAnimFinished() const;
  // Index of the collision box with that id, -1 when there is none.
  INDEX GetColisionBoxIndex(INDEX iBoxID) const;
  void GetCurrentColisionBox(FLOATaabbox3D &box) const;
  // The configuration's collision boxes, stretched; none without a configuration.
  INDEX GetCollisionBoxesCt() const {
    return mi_pData != nullptr ? (INDEX)mi_pData->md_aboxCollision.size() : 0;
  }
  // One of them (clamped to those there are); the instance must have a box.
  FLOATaabbox3D GetCollisionBox(INDEX iBox) const;
  void StretchModel(const FLOAT3D &vStretch) { mi_vStretch = vStretch; }
  BOOL IsModelVisible(FLOAT /*fMipFactor*/) const { return mi_pData != nullptr; }

  void Copy(const CModelInstance &miOther) { *this = miOther; }
  void Write_t(CTStream &strm) const;
  void Read_t(CTStream &strm);

private:
  BOOL IsPlaying(const PlayingAnim &pa) const;
};

// A model-frame vertex pushed out from the model's vertical centre line by the offset.
ENGINE_API FLOAT3D PushedFromCentreLine(FLOAT3D v, FLOAT fOffset);

// Ids of names (animations, collision boxes) of skeletal models: the same name gives the same id.
ENGINE_API INDEX ska_GetIDFromStringTable(const CTString &strName);
ENGINE_API CTString ska_GetStringFromTable(INDEX iID);

// The texture of the simple shadows under models, which the library loads when its classes start.
ENGINE_API extern CTextureObject _toSimpleModelShadow;

// Keeps a texture loaded for as long as it lives: Precache names the file (the one named before is let go); a
// file that is missing or outside the data folder loads as the stand-in with the engine's warning.
class ENGINE_API CAutoPrecacheTexture {
public:
  void Precache(const CTFileName &fnm);
  CTextureData *GetData() const { return apt_ptd.get(); }

private:
  std::shared_ptr<CTextureData> apt_ptd;
};
