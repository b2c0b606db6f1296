/*
 * Answers questions about an entity class from its tables of properties, event handlers and
 * components. A lookup starts at the class itself and climbs dec_pdecBase, so a derived row hides
 * a base row with the same key. Handler and override lookups go through a memo kept per thread and
 * checked against the class chain on use, while property and component lookups scan afresh. The
 * precache calls turn component ids into files for the resource stock, or into a call of another
 * class's precache hook. The records at the end describe the engine's own classes and link them
 * into one tree rooted at CEntity.
 */
#include <Engine/Base/CTString.h>
#include <Engine/Base/Console.h>
#include <Engine/Entities/ClassChain.h>
#include <Engine/Entities/ClassRegistry.h>
#include <Engine/Entities/EntityClass.h>
#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PlayerEntity.h>
#include <Engine/Models/Resources.h>

#include <cstring>

// Rows are scanned in order, so when two names share a value the first one is returned. An
// unlisted value gives null, which the caller must test for.
const char *CEntityPropertyEnumType::NameForValue(SLONG slValue) const {
  for (INDEX i = 0; i < epet_ctValues; i++) {
    if (epet_aepevValues[i].epev_slValue == slValue) return epet_aepevValues[i].epev_strName;
  }
  return nullptr;
}

// slValue is written only on a match, so after false the caller still has its old value. The match
// is case-sensitive, and strName must not be null.
bool CEntityPropertyEnumType::ValueForName(const char *strName, SLONG &slValue) const {
  for (INDEX i = 0; i < epet_ctValues; i++) {
    if (std::strcmp(epet_aepevValues[i].epev_strName, strName) == 0) {
      slValue = epet_aepevValues[i].epev_slValue;
      return true;
    }
  }
  return false;
}

CTFileName CEntityComponent::FileName() const {
  return CTFileName(ec_strFileName, MARKER_LENGTH);
}

const char *CEntityComponent::TypeName(ComponentType ect) {
  switch (ect) {
  case ECT_TEXTURE:
    return "texture";
  case ECT_MODEL:
    return "model";
  case ECT_CLASS:
    return "class";
  case ECT_SOUND:
    return "sound";
  default:
    return "none";
  }
}

// The walk begins at this class, so a class counts as derived from itself. Two separate records
// with the same name match here, unlike in the overload that compares addresses.
bool CDLLEntityClass::IsDerivedFrom(const char *strName) const {
  for (const CDLLEntityClass *pdec = this; pdec != nullptr; pdec = pdec->dec_pdecBase) {
    if (std::strcmp(pdec->dec_strName, strName) == 0) return true;
  }
  return false;
}

// Compares record addresses; a null pdecBase gives false, because the loop ends before null is
// compared.
bool CDLLEntityClass::IsDerivedFrom(const CDLLEntityClass *pdecBase) const {
  for (const CDLLEntityClass *pdec = this; pdec != nullptr; pdec = pdec->dec_pdecBase) {
    if (pdec == pdecBase) return true;
  }
  return false;
}

const CEntityProperty *CDLLEntityClass::PropertyForId(ULONG ulId) const {
  for (const CDLLEntityClass *pdec = this; pdec != nullptr; pdec = pdec->dec_pdecBase) {
    for (INDEX i = 0; i < pdec->dec_ctProperties; i++) {
      if (pdec->dec_aepProperties[i].ep_ulId == ulId) return &pdec->dec_aepProperties[i];
    }
  }
  return nullptr;
}

// An empty name is refused first, as it would otherwise match a row whose own name is empty.
const CEntityProperty *CDLLEntityClass::PropertyForName(const char *strName) const {
  if (strName == nullptr || strName[0] == 0) return nullptr;
  for (const CDLLEntityClass *pdec = this; pdec != nullptr; pdec = pdec->dec_pdecBase) {
    for (INDEX i = 0; i < pdec->dec_ctProperties; i++) {
      if (std::strcmp(pdec->dec_aepProperties[i].ep_strName, strName) == 0)
        return &pdec->dec_aepProperties[i];
    }
  }
  return nullptr;
}

const CEntityComponent *CDLLEntityClass::ComponentForId(ULONG ulId) const {
  for (const CDLLEntityClass *pdec = this; pdec != nullptr; pdec = pdec->dec_pdecBase) {
    for (INDEX i = 0; i < pdec->dec_ctComponents; i++) {
      if (pdec->dec_aecComponents[i].ec_ulId == ulId) return &pdec->dec_aecComponents[i];
    }
  }
  return nullptr;
}

