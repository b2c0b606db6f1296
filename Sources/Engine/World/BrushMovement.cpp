#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/World.h>

#include <algorithm>

bool BoxOverlapsHull(const FLOATaabbox3D &box, const CConvexHull &ch) {
  FLOATaabbox3D boxIn = box;
  boxIn.Expand(-PHYSICS_SKIN * 0.5f);
  if (!ch.ch_boxBounds.HasContactWith(boxIn)) return false;
  const FLOAT3D vHalf = boxIn.Size() * 0.5f;
  for (const FLOATplane3D &pl : ch.ch_aplPlanes) {
    const FLOAT3D &n = pl.Normal();
    const FLOAT fReach = Abs(n(1)) * vHalf(1) + Abs(n(2)) * vHalf(2) + Abs(n(3)) * vHalf(3);
    if (pl.PointDistance(boxIn.Center()) >= fReach) return false;
  }
  return true;
}

namespace {

struct CarriedMove {
  CEntityPointer cm_pen;
  FLOAT3D cm_vNewPosition;
};

std::vector<CBrush *> BrushesOf(CWorld &wo, const CEntity *pen) {
  std::vector<CBrush *> apbr;
  // The brush grid knows the brushes that move with entities, in the world's order.
  if (wo.wo_bgBrushGrid.Count() == (INDEX)wo.wo_abrBrushes.size()) {
    for (INDEX iBrush : wo.wo_bgBrushGrid.MovingBrushes()) {
      CBrush *pbr = wo.wo_abrBrushes[(size_t)iBrush].get();
      if (pbr->br_penEntity.get() == pen) apbr.push_back(pbr);
    }
    return apbr;
  }
  for (auto &pbr : wo.wo_abrBrushes) {
    if (pbr->br_penEntity.get() == pen) apbr.push_back(pbr.get());
  }
  return apbr;
}

bool OverlapsAny(const FLOATaabbox3D &box, const std::vector<CBrush *> &apbr) {
  return std::any_of(apbr.begin(), apbr.end(),
                     [&](CBrush *pbr) { return BoxOverlapsHull(box, pbr->br_chWorld); });
}

// How far along vUp the box must rise to stand clear of the hull by the skin: 0 when it is clear already, -1
// when no rise clears it (the hull has no face toward vUp).
FLOAT RiseOutOf(const FLOATaabbox3D &box, const CConvexHull &ch, const FLOAT3D &vUp) {
  if (!BoxOverlapsHull(box, ch)) return 0.0f;
  const FLOAT3D vHalf = box.Size() * 0.5f;
  FLOAT fRise = -1.0f;
  for (const FLOATplane3D &pl : ch.ch_aplPlanes) {
    const FLOAT3D &n = pl.Normal();
    const FLOAT fToward = n % vUp;
    if (fToward <= 0.0f) continue;
    const FLOAT fReach = Abs(n(1)) * vHalf(1) + Abs(n(2)) * vHalf(2) + Abs(n(3)) * vHalf(3);
    const FLOAT fNeeded = Max((fReach + PHYSICS_SKIN - pl.PointDistance(box.Center())) / fToward, 0.0f);
    if (fRise < 0.0f || fNeeded < fRise) fRise = fNeeded;
  }
  return fRise;
}

// Children follow their parent by themselves; carrying or pushing them as well would move them twice.
bool IsDescendantOf(const CEntity *pen, const CEntity *penAncestor) {
  for (const CEntity *penUp = pen->GetParent(); penUp != nullptr; penUp = penUp->GetParent()) {
    if (penUp == penAncestor) return true;
  }
  return false;
}

} // namespace

