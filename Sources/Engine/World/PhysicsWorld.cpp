#include <Engine/Base/Console.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/AxisSweep.h>
#include <Engine/World/BoxLanes.h>
#include <Engine/World/Damage.h>
#include <Engine/World/Physics.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#define PHYSICS_EVENT_COPY(Name)                                                                             \
  CEntityEvent *Name::MakeCopy() {                                                                           \
    return new (std::nothrow) Name(*this);                                                                   \
  }
PHYSICS_EVENT_COPY(ETouch)
PHYSICS_EVENT_COPY(EPass)
PHYSICS_EVENT_COPY(EBlock)
PHYSICS_EVENT_COPY(EWouldFall)
PHYSICS_EVENT_COPY(EBreath)

namespace {

CCollisionBoxProvider _pCollisionBoxProvider = nullptr;

// Half extents of the box an entity gets when nothing gives it one.
const FLOATaabbox3D boxDefault(FLOAT3D(-0.25f, 0.0f, -0.25f), FLOAT3D(0.25f, 0.5f, 0.25f));

const CContentType ctDefault = {"Air", CTF_BREATHABLE, 0.0f, 0.0f, 0.0f, 1.0f};
const CSurfaceType stDefault = {"Standard"};

// How many boxes an installed provider, else the entity's skeletal model instance (for the skeletal render
// types) or its model object, gives it (0 for none), and the box iBox of them (clamped), without copying the
// model's list.
INDEX ProvidedBoxes(const CEntity *pen, INDEX iBox, FLOATaabbox3D *pbox) {
  if (_pCollisionBoxProvider != nullptr) {
    // A provider does not call back into collision queries, so one list serves every call.
    static thread_local std::vector<FLOATaabbox3D> aboxProvided;
    aboxProvided.clear();
    if (!_pCollisionBoxProvider(pen, aboxProvided) || aboxProvided.empty()) return 0;
    if (pbox != nullptr) *pbox = aboxProvided[(size_t)Clamp(iBox, 0, (INDEX)aboxProvided.size() - 1)];
    return (INDEX)aboxProvided.size();
  }
  const RenderType rt = pen->GetRenderType();
  const CModelInstance *pmi = pen->GetModelInstance();
  if ((rt == RT_MODELINSTANCE || rt == RT_EDITORMODELINSTANCE) && pmi != nullptr) {
    const INDEX ctBoxes = pmi->GetCollisionBoxesCt();
    if (ctBoxes > 0 && pbox != nullptr) *pbox = pmi->GetCollisionBox(iBox);
    return ctBoxes;
  }
  const CModelObject *pmo = pen->GetModelObject();
  const INDEX ctBoxes = pmo != nullptr ? pmo->GetCollisionBoxesCt() : 0;
  if (ctBoxes > 0 && pbox != nullptr) *pbox = pmo->GetCollisionBox(Clamp(iBox, 0, ctBoxes - 1));
  return ctBoxes;
}

} // namespace

void SetCollisionBoxProvider(CCollisionBoxProvider pProvider) {
  _pCollisionBoxProvider = pProvider;
}

bool CollisionBoxProviderInstalled() {
  return _pCollisionBoxProvider != nullptr;
}

// --- CEntity ---

INDEX CEntity::GetCollisionBoxesCount() const {
  if (!en_aboxCollision.empty()) return (INDEX)en_aboxCollision.size();
  const INDEX ctProvided = ProvidedBoxes(this, 0, nullptr);
  return ctProvided > 0 ? ctProvided : 1;
}

FLOATaabbox3D CEntity::GetCollisionBoxRelative(INDEX iBox) const {
  if (!en_aboxCollision.empty())
    return en_aboxCollision[(size_t)Clamp(iBox, 0, (INDEX)en_aboxCollision.size() - 1)];
  FLOATaabbox3D box;
  if (ProvidedBoxes(this, iBox, &box) > 0) return box;
  return boxDefault;
}

void CEntity::InitAsBrush() {
  en_RenderType = RT_BRUSH;
  // What it is shown as may change its box.
  if (en_pwoWorld != nullptr) en_pwoWorld->wo_sgGrid.Update(this);
}

BOOL CEntity::GetBrushBoundsRelative(FLOATaabbox3D &boxRelative) const {
  if (en_pwoWorld == nullptr) return FALSE;
  FLOATaabbox3D box;
  for (const std::unique_ptr<CBrush> &pbr : en_pwoWorld->wo_abrBrushes) {
    if (pbr->br_penEntity.get() == this) box |= pbr->br_chLocal.ch_boxBounds;
  }
  if (box.IsEmpty()) return FALSE;
  boxRelative = box;
  return TRUE;
}

