/*
 * Keeps the playing state of animated objects and works out frames, colours, stretched boxes and
 * vertices from it. An animation is stored as a start time on the game clock, so nothing is
 * advanced per tick, and a start time still to come means that the previous animation shows. Data
 * comes from the shared resource stock through shared pointers, while a model object owns its
 * attached models; these form a tree that stretching, copying, saving and reading walk
 * recursively. A skeletal instance keeps a list of playing animations instead, newest last. At
 * start-up the save, load, copy and text functions of three object types are registered for entity
 * properties.
 */
#include <Engine/Base/Console.h>
#include <Engine/Base/Stream.h>
#include <Engine/Entities/PropertyIO.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

// Float times such as 0.15 s are not exact: a hair before the end counts as the end.
static constexpr TIME tmEpsilon = CTimer::TickQuantum * 0.001f;

TIME CAnimObject::Now() {
  return _pTimer->CurrentTick();
}

// Obtain_t throws for a missing file before the assignment, so on failure the object keeps its
// former data.
void CAnimObject::SetData_t(const CTFileName &fnm) {
  ao_pAnimData = std::static_pointer_cast<CAnimData>(_pResourceStock->Obtain_t(CResourceStock::RK_ANIM, fnm));
  DataChanged();
}

// Takes a bare pointer but shares ownership where it can: data that a shared pointer already
// manages is found through weak_from_this, and this object then helps to keep it alive. Null drops
// the data.
void CAnimObject::SetData(CAnimData *pad) {
  if (pad == nullptr) {
    ao_pAnimData.reset();
    DataChanged();
    return;
  }
  // lock() gives null for data that no shared pointer manages. Such data is then wrapped with a
  // deleter that does nothing, so the caller must keep it alive for as long as this object uses
  // it.
  ao_pAnimData = std::static_pointer_cast<CAnimData>(pad->weak_from_this().lock());
  // Data made outside the stock is not owned here.
  if (ao_pAnimData == nullptr) ao_pAnimData = std::shared_ptr<CAnimData>(pad, [](CAnimData *) {});
  DataChanged();
}

CTFileName CAnimObject::GetName() const {
  return ao_pAnimData != nullptr ? ao_pAnimData->GetName() : CTFileName();
}

INDEX CAnimObject::GetAnimsCt() const {
  return ao_pAnimData != nullptr ? ao_pAnimData->GetAnimsCt() : 0;
}

FLOAT CAnimObject::GetAnimLength(INDEX iAnim) const {
  const CAnimInfo *pai = ao_pAnimData != nullptr ? ao_pAnimData->GetAnim(iAnim) : nullptr;
  return pai != nullptr ? pai->ai_fLength : 0.0f;
}

// Switches to iNew by moving the current number, flags and start time to the "last" fields and
// storing new ones. There is no queue behind this: one animation can wait for its start while
// GetFrame shows the last one.
void CAnimObject::PlayAnim(INDEX iNew, ULONG ulFlags) {
  const TIME tmNow = Now();
  // The same animation goes on from where it is and only the flags change, so a loop can become a
  // single play. A looping animation does not count as finished, hence it is not restarted here
  // however long it has run.
  if ((ulFlags & AOF_NORESTART) && iNew == ao_iCurrentAnim && !IsAnimFinished()) {
    ao_ulFlags = ulFlags;
    return;
  }
  TIME tmStart = tmNow;
  if (ulFlags & AOF_SMOOTHCHANGE) {
    // The playing animation finishes its cycle; a once-played one that has ended gives way at once.
    const FLOAT fLength = GetCurrentAnimLength();
    const TIME tmPassed = tmNow - ao_tmAnimStart;
    if (fLength > 0.0f && tmPassed >= 0.0f) {
      // End of the running cycle: with start 10 and length 2, at time 15 the passed time is 5,
      // floor(2.5) + 1 gives 3 cycles, so the end is at 16. The small added term makes a time just
      // short of a cycle end count as the next cycle.
      const TIME tmCycleEnd = ao_tmAnimStart + (std::floor(tmPassed / fLength + tmEpsilon) + 1.0f) * fLength;
      if ((ao_ulFlags & AOF_LOOPING) || tmPassed < fLength - tmEpsilon) tmStart = tmCycleEnd;
      // A single play has one cycle, so its end is start plus length, for example 10 + 2 = 12.
      if (!(ao_ulFlags & AOF_LOOPING) && tmPassed < fLength - tmEpsilon) tmStart = ao_tmAnimStart + fLength;
    } else if (tmPassed < 0.0f) {
      tmStart = ao_tmAnimStart;
    }
  }
  // The old values must reach the "last" fields before the current ones are overwritten.
  ao_iLastAnim = ao_iCurrentAnim;
  ao_ulLastFlags = ao_ulFlags;
  ao_tmLastAnimStart = ao_tmAnimStart;
  ao_iCurrentAnim = iNew;
  ao_ulFlags = ulFlags;
  ao_tmAnimStart = tmStart;
}

