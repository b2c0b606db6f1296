/*
 * Links entities to copies that stand in for them during prediction, and makes and removes those
 * copies. An entity and its copy point at each other through en_penPredictor and en_penPredicted,
 * and the two pointers are set and cleared together. AddToPrediction only leaves a mark in the
 * flags; CreatePredictors later turns marks into copies, and DeletePredictors destroys the copies
 * found in the world.
 */
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Network/Network.h>
#include <Engine/World/World.h>

BOOL CEntity::IsPredictor() const {
  return en_penPredicted != nullptr;
}
BOOL CEntity::IsPredicted() const {
  return en_penPredictor != nullptr;
}

// Walks towards the entity at the start of the chain; one that predicts nothing returns itself.
CEntity *CEntity::GetPredictionHead() const {
  const CEntity *pen = this;
  while (pen->en_penPredicted != nullptr)
    pen = pen->en_penPredicted;
  return const_cast<CEntity *>(pen);
}

CEntity *CEntity::GetPredictionTail() const {
  const CEntity *pen = this;
  while (pen->en_penPredictor != nullptr)
    pen = pen->en_penPredictor;
  return const_cast<CEntity *>(pen);
}

// Outside a prediction pass everything may act; during one, only the copies may, so the originals
// keep their state.
BOOL CEntity::IsAllowedForPrediction() const {
  return !_pNetwork->ga_bPredicting || IsPredictor();
}

void CEntity::AddToPrediction() {
  // The mark also stops dependents that name each other from recursing.
  if (en_ulFlags & ENF_WILLBEPREDICTED) return;
  // Set before the dependents are visited: if A adds B and B adds A, the second call on A returns
  // at the test above.
  en_ulFlags |= ENF_WILLBEPREDICTED;
  AddDependentsToPrediction();
}

// The base class stores no pair, so the setter calls made when links are joined or cut do nothing
// for it.
CEntity *CEntity::GetPredictionPair() {
  return nullptr;
}
void CEntity::SetPredictionPair(CEntity *) {}
void CEntity::SetPredictionTime(TIME tmAdvance) {
  en_tmPredictionTime = tmAdvance;
}
TIME CEntity::GetPredictionTime() {
  return en_tmPredictionTime;
}
FLOAT CEntity::GetPredictionRange() {
  return 0.0f;
}
void CEntity::AddDependentsToPrediction() {}

// Works from either side of a link. Called on a copy, it only cuts the link; called on a predicted
// entity, it also destroys the copy.
void CEntity::EndPrediction() {
  // The classes' pair pointers go with the links, so neither side keeps the other alive.
  if (en_penPredicted != nullptr) {
    CEntity *penPredicted = en_penPredicted;
    penPredicted->en_penPredictor = nullptr;
    en_penPredicted = nullptr;
    penPredicted->SetPredictionPair(nullptr);
    SetPredictionPair(nullptr);
  }
  // A predictor means nothing without the entity it predicts.
  if (en_penPredictor != nullptr) {
    CEntity *penPredictor = en_penPredictor;
    en_penPredictor = nullptr;
    penPredictor->en_penPredicted = nullptr;
    penPredictor->SetPredictionPair(nullptr);
    SetPredictionPair(nullptr);
    // Both links are already null here, so an EndPrediction call on the copy during Destroy would
    // find nothing left to undo.
    penPredictor->Destroy();
  }
}

// Returns null for a null, destroyed or worldless entity. Otherwise it copies the end of the
// chain: if A is already predicted by B, a call on A copies B into C and the chain becomes A, B,
// C.
CEntity *CNetworkLibrary::CreatePredictor(CEntity *pen) {
  if (pen == nullptr || pen->IsDestroyed() || pen->GetWorld() == nullptr) return nullptr;
  CEntity *penTail = pen->GetPredictionTail();
  CEntity *penPredictor = penTail->GetWorld()->CopyEntity(penTail, penTail->GetPlacement(), COPY_PREDICTOR);
  penPredictor->en_ulFlags = penTail->en_ulFlags & ~ENF_WILLBEPREDICTED;
  penPredictor->en_RenderType = penTail->en_RenderType;
  penPredictor->en_aslStateStack = penTail->en_aslStateStack;
  penPredictor->en_tmPredictionTime = penTail->en_tmPredictionTime;
  // The cast of the source picks the fields to carry over; the unchecked cast of the copy relies
  // on CopyEntity returning the same class.
  if (CLiveEntity *penLive = dynamic_cast<CLiveEntity *>(penTail)) {
    static_cast<CLiveEntity *>(penPredictor)->en_fHealth = penLive->en_fHealth;
  }
  if (CRationalEntity *penRational = dynamic_cast<CRationalEntity *>(penTail)) {
    static_cast<CRationalEntity *>(penPredictor)->SetTimerAt(penRational->en_timeTimer);
  }
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(penTail)) {
    CMovableEntity *penCopy = static_cast<CMovableEntity *>(penPredictor);
    penCopy->en_vDesiredTranslationRelative = penMovable->en_vDesiredTranslationRelative;
    penCopy->en_aDesiredRotationRelative = penMovable->en_aDesiredRotationRelative;
    penCopy->en_vCurrentTranslationAbsolute = penMovable->en_vCurrentTranslationAbsolute;
    penCopy->en_aCurrentRotationAbsolute = penMovable->en_aCurrentRotationAbsolute;
    penCopy->en_plLastPlacement = penMovable->en_plLastPlacement;
  }
  // The predictor takes no player slot; it shows the same character.
  if (CPlayerEntity *penPlayer = dynamic_cast<CPlayerEntity *>(penTail)) {
    CPlayerEntity *penCopy = static_cast<CPlayerEntity *>(penPredictor);
    penCopy->en_pcCharacter = penPlayer->en_pcCharacter;
    penCopy->en_tmPing = penPlayer->en_tmPing;
    penCopy->en_plViewpoint = penPlayer->en_plViewpoint;
    penCopy->en_plLastViewpoint = penPlayer->en_plLastViewpoint;
  }
  penTail->en_penPredictor = penPredictor;
  penPredictor->en_penPredicted = penTail;
  // The links are in place first, so SetPredictionPair can already tell through IsPredictor which
  // side it runs on.
  penPredictor->SetPredictionPair(penTail);
  penTail->SetPredictionPair(penPredictor);
  return penPredictor;
}

void CNetworkLibrary::CreatePredictors() {
  if (ga_pwoWorld == nullptr) return;
  // Iterates over a copy of the list, because new predictors join the world's own list while the
  // loop runs.
  const std::vector<CEntity *> apen = ga_pwoWorld->wo_apenEntities;
  for (CEntity *pen : apen) {
    if (!(pen->en_ulFlags & ENF_WILLBEPREDICTED)) continue;
    // The mark goes even when no copy is made, so a request lasts for one pass only.
    pen->en_ulFlags &= ~ENF_WILLBEPREDICTED;
    if (!pen->IsDestroyed() && !pen->IsPredictor() && !pen->IsPredicted()) CreatePredictor(pen);
  }
}

void CNetworkLibrary::DeletePredictors() {
  if (ga_pwoWorld == nullptr) return;
  // Gathered before the first Destroy, so the world's list is not being walked while it may
  // change.
  std::vector<CEntityPointer> apenPredictors;
  for (CEntity *pen : ga_pwoWorld->wo_apenEntities) {
    if (pen->IsPredictor()) apenPredictors.emplace_back(pen);
  }
  for (CEntityPointer &pen : apenPredictors)
    pen->Destroy();
}
