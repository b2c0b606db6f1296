// Resting bodies. A full step is a function of the body's fields, the world's gravity and sectors, and the
// brushes and entities around the body. When a step left every field it reads as it was and sent nothing,
// every later step with the same inputs leaves them so again: the body sleeps. Each tick it compares those
// fields with what they were, and the grids' change stamps around it with the stamp it fell asleep at (every
// entity's boxes are filed as they are, a model's too, which tells the grid of its changes); what the grids
// cannot vouch for (brush entities, which carry their brushes with them) it reads itself. Anything it cannot
// tell wakes it for the full step.
#include <Engine/Entities/MovableRest.h>
#include <Engine/World/Brush.h>
#include <Engine/World/Physics.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <cassert>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Values as bits, so that a -0 for a 0 or a changed NaN counts as a change.
template <size_t MaxWords> struct CBits {
  ULONG b_aulWords[MaxWords];
  size_t b_ctWords = 0;
  template <class Type> void Put(const Type &value) {
    static_assert(sizeof(Type) % sizeof(ULONG) == 0);
    static_assert(std::is_trivially_copyable_v<Type>);
    assert(b_ctWords + sizeof(Type) / sizeof(ULONG) <= MaxWords);
    std::memcpy(&b_aulWords[b_ctWords], &value, sizeof(Type));
    b_ctWords += sizeof(Type) / sizeof(ULONG);
  }
  void PutFlag(bool b) { Put((ULONG)b); }
  bool operator==(const CBits &other) const {
    return b_ctWords == other.b_ctWords &&
           std::memcmp(b_aulWords, other.b_aulWords, b_ctWords * sizeof(ULONG)) == 0;
  }
};

using CBodyBits = CBits<72>;

template <class Type> bool SameBits(const Type &a, const Type &b) {
  return std::memcmp(&a, &b, sizeof(Type)) == 0;
}

// How far beyond the body's box and the reach of its ground probe and step-up the world around it is watched.
constexpr FLOAT fWatchedMargin = 0.5f;
// The most stamp cells a body watches: 3 on each axis.
constexpr INDEX ctMaxStampCells = 27;
// After its surroundings kept a body at rest from sleeping, it is watched again after this many ticks, then
// twice as many, up to the last.
constexpr INDEX ctFirstRetryTicks = 2;
constexpr INDEX ctLastRetryTicks = 64;

bool IsBrushEntity(const CEntity *pen) {
  return pen->GetRenderType() == RT_BRUSH || pen->GetRenderType() == RT_FIELDBRUSH;
}

bool IsZero(const FLOAT3D &v) {
  return v(1) == 0.0f && v(2) == 0.0f && v(3) == 0.0f;
}

// Everything of the body its step reads, and what the step writes that must come out as it went in.
void ReadBody(const CMovableEntity &en, CBodyBits &bb) {
  bb.b_ctWords = 0;
  bb.Put(en.en_plPlacement);
  bb.Put(en.en_mRotation);
  bb.Put(en.en_vCurrentTranslationAbsolute);
  bb.Put(en.en_vDesiredTranslationRelative);
  bb.Put(en.en_aDesiredRotationRelative);
  bb.Put(en.en_ulPhysicsFlags);
  bb.Put(en.en_ulCollisionFlags);
  bb.Put(en.en_iCollisionBox);
  bb.Put(en.en_iWantedCollisionBox);
  bb.Put((ULONG)en.en_RenderType);
  bb.PutFlag(en.en_bOnGround);
  bb.PutFlag(en.en_bFreeFlight);
  bb.Put(en.en_tmFakeJumpControlUntil);
  bb.Put(en.en_tmJumped);
  bb.Put(en.en_penLauncher.get());
  bb.Put(en.en_penParent);
  bb.Put((ULONG)en.en_apenChildren.size());
  for (FLOAT f : {en.en_fAcceleration, en.en_fDeceleration, en.en_fStepUpHeight, en.en_fStepDnHeight,
                  en.en_fBounceDampParallel, en.en_fBounceDampNormal, en.en_fCollisionSpeedLimit,
                  en.en_fCollisionDamageFactor, en.en_fDensity})
    bb.Put(f);
  bb.Put(en.GetCollisionBoxRelative(en.en_iCollisionBox));
  bb.Put(en.en_penReference.get());
  bb.Put(en.en_pbpoStandOn);
  bb.Put(en.en_vReferencePlane);
}

} // namespace

