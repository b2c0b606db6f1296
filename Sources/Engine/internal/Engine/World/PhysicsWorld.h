#pragma once
// The world as the physics step functions see it, and the seam through which models give entities their
// boxes.
#include <Engine/Math/Placement.h>
#include <Engine/World/BrushGrid.h>
#include <Engine/World/Physics.h>

#include <utility>
#include <vector>

class CWorld;

// Fills an entity's collision boxes (relative to its position); false when it has none. Without an installed
// provider the boxes of the entity's model object are used; an entity with neither gets a small default box.
using CCollisionBoxProvider = bool (*)(const CEntity *pen, std::vector<FLOATaabbox3D> &aboxBoxes);
ENGINE_API void SetCollisionBoxProvider(CCollisionBoxProvider pProvider);
// With a provider any entity's boxes may change without a word.
ENGINE_API bool CollisionBoxProviderInstalled();

// Entities that have a collision box of their own (brush entities collide by their brushes).
ENGINE_API bool EntityHasShape(const CEntity *pen);

class CMovableEntity;
// A brush entity's move of one tick to plNew (position from its velocity): riders are carried, entities in
// the way pushed; when one cannot be moved out of the way the brush stays and gets EBlock.
ENGINE_API void MoveBrushEntity(CMovableEntity &pen, CPlacement3D plNew, const FLOATmatrix3D &mNew,
                                FLOAT fQuantum);
// True when the box overlaps the hull by more than touching.
ENGINE_API bool BoxOverlapsHull(const FLOATaabbox3D &box, const CConvexHull &ch);
// EPass to every field brush entity (InitAsFieldBrush) the mover's box now overlaps that lets it pass, with
// the mover; those that block it stop it in the move as other brushes do.
ENGINE_API void SendFieldPasses(CMovableEntity *pen);

class CBrush;

// Brings the world's grids up to date before a run of collision queries (CWorldCollisionQuery does it).
ENGINE_API void PrepareCollisionCandidates(CWorld &wo);

// The brushes and entity boxes one mover collides with, by its collision flags.
class ENGINE_API CWorldCollisionQuery : public CCollisionQuery {
public:
  const CWorld *wcq_pwo;
  const CEntity *wcq_penMover;
  ULONG wcq_ulFlags;
  std::vector<const CEntity *> wcq_apenIgnored;
  // Where the mover keeps the fixed brushes around it from one move to the next, if it does.
  CBrushGrid::CNeighbourhood *wcq_pnbBrushes = nullptr;

  CWorldCollisionQuery(const CWorld &wo, const CEntity *penMover, ULONG ulFlags);
  ~CWorldCollisionQuery() override;
  CWorldCollisionQuery(const CWorldCollisionQuery &) = delete;
  CWorldCollisionQuery &operator=(const CWorldCollisionQuery &) = delete;
  void SweepBox(const FLOATaabbox3D &box, const FLOAT3D &vMove, CClipHit &hit) const override;
  bool BoxFits(const FLOATaabbox3D &box) const override;
  // Gathers, from now on, as far as the probe reaches beyond the gathered box (when it is finite).
  void ExpectProbe(const FLOAT3D &vProbe) const override;
  // Not onto a body the engine moves by physics (a walker would ride on another's head): brushes and bodies
  // that stand still are steps.
  bool MayStepOnto(const CClipHit &chLand) const override;
  // The brush or entity a box overlaps (its entity in *ppenObstacle), none when it fits.
  const void *FirstObstacle(const FLOATaabbox3D &box, CEntity **ppenObstacle = nullptr) const;
  bool Ignores(const CEntity *pen) const;
  // Whether a brush of this owner (none: the world's own) stands in the way of the moving entity.
  bool BrushBlocks(const CEntity *penOwner) const;
  // The candidates of one gather around the mover, reused by its later sweeps and tests that lie within the
  // gathered box while the grids hold the same (a step's slides, step-up and ground probes gather once). Of
  // them only those that block the mover are kept, with their bounds and boxes, which stay as they are while
  // it moves.
  struct Candidates {
    // Scratch: the brushes' indices the grid gave.
    std::vector<INDEX> ca_aiBrushes;
    std::vector<CEntity *> ca_apen;
    // Beside ca_apen: each entity's absolute collision box and collision flags.
    std::vector<FLOATaabbox3D> ca_aboxEntities;
    std::vector<ULONG> ca_aulEntityFlags;
    std::vector<std::pair<CBrush *, FLOATaabbox3D>> ca_aBlockingBrushes;
    std::vector<std::pair<CEntity *, FLOATaabbox3D>> ca_aBlockingEntities;
    // The brushes to test: ca_aBlockingBrushes, or the fixed brushes the mover's neighbourhood keeps when
    // they are all the blocking ones: those of a wider box, in the same order, which answer the same, as the
    // exact tests filter by the box each sweep or test asks about.
    const std::vector<std::pair<CBrush *, FLOATaabbox3D>> *ca_paBrushes = &ca_aBlockingBrushes;
    const std::vector<std::pair<CBrush *, FLOATaabbox3D>> &BlockingBrushes() const { return *ca_paBrushes; }
    Candidates() = default;
    Candidates(const Candidates &) = delete;
    Candidates &operator=(const Candidates &) = delete;
  };
  // The gathered candidates when they cover the box, else those of a gather for it: ca_apen holds every
  // entity whose box may touch it, in creation order.
  const Candidates &CandidatesNear(const FLOATaabbox3D &box) const { return CandidatesFor(box); }

private:
  mutable Candidates *wcq_pcaCandidates = nullptr;
  mutable FLOATaabbox3D wcq_boxGathered;
  mutable ULONG wcq_ulEntityChanges = 0, wcq_ulBrushChanges = 0;
  mutable size_t wcq_ctBrushes = 0;
  mutable bool wcq_bGathered = false;
  mutable FLOAT3D wcq_vProbe;
  mutable bool wcq_bProbeExpected = false;
  // The probe as the gathered box's lanes grow by it: min0 min1 min2 (0), then (0) max0 max1 max2.
  mutable FLOAT wcq_afProbeLanes[8] = {};
  const Candidates &CandidatesFor(const FLOATaabbox3D &box) const;
  // Whether the last gather answers for the box: CandidatesFor without its call. StillGathered: whether it
  // answers for boxes within its box.
  bool GatheredFor(const FLOATaabbox3D &box) const;
  bool StillGathered() const;
  const Candidates &Gather(const FLOATaabbox3D &box) const;
  // The gather for boxGather (the box asked about grown; bGatherFull: not empty), bGathered: whether it
  // answers for the boxes within it later.
  const Candidates &GatherIn(const FLOATaabbox3D &boxGather, bool bGatherFull, bool bGathered) const;
};