const CEntityComponent *CDLLEntityClass::ComponentForTypeAndId(CEntityComponent::ComponentType ect,
                                                               ULONG ulId) const {
  // The id alone picks the row and the type is checked afterwards, so ids have to be unique across
  // component types along the whole chain.
  const CEntityComponent *pec = ComponentForId(ulId);
  return (pec != nullptr && pec->ec_ectType == ect) ? pec : nullptr;
}

namespace {

// Recent answers of the state lookups by class and state: every delivered event and state change asks, and
// an enemy's class has hundreds of rows. An answer stands while the class and its bases hold the same tables
// (a record copied or made anew at the same place is told by them).
struct CStateMemo {
  // Each key has exactly one possible slot; a clash simply replaces the earlier answer, which
  // costs a new search and nothing else.
  static constexpr size_t Slots = 256;
  struct Slot {
    // Null marks an empty slot. It can't match a lookup, since the lookups pass their own this.
    const CDLLEntityClass *sm_pdec = nullptr;
    SLONG sm_slState = 0;
    // 0 a handler lookup, 1 an override.
    INDEX sm_iKind = 0;
    CClassChain<&CDLLEntityClass::dec_aeheHandlers, &CDLLEntityClass::dec_ctHandlers> sm_ccChain;
    // Meaningful for kind 0 only, as sm_slResolved is for kind 1. A null here is a remembered
    // answer too: the class has no handler for the state.
    const CEventHandlerEntry *sm_pehe = nullptr;
    SLONG sm_slResolved = 0;
  };
  Slot sm_aSlots[Slots];

  static Slot &SlotFor(const CDLLEntityClass *pdec, SLONG slState, INDEX iKind) {
    // One memo for each thread, so the slots need no lock.
    static thread_local CStateMemo _sm;
    // The shift drops address bits that alignment leaves mostly equal. Doubling the state leaves
    // room for the kind: state 5 adds 10 for a handler lookup and 11 for an override. As the
    // modulus keeps only the low eight bits, the next line folds higher ones into them.
    const size_t iHash = ((size_t)pdec >> 4) * 31 + (size_t)(ULONG)slState * 2 + (size_t)iKind;
    return _sm.sm_aSlots[(iHash ^ (iHash >> 9)) % Slots];
  }
  // Whether the slot answers for the class as it is now.
  static bool Holds(const Slot &sl, const CDLLEntityClass *pdec, SLONG slState, INDEX iKind) {
    return sl.sm_pdec == pdec && sl.sm_slState == slState && sl.sm_iKind == iKind &&
           sl.sm_ccChain.Holds(pdec);
  }
  // Takes the class's chain into the slot; false when it is too deep to keep.
  static bool Keep(Slot &sl, const CDLLEntityClass *pdec, SLONG slState, INDEX iKind) {
    // On failure the slot is emptied, so that the key of its previous answer can't be matched with
    // a chain that no longer belongs to it.
    if (!sl.sm_ccChain.Take(pdec)) {
      sl.sm_pdec = nullptr;
      return false;
    }
    // The key is set here but the answer is not: the caller must store it right after a true
    // result, or the slot would give out the previous one.
    sl.sm_pdec = pdec;
    sl.sm_slState = slState;
    sl.sm_iKind = iKind;
    return true;
  }
};

const CEventHandlerEntry *FindHandler(const CDLLEntityClass *pdecClass, SLONG slState) {
  for (const CDLLEntityClass *pdec = pdecClass; pdec != nullptr; pdec = pdec->dec_pdecBase) {
    for (INDEX i = 0; i < pdec->dec_ctHandlers; i++) {
      if (pdec->dec_aeheHandlers[i].ehe_slState == slState) return &pdec->dec_aeheHandlers[i];
    }
  }
  return nullptr;
}

// Follows replacements step by step. Say a middle class replaces state 0x10 by 0x20 and the most
// derived one replaces 0x20 by 0x30: the first pass yields 0x20, the second 0x30, the third finds
// nothing and 0x30 is returned. A state that nothing replaces comes back unchanged.
SLONG FindOverride(const CDLLEntityClass *pdecClass, SLONG slState) {
  // A replacement may itself be replaced further down the hierarchy: follow until the most derived one.
  for (INDEX iGuard = 0; iGuard < 64; iGuard++) {
    // Each pass starts again at the most derived class and takes at most one step. The limit of 64
    // passes ends the search even when replacements lead round in a circle.
    bool bReplaced = false;
    for (const CDLLEntityClass *pdec = pdecClass; pdec != nullptr && !bReplaced; pdec = pdec->dec_pdecBase) {
      for (INDEX i = 0; i < pdec->dec_ctHandlers; i++) {
        const CEventHandlerEntry &ehe = pdec->dec_aeheHandlers[i];
        // A row naming its own state as its base is skipped; it would count as a replacement on
        // every pass without changing the state.
        if (ehe.ehe_slBaseState == slState && ehe.ehe_slState != slState) {
          slState = ehe.ehe_slState;
          bReplaced = true;
          break;
        }
      }
    }
    if (!bReplaced) break;
  }
  return slState;
}

} // namespace