void CEntity::NotifyCollisionChanged() {
  if (en_pwoWorld == nullptr) return;
  en_pwoWorld->wo_sgGrid.Update(this);
  for (CMovableEntity *penMover : en_pwoWorld->Movers()) {
    if (penMover->en_penReference.get() != this) continue;
    penMover->en_bOnGround = false;
    penMover->en_penReference = nullptr;
    penMover->en_pbpoStandOn = nullptr;
    penMover->en_vReferencePlane = FLOAT3D();
  }
}

void CEntity::Teleport(const CPlacement3D &plNew, BOOL bTelefrag) {
  SetPlacement(plNew);
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(this)) {
    penMovable->en_plLastPlacement = plNew;
    penMovable->en_penReference = nullptr;
    penMovable->en_pbpoStandOn = nullptr;
    penMovable->en_bOnGround = false;
  }
  if (!bTelefrag || en_pwoWorld == nullptr) return;
  const FLOATaabbox3D boxThis = GetCollisionBoxAbsolute();
  std::vector<CEntityPointer> apenInWay;
  for (CEntity *pen : en_pwoWorld->wo_apenEntities) {
    if (pen == this || !EntityHasShape(pen) || (pen->GetCollisionFlags() & ECF_IS_MASK) == 0) continue;
    if (!CollisionBlocks(GetCollisionFlags(), pen->GetCollisionFlags())) continue;
    if (pen->GetCollisionBoxAbsolute().HasContactWith(boxThis)) apenInWay.emplace_back(pen);
  }
  for (CEntityPointer &pen : apenInWay) {
    if (pen->IsDestroyed()) continue;
    InflictDirectDamage(pen.get(), this, DMT_TELEFRAG, 100000.0f, pen->GetPlacement().pl_PositionVector,
                        FLOAT3D());
  }
}

void CEntity::GetForce(INDEX, const FLOAT3D &, CForceStrength &fsGravity, CForceStrength &fsField) {
  if (en_pwoWorld != nullptr) fsGravity = en_pwoWorld->wo_fsGravity;
  fsField = CForceStrength();
}

CBrushPolygon *CEntity::GetNearestPolygon(FLOAT3D &vPoint, FLOATplane3D &plPlane, FLOAT &fDistanceToEdge) {
  if (en_pwoWorld == nullptr) return nullptr;
  const FLOAT3D vFrom = en_plPlacement.pl_PositionVector;
  CBrushPolygon *pbpoBest = nullptr;
  FLOAT fBest = 3e38f;
  for (auto &pbr : en_pwoWorld->wo_abrBrushes) {
    if (pbr->br_penEntity.get() == this) continue;
    pbr->UpdatePlacement();
    for (CBrushPolygon &bpo : pbr->br_abpoPolygons) {
      // Only the side facing the point counts.
      if (bpo.bpo_plPlane.PointDistance(vFrom) < 0.0f) continue;
      const FLOAT3D v = bpo.NearestPoint(vFrom);
      const FLOAT f = (v - vFrom).Length();
      if (f < fBest) {
        fBest = f;
        pbpoBest = &bpo;
        vPoint = v;
      }
    }
  }
  if (pbpoBest != nullptr) {
    plPlane = pbpoBest->bpo_plPlane;
    fDistanceToEdge = pbpoBest->DistanceToEdge(vPoint);
  }
  return pbpoBest;
}

CBrushPolygon *CEntity::GetNearestPolygon(FLOAT3D &vPoint, FLOATplane3D &plPlane) {
  FLOAT fDistanceToEdge;
  return GetNearestPolygon(vPoint, plPlane, fDistanceToEdge);
}

// --- CWorld ---

CBrush *CWorld::AddBrush(const std::vector<CBrushFace> &abfFaces, CEntity *penOwner) {
  auto pbr = std::make_unique<CBrush>();
  pbr->br_penEntity = penOwner;
  pbr->SetFaces_t(abfFaces);
  wo_bgBrushGrid.Add((INDEX)wo_abrBrushes.size(), *pbr);
  wo_abrBrushes.push_back(std::move(pbr));
  return wo_abrBrushes.back().get();
}

CBrushSector *CWorld::AddSector(const std::vector<FLOATplane3D> &aplVolume, INDEX iContentType,
                                INDEX iEnvironmentType, CEntity *penOwner) {
  auto pbsc = std::make_unique<CBrushSector>();
  pbsc->bsc_penEntity = penOwner;
  pbsc->bsc_iContentType = iContentType;
  pbsc->bsc_iEnvironmentType = iEnvironmentType;
  pbsc->SetVolume_t(aplVolume);
  wo_absSectors.push_back(std::move(pbsc));
  return wo_absSectors.back().get();
}

void CWorld::ClearGeometry() {
  wo_abrBrushes.clear();
  wo_bgBrushGrid.Clear();
  wo_absSectors.clear();
}