BOOL CAnimObject::IsAnimFinished() const {
  if (ao_ulFlags & AOF_LOOPING) return FALSE;
  return GetPassedTime() >= GetCurrentAnimLength() - tmEpsilon;
}

// Turns the time since the start into two neighbouring frames and the weight of the second. With
// length 1 s and 10 frames a frame lasts 0.1 s, so 0.25 s gives position 2.5: frames 2 and 3 with
// ratio 0.5. Without data or frames it returns frame 0 twice and ratio 0.
void CAnimObject::GetFrame(INDEX &iFrame0, INDEX &iFrame1, FLOAT &fRatio) const {
  iFrame0 = iFrame1 = 0;
  fRatio = 0.0f;
  // The last animation plays while the current one waits to start.
  const bool bLast = GetPassedTime() < 0.0f;
  const INDEX iAnim = bLast ? ao_iLastAnim : ao_iCurrentAnim;
  const CAnimInfo *pai = ao_pAnimData != nullptr ? ao_pAnimData->GetAnim(iAnim) : nullptr;
  if (pai == nullptr || pai->ai_ctFrames <= 0) return;
  const ULONG ulFlags = bLast ? ao_ulLastFlags : ao_ulFlags;
  const TIME tmPassed = Now() - (bLast ? ao_tmLastAnimStart : ao_tmAnimStart);
  const FLOAT fFrameTime = pai->ai_fLength / (FLOAT)pai->ai_ctFrames;
  FLOAT fFrame = std::max(0.0f, tmPassed / fFrameTime);
  const INDEX ct = pai->ai_ctFrames;
  if (ulFlags & AOF_LOOPING) {
    // Wraps the position into the cycle: with 10 frames 19.5 becomes 9.5, and the modulo below
    // then blends frame 9 with frame 0.
    fFrame = std::fmod(fFrame, (FLOAT)ct);
    // A clock that ran to infinity has no place in the cycle: show its start.
    if (!(fFrame == fFrame)) fFrame = 0.0f;
    iFrame0 = Clamp(ClampedCast<INDEX>(fFrame), 0, ct - 1);
    iFrame1 = (iFrame0 + 1) % ct;
    fRatio = fFrame - (FLOAT)iFrame0;
  } else if (fFrame >= (FLOAT)(ct - 1)) {
    // A single play rests on its last frame. From position ct - 1 on there is no next frame to
    // blend with, so both numbers are the same and the ratio stays 0.
    iFrame0 = iFrame1 = ct - 1;
  } else {
    iFrame0 = ClampedCast<INDEX>(fFrame);
    iFrame1 = iFrame0 + 1;
    fRatio = fFrame - (FLOAT)iFrame0;
  }
}

// Blends the colours of the two frames from GetFrame byte by byte, so that one channel does not
// carry into the next. A byte going from 0 to 255 at ratio 0.5 gives 127.5, which lround takes to
// 128. Without data the result is white.
COLOR CAnimObject::GetFrameColor() const {
  INDEX iFrame0, iFrame1;
  FLOAT fRatio;
  GetFrame(iFrame0, iFrame1, fRatio);
  // Must pick the same animation as GetFrame did, or the frame numbers would be looked up in the
  // wrong colour list.
  const INDEX iAnim = GetPassedTime() < 0.0f ? ao_iLastAnim : ao_iCurrentAnim;
  const COLOR col0 = ao_pAnimData != nullptr ? ao_pAnimData->GetFrameColor(iAnim, iFrame0) : 0xFFFFFFFFUL;
  const COLOR col1 = ao_pAnimData != nullptr ? ao_pAnimData->GetFrameColor(iAnim, iFrame1) : 0xFFFFFFFFUL;
  COLOR col = 0;
  for (INDEX iShift = 0; iShift < 32; iShift += 8) {
    const FLOAT f0 = (FLOAT)((col0 >> iShift) & 0xFF), f1 = (FLOAT)((col1 >> iShift) & 0xFF);
    col |= ((COLOR)std::lround(f0 + (f1 - f0) * fRatio) & 0xFF) << iShift;
  }
  return col;
}

// Takes over the playing state but not the data, so the animation numbers now refer to this
// object's own data. Start times are copied as they are, which puts both objects at the same
// moment.
void CAnimObject::Synchronize(const CAnimObject &ao) {
  ao_iCurrentAnim = ao.ao_iCurrentAnim;
  ao_iLastAnim = ao.ao_iLastAnim;
  ao_ulFlags = ao.ao_ulFlags;
  ao_ulLastFlags = ao.ao_ulLastFlags;
  ao_tmAnimStart = ao.ao_tmAnimStart;
  ao_tmLastAnimStart = ao.ao_tmLastAnimStart;
}

void CAnimObject::Copy(const CAnimObject &ao) {
  if (&ao == this) return;
  ao_pAnimData = ao.ao_pAnimData;
  Synchronize(ao);
  DataChanged();
}

// Order and types must match ReadAnimState_t. Of the data only the file name is saved, so data
// without a name does not come back after loading.
void CAnimObject::WriteAnimState_t(CTStream &strm) const {
  strm << GetName() << (SLONG)ao_iCurrentAnim << (SLONG)ao_iLastAnim << (ULONG)ao_ulFlags
       << (ULONG)ao_ulLastFlags << ao_tmAnimStart << ao_tmLastAnimStart;
}

