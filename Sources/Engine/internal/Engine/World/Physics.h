#pragma once
// Movement physics as plain step functions: a body, its wanted motion, the quantum and a collision query in;
// the new body state and its contacts out. Collision boxes are axis-aligned in world space and do not turn
// with the entity. CWorld feeds these with its brushes and entities (World/PhysicsWorld.cpp).
#include <Engine/Entities/CollisionFlags.h>
#include <Engine/Math/AABBox.h>
#include <Engine/Math/Plane.h>

#include <vector>

class CBrushPolygon;
class CConvexHull;
class CEntity;

// Either side lets a class of the other pass.
inline bool CollisionPasses(ULONG ulFlagsA, ULONG ulFlagsB) {
  const ULONG ulPassA = (ulFlagsA >> ECF_PASS_SHIFT) & ECF_IS_MASK;
  const ULONG ulPassB = (ulFlagsB >> ECF_PASS_SHIFT) & ECF_IS_MASK;
  return (ulPassA & ulFlagsB & ECF_IS_MASK) != 0 || (ulPassB & ulFlagsA & ECF_IS_MASK) != 0;
}

// Neither passes the other and each collides with a class of the other.
inline bool CollisionBlocks(ULONG ulFlagsA, ULONG ulFlagsB) {
  if (CollisionPasses(ulFlagsA, ulFlagsB)) return false;
  const ULONG ulTestsA = (ulFlagsA >> ECF_TEST_SHIFT) & ECF_IS_MASK;
  const ULONG ulTestsB = (ulFlagsB >> ECF_TEST_SHIFT) & ECF_IS_MASK;
  return (ulTestsA & ulFlagsB & ECF_IS_MASK) != 0 && (ulTestsB & ulFlagsA & ECF_IS_MASK) != 0;
}

// How far movement keeps off surfaces, so that the next move does not start touching.
constexpr FLOAT PHYSICS_SKIN = 0.01f;

// A swept-box hit: the fraction of the move made before touching (1 = no hit) and the touched surface, its
// normal pointing out of it toward the mover.
struct ENGINE_API CClipHit {
  FLOAT ch_fFraction = 1.0f;
  FLOATplane3D ch_plPlane;
  // The entity the touched brush or box belongs to (none for fixed world geometry).
  CEntity *ch_penHit = nullptr;
  const CBrushPolygon *ch_pbpoPolygon = nullptr;
  bool Hit() const { return ch_fFraction < 1.0f; }
  // As a fresh hit, field by field: assigning a fresh one goes through a copy on the stack that is written
  // in parts and read back whole, which stalls the read.
  void Reset() {
    ch_fFraction = 1.0f;
    for (int i = 0; i < 3; i++)
      ch_plPlane.vector[i] = 0.0f;
    ch_plPlane.pl_distance = 0.0f;
    ch_penHit = nullptr;
    ch_pbpoPolygon = nullptr;
  }
};

// Sweeps a box (absolute, at the start) by vMove against a convex hull grown by the box; true and the
// fraction and plane when it enters the hull within the move. A box already inside is stopped only when
// moving deeper.
ENGINE_API bool SweepBoxAgainstHull(const FLOATaabbox3D &boxStart, const FLOAT3D &vMove,
                                    const CConvexHull &ch, FLOAT &fFraction, FLOATplane3D &plHit);
// The same against another box.
ENGINE_API bool SweepBoxAgainstBox(const FLOATaabbox3D &boxStart, const FLOAT3D &vMove,
                                   const FLOATaabbox3D &boxOther, FLOAT &fFraction, FLOATplane3D &plHit);

// What a body's move is tested against.
class ENGINE_API CCollisionQuery {
public:
  virtual ~CCollisionQuery();
  // The first thing a box (absolute) hits when swept by vMove.
  virtual void SweepBox(const FLOATaabbox3D &box, const FLOAT3D &vMove, CClipHit &hit) const = 0;
  // True when the box (absolute) overlaps nothing solid.
  virtual bool BoxFits(const FLOATaabbox3D &box) const = 0;
  // How far the step's ground probe will sweep the box after its move, told before the first sweep: a query
  // that gathers what it tests against may gather for both at once. Answers do not depend on it.
  virtual void ExpectProbe(const FLOAT3D &) const {}
  // Whether a walker may step up onto the ground it would land on (all ground by default).
  virtual bool MayStepOnto(const CClipHit &) const { return true; }
};

