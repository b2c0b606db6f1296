#pragma once
#include <Engine/Entities/Entity.h>
#include <Engine/World/BrushGrid.h>

// Physics flags: 0x2 puts the entity under gravity (0x1 orients it by gravity, which a flyer keeps while it
// flies free of it); 0x80 makes it breathe: it holds its breath in what it cannot breathe and drowns (players
// and enemies; debris, projectiles and corpses do not); 0x100 keeps a walker from walking off edges (it gets
// EWouldFall instead); 0x200 lets it be kicked.
#define EPF_ORIENTEDBYGRAVITY (1UL << 0)
#define EPF_TRANSLATEDBYGRAVITY (1UL << 1)
#define EPF_BREATHES (1UL << 7)
#define EPF_STAYONEDGES (1UL << 8)
#define EPF_MOVABLE (1UL << 9)

// An entity the engine moves each tick toward its desired motion.
struct CRestState;

class ENGINE_API CMovableEntity : public CRationalEntity {
public:
  // Desired motion in the entity's own frame: m/s and deg/s.
  FLOAT3D en_vDesiredTranslationRelative;
  ANGLE3D en_aDesiredRotationRelative;
  // Current motion: absolute velocity and angular speed.
  FLOAT3D en_vCurrentTranslationAbsolute;
  ANGLE3D en_aCurrentRotationAbsolute;
  // Placement at the start of the tick, for interpolation.
  CPlacement3D en_plLastPlacement;
  // Where this tick's move takes the entity: the physics step writes them before it places the entity, and a
  // class that moves itself in its own DoMoving may set them. Read within the tick only.
  FLOAT3D en_vNextPosition;
  FLOATmatrix3D en_mNextRotation;

  CMovableEntity();
  ~CMovableEntity() override;

  void SetDesiredTranslation(const FLOAT3D &vRelative) { en_vDesiredTranslationRelative = vRelative; }
  const FLOAT3D &GetDesiredTranslation() const { return en_vDesiredTranslationRelative; }
  void SetDesiredRotation(const ANGLE3D &aRelative) { en_aDesiredRotationRelative = aRelative; }
  const ANGLE3D &GetDesiredRotation() const { return en_aDesiredRotationRelative; }

  // Called by the engine each tick, in this order, after every player's ApplyAction.
  virtual void PreMoving();
  virtual void DoMoving();
  virtual void PostMoving();
  void GetLerpedPlacement(CPlacement3D &plLerped) const override;

  // --- movement physics (Entities/MovablePhysics.cpp) ---
  FLOAT en_fAcceleration = 200.0f;
  FLOAT en_fDeceleration = 40.0f;
  FLOAT en_fStepUpHeight = 0.5f;
  FLOAT en_fStepDnHeight = 0.5f;
  FLOAT en_fBounceDampParallel = 0.75f;
  FLOAT en_fBounceDampNormal = 0.5f;
  FLOAT en_fCollisionSpeedLimit = 20.0f;
  FLOAT en_fCollisionDamageFactor = 0.0f;
  // kg/m^3: below the fluid's density an entity floats up.
  FLOAT en_fDensity = 5000.0f;
  // Gravity at the entity's position, refreshed each tick from its sector's force.
  FLOAT3D en_vGravityDir = FLOAT3D(0.0f, -1.0f, 0.0f);
  FLOAT en_fGravityA = 30.0f;
  // What the entity stands on: the entity (none for ownerless world brushes and in the air), the polygon and
  // the contact plane's normal.
  CEntityPointer en_penReference;
  CBrushPolygon *en_pbpoStandOn = nullptr;
  FLOAT3D en_vReferencePlane;
  bool en_bOnGround = false;
  TIME en_tmJumped = -1.0f;
  // Contents at the top and the bottom of the collision box (world content table) and how much of the box
  // height is in a fluid, 0..1.
  INDEX en_iUpContent = 0;
  INDEX en_iDnContent = 0;
  FLOAT en_fImmersionFactor = 0.0f;
  TIME en_tmMaxHoldBreath = 5.0f;
  TIME en_tmLastBreathed = 0.0f;
  TIME en_tmLastDrowningDamage = -1.0f;
  // Since when the entity stands on a surface, or is in a content, that damages it, and when it was last
  // damaged by it; -1 while it is not.
  TIME en_tmWalkDamageSince = -1.0f;
  TIME en_tmLastWalkDamage = -1.0f;
  TIME en_tmSwimDamageSince = -1.0f;
  TIME en_tmLastSwimDamage = -1.0f;
  // Movement made by the last tick's physics.
  FLOAT3D en_vMovedLastTick;
  // The box index asked for by ChangeCollisionBoxIndexWhenPossible, -1 when none.
  INDEX en_iWantedCollisionBox = -1;
  bool en_bFreeFlight = false;
  CEntityPointer en_penLauncher;
  TIME en_tmFakeJumpControlUntil = -1.0f;