void CWorld::RemoveDestroyedGeometry() {
  auto bOwnerGone = [](const CEntityPointer &pen) { return pen.get() != nullptr && pen->IsDestroyed(); };
  const bool bBrushes =
      std::any_of(wo_abrBrushes.begin(), wo_abrBrushes.end(),
                  [&](const std::unique_ptr<CBrush> &pbr) { return bOwnerGone(pbr->br_penEntity); });
  if (bBrushes) {
    // Standing on a polygon that goes away: the next move finds the ground again.
    for (CEntity *pen : wo_apenEntities) {
      CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(pen);
      if (penMovable == nullptr || penMovable->en_pbpoStandOn == nullptr) continue;
      const CBrush *pbrStandOn = penMovable->en_pbpoStandOn->bpo_pbrBrush;
      if (pbrStandOn != nullptr && bOwnerGone(pbrStandOn->br_penEntity)) penMovable->en_pbpoStandOn = nullptr;
    }
    std::erase_if(wo_abrBrushes,
                  [&](const std::unique_ptr<CBrush> &pbr) { return bOwnerGone(pbr->br_penEntity); });
    // Indices of the brushes after a removed one have changed.
    wo_bgBrushGrid.Clear();
    for (size_t iBrush = 0; iBrush < wo_abrBrushes.size(); iBrush++)
      wo_bgBrushGrid.Add((INDEX)iBrush, *wo_abrBrushes[iBrush]);
  }
  std::erase_if(wo_absSectors,
                [&](const std::unique_ptr<CBrushSector> &pbsc) { return bOwnerGone(pbsc->bsc_penEntity); });
}

CBrushSector *CWorld::GetSectorFromPoint(const FLOAT3D &vPoint) const {
  for (auto it = wo_absSectors.rbegin(); it != wo_absSectors.rend(); ++it) {
    CBrushSector *pbsc = it->get();
    if (pbsc->bsc_penEntity.get() != nullptr && pbsc->bsc_penEntity->IsDestroyed()) continue;
    pbsc->UpdatePlacement();
    if (pbsc->bsc_chWorld.IsInside(vPoint)) return pbsc;
  }
  return nullptr;
}

const CContentType &CWorld::GetContentType(INDEX iContent) const {
  if (iContent < 0 || iContent >= (INDEX)wo_actContentTypes.size()) return ctDefault;
  return wo_actContentTypes[(size_t)iContent];
}

const CSurfaceType &CWorld::GetSurfaceType(INDEX iSurface) const {
  if (iSurface < 0 || iSurface >= (INDEX)wo_astSurfaceTypes.size()) return stDefault;
  return wo_astSurfaceTypes[(size_t)iSurface];
}

void CWorld::GetForce(const FLOAT3D &vPoint, CForceStrength &fsGravity, CForceStrength &fsField) const {
  fsGravity = wo_fsGravity;
  fsField = CForceStrength();
  const CBrushSector *pbsc = GetSectorFromPoint(vPoint);
  if (pbsc == nullptr) return;
  if (pbsc->bsc_penForce.get() != nullptr && !pbsc->bsc_penForce->IsDestroyed()) {
    pbsc->bsc_penForce->GetForce(pbsc->bsc_iForceType, vPoint, fsGravity, fsField);
  } else if (pbsc->bsc_bOwnForce) {
    fsGravity = pbsc->bsc_fsForce;
  }
}

void CWorld::SetPlayerAction(INDEX iSlot, const CPlayerAction &pa) {
  if (iSlot < 0) return;
  if (iSlot >= (INDEX)wo_apaActions.size()) wo_apaActions.resize((size_t)iSlot + 1);
  wo_apaActions[(size_t)iSlot] = pa;
  if (iSlot < (INDEX)wo_abActionsWithheld.size()) wo_abActionsWithheld[(size_t)iSlot] = false;
}

void CWorld::WithholdPlayerAction(INDEX iSlot) {
  if (iSlot < 0) return;
  if (iSlot >= (INDEX)wo_abActionsWithheld.size()) wo_abActionsWithheld.resize((size_t)iSlot + 1, false);
  wo_abActionsWithheld[(size_t)iSlot] = true;
}

void CWorld::ApplyPlayerActions() {
  for (INDEX iSlot = 0; iSlot < GetMaxPlayers(); iSlot++) {
    CEntityPointer penPlayer(GetPlayerEntity(iSlot));
    if (penPlayer.get() == nullptr || penPlayer->IsDestroyed()) continue;
    if (iSlot < (INDEX)wo_abActionsWithheld.size() && wo_abActionsWithheld[(size_t)iSlot]) continue;
    const CPlayerAction pa =
        iSlot < (INDEX)wo_apaActions.size() ? wo_apaActions[(size_t)iSlot] : CPlayerAction();
    static_cast<CPlayerEntity *>(penPlayer.get())->ApplyAction(pa, 0.0f);
    HandleSentEvents();
  }
}

