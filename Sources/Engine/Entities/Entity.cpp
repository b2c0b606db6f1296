/*
 * Carries entities from their first state to their removal, with their placement, parent links and
 * event handling. Each entity has a stack of states: events go to the top state and then down to
 * its callers, while jumps, calls and returns change the stack and run the next handler at once,
 * nested in the current one. A handler may therefore change the stack or destroy its entity, which
 * is why depths are clamped, references held and IsDestroyed asked again. Changes of placement,
 * flags and boxes are passed on to the world's grid for range queries. Many other methods just
 * give neutral default answers.
 */
#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassChain.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/Entity.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/BoxLanes.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cstring>

CEntity::CEntity() {
  // The matrix has to agree with the orientation angle from the start; later SetPlacement_internal
  // sets both together.
  MakeRotationMatrixFast(en_mRotation, en_plPlacement.pl_OrientationAngle);
}

CEntity::~CEntity() {
  // The model object may have been given another owner meanwhile, whose link must stay.
  if (en_pmoModelObject != nullptr && en_pmoModelObject->GetBoxOwner() == this)
    en_pmoModelObject->SetBoxOwner(nullptr);
  // The link is cleared directly, because SetParent would erase from the list this loop is
  // walking.
  for (CEntity *penChild : en_apenChildren)
    penChild->en_penParent = nullptr;
  if (en_penParent != nullptr) {
    auto &apen = en_penParent->en_apenChildren;
    apen.erase(std::remove(apen.begin(), apen.end(), this), apen.end());
  }
}

void CEntity::SetDefaultProperties() {}

namespace {

// The "Name" row of a class's properties, remembered by class: a search by name reads every entity's name,
// and a class has many rows to compare. An answer stands while the class and its bases hold the same tables.
const CEntityProperty *NamePropertyOf(const CDLLEntityClass *pdecClass) {
  struct Slot {
    const CDLLEntityClass *ns_pdec = nullptr;
    CClassChain<&CDLLEntityClass::dec_aepProperties, &CDLLEntityClass::dec_ctProperties> ns_ccChain;
    const CEntityProperty *ns_pep = nullptr;
  };
  static thread_local Slot _aSlots[64];
  // The low four bits are dropped before the slot is chosen: address 0x1230 gives 0x123 = 291 and
  // slot 35. Classes that fall on one slot replace each other there.
  Slot &ns = _aSlots[((size_t)pdecClass >> 4) % 64];
  if (ns.ns_pdec == pdecClass && ns.ns_ccChain.Holds(pdecClass)) return ns.ns_pep;
  const CEntityProperty *pep = pdecClass->PropertyForName("Name");
  // If the chain cannot be taken, the slot stays without a class and the next search is made
  // afresh. A class without a "Name" row is remembered too, with a null row.
  ns.ns_pdec = ns.ns_ccChain.Take(pdecClass) ? pdecClass : nullptr;
  ns.ns_pep = pep;
  return pep;
}

} // namespace

// The reference points into the entity itself or to a shared empty text, so it must not be kept
// longer than the entity lives. The type check keeps a row of another type from being read as a
// CTString.
const CTString &CEntity::GetName() const {
  static const CTString strNone;
  if (en_pdecClass == nullptr) return strNone;
  const CEntityProperty *pep = NamePropertyOf(en_pdecClass);
  if (pep == nullptr || pep->ep_eptType != CEntityProperty::EPT_STRING) return strNone;
  return pep->ValueIn<CTString>(this);
}

const CTString &CEntity::GetDescription() const {
  static const CTString strNone;
  return strNone;
}

BOOL CEntity::HandleEvent(const CEntityEvent &) {
  return FALSE;
}
void CEntity::Read_t(CTStream *) {}
void CEntity::Write_t(CTStream *) {}
void CEntity::ReceiveDamage(CEntity *, DamageType, FLOAT, const FLOAT3D &, const FLOAT3D &) {}
BOOL CEntity::ReceiveItem(const CEntityEvent &) {
  return FALSE;
}
void CEntity::GetLerpedPlacement(CPlacement3D &plLerped) const {
  plLerped = en_plPlacement;
}
void CEntity::OnEnd() {}
// Counts the CEntity part only; members of derived classes and memory held through pointers are
// not included.
SLONG CEntity::GetUsedMemory() {
  return (SLONG)sizeof(*this);
}
void *CEntity::GetEntityInfo() {
  return nullptr;
}
CEntity *CEntity::GetTarget() const {
  return nullptr;
}
BOOL CEntity::IsTargetable() const {
  return FALSE;
}
BOOL CEntity::IsMarker() const {
  return FALSE;
}
void CEntity::Precache() {}

