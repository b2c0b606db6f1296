// The entity's model: render types, setting models and textures from components, animations, and the movable
// model entity's procedure that waits for a started animation.
#include <Engine/Base/Console.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cmath>

static constexpr SLONG STATE_WaitUntilScheduledAnimStarts =
    CMovableModelEntity::StateWaitUntilScheduledAnimStarts;
// The handler's name H0x00020002 carries this same number, so the two must change together.
static constexpr SLONG STATE_WaitUntilScheduledAnimStarts_Wait = 0x00020002;

// A model's boxes are the entity's: the world's grid files it again.
static void FileAgain(CEntity &en) {
  if (en.GetWorld() != nullptr) en.GetWorld()->wo_sgGrid.Update(&en);
}

void ModelBoxChanged(CEntity &en) {
  FileAgain(en);
}

// Creates the model on first use only; later calls return the same object, so its settings survive
// repeated initialization. The entity is registered as box owner at creation, which is why other
// methods here should get their model through this function.
static CModelObject &EnsureModelObject(CEntity &en) {
  if (en.en_pmoModelObject == nullptr) {
    en.en_pmoModelObject = std::make_shared<CModelObject>();
    en.en_pmoModelObject->SetBoxOwner(&en);
  }
  return *en.en_pmoModelObject;
}

// Unlike the plain model, the instance is given no box owner, so callers that change its data file
// the entity again themselves.
static CModelInstance &EnsureModelInstance(CEntity &en) {
  if (en.en_pmiModelInstance == nullptr) en.en_pmiModelInstance = std::make_shared<CModelInstance>();
  return *en.en_pmiModelInstance;
}

void CEntity::InitAsModel() {
  EnsureModelObject(*this);
  en_RenderType = RT_MODEL;
  FileAgain(*this);
}

void CEntity::InitAsEditorModel() {
  EnsureModelObject(*this);
  en_RenderType = RT_EDITORMODEL;
  FileAgain(*this);
}

// Only the two editor types change, each to its counterpart; any other render type stays as it is.
// SwitchToEditorModel is the mirror image.
void CEntity::SwitchToModel() {
  if (en_RenderType == RT_EDITORMODEL)
    en_RenderType = RT_MODEL;
  else if (en_RenderType == RT_EDITORMODELINSTANCE)
    en_RenderType = RT_MODELINSTANCE;
  FileAgain(*this);
}

void CEntity::SwitchToEditorModel() {
  if (en_RenderType == RT_MODEL)
    en_RenderType = RT_EDITORMODEL;
  else if (en_RenderType == RT_MODELINSTANCE)
    en_RenderType = RT_EDITORMODELINSTANCE;
  FileAgain(*this);
}

void CEntity::InitAsSkaModel() {
  EnsureModelInstance(*this);
  en_RenderType = RT_MODELINSTANCE;
  FileAgain(*this);
}

void CEntity::InitAsSkaEditorModel() {
  EnsureModelInstance(*this);
  en_RenderType = RT_EDITORMODELINSTANCE;
  FileAgain(*this);
}

// Returns null after a warning when the entity has no class or the class lacks the component.
// Callers then leave the entity unchanged or pass the null on.
static const CEntityComponent *ComponentOf(const CEntity &en, CEntityComponent::ComponentType ect, SLONG id) {
  const CEntityComponent *pec =
      en.en_pdecClass != nullptr ? en.en_pdecClass->ComponentForTypeAndId(ect, (ULONG)id) : nullptr;
  if (pec == nullptr) {
    WarningMessage("Class '%s' has no %s component 0x%X",
                   en.en_pdecClass ? en.en_pdecClass->dec_strName : "?", CEntityComponent::TypeName(ect),
                   (unsigned)id);
  }
  return pec;
}

void CEntity::SetModel(SLONG idModelComponent) {
  const CEntityComponent *pec = ComponentOf(*this, CEntityComponent::ECT_MODEL, idModelComponent);
  if (pec != nullptr) SetModel(pec->FileName());
}

// Replaces the data inside the existing model object. Attachments of the former model are dropped,
// and both the current and the last animation restart at 0 from the current tick, so no index or
// start time of the old model carries over. The result tells whether the resource is present; on
// FALSE the data has still been set.
BOOL CEntity::SetModel(const CTFileName &fnmModel) {
  CModelObject &mo = EnsureModelObject(*this);
  std::shared_ptr<CModelData> pmd = _pResourceStock->ObtainModel(fnmModel);
  mo.SetData(pmd.get());
  mo.RemoveAllAttachmentModels();
  mo.ao_iCurrentAnim = mo.ao_iLastAnim = 0;
  mo.ao_tmAnimStart = mo.ao_tmLastAnimStart = _pTimer->CurrentTick();
  FileAgain(*this);
  return pmd->rd_bPresent ? TRUE : FALSE;
}