const CEventHandlerEntry *CDLLEntityClass::HandlerForState(SLONG slState) const {
  // The kind must be the same in all three memo calls, because it is part of both the hash and the
  // key.
  CStateMemo::Slot &sl = CStateMemo::SlotFor(this, slState, 0);
  if (CStateMemo::Holds(sl, this, slState, 0)) return sl.sm_pehe;
  const CEventHandlerEntry *pehe = FindHandler(this, slState);
  // A chain too deep to keep still gets its answer; it is just searched for again next time.
  if (CStateMemo::Keep(sl, this, slState, 0)) sl.sm_pehe = pehe;
  return pehe;
}

SLONG CDLLEntityClass::ResolveOverride(SLONG slState) const {
  CStateMemo::Slot &sl = CStateMemo::SlotFor(this, slState, 1);
  if (CStateMemo::Holds(sl, this, slState, 1)) return sl.sm_slResolved;
  const SLONG slResolved = FindOverride(this, slState);
  if (CStateMemo::Keep(sl, this, slState, 1)) sl.sm_slResolved = slResolved;
  return slResolved;
}

// Never returns null, so the result can go straight into a message: the state's own name comes
// first, then the handler's, then an empty string.
const char *CDLLEntityClass::HandlerNameForState(SLONG slState) const {
  const CEventHandlerEntry *pehe = HandlerForState(slState);
  if (pehe == nullptr) return "";
  if (pehe->ehe_strName != nullptr && pehe->ehe_strName[0] != 0) return pehe->ehe_strName;
  return pehe->ehe_strHandler != nullptr ? pehe->ehe_strHandler : "";
}

// Models and textures are loaded and kept by the resource stock; sounds are loaded by the sound area.
static void PrecacheComponent(CDLLEntityClass *pdec, CEntityComponent::ComponentType ect, ULONG ulId) {
  const CEntityComponent *pec = pdec->ComponentForTypeAndId(ect, ulId);
  // A missing component is only reported, and the caller carries on without it.
  if (pec == nullptr) {
    WarningMessage("Class '%s' has no %s component 0x%X to precache", pdec->dec_strName,
                   CEntityComponent::TypeName(ect), (unsigned)ulId);
    return;
  }
  // A model component may name either of two kinds of file, and the file decides which; whatever
  // is not RK_SKA is loaded as RK_MODEL.
  if (ect == CEntityComponent::ECT_MODEL) {
    _pResourceStock->Precache(CResourceStock::KindForFile(pec->FileName()) == CResourceStock::RK_SKA
                                  ? CResourceStock::RK_SKA
                                  : CResourceStock::RK_MODEL,
                              pec->FileName());
  } else if (ect == CEntityComponent::ECT_TEXTURE) {
    _pResourceStock->Precache(CResourceStock::RK_TEXTURE, pec->FileName());
  }
}

void CDLLEntityClass::PrecacheModel(ULONG ulId) {
  PrecacheComponent(this, CEntityComponent::ECT_MODEL, ulId);
}
void CDLLEntityClass::PrecacheTexture(ULONG ulId) {
  PrecacheComponent(this, CEntityComponent::ECT_TEXTURE, ulId);
}
// Only checks that the component exists and warns if not, as PrecacheComponent has no loading
// branch for sounds.
void CDLLEntityClass::PrecacheSound(ULONG ulId) {
  PrecacheComponent(this, CEntityComponent::ECT_SOUND, ulId);
}
// Ids are handled one by one, so a missing one warns and the rest are still loaded.
void CDLLEntityClass::PrecacheModels(std::initializer_list<ULONG> aulIds) {
  for (ULONG ulId : aulIds)
    PrecacheModel(ulId);
}
void CDLLEntityClass::PrecacheTextures(std::initializer_list<ULONG> aulIds) {
  for (ULONG ulId : aulIds)
    PrecacheTexture(ulId);
}
void CDLLEntityClass::PrecacheSounds(std::initializer_list<ULONG> aulIds) {
  for (ULONG ulId : aulIds)
    PrecacheSound(ulId);
}

