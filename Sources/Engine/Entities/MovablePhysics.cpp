#include <Engine/Entities/MovableEntity.h>
#include <Engine/Entities/MovableRest.h>
#include <Engine/Entities/PhysicsEvents.h>
#include <Engine/Models/ModelObject.h>
#include <Engine/World/BoxLanes.h>
#include <Engine/World/Damage.h>
#include <Engine/World/PhysicsWorld.h>
#include <Engine/World/Timer.h>
#include <Engine/World/World.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Physics flags that put an entity under gravity.
constexpr ULONG ulGravityFlags = EPF_TRANSLATEDBYGRAVITY;

// The part [t0, t1] of the segment a..b inside a convex hull; false when none.
bool ClipSegment(const CConvexHull &ch, const FLOAT3D &a, const FLOAT3D &b, FLOAT &t0, FLOAT &t1) {
  t0 = 0.0f;
  t1 = 1.0f;
  for (const FLOATplane3D &pl : ch.ch_aplPlanes) {
    const FLOAT d0 = pl.PointDistance(a), d1 = pl.PointDistance(b);
    if (d0 > 0.0f && d1 > 0.0f) return false;
    if (d0 <= 0.0f && d1 <= 0.0f) continue;
    const FLOAT t = d0 / (d0 - d1);
    if (d0 > 0.0f)
      t0 = Max(t0, t);
    else
      t1 = Min(t1, t);
  }
  return t0 < t1;
}

// Fraction of the vertical line through the box that lies in a fluid, and the densest fluid met.
FLOAT Immersion(const CWorld &wo, const FLOATaabbox3D &box, const CContentType *&pctFluid) {
  const FLOAT3D vCenter = box.Center();
  const FLOAT3D a(vCenter(1), box.Min()(2), vCenter(3)), b(vCenter(1), box.Max()(2), vCenter(3));
  FLOAT fIn = 0.0f;
  pctFluid = nullptr;
  for (const auto &pbsc : wo.wo_absSectors) {
    const CContentType &ct = wo.GetContentType(pbsc->bsc_iContentType);
    if (ct.ct_fDensity <= 0.0f) continue;
    pbsc->UpdatePlacement();
    FLOAT t0, t1;
    if (!ClipSegment(pbsc->bsc_chWorld, a, b, t0, t1)) continue;
    fIn = Max(fIn, t1 - t0);
    if (pctFluid == nullptr || ct.ct_fDensity > pctFluid->ct_fDensity) pctFluid = &ct;
  }
  return Clamp(fIn, 0.0f, 1.0f);
}

INDEX ContentAt(const CWorld &wo, const FLOAT3D &v) {
  const CBrushSector *pbsc = wo.GetSectorFromPoint(v);
  return pbsc != nullptr ? pbsc->bsc_iContentType : 0;
}

void SendTouches(CMovableEntity *pen, const std::vector<CClipHit> &achHits) {
  for (const CClipHit &ch : achHits) {
    if (ch.ch_penHit == nullptr) continue;
    ETouch eMover;
    eMover.penOther = ch.ch_penHit;
    eMover.plCollision = ch.ch_plPlane;
    eMover.bThisMoved = TRUE;
    pen->SendEvent(eMover);
    ETouch eOther;
    eOther.penOther = pen;
    eOther.plCollision = ch.ch_plPlane;
    ch.ch_penHit->SendEvent(eOther);
  }
}

// The earliest fraction of the move from a to b at which the box (relative to the position) touches boxOther,
// touching as HasContactWith counts it; false when it never does.
bool FirstContact(const FLOATaabbox3D &boxRelative, const FLOAT3D &a, const FLOAT3D &b,
                  const FLOATaabbox3D &boxOther, FLOAT &fFirst) {
  if (boxRelative.IsEmpty() || boxOther.IsEmpty()) return false;
  FLOAT t0 = 0.0f, t1 = 1.0f;
  for (int i = 0; i < 3; i++) {
    // The position's coordinate must lie in [fLow, fHigh].
    const FLOAT fLow = boxOther.minvect.vector[i] - boxRelative.maxvect.vector[i];
    const FLOAT fHigh = boxOther.maxvect.vector[i] - boxRelative.minvect.vector[i];
    const FLOAT fFrom = a.vector[i], fMove = b.vector[i] - a.vector[i];
    if (fMove == 0.0f) {
      if (fFrom < fLow || fFrom > fHigh) return false;
      continue;
    }
    FLOAT tLow = (fLow - fFrom) / fMove, tHigh = (fHigh - fFrom) / fMove;
    if (tLow > tHigh) std::swap(tLow, tHigh);
    t0 = Max(t0, tLow);
    t1 = Min(t1, tHigh);
    if (t0 > t1) return false;
  }
  fFirst = t0;
  return true;
}

