// Field brushes: an entity's brushes as a volume that movers pass through or are stopped by.
#include <Engine/Entities/FieldSettings.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/World/Physics.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/World.h>

#include <algorithm>

namespace {

bool IsFieldBrushOwner(const CEntity *pen) {
  return pen != nullptr && !pen->IsDestroyed() && pen->GetRenderType() == RT_FIELDBRUSH;
}

// The owner's brushes, placed where the owner is now.
void FieldBrushesOf(const CWorld &wo, const CEntity *penOwner, std::vector<const CBrush *> &apbr) {
  apbr.clear();
  for (const auto &pbr : wo.wo_abrBrushes) {
    if (pbr->br_penEntity.get() != penOwner) continue;
    pbr->UpdatePlacement();
    apbr.push_back(pbr.get());
  }
}

bool OverlapsAny(const std::vector<const CBrush *> &apbr, const FLOATaabbox3D &box) {
  return std::any_of(apbr.begin(), apbr.end(),
                     [&](const CBrush *pbr) { return BoxOverlapsHull(box, pbr->br_chWorld); });
}

} // namespace

void CEntity::InitAsFieldBrush() {
  en_RenderType = RT_FIELDBRUSH;
  if (en_pwoWorld != nullptr) en_pwoWorld->wo_sgGrid.Update(this);
}

CFieldSettings *CEntity::GetFieldSettings() {
  return nullptr;
}

CEntity *CEntity::TouchingEntity(BOOL (*pFilter)(CEntity *), CEntity *penHint) {
  if (en_pwoWorld == nullptr || pFilter == nullptr) return nullptr;
  // The field's brushes once, rather than a walk of every brush for every entity.
  static thread_local std::vector<const CBrush *> apbrField;
  FieldBrushesOf(*en_pwoWorld, this, apbrField);
  auto bQualifies = [&](CEntity *pen) {
    return pen != this && EntityHasShape(pen) && pFilter(pen) &&
           OverlapsAny(apbrField, pen->GetCollisionBoxAbsolute());
  };
  if (penHint != nullptr && bQualifies(penHint)) return penHint;
  // What may overlap the field has a collision box touching its brushes' bounds: the grid gives those in
  // creation order (the world's order), so the first found is the one a walk of every entity finds.
  const std::vector<CEntity *> *papenCandidates = &en_pwoWorld->wo_apenEntities;
  static thread_local std::vector<CEntity *> apenNear;
  if (en_pwoWorld->wo_bAcceleratedQueries && !CollisionBoxProviderInstalled()) {
    FLOATaabbox3D boxField;
    for (const CBrush *pbr : apbrField)
      boxField |= pbr->br_chWorld.ch_boxBounds;
    apenNear.clear();
    if (!boxField.IsEmpty()) {
      en_pwoWorld->wo_sgGrid.RefreshBoxes();
      en_pwoWorld->wo_sgGrid.FindCandidates(boxField, apenNear);
    }
    papenCandidates = &apenNear;
  }
  for (CEntity *pen : *papenCandidates) {
    if (bQualifies(pen)) return pen;
  }
  return nullptr;
}

void SendFieldPasses(CMovableEntity *pen) {
  CWorld &wo = *pen->GetWorld();
  // Only brushes of entities can be fields; the brush grid, when it files every brush, lists those apart.
  const bool bFiled =
      wo.wo_bAcceleratedQueries && wo.wo_bgBrushGrid.Count() == (INDEX)wo.wo_abrBrushes.size();
  const std::vector<INDEX> &aiOwned = wo.wo_bgBrushGrid.MovingBrushes();
  if (bFiled && aiOwned.empty()) return;
  const FLOATaabbox3D box = pen->GetCollisionBoxAbsolute();
  const ULONG ulFlags = pen->GetCollisionFlags();
  // A field of several brushes is passed once. Kept between calls: this runs for every mover every tick.
  static thread_local std::vector<CEntity *> apenPassed;
  apenPassed.clear();
  auto passBrush = [&](INDEX iBrush) {
    CBrush &br = *wo.wo_abrBrushes[(size_t)iBrush];
    CEntity *penField = br.br_penEntity.get();
    if (penField == pen || !IsFieldBrushOwner(penField)) return;
    if (!CollisionPasses(ulFlags, penField->GetCollisionFlags())) return;
    if (std::find(apenPassed.begin(), apenPassed.end(), penField) != apenPassed.end()) return;
    br.UpdatePlacement();
    if (!BoxOverlapsHull(box, br.br_chWorld)) return;
    apenPassed.push_back(penField);
    // Only the field hears of it: a shot takes any pass for a hit, and the field decides which shots it
    // stops.
    EPass eField;
    eField.penOther = pen;
    penField->SendEvent(eField);
  };
  if (bFiled) {
    // The grid gives an empty box no brush at all.
    if (box.IsEmpty()) return;
    for (INDEX iBrush : aiOwned)
      passBrush(iBrush);
    return;
  }
  for (INDEX i = 0; i < (INDEX)wo.wo_abrBrushes.size(); i++)
    passBrush(i);
}