// The moving body.
struct ENGINE_API CPhysicsBody {
  FLOAT3D pb_vPosition;
  FLOAT3D pb_vVelocity;
  // Collision box relative to the position.
  FLOATaabbox3D pb_boxCollision = FLOATaabbox3D(FLOAT3D(-0.5f, 0.0f, -0.5f), FLOAT3D(0.5f, 1.0f, 0.5f));
  bool pb_bOnGround = false;
};

// How the body wants to move this step.
struct ENGINE_API CMoveParams {
  // Desired velocity, absolute, m/s.
  FLOAT3D mp_vDesired;
  // Speed change per second toward the desired velocity when speeding up / slowing down.
  FLOAT mp_fAcceleration = 200.0f;
  FLOAT mp_fDeceleration = 40.0f;
  // Gravity as direction x acceleration (buoyancy already taken off); zero for none.
  FLOAT3D mp_vGravity;
  // The speed along gravity up to which gravity accelerates the body; 0 for no limit.
  FLOAT mp_fGravitySpeed = 0.0f;
  // The desired velocity steers only across gravity, and an upward part on ground jumps; else it steers all.
  bool mp_bWalker = true;
  // No steering at all: ballistic flight.
  bool mp_bFree = false;
  // Velocity lost per second to a fluid (0..).
  FLOAT mp_fFluidFriction = 0.0f;
  FLOAT mp_fStepUp = 0.5f;
  // How far a walker follows the ground down; a negative height follows nothing (it leaves edges at once).
  FLOAT mp_fStepDown = 0.5f;
  // Cosine of the steepest slope that counts as ground.
  FLOAT mp_fGroundCos = 0.5f;
  // A walker on ground may jump from it (its surface allows jumping from so steep a slope).
  bool mp_bMayJump = true;
  // Free bodies bounce: the speed along the normal is reversed and multiplied by mp_fBounce, the speed along
  // the surface by mp_fBounceParallel; a bounce slower than mp_fBounceMinSpeed slides instead.
  FLOAT mp_fBounce = 0.5f;
  FLOAT mp_fBounceParallel = 0.75f;
  FLOAT mp_fBounceMinSpeed = 1.0f;
  // A walker that must not walk off edges stays on ground and reports it.
  bool mp_bMustNotFall = false;
};

struct ENGINE_API CMoveResult {
  CPhysicsBody mr_pbBody;
  // Every surface hit while moving, in order.
  std::vector<CClipHit> mr_achContacts;
  // The hits a step-up took the place of that met the entity stepped onto: touched, but they stop nothing.
  std::vector<CClipHit> mr_achStepTouches;
  // Where the body's position went, from the start: every corner of its path, the end last.
  std::vector<FLOAT3D> mr_avPath;
  // The ground the body stands on after the step (valid when mr_pbBody.pb_bOnGround).
  CClipHit mr_chGround;
  bool mr_bJumped = false;
  bool mr_bWouldFall = false;
};

// One physics step of fQuantum seconds.
ENGINE_API void StepBody(const CPhysicsBody &pbIn, const CMoveParams &mp, FLOAT fQuantum,
                         const CCollisionQuery &cq, CMoveResult &mr);
// Moves a box by vMove, sliding along what it hits; returns the position reached and appends the hits (and,
// when given, each position it reached along the way).
ENGINE_API FLOAT3D SlideMove(const FLOATaabbox3D &boxRelative, const FLOAT3D &vStart, const FLOAT3D &vMove,
                             const CCollisionQuery &cq, std::vector<CClipHit> &achHits,
                             std::vector<FLOAT3D> *pavPath = nullptr);