// A missing file reads back as its stand-in (with the warning), so a saved game always loads.
static std::shared_ptr<CResourceData> ObtainForRead(CResourceStock::Kind eKind, const CTFileName &fnm) {
  return fnm.IsEmpty() ? nullptr : _pResourceStock->Obtain(eKind, fnm);
}

namespace {
// A saved time, stretch or attachment placement that is not finite is damage: it would reach boxes and
// drawing.
void CheckFinite_t(CTStream &strm, std::initializer_list<FLOAT> af) {
  for (FLOAT f : af) {
    if (!std::isfinite(f))
      ThrowF_t("Bad number %g in a model of %s", (double)f, strm.GetDescription().c_str());
  }
}
} // namespace

// Flags and times are read straight into the fields, so an error can leave the playing state
// partly changed; the data is replaced only after the numbers have passed the check.
void CAnimObject::ReadAnimState_t(CTStream &strm) {
  CTFileName fnm;
  SLONG slCurrent = 0, slLast = 0;
  strm >> fnm >> slCurrent >> slLast >> ao_ulFlags >> ao_ulLastFlags >> ao_tmAnimStart >> ao_tmLastAnimStart;
  CheckFinite_t(strm, {ao_tmAnimStart, ao_tmLastAnimStart});
  ao_iCurrentAnim = slCurrent;
  ao_iLastAnim = slLast;
  CResourceStock::Kind eKind = CResourceStock::KindForFile(fnm);
  // A texture object needs texture data whatever its file is called, so its own type overrules the
  // kind taken from the extension.
  if (dynamic_cast<CTextureObject *>(this) != nullptr) eKind = CResourceStock::RK_TEXTURE;
  ao_pAnimData = std::static_pointer_cast<CAnimData>(ObtainForRead(eKind, fnm));
  DataChanged();
}

void CTextureObject::SetData_t(const CTFileName &fnm) {
  ao_pAnimData =
      std::static_pointer_cast<CAnimData>(_pResourceStock->Obtain_t(CResourceStock::RK_TEXTURE, fnm));
}

// --- model object ---

CModelObject::CModelObject() = default;
CModelObject::~CModelObject() = default;
// The base starts out by default and Copy fills in the rest, attachments included. Copy leaves
// mo_penBoxOwner alone, so the new object does not report box changes to the source's entity.
CModelObject::CModelObject(const CModelObject &mo) : CAnimObject() {
  Copy(mo);
}
CModelObject &CModelObject::operator=(const CModelObject &mo) {
  Copy(mo);
  return *this;
}

// Only the skeletal extension changes the kind. A file with another extension is loaded as a plain
// model, so what is stored here is model data whatever the name.
void CModelObject::SetData_t(const CTFileName &fnm) {
  const CResourceStock::Kind eKind = CResourceStock::KindForFile(fnm) == CResourceStock::RK_SKA
                                         ? CResourceStock::RK_SKA
                                         : CResourceStock::RK_MODEL;
  ao_pAnimData = std::static_pointer_cast<CAnimData>(_pResourceStock->Obtain_t(eKind, fnm));
  DataChanged();
}

void CModelObject::AutoSetTextures() {
  if (GetData() == nullptr || GetData()->md_fnmDefaultTexture.IsEmpty()) return;
  // The temporary shared pointer lives to the end of this statement, long enough for SetData to
  // take its own share.
  mo_toTexture.SetData(_pResourceStock->ObtainTexture(GetData()->md_fnmDefaultTexture).get());
}

// Builds the tree of attached models that the data lists, one level per call. Attachments already
// present are removed first, so a second call makes no duplicates. The depth limit ends the
// recursion when a model lists itself, directly or through another.
static void AutoAttach(CModelObject &mo, INDEX iDepth) {
  mo.RemoveAllAttachmentModels();
  const CModelData *pmd = mo.GetData();
  if (pmd == nullptr || iDepth >= CModelObject::MaxAutoAttachmentDepth) return;
  for (INDEX i = 0; i < (INDEX)pmd->md_afnmAttachedModels.size(); i++) {
    const CTFileName &fnmModel = pmd->md_afnmAttachedModels[(size_t)i];
    // The index in the list is the attachment position; gaps between listed positions hold empty
    // names.
    if (fnmModel.IsEmpty()) continue;
    CAttachmentModelObject *pamo = mo.AddAttachmentModel(i);
    if (pamo == nullptr) continue;
    CModelObject &moAttached = pamo->amo_moModelObject;
    moAttached.SetData(_pResourceStock->ObtainModel(fnmModel).get());
    const CTFileName fnmTexture = i < (INDEX)pmd->md_afnmAttachedTextures.size()
                                      ? pmd->md_afnmAttachedTextures[(size_t)i]
                                      : CTFileName();
    if (fnmTexture.IsEmpty()) {
      moAttached.AutoSetTextures();
    } else {
      moAttached.mo_toTexture.SetData(_pResourceStock->ObtainTexture(fnmTexture).get());
    }
    AutoAttach(moAttached, iDepth + 1);
  }
}