// How far along the path (whole segments counted as 1 each) the box first touches boxOther; false when never.
bool FirstContactOnPath(const FLOATaabbox3D &boxRelative, const std::vector<FLOAT3D> &avPath,
                        const FLOATaabbox3D &boxOther, FLOAT &fAlong) {
  for (size_t i = 1; i < avPath.size(); i++) {
    FLOAT t;
    if (FirstContact(boxRelative, avPath[i - 1], avPath[i], boxOther, t)) {
      fAlong = FLOAT(i - 1) + t;
      return true;
    }
  }
  return false;
}

// EPass to both sides for every entity that lets the mover pass and that its box met on the way: those its
// box overlaps where the move ended, and those it met only in passing (a fast body crossing a thin one). Each
// gets one pass a move, in the order the path met them; what the box overlapped when the move started and
// left on the way had its pass at the end of the move before. The candidates are those the move gathered when
// they still cover the path.
[[gnu::noinline]] void SendPasses(CMovableEntity *pen, const CWorldCollisionQuery &cq,
                                  const FLOATaabbox3D &boxRelative, const std::vector<FLOAT3D> &avPath) {
  const FLOATaabbox3D box = pen->GetCollisionBoxAbsolute();
  // The box over the whole path: the path's corners' bounds grown by the box.
  FLOATaabbox3D boxPath = box;
  if (!avPath.empty() && !boxRelative.IsEmpty()) {
    FLOAT3D vMin = avPath.front(), vMax = avPath.front();
    for (const FLOAT3D &v : avPath) {
      for (int i = 0; i < 3; i++) {
        vMin.vector[i] = Min(vMin.vector[i], v.vector[i]);
        vMax.vector[i] = Max(vMax.vector[i], v.vector[i]);
      }
    }
    boxPath |= FLOATaabbox3D(vMin + boxRelative.minvect, vMax + boxRelative.maxvect);
  }
  const FLOATaabbox3D boxStart = avPath.empty() ? box : boxRelative + avPath.front();
  PrepareCollisionCandidates(*pen->GetWorld());
  const ULONG ulFlags = pen->GetCollisionFlags();
  const CWorldCollisionQuery::Candidates &ca = cq.CandidatesNear(boxPath);
  struct CPass {
    CEntity *pa_pen;
    FLOATaabbox3D pa_box;
    FLOAT pa_fAlong;
  };
  static thread_local std::vector<CPass> apaPasses;
  apaPasses.clear();
  bool bMissedAtEnd = false;
  for (size_t i = 0; i < ca.ca_apen.size(); i++) {
    CEntity *penOther = ca.ca_apen[i];
    // The flags as the gather found them first: few entities let anything pass.
    if (penOther == pen || !CollisionPasses(ulFlags, ca.ca_aulEntityFlags[i])) continue;
    if (!EntityHasShape(penOther)) continue;
    // The boxes are as gathered before the move, except those of the children it has just carried.
    const FLOATaabbox3D boxOther =
        penOther->GetParent() != nullptr ? penOther->GetCollisionBoxAbsolute() : ca.ca_aboxEntities[i];
    if (boxOther.HasContactWith(box)) {
      apaPasses.push_back({penOther, boxOther, 0.0f});
      continue;
    }
    FLOAT fAlong;
    if (boxOther.HasContactWith(boxStart) || !FirstContactOnPath(boxRelative, avPath, boxOther, fAlong))
      continue;
    apaPasses.push_back({penOther, boxOther, fAlong});
    bMissedAtEnd = true;
  }
  // Only passes met in passing change the order from that of the gather.
  if (bMissedAtEnd) {
    const FLOAT fEnd = FLOAT(avPath.size());
    for (CPass &pa : apaPasses) {
      if (pa.pa_box.HasContactWith(box) && !FirstContactOnPath(boxRelative, avPath, pa.pa_box, pa.pa_fAlong))
        pa.pa_fAlong = fEnd;
    }
    std::stable_sort(apaPasses.begin(), apaPasses.end(),
                     [](const CPass &a, const CPass &b) { return a.pa_fAlong < b.pa_fAlong; });
  }
  for (const CPass &pa : apaPasses) {
    EPass eMover;
    eMover.penOther = pa.pa_pen;
    eMover.bThisMoved = TRUE;
    pen->SendEvent(eMover);
    EPass eOther;
    eOther.penOther = pen;
    pa.pa_pen->SendEvent(eOther);
  }
}