void CPlayerEntity::ApplyAction(const CPlayerAction &, FLOAT) {}

// --- the collision query of one mover ---

void PrepareCollisionCandidates(CWorld &wo) {
  wo.wo_sgGrid.RefreshBoxes();
}

namespace {

// Candidate lists keep their storage from one query to the next; queries made while another lives take
// another list.
std::vector<std::unique_ptr<CWorldCollisionQuery::Candidates>> &CandidatePool() {
  static thread_local std::vector<std::unique_ptr<CWorldCollisionQuery::Candidates>> _apcaPool;
  return _apcaPool;
}

// How far beyond the first box a gather reaches, so that the sweeps of the same step fall inside it.
constexpr FLOAT fGatherReach = 1.0f;

#if defined(__SSE2__)
// A box given by lanes min0 min1 min2 (any) and (any) max0 max1 max2 lies within boxOuter, faces may coincide
// (NaN lies nowhere).
bool EnclosesLanes(const FLOATaabbox3D &boxOuter, __m128 vLow, __m128 vHigh) {
  const __m128 vLowIn = _mm_cmpge_ps(vLow, _mm_loadu_ps(&boxOuter.minvect.vector[0]));
  const __m128 vHighIn = _mm_cmple_ps(vHigh, _mm_loadu_ps(&boxOuter.minvect.vector[2]));
  return (_mm_movemask_ps(vLowIn) & 7) == 7 && (_mm_movemask_ps(vHighIn) & 14) == 14;
}
#endif

// boxInner lies within boxOuter, faces may coincide (NaN lies nowhere).
bool Encloses(const FLOATaabbox3D &boxOuter, const FLOATaabbox3D &boxInner) {
#if defined(__SSE2__)
  return EnclosesLanes(boxOuter, _mm_loadu_ps(&boxInner.minvect.vector[0]),
                       _mm_loadu_ps(&boxInner.minvect.vector[2]));
#else
  for (INDEX i = 1; i <= 3; i++) {
    if (!(boxInner.Min()(i) >= boxOuter.Min()(i) && boxInner.Max()(i) <= boxOuter.Max()(i))) return false;
  }
  return true;
#endif
}

// The box joined with the box moved by vMove, grown by the skin (as |= and Expand make it), for a box not
// empty.
FLOATaabbox3D SweptBox(const FLOATaabbox3D &box, const FLOAT3D &vMove) {
  FLOATaabbox3D boxSwept;
  for (int i = 0; i < 3; i++) {
    const FLOAT fMovedMin = box.minvect[i] + vMove.vector[i], fMovedMax = box.maxvect[i] + vMove.vector[i];
    boxSwept.minvect[i] = ::Min(box.minvect[i], fMovedMin) - PHYSICS_SKIN;
    boxSwept.maxvect[i] = ::Max(box.maxvect[i], fMovedMax) + PHYSICS_SKIN;
  }
  return boxSwept;
}

#if defined(__SSE2__)
// SweptBox by lanes: min0 min1 min2 (any) into vLow, (any) max0 max1 max2 into vHigh. ::Min(a, b) is
// b < a ? b : a, as _mm_min_ps(b, a) takes it, and ::Max(a, b) a < b ? b : a, as _mm_max_ps(b, a).
void SweptLanes(const FLOATaabbox3D &box, const FLOAT3D &vMove, __m128 &vLow, __m128 &vHigh) {
  const __m128 vBoxLow = _mm_loadu_ps(&box.minvect.vector[0]);
  const __m128 vBoxHigh = _mm_loadu_ps(&box.minvect.vector[2]);
  const __m128 vMoveLow = _mm_setr_ps(vMove.vector[0], vMove.vector[1], vMove.vector[2], 0.0f);
  const __m128 vMoveHigh = _mm_setr_ps(0.0f, vMove.vector[0], vMove.vector[1], vMove.vector[2]);
  const __m128 vSkin = _mm_set1_ps(PHYSICS_SKIN);
  vLow = _mm_sub_ps(_mm_min_ps(_mm_add_ps(vBoxLow, vMoveLow), vBoxLow), vSkin);
  vHigh = _mm_add_ps(_mm_max_ps(_mm_add_ps(vBoxHigh, vMoveHigh), vBoxHigh), vSkin);
}

// What Gather gathers for the box of the lanes (not empty): grown by the reach, then by the probe's lanes
// (afProbe: those of the minimum and of the maximum, each a probe longer than the reach or 0). Adding 0
// leaves a coordinate as it is, since one grown by the reach is never -0; a box not empty stays so. Written
// whole (BoxLanes.h): the gather reads it at once.
FLOATaabbox3D GatheredBoxOfLanes(__m128 vLow, __m128 vHigh, const FLOAT *afProbe) {
  const __m128 vReach = _mm_set1_ps(fGatherReach);
  const __m128 vMin = _mm_add_ps(_mm_sub_ps(vLow, vReach), _mm_loadu_ps(afProbe));
  const __m128 vMax = _mm_add_ps(_mm_add_ps(vHigh, vReach), _mm_loadu_ps(afProbe + 4));
  FLOATaabbox3D box;
  StoreBoxLanes(box, vMin, _mm_shuffle_ps(vMax, vMax, _MM_SHUFFLE(3, 3, 2, 1)));
  return box;
}
#endif

// The nearest hit of the box swept by vMove among the candidates whose boxes the swept box (in bpSwept)
// touches: brushes first, then entities, each in order, a later one only when nearer.
[[gnu::always_inline]] inline void SweepAmong(const CWorldCollisionQuery::Candidates &ca,
                                              const CBoxProbe &bpSwept, const FLOATaabbox3D &box,
                                              const FLOAT3D &vMove, CClipHit &hit) {
  // The polygon is looked up for the nearest hit only.
  const CBrush *pbrHit = nullptr;
#if defined(__SSE2__)
  // The hull sweep's shortcut for hulls that are axis boxes, the swept box's part of it worked out once.
  const CAxisSweep as(box, vMove);
#endif
  for (const auto &[pbr, boxBounds] : ca.BlockingBrushes()) {
    if (!bpSwept.TouchesFull(boxBounds)) continue;
    const CConvexHull &ch = pbr->br_chWorld;
    FLOAT fFraction;
#if defined(__SSE2__)
    if (ch.ch_bAxisBox) {
      const int iHit =
          as.Against(_mm_load_ps(ch.ch_afAxisBoxPlus), _mm_load_ps(ch.ch_afAxisBoxMinus), fFraction);
      if (iHit == iAxisMiss) continue;
      if (iHit != iAxisUnsure) {
        if (fFraction < hit.ch_fFraction) {
          hit.ch_fFraction = fFraction;
          hit.ch_plPlane = ch.ch_aplPlanes[(size_t)iHit];
          pbrHit = pbr;
        }
        continue;
      }
    }
#endif
    FLOATplane3D pl;
    if (SweepBoxAgainstHull(box, vMove, ch, fFraction, pl) && fFraction < hit.ch_fFraction) {
      hit.ch_fFraction = fFraction;
      hit.ch_plPlane = pl;
      pbrHit = pbr;
    }
  }
  if (pbrHit != nullptr) {
    hit.ch_penHit = const_cast<CEntity *>(pbrHit->br_penEntity.get());
    hit.ch_pbpoPolygon = pbrHit->PolygonByNormal(hit.ch_plPlane.Normal());
  }
  for (const auto &[pen, boxOther] : ca.ca_aBlockingEntities) {
    if (!bpSwept.TouchesFull(boxOther)) continue;
    FLOAT fFraction;
    FLOATplane3D pl;
    if (SweepBoxAgainstBox(box, vMove, boxOther, fFraction, pl) && fFraction < hit.ch_fFraction) {
      hit.ch_fFraction = fFraction;
      hit.ch_plPlane = pl;
      hit.ch_penHit = pen;
      hit.ch_pbpoPolygon = nullptr;
    }
  }
}

bool HasShape(const CEntity *pen) {
  return pen != nullptr && !pen->IsDestroyed() && pen->GetRenderType() != RT_BRUSH &&
         pen->GetRenderType() != RT_FIELDBRUSH;
}

// The world's own brushes collide as brushes with everything that tests for them.
constexpr ULONG ulWorldBrushFlags = ECF_BRUSH | (ECF_IS_MASK << ECF_TEST_SHIFT);

bool IgnoredBy(const CWorldCollisionQuery &cq, const CEntity *pen) {
  if (pen == nullptr) return false;
  if (pen == cq.wcq_penMover || pen->IsDestroyed()) return true;
  if (std::find(cq.wcq_apenIgnored.begin(), cq.wcq_apenIgnored.end(), pen) != cq.wcq_apenIgnored.end())
    return true;
  // A launcher is not hit by what it launched, nor a parent by its children.
  for (const CEntity *penUp = cq.wcq_penMover != nullptr ? cq.wcq_penMover->GetParent() : nullptr;
       penUp != nullptr; penUp = penUp->GetParent()) {
    if (penUp == pen) return true;
  }
  return false;
}

} // namespace