void CModelObject::AutoSetAttachments() {
  AutoAttach(*this, 0);
}

void CAutoPrecacheTexture::Precache(const CTFileName &fnm) {
  apt_ptd = fnm.IsEmpty() ? nullptr : _pResourceStock->ObtainTexture(fnm);
}

// Puts a fresh attachment at the position for the caller to fill, destroying one already there.
// This model owns it. The returned pointer survives later insertions, since the list stores
// pointers and the objects themselves do not move.
CAttachmentModelObject *CModelObject::AddAttachmentModel(INDEX iPosition) {
  if (iPosition < 0 || iPosition >= GetAttachmentPositionsCt()) return nullptr;
  RemoveAttachmentModel(iPosition);
  auto pamo = std::make_unique<CAttachmentModelObject>();
  pamo->amo_iAttachedPosition = iPosition;
  // Keeps the list sorted by position: with 1 and 4 present, position 2 goes in before the 4. With
  // no higher position the new one is appended.
  auto it = std::find_if(mo_aamoAttachments.begin(), mo_aamoAttachments.end(),
                         [&](const auto &p) { return p->amo_iAttachedPosition > iPosition; });
  return mo_aamoAttachments.insert(it, std::move(pamo))->get();
}

void CModelObject::RemoveAttachmentModel(INDEX iPosition) {
  std::erase_if(mo_aamoAttachments, [&](const auto &p) { return p->amo_iAttachedPosition == iPosition; });
}

CAttachmentModelObject *CModelObject::GetAttachmentModel(INDEX iPosition) const {
  for (const auto &pamo : mo_aamoAttachments) {
    if (pamo->amo_iAttachedPosition == iPosition) return pamo.get();
  }
  return nullptr;
}

// Follows the positions from model to attached model: {2, 0} means position 0 of what sits at
// position 2. An empty list returns this model, and a vacant position ends the walk with null.
CModelObject *CModelObject::GetAttachmentModelList(std::initializer_list<INDEX> aiPositions) {
  CModelObject *pmo = this;
  for (INDEX iPosition : aiPositions) {
    CAttachmentModelObject *pamo = pmo->GetAttachmentModel(iPosition);
    if (pamo == nullptr) return nullptr;
    pmo = &pamo->amo_moModelObject;
  }
  return pmo;
}

// On entry mRotation and vPosition hold the placement of this model, on success that of the
// attachment, so calls can be chained down the tree. On FALSE both are left untouched.
BOOL CModelObject::GetAttachmentTransformations(INDEX iAttachedPosition, FLOATmatrix3D &mRotation,
                                                FLOAT3D &vPosition) const {
  const CModelData *pmd = GetData();
  const CAttachmentModelObject *pamo = GetAttachmentModel(iAttachedPosition);
  if (pmd == nullptr || pamo == nullptr || iAttachedPosition < 0 ||
      iAttachedPosition >= pmd->GetAttachmentPositionsCt())
    return FALSE;
  const CPlacement3D &plPosition = pmd->md_aplAttachments[(size_t)iAttachedPosition];
  FLOATmatrix3D mPosition, mRelative;
  MakeRotationMatrixFast(mPosition, plPosition.pl_OrientationAngle);
  MakeRotationMatrixFast(mRelative, pamo->amo_plRelative.pl_OrientationAngle);
  // The relative offset is measured along the axes of the attachment position, hence the rotation
  // by mPosition. The stretch follows while the vector is still in model axes, so that attachments
  // keep their place on a stretched model.
  FLOAT3D vOnModel = plPosition.pl_PositionVector + mPosition * pamo->amo_plRelative.pl_PositionVector;
  for (INDEX i = 1; i <= 3; i++)
    vOnModel(i) *= mo_Stretch(i);
  // The position comes first because it needs the model's own rotation, which the next line
  // overwrites.
  vPosition += mRotation * vOnModel;
  mRotation = mRotation * mPosition * mRelative;
  return TRUE;
}

// Gives the model and its attachments the same absolute stretch. StretchModelRelative multiplies
// instead: with a model at 2 and an attachment at 0.5, a factor of 3 makes them 6 and 1.5, whereas
// this method would set both to 3.
void CModelObject::StretchModel(const FLOAT3D &vStretch) {
  StretchSingleModel(vStretch);
  for (auto &pamo : mo_aamoAttachments)
    pamo->amo_moModelObject.StretchModel(vStretch);
}

void CModelObject::StretchModelRelative(const FLOAT3D &vStretch) {
  FLOAT3D vNew = mo_Stretch;
  for (INDEX i = 1; i <= 3; i++)
    vNew(i) *= vStretch(i);
  StretchSingleModel(vNew);
  for (auto &pamo : mo_aamoAttachments)
    pamo->amo_moModelObject.StretchModelRelative(vStretch);
}

void CModelObject::StretchSingleModel(const FLOAT3D &vStretch) {
  mo_Stretch = vStretch;
  BoxChanged();
}