struct CRestState {
  // The tick of the body's last step: a second step in one tick is always a full one.
  INDEX rs_iLastTick = -1;
  bool rs_bAsleep = false;
  // When a body at rest could not sleep: the tick it is watched again from, and how often that happened.
  INDEX rs_iWatchAgainTick = 0;
  INDEX rs_ctRetries = 0;
  // The body as the watched step found it (and, when it sleeps, as it must stay).
  CBodyBits rs_bbBody;
  UQUAD rs_ullStampBefore = 0;
  size_t rs_ctEventsBefore = 0;

  // --- asleep ---
  FLOATaabbox3D rs_boxWatched;
  UWORD rs_aiStampCells[ctMaxStampCells];
  INDEX rs_ctStampCells = 0;
  // Grid stamps it fell asleep at (the brush entities' moves back to when they were last found harmless).
  UQUAD rs_ullQuietSince = 0;
  UQUAD rs_ullBrushEntitiesQuietSince = 0;
  ULONG rs_ulBrushGridChanges = 0;
  size_t rs_ctBrushes = 0;
  size_t rs_ctSectors = 0;
  bool rs_bOwnedSectors = false;
  const CBrushSector *rs_pbscAt = nullptr;
  CForceStrength rs_fsWorldGravity;
  ULONG rs_ulGravityChanges = 0;
  // What the step wrote that it computes afresh each tick.
  FLOAT3D rs_vGravityDir;
  FLOAT rs_fGravityA = 0.0f;
  FLOAT rs_fImmersionFactor = 0.0f;
  INDEX rs_iDnContent = 0, rs_iUpContent = 0;
  FLOAT3D rs_vMovedLastTick;
  // Brushes of brush entities within the watched box, in the world's order, with their owners' placements
  // and flags.
  struct COwnedBrush {
    const CBrush *ob_pbr;
    CPlacement3D ob_plOwner;
    ULONG ob_ulOwnerFlags;
  };
  std::vector<COwnedBrush> rs_aobNear;
};