bool EntityHasShape(const CEntity *pen) {
  return HasShape(pen);
}

CWorldCollisionQuery::CWorldCollisionQuery(const CWorld &wo, const CEntity *penMover, ULONG ulFlags)
    : wcq_pwo(&wo), wcq_penMover(penMover), wcq_ulFlags(ulFlags) {
  // The queries leave the world as it is; only its grids are brought up to date.
  PrepareCollisionCandidates(const_cast<CWorld &>(wo));
}

CWorldCollisionQuery::~CWorldCollisionQuery() {
  if (wcq_pcaCandidates != nullptr) CandidatePool().emplace_back(wcq_pcaCandidates);
}

inline bool CWorldCollisionQuery::StillGathered() const {
  const CWorld &wo = *wcq_pwo;
  return wcq_bGathered && wcq_ulEntityChanges == wo.wo_sgGrid.Changes() &&
         wcq_ulBrushChanges == wo.wo_bgBrushGrid.Changes() && wcq_ctBrushes == wo.wo_abrBrushes.size();
}

inline bool CWorldCollisionQuery::GatheredFor(const FLOATaabbox3D &box) const {
  return StillGathered() && Encloses(wcq_boxGathered, box);
}

const CWorldCollisionQuery::Candidates &CWorldCollisionQuery::CandidatesFor(const FLOATaabbox3D &box) const {
  return GatheredFor(box) ? *wcq_pcaCandidates : Gather(box);
}