BOOL CEntity::FillEntityStatistics(CEntityStat *) {
  return FALSE;
}

BOOL CEntity::IsImportant() const {
  return FALSE;
}
BOOL CEntity::IsTargetValid(SLONG, CEntity *) const {
  return TRUE;
}
BOOL CEntity::MovesByTargetedRoute(CTString &) const {
  return FALSE;
}
BOOL CEntity::DropsMarker(CTFileName &, CTString &) const {
  return FALSE;
}
CAnimData *CEntity::GetAnimData(SLONG) {
  return nullptr;
}
void CEntity::MirrorAndStretch(FLOAT, BOOL) {}
FLOAT3D CEntity::GetClassificationBoxStretch() {
  return FLOAT3D(1.0f, 1.0f, 1.0f);
}
FLOAT CEntity::GetMaxTessellationLevel() {
  return 0.0f;
}

CTFileName CEntity::GetClassFileName() const {
  return _pClassRegistry->ClassFileName(en_pdecClass);
}

// Compares the entity's own class only, where IsDerivedFromClass accepts base classes as well.
// Both answer false for a null entity or name.
bool CEntity::IsOfClass(const CEntity *pen, const char *strClassName) {
  return pen != nullptr && pen->en_pdecClass != nullptr && strClassName != nullptr &&
         std::strcmp(pen->en_pdecClass->dec_strName, strClassName) == 0;
}

bool CEntity::IsDerivedFromClass(const CEntity *pen, const char *strClassName) {
  return pen != nullptr && pen->en_pdecClass != nullptr && strClassName != nullptr &&
         pen->en_pdecClass->IsDerivedFrom(strClassName);
}

// May delete the entity, so a caller must not touch it afterwards unless it holds another
// reference.
void CEntity::RemReference() {
  if (--en_ctReferences <= 0) delete this;
}

void CEntity::SetPlacement(const CPlacement3D &pl) {
  FLOATmatrix3D m;
  MakeRotationMatrixFast(m, pl.pl_OrientationAngle);
  SetPlacement_internal(pl, m, TRUE);
}

void CEntity::SetPlacement_internal(const CPlacement3D &pl, const FLOATmatrix3D &m, BOOL) {
  // The entity's own placement comes first, since the grid and the children below are worked out
  // from it.
  en_plPlacement = pl;
  en_mRotation = m;
  if (en_plpLastPositions != nullptr) RecordLastPosition();
  // Range queries: file the entity where it now is.
  if (en_pwoWorld != nullptr) en_pwoWorld->wo_sgGrid.Placed(this);
  // Children keep their place relative to the parent: without rotation, a child at relative x 2
  // stands at 12 under a parent at 10 and at 17 once the parent is at 15. Going through
  // SetPlacement carries the move on to their own children.
  for (CEntity *penChild : en_apenChildren) {
    CPlacement3D plChild = penChild->en_plRelativeToParent;
    plChild.RelativeToAbsolute(en_plPlacement);
    penChild->SetPlacement(plChild);
  }
}

void CEntity::SetCollisionFlags(ULONG ulFlags) {
  en_ulCollisionFlags = ulFlags;
  if (en_pwoWorld != nullptr) en_pwoWorld->wo_sgGrid.Update(this);
}

// Without an owner, or with an owner outside a world, there is no grid to tell.
void CCollisionBoxList::Changed() {
  CWorld *pwo = cbl_penOwner != nullptr ? cbl_penOwner->GetWorld() : nullptr;
  if (pwo != nullptr) pwo->wo_sgGrid.Update(cbl_penOwner);
}

// The relative box is shifted by the position only; the orientation is not applied to it.
FLOATaabbox3D CEntity::GetCollisionBoxAbsolute() const {
  return MovedBox(GetCollisionBoxRelative(en_iCollisionBox), en_plPlacement.pl_PositionVector);
}