namespace {

bool SleepAllowed(const CWorld &wo) {
  return wo.wo_bSleepingBodies && wo.wo_bAcceleratedQueries && !CollisionBoxProviderInstalled() &&
         wo.wo_bgBrushGrid.Count() == (INDEX)wo.wo_abrBrushes.size();
}

// A cheap first look: a body standing still on ground under gravity, wanting nothing.
bool MayComeToRest(const CMovableEntity &en, const CWorld &wo) {
  return wo.wo_bSleepingBodies && en.en_bOnGround && IsZero(en.en_vCurrentTranslationAbsolute) &&
         IsZero(en.en_vDesiredTranslationRelative) && en.en_aDesiredRotationRelative == ANGLE3D() &&
         (en.en_ulPhysicsFlags & EPF_TRANSLATEDBYGRAVITY) != 0 && !en.en_bFreeFlight &&
         en.en_iWantedCollisionBox < 0 && en.en_penParent == nullptr && en.en_apenChildren.empty() &&
         !IsBrushEntity(&en) && _pTimer->CurrentTick() >= en.en_tmFakeJumpControlUntil;
}

// Whether a brush of a brush entity may touch the box: by its bounds where it is placed where its owner
// is, else by the sphere its local bounds turn in.
bool BrushMayTouch(const CBrush &br, const FLOATaabbox3D &box) {
  const CEntity *penOwner = br.br_penEntity.get();
  if (SameBits(br.br_plPlaced, penOwner->GetPlacement())) return br.GetBounds().HasContactWith(box);
  const FLOATaabbox3D &boxLocal = br.br_chLocal.ch_boxBounds;
  FLOAT fRadius = 0.0f;
  for (INDEX i = 1; i <= 3; i++) {
    const FLOAT f = Max(Abs(boxLocal.Min()(i)), Abs(boxLocal.Max()(i)));
    fRadius += f * f;
  }
  const FLOAT3D &v = penOwner->GetPlacement().pl_PositionVector;
  FLOAT fDistance = 0.0f;
  for (INDEX i = 1; i <= 3; i++) {
    const FLOAT f = v(i) - Clamp(v(i), box.Min()(i), box.Max()(i));
    fDistance += f * f;
  }
  // A margin for the rounding of both.
  return !(std::sqrt(fDistance) > std::sqrt(fRadius) * 1.001f + 0.01f);
}

// Records the brush entities' brushes that may touch the box; false when one cannot be told. Only the
// brushes that move with entities are looked at (SleepAllowed: the brush grid holds every brush).
bool RecordOwnedBrushes(const CWorld &wo, CRestState &rs) {
  rs.rs_aobNear.clear();
  for (INDEX iBrush : wo.wo_bgBrushGrid.MovingBrushes()) {
    const CBrush *pbr = wo.wo_abrBrushes[(size_t)iBrush].get();
    const CEntity *penOwner = pbr->br_penEntity.get();
    if (penOwner == nullptr) continue;
    // Only a brush entity's moves are stamped world-wide.
    if (penOwner->IsDestroyed() || !IsBrushEntity(penOwner)) return false;
    if (!BrushMayTouch(*pbr, rs.rs_boxWatched)) continue;
    // Not placed where its owner is: where it will be is not known here.
    if (!SameBits(pbr->br_plPlaced, penOwner->GetPlacement())) return false;
    rs.rs_aobNear.push_back({pbr, penOwner->GetPlacement(), penOwner->GetCollisionFlags()});
  }
  for (const auto &pbsc : wo.wo_absSectors) {
    const CEntity *penOwner = pbsc->bsc_penEntity.get();
    if (penOwner == nullptr) continue;
    if (penOwner->IsDestroyed() || !IsBrushEntity(penOwner)) return false;
    rs.rs_bOwnedSectors = true;
  }
  return true;
}

// After a brush entity changed: the brushes near the body are those it recorded, as they were.
bool OwnedBrushesAsTheyWere(const CWorld &wo, const CRestState &rs) {
  size_t iRecorded = 0;
  for (INDEX iBrush : wo.wo_bgBrushGrid.MovingBrushes()) {
    const CBrush *pbr = wo.wo_abrBrushes[(size_t)iBrush].get();
    const CEntity *penOwner = pbr->br_penEntity.get();
    if (penOwner == nullptr) continue;
    if (penOwner->IsDestroyed() || !IsBrushEntity(penOwner)) return false;
    if (iRecorded < rs.rs_aobNear.size() && rs.rs_aobNear[iRecorded].ob_pbr == pbr) {
      const CRestState::COwnedBrush &ob = rs.rs_aobNear[iRecorded++];
      if (!SameBits(penOwner->GetPlacement(), ob.ob_plOwner) ||
          penOwner->GetCollisionFlags() != ob.ob_ulOwnerFlags)
        return false;
      continue;
    }
    if (BrushMayTouch(*pbr, rs.rs_boxWatched)) return false;
  }
  return iRecorded == rs.rs_aobNear.size();
}

// The latest brush entity change the body must look at: those whose brushes could reach its cells, or any
// while brush entities own sectors (a sector's force and contents reach wherever it is).
UQUAD BrushEntityChangeFor(const CSpatialGrid &sg, const CRestState &rs) {
  return rs.rs_bOwnedSectors ? sg.LastBrushEntityChange()
                             : sg.LastBrushEntityChangeNear(rs.rs_aiStampCells, rs.rs_ctStampCells);
}

// After a full step that changed nothing: puts the body to sleep when what it depends on can be watched.
bool FallAsleep(CMovableEntity &en, CWorld &wo, CRestState &rs) {
  if (!SleepAllowed(wo)) return false;
  // No fluid, breathable air at the head, and gravity that is the world's or a sector's own.
  if (en.en_fImmersionFactor != 0.0f) return false;
  if ((wo.GetContentType(en.en_iUpContent).ct_ulFlags & CTF_BREATHABLE) == 0) return false;
  const CBrushSector *pbsc = wo.GetSectorFromPoint(en.en_plPlacement.pl_PositionVector);
  if (pbsc != nullptr && pbsc->bsc_penForce.get() != nullptr) return false;

  FLOATaabbox3D boxWatched = en.GetCollisionBoxAbsolute();
  boxWatched.Expand(PHYSICS_SKIN * 2.0f + ClampDn(en.en_fStepDnHeight, 0.0f) +
                    ClampDn(en.en_fStepUpHeight, 0.0f) + fWatchedMargin);
  rs.rs_boxWatched = boxWatched;
  CSpatialGrid &sg = wo.wo_sgGrid;
  rs.rs_ctStampCells = sg.StampCellsNear(boxWatched, rs.rs_aiStampCells, ctMaxStampCells);
  if (rs.rs_ctStampCells < 0) return false;
  // Nothing around it may have changed while it stepped.
  if (sg.LastChangeIn(rs.rs_aiStampCells, rs.rs_ctStampCells) > rs.rs_ullStampBefore) return false;
  rs.rs_bOwnedSectors = false;
  if (!RecordOwnedBrushes(wo, rs)) return false;
  if (BrushEntityChangeFor(sg, rs) > rs.rs_ullStampBefore) return false;

  rs.rs_ullQuietSince = rs.rs_ullBrushEntitiesQuietSince = rs.rs_ullStampBefore;
  rs.rs_ulBrushGridChanges = wo.wo_bgBrushGrid.Changes();
  rs.rs_ctBrushes = wo.wo_abrBrushes.size();
  rs.rs_ctSectors = wo.wo_absSectors.size();
  rs.rs_pbscAt = pbsc;
  rs.rs_fsWorldGravity = wo.wo_fsGravity;
  rs.rs_ulGravityChanges = wo.wo_ulGravityChanges;
  rs.rs_vGravityDir = en.en_vGravityDir;
  rs.rs_fGravityA = en.en_fGravityA;
  rs.rs_fImmersionFactor = en.en_fImmersionFactor;
  rs.rs_iDnContent = en.en_iDnContent;
  rs.rs_iUpContent = en.en_iUpContent;
  rs.rs_vMovedLastTick = en.en_vMovedLastTick;
  rs.rs_bAsleep = true;
  return true;
}

bool StillAtRest(CMovableEntity &en, CWorld &wo, CRestState &rs) {
  if (!SleepAllowed(wo)) return false;
  CBodyBits bb;
  ReadBody(en, bb);
  if (!(bb == rs.rs_bbBody)) return false;
  if (!SameBits(wo.wo_fsGravity.fs_vDirection, rs.rs_fsWorldGravity.fs_vDirection) ||
      !SameBits(wo.wo_fsGravity.fs_fAcceleration, rs.rs_fsWorldGravity.fs_fAcceleration) ||
      !SameBits(wo.wo_fsGravity.fs_fVelocity, rs.rs_fsWorldGravity.fs_fVelocity) ||
      wo.wo_ulGravityChanges != rs.rs_ulGravityChanges)
    return false;
  if (wo.wo_bgBrushGrid.Changes() != rs.rs_ulBrushGridChanges || wo.wo_abrBrushes.size() != rs.rs_ctBrushes ||
      wo.wo_absSectors.size() != rs.rs_ctSectors)
    return false;
  if (rs.rs_pbscAt != nullptr && rs.rs_pbscAt->bsc_penForce.get() != nullptr) return false;
  // The full step's query brings the grid up to date first; so does this, which also stamps what it files.
  PrepareCollisionCandidates(wo);
  const CSpatialGrid &sg = wo.wo_sgGrid;
  if (sg.LastChangeIn(rs.rs_aiStampCells, rs.rs_ctStampCells) > rs.rs_ullQuietSince) return false;
  if (BrushEntityChangeFor(sg, rs) > rs.rs_ullBrushEntitiesQuietSince) {
    if (rs.rs_bOwnedSectors || !OwnedBrushesAsTheyWere(wo, rs)) return false;
    rs.rs_ullBrushEntitiesQuietSince = sg.Stamp();
  }
  return true;
}

// What the full step writes at rest, in its order: the same values, what the same placement call writes
// (history), the same breath.
void SleepingStep(CMovableEntity &en, const CRestState &rs) {
  en.en_aCurrentRotationAbsolute = en.en_aDesiredRotationRelative;
  en.en_vGravityDir = rs.rs_vGravityDir;
  en.en_fGravityA = rs.rs_fGravityA;
  en.en_fImmersionFactor = rs.rs_fImmersionFactor;
  en.en_iDnContent = rs.rs_iDnContent;
  en.en_iUpContent = rs.rs_iUpContent;
  en.en_vMovedLastTick = rs.rs_vMovedLastTick;
  // SetPlacement_internal of the same placement, but for filing again: the grid holds the body as it is (it
  // was filed with this placement, box and flags, and whatever changes them files it again), and a body
  // asleep has no children to place.
  if (en.en_plpLastPositions != nullptr) en.RecordLastPosition();
  en.UpdateBreath(_pTimer->CurrentTick());
  en.UpdateEnvironmentDamage(_pTimer->CurrentTick());
}

} // namespace

