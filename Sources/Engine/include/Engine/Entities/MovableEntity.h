#pragma once
#include <Engine/Entities/Entity.h>

// An entity the engine moves each tick toward its desired motion.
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
};

// A movable entity shown by a model.
class ENGINE_API CMovableModelEntity : public CMovableEntity {
public:
  CMovableModelEntity();
  ~CMovableModelEntity() override;
};

// A movable entity shaped by brushes (doors, platforms).
class ENGINE_API CMovableBrushEntity : public CMovableEntity {
public:
  CMovableBrushEntity();
  ~CMovableBrushEntity() override;
};