const CWorldCollisionQuery::Candidates &CWorldCollisionQuery::Gather(const FLOATaabbox3D &box) const {
  // The exact tests filter by the box each sweep asks about, so a wider gather answers the same.
  FLOATaabbox3D boxGather = box;
  if (!box.IsEmpty()) {
    boxGather.Expand(fGatherReach);
    // A probe longer than the reach, from anywhere in the box.
    for (int i = 0; wcq_bProbeExpected && i < 3; i++) {
      const FLOAT fProbe = wcq_vProbe.vector[i];
      if (fProbe < -fGatherReach) boxGather.minvect[i] += fProbe;
      if (fProbe > fGatherReach) boxGather.maxvect[i] += fProbe;
    }
  }
  return GatherIn(boxGather, !boxGather.IsEmpty(), !box.IsEmpty());
}

const CWorldCollisionQuery::Candidates &
CWorldCollisionQuery::GatherIn(const FLOATaabbox3D &boxGather, bool bGatherFull, bool bGathered) const {
  const CWorld &wo = *wcq_pwo;
  if (wcq_pcaCandidates == nullptr) {
    auto &apcaPool = CandidatePool();
    if (apcaPool.empty()) {
      wcq_pcaCandidates = new Candidates;
    } else {
      wcq_pcaCandidates = apcaPool.back().release();
      apcaPool.pop_back();
    }
  }
  Candidates &ca = *wcq_pcaCandidates;
  ca.ca_aBlockingBrushes.clear();
  ca.ca_aBlockingEntities.clear();
  ca.ca_paBrushes = &ca.ca_aBlockingBrushes;
  // The world's own brushes all block alike.
  const bool bWorldBrushesBlock = CollisionBlocks(wcq_ulFlags, ulWorldBrushFlags);
  // An empty box touches nothing.
  const CBoxProbe bpGather(bGatherFull ? boxGather : FLOATaabbox3D(FLOAT3D()));
  auto takeBrush = [&](CBrush *pbr) {
    const CEntity *penOwner = pbr->br_penEntity.get();
    if (!(penOwner == nullptr ? bWorldBrushesBlock : BrushBlocks(penOwner))) return;
    pbr->UpdatePlacement();
    // What does not touch the gathered box touches none of the boxes inside it.
    if (bGatherFull && bpGather.Touches(pbr->GetBounds()))
      ca.ca_aBlockingBrushes.emplace_back(pbr, pbr->GetBounds());
  };
  const CBrushGrid &bg = wo.wo_bgBrushGrid;
  if (wo.wo_bAcceleratedQueries && bg.Count() == (INDEX)wo.wo_abrBrushes.size() && bGatherFull &&
      wcq_pnbBrushes != nullptr && bg.MovingBrushes().empty() && bg.Cover(boxGather, *wcq_pnbBrushes)) {
    // Only fixed brushes, which all block alike: the neighbourhood's, kept with their bounds while it stays.
    CBrushGrid::CNeighbourhood &nb = *wcq_pnbBrushes;
    if (nb.nb_ulBrushesOf != nb.nb_ulGathers) {
      // Room for a crowded neighbourhood's, as for its indices, so that moving on seldom allocates.
      if (nb.nb_aBrushes.capacity() == 0) nb.nb_aBrushes.reserve(nb.nb_aiFixed.capacity());
      nb.nb_aBrushes.clear();
      for (INDEX iBrush : nb.nb_aiFixed) {
        CBrush *pbr = wo.wo_abrBrushes[(size_t)iBrush].get();
        nb.nb_aBrushes.emplace_back(pbr, pbr->GetBounds());
      }
      nb.nb_ulBrushesOf = nb.nb_ulGathers;
    }
    if (bWorldBrushesBlock) ca.ca_paBrushes = &nb.nb_aBrushes;
  } else if (wo.wo_bAcceleratedQueries && bg.Count() == (INDEX)wo.wo_abrBrushes.size()) {
    // Fixed brushes whose bounds miss the gathered box, and entities whose filed boxes miss it or that have
    // no collision flags, are left out unread.
    std::vector<INDEX> &aiBrushes = ca.ca_aiBrushes;
    if (wcq_pnbBrushes != nullptr) {
      wo.wo_bgBrushGrid.FindTouching(boxGather, *wcq_pnbBrushes, aiBrushes);
    } else {
      wo.wo_bgBrushGrid.FindTouching(boxGather, aiBrushes);
    }
    for (INDEX iBrush : aiBrushes)
      takeBrush(wo.wo_abrBrushes[(size_t)iBrush].get());
  } else {
    // A brush list not filed by AddBrush is scanned whole.
    for (const auto &pbr : wo.wo_abrBrushes)
      takeBrush(pbr.get());
  }
  if (wo.wo_bAcceleratedQueries) {
    wo.wo_sgGrid.FindCollidingBoxes(boxGather, _pCollisionBoxProvider == nullptr, ca.ca_apen,
                                    ca.ca_aboxEntities, ca.ca_aulEntityFlags);
  } else {
    ca.ca_apen = wo.wo_apenEntities;
    ca.ca_aboxEntities.clear();
    ca.ca_aulEntityFlags.clear();
    for (CEntity *pen : ca.ca_apen) {
      ca.ca_aboxEntities.push_back(HasShape(pen) ? pen->GetCollisionBoxAbsolute() : FLOATaabbox3D());
      ca.ca_aulEntityFlags.push_back(pen->GetCollisionFlags());
    }
  }
  for (size_t i = 0; i < ca.ca_apen.size(); i++) {
    // The flags first: most entities near a mover do not block it.
    if (!CollisionBlocks(wcq_ulFlags, ca.ca_aulEntityFlags[i])) continue;
    CEntity *pen = ca.ca_apen[i];
    // The mover itself is among them.
    if (pen == wcq_penMover || IgnoredBy(*this, pen) || !HasShape(pen)) continue;
    if (bGatherFull && bpGather.Touches(ca.ca_aboxEntities[i]))
      ca.ca_aBlockingEntities.emplace_back(pen, ca.ca_aboxEntities[i]);
  }
  wcq_boxGathered = boxGather;
  wcq_ulEntityChanges = wo.wo_sgGrid.Changes();
  wcq_ulBrushChanges = wo.wo_bgBrushGrid.Changes();
  wcq_ctBrushes = wo.wo_abrBrushes.size();
  wcq_bGathered = bGathered;
  return ca;
}