// The first source that fits wins: a brush's bare position, the model's current frame, the filing
// box, then the collision box. A model frame with an empty box falls through to the later ones.
FLOATaabbox3D CEntity::GetBoundingBox() const {
  const FLOAT3D &vPosition = en_plPlacement.pl_PositionVector;
  if (en_RenderType == RT_BRUSH || en_RenderType == RT_FIELDBRUSH) return FLOATaabbox3D(vPosition);
  // The model's frame holds the whole model; boxes set on the entity say what it is instead.
  const bool bModel = en_RenderType == RT_MODEL || en_RenderType == RT_EDITORMODEL;
  if (bModel && en_aboxCollision.empty() && en_pmoModelObject != nullptr) {
    FLOATaabbox3D boxFrame;
    en_pmoModelObject->GetCurrentFrameBBox(boxFrame);
    if (!boxFrame.IsEmpty()) return MovedBox(boxFrame, vPosition);
  }
  if (en_pboxFilingCollision != nullptr) return *en_pboxFilingCollision;
  return GetCollisionBoxAbsolute();
}

void CEntity::SetParent(CEntity *penNewParent) {
  // A parent may not be the entity itself or one of its own descendants: the cycle would never end a
  // placement update.
  for (CEntity *pen = penNewParent; pen != nullptr; pen = pen->en_penParent) {
    if (pen == this) {
      WarningMessage("Cannot make '%s' the parent of '%s': that would close a parent cycle",
                     penNewParent->GetName().c_str(), GetName().c_str());
      // A refused change leaves the present parent in place.
      return;
    }
  }
  if (en_penParent != nullptr) {
    auto &apen = en_penParent->en_apenChildren;
    apen.erase(std::remove(apen.begin(), apen.end(), this), apen.end());
  }
  en_penParent = penNewParent;
  if (penNewParent != nullptr) {
    penNewParent->en_apenChildren.push_back(this);
    // Taking a parent does not move the entity; it only notes where it stands relative to the
    // parent, for later moves. Unrotated, 12 under a parent at 10 gives 2.
    en_plRelativeToParent = en_plPlacement;
    en_plRelativeToParent.AbsoluteToRelative(penNewParent->en_plPlacement);
  }
}

// Looks at direct children only and returns the first that fits; classes derived from the given
// one count too.
CEntity *CEntity::GetChildOfClass(const char *strClass) const {
  for (CEntity *penChild : en_apenChildren) {
    if (IsDerivedFromClass(penChild, strClass)) return penChild;
  }
  return nullptr;
}

void CEntity::InitAsVoid() {
  en_RenderType = RT_VOID;
  // What it is shown as may change its box.
  if (en_pwoWorld != nullptr) en_pwoWorld->wo_sgGrid.Update(this);
}

void CEntity::Initialize(const CEntityEvent &ee) {
  if (IsDestroyed()) return;
  // Holds a reference while the handler runs, because the handler may destroy the entity and it
  // would otherwise be deleted under this call.
  CEntityPointer penThis(this);
  if (en_pwoWorld != nullptr) en_pwoWorld->LogLife(*this, true);
  // One element with the value 1, the number of the Main state; an older stack is thrown away.
  en_aslStateStack.assign(1, 1);
  if (!CountStateChange("Initialize", 1)) return;
  BOOL bResult = FALSE;
  if (!RunStateHandler(0, 1, ee, bResult)) {
    WarningMessage("Class '%s' has no Main state", en_pdecClass ? en_pdecClass->dec_strName : "?");
    en_aslStateStack.clear();
  }
}

// Stops the state logic without marking the entity deleted. With an empty stack DeliverEvent still
// asks HandleEvent but finds no state handler.
void CEntity::End() {
  if (IsDestroyed()) return;
  CEntityPointer penThis(this);
  OnEnd();
  en_aslStateStack.clear();
}