// Marks the cached boxes as old and tells the owner, if there is one. Code that writes mo_Stretch
// directly, as Copy and Read_t do, has to call this too.
void CModelObject::BoxChanged() {
  mo_bStretched = false;
  if (mo_penBoxOwner != nullptr) ModelBoxChanged(*mo_penBoxOwner);
}

// A box stretched by a vector whose components may be negative (mirroring).
static FLOATaabbox3D StretchBox(const FLOATaabbox3D &box, const FLOAT3D &vStretch) {
  FLOAT3D v0, v1;
  // A negative factor swaps the ends: -1 to 3 stretched by -1 gives 1 and -3. So v0 and v1 are
  // opposite corners in no fixed order.
  for (INDEX i = 1; i <= 3; i++) {
    v0(i) = box.minvect(i) * vStretch(i);
    v1(i) = box.maxvect(i) * vStretch(i);
  }
  return FLOATaabbox3D(v0, v1);
}

void CModelObject::StretchBoxes() const {
  mo_bStretched = true;
  // Remembers the stock's replacement count, since Describe_t can change the data in place, which
  // the data pointer alone would not show.
  mo_ulDescribed = _pResourceStock->GetDataReplacedCount();
  mo_aboxStretched.clear();
  if (GetData() == nullptr) {
    mo_boxFrameStretched = FLOATaabbox3D(FLOAT3D());
    return;
  }
  mo_boxFrameStretched = StretchBox(GetData()->md_boxFrames, mo_Stretch);
  for (const FLOATaabbox3D &box : GetData()->md_aboxCollision)
    mo_aboxStretched.push_back(StretchBox(box, mo_Stretch));
}

std::vector<FLOATaabbox3D> CModelObject::GetCollisionBoxes() const {
  Stretched();
  return mo_aboxStretched;
}

void CModelObject::GetModelVertices(std::vector<FLOAT3D> &avVertices) const {
  avVertices.clear();
  if (GetData() == nullptr) return;
  for (const FLOAT3D &v : GetData()->md_avVertices) {
    avVertices.emplace_back(v(1) * mo_Stretch(1), v(2) * mo_Stretch(2), v(3) * mo_Stretch(3));
  }
}

// The offset is applied after stretching and before rotating, so it is not scaled by the stretch.
// The last parameter is ignored.
void CModelObject::GetModelVertices(std::vector<FLOAT3D> &avVertices, const FLOATmatrix3D &mRotation,
                                    const FLOAT3D &vPosition, FLOAT fNormalOffset, FLOAT) const {
  GetModelVertices(avVertices);
  for (FLOAT3D &v : avVertices)
    v = vPosition + mRotation * PushedFromCentreLine(v, fNormalOffset);
}

// Moves a point away from the vertical axis and leaves its height alone. For (3, y, 4) the
// distance is 5, so offset 1 gives (3.6, y, 4.8). A point on the axis has no direction to go and
// stays, which also avoids a division by zero.
FLOAT3D PushedFromCentreLine(FLOAT3D v, FLOAT fOffset) {
  const FLOAT fLen = std::sqrt(v(1) * v(1) + v(3) * v(3));
  if (fLen > 0.0f) {
    v(1) += v(1) / fLen * fOffset;
    v(3) += v(3) / fLen * fOffset;
  }
  return v;
}

// Brings attachments into step as well, matched by position. One without a partner in the other
// model keeps its own state, and none are added or removed.
void CModelObject::Synchronize(const CModelObject &moOther) {
  if (&moOther == this) return;
  CAnimObject::Synchronize(moOther);
  for (const auto &pamo : mo_aamoAttachments) {
    if (const CAttachmentModelObject *pamoOther = moOther.GetAttachmentModel(pamo->amo_iAttachedPosition)) {
      pamo->amo_moModelObject.Synchronize(pamoOther->amo_moModelObject);
    }
  }
}

// From a source that is not a model only the data and the playing state are taken; textures,
// stretch and attachments then stay as they are.
void CModelObject::Copy(const CAnimObject &aoOther) {
  if (&aoOther == this) return;
  CAnimObject::Copy(aoOther);
  const CModelObject *pmo = dynamic_cast<const CModelObject *>(&aoOther);
  if (pmo == nullptr) return;
  mo_toTexture.Copy(pmo->mo_toTexture);
  mo_toReflection.Copy(pmo->mo_toReflection);
  mo_toSpecular.Copy(pmo->mo_toSpecular);
  mo_toBump.Copy(pmo->mo_toBump);
  mo_Stretch = pmo->mo_Stretch;
  BoxChanged();
  mo_colBlendColor = pmo->mo_colBlendColor;
  mo_aamoAttachments.clear();
  // Attachments are cloned at full depth through the nested Copy, so the two models share resource
  // data but no attachment objects.
  for (const auto &pamo : pmo->mo_aamoAttachments) {
    auto pamoNew = std::make_unique<CAttachmentModelObject>();
    pamoNew->amo_iAttachedPosition = pamo->amo_iAttachedPosition;
    pamoNew->amo_plRelative = pamo->amo_plRelative;
    pamoNew->amo_moModelObject.Copy(pamo->amo_moModelObject);
    mo_aamoAttachments.push_back(std::move(pamoNew));
  }
}