bool CWorldCollisionQuery::Ignores(const CEntity *pen) const {
  return IgnoredBy(*this, pen);
}

bool CWorldCollisionQuery::BrushBlocks(const CEntity *penOwner) const {
  if (IgnoredBy(*this, penOwner)) return false;
  const ULONG ulOwnerFlags = penOwner != nullptr ? penOwner->GetCollisionFlags() : ulWorldBrushFlags;
  return CollisionBlocks(wcq_ulFlags, ulOwnerFlags);
}

void CWorldCollisionQuery::SweepBox(const FLOATaabbox3D &box, const FLOAT3D &vMove, CClipHit &hit) const {
  hit.Reset();
#if defined(__SSE2__)
  // The common case, a box that is not empty and sweeps one that is not, kept in registers. Empty when a max
  // (max0 max1 max2) lies below its min (min0 min1 min2), as AABBox::IsEmpty.
  const __m128 vBoxHigh = _mm_loadu_ps(&box.minvect.vector[2]);
  if ((_mm_movemask_ps(_mm_cmplt_ps(_mm_shuffle_ps(vBoxHigh, vBoxHigh, _MM_SHUFFLE(3, 3, 2, 1)),
                                    _mm_loadu_ps(&box.minvect.vector[0]))) &
       7) == 0) [[likely]] {
    __m128 vLow, vHigh;
    SweptLanes(box, vMove, vLow, vHigh);
    // Empty when a max lies below its min (max0 max1 max2 against min0 min1 min2).
    const __m128 vMaxDown = _mm_shuffle_ps(vHigh, vHigh, _MM_SHUFFLE(3, 3, 2, 1));
    if ((_mm_movemask_ps(_mm_cmplt_ps(vMaxDown, vLow)) & 7) == 0) [[likely]] {
      const Candidates &ca = StillGathered() && EnclosesLanes(wcq_boxGathered, vLow, vHigh)
                                 ? *wcq_pcaCandidates
                                 : GatherIn(GatheredBoxOfLanes(vLow, vHigh, wcq_afProbeLanes), true, true);
      SweepAmong(ca, CBoxProbe(vLow, vHigh), box, vMove, hit);
      return;
    }
  }
#endif
  FLOATaabbox3D boxSwept = box;
  if (!box.IsEmpty()) {
    boxSwept = SweptBox(box, vMove);
    if (boxSwept.IsEmpty()) boxSwept.SetToEmpty();
  }
  const Candidates &ca = GatheredFor(boxSwept) ? *wcq_pcaCandidates : Gather(boxSwept);
  // What was gathered touched the gathered box, so none of it is empty: an empty swept box touches none of
  // it, a full one what it overlaps on every axis.
  if (boxSwept.IsEmpty()) return;
  SweepAmong(ca, CBoxProbe(boxSwept), box, vMove, hit);
}