void CEntity::Destroy() {
  if (IsDestroyed()) return;
  CEntityPointer penThis(this);
  if (en_pwoWorld != nullptr) en_pwoWorld->LogLife(*this, false);
  // Runs before the deleted flag is set and while stack, parent and children are still there for
  // it to use.
  OnEnd();
  en_ulFlags |= ENF_DELETED;
  en_ulFlags &= ~ENF_ALIVE;
  en_aslStateStack.clear();
  SetParent(nullptr);
  // SetParent takes the child out of this list, so the loop takes the last one until none is left;
  // an iterator would not survive that.
  while (!en_apenChildren.empty())
    en_apenChildren.back()->SetParent(nullptr);
  // Release every entity this one refers to, so that reference cycles end with it.
  for (const CDLLEntityClass *pdec = en_pdecClass; pdec != nullptr; pdec = pdec->dec_pdecBase) {
    for (INDEX i = 0; i < pdec->dec_ctProperties; i++) {
      const CEntityProperty &ep = pdec->dec_aepProperties[i];
      if (ep.ep_eptType == CEntityProperty::EPT_ENTITYPTR) ep.ValueIn<CEntityPointer>(this) = nullptr;
    }
  }
  // The engine's own links too: a body standing on another, or a projectile and its launcher, hold each
  // other; what a resting body noted of its surroundings goes with it.
  if (CMovableEntity *penMovable = dynamic_cast<CMovableEntity *>(this)) {
    penMovable->en_penReference = nullptr;
    penMovable->en_penLauncher = nullptr;
    penMovable->en_prsRest.reset();
  }
  EndPrediction();
  // Comes last, and penThis keeps the entity alive until this method returns even if the world
  // lets go of it.
  if (en_pwoWorld != nullptr) en_pwoWorld->RemoveDestroyed(this);
}

// The depth of the running handler, or the top of the stack when none runs. Nested calls may have
// shortened the stack: a handler at depth 3 with two states left gets 1. An empty stack gives -1.
INDEX CEntity::CurrentHandlerDepth() const {
  const INDEX ctStates = (INDEX)en_aslStateStack.size();
  if (en_iHandlerDepth < 0) return ctStates - 1;
  return std::min(en_iHandlerDepth, ctStates - 1);
}

// The return value tells whether a handler was found, bResult what the handler answered. The
// caller must keep the entity alive, since the old depth is written back after the handler.
bool CEntity::RunStateHandler(INDEX iDepth, SLONG slState, const CEntityEvent &ee, BOOL &bResult) {
  const CEventHandlerEntry *pehe = en_pdecClass != nullptr ? en_pdecClass->HandlerForState(slState) : nullptr;
  if (pehe == nullptr || pehe->ehe_pHandler == nullptr) return false;
  // Handlers nest through Jump, Call and Return, so the outer handler's depth has to be put back
  // for its own later calls.
  const INDEX iOldDepth = en_iHandlerDepth;
  en_iHandlerDepth = iDepth;
  bResult = (this->*(pehe->ehe_pHandler))(ee);
  en_iHandlerDepth = iOldDepth;
  return true;
}

// Since a jump runs the next handler at once, states that jump to each other would nest without
// end; the limit per tick breaks that.
bool CEntity::CountStateChange(const char *strWhat, SLONG slTarget) {
  const INDEX iTick = en_pwoWorld != nullptr ? en_pwoWorld->wo_iTick : 0;
  // A new tick starts a new count. Without a world the tick stays 0, so the count runs on.
  if (en_iStateChangesTick != iTick) {
    en_iStateChangesTick = iTick;
    en_ctStateChanges = 0;
  }
  en_ctStateChanges++;
  if (en_ctStateChanges <= CWorld::MaxStateChangesPerTick) return true;
  // Only the first refusal in a tick is reported; further ones are silent.
  if (en_ctStateChanges == CWorld::MaxStateChangesPerTick + 1) {
    WarningMessage("Entity %u '%s' (%s) made more than %d state changes in one tick; %s to 0x%08x refused. "
                   "Stack:\n%s",
                   (unsigned)en_ulID, GetName().c_str(), en_pdecClass ? en_pdecClass->dec_strName : "?",
                   (int)CWorld::MaxStateChangesPerTick, strWhat, (unsigned)slTarget,
                   PrintStackDebug().c_str());
  }
  return false;
}