// Whether a mover of these flags may pass an entity of the world. With accelerated queries the candidates'
// flags are those the grid filed, and the grid knows every class they let pass; a mover that lets nothing
// pass passes only entities that let one of its classes pass.
bool MayPassAny(const CWorld &wo, ULONG ulFlags) {
  return !wo.wo_bAcceleratedQueries || ((ulFlags >> ECF_PASS_SHIFT) & ECF_IS_MASK) != 0 ||
         (wo.wo_sgGrid.PassedClasses() & ulFlags & ECF_IS_MASK) != 0;
}

// Whether SendFieldPasses may find a field: only brushes of entities can be fields, and a brush grid that
// files every brush lists those apart.
bool MayHaveFields(const CWorld &wo) {
  return !wo.wo_bAcceleratedQueries || wo.wo_bgBrushGrid.Count() != (INDEX)wo.wo_abrBrushes.size() ||
         !wo.wo_bgBrushGrid.MovingBrushes().empty();
}

} // namespace

FLOAT3D CMovableEntity::GetCurrentTranslationRelative() const {
  return !en_mRotation * en_vCurrentTranslationAbsolute;
}

void CMovableEntity::ForceFullStop() {
  en_vDesiredTranslationRelative = FLOAT3D();
  en_aDesiredRotationRelative = ANGLE3D();
  en_vCurrentTranslationAbsolute = FLOAT3D();
  en_aCurrentRotationAbsolute = ANGLE3D();
}

void CMovableEntity::ForceStopTranslation() {
  en_vDesiredTranslationRelative = FLOAT3D();
  en_vCurrentTranslationAbsolute = FLOAT3D();
}

void CMovableEntity::GiveImpulseTranslationAbsolute(const FLOAT3D &vImpulse) {
  en_vCurrentTranslationAbsolute += vImpulse;
  en_bOnGround = false;
}

void CMovableEntity::GiveImpulseTranslationRelative(const FLOAT3D &vImpulse) {
  GiveImpulseTranslationAbsolute(en_mRotation * vImpulse);
}

void CMovableEntity::LaunchAsFreeProjectile(const FLOAT3D &vSpeedRelative, CMovableEntity *penLauncher) {
  en_bFreeFlight = true;
  en_penLauncher = penLauncher;
  en_vDesiredTranslationRelative = FLOAT3D();
  en_vCurrentTranslationAbsolute = en_mRotation * vSpeedRelative;
  en_bOnGround = false;
  if (en_pwoWorld != nullptr && !en_pwoWorld->wo_astrLogThrowClasses.empty())
    en_pwoWorld->LogThrow(*this, penLauncher, vSpeedRelative.Length());
}

void CMovableEntity::LaunchAsPropelledProjectile(const FLOAT3D &vSpeedRelative, CMovableEntity *penLauncher) {
  en_bFreeFlight = false;
  en_penLauncher = penLauncher;
  en_vDesiredTranslationRelative = vSpeedRelative;
  en_vCurrentTranslationAbsolute = en_mRotation * vSpeedRelative;
}

void CMovableEntity::FakeJump(const FLOAT3D &vOrgSpeed, const FLOAT3D &vDirection, FLOAT fStrength,
                              FLOAT fParallelMultiplier, FLOAT fNormalMultiplier, FLOAT fMaxExitSpeed,
                              TIME tmControl) {
  FLOAT3D vDir = vDirection;
  vDir.SafeNormalize();
  const FLOAT3D vAlong = vDir * (vOrgSpeed % vDir);
  const FLOAT3D vAcross = vOrgSpeed - vAlong;
  FLOAT3D vExit = vAcross * fParallelMultiplier + vAlong * fNormalMultiplier;
  if (vExit.Length() > fMaxExitSpeed) vExit = vExit.SafeNormalize() * fMaxExitSpeed;
  en_vCurrentTranslationAbsolute = vExit + vDir * fStrength;
  en_bOnGround = false;
  en_penReference = nullptr;
  en_pbpoStandOn = nullptr;
  en_tmJumped = _pTimer->CurrentTick();
  en_tmFakeJumpControlUntil = _pTimer->CurrentTick() + tmControl;
}