void CMovableEntity::AddToMovers() {
  en_ulFlags &= ~ENF_OFFMOVERS;
  if (en_prsRest != nullptr) {
    en_prsRest->rs_bAsleep = false;
    en_prsRest->rs_ctRetries = 0;
  }
}

bool CMovableEntity::IsResting() const {
  return en_prsRest != nullptr && en_prsRest->rs_bAsleep;
}

void CRestWatch::Look() {
  CMovableEntity &en = rw_en;
  CWorld &wo = *en.en_pwoWorld;
  CRestState *prs = en.en_prsRest.get();
  if (prs == nullptr) {
    if (!MayComeToRest(en, wo)) return;
    en.en_prsRest = std::make_shared<CRestState>();
    prs = en.en_prsRest.get();
  }
  const bool bSteppedThisTick = prs->rs_iLastTick == wo.wo_iTick;
  prs->rs_iLastTick = wo.wo_iTick;
  if (prs->rs_bAsleep) {
    if (!bSteppedThisTick && StillAtRest(en, wo, *prs)) {
      SleepingStep(en, *prs);
      rw_bRested = true;
      return;
    }
    prs->rs_bAsleep = false;
    prs->rs_ctRetries = 0;
  }
  if (bSteppedThisTick || wo.wo_iTick < prs->rs_iWatchAgainTick || !MayComeToRest(en, wo)) return;
  ReadBody(en, prs->rs_bbBody);
  prs->rs_ullStampBefore = wo.wo_sgGrid.Stamp();
  prs->rs_ctEventsBefore = wo.QueuedEventsCount();
  rw_bWatching = true;
}

void CRestWatch::Watched() {
  if (rw_en.IsDestroyed()) return;
  CMovableEntity &en = rw_en;
  CWorld &wo = *en.en_pwoWorld;
  CRestState &rs = *en.en_prsRest;
  // Still moving, or the step sent something (a breath, a touch, a pass, a warning of an edge).
  CBodyBits bbAfter;
  ReadBody(en, bbAfter);
  if (!(bbAfter == rs.rs_bbBody) || wo.QueuedEventsCount() != rs.rs_ctEventsBefore) return;
  if (FallAsleep(en, wo, rs)) {
    rs.rs_ctRetries = 0;
    return;
  }
  rs.rs_iWatchAgainTick =
      wo.wo_iTick + Min(ctFirstRetryTicks << Min(rs.rs_ctRetries, INDEX(5)), ctLastRetryTicks);
  rs.rs_ctRetries++;
}