void CEntity::JumpFromDepth(INDEX iDepth, SLONG slTarget, BOOL bOverride, const CEntityEvent &ee) {
  if (IsDestroyed() || !CountStateChange("Jump", slTarget)) return;
  if (bOverride) slTarget = en_pdecClass->ResolveOverride(slTarget);
  if (iDepth < 0) iDepth = 0;
  // States above this depth are dropped with the jump: from depth 1 of [1, A, B], a jump to C
  // leaves [1, C]. An empty stack gets one state.
  en_aslStateStack.resize((size_t)iDepth + 1);
  en_aslStateStack[(size_t)iDepth] = slTarget;
  BOOL bResult = FALSE;
  if (!RunStateHandler(iDepth, slTarget, ee, bResult)) {
    WarningMessage("Class '%s' has no state 0x%08x", en_pdecClass->dec_strName, (unsigned)slTarget);
  }
}

void CEntity::Return(SLONG, const CEntityEvent &eeReturn) {
  if (IsDestroyed()) return;
  const INDEX iDepth = CurrentHandlerDepth();
  // Counted before the stack is cut, so a refused return leaves it as it was.
  if (iDepth < 0 || !CountStateChange("Return", iDepth > 0 ? en_aslStateStack[(size_t)iDepth - 1] : 0))
    return;
  // Ends this procedure and everything it had called.
  en_aslStateStack.resize((size_t)iDepth);
  // The lowest state has no caller to resume, and the entity is left without states.
  if (iDepth == 0) return;
  BOOL bResult = FALSE;
  // The caller's state receives the return event: from depth 2 of [1, A, B] the stack becomes [1,
  // A] and A's handler gets it.
  RunStateHandler(iDepth - 1, en_aslStateStack[(size_t)iDepth - 1], eeReturn, bResult);
}

void CEntity::DeliverEvent(const CEntityEvent &ee) {
  if (IsDestroyed()) return;
  CEntityPointer penThis(this);
  // HandleEvent sees the event before the states do, and a true answer ends the delivery.
  if (HandleEvent(ee)) return;
  INDEX iDepth = (INDEX)en_aslStateStack.size() - 1;
  // Starts at the top state and stops at the first handler that answers true. If a handler at
  // depth 3 leaves two states, min(3, 2) - 1 = 1 is next, the new top; with the stack unchanged it
  // would be 2.
  while (iDepth >= 0 && !IsDestroyed()) {
    BOOL bResult = FALSE;
    RunStateHandler(iDepth, en_aslStateStack[(size_t)iDepth], ee, bResult);
    if (bResult) return;
    // Down to the caller's wait; the handler may have changed the stack meanwhile.
    iDepth = std::min(iDepth, (INDEX)en_aslStateStack.size()) - 1;
  }
}

// The event is queued and not handled inside this call. An entity outside a world sends nothing.
void CEntity::SendEvent(const CEntityEvent &ee) {
  if (en_pwoWorld != nullptr) en_pwoWorld->QueueEvent(this, ee);
}

void CEntity::SendEventInRange(const CEntityEvent &ee, const FLOATaabbox3D &boxRange) {
  if (en_pwoWorld == nullptr) return;
  // Through the world's grid (World/RangeQuery.cpp), in creation order; the list keeps its storage from one
  // call to the next (a call made meanwhile takes a list of its own).
  static thread_local std::vector<CEntity *> _apenKept;
  std::vector<CEntity *> apenInRange;
  apenInRange.swap(_apenKept);
  en_pwoWorld->FindEntitiesInBox(boxRange, apenInRange);
  for (CEntity *pen : apenInRange)
    en_pwoWorld->QueueEvent(pen, ee);
  // The list goes back with its entries still in it, so FindEntitiesInBox has to replace them, not
  // add to them.
  apenInRange.swap(_apenKept);
}

// The id is looked up among the components of this entity's class. A missing component or a failed
// creation gives a warning and null, so callers have to test the result.
CEntity *CEntity::CreateEntity(const CPlacement3D &plPlacement, SLONG idClassComponent) {
  const CEntityComponent *pec =
      en_pdecClass->ComponentForTypeAndId(CEntityComponent::ECT_CLASS, (ULONG)idClassComponent);
  if (pec == nullptr) {
    WarningMessage("Class '%s' has no class component 0x%X", en_pdecClass->dec_strName,
                   (unsigned)idClassComponent);
    return nullptr;
  }
  try {
    return en_pwoWorld->CreateEntity_t(plPlacement, pec->FileName());
  } catch (const CTString &strError) {
    WarningMessage("%s", strError.c_str());
    return nullptr;
  }
}

