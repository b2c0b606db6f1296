#pragma once
// The events the engine's movement sends. Contact planes point out of the touched surface toward the mover.
#include <Engine/Entities/EntityEvent.h>
#include <Engine/Entities/EntityPointer.h>
#include <Engine/Math/Plane.h>

// To both sides of a blocking contact: the other entity and the plane of the touched surface.
class ENGINE_API ETouch : public CEntityEvent {
public:
  CEntityPointer penOther;
  FLOATplane3D plCollision;
  BOOL bThisMoved = FALSE;
  ETouch() : CEntityEvent(EVENTCODE_ETouch) {}
  CEntityEvent *MakeCopy() override;
};

// To both sides when a mover passes through an entity that lets it pass: the other entity.
class ENGINE_API EPass : public CEntityEvent {
public:
  CEntityPointer penOther;
  BOOL bThisMoved = FALSE;
  EPass() : CEntityEvent(EVENTCODE_EPass) {}
  CEntityEvent *MakeCopy() override;
};

// To a moving brush that something it cannot push stops: the blocker and the plane between them.
class ENGINE_API EBlock : public CEntityEvent {
public:
  CEntityPointer penOther;
  FLOATplane3D plCollision;
  EBlock() : CEntityEvent(EVENTCODE_EBlock) {}
  CEntityEvent *MakeCopy() override;
};

// To a walker that must not fall when its move would take it off an edge; it stays where it was.
class ENGINE_API EWouldFall : public CEntityEvent {
public:
  EWouldFall() : CEntityEvent(EVENTCODE_EWouldFall) {}
  CEntityEvent *MakeCopy() override;
};

// When the head comes out of a fluid into air: how much of the longest breath hold was used, 0..1.
class ENGINE_API EBreath : public CEntityEvent {
public:
  FLOAT fBreathDelay = 0.0f;
  EBreath() : CEntityEvent(EVENTCODE_EBreath) {}
  CEntityEvent *MakeCopy() override;
};