// Gives null without a warning when the id has no class component.
CDLLEntityClass *CDLLEntityClass::ClassForComponent(ULONG ulId) const {
  const CEntityComponent *pec = ComponentForTypeAndId(CEntityComponent::ECT_CLASS, ulId);
  return pec != nullptr ? _pClassRegistry->FindClass(pec->FileName()) : nullptr;
}

void CDLLEntityClass::PrecacheClass(ULONG ulId, INDEX iUser) {
  if (ComponentForTypeAndId(CEntityComponent::ECT_CLASS, ulId) == nullptr) {
    // Called for its warning alone: it repeats the failed lookup and reports it.
    PrecacheComponent(this, CEntityComponent::ECT_CLASS, ulId);
    return;
  }
  CDLLEntityClass *pdecOther = ClassForComponent(ulId);
  // The hook receives the other class's record, not this one, so the ids it precaches are looked
  // up in its own tables.
  if (pdecOther != nullptr && pdecOther->dec_OnPrecache != nullptr)
    pdecOther->dec_OnPrecache(pdecOther, iUser);
}

// The engine's own records: no tables of their own, hooks that do nothing.
static CEntityProperty _aepNone[1];
// One element because C++ has no empty arrays. The records pair these tables with a count of 0, so
// the lookups don't read it.
static CEventHandlerEntry _aeheNone[1];
static CEntityComponent _aecNone[1];
static void NoHook() {}
static void NoPrecache(CDLLEntityClass *, INDEX) {}
static void NoWorldHook(CWorld *) {}

// The casts bring the member pointers to the common handler type; calling one is valid only on an
// entity that really is a CMovableModelEntity.
static CEventHandlerEntry _aeheMovableModelEntity[] = {
    {0x00020001, -1, static_cast<CEntityHandler>(&CMovableModelEntity::WaitUntilScheduledAnimStarts), "",
     "WaitUntilScheduledAnimStarts"},
    {0x00020002, -1,
     static_cast<CEntityHandler>(&CMovableModelEntity::H0x00020002_WaitUntilScheduledAnimStarts_01), "",
     "H0x00020002_WaitUntilScheduledAnimStarts_01"},
};

// The values are matched to members by position, so they must follow the order in which
// CDLLEntityClass declares its fields.
#define ENGINE_CLASS_RECORD(Class, DisplayName, Base)                                                        \
  CDLLEntityClass Class##_DLLClass = {_aepNone,                                                              \
                                      0,                                                                     \
                                      _aeheNone,                                                             \
                                      0,                                                                     \
                                      _aecNone,                                                              \
                                      0,                                                                     \
                                      DisplayName,                                                           \
                                      "",                                                                    \
                                      -1,                                                                    \
                                      Base,                                                                  \
                                      &NewEntityOfClass<Class>,                                              \
                                      &NoHook,                                                               \
                                      &NoHook,                                                               \
                                      &NoPrecache,                                                           \
                                      &NoWorldHook,                                                          \
                                      &NoHook,                                                               \
                                      &NoWorldHook,                                                          \
                                      &NoHook}

extern "C" {
// The null base ends the walks up the chain.
ENGINE_CLASS_RECORD(CEntity, "Entity", nullptr);
ENGINE_CLASS_RECORD(CLiveEntity, "Live Entity", &CEntity_DLLClass);
ENGINE_CLASS_RECORD(CRationalEntity, "Rational Entity", &CLiveEntity_DLLClass);
ENGINE_CLASS_RECORD(CMovableEntity, "Movable Entity", &CRationalEntity_DLLClass);
// The movable model entity's own procedure: waiting for a started animation (state 0x00020001).
CDLLEntityClass CMovableModelEntity_DLLClass = {_aepNone,
                                                0,
                                                _aeheMovableModelEntity,
                                                (INDEX)ARRAYCOUNT(_aeheMovableModelEntity),
                                                _aecNone,
                                                0,
                                                "Movable Model Entity",
                                                "",
                                                -1,
                                                &CMovableEntity_DLLClass,
                                                &NewEntityOfClass<CMovableModelEntity>,
                                                &NoHook,
                                                &NoHook,
                                                &NoPrecache,
                                                &NoWorldHook,
                                                &NoHook,
                                                &NoWorldHook,
                                                &NoHook};
// Branches off at CMovableEntity, so it doesn't inherit the animation handlers.
ENGINE_CLASS_RECORD(CMovableBrushEntity, "Movable Brush Entity", &CMovableEntity_DLLClass);
// Has no handler rows of its own: a lookup of state 0x00020001 passes this record and finds the
// row in CMovableModelEntity's table.
ENGINE_CLASS_RECORD(CPlayerEntity, "PlayerEntity", &CMovableModelEntity_DLLClass);
}
