#pragma once
// The grunt on a skeletal model: the soldier and the commander of Grunt.h, fighting, sounding, scoring and
// dying the same, with the body a skeletal model instance configured per type and every animation started
// by its name.
#include "enemies/Grunt.h"

#include <Engine/Models/ModelObject.h>

enum GruntSkaType : INDEX {
  GRS_SOLDIER = 0,
  GRS_COMMANDER = 1,
};
VX_DECLARE_ENUM(GruntSkaType);

class VARDEX_API CGruntSka : public CGruntCommon {
public:
  // The ids of the names the class uses, shared by all skeletal grunts: -1 until the first one is made, then
  // looked up again by each new one.
  static INDEX idIdleAttack;
  static INDEX idRun;
  static INDEX idWound;
  static INDEX idFire;
  static INDEX idDeathForward;
  static INDEX idDeathBackward;
  // The collision box of the dead body.
  static INDEX idDeathBox;

  // Properties, in table order (the fire channels are CGruntCommon's).
  GruntSkaType m_gstType{};
  // Saved and loaded with the entity; nothing reads them.
  FLOAT m_fSpare{};
  CModelInstance m_miSpare;

  CGruntSka();
  ~CGruntSka() override;
  void SetDefaultProperties() override;
  GruntType GetGruntType() const override { return GruntType(m_gstType); }

  // Added to the instance by name; a one-shot blends in over what plays.
  INDEX StartGruntAnim(GruntAnim ga) override;
  BOOL PlaysGruntAnim(GruntAnim ga) override;
  // Found by its name; -1 without a model.
  INDEX DeadBoxIndex() override;

  VX_STATE_MEMBERS(CGrunt_OWN_STATES);
};
VX_DECLARE_CLASS_RECORD(CGruntSka);