ANGLE CMovableEntity::GetRelativeHeading(const FLOAT3D &vDirection) const {
  const FLOAT3D vLocal = !en_mRotation * vDirection;
  // Forward is -z, heading positive turns left (toward -x).
  return AngleRad(std::atan2(-vLocal(1), -vLocal(3)));
}

ANGLE CMovableEntity::GetRelativePitch(const FLOAT3D &vDirection) const {
  const FLOAT3D vLocal = !en_mRotation * vDirection;
  return AngleRad(std::atan2(vLocal(2), std::hypot(vLocal(1), vLocal(3))));
}

FLOAT3D CMovableEntity::GetHeadingDirection(ANGLE aAngle) const {
  ANGLE3D a(en_plPlacement.pl_OrientationAngle(1) + aAngle, 0.0f, 0.0f);
  FLOAT3D v;
  AnglesToDirectionVector(a, v);
  return v;
}

FLOAT3D CMovableEntity::GetPitchDirection(ANGLE aAngle) const {
  FLOAT3D v;
  AnglesToDirectionVector(ANGLE3D(0.0f, aAngle, 0.0f), v);
  return en_mRotation * v;
}

BOOL CMovableEntity::CheckForCollisionNow(INDEX iBox, CEntity **ppenObstacle) {
  if (en_pwoWorld == nullptr) return FALSE;
  CWorldCollisionQuery cq(*en_pwoWorld, this, GetCollisionFlags());
  const FLOATaabbox3D box = GetCollisionBoxRelative(iBox) + en_plPlacement.pl_PositionVector;
  return cq.FirstObstacle(box, ppenObstacle) != nullptr;
}

// A skeletal model's instance shows the box the entity has.
static void TakeCollisionBox(CMovableEntity &en, INDEX iBox) {
  en.en_iCollisionBox = iBox;
  en.en_iWantedCollisionBox = -1;
  if (en.en_pmiModelInstance != nullptr) en.en_pmiModelInstance->mi_iCurrentBBox = iBox;
  if (en.GetWorld() != nullptr) en.GetWorld()->wo_sgGrid.Update(&en);
}

BOOL CMovableEntity::ChangeCollisionBoxIndexNow(INDEX iBox) {
  if (iBox < 0 || iBox >= GetCollisionBoxesCount()) return FALSE;
  if (CheckForCollisionNow(iBox)) return FALSE;
  TakeCollisionBox(*this, iBox);
  return TRUE;
}

void CMovableEntity::ChangeCollisionBoxIndexWhenPossible(INDEX iBox) {
  if (!ChangeCollisionBoxIndexNow(iBox)) en_iWantedCollisionBox = iBox;
}

void CMovableEntity::ForceCollisionBoxIndexChange(INDEX iBox) {
  if (iBox < 0 || iBox >= GetCollisionBoxesCount()) return;
  TakeCollisionBox(*this, iBox);
}

namespace {

// The angles' bits equal, compared angle by angle: the angles have mostly just been written one by one, and a
// wider read of them would stall.
bool SameBits(const ANGLE3D &a, const ANGLE3D &b) {
  bool bSame = true;
  for (int i = 0; i < 3; i++) {
    ULONG ulA, ulB;
    std::memcpy(&ulA, &a.vector[i], sizeof(ulA));
    std::memcpy(&ulB, &b.vector[i], sizeof(ulB));
    bSame &= ulA == ulB;
  }
  return bSame;
}

} // namespace

const FLOATmatrix3D &CMovableEntity::CRotationMemo::Of(const ANGLE3D &a) {
  if (!rm_bValid || !SameBits(rm_a, a)) {
    for (int i = 0; i < 3; i++)
      std::memcpy(&rm_a.vector[i], &a.vector[i], sizeof(FLOAT));
    MakeRotationMatrix(rm_m, a, rm_hs);
    rm_bValid = true;
  }
  return rm_m;
}