  FLOAT3D GetCurrentTranslationRelative() const;
  bool IsOnGround() const { return en_bOnGround; }
  void ForceFullStop();
  void ForceStopTranslation();
  // Puts an entity that was taken off the movers (ENF_OFFMOVERS) back: its moving steps run again, and a body
  // asleep wakes for a full step, so that what was changed on it along with the call is seen.
  void AddToMovers();
  void CacheNearPolygons() {}
  void GiveImpulseTranslationAbsolute(const FLOAT3D &vImpulse);
  void GiveImpulseTranslationRelative(const FLOAT3D &vImpulse);
  // Flies ballistically from the speed given in its own frame, bouncing off what it hits.
  void LaunchAsFreeProjectile(const FLOAT3D &vSpeedRelative, CMovableEntity *penLauncher);
  // Keeps the speed in its own frame as its desired translation.
  void LaunchAsPropelledProjectile(const FLOAT3D &vSpeedRelative, CMovableEntity *penLauncher);
  // A jump given from outside (a bouncer): the speed along vDirection becomes fStrength, the old speed is
  // kept split by the multipliers along and across it, limited to fMaxExitSpeed; steering is off until
  // tmControl.
  void FakeJump(const FLOAT3D &vOrgSpeed, const FLOAT3D &vDirection, FLOAT fStrength,
                FLOAT fParallelMultiplier, FLOAT fNormalMultiplier, FLOAT fMaxExitSpeed, TIME tmControl);
  // Heading of a direction relative to the entity's own, in (-180, 180], positive to the left.
  ANGLE GetRelativeHeading(const FLOAT3D &vDirection) const;
  // Pitch of a direction relative to the entity's own, in [-90, 90], positive upward.
  ANGLE GetRelativePitch(const FLOAT3D &vDirection) const;
  // The horizontal direction at aAngle from the entity's heading.
  FLOAT3D GetHeadingDirection(ANGLE aAngle) const;
  // The direction at aAngle of pitch in the entity's own frame (-90: straight down its up axis).
  FLOAT3D GetPitchDirection(ANGLE aAngle) const;
  // Switches the collision box when the new box fits where the entity is; false when it does not.
  BOOL ChangeCollisionBoxIndexNow(INDEX iBox);
  void ChangeCollisionBoxIndexWhenPossible(INDEX iBox);
  void ForceCollisionBoxIndexChange(INDEX iBox);
  // True when that box would overlap something solid; the first obstacle's entity when asked.
  BOOL CheckForCollisionNow(INDEX iBox, CEntity **ppenObstacle = nullptr);
  // The engine's movement of one tick (the base DoMoving).
  void MoveByPhysics();
  // Breath, the breath event on surfacing and drowning damage, from the content at the head; only for an
  // entity that breathes (EPF_BREATHES).
  void UpdateBreath(TIME tmNow);
  // The damage of the surface it stands on (walk damage) and of the content its feet are in (swim damage):
  // the first after the delay, then every period; and the kill of a content it is deeper in than the kill
  // immersion. Only for an entity that breathes, as drowning. The contents' control and speed multipliers are
  // for the classes' own movement to read.
  void UpdateEnvironmentDamage(TIME tmNow);

  // --- resting (Entities/MovableRest.cpp): what a body at rest left as it was, while it sleeps; made at its
  // first step and never saved or copied ---
  std::shared_ptr<CRestState> en_prsRest;
  // Whether the body is asleep: unless something it depends on changes, its next step is a sleeping one.
  bool IsResting() const;

private:
  // Rotation matrices the last move worked out, by the angles they were made from (compared bit for bit), so
  // that turning by the same step from where the last move left the entity does not make them again; with
  // their heading sines, from which a turn about the vertical is worked out.
  struct CRotationMemo {
    ANGLE3D rm_a;
    FLOATmatrix3D rm_m;
    CHeadingSines rm_hs;
    bool rm_bValid = false;
    const FLOATmatrix3D &Of(const ANGLE3D &a);
    // The angles a, whose matrix this is, turned by the step's (TurnHeading where it can, else the product
    // decomposed), and their matrix.
    const FLOATmatrix3D &Turn(ANGLE3D &a, const CRotationMemo &rmStep);
    // The rest of a turn that TurnHeading left as ht says.
    [[gnu::noinline]] const FLOATmatrix3D &TurnByProduct(ANGLE3D &a, const CRotationMemo &rmStep,
                                                         HeadingTurn ht);
  };
  CRotationMemo en_rmOrientation, en_rmStep;
  // The fixed brushes around the entity, for its moves' collision queries.
  CBrushGrid::CNeighbourhood en_nbBrushes;
};

// A movable entity shown by a model.
class ENGINE_API CMovableModelEntity : public CMovableEntity {
public:
  CMovableModelEntity();
  ~CMovableModelEntity() override;

  // --- the engine's procedure 0x00020001 (Sources/Engine/Models/EntityModel.cpp) ---
  // Waits until the animation last started on the model has taken effect (a smooth change starts it after
  // the playing one ends its cycle), then returns EReturn. Entities call it by this id.
  static constexpr SLONG StateWaitUntilScheduledAnimStarts = 0x00020001;
  BOOL WaitUntilScheduledAnimStarts(const CEntityEvent &ee);
  BOOL H0x00020002_WaitUntilScheduledAnimStarts_01(const CEntityEvent &ee);
};

// A movable entity shaped by brushes (doors, platforms).
class ENGINE_API CMovableBrushEntity : public CMovableEntity {
public:
  CMovableBrushEntity();
  ~CMovableBrushEntity() override;
};