void CModelObject::Write_t(CTStream &strm) const {
  strm.WriteID_t("MODL");
  WriteAnimState_t(strm);
  for (const CTextureObject *pto : {&mo_toTexture, &mo_toReflection, &mo_toSpecular, &mo_toBump}) {
    pto->WriteAnimState_t(strm);
  }
  strm << mo_Stretch(1) << mo_Stretch(2) << mo_Stretch(3) << (ULONG)mo_colBlendColor;
  strm << (SLONG)mo_aamoAttachments.size();
  for (const auto &pamo : mo_aamoAttachments) {
    const CPlacement3D &pl = pamo->amo_plRelative;
    strm << (SLONG)pamo->amo_iAttachedPosition;
    for (INDEX i = 1; i <= 3; i++)
      strm << pl.pl_PositionVector(i);
    for (INDEX i = 1; i <= 3; i++)
      strm << pl.pl_OrientationAngle(i);
    pamo->amo_moModelObject.Write_t(strm);
  }
}

// Attachments nest no deeper than this in a saved model: deeper is damage, and would only run the reader's
// stack out.
static constexpr INDEX MaxAttachmentDepth = 16;
static thread_local INDEX _iReadDepth = 0;

void CModelObject::Read_t(CTStream &strm) {
  // The destructor takes the count back on every way out, also when a nested read throws. The
  // outermost call has depth 1, so a chain of 16 models passes and a 17th throws.
  struct CDepth {
    CDepth() { _iReadDepth++; }
    ~CDepth() { _iReadDepth--; }
  } depth;
  if (_iReadDepth > MaxAttachmentDepth)
    ThrowF_t("Attachments nested too deep in a model of %s", strm.GetDescription().c_str());
  // Whatever was read before an error changed the box too.
  struct CTellBox {
    CModelObject &tb_mo;
    ~CTellBox() { tb_mo.BoxChanged(); }
  } tellBox{*this};
  strm.ExpectID_t("MODL");
  ReadAnimState_t(strm);
  for (CTextureObject *pto : {&mo_toTexture, &mo_toReflection, &mo_toSpecular, &mo_toBump})
    pto->ReadAnimState_t(strm);
  strm >> mo_Stretch(1) >> mo_Stretch(2) >> mo_Stretch(3) >> mo_colBlendColor;
  CheckFinite_t(strm, {mo_Stretch(1), mo_Stretch(2), mo_Stretch(3)});
  SLONG ctAttachments = 0;
  strm >> ctAttachments;
  if (ctAttachments < 0 || ctAttachments > 256) {
    ThrowF_t("Bad attachment count %d in %s", (int)ctAttachments, strm.GetDescription().c_str());
  }
  mo_aamoAttachments.clear();
  for (SLONG i = 0; i < ctAttachments; i++) {
    auto pamo = std::make_unique<CAttachmentModelObject>();
    SLONG slPosition = 0;
    strm >> slPosition;
    pamo->amo_iAttachedPosition = slPosition;
    for (INDEX j = 1; j <= 3; j++)
      strm >> pamo->amo_plRelative.pl_PositionVector(j);
    for (INDEX j = 1; j <= 3; j++)
      strm >> pamo->amo_plRelative.pl_OrientationAngle(j);
    const CPlacement3D &pl = pamo->amo_plRelative;
    CheckFinite_t(strm, {pl.pl_PositionVector(1), pl.pl_PositionVector(2), pl.pl_PositionVector(3),
                         pl.pl_OrientationAngle(1), pl.pl_OrientationAngle(2), pl.pl_OrientationAngle(3)});
    pamo->amo_moModelObject.Read_t(strm);
    // Added only once it is fully read, so after an error the list holds complete attachments.
    mo_aamoAttachments.push_back(std::move(pamo));
  }
}

CTString CModelObject::GetText() const {
  CTString str = FormatString("\"%s\" anim %d", GetName().c_str(), (int)ao_iCurrentAnim);
  if (!mo_toTexture.GetName().IsEmpty()) str.AppendF(" texture \"%s\"", mo_toTexture.GetName().c_str());
  for (const auto &pamo : mo_aamoAttachments) {
    str.AppendF(" [%d: %s]", (int)pamo->amo_iAttachedPosition, pamo->amo_moModelObject.GetText().c_str());
  }
  return str;
}

// --- skeletal model instance ---

static std::vector<CTString> &StringTable() {
  static std::vector<CTString> astr;
  return astr;
}

// Returns the number of a name, adding the name when it is new. The table only grows, so a number
// holds for the whole run, but it depends on the order of calls; that is why Write_t saves names.
INDEX ska_GetIDFromStringTable(const CTString &strName) {
  std::vector<CTString> &astr = StringTable();
  for (size_t i = 0; i < astr.size(); i++) {
    if (astr[i] == strName) return (INDEX)i;
  }
  astr.push_back(strName);
  return (INDEX)astr.size() - 1;
}