const FLOATmatrix3D &CMovableEntity::CRotationMemo::Turn(ANGLE3D &a, const CRotationMemo &rmStep) {
  const HeadingTurn ht = TurnHeading(a, rm_m, rm_hs, rmStep.rm_m, rmStep.rm_hs);
  if (ht == HT_MATRIX) [[likely]] {
    for (int i = 0; i < 3; i++)
      std::memcpy(&rm_a.vector[i], &a.vector[i], sizeof(FLOAT));
    return rm_m;
  }
  return TurnByProduct(a, rmStep, ht);
}

const FLOATmatrix3D &CMovableEntity::CRotationMemo::TurnByProduct(ANGLE3D &a, const CRotationMemo &rmStep,
                                                                  HeadingTurn ht) {
  if (ht == HT_NONE) DecomposeRotationMatrixNoSnap(a, rm_m * rmStep.rm_m);
  return Of(a);
}

void CMovableEntity::MoveByPhysics() {
  CWorld *pwo = en_pwoWorld;
  if (pwo == nullptr) return;
  // A body at rest sleeps through the step while nothing it depends on changes (Entities/MovableRest.cpp).
  const CRestWatch rwRest(*this);
  if (rwRest.Rests()) return;
  const FLOAT fQuantum = CTimer::TickQuantum;
  const TIME tmNow = _pTimer->CurrentTick();
  if (en_iWantedCollisionBox >= 0) ChangeCollisionBoxIndexNow(en_iWantedCollisionBox);

  // Rotation: the desired rotation is taken at once, in the entity's own axes.
  en_aCurrentRotationAbsolute = en_aDesiredRotationRelative;
  CPlacement3D plNew = en_plPlacement;
  const bool bBrush = en_RenderType == RT_BRUSH || en_RenderType == RT_FIELDBRUSH;
  // Not copied: the matrix has mostly just been made, and only the move reads it before it is remembered.
  const FLOATmatrix3D *pmNew;
  if (bBrush && en_aDesiredRotationRelative != ANGLE3D()) {
    // A brush entity turns its placement's angles themselves (heading, pitch, banking), so that a steered
    // turn ends exactly on the angles it steers to, also when several turn at once.
    ANGLE3D &a = plNew.pl_OrientationAngle;
    a += en_aDesiredRotationRelative * fQuantum;
    for (INDEX i = 1; i <= 3; i++) {
      if (a(i) > 360.0f) a(i) -= 360.0f;
      if (a(i) < -360.0f) a(i) += 360.0f;
    }
    pmNew = &en_rmOrientation.Of(a);
  } else if (en_aDesiredRotationRelative != ANGLE3D()) {
    // As CPlacement3D::Rotate_Airplane turns, with the matrices remembered.
    en_rmStep.Of(en_aDesiredRotationRelative * fQuantum);
    en_rmOrientation.Of(plNew.pl_OrientationAngle);
    pmNew = &en_rmOrientation.Turn(plNew.pl_OrientationAngle, en_rmStep);
  } else {
    pmNew = &en_rmOrientation.Of(plNew.pl_OrientationAngle);
  }
  const FLOATmatrix3D &mNew = *pmNew;

  // A child is carried by its parent (SetPlacement_internal moves it): its own physics does not move it, but
  // it still learns what it is in.
  if (en_penParent != nullptr) {
    const FLOATaabbox3D boxNow = GetCollisionBoxAbsolute();
    en_iDnContent =
        ContentAt(*pwo, FLOAT3D(boxNow.Center()(1), boxNow.Min()(2) + PHYSICS_SKIN, boxNow.Center()(3)));
    en_iUpContent =
        ContentAt(*pwo, FLOAT3D(boxNow.Center()(1), boxNow.Max()(2) - PHYSICS_SKIN, boxNow.Center()(3)));
    return;
  }

  // Brush entities, fields too, move by their velocity and carry or push what they meet (MoveBrushEntity).
  if (bBrush) {
    MoveBrushEntity(*this, plNew, FLOATmatrix3D(mNew), fQuantum);
    return;
  }

  // Environment: gravity from the sector's force, contents and immersion.
  const FLOATaabbox3D boxRelative = GetCollisionBoxRelative(en_iCollisionBox);
#if defined(__SSE2__)
  // boxRelative + the position, and the body's box, in lanes (BoxLanes.h): the box comes straight from the
  // call.
  const __m128 vRelativeMin = PointLanes(boxRelative.minvect), vRelativeMax = PointLanes(boxRelative.maxvect);
  FLOATaabbox3D boxNow;
  if (EmptyLanes(vRelativeMin, vRelativeMax)) {
    StoreBoxLanes(boxNow, vRelativeMin, vRelativeMax);
  } else {
    const __m128 vPosition = PointLanes(en_plPlacement.pl_PositionVector);
    StoreBoxLanes(boxNow, _mm_add_ps(vRelativeMin, vPosition), _mm_add_ps(vRelativeMax, vPosition));
  }
#else
  const FLOATaabbox3D boxNow = boxRelative + en_plPlacement.pl_PositionVector;
#endif
  CForceStrength fsGravity;
  const CContentType *pctFluid = nullptr;
  bool bSwimming = false;
  if (pwo->wo_absSectors.empty()) {
    // No sector: the world's gravity, no fluid (so no swimming), and content 0 at the feet and the head, as
    // the general path finds them.
    fsGravity = pwo->wo_fsGravity;
    en_vGravityDir = fsGravity.fs_vDirection;
    en_fGravityA = fsGravity.fs_fAcceleration;
    en_fImmersionFactor = 0.0f;
    en_iDnContent = en_iUpContent = 0;
  } else {
    CForceStrength fsField;
    pwo->GetForce(en_plPlacement.pl_PositionVector, fsGravity, fsField);
    en_vGravityDir = fsGravity.fs_vDirection;
    en_fGravityA = fsGravity.fs_fAcceleration;
    en_fImmersionFactor = Immersion(*pwo, boxNow, pctFluid);
    en_iDnContent =
        ContentAt(*pwo, FLOAT3D(boxNow.Center()(1), boxNow.Min()(2) + PHYSICS_SKIN, boxNow.Center()(3)));
    en_iUpContent =
        ContentAt(*pwo, FLOAT3D(boxNow.Center()(1), boxNow.Max()(2) - PHYSICS_SKIN, boxNow.Center()(3)));
    bSwimming =
        (pwo->GetContentType(en_iDnContent).ct_ulFlags & CTF_SWIMMABLE) != 0 && en_fImmersionFactor >= 0.5f;
  }

  CMoveParams mp;
  mp.mp_vDesired = en_mRotation * en_vDesiredTranslationRelative;
  mp.mp_fAcceleration = en_fAcceleration;
  mp.mp_fDeceleration = en_fDeceleration;
  mp.mp_fStepUp = en_fStepUpHeight;
  mp.mp_fStepDown = en_fStepDnHeight;
  mp.mp_fBounce = en_fBounceDampNormal;
  mp.mp_fBounceParallel = en_fBounceDampParallel;
  mp.mp_bFree = en_bFreeFlight || tmNow < en_tmFakeJumpControlUntil;
  mp.mp_bMustNotFall = (en_ulPhysicsFlags & EPF_STAYONEDGES) != 0;
  if ((en_ulPhysicsFlags & ulGravityFlags) != 0) {
    // Buoyancy takes off the weight of the fluid pushed aside.
    FLOAT fWeight = 1.0f;
    if (pctFluid != nullptr && en_fDensity > 0.0f) {
      fWeight = 1.0f - en_fImmersionFactor * pctFluid->ct_fDensity / en_fDensity;
    }
    mp.mp_vGravity = en_vGravityDir * (en_fGravityA * fWeight);
    mp.mp_fGravitySpeed = fsGravity.fs_fVelocity;
  }
  mp.mp_bWalker = !bSwimming;
  // Ground steeper than its surface's jump slope takes no jump.
  if (en_bOnGround && en_pbpoStandOn != nullptr) {
    const FLOAT fSlopeCos = -(en_vReferencePlane % en_vGravityDir);
    mp.mp_bMayJump = fSlopeCos >= pwo->GetSurfaceType(en_pbpoStandOn->bpo_iSurfaceType).st_fJumpSlopeCos;
  }
  if (pctFluid != nullptr) mp.mp_fFluidFriction = pctFluid->ct_fFluidFriction * en_fImmersionFactor;

  CPhysicsBody pb;
  pb.pb_vPosition = en_plPlacement.pl_PositionVector;
  pb.pb_vVelocity = en_vCurrentTranslationAbsolute;
#if defined(__SSE2__)
  StoreBoxLanes(pb.pb_boxCollision, vRelativeMin, vRelativeMax);
#else
  pb.pb_boxCollision = boxRelative;
#endif
  pb.pb_bOnGround = en_bOnGround;
  CWorldCollisionQuery cq(*pwo, this, GetCollisionFlags());
  if (en_penLauncher.get() != nullptr) cq.wcq_apenIgnored.push_back(en_penLauncher.get());
  cq.wcq_pnbBrushes = &en_nbBrushes;
  // The result is kept from one move to the next with its lists' storage (the step starts it afresh); a move
  // made while another has it, from a damage handler, makes its own.
  static thread_local CMoveResult mrKept;
  static thread_local bool bKeptTaken = false;
  struct CTaken {
    bool &ta_bTaken;
    const bool ta_bMine;
    explicit CTaken(bool &bTaken) : ta_bTaken(bTaken), ta_bMine(!bTaken) { bTaken = true; }
    void Release() const {
      if (ta_bMine) ta_bTaken = false;
    }
    ~CTaken() { Release(); }
  };
  std::unique_ptr<CMoveResult> pmrOwn;
  const CTaken taKept(bKeptTaken);
  CMoveResult &mr = taKept.ta_bMine ? mrKept : *(pmrOwn = std::make_unique<CMoveResult>());
  StepBody(pb, mp, fQuantum, cq, mr);

#if defined(__SSE2__)
  // The body as the step has just written it, read a coordinate at a time; the new placement written whole
  // (BoxLanes.h), as the grid reads it at once.
  const __m128 vMovedTo = PointLanes(mr.mr_pbBody.pb_vPosition);
  StorePointLanes(en_vMovedLastTick, _mm_sub_ps(vMovedTo, PointLanes(pb.pb_vPosition)));
  StorePointLanes(en_vCurrentTranslationAbsolute, PointLanes(mr.mr_pbBody.pb_vVelocity));
#else
  en_vMovedLastTick = mr.mr_pbBody.pb_vPosition - pb.pb_vPosition;
  en_vCurrentTranslationAbsolute = mr.mr_pbBody.pb_vVelocity;
#endif
  en_bOnGround = mr.mr_pbBody.pb_bOnGround;
  if (mr.mr_bJumped) en_tmJumped = tmNow;
  if (en_bOnGround) {
    // Mostly the same ground as before: a pointer set to what it holds counts no reference.
    if (en_penReference.get() != mr.mr_chGround.ch_penHit) en_penReference = mr.mr_chGround.ch_penHit;
    en_pbpoStandOn = const_cast<CBrushPolygon *>(mr.mr_chGround.ch_pbpoPolygon);
    en_vReferencePlane = mr.mr_chGround.ch_plPlane.Normal();
  } else {
    if (en_penReference.get() != nullptr) en_penReference = nullptr;
    en_pbpoStandOn = nullptr;
    en_vReferencePlane = FLOAT3D();
  }
#if defined(__SSE2__)
  static_assert(sizeof(CPlacement3D) == 6 * sizeof(FLOAT) &&
                offsetof(CPlacement3D, pl_OrientationAngle) == 12);
  StoreSixLanes(&plNew.pl_PositionVector.vector[0], vMovedTo, PointLanes(plNew.pl_OrientationAngle));
#else
  plNew.pl_PositionVector = mr.mr_pbBody.pb_vPosition;
#endif
  en_vNextPosition = plNew.pl_PositionVector;
  en_mNextRotation = mNew;
  SetPlacement_internal(plNew, mNew, TRUE);

  if (!mr.mr_achStepTouches.empty()) SendTouches(this, mr.mr_achStepTouches);
  if (!mr.mr_achContacts.empty()) SendTouches(this, mr.mr_achContacts);
  if (MayPassAny(*pwo, GetCollisionFlags())) SendPasses(this, cq, boxRelative, mr.mr_avPath);
  if (MayHaveFields(*pwo)) SendFieldPasses(this);
  if (mr.mr_bWouldFall) SendEvent(EWouldFall());
  // Damage handlers may move bodies: theirs may take the result now.
  taKept.Release();
  UpdateBreath(tmNow);
  UpdateEnvironmentDamage(tmNow);
}