void CWorldCollisionQuery::ExpectProbe(const FLOAT3D &vProbe) const {
#if defined(__SSE2__)
  const __m128 vLanes = PointLanes(vProbe);
  // A reach not finite would make every gather one of the whole world: x - x is 0 just for finite x.
  if ((_mm_movemask_ps(_mm_cmpeq_ps(_mm_sub_ps(vLanes, vLanes), _mm_setzero_ps())) & 7) != 7) return;
  const __m128 vReach = _mm_set1_ps(fGatherReach);
  // The probe where longer than the reach, else 0 (the fourth lane 0 too).
  const __m128 vBelow = _mm_and_ps(vLanes, _mm_cmplt_ps(vLanes, _mm_sub_ps(_mm_setzero_ps(), vReach)));
  const __m128 vAbove = _mm_and_ps(vLanes, _mm_cmpgt_ps(vLanes, vReach));
  _mm_storeu_ps(&wcq_afProbeLanes[0], vBelow);
  // 0 a0 a1 a2, from 0 a0 0 a1 and the probe's.
  _mm_storeu_ps(&wcq_afProbeLanes[4],
                _mm_shuffle_ps(_mm_unpacklo_ps(_mm_setzero_ps(), vAbove), vAbove, _MM_SHUFFLE(2, 1, 1, 0)));
#else
  if (!std::isfinite(vProbe.vector[0]) || !std::isfinite(vProbe.vector[1]) ||
      !std::isfinite(vProbe.vector[2]))
    return;
  for (int i = 0; i < 3; i++) {
    const FLOAT fProbe = vProbe.vector[i];
    wcq_afProbeLanes[i] = fProbe < -fGatherReach ? fProbe : 0.0f;
    wcq_afProbeLanes[5 + i] = fProbe > fGatherReach ? fProbe : 0.0f;
  }
#endif
  wcq_vProbe = vProbe;
  wcq_bProbeExpected = true;
}

bool CWorldCollisionQuery::MayStepOnto(const CClipHit &chLand) const {
  const CMovableEntity *penBody = dynamic_cast<const CMovableEntity *>(chLand.ch_penHit);
  if (penBody == nullptr || (penBody->GetFlags() & ENF_OFFMOVERS) != 0) return true;
  return penBody->GetRenderType() == RT_BRUSH || penBody->GetRenderType() == RT_FIELDBRUSH;
}

bool CWorldCollisionQuery::BoxFits(const FLOATaabbox3D &box) const {
  return FirstObstacle(box) == nullptr;
}

const void *CWorldCollisionQuery::FirstObstacle(const FLOATaabbox3D &box, CEntity **ppenObstacle) const {
  // Touching is not overlapping: shrink by the skin.
  FLOATaabbox3D boxIn = box;
  boxIn.Expand(-PHYSICS_SKIN * 0.5f);
  const Candidates &ca = GatheredFor(boxIn) ? *wcq_pcaCandidates : Gather(boxIn);
  for (const auto &[pbr, boxBounds] : ca.BlockingBrushes()) {
    const CEntity *penOwner = pbr->br_penEntity.get();
    if (!boxBounds.HasContactWith(boxIn)) continue;
    // A zero move is inside the grown hull exactly when the box overlaps the brush.
    bool bInside = true;
    const FLOAT3D vHalf = boxIn.Size() * 0.5f;
    for (const FLOATplane3D &plFace : pbr->br_chWorld.ch_aplPlanes) {
      const FLOAT3D &n = plFace.Normal();
      const FLOAT fReach = Abs(n(1)) * vHalf(1) + Abs(n(2)) * vHalf(2) + Abs(n(3)) * vHalf(3);
      if (plFace.PointDistance(boxIn.Center()) >= fReach) bInside = false;
    }
    if (bInside) {
      if (ppenObstacle != nullptr) *ppenObstacle = const_cast<CEntity *>(penOwner);
      return pbr;
    }
  }
  for (const auto &[pen, boxOther] : ca.ca_aBlockingEntities) {
    if (boxOther.HasContactWith(boxIn)) {
      if (ppenObstacle != nullptr) *ppenObstacle = pen;
      return pen;
    }
  }
  return nullptr;
}