void MoveBrushEntity(CMovableEntity &pen, CPlacement3D plNew, const FLOATmatrix3D &mNew, FLOAT fQuantum) {
  CWorld &wo = *pen.GetWorld();
  pen.en_vCurrentTranslationAbsolute = pen.en_mRotation * pen.en_vDesiredTranslationRelative;
  plNew.pl_PositionVector += pen.en_vCurrentTranslationAbsolute * fQuantum;
  if (plNew == pen.en_plPlacement) {
    pen.en_vMovedLastTick = FLOAT3D();
    return;
  }
  const CPlacement3D plOld = pen.en_plPlacement;
  const FLOATmatrix3D mOld = pen.en_mRotation;
  const std::vector<CBrush *> apbr = BrushesOf(wo, &pen);

  // Who rides on the brush (movers only, which are the world's entities in its order), and who stands in
  // the way of its new place.
  std::vector<CEntityPointer> apenRiders, apenInWay;
  // What stands on it is told first, the cheapest test, since most of a world's movers stand elsewhere.
  for (CMovableEntity *penMovable : wo.Movers()) {
    if (penMovable->en_penReference.get() != &pen || penMovable == &pen) continue;
    if (!EntityHasShape(penMovable) || IsDescendantOf(penMovable, &pen)) continue;
    apenRiders.emplace_back(penMovable);
  }
  pen.en_vNextPosition = plNew.pl_PositionVector;
  pen.en_mNextRotation = mNew;
  pen.SetPlacement_internal(plNew, mNew, TRUE);
  FLOATaabbox3D boxBrushes;
  for (CBrush *pbr : apbr) {
    pbr->UpdatePlacement();
    boxBrushes |= pbr->br_chWorld.ch_boxBounds;
  }
  // What may overlap the brushes has a collision box touching their bounds: the grid files those boxes as
  // they are, in creation order (the world's order), unless a provider gives the boxes.
  static thread_local std::vector<CEntity *> apenNear;
  const std::vector<CEntity *> *papenOthers = &wo.wo_apenEntities;
  if (wo.wo_bAcceleratedQueries && !CollisionBoxProviderInstalled()) {
    wo.wo_sgGrid.RefreshBoxes();
    wo.wo_sgGrid.FindCandidates(boxBrushes, apenNear);
    papenOthers = &apenNear;
  }
  for (CEntity *penOther : *papenOthers) {
    if (penOther == &pen || !EntityHasShape(penOther) || IsDescendantOf(penOther, &pen)) continue;
    if (!CollisionBlocks(pen.GetCollisionFlags(), penOther->GetCollisionFlags())) continue;
    if (std::find(apenRiders.begin(), apenRiders.end(), penOther) != apenRiders.end()) continue;
    if (OverlapsAny(penOther->GetCollisionBoxAbsolute(), apbr)) apenInWay.emplace_back(penOther);
  }

  // Every carried or pushed entity must find room, else the brush stays put.
  std::vector<CarriedMove> acm;
  // A rider (vUp not zero) whose box the brush's turn tilts into is raised along vUp by as much as that
  // takes, up to half its height: its box does not turn with the brush, so a rocking deck would otherwise be
  // blocked by whatever stands on it.
  auto plan = [&](CEntity *penOther, const FLOAT3D &vWanted, const FLOAT3D &vUp) -> bool {
    CWorldCollisionQuery cq(wo, penOther, penOther->GetCollisionFlags());
    cq.wcq_apenIgnored.push_back(&pen);
    std::vector<CClipHit> achHits;
    const FLOATaabbox3D boxRel = penOther->GetCollisionBoxRelative(penOther->en_iCollisionBox);
    const FLOAT3D vFrom = penOther->GetPlacement().pl_PositionVector;
    FLOAT3D vTo = SlideMove(boxRel, vFrom, vWanted, cq, achHits);
    if (vUp != FLOAT3D() && OverlapsAny(boxRel + vTo, apbr)) {
      FLOAT fRise = 0.0f;
      for (CBrush *pbr : apbr) {
        const FLOAT fBrush = RiseOutOf(boxRel + vTo, pbr->br_chWorld, vUp);
        fRise = fBrush < 0.0f ? boxRel.Size()(2) : Max(fRise, fBrush);
      }
      if (fRise <= boxRel.Size()(2) * 0.5f) vTo = SlideMove(boxRel, vTo, vUp * fRise, cq, achHits);
    }
    acm.push_back(CarriedMove{CEntityPointer(penOther), vTo});
    if (!OverlapsAny(boxRel + vTo, apbr)) return true;
    EBlock eBlock;
    eBlock.penOther = penOther;
    FLOAT3D vNormal = vWanted;
    vNormal.SafeNormalize();
    eBlock.plCollision = FLOATplane3D(-vNormal, vTo);
    pen.SendEvent(eBlock);
    return false;
  };
  bool bBlocked = false;
  for (CEntityPointer &penRider : apenRiders) {
    // A rider keeps its place in the brush's frame.
    const FLOAT3D vOld = penRider->GetPlacement().pl_PositionVector;
    const FLOAT3D vNew = plNew.pl_PositionVector + mNew * (!mOld * (vOld - plOld.pl_PositionVector));
    const CMovableEntity &enRider = static_cast<const CMovableEntity &>(*penRider);
    FLOAT3D vUp = -enRider.en_vGravityDir;
    if (vUp.Length() < 0.5f) vUp = FLOAT3D(0.0f, 1.0f, 0.0f);
    vUp.SafeNormalize();
    if (!plan(penRider.get(), vNew - vOld, vUp)) bBlocked = true;
  }
  for (CEntityPointer &penPushed : apenInWay) {
    // Pushed as the brush's point where it stands moves (so a turning brush sweeps it along), and a little
    // more, so that it ends clear of the brush.
    const FLOAT3D vAt = penPushed->GetPlacement().pl_PositionVector;
    FLOAT3D vPush = plNew.pl_PositionVector + mNew * (!mOld * (vAt - plOld.pl_PositionVector)) - vAt;
    FLOAT3D vDir = vPush;
    vDir.SafeNormalize();
    if (!plan(penPushed.get(), vPush + vDir * PHYSICS_SKIN, FLOAT3D())) bBlocked = true;
  }
  if (bBlocked) {
    pen.SetPlacement_internal(plOld, mOld, TRUE);
    for (CBrush *pbr : apbr)
      pbr->UpdatePlacement();
    pen.en_vMovedLastTick = FLOAT3D();
    return;
  }
  pen.en_vMovedLastTick = plNew.pl_PositionVector - plOld.pl_PositionVector;
  for (CarriedMove &cm : acm) {
    CPlacement3D pl = cm.cm_pen->GetPlacement();
    pl.pl_PositionVector = cm.cm_vNewPosition;
    cm.cm_pen->SetPlacement_internal(pl, cm.cm_pen->GetRotationMatrix(), TRUE);
  }
}