// What a content that kills inflicts: more than any body's health.
static constexpr FLOAT KillDamageAmount = 100000.0f;

// A damage that comes after its delay and then every period while its cause lasts.
static bool DamageDue(bool bCause, TIME tmNow, TIME tmDelay, TIME tmPeriod, TIME &tmSince, TIME &tmLast) {
  if (!bCause) {
    tmSince = tmLast = -1.0f;
    return false;
  }
  if (tmSince < 0.0f) tmSince = tmNow;
  if (tmNow - tmSince < tmDelay) return false;
  if (tmLast >= 0.0f && tmNow - tmLast < tmPeriod) return false;
  tmLast = tmNow;
  return true;
}

void CMovableEntity::UpdateEnvironmentDamage(TIME tmNow) {
  if (!(en_ulPhysicsFlags & EPF_BREATHES)) return;
  CWorld *pwo = en_pwoWorld;
  const FLOAT3D &vAt = en_plPlacement.pl_PositionVector;
  const CSurfaceType *pstOn = en_bOnGround && en_pbpoStandOn != nullptr
                                  ? &pwo->GetSurfaceType(en_pbpoStandOn->bpo_iSurfaceType)
                                  : nullptr;
  const bool bWalk = pstOn != nullptr && pstOn->st_fWalkDamageAmount > 0.0f;
  if (DamageDue(bWalk, tmNow, bWalk ? pstOn->st_tmWalkDamageDelay : 0.0f,
                bWalk ? pstOn->st_tmWalkDamageFrequency : 0.0f, en_tmWalkDamageSince, en_tmLastWalkDamage)) {
    InflictDirectDamage(this, this, DamageType(pstOn->st_iWalkDamageType), pstOn->st_fWalkDamageAmount, vAt,
                        FLOAT3D(0.0f, 1.0f, 0.0f));
  }
  if (IsDestroyed()) return;
  const CContentType &ctFeet = pwo->GetContentType(en_iDnContent);
  const bool bSwim = en_fImmersionFactor > 0.0f && ctFeet.ct_fSwimDamageAmount > 0.0f;
  if (DamageDue(bSwim, tmNow, ctFeet.ct_tmSwimDamageDelay, ctFeet.ct_tmSwimDamageFrequency,
                en_tmSwimDamageSince, en_tmLastSwimDamage)) {
    InflictDirectDamage(this, this, DamageType(ctFeet.ct_iSwimDamageType), ctFeet.ct_fSwimDamageAmount, vAt,
                        FLOAT3D(0.0f, 1.0f, 0.0f));
  }
  if (IsDestroyed()) return;
  if (ctFeet.ct_fKillImmersion > 0.0f && en_fImmersionFactor >= ctFeet.ct_fKillImmersion &&
      (en_ulFlags & ENF_ALIVE) != 0) {
    InflictDirectDamage(this, this, DamageType(ctFeet.ct_iKillDamageType), KillDamageAmount, vAt,
                        FLOAT3D(0.0f, 1.0f, 0.0f));
  }
}