// May create the model object to hold the texture, but leaves the render type alone, so an InitAs
// call is still needed to make the entity a model.
void CEntity::SetModelMainTexture(SLONG idTextureComponent) {
  const CEntityComponent *pec = ComponentOf(*this, CEntityComponent::ECT_TEXTURE, idTextureComponent);
  if (pec == nullptr) return;
  EnsureModelObject(*this).mo_toTexture.SetData(_pResourceStock->ObtainTexture(pec->FileName()).get());
}

// A load error leaves as an exception before the entity is filed again, though an instance created
// here remains.
void CEntity::SetSkaModel_t(const CTFileName &fnmModel) {
  EnsureModelInstance(*this).SetData_t(fnmModel);
  FileAgain(*this);
}

// The non-throwing form: a failed load is reported and replaced by the axis model, so the entity
// still gets model data. FALSE means that the substitute is in place.
BOOL CEntity::SetSkaModel(const CTFileName &fnmModel) {
  try {
    SetSkaModel_t(fnmModel);
    return TRUE;
  } catch (const CTString &strError) {
    WarningMessage("%s", strError.c_str());
  }
  CModelInstance &mi = EnsureModelInstance(*this);
  mi.mi_pData = std::static_pointer_cast<CSkaModelData>(
      _pResourceStock->Obtain(CResourceStock::RK_SKA, CTFileName("Models\\Editor\\Ska\\Axis.smc")));
  // Animations still playing were chosen for the former data and may not fit the substitute.
  mi.mi_apaPlaying.clear();
  FileAgain(*this);
  return FALSE;
}

void CEntity::StartModelAnim(INDEX iAnim, ULONG ulFlags) {
  if (en_pmoModelObject != nullptr) en_pmoModelObject->PlayAnim(iAnim, ulFlags);
}

void CEntity::AddAttachment(INDEX iAttachment, const CTFileName &fnmModel, const CTFileName &fnmTexture) {
  if (en_pmoModelObject == nullptr || fnmModel.IsEmpty()) return;
  // Both files load before anything is attached, so a failed load leaves the model as it was.
  CModelObject moAttached;
  // A load error passes through to the caller, as nothing here catches it.
  moAttached.SetData_t(fnmModel);
  if (!fnmTexture.IsEmpty()) moAttached.mo_toTexture.SetData_t(fnmTexture);
  CAttachmentModelObject *pamo = en_pmoModelObject->AddAttachmentModel(iAttachment);
  if (pamo == nullptr) return;
  pamo->amo_moModelObject.Copy(moAttached);
  // The stretch comes after the copy, so that it acts on the attached model that is kept and
  // matches its parent.
  pamo->amo_moModelObject.StretchModel(en_pmoModelObject->GetStretch());
}

// Changed data may have fewer collision boxes than before. With 3 boxes the valid indices are 0 to
// 2, so a current index of 3 falls back to 0. The boxes may also have changed size, hence the
// filing even when the index is still good.
void CEntity::ModelChangeNotify() {
  if (en_pmiModelInstance != nullptr && en_pmiModelInstance->GetData() != nullptr) {
    const INDEX ctBoxes = (INDEX)en_pmiModelInstance->GetData()->md_aboxCollision.size();
    if (en_pmiModelInstance->mi_iCurrentBBox >= ctBoxes) en_pmiModelInstance->mi_iCurrentBBox = 0;
  }
  FileAgain(*this);
}

CModelData *CEntity::GetModelDataForComponent(SLONG idModelComponent) {
  const CEntityComponent *pec = ComponentOf(*this, CEntityComponent::ECT_MODEL, idModelComponent);
  if (pec == nullptr) return nullptr;
  // Kept by the stock's precache list so that the pointer stays valid.
  _pResourceStock->Precache(CResourceStock::RK_MODEL, pec->FileName());
  return _pResourceStock->ObtainModel(pec->FileName()).get();
}

CTextureData *CEntity::GetTextureDataForComponent(SLONG idTextureComponent) {
  const CEntityComponent *pec = ComponentOf(*this, CEntityComponent::ECT_TEXTURE, idTextureComponent);
  if (pec == nullptr) return nullptr;
  // Precaching comes first for the same reason as with models: the bare pointer returned below
  // outlives the temporary it is taken from.
  _pResourceStock->Precache(CResourceStock::RK_TEXTURE, pec->FileName());
  return _pResourceStock->ObtainTexture(pec->FileName()).get();
}