INDEX CEntity::GetMaxPlayers() {
  return en_pwoWorld != nullptr ? en_pwoWorld->GetMaxPlayers() : 0;
}

CPlayerEntity *CEntity::GetPlayerEntity(INDEX iPlayer) {
  return en_pwoWorld != nullptr ? en_pwoWorld->GetPlayerEntity(iPlayer) : nullptr;
}

ULONG CEntity::IRnd() {
  return en_pwoWorld != nullptr ? en_pwoWorld->Rnd() : 0;
}

// Keeps the upper 24 of 32 bits, which a float holds exactly, and divides by 2^24. The result is
// at least 0 and below 1: 0x80000000 gives 8388608 / 16777216 = 0.5.
FLOAT CEntity::FRnd() {
  return (FLOAT)(IRnd() >> 8) * (1.0f / 16777216.0f);
}

CTString CEntity::PrintStackDebug() const {
  CTString str;
  // From the top state down, so the state entered last is printed first.
  for (INDEX i = (INDEX)en_aslStateStack.size() - 1; i >= 0; i--) {
    const SLONG sl = en_aslStateStack[(size_t)i];
    str.AppendF("  0x%08x %s\n", (unsigned)sl, en_pdecClass ? en_pdecClass->HandlerNameForState(sl) : "");
  }
  return str;
}

CLiveEntity::CLiveEntity() = default;
CLiveEntity::~CLiveEntity() = default;

CRationalEntity::CRationalEntity() = default;
CRationalEntity::~CRationalEntity() = default;

// The place to jump from is the running handler's depth, not the first argument, which is unused.
void CRationalEntity::Jump(SLONG, SLONG slTargetState, BOOL bOverride, const CEntityEvent &eeInput) {
  JumpFromDepth(CurrentHandlerDepth(), slTargetState, bOverride, eeInput);
}

void CRationalEntity::Call(SLONG slThisState, SLONG slTargetState, BOOL bOverride,
                           const CEntityEvent &eeInput) {
  if (IsDestroyed() || !CountStateChange("Call", slTargetState)) return;
  if (bOverride) slTargetState = en_pdecClass->ResolveOverride(slTargetState);
  const INDEX iDepth = CurrentHandlerDepth();
  // Drops what lay above the caller, notes the state in which the caller will wait, and puts the
  // target on top: with [1, A] and A running, a call from W to T gives [1, W, T]. A later Return
  // then resumes W. On an empty stack the target becomes the only state.
  en_aslStateStack.resize((size_t)(iDepth + 1));
  if (iDepth >= 0) en_aslStateStack[(size_t)iDepth] = slThisState;
  en_aslStateStack.push_back(slTargetState);
  BOOL bResult = FALSE;
  if (!RunStateHandler(iDepth + 1, slTargetState, eeInput, bResult)) {
    WarningMessage("Class '%s' has no state 0x%08x", en_pdecClass->dec_strName, (unsigned)slTargetState);
  }
}

void CRationalEntity::Return(SLONG slThisState, const CEntityEvent &eeReturn) {
  CEntity::Return(slThisState, eeReturn);
}

void CRationalEntity::SetTimerAfter(TIME tmDelta) {
  // Counts from the world's time if there is a world, otherwise from the global timer's tick.
  SetTimerAt((en_pwoWorld != nullptr ? en_pwoWorld->CurrentTime() : _pTimer->CurrentTick()) + tmDelta);
}

void CRationalEntity::SetTimerAt(TIME tmAbsolute) {
  // Negative times are stored as -1, the value that means no timer is set.
  en_timeTimer = tmAbsolute < 0.0f ? -1.0f : tmAbsolute;
  en_ulTimerChanges++;
  // The flag keeps an entity from being listed twice when its timer is set again.
  if (en_timeTimer >= 0.0f && !en_bTimerListed && en_pwoWorld != nullptr) en_pwoWorld->AddToTimers(this);
}

// Only the time is cleared; the entity is not taken off the world's list here.
void CRationalEntity::UnsetTimer() {
  en_timeTimer = -1.0f;
  en_ulTimerChanges++;
}

void CRationalEntity::OnEnd() {
  UnsetTimer();
}