CTString ska_GetStringFromTable(INDEX iID) {
  const std::vector<CTString> &astr = StringTable();
  return (iID >= 0 && iID < (INDEX)astr.size()) ? astr[(size_t)iID] : CTString();
}

// The playing list is cleared because its animations belonged to the former data. A missing file
// throws before that and changes nothing.
void CModelInstance::SetData_t(const CTFileName &fnm) {
  mi_pData = std::static_pointer_cast<CSkaModelData>(_pResourceStock->Obtain_t(CResourceStock::RK_SKA, fnm));
  mi_apaPlaying.clear();
  mi_iCurrentBBox = 0;
}

void CModelInstance::AddAnimation(INDEX iAnimID, ULONG ulFlags, FLOAT fStrength, INDEX iGroupID,
                                  FLOAT fSpeedMul) {
  // Clearing comes before the AN_NORESTART test, so with both flags the animation does start
  // again.
  if (ulFlags & AN_CLEAR) mi_apaPlaying.clear();
  if (ulFlags & AN_NORESTART) {
    for (const PlayingAnim &pa : mi_apaPlaying) {
      // The running animation keeps its old flags, strength and speed; the new ones are dropped.
      if (pa.pa_iAnimID == iAnimID && pa.pa_iGroupID == iGroupID && IsAnimationPlaying(iAnimID)) return;
    }
  }
  // Without blending a new animation of a group replaces what the group played; with it the same animation
  // starts again and the rest go on. Ended one-shots go either way.
  const bool bBlend = (ulFlags & AN_BLEND) != 0;
  // With A and B looping in group 1, adding C without AN_BLEND leaves only C in that group, with
  // it A, B and C. Loops in other groups are not touched.
  std::erase_if(mi_apaPlaying, [&](const PlayingAnim &pa) {
    if (pa.pa_iGroupID == iGroupID && (!bBlend || pa.pa_iAnimID == iAnimID)) return true;
    return !(pa.pa_ulFlags & AN_LOOPING) && !IsPlaying(pa);
  });
  // Goes to the end of the list, where GetPassedTime, GetCurrentAnimLength and IsAnimFinished look
  // for the current animation.
  mi_apaPlaying.push_back(PlayingAnim{iAnimID, ulFlags, fStrength, iGroupID, CAnimObject::Now(), fSpeedMul});
}

BOOL CModelInstance::IsPlaying(const PlayingAnim &pa) const {
  if (pa.pa_ulFlags & AN_LOOPING) return TRUE;
  const FLOAT fLength = GetAnimLength(pa.pa_iAnimID) / std::max(pa.pa_fSpeedMul, 0.001f);
  return CAnimObject::Now() - pa.pa_tmStart < fLength - tmEpsilon;
}

FLOAT CModelInstance::GetAnimLength(INDEX iAnimID) const {
  if (mi_pData == nullptr) return 0.0f;
  const CTString strName = ska_GetStringFromTable(iAnimID);
  for (const CAnimInfo &ai : mi_pData->ad_aAnims) {
    if (ai.ai_strName == strName) return ai.ai_fLength;
  }
  return 0.0f;
}

FLOAT CModelInstance::GetCurrentAnimLength() const {
  if (mi_apaPlaying.empty()) return 0.0f;
  const PlayingAnim &pa = mi_apaPlaying.back();
  return GetAnimLength(pa.pa_iAnimID) / std::max(pa.pa_fSpeedMul, 0.001f);
}

FLOAT CModelInstance::GetPassedTime() const {
  return mi_apaPlaying.empty() ? 0.0f : CAnimObject::Now() - mi_apaPlaying.back().pa_tmStart;
}

BOOL CModelInstance::IsAnimFinished() const {
  if (mi_apaPlaying.empty()) return TRUE;
  return (mi_apaPlaying.back().pa_ulFlags & AN_LOOPING) == 0 && !IsPlaying(mi_apaPlaying.back());
}

BOOL CModelInstance::IsAnimationPlaying(INDEX iAnimID) const {
  for (const PlayingAnim &pa : mi_apaPlaying) {
    if (pa.pa_iAnimID == iAnimID && IsPlaying(pa)) return TRUE;
  }
  return FALSE;
}

INDEX CModelInstance::GetColisionBoxIndex(INDEX iBoxID) const {
  if (mi_pData == nullptr) return -1;
  const CTString strName = ska_GetStringFromTable(iBoxID);
  const std::vector<CTString> &astr = mi_pData->md_astrCollisionNames;
  for (size_t i = 0; i < astr.size(); i++) {
    if (astr[i] == strName) return (INDEX)i;
  }
  return -1;
}

void CModelInstance::GetCurrentColisionBox(FLOATaabbox3D &box) const {
  // Read_t stores the index without comparing it with the data, so the range is tested here at
  // use.
  if (mi_iCurrentBBox < 0 || mi_iCurrentBBox >= GetCollisionBoxesCt()) {
    box = FLOATaabbox3D(FLOAT3D());
    return;
  }
  box = GetCollisionBox(mi_iCurrentBBox);
}