// A skeletal render type whose instance or data is missing falls through to the plain model's
// boxes, and with no model either the list is empty.
std::vector<FLOATaabbox3D> CEntity::GetModelCollisionBoxes() const {
  if ((en_RenderType == RT_MODELINSTANCE || en_RenderType == RT_EDITORMODELINSTANCE) &&
      en_pmiModelInstance != nullptr && en_pmiModelInstance->GetData() != nullptr) {
    std::vector<FLOATaabbox3D> abox;
    for (INDEX iBox = 0; iBox < en_pmiModelInstance->GetCollisionBoxesCt(); iBox++)
      abox.push_back(en_pmiModelInstance->GetCollisionBox(iBox));
    return abox;
  }
  return en_pmoModelObject != nullptr ? en_pmoModelObject->GetCollisionBoxes() : std::vector<FLOATaabbox3D>();
}

// Vertices are stretched first, then pushed by the offset in the entity's own space, then rotated
// and moved to absolute coordinates. The offset is therefore not scaled by a skeletal instance's
// stretch. The output list is cleared first and stays empty without a model.
void CEntity::GetModelVerticesAbsolute(std::vector<FLOAT3D> &avVertices, FLOAT fNormalOffset, FLOAT) const {
  avVertices.clear();
  std::vector<FLOAT3D> avLocal;
  // A skeletal model gives the vertices of its configuration, stretched by the instance.
  const bool bSka = en_RenderType == RT_MODELINSTANCE || en_RenderType == RT_EDITORMODELINSTANCE;
  if (bSka && en_pmiModelInstance != nullptr && en_pmiModelInstance->GetData() != nullptr) {
    const FLOAT3D &vStretch = en_pmiModelInstance->mi_vStretch;
    for (const FLOAT3D &v : en_pmiModelInstance->GetData()->md_avVertices)
      avLocal.emplace_back(v(1) * vStretch(1), v(2) * vStretch(2), v(3) * vStretch(3));
  } else if (en_pmoModelObject != nullptr) {
    en_pmoModelObject->GetModelVertices(avLocal);
  }
  for (const FLOAT3D &v : avLocal)
    avVertices.push_back(en_plPlacement.pl_PositionVector +
                         en_mRotation * PushedFromCentreLine(v, fNormalOffset));
}

BOOL CMovableModelEntity::WaitUntilScheduledAnimStarts(const CEntityEvent &) {
  const TIME tmStart = en_pmoModelObject != nullptr ? en_pmoModelObject->ao_tmAnimStart : 0.0f;
  // The small fraction of a tick absorbs rounding in the times, so a start due on this tick counts
  // as reached. Without a model the start time is 0 and the wait normally ends at once.
  if (tmStart <= _pTimer->CurrentTick() + CTimer::TickQuantum * 0.001f) {
    Return(STATE_WaitUntilScheduledAnimStarts, EReturn());
    return TRUE;
  }
  // The timer must be set before the jump, since the wait state ends only on its event.
  SetTimerAt(tmStart);
  Jump(STATE_WaitUntilScheduledAnimStarts, STATE_WaitUntilScheduledAnimStarts_Wait, FALSE, EBegin());
  return TRUE;
}

// Jump has replaced the calling state with this one, so Return names the wait state. The begin
// event is merely accepted, and unhandled events answer FALSE.
BOOL CMovableModelEntity::H0x00020002_WaitUntilScheduledAnimStarts_01(const CEntityEvent &ee) {
  switch (ee.ee_slEvent) {
  case EVENTCODE_EBegin:
    return TRUE;
  case EVENTCODE_ETimer:
    Return(STATE_WaitUntilScheduledAnimStarts_Wait, EReturn());
    return TRUE;
  default:
    return FALSE;
  }
}

// Each ratio runs along one axis of the box: 0 is the minimum, 1 the maximum. With a box from -1
// to 3, a ratio of 0.25 gives 0. Ratios are not clamped, so 1.5 gives 5, outside the box.
void CEntity::GetEntityPointRatio(const FLOAT3D &vRatio, FLOAT3D &vPoint, BOOL bLerped) const {
  FLOATaabbox3D box;
  if (GetModelObject() != nullptr) {
    GetModelObject()->GetCurrentFrameBBox(box);
  } else if (en_RenderType != RT_BRUSH || !GetBrushBoundsRelative(box)) {
    box = GetCollisionBoxRelative(en_iCollisionBox);
  }
  FLOAT3D vRelative;
  for (INDEX i = 1; i <= 3; i++)
    vRelative(i) = box.Min()(i) + (box.Max()(i) - box.Min()(i)) * vRatio(i);
  CPlacement3D pl = GetPlacement();
  FLOATmatrix3D m = GetRotationMatrix();
  if (bLerped) {
    // Position and rotation must come from the same moment, so the matrix is rebuilt from the
    // interpolated angles.
    GetLerpedPlacement(pl);
    MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  }
  vPoint = pl.pl_PositionVector + m * vRelative;
}