void CMovableEntity::UpdateBreath(TIME tmNow) {
  if (!(en_ulPhysicsFlags & EPF_BREATHES)) return;
  CWorld *pwo = en_pwoWorld;
  const CContentType &ctHead = pwo->GetContentType(en_iUpContent);
  if ((ctHead.ct_ulFlags & CTF_BREATHABLE) != 0) {
    // Surfacing after holding the breath for a while.
    const TIME tmHeld = tmNow - en_tmLastBreathed;
    if (tmHeld > CTimer::TickQuantum * 1.5f && en_tmMaxHoldBreath > 0.0f) {
      EBreath eBreath;
      eBreath.fBreathDelay = Clamp(tmHeld / en_tmMaxHoldBreath, 0.0f, 1.0f);
      SendEvent(eBreath);
    }
    en_tmLastBreathed = tmNow;
    return;
  }
  if (tmNow - en_tmLastBreathed <= en_tmMaxHoldBreath) return;
  if (en_tmLastDrowningDamage >= 0.0f && tmNow - en_tmLastDrowningDamage < ctHead.ct_tmDrowningDamageDelay)
    return;
  en_tmLastDrowningDamage = tmNow;
  InflictDirectDamage(this, this, DMT_DROWNING, ctHead.ct_fDrowningDamageAmount,
                      en_plPlacement.pl_PositionVector, FLOAT3D(0.0f, 1.0f, 0.0f));
}