// Needs data with at least one box, which GetCurrentColisionBox makes sure of before calling.
// Other numbers are clamped to the nearest box.
FLOATaabbox3D CModelInstance::GetCollisionBox(INDEX iBox) const {
  const INDEX i = std::clamp(iBox, (INDEX)0, GetCollisionBoxesCt() - 1);
  return StretchBox(mi_pData->md_aboxCollision[(size_t)i], mi_vStretch);
}

void CModelInstance::Write_t(CTStream &strm) const {
  strm.WriteID_t("MDIN");
  strm << GetName() << mi_vStretch(1) << mi_vStretch(2) << mi_vStretch(3) << (ULONG)mi_colModelColor
       << (SLONG)mi_iCurrentBBox << (SLONG)mi_apaPlaying.size();
  for (const PlayingAnim &pa : mi_apaPlaying) {
    strm << ska_GetStringFromTable(pa.pa_iAnimID) << (ULONG)pa.pa_ulFlags << pa.pa_fStrength
         << (SLONG)pa.pa_iGroupID << pa.pa_tmStart << pa.pa_fSpeedMul;
  }
}

void CModelInstance::Read_t(CTStream &strm) {
  strm.ExpectID_t("MDIN");
  CTFileName fnm;
  SLONG slBox = 0, ctPlaying = 0;
  strm >> fnm >> mi_vStretch(1) >> mi_vStretch(2) >> mi_vStretch(3) >> mi_colModelColor >> slBox >> ctPlaying;
  CheckFinite_t(strm, {mi_vStretch(1), mi_vStretch(2), mi_vStretch(3)});
  if (ctPlaying < 0 || ctPlaying > 1024) ThrowF_t("Bad animation count in %s", strm.GetDescription().c_str());
  mi_pData = std::static_pointer_cast<CSkaModelData>(ObtainForRead(CResourceStock::RK_SKA, fnm));
  mi_iCurrentBBox = slBox;
  mi_apaPlaying.clear();
  for (SLONG i = 0; i < ctPlaying; i++) {
    CTString strName;
    PlayingAnim pa{};
    SLONG slGroup = 0;
    strm >> strName >> pa.pa_ulFlags >> pa.pa_fStrength >> slGroup >> pa.pa_tmStart >> pa.pa_fSpeedMul;
    // Looks the saved name up in this run's table, which may give it another number than when it
    // was saved.
    pa.pa_iAnimID = ska_GetIDFromStringTable(strName);
    pa.pa_iGroupID = slGroup;
    mi_apaPlaying.push_back(pa);
  }
}

// Entities with model, animation and model-instance properties save, load, copy and list them.
static const bool _bObjectTypesRegistered = [] {
  // The functions take untyped pointers and cast them without a check, so each set must be
  // registered under the property type whose object it casts to.
  PropertyIO::RegisterObjectPropertyType(
      CEntityProperty::EPT_MODELOBJECT,
      {[](const void *pv, CTStream &strm) { static_cast<const CModelObject *>(pv)->Write_t(strm); },
       [](void *pv, CTStream &strm) { static_cast<CModelObject *>(pv)->Read_t(strm); },
       [](void *pvTarget, const void *pvSource) {
         static_cast<CModelObject *>(pvTarget)->Copy(*static_cast<const CModelObject *>(pvSource));
       },
       [](const void *pv) { return static_cast<const CModelObject *>(pv)->GetText(); },
       sizeof(CModelObject)});
  PropertyIO::RegisterObjectPropertyType(
      CEntityProperty::EPT_ANIMOBJECT,
      {[](const void *pv, CTStream &strm) { static_cast<const CAnimObject *>(pv)->WriteAnimState_t(strm); },
       [](void *pv, CTStream &strm) { static_cast<CAnimObject *>(pv)->ReadAnimState_t(strm); },
       [](void *pvTarget, const void *pvSource) {
         // The qualified name calls the base version without virtual dispatch, so only data and
         // playing state are copied.
         static_cast<CAnimObject *>(pvTarget)->CAnimObject::Copy(*static_cast<const CAnimObject *>(pvSource));
       },
       [](const void *pv) {
         const CAnimObject *pao = static_cast<const CAnimObject *>(pv);
         return FormatString("\"%s\" anim %d", pao->GetName().c_str(), (int)pao->GetAnim());
       },
       sizeof(CAnimObject)});
  PropertyIO::RegisterObjectPropertyType(
      CEntityProperty::EPT_MODELINSTANCE,
      {[](const void *pv, CTStream &strm) { static_cast<const CModelInstance *>(pv)->Write_t(strm); },
       [](void *pv, CTStream &strm) { static_cast<CModelInstance *>(pv)->Read_t(strm); },
       [](void *pvTarget, const void *pvSource) {
         static_cast<CModelInstance *>(pvTarget)->Copy(*static_cast<const CModelInstance *>(pvSource));
       },
       [](const void *pv) {
         return FormatString("\"%s\"", static_cast<const CModelInstance *>(pv)->GetName().c_str());
       },
       sizeof(CModelInstance)});
  return true;
}();

CTextureObject _toSimpleModelShadow;
